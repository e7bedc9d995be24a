/*
 * Asks for the number of a cheque deposit and for what is to be copied or edited afterwards. Run
 * builds the full dialog from the QLMRemiseRun, hides the grouping items, closes the gap they
 * leave and then loops on the hits. The hidden items still carry the label, date and mode, so on
 * OK these go back to the record through the same items as they came. A cancel leaves the record
 * alone.
 */
#include "editors/QLMRemiseDialog.h"

#include "account/QLMCompte.h"
#include "core/CPPString.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntrySets.h"
#include "records/OperationRecords.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

namespace {

constexpr int32_t kRemiseDialog = 1307;

} // namespace

QLMRemiseDialog::QLMRemiseDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kRemiseDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMRemiseDialog::~QLMRemiseDialog() = default;

bool RunRemiseDialog(QLMEntryGroup& group, QLMCompte& compte, int32_t count, double total, QLMRemiseRun& run)
{
    QLMRemiseDialog dialog(group, compte);
    return dialog.Run(count, total, run);
}

bool QLMRemiseDialog::Run(int32_t /*count*/, double total, QLMRemiseRun& run)
{
    CPDialog& dialog = *this;
    auto modes = QLMMakeMenuSet(fCompte.GetModesSet());
    CPDialogTextItem number(dialog, 4, run.number, true, 7);
    CPDialogNumStaticItem totalItem(dialog, 6, fGroup.GetDecimals(), fGroup.UsesThousandsSeparator(), total);
    CPDialogCheckBox groupBox(dialog, 7, run.group);
    // The deposit's operation keeps it.
    CPDialogTextItem libelle(dialog, 9, run.libelle, false, Operation::libelle.kLength);
    CPDialogDateTextItem date(dialog, 11, run.date, false);
    CPResourceSetComboItem mode(dialog, 13, 14, 15, *modes, run.mode, false, false, false, false,
                                fGroup.GetChooserPosition());
    CPDialogCheckBox copyNoRemise(dialog, 15, run.copyNoRemise);
    CPDialogCheckBox copyNoPiece(dialog, 16, run.copyNoPiece);
    CPDialogCheckBox edit(dialog, 17, run.edit);

    // The grouping block stays out of sight; what is below moves up into its place.
    const int16_t up = GetItemVOffset(7, 15);
    ShowItems(7, 14, false);
    MoveItems(15, 17, 0, int16_t(-up));
    MoveItems(1, 2, 0, int16_t(-up));
    GrowBy(0, int16_t(-up));
    SetTitle(run.libelle);

    CPStackDialogPos position(dialog, fGroup.GetDialogPosition());
    dialog.Show();
    for (;;) {
        // Item 16 depends on the tick of item 15, so its state is set again on each pass, the
        // first included.
        EnableItem(16, copyNoRemise.GetValue());
        const int16_t hit = dialog.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            // Nothing is written to the record until the items are valid.
            if (!dialog.Validate())
                continue;
            number.GetText(run.number);
            libelle.GetText(run.libelle);
            run.date = date.GetDate(false);
            run.mode = ResID(mode.GetValue());
            run.copyNoRemise = copyNoRemise.GetValue();
            run.copyNoPiece = copyNoPiece.GetValue();
            run.edit = edit.GetValue();
            // The result is false whatever value run.group had on entry.
            run.group = false;
            return true;
        }
        if (dialog.DoItemHit(hit))
            return false;
    }
}
