// The account's settings lists and their views: the columns of a new list,
// the destinations' path column, the detail of a line, the cells the views
// turn into words and the colour cells; on a real account file, "Tri", the
// layouts kept per kind, refused deletions and the own file as destination.
#include "analyses/lists/QLMCompteSettingsListView.h"
#include "analyses/lists/QLMCompteSettingsListe.h"
#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/documents/QLM3CompteFixture.h"
#include "tests/records/QLMTestFilePanels.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

namespace QLMCompteSettingsListeTest {

namespace {

// One column as the user sees it. Whole vectors of these are compared, so a missing, extra or
// displaced column fails as well as a wrong width.
struct Shown {
    std::string title;
    uint16_t width;
    int align;
};

// The qualified call skips virtual dispatch, so this is the provider's own text even where a list
// overrides GetCellText.
std::string Cell(QLMCompteSettingsListe& list, int32_t index, CPListHeaderColumnID column)
{
    Str255 text;
    list.QLMCompteSettingsProvider::GetCellText(index, column, text);
    return std::string(CPPStringView(text));
}

class CompteSettingsListeTest : public QLMTwoAccountsInOneGroup {
protected:
    // The columns a new list shows, in the provider's order.
    // "Tri" comes only with a hand-kept order, which the test sets do not keep.
    static std::vector<Shown> ShownColumns(QLMCompteSettingsListe& list)
    {
        // States the condition the expected columns rest on: with a hand-kept order, "Tri" would
        // come on top of them.
        EXPECT_FALSE(list.HasSortColumn());
        std::vector<Shown> out;
        // Positions run from 1 and are not ids; GetColumnId turns one into the other.
        for (int16_t position = 1; position <= list.CountColumns(); ++position) {
            const CPListHeaderColumnID id = list.GetColumnId(position);
            CPDataColumnInfo info;
            // A column forced visible counts as shown even when it is not visible by default.
            if (!list.GetColumnInfo(id, info) || !(info.visibleByDefault || info.forceVisible))
                continue;
            Str255 title;
            list.GetColumnTitle(id, title);
            out.push_back({std::string(CPPStringView(title)), info.width, CPListAlignment(info.style)});
        }
        return out;
    }
};

// Comparing the vectors needs this operator, which is found because it sits in the same namespace
// as Shown.
bool operator==(const Shown& a, const Shown& b)
{
    return a.title == b.title && a.width == b.width && a.align == b.align;
}
// GoogleTest finds this by argument lookup and prints a column as, for example, Nom/250/0 when a
// comparison fails.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << s.title << "/" << s.width << "/" << s.align;
}

TEST_F(CompteSettingsListeTest, NewListsShowTheirOwnColumns)
{
    QLMCompteModesListe modes(courant);
    EXPECT_EQ(ShownColumns(modes), (std::vector<Shown>{{"Nom", 250, 0},
                                                       {"Type", 120, 0},
                                                       {"D\216bit", 120, 0},
                                                       {"Cr\216dit", 120, 0},
                                                       {"Couleur", 80, 0}}));
    QLMCompteAffairesListe affaires(courant);
    EXPECT_EQ(ShownColumns(affaires),
              (std::vector<Shown>{{"Nom", 250, 0}, {"Objectif", 120, 1}, {"Couleur", 80, 0}}));
    QLMCompteTauxTVAListe tva(courant);
    EXPECT_EQ(ShownColumns(tva), (std::vector<Shown>{{"Nom", 250, 0}}));
    // Without a hand-kept order there is no "Tri".
    CPDataColumnInfo tri;
    EXPECT_FALSE(tva.GetColumnInfo(kCPDataSortColumn, tri));
    // Both roads to the column's description agree.
    CPDataColumnInfo throughViewer;
    // The cast to the viewer base makes the call through that side of the list; it must reach the
    // same description, 80 wide.
    ASSERT_TRUE(static_cast<CPDataViewer&>(affaires).GetColumnInfo(3, throughViewer));
    EXPECT_EQ(throughViewer.width, 80);
    CPDataColumnInfo none;
    // An id the list does not have answers false.
    EXPECT_FALSE(affaires.GetColumnInfo(40, none));
}

TEST_F(CompteSettingsListeTest, DestinationsHaveAPathColumn)
{
    CompteTarget target;
    InitCompteTarget(target);
    // Nothing in this test creates a file reference for id 5, so the path cannot be resolved and
    // the cell below shows a question mark.
    target.Set(CompteTarget::aliasID, 5);
    AddRecord(courant.Destinations(), "Epargne", target);
    QLMCompteDestinationsListe list(courant);
    ASSERT_EQ(list.CountColumns(), 2);
    EXPECT_EQ(list.GetColumnId(1), 1);
    EXPECT_EQ(list.GetColumnId(2), QLMCompteSettingsProvider::kPathColumn);
    int16_t position = 0;
    // The way back from id to position must agree with GetColumnId(2) above.
    EXPECT_TRUE(list.GetColumnIndex(QLMCompteSettingsProvider::kPathColumn, position));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(ShownColumns(list), (std::vector<Shown>{{"Nom", 500, 0}, {"Chemin d'acc\217s", 2024, 0}}));
    CPDataColumnInfo path;
    ASSERT_TRUE(list.GetColumnInfo(QLMCompteSettingsProvider::kPathColumn, path));
    // The default width of 2024 lies between these two limits.
    EXPECT_EQ(path.min, 200);
    EXPECT_EQ(path.max, 4048);
    // A file the account cannot find without asking.
    EXPECT_EQ(Cell(list, 1, QLMCompteSettingsProvider::kPathColumn), "?");
    EXPECT_EQ(Cell(list, 1, 1), "Epargne");
}

TEST_F(CompteSettingsListeTest, ChequeBookNextNumber)
{
    // The next number expected in column 4 matches 1000 + 3 - 1 = 1002, while column 3 keeps the
    // first number, 1000.
    AddChequier(courant, "A", 1000, 25, 3);
    QLMCompteChequiersListe list(courant);
    EXPECT_EQ(Cell(list, 1, 4), "1002");
    EXPECT_EQ(Cell(list, 1, 3), "1000");
}

TEST_F(CompteSettingsListeTest, LineDetailOfAModeShowsItsOperationsWithTheBalance)
{
    const ResID mode = AddMode(courant, 1, false);
    Operation op = MakeOp("x", -40, kOpPrevu, Day(2, 2, 2025));
    // The operation is tied to the mode by id, and this link is what the detail of the mode's line
    // follows.
    op.Set(Operation::mode, mode);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    QLMCompteModesListe modes(courant);
    QLMDetailRecorder detail;
    detail.Open(std::unique_ptr<QLMDetailFilter>(modes.MakeRecordDetail(1)));
    EXPECT_TRUE(detail.Filter().ShowsSolde());
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{-40});
    EXPECT_EQ(modes.MakeRecordDetail(2), nullptr);
    // The predefined operations have no detail.
    OpPredefinie pred;
    InitOpPredefinie(pred);
    AddRecord(courant.OpPredefinies(), "p", pred);
    QLMCompteOpPredsListe preds(courant);
    // Null here comes from the kind of list, not from the line: record 1 exists.
    EXPECT_EQ(preds.MakeRecordDetail(1), nullptr);
}

