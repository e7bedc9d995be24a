/*
 * Gives the account's category set its labels, colours, edit dialog and sort order, and sends the
 * account a message after each addition. Storage itself is left to the base set, and the order
 * rests on Rank, then on the name.
 */
#include "documents/QLMCompteCategoriesSet.h"

#include "core/CPStringLists.h"
#include "documents/QLMCompteSetDialogs.h"

namespace {

// Income first, then expense, savings and kind 0; unknown kinds before all.
int Rank(const Categorie& record)
{
    // Kind 2 ranks 1 and kind 1 ranks 2, so income precedes expense whatever the names. A kind
    // such as 200 falls to the default and ranks 0.
    switch (int8_t(record.Get(Categorie::type))) {
    case 0: return 4;
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

} // namespace

QLMCompteCategoriesSet::QLMCompteCategoriesSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes)
    : QLMCompteReferencedSet_T(compte, storage, CPFourCC("CATE"), indexes, 1001)
{
}

StringPtr QLMCompteCategoriesSet::GetItemsLabel(StringPtr outLabel) { return GetAppListString(kQLMCompteSetLabels, 2, outLabel); }
StringPtr QLMCompteCategoriesSet::GetDefaultName(StringPtr outName) { return GetAppListString(kQLMCompteSetLabels, 3, outName); }

bool QLMCompteCategoriesSet::GetResourceColor(ResID id, CPRGBColor& outColor) { return RecordColor(id, outColor); }

void QLMCompteCategoriesSet::AddRecord(ResID id, StringPtr name, const Categorie& record, int16_t* outPosition)
{
    // Stored first, so the account is told only of a category already in the set; if this raises,
    // no message goes out.
    QLMCompteReferencedSet_T::AddRecord(id, name, record, outPosition);
    TellCompte(kCpteCategorieAdded);
}

bool QLMCompteCategoriesSet::RunRecordEditDialog(StringPtr name, Categorie& record)
{
    return QLMGetCompteSetDialogs().RunCategorieDialog(*GetCompte(), name, record, QLMGetAmountDisplay(*GetCompte()));
}

int16_t QLMCompteCategoriesSet::CompareRecords(ConstStringPtr nameA, const Categorie& a, ConstStringPtr nameB,
                                               const Categorie& b)
{
    const int rankA = Rank(a);
    const int rankB = Rank(b);
    // Names count only within one rank. Income against savings gives 1 - 3 = -2, so the result is
    // not limited to -1, 0 and 1.
    if (rankA != rankB)
        return int16_t(rankA - rankB);
    const int byName = CPComparePStrings(nameA, nameB);
    return int16_t(byName < 0 ? -1 : byName > 0 ? 1 : 0);
}
