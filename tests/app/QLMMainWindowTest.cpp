/*
 * Runs main windows against recording peers and checks what they show, store and forward. The
 * fixture's application registers probe displays for the classes of the display table, so each
 * test can read from the probes how often they were refreshed, had a state applied or were asked a
 * command. Groups and accounts are plain test objects on the stack, to which the application and
 * the windows hold bare pointers. A test therefore sets them up before it shows anything and
 * deletes its window before they leave scope. The controller tests instead hand an application of
 * their own to a MainController and let it be destroyed by the termination call.
 */
#include "app/MainController.h"
#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowCompteItem.h"
#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "app/QLMMainWindowMessageView.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMMainWindowSplitView.h"
#include "app/QLMStartApplication.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "records/OperationRecords.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPButton.h"
#include "ui/CPSplitView.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindowToolbar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Counts into the fixture's own counter through a reference, so this object must not outlive the
// fixture; TearDown takes it out of service while the counter still exists.
class CountingBeeps : public CPPlatformServices {
public:
    explicit CountingBeeps(int& count) : fCount(count) {}
    void Beep() override { ++fCount; }

private:
    int& fCount;
};

// A display that records what the factory does with it.
class ProbeDisplay : public QLMMainWindowDisplay {
public:
    using QLMMainWindowDisplay::QLMMainWindowDisplay;
    // Called here and not left to the base destructor, because during this body the object is
    // still a ProbeDisplay: virtual calls made on the way out still reach the overrides of this
    // class, RemoveMenus among them.
    ~ProbeDisplay() override { LeaveMainWindow(); }
    using QLMMainWindowDisplay::SetLowerPane;
    using QLMMainWindowDisplay::SetSplitView;
    void GetTitle(StringPtr out) const override { CPUTF8StringToPString(title, out); }
    // Each state gets the next number of a counter shared by the probes, so the state made last is
    // the one whose value equals gStatesMade. That lets a test tell a fresh state from an older
    // one under the same key.
    std::unique_ptr<QLMDisplayState> NewDisplayState() override
    {
        auto state = std::make_unique<QLMDisplayState>();
        state->value = ++gStatesMade;
        return state;
    }
    // The state's content is ignored; the count alone shows that the window chose to restore and
    // not to refresh. Both ways of being shown end in Ask, since a display asks its parameters
    // either way.
    void ApplyDisplayState(const QLMDisplayState&) override
    {
        ++applied;
        Ask();
    }
    void Refresh() override
    {
        ++refreshed;
        Ask();
    }
    // As a report asks its parameters in a window at every showing.
    void Ask()
    {
        // The window decides when the callback runs, at once or after the segment is pressed, so
        // the count goes up at the asking and not at the showing. The callback reaches the counter
        // through this display, which must still exist when it runs.
        if (asks)
            GetMainWindow().AskOnceShown(*this, [this] { ++*asks; });
    }
    void RemoveMenus() override
    {
        // A null pointer means nobody counts; a test sets it just before it destroys the display.
        if (removedMenus)
            ++*removedMenus;
    }
    // Takes the search command and notes the text it finds in the toolbar;
    // as a sub-display, every command it is offered.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        // This comes before the base class so that a sub-display logs precisely what its owner let
        // through, with no filtering of its own in between.
        if (offered) {
            offered->push_back(command);
            enabled = true;
            return true;
        }
        if (QLMMainWindowDisplay::GetCommandStatus(command, enabled, marked))
            return true;
        // The flag is set for whatever command gets here, so the return value is what counts: true
        // for the search command, false for a command the probe does not know.
        enabled = true;
        return command == kCPSearchCommand;
    }
    bool ExecuteCommand(CPCommandID command) override
    {
        // Executed commands go to a list of this sub-display, while the status requests go to its
        // owner's list, so one command asked and then executed leaves one entry in each.
        if (offered) {
            executed.push_back(command);
            return true;
        }
        if (QLMMainWindowDisplay::ExecuteCommand(command))
            return true;
        if (command != kCPSearchCommand)
            return false;
        // The text is read from the window at the moment the command arrives, not passed with it,
        // so an emptied search field is noted as an empty string.
        searches.push_back(GetMainWindow().GetWindow()->GetSearchString());
        return true;
    }
    // Sub-displays that hear every command they are offered.
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override
    {
        auto sub = std::make_unique<ProbeDisplay>(GetMainWindow(), 0, 0, container, nullptr);
        // The log belongs to the owner and not to the sub-display, so it survives when another
        // sub-display takes this one's place.
        sub->offered = &subOffered;
        sub->kind = kind;
        return sub;
    }
    std::vector<std::string> searches;
    // The four hooks append short marks to one string, so a test compares both which hooks ran and
    // in what order: an expansion announced at both ends reads "we de ".
    void WillCollapseLowerPane() override { hooks += "wc "; }
    void DidCollapseLowerPane() override { hooks += "dc "; }
    void WillExpandLowerPane() override { hooks += "we "; }
    void DidExpandLowerPane() override { hooks += "de "; }
    std::string title = "Probe";
    int applied = 0;
    int refreshed = 0;
    int* asks = nullptr;
    int* removedMenus = nullptr;
    int16_t kind = 0;
    std::vector<CPCommandID>* offered = nullptr;
    std::vector<CPCommandID> subOffered;
    std::vector<CPCommandID> executed;
    std::string hooks;
    // A strip over the display: three buttons 100 wide at its left, two at its right.
    void AddStrip()
    {
        CPPane& container = GetContainer();
        // The strip takes the container's present width and then follows it, so moving the side
        // lists' divider changes the room its buttons have.
        strip = std::make_unique<CPViewToolbarView>(nullptr, &container, 21, 0, 0, container.GetWidth(),
                                                    CPViewToolbarView::kHeight, kCPWidthFollows, false);
        for (const uint8_t placement : {kCPToolbarItemLeft, kCPToolbarItemLeft, kCPToolbarItemLeft,
                                        kCPToolbarItemRight, kCPToolbarItemRight})
            stripButtons.push_back(&strip->AddButton(
                std::make_unique<CPButton>(nullptr, nullptr, 0, nullptr, strip.get(), 0, 0, 4, 100, 24, 0, false,
                                           nullptr),
                placement));
    }
    std::unique_ptr<CPViewToolbarView> strip;
    // Bare pointers for looking at the buttons' positions; the strip owns them. Indexes 0 to 2 are
    // the left group, 3 and 4 the right one.
    std::vector<CPButton*> stripButtons;
    // Shared by all tests of the process and never set back, so a test compares a state's value
    // with the counter as it stands and not with a fixed number.
    static inline int32_t gStatesMade = 0;
};

// A group whose accounts are given by their file paths alone. Positions start at 1 and the id is
// 127 plus the position, so the first account has id 128 and the second 129.
class TestGroup : public QLMMainWindowGroup {
public:
    // Files of the accounts at each position; empty: the file cannot be found.
    explicit TestGroup(std::vector<std::string> files) : fFiles(std::move(files)) {}
    void GetFileName(StringPtr out) const override { CPUTF8StringToPString("Entreprise.qlm", out); }
    int16_t GetCompteCount() const override { return int16_t(fFiles.size()); }
    bool GetCompteIdAt(int16_t position, ResID& out) const override
    {
        // The id is written even for a position out of range; the caller has to go by the result.
        // With two accounts, position 3 writes 130 and answers false.
        out = ResID(127 + position);
        return position >= 1 && position <= GetCompteCount();
    }
    bool GetCompteFileSpec(int16_t position, CPFileSpec& out, bool) override
    {
        // The range is tested first, since the index into the vector is the position less one and
        // would be out of bounds for 0 or for a position past the end.
        return position >= 1 && position <= GetCompteCount() && !fFiles[size_t(position - 1)].empty() &&
               CPUTF8PathToFileSpec(fFiles[size_t(position - 1)], out);
    }
    // The account at position 1, once opened, is the group's.
    bool GetCompteIdOfCompte(const QLMMainWindowCompte& compte, ResID& out) const override
    {
        out = 128;
        // Accounts are compared by address. Until OpenCompteAt has opened it, the account is not
        // recognised as the group's, as with a closed file.
        return first && &compte == first && opened;
    }
    QLMMainWindowCompte* OpenCompteAt(int16_t position) override
    {
        // Computed anew at each call, so asking for any position but 1 fails and also makes the
        // group disown an account opened before.
        opened = position == 1 && first;
        return opened ? first : nullptr;
    }
    QLMMainWindowCompte* first = nullptr;
    bool opened = false;
    bool GetCompteIndexById(ResID id, int16_t& position) const override
    {
        // The inverse of GetCompteIdAt: id 128 gives position 1, and id 127 gives 0, which is
        // refused.
        position = int16_t(id - 127);
        return position >= 1 && position <= GetCompteCount();
    }
    bool GetLeftSplitterPosition(int32_t& out) const override
    {
        // A negative value stands for a group that has never stored its divider; the output is
        // then left untouched and the window keeps the position it has.
        if (splitter < 0)
            return false;
        out = splitter;
        return true;
    }
    void SetLeftSplitterPosition(int32_t position) override { splitter = position; }
    void OpenAllRudavarFor(int16_t use) override { openedUses.push_back(use); }
    // Record 128; negative: none.
    int32_t splitter = -1;
    // Uses in the order the window asked for them, repeats included, so both a missing and a
    // superfluous opening show up.
    std::vector<int16_t> openedUses;

private:
    std::vector<std::string> fFiles;
};

