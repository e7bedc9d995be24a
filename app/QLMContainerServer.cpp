// The update check and the script addresses of the publisher's service.
#include "app/QLMContainer.h"

#include "app/QLMGlobalPreferences.h"
#include "core/CPAlerts.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameKey(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
} // namespace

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
    if (!forced && (!fPreferences->GetCheckNewVersion() ||
                    !QLMIsUpdateCheckDue(fPreferences->GetLastCheckDate(), fPreferences->GetCheckDelay(),
                                         CPGetCurrentDate())))
        return;
    fConnection->Get(url, [this, forced](bool ok, std::string body) {
        if (ok)
            HandleUpdateReply(body, forced);
    });
}

void QLMContainer::HandleUpdateReply(std::string_view reply, bool forced)
{
    bool update = false;
    std::string message;
    std::string web;
    for (const auto& [key, value] : QLMReadServerReply(reply)) {
        if (SameKey(key, "UPDATE"))
            update = SameKey(value, "Y");
        else if (SameKey(key, "MESSAGE"))
            message = value;
        else if (SameKey(key, "WEB"))
            web = value;
    }
    if (!message.empty() && (update || forced)) {
        Str255 text;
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
    if (fPreferences)
        fPreferences->SetLastCheckDate(CPGetCurrentDate());
}

bool QLMContainer::GetDevisesScriptURL(std::string& out)
{
    if (!fDevisesScriptURL.empty()) {
        out = fDevisesScriptURL;
        return true;
    }
    const std::string url = QLMBuildServerURL(fServiceBase, kQLMDevisesScriptQuery, fVersion);
    if (url.empty() || !fConnection)
        return false;
    fConnection->Get(url, [this](bool ok, std::string body) {
        if (!ok)
            return;
        for (const auto& [key, value] : QLMReadServerReply(body))
            if (SameKey(key, "URL"))
                fDevisesScriptURL = value;
    });
    if (fDevisesScriptURL.empty())
        return false;
    out = fDevisesScriptURL;
    return true;
}
