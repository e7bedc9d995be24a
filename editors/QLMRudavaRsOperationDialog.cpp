/*
 * Shows one sub-operation of a parent operation in a modal dialog and writes the edits back only
 * when they are confirmed. The constructor builds the items once over menu sets drawn from the
 * account; each run then loads the record, loops on item hits and ends by storing the fields or
 * leaving them unsaved. Amount fields hold magnitudes, while the sign lives in the expense/income
 * choice and is put back on writing. The last rate and amount used for VAT are remembered, so a
 * VAT figure typed by hand survives until one of them changes. Formula and variable providers live
 * on the stack of the run, so evaluating and writing fields depend on it being active.
 */
#include "editors/QLMRudavaRsOperationDialog.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteFormulas.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFormula.h"
#include "core/CPMoney.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPVariablesProvider.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntryRules.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMOperationDialogItems.h"
#include "records/OperationAutoRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogLineItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

#include <cmath>
#include <string>

// Every item is owned by fItems; the returned pointer is only borrowed and dies with the entry in
// the destructor. The dialog itself is passed as the first constructor argument, ahead of those
// given here.
template <class T, class... A>
T* QLMRudavaRsOperationDialog::Make(A&&... args)
{
    auto item = std::make_unique<T>(*this, std::forward<A>(args)...);
    T* raw = item.get();
    fItems.push_back(std::move(item));
    return raw;
}

// The menu sets are created in the initializer list because the combo and pop-up items in the body
// are built over them.
QLMRudavaRsOperationDialog::QLMRudavaRsOperationDialog(QLMEntryGroup& group, QLMCompte& compte)
    : CPDialog(1202, 0, nullptr, 1, 2), fGroup(group), fCompte(compte),
      fCategories(QLMMakeMenuSet(compte.GetCategoriesSet())), fAffectations(QLMMakeMenuSet(compte.GetAffectationsSet())),
      fAffaires(QLMMakeMenuSet(compte.GetAffairesSet())), fTauxTVA(QLMMakeMenuSet(compte.GetTauxTVASet())),
      fTiers(QLMMakeMenuSet(compte.GetTiersSet())), fSsOpPreds(QLMMakeMenuSet(compte.GetSsOpPredsSet()))
{
    int32_t* chooser = fGroup.GetChooserPosition();
    const unsigned char empty[] = {0};
    // The 99 matches the cut made on the label in ApplySousOpPredefined and Write, where replaced
    // variables can make the text longer than what was typed.
    fLibelle = Make<QLMSsOpLibelleTextItem>(int16_t(5), empty, true, int16_t(99), fCompte,
                                            static_cast<QLMSousOperationLoader&>(*this));
    fDepRec = Make<QLMDepRecComboItem>(int16_t(8), int16_t(9), int16_t(17), 1, chooser);
    fAmount = Make<CPDialogTextItem>(int16_t(11), empty, false, int16_t(255));
    Make<CPDialogLineItem>(int16_t(20), true);
    fMonth = Make<CPMonthsComboItem>(int16_t(25), int16_t(26), int16_t(14), 1, chooser);
    fCategorie = Make<CPResourceSetComboItem>(int16_t(22), int16_t(23), int16_t(16), *fCategories, int16_t(0),
                                              false, false, false, false, chooser);
    fSaisieHT = Make<CPDialogCheckBox>(int16_t(19), false);
    fTva = Make<CPResourceSetComboItem>(int16_t(14), int16_t(15), int16_t(13), *fTauxTVA, int16_t(0), false, false,
                                        false, false, chooser);
    fTvaAmount = Make<CPDialogTextItem>(int16_t(17), empty, false, int16_t(255));
    fTvaZero = Make<CPDialogStaticTextItem>(int16_t(18), false);
    fAffectation = Make<CPResourceSetComboItem>(int16_t(28), int16_t(29), int16_t(70), *fAffectations, int16_t(0),
                                                false, false, false, false, chooser);
    fTiersItem = Make<CPResourceSetComboItem>(int16_t(31), int16_t(32), int16_t(58), *fTiers, int16_t(0), false,
                                              false, false, false, chooser);
    fAffaire = Make<CPResourceSetComboItem>(int16_t(34), int16_t(35), int16_t(59), *fAffaires, int16_t(0), false,
                                            false, false, false, chooser);
    fPredefined = Make<CPResourceSetPopUpItem>(int16_t(36), *fSsOpPreds, int16_t(27), int16_t(0), false, false,
                                               false, false, false);
}

