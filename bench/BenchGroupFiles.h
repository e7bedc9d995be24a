// The group of the group benchmarks: K account files of N seeded operations
// (sorted dates over 2023 and 2024, one in ten a receipt, every status, 60
// categories, allocations when asked) with their company file, and the container
// that keeps the open accounts as the application does; clients for the third parties' benchmarks.
#pragma once

#include "account/QLMCompte.h"
#include "bench/BenchAccount.h"
#include "bench/BenchBook.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLM3UserPreferences.h"
#include "records/CPRecordHeader.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCategories = 60;

// The open accounts, as the application keeps them for the group.
class BenchContainer : public QLMUserContainer, public QLMCompteContainer {
public:
    void AddOpenCompte(QLMCompte& compte) override
    {
        open.push_back(&compte);
        BroadcastMessage(kQLMContainerMessage, kContCompteOpened, &compte);
    }
    void RemoveOpenCompte(QLMCompte& compte) override
    {
        if (std::find(open.begin(), open.end(), &compte) == open.end())
            return;
        BroadcastMessage(kQLMContainerMessage, kContCompteClosing, &compte);
        std::erase(open, &compte);
    }
    void ShowCompte(QLMCompte&) override {}
    int32_t CountOpenRudavar() const override { return int32_t(open.size()); }
    QLMCompte* GetOpenCompteAt(int32_t index) const override
    {
        return index >= 1 && size_t(index) <= open.size() ? open[size_t(index - 1)] : nullptr;
    }
    QLMCompte* OpenCompte(const CPFileSpec&, bool, bool) override { return nullptr; }
    bool GetApplicationFolder(int16_t, CPFileSpec&) override { return false; }
    bool OpenDocument(const CPFileSpec&, bool) override { return false; }
    void CloseDocumentNotes(QLMUserPreferences&) override {}
    void CloseSmallNote(QLMUserPreferences&, OSType, int32_t, int16_t) override {}

    std::vector<QLMCompte*> open;
};

inline CPFileSpec SpecOf(const std::filesystem::path& folder, const std::string& name)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / name).string(), spec);
    return spec;
}

inline std::string CompteName(int index) { return "Compte " + std::to_string(index) + ".cpt"; }

inline void AddCategories(CPResourceSet& set)
{
    for (int i = 1; i <= kCategories; ++i) {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, uint8_t(i % 3 + 1));
        CPPString name(("Cat" + std::to_string(i)).c_str());
        set.AddResource(ResID(i), name.GetPtr(), &c, int32_t(sizeof c));
    }
}

// Allocations "Chantier 1" to "Chantier n", ids 1 to n.
inline void AddAffectations(CPResourceSet& set, int count)
{
    for (int i = 1; i <= count; ++i) {
        Affectation a;
        InitAffectation(a);
        CPPString name(("Chantier " + std::to_string(i)).c_str());
        set.AddResource(ResID(i), name.GetPtr(), &a, int32_t(sizeof a));
    }
}

// An account file of the given operations, written in one bulk write; with
// allocations, four operations in five carry one of them; with a third
// party's name, every operation is that third party's; cleared, every
// operation is cleared on its day (the same draws, the states drawn unused).
inline void WriteAccount(const std::filesystem::path& folder, int index, int operations, std::mt19937& random,
                         int affectations = 0, const char* tiers = nullptr, bool cleared = false)
{
    auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
    QLM3CompteOptions options;
    options.noTotalsCache = true;
    QLM3Compte compte(nullptr, nullptr, BenchNoTotaux(), SpecOf(folder, CompteName(index)), options);
    compte.OpenFile(true, true);
    AddCategories(*compte.GetCategoriesSet());
    if (affectations > 0)
        AddAffectations(*compte.GetAffectationsSet(), affectations);
    ResID tiersId = 0;
    if (tiers) {
        UserTiers record;
        InitUserTiers(record);
        tiersId = compte.GetTiersSet()->NewUniqueId();
        compte.GetTiersSet()->AddResource(tiersId, CPPString(tiers).GetPtr(), &record, int32_t(sizeof record));
    }
    const std::vector<CPDate> dates = BenchSortedDates(pick, operations, CPMakeDate(1, 1, 2023), 2 * 365);
    BenchWriteBook(
        compte, operations,
        [&](int i, Operation& op) {
            const double cents = pick(10) == 0 ? pick(300000) : -pick(20000);
            op.Set(Operation::date, dates[size_t(i)]);
            op.Set(Operation::montant, cents / 100.0);
            const uint8_t status = uint8_t(pick(3));
            // A book an accountant closes: every operation cleared on its day.
            op.Set(Operation::status, cleared ? uint8_t(kOpPointe) : status);
            if (cleared)
                op.Set(Operation::datePointe, dates[size_t(i)]);
            op.Set(Operation::categorie, int16_t(1 + pick(kCategories)));
            op.Set(Operation::mois, int16_t(CPGetMonth(dates[size_t(i)])));
            if (affectations > 0 && pick(5) != 0)
                op.Set(Operation::affectation, int16_t(1 + pick(affectations)));
            op.Set(Operation::tiers, int16_t(tiersId));
        },
        false);
}

