// The criteria of chosen values, ticked states, labels, references and the search scope.
#include "analyses/selection/QLMSelectionMaskDialog.h"
#include "analyses/selection/QLMSelectionMaskItem.h"
#include "analyses/selection/QLMSelectionTexts.h"
#include "core/CPDate.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "core/CPVariablesProvider.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <vector>

namespace {
// Item numbers within the dialog's template: the list editor uses 21 for the name, 22 for the
// field and 23 for the button that opens the chooser.
constexpr int16_t kSelFieldItem = 22;
constexpr int16_t kSelChooseButton = 23;
// In a stored label this byte stands between the words; the editor shows it as '&' or '|'
// according to the operator.
constexpr unsigned char kSelStoredSeparator = 0xC2;
constexpr unsigned char kSelVariableOpen = 0xC7;
constexpr unsigned char kSelVariableClose = 0xC8;
// An invoice reference keeps 12 characters, however many the field takes.
constexpr size_t kSelReferenceLength = 12;
// Where no state or no month is included: the row must not look like "every one".
constexpr const char* kSelNoneIncluded = "-";
// Shown when the user leaves the states with none ticked.
constexpr unsigned char kSelTickAStatus[] = "\032Cochez au moins un statut.";

// Measures in the font the dialog's graphic environment has at that moment. Without an environment
// the width is 0, so any text passes as fitting and ShortenedSummary cuts no name.
int16_t SelTextWidth(CPDialog& dialog, const std::string& text)
{
    Str255 line;
    QLMSelToPString(text, line);
    CPGraphicEnv* env = dialog.GetGraphicEnv();
    return env ? env->TextWidth(line) : int16_t(0);
}

// The check box of the first state: it refuses an editor with no box ticked.
class QLMSelStatesBox : public CPDialogCheckBox {
public:
    // Keeps a reference to the criterion because the rule concerns all its boxes, not this one
    // alone. The criterion owns the box, so the reference outlives it.
    QLMSelStatesBox(CPDialog& dialog, int16_t index, bool value, const QLMSelMaskStateItem& states)
        : CPDialogCheckBox(dialog, index, value), fStates(states)
    {
    }
    bool Validate(StringPtr message) override
    {
        if (fStates.AnyBoxTicked())
            return true;
        // The text is a Pascal string: its leading octal 032 is the length byte, 26 characters,
        // and must be changed along with the wording.
        CPCopyPString(kSelTickAStatus, message);
        return false;
    }

private:
    const QLMSelMaskStateItem& fStates;
};

// The scope combo: its entries are disabled on the platform, where the engine's combo does nothing.
class QLMSelScopeCombo : public CPDialogComboItem {
public:
    using CPDialogComboItem::CPDialogComboItem;
    void EnableItem(int16_t position, bool enabled) override
    {
        if (fEntries)
            fEntries->EnableItem(position, enabled);
    }
};

// While this is null, the label editor builds the plain CPVariablesButtonItem.
QLMSelVariablesButtonMaker gSelVariablesButtonMaker = nullptr;
} // namespace

// Returns the maker that was in place, so that a caller can put it back afterwards.
QLMSelVariablesButtonMaker QLMSetSelVariablesButtonMaker(QLMSelVariablesButtonMaker maker)
{
    return std::exchange(gSelVariablesButtonMaker, maker);
}

// ---------------------------------------------------------------------------
// The field of the list criteria

QLMSelMaskListText::QLMSelMaskListText(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                       QLMSelMaskListItem& criterion)
    : CPDialogTextItem(dialog, index, text, selectAll, 255), fCriterion(criterion)
{
}

// The field shows a summary and is not typed into: Delete empties the criterion, and a key other
// than the up and down arrows opens the chooser, which receives that key as its first typed
// character. The result is false on all paths.
bool QLMSelMaskListText::HandleKey(uint16_t modifiers, unsigned char& key)
{
    if (key == kCPKeyUp || key == kCPKeyDown)
        return false;
    if (key == kCPKeyDelete)
        fCriterion.ResetFromField();
    else
        fCriterion.ChooseValues(key, modifiers);
    return false;
}

// A click selects the whole summary, since there is no insertion point to place in it.
bool QLMSelMaskListText::HandleMouseDown()
{
    SelectText();
    return false;
}

// ---------------------------------------------------------------------------
// Lists

QLMSelMaskListItem::~QLMSelMaskListItem() = default;

