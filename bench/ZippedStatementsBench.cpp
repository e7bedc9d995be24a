// Zipped bank statements of many entries read as "Lecture du relevé Internet…"
// reads them: one whose statement follows 20,000 folder entries, one whose
// statement comes first, before 70,000 small files in a folder (1 KiB each, 70 MB
// declared). Each round runs in a child process of its own, so that its peak
// memory is its own: the archive's first file unpacked alone, then the whole
// import into an account's empty downloaded list; the least processor time of
// the rounds' imports is held to the target (1 s), a round slowed by the
// machine's other work telling nothing of the reading.
// Usage: bench_zipped_statements [folder] [folders] [files]
#include "bench/BenchDownloadedList.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "core/CPAtomicFile.h"
#include "core/CPZip.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr int kStatementLines = 200;
constexpr double kTargetMs = 1000;

// A QIF statement of so many lines, one a day of 2024 from 1 January, of
// 1,00 to 200,00.
std::vector<uint8_t> Statement()
{
    std::string text = "!Type:Bank\r\n";
    for (int i = 0; i < kStatementLines; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "D%02d/%02d/2024\r\nT-%d,00\r\nPPRELEVEMENT %d\r\n^\r\n", 1 + i % 28,
                      1 + (i / 28) % 12, 1 + i, i);
        text += line;
    }
    return {text.begin(), text.end()};
}

// A kibibyte of words in an order of its own, so that each entry deflates as text does.
std::vector<uint8_t> Piece(uint32_t seed)
{
    static const char* const kWords[] = {"relevé ", "virement ", "montant ", "solde ", "carte ", "date ",
                                         "1250,00 ", "prélèvement ", "compte ", "agence ", "32,90 ", "frais "};
    std::string text;
    while (text.size() < 1024) {
        seed = seed * 1103515245u + 12345u;
        text += kWords[(seed >> 16) % 12];
    }
    text.resize(1024);
    return {text.begin(), text.end()};
}

// The archive of the statement after so many folders, or before so many pieces.
std::vector<CPZipEntry> Entries(int folders, int pieces)
{
    std::vector<CPZipEntry> entries;
    entries.reserve(size_t(folders + pieces + 1));
    char name[40];
    for (int i = 1; i <= folders; ++i) {
        std::snprintf(name, sizeof name, "dossier-%05d/", i);
        entries.push_back({name, {}, false});
    }
    entries.push_back({"releve.qif", Statement(), false});
    for (int i = 1; i <= pieces; ++i) {
        std::snprintf(name, sizeof name, "pieces/piece-%05d.txt", i);
        entries.push_back({name, Piece(uint32_t(i)), false});
    }
    return entries;
}

// What a round's child tells its parent.
struct RoundFigures {
    double unzipMs = 0, unzipCpuMs = 0;
    double importMs = 0, importCpuMs = 0;
    long peakKiB = 0;
    size_t lines = 0;
};

// One round in this process, a child: the first file alone, then the import.
RoundFigures Round(const fs::path& archive, const fs::path& account)
{
    RoundFigures figures;
    CPFileSpec statement, unpacked;
    CPUTF8PathToFileSpec(archive.string(), statement);
    BenchDownloadedList downloaded(account);
    std::error_code ec;
    double cpu = BenchCpuMs();
    auto start = Clock::now();
    const bool unzipped = CPUnzipSingleFile(statement, unpacked);
    figures.unzipMs = BenchMs(Clock::now() - start);
    figures.unzipCpuMs = BenchCpuMs() - cpu;
    // The import unpacks it again beside the archive, never over this copy.
    if (!unzipped || CPReadWholeFile(CPFileSpecToUTF8Path(unpacked)).value_or("") !=
                         std::string(reinterpret_cast<const char*>(Statement().data()), Statement().size()))
        return figures;
    fs::remove(CPFileSpecToUTF8Path(unpacked), ec);
    cpu = BenchCpuMs();
    start = Clock::now();
    const bool read = downloaded.tel.ImportFile(downloaded.list, statement, false, false);
    figures.importMs = BenchMs(Clock::now() - start);
    figures.importCpuMs = BenchCpuMs() - cpu;
    figures.peakKiB = PeakResidentKiB();
    figures.lines = read ? downloaded.tel.GetLines().size() : 0;
    downloaded.RemoveList();
    return figures;
}

