// The business records' dialogs driven as the user would: the VAT rate's
// kinds and their rate, the fixed asset's duration, the article's quantity
// decimals and category, the deal's colour and the directory's rows and
// password.
#include "business/records/QLMTauxTVADialog.h"

#include "core/CPSecretText.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserExternLinksSet.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPCredentialStore.h"
#include "records/Categorie.h"
#include "records/UserTiers.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <memory>

namespace file_qlm_taux_tva_dialog_test {

namespace {

// Answers the password question with the text given, or cancels when none.
class PasswordAnswers : public CPRecordingPresenter {
public:
    // Notes the question before deciding on the answer, so `asked` counts the cancelled ones too.
    // Answers are used up in order, one for each question.
    bool AskPassword(ConstStringPtr prompt, CPSecretText& password) override
    {
        asked.emplace_back(CPPStringView(prompt));
        if (passwords.empty())
            return false;
        password.Assign(passwords.front());
        passwords.erase(passwords.begin());
        return true;
    }
    std::vector<std::string> passwords;
};

// Opens a real group and gives the dialogs their definitions and menus. Passwords go to a store in
// memory, installed for the length of a test.
class BusinessDialogsTest : public QLM3UserTest {
protected:
    BusinessDialogsTest()
        : group(Open(true)), definitions(std::make_unique<QLMCocoaDialogs>()),
          menus(std::make_unique<QLMMenuDefinitions>()), previousStore(CPSetCredentialStore(&store))
    {
    }
    // Runs before the members are destroyed, so neither `store` nor the group is gone while the
    // previous store is put back.
    ~BusinessDialogsTest() override { CPSetCredentialStore(previousStore); }

    // A template because the step type depends on the dialog class; the caller names the class and
    // gets the click on item 1.
    template <class D>
    static int16_t Ok(QLMScripted<D>&)
    {
        return 1;
    }

