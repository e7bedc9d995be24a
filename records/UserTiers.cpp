/*
 * Derives, compares and formats what the stored records hold: invoice addresses, outside
 * identifiers, company and bank numbers, VAT kinds and the VAT return. Records are blocks of bytes
 * read and written through field handles. Texts leave either as length-prefixed strings in the
 * caller's buffer or as std::string. The identifier functions share two helpers that follow an id
 * stored in the third party to a record in the set passed in. Nothing is kept here between calls.
 */
#include "records/UserTiers.h"

#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "records/CPRecordDates.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "records/UserTiersRecords.inc"

void InitDeclarationTVADefaults(DeclarationTVA& r)
{
    // The date is read once, so year and month come from the same day even if the call falls on a
    // month's end. The other fields are left as they are.
    const CPDate now = RecordCurrentDate();
    r.Set(DeclarationTVA::annee, int16_t(RecordGetYear(now)));
    r.Set(DeclarationTVA::periode, int16_t(RecordGetMonth(now)));
}

namespace {

// Writes a Pascal string: the length in byte 0, then the text. The length must fit one byte, so a
// longer text is cut to 255, and the buffer needs room for the text plus one byte.
void Out(std::string_view s, StringPtr out)
{
    const size_t n = s.size() < 255 ? s.size() : 255;
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, s.data(), n);
}

// Returns false and leaves out untouched when the id is 0 or the set has no such record. On
// success it writes 256 bytes whatever the text's length, so out must be a full-size string
// buffer.
bool GetExtern(ResID id, const QLMExternIDStore& set, StringPtr out)
{
    if (id == 0 || !set.HasID(id))
        return false;
    QLMExternID record;
    set.Get(id, record);
    std::memcpy(out, record.Text(QLMExternID::id), 256);
    return true;
}

// Four cases: a known record is removed by an empty text or rewritten by any other, and without a
// known record an empty text does nothing while any other adds one. False is returned only when
// there was nothing to remove.
bool SetExtern(UserTiers& tiers, CPField<int16_t> field, ConstStringPtr name, QLMExternIDStore& set,
               ConstStringPtr text)
{
    const ResID id = tiers.Get(field);
    // A nonzero id is not enough: Remove leaves the number in the third party's field, and HasID
    // is what tells a live link from an old one.
    if (id != 0 && set.HasID(id)) {
        if (text[0] == 0) {
            set.Remove(id);
        } else {
            QLMExternID record;
            set.Get(id, record);
            record.SetText(QLMExternID::id, text);
            set.Put(id, record);
        }
        return true;
    }
    if (text[0] == 0)
        return false;
    QLMExternID record;
    InitQLMExternID(record);
    record.SetText(QLMExternID::id, text);
    // The name goes only to Add; a later change of text uses Put and passes no name. The new id
    // must be stored in the third party, or the added record could not be found from it.
    tiers.Set(field, set.Add(name, record));
    return true;
}

} // namespace

void ClearFactureAddress(FactureAddress& address) { InitFactureAddress(address); }

// Looks only at each field's length byte, so bytes left behind an emptied text do not count.
bool IsFactureAddressEmpty(const FactureAddress& a)
{
    for (const CPFieldDesc& f : kFactureAddressLayout.fields) {
        if (a.Bytes()[f.offset] != 0)
            return false;
    }
    return true;
}

bool FactureAddressesEqual(const FactureAddress& a, const FactureAddress& b)
{
    for (const CPFieldDesc& f : kFactureAddressLayout.fields) {
        const unsigned char* ta = a.Bytes() + f.offset;
        const unsigned char* tb = b.Bytes() + f.offset;
        // Compares the length, then just that many bytes. Bytes beyond the text may differ: two
        // fields of length 3 holding the same three characters are equal whatever follows them.
        if (ta[0] != tb[0] || std::memcmp(ta + 1, tb + 1, ta[0]) != 0)
            return false;
    }
    return true;
}

bool FactureAddressesDiffer(const FactureAddress& a, const FactureAddress& b) { return !FactureAddressesEqual(a, b); }

bool GetFactureAddressLine(const FactureAddress& a, int n, StringPtr out)
{
    using F = FactureAddress;
    const std::string lines[6] = {
        std::string(a.TextView(F::societe)),
        JoinWithSpace(a.TextView(F::prenom), a.TextView(F::nom)),
        std::string(a.TextView(F::adresse1)),
        std::string(a.TextView(F::adresse2)),
        JoinWithSpace(a.TextView(F::cp), a.TextView(F::ville)),
        std::string(a.TextView(F::pays)),
    };
    out[0] = 0;
    int k = 0;
    for (const std::string& line : lines) {
        if (line.empty())
            continue;
        if (++k == n) {
            Out(line, out);
            break;
        }
    }
    return true;
}

bool GetUserTiersPersonExternId(const UserTiers& t, const QLMExternIDStore& set, StringPtr out)
{
    return GetExtern(t.Get(UserTiers::personExternID), set, out);
}

