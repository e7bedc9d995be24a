/*
 * Drives the group's preferences dialog through its controls and checks what reaches the company
 * file. A test opens the dialog on a page code, fetches pages by tab, changes fields and presses a
 * button: 800 is "OK", 801 "Annuler", 804 "Par défaut". Results are read from the group's records,
 * from the codes the recorder noted, or from the file opened again. Pages and fields belong to the
 * dialog last opened, so they must be fetched anew after each opening. The last test builds the
 * long form without the dialog.
 */
#include "prefs/QLMUserPrefsAchatFormView.h"
#include "prefs/QLMUserPrefsBackupFormView.h"
#include "prefs/QLMUserPrefsFacturesFormView.h"
#include "prefs/QLMUserPrefsFlatFormView.h"
#include "prefs/QLMUserPrefsGroupeFormView.h"
#include "prefs/QLMUserPrefsIdentityFormView.h"
#include "prefs/QLMUserPrefsListsFormView.h"
#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserPrefsSynchroFormView.h"
#include "prefs/QLMUserPrefsTVAFormView.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/prefs/QLMPrefsFixture.h"
#include "tests/prefs/QLMPrefsPagesInside.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class QLMUserPrefsForms : public QLMPrefsTest {
protected:
    void SetUp() override { OpenGroup(); }

    // Takes a page code, not a tab number: the dialog opens on the page the group remembers, so
    // the code is stored there first. Code 13, for instance, opens tab 6.
    QLMUserPrefsTabFormDialog* OpenDialog(int16_t code)
    {
        group->SetPrefsDialogTab(code);
        dialog = QLMOpenUserPrefsDialog(*group);
        return dialog;
    }
    // Needs a dialog opened before: the pointer is null until then.
    QLMUserPrefsTabForDialogFormView& Form() { return *dialog->GetDataForm(); }
    template <class F>
    F& Page(int16_t tab)
    {
        // A wrong type or tab gives null. ASSERT cannot be used in a function that returns a
        // value, so the failure is only noted before the reference is made.
        F* page = Form().GetPageForm<F>(tab);
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // OK, Annuler or Par défaut as the user presses it.
    void Press(CPCommandID command) { Click(Find<CPFormViewButton>(Form(), command == 800 ? 101 : command == 801 ? 102 : 103)); }

    // Replaced at each opening. The fixture does not delete it.
    QLMUserPrefsTabFormDialog* dialog = nullptr;
};

// "Préférences du groupe…": the fiscal year's end, the company's name, an invoice label and the VAT outstanding
// typed, OK: the company file as a kill leaves it holds them all, and so after a restart.
TEST_F(QLMUserPrefsForms, WhatOKSavedIsOnTheCompanyFileAsAKillLeavesItAndAfterARestart)
{
    // The dialog opens on the first tab, yet fields of tabs 2, 3 and 6 are changed too: OK has to
    // save the pages that were not brought to the front.
    OpenDialog(2);
    Find<CPFormViewDateField>(Page<QLMUserPrefsGroupeFormView>(1), 222)->SetDate(CPMakeDate(31, 12, 2027));
    Type(Page<QLMUserPrefsIdentityFormView>(2).GetField(0), "Atelier Kerbrat");
    Type(Find<CPFormViewTextField>(Page<QLMUserPrefsFacturesFormView>(3), 615), "Remise");
    Type(Find<CPFormViewTextField>(Page<QLMUserPrefsTVAFormView>(6), 703), "125,00");
    Press(800);
    // Joins the four saved values in one string, so that a single comparison covers the records of
    // four pages. The date comes with a two-digit year and the amount with six decimals, as
    // std::to_string writes it.
    const auto shown = [](QLMUserPreferences& company) {
        QLMUserImmosPrefs immos;
        company.GetImmosPrefs(immos);
        QLMUserAddressPrefs identity;
        company.GetAddress(identity);
        QLMUserFacturesPrefs factures;
        company.GetFacturesPrefs(factures);
        QLMUserCalculTVAPrefs tva;
        company.GetCalculTVAPrefs(tva);
        Str255 end;
        CPDateToPString(immos.Get(QLMUserImmosPrefs::finExercice), end);
        return std::string(CPPStringView(end)) + " " +
               std::string(identity.Get(QLMUserAddressPrefs::address).TextView(QLMUserAddress::company)) + " " +
               std::string(factures.TextView(QLMUserFacturesPrefs::libelle1)) + " " +
               std::to_string(tva.Get(QLMUserCalculTVAPrefs::encours));
    };
    const std::string typed = "31/12/27 Atelier Kerbrat Remise 125.000000";
    // Checked first on the open group: if OK did not store the values, looking for them in the
    // file would say nothing more.
    ASSERT_EQ(shown(*group), typed);
    // The copy is made while the group is still open, so nothing that closing might write can help
    // it pass.
    QLMCopyAsAKillLeavesThem(fDir, fDir / "tue");
    EXPECT_EQ(shown(*Open(false, "tue/Pelvarion.soc")), typed) << "after a kill";
    // The group is closed before its file is opened again, so the values come from the file and
    // not from the object that saved them.
    group.reset();
    EXPECT_EQ(shown(*Open(false, "Pelvarion.soc")), typed) << "after a restart";
}

