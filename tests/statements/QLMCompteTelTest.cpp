// The reconciliation module over an account file and its downloaded list:
// which operations are candidates, the commands' states and texts, the
// operations made from lines, the actions with their Undo and Redo, and the
// card outstanding pointed against its monthly debit.
#include "account/QLMCompteEditActions.h"
#include "account/QLMSmallNoteHandler.h"
#include "core/CPUnicode.h"
#include "documents/QLMCompteModesSet.h"
#include "statements/reconcile/QLMCompteTel.h"
#include "statements/reconcile/QLMCompteTelAction.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "statements/reconcile/QLMReleveInternetAssistant.h"
#include "core/CPFilePanels.h"
#include "storage/CPHandleStream.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/statements/QLMStatementImportFixture.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPDrawnControls.h"
#include "ui/CPPrintHandler.h"
#include "ui/CPSplitView.h"

#include <fstream>

namespace file_qlm_compte_tel_test {

namespace {

// The module under test with its surroundings cut off: no pop-ups to keep up to date, a group
// document only when the test hands one to Open, and a counter in place of what the host would
// show for the bank labels.
class TestTel : public QLMCompteTel {
public:
    using QLMCompteTel::QLMCompteTel;
    CPMenuButton* GetCardPopUp() override { return nullptr; }
    CPMenuButton* GetColorPopUp() override { return nullptr; }
    QLMUserPreferences* GetGroupDocument() const override { return group; }
    void ShowBankLabels() override { ++bankLabelsShown; }
    QLMUserPreferences* group = nullptr;
    int bankLabelsShown = 0;
};

// Source literals are UTF-8 while the module's Pascal strings hold MacRoman bytes, so an expected
// text with accents has to go through this before it can compare equal.
std::string MacRoman(const char* utf8)
{
    Str255 text;
    CPUTF8StringToPString(utf8, text);
    return std::string(CPPStringView(text));
}

// The menu item's text of one command, as the menu bar keeps it.
class MenuText : public CPMenuCommandTexts {
public:
    // Constructing it installs it as the menu texts and the destructor restores what was there, so
    // it belongs in a local variable. The command ID is ignored below: one title serves for all
    // commands, which is enough while a test follows a single one.
    MenuText() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~MenuText() override { CPSetMenuCommandTexts(fPrevious); }
    bool SetCommandText(CPCommandID, ConstStringPtr text) override
    {
        title = std::string(CPPStringView(text));
        return true;
    }
    bool GetCommandText(CPCommandID, StringPtr out) override
    {
        CPSetPString(out, title);
        return true;
    }
    std::string title;

private:
    CPMenuCommandTexts* fPrevious;
};

// Peers for the views and menus that the tests build.
class ViewsFactory : public CPRecordingListFactory {
public:
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override { return std::make_unique<CPScriptedMenuPeer>(); }
};

class QLMCompteTelTest : public QLMStatementImportTest {
protected:
    // Declared ahead of module: members are destroyed in reverse order, so the factory outlives
    // the module.
    ViewsFactory peers;

    QLMCompteTelTest()
    {
        // The platform services own the counter and beeps only borrows it. A test that installs
        // other services must not read beeps afterwards.
        auto counter = std::make_unique<QLMBeepCounter>();
        beeps = counter.get();
        CPSetPlatformServices(std::move(counter));
    }
    ~QLMCompteTelTest() override
    {
        module.reset();
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    }

    void WriteList(const std::string& text) { std::ofstream(ListPath(), std::ios::binary) << text; }
    TestTel& Open(QLMUserPreferences* group = nullptr, CPSplitView* split = nullptr)
    {
        // The group and the split are set before OpenModule because opening uses them, to import
        // waiting statements and to restore the divider. The new module is built before the
        // assignment destroys the old one, so a test that reopens calls module.reset() first to
        // have the old one's closing work done.
        module = std::make_unique<TestTel>(*fCompte);
        module->group = group;
        module->SetListsSplit(split);
        module->OpenModule(nullptr);
        return *module;
    }
    uint32_t AddOp(const char* label, double amount, uint8_t status = 1, CPDate date = 0, ResID mode = 0)
    {
        // Date 0 stands for 1 February 2026 and mode 0 for no mode. The returned number is the one
        // that Read takes; the sort test gets the operation's own identifier from it through IdOf.
        Operation op = MakeOp(label, amount, status, date ? date : Day(1, 2, 2026));
        op.Set(Operation::mode, mode);
        uint32_t id = 0;
        fCompte->AddOperation(op, id, false);
        return id;
    }
    Operation Read(uint32_t id)
    {
        Operation op;
        fCompte->ReadOperation(id, op);
        return op;
    }
    std::vector<std::string> RowLabels()
    {
        std::vector<std::string> out;
        // GetOperationOfRow counts rows from 1, while the result is indexed from 0 like the row
        // selection, which is why Select can use positions in this vector directly.
        for (int32_t r = 1; r <= module->CountRows(); ++r) {
            Operation op;
            module->GetOperationOfRow(r, op);
            out.emplace_back(op.TextView(Operation::libelle));
        }
        return out;
    }
    std::vector<std::string> ShownLabels()
    {
        std::vector<std::string> out;
        for (const QLMInternetDataItem& line : module->GetShownLines())
            out.emplace_back(CPPStringView(line.label));
        return out;
    }
    // Lines and rows selected by label.
    void Select(std::initializer_list<const char*> lines, std::initializer_list<const char*> rows)
    {
        // Labels are turned into indexes from 0. A label held by several lines selects them all,
        // one that is not found adds nothing and does not fail the test, and an empty list clears
        // that side's selection.
        std::vector<int32_t> l, r;
        for (const char* label : lines)
            for (int32_t i = 0; i < module->CountShownLines(); ++i)
                if (CPPStringView(module->GetShownLines()[size_t(i)].label) == label)
                    l.push_back(i);
        const auto labels = RowLabels();
        for (const char* label : rows)
            for (size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == label)
                    r.push_back(int32_t(i));
        module->SelectLineIndexes(l);
        module->SelectRowIndexes(r);
    }
    // Asking for a state can have an effect: for the command that resets the filtering date it
    // also rebuilds the menu's text, and the first test reads that text right after calling this.
    bool Enabled(CPCommandID command, bool* marked = nullptr)
    {
        bool enabled = false, mark = false;
        module->GetCommandStatus(command, enabled, mark);
        if (marked)
            *marked = mark;
        return enabled;
    }
    std::string UndoText()
    {
        bool enabled = false, marked = false;
        module->GetUndoHandler().GetCommandStatus(kCPUndoCommand, enabled, marked);
        // An undone action remains the handler's last action. A null here therefore means that
        // there is nothing to undo or redo, and CanUndo decides between the two texts.
        CPAction* action = module->GetUndoHandler().GetLastAction();
        if (!action)
            return "";
        Str255 text;
        return std::string(CPPStringView(module->GetUndoHandler().CanUndo() ? action->GetUndoText(text)
                                                                            : action->GetRedoText(text)));
    }
    ResID AddChequier(int32_t first, int16_t count, int16_t next)
    {
        CPResourceSet* books = fCompte->GetChequiersSet();
        Chequier book;
        InitChequier(book);
        book.Set(Chequier::first, first);
        book.Set(Chequier::number, count);
        // next is a place in the book counted from 1, not a cheque number: first 1000000 with next
        // 13 makes 1000012 the coming cheque.
        book.Set(Chequier::next, next);
        const ResID id = books->NewUniqueId();
        Str255 name;
        books->AddResource(id, CPSetPString(name, "Carnet"), &book, sizeof book);
        return id;
    }
    ResID AddMode(const char* name, ResID chequier)
    {
        CPResourceSet* modes = fCompte->GetModesSet();
        Mode mode;
        // The record is zeroed so that the fields not set here have known values; a chequier of 0
        // means a mode without a cheque book.
        std::memset(mode.Bytes(), 0, sizeof mode);
        mode.Set(Mode::chequierID, chequier);
        const ResID id = modes->NewUniqueId();
        Str255 text;
        modes->AddResource(id, CPSetPString(text, name), &mode, sizeof mode);
        return id;
    }

    QLMBeepCounter* beeps = nullptr;
    std::unique_ptr<TestTel> module;
};

TEST_F(QLMCompteTelTest, CandidatesCommandStatesAndSettings)
{
    const ResID card = AddCard("Visa", "4970123412345678", true);
    // One operation for each reason to be in or out of the rows: status 1 is a candidate, status 0
    // only with showPrevu set, status 2 is pointed already, and the last belongs to the card's
    // outstanding.
    AddOp("Engagee", -10, 1);
    AddOp("Prevue", -20, 0);
    AddOp("Pointee", -30, 2);
    AddOp("Carte", -40, 1, 0, card);
    SetPrefs([](QLMCompteInternetPrefs& p) {
        p.Set(QLMCompteInternetPrefs::showPrevu, uint8_t(0));
        p.Set(QLMCompteInternetPrefs::defaultActionPointer, uint8_t(0));
        p.Set(QLMCompteInternetPrefs::deleteAfterDater, uint8_t(1));
    });
    WriteList("OPER\t05/02/26\tLIGNE\t-10,00\t\t\r");
    Open();
    EXPECT_EQ(RowLabels(), std::vector<std::string>{"Engagee"});
    // Opening kept the user's action settings.
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::defaultActionPointer), 0);
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::deleteAfterDater), 1);
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::encoursMode), card);
    module->SetColorMode(3);
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::defaultActionPointer), 0);
    module->ChooseOutstandingCard(1);
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::defaultActionPointer), 0);
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::deleteAfterDater), 1);
    module.reset();

    // The settings are changed with the module closed, so the next Open starts from showPrevu 1
    // and the planned operation joins the committed one: two rows.
    SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::showPrevu, uint8_t(1)); });
    Open();
    EXPECT_EQ(RowLabels().size(), 2u);
    // The matching selected the line and its operation.
    EXPECT_TRUE(module->HasSelectedLine() && module->HasSelectedRow());
    EXPECT_TRUE(Enabled(kQLMTelConsultCommand));
    module->ToggleConsultation();
    EXPECT_TRUE(module->IsConsultingOutstanding());
    EXPECT_EQ(RowLabels(), std::vector<std::string>{"Carte"});
    EXPECT_FALSE(Enabled(kQLMTelDaterCommand));
    module->ToggleConsultation();
    EXPECT_FALSE(module->IsInOutstandingMode());

    // The filtering date's command and its menu text, rebuilt by its status.
    MenuText menu;
    // The title starts with empty parentheses. Asking the status rebuilds it, and with no date
    // stored the parentheses must go altogether; once a date is stored they hold it as 15/03/26.
    menu.title = MacRoman("Réinitialiser la date de filtrage ()");
    EXPECT_FALSE(Enabled(kQLMTelResetDateCommand));
    EXPECT_EQ(menu.title, MacRoman("Réinitialiser la date de filtrage"));
    EXPECT_FALSE(Enabled(kQLMTelDateBackCommand));
    SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(15, 3, 2026)); });
    EXPECT_TRUE(Enabled(kQLMTelResetDateCommand));
    EXPECT_EQ(menu.title, MacRoman("Réinitialiser la date de filtrage (15/03/26)"));
    module->DoCommand(kQLMTelDateBackCommand);
    EXPECT_TRUE(CPDatesEqual(Prefs().Get(QLMCompteInternetPrefs::importDate), CPMakeDate(14, 3, 2026), false));
    module->DoCommand(kQLMTelResetDateCommand);
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::importDate), 0u);

    // The menu's order is not the order of the modes: item 5 gives mode 7 and item 7 gives mode 4.
    // ItemOfColorMode must lead back from each, and mode 5, which has no item in this table, falls
    // to item 2.
    const int16_t modes[] = {0, 1, 2, 3, 7, 8, 4};
    for (int16_t item = 1; item <= 7; ++item) {
        module->ChooseColorMode(item);
        EXPECT_EQ(module->GetColorMode(), modes[item - 1]) << item;
        EXPECT_EQ(QLMCompteTel::ItemOfColorMode(modes[item - 1]), item);
    }
    EXPECT_EQ(QLMCompteTel::ItemOfColorMode(5), 2);
}

