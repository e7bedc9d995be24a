// The group's cross tables over two accounts, one in euros and one in
// dollars (110 USD = 100 EUR), whose categories and allocations bear the
// group's names under other ids: the cells in the line modes, the totals
// kept current, the title, the VAT choice, the operations behind a cell, a
// line and the table, the month count asked and the shared settings.
#include "analyses/QLMUserBilanCroise.h"
#include "business/analysis/QLMUserSuiviCroiseTables.h"
#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <type_traits>

namespace file_qlm_user_suivi_croise_test {

namespace {

// The selection, the count asked and the pop-up as a display would give them.
template <class Base>
class Shown : public Base {
public:
    using Base::Base;
    CPMenuButton* GetCurrencyControl() override { return nullptr; }
    std::vector<int16_t> GetSelectedItems(bool rows) const override { return rows ? selectedRows : selectedColumns; }
    // False stands for a dialog cancelled: count is left untouched and the caller has to keep what
    // it had.
    bool AskCount(int32_t& count) override
    {
        if (!answer)
            return false;
        count = *answer;
        return true;
    }
    // Line and column numbers start at 1 and include the none line and the total, as in the table
    // itself.
    std::vector<int16_t> selectedRows, selectedColumns;
    std::optional<int32_t> answer;
};
using Result = Shown<QLMUserCategoriesAffectationsSuiviCroise>;
using ByCategories = Shown<QLMUserAffectationsCategoriesSuiviCroise>;
using Receipts = Shown<QLMUserRecettesAffectationsSuiviCroise>;

// The 'TOTO' 2 a totalizer sends: one a walk of the accounts.
class Walks : public CPListener {
public:
    // Other messages and sub-codes of the totalizers are ignored, so a redraw or a change of line
    // mode does not raise the count.
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMTotauxMessage && subCode == kTotoRecomputed)
            ++count;
    }
    int count = 0;
};

