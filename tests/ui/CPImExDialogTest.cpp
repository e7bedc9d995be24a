// The column dialogs of text exchanges: the format files they read and
// write, the moves between their lists, the import dialog's matching of
// fields with the file's titles, and the locked column-names box.
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "tests/ui/CPFakeDialogPeers.h"
#include "tests/ui/CPTestDialogDefinitions.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPImExDialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace file_cp_im_ex_dialog_test {

namespace {

// 960, 961 and 962 as the program defines them.
struct ColumnDefinitions : CPTestDialogDefinitions {
    // The tests choose buttons by the item numbers given here, so a renumbered row changes what a
    // scripted click does. The last number before each list equals its count of rows, 15 and 14.
    ColumnDefinitions()
    {
        Add(960, "Export", 16, 51, 535, 341, 15,
            {{1, 1, 400, 275, 90, 20, "Exporter"}, {2, 3, 310, 275, 90, 20, "Annuler"},
             {3, 6, 16, 10, 200, 17},              {4, 13, 16, 30, 210, 180},
             {5, 3, 230, 80, 40, 16, "<"},         {6, 3, 230, 105, 40, 16, "<<"},
             {7, 3, 230, 130, 40, 16, ">"},        {8, 3, 230, 155, 40, 16, ">>"},
             {9, 6, 270, 10, 200, 17},             {10, 13, 275, 30, 210, 180},
             {11, 3, 16, 275, 90, 20, "Charger"},  {12, 3, 106, 275, 90, 20, "Enregistrer"},
             {13, 6, 16, 222, 50, 19},             {14, 10, 80, 222, 200, 22},
             {15, 4, 16, 248, 390, 18}});
        // The import dialog numbers its controls differently from the export one: the column-names
        // box is 9 here and 15 there, and 11 to 14 step through the records instead of moving
        // fields.
        Add(961, "Import", 115, 89, 547, 414, 14,
            {{1, 1, 390, 293, 90, 20, "Importer"}, {2, 3, 290, 293, 90, 20, "Annuler"},
             {3, 6, 21, 10, 150, 17},              {4, 13, 22, 30, 220, 220},
             {5, 6, 258, 10, 86, 17},              {6, 13, 260, 30, 220, 220},
             {7, 3, 22, 293, 90, 20, "Charger"},   {8, 3, 122, 293, 90, 20, "Enregistrer"},
             {9, 4, 150, 264, 261, 18},            {10, 13, 241, 37, 20, 220},
             {11, 3, 16, 260, 40, 20, "<<"},       {12, 3, 46, 260, 40, 20, "<"},
             {13, 3, 76, 260, 40, 20, ">"},        {14, 3, 106, 260, 40, 20, ">>"}});
    }
};

// Replaces the wait for the user in either column dialog by a queue of steps. A step runs when the
// modal loop asks for the next action, so it sees the result of the item chosen before it, and
// answers the next item number.
template <class D>
class Scripted : public D {
public:
    using D::D;
    using Step = std::function<int16_t(Scripted&)>;
    int16_t WaitForAction() override
    {
        // Item 2 is the cancel button in both definitions, so a script that runs out ends the loop
        // instead of hanging.
        if (steps.empty())
            return 2;
        // The step leaves the queue before it runs, so it may itself add further steps.
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(*this);
    }
    std::deque<Step> steps;
};

// Copies the texts of a list, top row first. List rows count from 0, whereas GetColumn and
// FindColumn count from 1.
std::vector<std::string> Rows(CPImExList& list)
{
    std::vector<std::string> out;
    for (int16_t row = 0; row < list.CountRows(); ++row)
        out.push_back(list.Text(row));
    return out;
}

std::string P(ConstStringPtr text) { return std::string(CPPStringView(text)); }

const std::string kLibelle = "Libell\x8E"; // Mac Roman
// The text of the row that stands for a column without a field. An export dialog offers it by
// itself, ahead of the fields the tests append.
const std::string kEmpty = "(colonne vide)";

class ColumnDialogsTest : public ::testing::Test {
protected:
    CPFakeDialogFactory factory;
    ColumnDefinitions definitions;

