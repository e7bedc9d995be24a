/*
 * Runs the dialog that enters or edits one operation of an account. The constructor builds the
 * items once; Run loads the record into them, loops on the user's actions and writes them back
 * through Confirm when the dialog closes with success. Inside the loop, LeaveAndEnter handles the
 * change of field, ClosingPath sorts the ways out, and the Apply and Update methods carry one
 * choice over to the fields that depend on it. The fLast members hold the values last applied, so
 * that these methods can tell a change from a repeat. Storing the operation and moving the cheque
 * book are left to the caller.
 */
#include "editors/QLMCompteOperationDialog.h"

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
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogLineItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPStackDialog.h"

#include <cmath>
#include <string>

namespace {

constexpr int32_t kDialogId = 1201;
// Not an item of the dialog: Run uses it as a hit number when the caller asked for a predefined
// operation to be applied at opening.
constexpr int16_t kPendingPredefined = 100;
// CPDate is handled in seconds here, so adding this gives the next day.
constexpr CPDate kOneDay = 86400;

// Counts the digits and passes over other characters: "CH 042" gives 3. The search for a cheque
// number already in use needs at least two.
int CountDigits(ConstStringPtr text)
{
    int digits = 0;
    for (char c : CPPStringView(text))
        digits += c >= '0' && c <= '9';
    return digits;
}

StringPtr ListText(int16_t list, int16_t index, StringPtr out) { return CPGetIndString(list, index, out); }

} // namespace

// Builds an item on this dialog and hands its ownership to fItems. The pointer returned doesn't
// own it and is valid as long as the item stays in fItems.
template <class T, class... A>
T* QLMCompteOperationDialog::Make(A&&... args)
{
    auto item = std::make_unique<T>(*this, std::forward<A>(args)...);
    T* raw = item.get();
    fItems.push_back(std::move(item));
    return raw;
}

// The menu sets are made in the initialiser list because the combo items built below are given
// references to them. These sets must therefore outlive the items.
QLMCompteOperationDialog::QLMCompteOperationDialog(QLMEntryGroup& group, QLMCompte& compte,
                                                   QLMTVAMultipleEditor* tvaEditor)
    : CPDialog(kDialogId, 0, nullptr, 1, 2), fGroup(group), fCompte(compte), fTvaEditor(tvaEditor),
      fModes(QLMMakeMenuSet(compte.GetModesSet())), fCategories(QLMMakeMenuSet(compte.GetCategoriesSet())),
      fAffectations(QLMMakeMenuSet(compte.GetAffectationsSet())), fAffaires(QLMMakeMenuSet(compte.GetAffairesSet())),
      fTauxTVA(QLMMakeMenuSet(compte.GetTauxTVASet())), fTiers(QLMMakeMenuSet(compte.GetTiersSet())),
      fOpPreds(QLMMakeMenuSet(compte.GetOpPredsSet()))
{
    int32_t* chooser = fGroup.GetChooserPosition();
    const unsigned char empty[] = {0};
    fPiece = Make<CPDialogTextItem>(int16_t(7), empty, false, int16_t(12));
    fLibelle = Make<QLMOpLibelleTextItem>(int16_t(9), empty, true, int16_t(99), fCompte,
                                          static_cast<QLMOperationLoader&>(*this));
    fDate = Make<CPDialogDateTextItem>(int16_t(12), CPDate(0), true);
    fDepRec = Make<QLMDepRecComboItem>(int16_t(13), int16_t(14), int16_t(17), 0, chooser);
    fAmountShown = Make<CPDialogStaticTextItem>(int16_t(17), false);
    fAmount = Make<CPDialogTextItem>(int16_t(16), empty, false, int16_t(255));
    fSaisieHT = Make<CPDialogCheckBox>(int16_t(26), false);
    fNulle = Make<CPDialogCheckBox>(int16_t(18), false);
    fVirement = Make<CPDialogCheckBox>(int16_t(32), false);
    fMode = Make<CPResourceSetComboItem>(int16_t(28), int16_t(29), int16_t(15), *fModes, int16_t(0), false, false,
                                         false, false, chooser);
    fCheque = Make<CPDialogTextItem>(int16_t(31), empty, false, int16_t(7));
    Make<CPDialogLineItem>(int16_t(33), true);
    fMonth = Make<CPMonthsComboItem>(int16_t(41), int16_t(42), int16_t(14), 1, chooser);
    fStatus = Make<QLMOpStatusComboItem>(int16_t(35), int16_t(36), int16_t(18), 1, chooser);
    Make<CPDialogLineItem>(int16_t(52), true);
    fClearing = Make<CPDialogDateTextItem>(int16_t(55), CPDate(0), false);
    fReleve = Make<CPDialogTextItem>(int16_t(57), empty, false, int16_t(5));
    fCategorie = Make<CPResourceSetComboItem>(int16_t(38), int16_t(39), int16_t(16), *fCategories, int16_t(0),
                                              false, false, false, false, chooser);
    fAffectation = Make<CPResourceSetComboItem>(int16_t(44), int16_t(45), int16_t(70), *fAffectations, int16_t(0),
                                                false, false, false, false, chooser);
    fAffaire = Make<CPResourceSetComboItem>(int16_t(50), int16_t(51), int16_t(59), *fAffaires, int16_t(0), false,
                                            false, false, false, chooser);
    fTva = Make<QLMOpTVASetComboItem>(int16_t(21), int16_t(22), int16_t(13), *fTauxTVA, int16_t(0), chooser);
    fTvaAmount = Make<CPDialogTextItem>(int16_t(24), empty, false, int16_t(255));
    fTvaZero = Make<CPDialogStaticTextItem>(int16_t(25), false);
    fTiersItem = Make<CPResourceSetComboItem>(int16_t(47), int16_t(48), int16_t(58), *fTiers, int16_t(0), false,
                                              false, false, false, chooser);
    fPredefined = Make<CPResourceSetPopUpItem>(int16_t(58), *fOpPreds, int16_t(20), int16_t(0), false, false, false,
                                               false, false);
    // The side panel stays beyond the right edge.
    Rect side60, side59;
    GetItemRect(60, side60);
    GetItemRect(59, side59);
    int16_t width = 0, height = 0;
    GetSize(width, height);
    // Takes off the widths of items 60 and 59, less four, and adds two to the height. A window 600
    // wide with items of 150 and 20 becomes 434.
    SetSize(int16_t(width - (side60.right - side60.left) - (side59.right - side59.left) + 4), int16_t(height + 2));
    // Nothing of it is shown: no pointer, key or reader reaches past the edge.
    ShowItems(59, 64, false);
    fDate->SetRequired(true);
    Str255 title;
    GetTitle(title);
    UpdateTitle(title);
}

// Removes the items in the reverse order of their creation, while the dialog and the menu sets
// they refer to still exist. std::vector promises no such order when it destroys its elements
// itself.
QLMCompteOperationDialog::~QLMCompteOperationDialog()
{
    while (!fItems.empty())
        fItems.pop_back();
}