// The summary is cut to the width of the field's frame, not to that of the list row, so the same
// criterion may read longer or shorter here than in the list.
void QLMSelMaskListItem::OpenEditor()
{
    fDialog.ShowItems(21, kSelChooseButton, true);
    Str255 text;
    fNameText = std::make_unique<CPDialogStaticTextItem>(fDialog, 21, QLMSelToPString(GetName(), text), true);
    Rect frame;
    fDialog.GetItemRect(kSelFieldItem, frame);
    QLMSelToPString(GetSummary(int16_t(frame.right - frame.left)), text);
    fField = std::make_unique<QLMSelMaskListText>(fDialog, kSelFieldItem, text, true, *this);
}

void QLMSelMaskListItem::ResetControls()
{
    const unsigned char empty[1] = {0};
    fField->SetText(empty);
}

// Nothing to read back: the choosers write straight into the criterion's values, and the field
// merely mirrors them.
void QLMSelMaskListItem::ReadControls() {}

// The controls go before their items are hidden, in the reverse order of their creation.
void QLMSelMaskListItem::CloseEditor()
{
    fField.reset();
    fNameText.reset();
    fDialog.ShowItems(21, kSelChooseButton, false);
}

bool QLMSelMaskListItem::HandleItemHit(int16_t hit)
{
    if (hit == kSelChooseButton) {
        ChooseValues(0, 0);
        return false;
    }
    return QLMSelectionMaskItem::HandleItemHit(hit);
}

// For a list, going to the first field means opening the chooser. The pop-up turns to the custom
// entry even when the chooser is cancelled.
void QLMSelMaskListItem::FocusFirstField()
{
    ChooseValues(0, 0);
    fDialog.SetPopUpEntry(QLMSelectionsPopUpItem::kCustom);
}

// With no values of its own to choose, the base class just redraws the list; the record and month
// criteria override this with their chooser.
void QLMSelMaskListItem::ChooseValues(unsigned char, uint16_t) { fDialog.RedrawList(); }

// Called from the field, so the editor is open and ResetControls finds its control. The values are
// cleared before the row is redrawn, because the row is drawn from them.
void QLMSelMaskListItem::ResetFromField()
{
    Reset();
    ResetControls();
    fDialog.SetPopUpEntry(QLMSelectionsPopUpItem::kCustom);
    RedrawRow();
}

void QLMSelMaskListItem::RefreshField()
{
    // There is no field while the editor is closed; the list is reloaded in both cases.
    if (fField) {
        Rect frame;
        fDialog.GetItemRect(kSelFieldItem, frame);
        Str255 text;
        fField->SetText(QLMSelToPString(GetSummary(int16_t(frame.right - frame.left)), text));
        fField->SelectText();
    }
    fDialog.RedrawList();
}

// Joins the names with commas and shortens the longest ones together until the text fits. For
// names of 5 and 8 characters the first pass joins them whole; if that is too wide, the limit
// becomes 7, then 6, then 5, and the name of 5 loses nothing before the limit reaches 4. It stops
// at one character a name, even if the text is still too wide.
template <class Names>
std::string QLMSelMaskListItem::ShortenedSummary(const Names& names, int16_t width) const
{
    size_t maximum = 255;
    for (;;) {
        std::string text;
        size_t longest = 0;
        for (const std::string& name : names) {
            const std::string cut = name.substr(0, maximum);
            longest = std::max(longest, cut.size());
            if (!text.empty())
                text += ',';
            text += cut;
        }
        // The text is to become a Pascal string, whose length byte counts no further than 255.
        if (text.size() > 255)
            text.resize(255);
        // Starting again from the longest name found avoids passes that would change nothing: with
        // a limit of 255 and a longest name of 8, the next limit is 7 and not 254. It also makes
        // the limit fall at each pass, which ends the loop.
        const size_t next = std::min(maximum, longest);
        if (next <= 1 || SelTextWidth(fDialog, text) <= width)
            return text;
        maximum = next - 1;
    }
}

// ---------------------------------------------------------------------------
// Records of a set

QLMSelMaskResItem::QLMSelMaskResItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                     CPResourceSet* set)
    : QLMSelMaskListItem(dialog, list, index, 1), fSet(set)
{
}

