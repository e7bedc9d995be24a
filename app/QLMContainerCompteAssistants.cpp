#include "app/QLMContainerCompteAssistants.h"

#include "app/QLMContainer.h"
#include "editors/QLMRudavaRetupAssistant.h"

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