// Another window's change of one record of the group: read, changed, stored.
template <class R, class Get, class Set>
std::function<void(QLMUserPreferences&)> Elsewhere(Get get, Set set, std::function<void(R&)> change)
{
    // The accessors and the change are captured by value, as the function runs long after this
    // call has returned. It reads the record afresh each time, so the fields that the change
    // leaves alone go back as they were stored.
    return [get, set, change](QLMUserPreferences& g) {
        R r;
        (g.*get)(r);
        change(r);
        (g.*set)(r);
    };
}

// A page open in one window while another changes a field of the same record (another window's page ticks "DOM",
// a backup moves its next date, the summary the year's end, a purchase takes its number): OK writes what was typed on the page and keeps the
// other's change, on the company file as a kill leaves it and after a restart.
TEST_F(QLMUserPrefsForms, APageWritesWhatWasTypedAndKeepsWhatAnotherWindowChanged)
{
    using T = QLMUserCalculTVAPrefs;
    using B = QLMUserBackupPrefs;
    using A = QLMUserAchatsPrefs;
    // One row is one conflict. The change from elsewhere runs after the dialog has opened and
    // before the typing, so the page holds an old value of that field when OK is pressed.
    struct Case {
        const char* name;
        int16_t code;
        std::function<void(QLMUserPreferences&)> other;
        std::function<void()> typed;
        std::function<std::string(QLMUserPreferences&)> shown;
        // Left empty where the result depends on the counter the group holds at that moment. The
        // loop then works it out.
        const char* wanted;
    };
    // The table is built before any dialog is open. The typing functions look their page up only
    // when called, and so find the dialog of their own row.
    const Case cases[] = {
        {"Opérations réalisées dans les DOM ticked elsewhere, the outstanding VAT typed", 13,
         Elsewhere<T>(&QLMUserPreferences::GetCalculTVAPrefs, &QLMUserPreferences::SetCalculTVAPrefs,
                      [](T& r) { r.Set(T::dom, uint8_t(1)); }),
         [this] { Type(Find<CPFormViewTextField>(Page<QLMUserPrefsTVAFormView>(6), 703), "125,00"); },
         [](QLMUserPreferences& g) {
             T r;
             g.GetCalculTVAPrefs(r);
             return "dom " + std::to_string(r.Get(T::dom)) + " encours " + std::to_string(r.Get(T::encours));
         },
         "dom 1 encours 125.000000"},
        {"the next backup moved by a backup, the interval typed", 11,
         Elsewhere<B>(&QLMUserPreferences::GetBackupPrefs, &QLMUserPreferences::SetBackupPrefs,
                      [](B& r) { r.Set(B::nextDate, CPMakeDate(20, 3, 2027)); }),
         [this] { Type(Page<QLMUserPrefsBackupFormView>(7).GetDaysField(), "30"); },
         [](QLMUserPreferences& g) {
             B r;
             g.GetBackupPrefs(r);
             Str255 next;
             CPDateToPString(r.Get(B::nextDate), next);
             return std::string(CPPStringView(next)) + " every " + std::to_string(r.Get(B::delay));
         },
         "20/03/27 every 30"},
        {"the year's end moved by the summary, the analyses' decimals typed", 2,
         Elsewhere<QLMUserImmosPrefs>(
             &QLMUserPreferences::GetImmosPrefs, &QLMUserPreferences::SetImmosPrefs,
             [](QLMUserImmosPrefs& r) { r.Set(QLMUserImmosPrefs::finExercice, CPMakeDate(30, 6, 2027)); }),
         [this] { Type(Find<CPFormViewMinMaxLongField>(Page<QLMUserPrefsGroupeFormView>(1), 205), "1"); },
         [](QLMUserPreferences& g) {
             // The date belongs to the record changed elsewhere, while the decimals are read
             // through an accessor of their own. Both must come out right from one save of the
             // page.
             QLMUserImmosPrefs r;
             g.GetImmosPrefs(r);
             Str255 end;
             CPDateToPString(r.Get(QLMUserImmosPrefs::finExercice), end);
             return std::string(CPPStringView(end)) + " decimals " + std::to_string(g.GetAnalysisDecimals());
         },
         "30/06/27 decimals 1"},
        {"a purchase number taken, the second counter typed", 19,
         Elsewhere<A>(&QLMUserPreferences::GetAchatsPrefs, &QLMUserPreferences::SetAchatsPrefs,
                      [](A& r) { r.Set(A::next1, r.Get(A::next1) + 5); }),
         [this] { Page<QLMUserPrefsAchatFormView>(4).GetRow(1).number->SetValue(70); },
         [](QLMUserPreferences& g) {
             // Row 1 of the page is the second counter, next2. The first, next1, was moved on by 5
             // elsewhere, and the page must not put back the number it showed.
             A r;
             g.GetAchatsPrefs(r);
             return std::to_string(r.Get(A::next1)) + " " + std::to_string(r.Get(A::next2));
         },
         ""},
    };
    // A backup was planned: the page shows the date it holds.
    B planned;
    // The page thus loads 10 January, and the change from elsewhere then stores 20 March. A page
    // that wrote back all it showed would bring 10 January again.
    group->GetBackupPrefs(planned);
    planned.Set(B::nextDate, CPMakeDate(10, 1, 2027));
    group->SetBackupPrefs(planned);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string wanted = c.wanted;
        // Worked out before the change from elsewhere runs, or its 5 would be counted twice. A
        // counter at 1 gives "6 70".
        if (wanted.empty()) {
            A r;
            group->GetAchatsPrefs(r);
            wanted = std::to_string(r.Get(A::next1) + 5) + " 70";
        }
        // The order matters: the page loads the old record, the record changes behind it, the user
        // types, and OK has to merge the two.
        OpenDialog(c.code);
        c.other(*group);
        c.typed();
        Press(800);
        EXPECT_EQ(c.shown(*group), wanted);
        // The copy of the previous row goes first, so that no old file can answer for this one.
        std::filesystem::remove_all(fDir / "tue");
        QLMCopyAsAKillLeavesThem(fDir, fDir / "tue");
        EXPECT_EQ(c.shown(*Open(false, "tue/Pelvarion.soc")), wanted) << "after a kill";
        // Closed before it is opened again. The reopened group serves the next row, so changes add
        // up from row to row; each row reads only the fields it is about.
        group.reset();
        group = Open(false, "Pelvarion.soc");
        EXPECT_EQ(c.shown(*group), wanted) << "after a restart";
    }
}

