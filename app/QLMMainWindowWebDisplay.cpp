/*
 * Shows a web page in a display's pane, with an optional strip of buttons and a status band in the
 * window's bottom view. A registered maker turns the display's row into an address through
 * QLMFindWebDisplayPage, then builds the display, or a notice when there is no page. The web view
 * reports address, status and end of loading back to the display that owns it. Commands from the
 * strip reach the view through GetCommandStatus and ExecuteCommand.
 */
#include "app/QLMMainWindowWebDisplay.h"

#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowNoticeDisplay.h"
#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "ui/CPButton.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWebStatusView.h"
#include "ui/CPWebView.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace {
constexpr int32_t kWebPaneId = 1;
constexpr int32_t kStatusPaneId = 2;
constexpr int32_t kToolbarPaneId = 3;
constexpr int16_t kStatusHeight = 16;
constexpr int16_t kItemTop = 4, kItemHeight = 26, kButtonWidth = 50, kNavigationWidth = 80;
constexpr CPCommandID kPageSetupCommand = 8;
constexpr CPCommandID kPrintCommand = 9;
constexpr CPCommandID kPreviewCommand = 930;
constexpr CPCommandID kHomeCommand = 990;
constexpr CPCommandID kBackCommand = 991;
constexpr CPCommandID kForwardCommand = 992;
constexpr CPCommandID kReloadCommand = 993;
constexpr CPCommandID kStopCommand = 994;
constexpr CPCommandID kLoadAddressCommand = 995;
constexpr CPCommandID kBrowserCommand = 997;

// The strip's picture buttons, left to right, then the browser one at the right.
struct WebButton {
    const char* picture;
    const char* toolTip;
    CPCommandID command;
};
constexpr WebButton kLeftButtons[] = {
    {"vtb_web_home.tiff", "Retourner à la page de départ", kHomeCommand},
    {"vtb_web_reload.tiff", "Actualiser la page courante", kReloadCommand},
    {"vtb_web_stop.tiff", "Arrêter le chargement de la page en cours", kStopCommand},
};
constexpr WebButton kBrowserButton = {"vtb_web_browser.tiff", "Afficher la page courante dans le navigateur par défaut",
                                      kBrowserCommand};
// Local addresses are this prefix followed by the plain path, so cutting off its length gives a
// path for the file system.
constexpr std::string_view kFileScheme = "file://";
// The sites of the welcome tree and the editions' pages: one "id address" a
// line; an address without a scheme is a page of the help.
constexpr std::string_view kSitesFile = "sites.txt";

// The scheme of an address, lower case; empty without one.
std::string SchemeOf(std::string_view address)
{
    // Requires "://", so a bare "name:" counts as having no scheme, and so does text that begins
    // with the separator.
    const size_t colon = address.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme(address.substr(0, colon));
    for (char& c : scheme) {
        // A character that no scheme may hold shows that the "://" found belongs to something
        // later, such as an address inside a query. The cast is needed because isalnum is
        // undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// Lower case without diacritics: ASCII and the Latin-1 letters, as UTF-8.
std::string Folded(std::string_view text)
{
    // The two tables go together by index: a letter found in kAccented[k] becomes kPlain[k].
    static constexpr std::string_view kAccented[] = {"àáâãäå", "ç", "èéêë", "ìíîï", "ñ", "òóôõöø", "ùúûü", "ýÿ"};
    static constexpr char kPlain[] = {'a', 'c', 'e', 'i', 'n', 'o', 'u', 'y'};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += char(std::tolower(byte));
            ++i;
            continue;
        }
        // The lead byte gives the length of the UTF-8 sequence. It is then held to what is left,
        // so a sequence cut off at the end of the text is not read past it.
        size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        length = std::min(length, text.size() - i);
        std::string letter(text.substr(i, length));
        // The upper-case Latin-1 letters are their lower-case ones less 0x20 in the second byte.
        if (letter.size() == 2 && static_cast<unsigned char>(letter[0]) == 0xC3 &&
            static_cast<unsigned char>(letter[1]) >= 0x80 && static_cast<unsigned char>(letter[1]) < 0x9F)
            letter[1] = char(static_cast<unsigned char>(letter[1]) + 0x20);
        // É is C3 89, which the step above makes C3 A9, é; that is in the third group, so plain
        // becomes e. The search moves two bytes at a time because each letter in the table takes
        // two, and a step of one could match halves of two neighbours.
        char plain = 0;
        for (size_t k = 0; k < std::size(kAccented) && !plain; ++k)
            for (size_t at = 0; at < kAccented[k].size(); at += 2)
                if (kAccented[k].substr(at, 2) == letter)
                    plain = kPlain[k];
        // A letter outside the table is kept with its bytes, so two names that share it still
        // compare equal.
        out += plain ? std::string(1, plain) : letter;
        i += length;
    }
    return out;
}