// ---- Reading the items

int16_t QLMCompteOperationDialog::CurrentStatus() const { return int16_t(fStatus->GetValue() - 1); }

// Side 0 is the expense and 1 the receipt. The fields show amounts without this sign; Confirm puts
// it back.
bool QLMCompteOperationDialog::IsExpense() const { return fDepRec->GetDepRec() == 0; }

// Item 12 gives the operation's date; any other number gives the clearing date, which callers ask
// for as 55.
CPDate QLMCompteOperationDialog::ItemDate(int16_t item) const
{
    return (item == 12 ? fDate : fClearing)->GetDate(false);
}

// A formula that can't be evaluated counts as zero. RefreshDependents then keeps the amount open
// to typing, so that the text can be corrected.
bool QLMCompteOperationDialog::AmountIsZero() const
{
    Str255 text;
    fAmount->GetText(text);
    double value = 0.0;
    int16_t code = 0, position = 0, length = 0;
    if (!CPEvaluateFormula(text, &fCompte.GetFunctionsProvider(), value, code, position, length))
        return true;
    return std::fabs(value) < kQLMZeroAmount;
}

// The cast isn't checked, so item must be the number of a CPDialogTextItem, as 16 (amount) and 24
// (VAT) are. List and index designate the message handed to QLMEvaluateField.
bool QLMCompteOperationDialog::Evaluate(int16_t item, CPFunctionsProvider* provider, double& value, int16_t list,
                                        int16_t index)
{
    return QLMEvaluateField(*static_cast<CPDialogTextItem*>(GetItem(item)), provider, value, list, index);
}

// ---- Title, mode, state

void QLMCompteOperationDialog::UpdateTitle(ConstStringPtr text)
{
    // The title comes from the first source that applies: the text passed in, then the security
    // with its quantity, then a fixed text for a duplicate, a new or an existing operation. The
    // duplicate is tested before the new one, since an operation may be both.
    Str255 title;
    if (text) {
        CPCopyPString(text, title);
    } else if (fIsTitre && fTitre != 0) {
        Str255 quantity, name;
        CPNumberToPString(quantity, fGroup.GetTitreQuantityDecimals(), false, fQuantity);
        CPStripTrailingZeros(quantity);
        name[0] = 0;
        if (CPResourceSet* titres = fCompte.GetTitresSet())
            titres->GetResourceName(fTitre, name);
        // The order matters: a zero quantity wins over the null box, and that wins over the side.
        // Text 13 remains for a quantity on side 0.
        int16_t item = 13;
        if (std::fabs(fQuantity) < kQLMZeroAmount)
            item = 79;
        else if (fNulle->GetValue())
            item = 78;
        else if (fDepRec->GetDepRec() == 1)
            item = 12;
        ListText(kQLMEntryTexts, item, title);
        CPReplaceCaretParams(title, quantity, name);
        Str255 label;
        // A security's operation with no label takes its title as label. This happens before the
        // destination is added, so the suffix below doesn't enter the label.
        fLibelle->GetText(label);
        if (label[0] == 0)
            fLibelle->SetText(title);
    } else {
        ListText(kQLMEntryTitles, fIsDuplicate ? 2 : fIsNew ? 1 : 3, title);
    }
    if (fDestination != 0) {
        Str255 suffix, name = {0};
        if (CPResourceSet* targets = fCompte.GetTargetsSet())
            targets->GetResourceName(fDestination, name);
        ListText(kQLMEntryTitles, 4, suffix);
        CPReplaceParam(suffix, '1', name);
        std::string joined(CPPStringView(title));
        joined += CPPStringView(suffix);
        // A Pascal string keeps its length in one byte, hence the limit of 255 characters.
        CPSetPString(title, joined.substr(0, 255));
    }
    CPCopyPString(title, fTitle);
    SetTitle(fTitle);
}

// Selects a payment mode and, when forced, applies what follows from it: clearing date, cheque
// number and destination. Unforced, as when an existing operation is loaded, it sets the item and
// remembers the mode without replacing stored values. It does nothing more when mode, status and
// side are all as last applied, unless fModePending says that a completion left the consequences
// to be worked out.
void QLMCompteOperationDialog::ApplyMode(ResID mode, bool forced)
{
    fMode->SetValue(mode);
    const int16_t status = CurrentStatus();
    const uint8_t depRec = uint8_t(fDepRec->GetDepRec());
    if (mode == fLastMode && status == fLastStatus && depRec == fLastDepRec && !fModePending)
        return;
    if (forced) {
        UpdateClearingDate(ItemDate(12));
        if (status != kOpPrevu) {
            ResID book = 0;
            Str255 number;
            if (IsExpense() && mode != 0 && fCompte.GetModeChequeNumber(mode, book, number)) {
                // The book is set first so that ProposeChequeNumber takes the next number from it.
                // A receipt, or a mode without cheques, drops the book and empties the number,
                // except in an import, where the number is kept.
                fChequier = book;
                ProposeChequeNumber();
            } else {
                fChequier = 0;
                if (!fIsImport)
                    fCheque->SetText(reinterpret_cast<ConstStringPtr>(""));
            }
        }
        ResID destination = 0;
        // A mode without a destination leaves fDestination as it was.
        if (mode != 0 && fCompte.GetModeDestination(mode, destination, true)) {
            fDestination = destination;
            UpdateTitle();
        }
    }
    fLastMode = mode;
    fModePending = false;
}

// Applies a change of status to cheque number, dates and statement. The index is the status
// itself, while the item counts from 1. fLastStatus is updated at the very end because the tests
// compare the old status with the new one.
void QLMCompteOperationDialog::ApplyStatus(int16_t index)
{
    if (index == fLastStatus)
        return;
    // Has to come before ProposeChequeNumber, which reads the status from the item and gives up
    // while it is still kOpPrevu.
    fStatus->SetValue(index + 1);
    Str255 cheque;
    fCheque->GetText(cheque);
    if (fLastStatus == kOpPrevu && index != kOpPrevu && cheque[0] == 0)
        ProposeChequeNumber();
    if (index == kOpPrevu && fLastStatus != kOpPrevu && fLastStatus != 255) {
        Str255 next;
        // Going back to kOpPrevu withdraws a number that is still the next one of the book, as a
        // proposed number is. If the book's next is 1002 and the field holds 1002 it is emptied; a
        // field holding 998 is kept.
        if (fChequier != 0 && fCompte.GetNextChequeNumber(fChequier, next) &&
            CPPStringView(next) == CPPStringView(cheque))
            fCheque->SetText(reinterpret_cast<ConstStringPtr>(""));
        if (ItemDate(12) == 0) {
            fDate->SetDate(CPGetCurrentDate());
            fDate->SelectText();
        }
    }
    if (index == kOpEngage && ItemDate(12) == 0) {
        fDate->SetDate(CPGetCurrentDate());
        fDate->SelectText();
    }
    // On clearing, an empty statement field takes the one kept in the list's preferences, and an
    // empty clearing date takes the operation's date. Values already present stay.
    if (index == kOpPointe) {
        Str255 releve;
        fReleve->GetText(releve);
        if (releve[0] == 0)
            fReleve->SetText(fListPrefs.Text(QLMCompteListPrefs::pointageReleve));
        const CPDate date = ItemDate(12);
        if (ItemDate(55) == 0 && date != 0) {
            fClearing->SetDate(date);
            fClearing->SelectText();
        }
    }
    fLastStatus = uint8_t(index);
}