TEST_F(QLMUserPrefsForms, TheDialogOpensOnTheRememberedPageAndOKRemembersThePageShown)
{
    // The code is the one remembered before opening, and the last field the one expected after
    // closing. A chosen tab of 0 leaves the page as it opened.
    struct Case {
        const char* name;
        int16_t code;
        int16_t shownTab;
        int16_t chosenTab;
        CPCommandID close;
        int16_t remembered;
    };
    // Code 7 has no page: the dialog falls back on tab 1, and OK then remembers 2, the code of
    // that tab. With 13 remembered and tab 4 chosen, OK stores 19 while "Annuler" leaves 13.
    const Case cases[] = {
        {"VAT page", 13, 6, 0, 800, 13},
        {"no page of that code", 7, 1, 0, 800, 2},
        {"OK on Achats", 13, 6, 4, 800, 19},
        {"Annuler keeps the code", 13, 6, 4, 801, 13},
        {"Synchro", 25, 8, 0, 800, 25},
        {"Site marchand", 26, 9, 0, 800, 26},
    };
    for (const Case& c : cases) {
        OpenDialog(c.code);
        Str255 title;
        dialog->GetWindow()->GetTitle(title);
        EXPECT_EQ(UTF8(title), "Préférences de Pelvarion.soc") << c.name;
        EXPECT_EQ(Form().GetTab()->CountTabs(), 9) << c.name;
        EXPECT_EQ(Form().GetTab()->GetSelectedTab(), c.shownTab) << c.name;
        if (c.chosenTab)
            Form().GetTab()->SelectTab(c.chosenTab);
        Press(c.close);
        EXPECT_EQ(group->GetPrefsDialogTab(), c.remembered) << c.name;
    }
}

class QLMUserPrefsFormsOfAVowel : public QLMUserPrefsForms {
protected:
    // Replaces the base set-up instead of adding to it, so only the group with the vowel is
    // opened.
    void SetUp() override { OpenGroup("Atelier Brunet.soc"); }
};

// "de" is elided before the vowel of the group's name.
TEST_F(QLMUserPrefsFormsOfAVowel, TheTitleElidesDeBeforeTheNamesVowel)
{
    OpenDialog(2);
    Str255 title;
    dialog->GetWindow()->GetTitle(title);
    EXPECT_EQ(UTF8(title), "Préférences d'Atelier Brunet.soc");
    Press(801);
}

TEST_F(QLMUserPrefsForms, EveryPageKeepsItsItemsInsideItsTab)
{
    OpenDialog(2);
    // One call walks the pages of all the tabs, whichever page is in front.
    QLMExpectPagesInsideTheirTab(Form(), "group");
    Press(801);
}

TEST_F(QLMUserPrefsForms, TheTabsCarryThePagesInOrderAndTheButtonsTheirTexts)
{
    OpenDialog(2);
    // The codes follow the order of the tabs, not their own. Both directions are checked, so tab 6
    // gives 13 and 13 gives back tab 6. These codes are what the group remembers, so a page moved
    // to another tab has to keep its code.
    const int16_t codes[] = {2, 1, 20, 19, 12, 13, 11, 25, 26};
    for (int16_t tab = 1; tab <= 9; ++tab) {
        EXPECT_EQ(QLMUserPrefsTabFormView::PageCodeOfTab(tab), codes[tab - 1]);
        EXPECT_EQ(QLMUserPrefsTabFormView::TabOfPageCode(codes[tab - 1]), tab);
    }
    const char* buttons[] = {"OK", "Annuler", "Par défaut"};
    // The three buttons have consecutive ids from 101, in the order of the texts above.
    for (int i = 0; i < 3; ++i) {
        Str255 title;
        Find<CPFormViewButton>(Form(), 101 + i)->GetTitle(title);
        EXPECT_EQ(UTF8(title), buttons[i]);
    }
    EXPECT_NE(dynamic_cast<QLMUserPrefsGroupeFormView*>(Form().GetPage(1)->GetForm()), nullptr);
    EXPECT_NE(dynamic_cast<QLMUserPrefsSynchroFormView*>(Form().GetPage(8)->GetForm()), nullptr);
    Press(801);
}

