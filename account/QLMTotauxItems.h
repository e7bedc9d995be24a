// The small fixed-size records the totals accumulate in, one per key, with
// their stored form (big-endian when the stream's data format asks for it),
// their sort orders and the 'TOTO' message codes of the totals.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"
#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/OperationAutoRecords.h"
#include "records/UserCompteRecords.h"

#include <cstddef>
#include <cstring>

struct CPDataFormat;

constexpr OSType kQLMTotauxMessage = CPFourCC("TOTO");
enum : int32_t {
    kTotoCleared = 1,
    kTotoRecomputed = 2,
    kTotoCompteLoaded = 3,     // data: the QLMCompte
    kTotoCategorieChanged = 4, // data: QLMTotalKey
    kTotoPosteChanged = 5,     // data: QLMTotalKey
    kTotoFiltreChanged = 6,    // data: QLMTotalKey
    kTotoTresorChanged = 7,
    kTotoTitresChanged = 8,
    kTotoTiersChanged = 9,     // data: QLMTotalKey
    kTotoAffaireChanged = 10,  // data: QLMTotalKey
    kTotoCompteWalked = 20,
    kTotoItemChanged = 21,     // data: QLMTotalKey or QLM2ResKey
};

// The parameter of a per-item message: three 16-bit values.
struct QLMTotalKey {
    uint16_t month;
    uint16_t year;
    int16_t id;
};
struct QLM2ResKey {
    int16_t resource1;
    int16_t resource2;
};

// Amounts go to recette when credit is set, to depense otherwise, keeping their sign.
inline void AddToExtMontantSet(ExtMontantSet& set, int status, bool credit, double amount)
{
    set.Add(status, credit, amount);
}
// The same addition on the amounts an item holds, where they lie: a load adds
// one amount at a time, and copying all six out and back stalls on the copy.
inline void AddToItemAmounts(unsigned char* amounts, int status, bool credit, double amount)
{
    static_assert(offsetof(MontantSet, prevu) == 0 && offsetof(MontantSet, engage) == 8 &&
                  offsetof(MontantSet, pointe) == 16 && offsetof(ExtMontantSet, recette) == sizeof(MontantSet));
    if (status < 0 || status > 2)
        return; // no state of MontantSet::AddToState
    unsigned char* at = amounts + (credit ? offsetof(ExtMontantSet, recette) : offsetof(ExtMontantSet, depense)) +
                        size_t(status) * sizeof(Montant);
    Montant value;
    std::memcpy(&value, at, sizeof value);
    value += amount;
    std::memcpy(at, &value, sizeof value);
}
// All six amounts strictly between -0.0001 and 0.0001.
inline bool IsExtMontantSetZero(const ExtMontantSet& set) { return set.IsZero(); }

// month (0), year (2), a 16-bit id (4), the amounts (6): 54 bytes.
struct QLMIdTimeTotalItem : CPRecordBytes<54> {
    static constexpr CPField<uint16_t> month{0};
    static constexpr CPField<uint16_t> year{2};
    static constexpr CPField<int16_t> id{4};
    static constexpr CPField<ExtMontantSet> montant{6};

    QLMIdTimeTotalItem() { Clear(); }
    QLMIdTimeTotalItem(uint16_t m, uint16_t y, int16_t i)
    {
        Clear();
        Set(month, m);
        Set(year, y);
        Set(id, i);
    }
    QLMTotalKey Key() const { return {Get(month), Get(year), Get(id)}; }
    bool SameKey(const QLMIdTimeTotalItem& o) const { return std::memcmp(fBytes, o.fBytes, 6) == 0; }
};
static_assert(sizeof(QLMIdTimeTotalItem) == 54);

// id (signed), then year, then month.
int32_t CompareIdTimeTotalItems(const QLMIdTimeTotalItem& a, const QLMIdTimeTotalItem& b);

