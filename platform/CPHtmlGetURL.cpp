/*
 * Makes one blocking HTTPS GET or POST on a curl handle of its own. Both entry points refuse other
 * schemes before curl is touched, then Perform runs the transfer while Append gathers the reply.
 * Success needs both a clean transfer and a 2xx status.
 */
#include "platform/CPHtmlGetURL.h"

#include "platform/CPCurlRules.h"

namespace {

size_t Append(char* data, size_t size, size_t count, void* out)
{
    auto* body = static_cast<std::string*>(out);
    // Replies are a few lines: more than a megabyte is not ours.
    if (body->size() + size * count > (1u << 20))
        return 0;
    body->append(data, size * count);
    return size * count;
}

// One transfer under the common rules; the reply's body goes to reply.
// Answers the transfer's result and the reply's status.
CURLcode Perform(const std::string& url, const std::string& caFile, const std::string_view* post, std::string& reply,
                 long& status)
{
    // Must come before curl_easy_init, which would otherwise run the global set-up itself, outside
    // the once-only guard.
    CPCurlInitOnce();
    status = 0;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return CURLE_FAILED_INIT;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    CPCurlSetSecureRules(curl, caFile, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    if (post != nullptr) {
        // The size given sets the Content-Length; the bytes go as they are.
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the caller's bytes must live until the
        // transfer ends; they need no closing zero, as the size is given below.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(post->size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return result;
}

// curl reports CURLE_OK for a 404 too, since no option here makes it fail on a status; hence the
// second test.
bool Succeeded(CURLcode result, long status) { return result == CURLE_OK && status >= 200 && status < 300; }

} // namespace

bool CPIsHttpsURL(std::string_view url) { return url.starts_with("https://"); }

bool CPHtmlGetURL(const std::string& url, std::string& body, const std::string& caFile)
{
    body.clear();
    if (!CPIsHttpsURL(url))
        return false;
    long status = 0;
    const CURLcode result = Perform(url, caFile, nullptr, body, status);
    if (!Succeeded(result, status)) {
        // Drops a partial reply or a server's error page, so that false goes with an empty body.
        body.clear();
        return false;
    }
    return true;
}

bool CPHtmlPostURL(const std::string& url, std::string_view body, std::string& error, const std::string& caFile)
{
    error.clear();
    if (!CPIsHttpsURL(url)) {
        error = "adresse non sécurisée";
        return false;
    }
    std::string reply;
    long status = 0;
    const CURLcode result = Perform(url, caFile, &body, reply, status);
    // The transfer's failure is told first, because the status may still be 0 when no reply came.
    if (result != CURLE_OK) {
        error = curl_easy_strerror(result);
        return false;
    }
    if (!Succeeded(result, status)) {
        error = "réponse HTTP " + std::to_string(status);
        return false;
    }
    return true;
}