// An account whose traits are plain fields a test changes between two showings. All have the same
// name and file, so the tests tell two accounts apart by address.
class TestCompte : public QLMMainWindowCompte {
public:
    void GetName(StringPtr out) const override { CPUTF8StringToPString("Livret", out); }
    void GetFileSpec(CPFileSpec& out) const override { CPUTF8PathToFileSpec("/tmp/Livret.qlmc", out); }
    bool HasTitres() const override { return titres; }
    uint8_t GetKind() const override { return kind; }
    bool GetFilterSheetNames(std::vector<std::string>& out) const override
    {
        out = sheets;
        // Having a set of filter sheets and having names in it are separate facts: true with an
        // empty list means a set without further sheets, which the outline shows differently from
        // no set at all.
        return hasSheets;
    }
    bool ReadOutlineState(CPHierViewItemStates& out) const override
    {
        // Nothing stored answers false and leaves the caller's list alone; otherwise the list is
        // emptied first, so old entries do not mix with the stored ones.
        if (!outline)
            return false;
        out.RemoveAllItems();
        for (uint32_t i = 1; i <= outline->GetCount(); ++i) {
            CPHierViewItemState state;
            outline->GetItem(i, state);
            out.AddItem(state);
        }
        return true;
    }
    void WriteOutlineState(CPHierViewItemStates& states) override
    {
        // A fresh list replaces the former one, and the entries are copied because the list passed
        // in belongs to the caller. Positions in these lists run from 1 to the count.
        outline = std::make_unique<CPHierViewItemStates>();
        for (uint32_t i = 1; i <= states.GetCount(); ++i) {
            CPHierViewItemState state;
            states.GetItem(i, state);
            outline->AddItem(state);
        }
    }
    bool titres = true;
    uint8_t kind = 1;
    bool hasSheets = false;
    std::vector<std::string> sheets;
    // Null until the window first writes a state, which lets a test check that nothing was
    // written.
    std::unique_ptr<CPHierViewItemStates> outline;
};

// The start application with a group, open accounts and probe displays for every class of the table.
class TestApplication : public QLMStartApplication {
public:
    TestApplication() : QLMStartApplication("")
    {
        // One maker per class name of the display table, so the windows of this application get
        // probes for the ids the table knows. The makers hold a pointer to this application, which
        // therefore has to outlive their use.
        Start();
        for (const QLMDisplayRow& row : QLMDisplayRows())
            GetDisplayMakers().Register(row.className, [this](QLMMainWindow& w, int16_t item, int16_t id,
                                                              CPPane& pane, void* document) {
                // The settings are read while the display is being made, so changing title, asks
                // or stripItems affects the next display and not the one on show.
                auto display = std::make_unique<ProbeDisplay>(w, item, id, pane, document);
                if (stripItems)
                    display->AddStrip();
                display->title = title;
                display->asks = asks;
                // Not owned: the window holds the display and destroys it when another takes its
                // place, after which an older copy of this pointer must not be used.
                lastDisplay = display.get();
                return display;
            });
    }
    QLMMainWindowGroup* GetCurrentGroup() const override { return group; }
    int32_t CountOpenRudavar() const override { return int32_t(open.size()); }
    // The window counts open accounts from 1, the vector from 0; an index below 1 or past the
    // count must not be passed.
    QLMMainWindowCompte* GetOpenCompteAt(int32_t index) const override { return open[size_t(index - 1)]; }
    bool GetDocumentationFolder(CPFileSpec& out) const override
    {
        // With no folder set the answer is false, as for an application that has no documentation
        // installed.
        return !documentation.empty() && CPUTF8PathToFileSpec(documentation, out);
    }
    // Not owned, and null for an application without a group. The fixture outlives the locals of a
    // test, so a test that points this at its own group sets it back to null at its end.
    QLMMainWindowGroup* group = nullptr;
    std::vector<QLMMainWindowCompte*> open;
    std::string documentation;
    ProbeDisplay* lastDisplay = nullptr;
    // The title of the displays made next.
    std::string title = "Probe";
    // Where the displays made next count what they ask in a window; null: they ask nothing.
    int* asks = nullptr;
    // The displays made next have a strip.
    bool stripItems = false;
};

// Hears the application's messages and notes how many windows were open then.
class MessageProbe : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void*) override
    {
        if (code == kQLMContainerMessage && number == kQLMMainWindowsClosing)
            windowsAtClosing = QLMMainWindow::CountOpenWindows();
    }
    // Minus one means the message was never heard, which keeps that apart from a true count of
    // zero.
    int32_t windowsAtClosing = -1;
};

// The members are built before SetUp runs, so beeps during the start of the application are not
// counted.
struct MainWindows : ::testing::Test {
    void SetUp() override { CPSetPlatformServices(std::make_unique<CountingBeeps>(beeps)); }
    void TearDown() override { CPSetPlatformServices(nullptr); }
    std::string Title(QLMMainWindow& w) const
    {
        Str255 title;
        w.GetWindow()->GetTitle(title);
        return CPPStringToUTF8String(title);
    }
    // Goes through the lines the list displays and ignores their level, so children of an expanded
    // header are included and those of a collapsed one are not. Entries with id 0 are left out.
    std::vector<int64_t> TopIds(CPHierarchicView& view) const
    {
        std::vector<int64_t> ids;
        for (int32_t line = 1; line <= view.CountLines(); ++line) {
            CPHierarchicViewItem item;
            int16_t level = 0;
            bool expanded = false;
            int64_t ref = 0;
            view.GetLine(line, item, level, expanded, ref);
            if (item.id)
                ids.push_back(item.id);
        }
        return ids;
    }
    // The ids of the children of the entry with that id, and their names when asked.
    std::vector<int64_t> ChildIds(CPHierarchicView& view, int64_t id, std::vector<std::string>* names = nullptr) const
    {
        std::vector<int64_t> ids;
        int64_t group = 0;
        // An unknown id gives an empty list, just as an entry without children does, so a test
        // that expects no children does not prove the entry exists.
        if (!view.FindRefOfId(id, group, nullptr))
            return ids;
        // Children are taken from the tree and not from the visible lines, so a collapsed header
        // gives its children too.
        for (int32_t n = 1; n <= view.CountChildren(group); ++n) {
            CPHierarchicViewItem item;
            bool expanded = false;
            int64_t ref = 0;
            view.GetChild(group, n, item, expanded, ref);
            ids.push_back(item.id);
            if (names)
                names->push_back(CPPStringToUTF8String(item.name));
        }
        return ids;
    }
    bool IsExpanded(CPHierarchicView& view, int64_t id) const
    {
        int64_t ref = 0;
        // False for a collapsed entry and also for one that is not in the list.
        return view.FindRefOfId(id, ref, nullptr) && view.IsExpanded(ref);
    }
    int32_t GlobalValue(std::string_view key)
    {
        // Starts at a value no divider position in these tests has, so a missing preference cannot
        // pass for a stored one.
        int32_t value = -1;
        application.GetGlobalPreferences().GetValue(key, value);
        return value;
    }
    int beeps = 0;
    // Declared before the application so that it is there when the application starts, and
    // destroyed after it.
    CPRecordingFactory factory;
    TestApplication application;
};

// The first window's number stays out of the title, the second's is written after the product
// name. Numbering starts again because both windows are gone by then, whatever order they went in.
TEST_F(MainWindows, TitlesCountTheOpenWindowsAndStartAgainAtOne)
{
    auto* first = new QLMMainWindow(application);
    auto* second = new QLMMainWindow(application);
    EXPECT_EQ(Title(*first), "Quillmont Vuvudoreve - Probe");
    EXPECT_EQ(Title(*second), "Quillmont Vuvudoreve 2 - Probe");
    // An empty display title leaves the product name and the window's number.
    application.title.clear();
    // A display gets its title when it is made, so a new one has to be shown for the changed title
    // to appear. Id 104 is not the current display, so the call works without force.
    second->ShowDisplay(104, false);
    first->ShowDisplay(104, false);
    EXPECT_EQ(Title(*second), "Quillmont Vuvudoreve 2");
    EXPECT_EQ(Title(*first), "Quillmont Vuvudoreve");
    application.title = "Probe";
    delete second;
    delete first;
    auto* again = new QLMMainWindow(application);
    EXPECT_EQ(again->GetWindowNumber(), 1);
    delete again;
}

TEST_F(MainWindows, PositionAndLeftViewComeBackFromThePreferences)
{
    auto* first = new QLMMainWindow(application);
    EXPECT_TRUE(factory.lastWindow->zoomed) << "no stored position opens zoomed";
    first->DoCommand(kQLMHideLeftViewCommand);
    EXPECT_FALSE(first->IsLeftViewVisible());
    // Deleting the window is what stores its position and the hidden left view; the next window
    // reads them when it is built.
    delete first;
    auto* second = new QLMMainWindow(application);
    EXPECT_FALSE(factory.lastWindow->zoomed) << "a stored position is applied, not zoomed";
    EXPECT_FALSE(second->IsLeftViewVisible());
    // The toolbar item has to agree with the restored state, although in this window nobody used
    // the command.
    EXPECT_EQ(second->GetWindow()->GetToolbar()->FindItem(kQLMLeftViewItem)->selected, 2);
    delete second;
}

