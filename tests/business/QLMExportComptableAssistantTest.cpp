// The one-account export assistant on recording peers: its format menu, its
// two pages, and what finishing asks and writes.
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPRecordingPopUp.h"

#include "business/accounting/QLMExportComptableAssistant.h"
#include "core/CPAtomicFile.h"
#include "core/CPFilePanels.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "ui/CPBoxView.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <filesystem>
#include <optional>

namespace {

// The assistant's boxes on recording peers too.
class BoxPeer : public CPRecordingViewT<CPBoxPeer> {
public:
    // The frame goes on to the recording base, which keeps it as the protected state that
    // GetContentFrame measures.
    explicit BoxPeer(const CPPeerFrame& f) : CPRecordingViewT(f) {}
    void SetTitle(std::string_view) override {}
    std::string GetTitle() const override { return {}; }
    void SetTitleFontSize(int) override {}
    // The content area is the whole frame moved to a 0, 0 origin, with no room taken off for a
    // title or a border, so items placed in a box are laid out against its full width and height.
    Rect GetContentFrame() const override { return CPMakeRect(0, 0, frame.Width(), frame.Height()); }
};

// Adds to the recording list factory the two peers the assistant's pages need beyond lists: boxes,
// and pop-ups whose value a test can set and read back without a real window.
class Factory : public CPRecordingListFactory {
public:
    std::unique_ptr<CPBoxPeer> MakeBoxView(CPBoxView&, const CPPeerFrame& f, int16_t) override
    {
        return std::make_unique<BoxPeer>(f);
    }
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
    {
        return std::make_unique<CPRecordingPopUp>(f, pullsDown);
    }
};

// Stands in for the user at the file panels. Each save question is answered yes with a numbered
// file, while the open, select and reveal questions are answered no, so a save panel is the one
// way a test gets a file.
class SavePanels : public CPFilePanelServices {
public:
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr message, ConstStringPtr proposed, const CPFileSpec*, OSType,
                       CPFileSpec& out) override
    {
        // The question is recorded before the path is built, so the count already includes it: the
        // first save goes to a file ending in 1.txt, the second to 2.txt. The proposed name is
        // noted for the test to check but does not name the file.
        asked.push_back(std::string(CPPStringView(message)) + ": " + std::string(CPPStringView(proposed)));
        CPUTF8PathToFileSpec(path + std::to_string(asked.size()) + ".txt", out);
        return true;
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return true; }

    // Clearing this list also restarts the numbering of the files, which tests that finish several
    // exports rely on to find each one in 1.txt again.
    std::vector<std::string> asked;
    std::string path = testing::TempDir() + "/export-assistant-";
};

// Stands in for the column chooser of the text export: it keeps the title and the fields offered,
// and picks a fixed choice. Imports and printed columns are declined.
class Columns : public CPImExColumnPresenter {
public:
    bool RunExport(ConstStringPtr title, ConstStringPtr, const std::vector<std::string>& fields, bool&, bool,
                   std::vector<int16_t>& chosen) override
    {
        titles.emplace_back(CPPStringView(title));
        offered = fields;
        // Three of the fields offered, counted from 1. The text format test reads them back as the
        // header Date, Compte, Débit, in this order.
        chosen = {1, 3, 6};
        return true;
    }
    bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>&, std::vector<int16_t>&, bool&) override
    {
        return false;
    }
    bool RunImportWithOptions(ConstStringPtr, ConstStringPtr, CPFormattedStream&, uint32_t,
                              const std::vector<std::string>&, std::vector<int16_t>&, bool&, bool) override
    {
        return false;
    }
    bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }

    std::vector<std::string> titles, offered;
};

