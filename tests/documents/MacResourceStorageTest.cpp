// The resource-file storage of documents over their ".rsrc" side files.
#include "documents/CMacFileStream.h"
#include "documents/MacResourceStorage.h"

#include "core/CPException.h"
#include "core/CPStringLists.h"
#include "platform/MacErrors.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceManager.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPForkedRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
// fKey stands for kCate throughout. kMode is the type no test touches except to ask about an empty
// type or to plant an id 0.
const ResType kCate = CPFourCC("CATE"), kMode = CPFourCC("MODE");

// P overwrites this one buffer at each call, so a pointer it returned shows the newest text. Use
// at most one P in a call, and copy a name that must outlive the next P.
Str255 gName;
ConstStringPtr P(std::string_view s) { return CPSetPString(gName, s); }

// Expected messages are read from string list 258 rather than spelled out, so a rewording of the
// list does not break the comparisons. The result is a copy that stays valid after the local
// buffer is gone.
std::string ListText(int16_t item)
{
    Str255 text;
    CPGetIndString(258, item, text);
    return std::string(CPPStringView(text));
}

// Runs f, which must raise CPException; answers it.
template <typename F> CPException Raised(F f)
{
    // Only CPException is caught; another exception type passes through to the test framework.
    try {
        f();
    } catch (const CPException& e) {
        return e;
    }
    // ADD_FAILURE records the failure and lets the function go on. FAIL and the ASSERT macros
    // return without a value, so they do not compile here. The -1 returned then also fails the
    // caller's comparison of codes.
    ADD_FAILURE() << "no CPException";
    return CPException(int16_t(-1));
}

// Gives each test its own folder holding the document Compte.cpt, its side file open through
// fStream, and a storage working on that open file by its reference number.
class MacResourceStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error_code overload answers false instead of throwing where /dev/shm does not exist,
        // and the temporary folder is used then.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id and the test name keep tests run in parallel out of each other's folder.
        // A folder left by an earlier run that had the same process id is cleared below.
        fDir = base / ("qlm-storage-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fDir);
        fs::create_directories(fDir);
        fStream = MakeDocument("Compte.cpt");
        // The storage is given the reference number of a file already open, so the stream comes
        // first. Permission 3 opens for writing; the tests use 1 for reading alone.
        fStorage = std::make_unique<MacResourceStorage>(fStream->OpenResourceFile(3));
        fKey = fStorage->OpenTypeKey(kCate);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the storage goes while the number it holds still belongs to the
        // stream, and the folder goes last, once the stream has let go of its files.
        fStorage.reset();
        fStream.reset();
        fs::remove_all(fDir);
    }

    // Creates the files but opens nothing: the caller gets a reference number from
    // OpenResourceFile.
    std::unique_ptr<CMacFileStream> MakeDocument(const std::string& name)
    {
        CPFileSpec spec;
        EXPECT_TRUE(CPUTF8PathToFileSpec((fDir / name).string(), spec));
        auto stream = std::make_unique<CMacFileStream>(spec);
        stream->CreateResourceFile(true);
        return stream;
    }
    fs::path SidePath(const std::string& name = "Compte.cpt") const { return fDir / (name + ".rsrc"); }

    // What another reader finds in the side file right now.
    std::unique_ptr<MacResourceFile> OnDisk()
    {
        // A fresh open at each call, so the answer comes from the bytes in the file and not from
        // what fStorage holds in memory. The file is gone at the end of the full expression unless
        // the caller keeps the pointer.
        std::unique_ptr<MacResourceFile> file;
        EXPECT_EQ(MacResourceFile::Open(SidePath(), MacResourceFile::kReadPermission, file), kMacNoErr);
        return file;
    }

    void Add(ResID id, std::string_view name, const Bytes& data, int16_t* count = nullptr)
    {
        // The storage's own format is passed as that of the data, so the bytes need no conversion.
        const CPDataFormat format = fStorage->GetDataFormat();
        fStorage->AddResource(fKey, id, &format, P(name), data.data(), uint32_t(data.size()), count);
    }

    fs::path fDir;
    std::unique_ptr<CMacFileStream> fStream;
    std::unique_ptr<MacResourceStorage> fStorage;
    CPResourceTypeKey fKey = 0;
};

} // namespace

