// The sales-document list's views: the cells' texts, pictures and colours, the
// status band, and the header's columns, sort criteria, font and stored layout.
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesBottomView.h"
#include "business/invoicing/QLMUserFacturesDisplayView.h"
#include "business/invoicing/QLMUserFacturesHeader.h"
#include "business/invoicing/QLMUserFacturesView.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "storage/CPResourceSet.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPTestDragPeer.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPFocusHandler.h"
#include "ui/CPMenu.h"

#include <cstring>
#include <map>
#include <tuple>
#include <filesystem>
#include <fstream>

namespace file_qlm_user_factures_view_test {

using H = FactureHeader;

// One sales document as a test describes it. The net amount and VAT are derived from the gross in
// Add, so a gross that divides evenly by 1.2 (120, 60, 30) keeps the expected figures exact.
struct Doc {
    const char* numero;
    uint8_t etat;
    double ttc;
    double solde;
    uint8_t etatDevis = 0;
};

// Builds on an opened preferences group. The tests add documents to it, then put a list and its
// views over it; these take the group by reference, so they are locals of the test body and go
// before the fixture releases the group.
class QLMUserFacturesViewTest : public QLM3UserTest {
protected:
    QLMUserFacturesViewTest() : group(Open(true)) {}

    // Puts a document in the group, all dated 15 March 2026, so documents differ by number, state
    // and amounts but not by date.
    void Add(const Doc& d)
    {
        QLMUserFacture f = MakeFacture(d.numero, "Dupont SA", {d.ttc}, d.etat);
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        f.header.Set(H::date_devis, CPMakeDate(15, 3, 2026));
        f.header.Set(H::date_bl, CPMakeDate(15, 3, 2026));
        // The number is repeated in the field of its own kind: a quote fills no_devis, a delivery
        // note no_bl, an invoice leaves both empty.
        f.header.SetText(H::no_devis, std::string_view(d.etat == kEtatDevis ? d.numero : ""));
        f.header.SetText(H::no_bl, std::string_view(d.etat == kEtatBonLivraison ? d.numero : ""));
        // At a 20% rate a gross of 120 gives 100 net and 20 VAT.
        f.header.Set(H::total_ht, d.ttc / 1.2);
        f.header.Set(H::total_tva, d.ttc - d.ttc / 1.2);
        f.header.Set(H::total_ttc, d.ttc);
        f.header.Set(H::solde, d.solde);
        // The settled flag needs both an invoice and a zero balance; a quote or delivery note
        // never gets it here, whatever its balance.
        f.header.Set(H::soldee, uint8_t(d.etat == kEtatFacture && d.solde == 0));
        f.header.Set(H::etatDevis, d.etatDevis);
        uint32_t position = 0;
        group->AddFacture(f, position, false);
    }
    // Reads a cell through GetCellText, the text that is copied, which can differ from the picture
    // drawn in the same cell. Lines count from 1.
    static std::string Text(QLMUserFacturesView& view, int32_t line, CPListHeaderColumnID column)
    {
        Str255 text;
        view.GetCellText(line, column, text);
        return CPPStringToUTF8String(text);
    }
    // Formats with the group's own decimals and thousands separator, so the expected texts follow
    // the preferences instead of fixing one notation.
    std::string Amount(double value) const
    {
        Str255 text;
        CPNumberToPString(text, group->GetDecimals(), group->UsesThousandsSeparator(), value);
        return CPPStringToUTF8String(text);
    }
    // The line (from 1) of the document of that number.
    static int32_t LineOf(QLMUserFacturesView& view, const char* numero)
    {
        // Searches by the number in column 2, so the tests need not know in which order the list
        // sorts its rows. The result is -1 when no line matches; callers that select or index from
        // 0 subtract one from a found line.
        for (int32_t line = 1; line <= int32_t(view.GetModule().CountRows()); ++line)
            if (Text(view, line, 2) == numero)
                return line;
        return -1;
    }

