// An account's preferences dialog on a real account file of a real group:
// the six tabs and their page codes, the password flow (exact comparison),
// the RIB check and copy, the pages that write the same bank record, the
// list defaults and their month pop-up, the Internet and schedule pages.
#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "core/CPPlatformUtils.h"
#include "documents/QLM3Compte.h"
#include "prefs/QLMComptePrefsBanqueFormView.h"
#include "prefs/QLMComptePrefsCompteFormView.h"
#include "prefs/QLMComptePrefsEcheancierFormView.h"
#include "prefs/QLMComptePrefsIdentityFormView.h"
#include "prefs/QLMComptePrefsInternetFormView.h"
#include "prefs/QLMComptePrefsListeFormView.h"
#include "prefs/QLMComptePrefsTabFormView.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/prefs/QLMPrefsFixture.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPWindow.h"

#include "tests/prefs/QLMPrefsPagesInside.h"

#include <gtest/gtest.h>

#include <functional>

namespace file_qlm_compte_prefs_forms_test {

// Keeps one account file and at most one open dialog. The dialog deletes itself on OK and Annuler,
// so the pointer here must be cleared with it; Press sees to that.
class ComptePrefs : public QLMPrefsTest {
protected:
    // The group comes first because the account is built on it. The file does not exist yet, so
    // OpenFile gets true as its first argument here, where the later reopenings pass false.
    void SetUp() override
    {
        OpenGroup();
        compte = std::make_unique<QLM3Compte>(&container, group.get(), QLMFileTotauxFactory(), Spec("Compte courant.cpt"));
        compte->OpenFile(true, false);
    }
    // The order matters: the dialog works on the account and the account on the group, so they go
    // in that order. After OK or Annuler the pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete dialog;
        dialog = nullptr;
        compte.reset();
        QLMPrefsTest::TearDown();
    }

    // Opens the dialog on the page of a code, given both to the account and to the fixture's own
    // variable. An earlier dialog must have been closed through Press, or its pointer is
    // overwritten here and lost.
    QLMComptePrefsTabFormDialog* OpenDialog(int16_t code)
    {
        compte->SetPrefsTab(code);
        int16_t* tab = &pageCode;
        pageCode = code;
        dialog = new QLMComptePrefsTabFormDialog(*compte, tab);
        return dialog;
    }
    QLMComptePrefsTabForDialogFormView& Form() { return *dialog->GetDataForm(); }
    // Tabs count from 1: account, bank, identity, list, Internet, schedule. The check is an EXPECT
    // because a fatal assertion can stand only in a function that returns nothing.
    template <class F>
    F& Page(int16_t tab)
    {
        F* page = Form().GetPageForm<F>(tab);
        EXPECT_NE(page, nullptr);
        return *page;
    }
    QLMComptePrefsCompteFormView& ComptePage() { return Page<QLMComptePrefsCompteFormView>(1); }
    // OK, Annuler or Par défaut as the user presses it; OK and Annuler delete the dialog.
    void Press(CPCommandID command)
    {
        // Turns a command into its button: 800 (OK) is item 101, 801 (Annuler) is 102 and anything
        // else, in practice 804 (Par défaut), is 103.
        Click(Find<CPFormViewButton>(Form(), command == 800 ? 101 : command == 801 ? 102 : 103));
        // Par défaut leaves the dialog open, so page references taken before it stay good. After
        // the other two a page reference must not be used again.
        if (command != 804)
            dialog = nullptr;
    }
    std::string Label(CPFormView& page, int32_t id)
    {
        Str255 text;
        Find<CPFormViewStaticText>(page, id)->GetTitle(text);
        return UTF8(text);
    }
    std::string Password()
    {
        // The buffer starts as an empty string, so an account without a password reads as "" even
        // if the call writes nothing.
        Str255 text = {0};
        compte->GetPassword(text);
        return UTF8(text);
    }
    CPFormViewCheckBox* Box(CPFormView& page, int32_t id) { return Find<CPFormViewCheckBox>(page, id); }
    CPFormViewTextField* Text(CPFormView& page, int32_t id) { return Find<CPFormViewTextField>(page, id); }
    // What the account shows, on its file as a kill leaves it and after a restart.
    void ExpectOnTheFile(const std::function<std::string(QLMCompte&)>& shown, const std::string& wanted)
    {
        // The copy is taken while the account is still open, with no closing or saving first, so
        // it holds just what OK itself had written.
        QLMCopyAsAKillLeavesThem(fDir, fDir / "tue");
        {
            QLM3Compte copy(&container, group.get(), QLMFileTotauxFactory(), Spec("tue/Compte courant.cpt"));
            copy.OpenFile(false, true);
            EXPECT_EQ(shown(copy), wanted) << "after a kill";
        }
        // Closing comes as a separate step. With the assignment alone, the new document would be
        // built on the file while the old one still had it open.
        compte.reset();
        compte =
            std::make_unique<QLM3Compte>(&container, group.get(), QLMFileTotauxFactory(), Spec("Compte courant.cpt"));
        compte->OpenFile(false, true);
        EXPECT_EQ(shown(*compte), wanted) << "after a restart";
    }