// Gives each test one account with a single operation in the 2025 period and an export record for
// that year, then drives the assistant's two pages through Run. Replaced services are
// process-wide, hence the saving and restoring around each test.
class ExportAssistant : public QLMTwoAccountsInOneGroup {
protected:
    // Both setters return the service they replace. The two fields that keep them are declared
    // after panels and columns, so the new services are fully built by the time they are
    // installed.
    ExportAssistant() : fPanels(CPSetFilePanelServices(&panels)), fColumns(CPSetImExColumnPresenter(&columns))
    {
        InitQLMExportComptableInfos(infos, false);
        infos.Set(QLMExportComptableInfos::exportFrom, Day(1, 1, 2025));
        infos.Set(QLMExportComptableInfos::exportUpto, Day(31, 12, 2025));
        Categorie cat;
        InitCategorie(cat);
        // The account number 606 is what an export writes for the operation's category. Tests that
        // need a refused export blank this number, which turns the same operation into an error of
        // the report.
        cat.Set(Categorie::type, 1);
        cat.SetText(Categorie::noCompte, std::string_view("606"));
        achats = AddRecord(courant.CategoriesSet(), "Achats", cat);
        // Dated 3 March 2025, inside the period set above, so a default run has exactly one
        // operation of 10,00 to export.
        Operation op = MakeOp("Papier", -10.0, kOpPointe, Day(3, 3, 2025), Day(3, 3, 2025));
        op.Set(Operation::categorie, achats);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    // Runs before the members are destroyed, so the previous services are back in place while
    // panels and columns still exist.
    ~ExportAssistant() override
    {
        CPSetFilePanelServices(fPanels);
        CPSetImExColumnPresenter(fColumns);
    }

    // Page 1 then page 2, each with its button; answers what the pages left in the record.
    void Run(const std::function<void(QLMExportComptableStartPanel&)>& start = {})
    {
        auto* assistant = new QLMCompteExportEcrituresComptablesAssistantForm(courant, infos);
        assistant->Open(false);
        auto* page1 = dynamic_cast<QLMExportComptableStartPanel*>(assistant->GetCurrentPage());
        // A fatal assertion in this helper leaves Run alone, not the test that called it: the
        // caller's own checks still execute, on whatever was gathered so far.
        ASSERT_NE(page1, nullptr);
        // The pop-up is read before the start callback may change it, so shownEntry, firstEntry
        // and entries describe the page as it opened.
        shownEntry = page1->GetFormatPopUp()->GetValue();
        Str255 text;
        page1->GetFormatPopUp()->GetItemText(1, text);
        firstEntry = CPPStringToUTF8String(text);
        entries = page1->GetFormatPopUp()->CountItems();
        if (start)
            start(*page1);
        assistant->GetNextButton()->ActionFromPeer();
        // Taken between the two clicks: the first has stored page 1 in the record, and the second
        // finishes the assistant, after which the form is not touched again.
        stored = assistant->GetInfos();
        ASSERT_NE(dynamic_cast<QLMExportComptableInfosPanel*>(assistant->GetCurrentPage()), nullptr);
        assistant->GetNextButton()->ActionFromPeer();
    }
    // The number is that of the save question, counted from 1 since the list of questions was last
    // cleared. A missing file reads as an empty string, the same as an empty one.
    std::string Written(int n) const { return CPReadWholeFile(panels.path + std::to_string(n) + ".txt").value_or(""); }

    Factory factory;
    SavePanels panels;
    Columns columns;
    QLMExportComptableInfos infos, stored;
    int32_t shownEntry = 0, entries = 0;
    std::string firstEntry;
    ResID achats = 0;

private:
    CPFilePanelServices* fPanels;
    CPImExColumnPresenter* fColumns;
};

TEST(ExportAssistantMenus, TheOneAccountMenuLeavesOutTheFecAndAStoredCodeItLacksShowsItsFirstEntry)
{
    // The position of a code in the list is its pop-up entry, counted from 1. Both menus hold 16
    // entries: the one-account menu has 7 and 3 where the group's has 18 and 19.
    const std::vector<uint8_t> one = QLMComptaMenuCodes(false), group = QLMComptaMenuCodes(true);
    EXPECT_EQ(one, (std::vector<uint8_t>{8, 11, 5, 6, 7, 1, 2, 3, 14, 15, 12, 4, 13, 10, 16, 17}));
    EXPECT_EQ(group, (std::vector<uint8_t>{8, 11, 5, 6, 1, 2, 14, 15, 12, 4, 13, 10, 16, 17, 18, 19}));
    // None of these codes is in the one-account list, so each falls back to entry 1. Code 9 is in
    // neither menu, while 18 and 19 belong to the group's.
    for (const uint8_t code : {0, 9, 18, 19})
        EXPECT_EQ(QLMComptaMenuEntry(false, code), 1) << int(code);
    // In the group's list code 18 comes after fourteen others, hence entry 15.
    EXPECT_EQ(QLMComptaMenuEntry(true, 18), 15);
}

TEST(ExportAssistantNames, TheFecIsProposedUnderTheSirenAndThePeriodsEnd)
{
    const CPDate end = CPMakeDate(31, 12, 2025);
    // Year, month and day of the period's end follow the number and FEC without separators, and
    // the account's name is left out.
    EXPECT_EQ(QLMComptaProposedName(18, "Pelvarion", "123456789", end), "123456789FEC20251231.txt");
    EXPECT_EQ(QLMComptaProposedName(19, "Pelvarion", "", end), "Export comptable Pelvarion");
    // This format's name is cut at 31 characters: 17 for "Export comptable " with its space, then
    // the first 14 of the account's name. Code 17 below takes the name whole.
    EXPECT_EQ(QLMComptaProposedName(8, "Un nom de compte bien trop long", "123456789", end),
              "Export comptable Un nom de comp");
    EXPECT_EQ(QLMComptaProposedName(17, "Un nom de compte bien trop long", "", end),
              "Export comptable Un nom de compte bien trop long");
}

TEST_F(ExportAssistant, AStoredFecShowsCcmxWinnerAndFinishingWritesTheFileThenAsksToLock)
{
    // Code 18 is a group format, missing from the one-account menu, so the page shows entry 1.
    // Leaving the page stores that entry's code, 8, over the 18.
    infos.Set(QLMExportComptableInfos::formatEcritures, 18);
    // The answer yes goes to the lock question, the single one asked here, and is what sets the
    // lock date checked below.
    presenter.answer = true;
    Run();
    EXPECT_EQ(entries, 16);
    EXPECT_EQ(firstEntry, "CCMX Winner");
    EXPECT_EQ(shownEntry, 1);
    EXPECT_EQ(stored.Get(QLMExportComptableInfos::formatEcritures), 8);
    ASSERT_EQ(panels.asked.size(), 1u);
    EXPECT_EQ(panels.asked[0], "Fichier d'export comptable: Export comptable Courant");
    EXPECT_NE(Written(1).find("\"AC\";\"03/03/25\";\"606\";\"\";\"\";\"10,00\""), std::string::npos) << Written(1);
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{"Voulez-vous verrouiller le compte au 31/12/25 ?"}));
    EXPECT_EQ(courant.GetLockDate(), Day(31, 12, 2025));
    // The record went back to the account.
    QLMExportComptableInfos saved;
    InitQLMExportComptableInfos(saved, false);
    courant.GetExportComptableInfos(saved);
    EXPECT_EQ(saved.Get(QLMExportComptableInfos::formatEcritures), 8);
}

