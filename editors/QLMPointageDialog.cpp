/*
 * Asks for the clearing date, the statement and, for a single operation, the amount with which
 * operations are reconciled. RunPointageDialog builds the dialog for one use and hands over to
 * Run, which fills the items from the list's settings, puts the signed total in the title and
 * loops on the hits. OK stores the settings in the list and then sets amount; leaving through
 * DoItemHit changes neither.
 */
#include "editors/QLMPointageDialog.h"

#include "account/list/QLMCompteList.h"
#include "core/CPPString.h"
#include "editors/QLMEntryGroup.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

#include <cmath>
#include <string>

namespace {

constexpr int32_t kPointageDialog = 1203;

} // namespace

QLMPointageDialog::QLMPointageDialog(QLMEntryGroup& group, QLMCompteList& list)
    : CPDialog(kPointageDialog, 0, nullptr, 1, 2), fGroup(group), fList(list)
{
}

QLMPointageDialog::~QLMPointageDialog() = default;

bool RunPointageDialog(QLMEntryGroup& group, QLMCompteList& list, CPDate firstDate, int32_t count, double& amount,
                       double total)
{
    QLMPointageDialog dialog(group, list);
    return dialog.Run(firstDate, count, amount, total);
}

bool QLMPointageDialog::Run(CPDate firstDate, int32_t count, double& amount, double total)
{
    CPDialog& dialog = *this;
    const QLMCompteListPrefs& prefs = fList.GetListPrefs();
    const bool keep = prefs.Get(QLMCompteListPrefs::pointageKeepDate) != 0;
    Str255 releveText;
    CPSetPString(releveText, prefs.TextView(QLMCompteListPrefs::pointageReleve));
    CPDialogDateTextItem date(dialog, 4, keep ? prefs.Get(QLMCompteListPrefs::pointageDate) : firstDate, true);
    CPDialogTextItem releve(dialog, 6, releveText, false, 5);
    // The items work on the magnitude and the sign comes back on OK: a total of -120.50 is shown
    // as 120.50.
    const double magnitude = std::fabs(total);
    CPDialogNumTextItem amountItem(dialog, 9, fGroup.GetDecimals(), fGroup.UsesThousandsSeparator(), true,
                                   magnitude);
    Str255 text;
    CPDialogStaticTextItem totalItem(dialog, 10, fGroup.FormatAmount(magnitude, text), true);
    CPDialogCheckBox keepBox(dialog, 11, keep);
    CPDialogCheckBox removeBox(dialog, 12, prefs.Get(QLMCompteListPrefs::pointageRemoveOp) != 0);
    // Item 9 can be edited and item 10 cannot, and they are never shown together. With several
    // operations the hidden item 9 still holds the magnitude, so OK gives back the total.
    const bool single = count == 1;
    ShowItem(9, single);
    ShowItem(10, !single);
    ShowItem(7, total < 0);
    ShowItem(8, !(total < 0));
    Str255 title;
    GetTitle(title);
    std::string shown(CPPStringView(title));
    shown += " (";
    shown += CPPStringView(fGroup.FormatAmount(total, text));
    shown += ")";
    SetTitle(CPSetPString(title, shown));

    CPStackDialogPos position(dialog, fGroup.GetDialogPosition());
    dialog.Show();
    for (;;) {
        const int16_t hit = dialog.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            // A failed validation keeps the dialog open with nothing stored.
            if (!dialog.Validate())
                continue;
            Str255 statement;
            releve.GetText(statement);
            // The date is kept even unticked: the box only says whether the next reconcile opens on it.
            fList.SetPointageInfos(removeBox.GetValue(), keepBox.GetValue(), date.GetDate(false), statement);
            // A typed minus is dropped before the total's sign is applied: with a total of -80,
            // both 50 and -50 give -50.
            const double typed = std::fabs(amountItem.GetValue());
            amount = total > 0 ? typed : -typed;
            return true;
        }
        if (dialog.DoItemHit(hit))
            return false;
    }
}
