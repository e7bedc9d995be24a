// The group's record lists: their settings ids and propagation, the layout
// they keep in the group, and what each does in one account by name.
#include "group/QLMUserExternLinksSet.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserListTable.h"
#include "group/QLMUserPostesSet.h"
#include "group/QLMUserServices.h"
#include "records/CategorieRecords.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/dataviewer/CPDataViewerListView.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/lists/CPListHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace QLMUserListesTest {

namespace {

using MakeList = std::function<std::unique_ptr<QLMUserListe>(QLMUserPreferences&)>;

// Turns a list class into a callable that builds it, so that a table of cases can hold lists of
// unrelated types side by side. The list is built when its row runs and it points back at the
// group, so the group must outlive it.
template <class L>
MakeList Make()
{
    return [](QLMUserPreferences& group) { return std::make_unique<L>(group); };
}

// The test file with a families set of its own, over its categories.
class FamiliesUserFile : public QLMTestUserFile {
public:
    explicit FamiliesUserFile(const QLMUserServices& services) : QLMTestUserFile(services)
    {
        // Both arguments taken from the base are ready here because a base class is fully
        // constructed before the derived body runs. The families set works over the group's own
        // categories set, which lets a test add categories there and find them again through a
        // family.
        fFamilies = std::make_unique<QLMUserFamiliesSet>(this, &fFamiliesStorage, GetResIndexesSet(),
                                                         GetCategoriesSet());
        fLinks = std::make_unique<QLMUserExternLinksSet>(this, &fLinksStorage);
    }
    // Lends the set and keeps its ownership in the unique_ptr; callers must not delete it. The
    // pointer is null until the constructor's body has run.
    CPResourceSet* GetFamiliesSet() const override { return fFamilies.get(); }
    CPResourceSet* GetExternLinksSet() const override { return fLinks.get(); }

private:
    // Each storage is declared ahead of the set that is given its address. Members are destroyed
    // in reverse order, so the set goes first and its storage is still there while it does.
    MemoryResourceStorage fFamiliesStorage;
    std::unique_ptr<QLMUserFamiliesSet> fFamilies;
    MemoryResourceStorage fLinksStorage;
    std::unique_ptr<QLMUserExternLinksSet> fLinks;
};

// Gives every test a fresh group and one open account. That account knows the group, but no file
// is registered for it here: a test in which the group must reach an account by its file writes
// the file, fills container.files and calls AddCompte itself.
class QLMUserListesTest : public ::testing::Test {
protected:
    // Services() runs while group is still being initialised. That works because it takes nothing
    // but the address of container, which is declared earlier and so already built.
    QLMUserListesTest() : group(Services()), courant(&container, &group, "Courant")
    {
        courant.OpenDocument();
    }
    QLMUserServices Services()
    {
        // Fills in the container and leaves the other services at their defaults.
        QLMUserServices services;
        services.container = &container;
        return services;
    }
    // Writes into the caller's buffer and returns a pointer to it, so two names passed in one call
    // need two buffers, as in P("Ancien", a), P("Neuf", b). With one shared buffer both arguments
    // would read as the same name.
    static StringPtr P(const char* text, Str255& out) { return CPUTF8StringToPString(text, out); }
    // A record of zeros under a name, or with a first double when given.
    static ResID AddRecord(CPResourceSet& set, const char* name, double first = 0.0)
    {
        // A set that reports no fixed record size gets 16 zero bytes, which still leaves room for
        // the 8-byte double copied at the start.
        const int32_t size = set.GetRecordSizeOrZero() > 0 ? set.GetRecordSizeOrZero() : 16;
        std::vector<unsigned char> bytes(size_t(size), 0);
        // The double goes to offset 0, so it sets whichever field the record type keeps first, for
        // instance Affectation::objectif. A value of 0.0 needs no copy since the zeroed bytes
        // already read as 0.0.
        if (first != 0.0)
            std::memcpy(bytes.data(), &first, sizeof first);
        Str255 text;
        const ResID id = set.NewUniqueId();
        set.AddResource(id, CPUTF8StringToPString(name, text), bytes.data(), size);
        return id;
    }
    static bool Holds(CPResourceSet& set, const char* name)
    {
        Str255 text;
        return set.HasNamedResource(CPUTF8StringToPString(name, text));
    }
    static ResID IdOf(CPResourceSet& set, const char* name)
    {
        Str255 text;
        return set.GetIdOfName(CPUTF8StringToPString(name, text));
    }

    // The text of column 2 (a type) by the text of column 1 (the name), the lines loaded.
    static std::map<std::string, std::string> TypesByName(QLMUserListe& list)
    {
        // The provider has to be in place before the lines are loaded, because the loop below
        // counts and reads loaded lines. Callers therefore pass a list they have just built and
        // need neither call themselves.
        list.SetDataProvider();
        list.LoadLines();
        std::map<std::string, std::string> types;
        // Lines count from 1 up to and including the number loaded.
        for (uint32_t line = 1; line <= list.CountLinesLoaded(); ++line) {
            Str255 name, type;
            list.GetCellText(int32_t(line), 1, name);
            list.GetCellText(int32_t(line), 2, type);
            // The key keeps the name's raw bytes while the value is converted to UTF-8, so the
            // lookups use plain ASCII names such as "T1" or "Loyer". Two lines of the same name
            // would leave a single entry, the later one.
            types[std::string(CPPStringView(name))] = CPPStringToUTF8String(type);
        }
        return types;
    }

    // Visits the header's items of a column (changes kept); how many there were.
    static int Column(QLMUserListe& list, CPListHeaderColumnID column,
                      const std::function<void(CPListHeaderItem&)>& visit)
    {
        // Held by reference so that SetItem below changes the list's own header. GetItem fills a
        // local item, so what the visitor changes reaches the header through that SetItem.
        CPArray_T<CPListHeaderItem>& items = list.GetHeader().GetItems();
        int found = 0;
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPListHeaderItem item;
            items.GetItem(i, item);
            if (item.columnId == column) {
                // Callers check this count against 1. Without that check, an expectation placed
                // inside the visitor would pass unnoticed when the column is missing, since the
                // visitor would not run.
                ++found;
                visit(item);
                items.SetItem(i, item);
            }
        }
        return found;
    }

    // The order of these members matters: group is built from the address of container, and
    // courant from the addresses of both. Destruction runs the other way round, so the account
    // goes before the group it points to.
    QLMTestUserContainer container;
    FamiliesUserFile group;
    QLMTestCompte courant;
    CPRecordingPresenter presenter;
};

} // namespace

// Compares what each list reports with literal ids, not with the table's constants. The ids are
// the keys under which a group's saved settings are found again, so a changed id fails here under
// the name of its list.
TEST_F(QLMUserListesTest, EachListTakesItsIdsAndPropagationFromTheTable)
{
    struct Case {
        const char* name;
        MakeList make;
        bool propagate;
        // Three separate ids: the page setup, the display preferences and the column layout. The
        // same number may occur in two of these roles, as 1046 does for the preferences of all
        // categories and the page setup of the "Recettes" list.
        ResID pageSetup, prefs, layout;
    };
    const Case cases[] = {
        {"QLMUserAffairesListe", Make<QLMUserAffairesListe>(), true, 1037, 1050, 10010},
        {"QLMUserAffectationsListe", Make<QLMUserAffectationsListe>(), true, 1038, 1051, 10011},
        {"QLMUserListeArticles", Make<QLMUserListeArticles>(), false, 1045, 1058, 10018},
        {"QLMUserPostesListe", Make<QLMUserPostesListe>(), false, 1055, 1065, 10021},
        {"QLMUserTauxTVAListe", Make<QLMUserTauxTVAListe>(), true, 1070, 1082, 10036},
        {"QLMUserListeRepertoires", Make<QLMUserListeRepertoires>(), false, 1075, 1087, 10040},
        {"QLMUserFamillesListe", Make<QLMUserFamillesListe>(), false, 1076, 1088, 10041},
        {"QLMUserDeclarationsTVAListe", Make<QLMUserDeclarationsTVAListe>(), false, 1077, 1091, 10042},
        {"QLMUserListeAllCategories", Make<QLMUserListeAllCategories>(), true, 1036, 1046, 10006},
        {"QLMUserListeRecettes", Make<QLMUserListeRecettes>(), true, 1046, 1048, 10008},
        {"QLMUserListeDepenses", Make<QLMUserListeDepenses>(), true, 1047, 1047, 10007},
        {"QLMUserListeEpargne", Make<QLMUserListeEpargne>(), true, 1048, 1049, 10009},
        {"QLMUserListeAllTiers", Make<QLMUserListeAllTiers>(), true, 1039, 1052, 10012},
        {"QLMUserListeClients", Make<QLMUserListeClients>(), true, 1040, 1053, 10013},
        {"QLMUserListeFournisseurs", Make<QLMUserListeFournisseurs>(), true, 1041, 1054, 10014},
        {"QLMUserListeEmployes", Make<QLMUserListeEmployes>(), true, 1042, 1055, 10015},
        {"QLMUserListeAssocies", Make<QLMUserListeAssocies>(), true, 1043, 1056, 10016},
        {"QLMUserListeAutresTiers", Make<QLMUserListeAutresTiers>(), true, 1044, 1057, 10017},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QLMUserListe> list = c.make(group);
        list->SetDataProvider();
        EXPECT_EQ(list->Propagates(), c.propagate) << c.name;
        EXPECT_EQ(list->GetPageSetupId(), c.pageSetup) << c.name;
        EXPECT_EQ(list->GetDisplayPrefsId(), c.prefs) << c.name;
        EXPECT_EQ(list->GetLayoutId(), c.layout) << c.name;
        EXPECT_EQ(list->GetPrefsSet(), group.GetPreferencesSet()) << c.name;
        EXPECT_EQ(list->GetLifeControler(), &group) << c.name;
        // Answered in every list with a provider; only the budget items' and the families' choose categories, and
        // "Catégories associées" wants one selected line.
        const bool postes = std::string_view(c.name) == "QLMUserPostesListe" ||
                            std::string_view(c.name) == "QLMUserFamillesListe";
        // Nothing is selected in these lists, so the first command stays disabled even for budget
        // items and families, while the second is enabled for those two without a selection.
        for (CPCommandID command : {kQLMAssociatedCategoriesCommand, kQLMAssociatedCategories2Command}) {
            bool enabled = true, marked = false;
            // A list that still has no provider after SetDataProvider skips the command checks;
            // its ids were compared above all the same.
            if (list->GetProvider()) {
                EXPECT_TRUE(list->GetCommandStatus(command, enabled, marked)) << c.name << " " << command;
                // enabled starts as true, so a list that answers the command but leaves the flag
                // untouched fails in the cases where false is expected.
                EXPECT_EQ(enabled, postes && command == kQLMAssociatedCategories2Command) << c.name << " " << command;
            }
        }
    }
    // The table's own lists besides these.
    EXPECT_TRUE(QLMFindUserList("QLMUserDevisesListe").layoutId == 10019);
    EXPECT_EQ(QLMFindUserList("QLMUserModesListe").propagate, true);
    EXPECT_EQ(QLMFindUserList("QLMUserColorsListe").displayPrefsId, 1066);
    // An unknown name yields an entry whose layout id is 0 instead of an error, so a caller can
    // recognise a missing list by that 0.
    EXPECT_EQ(QLMFindUserList("Inconnue").layoutId, 0);
}

