// The group's settings lists of currencies, payment modes and colours in their
// displays: their columns, toolbar and menus, the colour column's text, and a
// renamed mode carried into every account, closed ones too.
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"

#include "core/CPStringLists.h"
#include "group/QLMUserColorsSet.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "ui/CPViewToolbarView.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

#include <gtest/gtest.h>

namespace file_qlm_groupe_settings_display_test {

namespace {

// Sets up a group with two accounts, each with a file on disk, and drives the group's lists of
// currencies, modes and colours, either through the main window or as list objects of their own.
// The constructor registers the list displays and ties each file path to its account in the
// container; the group is given those files when a test calls AddAccounts. The rename tests fill
// the group's and the accounts' sets, script the presenter's typed text and answers, run the
// rename, then read back the sets, the questions asked and the container's opening counts.
class GroupeSettings : public QLMGroupeDisplayTest {
protected:
    GroupeSettings() : courant(&container, &group, "Courant"), carte(&container, &group, "Carte")
    {
        QLMRegisterGroupeListeDisplays(application.GetDisplayMakers());
        for (QLMTestCompte* compte : {&courant, &carte}) {
            compte->fFolder = temp.Path().string() + "/";
            CPFileSpec spec;
            compte->GetFileSpec(spec);
            // The temporary stream closes at the end of this statement, so the one-byte file is on
            // disk before its path is put in the container.
            std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
            container.files[CPFileSpecToUTF8Path(spec)] = compte;
        }
    }
    void AddAccounts()
    {
        // Asks for the same file specs as the constructor did, so the paths the group gets are the
        // container's keys. Tests that hand an account straight to UpdateRecordInCompte don't need
        // this step.
        for (QLMTestCompte* compte : {&courant, &carte}) {
            CPFileSpec spec;
            compte->GetFileSpec(spec);
            group.AddCompte(spec, 0);
        }
    }
    // Returns the new record's id in that set. Renames take the group's id, while an account's
    // mode is matched by name, so the ids of the two sets need not agree.
    static ResID AddMode(CPResourceSet& set, const char* name)
    {
        Mode m;
        InitMode(m);
        return AddGroupRecord(set, name, m);
    }
    static bool Holds(CPResourceSet& set, const char* name)
    {
        Str255 text;
        return set.HasNamedResource(CPUTF8StringToPString(name, text));
    }
    // The bytes of the Pascal string are kept as they are, without conversion to UTF-8, because
    // the result is compared with what the presenter recorded in asked.
    static std::string Text(int16_t list, int16_t item)
    {
        Str255 text;
        return std::string(CPPStringView(GetAppListString(list, item, text)));
    }
    // The titles of the provider's columns, in order.
    static std::vector<std::string> Columns(QLMUserSettingsListe& list)
    {
        std::vector<std::string> titles;
        CPDataViewerDataProvider& provider = list.GetProvider();
        // Positions count from 1. Each is turned into a column id first, since the column's info
        // is looked up by id and not by position.
        for (int16_t position = 1; position <= provider.CountColumns(); ++position) {
            CPDataColumnInfo info;
            list.GetColumnInfo(provider.GetColumnId(position), info);
            titles.push_back(CPPStringToUTF8String(info.title));
        }
        return titles;
    }

