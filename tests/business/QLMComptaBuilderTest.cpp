// The entry builder over a test account: which lines an operation gives, on
// which journals and accounts, what the report says, and that every entry
// balances to the cent.
#include "tests/account/QLMTwoAccountsFixture.h"

#include "account/CPComptaEcriture.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListHeader.h"
#include "account/list/QLMCompteListViewLink.h"
#include "business/accounting/CPComptaEcritureStructure.h"
#include "business/accounting/CPComptaEcrituresWriter.h"
#include "business/accounting/QLMComptaBuilder.h"
#include "business/accounting/QLMComptaExport.h"
#include "core/CPAtomicFile.h"
#include "core/CPUnicode.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserTiersRecords.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <tuple>

namespace {

// The account number is copied into an owned string, so a comparison with a literal prints as text
// and does not depend on how long the record lives.
std::string Number(const CPComptaCompte& c) { return std::string(c.TextView(CPComptaCompte::numero)); }

// Fixture shared by the tests: settings for the year 2025, two categories, two third parties and a
// 20 % rate, all in the first account, `courant`. With both parts of the export on by default, a
// test turns off the part it does not look at.
class ComptaBuilder : public QLMTwoAccountsInOneGroup {
protected:
    ComptaBuilder()
    {
        // The defaults come before the period. The tests expect journals AC, VE and BQ and
        // accounts 4010000 and 5120000 without setting them, so a change of defaults shows up here
        // as failures.
        InitQLMExportComptableInfos(settings, false);
        settings.Set(QLMExportComptableInfos::exportFrom, Day(1, 1, 2025));
        settings.Set(QLMExportComptableInfos::exportUpto, Day(31, 12, 2025));
        achats = AddCategorie("Achats", 1, "606");
        ventes = AddCategorie("Ventes", 2, "706");
        // The type codes run opposite ways: a category of type 1 is a purchase and 2 a sale, while
        // a third party of type 2 has a supplier account (401) and 1 a client account (411).
        dupont = AddTiers("Dupont", 2, "401DUP");
        client = AddTiers("Martin", 1, "411MAR");
        TauxTVA taux;
        InitTauxTVA(taux);
        taux.Set(TauxTVA::taux, 20.0);
        taux.SetText(TauxTVA::noCompte, std::string_view("445660"));
        tva = AddRecord(courant.TauxTVASet(), "TVA 20", taux);
    }

    ResID AddCategorie(const char* name, uint8_t type, const char* number)
    {
        Categorie cat;
        InitCategorie(cat);
        cat.Set(Categorie::type, type);
        cat.SetText(Categorie::noCompte, std::string_view(number));
        return AddRecord(courant.CategoriesSet(), name, cat);
    }
    ResID AddTaux(const char* name, double taux, uint8_t affectation, const char* number)
    {
        TauxTVA t;
        InitTauxTVA(t);
        t.Set(TauxTVA::taux, taux);
        t.Set(TauxTVA::affectation, affectation);
        t.SetText(TauxTVA::noCompte, std::string_view(number));
        return AddRecord(courant.TauxTVASet(), name, t);
    }
    // The account hands out its third parties through a more general set type, so the set is cast
    // down before a record is added. The cast is static: nothing checks it at run time.
    ResID AddTiers(const char* name, uint8_t type, const char* number)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        t.SetText(UserTiers::noCompte, std::string_view(number));
        return AddRecord(*static_cast<CPResourceSet_T<UserTiers>*>(courant.GetTiersSet()), name, t);
    }
    // Stores the operation in the first account and returns it as read back, so the result holds
    // the id it has in the book. A non-zero `dataId` imposes that id; zero leaves the choice to
    // the account.
    Operation Add(Operation op, uint32_t dataId = 0)
    {
        uint32_t position = 0;
        if (dataId) {
            CompteDataHeader h = op.Get(Operation::header);
            h.Set(CompteDataHeader::dataID, dataId);
            // `h` is a copy of the header, so the forced id reaches the operation only through
            // this write.
            op.Set(Operation::header, h);
        }
        courant.AddOperation(op, position, dataId != 0);
        // Reading back matters to the callers that compute the expected movement with `Id()`; the
        // operation they passed in does not have its final id yet.
        courant.ReadOperation(position, op);
        // `AddSplits` and the deletion in the overflow test work on this position, so they must
        // come before another `Add`.
        lastPosition = position;
        return op;
    }
    // Two sub-operations of the last operation added: a third at 20 %, and a
    // seventh of its third party at the rate given.
    void AddSplits(const Operation& o, double amount, double secondVat, ResID secondRate)
    {
        // The VAT is the part contained in a VAT-included amount at 20 %, a sixth of it: a third
        // of the amount gives amount / 18. For 126 the split is 42 with 7 of VAT, and the second
        // split is 18, which leaves 66 outside the splits.
        SousOperation a = MakeSousOp(o, amount / 3.0, amount / 18.0, tva);
        a.Set(SousOperation::categorie, amount < 0 ? achats : ventes);
        SousOperation b = MakeSousOp(o, amount / 7.0, secondVat, int16_t(secondRate));
        b.Set(SousOperation::categorie, amount < 0 ? achats : ventes);
        // Set explicitly on this split alone; the first one keeps whatever third party
        // `MakeSousOp` gave it.
        b.Set(SousOperation::tiers, amount < 0 ? dupont : client);
        uint32_t sub = 0;
        courant.AddSousOperation(lastPosition, a, sub);
        courant.AddSousOperation(lastPosition, b, sub);
    }
    // Widened to 64 bits so that the tests can write 2 * Id(op) + 1 without wrapping for large
    // ids.
    static int64_t Id(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }
    // A receipt of 100 with 20 of VAT from the client, cleared three days later.
    Operation Consultation()
    {
        Operation op = MakeOp("Consultation", 100.0, kOpPointe, Day(2, 1, 2025), Day(5, 1, 2025));
        // The VAT is given, not derived from the rate: 100 with tax included at 20 % would hold
        // 16.67. The tests expect the 20 back unchanged, which shows that the stored amount is the
        // one exported.
        op.Set(Operation::montantTva, 20.0);
        op.Set(Operation::categorie, ventes);
        op.Set(Operation::tiers, client);
        op.Set(Operation::tva, tva);
        return Add(op);
    }
    // Runs the builder on the first account without a list, hence on the period and not on a
    // selection. Returns the builder's answer; the messages are left in `report`.
    bool Build()
    {
        // The builder appends to the lines it is given, as the two-account test relies on, so a
        // second build in the same test would otherwise count the first one's lines too.
        lines.clear();
        report = QLMComptaReport();
        return QLMBuildEcrituresComptables(courant, nullptr, settings, lines, report);
    }

