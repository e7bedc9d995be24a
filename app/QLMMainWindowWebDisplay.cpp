#include "app/QLMMainWindowWebDisplay.h"

#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPTextField.h"
#include "ui/CPWebView.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace {
constexpr int32_t kWebPaneId = 1;
constexpr int32_t kStatusPaneId = 2;
constexpr int16_t kStatusHeight = 18;
constexpr CPCommandID kPageSetupCommand = 8;
constexpr CPCommandID kPrintCommand = 9;
constexpr CPCommandID kPreviewCommand = 930;
constexpr CPCommandID kLoadAddressCommand = 995;
constexpr CPCommandID kBrowserCommand = 997;
constexpr std::string_view kFileScheme = "file://";
// The sites of the welcome tree and the editions' pages: one "id address" a
// line; an address without a scheme is a page of the help.
constexpr std::string_view kSitesFile = "sites.txt";

// The scheme of an address, lower case; empty without one.
std::string SchemeOf(std::string_view address)
{
    const size_t colon = address.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme(address.substr(0, colon));
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// The host of an address with a scheme, as it is written.
std::string_view HostOf(std::string_view address)
{
    const size_t start = address.find("://");
    if (start == std::string_view::npos)
        return {};
    std::string_view rest = address.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos)
        rest.remove_prefix(at + 1);
    return rest.substr(0, rest.find(':'));
}

// Lower case without diacritics: ASCII and the Latin-1 letters, as UTF-8.
std::string Folded(std::string_view text)
{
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
        size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        length = std::min(length, text.size() - i);
        std::string letter(text.substr(i, length));
        // The upper-case Latin-1 letters are their lower-case ones less 0x20 in the second byte.
        if (letter.size() == 2 && static_cast<unsigned char>(letter[0]) == 0xC3 &&
            static_cast<unsigned char>(letter[1]) >= 0x80 && static_cast<unsigned char>(letter[1]) < 0x9F)
            letter[1] = char(static_cast<unsigned char>(letter[1]) + 0x20);
        char plain = 0;
        for (size_t k = 0; k < std::size(kAccented) && !plain; ++k)
            for (size_t at = 0; at < kAccented[k].size(); at += 2)
                if (kAccented[k].substr(at, 2) == letter)
                    plain = kPlain[k];
        out += plain ? std::string(1, plain) : letter;
        i += length;
    }
    return out;
}

// The display's web view: its status line, and the links to the publisher's
// sites handed to the system.
class QLMDisplayWebView : public CPWebView {
public:
    QLMDisplayWebView(QLMMainWindowWebDisplay& display, CPCommandHandler* handler, CPWindow* window,
                      CPPaneContainer* parent, int16_t width, int16_t height)
        : CPWebView(handler, window, parent, kWebPaneId, 0, 0, width, height, kCPWidthFollows | kCPHeightFollows),
          fDisplay(display)
    {
    }

    bool ShouldLoadRequest(std::string_view host, std::string_view path, std::string_view query,
                           std::string_view pageURL) override
    {
        if (!QLMIsExternalLinkHost(fDisplay.GetLinkHosts(), host))
            return CPWebView::ShouldLoadRequest(host, path, query, pageURL);
        CPGetPlatformServices().OpenURL(LinkAddress(host, path, query));
        return false;
    }
    void MouseOverLink(std::string_view url) override
    {
        fHovered = url;
        CPWebView::MouseOverLink(url);
    }

private:
    void StatusChanged() override { fDisplay.ShowStatus(GetStatus()); }

    // The link's own address: the one under the mouse when it is this link,
    // else rebuilt on the page's scheme.
    std::string LinkAddress(std::string_view host, std::string_view path, std::string_view query) const
    {
        std::string tail = std::string(path) + (query.empty() ? "" : "?" + std::string(query));
        const std::string_view hovered = fHovered;
        if (Folded(HostOf(hovered)) == Folded(host) && hovered.find(tail) != std::string_view::npos)
            return fHovered;
        std::string scheme = SchemeOf(fDisplay.GetAddress());
        if (scheme != "http" && scheme != "https")
            scheme = "https";
        return scheme + "://" + std::string(host) + tail;
    }

    QLMMainWindowWebDisplay& fDisplay;
    std::string fHovered;
};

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
    QLMWebDisplayPage page;
    std::string address = application.GetHelpURLForPath(path);
    if (address.empty() || IsMissingFile(address))
        return page;
    // The help folder is what the page's address holds before the page's path.
    if (address.starts_with(kFileScheme) && address.size() > path.size() + kFileScheme.size() &&
        address.ends_with(path) && address[address.size() - path.size() - 1] == '/')
        page.helpFolder = address.substr(kFileScheme.size(), address.size() - kFileScheme.size() - path.size() - 1);
    page.address = std::move(address);
    return page;
}

QLMWebDisplayPage DocumentationFile(const QLMMainWindowApplication& application, std::string_view name)
{
    CPFileSpec folder;
    if (!application.GetDocumentationFolder(folder))
        return {};
    const std::string address =
        std::string(kFileScheme) + (std::filesystem::path(CPFileSpecToUTF8Path(folder)) / std::string(name)).string();
    if (IsMissingFile(address))
        return {};
    return {address, {}};
}

