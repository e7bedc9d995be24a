// The category-guessing diagnostic: which operations count, the weights and
// caps of the month count, the merging of labels and the evaluation file.
#include "account/TestCategories.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "records/CPRecordDates.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/records/QLMTestFilePanels.h"

#include <fstream>

namespace {

// Every test starts with the two payment modes already recorded in the courant account, because
// the operations added later refer to them by id.
class CategoriesTest : public QLMTwoAccountsInOneGroup {
protected:
    CategoriesTest()
    {
        Mode mode;
        InitMode(mode);
        cb = AddRecord(courant.Modes(), "CB", mode);
        virement = AddRecord(courant.Modes(), "Virement", mode);
    }
    ResID AddCategorie(const char* name, uint8_t type = 1)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        return AddRecord(static_cast<CPResourceSet_T<Categorie>&>(*courant.GetCategoriesSet()), name, c);
    }
    // The latest day of that month and day not after today, within the past year.
    static CPDate InPastYear(int16_t month, int16_t day)
    {
        // The month comes first here and the day second, while CPMakeDate takes the day first. On
        // 10 May 2025, (3, 1) gives 1 March 2025, and (8, 1), still to come this year, falls back
        // to 1 August 2024.
        const CPDate now = CPGetCurrentDate();
        CPDate d = CPMakeDate(day, month, CPGetYear(now));
        return d <= now ? d : CPMakeDate(day, month, int16_t(CPGetYear(now) - 1));
    }
    // Expenses are passed as negative amounts. The position AddOperation returns is dropped, since
    // no test goes back to a single operation.
    void Add(ResID categorie, ResID mode, double montant, CPDate date, const char* libelle = "achat")
    {
        Operation op = MakeOp(libelle, montant, kOpEngage, date);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::mode, mode);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    // Returns the ranked totals in ranking order, so element 0 is the best guess. The ranking
    // itself is indexed from 1.
    std::vector<TestCategoriesTotal> Guess(CPDate date, double w1, double w2, double w3, double w4, double w5)
    {
        TestCategoriesRanking ranking;
        TestCategoriesGuess(courant, true, date, ranking, nullptr, w1, w2, w3, w4, w5);
        std::vector<TestCategoriesTotal> totals;
        for (uint32_t i = 1; i <= ranking.GetCount(); ++i) {
            TestCategoriesTotal t;
            ranking.GetItem(i, t);
            totals.push_back(t);
        }
        return totals;
    }
    ResID cb = 0, virement = 0;
};

TEST_F(CategoriesTest, SpecialMonthsUseTheirOwnWeightAndCap)
{
    const ResID loisirs = AddCategorie("loisirs"); // names match without regard to case
    // Twenty operations a month exceed both caps, 10 for August and 15 for March, so the scores
    // below show which cap was applied.
    for (int i = 0; i < 20; ++i) {
        Add(loisirs, cb, -10, InPastYear(8, int16_t(1 + i)), "cin\216ma");
        Add(loisirs, cb, -10, InPastYear(3, int16_t(1 + i)), "cin\216ma");
    }
    // Only the month weights count: w4 for March, w5 for August.
    auto august = Guess(InPastYear(8, 25), 0, 0, 0, 1.0, 2.0);
    ASSERT_EQ(august.size(), 1u);
    EXPECT_EQ(august[0].sameMonth, 20);
    // With March's weight and cap this would be min(20, 15) x 1 / 15 = 1, so 2 shows that w5 and
    // the cap of 10 were used.
    EXPECT_DOUBLE_EQ(august[0].score, 2.0); // min(20, 10) x 2 / 10
    // w5 is zero here, so March's score can only come from w4.
    auto march = Guess(InPastYear(3, 25), 0, 0, 0, 1.5, 0);
    ASSERT_EQ(march.size(), 1u);
    EXPECT_DOUBLE_EQ(march[0].score, 1.5); // min(20, 15) x 1.5 / 15

    // Under the cap the count is weighed as it is.
    Add(loisirs, cb, -10, InPastYear(5, 2));
    // May holds a single operation, so the score is 1 x 1.5 / 15 = 0.1.
    EXPECT_DOUBLE_EQ(Guess(InPastYear(5, 20), 0, 0, 0, 1.5, 0)[0].score, 0.1);
}

TEST_F(CategoriesTest, WhichOperationsCount)
{
    const ResID essence = AddCategorie("Essence");
    const ResID maison = AddCategorie("Maison");
    const ResID voyages = AddCategorie("Voyages");
    const ResID salaire = AddCategorie("Vacances", 2); // an income category
    const CPDate day = InPastYear(4, 10);
    // The amount limit is inclusive: 150.00 counts, and one cent more does not.
    Add(essence, cb, -150.00, day);
    Add(maison, cb, -150.01, day);
    Add(voyages, cb, -10, day);
    Add(salaire, cb, -10, day);
    Add(maison, virement, -10, day);
    Add(maison, cb, -10, CPDateAdd(CPGetCurrentDate(), -13, 5)); // before the year
    auto ranking = Guess(day, 1, 1, 1, 1, 1);
    // Maison has three operations, each ruled out for its own reason: the amount, the Virement
    // mode and the age. Essence alone remains.
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0].categorie, essence);
}