// The journals' codes and the accounts' numbers of the second page take what the record keeps: a code pasted of
// 20 characters shows its first 4, a number its first 14, and both are stored as shown.
TEST_F(ExportAssistant, TheSecondPagesFieldsTakeWhatTheRecordKeeps)
{
    // Built here rather than through Run, since the fields have to be filled while the second page
    // is showing, between the two clicks.
    auto* assistant = new QLMCompteExportEcrituresComptablesAssistantForm(courant, infos);
    assistant->Open(false);
    assistant->GetNextButton()->ActionFromPeer();
    ASSERT_NE(dynamic_cast<QLMExportComptableInfosPanel*>(assistant->GetCurrentPage()), nullptr);
    const std::vector<CPAssistantFormEditText*> fields = CPAssistantItemsOf<CPAssistantFormEditText>(*assistant);
    ASSERT_EQ(fields.size(), 7u) << "four journals, the client's, the supplier's and the bank's numbers";
    for (CPAssistantFormEditText* field : fields) {
        field->GetTextField()->SetText("ABCDEFGHIJKLMNOPQRST");
        // Setting the text alone does not tell the field that the user changed it. This call
        // passes the text on as the peer does after typing or pasting, and the shortening shows in
        // the field afterwards.
        field->TextChangedFromPeer(field->GetTextField()->GetText());
    }
    // Fields come in page order: the four journals, limited to 4 characters, then the three
    // account numbers, limited to 14.
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i]->GetTextField()->GetText(), i < 4 ? "ABCD" : "ABCDEFGHIJKLMN") << i;
    assistant->GetNextButton()->ActionFromPeer();
    QLMExportComptableInfos saved;
    InitQLMExportComptableInfos(saved, false);
    courant.GetExportComptableInfos(saved);
    EXPECT_EQ(saved.TextView(QLMExportComptableInfos::journalVente), "ABCD");
    EXPECT_EQ(saved.Get(QLMExportComptableInfos::compteClient).TextView(CPComptaCompte::numero), "ABCDEFGHIJKLMN");
}