TEST_F(QLMUserListesTest, TheDealsListFindsItsSortAndColumnsAgainInTheGroup)
{
    AddRecord(*group.GetAffairesSet(), "Chantier B", 500.0);
    AddRecord(*group.GetAffairesSet(), "Chantier A", 900.0);
    {
        // The inner block destroys this list before the group is examined. What the checks below
        // find must therefore have been stored in the group, and cannot come from a list still in
        // memory.
        QLMUserAffairesListe list(group);
        list.SetDataProvider();
        list.LoadLines();
        // Sorts by column 2, descending, with 0 for no second column. The arguments come in the
        // same order as the outputs of GetSortOrder below.
        list.SetSortOrder(2, false, 0, true);
        // The column is hidden by writing straight into the header's items, with no explicit
        // request to save. The layout must still be in the group afterwards.
        ASSERT_EQ(Column(list, 3, [](CPListHeaderItem& item) { item.visible = false; }), 1);
    }
    CPResourceSet& prefs = *group.GetPreferencesSet();
    ASSERT_TRUE(prefs.HasResource(1050));
    EXPECT_EQ(prefs.GetResourceSize(1050), 4u);
    EXPECT_TRUE(prefs.HasResource(10010));

    QLMUserAffairesListe again(group);
    again.SetDataProvider();
    // The outputs start at values opposite to the expected ones, 0 and true against 2 and false,
    // so a GetSortOrder that wrote nothing would fail.
    CPListHeaderColumnID column = 0, column2 = 0;
    bool ascending = true, ascending2 = true;
    again.GetSortOrder(column, ascending, column2, ascending2);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(ascending);
    EXPECT_EQ(Column(again, 3, [](CPListHeaderItem& item) { EXPECT_FALSE(item.visible); }), 1);
    // Another list keeps its own.
    QLMUserAffectationsListe other(group);
    other.SetDataProvider();
    // column still holds the 2 read from the deals list, so the check below also proves that this
    // call overwrote it with another value.
    other.GetSortOrder(column, ascending, column2, ascending2);
    EXPECT_NE(column, 2);
}

// Takes each kind of record through one scenario in which the steps build on one another: rename,
// merge, delete, then update from the group. The order cannot be changed freely, because which
// record is in use when the deletions run follows from the merge before them.
TEST_F(QLMUserListesTest, InOneAccountARecordIsRenamedMergedCopiedAndDeletedByName)
{
    struct Case {
        const char* name;
        MakeList make;
        std::function<CPResourceSet*(QLMCompte&)> compteSet;
        // The field of an operation that holds the id of a record of this kind. It shows whether
        // an operation followed the record through a rename or a merge.
        CPField<int16_t> opField;
    };
    const Case cases[] = {
        {"affaires", Make<QLMUserAffairesListe>(), [](QLMCompte& c) { return c.GetAffairesSet(); }, Operation::affaire},
        {"affectations", Make<QLMUserAffectationsListe>(), [](QLMCompte& c) { return c.GetAffectationsSet(); },
         Operation::affectation},
        {"categories", Make<QLMUserListeAllCategories>(), [](QLMCompte& c) { return c.GetCategoriesSet(); },
         Operation::categorie},
        {"tiers", Make<QLMUserListeAllTiers>(), [](QLMCompte& c) { return c.GetTiersSet(); }, Operation::tiers},
        {"tva", Make<QLMUserTauxTVAListe>(), [](QLMCompte& c) { return c.GetTauxTVASet(); }, Operation::tva},
    };
    Str255 a, b;
    for (const Case& c : cases) {
        std::unique_ptr<QLMUserListe> list = c.make(group);
        list->SetDataProvider();
        // The account's set and the group's set are distinct and number their records separately.
        // Between the two, a record is matched by its name, which is why the list's methods below
        // take names.
        CPResourceSet& own = *c.compteSet(courant);
        CPResourceSet& groupSet = *list->GetSet();
        const ResID ancien = AddRecord(own, "Ancien");
        const ResID autre = AddRecord(own, "Autre");
        Operation op;
        InitOperation(op);
        // One operation uses "Ancien". It decides the later results: its reference moves to
        // "Autre" in the merge, which makes "Autre" the used record and "Neuf" the unused one.
        op.Set(c.opField, int16_t(ancien));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);

        // To a free name: renamed in place.
        list->RenameInCompte(nullptr, P("Ancien", a), P("Neuf", b), courant);
        // The id must stay the same. Operations store the id and not the name, so they follow an
        // in-place rename without being rewritten.
        EXPECT_EQ(IdOf(own, "Neuf"), ancien) << c.name;
        // Onto a namesake: its uses move there, the record stays.
        list->RenameInCompte(nullptr, P("Neuf", a), P("Autre", b), courant);
        // op is a local copy and has to be read again from its position. It held the id of
        // "Ancien", now named "Neuf", and must hold that of "Autre" after the merge.
        courant.ReadOperation(position, op);
        EXPECT_EQ(op.Get(c.opField), autre) << c.name;
        EXPECT_TRUE(Holds(own, "Neuf")) << c.name;
        // A used record is kept, an unused one goes.
        list->DeleteFromCompte(P("Autre", a), courant);
        EXPECT_TRUE(Holds(own, "Autre")) << c.name;
        // "Neuf" can go because the merge moved its one operation to "Autre".
        list->DeleteFromCompte(P("Neuf", a), courant);
        EXPECT_FALSE(Holds(own, "Neuf")) << c.name;
        // A name the account does not hold must be tolerated; the step checks nothing beyond the
        // call returning.
        list->DeleteFromCompte(P("Absent", a), courant);

        // A group record: added only when asked, then brought to the group's name.
        const ResID groupe = AddRecord(groupSet, "Groupe");
        // The first flag allows a missing record to be added and the second allows its contents to
        // be written. With the first one false, an account without the name is left as it is, even
        // though the second is true.
        list->UpdateRecordInCompte(groupe, P("Groupe", a), courant, false, true);
        EXPECT_FALSE(Holds(own, "Groupe")) << c.name;
        list->UpdateRecordInCompte(groupe, P("Groupe", a), courant, true, true);
        EXPECT_TRUE(Holds(own, "Groupe")) << c.name;
        // Counted after the addition, so that an equal count below proves that the record was
        // renamed and that no second one was added beside it.
        const int16_t count = own.CountResources();
        groupSet.SetResourceName(groupe, P("Renomme", b));
        // The old name finds the account's record while the id leads to the group's record, which
        // already bears the new name. Passing "Renomme" here would find nothing in the account to
        // rename.
        list->UpdateRecordInCompte(groupe, P("Groupe", a), courant, true, true);
        EXPECT_TRUE(Holds(own, "Renomme")) << c.name;
        EXPECT_FALSE(Holds(own, "Groupe")) << c.name;
        EXPECT_EQ(own.CountResources(), count) << c.name;

        Str255 name = {0};
        EXPECT_EQ(CPPStringView(list->GetRecordName(groupe, name)), "Renomme") << c.name;
        CPSetPString(name, "tel quel");
        // No record has id 999, and the buffer must come back as it was. A caller can thus put a
        // fallback text in it before asking for the name.
        EXPECT_EQ(CPPStringView(list->GetRecordName(999, name)), "tel quel") << c.name;
        EXPECT_TRUE(list->Propagates()) << c.name;
    }
    // The articles and the links are matched under no name.
    QLMUserListeArticles articles(group);
    const ResID article = AddRecord(*group.GetArticlesSet(), "Stylo");
    Str255 name = {0};
    // The article does exist as "Stylo", yet the length byte stays 0: this list gives no name by
    // which accounts could be matched.
    EXPECT_EQ(articles.GetRecordName(article, name)[0], 0);
}

