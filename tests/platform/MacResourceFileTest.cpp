// The resource file format, its one-file manager, and what survives a crash,
// a full disk and a second writer.
#include "platform/MacErrors.h"
#include "platform/MacResourceFile.h"
#include "platform/MacResourceManager.h"

#include "core/CPPString.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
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
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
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
    auto tryInChild = [this](uint8_t permission) {
        pid_t pid = ::fork();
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
    ASSERT_EQ(file->Add(kCate, 1, P("un"), Bytes(100, 1)), kMacNoErr);
    ASSERT_EQ(file->Update(), kMacNoErr);
    const Bytes before = ReadFile(fPath);

    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = before.size() + 1000;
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
    EXPECT_EQ(ReadFile(fPath), before);
    EXPECT_FALSE(fs::exists(fDir / "Compte.cpt.rsrc.tmp"));
    // Once there is room again the pending changes go through.
    EXPECT_EQ(file->Update(), kMacNoErr);
    file->Close();
    auto again = OpenOrFail(MacResourceFile::kReadPermission);
    EXPECT_EQ(again->Find(kCate, 2)->data->size(), 600000u);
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

} // namespace

// The child runs the script and dies by SIGKILL at one point; whatever the
// point, the file opens and holds the state before or after the step it was
// in, and never loses a step it had finished.
TEST_F(MacResourceFileTest, SurvivesBeingKilledAtAnyPoint)
{
    const std::vector<Step> script = MakeScript(40);
    std::vector<Contents> states(1);
    for (size_t i = 0; i < script.size(); ++i) {
        states.push_back(states.back());
        Apply(script[i], int(i), states.back(), nullptr);
    }

    // Runs the script in a child, killed at its n-th changing system call
    // (n = 0: after delayMicros instead). Answers the steps it reported done.
    auto runChild = [&](int killAt, int delayMicros, bool& killed) {
        fs::remove(fPath);
        EXPECT_EQ(MacResourceFile::Create(fPath), kMacNoErr);
        int pipeFD[2];
        EXPECT_EQ(::pipe(pipeFD), 0);
        pid_t pid = ::fork();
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
                });
            for (size_t i = 0; i < script.size(); ++i) {
                Apply(script[i], int(i), *states.data(), file.get()); // model copy is thrown away
                if (file->Update() != kMacNoErr)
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
            EXPECT_EQ(done, script.size());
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
