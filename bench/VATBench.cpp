// The group's VAT return over K professional account files of N seeded
// operations over three years, each with a VAT rate (sales, purchases,
// fixed assets, EU acquisitions, services, payments), monthly periods:
// the full load and its memory, then one operation changed in one account
// up to the table refreshed, averaged over many. Exits 1 when the figures
// kept current differ from a full reload.
//
// Usage: bench_vat [accounts] [operations per account] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "account/QLMCompteMessages.h"
#include "bench/PeakResident.h"
#include "business/vat/QLMUserTVA.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPFileStream.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Counts draws, not changes made: a draw that misses is skipped, so each average below divides by
// its own counter instead. The run without the VAT return makes a quarter as many draws, 500.
constexpr int kChanges = 2000;
// Sizes kRateRows and bounds the random choice of a rate, so a row added to the table needs this
// raised with it.
constexpr int kRates = 7;

// The second field of statm is the resident size in pages, turned into KiB and then MiB: 25,600
// pages of 4,096 bytes give 100. Divisions drop the remainder. The answer is 0 when the file can't
// be opened or its two numbers can't be read. Unlike a peak it can go down again, so two readings
// can be subtracted.
long ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// allocation, rate, rate type, VAT type, fixed asset
constexpr double kRateRows[kRates][5] = {{1, 20, 1, 1, 0}, {1, 5.5, 2, 1, 0}, {4, 20, 1, 1, 0}, {4, 20, 1, 1, 1},
                                         {5, 20, 1, 1, 0}, {1, 20, 1, 2, 0}, {7, 0, 1, 1, 0}};

// Row i gets the resource id i + 1, the number the operations carry in Operation::tva.
// WriteVATAccount relies on this to find an operation's row again.
void AddRates(CPResourceSet& set)
{
    for (int i = 0; i < kRates; ++i) {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::affectation, uint8_t(kRateRows[i][0]));
        rate.Set(TauxTVA::taux, kRateRows[i][1]);
        rate.Set(TauxTVA::typeOfTaux, uint8_t(kRateRows[i][2]));
        rate.Set(TauxTVA::typeOfTVA, uint8_t(kRateRows[i][3]));
        rate.Set(TauxTVA::immobilisation, uint8_t(kRateRows[i][4]));
        CPPString name(("Taux " + std::to_string(i + 1)).c_str());
        set.AddResource(ResID(i + 1), name.GetPtr(), &rate, int32_t(sizeof rate));
    }
}

// The account is a local object, gone when the function returns, before main lists its file in the
// group. All accounts draw from the one generator, so an added or moved draw changes every
// operation that follows, in this account and the next ones.
void WriteVATAccount(const std::filesystem::path& folder, int index, int operations, std::mt19937& random)
{
    // Answers 0 to n - 1; n must be at least 1, since it is the divisor.
    auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
    QLM3CompteOptions options;
    options.noTotalsCache = true;
    QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), SpecOf(folder, CompteName(index)), options);
    compte.OpenFile(true, true);
    AddRates(*compte.GetTauxTVASet());
    const std::vector<CPDate> dates = BenchSortedDates(pick, operations, CPMakeDate(1, 1, 2022), 3 * 365);
    BenchWriteBook(
        compte, operations,
        [&](int i, Operation& op) {
            // Rates are numbered from 1 like the resource ids, hence the rate - 1 at each reading
            // of kRateRows.
            const int rate = 1 + pick(kRates);
            const bool sale = kRateRows[rate - 1][0] == 1;
            // Rows of allocation 1 (rates 1, 2 and 6) give amounts of zero or more, the others
            // zero or less, up to 1,999.99 either way.
            const double amount = (sale ? 1 : -1) * pick(200000) / 100.0;
            op.Set(Operation::date, dates[size_t(i)]);
            op.Set(Operation::montant, amount);
            op.Set(Operation::tva, int16_t(rate));
            // An amount of 120.00 at rate 20 stores 20.00, with the sign of the amount. Allocation
            // 5 stores zero, and so does the last row, whose rate is 0.
            op.Set(Operation::montantTva,
                   kRateRows[rate - 1][0] == 5 ? 0.0 : amount * kRateRows[rate - 1][1] / 120.0);
            op.Set(Operation::status, uint8_t(pick(3)));
            // 0 to 19 days after the operation's own date, in seconds, so it may fall in a later
            // month; mois below stays with the operation's date.
            op.Set(Operation::datePointe, dates[size_t(i)] + CPDate(pick(20)) * 86400u);
            op.Set(Operation::mois, int16_t(CPGetMonth(dates[size_t(i)])));
        },
        false);
}

