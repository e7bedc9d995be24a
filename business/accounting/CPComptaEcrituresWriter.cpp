/*
 * Turns entry lines, and receipts and payments, into the text that the chosen export code calls
 * for. Header gives the title lines and Add the records, built by Ecriture or DepenseRecette from
 * the padding, quoting and character set helpers. Codes 18 and 19 work differently: their entry
 * numbers follow the dates, so Add only stores the text through Keep, and End sorts, numbers and
 * writes it. End must therefore follow the last Add, or those records never come out.
 * WriteEcritures and WriteDepensesRecettes run the whole sequence on a copy of the writer.
 */
#include "business/accounting/CPComptaEcrituresWriter.h"

#include "business/accounting/CPComptaEcritureStructure.h"
#include "business/accounting/CPComptaText.h"
#include "business/accounting/QLMComptaFormats.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Fields = std::vector<std::string>;

// Fec and FecLiberal use this comma whatever separator the writer was built with.
constexpr char kFecDecimal = ',';

// A text is one field of one record whatever it holds.
std::string Clean(std::string_view text)
{
    // Each separator becomes one space, so the length and any column width counted on the text
    // still hold.
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return out;
}

std::string Clip(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }
// Pads but never cuts, as does PadL: a column of exact width needs Clip or Fixed around it.
std::string PadR(std::string_view s, size_t n, char c = ' ')
{
    std::string out(s);
    if (out.size() < n)
        out.append(n - out.size(), c);
    return out;
}
std::string PadL(std::string_view s, size_t n, char c = ' ')
{
    std::string out(s);
    if (out.size() < n)
        out.insert(0, n - out.size(), c);
    return out;
}
// Exactly n bytes: padded on the right, then cut.
std::string Fixed(std::string_view s, size_t n, char c = ' ') { return Clip(PadR(s, n, c), n); }

// One byte in gives one byte out, so text may be cut or padded before or after the conversion with
// the same width.
std::string Map(std::string_view s, unsigned char (*table)(unsigned char))
{
    std::string out;
    out.reserve(s.size());
    for (const char c : s)
        out.push_back(char(table(uint8_t(c))));
    return out;
}
std::string Win(std::string_view s) { return Map(Clean(s), CPMacToWinChar); }
std::string Dos(std::string_view s) { return Map(Clean(s), CPMacToDosChar); }

// A quote inside the text is doubled: a"b becomes "a""b".
std::string Quoted(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

std::string Two(int v) { return PadL(std::to_string(v), 2, '0'); }
std::string YYYY(CPDate d) { return PadL(std::to_string(CPGetYear(d)), 4, '0'); }
std::string MM(CPDate d) { return Two(CPGetMonth(d)); }
std::string DD(CPDate d) { return Two(CPGetDay(d)); }
// Keeps the last two digits of the year, so 2024 gives "24" and 2005 gives "05".
std::string YY(CPDate d) { return Two(CPGetYear(d) % 100); }
std::string YMD(CPDate d) { return YYYY(d) + MM(d) + DD(d); }

bool IsEuro(const CPComptaEcriture& line)
{
    const std::string_view d = line.devise.View();
    return d == "E" || d == "EUR" || d == "XEU";
}

// Piece, " - " when there is one, and as much of the label as keeps it to 31.
std::string EntryText(const CPComptaEcriture& line)
{
    std::string text = Clean(Clip(line.noPiece.View(), 31));
    if (!text.empty())
        text += " - ";
    // A piece of 29 bytes or more already passes 31 with its dash, and 31 - size would then wrap
    // round to a huge length. With piece "F12" the prefix takes 6 bytes and leaves 25 for the
    // label.
    if (text.size() < 31)
        text += Clean(Clip(line.libelle.View(), 31 - text.size()));
    return Clip(text, 31);
}

std::string TabLine(const Fields& fields, bool crlf)
{
    std::string out;
    // Room for the separators and for a line end of up to two bytes, so the string is allocated
    // once.
    size_t size = fields.size() + 2;
    for (const std::string& field : fields)
        size += field.size();
    out.reserve(size);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += '\t';
        out += fields[i];
    }
    // Without crlf the line ends in a single CR, not an LF.
    return out + (crlf ? "\r\n" : "\r");
}

