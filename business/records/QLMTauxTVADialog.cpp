/*
 * Runs the entry dialogs for VAT rates, deals, articles, category families, fixed assets and
 * external directories, and fetches a directory's password. Each Run fills its items from the
 * record, loops on WaitForAction until a cancel or an "OK" that validates, and writes name and
 * record back only in the second case. Simple dialogs share the Confirmed loop, while those whose
 * items depend on one another have their own. A directory's password goes to the credential store
 * under the store server and the directory's name; the record's own password field is read just
 * for older files.
 */
#include "business/records/QLMTauxTVADialog.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPSecretText.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMRecordChoosers.h"
#include "group/QLMArticlesSubResourceSet.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserExternLinksSet.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPCredentialStore.h"
#include "records/UserTiers.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPMenuDefinition.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int16_t kKindsMenu = 32;
constexpr int16_t kAmortissementsMenu = 66, kExternLinkTypesMenu = 67;
constexpr int16_t kRatesComboMenu = 13, kCategoriesComboMenu = 16;
constexpr int16_t kLinkTexts = 613; // password question, parameter labels and defaults
// Stored in the record's crypt field by the directory dialog, and handed to CPUnscramblePString
// when an older password is read back.
constexpr uint8_t kLinkCrypt = 1;

// The entry of each kind, in kind order.
constexpr int16_t kKindPositions[23] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26, 28, 30};
// What each entry shows: a title of menu 32 (1..20), 0 a separator, or one of the texts below (-1..-3).
constexpr int8_t kEntryTitles[30] = {1,  2,  3,  4,  0,  5,  6,  7, 8, 0,  13, 18, -1, 0,  9,
                                     10, 11, 12, 0,  14, 15, 16, 17, 0, -2, -3, 0,  19, 0,  20};
// Reached by the negative entries of the table above: -1 is the first text, -2 the second, -3 the
// third.
constexpr const char* kOwnTitles[3] = {"Autres opérations non imposables", "Achats prestations CE taux normal",
                                       "Achats prestations CE taux réduit"};

// The kinds taking a rate show it; the others show 0.
bool ShowsRate(const TauxTVA& rate)
{
    // Affectations 5 and 8 show a rate although IsTauxTVARated does not have to count them as
    // rated. The dialog uses this one test both to choose the visible item and to decide whether
    // the rate is stored.
    const uint8_t affectation = rate.Get(TauxTVA::affectation);
    return IsTauxTVARated(rate) || affectation == 5 || affectation == 8;
}

// The loop's common end: true when the hit closes the dialog as cancelled.
bool Cancels(CPDialog& dialog, int16_t hit) { return hit != 1 && dialog.DoItemHit(hit); }

// Waits for "OK" with every item valid (true) or a cancel (false); the colour takes its own hits.
bool Confirmed(CPDialog& dialog, QLMColorPattern& color)
{
    // A result of -1 carries no item and just waits again, as in the other loops here.
    for (;;) {
        const int16_t hit = dialog.WaitForAction();
        if (hit == -1)
            continue;
        if (Cancels(dialog, hit))
            return false;
        // The colour items see the hit first, so choosing a colour neither validates the fields
        // nor closes the dialog.
        if (!color.HandleHit(hit) && hit == 1 && dialog.Validate())
            return true;
    }
}

