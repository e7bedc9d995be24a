// The group's allocations by month over two accounts, one in euros and one
// in dollars (110 USD = 100 EUR), with "Chantier A" in both under other ids
// than the group's: its columns, the objective asked and shown, the earlier
// year of mode 4, the detail behind a cell, the VAT choice and its title,
// and the allocation commands.
#include "analyses/QLMUserAffectations.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserModelObject.h"
#include "records/CategorieRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPWindow.h"

namespace file_qlm_user_affectations_test {

namespace {

class TestAffectations : public QLMUserAffectations {
public:
    using QLMUserAffectations::QLMUserAffectations;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
    std::vector<int16_t> GetSelectedItems(bool) const override { return selected; }
    std::vector<int16_t> selected;
};

class BeepCounter : public CPPlatformServices {
public:
    explicit BeepCounter(int& beeps) : fBeeps(beeps) {}
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};

struct ScopedBeeps {
    ScopedBeeps() { CPSetPlatformServices(std::make_unique<BeepCounter>(count)); }
    ~ScopedBeeps() { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    int count = 0;
};

class UserAffectationsTest : public QLMTwoAccountsInRealGroup {
protected:
    UserAffectationsTest()
    {
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            group.SetCompteOfKind(position, 5, true);
        }
        OpenBoth();
        chantierA = AddGroupRecord(*group.GetAffectationsSet(), "Chantier A", Affectation{}, 7);
        chantierB = AddGroupRecord(*group.GetAffectationsSet(), "Chantier B", Affectation{}, 8);
        const ResID courantA = AddGroupRecord(*courant.GetAffectationsSet(), "Chantier A", Affectation{}, 3);
        const ResID carteA = AddGroupRecord(*carte.GetAffectationsSet(), "Chantier A", Affectation{}, 9);
        Add(courant, -800, kOpEngage, courantA, CPMakeDate(10, 1, 2024), -100);
        Add(courant, 300, kOpPointe, courantA, CPMakeDate(12, 1, 2024));
        Add(carte, -110, kOpPrevu, carteA, CPMakeDate(10, 1, 2023));
    }
    static void Add(QLMTestCompte& compte, double montant, uint8_t status, ResID affectation, CPDate date,
                    double tva = 0)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::montantTva, tva);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    static double Cell(QLMUserAffectations& module, int16_t line, int16_t column, int16_t k = 1)
    {
        CPTable& table = module.GetAnalyseTable();
        table.FillCache();
        const int16_t rows = module.GetAnalyseRows().CountItems();
        if (line == rows + 1)
            return table.GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
        return table.GetCellValue(line, column, k, nullptr, nullptr, nullptr);
    }
    // The operations behind a cell's line; -1 when there is no detail.
    static int Count(QLMUserAffectations& module, int16_t line, int16_t column, int16_t k)
    {
        std::unique_ptr<QLMDetailFilter> filter(module.GetTable().CreateCellDetailFilter(line, column, k, true));
        if (!filter)
            return -1;
        QLMDetailRecorder detail;
        detail.Open(std::move(filter));
        return int(detail.Amounts(kDetailOperation).size());
    }
    static std::string Title(const QLMUserAnalyse& module)
    {
        Str255 text;
        module.GetTitle(text);
        return std::string(CPPStringView(text));
    }
    std::string GroupName()
    {
        Str255 name;
        return std::string(CPPStringView(group.GetModelObject().GetName(name)));
    }