// With quote set, every field is quoted. Otherwise the caller must quote any field that may hold
// the separator.
std::string CsvLine(const Fields& fields, char separator, bool quote)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += separator;
        out += quote ? Quoted(fields[i]) : fields[i];
    }
    return out + "\r\n";
}

// The amount with "." as its decimal separator, any "." it had a space.
std::string DotAmount(double v, unsigned char decimal)
{
    std::string s = CPComptaAmountText(v, decimal);
    // The order matters: done second, this would also turn the new decimal point into a space.
    // "1234,50" becomes "1234.50".
    std::replace(s.begin(), s.end(), '.', ' ');
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// A line with neither debit nor credit counts as a debit here, whereas code 4 tests the debit
// itself and gives "C" for it.
char CD(const CPComptaEcriture& line) { return line.credit != 0 ? 'C' : 'D'; }

// Transliterations of the letters ISO 8859-15 lacks.
struct Transliteration {
    char32_t from;
    const char* to;
};
// Consulted after the direct Latin-9 bytes. U+00A8, U+00B4 and U+00B8 are listed because Latin-9
// gives their Latin-1 bytes to other letters.
constexpr Transliteration kTransliterations[] = {
    {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},  {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""},
    {0x2013, "-"},   {0x2014, "-"},  {0x2026, "..."}, {0x2022, "*"},  {0x2122, "TM"}, {0xFB01, "fi"},
    {0xFB02, "fl"},  {0x2030, "%o"}, {0x2020, "+"},  {0x2021, "+"},  {0x02C6, "^"},  {0x02DC, "~"},
    {0x00A8, "\""},  {0x00B4, "'"},  {0x00B8, ","},  {0x2039, "<"},  {0x203A, ">"},  {0x0192, "f"},
    {0x2264, "<="},  {0x2265, ">="}, {0x2260, "<>"}, {0x2248, "~"},  {0x221E, "oo"}, {0x03C0, "pi"},
};
// The eight places where Latin-9 differs from Latin-1: the character, then the byte that now
// stands for it.
constexpr std::pair<char32_t, uint8_t> kLatin9Specials[] = {
    {0x20AC, 0xA4}, {0x0160, 0xA6}, {0x0161, 0xA8}, {0x017D, 0xB4},
    {0x017E, 0xB8}, {0x0152, 0xBC}, {0x0153, 0xBD}, {0x0178, 0xBE},
};

// Tries the most faithful form first: the same byte, a listed special, a transliteration, the base
// letter, then '?'. One character may become several bytes, so "…" turns into "..." and the text
// can grow.
void AppendLatin9(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
        return;
    }
    for (const auto& [code, byte] : kLatin9Specials)
        if (code == c) {
            out.push_back(char(byte));
            return;
        }
    // A Latin-1 character whose byte was reassigned must not pass through unchanged: U+00A8
    // written as byte A8 would read as "š".
    const bool replaced = std::any_of(std::begin(kLatin9Specials), std::end(kLatin9Specials),
                                      [c](const auto& s) { return s.second == c; });
    if (c >= 0xA0 && c <= 0xFF && !replaced) {
        out.push_back(char(c));
        return;
    }
    for (const Transliteration& t : kTransliterations)
        if (t.from == c) {
            out += t.to;
            return;
        }
    const char32_t base = CPBaseLetter(c);
    out.push_back(base < 0x80 ? char(base) : '?');
}

} // namespace

std::string CPComptaAmountText(double amount, unsigned char decimal)
{
    // An amount that is a whole number of cents, as the lines' are, is those
    // cents: the decimal conversion is only needed for the others.
    const double scaled = std::round(amount * 100);
    // Below 1e15 a double holds every whole number of cents exactly, and dividing back proves that
    // the rounding changed nothing. 1234.5 scales to 123450 and comes back equal, giving 1234 and
    // 50.
    const bool exact = std::fabs(scaled) < 1e15 && scaled / 100 == amount;
    const double cents = std::fabs(exact ? scaled : std::round(CPAmountToCents(amount)));
    const auto whole = static_cast<unsigned long long>(cents / 100);
    const auto rest = static_cast<int>(cents - double(whole) * 100);
    // The sign is written apart because cents is an absolute value, and is left out when the cents
    // come to 0, so that "-0,00" is never written.
    std::string out = (amount < 0 && cents != 0) ? "-" : "";
    out += std::to_string(whole);
    out += char(decimal);
    // Padded to two digits, so 5 cents reads "05".
    out += Two(rest);
    return out;
}

