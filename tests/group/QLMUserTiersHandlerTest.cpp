// The third parties' and deals' handlers over "two accounts in one group":
// the sales documents follow by id, the accounts' own records by name.
#include "group/QLMUserTiersHandler.h"

#include "account/QLMCompte.h"
#include "group/QLMUserTiersSet.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestChooser.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace file_qlm_user_tiers_handler_test {

// The group and each account keep their records in separate sets with separate ids, so an id
// returned by a helper is good only for the set it was added to.
class QLMUserTiersHandlerGroup : public QLMTwoAccountsInRealGroup {
protected:
    // Kind 1 is what the clients' subset accepts and 2 is a supplier. An account's records can
    // often keep the default, since their match with the group goes by name.
    ResID AddTiers(CPResourceSet& set, const char* name, uint8_t type = 1)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        return AddGroupRecord(set, name, t);
    }
    ResID AddAffaire(CPResourceSet& set, const char* name)
    {
        UserAffaire a;
        InitUserAffaire(a);
        return AddGroupRecord(set, name, a);
    }
    // A client or affaire of 0 leaves that link empty. The result is what Facture() takes to read
    // the document back after a change.
    uint32_t AddDocument(const char* numero, ResID client, ResID affaire)
    {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.SetText(FactureHeader::numero, std::string_view(numero));
        f.header.Set(FactureHeader::etat, uint8_t(3));
        f.header.Set(FactureHeader::client, client);
        f.header.Set(FactureHeader::affaire, affaire);
        return StoreFacture(std::move(f));
    }
    // An operation of the account naming its own record.
    void AddOperationOf(QLMTestCompte& compte, CPField<int16_t> field, ResID id)
    {
        Operation op = MakeOp("Facture", 120, 1);
        // The field selects the kind of record, third party or deal. The id has to come from this
        // same account's set, never from the group's.
        op.Set(field, id);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    bool Has(CPResourceSet& set, const char* name)
    {
        Str255 text;
        return set.HasNamedResource(CPUTF8StringToPString(name, text));
    }
    // The presenter's messages are Mac Roman bytes while the expected strings are UTF-8, so the é
    // of "utilisé" would compare unequal without this conversion.
    static std::string Utf8(const std::string& macRoman)
    {
        Str255 text;
        return CPPStringToUTF8String(CPSetPString(text, macRoman));
    }
};

TEST_P(QLMUserTiersHandlerGroup, ThreeDealsMergedLeaveOneHoldingTheirDocuments)
{
    OpenBoth();
    CPResourceSet& affaires = *group.GetAffairesSet();
    const ResID a = AddAffaire(affaires, "Chantier A");
    const ResID b = AddAffaire(affaires, "Chantier B");
    const ResID c = AddAffaire(affaires, "Chantier C");
    const ResID other = AddAffaire(affaires, "Autre");
    const uint32_t docA = AddDocument("F1", 0, a), docB = AddDocument("F2", 0, b), docC = AddDocument("F3", 0, c);
    // This document's deal stays out of the merge, so its link must survive: only the merged ids
    // may be replaced.
    const uint32_t docOther = AddDocument("F4", 0, other);
    // The account uses its "Chantier B", not its "Chantier C".
    AddOperationOf(courant, Operation::affaire, AddAffaire(*courant.GetAffairesSet(), "Chantier B"));
    AddAffaire(*courant.GetAffairesSet(), "Chantier C");

    QLMUserAffairesHandler handler(group);
    QLMTestChooser chooser;
    EXPECT_FALSE(handler.Merge({a, b, c})); // nothing chosen: nothing changes
    EXPECT_EQ(chooser.prompts, (std::vector<std::string>{"Regrouper avec quelle affaire ?"}));
    EXPECT_EQ(affaires.CountResources(), 4);

    // The chosen deal is one of the three, so it is the survivor. a and c go, 4 records become 2,
    // F1 and F3 move to b, and F2 was there already.
    chooser.chosen = b;
    EXPECT_TRUE(handler.Merge({a, b, c}));
    EXPECT_FALSE(affaires.HasResource(a));
    EXPECT_FALSE(affaires.HasResource(c));
    EXPECT_EQ(affaires.CountResources(), 2);
    for (uint32_t doc : {docA, docB, docC})
        EXPECT_EQ(Facture(doc).header.Get(FactureHeader::affaire), b) << doc;
    EXPECT_EQ(Facture(docOther).header.Get(FactureHeader::affaire), other);
    EXPECT_TRUE(presenter.asked.empty()); // merging asks nothing more and tests no use
    if (OnDisk()) {
        // The company's set drops an account's namesake only where no operation uses it.
        EXPECT_TRUE(Has(*courant.GetAffairesSet(), "Chantier B"));
        EXPECT_FALSE(Has(*courant.GetAffairesSet(), "Chantier C"));
    }
}

