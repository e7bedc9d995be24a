// The treasury module's simulation items over an account file of 100
// category targets (each switched on, so weekly over the 1825 days) and 50
// automatic operations (monthly, switched on): the items loaded and their
// flows added to the simulated balance, the step the curve's first showing
// of the simulations takes.
// Usage: bench_tresor_simu [categories] [automatic operations] [folder]
#include "account/QLMCompteTotaux.h"
#include "account/tresor/QLMCompteTresor.h"
#include "bench/BenchAccount.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/Categorie.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <class R>
ResID Add(CPResourceSet* set, const std::string& name, const R& record)
{
    const ResID id = set->NewUniqueId();
    Str255 text;
    CPSetPString(text, name);
    set->AddResource(id, text, &record, int32_t(sizeof(record)));
    return id;
}

// The simulation set's record that keeps an item of that kind switched on.
void SwitchOn(QLMCompte& compte, uint8_t kind, ResID id)
{
    Simulation marker;
    InitSimulation(marker);
    marker.Set(Simulation::type, kind);
    marker.Set(Simulation::resID, id);
    Add(compte.GetSimulationsSet(), "", marker);
}

} // namespace

int main(int argc, char** argv)
{
    const int categories = argc > 1 ? std::atoi(argv[1]) : 100;
    const int autos = argc > 2 ? std::atoi(argv[2]) : 50;
    const std::filesystem::path folder = BenchFolder(argc, argv, 3, "tresor");
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / "Tresorerie.cpt").string(), spec);
    const auto totaux = [](QLMCompte& c) { return std::unique_ptr<QLMCompteTotauxHooks>(new QLMCompteTotaux(c)); };
    QLM3Compte compte(nullptr, nullptr, totaux, spec);
    compte.OpenFile(true, true);
    const CPDate today = CPGetCurrentDate();
    for (int i = 0; i < categories; ++i) {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::objectif, double(100 + 10 * i));
        SwitchOn(compte, 2, Add(compte.GetCategoriesSet(), "Catégorie " + std::to_string(i), c));
    }
    for (int i = 0; i < autos; ++i) {
        OperationAuto a;
        InitOperationAuto(a);
        a.Set(OperationAuto::next, CPDateAdd(today, int16_t(i % 28), kTimeUnitDays));
        a.Set(OperationAuto::periode, int16_t(1));
        a.Set(OperationAuto::periodeUnit, uint8_t(kTimeUnitMonths));
        a.SetText(OperationAuto::montant, std::string_view(std::to_string(20 + i)));
        SwitchOn(compte, 1, Add(compte.GetOpAutosSet(), "Automatique " + std::to_string(i), a));
    }
    uint32_t flows = 0, items = 0;
    const std::vector<double> times = BenchTimes(5, [&] {
        QLMCompteTresor tresor(compte, false);
        tresor.ShowSimulations(true);
        flows = tresor.GetSimulationCumul().GetCount();
        items = tresor.GetItems().GetCount();
    });
    const double median = times[times.size() / 2];
    std::printf("simulation items loaded: %u items, %u flow dates: best %.1f ms, median %.1f ms (%s)\n", items, flows,
                times.front(), median, BenchTarget("treasury simulation items loaded, median", median, 200).c_str());
    std::printf("peak memory: %ld MiB\n", PeakResidentKiB() / 1024);
    if (!BenchFolderGiven(argc, argv, 3))
        std::filesystem::remove_all(folder);
    return 0;
}