struct CatTotalItem : QLMIdTimeTotalItem {
    using QLMIdTimeTotalItem::QLMIdTimeTotalItem;
    static constexpr CPField<int16_t> categorie{4};
};
struct PosteTotalItem : QLMIdTimeTotalItem {
    using QLMIdTimeTotalItem::QLMIdTimeTotalItem;
    static constexpr CPField<int16_t> poste{4};
};
struct TiersTotalItem : QLMIdTimeTotalItem {
    using QLMIdTimeTotalItem::QLMIdTimeTotalItem;
    static constexpr CPField<int16_t> tiers{4};
};
struct AffaireTotalItem : QLMIdTimeTotalItem {
    using QLMIdTimeTotalItem::QLMIdTimeTotalItem;
    static constexpr CPField<int16_t> affaire{4};
};
// Never stored: no conversion.
struct QLMResTimeTotalItem : QLMIdTimeTotalItem {
    using QLMIdTimeTotalItem::QLMIdTimeTotalItem;
    static constexpr CPField<int16_t> resource{4};
};
static_assert(sizeof(CatTotalItem) == 54 && sizeof(QLMResTimeTotalItem) == 54);

// The key fields as 16-bit values and the six amounts as 64-bit ones; true when swapped.
bool IdTimeTotalItemToFormat(QLMIdTimeTotalItem& item, const CPDataFormat* format);
bool IdTimeTotalItemFromFormat(QLMIdTimeTotalItem& item, const CPDataFormat* format);
inline void CPItemToFormat(CatTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemToFormat(i, f); }
inline void CPItemFromFormat(CatTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemFromFormat(i, f); }
inline void CPItemToFormat(PosteTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemToFormat(i, f); }
inline void CPItemFromFormat(PosteTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemFromFormat(i, f); }
inline void CPItemToFormat(TiersTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemToFormat(i, f); }
inline void CPItemFromFormat(TiersTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemFromFormat(i, f); }
inline void CPItemToFormat(AffaireTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemToFormat(i, f); }
inline void CPItemFromFormat(AffaireTotalItem& i, const CPDataFormat* f) { IdTimeTotalItemFromFormat(i, f); }

// month (0), year (2), amounts (4): 52 bytes.
struct FiltreTotalItem : CPRecordBytes<52> {
    static constexpr CPField<uint16_t> month{0};
    static constexpr CPField<uint16_t> year{2};
    static constexpr CPField<ExtMontantSet> montant{4};

    FiltreTotalItem() { Clear(); }
    FiltreTotalItem(uint16_t m, uint16_t y)
    {
        Clear();
        Set(month, m);
        Set(year, y);
    }
};
static_assert(sizeof(FiltreTotalItem) == 52);
// year, then month.
int32_t CompareFiltreTotalItems(const FiltreTotalItem& a, const FiltreTotalItem& b);
bool FiltreTotalItemToFormat(FiltreTotalItem& item, const CPDataFormat* format);
bool FiltreTotalItemFromFormat(FiltreTotalItem& item, const CPDataFormat* format);
inline void CPItemToFormat(FiltreTotalItem& i, const CPDataFormat* f) { FiltreTotalItemToFormat(i, f); }
inline void CPItemFromFormat(FiltreTotalItem& i, const CPDataFormat* f) { FiltreTotalItemFromFormat(i, f); }

// resource1 (0), resource2 (2), amounts (4): 52 bytes, never stored.
struct QLM2ResTotalItem : CPRecordBytes<52> {
    static constexpr CPField<int16_t> resource1{0};
    static constexpr CPField<int16_t> resource2{2};
    static constexpr CPField<ExtMontantSet> montant{4};

    QLM2ResTotalItem() { Clear(); }
    QLM2ResTotalItem(int16_t r1, int16_t r2)
    {
        Clear();
        Set(resource1, r1);
        Set(resource2, r2);
    }
};
static_assert(sizeof(QLM2ResTotalItem) == 52);
int32_t Compare2ResTotalItems(const QLM2ResTotalItem& a, const QLM2ResTotalItem& b);

// The nine values of a security, each by state.
struct TitreTotalValues {
    MontantSet quantiteInitiale;
    MontantSet soldeInitial;
    MontantSet quantiteAchetee;
    MontantSet totalAchats;
    MontantSet quantiteVendue;
    MontantSet totalVentes;
    MontantSet quantite;
    MontantSet solde;
    MontantSet plusValue;
};
static_assert(sizeof(TitreTotalValues) == 216);
bool TitreTotalValuesToFormat(TitreTotalValues& values, const CPDataFormat* format);
bool TitreTotalValuesFromFormat(TitreTotalValues& values, const CPDataFormat* format);

// titre (0), the period's values (2), the values over all dates (218): 434 bytes.
struct TitreTotalItem : CPRecordBytes<434> {
    static constexpr CPField<int16_t> titre{0};
    static constexpr CPField<TitreTotalValues> period{2};
    static constexpr CPField<TitreTotalValues> total{218};

