// The account and group details every drill-down opens: their document,
// currencies and module id, their filters for the group tables' cells, and
// their searches (4400, 4401) through the mask dialogs and the stored
// selections.
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetailWindows.h"
#include "analyses/QLMUserDetail.h"
#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserDetailWindows.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserTresor.h"
#include "group/QLMUserRecordDialogs.h"
#include "storage/CPSetDialogs.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace QLMUserDetailModulesTest {

namespace {

// The first searches again in the detail that receives it and replaces its filter; the second
// leaves that detail as it is and opens another module.
constexpr CPCommandID kNewSearch = 4400, kNewWindow = 4401;

// InitOperation comes first so that the fields not set here hold their defaults. The tests below
// pass status 1, which a filter on kDetailStatePointe leaves out and one on kDetailAllStates
// takes.
Operation MakeOp(const char* libelle, double montant, uint8_t status)
{
    Operation op;
    InitOperation(op);
    op.SetText(Operation::libelle, std::string_view(libelle));
    op.Set(Operation::montant, montant);
    op.Set(Operation::status, status);
    op.Set(Operation::date, CPMakeDate(10, 3, 2024));
    return op;
}

// The detail must answer for the command even when it is disabled, hence the check on the result.
// The flag starts at true, so a false can only have been written by the detail.
bool Enabled(QLMDetail& detail, CPCommandID command)
{
    bool enabled = true, marked = false;
    EXPECT_TRUE(detail.GetCommandStatus(command, enabled, marked));
    return enabled;
}

class DetailModulesTest : public QLMTwoAccountsInRealGroup {};

TEST_P(DetailModulesTest, AnAccountDetailIsAModuleOfItsAccountInItsCurrency)
{
    AddDevise(group, "USD", 0.5, 1.0);
    carte.OpenDocument();
    carte.SetDevise(DeviseCode::FromText("USD"));
    // Counted once the document is open, so that the detail is the one thing the + 1 below
    // measures.
    const int32_t modules = carte.CountModules();
    // The last argument makes the detail the owner of its filter, which is why the filter is
    // created here and never deleted by the test.
    QLMCompteDetail* detail = NewCompteDetail(
        carte, new QLMRudavaRumDetailFilter(carte, false, false, kDetailAllStates, kDetailBothSides), 1, nullptr, true);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetModuleId(), 1007);
    EXPECT_EQ(detail->GetReferenceCurrency(), DeviseCode::FromText("USD"));
    EXPECT_EQ(detail->GetCurrency(), DeviseCode::FromText("USD"));
    uint32_t index = 0;
    EXPECT_TRUE(carte.FindModule(detail, index));
    EXPECT_EQ(carte.CountModules(), modules + 1);
    EXPECT_FALSE(Enabled(*detail, kNewSearch));
    EXPECT_FALSE(Enabled(*detail, kNewWindow));
    // Closing the account destroys its modules, so the detail pointer is dead from here on and
    // must be neither used nor deleted.
    carte.Close();
    EXPECT_EQ(carte.CountModules(), 0) << "it went with its account";
}

TEST_P(DetailModulesTest, AGroupDetailIsAModuleOfTheGroupInTheMainCurrency)
{
    AddDevise(group, "USD", 0.5, 1.0);
    const int32_t modules = group.CountModules();
    QLMUserDetail* detail =
        NewUserDetail(group, new QLMUserSumDetailFilter(group, false, kDetailAllStates, kDetailBothSides), 1, nullptr,
                      true);
    // USD exists in the group as well, so this shows that the detail takes the main currency and
    // not just the one currency there is.
    EXPECT_EQ(detail->GetReferenceCurrency(), group.GetMainDeviseCode());
    EXPECT_EQ(detail->GetCurrency(), group.GetMainDeviseCode());
    EXPECT_EQ(group.CountModules(), modules + 1);
    EXPECT_FALSE(Enabled(*detail, kNewSearch));
    EXPECT_FALSE(Enabled(*detail, kNewWindow));
    // A group detail can be deleted directly: it takes itself off the group's modules, and the
    // count returns to its first value.
    delete detail;
    EXPECT_EQ(group.CountModules(), modules);
}

