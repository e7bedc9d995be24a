// The module bases (display currency, commands, print header, counting of an
// account's operations) and the register's settings and closing.
#include "tests/account/QLMCompteListFixture.h"

#include "core/CPDate.h"

namespace file_qlm_compte_module_test {

namespace {

// A concrete module that supplies little more than its element code, so what the tests see is the
// behaviour of its base classes.
class NotesModule : public QLMCompteModule {
public:
    explicit NotesModule(QLMCompte& compte) : QLMCompteModule(compte, 1002) {}
    OSType GetElementCode() const override { return CPFourCC("eNot"); }
};

class ModuleRecorder : public CPListener {
public:
    // Keeps the messages of the two module levels and drops the others. The prefix tells the
    // levels apart: kQLMModuleMessage with sub-code 2 is noted as "MODU 2".
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMModuleMessage || code == kQLMCompteModuleMessage)
            messages.push_back(std::string(code == kQLMModuleMessage ? "MODU " : "CMOD ") + std::to_string(subCode));
    }
    std::vector<std::string> messages;
};

// Adds nothing to the list fixture; it gives these tests a suite name of their own.
class CompteModuleTest : public QLMCompteListTest {};

// The module keeps its sums from the messages of its account. It also listens to a second account
// here, so it has to check the sender of each message; otherwise the -7 posted there would make
// four operations out of three.
TEST_F(CompteModuleTest, CountsOperationsOfItsOwnAccountByDirectionAndState)
{
    NotesModule module(compte);
    module.Open(nullptr);
    QLMListTestCompte other(&container, &group, "Autre");
    other.OpenDocument();
    other.AddListener(&module); // a message of another account is not its own
    // An operation of amount 0 moves no sum but still counts as an operation, which is why the
    // count below is 3.
    Add("zero", 0, Day(1, 3, 2025), kOpPrevu);
    const uint32_t rent = Add("loyer", -500, Day(2, 3, 2025), kOpEngage);
    Add("salaire", 2000, Day(3, 3, 2025), kOpPointe);
    Operation foreign;
    InitOperation(foreign);
    foreign.Set(Operation::montant, -7.0);
    uint32_t position = 0;
    other.AddOperation(foreign, position, false);

    ExtMontantSet amounts;
    module.GetAmounts(amounts);
    EXPECT_EQ(module.GetOperationCount(), 3);
    EXPECT_DOUBLE_EQ(amounts.depense.prevu, 0);
    EXPECT_DOUBLE_EQ(amounts.depense.engage, -500);
    EXPECT_DOUBLE_EQ(amounts.recette.pointe, 2000);

    // Clearing an operation moves its amount between states.
    Change(rent, [](Operation& op) { op.Set(Operation::status, uint8_t(kOpPointe)); });
    module.GetAmounts(amounts);
    EXPECT_DOUBLE_EQ(amounts.depense.engage, 0);
    EXPECT_DOUBLE_EQ(amounts.depense.pointe, -500);
    EXPECT_EQ(module.GetOperationCount(), 3);
    int32_t count = 0;
    EXPECT_TRUE(module.CountElements(kQLMClassOperation, count));
    EXPECT_EQ(count, 3);
    // A refused class also resets the count, which held 3 from the call before.
    EXPECT_FALSE(module.CountElements(CPFourCC("cwin"), count));
    EXPECT_EQ(count, 0);
    uint32_t index = 0;
    EXPECT_TRUE(module.GetModuleIndex(index));
    // Undoes the AddListener above while both objects exist; other was declared after module and
    // so is destroyed before it.
    other.RemoveListener(&module);
}

