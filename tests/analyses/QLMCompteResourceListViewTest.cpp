// The colour column of an account's allocation and category lists, drawn
// by their views over a real group: a swatch and the colour's name for an
// id of the group's colours, the bare number otherwise.
#include "account/QLMCompteDataViewer.h"
#include "analyses/QLMCompteResourceListe.h"
#include "analyses/lists/QLMCompteSettingsListView.h"
#include "core/CPPString.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserPostesSet.h"
#include "records/CategorieRecords.h"
#include "storage/CPResourceSet_T.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace QLMCompteResourceListViewTest {

namespace {

// The list under the account's viewer, as the account's displays bind it.
template <class Liste> class Viewer : public Liste, public QLMCompteDataViewer {
public:
    // The three viewer ids come from the list class itself, so one template serves whichever list
    // is bound. The account is handed to both bases, and the list part is built before the viewer
    // part.
    explicit Viewer(QLMCompte& compte)
        : Liste(compte), QLMCompteDataViewer(compte, Liste::kViewerIds[0], Liste::kViewerIds[1], Liste::kViewerIds[2])
    {
    }
    // The qualified call settles the answer on the list's own column description. An unqualified
    // call here would come back to this override without end.
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override
    {
        return Liste::GetColumnInfo(id, info);
    }
};

// Adds nothing to its base; it gives the tests a suite name of their own, which the instantiation
// at the end needs.
class ResourceListView : public QLMTwoAccountsInRealGroup {};

TEST_P(ResourceListView, TheAllocationsColourColumnShowsASwatchAndTheName)
{
    // Declared before the list and the view, so it outlives both.
    CPRecordingListFactory factory;
    // The cast is unchecked and relies on the account's set really being a typed set of
    // Affectation.
    auto& set = static_cast<CPResourceSet_T<Affectation>&>(*courant.GetAffectationsSet());
    // Colour 3 must be one the group knows, which is asserted below; 40 stands for an id without a
    // colour.
    for (int16_t colour : {3, 40}) {
        Affectation affectation;
        InitAffectation(affectation);
        affectation.Set(Affectation::colorID, colour);
        QLMAddTestRecord(set, colour == 3 ? "X" : "Y", affectation);
    }
    // The view keeps working on this list, so the list is declared first and destroyed last.
    Viewer<QLMCompteAffectationsListe> list(courant);
    QLMCompteSettingsListView_T<CPFourCC("AFFE")> view(&group, list, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    // The list is its own provider and its own data structure, hence its own address in both
    // calls. Both are in place before LoadLines fills the lines.
    list.AttachProvider(&list, false);
    list.SetDataStructure(&list, false);
    list.LoadLines();
    ASSERT_EQ(list.CountLinesLoaded(), 2u);
    CPRGBColor rgb;
    Str255 three;
    // The expected name is read from the group instead of being written out, so the test holds
    // whatever the colour is called.
    ASSERT_TRUE(group.GetColor(3, rgb, three));
    // Asks the view and not the list, because the text under test is the one the view finally
    // shows.
    const auto cell = [&](int32_t line) {
        Str255 text;
        view.GetCellText(line, QLMCompteAffectationsListe::kColourColumn, text);
        return std::string(CPPStringView(text));
    };
    EXPECT_EQ(cell(1), std::string(CPPStringView(three)));
    EXPECT_EQ(cell(2), "40");

    // Rect runs top, left, bottom, right: this cell is 18 high and 100 wide. The swatch expected
    // below, 11, 22, 25, 47, starts 1 under the top and 2 in from the left and measures 14 by 25.
    const Rect area{10, 20, 28, 120};
    CPRecordingGraphicEnv known(Rect{0, 0, 100, 300});
    view.DrawCell(known, 1, QLMCompteAffectationsListe::kColourColumn, area, 0, false);
    const auto swatches = known.Only("fill round");
    ASSERT_EQ(swatches.size(), 1u);
    // The expected shape goes through the same environment's mapping, so both sides are compared
    // in recorded coordinates.
    EXPECT_EQ(swatches[0].rect, known.MapShape(Rect{11, 22, 25, 47}));
    CPRecordingGraphicEnv unknown(Rect{0, 0, 100, 300});
    view.DrawCell(unknown, 2, QLMCompteAffectationsListe::kColourColumn, area, 0, false);
    EXPECT_TRUE(unknown.Only("fill round").empty());
}

TEST_P(ResourceListView, TheGroupsListsDrawTheirColourColumnAlike)
{
    CPRecordingListFactory factory;
    // An allocation, a category and a budget item of colour 3, and of colour 40 (none).
    CPResourceSet& affectations = *group.GetAffectationsSet();
    CPResourceSet& categories = *group.GetCategoriesSet();
    // The derived type is needed for AddRecordWithItems below. A set of another type throws here
    // instead of being misused.
    auto& postes = dynamic_cast<QLMUserPostesSet&>(*group.GetPostesSet());
    for (int16_t colour : {3, 40}) {
        const char* name = colour == 3 ? "X" : "Y";
        Affectation affectation;
        InitAffectation(affectation);
        affectation.Set(Affectation::colorID, colour);
        AddGroupRecord(affectations, name, affectation);
        Categorie categorie;
        InitCategorie(categorie);
        categorie.Set(Categorie::colorID, colour);
        AddGroupRecord(categories, name, categorie);
        Poste poste;
        InitPoste(poste);
        poste.Set(Poste::colorID, colour);
        Str255 text;
        ResID id = 0;
        postes.AddRecordWithItems(0, CPUTF8StringToPString(name, text), poste, {}, id);
    }
    CPRGBColor rgb;
    Str255 three;
    ASSERT_TRUE(group.GetColor(3, rgb, three));
    QLMUserListeAllCategories categoriesList(group);
    QLMUserAffectationsListe affectationsList(group);
    QLMUserPostesListe postesList(group);
    // Holds the list by reference, so the cases must not outlive the three lists declared above.
    struct Case {
        QLMUserListe& list;
        ResType type;
        CPListHeaderColumnID column;
    };
    // The colour column has a different number in each kind of list: 5, 3 and 2.
    const Case cases[] = {{categoriesList, CPFourCC("CATE"), 5},
                          {affectationsList, CPFourCC("AFFE"), 3},
                          {postesList, CPFourCC("PBDG"), 2}};
    for (const Case& c : cases) {
        // Here the kind is an argument at run time instead of a template parameter, which lets one
        // loop serve the three lists. The view goes at the end of each round, before its list.
        QLMCompteSettingsListView view(c.type, &group, c.list, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
        c.list.SetDataProvider();
        c.list.LoadLines();
        // Lines are found by name, so the check depends neither on the order of the list nor on
        // other records in it.
        std::map<std::string, int32_t> lines;
        // Lines count from 1, so the last one is the count itself.
        for (uint32_t line = 1; line <= c.list.CountLinesLoaded(); ++line) {
            Str255 name;
            c.list.GetCellText(int32_t(line), 1, name);
            lines[std::string(CPPStringView(name))] = int32_t(line);
        }
        ASSERT_TRUE(lines.count("X") && lines.count("Y")) << c.column;
        Str255 text;
        view.GetCellText(lines["X"], c.column, text);
        EXPECT_EQ(CPPStringView(text), CPPStringView(three)) << c.column;
        view.GetCellText(lines["Y"], c.column, text);
        EXPECT_EQ(CPPStringView(text), "40") << c.column;
        const Rect area{10, 20, 28, 120};
        CPRecordingGraphicEnv known(Rect{0, 0, 100, 300});
        view.DrawCell(known, lines["X"], c.column, area, 0, false);
        const auto swatches = known.Only("fill round");
        // Must stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(swatches.size(), 1u) << c.column;
        EXPECT_EQ(swatches[0].rect, known.MapShape(Rect{11, 22, 25, 47})) << c.column;
        CPRecordingGraphicEnv unknown(Rect{0, 0, 100, 300});
        view.DrawCell(unknown, lines["Y"], c.column, area, 0, false);
        EXPECT_TRUE(unknown.Only("fill round").empty()) << c.column;
    }
}

// A TEST_P case runs only once it is instantiated. Both tests run for the in-memory kind of group,
// and the name function supplies the suffix in the test's name.
INSTANTIATE_TEST_SUITE_P(Memory, ResourceListView, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace QLMCompteResourceListViewTest