TEST_F(MacResourceStorageTest, StoresRecordsAsRawBigEndianResources)
{
    const CPDataFormat format = fStorage->GetDataFormat();
    EXPECT_EQ(format.byteOrder, 2);
    EXPECT_EQ(format.charset, 1);
    EXPECT_EQ(format.dateBase, 1);
    // The key is the type's code itself. That is why another test may cast kMode to a key without
    // opening it.
    EXPECT_EQ(fKey, CPResourceTypeKey(kCate));
    EXPECT_EQ(fStorage->CountResources(fKey), 0);

    const ResID id = fStorage->NewUniqueId(fKey);
    EXPECT_NE(id, 0);
    // Starts at -1, so that an add which left it untouched would not pass for a count of 1.
    int16_t count = -1;
    Add(id, "Loyer", Bytes{1, 2, 3, 4, 5, 6}, &count);
    EXPECT_EQ(count, 1);
    Add(id + 1, "", Bytes{9}); // no out count: nothing else changes
    EXPECT_EQ(fStorage->CountResources(fKey), 2);
    EXPECT_NE(fStorage->NewUniqueId(fKey), id);
    EXPECT_TRUE(fStorage->HasResource(fKey, id));
    // Names are found whatever their case: "loyer" finds "Loyer".
    EXPECT_TRUE(fStorage->HasNamedResource(fKey, P("loyer")));
    EXPECT_EQ(fStorage->GetIdOfName(fKey, P("Loyer")), id);
    // Indexes start at 1.
    EXPECT_EQ(fStorage->GetIdAtIndex(fKey, 1), id);
    EXPECT_EQ(fStorage->GetIdAtIndex(fKey, 2), id + 1);

    uint8_t buffer[8] = {0};
    CPDataFormat read{};
    // The result is the number of bytes copied, the smaller of capacity and record size: 4 of the
    // 6 here, with the rest of the buffer still zero.
    EXPECT_EQ(fStorage->ReadResource(fKey, id, &read, buffer, 4), 4u); // only the capacity
    EXPECT_EQ(Bytes(buffer, buffer + 8), (Bytes{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(read.byteOrder, 2);
    // The capacity claimed is far beyond the 8 bytes of the buffer, which holds because 6 bytes
    // are copied and no padding is written. A null format is accepted.
    EXPECT_EQ(fStorage->ReadResource(fKey, id, nullptr, buffer, 0xFFFFFFFFu), 6u); // the whole record

    const Bytes longer(300, 7);
    fStorage->WriteResourceData(fKey, id, &format, longer.data(), uint32_t(longer.size()));
    EXPECT_EQ(fStorage->GetResourceSize(fKey, id), 300u);

    Str255 name;
    // A missing id leaves the caller's text alone, while a record without a name empties it: the
    // last call must replace "Loyer" with nothing.
    CPSetPString(name, "inchangé");
    EXPECT_EQ(CPPStringView(fStorage->GetResourceName(fKey, 999, name)), "inchangé");
    EXPECT_EQ(CPPStringView(fStorage->GetResourceName(fKey, id, name)), "Loyer");
    EXPECT_EQ(CPPStringView(fStorage->GetResourceName(fKey, id + 1, name)), "");

    // A patcher answers exactly as the storage it forwards to.
    CPResourceStoragePatcher patcher(fStorage.get());
    EXPECT_EQ(patcher.GetDataFormat().byteOrder, 2);
    EXPECT_EQ(patcher.CountResources(fKey), 2);
    EXPECT_EQ(patcher.ReadResource(fKey, id, nullptr, buffer, 2), 2u);
    EXPECT_EQ(patcher.GetIdAtIndex(fKey, 2), id + 1);
    patcher.DeleteResource(fKey, id + 1);
    EXPECT_FALSE(fStorage->HasResource(fKey, id + 1));
}

TEST_F(MacResourceStorageTest, MissingRecordsRaiseWhatTheSetsExpect)
{
    Add(200, "A", Bytes{1});
    const std::string resourceError = ListText(4), generalError = ListText(1);
    // A missing id or name raises kMacResNotFound, an index out of range raises 1. Deleting is the
    // odd one: the same code as the other missing ids, but the general text, item 1, instead of
    // the resource text, item 4.
    struct Case {
        const char* what;
        std::function<void()> call;
        int16_t code;
        std::string message;
    } cases[] = {
        {"size", [&] { fStorage->GetResourceSize(fKey, 5); }, kMacResNotFound, resourceError},
        {"read", [&] { uint8_t b; fStorage->ReadResource(fKey, 5, nullptr, &b, 1); }, kMacResNotFound, resourceError},
        {"write", [&] { fStorage->WriteResourceData(fKey, 5, nullptr, "x", 1); }, kMacResNotFound, resourceError},
        {"rename", [&] { fStorage->SetResourceName(fKey, 5, P("b")); }, kMacResNotFound, resourceError},
        {"id of name", [&] { fStorage->GetIdOfName(fKey, P("zz")); }, kMacResNotFound, resourceError},
        {"delete", [&] { fStorage->DeleteResource(fKey, 5); }, kMacResNotFound, generalError},
        {"index past the count", [&] { fStorage->GetIdAtIndex(fKey, 2); }, 1, generalError},
        {"index of an empty type", [&] { fStorage->GetIdAtIndex(CPResourceTypeKey(kMode), 1); }, 1, generalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPException e = Raised(c.call);
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_EQ(CPPStringView(e.GetMessage()), c.message);
    }
    // An id already there is refused rather than hidden behind the new one.
    EXPECT_THROW(Add(200, "B", Bytes{2}), CPErrorCode);
    EXPECT_EQ(fStorage->CountResources(fKey), 1);
}

TEST_F(MacResourceStorageTest, EveryChangeIsOnDiskWhenTheCallReturns)
{
    const CPDataFormat format = fStorage->GetDataFormat();
    Add(300, "Salaire", Bytes(50, 1));
    EXPECT_EQ(OnDisk()->Count(kCate), 1);
    fStorage->WriteResourceData(fKey, 300, &format, "abc", 3);
    EXPECT_EQ(*OnDisk()->Find(kCate, 300)->data, (Bytes{'a', 'b', 'c'}));
    // The new name is seen by a second reader at once, with no close and no other change in
    // between.
    fStorage->SetResourceName(fKey, 300, P("Prime"));
    EXPECT_EQ(OnDisk()->Find(kCate, 300)->name, "Prime");
    // An empty record is legal. The data pointer of an empty vector may be null, so the size of 0
    // has to be enough.
    Add(301, "", Bytes{});
    fStorage->DeleteResource(fKey, 301);
    EXPECT_FALSE(OnDisk()->Find(kCate, 301));

    // A rename alone reaches the disk when the file is closed.
    fStorage->SetResourceName(fKey, 300, P("Bonus"));
    fStream->CloseResourceFile();
    EXPECT_EQ(OnDisk()->Find(kCate, 300)->name, "Bonus");
    EXPECT_EQ(Raised([&] { fStream->CloseResourceFile(); }).GetCode(), 1); // none open
}

TEST_F(MacResourceStorageTest, OpeningAKeyDropsTheResourceOfIdZero)
{
    // Closed first, so that the file opened directly below is the one writer, and the later
    // reopening reads what it wrote.
    fStream->CloseResourceFile();
    {
        std::unique_ptr<MacResourceFile> file;
        ASSERT_EQ(MacResourceFile::Open(SidePath(), 3, file), kMacNoErr);
        ASSERT_EQ(file->Add(kMode, 0, nullptr, Bytes{1}), kMacNoErr);
        ASSERT_EQ(file->Add(kMode, 1, nullptr, Bytes{2}), kMacNoErr);
        ASSERT_EQ(file->Close(), kMacNoErr);
    }
    // The storage is pointed at the newly opened file instead of being rebuilt. fKey stays good,
    // being the type's code and not tied to an open file.
    fStorage->SetRefNum(fStream->OpenResourceFile(3));
    const CPResourceTypeKey mode = fStorage->OpenTypeKey(kMode);
    EXPECT_FALSE(fStorage->HasResource(mode, 0));
    EXPECT_TRUE(fStorage->HasResource(mode, 1));
    // New ids start at 128 here, not just after the 1 in use.
    EXPECT_EQ(fStorage->NewUniqueId(mode), 128);
    // The record added is a kCate one, so this also shows that updating one type writes out a
    // change waiting in another.
    Add(5, "", Bytes{3}); // any update carries the removal to the disk
    EXPECT_FALSE(OnDisk()->Find(kMode, 0));
    EXPECT_TRUE(OnDisk()->Find(kMode, 1));
}

TEST_F(MacResourceStorageTest, ActsOnItsOwnFileAndKeepsTheCurrentOne)
{
    auto other = MakeDocument("Groupe.grp");
    MacResourceStorage otherStorage(other->OpenResourceFile(3));
    MacResourceManager& rm = MacResourceManager::Shared();
    // The other document is made current on purpose: a storage that relied on the current file
    // would add the record there.
    rm.UseResFile(int16_t(other->GetResRefNum()));
    Add(10, "A", Bytes{1});
    EXPECT_EQ(rm.CurResFile(), other->GetResRefNum());
    EXPECT_FALSE(otherStorage.HasResource(fKey, 10));
    EXPECT_THROW(fStorage->GetResourceSize(fKey, 11), CPException);
    EXPECT_EQ(rm.CurResFile(), other->GetResRefNum()); // also after a raise
    EXPECT_EQ(otherStorage.CountResources(fKey), 0);
    EXPECT_EQ(fStorage->CountResources(fKey), 1);
}

// The system's code leaves with the exception, the file is as before the
// call, and the storage answers as before it.
TEST_F(MacResourceStorageTest, AFailedWriteChangesNothing)
{
    const CPDataFormat format = fStorage->GetDataFormat();
    Add(1, "Un", Bytes(100, 1));
    const Bytes before = CPReadFileBytes<Bytes>(SidePath());

    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // A write past the size limit sends SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error the storage can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    struct rlimit tight = saved;
    tight.rlim_cur = before.size() + 500;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    const Bytes big(300000, 2); // more than the zeros a commit writes ahead for the next ones
    CPException added = Raised([&] { Add(2, "Deux", big); });
    CPException written =
        Raised([&] { fStorage->WriteResourceData(fKey, 1, &format, big.data(), uint32_t(big.size())); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The handler comes back after the limit, so no write meets the low limit with the default
    // action in place. Both are restored before the checks, which may themselves write.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(added.GetCode(), kMacDiskFullErr);
    EXPECT_EQ(CPPStringView(added.GetMessage()), ListText(3));
    EXPECT_EQ(written.GetCode(), kMacDiskFullErr);
    EXPECT_FALSE(fStorage->HasResource(fKey, 2));
    EXPECT_EQ(fStorage->CountResources(fKey), 1);
    EXPECT_EQ(fStorage->GetResourceSize(fKey, 1), 100u);
    EXPECT_EQ(CPReadFileBytes<Bytes>(SidePath()), before);
    // The failed changes do not come back with the next update.
    Add(3, "Trois", Bytes{3});
    EXPECT_FALSE(OnDisk()->Find(kCate, 2));
    EXPECT_EQ(OnDisk()->Find(kCate, 1)->data->size(), 100u);
}

TEST_F(MacResourceStorageTest, OpeningRefusesASecondWriterAndDamagedFiles)
{
    CPFileSpec spec;
    fStream->GetFileSpec(spec);
    pid_t pid = CPForkForTest();
    // The second writer has to be another process. The child leaves by _exit, so the fixture's
    // destructors and TearDown do not run there and remove the folder the parent still uses.
    if (pid == 0) {
        CMacFileStream second(spec);
        // Exit codes: 0 the second writer got in, 1 it was refused with the expected text and
        // code, 2 it was refused otherwise, 4 the reader failed. The reader's 4 replaces the
        // earlier result, so a 1 proves both halves.
        int result = 3;
        try {
            second.OpenResourceFile(3);
            result = 0;
        } catch (const CPException& e) {
            result = CPPStringView(e.GetMessage()) == ListText(12) && e.GetCode() == kMacOpWrErr ? 1 : 2;
        }
        try {
            CMacFileStream reader(spec);
            reader.OpenResourceFile(1); // reading beside the writer is allowed
        } catch (...) {
            result = 4;
        }
        ::_exit(result);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The octal escapes are single bytes as the list stores them; the text is not converted to
    // UTF-8 before the comparison.
    EXPECT_EQ(ListText(12), "Ce fichier est d\216j\210 ouvert par une autre application !");

    CPFileSpec missing, damaged;
    ASSERT_TRUE(CPUTF8PathToFileSpec((fDir / "Absent.cpt").string(), missing));
    CMacFileStream absent(missing);
    CPException e = Raised([&] { absent.OpenResourceFile(1); });
    EXPECT_EQ(e.GetCode(), kMacFileNotFoundErr);
    EXPECT_EQ(CPPStringView(e.GetMessage()), ListText(1));
    EXPECT_EQ(absent.GetResRefNum(), -1);

    ASSERT_TRUE(CPUTF8PathToFileSpec((fDir / "Abime.cpt").string(), damaged));
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is opened as a resource file.
    std::ofstream(fDir / "Abime.cpt.rsrc") << "pas un fichier de ressources";
    CMacFileStream broken(damaged);
    EXPECT_EQ(Raised([&] { broken.OpenResourceFile(3); }).GetCode(), kMacMapReadErr);
    EXPECT_EQ(broken.GetResRefNum(), -1);

    // Creating in a folder that does not exist.
    CPFileSpec nowhere;
    ASSERT_TRUE(CPUTF8PathToFileSpec((fDir / "nulle" / "part.cpt").string(), nowhere));
    CMacFileStream lost(nowhere);
    EXPECT_EQ(Raised([&] { lost.CreateResourceFile(true); }).GetCode(), 12);
}

TEST_F(MacResourceStorageTest, ResourcesLiveInTheSideFile)
{
    EXPECT_TRUE(fs::exists(SidePath()));
    EXPECT_FALSE(fStream->HasResourceFork(true));
    EXPECT_TRUE(fStream->HasResourceFork(false)); // the document exists
    EXPECT_TRUE(fStream->UsesSideResourceFile(nullptr));
    // A map goes into an empty data fork; one that holds data is left alone.
    fStream->CreateResourceFork(false);
    CPFileSpec spec;
    fStream->GetFileSpec(spec);
    EXPECT_EQ(fs::file_size(CPFileSpecToUTF8Path(spec)), MacResourceFile::EmptyImage().size());
    std::ofstream(CPFileSpecToUTF8Path(spec), std::ios::trunc) << "data";
    fStream->CreateResourceFork(false);
    EXPECT_EQ(fs::file_size(CPFileSpecToUTF8Path(spec)), 4u);
}

// A batch's changes reach the disk together with one commit at its end; a
// batch that fails or is abandoned leaves the file, and what the storage
// answers, as before it.
TEST_F(MacResourceStorageTest, ABatchCommitsItsChangesTogetherOrNotAtAll)
{
    const CPDataFormat format = fStorage->GetDataFormat();
    Add(1, "Un", Bytes(10, 1));
    // The open file behind fStorage, needed to watch its disk steps. The stream owns the opening,
    // so the pointer serves while the stream stays open.
    MacResourceFile* file = MacResourceManager::Shared().GetFile(int16_t(fStream->GetResRefNum()));
    ASSERT_TRUE(file);
    auto sideBytes = [this] {
        return CPReadFileBytes<Bytes>(SidePath());
    };
    const Bytes before = sideBytes();
    int syncs = 0;
    std::string failing;
    // The hook is called with the name of each step. Answering 0 lets the step go ahead, an errno
    // makes it fail with that error.
    file->SetIOHook([&](std::string_view step) {
        syncs += step == "fsync";
        return step == failing ? ENOSPC : 0;
    });
    auto changes = [&] {
        // Adds ids 10 to 59, 50 records, beside record 1; the delete below takes one away, so 1 +
        // 50 - 1 = 50 remain.
        for (ResID id = 10; id < 60; ++id)
            Add(id, "n" + std::to_string(id), Bytes(40, uint8_t(id)));
        fStorage->WriteResourceData(fKey, 1, &format, "abc", 3);
        fStorage->SetResourceName(fKey, 1, P("Premier"));
        fStorage->DeleteResource(fKey, 10);
    };
    // Checks both sides, the storage's answers and the file's bytes, since undoing just one would
    // leave them apart. Call it after the batch's scope has ended: an abandoned batch is undone
    // when its holder is destroyed.
    auto expectAsBefore = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(fStorage->CountResources(fKey), 1);
        EXPECT_EQ(fStorage->GetResourceSize(fKey, 1), 10u);
        Str255 name;
        EXPECT_EQ(CPPStringView(fStorage->GetResourceName(fKey, 1, name)), "Un");
        EXPECT_FALSE(fStorage->HasNamedResource(fKey, P("n20")));
        EXPECT_EQ(sideBytes(), before);
    };
    {
        // Left without its commit, as when a raise passes through.
        CPResourceBatch batch(fStorage.get());
        changes();
        EXPECT_EQ(OnDisk()->Count(kCate), 1) << "nothing on disk before the end";
        // Inside the batch the storage already answers with the changes, while the disk still has
        // the single record.
        EXPECT_EQ(fStorage->CountResources(fKey), 50);
    }
    expectAsBefore("abandoned");
    {
        failing = "pwrite";
        CPResourceBatch batch(fStorage.get());
        changes();
        CPException e = Raised([&] { batch.Commit(); });
        EXPECT_EQ(e.GetCode(), kMacDiskFullErr);
        EXPECT_EQ(CPPStringView(e.GetMessage()), ListText(3));
    }
    expectAsBefore("failed");

    failing.clear();
    syncs = 0;
    {
        CPResourceBatch batch(fStorage.get());
        {
            CPResourceBatch inner(fStorage.get()); // joins the outer one
            changes();
            inner.Commit();
        }
        EXPECT_EQ(syncs, 0);
        batch.Commit();
    }
    // Counted after the outer holder is gone as well, so its destructor must not commit a second
    // time.
    EXPECT_EQ(syncs, 1); // one commit
    auto disk = OnDisk();
    EXPECT_EQ(disk->Count(kCate), 50);
    EXPECT_EQ(disk->Find(kCate, 1)->name, "Premier");
    EXPECT_EQ(*disk->Find(kCate, 1)->data, (Bytes{'a', 'b', 'c'}));
    EXPECT_FALSE(disk->Find(kCate, 10));
    // A single change is a commit of its own.
    syncs = 0;
    Add(70, "Seul", Bytes{7});
    EXPECT_EQ(syncs, 1);
    // The hook refers to locals of this test, and TearDown closes the file after they are gone, so
    // it has to be taken off here.
    file->SetIOHook({});
}

// The map's 16-bit offsets hold 5,458 references and 64 KB of names: the
// change that would pass either is refused and the file stays as it was.
TEST_F(MacResourceStorageTest, TheFormatsLimitsRefuseTheChangePastThem)
{
    struct Case {
        const char* what;
        ResType type;
        int fits;         // records that fit
        // 246 letters, five digits and a length byte make 252. Offsets mark where a name starts:
        // the 261st starts at 260 * 252 = 65,520, within 16 bits, and the next would start at
        // 65,772, past 65,535.
        std::string name; // of each record, numbered: 252 bytes in the name list
    } cases[] = {
        {"references", CPFourCC("REFS"), 5458, ""},
        {"names", CPFourCC("NAME"), 261, std::string(246, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPResourceTypeKey key = fStorage->OpenTypeKey(c.type);
        auto add = [&](int i) {
            // Counting from 10000 keeps five digits for every record, so the names are distinct
            // and of equal length.
            const std::string name = c.name.empty() ? "" : c.name + std::to_string(10000 + i);
            const CPDataFormat format = fStorage->GetDataFormat();
            // Ids start at 1, because opening a key drops a resource of id 0.
            fStorage->AddResource(key, ResID(i + 1), &format, P(name), "x", 1);
        };
        {
            // One commit for the whole filling; added singly, thousands of records would each be a
            // commit of their own.
            CPResourceBatch batch(fStorage.get());
            for (int i = 0; i < c.fits; ++i)
                add(i);
            batch.Commit();
        }
        CPException e = Raised([&] { add(c.fits); });
        EXPECT_EQ(e.GetCode(), kMacAddResFailed);
        EXPECT_EQ(CPPStringView(e.GetMessage()), ListText(4));
        EXPECT_EQ(fStorage->CountResources(key), c.fits);
        EXPECT_EQ(OnDisk()->Count(c.type), c.fits);
        // Empties the type again: the references of the first case would otherwise leave no room
        // in the map for the records of the second.
        CPResourceBatch batch(fStorage.get());
        for (int i = 0; i < c.fits; ++i)
            fStorage->DeleteResource(key, ResID(i + 1));
        batch.Commit();
    }
}