    std::unique_ptr<QLM3UserPreferences> group;
    std::unique_ptr<QLMCocoaDialogs> definitions;
    std::unique_ptr<QLMMenuDefinitions> menus;
    // Declared before `previousStore`, whose initialiser installs the address of this member.
    CPMemoryCredentialStore store;
    CPCredentialStore* previousStore;
    int32_t chooser = -1;
    // Given to the dialogs as the record's name and changed by them on confirmation, so each test
    // sets it before Run.
    Str255 name{};
};

using TauxDialog = QLMScripted<QLMTauxTVADialog>;

// Goes through kinds 1 to 23 and expects the typed rate to be stored for the rated ones and 0 for
// the others.
TEST_F(BusinessDialogsTest, EachVATKindHasItsEntryAndOnlyTheRatedOnesKeepTheirRate)
{
    // The kinds taking a rate, or showing one (5 and 8), by their affectation.
    const auto rated = [](int kind) {
        TauxTVA probe;
        InitTauxTVA(probe);
        SetTauxTVAKind(probe, kind);
        const uint8_t a = probe.Get(TauxTVA::affectation);
        // Leaves 2, 3, 6, 7 and 9 as the affectations without a rate.
        return a < 2 || a > 9 || a == 4 || a == 5 || a == 8;
    };
    for (int kind = 1; kind <= 23; ++kind) {
        TauxTVA rate;
        InitTauxTVA(rate);
        // 7 is neither the rate typed nor zero, so a rate left untouched fails for every kind.
        rate.Set(TauxTVA::taux, 7.0);
        CPSetPString(name, "Taux");
        TauxDialog dialog;
        int32_t shown = 0;
        bool rateShown = false, zeroShown = false;
        // The kind is picked in one step and the items are read in the next, because the dialog
        // adapts between two steps.
        dialog.steps = {[&](TauxDialog& d) { return QLMPick(d, 5, QLMTauxTVAKindPopUpItem::PositionOfKind(kind)); },
                        [&](TauxDialog& d) {
                            shown = static_cast<CPDialogPopUpItem*>(d.GetItem(5))->GetValue();
                            rateShown = QLMShown(d, 7);
                            zeroShown = QLMShown(d, 8);
                            // Typed for the unrated kinds as well, where the field is hidden: the
                            // text must not reach the record.
                            return QLMType(d, 7, "5,5");
                        },
                        Ok<QLMTauxTVADialog>};
        ASSERT_TRUE(dialog.Run(name, rate, false, 2, false)) << kind;
        EXPECT_EQ(GetTauxTVAKind(rate), kind);
        EXPECT_EQ(rateShown, rated(kind)) << kind;
        // Items 7 and 8 share the role of showing the rate, so exactly one of them is visible.
        EXPECT_NE(rateShown, zeroShown) << kind;
        EXPECT_DOUBLE_EQ(rate.Get(TauxTVA::taux), rated(kind) ? 5.5 : 0.0) << kind;
        EXPECT_EQ(shown, QLMTauxTVAKindPopUpItem::PositionOfKind(kind));
    }
    // The entries between the groups are separators; the three kinds the menu does not name have titles of their own.
    TauxDialog dialog;
    std::vector<std::string> titles;
    dialog.steps = {[&](TauxDialog& d) {
        auto* popUp = static_cast<CPDialogPopUpItem*>(d.GetItem(5));
        for (int16_t p : {1, 5, 11, 13, 25, 26, 28, 30}) {
            Str255 text;
            // Empties the Pascal string first, so an entry that writes no text, such as a
            // separator, reads as "" and not as leftover bytes.
            text[0] = 0;
            popUp->GetItemText(p, text);
            titles.push_back(CPPStringToUTF8String(text));
        }
        // Item 2 cancels: the menu has been read and nothing is to be stored.
        return int16_t(2);
    }};
    TauxTVA rate;
    InitTauxTVA(rate);
    EXPECT_FALSE(dialog.Run(name, rate, false, 2, false));
    EXPECT_EQ(titles, (std::vector<std::string>{"Ventes de biens taux normal", "", "Livraisons CE",
                                                "Autres opérations non imposables", "Achats prestations CE taux normal",
                                                "Achats prestations CE taux réduit", "Imports hors CE",
                                                "Versements de TVA"}));
}

// "OK" is refused at 150, so the script goes on to its third step and then runs out. Rate and name
// are written back on confirmation alone, which is why both keep their old values.
TEST_F(BusinessDialogsTest, ARateOutOfItsBoundsKeepsTheDialogOpenAndCancelChangesNothing)
{
    TauxTVA rate;
    InitTauxTVA(rate);
    SetTauxTVAKind(rate, 1);
    rate.Set(TauxTVA::taux, 20.0);
    CPSetPString(name, "Normal");
    TauxDialog dialog;
    dialog.steps = {[](TauxDialog& d) { return QLMType(d, 7, "150"); }, Ok<QLMTauxTVADialog>,
                    [](TauxDialog& d) { return QLMType(d, 4, "Autre"); }};
    EXPECT_FALSE(dialog.Run(name, rate, false, 2, false));
    EXPECT_TRUE(dialog.ranOut);
    EXPECT_DOUBLE_EQ(rate.Get(TauxTVA::taux), 20.0);
    EXPECT_EQ(CPPStringView(name), "Normal");
}

using ImmoDialog = QLMScripted<QLMImmobilisationDialog>;

// The duration is one number of months, split over two fields: 30 shows as 2 and 6, and 1 with 3
// is stored as 1 × 12 + 3 = 15.
TEST_F(BusinessDialogsTest, AFixedAssetsDurationShowsAsYearsAndMonths)
{
    Immobilisation immo;
    InitImmobilisation(immo);
    immo.Set(Immobilisation::duree, 30);
    immo.Set(Immobilisation::montantAchat, 1200.0);
    CPSetPString(name, "Camion");
    ImmoDialog dialog(nullptr, &chooser);
    std::string years, months;
    dialog.steps = {[&](ImmoDialog& d) {
                        years = QLMItemText(d, 12);
                        months = QLMItemText(d, 14);
                        // −1 stands for no item, so the dialog carries on to the next step with
                        // nothing changed.
                        return int16_t(-1);
                    },
                    Ok<QLMImmobilisationDialog>};
    ASSERT_TRUE(dialog.Run(name, immo, 2, false));
    EXPECT_EQ(years, "2");
    EXPECT_EQ(months, "6");
    EXPECT_EQ(immo.Get(Immobilisation::duree), 30);
    EXPECT_EQ(immo.Get(Immobilisation::calcul360), 0);

    // 1 year and 3 months, computed on 360 days; 12 months are refused.
    ImmoDialog again(nullptr, &chooser);
    // 12 months would be a whole year, so the first "OK" is refused; the same dialog then accepts
    // 1 and 3.
    again.steps = {[](ImmoDialog& d) { return QLMType(d, 14, "12"); }, Ok<QLMImmobilisationDialog>,
                   [](ImmoDialog& d) { return QLMType(d, 12, "1"); }, [](ImmoDialog& d) { return QLMType(d, 14, "3"); },
                   [](ImmoDialog& d) { return QLMPick(d, 19, 1); }, Ok<QLMImmobilisationDialog>};
    ASSERT_TRUE(again.Run(name, immo, 2, false));
    EXPECT_EQ(immo.Get(Immobilisation::duree), 15);
    EXPECT_EQ(immo.Get(Immobilisation::calcul360), 1);
    // The purchase amount was not touched, so it must come through both confirmations unchanged.
    EXPECT_DOUBLE_EQ(immo.Get(Immobilisation::montantAchat), 1200.0);
}

using ArticleDialog = QLMScripted<QLMArticleDialog>;

// Covers two rules of the article's dialog: a category is required, and an empty decimals field
// means −1, "unset", which is not the same as 0.
TEST_F(BusinessDialogsTest, AnArticleNeedsACategoryAndKeepsItsQuantityDecimalsUnset)
{
    Categorie c;
    InitCategorie(c);
    const ResID ventes = AddGroupRecord(*group->GetCategoriesSet(), "Ventes", c);
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view("ABC1"));
    article.Set(Article::decimalesQte, int16_t(-1));
    article.Set(Article::pu, 12.5);
    CPSetPString(name, "Clavier");

