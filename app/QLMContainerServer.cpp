// The update check and the script addresses of the publisher's service.
#include "app/QLMContainer.h"

#include "app/QLMAppUserCommands.h"
#include "app/QLMAppUserLinks.h"
#include "app/QLMGlobalPreferences.h"
#include "core/CPAlerts.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <cctype>

namespace {
// Compares without regard to case. The sizes are tested first because std::equal reads as many
// characters from b as a has, and the characters are taken as unsigned because tolower is
// undefined for negative values other than EOF.
bool SameKey(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
} // namespace

// Takes ownership of the connection and destroys the one it replaces. With a null connection,
// update checks do nothing, and posts and new queries return false.
void QLMContainer::SetServerAccess(std::string base, std::string version,
                                   std::unique_ptr<QLMServerConnection> connection)
{
    fServiceBase = std::move(base);
    fVersion = std::move(version);
    fConnection = std::move(connection);
}

void QLMContainer::CheckUpdates(bool forced)
{
    if (!fPreferences || !fConnection)
        return;
    const std::string url = QLMBuildServerURL(fServiceBase, kQLMUpdateCheckQuery, fVersion);
    if (url.empty())
        return;
    // A forced check ignores both the user's setting and the delay since the last check; an
    // unforced one needs the setting on and the delay elapsed.
    if (!forced && (!fPreferences->GetCheckNewVersion() ||
                    !QLMIsUpdateCheckDue(fPreferences->GetLastCheckDate(), fPreferences->GetCheckDelay(),
                                         CPGetCurrentDate())))
        return;
    // The callback keeps a plain pointer to this container, which must still exist when the reply
    // arrives.
    fConnection->Get(url, [this, forced](bool ok, std::string body) {
        // A failed request does not reach HandleUpdateReply, so the last check date stays and the
        // next unforced check is still due.
        if (ok)
            HandleUpdateReply(body, forced);
    });
}

void QLMContainer::HandleUpdateReply(std::string_view reply, bool forced)
{
    bool update = false;
    std::string message;
    std::string web;
    // Keys may come in any order and unknown ones are skipped; when a key is repeated, its last
    // value counts.
    for (const auto& [key, value] : QLMReadServerReply(reply)) {
        if (SameKey(key, "UPDATE"))
            update = SameKey(value, "Y");
        else if (SameKey(key, "MESSAGE"))
            message = value;
        else if (SameKey(key, "WEB"))
            web = value;
    }
    // With UPDATE=N and a message, a forced check shows the message and an unforced one stays
    // silent. Without a message nothing is shown, even for UPDATE=Y.
    if (!message.empty() && (update || forced)) {
        Str255 text;
        // Converted before it is cut, so that 255, the most a Str255 can hold, counts one-byte
        // characters and the cut cannot split a UTF-8 sequence.
        const std::string mac = CPUTF8ToMacRomanBytes(message);
        CPSetPString(text, std::string_view(mac).substr(0, 255));
        CPHTMLToMacPString(text);
        if (!update) {
            CPShowAlert(text);
        } else if (CPAskOkCancel(text) && web.starts_with("https://")) {
            // Only a secure page is handed on.
            OpenURL(web);
        }
    }
    // Set for a reply that announces nothing too, so the delay to the next check runs from the
    // last answer received.
    if (fPreferences)
        fPreferences->SetLastCheckDate(CPGetCurrentDate());
}

bool QLMContainer::ServerQuery(std::string_view templ, std::span<const std::string_view> extra,
                               std::span<const std::pair<std::string_view, std::string*>> wanted)
{
    const std::string url = QLMBuildServerURL(fServiceBase, templ, fVersion, extra);
    std::string body;
    if (url.empty() || !fConnection || !fConnection->Fetch(url, body))
        return false;
    bool found = false;
    // At most the first four wanted entries are looked at; a fifth would be ignored without
    // notice.
    for (const auto& [key, value] : QLMReadServerReply(body))
        for (const auto& [wantedKey, out] : wanted.first(std::min<size_t>(wanted.size(), 4)))
            if (out != nullptr && SameKey(key, wantedKey)) {
                *out = value;
                // One matching key is enough for true, so a caller that wants several values must
                // test those it cannot do without.
                found = true;
            }
    return found;
}

bool QLMContainer::GetServerURL(std::string_view templ, std::string& cache, std::string& out,
                                std::span<const std::string_view> extra)
{
    // Filled only by a successful query: a failure leaves it empty, and the next call asks the
    // server again.
    if (cache.empty()) {
        std::string url;
        // The reply goes into a local string, so a failed query changes neither cache nor out.
        const std::pair<std::string_view, std::string*> wanted[] = {{"URL", &url}};
        if (!ServerQuery(templ, extra, wanted) || url.empty())
            return false;
        cache = url;
    }
    out = cache;
    return true;
}

bool QLMContainer::GetServerURLAndPost(std::string_view templ, std::string& urlCache, std::string& outURL,
                                       std::string& postCache, std::string& outPost,
                                       std::span<const std::string_view> extra)
{
    // The address alone tells whether both caches are filled, so they are set together. The form
    // may rightly be empty: a reply with URL but no POST still succeeds.
    if (urlCache.empty()) {
        std::string url, post;
        const std::pair<std::string_view, std::string*> wanted[] = {{"URL", &url}, {"POST", &post}};
        if (!ServerQuery(templ, extra, wanted) || url.empty())
            return false;
        urlCache = url;
        postCache = post;
    }
    outURL = urlCache;
    outPost = postCache;
    return true;
}

bool QLMContainer::GetDevisesScriptURL(std::string& out)
{
    return GetServerURL(kQLMDevisesScriptQuery, fDevisesScriptURL, out);
}

bool QLMContainer::GetTitresQuoteScriptURL(std::string& out)
{
    return GetServerURL(kQLMTitresQuoteQuery, fTitresQuoteScriptURL, out);
}

bool QLMContainer::GetTitresInfosScriptURL(std::string& out)
{
    return GetServerURL(kQLMTitresInfosQuery, fTitresInfosScriptURL, out);
}

bool QLMContainer::GetPhoneKey(std::string& out)
{
    // Not cached: each call asks the server. The value is written straight into out, which keeps
    // its old content when the reply has no such key.
    const std::pair<std::string_view, std::string*> wanted[] = {{"KEY", &out}};
    return ServerQuery(kQLMPhoneKeyQuery, {}, wanted);
}

bool QLMContainer::GetPhoneAck(std::string& out)
{
    const std::pair<std::string_view, std::string*> wanted[] = {{"ACK", &out}};
    // Sends the same query as GetPhoneKey and picks another key from the reply.
    return ServerQuery(kQLMPhoneKeyQuery, {}, wanted);
}

bool QLMContainer::GetPhoneFTPURL(std::string& out, std::string_view key)
{
    const std::string_view extra[] = {key};
    return GetServerURL(kQLMPhoneFTPQuery, fPhoneFTPURL, out, extra);
}

bool QLMContainer::GetPhonePostURL(std::string& outURL, std::string& outPost, std::string_view key)
{
    const std::string_view extra[] = {key};
    return GetServerURLAndPost(kQLMPhoneHTTPQuery, fPhonePostURL, outURL, fPhonePostForm, outPost, extra);
}

bool QLMContainer::PostToServer(const std::string& url, std::string_view body, std::string& error)
{
    if (!fConnection) {
        error = "pas de connexion";
        return false;
    }
    return fConnection->Post(url, body, error);
}

QLMUserLinks& QLMContainer::GetUserLinks()
{
    // Made on first use and kept, so callers share one object, which refers back to this
    // container.
    if (!fLinks)
        fLinks = std::make_unique<QLMAppUserLinks>(*this);
    return *fLinks;
}

QLMUserCommandHooks& QLMContainer::GetUserCommandHooks()
{
    if (!fCommandHooks)
        fCommandHooks = std::make_unique<QLMAppUserCommands>(*this);
    return *fCommandHooks;
}