TEST_F(QLMUserPrefsForms, SavingTheGroupePageSetsTheNumbersInOrderAndDefaultsShowTheRecordTypes)
{
    // Three decimals and the thousands separator both differ from the defaults, so the effect of
    // "Par défaut" can be seen.
    group->SetDecimals(3);
    group->SetUsesThousandsSeparator(true);
    OpenDialog(2);
    auto& page = Page<QLMUserPrefsGroupeFormView>(1);
    auto* decimals = Find<CPFormViewMinMaxLongField>(page, 203);
    EXPECT_EQ(decimals->GetValue(), 3);
    // "Par défaut" changes only the controls. The record keeps its 3 decimals until OK.
    Press(804);
    EXPECT_EQ(decimals->GetValue(), 2);
    EXPECT_EQ(Find<CPFormViewMinMaxLongField>(page, 205)->GetValue(), 0);
    EXPECT_EQ(Find<CPFormViewMinMaxLongField>(page, 207)->GetValue(), 5);
    EXPECT_EQ(Find<CPFormViewCheckBox>(page, 201)->GetIntValue(), 0);
    const CPDate end = Find<CPFormViewDateField>(page, 222)->GetDate();
    EXPECT_EQ(CPGetDay(end), 31);
    EXPECT_EQ(CPGetMonth(end), 12);
    EXPECT_EQ(CPGetYear(end), CPGetCurrentYear());
    // Nothing stored before the page is saved.
    EXPECT_EQ(group->GetDecimals(), 3);
    // Forgets the codes sent by the two setters above, so that the list holds only what OK sends.
    recorder.codes.clear();
    Press(800);
    // The order is part of the check, and so is the number: 10 comes three times, between 11 and
    // 22.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{11, 10, 10, 10, 22}));
    EXPECT_EQ(group->GetDecimals(), 2);
    EXPECT_FALSE(group->UsesThousandsSeparator());
    QLMUserImmosPrefs immos;
    group->GetImmosPrefs(immos);
    // Compared with the date the page showed after "Par défaut", which is thus saved as displayed.
    EXPECT_EQ(immos.Get(QLMUserImmosPrefs::finExercice), end);
}

TEST_F(QLMUserPrefsForms, DefaultsThenCancelStoreNothing)
{
    group->SetDecimals(3);
    OpenDialog(2);
    // Cleared after the setter, whose own code would otherwise hide that nothing was sent.
    recorder.codes.clear();
    Press(804);
    Press(801);
    // No code sent and the 3 decimals still there: the defaults shown were dropped with the
    // dialog.
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_EQ(group->GetDecimals(), 3);
}

TEST_F(QLMUserPrefsForms, TheDecimalsOutOfBoundsKeepOKDisabled)
{
    OpenDialog(2);
    auto* quantity = Find<CPFormViewMinMaxLongField>(Page<QLMUserPrefsGroupeFormView>(1), 207);
    // Typing goes through the field's change notice, after which the state of OK is asked again.
    // With bounds of 0 and 5, 6 disables it and 4 enables it again.
    Type(quantity, "6");
    EXPECT_FALSE(Enabled(Form(), 800));
    // Starts empty, so the text compared below can only come from the validation.
    Str255 message = {0};
    EXPECT_FALSE(quantity->Validate(message));
    EXPECT_EQ(UTF8(message), "Cette valeur doit être comprise entre 0 et 5.");
    Type(quantity, "4");
    EXPECT_TRUE(Enabled(Form(), 800));
    Press(801);
}

// One run of the password button: what is stored, what the user answers in turn, and what must
// have been asked, said and kept. An answer of nullopt is a cancelled prompt.
struct PasswordCase {
    const char* name;
    const char* stored;                          // null: none
    std::vector<std::optional<std::string>> answers;
    std::vector<int> prompts;                    // indexes of list 378 asked
    std::string message;                         // the note or alert shown
    const char* after;                           // the password then
};