TEST_F(QLMUserListesTest, AnUpdateWritesTheGroupsRecordOnlyWhenAsked)
{
    QLMUserAffectationsListe list(group);
    list.SetDataProvider();
    CPResourceSet& own = *courant.GetAffectationsSet();
    // The two records share the name "Projet" but differ in their first double, 10.0 in the
    // account and 250.0 in the group. The value read back tells which contents the account holds
    // after each update.
    const ResID compteId = AddRecord(own, "Projet", 10.0);
    const ResID groupId = AddRecord(*group.GetAffectationsSet(), "Projet", 250.0);
    Str255 a;
    Affectation record;
    // Both flags are false: the account has the record already, so there is nothing to add, and
    // its own 10.0 must survive.
    list.UpdateRecordInCompte(groupId, P("Projet", a), courant, false, false);
    own.ReadResource(compteId, &record, int32_t(sizeof record));
    EXPECT_EQ(record.Get(Affectation::objectif), 10.0);
    // Same call with the second flag true, which lets the group's 250.0 replace the account's
    // 10.0.
    list.UpdateRecordInCompte(groupId, P("Projet", a), courant, false, true);
    own.ReadResource(compteId, &record, int32_t(sizeof record));
    EXPECT_EQ(record.Get(Affectation::objectif), 250.0);
}

TEST_F(QLMUserListesTest, ATypedListShowsOnlyItsThirdParties)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    tiers.Set(UserTiers::type, 1);
    AddGroupRecord(*group.GetTiersSet(), "Client", tiers);
    tiers.Set(UserTiers::type, 2);
    AddGroupRecord(*group.GetTiersSet(), "Fournisseur", tiers);
    QLMUserListeClients clients(group);
    clients.SetDataProvider();
    // The list works on a filtered view of the group's set: two records were added, of types 1 and
    // 2, and this one counts a single record. The list of all third parties below counts both from
    // the same records.
    ASSERT_EQ(clients.GetSet()->CountResources(), 1);
    Str255 name;
    EXPECT_EQ(CPPStringView(clients.GetSet()->GetResourceName(clients.GetSet()->GetIdAtIndex(1), name)), "Client");
    QLMUserListeAllTiers all(group);
    all.SetDataProvider();
    EXPECT_EQ(all.GetSet()->CountResources(), 2);
}

// Needs no fixture: the address is worked out from the command and one record, with no group or
// account involved.
TEST(QLMUserListesContacts, AContactLinkKeepsToItsFieldAndNeverOpensAnotherScheme)
{
    struct Case {
        CPCommandID command;
        std::string field; // UTF-8
        std::string address; // empty: nothing opened
    };
    const Case cases[] = {
        {604, "paul@example.org", "mailto:paul@example.org"},
        // No line break, query or second recipient rides on the address.
        {604, "paul@example.org\r\nBcc: x@y.org", "mailto:paul@example.orgBcc%3A%20x@y.org"},
        {604, "paul@example.org?cc=x@y.org&body=z", "mailto:paul@example.org%3Fcc=x@y.org%26body=z"},
        {604, "a,b@example.org", "mailto:a%2Cb@example.org"},
        {604, "\r\n", ""},
        {604, "", ""},
        {605, "http://example.org/a?b=1", "http://example.org/a?b=1"},
        {605, "https://example.org", "https://example.org"},
        {605, "www.example.org", "http://www.example.org"},
        // Case counts, and a local file never opens.
        {605, "HTTP://example.org", "http://HTTP://example.org"},
        {605, "file:///etc/passwd", "http://file:///etc/passwd"},
        {605, "http://example.org/\nx y", "http://example.org/x%20y"},
        {606, "01 02 03", "callto:01%2002%2003"},
        {607, "+33 6\r\n", "callto:+33%206"},
        {603, "x", ""},
    };
    for (const Case& c : cases) {
        UserTiers tiers;
        InitUserTiers(tiers);
        Str255 text;
        CPUTF8StringToPString(c.field.c_str(), text);
        // Each command reads its own field, so the text is put in that one alone. The default
        // branch serves 607 and also 603, which has text to read in its record and must still
        // produce no address.
        switch (c.command) {
        case 604: tiers.SetText(UserTiers::email, text); break;
        case 605: tiers.SetText(UserTiers::web, text); break;
        case 606: tiers.SetText(UserTiers::telephone, text); break;
        default: tiers.SetText(UserTiers::portable, text); break;
        }
        // Declared inside the loop, so each row starts with an empty address and a refused one
        // cannot show what the previous row left.
        std::string address;
        // The return value and the address must agree: true with an address, false with an empty
        // one.
        EXPECT_EQ(QLMTiersContactAddress(c.command, tiers, address), !c.address.empty()) << c.field;
        EXPECT_EQ(address, c.address) << c.field;
    }
}

