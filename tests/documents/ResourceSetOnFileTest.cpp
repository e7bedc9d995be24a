// Resource sets over a document's resource file: what a set writes is what a
// reopened document finds, bytes, names and order alike.
#include "documents/CMacFileStream.h"
#include "documents/MacResourceStorage.h"

#include "core/CPFilePath.h"
#include "core/CPException.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceManager.h"
#include "storage/CPDataStructure.h"
#include "storage/CPHandleStream.h"
#include "records/Categorie.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPSortedResourceIndex.h"
#include "storage/CPTabCrStream.h"
#include "tests/storage/ResourceSetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace ResourceSetOnFileTest {

namespace fs = std::filesystem;

// A category converted to the file's byte order by its own routines. A type of
// its own: specialising the traits of Categorie itself here would give the sets
// of this file other members than the library's sets of the same type.
struct StoredCategorie : Categorie {};

} // namespace ResourceSetOnFileTest

// The specialisation has to stand in the template's own namespace, so the test's namespace is
// closed around it. It must also come before the first use of a set of StoredCategorie, which
// would otherwise take the general traits.
template <>
struct CPRecordTraits<ResourceSetOnFileTest::StoredCategorie> {
    using StoredCategorie = ResourceSetOnFileTest::StoredCategorie;
    static void Init(StoredCategorie& r) { InitCategorie(r); }
    static void ToFormat(StoredCategorie& r, const CPDataFormat& f) { CategorieToFormat(r, &f); }
    static void FromFormat(StoredCategorie& r, const CPDataFormat& f) { CategorieFromFormat(r, &f); }
};

namespace ResourceSetOnFileTest {

namespace {

const ResType kCate = CPFourCC("CATE"), kNote = CPFourCC("NOTE");

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// A writable buffer, not constant text: adding a record can change the name in place to make it
// unique, and the caller reads the result from bytes.
struct Name {
    explicit Name(std::string_view s) { CPSetPString(bytes, s); }
    Str255 bytes;
};

StoredCategorie MakeCategorie(double objectif, int16_t colour, std::string_view account)
{
    StoredCategorie c;
    // Gives the fields not set below the same start in each record. The first test compares whole
    // records with memcmp, so a field left unset would make equal categories differ.
    InitCategorie(c);
    c.Set(Categorie::type, uint8_t(2));
    c.Set(Categorie::objectif, objectif);
    c.Set(Categorie::colorID, colour);
    c.SetText(Categorie::noCompte, account);
    return c;
}

// One open document: its side resource file, its storage and two sets.
struct Document {
    explicit Document(const fs::path& path, bool create)
    {
        CPFileSpec spec;
        // EXPECT and not ASSERT, as a fatal assertion returns from its function and cannot be used
        // in a constructor.
        EXPECT_TRUE(CPUTF8PathToFileSpec(path.string(), spec));
        stream = std::make_unique<CMacFileStream>(spec);
        if (create)
            stream->CreateResourceFile(true);
        storage = std::make_unique<MacResourceStorage>(stream->OpenResourceFile(3));
        // Both sets get a bare pointer to the storage, which must therefore outlive them.
        categories = std::make_unique<CPSortedResourceSet_T<StoredCategorie>>(storage.get(), kCate);
        notes = std::make_unique<CPResourceSet>(storage.get(), kNote, -1);
    }
    // The sets go before the storage they point to, and the file is closed last. Leaving the sets
    // to the members' own destruction would not do: that runs after this body, when the file is
    // already closed.
    ~Document()
    {
        categories.reset();
        notes.reset();
        storage.reset();
        stream->CloseResourceFile();
    }
    std::vector<std::string> OrderedNames()
    {
        std::vector<std::string> names;
        // Indexes count from 1, and follow the set's own order rather than the order of the ids.
        for (int16_t i = 1; i <= categories->CountResources(); ++i) {
            Str255 name;
            categories->GetResourceName(categories->GetIdAtIndex(i), name);
            names.push_back(Text(name));
        }
        return names;
    }

