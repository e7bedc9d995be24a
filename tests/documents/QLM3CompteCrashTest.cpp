// The account file killed at any point: a child process runs a script of
// adds, changes and deletes of operations and sub-operations, reporting each
// call that returned, and dies by SIGKILL inside one of its writes (before
// it, after it, or with only part of an appended slot written) or after a
// random delay. Every reopening must open the file (at most after the repair
// question) with every reported change, the pending one applied or not, and
// no id twice.
#include "tests/documents/QLM3CompteFixture.h"
#include "tests/documents/QLMCrashHarness.h"

#include <csignal>
#include <iostream>
#include <random>
#include <set>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Dies at its n-th data-fork write: before it, after it, or halfway through an append.
class KillableCompte : public QLM3Compte {
public:
    using QLM3Compte::QLM3Compte;
    enum Mode { kBefore, kAfter, kPartial };
    int killAt = 0;
    Mode mode = kBefore;
    int calls = 0;
    std::vector<bool> appends; // by call, in a counting run

protected:
    void WriteDataFork(uint32_t offset, const void* bytes, uint32_t count) override
    {
        ++calls;
        const bool append = offset >= GetFileStream()->GetLength();
        appends.push_back(append);
        if (calls == killAt) {
            if (mode == kBefore)
                ::raise(SIGKILL);
            if (mode == kPartial)
                QLM3Compte::WriteDataFork(offset, bytes, count / 3);
            else
                QLM3Compte::WriteDataFork(offset, bytes, count);
            ::raise(SIGKILL);
        }
        QLM3Compte::WriteDataFork(offset, bytes, count);
    }
};

class CrashTest : public QLM3CompteTest {
protected:
    static constexpr int kSteps = 40;

    // One step, chosen from the account's present state so that every run of
    // the script on the same state does the same.
    void RunStep(QLM3Compte& compte, int step)
    {
        std::mt19937 random(uint32_t(step) * 7919u + 13u);
        const int live = compte.GetOperationCount();
        const int kind = (live < 3 || step < 6) ? 0 : int(random() % 6);
        Operation op;
        uint32_t position = 0;
        if (kind != 0 && !compte.GetOperationAt(1 + int(random() % uint32_t(live)), op, position))
            return;
        switch (kind) {
        case 0: {
            const std::string label = "Op " + std::to_string(step);
            Operation added = MakeOp(label.c_str(), double(step) + 0.5, uint8_t(step % 3), Day(1, 4, 2025));
            compte.AddOperation(added, position, false);
            break;
        }
        case 1:
        case 2: {
            SousOperation s = MakeSousOp(op, -double(step));
            uint32_t sp = 0;
            compte.AddSousOperation(position, s, sp);
            break;
        }
        case 3:
            op.Set(Operation::montant, op.Get(Operation::montant) + 100.0);
            op.Set(Operation::status, uint8_t((op.Get(Operation::status) + 1) % 3));
            compte.ChangeOperation(position, op);
            break;
        case 4: {
            SousOperation s;
            uint32_t sp = 0;
            if (compte.GetFirstSousOperation(op, s, sp)) {
                if (step % 2) {
                    s.Set(SousOperation::montant, s.Get(SousOperation::montant) - 1.0);
                    compte.ChangeSousOperation(position, s, sp);
                } else {
                    compte.DeleteSousOperation(position, sp);
                }
            }
            break;
        }
        default:
            compte.DeleteOperation(position);
            break;
        }
    }

    // A sum that came back to zero may be -0: both read the same.
    static std::string Amount(double x) { return std::to_string(x + 0.0); }

