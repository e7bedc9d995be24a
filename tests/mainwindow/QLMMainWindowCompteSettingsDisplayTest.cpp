// The displays of an account's settings lists: the lower pane that follows
// the selection, the lower-pane record kept on leaving and applied on
// return, the menus while shown, the members' own commands, and the lines
// coloured by their category.
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"

#include "app/QLMMainWindowSplitView.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "documents/QLMCompteSetDialogs.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CompteSettingsDisplayTest {

// The tests write records straight into the account's resource sets, open a list by its display
// number, and check what the display makes of them: lines, lower pane, menus, commands and
// colours. The account is the state they share with the display, so a record added while a list is
// shown has to reach it without being passed to it. Select stands in for a click, setting the
// list's selection and then telling the display of it.
class CompteSettingsDisplay : public QLMCompteDisplayTest {
protected:
    CompteSettingsDisplay() { QLMRegisterCompteSettingsDisplays(application.GetDisplayMakers()); }
    // The window goes here because the base fixture's members are destroyed only after this body
    // has run. The pointer is cleared so that nothing later in the teardown meets a deleted
    // window.
    ~CompteSettingsDisplay() override
    {
        delete window;
        window = nullptr;
    }
    // Returns the new id, which an operation needs in its mode field to be counted among that
    // mode's operations.
    ResID AddMode(const char* name)
    {
        Mode mode;
        InitMode(mode);
        CPResourceSet& set = *compte.GetModesSet();
        const ResID id = set.NewUniqueId();
        Str255 n;
        set.AddResource(id, CPSetPString(n, name), &mode, int32_t(sizeof(mode)));
        return id;
    }
    // The set holding the lower-pane records: the display tests read 1060 from it and store 1067
    // in it.
    CPResourceSet& Modules() { return *compte.GetSetOfType(CPFourCC("MODD")); }
    // Display and viewer are two sides of one object, passed apart because a caller may hold it
    // only through one base class. Indexes count from 1. SelectionChanged is called by hand, so
    // the lower pane is up to date on return.
    static void Select(QLMMainWindowCompteSettingsDisplay& display, QLMCompteDataViewer& viewer,
                       std::vector<uint32_t> indexes)
    {
        CPDataItemArray items;
        for (uint32_t index : indexes)
            items.AddItem(index);
        viewer.SelectIndexes(items);
        display.SelectionChanged();
    }
    static std::string Title(QLMMainWindowCompteSettingsDisplay& display)
    {
        Str255 title;
        // Copied into a std::string because the buffer the title is written to ends with this
        // call.
        return std::string(CPPStringView(display.GetMenuTitle(title)));
    }
};

TEST_F(CompteSettingsDisplay, TheLowerPaneFollowsOneSelectedRecord)
{
    const ResID carte = AddMode("Carte");
    // An octal escape stops after three digits, so the "c" stays a letter. A hexadecimal one would
    // run on through "c" and "e", which are hexadecimal digits too.
    AddMode("Esp\217ces");
    // The only operation with a mode: it is the single item expected in the detail of "Carte"
    // below.
    Add("Courses", -30, Day(3, 2, 2025), kOpEngage, [carte](Operation& op) { op.Set(Operation::mode, carte); });
    auto* display = dynamic_cast<QLMMainWindowCompteModesDisplay*>(Show(2905));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->CountLinesLoaded(), 2u);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 9200, 3}));
    // Index 1 is the second menu of the bar, the one with id 2. Its id does not change while the
    // list is shown, only its items, hence the comparison of their number with definition 9201.
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(9201)->items.size());
    EXPECT_EQ(Title(*display), "Modes");
    EXPECT_EQ(display->GetToolbar().CountItems(), 5u);
    EXPECT_NE(display->GetDisplayView(), nullptr); // the list's corner pop-up
    QLMMainWindowSplitView* split = display->GetSplitView();
    ASSERT_NE(split, nullptr);
    // The multiplication has to come first in integers: a height of 601 gives 1202 / 3 = 400,
    // where 2 / 3 on its own would give 0.
    EXPECT_EQ(split->GetDividerPosition(1), split->GetHeight() * 2 / 3);
    auto* help = dynamic_cast<QLMMainWindowMessageSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetText(), QLMMainWindowCompteSettingsDisplay::HelpText());

    Select(*display, *display, {1});
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(display->GetShownRecord(), carte);
    EXPECT_TRUE(detail->GetFilter()->ShowsSolde());
    EXPECT_EQ(detail->GetItems().GetCount(), 1u);
    // The list tells again of the same line: no new detail.
    display->SelectionChanged();
    // Comparing the pointers shows that the detail was kept, not replaced by an equal one.
    EXPECT_EQ(display->GetSubDisplay(), detail);
    // Two records have no common detail: the message comes back and the shown record returns to 0.
    Select(*display, *display, {1, 2});
    EXPECT_NE(dynamic_cast<QLMMainWindowMessageSubDisplay*>(display->GetSubDisplay()), nullptr);
    EXPECT_EQ(display->GetShownRecord(), 0);

    // Leaving: "Édition" of definition 130 again, the settings menu gone.
    display->RemoveMenus();
    // Menus 1000 and 2000 go as well, not only 9200.
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(130)->items.size());
}

