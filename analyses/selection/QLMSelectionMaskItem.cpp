/*
 * Runs the editors of selection criteria that compare a value with one or two bounds, and checks
 * the date fields they use. Edit drives a session: controls are made from the members, the loop
 * waits for hits, and the controls are read back into the members or emptied after a reset, until
 * the loop answers 0. The base class owns that sequence and the comparison mode, while the derived
 * classes decide how bounds are stored, shown and converted. Members and controls are two copies
 * of the same values, so a reset has to clear both. SetValues and GetValues carry the values in
 * and out and touch no control.
 */
#include "analyses/selection/QLMSelectionMaskItem.h"

#include "analyses/selection/QLMSelectionMaskDialog.h"
#include "analyses/selection/QLMSelectionTexts.h"
#include "core/CPDate.h"
#include "core/CPFormula.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogItem.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPMenuDefinition.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {
// The texts of the selection dialog (string list 366) and the comparisons' menus.
constexpr int16_t kSelOneBoundFormat = 20;  // "^1 ^2"
constexpr int16_t kSelTwoBoundsFormat = 21; // "^1 ^2 et ^3"
constexpr int16_t kSelBetweenText = 19;     // "et"
constexpr int16_t kSelAmountKindsMenu = 38;

// The values follow the order of Band's fields: items 13 to 20, name 13, combo 14 with list 15,
// first bound 16 or its placeholder 17, text 18, second bound 19 or its placeholder 20.
constexpr QLMSelMaskLimitItem::Band kSelLimitBand{13, 20, 13, 14, 15, 16, 17, 18, 19, 20};
// Item 29 holds no control: nothing takes the first amount's place.
constexpr QLMSelMaskLimitItem::Band kSelAmountBand{24, 32, 0, 26, 27, 28, 0, 30, 31, 32};
} // namespace

// Items count from 1. An unknown menu or an item outside it gives an empty text; the test for item
// < 1 has to come before the cast, which would turn a negative number into a huge index.
std::string QLMSelMenuItemTitle(int16_t menuId, int16_t item)
{
    const CPMenuDefinitionRecord* menu = CPMenuDefinition(menuId);
    if (!menu || item < 1 || size_t(item) > menu->items.size())
        return {};
    Str255 title;
    return QLMSelText(CPDialogTextFromPlatform(menu->items[size_t(item - 1)].title, title));
}

// ---------------------------------------------------------------------------
// Base

QLMSelectionMaskItem::QLMSelectionMaskItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                           int16_t style)
    : fDialog(dialog), fName(QLMSelIndString(list, index)), fStyle(style), fRow(dialog.RegisterCriterion(this))
{
}

// Uses the dialog, which must therefore outlive its criteria.
QLMSelectionMaskItem::~QLMSelectionMaskItem() { fDialog.UnregisterCriterion(fRow); }

std::string QLMSelectionMaskItem::GetSummary(int16_t) const { return {}; }

// Answers the last hit, so that the caller can act on what closed the editor. The controls exist
// only between OpenEditor and CloseEditor.
int16_t QLMSelectionMaskItem::Edit()
{
    OpenEditor();
    int16_t hit = -1;
    for (;;) {
        const int16_t answer = RunEditLoop(hit);
        // After answer 1 the members are already reset, and reading the controls now would bring
        // the old values back. Answers 0 and 2 both read, so the last edits are stored before the
        // controls are destroyed.
        if (answer == 1)
            ResetControls();
        else
            ReadControls();
        RedrawRow();
        if (answer == 0)
            break;
    }
    CloseEditor();
    return hit;
}