// "Réinitialiser la date de filtrage" and the date moved back a day, the program killed after each: the account's
// file as the kill leaves it holds the date the command left.
TEST_F(QLMCompteTelTest, TheFilterDateCommandsAreOnTheFileAsAKillLeavesIt)
{
    SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(15, 3, 2026)); });
    Open();
    // The step back comes first because it needs a date to move: 15 March becomes 14 March, then
    // the reset leaves 0.
    const std::pair<CPCommandID, CPDate> commands[] = {{kQLMTelDateBackCommand, CPMakeDate(14, 3, 2026)},
                                                       {kQLMTelResetDateCommand, 0}};
    for (const auto& [command, date] : commands) {
        SCOPED_TRACE(command);
        module->DoCommand(command);
        const std::filesystem::path killed = fDir / "tue";
        std::filesystem::remove_all(killed);
        // The folder is copied while the module is still open, so whatever would only be written
        // on closing is missing from the copy. The settings are then read from the copied account
        // and not from the live one, which would know the new date anyway.
        QLMCopyAsAKillLeavesThem(fDir, killed);
        auto copy = QLM3CompteTest::Open(false, "tue/Courant.cpt");
        QLMCompteInternetPrefs prefs;
        copy->GetInternetPrefs(prefs);
        EXPECT_TRUE(CPDatesEqual(prefs.Get(QLMCompteInternetPrefs::importDate), date, false));
    }
}

// The rows' sort reads each operation once: it orders as the comparison of
// two lines does, sub-operation lines after their operation, a line whose
// operation is gone by its id, whatever the keys.
TEST_F(QLMCompteTelTest, TheRowsSortOrdersAsTheLineComparisonDoes)
{
    std::vector<QLMStdListData> lines;
    const struct {
        const char* label;
        double amount;
        int16_t day;
    } ops[] = {{"Loyer", -500, 3}, {"Courses", -42.5, 3}, {"Salaire", 1800, 1}, {"Agios", -3, 9}, {"Loyer", -20, 9}};
    for (const auto& o : ops) {
        // AddOp gives the number that Read takes, while a list line names its operation by the
        // identifier stored in it, hence the way through IdOf.
        const uint32_t position = AddOp(o.label, o.amount, 1, Day(o.day, 2, 2026));
        QLMStdListData line;
        line.kind = 1;
        line.account = fCompte.get();
        line.operationId = uint32_t(IdOf(Read(position)));
        lines.push_back(line);
    }
    // Two sub-operation lines of the first operation, and an operation that is no more.
    for (uint32_t sub : {2u, 1u}) {
        QLMStdListData line = lines.front();
        line.kind = 2;
        line.subOperationId = sub;
        lines.push_back(line);
    }
    QLMStdListData gone = lines.front();
    gone.operationId = 999;
    lines.push_back(gone);
    // Eight lines in all: five operations, two sub-operations and the one that is gone. Reversing
    // puts the sub-operations ahead of their operation, so a sort that left them where they were
    // would show.
    std::reverse(lines.begin(), lines.end());
    // Two operations share the label Loyer, two the 3rd and two the 9th, so the secondary key has
    // equal primaries to part.
    for (const QLMStdListSort& sort : {QLMStdListSort{kClassementDate, 1, kClassementLibelle, 1},
                                       QLMStdListSort{kClassementLibelle, 0, kClassementMontant, 1},
                                       QLMStdListSort{kClassementMontant, 1, kClassementCreation, 0}}) {
        SCOPED_TRACE(int(sort.primary));
        std::vector<QLMStdListData> expected = lines, sorted = lines;
        // The reference order comes from a stable sort over CompareStdListLines, the comparison of
        // two lines; SortStdListLines must end with the same line at each place for each pair of
        // keys.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const auto& a, const auto& b) { return CompareStdListLines(a, b, sort) < 0; });
        SortStdListLines(sorted, sort);
        ASSERT_EQ(sorted.size(), expected.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            EXPECT_TRUE(SameStdListLine(sorted[i], expected[i]) && sorted[i].kind == expected[i].kind) << i;
    }
    // Operations added while the module is open take their place among the rows.
    Open();
    // The three are added out of date order, with amounts of -14, -63 and -7, and turn five rows
    // into eight without reopening. The order is then checked with the module's own sort keys, so
    // the test doesn't depend on which they are.
    for (int16_t day : {2, 9, 1})
        AddOp("Ajout", -7.0 * day, 1, Day(day, 2, 2026));
    QLMStdListSort sort;
    module->GetSortKeys(sort.primary, sort.primaryAscending, sort.secondary, sort.secondaryAscending);
    std::vector<QLMStdListData> rows = module->GetRows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [&](const auto& a, const auto& b) { return CompareStdListLines(a, b, sort) < 0; }));
}

TEST_F(QLMCompteTelTest, WithoutCardModesTheOutstandingCommandsAreOff)
{
    WriteList("OPER\t05/02/26\tLIGNE\t-10,00\t\t\r");
    Open();
    // A debit line is selected so that the pointing command lacks nothing but a card; it must be
    // off for that reason alone.
    module->SelectLineIndexes({0});
    EXPECT_FALSE(Enabled(kQLMTelConsultCommand));
    EXPECT_FALSE(Enabled(kQLMTelPointOutstandingCommand));
    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::encoursMode), 0);
}

// With no downloaded line "Chercher" and "Permuter dépenses et recettes" have
// nothing to act on; "Libellés bancaires…" goes to the host.
TEST_F(QLMCompteTelTest, SearchAndSwapWaitForALineAndTheBankLabelsGoToTheHost)
{
    WriteList("");
    Open();
    EXPECT_FALSE(Enabled(kQLMTelFindCommand));
    EXPECT_FALSE(Enabled(kQLMTelSwapCommand));
    EXPECT_TRUE(Enabled(kQLMTelBankLabelsCommand));
    module->DoCommand(kQLMTelBankLabelsCommand);
    EXPECT_EQ(module->bankLabelsShown, 1);
    // Closing writes the list file, so the module goes before the next list is put in its place.
    module.reset();

    WriteList("OPER\t05/02/26\tLIGNE\t-10,00\t\t\r");
    Open();
    // The selection that opening may have made is cleared: both commands need a line in the list,
    // not a selected one, and the swap turns -10 into 10 all the same.
    module->SelectLineIndexes({});
    EXPECT_TRUE(Enabled(kQLMTelFindCommand));
    EXPECT_TRUE(Enabled(kQLMTelSwapCommand));
    module->DoCommand(kQLMTelSwapCommand);
    EXPECT_DOUBLE_EQ(module->GetShownLines()[0].amount, 10.0);
}