// The account files and their company file "Livres.soc" in the folder.
inline void BenchWriteGroup(const std::filesystem::path& folder, int accounts, int operations, std::mt19937& random,
                            int affectations = 0, const char* tiers = nullptr, bool cleared = false)
{
    for (int k = 1; k <= accounts; ++k)
        WriteAccount(folder, k, operations, random, affectations, tiers, cleared);
    QLM3UserPreferences group(QLMUserServices{}, SpecOf(folder, "Livres.soc"));
    group.Open(true, false, true, false, true);
    AddCategories(*group.GetCategoriesSet());
    if (affectations > 0)
        AddAffectations(*group.GetAffectationsSet(), affectations);
    if (tiers) {
        UserTiers record;
        InitUserTiers(record);
        record.Set(UserTiers::type, uint8_t(1));
        group.GetTiersSet()->AddResource(group.GetTiersSet()->NewUniqueId(), CPPString(tiers).GetPtr(), &record,
                                         int32_t(sizeof record));
    }
    for (int k = 1; k <= accounts; ++k)
        group.AddCompte(SpecOf(folder, CompteName(k)), 0);
}

// The company file opened, then its accounts, every second one in dollars (110 USD = 100 EUR).
inline void BenchOpenGroup(const QLMUserServices& services, BenchContainer& container, const std::filesystem::path& folder,
                    int accounts, std::unique_ptr<QLM3UserPreferences>& group,
                    std::vector<std::unique_ptr<QLM3Compte>>& open)
{
    group = std::make_unique<QLM3UserPreferences>(services, SpecOf(folder, "Livres.soc"));
    group->Open(false, false, true, false, true);
    Devise usd;
    InitDevise(usd);
    usd.Set(Devise::taux, 1.0);
    usd.Set(Devise::base, 1.1);
    CPPString usdName("USD");
    group->GetDevisesSet()->AddResource(group->GetDevisesSet()->NewUniqueId(), usdName.GetPtr(), &usd,
                                        int32_t(sizeof usd));
    for (int k = 1; k <= accounts; ++k) {
        auto compte = std::make_unique<QLM3Compte>(&container, group.get(), BenchNoTotaux(),
                                                   SpecOf(folder, CompteName(k)));
        compte->OpenFile(false, true);
        if (k % 2 == 0)
            compte->SetDevise(DeviseCode::FromText("USD"));
        open.push_back(std::move(compte));
    }
}

// Clients "Client 1" to "Client n", ids 1 to n, in the set; then, in the open
// account, one operation in oneIn given one of them at random.
inline void BenchAddClients(CPResourceSet& set, int count)
{
    for (int i = 1; i <= count; ++i) {
        UserTiers tiers;
        InitUserTiers(tiers);
        tiers.Set(UserTiers::type, uint8_t(1));
        CPPString name(("Client " + std::to_string(i)).c_str());
        set.AddResource(ResID(i), name.GetPtr(), &tiers, int32_t(sizeof tiers));
    }
}
inline void BenchGiveClients(QLM3Compte& compte, int clients, int oneIn, std::mt19937& random)
{
    BenchAddClients(*compte.GetTiersSet(), clients);
    QLM3CompteBulkWrite bulk(compte);
    Operation op;
    uint32_t position = 0;
    for (int32_t i = 1; compte.GetOperationAt(i, op, position); ++i) {
        if (random() % uint32_t(oneIn) != 0)
            continue;
        op.Set(Operation::tiers, int16_t(1 + random() % uint32_t(clients)));
        compte.ChangeOperation(position, op);
    }
    bulk.End();
}

// A profiler started once the seeding is done finds the figures' work alone:
// the file QLM_BENCH_PAUSE_FILE names, when set, is made at that point.
inline void BenchSeedingDone()
{
    if (const char* path = std::getenv("QLM_BENCH_PAUSE_FILE"))
        if (std::FILE* f = std::fopen(path, "w"))
            std::fclose(f);
}

} // namespace
