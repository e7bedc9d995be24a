// The group's dashboard over one account with a receipt from a client, a
// planned rent to a supplier, a committed saving, a receipt a year before,
// and seven quotes of which three became unpaid, overdue invoices: the
// eighteen rows by display mode, the running result, the counts of mode 2,
// the column titles and averages, the states shown, the operations or the
// sales documents behind a cell, and the settings kept by the group's own.
#include "business/analysis/QLMUserTdB.h"
#include "core/CPDate.h"
#include "group/QLMUserModelObject.h"
#include "records/Categorie.h"
#include "records/UserTiersRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <optional>

namespace file_qlm_user_tdb_test {

namespace {

class Shown : public QLMUserTdB {
public:
    using QLMUserTdB::QLMUserTdB;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    void OpenSalesDocuments(const QLMFacturesQuickFilter& documents) override { opened.push_back(documents); }
    bool AskCount(int32_t& count) override
    {
        if (!answer)
            return false;
        count = *answer;
        return true;
    }
    std::vector<QLMFacturesQuickFilter> opened;
    std::optional<int32_t> answer;
};

enum Row : int16_t {
    kRecettes = 1, kDepenses, kEpargne, kSuivi, kCumule, kClients, kFournisseurs, kAssocies, kAutres, kTous,
    kEncoursClients, kEncoursFournisseurs, kDifference, kCA, kDevis, kConcretises, kEncours, kEchues
};

class UserTdBTest : public QLMTwoAccountsInRealGroup {
protected:
    UserTdBTest()
    {
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            for (uint8_t kind : {5, 16, 21})
                group.SetCompteOfKind(position, kind, true);
        }
        OpenBoth();
        group.GetTotaux()->SetToday(CPMakeDate(10, 4, 2024));
        // The account names its records under ids of its own.
        const ResID ventes = Both("Ventes", 2, 301), loyer = Both("Loyer", 1, 302), livret = Both("Livret", 3, 303);
        const ResID dupont = BothTiers("Dupont", 1, 401), martin = BothTiers("Martin", 2, 402);
        Add(1000, kOpPointe, ventes, dupont, CPMakeDate(10, 3, 2024));
        Add(-400, kOpPrevu, loyer, martin, CPMakeDate(15, 3, 2024));
        Add(-100, kOpEngage, livret, 0, CPMakeDate(20, 4, 2024));
        Add(300, kOpPointe, ventes, 0, CPMakeDate(5, 3, 2023));
        // Seven quotes of March, three of them invoiced, unpaid, due in April.
        for (int i = 1; i <= 7; ++i) {
            QLMUserFacture f;
            InitFactureHeader(f.header);
            const bool invoiced = i <= 3;
            f.header.Set(FactureHeader::etat, uint8_t(invoiced ? 3 : 1));
            f.header.Set(FactureHeader::date, CPMakeDate(int16_t(i), 3, 2024));
            f.header.Set(FactureHeader::mois, int16_t(3));
            const std::string number = "D000" + std::to_string(i);
            f.header.SetText(FactureHeader::no_devis, std::string_view(number));
            f.header.Set(FactureHeader::date_devis, CPMakeDate(int16_t(i), 3, 2024));
            f.header.Set(FactureHeader::total_ht, 100.0);
            f.header.Set(FactureHeader::solde, 100.0);
            f.header.Set(FactureHeader::echeance, CPMakeDate(30, 4, 2024));
            StoreFacture(std::move(f));
        }
    }
    ResID Both(const char* name, uint8_t type, ResID own)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        AddGroupRecord(*group.GetCategoriesSet(), name, c);
        return AddGroupRecord(*courant.GetCategoriesSet(), name, c, own);
    }
    ResID BothTiers(const char* name, uint8_t type, ResID own)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        AddGroupRecord(*group.GetTiersSet(), name, t);
        return AddGroupRecord(*courant.GetTiersSet(), name, t, own);
    }
    void Add(double montant, uint8_t status, ResID categorie, ResID tiers, CPDate date)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::tiers, tiers);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    static std::vector<double> Listed(QLMDetailFilter* filter)
    {
        if (!filter)
            return {-1};
        QLMDetailRecorder detail;
        detail.Open(std::unique_ptr<QLMDetailFilter>(filter));
        return detail.Amounts(kDetailOperation);
    }
};