    TitreTotalItem() { Clear(); }
    explicit TitreTotalItem(int16_t id)
    {
        Clear();
        Set(titre, id);
    }
};
static_assert(sizeof(TitreTotalItem) == 434);
bool TitreTotalItemToFormat(TitreTotalItem& item, const CPDataFormat* format);
bool TitreTotalItemFromFormat(TitreTotalItem& item, const CPDataFormat* format);
inline void CPItemToFormat(TitreTotalItem& i, const CPDataFormat* f) { TitreTotalItemToFormat(i, f); }
inline void CPItemFromFormat(TitreTotalItem& i, const CPDataFormat* f) { TitreTotalItemFromFormat(i, f); }

// By date; for equal dates the larger montant first.
int32_t CompareTitreFiscData(const TitreFiscData& a, const TitreFiscData& b);
// By year, then month.
int32_t CompareBudgetItems(const BudgetItem& a, const BudgetItem& b);

// The arrays of the totals, all growing 5 elements at a time.
using CatTotalArray = CPEncodableArray_T<CatTotalItem>;
using PosteTotalArray = CPEncodableArray_T<PosteTotalItem>;
using TiersTotalArray = CPEncodableArray_T<TiersTotalItem>;
using AffaireTotalArray = CPEncodableArray_T<AffaireTotalItem>;
using TitreTotalArray = CPEncodableArray_T<TitreTotalItem>;
using FiltreTotalArray = CPEncodableArray_T<FiltreTotalItem>;

// The month after (month, year): month 12 is followed by month 1 of the next year.
inline void NextTotalMonth(uint16_t& month, uint16_t& year)
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
}
// (m1, y1) on or before (m2, y2).
inline bool TotalMonthNotAfter(uint16_t m1, uint16_t y1, uint16_t m2, uint16_t y2)
{
    return y1 < y2 || (y1 == y2 && m1 <= m2);
}

// The amounts that enter a total, with VAT or without: an operation whole,
// the part of it its sub-operations do not carry, a sub-operation.
inline double TotalOperationAmount(const Operation& op, bool withTva)
{
    return op.Get(Operation::montant) - (withTva ? 0.0 : op.Get(Operation::montantTva));
}
inline double TotalOperationOwnAmount(const Operation& op, bool withTva)
{
    const double own = op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    return withTva ? own : own - (op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp));
}
inline double TotalSousOperationAmount(const SousOperation& sousOp, bool withTva)
{
    return sousOp.Get(SousOperation::montant) - (withTva ? 0.0 : sousOp.Get(SousOperation::montantTva));
}

template <class Item>
int32_t CompareKeyedTotalItems(const Item& a, const Item& b, uint32_t, void*)
{
    return CompareIdTimeTotalItems(a, b);
}

// The amounts of the item of that key, zero when there is none.
template <class Item>
void GetKeyedTotal(const CPArray_T<Item>& array, int16_t id, uint16_t month, uint16_t year, ExtMontantSet& out)
{
    out.Clear();
    uint32_t index = 0;
    bool found = false;
    if (array.SearchSorted(Item(month, year, id), nullptr, &CompareKeyedTotalItems<Item>, &index, &found) && found) {
        Item item;
        array.GetItem(index, item);
        out = item.Get(Item::montant);
    }
}

// One item a month of the range, stored or zero, and their sum; an empty
// array when the range runs backwards.
template <class Item>
void GetKeyedByMonth(const CPArray_T<Item>& array, int16_t id, uint16_t firstMonth, uint16_t firstYear,
                     uint16_t lastMonth, uint16_t lastYear, CPArray_T<Item>& out, ExtMontantSet& total)
{
    out.RemoveAllItems();
    total.Clear();
    uint32_t position = 0;
    bool found = false;
    const bool searched = array.SearchSorted(Item(firstMonth, firstYear, id), nullptr, &CompareKeyedTotalItems<Item>,
                                             &position, &found);
    for (uint16_t m = firstMonth, y = firstYear; TotalMonthNotAfter(m, y, lastMonth, lastYear); NextTotalMonth(m, y)) {
        Item item;
        const Item key(m, y, id);
        if (searched && position >= 1 && position <= array.GetCount()) {
            array.GetItem(position, item);
            if (item.SameKey(key)) {
                out.AddItem(item);
                total = total + item.Get(Item::montant);
                ++position;
                continue;
            }
        }
        out.AddItem(key);
    }
}
