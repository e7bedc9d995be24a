// The totals engine on a deterministic book: K accounts of N operations
// (amounts in cents, dates over three years, 20 categories, sub-operations
// on one operation in ten). Prints, in ms and peak memory: opening every
// account and computing every total from its operations; the same opening
// from the totals cache each account carried after closing; the update of
// one edited operation; and checks that the totals kept current equal a
// full recomputation to the cent (exit status 1 when they do not).
//
// Usage: bench_totals [accounts] [operations per account] [seed]
#include "account/QLMCompte.h"
#include "account/QLMCompteTotaux.h"
#include "core/CPDate.h"
#include "records/CPRecordHeader.h"
#include "storage/CPHandleStream.h"
#include "storage/CPResourceSet_T.h"
#include "tests/storage/MemoryResourceStorage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kCategories = 20;
constexpr int kEdits = 200;

long PeakMiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The records of one account, as its file would hold them.
struct BookAccount {
    std::vector<Operation> ops;
    std::vector<SousOperation> sous; // each names its operation by data id
};


// An account over in-memory records; positions are 1-based indexes.
class BenchCompte : public QLMCompte {
public:
    explicit BenchCompte(std::string name)
        : QLMCompte(nullptr, nullptr, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); }),
          fName(std::move(name))
    {
    }
    ~BenchCompte() override { Close(); }

    void Load(const BookAccount& book)
    {
        fOps = book.ops;
        fSous = book.sous;
        fSoldes.Clear();
        for (uint32_t i = 0; i < fSous.size(); ++i)
            fSousOf[fSous[i].Get(SousOperation::operation)].push_back(i + 1);
        for (const Operation& op : fOps)
            fSoldes.AddToState(op.Get(Operation::status), op.Get(Operation::montant));
    }
    void AddCategories()
    {
        CPPString name("Cat\216gorie");
        for (int i = 1; i <= kCategories; ++i) {
            Categorie c;
            InitCategorie(c);
            fCategories.AddRecord(ResID(i), name, c);
        }
    }
    QLMCompteTotaux& Totaux() { return static_cast<QLMCompteTotaux&>(*GetTotaux()); }

    void GetName(StringPtr out) const override { CPSetPString(out, fName); }
    void GetFileSpec(CPFileSpec& out) const override { CPUTF8PathToFileSpec("/bench/" + fName + ".cpt", out); }
    bool IsSameFile(const CPFileSpec& spec) const override { return CPFileSpecToUTF8Path(spec) == "/bench/" + fName + ".cpt"; }
    CPResourceStorage* GetStorage() override { return &fStorage; }
    CPResourceSet* GetCategoriesSet() override { return &fCategories; }
    CPResourceSet* GetChequiersSet() override { return &fEmpty; }
    CPResourceSet* GetModesSet() override { return &fEmpty; }
    CPResourceSet* GetOpAutosSet() override { return &fEmpty; }
    CPResourceSet* GetPrefsSet() override { return &fEmpty; }
    CPResourceSet* GetTauxTVASet() override { return &fEmpty; }
    bool GetPassword(StringPtr out) const override
    {
        out[0] = 0;
        return false;
    }
    void SetPassword(bool, ConstStringPtr) override {}
    bool IsCompteTitres() const override { return false; }
    void GetReport(MontantSet& out) const override { out = fReport; }
    void GetSoldes(MontantSet& out) const override { out = fSoldes; }
    void SetSoldes(const MontantSet& soldes) override { fSoldes = soldes; }
    int32_t GetOperationCount() const override { return int32_t(fOps.size()); }

    void ChangeOperation(uint32_t position, const Operation& newOp) override
    {
        const Operation old = fOps[position - 1];
        fOps[position - 1] = newOp;
        DidChangeOperation(position, old, newOp);
    }
    void ReadOperation(uint32_t position, Operation& out) override { out = fOps.at(position - 1); }
    bool GetFirstOperation(Operation& out, uint32_t& position) override { return At(1, out, position); }
    bool GetNextOperation(Operation& out, uint32_t& position) override { return At(position + 1, out, position); }
    bool GetOperationAt(int32_t index, Operation& out, uint32_t& position) override
    {
        return index >= 1 && At(uint32_t(index), out, position);
    }
    void ReadSousOperation(uint32_t position, SousOperation& out) override { out = fSous.at(position - 1); }
    bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) override
    {
        fWalk = 0;
        return NextSous(opDataId, out, position);
    }
    bool GetNextSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) override
    {
        return NextSous(opDataId, out, position);
    }

private:
    bool At(uint32_t position, Operation& out, uint32_t& outPosition)
    {
        if (position < 1 || position > fOps.size())
            return false;
        out = fOps[position - 1];
        outPosition = position;
        return true;
    }
    bool NextSous(int32_t opDataId, SousOperation& out, uint32_t& position)
    {
        auto found = fSousOf.find(uint16_t(opDataId & 0xFFFF));
        if (found == fSousOf.end() || fWalk >= found->second.size())
            return false;
        position = found->second[fWalk++];
        out = fSous[position - 1];
        return true;
    }

    std::string fName;
    MemoryResourceStorage fStorage;
    CPResourceSet_T<Categorie> fCategories{&fStorage, CPFourCC("CATE")};
    CPResourceSet fEmpty{&fStorage, CPFourCC("NONE"), -1};
    std::vector<Operation> fOps;
    std::vector<SousOperation> fSous;
    std::unordered_map<uint16_t, std::vector<uint32_t>> fSousOf;
    size_t fWalk = 0;
    MontantSet fReport{0.0, 0.0, 1500.0};
    MontantSet fSoldes;
};

