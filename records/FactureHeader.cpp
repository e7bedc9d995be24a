/*
 * Works out what a sales document shows, sorts by and groups by. The document's state picks its
 * date and number, and a line's amount is computed in exact decimals before a single rounding.
 * CompareFactures orders two documents by a numbered key, and grouping shares those key numbers:
 * MakeFactureGroupValueAt writes a key and its value into an 8-byte record,
 * FactureGroupValuesEqual compares two such records, and a flip hook swaps their bytes. These last
 * three must agree on where each key keeps its value.
 */
#include "records/FactureHeader.h"

#include "core/CPDecimal.h"
#include "core/CPMoney.h"
#include "records/CPRecordDates.h"
#include "records/Categorie.h"
#include "records/MontantSet.h"
#include "records/QLMRecordServices.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

uint16_t GroupKey(const unsigned char* r)
{
    uint16_t key;
    std::memcpy(&key, r, 2);
    return key;
}

// Swaps the value only, not the key, and picks the width by the key as GroupKey reads it, so the
// key must be in host order when this runs. Date classes are single bytes and a currency is four
// characters, so those keys need no swap.
void FacturesGroupPrefFlip(unsigned char* r)
{
    switch (GroupKey(r)) {
    case 4: case 18: case 20: case 21: case 23: case 30: CPSwapBytes16(r + 4); break;
    case 22:
        CPSwapBytes16(r + 4);
        CPSwapBytes16(r + 6);
        break;
    default: break;
    }
}

void FacturesDataItemFlip(unsigned char* r)
{
    if (r[0] == 1 || r[0] == 2)
        CPSwapBytes32(r + 2);
}

constinit const CPRecordHooks kQLMFacturesGroupPrefHooks{nullptr, FacturesGroupPrefFlip};
constinit const CPRecordHooks kFacturesDataItemHooks{nullptr, FacturesDataItemFlip};

} // namespace

#include "records/FactureHeaderRecords.inc"

void InitQLMFacturesGroupPref(QLMFacturesGroupPref& group)
{
    const uint16_t key = 1;
    std::memcpy(group.Bytes(), &key, 2);
    group.Bytes()[2] = 1;
}

uint16_t GetFactureGroupKey(const QLMFacturesGroupPref& group) { return GroupKey(group.Bytes()); }

void ClearFactureExtra(FactureExtra& extra) { InitFactureExtra(extra); }

bool IsFactureExtraEmpty(const FactureExtra& e)
{
    for (const CPFieldDesc& f : kFactureExtraLayout.fields) {
        // A zero first byte counts as an empty text, so leftovers behind it are ignored.
        if (e.Bytes()[f.offset] != 0)
            return false;
    }
    return true;
}

// An unknown state, 0 included, falls back to the invoice date, whereas GetFactureNumero gives an
// empty number for it.
CPDate GetFactureDate(const FactureHeader& h)
{
    switch (h.Get(FactureHeader::etat)) {
    case kEtatDevis: return h.Get(FactureHeader::date_devis);
    case kEtatBonLivraison: return h.Get(FactureHeader::date_bl);
    default: return h.Get(FactureHeader::date);
    }
}

// Writes a length byte and then at most 12 characters with no terminator, so out needs room for 13
// bytes.
void GetFactureNumero(const FactureHeader& h, StringPtr out)
{
    std::string_view text;
    switch (h.Get(FactureHeader::etat)) {
    case kEtatDevis: text = h.TextView(FactureHeader::no_devis); break;
    case kEtatBonLivraison: text = h.TextView(FactureHeader::no_bl); break;
    case kEtatFacture: text = h.TextView(FactureHeader::numero); break;
    default: break;
    }
    const size_t n = text.size() < 12 ? text.size() : 12;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
}

