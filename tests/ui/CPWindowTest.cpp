/*
 * Checks the portable window against recording peers: its place on the screen, the stack of modal
 * windows, the way keys, commands and activation reach its owner, and who deletes what on closing.
 * A window and its owner point to each other, so tests that keep both as local variables unlink
 * them before the end. The closing tests create them on the heap instead, because closing deletes
 * them, and learn of the owner's end through a flag set in its destructor.
 */
#include "core/CPPlatformUtils.h"
#include "tests/ui/CPRecordingPeers.h"

#include <gtest/gtest.h>

namespace {

// Records what reaches an owner; tells the test when it is deleted.
class ProbeOwner : public CPWindowOwner {
public:
    // The flag belongs to the test and must outlive the owner; null means that the test does not
    // care.
    explicit ProbeOwner(bool* deleted = nullptr) : fDeleted(deleted) {}
    ~ProbeOwner() override
    {
        if (fDeleted)
            *fDeleted = true;
    }
    bool HandleKey(const CPKeyEvent& event) override
    {
        // Keeps the character as the window passes it on, after any translation from the
        // platform's code.
        keys.push_back(event.charCode);
        return true;
    }
    // One counter goes up and down, so 1 means active and 0 means that each activation was
    // matched.
    void OnActivate() override { ++activations; }
    void OnDeactivate() override { --activations; }
    std::vector<int16_t> keys;
    int activations = 0;

private:
    bool* fDeleted;
};

struct Windows : ::testing::Test {
    CPRecordingFactory factory;
    // The caller gets a heap window that the fixture never deletes: a test has to close it. The
    // link is made from both sides, since the constructor tells the window its owner and SetWindow
    // tells the owner its window.
    CPWindow* MakeWindow(CPWindowOwner* owner = nullptr)
    {
        auto* window = new CPWindow(owner, kCPDocumentWindow, nullptr, 14, nullptr);
        if (owner)
            owner->SetWindow(window);
        return window;
    }
};

TEST_F(Windows, ConstrainToScreenKeepsThemReachableAndLargeEnough)
{
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    // CPMakeRect takes left, top, width and height. A window too far right or down keeps 4 points
    // on the screen: left becomes 1440 - 4 = 1436 and top 900 - 4 = 896. The top never goes above
    // 25. A height of 50 is accepted as it is, while 49 becomes 200.
    struct Case {
        Rect in, out;
    };
    // The screen's visible area is (25, 0, 900, 1440).
    const Case cases[] = {
        {CPMakeRect(100, 100, 80, 400), CPMakeRect(100, 100, 300, 400)},
        {CPMakeRect(100, 100, 400, 49), CPMakeRect(100, 100, 400, 200)},
        {CPMakeRect(100, 100, 400, 50), CPMakeRect(100, 100, 400, 50)},
        {CPMakeRect(2000, 100, 400, 300), CPMakeRect(1436, 100, 400, 300)},
        {CPMakeRect(-600, 100, 400, 300), CPMakeRect(-400, 100, 400, 300)},
        {CPMakeRect(100, 0, 400, 300), CPMakeRect(100, 25, 400, 300)},
        {CPMakeRect(100, 1000, 400, 300), CPMakeRect(100, 896, 400, 300)},
    };
    for (const Case& c : cases) {
        // The rectangle is changed in place, so a copy keeps the case intact for the failure
        // message.
        Rect r = c.in;
        window.ConstrainToScreen(r);
        EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top;
    }
}

TEST_F(Windows, TheModalStackComesBackToTheFirstWindow)
{
    CPWindow first(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    CPRecordingWindow* firstPeer = factory.lastWindow;
    CPWindow second(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    CPRecordingWindow* secondPeer = factory.lastWindow;

    first.BeginModal();
    EXPECT_EQ(firstPeer->modalRequests, 1);
    // One modal loop runs at a time: starting the second stops the first's loop and attaches the
    // new window to the first.
    second.BeginModal();
    EXPECT_TRUE(second.IsModal());
    EXPECT_FALSE(first.IsModal());
    EXPECT_EQ(secondPeer->parent, firstPeer);
    EXPECT_EQ(factory.modalStops, 1);

    // Ending the first while the second runs does nothing.
    first.EndModal();
    EXPECT_EQ(CPWindow::GetModalWindow(), &second);

    second.EndModal();
    EXPECT_TRUE(first.IsModal());
    // The first window's loop was stopped, not suspended, so it has to be requested a second time.
    EXPECT_EQ(firstPeer->modalRequests, 2);
    EXPECT_EQ(secondPeer->parent, nullptr);
    EXPECT_EQ(CPWindow::GetModalWindow(), &first);
    first.EndModal();
    EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);
}

TEST_F(Windows, AModalWindowThatGoesAwayLeavesTheStack)
{
    CPWindow first(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    first.BeginModal();
    // Held by pointer so that the test can destroy these windows in any order while they are
    // modal.
    auto second = std::make_unique<CPWindow>(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    second->BeginModal();
    auto third = std::make_unique<CPWindow>(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    CPRecordingWindow* thirdPeer = factory.lastWindow;
    third->BeginModal();
    // The middle window goes while the third is on top: the third now sits on the first.
    second.reset();
    EXPECT_EQ(thirdPeer->parent, first.GetNSWindow());
    // Destroying the top window has the effect of ending it: the one below becomes modal again.
    third.reset();
    EXPECT_EQ(CPWindow::GetModalWindow(), &first);
    EXPECT_TRUE(first.IsModal());
    first.EndModal();
    EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);
}

TEST_F(Windows, KeysAndCommandsGoToTheOwner)
{
    ProbeOwner owner;
    CPWindow window(&owner, kCPDocumentWindow, nullptr, 14, nullptr);
    owner.SetWindow(&window);
    // Both delete codes, 127 and the forward delete key, reach the owner as character 8. Code 0
    // stands for no character and never gets there.
    EXPECT_TRUE(window.PerformKeyDown(127, 0));
    EXPECT_TRUE(window.PerformKeyDown(kCPKeyDelete, kCPShiftKey));
    EXPECT_FALSE(window.PerformKeyDown(0, 0));
    EXPECT_EQ(owner.keys, (std::vector<int16_t>{8, 8}));

    // Both start true, so the false found after the unknown command was written by the call.
    bool enabled = true;
    bool marked = true;
    EXPECT_TRUE(window.ValidateCommand(kCPCloseCommand, enabled, marked));
    // A command nobody handles is disabled, not an error.
    EXPECT_FALSE(window.ValidateCommand(9999, enabled, marked));
    EXPECT_FALSE(enabled);
    CPWindow ownerless(nullptr, kCPDocumentWindow, nullptr, 14, nullptr);
    EXPECT_FALSE(ownerless.ValidateCommand(kCPCloseCommand, enabled, marked));
    EXPECT_FALSE(ownerless.PerformKeyDown('a', 0));
    // Both objects are local, and unlinking each side leaves neither destructor a pointer to the
    // other.
    owner.SetWindow(nullptr);
    window.SetOwner(nullptr);
}

TEST_F(Windows, MainWindowChangesReachTheOwner)
{
    ProbeOwner owner;
    CPWindow window(&owner, kCPDocumentWindow, nullptr, 14, nullptr);
    window.BecameMain();
    EXPECT_EQ(owner.activations, 1);
    window.ResignedMain();
    EXPECT_EQ(owner.activations, 0);
    // SetWindow was never called here, so the window's side is the one link to undo.
    window.SetOwner(nullptr);
}

TEST_F(Windows, AnOwningOwnerClosesItsWindowItself)
{
    bool ownerDeleted = false;
    auto* owner = new ProbeOwner(&ownerDeleted);
    CPWindow* window = MakeWindow(owner);
    owner->SetOwnsWindow(true);
    // The platform is told not to close: the window is killed already (the
    // leak checker sees it otherwise).
    EXPECT_FALSE(window->ShouldClose());
    EXPECT_TRUE(ownerDeleted);
}

TEST_F(Windows, AWindowNobodyOwnsGoesAwayWhenThePlatformClosesIt)
{
    bool ownerDeleted = false;
    auto* owner = new ProbeOwner(&ownerDeleted);
    CPWindow* window = MakeWindow(owner);
    // Here the owner goes at once and the window forgets it, but the window itself must live on
    // until WillClose, since the platform still has to close it.
    EXPECT_TRUE(window->ShouldClose());
    EXPECT_TRUE(ownerDeleted);
    EXPECT_EQ(window->GetOwner(), nullptr);
    // The platform closes: the portable window is deleted (the leak checker sees it otherwise).
    window->WillClose();
}

TEST_F(Windows, TheCloseCommandFollowsTheWindow)
{
    bool ownerDeleted = false;
    auto* owner = new ProbeOwner(&ownerDeleted);
    bool enabled = false;
    bool marked = false;
    // An owner always knows the close command, even without a window, but enables it only once
    // there is one to close.
    EXPECT_TRUE(owner->GetCommandStatus(kCPCloseCommand, enabled, marked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(owner->GetCommandStatus(5, enabled, marked));
    MakeWindow(owner);
    owner->SetOwnsWindow(true);
    EXPECT_TRUE(owner->GetCommandStatus(kCPCloseCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    // The owner is deleted during its own call, so only the flag can be looked at afterwards.
    EXPECT_TRUE(owner->DoCommand(kCPCloseCommand));
    EXPECT_TRUE(ownerDeleted);
}

TEST_F(Windows, MenuCommandsThatThrowAreSwallowed)
{
    struct Throwing : CPWindowOwner {
        bool DoCommand(CPCommandID) override { throw CPException(3); }
    } owner;
    CPWindow window(&owner, kCPDocumentWindow, nullptr, 14, nullptr);
    // The platform calls this from its menu handling, where there is nobody to catch a C++
    // exception, so it must stop here.
    EXPECT_NO_THROW(window.HandleMenuCommand(100));
    window.SetOwner(nullptr);
}

TEST_F(Windows, PanesLandInTheMainViewAndTitlesConvert)
{
    // A Pascal string: \x0d is its length, 13, and \x8e is é in Mac Roman. The literal is split
    // because the "c" would otherwise be read as part of the hex escape.
    unsigned char title[] = "\x0dR\x8e" "capitulatif";
    CPWindow window(nullptr, kCPDocumentWindow, title, 14, nullptr);
    CPRecordingWindow* peer = factory.lastWindow;
    EXPECT_EQ(peer->title, "Récapitulatif");
    Str255 back;
    window.GetTitle(back);
    EXPECT_EQ(CPPStringView(back), CPPStringView(title));
    // A size of -1 stretches the pane to its container's edge: from 10, a width of 790 ends at
    // 800.
    CPView pane(&window, nullptr, 1, 10, 10, -1, -1, 0);
    EXPECT_EQ(pane.GetWidth(), 790);
    EXPECT_EQ(peer->main.children.size(), 1u);
    // The pane is a local variable, so it leaves the container before either is destroyed.
    pane.RemoveFromContainer();
}

} // namespace
