/*
 * Runs an assistant window on recording peers and checks where its pages and items land, how its
 * buttons follow the page order and how a run ends. The test owns a Journal that gives the page
 * order and receives the pages created, the results passed to Finish and the assistant's
 * destruction. Assistants are made with new and destroy themselves on finishing, so from then on a
 * test may read only the journal. The recording factory must exist before the assistant, whose
 * window and controls are read back through it.
 */
#include "tests/ui/CPFormTestSupport.h"
#include "ui/CPAssistantFormItem.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Kept outside the assistant so that it can still be read once the assistant is gone; it must
// therefore outlive it.
struct Journal {
    std::vector<int16_t> created;
    std::vector<bool> finished;
    bool destroyed = false;
    // Page n's next page; 0 for none.
    std::map<int16_t, int16_t> next{{1, 2}, {2, 3}};
};

// Every page carries the same items in the same order, so ids and positions can be compared from
// page to page. Only page 2 adds a checkbox.
class TestPage : public CPAssistantFormPanel {
public:
    // The order of creation matters, because ids and the codes that place an item against the
    // previous one both depend on it.
    TestPage(CPAssistantForm* assistant, int16_t number) : CPAssistantFormPanel(assistant, 40)
    {
        second = new CPAssistantFormStaticText(this, 3, 0, 100, 10, 0, 20, CPText("Deux"));
        third = new CPAssistantFormStaticText(this, 3, 0, 100, 10, 0, 30);
        // Vertical code 10 starts below the previous item: its bottom at 111 plus the offset 15
        // gives a top of 126.
        field = new CPAssistantFormEditText(this, 8, 20, 200, 10, 15, 22, CPText("x"), false);
        // Horizontal code 14 starts after the previous item's right edge, 237 + 10 = 247, and
        // vertical code 19 keeps its top, 126.
        button = new CPAssistantFormButton(this, 14, 10, 80, 19, 0, 22, CPText("Parcourir"));
        if (number == 2)
            extra = new CPAssistantFormCheckBox(this, 3, 0, 100, 11, 0, 20, CPText("Option"), 1);
    }
    CPAssistantFormStaticText* second;
    CPAssistantFormStaticText* third;
    CPAssistantFormEditText* field;
    CPAssistantFormButton* button;
    CPAssistantFormCheckBox* extra = nullptr;
};

class TestAssistant : public CPAssistantForm {
public:
    explicit TestAssistant(Journal& journal) : CPAssistantForm(nullptr, CPText("Nouveau compte")), fJournal(journal) {}
    ~TestAssistant() override { fJournal.destroyed = true; }

    CPAssistantFormPanel* CreatePage(int16_t page) override
    {
        // Noted before the page number is checked, so a request for a page that doesn't exist is
        // recorded too.
        fJournal.created.push_back(page);
        return page <= 3 ? new TestPage(this, page) : nullptr;
    }
    bool GetNextPage(int16_t& page) override
    {
        // No entry, or an entry of 0, means there is no next page and leaves the number untouched.
        // Any other value is handed on, -1 included, which the assistant takes as the end.
        auto it = fJournal.next.find(page);
        if (it == fJournal.next.end() || it->second == 0)
            return false;
        page = it->second;
        return true;
    }
    bool GetPreviousPage(int16_t& page) override
    {
        if (page <= 1)
            return false;
        --page;
        return true;
    }
    void Finish(bool ok) override
    {
        // Must come before the base call, which destroys the assistant and with it the reference
        // to the journal.
        fJournal.finished.push_back(ok);
        CPAssistantForm::Finish(ok);
    }
    // The cast holds because CreatePage makes no other kind of page.
    TestPage* Page() const { return static_cast<TestPage*>(GetCurrentPage()); }

private:
    Journal& fJournal;
};

struct Assistants : ::testing::Test {
    CPFormRecordingFactory factory;
    Journal journal;

    static Rect FrameOf(const CPPane& pane)
    {
        Rect r;
        pane.GetFrame(r);
        return r;
    }
    static std::string Title(CPFormViewButton* button)
    {
        Str255 title;
        button->GetTitle(title);
        return CPUTF8Of(title);
    }
};

