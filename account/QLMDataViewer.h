// The application's record list: a data viewer that keeps its column layout
// and sort order in its document's preferences set (read when built, written
// when destroyed), offers a contextual menu of the record commands, opens
// records through a hook, searches with the window's search field and prints
// the module page header and footer. Its print previews are made above its
// layer by the maker the entry installs, and go with it.
#pragma once

#include "core/CPLifeControler.h"
#include "core/CPTypes.h"
#include "ui/CPPrintPreviewMaker_T.h"
#include "ui/dataviewer/CPDataViewer.h"

#include <vector>

class CPMenuResourceSet;
class CPResourceSet;

// The commands the viewer adds to its base's.
enum : CPCommandID {
    kQLMDataViewerOpen = 9050,
    kQLMDataViewerOffer9051 = 9051,
    kQLMDataViewerOffer9052 = 9052,
    kQLMDataViewerFind = 9201,
    kQLMDataViewerFindNext = 9203,
};

// What the contextual menu offers, in order: a command id per item, 0 for a
// separator, -1 and -2 for the first and second record sub-menus.
using QLMDataViewerMenuPlan = std::vector<CPCommandID>;

class QLMDataViewer;
using QLMDataViewerPreviewMaker = CPPrintPreviewMaker_T<QLMDataViewer>;

class QLMDataViewer : public CPDataViewer, public CPLifeControler {
public:
    // Ids of 0 keep nothing; the sets are not owned and may be null.
    QLMDataViewer(void* context, bool offers9051, CPResourceSet* pageSetupSet, ResID pageSetupId,
                  CPResourceSet* indexSet, ResID sortId, ResID layoutId);
    ~QLMDataViewer() override;

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void AttachProvider(CPDataViewerDataProvider* provider, bool owns) override;
    void LoadSettings() override { LoadSortOrder(); }
    void SetSortOrder(CPListHeaderColumnID column, bool ascending, CPListHeaderColumnID column2,
                      bool ascending2) override;
    bool ContextClickLine(int32_t line, Point where) override;
    void LayoutPage(const Rect& pageRect, CPDataViewerPageLayout& layout) override;
    void DrawPageHeader(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv& env, const Rect& band) override;
    void DrawPageFooter(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv& env, const Rect& band) override;
    // The installed maker's preview, titled as the pages are; null without one.
    CPPrintPreview* CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format) override;

    virtual void OpenSelectedItems();
    virtual void OpenItemAt(uint32_t /*index*/) {}
    // Whether OpenItemAt shows something for the list's lines: "Détail" is enabled only then.
    virtual bool OpensItems() const { return false; }
    virtual void LoadSortOrder();
    virtual void SaveSortOrder();
    virtual void LoadDisplayPrefs();
    virtual void SaveDisplayPrefs();
    // Records offered in the two sub-menus of the contextual menu; none here.
    virtual CPMenuResourceSet* GetFirstMenuSet() { return nullptr; }
    virtual void ChooseInFirstMenuSet(ResID /*id*/) {}
    virtual CPMenuResourceSet* GetSecondMenuSet() { return nullptr; }
    virtual void ChooseInSecondMenuSet(ResID /*id*/) {}

    // The contextual menu's items for the viewer's state, as LineContextClick builds it.
    QLMDataViewerMenuPlan PlanContextMenu();

    void* GetOwnerContext() const { return fContext; }
    ResID GetPageSetupId() const { return fPageSetupId; }
    CPResourceSet* GetIndexSet() const { return fIndexSet; }
    ResID GetSortId() const { return fSortId; }
    ResID GetLayoutId() const { return fLayoutId; }
    void GetName(StringPtr out) const;

protected:
    void SetOffers9052(bool on) { fOffers9052 = on; }
    void SetOffers603And604(bool on) { fOffers603 = on; }
    void SetOffers605(bool on) { fOffers605 = on; }
    void SetOffers606(bool on) { fOffers606 = on; }
    void SetOffers607(bool on) { fOffers607 = on; }
    // The text of the window's search field, Mac Roman.
    void GetSearchText(StringPtr out) const;

private:
    // The window's title, or the list's name without a window.
    void GetPrintTitle(StringPtr out);

    void* fContext;
    ResID fPageSetupId;
    CPResourceSet* fPageSetupSet;
    CPResourceSet* fIndexSet;
    Str255 fName = {0};
    ResID fSortId;
    ResID fLayoutId;
    bool fOffers9051;
    bool fOffers9052 = false;
    bool fOffers603 = false;
    bool fOffers605 = false;
    bool fOffers606 = false;
    bool fOffers607 = false;
};
