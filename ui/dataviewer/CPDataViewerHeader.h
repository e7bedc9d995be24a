// The companions of a data viewer besides its list and bottom views: its
// column header, whose columns come from the provider and whose sort order
// and font the viewer holds; a band view for the top of its window; a
// column-title view bound to it; and the corner view whose pop-up sets up
// the list (shown columns, font, size, default presentation).
#pragma once

#include "ui/CPMenu.h"
#include "ui/CPWindowHeaderView.h"
#include "ui/lists/CPListHeader.h"
#include "ui/lists/CPListHeaderView.h"
#include "ui/lists/CPListWithHeaderView.h"

class CPDataViewer;
class CPDataViewerListView;

class CPDataViewerHeader : public CPListHeader {
public:
    explicit CPDataViewerHeader(CPDataViewer& viewer) : fViewer(viewer) {}

    // A stored layout is brought up to date with the provider's columns.
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    CPListView* GetListView() const override;
    // Defines the provider's columns and applies the stored font to the viewer.
    void Refresh() override;
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                      bool secondaryAscending) override;

    CPDataViewer& GetViewer() const { return fViewer; }

private:
    CPDataViewer& fViewer;
};

class CPDataViewerTopView : public CPWindowHeaderView {
public:
    CPDataViewerTopView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPDataViewerTopView() override;

private:
    CPDataViewer& fViewer;
};

class CPDataViewerHeaderView : public CPListHeaderView {
public:
    CPDataViewerHeaderView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent, int32_t id,
                           int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPDataViewerHeaderView() override;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    CPListView* GetListView() const override;
    // The list's font, at most 12 points on screen.
    void SetTitleFont(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id, ConstStringPtr title,
                      CPListHeaderStyle style, int16_t sortMark, bool ascending) override;

private:
    CPDataViewer& fViewer;
};

class CPDataViewerDisplayView : public CPListWithHeaderDisplayView {
public:
    CPDataViewerDisplayView(CPDataViewer& viewer, int32_t id);
    ~CPDataViewerDisplayView() override;

    bool OpensMenu() const override { return true; }
    void OpenMenu() override;

    // The pop-up's menus, for a peer or a test that answers the choice.
    CPTextFontsMenu& GetFontsMenu() { return fFonts; }
    CPTextSizesMenu& GetSizesMenu() { return fSizes; }

protected:
    // Carries out a choice of the pop-up: its position, and for a choice in
    // a sub-menu that menu's id and item. columns: the header positions of
    // the column items, in menu order.
    virtual void HandleChoice(const std::vector<uint32_t>& columns, int16_t position, int32_t subMenuId,
                              int16_t subItem);

private:
    CPDataViewer& fViewer;
    CPTextFontsMenu fFonts;
    CPTextSizesMenu fSizes;
};