    // Without a category "OK" is disabled, and a confirmation that comes anyway (Return) answers nothing: no
    // alert, the dialog stays; a category chosen enables "OK", "Non définie" chosen again disables it.
    CPRecordingPresenter alerts;
    ArticleDialog blocked(*group, &chooser);
    // The start values are the opposite of what is expected, so a step that did not run makes its
    // check fail.
    bool okEnabled = false, okWithCategory = false, okWithoutAgain = true;
    int32_t chosen = 0;
    size_t saidBeforeCancel = 0;
    blocked.steps = {[&](ArticleDialog& d) {
                         okEnabled = QLMEnabled(d, 1);
                         return int16_t(1);
                     },
                     [&](ArticleDialog& d) {
                         // Read in the step after the attempted confirmation, so an alert raised
                         // by it would already be counted here.
                         saidBeforeCancel = alerts.shown.size();
                         // Position 1 is "Non définie" and position 2 the first category, the one
                         // added above.
                         return QLMPick(d, 17, 2);
                     },
                     [&](ArticleDialog& d) {
                         okWithCategory = QLMEnabled(d, 1);
                         chosen = QLMComboValue(d, 17);
                         return QLMPick(d, 17, 1);
                     },
                     [&](ArticleDialog& d) {
                         okWithoutAgain = QLMEnabled(d, 1);
                         return int16_t(2);
                     }};
    EXPECT_FALSE(blocked.Run(name, article, 4, false));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(chosen, ventes);
    EXPECT_TRUE(okWithCategory);
    EXPECT_FALSE(okWithoutAgain);
    EXPECT_EQ(saidBeforeCancel, 0u) << "an \"OK\" read as disabled answers nothing";
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(article.Get(Article::categorie), 0);

    article.Set(Article::categorie, int16_t(ventes));
    ArticleDialog dialog(*group, &chooser);
    // The expected text is empty, so the start value is something else; an unread field would
    // otherwise pass.
    std::string shownDecimals = "?";
    dialog.steps = {[&](ArticleDialog& d) {
                        shownDecimals = QLMItemText(d, 22);
                        okEnabled = QLMEnabled(d, 1);
                        // Above the limit of 6, so the confirmation that follows is refused and
                        // the next step empties the field in the same dialog.
                        return QLMType(d, 22, "7");
                    },
                    Ok<QLMArticleDialog>, // refused: 0 to 6
                    [](ArticleDialog& d) { return QLMType(d, 22, ""); }, Ok<QLMArticleDialog>};
    ASSERT_TRUE(dialog.Run(name, article, 4, false));
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(shownDecimals, "");
    // The stored −1 survives being shown as an empty field and confirmed again; a 0 here would
    // have turned "unset" into "no decimals".
    EXPECT_EQ(article.Get(Article::decimalesQte), -1);
    EXPECT_EQ(article.Get(Article::categorie), ventes);
    EXPECT_DOUBLE_EQ(article.Get(Article::pu), 12.5);