// The item is set first because ProposeChequeNumber and UpdateClearingDate both read the side from
// it. A number already in the field is kept, even when the side changes.
void QLMCompteOperationDialog::ApplyDepRec(int16_t index)
{
    if (index == fLastDepRec)
        return;
    fDepRec->SetDepRec(index);
    Str255 cheque;
    fCheque->GetText(cheque);
    if (cheque[0] == 0)
        ProposeChequeNumber();
    UpdateClearingDate(ItemDate(12));
    fLastDepRec = uint8_t(index);
}

// Proposes a number only for an expense whose status isn't kOpPrevu. Without a current book it
// asks the payment mode for both the book and the number; with one it takes the book's next
// number. It returns without touching the field when neither gives a number.
void QLMCompteOperationDialog::ProposeChequeNumber()
{
    if (CurrentStatus() == kOpPrevu || !IsExpense())
        return;
    Str255 number = {0};
    if (fChequier == 0) {
        ResID book = 0;
        const ResID mode = ResID(fMode->GetValue());
        if (mode == 0 || !fCompte.GetModeChequeNumber(mode, book, number))
            return;
        fChequier = book;
    } else {
        if (!fCompte.GetNextChequeNumber(fChequier, number))
            return;
        // Numbers already carried by other operations are passed over.
        for (int tries = 0; tries < 501 && fCompte.FindOperationByCheque(number, nullptr, 0); ++tries) {
            // Marks the number as used in the book and reads the next: if 1001 and 1002 are taken,
            // 1003 is proposed. The 501 tries put an end to the search in a long run of taken
            // numbers, and a refusal by the book ends it sooner with the number last read.
            if (!fCompte.UseChequeNumber(fChequier, number, false) || !fCompte.GetNextChequeNumber(fChequier, number))
                break;
        }
    }
    Str255 current;
    fCheque->GetText(current);
    // An import keeps the number it came with; a proposal fills the field only when it is empty.
    if (!fIsImport || current[0] == 0)
        fCheque->SetText(number);
}

// Derives the clearing date from the date given. An operation already cleared keeps its own,
// except in an account of type 5, where it follows the operation's date. Otherwise the payment
// mode may supply another date, which depends on the side; an import takes the date as given.
void QLMCompteOperationDialog::UpdateClearingDate(CPDate date)
{
    CPDate result = date;
    if (CurrentStatus() == kOpPointe) {
        if (fCompte.GetType() != 5)
            return;
    } else if (!fIsImport) {
        CPDate modeDate = 0;
        const ResID mode = ResID(fMode->GetValue());
        if (mode != 0 && fCompte.GetModeDate(date, mode, IsExpense() ? 0 : 1, modeDate))
            result = modeDate;
    }
    fClearing->SetDate(result);
}

// Lets the month follow the date until the user has chosen one by hand. It applies only when the
// account's default is one of the rules -1, -2 or -3; with another default the month is left
// alone.
void QLMCompteOperationDialog::UpdateMonth(CPDate date)
{
    if (fMonthByHand || date == 0)
        return;
    QLMCompteDefaultValues defaults;
    fCompte.GetDefaultValues(defaults);
    const int16_t rule = defaults.Get(QLMCompteDefaultValues::mois);
    if (rule != -1 && rule != -2 && rule != -3)
        return;
    const int16_t month = QLMMonthOfRule(rule, CPGetMonth(date));
    fMonth->SetValue(month);
    // Kept in step with the item, so that Run doesn't take this change for a choice by hand.
    fLastMonth = month;
}

// Recomputes the VAT when the rate or the amount differs from the last calculation. Forced is for
// changes that neither value shows, such as the switch to amounts before tax. The result is shown
// without sign, and a rate of 0 leaves the VAT field as it stands. An amount that can't be
// evaluated stops it before the remembered values change.
void QLMCompteOperationDialog::RecalcVAT(bool forced)
{
    double amount = 0.0;
    if (!Evaluate(16, &fCompte.GetFunctionsProvider(), amount, kQLMEntryErrors, 22))
        return;
    const ResID rate = ResID(fTva->GetValue());
    if (!forced && rate == fLastTva && amount == fLastVATBase)
        return;
    fLastTva = rate;
    fLastVATBase = amount;
    if (rate == 0)
        return;
    Str255 text;
    const double tva = fCompte.ComputeTva(rate, fSaisieHT->GetValue(), amount);
    fTvaAmount->SetText(fGroup.FormatAmount(std::fabs(tva), text));
}

// Opens the editor that splits the VAT over several rates, working on fLines. True means that the
// user confirmed and the total has gone into the VAT field; false covers a bad formula, no editor
// and a cancelled one. fLastTva becomes 0 before the editor opens, so a caller who needs the
// former rate must save it first.
bool QLMCompteOperationDialog::EditMultipleVAT()
{
    double amount = 0.0, tva = 0.0;
    if (!Evaluate(16, &fCompte.GetFunctionsProvider(), amount, kQLMEntryErrors, 22) ||
        !Evaluate(24, fFunctions, tva, kQLMEntryErrors, 22))
        return false;
    fLastTva = 0;
    fLastVATBase = amount;
    if (!fTvaEditor)
        return false;
    double total = std::fabs(tva), montant = std::fabs(amount);
    if (!fTvaEditor->Run(fCompte, fLines, total, montant, std::fabs(tva), std::fabs(amount)))
        return false;
    Str255 text;
    fTvaAmount->SetText(fGroup.FormatAmount(std::fabs(total), text));
    return true;
}

// ---- Securities

bool QLMCompteOperationDialog::AskQuantity()
{
    // Asks again until the text reads as a number. Cancelling returns false and leaves fQuantity
    // and the fields as they were.
    for (;;) {
        Str255 answer;
        CPNumberToPString(answer, fGroup.GetTitreQuantityDecimals(), false, fQuantity);
        CPStripTrailingZeros(answer);
        if (!CPAskTextFromList(kQLMEntryQuestions, 7, answer))
            return false;
        double q = 0.0;
        if (CPPStringToNumber(answer, q)) {
            SetQuantity(q);
            return true;
        }
        CPShowAlertFromList(kQLMEntryErrors, 9);
    }
}