TEST_F(CompteSettingsListeTest, ViewsTurnNumbersIntoWords)
{
    struct Case {
        // Four letters and the closing null, the form CPFourCC is given below.
        const char type[5];
        CPListHeaderColumnID column;
        const char* base;
        // An empty string and null differ: the first expects the cell to be emptied, the second
        // expects the base text untouched.
        const char* shown; // null: the base text stays
    };
    // The same number reads differently by kind and column. "-2" is the current month in AUTO
    // column 25 but the previous one in LIBM column 4, and "0" stays a number in the first but
    // becomes the next month in the second. "13" lies beyond the twelve months and stays.
    const Case cases[] = {
        {"MODE", 2, "4", "Virement"},          {"MODE", 2, "0", ""},
        {"MODE", 5, "0", ""},                  {"MODE", 8, "3", "Diff\216r\216"},
        {"MODE", 15, "Oui", "Oui"},            {"MODE", 15, "Non", ""},
        {"AUTO", 25, "-2", "Mois courant"},    {"AUTO", 25, "0", nullptr},
        {"AUTO", 25, "3", "Mars"},             {"AUTO", 5, "2", nullptr},
        {"AUTO", 13, "5", "Mois"},             {"AUTO", 18, "2", ""},
        {"PDEF", 3, "0", "D\216pense"},        {"SPDF", 3, "1", "Recette"},
        {"LIBM", 4, "-2", "Mois pr\216c\216dent"}, {"LIBM", 4, "-1", "Mois courant"},
        {"LIBM", 4, "0", "Mois suivant"},      {"LIBM", 4, "13", nullptr},
        {"CHQS", 2, "7", nullptr},
    };
    for (const Case& c : cases) {
        Str255 text;
        CPSetPString(text, c.base);
        const ResType type = CPFourCC(c.type);
        // RewriteCell changes the text in place and is called on the class, so no view has to be
        // built. The text must hold the base value beforehand.
        QLMCompteSettingsListView::RewriteCell(type, c.column, text);
        EXPECT_EQ(std::string(CPPStringView(text)), c.shown ? c.shown : c.base) << c.type << " " << c.column;
    }
}

} // namespace

} // namespace QLMCompteSettingsListeTest

