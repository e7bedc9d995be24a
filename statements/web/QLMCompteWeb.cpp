/*
 * Runs the commands of an account's bank web page: browsing, entering the stored identifier,
 * reading a balance from the selected text and moving the import filter date. DoCommand sends a
 * command to a method or straight to fWebView, which may be null and is tested first;
 * GetCommandStatus decides what is enabled. Settings belong to the account: a method reads a copy
 * of the record, changes one field and writes the whole back. Text passes between the UTF-8 of the
 * view and messages and the Mac Roman Pascal strings of the records.
 */
#include "statements/web/QLMCompteWeb.h"

#include "core/CPAlerts.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPFilePath.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "net/http/CPHtmlHelpers.h"
#include "statements/web/QLMCompteWebView.h"

#include <cctype>

namespace {
enum : CPCommandID {
    kWebCopyCommand = 13, kWebHomeCommand = 990, kWebBackCommand = 991, kWebForwardCommand = 992, kWebReloadCommand = 993,
    kWebStopCommand = 994, kWebAddressCommand = 995, kWebRememberCommand = 996, kWebBrowserCommand = 997, kWebLargerCommand = 998,
    kWebSmallerCommand = 999, kWebNeverCommand = 930, kWebBalanceCommand = 4200, kWebLoginCommand = 4201,
    kWebResetDateCommand = 3421, kWebDateBackCommand = 3423,
};
constexpr CPDate kWebDaySeconds = 86400;
// One flag for the whole program, not one per module; the code here only turns it on.
bool gWebDebugMode = false;

// Returns its own output buffer so that a literal can be converted inside a call. The buffer must
// live as long as the result is used.
Str255& WebText(std::string_view utf8, Str255& out)
{
    CPUTF8StringToPString(utf8, out);
    return out;
}

std::string WebLower(std::string_view text)
{
    std::string out(text);
    // The cast matters for accented bytes, as tolower is undefined for a negative char.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The host of an "https://" address, lower case; empty for any other address.
std::string WebSecureHost(std::string_view address)
{
    constexpr std::string_view kScheme = "https://";
    if (WebLower(address.substr(0, kScheme.size())) != kScheme)
        return {};
    std::string_view rest = address.substr(kScheme.size());
    // The order of the cuts counts. The path goes first, so that an '@' inside it is not taken for
    // the end of a user part; the port goes last, since a user part may hold a colon too. After
    // the scheme, "me:x@Host:443/a@b" gives "host".
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (const size_t colon = rest.find(':'); colon != std::string_view::npos)
        rest = rest.substr(0, colon);
    return WebLower(rest);
}

// "Indiquez le compte": one account of the group.
bool WebChooseCompte(QLMUserPreferences& group, const CPFileSpec&, CPFileSpec& out)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs)
        return false;
    std::vector<CPFileSpec> specs;
    group.GetCompteFileSpecs(specs, false);
    // Lines are built in the order of specs, so the dialog's choice, counted from 1, finds its
    // file at chosen - 1.
    std::vector<CPPString> lines;
    for (const CPFileSpec& spec : specs) {
        Str255 name = {0};
        CPGetFileName(spec, name, true);
        lines.emplace_back(name);
    }
    Str255 title;
    int16_t chosen = 0;
    if (!dialogs->ChooseItem(WebText("Indiquez le compte", title), lines, chosen) || chosen < 1 ||
        size_t(chosen) > specs.size())
        return false;
    out = specs[size_t(chosen - 1)];
    return true;
}

// The host of any address with a scheme, lower case.
std::string WebAnyHost(std::string_view address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return {};
    // The scheme is swapped for https only to reuse the parsing above, so an http address gives
    // its host too. Text without "://" gives none.
    return WebSecureHost("https://" + std::string(address.substr(scheme + 3)));
}
} // namespace

bool QLMCompteWeb::IsDebugMode() { return gWebDebugMode; }

void QLMCompteWeb::SetDebugMode() { gWebDebugMode = true; }

QLMCompteWeb::QLMCompteWeb(QLMCompte& compte, bool registered)
    : QLMCompteModule(compte, kModuleId), fRegistered(registered)
{
    if (fRegistered)
        compte.SetModuleSlot(QLMCompteModuleSlot::kWeb, this);
    Str255 question;
    // Holding Option while the module is created offers the debug mode, which then holds for the
    // other web modules as well.
    if ((CPGetCurrentKeyModifiers() & kCPOptionKey) && CPAskOkCancel(WebText("Activer le mode debug ?", question)))
        SetDebugMode();
}

