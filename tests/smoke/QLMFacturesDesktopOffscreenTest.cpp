// The sales documents' files and folders, their enclosures and a report handed
// to a desktop that shows and prints nothing (the test's double of its
// programs, no printer), through the program's own desktop handing: each
// command says so once, in French, when the opener has answered.
#include "business/accounting/QLMComptaReportLines.h"
#include "business/invoicing/QLMUserFactures.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/platform/CPQtDesktopDouble.h"
#include "ui/lists/CPListView.h"
#include "ui/platform/CPQtFilePanels.h"

#include <QDeadlineTimer>
#include <QTest>

#include <fstream>
#include <functional>
#include <set>

namespace file_qlm_factures_desktop_test {

class FacturesDesktopTest : public QLM3UserTest {
protected:
    FacturesDesktopTest() : group(Open(true)) {}

    // The sales documents' list over the group's documents, in a list view of the test's peers.
    struct SalesList {
        explicit SalesList(QLM3UserPreferences& group) : list(group, false)
        {
            list.Open(nullptr);
            list.SetListView(&view);
            factory.lastList->lines = int32_t(list.CountRows());
        }
        // The rows chosen, from 0.
        void Choose(std::set<int32_t> rows) { factory.lastList->selected = std::move(rows); }

        CPRecordingListFactory factory;
        CPListView view{nullptr, nullptr, 1, 0, 0, 300, 200, 0};
        QLMUserFactures list;
    };

    std::unique_ptr<QLM3UserPreferences> group;
};

// What the program says, once the openers it started have answered (they answer in the background).
void AwaitWords(const CPRecordingPresenter& presenter)
{
    for (QDeadlineTimer deadline(10000); presenter.shown.empty() && !deadline.hasExpired();)
        QTest::qWait(20);
    // Long enough for a second word, were one to come.
    QTest::qWait(300);
}

// Two invoices whose documents are a word processor's, on a desktop whose xdg-mime names an application for their
// kind while xdg-open finds none ("no method available", 3) or the application fails (4): opening them ("Ouvrir le
// document", "Ouvrir la facture"), printing them and opening the documents' folder each say once what could not be
// done, as the opener answers; the office suite is not started without a printer.
TEST_F(FacturesDesktopTest, ADocumentAPrintOrAFolderNothingShowsIsSaidOnce)
{
    CPFileSpec invoices, documents, place;
    ASSERT_TRUE(group->GetInvoicesFolder(invoices));
    ASSERT_TRUE(group->GetDocumentsFolder(documents));
    ASSERT_TRUE(CPGetParentFolder(documents, place));
    for (const char* numero : {"F1", "F2"}) {
        QLMUserFacture f = MakeFacture(numero, "Dupont SA", {10});
        uint32_t position = 0;
        group->AddFacture(f, position, false);
        std::ofstream(CPFileSpecToUTF8Path(invoices) + "/" + numero + ".fodt") << "<?xml version=\"1.0\"?>";
    }
    SalesList sales(*group);
    sales.Choose({0, 1});
    QLMUserFactures& list = sales.list;

    const std::string notDone = "Au moins un document n'a pu etre ouvert ou imprimé !";
    struct Case {
        CPCommandID command;
        std::string said;
        size_t opened;
    } cases[] = {
        {6105, notDone, 2},
        {6108, notDone, 2},
        {6109, notDone, 0},
        {6116,
         "Aucune application n'a montré le dossier « Documents ». Il se trouve dans le dossier « " +
             CPFileSpecToUTF8Path(place) + " ».",
         1},
    };
    CPQtFilePanels handing;
    for (const int status : {3, 4}) {
        CPTemporaryFolder scratch;
        CPQtDesktopDouble desktop(scratch.Path(), "org.example.Traitement.desktop", status);
        for (const Case& c : cases) {
            presenter.shown.clear();
            const size_t before = desktop.Started("xdg-open").size();
            EXPECT_TRUE(list.ProcessCommand(c.command)) << c.command;
            AwaitWords(presenter);
            EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(c.said)})
                << c.command << ", status " << status;
            EXPECT_EQ(desktop.Started("xdg-open").size() - before, c.opened) << c.command;
        }
        for (const char* program : {"soffice", "libreoffice"})
            EXPECT_TRUE(desktop.Started(program).empty()) << testing::PrintToString(desktop.Started());
    }
}

// The desktop's handing, whose save panel answers the given file without a dialog.
class SavingHanding : public CPQtFilePanels {
public:
    explicit SavingHanding(CPFileSpec file) : fFile(std::move(file)) {}
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        out = fFile;
        return true;
    }

private:
    CPFileSpec fFile;
};

// A desktop that shows each item it is handed, "open path" or "reveal path" (the offscreen platform starts no opener).
class ShowingDesktop : public QLMTestFilePanels {
public:
    explicit ShowingDesktop(CPFileSpec saved) : QLMTestFilePanels({saved}) { opens = true; }
    bool OpenItem(const CPFileSpec& item) override
    {
        handed.push_back("open " + CPFileSpecToUTF8Path(item));
        return true;
    }
    bool RevealItem(const CPFileSpec& item) override
    {
        handed.push_back("reveal " + CPFileSpecToUTF8Path(item));
        return true;
    }
    std::vector<std::string> handed;
};

