/*
 * Gives each setting its key, type and default, and reads or writes it through the inherited
 * preference store calls. The mail settings combine the store with two other sources: the system
 * mail account when no server is stored, and the credential store for the password. The last
 * group's file is kept in memory, and the derived class also writes it to the store. Its Load has
 * to run before the start file is asked for, otherwise a remembered group is not seen and the
 * example or the open dialog is used.
 */
#include "app/QLMGlobalPreferences.h"

#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPSecretText.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "platform/CPCredentialStore.h"

#include <array>

// Null until it is assigned, so code that may run earlier has to test it.
QLMGlobalPreferences* gGlobalPreferences = nullptr;

namespace {
constexpr std::string_view kCheckDoIt = "QLMCheckNewVersion:DoIt";
constexpr std::string_view kCheckDelay = "QLMCheckNewVersion:Delay";
constexpr std::string_view kCheckLastDate = "QLMCheckNewVersion:LastDate";
constexpr std::string_view kHasUserAgent = "QLMWebViewHasUserAgent";
constexpr std::string_view kUserAgentBrowser = "QLMWebViewUserAgentBrowser";
constexpr std::string_view kUserAgent = "QLMWebViewUserAgent";
constexpr std::string_view kLoadOnline = "QLMLoadOnlineWebPages";
constexpr std::string_view kWelcomeSound = "QLMWelcomeSound";
constexpr std::string_view kSMTPServer = "QLMSMTP:Server";
constexpr std::string_view kSMTPPort = "QLMSMTP:Port";
constexpr std::string_view kSMTPAuthentication = "QLMSMTP:HasAuthentification";
constexpr std::string_view kSMTPLogin = "QLMSMTP:Login";
// The order top, left, bottom, right is shared with the defaults below and with the arrays in
// GetMainWindowRect and SetMainWindowRect, which are walked by the same index.
constexpr std::array<std::string_view, 4> kWindowRect = {
    "QLMMainWindow:Position:Top", "QLMMainWindow:Position:Left", "QLMMainWindow:Position:Bottom",
    "QLMMainWindow:Position:Right"};
constexpr std::array<int16_t, 4> kWindowRectDefaults = {10, 10, 500, 800};
constexpr std::string_view kLeftViewVisible = "QLMLeftView:Visible";
constexpr std::string_view kLeftSplitterH = "QLMLeftSplitter:Position:H";
constexpr std::string_view kLeftSplitterV = "QLMLeftSplitter:Position:V";
constexpr std::string_view kShowViewEnabled = "QLMShowView:Enabled";
constexpr std::string_view kShowViewTheme = "QLMShowView:Theme";
constexpr std::string_view kLastGroupPath = "QLMLastGroup:Path";

// The stored browser number minus 1 is the index here, so changing the order would change what an
// already stored number selects.
constexpr std::array<const char*, 4> kUserAgents = {
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_11_2) AppleWebKit/601.3.9 (KHTML, like Gecko) Version/9.0.2 "
    "Safari/601.3.9",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.11; rv:43.0) Gecko/20100101 Firefox/43.0",
    "Opera/9.80 (Macintosh; Intel Mac OS X 10.7.4; U; en) Presto/2.10.229 Version/11.62",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_11_2) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/49.0.2623.112 Safari/537.36",
};

constexpr int16_t kFolderNamesList = 361;
constexpr int16_t kExampleGroupName = 7;
constexpr OSType kCompanyType = CPFourCC("SOC3");
constexpr OSType kPersonalType = CPFourCC("USR3");
} // namespace

QLMGlobalPreferences::QLMGlobalPreferences() = default;
QLMGlobalPreferences::~QLMGlobalPreferences() = default;

bool QLMGlobalPreferences::GetCheckNewVersion() const
{
    // The variable starts at the same value that is passed as the default, so the answer is true
    // for a missing key even if the call leaves it alone. The other simple getters follow this
    // pattern.
    bool value = true;
    GetBoolean(kCheckDoIt, true, value);
    return value;
}
void QLMGlobalPreferences::SetCheckNewVersion(bool value) { SetBoolean(kCheckDoIt, value); }