TEST_F(ExportAssistant, AnAccountLockedAtThePeriodsEndIsNotAskedAgain)
{
    // The lock date equals the last day exported, which is the boundary: a lock on that very day
    // already covers the period, so the question is dropped.
    courant.SetLockDate(Day(31, 12, 2025));
    Run();
    EXPECT_TRUE(presenter.asked.empty());
}

TEST_F(ExportAssistant, TextePcAsksItsColumnsFirst)
{
    // Entry 16 is the last of the one-account menu, whose code is 17, the value expected in the
    // record on the next line.
    Run([](QLMExportComptableStartPanel& page) { page.GetFormatPopUp()->SetValue(16); });
    EXPECT_EQ(stored.Get(QLMExportComptableInfos::formatEcritures), 17);
    EXPECT_EQ(columns.titles, (std::vector<std::string>{"Format d'export comptable"}));
    EXPECT_EQ(columns.offered.size(), 14u);
    // The 42 bytes are the header, 19 with its line end, and the first row, 23. The accent is the
    // single byte E9, and the literal is split after it because the b that follows would be read
    // as another hexadecimal digit.
    EXPECT_EQ(Written(1).substr(0, 42), "Date\tCompte\tD\xE9" "bit\r\n03/03/25\t4010000\t0,00\r\n");
}

// A build its report refuses writes nothing: the user reads so with the
// report's first problem, is offered the report, and, whatever the answer, is
// not asked to lock a period that no file holds.
TEST_F(ExportAssistant, AnExportItsReportRefusesSaysNothingWasWrittenAndNeverAsksToLock)
{
    Categorie cat;
    courant.CategoriesSet().ReadRecord(achats, cat);
    cat.SetText(Categorie::noCompte, std::string_view(""));
    courant.CategoriesSet().WriteRecord(achats, cat);
    for (const bool saveReport : {false, true}) {
        SCOPED_TRACE(saveReport ? "the report saved" : "the report declined");
        // Written under the name the first save panel will give, so the export is aimed at a file
        // that exists and any write would show as a change.
        ASSERT_TRUE(CPWriteFileAtomically(panels.path + "1.txt", "earlier"));
        presenter.asked.clear();
        presenter.shown.clear();
        // Restarts the numbering, so the second pass is also sent to 1.txt.
        panels.asked.clear();
        presenter.answer = saveReport;
        Run();
        EXPECT_EQ(Written(1), "earlier");
        EXPECT_EQ(presenter.shown, (std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                       "Aucune écriture n'a été exportée, rien n'a été écrit : Courant : "
                                       "Catégorie sans no de compte : Achats")}));
        EXPECT_EQ(presenter.asked,
                  (std::vector<std::string>{"Il y a des erreurs d'exportation, voulez-vous enregistrer le rapport ?"}));
        // The export's own panel comes up in both passes, and a second one opens when the report
        // is accepted.
        EXPECT_EQ(panels.asked.size(), saveReport ? 2u : 1u);
        EXPECT_EQ(courant.GetLockDate(), 0u);
    }
}