// "Afficher la pièce jointe" and "Ouvrir la pièce jointe" of two invoices, and a report's text saved and opened: with
// nothing to show them (xdg-open answers "no method available"), each says once what was not shown; on a desktop
// that shows what it is handed, each item is handed to it and nothing is said.
TEST_F(FacturesDesktopTest, AnEnclosureOrAReportNothingShowsIsSaidOnce)
{
    CPTemporaryFolder scratch;
    const std::string enclosures = (scratch.Path() / "Justificatifs").string(),
                      report = (scratch.Path() / "Rapport.txt").string();
    std::filesystem::create_directories(enclosures);
    for (const char* numero : {"F1", "F2"}) {
        QLMUserFacture f = MakeFacture(numero, "Dupont SA", {10});
        uint32_t position = 0;
        group->AddFacture(f, position, false);
        std::ofstream(enclosures + "/" + numero + ".fodt") << "<?xml version=\"1.0\"?>";
    }
    SalesList sales(*group);
    QLMUserFactures& list = sales.list;
    FactureHeader h;
    uint32_t reference = 0, row = 0;
    for (bool more = list.GetFirstDocumentRow(h, reference, row); more; more = list.GetNextDocumentRow(h, reference, row))
        ASSERT_TRUE(group->AttachFileToFacture(
            reference, scratch.Spec("Justificatifs/" + std::string(h.TextView(FactureHeader::numero)) + ".fodt")));
    sales.Choose({0, 1});
    QLMComptaReportLines lines(*group, QLMExportComptableInfos(), 647);

    using Handed = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string said;
        Handed handed;
    } cases[] = {
        {"Afficher la pièce jointe", [&] { EXPECT_TRUE(list.ProcessCommand(6152)); },
         "Aucune application n'a montré le dossier « Justificatifs ». Il se trouve dans le dossier « " +
             scratch.Path().string() + " ».",
         Handed{"reveal " + enclosures + "/F1.fodt", "reveal " + enclosures + "/F2.fodt"}},
        {"Ouvrir la pièce jointe", [&] { EXPECT_TRUE(list.ProcessCommand(6153)); },
         "Au moins un document n'a pu etre ouvert ou imprimé !",
         Handed{"open " + enclosures + "/F1.fodt", "open " + enclosures + "/F2.fodt"}},
        {"the report", [&] { lines.OfferReport(); },
         "Aucune application n'a ouvert le document « Rapport.txt ». Il est enregistré dans le dossier « " +
             scratch.Path().string() + " ».",
         Handed{"open " + report}},
    };
    {
        CPTemporaryFolder programs;
        CPQtDesktopDouble desktop(programs.Path());
        SavingHanding handing(scratch.Spec("Rapport.txt"));
        for (const Case& c : cases) {
            presenter.shown.clear();
            const size_t before = desktop.Started("xdg-open").size();
            c.act();
            AwaitWords(presenter);
            EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(c.said)}) << c.what;
            EXPECT_EQ(desktop.Started("xdg-open").size() - before, c.handed.size()) << c.what;
        }
    }
    ShowingDesktop showing(scratch.Spec("Rapport.txt"));
    for (const Case& c : cases) {
        presenter.shown.clear();
        showing.handed.clear();
        c.act();
        EXPECT_TRUE(presenter.shown.empty()) << c.what << ": " << testing::PrintToString(presenter.shown);
        EXPECT_EQ(showing.handed, c.handed) << c.what;
    }
}

// "Affecter une pièce jointe" of an invoice: its panel is titled in French, and the file chosen is the invoice's
// enclosure.
TEST_F(FacturesDesktopTest, TheEnclosuresPanelIsTitledInFrench)
{
    CPTemporaryFolder scratch;
    std::ofstream(scratch.Path() / "F1.pdf") << "%PDF-1.4";
    QLMUserFacture f = MakeFacture("F1", "Dupont SA", {10});
    uint32_t position = 0;
    group->AddFacture(f, position, false);
    SalesList sales(*group);
    sales.Choose({0});
    QLMUserFactures& list = sales.list;
    QLMTestFilePanels panels({scratch.Spec("F1.pdf")});
    EXPECT_TRUE(list.ProcessCommand(6151));
    EXPECT_EQ(panels.asked, std::vector<std::string>{"Choisir|"});
    FactureHeader h;
    uint32_t reference = 0, row = 0;
    ASSERT_TRUE(list.GetFirstDocumentRow(h, reference, row));
    CPFileSpec enclosure;
    EXPECT_TRUE(group->ResolveFactureFile(reference, enclosure));
    EXPECT_EQ(CPFileSpecToUTF8Path(enclosure), (scratch.Path() / "F1.pdf").string());
}

} // namespace file_qlm_factures_desktop_test