bool GetUserTiersCompanyExternId(const UserTiers& t, const QLMExternIDStore& set, StringPtr out)
{
    return GetExtern(t.Get(UserTiers::companyExternID), set, out);
}

bool SetUserTiersPersonExternId(UserTiers& t, QLMExternIDStore& set, ConstStringPtr text)
{
    ConstStringPtr name = t.Text(UserTiers::nom);
    // The invoice address is a copy that lives to the end of the function. Its nom names a new
    // identifier record when the third party's own nom is empty.
    FactureAddress billing = t.Get(UserTiers::facturation);
    unsigned char billingName[256];
    if (name[0] == 0) {
        // 32 is the full size of the nom field, length byte included, so the copy is a complete
        // Pascal string.
        std::memcpy(billingName, billing.Text(FactureAddress::nom), 32);
        name = billingName;
    }
    return SetExtern(t, UserTiers::personExternID, name, set, text);
}

bool SetUserTiersCompanyExternId(UserTiers& t, QLMExternIDStore& set, ConstStringPtr text)
{
    FactureAddress billing = t.Get(UserTiers::facturation);
    unsigned char name[256];
    std::memcpy(name, billing.Text(FactureAddress::societe), 32);
    return SetExtern(t, UserTiers::companyExternID, name, set, text);
}

void GetUserTiersSiren(const UserTiers& t, StringPtr out) { Out(t.TextView(UserTiers::siren), out); }

void GetUserTiersSiret(const UserTiers& t, StringPtr out)
{
    std::string s(t.TextView(UserTiers::siren));
    s += ' ';
    s += t.TextView(UserTiers::etablissement);
    Out(s, out);
}

void GetUserTiersRIB(const UserTiers& t, StringPtr out)
{
    std::string s(t.TextView(UserTiers::banqueEtablissement));
    for (std::string_view part : {t.TextView(UserTiers::banqueGuichet), t.TextView(UserTiers::banqueNoCompte),
                                  t.TextView(UserTiers::banqueCleRIB)}) {
        s += ' ';
        s += part;
    }
    Out(s, out);
}

void GetUserTiersIBAN(const UserTiers& t, StringPtr out)
{
    std::string raw(t.TextView(UserTiers::banquePrefixIBAN));
    for (std::string_view part : {t.TextView(UserTiers::banqueEtablissement), t.TextView(UserTiers::banqueGuichet),
                                  t.TextView(UserTiers::banqueNoCompte), t.TextView(UserTiers::banqueCleRIB)})
        raw += part;
    std::string s;
    int spaces = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        s += raw[i];
        // Blanks fall after every fourth character but not after the last, and at most six are
        // added. Full fields give 4 + 5 + 5 + 11 + 2 = 27 characters, hence six groups of four and
        // one of three.
        if ((i + 1) % 4 == 0 && i + 1 < raw.size() && spaces < 6) {
            s += ' ';
            ++spaces;
        }
    }
    Out(s, out);
}

namespace {

struct TvaKind {
    uint8_t affectation, typeOfTaux, typeOfTVA, immobilisation;
};

// Entry kind - 1 holds the four bytes that define a kind. GetTauxTVAKind must give back the same
// number for each row, so a change here has to be matched there: row {4, 1, 2, 1} is kind 15, and
// 12 + (2 - 1) * 2 + 1 is 15.
constexpr TvaKind kTvaKinds[23] = {
    {1, 1, 1, 0}, {1, 2, 1, 0}, {1, 1, 2, 0}, {1, 2, 2, 0}, {1, 3, 1, 0}, {1, 4, 1, 0}, {1, 3, 2, 0}, {1, 4, 2, 0},
    {2, 0, 1, 0}, {3, 0, 0, 0}, {9, 0, 0, 0}, {4, 1, 1, 0}, {4, 1, 1, 1}, {4, 1, 2, 0}, {4, 1, 2, 1}, {5, 1, 1, 0},
    {5, 1, 1, 1}, {5, 2, 1, 0}, {5, 2, 1, 1}, {8, 1, 2, 0}, {8, 2, 2, 0}, {6, 0, 0, 0}, {7, 0, 0, 0},
};

} // namespace

bool IsTauxTVARated(const TauxTVA& rate)
{
    const uint8_t a = rate.Get(TauxTVA::affectation);
    // True for 0, 1, 4 and values above 9; for the rest the effective rate is 0 whatever taux
    // holds.
    return a < 2 || a > 9 || a == 4;
}

double GetTauxTVAEffectiveRate(const TauxTVA& rate) { return IsTauxTVARated(rate) ? rate.Get(TauxTVA::taux) : 0.0; }