TEST_F(QLMCompteTelTest, OperationsMadeFromLines)
{
    // The book runs from 1000000 to 1000024 and its next cheque is number 13 in it, 1000012.
    const ResID book = AddChequier(1000000, 25, 13);
    const ResID cheque = AddMode("Chèque", book);
    const ResID prlv = AddMode("Prélèvement", 0);
    CPResourceSet* labels = fCompte->GetLibellesSet();
    ASSERT_NE(labels, nullptr);
    // name is the pattern looked for, a prefix and an inner text parted by a backslash; libelle is
    // the text the operation gets when it matches, and mois the rule for its month.
    auto addLabel = [&](const char* name, const char* libelle, int16_t mois) {
        LibelleTelematique record;
        InitLibelleTelematique(record);
        record.SetText(LibelleTelematique::libelle, std::string_view(libelle));
        record.Set(LibelleTelematique::mode, prlv);
        record.Set(LibelleTelematique::mois, mois);
        Str255 text;
        labels->AddResource(labels->NewUniqueId(), CPSetPString(text, name), &record, sizeof record);
    };
    // This first record has a fitting prefix and the wrong case after the backslash. If it
    // matched, the operation could be called Mauvaise casse, which the check on Electricite would
    // show.
    addLabel("PRLV SEPA\\edf", "Mauvaise casse", -1);
    addLabel("prlv\\EDF", "Electricite", 0);
    addLabel("VIR\\LOYER", "Loyer", -2);
    WriteList("");
    Open();
    auto make = [&](const char* label, const char* text2, const char* reference, CPDate date) {
        QLMInternetDataItem line;
        line.date = date;
        line.amount = -12.5;
        line.label.Assign(label);
        line.text2.Assign(text2);
        CPSetPString(line.reference, reference);
        Operation op;
        InitOperation(op);
        module->MakeOperationFromLine(line, op);
        return op;
    };
    Operation op = make("CB", "MARCHE", "", Day(3, 2, 2026));
    EXPECT_EQ(std::string(op.TextView(Operation::libelle)), MacRoman("CB • MARCHE"));
    // An operation made from a line is pointed from the start: status 2, @ as its statement and
    // the line's date as its pointing date.
    EXPECT_EQ(op.Get(Operation::status), 2);
    EXPECT_EQ(std::string(op.TextView(Operation::releve)), "@");
    EXPECT_TRUE(CPDatesEqual(op.Get(Operation::datePointe), Day(3, 2, 2026), false));
    // The label is cut at 99 characters: 120 letters leave no room for the second text, so neither
    // the separator nor B appears.
    EXPECT_EQ(std::string(make(std::string(120, 'A').c_str(), "B", "", Day(3, 2, 2026)).TextView(Operation::libelle)),
              std::string(99, 'A'));

    // The book's next cheque moves it on; a cheque further in only gives the mode.
    op = make("CHEQUE", "", "1000012", Day(3, 2, 2026));
    // 1000012 is 1000000 + 13 - 1, the next cheque, so the mode is found through its book and next
    // goes from 13 to 14.
    EXPECT_EQ(op.Get(Operation::mode), cheque);
    Chequier stored;
    fCompte->GetChequiersSet()->ReadResource(book, &stored, sizeof stored);
    EXPECT_EQ(stored.Get(Chequier::next), 14);
    // 1000020 lies in the book but is not its next cheque: same mode, and next stays at 14.
    // 2000020 is in no book and leaves the mode at 0.
    op = make("CHEQUE", "", "1000020", Day(3, 2, 2026));
    EXPECT_EQ(op.Get(Operation::mode), cheque);
    fCompte->GetChequiersSet()->ReadResource(book, &stored, sizeof stored);
    EXPECT_EQ(stored.Get(Chequier::next), 14);
    EXPECT_EQ(make("CHEQUE", "", "2000020", Day(3, 2, 2026)).Get(Operation::mode), 0);

    // Bank labels: the prefix in any case, the inner text exactly; the month rules.
    op = make("PRLV SEPA EDF", "", "", Day(15, 12, 2025));
    EXPECT_EQ(std::string(op.TextView(Operation::libelle)), "Electricite");
    EXPECT_EQ(op.Get(Operation::mode), prlv);
    // The month wraps round the year both ways: with mois 0 a line of 15 December gets month 1,
    // with mois -2 one of 10 January gets month 12.
    EXPECT_EQ(op.Get(Operation::mois), 1);
    op = make("VIR LOYER", "", "", Day(10, 1, 2026));
    EXPECT_EQ(op.Get(Operation::mois), 12);
    EXPECT_FALSE(QLMCompteTel::BankLabelMatches(CPPString("PRLV\\edf").GetPtr(), [] {
        QLMInternetDataItem l;
        l.label.Assign("PRLV SEPA EDF");
        return l;
    }()));
    EXPECT_EQ(std::string(make("PRLV", "", "", Day(10, 1, 2026)).TextView(Operation::libelle)), "PRLV");
}

TEST_F(QLMCompteTelTest, PointingAskingNothingIsUndoneWithItsLinesSelected)
{
    // The two lines come to -10 - 20 = -30, the operation's amount. With no difference to settle
    // the command must not ask anything.
    const uint32_t op = AddOp("Courses", -30);
    WriteList("OPER\t05/02/26\tA\t-10,00\t\t\rOPER\t06/02/26\tB\t-20,00\t\t\r");
    Open();
    Select({"A", "B"}, {"Courses"});
    module->DoCommand(kQLMTelPointerCommand);
    EXPECT_TRUE(alerts.asked.empty());
    EXPECT_EQ(Read(op).Get(Operation::status), 2);
    EXPECT_EQ(std::string(Read(op).TextView(Operation::releve)), "@");
    EXPECT_TRUE(module->GetShownLines().empty());
    EXPECT_EQ(UndoText(), "Annuler Pointer");
    module->DoCommand(kCPUndoCommand);
    EXPECT_EQ(Read(op).Get(Operation::status), 1);
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(module->GetSelectedLineIndexes(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(module->GetSelectedRowIndexes(), (std::vector<int32_t>{0}));
    EXPECT_EQ(UndoText(), "Refaire Pointer");
    module->DoCommand(kCPUndoCommand);
    EXPECT_TRUE(module->GetShownLines().empty());
    EXPECT_EQ(Read(op).Get(Operation::status), 2);
    // After the module's close the lines are gone from the file.
    module.reset();
    // The redone pointing is the state that closing writes: both lines were used, so the file is
    // empty.
    EXPECT_EQ(ListBytes(), "");
}

TEST_F(QLMCompteTelTest, FeesErrorAndDepositAgainstOneOperation)
{
    WriteList("OPER\t05/02/26\tL105\t-105,00\t\t\rOPER\t06/02/26\tL30\t30,00\t\t\r");
    const uint32_t op = AddOp("Facture", -100);
    Open();
    Select({"L105"}, {"Facture"});
    double proposed = 0;
    CPDate proposedDate = 0;
    // The callback stands in for the entry dialog. It notes what the module proposes before
    // changing the label, and returning true accepts the operation.
    dialogs.operationDialog = [&](QLMCompte&, QLMOperationDialogRun& run) {
        proposed = run.operation.Get(Operation::montant);
        proposedDate = run.operation.Get(Operation::datePointe);
        run.operation.SetText(Operation::libelle, std::string_view("Frais"));
        return true;
    };
    module->DoCommand(kQLMTelFraisCommand);
    // The fee is what the line has beyond the operation: -105 - (-100) = -5, dated as the line. It
    // becomes an operation of its own and the invoice keeps its -100.
    EXPECT_DOUBLE_EQ(proposed, -5.0);
    EXPECT_TRUE(CPDatesEqual(proposedDate, Day(5, 2, 2026), false));
    EXPECT_EQ(Read(op).Get(Operation::status), 2);
    EXPECT_DOUBLE_EQ(Read(op).Get(Operation::montant), -100.0);
    EXPECT_EQ(std::string(Read(op).TextView(Operation::releve)), "@");
    EXPECT_EQ(ShownLabels(), std::vector<std::string>{"L30"});
    EXPECT_EQ(fCompte->GetOperationCount(), 2);
    // One Undo takes back the whole command, the fee's operation as well as the pointing.
    module->DoCommand(kCPUndoCommand);
    EXPECT_EQ(fCompte->GetOperationCount(), 1);
    EXPECT_EQ(Read(op).Get(Operation::status), 1);

    // The error pair.
    Select({"L105"}, {"Facture"});
    // Here the difference of -5 gives two operations that cancel out: one pointed at -5, which
    // with the -100 covers the line's -105, and one planned at 5. With the invoice that makes
    // three.
    module->DoCommand(kQLMTelErreurCommand);
    ASSERT_EQ(fCompte->GetOperationCount(), 3);
    int cleared = 0, planned = 0;
    Operation each;
    uint32_t id = 0;
    // GetFirstOperation and GetNextOperation move the operation and its id along together; the
    // invoice is passed over so that only the new pair is counted.
    for (bool more = fCompte->GetFirstOperation(each, id); more; more = fCompte->GetNextOperation(each, id)) {
        if (id == op)
            continue;
        EXPECT_EQ(std::string(each.TextView(Operation::libelle)), MacRoman("Erreur de règlement sur Facture"));
        EXPECT_TRUE(CPDatesEqual(each.Get(Operation::date), Day(5, 2, 2026), false));
        if (each.Get(Operation::status) == 2 && each.Get(Operation::montant) == -5.0)
            ++cleared;
        if (each.Get(Operation::status) == 0 && each.Get(Operation::montant) == 5.0)
            ++planned;
    }
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(planned, 1);
    module->DoCommand(kCPUndoCommand);
    EXPECT_EQ(fCompte->GetOperationCount(), 1);

    // A credit line against a debit: a beep, nothing changed.
    Select({"L30"}, {"Facture"});
    // A line of 30 can't settle an operation of -100. The number of beeps isn't fixed, only that
    // there is at least one; the count of operations and the status must be as before.
    for (CPCommandID command : {kQLMTelFraisCommand, kQLMTelAcompteCommand, kQLMTelErreurCommand}) {
        const int before = beeps->beeps;
        module->DoCommand(command);
        EXPECT_GT(beeps->beeps, before) << command;
        EXPECT_EQ(fCompte->GetOperationCount(), 1);
        EXPECT_EQ(Read(op).Get(Operation::status), 1);
    }
}

TEST_F(QLMCompteTelTest, DepositSplitsTheOperation)
{
    WriteList("OPER\t06/02/26\tL30\t30,00\t\t\r");
    const uint32_t op = AddOp("Vente", 100);
    Open();
    Select({"L30"}, {"Vente"});
    module->DoCommand(kQLMTelAcompteCommand);
    // 100 is split in 30 and 70. The existing operation keeps its id, takes the deposit's amount
    // and is pointed; the rest goes to a new operation of status 1, still to be pointed.
    EXPECT_DOUBLE_EQ(Read(op).Get(Operation::montant), 30.0);
    EXPECT_EQ(Read(op).Get(Operation::status), 2);
    EXPECT_EQ(std::string(Read(op).TextView(Operation::libelle)), "Vente (acompte)");
    ASSERT_EQ(fCompte->GetOperationCount(), 2);
    Operation each;
    uint32_t id = 0;
    for (bool more = fCompte->GetFirstOperation(each, id); more; more = fCompte->GetNextOperation(each, id))
        if (id != op) {
            EXPECT_DOUBLE_EQ(each.Get(Operation::montant), 70.0);
            EXPECT_EQ(std::string(each.TextView(Operation::libelle)), "Vente (solde)");
            EXPECT_EQ(each.Get(Operation::status), 1);
        }
}

TEST_F(QLMCompteTelTest, AddingLinesDirectlyAndBeforeTheLockDate)
{
    WriteList("OPER\t05/02/26\tA\t-1,00\t\t\rOPER\t06/02/26\tB\t-2,00\t\t\rOPER\t07/02/26\tC\t-3,00\t\t\r");
    Open();
    Select({"A", "B", "C"}, {});
    // The three lines are added by one action, so a single Undo removes the three operations and
    // shows the lines again.
    module->DoCommand(kQLMTelAddDirectCommand);
    EXPECT_EQ(fCompte->GetOperationCount(), 3);
    EXPECT_TRUE(module->GetShownLines().empty());
    EXPECT_EQ(UndoText(), "Annuler Ajouter");
    module->DoCommand(kCPUndoCommand);
    EXPECT_EQ(fCompte->GetOperationCount(), 0);
    EXPECT_EQ(module->CountShownLines(), 3);

}

// "Ajouter…" runs the entry dialog with its "Sous-opération" enabled, and again after the sub-operations.
TEST_F(QLMCompteTelTest, ALineAddedThroughTheDialogMayGoOnToSubOperations)
{
    WriteList("OPER\t05/02/26\tCOURSES\t-30,00\t\t\r");
    Open();
    Select({"COURSES"}, {});
    std::vector<bool> enabled;
    dialogs.operationDialog = [&](QLMCompte&, QLMOperationDialogRun& run) {
        // The flag serves in both directions: on entry it says whether sub-operations can be asked
        // for, on return whether they were. It is therefore recorded before the next statement
        // overwrites it.
        enabled.push_back(run.wantsSousOperations);
        // The first run's "Sous-opération" chosen, the next one's OK.
        run.wantsSousOperations = enabled.size() == 1;
        run.byHand = true;
        return true;
    };
    int subs = 0;
    dialogs.sousOperationDialog = [&subs](bool, const Operation&, SousOperation& s) {
        s.SetText(SousOperation::libelle, std::string_view("Part"));
        s.Set(SousOperation::montant, -10.0);
        // The first sub-operation is accepted and the second refused, which ends the series: subs
        // is 0, then 1. One sub-operation is kept, and the entry dialog comes back for its second
        // run.
        return subs++ == 0;
    };
    module->DoCommand(kQLMTelAddCommand);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true}));
    ASSERT_EQ(fCompte->GetOperationCount(), 1);
    Operation op;
    uint32_t id = 0;
    ASSERT_TRUE(fCompte->GetFirstOperation(op, id));
    EXPECT_EQ(op.Get(Operation::sousOpsNbr), 1);
}

