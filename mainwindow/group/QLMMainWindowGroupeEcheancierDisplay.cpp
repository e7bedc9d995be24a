/*
 * Shows the schedule module as a month calendar under a strip, both inside one container pane. The
 * constructor makes the panes, fills the strip from its table of items and then opens the
 * schedule; BuildToolbar sets the pointers to the month text and arrows that the other methods
 * use. UpdateTitle writes the calendar's month into the strip, and the history state carries the
 * month and the selected day.
 */
#include "mainwindow/group/QLMMainWindowGroupeEcheancierDisplay.h"

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserEcheancierView.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "ui/CPMenuBar.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"

#include <string>

namespace {
enum : int32_t { kEcheancierContainerPane = 1, kEcheancierToolbarPane = 2, kEcheancierCalendarPane = 3 };
constexpr uint64_t kEcheancierFollowsBoth = kCPWidthFollows | kCPHeightFollows;
// Used both as the strip's height and as the calendar's top, so the two panes meet without a gap.
constexpr int16_t kEcheancierToolbarHeight = 34;
// The month choices' texts that name the arrows: no menu item sends their commands.
constexpr int16_t kMonthChoicesList = 375, kPreviousMonthText = 1, kNextMonthText = 4;
// The menu's first item and the strip's tool tip name no product.
constexpr const char* kEcheancierSyncTitle = "Synchroniser avec le calendrier";
} // namespace

// The schedule module is the first base and is therefore fully built when the display base
// receives it as model and command owner.
QLMMainWindowGroupeEcheancierDisplay::QLMMainWindowGroupeEcheancierDisplay(QLMMainWindow& window, int16_t itemId,
                                                                           int16_t displayId, CPPane& container,
                                                                           QLMMainWindowGroup& face,
                                                                           QLMUserPreferences& group)
    : QLMUserEcheancier(group, true),
      QLMMainWindowGroupeDisplay_T<QLMUserEcheancier>(this, window, itemId, displayId, container, face, group, this)
{
    CPWindow* cpWindow = window.GetWindow();
    // A constructor that throws does not get its destructor run, so the panes made so far are
    // deleted here before the exception goes on.
    try {
        fContainer = std::make_unique<CPContainerView>(cpWindow, &container, kEcheancierContainerPane, 0, 0, -1, -1,
                                                       kEcheancierFollowsBoth);
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fContainer.get(), kEcheancierToolbarPane, 0, 0, -1,
                                                       kEcheancierToolbarHeight, kCPWidthFollows, false);
        fCalendar = std::make_unique<QLMUserEcheancierView>(*this, cpWindow, fContainer.get(),
                                                            kEcheancierCalendarPane, 0, kEcheancierToolbarHeight, -1,
                                                            -1, kEcheancierFollowsBoth);
        BuildToolbar(*fToolbar);
        OpenSchedule(cpWindow);
        // BuildToolbar has already named a month, but before the schedule was opened; this call
        // names the one shown afterwards.
        UpdateTitle();
    } catch (...) {
        DeletePanes();
        throw;
    }
}

QLMMainWindowGroupeEcheancierDisplay::~QLMMainWindowGroupeEcheancierDisplay()
{
    // The base destructor makes the same call, but by then this class's panes and overrides are
    // gone, so the window is left here first.
    LeaveMainWindow();
    DeletePanes();
}

// The calendar and the strip go before the container that holds them. The two control pointers are
// cleared before the strip is deleted, so that UpdateTitle, which tests the month text, cannot
// write to a dead control.
void QLMMainWindowGroupeEcheancierDisplay::DeletePanes()
{
    QLMDeletePane(fCalendar);
    fNavigation = nullptr;
    fMonthText = nullptr;
    QLMDeletePane(fToolbar);
    QLMDeletePane(fContainer);
}

void QLMMainWindowGroupeEcheancierDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEcheancierDisplay>(makers, "QLMMainWindowGroupeEcheancierDisplay");
}

std::string QLMMainWindowGroupeEcheancierDisplay::MonthTitle(CPDate month)
{
    Str255 name;
    std::string title = CPPStringToUTF8String(CPGetMonthName(CPGetMonth(month), name)) + " " +
                        std::to_string(CPGetYear(month));
    // A Pascal string holds at most 255 bytes, so the title is cut to fit the Str255 it is
    // converted into. A date in May 2024 gives the month's name, a space and "2024".
    return title.substr(0, 255);
}

void QLMMainWindowGroupeEcheancierDisplay::InstallMenus()
{
    // OnActivate can call this again while the menus are in; taking them out first keeps the old
    // reference from being overwritten and its menu left in the bar.
    RemoveMenus();
    fMenuRef = InstallOwnMenus(kStandardEditMenu, kEcheancierMenu);
    Str255 title;
    if (fMenuRef)
        CPMenuBar().SetMenuItemText(fMenuRef, 1, CPUTF8StringToPString(kEcheancierSyncTitle, title));
}

void QLMMainWindowGroupeEcheancierDisplay::RemoveMenus() { RemoveOwnMenus(fMenuRef); }

void QLMMainWindowGroupeEcheancierDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    // The object has two bases, and the cast selects the display one for the strip's controls.
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("echeancier")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::segments: {
            fNavigation = &maker.AddSegments(item);
            Str255 name;
            fNavigation->SetSegmentToolTip(1, CPGetIndString(kMonthChoicesList, kPreviousMonthText, name));
            // The last segment is found by counting, so the next-month tip follows the table: with
            // three segments the tips go on 1 and 3.
            fNavigation->SetSegmentToolTip(fNavigation->CountSegments(),
                                           CPGetIndString(kMonthChoicesList, kNextMonthText, name));
            break;
        }
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        case QLMCompteToolbarKind::text: fMonthText = &maker.AddText(item); break;
        default: break;
        }
    }
    UpdateTitle();
}

void QLMMainWindowGroupeEcheancierDisplay::UpdateTitle()
{
    if (!fMonthText)
        return;
    Str255 text;
    // The text keeps its row's width: the strip's layout does not change.
    fMonthText->SetText(CPUTF8StringToPString(MonthTitle(GetShownMonth()), text), false);
}

// A zero field means nothing to restore and leaves the calendar's month or day as it is.
void QLMMainWindowGroupeEcheancierDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    if (state.main.value)
        fCalendar->SetMonth(CPDate(state.main.value));
    if (state.value2)
        fCalendar->SetSelectedDate(CPDate(state.value2));
    UpdateTitle();
}

// The fields must match those ApplyDisplayState reads: the month in the main value, the selected
// day in the second.
std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeEcheancierDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    state->main.value = int64_t(fCalendar->GetMonth());
    state->value2 = int64_t(fCalendar->GetSelectedDate());
    return state;
}

bool QLMMainWindowGroupeEcheancierDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The call names the display base explicitly, so the group's command table is consulted rather
    // than the schedule module alone.
    return QLMMainWindowGroupeDisplay_T<QLMUserEcheancier>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeEcheancierDisplay::ExecuteCommand(CPCommandID command)
{
    return QLMMainWindowGroupeDisplay_T<QLMUserEcheancier>::ExecuteCommand(command);
}
