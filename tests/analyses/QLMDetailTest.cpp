// The detail list over real accounts: its order, messages, totals, status
// line, sub-details and deletions.
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailLine.h"
#include "storage/CPResourceSet.h"
#include "tests/storage/MemoryResourceStorage.h"

#include <filesystem>
#include <fstream>
#include <tuple>
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMSubDetailFilter.h"
#include "analyses/QLMDetailWindows.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/account/QLMNarrowFitCheck.h"
#include "tests/analyses/QLMDetailPlatform.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "ui/CPBlankGraphicEnv.h"

namespace QLMDetailTest {

namespace {

// The selection of a list view: lines given by the test.
struct Selection : QLMDetailSelection {
    std::vector<uint32_t> lines;
    std::vector<uint32_t> GetSelectedLines() const override { return lines; }
    void SelectOnly(uint32_t line) override { lines = {line}; }
};

// A listener that keeps the order of the list's own messages, so that a test can check which came
// last and where each added row went.
struct MessageLog : CPListener {
    std::vector<int32_t> codes;
    std::vector<uint32_t> positions;
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        // Any other message type is left out before data is looked at, since its data need not be
        // a QLMDetailItemMessage.
        if (code != kQLMDetailMessage)
            return;
        codes.push_back(subCode);
        // The cast below holds for this sub-code; for the others the code alone is kept, so
        // positions can be shorter than codes.
        if (subCode == kDetailItemAdded)
            positions.push_back(static_cast<QLMDetailItemMessage*>(data)->position);
    }
};

// Runs lists over the real accounts courant and carte of one group. Add stores operations, Open
// puts a list on courant, and Labels and Status turn the result into plain strings to compare.
// Operations added after Open reach the list through its filter, so a test can check both the
// first load and later changes.
class DetailTest : public QLMTwoAccountsInOneGroup {
protected:
    // The platform services keep a reference to beeps, not a copy. The member is already set to 0
    // when this body runs, so every beep from here on is counted.
    DetailTest() { CPSetPlatformServices(std::make_unique<QLMDetailPlatform>(beeps)); }
    ~DetailTest() override
    {
        // The lists go in the destructor's body, while application and the accounts of the base
        // fixture still exist. Their filters listen to these broadcasters and leave them when
        // deleted.
        for (QLMDetail* d : lists)
            delete d;
        // Plain services replace the counting ones here because those refer to beeps, which ceases
        // to exist right after this body.
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    }

    // A null compte stands for courant. The id returned is the one rows carry in their operation
    // field, and the one HasOperationNote and DeleteOperation take.
    uint32_t Add(const char* label, double montant, uint8_t status, CPDate date, QLMTestCompte* compte = nullptr,
                 double tva = 0.0)
    {
        Operation op = MakeOp(label, montant, status, date);
        // The VAT is a part of montant, not an addition to it, and has the same sign: 120 with a
        // tva of 20 is 100 before tax.
        op.Set(Operation::montantTva, tva);
        uint32_t id = 0;
        (compte ? *compte : courant).AddOperation(op, id, false);
        return id;
    }
    // A list on the whole account, its rows loaded; deleted by the fixture.
    QLMDetail& Open(int16_t states = kDetailAllStates, bool splitTva = false, uint8_t mode = kDetailTotalsBySign)
    {
        // The first 2 after the states is the sign, the same argument OpenWithColumns passes as
        // its sign parameter; with 2 both receipts and expenses are listed.
        auto* filter = new QLMCompteDetailFilter(courant, splitTva, false, states, 2, 2, &application);
        auto* detail = new QLMDetail(nullptr, nullptr, filter, DeviseCode{}, DeviseCode{}, mode, &group, nullptr, true);
        // Open has the filter load its rows, so operations added before this call are there when
        // it returns.
        detail->Open(nullptr);
        lists.push_back(detail);
        return *detail;
    }
    // Turns the rows into short strings in display order: the label for an operation, the label
    // with "+tva" for its VAT row, and "k" with the kind for a balance row. k0 to k2 are the
    // carried-forward rows, k7 to k9 the gain rows.
    static std::vector<std::string> Labels(const QLMDetail& detail)
    {
        std::vector<std::string> out;
        for (uint32_t i = 1; i <= detail.CountRows(); ++i) {
            const DetailItem row = detail.GetRow(i);
            if (row.kind == kDetailOperation || row.kind == kDetailOperationTva) {
                Operation op;
                // The operation is read through the row's own account, as one list can hold rows
                // of several accounts and an operation id means something within its account
                // alone.
                row.compte->ReadOperation(row.operation, op);
                out.push_back(Text(op.Text(Operation::libelle)) + (row.kind == kDetailOperationTva ? "+tva" : ""));
            } else {
                // A balance row has no operation to read (its operation field is 0), so its kind
                // is all there is to name it by.
                out.push_back("k" + std::to_string(row.kind));
            }
        }
        return out;
    }
    // A note "à payer" on an operation of "Courant".
    void Note(uint32_t position)
    {
        QLMSmallNoteText text{"à payer", ""};
        QLMSmallNoteInfos infos;
        InitQLMSmallNoteInfos(infos);
        courant.SetNote(kQLMNoteOperation, position, 0, text, infos);
    }
    // Converts the Pascal string to UTF-8, the encoding of the expected texts in this source, so
    // that accents compare equal.
    static std::string Status(const QLMDetail& detail)
    {
        Str255 text;
        detail.GetStatusText(text);
        return CPPStringToUTF8String(text);
    }

