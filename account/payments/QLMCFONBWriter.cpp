/*
 * Builds remittance files in memory as fixed-width records, then passes the finished string to
 * QLMWritePaymentFile. MakeRemise and MakeLCR both produce a header, a detail record for each
 * payment that ForEachPayment yields, and a footer with the total. Helpers bring texts and amounts
 * to their field width beforehand, because Put overwrites as many positions as the field has
 * characters. A field of the wrong width would therefore run into its neighbour or leave blanks.
 */
#include "account/payments/QLMCFONBWriter.h"

#include "account/QLMCompte.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr size_t kRecordLength = 160;

// Brings a text to exactly the width. The right flag only decides where padding goes, so "123" in
// width 5 with '0' becomes "00123", while a text too long loses its end in either case.
std::string Fit(std::string text, size_t width, bool right, char pad = ' ')
{
    if (text.size() > width)
        text.resize(width);
    const std::string padding(width - text.size(), pad);
    return right ? padding + text : text + padding;
}

// The first width characters of a stored text, in the bank's set.
std::string Left(std::string_view text, size_t width)
{
    return Fit(QLMBankText(text.substr(0, width), QLMBankCharset::kCFONB), width, false);
}
// Takes the leading characters as Left does, but puts the padding in front. Fitting again after
// the conversion holds the width whatever length the conversion returns.
std::string Right(std::string_view text, size_t width)
{
    return Fit(QLMBankText(text.substr(0, width), QLMBankCharset::kCFONB), width, true);
}

// One line of the file, starting as 160 spaces, so positions that are never put stay blank.
// Positions count from 1, as the calls below write them.
class Record {
public:
    Record(std::string_view code, std::string_view operation) : fText(kRecordLength, ' ')
    {
        Put(1, code);
        Put(3, operation);
    }
    // At 1-based position first.
    void Put(size_t first, std::string_view field) { fText.replace(first - 1, field.size(), field); }
    void AppendTo(std::string& out) const
    {
        // Cuts to the record length again, since a field put too near the end would lengthen the
        // string. With CR LF a record takes 162 bytes.
        out += fText.substr(0, kRecordLength);
        out += "\r\n";
    }

private:
    std::string fText;
};

// The first non-empty of the billing company, the billing name, the name and the record's name.
std::string TiersName(const QLMPaymentTiers& tiers)
{
    // The address is held in a local because the views in the list below point into it and must
    // stay valid through the loop.
    const FactureAddress billing = tiers.record.Get(UserTiers::facturation);
    for (std::string_view name : {billing.TextView(FactureAddress::societe), billing.TextView(FactureAddress::nom),
                                  tiers.record.TextView(UserTiers::nom)})
        if (!name.empty())
            return QLMCFONBWriter::BankText(name, 24);
    return QLMCFONBWriter::BankText(tiers.name, 24);
}

// A whole number zero-padded to the width; a longer one keeps its last digits.
std::string Zeros(double whole, size_t width)
{
    char digits[32];
    // This format gives neither decimals nor an exponent. For 1250 and width 16 the result is
    // twelve zeros and "1250", and 12345 in width 3 would give "345".
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    const std::string text(digits);
    return text.size() > width ? text.substr(text.size() - width) : Fit(text, width, true, '0');
}

std::string Cents(double cents, size_t width) { return Zeros(cents, width); }
std::string Sequence(uint32_t number) { return Zeros(double(number), 8); }

} // namespace

std::string QLMCFONBWriter::BankText(std::string_view macRoman, size_t width)
{
    std::string out;
    // The cut to the width comes before the filtering, so later characters do not move up into the
    // gaps. With width 4, "A.B-C" is cut to "A.B-", filtered to "AB" and padded with two spaces,
    // if the conversion leaves these characters alone.
    for (char c : QLMBankText(macRoman.substr(0, width), QLMBankCharset::kCFONB))
        if (std::string_view("*().,/+-:").find(c) == std::string_view::npos)
            out += c;
    return Fit(out, width, false);
}

// A kind other than kQLMTelePrelevements gets operation code 02. Without payments the result is
// still a header and a footer with a total of zero.
std::string QLMCFONBWriter::MakeRemise(int16_t kind, const QLMPaymentRows& rows, ConstStringPtr reference,
                                       CPDate date) const
{
    const std::string_view operation = kind == kQLMTelePrelevements ? "08" : "02";
    const QLMCompteBanqueInfos& banque = fSource.GetBanque();
    const std::string emetteur = Right(fSource.GetEmetteur(), 6);
    std::string out;

    Record header("03", operation);
    header.Put(13, emetteur);
    header.Put(26, QLMCFONBDate(date, false));
    header.Put(31, BankText(fSource.GetHolder().TextView(QLMUserAddress::company), 24));
    header.Put(55, Right(CPPStringView(reference), 7));
    header.Put(81, "E");
    header.Put(87, Right(banque.TextView(QLMCompteBanqueInfos::guichet), 5));
    header.Put(92, Right(banque.TextView(QLMCompteBanqueInfos::numeroCompte), 11));
    header.Put(150, Right(banque.TextView(QLMCompteBanqueInfos::etablissement), 5));
    header.AppendTo(out);

    double total = 0.0;
    fSource.ForEachPayment(rows, [&](const Operation& op, const QLMPaymentTiers& tiers) {
        const UserTiers& t = tiers.record;
        // The sign is dropped, so payments stored as negative amounts are written and added as
        // positive ones. An amount of 12.50 becomes 1250 cents.
        const double cents = CPAmountToCents(std::fabs(op.Get(Operation::montant)));
        Record detail("06", operation);
        detail.Put(13, emetteur);
        detail.Put(19, Left(op.TextView(Operation::noPiece), 12));
        detail.Put(31, TiersName(tiers));
        detail.Put(55, Left(t.TextView(UserTiers::banqueName), 24));
        detail.Put(87, Right(t.TextView(UserTiers::banqueGuichet), 5));
        detail.Put(92, Right(t.TextView(UserTiers::banqueNoCompte), 11));
        detail.Put(103, Cents(cents, 16));
        // The 31 characters fill positions 119 to 149, right up to the field at 150.
        detail.Put(119, BankText(op.TextView(Operation::libelle), 31));
        detail.Put(150, Right(t.TextView(UserTiers::banqueEtablissement), 5));
        detail.AppendTo(out);
        // The total adds the same cents values that the detail records print, not the original
        // amounts.
        total += cents;
    });

    Record footer("08", operation);
    footer.Put(13, emetteur);
    footer.Put(103, Cents(total, 16));
    footer.AppendTo(out);
    return out;
}

