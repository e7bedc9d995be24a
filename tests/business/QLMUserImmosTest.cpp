// The group's fixed assets as a table, viewed on 15 December 2026 with
// fiscal years to 31 December: the year columns the assets' depreciation
// spans, the three lines of each value cell for straight-line and declining
// assets, a sold asset's sale columns, the Total row, the display currency,
// the fiscal-year end asked and moved, and the commands on a selected asset.
#include "business/analysis/QLMUserImmos.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "group/QLMUserArticlesSet.h"
#include "records/Immobilisation.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace file_qlm_user_immos_test {

namespace {

struct Lines {
    double v, p, a;
};

// Tests add their assets to the group's set, call Open, then read the table by row and column
// numbers that start at 1, so a column found by its title can go straight to Value, Text or Total.
class UserImmosTest : public QLMTwoAccountsInRealGroup {
protected:
    UserImmosTest()
    {
        // Without the set the test ends here with a message, because the helpers below use the
        // pointer unchecked.
        assets = group.FindGroupSet(CPFourCC("IMMO"));
        if (!assets)
            throw std::logic_error("the group keeps no fixed assets");
        SetYearEnd(CPMakeDate(31, 12, 2026));
    }
    // The table is destroyed while the group it was built on, which belongs to the base class,
    // still exists.
    ~UserImmosTest() override { immos.reset(); }

    void SetYearEnd(CPDate fin)
    {
        QLMUserImmosPrefs prefs;
        InitQLMUserImmosPrefs(prefs);
        // The stored preferences are read over the defaults first, so that writing the whole
        // record back changes the year end and leaves the other fields, such as the currency, as
        // they were.
        group.GetImmosPrefs(prefs);
        prefs.Set(QLMUserImmosPrefs::finExercice, fin);
        group.SetImmosPrefs(prefs);
    }
    // The reference returned lasts until the next Open or a reset of the member, since each call
    // builds a new table.
    QLMUserImmos& Open()
    {
        immos = std::make_unique<QLMUserImmos>(group, true);
        // The day is fixed before the view opens, so neither the year columns nor "Ce jour" depend
        // on the computer's clock.
        immos->SetToday(CPMakeDate(15, 12, 2026));
        immos->OpenView(nullptr);
        return *immos;
    }
    // The duration is in months. Fields not set here keep the defaults of InitImmobilisation, so a
    // test that needs a sale or a professional share sets them on the returned record before
    // adding it.
    static Immobilisation Asset(CPDate date, double amount, uint8_t type, int32_t months)
    {
        Immobilisation a;
        InitImmobilisation(a);
        a.Set(Immobilisation::dateAchat, date);
        a.Set(Immobilisation::montantAchat, amount);
        a.Set(Immobilisation::type, type);
        a.Set(Immobilisation::duree, months);
        return a;
    }
    ResID Add(const char* name, const Immobilisation& a) { return AddGroupRecord(*assets, name, a); }

