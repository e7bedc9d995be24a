// The balances of every account of the group, sent by e-mail, to a task of
// a calendar or to the publisher's service for the phone application.
#include "group/QLMUserLinks.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRudavarSet.h"

#include "account/QLMCompte.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPropertyList.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPPropertyListXML.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

constexpr int16_t kSoldesList = 425;
constexpr int16_t kHeadingItem = 78;
// Label of the first balance. The three others follow it in the list, so items 79 to 82 match the
// order of `values` in MakeSoldesText.
constexpr int16_t kBankItem = 79;
constexpr uint8_t kMailMethod = 1;
constexpr uint8_t kCalendarMethod = 3;
constexpr uint8_t kPhoneMethod = 4;
// The phone key and its automatic flag lie past the record's named fields.
constexpr size_t kPhoneKeyOffset = 1037;
// The key is a length byte and up to 255 characters, 256 bytes in all: 1037 + 256 = 1293, right
// where this flag begins.
constexpr size_t kPhoneAutoOffset = 1293;
// In seconds, the unit of the dates it is added to.
constexpr CPDate kOneDay = 86400;
constexpr size_t kMaxKeyLength = 255;

struct CompteSoldes {
    Str255 name = {0};
    DeviseCode devise;
    double banque = 0, reel = 0, final = 0, encours = 0;
};

// Gathers the balances in the order of the accounts, from the live account when it is open and
// from the group's entry otherwise. An account whose entry cannot be read is left out, so the
// result may be shorter than the account count.
std::vector<CompteSoldes> CollectSoldes(QLMUserPreferences& group)
{
    std::vector<CompteSoldes> out;
    for (int16_t position = 1, n = group.GetCompteCount(); position <= n; ++position) {
        CompteSoldes soldes;
        MontantSet states;
        QLMCompte* compte = nullptr;
        if (group.FindOpenCompte(position, compte, false)) {
            compte->GetName(soldes.name);
            compte->GetSoldesParEtat(states);
            soldes.encours = compte->GetEncours();
            soldes.devise = group.GetCompteDevise(*compte);
        } else {
            // A closed account is reported from its entry, never opened.
            UserCompte record;
            if (!group.ReadCompteRecord(position, record))
                continue;
            ResID id = 0;
            if (group.GetCompteIdAt(position, id))
                group.GetRudavarSet()->GetResourceName(id, soldes.name);
            QLMCompteShownName(soldes.name);
            // The three parts are added state by state, which gives the same kind of breakdown as
            // GetSoldesParEtat does for an open account.
            states = record.Get(UserCompte::reports) + record.Get(UserCompte::sums) + record.Get(UserCompte::plusValues);
            soldes.encours = record.Get(UserCompte::encours);
            soldes.devise = group.GetDeviseCodeById(record.Get(UserCompte::devise));
        }
        // An account without a currency is reported in the group's main one.
        if (soldes.devise.IsNone())
            soldes.devise = group.GetMainDeviseCode();
        // Each balance takes in more than the one before: with 1000 in `pointe` and -200 in
        // `engage`, the bank balance is 1000 and the real one 800; the final one is the total of
        // the states.
        soldes.banque = states.pointe;
        soldes.reel = states.pointe + states.engage;
        soldes.final = states.Total();
        out.push_back(soldes);
    }
    return out;
}

std::string Amount(double value, int16_t decimals, bool grouping)
{
    Str255 text;
    return std::string(CPPStringView(CPNumberToPString(text, decimals, grouping, value)));
}

std::string TodayText()
{
    Str255 date;
    return std::string(CPPStringView(CPDateToPString(CPGetCurrentDate(), date)));
}

std::string ListText(int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(CPGetIndString(kSoldesList, index, text)));
}

// The code's four bytes, last character first.
std::string LittleEndianCode(const DeviseCode& code)
{
    // The bytes E, U, R and space come out as space, R, U, E.
    return {char(code.code[3]), char(code.code[2]), char(code.code[1]), char(code.code[0])};
}

