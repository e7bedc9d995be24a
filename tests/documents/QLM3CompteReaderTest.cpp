// The reader of a closed account file: what it walks, the names it resolves
// and the sets it reads them from.
#include "documents/QLM3CompteReader.h"
#include "documents/QLMCompteReaderSets.h"
#include "records/UserTiersRecords.h"
#include "tests/documents/QLM3CompteFixture.h"

namespace {

// Walk is a template so that the same code runs over an open account and over the closed-file
// reader; equal lists then mean both give the same operations, ids and parents.
class ClosedFileReader : public QLM3CompteTest {
protected:
    // The record's bytes are stored as they stand, at the size of its own type, so the caller
    // initialises it before adding it.
    template <class R>
    static void AddNamed(CPResourceSet* set, ResID id, const char* name, R& record)
    {
        Str255 text;
        set->AddResource(id, CPSetPString(text, name), &record, int32_t(sizeof(record)));
    }

    // Every live operation and sub-operation as "label amount id [sub id parent]".
    template <class Walker>
    static std::vector<std::string> Walk(Walker& w)
    {
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = w.GetFirstOperation(op, position); more; more = w.GetNextOperation(op, position)) {
            // The amount is cut to a whole number, which loses nothing with the whole amounts used
            // here.
            std::string line = std::string(op.TextView(Operation::libelle)) + " " +
                               std::to_string(int(op.Get(Operation::montant))) + " " + std::to_string(IdOf(op));
            SousOperation s;
            // Sub-operations have their own position, so the inner walk leaves the outer one where
            // it was.
            uint32_t sp = 0;
            for (bool m = w.GetFirstSousOperation(op, s, sp); m; m = w.GetNextSousOperation(op, s, sp))
                line += " [" + std::to_string(IdOf(s)) + " " + std::to_string(s.Get(SousOperation::operation)) + "]";
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(ClosedFileReader, ReadsWhatTheOpenAccountWalksAndNeverTheTrailer)
{
    std::vector<std::string> open;
    {
        auto compte = Open(true);
        compte->SetReport(MontantSet{1, 2, 3});
        compte->SetDevise(DeviseCode::FromText("CHF "));
        const uint32_t a = Add(*compte, "Loyer", -500);
        const uint32_t b = Add(*compte, "Courses", -80);
        Add(*compte, "Effac\216e", -1);
        Operation op;
        compte->ReadOperation(b, op);
        // Sub-operations are added to b, then a, then b again, so those of one operation are not
        // side by side in the file. The walk has to match them by their parent's id and can't rely
        // on neighbouring slots.
        SousOperation s = MakeSousOp(op, -50);
        uint32_t sp = 0;
        compte->AddSousOperation(b, s, sp);
        compte->ReadOperation(a, op);
        s = MakeSousOp(op, -200);
        compte->AddSousOperation(a, s, sp);
        compte->ReadOperation(b, op);
        s = MakeSousOp(op, -30);
        compte->AddSousOperation(b, s, sp);
        uint32_t third = 0;
        // Positions in this call count from 1: the third is the -1 operation, whose slot the
        // reader must then skip.
        compte->GetOperationAt(3, op, third);
        compte->DeleteOperation(third);
        open = Walk(*compte);
    }
    ASSERT_EQ(open.size(), 2u);
    // A trailer whose bytes would read as one more operation slot.
    QLMBytes bytes = QLMReadFile(Path());
    // The trailer is found from the end of the file, and the check of its type byte stops the test
    // if that layout no longer holds, before the bytes are changed.
    const size_t trailer = bytes.size() - (18 + QLMEmptyTotalsStream().size());
    ASSERT_EQ(bytes[trailer + 4], 4);
    QLMBytes slot(bytes.begin() + 512, bytes.begin() + 512 + 256);
    // Making the trailer exactly 256 bytes long puts the copied slot on a slot boundary. A reader
    // that went by the file's size would list "Loyer" a second time.
    bytes.resize(trailer + 256);
    bytes.insert(bytes.end(), slot.begin(), slot.end());
    QLMWriteFile(Path(), bytes);

    QLM3CompteReader reader(Spec());
    EXPECT_EQ(Walk(reader), open);
    EXPECT_EQ(reader.GetDevise(), DeviseCode::FromText("CHF "));
    MontantSet report, soldes;
    reader.GetReport(report);
    reader.GetSoldes(soldes);
    EXPECT_DOUBLE_EQ(report.prevu, 1);
    EXPECT_DOUBLE_EQ(report.pointe, 3);
    // -500 and -80 give -580: neither the deleted -1 nor the report's 2 is counted in.
    EXPECT_DOUBLE_EQ(soldes.engage, -580);
}

TEST_F(ClosedFileReader, SkipsTheHistoryAreaAsTheOpeningDoes)
{
    {
        auto source = Open(true, "Source.cpt");
        Operation op = MakeOp("Ancienne", 10, kOpEngage, Day(1, 1, 2025));
        uint32_t p = 0;
        source->AddOperation(op, p, false);
        op = MakeOp("R\216cente", 20, kOpEngage, Day(1, 3, 2025));
        source->AddOperation(op, p, false);
        // The cut falls on 1 February, between the January and March operations, so only the later
        // one stays among those the account walks.
        source->CopyToFile(Spec(), DeviseCode(), Day(1, 2, 2025));
    }
    std::vector<std::string> open;
    {
        auto compte = Open(false);
        open = Walk(*compte);
    }
    // This makes sure the cut took effect; two walks that both listed the old operation would also
    // be equal.
    ASSERT_EQ(open.size(), 1u);
    QLM3CompteReader reader(Spec());
    EXPECT_EQ(Walk(reader), open);
}

TEST_F(ClosedFileReader, ResolvesTheNamesThatStillExist)
{
    {
        auto compte = Open(true);
        Categorie cat;
        InitCategorie(cat);
        AddNamed(compte->GetCategoriesSet(), 128, "Logement", cat);
        Affectation aff;
        InitAffectation(aff);
        AddNamed(compte->GetAffectationsSet(), 129, "Maison", aff);
        Mode mode;
        InitMode(mode);
        AddNamed(compte->GetModesSet(), 130, "Ch\217que", mode);
        UserTiers tiers;
        InitUserTiers(tiers);
        AddNamed(compte->GetTiersSet(), 131, "Agence", tiers);
        UserAffaire affaire;
        InitUserAffaire(affaire);
        AddNamed(compte->GetAffairesSet(), 132, "Chantier", affaire);
        Operation op = MakeOp("Loyer", -500, kOpEngage, Day(1, 4, 2025));
        op.Set(Operation::categorie, 128);
        op.Set(Operation::affectation, 129);
        op.Set(Operation::mode, 130);
        op.Set(Operation::tiers, 131);
        // No resource has id 999, so the name must come back empty while the other four resolve.
        op.Set(Operation::affaire, 999); // a deal since deleted
        uint32_t p = 0;
        compte->AddOperation(op, p, false);
        compte->ReadOperation(p, op);
        SousOperation s = MakeSousOp(op, -100);
        s.Set(SousOperation::categorie, 128);
        // The sub-operation names a deal that exists while its parent's does not, which shows that
        // its names come from its own ids.
        s.Set(SousOperation::affaire, 132);
        uint32_t sp = 0;
        compte->AddSousOperation(p, s, sp);
        Operation bare = MakeOp("Sans rien", 1, kOpEngage, Day(2, 4, 2025));
        compte->AddOperation(bare, p, false);
    }
    QLM3CompteReader reader(Spec());
    Operation op;
    QLMCompteReaderNames names;
    uint32_t position = 0;
    ASSERT_TRUE(reader.ReadFirstOperation(op, names, position));
    EXPECT_EQ(CPPStringView(names.categorie), "Logement");
    EXPECT_EQ(CPPStringView(names.affectation), "Maison");
    EXPECT_EQ(CPPStringView(names.mode), "Ch\217que");
    EXPECT_EQ(CPPStringView(names.tiers), "Agence");
    EXPECT_EQ(CPPStringView(names.affaire), "");
    SousOperation s;
    QLMCompteReaderNames subNames;
    uint32_t sp = 0;
    ASSERT_TRUE(reader.ReadFirstSousOperation(op, s, subNames, sp));
    EXPECT_EQ(CPPStringView(subNames.categorie), "Logement");
    EXPECT_EQ(CPPStringView(subNames.affaire), "Chantier");
    EXPECT_FALSE(reader.ReadNextSousOperation(op, s, subNames, sp));

    ASSERT_TRUE(reader.ReadNextOperation(op, names, position));
    EXPECT_EQ(op.TextView(Operation::libelle), "Sans rien");
    // The same names object is read into again, so an empty text here proves that "Logement" from
    // the first operation was cleared.
    EXPECT_EQ(CPPStringView(names.categorie), "");
    EXPECT_EQ(CPPStringView(names.mode), "");
    // Only its own data id finds sub-operations.
    EXPECT_FALSE(reader.ReadFirstSousOperation(op, s, subNames, sp));
    EXPECT_FALSE(reader.ReadNextOperation(op, names, position));
    // Reaching the end blanks the operation too; the last one read does not linger in it.
    EXPECT_EQ(op.TextView(Operation::libelle), "");
}

TEST_F(ClosedFileReader, AnEmptyFileGivesNothingAndNamesInStorageOrder)
{
    {
        auto compte = Open(true);
        Categorie cat;
        InitCategorie(cat);
        AddNamed(compte->GetCategoriesSet(), 200, "Acier", cat);
        AddNamed(compte->GetCategoriesSet(), 300, "Zinc", cat);
        // The user's order, kept by the account's set only.
        compte->GetCategoriesSet()->MoveResource(2, 1);
        EXPECT_EQ(compte->GetCategoriesSet()->GetIdAtIndex(1), 300);
    }
    QLM3CompteReader reader(Spec());
    Operation op;
    // Leftover text is put in both objects first, so a failed read that left them untouched would
    // be noticed.
    op.SetText(Operation::libelle, std::string_view("reste"));
    QLMCompteReaderNames names;
    CPSetPString(names.categorie, "reste");
    uint32_t position = 0;
    EXPECT_FALSE(reader.ReadFirstOperation(op, names, position));
    Operation blank;
    InitOperation(blank);
    EXPECT_EQ(std::memcmp(op.Bytes(), blank.Bytes(), Operation::kSize), 0);
    EXPECT_EQ(names.categorie[0], 0);

    CPResourceSet* categories = reader.GetCategoriesSet();
    ASSERT_EQ(categories->CountResources(), 2);
    CPResourceStorage& storage = *categories->GetStorage();
    const CPResourceTypeKey key = storage.OpenTypeKey(CPFourCC("CATE"));
    EXPECT_EQ(categories->GetIdAtIndex(1), 200);
    EXPECT_EQ(categories->GetIdAtIndex(1), storage.GetIdAtIndex(key, 1));
    EXPECT_EQ(categories->GetIdAtIndex(2), storage.GetIdAtIndex(key, 2));
    // The key stays open until both ids have been compared, then is closed by hand.
    storage.CloseTypeKey(key);
    Categorie cat;
    EXPECT_TRUE(categories->TryReadResource(300, &cat, int32_t(sizeof(cat))));

    // A set without records is still returned and can be queried: the trying read answers false
    // for an absent id, while the plain read throws.
    CPResourceSet* titres = reader.GetTitresSet();
    EXPECT_EQ(titres->CountResources(), 0);
    Titre titre;
    EXPECT_FALSE(titres->TryReadResource(128, &titre, int32_t(sizeof(titre))));
    EXPECT_ANY_THROW(titres->ReadResource(128, &titre, int32_t(sizeof(titre))));
}

TEST_F(ClosedFileReader, RefusesAFileWithoutAnAccountHeader)
{
    // At 600 bytes the file is longer than the 512 that precede the first slot, so it is the zeros
    // in the header that get it refused, as early as the constructor.
    QLMWriteFile(Path(), QLMBytes(600, 0));
    EXPECT_THROW(QLM3CompteReader reader(Spec()), CPException);
}

} // namespace