    ArticleDialog typed(*group, &chooser);
    typed.steps = {[](ArticleDialog& d) { return QLMType(d, 22, "3"); }, Ok<QLMArticleDialog>};
    ASSERT_TRUE(typed.Run(name, article, 4, false));
    EXPECT_EQ(article.Get(Article::decimalesQte), 3);
}

using AffaireDialog = QLMScripted<QLMAffaireDialog>;

// A stored colour opens the dialog with its box checked. Unchecking it must store 0, while the
// other field typed in the same run is stored as usual.
TEST_F(BusinessDialogsTest, UncheckingADealsColourStoresNone)
{
    UserAffaire deal;
    InitUserAffaire(deal);
    deal.Set(UserAffaire::colorID, int16_t(3));
    CPSetPString(name, "Chantier");
    AffaireDialog dialog(group->GetColorsSet(), &chooser);
    bool boxBefore = false;
    dialog.steps = {[&](AffaireDialog& d) {
                        boxBefore = static_cast<CPDialogCheckBox*>(d.GetItem(7))->GetValue();
                        return QLMPick(d, 7, 0);
                    },
                    [](AffaireDialog& d) { return QLMType(d, 6, "1500"); }, Ok<QLMAffaireDialog>};
    ASSERT_TRUE(dialog.Run(name, deal, false));
    EXPECT_TRUE(boxBefore);
    EXPECT_EQ(deal.Get(UserAffaire::colorID), 0);
    EXPECT_DOUBLE_EQ(deal.Get(UserAffaire::objectif), 1500.0);
}

using LinkDialog = QLMScripted<QLMExternLinkDialog>;

// The record never keeps the password after a confirmation: type 1 drops the old one without a
// question, and type 2 asks for one and puts it in the credential store.
TEST_F(BusinessDialogsTest, ADirectorysRowsFollowItsTypeAndItsPasswordGoesToTheStore)
{
    QLMExternLink link;
    InitQLMExternLink(link);
    link.Set(QLMExternLink::type, uint8_t(3));
    link.SetText(QLMExternLink::password, std::string_view("old"));
    CPSetPString(name, "Annuaire");
    // Created before the dialogs run, so it is there to answer their questions; with no answers
    // set it cancels.
    PasswordAnswers answers;

    // Type 3 shows two rows with their defaults; type 1 none, the window shorter by them.
    LinkDialog dialog("server");
    int16_t width = 0, highWith = 0, highWithout = 0;
    std::string address, initials, label;
    // Each flag starts at the opposite of its expected value, so a step that was skipped cannot
    // pass.
    bool row1 = false, row3 = true, rowAfter = true;
    dialog.steps = {[&](LinkDialog& d) {
                        d.GetSize(width, highWith);
                        // Read before the type changes: items 8 and 10 hold the defaults of type
                        // 3, and item 7 is the label of the first row.
                        address = QLMItemText(d, 8);
                        initials = QLMItemText(d, 10);
                        label = QLMItemText(d, 7);
                        row1 = QLMShown(d, 8);
                        row3 = QLMShown(d, 12);
                        return QLMPick(d, 6, 1);
                    },
                    [&](LinkDialog& d) {
                        d.GetSize(width, highWithout);
                        rowAfter = QLMShown(d, 8);
                        return int16_t(1);
                    }};
    ASSERT_TRUE(dialog.Run(name, link));
    EXPECT_EQ(address, "127.0.0.1:8080");
    EXPECT_EQ(initials, "Nom");
    EXPECT_EQ(label, "Adresse URL");
    EXPECT_TRUE(row1);
    EXPECT_FALSE(row3);
    EXPECT_FALSE(rowAfter);
    EXPECT_LT(highWithout, highWith);
    EXPECT_EQ(link.Get(QLMExternLink::type), 1);
    EXPECT_EQ(link.Get(QLMExternLink::crypt), 1);
    EXPECT_EQ(link.TextView(QLMExternLink::password), "");
    EXPECT_TRUE(answers.asked.empty());

    // Type 2: "OK" waits for the second parameter; a cancelled password question keeps the dialog open.
    EXPECT_EQ(link.TextView(QLMExternLink::param2), "Nom");
    // Confirming type 1 kept the default second parameter. It is emptied so that type 2 starts
    // with "OK" disabled.
    link.SetText(QLMExternLink::param2, std::string_view(""));
    LinkDialog server("server");
    bool okWithout = true, okWith = false;
    server.steps = {[](LinkDialog& d) { return QLMPick(d, 6, 2); },
                    [&](LinkDialog& d) {
                        okWithout = QLMEnabled(d, 1);
                        return QLMType(d, 10, "JD");
                    },
                    [&](LinkDialog& d) {
                        okWith = QLMEnabled(d, 1);
                        return int16_t(1);
                    },
                    Ok<QLMExternLinkDialog>};
    // The first question is cancelled, the second answered.
    server.steps.insert(server.steps.begin() + 3, [&](LinkDialog&) {
        // Inserted at index 3, between the two confirmations. The first finds no answer and its
        // question is cancelled; this step then supplies one and lets the dialog go on, so the
        // second confirmation succeeds after two questions.
        answers.passwords = {"s3cret"};
        return int16_t(-1);
    });
    ASSERT_TRUE(server.Run(name, link));
    EXPECT_FALSE(okWithout);
    EXPECT_TRUE(okWith);
    EXPECT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(link.TextView(QLMExternLink::param2), "JD");
    EXPECT_EQ(link.TextView(QLMExternLink::password), "");
    CPSecretText kept;
    // The store files the password under the server given to the dialog and the directory's name.
    ASSERT_TRUE(store.FindPassword("server", "Annuaire", kept));
    EXPECT_EQ(kept.View(), "s3cret");
}

// The first read unscrambles the record's password, moves it to the store and empties the field.
// The second read has the store as its only source and must give the same text.
TEST_F(BusinessDialogsTest, AnOlderFilesScrambledPasswordMovesIntoTheStore)
{
    QLMExternLink link;
    InitQLMExternLink(link);
    Str255 plain, scrambled;
    CPScramblePString(CPSetPString(plain, "ancien"), 1, scrambled);
    link.SetText(QLMExternLink::password, scrambled);
    CPSetPString(name, "Annuaire");
    std::string password;
    ASSERT_TRUE(QLMGetExternLinkPassword("server", name, link, password));
    EXPECT_EQ(password, "ancien");
    EXPECT_EQ(link.TextView(QLMExternLink::password), "");
    password.clear();
    ASSERT_TRUE(QLMGetExternLinkPassword("server", name, link, password));
    EXPECT_EQ(password, "ancien");
    CPSetPString(name, "Autre");
    // The record's field is empty by now and the store has nothing under this name, so neither
    // source answers.
    EXPECT_FALSE(QLMGetExternLinkPassword("server", name, link, password));
}

// The link's own password field stays empty throughout, so each answer comes from the store. It
// shows that renaming or deleting the record in the set takes the stored password along.
TEST_F(BusinessDialogsTest, ADirectorysPasswordFollowsItsRenamingAndGoesWithIt)
{
    CPResourceSet& links = *group->GetExternLinksSet();
    QLMExternLink link;
    InitQLMExternLink(link);
    link.Set(QLMExternLink::type, uint8_t(2));
    const ResID id = AddGroupRecord(links, "Annuaire", link);
    // The set has to use this same server name when it moves or removes a password; the test
    // stores under it for that reason.
    const std::string server = QLMExternLinkStoreServer(*group);
    store.StorePassword(server, "Annuaire", "secret");
    std::string password;

    CPSetPString(name, "Carnet");
    links.SetResourceName(id, name);
    ASSERT_TRUE(QLMGetExternLinkPassword(server, name, link, password));
    EXPECT_EQ(password, "secret");
    // The old name must find nothing, or a new directory given that name would inherit the
    // password.
    CPSetPString(name, "Annuaire");
    EXPECT_FALSE(QLMGetExternLinkPassword(server, name, link, password));

    // A password already under the new name (typed in the dialog that renamed it) is kept.
    store.StorePassword(server, "Contacts", "nouveau");
    CPSetPString(name, "Contacts");
    // Here both names have a password. The one under the new name wins and must not be overwritten
    // by the one being moved.
    links.SetResourceName(id, name);
    ASSERT_TRUE(QLMGetExternLinkPassword(server, name, link, password));
    EXPECT_EQ(password, "nouveau");

    links.DeleteResource(id);
    // `name` still holds "Contacts", the name the record had when it was deleted.
    EXPECT_FALSE(QLMGetExternLinkPassword(server, name, link, password));
    CPSecretText left;
    // The result is not checked; `left` starts empty, so what matters is that no password text
    // arrives in it.
    store.FindPassword(server, "Contacts", left);
    EXPECT_EQ(left.View(), "");
}

} // namespace

} // namespace file_qlm_taux_tva_dialog_test