// Byte 0 of a Pascal string is its length, so this holds for no text at all; a single space counts
// as text.
bool IsTextEmpty(const CPDialogTextItem& item)
{
    Str255 text;
    item.GetText(text);
    return text[0] == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The kinds' pop-up

QLMTauxTVAKindPopUpItem::QLMTauxTVAKindPopUpItem(CPDialog& dialog, int16_t index, int kind)
    : CPDialogPopUpItem(dialog, index, 0, 0)
{
    // The base class was given menu 0, so the pop-up starts without entries and they are appended
    // here one by one.
    const CPMenuDefinitionRecord* menu = CPMenuDefinition(kKindsMenu);
    // Separators are appended as entries too, because kKindPositions counts them. Adding or moving
    // an entry means changing both tables together.
    for (const int8_t title : kEntryTitles) {
        Str255 text;
        if (title == 0)
            AppendItem(nullptr);
        else if (title < 0)
            AppendItem(CPDialogTextFromPlatform(kOwnTitles[-title - 1], text));
        else
            AppendItem(CPDialogTextFromPlatform(menu && size_t(title) <= menu->items.size()
                                                    ? menu->items[size_t(title) - 1].title
                                                    : std::string(),
                                                text));
    }
    // Comes last, since a position can only be selected once its entry exists.
    SetKind(kind);
}

// Kinds outside 1 to 23 are clamped, so 0 selects the first entry and 40 the last. Kind 5 gives
// position 6, because position 5 is a separator.
int16_t QLMTauxTVAKindPopUpItem::PositionOfKind(int kind)
{
    return kKindPositions[std::clamp(kind, 1, 23) - 1];
}

// The inverse of PositionOfKind, found by searching the table. A value that belongs to no kind,
// such as a separator's position, reads as kind 1.
int QLMTauxTVAKindPopUpItem::GetKind() const
{
    const int32_t position = GetValue();
    for (int kind = 1; kind <= 23; ++kind)
        if (kKindPositions[kind - 1] == position)
            return kind;
    return 1;
}

void QLMTauxTVAKindPopUpItem::SetKind(int kind) { SetValue(PositionOfKind(kind)); }

// ---------------------------------------------------------------------------
// VAT rate

QLMTauxTVADialog::QLMTauxTVADialog() : CPDialog(1500, 0, nullptr, 1, 2) {}

// focusAccount chooses the field selected at the start and is also passed to the name and account
// items. Cancelling leaves name and record untouched, since edits go to a copy until the end.
bool QLMTauxTVADialog::Run(StringPtr name, TauxTVA& record, bool focusAccount, int16_t decimals, bool thousands)
{
    CPDialog& d = *this;
    TauxTVA copy = record;
    CPDialogTextItem nameItem(d, 4, name, !focusAccount, true, 255);
    QLMTauxTVAKindPopUpItem kind(d, 5, GetTauxTVAKind(copy));
    CPDialogMinMaxNumTextItem taux(d, 7, decimals, thousands, false, copy.Get(TauxTVA::taux), 0, 100);
    CPDialogNumStaticItem zero(d, 8, decimals, thousands, 0);
    CPDialogTextItem account(d, 11, copy.Text(TauxTVA::noCompte), focusAccount, 14);
    d.Show();
    if (focusAccount)
        account.SelectText();
    else
        nameItem.SelectText();
    for (;;) {
        // The kind goes into the copy before each wait so that ShowsRate judges the current
        // choice. Exactly one of the editable rate (7) and the fixed zero (8) is then visible.
        SetTauxTVAKind(copy, kind.GetKind());
        const bool rated = ShowsRate(copy);
        d.ShowItem(7, rated);
        d.ShowItem(8, !rated);
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (Cancels(d, hit))
            return false;
        if (hit != 1)
            continue;
        // Read again after the hit, so the kind stored is the one selected at the moment of "OK".
        SetTauxTVAKind(copy, kind.GetKind());
        // A kind without rate is stored at 0 whatever its field held.
        const bool withRate = ShowsRate(copy);
        if (withRate && !d.Validate())
            continue;
        // Without a rate the name alone is checked: the hidden rate field may still hold text that
        // would fail, and must not block the confirmation.
        if (!withRate && !d.ValidateItems(4, 4))
            continue;
        nameItem.GetText(name);
        copy.Set(TauxTVA::taux, withRate ? taux.GetValue() : 0.0);
        Str255 text;
        account.GetText(text);
        copy.SetText(TauxTVA::noCompte, text);
        record = copy;
        return true;
    }
}

bool QLMRunTauxTVADialog(StringPtr name, TauxTVA& record, bool focusAccount, int16_t decimals, bool thousands)
{
    QLMTauxTVADialog dialog;
    return dialog.Run(name, record, focusAccount, decimals, thousands);
}

// ---------------------------------------------------------------------------
// Deal

QLMAffaireDialog::QLMAffaireDialog(CPResourceSet* colors, int32_t* position)
    : CPDialog(1503, 0, nullptr, 1, 2), fColors(colors), fPosition(position)
{
}

// No copy of the record is needed, because nothing is written to it before Confirmed returns true.
// The target is shown and entered without decimals.
bool QLMAffaireDialog::Run(StringPtr name, UserAffaire& record, bool thousands)
{
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogNumTextItem objectif(d, 6, 0, thousands, false, record.Get(UserAffaire::objectif));
    QLMColorPattern color(d, fColors, 7, 8, record.Get(UserAffaire::colorID), fPosition);
    d.Show();
    nameItem.SelectText();
    if (!Confirmed(d, color))
        return false;
    nameItem.GetText(name);
    record.Set(UserAffaire::objectif, objectif.GetValue());
    record.Set(UserAffaire::colorID, color.GetColorId());
    return true;
}

bool QLMRunAffaireDialog(StringPtr name, UserAffaire& record, bool thousands, CPResourceSet* colors,
                         int32_t* position)
{
    QLMAffaireDialog dialog(colors, position);
    return dialog.Run(name, record, thousands);
}

// ---------------------------------------------------------------------------
// Article

QLMArticleDialog::QLMArticleDialog(QLMUserPreferences& group, int32_t* position)
    : CPDialog(1505, 0, nullptr, 1, 2), fGroup(group), fPosition(position)
{
}

// Puts the article's VAT and category in combo items over menu sets built for this run. The sets
// are declared before the combos that use them, so they are destroyed after them; keep that order
// when adding an item.
bool QLMArticleDialog::Run(StringPtr name, Article& record, int16_t decimals, bool thousands)
{
    CPDialog& d = *this;
    // The sales rates only, for as long as the dialog lives.
    QLMVenteTauxTVASubResourceSet salesRates(fGroup.GetTauxTVASet());
    auto rates = QLMMakeMenuSet(&salesRates);
    auto categories = QLMMakeMenuSet(fGroup.GetCategoriesSet());
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogTextItem reference(d, 6, record.Text(Article::reference), false, true, 12);
    CPDialogTextItem barcode(d, 8, record.Text(Article::codeBarre), false, 31);
    CPDialogNumTextItem pu(d, 10, decimals, thousands, false, record.Get(Article::pu));
    CPResourceSetComboItem tva(d, 12, 13, kRatesComboMenu, *rates, record.Get(Article::tva), false, false, false,
                               false, fPosition);
    CPDialogNumTextItem prixAchat(d, 15, decimals, thousands, false, record.Get(Article::prixAchat));
    CPResourceSetComboItem categorie(d, 17, 18, kCategoriesComboMenu, *categories, record.Get(Article::categorie),
                                     false, false, false, false, fPosition);
    CPDialogNumTextItem eco(d, 20, decimals, thousands, false, record.Get(Article::ecoParticipation));
    const int16_t qtyDecimals = record.Get(Article::decimalesQte);
    // The number item accepts 0 to 6, so a negative decimalesQte, meaning not set, is opened as 0
    // and its text is then emptied.
    CPDialogMinMaxLongTextItem quantity(d, 22, std::max<int16_t>(qtyDecimals, 0), 0, 6, false);
    if (qtyDecimals < 0)
        quantity.SetText(reinterpret_cast<ConstStringPtr>(""));
    QLMColorPattern color(d, fGroup.GetColorsSet(), 23, 24, record.Get(Article::colorID), fPosition);
    CPDialogCheckBox catalogue(d, 25, record.Get(Article::catalogue) != 0);
    d.Show();
    nameItem.SelectText();
    for (;;) {
        // No article without a category: "OK" waits for one.
        d.EnableItem(1, categorie.GetValue() != 0);
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (Cancels(d, hit))
            return false;
        // "OK" drawn and read as disabled answers nothing: a confirmation that comes anyway (the default button's
        // key) is not one.
        if (color.HandleHit(hit) || hit != 1 || categorie.GetValue() == 0)
            continue;
        // An empty quantity field keeps "not set"; the others validate as they are.
        const bool noQuantity = IsTextEmpty(quantity);
        // The three ranges together cover items 3 to 25, split around the quantity field so that
        // item 22 can be left out when it is empty.
        if (!d.ValidateItems(3, 21) || (!noQuantity && !d.ValidateItems(22, 22)) || !d.ValidateItems(23, 25))
            continue;
        nameItem.GetText(name);
        Str255 text;
        reference.GetText(text);
        record.SetText(Article::reference, text);
        barcode.GetText(text);
        record.SetText(Article::codeBarre, text);
        record.Set(Article::pu, pu.GetValue());
        record.Set(Article::ecoParticipation, eco.GetValue());
        record.Set(Article::prixAchat, prixAchat.GetValue());
        // Empty is stored as -1, which the next opening shows as an empty field again; a typed 0
        // stays 0, a different answer.
        record.Set(Article::decimalesQte, noQuantity ? int16_t(-1) : int16_t(quantity.GetValue()));
        record.Set(Article::tva, int16_t(tva.GetValue()));
        record.Set(Article::categorie, int16_t(categorie.GetValue()));
        record.Set(Article::catalogue, uint8_t(catalogue.GetValue() ? 1 : 0));
        record.Set(Article::colorID, color.GetColorId());
        return true;
    }
}

bool QLMRunArticleDialog(QLMUserPreferences& group, StringPtr name, Article& record, int16_t decimals,
                         bool thousands, int32_t* position)
{
    QLMArticleDialog dialog(group, position);
    return dialog.Run(name, record, decimals, thousands);
}

// ---------------------------------------------------------------------------
// Family of categories

QLMFamilleDialog::QLMFamilleDialog(CPResourceSet* colors, int32_t* position)
    : CPDialog(1103, 0, nullptr, 1, 2), fColors(colors), fPosition(position)
{
}

// Opens on the account number when focusAccount is true, otherwise on the name. Like the deal, it
// writes to the record only after Confirmed.
bool QLMFamilleDialog::Run(StringPtr name, UserCatFamily& record, bool focusAccount)
{
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, !focusAccount, true, 255);
    QLMColorPattern color(d, fColors, 5, 6, record.Get(UserCatFamily::colorID), fPosition);
    CPDialogTextItem account(d, 8, record.Text(UserCatFamily::noCompte), focusAccount, 14);
    d.ShowItems(7, 8, true);
    d.Show();
    if (focusAccount)
        account.SelectText();
    else
        nameItem.SelectText();
    if (!Confirmed(d, color))
        return false;
    nameItem.GetText(name);
    Str255 text;
    account.GetText(text);
    record.SetText(UserCatFamily::noCompte, text);
    record.Set(UserCatFamily::colorID, color.GetColorId());
    return true;
}

