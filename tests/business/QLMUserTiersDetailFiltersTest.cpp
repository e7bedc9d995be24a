// The group's detail filters about third parties over "two accounts in one
// group": matched by name in the accounts, by type, by month, and the
// accounts and outstanding amounts of clients and suppliers.
#include "business/records/QLMUserTiersDetailFilters.h"

#include "business/analysis/QLMUserAffaireDetailFilter.h"
#include "business/records/QLMBusinessRecordDetails.h"

#include "core/CPDate.h"
#include "records/UserTiersRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

#include <algorithm>
#include <memory>

namespace file_qlm_user_tiers_detail_filters_test {

// Builds third parties and operations in two accounts of one group, opens the group's detail
// filters on them and compares the amounts listed, the descriptions and the column settings with
// expected values. The group and each account hold their own set of third parties, so a test
// usually adds the same name twice and relies on the filters to pair them by name. The constructor
// marks both accounts with the kind that many of the filters are given, then opens them; records
// and operations are added after that. Filters run inside a recorder that takes them over and
// collects their rows.
class UserTiersDetailFiltersTest : public QLMTwoAccountsInRealGroup {
protected:
    static constexpr uint8_t kKind = 16;

    UserTiersDetailFiltersTest()
    {
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            group.SetCompteOfKind(position, kKind, true);
        }
        OpenBoth();
    }
    // The id returned belongs to the set passed in. An operation must carry the id from its own
    // account's set, while a filter is given the id from the group's set; the two are not
    // interchangeable even for the same name.
    static ResID AddTiers(CPResourceSet& set, const char* name, uint8_t type)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        return AddGroupRecord(set, name, t);
    }
    void Add(QLMTestCompte& compte, double montant, uint8_t status, ResID tiers, CPDate date = CPMakeDate(10, 3, 2024))
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::tiers, tiers);
        op.Set(Operation::date, date);
        // The month is stored beside the date and is derived from it here, so the two cannot
        // disagree when a test picks operations by month.
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // Takes the filter over, so the caller's pointer is null afterwards. The amounts come back in
    // ascending order, negatives first, so expected lists do not depend on the order in which
    // accounts and operations are read.
    std::vector<double> Amounts(std::unique_ptr<QLMDetailFilter> filter, std::string* longDescription = nullptr)
    {
        QLMDetailRecorder detail;
        detail.Open(std::move(filter));
        std::vector<double> out = detail.Amounts(kDetailOperation);
        std::sort(out.begin(), out.end());
        // Read while the recorder still exists, because the filter now belongs to it and the
        // caller can no longer reach it.
        if (longDescription) {
            Str255 text;
            detail.Filter().GetLongDescription(text);
            *longDescription = CPPStringToUTF8String(text);
        }
        return out;
    }
    static std::string Description(QLMDetailFilter& filter)
    {
        Str255 text;
        filter.GetDescription(text);
        return CPPStringToUTF8String(text);
    }

    // Handed by address to the filters. As a member of the fixture it outlives the filters and
    // recorders local to a test body.
    CPBroadcaster application;
};

TEST_P(UserTiersDetailFiltersTest, AThirdPartyMatchesItsNamesakesIgnoringCaseAndFollowsItsRenaming)
{
    const ResID dupont = AddTiers(*group.GetTiersSet(), "Dupont", 1);
    AddTiers(*group.GetTiersSet(), "Durand", 2);
    const ResID ownDupont = AddTiers(*courant.GetTiersSet(), "dupont", 1);
    const ResID ownDurand = AddTiers(*courant.GetTiersSet(), "Durand", 2);
    // The sign and size of each amount identify its operation in the expected lists: -10 and 40
    // are the namesakes of "Dupont" in the two accounts, -20 is the other third party.
    Add(courant, -10, 1, ownDupont);
    Add(courant, -20, 1, ownDurand);
    Add(courant, -30, 1, 0); // no third party: never listed
    Add(carte, 40, 1, AddTiers(*carte.GetTiersSet(), "DUPONT", 1));

    // Takes an id of the group's set; 0 stands for any third party, which still leaves out the
    // operation of -30 that has none.
    const auto tiersFilter = [&](ResID id) {
        return std::make_unique<QLMUserTiersTiersDetailFilter>(group, kKind, false, true, kDetailAllStates,
                                                               kDetailBothSides, kDetailTTC, id, &application);
    };
    EXPECT_EQ(Amounts(tiersFilter(dupont)), (std::vector<double>{-10, 40}));
    EXPECT_EQ(Amounts(tiersFilter(0)), (std::vector<double>{-20, -10, 40}));

    auto filter = tiersFilter(dupont);
    // The same filter seen through its third-party base, which lets the test put single operations
    // to it without loading an account.
    QLMUserTiersFilterAddOn& addOn = *filter;
    // Only the last six characters, the length of "Dupont", are compared, so the test does not
    // depend on what the description says before the name.
    EXPECT_EQ(Description(*filter).substr(Description(*filter).size() - 6), "Dupont");
    Operation op = MakeOp("x", -1, 1);
    // This operation is never added to the account, only shown to the filter. Its third party
    // "dupont sa" is refused at first because the whole name must match, not just its beginning.
    // Once the group's record becomes "Dupont SA" the same filter accepts it, so the filter
    // follows the record and not the name it had when built. With the record deleted, the name is
    // empty and nothing matches.
    op.Set(Operation::tiers, AddTiers(*courant.GetTiersSet(), "dupont sa", 1));
    EXPECT_FALSE(addOn.AcceptsOperation(courant, 1, op));
    Str255 name;
    group.GetTiersSet()->SetResourceName(dupont, CPUTF8StringToPString("Dupont SA", name));
    EXPECT_TRUE(addOn.AcceptsOperation(courant, 1, op));
    group.GetTiersSet()->DeleteResource(dupont);
    EXPECT_EQ(addOn.GetTiersName(), "");
    EXPECT_FALSE(addOn.AcceptsOperation(courant, 1, op));
}