namespace {
// The line's exact amount from the exact values of its figures; false when a
// figure is no finite number.
bool ExactLigneFactureAmount(const LigneFacture& l, CPDecimal& out)
{
    const double figures[] = {l.Get(LigneFacture::quantity), l.Get(LigneFacture::pu), l.Get(LigneFacture::remise),
                              l.Get(LigneFacture::ecoParticipation)};
    for (double f : figures)
        if (!std::isfinite(f))
            return false;
    const CPDecimal quantity = CPDecimal::FromDouble(figures[0]), pu = CPDecimal::FromDouble(figures[1]),
                    remise = CPDecimal::FromDouble(figures[2]), eco = CPDecimal::FromDouble(figures[3]);
    // Keeping the percentage as a factor of 100 avoids a division until the final shift of the
    // decimal point. With quantity 3, pu 10, remise 20 and eco 1: 80 x 9 + 100 x 1 = 820, times 3
    // is 2460, shifted to 24.60. The discount doesn't touch the eco part.
    static const CPDecimal kHundred(100);
    // (100 - remise) x (pu - eco) + 100 x eco, times the quantity, in hundredths.
    out = (((kHundred - remise) * (pu - eco) + kHundred * eco) * quantity).ScaledByPowerOfTen(-2);
    return true;
}
}

bool GetLigneFactureAmount(const LigneFacture& l, int decimals, CPDecimal& out)
{
    out = CPDecimal();
    CPDecimal exact;
    if (!ExactLigneFactureAmount(l, exact))
        return false;
    const CPDecimal rounded = CPRoundToDecimals(int16_t(decimals), exact);
    if (!std::isfinite(rounded.ToDouble()))
        return false;
    out = rounded;
    return true;
}

// Uses the plain rounding, not CPRoundToDecimals, which according to the header gives 0 beyond its
// range and would hide the very overflow tested for here.
bool IsLigneFactureAmountKept(const LigneFacture& l, int decimals)
{
    CPDecimal exact;
    return ExactLigneFactureAmount(l, exact) &&
           CPAmountKeepsItsUnits(int16_t(decimals), exact.Rounded(decimals).ToDouble());
}

// NaN marks the failure because 0 is a valid total, and it carries through a sum instead of
// dropping the line unnoticed.
double GetLigneFactureTotal(const LigneFacture& l, int decimals)
{
    CPDecimal amount;
    return GetLigneFactureAmount(l, decimals, amount) ? amount.ToDouble() : std::numeric_limits<double>::quiet_NaN();
}

// Wider than a nonzero GetLigneFactureKind: a reference such as "=abc" is special here but has
// kind 0 there.
bool IsLigneFactureSpecial(const LigneFacture& l)
{
    const std::string_view ref = l.TextView(LigneFacture::reference);
    return ref.empty() || ref[0] == '=';
}

int GetLigneFactureKind(const LigneFacture& l)
{
    const std::string_view ref = l.TextView(LigneFacture::reference);
    if (ref.empty())
        return 1;
    // The reference field is 13 bytes wide, so 16 are enough; widen this if the field grows. The
    // view below takes the length of ref, which relies on the folding writing one byte for each
    // byte read.
    char folded[16];
    FoldMacRomanText(ref, folded);
    const std::string_view f(folded, ref.size());
    if (f == "=zero")
        return 2;
    if (f == "=sstot")
        return 3;
    if (f == "=total")
        return 4;
    return 0;
}