namespace QLMCompteSettingsListeTest {
namespace {

TEST_F(CompteSettingsListeTest, TheSecuritiesAnswerTheQuoteUpdate)
{
    QLMCompteTitresListe titres(courant);
    // Both start false, so an enabled command can only come from the call.
    bool enabled = false, marked = false;
    ASSERT_TRUE(titres.GetCommandStatus(QLMCompteSettingsListe::kUpdateQuotes, enabled, marked));
    EXPECT_TRUE(enabled);
    // No security: no message.
    EXPECT_TRUE(titres.DoCommand(QLMCompteSettingsListe::kUpdateQuotes));
    EXPECT_TRUE(presenter.shown.empty());
}

} // namespace
} // namespace QLMCompteSettingsListeTest

namespace QLMCompteSettingsListeTest {
namespace {

TEST_F(CompteSettingsListeTest, TheSortReturnsInTheNextListOfThatKind)
{
    {
        // The inner block destroys this list before the next one is built, so the order read below
        // can only come from what was kept outside the list.
        QLMCompteModesListe modes(courant);
        modes.AttachProvider(&modes, false);
        // The arguments follow GetSortOrder below: column 2 descending, and no second column.
        modes.SetSortOrder(2, false, 0, true);
    }
    QLMCompteModesListe again(courant);
    again.AttachProvider(&again, false);
    again.LoadSortOrder();
    CPListHeaderColumnID column = 0, column2 = 0;
    // Starts true, the opposite of the stored value, so a load that did nothing would be noticed.
    bool ascending = true, ascending2 = true;
    again.GetSortOrder(column, ascending, column2, ascending2);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(ascending);
    // Another kind keeps its own record.
    QLMCompteAffairesListe affaires(courant);
    affaires.AttachProvider(&affaires, false);
    affaires.LoadSortOrder();
    // The variables still hold 2 and false from the list of modes. Reading 0 and true proves that
    // this list answered with its own defaults and did not leave them alone.
    affaires.GetSortOrder(column, ascending, column2, ascending2);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(ascending);
}

} // namespace
} // namespace QLMCompteSettingsListeTest


namespace QLMCompteSettingsListeTest {
namespace {

// On a real account file, whose sets keep their hand-kept order.
class CompteSettingsFileTest : public QLM3CompteTest {
protected:
    // The account is opened in the initialiser list; the base fixture is already built by then, so
    // its Open can be used.
    CompteSettingsFileTest() : compte(Open(true)) {}

    // Adds an otherwise default mode and returns its id. The id is drawn from the set just before
    // the record is added under it.
    ResID AddMode(const char* name)
    {
        Mode mode;
        InitMode(mode);
        CPResourceSet& set = *compte->GetModesSet();
        const ResID id = set.NewUniqueId();
        Str255 text;
        // The set takes the record as bytes with a length, so the size must be that of the whole
        // Mode.
        set.AddResource(id, CPSetPString(text, name), &mode, int32_t(sizeof(mode)));
        return id;
    }

