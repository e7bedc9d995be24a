// The runner of the web-access scripts that talk to web sites: the built-in
// commands and seven of its own. DOWNLOAD fetches a page through a named
// HTTP session (every session of a run shares one cookie jar), SETMARKER
// and GETMARKER move through the parsed page and cut texts out of it,
// NEWSESSION follows a form or link, SETINPUT and GETINPUT fill and read form
// fields, BROWSER shows an address. Sessions and pages are kept by name
// (case and diacritics ignored) until their scope is cleared. Scripts are
// opened through the script source (folders, packs, https downloads), pages
// are fetched over https only, and a failed request (an exception or a
// false answer) takes the ONERROR path. Traces show no password, no cookie
// value and no query.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "net/http/CPHtmlWebSession.h"
#include "platform/CPHttpTransfer.h"
#include "ui/CPSimpleScriptRunner.h"

#include <functional>
#include <string>

class CPFileStream;
class CPHtmlWebPage;
class CPWebView;

struct WebAccessSession {
    uint64_t scope = 0;
    Str255 name = {0};
    CPHtmlWebSession* session = nullptr;
};

struct WebAccessPage {
    uint64_t scope = 0;
    Str255 name = {0};
    CPHtmlWebPage* page = nullptr;
};

// What a run takes from its caller besides its script: the
// authority trusted instead of the system's (tests) and the clock.
struct CPWebAccessOptions {
    std::string caFile;
    std::function<CPDate()> clock;
};

class CPWebAccess : public CPSimpleScriptRunner {
public:
    CPWebAccess(void* owner, const CPFileLocation& location);
    ~CPWebAccess() override;

    bool DoOtherCommand(
        uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr word, bool hasParameters, bool& endsRun) override;
    virtual bool DoWebCommand(
        uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr word, bool hasParameters, bool& endsRun);
    // A plain web access goes on after a call-back.
    bool OnCallback(const CPSimpleScriptCallBackParams& params) override;
    bool ClearScope(uint64_t scope) override;
    std::unique_ptr<CPOpenedScript> OpenScript(const CPFileLocation& location, ConstStringPtr name) override;
    // _DATE, _JOUR, _MOIS and _ANNEE in scope 0.
    virtual void SetDateVariables();
    virtual void SetBrowser(CPWebView* browser) { fBrowser = browser; }
    // https addresses only: in the browser when there is one, else the desktop's.
    virtual void OpenURL(ConstStringPtr address);

    bool FindSession(ConstStringPtr name, CPHtmlWebSession*& session) const;
    bool FindPage(ConstStringPtr name, CPHtmlWebPage*& page) const;
    // The runner owns what it stores.
    void StoreSession(uint64_t scope, ConstStringPtr name, CPHtmlWebSession* session);
    void StorePage(uint64_t scope, ConstStringPtr name, CPHtmlWebPage* page);

    void SetOptions(const CPWebAccessOptions& options);
    const std::string& GetTrustedAuthority() const { return fOptions.caFile; }
    CPDate Now() const { return fOptions.clock ? fOptions.clock() : CPGetCurrentDate(); }

private:
    bool DoDownload(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoSetMarker(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoGetMarker(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoNewSession(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoSetInput(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoGetInput(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    bool DoBrowser(uint64_t scope, CPSimpleScriptReader& reader, bool hasParameters);
    // ONERROR: RETURN ends the run (its scope cleared), a label is jumped to.
    bool OnFailure(uint64_t scope, CPSimpleScriptReader& reader, ConstStringPtr onError, bool end);
    void TraceRequest(const CPHtmlWebSession& session);
    void TraceProperties(const CPHtmlWebPage& page);
    bool Referenced(const CPHtmlWebSession* session) const;
    bool Referenced(const CPHtmlWebPage* page) const;

    CPArray_T<WebAccessSession> fSessions;
    CPArray_T<WebAccessPage> fPages;
    CPHtmlCookieJar fCookies;
    CPHttpCookieShare fCookieShare;
    CPWebView* fBrowser = nullptr;
    CPWebAccessOptions fOptions;
};

// Whether a script's name is the word given, its case ignored.
bool CPIsLooseWord(ConstStringPtr name, const char* word);
// Whether the address is an https one (the scheme's case ignored).
bool CPIsHttpsAddress(std::string_view address);
// Creates a trace file that only its owner may read (mode 0600), open for writing.
void CPCreateScriptTraceFile(CPFileStream& stream);

// A script's ERREUR call-back: its message into the error text when there is
// one, else the error alert. Answers true: the run ends.
bool CPReportScriptError(StringPtr errorText, int32_t code, ConstStringPtr message);

// Runs a collector's job and answers its answer; false when it raised, a
// CPException leaving its message in errorText.
template <class Job> bool CPRunCollectorJob(StringPtr errorText, Job&& job)
{
    try {
        return job();
    } catch (const CPException& e) {
        if (errorText)
            CPCopyPString(e.GetMessage(), errorText);
        return false;
    } catch (...) {
        return false;
    }
}