// "Copier" with a record selected in the list and its operations below, none of them selected.
TEST_F(CompteSettingsDisplay, TheEditCommandsGoToThePaneWithTheFocus)
{
    const ResID carte = AddMode("Carte");
    Add("Courses", -30, Day(3, 2, 2025), kOpEngage, [carte](Operation& op) { op.Set(Operation::mode, carte); });
    auto* display = dynamic_cast<QLMMainWindowCompteModesDisplay*>(Show(2905));
    ASSERT_NE(display, nullptr);
    Select(*display, *display, {1});
    ASSERT_NE(dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay()), nullptr);
    // Sets the focus flag on the pane's recording peer, in place of a real platform focus. A
    // failed ASSERT in a lambda leaves only the lambda, not the test.
    const auto focus = [](CPPane* pane, bool on) {
        auto* peer = pane ? dynamic_cast<CPRecordingViewBase*>(pane->GetNSView()) : nullptr;
        ASSERT_NE(peer, nullptr);
        peer->firstResponder = on;
    };
    // True only if the command is both answered and enabled, so false covers either case.
    const auto copyEnabled = [display] {
        bool enabled = false, marked = false;
        return display->GetCommandStatus(13, enabled, marked) && enabled;
    };
    // No pane focused: the lower pane, with nothing selected, leaves the command to the list.
    EXPECT_TRUE(copyEnabled());
    focus(&display->GetListPane(), true);
    EXPECT_TRUE(copyEnabled());
    // The lower pane focused answers for its own selection, and the list's is not copied.
    focus(&display->GetListPane(), false);
    // The list's flag was cleared just before because each peer has its own: setting this one does
    // not clear the other, and both panes would then pass for focused.
    focus(display->GetLowerPane(), true);
    // The record is still selected in the list; only the focus has changed since the check above.
    EXPECT_FALSE(copyEnabled());
}

