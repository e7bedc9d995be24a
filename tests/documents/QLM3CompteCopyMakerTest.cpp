// Copies of an account into new account files: amounts and currencies of
// origin, formulas, the order operations are added in, notes, the lock date,
// the history cut, and the commands that make such copies.
#include "account/QLMCompteCopyMaker.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "documents/QLM3CompteCopyMaker.h"
#include "records/OperationAutoRecords.h"
#include "tests/documents/QLM3CompteFixture.h"

namespace fs = std::filesystem;

namespace {

// Currency codes are four characters wide, padded with a space. The rates are keyed by the same
// padded text, and Origine prints only the first three characters.
const DeviseCode kEUR = DeviseCode::FromText("EUR ");
const DeviseCode kUSD = DeviseCode::FromText("USD ");
const DeviseCode kGBP = DeviseCode::FromText("GBP ");

class AccountCopies : public QLM3CompteTest {
protected:
    // Set before a test opens an account. An amount in euros becomes dollars by dividing by the
    // rate: 100 / 0.8 = 125. The pound gets no rate here.
    AccountCopies() { group.rates["USD "] = 0.8; } // 1 USD = 0.8 EUR

    // Returns the position AddOperation gives the record. AddSous, SetOrigine and SetNote need it
    // to find the operation again. The operation is committed (engage) unless the caller passes
    // another status.
    uint32_t AddOn(QLM3Compte& compte, const char* libelle, double montant, CPDate date, uint8_t status = kOpEngage)
    {
        Operation op = MakeOp(libelle, montant, status, date);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    uint32_t AddSous(QLM3Compte& compte, uint32_t opPosition, double montant)
    {
        Operation op;
        // The parent is read afresh from the account on every call, so the sub-operation is built
        // from the record as it is stored now.
        compte.ReadOperation(opPosition, op);
        SousOperation s = MakeSousOp(op, montant);
        uint32_t position = 0;
        compte.AddSousOperation(opPosition, s, position);
        return position;
    }
    static void SetOrigine(QLM3Compte& compte, uint32_t position, DeviseCode devise, double montant)
    {
        Operation op;
        // The whole record is read, changed in two fields and written back, so the other fields
        // keep their stored values.
        compte.ReadOperation(position, op);
        op.Set(Operation::deviseOrigine, devise);
        op.Set(Operation::montantOrigine, montant);
        compte.ChangeOperation(position, op);
    }
    static std::vector<Operation> Operations(QLM3Compte& compte)
    {
        std::vector<Operation> out;
        Operation op;
        uint32_t position = 0;
        // Keeps the order in which the account walks its operations, so tests can index the
        // result: ops[0] is the first operation the account gives.
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            out.push_back(op);
        return out;
    }
    static std::string Origine(const Operation& op)
    {
        // Gives a short text to compare, such as "EUR 100", or "-" when the operation has no
        // currency of origin. The amount is cut to an integer, so tests use whole amounts of
        // origin.
        const DeviseCode d = op.Get(Operation::deviseOrigine);
        if (d.IsNone())
            return "-";
        return std::string(reinterpret_cast<const char*>(d.code), 3) + " " +
               std::to_string(int(op.Get(Operation::montantOrigine)));
    }
    static MontantSet Balances(QLM3Compte& compte)
    {
        // A history cut moves amounts out of the operations' balances into the opening balance.
        // Only the sum of the two can be compared between a source and its copy.
        MontantSet report, soldes;
        compte.GetReport(report);
        compte.GetSoldes(soldes);
        return report + soldes;
    }
    static std::string Formula(CPResourceSet* set, ResID id)
    {
        // Reads the amount as text: an automatic operation stores a formula here and not a number,
        // so a conversion has to rewrite the text.
        OperationAuto record;
        set->ReadResource(id, &record, int32_t(sizeof(record)));
        return std::string(record.TextView(OperationAuto::montant));
    }
};

TEST_F(AccountCopies, AConversionConvertsAmountsAndRecordsTheirOrigins)
{
    {
        auto source = Open(true);
        const uint32_t plain = AddOn(*source, "Salaire", 100, Day(4, 3, 2025));
        // This sub-operation has no origin of its own. In the copy it becomes 60 / 0.8 = 75 and
        // must record EUR 60, just as its parent records EUR 100.
        AddSous(*source, plain, 60);
        const uint32_t pound = AddOn(*source, "Londres", 40, Day(5, 3, 2025));
        // The pound is neither the source's currency nor the target's. The amount becomes 40 / 0.8
        // = 50, while the origin must still say 35 pounds.
        SetOrigine(*source, pound, kGBP, 35);
        const uint32_t dollar = AddOn(*source, "New York", 80, Day(6, 3, 2025));
        // The origin is already in the target currency: 80 / 0.8 gives back the 100 dollars, so
        // the copy has no origin left to record.
        SetOrigine(*source, dollar, kUSD, 100);
        Categorie cat;
        InitCategorie(cat);
        // A category's target amount is converted like the operations' amounts: 200 / 0.8 = 250.
        cat.Set(Categorie::objectif, 200.0);
        Str255 name;
        source->GetCategoriesSet()->AddResource(128, CPSetPString(name, "Loisirs"), &cat, int32_t(sizeof(cat)));
        OperationAuto automatic;
        InitOperationAuto(automatic);
        automatic.SetText(OperationAuto::montant, std::string_view("50"));
        source->GetOpAutosSet()->AddResource(128, CPSetPString(name, "Loyer"), &automatic, int32_t(sizeof(automatic)));
        OpPredefinie asking, fixed;
        InitOpPredefinie(asking);
        // With askForMontant set, the stored "20" must come through unchanged. The second record,
        // with the flag at 0, gets its formula divided by the rate.
        asking.Set(OpPredefinie::askForMontant, 1);
        asking.SetText(OpPredefinie::montant, std::string_view("20"));
        InitOpPredefinie(fixed);
        fixed.Set(OpPredefinie::askForMontant, 0);
        fixed.SetText(OpPredefinie::montant, std::string_view("30"));
        source->GetOpPredsSet()->AddResource(128, CPSetPString(name, "Demande"), &asking, int32_t(sizeof(asking)));
        source->GetOpPredsSet()->AddResource(129, CPSetPString(name, "Fixe"), &fixed, int32_t(sizeof(fixed)));
        // A date of 0 asks for no history cut. The source is closed at the end of this block,
        // before the copy is opened.
        source->CopyToFile(Spec("Dollars.cpt"), kUSD, 0);
    }
    auto copy = Open(false, "Dollars.cpt");
    EXPECT_EQ(copy->GetDevise(), kUSD);
    const std::vector<Operation> ops = Operations(*copy);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montant), 125);
    EXPECT_EQ(Origine(ops[0]), "EUR 100");
    EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montantSousOp), 75);
    EXPECT_EQ(ops[0].Get(Operation::sousOpsNbr), 1);
    // An origin in a third currency stays; one in the target is gone.
    EXPECT_DOUBLE_EQ(ops[1].Get(Operation::montant), 50);
    EXPECT_EQ(Origine(ops[1]), "GBP 35");
    EXPECT_DOUBLE_EQ(ops[2].Get(Operation::montant), 100);
    EXPECT_EQ(Origine(ops[2]), "-");
    SousOperation s;
    uint32_t sp = 0;
    ASSERT_TRUE(copy->GetFirstSousOperation(ops[0], s, sp));
    EXPECT_DOUBLE_EQ(s.Get(SousOperation::montant), 75);
    EXPECT_EQ(s.Get(SousOperation::deviseOrigine), kEUR);
    EXPECT_DOUBLE_EQ(s.Get(SousOperation::montantOrigine), 60);

    Categorie cat;
    copy->GetCategoriesSet()->ReadResource(128, &cat, int32_t(sizeof(cat)));
    EXPECT_DOUBLE_EQ(cat.Get(Categorie::objectif), 250);
    Str255 factor;
    // The expected factor comes from the same number formatter, with five decimals, so the test
    // doesn't depend on how the decimal separator is written. The length of 7 below is one digit,
    // the separator and five decimals.
    CPNumberToPString(factor, 5, false, 0.8);
    EXPECT_EQ(Formula(copy->GetOpAutosSet(), 128), "(50)/" + std::string(CPPStringView(factor)));
    EXPECT_EQ(std::string(CPPStringView(factor)).size(), 7u);
    OpPredefinie pred;
    copy->GetOpPredsSet()->ReadResource(128, &pred, int32_t(sizeof(pred)));
    EXPECT_EQ(pred.TextView(OpPredefinie::montant), "20");
    copy->GetOpPredsSet()->ReadResource(129, &pred, int32_t(sizeof(pred)));
    EXPECT_EQ(pred.TextView(OpPredefinie::montant), "(30)/" + std::string(CPPStringView(factor)));
    // Balances: the source's 220 converted.
    EXPECT_DOUBLE_EQ(Balances(*copy).engage, 275);

    // The source is marked converted: its next opening asks about it.
    presenter.asked.clear();
    auto source = Open(false);
    EXPECT_EQ(presenter.asked.size(), 1u);
}