std::string QLMCFONBWriter::MakeLCR(const QLMPaymentRows& rows, ConstStringPtr reference, CPDate presentation,
                                    CPDate echeance) const
{
    const QLMCompteBanqueInfos& banque = fSource.GetBanque();
    QLMUserAddress company{};
    if (QLMCompteGroup* group = fSource.GetCompte().GetGroup())
        group->GetUserAddress(company);
    const std::string today = QLMCFONBDate(fSource.GetToday(), true);
    // Numbers run through the whole file: the header has 1, and each later record increments
    // before use. Three payments get 2, 3 and 4, and the footer 5.
    uint32_t sequence = 1;
    std::string out;

    Record header("03", "60");
    header.Put(5, Sequence(sequence));
    header.Put(25, QLMCFONBDate(presentation, true));
    header.Put(31, BankText(fSource.GetHolder().TextView(QLMUserAddress::company), 24));
    header.Put(55, BankText(banque.TextView(QLMCompteBanqueInfos::banque), 24));
    header.Put(79, "30E");
    header.Put(82, Right(banque.TextView(QLMCompteBanqueInfos::etablissement), 5));
    header.Put(87, Right(banque.TextView(QLMCompteBanqueInfos::guichet), 5));
    header.Put(92, Right(banque.TextView(QLMCompteBanqueInfos::numeroCompte), 11));
    // The two numbers are joined before being fitted, so together they fill positions 135 to 149.
    // A short first part is followed directly by the second, with any spaces at the end.
    header.Put(135, Left(std::string(company.TextView(QLMUserAddress::siren)) +
                             std::string(company.TextView(QLMUserAddress::etablissement)),
                         15));
    header.Put(150, Left(CPPStringView(reference), 11));
    header.AppendTo(out);

    double total = 0.0;
    fSource.ForEachPayment(rows, [&](const Operation& op, const QLMPaymentTiers& tiers) {
        const UserTiers& t = tiers.record;
        const double cents = CPAmountToCents(std::fabs(op.Get(Operation::montant)));
        const std::string_view code = t.TextView(UserTiers::code);
        Record detail("06", "60");
        detail.Put(5, Sequence(++sequence));
        // Padded with zeros on the left, unlike the other account fields: "411001" becomes
        // "0000411001" in positions 21 to 30.
        detail.Put(21, Fit(QLMBankText(t.TextView(UserTiers::noCompte).substr(0, 10), QLMBankCharset::kCFONB), 10, true, '0'));
        detail.Put(31, TiersName(tiers));
        detail.Put(55, Left(t.TextView(UserTiers::banqueName), 24));
        detail.Put(79, "0");
        detail.Put(82, Right(t.TextView(UserTiers::banqueEtablissement), 5));
        detail.Put(87, Right(t.TextView(UserTiers::banqueGuichet), 5));
        detail.Put(92, Right(t.TextView(UserTiers::banqueNoCompte), 11));
        // Amounts have 12 digits in this layout against 16 in MakeRemise, and the footer's total
        // uses the same width and position.
        detail.Put(103, Cents(cents, 12));
        detail.Put(119, QLMCFONBDate(echeance, true));
        detail.Put(125, today);
        detail.Put(142, Left(t.TextView(UserTiers::siren), 9));
        // A third party without a code is identified by the first ten characters of its record's
        // name.
        detail.Put(151, Left(code.empty() ? std::string_view(tiers.name) : code, 10));
        detail.AppendTo(out);
        total += cents;
    });

    Record footer("08", "60");
    footer.Put(5, Sequence(++sequence));
    footer.Put(103, Cents(total, 12));
    footer.AppendTo(out);
    return out;
}

void QLMCFONBWriter::WriteRemise(const CPFileSpec& file, int16_t kind, const QLMPaymentRows& rows,
                                 ConstStringPtr reference, CPDate date) const
{
    // The whole content exists before the file call is made, so the writing step does no
    // formatting of its own.
    QLMWritePaymentFile(file, MakeRemise(kind, rows, reference, date), CPFourCC("TEXT"));
}

void QLMCFONBWriter::WriteLCR(const CPFileSpec& file, const QLMPaymentRows& rows, ConstStringPtr reference,
                              CPDate presentation, CPDate echeance) const
{
    QLMWritePaymentFile(file, MakeLCR(rows, reference, presentation, echeance), CPFourCC("TEXT"));
}