    CPBroadcaster application;
    std::vector<QLMDetail*> lists;
    int beeps = 0;
};

// Checks where rows go under four sorts. Balance rows hold the ends of the list, while the VAT row
// stays next to its operation as long as both have the same sort value.
TEST_F(DetailTest, BalanceRowsFrameTheOperationsAndVatFollowsItsAmount)
{
    // Stored out of date order: the load puts them in order.
    Add("a", -10, 1, Day(9, 3, 24));
    Add("b", -20, 1, Day(5, 3, 24), nullptr, -4);
    QLMDetail& detail = Open(kDetailAllStates, true);
    // "a" was stored first but is dated the 9th, so "b" of the 5th comes before it. The split on
    // VAT gives "b" two rows, the VAT row second.
    EXPECT_EQ(Labels(detail), (std::vector<std::string>{"b", "b+tva", "a"}));
    // Balance rows come from the totals filters; the list places them by kind.
    detail.AddItem(DetailItem{kDetailPlusValuePointe, &courant, 0, 0, 0, 5, 2, false}, false);
    detail.AddItem(DetailItem{kDetailReportPrevu, &courant, 0, 0, 0, 7, 0, false}, false);
    detail.AddItem(DetailItem{kDetailReportPointe, &courant, 0, 0, 0, 3, 2, false}, false);
    // The three were added as gain, then the two carried-forward rows; the order they came in has
    // no influence on their places.
    EXPECT_EQ(Labels(detail), (std::vector<std::string>{"k0", "k2", "b", "b+tva", "a", "k7"}));
    detail.SetSort(0, false);
    // Descending is the exact mirror of ascending: the balance rows change ends and the VAT row
    // comes before its operation.
    EXPECT_EQ(Labels(detail), (std::vector<std::string>{"k7", "a", "b+tva", "b", "k2", "k0"}));
    // Sorted on the label, whatever the key the balance rows keep their places.
    detail.SetSort(kClassementLibelle, true);
    EXPECT_EQ(Labels(detail), (std::vector<std::string>{"k0", "k2", "a", "b", "b+tva", "k7"}));
    // Sorted on the amount, the amounts as given.
    detail.SetSort(kClassementMontant, true);
    // The VAT row has an amount of its own here. The -10 of "a" lies between the two parts of "b",
    // so the VAT row of -4 is no longer beside its operation.
    EXPECT_EQ(Labels(detail), (std::vector<std::string>{"k0", "k2", "b", "a", "b+tva", "k7"}));
}

// Follows a list that is already open through additions, a deletion and a full reload.
TEST_F(DetailTest, AddedRowsTellTheirPositionAndReloadKeepsOnlyNewTotals)
{
    const uint32_t first = Add("a", -10, 1, Day(9, 3, 24));
    QLMDetail& detail = Open();
    // The log joins after Open, so the rows of the first load are not in it.
    MessageLog log;
    detail.GetDetailBroadcaster().AddListener(&log);
    Add("early", 30, 2, Day(1, 3, 24));
    Add("late", -5, 0, Day(20, 3, 24));
    // Positions count from 1 and are those at the moment of insertion. "early" goes before "a",
    // hence 1; "late" then follows "early" and "a", hence 3.
    EXPECT_EQ(log.positions, (std::vector<uint32_t>{1, 3}));
    // Totals are indexed by the operation's status: "early" has status 2 and "late" status 0.
    // Expenses keep their minus sign here, unlike those SumSelected returns.
    EXPECT_DOUBLE_EQ(detail.GetTotals().receipts[2], 30);
    EXPECT_DOUBLE_EQ(detail.GetTotals().expenses[0], -5);

    courant.DeleteOperation(first);
    // Clear comes before Reload so that rows and totals start from nothing; what was left over
    // would be counted a second time.
    detail.Clear();
    detail.Reload();
    // The reload message is sent after those for the rows, so whoever hears it can read a complete
    // list.
    EXPECT_EQ(log.codes.back(), kDetailReloaded);
    // "a" is gone, which leaves 30 - 5 = 25.
    EXPECT_DOUBLE_EQ(detail.GetTotals().Sum(), 25);
    EXPECT_EQ(detail.CountRows(), 2u);
    // No operation here has VAT, so the amount before tax is the same 25.
    EXPECT_DOUBLE_EQ(detail.GetVatTotals().ht, 25);
    // The list lives until the fixture's destructor, longer than this local log, so the log leaves
    // the broadcaster before it goes out of scope.
    detail.GetDetailBroadcaster().RemoveListener(&log);
}

// Checks the wording and the sums of the status line, with the decimal comma that
// QLMDetailPlatform supplies.
TEST_F(DetailTest, StatusLineCountsAndSumsTheSelection)
{
    Add("a", -12, 1, Day(9, 3, 24));
    QLMDetail& detail = Open();
    Selection selection;
    detail.SetSelection(&selection);
    // With nothing selected the text has no "(s)". A zero still shows the sign of its side, so the
    // expenses read -0,00 and the receipts +0,00.
    EXPECT_EQ(Status(detail), "1 ligne, 0 sélectionnée pour un total de 0,00 (-0,00 ; +0,00)");
    Add("b", 30.5, 1, Day(10, 3, 24));
    selection.lines = {0, 1};
    // -12 + 30.5 = 18.5. The second operation was added after Open, and the line count has
    // followed it.
    EXPECT_EQ(Status(detail), "2 lignes, 2 sélectionnée(s) pour un total de 18,50 (-12,00 ; +30,50)");
}

// Rows of a group list carry the amounts converted by their filter: every
// sum over them adds those, never the accounts' own currencies.
TEST_F(DetailTest, SumsTakeTheAmountsTheFilterGave)
{
    const uint32_t a = Add("a", -100, 1, Day(9, 3, 24));
    const uint32_t b = Add("b", 50, 1, Day(10, 3, 24), &carte);
    // A list without a filter: it loads nothing, and its rows are exactly those handed to AddItem.
    // That lets a test mix accounts and choose amounts that differ from the stored ones.
    QLMDetail detail(nullptr, nullptr, nullptr, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, false);
    // The account holds -100 for this operation while the row says -15.24. A sum that went back to
    // the account would give itself away.
    detail.AddItem(DetailItem{kDetailOperation, &courant, a, 0, Day(9, 3, 24), -15.24, 1, false}, false);
    detail.AddItem(DetailItem{kDetailOperation, &carte, b, 0, Day(10, 3, 24), 50, 1, false}, false);
    Selection selection;
    selection.lines = {0, 1};
    detail.SetSelection(&selection);
    double receipts = 0, expenses = 0;
    detail.SumSelected(receipts, expenses);
    // SumSelected gives expenses as a positive figure, whereas the row's amount is negative.
    EXPECT_DOUBLE_EQ(expenses, 15.24);
    // The balance is taken up to and including the row, counted from 1: -15.24 + 50 = 34.76.
    EXPECT_DOUBLE_EQ(detail.GetRunningBalance(2), 34.76);
    detail.SetSort(kClassementMontant, false);
    EXPECT_EQ(detail.GetRow(1).compte, &carte);
    EXPECT_DOUBLE_EQ(detail.GetRunningBalance(1), 34.76) << "descending, the first line holds the total";
}

// In the mode by state, a total opens a list of the parent's rows in one status. Totals run
// against the status numbers: total 1 takes status 2, total 2 status 1 and total 3 status 0.
TEST_F(DetailTest, SubDetailsNarrowTheParentByTotal)
{
    Add("p", -1, 0, Day(1, 3, 24));
    Add("e", -2, 1, Day(2, 3, 24));
    Add("c", 4, 2, Day(3, 3, 24));
    QLMDetail& detail = Open(kDetailAllStates, false, kDetailTotalsByState);
    struct Case {
        int16_t total;
        int16_t states;
        std::vector<std::string> rows;
    };
    for (const Case& c : {Case{1, kDetailStatePointe, {"c"}}, Case{2, kDetailStateEngage, {"e"}},
                          Case{3, kDetailStatePrevu, {"p"}}}) {
        ASSERT_TRUE(detail.OpenSubDetail(c.total));
        // The newest sub-detail is the last one. Those of earlier rounds stay open, as the parent
        // keeps them until it closes.
        QLMDetail& sub = *detail.GetSubDetails().back();
        EXPECT_EQ(sub.GetFilter()->GetStates(), c.states) << c.total;
        // For total 1 the one row left is "c", the operation stored with status 2.
        EXPECT_EQ(Labels(sub), c.rows) << c.total;
    }
    // There is no fourth total: the call refuses with a beep and opens nothing.
    EXPECT_FALSE(detail.OpenSubDetail(4));
    EXPECT_EQ(beeps, 1);

    // A planned-only list has no cleared rows to narrow to.
    QLMDetail& planned = Open(kDetailStatePrevu, false, kDetailTotalsByState);
    // Opening succeeds even when nothing can match, so the caller gets an empty list and no beep.
    ASSERT_TRUE(planned.OpenSubDetail(1));
    // The sub-detail's states are those common to parent and total. Planned and cleared have none
    // in common, which gives 0, and 0 must list nothing rather than drop the condition.
    EXPECT_EQ(planned.GetSubDetails().back()->GetFilter()->GetStates(), 0);
    EXPECT_EQ(planned.GetSubDetails().back()->CountRows(), 0u);
}

// In the mode by sign, total 1 stands for expenses and total 2 for receipts. The sub-detail's
// description is the parent's with the total added in braces.
TEST_F(DetailTest, SubDetailTextsAndItsClosingWithTheParent)
{
    Add("e", -2, 1, Day(2, 3, 24));
    Add("r", 3, 1, Day(3, 3, 24));
    QLMDetail& detail = Open();
    ASSERT_TRUE(detail.OpenSubDetail(1));
    QLMDetail& sub = *detail.GetSubDetails().back();
    EXPECT_EQ(Labels(sub), std::vector<std::string>{"e"});
    Str255 parent, own;
    detail.GetFilterLongDescription(parent);
    sub.GetFilterLongDescription(own);
    EXPECT_EQ(CPPStringToUTF8String(own), CPPStringToUTF8String(parent) + " {Détail : Dépense}");
    // Conditions add up from one generation to the next: the grandchild must satisfy both signs at
    // once, so it has no rows.
    ASSERT_TRUE(sub.OpenSubDetail(2)); // receipts of the expenses: none
    EXPECT_EQ(sub.GetSubDetails().back()->CountRows(), 0u);

    // Closing the parent closes both generations (the sanitizer sees any use of a gone parent).
    lists.erase(std::find(lists.begin(), lists.end(), &detail));
    // The list was taken out of lists first; otherwise the fixture's destructor would delete it
    // again.
    delete &detail;
    SUCCEED();
}

// Deletes a selection that spans two accounts and a balance row, then checks that undo, redo and a
// refusal each treat it as one whole.
TEST_F(DetailTest, RowsOfTwoAccountsGoAfterOneQuestionAndComeBackTogether)
{
    const uint32_t a = Add("a", -10, 1, Day(9, 3, 24));
    const uint32_t b = Add("b", 20, 1, Day(10, 3, 24), &carte);
    QLMDetail detail(nullptr, nullptr, nullptr, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, false);
    detail.AddItem(DetailItem{kDetailOperation, &courant, a, 0, Day(9, 3, 24), -10, 1, false}, false);
    detail.AddItem(DetailItem{kDetailOperation, &carte, b, 0, Day(10, 3, 24), 20, 1, false}, false);
    // A carried-forward row goes to the top, so the lines are 0 for the balance row, 1 for "a" and
    // 2 for "b".
    detail.AddItem(DetailItem{kDetailReportPointe, &carte, 0, 0, 0, 7, 2, false}, false);
    Selection selection;
    selection.lines = {0, 1, 2};
    detail.SetSelection(&selection);
    // The presenter is declared but never passed on; the questions the list asks still arrive in
    // it, and it answers yes until answer is changed.
    CPRecordingPresenter presenter;
    // Counts the operations an account still has by walking it from first to next, so the check
    // rests on the account and not on the list's rows.
    const auto live = [](QLMTestCompte& c) {
        Operation op;
        uint32_t position = 0;
        int n = 0;
        for (bool more = c.GetFirstOperation(op, position); more; more = c.GetNextOperation(op, position))
            ++n;
        return n;
    };
    bool enabled = false, marked = false;
    ASSERT_TRUE(detail.GetCommandStatus(9013, enabled, marked));
    EXPECT_FALSE(enabled) << "the first selected row is a balance row";
    // The same three lines in another order, now with an operation first. The command's state
    // depends on the first line given, so it is enabled even though a balance row is still among
    // them.
    selection.lines = {1, 2, 0};
    ASSERT_TRUE(detail.GetCommandStatus(9013, enabled, marked) && enabled);
    detail.DoCommand(9013);
    // One question for the whole selection, not one for each account or row. The balance row has
    // no operation and does not get in the way.
    EXPECT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(live(courant) + live(carte), 0);
    // A single undo brings back the operations of both accounts, so the two deletions form one
    // action.
    ASSERT_TRUE(detail.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(live(courant), 1);
    EXPECT_EQ(live(carte), 1);
    ASSERT_TRUE(detail.GetUndoHandler().RedoLastAction());
    EXPECT_EQ(live(courant) + live(carte), 0);

    // Refusing the question deletes nothing.
    presenter.answer = false;
    ASSERT_TRUE(detail.GetUndoHandler().UndoLastAction());
    detail.DoCommand(9013);
    // The undo put both operations back, and the refused command leaves them there.
    EXPECT_EQ(live(courant) + live(carte), 2);
}

// Reads the list's cells as text, for a balance row, an expense and a receipt.
TEST_F(DetailTest, CellsOfOperationAndBalanceRows)
{
    const uint32_t a = Add("loyer", -12, 1, Day(9, 3, 24));
    Add("vente", 120, 2, Day(10, 3, 24), nullptr, 20);
    QLMDetail& detail = Open();
    detail.AddItem(DetailItem{kDetailReportPointe, &courant, 0, 0, 0, 0.0, 2, false}, false);
    QLMDetailLine line(detail);
    const auto cells = [&](uint32_t at, std::vector<int16_t> columns) {
        // Prepare chooses the line, counted from 0, that the following GetCellText and GetRow
        // calls speak of; it has to come before them.
        line.Prepare(at);
        std::vector<std::string> out;
        for (int16_t c : columns) {
            Str255 text;
            line.GetCellText(c, text);
            out.push_back(CPPStringToUTF8String(text));
        }
        return out;
    };
    const std::vector<int16_t> columns = {kDetailColDate, kDetailColLibelle, kDetailColDepense, kDetailColRecette,
                                          kDetailColPourcentageTva, kDetailColStatus, kDetailColSolde};
    // A date of 0 shows as dashes. A zero amount goes to the receipts column and leaves the
    // expenses cell empty.
    EXPECT_EQ(cells(0, columns),
              (std::vector<std::string>{"--/--/--", "Report pointé (Courant)", "", "0,00", "", "√", "0,00"}));
    // The expenses column drops the minus sign since the column already tells it; the balance
    // keeps it. Status 1 shows a dot, status 2 a check mark.
    EXPECT_EQ(cells(1, columns), (std::vector<std::string>{"09/03/24", "loyer", "12,00", "", "", "•", "-12,00"}));
    // The rate is worked out from the amount before tax: 20 / (120 - 20) = 20 %. The balance runs
    // on from the line above: -12 + 120 = 108.
    EXPECT_EQ(cells(2, columns), (std::vector<std::string>{"10/03/24", "vente", "", "120,00", "20,00", "√", "108,00"}));
    EXPECT_EQ(line.GetRow().operation, detail.GetRow(3).operation);
    (void)a;
    detail.SetSort(0, false);
    // In descending order the balance builds up from the bottom: the last line holds the 0 of the
    // balance row and the first the final 108.
    EXPECT_EQ(cells(0, {kDetailColSolde}), std::vector<std::string>{"108,00"});
    EXPECT_EQ(cells(2, {kDetailColSolde}), std::vector<std::string>{"0,00"});
}

// Adds a store in memory for column layouts. Each list opened with OpenWithColumns reads the one
// layout called name, so a test can change it, Store it and see what the next list makes of it.
class DetailColumnsTest : public DetailTest {
protected:
    DetailColumnsTest() : columns(&storage, CPFourCC("LCOL"), -1)
    {
        // The bytes \x8E are é in Mac Roman. The literal is cut after the first because a hex
        // escape takes in every hex digit that follows, and would swallow the "fa" of "faut".
        CPSetPString(name, std::string("Par d\x8E" "faut [D\x8E" "tail]"));
    }

    QLMDetail& OpenWithColumns(uint8_t sign = 2, bool solde = false)
    {
        auto* filter = new QLMCompteDetailFilter(courant, false, false, kDetailAllStates, sign, 2, &application);
        // Asks for the running balance column; it is set before the list opens, so that the
        // columns are laid out with it.
        filter->SetShowsSolde(solde);
        auto* detail = new QLMDetail(nullptr, nullptr, filter, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, true);
        // The column set is given before Open, so that the list has its layout from the start.
        detail->SetListColumnsSet(&columns);
        detail->Open(nullptr);
        lists.push_back(detail);
        return *detail;
    }
    ResID LayoutId()
    {
        // Looks the layout up by name and answers 0 when there is none, so a test can tell whether
        // one has been made.
        return columns.HasNamedResource(name) ? columns.GetIdOfName(name) : ResID(0);
    }
    // Writes the header's items straight into the store under the id in use, so the layout is
    // replaced and not doubled.
    void Store(QLMDetailListHeader& header) { CPWriteListLayout(columns, LayoutId(), name, header.GetItems()); }
    // IsColumnVisible takes a position and FindColumn turns an id into one. Positions change when
    // columns are removed or moved, so the tests name columns by id.
    static bool Visible(QLMDetail& d, int16_t id) { return d.GetListHeader().IsColumnVisible(d.GetListHeader().FindColumn(id)); }

    // Declared before columns, which is built on its address: members are initialized in the order
    // of their declaration.
    MemoryResourceStorage storage;
    CPResourceSet columns;
    Str255 name;
};

// A missing layout is made by the first list that needs it; a damaged one is mended when it is
// read, without a second one being stored.
TEST_F(DetailColumnsTest, TheSharedLayoutIsMadeOnceAndMendedWhenRead)
{
    QLMDetail& first = OpenWithColumns();
    const ResID id = LayoutId();
    ASSERT_NE(id, 0) << "made when missing";
    QLMDetailListHeader& header = first.GetListHeader();
    EXPECT_EQ(header.CountColumns(), 33u); // 32 columns and the font item
    EXPECT_FALSE(Visible(first, kDetailColPicto));
    EXPECT_TRUE(Visible(first, kDetailColStatus));
    EXPECT_FALSE(Visible(first, kDetailColDepense)) << "shown only when Montant is hidden";

    // A stored layout without the piece number and with the status hidden.
    header.SetColumnVisible(header.FindColumn(kDetailColStatus), false);
    // RemoveItemAt takes a position, so the column is looked up at the moment of removal.
    header.GetItems().RemoveItemAt(header.FindColumn(kDetailColPiece));
    Store(header);
    QLMDetail& second = OpenWithColumns();
    QLMDetailListHeader& read = second.GetListHeader();
    // The missing column returns to its own place, just before the label, and not at the end.
    EXPECT_EQ(read.FindColumn(kDetailColPiece) + 1, read.FindColumn(kDetailColLibelle));
    // It comes back hidden, so the mending does not put a column on screen that the stored layout
    // did not have.
    EXPECT_FALSE(Visible(second, kDetailColPiece));
    // The status does not keep its stored hidden state: a list shows it in any case.
    EXPECT_TRUE(Visible(second, kDetailColStatus));
    EXPECT_EQ(columns.CountResources(), 1);
}

// The amount has either one column, "Montant", or two halves, "Dépense" and "Recette". This checks
// that width, sort and visibility keep the three consistent.
TEST_F(DetailColumnsTest, CoupledAmountColumns)
{
    QLMDetail& both = OpenWithColumns();
    QLMDetailListHeader& header = both.GetListHeader();
    // The width is set on one half and read back from the other: the two share it.
    header.SetColumnWidth(header.FindColumn(kDetailColDepense), 120);
    CPListHeaderItem item;
    ASSERT_TRUE(header.GetColumn(header.FindColumn(kDetailColRecette), item));
    EXPECT_EQ(item.width, 120);
    // "Dépense" sorts on "Montant"; the running balance does not sort.
    header.ClickColumn(kDetailColDepense);
    // ClickColumn takes a column id, unlike SetColumnWidth and SetColumnVisible, which take a
    // position.
    uint8_t key = 0;
    bool ascending = true;
    both.GetSort(key, ascending);
    EXPECT_EQ(key, kClassementMontant);
    header.ClickColumn(kDetailColSolde);
    both.GetSort(key, ascending);
    // The key is still the one the previous click chose, so a click on the balance changes
    // nothing.
    EXPECT_EQ(key, kClassementMontant);

    // Stored with Montant hidden, a receipts-only list shows it all the same.
    header.SetColumnVisible(header.FindColumn(kDetailColMontant), false);
    Store(header);
    QLMDetail& receipts = OpenWithColumns(kDetailReceipts);
    EXPECT_TRUE(Visible(receipts, kDetailColMontant));
    // With receipts alone, "Montant" says everything and the half would repeat it.
    EXPECT_FALSE(Visible(receipts, kDetailColRecette));
    // A list on both signs, opened after the receipts one, still finds "Montant" hidden: the other
    // list's adjustment was its own and did not reach the stored layout.
    QLMDetail& split = OpenWithColumns();
    EXPECT_FALSE(Visible(split, kDetailColMontant));
    EXPECT_TRUE(Visible(split, kDetailColDepense));
}

// Menus that show their items and answer the choice given.
class ScriptedMenus : public CPRecordingFactory {
public:
    // Every menu made through this factory answers with the choice in CPScriptedMenuPeer::next and
    // leaves its items in lastShown. Both are static, so a test can set and read them without
    // holding the menu.
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override { return std::make_unique<CPScriptedMenuPeer>(); }
};

// A right click on a title: menu 45, its current direction marked; a primary item sorts, a
// secondary one does nothing, "Masque la colonne" hides, a currency of column 19 is shown.
TEST_F(DetailColumnsTest, ARightClickOnATitleShowsTheColumnMenu)
{
    group.devises = {{"EUR", "EUR", "Euro", "E"}, {"USD", "USD", "Dollar", "$"}};
    QLMDetail& detail = OpenWithColumns();
    QLMDetailListHeader& header = detail.GetListHeader();
    ScriptedMenus factory;
    CPTestMenuDefinitions definitions;
    definitions.AddColumnMenu();
    CPBlankGraphicEnv env;
    // Opens the menu of one column and picks an item, counted from 1; 0 picks none. The result
    // tells whether the list was sorted, so hiding a column or choosing a currency gives false.
    const auto choose = [&](CPListHeaderColumnID id, int16_t item) {
        CPScriptedMenuPeer::next = {};
        CPScriptedMenuPeer::next.position = item;
        // Emptied first, so that an empty lastShown afterwards means that no menu was shown.
        CPScriptedMenuPeer::lastShown.clear();
        const bool sorted = header.ColumnContextMenu(nullptr, env, header.FindColumn(id), {});
        // The choice is taken back at once, so a later menu cannot pick it up.
        CPScriptedMenuPeer::next = {};
        return sorted;
    };
    // Sorted by date, ascending: that item checked and disabled.
    EXPECT_FALSE(choose(kDetailColDate, 0));
    std::vector<CPScriptedMenuPeer::Item> shown = CPScriptedMenuPeer::lastShown;
    // Items count from 1 and this vector from 0: shown[0] is item 1 and shown[5] is item 6, the
    // one that hides the column.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_TRUE(shown[0].checked);
    EXPECT_FALSE(shown[0].enabled);
    EXPECT_TRUE(shown[1].enabled);
    EXPECT_TRUE(shown[5].enabled);

    EXPECT_TRUE(choose(kDetailColLibelle, 2));
    uint8_t key = 0;
    bool ascending = true;
    detail.GetSort(key, ascending);
    EXPECT_EQ(key, kClassementLibelle);
    // Item 2 is the descending order, as item 1 is the ascending one.
    EXPECT_FALSE(ascending);
    EXPECT_FALSE(choose(kDetailColDate, 3));
    detail.GetSort(key, ascending);
    // Item 3 is a secondary one: the sort by label chosen before is still in force.
    EXPECT_EQ(key, kClassementLibelle);

    // The status cannot be hidden; the amount hidden shows its two halves, a half hidden brings it back.
    choose(kDetailColStatus, 0);
    ASSERT_EQ(CPScriptedMenuPeer::lastShown.size(), 6u);
    // The item is still listed, but disabled: the menu keeps its six items for each column that
    // has a sort key.
    EXPECT_FALSE(CPScriptedMenuPeer::lastShown[5].enabled);
    choose(kDetailColMontant, 6);
    EXPECT_FALSE(Visible(detail, kDetailColMontant));
    EXPECT_TRUE(Visible(detail, kDetailColDepense));
    EXPECT_TRUE(Visible(detail, kDetailColRecette));
    choose(kDetailColRecette, 6);
    // Hiding one half alone would leave a part of the amounts unseen, so "Montant" takes over
    // again.
    EXPECT_TRUE(Visible(detail, kDetailColMontant));
    EXPECT_FALSE(Visible(detail, kDetailColRecette));
    choose(kDetailColCategorie, 6);
    EXPECT_FALSE(Visible(detail, kDetailColCategorie));

    // Column 19 lists the group's currencies after a separator; the second one becomes the list's.
    choose(kDetailColDevise, 9);
    shown = CPScriptedMenuPeer::lastShown;
    // Six usual items, a separator and two currencies make nine. Item 9 is therefore shown[8], the
    // second currency.
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_TRUE(shown[6].separator);
    EXPECT_EQ(shown[8].text, "Dollar");
    EXPECT_EQ(detail.GetDisplayCurrency(), DeviseCode::FromText("USD"));

    // A column without a key shows none.
    EXPECT_FALSE(choose(kDetailColSolde, 1));
    // The balance has no sort key, so the title opens no menu at all and the choice of item 1 has
    // no effect.
    EXPECT_TRUE(CPScriptedMenuPeer::lastShown.empty());
}

// Help tags are read from string list 403, at the column's id plus 5.
TEST_F(DetailColumnsTest, TheTitlesHelpTagsComeFromTheirList)
{
    QLMDetail& detail = OpenWithColumns();
    QLMDetailListHeader& header = detail.GetListHeader();
    Str255 text{}, list{};
    for (const CPListHeaderColumnID id : {kDetailColDate, kDetailColLibelle, kDetailColAffaire}) {
        ASSERT_TRUE(header.GetColumnHelpTag(header.FindColumn(id), id, text)) << id;
        CPGetIndString(403, int16_t(id + 5), list);
        // The first byte of a Pascal string is its length. Without this check two empty strings
        // would compare equal and the test would pass with no text at all.
        EXPECT_GT(text[0], 0) << id;
        EXPECT_EQ(CPPStringView(text), CPPStringView(list));
    }
    // These two columns have no tag; the false result tells the caller to show none.
    EXPECT_FALSE(header.GetColumnHelpTag(header.FindColumn(kDetailColPicto), kDetailColPicto, text));
    EXPECT_FALSE(header.GetColumnHelpTag(header.FindColumn(kDetailColSolde), kDetailColSolde, text));
}

// Fits the columns into three widths. With characters 7 wide, the thirty of the label need 30 x 7
// = 210.
TEST_F(DetailColumnsTest, TheLabelKeepsThirtyCharactersAndOptionalColumnsGoFirst)
{
    // A lower pane's width, a window's at 1024 and one at 1280: the label keeps thirty characters of the
    // list's font; the columns narrowed or left out are never the date, the amount, the status or the
    // running balance the filter asks for.
    for (int16_t width : {560, 760, 1110}) {
        QLMDetail& detail = OpenWithColumns(2, true);
        QLMDetailListHeader& header = detail.GetListHeader();
        header.SetCharWidth(7);
        header.FitColumns(width);
        // The ids given are the columns that must survive the fitting. The balance is among them
        // because the list was opened with solde set to true.
        qlm_test::CheckNarrowFit(header, kDetailColLibelle, 7,
                                 {kDetailColDate, kDetailColLibelle, kDetailColMontant, kDetailColStatus, kDetailColSolde},
                                 width);
        header.GetItems().RemoveAllItems();
    }
}

// The desktop: the file a panel answers, and what it was asked to open.
struct Desktop : CPFilePanelServices {
    // Left empty, it stands for a panel the user cancelled.
    std::string chosen;
    std::vector<std::string> opened;
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        return !chosen.empty() && CPUTF8PathToFileSpec(chosen, out);
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec&) override { return false; }
    bool RevealItem(const CPFileSpec& spec) override
    {
        // The file name is noted before the answer is given, so a refusal by the desktop still
        // shows what it was handed.
        revealed.push_back(std::filesystem::path(CPFileSpecToUTF8Path(spec)).filename().string());
        return shows;
    }
    bool OpenItem(const CPFileSpec& spec) override
    {
        opened.push_back(std::filesystem::path(CPFileSpecToUTF8Path(spec)).filename().string());
        return shows;
    }
    // Whether the desktop shows what it is handed.
    bool shows = true;
    std::vector<std::string> revealed;
};

// Gives the tests real files in a folder of their own and a desktop that records instead of
// opening.
class DetailEnclosuresTest : public DetailTest {
protected:
    DetailEnclosuresTest()
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("detail-pj-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        previous = CPSetFilePanelServices(&desktop);
    }
    ~DetailEnclosuresTest() override
    {
        // The earlier services return before desktop, a member of this fixture, is destroyed.
        CPSetFilePanelServices(previous);
        std::filesystem::remove_all(folder);
    }
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // before its permissions change. A runnable file gets the owner's execute bit in addition to
    // those it has.
    std::string MakeFile(const char* name, bool runnable = false)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "x";
        if (runnable)
            std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        return path.string();
    }

