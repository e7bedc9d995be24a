/*
 * Checks the third parties' set of a group together with what is tied to it: the external
 * identifiers' records, the subsets by kind, the documents naming a client and the directories.
 * Each test starts from a group opened by the fixture, changes records through a set and reads
 * them back, so it sees the stored state and the side effects of a write, rename, copy or
 * deletion. Scripted dialogs replace the real ones and must be installed before the group opens.
 * Counts of the identifier records show whether one was left behind or shared between two third
 * parties.
 */
#include "group/QLMUserTiersSet.h"

#include "group/QLMUserArticlesSet.h"
#include "group/QLMUserExternLinksSet.h"
#include "group/QLMUserRecordDialogs.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <vector>

namespace {

// The additions and deletions a set announces: (4, id) and (8, position).
class AddedDeleted : public CPListener {
public:
    explicit AddedDeleted(CPBroadcaster& b) { b.AddListener(this); }
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        // The data is read as an int16_t, so the message code, a null test and the subcode filter
        // come first: another message could carry something else.
        if (code == kCPResourceMessage && data && (subCode == kRsrcMsgAdded || subCode == kRsrcMsgDeleted))
            heard.push_back({subCode, *static_cast<int16_t*>(data)});
    }
    std::vector<std::pair<int32_t, int16_t>> heard;
};

// Each business dialog notes its kind and the amounts' decimals it was
// given; the third party's changes its identifier texts to the script's.
class BusinessDialogs : public QLMUserRecordDialogs {
public:
    bool RunTauxTVADialog(QLMUserPreferences&, StringPtr, TauxTVA&, int16_t decimals, bool) override
    {
        return Note("tva", decimals);
    }
    bool RunAffaireDialog(QLMUserPreferences&, StringPtr, UserAffaire&, bool) override
    {
        // -1 marks a dialog that receives no decimals, so that it cannot pass for a real count
        // such as 3.
        return Note("affaire", -1);
    }
    bool RunArticleDialog(QLMUserPreferences&, StringPtr, Article&, int16_t decimals, bool) override
    {
        return Note("article", decimals);
    }
    bool RunFamilleDialog(QLMUserPreferences&, StringPtr, UserCatFamily&) override
    {
        return Note("famille", -1);
    }
    bool RunImmobilisationDialog(QLMUserPreferences&, StringPtr, Immobilisation&, int16_t decimals, bool) override
    {
        return Note("immo", decimals);
    }
    bool RunExternLinkDialog(QLMUserPreferences&, StringPtr, QLMExternLink&) override { return Note("lien", -1); }
    bool RunDeclarationTVADialog(QLMUserPreferences&, DeclarationTVA&, StringPtr name) override
    {
        // The name is an output here: the declaration takes the one set by its dialog in place of
        // the one the caller proposed.
        CPSetPString(name, "2024 - 03");
        return Note("declaration", -1);
    }
    bool RunTiersDialog(QLMUserPreferences&, StringPtr, UserTiers& record, StringPtr person, StringPtr company,
                        bool) override
    {
        // Both texts go in and out through the same buffers, so what the set passed has to be
        // copied before the new texts overwrite it.
        shownPerson = std::string(CPPStringView(person));
        shownCompany = std::string(CPPStringView(company));
        CPSetPString(person, newPerson.c_str());
        CPSetPString(company, newCompany.c_str());
        record.SetText(UserTiers::telephone, std::string_view("0102030405"));
        return Note("tiers", -1);
    }
    // The dialogs make their changes before calling this, like a user who types and then cancels.
    // With a false answer the set has to drop what was already written.
    bool Note(const char* kind, int16_t decimals)
    {
        runs.push_back(std::string(kind) + " " + std::to_string(decimals));
        return answer;
    }

    std::vector<std::string> runs;
    bool answer = true;
    std::string shownPerson, shownCompany, newPerson, newCompany;
};

class TiersSetTest : public QLM3UserTest {
protected:
    // The comma expression sets recordDialogs before Open runs, so the group is opened with the
    // scripted dialogs already in place.
    TiersSetTest() : group((recordDialogs = &dialogs, Open(true))) {}

    QLMUserTiersSet& Tiers() { return static_cast<QLMUserTiersSet&>(*group->GetTiersSet()); }
    CPResourceSet& Ids() { return *group->GetExternIDSet(); }

