/*
 * Fills a query template with percent-encoded values, cuts a reply into key and value pairs, works
 * out whether a check is due, and gives a connection a blocking fetch on top of its callback one.
 * An address made by QLMBuildServerURL is meant for Get or Fetch, and the body that comes back for
 * QLMReadServerReply. The functions keep no state between calls. Failure shows as an empty
 * address, a shorter list of pairs or a false result.
 */
#include "app/QLMServerQuery.h"

#include "core/CPDate.h"

#include <cctype>
#include <memory>

namespace {
constexpr size_t kMaxURL = 255;
constexpr std::string_view kFixed[] = {"QLM_ENT", "", "MAC", "FR", "no"};
constexpr char kPlaceholders[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', ':'};

// Replaces the first "^digit" by value, cut so that the whole stays within
// the limit and no escape is split.
void ReplaceFirst(std::string& text, char digit, std::string_view value)
{
    const std::string mark = std::string("^") + digit;
    const size_t at = text.find(mark);
    if (at == std::string::npos)
        return;
    // The room is what the limit leaves once the mark is gone. With 250 bytes of text, 248 stay
    // beside the mark, so 7 are free; the value "abcde%20" is first cut to "abcde%2", then the
    // loop finds the '%' two back and keeps "abcde".
    const size_t room = text.size() - mark.size() >= kMaxURL ? 0 : kMaxURL - (text.size() - mark.size());
    size_t keep = std::min(room, value.size());
    for (size_t back = 1; back <= 2 && back <= keep; ++back)
        if (value[keep - back] == '%') {
            keep -= back;
            break;
        }
    text.replace(at, mark.size(), value.substr(0, keep));
}
} // namespace

std::string QLMPercentEncode(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The byte is taken unsigned so that values above 0x7F index the hex table correctly: 0xE9
    // becomes "%E9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string QLMBuildServerURL(std::string_view base, std::string_view templ, std::string_view version,
                              std::span<const std::string_view> extra)
{
    if (!base.starts_with("https://") || base.size() <= 8)
        return {};
    std::string url = std::string(base) + "index.php?" + std::string(templ);
    // A template too long before filling is refused whole, whereas a value that is too long is
    // merely cut.
    if (url.size() > kMaxURL)
        return {};
    // The second value is the version, hence the empty entry in kFixed. Encoding turns '^' into
    // "%5E", so a value already put in can't be taken for a later placeholder.
    for (size_t i = 0; i < 5; ++i)
        ReplaceFirst(url, kPlaceholders[i], QLMPercentEncode(i == 1 ? version : kFixed[i]));
    for (size_t i = 0; i < extra.size() && i < 5; ++i)
        ReplaceFirst(url, kPlaceholders[5 + i], QLMPercentEncode(extra[i]));
    return url;
}

std::vector<std::pair<std::string, std::string>> QLMReadServerReply(std::string_view reply)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t at = 0;
    while (at < reply.size()) {
        size_t end = reply.find_first_of("\r\n", at);
        const std::string_view line = reply.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (end == std::string_view::npos)
            end = reply.size();
        else if (reply[end] == '\r' && end + 1 < reply.size() && reply[end + 1] == '\n')
            end += 2;
        else
            end += 1;
        at = end;
        if (line.empty())
            continue;
        const size_t tab = line.find('\t');
        // Pairs read before the bad line are kept. An empty line doesn't stop the reading.
        if (tab == std::string_view::npos || tab + 1 >= line.size())
            break;
        const std::string_view value = line.substr(tab + 1);
        if (value.find('\t') != std::string_view::npos)
            break;
        pairs.emplace_back(std::string(line.substr(0, tab)), std::string(value.substr(0, 255)));
    }
    return pairs;
}

bool QLMIsUpdateCheckDue(CPDate lastCheck, int16_t delayDays, CPDate today)
{
    // The delay is added in seconds: 7 days make 604800.
    const CPDate due = CPDate(int64_t(lastCheck) + int64_t(delayDays) * 86400);
    return CPCompareDates(today, due, false) > 0;
}

bool QLMServerConnection::Fetch(const std::string& url, std::string& body)
{
    // A reply that comes later finds its state still there, and nobody waiting.
    struct State {
        bool answered = false;
        bool ok = false;
        std::string body;
    };
    auto state = std::make_shared<State>();
    Get(url, [state](bool success, std::string reply) {
        state->answered = true;
        state->ok = success;
        state->body = std::move(reply);
    });
    // No answer by the time Get returns counts as a failure, and body is left as it was.
    if (!state->answered || !state->ok)
        return false;
    body = std::move(state->body);
    return true;
}

bool QLMServerConnection::Post(const std::string&, std::string_view, std::string& error)
{
    error = "pas de connexion";
    return false;
}