    std::unique_ptr<QLM3Compte> compte;
    QLMComptePrefsTabFormDialog* dialog = nullptr;
    // The dialog writes the page code here as it closes. It is a member so that it outlives the
    // dialog and can be read afterwards.
    int16_t pageCode = 0;
};

TEST_F(ComptePrefs, TheDialogOpensOnTheRememberedPageAndOKRemembersThePageShown)
{
    // The code is not the tab number. Opening with 18 shows tab 6, and OK on tab 2 stores 3. A
    // code that belongs to no page, such as 0 or 7, opens tab 1, and OK then stores that page's
    // own code, 2. A chosen tab of 0 means that the test stays on the page shown.
    struct Case {
        const char* name;
        int16_t code;
        int16_t shownTab;
        int16_t chosenTab;
        CPCommandID close;
        int16_t remembered;
    };
    const Case cases[] = {
        {"Liste", 13, 4, 0, 800, 13},       {"no page yet", 0, 1, 0, 800, 2},
        {"no page of that code", 7, 1, 0, 800, 2}, {"OK on Banque", 18, 6, 2, 800, 3},
        {"Annuler keeps the code", 14, 5, 3, 801, 14},
    };
    for (const Case& c : cases) {
        OpenDialog(c.code);
        Str255 title;
        // Read before the button is pressed, since the window goes with the dialog.
        dialog->GetWindow()->GetTitle(title);
        EXPECT_EQ(UTF8(title), "Préférences de Compte courant") << c.name;
        ASSERT_EQ(Form().GetTab()->CountTabs(), 6) << c.name;
        EXPECT_EQ(Form().GetTab()->GetSelectedTab(), c.shownTab) << c.name;
        if (c.chosenTab)
            Form().GetTab()->SelectTab(c.chosenTab);
        Press(c.close);
        EXPECT_EQ(pageCode, c.remembered) << c.name;
    }
}

TEST_F(ComptePrefs, EveryPageKeepsItsItemsInsideItsTab)
{
    OpenDialog(2);
    QLMExpectPagesInsideTheirTab(Form(), "account");
}

// No item of a page stands over another: the IBAN's rest, shown from the RIB as it is typed, had the BIC's label over
// its last groups.
TEST_F(ComptePrefs, NoItemOfAPageStandsOverAnother)
{
    OpenDialog(2);
    // Pages count from 1, and the first number without a page ends the loop, so an added tab is
    // covered without a change here.
    for (int16_t tab = 1; Form().GetPage(tab); ++tab) {
        CPFormView& page = *Form().GetPage(tab)->GetForm();
        std::vector<std::pair<int32_t, Rect>> frames;
        for (uint32_t i = 1; i <= page.CountPanes(); ++i) {
            CPPane* child = nullptr;
            int32_t id = 0;
            Rect r;
            // Hidden items are left out, as they may share a place with a visible one, and so are
            // panes without an id.
            if (page.GetPaneAt(i, child) && child && child->IsVisible() && page.GetIdAt(i, id)) {
                child->GetFrame(r);
                frames.emplace_back(id, r);
            }
        }
        for (size_t a = 0; a < frames.size(); ++a)
            for (size_t b = a + 1; b < frames.size(); ++b) {
                const Rect &r = frames[a].second, &o = frames[b].second;
                // The comparisons are strict, so items may touch: one that ends at 100 beside one
                // that starts at 100 is no overlap.
                EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                    << "tab " << tab << ": item " << frames[a].first << " over item " << frames[b].first;
            }
    }
}

TEST_F(ComptePrefs, TheOpeningOfTheEntryLeavesThePageInTheAccountNotInItsCaller)
{
    {
        // A caller whose code goes before the dialog does, as the statements' "Modes…".
        int16_t local = 13;
        // The entry point is called directly instead of through OpenDialog, because what it does
        // with its caller's variable is the thing under test. The fixture still holds the pointer,
        // so Press and TearDown work as usual.
        dialog = QLMOpenComptePrefsDialog(*compte, local);
        // Spoils the caller's variable while the dialog is open. A dialog that still looked at it
        // would not end up with tab 4 for code 13, nor leave 14 in the account.
        local = 99;
    }
    EXPECT_EQ(Form().GetTab()->GetSelectedTab(), 4);
    Form().GetTab()->SelectTab(5);
    Press(800);
    EXPECT_EQ(compte->GetPrefsTab(), 14);
}