    QLMExportComptableInfos settings;
    ResID achats = 0, ventes = 0, dupont = 0, client = 0, tva = 0;
    std::vector<CPComptaEcriture> lines;
    QLMComptaReport report;
    // Position of the last operation stored by `Add`. An operation added directly to an account
    // does not update it.
    uint32_t lastPosition = 0;
};

TEST_F(ComptaBuilder, AnExpenseGivesSupplierVatAndChargeOnThePurchaseJournal)
{
    // Leaves the purchases and sales part alone, which does not need the operation to be cleared.
    settings.Set(QLMExportComptableInfos::exportBanque, 0);
    Operation op = MakeOp("Fournitures", -120.0, kOpEngage, Day(3, 3, 2025));
    op.Set(Operation::montantTva, -20.0);
    op.Set(Operation::categorie, achats);
    op.Set(Operation::tiers, dupont);
    op.Set(Operation::tva, tva);
    op = Add(op);
    ASSERT_TRUE(Build()) << report.GetText();
    ASSERT_EQ(lines.size(), 3u);
    struct Expected {
        const char* account;
        double debit, credit;
    };
    // The supplier is credited with the full 120, against 20 of VAT and the 100 that remain as the
    // charge.
    const Expected expected[] = {{"401DUP", 0, 120}, {"445660", 20, 0}, {"606", 100, 0}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].journal.View(), "AC");
        EXPECT_EQ(Number(lines[i].compte), expected[i].account);
        EXPECT_DOUBLE_EQ(lines[i].debit, expected[i].debit);
        EXPECT_DOUBLE_EQ(lines[i].credit, expected[i].credit);
        // An operation can give two entries, so its id is doubled: 2 * id for purchases and sales,
        // 2 * id + 1 for the bank. Id 7 gives movements 14 and 15, and two operations cannot share
        // a number.
        EXPECT_EQ(lines[i].mouvement, 2 * Id(op));
    }
    // The supplier line books on the collective account and names its third party.
    EXPECT_EQ(Number(lines[0].centralisateur), "4010000");
    EXPECT_EQ(Number(lines[0].auxiliaire), "401DUP");
}

TEST_F(ComptaBuilder, AClearedReceiptGivesBankAndClientLinesAtTheClearingDate)
{
    // Leaves the bank part alone, so the VAT and the sale account are absent: the receipt just
    // settles the client's account against the bank.
    settings.Set(QLMExportComptableInfos::exportAchatVente, 0);
    Operation op = MakeOp("Facture 12", 120.0, kOpPointe, Day(3, 3, 2025), Day(9, 3, 2025));
    op.Set(Operation::categorie, ventes);
    op.Set(Operation::tiers, client);
    op = Add(op);
    ASSERT_TRUE(Build()) << report.GetText();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Number(lines[0].compte), "411MAR");
    EXPECT_DOUBLE_EQ(lines[0].credit, 120.0);
    EXPECT_EQ(Number(lines[1].compte), "5120000");
    EXPECT_DOUBLE_EQ(lines[1].debit, 120.0);
    for (const CPComptaEcriture& line : lines) {
        EXPECT_EQ(line.journal.View(), "BQ");
        // The bank entry takes the clearing date, 9 March, and not the operation's own date of 3
        // March.
        EXPECT_EQ(line.date, Day(9, 3, 2025));
        EXPECT_EQ(line.mouvement, 2 * Id(op) + 1);
    }
    // Pomo writes the bank line first.
    settings.Set(QLMExportComptableInfos::formatEcritures, 13);
    // The order of the lines is decided while building, from the format in the settings, so a new
    // build is needed to see it.
    ASSERT_TRUE(Build());
    EXPECT_EQ(Number(lines[0].compte), "5120000");
}

TEST_F(ComptaBuilder, AClearedAmountInThirdsOfCentsIsWhollyExportedAtTheCent)
{
    // 243,67333…: the bank and client lines book 243,67, which is the whole operation.
    settings.Set(QLMExportComptableInfos::exportAchatVente, 0);
    Operation op = MakeOp("Facture 13", 73102 / 300.0, kOpPointe, Day(3, 3, 2025), Day(9, 3, 2025));
    op.Set(Operation::categorie, ventes);
    op.Set(Operation::tiers, client);
    Add(op);
    // The same amount with the opposite sign, so that rounding is checked for a payment as well as
    // for a receipt.
    op = MakeOp("Avoir 13", -73102 / 300.0, kOpPointe, Day(4, 3, 2025), Day(9, 3, 2025));
    op.Set(Operation::categorie, achats);
    op.Set(Operation::tiers, dupont);
    Add(op);
    ASSERT_TRUE(Build()) << report.GetText();
    // The third of a cent left after booking 243.67 must not count as a remainder, or both
    // operations would be reported as partly exported.
    EXPECT_TRUE(report.IsEmpty()) << report.GetText();
    ASSERT_EQ(lines.size(), 4u);
    // One side of a line is zero, so the sum gives the amount booked whichever side it stands on.
    for (const CPComptaEcriture& line : lines)
        EXPECT_DOUBLE_EQ(line.debit + line.credit, 243.67);
}

