/*
 * Edits many operations and sub-operations of the register in one action. QLMGatherApplyInfos
 * reduces the kept rows to one ApplyInfos, whose flags tell which values the rows have in common.
 * The dialog action lets the user edit that result and passes it to ApplyChanges, while the record
 * action passes the infos given to its constructor. ApplyChanges then writes the flagged values
 * into the kept rows. The total adjustment works without ApplyInfos and takes an operation's
 * amounts from its sub-operations. In both, a record whose bytes stay the same is not written, and
 * the result tells whether anything was.
 */
#include "account/list/QLMCompteListApplyAction.h"

#include "account/QLMCompteServices.h"
#include "account/QLMCompteStrings.h"
#include "account/list/QLMCompteList.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <cmath>
#include <cstring>

namespace {

template <class R>
bool SameRecord(const R& a, const R& b)
{
    // Compares the raw bytes of the whole record, so a newly added field is covered without a
    // change here. Callers compare a record with a copy taken just before editing it.
    return std::memcmp(a.Bytes(), b.Bytes(), sizeof(R)) == 0;
}

// Zero counts as positive: -12.50 gives 0, while 0.00 and 12.50 give 1.
uint8_t SignOf(double amount) { return amount < 0 ? 0 : 1; }

// The amount's own sign is dropped first, so 50 and -50 both become -50 with sign 0 and 50 with
// sign 1.
double Signed(double amount, uint8_t sign) { return std::fabs(amount) * (sign ? 1.0 : -1.0); }

// Keeps a flag only while the further row's value equals the kept one.
template <class V>
void Narrow(bool& flag, V& kept, const V& value)
{
    // A lowered flag stays down even if a later row matches again: the values 3, 5, 3 end with
    // false, and kept is still 3.
    flag = flag && kept == value;
}

void NarrowText(bool& flag, StringPtr kept, ConstStringPtr value, bool exact)
{
    flag = flag && CPEqualPStrings(kept, value, exact);
}

// The first byte of a Pascal string is its length, so a 5-character text copies 6 bytes. The
// caller must give an out buffer with room for them.
void CopyText(StringPtr out, ConstStringPtr text) { std::memcpy(out, text, size_t(text[0]) + 1); }

} // namespace

bool QLMGatherApplyInfos(QLMCompteList& list, const CPArray_T<ListDataItem>& rows, ApplyInfos& out)
{
    QLMCompte& compte = list.GetCompte();
    // Stays true until an operation or sub-operation has filled out. Rows of other types are
    // passed over, and without a usable row out is left untouched.
    bool first = true;
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        const uint8_t type = ListRowType(row);
        if (type == kListRowOperation) {
            Operation op;
            compte.ReadOperation(ListRowFirst(row), op);
            const uint8_t sign = SignOf(op.Get(Operation::montant));
            if (first) {
                out = ApplyInfos();
                // The first operation raises the flags and later rows can only lower them, so a
                // single selected operation offers all of its values.
                out.applyLibelle = out.applySign = out.applyStatus = out.applyMode = out.applyTva = true;
                out.applyDate = out.applyDatePointe = out.applyReleve = out.applyCategorie = true;
                out.applyAffectation = out.applyMois = out.applyTiers = out.applyAffaire = true;
                CopyText(out.libelle, op.Text(Operation::libelle));
                out.sign = sign;
                out.status = op.Get(Operation::status);
                out.mode = op.Get(Operation::mode);
                out.tva = op.Get(Operation::tva);
                out.date = op.Get(Operation::date);
                out.datePointe = op.Get(Operation::datePointe);
                CopyText(out.releve, op.Text(Operation::releve));
                out.categorie = op.Get(Operation::categorie);
                out.affectation = op.Get(Operation::affectation);
                out.mois = op.Get(Operation::mois);
                out.virementId = op.Get(Operation::virementId);
                // An operation without a transfer id starts with this flag down, so a later row
                // that has one cannot bring it in.
                out.applyVirement = out.virementId != 0;
                out.tiers = op.Get(Operation::tiers);
                out.affaire = op.Get(Operation::affaire);
                first = false;
                continue;
            }
            NarrowText(out.applyLibelle, out.libelle, op.Text(Operation::libelle), false);
            Narrow(out.applySign, out.sign, sign);
            // Narrow deduces a single type V from both arguments, so the casts here and below must
            // match the type of the ApplyInfos field.
            Narrow(out.applyStatus, out.status, uint8_t(op.Get(Operation::status)));
            Narrow(out.applyMode, out.mode, ResID(op.Get(Operation::mode)));
            Narrow(out.applyTva, out.tva, ResID(op.Get(Operation::tva)));
            Narrow(out.applyDate, out.date, CPDate(op.Get(Operation::date)));
            Narrow(out.applyDatePointe, out.datePointe, CPDate(op.Get(Operation::datePointe)));
            NarrowText(out.applyReleve, out.releve, op.Text(Operation::releve), true);
            Narrow(out.applyCategorie, out.categorie, ResID(op.Get(Operation::categorie)));
            Narrow(out.applyAffectation, out.affectation, ResID(op.Get(Operation::affectation)));
            Narrow(out.applyMois, out.mois, int16_t(op.Get(Operation::mois)));
            Narrow(out.applyVirement, out.virementId, ResID(op.Get(Operation::virementId)));
            Narrow(out.applyTiers, out.tiers, ResID(op.Get(Operation::tiers)));
            Narrow(out.applyAffaire, out.affaire, ResID(op.Get(Operation::affaire)));
        } else if (type == kListRowSousOperation) {
            SousOperation s;
            compte.ReadSousOperation(ListRowFirst(row), s);
            const uint8_t sign = SignOf(s.Get(SousOperation::montant));
            if (first) {
                out = ApplyInfos();
                // Status, mode, dates and statement are not read from a sub-operation. When one
                // comes first their flags are not raised here, and a later operation can only
                // lower flags, not raise them.
                out.applyLibelle = out.applySign = out.applyCategorie = out.applyAffectation = true;
                out.applyMois = out.applyTiers = out.applyAffaire = true;
                CopyText(out.libelle, s.Text(SousOperation::libelle));
                out.sign = sign;
                out.categorie = s.Get(SousOperation::categorie);
                out.affectation = s.Get(SousOperation::affectation);
                out.mois = s.Get(SousOperation::mois);
                out.tiers = s.Get(SousOperation::tiers);
                out.affaire = s.Get(SousOperation::affaire);
                first = false;
                continue;
            }
            NarrowText(out.applyLibelle, out.libelle, s.Text(SousOperation::libelle), false);
            Narrow(out.applySign, out.sign, sign);
            Narrow(out.applyCategorie, out.categorie, ResID(s.Get(SousOperation::categorie)));
            Narrow(out.applyAffectation, out.affectation, ResID(s.Get(SousOperation::affectation)));
            Narrow(out.applyMois, out.mois, int16_t(s.Get(SousOperation::mois)));
            Narrow(out.applyTva, out.tva, ResID(s.Get(SousOperation::tva)));
            Narrow(out.applyTiers, out.tiers, ResID(s.Get(SousOperation::tiers)));
            Narrow(out.applyAffaire, out.affaire, ResID(s.Get(SousOperation::affaire)));
        }
    }
    // False when no row was an operation or sub-operation; the dialog action then stops before
    // opening its dialog.
    return !first;
}