QLMCompteWeb::~QLMCompteWeb()
{
    // Another module may have taken the slot since; clearing it only while it still points here
    // leaves that one in place.
    if (fRegistered && GetCompte().GetModuleSlot(QLMCompteModuleSlot::kWeb) == this)
        GetCompte().SetModuleSlot(QLMCompteModuleSlot::kWeb, nullptr);
}

QLMUserPreferences* QLMCompteWeb::GetGroupDocument() const
{
    // Null when the account has no group or the group is of another type, so a caller has to test
    // the result.
    return dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup());
}

void QLMCompteWeb::OpenModule(CPWindow* window)
{
    Open(window);
    if (!window) {
        Str255 title;
        if (CPWindow* own = GetWindow())
            own->SetTitle(WebText("Site web banque", title));
    }
}

QLMComptePointagePrefs QLMCompteWeb::ReadSettings() const
{
    QLMComptePointagePrefs prefs;
    // The defaults are set before the account's record is read, so that a field the read leaves
    // alone still has a usable value. The result is a copy: a change counts only once it is given
    // to SetPointagePrefs.
    InitQLMComptePointagePrefs(prefs);
    InitQLMComptePointagePrefsDefaults(prefs);
    GetCompte().GetPointagePrefs(prefs);
    return prefs;
}