    ResID Add(const char* name, uint8_t type, const char* nom = "", const char* prenom = "")
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        t.SetText(UserTiers::nom, std::string_view(nom));
        t.SetText(UserTiers::prenom, std::string_view(prenom));
        return AddGroupRecord(Tiers(), name, t);
    }
    // Names in the set's order, as UTF-8.
    std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        // Positions in a set start at 1, so the last one equals the count.
        for (int16_t i = 1; i <= Tiers().CountResources(); ++i)
            names.push_back(NameOf(Tiers(), Tiers().GetIdAtIndex(i, true)));
        return names;
    }
    // Gives the third party both identifiers.
    void SetIdentifiers(ResID id, const char* person, const char* company)
    {
        // The setters work on the identifier records through the store and on the references held
        // in t. So t is read first and written back last; without that write the stored record
        // would not point to its new identifiers. An empty text leaves no record.
        UserTiers t;
        Tiers().ReadRecord(id, t);
        QLMExternIDSetStore ids(&Ids());
        Str255 text;
        SetUserTiersPersonExternId(t, ids, CPSetPString(text, person));
        SetUserTiersCompanyExternId(t, ids, CPSetPString(text, company));
        Tiers().WriteRecord(id, t);
    }
    std::string Identifier(ResID id, bool person)
    {
        UserTiers t;
        Tiers().ReadRecord(id, t);
        Str255 text;
        QLMExternIDSetStore ids(&Ids());
        // The marker tells a missing identifier from one that exists with an empty text.
        if (!(person ? GetUserTiersPersonExternId(t, ids, text) : GetUserTiersCompanyExternId(t, ids, text)))
            return "<none>";
        return std::string(CPPStringView(text));
    }

    // Declared before group, so the dialogs exist when the constructor opens the group and are
    // destroyed only after it.
    BusinessDialogs dialogs;
    std::unique_ptr<QLM3UserPreferences> group;
};

TEST_F(TiersSetTest, TitlesAndTheSortByKindThenName)
{
    Str255 text;
    EXPECT_EQ(CPPStringToUTF8String(Tiers().GetItemsLabel(text)), "Tiers");
    EXPECT_EQ(CPPStringToUTF8String(Tiers().GetDefaultName(text)), "Nouveau tiers");
    {
        // The block ends the life of both subsets before the group they were built from is
        // replaced further down.
        QLMUserClientsSet clients(&Tiers());
        EXPECT_EQ(CPPStringToUTF8String(clients.GetDefaultName(text)), "Nouveau client");
        QLMUserEmployesSet employes(&Tiers());
        EXPECT_EQ(CPPStringToUTF8String(employes.GetItemsLabel(text)), "Tiers");
    }

    // Each record has a different kind. Yves (9) and Zoé (3) end up before Alain (1), which a sort
    // by name alone could not give. Bruno (2), Claire (5), Denis (4) and Émile (0) follow, so the
    // kinds are not ranked by their plain number.
    Add("\xC3\x89mile", 0);
    Add("Denis", 4);
    Add("Claire", 5);
    Add("Bruno", 2);
    Add("Alain", 1);
    Add("Zo\xC3\xA9", 3);
    Add("Yves", 9);
    Tiers().SortIndex();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Yves", "Zo\xC3\xA9", "Alain", "Bruno", "Claire", "Denis",
                                                 "\xC3\x89mile"}));
    // The order is the company's own: it comes back at the next opening.
    group.reset();
    // The reset above is needed: an assignment evaluates its right side first, so Open would
    // otherwise run while the former group was still alive.
    group = Open(false);
    EXPECT_EQ(Order().front(), "Yves");
    EXPECT_EQ(Order().back(), "\xC3\x89mile");
}