// A load keeps each account third party's answer for its own reading only: a renaming between two loads, and an
// operation added after one, are judged afresh, for one third party as for a type.
TEST_P(UserTiersDetailFiltersTest, AnAnswerKeptWhileReadingAnAccountLastsNoLongerThanTheReading)
{
    // Type 1 matters here: the second case selects by type and would list nothing if the group's
    // record were of another type.
    const ResID dupont = AddTiers(*group.GetTiersSet(), "Dupont", 1);
    const ResID own = AddTiers(*courant.GetTiersSet(), "Dupont", 1);
    Add(courant, 10, kOpEngage, own);
    Add(courant, 20, kOpEngage, own);
    // Each case adds one planned operation, which the next one finds.
    struct Case {
        std::unique_ptr<QLMDetailFilter> filter;
        // Rows expected from the first load and from the last one. The first case sees 10 and 20,
        // then also the 30 added on the way: 2, then 3. The second lists planned operations only,
        // so it starts with the 30 left by the first case and ends with two of them: 1, then 2.
        // Reordering the cases changes these counts.
        size_t first, last;
    } cases[] = {
        {std::make_unique<QLMUserTiersTiersDetailFilter>(group, kKind, false, true, kDetailAllStates, kDetailBothSides,
                                                         kDetailTTC, dupont, &application),
         2, 3},
        {std::make_unique<QLMUserEncoursClientsDetailFilter>(group, kKind, &application), 1, 2},
    };
    Str255 name;
    for (Case& c : cases) {
        courant.GetTiersSet()->SetResourceName(own, CPUTF8StringToPString("Dupont", name));
        QLMDetailRecorder detail;
        detail.Open(std::move(c.filter));
        EXPECT_EQ(detail.Amounts(kDetailOperation).size(), c.first) << c.last;
        // No record of the group is called "Martin", so the reload must come back empty although
        // the same account id was accepted by the load before.
        courant.GetTiersSet()->SetResourceName(own, CPUTF8StringToPString("Martin", name));
        // Empties what the recorder has collected, so the next check counts only the rows of the
        // reload.
        detail.Clear();
        detail.Reload();
        EXPECT_TRUE(detail.Amounts(kDetailOperation).empty()) << "renamed away " << c.last;
        courant.GetTiersSet()->SetResourceName(own, CPUTF8StringToPString("DUPONT", name));
        // Added while the detail is open, with no reload. The single row expected is this
        // operation alone: it must be judged by the name "DUPONT" just given, not by the refusal
        // of the last load.
        Add(courant, 30, kOpPrevu, own);
        EXPECT_EQ(detail.Amounts(kDetailOperation).size(), 1u) << "added after " << c.last;
        detail.Clear();
        detail.Reload();
        EXPECT_EQ(detail.Amounts(kDetailOperation).size(), c.last) << "named back";
    }
}