    std::unique_ptr<CMacFileStream> stream;
    std::unique_ptr<MacResourceStorage> storage;
    std::unique_ptr<CPSortedResourceSet_T<StoredCategorie>> categories;
    std::unique_ptr<CPResourceSet> notes;
};

class ResourceSetOnFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at once out of each other's files. Ids come
        // round again, so whatever a broken-off run left under this name is removed first.
        fDir = fs::temp_directory_path() / ("qlm-sets-" + std::to_string(::getpid()));
        fs::remove_all(fDir);
        fs::create_directories(fDir);
    }
    void TearDown() override { fs::remove_all(fDir); }
    fs::path fDir;
};

} // namespace

TEST_F(ResourceSetOnFileTest, EveryChangeIsFoundAgainAfterReopening)
{
    const fs::path path = fDir / "Compte.cpt";
    ResID loyer = 0, salaire = 0, impots = 0, divers = 0, note = 0;
    // Far longer than the 5 bytes first stored under the same id, so the rewrite has to make the
    // resource grow.
    const std::string longNote(600, 'n');
    {
        Document doc(path, true);
        auto add = [&](std::string_view name, const StoredCategorie& c) {
            Name n(name);
            const ResID id = doc.categories->NewUniqueId();
            doc.categories->AddRecord(id, n.bytes, c);
            return id;
        };
        loyer = add("Loyer", MakeCategorie(-650.25, 3, "613200"));
        salaire = add("Salaire", MakeCategorie(2100.5, 7, "641000"));
        impots = add("Impôts", MakeCategorie(-99.99, 1, "635000"));
        divers = add("Divers", MakeCategorie(0.01, 2, "658000"));
        // Same name again: made unique, placed after the first.
        Name dup("Loyer");
        const ResID loyer2 = doc.categories->NewUniqueId();
        doc.categories->AddRecord(loyer2, dup.bytes, MakeCategorie(1, 1, "1"));
        EXPECT_EQ(Text(dup.bytes), "Loyer 1");

        Name renamed("Alimentation");
        doc.categories->SetResourceName(divers, renamed.bytes);
        // No name is passed, so the record changes and "Salaire" stays.
        doc.categories->WriteRecord(salaire, MakeCategorie(2200.75, 8, "641100"));
        doc.categories->DeleteResource(loyer2);

        Name noteName("Remarque");
        note = doc.notes->NewUniqueId();
        doc.notes->AddResource(note, noteName.bytes, "court", 5);
        doc.notes->WriteResource(note, longNote.data(), int32_t(longNote.size()));
    }
    {
        // The first Document closed its file at the end of its block, so what is read from here on
        // comes from the disk.
        Document doc(path, false);
        // Five were added, counting the second "Loyer", and one deleted.
        EXPECT_EQ(doc.categories->CountResources(), 4);
        EXPECT_EQ(doc.OrderedNames(), (std::vector<std::string>{"Alimentation", "Impôts", "Loyer", "Salaire"}))
            << "the sorted order is rebuilt from the stored names";

        StoredCategorie c;
        doc.categories->ReadRecord(salaire, c);
        const StoredCategorie expected = MakeCategorie(2200.75, 8, "641100");
        EXPECT_EQ(0, std::memcmp(&c, &expected, sizeof c));
        doc.categories->ReadRecord(loyer, c);
        EXPECT_EQ(c.Get(Categorie::objectif), -650.25);
        doc.categories->ReadRecord(impots, c);
        EXPECT_EQ(c.Get(Categorie::colorID), 1);
        EXPECT_FALSE(doc.categories->HasNamedResource(Name("Loyer 1").bytes));

        // Fatal on purpose: the read below fills a buffer of exactly this length.
        ASSERT_EQ(doc.notes->GetResourceSize(note), longNote.size());
        std::string back(longNote.size(), '\0');
        doc.notes->ReadResource(note, back.data(), int32_t(back.size()));
        EXPECT_EQ(back, longNote);
    }
    // A reader of the file format alone sees the records big-endian.
    std::unique_ptr<MacResourceFile> file;
    ASSERT_EQ(MacResourceFile::Open(fs::path(path.string() + ".rsrc"), MacResourceFile::kReadPermission, file), 0);
    const MacResourceFile::Resource* stored = file->Find(kCate, loyer);
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->data);
    const std::vector<uint8_t>& bytes = *stored->data;
    ASSERT_EQ(bytes.size(), sizeof(Categorie));
    // High byte first: colour 3 is stored as 0, 3 and gives 0 << 8 | 3 = 3. Stored little-endian,
    // the same bytes would give 768.
    const uint16_t colour = uint16_t(bytes[18] << 8 | bytes[19]);
    EXPECT_EQ(colour, 3);
    // The account number is a Pascal string: its length, 6, then the six characters in bytes 21 to
    // 26.
    EXPECT_EQ(bytes[20], 6);
    EXPECT_EQ(std::string(bytes.begin() + 21, bytes.begin() + 27), "613200");
}