TEST_F(QLMUserPrefsForms, ThePasswordButtonAsksAndComparesExactly)
{
    // Prompt 4 asks for the current password and comes only when there is one; 5 asks for the new
    // one and 6 for its confirmation. Cancelling at 4 changes nothing, but cancelling at 5, once
    // the current one was right, removes the password. With none stored, "Secret" then "Secrets"
    // asks 5 and 6, and still leaves none.
    const PasswordCase cases[] = {
        {"none, then Secret twice", nullptr, {"Secret", "Secret"}, {5, 6},
         "Le groupe de comptes sera protégé par mot de passe. Il vous sera demandé à chaque ouverture.", "Secret"},
        {"current typed in another case", "Secret", {"secret"}, {4}, "Mot de passe incorrect !", "Secret"},
        {"current without its accent", "Clé", {"Cle"}, {4}, "Mot de passe incorrect !", "Clé"},
        {"other confirmation", nullptr, {"Secret", "Secrets"}, {5, 6},
         "Les mots de passe sont différents. Le nouveau mot de passe ne sera pas pris en compte.", ""},
        {"new password cancelled", "Secret", {"Secret", std::nullopt}, {4, 5},
         "Attention, votre groupe de comptes ne sera pas ou plus protégé par mot de passe.", ""},
        {"current cancelled", "Secret", {std::nullopt}, {4}, "", "Secret"},
        {"replaced", "Secret", {"Secret", "Autre", "Autre"}, {4, 5, 6},
         "Le groupe de comptes sera protégé par mot de passe. Il vous sera demandé à chaque ouverture.", "Autre"},
    };
    for (const PasswordCase& c : cases) {
        Str255 text = {0};
        if (c.stored)
            CPUTF8StringToPString(c.stored, text);
        // Set for each row, also when there is none to store, as the previous row may have left
        // one.
        group->SetPassword(text);
        // The presenter is shared by the rows, so its answers are replaced and its records
        // emptied. An answer left over would be given to the next row's first prompt.
        alerts.answers.assign(c.answers.begin(), c.answers.end());
        alerts.prompts.clear();
        alerts.notes.clear();
        alerts.shown.clear();
        OpenDialog(2);
        Click(Find<CPFormViewButton>(Page<QLMUserPrefsGroupeFormView>(1), 211));
        std::vector<std::string> expected;
        // The expected prompts are read from the same string list as the indexes refer to, so the
        // test checks which were asked and in what order, not their wording.
        for (int index : c.prompts) {
            Str255 prompt;
            expected.push_back(UTF8(CPGetIndString(378, int16_t(index), prompt)));
        }
        EXPECT_EQ(alerts.prompts, expected) << c.name;
        // Notes and alerts are joined: the row says what text is shown, not by which of the two.
        // Both are recorded in the file encoding, hence the conversion of the expected text.
        std::string said;
        for (const std::string& s : alerts.notes)
            said += s;
        for (const std::string& s : alerts.shown)
            said += s;
        EXPECT_EQ(said, Mac(c.message)) << c.name;
        Str255 now = {0};
        group->GetPassword(now);
        EXPECT_EQ(UTF8(now), c.after) << c.name;
        // The password is set at once: "Annuler" does not take it back.
        Press(801);
        group->GetPassword(now);
        EXPECT_EQ(UTF8(now), c.after) << c.name;
    }
}

TEST_F(QLMUserPrefsForms, TheIdentityFieldsStopAtTheirRecordFields)
{
    OpenDialog(1);
    auto& page = Page<QLMUserPrefsIdentityFormView>(2);
    struct Case {
        int index;
        size_t kept;
    };
    // Each row gives a field's index and the characters it keeps. Seventy letters exceed the
    // longest, 62, so all the fields listed have to cut.
    const Case cases[] = {{0, 31}, {1, 31}, {10, 62}, {11, 9}, {12, 5}, {13, 5}};
    for (const Case& c : cases) {
        Type(page.GetField(c.index), std::string(70, 'a'));
        EXPECT_EQ(TextOf(page.GetField(c.index)).size(), c.kept) << c.index;
    }
    Press(800);
    QLMUserAddressPrefs stored;
    group->GetAddress(stored);
    const QLMUserAddress address = stored.Get(QLMUserAddressPrefs::address);
    EXPECT_EQ(address.TextView(QLMUserAddress::company), std::string(31, 'a'));
    EXPECT_EQ(address.TextView(QLMUserAddress::email), std::string(62, 'a'));
    EXPECT_EQ(address.TextView(QLMUserAddress::codeAPE), std::string(5, 'a'));
    // Nothing was typed in the town: it must stay empty beside fields filled to their limit.
    EXPECT_EQ(address.TextView(QLMUserAddress::town), "");
}

// A SIREN typed or pasted with its spaces keeps its nine digits.
TEST_F(QLMUserPrefsForms, ASirenTypedWithItsSpacesKeepsItsNineDigits)
{
    OpenDialog(1);
    auto& page = Page<QLMUserPrefsIdentityFormView>(2);
    // The spaces have to go before the text is cut. "123 456 789" has eleven characters, and its
    // first nine, "123 456 7", would keep only seven digits. Of ten digits the last is dropped,
    // and six stay six.
    const std::pair<const char*, const char*> cases[] = {
        {"123 456 789", "123456789"}, {" 123  456 789 ", "123456789"}, {"123 456", "123456"}, {"1234567890", "123456789"}};
    for (const auto& [typed, kept] : cases) {
        Type(page.GetField(11), typed);
        EXPECT_EQ(TextOf(page.GetField(11)), kept) << typed;
    }
    // Typed again because the loop ended on the ten-digit case; what is saved below then comes
    // from the text with spaces.
    Type(page.GetField(11), "123 456 789");
    Press(800);
    QLMUserAddressPrefs stored;
    group->GetAddress(stored);
    EXPECT_EQ(stored.Get(QLMUserAddressPrefs::address).TextView(QLMUserAddress::siren), "123456789");
}

