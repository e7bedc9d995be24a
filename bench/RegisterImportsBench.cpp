// The register's file imports at their limits, into an empty account file:
// one QIF transaction of many splits taken in (2,000, 4,000 and 8,000 sub-
// operations, with the growth exponent between them), and a text file and a
// QIF of 65,536 operations, one more than an account holds, refused whole
// before anything is made (exit 1 when the account or its third parties
// hold anything afterwards, or the splits did not all come).
// Usage: bench_register_imports [folder]
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListImportActions.h"
#include "account/list/QLMCompteListViewLink.h"
#include "bench/BenchAccount.h"
#include "bench/BenchGrowth.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "core/CPFileUtils.h"
#include "documents/QLM3Compte.h"
#include "storage/CPResourceSet.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Each import is run this many times, and the fastest one is reported.
constexpr int kRounds = 3;
// One more than the account's limit, the smallest count that must be refused: 65,535 + 1 = 65,536.
constexpr int kOverTheLimit = QLM3Compte::kMaxOperations + 1;

// Stands in for the list's view, as no window is opened here. It reports an empty selection and
// ignores requests to select or scroll.
class NoListView : public QLMCompteListViewLink {
public:
    // The caller's vector is emptied, so rows left in it from before can't pass for a selection.
    void GetSelectedRows(std::vector<uint32_t>& out) const override { out.clear(); }
    void SelectRows(const std::vector<uint32_t>&) override {}
    void ScrollToRow(uint32_t) override {}
};

// The import dialog answered as the user would: date, label, third party and amount, no title line.
class Columns : public CPImExColumnPresenter {
public:
    // The object puts itself in place as the presenter and keeps the former one, which the
    // destructor puts back. Its lifetime is therefore the span in which it answers, and two such
    // objects must be destroyed in the reverse order of their making.
    Columns() : fPrevious(CPSetImExColumnPresenter(this)) {}
    ~Columns() override { CPSetImExColumnPresenter(fPrevious); }
    bool RunExport(ConstStringPtr, ConstStringPtr, const std::vector<std::string>&, bool&, bool,
                   std::vector<int16_t>&) override
    {
        return false;
    }
    bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>&, std::vector<int16_t>& columns,
                   bool& titleLine) override
    {
        // One column number for each tab-separated field, in the order main writes them. In the
        // line "1/1/2025, Achat 0, Tiers 0, -0,25" the second field goes to column 3 and the
        // fourth to column 15.
        columns = {1, 3, 7, 15};
        titleLine = false;
        // True lets the import go on with these columns; the export and print requests answer
        // false.
        return true;
    }
    bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }

private:
    CPImExColumnPresenter* fPrevious;
};

// The times of one import, and what the account holds after it, counted from the account itself
// and not from what the import reports.
struct Outcome {
    double ms = 0, cpuMs = 0;
    int32_t operations = 0, sousOperations = 0, tiers = 0;
};

// The file imported into the register of a new account file.
Outcome Import(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    // The account left by the round before is removed with its .rsrc companion, so each import
    // starts from an empty account. Removing a file that isn't there is no error, which covers the
    // first round.
    fs::remove(folder / "Import.cpt");
    fs::remove(folder / "Import.cpt.rsrc");
    CPFileSpec spec, file;
    CPUTF8PathToFileSpec((folder / "Import.cpt").string(), spec);
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the import opens it.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    CPUTF8PathToFileSpec((folder / name).string(), file);
    QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), spec);
    compte.OpenFile(true, true);
    // Declared before the list, which is given its address, so that it outlives the list.
    NoListView view;
    QLMCompteList list(compte);
    list.SetListView(&view);
    list.OpenList(nullptr);
    Outcome out;
    // The processor time is read just outside the clock's two readings. Writing the file, opening
    // the account and counting the results are left out of both.
    const double cpu = BenchCpuMs();
    const auto start = Clock::now();
    list.ImportFile(file);
    out.ms = BenchMs(Clock::now() - start);
    out.cpuMs = BenchCpuMs() - cpu;
    out.operations = compte.GetOperationCount();
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        SousOperation sousOp;
        // Restarted at 0 for each operation, since the position belongs to the walk through that
        // operation's own splits.
        uint32_t at = 0;
        for (bool sous = compte.GetFirstSousOperation(op, sousOp, at); sous;
             sous = compte.GetNextSousOperation(op, sousOp, at))
            ++out.sousOperations;
    }
    // An account without a set of third parties counts as holding none.
    out.tiers = compte.GetTiersSet() ? compte.GetTiersSet()->CountResources() : 0;
    return out;
}