    ResID chantierA = 0, chantierB = 0;
};

TEST_P(UserAffectationsTest, ColumnsObjectiveAndTheEarlierYear)
{
    TestAffectations module(group, false);
    module.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    ASSERT_EQ(module.GetAnalyseRows().CountItems(), 2); // no row without allocation
    EXPECT_EQ(module.GetAnalyseColumns().CountItems(), 13);
    module.DoCommand(kAnalyseSummaryCommand);
    EXPECT_EQ(module.GetAnalyseColumns().CountItems(), 16);

    // Without VAT: 700 of expense committed, 300 cleared receipt in January.
    EXPECT_DOUBLE_EQ(Cell(module, 1, 1), -400);
    EXPECT_DOUBLE_EQ(Cell(module, 1, 14), -400.0 / 12);

    // The objective, a formula stored as its result, counts as cleared.
    presenter.typed = "-2*500";
    EXPECT_EQ(Count(module, 1, 15, 1), -1);
    EXPECT_EQ(presenter.asked.back(), "Objectif mensuel pour Chantier A (ex: -1000) ?");
    EXPECT_DOUBLE_EQ(module.ReadObjective(chantierA), -1000);
    EXPECT_DOUBLE_EQ(Cell(module, 1, 15), -1000);
    EXPECT_DOUBLE_EQ(Cell(module, 1, 16), -400.0 / 12 + 1000);
    module.SetOperationStates(true, true, false);
    EXPECT_DOUBLE_EQ(Cell(module, 1, 15), 0);
    EXPECT_DOUBLE_EQ(Cell(module, 1, 16), Cell(module, 1, 14));
    {
        ScopedBeeps beeps;
        presenter.typed = "abc";
        Count(module, 1, 15, 1);
        EXPECT_EQ(beeps.count, 1);
    }
    EXPECT_DOUBLE_EQ(module.ReadObjective(chantierA), -1000);
    // Nothing behind "Ecart".
    EXPECT_EQ(Count(module, 1, 16, 0), -1);
    module.SetOperationStates(true, true, true);

    // Mode 4: value 2 of January is January 2023, and so is its detail.
    module.SetDisplayMode(4);
    EXPECT_DOUBLE_EQ(Cell(module, 1, 1, 1), -400);
    EXPECT_DOUBLE_EQ(Cell(module, 1, 1, 2), -100);
    EXPECT_EQ(Count(module, 1, 1, 2), 1);
    EXPECT_EQ(Count(module, 1, 1, 1), 2);
    // Mode 2: the expenses' line lists the negative amounts only.
    module.SetDisplayMode(2);
    EXPECT_EQ(Count(module, 1, 1, 1), 1);
    EXPECT_EQ(Count(module, 1, 1, 2), 1);
    EXPECT_EQ(Count(module, 2, 1, 0), 0);
}

TEST_P(UserAffectationsTest, TheVatChoiceRecomputesAndNamesTheTitle)
{
    TestAffectations module(group, false);
    module.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    EXPECT_EQ(Title(module), GroupName() + " (Suivi des affectations par mois) - HT");
    EXPECT_DOUBLE_EQ(Cell(module, 1, 1), -400);
    bool enabled = false, marked = false;
    module.GetCommandStatus(kAnalyseTTCCommand, enabled, marked);
    EXPECT_TRUE(enabled && !marked);
    module.DoCommand(kAnalyseTTCCommand);
    EXPECT_EQ(Title(module), GroupName() + " (Suivi des affectations par mois) - TTC");
    EXPECT_DOUBLE_EQ(Cell(module, 1, 1), -500);
    module.GetCommandStatus(kAnalyseTTCCommand, enabled, marked);
    EXPECT_TRUE(marked);
}

// Shown in a window that is not its own (the main window, as a display), the
// module leaves that window's title as the window gives it.
TEST_P(UserAffectationsTest, TheVatChoiceLeavesTheTitleOfAWindowNotItsOwn)
{
    CPRecordingFactory peers;
    Str255 title;
    CPWindow host(nullptr, kCPDocumentWindow, CPSetPString(title, "Quillmont Vuvudoreve - Groupe.soc"), 14, nullptr);
    {
        TestAffectations module(group, false);
        module.OpenAnalyseWindow(&host);
        module.DoCommand(kAnalyseTTCCommand);
        module.DoCommand(kAnalyseTTCCommand);
        module.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
        host.GetTitle(title);
        EXPECT_EQ(std::string(CPPStringView(title)), "Quillmont Vuvudoreve - Groupe.soc");
    }
}

TEST_P(UserAffectationsTest, APeriodUnderOneMonthAveragesNothing)
{
    // A stored period that ends before it starts: no month column, and
    // neither the average nor the gap divides by its count.
    for (const CPDate end : {CPMakeDate(28, 2, 2024), CPMakeDate(1, 6, 2023)}) {
        QLMCompteAffectationsPrefs prefs;
        InitQLMCompteAffectationsPrefs(prefs);
        InitQLMCompteAffectationsPrefsDefaults(prefs);
        prefs.Set(QLMCompteAffectationsPrefs::showObjectifs, uint8_t(1));
        prefs.Set(QLMCompteAffectationsPrefs::period, PeriodRec{CPMakeDate(1, 3, 2024), end});
        group.SetAffectationsPrefs(prefs);
        TestAffectations module(group, false);
        module.WriteObjective(chantierA, -1000);
        ASSERT_EQ(module.GetAnalyseColumns().CountItems(), 4) << end;
        EXPECT_DOUBLE_EQ(Cell(module, 1, 2), 0) << end;     // Moyenne
        EXPECT_DOUBLE_EQ(Cell(module, 1, 3), -1000) << end; // Objectif
        EXPECT_DOUBLE_EQ(Cell(module, 1, 4), 1000) << end;  // Ecart
        EXPECT_LE(Count(module, 1, 2, 0), 0) << end; // no month, no operation
    }
}

TEST_P(UserAffectationsTest, ARegisteredModuleHandsItsSettingsBack)
{
    {
        TestAffectations module(group, true);
        module.SetPeriod(CPMonthPeriod(4, 2024, 6, 2024));
        module.SetDisplayTTC(true);
        module.SetDisplayMode(3);
    }
    TestAffectations next(group, false);
    EXPECT_EQ(next.GetMonthCount(), 3);
    EXPECT_TRUE(next.GetDisplayTTC());
    EXPECT_EQ(next.GetDisplayMode(), 3);
}

TEST_P(UserAffectationsTest, AllocationCommands)
{
    TestAffectations module(group, false);
    bool enabled = true, marked = false;
    module.GetCommandStatus(kAnalyseDeleteCommand, enabled, marked);
    EXPECT_FALSE(enabled);
    module.selected = {3}; // the Total row
    module.GetCommandStatus(kAnalyseRenameCommand, enabled, marked);
    EXPECT_FALSE(enabled);

    // A used allocation stays, with the account that uses it.
    module.selected = {1};
    module.DoCommand(kAnalyseDeleteCommand);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Impossible de supprimer cette affectation, elle est utilis\216e dans Courant !");
    EXPECT_TRUE(group.GetAffectationsSet()->HasResource(chantierA));
    // An unused one goes after the question.
    module.selected = {2};
    module.DoCommand(kAnalyseDeleteCommand);
    EXPECT_EQ(presenter.asked.back(), "Confirmez-vous la suppression de Chantier B ?");
    EXPECT_FALSE(group.GetAffectationsSet()->HasResource(chantierB));
    EXPECT_EQ(module.GetAnalyseRows().CountItems(), 1);
    // Renamed in the group, the accounts' operations follow under the new name.
    module.selected = {1};
    presenter.typed = "Chantier C";
    module.DoCommand(kAnalyseRenameCommand);
    EXPECT_EQ(NameOf(*group.GetAffectationsSet(), chantierA), "Chantier C");
    EXPECT_EQ(NameOf(*courant.GetAffectationsSet(), 3), "Chantier C");
    module.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    EXPECT_DOUBLE_EQ(Cell(module, 1, 1), -400);
}

} // namespace

QLM_GROUP_KINDS(UserAffectationsTest);

} // namespace file_qlm_user_affectations_test
