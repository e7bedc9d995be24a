// The application container on real company and account files in a
// temporary folder, with its settings in a temporary configuration folder.
#include "account/QLMCompte.h"
#include "app/QLMAppUserCommands.h"
#include "app/QLMAppUserLinks.h"
#include "app/QLMContainer.h"
#include "app/QLMContainerModelObject.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMPreferencesForm.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPSecretText.h"
#include "core/CPUnicode.h"
#include "group/QLM3UserPreferences.h"
#include "group/QLMUserConvertDeviseAssistant.h"
#include "group/QLMUserModule.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPPreferences.h"
#include "records/OperationRecords.h"
#include "records/QLMModelValue.h"
#include "records/QLMRecordModelObjects.h"
#include "records/UserCompteRecords.h"
#include "storage/CPDocVariableObject.h"
#include "tests/app/QLMContainerTestSupport.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPTimer.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace file_qlm_container_test {

namespace fs = std::filesystem;

namespace {

// The tests drive a TestContainer on real files in a temporary folder and check what it
// broadcasts, shows, stores and leaves on disk. Start builds the container, gives it the
// assistants and adds the recorder, and most tests begin with it; the global preferences are
// reached through gGlobalPreferences after that. The recorder's log is a string of message
// numbers, cleared before a step whose messages matter. The presenter keeps the messages shown and
// the questions asked and gives the answer set beforehand. Doubles for calendars, timers, file
// panels and the credential store take the place of the desktop, and tests that install one
// globally put the earlier one back.
std::string Mac(const char* utf8) { return CPUTF8ToMacRomanBytes(utf8); }

// The program's container, with ".cpt4" files of the older account format
// and an account opening that can be made to fail.
class TestContainer : public QLM6Container {
public:
    using QLM6Container::QLM6Container;
    // Zero leaves openings alone. Any other value is the code of the exception that
    // OpenCompteDocument throws for an existing account; creations still work, so a test can set
    // it at any time.
    int16_t failCode = 0;
    QLMContainerAssistants* assistants = nullptr;

protected:
    // The type is decided by the name alone for ".cpt4", so an empty file is enough to play an
    // account of the older format. Other names go to the real check.
    OSType GetFileType(const CPFileSpec& file) const override
    {
        if (CPFileSpecToUTF8Path(file).ends_with(".cpt4"))
            return CPFourCC("CPT4");
        return QLM6Container::GetFileType(file);
    }
    void OpenCompteDocument(QLMCompte& compte, bool create) override
    {
        // The text is a Pascal string: the length byte 0x0F counts 15 characters, with 0x8E as the
        // Mac Roman "é". The literal is in two pieces because the "f" of "fichier" is a
        // hexadecimal digit and would otherwise be read as part of the escape.
        if (failCode != 0 && !create)
            throw CPException(failCode, reinterpret_cast<ConstStringPtr>("\x0F" "fichier abim\x8E !"));
        QLM6Container::OpenCompteDocument(compte, create);
    }
};

class CountingAssistants : public QLMContainerAssistants {
public:
    // Notes the kind asked for and adds 1 to the amount, as if the user had changed it and
    // accepted. The amount then tells whether the container keeps the record between two uses.
    bool RunPlacementEmpruntDialog(PlacementEmprunt& record) override
    {
        kinds.push_back(record.Get(PlacementEmprunt::type));
        record.Set(PlacementEmprunt::montant, record.Get(PlacementEmprunt::montant) + 1);
        return true;
    }
    void RunNewGroupAssistant(QLMUserPreferences&) override { ++newGroups; }
    // One flag answers for every assistant, so a test switches them all on or off together.
    bool Offers(QLMAssistant) const override { return offered; }
    std::vector<int> kinds;
    int newGroups = 0;
    bool offered = true;
};

class QLMContainerTest : public ::testing::Test {
protected:
    // "Devises" is the only folder made under "Modèles", which lets a test tell a models folder
    // that exists from one that does not.
    QLMContainerTest()
    {
        fs::create_directories(fDir / "app" / "Modèles" / "Devises");
        fs::create_directories(fDir / "app" / "Exemples");
    }
    // Closing the container sends messages and can call the assistants, so it goes first, while
    // the members it points to are still alive.
    ~QLMContainerTest() override { fContainer.reset(); }

    CPFileSpec Spec(const std::string& name) const { return fFolder.Spec(name); }
    // The assistants are set before the container starts, and the recorder is added after, so the
    // log holds nothing of the start itself. The new container is built before it replaces an old
    // one in fContainer; a test that starts twice must reset fContainer first.
    TestContainer& Start()
    {
        fContainer = std::make_unique<TestContainer>(Spec("app"), "");
        fContainer->SetAssistants(&fAssistants);
        fContainer->Start();
        fContainer->AddListener(&fRecorder);
        return *fContainer;
    }
    std::string CurrentGroupName() const
    {
        if (!fContainer->GetGroup())
            return "none";
        CPFileSpec spec;
        fContainer->GetGroup()->GetFileSpec(spec);
        return CPGetUTF8FileName(spec, true);
    }
    // "unhandled", "on" or "off".
    static std::string CommandState(QLMContainer& container, CPCommandID command)
    {
        bool enabled = false;
        bool marked = false;
        // A command that nobody answers is kept apart from one that is answered but disabled: the
        // first returns false, the second returns true with enabled left false.
        if (!container.GetCommandStatus(command, enabled, marked))
            return "unhandled";
        return enabled ? "on" : "off";
    }
    // Creates the account and leaves it open, but does not list it in the group; tests that need
    // the reference call AddCompte on the group as well. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value, so the caller must test the pointer for
    // null.
    QLMCompte* NewCompte(const std::string& name)
    {
        QLMCompte* compte = nullptr;
        EXPECT_TRUE(fContainer->CreateCompte(compte, false, Spec(name)));
        return compte;
    }