TEST_F(CompteSettingsDisplay, TheLowerPaneRecordIsKeptAndApplied)
{
    // A plain display writes its record with the defaults on leaving.
    ASSERT_NE(dynamic_cast<QLMMainWindowCompteOpPredefiniesDisplay*>(Show(2907)), nullptr);
    EXPECT_EQ(window->GetDisplay()->GetSplitView(), nullptr);
    // Opening another display is what makes 2907 leave, and so write record 1060.
    Show(2905);
    QLMModuleDisplayPrefs plain;
    ASSERT_TRUE(Modules().TryReadResource(1060, &plain, int32_t(sizeof(plain))));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&plain);
    // Compared as raw bytes, not field by field, so that a change in the size, field order or byte
    // order of the stored record fails as well.
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof(plain)),
              (std::vector<unsigned char>{0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));

    // A divider stored at 30 comes back at 50; a hidden lower pane stays hidden.
    QLMModuleDisplayPrefs record;
    InitQLMModuleDisplayPrefs(record);
    record.Set(QLMModuleDisplayPrefs::visible, uint8_t(0));
    // The divider's position is held in the field named displayID.
    record.Set(QLMModuleDisplayPrefs::displayID, int32_t(30));
    const unsigned char noName[1] = {0};
    // Stored before the display is opened, so that the display finds it when it applies its
    // record.
    Modules().SetResource(1067, noName, &record, int32_t(sizeof(record)));
    auto* affaires = dynamic_cast<QLMMainWindowCompteAffairesDisplay*>(Show(2920));
    ASSERT_NE(affaires, nullptr);
    // The qualified name calls the shared class's version directly, without virtual dispatch; an
    // override in a derived class would not run.
    affaires->QLMMainWindowCompteSettingsDisplay::Refresh();
    // 50 is the least position expected here: the stored 30 is raised to it, while the hidden
    // state is taken as stored.
    EXPECT_EQ(affaires->GetSplitView()->GetDividerPosition(1), 50);
    EXPECT_FALSE(affaires->IsLowerPaneVisible());
    EXPECT_EQ(Title(*affaires), "Affaires");
}