// The display's web view: its status in the window's bottom bar, its address
// in the strip, and the links to the publisher's sites handed to the system.
class QLMDisplayWebView : public CPWebView {
public:
    QLMDisplayWebView(QLMMainWindowWebDisplay& display, CPCommandHandler* handler, CPWindow* window,
                      CPPaneContainer* parent, int16_t top, int16_t width, int16_t height)
        : CPWebView(handler, window, parent, kWebPaneId, 0, top, width, height, kCPWidthFollows | kCPHeightFollows),
          fDisplay(display)
    {
    }

    // The link's own address goes to the system as the page gave it.
    bool ShouldLoadRequest(std::string_view host, std::string_view path, std::string_view query,
                           std::string_view pageURL, std::string_view url) override
    {
        // False keeps the page where it is, the link having gone to the system. Hosts not on the
        // list are left to the toolkit's own decision.
        if (!QLMIsExternalLinkHost(fDisplay.GetLinkHosts(), host))
            return CPWebView::ShouldLoadRequest(host, path, query, pageURL, url);
        // Without an address nothing is opened, but the view still does not follow the link.
        if (!url.empty())
            CPGetPlatformServices().OpenURL(url);
        return false;
    }
    void AddressChanged(std::string_view url) override
    {
        CPWebView::AddressChanged(url);
        fDisplay.SetAddressText(url);
    }
    void LoadFinished() override
    {
        CPWebView::LoadFinished();
        fDisplay.PageLoaded();
    }

private:
    void StatusChanged() override { fDisplay.ShowStatus(); }

    QLMMainWindowWebDisplay& fDisplay;
};

// Only local files can be found missing; any other address passes unchecked. The error code keeps
// is_regular_file from throwing, and a path that cannot be examined, or is a folder, counts as
// missing.
bool IsMissingFile(std::string_view address)
{
    if (!address.starts_with(kFileScheme))
        return false;
    std::error_code error;
    return !std::filesystem::is_regular_file(std::string(address.substr(kFileScheme.size())), error);
}

// A page of the installed help; none when the help has no such file.
QLMWebDisplayPage HelpPage(const QLMMainWindowApplication& application, std::string_view path)
{
    // The folder is worked out only for a local address that ends in the path asked for, with a
    // slash before it. With path a/b.html and a file at /h/fr/a/b.html, 8 characters and the slash
    // come off the end, leaving /h/fr. Otherwise helpFolder stays empty.
    QLMWebDisplayPage page;
    std::string address = application.GetHelpURLForPath(path);
    if (address.empty() || IsMissingFile(address))
        return page;
    // The help folder is what the page's address holds before the page's path.
    if (address.starts_with(kFileScheme) && address.size() > path.size() + kFileScheme.size() &&
        address.ends_with(path) && address[address.size() - path.size() - 1] == '/')
        page.helpFolder = address.substr(kFileScheme.size(), address.size() - kFileScheme.size() - path.size() - 1);
    // Moved only now, since the folder above is cut from the same string.
    page.address = std::move(address);
    return page;
}

QLMWebDisplayPage DocumentationFile(const QLMMainWindowApplication& application, std::string_view name)
{
    CPFileSpec folder;
    if (!application.GetDocumentationFolder(folder))
        return {};
    // The path is appended as it is, without escaping, which Reload expects when it takes the
    // scheme off again.
    const std::string address =
        std::string(kFileScheme) + (std::filesystem::path(CPFileSpecToUTF8Path(folder)) / std::string(name)).string();
    if (IsMissingFile(address))
        return {};
    return {address, {}};
}

// The address the help's site list gives the id.
QLMWebDisplayPage ConfiguredSite(const QLMMainWindowApplication& application, int16_t displayId)
{
    // The list is itself a page of the help, so without it no site is configured.
    const QLMWebDisplayPage list = HelpPage(application, kSitesFile);
    if (list.address.empty())
        return {};
    std::ifstream in(list.address.substr(kFileScheme.size()));
    for (std::string line; std::getline(in, line);) {
        int16_t id = 0;
        // The id must open the line: a blank line, one that begins with a space or a number too
        // large for int16_t gives an error and is skipped. After the call, end points just past
        // the digits, where the address starts.
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        if (error != std::errc() || id != displayId)
            continue;
        std::string_view address(end, size_t(line.data() + line.size() - end));
        while (!address.empty() && (address.front() == ' ' || address.front() == '\t'))
            address.remove_prefix(1);
        // The carriage return goes too, as getline leaves it on lines that end in CR LF.
        while (!address.empty() && (address.back() == ' ' || address.back() == '\r'))
            address.remove_suffix(1);
        // The first line with the id decides; if it has no address, later lines are not tried.
        if (address.empty())
            return {};
        if (address.find("://") == std::string_view::npos)
            return HelpPage(application, address);
        return {std::string(address), {}};
    }
    return {};
}