namespace {

// Keeps the begin messages as well as the ends, in the order heard, and drops the rest, so one
// comparison shows that a batch opened once and closed once.
class EndListener : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kCPResourceMessage && (subCode == kRsrcMsgBeginChanges || subCode == kRsrcMsgEndChanges))
            ends.push_back(subCode);
    }
    std::vector<int32_t> ends;
};

} // namespace

// Reading a set's image is one batch: its records reach the disk with one
// commit. When that commit fails, the set, its order and the file are as
// before, and the listeners still hear the end of the changes.
TEST_F(ResourceSetOnFileTest, ReadingAnImageIsOneCommitOrNone)
{
    CPHandleStream image;
    const CPDataFormat native = CPNativeDataFormat();
    {
        Document source(fDir / "Source.cpt", true);
        source.categories->RunChanges([&] {
            for (int i = 0; i < 300; ++i) {
                // Names are added from 299 down to 0, so finding "Catégorie 0" first in the copy
                // shows that the set sorted them, not that it kept the order of arrival.
                Name n("Catégorie " + std::to_string(299 - i));
                source.categories->AddRecord(source.categories->NewUniqueId(), n.bytes,
                                             MakeCategorie(i, int16_t(i % 9), "6"));
            }
        });
        source.categories->WriteToStream(image, &native);
    }
    {
        Document target(fDir / "Copie.cpt", true);
        // Looks up the open file behind the target's storage, so that the hook sees the steps of
        // the target's own writes.
        MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(target.storage->GetRefNum()));
        int syncs = 0;
        // The hook is called with the name of each step. Returning 0 lets the step go on; an error
        // number, as ENOSPC below, makes it fail.
        file->SetIOHook([&](std::string_view step) {
            syncs += step == "fsync";
            return 0;
        });
        // The stream is shared by both reads, so each has to start it again from the beginning.
        image.SetMarker(0, kCPFromStart);
        target.categories->ReadFromStream(image, &native);
        // The hook holds a reference to syncs, which is gone before target closes its file, so it
        // has to be taken off here.
        file->SetIOHook({});
        // One commit takes two fsyncs. Committing each of the 300 records by itself would take
        // 600.
        EXPECT_EQ(syncs, 2);
        EXPECT_EQ(target.categories->CountResources(), 300);
        EXPECT_EQ(target.OrderedNames().front(), "Catégorie 0");
    }
    {
        Document target(fDir / "Echec.cpt", true);
        Name zero("Zéro");
        // Added before the hook is set, so this record is already in the file when writes begin to
        // fail, and before the listener is, which therefore hears the image's batch alone.
        target.categories->AddRecord(target.categories->NewUniqueId(), zero.bytes, MakeCategorie(0, 0, "0"));
        MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(target.storage->GetRefNum()));
        file->SetIOHook([](std::string_view step) { return step == "pwrite" ? ENOSPC : 0; });
        EndListener listener;
        target.categories->AddListener(&listener);
        image.SetMarker(0, kCPFromStart);
        EXPECT_THROW(target.categories->ReadFromStream(image, &native), CPException);
        file->SetIOHook({});
        EXPECT_EQ(listener.ends, (std::vector<int32_t>{kRsrcMsgBeginChanges, kRsrcMsgEndChanges}));
        EXPECT_EQ(target.categories->CountResources(), 1);
        EXPECT_EQ(target.OrderedNames(), std::vector<std::string>{"Zéro"});
        std::unique_ptr<MacResourceFile> disk;
        // Opened separately from the target's file, so the count is of what the disk holds and not
        // of what the set has in memory.
        ASSERT_EQ(MacResourceFile::Open(fDir / "Echec.cpt.rsrc", MacResourceFile::kReadPermission, disk), 0);
        EXPECT_EQ(disk->Count(kCate), 1);
    }
}

