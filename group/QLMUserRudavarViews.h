// The views of the group's accounts list: its column header, kept in the
// group's list-columns set under 10000 "Liste des comptes (colonnes)" with the
// list's font and size, which keeps no sort of its own (the list keeps the
// module's order); the header view; the corner view whose menu shows or hides
// the columns, sets the font and size and applies the stored layouts; the list
// view that draws the module's lines, opens accounts on a double-click, Return
// or Enter, inverts the flags of the flag columns, removes accounts with
// Backspace, moves an account by dragging it (default order only), drags lines
// out as text and takes account files dropped on it; the placard under the
// list with its "Préférences" menu; the window's top band.
#pragma once

#include "group/QLMUserRudavar.h"
#include "ui/CPMenu.h"
#include "ui/CPWindowHeaderView.h"
#include "ui/lists/CPListWithHeaderView.h"


// One column of the list, as tools/gen-rudavar-columns.py writes the table.
struct QLMUserRudavarColumn {
    int16_t id;
    int16_t list, item; // the title
    uint16_t width, min, max;
    uint8_t align; // 0 left, 1 right, 2 centred
    bool shown;
    int16_t before;
};
extern const QLMUserRudavarColumn kQLMUserRudavarColumns[];
extern const size_t kQLMUserRudavarColumnCount;

class QLMUserRudavarHeader : public CPListHeader, public CPListener {
public:
    explicit QLMUserRudavarHeader(QLMUserRudavar& module);
    // Writes the columns back to the group when they changed since they were read or written: a header
    // that goes after a newer one was made does not put older columns back.
    ~QLMUserRudavarHeader() override;

    CPListView* GetListView() const override;
    // Every column of the table defined (a stored one keeps its settings), column 7 hidden, the font set.
    void DefineColumns();
    void Refresh() override;
    bool GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending, CPListHeaderColumnID& secondary,
                     bool& secondaryAscending) const override;
    bool SortByColumn(CPListHeaderColumnID, bool, CPListHeaderColumnID, bool) override { return false; }
    bool GetColumnHelpTag(uint32_t position, CPListHeaderColumnID id, StringPtr text) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Back to the list's own columns, font and size.
    void Reset() override;
    // The list's font and size kept with the columns.
    void StoreFont(int16_t font, int16_t size);
    // The titles in the list's font, at its size up to 12.
    bool GetTitleFont(int16_t& font, uint16_t& size) const override;
    // The module's font or size changed: the columns saved.
    void FontChanged();
    void Save();


private:
    QLMUserRudavar& fModule;
    bool fDefining = false;
    bool fChanged = false;
};

class QLMUserRudavarHeaderView : public CPListHeaderView {
public:
    QLMUserRudavarHeaderView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserRudavarHeaderView() override;
    CPListView* GetListView() const override;

private:
    QLMUserRudavar& fModule;
};

class QLMUserRudavarListView : public CPListWithHeaderView {
public:
    static constexpr int16_t kLineHeight = 18;
    static constexpr int16_t kIndent = 15;

    QLMUserRudavarListView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent, int32_t id,
                           int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserRudavarListView() override;

    CPListHeader& GetHeader() const override;
    QLMUserRudavar& GetModule() const { return fModule; }
    // The line's height for a font size: 18, more for a large font.
    static int16_t LineHeightFor(int16_t size);
    void PrepareLine(int32_t line) override;
    // The list's font and size.
    void PrepareCellText(CPGraphicEnv& env, int32_t line) override;
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;
    void DrawLineBackground(CPGraphicEnv& env, int32_t line, const Rect& row, bool hilited) override;
    bool ClickCell(int32_t line, CPListHeaderColumnID column, Point where, bool doubleClick,
                   uint16_t modifiers) override;
    void ContextClickLine(int32_t row, Point where) override;
    // The context menu's commands, enabled ones only (menu 0-based: its items in order).
    void BuildContextMenu(int32_t row, CPMenu& menu, std::vector<CPCommandID>& commands);
    using CPListView::HandleKey;
    bool HandleKey(int16_t key, uint16_t modifiers) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // The lines of the module shown again.
    void Reload();
    // Where a double-click that opens accounts goes: the module's command 2005 by default.
    virtual void OpenSelection();
    // Rows 0-based: one account onto another of its section, by the default order; any other move beeps.
    void MoveLines(const std::vector<int64_t>& rows, int32_t destination) override;
    // The dragged lines as text.
    void AddDragItems(CPDragRef drag, CPDragItemRef item) override;
    // Account files join the group; another file is refused with a beep. The group then makes its lists
    // again, this view with them.
    bool AcceptsDroppedFile(OSType type) const override;
    bool DropFile(const CPFileSpec& file, OSType type) override;
    bool DropFiles(const std::vector<std::pair<CPFileSpec, OSType>>& files) override;

private:
    QLMUserRudavar& fModule;
};

// The corner view: a menu of the columns but the first and the hidden 7th,
// checked when shown, then "Police" and "Taille", then the stored layouts of
// the group's list-columns set.
class QLMUserRudavarDisplayView : public CPListWithHeaderDisplayView {
public:
    QLMUserRudavarDisplayView(QLMUserRudavar& module, QLMUserRudavarListView& list, int32_t id);
    ~QLMUserRudavarDisplayView() override;
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;

    // The menu's items: the columns' positions in the header, then the two sub-menus' items.
    struct MenuItems {
        std::vector<uint32_t> columns;
        int16_t fontsItem = 0;
        int16_t sizesItem = 0;
    };
    void BuildMenu(CPMenu& menu, MenuItems& items);
    // The item chosen (1-based, 0 for none) and the item inside a sub-menu.
    virtual int16_t TrackMenu(CPMenu& menu, int16_t& subItem);
    void ChooseItem(const MenuItems& items, int16_t item, int16_t subItem);
    void ToggleColumn(CPListHeaderColumnID id);
    CPTextFontsMenu& GetFontsMenu() { return fFonts; }
    CPTextSizesMenu& GetSizesMenu() { return fSizes; }

private:
    QLMUserRudavar& fModule;
    CPTextFontsMenu fFonts;
    CPTextSizesMenu fSizes;
    int32_t fLayoutsDialogPosition = -1;
};

// The placard under the list: "Préférences" and its menu of the group's
// preference pages, by name; a page chosen opens there (the module decides how).
class QLMUserRudavarBottomView : public CPPlacardView {
public:
    // Pages 1 to 22 of list 604.
    static constexpr int16_t kPageCount = 22;

    QLMUserRudavarBottomView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // The first points, under "Préférences", open the menu.
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    bool OpensMenu() const override { return true; }
    void OpenMenu() override;
    bool GetHelpTag(Point where, StringPtr text, Rect& area) override;
    // The pages' numbers in the menu's order: their names sorted.
    static std::vector<int16_t> PagesInMenuOrder();
    void ChooseItem(int16_t item);
    int16_t GetMenuWidth() const { return fMenuWidth; }

protected:
    // The item chosen, 0 for none.
    virtual int16_t TrackMenu(CPMenu& menu);

private:
    QLMUserRudavar& fModule;
    int16_t fMenuWidth = 90;
};

class QLMUserRudavarTopView : public CPWindowHeaderView {
public:
    QLMUserRudavarTopView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent, int32_t id,
                          int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserRudavarTopView() override;

private:
    QLMUserRudavar& fModule;
};