// In the switch, "continue" waits for another hit with the editor still open, "return" ends the
// round, and "break" goes on to HandleItemHit below. The caller gets the hit through the
// reference.
int16_t QLMSelectionMaskItem::RunEditLoop(int16_t& hit)
{
    QLMSelectionListItem& list = fDialog.GetList();
    for (;;) {
        // Done before each wait, so the visible fields follow the comparison chosen in the
        // previous round.
        UpdateControls();
        if (fDialog.TakeFocusRequest())
            if (QLMSelectionMaskItem* current = fDialog.GetCriterion(fRow))
                current->FocusFirstField();
        // Cleared before the wait, so that the test under hit 5 speaks of this hit and not of an
        // earlier one.
        list.ClearDeleteKey();
        hit = fDialog.WaitForAction();
        switch (hit) {
        case 1:
            // Hit 1 leaves only with valid fields; hits 2, 3, 4 and 40 below leave without
            // validation.
            if (fDialog.Validate())
                return 0;
            continue;
        case 2:
        case 3:
        case 4:
        case 40:
            return 0;
        case 5: {
            // Reset clears the members only; answer 1 then makes Edit call ResetControls for the
            // fields on screen.
            if (list.WasDeleteKeyPressed()) {
                Reset();
                RedrawRow();
                return 1;
            }
            fDialog.DoItemHit(5);
            int16_t row = -1;
            // The editor belongs to fRow, so when the click leaves no row selected, its row is
            // selected again and editing goes on.
            if (!list.GetFirstSelectedRow(row)) {
                list.SelectOnlyRow(fRow);
                continue;
            }
            if (row == fRow)
                continue;
            // Leaving the row: the open editor's values must hold.
            if (!fDialog.Validate()) {
                // The selection has already moved to the other row; it is put back so that the
                // list and the open editor agree.
                list.SelectOnlyRow(fRow);
                continue;
            }
            RedrawRow();
            return 0;
        }
        case 6: {
            QLMSelectionsPopUpItem& popUp = fDialog.GetPopUp();
            // The qualified call takes the base pop-up's own value, bypassing any override in the
            // derived class. Comparing it before and after the hit keeps the editor open when the
            // same entry is chosen again.
            const int32_t before = popUp.CPDialogPopUpItem::GetValue();
            fDialog.DoItemHit(6);
            if (popUp.CPDialogPopUpItem::GetValue() != before) {
                popUp.SetDirty(false);
                return 0;
            }
            continue;
        }
        // No item was hit: the pop-up keeps its entry, but HandleItemHit is still asked and the
        // controls are read.
        case -1:
            break;
        default:
            // Any other item counts as a change to the criteria, so the pop-up moves to its custom
            // entry.
            fDialog.SetPopUpEntry(QLMSelectionsPopUpItem::kCustom);
            break;
        }
        // A true answer closes the editor; otherwise answer 2 makes Edit read the controls and
        // start another round.
        if (HandleItemHit(hit))
            return 0;
        RedrawRow();
        return 2;
    }
}

// Hits below 1, such as -1, never reach the dialog and do not close the editor.
bool QLMSelectionMaskItem::HandleItemHit(int16_t hit) { return hit >= 1 && fDialog.DoItemHit(hit); }

void QLMSelectionMaskItem::RedrawRow() { fDialog.GetList().ReloadRow(fRow); }

std::string QLMSelectionMaskItem::FormatAmount(double value) const
{
    Str255 text;
    return QLMSelText(CPNumberToPString(text, fDialog.GetDecimals(), fDialog.UsesThousandsSeparator(), value));
}

// ---------------------------------------------------------------------------
// Limits

QLMSelMaskLimitItem::QLMSelMaskLimitItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                         int16_t menuId, const Band& band)
    : QLMSelectionMaskItem(dialog, list, index, 1), fMenuId(menuId), fBand(band)
{
}

QLMSelMaskLimitItem::~QLMSelMaskLimitItem() = default;

std::string QLMSelMaskLimitItem::GetModeTitle(int16_t mode) const
{
    return QLMSelMenuItemTitle(fMenuId, mode);
}

// Mode 1 is no criterion and gives an empty summary. With bounds 5 and 9, mode 4 gives its title
// followed by "5 et 9", while mode 2 gives its title and "5" alone.
std::string QLMSelMaskLimitItem::GetSummary(int16_t) const
{
    if (fMode <= 1)
        return {};
    if (UsesSecond(fMode))
        return QLMSelFormat(kQLMSelTexts, kSelTwoBoundsFormat, GetModeTitle(fMode), BoundText(1), BoundText(2));
    return QLMSelFormat(kQLMSelTexts, kSelOneBoundFormat, GetModeTitle(fMode), BoundText(1));
}