TEST_F(QLMCompteTelTest, ALineBeforeTheLockDateChangesNothing)
{
    // The second line's operation takes the date of its label, before the lock date.
    WriteList("OPER\t08/02/26\tA\t-1,00\t\t\rOPER\t09/02/26\tB 01/02/2026\t-2,00\t\t\r");
    // A is dated the 8th and would pass the lock of the 7th; B is refused for the 1 February in
    // its label, although its line is of the 9th. A must not be added either: the command adds all
    // its lines or none.
    fCompte->SetLockDate(Day(7, 2, 2026));
    Open();
    Select({"A", "B 01/02/2026"}, {});
    // Emptied so that the last alert can only come from the command below.
    alerts.shown.clear();
    module->DoCommand(kQLMTelAddDirectCommand);
    EXPECT_EQ(fCompte->GetOperationCount(), 0);
    EXPECT_EQ(module->CountShownLines(), 2);
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_NE(alerts.shown.back().find(MacRoman("Impossible d'ajouter l'opération B 01/02/2026 à une date antérieure à la date de "
                                                "verrouillage.")),
              std::string::npos)
        << alerts.shown.back();
    EXPECT_EQ(module->GetUndoHandler().GetLastAction(), nullptr);
}

TEST_F(QLMCompteTelTest, TheCardOutstandingIsPointedAgainstItsDebit)
{
    const ResID card = AddCard("Visa", "4970123412345678");
    // The debit of 1000 is the sum of the card's two purchases, 600 and 400. Autre has no card and
    // must stay out of the rows while the outstanding is pointed.
    const std::string list = "OPER\t31/01/26\tDEBIT CARTE\t-1000,00\t\t\rOPER\t02/02/26\tVIREMENT\t50,00\t\t\r";
    AddOp("Achat 600", -600, 1, Day(10, 1, 2026), card);
    AddOp("Achat 400", -400, 1, Day(12, 1, 2026), card);
    AddOp("Autre", -5, 1, Day(12, 1, 2026));
    // It searches GetLines and not the shown lines, so a debit that is done or hidden by the mode
    // is still found. Amounts are compared as std::to_string writes them, with six decimals, so
    // the expected side must go through it too.
    auto debit = [&]() -> std::string {
        for (const QLMInternetDataItem& line : module->GetLines())
            if (CPPStringView(line.label) == "DEBIT CARTE")
                return line.done ? "done" : std::to_string(line.amount);
        return "absent";
    };
    // A credit line is no debit.
    WriteList(list);
    Open();
    Select({"VIREMENT"}, {});
    module->DoCommand(kQLMTelPointOutstandingCommand);
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_EQ(alerts.shown.back(), MacRoman("L'écriture que vous avez sélectionnée n'est pas un débit."));
    EXPECT_FALSE(module->IsInOutstandingMode());

    // -600 pointed, then undone: the whole debit is still to point.
    Select({"DEBIT CARTE"}, {});
    module->DoCommand(kQLMTelPointOutstandingCommand);
    ASSERT_TRUE(module->IsPointingOutstanding());
    EXPECT_EQ(RowLabels(), (std::vector<std::string>{"Achat 600", "Achat 400"}));
    EXPECT_DOUBLE_EQ(module->GetOutstandingTotal(), 1000.0);
    module->SelectRowIndexes({0});
    module->SelectLineIndexes({});
    // Pointing in the outstanding needs a line: the card's own lines are shown, none here.
    EXPECT_FALSE(Enabled(kQLMTelPointerCommand));
    QLMInternetDataItem cardLine;
    cardLine.kind = kQLMCardLine;
    cardLine.id = 999999;
    cardLine.date = Day(10, 1, 2026);
    cardLine.amount = -600;
    cardLine.label.Assign("ACHAT");
    // Three steps in this order: the line joins the list, the shown lines are rebuilt from it, the
    // change is announced. Select comes last because it looks for the label among the shown lines.
    module->InsertLine(cardLine);
    module->BuildShownLines();
    module->NotifyLinesChanged();
    Select({"ACHAT"}, {"Achat 600"});
    module->DoCommand(kQLMTelPointerCommand);
    // The sum counts expenses as positive: pointing an operation of -600 gives 600. The Undo, Redo
    // and Undo that follow carry it to 0, back to 600 and to 0 again.
    EXPECT_DOUBLE_EQ(module->GetPointedSum(), 600.0);
    module->DoCommand(kCPUndoCommand);
    EXPECT_DOUBLE_EQ(module->GetPointedSum(), 0.0);
    module->DoCommand(kCPUndoCommand);
    EXPECT_DOUBLE_EQ(module->GetPointedSum(), 600.0);
    module->DoCommand(kCPUndoCommand);
    // The command that began the pointing also ends it. With nothing left pointed the debit keeps
    // its -1000.
    module->DoCommand(kQLMTelPointOutstandingCommand);
    EXPECT_FALSE(module->IsInOutstandingMode());
    EXPECT_EQ(debit(), std::to_string(-1000.0));

    // -600 only: the debit keeps -400, in the file too, also when the module closes while pointing.
    Select({"DEBIT CARTE"}, {});
    module->DoCommand(kQLMTelPointOutstandingCommand);
    module->InsertLine(cardLine);
    module->BuildShownLines();
    module->NotifyLinesChanged();
    Select({"ACHAT"}, {"Achat 600"});
    module->DoCommand(kQLMTelPointerCommand);
    // Closing while pointing must settle the debit as leaving the mode does: -1000 + 600 leaves
    // -400, and this is what the file holds.
    module.reset();
    EXPECT_NE(ListBytes().find("OPER\t31/01/26\tDEBIT CARTE\t-400,00\t\t\r"), std::string::npos) << ListBytes();

    // -400 then: the debit is done on leaving.
    Open();
    EXPECT_EQ(debit(), std::to_string(-400.0));
    Select({"DEBIT CARTE"}, {});
    module->DoCommand(kQLMTelPointOutstandingCommand);
    // The 400 that were left are now pointed entirely, so on leaving no part of the debit remains
    // and its line is done instead of getting a new amount.
    cardLine.amount = -400;
    module->InsertLine(cardLine);
    module->BuildShownLines();
    module->NotifyLinesChanged();
    Select({"ACHAT"}, {"Achat 400"});
    module->DoCommand(kQLMTelPointerCommand);
    module->DoCommand(kQLMTelPointOutstandingCommand);
    EXPECT_EQ(debit(), "done");
}

TEST_F(QLMCompteTelTest, LeavingThePointingByItsCommandKeepsThePartNotPointed)
{
    const ResID card = AddCard("Visa", "4970123412345678");
    AddOp("Achat 600", -600, 1, Day(10, 1, 2026), card);
    WriteList("OPER\t31/01/26\tDEBIT CARTE\t-1000,00\t\t\r");
    Open();
    Select({"DEBIT CARTE"}, {});
    module->DoCommand(kQLMTelPointOutstandingCommand);
    ASSERT_TRUE(module->IsPointingOutstanding());
    QLMInternetDataItem cardLine;
    cardLine.kind = kQLMCardLine;
    cardLine.id = 999999;
    cardLine.date = Day(10, 1, 2026);
    cardLine.amount = -600;
    cardLine.label.Assign("ACHAT");
    module->InsertLine(cardLine);
    module->BuildShownLines();
    module->NotifyLinesChanged();
    Select({"ACHAT"}, {"Achat 600"});
    module->DoCommand(kQLMTelPointerCommand);
    // The second run of the command leaves the mode with the module still open: 600 of 1000 are
    // pointed, and the debit is back in the list at once with -400.
    module->DoCommand(kQLMTelPointOutstandingCommand);
    EXPECT_FALSE(module->IsInOutstandingMode());
    ASSERT_EQ(ShownLabels(), std::vector<std::string>{"DEBIT CARTE"});
    EXPECT_DOUBLE_EQ(module->GetShownLines()[0].amount, -400.0);
    // Nothing of the pointing is undone after the mode is left.
    EXPECT_EQ(module->GetUndoHandler().GetLastAction(), nullptr);
    module.reset();
    EXPECT_NE(ListBytes().find("OPER\t31/01/26\tDEBIT CARTE\t-400,00\t\t\r"), std::string::npos) << ListBytes();
}