// The book: operations and sub-operations drawn from the seed, the
// operations in date order.
BookAccount GenerateAccount(std::mt19937& random, int operations)
{
    auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
    BookAccount book;
    book.ops.reserve(size_t(operations));
    // Dates in entry order, as a book is kept: mostly chronological.
    const CPDate first = CPMakeDate(1, 1, 2022);
    std::vector<CPDate> dates;
    for (int i = 0; i < operations; ++i)
        dates.push_back(first + CPDate(pick(3 * 365)) * 86400u);
    std::sort(dates.begin(), dates.end());
    for (int i = 1; i <= operations; ++i) {
        Operation op;
        InitOperation(op);
        CompteDataHeader h = op.Get(Operation::header);
        h.Set(CompteDataHeader::marker, kDataMarker);
        h.Set(CompteDataHeader::dataID, i);
        op.Set(Operation::header, h);
        const CPDate date = dates[size_t(i - 1)];
        const double cents = pick(10) == 0 ? pick(300000) : -pick(20000);
        op.Set(Operation::date, date);
        op.Set(Operation::montant, cents / 100.0);
        op.Set(Operation::montantTva, pick(5) == 0 ? std::round(cents / 6.0) / 100.0 : 0.0);
        op.Set(Operation::status, uint8_t(pick(10) < 7 ? kOpPointe : pick(2)));
        if (op.Get(Operation::status) == kOpPointe && pick(3) == 0)
            op.Set(Operation::datePointe, date + CPDate(pick(5)) * 86400u);
        op.Set(Operation::categorie, int16_t(1 + pick(kCategories)));
        op.Set(Operation::mois, int16_t(CPGetDateParts(date).month));
        if (pick(10) == 0) {
            const int parts = 1 + pick(3);
            double rest = cents;
            for (int k = 1; k <= parts; ++k) {
                SousOperation s;
                InitSousOperationFromOperation(s, op);
                CompteDataHeader sh = s.Get(SousOperation::header);
                sh.Set(CompteDataHeader::marker, kDataMarker);
                sh.Set(CompteDataHeader::dataID, k);
                s.Set(SousOperation::header, sh);
                const double part = std::trunc(rest / 2.0);
                rest -= part;
                s.Set(SousOperation::montant, part / 100.0);
                s.Set(SousOperation::categorie, int16_t(1 + pick(kCategories)));
                s.Set(SousOperation::mois, op.Get(Operation::mois));
                op.Set(Operation::montantSousOp, op.Get(Operation::montantSousOp) + part / 100.0);
                book.sous.push_back(s);
            }
            op.Set(Operation::sousOpsNbr, int16_t(parts));
        }
        book.ops.push_back(op);
    }
    return book;
}

// The one maker of an account: today over in-memory records; an account
// file would be opened here instead.
std::unique_ptr<BenchCompte> MakeAccount(int index, const BookAccount& book)
{
    auto compte = std::make_unique<BenchCompte>("Compte " + std::to_string(index));
    compte->AddCategories();
    compte->Load(book);
    compte->Open(false, false);
    return compte;
}

// Every category amount and treasury running sum, keyed.
using Figures = std::map<std::tuple<int, int, int, int>, double>;

Figures Take(QLMCompteTotaux& totaux)
{
    Figures out;
    const CatTotalArray& cats = totaux.GetCategorieItems();
    for (uint32_t i = 1; i <= cats.GetCount(); ++i) {
        CatTotalItem item;
        cats.GetItem(i, item);
        const ExtMontantSet m = item.Get(CatTotalItem::montant);
        const double six[] = {m.depense.prevu, m.depense.engage, m.depense.pointe,
                              m.recette.prevu, m.recette.engage, m.recette.pointe};
        for (int k = 0; k < 6; ++k)
            out[{item.Get(CatTotalItem::categorie), item.Get(CatTotalItem::year) * 100 + item.Get(CatTotalItem::month),
                 k, 0}] = six[k];
    }
    for (int c = 0; c < 3; ++c) {
        const TresorCumul& cumul = totaux.GetTresorCumul(QLMTresorCumulKind(c));
        for (uint32_t i = 1; i <= cumul.GetCount(); ++i) {
            CPDate date = 0;
            double balance = 0.0;
            cumul.GetItemDate(i, date);
            cumul.GetBalanceAt(i, balance);
            out[{-1 - c, int(date / 86400), 0, 0}] = balance;
        }
    }
    return out;
}

