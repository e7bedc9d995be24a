// What the display benchmarks share: the display tests' recording peers and
// the real menu definitions, with a seeded account file of many operations
// whose totals park its rows, as in the program.
#pragma once

#include "account/QLMCompteTotaux.h"
#include "bench/BenchRegisterBook.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "documents/QLM3Compte.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"

struct BenchDisplayAccount {
    BenchDisplayAccount(const CPFileSpec& spec, int operations)
        : compte(nullptr, nullptr, [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); }, spec)
    {
        factory.menuBar.AddMenu("Fichier", 1);
        factory.menuBar.AddMenu("Édition", 2);
        factory.menuBar.AddMenu("Fenêtres", 3);
        compte.OpenFile(true, true);
        BenchSeedRegister(compte, operations);
    }

    QLMDisplayTestFactory factory;
    QLMMenuDefinitions definitions;
    QLM3Compte compte;
};