TEST_P(UserTdBTest, TheEighteenRowsReadTheGroupTotalsByMode)
{
    Shown table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    QLMUserTdBTable& grid = table.GetTable();
    ASSERT_EQ(table.GetAnalyseRows().CountItems(), 18);
    ASSERT_EQ(table.GetAnalyseColumns().CountItems(), 13);
    struct Case {
        int16_t mode, row, column, k;
        double value;
    } cases[] = {
        {1, kRecettes, 3, 1, 1000},        {1, kDepenses, 3, 1, -400},          {1, kEpargne, 4, 1, -100},
        {1, kSuivi, 3, 1, 600},            {1, kSuivi, 13, 1, 500},             {1, kCumule, 3, 1, 600},
        {1, kCumule, 4, 1, 500},           {1, kCumule, 12, 1, 500},            {1, kCumule, 13, 1, 0},
        {1, kClients, 3, 1, 1000},         {1, kFournisseurs, 3, 1, -400},      {1, kAssocies, 3, 1, 0},
        {1, kTous, 3, 1, 600},             {1, kTous, 4, 1, 0},
        // Cleared operations are never outstanding.
        {1, kEncoursClients, 3, 1, 0},     {1, kEncoursFournisseurs, 3, 1, -400}, {1, kDifference, 3, 1, -400},
        {1, kCA, 3, 1, 300},               {1, kDevis, 3, 1, 700},              {1, kConcretises, 3, 1, 300.0 / 7},
        {1, kEncours, 3, 1, 300},          {1, kEchues, 3, 1, 0},               {1, kCA, 13, 1, 300},
        // Mode 2: the counts under the sales rows, 3 of 7 quotes a whole 42 %.
        {2, kCA, 3, 1, 300},               {2, kCA, 3, 2, 3},                   {2, kDevis, 3, 2, 7},
        {2, kConcretises, 3, 2, 42},       {2, kEncours, 3, 2, 3},              {2, kRecettes, 3, 2, 0},
        // Modes 3 and 4: the same month one and two years before.
        {3, kRecettes, 3, 1, 1000},        {3, kRecettes, 3, 2, 300},           {3, kRecettes, 3, 3, 0},
        {4, kRecettes, 3, 2, 300},         {4, kSuivi, 13, 2, 300},             {4, kRecettes, 3, 3, 0},
    };
    for (const Case& c : cases) {
        table.SetDisplayMode(c.mode);
        EXPECT_NEAR(grid.ComputeValue(c.row, c.column, c.k), c.value, 1e-9)
            << "mode " << c.mode << " row " << c.row << " column " << c.column << " k " << c.k;
    }

    // Only "Prévu": the planned rent alone, in the outstanding rows too.
    table.SetDisplayMode(1);
    table.SetOperationStates(true, false, false);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(kRecettes, 3, 1), 0);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(kSuivi, 3, 1), -400);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(kEncoursFournisseurs, 3, 1), -400);
    EXPECT_DOUBLE_EQ(grid.ComputeValue(kCA, 3, 1), 300);
    table.SetOperationStates(true, true, true);

    // Overdue once the due date is past the day the months are built on.
    group.GetTotaux()->SetToday(CPMakeDate(2, 5, 2024));
    EXPECT_DOUBLE_EQ(grid.ComputeValue(kEchues, 3, 1), 300);

    // Twelve months from November 2024, then "Total" and, asked, "Moyenne" = Total / 12.
    table.SetPeriod(CPMonthPeriod(11, 2024, 10, 2025));
    Str255 text;
    std::vector<std::string> titles;
    for (int16_t c = 1; c <= table.GetAnalyseColumns().CountItems(); ++c)
        titles.push_back(CPPStringToUTF8String(table.GetAnalyseColumns().GetItemTitle(c, text, nullptr, nullptr)));
    ASSERT_EQ(titles.size(), 13u);
    EXPECT_EQ(titles.front(), "Novembre 24");
    EXPECT_EQ(titles[2], "Janvier 25");
    EXPECT_EQ(titles[11], "Octobre 25");
    EXPECT_EQ(titles.back(), "Total");
    table.DoCommand(kAnalyseSummaryCommand);
    EXPECT_EQ(table.GetAnalyseColumns().CountItems(), 14);
    EXPECT_EQ(CPPStringToUTF8String(table.GetAnalyseColumns().GetItemTitle(14, text, nullptr, nullptr)), "Moyenne");
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    EXPECT_DOUBLE_EQ(grid.ComputeValue(kSuivi, 14, 1), 500.0 / 12);

    // Row titles, bold rows and separators.
    EXPECT_EQ(CPPStringToUTF8String(table.GetAnalyseRows().GetItemTitle(1, text, nullptr, nullptr)),
              "Suivi des recettes");
    EXPECT_EQ(CPPStringToUTF8String(table.GetAnalyseRows().GetItemTitle(18, text, nullptr, nullptr)),
              "Encours factures échues");
    std::vector<int16_t> separated;
    for (int16_t r = 1; r <= 18; ++r)
        if (table.GetAnalyseRows().HasSeparator(r))
            separated.push_back(r);
    EXPECT_EQ(separated, (std::vector<int16_t>{6, 11, 14, 17}));
}