TEST_F(ComptaBuilder, ADirectCategoryIsBookedOnTheBankInThePurchasePartOnly)
{
    Categorie cat;
    // `cat` is a copy of the stored record: it is read, changed and written back so that the flag
    // reaches the account while the category's number and type stay as they were.
    courant.CategoriesSet().ReadRecord(achats, cat);
    cat.Set(Categorie::dontExportTiers, 1);
    courant.CategoriesSet().WriteRecord(achats, cat);
    // No third party is set, since a category with this flag is booked against the bank without
    // passing through a supplier account.
    Operation op = MakeOp("Frais", -12.0, kOpPointe, Day(3, 3, 2025), Day(4, 3, 2025));
    op.Set(Operation::montantTva, -2.0);
    op.Set(Operation::categorie, achats);
    op.Set(Operation::tva, tva);
    Add(op);
    ASSERT_TRUE(Build()) << report.GetText();
    // Both parts are on here. Three lines in all show that the bank part adds no second entry for
    // an operation the purchase part has already booked on the bank.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Number(lines[0].compte), "606");
    EXPECT_EQ(Number(lines[1].compte), "445660");
    EXPECT_EQ(Number(lines[2].compte), "5120000");
    for (const CPComptaEcriture& line : lines) {
        EXPECT_EQ(line.journal.View(), "BQ");
        EXPECT_EQ(line.date, Day(4, 3, 2025));
        // One entry: its bank line with the others.
        EXPECT_EQ(line.mouvement, lines[0].mouvement);
    }
}

// A seeded company with every kind of operation (splits, thirds of cents,
// self-assessed rates, categories booked straight on the bank, VAT payments)
// exported in every double-entry layout: each entry balances to the cent,
// read back apart from the writers (tools/read-compta-layouts.py), and the FEC
// follows article A47 A-1 (tools/check-fec.py, Python's csv).
TEST_F(ComptaBuilder, ASeededCompanyBalancesEveryEntryInEveryLayout)
{
    // One record serves for both direct categories: the second changes the type and number and
    // keeps the flag.
    Categorie direct;
    InitCategorie(direct);
    direct.Set(Categorie::type, 1);
    direct.Set(Categorie::dontExportTiers, 1);
    direct.SetText(Categorie::noCompte, std::string_view("627"));
    const ResID frais = AddRecord(courant.CategoriesSet(), "Frais bancaires", direct);
    direct.Set(Categorie::type, 2);
    direct.SetText(Categorie::noCompte, std::string_view("768"));
    // Names are stored in Mac Roman, where 0x8E is é and 0x90 is ê. The letter after each escape
    // is not a hexadecimal digit, so the escape ends where it should.
    const ResID interets = AddRecord(courant.CategoriesSet(), "Int\x8Er\x90ts", direct);
    const ResID autoliquidee = AddTaux("Autoliquidation", 20.0, 5, "4452");
    const ResID reduit = AddTaux("TVA 5,5", 5.5, 1, "445710");
    // A fixed seed gives the same book on each run with a given library. The distributions are not
    // specified bit for bit by the standard, so another library may draw another book; the checks
    // therefore rest on balances and not on particular amounts.
    std::mt19937 random(120);
    std::uniform_int_distribution<int> cents(-900000, 900000), day(1, 28), month(1, 12), pick(0, 7);
    for (int i = 0; i < 1500; ++i) {
        // Setting the low bit makes the number odd, so an amount is not zero, and dividing by 300
        // gives thirds of cents. A draw of 73102 becomes 73103 / 300 = 243.67666…, and a draw of 0
        // becomes a third of a cent.
        const double amount = (cents(random) | 1) / 300.0;
        // Kinds: 0 self-assessed, 1 and 2 at 20 %, 3 without VAT, 4 at the reduced rate, 5 split,
        // 6 and 7 booked straight on the bank. The ternaries below must agree on this table.
        const int kind = pick(random);
        // Cleared up to November, the operations still open after them, out of the period exported.
        const bool cleared = kind >= 6 || pick(random) < 4;
        // Cleared dates fall in January to November: month 11 wraps to 1 and 12 to 2. Open ones
        // fall from 5 to 28 December, after the end of the export, because an open operation
        // inside the period makes the bank part refuse.
        const CPDate date =
            cleared ? Day(int16_t(day(random)), int16_t(month(random) % 11 + 1), 2025) : Day(int16_t(5 + day(random) % 24), 12, 2025);
        // One operation in three has no label, so the layouts also meet lines whose label must
        // come from elsewhere.
        Operation o = MakeOp(i % 3 ? "Op" : "", amount, cleared ? kOpPointe : kOpEngage, date,
                             cleared ? CPDateAdd(date, day(random) % 5, 3) : 0);
        o.Set(Operation::categorie, kind >= 6 ? (amount < 0 ? frais : interets) : amount < 0 ? achats : ventes);
        if (kind < 6)
            o.Set(Operation::tiers, amount < 0 ? dupont : client);
        o.Set(Operation::tva, kind == 0 ? autoliquidee : kind == 4 ? reduit : kind < 3 || kind >= 5 ? tva : 0);
        // VAT contained in a VAT-included amount: 105.50 at 5.5 % holds 5.50, and 120 at 20 %
        // holds 20. Kind 0 has a rate but no VAT amount, as the tax is self-assessed; kind 3 has
        // neither.
        o.Set(Operation::montantTva, kind == 4 ? amount * 5.5 / 105.5 : kind > 0 && kind != 3 ? amount / 6.0 : 0.0);
        o = Add(o);
        // The second split is a seventh of the amount at 5.5 %, so its VAT is amount / 7 * 5.5 /
        // 105.5, that is amount * 5.5 / 738.5.
        if (kind == 5)
            AddSplits(o, amount, amount * 5.5 / 738.5, reduit);
    }
    settings.Set(QLMExportComptableInfos::exportBanque, 1);
    settings.Set(QLMExportComptableInfos::exportUpto, Day(30, 11, 2025));
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "compta-layouts";
    // A failed run leaves its files behind, and the reader takes the whole folder, so stale
    // layouts must go before new ones are written.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const CPComptaEcritureStructure structure;
    CPComptaColumns columns;
    columns.titles = true;
    // The titles are looked up by field number in the structure, so the columns asked for carry
    // the very names it knows.
    for (const int16_t n : {1, 2, 3, 5, 6, 7, 11})
        columns.names.push_back(structure.GetFieldName(n));
    QLMCompte* comptes[] = {&courant};
    // Format 19, the FEC of books kept in receipts and payments, is not a double-entry layout and
    // has its own test below.
    for (const uint8_t code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18}) {
        // Cast to int because a `uint8_t` would be traced as a character.
        SCOPED_TRACE(int(code));
        settings.Set(QLMExportComptableInfos::formatEcritures, code);
        std::string out;
        QLMComptaReport made;
        QLMBuildComptaFile(comptes, true, settings, &columns, ',', out, made);
        // The imbalance message is searched for in Mac Roman. The octal escape stops after three
        // digits; a hexadecimal one would swallow the "e" that follows it.
        EXPECT_EQ(made.GetText().find("non \216quilibr\216es"), std::string::npos) << made.GetText();
        ASSERT_FALSE(out.empty()) << made.GetText();
        // The format code is in the file name, and the FEC check below picks out its file,
        // code-18.txt, by that name.
        ASSERT_TRUE(CPWriteFileAtomically((folder / ("code-" + std::to_string(code) + ".txt")).string(), out));
    }
    const std::string tools = std::string(QLM_TEST_SOURCE_DIR) + "/../../tools/";
    const std::string log = (folder / "check.log").string();
    // The script's exit status is the verdict, and both its output streams go to the log, whose
    // beginning becomes the failure message. An absent log gives an empty message instead of a
    // second error.
    EXPECT_EQ(std::system(("python3 " + tools + "read-compta-layouts.py --entries '" + folder.string() + "' > '" + log +
                           "' 2>&1")
                              .c_str()),
              0)
        << CPReadWholeFile(log).value_or("").substr(0, 3000);
    // The redirection truncates the log, so a failure here shows this script's output and not the
    // previous one's.
    EXPECT_EQ(std::system(("python3 " + tools + "check-fec.py '" + (folder / "code-18.txt").string() + "' > '" + log +
                           "' 2>&1")
                              .c_str()),
              0)
        << CPReadWholeFile(log).value_or("").substr(0, 3000);
    // On failure the exported files and the log stay on disk to be examined.
    if (!HasFailure())
        std::filesystem::remove_all(folder);
}