    // The folder is declared first because fDir refers to its path, and the container last so that
    // it is destroyed before everything it uses.
    QLMTestSettingsFolder fFolder{"qlm-app-"};
    const fs::path& fDir = fFolder.Path();
    CPRecordingPresenter fPresenter;
    CountingAssistants fAssistants;
    ContRecorder fRecorder;
    std::unique_ptr<TestContainer> fContainer;
};

TEST_F(QLMContainerTest, QuitClosesTheAccountsThenTheGroup)
{
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    EXPECT_EQ(fRecorder.log, "1");
    QLMCompte* first = NewCompte("Courant.cpt");
    NewCompte("Caisse.cpt");
    NewCompte("Livret.cpt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(container.CountOpenRudavar(), 3);
    fRecorder.log.clear();
    // An account already open is not added again and nothing is sent.
    EXPECT_FALSE(container.AddCompte(*first));
    EXPECT_EQ(fRecorder.log, "");
    EXPECT_EQ(container.CountOpenRudavar(), 3);

    fContainer.reset();
    // The three 7s are the three accounts, enclosed between 4 and 5, and the group's 2 and 3
    // follow. Accounts need their group while they close, so this order must hold.
    EXPECT_EQ(fRecorder.log, "4 7 7 7 5 2 3");
    // Both global pointers must be null after the end, so that code running later cannot reach a
    // destroyed object through them.
    EXPECT_EQ(gUserPreferences, nullptr);
    EXPECT_EQ(gGlobalPreferences, nullptr);
    EXPECT_TRUE(fPresenter.shown.empty());
}

TEST_F(QLMContainerTest, AppFoldersAreTheModelsSubfoldersOfTheirTypes)
{
    TestContainer& container = Start();
    CPFileSpec folder;
    // Type 1 is the currencies' folder that the fixture made. Type 2 fails because its folder is
    // absent, and 22 and 0 give no folder either.
    EXPECT_TRUE(container.GetAppFolder(1, folder));
    EXPECT_EQ(CPGetUTF8FileName(folder, true), "Devises");
    EXPECT_FALSE(container.GetAppFolder(2, folder)); // "Catégories" is not there
    EXPECT_FALSE(container.GetAppFolder(22, folder));
    EXPECT_FALSE(container.GetAppFolder(0, folder));
}

TEST_F(QLMContainerTest, OpeningGroups)
{
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    fRecorder.log.clear();

    // The current group again: it only shows itself.
    EXPECT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    // An empty log shows that the group was not closed and opened again.
    EXPECT_EQ(fRecorder.log, "");

    // A group another program holds: the message, and the first group back.
    {
        // The block keeps a second holder of "Autre.soc" alive during the attempt; the file is
        // released at its end, before the next case.
        QLMUserServices none;
        QLM3UserPreferences other(none, Spec("Autre.soc"));
        other.Open(true, false, true, false, true);
        EXPECT_FALSE(container.OpenGroup(Spec("Autre.soc"), true, false));
        ASSERT_EQ(fPresenter.shown.size(), 1u);
        EXPECT_EQ(fPresenter.shown[0], Mac("Le groupe de comptes est déjà ouvert par une autre application !"));
        // The current group closes before the other is tried, which gives 2 and 3. When it comes
        // back after the failure no 1 is sent, so the name below is what proves its return.
        EXPECT_EQ(fRecorder.log, "2 3");
        EXPECT_EQ(CurrentGroupName(), "Maison.soc");
    }

    // A personal group whose conversion is declined: the first group back.
    std::ofstream(fDir / "Perso.grp") << "x";
    fRecorder.log.clear();
    // The presenter answers no to the next question. The file's content does not matter here,
    // since the refusal comes before any conversion.
    fPresenter.answer = false;
    EXPECT_FALSE(container.OpenGroup(Spec("Perso.grp"), true, false));
    ASSERT_EQ(fPresenter.asked.size(), 1u);
    EXPECT_EQ(fPresenter.asked[0], Mac("Convertir “Perso.grp” en groupe de comptes Pro ?"));
    EXPECT_EQ(fRecorder.log, "2 3");
    EXPECT_EQ(CurrentGroupName(), "Maison.soc");

    // Another company: the previous one closes first.
    fRecorder.log.clear();
    EXPECT_TRUE(container.OpenGroup(Spec("Second.soc"), true, false));
    // Here the 1 follows 2 and 3: the old group is gone before the new one is announced.
    EXPECT_EQ(fRecorder.log, "2 3 1");
    EXPECT_EQ(CurrentGroupName(), "Second.soc");
}

// Another company opened (the import assistant and the new company do so with the accounts of the first one
// open): the accounts of the company that closes close with it, before it goes; an account without a company
// stays open.
TEST_F(QLMContainerTest, TheAccountsOfAClosingGroupCloseWithIt)
{
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    ASSERT_NE(NewCompte("Courant.cpt"), nullptr);
    ASSERT_NE(NewCompte("Caisse.cpt"), nullptr);
    QLMCompte* alone = nullptr;
    // A standalone account belongs to no group, even when it is created while one is open.
    ASSERT_TRUE(container.CreateStandaloneCompte(alone, false, Spec("Seul.cpt")));
    ASSERT_EQ(container.CountOpenRudavar(), 3);
    fRecorder.log.clear();
    EXPECT_TRUE(container.OpenGroup(Spec("Second.soc"), true, false));
    // Two 7s for three open accounts: only those of the closing group go. They close between 4 and
    // 5, before the group's own 2 and 3, and the 1 of the new group comes last.
    EXPECT_EQ(fRecorder.log, "4 7 7 5 2 3 1");
    ASSERT_EQ(container.CountOpenRudavar(), 1);
    // Positions close up after the others leave, so the remaining account is now number 1. It is
    // the same object as before, not one opened again.
    EXPECT_EQ(container.GetOpenCompteDocumentAt(1), alone);
    EXPECT_EQ(alone->GetGroup(), nullptr);
    EXPECT_EQ(CurrentGroupName(), "Second.soc");
}

TEST_F(QLMContainerTest, OpenFileDispatchesBySignature)
{
    TestContainer& container = Start();
    std::ofstream(fDir / "notes.txt") << "texte";
    EXPECT_FALSE(container.OpenFile(Spec("notes.txt")));
    // The test writes no group file beforehand, and opening that name still succeeds and makes it
    // the current group.
    EXPECT_TRUE(container.OpenFile(Spec("Maison.soc")));
    QLMCompte* compte = NewCompte("Courant.cpt");
    ASSERT_NE(compte, nullptr);
    fRecorder.log.clear();
    // An account already open comes forward.
    EXPECT_TRUE(container.OpenFile(Spec("Courant.cpt")));
    // Only 8 is sent, with no second 6 and no second entry in the list of open accounts.
    EXPECT_EQ(fRecorder.log, "8");
    EXPECT_EQ(container.CountOpenRudavar(), 1);
}

TEST_F(QLMContainerTest, AccountOpenings)
{
    TestContainer& container = Start();
    // No group: the account is refused with its message.
    std::ofstream(fDir / "Seul.cpt") << "";
    QLMCompte* compte = nullptr;
    // The file exists, so the refusal is due to the missing group alone.
    EXPECT_FALSE(container.CreateCompte(compte, false, Spec("Seul.cpt")));
    EXPECT_EQ(fPresenter.shown.back(),
              Mac("Vous devez ouvrir ou créer un groupe de comptes avant d'ouvrir ou de créer un compte !"));

    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    ASSERT_NE(NewCompte("Courant.cpt"), nullptr);
    // Closing the accounts leaves the group open, which the openings below rely on.
    container.CloseAllRudavar();
    EXPECT_EQ(container.CountOpenRudavar(), 0);

    // A file of the older format chosen in the open dialog: nothing happens.
    std::ofstream(fDir / "Ancien.cpt4") << "";
    fPresenter.shown.clear();
    fRecorder.log.clear();
    {
        // The panels object answers the open dialog with this file. It lives in its own block, so
        // it serves only this choice.
        QLMTestFilePanels panels({Spec("Ancien.cpt4")});
        EXPECT_FALSE(container.ChooseAndOpenCompte());
    }
    EXPECT_TRUE(fPresenter.shown.empty());
    EXPECT_EQ(fRecorder.log, "");

    // An error of the opening is shown with its code and text.
    container.failCode = -43;
    EXPECT_FALSE(container.OpenCompteFile(Spec("Courant.cpt"), true));
    ASSERT_EQ(fPresenter.shown.size(), 1u);
    // The space before the exclamation mark comes out as 0xCA, the Mac Roman no-break space,
    // although the exception's text has a plain one. This is why the end is added as raw bytes
    // after the conversion.
    EXPECT_EQ(fPresenter.shown[0], Mac("Erreur : -43, fichier abimé") + "\xCA!");
    // An opening that throws must leave no half-open account in the list.
    EXPECT_EQ(container.CountOpenRudavar(), 0);

    // Opened again for real through the open dialog.
    container.failCode = 0;
    {
        QLMTestFilePanels panels({Spec("Courant.cpt")});
        EXPECT_TRUE(container.ChooseAndOpenCompte());
    }
    EXPECT_EQ(container.CountOpenRudavar(), 1);
}

// An account file damaged on disk, as the company opens its accounts: the
// one message of a slot that no account file holds, and none of it open; or
// the repair question, and the account open as its slots say. The other
// account opens as before, whatever the damaged one does.
TEST_F(QLMContainerTest, ADamagedAccountIsRefusedWithOneMessageOrOpenedAfterItsQuestion)
{
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    // Adds an operation with the status that counts in the engage sum, so the amounts given here
    // are what GetSoldes answers once the account is open again.
    auto add = [](QLMCompte& compte, const char* libelle, double montant) {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view(libelle));
        op.Set(Operation::montant, montant);
        op.Set(Operation::status, kOpEngage);
        op.Set(Operation::date, CPMakeDate(1, 4, 2025));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    };
    QLMCompte* courant = NewCompte("Courant.cpt");
    QLMCompte* caisse = NewCompte("Caisse.cpt");
    ASSERT_TRUE(courant && caisse);
    add(*courant, "Loyer", -500);
    add(*courant, "Courses", -80);
    add(*caisse, "Café", -3);
    QLMUserPreferences& group = *container.GetGroup();
    // The order of these two lines fixes the numbers used below: 1 is the account to be damaged, 2
    // the one that must open whatever happens.
    group.AddCompte(Spec("Courant.cpt"), 0);
    group.AddCompte(Spec("Caisse.cpt"), 0);
    ASSERT_EQ(group.GetCompteCount(), 2);
    // Closing releases both files, so the bytes read next are those of complete, well-formed
    // accounts.
    container.CloseAllRudavar();
    const fs::path file = fDir / "Courant.cpt";
    std::vector<unsigned char> clean;
    {
        std::ifstream in(file, std::ios::binary);
        clean.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A file is a header of 512 bytes followed by slots of 256, so the second operation begins at
    // byte 768.
    const size_t second = 512 + 256; // the second operation's slot
    // Writes the amount as a big-endian double at byte 124 of the second slot, which is bytes 892
    // to 899 of the file. The first turn shifts by 56 and so stores the highest byte first,
    // whatever the byte order of the machine. The stored sums are left alone and no longer agree
    // with the operations.
    auto putAmount = [second](std::vector<unsigned char>& b, double amount) {
        uint64_t bits;
        std::memcpy(&bits, &amount, 8);
        for (int i = 0; i < 8; ++i)
            b[second + 124 + size_t(i)] = uint8_t(bits >> (56 - 8 * i));
    };
    const std::string unreadable = Mac("Erreur : 1, Problème de lecture du compte") + "\xCA!";
    const std::string repair = Mac("Le compte est endommagé, le réparer ?");
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        bool answer;
        std::vector<std::string> shown, asked;
        // NAN cannot be confused with a real sum, and it is tested with isnan because it compares
        // unequal even to itself.
        double engage; // of the damaged account once open; NAN when it stays closed
    };
    // The clean sum is -500 - 80 = -580. An amount of -80.1 is 0.1 off and passes without a
    // question, while -80.1001 is 0.1001 off and asks: the limit lies between the two. The file
    // cut to 868 bytes keeps 100 bytes of its second slot, so only the -500 counts. The 40 bytes
    // added after the last slot change nothing and raise no question.
    const Case cases[] = {
        {"a slot's marker", [](auto& b) { b[512] ^= 0x01; }, true, {unreadable}, {}, NAN},
        {"a slot of type 5", [](auto& b) { b[512 + 4] = 5; }, true, {unreadable}, {}, NAN},
        {"the sums off by 0.1", [&](auto& b) { putAmount(b, -80.1); }, true, {}, {}, -580.1},
        {"the sums off by 0.1001", [&](auto& b) { putAmount(b, -80.1001); }, true, {}, {repair}, -580.1001},
        {"the repair declined", [&](auto& b) { putAmount(b, -80.1001); }, false, {}, {repair}, NAN},
        {"the last slot cut short", [](auto& b) { b.resize(512 + 256 + 100); }, true, {}, {repair}, -500},
        {"an older closing's footer", [](auto& b) { b.insert(b.end(), 40, 0x5A); }, true, {}, {}, -580},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the clean bytes, so neither the damage nor the repair of an
        // earlier case carries over.
        std::vector<unsigned char> bytes = clean;
        c.damage(bytes);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the group opens it. Truncating matters because the cases differ in
        // length.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        fPresenter.shown.clear();
        fPresenter.asked.clear();
        fPresenter.answer = c.answer;
        // As a display of every account does before it shows them.
        group.OpenRudavarOfKind(1, false);
        EXPECT_EQ(fPresenter.shown, c.shown);
        EXPECT_EQ(fPresenter.asked, c.asked);
        QLMCompte* open = nullptr;
        // Account 2 has to be open in all the cases, including those where its neighbour is
        // refused.
        EXPECT_TRUE(group.FindOpenCompte(2, open, false)) << "the other account";
        const bool opened = group.FindOpenCompte(1, open, false);
        EXPECT_EQ(opened, !std::isnan(c.engage));
        if (opened) {
            MontantSet soldes;
            open->GetSoldes(soldes);
            EXPECT_DOUBLE_EQ(soldes.engage, c.engage);
        }
        // Both accounts are closed so that the next case can rewrite the damaged file and have it
        // opened afresh.
        container.CloseAllRudavar();
    }
}

// The calendars the container's links open, by name; each task stored.
std::vector<std::string> gCalendarsOpened;
// FindTask and NewTask give the same task, so a sender succeeds whether it looks for an earlier
// task or asks for a new one. The task ignores what is set and Save reports success; what the test
// checks is that a calendar was opened, and under which name.
class StoredCalendar : public QLMCalendar {
public:
    struct Task : QLMCalendarTask {
        std::string GetIdentifier() const override { return "tache"; }
        void Set(CPDate, std::string_view, std::string_view) override {}
    };
    QLMCalendarTask* FindTask(std::string_view) override { return &fTask; }
    QLMCalendarTask* NewTask() override { return &fTask; }
    bool Save() override { return true; }

private:
    Task fTask;
};
// The opener is installed as a plain function with no object of its own, so it notes the names in
// a global list.
std::unique_ptr<QLMCalendar> OpenStoredCalendar(const CPFileSpec&, std::string_view name)
{
    gCalendarsOpened.emplace_back(name);
    return std::make_unique<StoredCalendar>();
}

// Closing the company, by opening another or by quitting, sends the balances
// that its settings send on their own; a company whose settings do not, nothing.
TEST_F(QLMContainerTest, ClosingTheCompanyOrQuittingSendsTheBalancesItsSettingsSendOnTheirOwn)
{
    // The list is global and outlives a test, so it is emptied before use.
    gCalendarsOpened.clear();
    QLMAppUserLinks::SetCalendarOpener(&OpenStoredCalendar);
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    QLMUserSendSoldesPrefs prefs;
    InitQLMUserSendSoldesPrefs(prefs);
    // The stored settings are read first and only two fields changed, so the rest goes back as it
    // was.
    container.GetGroup()->GetSendSoldesPrefs(prefs);
    prefs.Set(QLMUserSendSoldesPrefs::sendMethod, 3);
    prefs.Set(QLMUserSendSoldesPrefs::taskUpdateAuto, 1);
    container.GetGroup()->SetSendSoldesPrefs(prefs);
    // Storing the settings must not send anything by itself; the first sending comes when the
    // company closes.
    EXPECT_TRUE(gCalendarsOpened.empty());
    ASSERT_TRUE(container.OpenGroup(Spec("Second.soc"), true, false));
    EXPECT_EQ(gCalendarsOpened, std::vector<std::string>{"Maison.soc"});
    container.CloseGroup();
    EXPECT_EQ(gCalendarsOpened.size(), 1u) << "the second company sends nothing";
    // The settings were kept in the company's file: reopened, it sends again when the container
    // ends, without being set up a second time.
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    fContainer.reset();
    EXPECT_EQ(gCalendarsOpened, (std::vector<std::string>{"Maison.soc", "Maison.soc"})) << "quitting";
    // The opener is global, so the test's own is taken out before other tests run.
    QLMAppUserLinks::SetCalendarOpener(nullptr);
}

TEST_F(QLMContainerTest, RecentGroupsListOnlyExistingCompanyFiles)
{
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    ASSERT_TRUE(container.OpenGroup(Spec("Second.soc"), true, false));
    container.CloseGroup();
    // Three files are noted in all: two groups by being opened, and this account by hand. The
    // account is left out of the recent groups for its kind, and "Second.soc" because it is
    // deleted before the list is read.
    container.NoteRecentFile(Spec("Courant.cpt"));
    fs::remove(fDir / "Second.soc");
    std::vector<CPFileSpec> recent;
    container.FillRecentGroups(recent);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(CPGetUTF8FileName(recent[0], true), "Maison.soc");
    container.ClearRecentFiles();
    container.FillRecentGroups(recent);
    EXPECT_TRUE(recent.empty());
    // The desktop's list holds every file noted, each under its kind, and is not the program's to clear.
    const std::string check =
        "python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
        "m = '{http://www.freedesktop.org/standards/shared-mime-info}mime-type'; "
        "print(' '.join(b.get('href').rsplit('/', 1)[1] + '=' + b.find('.//' + m).get('type') for b in r))\" '" +
        (fDir / "data" / "recently-used.xbel").string() + "'";
    // The desktop's list is read by a separate XML parser, which prints each file name with its
    // registered type. "Second.soc" is still expected there although the file is gone, since that
    // list is not filtered.
    FILE* out = popen(check.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[512] = {};
    // When the command prints nothing, fgets gives null and the text stays empty, so the
    // comparison fails instead of reading a null pointer.
    const std::string listed = fgets(line, sizeof line, out) ? line : "";
    pclose(out);
    EXPECT_EQ(listed, "Maison.soc=application/x-quillmont-groupe Second.soc=application/x-quillmont-groupe "
                      "Courant.cpt=application/x-quillmont-compte\n");
}

TEST_F(QLMContainerTest, CommandStatesFollowTheOpenDocuments)
{
    TestContainer& container = Start();
    auto state = [&](CPCommandID command) { return CommandState(container, command); };
    for (CPCommandID command : {2, 3, 1026, 1031, 1032, 9301, 9302, 9310})
        EXPECT_EQ(state(command), "off") << command;
    for (CPCommandID command : {1024, 1025, 1030, 1036, 99999})
        EXPECT_EQ(state(command), "on") << command;
    // No service address: no update check.
    EXPECT_EQ(state(9901), "off");
    for (CPCommandID command : {5, 9, 18, 1033})
        EXPECT_EQ(state(command), "off") << command;
    EXPECT_EQ(state(9604), "unhandled");
    EXPECT_FALSE(container.DoCommand(9604));
    // "Environnement graphique" of "Fenêtres": no handler anywhere, so its item is disabled.
    EXPECT_EQ(state(9502), "unhandled");
    // This command follows the open accounts, not the group: off here, still off once a group is
    // open, on with an account, and off again after it has closed that account.
    EXPECT_EQ(state(1035), "off");

    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    EXPECT_EQ(state(2), "on");
    EXPECT_EQ(state(9310), "on");
    EXPECT_EQ(state(9502), "unhandled") << "the group answers it no more than the application";
    EXPECT_EQ(state(1035), "off");
    NewCompte("Courant.cpt");
    EXPECT_EQ(state(1035), "on");
    EXPECT_TRUE(container.DoCommand(1035));
    EXPECT_EQ(container.CountOpenRudavar(), 0);
    EXPECT_EQ(state(1035), "off");
}

TEST_F(QLMContainerTest, CommandsThatCannotRunHereAreDisabled)
{
    // The getting-started guide is shipped, the other two guides are not.
    fs::create_directories(fDir / "app" / "Documentation");
    std::ofstream(fDir / "app" / "Documentation" / "Prise en main QLM Vuvudoreve.pdf") << "%PDF-1.4\n";
    // Set before the start, so the container finds no assistant on offer from the beginning.
    fAssistants.offered = false;
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    auto enabled = [&](CPCommandID command) {
        bool on = false;
        bool marked = false;
        // The call is on the left of the and, so it has filled in the flag before the flag is
        // read. Unhandled and disabled both give false here, which is enough for a menu item.
        return container.GetCommandStatus(command, on, marked) && on;
    };
    // The assistants and the loan calculator are not installed; the euro
    // converter has nothing to do on this system.
    for (CPCommandID command : {2, 1030, 1036, 1026, 1031, 1032, 9301, 9302, 9605, 9606})
        EXPECT_FALSE(enabled(command)) << command;
    for (CPCommandID command : {3, 1024, 1025, 9310, 9602})
        EXPECT_TRUE(enabled(command)) << command;
    // The container asks again for each status, so changing the flag is enough and no restart is
    // needed.
    fAssistants.offered = true;
    for (CPCommandID command : {2, 1030, 1036, 1026})
        EXPECT_TRUE(enabled(command)) << command;
}

// The menu bar's commands that no display answered reach the current group
// before the application: its own work runs, its display commands stay off.
TEST_F(QLMContainerTest, TheGroupAnswersTheMenuBarBeforeTheApplication)
{
    TestContainer& container = Start();
    auto state = [&](CPCommandID command) { return CommandState(container, command); };
    EXPECT_EQ(state(18), "off");
    // Without a group nobody answers this command. Once one is open the same command is answered
    // but off, which shows that the group was asked.
    EXPECT_EQ(state(2400), "unhandled");
    EXPECT_FALSE(container.DoCommand(2400));

    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    // "off" means that the group or the application knows the command but cannot run it now;
    // "unhandled" means that neither claims it, which leaves it to a display.
    const struct {
        CPCommandID command;
        const char* state;
    } cases[] = {
        {5, "off"},  {6, "off"},   {18, "on"}, {1027, "on"}, {2002, "on"}, {2020, "on"}, {2154, "on"},
        {2400, "off"},
        // Display commands: a display shows them, the application does not.
        {1034, "off"}, {2011, "unhandled"}, {2016, "unhandled"}, {2106, "unhandled"}, {2156, "unhandled"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(state(c.command), c.state) << c.command;

    // Synchronisation off: the group's note. The new-group assistant when the
    // container has one; what this program lacks says so.
    EXPECT_TRUE(container.DoCommand(2400));
    EXPECT_TRUE(container.DoCommand(2004));
    EXPECT_EQ(fAssistants.newGroups, 1);
    // The change of reference currency opens its assistant, closed here without converting.
    {
        // The recording factory supplies the window parts before the command builds its form, so
        // no real window appears. It is confined to this block.
        CPRecordingFactory peers;
        EXPECT_TRUE(container.DoCommand(1027));
        CPWindow* modal = CPWindow::GetModalWindow();
        // The form is found through the modal window that the command left open. Without such a
        // window the pointer is null and the test stops at the check below.
        auto* conversion = modal ? dynamic_cast<QLMUserConvertDeviseAssistantForm*>(modal->GetOwner()) : nullptr;
        ASSERT_NE(conversion, nullptr);
        conversion->Finish(false);
        // The form must leave no modal window behind, since the commands that follow expect none.
        EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);
    }
    // The accounting export opens the assistant the program's entry installs.
    static int exports = 0;
    const QLMUserExportComptableOpener previous =
        QLMSetUserExportComptableOpener([](QLMUserPreferences&, const QLMExportComptableInfos&) { ++exports; });
    EXPECT_TRUE(container.DoCommand(2154));
    // The earlier opener goes back at once, so later tests do not count their exports here.
    QLMSetUserExportComptableOpener(previous);
    EXPECT_EQ(exports, 1);
    // A client's detail is not in this program: said before any choice.
    EXPECT_TRUE(container.DoCommand(2119));
    // Exactly two notes, in the order of the commands: the synchronisation first, then the missing
    // detail. The commands in between showed nothing.
    EXPECT_EQ(fPresenter.shown,
              (std::vector<std::string>{
                  Mac("Pour activer la synchronisation entre plusieurs postes, allez dans les préférences du groupe, "
                      "onglet Synchro."),
                  Mac("Ce détail n'est pas encore disponible.")}));
    EXPECT_FALSE(container.DoCommand(2011));
}

// Timers that fire only when the test says: what is posted runs then.
class HeldTimerPeer : public CPTimerPeer {
public:
    explicit HeldTimerPeer(std::vector<CPTimer*>& scheduled, CPTimer& timer) : fScheduled(scheduled), fTimer(timer) {}
    // A timer destroyed while waiting takes its pointer out of the list, so FireAll cannot call a
    // timer that no longer exists.
    ~HeldTimerPeer() override { Invalidate(); }
    // The delay and the repeat flag are ignored: the timer waits for FireAll and fires once for
    // each scheduling. Removing it first keeps it in the list at most once, so scheduling it again
    // moves it to the end.
    void Schedule(uint32_t, bool) override
    {
        Invalidate();
        fScheduled.push_back(&fTimer);
    }
    void Invalidate() override { std::erase(fScheduled, &fTimer); }

private:
    std::vector<CPTimer*>& fScheduled;
    CPTimer& fTimer;
};

struct HeldTimers {
    // The maker installed here gives each timer created from now on a held peer that shares this
    // object's list. Timers made earlier keep their own peers, so the object must exist before the
    // container starts.
    HeldTimers()
        : previous(CPSetTimerPeerMaker(
              [this](CPTimer& timer) { return std::make_unique<HeldTimerPeer>(scheduled, timer); }))
    {
    }
    ~HeldTimers() { CPSetTimerPeerMaker(previous); }
    // The timer leaves the list before it fires, because firing may schedule it again or destroy
    // it. The loop reads the list anew each time, so it also runs what the fired timers post.
    void FireAll()
    {
        while (!scheduled.empty()) {
            CPTimer* timer = scheduled.front();
            scheduled.erase(scheduled.begin());
            timer->Fired();
        }
    }
    // Declared before the maker, so the list exists when the constructor installs a function that
    // refers to it.
    std::vector<CPTimer*> scheduled;
    CPTimerPeerMaker previous;
};

// The euro copy opened as the current group replaces the group whose
// command made it: the switch waits until that command has returned.
TEST_F(QLMContainerTest, TheEuroCopyOpensAfterTheCommandThatMadeItReturns)
{
    HeldTimers timers;
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    QLMUserPreferences* group = container.GetGroup();
    CPResourceSet& devises = *group->GetDevisesSet();
    Str255 name;
    // The group's first currency becomes the franc and a euro at 6.55957 francs is added below.
    // With both in place the command that makes the euro copy is enabled.
    devises.SetResourceName(devises.GetIdAtIndex(1), CPSetPString(name, "FRF"));
    Devise euro;
    InitDevise(euro);
    euro.Set(Devise::taux, 6.55957);
    euro.Set(Devise::base, 1.0);
    devises.AddResource(devises.NewUniqueId(), CPSetPString(name, "EUR"), &euro, int32_t(sizeof euro));
    ASSERT_EQ(CommandState(container, 1033), "on");
    {
        QLMTestFilePanels panels({Spec("Maison [EUR].soc")});
        EXPECT_TRUE(container.DoCommand(1033));
    }
    // The command is over and its group still the current one.
    EXPECT_EQ(container.GetGroup(), group);
    EXPECT_EQ(CurrentGroupName(), "Maison.soc");
    EXPECT_TRUE(fs::exists(fDir / "Maison [EUR].soc"));
    // Runs the posted switch, which opens the copy in place of the group that made it.
    timers.FireAll();
    EXPECT_EQ(CurrentGroupName(), "Maison [EUR].soc");
}

TEST_F(QLMContainerTest, LoanCalculatorKeepsItsValuesBetweenUses)
{
    TestContainer& container = Start();
    // The starting amount is read instead of assumed, so the test does not depend on the record's
    // default.
    const double start = container.GetLoanRecord().Get(PlacementEmprunt::montant);
    EXPECT_TRUE(container.DoCommand(1026));
    EXPECT_TRUE(container.DoCommand(1026));
    // The dialog adds 1 at each use, so two uses give start + 2 only if the second began with the
    // values the first left.
    EXPECT_EQ(container.GetLoanRecord().Get(PlacementEmprunt::montant), start + 2);
    EXPECT_TRUE(container.DoCommand(1031));
    EXPECT_TRUE(container.DoCommand(1032));
    // The first two kinds come from the calculator command, then 0 and 3 from the two other
    // commands. Those work on records of their own, since the kept amount is still start + 2
    // afterwards.
    EXPECT_EQ(fAssistants.kinds, (std::vector<int>{3, 3, 0, 3}));
    EXPECT_EQ(container.GetLoanRecord().Get(PlacementEmprunt::montant), start + 2);
}

TEST_F(QLMContainerTest, WelcomeLinkOpensTheLastGroupAndPassesOn)
{
    TestContainer& container = Start();
    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    container.CloseGroup();
    EXPECT_EQ(CurrentGroupName(), "none");
    // The answer is false although the group does open: the command is left unanswered so that
    // others can act on it as well.
    EXPECT_FALSE(container.DoCommand(2900));
    EXPECT_EQ(CurrentGroupName(), "Maison.soc");

    // The next start knows it too.
    fContainer.reset();
    TestContainer& again = Start();
    EXPECT_TRUE(again.GetPreferences()->HasLastGroup());
    EXPECT_FALSE(again.DoCommand(2900));
    EXPECT_EQ(CurrentGroupName(), "Maison.soc");
}

TEST_F(QLMContainerTest, NewCompanyNeverDeletesAFolderWithFiles)
{
    TestContainer& container = Start();
    fs::create_directories(fDir / "Societe");
    std::ofstream(fDir / "Societe" / "important.txt") << "garder";
    // The refusal must come before anything is deleted, which the file checked below shows.
    EXPECT_FALSE(container.CreateSociete(Spec("Societe")));
    EXPECT_EQ(fPresenter.shown.back(), Mac("Impossible de supprimer le dossier existant\u00a0!"));
    EXPECT_TRUE(fs::exists(fDir / "Societe" / "important.txt"));

    // An empty folder gives way to the company folder and its group file.
    fs::create_directories(fDir / "Neuve");
    EXPECT_TRUE(container.CreateSociete(Spec("Neuve")));
    EXPECT_TRUE(fs::exists(fDir / "Neuve" / "Neuve.soc"));
    EXPECT_EQ(CurrentGroupName(), "Neuve.soc");
    // The new-group assistant ran once: for the company that was made and not for the one refused.
    EXPECT_EQ(fAssistants.newGroups, 1);
}

TEST_F(QLMContainerTest, HelpPathsStayInsideTheHelpFolder)
{
    fs::create_directories(fDir / "help" / "pages");
    std::ofstream(fDir / "help" / "pages" / "aide.html") << "<p>";
    std::ofstream(fDir / "secret.txt") << "x";
    // This container is built with a help folder, which the fixture's one lacks, and it answers
    // help paths without having been started.
    TestContainer container(Spec("app"), (fDir / "help").string());
    CPFileSpec out;
    ASSERT_TRUE(container.GetHelpFileForPath("pages/aide.html", out));
    EXPECT_EQ(CPFileSpecToUTF8Path(out), (fDir / "help" / "pages" / "aide.html").string());
    // Refused in turn: an absolute path, a path that climbs out, one that climbs out through a
    // subfolder, a dot component, an empty component, an empty path and a missing file.
    // "./pages/aide.html" and "pages//aide.html" would lead to a real file, and are still refused
    // for their form.
    for (const char* path : {"/etc/passwd", "../secret.txt", "pages/../../secret.txt", "./pages/aide.html",
                             "pages//aide.html", "", "absent.html"})
        EXPECT_FALSE(container.GetHelpFileForPath(path, out)) << path;
    EXPECT_EQ(container.GetHelpURLForPath("pages/aide.html"),
              "file://" + (fDir / "help" / "pages" / "aide.html").string());
}

TEST_F(QLMContainerTest, GlobalPreferencesDefaultsAndStoredValues)
{
    Start();
    QLMGlobalPreferences& prefs = *gGlobalPreferences;
    EXPECT_TRUE(prefs.GetCheckNewVersion());
    EXPECT_EQ(prefs.GetCheckDelay(), 7);
    EXPECT_TRUE(prefs.GetWelcomeSound());
    EXPECT_FALSE(prefs.GetWebViewHasUserAgent());
    EXPECT_TRUE(prefs.GetLoadOnlineWebPages());
    EXPECT_TRUE(CPDatesEqual(prefs.GetLastCheckDate(), CPGetCurrentDate(), false));
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    // The answer false means that no full rectangle is stored, yet the four values are filled with
    // usable defaults.
    EXPECT_FALSE(prefs.GetMainWindowRect(top, left, bottom, right));
    EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({10, 10, 500, 800}));

    // Three of the four keys are not enough.
    prefs.SetShort("QLMMainWindow:Position:Top", 30);
    prefs.SetShort("QLMMainWindow:Position:Left", 40);
    prefs.SetShort("QLMMainWindow:Position:Bottom", 300);
    EXPECT_FALSE(prefs.GetMainWindowRect(top, left, bottom, right));
    // Stored keys win one by one, and the missing right edge keeps its default of 800. The answer
    // stays false until all four are there.
    EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({30, 40, 300, 800}));
    prefs.SetMainWindowRect(1, 2, 3, 4);
    EXPECT_TRUE(prefs.GetMainWindowRect(top, left, bottom, right));

    // Dates keep their day only.
    prefs.SetLastCheckDate(CPMakeDateTime(2026, 3, 14, 23, 59, 0));
    // The time 23:59 is dropped and the date reads back as midnight of the same day.
    EXPECT_EQ(prefs.GetLastCheckDate(), CPMakeDateTime(2026, 3, 14, 0, 0, 0));

    // Browser numbers outside 1 to 4 give nothing and leave the last text.
    Str255 agent;
    // With nothing chosen yet, browser 1 applies and gives a Safari text.
    EXPECT_TRUE(prefs.GetUserAgent(agent));
    EXPECT_TRUE(CPPStringView(agent).find("Safari/601.3.9") != std::string_view::npos);
    for (int16_t browser : {0, 5}) {
        prefs.SetUserAgentBrowser(browser);
        EXPECT_FALSE(prefs.GetUserAgent(agent)) << browser;
    }
    Str255 stored;
    // The text stored by the last valid choice is read directly, to show that the numbers 0 and 5
    // did not overwrite it.
    EXPECT_TRUE(prefs.GetString("QLMWebViewUserAgent", nullptr, stored));
    EXPECT_TRUE(CPPStringView(stored).find("Safari") != std::string_view::npos);

    // An unconvertible value answers the default.
    prefs.SetString("QLMCheckNewVersion:Delay", reinterpret_cast<ConstStringPtr>("\x04sept"));
    // The key exists but holds letters, so the reading falls back to the default just as it does
    // for a missing key.
    EXPECT_EQ(prefs.GetCheckDelay(), 7);
}

TEST_F(QLMContainerTest, SMTPPasswordGoesToTheCredentialStoreOnly)
{
    Start();
    QLMGlobalPreferences& prefs = *gGlobalPreferences;
    Str255 server, login;
    int32_t port = 0;
    bool authentication = true;
    CPSecretText password;
    // No server stored: the system's account, which this platform does not have.
    prefs.SetString("QLMSMTP:Login", reinterpret_cast<ConstStringPtr>("\x04jean"));
    EXPECT_TRUE(prefs.GetSMTPSettings(server, port, authentication, login, password));
    // The first byte of a Pascal string is its length, so zero there means an empty string.
    EXPECT_EQ(server[0], 0);
    EXPECT_EQ(login[0], 0);
    EXPECT_FALSE(authentication);

    prefs.SetSMTPSettings(reinterpret_cast<ConstStringPtr>("\x0f" "smtp.exemple.fr"), 587, true,
                          reinterpret_cast<ConstStringPtr>("\x04jean"), "Mot-de-passe-9");
    EXPECT_TRUE(prefs.GetSMTPSettings(server, port, authentication, login, password));
    EXPECT_EQ(CPPStringView(server), "smtp.exemple.fr");
    EXPECT_EQ(port, 587);
    EXPECT_TRUE(authentication);
    EXPECT_EQ(CPPStringView(login), "jean");
    EXPECT_EQ(password.View(), "Mot-de-passe-9");

    // The file is plain JSON that holds no password.
    const std::string path = CPPreferences::GetStorePath();
    EXPECT_EQ(path, (fDir / "config" / "quillmont" / "preferences.json").string());
    // An outside JSON parser reads the file, which proves that the port is stored as a number and
    // the login as text. The script exits with 0 only when both match.
    const std::string check = "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                              "sys.exit(0 if d['QLMSMTP:Port']==587 and d['QLMSMTP:Login']=='jean' else 1)\" '" +
                              path + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
    const std::string text = CPReadTextFile(path);
    // The whole text is searched, so the password would be found under whatever key it had been
    // written.
    EXPECT_EQ(text.find("Mot-de-passe-9"), std::string::npos);

    // Ports above 32767 keep their value, in the file too; one that a 16-bit
    // store wrote negative reads as the port it was.
    prefs.SetSMTPSettings(reinterpret_cast<ConstStringPtr>("\x0f" "smtp.exemple.fr"), 40000, false,
                          reinterpret_cast<ConstStringPtr>("\x03moi"), "pw");
    EXPECT_TRUE(prefs.GetSMTPSettings(server, port, authentication, login, password));
    EXPECT_EQ(port, 40000);
    const std::string wide = "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                             "sys.exit(0 if d['QLMSMTP:Port']==40000 else 1)\" '" + path + "'";
    EXPECT_EQ(std::system(wide.c_str()), 0);
    // A 16-bit value of -25536 has the same bits as 40000, since -25536 + 65536 = 40000. The
    // reading has to undo this so that older files keep their port.
    prefs.SetShort("QLMSMTP:Port", int16_t(-25536));
    EXPECT_TRUE(prefs.GetSMTPSettings(server, port, authentication, login, password));
    EXPECT_EQ(port, 40000);
}

// The keyring counted: what the settings write to it and ask of it.
class CountingCredentialStore : public CPMemoryCredentialStore {
public:
    bool FindPassword(std::string_view server, std::string_view login, CPSecretText& password) override
    {
        ++finds;
        return CPMemoryCredentialStore::FindPassword(server, login, password);
    }
    bool StorePassword(std::string_view server, std::string_view login, std::string_view password) override
    {
        ++stores;
        return CPMemoryCredentialStore::StorePassword(server, login, password);
    }
    int finds = 0, stores = 0;
};

// "Active" off: OK stores the server, the port and the login, and neither writes to the keyring nor asks it (the
// desktop would ask for a new keyring's password); the password stored while it was on stays there.
TEST_F(QLMContainerTest, WithoutAuthenticationTheKeyringIsNeitherWrittenNorAsked)
{
    Start();
    QLMGlobalPreferences& prefs = *gGlobalPreferences;
    CountingCredentialStore store;
    // Installed after the start, so the counts below begin with the first settings written by the
    // test.
    CPCredentialStore* const previous = CPSetCredentialStore(&store);
    const auto server = reinterpret_cast<ConstStringPtr>("\x0f" "smtp.exemple.fr");
    const auto jean = reinterpret_cast<ConstStringPtr>("\x04jean");
    // With authentication on, the password is stored exactly once. It is the one that must still
    // be there at the end.
    prefs.SetSMTPSettings(server, 587, true, jean, "Mot-de-passe-9");
    EXPECT_EQ(store.stores, 1);
    store.stores = store.finds = 0;

    Str255 readServer, login;
    int32_t port = 0;
    bool authentication = true;
    CPSecretText password;
    // Both an empty field and a typed password are tried, because neither may reach the keyring
    // while authentication is off.
    for (const char* typed : {"", "pw"}) {
        prefs.SetSMTPSettings(server, 25, false, jean, typed);
        EXPECT_TRUE(prefs.GetSMTPSettings(readServer, port, authentication, login, password));
        EXPECT_EQ(store.stores, 0) << "typed \"" << typed << "\"";
        EXPECT_EQ(store.finds, 0) << "typed \"" << typed << "\"";
        EXPECT_FALSE(authentication);
        EXPECT_EQ(port, 25);
        EXPECT_EQ(CPPStringView(login), "jean");
        // The password reads back empty, although one is kept for this same server and login and
        // another may just have been typed.
        EXPECT_EQ(password.View(), "");
    }
    CPSecretText kept;
    // This lookup goes straight to the store and raises its count, so it has to come after the
    // checks that the count is zero.
    EXPECT_TRUE(store.FindPassword("smtp.exemple.fr", "jean", kept));
    EXPECT_EQ(kept.View(), "Mot-de-passe-9");
    // The test's store is a local object, so the earlier one goes back before it is destroyed.
    CPSetCredentialStore(previous);
}

TEST_F(QLMContainerTest, UnreadableSettingsFileIsMovedAside)
{
    fs::create_directories(fDir / "config" / "quillmont");
    // The broken file has to be there before the start, which is when the settings are first read.
    std::ofstream(fDir / "config" / "quillmont" / "preferences.json") << "{ pas du json";
    Start();
    EXPECT_EQ(gGlobalPreferences->GetCheckDelay(), 7);
    // The unreadable file is kept under another name, so the new settings do not write over what
    // the user had.
    EXPECT_TRUE(fs::exists(fDir / "config" / "quillmont" / "preferences.json.illisible"));
    gGlobalPreferences->SetCheckDelay(12);
    // Dropping the store makes the next reading come from the file, so the 12 proves that saving
    // works again after the broken file was moved.
    CPPreferences::ResetStore();
    EXPECT_EQ(gGlobalPreferences->GetCheckDelay(), 12);
}

} // namespace