// The export as both assistants finish it, for any format.
struct Exporter : QLMExportComptableAssistantForm {
    using QLMExportComptableAssistantForm::Export;
    using QLMExportComptableAssistantForm::Run;
};

// A period without an operation, in every format: no file is written and one already there keeps its bytes, the
// user reads that nothing was exported, and is not asked to lock a period that no file holds.
TEST_F(ExportAssistant, AnExportOfAnEmptyPeriodWritesNothingInAnyFormatSaysSoAndNeverAsksToLock)
{
    Exporter::Run run;
    run.infos = infos;
    run.infos.Set(QLMExportComptableInfos::exportFrom, Day(1, 1, 2010));
    run.infos.Set(QLMExportComptableInfos::exportUpto, Day(31, 12, 2010));
    run.comptes = {&courant};
    run.name = "Courant";
    const std::string file = panels.path + "1.txt";
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // Its 11 bytes are seven letters, a line end of two, the zero and E9, so a rewrite as text
    // would be noticed.
    const std::string earlier = std::string("earlier\r\n\0\xE9", 11);
    // With yes as the standing answer, a lock question asked by mistake would also lock the
    // account, and the lock date checked below would catch it.
    presenter.answer = true;
    for (uint8_t code = 1; code <= 19; ++code)
        for (const bool there : {false, true}) {
            SCOPED_TRACE("format " + std::to_string(code) + (there ? ", a file there" : ", no file"));
            // Clears what the pass before left; removing a file that does not exist is no error.
            // The pass without a file therefore really starts without one.
            std::filesystem::remove(file);
            if (there) {
                ASSERT_TRUE(CPWriteFileAtomically(file, earlier));
            }
            presenter.asked.clear();
            presenter.shown.clear();
            panels.asked.clear();
            run.infos.Set(QLMExportComptableInfos::formatEcritures, code);
            Exporter::Export(run);
            // The save panel is still asked, once, even though the period turns out to be empty: a
            // format that gave up before asking would fail here.
            ASSERT_EQ(panels.asked.size(), 1u);
            if (there)
                EXPECT_EQ(CPReadWholeFile(file), std::optional<std::string>(earlier));
            else
                EXPECT_FALSE(std::filesystem::exists(file));
            EXPECT_EQ(presenter.shown, (std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                           "Aucune écriture n'a été exportée, rien n'a été écrit : "
                                           "Du 01/01/10 au 31/12/10")}));
            EXPECT_TRUE(presenter.asked.empty());
            EXPECT_EQ(courant.GetLockDate(), 0u);
        }
}

// The report saved is read in the desktop's text editor: UTF-8, every line ended by LF.
TEST_F(ExportAssistant, TheSavedReportIsUTF8WithLineFeeds)
{
    // Blanking the category's account number makes the export fail, which is how a report comes to
    // be offered.
    Categorie cat;
    courant.CategoriesSet().ReadRecord(achats, cat);
    cat.SetText(Categorie::noCompte, std::string_view(""));
    courant.CategoriesSet().WriteRecord(achats, cat);
    presenter.answer = true;
    Run();
    ASSERT_EQ(panels.asked.size(), 2u) << "the export file, then the report";
    const std::string report = Written(2);
    // The accented letter is two bytes in UTF-8, and the line feed directly after the category's
    // name is part of the text searched, so a carriage return between them would fail as well.
    EXPECT_NE(report.find("\tCat\xC3\xA9gorie sans no de compte\tAchats\n"), std::string::npos) << report;
    EXPECT_EQ(report.find('\r'), std::string::npos);
    EXPECT_EQ(report.back(), '\n');
}

} // namespace
