/*
 * Parses exported accounting text into entry lines, one record per call, moving a single position,
 * fPos, through the data. CanRead rewinds and tests whether the first line suits the layout;
 * ReadEcriture then hands each call to the parser of the import code. Delimited layouts go through
 * ReadField and fixed-width ones through Take, and both advance fPos. The data is held as a view,
 * so the caller's buffer must outlive the reader. Each parser ends by setting debit, credit and
 * montantEuro, which is credit less debit.
 */
#include "business/accounting/CPComptaEcrituresReader.h"

#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPPString.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::string Trim(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

std::string DosToMac(std::string_view s)
{
    std::string out;
    for (const char c : s)
        out.push_back(char(CPDosToMacChar(uint8_t(c))));
    return out;
}

// Cuts by bytes, which are whole characters here because the texts are in a one-byte character
// set.
void SetText(CPPString& out, std::string_view text, size_t capacity)
{
    out.Clear();
    out.Append(text.substr(0, std::min(text.size(), capacity)));
}

// "1234,50", "1234.50" or "-3": a number; anything else refuses the record.
bool ParseAmount(std::string_view text, double& out)
{
    // Only outer spaces are dropped, so "1 234,50" is refused. from_chars takes neither a comma
    // nor a leading plus, hence the two rewrites before it. It stops at the first character it
    // cannot use, so "1.2.3" is caught by comparing end with the end of the text.
    std::string s = Trim(text);
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty() || s.find_first_not_of("-+.0123456789") != std::string::npos)
        return false;
    if (s.front() == '+')
        s.erase(0, 1);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool ParseDate(std::string_view text, CPDate& out)
{
    Str255 p;
    CPSetPString(p, Trim(text));
    return p[0] != 0 && CPPStringToDate(p, out, false);
}

// The sum is not checked for overflow: callers pass fields of two or four digits.
bool Digits(std::string_view s, int& out)
{
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    out = 0;
    for (const char c : s)
        out = out * 10 + (c - '0');
    return true;
}

bool MakeDate(int year, int month, int day, CPDate& out)
{
    // The range test comes first so that the casts to int16_t lose nothing.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1904 || year > 2039)
        return false;
    out = CPMakeDate(int16_t(day), int16_t(month), int16_t(year));
    // The day is read back, so a date that CPMakeDate turns into another day is refused.
    return CPGetDay(out) == day;
}

} // namespace

// Gives the next n bytes as a view into fData, fewer near the end. fPos still moves by the full n
// and may pass the end, which is why it is clamped here and wherever the remaining length is
// computed.
std::string_view CPComptaEcrituresReader::Take(size_t n)
{
    const std::string_view out = fData.substr(std::min(fPos, fData.size()), n);
    fPos += n;
    return out;
}

bool CPComptaEcrituresReader::ReadField(std::string& out, bool& endsLine)
{
    out.clear();
    endsLine = false;
    if (fPos >= fData.size())
        return false;
    while (fPos < fData.size()) {
        const char c = fData[fPos++];
        if (c == '\t')
            return true;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && fPos < fData.size() && fData[fPos] == '\n')
                ++fPos;
            endsLine = true;
            return true;
        }
        out.push_back(c);
    }
    // Data that stops without a line end still closes its last field and line.
    endsLine = true;
    return true;
}

bool CPComptaEcrituresReader::ReadLine(std::vector<std::string>& fields)
{
    fields.clear();
    std::string field;
    bool ends = false;
    while (!ends) {
        // The data can end right after a TAB. The fields read so far then count as a line: "a",
        // TAB and the end of the data give one field, while "a", TAB, CR give two.
        if (!ReadField(field, ends))
            return !fields.empty();
        fields.push_back(field);
    }
    return true;
}

