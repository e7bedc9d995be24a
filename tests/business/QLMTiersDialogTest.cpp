// The third party's dialog driven as the user would: what each type shows,
// the delivery address copied and kept, the bank details checked on "OK",
// and the directory's actions with an address book that answers as told.
#include "business/records/QLMTiersDialog.h"

#include "business/records/QLMTiersAddressBook.h"
#include "core/CPUnicode.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"
#include "records/UserTiers.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/group/QLMTestUserFile.h"
#include "ui/CPDialogPopUpItem.h"

#include <memory>
#include <tuple>

namespace file_qlm_tiers_dialog_test {

namespace {

using Dialog = QLMScripted<QLMTiersDialog>;
using Step = Dialog::Step;

// Drives the third party's dialog with scripted steps, each a function that reads or changes items
// and returns the number of the item hit. Item 1 confirms and item 2 cancels, which Run reports as
// true and false. A step sees the effect of the item returned by the step before it, so changes
// and the checks on them sit in successive steps. The fixture holds the record, name and ids that
// a confirmed dialog writes, and a second dialog in the same test starts from them.
int16_t Ok(Dialog&) { return 1; }

// Setting the tab's value is not enough: returning 5, the tab item itself, lets the dialog handle
// the change before the next step looks at it.
int16_t SelectTab(Dialog& d, int16_t tab)
{
    static_cast<CPDialogTabItem*>(d.GetItem(5))->SetValue(tab);
    return 5;
}

std::string Title(Dialog& d)
{
    Str255 title;
    d.GetTitle(title);
    return CPPStringToUTF8String(title);
}

// The actions' entries as shown, from the first after the title.
std::vector<std::string> Actions(Dialog& d)
{
    auto* pop = static_cast<CPDialogPopUpItem*>(d.GetItem(QLMTiersDialog::kActionsItem));
    std::vector<std::string> out;
    // Entries count from 1 and the first is the title, so the list starts at 2. Separators are
    // kept as empty strings, which lets a test check the grouping too.
    for (int16_t p = 2; p <= pop->CountItems(); ++p) {
        Str255 text;
        // Emptied first, so an entry for which no text is written reads as empty and not as
        // leftover bytes.
        text[0] = 0;
        pop->GetItemText(p, text);
        out.push_back(CPPStringToUTF8String(text));
    }
    return out;
}

// Picks an entry by its text, since positions shift as the menu changes with the link.
int16_t PickAction(Dialog& d, const std::string& title)
{
    const std::vector<std::string> entries = Actions(d);
    // Index 0 of the list is menu position 2, hence i + 2: "Modifier dans Annuaire", at index 3
    // once linked, is picked as 5.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == title)
            return QLMPick(d, QLMTiersDialog::kActionsItem, int32_t(i + 2));
    ADD_FAILURE() << "no entry " << title;
    // A missing entry fails the test here, and -1 is returned in place of an item number.
    return -1;
}

// An address book whose search finds one company entry, and which records what it is asked.
class Book : public QLMTiersAddressBook {
public:
    // Answers as a found company: the person id is emptied, the company id is "77", and only a few
    // fields of the record are filled. The prompt is logged with the directory, so a test can tell
    // which menu entry led here.
    bool Import(QLMUserPreferences&, const QLMExternLink&, ConstStringPtr directory, ConstStringPtr prompt,
                OSType& kind, StringPtr person, StringPtr company, UserTiers& tiers) override
    {
        calls.push_back("import " + CPPStringToUTF8String(directory) + ": " + CPPStringToUTF8String(prompt));
        kind = CPFourCC("comp");
        CPSetPString(person, "");
        CPSetPString(company, "77");
        // The address is a local value, so it is changed and then set back; without the last Set,
        // the record would keep its old billing address.
        FactureAddress billing = tiers.Get(UserTiers::facturation);
        billing.SetText(FactureAddress::societe, std::string_view("Dupont SA"));
        billing.SetText(FactureAddress::ville, std::string_view("Lyon"));
        tiers.Set(UserTiers::facturation, billing);
        tiers.SetText(UserTiers::telephone, std::string_view("0102030405"));
        tiers.SetText(UserTiers::siren, std::string_view("123456789"));
        return true;
    }
    bool Update(const UserTiers& tiers, const QLMExternLink&, ConstStringPtr directory, StringPtr,
                StringPtr company) override
    {
        // Logging the company id and the billing city shows that the id given by Import came back,
        // and that the record passed in holds what was typed in the dialog.
        calls.push_back("update " + CPPStringToUTF8String(directory) + " " + std::string(CPPStringView(company)) +
                        " " + std::string(tiers.Get(UserTiers::facturation).TextView(FactureAddress::ville)));
        return true;
    }
    std::vector<std::string> calls;
};

class TiersDialogTest : public QLM3UserTest {
protected:
    TiersDialogTest()
        : group(Open(true)), definitions(std::make_unique<QLMCocoaDialogs>()),
          menus(std::make_unique<QLMMenuDefinitions>())
    {
        InitUserTiers(tiers);
        // This starting name matters: a search replaces it with the company found, whereas a name
        // such as "Mon client" is kept.
        CPSetPString(name, "Nouveau client");
    }