TEST_P(DetailModulesTest, TheFiltersOfTheGroupTablesCells)
{
    courant.OpenDocument();
    QLMDetailWindows compte;
    QLMUserDetailWindows user;
    using R = QLMAmountDetailRequest;
    R request;
    // The mask has to travel from the request into each filter, where GetStates reads it back as
    // 6.
    request.statusMask = 6;
    // One kind of cell with a check for the account's filter and one for the group's. The checks
    // compare typeid, which accepts the exact class alone, where a dynamic_cast would also let a
    // derived filter pass.
    struct Case {
        R::Kind kind;
        bool (*compte)(CPCellViewer*);
        bool (*user)(CPCellViewer*);
    };
    const Case cases[] = {
        {R::kSums, [](CPCellViewer* v) { return typeid(*v) == typeid(QLMRudavaRumDetailFilter); },
         [](CPCellViewer* v) { return typeid(*v) == typeid(QLMUserSumDetailFilter); }},
        {R::kTotals, [](CPCellViewer* v) { return typeid(*v) == typeid(QLMCompteTotalDetailFilter); },
         [](CPCellViewer* v) { return typeid(*v) == typeid(QLMUserTotalDetailFilter); }},
        {R::kBalances, [](CPCellViewer* v) { return typeid(*v) == typeid(QLMRudavaRoldeDetailFilter); },
         [](CPCellViewer* v) { return typeid(*v) == typeid(QLMUserSoldeDetailFilter); }},
    };
    for (const Case& c : cases) {
        request.kind = c.kind;
        // No detail is opened on these filters, so the unique_ptrs delete them at the end of each
        // turn.
        std::unique_ptr<CPCellViewer> a(compte.MakeAmountFilter(courant, request));
        std::unique_ptr<CPCellViewer> b(user.MakeAmountFilter(group, request));
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(c.compte(a.get())) << int(c.kind);
        EXPECT_TRUE(c.user(b.get())) << int(c.kind);
        // The cast is to a reference, so a filter of another family throws std::bad_cast instead
        // of giving a null to test.
        EXPECT_EQ(dynamic_cast<QLMDetailFilter&>(*a).GetStates(), 6);
        EXPECT_EQ(dynamic_cast<QLMDetailFilter&>(*b).GetStates(), 6);
    }
    request.kind = R::kListed;
    EXPECT_EQ(compte.MakeAmountFilter(courant, request), nullptr);

    // The detail of a cell opens in the table's currencies.
    AddDevise(group, "USD", 0.5, 1.0);
    // The request is reused and still holds kListed, for which the account windows make no filter,
    // so the kind must be set back before a detail can be opened.
    request.kind = R::kSums;
    request.devise = group.GetMainDeviseCode();
    request.displayDevise = DeviseCode::FromText("USD");
    auto* detail = dynamic_cast<QLMDetail*>(
        compte.NewCompteDetail(courant, compte.MakeAmountFilter(courant, request), nullptr, request));
    ASSERT_NE(detail, nullptr);
    // The request names two currencies, the main one as devise and USD as displayDevise; the
    // detail shows its amounts in the second.
    EXPECT_EQ(detail->GetCurrency(), DeviseCode::FromText("USD"));
    EXPECT_TRUE(user.NewUserDetail(group, user.MakeAmountFilter(group, request), nullptr, request));
}

// The details the group treasury opens when no display holds it: what reached
// the window maker, then the window.
class TresorDetails : public QLMUserDetailWindows {
public:
    bool NewUserDetail(QLMUserPreferences& group, CPCellViewer* filter, CPModelObject* container,
                       const QLMAmountDetailRequest& request) override
    {
        // The filter is read before it is handed on to the base class. EXPECT_NE does not stop the
        // function, so the test on dates is still needed before the pointer is used.
        auto* dates = dynamic_cast<QLMUserTresorDetailFilter*>(filter);
        EXPECT_NE(dates, nullptr);
        if (dates) {
            firsts.push_back(dates->GetFirstDate());
            states.push_back(dates->GetStates());
        }
        display = request.displayDevise;
        // The base class opens the real window, so the group gets a real module. Its true adds 1,
        // so two successful details make opened 2.
        return opened += QLMUserDetailWindows::NewUserDetail(group, filter, container, request);
    }
    std::vector<CPDate> firsts;
    std::vector<int16_t> states;
    DeviseCode display;
    int opened = 0;
};