bool CPComptaEcrituresReader::CanRead()
{
    fPos = 0;
    std::vector<std::string> fields;
    switch (fCode) {
    // The field count of the first line decides; fPos goes back to 0 so that this line is also the
    // first one read as an entry.
    case 1: {
        const bool read = ReadLine(fields);
        fPos = 0;
        return read && (fields.size() == 11 || fields.size() == 14 || fields.size() == 17);
    }
    case 3: {
        const bool read = ReadLine(fields);
        fPos = 0;
        return read && fields.size() == 1;
    }
    case 2:
    case 4:
    case 5: return true;
    default: return false;
    }
}

bool CPComptaEcrituresReader::ReadEcriture(CPComptaEcriture& line)
{
    // Cleared first so that fields a layout does not carry never keep values from the previous
    // record. After a false return the line may be partly filled, and fPos is not rewound.
    line = CPComptaEcriture();
    switch (fCode) {
    case 1: return ReadTab(line);
    case 2: return ReadCielPC(line);
    case 3: return ReadECG(line);
    case 4: return ReadCEGI(line);
    default: return false;
    }
}

bool CPComptaEcrituresReader::ReadTab(CPComptaEcriture& line)
{
    std::vector<std::string> f;
    if (!ReadLine(f))
        return false;
    double debit = 0, credit = 0;
    // The field count picks the column order: 14 or 17 fields start with the date and account, 11
    // with the journal. Only 17 fields carry a currency letter, so with 14 the currency stays
    // empty.
    if (f.size() == 14 || f.size() == 17) {
        if (!ParseDate(f[0], line.date) || !ParseAmount(f[3], debit) || !ParseAmount(f[4], credit))
            return false;
        CPComptaCompteSet(line.compte, f[1], f[2]);
        SetText(line.libelle, f[5], 255);
        SetText(line.journal, f[6], 4);
        SetText(line.noPiece, f[9], 14);
        SetText(line.lettrage, f[12], 3);
        if (f.size() == 17)
            SetText(line.devise, f[16] == "E" ? "EUR" : f[16] == "F" ? "FRF" : "", 3);
    } else if (f.size() == 11) {
        if (!ParseDate(f[2], line.date) || !ParseAmount(f[4], debit) || !ParseAmount(f[5], credit))
            return false;
        SetText(line.journal, f[0], 4);
        SetText(line.libelle, f[3], 255);
        SetText(line.noPiece, f[7], 14);
    } else {
        return false;
    }
    line.debit = debit;
    line.credit = credit;
    line.montantEuro = credit - debit;
    return true;
}

bool CPComptaEcrituresReader::ReadCielPC(CPComptaEcriture& line)
{
    // A record is 138 bytes and a CR LF. Checking all 140 at once means that every Take below
    // returns its full width; the Take calls must keep the order of the columns, including those
    // whose result is dropped.
    if (fData.size() - std::min(fPos, fData.size()) < 140)
        return false;
    Take(5);
    SetText(line.journal, Trim(Take(2)), 4);
    int year = 0, month = 0, day = 0;
    if (!Digits(Take(4), year) || !Digits(Take(2), month) || !Digits(Take(2), day) ||
        !MakeDate(year, month, day, line.date))
        return false;
    Take(8);
    SetText(line.noPiece, Trim(Take(12)), 14);
    const std::string number = Trim(Take(11));
    SetText(line.libelle, DosToMac(Trim(Take(25))), 255);
    double amount = 0;
    if (!ParseAmount(Take(13), amount))
        return false;
    const bool credit = Take(1) == "C";
    Take(18);
    CPComptaCompteSet(line.compte, number, DosToMac(Trim(Take(34))));
    SetText(line.devise, Take(1) == "O" ? "FRF" : "EUR", 3);
    // A record whose line end is not at byte 139 has columns of other widths and is refused.
    if (Take(2) != "\r\n")
        return false;
    line.debit = credit ? 0 : amount;
    line.credit = credit ? amount : 0;
    line.montantEuro = line.credit - line.debit;
    return true;
}

