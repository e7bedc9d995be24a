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
#include "ui/CPPopUpButton.h"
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
