// The group as a command handler: the status and effect of its commands,
// the backup copy into a folder the user names, the copies in another
// currency, and the searches and details its commands open.
#include "core/CPCommandHandler.h"
#include "core/CPDate.h"
#include "group/QLMUserRecordDialogs.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPSetDialogs.h"
#include "tests/group/QLMUserLinksFixture.h"
#include "tests/records/QLMTestFilePanels.h"

#include <gtest/gtest.h>

namespace QLMUserCommandsTest {

namespace {

// Installs itself as the receiver of menu texts for its lifetime and restores the previous one at
// the end, so an instance must be destroyed before whatever it replaced.
class TestMenus : public CPMenuCommandTexts {
public:
    TestMenus() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~TestMenus() override { CPSetMenuCommandTexts(fPrevious); }
    bool SetCommandText(CPCommandID command, ConstStringPtr text) override
    {
        texts[command] = std::string(CPPStringView(text));
        return true;
    }
    // No current text is reported; texts are captured when they are set.
    bool GetCommandText(CPCommandID, StringPtr) override { return false; }
    std::map<CPCommandID, std::string> texts;

private:
    CPMenuCommandTexts* fPrevious;
};

// The chooser takes the scripted record (0: cancel) and notes the members
// offered; the progress dialog notes its values.
class TestSetDialogs : public CPSetDialogPresenter {
public:
    TestSetDialogs() : fPrevious(CPSetSetDialogPresenter(this)) {}
    ~TestSetDialogs() override { CPSetSetDialogPresenter(fPrevious); }
    bool ChooseResources(ConstStringPtr prompt, CPResourceSet& set, bool, std::vector<ResID>& out) override
    {
        prompts.emplace_back(CPPStringView(prompt));
        // Offered holds the records of the latest call, while prompts grows over the whole test.
        offered.clear();
        for (int16_t i = 1; i <= set.CountResources(); ++i)
            offered.push_back(NameOf(set, set.GetIdAtIndex(i)));
        if (choice == 0)
            return false;
        out = {choice};
        return true;
    }
    void OpenProgress(ConstStringPtr message, int16_t) override
    {
        // Opening and closing are written into the same list as the values, so one comparison
        // checks the steps and their order.
        progress.push_back(-1);
        progressMessage = std::string(CPPStringView(message));
    }
    void SetProgress(int16_t value) override { progress.push_back(value); }
    void SetProgressMessage(ConstStringPtr) override {}
    void CloseProgress() override { progress.push_back(-2); }

    ResID choice = 0;
    std::vector<std::string> prompts;
    std::vector<std::string> offered;
    std::vector<int16_t> progress; // -1 opened, -2 closed
    std::string progressMessage;

private:
    CPSetDialogPresenter* fPrevious;
};

// Notes what the group asks the application to open, so a command can be checked without a window.
class TestHooks : public QLMUserCommandHooks {
public:
    void OpenAssistant(QLMUserPreferences&, QLMUserAssistant which) override { assistants.push_back(which); }
    void OpenExportComptable(QLMUserPreferences&, const QLMExportComptableInfos& infos) override
    {
        exports.push_back(infos);
    }
    void OpenRecordDetail(QLMUserPreferences&, int64_t command, ResID chosen, bool) override
    {
        details.emplace_back(command, chosen);
    }
    void OpenOutstandingDetail(QLMUserPreferences&, int64_t command) override { outstanding.push_back(command); }
    // Notes the command, then asks the sets' chooser, as the hooks do by default.
    bool ChooseRecord(QLMUserPreferences& group, int64_t command, ConstStringPtr prompt, CPResourceSet& set,
                      ResID& outId) override
    {
        chooserCommands.push_back(command);
        // The base version reaches the installed set dialogs, so the answer is still the one
        // scripted in TestSetDialogs.
        return QLMUserCommandHooks::ChooseRecord(group, command, prompt, set, outId);
    }