    QLMTestCompte courant, carte;
};

TEST_F(GroupeSettings, EachDisplayShowsItsColumnsToolbarAndMenus)
{
    AddDevise(group, "EUR", 1.0, 1.0, 2, "E");
    // The cast gives null when another class of display comes up, and the assertion then ends the
    // test before the pointer is used.
    auto* devises = dynamic_cast<QLMMainWindowGroupeDevisesDisplay*>(Show(1902));
    ASSERT_NE(devises, nullptr);
    std::vector<std::string> expected{"Nom", "Taux", "Base", "Monnaie", "Symbol"};
    if (devises->GetList().GetProvider().HasSortColumn())
        expected.push_back("Tri");
    // "Tri" is expected only when the provider has a sort column, so the comparison stays exact in
    // both cases.
    EXPECT_EQ(Columns(devises->GetList()), expected);
    EXPECT_EQ(devises->GetToolbar().CountItems(), 6);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9200, 3}));
    Str255 label;
    devises->GetList().GetLabel(label);
    EXPECT_EQ(factory.titled.TitleOf(9200), CPPStringToUTF8String(label));
    // Needed beside the equality above, which two empty strings would also satisfy.
    EXPECT_FALSE(factory.titled.TitleOf(9200).empty());
    EXPECT_EQ(devises->GetList().CountLinesLoaded(), uint32_t(group.GetDevisesSet()->CountResources()));
    EXPECT_GT(devises->GetList().CountLinesLoaded(), 0u);

    // The currency update button meets the group display's table first.
    EXPECT_TRUE(devises->DoCommand(2021));
    // The command has replaced the display, so every check on devises comes before it and the
    // pointer is not used afterwards.
    EXPECT_EQ(window->GetDisplayId(), 1909);

    auto* modes = dynamic_cast<QLMMainWindowGroupeModesDisplay*>(Show(1907));
    ASSERT_NE(modes, nullptr);
    expected = {"Nom"};
    if (modes->GetList().GetProvider().HasSortColumn())
        expected.push_back("Tri");
    EXPECT_EQ(Columns(modes->GetList()), expected);
    EXPECT_EQ(modes->GetToolbar().CountItems(), 5);
    modes->GetList().GetLabel(label);
    EXPECT_EQ(factory.titled.TitleOf(9200), CPPStringToUTF8String(label)) << "the modes set's label";

    auto* colors = dynamic_cast<QLMMainWindowGroupeColorsDisplay*>(Show(1908));
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(Columns(colors->GetList()), (std::vector<std::string>{"Nom", "Couleur"}));
    EXPECT_EQ(colors->GetToolbar().CountItems(), 1) << "one button, at the right";
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 3})) << "no \"Paramètres\" menu";
    // Showing 1004 also takes away menu 1000, which the colours display still had.
    Show(1004);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 3}));
}

// Every plain list display has the corner view beside its titles, over its own list: the
// pop-up that chooses the list's columns, font and size, as "Catégories" has.
TEST_F(GroupeSettings, EachListHasItsCornerViewOverItsOwnList)
{
    for (int16_t id : {1902, 1907, 1908, 1910, 3200}) {
        auto* display = dynamic_cast<QLMMainWindowGroupeListeDisplay*>(Show(id));
        ASSERT_NE(display, nullptr) << id;
        CPDataViewerDisplayView* corner = display->GetList().GetDisplayView();
        ASSERT_NE(corner, nullptr) << id;
        auto* peer = dynamic_cast<CPRecordingListPeer*>(display->GetListPane().GetListPeer());
        ASSERT_NE(peer, nullptr) << id;
        // Equality alone would hold if both sides were null, hence the check that follows it.
        EXPECT_EQ(peer->corner, corner->GetNSView()) << id;
        EXPECT_NE(peer->corner, nullptr) << id;
    }
    Show(1004);
}

TEST_F(GroupeSettings, TheColourColumnNamesTheLinesOwnColour)
{
    auto* colors = dynamic_cast<QLMMainWindowGroupeColorsDisplay*>(Show(1908));
    ASSERT_NE(colors, nullptr);
    CPDataViewerListView& view = colors->GetListPane();
    QLMUserSettingsListe& list = colors->GetList();
    ASSERT_GT(list.CountLinesLoaded(), 3u);
    for (uint32_t line = 1; line <= 4; ++line) {
        // A line number is not a colour id: the line gives an index, the index gives the id, and
        // the id gives the name in the group's set. The cell text is asked by line, so mixing up
        // the two numberings would show as a wrong name.
        const ResID id = ResID(list.GetIdAtIndex(list.GetIndexAtLine(line)));
        Str255 own, text;
        group.GetColorsSet()->GetResourceName(id, own);
        view.GetCellText(int32_t(line), QLMUserColorsListView::kColorColumn, text);
        EXPECT_EQ(CPPStringView(text), CPPStringView(own)) << "line " << line << ", colour " << id;
    }
}

