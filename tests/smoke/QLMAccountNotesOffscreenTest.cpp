// The notes module of an account file on the Qt peers, offscreen: its text
// view and pop-up hosted by a double of the account's notes display, its
// stored notes, and its printout.
#include "account/notes/QLMCompteNotes.h"
#include "tests/documents/QLMTresorFixture.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPPDFOutput.h"
#include "core/CPUnicode.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPView.h"
#include "ui/platform/CPQtPDFService.h"

namespace {

// The display's part: a pop-up of the notes and the text view beside it.
class NotesDisplay : public QLMCompteNotes {
public:
    explicit NotesDisplay(QLMCompte& compte) : QLMCompteNotes(compte)
    {
        // 3505 is the number that the tests pass to DoCommand after changing the pop-up's value,
        // so the two must stay the same.
        popup = std::make_unique<CPPopUpButton>(this, nullptr, 3505, nullptr, &root, 1, 0, 0, 200, 24, 0);
        view = QLMMakeNotesView(compte, *this, nullptr, &root, 2, 0, 30, 400, 260, 0);
    }
    // The view goes first, then the pop-up, both while the container they were built in and the
    // QLMCompteNotes base still exist. The container is detached last.
    ~NotesDisplay() override
    {
        view.reset();
        popup.reset();
        root.RemoveFromContainer();
    }
    CPMenuButton* GetNotesPopup() override { return popup.get(); }
    // Items are counted from 1. Their Mac Roman names are converted to UTF-8, so an expected name
    // such as "Impôts" can be written as a plain literal.
    std::vector<std::string> Items()
    {
        std::vector<std::string> out;
        Str255 text;
        for (int16_t i = 1; i <= popup->CountItems(); ++i)
            out.push_back(CPMacRomanBytesToUTF8(CPPStringView(popup->GetItemText(i, text))));
        return out;
    }
    // Reads the text in the view, which may differ from the stored note until a switch saves it.
    // NoteText reads the stored side.
    std::string Shown() { return GetView()->GetNoteText(); }
    void Type(const std::string& text) { GetView()->SetNoteText(text); }

    // Declared before the pop-up and the view, because members are destroyed in reverse order and
    // both of them point to this container.
    CPView root{nullptr, nullptr, 0, 0, 0, 400, 300, 0};
    std::unique_ptr<CPPopUpButton> popup;
    std::unique_ptr<CPPane> view;
};

class NotesTest : public QLMModuleTest {
protected:
    NotesTest() : compte(OpenReal(true)) {}
    // The display keeps a reference to the account, so it has to go first.
    ~NotesTest() override
    {
        notes.reset();
        compte.reset();
    }
    // A test that wants notes of its own adds them before this call, since opening an account that
    // has none creates an empty "Note".
    NotesDisplay& Open()
    {
        notes = std::make_unique<NotesDisplay>(*compte);
        notes->OpenNotes(&window);
        return *notes;
    }
    // The name is stored as the bytes given, so a caller with accents converts it to Mac Roman
    // first. A fresh id for each call lets a test add several notes and tell them apart by the ids
    // returned.
    ResID AddNote(const char* name, const std::string& text, const std::string& style = {})
    {
        QLMSmallNoteText note{text, style};
        const ResID id = compte->GetCompteNotesSet()->NewUniqueId();
        Str255 n;
        compte->WriteCompteNote(id, CPSetPString(n, name), note);
        return id;
    }
    // Goes through the account and not the display, so it shows what was really saved.
    std::string NoteText(ResID id)
    {
        QLMSmallNoteText note;
        Str255 name;
        compte->ReadCompteNote(id, name, note);
        return note.text;
    }

    CPWindow window;
    std::unique_ptr<QLM3Compte> compte;
    std::unique_ptr<NotesDisplay> notes;
};

TEST_F(NotesTest, AnAccountWithoutNotesGetsOneEmptyNote)
{
    NotesDisplay& display = Open();
    CPResourceSet* set = compte->GetCompteNotesSet();
    ASSERT_EQ(set->CountResources(), 1);
    const ResID id = set->GetIdAtIndex(1);
    Str255 name;
    EXPECT_EQ(Text(set->GetResourceName(id, name)), "Note");
    EXPECT_EQ(display.GetNotesPrefs().Get(QLMCompteNotesPrefs::defaultNote), id);
    EXPECT_EQ(display.GetCurrentNote(), id);
    EXPECT_EQ(display.Items(), std::vector<std::string>{"Note"});
    EXPECT_EQ(display.Shown(), "");
    // Closing the display first means the preference checked next comes from the account and not
    // from the display's own copy.
    notes.reset();
    QLMCompteNotesPrefs prefs;
    compte->GetNotesPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteNotesPrefs::defaultNote), id);
}

TEST_F(NotesTest, NamesAreRefusedEmptyOrTakenTheCurrentOneIncluded)
{
    AddNote("Banque", "rdv");
    AddNote(CPUTF8ToMacRomanBytes("Impôts").c_str(), "avant mai");
    NotesDisplay& display = Open();
    // Each refusal asks again: a cancel ends the question.
    struct Script : CPRecordingPresenter {
        std::vector<std::string> answers;
        bool AskText(ConstStringPtr question, StringPtr text) override
        {
            // Recorded before the answer is looked up, so a question that ends in a cancel counts
            // as well.
            asked.emplace_back(CPPStringView(question));
            // Running out of answers acts as the cancel. Without it, a command that asks again
            // after each refusal would never return.
            if (answers.empty())
                return false;
            CPSetPString(text, answers.front());
            answers.erase(answers.begin());
            return true;
        }
    } script;
    // "Banque" is the current note's own name and is refused as taken, then the empty name is
    // refused as incorrect, and the third question finds no answer left and cancels. That makes
    // two messages and three questions.
    script.answers = {"Banque", ""};
    display.DoCommand(3510);
    EXPECT_EQ(script.shown, (std::vector<std::string>{CPUTF8ToMacRomanBytes("Nom de note déjà existant !"),
                                                      "Nom de note incorrect !"}));
    EXPECT_EQ(script.asked.size(), 3u);
    Str255 name;
    display.GetCurrentName(name);
    EXPECT_EQ(Text(name), "Banque");

    // The presenter keeps adding to this list, so the two earlier refusals have to go before
    // checking that the next command shows none.
    script.shown.clear();
    script.answers = {"Courses"};
    display.DoCommand(3508);
    EXPECT_TRUE(script.shown.empty());
    EXPECT_EQ(display.Items(), (std::vector<std::string>{"Banque", "Impôts", "Courses"}));
    display.GetCurrentName(name);
    EXPECT_EQ(Text(name), "Courses");
}

