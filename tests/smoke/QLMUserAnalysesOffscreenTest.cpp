// The group's allocations by month and its cross balance, which no display
// hosts, each in an application window of its own with the application's
// table view, on the Qt peers offscreen: the window's title follows the VAT
// choice and the range, the view follows the columns and the line modes, and
// a cell opens the operations behind it, rows and columns swapped or not.
#include "analyses/QLMUserAffectations.h"
#include "analyses/QLMUserBilanCroise.h"
#include "app/QLMTableView.h"
#include "core/CPDate.h"
#include "records/CategorieRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMUserTableFilters.h"
#include "tests/smoke/QLMOffscreenGroup.h"

#include <gtest/gtest.h>

namespace QLMUserAnalysesOffscreenTest {

namespace {

// The details the cells open, kept with the operations they list.
class Details : public QLMTestUserFilters {
public:
    Details() : fPrevious(QLMSetUserDetails(this)) {}
    ~Details() override { QLMSetUserDetails(fPrevious); }
    bool NewUserDetail(QLMUserPreferences&, CPCellViewer* viewer, CPModelObject*, const QLMAmountDetailRequest&) override
    {
        auto* filter = dynamic_cast<QLMDetailFilter*>(viewer);
        if (!filter) {
            delete viewer;
            return false;
        }
        last = std::make_unique<QLMDetailRecorder>();
        last->Open(std::unique_ptr<QLMDetailFilter>(filter));
        return true;
    }
    std::unique_ptr<QLMDetailRecorder> last;

private:
    QLMUserDetails* fPrevious;
};

// A group analysis in its own window with the application's table view,
// whose cells open their operations through the module.
template <class Module>
class Hosted : public Module {
public:
    Hosted(QLMUserPreferences& group, QLMContainer* application)
        : Module(group, true), fHost(*this), fApplication(application)
    {
    }
    ~Hosted() override { CloseView(); }
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }

    QLMTableView& Show()
    {
        if constexpr (requires { this->OpenBilanCroiseWindow(nullptr); })
            this->OpenBilanCroiseWindow(nullptr);
        else
            this->OpenAffectationsWindow(nullptr);
        CPWindow* window = this->GetWindow();
        fView = std::make_unique<View>(*this, fHost, fApplication, window);
        fView->CreateViews(window, window);
        this->SetTableView(fView.get());
        return *fView;
    }
    void CloseView()
    {
        this->SetTableView(nullptr);
        fView.reset();
    }
    std::string WindowTitle() const
    {
        Str255 title;
        this->GetWindow()->GetTitle(title);
        return CPPStringToUTF8String(title);
    }

private:
    class Host : public QLMTableModule {
    public:
        explicit Host(Module& module) : fModule(module) {}
        CPWindowOwner* GetWindowOwner() override { return &fModule; }
        int16_t GetReferenceCurrency() const override
        {
            return fModule.GetGroup().GetDeviseIdByCode(fModule.GetGroup().GetMainDeviseCode());
        }
        int16_t GetCurrency() const override { return fModule.GetGroup().GetDeviseIdByCode(fModule.GetCurrency()); }

    private:
        Module& fModule;
    };
    class View : public QLMTableView {
    public:
        View(Module& module, Host& host, QLMContainer* application, CPWindow* window)
            : QLMTableView(host, application, nullptr, module.GetModuleId(), nullptr, nullptr,
                           &module.GetAnalyseTable(), &module.GetAnalyseTopLeft(), &module.GetAnalyseColumns(),
                           &module.GetAnalyseRows(), window, window, 3, 0, 32, 940, 400, 0),
              fModule(module)
        {
        }
        int32_t OpenCell(int16_t column, int16_t line, int16_t value, bool) override
        {
            const CPTableCell cell = ToTableCell(column, line);
            return fModule.OpenCellDetail(cell.first, cell.second, value) ? 1 : 0;
        }

    private:
        Module& fModule;
    };

    Host fHost;
    QLMContainer* fApplication;
    std::unique_ptr<View> fView;
};

class AnalysesOffscreen : public QLMOffscreenGroup {
protected:
    AnalysesOffscreen() : QLMOffscreenGroup("qlm-analyses-qt-")
    {
        int16_t position = 0;
        EXPECT_TRUE(group.FindCompteIndex(courant, position));
        group.SetCompteOfKind(position, 5, true);
        courant.OpenDocument();
        Categorie loyer;
        InitCategorie(loyer);
        loyer.Set(Categorie::type, uint8_t(1));
        AddGroupRecord(*group.GetCategoriesSet(), "Loyer", loyer, 20);
        chantierA = AddGroupRecord(*group.GetAffectationsSet(), "Chantier A", Affectation{}, 7);
        // The account's own ids differ from the group's.
        const ResID courantLoyer = AddGroupRecord(*courant.GetCategoriesSet(), "Loyer", loyer, 31);
        const ResID courantA = AddGroupRecord(*courant.GetAffectationsSet(), "Chantier A", Affectation{}, 3);
        Add(-800, -100, courantLoyer, courantA);
        Add(-50, 0, 0, courantA);
        Add(-20, 0, 0, 0);
        const PeriodRec year{CPMakeDate(1, 1, 2024), CPMakeDate(31, 12, 2024)};
        QLMCompteAffectationsPrefs affectations;
        InitQLMCompteAffectationsPrefs(affectations);
        InitQLMCompteAffectationsPrefsDefaults(affectations);
        affectations.Set(QLMCompteAffectationsPrefs::period, year);
        group.SetAffectationsPrefs(affectations);
        QLMCompteBilanCroisePrefs croise;
        InitQLMCompteBilanCroisePrefs(croise);
        InitQLMCompteBilanCroisePrefsDefaults(croise);
        croise.Set(QLMCompteBilanCroisePrefs::period, year);
        group.SetBilanCroisePrefs(croise);
    }
    // In March 2024, engaged.
    void Add(double montant, double tva, ResID categorie, ResID affectation)
    {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view("x"));
        op.Set(Operation::montant, montant);
        op.Set(Operation::status, kOpEngage);
        op.Set(Operation::montantTva, tva);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::date, CPMakeDate(10, 3, 2024));
        op.Set(Operation::mois, int16_t(3));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    static void Swap(QLMTableView& view, bool swapped)
    {
        CPTableDisplaySettings settings;
        view.GetDisplayInfos(settings);
        settings.swapped = swapped;
        view.SetDisplayInfos(settings);
    }

