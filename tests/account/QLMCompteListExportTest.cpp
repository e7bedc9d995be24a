// The register's export as CSV and tab/CR text read back by Python's csv,
// a cancelled save panel writing nothing, and the copy and export of any
// list with headers: every line when none is selected, the selection as it
// was afterwards, nothing kept for Undo.
#include "account/list/QLMListWithHeaderActions.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "records/QLMOpDataStructure.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPPythonCSV.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace file_qlm_compte_list_export_test {

namespace {

// Drives the export paths with scripted dialogs and compares what lands in the files or on the
// clipboard. SavePanel and ExportColumns each install themselves as the service in use when built
// and put the previous one back when destroyed, so the code under test reaches them without being
// handed them. The register tests write real files and have Python's csv parse them, which checks
// quoting and line ends independently of the writer. The last test uses a bare list with invented
// cell texts and posts its actions through a handler, to see both the text made and that nothing
// is left to undo.
class SavePanel : public CPFilePanelServices {
public:
    SavePanel() : fPrevious(CPSetFilePanelServices(this)) {}
    ~SavePanel() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr message, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        // Recorded before the cancel test, so a cancelled question still counts as asked; the
        // tests use that to tell "panel cancelled" from "panel never reached".
        messages.push_back(Text(message));
        if (chosen.empty())
            return false;
        CPUTF8PathToFileSpec(chosen, out);
        return true;
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    // UTF-8 path given as the answer; empty, as it is at the start of a test, means the user
    // cancels.
    std::string chosen;
    std::vector<std::string> messages;

private:
    CPFilePanelServices* fPrevious;
};

class ExportTest : public QLMCompteListTest {
protected:
    // Empties the folder as well as creating it, so leftovers of an earlier run can't satisfy or
    // spoil a check. Call it once per test: a second call would delete the files already written.
    std::string Folder() { return TestFolder(true); }
    SavePanel panel;
};

TEST_F(ExportTest, TheListedOperationsAreReadBackByPythonsCSVInBothFormats)
{
    // The label contains the CSV separator, so it comes back as one cell only if the writer quotes
    // it.
    Add("Loyer; mars", -600, Day(1, 3, 2025));
    Add("Salaire", 2000.5, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    QLMOpDataStructure schema(&compte.GetModelObject());
    const std::string folder = Folder();
    CPFileSpec csv, tab;
    CPUTF8PathToFileSpec(folder + "/ops.csv", csv);
    CPUTF8PathToFileSpec(folder + "/ops.txt", tab);
    {
        // Fields 3 and 15 are the label and the amount. The last argument asks for a title line:
        // true here gives "Libellé|Montant" first, false for the tab file below leaves it out.
        CPImExDlgStructure columns(&schema, {3, 15}, true);
        list->ExportToFile(columns, 2, csv);
    }
    {
        CPImExDlgStructure columns(&schema, {3, 15}, false);
        list->ExportToFile(columns, 1, tab);
    }
    // The helper's result shows cells joined by '|' and rows ended by a newline. The amounts have
    // the decimal comma of the fixture's platform and no grouping: 2000.5 is written 2000,50
    // although that platform offers a space as group separator.
    EXPECT_EQ(CPPythonCSVRows(folder + "/ops.csv", "delimiter=\";\""),
              "Libellé|Montant\nLoyer; mars|-600,00\nSalaire|2000,50\n");
    EXPECT_EQ(CPPythonCSVRows(folder + "/ops.txt", "delimiter=\"\\t\", lineterminator=\"\\r\""),
              "Loyer; mars|-600,00\nSalaire|2000,50\n");
}

// The export dialog confirmed with its columns and the format of its pop-up.
class ExportColumns : public CPImExColumnPresenter {
public:
    ExportColumns() : fPrevious(CPSetImExColumnPresenter(this)) {}
    ~ExportColumns() override { CPSetImExColumnPresenter(fPrevious); }
    // Declines, so an export that went through the dialog without a format would write no file and
    // fail the test.
    bool RunExport(ConstStringPtr, ConstStringPtr, const std::vector<std::string>&, bool&, bool,
                   std::vector<int16_t>&) override
    {
        return false;
    }
    bool RunExportWithFormat(ConstStringPtr title, ConstStringPtr button, const std::vector<std::string>& fields,
                             bool& titleLine, std::vector<int16_t>& chosen, int16_t& answer) override
    {
        titles.push_back(Text(title));
        // A null button title and an empty one are both recorded as "", so the check on buttons
        // accepts either.
        buttons.push_back(button ? Text(button) : "");
        offered = fields.size();
        chosen = columns;
        titleLine = true;
        answer = format;
        return true;
    }
    bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>&, std::vector<int16_t>&,
                   bool&) override
    {
        return false;
    }
    bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }

    std::vector<int16_t> columns{3, 15};
    int16_t format = 2;
    size_t offered = 0;
    std::vector<std::string> titles;
    // A title given to the dialog's button; empty where it keeps its own, "Exporter".
    std::vector<std::string> buttons;

private:
    CPImExColumnPresenter* fPrevious;
};

