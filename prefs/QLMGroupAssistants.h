// The assistants the application runs, as the program's entry installs
// them: beside the account assistants, the new-group assistant (after a new
// company file and from "Assistant…" of the group), the new-accounts
// assistant (1030) and the account import assistant (1036). The two last
// keep their settings here for the whole run of the program.
#pragma once

#include "app/QLMContainerCompteAssistants.h"
#include "prefs/QLMUserImportRudavarAssistantForm.h"
#include "prefs/QLMUserNewRudavarAssistantForm.h"

class QLMGroupAssistants : public QLMContainerCompteAssistants {
public:
    explicit QLMGroupAssistants(QLMContainer& container) : QLMContainerCompteAssistants(container), fApp(container) {}

    bool Offers(QLMAssistant assistant) const override;
    void RunNewGroupAssistant(QLMUserPreferences& group) override;
    void RunNewRudavarAssistant(QLMContainer& container) override;
    void RunImportRudavarAssistant(QLMContainer& container) override;

    // What finishing each assistant asks of the application.
    static bool CreateNewRudavar(QLMContainer& container, const QLMNewRudavarSettings& settings);
    static bool ImportRudavar(QLMContainer& container, const QLMImportRudavarSettings& settings);

private:
    QLMContainer& fApp;
    QLMNewRudavarSettings fNewRudavar;
    QLMImportRudavarSettings fImport;
};
