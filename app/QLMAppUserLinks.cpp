/*
 * Connects the group to servers, calendars, mail, the address book and file copies. Server queries
 * are checked, turned into a numbered template and passed to the container, except the two phone
 * queries, which it answers from addresses it keeps. Calendars and history events go through
 * functions installed by static setters and shared by all QLMAppUserLinks objects. Calendars are
 * looked up beside the group's file, so they need both an installed function and a current group.
 * Failures come back as false or null.
 */
#include "app/QLMAppUserLinks.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "app/QLMContainer.h"
#include "core/CPCalendar.h"
#include "core/CPMail.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"

#include <algorithm>
#include <cctype>

namespace {

QLMAppUserLinks::CalendarOpener gCalendarOpener = nullptr;
QLMAppUserLinks::HistoryWriter gHistoryWriter = nullptr;
QLMAppUserLinks::EventCalendarMaker gEventCalendarMaker = nullptr;

// ^1 to ^5 belong to the fixed part of the query. The character after '9' is ':', so five extra
// parameters use ^6, ^7, ^8, ^9 and ^:.
constexpr size_t kMaxExtra = 5;  // ^6 to ^:
constexpr size_t kMaxWanted = 4;

// Query and parameter names are the program's own words: letters and digits.
bool IsPlainName(std::string_view name)
{
    // Names are pasted into the query template, where '&', '=' or '^' would change its structure.
    // The unsigned char parameter matters because std::isalnum is undefined for negative values.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::string ParamValue(const std::vector<QLMServerParam>& params, std::string_view name)
{
    // The first parameter of that name wins; a missing one gives an empty string.
    for (const QLMServerParam& param : params)
        if (param.name == name)
            return param.value;
    return {};
}

void Answer(const std::vector<std::string>& tags, std::vector<std::string>& values, std::string_view tag,
            const std::string& value)
{
    // Tags match without regard to case, and each matching tag gets the value. values must already
    // be as long as tags, which ServerQuery ensures before calling.
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i].size() == tag.size() &&
            std::equal(tag.begin(), tag.end(), tags[i].begin(),
                       [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); }))
            values[i] = value;
}

} // namespace

bool QLMAppUserLinks::ServerQuery(std::string_view query, const std::vector<QLMServerParam>& params,
                                  const std::vector<std::string>& tags, std::vector<std::string>& values)
{
    // Done before the first return, so a caller can index values by tag even when the query is
    // refused.
    values.assign(tags.size(), std::string());
    if (!IsPlainName(query) || params.size() > kMaxExtra || tags.size() > kMaxWanted)
        return false;
    if (query == "iPhoneSoldesHTTP" || query == "iPhoneSoldesFTP") {
        // The phone queries send nothing from here: the container is asked for an address by key.
        // The FTP form has no post text, so a "POST" tag is answered with an empty string.
        const std::string key = ParamValue(params, "key");
        std::string url, post;
        const bool found = query == "iPhoneSoldesHTTP" ? fContainer.GetPhonePostURL(url, post, key)
                                                       : fContainer.GetPhoneFTPURL(url, key);
        if (found) {
            Answer(tags, values, "URL", url);
            Answer(tags, values, "POST", post);
        }
        return found;
    }
    // Query "abc" with one parameter "key" ends in "&loc=^4&reg=^5&key=^6". The value itself stays
    // out of the template and travels in extra.
    std::string templ = "query=" + std::string(query) + "&product=^1&version=^2&platform=^3&loc=^4&reg=^5";
    std::vector<std::string_view> extra;
    for (size_t i = 0; i < params.size(); ++i) {
        if (!IsPlainName(params[i].name))
            return false;
        templ += "&" + params[i].name + "=^" + char('6' + i);
        // extra holds views into params, not copies, so params must stay unchanged until the
        // container's call returns.
        extra.push_back(params[i].value);
    }
    std::vector<std::pair<std::string_view, std::string*>> wanted;
    // The container writes through these pointers into values, so values must not be resized from
    // here on.
    for (size_t i = 0; i < tags.size(); ++i)
        wanted.emplace_back(tags[i], &values[i]);
    return fContainer.ServerQuery(templ, extra, wanted);
}

void QLMAppUserLinks::SetCalendarOpener(CalendarOpener opener) { gCalendarOpener = opener; }

