// Notes of operations, accounting lines built from operations, and settings
// copied from another account.
#include "QLMTwoAccountsFixture.h"

#include "account/CPComptaEcriture.h"
#include "account/QLMCompteCopyOptions.h"
#include "records/QLMExportComptableInfos.h"

namespace {

// Starts each test with one stored operation whose label is longer than 16 characters, the length
// at which some of the resource names of a note are cut.
class AccountNotes : public QLMTwoAccountsInOneGroup {
protected:
    AccountNotes()
    {
        Operation op = MakeOp("Un libell\216 de plus de seize", -10.0, kOpEngage, Day(3, 3, 2024));
        courant.AddOperation(op, position, false);
        InitQLMSmallNoteInfos(infos);
    }
    // Read from the account each time, because SetNote and DeleteNote change the stored record and
    // a copy taken earlier would hold an old note id.
    ResID NoteOf(uint32_t p)
    {
        Operation op;
        courant.ReadOperation(p, op);
        return op.Get(Operation::note);
    }
    uint32_t position = 0;
    QLMSmallNoteInfos infos;
};

// The text, the style runs and the settings of a note lie in three sets under one shared id, and
// that id is what the operation's record keeps. The id 0 means that there is no note.
TEST_F(AccountNotes, ANoteIsThreeResourcesNamedAfterTheLabel)
{
    courant.SetNote(kQLMNoteOperation, position, 0, {"texte", "styles"}, infos);
    const ResID note = NoteOf(position);
    ASSERT_NE(note, 0);
    Str255 name;
    courant.GetNotesTextSet()->GetResourceName(note, name);
    // Cut to 16 characters, counting é as one, since it is a single byte in Mac Roman. The text
    // and settings resources carry the short name; the style resource below keeps the full label.
    EXPECT_EQ(Text(name), "Un libell\216 de pl");
    courant.GetNotesInfoSet()->GetResourceName(note, name);
    EXPECT_EQ(Text(name), "Un libell\216 de pl");
    courant.GetNotesStyleSet()->GetResourceName(note, name);
    EXPECT_EQ(Text(name), "Un libell\216 de plus de seize");
    QLMSmallNoteText read;
    QLMSmallNoteInfos readInfos;
    ASSERT_TRUE(courant.GetNote(kQLMNoteOperation, position, 0, read, readInfos));
    EXPECT_EQ(read.text, "texte");
    EXPECT_EQ(read.style, "styles");
    EXPECT_TRUE(courant.HasOperationNote(position));

    // Stored again: the same id.
    courant.SetNote(kQLMNoteOperation, position, 0, {"autre", {}}, infos);
    EXPECT_EQ(NoteOf(position), note);
}

// Storing an empty text is the way to delete a note: all three resources go and the record's note
// id returns to 0.
TEST_F(AccountNotes, AnEmptyNoteDeletesItsThreeResources)
{
    courant.SetNote(kQLMNoteOperation, position, 0, {"texte", "styles"}, infos);
    // Has to be kept before the deletion, since afterwards the record holds 0 and no longer tells
    // which resources to look for.
    const ResID note = NoteOf(position);
    courant.SetNote(kQLMNoteOperation, position, 0, {}, infos);
    EXPECT_EQ(NoteOf(position), 0);
    EXPECT_FALSE(courant.GetNotesTextSet()->HasResource(note));
    EXPECT_FALSE(courant.GetNotesStyleSet()->HasResource(note));
    EXPECT_FALSE(courant.GetNotesInfoSet()->HasResource(note));
    QLMSmallNoteText read;
    EXPECT_FALSE(courant.GetNote(kQLMNoteOperation, position, 0, read, infos));

    // Without a note nothing is written, not even the record.
    const std::vector<int32_t> before = recorder.codes;
    courant.SetNote(kQLMNoteOperation, position, 0, {}, infos);
    // The same list of codes before and after means that the account announced no change.
    EXPECT_EQ(recorder.codes, before);

    // A text without style runs writes no style resource.
    courant.SetNote(kQLMNoteOperation, position, 0, {"seul", {}}, infos);
    EXPECT_FALSE(courant.GetNotesStyleSet()->HasResource(NoteOf(position)));
}

// A sub-operation has a note id of its own. Setting it leaves the parent without a note, and
// deleting it needs both positions, that of the operation and that of the sub-operation within it.
TEST_F(AccountNotes, ASubOperationNoteAndItsDeletion)
{
    Operation op;
    courant.ReadOperation(position, op);
    SousOperation s = MakeSousOp(op, -4.0);
    uint32_t sub = 0;
    courant.AddSousOperation(position, s, sub);
    courant.SetNote(kQLMNoteSousOperation, position, sub, {"sous", {}}, infos);
    EXPECT_TRUE(courant.HasSousOperationNote(position, sub));
    EXPECT_FALSE(courant.HasOperationNote(position));
    courant.DeleteNote(position, sub);
    EXPECT_FALSE(courant.HasSousOperationNote(position, sub));
    // The parent had no note either, so the text set must be completely empty now.
    EXPECT_EQ(courant.GetNotesTextSet()->CountResources(), 0);
}

// ---------------------------------------------------------------------------

class AccountingLines : public QLMTwoAccountsInOneGroup {
protected:
    // Prepares the two cases of the account lookup: a category with an account number, and one
    // without, for which the default account steps in. The bank account has a third number, so
    // each line shows which source it was taken from.
    AccountingLines()
    {
        Categorie cat;
        InitCategorie(cat);
        cat.SetText(Categorie::noCompte, std::string_view("606100"));
        fournitures = AddRecord(courant.CategoriesSet(), "Fournitures", cat);
        // Reset before reuse, or the second category would inherit the number 606100 and the
        // fallback would not be tested.
        InitCategorie(cat);
        sansCompte = AddRecord(courant.CategoriesSet(), "Sans compte", cat);
        CPComptaCompteClear(defaut);
        defaut.SetText(CPComptaCompte::numero, std::string_view("471000"));
        CPComptaCompteClear(banque);
        banque.SetText(CPComptaCompte::numero, std::string_view("512000"));
        achat = CPPString("AC");
    }