TEST_F(GroupeSettings, ARenamedModeReachesEveryAccountClosedOnesToo)
{
    AddAccounts();
    CPResourceSet& modes = *group.GetModesSet();
    const ResID cheque = AddMode(modes, "Chèque");
    AddMode(*courant.GetModesSet(), "Chèque");
    AddMode(*carte.GetModesSet(), "Chèque");
    // One account is open and the other closed, so a single rename has to go through both
    // situations.
    courant.OpenDocument();
    ASSERT_FALSE(carte.IsOpen());

    QLMUserModesListe list(group);
    list.SetDataProvider();
    Str255 typed;
    CPUTF8StringToPString("Carte bleue", typed);
    // The scripted answer is given in Pascal string bytes, the form in which names are stored,
    // rather than in UTF-8.
    presenter.typed = std::string(CPPStringView(typed));
    EXPECT_TRUE(list.RenameItemWithId(uint16_t(cheque)));
    // Two questions in this order: the new name, then a second one before the accounts are
    // changed. A name already held by another mode brings up text 356, 2 instead, as the merge
    // test shows.
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{Text(356, 1), Text(425, 84)}));
    EXPECT_TRUE(Holds(modes, "Carte bleue"));
    EXPECT_TRUE(Holds(*courant.GetModesSet(), "Carte bleue"));
    EXPECT_FALSE(Holds(*courant.GetModesSet(), "Chèque"));
    EXPECT_TRUE(Holds(*carte.GetModesSet(), "Carte bleue")) << "the closed account was opened for it";
    EXPECT_GT(container.openings, 0);
    // The one still open is courant, which the test opened itself; carte must not stay open after
    // its mode is renamed.
    EXPECT_EQ(container.CountOpenRudavar(), 1) << "and closed again";

    // The same name again: nothing more is asked.
    presenter.asked.clear();
    // The presenter still types "Carte bleue", now the mode's own name, so the rename ends after
    // the first question and returns false.
    EXPECT_FALSE(list.RenameItemWithId(uint16_t(cheque)));
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{Text(356, 1)}));
}

// An added mode reaches an account as a copy without the group's cheque book, transfer and card; an
// account's mode of the same name is used as it is; an edited mode renames the account's of its old name.
TEST_F(GroupeSettings, AGroupModeCopiedIntoAnAccountLeavesItsLinksAndKeepsTheAccountsNamesake)
{
    CPResourceSet& modes = *group.GetModesSet();
    // Every field set here differs from 0 or empty, so a link that is cleared in the copy can be
    // told from one that was never filled.
    Mode given;
    InitMode(given);
    given.Set(Mode::type, uint8_t(5));
    given.Set(Mode::chequierID, int16_t(3));
    given.Set(Mode::askForChequier, uint8_t(1));
    given.Set(Mode::virementID, int16_t(4));
    given.SetText(Mode::noCarte, std::string_view("4970 1234"));
    given.SetText(Mode::titulaireCarte, std::string_view("Martin"));
    given.SetText(Mode::noAppelCarte, std::string_view("0800"));
    const ResID pro = AddGroupRecord(modes, "Carte Pro", given);
    Mode own;
    InitMode(own);
    // Type 7 against the group's 5 shows whether the account's record was overwritten.
    own.Set(Mode::type, uint8_t(7));
    const ResID carteOwn = AddGroupRecord(*carte.GetModesSet(), "Carte Pro", own);
    QLMUserModesListe list(group);
    list.SetDataProvider();
    Str255 name;
    CPUTF8StringToPString("Carte Pro", name);
    // The fourth argument allows adding: with true, courant, which lacks the mode, receives a
    // copy, while carte keeps its own.
    list.UpdateRecordInCompte(pro, name, courant, true, true);
    list.UpdateRecordInCompte(pro, name, carte, true, true);

    CPResourceSet& courantModes = *courant.GetModesSet();
    ASSERT_TRUE(courantModes.HasNamedResource(name));
    Mode copied;
    // Read by the id found under the name in the account's set, as the group's id pro has no
    // meaning there.
    ASSERT_TRUE(courantModes.TryReadResource(courantModes.GetIdOfName(name), &copied, int32_t(sizeof(copied))));
    EXPECT_EQ(copied.Get(Mode::type), 5);
    EXPECT_EQ(copied.Get(Mode::chequierID), 0);
    EXPECT_EQ(copied.Get(Mode::askForChequier), 0);
    EXPECT_EQ(copied.Get(Mode::virementID), 0);
    EXPECT_EQ(copied.TextView(Mode::noCarte), "");
    EXPECT_EQ(copied.TextView(Mode::titulaireCarte), "");
    EXPECT_EQ(copied.TextView(Mode::noAppelCarte), "");
    Mode kept;
    ASSERT_TRUE(carte.GetModesSet()->TryReadResource(carteOwn, &kept, int32_t(sizeof(kept))));
    EXPECT_EQ(kept.Get(Mode::type), 7) << "the account's namesake is not overwritten";
    // A count of 1 also rules out a second mode added beside the namesake.
    EXPECT_EQ(carte.GetModesSet()->CountResources(), 1);

    // Renamed in the group, then carried without adding.
    Str255 renamed;
    modes.SetResourceName(pro, CPUTF8StringToPString("Carte Société", renamed));
    const ResID before = courantModes.GetIdOfName(name);
    // The group's record already has its new name, so the old one is passed to find the account's
    // mode. The id compared below proves that the mode was renamed in place, not removed and added
    // again, which would cut off whatever refers to it.
    list.UpdateRecordInCompte(pro, name, courant, false, true);
    EXPECT_FALSE(courantModes.HasNamedResource(name));
    ASSERT_TRUE(courantModes.HasNamedResource(renamed));
    EXPECT_EQ(courantModes.GetIdOfName(renamed), before);
    // Without adding, an account that has neither name gets nothing.
    QLMTestCompte livret(&container, &group, "Livret");
    list.UpdateRecordInCompte(pro, name, livret, false, true);
    EXPECT_EQ(livret.GetModesSet()->CountResources(), 0);
}

