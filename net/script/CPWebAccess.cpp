#include "net/script/CPWebAccess.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "net/CPSimpleScriptSource.h"
#include "net/http/CPHtmlHelpers.h"
#include "net/http/CPHtmlWebData.h"
#include "net/http/CPHtmlWebPage.h"
#include "storage/CPFileStream.h"
#include "ui/CPSimpleScriptReader.h"
#include "ui/CPWebView.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <set>

namespace {

bool Is(ConstStringPtr name, std::string_view word) { return CPPStringView(name) == word; }

std::string_view View(const CPPString& text) { return text.View(); }

class SourceScript : public CPOpenedScript {
public:
    SourceScript(const CPFileLocation& location, ConstStringPtr name, const std::string& caFile)
        : fSource(location, name, caFile)
    {
    }
    CPStream* GetStream() override { return fSource.GetStream(); }

private:
    CPSimpleScriptSource fSource;
};

// The cookie names of a Cookie field's value ("a=1; b=2" gives "a; b").
std::string CookieNames(std::string_view value)
{
    std::string names;
    while (!value.empty()) {
        const size_t end = value.find(';');
        std::string_view pair = value.substr(0, end);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        pair = pair.substr(0, pair.find('='));
        if (!pair.empty() && pair.front() != '$') {
            if (!names.empty())
                names += "; ";
            names += pair;
        }
        if (end == std::string_view::npos)
            break;
        value.remove_prefix(end + 1);
    }
    return names;
}

uint8_t TargetKind(ConstStringPtr word)
{
    static const std::pair<const char*, uint8_t> kinds[] = {
        {"PAGE", kCPHtmlTag},
        {"FRAMESET", kCPHtmlFrameset},
        {"FRAME", kCPHtmlFrame},
        {"FORM", kCPHtmlForm},
        {"TABLE", kCPHtmlTable},
        {"TABLEHEADER", kCPHtmlTableHeader},
        {"TABLEROW", kCPHtmlTableRow},
        {"TABLEDATA", kCPHtmlTableCell},
        {"LINK", kCPHtmlLink},
        {"IMAGE", kCPHtmlImage},
        {"INPUT", kCPHtmlInput},
        {"SELECT", kCPHtmlSelect},
        {"OPTION", kCPHtmlOption},
    };
    for (const auto& [name, kind] : kinds)
        if (Is(word, name))
            return kind;
    return kCPHtmlUndefined;
}

int16_t LevelScope(ConstStringPtr word)
{
    return Is(word, "SAME") ? 1 : Is(word, "SUB") ? 2 : Is(word, "ALLSUB") ? 3 : 0;
}

int16_t TestKind(ConstStringPtr word)
{
    return Is(word, "NOTEQUAL") ? 2 : Is(word, "BEGINSWITH") ? 3 : Is(word, "CONTAINS") ? 4 : 1;
}

bool OwnText(uint8_t kind)
{
    return kind == kCPHtmlLink || kind == kCPHtmlImage || kind == kCPHtmlInput || kind == kCPHtmlSelect ||
           kind == kCPHtmlOption;
}

} // namespace

bool CPIsLooseWord(ConstStringPtr name, const char* word) { return CPEqualPStrings(name, CPPString(word), false); }

bool CPIsHttpsAddress(std::string_view address)
{
    Str255 scheme;
    CPSetPString(scheme, address.substr(0, 8));
    return CPEqualPStrings(scheme, CPPString("https://"), false);
}

bool CPReportScriptError(StringPtr errorText, int32_t code, ConstStringPtr message)
{
    if (errorText)
        CPCopyPString(message, errorText);
    else
        CPShowErrorAlert(int16_t(code), message);
    return true;
}