    // The header's columns in their order: shown ones only, or all.
    static std::vector<Shown> HeaderColumns(QLMCompteSettingsListe& list, bool shownOnly = true)
    {
        std::vector<Shown> out;
        CPDataViewerHeader& header = list.GetHeader();
        for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
            CPListHeaderItem item;
            // Entries with an id of 0 or less are left out in both modes. "Tri" has a positive id
            // and passes.
            if (!header.GetColumn(position, item) || item.columnId <= 0 || (shownOnly && !item.visible))
                continue;
            out.push_back({std::string(CPPStringView(item.title)), item.width, CPListAlignment(item.style)});
        }
        return out;
    }
    // The header's calls take positions while the tests think in ids. Positions start at 1, so 0
    // can mean that the column is absent.
    static uint32_t PositionOf(QLMCompteSettingsListe& list, CPListHeaderColumnID id)
    {
        CPDataViewerHeader& header = list.GetHeader();
        for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
            CPListHeaderItem item;
            if (header.GetColumn(position, item) && item.columnId == id)
                return position;
        }
        return 0;
    }

    std::unique_ptr<QLM3Compte> compte;
};

TEST_F(CompteSettingsFileTest, ANewListOfTheAccountShowsTriBeforeTheName)
{
    QLMCompteModesListe modes(*compte);
    // Attaching the provider comes before the header is read, here and in the tests that follow.
    modes.AttachProvider(&modes, false);
    ASSERT_TRUE(modes.HasSortColumn());
    EXPECT_EQ(HeaderColumns(modes), (std::vector<Shown>{{"Tri", 40, 0},
                                                        {"Nom", 250, 0},
                                                        {"Type", 120, 0},
                                                        {"D\216bit", 120, 0},
                                                        {"Cr\216dit", 120, 0},
                                                        {"Couleur", 80, 0}}));
    // Hidden by the table, "Tri" stays shown: the provider keeps it always shown.
    CPDataColumnInfo tri;
    ASSERT_TRUE(modes.GetColumnInfo(kCPDataSortColumn, tri));
    EXPECT_TRUE(tri.forceVisible);
    // Equal limits pin the column at 40, so it cannot be resized.
    EXPECT_EQ(tri.min, 40);
    EXPECT_EQ(tri.max, 40);
    QLMCompteDestinationsListe destinations(*compte);
    destinations.AttachProvider(&destinations, false);
    EXPECT_EQ(HeaderColumns(destinations),
              (std::vector<Shown>{{"Tri", 40, 0}, {"Nom", 500, 0}, {"Chemin d'acc\217s", 2024, 0}}));
}

TEST_F(CompteSettingsFileTest, ColumnLayoutsComeBackInTheNextListOfThatKind)
{
    {
        QLMCompteModesListe modes(*compte);
        modes.AttachProvider(&modes, false);
        CPDataViewerHeader& header = modes.GetHeader();
        // Each position is looked up again right before its use, because moving a column shifts
        // the others.
        header.SetColumnWidth(PositionOf(modes, 1), 300);
        // Column 2 is "Type", which disappears below; column 3 is "Chéquier", hidden until now,
        // which takes its place after the name.
        header.SetColumnVisible(PositionOf(modes, 2), false);
        header.SetColumnVisible(PositionOf(modes, 3), true);
        // Column 16 is "Couleur". Moved to position 1 it comes even before "Tri".
        header.MoveColumn(PositionOf(modes, 16), 1);
    }
    // The first list is gone by now and nothing saved its layout explicitly, so the layout must
    // have been kept by the time it was destroyed.
    QLMCompteModesListe again(*compte);
    again.AttachProvider(&again, false);
    EXPECT_EQ(HeaderColumns(again), (std::vector<Shown>{{"Couleur", 80, 0},
                                                        {"Tri", 40, 0},
                                                        {"Nom", 300, 0},
                                                        {"Ch\216quier", 120, 0},
                                                        {"D\216bit", 120, 0},
                                                        {"Cr\216dit", 120, 0}}));
    // Another kind keeps its own layout.
    QLMCompteChequiersListe chequiers(*compte);
    chequiers.AttachProvider(&chequiers, false);
    const std::vector<Shown> books = HeaderColumns(chequiers);
    ASSERT_GE(books.size(), 2u);
    // The name is still 250 wide here, not the 300 set in the list of modes. The size check above
    // guards this access.
    EXPECT_EQ(books[1], (Shown{"Nom", 250, 0}));
}

