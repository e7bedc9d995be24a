/*
 * Drives CPActionHandler through posting, undo, redo and failure, then checks the alerts and
 * prompts that report errors. A fixture test posts a TestAction, which logs its calls in Calls,
 * and sends the undo command; FakeMenus receives the item's text and CPRecordingPresenter the
 * alerts, so a result is read back from those three places. The fixture's member order matters,
 * because the handler may still hold an action that refers to Calls. The plain tests further down
 * run without the fixture and so have no menus or presenter except those they build themselves.
 */
#include "core/CPAction.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPPString.h"

#include "CPTestAlerts.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The menu bar as the handler sees it.
class FakeMenus : public CPMenuCommandTexts {
public:
    // Registers itself and keeps whatever was installed before, which the destructor puts back.
    // items is declared ahead of fPrevious, so the map is filled before the fake can be reached.
    FakeMenus() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~FakeMenus() override { CPSetMenuCommandTexts(fPrevious); }

    bool SetCommandText(CPCommandID command, ConstStringPtr text) override
    {
        // Tested before the assignment because operator[] would otherwise create an entry for an
        // unknown command.
        if (!items.count(command))
            return false;
        items[command] = std::string(CPPStringView(text));
        return true;
    }
    bool GetCommandText(CPCommandID command, StringPtr out) override
    {
        if (!items.count(command))
            return false;
        CPSetPString(out, items[command]);
        return true;
    }

    // The "?" equals none of the expected texts, so an item that the handler never wrote makes the
    // comparison fail.
    std::map<CPCommandID, std::string> items{{kCPUndoCommand, "?"}};

private:
    CPMenuCommandTexts* fPrevious;
};

// Kept apart from the action so that a deletion can still be read after the action is gone.
struct Calls {
    std::vector<std::string> log;
    int deleted = 0;
};

class TestAction : public CPAction {
public:
    // Undo "Annuler ^1", redo "Refaire ^1" (list 271 items 3 and 7).
    explicit TestAction(Calls& calls) : CPAction(271, 3, 271, 7), fCalls(calls) {}
    ~TestAction() override { ++fCalls.deleted; }

    bool Do() override { return Run("Do", doResult); }
    bool Undo() override { return Run("Undo", undoResult); }
    bool Redo() override { return Run("Redo", redoResult); }

    // Results handed back by Run. They are changed through the concrete TestAction pointer, before
    // the action is converted to a CPAction pointer for posting.
    bool doResult = true;
    bool undoResult = true;
    bool redoResult = true;
    // Consulted by Do, Undo and Redo alike. To make Undo alone fail, set it after the action has
    // been posted.
    std::function<void()> raise;

private:
    // Logs first, so a call that ends in an exception still appears in the log. An empty raise is
    // skipped, since invoking an empty std::function would itself throw.
    bool Run(const char* what, bool result)
    {
        fCalls.log.push_back(what);
        if (raise)
            raise();
        return result;
    }
    Calls& fCalls;
};

class ActionTest : public ::testing::Test {
protected:
    // The undo item's text and state as the menu would show them.
    std::pair<std::string, bool> Menu()
    {
        bool enabled = true, marked = false;
        EXPECT_TRUE(handler.GetCommandStatus(kCPUndoCommand, enabled, marked));
        return {menus.items[kCPUndoCommand], enabled};
    }
    std::unique_ptr<CPAction> NewAction() { return std::make_unique<TestAction>(calls); }

    // Members are destroyed in reverse order: handler goes first, and an action it still owns then
    // increments calls.deleted, so calls has to be declared before handler.
    FakeMenus menus;
    CPRecordingPresenter alerts;
    Calls calls;
    CPActionHandler handler{this};
};