std::string CPMacToLatin9Text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (uint8_t(c) < 0x80)
            out.push_back(c);
        else
            AppendLatin9(out, CPMacRomanToUnicode(uint8_t(c)));
    }
    return out;
}

// columns may be null and is kept as a pointer: it must live as long as the writer and its copies.
// Only codes 16 and 17 read it.
CPComptaEcrituresWriter::CPComptaEcrituresWriter(const QLMExportComptableInfos& settings, unsigned char decimal,
                                                 const CPComptaColumns* columns)
    : fSettings(settings), fCode(settings.Get(QLMExportComptableInfos::formatEcritures)), fDecimal(decimal),
      fColumns(columns)
{
}

std::string CPComptaEcrituresWriter::Convert(std::string_view text) const
{
    const QLMComptaFormat* format = QLMFindComptaFormat(fCode);
    // A code without a known format falls back to Mac text. Every branch cleans the text, so a
    // converted field can go straight into TabLine.
    switch (format ? format->charset : QLMComptaCharset::kMac) {
    case QLMComptaCharset::kWin: return Win(text);
    case QLMComptaCharset::kDos: return Dos(text);
    case QLMComptaCharset::kLatin9: return CPMacToLatin9Text(Clean(text));
    case QLMComptaCharset::kMac: break;
    }
    return Clean(text);
}

std::string CPComptaEcrituresWriter::Header() const
{
    const QLMComptaFormat* format = QLMFindComptaFormat(fCode);
    if (!format)
        return {};
    std::string out;
    if (fCode == 16 || fCode == 17) {
        // Free layouts carry a title line only when the columns ask for one; the titles are the
        // column names themselves.
        if (!fColumns || fColumns->names.empty() || !fColumns->titles)
            return {};
        Fields names;
        for (const std::string& name : fColumns->names)
            names.push_back(Convert(name));
        return TabLine(names, format->crlf);
    }
    // The scan does not stop at the first match, since a code may have several title lines in the
    // table; they come out in table order.
    for (const QLMComptaHeaderLine& header : QLMComptaHeaderLines()) {
        if (header.code != fCode)
            continue;
        Fields titles;
        for (uint8_t i = 0; i < header.count; ++i)
            titles.push_back(Convert(header.titles[i]));
        out += TabLine(titles, format->crlf);
    }
    return out;
}

std::string CPComptaEcrituresWriter::Free(const CPComptaEcriture& line) const
{
    if (!fColumns || fColumns->names.empty())
        return {};
    const CPComptaEcritureStructure structure;
    Fields fields;
    for (const std::string& name : fColumns->names) {
        const int16_t n = structure.FindFieldByName(name);
        // A column name that matches no field is written as it stands, on every line. The search
        // uses the unconverted name because the field names are in Mac Roman.
        fields.push_back(Convert(n ? structure.GetFieldText(line, n, fDecimal) : name));
    }
    return TabLine(fields, fCode == 17);
}