TEST_F(ComptePrefs, ThePasswordIsAskedTwiceComparedExactlyAndStoredOnOK)
{
    using Answers = std::deque<std::optional<std::string>>;
    // The answers go to the password prompts in turn, and an empty optional stands for a cancelled
    // prompt. The note flag says where the text is expected: among the notes for a success, among
    // the alerts otherwise.
    struct Case {
        const char* name;
        Answers answers;
        const char* shown; // the alert or note of list 378, "" for none
        bool note;
        bool ticked;
        const char* stored;
    };
    const Case cases[] = {
        {"twice the same", {"Secret", "Secret"}, "Après enregistrement des préférences, le compte sera protégé par mot "
                                                 "de passe. Il vous sera demandé à chaque ouverture.", true, true, "Secret"},
        {"another case", {"Secret", "secret"}, "Les mots de passe sont différents. Le nouveau mot de passe ne sera "
                                               "pas pris en compte.", false, false, ""},
        {"accents left out", {"Clé", "Cle"}, "Les mots de passe sont différents. Le nouveau mot de passe ne sera "
                                             "pas pris en compte.", false, false, ""},
        {"empty", {"", ""}, "Après enregistrement des préférences, votre compte ne sera pas ou plus protégé par mot "
                            "de passe.", false, false, ""},
        {"confirmation cancelled", {"Secret", std::nullopt}, "", false, false, ""},
    };
    for (const Case& c : cases) {
        OpenDialog(2);
        alerts.answers = c.answers;
        alerts.shown.clear();
        alerts.notes.clear();
        auto& page = ComptePage();
        // The button beside the box can be used only while the box is ticked, so it starts
        // disabled and must follow the box after the prompts.
        EXPECT_FALSE(Find<CPFormViewButton>(page, 115)->IsEnabled()) << c.name;
        Tick(Box(page, 114), true);
        const std::string expected = *c.shown ? Mac(c.shown) : "";
        // Notes are compared one by one, but Alerts joins what was shown with a "|" after each,
        // hence the bar added to an expected alert. When nothing is expected, both sides are
        // empty.
        EXPECT_EQ(c.note ? (alerts.notes.empty() ? "" : alerts.notes.front()) : Alerts(alerts),
                  c.note || expected.empty() ? expected : expected + "|")
            << c.name;
        EXPECT_EQ(Box(page, 114)->GetIntValue() != 0, c.ticked) << c.name;
        EXPECT_EQ(Find<CPFormViewButton>(page, 115)->IsEnabled(), c.ticked) << c.name;
        // Nothing stored before OK.
        EXPECT_EQ(Password(), "") << c.name;
        Press(800);
        // Only OK writes the password. A mismatch, an empty pair or a cancelled confirmation has
        // unticked the box, so nothing is stored in those cases.
        EXPECT_EQ(Password(), c.stored) << c.name;
        // The next case must start without a password: otherwise its box would be ticked at
        // opening and ticking it would ask for nothing.
        compte->SetPassword(false, QLMPrefsText(""));
    }
}

TEST_F(ComptePrefs, UntickingAsksTheCurrentPasswordExactly)
{
    compte->SetPassword(true, QLMPrefsText("Secret"));
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        const char* shown;
        bool ticked;
        const char* stored;
    };
    // The order counts: the first two cases must leave the password in place for the one after,
    // and the third removes it. Cancelling gets the same message as a wrong answer.
    const Case cases[] = {
        {"cancelled", std::nullopt, "Mot de passe incorrect !", true, "Secret"},
        {"another case", "secret", "Mot de passe incorrect !", true, "Secret"},
        {"the password", "Secret",
         "Après enregistrement des préférences, votre compte ne sera pas ou plus protégé par mot de passe.", false, ""},
    };
    for (const Case& c : cases) {
        OpenDialog(2);
        alerts.answers = {c.answer};
        alerts.shown.clear();
        auto& page = ComptePage();
        ASSERT_EQ(Box(page, 114)->GetIntValue(), 1) << c.name;
        Tick(Box(page, 114), false);
        EXPECT_EQ(Alerts(alerts), Mac(c.shown) + "|") << c.name;
        // A refused answer puts the tick back, so the OK that follows keeps the password instead
        // of clearing it.
        EXPECT_EQ(Box(page, 114)->GetIntValue() != 0, c.ticked) << c.name;
        Press(800);
        EXPECT_EQ(Password(), c.stored) << c.name;
    }
}

