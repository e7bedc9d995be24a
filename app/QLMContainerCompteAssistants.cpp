/*
 * Carries out the container's assistants that make accounts, and acts as the account maker the
 * new-account assistant calls back. Creation and copying go on to the container, which shows the
 * alerts itself, so a failure comes back from here only as a null account or false.
 */
#include "app/QLMContainerCompteAssistants.h"

#include "app/QLMContainer.h"
#include "editors/QLMPlacementEmpruntDialog.h"
#include "editors/QLMRudavaRetupAssistant.h"
#include "group/QLMUserPreferences.h"

void QLMContainerCompteAssistants::RunNewCompteAssistant(QLMUserPreferences& group)
{
    QLMRunNewCompteAssistant(group, *this);
}

QLMCompte* QLMContainerCompteAssistants::CreateCompte(const CPFileSpec& file)
{
    QLMCompte* compte = nullptr;
    return fContainer.CreateCompte(compte, false, file) ? compte : nullptr;
}

bool QLMContainerCompteAssistants::CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder,
                                                    ConstStringPtr name)
{
    return fContainer.CopyFileReporting(file, folder, name);
}

void QLMContainerCompteAssistants::ShowCompte(QLMCompte& compte) { fContainer.BroadcastShowDocument(compte); }

void QLMContainerCompteAssistants::RunSetupAssistant(QLMCompte& compte) { QLMRunRudavaRetupAssistant(compte); }

bool QLMContainerCompteAssistants::RunPlacementEmpruntDialog(PlacementEmprunt& record)
{
    // The group's number format when one is open.
    if (gUserPreferences) {
        QLMUserEntryGroup group(*gUserPreferences, fPositions);
        return QLMRunPlacementEmpruntDialog(group, record, false);
    }
    // Without a group the calculator still runs, on a plain entry group; fPositions serves both
    // branches.
    QLMPlainEntryGroup group(fPositions);
    return QLMRunPlacementEmpruntDialog(group, record, false);
}
