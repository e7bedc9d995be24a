// The group's tree in the displays list: its lines by the group's shop, VAT
// and filter sheets, the first display chosen, the expanded headers kept in
// the group, and the filters line rebuilt when the sheets change; the
// documents list's context menu and the removal of an account from the group.
#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDisplay.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "app/QLMMainWindowGroupeItem.h"
#include "app/QLMStartApplication.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPRecordingPeers.h"

#include <gtest/gtest.h>

namespace file_qlm_main_window_groupe_item_test {

namespace {

// A display without content, enough for the window to have something to show under an id.
class EmptyDisplay : public QLMMainWindowDisplay {
public:
    using QLMMainWindowDisplay::QLMMainWindowDisplay;
    // The display leaves the window here, while the object is still whole, before the base class
    // is destroyed.
    ~EmptyDisplay() override { LeaveMainWindow(); }
};

// A group whose answers come from plain fields. A test sets them before the window opens, or
// changes them later and then sends the message or the notification that makes the tree read them
// again.
class SheetsGroup : public QLMMainWindowGroup {
public:
    void GetFileName(StringPtr out) const override { CPUTF8StringToPString("Entreprise.soc", out); }
    // One account, "Livret" (id 128), while it is not removed.
    int16_t GetCompteCount() const override { return removed ? 0 : 1; }
    bool GetCompteIdAt(int16_t position, ResID& out) const override
    {
        // The id is written even when the result is false, so the result decides. Positions count
        // from 1.
        out = 128;
        return position == 1 && !removed;
    }
    bool GetCompteFileSpec(int16_t position, CPFileSpec& out, bool) override
    {
        return position == 1 && !removed && CPUTF8PathToFileSpec("/tmp/Livret.cpt", out);
    }
    bool GetCompteIdOfCompte(const QLMMainWindowCompte&, ResID&) const override { return false; }
    QLMMainWindowCompte* OpenCompteAt(int16_t) override { return nullptr; }
    bool GetCompteIndexById(ResID id, int16_t& position) const override
    {
        position = 1;
        return id == 128 && !removed;
    }
    bool HasLinkedFactures(int16_t) const override { return linked; }
    void RemoveCompte(int16_t position, bool unlink) override
    {
        // Position 1 is the one account there is; after this the count is 0 and the lookups by
        // position or id fail. The unlink choice is kept apart, to check what the window passed.
        removed = position == 1;
        unlinked = unlink;
    }
    bool GetLeftSplitterPosition(int32_t&) const override { return false; }
    void SetLeftSplitterPosition(int32_t) override {}
    bool HasShop() const override { return shop; }
    bool SupportsTVA() const override { return tva; }
    int16_t CountFilterSheets() const override { return int16_t(sheets.size()); }
    bool GetFilterSheetAt(int16_t index, ResID& id, StringPtr name) const override
    {
        // Indexes count from 1: sheet 1 has id 201 and takes its name from sheets[0]. Outside the
        // range the result is false and neither output is touched.
        if (index < 1 || index > CountFilterSheets())
            return false;
        id = ResID(200 + index);
        CPUTF8StringToPString(sheets[size_t(index - 1)], name);
        return true;
    }
    bool ReadOutlineState(CPHierViewItemStates& out) const override
    {
        // No saved state is not the same as an empty one: the first returns false and leaves the
        // choice to the caller, the second returns true with no header to expand.
        if (!stored)
            return false;
        out.RemoveAllItems();
        for (int64_t id : *stored) {
            CPHierViewItemState state;
            state.id = id;
            // The ids kept are those of expanded headers, so each one comes back as expanded.
            state.expanded = true;
            out.AddItem(state);
        }
        return true;
    }
    void WriteOutlineState(CPHierViewItemStates& states) override
    {
        ++writes;
        // The new list replaces the old one, even when it turns out empty. Only the ids are kept,
        // not the flags, and the items count from 1.
        stored.emplace();
        for (uint32_t i = 1; i <= states.GetCount(); ++i) {
            CPHierViewItemState state;
            states.GetItem(i, state);
            stored->push_back(state.id);
        }
    }
    // Tells the listeners that the group closes. The object itself lives on, so a test can still
    // read what was stored.
    void Close() { BroadcastMessage(kQLMGroupMessage, 1, this); }