    std::filesystem::path folder;
    Desktop desktop;
    CPFilePanelServices* previous = nullptr;
};

// Attaches one file to a selection of three rows that stand for two operations, then opens,
// replaces and removes it.
TEST_F(DetailEnclosuresTest, OneFileGoesToRowsOfTwoAccountsAndProgramsAreNotRun)
{
    const uint32_t a = Add("a", -10, 1, Day(9, 3, 24), nullptr, -2);
    const uint32_t b = Add("b", 20, 1, Day(10, 3, 24), &carte);
    QLMDetail detail(nullptr, nullptr, nullptr, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, false);
    detail.AddItem(DetailItem{kDetailOperation, &courant, a, 0, Day(9, 3, 24), -8, 1, false}, false);
    // The VAT row of the same operation: -8 and -2 make up its -10.
    detail.AddItem(DetailItem{kDetailOperationTva, &courant, a, 0, Day(9, 3, 24), -2, 1, true}, false);
    detail.AddItem(DetailItem{kDetailOperation, &carte, b, 0, Day(10, 3, 24), 20, 1, false}, false);
    Selection selection;
    selection.lines = {0, 1, 2};
    detail.SetSelection(&selection);

    desktop.chosen = MakeFile("facture.pdf");
    detail.DoCommand(9009);
    EXPECT_TRUE(courant.HasOperationEnclosure(a));
    EXPECT_TRUE(carte.HasOperationEnclosure(b));
    detail.DoCommand(9006);
    // Two openings for three rows: the operation and its VAT row share one enclosure, which must
    // not open twice.
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{"facture.pdf", "facture.pdf"}));

    // Two ways to be a program: the first name has the extension without the execute bit, the
    // second the execute bit without an extension.
    for (const char* name : {"lance.desktop", "programme"}) {
        CPFileSpec file;
        ASSERT_TRUE(CPUTF8PathToFileSpec(MakeFile(name, std::string(name) == "programme"), file));
        courant.SetOperationEnclosure(a, file);
        carte.SetOperationEnclosure(b, file);
        desktop.opened.clear();
        detail.DoCommand(9006);
        EXPECT_TRUE(desktop.opened.empty()) << name;
    }
    detail.DoCommand(9010);
    EXPECT_FALSE(courant.HasOperationEnclosure(a));
    EXPECT_FALSE(carte.HasOperationEnclosure(b));
    detail.DoCommand(9010); // none left: nothing happens
}