TEST_F(AccountCopies, ACopyWithoutConversionKeepsOriginsAndTheLockDate)
{
    // No currency at all and the account's own currency must both mean a copy without conversion,
    // so one body checks the two cases.
    for (DeviseCode target : {DeviseCode(), kEUR}) {
        const std::string name = target.IsNone() ? "Sans.cpt" : "Euros.cpt";
        {
            auto source = Open(true, name);
            const uint32_t a = AddOn(*source, "Achat", -30, Day(2, 2, 2025));
            // The origin doesn't match the rate on purpose: -40 dollars at 0.8 would be -32 euros,
            // not -30. An amount recalculated from its origin would show up here.
            SetOrigine(*source, a, kUSD, -40);
            AddOn(*source, "Vente", 70, Day(9, 2, 2025));
            OperationAuto automatic;
            InitOperationAuto(automatic);
            automatic.SetText(OperationAuto::montant, std::string_view("50"));
            Str255 name;
            source->GetOpAutosSet()->AddResource(128, CPSetPString(name, "Loyer"), &automatic,
                                                 int32_t(sizeof(automatic)));
            // The copy has to carry over an operation dated before the lock date as well as the
            // date itself. A destination already locked past an operation's date refuses it, as
            // AFailedCopyIsToldOnceAndEndsInCodeZero shows, so the two can get in each other's
            // way.
            source->SetLockDate(Day(5, 2, 2025)); // locks the first operation
            source->CopyToFile(Spec("Copie.cpt"), target, 0);
        }
        auto copy = Open(false, "Copie.cpt");
        EXPECT_EQ(copy->GetDevise(), kEUR);
        EXPECT_EQ(copy->GetLockDate(), Day(5, 2, 2025));
        EXPECT_EQ(presenter.asked.size(), 0u); // not converted
        const std::vector<Operation> ops = Operations(*copy);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_DOUBLE_EQ(ops[0].Get(Operation::montant), -30);
        EXPECT_EQ(Origine(ops[0]), "USD -40");
        EXPECT_EQ(Origine(ops[1]), "-");
        EXPECT_EQ(Formula(copy->GetOpAutosSet(), 128), "50");
        EXPECT_DOUBLE_EQ(Balances(*copy).engage, 40);
        // The copy is closed before its file is removed, because the second pass writes to the
        // same name. The error code overload keeps a failed removal from throwing.
        copy.reset();
        std::error_code ec;
        fs::remove(Path("Copie.cpt"), ec);
    }
}