TEST_F(ActionTest, DoneUndoneRedoneWithItsMenuTexts)
{
    EXPECT_EQ(Menu(), std::make_pair(std::string("Annuler"), false));
    auto action = NewAction();
    // Taken before posting, because PostAction empties the caller's pointer when it accepts the
    // action.
    CPAction* kept = action.get();
    EXPECT_TRUE(handler.PostAction(action));
    EXPECT_EQ(action, nullptr);
    EXPECT_EQ(handler.GetLastAction(), kept);
    EXPECT_EQ(handler.GetOwner(), this);
    EXPECT_EQ(Menu(), std::make_pair(std::string("Annuler ^1"), true));

    // One command serves both directions: it undoes after Do or Redo and redoes after Undo, and
    // the item's text names the next step. ProcessCommand and DoCommand are both used to show that
    // they lead to the same place.
    EXPECT_TRUE(handler.ProcessCommand(kCPUndoCommand));
    EXPECT_EQ(Menu(), std::make_pair(std::string("Refaire ^1"), true));
    EXPECT_TRUE(handler.DoCommand(kCPUndoCommand));
    EXPECT_EQ(Menu(), std::make_pair(std::string("Annuler ^1"), true));
    EXPECT_TRUE(handler.DoCommand(kCPUndoCommand));
    EXPECT_EQ(Menu(), std::make_pair(std::string("Refaire ^1"), true));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"Do", "Undo", "Redo", "Undo"}));
    EXPECT_TRUE(alerts.shown.empty());

    Str255 text;
    handler.GetCommandText(kCPUndoCommand, text);
    EXPECT_EQ(CPPStringView(text), "Refaire ^1");
    // 999 has no entry in FakeMenus, so the text comes back with length byte 0 instead of keeping
    // "Refaire ^1".
    handler.GetCommandText(999, text);
    EXPECT_EQ(text[0], 0);
    // Undo and redo work on the one posted object; nothing is deleted along the way.
    EXPECT_EQ(calls.deleted, 0);
}

TEST_F(ActionTest, PostingNullDeletesThePreviousAction)
{
    auto action = NewAction();
    handler.PostAction(action);
    std::unique_ptr<CPAction> none;
    // A null post counts as not done, yet it still clears the handler: the old action is deleted
    // and the item is disabled.
    EXPECT_FALSE(handler.PostAction(none));
    EXPECT_EQ(calls.deleted, 1);
    EXPECT_EQ(Menu(), std::make_pair(std::string("Annuler"), false));
}

TEST_F(ActionTest, FailedDoIsNeitherKeptNorDeleted)
{
    auto first = NewAction();
    handler.PostAction(first);
    auto action = std::make_unique<TestAction>(calls);
    action->doResult = false;
    // PostAction needs an lvalue of the base pointer type that it can empty, so the TestAction is
    // configured first and converted afterwards.
    std::unique_ptr<CPAction> posted(std::move(action));
    EXPECT_FALSE(handler.PostAction(posted));
    ASSERT_NE(posted, nullptr); // still the caller's
    EXPECT_EQ(calls.deleted, 1); // the first one is gone all the same
    EXPECT_EQ(handler.GetLastAction(), nullptr);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(Menu(), std::make_pair(std::string("Annuler"), false));
}

TEST_F(ActionTest, FailedUndoLeavesTheHandlerSpent)
{
    auto action = std::make_unique<TestAction>(calls);
    action->undoResult = false;
    std::unique_ptr<CPAction> posted(std::move(action));
    handler.PostAction(posted);
    // After a failed undo neither direction is available. The action stays owned by the handler,
    // which is why deletion is only counted after ClearLastAction.
    EXPECT_FALSE(handler.UndoLastAction());
    EXPECT_EQ(Menu(), std::make_pair(std::string("Annuler"), false));
    EXPECT_FALSE(handler.ProcessCommand(kCPUndoCommand));
    EXPECT_TRUE(handler.DoCommand(kCPUndoCommand)); // answered, does nothing
    EXPECT_EQ(calls.log, (std::vector<std::string>{"Do", "Undo"}));
    EXPECT_NE(handler.GetLastAction(), nullptr);
    handler.ClearLastAction();
    EXPECT_EQ(calls.deleted, 1);
}