// Every test starts from the same seven operations, five of them in March 2024, one in March 2023
// and one in March 2022. A test builds a table over the group, sets its period, then reads cells
// through Cell, lists through Listed and the title through Title. The expected values are all sums
// of these amounts, so changing one operation here moves numbers in many tests.
class UserSuiviCroiseTest : public QLMTwoAccountsInRealGroup {
protected:
    UserSuiviCroiseTest()
    {
        // The currency must exist in the group before the second account is set to it, as its
        // amounts are converted at this rate: -110 dollars count as -110 / 1.1 = -100 euros.
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            // Kind 5 makes an account count in the analyses. Both need it, or the tables would
            // miss their operations.
            group.SetCompteOfKind(position, 5, true);
        }
        OpenBoth();
        // The order of creation gives the order of the lines: Loyer is row 1 and Ventes row 2,
        // Chantier A column 1 and Chantier B column 2. Where a table has a none line it comes
        // next, then the total.
        loyer = AddCategorie(*group.GetCategoriesSet(), "Loyer", 1);
        ventes = AddCategorie(*group.GetCategoriesSet(), "Ventes", 2);
        chantierA = AddAffectation(*group.GetAffectationsSet(), "Chantier A");
        chantierB = AddAffectation(*group.GetAffectationsSet(), "Chantier B");
        // The accounts' records have fixed ids that differ from one account to the other, 301 and
        // 410 for Loyer. Only the name links them to the group's record, so a table that compared
        // ids would find nothing.
        const ResID cLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer", 1, 301);
        const ResID cVentes = AddCategorie(*courant.GetCategoriesSet(), "Ventes", 2, 302);
        const ResID cA = AddAffectation(*courant.GetAffectationsSet(), "Chantier A", 501);
        const ResID cB = AddAffectation(*courant.GetAffectationsSet(), "chantier b", 502); // case differs
        const ResID uLoyer = AddCategorie(*carte.GetCategoriesSet(), "Loyer", 1, 410);
        const ResID uA = AddAffectation(*carte.GetAffectationsSet(), "Chantier A", 610);
        const ResID uX = AddAffectation(*carte.GetAffectationsSet(), "Inconnue", 611);
        // In euros for 2024: Loyer by Chantier A gets -800 - 100 = -900, Loyer by none -50, Ventes
        // by none 2000 and none by Chantier A -40, which makes 1010 for the whole table.
        Add(courant, -800, kOpEngage, cLoyer, cA);
        Add(courant, 2000, kOpPointe, cVentes, cB);
        Add(courant, -40, kOpPointe, 0, cA);
        Add(carte, -110, kOpPrevu, uLoyer, uA);
        Add(carte, -55, kOpPrevu, uLoyer, uX);
        // The same cell one year earlier, seen by the modes that compare years and left out of a
        // period in 2024.
        Add(courant, -200, kOpPointe, cLoyer, cA, CPMakeDate(5, 3, 2023));
        Add(courant, -300, kOpPointe, cLoyer, 0, CPMakeDate(5, 3, 2022));
    }
    // Type 1 is an expense category and type 2 a receipt one; the tables of one kind pick their
    // rows by it. An id is given for the accounts' records, so that tests can write 301 or 302
    // directly.
    static ResID AddCategorie(CPResourceSet& set, const char* name, uint8_t type, ResID id = 0)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        return AddGroupRecord(set, name, c, id);
    }
    static ResID AddAffectation(CPResourceSet& set, const char* name, ResID id = 0)
    {
        Affectation a;
        InitAffectation(a);
        return AddGroupRecord(set, name, a, id);
    }
    // The resource ids are those of the account that receives the operation, not the group's:
    // passing loyer instead of 301 would point to another record or to none.
    static void Add(QLMTestCompte& compte, double montant, uint8_t status, ResID categorie, ResID affectation,
                    CPDate date = CPMakeDate(10, 3, 2024))
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::date, date);
        // The month is stored beside the date and is taken from it here, so that an operation
        // dated in another month also counts in that month.
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // Computes the value afresh from the totals, without going through the grid's prepared lines.
    // The number k is the line inside the cell, from 1; its meaning depends on the display mode,
    // for instance 1 planned, 2 committed in mode 3.
    static double Cell(QLMUserSuiviCroise& table, int16_t line, int16_t column, int16_t k = 1)
    {
        return table.GetTable().ComputeValue(line, column, k);
    }
    // The operations behind a cell's line; -1 when it has none.
    static int Listed(QLMUserSuiviCroise& table, int16_t line, int16_t column, int16_t k,
                      std::vector<double>* amounts = nullptr)
    {
        // The caller owns the filter returned. Null means that the position is outside the table,
        // which gives -1, while a filter that finds nothing gives 0; the tests tell the two apart.
        std::unique_ptr<QLMDetailFilter> filter(table.GetTable().NewDetailFilter(line, column, k));
        if (!filter)
            return -1;
        QLMDetailRecorder detail;
        // The recorder takes the filter over, so the local pointer is empty from here on.
        detail.Open(std::move(filter));
        if (amounts)
            *amounts = detail.Amounts(kDetailOperation);
        // Only whole operations are counted. The parts of a split one are recorded under another
        // kind and have to be asked for separately.
        return int(detail.Amounts(kDetailOperation).size());
    }
    static std::string Title(const QLMUserSuiviCroise& table)
    {
        Str255 text;
        table.GetTitle(text);
        return CPPStringToUTF8String(text);
    }
    std::string GroupName()
    {
        Str255 name;
        return CPPStringToUTF8String(group.GetModelObject().GetName(name));
    }
    // The record type has its own initialiser, passed as a pointer, so that the fields a test does
    // not set hold their defaults before the record is stored.
    template <class Record>
    static ResID AddRecord(CPResourceSet& set, const char* name, void (*init)(Record&), ResID id = 0)
    {
        Record r;
        init(r);
        return AddGroupRecord(set, name, r, id);
    }
    // Type 1 is a client and type 2 a supplier, which decides whether the third party becomes a
    // column of the receipts' table or of the expenses' one.
    static ResID AddTiers(CPResourceSet& set, const char* name, uint8_t type, ResID id = 0)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        return AddGroupRecord(set, name, t, id);
    }
    // An operation of the account in euros in March 2024 with its deal and third party.
    void AddWith(double montant, ResID categorie, ResID affectation, ResID affaire, ResID tiers)
    {
        Operation op = MakeOp("x", montant, kOpEngage);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::affaire, affaire);
        op.Set(Operation::tiers, tiers);
        op.Set(Operation::date, CPMakeDate(12, 3, 2024));
        op.Set(Operation::mois, int16_t(3));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    // First month and year, then last month and year, both ends included: 3, 2024, 5, 2024 is a
    // period of three months.
    template <class Table>
    static void SetPeriod(Table& table, uint16_t fm, uint16_t fy, uint16_t lm, uint16_t ly)
    {
        table.SetPeriod(CPMonthPeriod(fm, fy, lm, ly));
    }

    // Ids of the group's own records, the ones a table's rows and columns return. The accounts'
    // ids are not kept here.
    ResID loyer = 0, ventes = 0, chantierA = 0, chantierB = 0;
};