TEST_F(AccountCopies, OperationsComeByDayThenStorageOrderWithTheirSubOperationsAndNotes)
{
    {
        auto source = Open(true);
        // Added out of date order, and its second sub-operation only after the two other
        // operations. In the source, the slots therefore follow neither the days nor the link
        // between an operation and its sub-operations.
        const uint32_t late = AddOn(*source, "Quatre", 4, Day(4, 3, 2025));
        AddSous(*source, late, 1);
        AddOn(*source, "Trois", 3, Day(3, 3, 2025));
        // Same day as the one before, so only the storage order can decide which comes first in
        // the copy.
        AddOn(*source, "Trois bis", 33, Day(3, 3, 2025));
        const uint32_t sub = AddSous(*source, late, 3);
        QLMSmallNoteInfos infos;
        InitQLMSmallNoteInfos(infos);
        // A note is found by the operation's position and, for a sub-operation, its own position
        // as well; 0 stands there for the operation's own note. Both positions change in the copy,
        // so the notes must be attached again to the new ones.
        source->SetNote(kQLMNoteOperation, late, 0, {"note de l'op\216ration", {}}, infos);
        source->SetNote(kQLMNoteSousOperation, late, sub, {"note de la sous-op\216ration", {}}, infos);
        source->CopyToFile(Spec("Copie.cpt"), DeviseCode(), 0);
    }
    auto copy = Open(false, "Copie.cpt");
    EXPECT_EQ(Contents(*copy), (std::vector<std::string>{"Trois 3", "Trois bis 33", "Quatre 4 [1] [3]"}));
    // The sub-operations' slots follow their operation's.
    QLMBytes bytes = QLMReadFile(Path("Copie.cpt"));
    // Slots of 256 bytes start after the first 512, and byte 4 of a slot tells its kind: 2 for an
    // operation, 3 for a sub-operation. Index 2 is the third slot, "Quatre", with its two
    // sub-operations right behind it at 3 and 4.
    EXPECT_EQ(bytes[512 + 2 * 256 + 4], 2);
    EXPECT_EQ(bytes[512 + 3 * 256 + 4], 3);
    EXPECT_EQ(bytes[512 + 4 * 256 + 4], 3);
    const std::vector<Operation> ops = Operations(*copy);
    uint32_t position = 0;
    Operation op;
    // Operations are counted from 1 here, so 3 is "Quatre", the last by date.
    copy->GetOperationAt(3, op, position);
    QLMSmallNoteText text;
    QLMSmallNoteInfos infos;
    ASSERT_TRUE(copy->GetNote(kQLMNoteOperation, position, 0, text, infos));
    EXPECT_EQ(text.text, "note de l'op\216ration");
    SousOperation s;
    uint32_t sp = 0;
    ASSERT_TRUE(copy->GetFirstSousOperation(op, s, sp));
    // The note belongs to the second sub-operation, the one of 3, so the walk goes one step past
    // the first.
    ASSERT_TRUE(copy->GetNextSousOperation(op, s, sp));
    ASSERT_TRUE(copy->GetNote(kQLMNoteSousOperation, position, sp, text, infos));
    EXPECT_EQ(text.text, "note de la sous-op\216ration");
}