TEST_P(UserTiersDetailFiltersTest, TheTablesCellsTakeTheirMonthsAndTheThirdPartiesOfTheirType)
{
    AddTiers(*group.GetTiersSet(), "Dupont", 1);
    AddTiers(*group.GetTiersSet(), "Durand", 2);
    const ResID dupont = AddTiers(*courant.GetTiersSet(), "Dupont", 1);
    const ResID durand = AddTiers(*courant.GetTiersSet(), "Durand", 1); // the company's type decides
    // Has no namesake in the group, so its 50 is missing from every list below, even that of type
    // 0.
    const ResID inconnu = AddTiers(*courant.GetTiersSet(), "Inconnu", 1);
    Add(courant, 10, 1, dupont, CPMakeDate(10, 3, 2024));
    Add(courant, 20, 1, dupont, CPMakeDate(10, 4, 2024));
    Add(courant, 30, 1, dupont, CPMakeDate(10, 3, 2023));
    Add(courant, -40, 1, durand, CPMakeDate(12, 3, 2024));
    Add(courant, 50, 1, inconnu, CPMakeDate(12, 3, 2024));
    Add(courant, 60, 1, 0, CPMakeDate(12, 3, 2024));
    const int16_t all = kDetailAllStates;
    const uint8_t both = kDetailBothSides, ttc = kDetailTTC;

    // Type 1 in March 2024 keeps only 10: 20 is in April, 30 is a year earlier, and -40 belongs to
    // a third party of type 2 in the group.
    EXPECT_EQ(Amounts(std::make_unique<QLMUserTiersAllTiersMonthDetailFilter>(group, false, all, both, ttc, 1, 3, 2024,
                                                                              &application)),
              std::vector<double>{10});
    // Here the type comes after the months, whereas the single-month filter takes it before them;
    // all are plain numbers, so a swap is easy to miss. Both end months are included: 30 is in the
    // first, 20 in the last.
    EXPECT_EQ(Amounts(std::make_unique<QLMUserTiersAllTiersMonthsDetailFilter>(group, false, all, both, ttc, 3, 2023,
                                                                               4, 2024, 1, &application)),
              (std::vector<double>{10, 20, 30}));
    // The -40 is listed although the account gives "Durand" type 1, because the group's record of
    // that name has type 2.
    EXPECT_EQ(Amounts(std::make_unique<QLMUserTiersAllTiersMonthDetailFilter>(group, false, all, both, ttc, 2, 3, 2024,
                                                                              &application)),
              std::vector<double>{-40});
    // Type 0: every named third party the company knows.
    EXPECT_EQ(Amounts(std::make_unique<QLMUserTiersAllTiersMonthDetailFilter>(group, false, all, both, ttc, 0, 3, 2024,
                                                                              &application)),
              (std::vector<double>{-40, 10}));
    const ResID groupDupont = group.GetTiersSet()->GetIdAtIndex(1);
    // April to June 2024 leaves out the operations of March 2024 and March 2023, so only 20
    // remains.
    EXPECT_EQ(Amounts(std::make_unique<QLMUserTiersTiersMonthsDetailFilter>(group, false, all, both, ttc, groupDupont,
                                                                            4, 2024, 6, 2024, &application)),
              std::vector<double>{20});
    EXPECT_EQ(Amounts(std::make_unique<QLMUserTiersTiersMonthDetailFilter>(group, false, all, kDetailReceipts, ttc,
                                                                           groupDupont, 3, 2023, &application)),
              std::vector<double>{30});

    // The type's name leads the description, but for employees.
    QLMUserTiersAllTiersMonthDetailFilter clients(group, false, all, both, ttc, 1, 3, 2024, &application);
    // Differs from the filter above only in its type, 3 instead of 1, so any difference between
    // the two descriptions comes from the type.
    QLMUserTiersAllTiersMonthDetailFilter employes(group, false, all, both, ttc, 3, 3, 2024, &application);
    EXPECT_EQ(Description(clients).substr(0, 7), "Clients");
    EXPECT_EQ(Description(employes).find("Employ"), std::string::npos);
    // After the seven letters of "Clients", the rest must be the other filter's description behind
    // a comma, or nothing at all if that description is empty.
    EXPECT_EQ(Description(clients).substr(7), Description(employes).empty() ? "" : ", " + Description(employes));
    Str255 text;
    clients.GetKindName(text);
    EXPECT_EQ(CPPStringToUTF8String(text), "Tiers");
}