TEST_F(ActionTest, ExceptionsOfUndoReachTheCallerWithTheFlagsUnchanged)
{
    auto action = std::make_unique<TestAction>(calls);
    TestAction* raw = action.get();
    std::unique_ptr<CPAction> posted(std::move(action));
    handler.PostAction(posted);
    // Set through the raw pointer once Do has succeeded, so the exception comes from Undo. Unlike
    // an exception in Do, it passes through the handler without an alert, and undo stays
    // available.
    raw->raise = [] { CPThrowCode(1); };
    EXPECT_THROW(handler.DoCommand(kCPUndoCommand), CPErrorCode);
    EXPECT_TRUE(handler.CanUndo());
    EXPECT_FALSE(handler.CanRedo());
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ActionTest, OtherCommandsAreNotAnswered)
{
    bool enabled = false, marked = false;
    EXPECT_FALSE(handler.GetCommandStatus(12, enabled, marked));
    EXPECT_FALSE(handler.DoCommand(12));
    EXPECT_FALSE(handler.ProcessCommand(12));
}

// A handler that answers its command as disabled.
class DisabledHandler : public CPCommandHandler {
public:
    bool GetCommandStatus(CPCommandID, bool& enabled, bool&) override
    {
        // ProcessCommand has to consult this status before DoCommand; done would become 1 if it
        // executed a disabled command.
        enabled = false;
        return true;
    }
    bool DoCommand(CPCommandID) override
    {
        ++done;
        return true;
    }
    int done = 0;
};

TEST(CommandHandler, DisabledCommandIsNotExecuted)
{
    DisabledHandler handler;
    EXPECT_FALSE(handler.ProcessCommand(5));
    EXPECT_EQ(handler.done, 0);
}

TEST(CommandHandler, WithoutMenusTextsAreIgnoredAndEmpty)
{
    DisabledHandler handler;
    // Starts as a Pascal string of length 3, so the final 0 shows that the getter cleared the
    // buffer and did not merely leave it alone.
    Str255 text = {3, 'a', 'b', 'c'};
    handler.SetCommandText(11, text);
    handler.GetCommandText(11, text);
    EXPECT_EQ(text[0], 0);
}

TEST(CommandHandler, StackCurrentCommandRestoresTheVariable)
{
    CPCommandID current = 4;
    {
        CPStackCurrentCommand guard(current, 11);
        EXPECT_EQ(current, 11);
    }
    EXPECT_EQ(current, 4);
}

// ---- the catching convention, through PostAction

TEST_F(ActionTest, ErrorsRaisedByDoAreReportedByOneAlert)
{
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::vector<std::string> shown;
    };
    // Code 0 is silent in both forms. A nonzero code is put in front of the message, and a list
    // exception built without a code reports 1. The last two carry no code: throw 8 raises an int,
    // and a handler for another integer type does not match it, so no number is shown.
    const Case cases[] = {
        {"bare 0", [] { CPThrowCode(0); }, {}},
        {"bare 8", [] { CPThrowCode(8); }, {"Erreur : 8, Une erreur est intervenue\xCA!"}},
        {"bare -39", [] { CPThrowCode(-39); }, {"Erreur : -39, Une erreur est intervenue\xCA!"}},
        {"exception 7", [] { throw CPException(7); }, {"Erreur : 7, Une erreur est intervenue\xCA!"}},
        {"exception with code 0", [] { throw CPException(0, 258, 9); }, {}},
        {"exception from a list", [] { throw CPException(258, 9); }, {"Erreur : 1, Date incorrecte\xCA!"}},
        {"other exception", [] { throw std::runtime_error("x"); }, {"Une erreur est intervenue\xCA!"}},
        {"another integer type", [] { throw 8; }, {"Une erreur est intervenue\xCA!"}},
    };
    // A failed post leaves the handler empty and the action with posted, which frees it at the end
    // of each turn, so every case starts from the same state.
    for (const Case& c : cases) {
        alerts.shown.clear();
        auto action = std::make_unique<TestAction>(calls);
        action->raise = c.raise;
        std::unique_ptr<CPAction> posted(std::move(action));
        EXPECT_FALSE(handler.PostAction(posted)) << c.what;
        EXPECT_NE(posted, nullptr) << c.what;
        EXPECT_EQ(alerts.shown, c.shown) << c.what;
        EXPECT_EQ(handler.GetLastAction(), nullptr) << c.what;
    }
}