    std::string Title(CPTableHeader& header, int16_t index)
    {
        Str255 text;
        header.GetItemTitle(index, text, nullptr, nullptr);
        return CPMacRomanBytesToUTF8(CPPStringView(text));
    }
    std::vector<std::string> Columns()
    {
        std::vector<std::string> out;
        for (int16_t c = 1, n = immos->GetColumns().CountItems(); c <= n; ++c)
            out.push_back(Title(immos->GetColumns(), c));
        return out;
    }
    // Columns are looked up by title because the year columns push the sale columns along: "Date
    // cession" is column 7 with one year and column 13 with seven. An unknown title fails the test
    // without stopping it and gives 0.
    int16_t ColumnOf(const std::string& title)
    {
        const std::vector<std::string> columns = Columns();
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == title)
                return int16_t(i + 1);
        ADD_FAILURE() << "no column " << title;
        return 0;
    }
    double Value(int16_t row, int16_t column, int16_t k)
    {
        QLMUserImmosTable& table = immos->GetTable();
        // The line is prepared before each read, so tests may jump between rows in any order.
        table.PrepareLine(row);
        return table.GetCellValue(row, column, k, nullptr, nullptr, nullptr);
    }
    Lines At(int16_t row, const std::string& column)
    {
        const int16_t c = ColumnOf(column);
        return {Value(row, c, 1), Value(row, c, 2), Value(row, c, 3)};
    }
    std::string Text(int16_t row, int16_t column, int16_t k = 1)
    {
        Str255 text;
        RGBColor colour{};
        uint8_t style = 0, align = 0;
        QLMUserImmosTable& table = immos->GetTable();
        const int16_t total = int16_t(assets->CountResources() + 1);
        // The Total row follows the last asset and has its own pair of calls. Its number is
        // computed from the set at each read, so it stays right after an asset is added or
        // deleted.
        if (row == total) {
            table.PrepareTotalLine(row);
            table.GetCellSecondText(column, k, text, &colour, &style, &align);
        } else {
            table.PrepareLine(row);
            table.GetCellText(row, column, k, text, &colour, &style, &align);
        }
        return CPMacRomanBytesToUTF8(CPPStringView(text));
    }
    double Total(int16_t column, int16_t k)
    {
        QLMUserImmosTable& table = immos->GetTable();
        table.PrepareTotalLine(int16_t(assets->CountResources() + 1));
        return table.GetCellSecondValue(column, k, nullptr, nullptr, nullptr);
    }

    CPResourceSet* assets = nullptr;
    std::unique_ptr<QLMUserImmos> immos;
};

void ExpectLines(const Lines& got, const Lines& want, const std::string& what)
{
    // Half a cent of tolerance, because the expected figures are rounded to cents: 480 x 363 / 365
    // is 477.3699 and is written 477.37.
    EXPECT_NEAR(got.v, want.v, 0.005) << what << " V";
    EXPECT_NEAR(got.p, want.p, 0.005) << what << " P";
    EXPECT_NEAR(got.a, want.a, 0.005) << what << " A";
}

} // namespace

TEST_P(UserImmosTest, WithoutAssetTheColumnsHoldTheComingYearEndAndTheOnlyRowIsTotal)
{
    Open();
    // Five leading columns, one year and four sale columns make ten. The single year is the one
    // that contains the fixed day, 15 December 2026.
    EXPECT_EQ(Columns(), (std::vector<std::string>{"Mise en service", "Montant", "Amortissement", "Taux", "Ce jour",
                                                   "Au 31/12/26", "Date cession", "Valeur rés.", "Prix cession",
                                                   "Plus-value"}));
    ASSERT_EQ(immos->GetRows().GetItemInfo(), 1);
    EXPECT_EQ(Title(immos->GetRows(), 1), "Total");
    // Separators before "Amortissement", "Ce jour", the first year and "Date cession".
    for (int16_t c = 1; c <= 10; ++c)
        EXPECT_EQ(immos->GetColumns().HasSeparator(c), c == 3 || c == 5 || c == 6 || c == 7) << c;
    Str255 mark;
    immos->GetTable().GetCellMarkText(2, mark, nullptr);
    EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(mark)), "Amortissement sur période");
    EXPECT_EQ(immos->GetTable().GetCellMarkChar(3, nullptr), 'A');
}