// The enclosures of rows of two accounts shown in their folder or opened, on a desktop that shows nothing: each
// command hands both and says once what was not shown; where the desktop shows them, nothing is said.
TEST_F(DetailEnclosuresTest, EnclosuresNothingShowsAreSaidOnce)
{
    const uint32_t a = Add("a", -10, 1, Day(9, 3, 24));
    const uint32_t b = Add("b", 20, 1, Day(10, 3, 24), &carte);
    // Each account gets a file of its own, so the names handed to the desktop tell which enclosure
    // they came from.
    for (const auto& [compte, op, name] : {std::tuple{&courant, a, "a.pdf"}, std::tuple{&carte, b, "b.pdf"}}) {
        CPFileSpec file;
        ASSERT_TRUE(CPUTF8PathToFileSpec(MakeFile(name), file));
        compte->SetOperationEnclosure(op, file);
    }
    QLMDetail detail(nullptr, nullptr, nullptr, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, false);
    detail.AddItem(DetailItem{kDetailOperation, &courant, a, 0, Day(9, 3, 24), -10, 1, false}, false);
    detail.AddItem(DetailItem{kDetailOperation, &carte, b, 0, Day(10, 3, 24), 20, 1, false}, false);
    Selection selection;
    selection.lines = {0, 1};
    detail.SetSelection(&selection);
    CPRecordingPresenter presenter;
    const std::vector<std::string> both{"a.pdf", "b.pdf"};
    // handed is a pointer to a member: it picks which of the desktop's two records the command is
    // expected to fill, so both commands share one loop.
    struct Case {
        CPCommandID command;
        std::vector<std::string> Desktop::*handed;
        std::string said;
    } cases[] = {
        {9005, &Desktop::revealed,
         "Aucune application n'a montré le dossier « " + folder.filename().string() +
             " ». Il se trouve dans le dossier « " + folder.parent_path().string() + " »."},
        {9006, &Desktop::opened, "Au moins un document n'a pu etre ouvert ou imprimé !"},
    };
    // A refusing desktop comes first, then an obliging one. The records are emptied in each round,
    // so nothing carries over.
    for (bool shows : {false, true})
        for (const Case& c : cases) {
            desktop.shows = shows;
            desktop.revealed.clear();
            desktop.opened.clear();
            presenter.shown.clear();
            detail.DoCommand(c.command);
            // Both files are handed over even when the first one fails: the command does not stop
            // halfway.
            EXPECT_EQ(desktop.*c.handed, both) << c.command;
            // The presenter keeps the texts in Mac Roman; they are converted to compare with the
            // UTF-8 of this source.
            std::vector<std::string> said;
            for (const std::string& text : presenter.shown)
                said.push_back(CPMacRomanBytesToUTF8(text));
            // Two failures make one text. For 9005 both files lie in the same folder, which is
            // named once.
            EXPECT_EQ(said, shows ? std::vector<std::string>{} : std::vector<std::string>{c.said}) << c.command;
        }
}