// Shows the whole band first; UpdateControls, at the start of the loop, then hides what the mode
// does not use. Both bound fields are made whatever the mode, so switching modes creates nothing.
void QLMSelMaskLimitItem::OpenEditor()
{
    fDialog.ShowItems(fBand.first, fBand.last, true);
    Str255 text;
    if (fBand.name)
        fNameText = std::make_unique<CPDialogStaticTextItem>(fDialog, fBand.name, QLMSelToPString(GetName(), text),
                                                             true);
    OpenExtra();
    fCombo = std::make_unique<CPDialogComboItem>(fDialog, fBand.combo, fBand.comboList, fMenuId, fMode,
                                                 fDialog.GetSavedPosition());
    fBetween = std::make_unique<CPDialogStaticTextItem>(
        fDialog, fBand.between, QLMSelToPString(QLMSelIndString(kQLMSelTexts, kSelBetweenText), text), true);
    MakeFields();
}

// Relies on Reset having set the members already: only the combo and the fields change here.
void QLMSelMaskLimitItem::ResetControls()
{
    ModeChanged(1);
    EmptyFields();
}

// Both bounds are read, including one that the mode hides, so its text returns if the user
// switches back.
void QLMSelMaskLimitItem::ReadControls()
{
    ModeChanged(2);
    ReadFields();
}

// Destroys the controls in the reverse order of OpenEditor, then hides the band.
void QLMSelMaskLimitItem::CloseEditor()
{
    fSecond.reset();
    fFirst.reset();
    fBetween.reset();
    fCombo.reset();
    CloseExtra();
    fNameText.reset();
    fDialog.ShowItems(fBand.first, fBand.last, false);
}

// Answer 1 pushes mode 1 into the combo; any other answer takes the combo's value into fMode, held
// within 1 to 7, so that 0 becomes 1.
void QLMSelMaskLimitItem::ModeChanged(int16_t answer)
{
    if (!fCombo)
        return;
    if (answer == 1) {
        fCombo->SetValue(1);
        return;
    }
    fMode = int16_t(std::clamp<int32_t>(fCombo->GetValue(), 1, 7));
    RedrawRow();
}

void QLMSelMaskLimitItem::UpdateControls()
{
    if (!fCombo)
        return;
    // The mode comes from the combo and not from fMode. Mode 1 shows no bound, mode 3 the first
    // alone, modes 4 and 5 both; a placeholder, where the band has one, shows exactly when its
    // field is hidden.
    const auto mode = int16_t(fCombo->GetValue());
    const bool first = mode > 1;
    const bool second = UsesSecond(mode);
    fDialog.ShowItem(fBand.field1, first);
    if (fBand.holder1)
        fDialog.ShowItem(fBand.holder1, !first);
    fDialog.ShowItem(fBand.field2, second);
    if (fBand.holder2)
        fDialog.ShowItem(fBand.holder2, !second);
    if (fBetween)
        fBetween->SetActiveLook(second);
}

void QLMSelMaskLimitItem::FocusFirstField()
{
    // In mode 1 the first bound is hidden, so the focus goes to the combo.
    if (fCombo && fCombo->GetValue() <= 1)
        fCombo->SelectText();
    else if (fFirst)
        fFirst->SelectText();
}

// ---------------------------------------------------------------------------
// Bounds as texts

QLMSelMaskTextLimitItem::QLMSelMaskTextLimitItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                                 int16_t menuId, int16_t maxLength)
    : QLMSelMaskLimitItem(dialog, list, index, menuId, kSelLimitBand), fMaxLength(maxLength)
{
}

QLMSelMaskTextLimitItem::~QLMSelMaskTextLimitItem() = default;

void QLMSelMaskTextLimitItem::Reset()
{
    fMode = 1;
    fFirstText.clear();
    fSecondText.clear();
}

// Only the bounds the mode uses are copied, cut to fMaxLength; the others keep their former text.
void QLMSelMaskTextLimitItem::SetValues(int16_t mode, ConstStringPtr first, ConstStringPtr second)
{
    fMode = mode;
    if (mode > 1)
        fFirstText = QLMSelText(first).substr(0, size_t(fMaxLength));
    if (UsesSecond(mode))
        fSecondText = QLMSelText(second).substr(0, size_t(fMaxLength));
}

// Both texts are written whatever the mode. Each buffer needs room for the length byte and up to
// fMaxLength characters.
void QLMSelMaskTextLimitItem::GetValues(int16_t& mode, StringPtr first, StringPtr second) const
{
    mode = fMode;
    QLMSelToPString(std::string_view(fFirstText).substr(0, size_t(fMaxLength)), first);
    QLMSelToPString(std::string_view(fSecondText).substr(0, size_t(fMaxLength)), second);
}

