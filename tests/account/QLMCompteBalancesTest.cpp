// Balances, identity, password prompt and the account's life cycle.
#include "tests/account/QLMTwoAccountsFixture.h"

namespace {

// Checks one account, courant, through what it returns and what its surroundings record: the
// recorder keeps the change codes, dialogs scripts the user's answers and keeps the prompts,
// presenter keeps the messages, and group supplies the last password, main currency and rates. A
// test typically sets a value on the account, reads it back through a getter, then looks at the
// last code or prompt recorded. Since these records accumulate, tests clear them before a step
// whose exact output matters. The last tests cover the account's end of life, where closing
// deletes the attached modules, and the bracket that surrounds changes.
class BalancesTest : public QLMTwoAccountsInOneGroup {};

TEST_F(BalancesTest, OpeningBalancesGiveTheThreeBalancesAndAreAnnounced)
{
    courant.SetReport({20, 10, 5});
    // The second call replaces the first rather than adding to it. The three amounts are separate
    // states, and the cumulated balances add each state to the ones after it: pointe 20, engage 50
    // + 20 = 70, prevu 100 + 70 = 170.
    courant.SetReport({100, 50, 20});
    MontantSet balances;
    courant.GetSoldesCumules(balances);
    EXPECT_EQ(balances.prevu, 170.0);
    EXPECT_EQ(balances.engage, 70.0);
    EXPECT_EQ(balances.pointe, 20.0);
    // 'CPTE' 12: the former opening balances, and the new ones behind a pointer.
    EXPECT_EQ(recorder.codes.back(), 12);
    EXPECT_EQ((std::vector<double>{recorder.reportOld.prevu, recorder.reportOld.engage, recorder.reportOld.pointe}),
              (std::vector<double>{20, 10, 5}));
    EXPECT_EQ((std::vector<double>{recorder.reportNew.prevu, recorder.reportNew.engage, recorder.reportNew.pointe}),
              (std::vector<double>{100, 50, 20}));
    ASSERT_FALSE(courant.Totaux().reports.empty());
    // The totals keep the opening balances already cumulated, so this is 170 and not the 100
    // passed in.
    EXPECT_EQ(courant.Totaux().reports.back().prevu, 170.0);

    // Securities count in the balances by state, not in the file balances.
    courant.Totaux().valuation = {0, 0, 7};
    courant.GetSoldesCumules(balances);
    // 20 from the opening balances plus 7 of valuation.
    EXPECT_EQ(balances.pointe, 27.0);
}

TEST_F(BalancesTest, FileBalancesOfAnOpenAccountAreTheOnesInMemory)
{
    carte.SetReport({1, 2, 3});
    Operation op = MakeOp("Achat", -10, kOpPointe, Day(1, 2, 2025), Day(2, 2, 2025));
    uint32_t position = 0;
    // The operation is kOpPointe, so its -10 reaches only the pointe amount: 3 - 10 = -7. The
    // other two keep their opening values 1 and 2, which shows that file balances are per state
    // and not cumulated.
    carte.AddOperation(op, position, false);
    // A valuation large enough to show up in the result if it were counted: pointe would be 93
    // instead of -7.
    carte.Totaux().valuation = {0, 0, 100};
    CPFileSpec spec;
    carte.GetFileSpec(spec);
    MontantSet out;
    // courant is asked about the file of carte, another open account, and the answer includes the
    // operation just added in memory.
    ASSERT_TRUE(courant.GetFileSoldes(spec, out));
    EXPECT_EQ(out.prevu, 1.0);
    EXPECT_EQ(out.engage, 2.0);
    EXPECT_EQ(out.pointe, -7.0);

    CPUTF8PathToFileSpec("/comptes/notes.txt", spec);
    // A path that is not an account's file gives false, so out must not be used without testing
    // the result.
    EXPECT_FALSE(courant.GetFileSoldes(spec, out));
}

TEST_F(BalancesTest, PasswordPrompt)
{
    // password is the account's own and last is the one the group remembers. A match between them
    // opens without a prompt; otherwise the user gets at most two tries, taken in order from
    // typed, and an empty queue acts as a cancelled dialog.
    struct Case {
        const char* password;
        const char* last;
        std::deque<std::string> typed;
        bool opens;
        size_t prompts;
    } cases[] = {
        {"", "", {}, true, 0},
        {"Secret", "Secret", {}, true, 0},
        {"Secret", "secret", {"Secret"}, true, 1}, // compared exactly
        {"Secret", "", {"secret", "Secret"}, true, 2},
        {"Secret", "", {"s\216cret", "SECRET"}, false, 2},
        {"Secret", "", {}, false, 1}, // cancelled
    };
    for (const Case& c : cases) {
        courant.fPassword = c.password;
        group.lastPassword = c.last;
        dialogs.passwords = c.typed;
        dialogs.prompts.clear();
        presenter.shown.clear();
        EXPECT_EQ(courant.CheckPassword(), c.opens) << c.password << "/" << c.last;
        EXPECT_EQ(dialogs.prompts.size(), c.prompts) << c.password << "/" << c.last;
        if (c.prompts > 0) {
            EXPECT_EQ(dialogs.prompts[0], "Mot de passe pour Courant\312:");
        }
        if (c.opens && c.password[0]) {
            // A successful opening leaves the password in the group, whether it was typed or
            // already there. The case without a password is left out of this check.
            EXPECT_EQ(group.lastPassword, c.password);
        }
    }
    // shown is emptied at each turn, so this concerns the last case only: cancelling gives no
    // error message.
    EXPECT_EQ(presenter.shown, std::vector<std::string>{});
    dialogs.passwords = {"a", "b"};
    group.lastPassword.clear();
    EXPECT_FALSE(courant.CheckPassword());
    // The second try has its own wording, and the error message comes only after both tries have
    // failed. The octal escapes are Mac Roman bytes: \217 is an e grave and \312 a non-breaking
    // space.
    EXPECT_EQ(dialogs.prompts.back(), "Mauvais mot de passe, deuxi\217me essai\312:");
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"Mot de passe incorrect !"});
}