TEST_P(UserTdBTest, ACellOpensItsOperationsOrItsSalesDocuments)
{
    Shown table(group, false);
    table.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    QLMUserTdBTable& grid = table.GetTable();
    const auto detail = [&](int16_t row, int16_t column, int16_t k = 0) {
        return Listed(grid.CreateCellDetailFilter(row, column, k, false));
    };
    EXPECT_EQ(detail(kRecettes, 3), std::vector<double>{1000});
    EXPECT_EQ(detail(kDepenses, 13), std::vector<double>{-400});
    // The running result: every kind of category from January to April.
    EXPECT_EQ(detail(kCumule, 4).size(), 3u);
    EXPECT_EQ(detail(kCumule, 13), std::vector<double>{-1});
    EXPECT_EQ(detail(kClients, 3), std::vector<double>{1000});
    EXPECT_EQ(detail(kEncoursClients, 3), std::vector<double>{});
    EXPECT_EQ(detail(kEncoursFournisseurs, 3), std::vector<double>{-400});
    // "Différence encours" has no detail.
    EXPECT_EQ(detail(kDifference, 3), std::vector<double>{-1});
    // Only "Prévu": the planned operation alone.
    table.SetOperationStates(true, false, false);
    EXPECT_EQ(detail(kSuivi, 13), std::vector<double>{-400});
    table.SetOperationStates(true, true, true);
    // Line 2 of mode 3: the same month a year before.
    table.SetDisplayMode(3);
    EXPECT_EQ(detail(kRecettes, 3, 2), std::vector<double>{300});
    table.SetDisplayMode(1);

    // The sales rows open their documents only when asked for a window, and only for a month.
    EXPECT_EQ(grid.CreateCellDetailFilter(kCA, 3, 0, false), nullptr);
    EXPECT_TRUE(table.opened.empty());
    EXPECT_EQ(grid.CreateCellDetailFilter(kCA, 13, 0, true), nullptr);
    EXPECT_TRUE(table.opened.empty());
    for (int16_t row = kCA; row <= kEchues; ++row)
        EXPECT_EQ(grid.CreateCellDetailFilter(row, 3, 0, true), nullptr);
    ASSERT_EQ(table.opened.size(), 5u);
    const auto flags = [](const QLMFacturesQuickFilter& d) {
        EXPECT_FALSE(d.useMonth);
        EXPECT_EQ(std::pair(d.fromMonth, d.fromYear), std::pair(d.toMonth, d.toYear));
        return std::tuple(int(d.kind), d.quotedOnly, d.unpaid, d.overdue, int(d.fromMonth), int(d.fromYear));
    };
    EXPECT_EQ(flags(table.opened[0]), std::tuple(3, false, false, false, 3, 2024));
    EXPECT_EQ(flags(table.opened[1]), std::tuple(1, false, false, false, 3, 2024));
    EXPECT_EQ(flags(table.opened[2]), std::tuple(3, true, false, false, 3, 2024));
    EXPECT_EQ(flags(table.opened[3]), std::tuple(3, false, true, false, 3, 2024));
    EXPECT_EQ(flags(table.opened[4]), std::tuple(3, false, false, true, 3, 2024));
}