int16_t QLMGlobalPreferences::GetCheckDelay() const
{
    int16_t value = 7;
    GetShort(kCheckDelay, 7, value);
    return value;
}
void QLMGlobalPreferences::SetCheckDelay(int16_t days) { SetShort(kCheckDelay, days); }

CPDate QLMGlobalPreferences::GetLastCheckDate() const
{
    // The time is read once, so the starting value and the default are the same date.
    const CPDate now = CPGetCurrentDate();
    CPDate value = now;
    GetDate(kCheckLastDate, now, value);
    return value;
}
void QLMGlobalPreferences::SetLastCheckDate(CPDate date) { SetDate(kCheckLastDate, date); }

bool QLMGlobalPreferences::GetWebViewHasUserAgent() const
{
    bool value = false;
    GetBoolean(kHasUserAgent, false, value);
    return value;
}
void QLMGlobalPreferences::SetWebViewHasUserAgent(bool value) { SetBoolean(kHasUserAgent, value); }

int16_t QLMGlobalPreferences::GetUserAgentBrowser() const
{
    int16_t value = 1;
    GetShort(kUserAgentBrowser, 1, value);
    return value;
}
void QLMGlobalPreferences::SetUserAgentBrowser(int16_t browser) { SetShort(kUserAgentBrowser, browser); }

bool QLMGlobalPreferences::GetUserAgent(StringPtr out)
{
    const int16_t browser = GetUserAgentBrowser();
    // The number comes from the store and may be anything. Values 1 to 4 select entries 0 to 3;
    // for others nothing is written, neither to the caller's text nor to the store.
    if (browser < 1 || browser > int16_t(kUserAgents.size()))
        return false;
    CPSetPString(out, kUserAgents[size_t(browser - 1)]);
    // This getter also writes the store, which is why it is not const.
    SetUserAgent(out);
    return true;
}
void QLMGlobalPreferences::SetUserAgent(ConstStringPtr text) { SetString(kUserAgent, text); }

bool QLMGlobalPreferences::GetLoadOnlineWebPages() const
{
    bool value = true;
    GetBoolean(kLoadOnline, true, value);
    return value;
}
void QLMGlobalPreferences::SetLoadOnlineWebPages(bool value) { SetBoolean(kLoadOnline, value); }

bool QLMGlobalPreferences::GetSMTPSettings(StringPtr server, int32_t& port, bool& authentication, StringPtr login,
                                           CPSecretText& password) const
{
    // The server key alone decides the source: without it, any stored port, flag or login is
    // passed over and the system account fills all five results.
    if (!HasValue(kSMTPServer)) {
        CPGetSystemMailAccount(server, port, authentication, login, password);
        return true;
    }
    GetString(kSMTPServer, nullptr, server);
    // 25 is the standard SMTP port. As an example of the correction below, port 50000 kept in 16
    // signed bits reads back as -15536, and adding 65536 gives 50000 again.
    GetLong(kSMTPPort, 25, port);
    // Earlier versions kept the port in 16 signed bits: ports above 32767 were written negative.
    if (port < 0 && port >= -32768)
        port += 65536;
    GetBoolean(kSMTPAuthentication, false, authentication);
    // Login and password are emptied first, so whatever the caller's buffers held does not survive
    // on the paths that read neither. A zero length byte makes the Pascal string empty.
    login[0] = 0;
    password.Clear();
    // A stored flag, false too, keeps the login stored with it. The password is asked of the desktop's keyring
    // only when the server wants one: asking may bring up the keyring's own prompt.
    if (HasValue(kSMTPAuthentication))
        GetString(kSMTPLogin, nullptr, login);
    // Server and login must both be read by now because together they are the lookup key.
    // SetSMTPSettings stores the password under the same pair, converted the same way.
    if (authentication)
        CPGetCredentialStore().FindPassword(CPPStringToUTF8String(server), CPPStringToUTF8String(login), password);
    return true;
}