TEST_F(TiersSetTest, OldRecordsReadWithContactFields)
{
    // Builds a record in the old form, with the contact's name only in the billing address and the
    // contact fields left as initialised.
    const auto stored = [&](const char* societe) {
        UserTiers t;
        InitUserTiers(t);
        // This is a copy of the nested address, so the changes count only once it is set back into
        // t.
        FactureAddress billing = t.Get(UserTiers::facturation);
        billing.SetText(FactureAddress::societe, std::string_view(societe));
        billing.SetText(FactureAddress::nom, std::string_view("Martin"));
        billing.SetText(FactureAddress::prenom, std::string_view("Paul"));
        t.Set(UserTiers::facturation, billing);
        return AddGroupRecord(Tiers(), societe[0] ? societe : "Sans soci\xC3\xA9t\xC3\xA9", t);
    };
    // With a company, the person's name moves to the contact fields and leaves the billing
    // address. Without one, the billing address is the person's own, so the name is copied and
    // stays there too.
    const struct {
        const char* societe;
        const char* billingNom;
        const char* billingPrenom;
    } cases[] = {{"Dupont SA", "", ""}, {"", "Martin", "Paul"}};
    for (const auto& c : cases) {
        UserTiers read;
        Tiers().ReadRecord(stored(c.societe), read);
        const FactureAddress billing = read.Get(UserTiers::facturation);
        EXPECT_EQ(read.TextView(UserTiers::nom), "Martin") << c.societe;
        EXPECT_EQ(read.TextView(UserTiers::prenom), "Paul") << c.societe;
        EXPECT_EQ(billing.TextView(FactureAddress::societe), c.societe);
        EXPECT_EQ(billing.TextView(FactureAddress::nom), c.billingNom) << c.societe;
        EXPECT_EQ(billing.TextView(FactureAddress::prenom), c.billingPrenom) << c.societe;
    }
    // A contact name and an empty billing address: the name is copied there.
    UserTiers read;
    Tiers().ReadRecord(Add("Durand", 1, "Durand", "Lise"), read);
    EXPECT_EQ(read.Get(UserTiers::facturation).TextView(FactureAddress::nom), "Durand");
    EXPECT_EQ(read.Get(UserTiers::facturation).TextView(FactureAddress::prenom), "Lise");
}

TEST_F(TiersSetTest, SubsetsFollowAChangeOfKind)
{
    const ResID id = Add("Dupont", 1);
    QLMUserFournisseursSet suppliers(&Tiers());
    EXPECT_EQ(suppliers.CountResources(), 0);
    // Listens to the subset, not to the full set, and only from here on, so the creation of the
    // record is not among the messages.
    AddedDeleted heard(suppliers);
    UserTiers t;
    Tiers().ReadRecord(id, t);
    t.Set(UserTiers::type, 2);
    // Writing to the full set is enough: the subset is neither rebuilt nor told, yet gains the
    // record when its kind becomes 2 and loses it when it returns to 1.
    Tiers().WriteRecord(id, t);
    EXPECT_EQ(suppliers.CountResources(), 1);
    t.Set(UserTiers::type, 1);
    Tiers().WriteRecord(id, t);
    EXPECT_EQ(suppliers.CountResources(), 0);
    // Added with its id, deleted at its former position.
    EXPECT_EQ(heard.heard, (std::vector<std::pair<int32_t, int16_t>>{{kRsrcMsgAdded, id}, {kRsrcMsgDeleted, 1}}));
}

TEST_F(TiersSetTest, IdentifiersFollowTheirThirdParty)
{
    const ResID source = Add("Dupont", 1, "Dupont");
    SetIdentifiers(source, "P-17", "C-4");
    ASSERT_EQ(Ids().CountResources(), 2);

    // A duplicate gets two new identifier records of the same texts.
    Str255 name;
    ResID copy = 0;
    // The false asks for a copy without the dialog. The copy must not share the source's
    // identifier records, or a later edit of one third party would change the other.
    ASSERT_TRUE(Tiers().DuplicateResource(source, CPSetPString(name, "Dupont"), false, copy));
    EXPECT_EQ(Ids().CountResources(), 4);
    EXPECT_EQ(Identifier(copy, true), "P-17");
    EXPECT_EQ(Identifier(copy, false), "C-4");
    // Rewrites one text of the copy and empties the other. The emptied one loses its record, so 4
    // become 3, and the source keeps both of its own.
    SetIdentifiers(copy, "P-99", "");
    EXPECT_EQ(Identifier(copy, true), "P-99");
    EXPECT_EQ(Identifier(copy, false), "<none>");
    EXPECT_EQ(Identifier(source, true), "P-17");
    EXPECT_EQ(Identifier(source, false), "C-4");
    EXPECT_EQ(Ids().CountResources(), 3);

    // Renaming renames them (the set keeps its names unique); deleting deletes them.
    Tiers().SetResourceName(source, CPSetPString(name, "Dupont et fils"));
    UserTiers t;
    Tiers().ReadRecord(source, t);
    EXPECT_EQ(NameOf(Ids(), t.Get(UserTiers::personExternID)), "Dupont et fils");
    // Both identifier records want the third party's name; the second gets a number because names
    // are unique in their set.
    EXPECT_EQ(NameOf(Ids(), t.Get(UserTiers::companyExternID)), "Dupont et fils 1");
    Tiers().DeleteResource(source);
    // Of the 3 records, the 2 of the source go with it and the copy's "P-99" remains.
    EXPECT_EQ(Ids().CountResources(), 1);
}

