// An account's preferences in the main window (2901): the six tabs with
// their two buttons in a scroll view, no menu beyond "Groupe" and "Compte",
// the tab it comes back on through the history, and the close command left
// to the main window.
#include "mainwindow/compte/QLMMainWindowComptePrefsDisplay.h"

#include "app/QLMDisplayState.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
#include "prefs/QLMComptePrefsTabFormView.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPScrollerView.h"

#include <gtest/gtest.h>

namespace file_qlm_main_window_compte_prefs_display_test {

class ComptePrefsDisplay : public QLMCompteDisplayTest {
protected:
    ComptePrefsDisplay()
    {
        QLMMainWindowComptePrefsDisplay::Register(application.GetDisplayMakers());
        QLMMainWindowCompteTresoDisplay::Register(application.GetDisplayMakers());
    }
    QLMMainWindowComptePrefsDisplay* ShowPrefs()
    {
        return dynamic_cast<QLMMainWindowComptePrefsDisplay*>(Show(QLMMainWindowComptePrefsDisplay::kDisplayId));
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

TEST_F(ComptePrefsDisplay, TheSixTabsFillTheDisplayWithoutMenuOrStrip)
{
    QLMMainWindowComptePrefsDisplay* prefs = ShowPrefs();
    ASSERT_NE(prefs, nullptr);
    QLMComptePrefsTabForWindowFormView& form = prefs->GetForm();
    EXPECT_EQ(&form.GetCompte(), static_cast<QLMCompte*>(&compte));
    EXPECT_EQ(form.GetTab()->CountTabs(), 6);
    // Opened on "Compte".
    EXPECT_EQ(form.GetPageCode(), 2);
    EXPECT_EQ(ButtonTitles(form), (std::vector<std::string>{"Enregistrer", "Par d\xC3\xA9" "faut"}));
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 3}));
    EXPECT_EQ(prefs->GetWindow(), window->GetWindow());
    // The form is the scroll view's, which scrolls it when it is the taller.
    Rect formFrame;
    form.GetFrame(formFrame);
    EXPECT_GT(formFrame.Height(), 300);
    // Closing is the main window's, not the display's as a window owner.
    bool enabled = false, marked = false;
    EXPECT_FALSE(prefs->GetCommandStatus(kCPCloseCommand, enabled, marked));
}

// The form's buttons stay where its view shows them: under the tab's right edge while the view holds the tab, at the
// view's right edge where the view is narrower (a main window of 1024 x 768), back under the tab's as it widens.
TEST_F(ComptePrefsDisplay, ItsButtonsStayWithinTheWidthItsViewShows)
{
    QLMMainWindowComptePrefsDisplay* prefs = ShowPrefs();
    ASSERT_NE(prefs, nullptr);
    QLMComptePrefsTabForWindowFormView& form = prefs->GetForm();
    const auto frameOf = [&form](int32_t id) {
        CPPane* pane = nullptr;
        Rect r;
        if (form.FindPaneById(id, pane) && pane)
            pane->GetFrame(r);
        return r;
    };
    Rect tab;
    form.GetTab()->GetFrame(tab);
    CPScrollerView& scroller = prefs->GetScroller();
    for (int16_t width : {int16_t(1200), int16_t(700), int16_t(400), int16_t(1200)}) {
        scroller.SetSize(width, 600, true);
        Rect shown;
        scroller.GetContentRect(shown);
        const Rect save = frameOf(101), defaults = frameOf(102);
        EXPECT_EQ(save.right, std::min<int>(tab.right, shown.Width() - 12)) << width;
        EXPECT_LT(defaults.right, save.left) << width;
        EXPECT_EQ(save.top, defaults.top) << width;
        EXPECT_GE(defaults.left, tab.left) << width;
    }
}

TEST_F(ComptePrefsDisplay, ItComesBackOnTheTabItWasLeftOn)
{
    QLMMainWindowComptePrefsDisplay* prefs = ShowPrefs();
    ASSERT_NE(prefs, nullptr);
    prefs->GetForm().SelectPageByCode(14);
    EXPECT_EQ(prefs->NewDisplayState()->shortValue, 14);
    Show(2002);
    window->GoBack();
    prefs = dynamic_cast<QLMMainWindowComptePrefsDisplay*>(window->GetDisplay());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetForm().GetPageCode(), 14);
    EXPECT_EQ(prefs->GetForm().GetTab()->GetSelectedTab(), 5);

    // Every tab by its code; a code of no page keeps the tab shown.
    const struct {
        int16_t code;
        int16_t tab;
    } cases[] = {{2, 1}, {3, 2}, {1, 3}, {13, 4}, {18, 6}, {99, 6}, {0, 6}};
    for (const auto& c : cases) {
        QLMDisplayState state;
        state.shortValue = c.code;
        prefs->ApplyDisplayState(state);
        EXPECT_EQ(prefs->GetForm().GetTab()->GetSelectedTab(), c.tab) << c.code;
    }
}

} // namespace file_qlm_main_window_compte_prefs_display_test
