// The accounting file printed on the Qt PDF service and read back with
// pdftotext and qpdf --check: its pages by the options, the letter's text
// whole, pages printed alone as in the whole file, and its print preview.
#include "business/reports/QLMDossierComptable.h"
#include "tests/business/QLMDossierComptableInfosFixture.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/smoke/QLMReportPDFPrinter.h"
#include "ui/CPPrintPreview.h"

#include <regex>

namespace QLMDossierComptablePrintOffscreenTest {

class DossierComptablePDF : public ::testing::Test, protected QLMReportPDFPrinter {
protected:
    // The text with its runs of blanks and line breaks made single blanks.
    static std::string Flat(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), " "); }

    QLMTestUserFile group{QLMUserServices()};
};

TEST_F(DossierComptablePDF, EveryOptionGivesThirteenPages)
{
    QLMDossierComptable dossier(group, QLMTestDossierInfos({true, true, true, true}), &format);
    const std::vector<std::string> pages = Print(dossier, "dossier.pdf");
    ASSERT_EQ(pages.size(), 13u);
    EXPECT_TRUE(Has(pages[0], "Dossier comptable")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "Cabinet Leroy")) << pages[0];
    for (size_t p = 1; p < pages.size(); ++p) {
        // The letter's date and sender lines stand where the header would.
        EXPECT_EQ(Has(pages[p], "Exercice du 01/01/25 au 31/12/25"), p != 1) << p << pages[p];
        // The footer "- n -" (pdftotext may close up its blanks).
        const std::string number = std::to_string(p + 1);
        EXPECT_TRUE(Has(pages[p], "- " + number + " -") || Has(pages[p], "-" + number + "-")) << p << pages[p];
    }
    // The letter's paragraphs read on from one text to the next, the VAT forms' one among them.
    const std::string letter = Flat(pages[1]);
    EXPECT_TRUE(Has(letter, "pour la gestion de son activité. Cet outil")) << letter;
    EXPECT_TRUE(Has(letter, "les modifications apportées aux comptes de TVA")) << letter;
    EXPECT_TRUE(Has(letter, "Toute l'équipe de Pelvarion.")) << letter;
    EXPECT_TRUE(Has(Flat(pages[2]), "Liste des factures clients à établir aux clients")) << pages[2];
    EXPECT_TRUE(Has(pages[6], "Liste des sommes dûes et/ou avancées aux salariés")) << pages[6];
    EXPECT_TRUE(Has(pages[12], "TVA déductible (immobilisations)")) << pages[12];
    EXPECT_TRUE(Has(pages[12], "Total")) << pages[12];

    // A page printed alone is that page of the whole file.
    const std::vector<std::string> alone = Print(dossier, "dossier-4-5.pdf", 4, 5);
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[0], pages[3]);
    EXPECT_EQ(alone[1], pages[4]);
    const std::vector<std::string> last = Print(dossier, "dossier-13.pdf", 13, 13);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0], pages[12]);
}

TEST_F(DossierComptablePDF, TheLetterAloneHasNoVATParagraphAndNoOptionOnlyTheCover)
{
    QLMDossierComptable letter(group, QLMTestDossierInfos({true, false, false, false}), &format);
    const std::vector<std::string> two = Print(letter, "lettre.pdf");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(Has(two[1], "Madame, Monsieur,")) << two[1];
    EXPECT_FALSE(Has(two[1], "bordereaux")) << two[1];

    QLMDossierComptable cover(group, QLMTestDossierInfos(), &format);
    const std::vector<std::string> one = Print(cover, "couverture.pdf");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(Has(one[0], "Maison.soc")) << one[0];
}

TEST_F(DossierComptablePDF, ThePreviewRendersEveryPage)
{
    QLMDossierComptable dossier(group, QLMTestDossierInfos({true, true, true, true}), &format);
    CPPrintPreview preview(nullptr, &dossier, format, CPPString("Dossier comptable").GetPtr());
    ASSERT_TRUE(preview.Open(nullptr, nullptr, true));
    EXPECT_EQ(preview.GetRenderedPageCount(), 13);
}

} // namespace QLMDossierComptablePrintOffscreenTest
