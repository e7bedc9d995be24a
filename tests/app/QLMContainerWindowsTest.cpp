// The container's application windows, its small-note windows and its
// folder properties, on recording peers.
#include "account/QLMCompte.h"
#include "app/QLMContainer.h"
#include "app/QLMContainerModelObject.h"
#include "app/QLMSmallNote.h"
#include "app/QLMWindow.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPPreferences.h"
#include "records/OperationRecords.h"
#include "records/QLMModelValue.h"
#include "ui/CPPlatformValues.h"
#include "tests/app/QLMNoteTestFactory.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/core/CPTestAlerts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A document that logs what its note windows tell it.
class RecordingNoteOwner : public QLMSmallNoteHandler {
public:
    // The entry holds position, sub-position, text and frame (top, left, bottom, right) but not
    // the type. The text goes in byte for byte, so an é handed over in Mac Roman shows as \x8E in
    // the expected strings.
    void SetNote(OSType, uint32_t position, uint32_t subPosition, const QLMSmallNoteText& text,
                 const QLMSmallNoteInfos& infos) override
    {
        const CPRect r = infos.Get(QLMSmallNoteInfos::position);
        Add("set " + std::to_string(position) + "/" + std::to_string(subPosition) + " \"" + text.text + "\" " +
            std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
            std::to_string(r.right));
    }
    bool GetNote(OSType, uint32_t, uint32_t, QLMSmallNoteText&, QLMSmallNoteInfos&) override { return false; }
    void DeleteNote(uint32_t, uint32_t) override {}
    void SmallNoteClosed(OSType, uint32_t position, uint32_t subPosition) override
    {
        Add("closed " + std::to_string(position) + "/" + std::to_string(subPosition));
    }
    // Entries are joined by "; ", so a test comparing the whole log also proves that no second
    // call came, for example a "closed" after a "set".
    void Add(const std::string& entry) { log += (log.empty() ? "" : "; ") + entry; }
    std::string log;
};

// Records each 'CONT' message with the number of note windows open then.
class ContNotesRecorder : public CPListener {
public:
    explicit ContNotesRecorder(QLMContainer& container) : fContainer(container) {}
    // The count is taken while the message is being sent, not afterwards. That makes the order
    // visible: a note still open at message 7 would give "7:1" instead of "7:0".
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void*) override
    {
        if (code == kQLMContainerMessage)
            log += (log.empty() ? "" : " ") + std::to_string(number) + ":" +
                   std::to_string(fContainer.CountSmallNotes());
    }
    std::string log;

private:
    QLMContainer& fContainer;
};

// Tells when its window is killed.
class KillOwner : public CPWindowOwner {
public:
    explicit KillOwner(int& kills) : fKills(kills) {}
    // Only a kill through the container is counted here. The owner stays alive afterwards, so
    // whoever made it with new still has to delete it.
    void WindowKilled(CPWindow* window) override
    {
        ++fKills;
        CPWindowOwner::WindowKilled(window);
    }

private:
    int& fKills;
};

// The infos are initialised as a whole before the frame is set, so the fields that the tests do
// not name hold defined values. The edges come in the order top, left, bottom, right.
QLMSmallNoteInfos NoteAt(int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    infos.Set(QLMSmallNoteInfos::position, CPRect{top, left, bottom, right});
    return infos;
}

const OSType kOper = kQLMNoteOperation;
const OSType kSsop = kQLMNoteSousOperation;

class QLMContainerWindowsTest : public ::testing::Test {
protected:
    // The folders are made before the container is constructed on the "app" folder. Under
    // "Modèles" only "Catégories" is created here, which matters to the folder property test
    // below.
    QLMContainerWindowsTest()
    {
        fs::create_directories(fDir / "app" / "Modèles" / "Catégories");
        fs::create_directories(fDir / "app" / "Documentation" / "Documentation HTML");
        fContainer = std::make_unique<QLM6Container>(Spec("app"), "");
    }
    // The container goes first, while the peer factory, the presenter and the settings folder are
    // still there for the windows it may have to close.
    ~QLMContainerWindowsTest() override { fContainer.reset(); }