namespace {

// Comparing instead of subtracting keeps the sign right for dates too, whose difference may not
// fit an int. A NaN on either side compares as equal.
int Cmp(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareTexts(std::string_view a, std::string_view b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Each ID is looked up in its own document's group, since the two documents may come from
// different groups. ID 0 means no record and is not looked up.
int CompareByName(const QLMRecordGroup& ga, ResID a, const QLMRecordGroup& gb, ResID b, QLMRecordSetKind set)
{
    unsigned char na[256], nb[256];
    const bool hasA = a != 0 && ga.GetRecordName(set, a, na);
    const bool hasB = b != 0 && gb.GetRecordName(set, b, nb);
    // A document without a name sorts before one that has a name, and two without are equal.
    if (!hasA || !hasB)
        return hasA == hasB ? 0 : (hasA ? 1 : -1);
    return CompareTexts({reinterpret_cast<const char*>(na + 1), na[0]}, {reinterpret_cast<const char*>(nb + 1), nb[0]});
}

// Takes the highest-numbered reminder that is set, not the latest date; 0 means that none is set.
CPDate LastReminder(const FactureHeader& h)
{
    if (CPDate d = h.Get(FactureHeader::relance3))
        return d;
    if (CPDate d = h.Get(FactureHeader::relance2))
        return d;
    return h.Get(FactureHeader::relance1);
}

} // namespace

// Only the sign of the result has meaning, since several keys return a plain difference. Those
// fields have 8 or 16 bits, so the difference can't overflow an int. Unknown keys compare as
// equal, and so does 30, which exists for grouping only.
int CompareFactures(const QLMRecordGroup& ga, const FactureHeader& a, const QLMRecordGroup& gb, const FactureHeader& b,
                    int key)
{
    using H = FactureHeader;
    unsigned char ta[256], tb[256];
    auto header = [](const FactureHeader& h) { return h.Get(H::header); };
    switch (key) {
    case 1: return RecordCompareDays(GetFactureDate(a), GetFactureDate(b));
    case 2:
        GetFactureNumero(a, ta);
        GetFactureNumero(b, tb);
        return CompareTexts({reinterpret_cast<const char*>(ta + 1), ta[0]}, {reinterpret_cast<const char*>(tb + 1), tb[0]});
    case 3: return CompareTexts(a.TextView(H::libelle), b.TextView(H::libelle));
    case 4: return CompareByName(ga, a.Get(H::client), gb, b.Get(H::client), QLMRecordSetKind::kClients);
    case 5: return CompareTexts(a.TextView(H::reference), b.TextView(H::reference));
    case 6:
        // Two quotes are ordered by their quote status; any other pair by state, so a quote (1)
        // comes before a delivery note (2) and an invoice (3).
        if (a.Get(H::etat) == kEtatDevis && b.Get(H::etat) == kEtatDevis)
            return int(a.Get(H::etatDevis)) - int(b.Get(H::etatDevis));
        return int(a.Get(H::etat)) - int(b.Get(H::etat));
    case 7: return RecordCompareDays(a.Get(H::date_devis), b.Get(H::date_devis));
    case 8: return CompareTexts(a.TextView(H::no_devis), b.TextView(H::no_devis));
    case 9: return RecordCompareDays(a.Get(H::date_bl), b.Get(H::date_bl));
    case 10: return CompareTexts(a.TextView(H::no_bl), b.TextView(H::no_bl));
    case 11: return RecordCompareDays(a.Get(H::date), b.Get(H::date));
    case 12: return CompareTexts(a.TextView(H::numero), b.TextView(H::numero));
    case 13:
        return Cmp(header(a).Get(UserDataHeader::creation), header(b).Get(UserDataHeader::creation));
    case 14:
        return Cmp(header(a).Get(UserDataHeader::modification), header(b).Get(UserDataHeader::modification));
    case 15: return Cmp(a.Get(H::echeance), b.Get(H::echeance));
    case 16: return CompareMontants(a.Get(H::solde), b.Get(H::solde));
    case 17: return int(a.Get(H::soldee)) - int(b.Get(H::soldee));
    case 18: return int(a.Get(H::relances)) - int(b.Get(H::relances));
    case 19: return Cmp(LastReminder(a), LastReminder(b));
    case 20: return CompareByName(ga, a.Get(H::mode), gb, b.Get(H::mode), QLMRecordSetKind::kModes);
    case 21: return CompareByName(ga, a.Get(H::compte), gb, b.Get(H::compte), QLMRecordSetKind::kRudavar);
    case 22: return int(a.Get(H::mois)) - int(b.Get(H::mois));
    case 23: return CompareByName(ga, a.Get(H::affaire), gb, b.Get(H::affaire), QLMRecordSetKind::kAffaires);
    case 24: return int(a.Get(H::note) != 0) - int(b.Get(H::note) != 0);
    case 25: return int(a.Get(H::pj) != 0) - int(b.Get(H::pj) != 0);
    case 26: {
        // The four characters of the codes, in reading order.
        const DeviseCode da = a.Get(H::devise), db = b.Get(H::devise);
        const int c = std::memcmp(da.code, db.code, 4);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 27: return CompareMontants(a.Get(H::total_ht), b.Get(H::total_ht));
    case 28: return CompareMontants(a.Get(H::total_tva), b.Get(H::total_tva));
    case 29: return CompareMontants(a.Get(H::total_ttc), b.Get(H::total_ttc));
    default: return 0;
    }
}

// Date keys store a class relative to today, not the date itself, so values to be compared should
// be made with the same today. MakeFactureGroupValue reads the current date on each call, and its
// results can differ across midnight. Keys with no case here keep a zero value.
void MakeFactureGroupValueAt(QLMFacturesGroupPref& group, int key, bool extended, const FactureHeader& h, CPDate today)
{
    using H = FactureHeader;
    unsigned char* r = group.Bytes();
    std::memset(r, 0, 8);
    const uint16_t k = uint16_t(key), e = extended ? 1 : 0;
    std::memcpy(r, &k, 2);
    std::memcpy(r + 2, &e, 2);
    // Stores in host order. A key that uses this needs a 16-bit swap in FacturesGroupPrefFlip and
    // a two-byte comparison in FactureGroupValuesEqual.
    auto put16 = [r](int16_t v) { std::memcpy(r + 4, &v, 2); };
    switch (key) {
    case 1: r[4] = GetRelativeDateClassAt(GetFactureDate(h), today); break;
    case 7: r[4] = GetRelativeDateClassAt(h.Get(H::date_devis), today); break;
    case 9: r[4] = GetRelativeDateClassAt(h.Get(H::date_bl), today); break;
    case 11: r[4] = GetRelativeDateClassAt(h.Get(H::date), today); break;
    case 13: r[4] = GetRelativeDateClassAt(h.Get(H::header).Get(UserDataHeader::creation), today); break;
    case 14: r[4] = GetRelativeDateClassAt(h.Get(H::header).Get(UserDataHeader::modification), today); break;
    case 15: r[4] = GetRelativeDateClassAt(h.Get(H::echeance), today); break;
    case 19:
        if (CPDate d = LastReminder(h))
            r[4] = GetRelativeDateClassAt(d, today);
        break;
    case 4: put16(h.Get(H::client)); break;
    case 18: put16(h.Get(H::relances)); break;
    case 20: put16(h.Get(H::mode)); break;
    case 21: put16(h.Get(H::compte)); break;
    case 22: put16(h.Get(H::mois)); break;
    case 23: put16(h.Get(H::affaire)); break;
    case 30: put16(h.Get(H::affectation)); break;
    case 6:
        r[4] = h.Get(H::etat);
        r[5] = h.Get(H::etatDevis);
        break;
    case 17: r[4] = h.Get(H::soldee); break;
    case 26: std::memcpy(r + 4, h.Bytes() + H::devise.offset, 4); break;
    default: break;
    }
}

void MakeFactureGroupValue(QLMFacturesGroupPref& group, int key, bool extended, const FactureHeader& header)
{
    MakeFactureGroupValueAt(group, key, extended, header, RecordCurrentDate());
}

// Compares the key and only the bytes that the key uses; extended is ignored. Keys that carry no
// value, such as 2 or 3, give false even for a record compared with itself.
bool FactureGroupValuesEqual(const QLMFacturesGroupPref& a, const QLMFacturesGroupPref& b)
{
    const uint16_t key = GroupKey(a.Bytes());
    if (key != GroupKey(b.Bytes()) || key < 1 || key > 30)
        return false;
    const unsigned char* da = a.Bytes() + 4;
    const unsigned char* db = b.Bytes() + 4;
    switch (key) {
    case 1: case 7: case 9: case 11: case 13: case 14: case 15: case 17: case 19: return da[0] == db[0];
    case 4: case 18: case 20: case 21: case 22: case 23: case 30: return std::memcmp(da, db, 2) == 0;
    case 6: return std::memcmp(da, db, 2) == 0;
    case 26: return std::memcmp(da, db, 4) == 0;
    default: return false;
    }
}

// The index counts from 1, so 5 gives column 3; outside 1 to 8 the result is column 1.
int16_t FactureListHeaderColumn(int index)
{
    static constexpr int16_t kColumns[8] = {2, 1, 1, 1, 3, 4, 5, 6};
    return index >= 1 && index <= 8 ? kColumns[index - 1] : 1;
}

// Items count from 1, so item 2 gives code 1; an item outside 1 to 6 gets code 5, the same as item
// 3.
uint8_t FactureClassementForMenuItem(int item)
{
    static constexpr uint8_t kCodes[6] = {0, 1, 5, 6, 7, 8};
    return item >= 1 && item <= 6 ? kCodes[item - 1] : 5;
}
