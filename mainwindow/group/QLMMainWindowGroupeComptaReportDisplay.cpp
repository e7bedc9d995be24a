/*
 * Registers the three accounting-report previews and opens the accounts their reports walk. One
 * template builds the maker for each display: the class and the title vary, while the maker
 * recovers the group from the untyped document pointer and passes it to the constructor. The
 * display itself calls the account opener later, once its assistant is accepted and before it
 * renders.
 */
#include "mainwindow/group/QLMMainWindowGroupeComptaReportDisplay.h"

#include "app/QLMContainer.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowServices.h"
#include "group/QLMUserPreferences.h"

#include <string>

namespace {

template <class Display>
void RegisterComptaReportDisplay(QLMDisplayMakers& makers, std::string className, const char* title)
{
    // The lambda keeps the title as a bare pointer, so it must outlive the registered maker; the
    // string literals passed below do.
    makers.Register(std::move(className),
                    [title](QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                            void* document) -> std::unique_ptr<QLMMainWindowDisplay> {
                        // The static_cast must name the type the pointer was erased from before
                        // dynamic_cast can look for the container's face.
                        auto* face = dynamic_cast<QLMContainerGroupFace*>(static_cast<QLMMainWindowGroup*>(document));
                        auto* application = dynamic_cast<QLMContainer*>(&window.GetApplication());
                        // A null document also ends here, since dynamic_cast passes null through.
                        if (!face || !application)
                            return nullptr;
                        return std::make_unique<Display>(window, itemId, displayId, container, *application,
                                                         document, face->GetGroup(), CPPString(title));
                    });
}

} // namespace

void QLMOpenComptaReportAccounts(QLMUserPreferences& group, const QLMExportComptableInfos& params)
{
    switch (params.Get(QLMExportComptableInfos::whichRudavar)) {
    case 1: group.OpenRudavarOfKind(12, false); break;
    case 2: group.OpenRudavarOfKind(1, false); break;
    default: break;
    }
}

void QLMRegisterGroupeComptaReportDisplays(QLMDisplayMakers& makers)
{
    RegisterComptaReportDisplay<QLMMainWindowGroupeJournauxDisplay>(makers, "QLMMainWindowGroupeJournauxDisplay",
                                                                    "Journaux");
    RegisterComptaReportDisplay<QLMMainWindowGroupeGrandLivreDisplay>(makers, "QLMMainWindowGroupeGrandLivreDisplay",
                                                                      "Grand Livre");
    RegisterComptaReportDisplay<QLMMainWindowGroupeBalanceDisplay>(makers, "QLMMainWindowGroupeBalanceDisplay",
                                                                   "Balance");
}