bool QLMRunFamilleDialog(StringPtr name, UserCatFamily& record, bool focusAccount, CPResourceSet* colors,
                         int32_t* position)
{
    QLMFamilleDialog dialog(colors, position);
    return dialog.Run(name, record, focusAccount);
}

// ---------------------------------------------------------------------------
// Fixed asset

QLMImmobilisationDialog::QLMImmobilisationDialog(CPResourceSet* colors, int32_t* position)
    : CPDialog(1507, 0, nullptr, 1, 2), fColors(colors), fPosition(position)
{
}

// Edits a fixed asset whose duration is held in months but entered as years and months. The exit
// date and the sale amount are stored whether or not the exit box is ticked, so unticking it loses
// neither.
bool QLMImmobilisationDialog::Run(StringPtr name, Immobilisation& record, int16_t decimals, bool thousands)
{
    using I = Immobilisation;
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogDateTextItem dateAchat(d, 6, record.Get(I::dateAchat), false);
    CPDialogNumTextItem montant(d, 8, decimals, thousands, false, record.Get(I::montantAchat));
    // Entries count from 1, so a type of 0 opens on the first one and is saved as 1 when
    // confirmed.
    CPDialogPopUpItem type(d, 10, kAmortissementsMenu, std::max<int32_t>(record.Get(I::type), 1));
    // A duration of 65 opens as 5 years and 5 months, and is saved as 5 * 12 + 5 = 65. A negative
    // one counts as 0, and the two fields allow at most 99 * 12 + 11 = 1199 months.
    const int32_t duree = std::max<int32_t>(record.Get(I::duree), 0);
    CPDialogMinMaxLongTextItem years(d, 12, duree / 12, 0, 99, false);
    CPDialogMinMaxLongTextItem months(d, 14, duree % 12, 0, 11, false);
    CPDialogMinMaxNumTextItem pro(d, 17, decimals, thousands, false, record.Get(I::pourcentagePro), 0, 100);
    const bool on360 = record.Get(I::calcul360) != 0;
    // Both buttons name the range 19 to 20 as their group and start opposite, so reading days360
    // alone is enough when saving.
    CPDialogRadioButton days360(d, 19, 19, 20, on360);
    CPDialogRadioButton days365(d, 20, 19, 20, !on360);
    CPDialogCheckBox sortie(d, 21, record.Get(I::sortie) != 0);
    CPDialogDateTextItem dateSortie(d, 22, record.Get(I::dateSortie), false);
    CPDialogNumTextItem cession(d, 24, decimals, thousands, false, record.Get(I::montantCession));
    QLMColorPattern color(d, fColors, 25, 26, record.Get(I::colorID), fPosition);
    d.Show();
    nameItem.SelectText();
    if (!Confirmed(d, color))
        return false;
    nameItem.GetText(name);
    // A date that does not parse takes the item's default.
    record.Set(I::dateAchat, dateAchat.GetDate(false));
    record.Set(I::montantAchat, montant.GetValue());
    record.Set(I::type, uint8_t(type.GetValue()));
    record.Set(I::calcul360, uint8_t(days360.GetValue() ? 1 : 0));
    record.Set(I::duree, int32_t(years.GetValue() * 12 + months.GetValue()));
    record.Set(I::pourcentagePro, pro.GetValue());
    record.Set(I::sortie, uint8_t(sortie.GetValue() ? 1 : 0));
    record.Set(I::dateSortie, dateSortie.GetDate(false));
    record.Set(I::montantCession, cession.GetValue());
    record.Set(I::colorID, color.GetColorId());
    return true;
}