TEST_F(QLMUserListesTest, TheMailingTakesTheSelectedThirdPartiesInTheirOrderAndNothingWithoutSelection)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    tiers.Set(UserTiers::type, 1);
    tiers.SetText(UserTiers::email, std::string_view("a@example.org"));
    // "B" is added before "A", so that the order of creation differs from the alphabetical order.
    const ResID b = AddGroupRecord(*group.GetTiersSet(), "B", tiers);
    const ResID a = AddGroupRecord(*group.GetTiersSet(), "A", tiers);
    QLMUserListeClients clients(group);
    clients.SetDataProvider();
    clients.LoadLines();
    // Declared ahead of the view so that it is destroyed after it.
    CPRecordingListFactory factory;
    CPDataViewerListView view(clients, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    bool enabled = true, marked = false;
    ASSERT_TRUE(clients.GetCommandStatus(603, enabled, marked));
    // Without a selection the command is known to the list but disabled. Running it anyway still
    // answers true, as handled, and leaves the mailed ids empty.
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(clients.DoCommand(603));
    EXPECT_TRUE(clients.GetMailing().GetMailedIds().empty());
    CPDataItemArray both;
    both.AddItem(clients.GetIndexAtLine(2));
    both.AddItem(clients.GetIndexAtLine(1));
    clients.SelectIndexes(both);
    ASSERT_TRUE(clients.GetCommandStatus(603, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(clients.DoCommand(603));
    CPDataItemArray selected;
    // The expected order is read back from the list instead of being assumed. Each selected index
    // is turned into a record id through the provider, and the mailing must hold those ids in that
    // order.
    clients.GetSelectedIndexes(selected);
    std::vector<ResID> lines;
    for (uint32_t i = 1; i <= selected.GetCount(); ++i) {
        uint32_t index = 0;
        selected.GetItem(i, index);
        lines.push_back(ResID(clients.GetDataProvider()->GetIdAt(int32_t(index))));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(clients.GetMailing().GetMailedIds(), lines);
    // The comparison above would also hold if the selection itself were wrong; this one proves
    // that it covers the two records added, whatever their order.
    EXPECT_EQ(std::set<ResID>(lines.begin(), lines.end()), (std::set<ResID>{a, b}));
}

TEST_F(QLMUserListesTest, ARenameAsksTheNameThenTheMergeAndReachesTheAccountsOnYes)
{
    // The account stays open: the group's own rename follows in it too.
    CPTemporaryFolder temp;
    // The folder is given with its closing slash before GetFileSpec is called, since the account's
    // file location is asked for right after.
    courant.fFolder = temp.Path().string() + "/";
    CPFileSpec spec;
    courant.GetFileSpec(spec);
    // Creates the account's file with a single zero byte. The stream is a temporary, so the file
    // is closed at the end of the statement, before the group is given its location.
    std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
    // Links the path to the account object: the container double finds the account here when the
    // group asks for that file. Both this entry and AddCompte are set up for each account the
    // rename has to reach.
    container.files[CPFileSpecToUTF8Path(spec)] = &courant;
    group.AddCompte(spec, 0);
    CPResourceSet& own = *courant.GetAffectationsSet();
    const ResID projet = AddRecord(own, "Projet");
    const ResID autre = AddRecord(own, "Autre");
    Operation op;
    InitOperation(op);
    // The operation uses "Projet", whose id must survive the first rename and give way to that of
    // "Autre" in the merge at the end.
    op.Set(Operation::affectation, int16_t(projet));
    uint32_t position = 0;
    courant.AddOperation(op, position, false);

    // A closed account is opened for the rename and closed again.
    QLMTestCompte atelier(&container, &group, "Atelier");
    atelier.fFolder = courant.fFolder;
    atelier.GetFileSpec(spec);
    std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
    container.files[CPFileSpecToUTF8Path(spec)] = &atelier;
    group.AddCompte(spec, 0);
    const ResID atelierProjet = AddRecord(*atelier.GetAffectationsSet(), "Projet");

    CPResourceSet& set = *group.GetAffectationsSet();
    const ResID id = AddRecord(set, "Projet");
    AddRecord(set, "Autre");
    QLMUserAffectationsListe list(group);
    list.SetDataProvider();

    // An empty name renames nothing.
    presenter.typed = "";
    // An empty name stops the rename at the first question: the call answers false and the
    // accounts' question is not reached.
    EXPECT_FALSE(list.RenameItemWithId(id));
    EXPECT_EQ(presenter.asked.size(), 1u);
    EXPECT_TRUE(Holds(set, "Projet"));

    presenter.asked.clear();
    presenter.typed = "Chantier";
    EXPECT_TRUE(list.RenameItemWithId(id));
    ASSERT_EQ(presenter.asked.size(), 2u);
    // asked was cleared after the first attempt but proposed was not, so this rename's proposal
    // sits at index 1, after that of the empty attempt.
    EXPECT_EQ(presenter.proposed[1], "Projet");
    // The recorded questions hold the presenter's own bytes, not UTF-8, so the text is converted
    // before it is compared with the accented literal.
    EXPECT_EQ(CPPStringToUTF8String(CPPString(presenter.asked[1].c_str()).GetPtr()),
              "Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?");
    EXPECT_TRUE(Holds(set, "Chantier"));
    EXPECT_EQ(IdOf(own, "Chantier"), projet);
    EXPECT_EQ(IdOf(*atelier.GetAffectationsSet(), "Chantier"), atelierProjet);
    EXPECT_GE(container.openings, 1);
    // The account must no longer be among the open ones, although the count above shows that at
    // least one opening took place.
    EXPECT_EQ(std::count(container.open.begin(), container.open.end(), &atelier), 0);

    // Onto a namesake: the merge question comes first, then the account's uses move.
    presenter.asked.clear();
    presenter.typed = "Autre";
    list.RenameItemWithId(id);
    // Three questions: the name, the merge, then the accounts' update. The rename to a free name
    // above asked two.
    ASSERT_EQ(presenter.asked.size(), 3u);
    courant.ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::affectation), autre);
}

// Answers the yes-no questions in turn (then yes), every text typed.
class ScriptedPresenter : public CPRecordingPresenter {
public:
    bool AskYesNo(ConstStringPtr message) override
    {
        asked.emplace_back(CPPStringView(message));
        // Once the scripted answers run out the reply is yes, so a test lists the answers up to
        // its last no.
        if (answers.empty())
            return true;
        const bool next = answers.front();
        // Each answer is used once, taken from the front.
        answers.erase(answers.begin());
        return next;
    }
    // Draws on the same queue as the yes-no questions, so answers must be listed in the order in
    // which both kinds are asked.
    bool AskOkCancel(ConstStringPtr message) override { return AskYesNo(message); }
    // Confirms with the scripted text and takes nothing from answers. With answers = {false}, the
    // no therefore goes to the first yes-no or OK-Cancel question and not to the name prompt.
    bool AskText(ConstStringPtr question, StringPtr text) override
    {
        asked.emplace_back(CPPStringView(question));
        CPSetPString(text, typed);
        return true;
    }
    std::vector<bool> answers;
};

TEST_F(QLMUserListesTest, EachListShowsItsColumnsAtTheirWidths)
{
    struct Shown {
        CPListHeaderColumnID id;
        uint16_t width; // 0: the schema's
        bool left;
    };
    struct Case {
        const char* name;
        MakeList make;
        std::vector<Shown> shown;
        std::vector<CPListHeaderColumnID> hidden;
    };
    const Case cases[] = {
        {"categories",
         Make<QLMUserListeAllCategories>(),
         {{1, 250, true}, {2, 100, true}, {3, 200, true}, {4, 120, false}, {5, 80, true}, {8, 0, true}},
         {6, 7, 9, 10}},
        {"recettes", Make<QLMUserListeRecettes>(), {{2, 100, true}, {5, 80, true}}, {6, 7}},
        {"affectations", Make<QLMUserAffectationsListe>(), {{1, 250, true}, {3, 100, true}}, {2}},
        {"affaires", Make<QLMUserAffairesListe>(), {{1, 250, true}, {2, 0, false}, {3, 80, true}}, {}},
        {"postes", Make<QLMUserPostesListe>(), {{1, 250, true}, {2, 80, true}, {3, 300, true}}, {}},
        {"tiers", Make<QLMUserListeAllTiers>(), {{1, 0, true}, {4, 0, true}, {5, 0, true}, {9, 0, true}, {18, 0, true}},
         {2, 3, 44}},
        {"articles", Make<QLMUserListeArticles>(),
         {{1, 0, true}, {2, 0, true}, {3, 0, true}, {4, 0, false}, {6, 0, false}, {7, 0, false}, {8, 0, true},
          {9, 0, true}, {10, 0, true}},
         {5, 11}},
    };
    // A row need not name every column of its list: "recettes" checks just two shown and two
    // hidden ones. Columns left out of both lists are not verified.
    for (const Case& c : cases) {
        std::unique_ptr<QLMUserListe> list = c.make(group);
        list->SetDataProvider();
        for (const Shown& shown : c.shown) {
            CPDataColumnInfo info;
            ASSERT_TRUE(list->GetColumnInfo(shown.id, info)) << c.name << " " << shown.id;
            EXPECT_TRUE(info.visibleByDefault) << c.name << " " << shown.id;
            if (shown.width != 0) {
                EXPECT_EQ(info.width, shown.width) << c.name << " " << shown.id;
            }
            // The alignment bits are masked out of the style and must be 0 for a left-aligned
            // column and 1 for the others, such as the amounts.
            EXPECT_EQ(info.style & kCPListAlignMask, shown.left ? 0 : 1) << c.name << " " << shown.id;
        }
        for (CPListHeaderColumnID id : c.hidden) {
            CPDataColumnInfo info;
            // A hidden column must still exist in the list; it is merely not shown by default.
            ASSERT_TRUE(list->GetColumnInfo(id, info)) << c.name << " " << id;
            EXPECT_FALSE(info.visibleByDefault) << c.name << " " << id;
        }
    }
    // The budget items' third column, after the schema's two.
    QLMUserPostesListe postes(group);
    postes.SetDataProvider();
    CPDataViewerDataProvider& provider = *postes.GetProvider();
    // Guards the positional reads below: the columns are numbered from 1 and the one of interest
    // is expected in third place.
    ASSERT_GE(provider.CountColumns(), 3);
    EXPECT_EQ(provider.GetColumnId(3), QLMUserPostesListe::kCategoriesColumn);
    Str255 title;
    EXPECT_EQ(CPPStringToUTF8String(provider.GetColumnTitle(3, title)), "Cat\xC3\xA9gories");
}

TEST_F(QLMUserListesTest, TheThirdPartysTypeColumnNamesTheFiveTypesAndLeavesOtherValuesAsNumbers)
{
    const char* names[] = {"T0", "T1", "T2", "T3", "T4", "T5", "T6"};
    // The values 0 and 6 lie just outside the five named types, so both ends of the range are
    // tested along with the names.
    for (uint8_t type = 0; type <= 6; ++type) {
        UserTiers tiers;
        InitUserTiers(tiers);
        tiers.Set(UserTiers::type, type);
        // Colour 2 goes to one record and 99 to the others, so that the colour column can be read
        // for a colour the group has and for one it lacks.
        tiers.Set(UserTiers::colorID, int16_t(type == 1 ? 2 : 99));
        AddGroupRecord(*group.GetTiersSet(), names[type], tiers);
    }
    QLMUserListeAllTiers list(group);
    std::map<std::string, std::string> types = TypesByName(list);
    const std::map<std::string, std::string> expected{
        {"T0", "0"},           {"T1", "Client"},  {"T2", "Fournisseur"}, {"T3", "Employ\xC3\xA9"},
        {"T4", "Autre tiers"}, {"T5", "Associ\xC3\xA9"}, {"T6", "6"}};
    // Comparing whole maps also proves that there are exactly seven lines, one for each type value
    // added.
    EXPECT_EQ(types, expected);
    // The colour column: the group's colour name, a colour the group lacks as its number.
    CPRGBColor colour;
    Str255 colourName{};
    // A precondition for the colour check: if the group had no named colour 2, the comparison with
    // the cell would prove nothing.
    ASSERT_TRUE(group.GetColor(2, colour, colourName) && colourName[0] != 0);
    // The lines are still loaded from TypesByName, so the cells can be read directly. Column 44 is
    // hidden by default and still gives its text.
    for (uint32_t line = 1; line <= list.CountLinesLoaded(); ++line) {
        Str255 name, text;
        list.GetCellText(int32_t(line), 1, name);
        list.GetCellText(int32_t(line), 44, text);
        if (CPPStringView(name) == "T1") {
            EXPECT_EQ(CPPStringView(text), CPPStringView(colourName));
        }
        if (CPPStringView(name) == "T2") {
            EXPECT_EQ(CPPStringView(text), "99");
        }
    }
}

TEST_F(QLMUserListesTest, TheTypeColumnReadsTheKindOfTheCategory)
{
    CPResourceSet& set = *group.GetCategoriesSet();
    const char* names[] = {"Aucun", "Loyer", "Ventes", "Livret"};
    // Type 0 stands for a category whose kind is not set; 1, 2 and 3 are the three kinds that have
    // a word.
    for (uint8_t type = 0; type <= 3; ++type) {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, type);
        AddGroupRecord(set, names[type], c);
    }
    QLMUserListeAllCategories list(group);
    std::map<std::string, std::string> types = TypesByName(list);
    // A name missing from the map would read as an empty text, so these comparisons also fail when
    // a line was not loaded.
    EXPECT_EQ(types["Loyer"], "D\xC3\xA9pense");
    EXPECT_EQ(types["Ventes"], "Recette");
    EXPECT_EQ(types["Livret"], "Epargne");
    // Not set: the schema's own text, no word of the three.
    for (const char* word : {"D\xC3\xA9pense", "Recette", "Epargne"})
        EXPECT_NE(types["Aucun"], word);
}

