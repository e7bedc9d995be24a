// The treasury module's simulation list: its column header of seven columns
// (on, label, kind, from, until, every, amount), kept in the account's index
// set under 10004 "Simulations (colonnes)", the sort keys those of the
// module; the list view over the module's items, whose first column
// switches an item and whose other cells open the item's record; its corner
// view, whose menu shows or hides the columns and manages the layouts; and
// the strip under it, "Préférences", which opens the account's categories or
// automatic operations.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPWindowHeaderView.h"
#include "ui/lists/CPListWithHeaderView.h"

class CPMenu;

class QLMCompte;
class QLMCompteTresor;

class QLMCompteTresorSimuHeader : public CPListHeader {
public:
    static constexpr ResID kResourceId = 10004;

    QLMCompteTresorSimuHeader(QLMCompte& compte, QLMCompteTresor& tresor);
    // Writes the columns back to the index set.
    ~QLMCompteTresorSimuHeader() override;

    CPListView* GetListView() const override;
    // Defines the columns (a stored one keeps its width and state), then the font.
    void Refresh() override;
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                      bool secondaryAscending) override;
    // What each column holds.
    bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text) override;

private:
    QLMCompte& fCompte;
    QLMCompteTresor& fTresor;
};

class QLMCompteTresorSimuListView : public CPListWithHeaderView {
public:
    QLMCompteTresorSimuListView(QLMCompte& compte, QLMCompteTresor& tresor, CPWindow* window, CPPaneContainer* parent,
                                int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                uint64_t autoresize);
    ~QLMCompteTresorSimuListView() override;

    CPListHeader& GetHeader() const override;
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    QLMCompte& fCompte;
    QLMCompteTresor& fTresor;
};

class QLMCompteTresorSimuDisplayView : public CPListWithHeaderDisplayView {
public:
    QLMCompteTresorSimuDisplayView(QLMCompte& compte, QLMCompteTresorSimuListView& list, int32_t id);

    // The menu of the titled columns (checked when shown), then the layouts.
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    void DrawIcon(CPGraphicEnv&, const Rect&) override {}
    // The chosen item (1-based), 0 for none.
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    QLMCompte& fCompte;
    QLMCompteTresorSimuListView& fSimuList;
    int32_t fLayoutsDialogPosition = -1;
};

class QLMCompteTresorSimuBottomView : public CPPlacardView, public CPListener {
public:
    static constexpr int16_t kButtonWidth = 80;
    // The account's preference tabs it opens.
    static constexpr int16_t kCategoriesTab = 4;
    static constexpr int16_t kAutosTab = 10;

    QLMCompteTresorSimuBottomView(QLMCompte& compte, bool framed, CPWindow* window, CPPaneContainer* bottomBar,
                                  int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                  uint64_t autoresize);
    ~QLMCompteTresorSimuBottomView() override;

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // Only the button's 80 points pop its menu: "Catégories", "Automatiques".
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The id of the account's selection at the view's index: none at index 0.
    ResID GetSelectionId() const { return 0; }
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    QLMCompte& fCompte;
    bool fFramed;
};
