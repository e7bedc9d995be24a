/*
 * Carries out one blocking HTTPS request and turns curl's outcome into a CPHttpResult.
 * CPHttpTransfer sets up a handle, during whose run Receive collects the reply and Debug captures
 * the outgoing header block; afterwards SplitFields parses that block, or ErrorCode and Fail
 * describe the failure. The curl set-up and the security rules defined here also serve the plain
 * GET and POST calls. Cookies pass between requests only through a CPHttpCookieShare the caller
 * supplies.
 */
#include "platform/CPHttpTransfer.h"

#include "core/CPASCIIText.h"
#include "platform/CPCurlRules.h"

#include <cctype>
#include <mutex>
#include <string_view>

namespace {

bool IsHttps(std::string_view url)
{
    return CPStartsWithASCIINoCase(url, "https://");
}

// The flag is needed because curl reports a refused write only as CURLE_WRITE_ERROR, without the
// reason.
struct Reception {
    std::string* body;
    bool tooLong = false;
};

size_t Receive(char* data, size_t size, size_t count, void* context)
{
    auto* reception = static_cast<Reception*>(context);
    const size_t n = size * count;
    // Tested before appending, so the body never passes 16 MiB, even when the server announced no
    // length; a reply of exactly that size is accepted.
    if (reception->body->size() + n > kCPHttpMaxReply) {
        reception->tooLong = true;
        // Any count other than n makes curl abort the transfer.
        return 0;
    }
    reception->body->append(data, n);
    return n;
}

// The header block of each request as it goes out; the last one is kept.
int Debug(CURL*, curl_infotype type, char* data, size_t size, void* context)
{
    // Assigning replaces the block of the request before a redirect, and the explicit size is
    // needed as the data has no closing zero.
    if (type == CURLINFO_HEADER_OUT)
        static_cast<std::string*>(context)->assign(data, size);
    return 0;
}

CPHttpFields SplitFields(std::string_view block)
{
    CPHttpFields fields;
    bool first = true;
    while (!block.empty()) {
        size_t end = block.find('\n');
        std::string_view line = block.substr(0, end);
        // Without the npos case, end + 1 would wrap to 0 and the last line would be read forever.
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            first = false; // the request line
            continue;
        }
        // Only the first colon splits, so "Host: h:8443" keeps "h:8443" as its value.
        const size_t colon = line.find(':');
        if (line.empty() || colon == std::string_view::npos)
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        fields.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return fields;
}

int32_t ErrorCode(CURLcode code, bool tooLong)
{
    if (tooLong)
        return kCPHttpErrCannotConnect;
    // An http redirect ends as CURLE_UNSUPPORTED_PROTOCOL and so counts as an unreachable server,
    // like a reply over the limit.
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return kCPHttpErrTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST: return kCPHttpErrCannotFindHost;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR: return kCPHttpErrCannotConnect;
    case CURLE_TOO_MANY_REDIRECTS: return kCPHttpErrTooManyRedirects;
    case CURLE_URL_MALFORMAT: return kCPHttpErrUnsupportedURL;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: return kCPHttpErrUntrustedServer;
    default: return kCPHttpErrUnknown;
    }
}

// Leaves responded and status alone: they keep their defaults, false and 0, on every failing path.
void Fail(CPHttpResult& result, int32_t code, std::string description)
{
    result.errorCode = code;
    result.errorDomain = kCPHttpErrorDomain;
    result.errorDescription = std::move(description);
}

} // namespace

void CPCurlInitOnce()
{
    static std::once_flag once;
    // Threads arriving together wait here until the first has finished the global set-up.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// To be applied to each new handle before it performs; caFile is copied by curl.
void CPCurlSetSecureRules(CURL* curl, const std::string& caFile, long maxRedirects)
{
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host being reached.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    // Keeps curl from using signals for its time-outs, which would be unsound in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
}

CPHttpCookieShare::CPHttpCookieShare()
{
    CPCurlInitOnce();
    CURLSH* share = curl_share_init();
    // A failed curl_share_init leaves fShare null; CPHttpTransfer then skips the share, and
    // cookies last for one transfer only.
    if (share != nullptr)
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    fShare = share;
}

// curl refuses to free a share still attached to a handle, so the store must outlive the requests
// using it.
CPHttpCookieShare::~CPHttpCookieShare()
{
    if (fShare != nullptr)
        curl_share_cleanup(static_cast<CURLSH*>(fShare));
}

CPHttpResult CPHttpTransfer(const CPHttpRequest& request)
{
    CPHttpResult result;
    if (!IsHttps(request.url)) {
        Fail(result, kCPHttpErrCannotConnect, "only https is spoken");
        return result;
    }
    CPCurlInitOnce();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        Fail(result, kCPHttpErrUnknown, curl_easy_strerror(CURLE_FAILED_INIT));
        return result;
    }
    // curl holds the addresses of sent and reception, so both must stay in place until
    // curl_easy_cleanup.
    std::string sent;
    Reception reception{&result.body};
    // A name with nothing after the colon removes curl's own "Expect: 100-continue", which can
    // delay larger POST bodies.
    curl_slist* fields = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : request.fields)
        fields = curl_slist_append(fields, (name + ": " + value).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    CPCurlSetSecureRules(curl, request.caFile, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.timeoutSeconds);
    // Refuses early when the length is announced; Receive covers the other replies.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kCPHttpMaxReply));
    // The cookie engine on: what servers set is sent back, within the transfer
    // and, through the share, to the other requests of the run.
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    if (request.cookies != nullptr && request.cookies->GetNative() != nullptr)
        curl_easy_setopt(curl, CURLOPT_SHARE, request.cookies->GetNative());
    // GET is curl's default and needs no option; other verbs only replace the word in the request
    // line, and the body is handed over for POST alone.
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, Debug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &sent);
    // Debug is called only in verbose mode; with a debug function set, nothing is printed to
    // stderr.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        // A 404 or 500 lands here too: callers must look at status as well as errorCode.
        result.responded = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        // The string belongs to the handle, so it is copied before the clean-up below.
        char* finalURL = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &finalURL) == CURLE_OK && finalURL != nullptr)
            result.finalURL = finalURL;
        result.sentFields = SplitFields(sent);
    } else {
        // Bytes received before the failure are not handed out as a reply.
        result.body.clear();
        Fail(result, ErrorCode(code, reception.tooLong),
             reception.tooLong ? "reply too long" : curl_easy_strerror(code));
    }
    curl_slist_free_all(fields);
    curl_easy_cleanup(curl);
    return result;
}

// An address curl cannot parse gives an empty string. A port is dropped too: host:8443/p is logged
// as host/p.
std::string CPHttpLogAddress(const std::string& url)
{
    std::string out;
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return out;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* path = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        curl_url_get(parsed, CURLUPART_PATH, &path, 0);
        out = std::string(scheme ? scheme : "") + "://" + (host ? host : "") + (path ? path : "");
        // Each part is a separate allocation owed to curl_free, which accepts null.
        curl_free(scheme);
        curl_free(host);
        curl_free(path);
    }
    curl_url_cleanup(parsed);
    return out;
}
