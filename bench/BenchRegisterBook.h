// The book of the register benchmarks: an account file filled with many
// operations as a household keeps them (seven categories, rents among
// purchases, the three statuses, dates over four years), seeded so that every
// run sees the same book. Operation i has the data id i.
#pragma once

#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/Categorie.h"
#include "storage/CPResourceSet.h"

#include <random>
#include <string>
#include <vector>

inline void BenchSeedRegister(QLM3Compte& compte, int operations)
{
    std::vector<ResID> categories;
    for (const char* name : {"Loyer", "Courses", "EDF", "Salaire", "Loisirs", "Voiture", "Santé"}) {
        Categorie c;
        InitCategorie(c);
        Str255 text;
        CPSetPString(text, name);
        const ResID id = compte.GetCategoriesSet()->NewUniqueId();
        compte.GetCategoriesSet()->AddResource(id, text, &c, int32_t(sizeof(c)));
        categories.push_back(id);
    }
    std::mt19937 random(20261216);
    const CPDate today = CPGetCurrentDate();
    const int16_t year = CPGetYear(today);
    {
        QLM3CompteBulkWrite bulk(compte);
        for (int i = 0; i < operations; ++i) {
            Operation op;
            InitOperation(op);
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
            CompteDataHeader h = op.Get(Operation::header);
            h.Set(CompteDataHeader::dataID, i + 1);
            op.Set(Operation::header, h);
            uint32_t position = 0;
            compte.AddOperation(op, position, true);
        }
        bulk.End();
    }
}
