// The QIF import of the register: cleared operations on their dates, the
// opening balance of an "X" line or of an account block, payees,
// categories and securities by name, the investment labels and quotes, the
// list sections left out, and an unreadable date stopping it all; a file
// written by Finance::QIF reads back the same.
#include "account/list/QLMCompteListImportActions.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "tests/account/QLMCompteListFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace file_qlm_compte_list_qif_import_test {

namespace {

// Each test starts on an opened list with no operation added by the fixture itself, writes its QIF
// bytes to a real file, imports it through the list, and judges the result by reading the account
// back.
class QIFImportTest : public QLMCompteListTest {
protected:
    QIFImportTest() { OpenList(); }
    std::string Folder() { return TestFolder(); }
    // Returns what ImportFile returns. A second call in the same test overwrites the same file, so
    // the tests that import several times in a row never see bytes of an earlier file.
    bool Import(const std::string& bytes, const char* name = "releve.qif")
    {
        const std::string path = Folder() + "/" + name;
        // Binary mode keeps the bare \r line ends and the Mac Roman bytes exactly as the test
        // spells them. The stream is a temporary that dies at the semicolon, so the file is
        // flushed and closed before ImportFile opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path, spec);
        return list->ImportFile(spec);
    }
    std::string NameIn(CPResourceSet* set, ResID id)
    {
        // The zeroed length byte makes this an empty string, so a null set or an id of 0 gives ""
        // and a comparison with an expected name fails cleanly instead of reading garbage.
        Str255 name = {0};
        if (set && id != 0)
            set->GetResourceName(id, name);
        return Text(name);
    }
    MontantSet Report()
    {
        MontantSet r;
        compte.GetReport(r);
        return r;
    }
    // The opening cleared amount is kept apart from the sums GetSoldes returns, so the balance a
    // user would see is the two added together.
    double ClearedBalance()
    {
        MontantSet soldes;
        compte.GetSoldes(soldes);
        return Report().pointe + soldes.pointe;
    }
};

// The first two records have no C line and the third has "CR", yet all three must come out
// cleared, each with its own date as clearing date.
TEST_F(QIFImportTest, BankTransactionsBecomeClearedOperationsOnTheirDates)
{
    ASSERT_TRUE(Import("!Type:Bank\rD01/03/2025\rT-12,50\rPBoulangerie\rMPain\rN123\rLCourses\r^\r"
                       "D02/03/2025\rT-30\rPBoulangerie\r^\rD05/03/2025\rT1500\rPEmployeur\rCR\r^\r"));
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 3u);
    for (const Operation& op : ops) {
        EXPECT_EQ(op.Get(Operation::status), kOpPointe);
        EXPECT_EQ(op.Get(Operation::datePointe), op.Get(Operation::date));
    }
    // None of this file's days is above 12, so nothing in it proves the order of day and month;
    // 01/03 has to be read day first, as 1 March.
    EXPECT_EQ(ops[0].Get(Operation::date), Day(1, 3, 2025));
    EXPECT_EQ(ops[0].Get(Operation::mois), 3);
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montant), -12.5);
    // The memo line M gives the label, while the payee line P goes to the third party and does not
    // replace it.
    EXPECT_EQ(Text(ops[0].Text(Operation::libelle)), "Pain");
    EXPECT_EQ(Text(ops[0].Text(Operation::noCheque)), "123");
    EXPECT_EQ(NameIn(compte.GetCategoriesSet(), ops[0].Get(Operation::categorie)), "Courses");
    // One payee twice: one third party.
    EXPECT_EQ(compte.GetTiersSet()->CountResources(), 2);
    // Comparing ids, not names, proves that the second "Boulangerie" was found again and not
    // created under the same name.
    EXPECT_EQ(ops[1].Get(Operation::tiers), ops[0].Get(Operation::tiers));
    EXPECT_EQ(NameIn(compte.GetTiersSet(), ops[2].Get(Operation::tiers)), "Employeur");
    // One Undo takes the whole file back.
    ASSERT_TRUE(list->GetUndoHandler().UndoLastAction());
    EXPECT_TRUE(Live().empty());
}