TEST_F(ComptaBuilder, ProblemsAreReportLinesAndTheBuildAnswersFalse)
{
    // The empty number is the problem under test; the category has one, so the report holds a
    // single line.
    const ResID sansNumero = AddTiers("Durand", 2, "");
    Operation op = MakeOp("Achat", -50.0, kOpEngage, Day(3, 3, 2025));
    op.Set(Operation::categorie, achats);
    op.Set(Operation::tiers, sansNumero);
    Add(op);
    settings.Set(QLMExportComptableInfos::exportBanque, 0);
    EXPECT_FALSE(Build());
    // A report line is made of fields separated by tabs and ended by a carriage return: the
    // account's name, the problem, then the record concerned.
    EXPECT_EQ(report.GetText(), "Courant\tTiers sans no de compte\tDurand\r");

    // Fictive and cleared in the period: the bank part reports it partly exported.
    Operation fictive = MakeOp("Fictive", 30.0, kOpPointe, Day(5, 3, 2025), Day(6, 3, 2025));
    fictive.Set(Operation::fictive, 1);
    fictive.Set(Operation::categorie, ventes);
    Add(fictive);
    settings.Set(QLMExportComptableInfos::exportBanque, 1);
    settings.Set(QLMExportComptableInfos::exportAchatVente, 0);
    EXPECT_FALSE(Build());
    // The first purchase is still in the account and may add lines of its own, so this one is
    // searched for instead of comparing the whole report. It quotes the operation's date, 5 March,
    // and not the clearing date of the 6th.
    EXPECT_NE(report.GetText().find("Op\216ration que partiellement export\216e\tBQ\t05/03/25\tFictive\t30,00\r"),
              std::string::npos)
        << report.GetText();

    // No file is written, an earlier one stays as it was.
    const std::string path = testing::TempDir() + "/compta-refused.txt";
    // Gives the refused export a file it could damage: the test needs existing content to tell
    // "left alone" from "created empty".
    ASSERT_TRUE(CPWriteFileAtomically(path, "earlier"));
    QLMCompte* comptes[] = {&courant};
    QLMComptaReport fileReport;
    EXPECT_EQ(QLMRunComptaExport(comptes, false, settings, nullptr, ',', path, fileReport),
              QLMComptaExportResult::kBuildFailed);
    EXPECT_EQ(CPReadWholeFile(path).value_or(""), "earlier");
}