// An empty result means that the criterion restricts nothing. Id 0 stands for records without a
// value and takes the set's own label for them; an id whose record has gone, or a missing set,
// shows as a question mark so that the restriction stays visible.
std::string QLMSelMaskResItem::GetSummary(int16_t width) const
{
    if (fIds.GetCount() == 0)
        return {};
    std::vector<std::string> names;
    // CPArray_T counts its items from 1.
    for (uint32_t i = 1; i <= fIds.GetCount(); ++i) {
        int16_t id = 0;
        fIds.GetItem(i, id);
        Str255 name = {0};
        if (!fSet)
            names.emplace_back("?");
        else if (id == 0)
            names.push_back(QLMSelText(fSet->GetUndefinedLabel(name)));
        else if (!fSet->HasResource(id))
            names.emplace_back("?");
        else
            names.push_back(QLMSelText(fSet->GetResourceName(id, name)));
    }
    return ShortenedSummary(names, width);
}

void QLMSelMaskResItem::ChooseValues(unsigned char typed, uint16_t modifiers)
{
    if (!fSet) {
        CPBeep();
        return;
    }
    // The chooser works on a copy, so cancelling leaves the criterion's ids as they were.
    CPArray_T<int16_t> chosen(8);
    for (uint32_t i = 1; i <= fIds.GetCount(); ++i) {
        int16_t id = 0;
        fIds.GetItem(i, id);
        chosen.AddItem(id);
    }
    Str255 title;
    if (!fDialog.ChooseResources(fSet->GetItemsLabel(title), *fSet, chosen, typed, modifiers))
        return;
    // With 4 records in the set, ticking them all and the entry for none gives 5 ids: 5 is more
    // than 4, and the list stays empty, which means no restriction. Ticking just the 4 records
    // keeps 4 ids and so still leaves out operations without a value.
    fIds.RemoveAllItems();
    // Every entry, none included, selects everything.
    if (chosen.GetCount() <= uint32_t(fSet->CountResources()))
        for (uint32_t i = 1; i <= chosen.GetCount(); ++i) {
            int16_t id = 0;
            chosen.GetItem(i, id);
            fIds.AddItem(id);
        }
    RefreshField();
}

// Reads a block made of a 16-bit count followed by that many 16-bit ids. A null handle, or one too
// short for the count, gives an empty list and so no restriction.
void QLMSelMaskResItem::SetValues(Handle ids)
{
    fIds.RemoveAllItems();
    if (!ids || CPGetHandleSize(ids) < 2)
        return;
    int16_t count = 0;
    std::memcpy(&count, *ids, 2);
    // The smaller of the announced and the present number is read: a count of 5 in a block of 8
    // bytes gives (8 - 2) / 2 = 3 ids.
    const auto available = int16_t((CPGetHandleSize(ids) - 2) / 2);
    for (int16_t i = 0; i < std::min(count, available); ++i) {
        int16_t id = 0;
        // memcpy reads the value without asking for an aligned address.
        std::memcpy(&id, *ids + 2 + 2 * i, 2);
        fIds.AddItem(id);
    }
}

// Writes the layout that SetValues reads. With no ids a null handle stays null, while an existing
// one is reduced to a count of 0; both read back as an empty list.
void QLMSelMaskResItem::GetValues(Handle& ids) const
{
    const auto count = int16_t(fIds.GetCount());
    if (count == 0 && !ids)
        return;
    // Three ids take 2 + 2 * 3 = 8 bytes.
    const auto size = uint32_t(2 + 2 * count);
    // Resizing yields the handle to use from then on, so the caller must keep the value left in
    // ids and not its earlier copy.
    ids = ids ? CPSetHandleSize(ids, size) : CPNewHandle(size);
    std::memcpy(*ids, &count, 2);
    for (int16_t i = 0; i < count; ++i) {
        int16_t id = 0;
        fIds.GetItem(uint32_t(i + 1), id);
        std::memcpy(*ids + 2 + 2 * i, &id, 2);
    }
}

// ---------------------------------------------------------------------------
// Months

QLMSelMaskMonthItem::QLMSelMaskMonthItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index)
    : QLMSelMaskListItem(dialog, list, index, 1)
{
    // All months included is the unrestricted state, and gives an empty summary.
    fMonths.fill(1);
}