TEST_F(QLMUserPrefsForms, DefaultsOnIdentityThenCancelKeepTheAddress)
{
    QLMUserAddressPrefs stored;
    group->GetAddress(stored);
    // The address is a record inside the record. It is taken out as a copy, so it has to be put
    // back before the whole is stored.
    QLMUserAddress address = stored.Get(QLMUserAddressPrefs::address);
    address.SetText(QLMUserAddress::company, std::string_view("Pelvarion"));
    stored.Set(QLMUserAddressPrefs::address, address);
    group->SetAddress(stored);
    OpenDialog(1);
    auto& page = Page<QLMUserPrefsIdentityFormView>(2);
    EXPECT_EQ(TextOf(page.GetField(0)), "Pelvarion");
    Press(804);
    // The field is emptied on the page only; the name read after "Annuler" is still the stored
    // one.
    EXPECT_EQ(TextOf(page.GetField(0)), "");
    Press(801);
    group->GetAddress(stored);
    EXPECT_EQ(stored.Get(QLMUserAddressPrefs::address).TextView(QLMUserAddress::company), "Pelvarion");
}

TEST_F(QLMUserPrefsForms, UntickingTheListingEffectSetsAllThreeListFlags)
{
    OpenDialog(12);
    auto& page = Page<QLMUserPrefsListsFormView>(5);
    // One box stands for three flags of the group, hence the three codes expected after OK.
    Tick(page.GetBox(2), false);
    recorder.codes.clear();
    Press(800);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{12, 13, 14}));
    EXPECT_FALSE(group->ShowsListingEffect());
    // The neighbouring setting must not change with the box that was unticked.
    EXPECT_TRUE(group->ShowsColumnSeparators());
    // A second opening shows the box as stored, unticked, and "Par défaut" ticks it again.
    OpenDialog(12);
    EXPECT_EQ(Page<QLMUserPrefsListsFormView>(5).GetBox(2)->GetIntValue(), 0);
    Press(804);
    EXPECT_EQ(Page<QLMUserPrefsListsFormView>(5).GetBox(2)->GetIntValue(), 1);
    Press(801);
}

TEST_F(QLMUserPrefsForms, TheBackupIntervalTakesOneToNinetyDays)
{
    OpenDialog(11);
    auto* days = Page<QLMUserPrefsBackupFormView>(7).GetDaysField();
    // A group that has saved no interval shows seven days.
    EXPECT_EQ(days->GetValue(), 7);
    struct Case {
        int32_t value;
        bool valid;
    };
    // Both sides of each bound: 0 and 91 are refused, 1 and 90 taken. The field's own validation
    // and the state of OK must agree at each value.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{90, true}, Case{91, false}}) {
        Type(days, std::to_string(c.value));
        Str255 message = {0};
        EXPECT_EQ(days->Validate(message), c.valid) << c.value;
        EXPECT_EQ(Enabled(Form(), 800), c.valid) << c.value;
        if (!c.valid) {
            EXPECT_EQ(UTF8(message), "Cette valeur doit être comprise entre 1 et 90.");
        }
    }
    // The loop ended on 91, which keeps OK disabled, so a value within the bounds is needed before
    // saving.
    days->SetValue(30);
    Tick(Find<CPFormViewCheckBox>(Page<QLMUserPrefsBackupFormView>(7), 401), true);
    Press(800);
    QLMUserBackupPrefs backup;
    group->GetBackupPrefs(backup);
    EXPECT_EQ(backup.Get(QLMUserBackupPrefs::enabled), 1);
    EXPECT_EQ(backup.Get(QLMUserBackupPrefs::delay), 30u);
}

