// What the sales-document benchmarks share: file specs of the benchmark
// folder's paths, times printed beside their targets, and a company file's
// clients and seeded documents.
#pragma once

#include "bench/BenchAccount.h"
#include "bench/BenchTarget.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "group/QLM3UserPreferences.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

inline CPFileSpec BenchSpecOf(const std::filesystem::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

// The best and median of sorted times (BenchTimes), the median held to
// target ms, or the best when asked: the least of many runs of a step of a
// few hundredths of a millisecond, whose median follows the machine's other
// work more than the step's.
inline void BenchPrintTimes(const char* what, const std::vector<double>& times, double target, bool best = false)
{
    const double held = best ? times.front() : times[times.size() / 2];
    std::string name(what);
    if (!name.empty() && name.back() == ':')
        name.pop_back();
    std::printf("%-52s best %8.3f ms, median %8.3f ms (%s: %s)\n", what, times.front(), times[times.size() / 2],
                best ? "best" : "median", BenchTarget(name + (best ? ", best" : ", median"), held, target).c_str());
}

// Clients 1000 on, named "Client n" in an order apart from their ids.
inline std::vector<ResID> BenchAddClients(QLMUserPreferences& group, int count)
{
    Str255 name;
    std::vector<ResID> clients;
    for (int c = 0; c < count; ++c) {
        UserTiers tiers{};
        tiers.Set(UserTiers::type, uint8_t(1));
        const ResID id = ResID(1000 + c);
        group.GetTiersSet()->AddResource(id, CPSetPString(name, "Client " + std::to_string((c * 7919) % 1000)),
                                         &tiers, int32_t(sizeof tiers));
        clients.push_back(id);
    }
    return clients;
}

// Documents "F100000" on, of every stage, of seeded clients, dates in 2025 and 2026 and totals (every fiftieth
// 1,000.00 HT), each with that many lines; stored is told each document's reference.
inline void BenchAddDocuments(QLM3UserPreferences& group, const std::vector<ResID>& clients, int count, int lines,
                              const std::function<void(int document, uint32_t reference)>& stored = {})
{
    std::mt19937 random(12);
    for (int d = 0; d < count; ++d) {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        // Appended: GCC 12 warns of a literal put before a temporary string (-Wrestrict).
        const std::string numero = std::string("F").append(std::to_string(100000 + d));
        f.header.SetText(FactureHeader::numero, std::string_view(numero));
        f.header.Set(FactureHeader::etat, uint8_t(1 + d % 3));
        f.header.Set(FactureHeader::client, int16_t(clients[random() % clients.size()]));
        f.header.Set(FactureHeader::date, CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12),
                                                     int16_t(2025 + random() % 2)));
        const double ht = d % 50 == 0 ? 1000.0 : double(random() % 500000) / 100.0;
        f.header.Set(FactureHeader::total_ht, ht);
        f.header.Set(FactureHeader::total_tva, ht * 0.2);
        f.header.Set(FactureHeader::total_ttc, ht * 1.2);
        f.header.Set(FactureHeader::solde, ht * 1.2);
        for (int l = 0; l < lines; ++l) {
            LigneFacture line;
            InitLigneFacture(line);
            const std::string reference = std::string("R").append(std::to_string(l));
            line.SetText(LigneFacture::reference, std::string_view(reference));
            line.SetText(LigneFacture::libelle, std::string_view("Ligne " + std::to_string(l)));
            line.Set(LigneFacture::quantity, 1.0 + l);
            line.Set(LigneFacture::pu, ht / lines / (1.0 + l));
            f.lignes.push_back(line);
        }
        uint32_t position = 0;
        group.AddFacture(f, position, false);
        if (stored)
            stored(d, position);
    }
}