// Twelve months give an empty text, as for any criterion that restricts nothing. No month at all
// is the opposite case and needs its own sign, or the row would look the same.
std::string QLMSelMaskMonthItem::GetSummary(int16_t width) const
{
    std::vector<std::string> names;
    for (int16_t m = 1; m <= 12; ++m)
        if (fMonths[size_t(m - 1)]) {
            Str255 name;
            names.push_back(QLMSelText(CPGetMonthName(m, name)));
        }
    if (names.size() == 12)
        return {};
    if (names.empty())
        return kSelNoneIncluded;
    return ShortenedSummary(names, width);
}

void QLMSelMaskMonthItem::ChooseValues(unsigned char typed, uint16_t modifiers)
{
    // A separate array, so that a cancelled chooser changes nothing. Slot 0 is month 1.
    bool months[12];
    for (size_t m = 0; m < 12; ++m)
        months[m] = fMonths[m] != 0;
    Str255 title;
    if (!fDialog.ChooseMonths(CPGetIndString(444, 1, title), months, typed, modifiers))
        return;
    for (size_t m = 0; m < 12; ++m)
        fMonths[m] = months[m] ? 1 : 0;
    RefreshField();
}

void QLMSelMaskMonthItem::SetValues(const uint8_t months[12])
{
    // Any non-zero byte becomes 1, so GetValues hands back nothing but 0 and 1.
    for (size_t m = 0; m < 12; ++m)
        fMonths[m] = months[m] ? 1 : 0;
}

void QLMSelMaskMonthItem::GetValues(uint8_t months[12]) const { std::copy(fMonths.begin(), fMonths.end(), months); }

// ---------------------------------------------------------------------------
// States

QLMSelMaskStateItem::QLMSelMaskStateItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index,
                                         int16_t count, const std::array<std::pair<int16_t, int16_t>, 3>& labels)
    : QLMSelectionMaskItem(dialog, list, index, 1), fCount(std::clamp<int16_t>(count, 0, 3))
{
    for (size_t i = 0; i < 3; ++i)
        if (labels[i].first)
            fLabels[i] = QLMSelIndString(labels[i].first, labels[i].second);
}

QLMSelMaskStateItem::~QLMSelMaskStateItem() = default;

std::string QLMSelMaskStateItem::GetSummary(int16_t) const
{
    std::string text;
    int16_t ticked = 0;
    for (int16_t i = 0; i < fCount; ++i)
        if (fIncluded[size_t(i)]) {
            if (!text.empty())
                text += ", ";
            text += fLabels[size_t(i)];
            ++ticked;
        }
    if (ticked == 0)
        return kSelNoneIncluded;
    // With all states ticked the text is dropped, since nothing is restricted.
    return ticked == fCount ? std::string() : text;
}

// States beyond the count are taken as included whatever was given: with a count of 2, the values
// 1, 0, 0 are kept as 1, 0, 1.
void QLMSelMaskStateItem::SetValues(uint8_t first, uint8_t second, uint8_t third)
{
    const uint8_t given[3] = {first, second, third};
    for (int16_t i = 0; i < 3; ++i)
        fIncluded[size_t(i)] = i < fCount ? given[i] : uint8_t(1);
}

// Any of the pointers may be null when the caller doesn't want that state. The result tells
// whether an offered state is left out: for a count of 2, the values 1, 0 give true and 1, 1 give
// false.
bool QLMSelMaskStateItem::GetValues(uint8_t* first, uint8_t* second, uint8_t* third) const
{
    uint8_t* out[3] = {first, second, third};
    bool restricts = false;
    for (int16_t i = 0; i < 3; ++i) {
        if (out[i])
            *out[i] = fIncluded[size_t(i)];
        restricts = restricts || (i < fCount && !fIncluded[size_t(i)]);
    }
    return fCount > 0 && restricts;
}

// Looks at the boxes on screen and not at fIncluded, which ReadControls has not updated yet when
// the editor is validated. A criterion without states passes, as it has no box to tick.
bool QLMSelMaskStateItem::AnyBoxTicked() const
{
    for (int16_t i = 0; i < fCount; ++i)
        if (fBoxes[size_t(i)] && fBoxes[size_t(i)]->GetValue())
            return true;
    return fCount == 0;
}

