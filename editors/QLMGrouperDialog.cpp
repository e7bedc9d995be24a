/*
 * Builds the items from the caller's values, loops on the user's acts and copies the values back
 * when item 1 is hit and validation passes. Leaving another way keeps the arguments as they were.
 * The dialog holds references to the group and the account, so both must outlive it.
 */
#include "editors/QLMGrouperDialog.h"

#include "account/QLMCompte.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntrySets.h"
#include "records/OperationRecords.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

namespace {

constexpr int32_t kGrouperDialog = 1305;

} // namespace

QLMGrouperDialog::QLMGrouperDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(kGrouperDialog, 0, nullptr, 1, 2), fGroup(group), fCompte(compte)
{
}

QLMGrouperDialog::~QLMGrouperDialog() = default;

bool RunGrouperDialog(QLMEntryGroup& group, QLMCompte& compte, StringPtr libelle, CPDate& date, ResID& mode)
{
    QLMGrouperDialog dialog(group, compte);
    return dialog.Run(libelle, date, mode);
}

bool QLMGrouperDialog::Run(StringPtr libelle, CPDate& date, ResID& mode)
{
    CPDialog& dialog = *this;
    // Declared before the combo built on it, so that it is destroyed after it.
    auto modes = QLMMakeMenuSet(fCompte.GetModesSet());
    // The grouped operation keeps it.
    CPDialogTextItem libelleItem(dialog, 4, libelle, true, Operation::libelle.kLength);
    CPDialogDateTextItem dateItem(dialog, 6, date, false);
    CPResourceSetComboItem modeItem(dialog, 8, 9, 15, *modes, mode, false, false, false, false,
                                    fGroup.GetChooserPosition());
    SetTitle(libelle);
    CPStackDialogPos position(dialog, fGroup.GetDialogPosition());
    dialog.Show();
    libelleItem.SelectText();
    for (;;) {
        const int16_t hit = dialog.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            // A refused field keeps the dialog open, with nothing written to the caller yet.
            if (!dialog.Validate())
                continue;
            libelleItem.GetText(libelle);
            date = dateItem.GetDate(false);
            mode = ResID(modeItem.GetValue());
            return true;
        }
        // Item 1 was dealt with above, so a true answer here ends the dialog as a cancel.
        if (dialog.DoItemHit(hit))
            return false;
    }
}
