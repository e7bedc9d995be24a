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

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// A totals engine that writes a small cache and counts what it was asked.
class QLMFileTestTotaux : public QLMTestTotaux {
public:
    static constexpr uint32_t kVersion = 3;
    void WriteToStream(CPStream& stream, const CPDataFormat& format) override
    {
        stream.WriteLongInFormat(kVersion, &format);
        stream.WriteLongInFormat(0xA5C25F2Bu, &format);
        ++writes;
    }
    void ReadFromStream(CPStream& stream, const CPDataFormat&) override
    {
        uint32_t version = 0;
        uint32_t tag = 0;
        stream.ReadLong(version);
        stream.ReadLong(tag);
        if (version != kVersion || tag != 0xA5C25F2Bu)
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

inline void QLMWriteFile(const std::filesystem::path& path, const QLMBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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