TEST(Exception, CarriesItsCodeAndMessage)
{
    CPException seven(7);
    EXPECT_EQ(seven.GetCode(), 7);
    EXPECT_EQ(CPPStringView(seven.GetMessage()), "Une erreur est intervenue\xCA!");
    // Built from a list or a text alone, an exception takes code 1. Its message keeps the plain
    // blank; the no-break space appears only once the error alert is made.
    CPException date(258, 9);
    EXPECT_EQ(date.GetCode(), 1);
    EXPECT_EQ(CPPStringView(date.GetMessage()), "Date incorrecte !");
    const unsigned char text[] = {4, 'o', 'u', 'p', 's'};
    EXPECT_EQ(CPException(text).GetCode(), 1);
    // The temporary exception lives until the end of the full expression, long enough for the view
    // into its message to be compared.
    EXPECT_EQ(CPPStringView(CPException(-43, text).GetMessage()), "oups");
}

TEST(Exception, ReportingOutsideAnActionAndWithNothingCaught)
{
    CPRecordingPresenter alerts;
    try {
        CPThrowCode(8);
    } catch (...) {
        CPReportCaughtException();
    }
    // A null exception pointer stands for nothing caught and adds no alert, so only the report of
    // code 8 remains.
    CPReportException(nullptr);
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"Erreur : 8, Une erreur est intervenue\xCA!"}));
}

// ---- alerts and prompts

TEST(Alerts, ErrorTextIsClippedAndItsFinalMarkStaysWithItsWord)
{
    Str255 message;
    // The prefix "Erreur : 12, " takes 13 bytes, which leaves room for 242 of the 255 m's in a
    // Str255. The 14 bytes compared below are the prefix and the first m.
    CPSetPString(message, std::string(255, 'm'));
    Str255 out;
    CPMakeErrorAlertText(12, message, out);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(CPPStringView(out).substr(0, 14), "Erreur : 12, m");

    // The blank before a final mark becomes a no-break space; a final blank stays.
    CPSetPString(message, "x !");
    CPMakeErrorAlertText(-43, message, out);
    EXPECT_EQ(CPPStringView(out), "Erreur : -43, x\xCA!");
    CPSetPString(message, "fin ");
    CPMakeErrorAlertText(-1, message, out);
    EXPECT_EQ(CPPStringView(out), "Erreur : -1, fin ");
}

TEST(Alerts, PromptsGoToThePresenterOrAnswerNo)
{
    Str255 answer;
    CPSetPString(answer, "avant");
    // No presenter exists yet, so questions are answered with no and the text buffer keeps
    // "avant".
    EXPECT_FALSE(CPAskYesNoFromList(258, 9));
    EXPECT_FALSE(CPAskTextFromList(258, 9, answer));
    EXPECT_EQ(CPPStringView(answer), "avant");
    EXPECT_FALSE(CPAskOkCancel(answer));
    CPShowAlertFromList(258, 9); // logged

    CPRecordingPresenter alerts;
    alerts.typed = "après";
    EXPECT_TRUE(CPAskYesNoFromList(258, 9));
    EXPECT_TRUE(CPAskTextFromList(258, 9, answer));
    EXPECT_EQ(CPPStringView(answer), "après");
    // Prompts land in asked and plain alerts in shown. Neither gets the error prefix or the
    // no-break space.
    EXPECT_EQ(alerts.asked, (std::vector<std::string>{"Date incorrecte !", "Date incorrecte !"}));
    CPShowAlertFromList(258, 9);
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"Date incorrecte !"}));
}

} // namespace