std::string CPComptaEcrituresWriter::Ecriture(const CPComptaEcriture& line) const
{
    const auto amount = [this](double v) { return CPComptaAmountText(v, fDecimal); };
    const auto dot = [this](double v) { return DotAmount(v, fDecimal); };
    // The amount's digits alone, which is its number of cents: 1234.5 gives "123450" whatever the
    // decimal separator. There are at least three digits, as zero gives "000".
    const auto digits = [&amount](double v) {
        std::string s = amount(v), out;
        std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return c >= '0' && c <= '9'; });
        return out;
    };
    // One amount for layouts that mark the side with a letter or a column; it equals the entry's
    // amount when only one of the two sides is filled.
    const double sum = line.debit + line.credit;
    const std::string journal = Clean(line.journal.View());
    const std::string account = Clean(CPComptaNumber(line.compte));
    const std::string accountLabel = Clean(CPComptaLabel(line.compte));
    const std::string label = Clean(line.libelle.View());
    const std::string piece = Clean(line.noPiece.View());
    const std::string movement = std::to_string(line.mouvement);
    const CPDate d = line.date;

    switch (fCode) {
    case 1:
        return TabLine({CPComptaShortDate(d), account, Clip(accountLabel, 32), amount(line.debit), amount(line.credit),
                        Clip(label, 32), journal, "", "", piece, "", "", ""},
                       false);
    // The columns add up to the 138 bytes and CR LF that ReadCielPC takes apart, so a width
    // changed here must change there too.
    case 2: {
        std::string sumText = digits(sum);
        // Puts a point before the last two digits: "123450" becomes "1234.50". The digits are
        // never fewer than three, so the position is valid.
        sumText.insert(sumText.size() - 2, ".");
        const std::string mv = PadL(movement, 5);
        // Keeps the last five digits of the movement, so 1234567 gives "34567". The padding to
        // five beforehand keeps the subtraction from wrapping.
        return mv.substr(mv.size() - 5) + Fixed(Clip(journal, 31), 2) + YYYY(d) + MM(d) + DD(d) + std::string(8, ' ') +
               Fixed(piece, 12) + Fixed(account, 11) + Clip(Dos(PadR(Clip(label, 31), 25)), 25) +
               Clip(PadL(sumText, 13), 13) + CD(line) + std::string(18, ' ') +
               Clip(Dos(PadR(accountLabel, 34)), 34) + (IsEuro(line) ? "N" : "O") + "\r\n";
    }
    case 3: {
        const auto q = [](std::string_view s) { return Quoted(Win(s)); };
        Fields f = {q(movement), q(journal), q(CPComptaShortDate(d)), q(account), q(accountLabel), q(amount(sum)),
                    std::string(1, CD(line)), "B", q(label), q(piece), q("10")};
        // The four analytic fields are added only when the line has an analytic account, so
        // records vary in length.
        if (!line.analytique.TextView(CPComptaCompte::numero).empty()) {
            f.insert(f.end(), {"", "", q(CPComptaNumber(line.analytique)), q(CPComptaLabel(line.analytique))});
        }
        return TabLine(f, true);
    }
    case 4:
        // The comma separates fields here, so the amount goes through dot, and the label and piece
        // are quoted by hand. They are cut before quoting, so that the quotes do not count in the
        // widths.
        return CsvLine({movement, DD(d) + MM(d) + YYYY(d), Clip(journal, 4), Clip(account, 15), "",
                        Quoted(Clip(Win(label), 38)), Quoted(Clip(piece, 8)), dot(sum), line.debit != 0 ? "D" : "C",
                        "", "", ""},
                       ',', false);
    case 5: {
        const std::string_view number = account;
        // The first digit of the account picks the mark: '7' gives "c ", '6' gives "d ", and any
        // other account, or none, gives "dc".
        const char* kind = number.empty() ? "dc" : number[0] == '7' ? "c " : number[0] == '6' ? "d " : "dc";
        // Each side gets 12 bytes, filled with the amount or left blank, so the debit and credit
        // columns stay aligned.
        const auto column = [&](double side) { return side != 0 ? Clip(PadL(amount(sum), 12), 12) : std::string(12, ' '); };
        return std::string(kind) + " " + Fixed(Clip(journal, 3), 3) + " " + DD(d) + "/" + MM(d) + "/" + YY(d) + " " +
               Fixed(Clip(account, 31), 9) + " " + Fixed(Clip(accountLabel, 24), 24) + " " +
               Fixed(Win(EntryText(line)), 25) + " " + Fixed(movement, 5) + " " + "  " + " " + column(line.debit) +
               " " + column(line.credit) + "\r";
    }
    case 6:
        return CsvLine({DD(d) + MM(d) + YYYY(d), journal, account, "", std::string(1, CD(line)), amount(sum), Win(label)},
                       ';', true);
    case 7:
        return CsvLine({DD(d) + "/" + MM(d) + "/" + YYYY(d), journal, Clean(CPComptaNumber(line.centralisateur)),
                        Clean(CPComptaNumber(line.auxiliaire)), std::string(1, CD(line)), amount(sum), Win(label)},
                       ';', true);
    case 8: {
        // A zero side is left empty rather than written as "0,00"; both values are used twice in
        // the record.
        const std::string debit = line.debit != 0 ? amount(line.debit) : "";
        const std::string credit = line.credit != 0 ? amount(line.credit) : "";
        return CsvLine({journal, CPComptaShortDate(d), account, "", "", debit, credit, IsEuro(line) ? "EUR" : "FRF", debit,
                        credit, piece, Win(label), "", "", "", "", ""},
                       ';', true);
    }
    case 9: {
        std::string out;
        // One value per line, in the order ReadECG expects: after "#ECG", value 8 is the amount
        // and value 9 is "1" for a credit.
        for (const std::string& f : {std::string("#ECG"), journal, CPComptaShortDate(d), piece, account, std::string(), label,
                                     std::string(), std::string("0"), amount(sum),
                                     std::string(line.credit != 0 ? "1" : "0"), std::string(), std::string(),
                                     std::string(), std::string("0"), std::string("0")})
            out += f + "\r";
        return out;
    }
    case 10: {
        // Short account numbers are filled with zeros on the right: "411" becomes "41100000".
        const std::string a = PadR(Clip(account, 31), 8, '0');
        // A journal code longer than two characters leaves this column blank and appears only in
        // the three-character column: "VEN" gives two spaces here and "VEN" in j3.
        const std::string j2 = journal.size() <= 2 ? PadR(journal, 2) : "  ";
        const std::string j3 = Fixed(Clip(journal, 3), 3);
        const std::string l = PadR(Clip(Dos(label), 30), 30);
        const std::string n = PadL(digits(sum), 12, '0');
        // Padded well past the widths used below, so that the cuts to 5 and 8 bytes are always
        // full columns.
        const std::string p = PadR(piece, 20);
        const std::string c3 = Fixed(Clip(Clean(line.devise.View()), 3), 3);
        const auto sp = [](size_t k) { return std::string(k, ' '); };
        return "M" + Clip(a, 8) + j2 + "000" + DD(d) + MM(d) + YY(d) + " " + Clip(l, 20) + CD(line) + "+" +
               Clip(n, 12) + sp(8) + "000000" + sp(2) + sp(3) + Clip(p, 5) + sp(10) + sp(10) + Clip(p, 8) + c3 + j3 +
               sp(3) + l + sp(2) + Clip(p, 8) + sp(2) + sp(10) + sp(13) + "\r";
    }
    case 11:
        // Laid out as ReadCEGI reads it, with the amount as 12 digits of cents: 123.45 gives
        // "000000012345".
        return "E " + YY(d) + MM(d) + Fixed(Clip(journal, 31), 3) + DD(d) + " " + Fixed(PadR(Clip(account, 31), 8, '0'), 8) +
               " " + std::string(10, ' ') + Clip(Clip(Dos(PadR(EntryText(line), 23)), 31), 23) + CD(line) +
               Clip(PadL(digits(sum), 12, '0'), 12) + "\r\n";
    case 12: {
        const std::string_view devise = line.devise.View();
        return TabLine({CPComptaShortDate(d), journal, account, piece, Clip(label, 40), amount(line.debit), amount(line.credit),
                        devise.empty() ? "E" : Clean(devise.substr(0, 1))},
                       true);
    }
    case 13: {
        // The columns have fixed widths and separators as well, so texts and amounts are padded
        // and cut before they are joined.
        const auto left = [](std::string_view s, size_t n) { return Fixed(s, n); };
        const auto right = [](std::string_view s, size_t n) { return Clip(PadL(s, n), n); };
        return CsvLine({left(journal, 2), left(account, 7), std::string(6, ' '), left(Win(EntryText(line)), 16),
                        left(Win(accountLabel), 16), left(DD(d) + "/" + MM(d) + "/" + YYYY(d), 10),
                        right(line.debit != 0 ? dot(line.debit) : "", 15),
                        right(line.credit != 0 ? dot(line.credit) : "", 15)},
                       ';', false);
    }
    case 16:
    case 17: return Free(line);
    // The number 0 only holds the place; real numbers come from Add and End.
    case 18: return Fec(line, 0);
    default: return {};
    }
}