TEST_F(GroupeSettings, RenamingToAnotherModesNameMergesThemWhenTheUserAgrees)
{
    AddAccounts();
    CPResourceSet& modes = *group.GetModesSet();
    const ResID cheque = AddMode(modes, "Chèque");
    AddMode(modes, "CB");
    AddMode(*courant.GetModesSet(), "Chèque");
    // The ids are kept because carte has both modes, and the end of the test must tell which
    // records remain, whatever their names.
    const ResID carteCheque = AddMode(*carte.GetModesSet(), "Chèque");
    const ResID carteCB = AddMode(*carte.GetModesSet(), "CB");
    courant.OpenDocument();
    QLMUserModesListe list(group);
    list.SetDataProvider();
    presenter.typed = "CB";
    presenter.answer = true;

    // Cancelled at the merge question: both stay everywhere.
    presenter.answers = {false};
    // The entry in answers is used ahead of the general answer, which is true, so only this
    // question is refused.
    EXPECT_FALSE(list.RenameItemWithId(uint16_t(cheque)));
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{Text(356, 1), Text(356, 2)}));
    EXPECT_TRUE(Holds(modes, "Chèque"));
    EXPECT_TRUE(Holds(*courant.GetModesSet(), "Chèque"));
    // Refusing must come before any account is opened. The count is still 0 although courant is
    // open, so OpenDocument called by the test is not counted.
    EXPECT_EQ(container.openings, 0) << "no account was opened";

    presenter.asked.clear();
    presenter.answers.clear();
    presenter.answer = true;
    EXPECT_TRUE(list.RenameItemWithId(uint16_t(cheque)));
    EXPECT_FALSE(Holds(modes, "Chèque")) << "merged into CB";
    EXPECT_TRUE(Holds(modes, "CB"));
    EXPECT_TRUE(Holds(*courant.GetModesSet(), "CB"));
    // Courant had no "CB", so its "Chèque" simply takes that name; carte, which had both, is the
    // harder case below.
    EXPECT_FALSE(Holds(*courant.GetModesSet(), "Chèque"));
    // The closed account that had both: its uses go to its CB, its old mode stays.
    EXPECT_TRUE(carte.GetModesSet()->HasResource(carteCheque));
    EXPECT_TRUE(carte.GetModesSet()->HasResource(carteCB));
}

TEST_F(GroupeSettings, CurrenciesAndColoursNeverTouchTheAccounts)
{
    AddAccounts();
    QLMUserDevisesListe devises(group);
    QLMUserColorsListe colors(group);
    // Propagates is what sets the modes apart: their renames are carried into the accounts,
    // whereas currencies and colours stay in the group. The lists answer without a data provider
    // or a display.
    EXPECT_FALSE(devises.Propagates());
    EXPECT_FALSE(colors.Propagates());
    QLMUserModesListe modes(group);
    EXPECT_TRUE(modes.Propagates());
    EXPECT_EQ(devises.GetPageSetupId(), 1053);
    EXPECT_EQ(modes.GetDisplayPrefsId(), 1064);
    EXPECT_EQ(colors.GetLayoutId(), 10022);
}

} // namespace

}  // namespace file_qlm_groupe_settings_display_test