    std::vector<int64_t> chooserCommands;
    std::vector<QLMUserAssistant> assistants;
    std::vector<QLMExportComptableInfos> exports;
    std::vector<std::pair<int64_t, ResID>> details;
    std::vector<int64_t> outstanding;
};

class TestDialogs : public QLMUserRecordDialogs {
public:
    bool RunSelectionMaskDialog(QLMUserPreferences&, StringPtr name, QLMSelectionMask&, int16_t mode) override
    {
        // Joins title and mode, so one string comparison checks both.
        masks.push_back(std::string(CPPStringView(name)) + "|" + std::to_string(mode));
        // False plays a cancelled dialog.
        return confirm;
    }
    // Reads the tab from the group at the moment of opening, so it shows the page the command
    // chose beforehand.
    void OpenPreferencesDialog(QLMUserPreferences& group) override { tabs.push_back(group.GetPrefsDialogTab()); }
    bool confirm = true;
    std::vector<std::string> masks;
    std::vector<int32_t> tabs;
};

// Accepts each selection without looking at it, so a search goes on to OpenUserDetail, whose flag
// and title are noted.
class TestDetails : public QLMUserDetails {
public:
    bool BuildSelection(QLMUserPreferences&, const QLMSelectionMask&, std::vector<unsigned char>&) override
    {
        return true;
    }
    bool ReadSelection(QLMUserPreferences&, const std::vector<unsigned char>&, QLMSelectionMask&) override
    {
        return true;
    }
    bool OpenUserDetail(QLMUserPreferences&, bool detail, int16_t, const std::vector<unsigned char>&,
                        ConstStringPtr title) override
    {
        opened.emplace_back(detail, std::string(CPPStringView(title)));
        return true;
    }
    std::vector<std::pair<bool, std::string>> opened;
};

// Gives the bytes of the text in the file's characters, to compare with recorded texts that were
// not converted.
std::string P(const char* utf8)
{
    Str255 p;
    return std::string(CPPStringView(CPUTF8StringToPString(utf8, p)));
}

class QLMUserCommandsTest : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    QLMUserCommandsTest()
        : fGroup(MakeTestGroup(GetParam(), Services(), fTemp.Path(), true, nullptr, "Soci\xC3\xA9t\xC3\xA9.soc")),
          group(*fGroup)
    {
        // The group's first currency, at rate 1. Tests that need another main currency rename the
        // record with id 1.
        AddDevise(group, "EUR", 1.0, 1.0, 1);
        group.AddListener(&recorder);
    }

    // Called while fGroup is being initialised, so it may use just the members declared before
    // fGroup.
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        services.links = &links;
        services.commands = &hooks;
        services.dialogs = &dialogs;
        services.details = &details;
        return services;
    }
    // Checks on the group's own file are made for the on-disk kind alone.
    bool OnDisk() const { return GetParam() == QLMTestGroupKind::kOnDisk; }
    std::filesystem::path Path(const std::string& name) const { return fTemp.Path() / name; }
    static CPFileSpec SpecOf(const std::filesystem::path& path)
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(path.string(), spec);
        return spec;
    }
    // An account of the group on a file, of the backup use or not.
    int16_t AddCompte(const std::string& name, bool backup, const char* bytes = nullptr)
    {
        // Without bytes no file is written, which gives an account whose file is missing.
        if (bytes)
            std::ofstream(Path(name), std::ios::binary) << bytes;
        group.AddCompte(SpecOf(Path(name)), 0);
        const int16_t position = group.GetCompteCount();
        // Use 11 is the one the backup command goes by; the flag decides whether the account is
        // copied.
        group.SetCompteOfKind(position, 11, backup);
        return position;
    }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Turns recorded texts into UTF-8, so the expected values can be written as ordinary literals.
    static std::vector<std::string> UTF8(const std::vector<std::string>& macRoman)
    {
        std::vector<std::string> out;
        for (const std::string& text : macRoman) {
            Str255 p;
            out.push_back(CPPStringToUTF8String(CPSetPString(p, text)));
        }
        return out;
    }
    void SetSynchro(bool on)
    {
        QLMUserSynchroPrefs prefs;
        // Loads the stored settings first, so the switch is changed without resetting the rest.
        group.GetSynchroPrefs(prefs);
        prefs.Set(QLMUserSynchroPrefs::on, on ? 1 : 0);
        group.SetSynchroPrefs(prefs);
    }
    struct Status {
        bool handled;
        bool enabled;
    };
    Status StatusOf(CPCommandID command)
    {
        // Starts as true, so a command the group leaves alone is seen as enabled in the table of
        // cases.
        bool enabled = true, marked = false;
        const bool handled = group.GetCommandStatus(command, enabled, marked);
        return {handled, enabled};
    }

    // The order of these members matters: the folder, container, links, hooks, dialogs and details
    // are handed to the group while it is built, so they must be constructed before it and outlive
    // it.
    CPTemporaryFolder fTemp;
    QLMTestUserContainer container;
    QLMTestLinks links;
    TestHooks hooks;
    TestDialogs dialogs;
    TestDetails details;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
    QLMUserRecorder recorder;
    CPRecordingPresenter presenter;
    TestSetDialogs setDialogs;
};

} // namespace

