/*
 * Splits one operation of the register, either in two by an amount the user types or into a series
 * of instalments. Both actions start from FirstSplittable, which takes the operation from the rows
 * kept by the base class or shows the refusal. The instalment action then keeps the dialog's
 * answers in its fields, so that Redo can run SplitInstalments again without asking anything.
 */
#include "account/list/QLMCompteListAcompteAction.h"

#include "account/QLMCompteServices.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "records/CPRecordDates.h"

namespace {

constexpr int16_t kAskAcompte = 16;   // list 437: "Montant de l'acompte ?"
constexpr int16_t kCannotSplit = 17;  // list 437
constexpr int16_t kLibList = 258;
constexpr int16_t kBadAmount = 11;    // "Montant incorrect !"

int16_t AmountDecimals(QLMCompte& compte) { return compte.GetGroup() ? compte.GetGroup()->GetDecimals() : 2; }

// The first kept row when it is an operation that is not cleared and may be
// split; otherwise the refusal is shown.
bool FirstSplittable(QLMCompteListAction& action, uint32_t& outId, Operation& outOp)
{
    const CPArray_T<ListDataItem>& rows = action.GetRecordedRows();
    // Only row 1 counts: further selected rows are ignored, and an empty selection falls through
    // to the refusal.
    if (rows.GetCount() >= 1) {
        ListDataItem row;
        rows.GetItem(1, row);
        if (ListRowType(row) == kListRowOperation) {
            outId = ListRowFirst(row);
            action.GetCompte().ReadOperation(outId, outOp);
            if (outOp.Get(Operation::status) != kOpPointe && QLMCanSplitOperation(outOp))
                return true;
        }
    }
    QLMRefuseSplit();
    return false;
}

} // namespace

bool QLMCanSplitOperation(const Operation& op)
{
    // A cleared operation passes here; FirstSplittable tests the status itself.
    return !op.Get(Operation::fictive) && !op.Get(Operation::isATitre) && !CPAmountIsZero(op.Get(Operation::montant));
}

void QLMRefuseSplit() { CPShowAlertFromList(kQLMSplitList, kCannotSplit); }

// ---------------------------------------------------------------------------

QLMCompteListAcompteAction::QLMCompteListAcompteAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 47, kQLMListActionsUndoList, 46, list)
{
}

bool QLMCompteListAcompteAction::DoChanges()
{
    uint32_t id = 0;
    Operation op;
    if (!FirstSplittable(*this, id, op))
        return false;
    QLMCompte& compte = GetCompte();
    Str255 text;
    // The field starts at zero, so confirming it untouched is turned away by the zero test below.
    CPNumberToPString(text, AmountDecimals(compte), false, 0.0);
    if (!CPAskTextFromList(kQLMSplitList, kAskAcompte, text))
        return false;
    double amount = 0;
    if (!CPPStringToNumber(text, amount) || CPAmountIsZero(amount)) {
        CPShowAlertFromList(kLibList, kBadAmount);
        return false;
    }
    // Opened after the last question, so a cancelled or invalid entry returns before any bracket
    // exists.
    QLMCompteChangesBracket bracket(compte);
    uint32_t rest = 0;
    return SplitOperation(id, 0, nullptr, 0, 0, amount, rest);
}

// ---------------------------------------------------------------------------

QLMCompteListEchelonnementAction::QLMCompteListEchelonnementAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 49, kQLMListActionsUndoList, 48, list), fDate(CPGetCurrentDate())
{
}

bool QLMCompteListEchelonnementAction::DoChanges()
{
    if (!FirstSplittable(*this, fOperationId, fRecord))
        return false;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    // The count must be at least 1 because SplitInstalments divides by it.
    if (!dialogs || !dialogs->RunEchelonnementDialog(fDate, fInterval, fUnit, fCount) || fCount < 1)
        return false;
    SplitInstalments();
    return true;
}

bool QLMCompteListEchelonnementAction::Redo()
{
    // What Undo took back is made again from the operation as it is now.
    ForgetItems();
    SplitInstalments();
    return true;
}

void QLMCompteListEchelonnementAction::SplitInstalments()
{
    QLMCompte& compte = GetCompte();
    QLMCompteChangesBracket bracket(compte);
    Operation op;
    compte.ReadOperation(fOperationId, op);
    // 1000.00 in 12 instalments with two decimals gives 83.33. The loop starts at 2 and so asks
    // for eleven splits, 916.63 in all, which leaves 83.37 of the amount for the remaining part.
    const double instalment = CPRoundToDecimals(AmountDecimals(compte), op.Get(Operation::montant) / fCount);
    Str255 libelle;
    // The label comes from the record kept by DoChanges, while the amount above is read afresh.
    CPCopyPString(fRecord.Text(Operation::libelle), libelle);
    CPDate date = fDate;
    uint32_t current = fOperationId;
    for (int16_t i = 2; i <= fCount; ++i) {
        uint32_t added = 0;
        // A refused split leaves the current operation as it was, to be split again.
        if (SplitOperation(current, date, libelle, i, fCount, instalment, added))
            current = added;
        // The date moves on even after a refused split, so later instalments keep their place in
        // the schedule.
        date = CPDateAdd(date, fInterval, fUnit);
    }
}
