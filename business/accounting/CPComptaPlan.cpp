/*
 * Turns accounts of a chart of accounts into the text lines of several accounting programs, and
 * reads such lines back into accounts. The code picks the layout on both sides: tab-separated,
 * comma-separated with quotes, fixed columns, or columns chosen by the user. Writing is stateless,
 * one line for each account, while the reader holds the whole file as bytes and moves a position
 * through it. CanRead judges the layout and rewinds; ReadCompte then gives one account a call
 * until it returns false. Texts are converted between Mac Roman and the layout's characters where
 * a case calls for it.
 */
#include "business/accounting/CPComptaPlan.h"

#include "account/CPComptaEcriture.h"
#include "business/accounting/CPComptaText.h"
#include "core/CPCharset.h"
#include "core/CPStringLists.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int16_t kPlanFieldNames = 282;

// Separators become spaces one for one, so the length stays the same and an account can't spill
// into another field or line.
std::string PlanClean(std::string_view text)
{
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return out;
}

// One byte gives one byte, so a text already cut or padded keeps its width through the conversion.
std::string PlanMap(std::string_view s, unsigned char (*table)(unsigned char))
{
    std::string out;
    out.reserve(s.size());
    for (const char c : s)
        out.push_back(char(table(uint8_t(c))));
    return out;
}

// Exactly n bytes come out: with n = 8 and '0', "411" gives "41100000" and a longer number loses
// its end.
std::string PlanFixed(std::string_view s, size_t n, char pad)
{
    std::string out(s.substr(0, std::min(n, s.size())));
    out.append(n - out.size(), pad);
    return out;
}

std::string PlanTrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string PlanTrim(std::string s)
{
    s = PlanTrimRight(std::move(s));
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// There is at least one field, even for an empty line, and empty fields are kept: "\t411\tClients"
// gives three, the first empty.
std::vector<std::string> PlanSplit(const std::string& line, char separator)
{
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Comma-separated fields; a field opening with a double quote runs to the
// closing one, two double quotes inside standing for one.
std::vector<std::string> PlanSplitCSV(const std::string& line)
{
    // A quote opens a quoted field only as its first character; further on it is ordinary text.
    // For example "a""b",c gives a"b and c.
    std::vector<std::string> fields(1);
    bool quoted = false, fieldStart = true;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == ',') {
            fields.emplace_back();
            fieldStart = true;
        } else {
            fields.back() += c;
            fieldStart = false;
        }
    }
    return fields;
}

// A field the comma or a double quote would break is quoted, so that it reads back whole.
std::string PlanCSVField(const std::string& text)
{
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string PlanListText(int16_t index)
{
    // The result is a copy, since the buffer is local to this call.
    Str255 text;
    return std::string(CPPStringView(GetAppListString(kPlanFieldNames, index, text)));
}

} // namespace

std::string CPComptaPlanNumberField() { return PlanListText(1); }
std::string CPComptaPlanLabelField() { return PlanListText(2); }

std::string CPComptaPlanWriteHeader(uint8_t code, const CPComptaColumns* columns)
{
    // Only the free layout can have titles, and only when the chosen columns ask for them.
    if (code != kCPPlanTextePC || !columns || columns->names.empty() || !columns->titles)
        return {};
    std::string out;
    for (size_t i = 0; i < columns->names.size(); ++i)
        out += (i ? "\t" : "") + PlanClean(columns->names[i]);
    return out + "\r";
}

std::string CPComptaPlanWriteCompte(const CPComptaCompte& compte, uint8_t code, const CPComptaColumns* columns)
{
    const std::string number = PlanClean(compte.TextView(CPComptaCompte::numero));
    const std::string label = PlanClean(compte.TextView(CPComptaCompte::nom));
    switch (code) {
    case kCPPlanCielMac: return "\t" + number + "\t" + label + "\r";
    case kCPPlanEBP: return PlanCSVField(number) + "," + PlanCSVField(PlanMap(label, CPMacToWinChar)) + ",,,,,,,,\r\n";
    case kCPPlanCEGI:
        // The number takes bytes 2 to 9 and the label bytes 11 to 34, the positions ReadCompte
        // cuts at.
        return "P " + PlanFixed(number, 8, '0') + " " + PlanMap(PlanFixed(label, 24, ' '), CPMacToDosChar) + "\r\n";
    case kCPPlanCoala: return number + "\t" + label.substr(0, std::min<size_t>(40, label.size())) + "\r\n";
    case kCPPlanTextePC: {
        if (!columns)
            return {};
        std::string out;
        for (size_t i = 0; i < columns->names.size(); ++i) {
            const std::string& name = columns->names[i];
            out += i ? "\t" : "";
            // A column that is neither number nor label stays empty but keeps its tab, so those
            // after it don't shift.
            out += name == CPComptaPlanNumberField() ? number : name == CPComptaPlanLabelField() ? label : "";
        }
        return out + "\r";
    }
    default: return {};
    }
}