// The sign of q carries the side: above 0 gives side 1 and the price coursAchat, otherwise side 0
// and coursVente. fQuantity keeps only the absolute value, so callers have to pass the sign back
// in, as Run does when the side changes.
void QLMCompteOperationDialog::SetQuantity(double q)
{
    fQuantity = std::fabs(q);
    ApplyDepRec(q > 0 ? 1 : 0);
    Titre titre;
    CPResourceSet* titres = fCompte.GetTitresSet();
    if (fTitre != 0 && titres && titres->TryReadResource(fTitre, &titre, int32_t(sizeof(titre)))) {
        // The amount of a cleared operation is left alone. Otherwise it is quantity times price:
        // 10 at 12.50 gives 125.
        if (CurrentStatus() != kOpPointe) {
            const double price = q > 0 ? titre.Get(Titre::coursAchat) : titre.Get(Titre::coursVente);
            Str255 text;
            fGroup.FormatAmount(fQuantity * price, text);
            CPStripTrailingZeros(text);
            fAmount->SetText(text);
            fAmount->SelectText();
        }
        UpdateTitle();
    } else {
        Str255 title;
        UpdateTitle(ListText(kQLMEntryTexts, q > 0 ? 10 : 11, title));
    }
}

// Returns 0 when the account has no securities or when the user gives up.
ResID QLMCompteOperationDialog::ChooseTitre()
{
    CPResourceSet* set = fCompte.GetTitresSet();
    if (!set)
        return 0;
    auto face = QLMMakeMenuSet(set);
    Str255 title;
    int16_t id = 0;
    return CPChooseResourceSetDialog::ChooseResource(face->GetLabel3(title), *face, id, false,
                                                     fGroup.GetChooserPosition())
               ? id
               : 0;
}

ResID QLMCompteOperationDialog::ChoosePredefined()
{
    Str255 title;
    int16_t id = 0;
    return CPChooseResourceSetDialog::ChooseResource(fOpPreds->GetLabel3(title), *fOpPreds, id, false,
                                                     fGroup.GetChooserPosition())
               ? id
               : 0;
}

// ---- Predefined operations

bool QLMCompteOperationDialog::ApplyPredefined(const OpPredefinie& pred, bool askAmount)
{
    // Fills the dialog from a predefined operation. What it may ask of the user comes first, so
    // that a refusal returns false before any item has changed. An import keeps its own date where
    // the definition asks for one.
    CPDate date = pred.Get(OpPredefinie::date);
    if (pred.Get(OpPredefinie::askForDate))
        date = fIsImport ? ItemDate(12) : CPGetCurrentDate();
    Str255 amount;
    CPCopyPString(pred.Text(OpPredefinie::montant), amount);
    if (!fIsImport && pred.Get(OpPredefinie::askForMontant)) {
        amount[0] = 0;
        // When askAmount is false the amount is simply left empty, and the focus goes to that
        // field at the end.
        if (askAmount && (!CPAskTextFromList(kQLMEntryQuestions, 4, amount) || amount[0] == 0)) {
            CPBeep();
            return false;
        }
    }
    const int16_t month = QLMMonthOfRule(pred.Get(OpPredefinie::mois), CPGetMonth(date ? date : CPGetCurrentDate()));
    // In an import the side, amount and status are not taken from the definition. A debCred of 2
    // or more leaves the side as it is, and a cleared operation keeps its status.
    if (!fIsImport) {
        if (pred.Get(OpPredefinie::debCred) < 2)
            fDepRec->SetDepRec(pred.Get(OpPredefinie::debCred));
        fAmount->SetText(amount);
        if (CurrentStatus() != kOpPointe)
            fStatus->SetValue(pred.Get(OpPredefinie::status) + 1);
        fLastDepRec = uint8_t(fDepRec->GetDepRec());
    }
    fDate->SetDate(date);
    fNulle->SetValue(pred.Get(OpPredefinie::fictive) != 0);
    fMode->SetValue(pred.Get(OpPredefinie::mode));
    if (month >= 1 && month <= 12) {
        fMonth->SetValue(month);
        fLastMonth = month;
    }
    fCategorie->SetValue(pred.Get(OpPredefinie::categorie));
    fTva->SetValue(pred.Get(OpPredefinie::tva));
    fAffectation->SetValue(pred.Get(OpPredefinie::affectation));
    fAffaire->SetValue(pred.Get(OpPredefinie::affaire));
    fTiersItem->SetValue(pred.Get(OpPredefinie::tiers));
    // The items were set directly and not through the Apply methods, so the remembered values are
    // brought into line here. Otherwise the next action would be taken for a change of mode or
    // status.
    fLastMode = pred.Get(OpPredefinie::mode);
    fLastStatus = uint8_t(CurrentStatus());
    fLastTva = pred.Get(OpPredefinie::tva);
    // With the old book and number gone, ProposeChequeNumber takes both from the mode just set. In
    // an import too, the emptied field lets the proposal in.
    fChequier = 0;
    fDestination = 0;
    fCheque->SetText(reinterpret_cast<ConstStringPtr>(""));
    ProposeChequeNumber();
    if (!fIsImport)
        UpdateClearingDate(date);
    RecalcVAT(false);
    Str255 label;
    CPCopyPString(pred.Text(OpPredefinie::libelle), label);
    QLMDicoVariables dico(fCompte, &fCompte.GetVariablesProvider());
    CPReplaceVariables(label, true, &dico, kQLMOpenMark, kQLMCloseMark);
    // Variables are replaced before the cut, since their values may be longer than their names; 99
    // is the length the label item accepts.
    CPSetPString(label, CPPStringView(label).substr(0, 99));
    fLibelle->SetText(label);
    ResID destination = pred.Get(OpPredefinie::virement);
    // The definition's own destination wins; failing that, the payment mode's is used. The reset
    // to 0 covers a failed call that may have written to the variable.
    if (destination == 0 && !(fLastMode != 0 && fCompte.GetModeDestination(fLastMode, destination, true)))
        destination = 0;
    fDestination = destination;
    UpdateTitle();
    if (pred.Get(OpPredefinie::askForDate))
        fDate->SelectText();
    else if (pred.Get(OpPredefinie::askForMontant) && !fIsImport)
        fAmount->SelectText();
    else
        fLibelle->SelectText();
    return true;
}

// ---- Loading

void QLMCompteOperationDialog::LoadOperation(const Operation& op, bool fromCompletion)
{
    LoadOperation(op, fromCompletion, false, nullptr, false);
}

