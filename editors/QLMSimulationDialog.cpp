/*
 * Runs the modal loop that edits one Simulation record. The items start from the record, the
 * shared schedule items handle dates and limits, and a loan calculation works on a local copy that
 * feeds those items. This code writes nothing to the caller's name, the record or the loan set
 * until OK passes validation, so cancelling discards a calculation too.
 */
#include "editors/QLMSimulationDialog.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteFormulas.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMOperationDialogItems.h"
#include "editors/QLMPlacementEmpruntDialog.h"
#include "editors/QLMScheduleItems.h"
#include "records/OperationAutoRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogTextItem.h"

namespace {

constexpr int32_t kSimulationDialog = 1205;

} // namespace

QLMSimulationDialog::QLMSimulationDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kSimulationDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMSimulationDialog::~QLMSimulationDialog() = default;

bool QLMSimulationDialog::RunPlacementEmprunt(PlacementEmprunt& pe)
{
    return QLMRunPlacementEmpruntDialog(fGroup, pe, true);
}

bool QLMRunSimulationDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr name, Simulation& record)
{
    QLMSimulationDialog dialog(group, compte);
    return dialog.Run(name, record);
}

bool QLMSimulationDialog::Run(StringPtr name, Simulation& record)
{
    using R = Simulation;
    CPDialog& d = *this;
    CPResourceSet* loans = fCompte.GetPlacementEmpruntSet();
    PlacementEmprunt working;
    InitPlacementEmprunt(working);
    const ResID loanId = record.Get(R::placementEmpruntID);
    // With no id, no set or an id that is not in the set, working keeps its initial values and the
    // calculator opens on those.
    if (loans && loanId != 0 && loans->HasResource(loanId))
        loans->ReadResource(loanId, &working, int32_t(sizeof(working)));
    bool calculated = false;
    QLMSimulationFunctions functions(fCompte, record);

    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    QLMScheduleItems schedule(d, QLMScheduleLayout{6, 8, 9, 11, 23, 24, 25, 26}, record);
    // The combo is given values from 1 while the record counts from 0: a stored 1 is passed as 2,
    // and GetDepRec's result is written back unshifted.
    QLMDepRecComboItem type(d, 27, 28, 17, record.Get(R::debCred) + 1, fGroup.GetChooserPosition());
    CPDialogTextItem montant(d, 30, record.Text(R::montant), false, true, 255);
    CPFunctionButtonItem functionButton(d, 31, 30, functions, fGroup.GetChooserPosition());

    d.Show();
    for (;;) {
        schedule.BeforeWait();
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            break;
        }
        if (hit == 23) {
            // The box must toggle first because DateBoxHit reads its new value.
            d.DoItemHit(hit);
            schedule.DateBoxHit();
            continue;
        }
        if (hit == 32) {
            if (RunPlacementEmprunt(working)) {
                schedule.ApplyLoan(working, type, montant, fGroup);
                calculated = true;
            }
            continue;
        }
        if (d.DoItemHit(hit))
            return false;
    }

    nameItem.GetText(name);
    schedule.Write(record);
    record.Set(R::debCred, uint8_t(type.GetDepRec()));
    Str255 text;
    montant.GetText(text);
    record.SetText(R::montant, text);
    // A known id is overwritten in place and 0 gets a new one; either way the resource takes the
    // name read back above. Without a calculation the record keeps its id.
    if (calculated && loans) {
        ResID id = record.Get(R::placementEmpruntID);
        if (id == 0)
            id = loans->NewUniqueId();
        loans->SetResource(id, name, &working, int32_t(sizeof(working)));
        record.Set(R::placementEmpruntID, id);
    }
    return true;
}
