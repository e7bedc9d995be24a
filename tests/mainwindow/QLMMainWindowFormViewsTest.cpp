// The form panel views: the strip of simulations over a form, the header and
// result texts, and the form that offers its item events to the application.
#include "mainwindow/framework/QLMMainWindowDataView.h"
#include "mainwindow/framework/QLMMainWindowFormView.h"
#include "mainwindow/framework/QLMMainWindowHeaderView.h"
#include "mainwindow/framework/QLMMainWindowResultView.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPButton.h"
#include "ui/CPFormViewTextField.h"
#include "ui/CPTextField.h"

#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPRecordingPeers.h"

#include <gtest/gtest.h>

namespace {
// Simulations are numbered from 1 in this interface while the vector counts from 0, so number n
// lives at items[n - 1]. Names and values are read through at(), which throws std::out_of_range
// for a number outside 1 to the count.
class Store : public QLMMainWindowDataStore {
public:
    explicit Store(int count)
    {
        // Name and values carry the same number, so after deletions shift the positions a value
        // such as "v5" still tells which simulation it came from.
        for (int i = 1; i <= count; ++i)
            items.push_back({"Essai " + std::to_string(i), "v" + std::to_string(i)});
    }
    int16_t CountSimulations() const override { return int16_t(items.size()); }
    std::string GetSimulationName(int16_t n) const override { return items.at(size_t(n - 1)).first; }
    // The erase has no range check, so n must be between 1 and the count. Later simulations move
    // down by one: once number 2 is gone, "Essai 3" answers to 2.
    void DeleteSimulation(int16_t n) override { items.erase(items.begin() + (n - 1)); }
    int16_t AddSimulation(const std::string& name, const std::string& values) override
    {
        items.push_back({name, values});
        // The size after the push is the new simulation's own number: with two stored, the third
        // returns 3.
        return int16_t(items.size());
    }
    void StoreSimulation(int16_t n, const std::string& values) override { items.at(size_t(n - 1)).second = values; }
    std::string GetSimulationValues(int16_t n) const override { return items.at(size_t(n - 1)).second; }

    std::vector<std::pair<std::string, std::string>> items;
};

// A form reduced to one string, so that recalling and memorising can be checked by plain
// comparison.
class Form : public QLMMainWindowDataForm {
public:
    std::string GetValues() const override { return values; }
    void LoadValues(const std::string& given) override { values = given; }
    // Counting the calls lets a test require exactly one refresh for a recall.
    void Refresh() override { ++refreshed; }
    std::string values = "courant";
    int refreshed = 0;
};

class FormViews : public ::testing::Test {
protected:
    // The strip works on the caller's store, and the tests read that store back after a command.
    // Each test declares the store before the strip, so the strip is destroyed first.
    std::unique_ptr<QLMMainWindowDataView> Strip(Store& store)
    {
        return std::make_unique<QLMMainWindowDataView>(form, store, nullptr, nullptr, 1, 0, 0, 1700, 34, 0);
    }
    static std::string Title(const CPButton& button)
    {
        // A cast to a reference throws std::bad_cast if the button's peer is not a recording one,
        // so the test fails instead of reading a wrong object.
        return dynamic_cast<CPRecordingButton&>(*button.GetButton()).title;
    }
    // The visible slots' titles.
    static std::vector<std::string> Shown(const QLMMainWindowDataView& strip)
    {
        std::vector<std::string> titles;
        for (int16_t i = 1; i <= QLMMainWindowDataView::kSlots; ++i) {
            const bool visible = strip.GetTitleButton(i).IsVisible();
            // A slot's three buttons must be shown or hidden together. EXPECT lets the loop go on,
            // and the slot number is printed with a failure.
            EXPECT_EQ(strip.GetSaveButton(i).IsVisible(), visible) << i;
            EXPECT_EQ(strip.GetDeleteButton(i).IsVisible(), visible) << i;
            if (visible)
                titles.push_back(Title(strip.GetTitleButton(i)));
        }
        return titles;
    }