void QLMGlobalPreferences::SetSMTPSettings(ConstStringPtr server, int32_t port, bool authentication,
                                           ConstStringPtr login, std::string_view password)
{
    // Once a server is stored, GetSMTPSettings stops using the system mail account.
    SetString(kSMTPServer, server);
    SetLong(kSMTPPort, port);
    // The flag is written even when false, because its presence is what makes GetSMTPSettings read
    // the login back.
    SetBoolean(kSMTPAuthentication, authentication);
    SetString(kSMTPLogin, login);
    // Without authentication there is no password to keep and the keyring is left alone (a first write makes the
    // desktop ask for a new keyring's password); one stored earlier stays as it is.
    if (authentication)
        CPGetCredentialStore().StorePassword(CPPStringToUTF8String(server), CPPStringToUTF8String(login), password);
}

bool QLMGlobalPreferences::GetWelcomeSound() const
{
    bool value = true;
    GetBoolean(kWelcomeSound, true, value);
    return value;
}
void QLMGlobalPreferences::SetWelcomeSound(bool value) { SetBoolean(kWelcomeSound, value); }

bool QLMGlobalPreferences::GetStartGroupFile(CPFileSpec& out)
{
    // The remembered group comes first, and the user is asked only when there is no example
    // either. An example found here is not remembered as the last group.
    if (HasLastGroup() && GetLastGroupFile(out))
        return true;
    if (GetExampleGroupFile(1, out))
        return true;
    return AskGroupFile(out);
}

void QLMGlobalPreferences::SetLastGroupFile(const CPFileSpec& file)
{
    // This version remembers the file in memory only; QLM5GlobalPreferences adds the write to the
    // store.
    fLastGroup = file;
    fHasLastGroup = true;
}

bool QLMGlobalPreferences::GetLastGroupFile(CPFileSpec& out)
{
    // The flag, not the content of fLastGroup, tells whether there is a file. The caller's value
    // is left alone when there is none.
    if (!fHasLastGroup)
        return false;
    out = fLastGroup;
    return true;
}

bool QLMGlobalPreferences::GetLastGroupFile(CPFileSpec& out) const
{
    // Going through the non-const virtual method lets an override in a derived class answer const
    // callers too. The versions here only read members, so removing const changes nothing.
    return const_cast<QLMGlobalPreferences*>(this)->GetLastGroupFile(out);
}

bool QLMGlobalPreferences::GetExampleGroupFile(int16_t n, CPFileSpec& out) const
{
    // Only example 1 exists, and without the examples folder there is nothing to look in.
    if (n != 1 || !CPFolderExists(fExamplesFolder))
        return false;
    Str255 name;
    // The list item gives the name without its extension: an item reading Demo would give
    // Demo.soc. The first byte is the length, so zero means blank.
    GetAppListString(kFolderNamesList, kExampleGroupName, name);
    // The item is blank in the string table as shipped: the example's own name.
    std::string file = (name[0] ? CPPStringToUTF8String(name) : std::string("Pelvarion")) + ".soc";
    // The result is built in a local, so the caller's file is unchanged when it cannot be made.
    CPFileSpec spec;
    if (!CPMakeFileSpecInFolderUTF8(fExamplesFolder, file, spec))
        return false;
    out = spec;
    return true;
}

bool QLMGlobalPreferences::GetMainWindowRect(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right) const
{
    // The pointers follow the order of kWindowRect, so each key fills its own side.
    std::array<int16_t*, 4> outs = {&top, &left, &bottom, &right};
    bool all = true;
    // The read stands to the left of the && so that it runs on every pass. If Top is missing, the
    // result is false but Left, Bottom and Right are still read; with the operands swapped they
    // would be skipped.
    for (size_t i = 0; i < kWindowRect.size(); ++i)
        all = GetShort(kWindowRect[i], kWindowRectDefaults[i], *outs[i]) && all;
    return all;
}