TEST_P(DetailModulesTest, TheGroupTreasuryInAWindowOfItsOwnOpensItsDetailInAnother)
{
    courant.OpenDocument();
    AddDevise(group, "USD", 0.5, 1.0);
    TresorDetails details;
    // The windows are reached through a global pointer and details is a local, so the previous
    // ones must be put back before the test returns.
    QLMUserDetails* previous = QLMSetUserDetails(&details);
    {
        // The inner block ends the treasury's life while details is still installed; the previous
        // windows return after that.
        QLMUserTresor tresor(group, false);
        tresor.SetCurrency(DeviseCode::FromText("USD"));
        tresor.UpdateLayout();
        // Counted after the treasury is built and laid out, so that the difference comes from its
        // two details alone.
        const int32_t modules = group.CountModules();
        tresor.SetSelectionDates(CPMakeDate(5, 3, 2024), CPMakeDate(10, 3, 2024));
        // The order of the two calls matters, as TresorDetails appends to its lists: the call with
        // false gives a first date of 5 March, the one with true gives 0, which sets no first day.
        tresor.OpenDetail(false);
        tresor.OpenDetail(true);
        EXPECT_EQ(details.opened, 2);
        EXPECT_EQ(group.CountModules(), modules + 2) << "two details among the group's modules";
        // The range, then every operation up to its first day; all states.
        EXPECT_EQ(details.firsts, (std::vector<CPDate>{CPMakeDate(5, 3, 2024), 0}));
        EXPECT_EQ(details.states, (std::vector<int16_t>{kDetailAllStates, kDetailAllStates}));
        EXPECT_EQ(details.display, DeviseCode::FromText("USD"));
    }
    QLMSetUserDetails(previous);
}

// ---------------------------------------------------------------------------
// Searches, on a group whose mask dialog and chooser the test plays.

// What a mask dialog was asked, and its answer: the amount set to 12.5 (no
// criterion: the amount mode stays off).
struct MaskScript {
    // The minimum amount is noted before it is overwritten, so seen tells what mask the caller
    // offered: 0 for a fresh one, 12.5 for one that has been through here. The mask is changed
    // even when the answer is a cancel, and the caller then has to drop it.
    bool Run(ConstStringPtr title, QLMSelectionMask& mask, const QLMMaskDialogOptions& given)
    {
        titles.push_back(CPPStringToUTF8String(title));
        options.push_back(given);
        seen.push_back(mask.Get(QLMSelectionMask::montantMin));
        mask.Set(QLMSelectionMask::montantMin, 12.5);
        return confirm;
    }
    std::vector<std::string> titles;
    std::vector<QLMMaskDialogOptions> options;
    std::vector<double> seen;
    bool confirm = true;
};
// The options of every search: 0, 1, 1, 0, whatever names them.
const QLMMaskDialogOptions kSearchOptions{false, true, true, false};

class MaskDialogs : public QLMUserRecordDialogs, public MaskScript {
public:
    bool RunSelectionMaskDialog(QLMUserPreferences&, StringPtr title, QLMSelectionMask& mask,
                                const QLMMaskDialogOptions& given) override
    {
        return Run(title, mask, given);
    }
};

// The test hands this object to nobody: creating it is enough for the accounts' dialogs to reach
// it.
class CompteMaskDialogs : public QLMTestDialogs, public MaskScript {
public:
    bool RunSelectionMaskDialog(QLMCompte&, ConstStringPtr title, QLMSelectionMask& mask,
                                const QLMMaskDialogOptions& given) override
    {
        return Run(title, mask, given);
    }
};

