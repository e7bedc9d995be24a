// Accounts on real account files in a temporary folder: the group,
// container, dialogs and recorder doubles of the account tests, a totals
// double that keeps its cache in the file's trailer, and helpers that read
// and patch the data fork as bytes.
#pragma once

#include "core/CPPlatformUtils.h"
#include "documents/QLM3Compte.h"
#include "documents/QLM3Operation.h"
#include "platform/MacResourceManager.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPRunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

// Closes an account by deleting it, as the application does.
class ClosingContainer : public QLMTestContainer {
public:
    void CloseCompte(QLMCompte& compte) override
    {
        if (held.get() == &compte)
            held.reset();
    }
    std::unique_ptr<QLM3Compte> held;
};

// The account totals' stream with every part empty, in the host's order, as
// an account file keeps it after its type-4 header: the version, the amounts,
// then each part after its tag (empty arrays are their count and element
// size), the last tag ending it.
inline std::vector<unsigned char> QLMEmptyTotalsStream()
{
    std::vector<unsigned char> b;
    auto put = [&b](uint32_t v) {
        unsigned char x[4];
        std::memcpy(x, &v, 4);
        b.insert(b.end(), x, x + 4);
    };
    auto zeros = [&b](size_t n) { b.insert(b.end(), n, 0); };
    auto none = [&put](uint32_t elementSize) {
        put(0);
        put(elementSize);
    };
    put(3);
    zeros(48);
    put(0xA5C25F2Bu);
    none(10);
    put(0x5C9B8D2Au);
    none(54);
    put(0x1F596A2Fu);
    put(0); // no filter item
    // Each treasury cumulation: its extremes and their flag, then its items.
    put(0x6A8FA5A3u);
    zeros(17);
    none(20);
    put(0x5E76D3A6u);
    zeros(17);
    none(20);
    put(0x4E194F33u);
    zeros(17);
    none(20);
    put(0x61E8B28Cu);
    zeros(434 + 8);
    none(434);
    put(0xA3AB671Fu);
    return b;
}

// A totals engine whose cache is the empty stream, read back whole, and that
// counts what it was asked.
class QLMFileTestTotaux : public QLMTestTotaux {
public:
    static constexpr uint32_t kVersion = 3;
    void WriteToStream(CPStream& stream, const CPDataFormat&) override
    {
        const std::vector<unsigned char> bytes = QLMEmptyTotalsStream();
        stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        ++writes;
    }
    void ReadFromStream(CPStream& stream, const CPDataFormat&) override
    {
        const std::vector<unsigned char> expected = QLMEmptyTotalsStream();
        std::vector<unsigned char> bytes(expected.size());
        stream.ReadBytes(bytes.data(), uint32_t(bytes.size()));
        if (bytes != expected)
            CPThrowCode(5);
        ++reads;
    }
    void RecomputeAll() override { ++recomputes; }
    int writes = 0;
    int reads = 0;
    int recomputes = 0;
};

// Counts the alert sounds.
class QLMBeepCounter : public CPPlatformServices {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

inline QLMCompteTotauxFactory QLMFileTotauxFactory()
{
    return [](QLMCompte&) { return std::make_unique<QLMFileTestTotaux>(); };
}

using QLMBytes = std::vector<unsigned char>;

inline QLMBytes QLMReadFile(const std::filesystem::path& path)
{
    return CPReadFileBytes<QLMBytes>(path);
}

// The files a test wrote itself as bytes, and those bytes: damaged on purpose,
// they are not the program's files while they stay so.
inline std::map<std::filesystem::path, QLMBytes>& QLMFilesWrittenByTest()
{
    static std::map<std::filesystem::path, QLMBytes> written;
    return written;
}

inline void QLMWriteFile(const std::filesystem::path& path, const QLMBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    QLMFilesWrittenByTest()[std::filesystem::absolute(path)] = bytes;
}

// The account files under folder that the program wrote, read by the reader
// written from the file's layout alone (tools/read-account-file.py, not the
// program's own code): what it refuses, one line a file; empty when all read.
inline std::string QLMAccountFilesRefused(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::string files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".cpt")
            continue;
        const auto written = QLMFilesWrittenByTest().find(fs::absolute(it->path()));
        if (written != QLMFilesWrittenByTest().end() && written->second == QLMReadFile(it->path()))
            continue;
        files += " '" + it->path().string() + "'";
    }
    if (files.empty())
        return {};
    const fs::path reader = fs::path(QLM_SOURCE_DIR) / "tools/read-account-file.py";
    if (!fs::exists(reader))
        return "the reader " + reader.string() + " is missing";
    return CPRunCommand("python3 '" + reader.string() + "' --check" + files + " 2>&1");
}