void CPCreateScriptTraceFile(CPFileStream& stream)
{
    // Made with its mode from the start, so that no one else opens it meanwhile.
    CPFileSpec spec;
    stream.GetFileSpec(spec);
    const int file = ::open(CPFileSpecToUTF8Path(spec).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (file < 0)
        throw CPException(kCPErrPermission);
    ::fchmod(file, 0600);
    ::close(file);
    stream.Open(kCPReadWritePermission);
    stream.SetCreator(CPFourCC("ttxt"));
    stream.SetFileType(CPFourCC("TEXT"));
}

CPWebAccess::CPWebAccess(void* owner, const CPFileLocation& location)
    : CPSimpleScriptRunner(owner, location), fSessions(5), fPages(5), fCookies(5)
{
}

CPWebAccess::~CPWebAccess()
{
    // An object stored under several names is deleted once.
    std::set<CPHtmlWebPage*> pages;
    std::set<CPHtmlWebSession*> sessions;
    for (uint32_t i = 1; i <= fPages.GetCount(); ++i) {
        WebAccessPage entry;
        fPages.GetItem(i, entry);
        pages.insert(entry.page);
    }
    for (uint32_t i = 1; i <= fSessions.GetCount(); ++i) {
        WebAccessSession entry;
        fSessions.GetItem(i, entry);
        sessions.insert(entry.session);
    }
    for (CPHtmlWebPage* page : pages)
        delete page;
    for (CPHtmlWebSession* session : sessions)
        delete session;
}

void CPWebAccess::SetOptions(const CPWebAccessOptions& options) { fOptions = options; }

std::unique_ptr<CPOpenedScript> CPWebAccess::OpenScript(const CPFileLocation& location, ConstStringPtr name)
{
    CPCheckScriptPlace(name);
    if (name[0] == 0)
        CPThrowScriptNotFound();
    return std::make_unique<SourceScript>(location, name, fOptions.caFile);
}

bool CPWebAccess::OnCallback(const CPSimpleScriptCallBackParams&) { return false; }

void CPWebAccess::SetDateVariables()
{
    const CPDate now = Now();
    Str255 text;
    SetVariable(0, CPPString("_DATE"), CPDateToPString(now, text), 0);
    const CPDateParts parts = CPGetDateParts(now);
    SetVariable(0, CPPString("_JOUR"), CPNumToPString(parts.day, text), 0);
    SetVariable(0, CPPString("_MOIS"), CPNumToPString(parts.month, text), 0);
    SetVariable(0, CPPString("_ANNEE"), CPNumToPString(parts.year, text), 0);
}

void CPWebAccess::OpenURL(ConstStringPtr address)
{
    if (!CPIsHttpsAddress(CPPStringView(address)))
        return;
    if (fBrowser)
        fBrowser->SetURL(CPPStringToUTF8String(address));
    else
        CPOpenURL(address);
}

// ---- The stores ----

bool CPWebAccess::Referenced(const CPHtmlWebSession* session) const
{
    for (uint32_t i = 1; i <= fSessions.GetCount(); ++i) {
        WebAccessSession entry;
        fSessions.GetItem(i, entry);
        if (entry.session == session)
            return true;
    }
    return false;
}

bool CPWebAccess::Referenced(const CPHtmlWebPage* page) const
{
    for (uint32_t i = 1; i <= fPages.GetCount(); ++i) {
        WebAccessPage entry;
        fPages.GetItem(i, entry);
        if (entry.page == page)
            return true;
    }
    return false;
}

bool CPWebAccess::FindSession(ConstStringPtr name, CPHtmlWebSession*& session) const
{
    for (uint32_t i = fSessions.GetCount(); i >= 1; --i) {
        WebAccessSession entry;
        fSessions.GetItem(i, entry);
        if (CPEqualPStrings(entry.name, name, false)) {
            session = entry.session;
            return true;
        }
    }
    return false;
}

bool CPWebAccess::FindPage(ConstStringPtr name, CPHtmlWebPage*& page) const
{
    for (uint32_t i = fPages.GetCount(); i >= 1; --i) {
        WebAccessPage entry;
        fPages.GetItem(i, entry);
        if (CPEqualPStrings(entry.name, name, false)) {
            page = entry.page;
            return true;
        }
    }
    return false;
}

void CPWebAccess::StoreSession(uint64_t scope, ConstStringPtr name, CPHtmlWebSession* session)
{
    for (uint32_t i = 1; i <= fSessions.GetCount(); ++i) {
        WebAccessSession entry;
        fSessions.GetItem(i, entry);
        if (entry.scope == scope && CPEqualPStrings(entry.name, name, false)) {
            CPHtmlWebSession* old = entry.session;
            entry.session = session;
            fSessions.SetItem(i, entry);
            if (old != session && !Referenced(old))
                delete old;
            return;
        }
    }
    WebAccessSession entry;
    entry.scope = scope;
    CPCopyPString(name, entry.name);
    entry.session = session;
    fSessions.AddItem(entry);
}

void CPWebAccess::StorePage(uint64_t scope, ConstStringPtr name, CPHtmlWebPage* page)
{
    for (uint32_t i = 1; i <= fPages.GetCount(); ++i) {
        WebAccessPage entry;
        fPages.GetItem(i, entry);
        if (CPEqualPStrings(entry.name, name, false)) {
            // The entry keeps its scope; the page it held goes unless it is this one.
            CPHtmlWebPage* old = entry.page;
            entry.page = page;
            fPages.SetItem(i, entry);
            if (old != page && !Referenced(old))
                delete old;
            return;
        }
    }
    WebAccessPage entry;
    entry.scope = scope;
    CPCopyPString(name, entry.name);
    entry.page = page;
    fPages.AddItem(entry);
}

bool CPWebAccess::ClearScope(uint64_t scope)
{
    for (uint32_t i = fPages.GetCount(); i >= 1; --i) {
        WebAccessPage entry;
        fPages.GetItem(i, entry);
        if (entry.scope != scope)
            continue;
        fPages.RemoveItemAt(i);
        if (!Referenced(entry.page))
            delete entry.page;
    }
    for (uint32_t i = fSessions.GetCount(); i >= 1; --i) {
        WebAccessSession entry;
        fSessions.GetItem(i, entry);
        if (entry.scope != scope)
            continue;
        fSessions.RemoveItemAt(i);
        if (!Referenced(entry.session))
            delete entry.session;
    }
    return CPSimpleScriptRunner::ClearScope(scope);
}

// ---- Commands ----

bool CPWebAccess::DoOtherCommand(
    uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr word, bool hasParameters, bool& endsRun)
{
    return DoWebCommand(scope, reader, word, hasParameters, endsRun);
}

bool CPWebAccess::DoWebCommand(
    uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr word, bool hasParameters, bool& endsRun)
{
    using Handler = bool (CPWebAccess::*)(uint64_t, CPSimpleScriptReader&, bool);
    static const std::pair<std::string_view, Handler> kCommands[] = {
        {"DOWNLOAD", &CPWebAccess::DoDownload},
        {"SETMARKER", &CPWebAccess::DoSetMarker},
        {"GETMARKER", &CPWebAccess::DoGetMarker},
        {"NEWSESSION", &CPWebAccess::DoNewSession},
        {"SETINPUT", &CPWebAccess::DoSetInput},
        {"GETINPUT", &CPWebAccess::DoGetInput},
        {"BROWSER", &CPWebAccess::DoBrowser},
    };
    for (const auto& [name, handler] : kCommands)
        if (Is(word, name)) {
            endsRun = (this->*handler)(scope, reader, hasParameters);
            return true;
        }
    return false;
}

bool CPWebAccess::OnFailure(uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr onError, bool end)
{
    if (Is(onError, "RETURN")) {
        ClearScope(scope);
        return true;
    }
    int64_t position = 0;
    if (onError[0] > 0 && FindLabel(onError, scope, position)) {
        reader.SetPosition(uint32_t(position));
        return false;
    }
    return end;
}

void CPWebAccess::TraceRequest(const CPHtmlWebSession& session)
{
    Str255 url;
    session.GetAbsoluteURL(url);
    Trace("\rURL: ");
    Trace(CPHttpLogAddress(std::string(CPPStringView(url))));
    // The names of the cookies sent, never their values.
    std::string cookies;
    CPArray_T<CPHtmlPageProp> sent(5);
    session.CopyProperties(sent);
    for (uint32_t i = 1; i <= sent.GetCount(); ++i) {
        CPHtmlPageProp prop;
        sent.GetItem(i, prop);
        if (CPIsLooseWord(prop.name, "Cookie"))
            cookies = CookieNames(CPPStringView(prop.value));
    }
    if (cookies.empty() && session.GetCookieJar())
        for (uint32_t i = 1; i <= session.GetCookieJar()->GetCount(); ++i) {
            CPHtmlCookie cookie;
            session.GetCookieJar()->GetItem(i, cookie);
            cookies += (cookies.empty() ? "" : "; ") + std::string(CPPStringView(cookie.name));
        }
    Trace("\rHEADER: ");
    if (!cookies.empty()) {
        Trace("Cookie: ");
        Trace(cookies);
    }
    // The body with the values of password fields and secret names hidden.
    CPHtmlWebSession shown;
    const CPArray_T<CPHtmlInputItem>& inputs = session.GetInputs();
    for (uint32_t i = 1; i <= inputs.GetCount(); ++i) {
        CPHtmlInputItem input;
        inputs.GetItem(i, input);
        const bool secret = input.inputType == kCPInputPassword || CPScriptNameIsSecret(CPPStringView(input.name));
        shown.AddInput(input.name, secret ? CPPString("***").GetPtr() : input.value);
    }
    Str255 body;
    shown.GetFormBodyText(body);
    Trace("\rBODY: ");
    Trace(CPPStringView(body));
}

void CPWebAccess::TraceProperties(const CPHtmlWebPage& page)
{
    // The header fields as sent, cookie values and credentials hidden.
    CPHtmlWebPage shown;
    page.GetProperties(shown.Properties());
    for (uint32_t i = 1; i <= shown.Properties().GetCount(); ++i) {
        CPHtmlPageProp prop;
        shown.Properties().GetItem(i, prop);
        if (CPIsLooseWord(prop.name, "Cookie"))
            CPSetPString(prop.value, CookieNames(CPPStringView(prop.value)));
        else if (CPIsLooseWord(prop.name, "Authorization") || CPIsLooseWord(prop.name, "Proxy-Authorization"))
            CPSetPString(prop.value, "***");
        shown.Properties().SetItem(i, prop);
    }
    shown.WriteProperties(*GetTraceStream());
}

bool CPWebAccess::DoDownload(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString method, url, sessionName, pageName, onError;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr raw, ConstStringPtr v) {
        if (Is(n, "METHOD"))
            method = v;
        else if (Is(n, "URL"))
            url = v;
        else if (Is(n, "SESSION"))
            sessionName = v;
        else if (Is(n, "PAGE"))
            pageName = v;
        else if (Is(n, "ONERROR"))
            onError = Is(raw, "RETURN") ? CPPString("RETURN") : CPPString(v);
    });
    CPHtmlWebSession* session = nullptr;
    CPHtmlWebPage* page = nullptr;
    std::unique_ptr<CPHtmlWebSession> newSession;
    std::unique_ptr<CPHtmlWebPage> newPage;
    if (sessionName.GetLength() == 0 || !FindSession(sessionName, session)) {
        newSession = std::make_unique<CPHtmlWebSession>();
        session = newSession.get();
    }
    if (pageName.GetLength() == 0 || !FindPage(pageName, page)) {
        newPage = std::make_unique<CPHtmlWebPage>();
        page = newPage.get();
    }
    session->SetCookieJar(&fCookies);
    session->SetCookieShare(&fCookieShare);
    session->SetTrustedAuthority(fOptions.caFile);
    bool ok = true;
    const bool get = method.GetLength() == 0 || CPIsLooseWord(method, "GET"), post = CPIsLooseWord(method, "POST");
    if (get || post) {
        Str255 target;
        if (url.GetLength() == 0)
            session->GetAbsoluteURL(target);
        // Pages come over https only; another address fails before anything is sent.
        ok = CPIsHttpsAddress(url.GetLength() > 0 ? View(url) : CPPStringView(target));
        try {
            if (ok && get)
                ok = url.GetLength() > 0 ? session->GetPage(url, *page) : session->GetTargetPage(*page);
            else if (ok)
                ok = url.GetLength() > 0 ? session->PostPage(url, *page) : session->PostTargetPage(*page);
        } catch (...) {
            ok = false;
        }
    }
    if (GetTraceStream())
        TraceRequest(*session);
    if (!ok)
        return OnFailure(scope, reader, onError, end);
    if (GetTraceStream()) {
        Trace("\rPROPERTIES:\r");
        TraceProperties(*page);
        Trace("\rCONTENT:\r");
        page->WriteContent(*GetTraceStream());
    }
    page->Parse();
    if (GetTraceStream()) {
        Trace("\rITEMS:\r");
        page->WriteItems(*GetTraceStream());
    }
    if (pageName.GetLength() > 0) {
        StorePage(scope, pageName, page);
        newPage.release();
    }
    if (sessionName.GetLength() > 0) {
        StoreSession(scope, sessionName, session);
        newSession.release();
    }
    return end;
}

