// The third parties by month over two accounts: "Dupont" and "Martin"
// clients, "Durand" a supplier, the accounts naming their own records of
// those names. Cells by mode and state, the summary columns and the
// objective, the detail behind a cell, the commands on the selected rows and
// the settings record every third-party table shares.
#include "business/records/QLMUserTiers.h"

#include "core/CPDate.h"
#include "group/QLMUserTotaux.h"
#include "records/UserTiersRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

#include <algorithm>
#include <memory>

namespace file_qlm_user_tiers_test {

// The selection as a display would give it; refused objectives counted.
template <class Base>
class Selecting : public Base {
public:
    using Base::Base;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    std::vector<int16_t> GetSelectedItems(bool) const override { return selected; }
    std::vector<int16_t> selected;
    int refused = 0;

protected:
    void ObjectiveRefused(int16_t) override { ++refused; }
};
using TestClients = Selecting<QLMUserClients>;
using TestFournisseurs = Selecting<QLMUserFournisseurs>;

class UserTiersTest : public QLMTwoAccountsInRealGroup {
protected:
    UserTiersTest()
    {
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            for (uint8_t kind : {12, 16})
                group.SetCompteOfKind(position, kind, true);
        }
        OpenBoth();
        dupont = AddTiers(*group.GetTiersSet(), "Dupont", 1);
        martin = AddTiers(*group.GetTiersSet(), "Martin", 1);
        durand = AddTiers(*group.GetTiersSet(), "Durand", 2);
        const ResID courantDupont = AddTiers(*courant.GetTiersSet(), "Dupont", 1);
        const ResID courantDurand = AddTiers(*courant.GetTiersSet(), "Durand", 2);
        const ResID carteDupont = AddTiers(*carte.GetTiersSet(), "Dupont", 1);
        Add(courant, -300, kOpPointe, courantDupont, CPMakeDate(10, 3, 2024));
        Add(courant, 200, kOpPrevu, courantDupont, CPMakeDate(12, 3, 2024));
        Add(courant, -40, kOpEngage, courantDurand, CPMakeDate(12, 3, 2024));
        Add(carte, 50, kOpPointe, carteDupont, CPMakeDate(15, 1, 2023));
        Add(carte, 70, kOpPointe, carteDupont, CPMakeDate(15, 2, 2024));
    }
    static ResID AddTiers(CPResourceSet& set, const char* name, uint8_t type)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        return AddGroupRecord(set, name, t);
    }
    static void Add(QLMTestCompte& compte, double montant, uint8_t status, ResID tiers, CPDate date)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::tiers, tiers);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // A cell, a Total row cell and a Cumul row cell through the cache.
    static double Cell(QLMUserTiers& tiers, int16_t line, int16_t column, int16_t k = 1)
    {
        CPTable& table = tiers.GetAnalyseTable();
        table.FillCache();
        const int16_t rows = tiers.GetTiersSet()->CountResources();
        if (line == rows + 1)
            return table.GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
        if (line == rows + 2)
            return table.GetCellThirdValue(column, k, nullptr, nullptr, nullptr);
        return table.GetCellValue(line, column, k, nullptr, nullptr, nullptr);
    }
    std::vector<double> DetailAmounts(QLMUserTiers& tiers, int16_t line, int16_t column, int16_t k)
    {
        QLMDetailFilter* filter = tiers.GetTable().CreateCellDetailFilter(line, column, k, true);
        if (!filter)
            return {-1}; // none
        QLMDetailRecorder detail;
        detail.Open(std::unique_ptr<QLMDetailFilter>(filter));
        std::vector<double> out = detail.Amounts(kDetailOperation);
        std::sort(out.begin(), out.end());
        return out;
    }
    static int16_t RowOf(QLMUserTiers& tiers, ResID id)
    {
        CPResourceSet& set = *tiers.GetTiersSet();
        for (int16_t p = 1; p <= set.CountResources(); ++p)
            if (set.GetIdAtIndex(p) == id)
                return p;
        return 0;
    }
    static std::string Utf8(const std::string& macRoman)
    {
        Str255 text;
        return CPPStringToUTF8String(CPSetPString(text, macRoman));
    }
    static CPMonthPeriod Year2024() { return CPMonthPeriod(1, 2024, 12, 2024); }

    ResID dupont = 0, martin = 0, durand = 0;
};