TEST_P(UserTdBTest, TheModesCommandsAndSettingsAreTheDashboards)
{
    {
        Shown table(group, true);
        EXPECT_EQ(QLMGetUserModule(group, QLMUserModuleSlot::kTableauDeBord), &table);
        table.SetPeriod(CPMonthPeriod(11, 2024, 2, 2025));
        const std::pair<CPCommandID, int16_t> modes[] = {{9115, 2}, {9103, 3}, {9104, 4}, {9100, 1}};
        for (auto [command, mode] : modes) {
            EXPECT_TRUE(table.DoCommand(command));
            EXPECT_EQ(table.GetDisplayMode(), mode);
            bool enabled = false, marked = false;
            table.GetCommandStatus(command, enabled, marked);
            EXPECT_TRUE(enabled && marked) << command;
        }
        EXPECT_EQ(QLMUserTdB::LineCount(2), 2);
        EXPECT_EQ(QLMUserTdB::LineCount(3), 2);
        EXPECT_EQ(QLMUserTdB::LineCount(4), 3);
        // The frame's "Revenus, Dépenses" and "Prévu, Engagé, Pointé" are not the dashboard's.
        EXPECT_FALSE(table.DoCommand(9101));
        EXPECT_FALSE(table.DoCommand(9102));
        EXPECT_EQ(table.GetDisplayMode(), 1);
        // "Nombre de mois…": a negative count or a cancel keeps the period; 0 gives one month.
        for (std::optional<int32_t> answer : {std::optional<int32_t>(-3), std::optional<int32_t>()}) {
            table.answer = answer;
            table.DoCommand(kQLMAskMonthCountCommand);
            EXPECT_EQ(table.GetMonthCount(), 4);
        }
        table.answer = 0;
        table.DoCommand(kQLMAskMonthCountCommand);
        EXPECT_EQ(table.GetMonthCount(), 1);
        table.SetMonthCount(4);
        table.DoCommand(9104);
        table.DoCommand(kAnalyseSummaryCommand);
        Str255 title;
        table.GetTitle(title);
        Str255 name;
        EXPECT_EQ(CPPStringToUTF8String(title),
                  CPPStringToUTF8String(group.GetModelObject().GetName(name)) + " (Tableau de Bord)");
    }
    EXPECT_EQ(QLMGetUserModule(group, QLMUserModuleSlot::kTableauDeBord), nullptr);
    {
        Shown next(group, false);
        EXPECT_EQ(next.GetDisplayMode(), 4);
        EXPECT_TRUE(next.IsShowingAverages());
        uint16_t m = 0, y = 0;
        next.GetPeriod().GetStartMonth(m, y);
        EXPECT_EQ(std::pair(m, y), std::pair(uint16_t(11), uint16_t(2024)));
        EXPECT_EQ(next.GetMonthCount(), 4);
        // Not the group's: its changes stay its own.
        next.DoCommand(9100);
    }
    Shown last(group, false);
    EXPECT_EQ(last.GetDisplayMode(), 4);
}

INSTANTIATE_TEST_SUITE_P(Memory, UserTdBTest, ::testing::Values(QLMTestGroupKind::kInMemory), QLMTestGroupKindName);

} // namespace

} // namespace file_qlm_user_tdb_test