bool CPComptaEcrituresReader::ReadECG(CPComptaEcriture& line)
{
    std::string field;
    bool ends = false;
    // A record starts at its "#ECG" line; what comes before (the version line) is passed.
    do {
        if (!ReadField(field, ends))
            return false;
        if (!ends)
            return false;
    } while (field != "#ECG");
    std::string f[14];
    // Each value must fill a line of its own, so a TAB inside one refuses the record. Whatever
    // follows the fourteenth value is passed by the search for "#ECG" in the next call.
    for (std::string& value : f)
        if (!ReadField(value, ends) || !ends)
            return false;
    double amount = 0;
    if (!ParseDate(f[1], line.date) || !ParseAmount(f[8], amount))
        return false;
    SetText(line.journal, f[0], 4);
    SetText(line.noPiece, f[2], 14);
    CPComptaCompteSet(line.compte, f[3], "");
    SetText(line.libelle, f[5], 255);
    // The amount comes unsigned by side: value 9 is "1" for a credit and anything else makes it a
    // debit.
    const bool credit = f[9] == "1";
    line.debit = credit ? 0 : amount;
    line.credit = credit ? amount : 0;
    line.montantEuro = line.credit - line.debit;
    return true;
}

bool CPComptaEcrituresReader::ReadCEGI(CPComptaEcriture& line)
{
    // Lines that are no entry are passed up to their LF.
    while (fPos < fData.size() && fData[fPos] != 'E') {
        const size_t lf = fData.find('\n', fPos);
        fPos = lf == std::string_view::npos ? fData.size() : lf + 1;
    }
    // 67 bytes is the record with its optional space after the "E", without the line end. This
    // also keeps the direct access to fData[fPos] below within the data.
    if (fData.size() - std::min(fPos, fData.size()) < 67)
        return false;
    Take(1);
    if (fData[fPos] == ' ')
        Take(1);
    int year = 0, month = 0, day = 0;
    const std::string_view yy = Take(2), mm = Take(2), journal = Take(3), dd = Take(2);
    // Two-digit years turn at 70: 24 is 2024 and 85 is 1985. Years 40 to 69 become 2040 to 2069,
    // which MakeDate refuses.
    if (!Digits(yy, year) || !Digits(mm, month) || !Digits(dd, day) ||
        !MakeDate(year < 70 ? 2000 + year : 1900 + year, month, day, line.date))
        return false;
    SetText(line.journal, Trim(journal), 4);
    Take(1);
    std::string number(Take(8));
    // Leading zeros are dropped from the account number; one made only of zeros becomes empty,
    // since min turns npos into the full length.
    number.erase(0, std::min(number.find_first_not_of('0'), number.size()));
    Take(11);
    const std::string label = DosToMac(Trim(Take(23)));
    const bool credit = Take(1) == "C";
    // Twelve digits of cents: "000000012345" parses as 12345 and becomes 123.45 after the
    // division.
    const std::string digits = Trim(Take(12));
    double amount = 0;
    if (!ParseAmount(digits, amount))
        return false;
    // The layout writes cents without a separator.
    amount /= 100.0;
    CPComptaCompteSet(line.compte, number, "");
    // The text column may hold the piece and the label joined by " - ": "F12 - Loyer" gives piece
    // "F12" and label "Loyer".
    const size_t dash = label.find(" - ");
    if (dash != std::string::npos) {
        SetText(line.noPiece, label.substr(0, dash), 14);
        SetText(line.libelle, label.substr(dash + 3), 255);
    } else {
        SetText(line.libelle, label, 255);
    }
    line.debit = credit ? 0 : amount;
    line.credit = credit ? amount : 0;
    line.montantEuro = line.credit - line.debit;
    // Moves past the rest of the line, whatever its length, so the next call starts on a fresh
    // line.
    const size_t lf = fData.find('\n', fPos);
    fPos = lf == std::string_view::npos ? fData.size() : lf + 1;
    return true;
}