void QLMSelMaskStateItem::OpenEditor()
{
    for (int16_t i = 0; i < fCount; ++i) {
        const auto index = int16_t(37 + i);
        fDialog.ShowItem(index, true);
        const bool value = fIncluded[size_t(i)] != 0;
        // One checking box is enough, since its Validate asks the criterion about all of them.
        if (i == 0)
            fBoxes[0] = std::make_unique<QLMSelStatesBox>(fDialog, index, value, *this);
        else
            fBoxes[size_t(i)] = std::make_unique<CPDialogCheckBox>(fDialog, index, value);
        Str255 title;
        fBoxes[size_t(i)]->SetTitle(QLMSelToPString(fLabels[size_t(i)], title));
    }
}

void QLMSelMaskStateItem::ResetControls()
{
    // Shows the default states in the boxes only; fIncluded follows when ReadControls runs.
    for (int16_t i = 0; i < fCount; ++i)
        fBoxes[size_t(i)]->SetValue(fDefaults[size_t(i)] != 0);
}

void QLMSelMaskStateItem::ReadControls()
{
    for (int16_t i = 0; i < fCount; ++i)
        fIncluded[size_t(i)] = fBoxes[size_t(i)]->GetValue() ? 1 : 0;
}

void QLMSelMaskStateItem::CloseEditor()
{
    // The index is signed so that the loop can end at -1.
    for (int16_t i = int16_t(fCount - 1); i >= 0; --i) {
        fBoxes[size_t(i)].reset();
        fDialog.ShowItem(int16_t(37 + i), false);
    }
}

QLMSelMaskStatusOpItem::QLMSelMaskStatusOpItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index)
    : QLMSelMaskStateItem(dialog, list, index, 3, {{{350, 22}, {350, 25}, {350, 28}}})
{
}

QLMSelMaskBoolItem::QLMSelMaskBoolItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index)
    : QLMSelMaskStateItem(dialog, list, index, 2, {{{257, 1}, {257, 2}, {0, 0}}})
{
}

QLMSelMaskEtatFactureItem::QLMSelMaskEtatFactureItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index)
    : QLMSelMaskStateItem(dialog, list, index, 3, {{{600, 1}, {600, 9}, {600, 11}}})
{
}

// ---------------------------------------------------------------------------
// References

QLMSelMaskReferenceItem::QLMSelMaskReferenceItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index)
    : QLMSelectionMaskItem(dialog, list, index, 1)
{
}

QLMSelMaskReferenceItem::~QLMSelMaskReferenceItem() = default;

// Shows the name and the field alone, items 8 and 9; items 10 to 12 of the same band belong to the
// label editor.
void QLMSelMaskReferenceItem::OpenEditor()
{
    fDialog.ShowItems(8, 9, true);
    Str255 text;
    fNameText = std::make_unique<CPDialogStaticTextItem>(fDialog, 8, QLMSelToPString(GetName(), text), true);
    fField = std::make_unique<CPDialogTextItem>(fDialog, 9, QLMSelToPString(fText, text), true, 255);
}

void QLMSelMaskReferenceItem::ResetControls()
{
    const unsigned char empty[1] = {0};
    fField->SetText(empty);
}

// Keeps the text as typed, beyond 12 characters if need be: the cut is made in GetValues, so the
// summary may show more than the mask will receive.
void QLMSelMaskReferenceItem::ReadControls()
{
    Str255 text;
    fField->GetText(text);
    fText = QLMSelText(text);
}

void QLMSelMaskReferenceItem::CloseEditor()
{
    fField.reset();
    fNameText.reset();
    fDialog.ShowItems(8, 12, false);
}

void QLMSelMaskReferenceItem::FocusFirstField()
{
    if (fField)
        fField->SelectText();
}

void QLMSelMaskReferenceItem::SetValues(ConstStringPtr text) { fText = QLMSelText(text).substr(0, kSelReferenceLength); }

// A typed ABCDEFGHIJKLMNO is handed over as ABCDEFGHIJKL.
void QLMSelMaskReferenceItem::GetValues(StringPtr text) const
{
    QLMSelToPString(std::string_view(fText).substr(0, kSelReferenceLength), text);
}

// ---------------------------------------------------------------------------
// Labels

QLMSelMaskLibelleItem::QLMSelMaskLibelleItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index)
    : QLMSelectionMaskItem(dialog, list, index, 1)
{
}

QLMSelMaskLibelleItem::~QLMSelMaskLibelleItem() = default;

// The button bears the word for the sign it inserts, and so must be retitled whenever the operator
// changes.
void QLMSelMaskLibelleItem::SetJoinTitle(bool ou)
{
    Str255 title;
    fJoin->SetButtonTitle(CPGetIndString(kQLMSelTexts, ou ? 18 : 17, title));
}