// The address the help's site list gives the id.
QLMWebDisplayPage ConfiguredSite(const QLMMainWindowApplication& application, int16_t displayId)
{
    const QLMWebDisplayPage list = HelpPage(application, kSitesFile);
    if (list.address.empty())
        return {};
    std::ifstream in(list.address.substr(kFileScheme.size()));
    for (std::string line; std::getline(in, line);) {
        int16_t id = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        if (error != std::errc() || id != displayId)
            continue;
        std::string_view address(end, size_t(line.data() + line.size() - end));
        while (!address.empty() && (address.front() == ' ' || address.front() == '\t'))
            address.remove_prefix(1);
        while (!address.empty() && (address.back() == ' ' || address.back() == '\r'))
            address.remove_suffix(1);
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
    const auto* shop = dynamic_cast<const QLMMainWindowShopSite*>(application.GetCurrentGroup());
    return shop ? shop->GetShopAddress() : std::string();
}

template <class Display>
QLMDisplayMaker MakerOf()
{
    return [](QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
              void*) -> std::unique_ptr<QLMMainWindowDisplay> {
        QLMMainWindowApplication& application = window.GetApplication();
        QLMWebDisplayPage page = QLMFindWebDisplayPage(application, displayId);
        if (page.address.empty())
            return nullptr;
        const QLMDisplayRow* row = QLMFindDisplayRow(displayId);
        return std::make_unique<Display>(window, itemId, displayId, container, application, std::move(page.address),
                                         row && row->statusBar, std::move(page.helpFolder));
    };
}
} // namespace

QLMMainWindowWebDisplay::QLMMainWindowWebDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                 CPPane& container, QLMMainWindowApplication& application,
                                                 std::string address, bool statusBar, std::string helpFolder)
    : QLMMainWindowDisplay(window, itemId, displayId, container, &application), fApplication(application),
      fAddress(std::move(address))
{
    const int16_t width = container.GetWidth();
    const int16_t height = container.GetHeight();
    const int16_t pageHeight = statusBar ? int16_t(std::max(0, height - kStatusHeight)) : height;
    // Command links of the help go to the window, which passes on what it does not handle.
    fWebView = std::make_unique<QLMDisplayWebView>(*this, &window, window.GetWindow(), &container, width, pageHeight);
    if (statusBar)
        fStatus = std::make_unique<CPStaticText>(nullptr, nullptr, 0, window.GetWindow(), &container, kStatusPaneId, 4,
                                                 pageHeight, int16_t(width - 8), kStatusHeight,
                                                 kCPWidthFollows | kCPTopFlexible, nullptr);
    fWebView->SetHelpFolder(std::move(helpFolder));
    Reload();
}

QLMMainWindowWebDisplay::~QLMMainWindowWebDisplay() = default;

void QLMMainWindowWebDisplay::Reload()
{
    // A local file by its path: its name may hold characters an address would read otherwise.
    if (fAddress.starts_with(kFileScheme))
        fWebView->SetFilePath(std::string_view(fAddress).substr(kFileScheme.size()));
    else
        fWebView->SetURL(fAddress);
}

bool QLMMainWindowWebDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kPreviewCommand:
        enabled = false;
        return true;
    case kLoadAddressCommand:
    case kBrowserCommand:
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
    case kLoadAddressCommand:
        if (!address.empty())
            fWebView->SetURL(address);
        return true;
    case kBrowserCommand:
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

void QLMMainWindowWebDisplay::ShowStatus(std::string_view text)
{
    if (!fStatus)
        return;
    Str255 line;
    fStatus->SetText(CPUTF8StringToPString(text, line), false);
}

bool QLMOpenInBrowser(std::string_view address)
{
    const std::string scheme = SchemeOf(address);
    if (scheme != "http" && scheme != "https") {
        Str255 text;
        CPShowAlert(CPUTF8StringToPString("Seules les adresses http et https s'ouvrent dans le navigateur.", text));
        return false;
    }
    return CPGetPlatformServices().OpenURL(address);
}

bool QLMIsExternalLinkHost(const QLMWebLinkHosts& hosts, std::string_view host)
{
    const std::string folded = Folded(host);
    if (folded.empty())
        return false;
    return (!hosts.product.empty() && folded == Folded(hosts.product)) ||
           (!hosts.publisher.empty() && folded == Folded(hosts.publisher)) ||
           (!hosts.storePrefix.empty() && folded.starts_with(Folded(hosts.storePrefix)));
}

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
        return {std::string(CPUTF8Prefix(address + "/login", 255)), {}};
    }
    if (source == "editions" || source == "sites" || source == "banks")
        return ConfiguredSite(application, displayId);
    return {};
}

void QLMRegisterWebDisplays(QLMDisplayMakers& makers)
{
    makers.Register("QLMMainWindowWelcomeDisplay", MakerOf<QLMMainWindowWelcomeDisplay>());
    makers.Register("QLMMainWindowAboutDisplay", MakerOf<QLMMainWindowAboutDisplay>());
    makers.Register("QLMMainWindowSupportDisplay", MakerOf<QLMMainWindowSupportDisplay>());
    makers.Register("QLMMainWindowWebDisplay", MakerOf<QLMMainWindowWebDisplay>());
}
