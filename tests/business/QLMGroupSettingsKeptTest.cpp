// Two windows of the company hold the same settings record at once: a module or display in each, the settings
// page beside them. Each gives back only what it changed itself, over the record as the company holds it when it
// goes: the change made in one is kept when the other closes, on the file as a kill leaves it and after a restart.
#include "analyses/QLMUserAffectations.h"
#include "analyses/QLMUserBilan.h"
#include "analyses/QLMUserBilanCroise.h"
#include "analyses/QLMUserBudget.h"
#include "analyses/QLMUserFiltres.h"
#include "business/analysis/QLMUserAffaires.h"
#include "business/analysis/QLMUserTdB.h"
#include "business/records/QLMUserTiers.h"
#include "business/vat/QLMUserTVA.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <functional>
#include <memory>

namespace file_qlm_group_settings_kept_test {

namespace fs = std::filesystem;

class GroupSettingsKept : public QLM3UserTest {
protected:
    GroupSettingsKept() { auto created = Open(true); }

    // The company file as a kill leaves it, opened.
    std::unique_ptr<QLM3UserPreferences> Killed()
    {
        const fs::path killed = fDir / "tue";
        fs::remove_all(killed);
        QLMCopyAsAKillLeavesThem(fDir, killed);
        auto copy = std::make_unique<QLM3UserPreferences>(Services(), Spec("tue/Maison.soc"));
        copy->Open(false, false, true, false, true);
        return copy;
    }
};

using P = QLMUserCalculTVAPrefs;

std::string Options(QLMUserPreferences& group)
{
    P stored;
    group.GetCalculTVAPrefs(stored);
    return "declarations " + std::to_string(stored.Get(P::showDeclarations)) + " encours " +
           std::to_string(stored.Get(P::showEncours)) + " previsionnel " + std::to_string(stored.Get(P::previsionnel)) +
           " dom " + std::to_string(stored.Get(P::dom)) + " frequence " + std::to_string(stored.Get(P::frequence));
}

// Two VAT returns open, one made forecast, the other without its outstanding lines, and the settings page ticking
// "Opérations réalisées dans les DOM" and choosing quarters while both are open: each keeps what it did, whichever
// closes first.
TEST_F(GroupSettingsKept, TwoVATReturnsAndTheSettingsPageKeepEachOthersChanges)
{
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "the first return closes first" : "the second return closes first");
        auto group = Open(false);
        P start;
        group->GetCalculTVAPrefs(start);
        start.Set(P::showDeclarations, uint8_t(1));
        start.Set(P::showEncours, uint8_t(1));
        start.Set(P::previsionnel, uint8_t(0));
        start.Set(P::dom, uint8_t(0));
        start.Set(P::frequence, uint8_t(0));
        group->SetCalculTVAPrefs(start);
        auto first = std::make_unique<QLMUserTVA>(*group);
        auto second = std::make_unique<QLMUserTVA>(*group);
        first->DoCommand(kTVAPrevisionnelCommand);
        second->DoCommand(kTVAShowEncoursCommand);
        P page;
        group->GetCalculTVAPrefs(page);
        page.Set(P::dom, uint8_t(1));
        page.Set(P::frequence, uint8_t(1));
        group->SetCalculTVAPrefs(page);
        EXPECT_EQ(Options(*Killed()), "declarations 1 encours 1 previsionnel 0 dom 1 frequence 1") << "after a kill";
        (firstGoesFirst ? first : second).reset();
        (firstGoesFirst ? second : first).reset();
        const std::string wanted = "declarations 1 encours 0 previsionnel 1 dom 1 frequence 1";
        EXPECT_EQ(Options(*group), wanted);
        EXPECT_EQ(Options(*Killed()), wanted) << "after a kill";
        group.reset();
        EXPECT_EQ(Options(*Open(false)), wanted) << "after a restart";
    }
}

// A table of the group's as it would be shown, without its currency menu.
template <class Table>
class Shown : public Table {
public:
    using Table::Table;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
};

QLMAnalyseFrame& Frame(QLMUserModule& module) { return dynamic_cast<QLMAnalyseFrame&>(module); }