TEST_P(UserImmosTest, AStraightLineAssetDepreciatesYearByYearToNothing)
{
    Add("Machine", Asset(CPMakeDate(15, 3, 2020), 10000, kImmoLineaire, 60));
    Open();
    std::vector<std::string> years;
    for (int y = 20; y <= 26; ++y)
        years.push_back("Au 31/12/" + std::to_string(y));
    const std::vector<std::string> columns = Columns();
    ASSERT_EQ(columns.size(), 5u + years.size() + 4u);
    // The years start after the five leading columns, so the seven of them take indexes 5 to 11 of
    // the vector.
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 5, columns.begin() + 12), years);

    EXPECT_EQ(Text(1, 1), "15/03/20");
    EXPECT_EQ(Text(1, 3), "Linéaire");
    EXPECT_EQ(Text(1, 3, 2), "");
    EXPECT_DOUBLE_EQ(Value(1, 2, 1), 10000);
    // Five years of straight-line depreciation give 100 / 5 = 20 percent, or 2000 a year.
    EXPECT_DOUBLE_EQ(Value(1, 4, 1), 20);
    // The first year counts from the day of purchase, included: 292 days from 15 March to 31
    // December, and 2000 x 292 / 365 = 1600.
    ExpectLines(At(1, "Au 31/12/20"), {8400, 1600, 0}, "2020");
    ExpectLines(At(1, "Au 31/12/24"), {400, 2000, 7600}, "2024");
    // Five calendar years have taken 1600 + 4 x 2000 = 9600, so a sixth one carries the last 400.
    ExpectLines(At(1, "Au 31/12/25"), {0, 400, 9600}, "2025");
    // Once the asset is written off, the following year shows 0 on all three lines, the
    // accumulated one included, and not 10000.
    ExpectLines(At(1, "Au 31/12/26"), {0, 0, 0}, "2026");
    ExpectLines(At(1, "Ce jour"), {0, 0, 0}, "today");
    // Not sold: nothing under the sale columns.
    EXPECT_EQ(Text(1, ColumnOf("Date cession")), "");
    for (const char* c : {"Valeur rés.", "Prix cession", "Plus-value"})
        ExpectLines(At(1, c), {0, 0, 0}, c);
}

// 1 200,00 over 2 years 6 months, bought on 3 January and on 1 July 2026: in
// each row the year columns add up to 1 200,00, the last year ends at 0, and
// each year's "A" is the sum of the years before it; the Total row likewise.
TEST_P(UserImmosTest, AssetsOfBrokenYearsDepreciateToTheirWholeValue)
{
    Add("Janvier", Asset(CPMakeDate(3, 1, 2026), 1200, kImmoLineaire, 30));
    Add("Juillet", Asset(CPMakeDate(1, 7, 2026), 1200, kImmoLineaire, 30));
    Open();
    // A full year is 1200 x 12 / 30 = 480. From 3 January there are 363 days, giving 477.37, and
    // from 1 July 184 days, giving 241.97. The third year takes whatever is left of the 1200.
    const std::vector<std::vector<double>> years = {{477.37, 480, 242.63}, {241.97, 480, 478.03}};
    for (int16_t row = 1; row <= 2; ++row) {
        double before = 0;
        for (int y = 0; y < 3; ++y) {
            const std::string column = "Au 31/12/" + std::to_string(26 + y);
            const double dotation = years[size_t(row - 1)][size_t(y)];
            const Lines got = At(row, column);
            ExpectLines(got, {1200 - before - dotation, dotation, before}, std::to_string(row) + " " + column);
            // The sum uses the figure read from the table, so the next year's "A" is checked
            // against what the earlier columns really show.
            before += got.p;
        }
        EXPECT_NEAR(before, 1200, 0.005) << row;
    }
    const int16_t last = ColumnOf("Au 31/12/28");
    EXPECT_NEAR(Total(last, 1), 0, 0.005);
    EXPECT_NEAR(Total(last, 2), 242.63 + 478.03, 0.005);
    EXPECT_NEAR(Total(last, 3), 957.37 + 721.97, 0.005);
}