    // As fixture members, these exist before a test body builds its views and are destroyed after
    // the body's local views.
    CPRecordingFactory factory;
    CPRecordingPresenter presenter;
    Form form;
};

TEST_F(FormViews, TheStripShowsAtMostTenSimulationsAndTheCaptionOnlyWithNone)
{
    Store none(0);
    auto empty = Strip(none);
    EXPECT_TRUE(empty->GetCaption().IsVisible());
    EXPECT_TRUE(empty->GetSaveAsButton().IsVisible());
    EXPECT_TRUE(Shown(*empty).empty());
    EXPECT_EQ(Title(empty->GetSaveAsButton()), "Enregistrer");

    Store twelve(12);
    auto strip = Strip(twelve);
    EXPECT_FALSE(strip->GetCaption().IsVisible());
    const std::vector<std::string> shown = Shown(*strip);
    // ASSERT stops the test here because front() and back() on an empty vector are undefined.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "Essai 1");
    EXPECT_EQ(shown.back(), "Essai 10");
    // The slots' commands: recall 100-109, memorise 200-209, delete 300-309.
    EXPECT_EQ(strip->GetTitleButton(1).GetCommand(), 100u);
    // Slot n answers to its range's base plus n - 1, so the tenth memorise button gives 200 + 9 =
    // 209.
    EXPECT_EQ(strip->GetSaveButton(10).GetCommand(), 209u);
    EXPECT_EQ(strip->GetDeleteButton(3).GetCommand(), 302u);
}

TEST_F(FormViews, RecallMemoriseAndDeleteKeepTheSelection)
{
    Store store(6);
    auto strip = Strip(store);
    // Command 104 is 100 + 4, the fifth slot: its "v5" replaces "courant" in the form.
    EXPECT_TRUE(strip->DoCommand(104));
    EXPECT_EQ(strip->GetSelected(), 5);
    EXPECT_EQ(form.values, "v5");
    EXPECT_EQ(form.refreshed, 1);
    EXPECT_EQ(Shown(*strip)[4], "√ Essai 5");

    // A simulation before the selected one goes: the selection follows it.
    EXPECT_TRUE(strip->DoCommand(301));
    // Command 301 deleted slot 2, "Essai 2", so "Essai 5" moved from number 5 to number 4.
    EXPECT_EQ(strip->GetSelected(), 4);
    EXPECT_EQ(Shown(*strip), (std::vector<std::string>{"Essai 1", "Essai 3", "Essai 4", "√ Essai 5", "Essai 6"}));
    // One after it changes nothing; the selected one leaves none selected.
    EXPECT_TRUE(strip->DoCommand(304));
    EXPECT_EQ(strip->GetSelected(), 4);
    // Command 303 is slot 4, the selected "Essai 5" itself. The deletion before it, 304, took slot
    // 5, which by then held "Essai 6".
    EXPECT_TRUE(strip->DoCommand(303));
    EXPECT_EQ(strip->GetSelected(), 0);
    EXPECT_EQ(Shown(*strip), (std::vector<std::string>{"Essai 1", "Essai 3", "Essai 4"}));

    form.values = "nouveau";
    // Slot 2 now holds "Essai 3", stored at items[1]. Memorising overwrites its values with the
    // form's and also selects it, although nothing was selected before.
    EXPECT_TRUE(strip->DoCommand(201));
    EXPECT_EQ(store.items[1].second, "nouveau");
    EXPECT_EQ(strip->GetSelected(), 2);
    // The flag starts at false, so the true expected below can only come from the call.
    bool enabled = false, marked = true;
    EXPECT_TRUE(strip->GetCommandStatus(999, enabled, marked));
    EXPECT_TRUE(enabled);
}

TEST_F(FormViews, SavingUnderANewNameAsksForItAndSelectsTheNewSimulation)
{
    Store store(2);
    auto strip = Strip(store);
    Str255 text;
    // The presenter's questions are compared byte for byte, so the expected text first goes
    // through the conversion to a Pascal string.
    const std::string question(CPPStringView(CPUTF8StringToPString("Enregistrer sous quel nom ?", text)));
    // Cancelled, then confirmed empty: nothing changes.
    presenter.answer = false;
    // A usable name is typed even for the cancelled attempt, which shows that the answer alone is
    // enough to stop the save.
    presenter.typed = "Budget";
    // The command counts as handled, and returns true, even when the user cancels.
    EXPECT_TRUE(strip->DoCommand(999));
    presenter.answer = true;
    presenter.typed = "";
    EXPECT_TRUE(strip->DoCommand(999));
    EXPECT_EQ(store.items.size(), 2u);
    EXPECT_EQ(strip->GetSelected(), 0);
    // Both attempts reached the question, so the empty name is refused after the dialog.
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{question, question}));
    EXPECT_EQ(presenter.proposed, (std::vector<std::string>{"Simulation", "Simulation"}));

    presenter.typed = "Budget";
    form.values = "chiffres";
    EXPECT_TRUE(strip->DoCommand(999));
    ASSERT_EQ(store.items.size(), 3u);
    EXPECT_EQ(store.items[2], (std::pair<std::string, std::string>{"Budget", "chiffres"}));
    EXPECT_EQ(strip->GetSelected(), 3);
    // The check mark belongs to the button's title alone: the stored name compared above is plain
    // "Budget".
    EXPECT_EQ(Shown(*strip).back(), "√ Budget");
}

