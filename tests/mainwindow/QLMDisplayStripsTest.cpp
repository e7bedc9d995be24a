// A strip's button runs its command as the menu item of the same command
// does, wherever it is handled: "Assistant de création de compte" of "Liste
// des comptes" (command 2, the container's) did nothing while "Fichier" >
// "Nouveau compte…" opened the assistant. For every button of the strips of
// "Liste des comptes", "Devis / BL / Factures" and an account's register: a
// command the window passes on to the application reaches it from the button.
#include "app/QLMMainWindowContainerView.h"
#include "mainwindow/group/QLMGroupeDisplays.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "ui/CPButton.h"
#include "app/QLMDisplayFactoryTable.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace file_qlm_display_strips_test {

namespace {

// The strip's plain buttons (not its pull-downs, whose menus hold the commands).
std::vector<CPButton*> ButtonsOf(const CPViewToolbarView& strip)
{
    std::vector<CPButton*> out;
    CPPane* pane = nullptr;
    for (uint32_t i = 1; strip.GetPaneAt(i, pane); ++i)
        if (auto* button = dynamic_cast<CPButton*>(pane); button && !dynamic_cast<CPPullDownButton*>(pane))
            out.push_back(button);
    return out;
}

// Each button's command, clicked, then chosen as the window takes a menu item's, the display
// shown anew before each (a command may show another): where the menu's reaches the
// application, the button's does too. Answers how many buttons it compared.
int CompareWithMenu(const std::function<const CPViewToolbarView&()>& show, QLMMainWindow& window,
                    std::vector<CPCommandID>& reached, const char* display)
{
    int clicked = 0;
    for (size_t i = 0; i < ButtonsOf(show()).size(); ++i) {
        const CPCommandID command = ButtonsOf(show())[i]->GetCommand();
        auto reachedNow = [&] { return std::count(reached.begin(), reached.end(), command) > 0; };
        reached.clear();
        CPButton& button = *ButtonsOf(show())[i];
        // A button of the list itself ("Présentation d'origine") acts on it: no menu item carries its command.
        bool enabled = false, marked = false;
        const bool ownTarget = button.GetCommandStatus(command, enabled, marked);
        button.HandleAction();
        const bool byButton = reachedNow();
        ++clicked;
        if (ownTarget && !byButton)
            continue;
        show();
        reached.clear();
        window.DoCommand(command);
        EXPECT_EQ(byButton, reachedNow()) << display << ": command " << command;
    }
    return clicked;
}

class GroupeStrips : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMLayoutsTestGroup> {
protected:
    GroupeStrips() { QLMRegisterGroupeDisplays(application.GetDisplayMakers()); }
};

TEST_F(GroupeStrips, EachButtonOfTheAccountsListAndTheInvoicesRunsItsCommandAsTheMenuDoes)
{
    auto* rudavar = dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(Show(1001));
    ASSERT_NE(rudavar, nullptr);
    application.commands.clear();
    // "Assistant de création de compte": the container's command 2.
    auto buttons = ButtonsOf(rudavar->GetToolbar());
    auto creation = std::find_if(buttons.begin(), buttons.end(), [](CPButton* b) { return b->GetCommand() == 2; });
    ASSERT_NE(creation, buttons.end());
    (*creation)->HandleAction();
    EXPECT_EQ(application.commands, (std::vector<CPCommandID>{2}));
    auto strip = [this](int16_t id) {
        return [this, id]() -> const CPViewToolbarView& {
            QLMMainWindowDisplay* shown = Show(id);
            if (auto* list = dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(shown))
                return list->GetToolbar();
            return dynamic_cast<QLMMainWindowGroupeFacturesDisplay&>(*shown).GetToolbar();
        };
    };
    EXPECT_GE(CompareWithMenu(strip(1001), *window, application.commands, "1001"), 4);
    EXPECT_GE(CompareWithMenu(strip(3012), *window, application.commands, "3012"), 3);
}

// Every segment drawn as a picture under that container, with the name a reader hears ("" for none), as
// "picture: name".
void PictureSegments(const CPPaneContainer& container, std::vector<std::string>& out)
{
    CPPane* pane = nullptr;
    for (uint32_t i = 1; container.GetPaneAt(i, pane); ++i) {
        if (auto* control = dynamic_cast<CPSegmentedControl*>(pane)) {
            for (const CPRecordingSegments::Segment& segment :
                 dynamic_cast<CPRecordingSegments&>(*control->GetSegmentedControl()).segments)
                if (!segment.image.empty())
                    out.push_back(segment.image + ": " + segment.tip);
        }
        if (auto* inner = dynamic_cast<CPPaneContainer*>(pane))
            PictureSegments(*inner, out);
    }
}

// A picture segment says what it does, as its command's menu item or, without one, the program's own text for it:
// the schedule's arrows read "Mois précédent" and "Mois suivant", never an unnamed button, in every group display.
TEST_F(GroupeStrips, EveryPictureSegmentOfTheGroupsDisplaysIsNamed)
{
    std::vector<std::string> unnamed;
    for (const QLMDisplayRow& row : QLMDisplayRows()) {
        if (row.document != QLMDisplayDocument::group)
            continue;
        try {
            Show(row.first);
        } catch (...) {
            // A display this group cannot show (its lists' files are not here) has no strip to read.
            continue;
        }
        if (window->GetDisplayId() != row.first)
            continue;
        std::vector<std::string> segments;
        PictureSegments(*window->GetWindow(), segments);
        for (const std::string& segment : segments)
            if (segment.back() == ' ')
                unnamed.push_back(std::to_string(row.first) + " " + segment);
        if (row.first == 1004) {
            EXPECT_EQ(segments, (std::vector<std::string>{"vtb_nav_previous.png: Mois précédent",
                                                          "vtb_nav_next.png: Mois suivant"}))
                << "the schedule's strip";
        }
    }
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

using CompteStrips = QLMCompteDisplayTest;

TEST_F(CompteStrips, EachButtonOfTheRegisterRunsItsCommandAsTheMenuDoes)
{
    ASSERT_NE(dynamic_cast<QLMMainWindowCompteListDisplay*>(Show(2001)), nullptr);
    auto strip = [this]() -> const CPViewToolbarView& {
        return dynamic_cast<QLMMainWindowCompteListDisplay&>(*Show(2001)).GetToolbar();
    };
    EXPECT_GE(CompareWithMenu(strip, *window, application.commands, "register"), 2);
}

} // namespace

} // namespace file_qlm_display_strips_test