// The report starts at 5, 6, 7 so that amounts merely left alone can be told from amounts the
// import sets.
TEST_F(QIFImportTest, TheOpeningBalanceLineSetsTheInitialClearedBalanceAndAddsNothing)
{
    Add("Ancienne", -1, Day(1, 1, 2025));
    MontantSet before;
    before.Set(5, 6, 7);
    compte.SetReport(before);
    Import("!Type:Bank\rD01/01/2025\rT250\rCX\rPOpening Balance\r^\rD02/01/2025\rT-10\rPCaf\x8E\r^\r");
    // The two are "Ancienne", there before, and the -10 one; the opening line itself must not
    // become a third operation.
    EXPECT_EQ(Live().size(), 2u);
    const MontantSet r = Report();
    // The opening line replaces the whole report: 5 and 6 go to 0 and 7 becomes 250.
    EXPECT_DOUBLE_EQ(r.prevu, 0);
    EXPECT_DOUBLE_EQ(r.engage, 0);
    EXPECT_DOUBLE_EQ(r.pointe, 250);
}

// The $ line of the account block gives the balance after the file's operations, so the opening
// amount must be worked back from it. With 40 already cleared and -60 imported, it has to be 500 -
// 40 + 60 = 520.
TEST_F(QIFImportTest, AnAccountBlocksBalanceIsTheClearedBalanceAfterTheImport)
{
    Add("D\x8Ej\x88 point\x8E", 40, Day(1, 1, 2025), kOpPointe);
    MontantSet before;
    before.Set(3, 4, 100);
    compte.SetReport(before);
    // The file carries both an account balance of 500 and an opening line of 250. The block must
    // win: an opening amount of 250 would end at 250 + 40 - 60 = 230.
    Import("!Account\rNCourant\rTBank\r$500\r^\r!Type:Bank\rD01/01/2025\rT250\rCX\rPOpening Balance\r^\r"
           "D02/01/2025\rT-60\rPLoyer\r^\r");
    EXPECT_DOUBLE_EQ(ClearedBalance(), 500);
    // Here the planned and committed opening amounts keep their 3 and 4, unlike with an opening
    // line alone, which sets them to 0.
    EXPECT_DOUBLE_EQ(Report().prevu, 3);
    EXPECT_DOUBLE_EQ(Report().engage, 4);
}

// The memorized record has an amount and a payee, and the unknown section holds a complete dated
// transaction, so it is the section header and not the look of the record that must keep them out.
// Import answers false when nothing was made.
TEST_F(QIFImportTest, ListSectionsAndUnknownSectionsGiveNoOperation)
{
    EXPECT_FALSE(Import("!Type:Cat\rNAlimentation\rDNourriture\rE\r^\r!Type:Security\rNAcme\rSACM\rTStock\r^\r"
                        "!Type:Memorized\rKC\rT-1\rPX\r^\r!Type:Zork\rD01/01/2025\rT-1\r^\r"));
    EXPECT_TRUE(Live().empty());
    // The same transaction with no header before it belongs to no section and is left out as well.
    EXPECT_FALSE(Import("D01/01/2025\rT-1\r^\r"));
    EXPECT_TRUE(Live().empty());
}

