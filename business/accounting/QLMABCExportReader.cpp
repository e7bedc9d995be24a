/*
 * Parses the tab-separated export into an ABCExport, each line being sorted by the key in its
 * first field. Field, Number, Date and Int16 tolerate short lines and unreadable text, so a poor
 * line gives empty or default values instead of stopping the read. Operations and schedule entries
 * name their account, which is resolved at once among the accounts read so far; chart lines must
 * therefore come before the lines that use them. The private account is added after the last line.
 */
#include "business/accounting/QLMABCExportReader.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPFileStream.h"
#include "storage/CPPtrStream.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Line = std::vector<std::string>;

// The fields of the next line; false once the stream has ended before it.
bool ReadLine(CPTabCrStream& tab, Line& fields)
{
    fields.clear();
    bool endOfRecord = false, end = false;
    do {
        Str255 text;
        end = tab.ReadField(text, endOfRecord);
        fields.emplace_back(CPPStringView(text));
    } while (!endOfRecord && !end);
    // A lone empty field at the end is what follows the last line ending, not a line. A last line
    // without an ending still counts.
    return !(end && fields.size() == 1 && fields.front().empty());
}

// Field n (1-based) of the line; empty past its end.
std::string Field(const Line& line, size_t n, size_t limit = 255)
{
    if (n == 0 || n > line.size())
        return {};
    return line[n - 1].substr(0, limit);
}

// Empty reads 0; a text the number reader refuses leaves the default.
double Number(const Line& line, size_t n, double fallback)
{
    const std::string text = Field(line, n);
    // An empty field is 0 even where the fallback differs: with a fallback of 100, blank gives 0
    // and unreadable text gives 100.
    if (text.empty())
        return 0;
    Str255 p;
    CPSetPString(p, text);
    double value = 0;
    if (!CPPStringToNumber(p, value) || !std::isfinite(value))
        return fallback;
    return value;
}

CPDate Date(const Line& line, size_t n)
{
    Str255 p;
    CPSetPString(p, Field(line, n));
    // The parser's result is not tested; the date stays 0 unless the parser sets it.
    CPDate date = 0;
    CPPStringToDate(p, date, false);
    return date;
}