TEST_F(AccountCopies, TheOpeningBalanceLeavesOutTheSecuritiesInitialBalances)
{
    auto source = Open(true);
    auto destination = Open(true, "Titres.cpt");
    // The third amount is pointe. Adding securities of 100 and 50 raises it from 1000 to 1150. The
    // copy must start from 1000 and let the same additions raise it again; starting from 1150
    // would count the 150 twice and end at 1300.
    source->SetReport(MontantSet{0, 0, 1000});
    Titre titre;
    InitTitre(titre);
    Str255 name;
    titre.Set(Titre::initialSolde, 100.0);
    source->GetTitresSet()->AddResource(128, CPSetPString(name, "Actions"), &titre, int32_t(sizeof(titre)));
    titre.Set(Titre::initialSolde, 50.0);
    source->GetTitresSet()->AddResource(129, CPSetPString(name, "Obligations"), &titre, int32_t(sizeof(titre)));
    // The securities' set raises the cleared opening balance as they come in, on both sides.
    MontantSet sourceReport;
    source->GetReport(sourceReport);
    ASSERT_DOUBLE_EQ(sourceReport.pointe, 1150);
    QLMCompteCopyMaker maker(*source, nullptr);
    maker.Copy(*destination, DeviseCode(), false);
    MontantSet report;
    destination->GetReport(report);
    EXPECT_DOUBLE_EQ(report.pointe, 1150);
    EXPECT_EQ(destination->GetTitresSet()->CountResources(), 2);
}