std::unique_ptr<CPDialogTextItem> QLMSelMaskTextLimitItem::MakeField(int16_t index, const std::string& text)
{
    Str255 value;
    return std::make_unique<CPDialogTextItem>(fDialog, index, QLMSelToPString(text, value), false, fMaxLength);
}

void QLMSelMaskTextLimitItem::MakeFields()
{
    fFirst = MakeField(fBand.field1, fFirstText);
    fSecond = MakeField(fBand.field2, fSecondText);
}

void QLMSelMaskTextLimitItem::EmptyFields()
{
    // An empty Pascal string is a single length byte of 0.
    const unsigned char empty[1] = {0};
    fFirst->SetText(empty);
    fSecond->SetText(empty);
}

void QLMSelMaskTextLimitItem::ReadFields()
{
    Str255 text;
    fFirst->GetText(text);
    fFirstText = QLMSelText(text).substr(0, size_t(fMaxLength));
    fSecond->GetText(text);
    fSecondText = QLMSelText(text).substr(0, size_t(fMaxLength));
}

QLMSelMaskNoPieceItem::QLMSelMaskNoPieceItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId)
    : QLMSelMaskTextLimitItem(dialog, list, index, menuId, 12)
{
}

QLMSelMaskNoChequeItem::QLMSelMaskNoChequeItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId)
    : QLMSelMaskTextLimitItem(dialog, list, index, menuId, 7)
{
}

QLMSelMaskReleveItem::QLMSelMaskReleveItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId)
    : QLMSelMaskTextLimitItem(dialog, list, index, menuId, 5)
{
}

QLMSelMaskDateItem::QLMSelMaskDateItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                       int16_t menuId)
    : QLMSelMaskTextLimitItem(dialog, list, index, menuId, 31)
{
}

// Replaces only the kind of field; filling, emptying and reading stay with the base class, which
// uses it as a plain text item.
std::unique_ptr<CPDialogTextItem> QLMSelMaskDateItem::MakeField(int16_t index, const std::string& text)
{
    Str255 value;
    return std::make_unique<CPDialogTextDateItem>(fDialog, index, QLMSelToPString(text, value), false, fMaxLength,
                                                  fDialog.GetSavedPosition());
}

// ---------------------------------------------------------------------------
// Plain amounts and whole numbers

QLMSelMaskValueLimitItem::~QLMSelMaskValueLimitItem() = default;

void QLMSelMaskValueLimitItem::Reset()
{
    fMode = 1;
    fFirstValue = 0;
    fSecondValue = 0;
}

void QLMSelMaskValueLimitItem::MakeFields()
{
    const int16_t decimals = fDialog.GetDecimals();
    const bool grouping = fDialog.UsesThousandsSeparator();
    fFirst = std::make_unique<CPDialogNumTextItem>(fDialog, fBand.field1, decimals, grouping, false, fFirstValue);
    fSecond = std::make_unique<CPDialogNumTextItem>(fDialog, fBand.field2, decimals, grouping, false, fSecondValue);
}

void QLMSelMaskValueLimitItem::EmptyFields()
{
    // The casts hold because MakeFields of this class made the fields. A derived class that makes
    // other fields must override EmptyFields and ReadFields too, as QLMSelMaskLongItem does.
    static_cast<CPDialogNumTextItem&>(*fFirst).SetValue(0);
    static_cast<CPDialogNumTextItem&>(*fSecond).SetValue(0);
}

void QLMSelMaskValueLimitItem::ReadFields()
{
    fFirstValue = static_cast<CPDialogNumTextItem&>(*fFirst).GetValue();
    fSecondValue = static_cast<CPDialogNumTextItem&>(*fSecond).GetValue();
}

QLMSelMaskMontantItem::QLMSelMaskMontantItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                             int16_t menuId)
    : QLMSelMaskValueLimitItem(dialog, list, index, menuId, kSelLimitBand)
{
}

void QLMSelMaskMontantItem::SetValues(int16_t mode, double first, double second)
{
    fMode = mode;
    fFirstValue = first;
    fSecondValue = second;
}

void QLMSelMaskMontantItem::GetValues(int16_t& mode, double& first, double& second) const
{
    mode = fMode;
    first = fFirstValue;
    second = fSecondValue;
}

