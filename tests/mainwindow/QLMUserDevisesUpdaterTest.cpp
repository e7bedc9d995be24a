// The currency rate update against the web-script tests' stub: the rates
// stored into the group's currencies (updated, created, refused), the script
// cache of one day, the results page (done or error) and display 1909's
// "Suite" and "Quitter".
#include "group/QLMUserDevisesUpdater.h"

#include "core/CPUnicode.h"
#include "mainwindow/group/QLMMainWindowUpdateDevisesDisplay.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPWindow.h"
#include "ui/CPAssistantFormItem.h"

#include <gtest/gtest.h>

#include <string>

namespace file_qlm_user_devises_updater_test {

namespace {

// Runs at once what the parameters assistant would have collected; keeps the results assistant unopened.
class TestUpdater : public QLMUserDevisesUpdater {
public:
    using QLMUserDevisesUpdater::QLMUserDevisesUpdater;
    // Replaces the real opening with a record of it, so a test can check how often and in which
    // mode an assistant was asked for: 1 is modal, 2 is not.
    void OpenAssistant(CPAssistantForm& assistant, bool modal) override
    {
        opened.push_back(modal ? 1 : 2);
        // The page the assistant would show first, made and let go as the assistant does.
        CPAssistantFormPanel* page = assistant.CreatePage(1);
        pages.push_back(page ? assistant.GetCurrentPageNumber() : -1);
        if (page) {
            // Detached first, so that the container is not left holding a deleted page.
            page->RemoveFromContainer();
            delete page;
        }
    }
    std::vector<int> opened, pages;
};

// One record per line, each ended by a carriage return. Rates use a decimal comma, hence the
// quotes that keep "1,10" apart from the commas between fields. The lower-case usd must still
// reach the stored USD, and XXX carries the rate of zero that an import refuses.
const char* const kScript = "CALLBACK\tACTION=DEVISE,CODE=usd,DEVISE=Dollar des Etats Unis,COURS=\"1,10\","
                            "DATE=14/03/2014\r"
                            "CALLBACK\tACTION=DEVISE,CODE=GBP,DEVISE=Livre sterling du Royaume Uni de Grande B,"
                            "COURS=\"0,85\",DATE=14/03/2014\r"
                            "CALLBACK\tACTION=DEVISE,CODE=XXX,DEVISE=Essai,COURS=0,DATE=14/03/2014\r"
                            "CALLBACK\tACTION=FIN\r";

class DevisesUpdate : public qlm_stub::QLMHttpsStub {
protected:
    // Brings the currencies to a known start whatever the opened file holds: EUR under id 1, USD
    // with values the script will change, and neither GBP nor XXX. Then installs a script runner
    // aimed at the stub.
    DevisesUpdate() : group(Services(), (temp.Path() / "Maison.soc").string())
    {
        group.OpenFile();
        CPResourceSet& set = *group.GetDevisesSet();
        Str255 name;
        if (set.HasResource(1))
            set.SetResourceName(1, CPUTF8StringToPString("EUR", name));
        else
            AddDevise(group, "EUR", 1.0, 1.0, 1);
        // An existing GBP or XXX would make the creation and refusal checks meaningless. The
        // conversion in the condition also fills name, which the deletion then uses.
        for (const char* code : {"USD", "GBP", "XXX"})
            if (set.HasNamedResource(CPUTF8StringToPString(code, name)))
                set.DeleteResource(set.GetIdOfName(name));
        Devise usd;
        InitDevise(usd);
        // 0.9 and 2.0 both differ from the 1.10 and 1.0 expected after an update, so neither check
        // can pass on old values.
        usd.Set(Devise::taux, 0.9);
        usd.Set(Devise::base, 2.0);
        usd.SetText(Devise::monnaie, "Dollar");
        AddGroupRecord(set, "USD", usd);
        access.useScriptURL = true;
        access.scriptURL = Base() + "index.php?query=/cur";
        // The folder belongs to this fixture, and each test gets a new fixture, so no test reads a
        // script cached by another.
        access.cacheFolder = cache.Path().string();
        access.caFile = CA();
        // The runner is installed by address: a test may still change access afterwards, and the
        // destructor must put the former one back before access goes.
        previous = QLMSetDevisesScriptRunner(&access);
    }
    // The stub's SetUp clears the replies: the script is left after it.
    void SetUp() override
    {
        QLMHttpsStub::SetUp();
        SetReply("cur", kScript);
    }
    ~DevisesUpdate() override { QLMSetDevisesScriptRunner(previous); }
    // Called while group is being initialised, so it may only use members declared before group.
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        return services;
    }
    // Gives a freshly initialised record when the code is unknown, so a test that expects a
    // currency to exist should check Has first.
    Devise Read(const char* code)
    {
        Devise devise;
        InitDevise(devise);
        Str255 name;
        CPResourceSet& set = *group.GetDevisesSet();
        if (set.HasNamedResource(CPUTF8StringToPString(code, name)))
            set.ReadResource(set.GetIdOfName(name), &devise, int32_t(sizeof devise));
        return devise;
    }
    bool Has(const char* code)
    {
        Str255 name;
        return group.GetDevisesSet()->HasNamedResource(CPUTF8StringToPString(code, name));
    }