// A VAT rate without a number refuses the export with a line that says where its number is given, in the
// purchases and sales part as in the bank part.
TEST_F(ComptaBuilder, ARateWithoutANumberIsSaidWithWhereToGiveIt)
{
    const ResID sansNumero = AddTaux("TVA", 0, 7, "");
    // Neither category nor third party, so the rate is the one record whose number can be missing.
    // It is cleared, which keeps the reconciliation message out of the exact comparisons below.
    Operation op = MakeOp("TVA 1/2025", -300.0, kOpPointe, Day(20, 2, 2025), Day(20, 2, 2025));
    op.Set(Operation::tva, sansNumero);
    Add(op);
    // Mac Roman again: octal 210 is à and 217 is è.
    const std::string where = " (\210 donner dans Param\217tres du compte > Taux de TVA, ou du groupe)";
    settings.Set(QLMExportComptableInfos::exportBanque, 0);
    EXPECT_FALSE(Build());
    EXPECT_EQ(report.GetText(), "Courant\tTaux de TVA sans no de compte" + where + "\tTVA\r");
    settings.Set(QLMExportComptableInfos::exportBanque, 1);
    settings.Set(QLMExportComptableInfos::exportAchatVente, 0);
    EXPECT_FALSE(Build());
    // The bank part words the line almost alike, with " :" before the tab. Both forms are compared
    // exactly, so a change to either text must be followed here.
    EXPECT_EQ(report.GetText(), "Courant\tTaux de TVA sans no de compte" + where + " :\tTVA\r");
}

// An operation of the period not yet reconciled: the reconciliation is said once, with what to do, and the
// operation it leaves out of the bank journal is not said again; the refusal stands.
TEST_F(ComptaBuilder, AReconciliationNotUpToDateIsSaidOnceWithWhatToDo)
{
    // A receipt and a payment are both left open: two operations, yet a single line is expected in
    // the report.
    for (const double amount : {120.0, -45.0}) {
        Operation op = MakeOp("En attente", amount, kOpEngage, Day(20, 12, 2025));
        op.Set(Operation::categorie, amount > 0 ? ventes : achats);
        op.Set(Operation::tiers, amount > 0 ? client : dupont);
        Add(op);
    }
    settings.Set(QLMExportComptableInfos::exportAchatVente, 0);
    EXPECT_FALSE(Build());
    // Converted to UTF-8 before comparing, so the accents are two-byte sequences here, unlike the
    // Mac Roman literals of the other tests. The date quoted is the end of the period exported,
    // not that of an operation.
    EXPECT_EQ(CPMacRomanBytesToUTF8(report.GetText()),
              "Courant\tLe pointage n'est pas \xC3\xA0 jour au 31/12/25 : pointez les op\xC3\xA9rations du compte "
              "jusqu'\xC3\xA0 cette date (Pointage), puis exportez \xC3\xA0 nouveau.\r");
}

TEST_F(ComptaBuilder, MovementsOfIdsFromTwoToThe30thDoNotOverflow)
{
    settings.Set(QLMExportComptableInfos::exportAchatVente, 0);
    // Doubling 0x40000000 gives 2^31, past a signed 32-bit integer; 0x7FFFFFFF gives 0xFFFFFFFF
    // once 1 is added, the last value an unsigned one holds; 0xFFFFFFF0 exceeds both.
    for (const uint32_t id : {0x40000000u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
        SCOPED_TRACE(id);
        Operation op = MakeOp("Recette", 10.0, kOpPointe, Day(3, 3, 2025), Day(3, 3, 2025));
        op.Set(Operation::categorie, ventes);
        op.Set(Operation::tiers, client);
        Add(op, id);
        ASSERT_TRUE(Build()) << report.GetText();
        ASSERT_FALSE(lines.empty());
        // The id is widened before it is multiplied; doubling first would wrap in 32 bits and make
        // the expected value wrong.
        EXPECT_EQ(lines.back().mouvement, 2 * int64_t(id) + 1);
        // Empties the book for the next id, so that `lines` holds the entry of a single operation
        // on each turn.
        courant.DeleteOperation(lastPosition);
    }
}

TEST_F(ComptaBuilder, ThirdsOfCentsStillBalanceEveryEntryToTheCent)
{
    // 0,125 of VAT on 1,00: 0,13 of VAT and 0,87 of charge against 1,00.
    settings.Set(QLMExportComptableInfos::exportBanque, 0);
    Operation op = MakeOp("Petit", -1.0, kOpEngage, Day(3, 3, 2025));
    // 0.125 is exact in binary, so this is a true half cent. It rounds to 0.13, and the charge
    // takes what remains of 1.00. Rounding the charge by itself would turn 0.875 into 0.88, and
    // the entry would be off by a cent.
    op.Set(Operation::montantTva, -0.125);
    op.Set(Operation::categorie, achats);
    op.Set(Operation::tiers, dupont);
    op.Set(Operation::tva, tva);
    Add(op);
    ASSERT_TRUE(Build()) << report.GetText();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[1].debit, 0.13);
    EXPECT_DOUBLE_EQ(lines[2].debit, 0.87);

    // A seeded book of splits, thirds of cents and self-assessed rates.
    const ResID autoliquidee = AddTaux("Autoliquidation", 20.0, 5, "4452");
    std::mt19937 random(94);
    std::uniform_int_distribution<int> cents(-900000, 900000), day(1, 28), month(1, 12), pick(0, 5);
    for (int i = 0; i < 1500; ++i) {
        const double amount = (cents(random) | 1) / 300.0;
        // Clearing dates are drawn independently of the operation dates, so a clearing may fall in
        // another month, even an earlier one.
        Operation o = MakeOp("Op", amount, pick(random) < 3 ? kOpPointe : kOpEngage,
                             Day(int16_t(day(random)), int16_t(month(random)), 2025),
                             Day(int16_t(day(random)), int16_t(month(random)), 2025));
        o.Set(Operation::categorie, amount < 0 ? achats : ventes);
        o.Set(Operation::tiers, amount < 0 ? dupont : client);
        // The operation's VAT holds its sub-operations'.
        const int kind = pick(random);
        o.Set(Operation::tva, kind == 0 ? autoliquidee : kind < 3 || kind == 5 ? tva : 0);
        // For a split operation the VAT is amount / 18, exactly that of its first split; the
        // second is added with no VAT and no rate, and so nothing is left for the unsplit part.
        o.Set(Operation::montantTva, kind > 0 && kind < 3 ? amount / 6.0 : kind == 5 ? amount / 18.0 : 0.0);
        o = Add(o);
        if (kind == 5)
            AddSplits(o, amount, 0.0, 0);
    }
    settings.Set(QLMExportComptableInfos::exportBanque, 1);
    // The answer is not asserted: the book has open operations inside the period, for which the
    // bank part refuses. The lines are filled all the same, and they are what is checked.
    Build();
    EXPECT_EQ(report.GetText().find("non \216quilibr\216es"), std::string::npos) << report.GetText();
    std::map<std::pair<std::string, int64_t>, double> byMovement;
    std::map<std::string, double> byJournal;
    for (const CPComptaEcriture& line : lines) {
        // Amounts must already be rounded in the lines themselves, not just when a file is
        // written.
        EXPECT_DOUBLE_EQ(line.debit, std::round(line.debit * 100) / 100);
        EXPECT_DOUBLE_EQ(line.credit, std::round(line.credit * 100) / 100);
        // Summed by journal and movement together, the unit in which an entry has to balance; a
        // cent lost in one entry and gained in another would escape the journal totals.
        byMovement[{std::string(line.journal.View()), line.mouvement}] += line.debit - line.credit;
        byJournal[std::string(line.journal.View())] += line.debit - line.credit;
    }
    // The tolerance is a tenth of a cent: wide enough for the error of summing doubles, too narrow
    // to let a missing cent through.
    for (const auto& [key, balance] : byMovement)
        EXPECT_NEAR(balance, 0.0, 0.001) << key.first << " " << key.second;
    for (const auto& [journal, balance] : byJournal)
        EXPECT_NEAR(balance, 0.0, 0.001) << journal;
    // Without this the loops above would pass on an empty result. At least three journals must
    // have received lines.
    EXPECT_GT(byJournal.size(), 2u);
}