    std::unique_ptr<QLM3UserPreferences> group;
};

// Covers the three settlement states of an invoice by comparing balance with total: 0 left is "O",
// all 120 left is "N", 50 left of 120 is "P". Quotes and delivery notes show no settlement at all.
TEST_F(QLMUserFacturesViewTest, CellsShowStateSettlementAndDocumentFile)
{
    Add({"F1", kEtatFacture, 120, 0});
    Add({"F2", kEtatFacture, 120, 120});
    Add({"F3", kEtatFacture, 120, 50});
    // The last value is the quote's own state, which changes the text of column 6: 3 gives "DR"
    // and 2 gives "DA".
    Add({"D4", kEtatDevis, 60, 60, 3});
    Add({"D5", kEtatDevis, 60, 60, 2});
    Add({"B6", kEtatBonLivraison, 30, 30});
    QLMUserFactures list(*group, false);
    // The view is made on the list before the list is opened, an order the other tests keep too;
    // the rows are there once Open has run.
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    ASSERT_EQ(list.CountRows(), 6u);

    struct Case {
        const char* numero;
        const char* state;   // column 6
        const char* settled; // column 17, as copied
        const char* picture; // column 17, as drawn
    };
    const Case cases[] = {
        {"F1", "F", "O", "smallpicture_solde.tiff"},     {"F2", "F", "N", "smallpicture_passolde.tiff"},
        {"F3", "F", "P", "smallpicture_acompte.tiff"},   {"D4", "DR", "", ""},
        {"D5", "DA", "", ""},                            {"B6", "BL", "", ""},
    };
    for (const Case& c : cases) {
        const int32_t line = LineOf(view, c.numero);
        // Stops here if the document isn't listed, since the checks below need a valid line.
        ASSERT_GE(line, 1) << c.numero;
        EXPECT_EQ(Text(view, line, 6), c.state) << c.numero;
        EXPECT_EQ(Text(view, line, 17), c.settled) << c.numero;
        FacturesDataItem item;
        FactureHeader h;
        ASSERT_TRUE(view.LoadLine(line, item, h));
        // EXPECT_STREQ tells a null pointer from an empty string. A quote's settlement cell must
        // give "", a picture column with nothing to draw, while a text column such as 3 gives
        // null.
        EXPECT_STREQ(QLMUserFacturesView::CellPicture(h, 17), c.picture) << c.numero;
        // Numbered without a file: the picture shows, the copied cell is empty.
        EXPECT_STREQ(QLMUserFacturesView::CellPicture(h, 31), "smallpicture_doc.tiff") << c.numero;
        EXPECT_EQ(Text(view, line, 31), "") << c.numero;
        EXPECT_EQ(QLMUserFacturesView::CellPicture(h, 3), nullptr) << "a text column";
    }
    const int32_t f3 = LineOf(view, "F3");
    // For the partly paid F3, column 29 is the gross total and column 16 the balance still due.
    EXPECT_EQ(Text(view, f3, 29), Amount(120));
    EXPECT_EQ(Text(view, f3, 16), Amount(50));
    EXPECT_EQ(Text(view, f3, 26), "") << "the currency column stays empty";
    EXPECT_FALSE(view.GetLineTotals(int32_t(list.CountRows()) + 1, nullptr, nullptr, nullptr)) << "past the rows";
    EXPECT_FALSE(view.GetLineTotals(0, nullptr, nullptr, nullptr)) << "before the rows";
    // The three totals may be passed as null when just the answer, whether the line exists, is
    // wanted. Valid lines run from 1 to the row count, so 0 and count + 1 are both refused.
    EXPECT_TRUE(view.GetLineTotals(1, nullptr, nullptr, nullptr));
}

// A file dropped on the list goes to the import, which refuses anything but text without a word.
TEST_F(QLMUserFacturesViewTest, ADroppedFileThatIsNotTextIsRefusedSilently)
{
    Add({"F1", kEtatFacture, 120, 0});
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    const std::filesystem::path pdf = Path("Facture.pdf");
    // The temporary stream is destroyed at the end of this statement, which closes the file, so
    // its content is on disk before the drop reads it.
    std::ofstream(pdf) << "%PDF-1.4";
    CPFileSpec file;
    CPUTF8PathToFileSpec(pdf.string(), file);
    // Accepting the file's type is no promise of an import: the refusal comes later, from
    // DropFile.
    EXPECT_TRUE(view.AcceptsDroppedFile(CPFourCC("PDF ")));
    // Has to exist before the drop, so that an alert raised during it would be recorded.
    CPRecordingPresenter alerts;
    EXPECT_FALSE(view.DropFile(file, CPFourCC("PDF ")));
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(list.CountRows(), 1u);
    // A refused import must leave no trace: the row count stays at 1 and there is no action to
    // undo.
    EXPECT_FALSE(list.GetUndoHandler().CanUndo());
}

// Text dragged from elsewhere: item 1 carries it, a file, when there is one, is item 2.
class TextDrag : public CPDragPeer {
public:
    // Without a file path the drag has one item; with one it has two, as a file manager's drag
    // does.
    TextDrag(bool samePane, std::string text, std::string file = {})
        : fSame(samePane), fText(std::move(text)), fFile(std::move(file))
    {
    }
    bool IsFromSamePane() const override { return fSame; }
    uint16_t CountItems() const override { return fFile.empty() ? 1 : 2; }
    // Items and flavors count from 1, and each existing item offers a single flavor.
    uint16_t CountFlavors(CPDragItemRef item) const override { return item <= CountItems() ? 1 : 0; }
    bool GetFlavorType(CPDragItemRef item, uint16_t index, OSType& type) const override
    {
        if (index != 1 || item > CountItems())
            return false;
        type = item == 1 ? CPFourCC("TEXT") : CPFourCC("hfs ");
        return true;
    }
    // The size is written in every case; the return value tells whether it means anything for that
    // item and type.
    bool GetFlavorDataSize(CPDragItemRef item, OSType type, uint32_t& size) const override
    {
        size = uint32_t(fText.size());
        return item == 1 && type == CPFourCC("TEXT");
    }
    // Copies the first size bytes, with no terminator. Asking for more than the text holds is
    // refused, so the copy can't run past its end; the buffer must have room for size bytes.
    bool GetFlavorData(CPDragItemRef item, OSType type, uint32_t size, void* buffer) const override
    {
        if (item != 1 || type != CPFourCC("TEXT") || size > fText.size())
            return false;
        std::memcpy(buffer, fText.data(), size);
        return true;
    }
    // This drag is a source that is read from, so flavors added to it are dropped.
    void AddFlavor(CPDragItemRef, OSType, uint32_t, const void*) override {}
    bool GetFile(CPDragItemRef item, CPFileSpec& out) const override
    {
        return item == 2 && !fFile.empty() && CPUTF8PathToFileSpec(fFile, out);
    }

private:
    bool fSame;
    std::string fText, fFile;
};

// Text dropped from elsewhere is imported in one undoable "Déposer"; the list's own drag and a file manager's
// drag (whose text names its files) are not taken as text.
TEST_F(QLMUserFacturesViewTest, DroppedTextIsImportedAndUndoneAsADrop)
{
    Add({"F1", kEtatFacture, 120, 0});
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    // A record in the import's format: fields separated by tabs, the number second, closed by a
    // carriage return.
    const std::string text = "01/04/26\tF9\tPose\r";
    const std::filesystem::path file = Path("Factures.txt");
    // The file holds the same text as the drag, so in the third case it is the presence of the
    // file item, not the content, that makes the drag refused.
    std::ofstream(file) << text;
    struct Case {
        const char* what;
        bool samePane;
        std::string file;
        bool taken;
    } cases[] = {
        {"text from elsewhere", false, "", true},
        {"the list's own lines", true, "", false},
        {"a file manager's drag", false, file.string(), false},
    };
    for (const Case& c : cases) {
        TextDrag drag(c.samePane, text, c.file);
        // True here means that the drag is taken as text: it holds for text from elsewhere and not
        // for the list's own lines.
        EXPECT_EQ(view.IsDragFromSelf(&drag, 1), c.taken) << c.what;
    }
    TextDrag drag(false, text);
    ASSERT_TRUE(view.AcceptsDrop(&drag, 1));
    ASSERT_EQ(list.CountRows(), 2u);
    EXPECT_GE(LineOf(view, "F9"), 1);
    // A zero length byte makes this an empty Pascal string until the action fills it in.
    Str255 undo = {0};
    list.GetUndoHandler().GetLastAction()->GetUndoText(undo);
    // The two escapes are the UTF-8 bytes of "é". The second one ends at the "p", which is not a
    // hexadecimal digit, so the literal needs no split.
    EXPECT_EQ(CPPStringToUTF8String(undo), "Annuler D\xC3\xA9poser");
    // A single undo must remove everything the drop brought in, taking the list from 2 rows back
    // to 1.
    ASSERT_TRUE(list.GetUndoHandler().UndoLastAction());
    EXPECT_EQ(list.CountRows(), 1u);
}

// The mode decides what is compared: in mode 1 a negative total gets colour 1 and others colour 2,
// in mode 5 the quote gets 3 and the settled invoice 5, and mode 0 gives colour 0. Modes 2, 6 and
// 7 fall back to a default colour.
TEST_F(QLMUserFacturesViewTest, ColourModesPickTheGroupsColours)
{
    Add({"F1", kEtatFacture, 120, 0});
    // A negative total, which is what mode 1 singles out.
    Add({"A2", kEtatFacture, -40, -40});
    Add({"D3", kEtatDevis, 60, 60});
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    auto colourOf = [&](int16_t id) {
        CPRGBColor c;
        EXPECT_TRUE(group->GetColor(id, c)) << id;
        return c;
    };
    // Loads the stored header of a document by number. It uses EXPECT because gtest's ASSERT
    // macros return without a value and can't be used in a lambda that returns one.
    auto header = [&](const char* numero) {
        FacturesDataItem item;
        FactureHeader h;
        EXPECT_TRUE(view.LoadLine(LineOf(view, numero), item, h)) << numero;
        return h;
    };
    struct Case {
        uint8_t mode;
        const char* numero;
        int16_t colourId; // -1: black
    };
    // The first element names its type because the element type of the braced list is deduced from
    // it; the bare lists after it have no type of their own.
    for (const Case& c : {Case{1, "A2", 1}, {1, "F1", 2}, {1, "D3", 2}, {5, "D3", 3}, {5, "F1", 5}, {0, "F1", 0},
                          {2, "F1", -1}, {6, "F1", -1}, {7, "A2", -1}}) {
        const CPRGBColor expected = c.colourId < 0 ? CPRGBColor{} : colourOf(c.colourId);
        EXPECT_EQ(view.CellColour(header(c.numero), c.mode), expected)
            << "mode " << int(c.mode) << " " << c.numero;
    }
}

// The band is built on the group and the list, not on the view, yet it must follow the lines
// selected through the view. Its text has up to three parts, and the unsettled and selected ones
// appear when they have something to count.
TEST_F(QLMUserFacturesViewTest, TheBandCountsShownUnsettledAndSelectedDocuments)
{
    Add({"F1", kEtatFacture, 120, 0});
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    QLMUserFacturesBottomView band(*group, list, nullptr, nullptr, 2, 0, 0, 600, 20, 0, false);
    EXPECT_EQ(band.GetStatusText(), "") << "nothing shown, nothing drawn";
    list.Open(nullptr);
    // Net 100 is 120 / 1.2. Nothing is selected and F1 is settled, so the text stops after the
    // first part, in the singular.
    EXPECT_EQ(band.GetStatusText(), "1 pièce affichée (" + Amount(100) + " HT / " + Amount(120) + " TTC)");

    // Added to the group while the list is open: the count of 3 below shows that the list takes
    // them in without being reopened.
    Add({"F2", kEtatFacture, 60, 60});
    Add({"D3", kEtatDevis, 30, 30});
    ASSERT_EQ(list.CountRows(), 3u);
    // Rows are selected from 0.
    view.SelectLine(LineOf(view, "F2") - 1, true);
    // The true argument adds to the selection instead of replacing it, as the count of two
    // selected below requires.
    view.SelectLine(LineOf(view, "D3") - 1, true);
    // Shown: 100 + 50 + 25 = 175 net and 120 + 60 + 30 = 210 gross. Selected: 50 + 25 = 75 net and
    // 60 + 30 = 90 gross. Unsettled counts F2 alone, for 60: the quote D3 has a balance of 30 but
    // is not an invoice.
    EXPECT_EQ(band.GetStatusText(), "3 pièces affichées (" + Amount(175) + " HT / " + Amount(210) + " TTC)" +
                                        ", 1 non soldée (" + Amount(60) + ")" + ", 2 sélectionnées (" + Amount(75) +
                                        " HT / " + Amount(90) + " TTC)");
}

// Works in two openings over the same group. The first changes sort, font and columns; the second
// is a new list and view, so whatever it finds changed can have come only through the group.
TEST_F(QLMUserFacturesViewTest, HeaderColumnsSortAndFontAreKeptInTheGroup)
{
    // Lists the ids of the visible columns in display order. Positions count from 1 and cover the
    // font item as well; the test on the id keeps entries that aren't real columns out of the
    // result.
    auto visible = [](QLMUserFacturesHeader& header) {
        std::string out;
        for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
            CPListHeaderItem item;
            if (header.GetColumn(p, item) && item.columnId > 0 && item.visible)
                out += (out.empty() ? "" : " ") + std::to_string(item.columnId);
        }
        return out;
    };
    {
        // The list and view of this block are destroyed at its end, before the second pair is
        // made.
        QLMUserFactures list(*group, false);
        QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
        list.Open(nullptr);
        QLMUserFacturesHeader& header = list.GetHeader();
        // Column 5 is the one difference: it shows by default on a wide screen alone.
        EXPECT_EQ(visible(header), header.IsScreenWide() ? "1 2 3 4 5 6 17 24 31 27 28 29" : "1 2 3 4 6 17 24 31 27 28 29");
        EXPECT_EQ(header.CountColumns(), 32u) << "31 columns and the font item";

        // "Critère de tri primaire croissant" on Client after the due date: Client, then the due date.
        list.SetSort(15, true, 1, true);
        // FindColumn turns a column id into its current position, which is what the header's
        // methods expect. Choosing a new first criterion moves the old one, 15, to second place
        // and drops the old second, 1.
        EXPECT_TRUE(header.ApplySortMenuChoice(header.FindColumn(4), 1));
        int16_t k1 = 0, k2 = 0;
        bool a1 = false, a2 = false;
        list.GetSort(k1, a1, k2, a2);
        EXPECT_EQ(std::tuple(k1, a1, k2, a2), std::tuple(int16_t(4), true, int16_t(15), true));
        // "secondaire décroissant" on Date keeps Client first.
        EXPECT_TRUE(header.ApplySortMenuChoice(header.FindColumn(1), 4));
        // Choice 4 replaces just the second criterion: 15 ascending becomes 1 descending, and 4
        // stays first.
        list.GetSort(k1, a1, k2, a2);
        EXPECT_EQ(std::tuple(k1, a1, k2, a2), std::tuple(int16_t(4), true, int16_t(1), false));
        // The allocation and document-file columns have no sort key; a second criterion without one is the due date.
        EXPECT_FALSE(header.SortByColumn(30, true, 1, true));
        EXPECT_FALSE(header.SortByColumn(31, true, 1, true));
        // The first criterion decides whether the sort is accepted. Column 2 has a key, so the
        // call succeeds, and the unusable second column 31 is replaced by 15.
        EXPECT_TRUE(header.SortByColumn(2, false, 31, true));
        list.GetSort(k1, a1, k2, a2);
        EXPECT_EQ(std::tuple(k1, a1, k2, a2), std::tuple(int16_t(2), false, int16_t(15), true));

        // Size 14 makes lines 19 high; column 26 shown on purpose, Mode shown.
        list.SetFontSize(14);
        EXPECT_EQ(view.GetLineHeight(), 19);
        header.SetColumnVisible(header.FindColumn(QLMUserFacturesHeader::kCurrencyColumn), true);
        // Column 20 starts hidden, as the default list above shows, so finding it visible later
        // proves that the change was stored.
        header.SetColumnVisible(header.FindColumn(20), true);
    }
    // The next opening reads the layout back: the font size and Mode kept, column 26 hidden again.
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    QLMUserFacturesHeader& header = list.GetHeader();
    EXPECT_EQ(list.GetFontSize(), 14);
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(20)));
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(QLMUserFacturesHeader::kCurrencyColumn)));
    // Reading the stored layout back must restore the existing entries, not append to them, so the
    // count is still 32.
    EXPECT_EQ(header.CountColumns(), 32u);
}