    bool shop = false;
    bool tva = true;
    bool linked = false;
    bool removed = false;
    bool unlinked = false;
    std::vector<std::string> sheets;
    // Empty until a state is written or a test sets one.
    std::optional<std::vector<int64_t>> stored;
    int writes = 0;
};

// The application with a current group chosen by the test, and with empty displays in place of the
// real ones.
class GroupApplication : public QLMStartApplication {
public:
    GroupApplication() : QLMStartApplication("")
    {
        Start();
        // Every class name in the display rows gets a maker of EmptyDisplay. This is done in the
        // constructor, before a window can ask for a display.
        for (const QLMDisplayRow& row : QLMDisplayRows())
            GetDisplayMakers().Register(row.className, [](QLMMainWindow& w, int16_t item, int16_t id, CPPane& pane,
                                                          void* document) {
                return std::make_unique<EmptyDisplay>(w, item, id, pane, document);
            });
    }
    QLMMainWindowGroup* GetCurrentGroup() const override { return group; }
    // Null until Open sets it.
    QLMMainWindowGroup* group = nullptr;
};

// One line of the tree copied out as plain values, which stay readable after the tree is rebuilt.
struct Line {
    int64_t id;
    std::string name;
    bool selectable;
    bool expanded;
};

struct GroupeItems : ::testing::Test {
    // This body runs before the members are destroyed, so the window goes while its group,
    // application and factory still exist. Without a call to Open the pointer is null and nothing
    // happens.
    ~GroupeItems() override { delete window; }
    QLMMainWindow& Open()
    {
        // The application knows the group before the window is made from it. Open is meant for one
        // call in a test, since a second would overwrite the pointer to the first window.
        application.group = &group;
        window = new QLMMainWindow(application);
        window->SetGroup(&group, true);
        return *window;
    }
    // Needs Open first, as do the helpers below that go through it.
    CPHierarchicView& View() const { return window->GetDisplayView(); }
    // The children of the line with that id (0: the top level), spacers left out.
    std::vector<Line> Children(int64_t id) const
    {
        std::vector<Line> lines;
        int64_t parent = 0;
        // An id that is not in the tree gives an empty list, the same as a line without children.
        if (id && !View().FindRefOfId(id, parent, nullptr))
            return lines;
        for (int32_t n = 1; n <= View().CountChildren(parent); ++n) {
            CPHierarchicViewItem item;
            bool expanded = false;
            int64_t ref = 0;
            View().GetChild(parent, n, item, expanded, ref);
            // Spacers have id 0, which is how they are told from the other lines. CountChildren
            // does count them, so it gives a larger number than this list.
            if (item.id)
                lines.push_back({item.id, CPPStringToUTF8String(item.name), item.selectable, expanded});
        }
        return lines;
    }
    std::vector<int64_t> Ids(int64_t id) const
    {
        std::vector<int64_t> ids;
        for (const Line& line : Children(id))
            ids.push_back(line.id);
        return ids;
    }
    bool IsExpanded(int64_t id) const
    {
        int64_t ref = 0;
        // False for a collapsed line and for a missing one, so a test that must tell them apart
        // also checks the ids.
        return View().FindRefOfId(id, ref, nullptr) && View().IsExpanded(ref);
    }
    void Expand(int64_t id, bool expand)
    {
        int64_t ref = 0;
        // A failed assertion here leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(View().FindRefOfId(id, ref, nullptr));
        View().SetExpanded(ref, expand);
    }