TEST_F(MainWindows, DefaultToolbarAndSearch)
{
    auto* w = new QLMMainWindow(application);
    CPToolbar& toolbar = *w->GetWindow()->GetToolbar();
    const std::vector<std::string> expected = {"1",  "3",     "space", "11", "13",    "space", "23", "24",
                                               "25", "space", "51",    "space", "53", "54",    "55", "space",
                                               "56", "space", "61",    "62", "space", "1001"};
    EXPECT_EQ(toolbar.GetDefaultItems(), expected);
    // Offered for customising the toolbar but absent from the default set compared above.
    for (const char* offered : {"5", "21", "22", "26", "31", "32"}) {
        const auto& allowed = toolbar.GetAllowedItems();
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), offered), allowed.end()) << offered;
    }
    // The checks below index up to entry 5, so a shorter menu ends the test here.
    ASSERT_GE(toolbar.GetSearchMenu().size(), 6u);
    EXPECT_EQ(toolbar.GetSearchMenu()[2].title, "Recherches récentes");
    EXPECT_EQ(toolbar.GetSearchMenu()[3].tag, kCPSearchRecentsTag);
    EXPECT_EQ(toolbar.GetSearchMenu()[5].title, "Effacer les recherches récentes");

    // 9201 reaches the current display, which reads the text from the window.
    ProbeDisplay* display = application.lastDisplay;
    ASSERT_EQ(w->GetDisplay(), display);
    toolbar.SearchEntered("loyer");
    EXPECT_EQ(w->GetWindow()->GetSearchString(), "loyer");
    EXPECT_EQ(toolbar.GetRecentSearches().front(), "loyer");
    // Clearing the search also sends the search command, which is how the display learns that it
    // has to show everything again; hence the empty second entry noted below.
    toolbar.SearchAll();
    EXPECT_EQ(w->GetWindow()->GetSearchString(), "");
    EXPECT_EQ(display->searches, (std::vector<std::string>{"loyer", ""}));
    delete w;
}

TEST_F(MainWindows, FactoryKeepsTheBarOfOneFamilyAndEmptiesUnknownIds)
{
    TestGroup group({"/tmp/a.qlmc"});
    application.group = &group;
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    w->ShowDisplay(3081, false);
    // Kept as a pointer so that the checks below can tell the same bar reused from a new bar with
    // the same content.
    QLMMainWindowSegmentTopView* receipts = w->GetSegmentBar();
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(receipts->GetFamilyId(), 3080);
    EXPECT_EQ(receipts->GetSelectedDisplay(), 3081) << "the family's segments come from the bars' table";
    w->ShowDisplay(3083, false);
    EXPECT_EQ(w->GetSegmentBar(), receipts) << "same family keeps its bar";
    EXPECT_EQ(receipts->GetSelectedDisplay(), 3083);
    receipts->SelectSegmentOf(9999);
    EXPECT_EQ(receipts->GetSelectedDisplay(), 3083) << "an id of no segment keeps the selection";
    int16_t h = 0;
    int16_t v = 0;
    receipts->GetSegments().GetPosition(h, v);
    // Whole-number division: with a bar 801 wide and segments 300 wide, the left edge is at 250.
    EXPECT_EQ(h, (receipts->GetWidth() - receipts->GetSegments().GetWidth()) / 2) << "and centres the segments";
    // Segments follow the order of the bars' table and not that of the ids: 3081, the lowest id
    // used here, is the sixth segment.
    receipts->SegmentClicked(6);
    EXPECT_EQ(w->GetDisplayId(), 3081) << "a segment shows its display";
    EXPECT_EQ(w->GetSegmentBar(), receipts);
    QLMMainWindowDisplay* shown = w->GetDisplay();
    const uint32_t visited = w->GetHistory().GetCount();
    receipts->SegmentClicked(6);
    EXPECT_EQ(w->GetDisplay(), shown) << "the shown segment clicked changes nothing";
    EXPECT_EQ(w->GetHistory().GetCount(), visited);
    // Another family gets its own bar, so the pointer kept above is not used from here on.
    w->ShowDisplay(3091, false);
    ASSERT_NE(w->GetSegmentBar(), nullptr);
    EXPECT_EQ(w->GetSegmentBar()->GetFamilyId(), 3090);

    // An id that gives no display still becomes the current id, but the window is left with
    // neither a display nor a bar.
    w->ShowDisplay(3136, false);
    EXPECT_EQ(w->GetDisplayId(), 3136);
    EXPECT_EQ(w->GetDisplay(), nullptr);
    EXPECT_EQ(w->GetSegmentBar(), nullptr);

    // The id is already current even though nothing is displayed, and without force that is enough
    // for the call to do nothing.
    const uint32_t entries = w->GetHistory().GetCount();
    w->ShowDisplay(3136, false);
    EXPECT_EQ(w->GetHistory().GetCount(), entries) << "the current display without force adds nothing";
    delete w;
    application.group = nullptr;
}

// A display shown gives the keys where a user starts in it, unless they are on the segments that chose it, and
// readers name it after its segment, or its entry of the displays' list without a bar.
TEST_F(MainWindows, ADisplayShownTakesTheKeysAndIsNamedAfterItsSegment)
{
    TestGroup group({"/tmp/a.qlmc"});
    application.group = &group;
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    // Looked up at each call, since the container and its view belong to the display on show; a
    // kept pointer would refer to the display before.
    const auto area = [w] {
        return w->GetDisplay() ? dynamic_cast<CPRecordingView*>(w->GetDisplay()->GetContainer().GetNSView()) : nullptr;
    };
    w->ShowDisplay(3083, false);
    ASSERT_NE(area(), nullptr);
    EXPECT_EQ(area()->focusesFirst, 1);
    EXPECT_EQ(area()->readerTitle, "Par affectations");
    // A segment chosen with the keys keeps them, the bar staying over the family's next display.
    auto* segments = dynamic_cast<CPRecordingViewBase*>(w->GetSegmentBar()->GetSegments().GetNSView());
    ASSERT_NE(segments, nullptr);
    // Plays a user who is on the segments with the keys. The window must see this before it moves
    // the focus, or the arrows would stop after one step.
    segments->firstResponder = true;
    w->GetSegmentBar()->SegmentClicked(1);
    ASSERT_NE(area(), nullptr);
    EXPECT_NE(w->GetDisplayId(), 3083);
    // The view is a new one, so its count starts at zero and stays there when the window leaves
    // the keys on the segments.
    EXPECT_EQ(area()->focusesFirst, 0);
    segments->firstResponder = false;
    // This display has no segment bar, so its name has to come from the displays' list.
    w->ShowDisplay(1001, false);
    ASSERT_NE(area(), nullptr);
    EXPECT_EQ(area()->focusesFirst, 1);
    EXPECT_EQ(area()->readerTitle, "Liste des comptes");
    delete w;
    application.group = nullptr;
}

// The side lists' divider stops where the display's strip still holds its items side by side, dragged or moved by
// the keys, and a display whose strip needs more room than the side lists leave it takes that room back from them.
TEST_F(MainWindows, TheSideListsLeaveTheDisplayTheRoomItsStripNeeds)
{
    TestGroup group({"/tmp/a.qlmc"});
    application.group = &group;
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    CPSplitView& split = w->GetMainSplit();
    const auto holds = [w](const char* how) {
        auto* probe = dynamic_cast<ProbeDisplay*>(w->GetDisplay());
        // A failed ASSERT leaves the lambda and not the test; it protects the accesses to the
        // strip below.
        ASSERT_TRUE(probe && probe->strip) << how;
        // The margins, each item 100 wide and the margin after it.
        EXPECT_GE(probe->strip->GetWidth(), 5 + 5 * 105) << how;
        int16_t lastLeft = 0, firstRight = 0, top = 0;
        probe->stripButtons[2]->GetPosition(lastLeft, top);
        // The right button added last is taken as the one nearest to the left group, so it is the
        // first to be overlapped when room runs short.
        probe->stripButtons[4]->GetPosition(firstRight, top);
        EXPECT_LE(lastLeft + 100, firstRight) << how << ": the left group under the right one";
        EXPECT_GE(firstRight, 0) << how;
    };
    application.stripItems = true;
    // Forced, so that a display made before strips were switched on cannot stay.
    w->ShowDisplay(1001, true);
    split.DividerDragged(2000);
    holds("the divider dragged to its widest");
    // For a split 1000 wide, the divider stops at 1000 - 1 - 530 = 469, however far it is dragged.
    EXPECT_EQ(split.GetDividerPosition(1), split.GetWidth() - 1 - (5 + 5 * 105)) << "the divider stops there";
    // The divider already stands at its limit, so a further step to the right has to be refused by
    // the same rule as a drag.
    split.MoveDividerBy(200);
    holds("the divider moved by the keys");

    application.stripItems = false;
    w->ShowDisplay(1207, false);
    // This leaves the display 150, far less than the 530 a strip needs, and sets up the next step,
    // where a display with a strip is shown into that narrow room.
    split.DividerDragged(split.GetWidth() - 150);
    EXPECT_EQ(split.GetDividerPosition(1), split.GetWidth() - 150) << "a display without a strip leaves the lists room";
    application.stripItems = true;
    w->ShowDisplay(1001, false);
    holds("a display with a strip shown beside wide side lists");
    delete w;
    application.group = nullptr;
}