    CPFileSpec Spec(const std::string& name) const { return fFolder.Spec(name); }
    // Positions of the listed windows by name, "-" for an empty position.
    std::string Order(const std::vector<std::pair<const QLMWindow*, const char*>>& names) const
    {
        std::string out;
        // Positions count from 1, and CountWindows includes the empty ones. After the only window
        // goes, the count is still 1 and the string is "-".
        for (int32_t i = 1; i <= fContainer->CountWindows(); ++i) {
            const QLMWindow* window = fContainer->GetWindowAt(i);
            std::string name = window ? "?" : "-";
            // Windows are compared by address alone. A null pointer in the list would match an
            // empty position and put its label there, so the tests leave a label out once its
            // window has been reset.
            for (const auto& [known, label] : names)
                if (known == window)
                    name = label;
            out += name;
        }
        return out;
    }
    // These windows belong to the test, which destroys them by resetting the pointer. A window
    // that CloseAllWindows is to destroy must be made with a plain new instead, or it would be
    // deleted twice.
    std::unique_ptr<QLMWindow> Window(int16_t display = 0)
    {
        return std::make_unique<QLMWindow>(*fContainer, nullptr, kCPDocumentWindow, nullptr, 0, nullptr, display);
    }
    // The default frame is 200 high and 250 wide, and shows up in the logs as 100,200,300,450. The
    // text is taken as Mac Roman bytes.
    QLMSmallNote* Open(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value,
                             const char* text = "", QLMSmallNoteInfos infos = NoteAt(100, 200, 300, 450))
    {
        QLMSmallNote* note = nullptr;
        // The title is a Pascal string whose first byte, 5, is the length of "Titre". The check is
        // an EXPECT because an ASSERT cannot be used in a function that returns a value; on
        // failure the caller may get a null note.
        EXPECT_TRUE(fContainer->OpenSmallNote(owner, type, id, value, 7,
                                              reinterpret_cast<ConstStringPtr>("\x05Titre"),
                                              QLMSmallNoteText{text, ""}, infos, note));
        return note;
    }

    // The order of these members matters: fDir refers to the path inside fFolder, and the
    // container comes last so that it is built after, and destroyed before, everything it works
    // with.
    QLMTestSettingsFolder fFolder{"qlm-windows-"};
    const fs::path& fDir = fFolder.Path();
    CPRecordingPresenter fPresenter;
    QLMNoteTestFactory fFactory;
    std::unique_ptr<QLM6Container> fContainer;
};

TEST_F(QLMContainerWindowsTest, DisplayWindow1014KeepsTheFirstPosition)
{
    // A first window of any number is appended.
    auto first = Window(kQLMFirstWindowDisplay);
    EXPECT_EQ(Order({{first.get(), "W"}}), "W");
    // Going, it leaves the first position empty.
    first.reset();
    EXPECT_EQ(Order({}), "-");
    auto a = Window();
    auto w = Window(kQLMFirstWindowDisplay);
    // The list was "-" when the ordinary window came. It did not take the empty position but was
    // appended, giving "-A"; only the 1014 window then filled position 1.
    EXPECT_EQ(Order({{a.get(), "A"}, {w.get(), "W"}}), "WA");
    w.reset();
    EXPECT_EQ(Order({{a.get(), "A"}}), "-A");
    // The empty first position takes the next one.
    w = Window(kQLMFirstWindowDisplay);
    EXPECT_EQ(Order({{a.get(), "A"}, {w.get(), "W"}}), "WA");
    // Another window is appended; no window is ever dropped from the list.
    auto b = Window();
    auto w2 = Window(kQLMFirstWindowDisplay);
    // With position 1 already taken, a second 1014 window is put in front of it and the others
    // move up by one: "WAB" becomes "XWAB".
    EXPECT_EQ(Order({{a.get(), "A"}, {b.get(), "B"}, {w.get(), "W"}, {w2.get(), "X"}}), "XWAB");
    // A 1014 window away from the first position leaves it to the one there.
    w.reset();
    // W was at position 2 by then, so its going closes the gap. Only a window leaving position 1
    // leaves an empty place behind.
    EXPECT_EQ(Order({{a.get(), "A"}, {b.get(), "B"}, {w2.get(), "X"}}), "XAB");
    a.reset();
    EXPECT_EQ(Order({{b.get(), "B"}, {w2.get(), "X"}}), "XB");
    EXPECT_EQ(fContainer->CountWindows(), 2);
}

