// The register's toolbar pull-downs that the list fills and reads: the saved
// selections, the colour modes, the predefined operations and
// sub-operations, the notes, enclosures and actions menus, and the window's
// search field. Each choice is cleared once read, so that the
// next click on the pull-down starts afresh.
#include "account/list/QLMCompteList.h"

#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPWindow.h"

#include <array>

namespace {

// The selections menu: its three fixed items, the separator before the saved
// selections and the first of them.
constexpr int32_t kShowAllItem = 1, kEditMaskItem = 2, kDetailItem = 3, kFirstSelectionItem = 5;
constexpr int16_t kRemoveTextList = 271, kRemoveText = 9;
constexpr int16_t kPopUpQuestions = 353, kRemoveSelectionPrompt = 97;
// The commands the notes, enclosures and actions items stand for, by item.
constexpr std::array<CPCommandID, 2> kNotesCommands = {3118, 3119};
constexpr std::array<CPCommandID, 4> kEnclosuresCommands = {3113, 3114, 3115, 3116};
constexpr std::array<CPCommandID, 2> kActionsCommands = {3109, 3121};
// Colour modes by item of the colour menu (1-based).
constexpr std::array<uint8_t, 7> kColorModeOfItem = {0, 1, 2, 3, 7, 8, 4};

template <size_t N>
void RunItemCommand(QLMCompteList& list, const std::array<CPCommandID, N>& commands, int32_t item)
{
    if (item >= 1 && size_t(item) <= N)
        list.ProcessCommand(commands[size_t(item - 1)]);
}

// The variable items cleared; then, when the set has records, a separator
// and their names. Whether it had any.
bool AppendSetNames(CPMenuButton& popUp, CPResourceSet* set)
{
    popUp.RemoveAllItems();
    const int16_t count = set ? set->CountResources() : 0;
    if (count == 0)
        return false;
    popUp.AppendSeparator(false);
    for (int16_t i = 1; i <= count; ++i) {
        Str255 name = {0};
        popUp.AppendItem(set->GetNameAtIndex(i, name), true, false, false);
    }
    return true;
}

// The predefined record at the chosen item, after the fixed item and the separator.
ResID ChosenPredefined(CPMenuButton* popUp, CPResourceSet* set)
{
    const int32_t item = QLMCompteList::TakePopUpChoice(popUp);
    if (item < 3 || !set || item - 2 > set->CountResources())
        return 0;
    return set->GetIdAtIndex(int16_t(item - 2));
}

} // namespace

int32_t QLMCompteList::TakePopUpChoice(CPMenuButton* popUp)
{
    if (!popUp)
        return 0;
    const int32_t item = popUp->GetIntValue();
    // A pull-down's title item stands for no choice.
    if (CPPopUpPeer* peer = popUp->GetPopUpButton())
        peer->SelectPlatformIndex(0);
    return item;
}

void QLMCompteList::FillToolbarPopUps()
{
    FillSelectionsPopUp();
    SelectColorModeInPopUp();
    FillNewOperationPopUp();
    FillNewSousOperationPopUp();
}

// ---- Predefined operations and sub-operations

void QLMCompteList::FillNewOperationPopUp()
{
    if (CPMenuButton* popUp = GetNewOperationPopUp())
        AppendSetNames(*popUp, GetCompte().GetOpPredsSet());
}

void QLMCompteList::FillNewSousOperationPopUp()
{
    if (CPMenuButton* popUp = GetNewSousOperationPopUp())
        AppendSetNames(*popUp, GetCompte().GetSsOpPredsSet());
}

ResID QLMCompteList::GetChosenPredefinedOperation()
{
    return ChosenPredefined(GetNewOperationPopUp(), GetCompte().GetOpPredsSet());
}

ResID QLMCompteList::GetChosenPredefinedSousOperation()
{
    return ChosenPredefined(GetNewSousOperationPopUp(), GetCompte().GetSsOpPredsSet());
}

// ---- Selections

void QLMCompteList::FillSelectionsPopUp()
{
    CPMenuButton* popUp = GetSelectionsPopUp();
    if (!popUp || !AppendSetNames(*popUp, GetCompte().GetSelectionsSet()))
        return;
    popUp->AppendSeparator(false);
    Str255 remove;
    popUp->AppendItem(CPGetIndString(kRemoveTextList, kRemoveText, remove), true, false, false);
}

void QLMCompteList::RunSelectionsPopUp()
{
    const int32_t item = TakePopUpChoice(GetSelectionsPopUp());
    QLMCompte& compte = GetCompte();
    CPResourceSet* set = compte.GetSelectionsSet();
    const int16_t saved = set ? set->CountResources() : 0;
    if (item == kShowAllItem) {
        ShowAll();
    } else if (item == kEditMaskItem) {
        EditMask();
    } else if (item == kDetailItem) {
        QLMSelectionMaskHolder fresh;
        Str255 noName = {0};
        compte.ShowSelectionDetail(fresh.Get(), noName);
    } else if (item >= kFirstSelectionItem && item < kFirstSelectionItem + saved) {
        const ResID id = set->GetIdAtIndex(int16_t(item - kFirstSelectionItem + 1));
        if ((CPGetCurrentKeyModifiers() & kCPOptionKey) != 0)
            compte.ShowSavedSelectionDetail(id);
        else
            ApplySelection(id);
    } else if (item > kDetailItem && set) {
        // The separators and "Supprimer": the selection to remove is asked.
        QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
        Str255 prompt;
        CPGetIndString(kPopUpQuestions, kRemoveSelectionPrompt, prompt);
        ResID chosen = 0;
        if (dialogs && dialogs->ChooseResource(compte, prompt, *set, chosen) && chosen != 0 && set->HasResource(chosen))
            set->DeleteResource(chosen);
    }
}

// ---- Colours

int16_t QLMCompteList::ColorModeToPopUpItem(uint8_t mode)
{
    for (size_t i = 0; i < kColorModeOfItem.size(); ++i)
        if (kColorModeOfItem[i] == mode)
            return int16_t(i + 1);
    // The modes the menu has no item for read as by expense or income.
    return 2;
}

uint8_t QLMCompteList::PopUpItemToColorMode(int16_t item)
{
    return item >= 1 && size_t(item) <= kColorModeOfItem.size() ? kColorModeOfItem[size_t(item - 1)] : uint8_t(1);
}

void QLMCompteList::SelectColorModeInPopUp()
{
    CPMenuButton* popUp = GetColorPopUp();
    if (!popUp)
        return;
    popUp->UncheckAllItems();
    popUp->CheckItem(ColorModeToPopUpItem(fPrefs.Get(QLMCompteListPrefs::colorMode)));
}

void QLMCompteList::RunColorPopUp()
{
    const int32_t item = TakePopUpChoice(GetColorPopUp());
    if (item >= 1)
        SetColorMode(PopUpItemToColorMode(int16_t(item)));
}

// ---- Notes, enclosures, actions

void QLMCompteList::RunNotesPopUp() { RunItemCommand(*this, kNotesCommands, GetNotesPopUpChoice()); }

void QLMCompteList::RunEnclosuresPopUp() { RunItemCommand(*this, kEnclosuresCommands, GetEnclosuresPopUpChoice()); }

void QLMCompteList::RunActionsPopUp() { RunItemCommand(*this, kActionsCommands, TakePopUpChoice(GetActionsPopUp())); }

// ---- Search field

void QLMCompteList::SearchWindowText()
{
    CPWindow* window = GetWindow();
    Str255 text = {0};
    if (window)
        CPSetPString(text, CPUTF8ToMacRomanBytes(window->GetSearchString()));
    SetSearchText(text);
}