bool QLMRunImmobilisationDialog(StringPtr name, Immobilisation& record, int16_t decimals, bool thousands,
                                CPResourceSet* colors, int32_t* position)
{
    QLMImmobilisationDialog dialog(colors, position);
    return dialog.Run(name, record, decimals, thousands);
}

// ---------------------------------------------------------------------------
// Directory

QLMExternLinkDialog::QLMExternLinkDialog(std::string storeServer)
    : CPDialog(1508, 0, nullptr, 1, 2), fStoreServer(std::move(storeServer))
{
}

// Types 2 and 3 use the first two of the dialog's four parameter rows, the others none. Run also
// takes a nonzero result to mean that the type needs a password.
int16_t QLMExternLinkDialog::RowsOfType(int16_t type) { return type == 2 || type == 3 ? 2 : 0; }

// Shows the parameter rows of a type and fits the window to them. It works from the difference
// with fRows, so a repeated call for the same type moves nothing: going from 4 rows to 2 shrinks
// the window by two row heights, and the next call finds no difference. Run must set fRows and
// fRowHeight before the first call.
void QLMExternLinkDialog::ShowRows(int16_t type)
{
    CPDialog& d = *this;
    const int16_t rows = RowsOfType(type);
    if (rows > 0) {
        Str255 text;
        d.SetStaticText(7, CPGetIndString(kLinkTexts, 2, text));
        d.SetStaticText(9, CPGetIndString(kLinkTexts, 4, text));
        auto* address = static_cast<CPDialogTextItem*>(d.GetItem(8));
        auto* initials = static_cast<CPDialogTextItem*>(d.GetItem(10));
        // Defaults go into empty fields only, so a saved or typed value is kept. Run calls this on
        // every pass, so a field emptied in between gets its default back.
        if (IsTextEmpty(*address))
            address->SetText(CPGetIndString(kLinkTexts, 3, text));
        if (IsTextEmpty(*initials))
            initials->SetText(CPGetIndString(kLinkTexts, type == 2 ? 5 : 7, text));
    }
    // Row 0 is the label 7 with the field 8, row 1 the pair 9 and 10, and so on to 13 and 14. With
    // two rows in use, items 11 to 14 are hidden.
    for (int16_t row = 0; row < 4; ++row)
        d.ShowItems(int16_t(7 + 2 * row), int16_t(8 + 2 * row), rows > row);
    if (rows != fRows) {
        // One row's height per row, the buttons with the bottom edge.
        const int16_t dv = int16_t((rows - fRows) * fRowHeight);
        d.GrowBy(0, dv);
        d.MoveItems(1, 2, 0, dv);
        fRows = rows;
    }
}

