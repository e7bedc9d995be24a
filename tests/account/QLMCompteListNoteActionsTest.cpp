// The register's note, enclosure and source-currency actions over the
// selected rows: notes removed where there are some, one file asked for
// every row, a moved enclosure located again, a program never opened, and
// the amounts in a source currency found where they end with zeros.
#include "account/list/QLMCompteListNoteActions.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "tests/account/QLMCompteListFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace file_qlm_compte_list_note_actions_test {

namespace {

// Stands in for the desktop's file panels: every call is answered without a window, and the
// select, reveal and open calls are recorded for the tests to compare.
class Panels : public CPFilePanelServices {
public:
    // Installing the object hands back the services it replaces, and the destructor puts them
    // back, so two of these must be destroyed in the reverse order of their creation. fPrevious is
    // declared last, so the strings and vectors are already built when the object becomes
    // reachable.
    Panels() : fPrevious(CPSetFilePanelServices(this)) {}
    ~Panels() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSelect(ConstStringPtr prompt, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        // Recorded before the answer is decided, so a refused request still counts as a prompt.
        prompts.push_back(Text(prompt));
        // An empty path plays the user cancelling: false is returned and out is left as it was.
        if (chosen.empty())
            return false;
        CPUTF8PathToFileSpec(chosen, out);
        return true;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override
    {
        return false;
    }
    bool RevealItem(const CPFileSpec& spec) override
    {
        // The path is kept even when shows is false, which lets a test tell "handed over but not
        // shown" from "never handed over".
        revealed.push_back(CPFileSpecToUTF8Path(spec));
        return shows;
    }
    bool OpenItem(const CPFileSpec& spec) override
    {
        opened.push_back(CPFileSpecToUTF8Path(spec));
        return shows;
    }
    // Whether the desktop shows what it is handed.
    bool shows = true;
    std::string chosen;
    std::vector<std::string> prompts, revealed, opened;

private:
    CPFilePanelServices* fPrevious;
};

class NoteActionsTest : public QLMCompteListTest {
protected:
    std::string Folder() { return TestFolder(); }
    // The name may hold a subfolder, but that folder must exist already: the stream does not
    // create it, and a failed write is not reported here. The temporary stream closes at the end
    // of its statement, so the file is complete before its mode changes.
    std::string MakeFile(const std::string& name, bool executable = false)
    {
        const std::string path = Folder() + "/" + name;
        std::ofstream(path) << "contenu";
        if (executable)
            ::chmod(path.c_str(), 0755);
        return path;
    }
    template <class Action>
    bool Run()
    {
        // The result tells whether the action was kept for undo: in these tests it is true only
        // when source amounts were found, and false for the note and enclosure commands.
        return list->PostListAction(std::make_unique<Action>(*list));
    }
    // The rows of these operations (and sub-operations) selected.
    void Select(std::initializer_list<ListDataItem> rows)
    {
        // Replaces the former selection. A wanted row that the list does not hold is skipped
        // silently, so a test that depends on the count has to check it.
        view.selected.clear();
        for (const ListDataItem& wanted : rows)
            for (uint32_t i = 1; i <= list->CountRows(); ++i) {
                const ListDataItem row = list->GetRow(i);
                // The second value is compared for sub-operation rows only, where it is the parent
                // operation; for other rows the type and first value decide.
                if (ListRowType(row) == ListRowType(wanted) && ListRowFirst(row) == ListRowFirst(wanted) &&
                    (ListRowType(row) != kListRowSousOperation || ListRowSecond(row) == ListRowSecond(wanted)))
                    view.selected.push_back(i);
            }
        // Matches are gathered in the order the caller named them; sorting puts them in list
        // order. Rows wanted at 5 then 2 give {5, 2}, then {2, 5}.
        std::sort(view.selected.begin(), view.selected.end());
    }
    ListDataItem OpRow(uint32_t op) { return MakeListRow(kListRowOperation, op, 0); }
    // The sub-operation comes first in the row and its parent second, the reverse of this helper's
    // arguments.
    ListDataItem SousRow(uint32_t op, uint32_t sous) { return MakeListRow(kListRowSousOperation, sous, op); }
    // Returns the record number of the operation's first sub-operation, the one ReadSousOperation
    // and SousRow take. The record read along the way is dropped. Call it after AddSous, as p
    // merely starts at 0 and no result is checked.
    uint32_t FirstSous(uint32_t op)
    {
        Operation record;
        compte.ReadOperation(op, record);
        SousOperation s;
        uint32_t p = 0;
        compte.GetFirstSousOperation(record, s, p);
        return p;
    }
    // As a fixture member it is installed before each test body runs, and since every test gets a
    // new fixture, the recordings start empty.
    Panels panels;
};

TEST_F(NoteActionsTest, RemovingNotesTakesThoseThereAreAndSkipsTheRest)
{
    const uint32_t a = Add("A", -1, Day(1, 3, 2025));
    const uint32_t b = Add("B", -2, Day(2, 3, 2025));
    AddSous(b, -2);
    const uint32_t c = Add("C", -3, Day(3, 3, 2025));
    const uint32_t bs = FirstSous(b);
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    // The operation's own note goes with a sub-operation number of 0; the next note belongs to b's
    // sub-operation. Operation c gets none and is the row to be skipped.
    compte.SetNote(kQLMNoteOperation, a, 0, {"note A", {}}, infos);
    compte.SetNote(kQLMNoteSousOperation, b, bs, {"note B", {}}, infos);
    OpenList();
    list->SetAllExpanded(true);
    Select({OpRow(a), SousRow(b, bs), OpRow(c)});
    // Without this check, a row missing from the list would make the counts below fail for a
    // misleading reason.
    ASSERT_EQ(view.selected.size(), 3u);
    // Only the difference is tested, so the number of notes already in the set does not matter:
    // three rows are selected, two carry a note, and two must go.
    const int16_t before = compte.GetNotesTextSet()->CountResources();
    EXPECT_FALSE(Run<QLMCompteListRemoveNoteAction>());
    EXPECT_EQ(compte.GetNotesTextSet()->CountResources(), before - 2);
    EXPECT_FALSE(compte.HasOperationNote(a));
    EXPECT_FALSE(compte.HasSousOperationNote(b, bs));
    EXPECT_FALSE(list->GetUndoHandler().CanUndo());
}

TEST_F(NoteActionsTest, AnEnclosureSetOnThreeRowsAsksForTheFileOnce)
{
    const uint32_t a = Add("A", -1, Day(1, 3, 2025));
    const uint32_t b = Add("B", -2, Day(2, 3, 2025));
    const uint32_t c = Add("C", -3, Day(3, 3, 2025));
    OpenList();
    Select({OpRow(a), OpRow(b), OpRow(c)});
    // Has to be set before the action runs, because the panel declines while the path is empty.
    panels.chosen = MakeFile("facture.pdf");
    EXPECT_FALSE(Run<QLMCompteListSetEnclosureAction>());
    EXPECT_EQ(panels.prompts, std::vector<std::string>{"Choisir"});
    for (uint32_t op : {a, b, c}) {
        CPFileSpec file;
        ASSERT_TRUE(compte.ResolveOperationEnclosure(op, file, false, nullptr, nullptr, 0));
        EXPECT_EQ(CPFileSpecToUTF8Path(file), panels.chosen);
    }
    // Revealed where it is.
    Select({OpRow(b)});
    EXPECT_FALSE(Run<QLMCompteListShowEnclosureAction>());
    EXPECT_EQ(panels.revealed, std::vector<std::string>{panels.chosen});
    // Removed: the file stays.
    Select({OpRow(a), OpRow(b)});
    EXPECT_FALSE(Run<QLMCompteListRemoveEnclosureAction>());
    EXPECT_FALSE(compte.HasOperationEnclosure(a));
    // Row c was left out of the selection, so its enclosure must survive although it names the
    // same file as the two removed.
    EXPECT_TRUE(compte.HasOperationEnclosure(c));
    EXPECT_TRUE(std::filesystem::exists(panels.chosen));
}

TEST_F(NoteActionsTest, AMovedEnclosureIsAskedForWithTheRowsLabelAndStored)
{
    const uint32_t a = Add("Loyer", -600, Day(1, 3, 2025));
    AddSous(a, -600);
    const uint32_t s = FirstSous(a);
    const std::string first = MakeFile("bail.pdf");
    CPFileSpec spec;
    CPUTF8PathToFileSpec(first, spec);
    compte.SetSousOperationEnclosure(a, s, spec);
    // The file is deleted only after it was attached, which leaves a stored enclosure that leads
    // nowhere.
    std::filesystem::remove(first);
    OpenList();
    list->SetAllExpanded(true);
    Select({SousRow(a, s)});
    panels.chosen = MakeFile("bail-deplace.pdf");
    EXPECT_FALSE(Run<QLMCompteListShowEnclosureAction>());
    ASSERT_EQ(presenter.asked.size(), 1u);
    SousOperation record;
    compte.ReadSousOperation(s, record);
    // The presenter keeps Mac Roman bytes, hence the conversion before comparing. The label is
    // read from the sub-operation's record, so the text follows whatever AddSous wrote there.
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.asked[0]),
              "Impossible de trouver la pièce jointe de " + Text(record.Text(SousOperation::libelle)) +
                  ", voulez-vous indiquer où elle se trouve ?");
    CPFileSpec found;
    ASSERT_TRUE(compte.ResolveSousOperationEnclosure(a, s, found, false, nullptr, nullptr, 0));
    EXPECT_EQ(CPFileSpecToUTF8Path(found), panels.chosen);
    // Locating the file stores its new place but does not go on to reveal it in the same command.
    EXPECT_TRUE(panels.revealed.empty());
}

