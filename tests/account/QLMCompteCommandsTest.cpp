// The commands of an account: their states, the backup and euro copies, the
// history date change and the variables of document templates.
#include "QLMTwoAccountsFixture.h"

#include "core/CPFilePanels.h"
#include "core/CPUnicode.h"
#include "tests/core/CPFileTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the file panels for as long as it lives: the constructor installs it and the
// destructor puts the previous services back, so a failing test leaves nothing behind for the next
// one. Only the save panel can succeed; the others answer as if cancelled.
class SavePanel : public CPFilePanelServices {
public:
    SavePanel() : fPrevious(CPSetFilePanelServices(this)) {}
    ~SavePanel() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr message, ConstStringPtr proposed, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        // The question is recorded before the answer is decided, so a cancelled panel, the case
        // when chosen is empty, still shows what name was proposed.
        messages.push_back(Text(message));
        names.push_back(Text(proposed));
        if (chosen.empty())
            return false;
        CPUTF8PathToFileSpec(chosen, out);
        return true;
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    std::string chosen;
    std::vector<std::string> names, messages;

private:
    CPFilePanelServices* fPrevious;
};

class AccountCommands : public QLMTwoAccountsInOneGroup {
protected:
    // Also fails the test when the account does not know the command, so that a false result means
    // disabled and not unknown. Commands expected to be unknown have to call GetCommandStatus
    // themselves.
    bool Enabled(QLMTestCompte& compte, CPCommandID command)
    {
        bool enabled = false, marked = false;
        EXPECT_TRUE(compte.GetCommandStatus(command, enabled, marked)) << command;
        return enabled;
    }
    SavePanel panel;
};

TEST_F(AccountCommands, StatesFollowTheAccount)
{
    EXPECT_FALSE(Enabled(courant, 1033)); // kept in euros
    EXPECT_TRUE(Enabled(courant, 1034));
    EXPECT_FALSE(Enabled(courant, 1107));
    // Only the currency changes between the two checks of 1033, which ties that command to an
    // account not kept in euros.
    courant.SetDevise(DeviseCode::FromText("USD "));
    EXPECT_TRUE(Enabled(courant, 1033));
    // One change flips two commands in opposite directions: 1034 goes off and 1107 comes on. The
    // lists below are therefore checked on a securities account in dollars.
    courant.SetTitres(true, false);
    EXPECT_FALSE(Enabled(courant, 1034));
    EXPECT_TRUE(Enabled(courant, 1107));
    for (CPCommandID disabled : {5, 6, 1104, 1115, 1116, 1117, 1118, 1119})
        EXPECT_FALSE(Enabled(courant, disabled)) << disabled;
    for (CPCommandID enabled : {18, 1027, 1100, 1101, 1102, 1103, 1105, 1106, 1108, 1109, 1110, 1112, 1113, 1121})
        EXPECT_TRUE(Enabled(courant, enabled)) << enabled;
    bool enabled = false, marked = false;
    // A false return means the account leaves the command to others; the two output flags carry no
    // answer then.
    EXPECT_FALSE(courant.GetCommandStatus(1114, enabled, marked));
    EXPECT_FALSE(courant.GetCommandStatus(1120, enabled, marked));

    EXPECT_TRUE(Enabled(courant, 1111));
    // Running the command withdraws it: the state is asked before and after because it depends on
    // what the command has done.
    EXPECT_TRUE(courant.DoCommand(1111));
    EXPECT_FALSE(Enabled(courant, 1111));
}