TEST_P(QLMUserCommandsTest, StatusAnswersTheGroupsCommandsAndLeavesTheOthers)
{
    // Must be in place before the status is asked, because the text of command 1027 is set during
    // that call.
    TestMenus menus;
    const struct {
        CPCommandID command;
        bool handled;
        bool enabled;
    } cases[] = {
        {5, true, false},     {6, true, false},     {18, true, true},     {1027, true, true},
        {1033, true, false},  {2002, true, true},   {2011, true, true},   {2025, false, true},
        {2106, true, true},   {2153, false, true},  {2154, true, true},   {2400, true, false},
        {3024, true, true},   {3031, true, true},   {3032, false, true},  {1, false, true},
        // The working-history date is an account's: off while the group's displays show.
        {1034, true, false},
    };
    for (const auto& c : cases) {
        const Status status = StatusOf(c.command);
        EXPECT_EQ(status.handled, c.handled) << c.command;
        // An unhandled command's status is left as it was (true here).
        EXPECT_EQ(status.enabled, c.enabled) << c.command;
    }
    // The text is compared in the file's characters, where the ellipsis is one character and not
    // three dots.
    EXPECT_EQ(menus.texts[1027], P("Changer de devise de r\xC3\xA9" "f\xC3\xA9rence\xE2\x80\xA6"));

    // The euro copy is offered while the main currency is not the euro;
    // synchronising follows the group's switch.
    group.GetDevisesSet()->SetResourceName(1, CPPString("FRF").GetPtr());
    SetSynchro(true);
    // Disabled in the table above while the first currency was EUR; renaming it to FRF is what
    // enables the copy.
    EXPECT_TRUE(StatusOf(1033).enabled);
    EXPECT_TRUE(StatusOf(2400).enabled);
}

TEST_P(QLMUserCommandsTest, DisplayCommandsAskToOpenTheAccountsOfTheirUse)
{
    QLMTestCompte courant(&container, &group, "Courant");
    courant.fFolder = fTemp.Path().string() + "/";
    // The account's file must exist on disk for the group's reference to it to resolve.
    std::ofstream(Path("Courant.cpt")).put('\0');
    // Ties the path to the account object, so opening that path through the container opens
    // courant.
    container.files[Path("Courant.cpt").string()] = &courant;
    const int16_t position = AddCompte("Courant.cpt", false);
    // Use 4 is the one command 2011 looks for; the account was added without the backup use, which
    // plays no part here.
    group.SetCompteOfKind(position, 4, true);

    // "Non" changes nothing, and the command is still handled.
    presenter.answer = false;
    EXPECT_TRUE(group.DoCommand(2011));
    EXPECT_EQ(UTF8(presenter.asked), std::vector<std::string>{"Souhaitez-vous ouvrir tous les comptes coch\xC3\xA9s pour "
                                                               "la Tr\xC3\xA9sorerie globale ?"});
    // The question was asked but nothing was opened.
    EXPECT_EQ(container.openings, 0);
    presenter.answer = true;
    EXPECT_TRUE(group.DoCommand(2011));
    EXPECT_EQ(container.openings, 1);
    EXPECT_TRUE(courant.IsOpen());
    // All open: no question.
    EXPECT_TRUE(group.DoCommand(2011));
    // One question was declined and one accepted; the third call asked nothing because the account
    // was open already.
    EXPECT_EQ(presenter.asked.size(), 2u);
    // A use with no account asks nothing either.
    EXPECT_TRUE(group.DoCommand(2016));
    EXPECT_EQ(presenter.asked.size(), 2u);
    EXPECT_FALSE(group.DoCommand(2025));
}