// Runs work in a child and hands back what it tells; false when it did not end well.
template <class Figures, class Work>
bool InAChild(Figures& out, Work work)
{
    std::fflush(stdout);
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const Figures figures = work();
        ::_exit(::write(channel[1], &figures, sizeof figures) == ssize_t(sizeof figures) ? 0 : 1);
    }
    ::close(channel[1]);
    const bool told = child > 0 && ::read(channel[0], &out, sizeof out) == ssize_t(sizeof out);
    ::close(channel[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return told && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = BenchFolder(argc, argv, 1, "zipped-statements");
    const int folders = argc > 2 ? std::atoi(argv[2]) : 20000;
    const int pieces = argc > 3 ? std::atoi(argv[3]) : 70000;
    const struct {
        std::string what;
        int folders, pieces;
    } archives[] = {
        {"the statement after " + std::to_string(folders) + " folder entries", folders, 0},
        {"the statement before " + std::to_string(pieces) + " files of 1 KiB", 0, pieces},
    };
    std::printf("zipped statements of %d lines read into an empty downloaded list (target %g ms each, the least "
                "processor time of %d rounds)\n",
                kStatementLines, kTargetMs, kRounds);
    int failures = 0;
    for (const auto& a : archives) {
        const fs::path archive = folder / "releve.zip";
        const fs::path account = folder / "Compte.cpt";
        // Made in a child: the rounds' children start from a parent that never held it.
        bool made = false;
        if (!InAChild(made, [&] {
                std::string bytes;
                return CPMakeZipArchive(Entries(a.folders, a.pieces), bytes) &&
                       CPWriteFileAtomically(archive.string(), bytes);
            }) ||
            !made) {
            std::printf("%s: the archive was not made\n", a.what.c_str());
            return 1;
        }
        uint64_t declared = 0;
        CPFileSpec spec;
        CPUTF8PathToFileSpec(archive.string(), spec);
        CPZipUnpackedSize(spec, declared);
        std::printf("%s: archive %.1f MiB, %.1f MiB declared\n", a.what.c_str(),
                    double(fs::file_size(archive)) / (1 << 20), double(declared) / (1 << 20));
        std::vector<RoundFigures> rounds;
        for (int round = 0; round < kRounds; ++round) {
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path().filename().string().starts_with("Compte"))
                    fs::remove_all(e.path());
            RoundFigures figures;
            if (!InAChild(figures, [&] { return Round(archive, account); }) ||
                figures.lines != size_t(kStatementLines)) {
                std::printf("  round %d: the statement was not read whole (%zu lines)\n", round + 1, figures.lines);
                failures = 1;
                continue;
            }
            std::printf("  round %d: first file alone %7.1f ms (processor %.1f ms), import %7.1f ms (processor %.1f "
                        "ms), %zu lines, peak %ld MiB\n",
                        round + 1, figures.unzipMs, figures.unzipCpuMs, figures.importMs, figures.importCpuMs,
                        figures.lines, figures.peakKiB / 1024);
            rounds.push_back(figures);
        }
        if (rounds.empty())
            continue;
        const auto least = std::min_element(rounds.begin(), rounds.end(), [](const auto& x, const auto& y) {
            return x.importCpuMs < y.importCpuMs;
        });
        std::printf("  %s: import %.1f ms, processor %.1f ms, the least of %zu rounds (%s), peak %ld MiB\n",
                    a.what.c_str(), least->importMs, least->importCpuMs, rounds.size(),
                    BenchTarget("zipped statement, " + a.what + ", least processor time of the rounds",
                                least->importCpuMs, kTargetMs)
                        .c_str(),
                    least->peakKiB / 1024);
        std::error_code ec;
        fs::remove(archive, ec);
    }
    if (!BenchFolderGiven(argc, argv, 1))
        fs::remove_all(folder);
    return failures;
}