// The number of figures that differ by a cent or more (a missing one is 0).
int Mismatches(const Figures& a, const Figures& b)
{
    int count = 0;
    auto check = [&count](const Figures& from, const Figures& other) {
        for (const auto& [key, value] : from) {
            auto found = other.find(key);
            if (std::fabs(value - (found == other.end() ? 0.0 : found->second)) >= 0.005)
                ++count;
        }
    };
    check(a, b);
    check(b, a);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    const int accounts = argc > 1 ? std::atoi(argv[1]) : 10;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
    const uint32_t seed = argc > 3 ? uint32_t(std::atoi(argv[3])) : 20240315u;
    using Clock = std::chrono::steady_clock;

    std::mt19937 random(seed);
    std::vector<BookAccount> book;
    size_t sousCount = 0;
    for (int k = 0; k < accounts; ++k) {
        book.push_back(GenerateAccount(random, operations));
        sousCount += book.back().sous.size();
    }
    std::printf("book: %d accounts x %d operations (%zu sub-operations), seed %u; peak memory %ld MiB\n", accounts,
                operations, sousCount, seed, PeakMiB());

    // 1. Open and compute every total from the operations.
    std::vector<std::unique_ptr<BenchCompte>> open;
    double totalsMs = 0.0;
    auto t0 = Clock::now();
    for (int k = 0; k < accounts; ++k) {
        open.push_back(MakeAccount(k + 1, book[size_t(k)]));
        const auto start = Clock::now();
        open.back()->Totaux().Rebuild();
        totalsMs += Ms(Clock::now() - start);
    }
    const double computeMs = Ms(Clock::now() - t0);
    std::printf("open + totals from the operations: %.1f ms (%.2f ms per account, of which totals %.1f ms); peak "
                "memory %ld MiB\n",
                computeMs, computeMs / accounts, totalsMs, PeakMiB());

    // The totals cache each account carries after closing, in the files' byte order.
    const CPDataFormat format = CPMacResourceDataFormat();
    std::vector<std::unique_ptr<CPHandleStream>> caches;
    std::vector<Figures> computed;
    size_t cacheBytes = 0;
    for (auto& compte : open) {
        caches.push_back(std::make_unique<CPHandleStream>());
        compte->Totaux().WriteToStream(*caches.back(), &format);
        cacheBytes += caches.back()->GetLength();
        computed.push_back(Take(compte->Totaux()));
    }
    open.clear();

    // 2. Open with the totals cache.
    int failures = 0;
    double readMs = 0.0;
    t0 = Clock::now();
    for (int k = 0; k < accounts; ++k) {
        caches[size_t(k)]->SetMarker(0, kCPFromStart);
        open.push_back(MakeAccount(k + 1, book[size_t(k)]));
        const auto start = Clock::now();
        if (!open.back()->Totaux().LoadFromCache(*caches[size_t(k)], &format))
            ++failures;
        readMs += Ms(Clock::now() - start);
    }
    const double cacheMs = Ms(Clock::now() - t0);
    std::printf("open + totals from the cache: %.1f ms (%.2f ms per account, of which reading the cache %.1f ms; %zu "
                "cache bytes in all); peak memory %ld MiB\n",
                cacheMs, cacheMs / accounts, readMs, cacheBytes, PeakMiB());
    for (int k = 0; k < accounts; ++k)
        if (Mismatches(Take(open[size_t(k)]->Totaux()), computed[size_t(k)]) != 0)
            ++failures;
    if (failures)
        std::printf("FAILED: %d accounts read back from their cache differ from their computed totals\n", failures);

    // 3. Edits of one operation each, with their totals update.
    std::mt19937 edits(seed + 1);
    double totalMs = 0.0, worstMs = 0.0;
    for (int e = 0; e < kEdits; ++e) {
        BenchCompte& compte = *open[edits() % open.size()];
        const uint32_t position = 1 + edits() % uint32_t(compte.GetOperationCount());
        Operation op;
        compte.ReadOperation(position, op);
        op.Set(Operation::montant, op.Get(Operation::montant) - 12.34);
        op.Set(Operation::status, uint8_t(edits() % 3));
        op.Set(Operation::categorie, int16_t(1 + edits() % kCategories));
        op.Set(Operation::date, op.Get(Operation::date) + CPDate(edits() % 40) * 86400u);
        const auto start = Clock::now();
        compte.ChangeOperation(position, op);
        const double ms = Ms(Clock::now() - start);
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
    }
    std::printf("one edit with its totals update: %.4f ms on average, %.4f ms at worst (%d edits)\n",
                totalMs / kEdits, worstMs, kEdits);

    // 4. Totals kept current equal a full recomputation, to the cent.
    int mismatches = 0;
    for (auto& compte : open) {
        const Figures kept = Take(compte->Totaux());
        compte->Totaux().Rebuild();
        mismatches += Mismatches(kept, Take(compte->Totaux()));
    }
    std::printf("kept current == recomputed: %s (%d figures differ)\n", mismatches ? "NO" : "yes", mismatches);
    std::printf("peak memory (ru_maxrss): %ld MiB\n", PeakMiB());
    return mismatches || failures ? 1 : 0;
}
