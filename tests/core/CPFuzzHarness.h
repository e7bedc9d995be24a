// A bounded, seeded fuzz run shared by the readers' tests: mutations of
// seeds the program itself writes, run in forked workers with a time and
// a memory limit a case. A case that crashes, trips a sanitizer, runs past
// its time, or is refused yet changes a byte of what it read into, fails.
#pragma once

#include "tests/core/CPForkedRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

using CPFuzzBytes = std::vector<unsigned char>;

// What a case's child answers; anything else (a signal, a sanitizer's exit
// code, a raise that escaped) is a failure.
enum : int { kCPFuzzAccepted = 10, kCPFuzzRefused = 11, kCPFuzzRefusedButChanged = 12 };

inline constexpr unsigned kCPFuzzCaseSeconds = 10;
inline constexpr uint64_t kCPFuzzCaseMemory = 512u << 20;
inline constexpr size_t kCPFuzzCasesAWorker = 100;

inline void CPFuzzWriteBytes(const std::filesystem::path& path, const CPFuzzBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The program's own mutations: bits and bytes, counts and lengths set to
// the values that break a reader that trusts them, cuts, holes, repeats,
// and numbers of a text made huge.
inline CPFuzzBytes CPFuzzMutate(const CPFuzzBytes& seed, std::mt19937& rng)
{
    CPFuzzBytes b = seed;
    static const char* kNumbers[] = {"99999999", "-1", "2147483648", "65536", "0", "1e308", "-32769"};
    // The digits at p give way to an extreme number.
    auto replaceNumberAt = [&](size_t p) {
        size_t end = p;
        while (end < b.size() && b[end] >= '0' && b[end] <= '9')
            ++end;
        const std::string number = kNumbers[rng() % std::size(kNumbers)];
        b.erase(b.begin() + long(p), b.begin() + long(end));
        b.insert(b.begin() + long(p), number.begin(), number.end());
    };
    // Half the places are in the first bytes, where headers keep their counts
    // and offsets; words go to aligned places half the time.
    auto at = [&](size_t room) {
        if (b.size() <= room)
            return size_t(0);
        const size_t span = rng() % 2 ? std::min<size_t>(b.size() - room, 64) : b.size() - room;
        size_t p = size_t(rng() % span);
        if (room > 1 && rng() % 2)
            p -= p % room;
        return p;
    };
    static const uint32_t kWords[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                      0x80000000u, 0xFFFFFFFFu, 0x3FF00000};
    const int steps = 1 + int(rng() % 3);
    for (int s = 0; s < steps && !b.empty(); ++s) {
        switch (rng() % 10) {
        case 0: b[at(0)] ^= uint8_t(1u << (rng() % 8)); break;
        case 1: b[at(0)] = uint8_t(rng()); break;
        case 2:
            if (b.size() >= 2) {
                const size_t p = at(2);
                const uint32_t v = rng() % 2 ? kWords[rng() % std::size(kWords)] : uint32_t(b.size() + rng() % 3);
                b[p] = uint8_t(v >> 8);
                b[p + 1] = uint8_t(v);
            }
            break;
        case 3:
            if (b.size() >= 4) {
                const size_t p = at(4);
                const uint32_t v = rng() % 2 ? kWords[rng() % std::size(kWords)] : uint32_t(b.size() + rng() % 3);
                for (int i = 0; i < 4; ++i)
                    b[p + size_t(i)] = uint8_t(v >> (24 - 8 * i));
            }
            break;
        case 4: b.resize(at(0)); break;
        case 5: {
            const size_t p = at(0), n = std::min<size_t>(1 + rng() % 64, b.size() - p);
            b.erase(b.begin() + long(p), b.begin() + long(p + n));
            break;
        }
        case 6: {
            const size_t p = at(0), n = std::min<size_t>(1 + rng() % 256, b.size() - p);
            const CPFuzzBytes copy(b.begin() + long(p), b.begin() + long(p + n));
            b.insert(b.begin() + long(at(0)), copy.begin(), copy.end());
            break;
        }
        case 9: {
            // The count of a list the text announces.
            static const std::string kCount = "COUNT>";
            std::vector<size_t> counts;
            for (auto it = std::search(b.begin(), b.end(), kCount.begin(), kCount.end()); it != b.end();
                 it = std::search(it + 1, b.end(), kCount.begin(), kCount.end()))
                if (it + long(kCount.size()) < b.end() && it[long(kCount.size())] >= '0' && it[long(kCount.size())] <= '9')
                    counts.push_back(size_t(it - b.begin()) + kCount.size());
            if (counts.empty())
                break;
            replaceNumberAt(counts[rng() % counts.size()]);
            break;
        }
        case 7:
        case 8: {
            // A number of the text (a count, an amount, an id) made extreme.
            size_t p = at(0);
            size_t tries = 0;
            while (tries++ < b.size() && !(b[p] >= '0' && b[p] <= '9'))
                p = (p + 1) % b.size();
            if (tries > b.size())
                break;
            replaceNumberAt(p);
            break;
        }
        }
    }
    return b;
}

// Runs cases mutations of the seed's parts (a case mutates one of them)
// through read, each in an empty caseDir, one after the other in a worker
// child that tells the parent through a pipe which case it starts; read
// answers one of the outcomes above. A worker runs at most casesAWorker
// cases (forking a large sanitized process costs more than most cases;
// readers in memory may run more a worker than the default). The case a
// worker died in is run again alone to tell its own fault from one the
// cases before it left; either way it fails, kept in the temporary folder
// under name, and the next worker starts after it.
inline void CPFuzzRunParts(const std::vector<CPFuzzBytes>& seed, uint32_t seedValue, int cases,
                           const std::filesystem::path& caseDir, const std::string& name,
                           const std::function<int(const std::vector<CPFuzzBytes>&)>& read,
                           size_t casesAWorker = kCPFuzzCasesAWorker)
{
    namespace fs = std::filesystem;
    for (const CPFuzzBytes& part : seed)
        ASSERT_FALSE(part.empty());
    std::mt19937 rng(seedValue);
    std::vector<std::vector<CPFuzzBytes>> inputs(size_t(std::max(cases, 1)), seed);
    for (size_t i = 1; i < inputs.size(); ++i) {
        CPFuzzBytes& part = inputs[i][rng() % seed.size()];
        part = CPFuzzMutate(part, rng);
    }
    auto runCase = [&](size_t i) {
        fs::remove_all(caseDir);
        fs::create_directories(caseDir);
        ::alarm(kCPFuzzCaseSeconds);
        return read(inputs[i]);
    };
    auto passed = [](const CPForkedOutcome& o) { return o.exited && (o.code == kCPFuzzAccepted || o.code == kCPFuzzRefused); };
    int failures = 0;
    auto report = [&](size_t from, size_t to, const CPForkedOutcome& outcome, const char* how) {
        ++failures;
        const fs::path kept = fs::temp_directory_path() / ("qlm-fuzz-" + name + "-" + std::to_string(to - 1));
        for (size_t i = from; i < to; ++i) {
            const fs::path folder = to - from > 1 ? kept / std::to_string(i) : kept;
            fs::create_directories(folder);
            for (size_t k = 0; k < inputs[i].size(); ++k)
                CPFuzzWriteBytes(folder / std::to_string(k), inputs[i][k]);
        }
        ADD_FAILURE() << "case " << (to - 1) << how << (outcome.TimedOut() ? ": past its time" : "")
                      << (outcome.code == kCPFuzzRefusedButChanged ? ": refused, yet its target changed" : "")
                      << " (exit " << outcome.code << ", signal " << outcome.signal << "), kept in " << kept;
    };
    auto runAlone = [&](size_t i) {
        const CPForkedOutcome outcome = CPRunForked([&] { return runCase(i); }, kCPFuzzCaseSeconds, kCPFuzzCaseMemory);
        if (!passed(outcome))
            report(i, i + 1, outcome, "");
        return outcome;
    };
    // The seed itself must read: a reader that refuses everything proves nothing.
    const CPForkedOutcome seedOutcome = runAlone(0);
    EXPECT_TRUE(seedOutcome.exited && seedOutcome.code == kCPFuzzAccepted) << "the seed does not read";
    casesAWorker = std::max<size_t>(casesAWorker, 1);
    for (size_t from = 1; from < inputs.size() && failures < 3;) {
        const size_t to = std::min(inputs.size(), from + casesAWorker);
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const CPForkedOutcome run = CPRunForked(
            [&]() -> int {
                ::close(channel[0]);
                for (size_t i = from; i < to; ++i) {
                    const uint32_t started = uint32_t(i);
                    if (::write(channel[1], &started, sizeof started) != sizeof started)
                        return 98;
                    if (const int code = runCase(i); code != kCPFuzzAccepted && code != kCPFuzzRefused)
                        return code;
                }
                return kCPFuzzAccepted;
            },
            kCPFuzzCaseSeconds, kCPFuzzCaseMemory);
        ::close(channel[1]);
        // The last case the worker said it started; the pipe holds a few
        // hundred words at most, far below what it buffers.
        size_t last = from;
        for (uint32_t started = 0; ::read(channel[0], &started, sizeof started) == sizeof started;)
            last = started;
        ::close(channel[0]);
        if (passed(run)) {
            from = to;
            continue;
        }
        const int before = failures;
        runAlone(last);
        if (failures == before)
            report(from, last + 1, run, ": fails only after the cases before it in one worker");
        from = last + 1;
    }
    fs::remove_all(caseDir);
}