TEST_F(ComptePrefs, TheRIBIsCheckedAndShownAsAnIBAN)
{
    struct Case {
        const char* bank;
        const char* branch;
        const char* account;
        const char* key;
        const char* check;
        const char* iban;
    };
    // The first row by the standard RIB formula, M counting as 4: 89 × 20041 + 15 × 1005 + 3 ×
    // 5000134026 = 15002200802, which leaves 91 modulo 97, and 97 - 91 = 6. So 06 is right and 07
    // is not.
    const Case cases[] = {
        {"20041", "01005", "0500013M026", "06", "RIB correct !", "2004 1010 0505 0001 3M02 606"},
        {"30002", "00550", "0000157841Z", "25", "RIB correct !", "3000 2005 5000 0015 7841 Z25"},
        {"20041", "01005", "0500013M026", "07", "RIB incorrect !", "2004 1010 0505 0001 3M02 607"},
        // One digit is read with a 0 before it.
        {"20041", "01005", "0500013m026", "6", "RIB correct !", "2004 1010 0505 0001 3m02 66"},
        {"", "", "", "", "", ""},
        {"2004", "", "", "", "RIB incorrect !", "2004"},
        {"20041", "", "", "", "RIB incorrect !", "2004 1"},
    };
    OpenDialog(2);
    auto& page = ComptePage();
    // All cases use the same open dialog, and the labels must follow the typing. Four empty fields
    // show no verdict at all, while a partly filled RIB is already called incorrect.
    for (const Case& c : cases) {
        Type(Text(page, 152), c.bank);
        Type(Text(page, 154), c.branch);
        Type(Text(page, 156), c.account);
        Type(Text(page, 158), c.key);
        EXPECT_EQ(Label(page, 159), c.check) << c.account << " " << c.key;
        // The four fields are joined and cut into groups of four. A full RIB has 5 + 5 + 11 + 2 =
        // 23 characters, so the last group has three; with the key typed as "6" it has two.
        // Letters stay as typed.
        EXPECT_EQ(Label(page, 162), c.iban) << c.account << " " << c.key;
    }
    // An incorrect RIB is saved all the same.
    Press(800);
    QLMCompteBanqueInfos banque;
    compte->GetBanque(banque);
    // The last row left only the bank code in the fields, and this is what is read back.
    EXPECT_EQ(banque.TextView(QLMCompteBanqueInfos::etablissement), "20041");
}

TEST_F(ComptePrefs, CopierRIBPutsTheThreeLinesOnTheClipboard)
{
    OpenDialog(2);
    auto& page = ComptePage();
    Type(Text(page, 152), "20041");
    Type(Text(page, 154), "01005");
    Type(Text(page, 156), "0500013M026");
    Type(Text(page, 158), "06");
    // The four characters typed here go in front of the groups made from the RIB. The copied IBAN
    // line is the two put together.
    Type(Text(page, 161), "FR14");
    Type(Text(page, 164), "BNPAFRPP");
    Click(Find<CPFormViewButton>(page, 165));
    EXPECT_EQ(CPGetPlatformServices().GetClipboardText(),
              std::optional<std::string>(
                  "RIB : 20041 01005 0500013M026 06\rIBAN : FR14 2004 1010 0505 0001 3M02 606\rBIC : BNPAFRPP"));
    // The clipboard is filled by the button itself, so the dialog can be cancelled.
    Press(801);
}

TEST_F(ComptePrefs, OneOKKeepsTheKeyOfCompteAndTheBankOfBanque)
{
    QLMCompteBanqueInfos banque;
    // The record is initialised before two of its fields are set, so the rest holds known values
    // when it is stored.
    InitQLMCompteBanqueInfos(banque);
    banque.SetText(QLMCompteBanqueInfos::cleRIB, std::string_view("01"));
    banque.SetText(QLMCompteBanqueInfos::banque, std::string_view("Ancienne"));
    compte->SetBanque(banque);
    OpenDialog(3);
    // The account and bank pages are both changed before a single OK, and both save into the same
    // record. If one wrote back the whole record as it was at opening, the key would return to 01
    // or the bank to "Ancienne".
    Type(Text(ComptePage(), 158), "06");
    auto& bank = Page<QLMComptePrefsBanqueFormView>(2);
    Type(Text(bank, 302), "Crédit Test");
    Type(Text(bank, 304), "12 rue Haute");
    Type(Text(bank, 306), "75001");
    Type(Text(bank, 308), "Paris");
    // Five characters more than the record keeps: 45 are typed and 40 must come back, for the
    // contact of the same index.
    Type(Text(*bank.GetContactForm(1), 204), std::string(45, 'f'));
    Click(Find<CPFormViewButton>(bank, 309));
    EXPECT_EQ(CPGetPlatformServices().GetClipboardText(), std::optional<std::string>("Crédit Test\r12 rue Haute\r75001 Paris\r"));
    Press(800);
    compte->GetBanque(banque);
    EXPECT_EQ(banque.TextView(QLMCompteBanqueInfos::cleRIB), "06");
    // Stored text is in the file encoding, so the accented name goes through Mac. The key is plain
    // ASCII and needs no conversion.
    EXPECT_EQ(banque.TextView(QLMCompteBanqueInfos::banque), Mac("Crédit Test"));
    EXPECT_EQ(banque.Get(QLMCompteBanqueInfos::contacts[1]).TextView(QLMCompteBanqueContact::Function),
              std::string(40, 'f'));
}