QLMRudavaRsOperationDialog::~QLMRudavaRsOperationDialog()
{
    // Items go in reverse order of creation, and before the menu sets they were built over, since
    // members are destroyed only after this body. Leaving it to the container would guarantee no
    // such order between items.
    while (!fItems.empty())
        fItems.pop_back();
}

// The cast is unchecked, so the item number must be that of a text item, here 11 or 17. fFunctions
// points to a local of Run, which makes this valid only while Run is executing.
bool QLMRudavaRsOperationDialog::Evaluate(int16_t item, double& value, int16_t list, int16_t index)
{
    return QLMEvaluateField(*static_cast<CPDialogTextItem*>(GetItem(item)), fFunctions, value, list, index);
}

// Recomputes the VAT field from the amount and rate. Without forced, an unchanged pair returns
// early and keeps a VAT amount typed by hand. An amount that can't be evaluated leaves both the
// field and the remembered pair as they were.
void QLMRudavaRsOperationDialog::RecalcVAT(bool forced)
{
    double amount = 0.0;
    if (!Evaluate(11, amount, kQLMEntryErrors, 22))
        return;
    const ResID rate = ResID(fTva->GetValue());
    if (!forced && rate == fLastTva && amount == fLastVATBase)
        return;
    fLastTva = rate;
    fLastVATBase = amount;
    Str255 text;
    // Rate 0 means no VAT and gives 0. The sign is dropped because Write applies the one chosen in
    // fDepRec.
    const double tva = rate != 0 ? fCompte.ComputeTva(rate, fSaisieHT->GetValue(), amount) : 0.0;
    fTvaAmount->SetText(fGroup.FormatAmount(std::fabs(tva), text));
}

// Items 17 and 18 stand in for each other: the editable VAT amount shows for a rate that carries
// VAT, otherwise a fixed zero does. For a title or an account without VAT the early return keeps
// hidden what Run has hidden.
void QLMRudavaRsOperationDialog::RefreshVAT()
{
    Str255 zero;
    fTvaZero->SetText(fGroup.FormatAmount(0.0, zero));
    if (!fVATShown || fTitre)
        return;
    const ResID rate = ResID(fTva->GetValue());
    const bool carries = rate != 0 && QLMRateCarriesVAT(fCompte.GetTauxTVASet(), rate);
    ShowItem(17, carries);
    ShowItem(18, !carries);
}

// Fills the fields from a record. With fromCompletion the month already chosen and the label's
// selection are left alone.
void QLMRudavaRsOperationDialog::LoadSousOperation(const Operation& op, const SousOperation& sousOp,
                                                   bool fromCompletion)
{
    const double montant = sousOp.Get(SousOperation::montant);
    // Seeding the remembered pair from the record lets a later unforced RecalcVAT keep the stored
    // VAT until the amount or rate really changes.
    fLastVATBase = std::fabs(montant);
    fLastTva = sousOp.Get(SousOperation::tva);
    bool income = montant > 0;
    // A zero amount has no sign, so the side comes from the parent: a parent of -50 gives expense,
    // 50 gives income, and 0 gives income only for a title.
    if (montant == 0) {
        const double parent = op.Get(Operation::montant);
        income = parent > 0 || (parent == 0 && op.Get(Operation::isATitre));
    }
    Str255 text;
    const DeviseCode devise = sousOp.Get(SousOperation::deviseOrigine);
    // The original currency amount is preferred; with no currency, or when it can't be formatted,
    // the account amount is shown instead.
    if (devise.IsNone() ||
        !fGroup.FormatAmountWithDevise(devise, text, std::fabs(sousOp.Get(SousOperation::montantOrigine))))
        fGroup.FormatAmount(std::fabs(montant), text);
    Str255 label;
    fLibelle->GetText(label);
    if (CPPStringView(label) != sousOp.TextView(SousOperation::libelle))
        fLibelle->SetText(sousOp.Text(SousOperation::libelle));
    fDepRec->SetDepRec(income ? 1 : 0);
    fAmount->SetText(text);
    fCategorie->SetValue(sousOp.Get(SousOperation::categorie));
    if (!fromCompletion)
        fMonth->SetValue(sousOp.Get(SousOperation::mois));
    fTva->SetValue(sousOp.Get(SousOperation::tva));
    fTvaAmount->SetText(fGroup.FormatAmount(std::fabs(sousOp.Get(SousOperation::montantTva)), text));
    fAffectation->SetValue(sousOp.Get(SousOperation::affectation));
    fAffaire->SetValue(sousOp.Get(SousOperation::affaire));
    fTiersItem->SetValue(sousOp.Get(SousOperation::tiers));
    if (!fromCompletion)
        fLibelle->SelectText();
}