TEST_F(BalancesTest, BankTexts)
{
    QLMCompteBanqueInfos banque;
    InitQLMCompteBanqueInfos(banque);
    Str255 text;
    courant.SetBanque(banque);
    courant.GetIBANText(text);
    EXPECT_EQ(Text(text), "");
    courant.GetRIBText(text);
    // The three separators of the RIB remain even when its four fields are empty, whereas an empty
    // IBAN gives an empty text.
    EXPECT_EQ(Text(text), "   ");

    banque.SetText(QLMCompteBanqueInfos::prefixIBAN, std::string_view("FR76"));
    courant.SetBanque(banque);
    courant.GetIBANText(text);
    EXPECT_EQ(Text(text), "FR76");

    banque.SetText(QLMCompteBanqueInfos::etablissement, std::string_view("30004"));
    banque.SetText(QLMCompteBanqueInfos::guichet, std::string_view("00031"));
    banque.SetText(QLMCompteBanqueInfos::numeroCompte, std::string_view("23456789012"));
    banque.SetText(QLMCompteBanqueInfos::cleRIB, std::string_view("43"));
    courant.SetBanque(banque);
    EXPECT_EQ(recorder.codes.back(), kCpteBanqueChanged);
    courant.GetIBANText(text);
    // The prefix is followed by the four RIB fields run together, 5 + 5 + 11 + 2 = 23 characters,
    // cut into groups of four regardless of field limits; the last group has the remaining three.
    EXPECT_EQ(Text(text), "FR76 3000 4000 3123 4567 8901 243");
    courant.GetRIBText(text);
    EXPECT_EQ(Text(text), "30004 00031 23456789012 43");
}

TEST_F(BalancesTest, BankContactIsChosenAmongTheThree)
{
    QLMCompteBanqueInfos banque;
    InitQLMCompteBanqueInfos(banque);
    QLMCompteBanqueContact contact = banque.Get(QLMCompteBanqueInfos::contacts[1]);
    contact.SetText(QLMCompteBanqueContact::Name, std::string_view("Mme Durand"));
    banque.Set(QLMCompteBanqueInfos::contacts[1], contact);
    courant.SetBanque(banque);
    // The choice counts from 1, so 2 is contacts[1]. Zero means cancelled, and the contact chosen
    // before is then kept.
    dialogs.chosen = 2;
    ASSERT_TRUE(courant.ChooseBanqueContact());
    EXPECT_EQ(courant.GetBanqueContact(), 2);
    EXPECT_EQ(dialogs.prompts.back(), "S\216lectionnez un contact...");
    EXPECT_EQ(dialogs.choices, (std::vector<std::string>{"Contact 1 : ", "Contact 2 : Mme Durand", "Contact 3 : "}));
    dialogs.chosen = 0;
    EXPECT_FALSE(courant.ChooseBanqueContact());
    EXPECT_EQ(courant.GetBanqueContact(), 2);
}