TEST_F(QLMUserListesTest, NoToTheAccountsQuestionRenamesInTheGroupOnly)
{
    CPTemporaryFolder temp;
    QLMTestCompte atelier(&container, &group, "Atelier");
    atelier.fFolder = temp.Path().string() + "/";
    CPFileSpec spec;
    atelier.GetFileSpec(spec);
    std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
    container.files[CPFileSpecToUTF8Path(spec)] = &atelier;
    group.AddCompte(spec, 0);
    AddRecord(*atelier.GetCategoriesSet(), "Loyers");
    const ResID id = AddRecord(*group.GetCategoriesSet(), "Loyers");
    QLMUserListeAllCategories list(group);
    list.SetDataProvider();

    // Built after the fixture's presenter, and it is the one that receives the questions: the test
    // counts them in script.asked.
    ScriptedPresenter script;
    script.typed = "Loyer";
    script.answers = {false};
    // Taken before the rename so that the last check can compare. After a no, the account must not
    // even be opened, and not merely be left unchanged.
    const int openings = container.openings;
    EXPECT_TRUE(list.RenameItemWithId(id));
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(CPPStringToUTF8String(CPPString(script.asked[1].c_str()).GetPtr()),
              "Voulez-vous mettre \xC3\xA0 jour tous les comptes du groupe ?");
    // The same id under the new name: the group's record was renamed in place, while the account
    // below keeps "Loyers".
    EXPECT_EQ(IdOf(*group.GetCategoriesSet(), "Loyer"), id);
    EXPECT_TRUE(Holds(*atelier.GetCategoriesSet(), "Loyers"));
    EXPECT_FALSE(Holds(*atelier.GetCategoriesSet(), "Loyer"));
    EXPECT_EQ(container.openings, openings);
}

// The chooser answered by the test: the ids it was given, the ids it gives.
class ChosenPostes : public QLMUserPostesListe {
public:
    using QLMUserPostesListe::QLMUserPostesListe;
    bool ChooseCategories(ConstStringPtr title, std::vector<ResID>& ids) override
    {
        titles.emplace_back(CPPStringView(title));
        // The ids offered are recorded before the confirmation is tested, so a cancelled choice
        // counts in given as well. On cancel ids is left untouched, and answer replaces it
        // otherwise.
        given.push_back(ids);
        if (!confirm)
            return false;
        ids = answer;
        return true;
    }
    // The item's editor, as the list's edit command opens it.
    bool EditItemsWithIds(const CPDataIdArray& ids) override
    {
        // Records how many items the edit was asked for and opens nothing, so a test can tell a
        // click that edits from one that chooses categories.
        edited.push_back(ids.GetCount());
        return true;
    }
    std::vector<std::string> titles;
    std::vector<std::vector<ResID>> given;
    std::vector<ResID> answer;
    std::vector<uint32_t> edited;
    bool confirm = true;
};