TEST_F(Assistants, TheWindowHoldsThePictureTheStepTitleAndThePage)
{
    auto* assistant = new TestAssistant(journal);
    CPRecordingWindow* window = factory.lastWindow;
    EXPECT_EQ(factory.lastKind, kCPModalPanel);
    EXPECT_EQ(window->frame.Width(), 600);
    EXPECT_EQ(window->frame.Height(), 445);
    EXPECT_TRUE(factory.lastLabel->bold);
    EXPECT_EQ(factory.lastLabel->fontSize, 14);
    assistant->Open(false);
    EXPECT_TRUE(window->visible);
    // CPMakeRect takes left, top, width and height, whereas a Rect literal lists top, left, bottom
    // and right. The page reaches the window's right edge, 150 + 450 = 600.
    EXPECT_EQ(FrameOf(*assistant->GetCurrentPage()), CPMakeRect(150, 45, 450, 375));
    // The three buttons touch: Quit spans 131 to 231, Back 231 to 331 and Next 331 to 431.
    EXPECT_EQ(FrameOf(*assistant->GetNextButton()), CPMakeRect(331, 345, 100, 24));
    EXPECT_EQ(FrameOf(*assistant->GetBackButton()), CPMakeRect(231, 345, 100, 24));
    EXPECT_EQ(FrameOf(*assistant->GetQuitButton()), CPMakeRect(131, 345, 100, 24));
    assistant->GetQuitButton()->ActionFromPeer();
    EXPECT_TRUE(journal.destroyed);
}

TEST_F(Assistants, EveryPageStartsItsIdsAndGridAfresh)
{
    auto* assistant = new TestAssistant(journal);
    assistant->Open(true);
    for (int16_t page = 1; page <= 3; ++page) {
        // Fetched anew on each round, since Next has replaced the page.
        TestPage* p = assistant->Page();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(assistant->GetCurrentPageNumber(), page);
        // The same ids are expected on all three pages, so the numbering must restart with each
        // page instead of running on.
        EXPECT_EQ(p->GetPageTitle()->GetId(), 5);
        EXPECT_EQ(p->third->GetId(), 7);
        EXPECT_EQ(p->field->GetId(), 31);
        EXPECT_EQ(p->button->GetId(), 43);
        EXPECT_EQ(p->GetPageTitle()->GetRect(), (Rect{21, 17, 61, 414}));
        // Two stacked items of vertical code 10, heights 20 and 30.
        EXPECT_EQ(p->second->GetRect(), (Rect{61, 17, 81, 117}));
        EXPECT_EQ(p->third->GetRect(), (Rect{81, 17, 111, 117}));
        EXPECT_EQ(p->field->GetRect(), (Rect{126, 37, 148, 237}));
        EXPECT_EQ(p->button->GetRect(), (Rect{126, 247, 148, 327}));
        EXPECT_EQ(FrameOf(*p->button), CPMakeRect(247, 126, 80, 22));
        if (p->extra) {
            EXPECT_EQ(p->extra->GetId(), 65);
            // Vertical code 11 fills from the bottom of the area: 305 less the height 20 gives a
            // top of 285.
            EXPECT_EQ(p->extra->GetRect(), (Rect{285, 17, 305, 117}));
        }
        // The third page has no successor and its Next button is disabled, so it isn't pressed
        // there.
        if (page < 3)
            assistant->GetNextButton()->ActionFromPeer();
    }
    EXPECT_EQ(journal.created, (std::vector<int16_t>{1, 2, 3}));
    EXPECT_TRUE(assistant->GetWindow()->IsModal());
    assistant->Finish(false);
    EXPECT_TRUE(journal.destroyed);
}

TEST_F(Assistants, ButtonsFollowThePageOrder)
{
    auto* assistant = new TestAssistant(journal);
    assistant->Open(false);
    EXPECT_EQ(Title(assistant->GetNextButton()), "Suite");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    EXPECT_FALSE(assistant->GetBackButton()->IsEnabled());
    EXPECT_TRUE(assistant->GetQuitButton()->IsEnabled());
    EXPECT_EQ(factory.lastButton->keyEquivalent, "\x1b");
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_TRUE(assistant->GetBackButton()->IsEnabled());
    assistant->GetNextButton()->ActionFromPeer();
    // The last page: "Fin", disabled whatever its flag.
    EXPECT_EQ(Title(assistant->GetNextButton()), "Fin");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    TestPage* page = assistant->Page();
    bool enabled = true;
    bool marked = false;
    // The command's status must agree with the button, since the same action can be reached
    // through either.
    EXPECT_TRUE(page->GetCommandStatus(kAssistantNextId, enabled, marked));
    EXPECT_FALSE(enabled);
    // The back flag acts at the next item change.
    page->SetButtonEnabled(kAssistantBackId, false);
    // An id that belongs to no button is accepted and changes nothing.
    page->SetButtonEnabled(99, false);
    EXPECT_TRUE(assistant->GetBackButton()->IsEnabled());
    // Typing in the field is the item change that brings the stored flag to the button.
    page->field->TextChangedFromPeer("y");
    EXPECT_FALSE(assistant->GetBackButton()->IsEnabled());
    EXPECT_TRUE(assistant->GetQuitButton()->IsEnabled());
    EXPECT_TRUE(page->DoCommand(kAssistantQuitId));
    EXPECT_EQ(journal.finished, (std::vector<bool>{false}));
    EXPECT_TRUE(journal.destroyed);
}