TEST_F(QIFImportTest, InvestmentsMakeASecuritiesAccountWithTheirLabelsAndQuotes)
{
    ASSERT_TRUE(Import("!Type:Invst\rD01/03/2025\rNBuy\rYAcme\rI10\rQ10\rT100\r^\r"
                       "D02/03/2025\rNShrsIn\rYAcme\rQ5\rT0\r^\r"
                       "D03/03/2025\rNSell\rYAcme\rI12\rQ2\rT24\r^\r"));
    EXPECT_TRUE(compte.IsCompteTitres());
    EXPECT_EQ(compte.GetType(), 3);
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(Text(ops[0].Text(Operation::libelle)), "Achat de 10 Acme");
    EXPECT_EQ(ops[0].Get(Operation::isATitre), 1);
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::quantity), 10);
    // Shares received without payment still need a quantity for the holding, so they become an
    // operation marked fictive with an amount of 0.
    EXPECT_EQ(Text(ops[1].Text(Operation::libelle)), "5 titres gratuits Acme");
    EXPECT_EQ(ops[1].Get(Operation::fictive), 1);
    EXPECT_DOUBLE_EQ(ops[1].Get(Operation::montant), 0);
    EXPECT_EQ(Text(ops[2].Text(Operation::libelle)), "Vente de 2 Acme");
    EXPECT_DOUBLE_EQ(ops[2].Get(Operation::montant), -24);
    // Three records name Acme and must share one security, otherwise the two quotes checked below
    // would sit on different records.
    ASSERT_EQ(compte.GetTitresSet()->CountResources(), 1);
    Titre titre;
    ASSERT_TRUE(compte.GetTitresSet()->TryReadResource(ops[0].Get(Operation::titre), &titre, sizeof(titre)));
    // The purchase quote comes from the Buy at 10 and the sale quote from the Sell at 12; the
    // ShrsIn between them has no price and must not disturb either.
    EXPECT_DOUBLE_EQ(titre.Get(Titre::coursAchat), 10);
    EXPECT_DOUBLE_EQ(titre.Get(Titre::coursVente), 12);
}

TEST_F(QIFImportTest, SplitsBecomeSubOperationsWithTheirCategories)
{
    // Each S line opens a new split, and the E and $ lines after it belong to that split. Inside a
    // transaction $ is a split's amount, not a balance as in an account block.
    ASSERT_TRUE(Import("!Type:Bank\rD01/03/2025\rT-15\rPStation\rSFood\rECaf\x8E\r$-10,00\rSFuel\r$-5,00\r^\r"));
    std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 1u);
    std::vector<SousOperation> subs = Subs(ops[0]);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(NameIn(compte.GetCategoriesSet(), subs[0].Get(SousOperation::categorie)), "Food");
    EXPECT_EQ(NameIn(compte.GetCategoriesSet(), subs[1].Get(SousOperation::categorie)), "Fuel");
    EXPECT_DOUBLE_EQ(subs[0].Get(SousOperation::montant), -10);
    // The operation keeps the sum of its splits, -10 - 5 = -15, which equals its amount and so
    // leaves no remainder.
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montantSousOp), -15);
}

// A transaction's splits come in row after row as the operation's rows
// built again show them: each after the others, the remainder row last
// where the splits do not make the whole amount, none where they do.
TEST_F(QIFImportTest, ManySplitsGiveTheRowsARebuildGives)
{
    // 300 splits of -1 against an amount of -400 leave -100 unassigned, which calls for a
    // remainder row; the second transaction's -1 and -2 make its whole -3 and call for none.
    std::string file = "!Type:Bank\rD01/03/2025\rT-400\rPMagasin\r";
    // The remainder by 7 gives just seven category names, so the splits keep reusing categories
    // made earlier in the same import.
    for (int i = 1; i <= 300; ++i)
        file += "SCat " + std::to_string(i % 7) + "\rEPart " + std::to_string(i) + "\r$-1\r";
    file += "^\rD02/03/2025\rT-3\rPKiosque\rSPresse\r$-1\rSTabac\r$-2\r^\r";
    ASSERT_TRUE(Import(file));
    const std::vector<std::string> rows = Rows();
    // The first operation, its 300 splits and its remainder row, then the second operation and its
    // two splits: 305 rows.
    ASSERT_EQ(rows.size(), 1u + 300 + 1 + 1 + 2);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "R"), 1);
    // The rows were copied before this call, so the comparison sets those put in during the import
    // against those built afresh by expanding everything.
    list->SetAllExpanded(true);
    EXPECT_EQ(Rows(), rows);
    const std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(Subs(ops[0]).size(), 300u);
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montantSousOp), -300);
}