TEST_P(QLMUserCommandsTest, PreferencePagesAssistantsAndSynchronisation)
{
    EXPECT_TRUE(group.DoCommand(3027));
    EXPECT_TRUE(group.DoCommand(2002));
    // Both commands lead to the same preferences page, 6.
    EXPECT_EQ(dialogs.tabs, (std::vector<int32_t>{6, 6}));
    for (CPCommandID command : {1027, 2004, 2021, 3024})
        EXPECT_TRUE(group.DoCommand(command));
    // One entry per command, in the order run: 2021 and 3024 open the same assistant.
    EXPECT_EQ(hooks.assistants, (std::vector<QLMUserAssistant>{QLMUserAssistant::kDeviseConversion,
                                                               QLMUserAssistant::kNewGroup,
                                                               QLMUserAssistant::kDeviseRates,
                                                               QLMUserAssistant::kDeviseRates}));

    // Synchronisation off: the information alone.
    EXPECT_TRUE(group.DoCommand(2400));
    // The command counts as handled although synchronisation is off; the user is told where to
    // switch it on.
    EXPECT_EQ(UTF8(presenter.shown),
              std::vector<std::string>{"Pour activer la synchronisation entre plusieurs postes, allez dans les "
                                       "pr\xC3\xA9" "f\xC3\xA9rences du groupe, onglet Synchro."});

    // The export settings: an unset period is the previous year.
    EXPECT_TRUE(group.DoCommand(2154));
    ASSERT_EQ(hooks.exports.size(), 1u);
    // The subtraction yields an int, so the result is cast back to the width the date function is
    // given.
    const int16_t year = int16_t(CPGetCurrentYear() - 1);
    EXPECT_EQ(hooks.exports[0].Get(QLMExportComptableInfos::exportFrom), CPMakeDate(1, 1, year));
    // The two dates cover the whole previous year, from 1 January to 31 December.
    EXPECT_EQ(hooks.exports[0].Get(QLMExportComptableInfos::exportUpto), CPMakeDate(31, 12, year));
}

TEST_P(QLMUserCommandsTest, ARecordIsChosenFromItsSetThenItsDetailOpens)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    tiers.Set(UserTiers::type, 1);
    const ResID client = AddGroupRecord(*group.GetTiersSet(), "Dupont", tiers);
    // The same structure is reused for the second kind of third party, so type must be set again
    // before each record.
    tiers.Set(UserTiers::type, 2);
    AddGroupRecord(*group.GetTiersSet(), "Fournil", tiers);
    tiers.Set(UserTiers::type, 1);
    AddGroupRecord(*group.GetTiersSet(), "Martin", tiers);

    // Cancelled: nothing opens.
    EXPECT_TRUE(group.DoCommand(2119));
    // Three records exist, but command 2119 offers those of type 1; "Fournil", of type 2, is left
    // out.
    EXPECT_EQ(setDialogs.offered, (std::vector<std::string>{"Dupont", "Martin"}));
    EXPECT_EQ(UTF8(setDialogs.prompts), std::vector<std::string>{"S\xC3\xA9lectionnez un client :"});
    EXPECT_TRUE(hooks.details.empty());

    setDialogs.choice = client;
    EXPECT_TRUE(group.DoCommand(2119));
    EXPECT_EQ(setDialogs.offered, (std::vector<std::string>{"Dupont", "Martin"}));
    // One detail, for the confirmed choice: the cancelled call before it added nothing.
    EXPECT_EQ(hooks.details, (std::vector<std::pair<int64_t, ResID>>{{2119, client}}));
    EXPECT_TRUE(group.DoCommand(2122));
    // Command 2122 offers type 2 from the same set.
    EXPECT_EQ(setDialogs.offered, std::vector<std::string>{"Fournil"});
    // Without accounts of the professional use nothing is asked.
    EXPECT_TRUE(presenter.asked.empty());

    EXPECT_TRUE(group.DoCommand(2118));
    // This command goes straight to the outstanding detail; it does not appear in the chooser's
    // list below.
    EXPECT_EQ(hooks.outstanding, std::vector<int64_t>{2118});
    // Every choice went through the hooks' chooser with its command.
    EXPECT_EQ(hooks.chooserCommands, (std::vector<int64_t>{2119, 2119, 2122}));
}

