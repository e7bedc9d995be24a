// The views of the group's accounts list: its column header, kept in the
// group's list-columns set under 10000 "Liste des comptes (colonnes)", which
// keeps no sort of its own (the list keeps the module's order); the header
// view; the corner view whose menu shows or hides the columns; the list view
// that draws the module's lines, opens accounts on a double-click, Return or
// Enter, inverts the flags of the flag columns and removes accounts with
// Backspace; the window's top band.
#pragma once

#include "group/QLMUserRudavar.h"
#include "ui/CPWindowHeaderView.h"
#include "ui/lists/CPListWithHeaderView.h"

class CPMenu;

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
    // Writes the columns back to the group.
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
    // The module's font or size changed: the columns saved.
    void FontChanged();
    void Save();

private:
    QLMUserRudavar& fModule;
    bool fDefining = false;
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
    void PrepareLine(int32_t line) override;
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

private:
    QLMUserRudavar& fModule;
};

// The corner view: a menu of the columns but the first and the hidden 7th, checked when shown.
class QLMUserRudavarDisplayView : public CPListWithHeaderDisplayView {
public:
    QLMUserRudavarDisplayView(QLMUserRudavar& module, QLMUserRudavarListView& list, int32_t id);
    ~QLMUserRudavarDisplayView() override;
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    void DrawIcon(CPGraphicEnv&, const Rect&) override {}
    // The menu's column ids in their order.
    void BuildMenu(CPMenu& menu, std::vector<CPListHeaderColumnID>& columns);
    // The item chosen (1-based), 0 for none.
    virtual int16_t TrackMenu(CPMenu& menu);
    void ToggleColumn(CPListHeaderColumnID id);

private:
    QLMUserRudavar& fModule;
};

class QLMUserRudavarTopView : public CPWindowHeaderView {
public:
    QLMUserRudavarTopView(QLMUserRudavar& module, CPWindow* window, CPPaneContainer* parent, int32_t id,
                          int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMUserRudavarTopView() override;

private:
    QLMUserRudavar& fModule;
};