// ---------------------------------------------------------------------------

bool QLMCompteListApplyAction::ApplyChanges(const ApplyInfos& infos)
{
    QLMCompte& compte = GetCompte();
    QLMCompteChangesBracket bracket(compte);
    bool recompute = false;
    if (infos.applyTva) {
        Str255 question;
        // Asked once before the loop, so one answer holds for all rows. Without applyTva,
        // recompute stays false and a stored VAT amount can change only in sign.
        recompute = QLMAskYesNo(GetAppListString(kQLMDialogTextsList, kQLMAskRecalculerTva, question));
    }
    // A zero VAT code gives 0.0 without calling ComputeTva, so removing the code with
    // recalculation also clears the VAT amount.
    auto vatOf = [&](ResID tva, double amount) { return tva == 0 ? 0.0 : compte.ComputeTva(tva, false, amount); };

    bool changed = false;
    const CPArray_T<ListDataItem>& rows = GetRecordedRows();
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        const uint8_t type = ListRowType(row);
        // Flags for status, mode, dates, statement and transfer have no effect on a sub-operation
        // row; only the operation branch reads them.
        if (type == kListRowSousOperation) {
            const uint32_t id = ListRowFirst(row);
            SousOperation s;
            compte.ReadSousOperation(id, s);
            const SousOperation before = s;
            if (infos.applySign) {
                // The three amounts change sign together, so that the VAT and the original amount
                // stay on the same side as the main amount.
                s.Set(SousOperation::montant, Signed(s.Get(SousOperation::montant), infos.sign));
                s.Set(SousOperation::montantTva, Signed(s.Get(SousOperation::montantTva), infos.sign));
                s.Set(SousOperation::montantOrigine, Signed(s.Get(SousOperation::montantOrigine), infos.sign));
            }
            if (infos.applyLibelle)
                s.SetText(SousOperation::libelle, infos.libelle);
            if (infos.applyCategorie)
                s.Set(SousOperation::categorie, infos.categorie);
            if (infos.applyAffectation)
                s.Set(SousOperation::affectation, infos.affectation);
            if (infos.applyMois)
                s.Set(SousOperation::mois, infos.mois);
            if (infos.applyTva)
                s.Set(SousOperation::tva, infos.tva);
            if (infos.applyTiers)
                s.Set(SousOperation::tiers, infos.tiers);
            if (infos.applyAffaire)
                s.Set(SousOperation::affaire, infos.affaire);
            // Must follow the sign change, so that the VAT is computed from the amount about to be
            // stored: 120 turned into -120 passes -120.
            if (recompute)
                s.Set(SousOperation::montantTva, vatOf(infos.tva, s.Get(SousOperation::montant)));
            if (SameRecord(s, before))
                continue;
            ChangeSousOperation(ListRowSecond(row), s, id, false);
            changed = true;
        } else if (type == kListRowOperation) {
            const uint32_t id = ListRowFirst(row);
            Operation op;
            compte.ReadOperation(id, op);
            const Operation before = op;
            if (infos.applySign) {
                op.Set(Operation::montant, Signed(op.Get(Operation::montant), infos.sign));
                op.Set(Operation::montantTva, Signed(op.Get(Operation::montantTva), infos.sign));
                op.Set(Operation::montantOrigine, Signed(op.Get(Operation::montantOrigine), infos.sign));
            }
            if (infos.applyLibelle)
                op.SetText(Operation::libelle, infos.libelle);
            if (infos.applyStatus)
                op.Set(Operation::status, infos.status);
            if (infos.applyMode)
                op.Set(Operation::mode, infos.mode);
            if (infos.applyDate)
                op.Set(Operation::date, infos.date);
            if (infos.applyDatePointe)
                op.Set(Operation::datePointe, infos.datePointe);
            if (infos.applyReleve)
                op.SetText(Operation::releve, infos.releve);
            if (infos.applyCategorie)
                op.Set(Operation::categorie, infos.categorie);
            if (infos.applyAffectation)
                op.Set(Operation::affectation, infos.affectation);
            if (infos.applyMois)
                op.Set(Operation::mois, infos.mois);
            if (infos.applyVirement)
                op.Set(Operation::virementId, infos.virementId);
            if (infos.applyTva)
                op.Set(Operation::tva, infos.tva);
            if (infos.applyTiers)
                op.Set(Operation::tiers, infos.tiers);
            if (infos.applyAffaire)
                op.Set(Operation::affaire, infos.affaire);
            if (recompute)
                op.Set(Operation::montantTva, vatOf(infos.tva, op.Get(Operation::montant)));
            // CanChangeOperation compares the record before and after, so it is asked only once
            // the edits are complete and differ. A refusal skips this row and the loop goes on
            // with the others.
            if (SameRecord(op, before) || !CanChangeOperation(before, op, true))
                continue;
            ChangeOperation(id, op, true);
            // The operation is stored before UpdateVirement is called with it, and stored a second
            // time when that call returns true.
            if (compte.UpdateVirement(id, op, true, false, true, true))
                ChangeOperation(id, op, true);
            changed = true;
        }
    }
    // False when each row was unchanged, refused or of another type.
    return changed;
}