// Fills the items from a record. With fromCompletion the record is an earlier operation used as a
// model: piece number, date and month then stay as the user has them. In an import the amount,
// side, status, cheque number, clearing date and statement stay as well.
void QLMCompteOperationDialog::LoadOperation(const Operation& op, bool fromCompletion, bool focusOnPiece,
                                             ConstStringPtr amountText, bool multipleTva)
{
    QLMCompteDefaultValues defaults;
    fCompte.GetDefaultValues(defaults);
    // The remembered values are set from the record before the items, so that loading a rate and
    // an amount doesn't look like a change that calls for new VAT.
    fLastVATBase = std::fabs(op.Get(Operation::montant));
    fLastTva = op.Get(Operation::tva);
    fLastMode = 0;
    fLastDepRec = 0;
    fLastStatus = op.Get(Operation::status);
    fLastMonth = op.Get(Operation::mois);
    fChequier = 0;
    fDestination = op.Get(Operation::virementId);
    Str255 text;
    if (op.Get(Operation::isATitre)) {
        fTitre = op.Get(Operation::titre);
        SetQuantity(op.Get(Operation::quantity));
        fDepRec->SetItemText(1, ListText(kQLMEntryTexts, 7, text));
        fDepRec->SetItemText(2, ListText(kQLMEntryTexts, 6, text));
        fNulle->SetTitle(ListText(kQLMEntryTexts, 38, text));
        ShowItem(19, true);
        ShowItem(10, false);
    } else {
        fDepRec->SetItemText(1, ListText(kQLMEntryTexts, 8, text));
        fDepRec->SetItemText(2, ListText(kQLMEntryTexts, 9, text));
        fNulle->SetTitle(ListText(kQLMEntryTexts, 37, text));
        ShowItem(19, false);
        ShowItem(10, true);
    }
    const bool keepBank = fromCompletion && fIsImport;
    if (!keepBank) {
        const double montant = op.Get(Operation::montant);
        // The sign gives the side: -50 is an expense shown as 50. Zero has no sign, so a security
        // takes side 1 and another operation the account's default.
        int16_t side = montant > 0 ? 1 : 0;
        if (montant == 0)
            side = op.Get(Operation::isATitre) ? 1 : defaults.Get(QLMCompteDefaultValues::debCred);
        fDepRec->SetDepRec(side);
        const DeviseCode devise = op.Get(Operation::deviseOrigine);
        // An operation entered in another currency shows its original amount in that currency. The
        // first call also tests whether the currency can be formatted; if not, the account's
        // amount is shown.
        if (devise.IsNone() || !fGroup.FormatAmountWithDevise(devise, text, op.Get(Operation::montantOrigine)))
            fGroup.FormatAmount(std::fabs(montant), text);
        else
            fGroup.FormatAmountWithDevise(devise, text, std::fabs(op.Get(Operation::montantOrigine)));
        fAmount->SetText(text);
        fNulle->SetValue(op.Get(Operation::fictive) != 0);
    }
    if (multipleTva)
        fTva->SetMultiple();
    else
        fTva->SetValue(op.Get(Operation::tva));
    fTvaAmount->SetText(fGroup.FormatAmount(std::fabs(op.Get(Operation::montantTva)), text));
    if (!keepBank) {
        fCheque->SetText(op.Text(Operation::noCheque));
        fStatus->SetValue(op.Get(Operation::status) + 1);
        fClearing->SetDate(op.Get(Operation::datePointe));
        fReleve->SetText(op.Text(Operation::releve));
    }
    fCategorie->SetValue(op.Get(Operation::categorie));
    fAffectation->SetValue(op.Get(Operation::affectation));
    fAffaire->SetValue(op.Get(Operation::affaire));
    fTiersItem->SetValue(op.Get(Operation::tiers));
    if (!fromCompletion) {
        fPiece->SetText(op.Text(Operation::noPiece));
        fDate->SetDate(op.Get(Operation::date));
        fMonth->SetValue(op.Get(Operation::mois));
    }
    // Forced only for a new operation that isn't being completed, so that opening an existing one
    // doesn't replace its clearing date, cheque number or destination.
    ApplyMode(op.Get(Operation::mode), fIsNew && !fromCompletion);
    Str255 label;
    fLibelle->GetText(label);
    // SetQuantity may have put the title into an empty label, so the record's own label is
    // restored here. UpdateTitle below fills it again if it is empty.
    if (CPPStringView(label) != op.TextView(Operation::libelle))
        fLibelle->SetText(op.Text(Operation::libelle));
    auto focus = [&] {
        if (focusOnPiece)
            fPiece->SelectText();
        else
            fLibelle->SelectText();
    };
    // A number already in the record is kept and no other is proposed. After a completion the
    // proposal waits: fModePending makes the next ApplyMode act even if the mode is the same.
    if (op.Text(Operation::noCheque)[0] != 0) {
        UpdateTitle();
        if (!fromCompletion)
            focus();
    } else if (fromCompletion) {
        fModePending = true;
        UpdateTitle();
    } else {
        ProposeChequeNumber();
        UpdateTitle();
        focus();
    }
    // Set last, so that the text given by the caller replaces the formatted amount.
    if (amountText && amountText[0] != 0)
        fAmount->SetText(amountText);
}

// ---- The loop

void QLMCompteOperationDialog::RefreshDependents()
{
    // Brings visibility, enabling and the copied texts into line with the main items. Run calls it
    // before each wait, so handlers that change a status, a rate or the destination needn't do it
    // themselves.
    const int16_t status = CurrentStatus();
    const bool nulle = fNulle->GetValue();
    // The amount is locked for a null operation and for a cleared one that isn't zero. A new
    // operation in an account of type 5 stays open, because Run gives it the cleared status from
    // the start.
    const bool readOnly =
        nulle || (status == kOpPointe && !AmountIsZero() && (!fIsNew || fCompte.GetType() != 5));
    ShowItem(16, !readOnly);
    ShowItem(17, readOnly);
    Str255 text, zero;
    fAmount->GetText(text);
    fGroup.FormatAmount(0.0, zero);
    // A zero amount blocks OK, except for a null operation or a security.
    const bool okEnabled = nulle || !fGroup.IsZeroText(text) || fIsTitre;
    EnableItem(1, okEnabled);
    fAmountShown->SetText(nulle ? zero : text);
    ShowItem(53, status == kOpPointe);
    ShowItem(54, status != kOpPointe);
    EnableItem(18, status != kOpPointe);
    fTvaZero->SetText(zero);
    if (fVATShown && !fIsTitre) {
        // A rate that carries no VAT swaps the input field for a fixed zero in the same way as the
        // amount above.
        const bool carries = QLMRateCarriesVAT(fCompte.GetTauxTVASet(), ResID(fTva->GetValue()));
        ShowItem(24, carries);
        ShowItem(25, !carries);
    }
    // The box mirrors fDestination. If the user ticks it and then picks no destination, it is
    // unticked here at the next turn.
    fVirement->SetValue(fDestination != 0);
    EnableItem(3, okEnabled && !fTva->IsMultiple() && fContinueOnEntry);
    fClearing->SetRequired(status == kOpPointe);
}