void QLMSelMaskLibelleItem::OpenEditor()
{
    fDialog.ShowItems(8, 12, true);
    Str255 text;
    fNameText = std::make_unique<CPDialogStaticTextItem>(fDialog, 8, QLMSelToPString(GetName(), text), true);
    fField = std::make_unique<CPDialogTextItem>(fDialog, 9, QLMSelToPString(fText, text), true, 255);
    // The platform pop-up keeps the entries it was given: it is filled once for the dialog's life.
    if (!fOperatorPopUp)
        fOperatorPopUp = std::make_unique<CPDialogPopUpItem>(fDialog, 10, 39, 1);
    // The pop-up counts its entries from 1: operator 0 is entry 1, operator 1 is entry 2.
    // ReadControls makes the opposite conversion.
    fOperatorPopUp->SetValue(fOperator == 1 ? 2 : 1);
    fJoin = std::make_unique<CPDialogButton>(fDialog, 11);
    SetJoinTitle(fOperator == 1);
    // Emptied before the button is made, so that no selection from an earlier editor is left in
    // it.
    fDicoText[0] = 0;
    if (CPVariablesProvider* variables = fDialog.GetVariables()) {
        if (gSelVariablesButtonMaker)
            fDico = gSelVariablesButtonMaker(fDialog, 12, 9, *variables, fDialog.GetDicoSet(), fDicoText,
                                             fDialog.GetSavedPosition());
        else
            fDico = std::make_unique<CPVariablesButtonItem>(fDialog, 12, 9, *variables, fDialog.GetSavedPosition());
    } else {
        // With no provider of variables there is nothing to insert.
        fDialog.EnableItem(12, false);
    }
}

void QLMSelMaskLibelleItem::ResetControls()
{
    const unsigned char empty[1] = {0};
    fField->SetText(empty);
    fOperatorPopUp->SetValue(fOperator == 1 ? 2 : 1);
}

void QLMSelMaskLibelleItem::ReadControls()
{
    Str255 text;
    fField->GetText(text);
    fText = QLMSelText(text);
    fOperator = fOperatorPopUp->GetValue() == 2 ? 1 : 0;
}

// The operator pop-up is left alive and is merely hidden with its item; the other controls are
// built anew at the next opening.
void QLMSelMaskLibelleItem::CloseEditor()
{
    fDico.reset();
    fJoin.reset();
    fField.reset();
    fNameText.reset();
    fDialog.ShowItems(8, 12, false);
}

bool QLMSelMaskLibelleItem::HandleItemHit(int16_t hit)
{
    switch (hit) {
    case 12:
        // The selected text is fetched before the button acts, because the button may have been
        // given fDicoText when it was made.
        fField->GetSelectedText(fDicoText);
        fDialog.DoItemHit(12);
        return false;
    case 11:
        fField->InsertChar(fOperatorPopUp->GetValue() == 2 ? '|' : '&');
        return false;
    case 10: {
        // The signs are turned in place: the insertion point stays where the user left it, for the next sign.
        int16_t start = 0, end = 0;
        // Read first, because setting the text again further down would lose the selection.
        fField->GetSelection(start, end);
        fDialog.DoItemHit(10);
        const bool ou = fOperatorPopUp->GetValue() == 2;
        SetJoinTitle(ou);
        Str255 text;
        fField->GetText(text);
        std::string value = QLMSelText(text);
        // One character replaces one, so the saved positions still fit: "loyer&eau" with the
        // insertion point at 5 becomes "loyer|eau", still at 5. Signs typed by hand are turned
        // too.
        std::replace(value.begin(), value.end(), ou ? '&' : '|', ou ? '|' : '&');
        fField->SetText(QLMSelToPString(value, text));
        fField->SetSelection(start, end);
        return false;
    }
    default:
        return QLMSelectionMaskItem::HandleItemHit(hit);
    }
}

void QLMSelMaskLibelleItem::FocusFirstField()
{
    if (fField)
        fField->SelectText();
}

// Turns the stored separator into the sign of the operator, so that the text can be edited. The
// cast matters: the string holds plain char, which may be signed, and 0xC2 as an unsigned value
// would then match nothing.
void QLMSelMaskLibelleItem::SetValues(uint8_t op, ConstStringPtr stored)
{
    fOperator = op;
    fText = QLMSelText(stored);
    std::replace(fText.begin(), fText.end(), char(kSelStoredSeparator), op == 1 ? '|' : '&');
}