TEST_F(NotesTest, SwitchingNotesStoresTheTypedTextAndDropsTheStyleRuns)
{
    // The explicit length of 6 is needed because the first byte is zero: built from the literal
    // alone, the string would stop there and be empty.
    const ResID banque = AddNote("Banque", "rdv lundi", std::string("\x00\x01styl", 6));
    const ResID impots = AddNote(CPUTF8ToMacRomanBytes("Impôts").c_str(), "avant mai");
    NotesDisplay& display = Open();
    ASSERT_EQ(display.GetCurrentNote(), banque);
    EXPECT_EQ(display.Shown(), "rdv lundi");
    ASSERT_TRUE(compte->GetCompteNotesStyleSet()->HasResource(banque));

    display.Type("rdv mardi");
    // Setting the value only moves the pop-up. The command that follows makes the display save the
    // old note and load the new one.
    display.popup->SetValue(2);
    display.DoCommand(3505);
    EXPECT_EQ(display.GetCurrentNote(), impots);
    EXPECT_EQ(display.Shown(), "avant mai");
    EXPECT_EQ(NoteText(banque), "rdv mardi");
    // The runs described the old text, so saving the typed text removes them from the style set
    // instead of leaving them beside words they no longer match.
    EXPECT_FALSE(compte->GetCompteNotesStyleSet()->HasResource(banque));

    // A note saved empty goes, and with it its item.
    display.Type("");
    display.SelectNoteAt(1);
    EXPECT_FALSE(compte->GetCompteNotesSet()->HasResource(impots));
    EXPECT_EQ(display.Items(), std::vector<std::string>{"Banque"});

    // A note added by another path reaches the pop-up.
    AddNote("Import", "lu");
    EXPECT_EQ(display.Items(), (std::vector<std::string>{"Banque", "Import"}));
}

TEST_F(NotesTest, EmptyingANoteBeforeTheOneChosenStillShowsTheOneChosen)
{
    AddNote("A", "un");
    AddNote("B", "deux");
    const ResID c = AddNote("C", "trois");
    NotesDisplay& display = Open();
    display.Type("");
    // Position 3 refers to the list A, B, C as it stands at the call. Saving the emptied A removes
    // it and moves C to position 2, so a position looked up after the save would fall past the
    // end.
    display.SelectNoteAt(3);
    EXPECT_EQ(display.GetCurrentNote(), c);
    EXPECT_EQ(display.Shown(), "trois");
    EXPECT_EQ(display.Items(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(NotesTest, DeletingTheLastNoteLeavesANewEmptyNote)
{
    const ResID only = AddNote("Seule", "texte");
    NotesDisplay& display = Open();
    // The presenter's answer stands for the confirmation: false keeps the note, and true lets the
    // same command delete it.
    presenter.answer = false;
    display.DoCommand(3509);
    EXPECT_TRUE(compte->GetCompteNotesSet()->HasResource(only));
    presenter.answer = true;
    display.DoCommand(3509);
    // The count is 1 both before and after, so the item's name and the empty text are what show
    // that the note was replaced.
    EXPECT_EQ(compte->GetCompteNotesSet()->CountResources(), 1);
    EXPECT_EQ(display.Items(), std::vector<std::string>{"Note"});
    EXPECT_EQ(display.Shown(), "");
}

TEST_F(NotesTest, ThePrintedNoteHasTheAccountsNameAndThePageNumber)
{
    AddNote("Banque", "Premier paragraphe\rSecond paragraphe");
    NotesDisplay& display = Open();
    const std::string path = Path("note.pdf").string();
    // A Rect lists top, left, bottom, right, so this is the same page, 612 wide and 792 high, as
    // the context rectangle in the next line, which puts the width first.
    const Rect pageRect{0, 0, 792, 612};
    auto output = CPQtSharedPDFService().CreateFile(Spec("note.pdf"), CPContextRect{0, 0, 612, 792}, pageRect);
    ASSERT_TRUE(output);
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    display.GetPageCount(pageRect, across, down, acrossFirst);
    // The test draws one page by hand, so it stops here if the note needs more.
    ASSERT_EQ(down, 1);
    CPPrintPage page(&output->GetEnv());
    page.number = 1;
    output->BeginPage();
    display.DrawPage(nullptr, &page, &output->GetEnv(), pageRect);
    output->EndPage();
    // The file must be finished before pdftotext opens it from disk.
    ASSERT_TRUE(output->Finish());
    // The final dash sends the text to standard output, where the probe collects it.
    const std::string text = CPRunProbe("pdftotext -layout " + CPQuoted(path) + " -");
    EXPECT_NE(text.find("Compte courant"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1/1"), std::string::npos) << text;
    EXPECT_NE(text.find("Second paragraphe"), std::string::npos) << text;
}

} // namespace
