// The sales-document list's toolbar pull-downs that the module fills and
// reads: the selections (the fixed entries, then the saved selections), the
// colour modes, the clients, the note and enclosure actions (menus 141 and
// 142 as they are). Each choice is
// cleared once read, so that the next click starts afresh.
#include "business/invoicing/QLMUserFactures.h"

#include "group/QLMUserPreferences.h"
#include "group/QLMUserTiersSet.h"
#include "storage/CPResourceSet.h"
#include "business/invoicing/QLMUserFacturesCommands.h"
#include "ui/CPPopUpButton.h"

#include <array>

namespace {

// The selections menu (149): the presets by entry, a separator, then the saved selections.
constexpr int32_t kFirstSavedEntry = 13;
// The clients menu (150): "Tous clients", a separator, then the clients.
constexpr int32_t kFirstClientEntry = 3;
// The colour modes by entry of menu 53; any other entry reads as by document kind.
constexpr std::array<uint8_t, 6> kColorModeOfEntry = {0, 1, 5, 6, 7, 8};
constexpr uint8_t kOtherColorMode = 5;
// The note's and the enclosure's actions by entry of menus 141 and 142.
constexpr std::array<CPCommandID, 2> kNoteCommands = {6156, 6157};
constexpr std::array<CPCommandID, 4> kEnclosureCommands = {6151, 6152, 6153, 6154};


int32_t TakeChoice(CPMenuButton* popUp)
{
    if (!popUp)
        return 0;
    const int32_t entry = popUp->GetIntValue();
    // A pull-down's title item stands for no choice.
    if (CPPopUpPeer* peer = popUp->GetPopUpButton())
        peer->SelectPlatformIndex(0);
    return entry;
}

// The variable entries replaced by a separator and the set's names.
void AppendNames(CPMenuButton* popUp, CPResourceSet* set)
{
    if (!popUp)
        return;
    popUp->RemoveAllItems();
    const int16_t count = set ? set->CountResources() : 0;
    if (count == 0)
        return;
    popUp->AppendSeparator(false);
    for (int16_t i = 1; i <= count; ++i) {
        Str255 name = {0};
        popUp->AppendItem(set->GetNameAtIndex(i, name), true, false, false);
    }
}

} // namespace

void QLMUserFactures::FillToolbarMenus()
{
    QLMUserPreferences& group = GetGroup();
    AppendNames(GetSearchControl(), group.FindGroupSet(CPFourCC("FSEL")));
    if (CPResourceSet* tiers = group.GetTiersSet()) {
        QLMUserClientsSet clients(tiers);
        AppendNames(GetClientControl(), &clients);
    }
    if (CPMenuButton* colors = GetColorsControl()) {
        colors->UncheckAllItems();
        const uint8_t mode = GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode);
        for (size_t i = 0; i < kColorModeOfEntry.size(); ++i)
            if (kColorModeOfEntry[i] == mode)
                colors->CheckItem(int16_t(i + 1));
    }
}

void QLMUserFactures::RunSearchChoice(int32_t entry)
{
    // Entries 4 to 11: the preset masks of "Factures", the separators doing nothing.
    static constexpr std::array<CPCommandID, 8> kPresets = {6127, 6128, 6129, 6130, 0, 6131, 0, 6132};
    if (entry == 1) {
        ShowAll();
    } else if (entry == 2) {
        ShowWithMask();
    } else if (entry >= 4 && entry <= 11) {
        if (const CPCommandID preset = kPresets[size_t(entry - 4)])
            DoCommand(preset);
    } else if (entry >= kFirstSavedEntry) {
        CPResourceSet* masks = GetGroup().FindGroupSet(CPFourCC("FSEL"));
        if (masks && entry - kFirstSavedEntry < masks->CountResources())
            ApplyStoredMask(masks->GetIdAtIndex(int16_t(entry - kFirstSavedEntry + 1)));
    }
}

void QLMUserFactures::RunColorsChoice(int32_t entry)
{
    if (entry < 1)
        return;
    SetColorMode(size_t(entry) <= kColorModeOfEntry.size() ? kColorModeOfEntry[size_t(entry - 1)] : kOtherColorMode);
    FillToolbarMenus();
}

// One client's documents through the quick filter, as a sales table's cell hands them over.
void QLMUserFactures::RunClientChoice(int32_t entry)
{
    if (entry == 1) {
        ShowAll();
        return;
    }
    CPResourceSet* tiers = GetGroup().GetTiersSet();
    if (entry < kFirstClientEntry || !tiers)
        return;
    QLMUserClientsSet clients(tiers);
    if (entry - kFirstClientEntry >= clients.CountResources())
        return;
    QLMFacturesQuickFilter filter;
    filter.client = clients.GetIdAtIndex(int16_t(entry - kFirstClientEntry + 1));
    SetQuickFilter(filter);
}

bool QLMUserFactures::DoPopUpCommand(CPCommandID command)
{
    const auto runAction = [this](const auto& commands, int32_t entry) {
        if (entry >= 1 && size_t(entry) <= commands.size())
            DoCommand(commands[size_t(entry - 1)]);
    };
    switch (command) {
    case kQLMFacturesSearchMenu: RunSearchChoice(TakeChoice(GetSearchControl())); return true;
    case kQLMFacturesColorsMenu: RunColorsChoice(TakeChoice(GetColorsControl())); return true;
    case kQLMFacturesClientsMenu: RunClientChoice(TakeChoice(GetClientControl())); return true;
    case kQLMFacturesNoteMenu: runAction(kNoteCommands, TakeChoice(GetNoteControl())); return true;
    case kQLMFacturesEnclosureMenu: runAction(kEnclosureCommands, TakeChoice(GetEnclosureControl())); return true;
    default: return false;
    }
}