// The whole file is read before anything is made: one that does not read
// refuses itself with its line and the reason, and the transactions before
// make nothing, no operation, no category, no third party, no account kind.
TEST_F(QIFImportTest, AFileThatDoesNotReadWholeMakesNothingAndSaysItsLine)
{
    const std::string first = "!Type:Bank\rD01/03/2024\rT-25,00\rPCourses Nouvelles\rLAlimentation Neuve\r^\r";
    // Of list 258: "Date incorrecte !", "Montant incorrect !", "Fichier coupé au milieu d'un enregistrement !".
    constexpr int16_t kDate = 9, kAmount = 11, kCut = 34;
    // The expected line is where the bad value stands: 7 for the date, 8 for the amount, 10 for
    // the split's amount after its S line. A missing date is reported at the record's first line,
    // and a cut file at its last one.
    const struct {
        const char* what;
        std::string bytes;
        int line;
        int16_t item;
    } cases[] = {
        {"31 February", first + "D31/02/2024\rT-12,50\rPX\r^\r", 7, kDate},
        {"a letter after the amount", first + "D02/03/2024\rT-12.3x\rPX\r^\r", 8, kAmount},
        {"a letter inside the amount", first + "D02/03/2024\rT-8x0.00\rPX\r^\r", 8, kAmount},
        {"an amount line holding nothing", first + "D02/03/2024\rT\rPX\r^\r", 8, kAmount},
        {"a transaction without a date", first + "T-12,50\rPX\r^\r", 7, kDate},
        {"a split's amount with a letter", first + "D02/03/2024\rT-15\rSFood\r$-5x\r^\r", 10, kAmount},
        {"a split's amount holding nothing", first + "D02/03/2024\rT-15\rSFood\r$\r^\r", 10, kAmount},
        {"a file cut inside a transaction", first + "D02/03/2024\rT-12,50\rPX\r", 9, kCut},
        {"an investment's quantity with a letter", "!Type:Invst\rD01/03/2025\rNBuy\rYAcme\rI10\rQ1o\rT10\r^\r", 6,
         kAmount},
    };
    // Taken before the loop because the investment case would turn the account into a securities
    // account if it were applied too early. All cases share one account, so each relies on the one
    // before having left nothing.
    const uint8_t kind = compte.GetType();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.shown.clear();
        EXPECT_FALSE(Import(c.bytes));
        // Comparing the whole vector also demands a single message: a second alert for the same
        // file would fail here.
        EXPECT_EQ(presenter.shown, std::vector<std::string>{RefusedAtLine(c.line, CPPString(258, c.item).View())});
        EXPECT_TRUE(Live().empty());
        EXPECT_EQ(compte.GetCategoriesSet()->CountResources(), 0);
        EXPECT_EQ(compte.GetTiersSet()->CountResources(), 0);
        EXPECT_EQ(compte.GetTitresSet()->CountResources(), 0);
        EXPECT_EQ(compte.GetType(), kind);
        EXPECT_FALSE(compte.IsCompteTitres());
        EXPECT_FALSE(list->GetUndoHandler().CanUndo());
    }
    // Mended, the file comes whole: its records, and a "^" alone that is none.
    presenter.shown.clear();
    // A space as thousands separator and a point for decimals must read as -1212.50, although the
    // first record of the same file writes its amount with a comma.
    ASSERT_TRUE(Import(first + "^\rD02/03/2024\rT-1 212.50\rPX\r^\r^\r"));
    EXPECT_TRUE(presenter.shown.empty());
    const std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_DOUBLE_EQ(ops[1].Get(Operation::montant), -1212.5);
    EXPECT_EQ(NameIn(compte.GetCategoriesSet(), ops[0].Get(Operation::categorie)), "Alimentation Neuve");
    EXPECT_EQ(NameIn(compte.GetTiersSet(), ops[0].Get(Operation::tiers)), "Courses Nouvelles");
}

