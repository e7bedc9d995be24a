// What the application container runs but does not build: the creation and
// import assistants, the loan calculator and the preferences dialog. The
// program installs the real forms; with none, each does nothing.
#pragma once

#include "records/OperationAutoRecords.h"

class QLMContainer;
class QLMUserPreferences;

class QLMContainerAssistants {
public:
    virtual ~QLMContainerAssistants() = default;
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