// A key the service answered: printable text that fits its 255-character field.
bool IsAcceptableKey(std::string_view key)
{
    if (key.empty() || key.size() > kMaxKeyLength)
        return false;
    for (const char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

// Replaces the first occurrence only; a text without the mark comes back unchanged.
std::string Replaced(std::string text, std::string_view mark, std::string_view value)
{
    const size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

std::string HostOf(std::string_view url)
{
    size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    const size_t end = url.find_first_of("/:?#", start);
    return std::string(url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

void Log(std::string_view utf8)
{
    Str255 text;
    CPLogPString(CPUTF8StringToPString(utf8, text));
}

} // namespace

// Builds the text for mail and calendar: the dated heading, an empty line, then two lines per
// account, its name and its four balances without decimals. Lines end with a carriage return.
std::string QLMUserPreferences::MakeSoldesText()
{
    std::string text = ListText(kHeadingItem);
    text = Replaced(text, "^1", TodayText());
    text += '\r';
    for (const CompteSoldes& soldes : CollectSoldes(*this)) {
        text += '\r';
        text += CPPStringView(soldes.name);
        text += ":\r";
        const double values[] = {soldes.banque, soldes.reel, soldes.final, soldes.encours};
        for (int16_t i = 0; i < 4; ++i) {
            if (i > 0)
                text += ", ";
            text += ListText(int16_t(kBankItem + i));
            text += Amount(values[i], 0, false);
        }
    }
    // Mac Roman has one byte per character, so a cut at 255 cannot split one: 600 bytes go as 255,
    // 255 and 90.
    Str255 chunk;
    std::string utf8;
    // Mac Roman to UTF-8, 255 bytes at a time.
    for (size_t at = 0; at < text.size(); at += 255)
        utf8 += CPPStringToUTF8String(CPSetPString(chunk, std::string_view(text).substr(at, 255)));
    return utf8;
}

// Sends by the method chosen in `prefs` and returns true only once the sending has succeeded. The
// calendar and phone methods then leave a new task or phone key in `prefs`, which the caller has
// to store. Any other method returns false at once.
bool QLMUserPreferences::SendSoldes(QLMUserSendSoldesPrefs& prefs)
{
    const uint8_t method = prefs.Get(QLMUserSendSoldesPrefs::sendMethod);
    if (method != kMailMethod && method != kCalendarMethod && method != kPhoneMethod)
        return false;
    Str255 fileName;
    GetFileName(fileName);
    const std::string groupName = CPPStringToUTF8String(fileName);

    if (method == kMailMethod) {
        const std::string email = CPPStringToUTF8String(prefs.Text(QLMUserSendSoldesPrefs::email));
        return fServices.links != nullptr &&
               fServices.links->SendMail(email, email, groupName, MakeSoldesText(),
                                         CPPStringToUTF8String(prefs.Text(QLMUserSendSoldesPrefs::emailSMTP)));
    }

    if (method == kCalendarMethod) {
        // The store's task list or the calendar file: the links open either, and say why not.
        std::unique_ptr<QLMCalendar> calendar;
        if (fServices.links != nullptr)
            calendar = fServices.links->OpenSystemCalendar(groupName);
        if (!calendar)
            return false;
        // Remembered as soon as the calendar opens, even if the task or the saving then fails.
        fSoldesCalendarPlace = calendar->GetPlace();
        const std::string taskID = CPPStringToUTF8String(prefs.Text(QLMUserSendSoldesPrefs::taskID));
        // The same task is updated from one sending to the next. Without a stored identifier, or
        // when its task is no longer found, a new one is made and its identifier stored below.
        QLMCalendarTask* task = taskID.empty() ? nullptr : calendar->FindTask(taskID);
        if (task == nullptr)
            task = calendar->NewTask();
        if (task == nullptr)
            return false;
        task->Set(CPGetCurrentDate(), "Soldes", MakeSoldesText());
        const std::string id = task->GetIdentifier();
        // A calendar that refused the task leaves the record as it was.
        if (!calendar->Save())
            return false;
        Str255 text;
        prefs.SetText(QLMUserSendSoldesPrefs::taskID, CPUTF8StringToPString(id, text));
        return true;
    }

    // The phone application.
    if (fServices.links == nullptr)
        return false;
    unsigned char* keyField = prefs.Bytes() + kPhoneKeyOffset;
    // A copy, because the field is overwritten with the next key at the end.
    const std::string key(reinterpret_cast<const char*>(keyField + 1), keyField[0]);
    std::vector<std::string> answer;
    // Two answers are needed: the address to post to, and a body in which ^1 stands for the key
    // and ^2 for the encoded balances.
    if (!fServices.links->ServerQuery("iPhoneSoldesHTTP", {{"key", key}}, {"URL", "POST"}, answer) ||
        answer.size() < 2 || answer[0].empty())
        return false;
    const std::string url = answer[0];

    CPPropertyList list;
    list.NewRoot();
    CPPropertyList::Dict root = list.GetRoot();
    // Cuts the text to what a Str255 can hold. A call needs one buffer for the key and another for
    // the value, as both pointers are in use at once, hence `k` and `v`.
    const auto pstr = [](std::string_view macRoman, Str255& out) { return CPSetPString(out, macRoman.substr(0, 255)); };
    Str255 k, v;
    list.SetString(root, pstr("version", k), pstr("1.0", v));
    list.SetString(root, pstr("date", k), pstr(TodayText(), v));
    const char* states[] = {"prevu", "engage", "pointe"};
    for (int16_t i = 0; i < 3; ++i) {
        CPRGBColor color;
        Str255 colorName;
        // The three states take colour entries 3, 4 and 5, in the order of `states`.
        GetColorEntry(int16_t(3 + i), color, colorName);
        const std::string state = states[i];
        list.SetLong(root, pstr(state + ".red", k), color.red);
        list.SetLong(root, pstr(state + ".green", k), color.green);
        list.SetLong(root, pstr(state + ".blue", k), color.blue);
    }
    const std::vector<CompteSoldes> all = CollectSoldes(*this);
    // The balances are collected beforehand because the array is created with its size.
    CPPropertyList::Array rudavar = list.AddArrayForKey(root, pstr("rudavar", k), int32_t(all.size()));
    const int16_t decimals = GetDecimals();
    const bool grouping = UsesThousandsSeparator();
    for (const CompteSoldes& soldes : all) {
        CPPropertyList::Dict entry = list.AddNewDictionary(rudavar, 8);
        Str255 symbol;
        list.SetString(entry, pstr("label", k), soldes.name);
        list.SetString(entry, pstr("devise", k), pstr(LittleEndianCode(soldes.devise), v));
        list.SetString(entry, pstr("symbol", k), GetDeviseSymbolByCode(soldes.devise, symbol));
        // Amounts travel as text in the group's own number format, unlike the whole amounts of
        // MakeSoldesText.
        list.SetString(entry, pstr("solde_banque", k), pstr(Amount(soldes.banque, decimals, grouping), v));
        list.SetString(entry, pstr("solde_reel", k), pstr(Amount(soldes.reel, decimals, grouping), v));
        list.SetString(entry, pstr("solde_final", k), pstr(Amount(soldes.final, decimals, grouping), v));
        list.SetString(entry, pstr("encours", k), pstr(Amount(soldes.encours, decimals, grouping), v));
    }
    // UTF-8 before Base64, so that accented names arrive intact.
    const std::optional<std::string> xml = CPPropertyListToXML(*root);
    if (!xml)
        return false;
    const std::string encoded = CPEncodeBase64(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(xml->data()), xml->size()), false);
    const std::string body = Replaced(Replaced(answer[1], "^1", key), "^2", encoded);

    std::string error;
    if (!fServices.links->PostHttp(url, body, error)) {
        // The key and the balances stay out of the log.
        Log("Envoi des soldes : " + error + " (" + HostOf(url) + ")");
        return false;
    }
    std::vector<std::string> ack;
    // The balances have been posted by now, but the sending succeeds only with a usable new key.
    // Otherwise the record keeps the old one and the result is false.
    if (!fServices.links->ServerQuery("iPhoneSoldesKEY", {}, {"ACK"}, ack) || ack.empty() || !IsAcceptableKey(ack[0]))
        return false;
    // IsAcceptableKey limits the size to 255, so it fits the length byte and the copy stops before
    // the automatic flag.
    keyField[0] = uint8_t(ack[0].size());
    std::memcpy(keyField + 1, ack[0].data(), ack[0].size());
    return true;
}

// Sends without asking when the chosen method's automatic flag is set. No exception leaves this
// method: a failure is logged and signalled by a beep, and the caller is not told.
void QLMUserPreferences::SendSoldesIfEnabled()
{
    using Prefs = QLMUserSendSoldesPrefs;
    try {
        Prefs prefs;
        // Defaults go in first, then the stored settings are read over them.
        InitQLMUserSendSoldesPrefs(prefs);
        GetSendSoldesPrefs(prefs);
        const uint8_t method = prefs.Get(Prefs::sendMethod);
        const CPDate now = CPGetCurrentDate();
        // The address book's flag (method 2) sends nothing: no balances go to an entry.
        bool enabled = false;
        // Only mail waits for a date; the calendar and the phone are updated each time this runs
        // with their flag set.
        if (method == kMailMethod)
            enabled = prefs.Get(Prefs::emailAuto) != 0 && prefs.Get(Prefs::emailNextDate) <= now;
        else if (method == kCalendarMethod)
            enabled = prefs.Get(Prefs::taskUpdateAuto) != 0;
        else if (method == kPhoneMethod)
            enabled = prefs.Bytes()[kPhoneAutoOffset] != 0;
        if (!enabled)
            return;
        // On failure the settings are not stored, so the mail date does not move and the next run
        // tries again.
        if (!SendSoldes(prefs)) {
            Log("Envoi automatique des soldes : l'envoi a \xC3\xA9" "chou\xC3\xA9");
            CPBeep();
            return;
        }
        if (method == kMailMethod) {
            // Past the day of this closing, whatever the time since the last one.
            const CPDate step = kOneDay * std::max<int16_t>(prefs.Get(Prefs::emailDelay), 1);
            CPDate next = prefs.Get(Prefs::emailNextDate);
            // Moves by whole steps to the first date after now. With a 7-day delay, a date on day
            // 10 and now on day 25, 15 / 7 gives 2, plus 1 is 3 steps: day 31. When the date is
            // exactly now, it still moves one step.
            next += ((now - next) / step + 1) * step;
            prefs.Set(Prefs::emailNextDate, next);
        }
        // The sending may have given a new task or phone key, which the next one needs.
        SetSendSoldesPrefs(prefs);
    } catch (...) {
        Log("Envoi automatique des soldes : l'envoi a \xC3\xA9" "chou\xC3\xA9");
        CPBeep();
    }
}