TEST_P(UserImmosTest, ADecliningAssetHasItsAnnuitiesAndASoldOneItsGain)
{
    Add("Camion", Asset(CPMakeDate(1, 7, 2024), 10000, kImmoDegressif, 60));
    Immobilisation sold = Asset(CPMakeDate(1, 1, 2025), 2000, kImmoLineaire, 24);
    // Half of the price and half of the sale amount count, so every figure expected for this asset
    // is halved.
    sold.Set(Immobilisation::pourcentagePro, 50.0);
    sold.Set(Immobilisation::sortie, 1);
    sold.Set(Immobilisation::dateSortie, CPMakeDate(1, 7, 2026));
    sold.Set(Immobilisation::montantCession, 1000.0);
    Add("Ordinateur", sold);
    Open();

    EXPECT_EQ(Text(1, 3), "Dégressif");
    EXPECT_NEAR(Value(1, 4, 1), 35, 1e-9);
    // The first year is half of 35 percent of 10000. Then 35 percent applies to what is left: 8250
    // gives 2887.50 and 5362.50 gives 1876.88. On the remaining 3485.63 it would give less than an
    // equal split over the two years left, so both take 1742.81.
    const double annuities[] = {1750, 2887.50, 1876.88, 1742.81, 1742.81};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(At(1, "Au 31/12/" + std::to_string(24 + i)).p, annuities[i], 0.005) << 2024 + i;

    // Half of it professional: 1000 over two years, sold in the middle of the second for 500.
    const int16_t saleDate = ColumnOf("Date cession");
    EXPECT_EQ(Text(2, saleDate), "01/07/26");
    const Lines residual = At(2, "Valeur rés.");
    // Whatever the day count up to the sale, the three lines must still add up to the 1000
    // depreciated.
    EXPECT_NEAR(residual.v + residual.p + residual.a, 1000, 0.005);
    EXPECT_NEAR(At(2, "Prix cession").v, 500, 0.005);
    // The gain is the halved sale price less the value remaining on the day of the sale.
    EXPECT_NEAR(At(2, "Plus-value").v, 500 - residual.v, 0.005);
    EXPECT_GT(residual.v, 0);

    // The Total row sums amounts and years, shows nothing under the rate, the method and the dates.
    EXPECT_DOUBLE_EQ(Total(2, 1), 11000);
    const int16_t y25 = ColumnOf("Au 31/12/25");
    EXPECT_NEAR(Total(y25, 2), 2887.50 + At(2, "Au 31/12/25").p, 0.005);
    const int16_t total = 3;
    EXPECT_EQ(Text(total, 4), "");
    EXPECT_EQ(Text(total, 1), "");
    EXPECT_EQ(Text(total, saleDate), "");
    EXPECT_NE(Text(total, 2), "");

    // In dollars the amounts convert, the rate does not.
    AddDevise(group, "USD", 1.0, 1.1);
    // At 1.1 the price of 10000 reads 11000 and the first annuity of 1750 reads 1925, without the
    // view being opened again.
    immos->SetCurrency(DeviseCode::FromText("USD"));
    EXPECT_NEAR(Value(1, 2, 1), 11000, 0.005);
    EXPECT_NEAR(At(1, "Au 31/12/24").p, 1925, 0.005);
    EXPECT_NEAR(Value(1, 4, 1), 35, 1e-9);
}

TEST_P(UserImmosTest, TheYearEndAskedRebuildsTheColumnsAndReachesTheGroup)
{
    Add("Machine", Asset(CPMakeDate(15, 3, 2020), 10000, kImmoLineaire, 60));
    Open();
    CPRecordingPresenter presenter;
    // The presenter stands in for the user: it returns this text and records each question with
    // the value proposed.
    presenter.typed = "30/06/2026";
    ASSERT_TRUE(immos->DoCommand(kImmosYearEndCommand));
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.asked[0]), "Veuillez entrer la date d'arrêt des comptes :");
    EXPECT_EQ(presenter.proposed[0], "31/12/26");
    const std::vector<std::string> columns = Columns();
    EXPECT_EQ(columns[5], "Au 30/06/20");
    // The fifth column from the end is the last year. With years ending on 30 June, the fixed day
    // of 15 December 2026 already falls in the one that ends in 2027.
    EXPECT_EQ(columns[columns.size() - 5], "Au 30/06/27");
    QLMUserImmosPrefs stored;
    group.GetImmosPrefs(stored);
    EXPECT_EQ(RecordCompareDays(stored.Get(QLMUserImmosPrefs::finExercice), CPMakeDate(30, 6, 2026)), 0);

    // Letters, or a cancelled question, change nothing.
    presenter.typed = "fin juin";
    immos->DoCommand(kImmosYearEndCommand);
    // This date is valid and differs from the year end in force, so unchanged columns show that
    // the cancellation was respected.
    presenter.typed = "31/12/2026";
    presenter.answer = false;
    immos->DoCommand(kImmosYearEndCommand);
    EXPECT_EQ(Columns(), columns);

    // Moved elsewhere (the summary), the year end reaches the open table.
    SetYearEnd(CPMakeDate(31, 12, 2026));
    // SetYearEnd writes to the group alone, so the new title shows that the open table follows the
    // group's preferences.
    EXPECT_EQ(Columns()[5], "Au 31/12/20");
}

