// The group display base through a probe display over a model that records
// its commands: the "Groupe" menu, the title and the group command table.
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include "app/QLMDisplayFactoryTable.h"
#include "mainwindow/group/QLMGroupeCommands.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_main_window_groupe_display_test {

namespace {

// A model that takes every command and keeps those executed.
class ProbeModel : public CPCommandHandler {
public:
    bool GetCommandStatus(CPCommandID, bool& enabled, bool& marked) override
    {
        enabled = true;
        marked = true;
        return true;
    }
    bool DoCommand(CPCommandID command)
    {
        done.push_back(command);
        return true;
    }
    std::vector<CPCommandID> done;
};

class ProbeGroupeDisplay : public ProbeModel, public QLMMainWindowGroupeDisplay_T<ProbeModel> {
public:
    ProbeGroupeDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                       QLMMainWindowGroup& face, QLMUserPreferences& group)
        : QLMMainWindowGroupeDisplay_T<ProbeModel>(this, window, itemId, displayId, container, face, group, nullptr)
    {
    }
    ~ProbeGroupeDisplay() override { LeaveMainWindow(); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowGroupeDisplay_T<ProbeModel>::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return ExecuteCommand(command); }
};

class GroupeDisplays : public QLMGroupeDisplayTest {
protected:
    GroupeDisplays()
    {
        for (const QLMDisplayRow& row : QLMDisplayRows())
            if (row.document == QLMDisplayDocument::group)
                QLMRegisterGroupeDisplay<ProbeGroupeDisplay>(application.GetDisplayMakers(), row.className);
    }
    struct Status {
        bool handled;
        bool enabled;
        bool marked;
    };
    Status StatusOf(QLMMainWindowDisplay& display, CPCommandID command)
    {
        Status s{false, false, false};
        s.handled = display.GetCommandStatus(command, s.enabled, s.marked);
        return s;
    }
};

TEST_F(GroupeDisplays, AGroupDisplayPutsTheGroupMenuAndTakesTheGroupsFileName)
{
    QLMMainWindowDisplay* display = Show(1004);
    ASSERT_NE(dynamic_cast<ProbeGroupeDisplay*>(display), nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 3}));
    EXPECT_EQ(factory.titled.TitleOf(1000), "Groupe");
    Str255 title;
    display->GetTitle(title);
    EXPECT_EQ(CPPStringToUTF8String(title), "Maison.soc") << "the extension stays";
    // Another group display: still one "Groupe" menu.
    Show(1005);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 3}));
    // The start page's display takes it away.
    window->ShowDocumentItem(kQLMWelcomeItem, false, true);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(GroupeDisplays, TheCommandsFollowTheGroupAndTheDisplayShown)
{
    auto* display = dynamic_cast<ProbeGroupeDisplay*>(Show(1002));
    ASSERT_NE(display, nullptr);
    for (const QLMGroupeCommand& row : QLMGroupeCommands()) {
        if (row.status != QLMGroupeCommand::group || row.execution != QLMGroupeCommand::show)
            continue;
        const Status s = StatusOf(*display, row.command);
        EXPECT_TRUE(s.handled && s.enabled) << row.command;
        EXPECT_EQ(s.marked, row.command == 2028) << row.command << " while 1002 shows";
    }
    EXPECT_TRUE(StatusOf(*display, 2106).enabled) << "the business group reports VAT support";

    // "Liste des comptes" shows 1001 and is marked there.
    EXPECT_TRUE(display->DoCommand(2028));
    EXPECT_EQ(window->GetDisplayId(), 1001);
    display = dynamic_cast<ProbeGroupeDisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(StatusOf(*display, 2028).marked);
    EXPECT_FALSE(StatusOf(*display, 2009).marked);
    // The command of the display shown leaves it as it is.
    EXPECT_TRUE(display->DoCommand(2028));
    EXPECT_EQ(window->GetDisplay(), display);

    // Swallowed: 3029, 3031, 2010 and the working-history date (1034), which a group has not (its accounts'
    // displays have theirs); the model never sees them.
    for (CPCommandID command : {3029, 3031, 2010, 1034})
        EXPECT_TRUE(display->DoCommand(command)) << command;
    EXPECT_TRUE(display->done.empty());
    for (CPCommandID command : {2010, 1034}) {
        const Status swallowed = StatusOf(*display, command);
        EXPECT_TRUE(swallowed.handled) << command;
        EXPECT_FALSE(swallowed.enabled) << command;
    }

    // Not answered by the table: the model's answer and execution.
    EXPECT_TRUE(StatusOf(*display, 3029).marked) << "the status of 3029 is the model's";
    EXPECT_TRUE(display->DoCommand(2002));
    EXPECT_TRUE(display->DoCommand(2014));
    EXPECT_EQ(display->done, (std::vector<CPCommandID>{2002, 2014}));

    // The set-editing commands and the currency update show their displays.
    EXPECT_TRUE(display->DoCommand(3026));
    EXPECT_EQ(window->GetDisplayId(), 1907);
    display = dynamic_cast<ProbeGroupeDisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->DoCommand(2021));
    EXPECT_EQ(window->GetDisplayId(), 1909);
}

// "Détail d'une catégorie…" and the other rows whose display the factory does
// not build: the model (and through it the group) answers, the display stays.
TEST_F(GroupeDisplays, ARowWhoseDisplayIsNotBuiltLeavesTheCommandToTheModel)
{
    auto* display = dynamic_cast<ProbeGroupeDisplay*>(Show(1004));
    ASSERT_NE(display, nullptr);
    std::vector<CPCommandID> unbuilt;
    for (const QLMGroupeCommand& row : QLMGroupeCommands())
        if (row.execution == QLMGroupeCommand::show && !QLMFindDisplayRow(row.displayId))
            unbuilt.push_back(row.command);
    ASSERT_NE(std::find(unbuilt.begin(), unbuilt.end(), 2151), unbuilt.end());
    for (CPCommandID command : unbuilt) {
        EXPECT_TRUE(StatusOf(*display, command).enabled) << command;
        EXPECT_TRUE(display->DoCommand(command)) << command;
        EXPECT_EQ(window->GetDisplay(), display) << command;
    }
    EXPECT_EQ(display->done, unbuilt);
    EXPECT_EQ(window->GetDisplayId(), 1004);
}

TEST_F(GroupeDisplays, WithoutAGroupOnlyThePreferencesAndTheAssistantStayEnabled)
{
    Show(1, false);
    ASSERT_NE(window->GetDisplayArea(), nullptr);
    CPPane& container = *window->GetDisplayArea();
    ProbeGroupeDisplay display(*window, kQLMGroupItem, 1004, container, *face, group);
    for (const QLMGroupeCommand& row : QLMGroupeCommands()) {
        if (row.status == QLMGroupeCommand::none)
            continue;
        const Status s = StatusOf(display, row.command);
        EXPECT_TRUE(s.handled) << row.command;
        EXPECT_EQ(s.enabled, row.command == 2002 || row.command == 2004) << row.command;
    }
}

} // namespace

}  // namespace file_qlm_main_window_groupe_display_test
