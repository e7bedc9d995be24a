/*
 * Puts the operations' selection-mask dialog on top of one account or of the group. A handler
 * passes the dialog's questions about sets, variables and number format on to the account or the
 * group, and the dialog's constructor lays out the criteria in the row order for that document.
 * The two run functions at the end build a handler, then a dialog that refers to it, and return
 * the result of the dialog's run. Both dialogs share one remembered window position.
 */
#include "analyses/selection/QLMRudavaRelectionMaskDialog.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteFormulas.h"
#include "group/QLMUserPreferences.h"

// ---------------------------------------------------------------------------
// The account's sets

QLMRudavaRelectionHandler::QLMRudavaRelectionHandler(QLMCompte& compte)
    : fCompte(compte), fVariables(std::make_unique<QLMDicoVariables>(compte, &compte.GetVariablesProvider()))
{
}

// Defined here because the header only forward-declares QLMDicoVariables, and the unique_ptr needs
// the complete type to delete it.
QLMRudavaRelectionHandler::~QLMRudavaRelectionHandler() = default;

CPResourceSet* QLMRudavaRelectionHandler::GetModesSet() { return fCompte.GetModesSet(); }
CPResourceSet* QLMRudavaRelectionHandler::GetCategoriesSet() { return fCompte.GetCategoriesSet(); }
CPResourceSet* QLMRudavaRelectionHandler::GetAffectationsSet() { return fCompte.GetAffectationsSet(); }
CPResourceSet* QLMRudavaRelectionHandler::GetDicoSet() { return fCompte.GetDicoSet(); }
// The handler owns this provider, so the pointer is good only while the handler lives.
CPVariablesProvider* QLMRudavaRelectionHandler::GetVariables() { return fVariables.get(); }
CPResourceSet* QLMRudavaRelectionHandler::GetTiersSet() { return fCompte.GetTiersSet(); }
CPResourceSet* QLMRudavaRelectionHandler::GetAffairesSet() { return fCompte.GetAffairesSet(); }
CPResourceSet* QLMRudavaRelectionHandler::GetTauxTVASet() { return fCompte.GetTauxTVASet(); }
CPResourceSet* QLMRudavaRelectionHandler::GetSelectionsSet() { return fCompte.GetSelectionsSet(); }

// An account may have no group: its amounts are then written with 2 decimals and, in the next
// method, without a thousands separator.
int16_t QLMRudavaRelectionHandler::GetDecimals()
{
    return fCompte.GetGroup() ? fCompte.GetGroup()->GetDecimals() : int16_t(2);
}

bool QLMRudavaRelectionHandler::UsesThousandsSeparator()
{
    return fCompte.GetGroup() && fCompte.GetGroup()->UsesThousandsSeparator();
}

// ---------------------------------------------------------------------------
// The group's sets

CPResourceSet* QLMUserSelectionHandler::GetModesSet() { return fGroup.GetModesSet(); }
CPResourceSet* QLMUserSelectionHandler::GetCategoriesSet() { return fGroup.GetCategoriesSet(); }
CPResourceSet* QLMUserSelectionHandler::GetAffectationsSet() { return fGroup.GetAffectationsSet(); }
CPResourceSet* QLMUserSelectionHandler::GetDicoSet() { return fGroup.GetDicoSet(); }
// The group is itself the provider, so nothing is built or owned here, unlike the account's
// handler.
CPVariablesProvider* QLMUserSelectionHandler::GetVariables() { return &fGroup; }
CPResourceSet* QLMUserSelectionHandler::GetTiersSet() { return fGroup.GetTiersSet(); }
CPResourceSet* QLMUserSelectionHandler::GetAffairesSet() { return fGroup.GetAffairesSet(); }
CPResourceSet* QLMUserSelectionHandler::GetTauxTVASet() { return fGroup.GetTauxTVASet(); }
CPResourceSet* QLMUserSelectionHandler::GetSelectionsSet() { return fGroup.GetOpSelectionsSet(); }
int16_t QLMUserSelectionHandler::GetDecimals() { return fGroup.GetDecimals(); }
bool QLMUserSelectionHandler::UsesThousandsSeparator() { return fGroup.UsesThousandsSeparator(); }

// ---------------------------------------------------------------------------
// The dialogs

QLMRudavaRelectionMaskDialog::QLMRudavaRelectionMaskDialog(QLMSelectionHandler_T<QLMSelectionMask>& handler,
                                                           bool renameMode)
    : QLMOpSelectionMaskDialog(handler, renameMode, QLMSelectionDialogPosition())
{
    // Takes the account rows. The resource criteria receive the handler's sets during this call,
    // so a set the account creates later is not seen by this dialog.
    MakeCriteria(false);
}

QLMUserSelectionMaskDialog::QLMUserSelectionMaskDialog(QLMSelectionHandler_T<QLMSelectionMask>& handler,
                                                       bool renameMode)
    : QLMOpSelectionMaskDialog(handler, renameMode, QLMSelectionDialogPosition())
{
    MakeCriteria(true);
}

int32_t* QLMSelectionDialogPosition()
{
    // One variable for the whole program: the dialogs keep its address, so a position written
    // through it is found by the next dialog, whichever document opens it.
    static int32_t position = -1;
    return &position;
}

int16_t RunRudavaRelectionMaskDialog(QLMCompte& compte, StringPtr name, QLMSelectionMask& mask, bool renameMode,
                                     bool listScopes, bool sousOps, bool forceSousOps)
{
    // The handler is declared first so that it is destroyed last: the dialog keeps a reference to
    // it.
    QLMRudavaRelectionHandler handler(compte);
    QLMRudavaRelectionMaskDialog dialog(handler, renameMode);
    return dialog.Run(name, mask, listScopes, sousOps, forceSousOps);
}

int16_t RunUserSelectionMaskDialog(QLMUserPreferences& group, StringPtr name, QLMSelectionMask& mask,
                                   bool renameMode, bool listScopes, bool sousOps, bool forceSousOps)
{
    QLMUserSelectionHandler handler(group);
    QLMUserSelectionMaskDialog dialog(handler, renameMode);
    return dialog.Run(name, mask, listScopes, sousOps, forceSousOps);
}