// A segment the arrows move onto shows its display, which asks nothing in a window until the segment is pressed;
// a segment pressed, by a click, Return or Space, asks at once.
TEST_F(MainWindows, ASegmentMovedOntoAsksNothingUntilPressed)
{
    TestGroup group({"/tmp/a.qlmc"});
    application.group = &group;
    int asked = 0;
    application.asks = &asked;
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    w->ShowDisplay(3031, false);
    ASSERT_GE(asked, 1) << "a display shown asks at once";
    // Showing the group may already have asked something, so the count is set to a known value
    // from which the steps below go up one by one.
    asked = 1;
    auto* segments = dynamic_cast<CPRecordingSegments*>(w->GetSegmentBar()->GetSegments().GetSegmentedControl());
    ASSERT_NE(segments, nullptr);
    // The flag makes the control report its next change as a move by the arrows and not as a
    // press.
    segments->moving = true;
    w->GetSegmentBar()->SegmentClicked(4);
    segments->moving = false;
    EXPECT_EQ(w->GetDisplayId(), 3034) << "the display moved onto is shown";
    EXPECT_EQ(asked, 1) << "and asks nothing";
    // The segment is already the current one, so no display is built; the press releases the
    // question held back since the move.
    w->GetSegmentBar()->SegmentClicked(4);
    EXPECT_EQ(asked, 2) << "pressed, the segment asks what its display held";
    w->GetSegmentBar()->SegmentClicked(4);
    EXPECT_EQ(asked, 2) << "once";
    segments->moving = true;
    // The display moved onto here holds a question too, which goes with it when the next click
    // replaces it. That is why the count below is 3 and not 4.
    w->GetSegmentBar()->SegmentClicked(3);
    segments->moving = false;
    w->GetSegmentBar()->SegmentClicked(4);
    EXPECT_EQ(w->GetDisplayId(), 3034);
    EXPECT_EQ(asked, 3) << "a segment clicked asks at once";
    // Left before it asked, a display keeps no state: shown again, it starts anew.
    for (int16_t segment : {2, 1}) {
        // Segment 2 is shown and left by the arrows alone, so its display never asked its
        // parameters and has no state worth restoring.
        segments->moving = true;
        w->GetSegmentBar()->SegmentClicked(segment);
        segments->moving = false;
    }
    w->GetSegmentBar()->SegmentClicked(2);
    // Refreshed and not restored: proof that no state was kept from the passage above.
    EXPECT_EQ(application.lastDisplay->refreshed, 1);
    EXPECT_EQ(application.lastDisplay->applied, 0);
    EXPECT_EQ(asked, 4);
    w->ShowDisplay(3031, false);
    EXPECT_EQ(asked, 5);
    delete w;
    application.asks = nullptr;
    application.group = nullptr;
}

// The web displays' maker says in the area what is missing (their own tests); the window beeps.
TEST_F(MainWindows, MissingDocumentationFileBeepsAndIsStillAskedOfItsMaker)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qlm-shell-doc";
    std::filesystem::create_directories(folder);
    application.documentation = folder.string();
    auto* w = new QLMMainWindow(application);
    w->ShowDisplay(107, false);
    EXPECT_EQ(beeps, 1);
    ASSERT_NE(w->GetDisplay(), nullptr);
    EXPECT_EQ(w->GetDisplay()->GetItemValue(), 107);
    // Going to another display in between also makes the second showing of 107 below a real one,
    // which looks for its file again.
    w->ShowDisplay(102, false);
    EXPECT_EQ(beeps, 1) << "the getting-started guide is missing without a beep";
    EXPECT_NE(w->GetDisplay(), nullptr);
    std::ofstream(folder / "Synchronisation.pdf") << "%PDF-1.4\n";
    w->ShowDisplay(107, false);
    EXPECT_EQ(beeps, 1);
    EXPECT_NE(w->GetDisplay(), nullptr);
    delete w;
    std::filesystem::remove_all(folder);
}

// The start page is entry 1 and the three displays become 2, 3 and 4. Two steps back reach 103 at
// position 2; showing 109 drops 104 and 105 and takes position 3.
TEST_F(MainWindows, HistoryDropsTheEntriesAfterThePosition)
{
    auto* w = new QLMMainWindow(application);
    CPToolbar& toolbar = *w->GetWindow()->GetToolbar();
    bool enabled = false;
    bool marked = false;
    ASSERT_EQ(w->GetHistoryPosition(), 1u);
    // At the first entry the back command still answers as enabled, while the toolbar segment is
    // off; the forward command, by contrast, is disabled at the end of the history.
    EXPECT_TRUE(w->GetCommandStatus(kQLMBackCommand, enabled, marked) && enabled);
    EXPECT_FALSE(toolbar.FindItem(kQLMNavigationItem)->segments[0].enabled) << "back segment needs position 2";

    w->ShowDisplay(103, false);
    w->ShowDisplay(104, false);
    w->ShowDisplay(105, false);
    w->DoCommand(kQLMBackCommand);
    w->DoCommand(kQLMBackCommand);
    EXPECT_EQ(w->GetDisplayId(), 103);
    w->ShowDisplay(109, false);
    const auto& history = w->GetHistory();
    ASSERT_EQ(history.GetCount(), 3u);
    QLMMainWindowHistoric a;
    QLMMainWindowHistoric d;
    history.GetItem(2, a);
    history.GetItem(3, d);
    EXPECT_EQ(a.displayId, 103);
    EXPECT_EQ(d.displayId, 109);
    EXPECT_EQ(w->GetHistoryPosition(), 3u);
    EXPECT_TRUE(w->GetCommandStatus(kQLMForwardCommand, enabled, marked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(toolbar.FindItem(kQLMNavigationItem)->segments[1].enabled);
    EXPECT_TRUE(toolbar.FindItem(kQLMNavigationItem)->segments[0].enabled);
    delete w;
}

TEST_F(MainWindows, StatesHandOverValuesAndTheMessageBar)
{
    auto* w = new QLMMainWindow(application);
    w->ShowDisplay(103, false);
    w->ShowDisplay(104, false);
    w->ShowDisplay(103, false);
    EXPECT_EQ(application.lastDisplay->applied, 1) << "the replaced display's state comes back";

    // A value handed over from one display to the next can be taken once. Taking it empties the
    // place, so a later display does not pick up an old id.
    int16_t id = 0;
    w->SetHandOverId(3034);
    EXPECT_TRUE(w->TakeHandOverId(id));
    EXPECT_EQ(id, 3034);
    EXPECT_FALSE(w->TakeHandOverId(id));
    QLMTVAReportInfos report;
    EXPECT_FALSE(w->TakeHandOverValue(report));

    // Position and height before any message, against which the shift by the bar is measured.
    CPPane* area = w->GetDisplayArea();
    int16_t h = 0;
    int16_t top = 0;
    area->GetPosition(h, top);
    const int16_t height = area->GetHeight();
    w->ShowMessage(1, "Premier", "", nullptr, 0);
    QLMMainWindowMessageView& bar = *w->GetMessageView();
    EXPECT_EQ(bar.GetButton(), nullptr) << "no button without its title";
    CPRecordingSupervisor handler;
    // The same kind shown again with a title and a handler has to give the existing bar its
    // button.
    w->ShowMessage(1, "Premier", "Voir", &handler, 77);
    ASSERT_NE(bar.GetButton(), nullptr);
    bool enabled = false;
    bool marked = false;
    EXPECT_TRUE(bar.GetCommandStatus(QLMMainWindowMessageView::kButtonCommand, enabled, marked));
    EXPECT_TRUE(bar.DoCommand(QLMMainWindowMessageView::kButtonCommand));
    EXPECT_EQ(handler.done, std::vector<CPCommandID>{77}) << "the button sends the handler's command";
    w->ShowMessage(2, "Second", "", nullptr, 0);
    EXPECT_EQ(w->GetMessageKind(), 2);
    EXPECT_EQ(w->GetMessageView(), &bar);
    EXPECT_EQ(bar.GetText(), "Second");
    EXPECT_EQ(bar.GetButton(), nullptr) << "a message without button removes it";
    ASSERT_NE(bar.GetLabel(), nullptr);
    EXPECT_EQ(dynamic_cast<CPRecordingLabel&>(*bar.GetLabel()->GetControl()).title, "Second");
    ASSERT_NE(bar.GetCloseBox(), nullptr);
    EXPECT_EQ(dynamic_cast<CPRecordingButton&>(*bar.GetCloseBox()->GetButton()).toolTip,
              "Fermer la barre des messages");
    int16_t shifted = 0;
    area->GetPosition(h, shifted);
    // The bar is 25 high. The area moves down by that much and loses as much height, so its lower
    // edge stays where it was.
    EXPECT_EQ(shifted, top + 25);
    EXPECT_EQ(area->GetHeight(), height - 25);
    // The close box hides the bar.
    EXPECT_TRUE(bar.DoCommand(QLMMainWindowMessageView::kCloseCommand));
    EXPECT_FALSE(w->HasMessage());
    // Hiding a bar that is already hidden must change nothing; moving the area up a second time
    // would put it above its place.
    w->HideMessage();
    area->GetPosition(h, shifted);
    EXPECT_EQ(shifted, top);
    EXPECT_EQ(area->GetHeight(), height);
    delete w;
}

// A display's message bar goes with it, whether another display takes the window or the display itself goes: the
// display area is back at the top, and the hidden bar's button reaches nothing.
TEST_F(MainWindows, ADisplaysMessageBarGoesWithTheDisplay)
{
    auto* w = new QLMMainWindow(application);
    w->ShowDisplay(103, false);
    CPPane* area = w->GetDisplayArea();
    int16_t h = 0;
    int16_t top = 0;
    area->GetPosition(h, top);
    // Passing the display as the handler is what ties the bar to it. The application is a member
    // of the fixture, so it is captured by an alias of its own.
    const auto shown = [w, &application = application](int16_t id) {
        w->ShowDisplay(id, false);
        w->ShowMessage(1, "Question", "Ajuster", application.lastDisplay, 3109);
        return w->GetMessageView();
    };
    QLMMainWindowMessageView* bar = shown(104);
    ASSERT_NE(bar, nullptr);
    w->ShowDisplay(103, false);
    EXPECT_FALSE(w->HasMessage());
    EXPECT_EQ(w->GetMessageKind(), 0);
    int16_t now = 0;
    w->GetDisplayArea()->GetPosition(h, now);
    EXPECT_EQ(now, top) << "the new display under no bar";
    // The hidden bar is looked into once the window has confirmed that no message is left; it must
    // have let go of the handler, which is destroyed by now.
    if (!w->HasMessage()) {
        EXPECT_EQ(bar->GetHandler(), nullptr);
        EXPECT_FALSE(bar->DoCommand(QLMMainWindowMessageView::kButtonCommand));
    }

    bar = shown(104);
    // Destroys the display behind the window's back. Its destructor takes it out of the window, so
    // deleting the window afterwards does not destroy it twice.
    delete application.lastDisplay;
    EXPECT_FALSE(w->HasMessage()) << "gone with its display";
    delete w;
}

TEST_F(MainWindows, SourceListsCountTheEntriesShown)
{
    // The third file cannot be found and gets no entry. Ids count the entries shown and not the
    // positions, so the account at position 4 becomes 1003.
    TestGroup group({"/tmp/Courant.qlmc", "/tmp/Epargne.qlmc", "", "/tmp/Titres.qlmc"});
    TestCompte other;
    application.group = &group;
    // This account is open but does not belong to the group, so it appears under the section of
    // the other accounts, as 2001.
    application.open = {&other};
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    const std::vector<int64_t> ids = TopIds(w->GetDocumentsView());
    EXPECT_EQ(ids, (std::vector<int64_t>{6, 1001, 1002, 1003, 7, 2001}));
    EXPECT_EQ(w->GetDocumentItemId(), kQLMGroupItem);
    // A section is a heading and no document: the call answers true, but the window beeps.
    EXPECT_TRUE(w->ShowDocumentItem(kQLMOtherComptesSection, false, true));
    EXPECT_EQ(beeps, 1);
    QLMMainWindowCompteInfos infos;
    ASSERT_TRUE(w->FindCompteInfo(2001, infos));
    EXPECT_EQ(infos.compte, &other);
    delete w;
    application.group = nullptr;
    application.open.clear();
}

TEST_F(MainWindows, StartPageListsTheWelcomeTree)
{
    auto* w = new QLMMainWindow(application);
    EXPECT_TRUE(TopIds(w->GetDocumentsView()).empty()) << "no recent and no last group";
    const std::vector<int64_t> ids = TopIds(w->GetDisplayView());
    // Looks for certain entries and leaves the rest of the list free, so further entries do not
    // break the test.
    for (int64_t id : {100, 102, 107, 200, 300, 307, 400})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 401), ids.end()) << "the banks stay collapsed";
    EXPECT_EQ(w->GetDisplayId(), 1);
    delete w;
}

