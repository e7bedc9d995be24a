// The group's preferences in the main window (1901): the form of nine tabs
// with its two buttons, no menu or strip of its own, the tab it comes back
// on through the history, and the close command left to the main window.
#include "mainwindow/group/QLMMainWindowGroupePrefsDisplay.h"

#include "app/QLMDisplayState.h"
#include "core/CPUnicode.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPTabView.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr int16_t kPrefsDisplay = 1901;

using PrefsFactory = QLMGroupeTestFactory;

// The group fixture's window over a factory whose tabs work.
class GroupePrefs : public QLMGroupeDisplayTestT<PrefsFactory> {
protected:
    GroupePrefs()
    {
        QLMRegisterGroupePrefsDisplay(application.GetDisplayMakers());
        QLMRegisterGroupeListeDisplays(application.GetDisplayMakers());
    }
    QLMMainWindowGroupePrefsDisplay* ShowPrefs()
    {
        return dynamic_cast<QLMMainWindowGroupePrefsDisplay*>(Show(kPrefsDisplay));
    }
    static std::vector<std::string> ButtonTitles(CPFormView& form)
    {
        std::vector<std::string> titles;
        for (uint32_t i = 1; i <= form.CountFormItems(); ++i)
            if (auto* button = dynamic_cast<CPFormViewButton*>(form.GetFormItem(i))) {
                Str255 title;
                button->GetTitle(title);
                titles.push_back(CPPStringToUTF8String(title));
            }
        return titles;
    }
};

TEST_F(GroupePrefs, TheFormOfNineTabsFillsTheDisplayWithoutMenuOrStrip)
{
    QLMMainWindowGroupePrefsDisplay* prefs = ShowPrefs();
    ASSERT_NE(prefs, nullptr);
    QLMUserPrefsTabForWindowFormView& form = prefs->GetForm();
    EXPECT_EQ(&form.GetGroup(), static_cast<QLMUserPreferences*>(&group));
    EXPECT_EQ(form.GetTab()->CountTabs(), 9);
    for (int16_t tab = 1; tab <= 9; ++tab)
        EXPECT_NE(form.GetPage(tab), nullptr) << tab;
    // Opened on "Groupe".
    EXPECT_EQ(form.GetPageCode(), 2);
    EXPECT_EQ(ButtonTitles(form), (std::vector<std::string>{"Enregistrer", "Par d\xC3\xA9" "faut"}));
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 3}));
    EXPECT_EQ(prefs->GetContext(), static_cast<void*>(&group));
    EXPECT_EQ(prefs->GetWindow(), window->GetWindow());
    // Closing is the main window's, not the display's as a window owner.
    bool enabled = false, marked = false;
    EXPECT_FALSE(prefs->GetCommandStatus(kCPCloseCommand, enabled, marked));
}

TEST_F(GroupePrefs, ItComesBackOnTheTabItWasLeftOn)
{
    QLMMainWindowGroupePrefsDisplay* prefs = ShowPrefs();
    ASSERT_NE(prefs, nullptr);
    prefs->GetForm().SelectPageByCode(13);
    EXPECT_EQ(prefs->NewDisplayState()->shortValue, 13);
    Show(1902);
    window->GoBack();
    prefs = dynamic_cast<QLMMainWindowGroupePrefsDisplay*>(window->GetDisplay());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetForm().GetPageCode(), 13);
    EXPECT_EQ(prefs->GetForm().GetTab()->GetSelectedTab(), 6);

    // A state of no tab holds 1, "Identité"; a code of no page keeps the tab shown.
    const struct {
        int16_t code;
        int16_t tab;
    } cases[] = {{1, 2}, {25, 8}, {99, 8}, {0, 8}};
    for (const auto& c : cases) {
        QLMDisplayState state;
        state.shortValue = c.code;
        prefs->ApplyDisplayState(state);
        EXPECT_EQ(prefs->GetForm().GetTab()->GetSelectedTab(), c.tab) << c.code;
    }
}

} // namespace