bool QLMCompteWeb::IsWebAddress(std::string_view address)
{
    // An empty address is accepted, so a caller that needs a real one tests for that itself.
    // Otherwise the text before the first colon decides, in either case: "HTTPS:" passes, while a
    // bare host name, having no colon, is refused.
    if (address.empty())
        return true;
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(address.substr(0, colon));
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

bool QLMCompteWeb::LoadAddress(std::string_view address)
{
    // True means that the view was given the address, not that the page has loaded.
    if (!fWebView || !IsWebAddress(address))
        return false;
    fWebView->SetURL(address);
    return true;
}

void QLMCompteWeb::GoToBankSite()
{
    const QLMComptePointagePrefs settings = ReadSettings();
    // LoadAddress accepts an empty address, hence the second test: without it, an account with no
    // bank site would never get the notice below.
    if (LoadAddress(settings.TextView(QLMComptePointagePrefs::url)) &&
        !settings.TextView(QLMComptePointagePrefs::url).empty())
        return;
    // No address (or none the view may load): said where a blank page would be.
    static constexpr std::string_view kNoBankSite =
        "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: sans-serif; margin: 2em\">"
        "<p><b>Aucun site web n'est indiqué pour la banque de ce compte.</b></p>"
        "<p>Indiquez son adresse dans « Préférences du compte… » du menu « Compte », onglet « Relevé Internet » "
        "(« Site web de votre banque »), ou tapez-la dans le champ d'adresse ci-dessus.</p></body></html>";
    // Given to the view directly, because LoadAddress would refuse the data scheme. Base64 keeps
    // the quotes, spaces and accents of the HTML out of the address.
    if (fWebView)
        fWebView->SetURL("data:text/html;charset=utf-8;base64," +
                         CPEncodeBase64({reinterpret_cast<const uint8_t*>(kNoBankSite.data()), kNoBankSite.size()},
                                        false));
}

void QLMCompteWeb::OpenAddress(std::string_view address)
{
    if (!LoadAddress(address))
        return;
    QLMComptePointagePrefs prefs = ReadSettings();
    // The question is asked only while the account has no bank address, so a stored one is not
    // replaced this way.
    if (!prefs.TextView(QLMComptePointagePrefs::url).empty())
        return;
    Str255 question;
    if (!CPAskYesNo(WebText("Voulez-vous définir l'adresse de ce site comme l'adresse par défaut de votre banque ?",
                         question)))
        return;
    Str255 url;
    // The address kept is the one the view reports, not the one typed. The view exists here, since
    // LoadAddress returned true.
    CPUTF8StringToPString(fWebView->GetURL(), url);
    prefs.SetText(QLMComptePointagePrefs::url, CPPStringView(url));
    GetCompte().SetPointagePrefs(prefs);
}

// Unlike OpenAddress, replaces an address already stored, and without asking.
void QLMCompteWeb::StoreBankAddress(std::string_view address)
{
    QLMComptePointagePrefs prefs = ReadSettings();
    Str255 url;
    CPUTF8StringToPString(address, url);
    prefs.SetText(QLMComptePointagePrefs::url, CPPStringView(url));
    GetCompte().SetPointagePrefs(prefs);
}

void QLMCompteWeb::OpenInBrowser(std::string_view address)
{
    Str255 url;
    CPOpenURL(WebText(address, url));
}

bool QLMCompteWeb::IsBankPage(std::string_view address, std::string_view bankAddress)
{
    const std::string page = WebSecureHost(address);
    const std::string bank = WebAnyHost(bankAddress);
    if (page.empty() || bank.empty())
        return false;
    return page == bank || (page.size() > bank.size() && page.compare(page.size() - bank.size(), bank.size(), bank) == 0 &&
                            page[page.size() - bank.size() - 1] == '.');
}

void QLMCompteWeb::EnterIdentifier()
{
    if (!fWebView)
        return;
    QLMComptePointagePrefs prefs = ReadSettings();
    const std::string login = CPMacRomanBytesToUTF8(prefs.TextView(QLMComptePointagePrefs::login));
    if (!login.empty()) {
        // With no bank address stored, IsBankPage is false for any page, so the identifier is not
        // entered and a beep answers.
        const std::string bank = CPMacRomanBytesToUTF8(prefs.TextView(QLMComptePointagePrefs::url));
        // Only the bank's own pages, over https, receive the identifier.
        if (!IsBankPage(fWebView->GetURL(), bank)) {
            CPBeep();
            return;
        }
        fWebView->InsertText(login);
        return;
    }
    // With no identifier stored, the text selected in the page is offered as the one to keep. It
    // goes to the settings and is not typed into the page.
    const std::string selection = fWebView->CopySelectionText();
    if (selection.empty())
        return;
    Str255 question;
    if (!CPAskOkCancel(WebText("Aucun identifiant n'est défini dans les préférences. Voulez-vous mémoriser celui-ci ?",
                            question)))
        return;
    Str255 text;
    CPUTF8StringToPString(selection, text);
    prefs.SetText(QLMComptePointagePrefs::login, CPPStringView(text));
    GetCompte().SetPointagePrefs(prefs);
}

bool QLMCompteWeb::ParseBalance(std::string_view selection, double& out)
{
    std::string kept;
    // Spaces, currency signs and letters drop out, and at most 255 characters are kept, the most a
    // Str255 can hold.
    for (const char c : selection)
        if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.')
            if (kept.size() < 255)
                kept += c;
    // When both signs occur, the dots are taken as thousands separators: "1.234,56 €" is kept as
    // "1.234,56" and becomes "1234,56". A dot without a comma stays, as in "1234.56".
    if (kept.find('.') != std::string::npos && kept.find(',') != std::string::npos)
        std::erase(kept, '.');
    Str255 text;
    CPSetPString(text, kept);
    return !kept.empty() && CPPStringToNumber(text, out);
}

void QLMCompteWeb::ReadBalance()
{
    if (!fWebView)
        return;
    CPFileSpec own;
    GetCompte().GetFileSpec(own);
    const std::string selection = fWebView->CopySelectionText();
    if (selection.empty())
        return;
    double amount = 0.0;
    Str255 message;
    // The text is parsed before an account is asked for, so that an unreadable one stops here with
    // its alert. A cancelled choice or a failed write ends without a message.
    if (!ParseBalance(selection, amount)) {
        CPShowAlert(WebText("Impossible de lire le solde !", message));
        return;
    }
    QLMUserPreferences* group = GetGroupDocument();
    CPFileSpec chosen;
    if (!group || !WebChooseCompte(*group, own, chosen))
        return;
    // The balance goes to the chosen account, which need not be the module's own, under the
    // current date.
    if (!group->WriteStatementBalance(chosen, CPGetCurrentDate(), amount))
        return;
    Str255 amountText;
    CPNumberToPString(amountText, group->GetDecimals(), group->UsesThousandsSeparator(), amount);
    const std::string name = CPGetUTF8FileName(chosen, true);
    // The amount is Mac Roman and the name UTF-8, so the amount is converted before they are
    // joined: WebText takes UTF-8 throughout.
    CPShowAlert(WebText("Le solde de " + CPMacRomanBytesToUTF8(CPPStringView(amountText)) +
                         " a été mémorisé pour le compte " + name + " !",
                     message));
}

void QLMCompteWeb::DownloadFinished(const CPFileSpec& file)
{
    if (!fWebView || !fWebView->IsTargetSet())
        return;
    Str255 pdf;
    // A PDF ends here; reconciliation is offered only for other files.
    if (CPFileNameEndsWith(file, CPSetPString(pdf, ".pdf"), false))
        return;
    Str255 question;
    if (CPAskYesNo(WebText("Relevé téléchargé, souhaitez-vous procéder au rapprochement maintenant ?", question)))
        ShowReconciliation();
}

void QLMCompteWeb::MoveFilterDateBack()
{
    QLMCompteInternetPrefs prefs;
    GetCompte().GetInternetPrefs(prefs);
    // Expects a date to be set: 0 stands for none, and GetCommandStatus disables the command then.
    // Dates count seconds, so 86400 less is one day earlier.
    prefs.Set(QLMCompteInternetPrefs::importDate, CPDate(prefs.Get(QLMCompteInternetPrefs::importDate) - kWebDaySeconds));
    GetCompte().SetInternetPrefs(prefs);
}

bool QLMCompteWeb::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    marked = false;
    QLMCompteInternetPrefs internet;
    GetCompte().GetInternetPrefs(internet);
    const CPDate importDate = internet.Get(QLMCompteInternetPrefs::importDate);
    switch (command) {
    case kWebBackCommand:
        enabled = fWebView && fWebView->CanGoBack();
        return true;
    case kWebForwardCommand:
        enabled = fWebView && fWebView->CanGoForward();
        return true;
    case kWebReloadCommand:
    case kWebStopCommand:
    case kWebHomeCommand:
    case kWebAddressCommand:
    case kWebLoginCommand:
        // Enabled even without a view: the code behind these commands tests fWebView itself and
        // then does nothing.
        enabled = true;
        return true;
    case kWebRememberCommand:
    case kWebBrowserCommand:
        enabled = !GetEnteredAddress().empty();
        return true;
    case kWebResetDateCommand: {
        Str255 current;
        GetCommandText(command, current);
        std::string text = current[0] ? std::string(CPPStringView(current)) : std::string("Réinitialiser la date de filtrage ()");
        if (!current[0]) {
            // The literal is UTF-8; it is converted so that it matches a title read back from the
            // command and can be joined to the date's bytes.
            Str255 initial;
            text = std::string(CPPStringView(WebText(text, initial)));
        }
        // The title read back may hold the date added by an earlier call, so the parenthesis and
        // the space before it are cut first, or the dates would pile up. "Titre (A)" becomes
        // "Titre", then "Titre (B)"; with no date set it stays "Titre".
        if (const size_t open = text.find('('); open != std::string::npos) {
            text.resize(open);
            if (!text.empty() && text.back() == ' ')
                text.pop_back();
        }
        if (importDate != 0) {
            Str255 date;
            CPDateToPString(importDate, date);
            text += " (" + std::string(CPPStringView(date)) + ")";
        }
        Str255 out;
        SetCommandText(command, CPSetPString(out, text));
        enabled = importDate != 0;
        return true;
    }
    case kWebDateBackCommand:
        enabled = importDate != 0;
        return true;
    case kWebLargerCommand:
        enabled = fWebView && fWebView->CanMakeTextLarger();
        return true;
    case kWebSmallerCommand:
        enabled = fWebView && fWebView->CanMakeTextSmaller();
        return true;
    case kWebBalanceCommand:
    case kWebCopyCommand:
        enabled = fWebView != nullptr;
        return true;
    case kWebNeverCommand:
        // Disabled in every state; DoCommand still claims the command, so it does not reach the
        // base class.
        enabled = false;
        return true;
    default:
        return QLMCompteModule::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMCompteWeb::DoCommand(CPCommandID command)
{
    // True means that the command was dealt with here, even when there was no view to act on; only
    // unknown commands go to the base class.
    switch (command) {
    case kWebBackCommand:
        if (fWebView)
            fWebView->GoBack();
        return true;
    case kWebForwardCommand:
        if (fWebView)
            fWebView->GoForward();
        return true;
    case kWebReloadCommand:
        if (fWebView)
            fWebView->Reload();
        return true;
    case kWebStopCommand:
        if (fWebView)
            fWebView->StopLoading();
        return true;
    case kWebHomeCommand:
        GoToBankSite();
        return true;
    case kWebRememberCommand:
        StoreBankAddress(GetEnteredAddress());
        return true;
    case kWebBrowserCommand:
        OpenInBrowser(GetEnteredAddress());
        return true;
    case kWebResetDateCommand: {
        QLMCompteInternetPrefs prefs;
        GetCompte().GetInternetPrefs(prefs);
        // With the date at 0, the next GetCommandStatus disables both date commands and leaves the
        // date out of the title.
        prefs.Set(QLMCompteInternetPrefs::importDate, CPDate(0));
        GetCompte().SetInternetPrefs(prefs);
        return true;
    }
    case kWebDateBackCommand:
        MoveFilterDateBack();
        return true;
    case kWebAddressCommand:
        OpenAddress(GetEnteredAddress());
        return true;
    case kWebLargerCommand:
        if (fWebView)
            fWebView->MakeTextLarger();
        return true;
    case kWebSmallerCommand:
        if (fWebView)
            fWebView->MakeTextSmaller();
        return true;
    case kWebLoginCommand:
        EnterIdentifier();
        return true;
    case kWebBalanceCommand:
        ReadBalance();
        return true;
    case kWebCopyCommand:
        if (fWebView)
            fWebView->Copy();
        return true;
    case kWebNeverCommand:
        return true;
    default:
        return QLMCompteModule::DoCommand(command);
    }
}