TEST_P(UserTiersTest, CellsByModeAndStateAndTheObjective)
{
    TestClients clients(group, false);
    clients.SetPeriod(Year2024());
    ASSERT_EQ(clients.GetTiersSet()->CountResources(), 2); // the suppliers have no row
    const int16_t row = RowOf(clients, dupont);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 3), -100);
    EXPECT_DOUBLE_EQ(Cell(clients, RowOf(clients, martin), 3), 0); // a row without operations
    EXPECT_DOUBLE_EQ(Cell(clients, row, 13), -30); // "Total": 70 in February too

    // Mode 2: the expense and the receipt apart; hiding planned ones drops the receipt.
    clients.DoCommand(kAnalyseFirstModeCommand + 1);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 3, 1), -300);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 3, 2), 200);
    clients.DoCommand(kUserModulePlannedCommand);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 3, 2), 0);
    clients.DoCommand(kUserModulePlannedCommand);

    // An objective of -1000 on the expense line, while cleared operations show.
    clients.DoCommand(kAnalyseSummaryCommand);
    ASSERT_EQ(clients.GetAnalyseColumns().CountItems(), 16);
    presenter.typed = "-1000";
    EXPECT_EQ(clients.GetTable().CreateCellDetailFilter(row, 15, 1, true), nullptr);
    EXPECT_EQ(presenter.asked.back(), "Objectif mensuel pour Dupont (ex: -1000) ?");
    EXPECT_DOUBLE_EQ(clients.ReadObjective(dupont), -1000);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 14, 1), -300.0 / 12); // every month counts
    EXPECT_DOUBLE_EQ(Cell(clients, row, 15, 1), -1000);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 15, 2), 0);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 16, 1), Cell(clients, row, 14, 1) + 1000);
    clients.SetOperationStates(true, true, false);
    EXPECT_DOUBLE_EQ(Cell(clients, row, 15, 1), 0);
    clients.SetOperationStates(true, true, true);

    // An answer that is not a number is refused and keeps the objective.
    presenter.typed = "abc";
    clients.GetTable().CreateCellDetailFilter(row, 15, 1, true);
    EXPECT_EQ(clients.refused, 1);
    EXPECT_DOUBLE_EQ(clients.ReadObjective(dupont), -1000);
}

// The cells as a view reads them, from the table's cache filled by its own
// refreshes: after an operation added, a "TTC" switch (the totals gathered
// again, account by account) and an account leaving the totals and joining them.
TEST_P(UserTiersTest, TheCachedCellsFollowAChangeTheVatSwitchAndAnAccountLeavingAndJoining)
{
    TestClients clients(group, false);
    clients.SetPeriod(Year2024());
    CPTable& table = clients.GetAnalyseTable();
    const int16_t row = RowOf(clients, dupont);
    const auto cached = [&](int16_t column) {
        table.PrepareLine(row);
        return table.GetCellValue(row, column, 1, nullptr, nullptr, nullptr);
    };
    EXPECT_DOUBLE_EQ(cached(3), -100);
    EXPECT_DOUBLE_EQ(cached(2), 70);

    Operation op = MakeOp("x", 120, kOpPointe);
    op.Set(Operation::montantTva, 20.0);
    op.Set(Operation::tiers, carte.GetTiersSet()->GetIdAtIndex(1)); // the card's Dupont
    op.Set(Operation::date, CPMakeDate(20, 2, 2024));
    op.Set(Operation::mois, int16_t(2));
    uint32_t position = 0;
    carte.AddOperation(op, position, false);
    const bool ttc = clients.GetDisplayTTC();
    EXPECT_DOUBLE_EQ(cached(2), ttc ? 190 : 170);
    clients.SetDisplayTTC(!ttc);
    EXPECT_DOUBLE_EQ(cached(2), ttc ? 170 : 190);
    EXPECT_DOUBLE_EQ(cached(3), -100);

    group.GetTotaux()->OnCompteClosed(carte);
    EXPECT_DOUBLE_EQ(cached(2), 0);
    EXPECT_DOUBLE_EQ(cached(3), -100);
    group.GetTotaux()->OnCompteOpened(carte);
    EXPECT_DOUBLE_EQ(cached(2), ttc ? 170 : 190);
}