// The windows are made with plain new because CloseAllWindows destroys them. Deleting w by hand
// first leaves an empty position 1, so the closing must also get past a null entry.
TEST_F(QLMContainerWindowsTest, FrontVisibleAndClosingAll)
{
    int kills = 0;
    auto* firstOwner = new KillOwner(kills);
    auto* secondOwner = new KillOwner(kills);
    auto* w = new QLMWindow(*fContainer, firstOwner, kCPDocumentWindow, nullptr, 0, nullptr, kQLMFirstWindowDisplay);
    auto* a = new QLMWindow(*fContainer, secondOwner, kCPDocumentWindow, nullptr, 0, nullptr);
    auto* b = new QLMWindow(*fContainer, nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    delete w;
    ASSERT_EQ(Order({{a, "A"}, {b, "B"}}), "-AB");

    EXPECT_FALSE(fContainer->HasVisibleWindows());
    b->Show();
    EXPECT_EQ(fContainer->CountVisibleWindows(), 1);
    EXPECT_TRUE(fContainer->HasVisibleWindows());

    a->BecameMain();
    EXPECT_EQ(fContainer->GetFrontWindow(), a);
    // Clearing a window that is not the front one changes nothing, so a window going away in the
    // background cannot take the front from another.
    fContainer->ClearFrontWindow(b);
    EXPECT_EQ(fContainer->GetFrontWindow(), a);
    b->BecameMain();
    EXPECT_EQ(fContainer->GetFrontWindow(), b);

    fContainer->CloseAllWindows();
    // Closing all removes the empty first position too, unlike deleting the windows one at a time.
    EXPECT_EQ(fContainer->CountWindows(), 0);
    EXPECT_EQ(kills, 1); // a's owner; w was deleted, not killed
    // The front window went with the others.
    EXPECT_EQ(fContainer->GetFrontWindow(), nullptr);
    delete firstOwner;
    delete secondOwner;
}

// On this screen the near limits are top 25 + 24 = 49 and left 0 + 2 = 2, the far ones top 25 +
// 100 = 125 and left 100, limits included. Each axis is treated on its own: an edge outside its
// limits goes back to the near one.
TEST(QLMGatheredFrame, EdgesComeBackWithinTheMargins)
{
    // Main screen 1440 x 900 below a 25-high menu bar: top, left, bottom, right.
    const Rect screen{25, 0, 900, 1440};
    struct Case {
        Rect frame;
        Rect gathered;
        const char* why;
    };
    // The opposite edge moves by the same amount, keeping the size: left 101 goes to 2, so right
    // 501 goes to 402. If it lies within 100 of the screen's edge it stays, and the window grows:
    // 600 to 1400 becomes 2 to 1400. The limits are 1340 for the right and 800 for the bottom.
    const Case cases[] = {
        {{60, 50, 400, 450}, {60, 50, 400, 450}, "within both margins"},
        {{49, 2, 400, 450}, {49, 2, 400, 450}, "at the near margins"},
        {{125, 100, 400, 450}, {125, 100, 400, 450}, "at the far margins"},
        {{60, 1, 400, 401}, {60, 2, 400, 402}, "left of the margin: moved right"},
        {{60, -300, 400, 100}, {60, 2, 400, 402}, "off the screen: moved back"},
        {{60, 101, 400, 501}, {60, 2, 400, 402}, "too far right: moved left"},
        {{60, 600, 400, 1400}, {60, 2, 400, 1400}, "right edge near the screen's: stays"},
        {{60, 150, 400, 1340}, {60, 2, 400, 1340}, "right edge at screen right - 100: stays"},
        {{30, 50, 330, 450}, {49, 50, 349, 450}, "under the menu bar: moved down"},
        {{500, 50, 700, 450}, {49, 50, 249, 450}, "too low: moved up"},
        {{500, 50, 850, 450}, {49, 50, 850, 450}, "bottom near the screen's: stays"},
        {{500, 300, 700, 700}, {49, 2, 249, 402}, "both axes"},
    };
    for (const Case& c : cases) {
        const Rect out = QLMGatheredFrame(c.frame, screen);
        EXPECT_EQ(out, c.gathered) << c.why << ": " << out.top << "," << out.left << "," << out.bottom << ","
                                   << out.right;
    }
}

// The second window is out of place on both axes, and its right edge 1200 and bottom 750 are too
// far from the screen's to stay. It keeps its size of 150 by 300: 49 + 150 = 199 and 2 + 300 =
// 302.
TEST_F(QLMContainerWindowsTest, GatherWindowsMovesOnlyTheWindowsOutOfPlace)
{
    const Rect inPlace{60, 50, 400, 450};
    const Rect away{600, 900, 750, 1200};
    auto* a = new QLMWindow(*fContainer, nullptr, kCPDocumentWindow, nullptr, 0, &inPlace);
    auto* b = new QLMWindow(*fContainer, nullptr, kCPDocumentWindow, nullptr, 0, &away);
    fContainer->GatherWindows();
    Rect frame;
    a->GetGlobalFrame(frame);
    EXPECT_EQ(frame, inPlace);
    b->GetGlobalFrame(frame);
    EXPECT_EQ(frame, (Rect{49, 2, 199, 302}));
    delete a;
    delete b;
}

TEST_F(QLMContainerWindowsTest, OneNoteWindowForEachNote)
{
    RecordingNoteOwner owner;
    QLMSmallNote* note = Open(owner, kOper, 3, 0, "R\x8Eglement");
    ASSERT_NE(note, nullptr);
    // The peer is kept here because lastWindow changes as soon as another note window is made.
    CPRecordingWindow* peer = fFactory.lastWindow;
    EXPECT_EQ(fFactory.lastKind, kCPUtilityPanel);
    EXPECT_EQ(peer->title, "Titre");
    // The byte \x8E is é in Mac Roman. The note converts its text to UTF-8 for the platform, and
    // back again when it hands the text to its owner.
    EXPECT_EQ(fFactory.GetLastText(), "Réglement");
    EXPECT_TRUE(peer->visible);
    EXPECT_EQ(fContainer->CountWindows(), 1);

    // The same note again: the same window, brought to the front.
    peer->visible = false;
    // The text passed with a second opening is ignored, so what the user has typed in the open
    // window is not overwritten.
    EXPECT_EQ(Open(owner, kOper, 3, 0, "autre"), note);
    EXPECT_TRUE(peer->visible);
    EXPECT_EQ(fFactory.GetLastText(), "Réglement");
    EXPECT_EQ(fContainer->CountSmallNotes(), 1);

    // Any other part of the key makes another note.
    RecordingNoteOwner other;
    // The key is owner, type, id and value together. Each of these four calls changes just one of
    // them, so with the first note there are five.
    EXPECT_NE(Open(owner, kOper, 3, 1), note);
    EXPECT_NE(Open(owner, kSsop, 3, 0), note);
    EXPECT_NE(Open(owner, kOper, 4, 0), note);
    EXPECT_NE(Open(other, kOper, 3, 0), note);
    EXPECT_EQ(fContainer->CountSmallNotes(), 5);
    EXPECT_EQ(fContainer->CountWindows(), 5);
    QLMSmallNote* found = nullptr;
    EXPECT_TRUE(fContainer->FindSmallNote(owner, kOper, 3, 0, &found));
    EXPECT_EQ(found, note);
    EXPECT_FALSE(fContainer->FindSmallNote(owner, kOper, 5, 0));
}

// On closing, the owner gets exactly one call: SetNote if the text or the frame changed,
// SmallNoteClosed if neither did. An owner that tracks its open notes must therefore treat both as
// the end of the window here.
TEST_F(QLMContainerWindowsTest, ClosingANoteTellsItsOwnerWhatChanged)
{
    RecordingNoteOwner owner;
    // Closed unchanged.
    QLMSmallNote* note = Open(owner, kOper, 1, 0, "Loyer");
    // The note kills its window itself: the platform has nothing to close.
    EXPECT_FALSE(fFactory.lastWindow->window->ShouldClose());
    EXPECT_EQ(owner.log, "closed 1/0");
    EXPECT_EQ(fContainer->CountSmallNotes(), 0);
    EXPECT_EQ(fContainer->CountWindows(), 0);

    // Edited: the text comes back in Mac Roman with the window's frame.
    owner.log.clear();
    note = Open(owner, kSsop, 1, 2, "Loyer");
    // This stands for the user typing in the window made last.
    fFactory.SetLastText("Loyer payé");
    fFactory.lastWindow->window->ShouldClose();
    EXPECT_EQ(owner.log, "set 1/2 \"Loyer pay\x8E\" 100,200,300,450");

    // Moved only: the new position is stored.
    owner.log.clear();
    note = Open(owner, kOper, 2, 0, "Loyer");
    // The frame alone differs from the one given at opening, which is enough for SetNote; the text
    // is handed over again unchanged.
    note->GetWindow()->SetGlobalFrame(Rect{150, 220, 350, 470});
    fFactory.lastWindow->window->ShouldClose();
    EXPECT_EQ(owner.log, "set 2/0 \"Loyer\" 150,220,350,470");
    EXPECT_EQ(fContainer->CountSmallNotes(), 0);

    // A note whose window is killed with all the others tells its owner too.
    owner.log.clear();
    Open(owner, kOper, 3, 0, "Loyer");
    fContainer->CloseAllWindows();
    EXPECT_EQ(owner.log, "closed 3/0");
    EXPECT_EQ(fContainer->CountSmallNotes(), 0);
}

TEST_F(QLMContainerWindowsTest, SavingNotesOfATypeHandsTheTypedTextsOfThatTypeAlone)
{
    RecordingNoteOwner a;
    Open(a, kOper, 2, 0, "trois");
    Open(a, kSsop, 1, 2, "deux");
    // SetLastText reaches the note opened last, so the order of the two openings matters: it is
    // "deux", of type kSsop, that is edited.
    fFactory.SetLastText("modifié");
    fContainer->SaveSmallNotesOfType(a, kOper);
    // The kOper note was not edited, so saving its type hands over nothing; and the edited note of
    // the other type is left alone.
    EXPECT_EQ(a.log, "");
    fContainer->SaveSmallNotesOfType(a, kSsop);
    EXPECT_EQ(a.log, "set 1/2 \"modifi\x8E\" 100,200,300,450");
    // Saved, it is open still; closing the type then tells nobody.
    EXPECT_EQ(fContainer->CountSmallNotes(), 2);
    fContainer->CloseSmallNotesOfType(a, kSsop);
    EXPECT_EQ(fContainer->CountSmallNotes(), 1);
    EXPECT_EQ(a.log, "set 1/2 \"modifi\x8E\" 100,200,300,450");
}

// These calls come from the owner's side, which already knows. They drop the window without
// SetNote or SmallNoteClosed, so typed text is lost unless SaveSmallNotesOfType was called before.
TEST_F(QLMContainerWindowsTest, ClosingNotesByOwnerTypeOrKeyTellsNobody)
{
    RecordingNoteOwner a;
    RecordingNoteOwner b;
    Open(a, kOper, 1, 0, "un");
    Open(a, kSsop, 1, 2, "deux");
    Open(a, kOper, 2, 0, "trois");
    Open(b, kOper, 1, 0, "quatre");
    // The edited note is "quatre", the last one opened. It is deleted below and b's log stays
    // empty, which shows that its text is thrown away.
    fFactory.SetLastText("modifié");

    fContainer->CloseSmallNotesOfType(a, kSsop);
    EXPECT_EQ(fContainer->CountSmallNotes(), 3);
    EXPECT_FALSE(fContainer->FindSmallNote(a, kSsop, 1, 2));
    EXPECT_TRUE(fContainer->CloseSmallNote(a, kOper, 2, 0));
    // The result tells whether there was such a note, so closing the same key twice gives true,
    // then false.
    EXPECT_FALSE(fContainer->CloseSmallNote(a, kOper, 2, 0));
    EXPECT_TRUE(fContainer->DeleteSmallNote(b, kOper, 1, 0));
    EXPECT_FALSE(fContainer->DeleteSmallNote(b, kOper, 1, 0));
    // Of the four notes, one went by type, one by closing and one by deletion. Left is a's kOper
    // note 1/0, which CloseSmallNotesOf then takes.
    EXPECT_EQ(fContainer->CountSmallNotes(), 1);
    fContainer->CloseSmallNotesOf(a);
    EXPECT_EQ(fContainer->CountSmallNotes(), 0);
    EXPECT_EQ(fContainer->CountWindows(), 0);
    EXPECT_EQ(a.log, "");
    EXPECT_EQ(b.log, "");
    // Nothing left to tell of.
    EXPECT_FALSE(fContainer->SmallNoteClosed(nullptr));
}

TEST_F(QLMContainerWindowsTest, NoNoteWithoutAPlatformWindow)
{
    RecordingNoteOwner owner;
    CPPeerFactory* previous = CPSetPeerFactory(nullptr);
    QLMSmallNote* note = nullptr;
    // The container is called directly, since Open expects success. An ASSERT here could leave the
    // test before the previous factory is put back.
    EXPECT_FALSE(fContainer->OpenSmallNote(owner, kOper, 1, 0, 0, nullptr, QLMSmallNoteText{}, NoteAt(0, 0, 200, 250),
                                           note));
    CPSetPeerFactory(previous);
    // A failed opening leaves neither a note nor a window in the container's lists.
    EXPECT_EQ(fContainer->CountSmallNotes(), 0);
    EXPECT_EQ(fContainer->CountWindows(), 0);
}

TEST_F(QLMContainerWindowsTest, AccountNotesCloseBeforeTheAccountLeavesTheList)
{
    fContainer->Start();
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    QLMCompte* compte = nullptr;
    ASSERT_TRUE(fContainer->CreateCompte(compte, false, Spec("Courant.cpt")));
    Operation op;
    InitOperation(op);
    op.SetText(Operation::libelle, std::string_view("Loyer"));
    uint32_t position = 0;
    compte->AddOperation(op, position, false);

    // The account's own note window stores what the user typed.
    compte->ShowOperationNote(position);
    ASSERT_EQ(fContainer->CountSmallNotes(), 1);
    EXPECT_EQ(fFactory.lastWindow->title, "Loyer");
    fFactory.SetLastText("Payé le 5");
    // The closing goes through the account's own SetNote, so the text can be read back with
    // GetNote below, in Mac Roman.
    fFactory.lastWindow->window->ShouldClose();
    QLMSmallNoteText text;
    QLMSmallNoteInfos infos;
    ASSERT_TRUE(compte->GetNote(kOper, position, 0, text, infos));
    EXPECT_EQ(text.text, "Pay\x8E le 5");

    // Reopened, then the account closes: the note goes before 'CONT' 7.
    compte->ShowOperationNote(position);
    EXPECT_EQ(fFactory.GetLastText(), "Payé le 5");
    // Deleting the note closes its window.
    compte->DeleteNote(position, 0);
    EXPECT_EQ(fContainer->CountSmallNotes(), 0);
    compte->ShowOperationNote(position);
    ASSERT_EQ(fContainer->CountSmallNotes(), 1);
    // The recorder is added only now, so the messages sent while opening the group and creating
    // the account are not in its log.
    ContNotesRecorder recorder(*fContainer);
    fContainer->AddListener(&recorder);
    delete compte;
    EXPECT_EQ(recorder.log, "7:0");
    EXPECT_EQ(fContainer->CountWindows(), 0);

    // The group's notes close with the group.
    QLMSmallNote* note = nullptr;
    // The group is a note owner like an account, and is passed as such.
    ASSERT_TRUE(fContainer->OpenSmallNote(*fContainer->GetGroup(), kQLMNoteFacture, 12, 0, 0, nullptr,
                                          QLMSmallNoteText{"Relance", ""}, NoteAt(100, 100, 300, 350), note));
    fContainer->CloseGroup();
    EXPECT_EQ(fContainer->CountSmallNotes(), 0);
    EXPECT_EQ(fContainer->CountWindows(), 0);
    // The recorder is a local and is gone before the fixture's container, so it has to leave the
    // listeners first.
    fContainer->RemoveListener(&recorder);
}

TEST_F(QLMContainerWindowsTest, FolderPropertiesNameTheirFolders)
{
    CPModelObject& model = fContainer->GetApplicationModelObject();
    const std::string app = (fDir / "app").string();
    struct Case {
        OSType property;
        const char* path; // under the application's folder; null: no value
    };
    // An empty path stands for the application's folder itself. "Devises" and "Exemples" are
    // answered although the fixture did not create them, while the modes and RIBs folders give no
    // value.
    const Case cases[] = {
        {kQLMPropApplicationFile, ""},
        {kQLMPropModelsFolder, "/Modèles"},
        {kQLMPropDevisesFolder, "/Modèles/Devises"},
        {kQLMPropCategoriesFolder, "/Modèles/Catégories"},
        {kQLMPropModesFolder, nullptr},
        {kQLMPropRIBsFolder, nullptr},
        {kQLMPropExamplesFolder, "/Exemples"},
        {kQLMPropDocumentationFolder, "/Documentation"},
        {kQLMPropHtmlDocFolder, "/Documentation/Documentation HTML"},
        {kQLMPropGroupFile, nullptr},
    };
    for (const Case& c : cases) {
        CPModelValue value;
        const bool answered = model.GetPropertyValue(c.property, value);
        EXPECT_EQ(answered, c.path != nullptr) << std::hex << c.property;
        std::string path;
        // Both conditions are needed: if a property with no expected value were answered after
        // all, the null path must not be added to a string.
        if (answered && c.path) {
            EXPECT_TRUE(QLMModelGetText(value, path));
            EXPECT_EQ(path, app + c.path);
        }
    }
    // The current group's file, once there is one.
    fContainer->Start();
    ASSERT_TRUE(fContainer->OpenGroup(Spec("Maison.soc"), true, false));
    CPModelValue value;
    std::string path;
    ASSERT_TRUE(model.GetPropertyValue(kQLMPropGroupFile, value));
    EXPECT_TRUE(QLMModelGetText(value, path));
    EXPECT_EQ(path, (fDir / "Maison.soc").string());
}

// A note without a stored frame, and one saved while it stays open.
TEST_F(QLMContainerWindowsTest, ANoteWithoutAFrameOpensAt400By250AndSavingKeepsItOpen)
{
    RecordingNoteOwner owner;
    // A frame of four zeros counts as no stored frame. The window then gets the default size and
    // is centred once instead of being placed.
    QLMSmallNote* note = Open(owner, kOper, 4, 0, "Loyer", NoteAt(0, 0, 0, 0));
    ASSERT_NE(note, nullptr);
    const CPRect frame = note->GetInfos().Get(QLMSmallNoteInfos::position);
    EXPECT_EQ(frame.right - frame.left, 400);
    EXPECT_EQ(frame.bottom - frame.top, 250);
    EXPECT_EQ(fFactory.lastWindow->centred, 1);
    // The note's yellow.
    EXPECT_EQ(fFactory.GetLastBackground(),
              (std::vector<double>{CPColorComponentToPlatform(0xFC00), CPColorComponentToPlatform(0xF37D),
                                   CPColorComponentToPlatform(0x052F)}));

    bool enabled = false, marked = false;
    EXPECT_TRUE(note->GetCommandStatus(QLMSmallNote::kSaveCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    fFactory.SetLastText("Loyer payé");
    EXPECT_TRUE(note->DoCommand(QLMSmallNote::kSaveCommand));
    // Only the start of the entry is compared, because the frame that follows depends on where the
    // window was centred.
    EXPECT_EQ(owner.log.rfind("set 4/0 \"Loyer pay\x8E\"", 0), 0u) << owner.log;
    EXPECT_EQ(fContainer->CountSmallNotes(), 1) << "the note stays open";
    // Saved, then closed unchanged: only the closing is told.
    owner.log.clear();
    // Saving made the saved text and frame the new state to compare with. Without that, this
    // closing would log a second "set" instead of "closed".
    fFactory.lastWindow->window->ShouldClose();
    EXPECT_EQ(owner.log, "closed 4/0");
}

} // namespace