// Menus that show their items and answer the choice given.
class ScriptedMenus : public CPRecordingFactory {
public:
    // Each menu gets a peer that opens nothing on screen and answers with the choice set in its
    // static "next".
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override { return std::make_unique<CPScriptedMenuPeer>(); }
};

// A right click on a title shows menu 45 with its items, the sort criteria marked, and applies the choice.
TEST_F(QLMUserFacturesViewTest, ARightClickOnATitleShowsTheSortMenu)
{
    // Not handed to the list or view: it takes effect by being alive, so it is made before them.
    ScriptedMenus factory;
    CPTestMenuDefinitions definitions;
    definitions.AddColumnMenu();
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    QLMUserFacturesHeader& header = list.GetHeader();
    list.SetSort(4, true, 15, true);
    CPBlankGraphicEnv env;
    // The answer and the record of shown items are static, shared by all scripted menus, so both
    // are cleared before use.
    CPScriptedMenuPeer::next = {};
    CPScriptedMenuPeer::next.position = 2;
    CPScriptedMenuPeer::lastShown.clear();
    // The due date, second criterion ascending, made the first one descending.
    EXPECT_TRUE(header.ColumnContextMenu(&view, env, header.FindColumn(15), {}));
    // Clears the scripted answer so that it can't reach a menu opened by a later test.
    CPScriptedMenuPeer::next = {};
    const std::vector<CPScriptedMenuPeer::Item> shown = CPScriptedMenuPeer::lastShown;
    ASSERT_EQ(shown.size(), 6u);
    // Items are indexed from 0 here, while the scripted position counts from 1: position 2 is
    // shown[1].
    EXPECT_EQ(shown[1].text, "Critère de tri primaire décroissant");
    EXPECT_TRUE(shown[2].checked);
    // The second criterion is already 15 ascending, so that item is checked and can't be chosen
    // again; its descending counterpart next to it stays available.
    EXPECT_FALSE(shown[2].enabled);
    EXPECT_TRUE(shown[3].enabled);
    EXPECT_TRUE(shown[4].separator);
    int16_t k1 = 0, k2 = 0;
    // These start at the opposite of the expected directions, so the comparison fails unless
    // GetSort really writes them.
    bool a1 = true, a2 = false;
    list.GetSort(k1, a1, k2, a2);
    // The two criteria trade places: 15 becomes first and descending, and 4 moves to second,
    // keeping its ascending order.
    EXPECT_EQ(std::tuple(k1, a1, k2, a2), std::tuple(int16_t(15), false, int16_t(4), true));
}