TEST_F(QLMCompteTelTest, AStatementFileIsImportedAndItsFirstMatchSelected)
{
    // The operation and the first statement line differ in wording but agree in amount and date,
    // -12.50 on 31 January; that pair is what the import is to select.
    AddOp("Frais de tenue de compte", -12.5, 1, Day(31, 1, 2026));
    WriteList("");
    Open();
    WriteText("r.ofx", "OFXHEADER:100\n"
        "DATA:OFXSGML\n"
        "VERSION:102\n"
        "SECURITY:NONE\n"
        "ENCODING:USASCII\n"
        "CHARSET:1252\n"
        "COMPRESSION:NONE\n"
        "OLDFILEUID:NONE\n"
        "NEWFILEUID:NONE\n"
        "\n"
        "<OFX>\n"
        "<SIGNONMSGSRSV1>\n"
        "<SONRS>\n"
        "<STATUS>\n"
        "<CODE>0\n"
        "<SEVERITY>INFO\n"
        "</STATUS>\n"
        "<DTSERVER>20260205120000\n"
        "<LANGUAGE>FRA\n"
        "</SONRS>\n"
        "</SIGNONMSGSRSV1>\n"
        "<BANKMSGSRSV1>\n"
        "<STMTTRNRS>\n"
        "<TRNUID>1\n"
        "<STATUS>\n"
        "<CODE>0\n"
        "<SEVERITY>INFO\n"
        "</STATUS>\n"
        "<STMTRS>\n"
        "<CURDEF>EUR\n"
        "<BANKACCTFROM>\n"
        "<BANKID>30004\n"
        "<BRANCHID>00123\n"
        "<ACCTID>00012345678\n"
        "<ACCTTYPE>CHECKING\n"
        "</BANKACCTFROM>\n"
        "<BANKTRANLIST>\n"
        "<DTSTART>20260131\n"
        "<DTEND>20260205\n"
        "<STMTTRN>\n"
        "<TRNTYPE>OTHER\n"
        "<DTPOSTED>20260131120000\n"
        "<TRNAMT>-12.50\n"
        "<FITID>1\n"
        "<NAME>FRAIS TENUE COMPTE\n"
        "</STMTTRN>\n"
        "<STMTTRN>\n"
        "<TRNTYPE>OTHER\n"
        "<DTPOSTED>20260203120000\n"
        "<TRNAMT>860.00\n"
        "<FITID>2\n"
        "<NAME>VIREMENT RECU\n"
        "</STMTTRN>\n"
        "<STMTTRN>\n"
        "<TRNTYPE>OTHER\n"
        "<DTPOSTED>20260205120000\n"
        "<TRNAMT>-7.80\n"
        "<FITID>3\n"
        "<NAME>CARTE BOULANGERIE\n"
        "</STMTTRN>\n"
        "</BANKTRANLIST>\n"
        "<LEDGERBAL>\n"
        "<BALAMT>3804.80\n"
        "<DTASOF>20260205\n"
        "</LEDGERBAL>\n"
        "</STMTRS>\n"
        "</STMTTRNRS>\n"
        "</BANKMSGSRSV1>\n"
        "</OFX>\n"
        "");
    module->ImportDroppedFile(Spec("r.ofx"));
    ASSERT_EQ(module->CountShownLines(), 3) << ListBytes();
    EXPECT_DOUBLE_EQ(Prefs().Get(QLMCompteInternetPrefs::solde), 3804.8);
    EXPECT_EQ(module->GetSelectedLineIndexes(), std::vector<int32_t>{0});
    EXPECT_EQ(RowLabels()[size_t(module->GetSelectedRowIndexes().at(0))], "Frais de tenue de compte");
}

} // namespace

namespace {

// A header that keeps the columns it is given, to write a saved layout.
class PlainHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
};

std::vector<CPListHeaderColumnID> Visible(const CPListHeader& header)
{
    std::vector<CPListHeaderColumnID> out;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p)
        if (header.IsColumnVisible(p))
            out.push_back(header.GetColumnId(p));
    return out;
}

TEST_F(QLMCompteTelTest, TheListsColumnsAndTheirAmountPair)
{
    WriteList("");
    Open();
    QLMInternetDataHeader& lines = *module->GetDataHeader();
    EXPECT_EQ(Visible(lines), (std::vector<CPListHeaderColumnID>{1, 2, 3, 5, 6, 7}));
    Str255 title;
    lines.GetColumnTitle(lines.FindColumn(kQLMLineDate), title);
    EXPECT_EQ(std::string(CPPStringView(title)), MacRoman("Date de pointage [Date √]"));
    // Column 4 and the pair 5 and 6 exclude each other: showing the amount hides debit and credit
    // together, and showing the debit brings both back and hides the amount.
    lines.ToggleColumn(lines.FindColumn(kQLMLineAmount));
    EXPECT_EQ(Visible(lines), (std::vector<CPListHeaderColumnID>{1, 2, 3, 4, 7}));
    lines.ToggleColumn(lines.FindColumn(kQLMLineDebit));
    EXPECT_EQ(Visible(lines), (std::vector<CPListHeaderColumnID>{1, 2, 3, 5, 6, 7}));

    // A saved layout without "Tiers", its triangle shown: "Tiers" after the mode, the triangle hidden.
    PlainHeader saved;
    // Every column but 24 goes into the saved layout and each is marked visible, the triangle too,
    // so reading it back has two things to put right.
    for (const QLMInternetColumn& c : QLMInternetOpColumns())
        if (c.id != 24)
            saved.AddColumn(c.id, true, c.width, c.min, c.max, CPPString("x").GetPtr(), c.style);
    CPHandleStream stream;
    saved.WriteToStream(stream, nullptr);
    // Reading starts at the marker, which the write has moved on, so it goes back to the beginning
    // first.
    stream.SetMarker(0, kCPFromStart);
    QLMInternetOpHeader& operations = *module->GetOpHeader();
    operations.ReadFromStream(stream, nullptr);
    EXPECT_EQ(operations.FindColumn(24), operations.FindColumn(kQLMStdMode) + 1);
    EXPECT_FALSE(operations.IsColumnVisible(operations.FindColumn(kQLMStdExpand)));
}

// The detail windows asked for, none opened.
class DetailWindows : public QLMCompteDetailWindows {
public:
    // It takes the place of the detail windows for the length of the test and then gives the
    // former ones back. Each opening answers null, as if no window had come up, and only the
    // amount requests are kept for checking.
    DetailWindows() : fPrevious(QLMSetCompteDetailWindows(this)) {}
    ~DetailWindows() override { QLMSetCompteDetailWindows(fPrevious); }
    std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte&, const QLMSelectionMask&) override { return nullptr; }
    QLMCompteModuleLink* OpenSelectionDetail(QLMCompte&, std::unique_ptr<QLMDetailCriteria>, const QLMSelectionMask&,
                                             ConstStringPtr) override
    {
        return nullptr;
    }
    QLMCompteModuleLink* OpenReleveDetail(QLMCompte&, ConstStringPtr) override { return nullptr; }
    QLMCompteModuleLink* OpenAmountDetail(QLMCompte&, const QLMAmountDetailRequest& request) override
    {
        requests.push_back(request);
        return nullptr;
    }
    std::vector<QLMAmountDetailRequest> requests;

private:
    QLMCompteDetailWindows* fPrevious;
};

TEST_F(QLMCompteTelTest, TheSelectionSummaryAndTheOutstandingBand)
{
    const ResID card = AddCard("Visa", "4970123412345678");
    AddOp("Courses", -10);
    AddOp("Carte", -25, 1, 0, card);
    WriteList("OPER\t05/02/26\tLIGNE\t-12,50\t\t\rECCB\t06/02/26\tACHAT\t-25,00\t4970123412345678\t\r");
    Open();
    Str255 text;
    module->SelectLineIndexes({});
    module->SelectRowIndexes({});
    EXPECT_EQ(QLMInternetBottomView::SummaryText(*module, text)[0], 0);
    Select({"LIGNE"}, {"Courses"});
    // The difference is lines less operations: -12,50 - (-10,00) = -2,50.
    EXPECT_EQ(std::string(CPPStringView(QLMInternetBottomView::SummaryText(*module, text))),
              MacRoman("Ecritures sélectionnées : -12,50 - Opérations sélectionnées : -10,00 - Différence : -2,50"));

    // A click on the bank balance asks for its cleared operations; on the gap, a beep.
    DetailWindows details;
    QLMInternetSoldesView band(*module, nullptr, nullptr, 1, 0, 0, 600, QLMInternetSoldesView::kHeight, 0);
    const Rect inner{0, 0, QLMInternetSoldesView::kHeight, 600};
    // Point holds the vertical value first: {20, 10} is in the leftmost of the three boxes of the
    // band, which is 600 wide, and {20, 590} in the rightmost.
    band.ClickInPanel(Point{20, 10}, 1, inner, Point{20, 10}, 0, 1, 0);
    ASSERT_EQ(details.requests.size(), 1u);
    EXPECT_EQ(details.requests[0].kind, QLMAmountDetailRequest::kBalances);
    EXPECT_EQ(details.requests[0].statusMask, QLMAmountDetailRequest::kCleared);
    const int before = beeps->beeps;
    band.ClickInPanel(Point{20, 590}, 1, inner, Point{20, 590}, 0, 1, 0);
    EXPECT_EQ(beeps->beeps, before + 1);

    module->ToggleConsultation();
    ASSERT_TRUE(module->IsConsultingOutstanding());
    EXPECT_EQ(band.GetCurrentPanel(), 2);
    const char* titles[] = {"Total de l'encours", "Encours pointé", "Ecart de pointage"};
    // While only consulting there is no debit to point against, so the total shows the card's
    // 25,00 and the two other boxes show dashes.
    const char* values[] = {"25,00", "-,--", "-,--"};
    for (int16_t box = 1; box <= 3; ++box) {
        Str255 title, value;
        QLMInternetSoldesView::BoxTexts(*module, 2, box, title, value);
        EXPECT_EQ(std::string(CPPStringView(title)), MacRoman(titles[box - 1]));
        EXPECT_EQ(std::string(CPPStringView(value)), values[box - 1]);
    }
    module->ToggleConsultation();
    EXPECT_FALSE(module->IsInOutstandingMode());

    // By keys: the boxes are stops of Tab read with their texts; Return does what a click does, Right slides to
    // the outstanding page as a drag does (consulting it), where Return does nothing, and Left slides back.
    auto* keys = dynamic_cast<CPDrawnControls*>(static_cast<CPPane*>(&band));
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(band.AcceptsFirstResponder());
    ASSERT_EQ(keys->CountDrawnControls(), 3);
    Str255 title, value;
    band.GetBoxTexts(1, 3, title, value);
    EXPECT_EQ(keys->GetDrawnControl(3).name, "Ecart de solde " + CPMacRomanBytesToUTF8(CPPStringView(value)));
    keys->TakeKeys(false);
    // 13 is the Return key. With the keys just taken, box 1 has them, and the request count goes
    // from 1 to 2 as for a click there.
    EXPECT_TRUE(band.KeyFromPeer(13, 0));
    EXPECT_EQ(details.requests.size(), 2u);
    keys->PutKeys(3);
    // The beeps are counted again from here: the space bar on box 3 adds one, and Return on the
    // outstanding page must add none while still being taken.
    const int onGap = beeps->beeps;
    EXPECT_TRUE(band.KeyFromPeer(' ', 0));
    EXPECT_EQ(beeps->beeps, onGap + 1);
    EXPECT_TRUE(band.KeyFromPeer(kCPKeyRight, 0));
    EXPECT_TRUE(module->IsConsultingOutstanding());
    EXPECT_EQ(band.GetCurrentPanel(), 2);
    EXPECT_EQ(keys->GetDrawnControl(1).name, "Total de l'encours 25,00");
    EXPECT_TRUE(band.KeyFromPeer(13, 0));
    EXPECT_EQ(details.requests.size(), 2u);
    EXPECT_EQ(beeps->beeps, onGap + 1);
    EXPECT_TRUE(band.KeyFromPeer(kCPKeyLeft, 0));
    EXPECT_FALSE(module->IsInOutstandingMode());
    EXPECT_EQ(band.GetCurrentPanel(), 1);
}