// Changing the line mode must only read the totals in another way. The listener proves it: the
// five modes run through without one walk of the accounts, whereas a change of VAT choice has to
// walk them.
TEST_P(UserSuiviCroiseTest, CellsFollowTheLineModesWithoutWalkingAgain)
{
    Result table(group, false);
    SetPeriod(table, 1, 2024, 12, 2024);
    // Loyer, Ventes, "Non défini"; Chantier A, Chantier B, "Non défini".
    ASSERT_EQ(table.GetAnalyseRows().CountItems(), 3);
    ASSERT_EQ(table.GetAnalyseColumns().CountItems(), 3);
    Str255 text;
    table.GetAnalyseColumns().GetItemTitle(3, text, nullptr, nullptr);
    EXPECT_EQ(CPPStringToUTF8String(text), "Non défini");

    // The listener is added after the period is set, so the walks that the period itself caused
    // are not in the count.
    Walks walks;
    // One totalizer for each period: the one shown, the year before and two years before. Modes 4
    // and 5 read the older ones, which are kept filled in the other modes too.
    for (int16_t back = 0; back <= 2; ++back)
        table.GetTotaux(back).AddListener(&walks);
    struct Case {
        int16_t mode, line, column, k;
        double value;
    } cases[] = {
        // 800 committed euros and 110 planned dollars; "Inconnue" under none,
        // and "chantier b", the group's names being matched exactly.
        {1, 1, 1, 1, -900}, {1, 1, 3, 1, -50},  {1, 2, 2, 1, 0},    {1, 2, 3, 1, 2000}, {1, 3, 1, 1, -40},
        {1, 1, 4, 1, -950}, {1, 4, 1, 1, -940}, {1, 4, 3, 1, 1950}, {1, 4, 4, 1, 1010},
        {2, 1, 1, 1, -900}, {2, 1, 1, 2, 0},    {2, 2, 3, 1, 0},    {2, 2, 3, 2, 2000},
        {3, 1, 1, 1, -100}, {3, 1, 1, 2, -800}, {3, 1, 1, 3, 0},
        {4, 1, 1, 1, -900}, {4, 1, 1, 2, -200},
        {5, 1, 3, 1, -50},  {5, 1, 3, 2, 0},    {5, 1, 3, 3, -300}, {5, 4, 4, 3, -300},
    };
    for (const Case& c : cases) {
        // The mode commands follow one another from mode 1, so mode 5 is the first command plus 4.
        // The rows are grouped by mode and a command is sent for each row, so choosing the current
        // mode again must not walk either.
        table.DoCommand(CPCommandID(kAnalyseFirstModeCommand + c.mode - 1));
        EXPECT_DOUBLE_EQ(Cell(table, c.line, c.column, c.k), c.value)
            << "mode " << c.mode << " line " << c.line << " column " << c.column << " k " << c.k;
    }
    EXPECT_EQ(walks.count, 0);
    bool enabled = false, marked = false;
    // The loop ended on mode 5, whose command is therefore the one marked.
    table.GetCommandStatus(kAnalyseFirstModeCommand + 4, enabled, marked);
    EXPECT_TRUE(marked);

    // Planned hidden: the planned line of mode 3 reads 0.
    table.DoCommand(CPCommandID(kAnalyseFirstModeCommand + 2));
    // The command is a toggle. Sent a second time below, it shows the planned operations again,
    // which the dollar values at the end include.
    table.DoCommand(kUserModulePlannedCommand);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1, 1), 0);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1, 2), -800);
    table.DoCommand(kUserModulePlannedCommand);

    // "HT" again walks nothing, "TTC" walks the three periods again.
    table.DoCommand(kAnalyseHTCommand);
    EXPECT_EQ(walks.count, 0);
    table.DoCommand(kAnalyseTTCCommand);
    // Three is one walk for each of the three totalizers listened to, not one for each account.
    EXPECT_EQ(walks.count, 3);
    EXPECT_TRUE(table.IsAmountsTTC());

    // Shown in dollars, every line converts, the totals with them.
    table.DoCommand(CPCommandID(kAnalyseFirstModeCommand));
    table.SetCurrency(DeviseCode::FromText("USD"));
    // -900 euros at 1.1 make -990 dollars. The total is converted from the same 1010 euros as
    // before.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -990);
    EXPECT_DOUBLE_EQ(Cell(table, 4, 4), 1010 * 1.1);
}

// The table stays open while the accounts, their place in the analyses and the rates change under
// it. No period or mode is set again, so each new value has to come from the table's own
// listening.
TEST_P(UserSuiviCroiseTest, TheTotalsFollowTheAccounts)
{
    Result table(group, false);
    SetPeriod(table, 1, 2024, 12, 2024);
    ASSERT_DOUBLE_EQ(Cell(table, 1, 1), -900);
    // An operation added in March counts at once; one of another month does not.
    Add(courant, -100, kOpPointe, 301, 501);
    Add(courant, -100, kOpPointe, 301, 501, CPMakeDate(5, 1, 2025));
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -1000);
    // The dollars' account taken out of the analyses leaves the totals, and back in returns.
    int16_t position = 0;
    ASSERT_TRUE(group.FindCompteIndex(carte, position));
    group.SetCompteOfKind(position, 5, false);
    // Without the card's -100 the cell keeps -800 - 100 = -900, the same figure as at the start
    // but made of other operations. The next check, where the card's -50 was alone, shows that the
    // account has really gone.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -900);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 3), 0);
    group.SetCompteOfKind(position, 5, true);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -1000);
    // A rate of the group changed: every total counted again.
    Devise usd;
    InitDevise(usd);
    const ResID usdId = group.GetDeviseIdByCode(DeviseCode::FromText("USD"));
    // The whole record is read first and written back, so that only the rate changes and the
    // currency keeps its code and other fields.
    group.GetDevisesSet()->TryReadResource(usdId, &usd, int32_t(sizeof(usd)));
    usd.Set(Devise::base, 1.0);
    group.GetDevisesSet()->WriteResource(usdId, &usd, int32_t(sizeof(usd)));
    // With a base of 1.0 a dollar is worth a euro: -800 - 100 - 110 = -1010.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -1010);
}

// A period across two years names the year on both months; within one year it is written once, at
// the end. The last word follows the VAT choice at the time the title is asked.
TEST_P(UserSuiviCroiseTest, TheTitleNamesTheGroupThePeriodAndTheVatChoice)
{
    ByCategories table(group, false);
    SetPeriod(table, 11, 2024, 2, 2025);
    EXPECT_EQ(Title(table), GroupName() + " (Suivi des affectations par catégories) - Novembre 2024/Février 2025 - HT");
    SetPeriod(table, 1, 2024, 12, 2024);
    table.SetAmountsTTC(true);
    EXPECT_EQ(Title(table), GroupName() + " (Suivi des affectations par catégories) - Janvier/Décembre 2024 - TTC");
    // Allocations by categories: no none line on either axis.
    EXPECT_EQ(table.GetAnalyseRows().CountItems(), 2);
    EXPECT_EQ(table.GetAnalyseColumns().CountItems(), 2);
}

