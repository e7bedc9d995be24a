// The account's settings lists and their views: the columns of a new list,
// the destinations' path column, the detail of a line, the cells the views
// turn into words and the colour cells.
#include "analyses/lists/QLMCompteSettingsListView.h"
#include "analyses/lists/QLMCompteSettingsListe.h"
#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailRecorder.h"

namespace QLMCompteSettingsListeTest {

namespace {

struct Shown {
    std::string title;
    uint16_t width;
    int align;
};

class CompteSettingsListeTest : public QLMTwoAccountsInOneGroup {
protected:
    // The columns a new list shows, in the provider's order.
    // "Tri" comes only with a hand-kept order, which the test sets do not keep.
    static std::vector<Shown> ShownColumns(QLMCompteSettingsListe& list)
    {
        EXPECT_FALSE(list.HasSortColumn());
        std::vector<Shown> out;
        for (int16_t position = 1; position <= list.CountColumns(); ++position) {
            const CPListHeaderColumnID id = list.GetColumnId(position);
            CPDataColumnInfo info;
            if (!list.GetColumnInfo(id, info) || !(info.visibleByDefault || info.forceVisible))
                continue;
            Str255 title;
            list.GetColumnTitle(id, title);
            out.push_back({std::string(CPPStringView(title)), info.width, CPListAlignment(info.style)});
        }
        return out;
    }
    static std::string Cell(QLMCompteSettingsListe& list, int32_t index, CPListHeaderColumnID column)
    {
        Str255 text;
        list.QLMCompteSettingsProvider::GetCellText(index, column, text);
        return std::string(CPPStringView(text));
    }
};

bool operator==(const Shown& a, const Shown& b)
{
    return a.title == b.title && a.width == b.width && a.align == b.align;
}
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
    ASSERT_TRUE(static_cast<CPDataViewer&>(affaires).GetColumnInfo(3, throughViewer));
    EXPECT_EQ(throughViewer.width, 80);
    CPDataColumnInfo none;
    EXPECT_FALSE(affaires.GetColumnInfo(40, none));
}

TEST_F(CompteSettingsListeTest, DestinationsHaveAPathColumn)
{
    CompteTarget target;
    InitCompteTarget(target);
    target.Set(CompteTarget::aliasID, 5);
    AddRecord(courant.Destinations(), "Epargne", target);
    QLMCompteDestinationsListe list(courant);
    ASSERT_EQ(list.CountColumns(), 2);
    EXPECT_EQ(list.GetColumnId(1), 1);
    EXPECT_EQ(list.GetColumnId(2), QLMCompteSettingsProvider::kPathColumn);
    int16_t position = 0;
    EXPECT_TRUE(list.GetColumnIndex(QLMCompteSettingsProvider::kPathColumn, position));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(ShownColumns(list), (std::vector<Shown>{{"Nom", 500, 0}, {"Chemin d'acc\217s", 2024, 0}}));
    CPDataColumnInfo path;
    ASSERT_TRUE(list.GetColumnInfo(QLMCompteSettingsProvider::kPathColumn, path));
    EXPECT_EQ(path.min, 200);
    EXPECT_EQ(path.max, 4048);
    // A file the account cannot find without asking.
    EXPECT_EQ(Cell(list, 1, QLMCompteSettingsProvider::kPathColumn), "?");
    EXPECT_EQ(Cell(list, 1, 1), "Epargne");
}

TEST_F(CompteSettingsListeTest, ChequeBookNextNumber)
{
    AddChequier(courant, "A", 1000, 25, 3);
    QLMCompteChequiersListe list(courant);
    EXPECT_EQ(Cell(list, 1, 4), "1002");
    EXPECT_EQ(Cell(list, 1, 3), "1000");
}

TEST_F(CompteSettingsListeTest, LineDetailOfAModeShowsItsOperationsWithTheBalance)
{
    const ResID mode = AddMode(courant, 1, false);
    Operation op = MakeOp("x", -40, kOpPrevu, Day(2, 2, 2025));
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
    EXPECT_EQ(preds.MakeRecordDetail(1), nullptr);
}

TEST_F(CompteSettingsListeTest, ViewsTurnNumbersIntoWords)
{
    struct Case {
        const char type[5];
        CPListHeaderColumnID column;
        const char* base;
        const char* shown; // null: the base text stays
    };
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
        QLMCompteModesListe modes(courant);
        modes.AttachProvider(&modes, false);
        modes.SetSortOrder(2, false, 0, true);
    }
    QLMCompteModesListe again(courant);
    again.AttachProvider(&again, false);
    again.LoadSortOrder();
    CPListHeaderColumnID column = 0, column2 = 0;
    bool ascending = true, ascending2 = true;
    again.GetSortOrder(column, ascending, column2, ascending2);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(ascending);
    // Another kind keeps its own record.
    QLMCompteAffairesListe affaires(courant);
    affaires.AttachProvider(&affaires, false);
    affaires.LoadSortOrder();
    affaires.GetSortOrder(column, ascending, column2, ascending2);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(ascending);
}

} // namespace
} // namespace QLMCompteSettingsListeTest