// Does the work due when the user leaves one item for another. It may change hit: -1 drops the
// action, and 12 with a false result sends the user back to the date. Checks on leaving a field
// are skipped for Cancel, hit 2, so that a bad entry doesn't hold the user in the dialog.
bool QLMCompteOperationDialog::LeaveAndEnter(int16_t& hit, int16_t previous)
{
    if (previous == 7 && hit != 2 && hit != 7) {
        Str255 piece, completed;
        fPiece->GetText(piece);
        if (fGroup.CompletePieceNumber(piece, CPGetCurrentDate(), completed))
            fPiece->SetText(completed);
    }
    // Entering the cheque number goes through the payment mode first, since the mode determines
    // the book the number is taken from.
    if (hit == 31 && previous != 31) {
        fMode->HandleMouseDown();
        ApplyMode(ResID(fMode->GetValue()), true);
    }
    if (previous == 31 && hit != 2 && hit != 31 && !fIsImport) {
        Str255 cheque;
        fCheque->GetText(cheque);
        if (CountDigits(cheque) >= 2) {
            uint32_t other = 0;
            // An existing operation is left out of the search, or it would be found as the holder
            // of its own number.
            const uint32_t skip = fIsNew ? 0 : fOperationId;
            if (fCompte.FindOperationByCheque(cheque, &other, skip)) {
                // On OK the user may refuse the duplicate, which turns hit into -1 and keeps the
                // dialog open. On the way to another field it is only a notice.
                if (hit == 1) {
                    if (!CPAskOkCancelFromList(kQLMEntryTitles, 18))
                        hit = -1;
                } else {
                    CPShowAlertFromList(kQLMEntryTitles, 19);
                }
            }
        }
    }
    if (previous == 16 && hit != 2 && hit != 16)
        RecalcVAT(false);
    if (previous == 12 && hit != 2 && hit != 12) {
        // With this preference, an empty date or one later than today is read again with
        // GetDate(true), and the result replaces it unless it is 0.
        if (fListPrefs.Get(QLMCompteListPrefs::dateParDefautPassee)) {
            const CPDate typed = fDate->GetDate(false);
            if (typed == 0 || CPCompareDates(typed, CPGetCurrentDate(), false) > 0) {
                const CPDate again = fDate->GetDate(true);
                if (again != 0)
                    fDate->SetDate(again);
            }
        }
        Str255 message = {0};
        // The date is checked before it is passed on, because the clearing date and the month are
        // both derived from it.
        if (fDate->Validate(message)) {
            const CPDate date = fDate->GetDate(false);
            fDate->SetDate(date);
            UpdateClearingDate(date);
            UpdateMonth(date);
        } else {
            CPShowAlert(message);
            fDate->SelectText();
            hit = 12;
            return false;
        }
    }
    // Completion stops when the user leaves the label or comes back to it from an item numbered
    // above 9.
    if ((previous == 9 && hit != 9) || (hit == 9 && previous > 9))
        fLibelle->SetAutoComplete(false, false);
    return true;
}

// Sorts the ways out of the dialog. True lets Run go on to Confirm, with hit reduced to 1 or 3;
// false keeps the dialog open. Items 4 and 5 act as OK and record a step of -1 or 1 for the
// caller. A predefined operation fills the dialog and leaves it open, unless its split is
// accepted, in which case hit becomes 3.
bool QLMCompteOperationDialog::ClosingPath(int16_t& hit, QLMOperationDialogRun& run)
{
    const int16_t origin = hit;
    run.wantsSousOperations = hit == 3 || hit == 58 || hit == kPendingPredefined;
    run.byHand = hit == 3;
    if (hit == 4 || hit == 5) {
        run.navigation = hit == 4 ? -1 : 1;
        hit = 1;
    }
    if (origin != 58 && origin != kPendingPredefined)
        return true;
    ResID id = 0;
    if (origin == 58) {
        DoItemHit(58);
        id = ResID(fPredefined->GetValue());
        // Back to 0, so that the menu holds no choice once it has been used.
        fPredefined->SetValue(0);
    } else {
        id = fPendingPredefined;
        // Cleared before anything can return: Run makes up this hit as long as the member isn't 0,
        // and would otherwise repeat it without end.
        fPendingPredefined = 0;
    }
    hit = -1;
    OpPredefinie pred;
    CPResourceSet* preds = fCompte.GetOpPredsSet();
    if (id == 0 || !preds || !preds->TryReadResource(id, &pred, int32_t(sizeof(pred))))
        return false;
    const ResID splits = pred.Get(OpPredefinie::sousOpsID);
    // A definition's split counts only if the caller allowed sub-operations when the dialog
    // opened.
    const bool withSplits = splits != 0 && fContinueOnEntry;
    if (!ApplyPredefined(pred, withSplits))
        return false;
    fLibelle->SetCompletion(false, *fRecord, false);
    if (!withSplits)
        return false;
    CPArray_T<int16_t> ids;
    fCompte.GetPredSousOps(splits, ids);
    // The user may decline the split; the fields filled by the definition then stay for further
    // editing.
    if (ids.GetCount() == 0 || !CPAskYesNoFromList(kQLMEntryQuestions, 6))
        return false;
    run.predefinie = splits;
    hit = 3;
    return true;
}