// The reverse of SetValues, with the variables replaced first when a provider is given. The
// caller's buffer must hold a full Pascal string.
void QLMSelMaskLibelleItem::GetValues(uint8_t& op, StringPtr stored, CPVariablesProvider* variables) const
{
    op = fOperator;
    QLMSelToPString(fText, stored);
    if (variables)
        CPReplaceVariables(stored, false, variables, kSelVariableOpen, kSelVariableClose);
    // Just the sign of the operator in force becomes a separator: under '|', an '&' in the text
    // stays an ordinary character.
    const unsigned char separator = fOperator == 1 ? '|' : '&';
    // Byte 0 is the length, so the characters run from 1.
    for (int i = 1; i <= stored[0]; ++i)
        if (stored[i] == separator)
            stored[i] = kSelStoredSeparator;
}

// ---------------------------------------------------------------------------
// Search

QLMSelMaskSearchItem::QLMSelMaskSearchItem(QLMSelectionMaskDialog& dialog, int16_t list, int16_t index)
    : QLMSelectionMaskItem(dialog, list, index, 2)
{
}

QLMSelMaskSearchItem::~QLMSelMaskSearchItem() = default;

std::string QLMSelMaskSearchItem::GetSummary(int16_t) const
{
    std::string text = QLMSelMenuItemTitle(40, fScope);
    if (fSousOps)
        text += QLMSelIndString(kQLMSelTexts, 22);
    return text;
}

void QLMSelMaskSearchItem::Reset()
{
    fScope = 1;
    fSousOps = 1;
}

void QLMSelMaskSearchItem::FocusFirstField()
{
    if (fCombo)
        fCombo->SelectText();
}

// Must come before SetValues, which limits the scope by what is allowed here.
void QLMSelMaskSearchItem::SetPermissions(bool listScopes, bool sousOps)
{
    fListScopes = listScopes;
    fSousOpsAllowed = sousOps;
}

void QLMSelMaskSearchItem::SetValues(int16_t scope, uint8_t sousOps)
{
    // Without a list to search, a list scope would select from nothing.
    fScope = fListScopes ? std::clamp<int16_t>(scope, 1, 4) : int16_t(1);
    fSousOps = sousOps ? 1 : 0;
}

// Repeats the limit of SetValues, so that a scope kept from elsewhere can't leave as a list scope
// when there are no lists.
void QLMSelMaskSearchItem::GetValues(int16_t& scope, uint8_t& sousOps) const
{
    scope = fListScopes ? fScope : int16_t(1);
    sousOps = fSousOps;
}

void QLMSelMaskSearchItem::OpenEditor()
{
    fDialog.ShowItems(33, 36, true);
    Str255 text;
    fNameText = std::make_unique<CPDialogStaticTextItem>(fDialog, 33, QLMSelToPString(GetName(), text), true);
    fCombo = std::make_unique<QLMSelScopeCombo>(fDialog, 34, 35, 40, fScope, fDialog.GetSavedPosition());
    // Entry 1, the account, stays available; the three list scopes depend on the permission.
    for (int16_t entry = 2; entry <= 4; ++entry)
        fCombo->EnableItem(entry, fListScopes);
    fBox = std::make_unique<CPDialogCheckBox>(fDialog, 36, fSousOps != 0);
    fBox->SetEnabled(fSousOpsAllowed);
}

void QLMSelMaskSearchItem::ResetControls()
{
    fCombo->SetValue(1);
    fBox->SetValue(false);
}

void QLMSelMaskSearchItem::ReadControls()
{
    // Limited before it is narrowed to 16 bits: 65537 gives 4 here, where narrowing first would
    // have given 1.
    auto scope = int16_t(std::clamp<int32_t>(fCombo->GetValue(), 1, 4));
    // The combo cannot disable its entries: a list scope without lists goes back to the account.
    if (scope > 1 && !fListScopes) {
        CPBeep();
        fCombo->SetValue(1);
        scope = 1;
    }
    fScope = scope;
    fSousOps = fBox->GetValue() ? 1 : 0;
}

void QLMSelMaskSearchItem::CloseEditor()
{
    fBox.reset();
    fCombo.reset();
    fNameText.reset();
    fDialog.ShowItems(33, 36, false);
}