TEST_F(CompteModuleTest, StateCommandsAndCurrency)
{
    // A currency's id follows from its place in this list, starting at 1: euro is 1 and dollar is
    // 2.
    group.devises = {{"EUR ", "Euro", "Euro", "€"}, {"USD ", "Dollar", "Dollar US", "$"}};
    NotesModule module(compte);
    ModuleRecorder recorder;
    module.AddListener(&recorder);

    bool enabled = true, marked = false;
    ASSERT_TRUE(module.GetCommandStatus(1903, enabled, marked));
    EXPECT_FALSE(enabled); // every state is shown
    // Each of the three state commands is available and ticked, in line with all states being
    // shown at the start.
    for (CPCommandID command : {1900, 1901, 1902}) {
        ASSERT_TRUE(module.GetCommandStatus(command, enabled, marked));
        EXPECT_TRUE(enabled && marked) << command;
    }
    EXPECT_TRUE(module.DoCommand(1901));
    // The whole list is compared, so the command must send exactly one message and the status
    // queries before it none.
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"MODU 2"});
    ASSERT_TRUE(module.GetCommandStatus(13, enabled, marked));
    EXPECT_FALSE(enabled);

    // No display currency: the main currency (id 1), its amounts unchanged.
    EXPECT_EQ(module.GetCurrency(), DeviseCode::FromText("EUR "));
    // The second code is empty, so the amount that goes with it, 0, is ignored and 12.5 comes back
    // unchanged.
    EXPECT_DOUBLE_EQ(module.ConvertAmount(DeviseCode::FromText("EUR "), DeviseCode(), 12.5, 0), 12.5);
    module.SetCurrency(DeviseCode::FromText("USD "));
    EXPECT_EQ(module.GetCurrencyId(), 2);
    Str255 name;
    module.GetCurrencyName(name);
    // The currency's own name, not the text of its code.
    EXPECT_EQ(Text(name), "Dollar US");
    // A known amount in the display currency is taken as it is, whatever the first code.
    EXPECT_DOUBLE_EQ(module.ConvertAmount(DeviseCode::FromText("XXX "), DeviseCode::FromText("USD "), 1, 7), 7);
    EXPECT_EQ(recorder.messages.back(), "MODU 1");

    Str255 title;
    module.GetWindowTitle(title);
    // The first byte of a Pascal string is its length, so 0 means that the base class gives an
    // empty title.
    EXPECT_EQ(title[0], 0);
    int32_t windows = 0;
    // The qualified name bypasses virtual dispatch and calls the version of QLMModule, which
    // counts the module's one window.
    EXPECT_TRUE(module.QLMModule::CountElements(kQLMModuleElementWindow, windows));
    EXPECT_EQ(windows, 1);
}

TEST_F(CompteModuleTest, PrintHeaderEndsWithTheDateOrTheBracketedSubtitle)
{
    const CPDate date = Day(15, 3, 2025);
    Str255 dateText, out, title, subtitle;
    // The expected date is made by the same conversion as the header uses, so the test does not
    // depend on the locale of the machine.
    CPDateToLocalePString(date, dateText);
    CPSetPString(title, "Courant");
    MakeModulePrintHeaderText(title, nullptr, date, out);
    EXPECT_EQ(Text(out), "Courant - " + Text(dateText));
    MakeModulePrintHeaderText(title, CPSetPString(subtitle, "Mars"), date, out);
    EXPECT_EQ(Text(out), "Courant - " + Text(dateText) + " [Mars]");
    // The fields of a Rect run top, left, bottom, right: the page is 800 high and 600 wide. The
    // header band ends at 21 and the footer band begins 20 above the bottom edge.
    const Rect page{0, 0, 800, 600};
    EXPECT_EQ(GetPrintHeaderBand(page).bottom, 21);
    EXPECT_EQ(GetPrintFooterBand(page).top, 780);
}

TEST_F(CompteModuleTest, ANewAccountsListSettings)
{
    OpenList();
    const QLMCompteListPrefs& prefs = list->GetListPrefs();
    uint8_t key1 = 0, key2 = 0;
    bool asc1 = false, asc2 = false;
    // Both sort keys start ascending, with the clearing date first and the operation's date to
    // separate equal ones.
    list->GetSortKeys(key1, asc1, key2, asc2);
    EXPECT_EQ(key1, kClassementDatePointe);
    EXPECT_EQ(key2, kClassementDate);
    EXPECT_TRUE(asc1 && asc2);
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::displayGroups), 1);
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::showSoldes), 1);
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::soldesMode), 5);
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::showTotaux), 0);
    // Opening the list also makes it known to the account as its list module.
    EXPECT_EQ(compte.GetListModule(), list.get());
    EXPECT_EQ(list->GetElementCode(), CPFourCC("eLis"));
}