// A list in a display whose note and enclosure pop-ups show the given items.
class PopUpDetail : public QLMDetail {
public:
    PopUpDetail(QLMCompteGroup& group) : QLMDetail(nullptr, nullptr, nullptr, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, false) {}
    int16_t GetNoteChoice() const override { return note; }
    int16_t GetEnclosureChoice() const override { return enclosure; }
    // The item chosen in each pop-up, counted from 1; 0 means none.
    int16_t note = 0, enclosure = 0;
};

// Commands 9011 and 9012 act on the item their pop-up shows. For enclosures 1 attaches, 3 opens
// and 4 removes; for notes 2 deletes.
TEST_F(DetailEnclosuresTest, ThePopUpItemsRunTheirActions)
{
    const uint32_t a = Add("a", -10, 1, Day(9, 3, 24));
    QLMSmallNoteText text{"à payer", ""};
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    courant.SetNote(kQLMNoteOperation, a, 0, text, infos);
    PopUpDetail detail(group);
    detail.AddItem(DetailItem{kDetailOperation, &courant, a, 0, Day(9, 3, 24), -10, 1, false}, false);
    Selection selection;
    selection.lines = {0};
    detail.SetSelection(&selection);
    desktop.chosen = MakeFile("facture.pdf");

    detail.DoCommand(9011); // nothing chosen
    EXPECT_FALSE(courant.HasOperationEnclosure(a));
    detail.enclosure = 1;
    detail.DoCommand(9011);
    EXPECT_TRUE(courant.HasOperationEnclosure(a));
    detail.enclosure = 3;
    detail.DoCommand(9011);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"facture.pdf"});
    detail.enclosure = 4;
    detail.DoCommand(9011);
    EXPECT_FALSE(courant.HasOperationEnclosure(a));
    detail.note = 2;
    detail.DoCommand(9012);
    EXPECT_FALSE(courant.HasOperationNote(a));
}