QLMCompteListApplyDialogAction::QLMCompteListApplyDialogAction(QLMCompteList& list)
    : QLMCompteListApplyAction(kQLMListActionsUndoList, 3, kQLMListActionsUndoList, 2, list)
{
}

bool QLMCompteListApplyDialogAction::DoChanges()
{
    ApplyInfos infos;
    if (!QLMGatherApplyInfos(GetList(), GetRecordedRows(), infos))
        return false;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    // The dialog receives the gathered values and flags in infos, and ApplyChanges uses infos as
    // it stands after the dialog.
    if (!dialogs || !dialogs->RunAppliquerDialog(GetCompte(), infos))
        return false;
    return ApplyChanges(infos);
}

QLMCompteListApplyRecordAction::QLMCompteListApplyRecordAction(QLMCompteList& list, const ApplyInfos& infos)
    : QLMCompteListApplyAction(kQLMListActionsUndoList, 3, kQLMListActionsUndoList, 2, list), fInfos(infos)
{
}

// The kept rows are only the targets here; their present values play no part in choosing what is
// applied.
bool QLMCompteListApplyRecordAction::DoChanges() { return ApplyChanges(fInfos); }

// ---------------------------------------------------------------------------

QLMCompteListAjustTotalAction::QLMCompteListAjustTotalAction(QLMCompteList& list)
    : QLMCompteListAction(kQLMListActionsUndoList, 41, kQLMListActionsUndoList, 40, list)
{
}

bool QLMCompteListAjustTotalAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    bool changed = false;
    const CPArray_T<ListDataItem>& rows = GetRecordedRows();
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        // A selected sub-operation does not bring in its parent: an operation is adjusted only if
        // its own row was kept.
        if (ListRowType(row) != kListRowOperation)
            continue;
        const uint32_t id = ListRowFirst(row);
        Operation op;
        compte.ReadOperation(id, op);
        // An operation without sub-operations has no total to take over, and its amount must not
        // be replaced by montantSousOp.
        if (op.Get(Operation::sousOpsNbr) <= 0)
            continue;
        const Operation before = op;
        op.Set(Operation::montant, op.Get(Operation::montantSousOp));
        op.Set(Operation::montantTva, op.Get(Operation::montantTvaSousOp));
        // The original currency and amount described the old total, so both are reset along with
        // it.
        op.Set(Operation::deviseOrigine, DeviseCode());
        op.Set(Operation::montantOrigine, 0.0);
        // An operation of 100 whose sub-operations total 95 is rewritten as 95. One already at 95,
        // with the same VAT and no original currency or amount, is left alone.
        if (SameRecord(op, before))
            continue;
        ChangeOperation(id, op, true);
        changed = true;
    }
    return changed;
}