TEST_F(ComptaBuilder, ATwoAccountFecFollowsTheArticleA47A1)
{
    // The second account has its own records, bank journal and bank account; its ids repeat the first's.
    Categorie cat;
    InitCategorie(cat);
    cat.Set(Categorie::type, 1);
    cat.SetText(Categorie::noCompte, std::string_view("625"));
    const ResID voyages = AddRecord(carte.CategoriesSet(), "Voyages", cat);
    QLMExportComptableInfos own;
    // Starts from the defaults, so the second account differs from the first just by its bank
    // journal and bank account number.
    InitQLMExportComptableInfos(own, false);
    own.SetText(QLMExportComptableInfos::journalANBanque, std::string_view("CB"));
    // `banque` is a copy; its number alone is changed before it is put back, which keeps the other
    // fields of the default bank account.
    CPComptaCompte banque = own.Get(QLMExportComptableInfos::compteBanque);
    banque.SetText(CPComptaCompte::numero, std::string_view("5121"));
    own.Set(QLMExportComptableInfos::compteBanque, banque);
    carte.SetExportComptableInfos(own);
    for (int i = 1; i <= 12; ++i) {
        // The empty label is wanted: the file must show the category's name in its place. Dates go
        // forward from 27 January to 5 December.
        Operation op = MakeOp("", -10.0 * i, kOpPointe, Day(int16_t(29 - 2 * i), int16_t(i), 2025),
                              Day(int16_t(29 - 2 * i), int16_t(i), 2025));
        op.Set(Operation::categorie, achats);
        op.Set(Operation::tiers, dupont);
        op.Set(Operation::montantTva, -10.0 * i / 6);
        op.Set(Operation::tva, tva);
        Add(op);
        // These go backwards, from 1 December to 12 January, so the second account receives its
        // operations in reverse order of date.
        Operation train = MakeOp("Train", -3.3 * i, kOpPointe, Day(int16_t(i), int16_t(13 - i), 2025),
                                 Day(int16_t(i + 1), int16_t(13 - i), 2025));
        train.Set(Operation::categorie, voyages);
        uint32_t position = 0;
        // Added directly, since `Add` writes to the first account.
        carte.AddOperation(train, position, false);
    }
    settings.Set(QLMExportComptableInfos::formatEcritures, 18);
    const std::string path = testing::TempDir() + "/compta-two-accounts.txt";
    QLMCompte* comptes[] = {&courant, &carte};
    ASSERT_EQ(QLMRunComptaExport(comptes, true, settings, nullptr, '.', path, report), QLMComptaExportResult::kWritten)
        << report.GetText();
    const std::string fec = CPReadWholeFile(path).value_or("");
    // Both bank journals contain an entry numbered 1, which shows that the numbering starts again
    // for each journal instead of running through the file.
    EXPECT_NE(fec.find("CB\tJournal de banque\t1\t"), std::string::npos);
    EXPECT_NE(fec.find("BQ\tJournal de banque\t1\t"), std::string::npos);
    EXPECT_NE(fec.find("\t5121\t"), std::string::npos);
    // An empty label takes the category's name.
    EXPECT_NE(fec.find("\tAchats\t"), std::string::npos);
    const std::string command = "python3 " + std::string(QLM_TEST_SOURCE_DIR) + "/../../tools/check-fec.py " + path;
    EXPECT_EQ(std::system(command.c_str()), 0) << fec.substr(0, 2000);

    // Written as built, the file is the one the writer makes of all the lines at once.
    std::vector<CPComptaEcriture> all;
    QLMComptaReport again;
    for (QLMCompte* compte : comptes) {
        QLMExportComptableInfos each = settings, stored;
        // Defaults are loaded before the account's settings are read, so the first account, whose
        // own settings this test did not set, still gives a usable bank journal and account.
        InitQLMExportComptableInfos(stored, false);
        compte->GetExportComptableInfos(stored);
        // The bank journal and bank account come from each account, and the remaining settings are
        // common to the whole export. This must mirror what the export does, or the comparison
        // below fails.
        each.SetText(QLMExportComptableInfos::journalANBanque,
                     stored.TextView(QLMExportComptableInfos::journalANBanque));
        each.Set(QLMExportComptableInfos::compteBanque, stored.Get(QLMExportComptableInfos::compteBanque));
        // Both accounts are appended to the same vector in the order of `comptes`, the order given
        // to the export.
        ASSERT_TRUE(QLMBuildEcrituresComptables(*compte, nullptr, each, all, again));
    }
    CPComptaEcrituresWriter writer(settings, '.');
    // The lines no longer say which account they came from, so the writer is told which journals
    // are bank journals.
    writer.SetBankJournals({"BQ", "CB"});
    EXPECT_EQ(fec, writer.WriteEcritures(all));
    // A file that cannot be made is a failed write, not a written file.
    EXPECT_EQ(QLMRunComptaExport(comptes, true, settings, nullptr, '.', testing::TempDir() + "/missing/fec.txt", again),
              QLMComptaExportResult::kWriteFailed);
}

