/*
 * Runs the currency update inside a web display, and gives the updater its access to the currency
 * script. The display is both the web display and the updater, and lends its own web view to the
 * updater on start. Closed dialogs go to the updater, and a confirmed results page may then lead
 * on to the currencies. The script access works apart from the display: it finds the script's
 * address and runs the script with a cache folder and web options.
 */
#include "mainwindow/group/QLMMainWindowUpdateDevisesDisplay.h"

#include "app/QLMContainer.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowServices.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "net/script/CPDevisesAccess.h"
#include "ui/CPWebView.h"

namespace {
// 24 × 3600 seconds; RunScript hands this age on together with the cache folder.
constexpr int32_t kCacheAge = 86400;
}

QLMMainWindowUpdateDevisesDisplay::QLMMainWindowUpdateDevisesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                     int16_t displayId, CPPane& container,
                                                                     QLMUserPreferences& group, bool start)
    : QLMMainWindowWebDisplay(window, itemId, displayId, container, window.GetApplication(), std::string(), true),
      QLMUserDevisesUpdater(group, &group, false)
{
    // Both bases are complete by now, so the web view exists when the updater borrows it. With
    // start false the display is built idle.
    if (start)
        Start(&GetWebView());
}

// Bases are destroyed in reverse order, so the updater goes before the web display whose view it
// borrowed.
QLMMainWindowUpdateDevisesDisplay::~QLMMainWindowUpdateDevisesDisplay() = default;

bool QLMMainWindowUpdateDevisesDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kUpdateCommand) {
        // Stays enabled even during an update, because ExecuteCommand answers it by showing the
        // currencies.
        enabled = true;
        return true;
    }
    return QLMMainWindowWebDisplay::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowUpdateDevisesDisplay::ExecuteCommand(CPCommandID command)
{
    // A second update is not started: the currencies are shown instead.
    if (command == kUpdateCommand) {
        // This can delete the display, as in DialogClosed, so nothing but the return may follow.
        GetMainWindow().ShowDisplay(kDevisesDisplay, false);
        return true;
    }
    return QLMMainWindowWebDisplay::ExecuteCommand(command);
}

void QLMMainWindowUpdateDevisesDisplay::DialogClosed(int16_t kind, const QLMUserDevisesUpdateParams& params, bool ok)
{
    if (kind == kResultsAssistant && ok && params.showList) {
        // The updater must take the answer first: after ShowDisplay it no longer exists, being
        // part of this object.
        QLMUserDevisesUpdater::DialogClosed(kind, params, ok);
        // Showing the currencies deletes this display: nothing after it.
        GetMainWindow().ShowDisplay(kDevisesDisplay, false);
        return;
    }
    QLMUserDevisesUpdater::DialogClosed(kind, params, ok);
}

void QLMMainWindowUpdateDevisesDisplay::Register(QLMDisplayMakers& makers)
{
    makers.Register("QLMMainWindowUpdateDevisesDisplay",
                    [](QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                       void* document) -> std::unique_ptr<QLMMainWindowDisplay> {
                        // A void pointer carries no type, so it is first cast back to
                        // QLMMainWindowGroup and only then tested for the group face. A null
                        // document or another kind of face ends in a null display.
                        auto* face = dynamic_cast<QLMContainerGroupFace*>(static_cast<QLMMainWindowGroup*>(document));
                        if (!face)
                            return nullptr;
                        return std::make_unique<QLMMainWindowUpdateDevisesDisplay>(window, itemId, displayId,
                                                                                   container, face->GetGroup());
                    });
}

// ---------------------------------------------------------------------------

bool QLMDevisesScriptAccess::GetScriptURL(std::string& out)
{
    // Once useScriptURL is set, an empty scriptURL gives false and does not fall back on the
    // application's address.
    if (useScriptURL) {
        out = scriptURL;
        return !out.empty();
    }
    return gApplication && gApplication->GetDevisesScriptURL(out);
}

bool QLMDevisesScriptAccess::RunScript(const std::string& folderURL, ConstStringPtr name, ConstStringPtr reference,
                                       QLMDevisesRateCallback callback, void* userData, StringPtr errorText,
                                       CPWebView* webView, CPStream* log)
{
    CPFileSpec cache;
    // If the cache folder can't be found or converted, the script still runs, with a null cache in
    // its place.
    const bool cached = cacheFolder.empty() ? CPGetScriptCacheFolder(cache)
                                            : CPUTF8PathToFileSpec(cacheFolder, cache);
    Str255 folder;
    CPUTF8StringToPString(folderURL.c_str(), folder);
    CPWebAccessOptions options;
    options.caFile = caFile;
    return CPDevisesAccess::RunScript(CPFileLocation(folder), name, cached ? &cache : nullptr, kCacheAge, reference,
                                      callback, userData, errorText, webView, log, options);
}