    // The factory is declared first because the application and the window are created with its
    // peers in place.
    CPRecordingFactory factory;
    GroupApplication application;
    SheetsGroup group;
    QLMMainWindow* window = nullptr;
};

TEST_F(GroupeItems, TheTreeShowsItsHeadersWithoutTheShopAndRudavarExpanded)
{
    QLMMainWindow& w = Open();
    EXPECT_EQ(w.GetDocumentItemId(), kQLMGroupItem);
    EXPECT_EQ(Ids(0), (std::vector<int64_t>{1000, 3010, 1200, 3050, 3120, 1900}));
    std::vector<std::string> titles;
    for (const Line& line : Children(0)) {
        titles.push_back(line.name);
        EXPECT_FALSE(line.selectable) << "header " << line.id << " cannot be selected";
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Rudavar", "Facturation", "Activité", "Tiers", "Extras",
                                                "Paramètres du groupe"}));
    EXPECT_TRUE(IsExpanded(1000));
    EXPECT_FALSE(IsExpanded(1200));
    EXPECT_FALSE(IsExpanded(1900));
    EXPECT_EQ(Ids(1000), (std::vector<int64_t>{1001, 1004, 1005, 1600, 1500, 1501}));
    // Without sheets the filters are the single entry 1301, placed last; with sheets the header
    // 1300 takes that place and 1301 moves under it.
    EXPECT_EQ(Ids(1200), (std::vector<int64_t>{3080, 3090, 3100, 3110, 3070, 3060, 1301}));
    const std::vector<Line> activite = Children(1200);
    EXPECT_EQ(activite.back().name, "Filtres");
    EXPECT_TRUE(activite.back().selectable) << "without sheets, one selectable entry";
    EXPECT_EQ(Ids(1900), (std::vector<int64_t>{1901, 1902, 1907, 3001, 1903, 1905, 1906, 1904, 3000, 3051, 1910,
                                               3200, 1908}));
    // The spacers: one above each header.
    EXPECT_EQ(View().CountChildren(0), 12);
    EXPECT_EQ(w.GetDisplayId(), 1001) << "from the start page the group shows its accounts";

    // Clicking a header shows nothing.
    EXPECT_FALSE(View().SelectId(1200));
    EXPECT_EQ(w.GetDisplayId(), 1001);
}

TEST_F(GroupeItems, TheShopAndVatLinesFollowTheGroup)
{
    // Both are set before Open, because the tree is built from them when the group is set. The
    // shop adds a header and its spacer: 7 headers and 7 spacers make the 14 lines counted below.
    group.shop = true;
    group.tva = false;
    Open();
    EXPECT_EQ(Ids(0), (std::vector<int64_t>{1000, 3010, 3150, 1200, 3050, 3120, 1900}));
    EXPECT_EQ(View().CountChildren(0), 14) << "the shop brings its own spacer";
    EXPECT_EQ(Ids(3150), (std::vector<int64_t>{3151, 3152}));
    EXPECT_EQ(Children(3150)[0].name, "NËLVO - Site web");
    const std::vector<int64_t> settings = Ids(1900);
    // With VAT support the same list contains 3001, as the test before shows.
    EXPECT_EQ(std::count(settings.begin(), settings.end(), 3001), 0) << "no VAT rates without VAT support";
}

// Saving the shop's settings: its lines come and go at once, the display
// shown stays, unless it was one of the lines that went.
TEST_F(GroupeItems, TheShopLinesFollowTheSavedLink)
{
    QLMMainWindow& w = Open();
    w.ShowDisplay(1901, true);
    group.shop = true;
    // Changing the field alone does not alter the tree; this message does.
    group.BroadcastMessage(kQLMGroupMessage, kQLMGroupShopChanged, nullptr);
    EXPECT_EQ(Ids(0), (std::vector<int64_t>{1000, 3010, 3150, 1200, 3050, 3120, 1900}));
    EXPECT_EQ(w.GetDisplayId(), 1901);
    EXPECT_TRUE(IsExpanded(1900)) << "the settings' header stays open on the display shown";

    // 3151 is one of the shop's own lines, so this time the display shown disappears with them.
    w.ShowDisplay(3151, true);
    group.shop = false;
    group.BroadcastMessage(kQLMGroupMessage, kQLMGroupShopChanged, nullptr);
    EXPECT_EQ(Ids(0), (std::vector<int64_t>{1000, 3010, 1200, 3050, 3120, 1900}));
    // The accounts, 1001, are shown when the previous display has no line left.
    EXPECT_EQ(w.GetDisplayId(), 1001);
}