TEST_P(QLMUserTiersHandlerGroup, ARecordInUseIsNotDeletedAndTheMessageNamesItsUser)
{
    OpenBoth();
    CPResourceSet& tiers = *group.GetTiersSet();
    const ResID dupont = AddTiers(tiers, "Dupont SA");
    const ResID durand = AddTiers(tiers, "Durand", 2);
    AddDocument("F1", dupont, 0);
    // The operation holds the id of the account's own "Durand", so the group's durand counts as
    // used only through the shared name. No document names it, which leaves the account as the one
    // user to report.
    AddOperationOf(carte, Operation::tiers, AddTiers(*carte.GetTiersSet(), "Durand", 2));
    CPResourceSet& affaires = *group.GetAffairesSet();
    const ResID chantier = AddAffaire(affaires, "Chantier");
    AddDocument("F2", 0, chantier);

    QLMUserTiersHandler tiersHandler(group);
    QLMUserAffairesHandler affairesHandler(group);
    // The message names the user that was found: a document gives the company's file, Maison.soc,
    // and an operation gives its account, Carte. The wording follows the gender of the noun,
    // "utilisé" for a tiers and "utilisée" for an affaire.
    struct Case {
        QLMUserResourceHandler& handler;
        ResID id;
        const char* shown;
    } cases[] = {
        {tiersHandler, dupont, "Impossible de supprimer ce tiers, il est utilisé dans Maison.soc !"},
        {tiersHandler, durand, "Impossible de supprimer ce tiers, il est utilisé dans Carte !"},
        {affairesHandler, chantier, "Impossible de supprimer cette affaire, elle est utilisée dans Maison.soc !"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of 1 means this very Delete showed one message.
        presenter.shown.clear();
        EXPECT_FALSE(c.handler.Delete(c.id)) << c.shown;
        ASSERT_EQ(presenter.shown.size(), 1u) << c.shown;
        EXPECT_EQ(Utf8(presenter.shown[0]), c.shown);
        EXPECT_TRUE(c.handler.GetGroupSet()->HasResource(c.id)) << c.shown;
    }
    // The use is tested before the confirmation, so a record that has to stay never raises the
    // question.
    EXPECT_TRUE(presenter.asked.empty());
}

TEST_P(QLMUserTiersHandlerGroup, AnUnusedRecordIsDeletedOnlyOnConfirmation)
{
    CPResourceSet& tiers = *group.GetTiersSet();
    CPResourceSet& affaires = *group.GetAffairesSet();
    const ResID martin = AddTiers(tiers, "Martin");
    const ResID vente = AddAffaire(affaires, "Vente");
    QLMUserTiersHandler tiersHandler(group);
    QLMUserAffairesHandler affairesHandler(group);
    // The same two calls are made with both answers, so the answer alone decides. No document or
    // operation names these records, hence no refusal message either.
    presenter.answer = false;
    EXPECT_FALSE(tiersHandler.Delete(martin));
    EXPECT_FALSE(affairesHandler.Delete(vente));
    EXPECT_TRUE(tiers.HasResource(martin));
    EXPECT_TRUE(affaires.HasResource(vente));
    presenter.answer = true;
    EXPECT_TRUE(tiersHandler.Delete(martin));
    EXPECT_TRUE(affairesHandler.Delete(vente));
    EXPECT_FALSE(tiers.HasResource(martin));
    EXPECT_FALSE(affaires.HasResource(vente));
    // Four calls ask four questions: entries 0 and 1 belong to the refused deletions, 2 and 3 to
    // the confirmed ones.
    ASSERT_EQ(presenter.asked.size(), 4u);
    EXPECT_EQ(Utf8(presenter.asked[2]), "Confirmez-vous la suppression du tiers Martin ?");
    EXPECT_EQ(Utf8(presenter.asked[3]), "Confirmez-vous la suppression de l'affaire Vente ?");
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_P(QLMUserTiersHandlerGroup, RenamingAsksTheNewNameAndANamesakeTakesTheDocumentsAndTheAccounts)
{
    OpenBoth();
    CPResourceSet& tiers = *group.GetTiersSet();
    const ResID dupont = AddTiers(tiers, "Dupont");
    const ResID dupontSA = AddTiers(tiers, "Dupont SA");
    const uint32_t doc = AddDocument("F1", dupont, 0);
    AddOperationOf(courant, Operation::tiers, AddTiers(*courant.GetTiersSet(), "Dupont"));
    QLMUserTiersHandler handler(group);

    // Cancelled or emptied: nothing changes and nothing is shown.
    presenter.answer = false;
    // The typed text is a usable name, that of another record, so a Rename that ignored the
    // cancelled answer would merge the two here and be caught.
    presenter.typed = "Dupont SA";
    // A null name makes the handler ask for one through the presenter. A name passed in, as
    // further down, is used without asking.
    EXPECT_FALSE(handler.Rename(dupont, nullptr));
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(Utf8(presenter.asked[0]), "Nouveau nom pour le tiers ?");
    presenter.answer = true;
    presenter.typed = "";
    EXPECT_FALSE(handler.Rename(dupont, nullptr));
    Str255 name;
    EXPECT_FALSE(handler.Rename(dupont, CPUTF8StringToPString("", name)));
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(NameOf(tiers, dupont), "Dupont");

    // The name of another record merges the two without a question.
    presenter.asked.clear();
    // dupontSA already has the name, so it is the one that stays. The document, linked by id, is
    // moved to it, and the account's "Dupont", linked by name, becomes "Dupont SA".
    EXPECT_TRUE(handler.Rename(dupont, CPUTF8StringToPString("Dupont SA", name)));
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_FALSE(tiers.HasResource(dupont));
    EXPECT_EQ(Facture(doc).header.Get(FactureHeader::client), dupontSA);
    EXPECT_FALSE(Has(*courant.GetTiersSet(), "Dupont"));
    EXPECT_TRUE(Has(*courant.GetTiersSet(), "Dupont SA"));

    // A free name is taken by the record and by the accounts' namesakes.
    QLMUserAffairesHandler affairesHandler(group);
    const ResID chantier = AddAffaire(*group.GetAffairesSet(), "Chantier");
    AddAffaire(*carte.GetAffairesSet(), "Chantier");
    presenter.typed = "Chantier Nord";
    EXPECT_TRUE(affairesHandler.Rename(chantier, nullptr));
    EXPECT_EQ(Utf8(presenter.asked.back()), "Nouveau nom pour l'affaire ?");
    // With no namesake in the group there is no merge: the record keeps its id and only its name
    // changes.
    EXPECT_EQ(NameOf(*group.GetAffairesSet(), chantier), "Chantier Nord");
    EXPECT_TRUE(Has(*carte.GetAffairesSet(), "Chantier Nord"));
}

TEST_P(QLMUserTiersHandlerGroup, ASubsetHandlerMatchesTheAccountsRecordsOfItsKindOnly)
{
    CPResourceSet& tiers = *group.GetTiersSet();
    const ResID client = AddTiers(tiers, "Dupont", 1);
    AddTiers(tiers, "Durand", 2);
    const ResID affaire = AddAffaire(*group.GetAffairesSet(), "Chantier");
    // The subset is built over the full set and keeps its clients only. It is declared before
    // clientsOnly, which is given its address, and so outlives it.
    QLMUserClientsSet clients(&tiers);
    QLMUserTiersHandler all(group), clientsOnly(group, &clients);
    QLMUserAffairesHandler affaires(group);
    EXPECT_EQ(all.GetGroupSet(), &tiers);
    EXPECT_EQ(clientsOnly.GetGroupSet(), &clients);
    EXPECT_EQ(affaires.GetGroupSet(), group.GetAffairesSet());

    const ResID compteDupont = AddTiers(*courant.GetTiersSet(), "Dupont");
    // This account record has the default kind 1, while the group's Durand has kind 2. The 0
    // expected from clientsOnly below therefore shows that the kind is taken from the group's
    // record of that name, not from the account's.
    const ResID compteDurand = AddTiers(*courant.GetTiersSet(), "Durand");
    const ResID compteChantier = AddAffaire(*courant.GetAffairesSet(), "Chantier");
    Operation op = MakeOp("Vente", 100, 1);
    op.Set(Operation::tiers, compteDurand);
    op.Set(Operation::affaire, compteChantier);
    SousOperation sous;
    InitSousOperation(sous);
    sous.Set(SousOperation::tiers, compteDupont);
    EXPECT_NE(all.GetGroupIdOfOperation(courant, op), 0);
    EXPECT_EQ(clientsOnly.GetGroupIdOfOperation(courant, op), 0); // a supplier
    EXPECT_EQ(clientsOnly.GetGroupIdOfSousOperation(courant, op, sous), client);
    EXPECT_EQ(affaires.GetGroupIdOfOperation(courant, op), affaire);
    // The sub-operation was given a third party but no deal. The deal of its operation is not used
    // in its place, so the result is 0 although the call just above finds one.
    EXPECT_EQ(affaires.GetGroupIdOfSousOperation(courant, op, sous), 0);
    EXPECT_TRUE(clientsOnly.IsKnownInGroup(courant, compteDupont));
    // The id is the account's and the answer depends on the handler's own set: Durand is in the
    // group, but not among its clients.
    EXPECT_FALSE(clientsOnly.IsKnownInGroup(courant, compteDurand));

    // Each opens its own page of the group's preferences.
    all.OpenPreferences();
    EXPECT_EQ(group.GetPrefsDialogTab(), 16);
    affaires.OpenPreferences();
    EXPECT_EQ(group.GetPrefsDialogTab(), 17);
}

// Without an instantiation googletest runs no TEST_P body; this line supplies the kinds of group
// that OnDisk() tells apart.
QLM_GROUP_KINDS(QLMUserTiersHandlerGroup);

} // namespace file_qlm_user_tiers_handler_test