// What only prepares a display (its accounts opened, or nothing) is told
// apart from the group's own work, which the application may run alone.
TEST(QLMUserCommandKinds, DisplayCommandsAreToldApartFromTheGroupsOwnWork)
{
    for (CPCommandID command : {2009, 2011, 2012, 2016, 2022, 2106, 2109, 2133, 2156, 2160, 2162})
        EXPECT_TRUE(QLMUserPreferences::PreparesDisplay(command)) << command;
    // Commands 1 and 2025, which the group does not handle, also answer false, so false alone does
    // not mean the group will act.
    for (CPCommandID command : {5, 6, 18, 1027, 1033, 1034, 2002, 2004, 2014, 2020, 2021, 2116, 2118, 2151, 2154, 2400,
                                3024, 3031, 1, 2025})
        EXPECT_FALSE(QLMUserPreferences::PreparesDisplay(command)) << command;
}

TEST_P(QLMUserCommandsTest, SearchesRunTheMaskDialogUnderTheirTitle)
{
    EXPECT_TRUE(group.DoCommand(2020));
    EXPECT_TRUE(group.DoCommand(2014));
    // Both searches use mode 2 and differ in their title.
    EXPECT_EQ(UTF8(dialogs.masks), (std::vector<std::string>{"Recherche d'op\xC3\xA9rations|2",
                                                             "D\xC3\xA9tail global|2"}));
    ASSERT_EQ(details.opened.size(), 2u);
    // The flag separates the two: 2020 opens a list of operations (false), 2014 a detail (true).
    EXPECT_FALSE(details.opened[0].first);
    EXPECT_TRUE(details.opened[1].first);
    EXPECT_EQ(CPPStringToUTF8String(CPPString(details.opened[0].second.c_str()).GetPtr()), "personnalis\xC3\xA9");
    dialogs.confirm = false;
    // Cancelling the mask still counts as handled, but no further detail is opened.
    EXPECT_TRUE(group.DoCommand(2020));
    EXPECT_EQ(details.opened.size(), 2u);
}

TEST(QLMUserCommandNames, BackupFolderAndCurrencyCopyNames)
{
    const auto folder = [](CPDate day, const char* name) {
        Str255 in, out;
        CPUTF8StringToPString(name, in);
        return CPPStringToUTF8String(QLMUserPreferences::MakeBackupFolderName(day, in, out));
    };
    // Month and day are not padded here, unlike in the automatic backup's folder names: 7 March
    // gives "2025-3-7".
    EXPECT_EQ(folder(CPMakeDate(7, 3, 2025), "Ma soci\xC3\xA9t\xC3\xA9.soc"), "2025-3-7 Ma soci\xC3\xA9t\xC3\xA9.soc");
    const std::string forty(40, 'n');
    // "2025-11-12 " has 11 characters, so 20 of the 40 letters fit within the limit of 31.
    EXPECT_EQ(folder(CPMakeDate(12, 11, 2025), forty.c_str()), "2025-11-12 " + std::string(20, 'n'));

    const struct {
        const char* file;
        const char* code;
        const char* copy;
    } names[] = {
        {"Soci\xC3\xA9t\xC3\xA9 [FRF]", "EUR ", "Soci\xC3\xA9t\xC3\xA9 [EUR]"},
        {"Soci\xC3\xA9t\xC3\xA9 [FR]", "EUR ", "Soci\xC3\xA9t\xC3\xA9 [FR] [EUR]"},
        {"Soci\xC3\xA9t\xC3\xA9.soc", "EUR ", "Soci\xC3\xA9t\xC3\xA9.soc [EUR]"},
        {"Ma soci\xC3\xA9t\xC3\xA9", "USD ", "Ma soci\xC3\xA9t\xC3\xA9 [USD]"},
    };
    // A three-letter code in brackets at the end is replaced, "[FRF]" by "[EUR]". "[FR]" is too
    // short to be one, so it stays and the new code is added after it. The fourth character of the
    // code, a blank, does not appear in the name.
    for (const auto& n : names) {
        Str255 in, out;
        CPUTF8StringToPString(n.file, in);
        EXPECT_EQ(CPPStringToUTF8String(QLMUserPreferences::MakeDeviseCopyName(in, DeviseCode::FromText(n.code), out)),
                  n.copy)
            << n.file;
    }
}

