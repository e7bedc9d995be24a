// The securities portfolio printed to PDF through the Qt printer, offscreen:
// the table's titles and rows between the account's header and the page
// number, from the table view that shows it.
#include "account/titres/QLMCompteTitres.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPGraphTableView.h"
#include "ui/CPPrintHandler.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QPageSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace PortefeuillePrintTest {

class PortefeuillePrint : public QLMCompteListTest {
protected:
    PortefeuillePrint()
    {
        CPQtSharedPDFService();
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Out());
        CPQtSharedPrintInfo().printPanelAnswer = [](QPrinter& p) {
            p.setPrintRange(QPrinter::AllPages);
            return true;
        };
    }
    ~PortefeuillePrint() override { CPQtSharedPrintInfo().printPanelAnswer = nullptr; }
    QString Out() const { return folder.filePath("portefeuille.pdf"); }
    void AddTitre(const char* name, double quantity)
    {
        Titre t;
        InitTitre(t);
        t.Set(Titre::initialQuantity, quantity);
        CPResourceSet* set = compte.GetTitresSet();
        Str255 n;
        set->AddResource(set->NewUniqueId(), CPSetPString(n, name), &t, int32_t(sizeof(t)));
    }

    QTemporaryDir folder;
    CPPrintFormat format{&CPQtSharedPrintInfo()};
    CPRecordingListFactory factory;
};

TEST_F(PortefeuillePrint, TheTableIsPrintedUnderTheAccountsNameWithItsPageNumber)
{
    AddTitre("Acme Industries", 12);
    AddTitre("Bolt Energie", 3);
    QLMCompteTitres titres(compte, false);
    CPGraphTableView view(&titres, &titres.GetTable(), &titres.GetTopLeft(), &titres.GetColumns(),
                          &titres.GetRows(), nullptr, nullptr, 1, 0, 0, 900, 400, 0);
    view.CreateViews(nullptr, nullptr);

    // Without its view the module prints its bands alone.
    CPPrintHandler(&titres, &format).Print(true);
    std::string text = CPRunProbe("pdftotext -layout " + CPQuoted(Out().toStdString()) + " -");
    EXPECT_NE(text.find("Page 1/1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Acme Industries"), std::string::npos) << text;

    // With it, the fourteen columns over as many pages across as the paper needs.
    titres.SetTableView(&view);
    CPPrintHandler(&titres, &format).Print(true);
    const int pages = CPProbePageCount(Out().toStdString());
    ASSERT_GE(pages, 2) << CPProbeInfo(Out().toStdString());
    const std::string first = CPRunProbe("pdftotext -layout -f 1 -l 1 " + CPQuoted(Out().toStdString()) + " -");
    const std::string numbered = "Page 1/" + std::to_string(pages);
    for (const char* expected : {"Courant", numbered.c_str(), "Acme Industries", "Bolt Energie", "Qté initiale"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
    EXPECT_LT(first.find("Courant"), first.find("Acme Industries")) << first;
    EXPECT_LT(first.find("Acme Industries"), first.find("Bolt Energie")) << first;
    text = CPRunProbe("pdftotext -layout " + CPQuoted(Out().toStdString()) + " -");
    for (const char* expected : {"Total achats", "Cours", "Gain latent"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    titres.SetTableView(nullptr);
}

} // namespace PortefeuillePrintTest