TEST_F(TiersSetTest, AClientOfADocumentIsNotDeletable)
{
    const ResID used = Add("Dupont", 1);
    const ResID free = Add("Martin", 1);
    QLMUserFacture f = MakeFacture("F1", "Dupont", {10});
    // The link to the third party is this id, so CanDelete depends on it.
    f.header.Set(FactureHeader::client, used);
    uint32_t position = 0;
    group->AddFacture(f, position, false);
    // CanDelete only gives an answer. DeleteResource does not enforce it, which is why the
    // document's link has to be cleared at deletion.
    EXPECT_FALSE(Tiers().CanDelete(used));
    EXPECT_TRUE(Tiers().CanDelete(free));
    // Deleted all the same, the document keeps no client that is gone.
    Tiers().DeleteResource(used);
    QLMUserFacture read;
    ASSERT_TRUE(group->ReadFacture(position, read));
    EXPECT_EQ(read.header.Get(FactureHeader::client), 0);
}

TEST_F(TiersSetTest, DeletingADirectoryUnlinksItsThirdParties)
{
    CPResourceSet& links = *group->GetSet(CPFourCC("EXTL"));
    QLMExternLink link;
    InitQLMExternLink(link);
    const ResID annuaire = AddGroupRecord(links, "Annuaire", link);
    const ResID autre = AddGroupRecord(links, "Autre", link);
    const ResID linked = Add("Dupont", 1, "Dupont"), asking = Add("Martin", 1), elsewhere = Add("Durand", 1);
    SetIdentifiers(linked, "P-1", "C-1");
    // Reads the current record before changing the two links, so the identifiers set earlier on
    // the same third party are kept.
    const auto linkTo = [&](ResID id, ResID externLink, ResID directory) {
        UserTiers t;
        Tiers().ReadRecord(id, t);
        t.Set(UserTiers::externLinkID, externLink);
        t.Set(UserTiers::directoryID, directory);
        Tiers().WriteRecord(id, t);
    };
    // Three situations: linked to the directory, naming it only in directoryID, and tied to
    // another one. Deleting "Annuaire" must clear the first two and leave the third as it was.
    linkTo(linked, annuaire, 0);
    linkTo(asking, 0, annuaire);
    linkTo(elsewhere, autre, autre);
    links.DeleteResource(annuaire);
    const struct {
        ResID id, externLink, directory;
    } cases[] = {{linked, 0, 0}, {asking, 0, 0}, {elsewhere, autre, autre}};
    for (const auto& c : cases) {
        UserTiers t;
        Tiers().ReadRecord(c.id, t);
        EXPECT_EQ(t.Get(UserTiers::externLinkID), c.externLink) << NameOf(Tiers(), c.id);
        EXPECT_EQ(t.Get(UserTiers::directoryID), c.directory) << NameOf(Tiers(), c.id);
    }
    // The identifiers go with the link, and their records too. Only this third party had any, so
    // the set ends up empty.
    EXPECT_EQ(Identifier(linked, true), "<none>");
    EXPECT_EQ(Ids().CountResources(), 0);
}

TEST_F(TiersSetTest, EachBusinessSetEditsInItsOwnDialog)
{
    // A value other than a likely default shows that the decimals come from the group. The VAT
    // rate and fixed asset dialogs get 3 as it is, while the article's gets 4.
    group->SetDecimals(3);
    const struct {
        ResType type;
        const char* run;
    } cases[] = {
        {CPFourCC("TVA "), "tva 3"},    {CPFourCC("AFFA"), "affaire -1"}, {CPFourCC("ARTI"), "article 4"},
        {CPFourCC("FCAT"), "famille -1"}, {CPFourCC("IMMO"), "immo 3"},   {CPFourCC("EXTL"), "lien -1"},
        {CPFourCC("DTVA"), "declaration -1"}, {CPFourCC("CLFO"), "tiers -1"},
    };
    for (const auto& c : cases) {
        CPResourceSet& set = *group->GetSet(c.type);
        dialogs.runs.clear();
        // Set again on each pass, because the cancelled half of the previous one leaves it false.
        dialogs.answer = true;
        Str255 name;
        ResID id = 0;
        ASSERT_TRUE(set.AddResourceWithDialog(id, CPSetPString(name, "Neuf"))) << c.run;
        EXPECT_EQ(dialogs.runs, std::vector<std::string>{c.run});
        EXPECT_TRUE(set.HasResource(id)) << c.run;
        if (c.type == CPFourCC("DTVA")) {
            // The dialog's name replaced the proposed "Neuf".
            EXPECT_EQ(NameOf(set, id), "2024 - 03");
        }
        // Cancelled, nothing is added.
        dialogs.answer = false;
        const int16_t count = set.CountResources();
        EXPECT_FALSE(set.AddResourceWithDialog(id, CPSetPString(name, "Autre"))) << c.run;
        EXPECT_EQ(set.CountResources(), count) << c.run;
    }
}