std::string ShopAddress(const QLMMainWindowApplication& application)
{
    // The cast gives null both without a current group and for a group that has no shop, and
    // either way the address is empty.
    const auto* shop = dynamic_cast<const QLMMainWindowShopSite*>(application.GetCurrentGroup());
    return shop ? shop->GetShopAddress() : std::string();
}

// One maker for each display class. The lambda captures nothing and takes what it needs from its
// arguments, so a maker holds no state between calls.
template <class Display>
QLMDisplayMaker MakerOf()
{
    return [](QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
              void*) -> std::unique_ptr<QLMMainWindowDisplay> {
        QLMMainWindowApplication& application = window.GetApplication();
        QLMWebDisplayPage page = QLMFindWebDisplayPage(application, displayId);
        if (page.address.empty()) {
            // A row of the outline says why it has nothing to show, rather than leave the area blank.
            const std::string notice = QLMMissingPageNotice(displayId);
            // With neither a page nor a notice, null tells the caller that there is no display to
            // show.
            if (notice.empty())
                return nullptr;
            return std::make_unique<QLMMainWindowNoticeDisplay>(window, itemId, displayId, container, &application,
                                                                notice);
        }
        // A page was found, so the row exists; it is looked up again only for its toolbar flag.
        const QLMDisplayRow* row = QLMFindDisplayRow(displayId);
        return std::make_unique<Display>(window, itemId, displayId, container, application, std::move(page.address),
                                         row && row->toolbar, std::move(page.helpFolder));
    };
}
} // namespace

QLMMainWindowWebDisplay::QLMMainWindowWebDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                 CPPane& container, QLMMainWindowApplication& application,
                                                 std::string address, bool toolbar, std::string helpFolder)
    : QLMMainWindowDisplay(window, itemId, displayId, container, &application), fApplication(application),
      fAddress(std::move(address)), fLinkHosts(application.GetWebLinkHosts())
{
    CPWindow* cpWindow = window.GetWindow();
    const int16_t width = container.GetWidth();
    const int16_t top = toolbar ? CPViewToolbarView::kHeight : 0;
    // A container lower than the strip gives the page a height of 0, not a negative one.
    const int16_t pageHeight = int16_t(std::max(0, container.GetHeight() - top));
    if (toolbar)
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, &container, kToolbarPaneId, 0, 0, width,
                                                       CPViewToolbarView::kHeight, kCPWidthFollows, false);
    // Command links of the help go to the window, which passes on what it does not handle.
    fWebView = std::make_unique<QLMDisplayWebView>(*this, &window, cpWindow, &container, top, width, pageHeight);
    // Filled only once the web view exists: the buttons take this display as their handler, and
    // GetCommandStatus uses fWebView without testing it.
    if (fToolbar)
        BuildToolbar(*fToolbar);
    CPContainerView& bottom = window.GetBottomView();
    fStatus = std::make_unique<CPWebStatusView>(*fWebView, cpWindow, &bottom, kStatusPaneId, 0, 0, bottom.GetWidth(),
                                                kStatusHeight, kCPWidthFollows);
    // Set before the first load, so the page is loaded with its help folder already known.
    fWebView->SetHelpFolder(std::move(helpFolder));
    Reload();
}

QLMMainWindowWebDisplay::~QLMMainWindowWebDisplay()
{
    // The strip, the status band, then the page.
    if (fToolbar) {
        // From here on fNavigation and fAddressField must not be used, as they point to controls
        // that were handed over to the strip.
        fToolbar->RemoveAllItems(true);
        fToolbar->RemoveFromContainer();
        fToolbar.reset();
    }
    // The band was built on a reference to the web view and has to go before it. It lies in the
    // window's bottom view, not in this display's container, and so is taken out of there by
    // itself.
    fStatus->RemoveFromContainer();
    fStatus.reset();
    fWebView->RemoveFromContainer();
    fWebView.reset();
}

void QLMMainWindowWebDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    CPWindow* cpWindow = GetMainWindow().GetWindow();
    Str255 picture, toolTip;
    auto navigation = std::make_unique<CPSegmentedControl>(this, nullptr, cpWindow, &strip, 0, 0, kItemTop,
                                                           kNavigationWidth, kItemHeight, 0, kCPSegmentsMomentary, 0);
    navigation->AppendImageSegment(CPUTF8StringToPString("vtb_nav_previous.png", picture), kBackCommand, false);
    navigation->AppendImageSegment(CPUTF8StringToPString("vtb_nav_next.png", picture), kForwardCommand, false);
    QLMNameSegmentsByTheirItems(*navigation);
    // The plain pointer is taken before the strip becomes the owner, because the control is still
    // resized afterwards.
    fNavigation = navigation.get();
    strip.AddControl(std::move(navigation), kCPToolbarItemLeft);
    // The two arrows keep their width, whatever fits their pictures.
    fNavigation->SetSize(kNavigationWidth, kItemHeight, false);
    auto addButton = [&](const WebButton& item, uint8_t placement) {
        strip.AddButton(std::make_unique<CPImageButton>(CPUTF8StringToPString(item.picture, picture),
                                                        CPUTF8StringToPString(item.toolTip, toolTip), this, nullptr,
                                                        item.command, cpWindow, &strip, 0, 0, kItemTop, kButtonWidth,
                                                        kItemHeight, 0, false, nullptr),
                        placement);
    };
    for (const WebButton& item : kLeftButtons)
        addButton(item, kCPToolbarItemLeft);
    auto field = std::make_unique<CPTextField>(this, nullptr, kLoadAddressCommand, cpWindow, &strip, 0, 0, kItemTop, 100,
                                               kItemHeight - 4, 0, nullptr, false, 255);
    // Stays null for a display without a strip, which is why the two address methods test it.
    fAddressField = field.get();
    strip.AddTextField(std::move(field), kCPToolbarItemStretch);
    addButton(kBrowserButton, kCPToolbarItemRight);
}

// Returns to the address the display was made with, whatever page is showing. The home button
// comes here; the reload button goes to the view's own Reload, which concerns the current page.
void QLMMainWindowWebDisplay::Reload()
{
    // A local file by its path: its name may hold characters an address would read otherwise.
    if (fAddress.starts_with(kFileScheme))
        fWebView->SetFilePath(std::string_view(fAddress).substr(kFileScheme.size()));
    else
        fWebView->SetURL(fAddress);
}

// Gives what stands in the field, including what the user has typed but not loaded, and not the
// view's address. A Str255 holds at most 255 bytes, so a longer address is not given whole.
// Without a strip the result is empty.
std::string QLMMainWindowWebDisplay::GetAddressText() const
{
    if (!fAddressField)
        return {};
    Str255 text;
    fAddressField->GetText(text, 255);
    return CPPStringToUTF8String(text);
}

void QLMMainWindowWebDisplay::SetAddressText(std::string_view address)
{
    if (!fAddressField)
        return;
    Str255 text;
    fAddressField->SetText(CPUTF8StringToPString(address, text), -1, false);
}

// The result says whether the command is known here; enabled is set only when it is.
bool QLMMainWindowWebDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    // Claimed but disabled, and ExecuteCommand likewise accepts it and does nothing.
    case kPreviewCommand:
        enabled = false;
        return true;
    case kHomeCommand:
        enabled = true;
        return true;
    case kBackCommand:
        enabled = fWebView->CanGoBack();
        return true;
    case kForwardCommand:
        enabled = fWebView->CanGoForward();
        return true;
    case kReloadCommand:
        enabled = fWebView->CanReload();
        return true;
    case kStopCommand:
        enabled = fWebView->IsLoading();
        return true;
    case kLoadAddressCommand:
    case kBrowserCommand:
        // Both commands work on the field's text, so they are off while it is empty and in a
        // display without a strip.
        enabled = !GetAddressText().empty();
        return true;
    case kPageSetupCommand:
    case kPrintCommand:
        return fWebView->GetCommandStatus(command, enabled, marked);
    default:
        return false;
    }
}

bool QLMMainWindowWebDisplay::ExecuteCommand(CPCommandID command)
{
    const std::string address = GetAddressText();
    switch (command) {
    case kPreviewCommand:
        return true;
    case kHomeCommand:
        Reload();
        return true;
    case kBackCommand:
        fWebView->GoBack();
        return true;
    case kForwardCommand:
        fWebView->GoForward();
        return true;
    case kReloadCommand:
        fWebView->Reload();
        return true;
    case kStopCommand:
        fWebView->StopLoading();
        return true;
    case kLoadAddressCommand:
        // The text goes to the view as typed, with no scheme added.
        if (!address.empty())
            fWebView->SetURL(address);
        return true;
    case kBrowserCommand:
        // QLMOpenInBrowser checks the scheme, so a local help page brings up its alert instead of
        // a browser.
        if (!address.empty())
            QLMOpenInBrowser(address);
        return true;
    case kPageSetupCommand:
    case kPrintCommand:
        return fWebView->DoCommand(command);
    default:
        return false;
    }
}