TEST_P(QLMUserCommandsTest, BackupCopiesTheGroupAndItsBackupAccountsIntoTheNamedFolder)
{
    AddCompte("Banque.cpt", true, "banque");
    std::ofstream(Path("Banque.cpt.rsrc"), std::ios::binary) << "ressources";
    AddCompte("Epargne.cpt", false, "epargne");
    AddCompte("Livret.cpt", true, "livret");
    // Neither "copies" nor "Sauvegarde" exists yet, so the backup has to make both levels.
    const std::filesystem::path target = Path("copies") / "Sauvegarde";
    // The panel answers with this path; an empty list plays a cancel.
    QLMTestFilePanels panels({SpecOf(target)});
    // Adding the accounts may have sent messages; the comparison below covers the backup alone.
    recorder.codes.clear();

    EXPECT_TRUE(group.DoCommand(18));

    Str255 fileName, proposed;
    group.GetFileName(fileName);
    const CPDate today = CPMakeDate(CPGetCurrentDay(), CPGetCurrentMonth(), CPGetCurrentYear());
    QLMUserPreferences::MakeBackupFolderName(today, fileName, proposed);
    // The prompt and the proposed name are noted together, and the proposal is the one
    // MakeBackupFolderName builds from today and the group's file name.
    EXPECT_EQ(panels.asked, std::vector<std::string>{P("Nom du dossier de sauvegarde :") + "|" +
                                                     std::string(CPPStringView(proposed))});
    // The accounts are closed once for the whole backup, not one by one.
    EXPECT_EQ(container.closeAlls, 1);
    EXPECT_EQ(ReadFile(target / "Banque.cpt"), "banque");
    // The companion file goes with its account, though just the account itself was added to the
    // group.
    EXPECT_EQ(ReadFile(target / "Banque.cpt.rsrc"), "ressources");
    EXPECT_EQ(ReadFile(target / "Livret.cpt"), "livret");
    EXPECT_FALSE(std::filesystem::exists(target / "Epargne.cpt"));
    if (OnDisk()) {
        EXPECT_TRUE(std::filesystem::exists(target / "Soci\xC3\xA9t\xC3\xA9.soc"));
    }
    // The group's step, then one per account.
    EXPECT_EQ(setDialogs.progress, (std::vector<int16_t>{-1, 33, 66, -2}));
    // The copying sits inside one bulk change.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserChangesBegin, kUserChangesEnd}));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_P(QLMUserCommandsTest, BackupWithoutAccountsCopiesTheGroupFileInOneStep)
{
    const std::filesystem::path target = Path("Seul");
    QLMTestFilePanels panels({SpecOf(target)});
    EXPECT_TRUE(group.DoCommand(18));
    // With the group as the only step no value lies in between: the progress opens and closes.
    EXPECT_EQ(setDialogs.progress, (std::vector<int16_t>{-1, -2}));
    EXPECT_EQ(container.closeAlls, 1);
    if (OnDisk()) {
        EXPECT_TRUE(std::filesystem::exists(target / "Soci\xC3\xA9t\xC3\xA9.soc"));
        // The group file and its own side files, nothing else.
        for (const auto& entry : std::filesystem::directory_iterator(target))
            EXPECT_TRUE(entry.path().filename().string().starts_with("Soci\xC3\xA9t\xC3\xA9.soc")) << entry.path();
    }
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_P(QLMUserCommandsTest, BackupReportsWhatFailsAndEndsTheBulkChangeOnEveryPath)
{
    // A missing account file is named; the others are copied.
    AddCompte("Perdu.cpt", true);
    // Comes after the missing account, so its copy shows that the loop went on past the failure.
    AddCompte("Banque.cpt", true, "banque");
    const std::filesystem::path target = Path("Sauvegarde");
    {
        QLMTestFilePanels panels({SpecOf(target)});
        group.DoCommand(18);
    }
    EXPECT_EQ(UTF8(presenter.shown), std::vector<std::string>{"Impossible de trouver le compte Perdu.cpt !"});
    EXPECT_EQ(ReadFile(target / "Banque.cpt"), "banque");

    // Cancelled: nothing at all.
    presenter.shown.clear();
    recorder.codes.clear();
    {
        QLMTestFilePanels panels({});
        group.DoCommand(18);
    }
    // Still 1 from the first backup: the panel is asked before the accounts are closed, so a
    // cancel leaves them open.
    EXPECT_EQ(container.closeAlls, 1);
    EXPECT_TRUE(recorder.codes.empty());

    // The accounts that cannot be closed: nothing is copied.
    container.closeFails = true;
    {
        QLMTestFilePanels panels({SpecOf(Path("Autre"))});
        group.DoCommand(18);
    }
    EXPECT_EQ(UTF8(presenter.shown), std::vector<std::string>{"Impossible de fermer tous les comptes."});
    // Closing comes before the folder is made, so a refusal leaves nothing on disk, and no bulk
    // change has begun either.
    EXPECT_FALSE(std::filesystem::exists(Path("Autre")));
    EXPECT_TRUE(recorder.codes.empty());

    // A folder that cannot be made (its parent is a file): the failure is
    // shown and the end of the bulk change still told.
    container.closeFails = false;
    presenter.shown.clear();
    // An ordinary file where a folder is needed, so creating a folder below it must fail.
    std::ofstream(Path("fichier")) << "x";
    {
        QLMTestFilePanels panels({SpecOf(Path("fichier") / "Sauvegarde")});
        group.DoCommand(18);
    }
    ASSERT_EQ(presenter.shown.size(), 1u);
    // Looks for the sentence inside the message, which may carry details of the error as well.
    EXPECT_NE(UTF8(presenter.shown)[0].find("Probl\xC3\xA8me rencontr\xC3\xA9 lors de la sauvegarde du groupe !"),
              std::string::npos);
    // The change had begun before the folder failed, so its end must still be sent; otherwise
    // listeners would go on waiting for it.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserChangesBegin, kUserChangesEnd}));
}

TEST_P(QLMUserCommandsTest, TheEuroCopyIsWrittenWhereTheUserSaysAndOpened)
{
    // A group kept in francs, with the currencies it is copied into.
    group.GetDevisesSet()->SetResourceName(1, CPPString("FRF").GetPtr());
    // The name EUR is free again because the first currency has just been renamed to FRF.
    AddDevise(group, "EUR", 6.55957, 1.0);
    AddDevise(group, "USD", 5.5, 1.0);
    const std::filesystem::path target = Path("Soci\xC3\xA9t\xC3\xA9 [EUR]");
    {
        QLMTestFilePanels panels({});
        EXPECT_TRUE(group.DoCommand(1033));
        // The name is proposed even when the user then cancels; no group is opened in that case.
        EXPECT_EQ(panels.proposed, std::vector<std::string>{P("Soci\xC3\xA9t\xC3\xA9.soc [EUR]")});
    }
    EXPECT_TRUE(container.openedGroups.empty());
    {
        QLMTestFilePanels panels({SpecOf(target)});
        EXPECT_TRUE(group.DoCommand(1033));
    }
    EXPECT_EQ(UTF8(presenter.shown), std::vector<std::string>{});
    // The copy is opened from the path the user named, not from the proposed one, which has ".soc"
    // before the brackets.
    EXPECT_EQ(container.openedGroups, std::vector<std::string>{target.string()});
    EXPECT_EQ(setDialogs.progress.front(), -1);
    // The first and last notes are checked, not the values between, so the number of steps may
    // change.
    EXPECT_EQ(setDialogs.progress.back(), -2);
    EXPECT_EQ(UTF8(std::vector<std::string>{setDialogs.progressMessage}),
              std::vector<std::string>{"Traitement en cours..."});
    if (OnDisk()) {
        EXPECT_TRUE(std::filesystem::exists(target));
    }

    // Beside the group file, without a question, opened only when asked.
    group.CopyGroupInCurrency(DeviseCode::FromText("USD "), false);
    // Still the euro copy alone: false as the second argument writes the dollar copy without
    // opening it.
    EXPECT_EQ(container.openedGroups.size(), 1u);
    if (OnDisk()) {
        // No panel was set up, so the name comes from the group file: " [USD]" is added after
        // ".soc" in the same folder.
        EXPECT_TRUE(std::filesystem::exists(Path("Soci\xC3\xA9t\xC3\xA9.soc [USD]")));
    }
}

QLM_GROUP_KINDS(QLMUserCommandsTest);

} // namespace QLMUserCommandsTest