// One OFX statement of one line.
std::string Ofx(const char* date, const char* amount)
{
    // Only date and amount vary. The amount is repeated in the name, which gives lines of
    // different amounts different labels, and there is no balance record, so an import of this
    // text brings no balance with it.
    return std::string("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n<STATUS>\n<CODE>0\n"
                       "<SEVERITY>INFO\n</STATUS>\n<DTSERVER>20260205120000\n</SONRS>\n</SIGNONMSGSRSV1>\n"
                       "<BANKMSGSRSV1>\n<STMTTRNRS>\n<TRNUID>1\n<STATUS>\n<CODE>0\n<SEVERITY>INFO\n</STATUS>\n<STMTRS>\n"
                       "<CURDEF>EUR\n<BANKACCTFROM>\n<BANKID>1\n<BRANCHID>1\n<ACCTID>1\n<ACCTTYPE>CHECKING\n"
                       "</BANKACCTFROM>\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>OTHER\n<DTPOSTED>") +
           date + "120000\n<TRNAMT>" + amount + "\n<FITID>1\n<NAME>LIGNE " + amount +
           "\n</STMTTRN>\n</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
}

// The commands of the table in the lists' context menus, in their order, only the enabled ones.
TEST_F(QLMCompteTelTest, TheContextMenusOfferTheEnabledCommandsOfTheTable)
{
    AddCard("Visa", "4970123412345678");
    const uint32_t op = AddOp("Courses", -12.5);
    WriteList("OPER\t05/02/26\tLIGNE\t-12,50\t\t\r");
    Open();
    // Opening can match the line with the operation of the same amount and select both, so the
    // selection is cleared to start from nothing.
    module->SelectLineIndexes({});
    module->SelectRowIndexes({});
    // Return with nothing selected points nothing, and is still taken.
    EXPECT_TRUE(module->HandleKey(CPKeyEvent{13, 0}));
    EXPECT_EQ(module->GetUndoHandler().GetLastAction(), nullptr);
    EXPECT_TRUE(module->GetContextMenuCommands(false).empty());

    Select({"LIGNE"}, {});
    // A 0 stands for a separator between groups. With a line alone the pointing commands are left
    // out; adding an operation brings in the group 3402, 3426, 3427 and 3428, and none of these
    // lists begins or ends with a 0.
    EXPECT_EQ(module->GetContextMenuCommands(true),
              (std::vector<CPCommandID>{3400, 3403, 0, 3404, 3405, 0, 3412}));
    Select({"LIGNE"}, {"Courses"});
    EXPECT_EQ(module->GetContextMenuCommands(true),
              (std::vector<CPCommandID>{3400, 3403, 0, 3404, 3405, 0, 3402, 3426, 3427, 3428, 0, 3412}));
    EXPECT_EQ(module->GetContextMenuCommands(false), (std::vector<CPCommandID>{3402, 3426, 3427, 3428, 0, 3406, 3420}));

    // The menu shows the table's texts; the chosen command runs.
    std::vector<std::string> shown;
    // The callback plays the user: it reads the menu's texts and answers 1, the first item, which
    // is 3402. That command then runs on the selection, as the operation's status 2 shows. The
    // separator counts as an item, hence seven texts.
    QLMRunInternetContextMenu(*module, module->GetContextMenuCommands(false), [&](CPMenu& menu) {
        for (int16_t i = 1; i <= menu.CountItems(); ++i) {
            Str255 text = {0};
            shown.emplace_back(CPPStringView(menu.GetItemText(i, text)));
        }
        return int16_t(1);
    });
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[1], MacRoman("Pointer avec frais…"));
    EXPECT_EQ(shown[6], "Voir dans la Liste");
    EXPECT_EQ(Read(op).Get(Operation::status), 2);
    EXPECT_EQ(UndoText(), "Annuler Pointer");
}

TEST_F(QLMCompteTelTest, TheHeadersKeepTheirLayoutsInTheAccount)
{
    WriteList("");
    CPSplitView split(nullptr, nullptr, 0, 0, 0, 600, 400, 0, 1);
    Open(nullptr, &split);
    // The divider and both layouts are changed with the module open; the account is looked at only
    // after the closing has stored them.
    split.SetDividerPosition(1, 150);
    // "Montant" shown in the lines; "Tiers" gone from the operations' layout.
    QLMInternetDataHeader& lines = *module->GetDataHeader();
    lines.ToggleColumn(lines.FindColumn(kQLMLineAmount));
    QLMInternetOpHeader& operations = *module->GetOpHeader();
    // The column is removed from the items and not just hidden, so the stored layout doesn't know
    // it at all.
    operations.GetItems().RemoveItemAt(operations.FindColumn(24));
    module.reset();

    CPResourceSet* layouts = fCompte->GetSetOfType(CPFourCC("HIER"));
    ASSERT_NE(layouts, nullptr);
    Str255 name;
    ASSERT_TRUE(layouts->HasResource(QLMCompteTel::kOperationsLayoutId));
    layouts->GetResourceName(QLMCompteTel::kOperationsLayoutId, name);
    EXPECT_EQ(std::string(CPPStringView(name)), MacRoman("Opérations internet (colonnes)"));
    ASSERT_TRUE(layouts->HasResource(QLMCompteTel::kLinesLayoutId));
    layouts->GetResourceName(QLMCompteTel::kLinesLayoutId, name);
    EXPECT_EQ(std::string(CPPStringView(name)), MacRoman("Écritures internet (colonnes)"));

    EXPECT_EQ(Prefs().Get(QLMCompteInternetPrefs::dividerPos), 150);

    CPSplitView again(nullptr, nullptr, 0, 0, 0, 600, 400, 0, 1);
    // The second split starts at 200, so finding 150 after Open proves that the position came from
    // the settings.
    again.SetDividerPosition(1, 200);
    Open(nullptr, &again);
    EXPECT_EQ(again.GetDividerPosition(1), 150);
    EXPECT_EQ(Visible(*module->GetDataHeader()), (std::vector<CPListHeaderColumnID>{1, 2, 3, 4, 7}));
    QLMInternetOpHeader& reread = *module->GetOpHeader();
    EXPECT_EQ(reread.FindColumn(24), reread.FindColumn(kQLMStdMode) + 1);
    EXPECT_FALSE(reread.IsColumnVisible(reread.FindColumn(kQLMStdExpand)));
    // The split is a local while module is a member that would outlive it, so the module is closed
    // here while the split still exists.
    module.reset();
}

TEST_F(QLMCompteTelTest, TheLinesAreSortedByTheirHeader)
{
    WriteList("OPER\t06/02/26\tB\t-2,00\t\t\rOPER\t05/02/26\tA\t-1,00\t\t\rOPER\t07/02/26\tC\t-3,00\t\t\r");
    Open();
    // Unsorted, the lines keep their order in the file.
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"B", "A", "C"}));
    Select({"C"}, {});
    QLMInternetDataHeader& header = *module->GetDataHeader();
    ASSERT_TRUE(header.SortByColumn(kQLMLineLabel, true, 0, true));
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(module->GetSelectedLineIndexes(), std::vector<int32_t>{2});
    // Debits are compared by their signed amounts: ascending gives -3, -2, -1 and so the largest
    // expense first.
    header.SortByColumn(kQLMLineDebit, true, kQLMLineLabel, true);
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"C", "B", "A"}));
    CPListHeaderColumnID primary = 0, secondary = 0;
    bool up1 = false, up2 = false;
    ASSERT_TRUE(header.GetSortInfo(primary, up1, secondary, up2));
    EXPECT_EQ(primary, kQLMLineDebit);
    EXPECT_EQ(secondary, kQLMLineLabel);
    header.SortByColumn(kQLMLineDate, false, 0, true);
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"C", "B", "A"}));
    // A line brought back by Undo takes its sorted place.
    Select({"B"}, {});
    // The deleted line must come back between C and A. At the end, or at its place in the file,
    // where it is first, it would break the sort.
    module->DoCommand(kQLMTelDeleteCommand);
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"C", "A"}));
    module->DoCommand(kCPUndoCommand);
    EXPECT_EQ(ShownLabels(), (std::vector<std::string>{"C", "B", "A"}));
}

// The lines' corner box with its menu as shown and a scripted choice.
class Corner : public QLMInternetDataDisplayView {
public:
    using QLMInternetDataDisplayView::QLMInternetDataDisplayView;
    // It plays the user in the corner's menu: the texts are noted and the item equal to wanted is
    // chosen, counted from 1. A text that isn't there gives 0, no choice, which is why the test
    // also looks for the wanted text in items.
    int16_t TrackMenu(CPMenu& menu, int16_t& subItem) override
    {
        items.clear();
        for (int16_t i = 1; i <= menu.CountItems(); ++i) {
            Str255 text = {0};
            items.emplace_back(CPPStringView(menu.GetItemText(i, text)));
        }
        subItem = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == wanted)
                return int16_t(i + 1);
        return 0;
    }
    std::string wanted;
    std::vector<std::string> items;
};

