// The clients' (3034) and suppliers' (3044) statement displays: where the
// third party comes from when the display is shown, what the choice offers
// and leaves, the accounts opened before the statement renders, and the
// state the display leaves.
#include "mainwindow/group/QLMMainWindowGroupeCompteTiersDisplay.h"

#include "app/QLMDisplayState.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "records/UserTiersRecords.h"
#include "ui/CPMenuResourceSet.h"

#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/mainwindow/QLMPreviewDisplayFixture.h"

#include <gtest/gtest.h>

namespace file_qlm_main_window_groupe_compte_tiers_display_test {

// The choice recorded and answered as told instead of shown.
template <class Display>
class Answered : public Display {
public:
    using Display::Display;
    // The id comes in holding the current third party and goes out changed only with a true
    // return; an answer of 0 returns false and leaves it alone, as a cancelled dialog would.
    bool AskTiers(ConstStringPtr prompt, CPMenuResourceSet& subset, int16_t& id) override
    {
        prompts.push_back(CPPStringToUTF8String(prompt));
        offered = subset.CountResources();
        preselected = id;
        if (answer == 0)
            return false;
        id = answer;
        return true;
    }
    std::vector<std::string> prompts;
    // Minus one means never asked, which keeps it apart from 0, a choice shown with nothing in it.
    int32_t offered = -1;
    int16_t preselected = -1;
    int16_t answer = 0;
};
using Client = Answered<QLMMainWindowGroupeCompteClientDisplay>;
using Supplier = Answered<QLMMainWindowGroupeCompteFournisseurDisplay>;

class GroupeCompteTiersDisplay : public QLMGroupeDisplayTest {
protected:
    // Two third parties of type 1 and one of type 2, so the client choice offers 2 and the
    // supplier choice 1.
    GroupeCompteTiersDisplay()
    {
        dupont = AddTiers("Dupont SA", 1);
        durand = AddTiers("Durand", 1);
        martin = AddTiers("Martin", 2);
    }
    ResID AddTiers(const char* name, uint8_t type)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        return AddGroupRecord(*group.GetTiersSet(), name, t);
    }
    // An account of the group, not open, with a receipt of Dupont SA.
    void AddClosedAccountWithAReceipt()
    {
        // The container keeps compte under the path of this spec and the group gets the same spec,
        // so the group's entry leads to this very object.
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        group.AddCompte(spec, 0);
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, uint8_t(1));
        // The account has a third party set of its own: the operation carries the id from that
        // set, which need not equal dupont. What the two records share is the name.
        const ResID own = AddGroupRecord(*compte.GetTiersSet(), "Dupont SA", t);
        Operation op;
        InitOperation(op);
        op.Set(Operation::montant, 120.0);
        op.Set(Operation::tiers, int16_t(own));
        op.Set(Operation::date, CPMakeDate(3, 3, 2025));
        op.Set(Operation::status, uint8_t(kOpEngage));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    template <class Display>
    std::unique_ptr<Display> Make(int16_t id, const QLMDisplayState* state, int16_t answer = 0)
    {
        // The answer has to be in place before the display is refreshed or given its state,
        // because the question is asked during that call; set later, the question would find 0 and
        // count as cancelled. A null state stands for a first showing.
        auto display = std::make_unique<Display>(*shown.window, 6, id, *shown.area, *face, group);
        display->answer = answer;
        if (state)
            display->ApplyDisplayState(*state);
        else
            display->Refresh();
        return display;
    }

    QLMTestPDFService pdf;
    QLMPreviewDisplayWindow shown{"qlm-groupe-compte-tiers-"};
    QLMTestCompte compte{&container, &group, "Courant"};
    ResID dupont = 0, durand = 0, martin = 0;
};