bool QLMExternLinkDialog::Run(StringPtr name, QLMExternLink& record)
{
    using L = QLMExternLink;
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogPopUpItem type(d, 6, kExternLinkTypesMenu, std::max<int32_t>(record.Get(L::type), 1));
    CPDialogStaticTextItem label1(d, 7, true), label2(d, 9, true), label3(d, 11, true), label4(d, 13, true);
    CPDialogTextItem param1(d, 8, record.Text(L::param1), false, 255);
    CPDialogTextItem param2(d, 10, record.Text(L::param2), false, 255);
    CPDialogTextItem param3(d, 12, record.Text(L::param3), false, 255);
    CPDialogTextItem param4(d, 14, record.Text(L::param4), false, 255);
    // Measured between the labels of the first two rows, and taken as the height of every row.
    fRowHeight = d.GetItemVOffset(7, 9);
    // The dialog starts with its four rows in place, and ShowRows counts its first change from
    // there. That call comes before Show, so the window appears at its final size.
    fRows = 4;
    ShowRows(int16_t(type.GetValue()));
    d.Show();
    nameItem.SelectText();
    for (;;) {
        const int16_t kind = int16_t(type.GetValue());
        ShowRows(kind);
        const bool needsPassword = RowsOfType(kind) > 0;
        d.EnableItem(1, !needsPassword || !IsTextEmpty(param2));
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (Cancels(d, hit))
            return false;
        if (hit != 1 || !d.Validate())
            continue;
        if (needsPassword && IsTextEmpty(param2))
            continue;
        CPSecretText password;
        // Cancelling the question keeps the dialog open.
        if (needsPassword && !CPAskPasswordFromList(kLinkTexts, 1, password))
            continue;
        nameItem.GetText(name);
        // Uses the name just read from the dialog as the login, in UTF-8. QLMGetExternLinkPassword
        // builds its login the same way, and the two have to agree for the password to be found
        // again.
        if (needsPassword)
            CPGetCredentialStore().StorePassword(fStoreServer, CPPStringToUTF8String(name), password.View());
        record.Set(L::crypt, kLinkCrypt);
        // The record's own field is left empty, which is what tells the reading function to look
        // in the credential store.
        record.SetText(L::password, std::string_view(""));
        record.Set(L::type, uint8_t(kind));
        Str255 text;
        param1.GetText(text);
        // The four parameters are saved whatever the type, including those whose rows are hidden,
        // so values entered for another type are not lost.
        record.SetText(L::param1, text);
        param2.GetText(text);
        record.SetText(L::param2, text);
        param3.GetText(text);
        record.SetText(L::param3, text);
        param4.GetText(text);
        record.SetText(L::param4, text);
        return true;
    }
}