// Fills the fields from a predefined line, nothing being stored until Write. Returns false, before
// any field is touched, when the requested amount is refused or left empty.
bool QLMRudavaRsOperationDialog::ApplySousOpPredefined(const Operation& op, const SousOpPredefinie& pred)
{
    Str255 amount;
    CPCopyPString(pred.Text(SousOpPredefinie::montant), amount);
    if (pred.Get(SousOpPredefinie::askForMontant)) {
        // A zero length byte empties the Pascal string, so the question opens blank instead of
        // proposing the stored amount.
        amount[0] = 0;
        if (!CPAskTextFromList(kQLMEntryQuestions, 4, amount) || amount[0] == 0) {
            CPBeep();
            return false;
        }
    }
    // Values 0 and 1 name the side directly; anything higher follows the parent's sign. With 2, a
    // parent of 120 gives side 1, while -120 or 0 gives side 0.
    const uint8_t debCred = pred.Get(SousOpPredefinie::debCred);
    const int16_t side = debCred < 2 ? int16_t(debCred) : int16_t(op.Get(Operation::montant) > 0 ? 1 : 0);
    const int16_t month = QLMMonthOfRule(pred.Get(SousOpPredefinie::mois), op.Get(Operation::mois));
    fAmount->SetText(amount);
    fDepRec->SetDepRec(side);
    // A rule that yields no month from 1 to 12 leaves the month field unchanged.
    if (month >= 1 && month <= 12)
        fMonth->SetValue(month);
    fCategorie->SetValue(pred.Get(SousOpPredefinie::opCategorie) ? op.Get(Operation::categorie)
                                                                 : pred.Get(SousOpPredefinie::categorie));
    // The operation's rate, third party and deal only where the line asks for them.
    fTva->SetValue(pred.Get(SousOpPredefinie::opTva) ? op.Get(Operation::tva) : pred.Get(SousOpPredefinie::tva));
    fAffectation->SetValue(pred.Get(SousOpPredefinie::opAffectation) ? op.Get(Operation::affectation)
                                                                     : pred.Get(SousOpPredefinie::affectation));
    fAffaire->SetValue(pred.Get(SousOpPredefinie::opAffaire) ? op.Get(Operation::affaire)
                                                             : pred.Get(SousOpPredefinie::affaire));
    fTiersItem->SetValue(pred.Get(SousOpPredefinie::opTiers) ? op.Get(Operation::tiers)
                                                             : pred.Get(SousOpPredefinie::tiers));
    fLastTva = ResID(fTva->GetValue());
    RecalcVAT(false);
    Str255 label;
    CPCopyPString(pred.Text(SousOpPredefinie::libelle), label);
    // Replacement comes before the cut because it can lengthen the label. Only the account's
    // variables are supplied here; Write runs the replacement again with the provider set up by
    // Run.
    CPReplaceVariables(label, true, &fCompte.GetVariablesProvider(), kQLMOpenMark, kQLMCloseMark);
    CPSetPString(label, CPPStringView(label).substr(0, 99));
    fLibelle->SetText(label);
    fLibelle->SelectText();
    return true;
}

// Returns 0 when the list is dismissed, which ApplyChosen takes as nothing chosen.
ResID QLMRudavaRsOperationDialog::ChooseSsOpPred()
{
    Str255 title;
    int16_t id = 0;
    return CPChooseResourceSetDialog::ChooseResource(fSsOpPreds->GetLabel3(title), *fSsOpPreds, id, false,
                                                     fGroup.GetChooserPosition())
               ? id
               : 0;
}

// The record is read from the account's set, not from the menu set the id was picked in. An id of
// 0, an absent set or a failed read applies nothing, but label completion is switched off in every
// case.
void QLMRudavaRsOperationDialog::ApplyChosen(const Operation& op, SousOperation& sousOp, ResID id)
{
    SousOpPredefinie pred;
    CPResourceSet* preds = fCompte.GetSsOpPredsSet();
    if (id != 0 && preds && preds->TryReadResource(id, &pred, int32_t(sizeof(pred))))
        ApplySousOpPredefined(op, pred);
    fLibelle->SetCompletion(false, op, sousOp, false);
}