// The least time of the rounds, each in a new account.
Outcome Least(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    Outcome best;
    for (int round = 0; round < kRounds; ++round) {
        const Outcome o = Import(folder, name, bytes);
        // The first round is taken whatever its time, as best starts at 0 ms and nothing would be
        // lower. The whole outcome is copied, so the counts and the times come from the same
        // round.
        if (round == 0 || o.ms < best.ms)
            best = o;
    }
    return best;
}

// A QIF file of one transaction whose parts add up to its total: for 2,000 splits, a total of
// -2000,00 and 2,000 parts of -1,00 each. The "^" line ends the transaction.
std::string Splits(int count)
{
    std::string file = "!Type:Bank\r\nD01/03/2025\r\nT-" + std::to_string(count) + ",00\r\nPMagasin\r\n";
    for (int i = 1; i <= count; ++i)
        file += "SCourses\r\nEPart " + std::to_string(i) + "\r\n$-1,00\r\n";
    return file + "^\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = BenchFolder(argc, argv, 1, "register-imports");
    bool right = true;

    const std::vector<int> sizes = {2000, 4000, 8000};
    std::vector<double> times;
    for (const int count : sizes) {
        const Outcome o = Least(folder, "ventilee.qif", Splits(count));
        times.push_back(o.ms);
        // One operation with all its splits. A transaction broken into several operations fails
        // this as surely as a missing split does.
        const bool whole = o.operations == 1 && o.sousOperations == count;
        right = right && whole;
        std::printf("one QIF transaction of %d splits into the register: %.0f ms, processor %.0f ms%s%s\n", count, o.ms,
                    o.cpuMs,
                    count == sizes.back()
                        ? (", " + BenchTarget("8,000 splits of one QIF transaction imported", o.ms, 1000)).c_str()
                        : "",
                    whole ? "" : ", SPLITS MISSING");
    }
    BenchPrintGrowth("splits imported", sizes, times);

    // The same operations written twice, as tabbed text and as QIF. For i = 500 both hold
    // 25/9/2025, "Tiers 0" and -0,25. Days stop at 28, so the date exists in any month.
    std::string text, qif = "!Type:Bank\r\n";
    for (int i = 0; i < kOverTheLimit; ++i) {
        const std::string date = std::to_string(1 + i % 28) + "/" + std::to_string(1 + i % 12) + "/2025";
        text += date + "\tAchat " + std::to_string(i) + "\tTiers " + std::to_string(i % 500) + "\t-" +
                std::to_string(i % 500) + ",25\r\n";
        qif += "D" + date + "\r\nT-" + std::to_string(i % 500) + ",25\r\nPTiers " + std::to_string(i % 500) + "\r\n^\r\n";
    }
    // In place for both imports below, and taken down when main returns.
    Columns columns;
    // The pairs hold references to the two large strings, so the files' contents aren't copied for
    // the loop.
    for (const auto& [name, bytes] : {std::pair<const char*, const std::string&>{"lignes.txt", text}, {"releve.qif", qif}}) {
        const Outcome o = Least(folder, name, bytes);
        // The third parties are checked too: an import stopped halfway could leave some behind
        // with no operation to show for it.
        const bool nothing = o.operations == 0 && o.tiers == 0;
        right = right && nothing;
        std::printf("%s of %d operations into an empty account, refused: %.0f ms, processor %.0f ms (%s)%s\n",
                    name, kOverTheLimit, o.ms, o.cpuMs,
                    BenchTarget(std::string(name) + " over the account's limit refused", o.ms, 5000).c_str(),
                    nothing ? ", nothing made" : ", SOMETHING MADE");
    }
    std::printf("peak memory: %ld KiB\n", PeakResidentKiB());
    if (!BenchFolderGiven(argc, argv, 1))
        fs::remove_all(folder);
    // Missing splits or anything left by a refused import give exit 1. A missed time target
    // doesn't change right.
    return right ? 0 : 1;
}