// The account detail windows, the last one a selection opened kept.
class SelectionWindows : public QLMDetailWindows {
public:
    // Installs itself and keeps the windows it replaces, which the destructor puts back. Two such
    // objects must therefore be destroyed in the reverse order of their creation.
    SelectionWindows() : fPrevious(QLMSetCompteDetailWindows(this)) {}
    ~SelectionWindows() override { QLMSetCompteDetailWindows(fPrevious); }
    QLMCompteModuleLink* OpenSelectionDetail(QLMCompte& compte, std::unique_ptr<QLMDetailCriteria> criteria,
                                             const QLMSelectionMask& mask, ConstStringPtr name) override
    {
        last = QLMDetailWindows::OpenSelectionDetail(compte, std::move(criteria), mask, name);
        return last;
    }
    // Not owned: the module belongs to its account. It stays null until a selection really opens a
    // detail, which is how a cancel is recognised.
    QLMCompteModuleLink* last = nullptr;

private:
    QLMCompteDetailWindows* fPrevious;
};

class Chooser : public CPSetDialogPresenter {
public:
    Chooser() : fPrevious(CPSetSetDialogPresenter(this)) {}
    ~Chooser() override { CPSetSetDialogPresenter(fPrevious); }
    // Answers with the id the test has set, and 0 plays a cancel. The id is not looked up in the
    // set, so a test can also choose one that does not exist.
    bool ChooseResources(ConstStringPtr, CPResourceSet&, bool, std::vector<ResID>& out) override
    {
        ++asked;
        out = {chosen};
        return chosen != 0;
    }
    void OpenProgress(ConstStringPtr, int16_t) override {}
    void SetProgress(int16_t) override {}
    void SetProgressMessage(ConstStringPtr) override {}
    void CloseProgress() override {}
    ResID chosen = 0;
    int asked = 0;

private:
    CPSetDialogPresenter* fPrevious;
};

// Reads the key through a pointer, so a test can press or release it after the object has been
// handed over to the platform. The bool must live as long as these services are installed.
class OptionKey : public CPPlatformServices {
public:
    explicit OptionKey(bool* down) : fDown(down) {}
    uint16_t KeyModifiers() override { return *fDown ? kCPOptionKey : 0; }

private:
    bool* fDown;
};

// Counts the full reloads; other messages, such as those for single rows, leave the count alone.
class Reloads : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMDetailMessage && subCode == kDetailReloaded)
            ++count;
    }
    int count = 0;
};

class SearchTest : public ::testing::Test {
protected:
    SearchTest() : group(Services()), compte(&container, &group, "Courant")
    {
        CPSetPlatformServices(std::make_unique<OptionKey>(&option));
        AddDevise(group, "EUR", 1.0, 1.0, 1);
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        // The account is registered under its path before AddCompte, so that the container can
        // give the group this very object for the file.
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        group.AddCompte(spec, 0);
        compte.OpenDocument();
        // The two operations, both of 10 and of status 1, are the 2 rows that the tests below
        // expect from a filter that takes everything.
        for (const char* label : {"Loyer", "Salaire"}) {
            Operation op = MakeOp(label, 10, 1);
            uint32_t position = 0;
            compte.AddOperation(op, position, false);
        }
    }
    // The installed OptionKey points to the member option, so it is replaced here, before the
    // members are destroyed.
    ~SearchTest() override { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        services.dialogs = &dialogs;
        return services;
    }
    QLMUserDetail* OpenOnSums(QLMDetailFilter* filter, bool owns)
    {
        QLMUserDetail* detail = NewUserDetail(group, filter, 1, nullptr, owns);
        // The listener is added once the detail has been opened, so its first load is not counted
        // and a count of 1 means one search.
        detail->GetDetailBroadcaster().AddListener(&reloads);
        return detail;
    }

    bool option = false;
    // The order of these members matters: Services() passes the addresses of container and dialogs
    // to the group, and the account takes those of container and group. Each must be built before,
    // and destroyed after, what uses it.
    QLMTestUserContainer container;
    MaskDialogs dialogs;
    QLMTestUserFile group;
    QLMTestCompte compte;
    Reloads reloads;
    Chooser chooser;
};