void QLMAppUserLinks::SetHistoryWriter(HistoryWriter writer) { gHistoryWriter = writer; }

bool QLMAppUserLinks::AddHistoryEvent(const QLMExternLink& link, const QLMHistoryEvent& event)
{
    return gHistoryWriter != nullptr && gHistoryWriter(link, event);
}

void QLMAppUserLinks::SetEventCalendarMaker(EventCalendarMaker maker) { gEventCalendarMaker = maker; }

bool QLMAppUserLinks::GetGroupFolder(CPFileSpec& folder) const
{
    QLMUserPreferences* group = fContainer.GetGroup();
    if (!group)
        return false;
    CPFileSpec file;
    // The current group is read at each call, so the folder follows a change of group or of its
    // file.
    group->GetFileSpec(file);
    return CPGetParentFolder(file, folder);
}

std::unique_ptr<CPCalendar> QLMAppUserLinks::OpenEventCalendar(std::string_view name)
{
    CPFileSpec folder;
    // && binds tighter than ?:, so null is the answer when either the maker or the group folder is
    // missing. folder is filled by the condition before it is passed on.
    return gEventCalendarMaker && GetGroupFolder(folder) ? gEventCalendarMaker(folder, name) : nullptr;
}

std::unique_ptr<QLMCalendar> QLMAppUserLinks::OpenSystemCalendar(std::string_view name)
{
    CPFileSpec folder;
    return gCalendarOpener && GetGroupFolder(folder) ? gCalendarOpener(folder, name) : nullptr;
}

bool QLMAppUserLinks::SendMail(std::string_view from, std::string_view to, std::string_view subject,
                               std::string_view body, std::string_view server)
{
    // A Str255 holds 255 bytes at most, which bounds the addresses, the subject and the server.
    // The body goes in a handle with its own byte count and is not held to that limit.
    Str255 sender, recipient, title, option;
    CPUTF8StringToPString(from, sender);
    CPUTF8StringToPString(to, recipient);
    CPUTF8StringToPString(subject, title);
    CPUTF8StringToPString(server, option);
    CPStackHandle text(body.data(), uint32_t(body.size()));
    return CPSendMail(sender, recipient, title, text.GetHandle(), option, false, nullptr, kCPMailUTF8);
}

bool QLMAppUserLinks::PostHttp(std::string_view url, std::string_view body, std::string& error)
{
    return fContainer.PostToServer(std::string(url), body, error);
}

QLMCompte* QLMAppUserLinks::CreateCompte(const CPFileSpec& spec)
{
    QLMCompte* compte = nullptr;
    return fContainer.CreateCompte(compte, false, spec) ? compte : nullptr;
}

// The list's own import: the kind of file read from its contents, the first-file flag
// carrying nothing more there.
bool QLMAppUserLinks::ImportIntoList(QLMCompte& compte, const CPFileSpec& file, bool)
{
    // The cast gives null both for an account without a list and for a list module of another
    // type, so either one answers false.
    auto* list = dynamic_cast<QLMCompteList*>(compte.GetListModule());
    return list && list->ImportFile(file);
}

bool QLMAppUserLinks::SaveGroupCopy(QLMUserPreferences& group, const CPFileSpec& folder, ConstStringPtr name,
                                    CPProgress*)
{
    CPFileSpec copy;
    // A nonzero result or an empty file place stops here, before SaveCopy is called.
    if (CPMakeFileSpecInFolder(folder, name, copy) || CPFileSpecIsEmpty(copy))
        return false;
    // SaveCopy's outcome is not read: true means that it returned, and an exception from it passes
    // to the caller.
    group.SaveCopy(copy, nullptr, DeviseCode(), 0, QLMUserCopyKind::kBackup);
    return true;
}

bool QLMAppUserLinks::SaveCompteCopy(QLMCompte& compte, const CPFileSpec& folder, ConstStringPtr name)
{
    CPFileSpec copy;
    // The same two tests as in SaveGroupCopy, before the account is asked to write.
    if (CPMakeFileSpecInFolder(folder, name, copy) || CPFileSpecIsEmpty(copy))
        return false;
    compte.CopyToFile(copy, DeviseCode(), 0);
    return true;
}
