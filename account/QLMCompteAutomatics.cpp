// Operations made from automatic operations, sub-operations made from
// predefined sub-operations, and the lists of predefined sub-operation ids.
#include "account/QLMCompte.h"
#include "account/QLMCompteAction.h"
#include "account/QLMCompteFormulas.h"
#include "core/CPAlerts.h"
#include "core/CPFormula.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

#include <cmath>

namespace {

constexpr int16_t kFormulaErrorList = 258;
constexpr int16_t kFormulaErrorItem = 10; // "Impossible d'évaluer la formule : ^1 !"
constexpr int16_t kAmountQuestionList = 353;
constexpr int16_t kAmountQuestionItem = 8; // "Montant de : ^1 ?"
// Longest label kept, in bytes, once its variables have been replaced.
constexpr int kLabelLength = 99;

// -1 the month after the reference, -2 the reference, -3 the month before.
int16_t MonthOfCode(int16_t code, int16_t reference)
{
    // The neighbouring months wrap round the year: with reference 12, code -1 gives 1, and with
    // reference 1, code -3 gives 12. Any other code, a plain month number or 0, comes back
    // unchanged.
    switch (code) {
    case -1: return reference == 12 ? 1 : int16_t(reference + 1);
    case -2: return reference;
    case -3: return reference == 1 ? 12 : int16_t(reference - 1);
    default: return code;
    }
}

// On failure the user sees the formula in an alert, even when the caller works without
// interaction, and value must not be used.
bool Evaluate(ConstStringPtr formula, CPFunctionsProvider& functions, double& value)
{
    int16_t error = 0, position = 0, length = 0;
    if (CPEvaluateFormula(formula, &functions, value, error, position, length))
        return true;
    Str255 text;
    CPGetIndString(kFormulaErrorList, kFormulaErrorItem, text);
    CPReplaceParam(text, '1', formula);
    CPShowAlert(text);
    return false;
}

void ReplaceLabel(StringPtr label, bool interactive, CPVariablesProvider& variables)
{
    CPReplaceVariables(label, interactive, &variables, kCPVariableOpenMark, kCPVariableCloseMark);
    // The cut comes after the replacement, since variables can lengthen the text. The label must
    // therefore be a full Str255 buffer.
    if (label[0] > kLabelLength)
        label[0] = kLabelLength;
}

void ReadIds(CPResourceSet* set, ResID id, CPArray_T<int16_t>& out)
{
    // Emptied first, so that a null set or id 0 yields an empty list and not the caller's former
    // contents.
    out.RemoveAllItems();
    if (set && id != 0)
        set->ReadArrayResource(id, out);
}

void WriteIds(CPResourceSet* set, ResID id, ConstStringPtr name, CPArray_T<int16_t>& ids)
{
    // A null set or id 0 makes this do nothing, without any report to the caller.
    if (set && id != 0)
        set->WriteArrayResource(id, name, ids);
}

} // namespace