namespace {
// A double held for a whole number, back to 64 bits without leaving their range.
int64_t SelWhole(double value)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // Written as a negated test so that NaN, which fails every comparison, is caught here too and
    // gives the minimum instead of reaching the cast.
    if (!(value > -kLimit))
        return std::numeric_limits<int64_t>::min();
    // The largest 64-bit integer, 2^63 - 1, has no exact double, so the test is against 2^63
    // itself; 1e19, for instance, gives the maximum.
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(value);
}

// The 32 bits the fields and the summary take of a whole number.
int32_t SelLow32(double value) { return static_cast<int32_t>(SelWhole(value)); }
} // namespace

QLMSelMaskLongItem::QLMSelMaskLongItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index, int16_t menuId)
    : QLMSelMaskValueLimitItem(dialog, list, index, menuId, kSelLimitBand)
{
}

void QLMSelMaskLongItem::SetValues(int16_t mode, int64_t first, int64_t second)
{
    fMode = mode;
    // A double holds whole numbers exactly up to 2^53 in magnitude.
    fFirstValue = double(first);
    fSecondValue = double(second);
}

void QLMSelMaskLongItem::GetValues(int16_t& mode, int64_t& first, int64_t& second) const
{
    mode = fMode;
    first = SelWhole(fFirstValue);
    second = SelWhole(fSecondValue);
}

std::string QLMSelMaskLongItem::BoundText(int which) const
{
    // Shows the low 32 bits, as the fields do: 4294967301, which is 2^32 + 5, reads "5".
    return std::to_string(SelLow32(which == 1 ? fFirstValue : fSecondValue));
}

void QLMSelMaskLongItem::MakeFields()
{
    fFirst = std::make_unique<CPDialogLongTextItem>(fDialog, fBand.field1, SelLow32(fFirstValue), false);
    fSecond = std::make_unique<CPDialogLongTextItem>(fDialog, fBand.field2, SelLow32(fSecondValue), false);
}

void QLMSelMaskLongItem::EmptyFields()
{
    static_cast<CPDialogLongTextItem&>(*fFirst).SetValue(0);
    static_cast<CPDialogLongTextItem&>(*fSecond).SetValue(0);
}

void QLMSelMaskLongItem::ReadFields()
{
    fFirstValue = static_cast<CPDialogLongTextItem&>(*fFirst).GetValue();
    fSecondValue = static_cast<CPDialogLongTextItem&>(*fSecond).GetValue();
}

// ---------------------------------------------------------------------------
// Amounts

QLMSelMaskDepRecItem::QLMSelMaskDepRecItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                           int16_t menuId)
    : QLMSelMaskValueLimitItem(dialog, list, index, menuId, kSelAmountBand)
{
}

QLMSelMaskDepRecItem::~QLMSelMaskDepRecItem() = default;

std::string QLMSelMaskDepRecItem::GetName() const
{
    // The names stand three apart in the list: kinds 1, 2 and 3 take strings 1, 4 and 7. The clamp
    // keeps an unexpected kind within them.
    return QLMSelIndString(350, int16_t(std::clamp<int16_t>(fKind, 1, 3) * 3 - 2));
}

std::string QLMSelMaskDepRecTvaItem::GetName() const
{
    // The base name is called by its qualified name; a virtual call would come back here without
    // end.
    return QLMSelFormat(626, 21, QLMSelMaskDepRecItem::GetName());
}

void QLMSelMaskDepRecItem::FocusFirstField()
{
    if (fKindCombo)
        fKindCombo->SelectText();
}

// Modes up to 1 leave the stored bounds as they were. Kind 2 changes signs, so that the editor
// works on positive amounts.
void QLMSelMaskDepRecItem::SetValues(int16_t kind, int16_t mode, double first, double second)
{
    fKind = kind;
    fMode = mode;
    if (mode <= 1)
        return;
    if (kind != 2) {
        fFirstValue = first;
        fSecondValue = second;
    } else if (UsesSecond(mode)) {
        // Changing the signs reverses the order, so a pair is also swapped: -100 and -50 become 50
        // and 100, the smaller still first. A single bound stays in its place: -30 becomes 30.
        fFirstValue = -second;
        fSecondValue = -first;
    } else {
        fFirstValue = -first;
        fSecondValue = -second;
    }
}