// An assistant whose last page finishes: its "Fin" is enabled as "Suite" is, after the page's changes too.
TEST_F(Assistants, ALastPageThatFinishesKeepsFinEnabled)
{
    class Finishing : public TestAssistant {
    public:
        using TestAssistant::TestAssistant;
        // The one difference from TestAssistant, whose last page leaves "Fin" disabled.
        bool FinishesOnLastPage() const override { return true; }
    };
    auto* assistant = new Finishing(journal);
    assistant->Open(false);
    assistant->GetNextButton()->ActionFromPeer();
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(Title(assistant->GetNextButton()), "Fin");
    TestPage* page = assistant->Page();
    page->field->TextChangedFromPeer("x");
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    bool enabled = false, marked = false;
    EXPECT_TRUE(page->GetCommandStatus(kAssistantNextId, enabled, marked));
    EXPECT_TRUE(enabled);
    // Enabling the last page doesn't override the page's own flag: once that is off, the next
    // change disables "Fin".
    page->SetButtonEnabled(kAssistantNextId, false);
    page->field->TextChangedFromPeer("xy");
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    page->SetButtonEnabled(kAssistantNextId, true);
    page->field->TextChangedFromPeer("xyz");
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(journal.finished, (std::vector<bool>{true}));
}

TEST_F(Assistants, ANextPageOfMinusOneFinishesWithSuccess)
{
    // Page 1 does have a successor here, so the title stays "Suite"; it is the value -1 that makes
    // pressing it finish with true.
    journal.next = {{1, -1}};
    auto* assistant = new TestAssistant(journal);
    assistant->Open(false);
    EXPECT_EQ(Title(assistant->GetNextButton()), "Suite");
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(journal.finished, (std::vector<bool>{true}));
    EXPECT_TRUE(journal.destroyed);
}

TEST_F(Assistants, BackFromTheFirstPageOrAMissingPageCancels)
{
    auto* assistant = new TestAssistant(journal);
    assistant->Open(false);
    // Called directly because the Back button is disabled on page 1. GetPreviousPage answers false
    // and the assistant finishes as cancelled.
    assistant->Back();
    EXPECT_EQ(journal.finished, (std::vector<bool>{false}));
    Journal other;
    auto* second = new TestAssistant(other);
    // CreatePage returns null for page 7, so the assistant cancels and destroys itself inside
    // Open; the pointer must not be used after that call.
    second->SetFirstPage(7);
    second->Open(false);
    EXPECT_EQ(other.finished, (std::vector<bool>{false}));
    EXPECT_TRUE(other.destroyed);
}

TEST(AssistantPlacement, CodesPlaceAgainstTheThreeRectangles)
{
    CPFormRecordingFactory factory;
    Journal journal;
    auto* assistant = new TestAssistant(journal);
    // Horizontal code, offset and width, then vertical code, offset and height.
    struct Case {
        int16_t h, ho, w, v, vo, ht;
        Rect expected;
    };
    // Page and flow areas and the previous item all start at (11, 17, 305, 414).
    const Case cases[] = {
        {1, 0, 100, 1, 0, 20, Rect{148, 165, 168, 265}},
        {2, 5, 999, 2, 5, 999, Rect{16, 22, 305, 414}},
        {4, 4, 50, 6, 6, 10, Rect{289, 360, 299, 410}},
        {13, 5, 20, 15, 5, 10, Rect{274, 335, 284, 355}},
        {18, 2, 10, 20, 2, 10, Rect{276, 347, 286, 357}},
    };
    // The cases depend on their order, because each placed item becomes the previous one for the
    // next. Codes 13 and 15 put the fourth item to the left of and above the third, {289, 360,
    // 299, 410}: its right edge is 360 - 5 = 355 and its bottom 289 - 5 = 284. Code 2 stretches to
    // the far edge, so the size 999 is ignored.
    for (const Case& c : cases) {
        Rect previous;
        assistant->GetPreviousItemRect(previous);
        const Rect r = CPAssistantPlaceItem(*assistant, c.h, c.ho, c.w, c.v, c.vo, c.ht);
        EXPECT_EQ(r, c.expected) << c.h << "/" << c.v;
    }
    // Forgets the items placed above. Code 11 then stacks upwards from the bottom: the first item
    // takes 285 to 305 and the second ends where it begins, 255 to 285.
    assistant->ResetLayout();
    const Rect bottom = CPAssistantPlaceItem(*assistant, 3, 0, 10, 11, 0, 20);
    const Rect above = CPAssistantPlaceItem(*assistant, 3, 0, 10, 11, 0, 30);
    EXPECT_EQ(bottom, (Rect{285, 17, 305, 27}));
    EXPECT_EQ(above, (Rect{255, 17, 285, 27}));
    assistant->Close();
}

} // namespace
