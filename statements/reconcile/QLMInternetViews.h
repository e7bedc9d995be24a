// The views of the internet reconciliation: the balances band (bank,
// downloaded and their gap; the card outstanding's totals on its second
// page), the list of downloaded lines with its header and corner box, the
// list of candidate operations on the standard list, and the selection
// summary of the bottom bar. They show the module's arrays and send their
// commands to it.
#pragma once

#include "app/QLMStdList.h"
#include "core/CPBroadcaster.h"
#include "statements/import/QLMInternetDataItem.h"
#include "ui/CPMenu.h"
#include "ui/CPWindowHeaderView.h"
#include "ui/appviews/QLMSlidingPanels.h"
#include "ui/lists/CPListHeader.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <functional>
#include <span>
#include <vector>

class QLMCompteTel;

// A column of either list (statements/tables/QLMInternetColumns.tsv).
enum QLMInternetColumnShown : uint8_t { kQLMColumnShown, kQLMColumnHidden, kQLMColumnAlwaysHidden };
struct QLMInternetColumn {
    CPListHeaderColumnID id;
    int16_t titleList, titleItem; // 0: an empty title
    QLMInternetColumnShown shown;
    uint16_t width, min, max;
    CPListHeaderStyle style;
    CPListHeaderColumnID after; // a column missing from a saved layout goes after it; 0: at the end
};
std::span<const QLMInternetColumn> QLMInternetDataColumns();
std::span<const QLMInternetColumn> QLMInternetOpColumns();

enum : CPListHeaderColumnID {
    kQLMLineDate = 1,
    kQLMLineReference = 2,
    kQLMLineLabel = 3,
    kQLMLineAmount = 4,
    kQLMLineDebit = 5,
    kQLMLineCredit = 6,
    kQLMLineEmpty = 7,
};

// Declares the columns of a table: missing ones after their column, then
// the debit and credit pair shown exactly when the amount is hidden.
void QLMDeclareInternetColumns(CPListHeader& header, std::span<const QLMInternetColumn> columns,
                               CPListHeaderColumnID amount, CPListHeaderColumnID debit, CPListHeaderColumnID credit);
// Showing or hiding one column, "Dépense" and "Recette" against "Montant".
void QLMToggleInternetColumn(CPListHeader& header, uint32_t position, CPListHeaderColumnID amount,
                             CPListHeaderColumnID debit, CPListHeaderColumnID credit);

class QLMInternetDataHeader : public CPListHeader {
public:
    explicit QLMInternetDataHeader(QLMCompteTel& module);
    ~QLMInternetDataHeader() override;

    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    CPListView* GetListView() const override;
    void Refresh() override;
    bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text) override;
    void ToggleColumn(uint32_t position);
    // The module's line sort: a key is the column of that number.
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    bool SortByColumn(CPListHeaderColumnID primary, bool primaryAscending, CPListHeaderColumnID secondary,
                      bool secondaryAscending) override;

private:
    QLMCompteTel& fModule;
};

class QLMInternetOpHeader : public QLMStdListHeader {
public:
    explicit QLMInternetOpHeader(QLMCompteTel& module);

    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    // The table's columns first, then the standard list's refresh; the
    // triangle column never shows.
    void Refresh() override;
    bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text) override;
};

class QLMInternetSoldesView : public QLMSlidingPanels, public CPListener {
public:
    static constexpr int16_t kHeight = 50;

    QLMInternetSoldesView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                          int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMInternetSoldesView() override;

    int16_t CountPanels() const override { return 2; }
    int16_t GetCurrentPanel() const override;
    void SetCurrentPanel(int16_t panel) override;
    // The title and value texts of a box (1 to 3) of a page as drawn.
    void GetBoxTexts(int16_t page, int16_t box, StringPtr title, StringPtr value) const
    {
        BoxTexts(fModule, page, box, title, value);
    }
    static void BoxTexts(QLMCompteTel& module, int16_t page, int16_t box, StringPtr title, StringPtr value);
    // A box's value; box 3 takes its colour from its sign.
    static double BoxValue(QLMCompteTel& module, int16_t page, int16_t box);

