/*
 * Carries one request at a time for a page or a script: an address, a list of form inputs and a
 * cookie jar go in, and the answer's bytes come out. A session can be built from a frame, link or
 * form of a parsed page, which fills the base URL, the target and the inputs. The get and post
 * calls meet in Send, which adds the cookies, runs the transfer and then replaces the session's
 * URL and properties with those of the finished request. GetPage and PostPage rely on that order
 * when they give URL, properties and bytes to the page.
 */
#include "net/http/CPHtmlWebSession.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "net/http/CPHtmlWebPage.h"
#include "platform/CPHttpTransfer.h"

#include <cctype>
#include <cstring>

namespace {

// Inputs are held as Mac Roman bytes while the address goes out as UTF-8, so a query has to be
// converted before the two are joined.
std::string MacRomanToUTF8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        CPAppendUTF8(out, CPMacRomanToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// Makes a missing handle read like an empty text, so callers need no test of their own. The view
// is good until the handle is resized or disposed of.
std::string_view HandleView(Handle h)
{
    if (h == nullptr || *h == nullptr)
        return {};
    return {*h, CPGetHandleSize(h)};
}

// The caller's handle variable gets the bytes: resized when it holds one.
void StoreAnswer(Handle& ioData, std::string_view bytes)
{
    if (ioData == nullptr) {
        ioData = CPNewHandleWithData(bytes.data(), uint32_t(bytes.size()));
        return;
    }
    // Resizing may move the block, so the pointer is read from the handle again for the copy.
    CPSetHandleSize(ioData, uint32_t(bytes.size()));
    if (!bytes.empty())
        std::memcpy(*ioData, bytes.data(), bytes.size());
}

bool EqualLoose(ConstStringPtr a, ConstStringPtr b) { return CPEqualPStrings(a, b, false); }

bool StartsWithLoose(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Host and path of an address, the host in lower case without user or port.
struct Address {
    std::string scheme;
    std::string host;
    std::string path;
};

// An address without "://" gives empty parts, which CPHtmlCookieMatches takes as no match.
// Otherwise the authority u@Shop:81 gives the host shop, and /a/b?q=1 after it gives the path
// /a/b.
Address SplitAddress(std::string_view url)
{
    Address a;
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return a;
    for (const char c : url.substr(0, schemeEnd))
        a.scheme += char(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = url.substr(schemeEnd + 3);
    const size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    rest = hostEnd == std::string_view::npos ? std::string_view() : rest.substr(hostEnd);
    // The user part goes first because it may itself hold a ':' that would be taken for the port.
    // The last '@' counts, so one within the user part does not cut too early.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // The colons inside brackets belong to the host. The brackets are kept, and IsNumericHost
    // knows such a host by them.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        authority = authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1);
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        authority = authority.substr(0, colon);
    }
    for (const char c : authority)
        a.host += char(std::tolower(static_cast<unsigned char>(c)));
    const size_t pathEnd = rest.find_first_of("?#");
    a.path = std::string(rest.substr(0, pathEnd));
    // An address that ends with its host asks for the root, so its path compares as "/".
    if (a.path.empty() || a.path.front() != '/')
        a.path = "/";
    return a;
}

// Digits and dots alone, or an opening bracket, count as numeric; an empty host does not.
bool IsNumericHost(std::string_view host)
{
    if (!host.empty() && host.front() == '[')
        return true;
    for (const char c : host)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
            return false;
    return !host.empty();
}

} // namespace

// Decides whether a cookie goes along with a request: the scheme, the host and the path must all
// agree.
bool CPHtmlCookieMatches(const CPHtmlCookie& cookie, std::string_view url)
{
    const Address a = SplitAddress(url);
    if (a.host.empty())
        return false;
    if (cookie.secure && a.scheme != "https")
        return false;
    std::string domain;
    for (const char c : CPPStringView(cookie.domain))
        domain += char(std::tolower(static_cast<unsigned char>(c)));
    if (!domain.empty() && domain.front() == '.')
        domain.erase(0, 1);
    // The domain must be the whole host or follow a dot in it. For shop.example, a.shop.example
    // has the dot at index 14 - 12 - 1 = 1 and matches, while myshop.example has a 'y' there and
    // does not. Numeric hosts have no subdomains, so for them only the exact host counts.
    if (!domain.empty() && a.host != domain) {
        const bool suffix = a.host.size() > domain.size() && a.host.ends_with(domain) &&
                            a.host[a.host.size() - domain.size() - 1] == '.';
        if (!suffix || IsNumericHost(a.host))
            return false;
    }
    std::string_view path = CPPStringView(cookie.path);
    if (path.empty())
        path = "/";
    if (a.path == path)
        return true;
    // A path covers whole folders: /a takes in /a/b but not /ab. Both equal paths and a different
    // start are ruled out before the index is used, so a byte after the prefix exists.
    return a.path.starts_with(path) && (path.back() == '/' || a.path[path.size()] == '/');
}

CPHtmlWebSession::CPHtmlWebSession() = default;

// An index outside the page's items leaves a session with a base URL only. The page must have been
// parsed, as its items supply the rest.
CPHtmlWebSession::CPHtmlWebSession(const CPHtmlWebPage& page, int16_t itemIndex)
{
    page.GetBaseURL(fBaseURL);
    const int16_t count = page.CountItems();
    if (itemIndex < 1 || itemIndex > count)
        return;
    CPHtmlParserItem item;
    page.GetItem(itemIndex, item);
    if (item.type == kCPHtmlFrame || item.type == kCPHtmlLink) {
        const std::string_view target = CPPStringView(item.type == kCPHtmlFrame ? item.text2 : item.text1);
        // The query is taken apart into inputs, and HttpGet puts it together again from them, so a
        // script can change single fields with SetInput in between. The target list?a=1&b leaves
        // the URL list and two inputs, a with the value 1 and b with none set.
        const size_t question = target.find('?');
        CPSetPString(fURL, target.substr(0, question));
        if (question == std::string_view::npos)
            return;
        std::string_view query = target.substr(question + 1);
        while (true) {
            const size_t amp = query.find('&');
            const std::string_view field = query.substr(0, amp);
            const size_t equal = field.find('=');
            CPHtmlInputItem input;
            input.kind = kCPInputKindInput;
            input.inputType = kCPInputHidden;
            CPSetPString(input.name, field.substr(0, equal));
            if (equal != std::string_view::npos)
                CPSetPString(input.value, field.substr(equal + 1));
            fInputs.AddItem(input);
            if (amp == std::string_view::npos)
                break;
            query.remove_prefix(amp + 1);
        }
        return;
    }
    if (item.type != kCPHtmlForm)
        return;
    CPCopyPString(item.text2, fURL);
    uint32_t pending = 0;
    // The fields follow the form in the flat list; the walk ends at an item below the form's own
    // level or at the next form. With 32767 items i <= count can never fail, so i > 0 stops the
    // loop when the increment turns i negative.
    for (int16_t i = itemIndex + 1; i <= count && i > 0; ++i) {
        CPHtmlParserItem next;
        page.GetItem(i, next);
        if (next.level < item.level || next.type == kCPHtmlForm)
            break;
        if (next.type == kCPHtmlInput) {
            const bool choice = EqualLoose(next.text2, CPPString("radio")) ||
                                EqualLoose(next.text2, CPPString("checkbox"));
            // An unchecked radio button or checkbox is left out, as is a submit button. text4 is
            // the mark the tokenizer sets for "checked".
            if ((choice && next.text4[0] == 0) || EqualLoose(next.text2, CPPString("submit")))
                continue;
            fInputs.AddItem(CPHtmlInputItem(next));
        } else if (next.type == kCPHtmlSelect) {
            // pending remembers the place of the list in fInputs until a selected option is found.
            // That option is written into the stored input, and pending goes back to 0, so later
            // selected options of the same list are passed over.
            fInputs.AddItem(CPHtmlInputItem(next), &pending);
        } else if (next.type == kCPHtmlOption && next.text3[0] != 0 && pending != 0) {
            CPHtmlInputItem list;
            fInputs.GetItem(pending, list);
            list.SetFromParserItem(next);
            fInputs.SetItem(pending, list);
            pending = 0;
        }
    }
}

CPHtmlWebSession::~CPHtmlWebSession() = default;

void CPHtmlWebSession::SetURL(ConstStringPtr url) { CPCopyPString(url, fURL); }

// Joins fURL to fBaseURL by how fURL begins; an empty one gives the base itself. The result is
// built in a separate string, and neither member is changed.
StringPtr CPHtmlWebSession::GetAbsoluteURL(StringPtr out) const
{
    const std::string_view url = CPPStringView(fURL);
    const std::string_view base = CPPStringView(fBaseURL);
    std::string result;
    if (url.empty()) {
        result = base;
    } else if (StartsWithLoose(url, "http")) {
        result = url;
    } else if (url.front() == '/') {
        const size_t scheme = base.find("://");
        if (scheme != std::string_view::npos) {
            // The search starts behind the "://", whose own slashes would otherwise be taken for
            // the end of the host.
            const size_t hostEnd = base.find('/', scheme + 3);
            result = std::string(base.substr(0, hostEnd)) + std::string(url);
        } else {
            result = std::string(base.substr(0, base.find('/'))) + std::string(url);
        }
    } else if (url.front() == '.') {
        // "./x" stays in the base's folder; each "../" climbs one folder,
        // never above the host.
        std::string folder(base);
        std::string_view rest = url;
        const size_t scheme = folder.find("://");
        // floor is the slash after the host, below which no "../" may cut. From a base folder
        // /a/b/, ../x gives /a/x, and ../../../x stops at the host and gives /x.
        const size_t floor = scheme == std::string::npos ? 0 : folder.find('/', scheme + 3);
        while (true) {
            if (rest.starts_with("./")) {
                rest.remove_prefix(2);
                continue;
            }
            if (!rest.starts_with("../"))
                break;
            rest.remove_prefix(3);
            if (!folder.empty() && folder.back() == '/')
                folder.pop_back();
            const size_t slash = folder.rfind('/');
            if (floor == std::string::npos || slash == std::string::npos || slash < floor)
                folder = folder.substr(0, floor == std::string::npos ? folder.size() : floor);
            else
                folder.erase(slash);
        }
        // A slash left at the end is removed because the next line adds one.
        if (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        result = folder + "/" + std::string(rest);
    } else {
        result = base;
        if (!base.empty() && base.back() != '/')
            result += '/';
        result += url;
    }
    CPSetPString(out, result);
    return out;
}

// Joins the inputs into name=value pairs with '&' between them. Without inputs the answer is null,
// not an empty handle; callers keep the result in a CPStackHandle and read it through HandleView,
// which accepts null.
Handle CPHtmlWebSession::BuildFormBody() const
{
    const uint32_t count = fInputs.GetCount();
    if (count == 0)
        return nullptr;
    std::string body;
    for (uint32_t i = 1; i <= count; ++i) {
        CPHtmlInputItem input;
        fInputs.GetItem(i, input);
        std::string line;
        if (input.kind == kCPInputKindInput && input.inputType == kCPInputImage) {
            // An image field sends the point of the click instead of its name and value;
            // SetClickPoint has to be called before the request.
            line = "x=" + std::to_string(fClickX) + "&y=" + std::to_string(fClickY);
        } else {
            line = std::string(CPPStringView(input.name)) + "=";
            const std::string_view value = CPPStringView(input.value);
            // A value that starts or ends with a quote goes out unchanged. In others a space
            // becomes '+' and a slash %2F, so "a b/c" is sent as a+b%2Fc. The test for an empty
            // value comes first because front and back need at least one byte.
            if (value.empty() || value.front() == '"' || value.back() == '"') {
                line += value;
            } else {
                for (const char c : value) {
                    if (c == ' ')
                        line += '+';
                    else if (c == '/')
                        line += "%2F";
                    else
                        line += c;
                }
            }
        }
        // The limit applies to the whole pair, so a long name leaves less room for its value.
        if (line.size() > 255)
            line.resize(255);
        if (i > 1)
            body += '&';
        body += line;
    }
    return CPNewHandleWithData(body.data(), uint32_t(body.size()));
}

void CPHtmlWebSession::SetClickPoint(int32_t x, int32_t y)
{
    fClickX = x;
    fClickY = y;
}

// Always appends, so a name may occur several times and is then sent several times. SetInput is
// the call that replaces.
void CPHtmlWebSession::AddInput(ConstStringPtr name, ConstStringPtr value)
{
    CPHtmlInputItem input;
    CPCopyPString(name, input.name);
    CPCopyPString(value, input.value);
    fInputs.AddItem(input);
}

// Changes the first input of that name, ignoring case, and answers true; when there is none it
// adds one and answers false. False therefore means a new input, not a failure.
bool CPHtmlWebSession::SetInput(ConstStringPtr name, ConstStringPtr value)
{
    for (uint32_t i = 1; i <= fInputs.GetCount(); ++i) {
        CPHtmlInputItem input;
        fInputs.GetItem(i, input);
        if (EqualLoose(input.name, name)) {
            CPCopyPString(value, input.value);
            fInputs.SetItem(i, input);
            return true;
        }
    }
    AddInput(name, value);
    return false;
}

// Without a match value is left untouched, so callers have to look at the result.
bool CPHtmlWebSession::GetInput(ConstStringPtr name, StringPtr value) const
{
    for (uint32_t i = 1; i <= fInputs.GetCount(); ++i) {
        CPHtmlInputItem input;
        fInputs.GetItem(i, input);
        if (EqualLoose(input.name, name)) {
            CPCopyPString(input.value, value);
            return true;
        }
    }
    return false;
}

// The one place where a request is made. True means that an answer came and was stored; without
// ioData the result is false even then, though the URL and properties have been updated. When no
// answer came, the session's URL, its properties and the caller's handle stay as they were.
bool CPHtmlWebSession::Send(const char* method, std::string url, std::string body, Handle* ioData)
{
    CPHttpRequest request;
    request.method = method;
    request.cookies = fCookieShare;
    request.caFile = fCAFile;
    const std::string_view address = url;
    // The cookies are chosen by a view into url, so this has to happen before url is moved into
    // the request. The same holds for the body and its size below.
    CPStackHandle cookie(CookieHeader(false, &address));
    if (std::string_view(method) == "POST")
        request.fields.emplace_back("Content-Length", std::to_string(body.size()));
    if (cookie.GetHandle() != nullptr)
        request.fields.emplace_back("Cookie", std::string(HandleView(cookie.GetHandle())));
    request.url = std::move(url);
    request.body = std::move(body);
    const CPHttpResult result = CPHttpTransfer(request);
    // An error is logged but does not end the call by itself; only a transfer without any response
    // does.
    if (result.errorCode != 0)
        CPGetPlatformServices().Log(result.errorDomain + " " + std::to_string(result.errorCode) + " " +
                                    result.errorDescription + " " + CPHttpLogAddress(request.url));
    if (!result.responded)
        return false;
    CPUTF8StringToPString(result.finalURL, fURL);
    // A URL that fills the short text may have been cut in the middle of its query. From 254 bytes
    // on, the part from the '?' is dropped: with the '?' at offset 100, 100 bytes remain. Without
    // a '?' the first 254 bytes are kept.
    if (fURL[0] > 253) {
        fURL[0] = 254;
        const std::string_view kept = CPPStringView(fURL);
        if (const size_t question = kept.find('?'); question != std::string_view::npos)
            fURL[0] = uint8_t(question);
    }
    fProperties.RemoveAllItems();
    for (const auto& [name, value] : result.sentFields) {
        CPHtmlPageProp prop;
        CPSetPString(prop.name, name);
        CPSetPString(prop.value, value);
        fProperties.AddItem(prop);
    }
    if (ioData == nullptr)
        return false;
    StoreAnswer(*ioData, result.body);
    return true;
}

// Sends the session's inputs as the query, adding the '?' unless the address already ends in one:
// the address list with the input a=1 becomes list?a=1.
bool CPHtmlWebSession::HttpGet(ConstStringPtr url, Handle& ioData)
{
    CPStackHandle body(BuildFormBody());
    std::string text = CPPStringToUTF8String(url);
    if (body.GetHandle() != nullptr && CPGetHandleSize(body.GetHandle()) > 0) {
        if (text.empty() || text.back() != '?')
            text += '?';
        text += MacRomanToUTF8(HandleView(body.GetHandle()));
    }
    return Send("GET", std::move(text), {}, &ioData);
}

bool CPHtmlWebSession::GetPage(ConstStringPtr url, CPHtmlWebPage& page)
{
    // Starting from null makes StoreAnswer create a handle, which the page then takes over. On
    // failure nothing was stored, so there is nothing to dispose of.
    Handle data = nullptr;
    if (!HttpGet(url, data))
        return false;
    // Send has just set fURL to the transfer's final address, so the page gets that one and not
    // the address asked for.
    page.SetContent(*this, fURL, data);
    return true;
}

// The target is resolved against the base first. After a successful call fURL holds the full
// address, so a repeated call asks for that.
bool CPHtmlWebSession::GetTargetPage(CPHtmlWebPage& page)
{
    Str255 url;
    return GetPage(GetAbsoluteURL(url), page);
}

// The body is the given text alone; the session's inputs are not added. Its bytes start after the
// length byte.
bool CPHtmlWebSession::PostText(ConstStringPtr url, ConstStringPtr body, Handle& ioData)
{
    CPStackHandle bytes(body + 1, body[0]);
    return HttpPost(url, bytes.GetHandle(), &ioData);
}

// Unlike the query of HttpGet, the body's bytes go out unconverted. A null body posts nothing, and
// a null ioData gives up the answer and makes the result false.
bool CPHtmlWebSession::HttpPost(ConstStringPtr url, Handle body, Handle* ioData)
{
    return Send("POST", CPPStringToUTF8String(url), std::string(HandleView(body)), ioData);
}

bool CPHtmlWebSession::PostTargetPage(CPHtmlWebPage& page)
{
    Str255 url;
    return PostPage(GetAbsoluteURL(url), page);
}

bool CPHtmlWebSession::PostPage(ConstStringPtr url, CPHtmlWebPage& page)
{
    CPStackHandle body(BuildFormBody());
    Handle data = nullptr;
    if (!HttpPost(url, body.GetHandle(), &data))
        return false;
    page.SetContent(*this, fURL, data);
    return true;
}

// CPHtmlWebPage::SetContent calls this to take over the header fields of the last request, so it
// has to run before the session sends another.
void CPHtmlWebSession::CopyProperties(CPArray_T<CPHtmlPageProp>& out) const
{
    out.RemoveAllItems();
    for (uint32_t i = 1; i <= fProperties.GetCount(); ++i) {
        CPHtmlPageProp prop;
        fProperties.GetItem(i, prop);
        out.AddItem(prop);
    }
}

// The jar remains the caller's and must live as long as the session uses it. It may be shared, in
// which case cookies stored here show up in other sessions too.
void CPHtmlWebSession::SetCookieJar(CPHtmlCookieJar* jar) { fCookieJar = jar; }

// Without an address the cookies are not filtered: the whole jar goes into the header.
Handle CPHtmlWebSession::BuildCookieHeader(bool withPrefix) const { return CookieHeader(withPrefix, nullptr); }

Handle CPHtmlWebSession::BuildCookieHeaderFor(bool withPrefix, std::string_view url) const
{
    return CookieHeader(withPrefix, &url);
}

// Builds one header from the jar: after the version, each cookie gives its name and value, then
// its path and domain if set. A cookie id with the value 7 and the path / adds ;id="7";$Path=/ to
// the text. The answer is null without a jar, with an empty one, or when no cookie fits the
// address, and Send then leaves the field out.
Handle CPHtmlWebSession::CookieHeader(bool withPrefix, const std::string_view* url) const
{
    if (fCookieJar == nullptr || fCookieJar->GetCount() == 0)
        return nullptr;
    std::string text = withPrefix ? "Cookie:$Version=\"1\"" : "$Version=\"1\"";
    bool any = false;
    for (uint32_t i = 1; i <= fCookieJar->GetCount(); ++i) {
        CPHtmlCookie cookie;
        fCookieJar->GetItem(i, cookie);
        if (url != nullptr && !CPHtmlCookieMatches(cookie, *url))
            continue;
        any = true;
        std::string_view name = CPPStringView(cookie.name);
        if (name.size() > 254)
            name = name.substr(0, 254);
        const std::string_view value = CPPStringView(cookie.value);
        std::string shown(value);
        // Two bytes are required so that a lone quote is not taken for both the opening and the
        // closing one. An empty value is sent without quotes.
        const bool quoted = value.size() >= 2 && ((value.front() == '"' && value.back() == '"') ||
                                                  (value.front() == '\'' && value.back() == '\''));
        if (!value.empty() && !quoted) {
            shown = "\"" + std::string(value.substr(0, 254));
            if (shown.size() < 255)
                shown += '"';
        }
        text += ';';
        text += name;
        text += '=';
        text += shown;
        if (cookie.path[0] > 0)
            text += ";$Path=" + std::string(CPPStringView(cookie.path));
        if (cookie.domain[0] > 0)
            text += ";$Domain=" + std::string(CPPStringView(cookie.domain));
    }
    if (!any)
        return nullptr;
    return CPNewHandleWithData(text.data(), uint32_t(text.size()));
}

// A cookie is the same one when name, domain and path agree, ignoring case; it then replaces the
// stored one. A maxAge of 0 removes it, and is not stored if nothing matched. A session without a
// jar makes its own here.
void CPHtmlWebSession::StoreCookie(const CPHtmlCookie& cookie)
{
    if (fCookieJar == nullptr) {
        fOwnJar = std::make_unique<CPHtmlCookieJar>();
        fCookieJar = fOwnJar.get();
    }
    for (uint32_t i = 1; i <= fCookieJar->GetCount(); ++i) {
        CPHtmlCookie stored;
        fCookieJar->GetItem(i, stored);
        if (EqualLoose(stored.name, cookie.name) && EqualLoose(stored.domain, cookie.domain) &&
            EqualLoose(stored.path, cookie.path)) {
            if (cookie.maxAge != 0)
                fCookieJar->SetItem(i, cookie);
            else
                fCookieJar->RemoveItemAt(i);
            // Leaving at once matters after a removal, as the indexes behind it no longer hold.
            return;
        }
    }
    if (cookie.maxAge != 0)
        fCookieJar->AddItem(cookie);
}

// Reads the bytes of a header one at a time. States 0 to 2 are before, in and after a name, 3 to 5
// before a value, in a bare one and in a quoted one; 6 ends a pair and 7 the input. From id=7;
// Path=/a the first ';' ends the pair id and 7, which starts a cookie; the last byte ends Path and
// /a, which completes it, and the cookie is stored. Without a jar nothing is read.
void CPHtmlWebSession::ParseSetCookie(const unsigned char* bytes, uint32_t length)
{
    if (fCookieJar == nullptr || length == 0)
        return;
    CPHtmlCookie working;
    CPPString name;
    CPPString value;
    int state = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const char c = char(bytes[i]);
        const std::string_view one(&c, 1);
        switch (state) {
        case 0:
            // A ';' after a quoted value or a bare name only separates.
            if (c != ' ' && c != ';') {
                name.Append(one);
                state = 1;
            }
            break;
        case 1:
            if (c == ' ')
                state = 2;
            else if (c == '=')
                state = 3;
            else if (c == ';')
                state = 6;
            else
                name.Append(one);
            break;
        case 2:
            if (c == ';')
                state = 6;
            else if (c == '=')
                state = 3;
            break;
        case 3:
            if (c != ' ') {
                value.Append(one);
                // The quotes stay part of the value, and a ';' between them does not end it.
                // CookieHeader sees such a value as already quoted and adds no second pair.
                state = c == '"' ? 5 : 4;
            }
            break;
        case 4:
            if (c == ';')
                state = 6;
            else
                value.Append(one);
            break;
        case 5:
            value.Append(one);
            if (c == '"')
                state = 6;
            break;
        default: break;
        }
        // The last byte ends the pair whatever the state, since no ';' needs to follow it. It has
        // already been added to the name or value above.
        if (i + 1 == length)
            state = 7;
        if (state != 6 && state != 7)
            continue;
        // The length is tested first, as an empty name has no first character.
        const bool ignored = EqualLoose(name, CPPString("Comment")) || (name.GetLength() > 0 && name.GetChar(1) == '$');
        if (ignored) {
            // neither an attribute kept nor a cookie
        } else if (EqualLoose(name, CPPString("Domain"))) {
            CPCopyPString(value, working.domain);
        } else if (EqualLoose(name, CPPString("Path"))) {
            CPCopyPString(value, working.path);
        } else if (EqualLoose(name, CPPString("Max-Age"))) {
            working.maxAge = CPPStringToLong(value);
        } else if (EqualLoose(name, CPPString("Version"))) {
            working.version = CPPStringToLong(value);
        } else if (EqualLoose(name, CPPString("Secure"))) {
            working.secure = true;
        } else {
            // A name that is not a known attribute begins a new cookie, so the one gathered so far
            // is complete and is stored. Attributes apply to the cookie before them, so working
            // must be reset here.
            if (working.name[0] > 0) {
                StoreCookie(working);
                working = CPHtmlCookie();
            }
            CPCopyPString(name, working.name);
            CPCopyPString(value, working.value);
        }
        // Both must be empty before the next pair, as the states only append to them.
        name.Clear();
        value.Clear();
        if (state == 7)
            StoreCookie(working);
        state = 0;
    }
}

// Shows the body that a request would send now; without inputs the text is empty.
void CPHtmlWebSession::GetFormBodyText(StringPtr out) const
{
    CPStackHandle body(BuildFormBody());
    CPSetPString(out, HandleView(body.GetHandle()));
}

void CPHtmlWebSession::GetCookieHeaderText(StringPtr out) const
{
    CPStackHandle header(BuildCookieHeaderLine());
    CPSetPString(out, HandleView(header.GetHandle()));
}