TEST_F(FormViews, TheHeaderPutsTheSubtitleAfterTheTitle)
{
    QLMMainWindowHeaderView header(nullptr, nullptr, 1, 0, 0, 800, 40, 0, CPPString("Emprunt"), CPPString("Simulation"));
    int16_t left = 0, top = 0;
    header.GetTitle().GetPosition(left, top);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(top, 6);
    header.GetSubtitle().GetPosition(left, top);
    // The title starts at 10 and the subtitle comes 10 after its end: 10 + width + 10 is the width
    // plus 20. A longer title therefore pushes the subtitle right.
    EXPECT_EQ(left, header.GetTitle().GetWidth() + 20);
    EXPECT_EQ(top, 13);
    auto& title = dynamic_cast<CPRecordingLabel&>(*header.GetTitle().GetStaticText());
    auto& subtitle = dynamic_cast<CPRecordingLabel&>(*header.GetSubtitle().GetStaticText());
    EXPECT_EQ(title.title, "Emprunt");
    EXPECT_EQ(subtitle.title, "Simulation");
    EXPECT_EQ(title.fontSize, 22);
    EXPECT_EQ(subtitle.fontSize, 14);
    EXPECT_EQ(CPPStringView(header.GetImageName()), "formView_header.png");
}

// Ends of editing and replays go to the application first; other events do not.
class Application : public QLMMainWindowFormEvents {
public:
    bool AcceptFormItemEvent(CPFormView&, CPFormViewItem&, int16_t kind) override
    {
        kinds.push_back(kind);
        return accept;
    }
    std::vector<int16_t> kinds;
    // Left true in the test below, which therefore follows the path of an accepted event.
    bool accept = true;
};

TEST_F(FormViews, TheFormOffersEndsOfEditingAndReplaysToTheApplication)
{
    Application application;
    QLMMainWindowFormView form(&application, nullptr, nullptr, 1, 0, 0, 400, 300, 0);
    // The text "12,50" has five characters, which is where the selection's end of 5 comes from.
    CPFormViewTextField field(&form, &form, CPPString("12,50"), 1, 10, 10, 100, 22, 0);
    // The two kinds that must not reach the application come first and last, around the two that
    // must. The recorded list also checks their order.
    for (int16_t kind : {kFormChangeValue, kFormChangeEndEditing, kFormChangeReplay, kFormChangeText})
        form.HandleItemChanged(&form, &field, kind);
    EXPECT_EQ(application.kinds, (std::vector<int16_t>{kFormChangeEndEditing, kFormChangeReplay}));
    auto* control = dynamic_cast<CPTextControl*>(static_cast<CPFormViewItem&>(field).GetControl());
    ASSERT_NE(control, nullptr);
    // Starting at -1 keeps an untouched variable from passing for a real selection bound.
    int16_t start = -1, end = -1;
    ASSERT_TRUE(control->GetSelection(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5) << "an accepted end of editing selects the whole field";

    // Without an application the form must still take an end of editing. Nothing is compared: the
    // call only has to return.
    QLMMainWindowFormView alone(nullptr, nullptr, nullptr, 2, 0, 0, 400, 300, 0);
    alone.HandleItemChanged(&alone, &field, kFormChangeEndEditing);
}
} // namespace