bool CPWebAccess::DoSetMarker(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString pageName, action, marker, target, index("1"), level, test, name, value, variable, get, array,
        arraySize("255"), until, onError;
    bool byName = false, byValue = false;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr raw, ConstStringPtr v) {
        const std::pair<const char*, CPPString*> fields[] = {
            {"PAGE", &pageName},
            {"ACTION", &action},
            {"MARKER", &marker},
            {"TARGET", &target},
            {"INDEX", &index},
            {"LEVEL", &level},
            {"TEST", &test},
            {"VAR", &variable},
            {"GET", &get},
            {"ARRAY", &array},
            {"ARRAYSIZE", &arraySize},
            {"UNTIL", &until},
        };
        for (const auto& [word, field] : fields)
            if (Is(n, word))
                *field = v;
        if (Is(n, "NAME")) {
            name = v;
            byName = v[0] > 0;
        } else if (Is(n, "VALUE")) {
            value = v;
            byValue = v[0] > 0;
        } else if (Is(n, "ONERROR"))
            onError = Is(raw, "RETURN") ? CPPString("RETURN") : CPPString(v);
    });
    CPHtmlWebPage* page = nullptr;
    if (pageName.GetLength() == 0 || !FindPage(pageName, page))
        return end;
    Str255 text;
    if (Is(action, "SET")) {
        uint64_t ignored = 0;
        if (marker.GetLength() > 0 && GetVariable(marker, ignored, text, 0)) {
            page->SetMarker(int16_t(CPPStringToInt(text)));
            if (GetTraceStream()) {
                Trace("\rRESULT: Marker=");
                Trace(CPPStringView(CPNumToPString(page->GetMarker(), text)));
            }
        }
        return end;
    }
    if (!Is(action, "FINDNEXT"))
        return end;
    const uint8_t kind = TargetKind(target);
    const int16_t scopeKind = LevelScope(level), testKind = TestKind(test);
    const int32_t ordinal = CPPStringToInt(index);
    bool found = false;
    if (byName)
        found = page->FindMatchingItem(kind, testKind, name, true, scopeKind);
    else if (byValue)
        found = page->FindMatchingItem(kind, testKind, value, false, scopeKind);
    else if (ordinal >= 1)
        found = page->FindItem(kind, int16_t(std::min(ordinal, 32767)), scopeKind);
    if (!found)
        return OnFailure(scope, reader, onError, end);
    const int16_t at = page->GetMarker();
    if (GetTraceStream()) {
        Trace("\rRESULT: Marker=");
        Trace(CPPStringView(CPNumToPString(at, text)));
    }
    if (variable.GetLength() > 0) {
        CPHtmlParserItem item;
        page->GetItem(at, item);
        bool stored = true;
        if (!Is(get, "TEXT") && !Is(get, "SOURCE") && OwnText(item.type)) {
            text[0] = 0;
            item.GetValue(text, Is(get, "ONCLICK"));
        } else {
            CPHtmlWebData data(*page, at, 0);
            stored = data.Parse();
            if (stored)
                data.GetText(text, Is(get, "SOURCE"));
        }
        if (stored)
            SetVariable(scope, variable, text, 0);
    }
    if (array.GetLength() > 0) {
        CPHtmlWebData data(*page, at, int16_t(CPPStringToInt(until)));
        if (data.Parse()) {
            CPStackHandle whole(data.GetTextHandle(Is(get, "SOURCE")));
            SetVariableFromHandle(scope, array, whole.GetHandle(), CPPStringToInt(arraySize));
        }
    }
    return end;
}

