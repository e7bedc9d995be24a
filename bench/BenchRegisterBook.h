// The book of the register benchmarks: an account file filled with many
// operations as a household keeps them (seven categories, rents among
// purchases, the three statuses, dates over four years), seeded so that every
// run sees the same book. Operation i has the data id i.
#pragma once

#include "bench/BenchBook.h"

#include <random>
#include <string>
#include <vector>

inline void BenchSeedRegister(QLM3Compte& compte, int operations)
{
    const std::vector<ResID> categories = BenchAddCategories(
        *compte.GetCategoriesSet(), {"Loyer", "Courses", "EDF", "Salaire", "Loisirs", "Voiture", "Santé"});
    std::mt19937 random(20261216);
    const CPDate today = CPGetCurrentDate();
    const int16_t year = CPGetYear(today);
    BenchWriteBook(compte, operations, [&](int i, Operation& op) {
        const std::string label = (i % 7 == 0 ? "Paiement loyer " : "Achat ") + std::to_string(i);
        op.SetText(Operation::libelle, std::string_view(label));
        op.Set(Operation::montant, double(int(random() % 200000) - 100000) / 100.0);
        const uint8_t status = uint8_t(random() % 3);
        op.Set(Operation::status, status);
        const CPDate date = CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12),
                                       int16_t(year - 3 + int(random() % 4)));
        op.Set(Operation::date, date);
        if (status == kOpPointe)
            op.Set(Operation::datePointe, date);
        op.Set(Operation::categorie, categories[random() % categories.size()]);
    });
}
