// The resource file format, its one-file manager, and what survives a crash,
// a full disk and a second writer.
#include "platform/MacErrors.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceManager.h"

#include "core/CPPString.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPForkedRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (24 - 8 * i));
}
uint16_t Get16(const Bytes& b, size_t at) { return uint16_t((b.at(at) << 8) | b.at(at + 1)); }
uint32_t Get32(const Bytes& b, size_t at) { return (uint32_t(Get16(b, at)) << 16) | Get16(b, at + 2); }

Bytes ReadFile(const fs::path& p)
{
    return CPReadFileBytes<Bytes>(p);
}
// A file's bytes up to its committed end: past it a file holds nothing but
// the zeros a growing commit wrote ahead for the next ones.
Bytes CommittedBytes(const fs::path& p, uint64_t committed)
{
    Bytes bytes = ReadFile(p);
    EXPECT_GE(bytes.size(), committed);
    const size_t end = std::min<size_t>(bytes.size(), size_t(committed));
    EXPECT_TRUE(std::all_of(bytes.begin() + ptrdiff_t(end), bytes.end(), [](uint8_t b) { return b == 0; }));
    bytes.resize(end);
    return bytes;
}
void WriteFile(const fs::path& p, const Bytes& b)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A resource as a reader of the published format sees it.
struct Rec {
    std::string name;
    bool hasName = false;
    Bytes data;
    bool operator==(const Rec&) const = default;
};
using Key = std::pair<ResType, ResID>;
using Contents = std::map<Key, Rec>;

// An independent reader of the published layout, checked with at() so that
// it fails loudly rather than read past the end.
Contents DecodeFile(const Bytes& f)
{
    Contents out;
    const uint32_t dataOff = Get32(f, 0), mapOff = Get32(f, 4), dataLen = Get32(f, 8), mapLen = Get32(f, 12);
    EXPECT_LE(uint64_t(dataOff) + dataLen, f.size());
    EXPECT_LE(uint64_t(mapOff) + mapLen, f.size());
    const uint32_t typeList = mapOff + Get16(f, mapOff + 24), nameList = mapOff + Get16(f, mapOff + 26);
    const int types = int16_t(Get16(f, typeList)) + 1;
    for (int t = 0; t < types; ++t) {
        const size_t e = typeList + 2 + 8 * t;
        const ResType type = Get32(f, e);
        const int count = Get16(f, e + 4) + 1;
        const size_t refs = typeList + Get16(f, e + 6);
        for (int r = 0; r < count; ++r) {
            const size_t ref = refs + 12 * r;
            Rec rec;
            const uint16_t nameOff = Get16(f, ref + 2);
            if (nameOff != 0xFFFF) {
                const size_t n = nameList + nameOff;
                rec.hasName = true;
                rec.name.assign(reinterpret_cast<const char*>(&f.at(n + 1)), f.at(n));
            }
            const uint32_t block = dataOff + ((uint32_t(f.at(ref + 5)) << 16) | Get16(f, ref + 6));
            const uint32_t len = Get32(f, block);
            EXPECT_LE(uint64_t(block) + 4 + len, uint64_t(dataOff) + dataLen);
            rec.data.assign(f.begin() + block + 4, f.begin() + block + 4 + len);
            out[{type, ResID(Get16(f, ref))}] = rec;
        }
    }
    return out;
}

Contents Snapshot(const MacResourceFile& file, const std::vector<ResType>& types)
{
    Contents out;
    for (ResType type : types)
        for (int i = 1; i <= file.Count(type); ++i) {
            const MacResourceFile::Resource* r = file.FindAt(type, i);
            out[{type, r->id}] = Rec{r->name, r->hasName, *r->data};
        }
    return out;
}

// A small file built by hand from the format description: 'TEXT' 128 "Bonjour"
// named "Salut", 'TEXT' 129 empty, 'CATE' -5 with four bytes, no name.
Bytes HandBuiltFile()
{
    Bytes data;
    auto block = [&data](std::string_view bytes) {
        size_t at = data.size();
        data.resize(at + 4 + bytes.size());
        Put32(data, at, uint32_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), data.begin() + at + 4);
        return uint32_t(at);
    };
    const uint32_t b1 = block("Bonjour"), b2 = block(""), b3 = block(std::string_view("\x01\x02\x03\x04", 4));
    const uint32_t mapOff = 256 + uint32_t(data.size());
    // map: 28 header, type list (2 + 2*8), refs 3*12, names "Salut"
    const size_t typeList = 28, refs = typeList + 2 + 16, names = refs + 36;
    Bytes map(names + 6, 0);
    Put16(map, 24, uint16_t(typeList));
    Put16(map, 26, uint16_t(names));
    Put16(map, typeList, 1);                       // two types
    Put32(map, typeList + 2, CPFourCC("TEXT"));
    Put16(map, typeList + 6, 1);                   // two resources
    Put16(map, typeList + 8, uint16_t(refs - typeList));
    Put32(map, typeList + 10, CPFourCC("CATE"));
    Put16(map, typeList + 14, 0);
    Put16(map, typeList + 16, uint16_t(refs + 24 - typeList));
    auto ref = [&map](size_t at, ResID id, uint16_t nameOff, uint32_t dataOff) {
        Put16(map, at, uint16_t(id));
        Put16(map, at + 2, nameOff);
        Put32(map, at + 4, dataOff); // attributes byte 0, then 24 bits
    };
    ref(refs, 128, 0, b1);
    ref(refs + 12, 129, 0xFFFF, b2);
    ref(refs + 24, -5, 0xFFFF, b3);
    map[names] = 5;
    std::copy_n("Salut", 5, map.begin() + names + 1);

    Bytes file(256, 0);
    Put32(file, 0, 256);
    Put32(file, 4, mapOff);
    Put32(file, 8, uint32_t(data.size()));
    Put32(file, 12, uint32_t(map.size()));
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), map.begin(), map.end());
    return file;
}

// A file of one type whose references point at the given blocks, laid out
// as the format describes; the header's bytes 16 to 255 hold a pattern.
struct Ref {
    ResID id;
    size_t block;
};
Bytes BuildImage(ResType type, const std::vector<Bytes>& blocks, const std::vector<Ref>& refs,
                 uint16_t mapAttributes = 0)
{
    Bytes file(256, 0);
    for (size_t i = 16; i < 256; ++i)
        file[i] = uint8_t(i * 3 + 1);
    std::vector<uint32_t> at;
    for (const Bytes& b : blocks) {
        at.push_back(uint32_t(file.size() - 256));
        file.resize(file.size() + 4);
        Put32(file, file.size() - 4, uint32_t(b.size()));
        file.insert(file.end(), b.begin(), b.end());
    }
    const uint32_t dataLength = uint32_t(file.size() - 256);
    const size_t mapOff = file.size(), typeList = 28, refList = typeList + 2 + 8;
    Bytes map(refList + 12 * refs.size(), 0);
    Put16(map, 22, mapAttributes);
    Put16(map, 24, uint16_t(typeList));
    Put16(map, 26, uint16_t(map.size()));
    Put16(map, typeList, 0);
    Put32(map, typeList + 2, type);
    Put16(map, typeList + 6, uint16_t(refs.size() - 1));
    Put16(map, typeList + 8, uint16_t(refList - typeList));
    for (size_t r = 0; r < refs.size(); ++r) {
        Put16(map, refList + 12 * r, uint16_t(refs[r].id));
        Put16(map, refList + 12 * r + 2, 0xFFFF);
        Put32(map, refList + 12 * r + 4, at[refs[r].block]);
    }
    file.insert(file.end(), map.begin(), map.end());
    Put32(file, 0, 256);
    Put32(file, 4, uint32_t(mapOff));
    Put32(file, 8, dataLength);
    Put32(file, 12, uint32_t(map.size()));
    return file;
}