TEST_F(MainWindows, LowerPaneHooksOnlyWithASubDisplay)
{
    // Declared first so that it is destroyed last: the display below is built by hand on the stack
    // and refers to this window until its own destructor has run.
    auto w = std::make_unique<QLMMainWindow>(application);
    CPContainerView host(nullptr, nullptr, 0, 0, 0, 400, 300, 0);
    ProbeDisplay display(*w, 1, 5, host, nullptr);
    EXPECT_FALSE(display.IsLowerPaneVisible()) << "no split view";
    // Without a split view the request has to be ignored quietly.
    display.SetLowerPaneVisible(true);
    auto owned = std::make_unique<QLMMainWindowSplitView>(display, nullptr, nullptr, 1, 0, 0, 400, 300, 0, 1);
    QLMMainWindowSplitView& split = *owned;
    display.SetSplitView(std::move(owned));
    split.CollapsePane(2, true);
    EXPECT_EQ(display.hooks, "") << "no lower pane: no hook";
    display.SetLowerPane(std::make_unique<CPContainerView>(nullptr, nullptr, 2, 0, 0, 400, 100, 0));
    split.SetDividerPosition(1, 180);
    display.SetLowerPaneVisible(false);
    EXPECT_FALSE(display.IsLowerPaneVisible());
    // The stored position survives the collapse, so the pane can come back at its former height.
    EXPECT_EQ(split.GetSplitPosition(), 180);
    display.SetLowerPaneVisible(true);
    EXPECT_TRUE(display.IsLowerPaneVisible());
    // The marks add up as follows: hiding the pane gave "dc", showing it "we de", and this
    // collapse without animation "wc dc".
    split.CollapsePane(2, false);
    EXPECT_EQ(display.hooks, "dc we de wc dc ") << "an animated collapse is announced by its end only";
}