// A file saved in UTF-8 with its byte-order mark is a QIF read in UTF-8,
// even where its first transaction decides the reading before any accent.
TEST_F(QIFImportTest, AByteOrderMarkSaysTheFileIsUTF8)
{
    // The first record is plain ASCII and has no P line, so its text gives no hint of the encoding
    // and the payee is read from the second record. The lines end in \r\n here.
    ASSERT_TRUE(Import("\xEF\xBB\xBF!Type:Bank\r\nD01/03/2024\r\nT-5,00\r\nMCarte\r\nNBOULANGERIE\r\n^\r\n"
                       "D02/03/2024\r\nT-7,00\r\nPBoulangerie No\xC3\xABl\r\n^\r\n"));
    const std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 2u);
    // The two UTF-8 bytes C3 AB of the e with diaeresis must become the single Mac Roman byte 91.
    EXPECT_EQ(NameIn(compte.GetTiersSet(), ops[1].Get(Operation::tiers)), "Boulangerie No\x91l");
}

TEST_F(QIFImportTest, AFileWrittenByFinanceQIFImportsWhatItReadsBack)
{
    const std::string file = Folder() + "/finance.qif";
    const std::string script = Folder() + "/write.pl";
    // Finance::QIF is given month-first dates and amounts with a decimal point. 03/15 and 03/16
    // can only be month first, and the ambiguous 04/01 must follow them as 1 April, not 4 January.
    std::ofstream(script) << "use Finance::QIF;\n"
                             "my $out = Finance::QIF->new(file => '>" << file << "');\n"
                             "$out->header('Type:Bank');\n"
                             "$out->write({header => 'Type:Bank', date => '03/15/2025', transaction => '-12.50',"
                             " payee => 'Boulangerie', memo => 'Pain'});\n"
                             "$out->write({header => 'Type:Bank', date => '03/16/2025', transaction => '1,200.00',"
                             " payee => 'Salaire'});\n"
                             "$out->write({header => 'Type:Bank', date => '04/01/2025', transaction => '-7.05',"
                             " payee => 'Bus', category => 'Transport'});\n"
                             "$out->close;\n"
                             "my $in = Finance::QIF->new(file => '" << file << "');\n"
                             "while (my $r = $in->next) { print \"$r->{date} $r->{transaction}\\n\"; }\n";
    // 2>&1 sends Perl's own error messages into the same text as the records.
    const std::string readBack = CPRunCommand("perl '" + script + "' 2>&1");
    ASSERT_FALSE(readBack.empty());
    CPFileSpec spec;
    CPUTF8PathToFileSpec(file, spec);
    ASSERT_TRUE(list->ImportFile(spec));
    std::istringstream lines(readBack);
    std::vector<Operation> ops = Live();
    size_t n = 0;
    for (std::string date, amount; lines >> date >> amount; ++n) {
        // Stops the test before ops[n] could be read past the end if the import made fewer
        // operations than Perl read records.
        ASSERT_LT(n, ops.size()) << readBack;
        int m = 0, d = 0, y = 0;
        ASSERT_EQ(std::sscanf(date.c_str(), "%d/%d/%d", &m, &d, &y), 3);
        EXPECT_EQ(ops[n].Get(Operation::date), Day(int16_t(d), int16_t(m), int16_t(y))) << date;
        // std::stod stops at a comma, so "1,200.00" would give 1 if the separator were left in.
        amount.erase(std::remove(amount.begin(), amount.end(), ','), amount.end());
        EXPECT_DOUBLE_EQ(ops[n].Get(Operation::montant), std::stod(amount)) << amount;
    }
    // Without this count a text with no readable pair would skip the loop and let the test pass
    // without comparing anything.
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(ops.size(), 3u);
}

} // namespace

}  // namespace file_qlm_compte_list_qif_import_test