// The test is needed because the view can report a status before the constructor has made the
// band, and again after the destructor has dropped it.
void QLMMainWindowWebDisplay::ShowStatus()
{
    if (fStatus)
        fStatus->Update();
}

// Loading may end long after the user has moved on, so the page takes the keyboard only if the
// side lists do not have it.
void QLMMainWindowWelcomeDisplay::PageLoaded()
{
    if (!GetMainWindow().SidesHoldFocus())
        GetWebView().TakeFocus();
}

void QLMMainWindowAboutDisplay::PageLoaded()
{
    CPWebView& view = GetWebView();
    // The version is set before the script function is called, so the page can already read it
    // when it updates its contents.
    view.SetWindowProperty("version", CPGetPlatformServices().BundleVersion());
    view.CallScriptFunction("updateContents");
}

bool QLMOpenInBrowser(std::string_view address)
{
    const std::string scheme = SchemeOf(address);
    // An address typed without a scheme gives an empty one and is refused as well. False means
    // that the alert was shown and nothing was opened.
    if (scheme != "http" && scheme != "https") {
        Str255 text;
        CPShowAlert(CPUTF8StringToPString("Seules les adresses http et https s'ouvrent dans le navigateur.", text));
        return false;
    }
    return CPGetPlatformServices().OpenURL(address);
}

bool QLMIsExternalLinkHost(const QLMWebLinkHosts& hosts, std::string_view host)
{
    // Both sides of each comparison are folded, so case and accents make no difference.
    const std::string folded = Folded(host);
    if (folded.empty())
        return false;
    // The first two names must match the whole host, the last only its beginning. The tests for
    // empty matter most there: every host starts with an empty prefix, and without the test each
    // link would leave the view.
    return (!hosts.product.empty() && folded == Folded(hosts.product)) ||
           (!hosts.publisher.empty() && folded == Folded(hosts.publisher)) ||
           (!hosts.storePrefix.empty() && folded.starts_with(Folded(hosts.storePrefix)));
}

// The row's source is either a prefix with a name, such as help:a.html, which asks the help for
// a.html, or one word that picks a lookup. An empty address means there is no page, and the maker
// then turns to the notice.
QLMWebDisplayPage QLMFindWebDisplayPage(const QLMMainWindowApplication& application, int16_t displayId)
{
    const QLMDisplayRow* row = QLMFindDisplayRow(displayId);
    if (!row || !row->source)
        return {};
    const std::string_view source = row->source;
    if (source.starts_with("help:"))
        return HelpPage(application, source.substr(5));
    if (source.starts_with("doc:"))
        return DocumentationFile(application, source.substr(4));
    if (source == "support") {
        std::string address = application.GetSupportURL();
        // Without a support address the help's own page takes its place; if that file is missing
        // too, the result is empty.
        if (address.empty())
            return HelpPage(application, "noconnection.html");
        return {std::move(address), {}};
    }
    if (source == "shop" || source == "shoplogin") {
        const std::string address = ShopAddress(application);
        if (address.empty())
            return {};
        if (source == "shop")
            return {address, {}};
        // The login page is the shop's address with /login added, held to 255 bytes, the most that
        // the address field's Str255 can take.
        return {std::string(CPUTF8Prefix(address + "/login", 255)), {}};
    }
    // The three words lead to the same list; the display id, not the word, chooses the line.
    if (source == "editions" || source == "sites" || source == "banks")
        return ConfiguredSite(application, displayId);
    return {};
}

// The makers share one body, and the name registered decides only which class receives the page.
void QLMRegisterWebDisplays(QLMDisplayMakers& makers)
{
    makers.Register("QLMMainWindowWelcomeDisplay", MakerOf<QLMMainWindowWelcomeDisplay>());
    makers.Register("QLMMainWindowAboutDisplay", MakerOf<QLMMainWindowAboutDisplay>());
    makers.Register("QLMMainWindowSupportDisplay", MakerOf<QLMMainWindowSupportDisplay>());
    makers.Register("QLMMainWindowWebDisplay", MakerOf<QLMMainWindowWebDisplay>());
}