TEST_F(MainWindows, SubDisplaysTakeAllButTheDisplaysOwnCommands)
{
    auto w = std::make_unique<QLMMainWindow>(application);
    CPContainerView host(nullptr, nullptr, 0, 0, 0, 400, 300, 0);
    ProbeDisplay display(*w, 1, 5, host, nullptr);
    bool enabled = false;
    bool marked = false;
    EXPECT_FALSE(display.GetCommandStatus(10, enabled, marked)) << "no sub-display";
    EXPECT_FALSE(display.HasSubDisplay());
    display.SetLowerPane(std::make_unique<CPContainerView>(nullptr, nullptr, 2, 0, 0, 400, 100, 0));
    // A sub-display needs the lower pane as its place, so the pane is set first.
    display.OpenSubDisplay(QLMMainWindowDisplay::kFirstSubDisplay, true);
    QLMMainWindowDisplay* first = display.GetSubDisplay();
    ASSERT_NE(first, nullptr);
    display.OpenSubDisplay(7, true);
    EXPECT_NE(display.GetSubDisplay(), first);
    EXPECT_EQ(display.GetSubDisplayKind(), 7);
    EXPECT_EQ(static_cast<ProbeDisplay*>(display.GetSubDisplay())->kind, 7);
    EXPECT_EQ(display.GetLowerPane()->CountPanes(), 1u) << "one lower container, the newest";
    EXPECT_EQ(display.GetLowerContainer()->CountPanes(), 0u);
    EXPECT_TRUE(display.HasSubDisplay());

    // Commands the display keeps for itself. The probe knows none of them either, so false here,
    // together with the log below, shows that they were not passed down.
    for (CPCommandID own : {8, 9, 17, 18, 500, 501, 930}) {
        EXPECT_FALSE(display.GetCommandStatus(own, enabled, marked)) << own;
        EXPECT_FALSE(display.ExecuteCommand(own)) << own;
    }
    auto& sub = *static_cast<ProbeDisplay*>(display.GetSubDisplay());
    EXPECT_TRUE(display.GetCommandStatus(10, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(display.ExecuteCommand(10));
    EXPECT_EQ(display.subOffered, std::vector<CPCommandID>{10}) << "the excluded commands never reach it";
    EXPECT_EQ(sub.executed, std::vector<CPCommandID>{10});
}

// The treasury sums the accounts of use 4, the receipts analyses those of use 5; the welcome
// page and the VAT rates need none.
TEST_F(MainWindows, AGroupDisplayHasTheAccountsOfItsUseOpenedFirst)
{
    TestGroup group({"/tmp/a.qlmc"});
    application.group = &group;
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    // Showing the group may itself have opened accounts, which must not mix with the openings
    // counted here.
    group.openedUses.clear();
    for (int16_t id : {1005, 103, 3001, 3081, 1500})
        w->ShowDisplay(id, false);
    // Five displays give three openings: 1005 needs use 4, 3081 use 5 and 1500 use 1, while 103
    // and 3001 add nothing.
    EXPECT_EQ(group.openedUses, (std::vector<int16_t>{4, 5, 1}));
    delete w;
    application.group = nullptr;
}

// The group showing itself ("Groupe de comptes" of "Fenêtres", its file opened again) comes forward in a window
// that shows one of its accounts; in a window that shows the group already, its display stays as it is.
TEST_F(MainWindows, TheGroupShowingItselfLeavesTheWindowThatShowsItAsItIs)
{
    TestGroup group({"/tmp/Courant.qlmc"});
    TestCompte courant;
    group.first = &courant;
    application.group = &group;
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    w->ShowDisplay(3030, false);
    ProbeDisplay* shown = application.lastDisplay;
    ASSERT_EQ(w->GetDisplay(), shown);
    // The window shows the group already, so the message must not rebuild the display; a new one
    // would lose what the user has done in it.
    group.BroadcastMessage(kQLMGroupMessage, kUserReopened, &group);
    EXPECT_EQ(w->GetDisplay(), shown) << "not built again";
    EXPECT_EQ(w->GetDisplayId(), 3030);

    // Opens the account through its entry of the group, so the same message now meets a window
    // that shows something else.
    ASSERT_TRUE(w->ShowDocumentItem(1001, false, true));
    ASSERT_EQ(w->GetDisplayId(), 2001);
    group.BroadcastMessage(kQLMGroupMessage, kUserReopened, &group);
    EXPECT_EQ(w->GetDocumentItemId(), kQLMGroupItem);
    EXPECT_NE(w->GetDisplayId(), 2001);
    delete w;
    application.group = nullptr;
}

// A display is either restored or refreshed when shown, never both: without a state for its key it
// is refreshed, with one the state is applied.
TEST_F(MainWindows, SwitchingRefreshesNewDisplaysAndKeepsTheNewestStatePerKey)
{
    TestGroup group({});
    TestCompte compte;
    TestCompte other;
    application.group = &group;
    application.open = {&compte, &other};
    auto* w = new QLMMainWindow(application);
    w->ShowDisplay(103, false);
    ProbeDisplay* first = application.lastDisplay;
    EXPECT_EQ(first->refreshed, 1);
    EXPECT_EQ(first->applied, 0) << "shown for the first time";
    w->ShowDisplay(104, false);
    w->ShowDisplay(103, false);
    w->ShowDisplay(104, false);
    EXPECT_EQ(application.lastDisplay->applied, 1);
    EXPECT_EQ(application.lastDisplay->refreshed, 0);
    uint32_t position = 0;
    // The key has three parts, the item, the display and the document. For displays of the start
    // page the document is the application itself.
    QLMDisplayState* kept = w->FindDisplayState(kQLMWelcomeItem, 103, &application, &position);
    ASSERT_NE(kept, nullptr);
    // The last switch, from 103 to 104, made the newest state of all, so the number must match the
    // counter. An older state of 103 left in place would have a lower one.
    EXPECT_EQ(kept->value, ProbeDisplay::gStatesMade) << "the newest state of 103";
    EXPECT_EQ(w->CountDisplayStates(), 3u) << "the start page's, then one each for 103 and 104";

    // The list display of each account keeps its own state.
    w->SetGroup(&group, true);
    // Item 2001 is the first open account and 2002 the second; both show display 2001, so the item
    // and the document are what keep their states apart.
    w->ShowDocumentItem(2001, false, true);
    ASSERT_EQ(w->GetDisplayId(), 2001);
    w->ShowDocumentItem(2002, false, true);
    ASSERT_EQ(w->GetDisplayId(), 2001);
    w->ShowDocumentItem(2001, false, true);
    EXPECT_NE(w->FindDisplayState(2001, 2001, &compte, nullptr), nullptr);
    EXPECT_NE(w->FindDisplayState(2002, 2001, &other, nullptr), nullptr);

    // Destroying the current display runs its RemoveMenus and leaves the window without one.
    int removed = 0;
    ProbeDisplay* current = application.lastDisplay;
    ASSERT_EQ(w->GetDisplay(), current);
    current->removedMenus = &removed;
    // Deleted directly, outside any switch, which tests that the window forgets the display and
    // does not keep a dangling pointer.
    delete current;
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(w->GetDisplay(), nullptr);
    delete w;
    application.group = nullptr;
    application.open.clear();
}

TEST_F(MainWindows, ControllerWithoutWindowsAndQuitting)
{
    auto* owned = new TestApplication;
    MessageProbe probe;
    owned->AddListener(&probe);
    // The maker passes on ownership of an object that already exists, so it may run once. The bare
    // pointer stays usable until the controller destroys the application.
    MainController controller([owned] { return std::unique_ptr<QLMControllerApplication>(owned); });
    // Before the start there is no application to ask, and these menu commands have to answer no
    // instead of reaching for one.
    for (CPCommandID command : {kQLMAboutCommand, kQLMPreferencesCommand, kQLMCheckUpdateCommand,
                                kQLMPageSetupCommand, kQLMPrintCommand})
        EXPECT_FALSE(controller.ValidateMenuCommand(command)) << command;

    controller.AwakeFromNib();
    EXPECT_EQ(QLMMainWindow::CountOpenWindows(), 1);
    controller.ApplicationDidBecomeActive();
    EXPECT_EQ(QLMMainWindow::CountOpenWindows(), 1) << "a window is open: activation opens none";
    owned->OpenMainWindow();
    EXPECT_EQ(QLMMainWindow::CountOpenWindows(), 2);

    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    EXPECT_FALSE(controller.OpenFile(folder.string())) << "a folder is no file";
    EXPECT_FALSE(controller.OpenFile((folder / "qlm-no-such-file").string()));

    // Destroys the application, so neither it nor its windows may be touched afterwards. The probe
    // is still alive and holds what it heard on the way.
    EXPECT_TRUE(controller.ApplicationShouldTerminate());
    EXPECT_EQ(probe.windowsAtClosing, 0) << "both windows are gone before the documents close";
    EXPECT_EQ(QLMMainWindow::CountOpenWindows(), 0);
}

// A document named on the command line relative to the current folder opens by its full path.
TEST_F(MainWindows, ARelativeFileIsOpenedFromTheCurrentFolder)
{
    // Notes the path and opens nothing, so the content of the file below does not matter.
    struct OpeningApplication : TestApplication {
        bool OpenFile(const CPFileSpec& file) override
        {
            opened.push_back(CPFileSpecToUTF8Path(file));
            return true;
        }
        std::vector<std::string> opened;
    };
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose into it.
    char name[] = "/tmp/qlm-open-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    // Links are resolved here because the temporary folder may itself be reached through one; the
    // full paths compared below would otherwise differ in spelling.
    const std::filesystem::path folder = std::filesystem::canonical(name);
    std::filesystem::create_directory(folder / "Livres");
    std::ofstream(folder / "Livres" / "Pelvarion.soc") << "x";
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the temporary one
    // is removed and other tests run.
    std::filesystem::current_path(folder / "Livres");
    auto* owned = new OpeningApplication;
    MainController controller([owned] { return std::unique_ptr<QLMControllerApplication>(owned); });
    controller.AwakeFromNib();
    EXPECT_TRUE(controller.OpenFile("Pelvarion.soc"));
    EXPECT_TRUE(controller.OpenFile("../Livres/./Pelvarion.soc"));
    EXPECT_TRUE(controller.OpenFile((folder / "Livres/Pelvarion.soc").string()));
    const std::string full = (folder / "Livres/Pelvarion.soc").string();
    // Three spellings, a bare name, one with dot segments and a full path, have to reach the
    // application as the same path.
    EXPECT_EQ(owned->opened, (std::vector<std::string>{full, full, full}));
    std::filesystem::current_path(before);
    controller.ApplicationShouldTerminate();
    std::filesystem::remove_all(folder);
}

TEST_F(MainWindows, TheApplicationQuitsWhenItsLastMainWindowGoes)
{
    auto* owned = new TestApplication;
    MainController controller([owned] { return std::unique_ptr<QLMControllerApplication>(owned); });
    // With no application running there are no windows either, but that must not be taken for the
    // last window having been closed.
    EXPECT_FALSE(controller.ApplicationShouldTerminateAfterLastWindowClosed()) << "nothing runs yet";
    controller.AwakeFromNib();
    owned->OpenMainWindow();
    ASSERT_EQ(owned->GetMainWindows().size(), 2u);
    EXPECT_FALSE(controller.ApplicationShouldTerminateAfterLastWindowClosed());
    // A window takes itself out of the list when it is deleted, so the front is another window the
    // next time.
    delete owned->GetMainWindows().front();
    EXPECT_FALSE(controller.ApplicationShouldTerminateAfterLastWindowClosed()) << "one main window is left";
    delete owned->GetMainWindows().front();
    EXPECT_TRUE(controller.ApplicationShouldTerminateAfterLastWindowClosed());
    controller.ApplicationShouldTerminate();
    EXPECT_FALSE(controller.ApplicationShouldTerminateAfterLastWindowClosed()) << "the application is gone";
}

TEST_F(MainWindows, ActivationOpensExactlyOneWindowWhenReady)
{
    auto* owned = new TestApplication;
    MainController controller([owned] { return std::unique_ptr<QLMControllerApplication>(owned); });
    controller.AwakeFromNib();
    ASSERT_EQ(owned->GetMainWindows().size(), 1u);
    delete owned->GetMainWindows().front();
    // An application that is not ready, for instance still starting, must not get a window from an
    // activation.
    owned->SetReady(false);
    controller.ApplicationDidBecomeActive();
    EXPECT_EQ(QLMMainWindow::CountOpenWindows(), 0);
    owned->SetReady(true);
    controller.ApplicationDidBecomeActive();
    // The second activation finds the window opened by the first and adds none.
    controller.ApplicationDidBecomeActive();
    EXPECT_EQ(QLMMainWindow::CountOpenWindows(), 1);
    controller.ApplicationShouldTerminate();
}

} // namespace

TEST_F(MainWindows, AnAccountWithoutSecuritiesLeavesThePortfolioDisplays)
{
    TestCompte compte;
    application.open.push_back(&compte);
    auto* w = new QLMMainWindow(application);
    w->ShowCurrentGroup();
    // Tells the window about the account, so that it listens to it and hears the message sent in
    // the loop.
    application.BroadcastMessage(kQLMContainerMessage, kQLMCompteOpened, &compte);
    // Without securities 2400 and 2401 give way to 2001. With them 2400 stays, and 2100, which
    // does not depend on them, stays in either case.
    const struct {
        int16_t shown;
        bool titres;
        int16_t after;
    } cases[] = {{2400, false, 2001}, {2401, false, 2001}, {2400, true, 2400}, {2100, false, 2100}};
    for (const auto& c : cases) {
        w->ShowDisplay(c.shown, true);
        // Changed after the display is shown, so it is the message that makes the window look
        // again and not the showing.
        compte.titres = c.titres;
        compte.BroadcastMessage(kQLMCompteMessage, 19, nullptr);
        EXPECT_EQ(w->GetDisplayId(), c.after) << c.shown << " " << c.titres;
    }
    delete w;
    application.open.clear();
}

TEST_F(MainWindows, LeftSplitFollowsTheGroupAndTheStartPage)
{
    // The group is handed to the window directly and the application's own pointer stays null; it
    // starts without a stored divider.
    TestGroup group({"/tmp/Courant.qlmc"});
    auto* w = new QLMMainWindow(application);
    CPSplitView& split = w->GetLeftSplit();
    split.SetDividerPosition(1, 150);

    // Leaving the start page keeps its divider globally; a group without record 128 keeps it.
    w->SetGroup(&group, true);
    EXPECT_EQ(GlobalValue("QLMLeftSplitter:Position:H"), 150);
    EXPECT_EQ(split.GetDividerPosition(1), 150);

    // The start page stores the group's divider in the group and takes the global one back.
    split.SetDividerPosition(1, 260);
    w->ShowStartPage();
    EXPECT_EQ(group.splitter, 260);
    EXPECT_EQ(split.GetDividerPosition(1), 150);

    // A group with its record gets its own divider.
    w->SetGroup(&group, true);
    EXPECT_EQ(split.GetDividerPosition(1), 260);

    // Closing keeps the divider in the group and globally.
    split.SetDividerPosition(1, 310);
    // With a group on show, closing writes the divider to both places, so 310 replaces the 150
    // stored globally before.
    delete w;
    EXPECT_EQ(group.splitter, 310);
    EXPECT_EQ(GlobalValue("QLMLeftSplitter:Position:H"), 310);
}

// Back from the start page, the group command from it, and back to an account: the documents list
// shows the group and its accounts again, with the group's divider, never the recent groups beside a
// display of the group.
TEST_F(MainWindows, LeavingTheStartPageForTheGroupBringsTheGroupsListBack)
{
    TestGroup group({"/tmp/Courant.qlmc", "/tmp/Epargne.qlmc"});
    TestCompte courant;
    group.first = &courant;
    auto* w = new QLMMainWindow(application);
    CPSplitView& split = w->GetLeftSplit();
    w->SetGroup(&group, true);
    // The list as it should look whenever the window shows the group or one of its accounts; the
    // steps below compare with it.
    const std::vector<int64_t> groupList = TopIds(w->GetDocumentsView());
    ASSERT_EQ(groupList, (std::vector<int64_t>{6, 1001, 1002}));
    // Checks the list, the current item, the display and the selected row together, since a jump
    // through the history could update one and forget another.
    const auto showsGroup = [&](int16_t item, int16_t display) {
        EXPECT_EQ(TopIds(w->GetDocumentsView()), groupList);
        EXPECT_EQ(w->GetDocumentItemId(), item);
        EXPECT_EQ(w->GetDisplayId(), display);
        int64_t selected = 0;
        EXPECT_TRUE(w->GetDocumentsView().GetSelectedId(selected, nullptr));
        EXPECT_EQ(selected, item);
    };
    // Goes to the start page and gives it a divider different from the group's, so that afterwards
    // the position tells whose divider is in force.
    const auto home = [&](int32_t divider) {
        w->DoCommand(kQLMHomeCommand);
        ASSERT_EQ(w->GetDocumentItemId(), kQLMWelcomeItem);
        const std::vector<int64_t> ids = TopIds(w->GetDocumentsView());
        EXPECT_EQ(std::find(ids.begin(), ids.end(), kQLMGroupItem), ids.end());
        split.SetDividerPosition(1, divider);
    };

    // A display that is not the group's first one, so that coming back to it proves the history
    // entry was used.
    w->ShowDisplay(1902, false);
    split.SetDividerPosition(1, 150);
    home(300);
    // Leaving for the start page stored 150 in the group; going back stores 300 globally and
    // fetches the 150 again.
    w->DoCommand(kQLMBackCommand);
    {
        SCOPED_TRACE("back");
        showsGroup(kQLMGroupItem, 1902);
    }
    EXPECT_EQ(split.GetDividerPosition(1), 150) << "the group's divider";
    EXPECT_EQ(GlobalValue("QLMLeftSplitter:Position:H"), 300) << "the start page's, kept";

    // Returns to the start page through the history, so that the group command is tried from there
    // too.
    w->DoCommand(kQLMForwardCommand);
    EXPECT_EQ(w->GetDocumentItemId(), kQLMWelcomeItem);
    w->DoCommand(kQLMShowGroupCommand);
    {
        SCOPED_TRACE("group command");
        EXPECT_EQ(TopIds(w->GetDocumentsView()), groupList);
        EXPECT_EQ(w->GetDocumentItemId(), kQLMGroupItem);
    }

    ASSERT_TRUE(w->ShowDocumentItem(1001, false, true));
    // Marks the row as a click of the user would, without showing the account a second time; the
    // check after the return expects it selected.
    w->GetDocumentsView().SelectQuietly(1001);
    const int16_t register_ = w->GetDisplayId();
    home(200);
    w->DoCommand(kQLMBackCommand);
    {
        SCOPED_TRACE("back to the account");
        showsGroup(1001, register_);
        EXPECT_EQ(w->GetCurrentCompte(), &courant);
    }
    delete w;
}

TEST_F(MainWindows, CompteOutlineFollowsTheKindAndTheOptions)
{
    TestGroup group({});
    TestCompte compte;
    application.group = &group;
    application.open = {&compte};
    auto* w = new QLMMainWindow(application);
    w->SetGroup(&group, true);
    QLMMainWindowDisplayView& view = w->GetDisplayView();
    using Ids = std::vector<int64_t>;
    // Each case gives the children expected under the headers 2000 and 2900. Of the three, the
    // second has securities, and there alone 2400 and 2401 appear; the first alone has 2910.
    const struct {
        uint8_t kind;
        bool titres;
        Ids tresorerie;
        Ids settings;
    } cases[] = {
        {1, false, {2001, 2002, 2003, 2004, 2005, 2500},
         {2901, 2902, 2903, 2920, 2905, 2904, 2921, 2922, 2909, 2906, 2907, 2908, 2910}},
        {7, true, {2001, 2400, 2500}, {2901, 2902, 2903, 2920, 2921, 2922, 2909, 2906, 2907, 2908, 2401}},
        {5, false, {2001, 2002, 2500}, {2901, 2902, 2903, 2920, 2905, 2904, 2921, 2922, 2909, 2906, 2907, 2908}},
    };
    for (const auto& c : cases) {
        compte.kind = c.kind;
        compte.titres = c.titres;
        // Forced, because the account may be on show already and the outline would otherwise keep
        // the rows of the previous case.
        ASSERT_TRUE(w->ShowDocumentItem(2001, true, true));
        EXPECT_EQ(ChildIds(view, 2000), c.tresorerie) << int(c.kind);
        EXPECT_EQ(ChildIds(view, 2900), c.settings) << int(c.kind);
        EXPECT_EQ(ChildIds(view, 2100), Ids{2300}) << "no filter sheets: no filters row";
    }

    // The account gets its filter-sheet set while shown: the row comes before "Détail", no rebuild needed.
    compte.hasSheets = true;
    // Updates the rows of the outline in place. Zero as the second value means that no sheet is to
    // be selected.
    w->NotifyDocumentItem(2201, 0);
    EXPECT_EQ(ChildIds(view, 2100), (Ids{2201, 2300}));
    compte.hasSheets = false;
    w->ShowDocumentItem(2001, true, true);

    // Three sheets: a "Filtres" header with the base sheet first; none left: one entry at the same place.
    compte.hasSheets = true;
    compte.sheets = {"Loyers", "Courses", "Voiture"};
    w->ShowDocumentItem(2001, true, true);
    EXPECT_EQ(ChildIds(view, 2100), (Ids{2200, 2300}));
    std::vector<std::string> names;
    // The base sheet takes 2201 and the named ones follow, so three names give the ids up to 2204.
    EXPECT_EQ(ChildIds(view, 2200, &names), (Ids{2201, 2202, 2203, 2204}));
    EXPECT_EQ(names, (std::vector<std::string>{"Feuille de base", "Loyers", "Courses", "Voiture"}));
    // The set still exists but has no names left, so the header gives way to the single entry
    // 2201, and not to nothing as without a set.
    compte.sheets.clear();
    w->NotifyDocumentItem(2201, 0);
    names.clear();
    EXPECT_EQ(ChildIds(view, 2100, &names), (Ids{2201, 2300}));
    EXPECT_EQ(names.front(), "Filtres");
    compte.sheets = {"Loyers"};
    // One name is enough to bring the header back, and the second value asks for that sheet's row
    // to be selected.
    w->NotifyDocumentItem(2201, 2202);
    EXPECT_EQ(ChildIds(view, 2100), (Ids{2200, 2300}));
    EXPECT_TRUE(IsExpanded(view, 2200)) << "a sheet to select opens the header";
    int64_t selected = 0;
    EXPECT_TRUE(view.GetSelectedId(selected, nullptr));
    EXPECT_EQ(selected, 2202);

    // A closed account keeps a plain outline and stores nothing.
    application.BroadcastMessage(kQLMContainerMessage, kQLMCompteClosed, &compte);
    // The showings above may have stored a state already; it is cleared so that the check below
    // sees a new one if it were written.
    compte.outline.reset();
    w->ShowDocumentItem(kQLMGroupItem, false, true);
    EXPECT_EQ(compte.outline, nullptr);

    delete w;
    application.group = nullptr;
    application.open.clear();
}

TEST_F(MainWindows, AnAccountShowsTheCounterpartOfTheDisplayItComesFrom)
{
    TestGroup group({});
    TestCompte first;
    TestCompte second;
    // Its outline has no row 2002, as the table of kinds shows, which makes the first case below
    // meaningful.
    second.kind = 7;
    application.group = &group;
    application.open = {&first, &second};
    auto* w = new QLMMainWindow(application);
    w->SetGroup(&group, true);
    // From the group, 1005 leads to 2002 and 3051 to 2922, while 1100 has no counterpart and falls
    // back to the list 2001. From one account to another the display stays the same.
    const struct {
        int16_t fromItem;
        int16_t fromDisplay;
        int16_t toItem;
        int16_t shown;
    } cases[] = {
        {kQLMGroupItem, 1005, 2002, 2002}, // shown even where the outline has no such row
        {kQLMGroupItem, 3051, 2001, 2922},
        {kQLMGroupItem, 1100, 2001, 2001},
        {2001, 2106, 2002, 2106},
    };
    for (const auto& c : cases) {
        w->ShowDocumentItem(c.fromItem, true, true);
        w->ShowDisplay(c.fromDisplay, false);
        ASSERT_TRUE(w->ShowDocumentItem(c.toItem, false, true));
        EXPECT_EQ(w->GetDisplayId(), c.shown) << c.fromItem << " " << c.fromDisplay;
    }
    // The start page lists no account: there the rule alone is seen.
    EXPECT_EQ(QLMMainWindowCompteItem::FirstDisplay(kQLMWelcomeItem, 107), 2001);
    delete w;
    application.group = nullptr;
    application.open.clear();
}

TEST_F(MainWindows, CompteOutlineKeepsItsExpandedHeaders)
{
    TestGroup group({});
    TestCompte first;
    TestCompte second;
    application.group = &group;
    application.open = {&first, &second};
    auto* w = new QLMMainWindow(application);
    w->SetGroup(&group, true);
    QLMMainWindowDisplayView& view = w->GetDisplayView();

    w->ShowDocumentItem(2001, false, true);
    EXPECT_TRUE(IsExpanded(view, 2000));
    EXPECT_FALSE(IsExpanded(view, 2900)) << "the settings start collapsed";
    int64_t ref = 0;
    ASSERT_TRUE(view.FindRefOfId(2100, ref, nullptr));
    // Turns both headers away from how they start, 2100 closed and 2900 open, so that a restored
    // state cannot be confused with the default.
    view.SetExpanded(ref, false);
    ASSERT_TRUE(view.FindRefOfId(2900, ref, nullptr));
    view.SetExpanded(ref, true);

    // Leaving the account is what writes its outline state.
    w->ShowDocumentItem(kQLMGroupItem, false, true);
    ASSERT_NE(first.outline, nullptr);
    std::vector<int64_t> stored;
    for (uint32_t i = 1; i <= first.outline->GetCount(); ++i) {
        CPHierViewItemState state;
        first.outline->GetItem(i, state);
        stored.push_back(state.id);
    }
    // The stored state lists the expanded headers alone, so 2100 is recorded as collapsed by its
    // absence.
    EXPECT_EQ(stored, (std::vector<int64_t>{2000, 2900}));

    // The other account has no saved state: the settings follow the last outline removed.
    EXPECT_TRUE(w->IsCompteSettingsExpanded());
    w->ShowDocumentItem(2002, false, true);
    EXPECT_TRUE(IsExpanded(view, 2900));
    // The header closed in the first account is open here: of the two changes, the one to the
    // settings carries over to an account without a state.
    EXPECT_TRUE(IsExpanded(view, 2100));

    w->ShowDocumentItem(2001, false, true);
    EXPECT_TRUE(IsExpanded(view, 2000));
    EXPECT_FALSE(IsExpanded(view, 2100)) << "the account's own state comes back";
    EXPECT_TRUE(IsExpanded(view, 2900));
    delete w;
    application.group = nullptr;
    application.open.clear();
}

TEST_F(MainWindows, OperationChangesGoToTheSavedListStateOfTheAccount)
{
    TestGroup group({});
    TestCompte compte;
    TestCompte other;
    application.group = &group;
    application.open = {&compte, &other};
    auto* w = new QLMMainWindow(application);
    w->SetGroup(&group, true);

    Operation added;
    InitOperation(added);
    auto setId = [](Operation& op, int32_t id) {
        // The header comes out as a copy, so it has to be set back into the record for the new id
        // to count.
        CompteDataHeader header = op.Get(Operation::header);
        header.Set(CompteDataHeader::dataID, id);
        op.Set(Operation::header, header);
    };
    setId(added, 41);
    Operation before = added;
    before.Set(Operation::montant, 12.5);
    Operation after = added;
    // The id differs from the old record's, so that the test can see which of the two is noted for
    // a change.
    setId(after, 42);
    // The messages carry addresses of these records and the numbers 7, 8 and 9, by which each
    // noted change can be traced to its message.
    QLMCpteOperationMsg addMessage{7, &added};
    QLMCpteOperationChangeMsg changeMessage{8, &before, &after};
    QLMCpteOperationMsg deleteMessage{9, &after};
    auto broadcastAll = [&](TestCompte& target) {
        target.BroadcastMessage(kQLMCompteMessage, kCpteOperationAdded, &addMessage);
        target.BroadcastMessage(kQLMCompteMessage, kCpteOperationChanged, &changeMessage);
        target.BroadcastMessage(kQLMCompteMessage, kCpteOperationDeleted, &deleteMessage);
    };

    // The list of the other account was never shown: it has no state to record into.
    broadcastAll(other);
    EXPECT_EQ(w->FindDisplayState(2002, 2001, &other, nullptr), nullptr);

    w->ShowDocumentItem(2001, false, true);
    ASSERT_EQ(w->GetDisplayId(), 2001);
    // Leaving the list once gives it a state. After coming back, that state exists while the list
    // is on show, and it must stay empty of changes.
    w->ShowDisplay(2002, false);
    w->ShowDisplay(2001, false);
    // While the list is shown it updates itself.
    broadcastAll(compte);
    QLMDisplayState* state = w->FindDisplayState(2001, 2001, &compte, nullptr);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->added, nullptr);

    w->ShowDisplay(2002, false);
    // Now the list is hidden, so the changes have to be noted in its state for it to catch up when
    // shown again.
    broadcastAll(compte);
    state = w->FindDisplayState(2001, 2001, &compte, nullptr);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->added && state->changed && state->deleted);
    QLMMainWindowOpChange change;
    state->added->GetItem(1, change);
    EXPECT_EQ(change.operationId, 41);
    EXPECT_EQ(change.number, 7);
    Operation empty;
    InitOperation(empty);
    // Compared byte by byte with a freshly initialised record, the form a noted change has when it
    // carries no old record.
    EXPECT_EQ(std::memcmp(change.record, &empty, sizeof(empty)), 0) << "an added operation keeps no record";
    state->changed->GetItem(1, change);
    EXPECT_EQ(change.operationId, 42) << "the id of the new record";
    EXPECT_EQ(std::memcmp(change.record, &before, sizeof(before)), 0) << "a copy of the old record";
    state->deleted->GetItem(1, change);
    EXPECT_EQ(change.operationId, 42);
    EXPECT_EQ(change.number, 9);

    // The changes move to the state that replaces this one.
    w->ShowDisplay(2001, false);
    w->ShowDisplay(2002, false);
    state = w->FindDisplayState(2001, 2001, &compte, nullptr);
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->added, nullptr);
    EXPECT_EQ(state->added->GetCount(), 1u);

    // Closing the account drops the states of its displays.
    application.BroadcastMessage(kQLMContainerMessage, kQLMCompteClosed, &compte);
    EXPECT_EQ(w->FindDisplayState(2001, 2001, &compte, nullptr), nullptr);
    EXPECT_EQ(w->FindDisplayState(2001, 2002, &compte, nullptr), nullptr);
    delete w;
    application.group = nullptr;
    application.open.clear();
}

