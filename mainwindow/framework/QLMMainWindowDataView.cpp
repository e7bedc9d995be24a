/*
 * Lays out a strip of ten slots once and afterwards only shows, hides or retitles them. The
 * buttons send their commands to the strip itself: DoCommand decodes the slot from the command
 * number, moves values between the form and the store, then calls Refresh, which reads the count
 * and the names again from the store. The strip's own state is the number of the selected
 * simulation, 0 for none, which has to keep step with the store's numbering.
 */
#include "mainwindow/framework/QLMMainWindowDataView.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "ui/CPButton.h"
#include "ui/CPTextField.h"

#include <algorithm>

namespace {
// Slot i starts at 10 + (i - 1) * 158, so the third one is at 326. Within a slot the title takes
// 100, the save button starts at 102 and the delete button at 126, ending at 148; 10 remain before
// the next slot.
constexpr int16_t kSlotLeft = 10, kSlotStep = 158, kSlotTop = 8, kButtonHeight = 18;
constexpr int16_t kTitleWidth = 100, kSmallButtonWidth = 22;
constexpr int16_t kSaveAsWidth = 100, kSaveAsMargin = 110;
constexpr uint64_t kStaysLeft = kCPRightFlexible | kCPBottomFlexible;
constexpr uint64_t kStaysRight = kCPLeftFlexible | kCPBottomFlexible;

// Each text of the strip from its UTF-8 form.
const unsigned char* P(std::string_view utf8, Str255& out) { return CPUTF8StringToPString(utf8, out); }
} // namespace