namespace {

// Raises from the given addition on, as a disk that fills up part-way.
class AddsFailingFrom : public CPResourceStoragePatcher {
public:
    using CPResourceStoragePatcher::CPResourceStoragePatcher;
    void AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat* format, ConstStringPtr name,
                     const void* data, uint32_t count, int16_t* outCount) override
    {
        // Additions are counted only while failFrom is set, as the && stops before ++adds when it
        // is 0. The throw comes before the call below, so the refused record never reaches the
        // real storage, and later ones are refused too.
        if (failFrom > 0 && ++adds >= failFrom)
            throw CPException(-34, 258, 4);
        CPResourceStoragePatcher::AddResource(key, id, format, name, data, count, outCount);
    }
    int adds = 0;
    int failFrom = 0; // 0: never
};

} // namespace

// A text import is one batch: its new records reach the disk with one commit,
// and an import that fails at a row leaves the set and the file as before it.
TEST_F(ResourceSetOnFileTest, AnImportIsOneCommitOrNone)
{
    static constexpr CPSchemaField kNameOnly[] = {CPResourceNameField()};
    const ResType kList = CPFourCC("LIST");
    Document doc(fDir / "Import.cpt", true);
    // Sits between the set and the document's storage, so each addition by the set passes through
    // it. Declared after doc and before set, it is destroyed after the set using it and before the
    // storage it wraps.
    AddsFailingFrom storage(doc.storage.get());
    // A plain set, not a sorted one: the names are expected in the order of the rows, where
    // sorting would put "deux" first.
    CPResourceSet set(&storage, kList, 0);
    CPResourceStructure schema(&set, 1, kNameOnly);
    CPImExStructure mapping(&schema, 1, false);
    MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(doc.storage->GetRefNum()));
    auto import = [&](std::string_view text) {
        CPHandleStream bytes;
        bytes.WriteBytes(text.data(), uint32_t(text.size()));
        CPTabCrStream rows(bytes);
        CPImportSetFromStream(set, rows, schema, mapping, false, false);
    };
    auto onDisk = [&] {
        std::unique_ptr<MacResourceFile> disk;
        EXPECT_EQ(MacResourceFile::Open(fDir / "Import.cpt.rsrc", MacResourceFile::kReadPermission, disk), 0);
        // A file that did not open gives -1, which matches no count, so the caller's check fails
        // without a null pointer being followed.
        return disk ? disk->Count(kList) : -1;
    };

    int syncs = 0;
    file->SetIOHook([&](std::string_view step) {
        syncs += step == "fsync";
        return 0;
    });
    import("un\rdeux\rtrois\r");
    file->SetIOHook({});
    // Two fsyncs for three rows, where a commit for each row would make six.
    EXPECT_EQ(syncs, 2);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"un", "deux", "trois"}));

    // The first import ran with failFrom at 0, so adds is still 0 and this gives 3: "quatre" and
    // "cinq" are added, "six" throws and "sept" is not reached. The two that went in must be taken
    // back.
    storage.failFrom = storage.adds + 3;
    EXPECT_THROW(import("quatre\rcinq\rsix\rsept\r"), CPException);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"un", "deux", "trois"}));
    EXPECT_EQ(onDisk(), 3);
}

} // namespace ResourceSetOnFileTest