namespace {

TEST_F(QLMContainerTest, PreferencesFormDefaultsChangeNothingUntilOK)
{
    Start();
    QLMGlobalPreferences& prefs = *gGlobalPreferences;
    Str255 title;
    QLMPreferencesForm::GetTitle(title);
    EXPECT_EQ(std::string(CPPStringView(title)), Mac("Préférences Quillmont Vuvudoreve"));

    // Load copies the preferences into the form's own fields; the commands work on those fields
    // until OK stores them.
    QLMPreferencesForm fresh(prefs);
    fresh.Load();
    EXPECT_TRUE(fresh.checkNewVersion);
    EXPECT_EQ(fresh.delay, 7);
    EXPECT_TRUE(fresh.welcomeSound);
    EXPECT_FALSE(fresh.hasUserAgent);
    EXPECT_EQ(fresh.browser, 1);

    // Each setting is moved away from its default, so a field that the defaults command missed
    // would show.
    prefs.SetCheckNewVersion(false);
    prefs.SetCheckDelay(30);
    prefs.SetWelcomeSound(false);
    prefs.SetWebViewHasUserAgent(true);
    prefs.SetUserAgentBrowser(3);
    QLMPreferencesForm form(prefs);
    form.Load();
    // False means that the form stays open; Cancel and OK below return true because they end it.
    EXPECT_FALSE(form.DoCommand(QLMPreferencesForm::kDefaultsCommand));
    EXPECT_TRUE(form.checkNewVersion);
    EXPECT_EQ(form.delay, 7);
    EXPECT_EQ(form.browser, 3); // the browser keeps its choice
    EXPECT_TRUE(form.DoCommand(QLMPreferencesForm::kCancelCommand));
    // The form held the defaults when it was cancelled, and the preferences still have the values
    // set above.
    EXPECT_FALSE(prefs.GetCheckNewVersion());
    EXPECT_EQ(prefs.GetCheckDelay(), 30);
    EXPECT_FALSE(prefs.GetWelcomeSound());
    EXPECT_TRUE(prefs.GetWebViewHasUserAgent());

    // The defaults are asked for again on the same form, and OK then writes them.
    form.DoCommand(QLMPreferencesForm::kDefaultsCommand);
    EXPECT_TRUE(form.DoCommand(QLMPreferencesForm::kOKCommand));
    EXPECT_TRUE(prefs.GetCheckNewVersion());
    EXPECT_EQ(prefs.GetCheckDelay(), 7);
    EXPECT_TRUE(prefs.GetWelcomeSound());
    EXPECT_FALSE(prefs.GetWebViewHasUserAgent());
    // The browser is the one setting that the defaults leave alone, so OK stores the 3 it had been
    // loaded with.
    EXPECT_EQ(prefs.GetUserAgentBrowser(), 3);
}

} // namespace