// The list and the cell are worked out by different code, so they are compared place by place: a k
// of 0 takes the whole cell, a higher k just the operations of that line in the current mode.
TEST_P(UserSuiviCroiseTest, TheDetailListsWhatTheCellCounts)
{
    Result table(group, false);
    SetPeriod(table, 1, 2024, 12, 2024);
    std::vector<double> amounts;
    // The operations are -800 and -110. Those of 2022 and 2023 are under the same category but
    // outside the period.
    EXPECT_EQ(Listed(table, 1, 1, 0, &amounts), 2); // Loyer, Chantier A, in both accounts
    EXPECT_EQ(Listed(table, 1, 3, 0), 1);           // "Inconnue", counted under none
    EXPECT_EQ(Listed(table, 3, 1, 0), 1);           // no category
    EXPECT_EQ(Listed(table, 2, 2, 0), 0);           // "chantier b" is not "Chantier B"...
    EXPECT_EQ(Listed(table, 2, 3, 0), 1);           // ...and is listed where it counts
    // -800, 2000 and -40 in euros, -110 and -55 in dollars.
    EXPECT_EQ(Listed(table, 4, 4, 0), 5);           // the whole table
    EXPECT_EQ(Listed(table, 5, 1, 0), -1);

    // Mode 2 "Dépense": negative amounts only; mode 3 "Engagé": committed only.
    table.SetDisplayMode(2);
    // The total row ignores the category: -800, -40 and -110 are the negative amounts of Chantier
    // A.
    EXPECT_EQ(Listed(table, 4, 1, 1), 3);
    EXPECT_EQ(Listed(table, 4, 1, 2), 0);
    // The -55 of "Inconnue" is the one negative amount without a known allocation. Only its sign
    // is checked here.
    EXPECT_EQ(Listed(table, 4, 3, 1, &amounts), 1);
    EXPECT_EQ(amounts.size() == 1 && amounts[0] < 0, true);
    EXPECT_EQ(Listed(table, 4, 3, 2, &amounts), 1);
    EXPECT_EQ(amounts, std::vector<double>({2000}));
    table.SetDisplayMode(3);
    EXPECT_EQ(Listed(table, 1, 1, 2, &amounts), 1);
    EXPECT_EQ(amounts, std::vector<double>({-800}));
    // Mode 5, line 3: the same months two years before.
    table.SetDisplayMode(5);
    // The period of 2024 moved back two years reaches March 2022, where Loyer has -300 without
    // allocation.
    EXPECT_EQ(Listed(table, 1, 3, 3, &amounts), 1);
    EXPECT_EQ(amounts, std::vector<double>({-300}));

    // Without a none column a row's total leaves out the operations without
    // category, as the table does.
    ByCategories byCategories(group, false);
    SetPeriod(byCategories, 1, 2024, 12, 2024);
    // Rows are allocations here: Chantier A has -900 under Loyer, and its -40 without category
    // would make -940 if the total took it in.
    EXPECT_DOUBLE_EQ(Cell(byCategories, 1, 3), -900);
    EXPECT_EQ(Listed(byCategories, 1, 3, 0), 2);
    // The 2000 is missing as well, because "chantier b" belongs to no row of the group and this
    // table has no none row.
    EXPECT_EQ(Listed(byCategories, 3, 3, 0), 2); // Loyer in A, in both accounts

    // A category renamed keeps its open detail.
    std::unique_ptr<QLMDetailFilter> filter(table.GetTable().NewDetailFilter(1, 1, 0));
    QLMDetailRecorder detail;
    detail.Open(std::move(filter));
    Str255 name;
    // The rename goes through the group while the filter is open, so the filter has to follow the
    // category to its new name to find both operations again.
    group.RenameCategorie(loyer, CPUTF8StringToPString("Loyers", name));
    // The recorder keeps what it was given. Without this the rows of the first opening would still
    // be counted after the second Load.
    detail.rows.clear();
    detail.Filter().Load();
    EXPECT_EQ(detail.Amounts(kDetailOperation).size(), 2u);
    Str255 description;
    detail.Filter().GetDescription(description);
    EXPECT_NE(CPPStringToUTF8String(description).find("Loyers"), std::string::npos);
}

