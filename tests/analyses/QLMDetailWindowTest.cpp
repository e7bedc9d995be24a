// A detail list in its own window on recording peers: the selected lines
// copied, exported and dragged as the shown columns, the contextual menu
// with its states, the corner's set-up menu (columns, size), the lines'
// colours and the totals on their sliding pages.
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailListView.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailPlatform.h"
#include "tests/analyses/QLMModuleTestWindows.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPRecordingPreviewMaker_T.h"
#include "ui/CPDrawnControls.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace QLMDetailWindowTest {

namespace {

// Menus made through this factory are scripted: a test puts its choice in CPScriptedMenuPeer::next
// before the click and reads the items from lastShown afterwards. Both are static, so they outlive
// the menu itself.
class Factory : public CPRecordingListFactory {
public:
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override { return std::make_unique<CPScriptedMenuPeer>(); }
};

// Answers the path set and keeps the name proposed.
class SavePanel : public CPFilePanelServices {
public:
    // Installs itself for its own lifetime and puts the earlier services back on destruction, so a
    // panel must end before one installed ahead of it.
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
    bool AskFileToSave(ConstStringPtr, ConstStringPtr name, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        // Recorded before the answer is worked out, so the proposed name is kept even when the
        // panel answers false.
        proposed = Text(name);
        // An empty path plays the part of a cancelled panel.
        return !path.empty() && CPUTF8PathToFileSpec(path, out);
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    std::string path, proposed;

private:
    CPFilePanelServices* fPrevious;
};

// A drag that keeps the flavours added to its one item.
class Drag : public CPDragPeer {
public:
    bool IsFromSamePane() const override { return false; }
    uint16_t CountItems() const override { return 1; }
    uint16_t CountFlavors(CPDragItemRef) const override { return uint16_t(flavors.size()); }
    bool GetFlavorType(CPDragItemRef, uint16_t, OSType&) const override { return false; }
    bool GetFlavorDataSize(CPDragItemRef, OSType, uint32_t&) const override { return false; }
    bool GetFlavorData(CPDragItemRef, OSType, uint32_t, void*) const override { return false; }
    void AddFlavor(CPDragItemRef, OSType type, uint32_t size, const void* data) override
    {
        // The bytes are copied by their size, so they need no terminator and the caller's buffer
        // may go afterwards. A second flavour of the same type replaces the first.
        flavors[type] = std::string(static_cast<const char*>(data), size);
    }
    bool GetFile(CPDragItemRef, CPFileSpec&) const override { return false; }
    std::map<OSType, std::string> flavors;
};

// The group's colours 1 to 5 as distinct greys.
class ColouredGroup : public QLMTestGroup {
public:
    bool GetColorInfo(int16_t id, CPRGBColor& out) const override
    {
        // Outside 1 to 5 the answer is false and the output is left untouched. Inside, the id can
        // be read back from the colour: 3000 means colour 3.
        if (id < 1 || id > 5)
            return false;
        out.red = out.green = out.blue = uint16_t(id * 1000);
        return true;
    }
};

// Keeps the last foreground colour set.
class ColourEnv : public CPNullGraphicEnv {
public:
    // Red alone is enough, since ColouredGroup gives its three components the same value.
    void SetForeColor(uint16_t r, uint16_t, uint16_t) override { red = r; }
    void SetFont(int16_t font, int16_t size, int16_t, int16_t) override
    {
        lastFont = font;
        lastSize = size;
    }
    uint16_t red = 0;
    int16_t lastFont = -1, lastSize = 0;
};

class DetailWindowTest : public QLMTwoAccountsInOneGroup {
protected:
    // Members are built before this body runs, so the beep counter handed to the platform already
    // holds 0.
    DetailWindowTest() { CPSetPlatformServices(std::make_unique<QLMDetailPlatform>(beeps)); }
    ~DetailWindowTest() override
    {
        // The list is closed here, in the body, while the factory, the windows and the application
        // broadcaster are still alive. The plain services come back after that, so a beep during
        // the closing still reaches the counter.
        if (detail)
            detail->CloseList();
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    }
    void Add(const char* label, double amount, uint8_t status, CPDate date)
    {
        Operation op = MakeOp(label, amount, status, date);
        uint32_t id = 0;
        // The id given to the new operation comes back through the second argument, and no test
        // needs it.
        courant.AddOperation(op, id, false);
    }
    QLMDetail& Open(uint8_t mode = kDetailTotalsBySign, QLMCompteGroup* in = nullptr)
    {
        // Without a group of its own, a test gets the fixture's. Both currencies are left blank,
        // which is why the test on two currencies calls NewDetail itself.
        detail = NewDetail(nullptr, nullptr,
                           new QLMCompteDetailFilter(courant, false, false, kDetailAllStates, 2, 2, &application),
                           DeviseCode{}, DeviseCode{}, mode, in ? in : &group, nullptr, true);
        // Read only after NewDetail, which makes the list; before that, lastList would not be this
        // list's peer.
        peer = factory.lastList;
        return *detail;
    }
    // The rent paid (committed) and the salary received (planned), in a list with that totals mode.
    QLMDetailTotauxView* OpenRentAndSalary(uint8_t mode)
    {
        // The two rows differ in state as well as in sign, so each falls in its own total on both
        // pages: -650 and 2100, with 1450 as their sum.
        Add("Loyer", -650, 2, Day(5, 1, 26));
        Add("Salaire", 2100, 1, Day(28, 1, 26));
        Open(mode);
        return detail->GetTotauxView();
    }
    bool Enabled(CPCommandID command)
    {
        bool enabled = false, marked = false;
        // False both for a command the list doesn't answer and for one it answers as disabled; the
        // mark is ignored.
        return detail->GetCommandStatus(command, enabled, marked) && enabled;
    }
    // The shown columns' count, as the text of a line has them.
    uint32_t ShownColumns() const
    {
        QLMDetailListHeader& header = detail->GetListHeader();
        uint32_t shown = 0;
        // Header columns are numbered from 1, so the count itself is a valid index.
        for (uint32_t i = 1; i <= header.CountColumns(); ++i)
            shown += header.IsColumnVisible(i) ? 1 : 0;
        return shown;
    }
    static std::vector<std::string> Fields(const std::string& record)
    {
        std::vector<std::string> out;
        std::string field;
        for (char c : record) {
            // Tab and return both end a field, and empty fields are kept: "a\t\tb\r" gives "a", ""
            // and "b". Text after the last separator is dropped, so a record without its final
            // return comes out one field short. Several records run together into one list.
            if (c == '\t' || c == '\r') {
                out.push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        return out;
    }
    std::vector<std::string> ShownItems() const
    {
        std::vector<std::string> texts;
        // Separators keep their place as "-", so index i here is menu position i + 1.
        for (const CPScriptedMenuPeer::Item& item : CPScriptedMenuPeer::lastShown)
            texts.push_back(item.separator ? "-" : item.text);
        return texts;
    }

    Factory factory;
    QLMModuleTestWindows windows;
    CPBroadcaster application;
    // Null until a test opens a list; the destructor relies on that to know whether there is one
    // to close.
    QLMDetail* detail = nullptr;
    CPRecordingListPeer* peer = nullptr;
    int beeps = 0;
};

TEST_F(DetailWindowTest, CopyExportAndDragWriteTheSelectedLinesInTheShownColumns)
{
    Add("Loyer", -650, 2, Day(5, 1, 26));
    Add("Salaire", 2100, 2, Day(28, 1, 26));
    Open();
    ASSERT_NE(detail->GetListView(), nullptr);
    ASSERT_NE(peer, nullptr);
    // With no line selected, neither the copy (13) nor the export (501) is offered.
    EXPECT_FALSE(Enabled(13));
    EXPECT_FALSE(Enabled(501));

    // The peer counts its rows from 0, so this is the first line, "Loyer".
    peer->selected = {0};
    ASSERT_TRUE(Enabled(13));
    // A known text goes in first, so a copy that did nothing would leave "avant" and fail the
    // checks below.
    CPGetPlatformServices().SetClipboardText("avant");
    detail->DoCommand(13);
    const std::string copied = CPGetPlatformServices().GetClipboardText().value_or("?");
    const std::vector<std::string> fields = Fields(copied);
    // One field for each visible column: a hidden column written out, or a missing final return,
    // would change the count.
    EXPECT_EQ(fields.size(), ShownColumns()) << copied;
    EXPECT_NE(std::find(fields.begin(), fields.end(), "Loyer"), fields.end()) << copied;
    EXPECT_NE(std::find(fields.begin(), fields.end(), "-650,00"), fields.end()) << copied;
    EXPECT_NE(std::find(fields.begin(), fields.end(), "05/01/26"), fields.end()) << copied;
    EXPECT_EQ(copied.find("Salaire"), std::string::npos) << copied;
    // Even a single line ends with a return, which lets several lines follow each other without a
    // separator of their own.
    EXPECT_EQ(copied.back(), '\r');
    // Copying is never kept for undo.
    EXPECT_FALSE(detail->GetUndoHandler().CanUndo());

    // The drag carries the same text, in the 'TEXT' flavour's Mac Roman.
    Drag drag;
    detail->GetListView()->AddDragItems(&drag, 1);
    // A missing flavour would be created empty by the map's lookup and so fail the comparison.
    EXPECT_EQ(CPMacRomanBytesToUTF8(drag.flavors[CPFourCC("TEXT")]), copied);

    // Exported, the file proposed under the filter's long description.
    SavePanel panel;
    // The process id in the folder's name keeps test runs going on at the same time out of each
    // other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("detail-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    panel.path = (folder / "detail.txt").string();
    peer->selected = {0, 1};
    detail->DoCommand(501);
    Str255 name;
    detail->GetFilterLongDescription(name);
    EXPECT_EQ(panel.proposed, Text(name));
    // Binary mode leaves the return characters as they were written.
    std::ifstream in(panel.path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // Exported text files are Mac Roman, as the register's.
    const std::string file = CPMacRomanBytesToUTF8(all.str());
    // The file starts directly with the first line's record, the same as the copied one, so no
    // line of column titles comes before it.
    EXPECT_EQ(file.substr(0, copied.size()), copied);
    EXPECT_NE(file.find("Salaire"), std::string::npos) << file;
    // Two records of ShownColumns() fields each, counted together because Fields doesn't separate
    // records.
    EXPECT_EQ(Fields(file).size(), 2 * ShownColumns());
    std::filesystem::remove_all(folder);
}

TEST_F(DetailWindowTest, TheContextMenuShowsTheListsStatesAndRunsAnEnabledChoice)
{
    Add("Loyer", -650, 2, Day(5, 1, 26));
    Open();
    ASSERT_NE(peer, nullptr);
    CPGetPlatformServices().SetClipboardText("avant");
    CPScriptedMenuPeer::next = CPMenuChoice{};
    // Positions count from 1, so 3 is items[2], the copy. The script stays set for both clicks
    // below: the first must ignore it, the second must run it.
    CPScriptedMenuPeer::next.position = 3;
    detail->GetListView()->ContextClickCell(1, 7, Point{});
    const std::vector<std::string> items = ShownItems();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], "Éditer…");
    EXPECT_EQ(items[1], "-");
    EXPECT_EQ(items[4], "-");
    EXPECT_EQ(items[5], "Effacer");
    EXPECT_EQ(items[7], "Voir dans la Liste");
    // Nothing selected: every item disabled, and the copy chosen does nothing.
    for (const CPScriptedMenuPeer::Item& item : CPScriptedMenuPeer::lastShown)
        EXPECT_FALSE(item.enabled) << item.text;
    EXPECT_EQ(CPGetPlatformServices().GetClipboardText().value_or("?"), "avant");

    peer->selected = {0};
    detail->GetListView()->ContextClickCell(1, 7, Point{});
    // Indexes 1 and 4 are the separators. Index 6 is left out, so its state with a selection isn't
    // checked here.
    for (size_t i : {0u, 2u, 3u, 5u, 7u})
        EXPECT_TRUE(CPScriptedMenuPeer::lastShown[i].enabled) << i;
    EXPECT_NE(CPGetPlatformServices().GetClipboardText().value_or("?").find("Loyer"), std::string::npos);
    // The script is static: left set, it would choose an item in the menus of later tests.
    CPScriptedMenuPeer::next = CPMenuChoice{};
}

TEST_F(DetailWindowTest, TheCornerMenuTurnsTheAmountColumnsAndSetsTheSize)
{
    Add("Loyer", -650, 2, Day(5, 1, 26));
    Open();
    QLMDetailDisplayView* corner = detail->GetDisplayView();
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(peer, nullptr);
    QLMDetailListHeader& header = detail->GetListHeader();
    // A column's id is not its index: FindColumn gives the index in the header, which
    // IsColumnVisible needs.
    const auto shown = [&](CPListHeaderColumnID id) { return header.IsColumnVisible(header.FindColumn(id)); };
    // The starting state matters, since the menu turns columns from whatever they are: the amount
    // in one column, with the expense column hidden.
    ASSERT_TRUE(shown(kDetailColMontant));
    ASSERT_FALSE(shown(kDetailColDepense));
    CPNullGraphicEnv env;

    // Nothing chosen: the menu lists the titled columns, then the fonts, sizes and layouts.
    CPScriptedMenuPeer::next = CPMenuChoice{};
    corner->Click(env, Point{}, 1, 1, 0);
    const std::vector<std::string> items = ShownItems();
    const auto at = [&](const std::string& text) {
        // Gives the menu position, from 1. A text not found gives the item count plus 1, which is
        // why the checks below compare with the size. The positions come from this first menu and
        // are used again for later clicks, so they count on the items keeping their order when
        // columns change.
        return int16_t(std::find(items.begin(), items.end(), text) - items.begin() + 1);
    };
    ASSERT_LE(at("Dépense"), int16_t(items.size())) << items.size();
    ASSERT_LE(at("Police"), int16_t(items.size()));
    EXPECT_EQ(at("Taille"), at("Police") + 1);
    EXPECT_LE(at("Présentation d'origine"), int16_t(items.size()));
    // The position goes back to an index from 0 to look in lastShown.
    EXPECT_TRUE(CPScriptedMenuPeer::lastShown[size_t(at("Montant") - 1)].checked);

    // "Dépense" brings "Recette" with it and hides "Montant"; "Montant" turns them back.
    CPScriptedMenuPeer::next.position = at("Dépense");
    corner->Click(env, Point{}, 1, 1, 0);
    EXPECT_TRUE(shown(kDetailColDepense));
    EXPECT_TRUE(shown(kDetailColRecette));
    EXPECT_FALSE(shown(kDetailColMontant));
    CPScriptedMenuPeer::next.position = at("Montant");
    corner->Click(env, Point{}, 1, 1, 0);
    EXPECT_TRUE(shown(kDetailColMontant));
    EXPECT_FALSE(shown(kDetailColDepense));
    EXPECT_FALSE(shown(kDetailColRecette));
    // Another column on its own.
    const bool category = shown(kDetailColCategorie);
    CPScriptedMenuPeer::next.position = at("Catégorie");
    corner->Click(env, Point{}, 1, 1, 0);
    EXPECT_NE(shown(kDetailColCategorie), category);

    // A size: the lines' height follows and the header keeps it.
    EXPECT_EQ(detail->GetFontSize(), 11);
    // The line height is the font size plus 5: 11 gives 16, and the same rule is checked for the
    // new size below.
    EXPECT_EQ(peer->lineHeight, 16);
    std::vector<uint32_t> columns;
    corner->ChooseSetUpItem(columns, 2, 3, 3, 5);
    CPTextSizesMenu sizes;
    // The expected size is read from the menu's own table instead of being written here, so
    // changing the sizes offered doesn't break the test.
    const int16_t fifth = sizes.GetItemSize(5);
    EXPECT_EQ(detail->GetFontSize(), fifth);
    EXPECT_EQ(peer->lineHeight, fifth + 5);
    EXPECT_EQ(header.GetFontSize(0), uint16_t(fifth));
    CPScriptedMenuPeer::next = CPMenuChoice{};
}

TEST_F(DetailWindowTest, LinesTakeTheGroupsColourOfTheirStateOrSign)
{
    ColouredGroup coloured;
    Add("Prévu", -1, kOpPrevu, Day(1, 1, 26));
    Add("Engagé", 2, kOpEngage, Day(2, 1, 26));
    Add("Pointé", -3, kOpPointe, Day(3, 1, 26));
    Open(kDetailTotalsByState, &coloured);
    ASSERT_NE(detail->GetListView(), nullptr);
    ColourEnv env;
    std::vector<uint16_t> byState, bySign;
    for (int32_t line = 1; line <= 3; ++line) {
        // Lines count from 1 here, unlike the peer's rows. Preparing a line sets both its colour
        // and its font, and the environment keeps the last of each.
        detail->GetListView()->PrepareCellText(env, line);
        byState.push_back(env.red);
        EXPECT_EQ(env.lastSize, detail->GetFontSize());
    }
    // The mode changes on the open list, and the next line prepared must already follow it.
    detail->SetTotalsMode(kDetailTotalsBySign);
    for (int32_t line = 1; line <= 3; ++line) {
        detail->GetListView()->PrepareCellText(env, line);
        bySign.push_back(env.red);
    }
    // By state the colours are 3, 4 and 5, in the order the rows were added.
    EXPECT_EQ(byState, (std::vector<uint16_t>{3000, 4000, 5000}));
    // By sign, -1 and -3 take colour 1 and 2 takes colour 2, whatever their state.
    EXPECT_EQ(bySign, (std::vector<uint16_t>{1000, 2000, 1000}));
}

TEST_F(DetailWindowTest, TheTotalsSlideToTheModesPageAndOpenTheTotalDoubleClicked)
{
    QLMDetailTotauxView* totaux = OpenRentAndSalary(kDetailTotalsBySign);
    ASSERT_NE(totaux, nullptr);
    EXPECT_EQ(totaux->CountPanels(), 3);
    // Pages follow the modes: state is 1, sign is 2 and VAT is 3.
    EXPECT_EQ(totaux->GetCurrentPanel(), 2);
    const auto origin = [&] {
        int16_t h = 0, v = 0;
        totaux->GetScrollOrigin(h, v);
        return h;
    };
    // One page's slide is the view's width less the gap, so page p starts at (p - 1) * step: 0,
    // step, then 2 * step.
    const int16_t step = int16_t(totaux->GetWidth() - totaux->GetGap());
    EXPECT_EQ(origin(), step);

    // Each page's totals.
    struct Case {
        // Amounts follow from -650 and 2100. The state page has no row for its third total, hence
        // 0, and its fourth is their sum, 1450. The first three totals there take the state
        // colours 5, 4 and 3, while a sum of 1450 takes colour 2, as the income does on the sign
        // page.
        int16_t page, total;
        double amount;
        int16_t colour;
    } cases[] = {{1, 1, -650, 5}, {1, 2, 2100, 4}, {1, 3, 0, 3}, {1, 4, 1450, 2},
                 {2, 1, -650, 1}, {2, 2, 2100, 2}, {2, 3, 1450, 2}, {3, 1, 1450, 2}, {3, 2, 0, 1}, {3, 3, 1450, 2}};
    for (const Case& c : cases) {
        double amount = 0;
        int16_t colour = 0;
        Str255 label;
        ASSERT_TRUE(totaux->GetPanelValue(c.page, c.total, amount, label, colour)) << c.page << c.total;
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.page << "/" << c.total;
        EXPECT_EQ(colour, c.colour) << c.page << "/" << c.total;
    }
    double amount = 0;
    int16_t colour = 0;
    Str255 label;
    // The sign page has three totals, so asking for a fourth is refused.
    EXPECT_FALSE(totaux->GetPanelValue(2, 4, amount, label, colour));

    // Turning the page sets the mode, and a new mode slides to its page.
    totaux->SetCurrentPanel(3);
    EXPECT_EQ(detail->GetTotalsMode(), kDetailTotalsByTva);
    EXPECT_EQ(origin(), 2 * step);
    detail->SetTotalsMode(kDetailTotalsByState);
    EXPECT_EQ(origin(), 0);

    // A double-click on the first total of the state page opens the cleared rows; the fourth beeps.
    Rect bounds;
    totaux->GetBounds(bounds);
    // The same inner rectangle goes to GetPanelRect, TotalAt and ClickInPanel, so the points
    // worked out from it fall in the totals meant.
    const Rect inner{int16_t(bounds.top + 6), int16_t(bounds.left + 8), int16_t(bounds.bottom - 6),
                     int16_t(bounds.right - 8)};
    Rect first{}, fourth{};
    int16_t remainder = 0;
    // Cut in four because the state page has four totals; the index counts from 1.
    QLMSlidingPanels::GetPanelRect(inner, 1, 4, first, remainder);
    QLMSlidingPanels::GetPanelRect(inner, 4, 4, fourth, remainder);
    const Point inFirst{int16_t(first.top + 2), int16_t(first.left + 2)};
    const Point inFourth{int16_t(fourth.top + 2), int16_t(fourth.left + 2)};
    EXPECT_EQ(totaux->TotalAt(1, inner, inFirst), 1);
    EXPECT_EQ(totaux->TotalAt(1, inner, inFourth), 4);
    // A single click opens nothing; the same point with a click count of 2 does.
    totaux->ClickInPanel(inFirst, 1, inner, inFirst, 1, 1, 0);
    EXPECT_TRUE(detail->GetSubDetails().empty());
    totaux->ClickInPanel(inFirst, 1, inner, inFirst, 1, 2, 0);
    ASSERT_EQ(detail->GetSubDetails().size(), 1u);
    // Only the rent is in the first total, so its list has one row.
    EXPECT_EQ(detail->GetSubDetails()[0]->CountRows(), 1u);
    totaux->ClickInPanel(inFourth, 1, inner, inFourth, 1, 2, 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(detail->GetSubDetails().size(), 1u);

    // A right click opens no list; menu 47's second item turns to the sign page.
    totaux->ClickInPanel(inFirst, 1, inner, inFirst, 2, 1, 0);
    EXPECT_EQ(detail->GetSubDetails().size(), 1u);
    totaux->ChooseMenuItem(2);
    EXPECT_EQ(detail->GetTotalsMode(), kDetailTotalsBySign);
    EXPECT_EQ(origin(), step);
}

// By keys: the totals of the page shown are stops of Tab named by their label and amount; Return opens the rows
// of the total the keys are on as a double-click does, the last one only beeping; the arrows turn the page, and
// with it the totals mode; the menu key opens menu 47.
TEST_F(DetailWindowTest, TheKeysReachTheTotalsOpenTheirRowsAndTurnThePage)
{
    QLMDetailTotauxView* totaux = OpenRentAndSalary(kDetailTotalsByState);
    ASSERT_NE(totaux, nullptr);
    // The cast goes through CPPane and asks at run time whether the view is also a
    // CPDrawnControls; the result is null if it isn't.
    auto* keys = dynamic_cast<CPDrawnControls*>(static_cast<CPPane*>(totaux));
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(totaux->AcceptsFirstResponder());
    ASSERT_EQ(keys->CountDrawnControls(), 4);
    // The keys land on the first total, so the Return below opens the rent's row without a Tab
    // first.
    keys->TakeKeys(false);
    EXPECT_EQ(keys->GetDrawnControl(1).name, "Pointé -650,00");
    EXPECT_EQ(keys->GetDrawnControl(4).name, "Total 1450,00");
    EXPECT_TRUE(totaux->KeyFromPeer(13, 0));
    ASSERT_EQ(detail->GetSubDetails().size(), 1u);
    EXPECT_EQ(detail->GetSubDetails()[0]->CountRows(), 1u);
    keys->PutKeys(4);
    // The space bar acts as Return does; on the fourth total it only beeps.
    EXPECT_TRUE(totaux->KeyFromPeer(' ', 0));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(detail->GetSubDetails().size(), 1u);

    EXPECT_TRUE(totaux->KeyFromPeer(kCPKeyRight, 0));
    EXPECT_EQ(detail->GetTotalsMode(), kDetailTotalsBySign);
    // The keys were on the fourth total, but the sign page has three, so they move back to its
    // last one.
    EXPECT_EQ(keys->GetKeysControl(), 3);
    EXPECT_EQ(keys->GetDrawnControl(1).name, "Dépense -650,00");
    int16_t h = 0, v = 0;
    totaux->GetScrollOrigin(h, v);
    EXPECT_EQ(h, totaux->GetWidth() - totaux->GetGap());
    EXPECT_TRUE(totaux->KeyFromPeer(kCPKeyLeft, 0));
    EXPECT_EQ(detail->GetTotalsMode(), kDetailTotalsByState);
    EXPECT_TRUE(totaux->KeyFromPeer(kCPKeyContextMenu, 0));
    // The scripted menu chooses nothing, so opening it from the keyboard leaves the mode as it
    // was.
    EXPECT_EQ(detail->GetTotalsMode(), kDetailTotalsByState);
}

TEST_F(DetailWindowTest, AnotherDisplayCurrencyShowsBothAmountsInTheTotals)
{
    group.devises = {{"EUR ", "EUR", "Euro", "E"}, {"USD ", "USD", "Dollar", "D"}};
    // The amount is divided by this rate: -650 / 0.5 = -1300.
    group.rates["USD "] = 0.5;
    Add("Loyer", -650, 2, Day(5, 1, 26));
    detail = NewDetail(nullptr, nullptr,
                       new QLMCompteDetailFilter(courant, false, false, kDetailAllStates, 2, 2, &application),
                       DeviseCode::FromText("EUR "), DeviseCode::FromText("USD "), kDetailTotalsBySign, &group,
                       nullptr, true);
    QLMDetailTotauxView* totaux = detail->GetTotauxView();
    ASSERT_NE(totaux, nullptr);
    Str255 label, amount, converted;
    int16_t colour = 0;
    ASSERT_TRUE(totaux->GetPanelTexts(2, 1, label, amount, converted, colour));
    EXPECT_EQ(CPMacRomanBytesToUTF8(Text(label)), "Dépense");
    // The amount's text already carries the conversion in brackets, while the third string gives
    // the conversion alone.
    EXPECT_EQ(Text(amount), "-650,00 E (-1300,00 D)");
    EXPECT_EQ(Text(converted), "-1300,00 D");
    // One currency: the amount alone.
    detail->SetCurrency(DeviseCode::FromText("EUR "));
    ASSERT_TRUE(totaux->GetPanelTexts(2, 1, label, amount, converted, colour));
    EXPECT_EQ(Text(amount), "-650,00");
    // The first byte of a Str255 is its length, so 0 means an empty string.
    EXPECT_EQ(converted[0], 0);
}

using RecordingPreviews = CPRecordingPreviewMaker_T<QLMDetail>;

// "Aperçu avant impression" (930) asks the installed maker for a preview of the list's own pages, titled
// as its window; without a maker there is none, and nothing else happens.
TEST_F(DetailWindowTest, ThePrintPreviewOfTheListComesFromTheInstalledMaker)
{
    Add("Loyer", -500, 2, Day(2, 1, 26));
    QLMDetail& d = Open();
    ASSERT_NE(d.GetWindow(), nullptr);
    EXPECT_TRUE(Enabled(930));
    // The command counts as handled even when no preview can be made.
    EXPECT_TRUE(d.DoCommand(930)) << "no maker: no preview";
    RecordingPreviews previews;
    QLMDetailPreviewMaker* previous = QLMDetailPreviewMaker::Install(&previews);
    EXPECT_TRUE(d.DoCommand(930));
    // The earlier maker comes back before any ASSERT, which could leave the test early with a
    // pointer to the local recorder still installed.
    QLMDetailPreviewMaker::Install(previous);
    // One request only: the first command ran before the recorder was installed.
    ASSERT_EQ(previews.asked.size(), 1u);
    EXPECT_EQ(previews.asked[0].owner, &d);
    // Converted to the base class before comparing, since a base part's address can differ from
    // that of the whole object.
    EXPECT_EQ(previews.asked[0].printable, static_cast<CPPrintable*>(&d));
    Str255 window = {0}, description = {0};
    d.GetWindow()->GetTitle(window);
    d.GetFilterLongDescription(description);
    EXPECT_EQ(previews.asked[0].title, CPPStringToUTF8String(window));
    EXPECT_EQ(previews.asked[0].title, CPPStringToUTF8String(description)) << "its window takes the description";
    // Without this, two empty titles would pass the comparisons above.
    EXPECT_FALSE(previews.asked[0].title.empty());
}

} // namespace

} // namespace QLMDetailWindowTest