TEST_F(ComptaBuilder, ReceiptsAndPaymentsLinesCarryTheirVatAndBank)
{
    Consultation();
    std::vector<CPComptaDepenseRecette> book;
    ASSERT_TRUE(QLMBuildDepensesRecettes(courant, nullptr, settings, book, report)) << report.GetText();
    ASSERT_EQ(book.size(), 1u);
    // The operation is cleared, yet the line stands on the sales journal and not on BQ; the
    // clearing appears in `datePointe`.
    EXPECT_EQ(book[0].journal.View(), "VE");
    EXPECT_EQ(Number(book[0].compte), "706");
    EXPECT_DOUBLE_EQ(book[0].montant, 100.0);
    EXPECT_DOUBLE_EQ(book[0].montantTva, 20.0);
    EXPECT_DOUBLE_EQ(book[0].tauxTva, 20.0);
    EXPECT_EQ(book[0].pourcentage, 100);
    EXPECT_EQ(Number(book[0].compteTiers), "411MAR");
    EXPECT_EQ(book[0].nomTiers.View(), "Martin");
    EXPECT_EQ(book[0].datePointe, Day(5, 1, 2025));
}

// A line without a label takes the category's name, else the third party's,
// in the FEC of books kept in receipts and payments as in the double-entry one.
TEST_F(ComptaBuilder, TheReceiptsFecLabelsALineWithoutLabel)
{
    Operation op = MakeOp("", 100.0, kOpPointe, Day(2, 1, 2025), Day(5, 1, 2025));
    op.Set(Operation::categorie, ventes);
    op.Set(Operation::tiers, client);
    Add(op);
    settings.Set(QLMExportComptableInfos::formatEcritures, 19);
    QLMCompte* comptes[] = {&courant};
    std::string fec;
    ASSERT_TRUE(QLMBuildComptaFile(comptes, true, settings, nullptr, ',', fec, report)) << report.GetText();
    // Skips the title line, so the fields read are those of the first entry.
    const size_t line = fec.find("\r\n") + 2;
    std::vector<std::string> fields;
    // Cuts the line at tabs until the carriage return, which closes the last field. Empty fields
    // are kept as empty strings, so positions in `fields` are column positions.
    for (size_t from = line, tab;; from = tab + 1) {
        tab = fec.find_first_of("\t\r", from);
        fields.push_back(fec.substr(from, tab - from));
        if (fec[tab] == '\r')
            break;
    }
    ASSERT_EQ(fields.size(), 22u) << fec;
    EXPECT_EQ(fields[10], "Ventes") << "EcritureLib";
    const std::string path = testing::TempDir() + "/fec-liberal.txt";
    ASSERT_TRUE(CPWriteFileAtomically(path, fec));
    const std::string command = "python3 " + std::string(QLM_TEST_SOURCE_DIR) + "/../../tools/check-fec.py " + path;
    EXPECT_EQ(std::system(command.c_str()), 0) << fec;
}

// The register's rows as a view link: the rows chosen stand selected.
class SelectedRows : public QLMCompteListViewLink {
public:
    // The selection is a plain list of row numbers, which the test fills directly through `rows`.
    void GetSelectedRows(std::vector<uint32_t>& out) const override { out = rows; }
    void SelectRows(const std::vector<uint32_t>& r) override { rows = r; }
    void ScrollToRow(uint32_t) override {}
    std::vector<uint32_t> rows;
};