TEST_F(QLMCompteTelTest, TheLinesCornerBoxAndADroppedFile)
{
    WriteList("");
    Open();
    QLMInternetDataListView list(*module, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    Corner corner(*module, list, 2);
    CPNullGraphicEnv env;
    corner.wanted = "Montant";
    corner.Click(env, Point{1, 1}, 0, 1, 0);
    EXPECT_EQ(Visible(*module->GetDataHeader()), (std::vector<CPListHeaderColumnID>{1, 2, 3, 4, 7}));
    corner.wanted = MacRoman("Dépense");
    corner.Click(env, Point{1, 1}, 0, 1, 0);
    EXPECT_EQ(Visible(*module->GetDataHeader()), (std::vector<CPListHeaderColumnID>{1, 2, 3, 5, 6, 7}));
    corner.wanted = "Montant";
    corner.Click(env, Point{1, 1}, 0, 1, 0);
    corner.wanted = MacRoman("Présentation d'origine");
    corner.Click(env, Point{1, 1}, 0, 1, 0);
    ASSERT_NE(std::find(corner.items.begin(), corner.items.end(), corner.wanted), corner.items.end());
    EXPECT_EQ(Visible(*module->GetDataHeader()), (std::vector<CPListHeaderColumnID>{1, 2, 3, 5, 6, 7}));

    // A statement file dropped on the lines is imported; a file of another type is refused.
    WriteText("depose.ofx", Ofx("20260203", "-2.00"));
    EXPECT_FALSE(list.AcceptsDroppedFile(CPFourCC("PDF ")));
    EXPECT_FALSE(list.DropFile(Spec("depose.ofx"), CPFourCC("PDF ")));
    EXPECT_EQ(module->CountShownLines(), 0);
    EXPECT_TRUE(list.AcceptsDroppedFile(CPFourCC("TEXT")));
    EXPECT_TRUE(list.DropFile(Spec("depose.ofx"), CPFourCC("????")));
    EXPECT_EQ(module->CountShownLines(), 1);
    EXPECT_EQ(list.CountLines(), 1);

    // Each list's tool tip.
    QLMInternetOpListView operations(*module, nullptr, nullptr, 3, 0, 0, 600, 300, 0);
    Str255 tip;
    Rect area;
    ASSERT_TRUE(list.GetToolTip(Point{5, 5}, tip, area));
    EXPECT_EQ(std::string(CPPStringView(tip)),
              MacRoman("Liste des écritures bancaires à pointer issues du relevé téléchargé sur Internet."));
    ASSERT_TRUE(operations.GetToolTip(Point{5, 5}, tip, area));
    EXPECT_EQ(std::string(CPPStringView(tip)), MacRoman("Liste des opérations du compte à pointer."));
}

TEST_F(QLMCompteTelTest, TheWaitingStatementsAreImportedOldestFirst)
{
    QLMTestUserContainer container;
    QLMUserServices services;
    services.container = &container;
    QLMTestUserFile group(services, Path("Maison.soc").string());
    AddCard("Visa", "4970123412345678");
    // The bytes C3 A9 are é in UTF-8. The folder lies beside the account and is named after it;
    // opening with a group looks there for waiting statements.
    const std::filesystem::path folder = fDir / "Courant.cpt (Relev\xC3\xA9s)" / "Relev\xC3\xA9s Internet";
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& bytes, int daysAgo) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        // All the files are written within moments of each other, so their ages are set by hand;
        // the order of import goes by them and not by the names.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(24 * daysAgo));
        return path;
    };
    // The newer one is listed first by name; the older one is imported first.
    const auto newer = write("Relev\xC3\xA9 principal 1.ofx", Ofx("20260203", "-2.00"), 1);
    const auto older = write("Relev\xC3\xA9 principal 2.ofx", Ofx("20260204", "-1.00"), 3);
    // A PayPal export whose first date cannot be read.
    std::string bytes = CPReadTextFile(std::filesystem::path(QLM_TEST_SOURCE_DIR) / "data" / "layouts" / "paypal-short.csv");
    ASSERT_NE(bytes.find("05/03/2024"), std::string::npos);
    // Ten characters replace ten, so the rest of the file keeps its form and only the date is
    // impossible, day 32 of month 13.
    bytes.replace(bytes.find("05/03/2024"), 10, "32/13/2024");
    const auto wrongDate = write("Relev\xC3\xA9 principal 3.csv", bytes, 2);
    const auto unknown = write("Relev\xC3\xA9 principal 4.txt", "rien d'autre\r\n", 2);
    const auto otherCard = write("Relev\xC3\xA9 carte Mastercard 1.ofx", Ofx("20260201", "-3.00"), 4);
    // Two lines, a date and an amount; they become the balance and its date in the settings, and
    // the file is then removed like the imported statements.
    const auto balance = write("Solde.txt", "15/03/26\r-45,10\r", 1);
    WriteList("");
    Open(&group);
    EXPECT_FALSE(std::filesystem::exists(newer));
    EXPECT_FALSE(std::filesystem::exists(older));
    // A file the import refused, and the card file of another card, stay.
    EXPECT_TRUE(std::filesystem::exists(wrongDate));
    EXPECT_TRUE(std::filesystem::exists(unknown));
    EXPECT_TRUE(std::filesystem::exists(otherCard));
    EXPECT_FALSE(std::filesystem::exists(balance));
    EXPECT_DOUBLE_EQ(Prefs().Get(QLMCompteInternetPrefs::solde), -45.1);
    EXPECT_TRUE(CPDatesEqual(Prefs().Get(QLMCompteInternetPrefs::date), CPMakeDate(15, 3, 2026), false));
    // The list file holds the older file's line first.
    const std::string list = ListBytes();
    // The statement three days old has -1,00 and the one of yesterday -2,00, so the place of the
    // two amounts in the list file tells the order of import.
    ASSERT_NE(list.find("-1,00"), std::string::npos) << list;
    EXPECT_LT(list.find("-1,00"), list.find("-2,00")) << list;
}

// The open panel answering the file it is given; the Option key held or not.
class OptionPlatform : public QLMBeepCounter {
public:
    // The key is read at each call, so a test can press and release it between two commands. Beeps
    // are still counted by the base class.
    uint16_t KeyModifiers() override { return option ? kCPOptionKey : 0; }
    bool option = false;
};
class OpenPanel : public CPFilePanelServices {
public:
    OpenPanel() : fPrevious(CPSetFilePanelServices(this)) {}
    ~OpenPanel() override { CPSetFilePanelServices(fPrevious); }
    // It answers as the panel would: the file it was given, or false, as for a cancelled panel,
    // when that file is empty. The count and the title stay for the checks.
    bool AskFileToOpen(ConstStringPtr prompt, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        ++asked;
        title = CPPStringToUTF8String(prompt);
        out = file;
        return !CPFileSpecIsEmpty(file);
    }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override { return false; }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    int asked = 0;
    std::string title;
    CPFileSpec file;

private:
    CPFilePanelServices* fPrevious;
};

// With Option the file panel, titled as the assistant's page that reads the file; without, the assistant.
TEST_F(QLMCompteTelTest, LoadingAStatementWithOptionOpensTheFilePanel)
{
    auto platform = std::make_unique<OptionPlatform>();
    OptionPlatform* keys = platform.get();
    // These services take the place of the fixture's counter, so beeps isn't to be used in the
    // rest of this test.
    CPSetPlatformServices(std::move(platform));
    OpenPanel panel;
    WriteList("");
    Open();
    WriteText("choisi.ofx", Ofx("20260203", "-2.00"));
    panel.file = Spec("choisi.ofx");
    keys->option = true;
    module->DoCommand(kQLMTelLoadCommand);
    EXPECT_EQ(panel.asked, 1);
    EXPECT_EQ(panel.title, "Lecture du fichier téléchargé");
    EXPECT_EQ(module->CountShownLines(), 1);
    // Without Option, the statement settings assistant, modal, and no panel yet.
    keys->option = false;
    // With an empty file a panel opened by mistake would end as cancelled and import nothing; the
    // count still at 1 shows that none opened.
    panel.file = CPFileSpec();
    module->DoCommand(kQLMTelLoadCommand);
    EXPECT_EQ(panel.asked, 1);
    CPWindow* assistant = CPWindow::GetModalWindow();
    ASSERT_NE(assistant, nullptr);
    // The form is reached through the owner of the modal window. It must be finished before the
    // test ends, or the window would still be modal when the next test runs.
    auto* form = dynamic_cast<QLMReleveInternetAssistantForm*>(assistant->GetOwner());
    ASSERT_NE(form, nullptr) << "the assistant's window";
    form->Finish(false);
    EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);
}

} // namespace


TEST_F(QLMCompteTelTest, TheSearchAndSetAsideCommandsFollowTheSelection)
{
    // Two operations of -10 for L1, one of -20 for L2, none for L3 at -35: the search has a second
    // choice on the same line, a next line and a line to pass over.
    AddOp("A1", -10, 1, Day(1, 2, 2026));
    AddOp("B", -20, 1, Day(3, 2, 2026));
    AddOp("A2", -10, 1, Day(6, 2, 2026));
    WriteList("OPER\t01/02/26\tL1\t-10,00\t\t\rOPER\t03/02/26\tL2\t-20,00\t\t\rOPER\t04/02/26\tL3\t-35,00\t\t\r");
    Open();
    // The selection as one text, lines first with a colon after each, then rows with a space after
    // each; L1:A1 is the pair that opening selected.
    auto selected = [&] {
        std::string out;
        for (int32_t i : module->GetSelectedLineIndexes())
            out += std::string(CPPStringView(module->GetShownLines()[size_t(i)].label)) + ":";
        const auto labels = RowLabels();
        for (int32_t r : module->GetSelectedRowIndexes())
            out += labels[size_t(r)] + " ";
        return out;
    };
    EXPECT_EQ(selected(), "L1:A1 ");
    // "Suivant": the same line's next operation, then the next line, then from the top.
    const char* steps[] = {"L1:A2 ", "L2:B ", "L1:A1 "};
    // From L2 the search passes L3, which has no matching operation, and begins again at the top
    // with L1 and A1.
    for (const char* expected : steps) {
        module->DoCommand(kQLMTelFindNextCommand);
        EXPECT_EQ(selected(), expected);
    }
    const int before = beeps->beeps;
    // One line set aside: the next line's match is selected; taken back: its own match again.
    module->DoCommand(kQLMTelNoMatchCommand);
    EXPECT_TRUE(module->GetShownLines()[0].noMatch);
    EXPECT_EQ(selected(), "L2:B ");
    Select({"L1"}, {});
    bool marked = false;
    EXPECT_TRUE(Enabled(kQLMTelNoMatchCommand, &marked));
    EXPECT_TRUE(marked);
    module->DoCommand(kQLMTelNoMatchCommand);
    EXPECT_FALSE(module->GetShownLines()[0].noMatch);
    EXPECT_EQ(selected(), "L1:A1 ");
    // Several lines: the first decides for all, and nothing is searched.
    Select({"L1"}, {});
    module->DoCommand(kQLMTelNoMatchCommand);
    // L1 is set aside and L3 is not. L1, the first, decides, so both are cleared; the second run
    // then finds L1 clear and sets both aside. No row gets selected.
    Select({"L1", "L3"}, {});
    module->DoCommand(kQLMTelNoMatchCommand);
    EXPECT_FALSE(module->GetShownLines()[0].noMatch);
    EXPECT_FALSE(module->GetShownLines()[2].noMatch);
    module->DoCommand(kQLMTelNoMatchCommand);
    EXPECT_TRUE(module->GetShownLines()[0].noMatch);
    EXPECT_TRUE(module->GetShownLines()[2].noMatch);
    EXPECT_EQ(selected(), "L1:L3:");
    EXPECT_EQ(beeps->beeps, before);
    // The set-aside lines are kept so in the list file.
    module->CloseModule();
    const std::string file = CPReadTextFile(ListPath());
    EXPECT_NE(file.find("\t(L1)\t"), std::string::npos) << file;
    EXPECT_NE(file.find("\t(L3)\t"), std::string::npos) << file;
}