std::string CPComptaEcrituresWriter::JournalName(std::string_view code) const
{
    // The test for an empty code keeps a line without a journal from matching a setting left
    // empty.
    const auto is = [&](CPText<5> field) { return !code.empty() && fSettings.TextView(field) == code; };
    if (is(QLMExportComptableInfos::journalAchat))
        return std::string(QLMComptaTexts::journalAchat);
    if (is(QLMExportComptableInfos::journalVente))
        return std::string(QLMComptaTexts::journalVente);
    if (is(QLMExportComptableInfos::journalANBanque) ||
        std::find(fBankJournals.begin(), fBankJournals.end(), code) != fBankJournals.end())
        return std::string(QLMComptaTexts::journalBanque);
    if (is(QLMExportComptableInfos::journalOD))
        return std::string(QLMComptaTexts::journalOD);
    // A journal that none of the settings or bank journals know is named by its own code.
    return std::string(code);
}

std::string CPComptaEcrituresWriter::Fec(const CPComptaEcriture& line, int64_t number) const
{
    const auto amount = [](double v) { return CPComptaAmountText(v, kFecDecimal); };
    const std::string journal = Clean(line.journal.View());
    // A third party's line books on its collective account and names the third party.
    const std::string aux = CPComptaNumber(line.auxiliaire);
    // The line counts as a third party's when it has an auxiliary account other than the
    // collective one. Otherwise the two third-party columns stay empty and the line books on its
    // own account.
    const bool tiers = !aux.empty() && aux != CPComptaNumber(line.centralisateur);
    const CPComptaCompte& general = tiers ? line.centralisateur : line.compte;
    // A line without a piece number uses its movement number, so the column is never empty.
    const std::string piece = line.noPiece.GetLength() ? Clean(line.noPiece.View()) : std::to_string(line.mouvement);
    // A reference into the cache, good until DayText is called with another date; nothing below
    // calls it again.
    const std::string& date = DayText(line.date);
    return TabLine({Convert(journal), Convert(JournalName(journal)), std::to_string(number), date,
                    Convert(CPComptaNumber(general)), Convert(CPComptaLabel(general)), tiers ? Convert(aux) : "",
                    tiers ? Convert(CPComptaLabel(line.auxiliaire)) : "", Convert(piece), date, Convert(line.libelle.View()),
                    amount(line.debit), amount(line.credit), Convert(line.lettrage.View()), "", date, "", ""},
                   true);
}

