/*
 * Asks for the two transfer options in a modal loop that keeps the link box cleared and disabled
 * while the amount box is checked, and writes the caller's values on OK only.
 */
#include "editors/QLMVirementOptionsDialog.h"

#include "ui/CPDialogControlItem.h"

namespace {

constexpr int32_t kVirementOptionsDialog = 1213;

} // namespace

QLMVirementOptionsDialog::QLMVirementOptionsDialog() : CPDialog(kVirementOptionsDialog, 0, nullptr, 1, 2) {}

QLMVirementOptionsDialog::~QLMVirementOptionsDialog() = default;

bool RunVirementOptionsDialog(bool& keepAmount, bool& keepLink)
{
    QLMVirementOptionsDialog dialog;
    return dialog.Run(keepAmount, keepLink);
}

bool QLMVirementOptionsDialog::Run(bool& keepAmount, bool& keepLink)
{
    CPDialog& dialog = *this;
    CPDialogCheckBox amountBox(dialog, 3, keepAmount);
    // Both options may come in set; keepAmount then prevails.
    CPDialogCheckBox linkBox(dialog, 4, keepLink && !keepAmount);
    dialog.Show();
    for (;;) {
        // Entries moved unchanged leave nothing to link back to.
        if (amountBox.GetValue())
            linkBox.SetValue(false);
        // Done on each turn of the loop, so the link box follows every click on the amount box.
        EnableItem(4, !amountBox.GetValue());
        const int16_t hit = dialog.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            // A refused validation keeps the dialog open with both references untouched.
            if (!dialog.Validate())
                continue;
            keepAmount = amountBox.GetValue();
            keepLink = linkBox.GetValue();
            return true;
        }
        if (dialog.DoItemHit(hit))
            return false;
    }
}
