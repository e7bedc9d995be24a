/*
 * Decides whether a link on a page stands for a command of the application. CommandOf reads a
 * number out of the link, IsAllowed holds it against a fixed table, and IsHelpPage checks where
 * the page itself lies. CPWebView::GetLinkCommand combines the three and needs them all to agree.
 */
#include "ui/CPWebCommandLink.h"

#include "core/CPUnicode.h"
#include "ui/CPWebAddress.h"

#include <filesystem>
#include <system_error>

namespace {
constexpr std::string_view kCallback = "callback";
constexpr std::string_view kCommandPrefix = "cmd=";

struct CommandRange {
    CPCommandID first;
    CPCommandID last;
};
// The welcome page's "Créer un groupe de comptes…" and "Ouvrir un groupe de comptes…" (the menu's own commands), its
// other links, the help pages' displays, guides and calculator, the support page.
constexpr CommandRange kAllowed[] = {{1024, 1025}, {2900, 2903}, {8100, 8206}, {9600, 9606}, {9800, 9800}, {9903, 9903}};

// Resolves links and ".." so that two spellings of one place compare equal. A failure gives an
// empty path, which IsHelpPage answers with false.
std::filesystem::path Canonical(const std::string& path)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path() : canonical;
}
} // namespace

CPCommandID CPWebCommandLink::CommandOf(std::string_view path, std::string_view query)
{
    const std::u32string characters = CPUTF8ToU32(path);
    if (characters.size() < kCallback.size() || query.substr(0, kCommandPrefix.size()) != kCommandPrefix)
        return 0;
    const std::u32string_view tail = std::u32string_view(characters).substr(characters.size() - kCallback.size());
    if (CPComparisonKey(tail, false, false) != CPComparisonKey(CPUTF8ToU32(kCallback), false, false))
        return 0;
    CPCommandID command = 0;
    // Reading stops at the first character that is no digit: "cmd=1024&x=1" gives 1024, and "cmd="
    // alone gives 0, the same as no command link.
    for (const char c : query.substr(kCommandPrefix.size())) {
        if (c < '0' || c > '9')
            break;
        command = command * 10 + (c - '0');
        if (command > 0x7FFFFFFF / 10)
            return 0;
    }
    return command;
}

bool CPWebCommandLink::IsAllowed(CPCommandID command)
{
    for (const CommandRange& range : kAllowed)
        if (command >= range.first && command <= range.last)
            return true;
    return false;
}

bool CPWebCommandLink::IsHelpPage(std::string_view pageURL, std::string_view helpFolder)
{
    if (helpFolder.empty())
        return false;
    const std::optional<std::string> local = CPWebAddress::LocalPath(pageURL);
    if (!local)
        return false;
    const std::filesystem::path page = Canonical(*local);
    const std::filesystem::path folder = Canonical(std::string(helpFolder));
    if (page.empty() || folder.empty())
        return false;
    // Component by component, so "help-other" is not inside "help".
    auto p = page.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        // A folder path ending in a slash has an empty last component, which the page's path need
        // not match.
        if (f->empty() && std::next(f) == folder.end())
            break;
        if (p == page.end() || *p != *f)
            return false;
    }
    // Something must be left after the folder's components: for "/app/help", "/app/help/a.html"
    // passes and "/app/help" itself does not.
    return p != page.end();
}
