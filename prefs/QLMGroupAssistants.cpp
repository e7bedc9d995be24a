#include "prefs/QLMGroupAssistants.h"

#include "app/QLMContainer.h"
#include "core/CPPString.h"
#include "prefs/QLMNewGroupAssistantForm.h"

namespace {

constexpr CPCommandID kNewCompteCommand = 2;

} // namespace

bool QLMGroupAssistants::Offers(QLMAssistant assistant) const
{
    return assistant == QLMAssistant::newGroup || assistant == QLMAssistant::newRudavar ||
           assistant == QLMAssistant::importRudavar || QLMContainerCompteAssistants::Offers(assistant);
}

void QLMGroupAssistants::RunNewGroupAssistant(QLMUserPreferences& group)
{
    QLMContainer& app = fApp;
    ::RunNewGroupAssistant(
        group, [&app](int16_t kind, CPFileSpec& out) { return app.GetAppFolder(kind, out); },
        [&app] { app.DoCommand(kNewCompteCommand); });
}

bool QLMGroupAssistants::CreateNewRudavar(QLMContainer& container, const QLMNewRudavarSettings& settings)
{
    QLMStarterChoices choices;
    for (size_t i = 0; i < settings.entries.size(); ++i) {
        choices.comptes[i].wanted = settings.entries[i].create != 0;
        CPCopyPString(settings.entries[i].name, choices.comptes[i].name);
        choices.comptes[i].amount = settings.entries[i].balance;
    }
    return container.CreateGroupFromStarter(settings.place.target, choices, settings.activity);
}

bool QLMGroupAssistants::ImportRudavar(QLMContainer& container, const QLMImportRudavarSettings& settings)
{
    return settings.kind == 2 ? container.ImportFileAsGroup(settings.source, settings.place.target)
                              : container.ImportQIFFolderAsGroup(settings.source, settings.place.target);
}

void QLMGroupAssistants::RunNewRudavarAssistant(QLMContainer& container)
{
    ::RunNewRudavarAssistant(fNewRudavar, [&container](const QLMNewRudavarSettings& settings) {
        CreateNewRudavar(container, settings);
    });
}

void QLMGroupAssistants::RunImportRudavarAssistant(QLMContainer& container)
{
    ::RunImportRudavarAssistant(fImport, [&container](const QLMImportRudavarSettings& settings) {
        ImportRudavar(container, settings);
    });
}