// The form and the store are held by reference and must outlive the strip. The store is already
// read here, through the closing Refresh.
QLMMainWindowDataView::QLMMainWindowDataView(QLMMainWindowDataForm& form, QLMMainWindowDataStore& store,
                                             CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                                             int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPImageView(window, parent, id, left, top, width, height, autoresize, CPPString("formView_header_data.png")),
      fForm(form), fStore(store)
{
    // Separate buffers, because picture, tip and text are arguments of one same call: a shared
    // buffer would give them all the last text written.
    Str255 text, tip, picture;
    fSaveAs = std::make_unique<CPButton>(this, nullptr, kSaveAs, window, this, 0, int16_t(width - kSaveAsMargin),
                                         kSlotTop, kSaveAsWidth, kButtonHeight, kStaysRight, false,
                                         P("Enregistrer", text));
    // Sits where the first slot's title goes; Refresh shows one or the other.
    fCaption = std::make_unique<CPStaticText>(nullptr, nullptr, 0, window, this, 0, kSlotLeft, kSlotTop, 400,
                                              kButtonHeight, kStaysLeft,
                                              P("Enregistrez et mémorisez vos différentes simulations ->", text));
    // The command bases are one below their ranges: slot 1 gets 100, 200 and 300, slot 10 gets
    // 109, 209 and 309.
    for (int16_t i = 1; i <= kSlots; ++i) {
        Slot& slot = fSlots[size_t(i - 1)];
        const int16_t x = int16_t(kSlotLeft + (i - 1) * kSlotStep);
        Str255 title;
        P("Data ^1", title);
        CPReplaceParam(title, '1', CPPString(std::to_string(i).c_str()));
        slot.title = std::make_unique<CPButton>(this, nullptr, CPCommandID(kRecall + i), window, this, 0, x, kSlotTop,
                                                kTitleWidth, kButtonHeight, kStaysLeft, false, title);
        slot.title->SetToolTip(P("Rappelle les chiffres de la simulation", tip));
        slot.save = std::make_unique<CPImageButton>(
            P("header_button_save.png", picture), P("Mémorise les chiffres actuels dans la simulation", tip), this,
            nullptr, CPCommandID(kMemorise + i), window, this, 0, int16_t(x + kTitleWidth + 2), kSlotTop,
            kSmallButtonWidth, kButtonHeight, kStaysLeft, false, P("S", text));
        slot.remove = std::make_unique<CPImageButton>(
            P("header_button_delete.png", picture), P("Supprime la simulation", tip), this, nullptr,
            CPCommandID(kDelete + i), window, this, 0, int16_t(x + kTitleWidth + 4 + kSmallButtonWidth), kSlotTop,
            kSmallButtonWidth, kButtonHeight, kStaysLeft, false, P("-", text));
    }
    // Needs the caption and all ten slots in place, since it sets the visibility of every one.
    Refresh();
}

QLMMainWindowDataView::~QLMMainWindowDataView()
{
    // The buttons leave the strip before the strip goes.
    for (Slot& slot : fSlots)
        for (CPPane* pane : {static_cast<CPPane*>(slot.title.get()), static_cast<CPPane*>(slot.save.get()),
                             static_cast<CPPane*>(slot.remove.get())})
            pane->RemoveFromContainer();
    // No null tests here or above: the constructor makes all ten slots, the hidden ones too.
    fSaveAs->RemoveFromContainer();
    fCaption->RemoveFromContainer();
}

bool QLMMainWindowDataView::GetCommandStatus(CPCommandID, bool& enabled, bool& marked)
{
    enabled = true;
    marked = false;
    return true;
}

bool QLMMainWindowDataView::DoCommand(CPCommandID command)
{
    // Commands 100, 200 and 300 give 1, and 205 gives 6. For 999 the result is 100, which the save
    // branch doesn't use.
    const auto n = int16_t(command % 100 + 1);
    if (command > kRecall && command <= kRecall + kSlots) {
        fForm.LoadValues(fStore.GetSimulationValues(n));
        fForm.Refresh();
        fSelected = n;
    } else if (command > kMemorise && command <= kMemorise + kSlots) {
        fStore.StoreSimulation(n, fForm.GetValues());
        fSelected = n;
    } else if (command > kDelete && command <= kDelete + kSlots) {
        // The selection follows a store that closes the gap: with 5 selected, deleting 2 makes it
        // 4, deleting 7 leaves it, and deleting 5 itself clears the tick.
        fStore.DeleteSimulation(n);
        if (n == fSelected)
            fSelected = 0;
        else if (n < fSelected)
            --fSelected;
    } else if (command == kSaveAs) {
        Str255 name;
        P("Simulation", name);
        Str255 question;
        // The first byte of the name is its length, so a cancelled question and an empty name both
        // leave here with nothing stored.
        if (!CPAskText(P("Enregistrer sous quel nom ?", question), name) || name[0] == 0)
            return true;
        fSelected = fStore.AddSimulation(std::string(CPPStringView(name)), fForm.GetValues());
    } else {
        // An unknown command still counts as handled, but skips the refresh.
        return true;
    }
    Refresh();
    return true;
}

void QLMMainWindowDataView::Refresh()
{
    // Clamped to 0 to 10: a store of 13 shows ten slots.
    const int16_t shown = std::min<int16_t>(kSlots, std::max<int16_t>(0, fStore.CountSimulations()));
    fCaption->SetVisible(shown == 0);
    for (int16_t i = 1; i <= kSlots; ++i) {
        Slot& slot = fSlots[size_t(i - 1)];
        const bool visible = i <= shown;
        slot.title->SetVisible(visible);
        slot.save->SetVisible(visible);
        slot.remove->SetVisible(visible);
        // A hidden slot keeps its old title, and the store is not asked for a simulation it
        // doesn't have.
        if (!visible)
            continue;
        std::string title = fStore.GetSimulationName(i);
        // The tick's pattern is converted from UTF-8 before the name goes in, because the name is
        // already Mac Roman and must not be converted again.
        if (i == fSelected) {
            Str255 ticked;
            CPUTF8StringToPString("√ ^1", ticked);
            CPReplaceParam(ticked, '1', CPPString(title.c_str()));
            title = std::string(CPPStringView(ticked));
        }
        slot.title->SetTitle(CPPString(title.c_str(), 255));
    }
}