// Counts the system calls a file makes, by kind, and fails those it is told to.
struct IOLog {
    std::map<std::string, int, std::less<>> calls;
    std::string failing; // this kind of call fails with failWith
    int failWith = EIO;
    MacResourceFile::IOHook Hook()
    {
        return [this](std::string_view step) {
            ++calls[std::string(step)];
            return step == failing ? failWith : 0;
        };
    }
    int Count(std::string_view step) const
    {
        auto it = calls.find(step);
        return it == calls.end() ? 0 : it->second;
    }
};

class MacResourceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Memory-backed when there is such a folder: syncs cost nothing there,
        // and a killed process leaves the same bytes behind as on a disk.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fDir = base /
               ("qlm-rsrc-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fDir);
        fs::create_directories(fDir);
        fPath = fDir / "Compte.cpt.rsrc";
    }
    void TearDown() override { fs::remove_all(fDir); }

    std::unique_ptr<MacResourceFile> OpenOrFail(uint8_t permission)
    {
        std::unique_ptr<MacResourceFile> file;
        EXPECT_EQ(MacResourceFile::Open(fPath, permission, file), kMacNoErr);
        return file;
    }

    fs::path fDir, fPath;
};

Str255 gName;
ConstStringPtr P(std::string_view s) { return CPSetPString(gName, s); }

const ResType kText = CPFourCC("TEXT"), kCate = CPFourCC("CATE");

} // namespace

TEST_F(MacResourceFileTest, ReadsAHandBuiltFileAndWritesOneAnyReaderReads)
{
    WriteFile(fPath, HandBuiltFile());
    {
        auto file = OpenOrFail(MacResourceFile::kReadPermission);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->CountTypes(), 2);
        EXPECT_EQ(file->Count(kText), 2);
        const MacResourceFile::Resource* r = file->FindNamed(kText, P("SALUT")); // case ignored
        ASSERT_TRUE(r);
        EXPECT_EQ(r->id, 128);
        EXPECT_EQ(std::string(r->data->begin(), r->data->end()), "Bonjour");
        EXPECT_FALSE(file->FindNamed(kText, P("Salüt")));
        ASSERT_TRUE(file->Find(kCate, -5));
        EXPECT_EQ(*file->Find(kCate, -5)->data, (Bytes{1, 2, 3, 4}));
        EXPECT_EQ(file->FindAt(kText, 2)->id, 129);
        EXPECT_FALSE(file->FindAt(kText, 3));
        EXPECT_EQ(file->Add(kText, 1, P("x"), {}), kMacWrPermErr); // read-only
    }
    Contents expected = DecodeFile(HandBuiltFile());
    {
        auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
        ASSERT_TRUE(file);
        const Bytes big(3000, 0xAB);
        ASSERT_EQ(file->Add(kCate, 7, P("Loyer"), big), kMacNoErr);
        ASSERT_EQ(file->SetData(kText, 128, Bytes{'S', 'a', 'l', 'u', 't'}), kMacNoErr);
        ASSERT_EQ(file->Remove(kText, 129), kMacNoErr);
        ASSERT_EQ(file->SetName(kCate, -5, P("Impôts")), kMacNoErr);
        ASSERT_EQ(file->Close(), kMacNoErr);
        expected[{kCate, 7}] = Rec{"Loyer", true, big};
        expected[{kText, 128}].data = Bytes{'S', 'a', 'l', 'u', 't'};
        expected.erase({kText, 129});
        expected[{kCate, -5}].name = std::string(reinterpret_cast<const char*>(P("Impôts") + 1), gName[0]);
        expected[{kCate, -5}].hasName = true;
    }
    EXPECT_EQ(DecodeFile(ReadFile(fPath)), expected);
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    EXPECT_EQ(Snapshot(*again, {kText, kCate}), expected);
}

TEST_F(MacResourceFileTest, CreateWritesAnEmptyFileAndRefusesAnExistingOne)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    EXPECT_EQ(ReadFile(fPath), MacResourceFile::EmptyImage());
    EXPECT_EQ(MacResourceFile::Create(fPath), kMacDupFileNameErr);
    EXPECT_EQ(MacResourceFile::Create(fDir / "nowhere" / "x.rsrc"), kMacDirNotFoundErr);
    auto file = OpenOrFail(MacResourceFile::kReadPermission);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->CountTypes(), 0);
    EXPECT_TRUE(DecodeFile(ReadFile(fPath)).empty());

    // A map goes into an existing empty file, never over bytes already there.
    const fs::path data = fDir / "data";
    WriteFile(data, {});
    EXPECT_EQ(MacResourceFile::InitializeEmpty(data), kMacNoErr);
    EXPECT_EQ(ReadFile(data), MacResourceFile::EmptyImage());
    WriteFile(data, {1, 2, 3});
    EXPECT_EQ(MacResourceFile::InitializeEmpty(data), kMacForkExistsErr);
    EXPECT_EQ(ReadFile(data), (Bytes{1, 2, 3}));
}

