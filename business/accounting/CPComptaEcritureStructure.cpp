/*
 * Looks up the fields of an entry line by number and turns them into text. A caller gets a number
 * from a layout's name with FindFieldByName, then passes it to GetFieldText; an unknown name gives
 * 0, which the other methods answer with an empty text or false. Numbers run from 1 and must mean
 * the same field in string list 281, in kFields and in the switch of GetFieldText.
 */
#include "business/accounting/CPComptaEcritureStructure.h"

#include "account/CPComptaEcriture.h"
#include "business/accounting/CPComptaEcrituresWriter.h"
#include "business/accounting/CPComptaText.h"
#include "core/CPDate.h"
#include "core/CPStringLists.h"

namespace {

constexpr int16_t kNamesList = 281;

struct FieldInfo {
    OSType code, type;
    int16_t capacity;
};
// Indexed by field number less one: field 4 is kFields[3], with code 'inti', type 'pstr' and
// capacity 255.
constexpr FieldInfo kFields[CPComptaEcritureStructure::kFieldCount] = {
    {CPFourCC("date"), CPFourCC("date"), 4}, {CPFourCC("libl"), CPFourCC("pstr"), 4},  {CPFourCC("libl"), CPFourCC("pstr"), 14}, {CPFourCC("inti"), CPFourCC("pstr"), 255}, {CPFourCC("libl"), CPFourCC("pstr"), 255},
    {CPFourCC("debi"), CPFourCC("num "), 8}, {CPFourCC("cred"), CPFourCC("num "), 8},  {CPFourCC("devi"), CPFourCC("pstr"), 3},  {CPFourCC("euro"), CPFourCC("num "), 8},   {CPFourCC("no  "), CPFourCC("pstr"), 14},
    {CPFourCC("mvnt"), CPFourCC("long"), 8}, {CPFourCC("cent"), CPFourCC("pstr"), 14}, {CPFourCC("auxi"), CPFourCC("pstr"), 14}, {CPFourCC("anal"), CPFourCC("pstr"), 14},
};

std::string Text(const CPPString& s) { return std::string(s.View()); }

} // namespace

std::string CPComptaEcritureStructure::GetFieldName(int16_t n) const
{
    if (n < 1 || n > kFieldCount)
        return {};
    Str255 name;
    CPGetIndString(kNamesList, n, name);
    return std::string(CPPStringView(name));
}

bool CPComptaEcritureStructure::GetFieldInfo(int16_t n, OSType& code, OSType& type, int16_t& capacity) const
{
    if (n < 1 || n > kFieldCount)
        return false;
    const FieldInfo& f = kFields[n - 1];
    code = f.code;
    type = f.type;
    capacity = f.capacity;
    return true;
}

int16_t CPComptaEcritureStructure::FindFieldByName(std::string_view name) const
{
    // Without this test an empty name would match the first number whose list entry came back
    // empty.
    if (name.empty())
        return 0;
    for (int16_t n = 1; n <= kFieldCount; ++n)
        if (GetFieldName(n) == name)
            return n;
    return 0;
}

// The separator in decimal only touches fields 6, 7 and 9: with ',' a debit of 1234.5 reads
// "1234,50". A number outside the switch gives an empty text.
std::string CPComptaEcritureStructure::GetFieldText(const CPComptaEcriture& line, int16_t n, unsigned char decimal) const
{
    switch (n) {
    case 1: return CPComptaShortDate(line.date);
    case 2: return Text(line.journal);
    case 3: return CPComptaNumber(line.compte);
    case 4: return CPComptaLabel(line.compte);
    case 5: return Text(line.libelle);
    case 6: return CPComptaAmountText(line.debit, decimal);
    case 7: return CPComptaAmountText(line.credit, decimal);
    case 8: return Text(line.devise);
    case 9: return CPComptaAmountText(line.montantEuro, decimal);
    case 10: return Text(line.noPiece);
    case 11: return std::to_string(line.mouvement);
    case 12: return CPComptaNumber(line.centralisateur);
    case 13: return CPComptaNumber(line.auxiliaire);
    case 14: return CPComptaNumber(line.analytique);
    default: return {};
    }
}
