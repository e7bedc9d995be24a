// What the application container runs but does not build: the creation and
// import assistants, the loan calculator and the preferences dialog. The
// program installs the real forms; with none, each does nothing and its
// commands are disabled.
#pragma once

#include "records/OperationAutoRecords.h"

class QLMContainer;
class QLMUserPreferences;

enum class QLMAssistant { newCompte, newGroup, newRudavar, importRudavar, placementEmprunt, preferences };

class QLMContainerAssistants {
public:
    virtual ~QLMContainerAssistants() = default;
    // Whether that assistant is installed: the commands that run it are enabled only then.
    virtual bool Offers(QLMAssistant) const { return false; }
    // The new-account assistant on the group.
    virtual void RunNewCompteAssistant(QLMUserPreferences&) {}
    // The new-group assistant, after a new company file was made.
    virtual void RunNewGroupAssistant(QLMUserPreferences&) {}
    // The group's new-accounts assistant.
    virtual void RunNewRudavarAssistant(QLMContainer&) {}
    // The account import assistant.
    virtual void RunImportRudavarAssistant(QLMContainer&) {}
    // The loan and savings calculator over the record; true when confirmed.
    virtual bool RunPlacementEmpruntDialog(PlacementEmprunt&) { return false; }
    // The application preferences dialog, run modally.
    virtual void RunPreferencesDialog(QLMContainer&) {}
};
