/*
 * Orders and groups operations by a one-byte key that selects the field to look at. The compare
 * functions return a negative, zero or positive number. Keys that a sub-operation has its own
 * value for go through LineFields, so operations and sub-operations can be mixed in one sort,
 * while the other keys fall back on the parent operation. MakeOperationGroupValueAt packs the
 * field for a key into a ten-byte group record, and OperationGroupValuesEqual must read the same
 * layout back. The two hook functions near the top depend on that layout too, since they convert
 * its texts and swap its numbers.
 */
#include "records/OperationOrdering.h"

#include "core/CPMoney.h"
#include "records/CPRecordDates.h"
#include "records/MontantSet.h"
#include "records/QLMRecordServices.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Offset of the eight data bytes in a group record, after the classement and extended bytes.
constexpr uint16_t kGroupData = 2;

// Keys whose group data is one 16-bit id. The list must match the putId cases of
// MakeOperationGroupValueAt, because both the byte swap and the equality test rely on it.
bool IsIdGroupKey(uint8_t key)
{
    switch (key) {
    case 4: case 5: case 10: case 13: case 20: case 21: case 22: case 24: return true;
    default: return false;
    }
}

// Only keys 2 and 9 store text in the data. For other keys the bytes are ids, dates classes or
// codes, which a text conversion would corrupt.
void ListGroupPrefTexts(unsigned char* r, const CPDataFormat* format, bool toFormat)
{
    const uint8_t key = r[0];
    if (key != kClassementNoCheque && key != kClassementReleve)
        return;
    // The sizes are those of Operation::noCheque and Operation::releve, length byte included.
    const size_t size = key == kClassementNoCheque ? 8 : 6;
    if (toFormat)
        CPConvertTextFieldToFormat(r + kGroupData, size, format);
    else
        CPConvertTextFieldFromFormat(r + kGroupData, size, format);
}

// Swaps according to the key in byte 0, which reads the same in either byte order. Keys that store
// single bytes, text or the four-byte currency code need no swap.
void ListGroupPrefFlip(unsigned char* r)
{
    const uint8_t key = r[0];
    if (IsIdGroupKey(key)) {
        CPSwapBytes16(r + 2);
    } else if (key == kClassementMois) {
        // Month and year are two separate 16-bit values, so each is swapped by itself.
        CPSwapBytes16(r + 2);
        CPSwapBytes16(r + 4);
    }
}

// Types 1 and 4 carry one 32-bit value at offset 2; types 2 and 3 carry a second one at offset 6.
// Any other type is left as it is.
void ListDataItemFlip(unsigned char* r)
{
    const uint8_t type = r[0];
    if (type == 1 || type == 4) {
        CPSwapBytes32(r + 2);
    } else if (type == 2 || type == 3) {
        CPSwapBytes32(r + 2);
        CPSwapBytes32(r + 6);
    }
}

constinit const CPRecordHooks kQLMCompteListGroupPrefHooks{ListGroupPrefTexts, ListGroupPrefFlip};
constinit const CPRecordHooks kListDataItemHooks{nullptr, ListDataItemFlip};