// Reduces the whole return to one number that can be compared before and after a reload. Absolute
// values keep figures of opposite sign from cancelling out: 100 and -100 count as 200.
double Sum(const QLMUserTVA& tva)
{
    double sum = 0;
    for (const QLMCalculTVAItem& item : tva.GetPeriods())
        for (const DeclarationTVA* d : {&item.constatee, &item.encoursTVA})
            sum += std::fabs(d->Get(DeclarationTVA::tvaN)) + std::fabs(d->Get(DeclarationTVA::tvaDed)) +
                   std::fabs(d->Get(DeclarationTVA::ventes)) + std::fabs(d->Get(DeclarationTVA::tvaDue));
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    const int accounts = argc > 1 ? std::atoi(argv[1]) : 100;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 1000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 3) ? argv[3] : "", "vat");
    using Clock = std::chrono::steady_clock;
    // A fixed seed: the same arguments give the same books and the same sequence of draws at each
    // run.
    std::mt19937 random(20240615u);
    // The shared files' writer makes accounts without VAT; these have their own.
    static_cast<void>(&BenchWriteGroup);

    auto t0 = Clock::now();
    for (int k = 1; k <= accounts; ++k)
        WriteVATAccount(folder, k, operations, random);
    {
        // The block ends this group's life before BenchOpenGroup opens the same folder again for
        // the measurements.
        QLM3UserPreferences group(QLMUserServices{}, SpecOf(folder, "Livres.soc"));
        group.Open(true, false, true, false, true);
        for (int k = 1; k <= accounts; ++k) {
            const ResID id = group.AddCompte(SpecOf(folder, CompteName(k)), 0);
            UserCompte record;
            // Read, changed and written back whole, so that the other fields of the account's
            // record stay as AddCompte left them.
            group.GetRudavarSet()->TryReadResource(id, &record, int32_t(sizeof record));
            record.Set(UserCompte::pro, uint8_t(1));
            group.GetRudavarSet()->WriteResource(id, &record, int32_t(sizeof record));
        }
    }
    std::printf("%d account files of %d operations written: %.0f ms\n", accounts, operations,
                BenchMs(Clock::now() - t0));

    // Declared before the group and the accounts because services keeps a pointer to it.
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, accounts, group, open);
    // Taken once the accounts are open and before the module exists, so that the difference after
    // the load leaves them out.
    const long accountsMiB = ResidentMiB();

    // A random operation of a random account, or null when the draw missed.
    auto pickOperation = [&](Operation& op, uint32_t& position) -> QLM3Compte* {
        // Operations are numbered from 1 here. The position filled in is what ChangeOperation and
        // the messages need, and it means something only when the answer isn't null.
        QLM3Compte& compte = *open[size_t(random() % uint32_t(accounts))];
        return compte.GetOperationAt(int32_t(1 + random() % uint32_t(operations)), op, position) ? &compte
                                                                                                  : nullptr;
    };

    // The account's own change, without the VAT return listening: what the change costs anyway.
    auto t1 = Clock::now();
    // The counter runs for the whole process, so only its growth over the loop counts.
    const uint64_t syncsBefore = CPDiskSyncs::Files();
    int alone = 0;
    for (int i = 0; i < kChanges / 4; ++i) {
        Operation op;
        uint32_t position = 0;
        QLM3Compte* compte = pickOperation(op, position);
        if (!compte)
            continue;
        op.Set(Operation::montant, op.Get(Operation::montant) - 1.25);
        compte->ChangeOperation(position, op);
        ++alone;
    }
    // Each change is made durable in its file: what it waits for.
    std::printf("one operation changed in its account file, no VAT return: %.3f ms each over %d, %.1f disk syncs "
                "each\n",
                BenchMs(Clock::now() - t1) / alone, alone, double(CPDiskSyncs::Files() - syncsBefore) / alone);

    // Bound to the group, which would delete it: it goes first.
    auto module = std::make_unique<QLMUserTVA>(*group);
    QLMUserTVA& tva = *module;
    // The clock starts after the module is constructed: only OpenModule is timed.
    t0 = Clock::now();
    tva.OpenModule(nullptr);
    const double loadMs = BenchMs(Clock::now() - t0);
    // The peak covers the whole process since its start, writing the files included, whereas the
    // figure beyond the accounts is a difference of current sizes.
    const long peak = PeakResidentKiB();
    std::printf("full load of %d operations into %d periods: %.1f ms (%s); %ld MiB beyond the accounts, "
                "peak %ld MiB (%s)\n",
                accounts * operations, tva.CountPeriods(), loadMs,
                BenchTarget("VAT return's full load", loadMs, 400).c_str(), ResidentMiB() - accountsMiB, peak / 1024,
                BenchTarget("VAT return's peak memory", double(peak) / 1024.0, 150, "MB").c_str());

    t0 = Clock::now();
    int changes = 0;
    for (int i = 0; i < kChanges; ++i) {
        Operation op;
        uint32_t position = 0;
        QLM3Compte* compte = pickOperation(op, position);
        if (!compte)
            continue;
        op.Set(Operation::montant, op.Get(Operation::montant) - 1.25);
        // The module isn't called here: it has to learn of the change from the account. The time
        // therefore includes the account's own write, measured alone above.
        compte->ChangeOperation(position, op);
        // The table read again, as the view does after the change.
        for (int16_t row = 1; row <= tva.GetRows().CountItems(); ++row)
            tva.GetTable().ComputeCellValue(row, int16_t(tva.CountPeriods()), 1, nullptr, nullptr, nullptr);
        ++changes;
    }
    const double changeMs = BenchMs(Clock::now() - t0) / changes;
    std::printf("one operation changed in its account file up to the table refreshed: %.3f ms each over %d (%s)\n",
                changeMs, changes,
                BenchTarget("VAT return, one operation changed up to the table refreshed, each", changeMs, 5).c_str());
    // The module's part alone: the message sent there and back, then the table read.
    t0 = Clock::now();
    int messages = 0;
    for (int i = 0; i < kChanges; ++i) {
        Operation before;
        uint32_t position = 0;
        QLM3Compte* compte = pickOperation(before, position);
        if (!compte)
            continue;
        Operation after = before;
        after.Set(Operation::montant, before.Get(Operation::montant) - 1.25);
        // The account's file isn't touched. The second message undoes the first, for instance
        // 100.00 to 98.75 and back, so the module ends in step with the accounts, as the
        // comparison with a reload requires.
        QLMCpteOperationChangeMsg there{position, &before, &after}, back{position, &after, &before};
        for (QLMCpteOperationChangeMsg* message : {&there, &back}) {
            tva.ListenToMessage(compte, kQLMCompteMessage, kCpteOperationChanged, message);
            for (int16_t row = 1; row <= tva.GetRows().CountItems(); ++row)
                tva.GetTable().ComputeCellValue(row, int16_t(tva.CountPeriods()), 1, nullptr, nullptr, nullptr);
            // Counts messages, two for each operation drawn, so the average is for one message and
            // not for the pair.
            ++messages;
        }
    }
    std::printf("one 'CPTE' 7 handled by the VAT return up to the table read: %.4f ms each over %d\n",
                BenchMs(Clock::now() - t0) / messages, messages);

    // Must be read before ClearAccounts: it holds the figures as the changes and messages above
    // left them, while the second sum comes from loading the accounts afresh.
    const double kept = Sum(tva);
    tva.ClearAccounts();
    tva.LoadAccounts();
    const double again = Sum(tva);
    // Doubles added in another order may differ in their last digits, so equality is to within a
    // cent up to a sum of 1e9, then in proportion: 0.05 at 5e9.
    const bool same = std::fabs(kept - again) < 0.01 * std::max(1.0, std::fabs(again) * 1e-9);
    std::printf("kept current equals reloaded: %s (%.2f and %.2f)\n", same ? "yes" : "NO", kept, again);
    module.reset();
    open.clear();
    group.reset();
    // A folder named on the command line is kept with its files; only the bench's own is removed,
    // after the accounts and the group have been released.
    if (!BenchFolderGiven(argc, argv, 3))
        std::filesystem::remove_all(folder);
    return same ? 0 : 1;
}