TEST_F(GroupeItems, FilterSheetsMakeAHeaderAndTheFirstSheetAddedTakesTheEntrysPlace)
{
    group.sheets = {"Voyages", "Travaux"};
    QLMMainWindow& w = Open();
    const std::vector<Line> activite = Children(1200);
    // Under the header, 1301 is the base sheet and the group's sheets follow in order: sheet 1 is
    // 1302 and sheet 2 is 1303.
    EXPECT_EQ(activite.back().id, 1300);
    EXPECT_FALSE(activite.back().selectable);
    const std::vector<Line> sheets = Children(1300);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].id, 1301);
    EXPECT_EQ(sheets[0].name, "Feuille de base");
    EXPECT_EQ(sheets[1].id, 1302);
    EXPECT_EQ(sheets[1].name, "Voyages");
    EXPECT_EQ(sheets[2].id, 1303);
    EXPECT_EQ(sheets[2].name, "Travaux");

    // From none to one sheet: the header at the entry's place, expanded, the new sheet selected.
    group.sheets.clear();
    // The first argument names the filters line to rebuild, the second the line to select
    // afterwards; 0 selects none.
    w.NotifyDocumentItem(1301, 0);
    EXPECT_EQ(Ids(1200).back(), 1301);
    EXPECT_TRUE(Children(1200).back().selectable);
    Expand(1200, true);
    group.sheets = {"Voyages"};
    // With 1302 to select, the header that replaces the entry is opened, or the selected line
    // would be hidden inside it.
    w.NotifyDocumentItem(1301, 1302);
    EXPECT_EQ(Ids(1200), (std::vector<int64_t>{3080, 3090, 3100, 3110, 3070, 3060, 1300}));
    EXPECT_TRUE(IsExpanded(1300));
    EXPECT_EQ(Ids(1300), (std::vector<int64_t>{1301, 1302}));
    int64_t selected = 0;
    ASSERT_TRUE(View().GetSelectedId(selected, nullptr));
    EXPECT_EQ(selected, 1302);

    // Rebuilt with nothing to select, a collapsed header stays collapsed.
    Expand(1300, false);
    // The header was collapsed by hand just before, and the rebuild must respect that while it
    // adds the third line.
    group.sheets = {"Voyages", "Travaux"};
    w.NotifyDocumentItem(1301, 0);
    EXPECT_FALSE(IsExpanded(1300));
    EXPECT_EQ(Ids(1300).size(), 3u);
}

TEST_F(GroupeItems, ExpandedHeadersGoToTheGroupAndComeBackWithoutTheMissingOnes)
{
    QLMMainWindow& w = Open();
    // Header 1000 is already open from the start, which is why the stored list has three ids
    // although two are expanded here.
    Expand(1200, true);
    Expand(1900, true);
    // Leaving the group's item removes its tree, and its expanded headers are written to the group
    // at that moment, in the order of the tree.
    w.ShowDocumentItem(kQLMWelcomeItem, false, true);
    ASSERT_TRUE(group.stored.has_value());
    EXPECT_EQ(*group.stored, (std::vector<int64_t>{1000, 1200, 1900}));
    EXPECT_TRUE(w.IsGroupSettingsExpanded());

    // A header that went (a deleted sheet's) is skipped; the others come back.
    group.stored = std::vector<int64_t>{1300, 3050};
    // The group's tree is away while the stored list is changed, so coming back reads the new one.
    // There are no sheets, hence no header 1300 to open.
    w.ShowDocumentItem(kQLMGroupItem, false, true);
    EXPECT_TRUE(IsExpanded(3050));
    EXPECT_FALSE(IsExpanded(1200)) << "the saved state replaces the one left";
    EXPECT_FALSE(IsExpanded(1900));

    // Without a saved state the settings follow the window's flag.
    group.stored.reset();
    w.ShowDocumentItem(kQLMWelcomeItem, false, true);
    // Leaving the item has just written a state again, so it is cleared once more. Otherwise the
    // return would follow that state and not the flag set below.
    group.stored.reset();
    w.SetGroupSettingsExpanded(true);
    w.ShowDocumentItem(kQLMGroupItem, false, true);
    EXPECT_TRUE(IsExpanded(1000));
    EXPECT_TRUE(IsExpanded(1900));
}

