#include "net/http/CPHtmlAttributes.h"

#include "core/CPPString.h"

void CPHtmlSplitAttributes(std::string_view text,
                           const std::function<void(std::string_view name, std::string_view value)>& each)
{
    size_t pos = 0;
    const size_t size = text.size();
    while (pos < size) {
        while (pos < size && text[pos] == ' ')
            ++pos;
        if (pos >= size)
            break;
        const size_t nameStart = pos;
        while (pos < size && text[pos] != '=' && text[pos] != ' ')
            ++pos;
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        if (pos < size && text[pos] == ' ' && pos + 1 < size && text[pos + 1] == '=')
            ++pos;
        if (pos >= size || text[pos] == ' ') {
            each(name, {});
            continue;
        }
        ++pos; // '='
        while (pos < size && text[pos] == ' ')
            ++pos;
        const size_t valueStart = pos;
        bool closed = true;
        while (pos < size && text[pos] != ' ') {
            if (text[pos] == '"') {
                const size_t close = text.find('"', pos + 1);
                if (close == std::string_view::npos) {
                    closed = false;
                    break;
                }
                pos = close + 1;
                break;
            }
            ++pos;
        }
        if (!closed) {
            each(name, {});
            pos += 1; // the unclosed quote; what follows is read as names
            continue;
        }
        each(name, text.substr(valueStart, pos - valueStart));
    }
}

StringPtr CPHtmlAttributeValue(std::string_view text, const char* name, bool unquote, StringPtr out)
{
    out[0] = 0;
    bool found = false;
    const CPPString wanted(name);
    CPHtmlSplitAttributes(text, [&](std::string_view n, std::string_view v) {
        if (found)
            return;
        Str255 candidate;
        CPSetPString(candidate, n);
        if (n.size() > 255 || !CPEqualPStrings(candidate, wanted, false))
            return;
        found = true;
        if (unquote && !v.empty() && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string_view();
        CPSetPString(out, v);
    });
    return out;
}

bool CPHtmlHasAttribute(std::string_view text, const char* name)
{
    bool found = false;
    const CPPString wanted(name);
    CPHtmlSplitAttributes(text, [&](std::string_view n, std::string_view) {
        Str255 candidate;
        CPSetPString(candidate, n);
        found = found || (n.size() <= 255 && CPEqualPStrings(candidate, wanted, false));
    });
    return found;
}