// Evaluation results are ignored here, so the caller must first have checked that items 11 and 17
// evaluate, as Run does for item 1.
void QLMRudavaRsOperationDialog::Write(SousOperation& sousOp)
{
    double amount = 0.0, tva = 0.0;
    Evaluate(11, amount, kQLMEntryTitles, 8);
    Evaluate(17, tva, kQLMEntryTitles, 9);
    Str255 text;
    // The amount was entered without tax, so VAT is added: 100 with 20 of VAT becomes 120. The
    // field is rewritten because it is parsed again just below, and the box is cleared so that the
    // tax isn't added twice.
    if (fSaisieHT->GetValue()) {
        amount += tva;
        fAmount->SetText(fGroup.FormatAmount(std::fabs(amount), text));
        fSaisieHT->SetValue(false);
    }
    fAmount->GetText(text);
    double origin = 0.0;
    DeviseCode devise;
    // A currency recognised in the text is kept with its original amount. If it is the account's
    // own, that figure is also the amount; otherwise the evaluated amount stands. Without one, the
    // origin fields are reset.
    if (fGroup.ParseAmountWithDevise(text, origin, devise)) {
        if (devise == fCompte.GetDevise())
            amount = origin;
    } else {
        origin = 0.0;
        devise = DeviseCode();
    }
    // Side 0 is an expense: 120 with 20 of VAT is stored as -120 and -20, and the original amount
    // follows the same sign.
    if (fDepRec->GetDepRec() == 0) {
        amount = -amount;
        origin = -origin;
        tva = -tva;
    }
    const int16_t decimals = fGroup.GetDecimals();
    sousOp.Set(SousOperation::montant, CPRoundToDecimals(decimals, amount));
    sousOp.Set(SousOperation::montantOrigine, CPRoundToDecimals(decimals, origin));
    sousOp.Set(SousOperation::deviseOrigine, devise);
    sousOp.Set(SousOperation::montantTva, CPRoundToDecimals(decimals, tva));
    sousOp.Set(SousOperation::categorie, int16_t(fCategorie->GetValue()));
    sousOp.Set(SousOperation::mois, int16_t(fMonth->GetValue()));
    sousOp.Set(SousOperation::tva, int16_t(fTva->GetValue()));
    sousOp.Set(SousOperation::affectation, int16_t(fAffectation->GetValue()));
    sousOp.Set(SousOperation::affaire, int16_t(fAffaire->GetValue()));
    sousOp.Set(SousOperation::tiers, int16_t(fTiersItem->GetValue()));
    fLibelle->GetText(text);
    CPReplaceVariables(text, true, fVariables, kQLMOpenMark, kQLMCloseMark);
    CPSetPString(text, CPPStringView(text).substr(0, 99));
    sousOp.SetText(SousOperation::libelle, text);
}