TEST_F(ComptePrefs, CopierVersLeGroupeKeepsTheGroupsSIRENAndCopierAPartirDuGroupeStoresNothing)
{
    QLMUserAddressPrefs groupAddress;
    group->GetAddress(groupAddress);
    // The address is a record inside another: it is taken out as a copy, changed, and must be put
    // back with Set before the group receives it.
    QLMUserAddress address = groupAddress.Get(QLMUserAddressPrefs::address);
    address.SetText(QLMUserAddress::siren, std::string_view("123456789"));
    address.SetText(QLMUserAddress::company, std::string_view("Groupe SA"));
    groupAddress.Set(QLMUserAddressPrefs::address, address);
    group->SetAddress(groupAddress);

    OpenDialog(1);
    auto& identity = Page<QLMComptePrefsIdentityFormView>(3);
    // Copying from the group only fills the fields of the page. Annuler then leaves the account's
    // own address empty, as checked just below.
    Click(Find<CPFormViewButton>(identity, 421));
    EXPECT_EQ(TextOf(identity.GetField(2)), "Groupe SA");
    Press(801);
    QLMUserAddress held;
    compte->GetAddress(held);
    EXPECT_EQ(held.TextView(QLMUserAddress::company), "");

    OpenDialog(1);
    auto& again = Page<QLMComptePrefsIdentityFormView>(3);
    Type(again.GetField(2), "Dupont SARL");
    // The opposite direction works at once: the button writes the typed company to the account and
    // to the group while the dialog is still open.
    Click(Find<CPFormViewButton>(again, 422));
    // At once, without OK.
    compte->GetAddress(held);
    EXPECT_EQ(held.TextView(QLMUserAddress::company), "Dupont SARL");
    group->GetAddress(groupAddress);
    address = groupAddress.Get(QLMUserAddressPrefs::address);
    EXPECT_EQ(address.TextView(QLMUserAddress::company), "Dupont SARL");
    // The group's number was set above and must survive the copy, which takes the company but not
    // this field.
    EXPECT_EQ(address.TextView(QLMUserAddress::siren), "123456789");
    Press(801);
}

TEST_F(ComptePrefs, TheMonthPopUpReadsAndSavesTheRelativeMonths)
{
    // Positive numbers are the months of the year; -3, -2 and -1 are the previous, current and
    // next month. A stored 0 is shown as the current month and saved as -2. Menu item 2 saves -2,
    // item 3 saves -1 and item 4 saves 1, January.
    struct Case {
        int16_t stored;
        const char* shown;
        int16_t chosenItem; // 0: as shown
        int16_t saved;
    };
    const Case cases[] = {{0, "Mois courant", 0, -2},  {7, "Juillet", 0, 7},     {7, "Juillet", 3, -1},
                          {-3, "Mois précédent", 0, -3}, {12, "Décembre", 4, 1}, {-1, "Mois suivant", 2, -2}};
    for (const Case& c : cases) {
        // The record is read before one field is changed, so the other default values stay as they
        // are.
        QLMCompteDefaultValues values;
        compte->GetDefaultValues(values);
        values.Set(QLMCompteDefaultValues::mois, c.stored);
        compte->SetDefaultValues(values);
        OpenDialog(13);
        auto& liste = Page<QLMComptePrefsListeFormView>(4);
        auto* month = liste.GetMonthPopUp();
        // Another change, so that the page is saved.
        Tick(Box(liste, 519), true);
        Str255 text;
        month->GetSelectedText(text);
        EXPECT_EQ(UTF8(text), c.shown) << c.stored;
        if (c.chosenItem) {
            // Setting the value only moves the pop-up. The command that follows reports it to the
            // page, as a user's choice would.
            month->SetIntValue(c.chosenItem);
            month->SendCommand();
        }
        Press(800);
        compte->GetDefaultValues(values);
        EXPECT_EQ(values.Get(QLMCompteDefaultValues::mois), c.saved) << c.stored;
    }
}

