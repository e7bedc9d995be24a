// The publisher's web service: the query address built from a template, the
// key/value reply, and when an automatic update check is due. Only HTTPS
// addresses are asked; every value is percent-encoded and the address never
// passes 255 bytes.
#pragma once

#include "core/CPTypes.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr std::string_view kQLMUpdateCheckQuery = "query=checkUpdates&product=^1&version=^2&platform=^3&loc=^4&reg=^5";
constexpr std::string_view kQLMDevisesScriptQuery =
    "query=devisesUpdateScript&product=^1&version=^2&platform=^3&loc=^4&reg=^5";
constexpr std::string_view kQLMTitresQuoteQuery =
    "query=titreUpdateScript&product=^1&version=^2&platform=^3&loc=^4&reg=^5";
constexpr std::string_view kQLMTitresInfosQuery =
    "query=titreInfosScript&product=^1&version=^2&platform=^3&loc=^4&reg=^5";
constexpr std::string_view kQLMPhoneKeyQuery =
    "query=iPhoneSoldesKEY&product=^1&version=^2&platform=^3&loc=^4&reg=^5";
constexpr std::string_view kQLMPhoneFTPQuery =
    "query=iPhoneSoldesFTP&product=^1&version=^2&platform=^3&loc=^4&reg=^5&key=^6";
constexpr std::string_view kQLMPhoneHTTPQuery =
    "query=iPhoneSoldesHTTP&product=^1&version=^2&platform=^3&loc=^4&reg=^5&key=^6";

// base: the service's address ("https://host/path/", ending before "index.php");
// extra: the values of ^6 to ^:. Empty when the base is not an https address.
std::string QLMBuildServerURL(std::string_view base, std::string_view templ, std::string_view version,
                              std::span<const std::string_view> extra = {});
// RFC 3986 unreserved characters stay, every other byte becomes %XX.
std::string QLMPercentEncode(std::string_view value);
// The key/value lines of a reply (tab between, CR or LF or both ending a
// line; the last line counts whatever ends it); reading stops at a line
// with a key and no value or with more than two fields. Values at most 255 bytes.
std::vector<std::pair<std::string, std::string>> QLMReadServerReply(std::string_view reply);
// Whether an automatic check is due today: today is later, by calendar day,
// than the last check plus the delay in days.
bool QLMIsUpdateCheckDue(CPDate lastCheck, int16_t delayDays, CPDate today);

// One GET of an https address; done is called on the main thread with the
// outcome and the reply's body.
class QLMServerConnection {
public:
    using Done = std::function<void(bool ok, std::string body)>;
    virtual ~QLMServerConnection() = default;
    virtual void Get(const std::string& url, Done done) = 0;
    // The same, waiting for the reply (the group's queries need it at once).
    // This one answers only when Get calls done before it returns.
    virtual bool Fetch(const std::string& url, std::string& body);
    // A form POST, waiting for the reply; error gets the failure's
    // description, never the address or the body. None here.
    virtual bool Post(const std::string& url, std::string_view body, std::string& error);
};