    ResID AddLink(const char* title)
    {
        QLMExternLink link;
        InitQLMExternLink(link);
        link.Set(QLMExternLink::type, uint8_t(2));
        return AddGroupRecord(*group->GetExternLinksSet(), title, link);
    }

    // Passes the fixture's own name, record and ids, so the results are read from those members
    // afterwards. The directories flag decides whether the directory actions are offered.
    bool Run(Dialog& dialog, bool directories)
    {
        return dialog.Run(name, tiers, directories, person, company, false, false);
    }

    std::unique_ptr<QLM3UserPreferences> group;
    std::unique_ptr<QLMCocoaDialogs> definitions;
    std::unique_ptr<QLMMenuDefinitions> menus;
    Book book;
    int32_t chooser = -1;
    UserTiers tiers;
    Str255 name{}, person{}, company{};
};

TEST_F(TiersDialogTest, EachTypeShowsItsOwnItemsOnTheFirstTabOnly)
{
    struct Case {
        uint8_t type;
        bool fees, client;
    };
    for (const Case c : {Case{1, false, true}, Case{2, true, false}, Case{3, false, false}}) {
        tiers.Set(UserTiers::type, c.type);
        Dialog dialog(group.get(), nullptr, &chooser, book);
        // Each flag starts at the opposite of what is expected, so a step that never ran fails the
        // checks instead of passing by chance.
        bool fees = !c.fees, code = !c.client, remise = !c.client, directory = !c.client, feesOnTab2 = true,
             codeOnTab2 = true;
        dialog.steps = {[&](Dialog& d) {
                            fees = QLMShown(d, 14);
                            code = QLMShown(d, 16);
                            remise = QLMShown(d, 18);
                            directory = QLMShown(d, 23);
                            // The items were read on the first tab; changing tab here lets the
                            // next step check that they are hidden even for a type that uses them.
                            return SelectTab(d, 2);
                        },
                        [&](Dialog& d) {
                            feesOnTab2 = QLMShown(d, 14);
                            codeOnTab2 = QLMShown(d, 16);
                            return int16_t(2);
                        }};
        EXPECT_FALSE(Run(dialog, false));
        EXPECT_EQ(fees, c.fees) << int(c.type);
        EXPECT_EQ(code, c.client) << int(c.type);
        EXPECT_EQ(remise, c.client) << int(c.type);
        EXPECT_EQ(directory, c.client) << int(c.type);
        EXPECT_FALSE(feesOnTab2) << int(c.type);
        EXPECT_FALSE(codeOnTab2) << int(c.type);
        // Without the directory part there are no directory actions.
        EXPECT_FALSE(QLMShown(dialog, QLMTiersDialog::kActionsItem));
    }

    // A client's own fields and the general ones are written on "OK"; cancel wrote nothing before.
    tiers.Set(UserTiers::type, uint8_t(2));
    Dialog dialog(group.get(), nullptr, &chooser, book);
    // The type is changed from 2 to 1 before anything else, because the code and discount items,
    // 16 and 18, are shown for type 1 only.
    dialog.steps = {[](Dialog& d) { return QLMPick(d, 7, 1); },
                    [](Dialog& d) { return QLMType(d, 4, "Martin"); },
                    [](Dialog& d) { return QLMType(d, 9, "2500"); },
                    [](Dialog& d) { return QLMType(d, 16, "CL001"); },
                    [](Dialog& d) { return QLMType(d, 18, "5"); },
                    [](Dialog& d) { return QLMType(d, 21, "30 jours"); },
                    [](Dialog& d) { return QLMType(d, 38, "paul@example.org"); },
                    Ok};
    ASSERT_TRUE(Run(dialog, false));
    EXPECT_EQ(CPPStringView(name), "Martin");
    EXPECT_EQ(tiers.Get(UserTiers::type), 1);
    EXPECT_DOUBLE_EQ(tiers.Get(UserTiers::objectif), 2500.0);
    EXPECT_EQ(tiers.TextView(UserTiers::code), "CL001");
    EXPECT_EQ(tiers.Get(UserTiers::remise), 5);
    EXPECT_EQ(tiers.TextView(UserTiers::conditions), "30 jours");
    EXPECT_EQ(tiers.TextView(UserTiers::email), "paul@example.org");
    EXPECT_EQ(tiers.Get(UserTiers::directoryID), 0);
}

// A client, supplier or employee confirmed without an account number takes the next one of its kind, as the
// chart of accounts numbers them; a number typed stays, and the other kinds are not numbered.
TEST_F(TiersDialogTest, AThirdPartyConfirmedWithoutANumberTakesTheNextOfItsKind)
{
    CPResourceSet& set = *group->GetTiersSet();
    // Two numbered clients make the next client number 411003. The supplier has no number, so the
    // first supplier number, 401001, is still free.
    for (const auto& [named, type, number] : {std::tuple{"Durand", 1, "411001"}, {"Leroy", 1, "411002"},
                                              {"Papeterie", 2, ""}}) {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, uint8_t(type));
        t.SetText(UserTiers::noCompte, std::string_view(number));
        AddGroupRecord(set, named, t);
    }
    const struct {
        uint8_t type;
        const char* typed;
        const char* kept;
    } cases[] = {{1, "", "411003"}, {2, "", "401001"}, {3, "", "421001"}, {1, "411CLI", "411CLI"}, {5, "", ""}};
    for (const auto& c : cases) {
        // Starts from a fresh record, so a number given in one case cannot be taken for one typed
        // in the next.
        InitUserTiers(tiers);
        tiers.Set(UserTiers::type, c.type);
        Dialog dialog(group.get(), nullptr, &chooser, book);
        const std::string typed = c.typed;
        // The text is captured by value, so the step owns its copy. An empty string is typed too,
        // which leaves the number blank when "OK" is hit.
        dialog.steps = {[typed](Dialog& d) { return QLMType(d, 13, typed.c_str()); }, Ok};
        ASSERT_TRUE(Run(dialog, false)) << int(c.type);
        EXPECT_EQ(tiers.TextView(UserTiers::noCompte), c.kept) << int(c.type) << " " << c.typed;
    }
}

// Follows box 64 through on, off and on again. The first tick copies the billing address into the
// delivery items; clearing it empties and disables them; the second tick brings back the typed
// "Dupont Depot", not the billing name "Dupont SA".
TEST_F(TiersDialogTest, TheDeliveryBoxCopiesTheBillingAddressThenKeepsWhatWasTyped)
{
    FactureAddress billing = tiers.Get(UserTiers::facturation);
    billing.SetText(FactureAddress::societe, std::string_view("Dupont SA"));
    billing.SetText(FactureAddress::ville, std::string_view("Lyon"));
    tiers.Set(UserTiers::facturation, billing);
    Dialog dialog(group.get(), nullptr, &chooser, book);
    std::string copied, city, emptied, restored;
    bool enabledOn = false, enabledOff = true;
    dialog.steps = {[](Dialog& d) { return QLMPick(d, 64, 1); },
                    [&](Dialog& d) {
                        copied = QLMItemText(d, 66);
                        city = QLMItemText(d, 78);
                        enabledOn = QLMEnabled(d, 66);
                        // Only the company is typed over. The city stays as copied, which is why
                        // the saved delivery address has "Dupont Depot" with "Lyon".
                        return QLMType(d, 66, "Dupont Depot");
                    },
                    [](Dialog& d) { return QLMPick(d, 64, 0); },
                    [&](Dialog& d) {
                        emptied = QLMItemText(d, 66);
                        enabledOff = QLMEnabled(d, 66);
                        return QLMPick(d, 64, 1);
                    },
                    [&](Dialog& d) {
                        restored = QLMItemText(d, 66);
                        return int16_t(1);
                    }};
    ASSERT_TRUE(Run(dialog, false));
    EXPECT_EQ(copied, "Dupont SA");
    EXPECT_EQ(city, "Lyon");
    EXPECT_TRUE(enabledOn);
    EXPECT_EQ(emptied, "");
    EXPECT_FALSE(enabledOff);
    EXPECT_EQ(restored, "Dupont Depot");
    EXPECT_EQ(tiers.Get(UserTiers::hasLivraison), 1);
    const FactureAddress delivery = tiers.Get(UserTiers::livraison);
    EXPECT_EQ(delivery.TextView(FactureAddress::societe), "Dupont Depot");
    EXPECT_EQ(delivery.TextView(FactureAddress::ville), "Lyon");
}

TEST_F(TiersDialogTest, WrongBankDetailsAreAskedAboutAndMayBeKept)
{
    // Groups of four are cut five times at most, and the remainder follows in one piece: 23
    // characters give five groups and "840", while 30 give five groups and the last ten together.
    // No blank trails when the text ends on a group, as with "1234".
    EXPECT_EQ(QLMTiersDialog::IBANRest("30004005500001234567840"), "3000 4005 5000 0123 4567 840");
    EXPECT_EQ(QLMTiersDialog::IBANRest("12345678"), "1234 5678");
    EXPECT_EQ(QLMTiersDialog::IBANRest("1234"), "1234");
    EXPECT_EQ(QLMTiersDialog::IBANRest("123456789012345678901234567890"), "1234 5678 9012 3456 7890 1234567890");

    CPRecordingPresenter alerts;
    // A refusal must keep the dialog open, so the script goes on after its first "OK" to read the
    // tab and correct the key.
    alerts.answer = false; // "Annuler"
    Dialog dialog(group.get(), nullptr, &chooser, book);
    std::string iban;
    int16_t tabAfterCancel = 0;
    size_t askedAfterGoodKey = 0;
    dialog.steps = {[](Dialog& d) { return QLMType(d, 88, "30004"); },
                    [](Dialog& d) { return QLMType(d, 90, "00550"); },
                    [](Dialog& d) { return QLMType(d, 92, "00012345678"); },
                    [](Dialog& d) { return QLMType(d, 94, "44"); },
                    Ok,
                    [&](Dialog& d) {
                        // Read right after the refused "OK": the dialog has moved to tab 5, where
                        // the bank details are.
                        tabAfterCancel = static_cast<CPDialogTabItem*>(d.GetItem(5))->GetValue();
                        return QLMType(d, 94, "40");
                    },
                    [&](Dialog& d) {
                        // The text is the bank code, branch, account and key run together, 5 + 5 +
                        // 11 + 2 = 23 characters, then grouped. It already holds the key typed in
                        // the step before.
                        iban = QLMItemText(d, 97);
                        return int16_t(1);
                    },
                    [&](Dialog&) {
                        askedAfterGoodKey = alerts.asked.size();
                        // Reached only if "OK" were refused with the good key as well; cancelling
                        // then makes Run return false and the test fail.
                        return int16_t(2);
                    }};
    ASSERT_TRUE(Run(dialog, false));
    // A single question for two "OK" hits: the wrong key asked, the right one did not.
    EXPECT_EQ(alerts.asked, (std::vector<std::string>{QLMMac("RIB incorrect\u00a0!")}));
    EXPECT_EQ(tabAfterCancel, 5);
    EXPECT_EQ(iban, "3000 4005 5000 0123 4567 840");
    EXPECT_EQ(tiers.TextView(UserTiers::banqueCleRIB), "40");
    EXPECT_EQ(tiers.TextView(UserTiers::banqueNoCompte), "00012345678");

    // "OK" to the question keeps the wrong key; a bank code with a blank is refused by its characters.
    alerts.answer = true;
    alerts.asked.clear();
    Dialog kept(group.get(), nullptr, &chooser, book);
    // Only the key is typed, since the bank, branch and account were saved in the record by the
    // first run.
    kept.steps = {[](Dialog& d) { return QLMType(d, 94, "44"); }, Ok};
    ASSERT_TRUE(Run(kept, false));
    EXPECT_EQ(alerts.asked, (std::vector<std::string>{QLMMac("RIB incorrect\u00a0!")}));
    EXPECT_EQ(tiers.TextView(UserTiers::banqueCleRIB), "44");
    alerts.asked.clear();
    Dialog letters(group.get(), nullptr, &chooser, book);
    // The hyphen brings up the question about characters alone, although the key saved is still
    // the wrong 44. The answer is still "OK", so the dialog closes and keeps the details.
    letters.steps = {[](Dialog& d) { return QLMType(d, 88, "3-004"); }, Ok};
    ASSERT_TRUE(Run(letters, false));
    EXPECT_EQ(alerts.asked, (std::vector<std::string>{
                                QLMMac("Le n° de RIB ne doit contenir que des chiffres et des lettres entre A et Z\u00a0!")}));
}

// Runs one link through its whole life in a single dialog: search, update, generic client box,
// break. The menu and title are captured at each stage and compared once the dialog has closed. A
// second dialog then keeps its link.
TEST_F(TiersDialogTest, ADirectoryFoundNamesTheThirdPartyAndItsLinkCanBeBroken)
{
    tiers.Set(UserTiers::type, uint8_t(1));
    const ResID annuaire = AddLink("Annuaire");
    const ResID autre = AddLink("Autre");
    Dialog dialog(group.get(), nullptr, &chooser, book);
    std::vector<std::string> before, linked, unlinked;
    std::string titleBefore, titleLinked, titleAfter, shownName, shownPhone;
    bool actionsWithBox = true;
    dialog.steps = {[&](Dialog& d) {
                        before = Actions(d);
                        titleBefore = Title(d);
                        return PickAction(d, "Recherche dans Annuaire...");
                    },
                    [&](Dialog& d) {
                        linked = Actions(d);
                        titleLinked = Title(d);
                        shownName = QLMItemText(d, 4);
                        shownPhone = QLMItemText(d, 32);
                        // The city is typed after the import put "Lyon" there, so "Paris" in the
                        // logged update proves that the dialog passes on its current items without
                        // waiting for "OK".
                        return QLMType(d, 55, "Paris");
                    },
                    [&](Dialog& d) { return PickAction(d, "Modifier dans Annuaire"); },
                    // Choosing a directory for the generic client checks its box; the actions wait for it to clear.
                    [&](Dialog& d) {
                        auto* links = static_cast<CPResourceSetPopUpItem*>(d.GetItem(23));
                        links->SetClickedValue(links->GetFirstEntry() + 2);
                        return int16_t(23);
                    },
                    [&](Dialog& d) {
                        actionsWithBox = QLMEnabled(d, QLMTiersDialog::kActionsItem);
                        // Clearing box 22 enables the actions again, which the next step needs in
                        // order to break the link. It also leaves generique and directoryID at 0
                        // in the saved record.
                        return QLMPick(d, 22, 0);
                    },
                    [&](Dialog& d) { return PickAction(d, "Rompre le lien avec Annuaire"); },
                    [&](Dialog& d) {
                        unlinked = Actions(d);
                        titleAfter = Title(d);
                        return int16_t(1);
                    }};
    ASSERT_TRUE(Run(dialog, true));
    EXPECT_EQ(before, (std::vector<std::string>{"Recherche dans Annuaire...", "Recherche dans Autre...", "",
                                                "Ajouter à Annuaire", "Ajouter à Autre"}));
    // Only the linked directory changes its entry from adding to modifying, and it gains the last
    // two entries; "Autre" can still be searched or added to.
    EXPECT_EQ(linked, (std::vector<std::string>{"Recherche dans Annuaire...", "Recherche dans Autre...", "",
                                                "Modifier dans Annuaire", "Ajouter à Autre", "",
                                                "Mettre à jour à partir de Annuaire",
                                                "Rompre le lien avec Annuaire"}));
    EXPECT_EQ(titleLinked, titleBefore + " (Annuaire)");
    EXPECT_EQ(shownName, "Dupont SA");
    EXPECT_EQ(shownPhone, "0102030405");
    // Two calls in all: breaking the link asks nothing of the address book.
    EXPECT_EQ(book.calls, (std::vector<std::string>{"import Annuaire: Recherche dans Annuaire...",
                                                    "update Annuaire 77 Paris"}));
    EXPECT_FALSE(actionsWithBox);
    EXPECT_EQ(unlinked, before);
    EXPECT_EQ(titleAfter, titleBefore);
    // Breaking the link clears the link and the company id but not what the search brought in, so
    // the name and siren checked below remain.
    EXPECT_EQ(tiers.Get(UserTiers::externLinkID), 0);
    EXPECT_EQ(CPPStringView(company), "");
    EXPECT_EQ(CPPStringView(name), "Dupont SA");
    EXPECT_EQ(tiers.TextView(UserTiers::siren), "123456789");
    EXPECT_EQ(tiers.Get(UserTiers::generique), 0);
    EXPECT_EQ(tiers.Get(UserTiers::directoryID), 0);
    (void)annuaire;
    (void)autre;

    // A search kept: the link and the ids go back to the caller; a named third party keeps its name.
    CPSetPString(name, "Mon client");
    // The record is the one saved by the first run, now without a link, so the link id checked
    // below can only come from this search.
    Dialog kept(group.get(), nullptr, &chooser, book);
    kept.steps = {[](Dialog& d) { return PickAction(d, "Recherche dans Autre..."); }, Ok};
    ASSERT_TRUE(Run(kept, true));
    EXPECT_EQ(tiers.Get(UserTiers::externLinkID), autre);
    EXPECT_EQ(CPPStringView(company), "77");
    EXPECT_EQ(CPPStringView(name), "Mon client");
}

} // namespace

} // namespace file_qlm_tiers_dialog_test
