#include "editors/QLMEntryDialogs.h"

#include "account/QLMCompte.h"
#include "editors/QLMChequierDialog.h"
#include "editors/QLMCompteConvertDeviseAssistant.h"
#include "editors/QLMCompteHistoriqueAssistant.h"
#include "editors/QLMCompteOperationDialog.h"
#include "editors/QLMOpenEventsDialog.h"
#include "editors/QLMRudavaRetupAssistant.h"
#include "editors/QLMRudavaRsOperationDialog.h"
#include "group/QLMUserPreferences.h"

QLMEntryDialogs::QLMEntryDialogs()
    : fPreviousDialogs(QLMSetCompteDialogs(this)), fPreviousSetDialogs(QLMSetCompteSetDialogs(this))
{
}

QLMEntryDialogs::~QLMEntryDialogs()
{
    QLMSetCompteSetDialogs(fPreviousSetDialogs);
    QLMSetCompteDialogs(fPreviousDialogs);
}

std::unique_ptr<QLMEntryGroup> QLMEntryDialogs::GroupOf(QLMCompte& compte)
{
    if (auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup()))
        return std::make_unique<QLMUserEntryGroup>(*group, fPositions);
    const int16_t decimals = compte.GetGroup() ? compte.GetGroup()->GetDecimals() : int16_t(2);
    return std::make_unique<QLMPlainEntryGroup>(fPositions, decimals);
}

bool QLMEntryDialogs::ChooseChequier(QLMCompte& compte, ConstStringPtr, ResID& outId)
{
    return QLMChooseChequier(compte, false, outId, &fPositions.chooser);
}

bool QLMEntryDialogs::RunOpenEventsList(QLMCompte& compte, QLMOpenEvents& events)
{
    auto group = GroupOf(compte);
    QLMOpenEventsDialog dialog;
    return dialog.Run(compte, events, group.get());
}

bool QLMEntryDialogs::RunOperationDialog(QLMCompte& compte, QLMOperationDialogRun& run)
{
    auto group = GroupOf(compte);
    QLMCompteOperationDialog dialog(*group, compte, fTvaEditor);
    return dialog.Run(run);
}

bool QLMEntryDialogs::RunSousOperationDialog(QLMCompte& compte, bool isNew, const Operation& op,
                                             SousOperation& sousOp)
{
    auto group = GroupOf(compte);
    QLMRudavaRsOperationDialog dialog(*group, compte);
    return dialog.Run(isNew, false, op, 0, sousOp);
}

bool QLMEntryDialogs::RunChequierDialog(StringPtr name, Chequier& book) { return QLMRunChequierDialog(name, book); }

void QLMEntryDialogs::RunSetupAssistant(QLMCompte& compte) { QLMRunRudavaRetupAssistant(compte); }

void QLMEntryDialogs::RunHistoriqueAssistant(QLMCompte& compte) { QLMRunCompteHistoriqueAssistant(compte); }

void QLMEntryDialogs::RunConvertDeviseAssistant(QLMCompte& compte) { QLMRunCompteConvertDeviseAssistant(compte); }