TEST_P(UserTiersTest, TheDetailOfACellListsWhatItCounts)
{
    TestClients clients(group, false);
    clients.SetPeriod(Year2024());
    const int16_t row = RowOf(clients, dupont), rows = clients.GetTiersSet()->CountResources();
    EXPECT_EQ(DetailAmounts(clients, row, 3, 0), (std::vector<double>{-300, 200}));
    EXPECT_EQ(DetailAmounts(clients, row, 13, 0), (std::vector<double>{-300, 70, 200}));
    // Mode 4: the second line of January is January a year before.
    clients.SetDisplayMode(4);
    EXPECT_EQ(DetailAmounts(clients, row, 1, 2), std::vector<double>{50});
    clients.SetDisplayMode(1);
    // The Cumul row's third month: months 1 to 3 of every client; no supplier.
    EXPECT_EQ(DetailAmounts(clients, rows + 2, 3, 0), (std::vector<double>{-300, 70, 200}));
    EXPECT_EQ(DetailAmounts(clients, rows + 1, 2, 0), std::vector<double>{70});
    // No detail for the gap, nor for the Total row's objective.
    clients.DoCommand(kAnalyseSummaryCommand);
    EXPECT_EQ(DetailAmounts(clients, row, 16, 0), std::vector<double>{-1});
    const size_t asked = presenter.asked.size();
    EXPECT_EQ(DetailAmounts(clients, rows + 1, 15, 0), std::vector<double>{-1});
    EXPECT_EQ(presenter.asked.size(), asked);
}

TEST_P(UserTiersTest, TheSelectedThirdPartiesAreDeletedAndRenamedOnlyFromThirdPartyRows)
{
    TestClients clients(group, false);
    const int16_t rows = clients.GetTiersSet()->CountResources();
    bool enabled = true, marked = false;
    for (std::vector<int16_t> selection : {std::vector<int16_t>{}, {int16_t(rows + 1)}, {int16_t(rows + 2)}})
        for (CPCommandID command : {kAnalyseDeleteCommand, kAnalyseEditCommand, kAnalyseRenameCommand,
                                    kAnalyseMergeCommand}) {
            clients.selected = selection;
            enabled = true;
            ASSERT_TRUE(clients.GetCommandStatus(command, enabled, marked));
            EXPECT_FALSE(enabled) << command;
        }

    // Used by an account: not deleted, the account named.
    clients.selected = {RowOf(clients, dupont)};
    clients.DoCommand(kAnalyseDeleteCommand);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(Utf8(presenter.shown[0]), "Impossible de supprimer ce tiers, il est utilisé dans Courant !");
    EXPECT_TRUE(group.GetTiersSet()->HasResource(dupont));

    // Renamed to another client's name: asked, then one "Martin" left.
    clients.selected = {RowOf(clients, dupont)};
    presenter.typed = "Martin";
    presenter.answer = true;
    clients.DoCommand(kAnalyseRenameCommand);
    EXPECT_FALSE(group.GetTiersSet()->HasResource(dupont));
    EXPECT_EQ(clients.GetTiersSet()->CountResources(), 1);
    Str255 name;
    EXPECT_TRUE(courant.GetTiersSet()->HasNamedResource(CPUTF8StringToPString("Martin", name)));
}

TEST_P(UserTiersTest, TheTablesShareOneSettingsRecordAndEachWritesWhatItChanged)
{
    {
        TestClients clients(group, true);
        TestFournisseurs fournisseurs(group, true);
        clients.SetDisplayMode(3);
        fournisseurs.SetDisplayMode(2);
        fournisseurs.SetDisplayTTC(true);
        // The group's third-party totals now include VAT for every table.
        EXPECT_TRUE(group.GetTotaux()->TiersAmountsIncludeTVA());
        Str255 title;
        clients.GetTitle(title);
        EXPECT_NE(CPPStringToUTF8String(title).find(" (Suivi des clients par mois) - HT"), std::string::npos)
            << CPPStringToUTF8String(title);
        EXPECT_EQ(clients.GetElementCode(), CPFourCC("eTiC"));
    } // the suppliers go first, the clients last: the mode both changed is the clients', the VAT choice the suppliers'
    QLMUserTiersPrefs prefs;
    group.GetTiersPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMUserTiersPrefs::displayMode), 3);
    EXPECT_EQ(prefs.Get(QLMUserTiersPrefs::display_ttc), 1);
    TestFournisseurs next(group, false);
    EXPECT_EQ(next.GetDisplayMode(), 3);
}

QLM_GROUP_KINDS(UserTiersTest);

} // namespace file_qlm_user_tiers_test
