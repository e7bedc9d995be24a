/*
 * Turns the account's stored data into the fields of SEPA and CFONB payment files and puts a
 * finished file on disk. The free functions keep no state: they take raw text, an amount or a date
 * and return a formatted value or a verdict, and the IBAN, BIC and creditor identifier tests first
 * normalise their text through QLMPaymentIBAN. QLMPaymentSource supplies the data: an operation
 * from a list row, then its third party from the account's set, with the group's set as fallback.
 * The last functions pick the prompt, name and type of the file and write bytes the caller has
 * already built.
 */
#include "account/payments/QLMPaymentFiles.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "account/payments/QLMPaymentStrings.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <cstdio>

namespace {

// The system's write error, as the file stream raises it.
constexpr int16_t kPaymentFileWriteError = -36;

// Plain ASCII ranges: the standard character functions depend on the locale and are undefined for
// a negative char, which an accented byte can be.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char32_t c) { return c >= U'a' && c <= U'z'; }

// Letters count 10 to 35, digits as themselves: the remainder modulo 97 of
// the number the text spells; -1 for another character.
int Mod97(std::string_view text)
{
    // Reducing at each character keeps the value at 96 * 100 + 35 at most, so the length of the
    // text cannot overflow it. A letter is worth two digits, hence the factor 100: "1A" gives 1,
    // then 110 % 97 = 13.
    int remainder = 0;
    for (char c : text) {
        if (IsDigit(c))
            remainder = (remainder * 10 + (c - '0')) % 97;
        else if (IsUpper(c))
            remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
        else
            return -1;
    }
    return remainder;
}

// The width is a minimum: 7 on 2 gives "07", 123 on 2 gives "123". It must stay at 31 or less,
// what the buffer holds beside its terminator.
std::string Digits(long long value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, value);
    return text;
}

bool ReadTiers(CPResourceSet* set, ResID id, QLMPaymentTiers& out)
{
    // The order matters: the set and the id are tested before the set is asked for anything. Id 0
    // stands for no third party.
    if (!set || id == 0 || !set->HasResource(id) ||
        !set->TryReadResource(id, &out.record, int32_t(sizeof(UserTiers))))
        return false;
    // The name is not taken from the record but from the resource itself; FindTiers later searches
    // the group's set by this same name.
    Str255 name = {0};
    set->GetResourceName(id, name);
    out.id = id;
    out.name = std::string(CPPStringView(name));
    return true;
}

} // namespace