// Looks in the credential store when the record's password field is empty, and otherwise
// unscrambles the field. The record may change on the way, so the caller has to keep it if the
// move into the store is to last. On false, password is left as it was.
bool QLMGetExternLinkPassword(std::string_view storeServer, ConstStringPtr name, QLMExternLink& record,
                              std::string& password)
{
    using L = QLMExternLink;
    const std::string login = CPPStringToUTF8String(name);
    if (record.TextView(L::password).empty()) {
        CPSecretText found;
        // An emptied item is what a renamed or deleted directory leaves.
        if (!CPGetCredentialStore().FindPassword(storeServer, login, found) || found.View().empty())
            return false;
        password.assign(found.View());
        return true;
    }
    // An older file's scrambled password moves into the store.
    Str255 plain;
    CPUnscramblePString(record.Text(L::password), kLinkCrypt, plain);
    password = CPPStringToUTF8String(plain);
    std::fill(plain, plain + sizeof(plain), 0);
    // The scrambled text is removed only once the store has accepted the password. If storing
    // fails, the field stays and the next call reads it again; this call still answers with the
    // password.
    if (CPGetCredentialStore().StorePassword(storeServer, login, password))
        record.SetText(L::password, std::string_view(""));
    return true;
}

bool QLMRunExternLinkDialog(QLMUserPreferences& group, StringPtr name, QLMExternLink& record)
{
    // The store server comes from the group. A later lookup must pass the same string to
    // QLMGetExternLinkPassword, or the entry saved here will not match.
    QLMExternLinkDialog dialog(QLMExternLinkStoreServer(group));
    return dialog.Run(name, record);
}