// Two selected rows can belong to one operation, which has one note; its window must be asked for
// once.
TEST_F(DetailTest, TheNoteOfAnOperationAndItsVatRowShowsOnce)
{
    const uint32_t a = Add("a", -10, 1, Day(9, 3, 24), nullptr, -2);
    Note(a);
    QLMDetail detail(nullptr, nullptr, nullptr, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, false);
    detail.AddItem(DetailItem{kDetailOperation, &courant, a, 0, Day(9, 3, 24), -8, 1, false}, false);
    detail.AddItem(DetailItem{kDetailOperationTva, &courant, a, 0, Day(9, 3, 24), -2, 1, true}, false);
    Selection selection;
    selection.lines = {0, 1};
    detail.SetSelection(&selection);
    detail.DoCommand(9007);
    EXPECT_EQ(beeps, 1) << "the test's container shows no note: one beep per note shown";
}

// "Afficher la note" opens the window of an operation without a note too,
// empty to be written in: one window a row, with a note or not.
TEST_F(DetailTest, TheNoteOfAnOperationWithoutOneOpensEmpty)
{
    const uint32_t noted = Add("a", -10, 1, Day(9, 3, 24));
    const uint32_t bare = Add("b", -20, 1, Day(10, 3, 24));
    Note(noted);
    QLMDetail detail(nullptr, nullptr, nullptr, DeviseCode{}, DeviseCode{}, 1, &group, nullptr, false);
    detail.AddItem(DetailItem{kDetailOperation, &courant, bare, 0, Day(10, 3, 24), -20, 1, false}, false);
    Selection selection;
    selection.lines = {0};
    detail.SetSelection(&selection);
    detail.DoCommand(9007);
    EXPECT_EQ(beeps, 1) << "the test's container shows no note: one beep per note window asked";
    EXPECT_FALSE(courant.HasOperationNote(bare)) << "an empty window writes no note";
    detail.AddItem(DetailItem{kDetailOperation, &courant, noted, 0, Day(9, 3, 24), -10, 1, false}, false);
    selection.lines = {0, 1};
    detail.DoCommand(9007);
    // One beep from before and two more, for the operation with a note and the one without.
    EXPECT_EQ(beeps, 3);
}