TEST_F(CategoriesTest, LabelsMergeByCategoryIgnoringCaseWithMonthsNamed)
{
    const ResID loisirs = AddCategorie("Loisirs");
    Str255 month;
    const CPDate date = InPastYear(6, 3);
    // The name is asked for at run time, so the test holds whatever language the month names come
    // in.
    CPGetMonthName(CPGetMonth(date), month);
    const std::string name(CPPStringView(month));
    TestCategoriesItems items;
    // All five items share one category, so only their labels can keep them apart. Capitals sort
    // before small letters, which puts "Piscine Z" between the "Piscine MOIS" pair and "piscine
    // mois".
    for (const std::string& label : {"Piscine " + name, std::string("Piscine MOIS"), std::string("Piscine Z"),
                                     std::string("piscine mois"), std::string("Cinema")}) {
        TestCategoriesItem item;
        item.operation = MakeOp(label.c_str(), -5, kOpEngage, date);
        item.operation.Set(Operation::categorie, loisirs);
        items.AddItem(item);
    }
    // The list is merged in place: five items go in and four come out, the merged one with a count
    // of 2.
    TestCategoriesMergeLabels(courant, items, nullptr);
    ASSERT_EQ(items.GetCount(), 4u);
    std::vector<std::pair<std::string, int32_t>> merged;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        TestCategoriesItem item;
        items.GetItem(i, item);
        merged.emplace_back(Text(item.operation.Text(Operation::libelle)), item.count);
    }
    // The month's name becomes MOIS and meets its twin; "piscine mois" sorts
    // apart from them and stays alone.
    EXPECT_EQ(merged, (std::vector<std::pair<std::string, int32_t>>{
                          {"Cinema", 1}, {"Piscine MOIS", 2}, {"Piscine Z", 1}, {"piscine mois", 1}}));
}


TEST_F(CategoriesTest, AnAccountWithoutCategorisedOperationsGivesLinesOfZeros)
{
    // Category 0 means none, so the account has an operation but nothing to evaluate.
    Add(0, cb, -10, InPastYear(2, 2));
    CPTemporaryFolder folder;
    QLMTestFilePanels panel({folder.Spec("stats.txt")});
    // A cancelled panel must end the run before a file is created.
    panel.cancelAll = true;
    TestCategories(courant);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "stats.txt"));

    panel.cancelAll = false;
    TestCategories(courant);
    EXPECT_EQ(panel.asked.back(), "Analyse des cat\216gories|Analyse des cat\216gories");
    // Lines end with a carriage return alone, so the file is read as binary and split on that
    // character.
    std::ifstream in(folder.Path() / "stats.txt", std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line, '\r'))
        lines.push_back(line);
    // One header line, then one line for each combination of five weights with five values each,
    // 0.1 to 1.7 in steps of 0.4: 1 + 5^5 = 3126.
    ASSERT_EQ(lines.size(), 3126u);
    EXPECT_EQ(lines[0].substr(0, 15), "sameDayOfMonth\t");
    // With no operation to divide by, the two ratios are written as 0,00. Decimals use a comma.
    EXPECT_EQ(lines[1], "0,1\t0,1\t0,1\t0,1\t0,1\t0,00\t0,00\t0\t0\t0\t0");
    EXPECT_EQ(lines[3125], "1,7\t1,7\t1,7\t1,7\t1,7\t0,00\t0,00\t0\t0\t0\t0");
    // The last weight varies fastest: the second combination changes only w5, from 0.1 to 0.5.
    EXPECT_EQ(lines[2].substr(0, 20), "0,1\t0,1\t0,1\t0,1\t0,5\t");
}

TEST_F(CategoriesTest, EvaluationCountsGoodAnswers)
{
    const ResID loisirs = AddCategorie("Loisirs");
    Add(loisirs, cb, -10, InPastYear(2, 2));
    Add(loisirs, cb, -12, InPastYear(2, 3));
    CPHandleStream memory(true, true);
    {
        // The inner block destroys the text stream before the memory behind it is read.
        CPTabCrStream text(memory, true);
        TestCategoriesWrite(courant, text);
    }
    // The lock keeps the handle's block in place while its bytes are copied into the string.
    CPHandleLock lock(memory.GetHandle());
    const std::string all(lock.GetPtr(), memory.GetLength());
    // Takes the text between the first two carriage returns, which is the line after the header.
    // In "h\rab\r" they stand at 1 and 4, so the length is 4 - 1 - 1 = 2, giving "ab".
    const std::string first = all.substr(all.find('\r') + 1, all.find('\r', all.find('\r') + 1) - all.find('\r') - 1);
    // Both operations find their only category on top.
    EXPECT_EQ(first, "0,1\t0,1\t0,1\t0,1\t0,1\t0,00\t1,00\t1\t2\t2\t2");
}

} // namespace
