// The sets documents share, the account's index set, the guard of a set's
// record size and the scrambling of document passwords.
#include "documents/CPScramblePString.h"
#include "documents/QLMSharedDocumentSets.h"
#include "documents/QLMStackResourceSize.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <random>

namespace QLMDocumentSetsTest {

namespace {

// A writable name for the set calls that may make it unique.
struct Name {
    // The text goes into the object's own buffer, so a Name built inside a call, as in
    // Name("Tableau").b, lasts until the full expression ends; the pointer must not be kept
    // longer.
    explicit Name(const char* text) { CPSetPString(b, text); }
    Str255 b;
};

// The seed is fixed, so a failing length fails again with the same bytes. The lengths run from 0
// to 255, all that the one length byte of a Str255 can hold.
TEST(CPScramblePString, EveryLengthComesBackAndNothingStaysInClear)
{
    std::mt19937 random(7);
    for (int n = 0; n <= 255; ++n) {
        Str255 plain;
        plain[0] = uint8_t(n);
        for (int i = 1; i <= n; ++i)
            plain[i] = uint8_t(random());
        Str255 scrambled;
        Str255 back;
        CPScramblePString(plain, 1, scrambled);
        ASSERT_EQ(scrambled[0], n);
        CPUnscramblePString(scrambled, 1, back);
        // Comparing n + 1 bytes takes in the length byte, so n = 0 still checks something. The
        // random bytes may include zeros, hence memcmp rather than a C string comparison.
        ASSERT_EQ(std::memcmp(back, plain, size_t(n) + 1), 0) << n;
        // At n = 0 memcmp compares no bytes and returns 0, so the inequality could not hold; the
        // other very short texts are left out too.
        if (n >= 4) {
            EXPECT_NE(std::memcmp(scrambled + 1, plain + 1, size_t(n)), 0) << n;
        }
    }
    // Two texts differing in their last character differ in their last byte only.
    Str255 a, b;
    CPScramblePString(PStr("motdepasse"), 1, a);
    CPScramblePString(PStr("motdepassf"), 1, b);
    // Each text has ten characters: the 10 bytes compared are the length and the first nine
    // characters, and index 10 is the last character.
    EXPECT_EQ(std::memcmp(a, b, 10), 0);
    EXPECT_NE(a[10], b[10]);
    // Mode 0 copies, any other mode gives the empty text.
    Str255 out;
    EXPECT_EQ(Text(CPScramblePString(PStr("abc"), 0, out)), "abc");
    EXPECT_EQ(Text(CPUnscramblePString(PStr("abc"), 0, out)), "abc");
    EXPECT_EQ(Text(CPScramblePString(PStr("abc"), 2, out)), "");
    EXPECT_EQ(Text(CPUnscramblePString(PStr("abc"), 2, out)), "");
}

// Adds nothing to the base fixture but gives these tests their own suite name.
class DocumentSetsTest : public QLM3CompteTest {};

TEST_F(DocumentSetsTest, RecordsAreStoredBigEndianAndReadBackAsWritten)
{
    auto compte = Open(true);
    QLMDialogPosSet positions(compte->GetStorage());
    CPPointRecord point;
    point.Set(CPPointRecord::v, int16_t(100));
    point.Set(CPPointRecord::h, int16_t(200));
    positions.AddRecord(2010, Name("Dialogue").b, point);
    unsigned char raw[4] = {};
    CPDataFormat format;
    // The raw read shows the stored bytes, v first: 100 is 00 64 and 200 is 00 C8. ReadRecord
    // below must turn the same bytes back into host values.
    positions.ReadResourceRaw(2010, format, raw, 4);
    EXPECT_EQ(std::vector<int>(raw, raw + 4), (std::vector<int>{0x00, 0x64, 0x00, 0xC8}));
    CPPointRecord back;
    positions.ReadRecord(2010, back);
    EXPECT_EQ(back.Get(CPPointRecord::v), 100);
    EXPECT_EQ(back.Get(CPPointRecord::h), 200);

    // A table layout swaps its 16-bit fields and keeps its three option bytes.
    QLMTablePrefsSet tables(compte->GetStorage());
    CPTableDisplayInfos table;
    tables.InitRecord(1, table);
    tables.AddRecord(1, Name("Tableau").b, table);
    unsigned char bytes[34] = {};
    tables.ReadResourceRaw(1, format, bytes, 34);
    // The field is rebuilt high byte first, so the check gives 120 whatever the byte order of the
    // host. Both expected values come from InitRecord.
    EXPECT_EQ(bytes[2] << 8 | bytes[3], 120);
    EXPECT_EQ(bytes[31], 1);
}

TEST_F(DocumentSetsTest, NewRecordsStartFromTheirKindsDefaults)
{
    auto compte = Open(true);
    CPResourceStorage* storage = compte->GetStorage();
    QLMModuleDisplayPrefsSet modules(storage);
    QLMModuleDisplayPrefs module;
    modules.InitRecord(1, module);
    EXPECT_EQ(module.Get(QLMModuleDisplayPrefs::visible), 1);
    EXPECT_EQ(module.Get(QLMModuleDisplayPrefs::displayID), -1);
    EXPECT_FALSE(modules.WantsUniqueNames());
    QLMSmallNotesInfosSet notes(storage);
    QLMSmallNoteInfos note;
    notes.InitRecord(1, note);
    EXPECT_EQ(note.Get(QLMSmallNoteInfos::position), (CPRect{0, 0, 200, 250}));
    EXPECT_EQ(note.Get(QLMSmallNoteInfos::color), 128);
    QLMPlacementEmpruntSet loans(storage);
    PlacementEmprunt loan;
    loans.InitRecord(1, loan);
    EXPECT_EQ(loan.Get(PlacementEmprunt::type), 3);
    EXPECT_EQ(loan.Get(PlacementEmprunt::montant), 100000.0);
    EXPECT_EQ(loan.Get(PlacementEmprunt::taux), 5.0);
    EXPECT_EQ(loan.Get(PlacementEmprunt::duree), 12);
    Str255 label;
    EXPECT_EQ(Text(loans.GetItemsLabel(label)), "Placements et emprunts");
    // Without an edit dialog, adding through the dialog stores nothing.
    ResID id = 0;
    Str255 name;
    CPSetPString(name, "Pr\210t");
    EXPECT_FALSE(loans.AddResourceWithDialog(id, name));
    // The count also shows that InitRecord above only filled the caller's record and stored
    // nothing in the set.
    EXPECT_EQ(loans.CountResources(), 0);
}

TEST_F(DocumentSetsTest, StackResourceSizeRestoresTheRecordSizeAlsoOnError)
{
    auto compte = Open(true);
    QLMPlacementEmpruntSet loans(compte->GetStorage());
    PlacementEmprunt loan;
    loans.InitRecord(1, loan);
    loans.AddRecord(1, Name("Emprunt").b, loan);
    unsigned char longer[120];
    std::memset(longer, 0x5A, sizeof longer);
    try {
        // The guard must live inside the try block: unwinding destroys it before the handler runs,
        // which puts back the size it had replaced by -1.
        QLMStackResourceSize guard(loans);
        EXPECT_EQ(loans.GetRecordSize(), -1);
        // The qualified name calls the base class's version directly, passing over any override in
        // the derived set. With the size at -1 all 120 bytes are stored, beyond the usual 54.
        loans.CPResourceSet::WriteResourceRaw(1, CPDataFormat{2, 1, 1}, longer, 120);
        EXPECT_EQ(loans.GetResourceSize(1), 120u);
        CPDataFormat format;
        unsigned char back[120] = {};
        EXPECT_EQ(loans.CPResourceSet::ReadResourceRaw(1, format, back, 120), 120u);
        throw CPException(int16_t(1));
    } catch (const CPException&) {
    }
    EXPECT_EQ(loans.GetRecordSize(), 54);
    CPDataFormat format;
    unsigned char back[120] = {};
    // With the size back at 54, the same read with the same 120-byte buffer returns only 54 bytes.
    EXPECT_EQ(loans.CPResourceSet::ReadResourceRaw(1, format, back, 120), 54u);
}

// The order of a sortable set lives in 'HIER' under its order id; without
// it the set starts in storage order.
TEST_F(DocumentSetsTest, SortableOrderIsKeptInTheIndexSet)
{
    {
        // The inner block destroys the account before the next one opens the file, so what is read
        // later comes from the file and not from memory.
        auto compte = Open(true);
        CPResourceSet* categories = compte->GetCategoriesSet();
        for (const char* name : {"Loyer", "Alimentation", "Salaire"}) {
            Categorie c;
            InitCategorie(c);
            categories->AddResource(categories->NewUniqueId(), Name(name).b, &c, int32_t(sizeof(c)));
        }
        // Positions count from 1: the third category, Salaire, moves to the front, giving Salaire,
        // Loyer, Alimentation.
        categories->MoveResource(3, 1);
    }
    auto names = [](QLM3Compte& compte) {
        std::vector<std::string> out;
        CPResourceSet* set = compte.GetCategoriesSet();
        for (int16_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            out.push_back(Text(set->GetNameAtIndex(i, name)));
        }
        return out;
    };
    {
        auto compte = Open(false);
        EXPECT_EQ(names(*compte), (std::vector<std::string>{"Salaire", "Loyer", "Alimentation"}));
        // An empty set's order record is its count alone, two bytes.
        EXPECT_EQ(compte->GetResIndexesSet()->GetResourceSize(1023), 2u);
    }
    {
        // The order record is deleted straight in the resource file while no account is open; the
        // block closes the stream before the account is opened again.
        CMacFileStream stream(Spec());
        MacResourceStorage storage(stream.OpenResourceFile(3));
        const CPResourceTypeKey key = storage.OpenTypeKey(CPFourCC("HIER"));
        storage.DeleteResource(key, 1001);
    }
    auto compte = Open(false);
    // Without record 1001 the move is forgotten, and the names come back in the order they were
    // added.
    EXPECT_EQ(names(*compte), (std::vector<std::string>{"Loyer", "Alimentation", "Salaire"}));
}

TEST_F(DocumentSetsTest, AccountCreatesItsSetsInTheirOrder)
{
    auto compte = Open(true);
    std::string types;
    for (const auto& set : compte->GetSets()) {
        // The four-character type is unpacked from its high byte down, so a code such as "TVA "
        // keeps its trailing space.
        const ResType t = set->GetType();
        types += std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)} + ",";
    }
    // The whole list is compared as one string, so a set added, removed or moved makes this fail;
    // each code, the last included, is followed by a comma.
    EXPECT_EQ(types, "HIER,PREF,CATE,AFFE,DEST,TVA ,MODE,CHQS,AUSO,AUTO,GNRT,PDSO,PDEF,SPDF,TIER,TITR,LIBM,FLTR,FLTS,"
                     "SEL ,VRMT,SIMU,PLEM,LCOL,MODD,CALC,WPOS,FMTX,CLFO,AFFA,TEXT,styl,NotT,NotS,NotI,");
}

} // namespace

} // namespace QLMDocumentSetsTest
