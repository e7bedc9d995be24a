/*
 * Reads web addresses by cutting text alone, without touching the disk: one reading drops what
 * follows the path, the other turns a "file:" address into a decoded path that CPWebCommandLink
 * then compares with the help folder.
 */
#include "ui/CPWebAddress.h"

#include "core/CPASCIIText.h"

#include <cctype>

namespace {
// Answers -1 for a character that is no hex digit, which is how LocalPath spots a malformed
// escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return CPStartsWithASCIINoCase(text, prefix);
}
} // namespace

std::string CPWebAddress::ForLog(std::string_view url)
{
    return std::string(url.substr(0, url.find_first_of("?#")));
}

std::optional<std::string> CPWebAddress::LocalPath(std::string_view url)
{
    if (!StartsWithNoCase(url, "file://"))
        return std::nullopt;
    std::string_view rest = url.substr(7);
    rest = rest.substr(0, rest.find_first_of("?#"));
    // "file:///path" or "file://localhost/path"; any other host is not this machine.
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return std::nullopt;
    rest = rest.substr(slash);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two valid hex digits after the percent sign; otherwise the sign stays as
        // it is. In "/a%20b" the digits give 2 * 16 + 0 = 32, a space.
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
            const char decoded = char(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
            // An escaped zero would end the path early for the system.
            if (decoded == '\0')
                return std::nullopt;
            path += decoded;
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}