inline uint32_t QLMBigLong(const QLMBytes& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline uint16_t QLMBigShort(const QLMBytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
inline void QLMPutBigLong(QLMBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
inline void QLMPutBigShort(QLMBytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
inline void QLMPutBigDouble(QLMBytes& b, size_t at, double d)
{
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i)
        b[at + size_t(i)] = uint8_t(v >> (56 - 8 * i));
}

class QLM3CompteTest : public ::testing::Test {
protected:
    QLM3CompteTest()
    {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        // A parameterised test's name holds a slash: the folder is one level, removed whole.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        fDir = base / ("qlm-compte-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir);
    }
    ~QLM3CompteTest() override
    {
        // Every account file the test leaves is laid out as the format says.
        const std::string refused = QLMAccountFilesRefused(fDir);
        EXPECT_EQ(refused, "") << "account files the reader refuses";
        QLMFilesWrittenByTest().clear();
        std::error_code ec;
        std::filesystem::remove_all(fDir, ec);
    }

    std::filesystem::path Path(const std::string& name = "Courant.cpt") const { return fDir / name; }
    CPFileSpec Spec(const std::string& name = "Courant.cpt") const
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(Path(name).string(), spec);
        return spec;
    }

    // An account on the file, created or opened; listened to by the recorder.
    std::unique_ptr<QLM3Compte> Open(bool create, const std::string& name = "Courant.cpt", bool check = true,
                                     const QLM3CompteOptions& options = {})
    {
        auto compte = std::make_unique<QLM3Compte>(&container, &group, QLMFileTotauxFactory(), Spec(name), options);
        compte->OpenFile(create, check);
        compte->AddListener(&recorder);
        return compte;
    }

    static QLMFileTestTotaux& Totaux(QLM3Compte& compte) { return *static_cast<QLMFileTestTotaux*>(compte.GetTotaux()); }

    static CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }
    static Operation MakeOp(const char* libelle, double montant, uint8_t status, CPDate date)
    {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view(libelle));
        op.Set(Operation::montant, montant);
        op.Set(Operation::status, status);
        op.Set(Operation::date, date);
        return op;
    }
    static SousOperation MakeSousOp(const Operation& op, double montant)
    {
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, montant);
        return s;
    }
    static int32_t IdOf(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }
    static int32_t IdOf(const SousOperation& s) { return s.Get(SousOperation::header).Get(CompteDataHeader::dataID); }

    uint32_t Add(QLM3Compte& compte, const char* libelle, double montant, uint8_t status = kOpEngage)
    {
        Operation op = MakeOp(libelle, montant, status, Day(1, 4, 2025));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    // An operation split into sub-operations of those amounts, each slot after the one before.
    uint32_t AddSplit(QLM3Compte& compte, const char* libelle, double montant, std::initializer_list<double> parts)
    {
        const uint32_t position = Add(compte, libelle, montant);
        Operation op;
        compte.ReadOperation(position, op);
        for (double part : parts) {
            SousOperation s = MakeSousOp(op, part);
            uint32_t sp = 0;
            compte.AddSousOperation(position, s, sp);
        }
        return position;
    }

    // The live operations as "label amount [sub-operation amounts]".
    static std::vector<std::string> Contents(QLM3Compte& compte)
    {
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
            std::string line = std::string(op.TextView(Operation::libelle)) + " " +
                               std::to_string(int(op.Get(Operation::montant)));
            SousOperation s;
            uint32_t sp = 0;
            for (bool m = compte.GetFirstSousOperation(op, s, sp); m; m = compte.GetNextSousOperation(op, s, sp))
                line += " [" + std::to_string(int(s.Get(SousOperation::montant))) + "]";
            out.push_back(line);
        }
        return out;
    }

    std::filesystem::path fDir;
    QLMTestGroup group;
    QLMTestContainer container;
    QLMCpteRecorder recorder;
    CPRecordingPresenter presenter;
    QLMTestDialogs dialogs;
};