TEST_F(QLMUserListesTest, ABudgetItemsCategoriesAreChosenAndTakenFromAnyOther)
{
    // The cast is to a reference, so a set of another type throws std::bad_cast instead of giving
    // a null pointer.
    auto& postes = dynamic_cast<QLMUserPostesSet&>(*group.GetPostesSet());
    // Creates a budget item without any category; the categories are attached afterwards through
    // MoveEntryAfter.
    const auto addPoste = [&](const char* name) {
        Poste header;
        InitPoste(header);
        Str255 text;
        ResID id = 0;
        postes.AddRecordWithItems(0, CPUTF8StringToPString(name, text), header, {}, id);
        return id;
    };
    const ResID a = addPoste("Logement"), b = addPoste("Banque");
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID loyer = AddRecord(categories, "Loyer"), frais = AddRecord(categories, "Frais"),
                eau = AddRecord(categories, "Eau");
    // Puts the category under the given item, as the texts read below confirm: "Frais" under
    // "Banque" and "Eau" under "Logement".
    postes.MoveEntryAfter(frais, b);
    postes.MoveEntryAfter(eau, a);

    ChosenPostes list(group);
    list.SetDataProvider();
    list.LoadLines();
    // Finds the line that shows a record by going from line to index to id. Lines start at 1, so 0
    // is free to mean that the item is not shown.
    const auto lineOf = [&](ResID poste) {
        for (uint32_t line = 1; line <= list.CountLinesLoaded(); ++line)
            if (ResID(list.GetProvider()->GetIdAt(int32_t(list.GetIndexAtLine(line)))) == poste)
                return int32_t(line);
        return int32_t(0);
    };
    const auto shown = [&](ResID poste) {
        Str255 text;
        // Sets the length to 0 first, so that a cell nobody fills reads as empty rather than as
        // leftover bytes.
        text[0] = 0;
        list.GetCellText(lineOf(poste), QLMUserPostesListe::kCategoriesColumn, text);
        return std::string(CPPStringView(text));
    };
    ASSERT_NE(lineOf(a), 0);
    EXPECT_EQ(shown(a), "Eau");
    EXPECT_EQ(shown(b), "Frais");

    // "Frais" of B chosen for A beside "Loyer"; "Eau", no longer chosen, belongs to none.
    list.answer = {loyer, frais};
    EXPECT_TRUE(list.ChooseCategoriesOf(a));
    ASSERT_EQ(list.given.size(), 1u);
    // The chooser opens with the item's current categories, here "Eau" alone, and with the item's
    // name as its title.
    EXPECT_EQ(list.given[0], std::vector<ResID>{eau});
    EXPECT_EQ(list.titles[0], "Logement");
    std::vector<ResID> ofA = list.CategoriesOf(a);
    // Sorted because the order of the categories is not part of the check. The expected list
    // relies on "Loyer" having been created before "Frais" and so holding the lower id.
    std::sort(ofA.begin(), ofA.end());
    EXPECT_EQ(ofA, (std::vector<ResID>{loyer, frais}));
    EXPECT_TRUE(list.CategoriesOf(b).empty());
    EXPECT_EQ(shown(b), "");
    ResID parent = 99;
    // Belonging to no item may show in two ways, either no parent found or a parent id of 0, and
    // both are accepted.
    EXPECT_FALSE(postes.FindParentOfSubItem(eau, parent) && parent != 0);

    // Cancelled: nothing moves; confirmed empty: every category let go.
    list.confirm = false;
    // A cancelled choice answers false, and "Logement" keeps its two categories even though the
    // chooser was shown.
    EXPECT_FALSE(list.ChooseCategoriesOf(a));
    EXPECT_EQ(list.CategoriesOf(a).size(), 2u);
    list.confirm = true;
    list.answer = {};
    // A double click in the column chooses too, and opens no editor.
    EXPECT_TRUE(list.ClickCell(lineOf(a), QLMUserPostesListe::kCategoriesColumn, Point{0, 0}, true, 0));
    EXPECT_TRUE(list.CategoriesOf(a).empty());
    // Three choosers so far: the confirmed one, the cancelled one and the one opened by the double
    // click.
    EXPECT_EQ(list.given.size(), 3u);

    // The command: enabled for one selected line of the list's view.
    CPRecordingListFactory factory;
    CPDataViewerListView view(list, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    CPDataItemArray one;
    // The selection takes data indexes, so the line number is converted first.
    one.AddItem(list.GetIndexAtLine(uint32_t(lineOf(b))));
    list.SelectIndexes(one);
    bool enabled = false, marked = false;
    ASSERT_TRUE(list.GetCommandStatus(kQLMAssociatedCategoriesCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    list.answer = {eau};
    EXPECT_TRUE(list.DoCommand(kQLMAssociatedCategoriesCommand));
    EXPECT_EQ(list.CategoriesOf(b), std::vector<ResID>{eau});

    // The window's double-click reaches the list view's line at a point of the
    // row: in "Catégories" it lists the categories and opens no editor; in
    // "Nom" it opens the item's editor and lists nothing.
    CPListHeader& header = view.GetHeader();
    // Gives a horizontal position 5 units inside the column's left edge, or -1 when the header
    // does not show the column. The assertion below relies on that -1.
    const auto xOf = [&](CPListHeaderColumnID id) {
        for (uint32_t column = 1; column <= header.CountColumns(); ++column)
            if (header.GetColumnId(column) == id)
                return int16_t(header.GetColumnLeft(column) + 5);
        return int16_t(-1);
    };
    ASSERT_GE(xOf(QLMUserPostesListe::kCategoriesColumn), 0);
    list.given.clear();
    list.edited.clear();
    list.answer = {loyer};
    // ClickLine counts lines from 0 while lineOf counts from 1, hence the subtraction. The column
    // is picked by the second coordinate of the point.
    view.ClickLine(lineOf(b) - 1, Point{5, xOf(QLMUserPostesListe::kCategoriesColumn)}, true, 0);
    EXPECT_EQ(list.given.size(), 1u);
    EXPECT_TRUE(list.edited.empty());
    EXPECT_EQ(list.CategoriesOf(b), std::vector<ResID>{loyer});
    list.given.clear();
    view.ClickLine(lineOf(b) - 1, Point{5, xOf(1)}, true, 0);
    EXPECT_TRUE(list.given.empty());
    // One edit request, for one item: the double click in column 1 reaches the editor and leaves
    // the categories alone.
    EXPECT_EQ(list.edited, std::vector<uint32_t>{1});
}

// The families answered by the test, and the details they open.
class ChosenFamilles : public QLMUserFamillesListe {
public:
    using QLMUserFamillesListe::QLMUserFamillesListe;
    bool ChooseCategories(ConstStringPtr, std::vector<ResID>& ids) override
    {
        // Keeps the ids the chooser was opened with before the next line replaces them by the
        // scripted answer. Unlike the budget items' double, this one has no cancel.
        given.push_back(ids);
        ids = answer;
        return true;
    }
    std::vector<std::vector<ResID>> given;
    std::vector<ResID> answer;
};

// The details the lists open: the kind and the record of each filter made.
class RecordDetails : public QLMUserDetails {
public:
    // The selection methods and OpenUserDetail refuse with false, as these tests go through
    // MakeRecordFilter and NewUserDetail.
    bool BuildSelection(QLMUserPreferences&, const QLMSelectionMask&, std::vector<unsigned char>&) override
    {
        return false;
    }
    bool ReadSelection(QLMUserPreferences&, const std::vector<unsigned char>&, QLMSelectionMask&) override
    {
        return false;
    }
    bool OpenUserDetail(QLMUserPreferences&, bool, int16_t, const std::vector<unsigned char>&, ConstStringPtr) override
    {
        return false;
    }
    // Notes the kind and the record, then hands a new, empty filter to the caller. NewUserDetail
    // receives a filter and frees it, so ownership passes through the code under test between the
    // two.
    CPCellViewer* MakeRecordFilter(QLMUserPreferences&, QLMUserRecordDetail kind, ResID id) override
    {
        struct Filter : CPCellViewer {};
        made.push_back({kind, id});
        return new Filter;
    }
    bool NewUserDetail(QLMUserPreferences&, CPCellViewer* filter, CPModelObject*, const QLMAmountDetailRequest&) override
    {
        // Takes ownership of the filter and releases it at once, then counts the opening. Having
        // made and opened separately lets a test tell a filter that was built from a detail that
        // was really opened.
        delete filter;
        ++opened;
        return true;
    }
    std::vector<std::pair<QLMUserRecordDetail, ResID>> made;
    int opened = 0;
};

TEST_F(QLMUserListesTest, FamiliesGatherCategoriesEachInOneFamily)
{
    CPResourceSet& families = *group.GetFamiliesSet();
    const ResID travaux = AddRecord(families, "Travaux"), bureau = AddRecord(families, "Bureau");
    CPResourceSet& categories = *group.GetCategoriesSet();
    // Names long enough together to pass 255 characters.
    std::vector<ResID> many;
    // Twelve names of 34 characters, 24 letters and " categorie", joined by 11 separators of 2
    // characters, make 12 * 34 + 11 * 2 = 430 characters, well past the 255 a Str255 can hold.
    for (char c = 'A'; c <= 'L'; ++c)
        many.push_back(AddRecord(categories, (std::string(24, c) + " categorie").c_str()));

    ChosenFamilles list(group);
    list.SetDataProvider();
    list.LoadLines();
    const auto lineOf = [&](ResID famille) {
        for (uint32_t line = 1; line <= list.CountLinesLoaded(); ++line)
            if (ResID(list.GetProvider()->GetIdAt(int32_t(list.GetIndexAtLine(line)))) == famille)
                return int32_t(line);
        return int32_t(0);
    };
    const auto shown = [&](ResID famille) {
        Str255 text;
        text[0] = 0;
        list.GetCellText(lineOf(famille), QLMUserFamillesListe::kCategoriesColumn, text);
        return std::string(CPPStringView(text));
    };
    ASSERT_NE(lineOf(travaux), 0);
    EXPECT_EQ(shown(travaux), "");
    Str255 title;
    EXPECT_EQ(CPPStringToUTF8String(list.GetProvider()->GetColumnTitle(4, title)), "Cat\xC3\xA9gories");
    CPDataColumnInfo info;
    ASSERT_TRUE(list.GetColumnInfo(3, info));
    EXPECT_FALSE(info.visibleByDefault); // the colour

    list.answer = {many[0], many[1]};
    ASSERT_TRUE(list.ChooseCategoriesOf(travaux));
    EXPECT_EQ(shown(travaux), std::string(24, 'A') + " categorie, " + std::string(24, 'B') + " categorie");
    // Chosen for the second family, a category leaves the first.
    list.answer = {many[1]};
    ASSERT_TRUE(list.ChooseCategoriesOf(bureau));
    // A category belongs to one family at a time: giving the second one to "Bureau" takes it from
    // "Travaux", which keeps the first.
    EXPECT_EQ(list.CategoriesOf(travaux), std::vector<ResID>{many[0]});
    EXPECT_EQ(list.CategoriesOf(bureau), std::vector<ResID>{many[1]});
    // Cut at 255 characters.
    list.answer = many;
    ASSERT_TRUE(list.ChooseCategoriesOf(travaux));
    EXPECT_EQ(shown(travaux).size(), 255u);
    // The first 35 characters are one full name of 34 and the comma after it: the text is cut at
    // its end and its beginning stays intact.
    EXPECT_EQ(shown(travaux).substr(0, 35), std::string(24, 'A') + " categorie,");
    // The twelve categories chosen for "Travaux" include the one "Bureau" held, so that family
    // ends up empty.
    EXPECT_TRUE(list.CategoriesOf(bureau).empty());
    // Confirming none detaches them all.
    list.answer = {};
    ASSERT_TRUE(list.ChooseCategoriesOf(travaux));
    EXPECT_TRUE(list.CategoriesOf(travaux).empty());
    EXPECT_EQ(shown(travaux), "");

    // The detail of a line: its family's operations.
    RecordDetails details;
    // The details are set for the whole program and the call returns the earlier ones. They are
    // put back right after the opening, before the local double is destroyed.
    QLMUserDetails* previous = QLMSetUserDetails(&details);
    EXPECT_TRUE(list.OpenDetail(lineOf(bureau)));
    QLMSetUserDetails(previous);
    // "Bureau" has no category left at this point, and its line still opens a detail, on the
    // family's own id.
    EXPECT_EQ(details.made, (std::vector<std::pair<QLMUserRecordDetail, ResID>>{{QLMUserRecordDetail::kFamille, bureau}}));
    EXPECT_EQ(details.opened, 1);
}

// "Détail" of a chosen line, enabled with the group's details there, opens the operations of the line's record on
// its kind's filter in the lists whose records have one; the directories and the articles (whose display answers
// it) open none, and leave it disabled.
TEST_F(QLMUserListesTest, TheDetailOfALineIsOfferedWhereItOpensTheRecordsOperations)
{
    using Made = std::vector<std::pair<QLMUserRecordDetail, ResID>>;
    const struct {
        const char* name;
        MakeList make;
        CPResourceSet* set;
        bool opens;
        // Read in the rows that open a detail; the others leave it at {}.
        QLMUserRecordDetail kind;
    } cases[] = {
        {"categories", Make<QLMUserListeAllCategories>(), group.GetCategoriesSet(), true, QLMUserRecordDetail::kCategorie},
        {"allocations", Make<QLMUserAffectationsListe>(), group.GetAffectationsSet(), true,
         QLMUserRecordDetail::kAffectation},
        {"budget items", Make<QLMUserPostesListe>(), group.GetPostesSet(), true, QLMUserRecordDetail::kPoste},
        {"families", Make<QLMUserFamillesListe>(), group.GetFamiliesSet(), true, QLMUserRecordDetail::kFamille},
        {"directories", Make<QLMUserListeRepertoires>(), group.GetExternLinksSet(), false, {}},
        {"articles", Make<QLMUserListeArticles>(), group.GetArticlesSet(), false, {}},
    };
    RecordDetails details;
    QLMUserDetails* previous = QLMSetUserDetails(&details);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.set, nullptr);
        const ResID id = AddRecord(*c.set, "Essai");
        std::unique_ptr<QLMUserListe> list = c.make(group);
        list->SetDataProvider();
        list->LoadLines();
        CPRecordingListFactory factory;
        CPDataViewerListView view(*list, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
        // The command must be known to each list of the table, even where it stays disabled, so
        // the return value is checked on each call and the flag is handed back.
        const auto offered = [&] {
            bool enabled = false, marked = false;
            EXPECT_TRUE(list->GetCommandStatus(9050, enabled, marked));
            return enabled;
        };
        EXPECT_FALSE(offered()) << "no line chosen";
        CPDataItemArray one;
        one.AddItem(uint32_t(list->GetProvider()->GetIndexOfId(uint32_t(id))));
        list->SelectIndexes(one);
        EXPECT_EQ(offered(), c.opens);
        // Cleared for each row so that the comparison sees this row's filter alone. opened is left
        // to add up over the rows and is checked once at the end.
        details.made.clear();
        if (c.opens) {
            EXPECT_TRUE(list->DoCommand(9050));
            EXPECT_EQ(details.made, (Made{{c.kind, id}}));
            // With the same line still selected, taking the details away must disable the command.
            // They are put back straight after for the next row.
            QLMSetUserDetails(nullptr);
            EXPECT_FALSE(offered()) << "nowhere to open it";
            QLMSetUserDetails(&details);
        }
    }
    QLMSetUserDetails(previous);
    // Four rows open a detail, one opening each: categories, allocations, budget items and
    // families.
    EXPECT_EQ(details.opened, 4);
}

TEST_F(QLMUserListesTest, ADealsLineOpensItsOperationsOnTheEntrysFilterAndADeclinedUpdateRenamesTheGroupsAlone)
{
    CPTemporaryFolder temp;
    QLMTestCompte atelier(&container, &group, "Atelier");
    atelier.fFolder = temp.Path().string() + "/";
    CPFileSpec spec;
    atelier.GetFileSpec(spec);
    std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
    container.files[CPFileSpecToUTF8Path(spec)] = &atelier;
    group.AddCompte(spec, 0);
    AddRecord(*atelier.GetAffairesSet(), "Chantier");
    const ResID chantier = AddRecord(*group.GetAffairesSet(), "Chantier");
    QLMUserAffairesListe list(group);
    list.SetDataProvider();

    // Its own name again: no question after the prompt, nothing renamed.
    ScriptedPresenter script;
    script.typed = "Chantier";
    // Typing the name the deal already bears answers false after the prompt alone, so neither the
    // merge nor the accounts' question comes up.
    EXPECT_FALSE(list.RenameItemWithId(chantier));
    EXPECT_EQ(script.asked.size(), 1u);
    script.asked.clear();
    // Declining the accounts' update renames the group's deal only.
    script.typed = "Chantier Nord";
    // The single no goes to the accounts' question, since the name prompt does not draw on these
    // answers and the new name has no namesake.
    script.answers = {false};
    EXPECT_TRUE(list.RenameItemWithId(chantier));
    EXPECT_EQ(IdOf(*group.GetAffairesSet(), "Chantier Nord"), chantier);
    EXPECT_TRUE(Holds(*atelier.GetAffairesSet(), "Chantier"));

    // Opening its line: the entry's filter of that deal, in the group's details.
    static std::vector<ResID> made;
    // made is static so that the lambda below can use it without a capture. It would keep its
    // contents if the test ran again in the same process, hence the clearing.
    made.clear();
    const auto previousMaker = QLMUserAffairesListe::SetFilterMaker([](QLMUserPreferences&, ResID id) -> CPCellViewer* {
        struct Filter : CPCellViewer {};
        made.push_back(id);
        return new Filter;
    });
    RecordDetails details;
    QLMUserDetails* previous = QLMSetUserDetails(&details);
    script.answers = {false};
    // OpenDetailAt takes a data index, found here from the record's id. The group holds a single
    // deal, so the index after it matches no line.
    const uint32_t index = uint32_t(list.GetProvider()->GetIndexOfId(uint32_t(chantier)));
    EXPECT_TRUE(list.OpenDetailAt(index));
    EXPECT_FALSE(list.OpenDetailAt(index + 1)) << "no such line";
    QLMUserAffairesListe::SetFilterMaker(nullptr);
    EXPECT_FALSE(list.OpenDetailAt(index)) << "no filter without the entry's maker";
    QLMUserAffairesListe::SetFilterMaker(previousMaker);
    QLMSetUserDetails(previous);
    // One filter in total: neither the missing line nor the call without a maker built one.
    EXPECT_EQ(made, std::vector<ResID>{chantier});
    EXPECT_EQ(details.opened, 1);
}

// A third party's contact link with nothing to open says so, naming it; "Détail" opens its operations on the
// entry's filter, in the group's details.
TEST_F(QLMUserListesTest, AContactWithNothingToOpenIsSaidAndTheDetailOpensTheThirdPartysOperations)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    tiers.Set(UserTiers::type, 2);
    const ResID dubois = AddGroupRecord(*group.GetTiersSet(), "Minoterie Dubois", tiers);
    // The e-mail is set after the first record was stored, so "Minoterie Dubois" has no contact
    // details and "Emballages Petit" has an address. The type, 2, carries over to both.
    tiers.SetText(UserTiers::email, std::string_view("petit@example.org"));
    AddGroupRecord(*group.GetTiersSet(), "Emballages Petit", tiers);
    QLMUserListeFournisseurs suppliers(group);
    suppliers.SetDataProvider();
    suppliers.LoadLines();
    CPRecordingListFactory factory;
    CPDataViewerListView view(suppliers, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    CPDataItemArray one;
    one.AddItem(uint32_t(suppliers.GetProvider()->GetIndexOfId(uint32_t(dubois))));
    suppliers.SelectIndexes(one);
    const struct {
        CPCommandID command;
        const char* said;
    } cases[] = {{604, "Le tiers Minoterie Dubois n'a pas d'email !"},
                 {605, "Le tiers Minoterie Dubois n'a pas de site web !"},
                 {606, "Le tiers Minoterie Dubois n'a pas de numéro de téléphone !"},
                 {607, "Le tiers Minoterie Dubois n'a pas de numéro de portable !"}};
    for (const auto& c : cases) {
        presenter.shown.clear();
        bool enabled = false, marked = false;
        ASSERT_TRUE(suppliers.GetCommandStatus(c.command, enabled, marked));
        // The link stays enabled although there is nothing to open; the message is what tells the
        // user which detail is missing and for whom.
        EXPECT_TRUE(enabled) << c.command;
        EXPECT_TRUE(suppliers.DoCommand(c.command));
        ASSERT_EQ(presenter.shown.size(), 1u) << c.command;
        // The message is recorded in Mac Roman and is converted before it is compared with the
        // UTF-8 text.
        EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]), c.said);
    }

    static std::vector<ResID> made;
    made.clear();
    const auto previousMaker = QLMUserListeTiers::SetFilterMaker([](QLMUserPreferences&, ResID id) -> CPCellViewer* {
        struct Filter : CPCellViewer {};
        made.push_back(id);
        return new Filter;
    });
    RecordDetails details;
    QLMUserDetails* previous = QLMSetUserDetails(&details);
    bool enabled = false, marked = false;
    EXPECT_TRUE(suppliers.GetCommandStatus(9050, enabled, marked) && enabled);
    EXPECT_TRUE(suppliers.DoCommand(9050));
    // The maker and the details are both put back before the checks, since they outlast the list
    // and would otherwise reach later tests.
    QLMUserListeTiers::SetFilterMaker(previousMaker);
    QLMSetUserDetails(previous);
    EXPECT_EQ(made, std::vector<ResID>{dubois});
    EXPECT_EQ(details.opened, 1);
}