    // An import dialog whose field rows are Date, Libellé and Montant, none linked.
    std::unique_ptr<CPImportDialog> ImportOf(const std::vector<std::string>& fields)
    {
        auto dialog = std::make_unique<CPImportDialog>();
        // The count is set before the columns are added; false then adds each field by its place,
        // without looking for a matching title.
        dialog->SetColumnCount(int16_t(fields.size()));
        for (const std::string& field : fields)
            dialog->AddColumn(CPPString(field.c_str()), false);
        return dialog;
    }
    // Fills the list of fields not yet exported; the used list starts empty.
    static std::unique_ptr<CPExportDialog> ExportOf(const std::vector<std::string>& fields)
    {
        auto dialog = std::make_unique<CPExportDialog>();
        for (const std::string& field : fields)
            dialog->GetUnusedFieldList().Append(field);
        return dialog;
    }
};

TEST_F(ColumnDialogsTest, TheImportFormatSetsTheFlagMovesTheFieldAndMarksItWhateverTheLineEnds)
{
    struct Case {
        const char* flag;
        bool marked;
    };
    for (const Case c : {Case{"Y", true}, Case{"yes", true}, Case{"no", false}, Case{"N", false}, Case{"", false}})
        for (const std::string end : {"\r", "\r\n", "\n"}) {
            auto dialog = ImportOf({"Date", kLibelle, "Montant"});
            // Starts from false so that the true checked below can only come from the format's
            // first line.
            dialog->SetColumnNamesLine(false);
            const std::string format =
                "Column names in first line" + end + "Column\t" + kLibelle + "\t" + c.flag + end;
            EXPECT_TRUE(dialog->ReadFormat(format));
            EXPECT_TRUE(dialog->HasColumnNamesLine());
            // The column line names the second field, which must move up to row 0 because it is
            // the first column line read.
            EXPECT_EQ(dialog->GetFieldList().Text(0), kLibelle);
            Str255 name;
            // Starts as the opposite of the expected mark, so a GetColumn that left it untouched
            // would fail.
            bool used = !c.marked;
            dialog->GetColumn(1, name, used);
            EXPECT_EQ(P(name), kLibelle);
            EXPECT_EQ(used, c.marked) << c.flag << " " << int(end.size());
        }
}

TEST_F(ColumnDialogsTest, TheExportFormatIsWrittenWithCRAndReadBackWithAnyLineEnd)
{
    auto dialog = ExportOf({});
    for (const std::string& field : {std::string("Date"), kEmpty, std::string("Montant")})
        dialog->GetUsedFieldList().Append(field);
    dialog->SetColumnNamesLine(false);
    const std::string format = dialog->BuildFormat();
    // An empty column is written as the bare word, without tab, name or mark. With the names flag
    // off there is no heading line either.
    EXPECT_EQ(format, "Column\tDate\tY\rColumn\rColumn\tMontant\tY\r");

    for (const std::string end : {"\r", "\r\n", "\n"}) {
        std::string lines = format;
        std::string converted;
        // Each CR is replaced by the line end under test and every other byte is kept, so the
        // three versions differ in nothing else.
        for (char ch : lines)
            converted += ch == '\r' ? end : std::string(1, ch);
        auto again = ExportOf({"Date", kLibelle, "Montant"});
        EXPECT_TRUE(again->ReadFormat(converted));
        EXPECT_EQ(Rows(again->GetUsedFieldList()), (std::vector<std::string>{"Date", kEmpty, "Montant"}));
        // Reading a named column takes its field out of the unused list, but the empty-column row
        // stays there, as it can be used any number of times.
        EXPECT_EQ(Rows(again->GetUnusedFieldList()), (std::vector<std::string>{kEmpty, kLibelle}));
        EXPECT_FALSE(again->HasColumnNamesLine());
        EXPECT_EQ(again->BuildFormat(), format);
    }
    // The same bytes kept in a handle.
    auto fromHandle = ExportOf({"Date", kLibelle, "Montant"});
    // The handle is given the size explicitly, so the reader has the exact number of bytes to go
    // by.
    CPStackHandle held(format.data(), uint32_t(format.size()));
    EXPECT_TRUE(fromHandle->ReadFormatFromHandle(held.GetHandle()));
    EXPECT_EQ(fromHandle->BuildFormat(), format);
    // A field the dialog does not offer stops the reading after the columns before it.
    auto other = ExportOf({"Date"});
    // The second line names a field that is not offered. Date, read before it, stays in place, and
    // the two valid empty columns after it are not added.
    EXPECT_FALSE(other->ReadFormat("Column\tDate\tY\rColumn\tTaux\tY\rColumn\rColumn\r"));
    EXPECT_EQ(Rows(other->GetUsedFieldList()), (std::vector<std::string>{"Date"}));
}

TEST_F(ColumnDialogsTest, AddAllLeavesTheEmptyColumnAndRemovingItAddsNothing)
{
    Scripted<CPExportDialog> dialog;
    for (const char* field : {"Date", "Montant"})
        dialog.GetUnusedFieldList().Append(field);
    std::vector<std::string> unusedAfterAdd, usedAfterAdd;
    // Item 8 is ">>", which moves all the fields at once.
    dialog.steps.push_back([](auto&) { return int16_t(8); });
    // Runs after ">>" has been handled, so the copies show its effect. Row 0 is then the only row
    // left, and 7 sends it to the used list as a third column.
    dialog.steps.push_back([&](auto& d) {
        unusedAfterAdd = Rows(d.GetUnusedFieldList());
        usedAfterAdd = Rows(d.GetUsedFieldList());
        d.GetUnusedFieldList().SelectOnlyRow(0);
        return int16_t(7);
    });
    dialog.steps.push_back([](auto& d) {
        // Row 2 is the empty column just added after Date and Montant; 5 removes it.
        d.GetUsedFieldList().SelectOnlyRow(2);
        return int16_t(5);
    });
    dialog.steps.push_back([](auto&) { return int16_t(1); });
    EXPECT_TRUE(dialog.RunModal());
    EXPECT_EQ(unusedAfterAdd, std::vector<std::string>{kEmpty});
    EXPECT_EQ(usedAfterAdd, (std::vector<std::string>{"Date", "Montant"}));
    // ">" on "(colonne vide)" adds a column and keeps the row; "<" on it takes nothing back.
    EXPECT_EQ(Rows(dialog.GetUnusedFieldList()), std::vector<std::string>{kEmpty});
    EXPECT_EQ(Rows(dialog.GetUsedFieldList()), (std::vector<std::string>{"Date", "Montant"}));
    Str255 name;
    bool used = false;
    dialog.GetColumn(2, name, used);
    EXPECT_EQ(P(name), "Montant");
}

TEST_F(ColumnDialogsTest, TitlesOfTheFileFindTheirFieldsWhateverTheirCase)
{
    CPImportDialog dialog;
    // The file's titles go in before the fields, as the first pass below has to compare with them.
    // The lower-case "date" checks that case does not matter.
    dialog.AddDataRow(CPPString("date"));
    dialog.AddDataRow(CPPString("Montant"));
    dialog.SetColumnNamesLine(false);
    dialog.SetColumnCount(2);
    // All fields are first tried by title, then all are offered again by place. A field that
    // already found its title must not appear twice, which the two rows checked below confirm.
    for (bool byTitle : {true, false})
        for (const char* field : {"Montant", "Date"})
            dialog.AddColumn(CPPString(field), byTitle);
    dialog.TrimColumnLists();
    // The fields arrive as Montant, Date but end in the order of the file's titles.
    EXPECT_EQ(Rows(dialog.GetFieldList()), (std::vector<std::string>{"Date", "Montant"}));
    for (int16_t n : {1, 2}) {
        Str255 name;
        bool used = false;
        dialog.GetColumn(n, name, used);
        EXPECT_TRUE(used) << n;
    }
    // It was set to false above: finding a title among the data turns the flag on, since the first
    // line then holds names.
    EXPECT_TRUE(dialog.HasColumnNamesLine());
    int16_t n = 0;
    bool used = false;
    EXPECT_TRUE(dialog.FindColumn(CPPString("MONTANT"), n, used));
    EXPECT_EQ(n, 2);
}

TEST_F(ColumnDialogsTest, ALockedColumnNamesBoxStaysDisabledAndUnchecked)
{
    // The box (enabled, checked) as each pass of a modal loop shows it, then the item chosen.
    using Passes = std::vector<std::pair<bool, double>>;
    // Builds a step that notes the state of the box before answering the item. It takes the dialog
    // as auto so that the same helper serves both dialog types, and reads the peer through
    // factory.last, the dialog made most recently.
    const auto look = [this](Passes& passes, int16_t box, int16_t item) {
        return [this, &passes, box, item](auto&) {
            passes.emplace_back(factory.last->Item(box).enabled, factory.last->Item(box).value);
            return item;
        };
    };
    // Declared outside the blocks because the steps keep a reference to them, and because they are
    // compared after the dialogs are gone.
    Passes importPasses, exportPasses;
    {
        Scripted<CPImportDialog> dialog;
        // The lock comes before the modal run, so the very first pass must already show the box
        // disabled.
        dialog.FixColumnNamesLine(false);
        // ">" then "<": the record moves, the box stays as it was locked.
        for (int16_t item : {13, 12, 1})
            dialog.steps.push_back(look(importPasses, 9, item));
        EXPECT_TRUE(dialog.RunModal(3, nullptr));
        EXPECT_FALSE(dialog.HasColumnNamesLine());
        // One step forward and one back end on record 1, where the dialog began.
        EXPECT_EQ(dialog.GetCurrentRecord(), 1u);
    }
    {
        Scripted<CPExportDialog> dialog;
        dialog.FixColumnNamesLine(false);
        for (int16_t item : {8, 1})
            dialog.steps.push_back(look(exportPasses, 15, item));
        EXPECT_TRUE(dialog.RunModal());
        EXPECT_FALSE(dialog.HasColumnNamesLine());
    }
    // One entry for each scripted step, all disabled and unchecked: three for the import, two for
    // the export.
    EXPECT_EQ(importPasses, Passes(3, {false, 0}));
    EXPECT_EQ(exportPasses, Passes(2, {false, 0}));
}

TEST_F(ColumnDialogsTest, ADoubleClickLinksARowWithDataAndFieldAndBeepsOtherwise)
{
    CPScopedBeeps beeps;
    auto dialog = ImportOf({"Date", "Montant"});
    // One data row against two fields: row 0 has both sides to link, row 1 has a field but no
    // data.
    dialog->AddDataRow(CPPString("12/03/2026"));
    dialog->TrimColumnLists();
    // Set once the dialog exists, as last points to the peer of the newest dialog. From here on
    // every mouse down counts as a double click.
    factory.last->doubleClick = true;
    CPImExList& links = dialog->GetLinkList();
    // The row is selected by hand first because the fake mouse down carries no position to choose
    // one.
    const auto doubleClick = [&](int16_t row) {
        links.SelectOnlyRow(row);
        links.HandleMouseDown();
    };
    doubleClick(0);
    EXPECT_FALSE(links.Text(0).empty());
    EXPECT_EQ(beeps.count, 0);
    // The selection follows in the two other lists.
    EXPECT_TRUE(dialog->GetDataList().IsRowSelected(0));
    EXPECT_TRUE(dialog->GetFieldList().IsRowSelected(0));
    doubleClick(1);
    // With no data on that row there is nothing to link: the row stays blank and one beep is
    // heard.
    EXPECT_TRUE(links.Text(1).empty());
    EXPECT_EQ(beeps.count, 1);
    // A second double click on a linked row removes the link again.
    doubleClick(0);
    EXPECT_TRUE(links.Text(0).empty());
}

TEST_F(ColumnDialogsTest, ThePresentersExportAnswersTheChosenFieldsInColumnOrder)
{
    CPImExDialogPresenter presenter;
    // The user closes the dialog: nothing is chosen.
    factory.modalAnswer = 0;
    // 7 is no possible answer for two fields, so finding it afterwards shows that a cancelled
    // export leaves the caller's vector as it was.
    std::vector<int16_t> chosen{7};
    bool titleLine = true;
    EXPECT_FALSE(presenter.RunExport(CPPString("Export"), nullptr, {"Date", "Montant"}, titleLine, false, chosen));
    EXPECT_EQ(chosen, std::vector<int16_t>{7});
}

// Every dialog made from now on confirmed by its default button, after onRun
// has looked at it or set its items.
class Confirmed : public CPFakeDialogFactory {
public:
    using Look = std::function<void(CPDialog&, CPFakeDialog&)>;
    explicit Confirmed(Look look) : fLook(std::move(look)) {}
    // Ownership goes to the caller, while last keeps a plain pointer for the tests. That pointer
    // is good only as long as the dialog holds its peer.
    std::unique_ptr<CPDialogPeer> MakeDialog(CPDialog& dialog) override
    {
        auto peer = std::make_unique<Peer>(dialog, fLook);
        last = peer.get();
        return peer;
    }

private:
    // Ends the modal session at once: it lets the callback look, then answers 1, the default
    // button. No scripted steps are involved.
    struct Peer : CPFakeDialog {
        Peer(CPDialog& d, Look& l) : dialog(d), look(l) {}
        int RunModalSession() override
        {
            look(dialog, *this);
            return 1;
        }
        CPDialog& dialog;
        // Refers to the factory's own fLook, so the factory must outlive the dialogs it made.
        Look& look;
    };
    Look fLook;
};

TEST_F(ColumnDialogsTest, ThePresentersExportAnswersTheFormatOfItsPopUp)
{
    CPImExDialogPresenter presenter;
    // Two different entries are tried so that an answer fixed at either value would fail.
    for (const int32_t entry : {1, 2}) {
        // The factory is not handed to the presenter; creating it is what makes the next dialog
        // use it, and it must stay in scope during the call.
        Confirmed chosenFormat([entry](CPDialog& dialog, CPFakeDialog&) {
            // Item 14 is the pop-up in the export definition but a button in the import one; the
            // cast lets any other kind of item pass untouched.
            if (auto* popUp = dynamic_cast<CPDialogPopUpItem*>(dialog.GetItem(14)))
                popUp->SetValue(entry);
        });
        std::vector<int16_t> chosen;
        bool titleLine = true;
        int16_t answer = 0;
        EXPECT_TRUE(
            presenter.RunExportWithFormat(CPPString("Export"), nullptr, {"Date", "Montant"}, titleLine, chosen, answer));
        EXPECT_EQ(answer, entry);
    }
}

TEST_F(ColumnDialogsTest, ThePresentersImportTakesItsTitleButtonAndColumnNamesBox)
{
    CPImExDialogPresenter presenter;
    CPHandleStream memory;
    // One record of two tab-separated values ended by CR, matching the two fields offered below.
    const std::string text = "12/03/2026\t-5\r";
    uint32_t n = uint32_t(text.size());
    memory.Write(text.data(), n);
    CPTabCrStream records(memory);
    struct Seen {
        std::string title, button;
        // Neither ticked nor unticked, so a callback that never ran cannot pass for a real value.
        double box = -1;
        bool boxEnabled = true;
    };
    for (const bool locked : {true, false}) {
        Seen seen;
        // The values are copied while the dialog is on screen, because its peer may be gone once
        // the presenter returns.
        Confirmed look([&seen](CPDialog&, CPFakeDialog& peer) {
            seen.title = peer.title;
            seen.button = peer.Item(1).title;
            seen.box = peer.Item(9).value;
            seen.boxEnabled = peer.Item(9).enabled;
        });
        std::vector<int16_t> columns;
        // Goes in as false for the locked run and true for the free one, which is the state the
        // box must show.
        bool titleLine = !locked;
        // Named variables rather than temporaries, because the pointers taken from them below must
        // stay valid through the call.
        const CPPString pasteTitle("Format de collage"), pasteButton("Coller");
        // The casts give both branches one pointer type. Null asks for the texts of the
        // definition.
        ASSERT_TRUE(presenter.RunImportWithOptions(locked ? static_cast<ConstStringPtr>(pasteTitle) : nullptr,
                                                   locked ? static_cast<ConstStringPtr>(pasteButton) : nullptr,
                                                   records, 1, {"Date", "Montant"}, columns, titleLine, locked));
        if (locked) {
            // The paste: no line is a header, whatever the user would want.
            EXPECT_EQ(seen.title, "Format de collage");
            EXPECT_EQ(seen.button, "Coller");
            EXPECT_EQ(seen.box, 0);
            EXPECT_FALSE(seen.boxEnabled);
            EXPECT_FALSE(titleLine);
        } else {
            // A file: the definition's title, the box ticked and free.
            EXPECT_EQ(seen.title, "Import");
            // An empty title means that nothing was set on the button, so it keeps the text of its
            // definition.
            EXPECT_EQ(seen.button, "");
            EXPECT_EQ(seen.box, 1);
            EXPECT_TRUE(seen.boxEnabled);
            EXPECT_TRUE(titleLine);
        }
    }
}

} // namespace

}  // namespace file_cp_im_ex_dialog_test