TEST_F(AccountCopies, AFailedCopyIsToldOnceAndEndsInCodeZero)
{
    auto source = Open(true);
    AddOn(*source, "Ancienne", 10, Day(1, 1, 2024));
    auto destination = Open(true, "Copie.cpt");
    // The source's only operation, of January 2024, falls before this lock date, so the
    // destination refuses it and the copy fails midway.
    destination->SetLockDate(Day(1, 6, 2024));
    QLMCompteCopyMaker maker(*source, nullptr);
    // Starts at -1 so that the 0 expected below can only come from a caught exception.
    int16_t code = -1;
    try {
        maker.Copy(*destination, DeviseCode(), false);
    } catch (const CPException& e) {
        code = e.GetCode();
    }
    EXPECT_EQ(code, 0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("Probl\217me rencontr\216 lors de la copie du compte"), std::string::npos);
}

// Records the cursor stack the copies ask for.
class CursorRecorder : public CPPlatformServices {
public:
    // The stack shows which cursors are still in place, while pushes counts every request. An
    // empty stack alone couldn't tell a cursor taken away from one never shown.
    void PushCursor(int16_t kind) override { stack.push_back(kind); ++pushes; }
    void PopCursor() override { stack.pop_back(); }
    std::vector<int16_t> stack;
    int pushes = 0;
};

TEST_F(AccountCopies, CopiesShowTheWaitCursorAndTakeItAwayEvenWhenTheyFail)
{
    auto recorder = std::make_unique<CursorRecorder>();
    // The platform services take ownership of the recorder. This plain pointer stays valid only
    // until other services are installed at the end of the test.
    CursorRecorder* cursors = recorder.get();
    CPSetPlatformServices(std::move(recorder));
    auto source = Open(true);
    AddOn(*source, "Ancienne", 10, Day(1, 1, 2024));
    auto good = Open(true, "Bonne.cpt");
    source->CopyCompteWithHistory(*good, nullptr, DeviseCode(), 0);
    EXPECT_EQ(cursors->pushes, 1);
    EXPECT_TRUE(cursors->stack.empty());

    auto refused = Open(true, "Copie.cpt");
    refused->SetLockDate(Day(1, 6, 2024));
    EXPECT_THROW(source->CopyCompteTo(*refused, nullptr, DeviseCode(), 0), CPException);
    // The refused copy must also have pushed its cursor once before failing; the empty stack then
    // shows that the exception path popped it.
    EXPECT_EQ(cursors->pushes, 2);
    EXPECT_TRUE(cursors->stack.empty());
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
}