TEST_F(BalancesTest, CurrencyAndEuroConversion)
{
    EXPECT_TRUE(courant.IsEuro());
    courant.SetDevise(DeviseCode::FromText("XEU "));
    // XEU counts as the euro too, yet the change of code is still passed to the group and
    // announced.
    EXPECT_TRUE(courant.IsEuro());
    ASSERT_EQ(group.toldDevises.size(), 1u);
    EXPECT_EQ(recorder.codes.back(), kCpteDeviseChanged);

    group.mainDevise = DeviseCode::FromText("CHF ");
    group.rates = {{"USD ", 0.9}, {"EUR ", 1.5}};
    courant.SetDevise(DeviseCode::FromText("USD "));
    EXPECT_FALSE(courant.IsEuro());
    // The conversion goes through the main currency: 100 USD x 0.9 = 90 CHF, and 90 / 1.5 = 60
    // EUR. The next line takes the same path backwards.
    EXPECT_DOUBLE_EQ(courant.AmountToEuro(100.0), 60.0);
    EXPECT_DOUBLE_EQ(courant.AmountFromEuro(60.0), 100.0);
}

TEST_F(BalancesTest, PreferenceRecordsAreStoredUnderTheirNames)
{
    QLMComptePointagePrefs pointage;
    InitQLMComptePointagePrefs(pointage);
    pointage.Set(QLMComptePointagePrefs::type, 3);
    QLMComptePointagePrefs read;
    InitQLMComptePointagePrefs(read);
    courant.GetPointagePrefs(read); // none stored: left as given
    EXPECT_EQ(read.Get(QLMComptePointagePrefs::type), 0);
    courant.SetPointagePrefs(pointage);
    courant.GetPointagePrefs(read);
    EXPECT_EQ(read.Get(QLMComptePointagePrefs::type), 3);
    Str255 name;
    courant.GetPrefsSet()->GetResourceName(904, name);
    EXPECT_EQ(Text(name), "Internet");

    QLMExportComptableInfos infos;
    InitQLMExportComptableInfos(infos);
    CPComptaCompte banque = infos.Get(QLMExportComptableInfos::compteBanque);
    banque.SetText(CPComptaCompte::nom, std::string_view("Autre libell\216"));
    infos.Set(QLMExportComptableInfos::compteBanque, banque);
    courant.SetExportComptableInfos(infos);
    QLMExportComptableInfos back;
    InitQLMExportComptableInfos(back);
    courant.GetExportComptableInfos(back);
    // The label given for the bank account does not survive the round trip: the account's own name
    // comes back in its place.
    EXPECT_EQ(back.Get(QLMExportComptableInfos::compteBanque).TextView(CPComptaCompte::nom), "Courant");
    courant.GetPrefsSet()->GetResourceName(902, name);
    EXPECT_EQ(Text(name), "Export comptable");
}

class CountedModule : public QLMCompteModuleLink {
public:
    // The base constructor attaches the module to the account, so a module counts even without a
    // slot. The counter is held by reference and must outlive the module.
    CountedModule(QLMCompte& compte, int& deaths) : QLMCompteModuleLink(compte), fDeaths(deaths) {}
    ~CountedModule() override { ++fDeaths; }

private:
    int& fDeaths;
};

TEST_F(BalancesTest, ClosingDeletesEveryModuleOnceAndLeavesTheApplicationOnce)
{
    int deaths = 0;
    auto* list = new CountedModule(courant, deaths);
    courant.SetModuleSlot(QLMCompteModuleSlot::kList, list);
    auto* bilan = new CountedModule(courant, deaths);
    courant.SetModuleSlot(QLMCompteModuleSlot::kBilan2, bilan);
    // Put in no slot, so only the account's list of modules can reach it; Close must still delete
    // it.
    auto* alone = new CountedModule(courant, deaths);
    EXPECT_EQ(courant.CountModules(), 3);
    EXPECT_EQ(courant.GetBilanModule(2), bilan);
    EXPECT_EQ(courant.GetBilanModule(4), nullptr);

    delete bilan; // its window closed on its own
    // Deleting a module directly also empties its slot, otherwise Close would delete it a second
    // time.
    EXPECT_EQ(courant.GetBilanModule(2), nullptr);
    EXPECT_EQ(deaths, 1);
    container.events.clear();
    courant.Close();
    // The second call must do nothing: deaths stays at 1 + 2 = 3 and the container receives a
    // single event.
    courant.Close();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(courant.GetListModule(), nullptr);
    EXPECT_EQ(container.events, std::vector<std::string>{"CONT 7"});
    (void)alone;
}

TEST_F(BalancesTest, ChangesBracketEndsAlsoOnFailure)
{
    recorder.codes.clear();
    try {
        QLMCompteChangesBracket bracket(courant);
        // The exception leaves the block before its normal end, so the end code can only come from
        // the bracket's destructor during unwinding.
        throw CPException(int16_t(3));
    } catch (const CPException&) {
    }
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kCpteBeginChanges, kCpteEndChanges}));
    // The value returned is the former state, not the new one: false at first, then the true set
    // by this call.
    EXPECT_FALSE(courant.TestAndSetListShown(true));
    EXPECT_TRUE(courant.TestAndSetListShown(false));
}

} // namespace