TEST_P(UserTiersDetailFiltersTest, AccountsAndOutstandingAmountsOfClientsAndSuppliers)
{
    const ResID dupont = AddTiers(*group.GetTiersSet(), "Dupont", 1);
    AddTiers(*group.GetTiersSet(), "Durand", 2);
    const ResID ownDupont = AddTiers(*courant.GetTiersSet(), "Dupont", 1);
    const ResID ownDurand = AddTiers(*courant.GetTiersSet(), "Durand", 2);
    // The four operations separate the rules: 100 is a planned receipt, 200 is committed and so
    // not outstanding, -300 is the supplier's, and 400 has no third party and appears in no list.
    // The filters below are given no period, so the differing months exclude nothing.
    Add(courant, 100, kOpPrevu, ownDupont, CPMakeDate(1, 6, 2024));
    Add(courant, 200, kOpEngage, ownDupont, CPMakeDate(1, 5, 2024));
    Add(courant, -300, kOpPrevu, ownDurand, CPMakeDate(1, 4, 2024));
    Add(courant, 400, kOpPrevu, 0, CPMakeDate(1, 4, 2024));

    struct Case {
        std::unique_ptr<QLMDetailFilter> filter;
        std::vector<double> amounts;
        const char* title;
        int16_t kind;
        int16_t extraColumn, hiddenColumn;
    };
    Case cases[] = {
        {std::make_unique<QLMUserEncoursClientsDetailFilter>(group, kKind, &application), {100},
         "Maison (Encours clients)", 32, 24, 0},
        {std::make_unique<QLMUserEncoursFournisseursDetailFilter>(group, kKind, &application), {-300},
         "Maison (Encours fournisseurs)", 34, 24, 0},
        {std::make_unique<QLMUserCompteClientDetailFilter>(group, kKind, dupont, true, &application), {100, 200},
         "Maison (Compte client Dupont)", 33, 0, 24},
        {std::make_unique<QLMUserCompteCourantDetailFilter>(group, kKind, dupont, &application), {100, 200},
         "Maison (Compte courant Dupont)", 31, 0, 0},
    };
    for (Case& c : cases) {
        // Valid only until the filter is moved into Amounts, which destroys it on returning. The
        // kind and the columns are therefore checked first, and the long description is brought
        // back through the title.
        QLMDetailFilter& filter = *c.filter;
        EXPECT_EQ(filter.GetKind(), c.kind) << c.title;
        EXPECT_EQ(filter.GetSortColumn(), 2) << c.title;
        EXPECT_EQ(filter.GetExtraColumn(), c.extraColumn) << c.title;
        EXPECT_EQ(filter.GetHiddenColumn(), c.hiddenColumn) << c.title;
        std::string title;
        EXPECT_EQ(Amounts(std::move(c.filter), &title), c.amounts) << c.title;
        EXPECT_EQ(title, c.title);
    }
}

// The group's commands detail the record chosen: each its filter, none for the others.
TEST_P(UserTiersDetailFiltersTest, TheGroupsCommandsDetailTheirRecord)
{
    const ResID dupont = AddTiers(*group.GetTiersSet(), "Dupont", 1);
    const ResID durand = AddTiers(*group.GetTiersSet(), "Durand", 2);
    struct Case {
        int64_t command;
        ResID chosen;
        int16_t kind; // 0: no filter
        const char* title;
    };
    // Commands 2118 and 2121 cover a whole type and need no record, hence the 0. The last two must
    // yield no filter even though a record is chosen.
    for (const Case& c : {Case{2116, dupont, 31, "Maison (Compte courant Dupont)"},
                          Case{2119, dupont, 33, "Maison (Compte client Dupont)"},
                          Case{2122, durand, 35, "Maison (Compte fournisseur Durand)"},
                          Case{2118, 0, 32, "Maison (Encours clients)"},
                          Case{2121, 0, 34, "Maison (Encours fournisseurs)"}, Case{2134, dupont, 0, ""},
                          Case{2151, dupont, 0, ""}}) {
        // The function returns a bare pointer that the caller must delete, so it is wrapped at
        // once.
        std::unique_ptr<QLMDetailFilter> filter(QLMNewBusinessRecordDetailFilter(group, c.command, c.chosen, false));
        // Stops the test on a mismatch; past this point a null filter is an expected one and is
        // skipped before it is dereferenced.
        ASSERT_EQ(filter != nullptr, c.kind != 0) << c.command;
        if (!filter)
            continue;
        EXPECT_EQ(filter->GetKind(), c.kind) << c.command;
        Str255 title;
        filter->GetLongDescription(title);
        EXPECT_EQ(CPPStringView(title), c.title) << c.command;
    }
    std::unique_ptr<QLMDetailFilter> deal(QLMNewBusinessRecordDetailFilter(group, 2128, 1, false));
    // The cast gives null both when no filter was made and when it is of another class, so one
    // check covers the two.
    EXPECT_NE(dynamic_cast<QLMUserAffaireDetailFilter*>(deal.get()), nullptr);
}

QLM_GROUP_KINDS(UserTiersDetailFiltersTest);

} // namespace file_qlm_user_tiers_detail_filters_test