// "Courrier…" asks the contact, then the template, then the file, and opens the
// filled file; "Relevé d'identité…" the same without the contact; with no
// template both say so before asking anything.
TEST_F(AccountCommands, TheLetterAndTheBankDetailsFillATemplate)
{
    CPTemporaryFolder folder;
    QLMCompteBanqueInfos banque;
    InitQLMCompteBanqueInfos(banque);
    banque.SetText(QLMCompteBanqueInfos::banque, std::string_view("Banque du Port"));
    courant.SetBanque(banque);

    // The group has no folder yet, so the command ends at the message, before the save panel or
    // the contact list. It still returns true, since the command was handled.
    EXPECT_TRUE(courant.DoCommand(1110));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].rfind("Aucun mod", 0), 0u) << presenter.shown[0];
    EXPECT_TRUE(panel.names.empty());
    EXPECT_TRUE(dialogs.prompts.empty());

    CPUTF8PathToFileSpec((folder.Path() / "modeles").string(), group.folder);
    group.hasFolder = true;
    // The folder now exists but is empty. The message differs from the first one in that it names
    // the folder searched.
    std::filesystem::create_directory(folder.Path() / "modeles");
    EXPECT_TRUE(courant.DoCommand(1109));
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_NE(presenter.shown[1].find("modeles"), std::string::npos) << presenter.shown[1];
    EXPECT_TRUE(dialogs.prompts.empty());

    // The bytes C7 and C8 are the Mac Roman guillemets that surround a variable. The literal is
    // split after \xC7 because the B and A of BANQUE are hexadecimal digits and would otherwise be
    // read as part of the escape.
    CPWriteTextFile(folder.Path() / "modeles" / "modele.txt", "Banque : \xC7" "BANQUE\xC8.");
    panel.chosen = (folder.Path() / "courrier.txt").string();
    // Each command looks in its own kind of folder, 12 for the letter and 14 for the bank details,
    // and only the letter asks for a contact.
    struct Case {
        CPCommandID command;
        int16_t kind;
        size_t contactsAsked;
    };
    for (const Case& c : {Case{1109, 12, 1}, Case{1110, 14, 0}}) {
        // Prompts, messages and the document of the previous pass are all removed, so that the
        // counts are those of one command and the text read back was written by it.
        dialogs.prompts.clear();
        dialogs.chosen = 1;
        std::filesystem::remove(panel.chosen);
        presenter.shown.clear();
        EXPECT_TRUE(courant.DoCommand(c.command));
        EXPECT_EQ(group.folderKinds.back(), c.kind) << c.command;
        EXPECT_EQ(dialogs.prompts.size(), c.contactsAsked) << c.command;
        // The value takes the place of the variable's text, whole.
        EXPECT_EQ(CPReadTextFile(folder.Path() / "courrier.txt"), "Banque : Banque du Port.") << c.command;
        // The desktop opens nothing: where the letter is, said once.
        EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                       "Aucune application n'a ouvert le document « courrier.txt ». Il est enregistré "
                                       "dans le dossier « " + folder.Path().string() + " ».")})
            << c.command;
    }
    // The contact's choice cancelled ends the letter.
    dialogs.chosen = 0;
    // The number of save panels so far; if it has not grown after the command, the cancelled
    // contact stopped it before that question.
    const size_t asked = panel.names.size();
    EXPECT_TRUE(courant.DoCommand(1109));
    EXPECT_EQ(panel.names.size(), asked);

    // A template that cannot be filled over the document chosen: that one is
    // kept, and the refusal said once.
    std::filesystem::remove(folder.Path() / "modeles" / "modele.txt");
    // With modele.txt gone this is the only template left. It is well-formed XML and holds a known
    // variable, so the refusal comes from its document type. The guillemets are in UTF-8 here.
    CPWriteTextFile(folder.Path() / "modeles" / "autre.xml", "<?xml version=\"1.0\"?><rib>\xC2\xAB" "BANQUE\xC2\xBB</rib>");
    presenter.shown.clear();
    EXPECT_TRUE(courant.DoCommand(1110));
    // The panel still answers courrier.txt, which holds the result of the loop's last pass. An
    // output opened before the template was checked would have emptied it.
    EXPECT_EQ(CPReadTextFile(folder.Path() / "courrier.txt"), "Banque : Banque du Port.");
    EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                   "Le modèle « autre.xml » ne peut pas être rempli : ce fichier XML n'est ni un "
                                   "document Word ou Excel enregistré en XML, ni un document OpenDocument à plat.")});
}

TEST_F(AccountCommands, ABackupProposesANameThatHoldsInAFileName)
{
    // Thirty characters and " - Copie" would make 38. The name is cut to 23 so that the proposal,
    // with the 8 of the suffix, stays at 31.
    QLMTestCompte longName(&container, &group, std::string(30, 'x'));
    longName.OpenDocument();
    CPTemporaryFolder folder;
    panel.chosen = (folder.Path() / "copie.cpt").string();
    // A date is set so that the copy can be seen to keep it; the absent currency in the recorded
    // copy means that a backup converts nothing.
    longName.StoreHistoriqueDate(Day(1, 1, 2023));
    EXPECT_TRUE(longName.DoCommand(18));
    ASSERT_EQ(panel.names.size(), 1u);
    EXPECT_EQ(panel.names[0], std::string(23, 'x') + " - Copie");
    EXPECT_EQ(panel.messages[0], "Nom de la sauvegarde :");
    ASSERT_EQ(longName.copies.size(), 1u);
    EXPECT_TRUE(longName.copies[0].devise.IsNone());
    EXPECT_EQ(longName.copies[0].historique, Day(1, 1, 2023));
    // The group is told 20 before the copy and 21 after it. The failing run below must add both
    // again, which makes four: without the closing one the group would be left inside the bracket.
    EXPECT_EQ(group.userMessages, (std::vector<int32_t>{20, 21}));

    // A failed copy is told, and the copy brackets close.
    longName.failCopy = true;
    EXPECT_TRUE(longName.DoCommand(18));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Erreur : -34, Une erreur est intervenue\312!");
    EXPECT_EQ(group.userMessages.size(), 4u);
}