    // Everything a reopened account must agree on.
    static std::string Snapshot(QLM3Compte& compte)
    {
        std::string out;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
            out += std::string(op.TextView(Operation::libelle)) + " " + Amount(op.Get(Operation::montant)) + "/" +
                   std::to_string(op.Get(Operation::status)) + " #" + std::to_string(IdOf(op)) + " n" +
                   std::to_string(op.Get(Operation::sousOpsNbr)) + " s" + Amount(op.Get(Operation::montantSousOp));
            SousOperation s;
            uint32_t sp = 0;
            for (bool m = compte.GetFirstSousOperation(op, s, sp); m; m = compte.GetNextSousOperation(op, s, sp))
                out += " [" + std::to_string(IdOf(s)) + ":" + Amount(s.Get(SousOperation::montant)) + "]";
            out += "\n";
        }
        MontantSet total;
        compte.GetSoldes(total);
        out += "total " + Amount(total.prevu) + " " + Amount(total.engage) + " " +
               Amount(total.pointe) + " count " + std::to_string(compte.GetOperationCount());
        return out;
    }

    void SaveInitial()
    {
        fInitial = QLMReadFile(Path());
        fInitialSide = QLMReadFile(Path().string() + ".rsrc");
    }
    void RestoreInitial()
    {
        QLMWriteFile(Path(), fInitial);
        QLMWriteFile(Path().string() + ".rsrc", fInitialSide);
    }

    // Runs the script in a child killed at its killAt-th write (0: after
    // delayMicros); answers the number of steps it reported done.
    size_t RunChild(int killAt, KillableCompte::Mode mode, int delayMicros, bool& killed)
    {
        RestoreInitial();
        int exitCode = 0;
        const size_t done = QLMRunKilledChild(
            [&](const std::function<void()>& report) {
                KillableCompte compte(&container, &group, QLMFileTotauxFactory(), Spec());
                compte.killAt = killAt;
                compte.mode = mode;
                compte.OpenFile(false, true);
                for (int step = 0; step < kSteps; ++step) {
                    RunStep(compte, step);
                    report();
                }
            },
            killAt == 0 ? std::max(delayMicros, 1) : 0, killed, exitCode);
        if (!killed) {
            EXPECT_EQ(exitCode, 0);
        }
        return done;
    }

    QLMBytes fInitial;
    QLMBytes fInitialSide;
};

TEST_F(CrashTest, KilledAtAnyPointTheFileOpensWithEveryReportedChangeAndNoIdTwice)
{
    {
        auto compte = Open(true);
        Add(*compte, "Initiale", 10, kOpPointe);
    }
    SaveInitial();

    // The reference run: the state after each step, and the writes it makes.
    std::vector<std::string> states;
    std::vector<bool> appends;
    {
        KillableCompte compte(&container, &group, QLMFileTotauxFactory(), Spec());
        compte.OpenFile(false, true);
        states.push_back(Snapshot(compte));
        for (int step = 0; step < kSteps; ++step) {
            RunStep(compte, step);
            states.push_back(Snapshot(compte));
        }
        appends = compte.appends;
    }

    int points = 0, reopened = 0, lost = 0, repairs = 0;
    auto check = [&](size_t done, const std::string& where) {
        presenter.asked.clear();
        std::unique_ptr<QLM3Compte> compte;
        try {
            compte = Open(false);
        } catch (...) {
            ADD_FAILURE() << "the file does not open " << where;
            ++lost;
            return;
        }
        ++reopened;
        repairs += presenter.asked.empty() ? 0 : 1;
        const std::string found = Snapshot(*compte);
        const bool before = found == states[done];
        const bool after = done + 1 < states.size() && found == states[done + 1];
        if (!before && !after) {
            ++lost;
            ADD_FAILURE() << where << " after " << done << " steps:\n" << found << "\nexpected\n" << states[done] << "\nor\n" << (done + 1 < states.size() ? states[done + 1] : std::string());
        }
        // A new operation gets an id no operation in the file has.
        std::set<int32_t> ids;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte->GetFirstOperation(op, position); more; more = compte->GetNextOperation(op, position))
            EXPECT_TRUE(ids.insert(IdOf(op) & 0xFFFF).second) << where;
        int32_t highest = 0;
        const QLMBytes bytes = QLMReadFile(Path());
        for (size_t at = 512; at + 256 <= bytes.size(); at += 256)
            if (bytes[at + 4] == 2)
                highest = std::max<int32_t>(highest, int32_t(QLMBigLong(bytes, at + 14)));
        Operation fresh = MakeOp("Nouvelle", 1, kOpEngage, Day(2, 4, 2025));
        compte->AddOperation(fresh, position, false);
        EXPECT_GT(IdOf(fresh), highest) << where;
    };

    int writePoints = 0;
    QLMKillAtEveryPoint(
        appends, KillableCompte::kBefore, KillableCompte::kAfter, KillableCompte::kPartial,
        [this](int n, KillableCompte::Mode mode, int delay, bool& killed) { return RunChild(n, mode, delay, killed); }, check,
        99, 15000, size_t(kSteps), points, writePoints);
    QLMReportCrashPoints(points, writePoints, reopened, repairs, lost);
}

} // namespace