    // The order matters: group is built from the path of temp and the address of container, so
    // both must come before it and outlive it.
    QLMDisplayTestFactory factory;
    CPTemporaryFolder temp, cache;
    QLMTestUserContainer container;
    QLMTestUserFile group;
    QLMDevisesScriptAccess access;
    QLMDevisesScriptRunner* previous = nullptr;
};

std::string Message(const QLMUserDevisesUpdateParams& params) { return CPPStringToUTF8String(params.message); }

TEST_F(DevisesUpdate, WithoutImportOnlyTheKnownCurrencyIsUpdated)
{
    TestUpdater updater(group, &group, false);
    QLMUserDevisesUpdateParams params;
    updater.Run(params);
    const Devise usd = Read("USD");
    // The rate goes from 0.9 to 1.10 and the base from 2 to 1, while the stored name stays
    // "Dollar" despite the script's longer one.
    EXPECT_DOUBLE_EQ(usd.Get(Devise::taux), 1.10);
    EXPECT_DOUBLE_EQ(usd.Get(Devise::base), 1.0);
    EXPECT_EQ(std::string(usd.TextView(Devise::monnaie)), "Dollar");
    EXPECT_FALSE(Has("GBP"));
    EXPECT_FALSE(Has("XXX"));
    // The zero rate of XXX is no failure here, since without the import an unknown currency is
    // passed over.
    EXPECT_FALSE(updater.GetParams().failed) << Message(updater.GetParams());
    EXPECT_EQ(Requests().find("/index.php?query=/cur") != std::string::npos, true) << Requests();
    EXPECT_EQ(updater.opened, std::vector<int>{2});
    ASSERT_NE(updater.GetResultsAssistant(), nullptr);
    // The overridden OpenAssistant shows nothing that could be closed, so the test deletes the
    // results assistant itself.
    delete updater.GetResultsAssistant();
}

TEST_F(DevisesUpdate, ImportCreatesTheOthersAndRefusesARateOfZero)
{
    TestUpdater updater(group, &group, false);
    QLMUserDevisesUpdateParams params;
    params.importAll = true;
    updater.Run(params);
    ASSERT_TRUE(Has("GBP"));
    const Devise gbp = Read("GBP");
    EXPECT_DOUBLE_EQ(gbp.Get(Devise::taux), 0.85);
    // The name is cut to 31 characters: the 41 of the script become "Livre sterling du Royaume Uni
    // d".
    EXPECT_EQ(std::string(gbp.TextView(Devise::monnaie)), std::string("Livre sterling du Royaume Uni de Grande B").substr(0, 31));
    EXPECT_FALSE(Has("XXX"));
    // One refused currency marks the whole run as failed, yet GBP, read before it, stays stored.
    EXPECT_TRUE(updater.GetParams().failed);
    EXPECT_EQ(Message(updater.GetParams()), "Cours incorrect : XXX");
    delete updater.GetResultsAssistant();
    // A second run within the day reads the cached script.
    const std::string before = Requests();
    updater.Run(params);
    EXPECT_EQ(Requests(), before);
    delete updater.GetResultsAssistant();
}

TEST_F(DevisesUpdate, TheScriptsErrorAndAMissingAddressEndOnTheErrorPage)
{
    TestUpdater updater(group, &group, false);
    // Takes effect although the runner is already installed, because the runner is this same
    // object.
    access.scriptURL = Base() + "index.php?query=/erreur";
    SetReply("erreur", "CALLBACK\tACTION=ERREUR,ERREUR=-3,MESSAGE=Service ferme\r");
    updater.Run(QLMUserDevisesUpdateParams());
    EXPECT_TRUE(updater.GetParams().failed);
    // The text shown is the script's own MESSAGE; its error number does not appear.
    EXPECT_EQ(Message(updater.GetParams()), "Service ferme");
    delete updater.GetResultsAssistant();
    // Without an address no script can supply a message, so the updater's general one is expected.
    access.scriptURL.clear();
    updater.Run(QLMUserDevisesUpdateParams());
    EXPECT_TRUE(updater.GetParams().failed);
    EXPECT_EQ(Message(updater.GetParams()), "Le service de mise \xC3\xA0 jour des devises n'a pas r\xC3\xA9pondu.");
    delete updater.GetResultsAssistant();
}

TEST_F(DevisesUpdate, QuittingTheParametersRunsNothing)
{
    TestUpdater updater(group, &group, false);
    // The last argument tells whether the assistant was completed. With false nothing opens and
    // USD keeps 0.9; the same call with true runs the update and gives 1.10.
    updater.DialogClosed(QLMUserDevisesUpdater::kParamsAssistant, QLMUserDevisesUpdateParams(), false);
    EXPECT_TRUE(updater.opened.empty());
    EXPECT_DOUBLE_EQ(Read("USD").Get(Devise::taux), 0.9);
    updater.DialogClosed(QLMUserDevisesUpdater::kParamsAssistant, QLMUserDevisesUpdateParams(), true);
    EXPECT_DOUBLE_EQ(Read("USD").Get(Devise::taux), 1.10);
    delete updater.GetResultsAssistant();
}

// Display 1909 in a main window, without a script runner: the update fails,
// and the results page still offers the currencies.
class UpdateDisplay : public QLMGroupeDisplayTest {
protected:
    // The former runner is saved as null is installed. Both display families are registered
    // because the tests move between 1909 and 1902.
    UpdateDisplay() : previous(QLMSetDevisesScriptRunner(nullptr))
    {
        QLMMainWindowUpdateDevisesDisplay::Register(application.GetDisplayMakers());
        QLMRegisterGroupeListeDisplays(application.GetDisplayMakers());
    }
    ~UpdateDisplay() override { QLMSetDevisesScriptRunner(previous); }
    // Null both when no window is modal and when the modal one belongs to something other than an
    // assistant.
    static CPAssistantForm* Modal()
    {
        CPWindow* modal = CPWindow::GetModalWindow();
        return modal ? dynamic_cast<CPAssistantForm*>(modal->GetOwner()) : nullptr;
    }
    // 1909 shown, its parameters assistant taken through its two pages: the results page is up.
    QLMMainWindowUpdateDevisesDisplay* Update()
    {
        // ASSERT macros need a void function, so a missing display or assistant is reported as
        // null and the callers assert on it.
        auto* display = dynamic_cast<QLMMainWindowUpdateDevisesDisplay*>(Show(1909));
        CPAssistantForm* params = Modal();
        if (!display || !params)
            return nullptr;
        EXPECT_EQ(params->GetCurrentPageNumber(), 1);
        params->GetNextButton()->ActionFromPeer();
        EXPECT_EQ(params->GetCurrentPageNumber(), 2);
        // The second press completes the parameters and runs the update, which fails for want of a
        // runner. The results assistant is not modal, so no modal window remains.
        params->GetNextButton()->ActionFromPeer();
        EXPECT_EQ(Modal(), nullptr);
        EXPECT_TRUE(display->GetParams().failed);
        return display->GetResultsAssistant() ? display : nullptr;
    }