// Fills an operation the caller has already initialised; it neither adds it to the account nor
// advances the next date of the record. After a false return the operation is only partly filled:
// the amount is 0, and the VAT and label have not been set.
bool QLMCompte::MakeOperationFromAuto(const OperationAuto& record, ResID id, Operation& op, uint8_t status,
                                      bool interactive)
{
    const CPDate next = record.Get(OperationAuto::next);
    op.Set(Operation::automatique, int16_t(id));
    op.Set(Operation::date, next);
    op.Set(Operation::status, status);
    op.Set(Operation::mode, record.Get(OperationAuto::mode));
    op.Set(Operation::categorie, record.Get(OperationAuto::categorie));
    op.Set(Operation::affectation, record.Get(OperationAuto::affectation));
    op.Set(Operation::tiers, record.Get(OperationAuto::tiers));
    op.Set(Operation::affaire, record.Get(OperationAuto::affaire));
    // The month codes count from the month of the next date: for a date in December, -1 gives
    // January.
    op.Set(Operation::mois, MonthOfCode(record.Get(OperationAuto::mois), CPGetMonth(next)));
    op.Set(Operation::virementKey, int32_t(0));
    if (record.Get(OperationAuto::virement) != 0) {
        // When a counterpart exists, the destination has its own automatic operation for the other
        // side, so this operation carries no destination. Without one, it carries the destination
        // itself.
        op.Set(Operation::virementId,
               int16_t(record.Get(OperationAuto::virementDestID) != 0 ? 0 : record.Get(OperationAuto::virement)));
    } else {
        ResID destination = 0;
        // The destination attached to the payment mode counts only when the record names none.
        if (GetModeDestination(record.Get(OperationAuto::mode), destination, interactive))
            op.Set(Operation::virementId, int16_t(destination));
    }
    op.Set(Operation::fictive, record.Get(OperationAuto::fictive));
    double amount = 0.0;
    // For a fictive operation the formula is not evaluated: the amount stays 0 and a bad formula
    // cannot make the call fail.
    if (!record.Get(OperationAuto::fictive)) {
        QLMOpAutoFunctions functions(*this, record);
        if (!Evaluate(record.Text(OperationAuto::montant), functions, amount)) {
            op.Set(Operation::montant, 0.0);
            return false;
        }
        // The direction negates the result instead of forcing its sign: with debCred 0, a formula
        // giving 80 makes -80, and one giving -80 makes +80.
        if (record.Get(OperationAuto::debCred) == 0)
            amount = -amount;
    }
    op.Set(Operation::montant, amount);
    op.Set(Operation::tva, record.Get(OperationAuto::tva));
    // The amount includes the tax and the VAT takes its sign: -120 at a rate of 20 gives -20.
    op.Set(Operation::montantTva, ComputeTva(record.Get(OperationAuto::tva), false, amount));
    Str255 label;
    CPCopyPString(record.Text(OperationAuto::libelle), label);
    // The label is built last because its variables are given the operation, whose date, amount
    // and classifications must be in place by now.
    QLMOperationVariables operationVariables(this, op);
    QLMOpAutoVariables variables(*this, &operationVariables, record);
    ReplaceLabel(label, interactive, variables);
    op.SetText(Operation::libelle, CPPStringView(label));
    CPDate pointe = next;
    // The mode gets 1 for a positive amount and 0 for a negative or zero one. When it supplies no
    // date, datePointe is left as the caller had it.
    if (GetModeDate(next, record.Get(OperationAuto::mode), amount > 0 ? 1 : 0, pointe))
        op.Set(Operation::datePointe, pointe);
    op.SetText(Operation::releve, std::string_view(""));
    return true;
}

void QLMCompte::GetAutoSousOps(ResID sousOpsID, CPArray_T<int16_t>& out) { ReadIds(GetAutosSsOpsSet(), sousOpsID, out); }

void QLMCompte::SetAutoSousOps(ResID sousOpsID, ConstStringPtr name, CPArray_T<int16_t>& ids)
{
    WriteIds(GetAutosSsOpsSet(), sousOpsID, name, ids);
}

void QLMCompte::GetPredSousOps(ResID sousOpsID, CPArray_T<int16_t>& out) { ReadIds(GetPredSsOpsSet(), sousOpsID, out); }

void QLMCompte::SetPredSousOps(ResID sousOpsID, ConstStringPtr name, CPArray_T<int16_t>& ids)
{
    WriteIds(GetPredSsOpsSet(), sousOpsID, name, ids);
}