TEST_F(ComptePrefs, ParDefautOnListeLeavesThePrintBoxes)
{
    QLMCompteListPrefs prefs;
    compte->GetListPrefs(prefs);
    // The values are chosen to tell the two groups apart: dateParDefautPassee must go from 0 back
    // to its default of 1, while the sort key 4 must outlast both the button and OK.
    prefs.Set(QLMCompteListPrefs::printTotaux, 1);
    prefs.Set(QLMCompteListPrefs::rupture2, 1);
    prefs.Set(QLMCompteListPrefs::dateParDefautPassee, 0);
    prefs.Set(QLMCompteListPrefs::classement1, 4);
    compte->SetListPrefs(prefs);
    OpenDialog(13);
    auto& liste = Page<QLMComptePrefsListeFormView>(4);
    // Nothing is stored yet at this point. The boxes show the defaults on the open page, and the
    // account gets them at OK.
    Press(804);
    EXPECT_EQ(Box(liste, 518)->GetIntValue(), 1);
    EXPECT_EQ(Box(liste, 517)->GetIntValue(), 1);
    EXPECT_EQ(Box(liste, 519)->GetIntValue(), 0);
    EXPECT_EQ(Box(liste, 520)->GetIntValue(), 1);
    EXPECT_EQ(Box(liste, 522)->GetIntValue(), 1);
    Press(800);
    compte->GetListPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::dateParDefautPassee), 1);
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::printTotaux), 1);
    // What the page does not show stays.
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::classement1), 4);
}

TEST_F(ComptePrefs, WithTheRegisterOpenTheListGetsTheSettingsAndKeepsItsSortChangedMeanwhile)
{
    // The list attaches itself to the account when it is built, as the next line checks. It is a
    // local of the test, so it is gone before TearDown closes the account it refers to.
    auto list = std::make_unique<QLMCompteList>(*compte);
    ASSERT_EQ(dynamic_cast<QLMCompteList*>(compte->GetListModule()), list.get());
    QLMCompteListPrefs prefs = list->GetListPrefs();
    prefs.Set(QLMCompteListPrefs::controleDatePointage, 1);
    list->SetListPrefs(prefs);
    OpenDialog(13);
    auto& liste = Page<QLMComptePrefsListeFormView>(4);
    // Read from the register.
    EXPECT_EQ(Box(liste, 519)->GetIntValue(), 1);
    // The sort changes after the page was loaded. Saving must therefore start from the list's
    // present settings: writing back those read at opening would undo key 3.
    list->SetSortKeys(3, false, 2, true);
    Tick(Box(liste, 517), false);
    Press(800);
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::saisieRapide), 0);
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::classement1), 3);
    QLMCompteListPrefs stored;
    // The settings go to two places, the open list and the account's own record, and both must
    // have the new box and the new sort.
    compte->GetListPrefs(stored);
    EXPECT_EQ(stored.Get(QLMCompteListPrefs::saisieRapide), 0);
    EXPECT_EQ(stored.Get(QLMCompteListPrefs::classement1), 3);
}

TEST_F(ComptePrefs, TheInternetPageCutsTheSiteAndKeepsWhatTheStatementsStoredMeanwhile)
{
    QLMCompteInternetPrefs internet;
    compte->GetInternetPrefs(internet);
    // Both values differ from the defaults, so that Par défaut has something to change: the date
    // goes to 0 and the box to 1.
    internet.Set(QLMCompteInternetPrefs::showPrevu, 0);
    internet.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(3, 2, 2025));
    compte->SetInternetPrefs(internet);
    OpenDialog(14);
    CPFormView& page = Page<QLMComptePrefsInternetFormView>(5);
    // Pasted: 300 characters, of which the field takes the 255 its record keeps.
    Text(page, 602)->GetTextField()->SetText(std::string(300, 'w'));
    // Puts the text straight into the inner control and then reports it, as a paste does, so that
    // the limit of 255 is applied by the field and not by the typing helper.
    Text(page, 602)->TextChangedFromPeer(std::string(300, 'w'));
    Type(Text(page, 604), "durand");
    // The site and the login stay: the defaults cover only the date and the box.
    Press(804);
    EXPECT_EQ(Text(page, 602)->GetTextField()->GetText().size(), 255u);
    EXPECT_EQ(TextOf(Text(page, 604)), "durand");
    EXPECT_EQ(Find<CPFormViewDateField>(page, 606)->GetDate(), 0);
    EXPECT_EQ(Box(page, 609)->GetIntValue(), 1);
    // An import updates the balance while the page is open.
    compte->GetInternetPrefs(internet);
    // The balance is not shown on the page. If OK wrote the record as read at opening, this value
    // would be lost.
    internet.Set(QLMCompteInternetPrefs::solde, 1234.5);
    compte->SetInternetPrefs(internet);
    Press(800);
    compte->GetInternetPrefs(internet);
    EXPECT_EQ(internet.Get(QLMCompteInternetPrefs::solde), 1234.5);
    // The date was changed on the page, by Par défaut, so the page's value wins. Where the page
    // leaves it alone, the stored one is kept, as a later test shows.
    EXPECT_EQ(internet.Get(QLMCompteInternetPrefs::importDate), 0);
    EXPECT_EQ(internet.Get(QLMCompteInternetPrefs::showPrevu), 1);
    QLMComptePointagePrefs pointage;
    compte->GetPointagePrefs(pointage);
    EXPECT_EQ(pointage.TextView(QLMComptePointagePrefs::url), std::string(255, 'w'));
    EXPECT_EQ(pointage.TextView(QLMComptePointagePrefs::login), "durand");
}