// The catalogue's line menu gives the selected articles a VAT rate: with "Oui" the price with VAT is kept (both
// steps rounded to the cent), with "Non" or without an old rate to start from the price stays.
TEST_F(QLMUserListesTest, AnArticlesNewRateKeepsItsPriceWithVATOnlyWhenAsked)
{
    CPResourceSet& rates = *group.GetTauxTVASet();
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, 20.0);
    const ResID normal = AddGroupRecord(rates, "Normal", rate);
    rate.Set(TauxTVA::taux, 10.0);
    const ResID reduit = AddGroupRecord(rates, "Réduit", rate);
    rate.Set(TauxTVA::taux, 5.5);
    const ResID gone = AddGroupRecord(rates, "Ancien", rate);
    // The id stays in use after the deletion: one case gives it to an article, which then refers
    // to a rate that no longer exists.
    rates.DeleteResource(gone);
    struct Case {
        const char* what;
        double pu;
        ResID from, to;
        bool yes;
        // First row: 100.00 at 20 % is 120.00 with VAT, and 120.00 / 1.10 = 109.0909, rounded to
        // 109.09. Third row: 10.004 * 1.20 = 12.0048, rounded to 12.00, and 12.00 / 1.20 = 10.00,
        // so even an unchanged rate can alter a price that has more than two decimals.
        double expected;
    } cases[] = {
        {"20 % to 10 %, Oui", 100.0, normal, reduit, true, 109.09},
        {"20 % to 10 %, Non", 100.0, normal, reduit, false, 100.0},
        {"the same rate rounds", 10.004, normal, normal, true, 10.0},
        {"no rate before", 100.0, 0, reduit, true, 100.0},
        {"a rate since deleted", 100.0, gone, reduit, true, 100.0},
    };
    CPResourceSet& articles = *group.GetArticlesSet();
    for (const Case& c : cases) {
        Article article;
        InitArticle(article);
        article.Set(Article::pu, c.pu);
        article.Set(Article::tva, int16_t(c.from));
        const ResID id = AddGroupRecord(articles, "Stylo", article);
        QLMUserListeArticles list(group);
        list.SetDataProvider();
        list.LoadLines();
        CPRecordingListFactory factory;
        CPDataViewerListView view(list, nullptr, nullptr, 1, 0, 0, 300, 200, 0);
        CPDataItemArray line;
        line.AddItem(uint32_t(list.GetProvider()->GetIndexOfId(uint32_t(id))));
        list.SelectIndexes(line);
        presenter.asked.clear();
        presenter.answer = c.yes;
        EXPECT_TRUE(list.SetTauxTVA(c.to)) << c.what;
        // The question comes up in each case, even when the article has no usable old rate and the
        // price will stay whatever the answer.
        ASSERT_EQ(presenter.asked.size(), 1u) << c.what;
        EXPECT_EQ(presenter.asked[0], "Voulez-vous recalculer le prix HT pour conserver le prix TTC ?") << c.what;
        ASSERT_TRUE(articles.TryReadResource(id, &article, int32_t(sizeof(article)))) << c.what;
        EXPECT_DOUBLE_EQ(article.Get(Article::pu), c.expected) << c.what;
        // The new rate is stored whatever the answer: "Non" keeps the price before tax but does
        // not cancel the change of rate.
        EXPECT_EQ(article.Get(Article::tva), int16_t(c.to)) << c.what;
        // Removed so that the next case starts with its own "Stylo" as the only article.
        articles.DeleteResource(id);
    }
}