TEST_F(ExportTest, TheExportCommandWritesTheChosenFormatAndACancelledSavePanelNoFile)
{
    Add("Loyer", -600, Day(1, 3, 2025));
    Add("Salaire", 2000.5, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    const std::string folder = Folder();
    QLMTestDialogs dialogs;
    // No column dialog: nothing asked, nothing written.
    list->Export();
    // ExportColumns is not installed yet; building it just below is what lets the next Export go
    // past the column choice.
    EXPECT_TRUE(panel.messages.empty());
    ExportColumns columns;
    // Columns chosen, the save panel cancelled: no file.
    list->Export();
    // Compared as Mac Roman bytes, where 0x8E is é; the hex escape ends at the 'r' because that is
    // not a hex digit.
    ASSERT_EQ(columns.titles, std::vector<std::string>{"Exportation d'op\x8Erations..."});
    // The save panel's question is asked by the panel, not written on the dialog's button.
    EXPECT_EQ(columns.buttons, std::vector<std::string>{""});
    EXPECT_EQ(columns.offered, 23u);
    // Exactly one question after two calls to Export: the first stopped before the save panel, the
    // second reached it and was cancelled.
    EXPECT_EQ(panel.messages, std::vector<std::string>{"Exporter les op\x8Erations dans :"});
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // "CSV" in the pop-up: cells separated by ';'; "Text / Tabulation": by tabs.
    panel.chosen = folder + "/ops.csv";
    list->Export();
    EXPECT_EQ(CPPythonCSVRows(panel.chosen, "delimiter=\";\""), "Libellé|Montant\nLoyer|-600,00\nSalaire|2000,50\n");
    // The title line stays on, so this tab file starts with the column titles, unlike the one in
    // the first test.
    columns.format = 1;
    panel.chosen = folder + "/ops.txt";
    list->Export();
    EXPECT_EQ(CPPythonCSVRows(panel.chosen, "delimiter=\"\\t\", lineterminator=\"\\r\""),
              "Libellé|Montant\nLoyer|-600,00\nSalaire|2000,50\n");
    EXPECT_FALSE(list->GetUndoHandler().CanUndo());
}

class TestHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
};

class TestList : public CPListWithHeaderView {
public:
    explicit TestList(CPListHeader& header) : CPListWithHeaderView(nullptr, nullptr, 1, 0, 0, 300, 200, 0, header), fHeader(header) {}
    CPListHeader& GetHeader() const override { return fHeader; }
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override
    {
        // Line and column id are spelled into the text, so "l2c1" in a result proves which cell
        // was asked for.
        CPSetPString(text, "l" + std::to_string(line) + "c" + std::to_string(column));
    }

private:
    CPListHeader& fHeader;
};

TEST_F(ExportTest, AListWithHeadersIsCopiedAndExportedAsItsLinesNeverKeptForUndo)
{
    // Must exist before the list is built, since lastList is read right afterwards to get the peer
    // standing for that list.
    CPRecordingListFactory factory;
    TestHeader header;
    Str255 title;
    header.AddColumn(1, true, 100, 10, 2000, CPSetPString(title, "A"), 0);
    header.AddColumn(2, true, 100, 10, 2000, CPSetPString(title, "B"), 0);
    TestList view(header);
    CPRecordingListPeer& peer = *factory.lastList;
    peer.lines = 3;
    CPActionHandler handler(nullptr);

    // Copy with nothing selected: an empty text.
    CPGetPlatformServices().SetClipboardText("avant");
    std::unique_ptr<CPAction> copy = std::make_unique<QLMListWithHeaderCopyAction>(view);
    // PostAction answers false though the clipboard has been replaced: the action was carried out
    // but not retained.
    EXPECT_FALSE(handler.PostAction(copy));
    // "?" would stand for a clipboard without text, so this tells an empty text from none at all;
    // "avant" must be gone.
    EXPECT_EQ(CPGetPlatformServices().GetClipboardText().value_or("?"), "");
    // With line 2 selected: that line.
    peer.selected = {1};
    copy = std::make_unique<QLMListWithHeaderCopyAction>(view);
    EXPECT_FALSE(handler.PostAction(copy));
    EXPECT_EQ(CPGetPlatformServices().GetClipboardText().value_or("?"), "l2c1\tl2c2\r");

    // Export with nothing selected: every line, and no selection afterwards.
    const std::string folder = Folder();
    panel.chosen = folder + "/liste.txt";
    peer.selected.clear();
    std::unique_ptr<CPAction> exported = std::make_unique<QLMListWithHeaderExportAction>(view, CPPString("liste"));
    EXPECT_FALSE(handler.PostAction(exported));
    // Binary mode keeps the carriage returns as written, so the exact line ends can be compared.
    std::ifstream in(panel.chosen, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // Cells are separated by a tab and a CR ends each line, the last included.
    EXPECT_EQ(all.str(), "l1c1\tl1c2\rl2c1\tl2c2\rl3c1\tl3c2\r");
    EXPECT_TRUE(peer.selected.empty());
    EXPECT_EQ(panel.messages.back(), "Exporter les op\x8Erations dans :");
    // With a selection: only those, the selection kept.
    peer.selected = {2};
    exported = std::make_unique<QLMListWithHeaderExportAction>(view, CPPString("liste"));
    EXPECT_FALSE(handler.PostAction(exported));
    std::ifstream again(panel.chosen, std::ios::binary);
    std::stringstream some;
    some << again.rdbuf();
    // The same path was written a second time: finding one line shows that the export replaces the
    // file rather than adding to it.
    EXPECT_EQ(some.str(), "l3c1\tl3c2\r");
    EXPECT_EQ(peer.selected, std::set<int32_t>{2});
    EXPECT_FALSE(handler.CanUndo());
    // Cancelled: nothing written.
    panel.chosen.clear();
    exported = std::make_unique<QLMListWithHeaderExportAction>(view, CPPString("liste"));
    EXPECT_FALSE(handler.PostAction(exported));
}

} // namespace

}  // namespace file_qlm_compte_list_export_test
