// The group's balances hosted as no display of the program hosts them yet:
// in an application window of its own with the application's table view,
// on the Qt peers offscreen. Its title, its printout (pdftotext) and the
// drill-down of a cell with rows and columns swapped.
#include "app/QLMContainer.h"
#include "app/QLMTableView.h"
#include "app/QLMWindow.h"
#include "group/QLMUserSoldes.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/group/QLMUserTableFilters.h"
#include "tests/smoke/QLMOffscreenGroup.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPPrintHandler.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace QLMUserSoldesOffscreenTest {

namespace {

// What the table view needs of the balances.
class Host : public QLMTableModule {
public:
    explicit Host(QLMUserSoldes& soldes) : fSoldes(soldes) {}
    CPWindowOwner* GetWindowOwner() override { return &fSoldes; }
    int16_t GetReferenceCurrency() const override { return fSoldes.GetGroup().GetDeviseIdByCode(fSoldes.GetReferenceCurrency()); }
    int16_t GetCurrency() const override { return fSoldes.GetGroup().GetDeviseIdByCode(fSoldes.GetCurrency()); }

private:
    QLMUserSoldes& fSoldes;
};

class SoldesOffscreen : public QLMOffscreenGroup {
protected:
    SoldesOffscreen() : QLMOffscreenGroup("qlm-soldes-qt-")
    {
        courant.OpenDocument();
        MontantSet report;
        report.Set(100, 50, 20);
        courant.SetReport(report);
        CPQtSharedPDFService();
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Out());
        CPQtSharedPrintInfo().printPanelAnswer = [](QPrinter& p) {
            p.setPrintRange(QPrinter::AllPages);
            return true;
        };
    }
    ~SoldesOffscreen() override { CPQtSharedPrintInfo().printPanelAnswer = nullptr; }
    QString Out() const { return pdfFolder.filePath("soldes.pdf"); }

    QLMTestTableFilters filters;
    QTemporaryDir pdfFolder;
    CPPrintFormat format{&CPQtSharedPrintInfo()};
};

TEST_F(SoldesOffscreen, ItsOwnWindowIsTitledAfterTheGroupAndPrintsUnderThatTitle)
{
    auto soldes = std::make_unique<QLMUserSoldes>(group, true);
    soldes->OpenSoldesWindow(nullptr);
    CPWindow* window = soldes->GetWindow();
    ASSERT_NE(window, nullptr);
    Str255 title;
    window->GetTitle(title);
    EXPECT_EQ(CPPStringToUTF8String(title), "Ma soci\xC3\xA9t\xC3\xA9 (Solde global)");

    Host host(*soldes);
    auto view = std::make_unique<QLMTableView>(host, application.get(), nullptr, 1003, nullptr, nullptr,
                                               &soldes->GetTable(), &soldes->GetTopLeft(), &soldes->GetColumns(),
                                               &soldes->GetRows(), window, window, 1, 0, 0, 900, 400, 0);
    view->CreateViews(window, window);
    soldes->SetTableView(view.get());
    soldes->SetShowStates(true);
    EXPECT_EQ(view->GetValueLineCount(), 3);
    // Columns narrow enough for the seven of them on one page.
    CPTableDisplaySettings narrow;
    view->GetDisplayInfos(narrow);
    narrow.columnWidth = 60;
    view->SetDisplayInfos(narrow);

    CPPrintHandler(soldes.get(), &format).Print(true);
    const std::string text = CPRunProbe("pdftotext -layout " + CPQuoted(Out().toStdString()) + " -");
    Str255 today;
    CPDateToLocalePString(CPGetCurrentDate(), today);
    const std::string header = "Ma soci\xC3\xA9t\xC3\xA9 (Solde global) - " + CPPStringToUTF8String(today);
    for (const std::string& expected : {header, std::string("Page 1/1"), std::string("Courant"),
                                        std::string("Report"), std::string("170,00")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // Swapped, the view's columns are the accounts: the first one's "Somme" is the filter of its sums.
    CPTableDisplaySettings settings;
    view->GetDisplayInfos(settings);
    settings.swapped = true;
    view->SetDisplayInfos(settings);
    view->OpenCell(1, 2, 2, true);
    EXPECT_EQ(filters.compte.last, &courant);
    EXPECT_EQ(filters.compte.lastRequest.kind, QLMAmountDetailRequest::kSums);
    EXPECT_EQ(filters.compte.lastRequest.statusMask, 2);

    soldes->SetTableView(nullptr);
    view.reset();
    soldes.reset();
    QLMUserSoldesPrefs prefs;
    group.GetSoldesPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMUserSoldesPrefs::display), 2);
}

} // namespace

} // namespace QLMUserSoldesOffscreenTest