TEST_F(TiersSetTest, TheDialogEditsBothIdentifierTextsIntoTheirRecords)
{
    const ResID dupont = Add("Dupont", 1, "Dupont");
    SetIdentifiers(dupont, "P-17", "C-4");
    ASSERT_EQ(Ids().CountResources(), 2);
    Str255 name;

    // One text rewritten, the other emptied: its record goes.
    dialogs.newPerson = "P-18";
    dialogs.newCompany = "";
    ASSERT_TRUE(Tiers().EditResourceWithDialog(dupont, name));
    EXPECT_EQ(dialogs.shownPerson, "P-17");
    EXPECT_EQ(dialogs.shownCompany, "C-4");
    EXPECT_EQ(Identifier(dupont, true), "P-18");
    EXPECT_EQ(Identifier(dupont, false), "<none>");
    // Of the 2 records, the person's was rewritten in place of being added again and the company's
    // was deleted, which leaves 1.
    EXPECT_EQ(Ids().CountResources(), 1);
    UserTiers t;
    Tiers().ReadRecord(dupont, t);
    // Shows that the fields changed by the dialog are saved along with the identifiers.
    EXPECT_EQ(t.TextView(UserTiers::telephone), "0102030405");

    // A cancelled dialog changes no identifier.
    dialogs.answer = false;
    // The scripted dialog still writes this text into the buffer before it answers no, so it would
    // appear in the record if the set stored the texts too early.
    dialogs.newPerson = "lost";
    EXPECT_FALSE(Tiers().EditResourceWithDialog(dupont, name));
    EXPECT_EQ(Identifier(dupont, true), "P-18");

    // A copy made through the dialog gets records of its own; the source keeps its text.
    dialogs.answer = true;
    dialogs.newPerson = "P-20";
    dialogs.newCompany = "C-20";
    ResID copy = 0;
    ASSERT_TRUE(Tiers().DuplicateResource(dupont, CPSetPString(name, "Dupont"), true, copy));
    // The dialog opens on the source's text, although the copy then gets records of its own.
    EXPECT_EQ(dialogs.shownPerson, "P-18");
    EXPECT_EQ(Identifier(copy, true), "P-20");
    EXPECT_EQ(Identifier(copy, false), "C-20");
    EXPECT_EQ(Identifier(dupont, true), "P-18");
    // One record of the source and two of the copy.
    EXPECT_EQ(Ids().CountResources(), 3);
    EXPECT_EQ(NameOf(Tiers(), copy), "Dupont 1");
    dialogs.answer = false;
    EXPECT_FALSE(Tiers().DuplicateResource(dupont, CPSetPString(name, "Dupont"), true, copy));
    // A cancelled copy leaves neither a third party nor identifier records behind.
    EXPECT_EQ(Tiers().CountResources(), 2);
    EXPECT_EQ(Ids().CountResources(), 3);
}

TEST_F(TiersSetTest, TheFamiliesTopEntryStays)
{
    CPResourceSet& families = *group->GetSet(CPFourCC("FCAT"));
    Str255 name;
    // Id 0 stands for the top entry, which has a name although no record was added for it. The
    // literal is cut before "es" because a hex escape takes every hex digit that follows, and "e"
    // is one.
    EXPECT_EQ(CPPStringToUTF8String(families.GetResourceName(0, name)), "Cat\xC3\xA9gories non affect\xC3\xA9" "es");
    EXPECT_FALSE(families.CanDelete(0));
    UserCatFamily family;
    InitUserCatFamily(family);
    const ResID id = AddGroupRecord(families, "Frais", family);
    // An added family can be deleted, so the refusal concerns the top entry and not the whole set.
    EXPECT_TRUE(families.CanDelete(id));
    EXPECT_EQ(CPPStringToUTF8String(families.GetItemsLabel(name)), "Familles");
}

} // namespace
