// The selection-mask dialog over one account's sets and over the group's:
// the handlers that give the dialog the document's sets and variables, the
// two dialogs with their seventeen criteria (the two differ only in the rows
// of "Mode" and "No chèque"), and the entry points the searches, filters,
// saved selections and detail lists run. Handler and dialog live for one run.
#pragma once

#include "analyses/selection/QLMSelectionMaskDialog.h"

#include <memory>

class QLMCompte;
class QLMDicoVariables;
class QLMUserPreferences;

class QLMRudavaRelectionHandler : public QLMSelectionHandler_T<QLMSelectionMask> {
public:
    explicit QLMRudavaRelectionHandler(QLMCompte& compte);
    ~QLMRudavaRelectionHandler() override;

    CPResourceSet* GetModesSet() override;
    CPResourceSet* GetCategoriesSet() override;
    CPResourceSet* GetAffectationsSet() override;
    CPResourceSet* GetDicoSet() override;
    // The account's dictionary words before its own variables.
    CPVariablesProvider* GetVariables() override;
    CPResourceSet* GetTiersSet() override;
    CPResourceSet* GetAffairesSet() override;
    CPResourceSet* GetTauxTVASet() override;
    int16_t GetDecimals() override;
    bool UsesThousandsSeparator() override;
    CPResourceSet* GetSelectionsSet() override;

private:
    QLMCompte& fCompte;
    std::unique_ptr<QLMDicoVariables> fVariables;
};

class QLMUserSelectionHandler : public QLMSelectionHandler_T<QLMSelectionMask> {
public:
    explicit QLMUserSelectionHandler(QLMUserPreferences& group) : fGroup(group) {}

    CPResourceSet* GetModesSet() override;
    CPResourceSet* GetCategoriesSet() override;
    CPResourceSet* GetAffectationsSet() override;
    CPResourceSet* GetDicoSet() override;
    CPVariablesProvider* GetVariables() override;
    CPResourceSet* GetTiersSet() override;
    CPResourceSet* GetAffairesSet() override;
    CPResourceSet* GetTauxTVASet() override;
    int16_t GetDecimals() override;
    bool UsesThousandsSeparator() override;
    CPResourceSet* GetSelectionsSet() override;

private:
    QLMUserPreferences& fGroup;
};

class QLMRudavaRelectionMaskDialog : public QLMOpSelectionMaskDialog {
public:
    QLMRudavaRelectionMaskDialog(QLMSelectionHandler_T<QLMSelectionMask>& handler, bool renameMode);
};

class QLMUserSelectionMaskDialog : public QLMOpSelectionMaskDialog {
public:
    QLMUserSelectionMaskDialog(QLMSelectionHandler_T<QLMSelectionMask>& handler, bool renameMode);
};

// The place where the user last left a selection dialog, for every document; -1 centres.
int32_t* QLMSelectionDialogPosition();

// name: in and out (256 bytes), the dialog's title; 1 when the user accepted,
// the mask (and maybe the name) then updated, 0 otherwise.
int16_t RunRudavaRelectionMaskDialog(QLMCompte& compte, StringPtr name, QLMSelectionMask& mask, bool renameMode,
                                     bool listScopes, bool sousOps, bool forceSousOps);
int16_t RunUserSelectionMaskDialog(QLMUserPreferences& group, StringPtr name, QLMSelectionMask& mask,
                                   bool renameMode, bool listScopes, bool sousOps, bool forceSousOps);
