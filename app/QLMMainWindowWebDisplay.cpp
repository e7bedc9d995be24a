#include "app/QLMMainWindowWebDisplay.h"

#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPTextField.h"
#include "ui/CPWebView.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace {
constexpr int32_t kWebPaneId = 1;
constexpr int32_t kStatusPaneId = 2;
constexpr int16_t kStatusHeight = 18;
constexpr CPCommandID kPageSetupCommand = 8;
constexpr CPCommandID kPrintCommand = 9;
constexpr std::string_view kFileScheme = "file://";
// The sites of the welcome tree and the editions' pages: one "id address" a
// line; an address without a scheme is a page of the help.
constexpr std::string_view kSitesFile = "sites.txt";

// The display's web view, which keeps its status line up to date.
class QLMDisplayWebView : public CPWebView {
public:
    QLMDisplayWebView(QLMMainWindowWebDisplay& display, CPCommandHandler* handler, CPWindow* window,
                      CPPaneContainer* parent, int16_t width, int16_t height)
        : CPWebView(handler, window, parent, kWebPaneId, 0, 0, width, height, kCPWidthFollows | kCPHeightFollows),
          fDisplay(display)
    {
    }

private:
    void StatusChanged() override { fDisplay.ShowStatus(GetStatus()); }

    QLMMainWindowWebDisplay& fDisplay;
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
    if (command != kPageSetupCommand && command != kPrintCommand)
        return false;
    return fWebView->GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowWebDisplay::ExecuteCommand(CPCommandID command)
{
    if (command != kPageSetupCommand && command != kPrintCommand)
        return false;
    return fWebView->DoCommand(command);
}

void QLMMainWindowWebDisplay::ShowStatus(std::string_view text)
{
    if (!fStatus)
        return;
    Str255 line;
    fStatus->SetText(CPUTF8StringToPString(text, line), false);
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
