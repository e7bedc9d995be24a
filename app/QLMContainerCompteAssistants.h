// The assistants the container runs that create accounts: the new-account
// assistant of the "Fichier" menu, making its accounts through the container;
// and the loan and savings calculator of the same menu.
#pragma once

#include "app/QLMContainerServices.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMNewCompteAssistant.h"

class QLMContainerCompteAssistants : public QLMContainerAssistants, public QLMNewCompteMaker {
public:
    explicit QLMContainerCompteAssistants(QLMContainer& container) : fContainer(container) {}

    bool Offers(QLMAssistant assistant) const override
    {
        return assistant == QLMAssistant::newCompte || assistant == QLMAssistant::placementEmprunt;
    }
    void RunNewCompteAssistant(QLMUserPreferences& group) override;
    bool RunPlacementEmpruntDialog(PlacementEmprunt& record) override;

    QLMCompte* CreateCompte(const CPFileSpec& file) override;
    bool CopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name) override;
    void ShowCompte(QLMCompte& compte) override;
    void RunSetupAssistant(QLMCompte& compte) override;

private:
    QLMContainer& fContainer;
    QLMEntryPositions fPositions;
};