void QLMGlobalPreferences::SetMainWindowRect(int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    // Same order as kWindowRect; a swap here would store a side under another side's key.
    const std::array<int16_t, 4> values = {top, left, bottom, right};
    for (size_t i = 0; i < kWindowRect.size(); ++i)
        SetShort(kWindowRect[i], values[i]);
}

void QLMGlobalPreferences::SetLeftViewVisible(bool value) { SetBoolean(kLeftViewVisible, value); }
bool QLMGlobalPreferences::IsLeftViewVisible() const
{
    bool value = true;
    GetBoolean(kLeftViewVisible, true, value);
    return value;
}
void QLMGlobalPreferences::SetLeftSplitterH(int32_t value) { SetLong(kLeftSplitterH, value); }
int32_t QLMGlobalPreferences::GetLeftSplitterH() const
{
    // The fallback width stands both here and in the call below, and the two have to be changed
    // together.
    int32_t value = 220;
    GetLong(kLeftSplitterH, 220, value);
    return value;
}
void QLMGlobalPreferences::SetLeftSplitterV(int32_t value) { SetLong(kLeftSplitterV, value); }
int32_t QLMGlobalPreferences::GetLeftSplitterV() const
{
    // As above, 200 is written twice and both must agree.
    int32_t value = 200;
    GetLong(kLeftSplitterV, 200, value);
    return value;
}
void QLMGlobalPreferences::SetShowViewEnabled(bool value) { SetBoolean(kShowViewEnabled, value); }
bool QLMGlobalPreferences::IsShowViewEnabled() const
{
    bool value = true;
    GetBoolean(kShowViewEnabled, true, value);
    return value;
}
void QLMGlobalPreferences::SetShowViewTheme(ConstStringPtr theme) { SetString(kShowViewTheme, theme); }
void QLMGlobalPreferences::GetShowViewTheme(StringPtr out) const { GetString(kShowViewTheme, nullptr, out); }

// The caller's own value serves as the default, so it must be set before the call: a caller that
// starts with 300 still has 300 when the key is absent.
bool QLMGlobalPreferences::GetValue(std::string_view key, int32_t& out) const { return GetLong(key, out, out); }
void QLMGlobalPreferences::SetValue(std::string_view key, int32_t value) { SetLong(key, value); }

void QLM5GlobalPreferences::Load()
{
    // The flag is cleared first, so loading again without a stored path forgets the earlier group.
    // The members are then set directly, since SetLastGroupFile would write the path straight back
    // to the store.
    fHasLastGroup = false;
    CPFileSpec spec;
    if (GetFileSpec(kLastGroupPath, spec)) {
        fLastGroup = spec;
        fHasLastGroup = true;
    }
}

void QLM5GlobalPreferences::SetLastGroupFile(const CPFileSpec& file)
{
    // Memory is updated first, then the store under the key that Load reads at a later start.
    QLMGlobalPreferences::SetLastGroupFile(file);
    SetFileSpec(kLastGroupPath, file);
}

// The class name in the call is needed: without it the method would call itself endlessly.
bool QLM5GlobalPreferences::GetLastGroupFile(CPFileSpec& out) { return QLMGlobalPreferences::GetLastGroupFile(out); }

bool QLM5GlobalPreferences::AskGroupFile(CPFileSpec& out)
{
    Str255 message;
    GetAppListString(353, 1, message);
    // The count passed to the dialog below must match the number of types listed here.
    const OSType types[] = {kCompanyType, kPersonalType};
    CPFileSpec chosen;
    // Without a chosen file, the remembered group and the caller's value both stay as they were.
    if (!CPAskFileToOpen(message, nullptr, types, 2, chosen))
        return false;
    // The choice is remembered at once, in memory and in the store, so GetStartGroupFile finds it
    // next time without asking.
    SetLastGroupFile(chosen);
    out = chosen;
    return true;
}