TEST_F(CompteSettingsDisplay, MembersAnswerTheirOwnCommands)
{
    // Two destinations of one account file, reached by two file references.
    compte.fileRefs[5] = "/comptes/Epargne.cpt";
    compte.fileRefs[6] = "/comptes/Epargne.cpt";
    CPResourceSet& targets = *compte.GetTargetsSet();
    // The two destinations differ by their reference, 5 or 6, but both references lead to the same
    // path. That shared path is what makes them duplicates.
    for (ResID alias : {5, 6}) {
        CompteTarget target;
        InitCompteTarget(target);
        target.Set(CompteTarget::aliasID, alias);
        Str255 name;
        targets.AddResource(targets.NewUniqueId(), CPSetPString(name, alias == 5 ? "Epargne" : "Epargne 2"), &target,
                            int32_t(sizeof(target)));
    }
    auto* destinations = dynamic_cast<QLMMainWindowCompteDestinationsDisplay*>(Show(2909));
    ASSERT_NE(destinations, nullptr);
    Str255 path;
    destinations->QLMCompteSettingsProvider::GetCellText(1, QLMCompteSettingsProvider::kPathColumn, path);
    EXPECT_EQ(CPPStringView(path), "/comptes/Epargne.cpt");
    bool enabled = false, marked = false;
    EXPECT_TRUE(destinations->QLMMainWindowCompteSettingsDisplay::GetCommandStatus(959, enabled, marked));
    EXPECT_TRUE(enabled);
    // "Réparer" keeps the first of the two; the list follows its set.
    EXPECT_TRUE(destinations->QLMMainWindowCompteSettingsDisplay::ExecuteCommand(959));
    EXPECT_EQ(targets.CountResources(), 1);
    // The test does not refresh the list: the count drops from two to one because the display
    // follows the set.
    EXPECT_EQ(destinations->CountLinesLoaded(), 1u);
    // Nothing left to repair: offered no more, until two destinations designate one account again.
    EXPECT_TRUE(destinations->QLMMainWindowCompteSettingsDisplay::GetCommandStatus(959, enabled, marked));
    // The return value says that the display answers for the command, and enabled says whether it
    // can be used now. A repaired list still returns true, with enabled false.
    EXPECT_FALSE(enabled);
    compte.fileRefs[7] = "/comptes/Caisse.cpt";
    CompteTarget caisse;
    InitCompteTarget(caisse);
    caisse.Set(CompteTarget::aliasID, int16_t(7));
    Str255 named;
    targets.AddResource(targets.NewUniqueId(), CPSetPString(named, "Caisse"), &caisse, int32_t(sizeof(caisse)));
    EXPECT_TRUE(destinations->QLMMainWindowCompteSettingsDisplay::GetCommandStatus(959, enabled, marked));
    EXPECT_FALSE(enabled) << "two destinations of two accounts";
    compte.fileRefs[8] = "/comptes/Caisse.cpt";
    // The same record is used again with only its reference changed. References 7 and 8 now share
    // a path, so the set holds one "Epargne" and two "Caisse", and the command is offered again.
    caisse.Set(CompteTarget::aliasID, int16_t(8));
    targets.AddResource(targets.NewUniqueId(), CPSetPString(named, "Caisse 2"), &caisse, int32_t(sizeof(caisse)));
    EXPECT_TRUE(destinations->QLMMainWindowCompteSettingsDisplay::GetCommandStatus(959, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(destinations->GetToolbar().CountItems(), 6u);
    auto* titres = dynamic_cast<QLMMainWindowCompteTitresDisplay*>(Show(2401));
    ASSERT_NE(titres, nullptr);
    // The query before left it true; cleared so that the check below proves that this call sets
    // it.
    enabled = false;
    EXPECT_TRUE(titres->QLMMainWindowCompteSettingsDisplay::GetCommandStatus(3203, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Title(*titres), "Titres");
    auto* categories = dynamic_cast<QLMMainWindowCompteCategoriesDisplay*>(Show(2902));
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(Title(*categories), "Cat\216gories");
}

// "Détail" of a chosen line is offered in the lists whose records have a detail of their operations, and only there.
TEST_F(CompteSettingsDisplay, TheDetailOfALineIsOfferedWhereItOpensOne)
{
    const struct {
        int16_t display;
        bool opens;
    } cases[] = {{2905, true}, {2907, false}, {2908, false}, {2909, false}, {2910, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        auto* display = dynamic_cast<QLMMainWindowCompteSettingsDisplay*>(Show(c.display));
        ASSERT_NE(display, nullptr);
        // A cast across the object's base classes: the display is held through one of them, while
        // the set and the line count are reached through the other.
        auto* list = dynamic_cast<QLMCompteSettingsListe*>(display);
        ASSERT_NE(list, nullptr);
        CPResourceSet& set = list->GetSet();
        // A zeroed record is enough, as only the presence of a line matters. The set may give no
        // record size, so the buffer has at least 16 bytes: a size of 0 gives 16, a size of 40
        // gives 40.
        std::vector<unsigned char> record(size_t(std::max<int32_t>(set.GetRecordSizeOrZero(), 16)), 0);
        Str255 name;
        set.AddResource(set.NewUniqueId(), CPSetPString(name, "Essai"), record.data(), int32_t(record.size()));
        // One line for one added record also shows that the set was empty before, so index 1 below
        // is "Essai".
        ASSERT_EQ(list->CountLinesLoaded(), 1u);
        Select(*display, *list, {1});
        // Starts as the opposite of the expected value, so a call that answers without setting it
        // fails the check.
        bool enabled = !c.opens, marked = false;
        EXPECT_TRUE(display->GetCommandStatus(9050, enabled, marked));
        EXPECT_EQ(enabled, c.opens);
    }
}

TEST_F(CompteSettingsDisplay, PredefinedOperationsTakeTheColourOfTheirCategory)
{
    // The colour belongs to the group, and a category only refers to it by number. An operation is
    // coloured in two steps: category "Loyer", then colour 3.
    group.colors[3] = CPRGBColor{0xFFFF, 0x8000, 0};
    auto categorie = [this](const char* name, int16_t colour) {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::colorID, colour);
        const ResID id = compte.Categories().NewUniqueId();
        compte.Categories().AddRecord(id, CPPString(name), c);
        return id;
    };
    const ResID coloured = categorie("Loyer", 3);
    // The category exists, but the test defines no colour 40, so the lookup stops at the second
    // step.
    const ResID unknown = categorie("Divers", 40);
    struct Case {
        const char* name;
        ResID categorie;
        uint16_t red, green;
    };
    // One case finds a colour; the others stop on the way: no category, a category whose number
    // has no colour, and an id the test gave to no category. They expect 0x1111, the colour set on
    // the environment beforehand, which means it was left as it was.
    const Case cases[] = {{"a loyer", coloured, 0xFFFF, 0x8000},
                          {"b sans", 0, 0x1111, 0x1111},
                          {"c divers", unknown, 0x1111, 0x1111},
                          {"d disparue", 77, 0x1111, 0x1111}};
    for (const Case& c : cases) {
        OpPredefinie pred;
        InitOpPredefinie(pred);
        pred.Set(OpPredefinie::categorie, c.categorie);
        const ResID id = compte.OpPredefinies().NewUniqueId();
        compte.OpPredefinies().AddRecord(id, CPPString(c.name), pred);
    }
    auto* display = dynamic_cast<QLMMainWindowCompteOpPredefiniesDisplay*>(Show(2907));
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->QLMCompteSettingsProvider::CountItems(), 4);
    for (int32_t index = 1; index <= 4; ++index) {
        Str255 name;
        display->QLMCompteSettingsProvider::GetCellText(index, 1, name);
        // Found by name, so the test does not depend on the order in which the list sorts its
        // lines.
        const auto found = std::find_if(std::begin(cases), std::end(cases),
                                        [&](const Case& c) { return CPPStringView(name) == c.name; });
        ASSERT_NE(found, std::end(cases));
        // A new environment for each line: no colour carries over from the line before, and Only
        // finds a single text.
        CPRecordingGraphicEnv env(Rect{0, 0, 20, 200});
        env.SetForeColor(0x1111, 0x1111, 0x1111);
        // The member colours its own lines: the provider's colour is not asked.
        EXPECT_TRUE(display->PrepareLineColor(env, index));
        Str255 x;
        // The colour is read from a drawn text, because the recording keeps the colour in force
        // with each text.
        env.DrawStringAt(0, 10, CPSetPString(x, "x"));
        const auto texts = env.Only("text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].color.red, found->red) << found->name;
        EXPECT_EQ(texts[0].color.green, found->green) << found->name;
    }
    // The modes keep the provider's line colour.
    auto* modes = dynamic_cast<QLMMainWindowCompteModesDisplay*>(Show(2905));
    ASSERT_NE(modes, nullptr);
    CPRecordingGraphicEnv env(Rect{0, 0, 20, 200});
    // False leaves the colour to the provider, the opposite answer to that of the predefined
    // operations.
    EXPECT_FALSE(modes->PrepareLineColor(env, 1));
}


// Without their record windows the deals', VAT rates' and third parties' lists
// grey what would open one; the categories' keep theirs. Once the invoicing
// records' editors are installed, those lists' commands are enabled as their
// buttons are.
TEST_F(CompteSettingsDisplay, ListsWithoutARecordWindowGreyItsCommands)
{
    // Only this answer changes; the other dialogs stay those of the base class.
    struct InvoicingEditors : QLMCompteSetDialogs {
        bool HasInvoicingEditors() const override { return true; }
    };
    struct Case {
        int16_t display;
        bool opens;
    };
    for (const bool installed : {false, true}) {
        InvoicingEditors editors;
        // The call hands back the dialogs in place before, kept for the end of the round because
        // the editors object ends with it.
        QLMCompteSetDialogs* previous = installed ? QLMSetCompteSetDialogs(&editors) : nullptr;
        // The first three displays follow the installed editors, while 2902 is expected to be
        // enabled in both rounds. Each display is opened again in the second round, after the
        // editors are installed.
        for (const Case& c : {Case{2920, installed}, Case{2921, installed}, Case{2922, installed}, Case{2902, true}}) {
            auto* display = dynamic_cast<QLMMainWindowCompteSettingsDisplay*>(Show(c.display));
            ASSERT_NE(display, nullptr) << c.display;
            // For 2920 in the first round, opens is false, so enabled starts true and the call has
            // to bring it down to false.
            bool enabled = !c.opens, marked = false;
            EXPECT_TRUE(display->GetCommandStatus(950, enabled, marked)) << c.display;
            EXPECT_EQ(enabled, c.opens) << c.display << (installed ? " with" : " without") << " the editors";
        }
        if (installed)
            QLMSetCompteSetDialogs(previous);
    }
}

} // namespace CompteSettingsDisplayTest