TEST_F(MainWindows, ClosedGroupAccountsOpenFromTheirEntry)
{
    TestGroup group({"/tmp/Courant.qlmc", "/tmp/Epargne.qlmc"});
    TestCompte courant;
    group.first = &courant;
    auto* w = new QLMMainWindow(application);
    w->SetGroup(&group, true);

    // The group refuses to open position 2, so the window has to stay on the group and not change
    // its current item halfway.
    EXPECT_FALSE(w->ShowDocumentItem(1002, false, true)) << "an account that cannot be opened";
    EXPECT_EQ(w->GetDocumentItemId(), kQLMGroupItem);
    ASSERT_TRUE(w->ShowDocumentItem(1001, false, true));
    EXPECT_EQ(w->GetCurrentCompte(), &courant);
    ASSERT_NE(dynamic_cast<QLMMainWindowCompteItem*>(w->GetDocumentItem()), nullptr);
    EXPECT_EQ(w->GetDisplayId(), 2001);
    // The application then tells the windows: the entry gets its document.
    application.BroadcastMessage(kQLMContainerMessage, kQLMCompteOpened, &courant);
    QLMMainWindowCompteInfos infos;
    ASSERT_TRUE(w->FindCompteInfo(1001, infos));
    EXPECT_EQ(infos.compte, &courant);

    // During a bulk change an account outside the group gets no entry, but is heard.
    TestCompte other;
    // Puts the window into the state of a bulk change, in which it holds back new entries of the
    // list.
    group.BroadcastMessage(kQLMGroupMessage, 20, nullptr);
    application.BroadcastMessage(kQLMContainerMessage, kQLMCompteOpened, &other);
    EXPECT_FALSE(w->FindCompteInfo(2001, infos));
    // The window has to listen all the same, or it would miss later messages of an account that it
    // has not listed yet.
    EXPECT_TRUE(other.HasListener(w));

    // An id outside every range leaves no item.
    EXPECT_TRUE(w->ShowDocumentItem(8, false, true));
    EXPECT_EQ(w->GetDocumentItem(), nullptr);
    EXPECT_EQ(w->GetDocumentItemId(), 8);
    delete w;
}