TEST_F(GroupeItems, TheGroupClosingStoresTheStateOnceAndForgetsTheGroup)
{
    QLMMainWindow& w = Open();
    auto* item = dynamic_cast<QLMMainWindowGroupeItem*>(w.GetDocumentItem());
    ASSERT_NE(item, nullptr);
    Expand(3120, true);
    // Forgets any write made while the window opened, so the count that follows belongs to the
    // closing alone.
    group.writes = 0;
    group.Close();
    EXPECT_EQ(group.writes, 1);
    EXPECT_EQ(*group.stored, (std::vector<int64_t>{1000, 3120}));
    // The item survives the group's closing but drops its pointer, so later calls cannot reach a
    // group that went.
    EXPECT_EQ(item->GetGroup(), nullptr);
    // The lines are still removed from the view, but with no group left there is nowhere to store
    // their state.
    item->RemoveOutline();
    EXPECT_EQ(group.writes, 1) << "nothing more is written once the group went";
    EXPECT_EQ(View().CountChildren(0), 0);
}

TEST_F(GroupeItems, TheFirstDisplayFollowsTheOneShownBefore)
{
    // Each row gives the item and display shown before, then the display expected in the group. No
    // single offset links them: 2101 leads to 1201, but 2902 leads to 1903. A display without a
    // counterpart, such as 2500, leads to the accounts, 1001. The previous item matters too: 3051
    // shown in a group leads to 3001, while 1004 stays 1004.
    const struct {
        int16_t previousItem;
        int16_t display;
        int16_t shown;
    } cases[] = {
        {2001, 2001, 1001}, {2001, 2002, 1005}, {2001, 2101, 1201}, {2001, 2106, 1206}, {2001, 2103, 1203},
        {2001, 2201, 1301}, {2001, 2300, 1500}, {2001, 2400, 1600}, {2001, 2900, 1900}, {2001, 2902, 1903},
        {2001, 2903, 1904}, {2001, 2905, 1907}, {2001, 2920, 3000}, {2001, 2921, 3001}, {2001, 2922, 3051},
        {kQLMGroupItem, 3051, 3001}, {2001, 2500, 1001}, {kQLMWelcomeItem, 107, 1001},
        {kQLMGroupItem, 1004, 1004}, {kQLMGroupItem, 0, 1001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLMMainWindowGroupeItem::FirstDisplay(c.previousItem, c.display), c.shown)
            << "from " << c.display << " after item " << c.previousItem;
}

TEST_F(GroupeItems, EachEntryOffersItsOwnContextMenu)
{
    // The ids at both ends of the ranges 901 to 999, 1001 to 1999 and 2001 to 2999 are tried.
    // "Retirer de la liste" is command 2007 for the group's accounts and 15 elsewhere, so the same
    // words do not run the same command.
    const struct {
        int16_t itemId;
        std::vector<std::pair<const char*, CPCommandID>> items;
        bool enabled;
    } cases[] = {
        {kQLMRecentSection, {{"Purger", 15}}, true},
        {901, {{"Montrer le fichier", 2003}, {"Retirer de la liste", 15}}, true},
        {999, {{"Montrer le fichier", 2003}, {"Retirer de la liste", 15}}, true},
        {1001, {{"Montrer le fichier", 2003}, {"Retirer de la liste", 2007}}, true},
        {1999, {{"Montrer le fichier", 2003}, {"Retirer de la liste", 2007}}, true},
        {kQLMGroupItem, {{"Montrer le fichier", 2003}}, true},
        {2001, {{"Montrer le fichier", 2003}}, true},
        {2999, {{"Montrer le fichier", 2003}}, true},
        {kQLMWelcomeItem, {{"Retirer de la liste", 15}}, false},
        {3000, {{"Retirer de la liste", 15}}, false},
    };
    for (const auto& c : cases) {
        const std::vector<QLMDocumentsMenuItem> items = QLMDocumentsMenuItems(c.itemId);
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(items.size(), c.items.size()) << c.itemId;
        for (size_t i = 0; i < items.size(); ++i) {
            Str255 text;
            // A menu item holds the position of its text in string list 271, not the text itself.
            EXPECT_EQ(CPPStringToUTF8String(CPGetIndString(271, items[i].text, text)), c.items[i].first) << c.itemId;
            EXPECT_EQ(items[i].command, c.items[i].second) << c.itemId;
            EXPECT_EQ(items[i].enabled, c.enabled) << c.itemId;
        }
    }
}

TEST_F(GroupeItems, RemovingAnAccountAsksFirstThenAboutItsInvoices)
{
    // Must exist before the command runs, since it answers the questions and keeps their texts.
    CPRecordingPresenter presenter;
    QLMMainWindow& w = Open();
    // The bytes are copied into a std::string because the buffer s ends with the lambda.
    auto text = [](int16_t list, int16_t item) {
        Str255 s;
        return std::string(CPPStringView(GetAppListString(list, item, s)));
    };
    // The list's texts are compared as Mac Roman bytes, so the expected UTF-8 texts are converted
    // first; the accented letters would not match otherwise.
    auto macRoman = [](const char* utf8) {
        Str255 s;
        return std::string(CPPStringView(CPUTF8StringToPString(utf8, s)));
    };
    EXPECT_EQ(text(353, 10), macRoman("Vous n'allez pas supprimer les comptes eux-mêmes, mais les références à ces comptes."));
    EXPECT_EQ(text(603, 8), macRoman("Les liens entre les factures et ce compte vont être supprimés, continuer ?"));

    // Cancelled: the account stays.
    presenter.answer = false;
    // A cancelled command still returns true: it was handled, and the answer was no.
    EXPECT_TRUE(w.DoDocumentCommand(1001, kQLMRemoveCompteCommand));
    // The question about invoices is not asked once the first one is refused.
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{text(353, 10)}));
    EXPECT_FALSE(group.removed);

    // With linked invoices the second question comes; confirmed, the links go too.
    presenter.asked.clear();
    // One answer serves both questions, so both are confirmed here.
    presenter.answer = true;
    group.linked = true;
    EXPECT_TRUE(w.DoDocumentCommand(1001, kQLMRemoveCompteCommand));
    // The order matters: first the removal of the account, then the links to its invoices.
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{text(353, 10), text(603, 8)}));
    EXPECT_TRUE(group.removed);
    EXPECT_TRUE(group.unlinked);
    EXPECT_FALSE(w.DoDocumentCommand(1001, kQLMRemoveCompteCommand)) << "the entry went with the account";

    // Only the group's accounts are removed this way.
    EXPECT_FALSE(w.DoDocumentCommand(kQLMGroupItem, kQLMRemoveCompteCommand));
    // 2001 also stands for an account, but one outside the group's own range of ids, so the
    // command does not apply to it.
    EXPECT_FALSE(w.DoDocumentCommand(2001, kQLMRemoveCompteCommand));
}

} // namespace

}  // namespace file_qlm_main_window_groupe_item_test