    void DrawPanelContents(CPGraphicEnv& env, int16_t panel, const Rect& rect) override;
    void AdjustPanelCursor(int16_t, const Rect&, Point) override {}
    void ClickInPanel(Point where, int16_t panel, const Rect& inner, Point inPanel, int16_t button,
                      int16_t clickCount, uint16_t modifiers) override;
    bool GetPanelToolTip(Point, int16_t, const Rect&, Point, StringPtr, Rect&) override { return false; }
    // The keys: a box's title and value, Return or Space as a click (page 1's boxes alone do something).
    int16_t CountPanelBoxes(int16_t) const override { return 3; }
    std::string GetPanelBoxName(int16_t panel, int16_t box) const override;
    void PressPanelBox(int16_t panel, int16_t box) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The box (1 to 3) of the shown page under a point of the view; 0 for none.
    int16_t BoxAt(Point where) const;
    // The value of the box where the drag began, as drawn, as text.
    void AddDragItems(CPDragRef drag, CPDragItemRef item) override;

private:
    // A press that moves before it is released drags the box's value out; true then.
    bool TrackValueDrag(Point where, uint16_t modifiers);

    QLMCompteTel& fModule;
    int16_t fPage = 1;
};

class QLMInternetDataListView : public CPListWithHeaderView {
public:
    QLMInternetDataListView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* parent, int32_t id,
                            int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMInternetDataListView() override;

    CPListHeader& GetHeader() const override;
    int32_t CountLines() const override;
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void PrepareCellText(CPGraphicEnv& env, int32_t line) override;
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    bool HandleKey(int16_t key, uint16_t modifiers) override;
    void BroadcastCommandsChanged() override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The module's lines and selection shown again.
    void Reload();
    // The module's enabled line commands; the chosen one run when still enabled.
    void ContextClickCell(int32_t line, CPListHeaderColumnID column, Point where) override;
    // Statement files ('????' or 'TEXT') are imported into the module.
    bool AcceptsDroppedFile(OSType type) const override;
    bool DropFile(const CPFileSpec& file, OSType type) override;
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;

protected:
    // The item chosen in a context menu; 0 for none.
    virtual int16_t TrackContextMenu(CPMenu& menu);

private:
    // The group's settings messages, from the group open now.
    void FollowGroup();
    void ApplyGroupLook();

    QLMCompteTel& fModule;
    CPBroadcaster* fGroupBroadcaster = nullptr;
    CPBroadcaster* fApplication = nullptr;
    bool fSyncing = false;
};

class QLMInternetOpListView : public QLMStdListView {
public:
    QLMInternetOpListView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                          int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMInternetOpListView() override;

    int32_t CountLines() const override;
    bool GetLineData(int32_t line, QLMStdListData& out) const override;
    bool FindLine(const QLMStdListData& data, int32_t& line) const override;
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    bool HandleKey(int16_t key, uint16_t modifiers) override;
    void BroadcastCommandsChanged() override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void Reload();
    void ContextClickCell(int32_t line, CPListHeaderColumnID column, Point where) override;
    bool GetToolTip(Point where, StringPtr text, Rect& area) override;

protected:
    virtual int16_t TrackContextMenu(CPMenu& menu);

private:
    QLMCompteTel& fModule;
    bool fSyncing = false;
};

// The corner box of the line list: its set-up pop-up shows or hides the
// columns, sets the lines' font and size, or gives back the original layout.
class QLMInternetDataDisplayView : public CPListWithHeaderDisplayView {
public:
    QLMInternetDataDisplayView(QLMCompteTel& module, QLMInternetDataListView& list, int32_t id);

    bool OpensMenu() const override { return true; }
    void OpenMenu() override;

protected:
    // The item chosen; for a sub-menu's holder, subItem is the item inside it.
    virtual int16_t TrackMenu(CPMenu& menu, int16_t& subItem);
    CPTextFontsMenu& GetFontsMenu() { return fFonts; }
    CPTextSizesMenu& GetSizesMenu() { return fSizes; }

private:
    QLMCompteTel& fModule;
    CPTextFontsMenu fFonts;
    CPTextSizesMenu fSizes;
};

// The context menu of a list: the module's commands given (0: a separator)
// with the table's texts; the chosen command run when still enabled.
void QLMRunInternetContextMenu(QLMCompteTel& module, const std::vector<CPCommandID>& commands,
                               const std::function<int16_t(CPMenu&)>& track);

class QLMInternetBottomView : public CPPlacardView, public CPListener {
public:
    QLMInternetBottomView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* bottomBar, int32_t id,
                          int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMInternetBottomView() override;

    // The summary of the selections; empty with nothing selected.
    StringPtr GetSummaryText(StringPtr text) const { return SummaryText(fModule, text); }
    static StringPtr SummaryText(QLMCompteTel& module, StringPtr text);
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    QLMCompteTel& fModule;
};