// BuildMenu returns the header positions in menu order, and Choose needs that same vector to map
// the chosen item back to a column, so the pair must be used together.
TEST_F(QLMUserFacturesViewTest, TheColumnChooserListsEveryColumnButTheCurrencyAndTogglesThem)
{
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    QLMUserFacturesDisplayView corner(*group, list, view, 2);
    list.Open(nullptr);
    QLMUserFacturesHeader& header = list.GetHeader();
    CPMenu menu(0);
    int16_t fontsItem = 0, sizesItem = 0;
    const std::vector<uint32_t> columns = corner.BuildMenu(menu, fontsItem, sizesItem);
    ASSERT_EQ(columns.size(), 30u) << "31 columns less the currency";
    int enclosures = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        // The vector holds positions, not ids, hence the lookup before comparing.
        EXPECT_NE(header.GetColumnId(columns[i]), QLMUserFacturesHeader::kCurrencyColumn);
        Str255 text;
        // Menu items count from 1, so columns[i] belongs to item i + 1.
        menu.GetItemText(int16_t(i + 1), text);
        enclosures += CPPStringToUTF8String(text) == "Pièce jointe";
    }
    EXPECT_EQ(enclosures, 2) << "the enclosure and the document-file columns share their title";
    // With 30 columns the separator is item 31, the fonts item 32 and the sizes item 33.
    EXPECT_EQ(fontsItem, int16_t(columns.size() + 2)) << "after the columns and a separator";
    EXPECT_EQ(sizesItem, int16_t(fontsItem + 1));
    // Choosing "Mode" shows it, choosing it again hides it.
    size_t mode = 0;
    // Finds the menu index of column 20, "Mode"; the assertion after the loop catches a column
    // that isn't offered before the index is used.
    while (mode < columns.size() && header.GetColumnId(columns[mode]) != 20)
        ++mode;
    ASSERT_LT(mode, columns.size());
    corner.Choose(columns, fontsItem, sizesItem, int16_t(mode + 1), 0);
    EXPECT_TRUE(header.IsColumnVisible(columns[mode]));
    // The same vector serves again because hiding or showing a column leaves its position
    // unchanged.
    corner.Choose(columns, fontsItem, sizesItem, int16_t(mode + 1), 0);
    EXPECT_FALSE(header.IsColumnVisible(columns[mode]));
}