TEST_F(AccountCommands, TheEuroCopyReplacesABracketedCode)
{
    struct Case {
        const char* name;
        const char* proposed;
    };
    // Only a bracket with exactly three letters is taken for a currency code and replaced;
    // "[USDX]" has four, so it stays and the new code is appended after it.
    for (const Case& c : {Case{"Compte [USD]", "Compte [EUR]"}, Case{"Compte", "Compte[EUR]"},
                          Case{"Compte [USDX]", "Compte [USDX][EUR]"}}) {
        QLMTestCompte compte(&container, &group, c.name);
        compte.OpenDocument();
        // No file is chosen yet, so each conversion is cancelled at the panel and only the
        // proposed name counts.
        panel.names.clear();
        compte.ConvertToEuro();
        ASSERT_FALSE(panel.names.empty());
        EXPECT_EQ(panel.names.back(), c.proposed);
    }
    CPTemporaryFolder folder;
    courant.SetDevise(DeviseCode::FromText("USD "));
    panel.chosen = (folder.Path() / "Courant[EUR].cpt").string();
    courant.ConvertToEuro();
    ASSERT_EQ(courant.copies.size(), 1u);
    EXPECT_EQ(courant.copies[0].devise, DeviseCode::FromText("EUR "));
    // The converted file takes the account's place in the group and is then opened, both under the
    // path chosen in the panel.
    EXPECT_EQ(group.replacedBy, panel.chosen);
    EXPECT_EQ(group.opened, std::vector<std::string>{panel.chosen});
}

TEST_F(AccountCommands, ANewHistoryDateRebuildsTheAccountFromItsCopy)
{
    CPTemporaryFolder folder;
    courant.fFolder = folder.Path().string() + "/";
    // This text marks the old file, so that a later read tells whether it was replaced.
    CPWriteTextFile(folder.Path() / "Courant.cpt", "ancien");

    // The current date changes nothing.
    courant.SetHistoriqueDate(0);
    EXPECT_TRUE(courant.copies.empty());

    // Storing the date directly changes it without a rebuild; going back to 0 is then a real
    // change.
    courant.StoreHistoriqueDate(Day(1, 1, 2023));
    courant.SetHistoriqueDate(0);
    ASSERT_EQ(courant.copies.size(), 1u);
    // The copy is written beside the account under a temporary name and only then takes over the
    // real one, so the original exists until the copy is complete.
    EXPECT_EQ(courant.copies[0].path, (folder.Path() / "Courant.cpt [Temp]").string());
    EXPECT_EQ(courant.copies[0].historique, 0);
    EXPECT_EQ(container.events.back(), "close");
    // The copy's own pair, 20 and 21, is joined by 24 and 25, which the backup does not send. The
    // order is part of the check: 24 comes while the copy is still open and 25 comes last.
    EXPECT_EQ(group.userMessages, (std::vector<int32_t>{20, 24, 21, 25}));
    EXPECT_EQ(CPReadTextFile(folder.Path() / "Courant.cpt"), ""); // the copy took its place
    EXPECT_FALSE(fs::exists(folder.Path() / "Courant.cpt [Temp]"));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "La date d'historique a \216t\216 supprim\216e.");

    // A failed copy leaves the account's file and tells the failure.
    courant.StoreHistoriqueDate(Day(1, 1, 2023));
    // The previous rebuild left an empty file here, so the mark has to be written again before the
    // failing copy.
    CPWriteTextFile(folder.Path() / "Courant.cpt", "ancien");
    courant.failCopy = true;
    courant.SetHistoriqueDate(Day(1, 6, 2023));
    EXPECT_EQ(CPReadTextFile(folder.Path() / "Courant.cpt"), "ancien");
    EXPECT_EQ(presenter.shown.back().rfind("Erreur : -34", 0), 0u);
}

TEST_F(AccountCommands, TemplateVariablesFallBackOnTheGroupsAddress)
{
    // Only the group has an address at this point, so its name has to answer for the account.
    group.userAddress.SetText(QLMUserAddress::lastName, std::string_view("Martin"));
    Str255 value;
    ASSERT_TRUE(courant.GetTemplateVariable(PStr("nom"), value));
    EXPECT_EQ(Text(value), "Martin");
    QLMUserAddress address;
    InitQLMUserAddress(address);
    address.SetText(QLMUserAddress::lastName, std::string_view("Durand"));
    address.SetText(QLMUserAddress::cp, std::string_view("75001"));
    address.SetText(QLMUserAddress::town, std::string_view("Paris"));
    address.SetText(QLMUserAddress::country, std::string_view("France"));
    courant.SetAddress(address);
    // The name is given in capitals here and in small letters above: case does not matter. The
    // account's own address now wins over the group's.
    ASSERT_TRUE(courant.GetTemplateVariable(PStr("NOM"), value));
    EXPECT_EQ(Text(value), "Durand");
    // The second address line joins postcode and town with a space; the country has a line of its
    // own.
    ASSERT_TRUE(courant.GetTemplateVariable(PStr("ADRESSE2"), value));
    EXPECT_EQ(Text(value), "75001 Paris");
    ASSERT_TRUE(courant.GetTemplateVariable(PStr("ADRESSE3"), value));
    EXPECT_EQ(Text(value), "France");
    // An unknown name returns false, which differs from a variable whose value is empty.
    EXPECT_FALSE(courant.GetTemplateVariable(PStr("OP LIB"), value));
}

} // namespace