std::string CPComptaEcrituresWriter::FecLiberal(const CPComptaDepenseRecette& line, int64_t number) const
{
    const auto amount = [](double v) { return CPComptaAmountText(v, kFecDecimal); };
    const std::string journal = Clean(line.journal.View());
    const std::string piece = line.noPiece.GetLength() ? Clean(line.noPiece.View()) : std::to_string(line.dataId);
    const std::string date = DayText(line.date);
    // The sign of the amount picks the side: -50 gives a debit of "50,00" and a credit of "0,00".
    // The first three fields must stay journal, name and number, as Keep cuts the line there.
    return TabLine({Convert(journal), Convert(JournalName(journal)), std::to_string(number), date,
                    Convert(CPComptaNumber(line.compte)), Convert(CPComptaLabel(line.compte)), "", "", Convert(piece), date,
                    Convert(line.libelle.View()), amount(line.montant < 0 ? -line.montant : 0.0),
                    amount(line.montant > 0 ? line.montant : 0.0), "", "", date, "", "", YMD(line.datePointe), "",
                    "", Convert(line.nomTiers.View())},
                   true);
}

std::string CPComptaEcrituresWriter::DepenseRecette(const CPComptaDepenseRecette& line) const
{
    const auto amount = [this](double v) { return CPComptaAmountText(v, fDecimal); };
    const auto dot = [this](double v) { return DotAmount(v, fDecimal); };
    const std::string account = Clean(CPComptaNumber(line.compte));
    const std::string accountLabel = Clean(CPComptaLabel(line.compte));
    const std::string thirdParty = Clean(CPComptaNumber(line.compteTiers));
    switch (fCode) {
    case 14: {
        // "3" marks a line without an account; otherwise "2" is an amount above 0.0001 and "1" the
        // rest.
        const std::string type = account.empty() ? "3" : line.montant > 0.0001 ? "2" : "1";
        const int pro = line.pourcentage;
        std::string out = TabLine({type, "0", CPComptaShortDate(line.date), Clean(line.libelle.View()), Clean(line.nomMode.View()),
                                   Clean(line.noPiece.View()), Clean(CPComptaNumber(line.compteAutre)),
                                   Clean(CPComptaLabel(line.compteAutre)), amount(std::fabs(line.montant)), "", "", "", "", "", ""},
                                  false);
        // The percentage splits the line in two: 120 with 20 of tax at 60 % gives 60,00 net of tax
        // here, and 48,00 for the other 40 % below. At 100 only this record is written, at 0 only
        // the next one.
        if (!account.empty() && pro > 0)
            out += TabLine({type, "1", "", "", "", "", account, accountLabel, amount(std::fabs(line.montant)),
                            Clean(line.nomTauxTva.View()), amount(std::fabs(line.montantTva)), std::to_string(pro),
                            amount(std::fabs((line.montant - line.montantTva) * pro / 100.0)), "", ""},
                           false);
        if (!account.empty() && pro < 100)
            out += TabLine({type, pro < 1 ? "1" : "2", "", "", "", "", account, accountLabel,
                            amount(std::fabs((100 - pro) * line.montant / 100.0)), "", "", std::to_string(100 - pro), "",
                            "", ""},
                           false);
        if (!thirdParty.empty())
            out += TabLine({type, "101", "", "", "", "", thirdParty, Clean(CPComptaLabel(line.compteTiers)),
                            amount(std::fabs(line.montant)), "", "", "", "", "", ""},
                           false);
        return out;
    }
    case 15: {
        // Below 0.0001 the tax counts as none, and its name and rate are left empty. The amounts
        // that follow are net, tax and total, without sign: 120 with 20 of tax gives 100, 20 and
        // 120.
        const bool vat = std::fabs(line.montantTva) >= 0.0001;
        return TabLine({std::to_string(line.dataId), line.montant >= 0 ? "R" : "D", YMD(line.date), account,
                        Clip(Win(line.libelle.View()), 32), vat ? Clip(Win(line.nomTauxTva.View()), 8) : "",
                        vat ? dot(line.tauxTva) : "", dot(std::fabs(line.montant - line.montantTva)),
                        dot(std::fabs(line.montantTva)), dot(std::fabs(line.montant)), dot(line.pourcentage), "",
                        Clean(CPComptaNumber(line.compteAutre)), Clip(Win(line.nomMode.View()), 8),
                        Clip(Clean(line.noPiece.View()), 12), thirdParty, "", line.pointe ? "T" : "F", ""},
                       false);
    }
    case 19: return FecLiberal(line, 0);
    default: return {};
    }
}