TEST_F(NoteActionsTest, AnEnclosureThatCouldRunIsNeverOpened)
{
    const uint32_t a = Add("Script", -1, Day(1, 3, 2025));
    const uint32_t b = Add("Lanceur", -1, Day(2, 3, 2025));
    const uint32_t c = Add("Lettre", -1, Day(3, 3, 2025));
    auto attach = [&](uint32_t op, const std::string& path) {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path, spec);
        compte.SetOperationEnclosure(op, spec);
    };
    attach(a, MakeFile("outil.sh", true));
    // This file has no execute permission and the same content as the letter, so its name alone
    // must be enough to have it refused.
    attach(b, MakeFile("lanceur.desktop"));
    const std::string letter = MakeFile("lettre.odt");
    attach(c, letter);
    OpenList();
    Select({OpRow(a), OpRow(b), OpRow(c)});
    EXPECT_FALSE(Run<QLMCompteListOpenEnclosureAction>());
    EXPECT_EQ(panels.opened, std::vector<std::string>{letter});
    // One message for each refused file, while the letter in the same selection is still opened: a
    // refusal does not stop the remaining rows.
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]), "Ce fichier est un programme : il n'est pas ouvert.");
}

// Two rows' enclosures shown in their folder or opened, on a desktop that shows nothing: each command hands both and
// says once what was not shown; where the desktop shows them, nothing is said.
TEST_F(NoteActionsTest, EnclosuresNothingShowsAreSaidOnce)
{
    const uint32_t a = Add("A", -1, Day(1, 3, 2025));
    const uint32_t b = Add("B", -2, Day(2, 3, 2025));
    // Both files share this folder, whose name the first expected message quotes; it must exist
    // before MakeFile writes into it.
    std::filesystem::create_directories(Folder() + "/Justificatifs");
    const std::string first = MakeFile("Justificatifs/a.pdf"), second = MakeFile("Justificatifs/b.pdf");
    for (const auto& [op, path] : {std::pair{a, first}, std::pair{b, second}}) {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path, spec);
        compte.SetOperationEnclosure(op, spec);
    }
    OpenList();
    Select({OpRow(a), OpRow(b)});
    const std::vector<std::string> both{first, second};
    // Pairs each command with the Panels vector it should fill, given as a pointer to member, and
    // with the single message expected when nothing is shown. The std::function gives the
    // differently typed lambdas one common type.
    struct Case {
        const char* what;
        std::function<bool()> run;
        std::vector<std::string> Panels::*handed;
        std::string said;
    } cases[] = {
        {"Afficher la pièce jointe", [&] { return Run<QLMCompteListShowEnclosureAction>(); }, &Panels::revealed,
         "Aucune application n'a montré le dossier « Justificatifs ». Il se trouve dans le dossier « " + Folder() +
             " »."},
        {"Ouvrir la pièce jointe", [&] { return Run<QLMCompteListOpenEnclosureAction>(); }, &Panels::opened,
         "Au moins un document n'a pu etre ouvert ou imprimé !"},
    };
    for (bool shows : {false, true})
        for (const Case& c : cases) {
            panels.shows = shows;
            // The same rows serve all four runs and the recordings pile up, so without clearing,
            // the second run of a command would find four paths instead of two.
            panels.revealed.clear();
            panels.opened.clear();
            presenter.shown.clear();
            EXPECT_FALSE(c.run()) << c.what;
            EXPECT_EQ(panels.*c.handed, both) << c.what;
            std::vector<std::string> said;
            for (const std::string& text : presenter.shown)
                said.push_back(CPMacRomanBytesToUTF8(text));
            // With two files refused by the desktop, exactly one message is expected, not one per
            // file; with both shown, none.
            EXPECT_EQ(said, shows ? std::vector<std::string>{} : std::vector<std::string>{c.said}) << c.what;
        }
}