// Checks the items and writes them to the record. A formula that fails returns false after some
// fields have been written; the next attempt writes them again, so the record counts as complete
// only when the result is true.
bool QLMCompteOperationDialog::Confirm(int16_t hit, QLMOperationDialogRun& run, Operation& record)
{
    (void)hit;
    const bool nulle = fNulle->GetValue();
    const bool expense = IsExpense();
    if (!Validate())
        return false;
    Str255 text;
    fCheque->GetText(text);
    record.SetText(Operation::noCheque, text);
    fReleve->GetText(text);
    record.SetText(Operation::releve, text);
    record.Set(Operation::date, fDate->GetDate(false));
    record.Set(Operation::datePointe, fClearing->GetDate(false));
    record.Set(Operation::fictive, uint8_t(nulle));
    record.Set(Operation::mode, int16_t(fMode->GetValue()));
    record.Set(Operation::mois, int16_t(fMonth->GetValue()));
    record.Set(Operation::categorie, int16_t(fCategorie->GetValue()));
    record.Set(Operation::status, uint8_t(CurrentStatus()));
    record.Set(Operation::virementId, int16_t(fDestination));
    const bool multiple = fTva->IsMultiple();
    // With several rates the record holds rate 0, and the detail goes to the caller in tvaLines.
    record.Set(Operation::tva, int16_t(multiple ? 0 : fTva->GetValue()));
    if (multiple)
        run.tvaLines.RemoveAllItems();
    record.Set(Operation::affectation, int16_t(fAffectation->GetValue()));
    record.Set(Operation::affaire, int16_t(fAffaire->GetValue()));
    record.Set(Operation::tiers, int16_t(fTiersItem->GetValue()));
    if (fDestination == 0)
        record.Set(Operation::virementKey, int32_t(0));
    if (fPieceNumbers) {
        fPiece->GetText(text);
        record.SetText(Operation::noPiece, text);
    }
    double amount = 0.0;
    // A null operation skips the formula and stores 0. Otherwise an expense typed as 50 is stored
    // as -50.
    if (!nulle) {
        if (!Evaluate(16, fFunctions, amount, kQLMEntryErrors, 22))
            return false;
        if (expense)
            amount = -amount;
    }
    // Stored before the VAT is evaluated, because fFunctions was built on this record.
    record.Set(Operation::montant, amount);
    if (run.predefinie != 0 && fAmountText) {
        fAmount->GetText(text);
        *fAmountText = CPPString(text);
    }
    double tva = 0.0;
    if (!Evaluate(24, fFunctions, tva, kQLMEntryErrors, 22))
        return false;
    if (expense)
        tva = -tva;
    record.Set(Operation::montantTva, tva);
    run.multipleTva = multiple;
    if (multiple)
        run.tvaLines = fLines;
    // The amount was typed before tax, so the VAT is added: an expense of 100 with 20 of VAT goes
    // from -100 to -120, and the field shows 120. Unticking the box keeps a second pass from
    // adding the VAT again. The text has to be updated before it is parsed for a currency below.
    if (fSaisieHT->GetValue()) {
        amount += tva;
        record.Set(Operation::montant, amount);
        fAmount->SetText(fGroup.FormatAmount(std::fabs(amount), text));
        fSaisieHT->SetValue(false);
    }
    fAmount->GetText(text);
    double typed = 0.0;
    DeviseCode devise;
    // A currency typed with the amount is stored as the original amount, with the sign of the
    // side. If it is the account's own currency, that figure is also the amount. Without one, both
    // original fields are cleared.
    if (fGroup.ParseAmountWithDevise(text, typed, devise)) {
        record.Set(Operation::montantOrigine, expense ? -typed : typed);
        record.Set(Operation::deviseOrigine, devise);
        if (devise == fCompte.GetDevise())
            record.Set(Operation::montant, record.Get(Operation::montantOrigine));
    } else {
        record.Set(Operation::montantOrigine, 0.0);
        record.Set(Operation::deviseOrigine, DeviseCode());
    }
    // The cheque book moves once the caller has stored the operation.
    run.chequier = 0;
    run.restartChequier = false;
    Str255 cheque;
    CPCopyPString(record.Text(Operation::noCheque), cheque);
    // A number inside the book is reported so that the caller can move the book on. For one
    // outside it the user is asked, and yes also sets restartChequier.
    if (fChequier != 0 && fCompte.IsChequeInChequier(fChequier, cheque)) {
        run.chequier = fChequier;
    } else if (fChequier != 0 && CurrentStatus() != kOpPrevu && cheque[0] != 0 &&
               CPAskYesNoFromList(kQLMEntryQuestions, 92)) {
        run.chequier = fChequier;
        run.restartChequier = true;
    }
    CPDate last = 0;
    // With this check on, an uncleared operation dated on or before the last clearing can be
    // moved, if the user agrees, to the day after: a last clearing on 31 March gives 1 April.
    if (fListPrefs.Get(QLMCompteListPrefs::controleDatePointage) && CurrentStatus() != kOpPointe &&
        fCompte.GetLastPointageDate(last)) {
        const CPDate clearing = GetOperationPointeDate(record);
        if (CPCompareDates(clearing, last, false) <= 0 && CPAskYesNoFromList(kQLMEntryQuestions, 93))
            record.Set(Operation::datePointe, CPDate(last + kOneDay));
    }
    if (fIsTitre) {
        record.Set(Operation::isATitre, uint8_t(1));
        record.Set(Operation::titre, int16_t(fTitre));
        // The sign goes back on the quantity: 10 is stored as 10 on side 1 and as -10 on side 0,
        // which SetQuantity can read again.
        record.Set(Operation::quantity, fDepRec->GetDepRec() == 1 ? fQuantity : -fQuantity);
    }
    fLibelle->GetText(text);
    // Replaced only now, when the other fields are in the record on which fVariables was built.
    CPReplaceVariables(text, true, fVariables, kQLMOpenMark, kQLMCloseMark);
    CPSetPString(text, CPPStringView(text).substr(0, 99));
    record.SetText(Operation::libelle, text);
    const int16_t decimals = fGroup.GetDecimals();
    // Rounding comes last, after the sign, the VAT and the currency have been applied, so that the
    // stored figures have the group's number of decimals.
    record.Set(Operation::montant, CPRoundToDecimals(decimals, record.Get(Operation::montant)));
    record.Set(Operation::montantOrigine, CPRoundToDecimals(decimals, record.Get(Operation::montantOrigine)));
    record.Set(Operation::montantTva, CPRoundToDecimals(decimals, record.Get(Operation::montantTva)));
    fReleve->GetText(text);
    // A statement changed on a cleared operation becomes the one ApplyStatus offers later. The
    // preferences are read afresh before writing, so that only this text changes.
    if (record.Get(Operation::status) == kOpPointe && text[0] != 0 && !CPEqualPStrings(text, fReleveAtEntry, false)) {
        QLMCompteListPrefs prefs;
        fCompte.GetListPrefs(prefs);
        prefs.SetText(QLMCompteListPrefs::pointageReleve, text);
        fCompte.SetListPrefs(prefs);
    }
    return true;
}

