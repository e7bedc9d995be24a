// The HTTP client of the web-access scripts: one session keeps the address
// of its next request and the base it is resolved against, the form fields
// sent with every request, the header fields of the last request and the
// cookie jar the sessions of one script share. Every request goes through
// the platform's HTTPS transfer and blocks until the answer.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPHandle.h"
#include "net/CPHtmlRecords.h"

#include <memory>
#include <string>
#include <string_view>

class CPHtmlWebPage;
class CPHttpCookieShare;

using CPHtmlCookieJar = CPArray_T<CPHtmlCookie>;

class CPHtmlWebSession {
public:
    CPHtmlWebSession();
    // A session for one item of a parsed page: a frame or link follows its
    // address with the fields of its query, a form its action with its fields.
    CPHtmlWebSession(const CPHtmlWebPage& page, int16_t itemIndex);
    virtual ~CPHtmlWebSession();
    CPHtmlWebSession(const CPHtmlWebSession&) = delete;
    CPHtmlWebSession& operator=(const CPHtmlWebSession&) = delete;

    // The session URL resolved against the base URL, cut at 255.
    virtual StringPtr GetAbsoluteURL(StringPtr out) const;
    // The inputs as name=value pairs joined by '&'; none without inputs.
    virtual Handle BuildFormBody() const;
    virtual Handle BuildCookieHeaderLine() const { return BuildCookieHeader(true); }
    virtual void SetClickPoint(int32_t x, int32_t y);
    virtual void AddInput(ConstStringPtr name, ConstStringPtr value);
    virtual bool SetInput(ConstStringPtr name, ConstStringPtr value);
    virtual bool GetInput(ConstStringPtr name, StringPtr value) const;
    // The answer's bytes go into ioData (resized, or created when null); on
    // failure ioData stays as it was. A reply with an error status is an answer.
    virtual bool HttpGet(ConstStringPtr url, Handle& ioData);
    virtual bool GetPage(ConstStringPtr url, CPHtmlWebPage& page);
    virtual bool GetTargetPage(CPHtmlWebPage& page);
    virtual bool PostText(ConstStringPtr url, ConstStringPtr body, Handle& ioData);
    // ioData may be absent: the answer is then dropped and the result false.
    virtual bool HttpPost(ConstStringPtr url, Handle body, Handle* ioData);
    virtual bool PostTargetPage(CPHtmlWebPage& page);
    virtual bool PostPage(ConstStringPtr url, CPHtmlWebPage& page);
    virtual void CopyProperties(CPArray_T<CPHtmlPageProp>& out) const;
    // Not owned: the jar belongs to whoever attaches it.
    virtual void SetCookieJar(CPHtmlCookieJar* jar);
    // Every cookie of the jar; none without a jar or cookies.
    virtual Handle BuildCookieHeader(bool withPrefix) const;
    virtual void StoreCookie(const CPHtmlCookie& cookie);
    virtual void ParseSetCookie(const unsigned char* bytes, uint32_t length);

    CPHtmlCookieJar* GetCookieJar() const { return fCookieJar; }
    // The cookies of the jar that go to this address (host and path match,
    // secure ones over https only); none when no cookie goes.
    Handle BuildCookieHeaderFor(bool withPrefix, std::string_view url) const;
    void GetFormBodyText(StringPtr out) const;
    void GetCookieHeaderText(StringPtr out) const;
    // The current URL and base URL.
    ConstStringPtr GetURL() const { return fURL; }
    ConstStringPtr GetBaseURL() const { return fBaseURL; }
    void SetURL(ConstStringPtr url);
    const CPArray_T<CPHtmlInputItem>& GetInputs() const { return fInputs; }

    // The cookies servers set, shared by the sessions of one script run;
    // not owned. Without one, they live for one request.
    void SetCookieShare(CPHttpCookieShare* share) { fCookieShare = share; }
    // A certificate authority trusted instead of the system's (tests).
    void SetTrustedAuthority(std::string caFile) { fCAFile = std::move(caFile); }

private:
    Handle CookieHeader(bool withPrefix, const std::string_view* url) const;
    // One request; the answer's bytes in ioData when given.
    bool Send(const char* method, std::string url, std::string body, Handle* ioData);

    Str255 fURL = {0};
    Str255 fBaseURL = {0};
    CPArray_T<CPHtmlPageProp> fProperties;
    CPHtmlCookieJar* fCookieJar = nullptr;
    // The jar made by StoreCookie when none was attached.
    std::unique_ptr<CPHtmlCookieJar> fOwnJar;
    CPArray_T<CPHtmlInputItem> fInputs;
    int32_t fClickX = 0;
    int32_t fClickY = 0;
    CPHttpCookieShare* fCookieShare = nullptr;
    std::string fCAFile;
};

// Whether a cookie of the jar goes to an address: its domain (when it has
// one) matches the host, its path the address's path, and a secure one
// only over https.
bool CPHtmlCookieMatches(const CPHtmlCookie& cookie, std::string_view url);