TEST_F(SearchTest, ANewSearchReplacesTheFilterAndIsOfferedAgainFilled)
{
    std::unique_ptr<QLMUserDetail> detail(
        OpenOnSums(new QLMUserSumDetailFilter(group, false, kDetailStatePointe, kDetailBothSides), true));
    // The filter takes kDetailStatePointe alone and both operations have status 1, so the detail
    // starts empty. The rows that appear later can only come from the search.
    EXPECT_EQ(detail->CountRows(), 0u);
    EXPECT_TRUE(detail->DoCommand(kNewSearch));
    ASSERT_EQ(dialogs.titles, std::vector<std::string>{"Recherche d'op\xC3\xA9rations"});
    EXPECT_EQ(dialogs.options, std::vector<QLMMaskDialogOptions>{kSearchOptions});
    EXPECT_EQ(dialogs.seen, std::vector<double>{0});
    // The filter is asked for again because the search has replaced the first one, which the
    // detail owned. The new one takes all states, whatever the old one was limited to.
    auto* filter = dynamic_cast<QLMUserSelectionDetailFilter*>(detail->GetFilter());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetStates(), kDetailAllStates);
    EXPECT_EQ(filter->GetSign(), kDetailBothSides);
    Str255 description;
    detail->GetFilterDescription(description);
    EXPECT_NE(CPPStringToUTF8String(description).find("personnalis\xC3\xA9"), std::string::npos)
        << CPPStringToUTF8String(description);
    EXPECT_EQ(reloads.count, 1);
    // Both amounts are 10, below the minimum of 12.5 left in the mask, and still pass: a minimum
    // does nothing while the amount mode is off.
    EXPECT_EQ(detail->CountRows(), 2u);
    EXPECT_TRUE(Enabled(*detail, kNewSearch));
    EXPECT_TRUE(Enabled(*detail, kNewWindow));

    // Again: the dialog opens on the last search's mask.
    detail->DoCommand(kNewSearch);
    EXPECT_EQ(dialogs.seen.back(), 12.5);
    // A new window: the group's own dialog, the current detail unchanged.
    const int32_t modules = group.CountModules();
    QLMDetailFilter* current = detail->GetFilter();
    detail->DoCommand(kNewWindow);
    // The title tells the two paths apart: a search in place asks under its own title, while a new
    // window goes through the group's dialog. Both start from the detail's last mask.
    EXPECT_EQ(dialogs.titles.back(), "D\xC3\xA9tail global");
    EXPECT_EQ(dialogs.options.back(), kSearchOptions);
    EXPECT_EQ(dialogs.seen.back(), 12.5);
    EXPECT_EQ(group.CountModules(), modules + 1);
    EXPECT_EQ(detail->GetFilter(), current);
}

TEST_F(SearchTest, CancelsAndVanishedSelectionsChangeNothing)
{
    std::unique_ptr<QLMUserDetail> detail(
        OpenOnSums(new QLMUserSumDetailFilter(group, false, kDetailAllStates, kDetailBothSides), true));
    // Kept to compare addresses: a search that is given up must leave this same filter in place,
    // not an equal one.
    QLMDetailFilter* before = detail->GetFilter();
    const int reloadsBefore = reloads.count;
    dialogs.confirm = false;
    detail->DoCommand(kNewSearch);
    // With the option key the stored selections are offered instead.
    option = true;
    QLMSelectionMaskHolder stored;
    Str255 name;
    CPSetPString(name, "Courant seul");
    // The stored mask has its default values and so excludes nothing, which is why choosing it
    // later gives both rows.
    group.GetOpSelectionsSet()->AddResource(300, name, &stored.Get(), int32_t(sizeof(QLMSelectionMask)));
    chooser.chosen = 0;
    detail->DoCommand(kNewSearch);
    // The chooser confirms this id although the set holds 300 alone, so the detail must cope with
    // a selection it cannot find, and does so as with a cancel.
    chooser.chosen = 301; // gone meanwhile
    detail->DoCommand(kNewSearch);
    EXPECT_EQ(chooser.asked, 2);
    // The one title is that of the search cancelled before the key was pressed.
    EXPECT_EQ(dialogs.titles.size(), 1u) << "the option key asks no mask";
    EXPECT_EQ(detail->GetFilter(), before);
    EXPECT_EQ(reloads.count, reloadsBefore);
    EXPECT_FALSE(detail->IsSearching());

    chooser.chosen = 300;
    detail->DoCommand(kNewSearch);
    EXPECT_TRUE(detail->IsSearching());
    EXPECT_NE(detail->GetFilter(), before);
    EXPECT_EQ(detail->CountRows(), 2u);
}