// Once split, an operation counts for what remains under its own category and allocation, and each
// part counts under those of the part. Neither amount may be counted twice.
TEST_P(UserSuiviCroiseTest, ASplitPartCountsAndListsUnderItsOwnResources)
{
    Result table(group, false);
    SetPeriod(table, 1, 2024, 12, 2024);
    // -100 under Loyer and Chantier A, of which -30 under Ventes without allocation.
    Operation op = MakeOp("partage", -100, kOpPointe);
    op.Set(Operation::categorie, 301);
    op.Set(Operation::affectation, 501);
    // The month has to be in the period, or neither the operation nor its part would reach the
    // cells.
    op.Set(Operation::mois, 3);
    uint32_t position = 0, sousPosition = 0;
    courant.AddOperation(op, position, false);
    // The stored operation is read back at the position AddOperation gave, so the part starts from
    // what the account really holds.
    courant.ReadOperation(position, op);
    SousOperation part;
    InitSousOperationFromOperation(part, op);
    // The part begins as a copy of the operation's fields; its category and allocation are
    // replaced because they would otherwise send it to the same cell as the rest.
    part.Set(SousOperation::montant, -30.0);
    part.Set(SousOperation::categorie, 302);
    part.Set(SousOperation::affectation, 0);
    courant.AddSousOperation(position, part, sousPosition);
    // Of the -100, -70 stay in Loyer by Chantier A and -30 go to Ventes without allocation.
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -900 - 70);
    EXPECT_DOUBLE_EQ(Cell(table, 2, 3), 2000 - 30);
    std::unique_ptr<QLMDetailFilter> filter(table.GetTable().NewDetailFilter(2, 3, 0));
    QLMDetailRecorder detail;
    detail.Open(std::move(filter));
    // The part is listed alone. The operation it belongs to is under Loyer, so it must not appear
    // among the operations of this cell.
    EXPECT_EQ(detail.Amounts(kDetailSousOperation), std::vector<double>({-30}));
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>({2000}));
}

// The period keeps its first month and moves its last one. Starting in March 2024, 12 months end
// in February 2025. A cancelled question, a negative count or one past the last possible month
// leaves the period as it was.
TEST_P(UserSuiviCroiseTest, TheMonthCountAskedKeepsThePeriodWhenItCannotHoldIt)
{
    Result table(group, false);
    SetPeriod(table, 3, 2024, 5, 2024);
    struct Case {
        std::optional<int32_t> answer;
        int32_t months;
    } cases[] = {
        {std::nullopt, 3}, {-2, 3}, {12, 12},
        {0, 1},   // the shortest period a month period holds
        {191, 191}, // to January 2040, the last month a date holds whole
        {192, 191},
    };
    // The cases run on one table in order, each from the period the previous one left: 192 is
    // refused and shows 191 because that was the last count accepted.
    for (const Case& c : cases) {
        table.answer = c.answer;
        table.DoCommand(kQLMAskMonthCountCommand);
        // -99 only labels the cancelled case in a failure message; it is not passed to the table.
        EXPECT_EQ(table.GetMonthCount(), c.months) << (c.answer ? *c.answer : -99);
        uint16_t m = 0, y = 0;
        table.GetPeriod().GetStartMonth(m, y);
        EXPECT_EQ(std::vector<int>({m, y}), std::vector<int>({3, 2024}));
    }
}

// The period and the display mode pass from one table to the next through a record of the group. A
// registered table leaves its own there when it is closed, and a table of another kind reads them
// when it is built.
TEST_P(UserSuiviCroiseTest, TheTablesShareOneSettingsRecord)
{
    {
        Receipts receipts(group, true);
        // Registering puts the table in the slot of its kind, and its destruction has to empty it,
        // or the group would keep a pointer to a table that is gone.
        EXPECT_EQ(group.GetModuleSlot(int(QLMUserModuleSlot::kRecettesAffectations)), &receipts);
        // Receipt categories only, no none row; a none column.
        EXPECT_EQ(receipts.GetAnalyseRows().CountItems(), 1);
        // Chantier A, Chantier B and the none column; the total is not counted as an item.
        EXPECT_EQ(receipts.GetAnalyseColumns().CountItems(), 3);
        SetPeriod(receipts, 9, 2023, 3, 2024);
        receipts.SetDisplayMode(3);
        // Not registered: reads the record and writes nothing back.
        ByCategories other(group, false);
        // The period is set on a table that is destroyed before receipts, so the values read
        // further down show that January 2020 did not get into the record.
        other.SetPeriod(CPMonthPeriod(1, 2020, 1, 2020));
    }
    EXPECT_EQ(group.GetModuleSlot(int(QLMUserModuleSlot::kRecettesAffectations)), nullptr);
    Result next(group, false);
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    next.GetPeriod().GetStartMonth(fm, fy);
    next.GetPeriod().GetEndMonth(lm, ly);
    EXPECT_EQ(std::vector<int>({fm, fy, lm, ly}), std::vector<int>({9, 2023, 3, 2024}));
    EXPECT_EQ(next.GetDisplayMode(), 3);
    EXPECT_DOUBLE_EQ(Cell(next, 1, 1, 2), -800); // computed for that period at once
}

// Commands on a resource need a selected line that stands for one. Both axes can be selected at
// once, and then the row wins.
TEST_P(UserSuiviCroiseTest, TheEditCommandsActOnASelectedResourceLine)
{
    Result table(group, false);
    // The flag starts at true so that the call itself has to clear it.
    bool enabled = true, marked = false;
    table.GetCommandStatus(kAnalyseDeleteCommand, enabled, marked);
    EXPECT_FALSE(enabled);
    // The none line and "Total" hold no resource.
    for (int16_t line : {3, 4}) {
        table.selectedRows = {line};
        table.GetCommandStatus(QLMUserSuiviCroise::kRenameCommand, enabled, marked);
        EXPECT_FALSE(enabled) << line;
    }
    table.selectedRows = {};
    table.selectedColumns = {2};
    ResID id = 0;
    // The two axes are asked separately: with only a column selected, the row has no answer and
    // the column gives the group's id.
    EXPECT_FALSE(table.GetSelectedRowResource(id));
    ASSERT_TRUE(table.GetSelectedColumnResource(id));
    EXPECT_EQ(id, chantierB);
    // A row selected comes first: renaming it asks its new name.
    table.selectedRows = {1};
    // The name typed must be ready before the command is sent, because the command asks for it
    // while it runs.
    presenter.typed = "Loyer bureau";
    table.DoCommand(QLMUserSuiviCroise::kRenameCommand);
    Str255 name;
    // The name is read from the group's set, which shows that the rename reached the record and
    // not just the table's display.
    group.GetCategoriesSet()->GetResourceName(loyer, name);
    EXPECT_EQ(std::string(CPPStringView(name)), "Loyer bureau");
}