    QLMDevisesScriptRunner* previous;
};

TEST_F(UpdateDisplay, SuiteShowsTheCurrenciesAndQuitterKeepsTheUpdate)
{
    QLMMainWindowUpdateDevisesDisplay* display = Update();
    ASSERT_NE(display, nullptr);
    // Quitting closes the results but leaves the display in place, the very same object.
    display->GetResultsAssistant()->GetQuitButton()->ActionFromPeer();
    EXPECT_EQ(window->GetDisplayId(), 1909);
    EXPECT_EQ(window->GetDisplay(), static_cast<QLMMainWindowDisplay*>(display));
    EXPECT_EQ(display->GetResultsAssistant(), nullptr);

    // Shown again, a new update starts.
    Show(1902);
    display = Update();
    ASSERT_NE(display, nullptr);
    // Next on the results page leads to the currencies, display 1902, whereas quitting above
    // stayed on 1909.
    display->GetResultsAssistant()->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(window->GetDisplayId(), 1902);
    EXPECT_NE(dynamic_cast<QLMMainWindowGroupeDevisesDisplay*>(window->GetDisplay()), nullptr);
}

// The first page names the publisher with "de" as French joins a name: "support technique de Pelvarion."
TEST_F(UpdateDisplay, TheFirstPageNamesThePublisherInFrench)
{
    ASSERT_NE(Show(1909), nullptr);
    CPAssistantForm* params = Modal();
    ASSERT_NE(params, nullptr);
    std::string help;
    // The text is found by its start, cut just before the first accented letter. If none matches,
    // help stays empty and the comparison fails.
    for (CPAssistantFormStaticText* text : CPAssistantItemsOf<CPAssistantFormStaticText>(*params)) {
        Str255 title;
        text->GetTitle(title);
        if (CPPStringToUTF8String(title).starts_with("En cas de probl"))
            help = CPPStringToUTF8String(title);
    }
    EXPECT_EQ(help, "En cas de probl\xC3\xA8me, vous pouvez g\xC3\xA9n\xC3\xA9rer un journal de connexion \xC3\xA0 "
                    "transmettre au support technique de Pelvarion.");
    // Closes the modal assistant so that it does not outlast the test.
    params->GetQuitButton()->ActionFromPeer();
}

// A second "Mise à jour des devises" while the update is in front shows the currencies instead.
TEST_F(UpdateDisplay, TheUpdateCommandInFrontShowsTheCurrencies)
{
    QLMMainWindowDisplay* display = Show(1909);
    ASSERT_NE(display, nullptr);
    CPAssistantForm* params = Modal();
    ASSERT_NE(params, nullptr);
    // Quitting the parameters runs no update but keeps 1909 in front, the state in which the
    // command has its other meaning.
    params->GetQuitButton()->ActionFromPeer();
    EXPECT_EQ(Modal(), nullptr);
    EXPECT_EQ(window->GetDisplayId(), 1909);
    bool enabled = false, marked = false;
    EXPECT_TRUE(display->GetCommandStatus(2021, enabled, marked));
    EXPECT_TRUE(enabled);
    // The command moves to 1902, and the check for a modal window confirms that the parameters
    // were not opened again.
    EXPECT_TRUE(display->ExecuteCommand(2021));
    EXPECT_EQ(window->GetDisplayId(), 1902);
    EXPECT_EQ(Modal(), nullptr);
}

} // namespace

}  // namespace file_qlm_user_devises_updater_test