TEST_F(QLMUserPrefsForms, TheCountersPagesShowTheirDefaultsAndCutFormatsToTheirFields)
{
    QLMUserAchatsPrefs achats;
    group->GetAchatsPrefs(achats);
    // A stored 40 differs from the default of 1, so the page is seen first to load the record and
    // then to show the default.
    achats.Set(QLMUserAchatsPrefs::next1, 40);
    group->SetAchatsPrefs(achats);
    OpenDialog(19);
    auto& purchases = Page<QLMUserPrefsAchatFormView>(4);
    EXPECT_EQ(purchases.GetRow(0).number->GetValue(), 40);
    auto& invoices = Page<QLMUserPrefsFacturesFormView>(3);
    Press(804);
    // Only the first purchase counter has a default format, while the three invoice counters each
    // have their own. All six numbers go back to 1.
    const char* achatFormats[] = {"A«AA»«MM»«NNNN»", "", ""};
    const char* factureFormats[] = {"D«AA»«MM»«NNNN»", "BL«AA»«MM»«NNNN»", "F«AA»«MM»«NNNN»"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(purchases.GetRow(i).number->GetValue(), 1);
        EXPECT_EQ(TextOf(purchases.GetRow(i).format), achatFormats[i]);
        EXPECT_EQ(invoices.GetRow(i).number->GetValue(), 1);
        EXPECT_EQ(TextOf(invoices.GetRow(i).format), factureFormats[i]);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TextOf(invoices.GetLabel(i)), "Libellé " + std::to_string(i + 1));
    EXPECT_EQ(invoices.GetPlannedBox()->GetIntValue(), 0);

    // A next invoice number of 0 cannot be saved.
    invoices.GetRow(2).number->SetValue(0);
    // A single wrong counter disables OK for the whole dialog, even on a page that is not in
    // front.
    EXPECT_FALSE(Enabled(Form(), 800));
    Str255 message = {0};
    EXPECT_FALSE(invoices.GetRow(2).number->Validate(message));
    EXPECT_EQ(UTF8(message), "Cette valeur doit être strictement positive.");
    // Puts a valid number back, without which OK would stay disabled and the save below could not
    // happen.
    invoices.GetRow(2).number->SetValue(150);

    // A format of 35 characters keeps 31; the fields after it stay.
    invoices.GetRow(0).format->SetText(QLMPrefsText(std::string(35, 'x')), 255, false);
    Press(800);
    QLMUserFacturesPrefs after;
    group->GetFacturesPrefs(after);
    // Read in the order of the checks: the cut format, then the counters and formats after it,
    // which a text longer than its 31 characters would have overwritten. Formats are stored in the
    // file encoding, so those with quotation marks are compared through Mac.
    EXPECT_EQ(after.TextView(QLMUserFacturesPrefs::formatNoDevis), std::string(31, 'x'));
    EXPECT_EQ(after.Get(QLMUserFacturesPrefs::nextNoBL), 1);
    EXPECT_EQ(after.TextView(QLMUserFacturesPrefs::formatNoBL), Mac("BL«AA»«MM»«NNNN»"));
    EXPECT_EQ(after.Get(QLMUserFacturesPrefs::nextNoFacture), 150);
    EXPECT_EQ(after.TextView(QLMUserFacturesPrefs::formatNoFacture), Mac("F«AA»«MM»«NNNN»"));
    QLMUserAchatsPrefs stored;
    group->GetAchatsPrefs(stored);
    // The 40 stored at the start has given way to the default shown on the purchases page.
    EXPECT_EQ(stored.Get(QLMUserAchatsPrefs::next1), 1);
}

// Every text field of the nine pages takes no more than it keeps: a long address pasted in each, "OK", and the
// dialog opened again shows in each what it showed (a SIREN its nine characters, a format its 31).
TEST_F(QLMUserPrefsForms, EveryTextFieldTakesNoMoreThanItKeeps)
{
    // Gathers the fields of the dialog now open, page after page. It is called again after the
    // second opening, as the first dialog's fields cannot be used any more; the order stays the
    // same, so the texts can be compared by position.
    const auto fields = [this] {
        std::vector<CPFormViewTextField*> all;
        for (int16_t tab = 1; tab <= QLMUserPrefsTabFormView::kPageCount; ++tab)
            PlainTextFields(*Form().GetPageForm<CPFormView>(tab), all);
        // The name of a synchronisation's remote post belongs to a channel shown, and the group has none.
        std::erase_if(all, [](CPFormViewTextField* field) { return field->GetId() == 852; });
        return all;
    };
    OpenDialog(1);
    const std::vector<std::string> shown = PasteInEach(fields(), LongText("https://www.exemple.fr/"));
    // Guards against a search that finds few fields or none, which would leave almost nothing to
    // compare.
    ASSERT_GE(shown.size(), 20u);
    // The shortened texts must still be valid: with OK disabled nothing would be saved, and the
    // second dialog would show older values.
    ASSERT_TRUE(Enabled(Form(), 800));
    Press(800);
    OpenDialog(1);
    ExpectShown(fields(), shown);
}

// The "Factures" page open while numbers are taken elsewhere (the editor of another main window): saved, it keeps
// the counters the invoicing advanced and writes only the one the user changed, so no number comes twice.
TEST_F(QLMUserPrefsForms, TheCountersPageWritesOnlyTheCounterTyped)
{
    OpenDialog(19);
    auto& invoices = Page<QLMUserPrefsFacturesFormView>(3);
    // Noted while the page still agrees with the record, before any number is taken.
    const int32_t shownQuote = invoices.GetRow(0).number->GetValue();
    // Two invoice numbers and two delivery note numbers are taken from the group itself, behind
    // the open page, whose rows keep showing the earlier counters.
    for (auto next : {&QLMUserPreferences::GetNextFactureNumber, &QLMUserPreferences::GetNextBLNumber}) {
        int64_t counter = 0;
        Str255 text;
        (group.get()->*next)(counter, CPMakeDate(3, 1, 2027), text, true);
        (group.get()->*next)(counter, CPMakeDate(3, 1, 2027), text, true);
    }
    // Read after the numbers were taken: these are the counters the save must leave. Writing back
    // the rows as shown would return to the earlier ones.
    QLMUserFacturesPrefs taken;
    group->GetFacturesPrefs(taken);
    // The added 40 makes sure that the value differs from the one loaded, and so counts as a
    // change.
    invoices.GetRow(0).number->SetValue(shownQuote + 40);
    Press(800);
    QLMUserFacturesPrefs after;
    group->GetFacturesPrefs(after);
    EXPECT_EQ(after.Get(QLMUserFacturesPrefs::nextNoDevis), shownQuote + 40) << "typed";
    EXPECT_EQ(after.Get(QLMUserFacturesPrefs::nextNoBL), taken.Get(QLMUserFacturesPrefs::nextNoBL));
    EXPECT_EQ(after.Get(QLMUserFacturesPrefs::nextNoFacture), taken.Get(QLMUserFacturesPrefs::nextNoFacture));
}