// The document row of a line, and a group row carrying the same document.
FacturesDataItem RowOf(QLMUserFacturesView& view, int32_t line)
{
    FacturesDataItem item;
    FactureHeader h;
    EXPECT_TRUE(view.LoadLine(line, item, h)) << line;
    return item;
}
// Copies the document's row and changes its type alone, so a test can tell whether code looks at
// the row's type or merely at the document it refers to.
FacturesDataItem GroupRowOf(const FacturesDataItem& document)
{
    FacturesDataItem row = document;
    row.Set(FacturesDataItem::type, uint8_t(kFacturesGroupRow));
    return row;
}
// The rows' bytes, one string a row.
template <class Rows>
std::vector<std::string> Bytes(const Rows& rows)
{
    // Compares rows by their raw memory, so a change in any field is noticed, not just in those a
    // test would think to read. Rows are read from 1.
    std::vector<std::string> out;
    for (uint32_t n = 1; n <= rows.GetCount(); ++n) {
        FacturesDataItem row;
        rows.GetItem(n, row);
        out.emplace_back(reinterpret_cast<const char*>(row.Bytes()), sizeof(row));
    }
    return out;
}

// Dragging lines out carries the selected documents as the text "Copier" writes, one record each in line
// order, group rows giving none. The module's drag items are the same documents' rows, appended to what the
// collection held. A drop of the list's own lines moves none.
TEST_F(QLMUserFacturesViewTest, DraggedLinesCarryTheSelectedDocumentsAsTextAndItems)
{
    Add({"F1", kEtatFacture, 120, 0});
    Add({"F2", kEtatFacture, 60, 60});
    Add({"D3", kEtatDevis, 30, 30});
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    EXPECT_TRUE(view.CanDragLines());
    const FacturesDataItem f1 = RowOf(view, LineOf(view, "F1")), f2 = RowOf(view, LineOf(view, "F2")),
                           d3 = RowOf(view, LineOf(view, "D3"));
    list.GetRows().AddItem(GroupRowOf(f1));
    ASSERT_EQ(list.CountRows(), 4u);
    // Rows are selected from 0; the group row is the last line.
    view.SelectLine(LineOf(view, "D3") - 1, true);
    view.SelectLine(3, true);
    // D3 is selected before F2 on purpose: the records must follow the order of the lines, not
    // that of the clicks.
    view.SelectLine(LineOf(view, "F2") - 1, true);

    CPTestDrag drag(false);
    view.AddDragItems(&drag, 1);
    std::map<OSType, std::string>& flavors = drag.items[0].flavors;
    // Text is the one flavor offered on the item.
    ASSERT_EQ(flavors.size(), 1u);
    ASSERT_EQ(flavors.count(CPFourCC("TEXT")), 1u);
    const std::string text = flavors[CPFourCC("TEXT")];
    ASSERT_FALSE(text.empty());
    // Every field of the schema a record, "Numéro" second and the line count last; no line records.
    std::vector<std::string> numbers;
    for (size_t start = 0, end; (end = text.find('\r', start)) != std::string::npos; start = end + 1) {
        std::vector<std::string> fields(1);
        // A record starts with one empty field and each tab opens another, so 60 tabs make 61
        // fields, empty ones included.
        for (char c : text.substr(start, end - start)) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        ASSERT_EQ(fields.size(), 61u) << text.substr(start, end - start);
        numbers.push_back(fields[1]);
        EXPECT_EQ(fields[60], "1") << fields[1];
    }
    // The loop above reads up to the last carriage return and would ignore an unfinished record
    // after it; this check rules one out.
    EXPECT_EQ(text.back(), '\r');
    EXPECT_EQ(text.find('\n'), std::string::npos);
    std::vector<std::string> expected;
    for (int32_t line = 1; line <= 3; ++line)
        if (const std::string n = Text(view, line, 2); n != "F1")
            expected.push_back(n);
    EXPECT_EQ(numbers, expected) << "the selected documents in line order, \"Numéro\" second";

    CPArray_T<FacturesDataItem> items;
    // Seeded with the unselected F1, to show that the call adds to the collection without clearing
    // it.
    items.AddItem(f1);
    list.AddDragItems(items);
    CPArray_T<FacturesDataItem> expectedItems;
    const bool f2First = LineOf(view, "F2") < LineOf(view, "D3");
    for (const FacturesDataItem& row : {f1, f2First ? f2 : d3, f2First ? d3 : f2})
        expectedItems.AddItem(row);
    EXPECT_EQ(Bytes(items), Bytes(expectedItems)) << "what the collection held stays first";

    // The list's own lines dropped on it stay in place.
    const std::vector<std::string> before = Bytes(list.GetRows());
    // Moves the first two rows towards the end, which would change the bytes compared below if any
    // row moved.
    view.MoveLines({0, 1}, 4);
    EXPECT_EQ(Bytes(list.GetRows()), before);
}

