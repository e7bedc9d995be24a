// The criteria that the account and group selection-mask dialogs offer, with
// their rows in each dialog (the two differ in the place of "Mode" and
// "No chèque"), their names and comparison menus; generated from
// analyses/tables/QLMSelectionCriteria.tsv.
#pragma once

#include <array>
#include <cstdint>

enum class QLMSelectionRole : uint8_t {
    kLabel, kPiece, kAmount, kDate, kModes, kCheque, kCategories, kAllocations, kTiers, kDeals,
    kMonths, kStates, kReconciliation, kStatement, kRates, kVat, kSearch
};

struct QLMSelectionCriterionRow {
    int16_t accountRow;
    int16_t groupRow;
    int16_t list;
    int16_t index;
    QLMSelectionRole role;
    int16_t menu;
};

extern const std::array<QLMSelectionCriterionRow, 17> kQLMSelectionCriteria;