TEST_F(QLMUserPrefsForms, TheVATFrequencyIsThePopUpItemLessOne)
{
    QLMUserCalculTVAPrefs vat;
    group->GetCalculTVAPrefs(vat);
    // The record counts the frequencies from 0 and the pop-up its items from 1: a stored 1 shows
    // the second item, "Trimestrielle", and choosing item 3 stores 2.
    vat.Set(QLMUserCalculTVAPrefs::frequence, 1);
    // A value that this test does not change on the page. It must come back as 7 after the save.
    vat.Set(QLMUserCalculTVAPrefs::showTaux, 7);
    group->SetCalculTVAPrefs(vat);
    OpenDialog(13);
    auto& page = Page<QLMUserPrefsTVAFormView>(6);
    Str255 shown;
    page.GetFrequency()->GetSelectedText(shown);
    EXPECT_EQ(UTF8(shown), "Trimestrielle");
    page.GetFrequency()->SetIntValue(3);
    // Setting the value only moves the selection; the command then goes out as it does when the
    // user picks an item.
    page.GetFrequency()->SendCommand();
    page.GetEncours()->SetValue(12.5);
    Press(800);
    group->GetCalculTVAPrefs(vat);
    // Read as a raw byte, which checks the place of the frequency in the record as well as its
    // value.
    EXPECT_EQ(vat.Bytes()[14], 2);
    EXPECT_DOUBLE_EQ(vat.Get(QLMUserCalculTVAPrefs::encours), 12.5);
    EXPECT_EQ(vat.Get(QLMUserCalculTVAPrefs::showTaux), 7);
}

// The long form: identity first, then the numbers, each page in its own box
// below the previous one, the whole loaded and saved through its pages.
TEST_F(QLMUserPrefsForms, TheFlatFormStacksTheEightPagesInBoxes)
{
    // Declared before the form, which is given its address twice: locals are destroyed in reverse
    // order, so the window outlives the form.
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    QLMUserPrefsFlatFormView form(*group, &window, &window, 1, 0, 0, 800, 600, 12, nullptr);
    // The pages in the order of the form, one entry for each box. Identity comes before the group
    // page here, the reverse of the dialog's tabs, and only eight of the dialog's nine pages are
    // present.
    const bool kinds[] = {
        dynamic_cast<QLMUserPrefsIdentityFormView*>(form.GetPage(1)->GetForm()) != nullptr,
        dynamic_cast<QLMUserPrefsGroupeFormView*>(form.GetPage(2)->GetForm()) != nullptr,
        dynamic_cast<QLMUserPrefsFacturesFormView*>(form.GetPage(3)->GetForm()) != nullptr,
        dynamic_cast<QLMUserPrefsAchatFormView*>(form.GetPage(4)->GetForm()) != nullptr,
        dynamic_cast<QLMUserPrefsListsFormView*>(form.GetPage(5)->GetForm()) != nullptr,
        dynamic_cast<QLMUserPrefsTVAFormView*>(form.GetPage(6)->GetForm()) != nullptr,
        dynamic_cast<QLMUserPrefsBackupFormView*>(form.GetPage(7)->GetForm()) != nullptr,
        dynamic_cast<QLMUserPrefsSynchroFormView*>(form.GetPage(8)->GetForm()) != nullptr,
    };
    int16_t previousBottom = 0;
    for (int16_t i = 1; i <= QLMUserPrefsFlatFormView::kBoxCount; ++i) {
        EXPECT_TRUE(kinds[i - 1]) << i;
        Rect box, page;
        form.GetBox(i)->GetFrame(box);
        form.GetPage(i)->GetFrame(page);
        EXPECT_EQ(box.Width(), 750) << i;
        // A box may touch the one before it but not overlap it. It must also be at least as high
        // as the page it holds, or the page would run out of it.
        EXPECT_GE(box.top, previousBottom) << i;
        EXPECT_GE(box.Height(), page.Height()) << i;
        // The id of a page is its position in the form, counted from 1.
        EXPECT_EQ(form.GetPage(i)->GetId(), i);
        previousBottom = box.bottom;
    }
    // Positions outside 1 to 8 give null, so a caller can ask for a page without checking the
    // range first.
    EXPECT_EQ(form.GetPage(0), nullptr);
    EXPECT_EQ(form.GetPage(9), nullptr);
    form.Open();
    // Filling the controls from the records must not count as a change by the user.
    EXPECT_FALSE(form.IsDirty());
    // Saves a form in which nothing was typed, straight through its pages and without a button. No
    // value is compared afterwards: the call has only to run to its end.
    form.SaveValues();
}

} // namespace
