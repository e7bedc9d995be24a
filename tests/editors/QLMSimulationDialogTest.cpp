// The treasury simulation entry dialog: a calculation is stored with the
// entry only when confirmed, under the entry's own loan record once it has
// one, and a used limit date may not fall before the next date.
#include "editors/QLMSimulationDialog.h"

#include "records/OperationAutoRecords.h"
#include "tests/editors/QLMEntryDialogFixture.h"

namespace file_qlm_simulation_dialog_test {

namespace {

// Answers the loan calculation without opening it: RunPlacementEmprunt keeps what it was given,
// then either declines or writes back a duration, a unit and a result of 250. The constructors are
// inherited so that it is built like the plain scripted dialog.
class LoanAnsweringDialog : public QLMScripted<QLMSimulationDialog> {
public:
    using QLMScripted<QLMSimulationDialog>::QLMScripted;
    bool RunPlacementEmprunt(PlacementEmprunt& pe) override
    {
        // Copied before anything is written, so a test can see what the calculation opened on,
        // even when it is cancelled.
        seen = pe;
        if (!confirms)
            return false;
        pe.Set(PlacementEmprunt::duree, months);
        pe.Set(PlacementEmprunt::dureeUnit, uint8_t(5));
        pe.Set(PlacementEmprunt::resultat, 250.0);
        return true;
    }
    bool confirms = true;
    int32_t months = 24;
    PlacementEmprunt seen{};
};
using Scripted = QLMScripted<QLMSimulationDialog>;
using SimulationDialog = LoanAnsweringDialog;

int16_t Ok(CPDialog&) { return 1; }

class QLMSimulationDialogTest : public QLMEntryDialogTest {
protected:
    QLMSimulationDialogTest()
    {
        InitSimulation(record);
        record.Set(Simulation::next, Day(1, 3, 2026));
        record.SetText(Simulation::montant, std::string_view("100"));
    }

    // The record belongs to the fixture and the dialog to the test, so several dialogs in a row
    // can work on what the one before stored.
    bool Run(SimulationDialog& dialog, std::deque<SimulationDialog::Step> steps)
    {
        dialog.steps = std::move(steps);
        Str255 name;
        CPSetPString(name, "Crédit auto");
        return dialog.Run(name, record);
    }

    CPResourceSet& Loans() { return *compte->GetPlacementEmpruntSet(); }

    Simulation record;
};

} // namespace

TEST_F(QLMSimulationDialogTest, ACancelledCalculationChangesNothingAndAConfirmedOneIsKeptUnderOneId)
{
    {
        SimulationDialog dialog(entryGroup, *compte);
        dialog.confirms = false;
        // Item 32 leads to RunPlacementEmprunt; its refusal must leave the amount at 100, and no
        // loan record, once the dialog itself is confirmed.
        ASSERT_TRUE(Run(dialog, {[](Scripted&) { return int16_t(32); }, Ok}));
        EXPECT_EQ(record.TextView(Simulation::montant), "100");
        EXPECT_EQ(record.Get(Simulation::hasNbrLimit), 0);
        EXPECT_EQ(record.Get(Simulation::placementEmpruntID), 0);
        EXPECT_EQ(Loans().CountResources(), 0);
    }
    // Zero stands for no loan yet; the first pass learns the id and the second must find the same
    // one.
    ResID id = 0;
    for (const int32_t months : {24, 36}) {
        SimulationDialog dialog(entryGroup, *compte);
        dialog.months = months;
        ASSERT_TRUE(Run(dialog, {[](Scripted&) { return int16_t(32); }, Ok}));
        EXPECT_EQ(record.Get(Simulation::numberLimit), months);
        EXPECT_EQ(record.Get(Simulation::periodeUnit), 5);
        EXPECT_EQ(record.TextView(Simulation::montant), "250,00");
        if (id == 0) {
            id = record.Get(Simulation::placementEmpruntID);
            ASSERT_NE(id, 0);
        } else {
            // The second calculation opened on the first and rewrote it.
            EXPECT_EQ(dialog.seen.Get(PlacementEmprunt::duree), 24);
            EXPECT_EQ(record.Get(Simulation::placementEmpruntID), id);
        }
        // Still one record after 36 months replaces 24: a second calculation that added a record
        // instead of rewriting it would leave the first one behind.
        EXPECT_EQ(Loans().CountResources(), 1);
        PlacementEmprunt stored;
        Loans().ReadResource(id, &stored, int32_t(sizeof(stored)));
        EXPECT_EQ(stored.Get(PlacementEmprunt::duree), months);
    }
}

TEST_F(QLMSimulationDialogTest, AUsedLimitDateMayNotFallBeforeTheNextDate)
{
    SimulationDialog dialog(entryGroup, *compte);
    // The next date is 1 March 2026, so 1 February is refused and the dialog stays open for the
    // following step; 1 March 2027 is accepted.
    ASSERT_TRUE(Run(dialog, {[](Scripted& d) { return QLMPick(d, 23, 1); },
                             [](Scripted& d) { return QLMType(d, 24, "01/02/2026"); },
                             // Refused; a later one passes.
                             Ok, [](Scripted& d) { return QLMType(d, 24, "01/03/2027"); }, Ok}));
    EXPECT_EQ(record.Get(Simulation::hasDateLimit), 1);
    EXPECT_EQ(record.Get(Simulation::dateLimit), Day(1, 3, 2027));
    EXPECT_EQ(record.Get(Simulation::nextDay), 1);
}

}  // namespace file_qlm_simulation_dialog_test