TEST_F(ComptaBuilder, ASelectionExportTakesTheSelectedOperationsWhateverTheirDates)
{
    settings.Set(QLMExportComptableInfos::exportBanque, 0);
    // The first operation is two years before the period, the second is inside it but not
    // selected, and the third is both inside and selected.
    for (const auto& [label, amount, year] :
         {std::tuple{"Ancienne", -10.0, 2023}, std::tuple{"Oubliee", -20.0, 2025}, std::tuple{"Choisie", -30.0, 2025}}) {
        Operation op = MakeOp(label, amount, kOpEngage, Day(3, 3, int16_t(year)));
        op.Set(Operation::categorie, achats);
        op.Set(Operation::tiers, dupont);
        Add(op);
    }
    QLMCompteList list(courant);
    SelectedRows view;
    list.SetListView(&view);
    list.GetHeader().SetScreenWidth(1024);
    list.OpenList(nullptr);
    // Rows are numbered from 1. The list may also hold rows that are not operations, so the row
    // type is tested before the label is read.
    for (uint32_t i = 1; i <= list.CountRows(); ++i) {
        ListDataItem row;
        Operation op;
        uint32_t opId = 0;
        if (list.GetRowInfo(i, row, op, opId, nullptr, nullptr) && ListRowType(row) == kListRowOperation &&
            op.TextView(Operation::libelle) != "Oubliee")
            view.rows.push_back(i);
    }
    ASSERT_EQ(view.rows.size(), 2u);
    // An operation gives several consecutive lines with the same label, so repeats are collapsed
    // to leave one label per operation, in export order.
    const auto labels = [&] {
        std::vector<std::string> out;
        for (const CPComptaEcriture& line : lines)
            if (out.empty() || out.back() != line.libelle.View())
                out.emplace_back(line.libelle.View());
        return out;
    };
    settings.Set(QLMExportComptableInfos::exportSelection, 1);
    lines.clear();
    // Called directly because `Build()` passes no list; `lines` is therefore cleared by hand
    // before each call.
    ASSERT_TRUE(QLMBuildEcrituresComptables(courant, &list, settings, lines, report)) << report.GetText();
    // "Ancienne" is exported although it dates from 2023: the selection replaces the period and is
    // not combined with it.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Ancienne", "Choisie"}));
    // Without the flag the list is not asked: the period's operations.
    settings.Set(QLMExportComptableInfos::exportSelection, 0);
    lines.clear();
    ASSERT_TRUE(QLMBuildEcrituresComptables(courant, &list, settings, lines, report));
    EXPECT_EQ(labels(), (std::vector<std::string>{"Oubliee", "Choisie"}));
}

TEST_F(ComptaBuilder, AFictiveThirdPartySplitAmongOthersMovesTheAmountsBetweenThem)
{
    settings.Set(QLMExportComptableInfos::exportBanque, 0);
    const ResID durand = AddTiers("Durand", 1, "411DUR");
    Operation op = MakeOp("Repartition", 100.0, kOpPointe, Day(3, 3, 2025), Day(8, 3, 2025));
    op.Set(Operation::fictive, 1);
    op.Set(Operation::tiers, client);
    op = Add(op);
    const uint32_t position = lastPosition;
    // The splits add up to the whole 100, one to a supplier and one to another client, so nothing
    // remains with the operation's own third party.
    for (const auto& [amount, tiers] : {std::pair{30.0, dupont}, std::pair{70.0, durand}}) {
        SousOperation s = MakeSousOp(op, amount);
        s.Set(SousOperation::tiers, tiers);
        uint32_t sub = 0;
        courant.AddSousOperation(position, s, sub);
    }
    ASSERT_TRUE(Build()) << report.GetText();
    struct Expected {
        const char* account;
        double debit, credit;
    };
    // Each split gives a pair of lines: its third party is credited and the operation's client
    // debited with the same amount. The client ends at 100 debit against 30 and 70 credit.
    const Expected expected[] = {{"401DUP", 0, 30}, {"411MAR", 30, 0}, {"411DUR", 0, 70}, {"411MAR", 70, 0}};
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Number(lines[i].auxiliaire), expected[i].account);
        EXPECT_DOUBLE_EQ(lines[i].debit, expected[i].debit);
        EXPECT_DOUBLE_EQ(lines[i].credit, expected[i].credit);
        // The entry has the odd number and the clearing date of a bank entry, although the bank
        // part is turned off here.
        EXPECT_EQ(lines[i].mouvement, 2 * Id(op) + 1);
        EXPECT_EQ(lines[i].date, Day(8, 3, 2025));
    }
    EXPECT_EQ(Number(lines[0].centralisateur), "4010000");
    // With the bank journal exported the operation gives nothing of its own.
    settings.Set(QLMExportComptableInfos::exportBanque, 1);
    settings.Set(QLMExportComptableInfos::exportUpto, Day(31, 12, 2025));
    Build();
    EXPECT_TRUE(lines.empty());
}

TEST_F(ComptaBuilder, ReceiptsAndPaymentsRowsRepeatEachLineOnItsThreeAccounts)
{
    const Operation op = Consultation();
    // Starts with one row already present: finding three afterwards, and not four, shows that a
    // successful build replaces the content.
    std::vector<CPComptaDepenseRecetteRow> rows(1);
    ASSERT_TRUE(QLMDepensesRecettesToRows(courant, nullptr, settings, rows, report)) << report.GetText();
    ASSERT_EQ(rows.size(), 3u);
    // Bank, third party and category, in that order, for one line of receipts.
    const char* accounts[] = {"5120000", "411MAR", "706"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Number(rows[i].compte), accounts[i]);
        // The movement is the plain id here, not the doubled one of the double-entry lines.
        EXPECT_EQ(rows[i].mouvement, Id(op));
        // The operation's date is kept, 2 January, although it was cleared on the 5th; the
        // clearing appears as the `pointe` flag.
        EXPECT_EQ(rows[i].date, Day(2, 1, 2025));
        EXPECT_EQ(rows[i].journal.View(), "VE");
        EXPECT_EQ(rows[i].libelle.View(), "Consultation");
        EXPECT_DOUBLE_EQ(rows[i].montant, 100.0);
        EXPECT_DOUBLE_EQ(rows[i].montantTva, 20.0);
        EXPECT_EQ(rows[i].pourcentage, 100);
        EXPECT_TRUE(rows[i].pointe);
    }
    // A refused build leaves the rows as they were.
    Operation sans = MakeOp("Achat", -5.0, kOpEngage, Day(3, 1, 2025));
    sans.Set(Operation::categorie, achats);
    // A third party without a number is enough to refuse the whole build, including the valid
    // receipt already in the book.
    sans.Set(Operation::tiers, AddTiers("Durand", 2, ""));
    Add(sans);
    EXPECT_FALSE(QLMDepensesRecettesToRows(courant, nullptr, settings, rows, report));
    EXPECT_EQ(rows.size(), 3u);
}

} // namespace
