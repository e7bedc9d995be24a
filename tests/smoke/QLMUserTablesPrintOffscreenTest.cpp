// The fixed-assets table and the chart of accounts printed on the Qt PDF
// service through their table views: each page under the group's name and
// the day, numbered, the rows and their values, read back with pdftotext and
// qpdf --check; a page printed alone is that page of the whole printout.
#include "account/QLMModule.h"
#include "business/analysis/QLMUserImmos.h"
#include "business/analysis/QLMUserPlan.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "group/QLMUserModelObject.h"
#include "records/Immobilisation.h"
#include "records/UserTiers.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/smoke/QLMReportPDFPrinter.h"
#include "ui/CPGraphTableView.h"

namespace QLMUserTablesPrintOffscreenTest {

class UserTablesPDF : public QLMTwoAccountsInRealGroup, protected QLMReportPDFPrinter {
protected:
    // The table view a display gives the module's table.
    template <class Module>
    std::unique_ptr<CPGraphTableView> ViewOf(Module& module)
    {
        auto view = std::make_unique<CPGraphTableView>(&module, &module.GetTable(), &module.GetTopLeft(),
                                                       &module.GetColumns(), &module.GetRows(), nullptr, nullptr, 1, 0,
                                                       0, 900, 400, 0);
        view->CreateViews(nullptr, nullptr);
        module.SetTableView(view.get());
        return view;
    }
    std::string Header()
    {
        Str255 name, header;
        MakeModulePrintHeaderText(group.GetModelObject().GetName(name), nullptr, CPGetCurrentDate(), header);
        return CPPStringToUTF8String(header);
    }
    void ExpectFramed(const std::vector<std::string>& pages)
    {
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_TRUE(Has(pages[p], Header())) << Header() << "\n" << pages[p];
            EXPECT_TRUE(Has(pages[p], "Page " + std::to_string(p + 1) + "/" + std::to_string(pages.size())))
                << pages[p];
        }
    }
};

TEST_P(UserTablesPDF, TheFixedAssetsPrintTheirValuesYearByYearUnderTheGroupsName)
{
    CPResourceSet* assets = group.FindGroupSet(CPFourCC("IMMO"));
    ASSERT_NE(assets, nullptr);
    for (int i = 1; i <= 40; ++i) {
        Immobilisation a;
        InitImmobilisation(a);
        a.Set(Immobilisation::dateAchat, CPMakeDate(1, 1, 2020));
        a.Set(Immobilisation::montantAchat, 10000.0);
        a.Set(Immobilisation::type, uint8_t(1));
        a.Set(Immobilisation::duree, int32_t(60));
        AddGroupRecord(*assets, ("Machine " + std::to_string(100 + i)).c_str(), a);
    }
    QLMUserImmos immos(group, true);
    immos.SetToday(CPMakeDate(15, 12, 2026));
    immos.OpenView(nullptr);
    const auto view = ViewOf(immos);
    CPPrintHandler printout(&immos, &format);
    const std::vector<std::string> pages = Print(printout, "immos.pdf");
    ASSERT_GE(pages.size(), 2u) << "forty assets of three lines run over pages";
    ExpectFramed(pages);
    std::string all;
    for (const std::string& page : pages)
        all += page;
    for (int i = 1; i <= 40; ++i)
        EXPECT_TRUE(Has(all, "Machine " + std::to_string(100 + i))) << i;
    EXPECT_LT(all.find("Machine 101"), all.find("Machine 140"));
    EXPECT_TRUE(Has(all, "Total"));
    // 2,000 a year each: 8,000 left at the end of 2020, 320,000 for the forty.
    EXPECT_TRUE(Has(all, "Au 31/12/20")) << pages[0];
    EXPECT_TRUE(Has(all, "8000,00")) << pages[0];
    EXPECT_TRUE(Has(all, "320000,00")) << all;

    const std::vector<std::string> second = Print(printout, "immos-2.pdf", 2, 2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].substr(0, second[0].find("Page ")), pages[1].substr(0, pages[1].find("Page ")));
    immos.SetTableView(nullptr);
}

TEST_P(UserTablesPDF, TheChartPrintsItsSectionsAndNumbers)
{
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    client.SetText(UserTiers::noCompte, std::string_view("411001"));
    AddGroupRecord(*group.GetTiersSet(), "Café Martin", client);
    QLMUserPlan plan(group);
    plan.OpenView(nullptr);
    const auto view = ViewOf(plan);
    CPPrintHandler printout(&plan, &format);
    const std::vector<std::string> pages = Print(printout, "plan.pdf");
    ASSERT_GE(pages.size(), 1u);
    ExpectFramed(pages);
    EXPECT_TRUE(Has(pages[0], "Rudavar clients")) << pages[0];
    EXPECT_LT(pages[0].find("Rudavar clients"), pages[0].find("Café Martin")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "Café Martin")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "411001")) << pages[0];
    plan.SetTableView(nullptr);
}

INSTANTIATE_TEST_SUITE_P(OnDisk, UserTablesPDF, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace QLMUserTablesPrintOffscreenTest