TEST_F(QLMUserListesTest, TheCatalogueAsksForASelectionRenamesThroughTheGroupAndOffersCategoriesAndRates)
{
    CPResourceSet& articles = *group.GetArticlesSet();
    Article article;
    InitArticle(article);
    article.Set(Article::pu, 12.5);
    const ResID stylo = AddGroupRecord(articles, "Stylo", article);
    const ResID crayon = AddGroupRecord(articles, "Crayon", article);
    const ResID fournitures = AddRecord(*group.GetCategoriesSet(), "Fournitures");
    QLMUserListeArticles list(group);
    list.SetDataProvider();
    list.LoadLines();
    CPRecordingListFactory factory;
    CPDataViewerListView view(list, nullptr, nullptr, 1, 0, 0, 300, 200, 0);

    // Nothing selected: told, no question, no record changed.
    presenter.answer = true;
    // Both calls refuse before asking or writing anything, and each shows the same message, hence
    // the two messages expected below.
    EXPECT_FALSE(list.SetTauxTVA(1));
    EXPECT_FALSE(list.SetCategory(fournitures));
    EXPECT_TRUE(presenter.asked.empty());
    ASSERT_EQ(presenter.shown.size(), 2u);
    Str255 expected;
    CPUTF8StringToPString("Vous devez sélectionner au moins un article.", expected);
    // Here the expected text is converted to the presenter's encoding, and the raw bytes are
    // compared.
    EXPECT_EQ(presenter.shown[1], std::string(CPPStringView(expected)));
    CPDataItemArray both;
    for (ResID id : {stylo, crayon})
        both.AddItem(uint32_t(list.GetProvider()->GetIndexOfId(uint32_t(id))));
    list.SelectIndexes(both);
    EXPECT_TRUE(list.SetCategory(fournitures));
    for (ResID id : {stylo, crayon}) {
        ASSERT_TRUE(articles.TryReadResource(id, &article, int32_t(sizeof(article))));
        EXPECT_EQ(article.Get(Article::categorie), int16_t(fournitures));
        // Setting the category must rewrite one field of the record: the price of 12.5 given at
        // creation has to be there still.
        EXPECT_DOUBLE_EQ(article.Get(Article::pu), 12.5) << "the rest kept";
    }

    // The line menu: the categories and the rates, no contact entries nor the accounts' update.
    const QLMDataViewerMenuPlan plan = list.PlanContextMenu();
    EXPECT_NE(std::find(plan.begin(), plan.end(), -1), plan.end());
    EXPECT_NE(std::find(plan.begin(), plan.end(), -2), plan.end());
    for (CPCommandID absent : {603, 604, 605, 606, 607, 9051})
        EXPECT_EQ(std::find(plan.begin(), plan.end(), absent), plan.end()) << absent;

    // Renaming: a namesake (its own name too) is asked about first; "Annuler" (here at the name) keeps both.
    struct Rename {
        ResID id;
        const char* typed;
        bool confirm;
        // The number of questions tells how far a rename went: 1 when it stops at the name or the
        // name is free, 2 when a namesake must be confirmed.
        size_t questions;
        std::vector<std::string> names;
    } renames[] = {
        {stylo, "Stylo", true, 2, {"Crayon", "Stylo"}},
        {stylo, "Crayon", false, 1, {"Crayon", "Stylo"}},
        {stylo, "Stylo bille", true, 1, {"Crayon", "Stylo bille"}},
        {crayon, "Stylo bille", true, 2, {"Stylo bille"}},
    };
    // The rows run in sequence on the same two articles. The third leaves "Stylo bille" and
    // "Crayon", and the fourth renames "Crayon" onto "Stylo bille", after which one article
    // remains.
    for (const Rename& r : renames) {
        presenter.asked.clear();
        presenter.typed = r.typed;
        presenter.answer = r.confirm;
        list.RenameItemWithId(r.id);
        EXPECT_EQ(presenter.asked.size(), r.questions) << r.typed;
        std::vector<std::string> names;
        for (int16_t i = 1; i <= articles.CountResources(); ++i) {
            Str255 name;
            names.emplace_back(CPPStringView(articles.GetNameAtIndex(i, name)));
        }
        // Sorted so that the comparison does not depend on the order in which the set returns its
        // names.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, r.names) << r.typed;
    }
}

// The catalogue's columns by default, and the directories' name alone (their password is no column).
TEST_F(QLMUserListesTest, TheCatalogueAndTheDirectoriesShowTheirDefaultColumns)
{
    QLMUserListeArticles articles(group);
    articles.SetDataProvider();
    struct Column {
        CPListHeaderColumnID id;
        const char* title;
        bool shown;
        // 0 is left, 1 is right-hand alignment for the price columns, and -1 means that the row
        // does not check the alignment.
        int alignment;
    } columns[] = {{1, "Désignation", true, 0},     {4, "Prix unitaire", true, 1}, {5, "Décimales", false, -1},
                   {7, "Eco participation", true, 1}, {8, "Taux", true, 0},          {11, "Couleur", false, 0}};
    for (const Column& c : columns) {
        CPDataColumnInfo info;
        ASSERT_TRUE(articles.GetColumnInfo(c.id, info)) << c.title;
        EXPECT_EQ(CPPStringToUTF8String(info.title), c.title);
        EXPECT_EQ(info.visibleByDefault, c.shown) << c.title;
        if (c.alignment >= 0) {
            EXPECT_EQ(CPListAlignment(info.style), c.alignment) << c.title;
        }
    }
    // The rate and the category show a record's name: as wide as the other names by default.
    CPDataColumnInfo reference;
    // Column 2 serves as the yardstick for columns 8 and 10, so the check follows its width if
    // that default changes.
    articles.GetColumnInfo(2, reference);
    for (CPListHeaderColumnID named : {8, 10}) {
        CPDataColumnInfo info;
        articles.GetColumnInfo(named, info);
        EXPECT_GE(info.width, reference.width) << named;
        // The maximum is checked as well: a column limited to less could not be widened again to
        // the size of the other names.
        EXPECT_GE(info.max, reference.width) << named;
    }
    CPDataColumnInfo designation;
    articles.GetColumnInfo(1, designation);
    EXPECT_EQ(designation.style & kCPListResizeMask, kCPListElastic) << "the designation takes the free width";

    QLMUserListeRepertoires directories(group);
    directories.SetDataProvider();
    ASSERT_NE(directories.GetProvider(), nullptr);
    // The exact count matters here: an extra column, such as one for the password, would fail even
    // if the nine below were right.
    EXPECT_EQ(directories.GetProvider()->CountColumns(), 9);
    const char* titles[] = {"Nom",         "Type",        "Options",     "Option spécifiques", "Paramètre 1",
                            "Paramètre 2", "Paramètre 3", "Paramètre 4", "Paramètre 5"};
    for (CPListHeaderColumnID id = 1; id <= 9; ++id) {
        CPDataColumnInfo info;
        ASSERT_TRUE(directories.GetColumnInfo(id, info)) << id;
        EXPECT_EQ(CPPStringToUTF8String(info.title), titles[id - 1]);
        // Column 1, the name, is the only one shown by default; the eight others exist and stay
        // hidden.
        EXPECT_EQ(info.visibleByDefault, id == 1) << id;
    }
}

} // namespace QLMUserListesTest
