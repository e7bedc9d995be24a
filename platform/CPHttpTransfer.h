// One synchronous HTTPS request of the web client through libcurl: method,
// header fields, body, a cookie store shared by the requests of one script
// run, redirects followed (to https only), peer and host verified. Answers
// the final URL, the header fields as they were sent and the reply's bytes,
// or an error with its domain, code and description.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The cookies servers set, kept for the requests that share this store
// (one store a script run). Not shared between threads.
class CPHttpCookieShare {
public:
    CPHttpCookieShare();
    ~CPHttpCookieShare();
    CPHttpCookieShare(const CPHttpCookieShare&) = delete;
    CPHttpCookieShare& operator=(const CPHttpCookieShare&) = delete;

    void* GetNative() const { return fShare; }

private:
    void* fShare;
};

using CPHttpFields = std::vector<std::pair<std::string, std::string>>;

struct CPHttpRequest {
    std::string method = "GET";
    std::string url;
    CPHttpFields fields;
    std::string body;
    long timeoutSeconds = 60;
    CPHttpCookieShare* cookies = nullptr;
    // A certificate authority file trusted instead of the system's (empty for the system's).
    std::string caFile;
};

// Error codes of the transfer's domain.
constexpr const char* kCPHttpErrorDomain = "NSURLErrorDomain";
enum : int32_t {
    kCPHttpErrTimedOut = -1001,
    kCPHttpErrUnsupportedURL = -1002,
    kCPHttpErrCannotFindHost = -1003,
    kCPHttpErrCannotConnect = -1004,
    kCPHttpErrTooManyRedirects = -1007,
    kCPHttpErrUntrustedServer = -1202,
    kCPHttpErrUnknown = -1,
};

// The largest reply taken; a longer one fails as an unreachable server.
constexpr size_t kCPHttpMaxReply = size_t(16) << 20;

struct CPHttpResult {
    // A response came back (whatever its status).
    bool responded = false;
    long status = 0;
    std::string finalURL;
    // The header fields of the last request sent, in the order sent.
    CPHttpFields sentFields;
    std::string body;
    // 0 without error.
    int32_t errorCode = 0;
    std::string errorDomain;
    std::string errorDescription;
};

// Only https is spoken: any other scheme, for the address or a redirect,
// fails as an unreachable server before anything is sent. 10 s to connect.
CPHttpResult CPHttpTransfer(const CPHttpRequest& request);

// "scheme://host/path" of an address: no user, query, fragment (for logs).
std::string CPHttpLogAddress(const std::string& url);