TEST_P(UserImmosTest, TheCommandsActOnTheFirstSelectedAssetRowOnly)
{
    Add("Machine", Asset(CPMakeDate(15, 3, 2020), 10000, kImmoLineaire, 60));
    Add("Camion", Asset(CPMakeDate(1, 7, 2024), 10000, kImmoDegressif, 60));
    Open();
    // Starting from true, the first check fails if the call leaves the flag untouched.
    bool enabled = true, marked = false;
    for (int16_t row : {0, 3}) { // nothing, or the Total row alone
        immos->SetSelectedRow(row);
        for (CPCommandID c : {kImmosEditCommand, kImmosRenameCommand, kImmosDeleteCommand}) {
            // The call returns true for a disabled command too: the result says that the table
            // knows the command, the flag whether it may run.
            ASSERT_TRUE(immos->GetCommandStatus(c, enabled, marked));
            EXPECT_FALSE(enabled) << c << " row " << row;
        }
        ASSERT_TRUE(immos->GetCommandStatus(kImmosNewCommand, enabled, marked));
        EXPECT_TRUE(enabled);
    }
    immos->SetSelectedRow(2);
    ASSERT_TRUE(immos->GetCommandStatus(kImmosDeleteCommand, enabled, marked));
    EXPECT_TRUE(enabled);

    CPRecordingPresenter presenter;
    presenter.answer = false;
    immos->DoCommand(kImmosDeleteCommand);
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(presenter.asked[0], "Supprimer l'immobilisation Camion ?");
    EXPECT_EQ(assets->CountResources(), 2);
    presenter.answer = true;
    // The row is not selected again: the selection outlives the refused deletion.
    immos->DoCommand(kImmosDeleteCommand);
    ASSERT_EQ(assets->CountResources(), 1);
    EXPECT_EQ(Title(immos->GetRows(), 1), "Machine");
    EXPECT_EQ(Title(immos->GetRows(), 2), "Total");
    // The remaining asset ended in 2025: the columns still run to today's year.
    EXPECT_EQ(Columns().back(), "Plus-value");
    EXPECT_EQ(Columns()[Columns().size() - 5], "Au 31/12/26");
}

TEST_P(UserImmosTest, TheGroupsTableKeepsItsCurrencyInTheGroupsRecord)
{
    AddDevise(group, "USD", 1.0, 1.1);
    Open().SetCurrency(DeviseCode::FromText("USD"));
    EXPECT_EQ(QLMUserImmos::Of(group), immos.get());
    // With the table gone, the currency read next can come from nowhere but the group's record,
    // and a newly opened table must pick it up there.
    immos.reset();
    EXPECT_EQ(QLMUserImmos::Of(group), nullptr);
    QLMUserImmosPrefs stored;
    group.GetImmosPrefs(stored);
    EXPECT_EQ(stored.Get(QLMUserImmosPrefs::devise), DeviseCode::FromText("USD"));
    EXPECT_EQ(Open().GetCurrency(), DeviseCode::FromText("USD"));
}

// The assets' set is the company file's: the double keeps none.
INSTANTIATE_TEST_SUITE_P(Groups, UserImmosTest, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_qlm_user_immos_test