// Opens a list from an amount request and checks that kind, states, signs and VAT part each narrow
// the rows as asked.
TEST_F(DetailTest, ARegisterAmountOpensOnItsStatesSignAndVatPart)
{
    Add("Loyer", -650, 2, Day(5, 1, 26), nullptr, -50);
    Add("Salaire", 2400, 1, Day(28, 1, 26));
    Add("Courses", -80, 0, Day(9, 1, 26));
    QLMDetailWindows windows;
    using R = QLMAmountDetailRequest;
    const struct Case {
        R::Kind kind;
        uint8_t states, signs, vat;
        std::vector<std::string> labels;
    } cases[] = {
        {R::kSums, R::kCleared | R::kCommitted, R::kBothSigns, R::kAllVat, {"Loyer", "Salaire"}},
        {R::kSums, R::kAllStatuses, R::kExpenses, R::kAllVat, {"Loyer", "Courses"}},
        {R::kSums, R::kAllStatuses, R::kBothSigns, R::kVatOnly, {"Loyer+tva"}},
        // Carried-forward and gain rows of 0 are neither receipts nor expenses.
        {R::kTotals, R::kAllStatuses, R::kIncomes, R::kAllVat, {"Salaire"}},
        {R::kTotals, R::kAllStatuses, R::kBothSigns, R::kAllVat,
         {"k0", "k1", "k2", "Loyer", "Courses", "Salaire", "k7", "k8", "k9"}},
    };
    // Rows come in date order: Loyer on the 5th, Courses on the 9th, Salaire on the 28th. Cleared
    // and committed leave out Courses, which has status 0; VAT alone leaves Loyer, the one
    // operation with VAT.
    for (const Case& c : cases) {
        R request;
        request.kind = c.kind;
        request.statusMask = c.states;
        request.signs = c.signs;
        request.vatPart = c.vat;
        // The caller owns the link, so each round closes its list before the next one opens.
        std::unique_ptr<QLMCompteModuleLink> link(windows.OpenAmountDetail(courant, request));
        auto* detail = dynamic_cast<QLMDetail*>(link.get());
        ASSERT_NE(detail, nullptr) << "a link the strip takes as opened";
        EXPECT_EQ(Labels(*detail), c.labels) << int(c.kind) << " " << int(c.states) << " " << int(c.signs);
    }
    R listed;
    listed.kind = R::kListed;
    EXPECT_EQ(windows.OpenAmountDetail(courant, listed), nullptr) << "no register to list";
}