const std::string& CPComptaEcrituresWriter::DayText(CPDate date) const
{
    // Lines often share a date with the one before, so the last text is kept. The empty test
    // covers the first call, when fDay holds no date yet. This const method changes the cache, so
    // one writer must not be shared between threads.
    if (fDayText.empty() || date != fDay) {
        fDay = date;
        fDayText = YMD(date);
    }
    return fDayText;
}

// Stores a numbered line without its number for End to complete. Given "VE", a name, "0" and the
// rest, the prefix up to the second TAB is kept once per journal, the "0" is dropped, and the rest
// is stored from the third TAB on. The line must hold three TABs, which Fec and FecLiberal ensure
// by cleaning their fields. With sameEntry the text joins the last entry instead of opening a new
// one.
void CPComptaEcrituresWriter::Keep(const std::string& line, std::string_view journal, CPDate date, bool sameEntry)
{
    // Under the allocator's mapping threshold, so that freed blocks serve again.
    constexpr size_t kBlock = 64000;
    // The line is "journal TAB name TAB number TAB ...": the text kept starts at the TAB after the number.
    const size_t nameEnd = line.find('\t', line.find('\t') + 1);
    const size_t numberEnd = line.find('\t', nameEnd + 1);
    const std::string_view kept = std::string_view(line).substr(numberEnd);
    uint32_t j = 0;
    // Journals are searched one by one; j also indexes fJournalPrefixes, so the two lists must
    // grow together.
    while (j < fJournals.size() && fJournals[j] != journal)
        ++j;
    if (j == fJournals.size()) {
        fJournals.emplace_back(journal);
        fJournalPrefixes.push_back(line.substr(0, nameEnd + 1));
    }
    const bool extend = sameEntry && !fPending.empty();
    // Testing against the capacity keeps append from ever reallocating a block. A text larger than
    // kBlock gets a block of its own size.
    if (fPendingText.empty() || fPendingText.back().size() + kept.size() > fPendingText.back().capacity()) {
        // A new block, the entry being extended moved into it whole.
        std::string block;
        block.reserve(std::max(kBlock, kept.size() + (extend ? fPending.back().length : 0)));
        if (extend) {
            Pending& entry = fPending.back();
            block.append(fPendingText[entry.block], entry.offset, entry.length);
            // The moved text is the tail of its block, so shortening the block to the entry's
            // offset removes exactly that text.
            fPendingText[entry.block].resize(entry.offset);
            entry.block = uint32_t(fPendingText.size());
            entry.offset = 0;
        }
        fPendingText.push_back(std::move(block));
    }
    std::string& block = fPendingText.back();
    // A new entry starts at the block's present end and takes its day from its first line; later
    // lines of the entry do not change it.
    if (!extend)
        fPending.push_back({CPComptaDayKey(date), j, uint32_t(fPendingText.size() - 1), uint32_t(block.size()), 0});
    block.append(kept);
    // Holds because the last entry always lies at the end of the last block.
    fPending.back().length = uint32_t(block.size() - fPending.back().offset);
}