int GetTauxTVAKind(const TauxTVA& rate)
{
    const uint8_t a = rate.Get(TauxTVA::affectation), taux = rate.Get(TauxTVA::typeOfTaux);
    const uint8_t tva = rate.Get(TauxTVA::typeOfTVA), immo = rate.Get(TauxTVA::immobilisation);
    switch (a) {
    case 1:
        if (taux >= 1 && taux <= 4 && (tva == 1 || tva == 2)) {
            // Rows follow typeOfTVA and columns typeOfTaux: tva 2 with taux 3 gives kKinds[1][2],
            // kind 7. Combinations outside the table fall back to kind 1.
            static constexpr int kKinds[2][4] = {{1, 2, 5, 6}, {3, 4, 7, 8}};
            return kKinds[tva - 1][taux - 1];
        }
        return 1;
    case 2: return 9;
    case 3: return 10;
    case 9: return 11;
    case 4:
        if (tva == 1 || tva == 2)
            return 12 + (tva - 1) * 2 + (immo ? 1 : 0);
        return 1;
    case 5:
        if (taux == 1 || taux == 2)
            return 16 + (taux - 1) * 2 + (immo ? 1 : 0);
        return 1;
    case 8:
        if (taux == 1 || taux == 2)
            return 19 + taux;
        return 1;
    case 6: return 22;
    case 7: return 23;
    default: return 1;
    }
}

void SetTauxTVAKind(TauxTVA& rate, int kind)
{
    // An out-of-range kind changes nothing. A valid one sets the four classifying bytes and leaves
    // taux and noCompte alone.
    if (kind < 1 || kind > 23)
        return;
    const TvaKind& k = kTvaKinds[kind - 1];
    rate.Set(TauxTVA::affectation, k.affectation);
    rate.Set(TauxTVA::typeOfTaux, k.typeOfTaux);
    rate.Set(TauxTVA::typeOfTVA, k.typeOfTVA);
    rate.Set(TauxTVA::immobilisation, k.immobilisation);
}

bool ComputeDeclarationTVA(DeclarationTVA& declaration, bool roundToUnits, Montant* tvaDue, Montant* creditAReporter)
{
    using D = DeclarationTVA;
    // Works on a copy, so a refused refund leaves the caller's return without even the rounding.
    DeclarationTVA r = declaration;
    if (roundToUnits) {
        for (CPField<double> f : {D::baseN, D::baseR, D::tvaN, D::tvaR, D::baseN_dom, D::baseR_dom, D::tvaN_dom,
                                  D::tvaR_dom, D::tvaDed, D::tvaDedImmo, D::tvaCredit, D::tvaDemandeRemboursement})
            r.Set(f, CPRoundToDecimals(0, r.Get(f)));
    }
    // Negative means a credit: 100 of tvaN less 150 of tvaDed gives -50, and with a refund of 20
    // asked, 30 is carried forward and nothing is payable.
    const double due = r.Get(D::tvaN) + r.Get(D::tvaR) + r.Get(D::tvaN_dom) + r.Get(D::tvaR_dom) - r.Get(D::tvaDed) -
                       r.Get(D::tvaDedImmo) - r.Get(D::tvaCredit);
    double credit = 0.0, toPay = 0.0;
    if (due < 0) {
        // A refund larger than the credit would carry a negative credit forward.
        if (CPAmountExceeds(r.Get(D::tvaDemandeRemboursement), -due))
            return false;
        // The floor at 0 covers a refund above the credit by so little that CPAmountExceeds let it
        // pass.
        credit = std::max(-due - r.Get(D::tvaDemandeRemboursement), 0.0);
    } else {
        toPay = due;
    }
    r.Set(D::tvaDue, due);
    r.Set(D::tvaCreditAReporter, credit);
    r.Set(D::tvaAReverser, toPay);
    declaration = r;
    if (tvaDue)
        *tvaDue = due;
    if (creditAReporter)
        *creditAReporter = credit;
    return true;
}

std::string QLMFrenchVATNumber(std::string_view siren)
{
    std::string digits;
    for (char c : siren) {
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            return {};
        digits += c;
    }
    if (digits.size() != 9)
        return {};
    const long number = std::stol(digits);
    // For 000000029 the key is (12 + 3 * 29) % 97 = 2, padded to "02". The result ends with the
    // digit string, not the number, which keeps leading zeros: FR02000000029.
    const long key = (12 + 3 * (number % 97)) % 97;
    return "FR" + std::string(key < 10 ? "0" : "") + std::to_string(key) + digits;
}

std::string JoinWithSpace(std::string_view a, std::string_view b)
{
    std::string s(a);
    if (!a.empty() && !b.empty())
        s += ' ';
    s += b;
    return s;
}

namespace {

int KindRank(const UserTiers& t)
{
    // The stored codes are not in sorting order, so each is mapped to a rank. Code 0 comes last,
    // and an unknown code shares rank 0 with code 3.
    switch (int8_t(t.Get(UserTiers::type))) {
    case 3: return 0;
    case 1: return 1;
    case 2: return 2;
    case 5: return 3;
    case 4: return 4;
    case 0: return 5;
    default: return 0;
    }
}

} // namespace

int16_t CompareUserTiersByKind(ConstStringPtr nameA, const UserTiers& a, ConstStringPtr nameB, const UserTiers& b)
{
    const int ra = KindRank(a), rb = KindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    return int16_t(CPComparePStrings(nameA, nameB));
}