// Returns true when the record is ready to be stored and false when the dialog was given up. The
// functions and variables objects are locals, so fFunctions and fVariables point to something
// valid only while Run is active.
bool QLMCompteOperationDialog::Run(QLMOperationDialogRun& run, const QLMOperationDialogOptions& options)
{
    Operation& record = run.operation;
    fRecord = &record;
    fOperationId = run.operationId;
    fAmountText = options.amountText;
    run.chequier = 0;
    run.restartChequier = false;
    QLMOperationFunctions functions(&fCompte, record);
    QLMOperationVariables variables(&fCompte, record);
    QLMDicoVariables dico(fCompte, &variables);
    fFunctions = &functions;
    fVariables = &variables;
    Str255 proposedName = {0};
    QLMVariablesButtonItem button(*this, 10, 9, dico, fCompte.GetDicoSet(), proposedName,
                                  fGroup.GetChooserPosition());
    CPStackDialogPos position(*this, fGroup.GetDialogPosition());
    fCompte.GetListPrefs(fListPrefs);

    fVATShown = fCompte.IsCompteTVA();
    // A record that already has a piece number shows the field even if the account doesn't use
    // such numbers.
    fPieceNumbers = fCompte.IsCompteNoPiece() || record.Text(Operation::noPiece)[0] != 0;
    fIsNew = run.isNew;
    fIsDuplicate = options.isDuplicate;
    fIsImport = options.isImport;
    fIsTitre = record.Get(Operation::isATitre) != 0;
    fTitre = record.Get(Operation::titre);
    fQuantity = std::fabs(record.Get(Operation::quantity));
    // An existing operation whose month isn't that of its date, such as 31 March counted in April,
    // is treated as set by hand, and UpdateMonth leaves it alone.
    fMonthByHand = !fIsNew && record.Get(Operation::mois) != CPGetMonth(record.Get(Operation::date));
    CPCopyPString(record.Text(Operation::releve), fReleveAtEntry);
    fSaisieHT->SetValue(false);
    fLines.RemoveAllItems();
    if (run.multipleTva)
        fLines = run.tvaLines;
    // Saved now, because ClosingPath overwrites run.wantsSousOperations with the user's choice.
    fContinueOnEntry = run.wantsSousOperations;
    fPendingPredefined = options.predefinie;

    // Without a piece number the label moves left into its place and widens by the same distance.
    // The flag keeps a later Run from shifting the items a second time.
    if (!fPieceNumbers && !fPieceRemoved) {
        const int16_t d = GetItemHOffset(7, 9);
        MoveItems(8, 9, int16_t(-d), 0);
        GrowItem(9, d, 0);
        ShowItems(6, 7, false);
        fPieceRemoved = true;
    }
    // Closes the gap left by the VAT rows: the items below and the buttons move up, and the window
    // shrinks by the same height. Here too the flag allows it only once.
    if ((fIsTitre || !fVATShown) && !fVATRemoved) {
        const int16_t d = GetItemVOffset(20, 27);
        MoveItems(27, 58, 0, int16_t(-d));
        MoveItems(1, 5, 0, int16_t(-d));
        GrowBy(0, int16_t(-d));
        ShowItems(20, 26, false);
        fVATRemoved = true;
    }
    if (fIsTitre) {
        record.Set(Operation::tva, int16_t(0));
        record.Set(Operation::montantTva, 0.0);
    }
    if (fIsNew) {
        const uint8_t type = fCompte.GetType();
        if (type == 5) {
            record.Set(Operation::status, uint8_t(kOpPointe));
            if (record.Get(Operation::datePointe) == 0)
                record.Set(Operation::datePointe, record.Get(Operation::date));
        } else if (type == 7) {
            MontantSet balances;
            fCompte.GetSoldesParEtat(balances);
            const std::pair<double, uint8_t> states[] = {
                {balances.pointe, kOpPointe}, {balances.engage, kOpEngage}, {balances.prevu, kOpPrevu}};
            // Takes the first balance that isn't zero, in the order cleared, kOpEngage, kOpPrevu,
            // and proposes its opposite: a balance of 150 gives an operation of -150 with the same
            // status, which brings it to zero.
            for (const auto& [balance, status] : states)
                if (std::fabs(balance) >= kQLMZeroAmount) {
                    record.Set(Operation::status, status);
                    record.Set(Operation::montant, -balance);
                    if (status == kOpPointe && record.Get(Operation::datePointe) == 0)
                        record.Set(Operation::datePointe, record.Get(Operation::date));
                    break;
                }
        }
    }
    Str255 amountText = {0};
    if (options.amountText)
        CPCopyPString(*options.amountText, amountText);
    LoadOperation(record, false, fIsNew && fPieceNumbers, amountText, run.multipleTva);
    // Completion is for new operations with an empty label; an import keeps it even when it brings
    // a label.
    const bool completion = fListPrefs.Get(QLMCompteListPrefs::saisieRapide) && fIsNew &&
                            (record.Text(Operation::libelle)[0] == 0 || fIsImport);
    fLibelle->SetCompletion(completion, record, completion && !fIsImport);
    Show();
    // A security's operation can't go on without a security, so giving up the choice closes the
    // dialog. Giving up only the quantity sets it to 1.
    if (fIsTitre && fTitre == 0) {
        fTitre = ChooseTitre();
        if (fTitre == 0)
            return false;
        if (!AskQuantity())
            SetQuantity(1);
        fLibelle->SelectText();
    }

    int16_t previous = -1;
    for (;;) {
        RefreshDependents();
        EnableItem(4, run.hasNavigation);
        EnableItem(5, run.hasNavigation);
        // A predefined operation asked for by the caller is handled before the first wait, as if
        // the user had chosen it.
        int16_t hit = fPendingPredefined != 0 ? kPendingPredefined : WaitForAction();
        if (hit == -1)
            continue;
        if (hit != kPendingPredefined && !LeaveAndEnter(hit, previous)) {
            // LeaveAndEnter has put 12 into hit, so the date counts as the current field and is
            // checked again when the user leaves it.
            previous = hit;
            continue;
        }
        if (hit == -1)
            continue;
        previous = hit;
        switch (hit) {
        case 1: case 3: case 4: case 5: case 58: case kPendingPredefined: {
            if (!ClosingPath(hit, run) || (hit != 1 && hit != 3))
                continue;
            if (!Confirm(hit, run, record))
                continue;
            // Noted only after Confirm has succeeded, so that an abandoned entry uses up no piece
            // number.
            if (fPieceNumbers)
                fGroup.NotePieceNumberUsed(record.Text(Operation::noPiece), CPGetCurrentDate());
            return true;
        }
        case 2:
            run.wantsSousOperations = false;
            run.byHand = false;
            DoItemHit(2);
            return false;
        case 10: {
            // Filled before the button acts, because the button was given this buffer when it was
            // built.
            fLibelle->CPDialogTextItem::GetSelectedText(proposedName);
            button.HandleMouseDown();
            break;
        }
        case 13: case 14:
            DoItemHit(hit);
            // For a security the side also decides the price, so the amount is worked out again.
            // fQuantity has no sign, hence the one added here.
            if (fIsTitre)
                SetQuantity(fDepRec->GetDepRec() == 1 ? fQuantity : -fQuantity);
            else
                ApplyDepRec(fDepRec->GetDepRec());
            break;
        case 16:
            DoItemHit(16);
            break;
        case 18: {
            Str255 zero;
            fAmount->SetText(fGroup.FormatAmount(0.0, zero));
            DoItemHit(18);
            // A null operation carries no VAT either.
            RecalcVAT(true);
            break;
        }
        case 19:
            AskQuantity();
            DoItemHit(19);
            break;
        case 21: case 22:
            DoItemHit(hit);
            if (fTva->IsMultiple()) {
                // Saved first, because EditMultipleVAT sets fLastTva to 0 even when it fails.
                const ResID before = fLastTva;
                if (!EditMultipleVAT() && before != 0) {
                    RecalcVAT(true);
                    fLastTva = 0;
                }
            } else if (ResID(fTva->GetValue()) != fLastTva) {
                RecalcVAT(false);
            }
            break;
        case 26:
            DoItemHit(26);
            // Forced, because neither the rate nor the typed amount has changed, only the way the
            // amount is read.
            RecalcVAT(true);
            break;
        case 28: case 29:
            DoItemHit(hit);
            ApplyMode(ResID(fMode->GetValue()), true);
            break;
        case 32:
            DoItemHit(32);
            if (fVirement->GetValue()) {
                ResID destination = 0;
                if (fCompte.ChooseDestination(destination, true))
                    fDestination = destination;
            } else {
                fDestination = 0;
            }
            UpdateTitle();
            break;
        case 35: case 36:
            DoItemHit(hit);
            ApplyStatus(CurrentStatus());
            break;
        case 41: case 42:
            DoItemHit(hit);
            // Only a month that differs from the last one set counts as a choice by hand; opening
            // the menu and picking the same month lets it go on following the date.
            if (fMonth->GetValue() != fLastMonth)
                fMonthByHand = true;
            break;
        default:
            if (DoItemHit(hit))
                return false;
            break;
        }
    }
}