// Over the client of a document that has a note the tip is the note, over the line; over another column, a
// document without a note, a group row or no line at all, an empty tip over the whole list. Always answered.
TEST_F(QLMUserFacturesViewTest, TheClientOfADocumentWithANoteTipsTheNote)
{
    // Declared first, so it outlives the list and view that are made after it.
    CPRecordingListFactory peers;
    Add({"F1", kEtatFacture, 120, 0});
    Add({"F2", kEtatFacture, 60, 60});
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    list.Open(nullptr);
    const FacturesDataItem f2 = RowOf(view, LineOf(view, "F2"));
    QLMSmallNoteText note{"Relancer le client en mai", {}};
    QLMSmallNoteInfos infos;
    infos.Clear();
    // The note is filed under the reference taken from the row. The group row added next copies
    // that row, so it leads to the same note and must be refused for its type.
    group->SetNote(kQLMNoteFacture, QLMUserFactures::GetRowReference(f2), 0, note, infos);
    list.GetRows().AddItem(GroupRowOf(f2));
    ASSERT_EQ(list.CountRows(), 3u);

    CPListHeader& header = list.GetHeader();
    // One pixel inside the left edge, so the point falls in the column wherever the header has
    // placed it.
    const int16_t clientX = int16_t(header.GetColumnLeft(header.FindColumn(4)) + 1);
    const int16_t labelX = int16_t(header.GetColumnLeft(header.FindColumn(3)) + 1);
    const int16_t height = view.GetLineHeight();
    Rect bounds;
    // The area expected with an empty tip.
    view.GetBounds(bounds);
    struct Case {
        const char* what;
        int32_t row; // from 0
        int16_t x;
        bool tip;
    };
    const Case cases[] = {
        {"the client of the document with a note", LineOf(view, "F2") - 1, clientX, true},
        {"its label", LineOf(view, "F2") - 1, labelX, false},
        {"the client of a document without one", LineOf(view, "F1") - 1, clientX, false},
        {"a group row of the document with a note", 2, clientX, false},
        {"below the lines", 5, clientX, false},
    };
    for (const Case& c : cases) {
        Str255 tip;
        // Filled beforehand, so an empty tip has to be written by the call and not just left
        // alone.
        CPSetPString(tip, "stale");
        Rect area{};
        // A Point holds the vertical coordinate first. Row 2 gives 2 * height + 1, one pixel into
        // the third line; row 5 lies below the three lines of the list.
        EXPECT_TRUE(view.GetToolTip(Point{int16_t(c.row * height + 1), c.x}, tip, area)) << c.what;
        EXPECT_EQ(CPPStringToUTF8String(tip), c.tip ? note.text : "") << c.what;
        // The area matches the answer: the line's own rectangle for a note, the whole view
        // otherwise. GetLineRect counts rows from 0, like the selection.
        const Rect expected = c.tip ? view.GetLineRect(c.row) : bounds;
        EXPECT_EQ(std::tuple(area.top, area.left, area.bottom, area.right),
                  std::tuple(expected.top, expected.left, expected.bottom, expected.right))
            << c.what;
    }
}

} // namespace file_qlm_user_factures_view_test