// Returns true only after item 1 has passed its checks and Write has filled sousOp. A nonzero
// predefinie is applied before the first user action, as if it had been picked through item 3.
bool QLMRudavaRsOperationDialog::Run(bool isNew, bool isDuplicate, const Operation& op, ResID predefinie,
                                     SousOperation& sousOp)
{
    // Each provider wraps the one before it, and fFunctions and fVariables point into this chain,
    // so these locals must outlive the whole loop.
    QLMOperationFunctions opFunctions(&fCompte, op);
    QLMSsOperationFunctions functions(&opFunctions, op, sousOp, isNew ? 0.0 : sousOp.Get(SousOperation::montant));
    QLMOperationVariables opVariables(&fCompte, op);
    QLMSsOperationVariables variables(&opVariables, op, sousOp);
    QLMDicoVariables dico(fCompte, &variables);
    fFunctions = &functions;
    fVariables = &variables;
    Str255 proposedName = {0};
    QLMVariablesButtonItem button(*this, 6, 5, dico, fCompte.GetDicoSet(), proposedName, fGroup.GetChooserPosition());
    CPStackDialogPos position(*this, fGroup.GetSsOpDialogPosition());
    QLMCompteListPrefs prefs;
    fCompte.GetListPrefs(prefs);

    // The part of the parent not yet split. An existing line is already in the total, so its
    // amount is added back: parent -100, total -70 and line -20 leave -50, offered by item 12 as
    // 50 on side 0.
    double remaining = op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    if (!isNew)
        remaining += sousOp.Get(SousOperation::montant);
    const int16_t remainingSide = remaining >= 0 ? 1 : 0;
    remaining = std::fabs(remaining);
    Str255 title;
    SetTitle(CPGetIndString(kQLMEntryTitles, isDuplicate ? 6 : isNew ? 5 : 7, title));
    fSaisieHT->SetValue(false);
    fVATShown = fCompte.IsCompteTVA();
    fTitre = op.Get(Operation::isATitre) != 0;
    if (fTitre || !fVATShown) {
        // Item 14 moves with the others: a later run measures nothing.
        const int16_t d = GetItemVOffset(8, 14);
        if (d != 0) {
            // Closes the gap of the hidden VAT rows: with d at 24, both groups move by -24 and the
            // dialog shrinks by as much.
            MoveItems(13, 36, 0, int16_t(-d));
            MoveItems(1, 3, 0, int16_t(-d));
            GrowBy(0, int16_t(-d));
        }
        ShowItems(13, 19, false);
        if (fTitre) {
            // Cleared before LoadSousOperation, so the hidden fields load 0 and Write stores 0
            // again.
            sousOp.Set(SousOperation::tva, int16_t(0));
            sousOp.Set(SousOperation::montantTva, 0.0);
        }
    }
    LoadSousOperation(op, sousOp, false);
    Show();
    // Completion is offered only for a new line that starts without a label, so an existing or
    // duplicated label isn't overwritten by a suggestion.
    const bool completion =
        prefs.Get(QLMCompteListPrefs::saisieRapide) && isNew && sousOp.Text(SousOperation::libelle)[0] == 0;
    fLibelle->SetCompletion(completion, op, sousOp, false);

    ResID pending = predefinie;
    int16_t previous = -1;
    for (;;) {
        RefreshVAT();
        const int16_t hit = pending != 0 ? int16_t(3) : WaitForAction();
        if (hit == -1)
            continue;
        // Leaving the amount updates the VAT before the new hit is handled, so confirming straight
        // after typing stores a VAT that matches the new amount.
        if (previous == 11 && hit != 2 && hit != 11)
            RecalcVAT(false);
        if (previous == 5 && hit != 5)
            fLibelle->SetAutoComplete(false, false);
        previous = hit;
        switch (hit) {
        case 1: {
            if (!Validate())
                break;
            double value = 0.0;
            // Both fields must evaluate before Write, which doesn't check them; a failure keeps
            // the dialog open.
            if (!Evaluate(11, value, kQLMEntryTitles, 8) || !Evaluate(17, value, kQLMEntryTitles, 9))
                break;
            Write(sousOp);
            return true;
        }
        case 3: {
            const ResID id = pending != 0 ? pending : ChooseSsOpPred();
            // Cleared so that the next turn waits for the user instead of applying the same line
            // again.
            pending = 0;
            ApplyChosen(op, sousOp, id);
            break;
        }
        case 36: {
            DoItemHit(36);
            const ResID id = ResID(fPredefined->GetValue());
            // The choice is read first, then reset, leaving the pop-up with no lasting selection.
            fPredefined->SetValue(0);
            ApplyChosen(op, sousOp, id);
            break;
        }
        case 6:
            // The button was given proposedName when it was built, so the selected label text has
            // to be in place before the click is handled.
            fLibelle->CPDialogTextItem::GetSelectedText(proposedName);
            button.HandleMouseDown();
            break;
        case 12: {
            Str255 text;
            fAmount->SetText(fGroup.FormatAmount(remaining, text));
            fDepRec->SetDepRec(remainingSide);
            break;
        }
        case 14: case 15:
            // The combo handles the hit first, so the comparison sees the new rate; picking the
            // same rate again keeps the VAT as typed.
            DoItemHit(hit);
            if (ResID(fTva->GetValue()) != fLastTva)
                RecalcVAT(false);
            break;
        case 19:
            DoItemHit(19);
            // Ticking the box changes neither rate nor amount, so without forcing, RecalcVAT would
            // return early.
            RecalcVAT(true);
            break;
        default:
            // A true result from the common handling ends the dialog without calling Write.
            if (DoItemHit(hit))
                return false;
            break;
        }
    }
}