namespace {

// Run by secret_service_test.sh inside a session with an unlocked keyring.
TEST_F(QLMContainerTest, SecretServiceKeepsTheSMTPPassword)
{
    // Skipped in an ordinary run: only a session prepared for it sets this variable.
    if (std::getenv("QLM_SECRET_SERVICE_TEST") == nullptr)
        GTEST_SKIP() << "needs a desktop session's secret service";
    // Null removes the store kept in memory and leaves the system's own, so the password really
    // travels through the desktop's keyring.
    CPSetCredentialStore(nullptr);
    Start();
    gGlobalPreferences->SetSMTPSettings(reinterpret_cast<ConstStringPtr>("\x0f" "smtp.exemple.fr"), 25, true,
                                        reinterpret_cast<ConstStringPtr>("\x04jean"), "Mot-de-passe-9");
    Str255 server, login;
    int32_t port = 0;
    bool authentication = false;
    CPSecretText password;
    ASSERT_TRUE(gGlobalPreferences->GetSMTPSettings(server, port, authentication, login, password));
    EXPECT_EQ(password.View(), "Mot-de-passe-9");
}

// The object model's documents: accounts, the group, both as documents, and
// through the group its sets; a script's variables by name.
TEST_F(QLMContainerTest, TheObjectModelReachesTheDocumentsAndTheGroupsSets)
{
    TestContainer& container = Start();
    CPModelObject& app = container.GetApplicationModelObject();
    // Gives -1 when the object does not answer for the class at all, which the tests keep apart
    // from 0, a known class with no elements.
    const auto count = [&](CPModelObject& object, OSType classCode) {
        int32_t n = -1;
        return object.CountElements(classCode, n) ? n : -1;
    };
    const auto name = [](CPModelObject& object) {
        Str255 text;
        return std::string(CPPStringView(object.GetName(text)));
    };
    std::unique_ptr<CPModelObject> element;
    for (OSType classCode : {kQLMClassOpenCompte, kQLMClassGroupe, kQLMClassDocument, kQLMClassGroupeModel})
        EXPECT_EQ(count(app, classCode), 0) << std::hex << classCode;
    EXPECT_FALSE(app.GetElementByIndex(kQLMClassGroupe, 1, element));
    EXPECT_EQ(count(app, CPFourCC("Oper")), -1);

    ASSERT_TRUE(container.OpenGroup(Spec("Maison.soc"), true, false));
    QLMCompte* courant = NewCompte("Courant.cpt");
    ASSERT_NE(NewCompte("Caisse.cpt"), nullptr);
    ASSERT_NE(courant, nullptr);
    // Creating an account opens it but does not list it in the group. The references counted
    // further down come from these calls.
    for (const char* file : {"Courant.cpt", "Caisse.cpt"})
        container.GetGroup()->AddCompte(Spec(file), 0);
    EXPECT_EQ(count(app, CPFourCC("Cpte")), 2);
    EXPECT_EQ(count(app, CPFourCC("Grpe")), 1);
    // Documents are the group and the accounts together: 1 + 2 = 3.
    EXPECT_EQ(count(app, CPFourCC("docu")), 3);

    // Documents by position: the group first, then the accounts; each a
    // stand-in for the document's own object.
    const OSType kCpte = kQLMClassOpenCompte, kGrpe = kQLMClassGroupe, kDocu = kQLMClassDocument,
                 kCpts = kQLMClassGroupeModel;
    struct Case {
        OSType classCode;
        int32_t n;
        const char* name; // null: no element
    };
    const Case cases[] = {
        {kCpte, 1, "Courant"}, {kCpte, 2, "Caisse"}, {kCpte, 3, nullptr}, {kCpte, 0, nullptr},
        {kGrpe, 1, "Maison"},  {kGrpe, 2, nullptr},  {kDocu, 1, "Maison"}, {kDocu, 2, "Courant"},
        {kDocu, 3, "Caisse"},  {kDocu, 4, nullptr},  {kCpts, 1, "Maison"},
    };
    for (const Case& c : cases) {
        // Emptied before each lookup, so a failed one cannot leave the element of the case before
        // to be checked.
        element.reset();
        ASSERT_EQ(app.GetElementByIndex(c.classCode, c.n, element), c.name != nullptr)
            << std::hex << c.classCode << " " << c.n;
        if (c.name) {
            EXPECT_EQ(name(*element), c.name) << std::hex << c.classCode << " " << c.n;
        }
    }
    ASSERT_TRUE(app.GetElementByIndex(kQLMClassOpenCompte, 1, element));
    // The element is a separate object that refers to the account's own model object; the
    // addresses are compared to show that no copy is involved.
    EXPECT_EQ(element->GetModelObject(), &courant->GetModelObject());
    ASSERT_TRUE(app.GetElementByName(kQLMClassDocument, CPPString("Caisse"), element));
    EXPECT_EQ(name(*element), "Caisse");
    // The name belongs to an open document, but to the group, so a search among the accounts must
    // not find it.
    EXPECT_FALSE(app.GetElementByName(kQLMClassOpenCompte, CPPString("Maison"), element));

    // The group's elements over its sets.
    ASSERT_TRUE(app.GetElementByIndex(kQLMClassGroupeModel, 1, element));
    // The group's element is moved to a pointer of its own, so that it stays alive while the
    // shared one is reused for its children.
    std::unique_ptr<CPModelObject> group = std::move(element);
    EXPECT_EQ(count(*group, CPFourCC("CptA")), 2);
    ASSERT_TRUE(group->GetElementByIndex(kQLMClassCompteRef, 2, element));
    CPModelValue value;
    ASSERT_TRUE(element->GetPropertyValue(kQLMPropOpen, value));
    int16_t open = 0;
    EXPECT_TRUE(QLMModelGetShort(value, open));
    // The property answers whether the referenced account is open: 1 here, since the account
    // created above has not been closed.
    EXPECT_EQ(open, 1);
    ASSERT_TRUE(element->GetPropertyValue(kQLMPropFileSpec, value));
    std::string path;
    EXPECT_TRUE(QLMModelGetText(value, path));
    EXPECT_EQ(path, (fDir / "Caisse.cpt").string());
    // A reference to an account cannot be created through the model, unlike a category or a
    // module.
    EXPECT_FALSE(group->CreateElement(kQLMClassCompteRef, element));

    const int32_t categories = count(*group, CPFourCC("Cate"));
    const int32_t devises = count(*group, CPFourCC("Devi"));
    EXPECT_GE(categories, 1); // the element of no category comes first
    EXPECT_GE(devises, 1);
    ASSERT_TRUE(group->CreateElement(kQLMClassCategorie, element));
    // The count is taken before and after, so the test does not depend on how many categories a
    // new group starts with.
    EXPECT_EQ(count(*group, CPFourCC("Cate")), categories + 1);
    ASSERT_TRUE(group->GetElementByIndex(kQLMClassDevise, 1, element));
    EXPECT_GE(count(*group, CPFourCC("Mode")), 1);
    // Zero is accepted: the point is that the group answers for this class, which would give -1 if
    // it did not.
    EXPECT_GE(count(*group, CPFourCC("Post")), 0);
    // A count of 0 and not -1: the class is known, but its modules cannot be reached by position.
    // Creating one is still possible.
    EXPECT_EQ(count(*group, CPFourCC("Modu")), 0);
    EXPECT_FALSE(group->GetElementByIndex(CPFourCC("Modu"), 1, element));
    // A new module element is the group's module creator.
    ASSERT_TRUE(group->CreateElement(CPFourCC("Modu"), element));
    EXPECT_NE(dynamic_cast<QLMUserModuleCreatorObject*>(element.get()), nullptr);
    EXPECT_EQ(count(*group, CPFourCC("Oper")), -1);

    // A script's variable: any name, its value from the template being
    // edited (none here), every property answered.
    ASSERT_TRUE(app.GetElementByName(CPDocVariableObject::kClass, CPPString("Client"), element));
    EXPECT_EQ(name(*element), "Client");
    // The variable is handed out by the application itself and names it as its container.
    EXPECT_EQ(element->GetContainer(), &app);
    ASSERT_TRUE(element->GetPropertyValue(CPFourCC("valu"), value));
    EXPECT_TRUE(QLMModelGetText(value, path));
    EXPECT_EQ(path, "");
    // Variables have no order and no count: they are reached by name alone.
    EXPECT_FALSE(app.GetElementByIndex(CPDocVariableObject::kClass, 1, element));
}

} // namespace

}  // namespace file_qlm_container_test