    CPRecordingPresenter presenter;
    Details details;
    ResID chantierA = 0;
};

TEST_F(AnalysesOffscreen, TheAllocationsWindowFollowsItsVatChoiceColumnsAndCells)
{
    Hosted<QLMUserAffectations> module(group, application.get());
    QLMTableView& view = module.Show();
    EXPECT_EQ(module.WindowTitle(), "Ma soci\xC3\xA9t\xC3\xA9 (Suivi des affectations par mois) - HT");
    module.DoCommand(kAnalyseTTCCommand);
    EXPECT_EQ(module.WindowTitle(), "Ma soci\xC3\xA9t\xC3\xA9 (Suivi des affectations par mois) - TTC");

    // Twelve months and "Total", then the average, the objective and the gap.
    EXPECT_EQ(view.CountColumns(), 13);
    module.DoCommand(kAnalyseSummaryCommand);
    EXPECT_EQ(view.CountColumns(), 16);
    module.SetDisplayMode(3);
    EXPECT_EQ(view.GetValueLineCount(), 3);
    module.SetDisplayMode(1);

    // March's cell lists Chantier A's two operations; the objective's asks the objective.
    EXPECT_NE(view.OpenCell(3, 1, 0, true), 0);
    ASSERT_NE(details.last, nullptr);
    EXPECT_EQ(details.last->Amounts(kDetailOperation).size(), 2u);
    presenter.typed = "-2*500";
    EXPECT_EQ(view.OpenCell(15, 1, 0, true), 0);
    EXPECT_EQ(presenter.asked.back(), "Objectif mensuel pour Chantier A (ex: -1000) ?");
    EXPECT_DOUBLE_EQ(module.ReadObjective(chantierA), -1000);
    // Swapped, the allocation is the view's column.
    Swap(view, true);
    details.last.reset();
    EXPECT_NE(view.OpenCell(1, 3, 0, true), 0);
    ASSERT_NE(details.last, nullptr);
    EXPECT_EQ(details.last->Amounts(kDetailOperation).size(), 2u);
}

TEST_F(AnalysesOffscreen, TheCrossBalanceWindowFollowsItsRangeAndOpensACellsOperations)
{
    {
        Hosted<QLMUserBilanCroise> module(group, application.get());
        QLMTableView& view = module.Show();
        EXPECT_EQ(module.WindowTitle(), "Ma soci\xC3\xA9t\xC3\xA9 (Suivi crois\xC3\xA9) - Janvier/D\xC3\xA9"
                                        "cembre 2024");
        module.SetDisplayMode(5);
        EXPECT_EQ(view.GetValueLineCount(), 3);
        module.SetDisplayMode(1);

        // The "Non défini" row under Chantier A lists every operation of
        // that allocation, rows and columns swapped or not.
        for (const bool swapped : {false, true}) {
            Swap(view, swapped);
            details.last.reset();
            EXPECT_NE(swapped ? view.OpenCell(2, 1, 0, true) : view.OpenCell(1, 2, 0, true), 0) << swapped;
            ASSERT_NE(details.last, nullptr) << swapped;
            EXPECT_NE(dynamic_cast<QLMUserBilanCroiseAffectationDetailFilter*>(&details.last->Filter()), nullptr);
            EXPECT_EQ(details.last->Amounts(kDetailOperation).size(), 2u) << swapped;
        }

        // Three months from the same start: the title follows.
        module.DoCommand(9110);
        EXPECT_EQ(module.WindowTitle(), "Ma soci\xC3\xA9t\xC3\xA9 (Suivi crois\xC3\xA9) - Janvier/Mars 2024");
    }
    // Closed, it handed its range back to the group.
    QLMCompteBilanCroisePrefs prefs;
    InitQLMCompteBilanCroisePrefs(prefs);
    group.GetBilanCroisePrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteBilanCroisePrefs::period).end, CPMakeDate(31, 3, 2024));
}

} // namespace

} // namespace QLMUserAnalysesOffscreenTest