TEST_F(ComptePrefs, TheSchedulePageDefaultsAndANegativeThresholdKeepsOKDisabled)
{
    OpenDialog(18);
    CPFormView& page = Page<QLMComptePrefsEcheancierFormView>(6);
    Press(804);
    const int32_t boxes[] = {702, 704, 707, 709};
    for (int32_t id : boxes)
        EXPECT_EQ(Box(page, id)->GetIntValue(), 1) << id;
    const struct {
        int32_t id;
        double value;
    } amounts[] = {{703, 20}, {705, 20}, {708, 0}, {710, 1500}};
    for (const auto& a : amounts)
        EXPECT_EQ(Find<CPFormViewNumField>(page, a.id)->GetValue(), a.value) << a.id;
    // The two thresholds follow different rules. In 703 a negative amount disables OK, while 708
    // accepts -1 and stores it, so OK comes back as soon as 703 holds 5.
    Type(Text(page, 703), "-1");
    EXPECT_FALSE(Enabled(Form(), 800));
    Type(Text(page, 708), "-1");
    Type(Text(page, 703), "5");
    EXPECT_TRUE(Enabled(Form(), 800));
    Press(800);
    QLMCompteEcheancierPrefs stored;
    compte->GetEcheancierPrefs(stored);
    EXPECT_EQ(stored.Get(QLMCompteEcheancierPrefs::seuilOpNegatif), 5);
    EXPECT_EQ(stored.Get(QLMCompteEcheancierPrefs::seuilSoldeNegatif), -1);
}

TEST_F(ComptePrefs, ParDefautThenOKStoresTheDefaultsOfCompte)
{
    // Type and password are set away from their defaults first, so the checks after OK show a real
    // change: type 3 back to 1 and "Secret" back to nothing.
    compte->SetType(3);
    compte->SetPassword(true, QLMPrefsText("Secret"));
    OpenDialog(2);
    Press(804);
    Press(800);
    EXPECT_EQ(compte->GetType(), 1);
    EXPECT_EQ(Password(), "");
    EXPECT_EQ(compte->GetDevise(), group->GetMainDeviseCode());
}

// The long form that no window shows yet: six boxes one under the other; it
// loads and saves through its pages.
TEST_F(ComptePrefs, TheFlatFormStacksTheSixPagesInBoxes)
{
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    // Declared after the window it stands in, so it is destroyed before it.
    QLMComptePrefsFlatFormView form(*compte, &window, &window, 1, 0, 0, 800, 600, 12, nullptr);
    int16_t previousBottom = 0;
    for (int32_t id = 1; id <= 6; ++id) {
        auto* box = Find<CPFormViewBox>(form, id);
        ASSERT_NE(box, nullptr) << id;
        Rect frame;
        box->GetFrame(frame);
        EXPECT_EQ(frame.Width(), 750) << id;
        // Each box must start at or below the end of the one before. They may touch but not
        // overlap, and they must come in the order of their ids.
        EXPECT_GE(frame.top, previousBottom) << id;
        previousBottom = frame.bottom;
    }
    form.Open();
    // Loading the values into the controls must not count as a change by the user.
    EXPECT_FALSE(form.IsDirty());
    form.SaveValues();
}

// Every text field of the six pages takes no more than it keeps: a long text pasted in each, "OK", and the dialog
// opened again shows in each what it showed ("FR7630006000011234567890189" in the IBAN's first field reads "FR76").
TEST_F(ComptePrefs, EveryTextFieldTakesNoMoreThanItKeeps)
{
    // The fields are collected anew on each call, because those of the first dialog are gone once
    // OK has closed it.
    const auto fields = [this] {
        std::vector<CPFormViewTextField*> all;
        for (int16_t tab = 1; tab <= QLMComptePrefsTabFormView::kPageCount; ++tab)
            PlainTextFields(*Form().GetPageForm<CPFormView>(tab), all);
        return all;
    };
    OpenDialog(2);
    const std::vector<std::string> shown = PasteInEach(fields(), LongText("FR7630006000011234567890189"));
    // A lower limit on the number of fields: with an empty list the comparison at the end would
    // pass without testing anything.
    ASSERT_GE(shown.size(), 25u);
    // This local hides the account member of the same name for the rest of the test; from here on
    // it is the page.
    CPFormView& compte = Page<QLMComptePrefsCompteFormView>(1);
    EXPECT_EQ(Text(compte, 161)->GetTextField()->GetText(), "FR76");
    EXPECT_EQ(Text(compte, 152)->GetTextField()->GetText(), "FR763");
    // If one of the pasted texts had disabled OK, the press would save nothing and the second
    // dialog would be no test of what is kept.
    ASSERT_TRUE(Enabled(Form(), 800));
    Press(800);
    OpenDialog(2);
    ExpectShown(fields(), shown);
}