TEST_F(CompteModuleTest, TheAccountsSettingsReplaceAllOfTheListsWithoutResorting)
{
    Add("b", -1, Day(1, 3, 2025));
    Add("a", -2, Day(2, 3, 2025));
    OpenList();
    const std::vector<std::string> before = Labels();
    const uint32_t rows = list->CountRows();
    QLMCompteListPrefs prefs;
    // Neighbouring bytes get different values, so a field that was not copied, or was copied to
    // the wrong place, shows up in the comparison of the whole block.
    for (size_t i = 0; i < sizeof(prefs); ++i)
        prefs.Bytes()[i] = uint8_t(i + 1);
    compte.SetListPrefs(prefs);
    EXPECT_EQ(std::memcmp(list->GetListPrefs().Bytes(), prefs.Bytes(), sizeof(prefs)), 0);
    // New settings are taken over without rebuilding the list: the rows keep their order and their
    // number.
    EXPECT_EQ(Labels(), before);
    EXPECT_EQ(list->CountRows(), rows);
    // Puts regular settings back, so that the filler bytes are not what the account holds when the
    // fixture is taken down.
    InitQLMCompteListPrefs(prefs);
    compte.SetListPrefs(prefs);
}

// The toggle notes the mode it leaves when it switches settlement on and goes back to it when it
// switches it off. If the mode left is settlement itself, there is nothing useful to return to and
// entry mode is used.
TEST_F(CompteModuleTest, SettlementModeReturnsToTheModeItLeft)
{
    OpenList();
    struct Case {
        uint8_t from;
        uint8_t back;
    } cases[] = {{kListModeAddition, kListModeAddition}, {kListModeSaisie, kListModeSaisie}};
    for (const Case& c : cases) {
        list->SetClickMode(c.from);
        list->ToggleReglementMode();
        EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::clickMode), kListModeReglement);
        list->ToggleReglementMode();
        EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::clickMode), c.back);
    }
    // Opened in settlement mode, it remembers settlement: switched off, entry.
    QLMCompteListPrefs prefs = list->GetListPrefs();
    prefs.Set(QLMCompteListPrefs::clickMode, kListModeReglement);
    list->SetListPrefs(prefs);
    // The list is destroyed and opened again so that the mode comes from the stored settings. Had
    // it not survived, the list would open in entry mode and the toggle would switch settlement
    // on, not off.
    list.reset();
    OpenList();
    list->ToggleReglementMode();
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::clickMode), kListModeSaisie);
}

// The check runs when the list closes and has a tolerance: a balance of -0.01 brings one alert,
// while -0.00005 counts as zero and brings none.
TEST_F(CompteModuleTest, ClosingACashAccountBelowZeroWarns)
{
    compte.SetType(5);
    struct Case {
        double cleared;
        size_t alerts;
    } cases[] = {{-0.01, 1}, {-0.00005, 0}};
    for (const Case& c : cases) {
        const uint32_t op = Add("retrait", c.cleared, Day(1, 3, 2025), kOpPointe,
                                [](Operation& o) { o.Set(Operation::datePointe, CPMakeDate(1, 3, 2025)); });
        // Cleared before the list opens, so just the alerts of this opening and closing are
        // counted.
        presenter.shown.clear();
        OpenList();
        list.reset();
        ASSERT_EQ(presenter.shown.size(), c.alerts) << c.cleared;
        if (c.alerts) {
            // The alert arrives in Mac Roman and is converted before being compared with the UTF-8
            // text. The ASSERT above has made sure that there is a first entry.
            EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
                      "Le compte de caisse Courant ne devrait pas être négatif !");
        }
        // Keeps the cases apart: with the first operation still there, the second balance would be
        // -0.01005 and would warn as well.
        compte.DeleteOperation(op);
    }
}

} // namespace

}  // namespace file_qlm_compte_module_test