TEST_F(AccountCopies, AHistoryCutKeepsTheBalancesAndMovesTheOlderSlotsAside)
{
    {
        auto source = Open(true);
        source->SetReport(MontantSet{0, 0, 10});
        AddOn(*source, "Janvier", 100, Day(10, 1, 2025), kOpPointe);
        const uint32_t feb = AddOn(*source, "F\216vrier", 50, Day(10, 2, 2025));
        AddSous(*source, feb, 20);
        AddSous(*source, feb, 30);
        AddOn(*source, "Mars", -5, Day(10, 3, 2025), kOpPrevu);
        // Three cuts of the same account: one that puts only January into the history, one after
        // all the operations and one before them all.
        source->CopyToFile(Spec("Milieu.cpt"), DeviseCode(), Day(1, 2, 2025));
        source->CopyToFile(Spec("Apres.cpt"), DeviseCode(), Day(1, 6, 2025));
        source->CopyToFile(Spec("Avant.cpt"), DeviseCode(), Day(1, 1, 2020));
    }
    // In the order prevu, engage, pointe: March's -5, February's 50, and January's 100 on top of
    // the opening 10. The cut must not change these sums wherever it falls.
    const MontantSet expected{-5, 50, 110};
    struct Case {
        const char* file;
        int32_t offset;
        uint16_t count;
        std::vector<std::string> live;
    };
    // The offset is the size of the slots moved into the history. January alone takes 256 bytes;
    // the whole account takes five slots, three operations and two sub-operations, so 5 * 256.
    for (const Case& c : {Case{"Milieu.cpt", 256, 2, {"F\216vrier 50 [20] [30]", "Mars -5"}},
                          Case{"Apres.cpt", 5 * 256, 0, {}},
                          Case{"Avant.cpt", 0, 3, {"Janvier 100", "F\216vrier 50 [20] [30]", "Mars -5"}}}) {
        auto copy = Open(false, c.file);
        EXPECT_EQ(copy->GetInfos().Get(CompteInfos::historiqueOffset), c.offset) << c.file;
        EXPECT_EQ(copy->GetOperationCount(), c.count) << c.file;
        EXPECT_EQ(Contents(*copy), c.live) << c.file;
        const MontantSet balances = Balances(*copy);
        EXPECT_DOUBLE_EQ(balances.prevu, expected.prevu) << c.file;
        EXPECT_DOUBLE_EQ(balances.engage, expected.engage) << c.file;
        EXPECT_DOUBLE_EQ(balances.pointe, expected.pointe) << c.file;
        // With every operation in the history, the live balances must be zero, and the amounts
        // checked above come from the opening balance alone.
        if (c.count == 0) {
            MontantSet total;
            copy->GetSoldes(total);
            EXPECT_DOUBLE_EQ(total.prevu + total.engage + total.pointe, 0);
            EXPECT_DOUBLE_EQ(total.pointe, 0);
        }
    }
    // The history area is copied like the rest: removing the history brings every operation back.
    {
        auto cut = Open(false, "Milieu.cpt");
        EXPECT_EQ(cut->GetHistoriqueDate(), Day(1, 2, 2025));
        // Copying with date 0 undoes the cut: January is live again and its 100 leaves the opening
        // balance, which goes from 110 back to 10. Otherwise it would be counted twice.
        cut->CopyToFile(Spec("Entier.cpt"), DeviseCode(), 0);
    }
    auto whole = Open(false, "Entier.cpt");
    EXPECT_EQ(whole->GetHistoriqueDate(), 0u);
    EXPECT_EQ(Contents(*whole), (std::vector<std::string>{"Janvier 100", "F\216vrier 50 [20] [30]", "Mars -5"}));
    MontantSet report;
    whole->GetReport(report);
    EXPECT_DOUBLE_EQ(report.pointe, 10);
}

TEST_F(AccountCopies, ACopyReplacesAnotherFileWholeButNeverTheAccountsOwn)
{
    {
        auto old = Open(true, "Copie.cpt");
        Categorie cat;
        InitCategorie(cat);
        Str255 name;
        // Neither this category nor the operation below exists in the source, so either one found
        // after the copy would mean the old file was merged instead of replaced.
        old->GetCategoriesSet()->AddResource(200, CPSetPString(name, "Ancienne"), &cat, int32_t(sizeof(cat)));
        AddOn(*old, "Ancienne", 1, Day(1, 1, 2025));
    }
    auto source = Open(true);
    AddOn(*source, "Nouvelle", 2, Day(1, 1, 2025));
    source->CopyToFile(Spec("Copie.cpt"), DeviseCode(), 0);
    {
        auto copy = Open(false, "Copie.cpt");
        EXPECT_EQ(Contents(*copy), std::vector<std::string>{"Nouvelle 2"});
        EXPECT_FALSE(copy->GetCategoriesSet()->HasResource(200));
    }
    int16_t code = 0;
    try {
        // Spec() without a name is the file the source itself has open. The refusal must carry a
        // nonzero code, and the account must stay usable afterwards.
        source->CopyToFile(Spec(), DeviseCode(), 0);
    } catch (const CPException& e) {
        code = e.GetCode();
    }
    EXPECT_NE(code, 0);
    EXPECT_EQ(Contents(*source), std::vector<std::string>{"Nouvelle 2"});
}