// A BIC and a threshold typed, OK: the account's file as a kill leaves it holds both, and so after a restart.
// The Internet page open while a statement's import moves the filter date: OK writes the login typed and keeps the
// import's date, on the account's file as a kill leaves it and after a restart.
TEST_F(ComptePrefs, TheInternetPageKeepsTheDateAnImportMovedMeanwhile)
{
    QLMCompteInternetPrefs internet;
    compte->GetInternetPrefs(internet);
    internet.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(3, 2, 2025));
    compte->SetInternetPrefs(internet);
    OpenDialog(14);
    CPFormView& page = Page<QLMComptePrefsInternetFormView>(5);
    compte->GetInternetPrefs(internet);
    // Stored after the page was loaded, so the page still shows the older date. Only the login is
    // touched on it, and OK must not bring the older date back.
    internet.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(10, 3, 2025));
    compte->SetInternetPrefs(internet);
    Type(Text(page, 604), "durand");
    Press(800);
    // It takes the account as an argument because it is run three times: on the live account, on
    // the copied file and on the file opened again.
    const auto shown = [](QLMCompte& account) {
        QLMCompteInternetPrefs kept;
        account.GetInternetPrefs(kept);
        QLMComptePointagePrefs pointage;
        account.GetPointagePrefs(pointage);
        Str255 date;
        CPDateToPString(kept.Get(QLMCompteInternetPrefs::importDate), date);
        return std::string(CPPStringView(date)) + " " + std::string(pointage.TextView(QLMComptePointagePrefs::login));
    };
    ASSERT_EQ(shown(*compte), "10/03/25 durand");
    ExpectOnTheFile(shown, "10/03/25 durand");
}

TEST_F(ComptePrefs, WhatOKSavedIsOnTheAccountsFileAsAKillLeavesItAndAfterARestart)
{
    OpenDialog(2);
    Type(Text(ComptePage(), 164), "BNPAFRPP");
    // The two fields are on tabs 1 and 6 and the dialog shows tab 1, so OK must also save a page
    // that was not brought to the front.
    Type(Text(Page<QLMComptePrefsEcheancierFormView>(6), 703), "35,00");
    Press(800);
    const auto shown = [](QLMCompte& account) {
        QLMCompteBanqueInfos banque;
        account.GetBanque(banque);
        QLMCompteEcheancierPrefs alerts;
        account.GetEcheancierPrefs(alerts);
        return std::string(banque.TextView(QLMCompteBanqueInfos::bic)) + " " +
               std::to_string(alerts.Get(QLMCompteEcheancierPrefs::seuilOpNegatif));
    };
    // The live account is checked first, so a failure on the file below can only come from the
    // writing. The amount "35,00" prints with the six decimals of to_string.
    ASSERT_EQ(shown(*compte), "BNPAFRPP 35.000000");
    ExpectOnTheFile(shown, "BNPAFRPP 35.000000");
}

TEST_F(ComptePrefs, TheTypeTableGoesBothWays)
{
    // The menu order is not the order of the type numbers: item 2 is type 5 and item 3 is type 2.
    // Both directions are checked against this one table.
    const uint8_t types[] = {1, 5, 2, 6, 3, 4, 7};
    for (int16_t item = 1; item <= 7; ++item) {
        EXPECT_EQ(QLMComptePrefsCompteFormView::MenuItemToType(item), types[item - 1]);
        EXPECT_EQ(QLMComptePrefsCompteFormView::TypeToMenuItem(types[item - 1]), item);
    }
    // Numbers outside the table fall back to the first entry both ways: types 0 and 9 give item 1,
    // and item 8 gives type 1.
    EXPECT_EQ(QLMComptePrefsCompteFormView::TypeToMenuItem(0), 1);
    EXPECT_EQ(QLMComptePrefsCompteFormView::TypeToMenuItem(9), 1);
    EXPECT_EQ(QLMComptePrefsCompteFormView::MenuItemToType(8), 1);
}

} // namespace file_qlm_compte_prefs_forms_test