int16_t Int16(const Line& line, size_t n)
{
    Str255 p;
    CPSetPString(p, Field(line, n));
    const int32_t value = CPPStringToInt(p);
    // Clamped because a plain cast would wrap: 40000 becomes 32767, not a negative number.
    return int16_t(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The first account of that name read so far, 1-based; 0 when none.
uint16_t FindCompte(const ABCExport& out, const std::string& name)
{
    for (size_t i = 0; i < out.comptes.size() && i < 0xFFFF; ++i)
        if (out.comptes[i].name == name)
            return uint16_t(i + 1);
    return 0;
}

// The heading is tested before the number, so a "T.V.A." account numbered 4 is a VAT rate, not a
// third party. An account that fits no case is dropped.
void ReadChart(const Line& line, ABCExport& out)
{
    const std::string heading = Field(line, 3), name = Field(line, 4), number = Field(line, 6);
    if (heading == "Financiers") {
        ABCCompte c;
        c.name = name;
        c.number = number;
        c.solde = Number(line, 7, 0);
        c.banque = Field(line, 17, 31);
        c.etablissement = Field(line, 18, 31);
        c.guichet = Field(line, 19, 31);
        c.numero = Field(line, 20, 31);
        c.cleRIB = Field(line, 21, 31);
        out.comptes.push_back(std::move(c));
    } else if (heading == "T.V.A.") {
        out.tvas.push_back({name, number, Number(line, 10, 0)});
    } else if (heading == "Immo") {
        // Fixed-asset accounts become expense categories without a family.
        out.categories.push_back({name, number, {}, true});
    } else if (!number.empty() && number[0] == '4') {
        out.tiers.push_back({name, number});
    } else if (!number.empty() && (number[0] == '6' || number[0] == '7' || number[0] == '8')) {
        const std::string extra = Field(line, 12);
        std::string family = extra.empty() ? heading : extra + " - " + heading;
        // Two fields of 255 characters and the separator can reach 513.
        family.resize(std::min<size_t>(family.size(), 255));
        // Numbers starting with 6 or 8 are expenses, those with 7 income.
        out.categories.push_back({name, number, std::move(family), number[0] != '7'});
    }
}

void ReadAutomatique(const Line& line, bool ad, ABCExport& out)
{
    ABCAutomatique a;
    a.ad = ad;
    a.first = Date(line, 2);
    a.label = Field(line, 4, 63);
    // An unknown account gives 0, and the builder then leaves the entry out.
    a.compte = FindCompte(out, Field(line, 5));
    a.text = Field(line, 6);
    a.affectation = Field(line, 7, 63);
    a.periode = Int16(line, 15);
    a.months = Field(line, 16) == "2";
    a.end = Date(line, 17);
    out.automatiques.push_back(std::move(a));
}

// Amounts leave here signed: "D" and "T" lines are negated, so 50 is stored as -50, total and
// splits alike.
void ReadOperation(const Line& line, const std::string& key, ABCExport& out)
{
    ABCOperation op;
    op.bordereau = key == "B";
    op.ligne = key == "L";
    op.date = Date(line, 2);
    op.piece = Field(line, 3, 63);
    op.label = Field(line, 4);
    op.compte = FindCompte(out, Field(line, 5));
    op.total = Number(line, 6, 0);
    for (size_t i = 0; i < 4; ++i) {
        // The four splits are pairs of fields, category then amount: 7 and 8, 9 and 10, 11 and 12,
        // 13 and 14.
        op.splits[i].category = Field(line, 7 + 2 * i, 63);
        op.splits[i].amount = Number(line, 8 + 2 * i, 0);
    }
    const bool negated = key == "D" || key == "T";
    if (negated) {
        op.total = -op.total;
        for (ABCSplit& split : op.splits)
            split.amount = -split.amount;
    }
    if (key == "R" || key == "B" || key == "L") {
        op.pointe = Field(line, 16) == "1";
    } else if (key == "D") {
        op.debit = true;
        op.pointe = Field(line, 15) == "1";
    } else {
        // Only "T" lines get here. A split naming a bank account turns the line into a transfer;
        // its category is emptied so that the builder does not take it for a category. If several
        // name accounts, the last one is the target.
        for (ABCSplit& split : op.splits) {
            // Left as a category, which the builder looks for when it fills the private account.
            if (split.category == kABCPrive)
                continue;
            if (const uint16_t target = FindCompte(out, split.category)) {
                split.category.clear();
                op.virement = true;
                op.cible = target;
            }
        }
        op.pointe = Field(line, 15) == "1" || (line.size() > 15 && Field(line, 16) == "1");
    }
    out.operations.push_back(std::move(op));
}

void ReadImmo(const Line& line, ABCExport& out)
{
    ABCImmo immo;
    immo.name = Field(line, 2);
    immo.dateAchat = Date(line, 3);
    immo.montant = Number(line, 4, 0);
    immo.taux = Number(line, 6, 0);
    immo.pro = Number(line, 7, 100);
    immo.lineaire = Field(line, 8) == "1";
    out.immos.push_back(std::move(immo));
}

} // namespace

// Looks only at the first field, which must be exactly "#Nom". Any failure to open or read answers
// false.
bool QLMIsABCExportFile(const CPFileSpec& spec)
{
    try {
        CPFileStream file(spec);
        file.Open(kCPReadPermission);
        CPTabCrStream tab(file, true);
        Str255 text;
        bool endOfRecord = false;
        tab.ReadField(text, endOfRecord);
        return CPPStringView(text) == "#Nom";
    } catch (...) {
        return false;
    }
}

void QLMReadABCExport(CPStream& stream, ABCExport& out)
{
    // Whatever out held before is dropped.
    out = ABCExport();
    // The fields are read from memory: the field reader takes its bytes one at a time.
    const uint32_t at = stream.GetMarker(), length = stream.GetLength();
    // Reads from the stream's current position; the test keeps the unsigned subtraction from
    // wrapping if the marker is past the end.
    std::vector<unsigned char> bytes(length > at ? length - at : 0);
    uint32_t count = uint32_t(bytes.size());
    if (count)
        stream.Read(bytes.data(), count);
    CPPtrStream memory(bytes.data(), count);
    CPTabCrStream tab(memory, true);
    Line line;
    // Lines with another key, such as the "#Nom" title line, are skipped.
    while (ReadLine(tab, line)) {
        const std::string key = Field(line, 1);
        if (key == "C")
            ReadChart(line, out);
        else if (key == "AD" || key == "AT")
            ReadAutomatique(line, key == "AD", out);
        else if (key == "R" || key == "B" || key == "L" || key == "D" || key == "T")
            ReadOperation(line, key, out);
        else if (key == "I")
            ReadImmo(line, out);
    }
    // Added after all lines so the positions already given to operations do not shift, and so that
    // it is the last account built.
    ABCCompte prive;
    prive.name = kABCPrive;
    out.comptes.push_back(std::move(prive));
    out.prive = uint16_t(std::min<size_t>(out.comptes.size(), 0xFFFF));
}