// ---------------------------------------------------------------------------
// The commands on real files

TEST_F(AccountCopies, ANewHistoryDateRebuildsTheAccountsOwnFile)
{
    ClosingContainer closing;
    {
        // Built by hand, not through Open, because the account needs a container that can let go
        // of it when it rebuilds its own file.
        auto compte = std::make_unique<QLM3Compte>(&closing, &group, QLMFileTotauxFactory(), Spec());
        compte->OpenFile(true, true);
        const uint32_t a = AddOn(*compte, "Janvier", 100, Day(10, 1, 2025));
        SetOrigine(*compte, a, kUSD, 120);
        AddOn(*compte, "Mars", 20, Day(10, 3, 2025));
        Categorie cat;
        InitCategorie(cat);
        Str255 name;
        compte->GetCategoriesSet()->AddResource(128, CPSetPString(name, "Gard\216e"), &cat, int32_t(sizeof(cat)));
        compte->SetLockDate(Day(1, 2, 2025));
        closing.held = std::move(compte);
    }
    // The account gives itself up during this call: the container holds nothing afterwards, so no
    // pointer to the account may be used past this line.
    closing.held->SetHistoriqueDate(Day(1, 3, 2025));
    EXPECT_EQ(closing.held, nullptr);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(presenter.shown.back().rfind("La date d'historique a \216t\216 modifi\216e au ", 0), 0u);
    // The folder must hold no file with "[Temp]" in its name once the rebuilt account is in place.
    for (const auto& entry : fs::directory_iterator(fDir))
        EXPECT_EQ(entry.path().filename().string().find("[Temp]"), std::string::npos) << entry.path();

    auto reopened = Open(false);
    EXPECT_EQ(reopened->GetHistoriqueDate(), Day(1, 3, 2025));
    EXPECT_EQ(reopened->GetLockDate(), Day(1, 2, 2025));
    EXPECT_EQ(Contents(*reopened), std::vector<std::string>{"Mars 20"});
    // January's 100 now sits in the opening balance and March's 20 is live, which gives 120.
    EXPECT_DOUBLE_EQ(Balances(*reopened).engage, 120);
    EXPECT_TRUE(reopened->GetCategoriesSet()->HasResource(128));
    reopened.reset();
    auto whole = Open(false);
    whole->CopyToFile(Spec("Entier.cpt"), DeviseCode(), 0);
    auto copy = Open(false, "Entier.cpt");
    // January went through the rebuild as a history record and comes back first by date. Its
    // origin must have survived both copies.
    EXPECT_EQ(Origine(Operations(*copy)[0]), "USD 120");
}

TEST_F(AccountCopies, AConversionNamesItsFileWithTheCodeBeforeTheExtension)
{
    auto compte = Open(true, "Compte [EUR].cpt");
    AddOn(*compte, "Salaire", 80, Day(1, 1, 2025));
    // The code in brackets is replaced, not added, so "Compte [EUR].cpt" gives "Compte [USD].cpt".
    // The group is told of the replacement and opens the new file once.
    compte->ConvertToDevise(kUSD, true, true);
    EXPECT_EQ(group.replacedBy, Path("Compte [USD].cpt").string());
    EXPECT_EQ(group.opened, std::vector<std::string>{Path("Compte [USD].cpt").string()});
    EXPECT_EQ(group.userMessages, (std::vector<int32_t>{20, 21}));
    auto converted = Open(false, "Compte [USD].cpt");
    EXPECT_EQ(converted->GetDevise(), kUSD);
    // 80 / 0.8 = 100.
    EXPECT_EQ(Contents(*converted), std::vector<std::string>{"Salaire 100"});
}

} // namespace
