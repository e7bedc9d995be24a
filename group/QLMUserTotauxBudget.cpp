/*
 * Reads and writes the monthly amounts held in a budget item's record, keeping no copy in the
 * totals object. Each call reads the record afresh, turns month and year into one running index
 * and searches or walks the items by it. The items must therefore stay sorted by month: setting an
 * amount inserts at the sorted place, writes the record back and only then tells the listeners.
 */
#include "group/QLMUserPostesSet.h"
#include "group/QLMUserTotaux.h"
#include "records/UserCompte.h"

#include <algorithm>

namespace {

// Months count from 0, so March 2024 is 2024 * 12 + 2 = 24290, and each December is followed
// directly by the next January.
int32_t MonthIndex(int16_t month, int16_t year) { return int32_t(year) * 12 + (month - 1); }

int32_t MonthIndex(const BudgetItem& item) { return MonthIndex(item.Get(BudgetItem::month), item.Get(BudgetItem::year)); }

QLMUserPostesSet* PostesOf(CPResourceSet* set) { return dynamic_cast<QLMUserPostesSet*>(set); }

// The budget item's amounts in order; empty when it cannot be read.
std::vector<BudgetItem> ReadAmounts(QLMUserPostesSet* postes, ResID poste)
{
    Poste header;
    std::vector<BudgetItem> items;
    if (!postes || !postes->TryReadRecordWithItems(poste, header, items))
        items.clear();
    return items;
}

} // namespace

double QLMUserTotaux::GetBudget(ResID poste, int16_t month, int16_t year)
{
    const std::vector<BudgetItem> items = ReadAmounts(PostesOf(GetPostesSet()), poste);
    const int32_t key = MonthIndex(month, year);
    auto it = std::lower_bound(items.begin(), items.end(), key,
                               [](const BudgetItem& item, int32_t k) { return MonthIndex(item) < k; });
    return it != items.end() && MonthIndex(*it) == key ? it->Get(BudgetItem::montant) : 0.0;
}

void QLMUserTotaux::SetBudget(ResID poste, int16_t month, int16_t year, double amount)
{
    QLMUserPostesSet* postes = PostesOf(GetPostesSet());
    Poste header;
    std::vector<BudgetItem> items;
    // The header is read only to be written back with the items; when the record cannot be read,
    // nothing is written and no message goes out.
    if (!postes || !postes->TryReadRecordWithItems(poste, header, items))
        return;
    const int32_t key = MonthIndex(month, year);
    auto it = std::lower_bound(items.begin(), items.end(), key,
                               [](const BudgetItem& item, int32_t k) { return MonthIndex(item) < k; });
    if (it == items.end() || MonthIndex(*it) != key) {
        BudgetItem item;
        InitBudgetItem(item, month, year);
        it = items.insert(it, item);
    }
    it->Set(BudgetItem::montant, amount);
    postes->WriteRecordWithItems(poste, header, items);
    QLMTotalKey changed{uint16_t(month), uint16_t(year), poste};
    BroadcastMessage(kQLMTotauxMessage, kTotoPosteChanged, &changed);
}

void QLMUserTotaux::GetBudgetsByMonth(ResID poste, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                      int16_t lastYear, std::vector<BudgetItem>& out, double& total)
{
    out.clear();
    total = 0;
    const std::vector<BudgetItem> items = ReadAmounts(PostesOf(GetPostesSet()), poste);
    auto stored = items.begin();
    for (int32_t at = MonthIndex(firstMonth, firstYear), last = MonthIndex(lastMonth, lastYear); at <= last; ++at) {
        // Both sides ascend, so one pass over the stored items is enough.
        while (stored != items.end() && MonthIndex(*stored) < at)
            ++stored;
        BudgetItem item;
        // Undoes the index: 24290 % 12 + 1 gives 3 and 24290 / 12 gives 2024.
        InitBudgetItem(item, int16_t(at % 12 + 1), int16_t(at / 12));
        if (stored != items.end() && MonthIndex(*stored) == at)
            item = *stored;
        total += item.Get(BudgetItem::montant);
        out.push_back(item);
    }
}