// The mask dialog of "Atteindre...": it keeps the title and the label the
// mask came with, writes its label, and answers as told.
class FindingDetail : public QLMDetail {
public:
    // Opened on every operation of the account.
    FindingDetail(QLMCompte& compte, QLMCompteGroup& group, CPBroadcaster& application)
        : QLMDetail(nullptr, nullptr,
                    new QLMCompteDetailFilter(compte, false, false, kDetailAllStates, 2, 2, &application),
                    DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, &group, nullptr, true)
    {
        // Loads the rows at construction, so the tests can search at once.
        Open(nullptr);
    }
    bool RunFindDialog(StringPtr title, QLMSelectionMask& mask) override
    {
        titles.push_back(CPPStringToUTF8String(title));
        // Noted before the mask is changed: this is what the dialog would show on opening.
        given.push_back(std::string(mask.TextView(QLMSelectionMask::libelle)));
        // The label is written even when the answer will be a refusal, which lets a test see that
        // a cancelled dialog's changes are dropped.
        mask.SetText(QLMSelectionMask::libelle, std::string_view(label));
        // With this operator "Loyer" finds both "Loyer janvier" and "Loyer février", so the label
        // need not match in full.
        mask.Set(QLMSelectionMask::libelleOperator, uint8_t(1));
        return confirm;
    }
    void ShowOperationInList(QLMCompte&, uint32_t opId) override { shown.push_back(opId); }
    std::string label;
    bool confirm = true;
    std::vector<std::string> titles, given;
    std::vector<uint32_t> shown;
};

// Command 9002 asks for a mask and selects the first match; 9003 goes on from the selected line
// with the same mask.
TEST_F(DetailTest, FindSelectsEachMatchingRowInTurnAndBeepsPastTheLast)
{
    Add("Loyer janvier", -650, 1, Day(5, 1, 26));
    Add("Courses", -80, 1, Day(9, 1, 26));
    Add("Loyer février", -650, 1, Day(5, 2, 26));
    FindingDetail detail(courant, group, application);
    Selection selection;
    detail.SetSelection(&selection);
    bool enabled = false, marked = false;
    detail.GetCommandStatus(9003, enabled, marked);
    EXPECT_FALSE(enabled) << "no find mask yet";

    detail.label = "Loyer";
    EXPECT_TRUE(detail.DoCommand(9002));
    EXPECT_EQ(detail.titles, std::vector<std::string>{"Atteindre..."});
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{0});
    detail.GetCommandStatus(9003, enabled, marked);
    EXPECT_TRUE(enabled);
    detail.DoCommand(9003);
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{2});
    EXPECT_EQ(beeps, 0);
    detail.DoCommand(9003);
    EXPECT_EQ(beeps, 1) << "no row after the last one";
    // It does not start again from the top: the last match stays selected.
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{2});

    // The dialog works on a copy: cancelled, the mask stays; the next opens on it.
    detail.label = "Courses";
    detail.confirm = false;
    detail.DoCommand(9002);
    selection.lines = {0};
    detail.DoCommand(9003);
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{2}) << "still the rent";
    detail.confirm = true;
    detail.label = "Gaz";
    detail.DoCommand(9002);
    // The third dialog opens on "Loyer" and not on "Courses", so the refused text was not kept for
    // it either.
    EXPECT_EQ(detail.given, (std::vector<std::string>{"", "Loyer", "Loyer"}));
    EXPECT_EQ(beeps, 2) << "a mask that matches no row";
    EXPECT_EQ(selection.lines, std::vector<uint32_t>{2}) << "the selection unchanged";
}

// A key runs its command only if that command is enabled, yet HandleKey answers true in both
// cases: the key counts as handled.
TEST_F(DetailTest, KeysGoThroughTheCommandStates)
{
    const uint32_t loyer = Add("Loyer", -650, 1, Day(5, 1, 26));
    FindingDetail detail(courant, group, application);
    Selection selection;
    detail.SetSelection(&selection);
    // Option-Return shows the operation in its account's list; without a
    // selected row the command is disabled and nothing is shown.
    EXPECT_TRUE(detail.HandleKey(CPKeyEvent{13, kCPOptionKey}));
    EXPECT_TRUE(detail.shown.empty());
    selection.lines = {0};
    // Character 3, Enter on the keypad, is taken like 13, Return.
    EXPECT_TRUE(detail.HandleKey(CPKeyEvent{3, kCPOptionKey}));
    EXPECT_EQ(detail.shown, std::vector<uint32_t>{loyer});
    // Backspace asks "Effacer", which the list leaves disabled: the row stays.
    EXPECT_TRUE(detail.HandleKey(CPKeyEvent{kCPKeyDelete, 0}));
    EXPECT_EQ(detail.CountRows(), 1u);
    // Checked in the account as well as in the list, since a row could stay on screen while its
    // operation was gone.
    EXPECT_EQ(courant.GetOperationCount(), 1);
    EXPECT_EQ(beeps, 0);
}

} // namespace

} // namespace QLMDetailTest