TEST_F(MacResourceFileTest, RefusesDamagedFilesWithoutReadingPastTheirEnd)
{
    const Bytes good = HandBuiltFile();
    const uint32_t mapOff = Get32(good, 4);
    auto patched = [&good](size_t at, uint32_t value, int width) {
        Bytes b = good;
        if (width == 4)
            Put32(b, at, value);
        else if (width == 2)
            Put16(b, at, uint16_t(value));
        else
            b[at] = uint8_t(value);
        return b;
    };
    const size_t typeList = mapOff + 28, refs = typeList + 18;
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than a header", Bytes(15, 0)},
        {"text", Bytes{'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '\r'}},
        {"all zero", Bytes(512, 0)},
        {"map past the end", patched(4, uint32_t(good.size()), 4)},
        {"map length past the end", patched(12, 0x7FFFFFFF, 4)},
        {"map too short", patched(12, 20, 4)},
        {"data length past the end", patched(8, 0xFFFFFFF0, 4)},
        {"data offset inside the header", patched(0, 4, 4)},
        {"data overlapping the map", patched(8, Get32(good, 8) + 8, 4)},
        {"type list past the map", patched(mapOff + 24, 0xFFF0, 2)},
        {"too many types", patched(typeList, 200, 2)},
        {"too many resources", patched(typeList + 6, 300, 2)},
        {"reference list past the map", patched(typeList + 8, 0x7FFF, 2)},
        {"reference count running into the next type's", patched(typeList + 6, 2, 2)},
        {"reference count running into the names", patched(typeList + 14, 1, 2)},
        {"two types sharing their references", patched(typeList + 16, 18, 2)},
        {"name past the map", patched(refs + 2, 0x4000, 2)},
        {"name list offset past the map", patched(mapOff + 26, 0xFFFE, 2)},
        {"name length past the map", patched(refs + 36, 200, 1)},
        {"block past the data area", patched(refs + 5, 0x7F, 1)},
        {"block length past the data area", patched(256, 0x00FFFFFF, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(fPath, c.bytes);
        EXPECT_EQ(MacResourceFile::Validate(c.bytes), kMacMapReadErr);
        std::unique_ptr<MacResourceFile> file;
        EXPECT_EQ(MacResourceFile::Open(fPath, MacResourceFile::kReadWritePermission, file), kMacMapReadErr);
        EXPECT_FALSE(file);
        EXPECT_EQ(ReadFile(fPath), c.bytes); // a refused file is left alone
    }
    // Every truncation of a valid file is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(MacResourceFile::Validate(std::span(good.data(), n)), kMacMapReadErr);
    }
    EXPECT_EQ(MacResourceFile::Validate(good), kMacNoErr);
    std::unique_ptr<MacResourceFile> file;
    EXPECT_EQ(MacResourceFile::Open(fDir / "missing", 1, file), kMacFileNotFoundErr);
    EXPECT_EQ(MacResourceFile::Open(fDir, 1, file), kMacMapReadErr);
}

TEST_F(MacResourceFileTest, ADamagedOffsetOrLengthIsRefusedBeforeAnythingIsAllocated)
{
    // Offsets and lengths that name up to a gibibyte in a file of a few hundred
    // bytes: refused from the file's size, within 64 MB of address space.
    const Bytes good = HandBuiltFile();
    for (auto [at, value] : {std::pair<size_t, uint32_t>{4, 0x3FF00000}, {8, 0x3FF00000}, {12, 0x3FE00000},
                             {0, 0x3FF00000}}) {
        SCOPED_TRACE(at);
        Bytes damaged = good;
        Put32(damaged, at, value);
        WriteFile(fPath, damaged);
        const CPForkedOutcome outcome = CPRunForked(
            [this] {
                std::unique_ptr<MacResourceFile> file;
                return MacResourceFile::Open(fPath, MacResourceFile::kReadWritePermission, file) == kMacMapReadErr
                           ? 0 : 1;
            },
            20, 64u << 20);
        EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.code << " signal " << outcome.signal;
        EXPECT_EQ(ReadFile(fPath), damaged);
    }
}

TEST_F(MacResourceFileTest, UniqueIdsAndRefusedDuplicates)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    EXPECT_EQ(file->UniqueID(kCate), 128);
    ASSERT_EQ(file->Add(kCate, 32767, nullptr, Bytes{1}), kMacNoErr);
    ASSERT_EQ(file->Add(kCate, 128, nullptr, Bytes{1}), kMacNoErr);
    EXPECT_EQ(file->UniqueID(kCate), 129); // the top is taken: the first free one
    EXPECT_EQ(file->Add(kCate, 128, nullptr, Bytes{2}), kMacAddResFailed);
    EXPECT_EQ(file->Count(kCate), 2);
    EXPECT_EQ(file->Remove(kCate, 5), kMacResNotFound);
    EXPECT_EQ(file->SetData(kCate, 5, Bytes{}), kMacResNotFound);
}

// The room a file tells is what the map's 16-bit offsets leave: that many
// more records of a type it holds commit, one more is refused.
TEST_F(MacResourceFileTest, TheRoomItTellsFitsAndNoMore)
{
    for (const std::string stem : {"", "nom-"}) {
        SCOPED_TRACE(stem.empty() ? "references" : "names");
        fs::remove(fPath);
        ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
        auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
        ASSERT_EQ(file->Add(kText, 1, P("premier"), Bytes{1}), kMacNoErr);
        ASSERT_EQ(file->Update(), kMacNoErr);
        uint32_t records = 0, names = 0;
        file->GetRoom(records, names);
        // Names of 250 bytes each, or none.
        const std::string pad = stem.empty() ? "" : stem + std::string(250 - stem.size() - 5, 'n');
        const auto name = [&](uint32_t i) { return pad.empty() ? std::string() : pad + std::to_string(10000 + i); };
        const uint32_t fit = pad.empty() ? records : std::min(records, names / 251);
        if (!pad.empty()) {
            EXPECT_LT(fit, records); // the names are what fills it
        }
        file->BeginBatch();
        for (uint32_t i = 0; i < fit; ++i)
            ASSERT_EQ(file->Add(kText, ResID(2 + i), pad.empty() ? nullptr : P(name(i)), Bytes{2}), kMacNoErr);
        ASSERT_EQ(file->CommitBatch(), kMacNoErr);
        // The last name only has to start within the offsets: one more name may fit.
        const uint32_t more = pad.empty() ? 1 : 2;
        file->BeginBatch();
        for (uint32_t i = fit; i < fit + more; ++i)
            ASSERT_EQ(file->Add(kText, ResID(2 + i), pad.empty() ? nullptr : P(name(i)), Bytes{3}), kMacNoErr);
        EXPECT_EQ(file->CommitBatch(), kMacAddResFailed);
        file.reset();
        file = OpenOrFail(MacResourceFile::kReadPermission);
        EXPECT_EQ(uint32_t(file->Count(kText)), 1 + fit);
    }
}

TEST_F(MacResourceFileTest, ManagerActsOnTheCurrentFileOnly)
{
    MacResourceManager& rm = MacResourceManager::Shared();
    const fs::path other = fDir / "Groupe.grp.rsrc";
    rm.CreateResFile(fPath);
    ASSERT_EQ(rm.ResError(), kMacNoErr);
    rm.CreateResFile(other);
    const int16_t a = rm.OpenResFile(fPath, 3);
    const int16_t b = rm.OpenResFile(other, 3);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(rm.CurResFile(), b);
    {
        MacCurResFileSaver saver;
        rm.UseResFile(a);
        rm.AddResource(Bytes{9}, kCate, 200, P("A"));
        EXPECT_EQ(rm.ResError(), kMacNoErr);
        rm.UpdateResFile(a);
        EXPECT_EQ(rm.ResError(), kMacNoErr);
    }
    EXPECT_EQ(rm.CurResFile(), b);
    EXPECT_FALSE(rm.Get1Resource(kCate, 200));
    EXPECT_EQ(rm.ResError(), kMacResNotFound);
    EXPECT_EQ(rm.Count1Resources(kCate), 0);
    rm.UseResFile(a);
    MacResourceInfo info;
    ASSERT_TRUE(rm.Get1NamedResource(kCate, P("a"), &info));
    EXPECT_EQ(info.id, 200);
    EXPECT_EQ(info.size, 1u);
    rm.RemoveResource(kCate, 999);
    EXPECT_EQ(rm.ResError(), kMacRmvResFailed);
    rm.CloseResFile(a);
    EXPECT_EQ(rm.CurResFile(), 0);
    EXPECT_FALSE(rm.Get1Resource(kCate, 200));
    EXPECT_EQ(rm.ResError(), kMacResFNotFound);
    rm.CloseResFile(b);
    rm.CloseResFile(b);
    EXPECT_EQ(rm.ResError(), kMacResFNotFound);
    EXPECT_EQ(rm.OpenResFile(fDir / "none", 1), -1);
    EXPECT_EQ(rm.ResError(), kMacFileNotFoundErr);
}

TEST_F(MacResourceFileTest, ASecondWriterIsRefusedInAnotherProcess)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto writer = OpenOrFail(MacResourceFile::kReadWritePermission);
    ASSERT_TRUE(writer);
    writer->SetDeadSpaceAllowance(256 * 1024);
    auto tryInChild = [this](uint8_t permission) {
        pid_t pid = CPForkForTest();
        if (pid == 0) {
            std::unique_ptr<MacResourceFile> file;
            OSErr err = MacResourceFile::Open(fPath, permission, file);
            ::_exit(err == kMacNoErr ? 0 : err == kMacOpWrErr ? 1 : 2);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(tryInChild(MacResourceFile::kReadWritePermission), 1);
    EXPECT_EQ(tryInChild(MacResourceFile::kReadPermission), 0);
    // And in this process too.
    std::unique_ptr<MacResourceFile> second;
    EXPECT_EQ(MacResourceFile::Open(fPath, MacResourceFile::kWritePermission, second), kMacOpWrErr);
    // The lock follows the file through a whole rewrite.
    ASSERT_EQ(writer->Add(kCate, 1, nullptr, Bytes(400000, 1)), kMacNoErr);
    ASSERT_EQ(writer->Update(), kMacNoErr);
    for (uint8_t fill = 2; fill < 4; ++fill) {
        ASSERT_EQ(writer->SetData(kCate, 1, Bytes(400000, fill)), kMacNoErr);
        ASSERT_EQ(writer->Update(), kMacNoErr);
    }
    // The dead space went past the live bytes: the file was rewritten whole.
    EXPECT_EQ(writer->GetDeadBytes(), 0u);
    EXPECT_EQ(tryInChild(MacResourceFile::kReadWritePermission), 1);
    writer->Close();
    EXPECT_EQ(tryInChild(MacResourceFile::kReadWritePermission), 0);
}

TEST_F(MacResourceFileTest, AFullDiskLeavesTheFileAsBefore)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    file->SetDeadSpaceAllowance(256 * 1024); // the second change rewrites the file
    ASSERT_EQ(file->Add(kCate, 1, P("un"), Bytes(100, 1)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    const uint64_t committed = file->GetCommittedLength();
    const Bytes before = CommittedBytes(fPath, committed);

    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = committed + 1000; // the zeros written ahead reach past it
    ::setrlimit(RLIMIT_FSIZE, &tight);
    // Both ways of committing: appending, and rewriting the whole file.
    ASSERT_EQ(file->Add(kCate, 2, nullptr, Bytes(5000, 2)), kMacNoErr);
    const OSErr appended = file->Update();
    const OSErr rewritten = [&] {
        file->SetData(kCate, 2, Bytes(600000, 3));
        return file->Update();
    }();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(appended, kMacDiskFullErr);
    EXPECT_EQ(rewritten, kMacDiskFullErr);
    EXPECT_EQ(CommittedBytes(fPath, committed), before);
    EXPECT_FALSE(fs::exists(fDir / "Compte.cpt.rsrc.tmp"));
    // Once there is room again the pending changes go through.
    EXPECT_EQ(file->Update(), kMacNoErr);
    file->Close();
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    EXPECT_EQ(again->Find(kCate, 2)->data->size(), 600000u);
}

// Bytes 16 to 255 of the header belong to the system and the application:
// both ways of committing keep them.
TEST_F(MacResourceFileTest, CommitsKeepTheHeadersSystemAndApplicationBytes)
{
    const Bytes original = BuildImage(kCate, {Bytes{1, 2, 3}}, {{128, 0}});
    const Bytes tail(original.begin() + 16, original.begin() + 256);
    WriteFile(fPath, original);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    IOLog log;
    file->SetIOHook(log.Hook());
    ASSERT_EQ(file->Add(kCate, 129, P("deux"), Bytes(10, 2)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    ASSERT_EQ(log.Count("rename"), 0);
    const Bytes appended = ReadFile(fPath);
    EXPECT_EQ(Bytes(appended.begin() + 16, appended.begin() + 256), tail) << "append";
    file->SetDeadSpaceAllowance(0);
    for (int i = 0; i < 4 && log.Count("rename") == 0; ++i) {
        ASSERT_EQ(file->SetData(kCate, 129, Bytes(2000, uint8_t(i))), kMacNoErr);
        ASSERT_EQ(file->Update(), kMacNoErr);
    }
    ASSERT_EQ(log.Count("rename"), 1);
    const Bytes rewritten = ReadFile(fPath);
    EXPECT_EQ(Bytes(rewritten.begin() + 16, rewritten.begin() + 256), tail) << "rewrite";
    EXPECT_EQ(DecodeFile(rewritten).size(), 2u);
}

// A 1 MiB block behind 2,000 references is held once in memory and written
// once by a rewrite: what the file costs stays bounded by its size.
TEST_F(MacResourceFileTest, ABlockSharedByManyReferencesIsReadAndWrittenOnce)
{
    std::vector<Ref> refs;
    for (int i = 0; i < 2000; ++i)
        refs.push_back({ResID(128 + i), 0});
    WriteFile(fPath, BuildImage(kCate, {Bytes(1 << 20, 0x5A)}, refs));
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Count(kCate), 2000);
    for (int i = 1; i <= 2000; ++i)
        ASSERT_EQ(file->FindAt(kCate, i)->data, file->FindAt(kCate, 1)->data) << i;
    EXPECT_LT(file->GetDeadBytes(), 1000u);

    // A large record come and gone leaves dead space enough for a rewrite.
    file->SetDeadSpaceAllowance(0);
    IOLog log;
    file->SetIOHook(log.Hook());
    ASSERT_EQ(file->Add(kText, 1, nullptr, Bytes(3 << 20, 1)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    ASSERT_EQ(file->Remove(kText, 1), kMacNoErr);
    ASSERT_EQ(file->SetData(kCate, 128, Bytes{7}), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    ASSERT_EQ(log.Count("rename"), 1);
    ASSERT_EQ(file->Close(), kMacNoErr);
    EXPECT_LT(fs::file_size(fPath), uint64_t(1 << 20) + 50000);
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    ASSERT_EQ(again->Count(kCate), 2000);
    EXPECT_EQ(*again->Find(kCate, 128)->data, Bytes{7});
    EXPECT_EQ(again->Find(kCate, 2127)->data->size(), size_t(1 << 20));
    EXPECT_EQ(again->Find(kCate, 129)->data, again->Find(kCate, 2127)->data);
}

// A block may begin anywhere in the first 16 MiB of the data area, whatever
// its length: an update whose new block ends past that line still appends.
TEST_F(MacResourceFileTest, AnUpdateAppendsAsLongAsItsBlocksBeginWithinReach)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    const size_t big = (16 << 20) - 200000;
    ASSERT_EQ(file->Add(kCate, 1, nullptr, Bytes(big, 1)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    IOLog log;
    file->SetIOHook(log.Hook());
    ASSERT_EQ(file->Add(kCate, 2, nullptr, Bytes(400000, 2)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    EXPECT_EQ(log.Count("rename"), 0) << "the whole file was rewritten";
    EXPECT_GT(file->GetCommittedLength(), uint64_t(16 << 20));
    // Past the line nothing can be appended: the file is rewritten and stays valid.
    ASSERT_EQ(file->Add(kCate, 3, nullptr, Bytes(10, 3)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    EXPECT_EQ(log.Count("rename"), 1);
    ASSERT_EQ(file->Close(), kMacNoErr);
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Find(kCate, 1)->data->size(), big);
    EXPECT_EQ(*again->Find(kCate, 2)->data, Bytes(400000, 2));
    EXPECT_EQ(*again->Find(kCate, 3)->data, Bytes(10, 3));
}

TEST_F(MacResourceFileTest, AMapMarkedReadOnlyOpensForReadingOnly)
{
    const Bytes image = BuildImage(kCate, {Bytes{1}}, {{128, 0}}, MacResourceFile::kMapReadOnly);
    WriteFile(fPath, image);
    {
        auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
        ASSERT_TRUE(file);
        EXPECT_FALSE(file->IsWritable());
        EXPECT_EQ(file->Add(kCate, 129, nullptr, Bytes{2}), kMacWrPermErr);
        EXPECT_EQ(file->SetData(kCate, 128, Bytes{3}), kMacWrPermErr);
        EXPECT_EQ(file->Remove(kCate, 128), kMacWrPermErr);
        EXPECT_EQ(*file->Find(kCate, 128)->data, Bytes{1});
        // Read-only, it holds no writer's lock either.
        auto second = OpenOrFail(MacResourceFile::kReadWritePermission);
        EXPECT_TRUE(second);
        EXPECT_EQ(file->Close(), kMacNoErr);
    }
    EXPECT_EQ(ReadFile(fPath), image);
}

// The rename of a new file only lasts once its folder is synced: a failing
// folder sync fails whatever made the file, and a rewrite is done again.
TEST_F(MacResourceFileTest, AFailingFolderSyncFailsTheCommit)
{
    IOLog log;
    log.failing = "fsync folder";
    EXPECT_EQ(MacResourceFile::Create(fPath, log.Hook()), kMacIOErr);
    EXPECT_FALSE(fs::exists(fPath)) << "a new file whose name may not last is taken back";
    WriteFile(fPath, {});
    EXPECT_EQ(MacResourceFile::InitializeEmpty(fPath, log.Hook()), kMacIOErr);

    fs::remove(fPath);
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    file->SetDeadSpaceAllowance(0);
    ASSERT_EQ(file->Add(kCate, 1, nullptr, Bytes(4000, 1)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    log.calls.clear();
    file->SetIOHook(log.Hook());
    ASSERT_EQ(file->SetData(kCate, 1, Bytes(10, 2)), kMacNoErr);
    EXPECT_EQ(file->Update(), kMacIOErr);
    EXPECT_EQ(log.Count("rename"), 1);
    EXPECT_TRUE(file->HasPendingChanges());
    log.failing.clear();
    EXPECT_EQ(file->Update(), kMacNoErr);
    EXPECT_EQ(log.Count("rename"), 2);
    EXPECT_FALSE(file->HasPendingChanges());
    ASSERT_EQ(file->Close(), kMacNoErr);
    EXPECT_EQ(*OpenOrFail(MacResourceFile::kReadPermission)->Find(kCate, 1)->data, Bytes(10, 2));
}

// The empty resource file that takes the place of an empty file is locked
// from the moment it has the name: no writer can slip in before the caller.
TEST_F(MacResourceFileTest, InitializeEmptyPutsALockedFileInPlace)
{
    WriteFile(fPath, {});
    int lockedWhenPlaced = -1;
    const MacResourceFile::IOHook hook = [&](std::string_view step) {
        if (step == "fsync folder") {
            const int fd = ::open(fPath.c_str(), O_RDWR | O_CLOEXEC);
            lockedWhenPlaced = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
        }
        return 0;
    };
    ASSERT_EQ(MacResourceFile::InitializeEmpty(fPath, hook), kMacNoErr);
    EXPECT_EQ(lockedWhenPlaced, 1);
    EXPECT_EQ(ReadFile(fPath), MacResourceFile::EmptyImage());
}

// A reader beside a writer that commits all the time always opens a whole
// committed state: the record's bytes all match the size they came with.
TEST_F(MacResourceFileTest, AReaderBesideAWriterSeesOneCommittedState)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto payload = [](int i) { return Bytes(size_t(100 + 7 * i), uint8_t(i)); };
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = CPForkForTest();
    if (pid == 0) {
        std::unique_ptr<MacResourceFile> writer;
        if (MacResourceFile::Open(fPath, 3, writer) != kMacNoErr || writer->Add(kCate, 1, nullptr, payload(0)) ||
            writer->Update())
            ::_exit(2);
        char go = 1;
        if (::write(ready[1], &go, 1) != 1)
            ::_exit(3);
        for (int i = 1; i < 3000; ++i)
            if (writer->SetData(kCate, 1, payload(i)) != kMacNoErr || writer->Update() != kMacNoErr)
                ::_exit(4);
        ::_exit(0);
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    int opened = 0, torn = 0;
    for (int status = 0; ::waitpid(pid, &status, WNOHANG) == 0 || opened == 0;) {
        std::unique_ptr<MacResourceFile> reader;
        const OSErr err = MacResourceFile::Open(fPath, MacResourceFile::kReadPermission, reader);
        ++opened;
        const MacResourceFile::Resource* r = reader ? reader->Find(kCate, 1) : nullptr;
        const Bytes* d = r ? r->data.get() : nullptr;
        const bool whole = d && d->size() >= 100 && (d->size() - 100) % 7 == 0 &&
                           *d == payload(int((d->size() - 100) / 7));
        if (err != kMacNoErr || !whole)
            ++torn;
    }
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(torn, 0) << "of " << opened << " opens";
}

// Changes inside a batch reach the disk with one commit at its end, or not at
// all; an abandoned batch, or one that joined it, is undone in memory too.
// An update over a file its last commit marked syncs once. A power cut before
// that sync may leave the new header with any part of the new bytes missing:
// the file then opens as it was before the update, a writer puts the header
// back, and the next update goes through. Both when the update grows the
// file (nothing written ahead), and when it lands in zeros written ahead by
// the update before, which leaves the file's size as it was.
TEST_F(MacResourceFileTest, AnUpdateSyncsOnceAndACutOneOpensAsBefore)
{
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "within zeros written ahead" : "growing the file");
        fs::remove(fPath);
        ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
        Contents before, after;
        Bytes beforeImage, afterImage;
        uint64_t start = 0, end = 0; // where the update's bytes begin and end
        {
            auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
            if (!ahead)
                file->SetGrowthReserve(0);
            IOLog log;
            file->SetIOHook(log.Hook());
            for (ResID id = 1; id <= 60; ++id)
                ASSERT_EQ(file->Add(kCate, id, P("Op " + std::to_string(id)), Bytes(40 + id, uint8_t(id))), kMacNoErr);
            ASSERT_EQ(file->Update(), kMacNoErr);
            EXPECT_EQ(log.Count("fsync"), 2) << "nothing to fall back on over the empty file";
            before = Snapshot(*file, {kCate});
            start = file->GetCommittedLength();
            beforeImage = ReadFile(fPath);
            log.calls.clear();
            ASSERT_EQ(file->SetData(kCate, 30, Bytes(3000, 0xC3)), kMacNoErr);
            ASSERT_EQ(file->Add(kCate, 61, nullptr, Bytes(700, 0x5A)), kMacNoErr);
            ASSERT_EQ(file->Update(), kMacNoErr);
            EXPECT_EQ(log.Count("fsync"), 1);
            EXPECT_EQ(log.Count("pwrite"), 2); // the new bytes, then the header
            EXPECT_EQ(log.Count("ftruncate"), 0);
            after = Snapshot(*file, {kCate});
            end = file->GetCommittedLength();
            afterImage = ReadFile(fPath);
            ASSERT_EQ(file->Close(), kMacNoErr);
        }
        ASSERT_NE(before, after);
        ASSERT_GT(end, start);
        if (ahead)
            EXPECT_EQ(afterImage.size(), beforeImage.size()) << "the update changed the file's size";
        else
            EXPECT_EQ(afterImage.size(), end);

        auto opened = [&](const Bytes& image) {
            WriteFile(fPath, image);
            std::unique_ptr<MacResourceFile> file;
            EXPECT_EQ(MacResourceFile::Open(fPath, MacResourceFile::kReadPermission, file), kMacNoErr);
            return file ? Snapshot(*file, {kCate}) : Contents{};
        };
        // The new header over what the disk kept: cut at every sector boundary
        // and a few bytes short of the end, or with one sector lost inside
        // (zeros, as a cut leaves where nothing or zeros were).
        std::vector<size_t> cuts;
        for (size_t at = (start / 512 + 1) * 512; at < end; at += 512)
            cuts.push_back(at);
        for (size_t shortBy : {1, 8, 25})
            cuts.push_back(end - shortBy);
        for (size_t cut : cuts) {
            Bytes image(afterImage.begin(), afterImage.begin() + ptrdiff_t(cut));
            EXPECT_EQ(opened(image), before) << "cut at " << cut;
            if (ahead) {
                image.resize(afterImage.size(), 0); // the zeros past the cut stay
                EXPECT_EQ(opened(image), before) << "zeros from " << cut;
            }
        }
        int lostSectors = 0;
        for (size_t sector = start / 512; sector * 512 < end; ++sector, ++lostSectors) {
            Bytes image = afterImage;
            for (size_t at = std::max<size_t>(start, sector * 512); at < std::min<size_t>(end, sector * 512 + 512); ++at)
                image[at] = 0;
            EXPECT_EQ(opened(image), before) << "sector " << sector << " lost";
        }
        EXPECT_GT(lostSectors, 6);
        // The old header over the whole new bytes, or the whole update: either state.
        Bytes oldHeader = afterImage;
        std::copy_n(beforeImage.begin(), 16, oldHeader.begin());
        EXPECT_EQ(opened(oldHeader), before);
        EXPECT_EQ(opened(afterImage), after);

        // A writer drops the bytes of a commit cut off before its header, whose
        // mark a later cut commit could otherwise find, and puts the header of a
        // cut file back on the last whole commit.
        const Bytes beforeCommitted(beforeImage.begin(), beforeImage.begin() + ptrdiff_t(start));
        WriteFile(fPath, oldHeader);
        EXPECT_TRUE(OpenOrFail(MacResourceFile::kReadWritePermission));
        EXPECT_EQ(ReadFile(fPath), beforeCommitted);
        WriteFile(fPath, Bytes(afterImage.begin(), afterImage.begin() + ptrdiff_t(end) - 100));
        {
            auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
            ASSERT_TRUE(file);
            EXPECT_EQ(ReadFile(fPath), beforeCommitted);
            ASSERT_EQ(file->Remove(kCate, 1), kMacNoErr);
            ASSERT_EQ(file->Close(), kMacNoErr);
        }
        Contents removed = before;
        removed.erase({kCate, 1});
        EXPECT_EQ(Snapshot(*OpenOrFail(MacResourceFile::kReadPermission), {kCate}), removed);
        EXPECT_EQ(MacResourceFile::Validate(ReadFile(fPath)), kMacNoErr);
    }
}

// A commit that grows the file by much writes its whole reserve of zeros
// ahead (16 times its own bytes, at most 4 MB), however many writes that
// takes, and the next commit lands in them without changing the file's size.
TEST_F(MacResourceFileTest, AGrowingCommitWritesItsWholeReserveAheadForTheNextOne)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    uint64_t committed = 0;
    {
        auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
        for (ResID id = 1; id <= 300; ++id)
            ASSERT_EQ(file->Add(kCate, id, nullptr, Bytes(1000, uint8_t(id))), kMacNoErr);
        ASSERT_EQ(file->Update(), kMacNoErr);
        committed = file->GetCommittedLength();
        EXPECT_EQ(fs::file_size(fPath), committed + 4 * 1024 * 1024);
        CommittedBytes(fPath, committed); // nothing but zeros past the commit

        IOLog log;
        file->SetIOHook(log.Hook());
        ASSERT_EQ(file->Add(kCate, 301, nullptr, Bytes(2000, 0x5A)), kMacNoErr);
        ASSERT_EQ(file->Update(), kMacNoErr);
        EXPECT_EQ(log.Count("ftruncate"), 0);
        EXPECT_EQ(fs::file_size(fPath), committed + 4 * 1024 * 1024) << "the commit changed the file's size";
        ASSERT_EQ(file->Close(), kMacNoErr);
    }
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    ASSERT_TRUE(again);
    for (ResID id : {1, 150, 300})
        EXPECT_EQ(*again->Find(kCate, id)->data, Bytes(1000, uint8_t(id)));
    EXPECT_EQ(*again->Find(kCate, 301)->data, Bytes(2000, 0x5A));
}

// A file no commit of ours marked (another program's) opens as its header
// says, whatever follows its map; its first update syncs twice, the next once.
TEST_F(MacResourceFileTest, AFileWithoutMarksOpensAsItsHeaderSays)
{
    Bytes image = BuildImage(kCate, {Bytes{1, 2}, Bytes{3}}, {{128, 0}, {129, 1}});
    const Contents expected = DecodeFile(image);
    WriteFile(fPath, image);
    EXPECT_EQ(Snapshot(*OpenOrFail(MacResourceFile::kReadPermission), {kCate}), expected);
    image.resize(image.size() + 700, 0x43); // what a cut-off writer left: 'C's, no mark
    WriteFile(fPath, image);
    EXPECT_EQ(Snapshot(*OpenOrFail(MacResourceFile::kReadPermission), {kCate}), expected);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    ASSERT_TRUE(file);
    IOLog log;
    file->SetIOHook(log.Hook());
    for (int i = 1; i <= 2; ++i) {
        log.calls.clear();
        ASSERT_EQ(file->SetData(kCate, 128, Bytes(10, uint8_t(i))), kMacNoErr);
        ASSERT_EQ(file->Update(), kMacNoErr);
        EXPECT_EQ(log.Count("fsync"), 3 - i) << "update " << i;
    }
    ASSERT_EQ(file->Close(), kMacNoErr);
    EXPECT_EQ(*OpenOrFail(MacResourceFile::kReadPermission)->Find(kCate, 128)->data, Bytes(10, 2));
}

TEST_F(MacResourceFileTest, ABatchCommitsOnceAllOrNothing)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    ASSERT_EQ(file->Add(kCate, 1, P("un"), Bytes(10, 1)), kMacNoErr);
    ASSERT_EQ(file->Add(kCate, 2, P("deux"), Bytes(20, 2)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    const uint64_t committed = file->GetCommittedLength();
    const Bytes before = CommittedBytes(fPath, committed);
    const Contents contents = Snapshot(*file, {kCate});
    IOLog log;
    file->SetIOHook(log.Hook());

    // Each way of ending a batch: a failed write, a failed sync, an abandoned
    // batch, a nested batch abandoned inside a committed one.
    auto changes = [&] {
        for (ResID id = 10; id < 110; ++id)
            ASSERT_EQ(file->Add(kCate, id, P("n" + std::to_string(id)), Bytes(40, uint8_t(id))), kMacNoErr);
        ASSERT_EQ(file->SetData(kCate, 1, Bytes(99, 9)), kMacNoErr);
        ASSERT_EQ(file->SetName(kCate, 1, P("premier")), kMacNoErr);
        ASSERT_EQ(file->Remove(kCate, 2), kMacNoErr);
        ASSERT_EQ(file->Remove(kCate, 50), kMacNoErr);
        ASSERT_EQ(file->Update(), kMacNoErr); // left to the batch
    };
    struct Case {
        const char* what;
        std::string failing;
        std::function<OSErr()> end;
        OSErr expected;
    } cases[] = {
        {"write fails", "pwrite", [&] { return file->CommitBatch(); }, kMacIOErr},
        {"sync fails", "fsync", [&] { return file->CommitBatch(); }, kMacIOErr},
        {"abandoned", "", [&] { file->AbortBatch(); return kMacNoErr; }, kMacNoErr},
        {"inner abandoned", "",
         [&] {
             file->BeginBatch();
             file->Add(kCate, 500, nullptr, Bytes{5});
             file->AbortBatch();
             file->Add(kCate, 501, nullptr, Bytes{5}); // a doomed batch takes nothing
             return file->CommitBatch();
         },
         kMacUserCanceledErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.failing = c.failing;
        log.calls.clear();
        file->BeginBatch();
        changes();
        EXPECT_EQ(log.calls.size(), 0u) << "nothing written before the end";
        EXPECT_EQ(c.end(), c.expected);
        EXPECT_FALSE(file->InBatch());
        EXPECT_EQ(file->GetCommittedLength(), committed);
        EXPECT_EQ(CommittedBytes(fPath, committed), before);
        EXPECT_EQ(Snapshot(*file, {kCate}), contents);
        EXPECT_FALSE(file->HasPendingChanges());
        EXPECT_EQ(file->FindNamed(kCate, P("deux"))->id, 2);
        EXPECT_FALSE(file->FindNamed(kCate, P("premier")));
        EXPECT_FALSE(file->Find(kCate, 10));
        EXPECT_EQ(file->UniqueID(kCate), 128);
    }
    log.failing.clear();
    log.calls.clear();
    file->BeginBatch();
    changes();
    file->BeginBatch(); // joins
    ASSERT_EQ(file->Add(kCate, 600, nullptr, Bytes{6}), kMacNoErr);
    EXPECT_EQ(file->CommitBatch(), kMacNoErr);
    EXPECT_EQ(log.calls.size(), 0u);
    EXPECT_EQ(file->CommitBatch(), kMacNoErr);
    EXPECT_EQ(log.Count("fsync"), 1); // one update, one sync
    ASSERT_EQ(file->Close(), kMacNoErr);
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    EXPECT_EQ(again->Count(kCate), 1 + 99 + 1);
    EXPECT_EQ(again->Find(kCate, 1)->name, "premier");
    EXPECT_FALSE(again->Find(kCate, 2));
    EXPECT_EQ(*again->Find(kCate, 600)->data, Bytes{6});
}

// A record set field by field inside a batch: each set after the first is
// not kept for the undo, yet an abandoned batch still puts back the bytes
// from before it, and a kept one the last bytes set.
TEST_F(MacResourceFileTest, ARecordSetManyTimesInABatchIsUndoneOrKeptWhole)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    ASSERT_EQ(file->Add(kCate, 1, P("un"), Bytes(8, 1)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    const Bytes before = ReadFile(fPath);
    auto sets = [&] {
        for (uint8_t v = 2; v <= 5; ++v)
            ASSERT_EQ(file->SetData(kCate, 1, Bytes(8, v)), kMacNoErr);
        // A record added, set, removed, added again under its id, set again.
        ASSERT_EQ(file->Add(kCate, 2, nullptr, Bytes(4, 0)), kMacNoErr);
        ASSERT_EQ(file->SetData(kCate, 2, Bytes(4, 6)), kMacNoErr);
        ASSERT_EQ(file->SetData(kCate, 2, Bytes(4, 7)), kMacNoErr);
        ASSERT_EQ(file->Remove(kCate, 2), kMacNoErr);
        ASSERT_EQ(file->Add(kCate, 2, nullptr, Bytes(4, 8)), kMacNoErr);
        ASSERT_EQ(file->SetData(kCate, 2, Bytes(4, 9)), kMacNoErr);
        ASSERT_EQ(file->SetData(kCate, 1, Bytes(8, 10)), kMacNoErr);
    };
    file->BeginBatch();
    sets();
    file->AbortBatch();
    EXPECT_EQ(*file->Find(kCate, 1)->data, Bytes(8, 1));
    EXPECT_FALSE(file->Find(kCate, 2));
    EXPECT_FALSE(file->HasPendingChanges());
    EXPECT_EQ(ReadFile(fPath), before);

    file->BeginBatch();
    sets();
    ASSERT_EQ(file->CommitBatch(), kMacNoErr);
    ASSERT_EQ(file->Close(), kMacNoErr);
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    EXPECT_EQ(*again->Find(kCate, 1)->data, Bytes(8, 10));
    EXPECT_EQ(*again->Find(kCate, 2)->data, Bytes(4, 9));
}

// What finds records at once (by id, by name, the next free id) agrees with
// a plain scan of the records after any mix of changes, kept or undone.
TEST_F(MacResourceFileTest, LookupsAgreeWithAScanAfterAnyChanges)
{
    ASSERT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
    auto file = OpenOrFail(MacResourceFile::kReadWritePermission);
    std::mt19937 random(7);
    const char* names[] = {"Loyer", "loyer", "LOYER", "Impôts", "impots", "Eau", ""};
    auto check = [&](int step) {
        SCOPED_TRACE(step);
        std::map<ResID, int> first;
        int highest = 127;
        for (int i = 1; i <= file->Count(kCate); ++i) {
            first.try_emplace(file->FindAt(kCate, i)->id, i);
            highest = std::max<int>(highest, file->FindAt(kCate, i)->id);
        }
        for (ResID id = -3; id < 40; ++id) {
            auto it = first.find(id);
            const MacResourceFile::Resource* found = file->Find(kCate, id);
            ASSERT_EQ(found != nullptr, it != first.end()) << id;
            if (found) {
                ASSERT_EQ(found, file->FindAt(kCate, it->second));
            }
        }
        for (const char* name : names) {
            const MacResourceFile::Resource* scan = nullptr;
            for (int i = 1; i <= file->Count(kCate) && !scan; ++i) {
                const MacResourceFile::Resource* r = file->FindAt(kCate, i);
                Str255 stored;
                if (r->hasName && CPEqualPStringsEx(CPSetPString(stored, r->name), P(name), false, true))
                    scan = r;
            }
            ASSERT_EQ(file->FindNamed(kCate, P(name)), scan) << name;
        }
        ASSERT_EQ(file->UniqueID(kCate), file->Count(kCate) == 0 ? 128 : highest + 1);
    };
    for (int step = 0; step < 400 && !HasFatalFailure(); ++step) {
        const ResID id = ResID(int(random() % 40) - 3);
        const char* name = names[random() % std::size(names)];
        switch (random() % 8) {
        case 0:
        case 1: file->Add(kCate, id, P(name), Bytes{uint8_t(step)}); break;
        case 2: file->Remove(kCate, id); break;
        case 3: file->SetName(kCate, id, P(name)); break;
        case 4: file->SetData(kCate, id, Bytes(3, uint8_t(step))); break;
        case 5: file->BeginBatch(); break;
        case 6: file->AbortBatch(); break;
        default: file->CommitBatch(); break;
        }
        check(step);
    }
}

namespace {

// A scripted life of a file: each step a few changes then one update. The
// expected contents after each step are computed beside it.
struct Step {
    int kind;
    ResID id;
    size_t size;
};

std::vector<Step> MakeScript(int count)
{
    std::mt19937 random(1234);
    std::vector<Step> steps;
    std::vector<ResID> live;
    ResID next = 1;
    for (int i = 0; i < count; ++i) {
        int kind = live.size() < 3 ? 0 : int(random() % 4);
        size_t size = random() % 3 == 0 ? 1000 + random() % 3000 : random() % 300;
        ResID id = kind == 0 ? next++ : live[random() % live.size()];
        if (kind == 0)
            live.push_back(id);
        if (kind == 2)
            live.erase(std::find(live.begin(), live.end(), id));
        steps.push_back({kind, id, size});
    }
    return steps;
}

Bytes Payload(int step, size_t size)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = uint8_t(step * 31 + i * 7);
    return b;
}

void Apply(const Step& s, int index, Contents& model, MacResourceFile* file)
{
    const Key key{kCate, s.id};
    const std::string name = "op" + std::to_string(index);
    switch (s.kind) {
    case 0: // add
        model[key] = Rec{name, true, Payload(index, s.size)};
        if (file)
            file->Add(kCate, s.id, P(name), Payload(index, s.size));
        break;
    case 1: // change data and size
        model[key].data = Payload(index, s.size);
        if (file)
            file->SetData(kCate, s.id, Payload(index, s.size));
        break;
    case 2: // delete
        model.erase(key);
        if (file)
            file->Remove(kCate, s.id);
        break;
    default: // rename and change
        model[key].name = name;
        model[key].data = Payload(index, s.size / 2);
        if (file) {
            file->SetName(kCate, s.id, P(name));
            file->SetData(kCate, s.id, Payload(index, s.size / 2));
        }
        break;
    }
}

// How the steps are committed: one update a step, one batch of several
// (with a nested batch inside), or a batch that applies the next steps and
// is abandoned, which must leave the file as it was.
struct Group {
    enum How { kSingle, kBatch, kAbandoned } how;
    size_t first, count;
};

std::vector<Group> MakeGroups(size_t steps)
{
    std::vector<Group> groups;
    for (size_t i = 0, g = 0; i < steps; ++g) {
        if (g % 4 == 3 && i + 5 <= steps) {
            groups.push_back({Group::kBatch, i, 5});
            i += 5;
        } else if (g % 7 == 5) {
            groups.push_back({Group::kAbandoned, i, std::min<size_t>(3, steps - i)});
        } else {
            groups.push_back({Group::kSingle, i, 1});
            ++i;
        }
    }
    return groups;
}

// Runs one group on the file (and on the model when given); answers whether
// every call answered as it should.
bool RunGroup(const Group& g, const std::vector<Step>& script, Contents& model, MacResourceFile* file)
{
    Contents scratch = model;
    Contents& into = g.how == Group::kAbandoned ? scratch : model;
    if (!file) {
        for (size_t i = g.first; i < g.first + g.count; ++i)
            Apply(script[i], int(i), into, nullptr);
        return true;
    }
    if (g.how == Group::kSingle) {
        Apply(script[g.first], int(g.first), into, file);
        return file->Update() == kMacNoErr;
    }
    file->BeginBatch();
    for (size_t i = g.first; i < g.first + g.count; ++i) {
        const bool nested = i == g.first + 1;
        if (nested)
            file->BeginBatch();
        Apply(script[i], int(i), into, file);
        if (file->Update() != kMacNoErr) // inside a batch: left to its end
            return false;
        if (nested && file->CommitBatch() != kMacNoErr)
            return false;
    }
    if (g.how == Group::kAbandoned) {
        file->AbortBatch();
        return !file->HasPendingChanges() && file->Update() == kMacNoErr;
    }
    return file->CommitBatch() == kMacNoErr;
}

} // namespace

// The child runs the script and dies by SIGKILL at one point; whatever the
// point, the file opens and holds the state before or after the step or the
// whole batch it was in, and never loses one it had finished.
TEST_F(MacResourceFileTest, SurvivesBeingKilledAtAnyPoint)
{
    const std::vector<Step> script = MakeScript(40);
    const std::vector<Group> groups = MakeGroups(script.size());
    std::vector<Contents> states(1);
    for (const Group& g : groups) {
        states.push_back(states.back());
        RunGroup(g, script, states.back(), nullptr);
    }

    // Runs the script in a child, killed at its n-th changing system call
    // (n = 0: after delayMicros instead). Answers the steps it reported done.
    auto runChild = [&](int killAt, int delayMicros, bool& killed) {
        fs::remove(fPath);
        EXPECT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
        int pipeFD[2];
        EXPECT_EQ(::pipe(pipeFD), 0);
        pid_t pid = CPForkForTest();
        if (pid == 0) {
            ::close(pipeFD[0]);
            std::unique_ptr<MacResourceFile> file;
            if (MacResourceFile::Open(fPath, 3, file) != kMacNoErr)
                ::_exit(3);
            file->SetDeadSpaceAllowance(4096); // rewrite often
            int calls = 0;
            if (killAt > 0)
                file->SetIOHook([&calls, killAt](std::string_view) {
                    if (++calls == killAt)
                        ::raise(SIGKILL);
                    return 0;
                });
            for (const Group& g : groups) {
                if (!RunGroup(g, script, *states.data(), file.get())) // model copy is thrown away
                    ::_exit(4);
                char done = 1;
                if (::write(pipeFD[1], &done, 1) != 1)
                    ::_exit(5);
            }
            ::_exit(0);
        }
        ::close(pipeFD[1]);
        if (killAt == 0) {
            ::usleep(useconds_t(delayMicros));
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        killed = WIFSIGNALED(status);
        if (!killed) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        size_t done = 0;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(pipeFD[0], buffer, sizeof buffer)) > 0)
            done += size_t(n);
        ::close(pipeFD[0]);
        return done;
    };

    int points = 0, reopened = 0, lost = 0, rewritesSeen = 0;
    auto check = [&](size_t done) {
        std::unique_ptr<MacResourceFile> file;
        ASSERT_EQ(MacResourceFile::Open(fPath, MacResourceFile::kReadPermission, file), kMacNoErr);
        ++reopened;
        ASSERT_EQ(MacResourceFile::Validate(ReadFile(fPath)), kMacNoErr);
        const Contents found = Snapshot(*file, {kCate});
        const bool before = found == states[done];
        const bool after = done + 1 < states.size() && found == states[done + 1];
        if (!before && !after)
            ++lost;
        EXPECT_TRUE(before || after) << "after " << done << " steps";
    };
    for (int n = 1;; ++n) {
        bool killed = false;
        const size_t done = runChild(n, 0, killed);
        if (fs::exists(fDir / "Compte.cpt.rsrc.tmp"))
            ++rewritesSeen;
        if (!killed) {
            EXPECT_EQ(done, groups.size());
            check(done);
            break;
        }
        ++points;
        check(done);
        if (HasFatalFailure() || n > 5000)
            break;
    }
    const int syscallPoints = points;
    std::mt19937 random(99);
    for (int i = 0; i < 40 && !HasFatalFailure(); ++i) {
        bool killed = false;
        const size_t done = runChild(0, int(random() % 20000), killed);
        ++points;
        check(done);
    }
    EXPECT_GT(rewritesSeen, 0); // some kills fell inside a whole-file rewrite
    EXPECT_EQ(lost, 0);
    std::cout << "[ crash    ] points tried: " << points << " (" << syscallPoints
              << " at each changing system call, the others after a random delay), rewrites cut: " << rewritesSeen << ", files reopened: " << reopened
              << ", records lost: " << lost << "\n";
    RecordProperty("points", points);
    RecordProperty("lost", lost);
}
