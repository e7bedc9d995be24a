// The column header of the treasury module's simulation list: seven columns
// (on, label, kind, from, until, every, amount), kept in the account's index
// set under 10004 "Simulations (colonnes)", the sort keys those of the module.
#pragma once

#include "ui/lists/CPListHeader.h"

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