TEST_F(NoteActionsTest, SourceCurrencyAmountsAreStoredUndoablyWhenACandidateEndsWithZeros)
{
    group.devises = {{"EUR ", "Euro", "Euro", "€"}, {"USD ", "Dollar", "Dollar US", "$"}};
    // The rate is the value of one dollar in euros, so 80 / 0.8 = 100 dollars, while 0.01 / 0.8 =
    // 0.0125.
    group.rates["USD "] = 0.8;
    QLMTestDialogs dialogs;
    // Choices count from 1: the second currency of the group is the dollar, as the stored code
    // confirms below.
    dialogs.chosen = 2;
    // 80 EUR is 100.00 USD; 0.01 EUR has no candidate ending with a zero.
    const uint32_t round = Add("Rond", -80, Day(1, 3, 2025));
    const uint32_t odd = Add("Impair", -0.01, Day(2, 3, 2025));
    OpenList();
    Select({OpRow(round), OpRow(odd)});
    ASSERT_TRUE(Run<QLMCompteListFindOriginalMontantAction>());
    // The currency is asked for once for the whole selection, not once per row.
    EXPECT_EQ(dialogs.prompts, std::vector<std::string>{"Devise d'origine ?"});
    Operation op;
    compte.ReadOperation(round, op);
    // The source amount keeps the sign of the operation: -80 euros becomes -100 dollars.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantOrigine), -100);
    EXPECT_EQ(op.Get(Operation::deviseOrigine), DeviseCode::FromText("USD "));
    compte.ReadOperation(odd, op);
    // Zero means that no source amount is stored. One row without a candidate does not keep the
    // other from being filled.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantOrigine), 0);
    ASSERT_TRUE(list->GetUndoHandler().CanUndo());
    Str255 undoText = {0};
    list->GetUndoHandler().GetLastAction()->GetUndoText(undoText);
    EXPECT_EQ(Text(undoText), "Annuler Rechercher les montants d'origine");
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    compte.ReadOperation(round, op);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantOrigine), 0);
    // Nothing found anywhere: nothing kept.
    Select({OpRow(odd)});
    EXPECT_FALSE(Run<QLMCompteListFindOriginalMontantAction>());
    // The undo above took back the only action there was, so an empty history here shows that the
    // fruitless search added nothing.
    EXPECT_FALSE(list->GetUndoHandler().CanUndo());
}

} // namespace

}  // namespace file_qlm_compte_list_note_actions_test