int Sign(double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

// Compares by byte value, so upper and lower case differ and digits sort as text: "10" comes
// before "9". When one string is the start of the other, the shorter comes first.
int ComparePStrings(ConstStringPtr a, ConstStringPtr b)
{
    const std::string_view va(reinterpret_cast<const char*>(a + 1), a[0]);
    const std::string_view vb(reinterpret_cast<const char*>(b + 1), b[0]);
    const int c = va.compare(vb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Each id is looked up in its own account, since the two operations may belong to different ones.
// Two different ids with the same name compare equal.
int CompareByName(const QLMOperationAccount& accountA, ResID idA, const QLMOperationAccount& accountB, ResID idB,
                  QLMRecordSetKind set)
{
    unsigned char nameA[256], nameB[256];
    // The id test comes first, so an id of 0 counts as having no name and its buffer is never
    // read.
    const bool hasA = idA != 0 && accountA.GetRecordName(set, idA, nameA);
    const bool hasB = idB != 0 && accountB.GetRecordName(set, idB, nameB);
    // An entry without a name sorts before a named one, and two without names are equal.
    if (!hasA || !hasB)
        return hasA == hasB ? 0 : (hasA ? 1 : -1);
    return ComparePStrings(nameA, nameB);
}

// Tax as a percentage of the amount without tax: 120 with 20 of tax gives a base of 100 and a
// result of 20. A zero base gives 0 instead of a division by zero.
double VatPercentage(double montant, double tva)
{
    const double base = montant - tva;
    return CPAmountIsZero(base) ? 0.0 : tva * 100.0 / base;
}

// The year decides before the month number, so December 2023 sorts before January 2024 although 12
// is greater than 1.
int CompareMonths(int16_t ma, CPDate da, int16_t mb, CPDate db)
{
    const int ya = YearOfNearestMonth(ma, da), yb = YearOfNearestMonth(mb, db);
    if (ya != yb)
        return ya < yb ? -1 : 1;
    return ma < mb ? -1 : (ma > mb ? 1 : 0);
}

// The fields that a sub-operation and an operation share for sorting.
struct LineFields {
    // A pointer, not a copy: the records must stay in place while a LineFields is in use.
    ConstStringPtr libelle;
    ResID categorie, tva, tiers, affaire, affectation;
    int16_t mois;
    CPDate date; // the operation's date gives the month's year
    double montant, montantTva;
};

LineFields FieldsOf(const Operation& op)
{
    return {op.Text(Operation::libelle), op.Get(Operation::categorie), op.Get(Operation::tva),
            op.Get(Operation::tiers), op.Get(Operation::affaire), op.Get(Operation::affectation),
            op.Get(Operation::mois), op.Get(Operation::date), op.Get(Operation::montant),
            op.Get(Operation::montantTva)};
}

// A sub-operation has no date of its own, so the parent's is used to find the year of its month.
LineFields FieldsOf(const Operation& op, const SousOperation& s)
{
    return {s.Text(SousOperation::libelle), s.Get(SousOperation::categorie), s.Get(SousOperation::tva),
            s.Get(SousOperation::tiers), s.Get(SousOperation::affaire), s.Get(SousOperation::affectation),
            s.Get(SousOperation::mois), op.Get(Operation::date), s.Get(SousOperation::montant),
            s.Get(SousOperation::montantTva)};
}

// Keys for which a sub-operation has its own value. Each needs a case in CompareLineFields;
// without one, the lines would all compare equal.
bool IsLineKey(uint8_t key)
{
    switch (key) {
    case 3: case 4: case 6: case 7: case 10: case 11: case 12: case 20: case 21: case 22: case 26: return true;
    default: return false;
    }
}

int CompareLineFields(const QLMOperationAccount& accountA, const LineFields& a, const QLMOperationAccount& accountB,
                      const LineFields& b, uint8_t key)
{
    switch (key) {
    case 3: return ComparePStrings(a.libelle, b.libelle);
    case 4: return CompareByName(accountA, a.categorie, accountB, b.categorie, QLMRecordSetKind::kCategories);
    case 6: return CompareMonths(a.mois, a.date, b.mois, b.date);
    case 7: return CompareMontants(a.montant, b.montant);
    case 10: return CompareByName(accountA, a.tva, accountB, b.tva, QLMRecordSetKind::kTauxTVA);
    case 11: return CompareMontants(a.montantTva, b.montantTva);
    // Compares the amounts without tax: 120 with 20 of tax counts as 100.
    case 12: return CompareMontants(a.montant - a.montantTva, b.montant - b.montantTva);
    case 20: return CompareByName(accountA, a.tiers, accountB, b.tiers, QLMRecordSetKind::kTiers);
    case 21: return CompareByName(accountA, a.affaire, accountB, b.affaire, QLMRecordSetKind::kAffaires);
    case 22: return CompareByName(accountA, a.affectation, accountB, b.affectation, QLMRecordSetKind::kAffectations);
    case 26:
        return CompareMontants(VatPercentage(a.montant, a.montantTva), VatPercentage(b.montant, b.montantTva));
    default: return 0;
    }
}

int CompareDates(CPDate a, CPDate b) { return RecordCompareDays(a, b); }

} // namespace

#include "records/OperationOrderingRecords.inc"

int CompareOperations(const QLMOperationAccount& accountA, const Operation& a, const QLMOperationAccount& accountB,
                      const Operation& b, uint8_t key)
{
    using O = Operation;
    unsigned char ta[256], tb[256];
    switch (key) {
    case 0: return CompareDates(a.Get(O::date), b.Get(O::date));
    case 1: return CompareDates(GetOperationPointeDate(a), GetOperationPointeDate(b));
    case 2:
        // Both numbers are compared in the form GetPaddedNoCheque writes, not as the raw field.
        GetPaddedNoCheque(a, ta);
        GetPaddedNoCheque(b, tb);
        return ComparePStrings(ta, tb);
    case 5: return CompareByName(accountA, a.Get(O::mode), accountB, b.Get(O::mode), QLMRecordSetKind::kModes);
    // The operands are reversed, so the higher status comes first: 2 against 0 gives -1.
    case 8: return Sign(double(b.Get(O::status)) - double(a.Get(O::status)));
    case 9:
        GetPaddedReleve(a, ta);
        GetPaddedReleve(b, tb);
        return ComparePStrings(ta, tb);
    case 13:
        return CompareByName(accountA, a.Get(O::virementId), accountB, b.Get(O::virementId), QLMRecordSetKind::kVirements);
    // Key 14 is not a line key, so sub-operations are compared by their parent's amount. A line of
    // 30 in an operation of 100 counts as 30 for key 7 and as 100 here.
    case 14: return CompareMontants(a.Get(O::montant), b.Get(O::montant));
    case 15:
        return CompareDates(a.Get(O::header).Get(CompteDataHeader::creation), b.Get(O::header).Get(CompteDataHeader::creation));
    case 16:
        return CompareDates(a.Get(O::header).Get(CompteDataHeader::modification),
                            b.Get(O::header).Get(CompteDataHeader::modification));
    case 17: {
        // When isATitre is zero the quantity counts as 0, whatever the field holds.
        const double qa = a.Get(O::isATitre) ? a.Get(O::quantity) : 0.0;
        const double qb = b.Get(O::isATitre) ? b.Get(O::quantity) : 0.0;
        return CompareMontants(qa, qb);
    }
    // Only the presence of a note counts, not its id; operations without one come first.
    case 18: return int(a.Get(O::note) != 0) - int(b.Get(O::note) != 0);
    case 19: return int(a.Get(O::pj) != 0) - int(b.Get(O::pj) != 0);
    case 23:
        accountA.GetName(ta);
        accountB.GetName(tb);
        return ComparePStrings(ta, tb);
    case 24: return CompareByName(accountA, a.Get(O::titre), accountB, b.Get(O::titre), QLMRecordSetKind::kTitres);
    case 25: return ComparePStrings(a.Text(O::noPiece), b.Text(O::noPiece));
    default:
        if (IsLineKey(key))
            return CompareLineFields(accountA, FieldsOf(a), accountB, FieldsOf(b), key);
        return 0;
    }
}

// For a key that is not a line key the parents are compared, so two lines of one operation come
// out equal.
int CompareOperationLines(const QLMOperationAccount& accountA, const Operation& opA, const SousOperation& a,
                          const QLMOperationAccount& accountB, const Operation& opB, const SousOperation& b,
                          uint8_t key)
{
    if (IsLineKey(key))
        return CompareLineFields(accountA, FieldsOf(opA, a), accountB, FieldsOf(opB, b), key);
    return CompareOperations(accountA, opA, accountB, opB, key);
}

int CompareSousOperationWithOperation(const QLMOperationAccount& accountA, const Operation& opA,
                                      const SousOperation& a, const QLMOperationAccount& accountB,
                                      const Operation& b, uint8_t key)
{
    if (IsLineKey(key))
        return CompareLineFields(accountA, FieldsOf(opA, a), accountB, FieldsOf(b), key);
    return CompareOperations(accountA, opA, accountB, b, key);
}

int CompareOperationWithSousOperation(const QLMOperationAccount& accountA, const Operation& a,
                                      const QLMOperationAccount& accountB, const Operation& opB,
                                      const SousOperation& b, uint8_t key)
{
    // Swapping the arguments and negating the result keeps both directions consistent, which a
    // sort needs when it mixes the two kinds.
    return -CompareSousOperationWithOperation(accountB, opB, b, accountA, a, key);
}

void MakeOperationGroupValueAt(QLMCompteListGroupPref& group, uint8_t key, bool extended, const Operation& op,
                               CPDate today)
{
    using O = Operation;
    unsigned char* d = group.Bytes() + kGroupData;
    // Clears the whole data field first, so that shorter values leave no bytes of an earlier group
    // behind them. Keys without a case below keep all zeros.
    std::memset(d, 0, 8);
    group.Set(QLMCompteListGroupPref::classement, key);
    group.Set(QLMCompteListGroupPref::extended, extended ? 1 : 0);
    // Copies the id in memory order, through memcpy because the data is a plain byte array.
    auto putId = [d](ResID id) { std::memcpy(d, &id, 2); };
    switch (key) {
    case 0: d[0] = GetRelativeDateClassAt(op.Get(O::date), today); break;
    case 1: d[0] = GetRelativeDateClassAt(GetOperationPointeDate(op), today); break;
    case 15: d[0] = GetRelativeDateClassAt(op.Get(O::header).Get(CompteDataHeader::creation), today); break;
    case 16: d[0] = GetRelativeDateClassAt(op.Get(O::header).Get(CompteDataHeader::modification), today); break;
    case 2: std::memcpy(d, op.Text(O::noCheque), 8); break;
    case 9: std::memcpy(d, op.Text(O::releve), 6); break;
    case 4: putId(op.Get(O::categorie)); break;
    case 5: putId(op.Get(O::mode)); break;
    case 10: putId(op.Get(O::tva)); break;
    case 13: putId(op.Get(O::virementId)); break;
    case 20: putId(op.Get(O::tiers)); break;
    case 21: putId(op.Get(O::affaire)); break;
    case 22: putId(op.Get(O::affectation)); break;
    case 24: putId(op.Get(O::titre)); break;
    case 6: {
        const int16_t month = op.Get(O::mois);
        // The year is stored with the month so that the same month of two years makes two groups.
        const int16_t year = YearOfNearestMonth(month, op.Get(O::date));
        std::memcpy(d, &month, 2);
        std::memcpy(d + 2, &year, 2);
        break;
    }
    case 8: d[0] = op.Get(O::status); break;
    // Key 14 groups by the currency code in deviseOrigine, although CompareOperations sorts it by
    // amount.
    case 14: std::memcpy(d, op.Bytes() + O::deviseOrigine.offset, 4); break;
    default: break;
    }
}

void MakeOperationGroupValue(QLMCompteListGroupPref& group, uint8_t key, bool extended, const Operation& op)
{
    // Reads the current date on each call. Use MakeOperationGroupValueAt to keep one day for a
    // whole pass.
    MakeOperationGroupValueAt(group, key, extended, op, RecordCurrentDate());
}

// The extended byte takes no part in the comparison.
bool OperationGroupValuesEqual(const QLMCompteListGroupPref& a, const QLMCompteListGroupPref& b)
{
    const uint8_t key = a.Get(QLMCompteListGroupPref::classement);
    if (key != b.Get(QLMCompteListGroupPref::classement))
        return false;
    const unsigned char* da = a.Bytes() + kGroupData;
    const unsigned char* db = b.Bytes() + kGroupData;
    switch (key) {
    case 0: case 1: case 8: case 15: case 16: return da[0] == db[0];
    case 2: case 9: {
        const size_t max = key == 2 ? 7 : 5;
        // Limits the length byte to what the field can hold, so a stored length of 9 for key 2 is
        // read as 7 and the comparison stays within the data. Bytes after the text are ignored.
        const size_t la = da[0] < max ? da[0] : max, lb = db[0] < max ? db[0] : max;
        return la == lb && std::memcmp(da + 1, db + 1, la) == 0;
    }
    case 6: return std::memcmp(da, db, 4) == 0;
    case 14: return std::memcmp(da, db, 4) == 0;
    default:
        if (IsIdGroupKey(key))
            return std::memcmp(da, db, 2) == 0;
        // A key that has no group value never matches, so even a record compared with itself gives
        // false.
        return false;
    }
}

bool ListDataItemsEqual(const ListDataItem& a, const ListDataItem& b)
{
    const uint64_t key = ListDataItemKey(a);
    return key != 0 && key == ListDataItemKey(b);
}

uint64_t ListDataItemKey(const ListDataItem& row)
{
    const uint8_t type = row.Get(ListDataItem::type);
    // Types outside 1 to 4 have no identity. As valid types are at least 1, a valid key is never
    // 0, even when its field is.
    if (type < 1 || type > 4)
        return 0;
    uint32_t field;
    // Type 3 is identified by its second value, the others by their first; the second value of a
    // type 2 row is ignored.
    std::memcpy(&field, row.Bytes() + (type == 3 ? 6 : 2), 4);
    // The type in the upper half keeps equal values of different types apart: type 3 with value 7
    // gives 0x300000007.
    return uint64_t(type) << 32 | field;
}

int16_t ListHeaderColumnForSortIndex(int index)
{
    // Indexes 1, 5 and 6 share column 2, which is also the result for an index out of range, so a
    // column can't be mapped back to one index.
    static constexpr int16_t kColumns[9] = {1, 2, 3, 4, 7, 2, 2, 5, 6};
    return index >= 0 && index <= 8 ? kColumns[index] : 2;
}

uint8_t StatementCodeForMenuItem(int item)
{
    static constexpr uint8_t kCodes[7] = {0, 1, 2, 3, 7, 8, 4};
    // Items count from 1: item 5 reads entry 4 and gives 7. An item out of range gives 1, the same
    // as item 2.
    return item >= 1 && item <= 7 ? kCodes[item - 1] : 1;
}
