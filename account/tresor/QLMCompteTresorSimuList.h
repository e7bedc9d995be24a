// The treasury module's simulation list: its column header of seven columns
// (on, label, kind, from, until, every, amount), kept in the account's index
// set under 10004 "Simulations (colonnes)", the sort keys those of the
// module; and the list view over the module's items, whose first column
// switches an item and whose other cells open the item's record.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/lists/CPListWithHeaderView.h"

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
