// A sales document made from its stage's template with a page format: a page
// script becomes "number.pdf" holding the document's values, a Word XML
// template is still filled as a copy of its kind.
#include "group/Facture.h"

#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPPrintHandler.h"

#include <filesystem>
#include <fstream>

namespace file_qlm_facture_script_document_test {

namespace fs = std::filesystem;

class QLMFactureScriptDocument : public QLM3UserTest {
protected:
    QLMFactureScriptDocument() : group(Open(true)) { CPQtSharedPDFService(); }

    // The template alone in the invoices' templates folder.
    void WriteTemplate(const std::string& name, const std::string& text)
    {
        CPFileSpec folder;
        ASSERT_TRUE(group->GetTemplateFolder(20, folder));
        std::ofstream(fs::path(CPFileSpecToUTF8Path(folder)) / name, std::ios::binary) << text;
    }
    fs::path Invoices()
    {
        CPFileSpec folder;
        EXPECT_TRUE(group->GetInvoicesFolder(folder));
        return CPFileSpecToUTF8Path(folder);
    }
    // "F26030001": one line of 10.00 and one of 8.00, no VAT.
    Facture Invoice()
    {
        Facture f(group.get());
        f.header.SetText(FactureHeader::numero, std::string_view("F26030001"));
        f.header.Set(FactureHeader::etat, kEtatFacture);
        for (double price : {10.0, 8.0}) {
            LigneFacture ligne;
            InitLigneFacture(ligne);
            ligne.Set(LigneFacture::article, int16_t(1));
            ligne.Set(LigneFacture::quantity, 1.0);
            ligne.Set(LigneFacture::pu, price);
            f.lignes.push_back(ligne);
        }
        f.header.Set(FactureHeader::total_ht, 18.0);
        f.header.Set(FactureHeader::total_ttc, 18.0);
        return f;
    }

    std::unique_ptr<QLM3UserPreferences> group;
    // The shared page format, the fallback page without a printer.
    CPPrintFormat format;
};

TEST_F(QLMFactureScriptDocument, APageScriptMakesThePDFOfTheNumberWithTheDocumentsValues)
{
    WriteTemplate("Facture.xml", "TEXT\tLEFT=40\tBOTTOM=60\tTEXT=<F_NUM>\n"
                                 "TEXT\tLEFT=40\tBOTTOM=90\tTEXT=<F_TOTALHT>\n");
    Facture invoice = Invoice();
    ASSERT_TRUE(group->MakeInvoiceDocument(invoice.header.Text(FactureHeader::numero), false, true, &format, &invoice));
    const fs::path made = Invoices() / "F26030001.pdf";
    ASSERT_TRUE(fs::exists(made));
    EXPECT_FALSE(fs::exists(Invoices() / "F26030001.xml")) << "no copy of the script";
    EXPECT_TRUE(CPProbeQpdfCheck(made.string()));
    const std::string text = CPRunProbe("pdftotext " + CPQuoted(made.string()) + " -");
    EXPECT_NE(text.find("F26030001"), std::string::npos) << text;
    EXPECT_NE(text.find("18,00"), std::string::npos) << text;
    EXPECT_EQ(container.opened, (std::vector<std::string>{made.string()}));
    // Made once: asked again, the PDF is opened, not made anew.
    ASSERT_TRUE(group->MakeInvoiceDocument(invoice.header.Text(FactureHeader::numero), true, true, &format, &invoice));
    EXPECT_EQ(container.opened.size(), 2u);
    EXPECT_EQ(container.opened.back(), made.string());
}

TEST_F(QLMFactureScriptDocument, AWordXMLTemplateIsFilledEvenWithAPageFormat)
{
    WriteTemplate("Facture.xml", "<?xml version=\"1.0\"?><?mso-application progid=\"Word.Document\"?>"
                                 "<w>\xC2\xAB" "F_NUM\xC2\xBB</w>");
    Facture invoice = Invoice();
    ASSERT_TRUE(group->MakeInvoiceDocument(invoice.header.Text(FactureHeader::numero), false, true, &format, &invoice));
    EXPECT_FALSE(fs::exists(Invoices() / "F26030001.pdf"));
    const std::string filled = CPReadTextFile(Invoices() / "F26030001.xml");
    EXPECT_NE(filled.find("<w>F26030001</w>"), std::string::npos) << filled;
}

} // namespace file_qlm_facture_script_document_test