TEST_F(CompteSettingsFileTest, DeletingAUsedAndAnUnusedModeDeletesOneAndNamesTheOther)
{
    const ResID used = AddMode("Carte");
    const ResID unused = AddMode("Esp\217ces");
    Operation op = MakeOp("Courses", -30, kOpEngage, Day(3, 2, 2025));
    // This link alone makes the mode used; the other mode is referred to by nothing in this test.
    op.Set(Operation::mode, used);
    uint32_t position = 0;
    compte->AddOperation(op, position, false);
    QLMCompteModesListe modes(*compte);
    modes.AttachProvider(&modes, false);
    // Counted beforehand, so modes the account already holds do not disturb the result.
    const int16_t before = modes.GetSet().CountResources();
    CPDataIdArray ids;
    ids.AddItem(static_cast<unsigned long long>(used));
    ids.AddItem(static_cast<unsigned long long>(unused));
    // The call answers true although one of the two modes is refused: a refusal does not stop the
    // rest of the deletion.
    EXPECT_TRUE(modes.DeleteItemsWithIds(ids));
    EXPECT_TRUE(modes.GetSet().HasResource(used));
    EXPECT_FALSE(modes.GetSet().HasResource(unused));
    EXPECT_EQ(modes.GetSet().CountResources(), before - 1);
    // One message, which names the refused mode. The \xCA is the Mac Roman no-break space before
    // the exclamation mark.
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"Impossible de supprimer Carte\xCA!"});
    // The list's own count must follow the set without being reloaded by hand.
    EXPECT_EQ(modes.CountItems(), before - 1);
}

TEST_F(CompteSettingsFileTest, TheOwnFileAsNewDestinationIsRefusedAndAskedAgain)
{
    { auto other = Open(true, "Epargne.cpt"); }
    // The answers are used in order: first the account's own file, which is refused, then the
    // other file, created and closed just above so that it exists.
    QLMTestFilePanels panels({Spec(), Spec("Epargne.cpt")});
    QLMCompteDestinationsListe destinations(*compte);
    destinations.AttachProvider(&destinations, false);
    ASSERT_GE(destinations.NewItem(), 1);
    EXPECT_EQ(presenter.shown,
              std::vector<std::string>{"Vous ne pouvez \216tablir de virement d'un compte sur lui-m\220me !"});
    // Two questions for one new item: the refusal asks again by itself.
    EXPECT_EQ(panels.asked.size(), 2u);
    // The refused choice must not leave a line behind, so there is one destination, not two.
    ASSERT_EQ(destinations.CountItems(), 1);
    EXPECT_EQ(Cell(destinations, 1, 1), "Epargne.cpt");
    // Unlike an alias that cannot be resolved, a file chosen through the panel shows its full
    // path.
    EXPECT_EQ(Cell(destinations, 1, QLMCompteSettingsProvider::kPathColumn), Path("Epargne.cpt").string());
}

TEST_F(CompteSettingsFileTest, TheOwnFileRefusedThenCancelledLeavesTheDestinationAsItWas)
{
    { auto other = Open(true, "Epargne.cpt"); }
    // Epargne for the new line; the edit is offered the own file, then cancelled.
    QLMTestFilePanels panels({Spec("Epargne.cpt"), Spec()});
    // The count runs over the whole test: question 1 is for the new line, 2 offers the own file
    // during the edit, and 3 is the repeated question, which is cancelled.
    panels.cancelAt = 3;
    QLMCompteDestinationsListe destinations(*compte);
    destinations.AttachProvider(&destinations, false);
    ASSERT_GE(destinations.NewItem(), 1);
    ASSERT_EQ(destinations.CountItems(), 1);
    // A cancelled edit answers false, even though a file had been chosen and refused before.
    EXPECT_FALSE(destinations.EditItemWithId(destinations.GetIdAtIndex(1)));
    EXPECT_EQ(presenter.shown,
              std::vector<std::string>{"Vous ne pouvez \216tablir de virement d'un compte sur lui-m\220me !"});
    EXPECT_EQ(panels.asked.size(), 3u);
    // Name and path must still be those from NewItem; neither the refused file nor the cancel may
    // have touched the record.
    EXPECT_EQ(Cell(destinations, 1, 1), "Epargne.cpt");
    EXPECT_EQ(Cell(destinations, 1, QLMCompteSettingsProvider::kPathColumn), Path("Epargne.cpt").string());
}

} // namespace
} // namespace QLMCompteSettingsListeTest