// A drag as the platform would run it: what the view adds to item 1.
class TextDrag : public CPDragPeer {
public:
    bool IsFromSamePane() const override { return false; }
    uint16_t CountItems() const override { return 1; }
    uint16_t CountFlavors(CPDragItemRef) const override { return uint16_t(flavors.size()); }
    bool GetFlavorType(CPDragItemRef, uint16_t, OSType&) const override { return false; }
    bool GetFlavorDataSize(CPDragItemRef, OSType, uint32_t&) const override { return false; }
    bool GetFlavorData(CPDragItemRef, OSType, uint32_t, void*) const override { return false; }
    // The bytes are copied into a string because the pointer belongs to the view and need not stay
    // valid after the call.
    void AddFlavor(CPDragItemRef, OSType type, uint32_t size, const void* data) override
    {
        flavors.emplace_back(type, std::string(static_cast<const char*>(data), size));
    }
    bool GetFile(CPDragItemRef, CPFileSpec&) const override { return false; }
    std::vector<std::pair<OSType, std::string>> flavors;
};

// The mouse held down and moved away from where it was pressed; the drags it makes.
class DraggingFactory : public ViewsFactory {
public:
    bool StillDown() override { return down; }
    // The view first begins the drag, then adds its data. The flavors are copied to drags because
    // the drag object ends with this function, and the answer is whether the view added anything.
    bool DragFromView(CPView& view, Point start, uint16_t modifiers) override
    {
        TextDrag drag;
        bool started = false;
        view.BeginViewDrag(CPEventRecord{}, &drag, start, modifiers, started);
        view.AddDragItems(&drag, 1);
        drags.push_back(drag.flavors);
        return !drag.flavors.empty();
    }
    bool down = false;
    std::vector<std::vector<std::pair<OSType, std::string>>> drags;
};

TEST_F(QLMCompteTelTest, ABalanceBoxDragsItsValueAsTextAndANoteIsTheNoteColumnsTip)
{
    // Made before the module and the views, so that their peers come from this factory and not
    // from the fixture's.
    DraggingFactory dragging;
    const uint32_t loyer = AddOp("Loyer", -500);
    AddOp("Sans note", -5);
    fCompte->SetNote(kQLMNoteOperation, loyer, 0, QLMSmallNoteText{"Bail de mars", {}}, QLMSmallNoteInfos{});
    WriteList("OPER\t05/02/26\tLIGNE\t-12,50\t\t\r");
    Open();
    module->SetInternetBalance(Day(5, 2, 2026), 3804.80);
    QLMInternetSoldesView band(*module, nullptr, nullptr, 1, 0, 0, 600, QLMInternetSoldesView::kHeight, 0);
    const Rect inner{0, 0, QLMInternetSoldesView::kHeight, 600};
    // Pressed on box 2 and moved: its value goes out as text, nothing is asked.
    dragging.down = true;
    ASSERT_NE(dragging.lastView, nullptr);
    // The pointer is 20 away from the press in both directions while the button is held, which is
    // what makes a drag of the press.
    dragging.lastView->mouse = Point{40, 320};
    band.ClickInPanel(Point{20, 300}, 1, inner, Point{20, 300}, 1, 1, 0);
    ASSERT_EQ(dragging.drags.size(), 1u);
    ASSERT_EQ(dragging.drags[0].size(), 1u);
    EXPECT_EQ(dragging.drags[0][0].first, CPFourCC("TEXT"));
    EXPECT_EQ(dragging.drags[0][0].second, "3804,80");
    // Box 3, the gap, as drawn; released where it was pressed, a click: the beep.
    band.ClickInPanel(Point{20, 590}, 1, inner, Point{20, 590}, 1, 1, 0);
    // The peer's mouse is still at {40, 320}, so this press on box 3 is a drag too; only with the
    // button up does the same press become a click.
    ASSERT_EQ(dragging.drags.size(), 2u);
    Str255 title, gap;
    band.GetBoxTexts(1, 3, title, gap);
    EXPECT_EQ(dragging.drags[1][0].second, std::string(CPPStringView(gap)));
    dragging.down = false;
    const int before = beeps->beeps;
    band.ClickInPanel(Point{20, 590}, 1, inner, Point{20, 590}, 1, 1, 0);
    EXPECT_EQ(dragging.drags.size(), 2u);
    EXPECT_EQ(beeps->beeps, before + 1);

    // Over the note column, the row's note; elsewhere, or without a note, the list's tip.
    QLMInternetOpListView operations(*module, nullptr, nullptr, 3, 0, 0, 600, 300, 0);
    CPListHeader& header = operations.GetHeader();
    const uint32_t noteColumn = header.FindColumn(kQLMStdNote);
    ASSERT_NE(noteColumn, 0u);
    const int16_t noteX = int16_t(header.GetColumnLeft(noteColumn) + 2);
    const auto labels = RowLabels();
    const int32_t row = int32_t(std::find(labels.begin(), labels.end(), "Loyer") - labels.begin());
    // There are two rows, 0 and 1, so 1 - row is the one without a note.
    const int32_t other = 1 - row;
    ASSERT_NE(dragging.lastList, nullptr);
    const int16_t lineHeight = dragging.lastList->lineHeight;
    Str255 tip;
    Rect area;
    // A row begins at its index times the line height that the list's peer recorded, and 2 more
    // points reach inside it; noteX does the same for the column.
    ASSERT_TRUE(operations.GetToolTip(Point{int16_t(row * lineHeight + 2), noteX}, tip, area));
    EXPECT_EQ(std::string(CPPStringView(tip)), "Bail de mars");
    const std::string listTip = MacRoman("Liste des opérations du compte à pointer.");
    ASSERT_TRUE(operations.GetToolTip(Point{int16_t(other * lineHeight + 2), noteX}, tip, area));
    EXPECT_EQ(std::string(CPPStringView(tip)), listTip);
    ASSERT_TRUE(operations.GetToolTip(Point{int16_t(row * lineHeight + 2), int16_t(noteX + 200)}, tip, area));
    EXPECT_EQ(std::string(CPPStringView(tip)), listTip);
}

TEST_F(QLMCompteTelTest, ThePrintoutTakesItsBandsTheBalancesOnceAndEveryLineOnce)
{
    std::string list;
    for (int i = 1; i <= 40; ++i) {
        char line[64];
        // Days run from 1 to 28 and stay valid in February; the two-digit numbers make forty
        // distinct labels of one length.
        std::snprintf(line, sizeof line, "OPER\t%02d/02/26\tLIGNE%02d\t-%d,00\t\t\r", 1 + i % 28, i, i);
        list += line;
    }
    WriteList(list);
    Open();
    QLMInternetSoldesView band(*module, nullptr, nullptr, 1, 0, 0, 500, QLMInternetSoldesView::kHeight, 0);
    QLMInternetDataListView lines(*module, nullptr, nullptr, 2, 0, 0, 500, 300, 0);
    module->SetPrintViews(&band, &lines);
    const Rect page{0, 0, 400, 500};
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    module->GetPageCount(page, across, down, acrossFirst);
    ASSERT_EQ(across, 1);
    ASSERT_GE(down, 2);
    CPPrintFormat format;
    CPPrintDoc doc(nullptr, format, across, down, 1, down);
    Str255 name;
    fCompte->GetName(name);
    std::vector<std::string> printed;
    std::vector<size_t> perPage;
    for (int16_t n = 1; n <= down; ++n) {
        CPRecordingGraphicEnv env(page);
        CPPrintPage printing(&env);
        printing.doc = &doc;
        printing.number = n;
        module->DrawPage(&doc, &printing, &env, page);
        const std::vector<std::string> texts = env.Texts();
        auto has = [&](const std::string& text) {
            return std::find_if(texts.begin(), texts.end(), [&](const std::string& t) {
                       return t.find(text) != std::string::npos;
                   }) != texts.end();
        };
        EXPECT_TRUE(has(CPPStringToUTF8String(name) + " - ")) << n;
        EXPECT_TRUE(has("Page " + std::to_string(n) + "/" + std::to_string(down))) << n;
        EXPECT_EQ(has("Solde en banque"), n == 1) << n;
        // The search text stops before the accented letter and so doesn't depend on how the
        // recorder encodes it.
        EXPECT_TRUE(has("Libell")) << n;
        size_t count = 0;
        for (const std::string& t : texts)
            if (t.rfind("LIGNE", 0) == 0) {
                printed.push_back(t);
                ++count;
            }
        perPage.push_back(count);
    }
    // Every line once, in the list's order, the first page holding fewer for the band.
    std::vector<std::string> shown;
    for (const QLMInternetDataItem& line : module->GetShownLines())
        shown.emplace_back(CPPStringView(line.label));
    // Comparing the whole sequence catches a row lost or printed twice where two pages meet.
    EXPECT_EQ(printed, shown);
    EXPECT_LT(perPage[0], perPage[1]);
    // The last page must hold rows, or the page count would have been one too many.
    EXPECT_GT(perPage.back(), 0u);
}

}  // namespace file_qlm_compte_tel_test