// The grid is read here as a display reads it, by preparing a line and then asking for its cells.
// A change in an account must refill the lines concerned at the next preparation, the total line
// included.
TEST_P(UserSuiviCroiseTest, AChangedRowIsFilledAgainWithTheTotalsWhenTheTableIsNextRead)
{
    Result table(group, false);
    SetPeriod(table, 1, 2024, 12, 2024);
    CPTable& grid = table.GetTable();
    auto read = [&](int16_t line, int16_t column) {
        // Preparing comes first: the cell calls after it return what that line was filled with.
        // Leaving it out could hand back values from before the change.
        grid.PrepareLine(line);
        return line > 3 ? grid.GetCellSecondValue(column, 1, nullptr, nullptr, nullptr)
                        : grid.GetCellValue(line, column, 1, nullptr, nullptr, nullptr);
    };
    ASSERT_DOUBLE_EQ(read(1, 1), -900);
    ASSERT_DOUBLE_EQ(read(4, 4), 1010);
    // Loyer's cell and its totals, then an operation moved from Loyer to the none row.
    Add(courant, -10, kOpPointe, 301, 501);
    // -10 more in Loyer by Chantier A moves four figures: the cell from -900 to -910, its row
    // total from -950 to -960, its column total from -940 to -950 and the grand total from 1010 to
    // 1000.
    EXPECT_DOUBLE_EQ(read(1, 1), -910);
    EXPECT_DOUBLE_EQ(read(1, 4), -960);
    EXPECT_DOUBLE_EQ(read(4, 1), -950);
    EXPECT_DOUBLE_EQ(read(4, 4), 1000);
    Operation op;
    uint32_t position = 0;
    // Operations are numbered from 1 and the call returns false past the last one, which ends the
    // loop. The position it fills in is what ChangeOperation needs, not the index i.
    for (int32_t i = 1; courant.GetOperationAt(i, op, position); ++i)
        if (op.Get(Operation::montant) == -800) {
            op.Set(Operation::categorie, 0);
            courant.ChangeOperation(position, op);
        }
    // Loyer loses the -800 and keeps -910 + 800 = -110, the none row goes from -40 to -840. The
    // grand total stays at 1000, since the operation only changed rows.
    EXPECT_DOUBLE_EQ(read(1, 1), -110);
    EXPECT_DOUBLE_EQ(read(3, 1), -840);
    EXPECT_DOUBLE_EQ(read(2, 3), 2000);
    EXPECT_DOUBLE_EQ(read(4, 4), 1000);
}

// The none line is decided for each axis: deals by third parties have a none column but no none
// row, so an operation without a deal is absent even from the totals.
TEST_P(UserSuiviCroiseTest, DealsByThirdPartiesHaveAColumnForTheOperationsWithoutOne)
{
    UserAffaire affaire;
    InitUserAffaire(affaire);
    UserTiers tiers;
    InitUserTiers(tiers);
    // One record of each kind in the group and its namesake in the euro account, 701 and 801,
    // which the operations refer to.
    const ResID chantier = AddGroupRecord(*group.GetAffairesSet(), "Chantier", affaire);
    const ResID durand = AddGroupRecord(*group.GetTiersSet(), "Durand", tiers);
    const ResID cChantier = AddGroupRecord(*courant.GetAffairesSet(), "Chantier", affaire, 701);
    const ResID cDurand = AddGroupRecord(*courant.GetTiersSet(), "Durand", tiers, 801);
    auto add = [&](double montant, ResID a, ResID t) {
        Operation op = MakeOp("x", montant, kOpPointe);
        op.Set(Operation::affaire, a);
        op.Set(Operation::tiers, t);
        op.Set(Operation::date, CPMakeDate(10, 3, 2024));
        op.Set(Operation::mois, 3);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    };
    add(-100, cChantier, cDurand);
    add(-40, cChantier, 0);
    // Without a deal, this one has no row. If it were counted, the total of Chantier would still
    // be -140 but the table's own total would be off by 7.
    add(-7, 0, cDurand);

    using ByTiers = Shown<QLMUserAffairesTiersSuiviCroise>;
    using ByCategories = Shown<QLMUserAffairesCategoriesSuiviCroise>;
    {
        ByTiers table(group, true);
        SetPeriod(table, 1, 2024, 12, 2024);
        EXPECT_EQ(Title(table), GroupName() + " (Suivi des affaires par tiers) - Janvier/Décembre 2024 - HT");
        // Chantier; Durand and "Non défini" (then Total): no row for the operations without a deal.
        ASSERT_EQ(table.GetAnalyseRows().CountItems(), 1);
        ASSERT_EQ(table.GetAnalyseColumns().CountItems(), 2);
        Str255 text;
        table.GetAnalyseColumns().GetItemTitle(2, text, nullptr, nullptr);
        EXPECT_EQ(CPPStringToUTF8String(text), "Non défini");
        EXPECT_EQ(table.GetRowSet()->GetIdAtIndex(1), chantier);
        EXPECT_EQ(table.GetColumnSet()->GetIdAtIndex(1), durand);
        EXPECT_DOUBLE_EQ(Cell(table, 1, 1), -100);
        EXPECT_DOUBLE_EQ(Cell(table, 1, 2), -40);
        // Column 3 is the total, -100 - 40 = -140, the none column being part of it.
        EXPECT_DOUBLE_EQ(Cell(table, 1, 3), -140);
        std::vector<double> amounts;
        EXPECT_EQ(Listed(table, 1, 2, 0, &amounts), 1);
        EXPECT_EQ(amounts, std::vector<double>{-40});
        // Changed just before the table is closed, so that the period left to the next one differs
        // from the period tested above.
        SetPeriod(table, 3, 2024, 5, 2024);
    }
    // The next deal table opens on the period the last one left.
    ByCategories next(group, false);
    // The title alone tells which period the table opened on, as none was set on it.
    EXPECT_EQ(Title(next), GroupName() + " (Suivi des affaires par catégories) - Mars/Mai 2024 - HT");
    EXPECT_EQ(next.GetAnalyseColumns().CountItems(), 2); // Loyer, Ventes
    Shown<QLMUserAffairesAffectationsSuiviCroise> byAllocations(group, false);
    EXPECT_EQ(byAllocations.GetAnalyseColumns().CountItems(), 2); // Chantier A, Chantier B
}