std::string CPComptaEcrituresWriter::Add(std::span<const CPComptaEcriture> lines)
{
    std::string out;
    // Every other code is written at once; for 18 the result is empty and the text waits for End.
    if (fCode != 18) {
        for (const CPComptaEcriture& line : lines)
            out += Ecriture(line);
        return out;
    }
    // Consecutive lines of one journal and movement are one entry.
    for (const CPComptaEcriture& line : lines) {
        const std::string_view journal = line.journal.View();
        // The last movement and journal are members, so an entry may continue from one call of Add
        // to the next. They mean nothing until something is pending, hence the first test.
        const bool same = !fPending.empty() && line.mouvement == fLastMouvement && journal == fLastJournal;
        Keep(Fec(line, 0), journal, line.date, same);
        fLastMouvement = line.mouvement;
        fLastJournal = journal;
    }
    return out;
}

std::string CPComptaEcrituresWriter::Add(std::span<const CPComptaDepenseRecette> lines)
{
    std::string out;
    for (const CPComptaDepenseRecette& line : lines) {
        // Each receipt or payment is an entry of its own, so sameEntry is false and each gets its
        // own number.
        if (fCode == 19)
            Keep(FecLiberal(line, 0), line.journal.View(), line.date, false);
        else
            out += DepenseRecette(line);
    }
    return out;
}

// Writes the pending entries in chunks and empties the store. write is not called when nothing is
// pending, as with the codes that Add writes directly.
void CPComptaEcrituresWriter::End(const std::function<void(std::string_view)>& write)
{
    // Stable, so entries of one day keep the order in which they were added. Only the small
    // records move; the text stays in its blocks.
    std::stable_sort(fPending.begin(), fPending.end(), [](const Pending& a, const Pending& b) { return a.day < b.day; });
    std::vector<int64_t> numbers(fJournals.size(), 0);
    std::string out;
    constexpr size_t kChunk = 1 << 20;
    for (const Pending& entry : fPending) {
        // Numbers start at 1 in each journal and follow the sorted order: entries of 5 and 3
        // January in one journal get 2 and 1.
        const std::string number = std::to_string(++numbers[entry.journal]);
        const std::string_view text = std::string_view(fPendingText[entry.block]).substr(entry.offset, entry.length);
        // An entry may hold several lines, and each one gets the journal prefix and the same
        // number. The stored text begins with the TAB that follows the number.
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            const size_t next = end == std::string_view::npos ? text.size() : end + 1;
            out += fJournalPrefixes[entry.journal];
            out += number;
            out.append(text.substr(start, next - start));
            start = next;
        }
        // Checked between entries, so a chunk always ends on a whole entry and may run somewhat
        // over 1 MiB.
        if (out.size() >= kChunk) {
            write(out);
            out.clear();
        }
    }
    if (!out.empty())
        write(out);
    // After the sort the last record need no longer be the last text stored, which Keep relies on,
    // so the store is emptied before any further Add.
    fPending = {};
    fPendingText = {};
}

std::string CPComptaEcrituresWriter::WriteEcritures(std::span<const CPComptaEcriture> lines) const
{
    // The copy takes the pending entries and caches, which lets this method be const.
    CPComptaEcrituresWriter writer = *this;
    std::string out = writer.Begin() + writer.Add(lines);
    // For code 18 the records come only from this call; for the other codes it adds nothing.
    writer.End([&out](std::string_view bytes) { out += bytes; });
    return out;
}

std::string CPComptaEcrituresWriter::WriteDepensesRecettes(std::span<const CPComptaDepenseRecette> lines) const
{
    CPComptaEcrituresWriter writer = *this;
    std::string out = writer.Begin() + writer.Add(lines);
    // Code 19 gives its records here, as code 18 does for entries.
    writer.End([&out](std::string_view bytes) { out += bytes; });
    return out;
}