TEST_F(SearchTest, TheAccountsDetailCommandOpensASearchThatSearchesAgainInItself)
{
    constexpr CPCommandID kDetailCommand = 1106;
    SelectionWindows windows;
    CompteMaskDialogs asked;
    const int32_t modules = compte.CountModules();
    asked.confirm = false;
    // The command counts as handled even when the dialog is cancelled; that nothing was opened
    // shows in last and in the number of modules.
    EXPECT_TRUE(compte.DoCommand(kDetailCommand));
    EXPECT_EQ(windows.last, nullptr);
    EXPECT_EQ(compte.CountModules(), modules) << "a cancel opens nothing";

    asked.confirm = true;
    compte.DoCommand(kDetailCommand);
    auto* detail = dynamic_cast<QLMCompteDetail*>(windows.last);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(compte.CountModules(), modules + 1);
    EXPECT_EQ(asked.titles, (std::vector<std::string>{"D\xC3\xA9tail", "D\xC3\xA9tail"}));
    EXPECT_EQ(asked.options, (std::vector<QLMMaskDialogOptions>{kSearchOptions, kSearchOptions}));
    // The cancelled dialog had also put 12.5 in its mask, so the second 0 shows that the account
    // does not keep it.
    EXPECT_EQ(asked.seen, (std::vector<double>{0, 0})) << "each time from a mask of defaults";
    EXPECT_EQ(detail->CountRows(), 2u);
    Str255 description;
    detail->GetFilterDescription(description);
    EXPECT_NE(CPPStringToUTF8String(description).find("personnalis\xC3\xA9"), std::string::npos);
    EXPECT_FALSE(Enabled(*detail, kNewSearch)) << "a detail of its own window searches nothing yet";

    // In the detail, the search again takes the account's dialog with the same options, then its mask.
    detail->NewSearch();
    EXPECT_TRUE(detail->IsSearching());
    detail->DoCommand(kNewSearch);
    EXPECT_EQ(asked.seen.back(), 12.5);
    EXPECT_EQ(asked.options.back(), kSearchOptions);
    EXPECT_EQ(compte.CountModules(), modules + 1);
    // A new window from it: the account's search again, from the last mask.
    windows.last = nullptr;
    detail->DoCommand(kNewWindow);
    EXPECT_NE(windows.last, nullptr);
    EXPECT_EQ(asked.titles.back(), "D\xC3\xA9tail");
    EXPECT_EQ(asked.seen.back(), 12.5);
    EXPECT_EQ(compte.CountModules(), modules + 2);
}

TEST_F(SearchTest, AFilterTheDetailDoesNotOwnIsLeftAloneAndFeedsItNoMore)
{
    // Declared before the detail is opened, as the detail uses this filter without owning it.
    QLMUserSumDetailFilter owned(group, false, kDetailAllStates, kDetailBothSides);
    QLMUserDetail* detail = OpenOnSums(&owned, false);
    EXPECT_EQ(detail->CountRows(), 2u);
    detail->DoCommand(kNewSearch);
    ASSERT_TRUE(detail->IsSearching());
    // Ownership changes with the filter: the detail did not own the caller's, but it owns the one
    // its search created. The old filter is detached, as its null GetDetail shows.
    EXPECT_TRUE(detail->OwnsFilter());
    EXPECT_EQ(owned.GetDetail(), nullptr);
    Operation op = MakeOp("Courses", -5, 1);
    uint32_t position = 0;
    compte.AddOperation(op, position, false);
    // Had the old filter kept feeding the detail, the new operation would have come in twice and
    // made 4 rows.
    EXPECT_EQ(detail->CountRows(), 3u) << "the row once, from the search filter";
    delete detail;
    // The caller's filter outlives the detail and touches nothing of it.
    compte.AddOperation(op, position, false);
}

} // namespace

// Runs the DetailModulesTest cases over the kinds of group. SearchTest takes no parameter and
// builds its own group, so it is not listed.
QLM_GROUP_KINDS(DetailModulesTest);

} // namespace QLMUserDetailModulesTest