std::string QLMPaymentTrim(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    // Text that is empty or all spaces has to leave here, as substr throws on a start of npos.
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string QLMPaymentIBAN(std::string_view text)
{
    std::string out;
    // Only spaces are dropped. Any other separator, such as a dash or a tab, stays in the text and
    // makes the validity tests refuse it.
    for (char c : text)
        if (c != ' ')
            out += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return out;
}

// A character outside A-Z and 0-9 needs no test of its own, since Mod97 then returns -1, which is
// not 1. Traced on a short text: "AA481" is read as "1AA48", the remainders run 1, 13, 49, 9, 1,
// and it is accepted.
bool QLMIsValidIBAN(std::string_view text)
{
    const std::string iban = QLMPaymentIBAN(text);
    if (iban.size() < 5 || iban.size() > 34 || !IsUpper(iban[0]) || !IsUpper(iban[1]) || !IsDigit(iban[2]) ||
        !IsDigit(iban[3]))
        return false;
    // The first four characters go last.
    return Mod97(iban.substr(4) + iban.substr(0, 4)) == 1;
}

bool QLMIsValidBIC(std::string_view text)
{
    const std::string bic = QLMPaymentIBAN(text);
    if (bic.size() != 8 && bic.size() != 11)
        return false;
    // By index: 0 to 5 take letters only, 6 takes a letter or 2 to 9, 7 takes any digit or a
    // letter other than O, and 8 to 10 take any letter or digit.
    for (size_t i = 0; i < bic.size(); ++i) {
        const char c = bic[i];
        // The place's second character is neither 0 nor 1 nor O, as the schemas' pattern has it.
        const bool ok = i < 6   ? IsUpper(c)
                        : i == 6 ? (IsUpper(c) || (IsDigit(c) && c >= '2'))
                        : i == 7 ? ((IsUpper(c) && c != 'O') || IsDigit(c))
                                 : (IsUpper(c) || IsDigit(c));
        if (!ok)
            return false;
    }
    return true;
}

// At least 8 characters, so that one is left after the country, the check digits and the business
// code. "AA48ZZZ1" is read as "1AA48", whose remainder is 1, whatever stands in place of ZZZ.
bool QLMIsValidCreditorId(std::string_view text)
{
    const std::string id = QLMPaymentIBAN(text);
    if (id.size() < 8 || id.size() > 35 || !IsUpper(id[0]) || !IsUpper(id[1]) || !IsDigit(id[2]) || !IsDigit(id[3]))
        return false;
    // The checksum skips these three characters, so a bad one would go unnoticed without this
    // loop.
    for (char c : id.substr(4, 3))
        if (!IsUpper(c) && !IsDigit(c))
            return false;
    return Mod97(id.substr(7) + id.substr(0, 4)) == 1;
}

std::string QLMBankText(std::string_view macRoman, QLMBankCharset charset)
{
    const bool sepa = charset == QLMBankCharset::kSEPA;
    std::u32string text;
    // CFONB text is upper-cased before the filter below, which would otherwise turn its lower-case
    // letters into spaces.
    for (unsigned char c : macRoman) {
        const char32_t u = CPMacRomanToUnicode(c);
        if (sepa)
            text += u;
        else
            CPAppendUpperCase(text, u);
    }
    std::string out;
    for (char32_t c : text) {
        c = CPBaseLetter(c);
        // These letters have no single plain equivalent or are spelled out directly; continue
        // moves on to the next character, past the filter.
        switch (c) {
        case U'Æ': out += "AE"; continue;
        case U'æ': out += "ae"; continue;
        case U'Œ': out += "OE"; continue;
        case U'œ': out += "oe"; continue;
        case U'ß': out += "ss"; continue;
        case U'Ø': out += 'O'; continue;
        case U'ø': out += 'o'; continue;
        case U'ﬁ': out += sepa ? "fi" : "FI"; continue;
        case U'ﬂ': out += sepa ? "fl" : "FL"; continue;
        default: break;
        }
        // Only SEPA text gets the "+". In CFONB text "&" falls through to a space, so "A&B" gives
        // "A+B" or "A B".
        if (sepa && c == U'&')
            c = U'+';
        const bool letterOrDigit = (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || (sepa && IsLower(c));
        const std::u32string_view punctuation = sepa ? U"/-?:().,'+ " : U"*().,/+-: ";
        // Whatever passes the filter is ASCII, so the narrowing to char loses nothing. A refused
        // character leaves a space rather than nothing, which keeps the words around it apart.
        out += letterOrDigit || punctuation.find(c) != std::u32string_view::npos ? char(c) : ' ';
    }
    return out;
}

bool QLMIsISOCurrency(std::string_view code)
{
    return code.size() == 3 && IsUpper(code[0]) && IsUpper(code[1]) && IsUpper(code[2]);
}

std::string QLMSEPAAmount(double amount) { return CPAmountToFixedText(amount, 2); }

std::string QLMSEPADate(CPDate date, bool withTime)
{
    const CPDateParts parts = CPGetDateParts(date);
    const std::string day = Digits(parts.year, 4) + "-" + Digits(parts.month, 2) + "-" + Digits(parts.day, 2);
    if (!withTime)
        return day;
    return day + "T" + Digits(parts.hour, 2) + ":" + Digits(parts.minute, 2) + ":" + Digits(parts.second, 2);
}

std::string QLMCFONBAmount(double amount, size_t width)
{
    // The sign is dropped first, as a minus would take one of the places. With a width of 8,
    // 1234.5 gives "00123450"; with a width of 6, 123456.78 gives "345678".
    std::string digits = Digits((long long)CPAmountToCents(std::fabs(amount)), int(width));
    return digits.substr(digits.size() - width);
}

std::string QLMCFONBDate(CPDate date, bool twoDigitYear)
{
    // 5 March 2024 gives "05034", or "050324" with the two-digit year.
    const int year = CPGetYear(date);
    return Digits(CPGetDay(date), 2) + Digits(CPGetMonth(date), 2) +
           (twoDigitYear ? Digits(year % 100, 2) : Digits(year % 10, 1));
}

// ---- The account's data

QLMPaymentSource::QLMPaymentSource(QLMCompteList& list) : fList(list)
{
    // Copied once: a later change to the holder or the bank data does not reach GetHolder,
    // GetBanque or IsSEPA, whereas the IBAN and the currency are asked of the account at each
    // call.
    GetCompte().GetAddress(fHolder);
    GetCompte().GetBanque(fBanque);
}

// The list is held by reference and must outlive this object.
QLMCompte& QLMPaymentSource::GetCompte() const { return fList.GetCompte(); }

std::string QLMPaymentSource::GetCompteIBAN() const
{
    Str255 text = {0};
    GetCompte().GetIBANText(text);
    return QLMPaymentIBAN(CPPStringView(text));
}

std::string QLMPaymentSource::GetCurrency() const
{
    // An account outside any group has no currency here; the empty text then fails
    // QLMIsISOCurrency.
    QLMCompteGroup* group = GetCompte().GetGroup();
    if (!group)
        return {};
    const DeviseCode code = group->GetMainDeviseCode();
    std::string text;
    // The code sits in a fixed array, so its zero bytes are skipped rather than copied into the
    // text.
    for (unsigned char c : code.code)
        if (c != 0)
            text += char(c);
    return QLMPaymentTrim(text);
}

std::string QLMPaymentSource::GetHolderName() const
{
    std::string name = QLMPaymentTrim(fHolder.TextView(QLMUserAddress::company));
    return name.empty() ? QLMPaymentTrim(fHolder.TextView(QLMUserAddress::lastName)) : name;
}

CPDate QLMPaymentSource::GetToday() const { return fList.GetToday(); }

bool QLMPaymentSource::ReadOperation(const ListDataItem& row, Operation& out) const
{
    // On any other row, out is left as it was.
    if (ListRowType(row) != kListRowOperation)
        return false;
    out = fList.GetOperation(ListRowFirst(row));
    return true;
}

bool QLMPaymentSource::FindTiers(const Operation& op, QLMPaymentTiers& out, bool groupFallback) const
{
    if (!ReadTiers(GetCompte().GetTiersSet(), op.Get(Operation::tiers), out))
        return false;
    // True means that a record was found, not that it has a RIB: when the group has no set or no
    // namesake, the account's record is returned as it is. A caller that needs a RIB still has to
    // ask HasRIB.
    if (!groupFallback || HasRIB(out.record))
        return true;
    QLMCompteGroup* group = GetCompte().GetGroup();
    CPResourceSet* groupSet = group ? group->GetTiersSet() : nullptr;
    if (!groupSet)
        return true;
    CPPString name;
    name.Append(out.name);
    // Read into a separate object so that a failed read leaves the account's record in out. When
    // it succeeds, out.id is an id of the group's set and no longer the one stored in the
    // operation.
    QLMPaymentTiers namesake;
    if (groupSet->HasNamedResource(name) && ReadTiers(groupSet, groupSet->GetIdOfName(name), namesake))
        out = namesake;
    return true;
}

bool QLMPaymentSource::HasRIB(const UserTiers& tiers)
{
    // The IBAN prefix does not count: a record with that field alone is treated as having no RIB,
    // and fields of spaces are blank.
    for (std::string_view part : {tiers.TextView(UserTiers::banqueEtablissement), tiers.TextView(UserTiers::banqueGuichet),
                                  tiers.TextView(UserTiers::banqueNoCompte), tiers.TextView(UserTiers::banqueCleRIB)})
        if (!QLMPaymentTrim(part).empty())
            return true;
    return false;
}

std::string QLMPaymentSource::TiersIBAN(const UserTiers& tiers)
{
    // The parts are joined in the order of a French IBAN, without padding. A blank part just
    // shortens the text, so the result has to go through QLMIsValidIBAN before use.
    std::string text(tiers.TextView(UserTiers::banquePrefixIBAN));
    text += tiers.TextView(UserTiers::banqueEtablissement);
    text += tiers.TextView(UserTiers::banqueGuichet);
    text += tiers.TextView(UserTiers::banqueNoCompte);
    text += tiers.TextView(UserTiers::banqueCleRIB);
    return QLMPaymentIBAN(text);
}

// ---- The file

void QLMWritePaymentFile(const CPFileSpec& file, std::string_view bytes, OSType type)
{
    // The two failures differ for the caller: a missing folder is announced here and raises code
    // 0, while a failed write shows nothing here and raises the write error with the file's name.
    Str255 name = {0};
    CPGetFileName(file, name, true);
    // A folder removed since it was chosen: a sentence the user can act on, then
    // the caller's work taken back without a second alert.
    CPFileSpec folder{};
    if (!CPGetParentFolder(file, folder) || !CPFolderExists(folder)) {
        Str255 message = {0};
        GetAppListString(kQLMPaymentList, kQLMFileNoFolder, message);
        CPReplaceParam(message, '1', name);
        CPShowAlert(message);
        throw CPException(int16_t(0));
    }
    // A bank must never get half a file: written beside it, renamed once whole.
    if (!CPWriteFileAtomically(CPFileSpecToUTF8Path(file), bytes))
        throw CPException(kPaymentFileWriteError, name);
    // Set after the write, because the rename puts a new file under this name and would discard
    // what was set on the old one.
    CPSetFileType(file, type);
    CPSetFileCreator(file, CPFourCC("ttxt"));
}

void QLMGetPaymentFileChoice(int16_t kind, bool sepa, CPDate today, QLMPaymentFileChoice& out)
{
    // Bills of exchange are always CFONB.
    const bool xml = sepa && kind != kQLMTeleLCR;
    // The defaults are the fifth entry of each run, the one for bills of exchange: 94 and 99.
    int16_t prompt = kQLMTelePromptVirementsSEPA + 4, name = kQLMTeleNameVirementsXML + 4;
    if (kind == kQLMTeleVirements || kind == kQLMTelePrelevements) {
        // Each kind has two entries, SEPA then CFONB. A CFONB debit gives (2 - 1) * 2 + 1 = 3,
        // hence prompt 93 and name 98. Both runs of five must stay contiguous and in this order in
        // the string list.
        const int16_t offset = int16_t((kind - 1) * 2 + (xml ? 0 : 1));
        prompt = int16_t(kQLMTelePromptVirementsSEPA + offset);
        name = int16_t(kQLMTeleNameVirementsXML + offset);
    }
    GetAppListString(kQLMPaymentList, prompt, out.prompt);
    GetAppListString(kQLMPaymentList, name, out.name);
    Str255 date = {0};
    // A Pascal string keeps its length in byte 0, so the characters run from 1 to date[0].
    CPDateToPString(today, date);
    // A '/' cannot stand in a file name.
    for (int i = 1; i <= date[0]; ++i)
        if (date[i] == '/')
            date[i] = '-';
    CPReplaceParam(out.name, '1', date);
    out.type = xml ? CPFourCC("XML ") : CPFourCC("TEXT");
}

bool QLMAskPaymentFile(int16_t kind, bool sepa, CPDate today, CPFileSpec& out)
{
    QLMPaymentFileChoice choice;
    QLMGetPaymentFileChoice(kind, sepa, today, choice);
    return CPAskFileToSave(choice.prompt, choice.name, nullptr, choice.type, out);
}