bool CPWebAccess::DoGetMarker(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString pageName, marker;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "PAGE"))
            pageName = v;
        else if (Is(n, "MARKER"))
            marker = v;
    });
    CPHtmlWebPage* page = nullptr;
    if (pageName.GetLength() > 0 && marker.GetLength() > 0 && FindPage(pageName, page)) {
        Str255 text;
        SetVariable(scope, marker, CPNumToPString(page->GetMarker(), text), 0);
    }
    return end;
}

bool CPWebAccess::DoNewSession(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString name, pageName;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "NAME"))
            name = v;
        else if (Is(n, "PAGE"))
            pageName = v;
    });
    CPHtmlWebPage* page = nullptr;
    std::unique_ptr<CPHtmlWebSession> session = pageName.GetLength() > 0 && FindPage(pageName, page)
                                                    ? std::make_unique<CPHtmlWebSession>(*page, page->GetMarker())
                                                    : std::make_unique<CPHtmlWebSession>();
    if (name.GetLength() > 0)
        StoreSession(scope, name, session.release());
    return end;
}

bool CPWebAccess::DoSetInput(uint64_t, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString sessionName, name, value, from, x, y;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "SESSION"))
            sessionName = v;
        else if (Is(n, "NAME"))
            name = CPPString(v, 32);
        else if (CPIsLooseWord(n, "VALUE"))
            value = v;
        else if (CPIsLooseWord(n, "FROM"))
            from = v;
        else if (CPIsLooseWord(n, "X"))
            x = v;
        else if (CPIsLooseWord(n, "Y"))
            y = v;
    });
    CPHtmlWebSession* session = nullptr;
    if (sessionName.GetLength() == 0 || !FindSession(sessionName, session))
        return end;
    CPHtmlWebSession* other = nullptr;
    if (from.GetLength() > 0 && FindSession(from, other)) {
        const CPArray_T<CPHtmlInputItem> inputs = other->GetInputs();
        for (uint32_t i = 1; i <= inputs.GetCount(); ++i) {
            CPHtmlInputItem input;
            inputs.GetItem(i, input);
            session->AddInput(input.name, input.value);
        }
    } else if (name.GetLength() > 0)
        session->SetInput(name, value);
    else if (CPPStringToInt(x) > 0 || CPPStringToInt(y) > 0)
        session->SetClickPoint(CPPStringToInt(x), CPPStringToInt(y));
    return end;
}

bool CPWebAccess::DoGetInput(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString sessionName, name, variable;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "SESSION"))
            sessionName = v;
        else if (Is(n, "NAME"))
            name = CPPString(v, 32);
        else if (CPIsLooseWord(n, "VAR"))
            variable = v;
    });
    CPHtmlWebSession* session = nullptr;
    if (sessionName.GetLength() == 0 || name.GetLength() == 0 || !FindSession(sessionName, session))
        return end;
    Str255 text = {0};
    if (!session->GetInput(name, text))
        text[0] = 0;
    if (variable.GetLength() > 0)
        SetVariable(scope, variable, text, 0);
    return end;
}

bool CPWebAccess::DoBrowser(uint64_t, CPSimpleScriptReader& reader, bool hasParameters)
{
    CPPString url;
    const bool end = reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr, ConstStringPtr v) {
        if (Is(n, "URL"))
            url = v;
    });
    if (url.GetLength() > 0)
        OpenURL(url);
    return end;
}