    // Adds the operation and reads it back, because the lines are numbered from the data id found
    // in the stored record. The position is kept aside for tests that add sub-operations
    // afterwards.
    Operation Stored(Operation op)
    {
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        courant.ReadOperation(position, op);
        lastPosition = position;
        return op;
    }
    static std::string Number(const CPComptaCompte& c) { return std::string(c.TextView(CPComptaCompte::numero)); }

    ResID fournitures = 0, sansCompte = 0;
    CPComptaCompte defaut, banque;
    CPPString achat;
    uint32_t lastPosition = 0;
};

// One payment of 120, of which 20 is VAT, seen from its three sides. The category is debited with
// 120 - 20 = 100, the VAT account with 20 and the bank credited with 120, so debit and credit
// balance.
TEST_F(AccountingLines, AnExpenseWithVATGivesItsCategoryAndBankLines)
{
    Operation op = MakeOp("Papier", -120.0, kOpPointe, Day(3, 3, 2024), Day(8, 3, 2024));
    op.Set(Operation::montantTva, -20.0);
    op.Set(Operation::categorie, fournitures);
    op.SetText(Operation::noCheque, std::string_view("0012345"));
    op = Stored(op);
    const int32_t dataId = op.Get(Operation::header).Get(CompteDataHeader::dataID);

    CPComptaEcriture line;
    ASSERT_TRUE(courant.MakeEcritureCategorie(op, false, line, achat, defaut, nullptr, false));
    EXPECT_EQ(Number(line.compte), "606100");
    EXPECT_EQ(line.compte.TextView(CPComptaCompte::nom), "Fournitures");
    EXPECT_DOUBLE_EQ(line.debit, 100.0);
    EXPECT_DOUBLE_EQ(line.credit, 0.0);
    // Each operation owns two movement numbers, 2 * dataId for the category line and the next one
    // for the bank line, so different operations cannot collide.
    EXPECT_EQ(line.mouvement, 2 * dataId);
    // Passed false, the category line bears the operation's date, 3 March. The bank line takes the
    // clearing date, 8 March, and so does the VAT line below, which is passed true.
    EXPECT_EQ(line.date, Day(3, 3, 2024));
    EXPECT_EQ(line.noPiece.View(), "0012345"); // no piece number: the cheque number
    EXPECT_EQ(line.devise.View(), "EUR");
    // Debit and credit are positive amounts on one side or the other; the euro amount keeps the
    // sign of the operation.
    EXPECT_DOUBLE_EQ(line.montantEuro, -100.0);

    ASSERT_TRUE(courant.MakeEcritureBanque(op, line, achat, banque));
    EXPECT_DOUBLE_EQ(line.credit, 120.0);
    EXPECT_DOUBLE_EQ(line.debit, 0.0);
    EXPECT_EQ(line.mouvement, 2 * dataId + 1);
    EXPECT_EQ(line.date, Day(8, 3, 2024));
    EXPECT_EQ(Number(line.compte), "512000");

    ASSERT_TRUE(courant.MakeEcritureTva(op, true, line, achat, defaut, false));
    EXPECT_DOUBLE_EQ(line.debit, 20.0);
    EXPECT_EQ(line.date, Day(8, 3, 2024));

    // A category without account number keeps the default account.
    op.Set(Operation::categorie, sansCompte);
    // The line is built from the record passed in, so changing the category of the local copy is
    // enough and nothing needs storing.
    ASSERT_TRUE(courant.MakeEcritureCategorie(op, false, line, achat, defaut, nullptr, false));
    EXPECT_EQ(Number(line.compte), "471000");

    CPComptaDepenseRecette dr;
    ASSERT_TRUE(courant.MakeDepenseRecette(op, dr, achat, defaut, defaut, banque, false));
    // Unlike the lines above, this record keeps the full signed amount and gives the VAT beside
    // it: -120, with -20 included.
    EXPECT_DOUBLE_EQ(dr.montant, -120.0);
    EXPECT_DOUBLE_EQ(dr.montantTva, -20.0);
    EXPECT_TRUE(dr.pointe);
    EXPECT_EQ(dr.pourcentage, 100);
}

// An operation of -90 split into -60 and -30. Its category lines come from the sub-operations, so
// a line for the whole would count the amount twice.
TEST_F(AccountingLines, SubOperationsFictiveOperationsAndTheExcludeFlag)
{
    Operation op = MakeOp("Achat", -90.0, kOpEngage, Day(3, 3, 2024));
    op.Set(Operation::categorie, fournitures);
    op = Stored(op);
    SousOperation a = MakeSousOp(op, -60.0);
    a.SetText(SousOperation::libelle, std::string_view("Encre"));
    SousOperation b = MakeSousOp(op, -30.0);
    uint32_t sub = 0;
    courant.AddSousOperation(lastPosition, a, sub);
    courant.AddSousOperation(lastPosition, b, sub);
    // Read again because adding sub-operations changed the stored parent, and the copy from before
    // does not know that it is split.
    courant.ReadOperation(lastPosition, op);

    CPComptaEcriture line;
    // With the last argument true, a split operation gives no category line of its own.
    EXPECT_FALSE(courant.MakeEcritureCategorie(op, false, line, achat, defaut, nullptr, true));
    ASSERT_TRUE(courant.MakeEcritureSousOpCategorie(op, a, line, achat, defaut, &banque));
    // The label joins that of the operation and that of the sub-operation with a slash. The
    // optional last argument of the call supplies the analytic account, here the bank's number.
    EXPECT_EQ(line.libelle.View(), "Achat/Encre");
    EXPECT_DOUBLE_EQ(line.debit, 60.0);
    EXPECT_EQ(Number(line.analytique), "512000");

    // A fictive operation moves no money, so both the bank line and the third-party line are
    // refused. The flag is set on the local copy alone.
    op.Set(Operation::fictive, 1);
    EXPECT_FALSE(courant.MakeEcritureBanque(op, line, achat, banque));
    EXPECT_FALSE(courant.MakeEcritureTiers(op, 0, line, achat, defaut, false));
}

// ---------------------------------------------------------------------------

class SettingsCopy : public QLMTwoAccountsInOneGroup {};

// Copied records keep their ids, so references between them stay valid without translation. Where
// the target already has a record under an id, its own is kept. A reference to a kind that was
// left out of the copy is set to 0, so that it does not point to nothing.
TEST_F(SettingsCopy, RecordsKeepTheirIdsAndAnExistingIdKeepsTheAccountsRecord)
{
    Categorie cat;
    InitCategorie(cat);
    const ResID shared = AddRecord(carte.CategoriesSet(), "Source", cat);
    const ResID other = AddRecord(carte.CategoriesSet(), "Autre", cat);
    // Takes the id of "Source" in the target beforehand, to create the conflict.
    courant.CategoriesSet().AddRecord(shared, CPPString("Mienne"), cat);
    const ResID chequier = AddChequier(carte, "A", 1000, 25, 1);
    ResID mode = AddMode(carte, 1, false);
    Mode m;
    carte.Modes().ReadRecord(mode, m);
    // Links the mode to the cheque book; this is the reference that the second copy has to clear.
    m.Set(Mode::chequierID, chequier);
    carte.Modes().WriteRecord(mode, m);
    OperationAuto autoOp;
    InitOperationAuto(autoOp);
    // One reference to a mode, which is not copied in the first round, and one to a category,
    // which is. They must fare differently: the first becomes 0 and the second keeps its id.
    autoOp.Set(OperationAuto::mode, mode);
    autoOp.Set(OperationAuto::categorie, other);
    const ResID autoId = AddRecord(carte.OpAutos(), "Loyer", autoOp);

    QLMCompteCopyOptions options = QLMCompteCopyOptionsDefaults();
    EXPECT_FALSE(options.soldes);
    options.chequiers = false;
    options.modes = false;
    courant.CopySettingsFrom(carte, options);

    Str255 name;
    courant.CategoriesSet().GetResourceName(shared, name);
    EXPECT_EQ(Text(name), "Mienne");
    courant.CategoriesSet().GetResourceName(other, name);
    EXPECT_EQ(Text(name), "Autre");
    EXPECT_FALSE(courant.Chequiers().HasResource(chequier));
    EXPECT_FALSE(courant.Modes().HasResource(mode));
    OperationAuto copied;
    courant.OpAutos().ReadRecord(autoId, copied);
    EXPECT_EQ(copied.Get(OperationAuto::mode), 0);
    EXPECT_EQ(copied.Get(OperationAuto::categorie), other);

    // Modes without their cheque books lose the cheque book.
    options = QLMCompteCopyOptionsDefaults();
    options.chequiers = false;
    // Copies a second time into the same account. The modes were left out before, so they arrive
    // now, without the cheque book they refer to.
    courant.CopySettingsFrom(carte, options);
    Mode copiedMode;
    courant.Modes().ReadRecord(mode, copiedMode);
    EXPECT_EQ(copiedMode.Get(Mode::chequierID), 0);
}

// Balances are left out by default. When asked for, the closing balance of the source becomes the
// opening balance of the target: 100 brought forward plus 2000 cleared gives 2100.
TEST_F(SettingsCopy, BalancesBecomeOpeningBalancesWhenAsked)
{
    Operation op = MakeOp("Salaire", 2000.0, kOpPointe, Day(3, 3, 2024), Day(3, 3, 2024));
    uint32_t position = 0;
    carte.AddOperation(op, position, false);
    MontantSet report;
    report.Set(0, 0, 100.0);
    carte.SetReport(report);
    QLMCompteCopyOptions options = QLMCompteCopyOptionsDefaults();
    options.soldes = true;
    courant.CopySettingsFrom(carte, options);
    courant.GetReport(report);
    EXPECT_DOUBLE_EQ(report.pointe, 2100.0);
}

} // namespace