// The tables against deals and third parties, each with its own title, module
// id, slot and none lines: a receipt of deal "Nord" for client "Dupont" on
// "Chantier A", and an expense of that deal for supplier "Fournil" without
// allocation, each counted in its cell.
TEST_P(UserSuiviCroiseTest, TheTablesOfDealsAndThirdPartiesCountTheirOwnCells)
{
    CPResourceSet& affaires = *group.GetAffairesSet();
    CPResourceSet& tiers = *group.GetTiersSet();
    AddRecord<UserAffaire>(affaires, "Nord", &InitUserAffaire);
    AddRecord<UserAffaire>(affaires, "Sud", &InitUserAffaire);
    AddTiers(tiers, "Dupont", 1);
    AddTiers(tiers, "Fournil", 2);
    const ResID cNord = AddRecord<UserAffaire>(*courant.GetAffairesSet(), "Nord", &InitUserAffaire, 701);
    const ResID cDupont = AddTiers(*courant.GetTiersSet(), "Dupont", 1, 801);
    const ResID cFournil = AddTiers(*courant.GetTiersSet(), "Fournil", 2, 802);
    Str255 text;
    // The accounts' ids are looked up by name in the account's own sets, because the fixture keeps
    // just the group's.
    const ResID cVentes = courant.GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Ventes", text));
    const ResID cLoyer = courant.GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Loyer", text));
    const ResID cA = courant.GetAffectationsSet()->GetIdOfName(CPUTF8StringToPString("Chantier A", text));
    // The receipt carries an allocation and the expense none, so the expense shows up in tables of
    // deals or third parties and stays out of the Chantier A cells.
    AddWith(1000, cVentes, cA, cNord, cDupont);
    AddWith(-300, cLoyer, 0, cNord, cFournil);

    // What one kind of table has to show. Several kinds share a module id, so the slot is what
    // tells them apart in the group.
    struct Case {
        std::function<std::unique_ptr<QLMUserSuiviCroise>()> make;
        const char* title;
        int16_t moduleId;
        QLMUserModuleSlot slot;
        int16_t rows, columns; // with their none lines
        int16_t line, column;
        double cell;
    };
    using Slot = QLMUserModuleSlot;
    // The argument is a null pointer used for its type alone and is not dereferenced. What comes
    // back is a function that builds a registered table of that type when its case runs, so that
    // one table is open at a time.
    auto make = [this](auto* kind) {
        using Table = std::remove_pointer_t<decltype(kind)>;
        return [this] { return std::unique_ptr<QLMUserSuiviCroise>(new Shown<Table>(group, true)); };
    };
    const Case cases[] = {
        // Against the allocations: Loyer by Chantier A holds the account's -800 and the card's -100.
        {make((QLMUserRecettesAffectationsSuiviCroise*)nullptr), " (Suivi des recettes par affectations)", 1049,
         Slot::kRecettesAffectations, 1, 3, 1, 1, 1000},
        {make((QLMUserDepensesAffectationsSuiviCroise*)nullptr), " (Suivi des dépenses par affectations)", 1050,
         Slot::kDepensesAffectations, 1, 3, 1, 1, -900},
        {make((QLMUserCategoriesAffectationsSuiviCroise*)nullptr), " (Suivi du résultat par affectations)", 1051,
         Slot::kCategoriesAffectations, 3, 3, 1, 1, -900},
        {make((QLMUserAffectationsAffairesSuiviCroise*)nullptr), " (Suivi des affectations par affaires)", 1034,
         Slot::kAffectationsAffaires, 2, 2, 1, 1, 1000},
        {make((QLMUserAffectationsTiersSuiviCroise*)nullptr), " (Suivi des affectations par tiers)", 1034,
         Slot::kAffectationsTiers, 2, 3, 1, 1, 1000},
        {make((QLMUserRecettesAffairesSuiviCroise*)nullptr), " (Suivi des recettes par affaires)", 1049,
         Slot::kRecettesAffaires, 1, 3, 1, 1, 1000},
        {make((QLMUserRecettesClientsSuiviCroise*)nullptr), " (Suivi des recettes par clients)", 1049,
         Slot::kRecettesClients, 1, 1, 1, 1, 1000},
        {make((QLMUserDepensesAffairesSuiviCroise*)nullptr), " (Suivi des dépenses par affaires)", 1050,
         Slot::kDepensesAffaires, 1, 3, 1, 1, -300},
        {make((QLMUserDepensesFournisseursSuiviCroise*)nullptr), " (Suivi des dépenses par fournisseurs)", 1050,
         Slot::kDepensesFournisseurs, 1, 1, 1, 1, -300},
        {make((QLMUserCategoriesAffairesSuiviCroise*)nullptr), " (Suivi du résultat par affaires)", 1051,
         Slot::kCategoriesAffaires, 3, 3, 1, 1, -300},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QLMUserSuiviCroise> table = c.make();
        // Set each time, because a table opens on the period stored by an earlier one, and the
        // cells are expected for 2024.
        SetPeriod(*table, 1, 2024, 12, 2024);
        // A search limited to position 0 tests the beginning of the title; the period and VAT
        // choice after it are checked elsewhere.
        EXPECT_EQ(Title(*table).rfind(GroupName() + c.title + " - ", 0), 0u) << Title(*table);
        EXPECT_EQ(table->GetModuleId(), c.moduleId) << c.title;
        EXPECT_EQ(group.GetModuleSlot(int(c.slot)), table.get()) << c.title;
        EXPECT_EQ(table->GetAnalyseRows().CountItems(), c.rows) << c.title;
        EXPECT_EQ(table->GetAnalyseColumns().CountItems(), c.columns) << c.title;
        EXPECT_DOUBLE_EQ(Cell(*table, c.line, c.column), c.cell) << c.title;
        // The table has to be destroyed before the slot is looked at again, since it is the
        // destruction that empties it.
        table.reset();
        EXPECT_EQ(group.GetModuleSlot(int(c.slot)), nullptr) << c.title;
    }
}