// The bytes are owned by the reader, but the columns are only pointed to and must outlive it.
CPComptaPlanReader::CPComptaPlanReader(uint8_t code, std::string bytes, const CPComptaColumns* columns)
    : fCode(code), fBytes(std::move(bytes)), fColumns(columns)
{
}

// CR, LF and CR LF each end a line, and the last line may lack an ending. A blank line is returned
// as an empty one, not skipped; false means that the bytes are used up.
bool CPComptaPlanReader::NextLine(std::string& line)
{
    if (fAt >= fBytes.size())
        return false;
    const size_t end = fBytes.find_first_of("\r\n", fAt);
    if (end == std::string::npos) {
        line = fBytes.substr(fAt);
        fAt = fBytes.size();
        return true;
    }
    line = fBytes.substr(fAt, end - fAt);
    fAt = end + 1;
    // Without this step the LF of a CR LF would count as a further, empty line.
    if (fBytes[end] == '\r' && fAt < fBytes.size() && fBytes[fAt] == '\n')
        ++fAt;
    return true;
}

// Only the first line is looked at, and the fixed and free layouts are accepted without a test,
// even for an empty file. Calling it again restarts the reading and clears a stop.
bool CPComptaPlanReader::CanRead()
{
    fAt = 0;
    fStopped = false;
    std::string first;
    const bool any = NextLine(first);
    fAt = 0;
    switch (fCode) {
    case kCPPlanCielMac: return any && PlanSplit(first, '\t').size() == 3;
    case kCPPlanEBP: return any && PlanSplitCSV(first).size() > 1;
    case kCPPlanCEGI:
    case kCPPlanTextePC: return true;
    default: return false;
    }
}

// False means either the end or a malformed line; after the latter fStopped keeps later calls from
// going on past it. Accounts already given stay valid.
bool CPComptaPlanReader::ReadCompte(CPComptaCompte& out)
{
    std::string line;
    while (!fStopped && NextLine(line)) {
        std::string number, label;
        switch (fCode) {
        case kCPPlanCielMac: {
            const std::vector<std::string> f = PlanSplit(line, '\t');
            if (f.size() != 3) {
                fStopped = true;
                return false;
            }
            number = f[1];
            label = f[2];
            break;
        }
        case kCPPlanEBP: {
            const std::vector<std::string> f = PlanSplitCSV(line);
            if (f.size() < 2) {
                fStopped = true;
                return false;
            }
            number = f[0];
            label = PlanMap(f[1], CPWinToMacChar);
            break;
        }
        case kCPPlanCEGI:
            // Other record types and blank lines are passed over here, where the two layouts above
            // stop at a line with too few fields.
            if (line.empty() || line[0] != 'P')
                continue;
            // "P ", eight bytes of number and a space make 11; a line of just that length has an
            // empty label.
            if (line.size() < 11) {
                fStopped = true;
                return false;
            }
            number = PlanTrimRight(line.substr(2, 8));
            label = PlanTrimRight(PlanMap(line.size() > 11 ? line.substr(11, 24) : std::string(), CPDosToMacChar));
            break;
        case kCPPlanTextePC: {
            if (!fColumns)
                return false;
            const std::vector<std::string> f = PlanSplit(line, '\t');
            // Fields are matched to columns by position: a short line leaves the remaining values
            // empty, and fields beyond the chosen columns are ignored.
            for (size_t i = 0; i < f.size() && i < fColumns->names.size(); ++i) {
                if (fColumns->names[i] == CPComptaPlanNumberField())
                    number = PlanTrim(f[i]);
                else if (fColumns->names[i] == CPComptaPlanLabelField())
                    label = PlanTrim(f[i]);
            }
            break;
        }
        default: return false;
        }
        // The number is cut to 14 bytes, while the label is passed whole.
        CPComptaCompteSet(out, std::string_view(number).substr(0, std::min<size_t>(14, number.size())), label);
        return true;
    }
    return false;
}