// The result is built in a local record and copied to out only at the end, so a missing model, a
// cancelled question or a failed formula leaves out untouched.
bool QLMCompte::MakeSousOperationFromPredefinie(ResID id, const Operation& op, SousOperation& out)
{
    CPResourceSet* set = GetSsOpPredsSet();
    SousOpPredefinie t;
    if (!set || !set->TryReadResource(id, &t, sizeof(t)))
        return false;
    SousOperation r;
    InitSousOperationFromOperation(r, op);
    // Each op… flag of the model decides whether the value comes from the parent operation or from
    // the model itself.
    r.Set(SousOperation::categorie, t.Get(SousOpPredefinie::opCategorie) ? op.Get(Operation::categorie)
                                                                            : t.Get(SousOpPredefinie::categorie));
    r.Set(SousOperation::affectation, t.Get(SousOpPredefinie::opAffectation) ? op.Get(Operation::affectation)
                                                                                : t.Get(SousOpPredefinie::affectation));
    r.Set(SousOperation::tiers, t.Get(SousOpPredefinie::opTiers) ? op.Get(Operation::tiers)
                                                                    : t.Get(SousOpPredefinie::tiers));
    r.Set(SousOperation::affaire, t.Get(SousOpPredefinie::opAffaire) ? op.Get(Operation::affaire)
                                                                        : t.Get(SousOpPredefinie::affaire));
    // Here the codes count from the month assigned to the parent, not from its date: with a parent
    // on month 1, -3 gives 12.
    r.Set(SousOperation::mois, MonthOfCode(t.Get(SousOpPredefinie::mois), op.Get(Operation::mois)));
    Str255 formula;
    CPCopyPString(t.Text(SousOpPredefinie::montant), formula);
    if (t.Get(SousOpPredefinie::askForMontant)) {
        Str255 question;
        CPGetIndString(kAmountQuestionList, kAmountQuestionItem, question);
        CPReplaceParam(question, '1', t.Text(SousOpPredefinie::libelle));
        // The model's own formula is dropped and the typed text is evaluated in its place, so a
        // formula can be entered as well as a number. An empty answer asks again; only cancelling
        // leaves the loop.
        formula[0] = 0;
        while (formula[0] == 0)
            if (!CPAskText(question, formula))
                return false;
    }
    QLMOperationFunctions operationFunctions(this, op);
    QLMSsOperationFunctions functions(&operationFunctions, op, r, 0.0);
    double value = 0.0;
    if (!Evaluate(formula, functions, value))
        return false;
    // 0 and 1 force the sign, whatever the formula gave. Any other value follows the parent: 30
    // under an operation of -100 becomes -30, while -30 becomes +30, as the sign is reversed and
    // not forced.
    switch (t.Get(SousOpPredefinie::debCred)) {
    case 0: value = -std::fabs(value); break;
    case 1: value = std::fabs(value); break;
    default:
        if (op.Get(Operation::montant) < 0)
            value = -value;
        break;
    }
    r.Set(SousOperation::montant, value);
    const int16_t tva = t.Get(SousOpPredefinie::opTva) ? op.Get(Operation::tva) : t.Get(SousOpPredefinie::tva);
    r.Set(SousOperation::tva, tva);
    r.Set(SousOperation::montantTva, ComputeTva(tva, false, value));
    Str255 label;
    CPCopyPString(t.Text(SousOpPredefinie::libelle), label);
    QLMOperationVariables operationVariables(this, op);
    QLMSsOperationVariables variables(&operationVariables, op, r);
    // Labels are always replaced interactively here, so this method may prompt the user even when
    // no amount is asked for.
    ReplaceLabel(label, true, variables);
    r.SetText(SousOperation::libelle, CPPStringView(label));
    out = r;
    return true;
}

// Adds directly to the account, leaving no item to undo; MakeSousOperationsFromPredefinies is the
// counterpart that goes through an action. Returns true if at least one sub-operation was added.
bool QLMCompte::AddSousOperationsFromPredefinies(uint32_t opPosition, const CPArray_T<int16_t>& ids)
{
    bool added = false;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        int16_t id = 0;
        ids.GetItem(i, id);
        Operation op;
        // Read again on each turn, so that the next formula works on the operation as stored after
        // the previous addition.
        ReadOperation(opPosition, op);
        SousOperation s;
        // A model that gives nothing is skipped and the rest still run, so cancelling one question
        // does not stop the list.
        if (!MakeSousOperationFromPredefinie(id, op, s))
            continue;
        uint32_t position = 0;
        AddSousOperation(opPosition, s, position);
        added = true;
    }
    return added;
}

// The position also serves as the operation id given to the action. Pass follows as true when the
// same action added the parent operation, so that a redo attaches the sub-operations to the
// re-created one.
bool QLMCompte::MakeSousOperationsFromPredefinies(QLMCompteAction& receiver, uint32_t opPosition,
                                                  const CPArray_T<int16_t>& ids, bool follows)
{
    bool called = false;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        int16_t id = 0;
        ids.GetItem(i, id);
        Operation op;
        ReadOperation(opPosition, op);
        SousOperation s;
        if (!MakeSousOperationFromPredefinie(id, op, s))
            continue;
        uint32_t position = 0;
        receiver.AddSousOperation(opPosition, s, position, follows);
        called = true;
    }
    return called;
}