// Type 0 is neither expense nor receipt. Such a category would be lost from both tables of one
// kind, and the result table is where its amounts can be seen.
TEST_P(UserSuiviCroiseTest, ACategoryWithoutTypeIsARowOfTheResultTablesOnly)
{
    const ResID divers = AddCategorie(*group.GetCategoriesSet(), "Divers", 0);
    // The account gets its own "Divers" under id 303, and the operation refers to that id. It has
    // no allocation, so it falls in the none column, which is column 3.
    Add(courant, -25, kOpPointe, AddCategorie(*courant.GetCategoriesSet(), "Divers", 0, 303), 0);
    Receipts receipts(group, false);
    Shown<QLMUserDepensesAffectationsSuiviCroise> expenses(group, false);
    Result result(group, false);
    for (QLMUserSuiviCroise* table : std::initializer_list<QLMUserSuiviCroise*>{&receipts, &expenses, &result})
        SetPeriod(*table, 1, 2024, 12, 2024);
    EXPECT_EQ(receipts.GetAnalyseRows().CountItems(), 1);
    EXPECT_EQ(expenses.GetAnalyseRows().CountItems(), 1);
    // Loyer, Ventes, Divers and the none row.
    ASSERT_EQ(result.GetAnalyseRows().CountItems(), 4);
    EXPECT_EQ(result.GetRowSet()->GetIdAtIndex(3), divers);
    EXPECT_DOUBLE_EQ(Cell(result, 3, 3), -25);
}

// The settings are shared beyond the cross tables: the cross balance, a different class, leaves
// its period and mode to them when it is closed.
TEST_P(UserSuiviCroiseTest, TheCrossBalanceClosedOnThreeMonthsOpensTheNextCrossTableOnThem)
{
    class Balance : public QLMUserBilanCroise {
    public:
        using QLMUserBilanCroise::QLMUserBilanCroise;
        CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    };
    {
        // Registered, as a table that is not registered leaves the record alone. The block ends
        // its life before the next table is built.
        Balance balance(group, true);
        balance.SetPeriod(CPMonthPeriod(2, 2024, 4, 2024));
        // The period is set directly on the balance, which is then told of the change, as a
        // display would do after the user has chosen one.
        balance.PeriodChanged();
        balance.SetDisplayMode(4);
    }
    Receipts next(group, false);
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    next.GetPeriod().GetStartMonth(fm, fy);
    next.GetPeriod().GetEndMonth(lm, ly);
    EXPECT_EQ(std::vector<int>({fm, fy, lm, ly}), std::vector<int>({2, 2024, 4, 2024}));
    EXPECT_EQ(next.GetDisplayMode(), 4);
    EXPECT_EQ(Title(next), GroupName() + " (Suivi des recettes par affectations) - Février/Avril 2024 - HT");
}

// The tests run once each, on a group held in memory. Without this line the parameterised tests
// above would have no case to run.
INSTANTIATE_TEST_SUITE_P(Memory, UserSuiviCroiseTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace file_qlm_user_suivi_croise_test