// Undoes SetValues: with kind 2 and a pair, 50 and 100 go back as -100 and -50. In modes up to 1,
// first and second are not written, so the caller must have set them.
void QLMSelMaskDepRecItem::GetValues(int16_t& kind, int16_t& mode, double& first, double& second) const
{
    kind = fKind;
    mode = fMode;
    if (fMode <= 1)
        return;
    if (fKind != 2) {
        first = fFirstValue;
        second = fSecondValue;
    } else if (UsesSecond(fMode)) {
        first = -fSecondValue;
        second = -fFirstValue;
    } else {
        first = -fFirstValue;
        second = -fSecondValue;
    }
}

void QLMSelMaskDepRecItem::OpenExtra()
{
    // Items 24 and 25 lie within the amount band, so they are shown and hidden with it.
    fKindCombo = std::make_unique<CPDialogComboItem>(fDialog, 24, 25, kSelAmountKindsMenu, fKind,
                                                     fDialog.GetSavedPosition());
}

void QLMSelMaskDepRecItem::CloseExtra() { fKindCombo.reset(); }

void QLMSelMaskDepRecItem::ResetControls()
{
    fKindCombo->SetValue(1);
    QLMSelMaskLimitItem::ResetControls();
}

void QLMSelMaskDepRecItem::ReadControls()
{
    // The kind is read before the base class reads the mode, because that redraws the row, whose
    // name depends on fKind.
    fKind = int16_t(std::clamp<int32_t>(fKindCombo->GetValue(), 1, 3));
    QLMSelMaskLimitItem::ReadControls();
}

// ---------------------------------------------------------------------------
// Date fields

CPDialogTextDateItem::CPDialogTextDateItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                           int16_t maxLength, int32_t* chooserPosition)
    : CPDialogTextItem(dialog, index, text, selectAll, maxLength), fChooserPosition(chooserPosition)
{
}

// Letters are raised to upper case in the caller's key too, so "d" and "D" open the chooser alike.
// Other keys are typed as usual. A letter answers false whether or not a function was chosen, and
// the text changes only if one was.
bool CPDialogTextDateItem::HandleKey(uint16_t modifiers, unsigned char& key)
{
    if (key >= 'a' && key <= 'z')
        key = static_cast<unsigned char>(key - 'a' + 'A');
    if (key < 'A' || key > 'Z')
        return CPDialogTextItem::HandleKey(modifiers, key);
    CPStdDateFxDateFunctions functions;
    Str255 title;
    Str255 chosen;
    int16_t index = 0;
    if (CPChooseFunction(CPGetIndString(270, 12, title), functions, index, chosen, fChooserPosition, key,
                         modifiers)) {
        SetText(chosen);
        // The arguments, between the parentheses, are selected.
        const std::string text = QLMSelText(chosen);
        // The first "(" and the last ")" are taken, so nested parentheses stay inside the
        // selection. "AB(x;y)" selects 3 to 6, which is "x;y"; "AB()" gives 3 to 3, an insertion
        // point between the parentheses.
        const size_t open = text.find('(');
        const size_t close = text.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            SetSelection(int16_t(open + 1), int16_t(close));
    }
    return false;
}

// The message is written only on failure.
bool CPDialogTextDateItem::Validate(StringPtr message)
{
    // A bound the comparison does not use is not asked for.
    if (fPlatformItem && !fPlatformItem->IsShown())
        return true;
    Str255 text;
    GetText(text);
    const std::string_view view = CPPStringView(text);
    // Digits, slashes and spaces alone make a plain date. An empty text passes as well, since
    // all_of is true for no characters, and goes to the date reader. The cast matters because
    // isdigit is undefined for negative values, which accented bytes can be as char.
    const bool literal = std::all_of(view.begin(), view.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '/' || c == ' ';
    });
    if (literal) {
        // A plain date that reads as none would be kept as a formula nobody evaluates.
        CPDate date = 0;
        if (CPPStringToDate(text, date, false))
            return true;
        CPGetIndString(258, 9, message);
        return false;
    }
    CPStdDateFxDateFunctions functions;
    double value = 0;
    int16_t error = 0;
    int16_t position = 0;
    int16_t length = 0;
    // The formula is evaluated only to learn whether it can be; its value is dropped, and the
    // criterion keeps the text.
    if (CPEvaluateFormula(text, &functions, value, error, position, length))
        return true;
    // The evaluator's error number serves as the index of the message in the list.
    CPGetIndString(266, error, message);
    return false;
}