// Each row gives the sources present and the one that must win. In the fourth, dupont is pending
// while the state holds durand with its flag at 1: dupont is used and nothing is asked. The
// question comes up only when nothing is pending and no state has its flag set.
TEST_F(GroupeCompteTiersDisplay, TheClientIsTheHandedOverOneThenTheStatesElseTheChosenOne)
{
    AddClosedAccountWithAReceipt();
    struct Case {
        const char* shown;
        bool withState;
        uint8_t stateFlag;
        int16_t stateTiers;
        bool pending;
        size_t asked;
        int16_t answer; // 0 cancels
        ResID used;
    } cases[] = {
        {"first, pending", false, 0, 0, true, 0, 0, dupont},
        {"first, none pending, chosen", false, 0, 0, false, 1, int16_t(durand), durand},
        {"first, none pending, cancelled", false, 0, 0, false, 1, 0, 0},
        {"again, pending beside a state", true, 1, int16_t(durand), true, 0, 0, dupont},
        {"again, the state's", true, 1, int16_t(durand), false, 0, 0, durand},
        {"again, the state's none", true, 1, 0, false, 0, 0, 0},
        {"again, a state without third party", true, 0, 0, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Handed over before the display is made, since showing it is what takes the id.
        if (c.pending)
            shown.window->SetHandOverId(int16_t(dupont));
        QLMDisplayState state;
        state.tiersFlag = c.stateFlag;
        state.tiers = c.stateTiers;
        auto display = Make<Client>(3034, c.withState ? &state : nullptr, c.answer);
        EXPECT_EQ(display->prompts.size(), c.asked) << c.shown;
        EXPECT_EQ(display->GetReport().GetTiers(), c.used) << c.shown;
        // Dupont SA alone has an operation, so its statement has one page. Durand is a valid
        // client with 0 pages, the same count as no third party at all.
        EXPECT_EQ(static_cast<QLMMainWindowPrintPreviewDisplay&>(*display).GetRenderedPageCount(), c.used == dupont ? 1 : 0) << c.shown;
        int16_t left = 0;
        // An id still waiting here would also be picked up by the next row and spoil its expected
        // source.
        EXPECT_FALSE(shown.window->TakeHandOverId(left)) << c.shown << ": taken once";
        std::unique_ptr<QLMDisplayState> kept = display->NewDisplayState();
        // The flag is 1 even after a cancel, with 0 as the third party. Given back to a display,
        // such a state is the sixth row: no third party, and no second question.
        EXPECT_EQ(kept->tiersFlag, 1) << c.shown;
        EXPECT_EQ(kept->tiers, int16_t(c.used)) << c.shown;
    }
    // The statement's account was opened without a window.
    EXPECT_TRUE(compte.IsOpen());
    EXPECT_EQ(container.shown, 0);
}

TEST_F(GroupeCompteTiersDisplay, SettingsOfferTheClientsOrTheSuppliersAndACancelChangesNothing)
{
    // With no state, nothing pending and an answer of 0, the display asks once while being shown
    // and is left without a client.
    auto client = Make<Client>(3034, nullptr);
    ASSERT_EQ(client->prompts.size(), 1u);
    EXPECT_EQ(client->prompts[0], "Sélectionnez un client :");
    EXPECT_EQ(client->offered, 2);
    EXPECT_EQ(static_cast<QLMMainWindowPrintPreviewDisplay&>(*client).GetRenderedPageCount(), 0);
    // "Réglages" asks again, the current client preselected; chosen, it renders.
    client->answer = int16_t(durand);
    ASSERT_TRUE(client->ExecuteCommand(941));
    ASSERT_EQ(client->prompts.size(), 2u);
    EXPECT_EQ(client->GetReport().GetTiers(), durand);
    // Counted after Durand's statement, so any rendering caused by the cancelled question below
    // would show as a difference.
    const int renderings = pdf.renderings;
    client->answer = 0;
    client->ExecuteCommand(941);
    // Recorded on entry to the question, before the answer, so a cancel still tells which client
    // was proposed.
    EXPECT_EQ(client->preselected, int16_t(durand));
    EXPECT_EQ(client->GetReport().GetTiers(), durand) << "cancelled";
    EXPECT_EQ(pdf.renderings, renderings);

    auto supplier = Make<Supplier>(3044, nullptr, int16_t(martin));
    ASSERT_EQ(supplier->prompts.size(), 1u);
    EXPECT_EQ(supplier->prompts[0], "Sélectionnez un fournisseur :");
    EXPECT_EQ(supplier->offered, 1);
    EXPECT_EQ(supplier->GetReport().GetTiers(), martin);
    const std::string title = CPPStringToUTF8String(static_cast<CPPrintPreview&>(*supplier).GetTitle());
    EXPECT_TRUE(title.starts_with("Situation Fournisseur")) << title;
}

TEST_F(GroupeCompteTiersDisplay, AGroupWithoutSupplierOffersAnEmptyChoice)
{
    // Martin is the one third party of type 2. The choice is still put to the user, hence 0 and
    // not the initial -1, and its cancel leaves no supplier.
    group.GetTiersSet()->DeleteResource(martin);
    auto supplier = Make<Supplier>(3044, nullptr);
    EXPECT_EQ(supplier->offered, 0);
    EXPECT_EQ(supplier->GetReport().GetTiers(), 0);
}

} // namespace file_qlm_main_window_groupe_compte_tiers_display_test