// A kind of table: how it is made, and its mode (the lines' mode but where the table has its own).
struct AnalysisCase {
    const char* name;
    std::function<std::unique_ptr<QLMUserModule>(QLMUserPreferences&, bool registered)> make;
    std::function<int16_t(QLMUserModule&)> getMode = [](QLMUserModule& m) { return Frame(m).GetLineMode(); };
    std::function<void(QLMUserModule&, int16_t)> setMode = [](QLMUserModule& m, int16_t mode) {
        Frame(m).SetLineMode(mode);
    };
    int16_t modes = 5;
};

template <class Table>
AnalysisCase Plain(const char* name)
{
    return {name, [](QLMUserPreferences& g, bool registered) -> std::unique_ptr<QLMUserModule> {
                return std::make_unique<Shown<Table>>(g, registered);
            }};
}

template <class Table, class Owner>
AnalysisCase Moded(const char* name, int16_t (Owner::*get)() const, void (Owner::*set)(int16_t), int16_t modes)
{
    AnalysisCase c = Plain<Table>(name);
    c.getMode = [get](QLMUserModule& m) { return (dynamic_cast<Owner&>(m).*get)(); };
    c.setMode = [set](QLMUserModule& m, int16_t mode) { (dynamic_cast<Owner&>(m).*set)(mode); };
    c.modes = modes;
    return c;
}

// The period and the lines' mode the table of that kind reads from the group.
std::string Stored(const AnalysisCase& c, QLMUserPreferences& group)
{
    auto table = c.make(group, false);
    uint16_t fm = 0, fy = 0, lm = 0, ly = 0;
    Frame(*table).GetPeriod().GetStartMonth(fm, fy);
    Frame(*table).GetPeriod().GetEndMonth(lm, ly);
    return std::to_string(fm) + "/" + std::to_string(fy) + "-" + std::to_string(lm) + "/" + std::to_string(ly) +
           " mode " + std::to_string(c.getMode(*table));
}

// The same table in two windows: one moves the period, the other changes the lines' mode; whichever closes first,
// both changes stay, in the group, on the file a kill leaves and after a restart.
TEST_F(GroupSettingsKept, TwoWindowsOfOneTableKeepEachOthersChanges)
{
    const AnalysisCase cases[] = {
        Plain<QLMUserAffectations>("Affectations"),
        Plain<QLMUserBilanCroise>("Suivi croisé"),
        Moded<QLMUserBudget>("Budget", &QLMUserBudget::GetBudgetMode, &QLMUserBudget::SetBudgetMode, 6),
        Plain<QLMUserFiltres>("Filtres"),
        Plain<QLMUserAffaires>("Affaires"),
        Moded<QLMUserTdB>("Tableau de bord", &QLMUserTdB::GetDisplayMode, &QLMUserTdB::SetDisplayMode, 4),
        {"Résultat par mois",
         [](QLMUserPreferences& g, bool registered) -> std::unique_ptr<QLMUserModule> {
             return std::make_unique<Shown<QLMUserBilan>>(g, QLMUserBilan::kResult, g.GetCategoriesSet(), registered);
         }},
        {"Clients",
         [](QLMUserPreferences& g, bool registered) -> std::unique_ptr<QLMUserModule> {
             return std::make_unique<Shown<QLMUserClients>>(g, registered);
         }},
    };
    for (const AnalysisCase& c : cases) {
        for (const bool periodGoesFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (periodGoesFirst ? ", the period's window closes first"
                                                                : ", the mode's window closes first"));
            auto group = Open(false);
            const CPMonthPeriod moved(3, 2025, 8, 2025);
            int16_t mode = 0;
            {
                auto period = c.make(*group, true);
                auto lines = c.make(*group, true);
                mode = int16_t(c.getMode(*lines) % c.modes + 1);
                Frame(*period).SetPeriod(moved);
                c.setMode(*lines, mode);
                (periodGoesFirst ? period : lines).reset();
                (periodGoesFirst ? lines : period).reset();
            }
            const std::string wanted = "3/2025-8/2025 mode " + std::to_string(mode);
            EXPECT_EQ(Stored(c, *group), wanted);
            EXPECT_EQ(Stored(c, *Killed()), wanted) << "after a kill";
            group.reset();
            EXPECT_EQ(Stored(c, *Open(false)), wanted) << "after a restart";
        }
    }
}

} // namespace file_qlm_group_settings_kept_test
