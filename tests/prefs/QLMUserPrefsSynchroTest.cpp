/*
 * Exercises the synchronisation page of the preferences dialog, the counters dialog it opens and
 * the shared counter file behind them. The fixture builds its group with a fake online service,
 * which records its queries, and a maker whose synchronizers count their starts and stops. Tests
 * set the starting state through SwitchOn and WriteChannels, act on controls by id, then check the
 * page, the group or the files on disk. The last test leaves the dialog aside and kills processes
 * in the middle of updating the counter file.
 */
#include "group/QLMSharedCounterFile.h"
#include "group/QLMUserLinks.h"
#include "prefs/QLMCompteurPiecesDialog.h"
#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserPrefsSynchroFormView.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "tests/core/CPForkedRun.h"
#include "tests/prefs/QLMPrefsFixture.h"
#include "tests/records/QLMTestFilePanels.h"
#include "ui/CPFormViewContainerItem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The publisher's online counters: a GET answers 12;3;150, a SET is recorded.
class CounterService : public QLMUserLinks {
public:
    // Records the query as one line before answering it. The GET answer fills two values and the
    // others one, so the caller has to pass at least that many tags. An unknown query still
    // succeeds, with empty values.
    bool ServerQuery(std::string_view query, const std::vector<QLMServerParam>& params,
                     const std::vector<std::string>& tags, std::vector<std::string>& values) override
    {
        std::string line(query);
        // Parameters are added in the order given, as in "synchroPiecesSET key=K-2026
        // values=12;3;150", so a test that compares the whole line also fixes their order.
        for (const QLMServerParam& p : params)
            line += " " + p.name + "=" + p.value;
        queries.push_back(line);
        values.assign(tags.size(), std::string());
        if (query == "synchroPiecesGET") {
            values[0] = "YES";
            values[1] = "12;3;150";
        } else if (query == "synchroPiecesSET" || query == "synchroPiecesKEY") {
            values[0] = query == "synchroPiecesSET" ? "YES" : "K-2026";
        }
        return true;
    }
    std::vector<std::string> queries;
};

// Counts its own destruction, so the stop count rises when the owner lets the object go, without
// any explicit stop call. RunCycle does nothing, which leaves the preferences and files untouched.
class RecordingSynchronizer : public QLMProUserSynchronizer {
public:
    explicit RecordingSynchronizer(int& stops) : fStops(stops) {}
    ~RecordingSynchronizer() override { ++fStops; }
    void RunCycle() override {}

private:
    int& fStops;
};

class RecordingMaker : public QLMProUserSynchronizerMaker {
public:
    std::unique_ptr<QLMProUserSynchronizer> NewSynchronizer(QLMUserPreferences&, bool, bool) override
    {
        ++starts;
        return std::make_unique<RecordingSynchronizer>(stops);
    }
    int starts = 0;
    int stops = 0;
};

class QLMUserPrefsSynchro : public QLMPrefsTest {
protected:
    void SetUp() override
    {
        // The fakes are put in the services before the group is built from them, and the group is
        // opened only then.
        QLMUserServices services = Services();
        services.links = &service;
        services.synchronizers = &maker;
        group = std::make_unique<QLM3UserPreferences>(services, Spec("Pelvarion.soc"));
        group->Open(true, false, true, false, true);
    }

    // Reads the current preferences first, so fields not named here keep their values. Source 1 is
    // the shared file and 2 the online counters. A sharedFile of 0 leaves the saved reference as
    // it is rather than clearing it.
    void SwitchOn(bool on, uint8_t source = 0, ResID sharedFile = 0)
    {
        QLMUserSynchroPrefs prefs;
        group->GetSynchroPrefs(prefs);
        prefs.Set(QLMUserSynchroPrefs::on, on ? 1 : 0);
        prefs.Set(QLMUserSynchroPrefs::nextNoPieceMethod, source);
        if (sharedFile != 0)
            prefs.Set(QLMUserSynchroPrefs::sharedFileNoPieceAliasID, sharedFile);
        group->SetSynchroPrefs(prefs);
    }
    // Channel numbers start at 2 while folders start at 0: a count of 2 gives "Poste 2" in
    // partage0 and "Poste 3" in partage1. The base 5 and index 7 are written for the tests to find
    // again.
    void WriteChannels(int count)
    {
        CPArray_T<QLMProSynchroChannelInfos> channels;
        for (int i = 0; i < count; ++i) {
            QLMProSynchroChannelInfos c;
            c.numero = 2 + i;
            CPUTF8StringToPString("Poste " + std::to_string(2 + i), c.nom);
            c.methode = 1;
            CPUTF8StringToPString((fDirOf() / ("partage" + std::to_string(i))).string(), c.dossier);
            channels.AddItem(c);
        }
        Str255 error = {0};
        ASSERT_TRUE(group->WriteSynchronisationSettings(true, 5, 7, channels, error));
    }
    std::filesystem::path fDirOf() const { return Path("").parent_path(); }

    QLMUserPrefsSynchroFormView& OpenPage()
    {
        // Tab value 25 corresponds to page 8 of the dialog.
        group->SetPrefsDialogTab(25);
        dialog = QLMOpenUserPrefsDialog(*group);
        return *dialog->GetDataForm()->GetPageForm<QLMUserPrefsSynchroFormView>(8);
    }
    // Turns a command into the id of its button: 800 is OK (101), 801 Cancel (102), and any other
    // value, such as 804, the defaults button (103). These commands are unrelated to the page's
    // item ids, where 800 is the check box that switches synchronisation on.
    void Press(CPCommandID command)
    {
        Click(Find<CPFormViewButton>(*dialog->GetDataForm(), command == 800 ? 101 : command == 801 ? 102 : 103));
    }
    template <class Item>
    static Item* Item_(QLMUserPrefsSynchroFormView& page, int32_t id)
    {
        // Gives null when the item is missing or of another type, so a wrong id shows up at the
        // first use.
        return dynamic_cast<Item*>(page.GetItem(id));
    }
    static std::string Title(CPFormViewDialog& dialog)
    {
        Str255 title;
        dialog.GetWindow()->GetTitle(title);
        return UTF8(title);
    }
    static std::string FileText(const std::filesystem::path& path)
    {
        // Binary mode keeps the carriage returns that end the lines of the counter file, so the
        // text can be compared byte for byte.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CounterService service;
    RecordingMaker maker;
    QLMUserPrefsTabFormDialog* dialog = nullptr;
};

TEST_F(QLMUserPrefsSynchro, AddingAChannelNumbersItAfterTheOthersAndSavingWritesAValidFile)
{
    SwitchOn(true);
    WriteChannels(2);
    auto& page = OpenPage();
    ASSERT_EQ(page.GetChannels().GetCount(), 2u);
    EXPECT_EQ(page.GetSelectedChannel(), 1);
    // The path goes through the same text conversion as the page's, so that both sides compare in
    // the same form.
    const std::string shownFolder = UTF8(QLMPrefsText((fDirOf() / "partage0").string()));
    Click(Item_<CPFormViewButton>(page, 822));
    ASSERT_EQ(page.GetChannels().GetCount(), 3u);
    EXPECT_EQ(page.GetSelectedChannel(), 3);
    // The number follows the highest one in use, not the position: after channels 2 and 3, the
    // third entry is number 4.
    EXPECT_EQ(TextOf(Item_<CPFormViewTextField>(page, 852)), "Poste 4");
    EXPECT_EQ(Item_<CPFormViewPosLongField>(page, 854)->GetValue(), 4);
    QLMProSynchroChannelInfos added;
    page.GetChannels().GetItem(3, added);
    // The new channel takes the folder of the channel selected before the click, which was the
    // first (partage0), not the last one's.
    EXPECT_EQ(UTF8(added.dossier), shownFolder);
    // Renaming the channel renames its pop-up entry.
    Type(Item_<CPFormViewTextField>(page, 852), "Atelier");
    Str255 entry;
    Item_<CPFormViewPopUpButton>(page, 821)->GetItemText(3, entry);
    EXPECT_EQ(UTF8(entry), "Atelier");
    Press(800);

    const std::filesystem::path file = fDirOf() / "Synchronisation" / "Synchronisation.xml";
    // The quotes keep paths with spaces in one piece. The test needs xmllint on the path, because
    // a missing tool also gives a non-zero status and the file's text is then printed as if it
    // were invalid.
    const std::string check = "xmllint --noout --schema '" + std::string(QLM_TEST_SOURCE_DIR) +
                              "/data/Synchronisation.xsd' '" + file.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0) << FileText(file);
    int32_t base = 0, index = 0;
    CPArray_T<QLMProSynchroChannelInfos> channels;
    Str255 error = {0};
    // Reads the file back through the group, to check that the base and the index survived a save
    // that only concerned the channels.
    ASSERT_TRUE(group->ReadSynchronisationFile(false, base, index, channels, error));
    EXPECT_EQ(base, 5);
    EXPECT_EQ(index, 7);
    ASSERT_EQ(channels.GetCount(), 3u);
    channels.GetItem(3, added);
    EXPECT_EQ(UTF8(added.nom), "Atelier");
    // Renaming changed the name alone: the third channel is still number 4.
    EXPECT_EQ(added.numero, 4);
    EXPECT_EQ(added.methode, 1);
}

TEST_F(QLMUserPrefsSynchro, RemovingWithoutAChannelRemovesNothing)
{
    SwitchOn(true);
    auto& page = OpenPage();
    // Nothing is selected yet, so the click must leave the empty list as it is.
    Click(Item_<CPFormViewButton>(page, 823));
    EXPECT_EQ(page.GetChannels().GetCount(), 0u);
    Click(Item_<CPFormViewButton>(page, 822));
    // With no other channel, numbering starts at 2.
    EXPECT_EQ(TextOf(Item_<CPFormViewTextField>(page, 852)), "Poste 2");
    Click(Item_<CPFormViewButton>(page, 823));
    EXPECT_EQ(page.GetChannels().GetCount(), 0u);
    // Positions start at 1, so 0 means that no channel is selected once the last one is gone.
    EXPECT_EQ(page.GetSelectedChannel(), 0);
    Press(801);
}

TEST_F(QLMUserPrefsSynchro, TheNumbersOfTheFilesNamesBoundTheSettingsOnlyWhileSynchronising)
{
    SwitchOn(true);
    auto& page = OpenPage();
    auto* base = Item_<CPFormViewMinMaxLongField>(page, 817);
    auto* index = Item_<CPFormViewMinMaxLongField>(page, 819);
    struct Case {
        int32_t base, index;
        bool valid;
    };
    // Changed elsewhere, so that "OK" follows the validity alone.
    dialog->GetDataForm()->SetDirty();
    // Both ends of each range are tried with the values just outside them: the base goes from 1 to
    // 99 and the index from 1 to 99999. The other field stays valid in each refused case, so a
    // refusal points to one field.
    for (const Case& c : {Case{1, 1, true}, Case{99, 99999, true}, Case{100, 1, false}, Case{128, 1, false},
                          Case{0, 1, false}, Case{5, 0, false}, Case{5, 100000, false}}) {
        Type(base, std::to_string(c.base));
        Type(index, std::to_string(c.index));
        EXPECT_EQ(Enabled(*dialog->GetDataForm(), 800), c.valid) << c.base << " " << c.index;
    }
    // Leaves an invalid base in place before unticking, to show that the limits no longer count
    // once synchronisation is off.
    Type(base, "100");
    Tick(Item_<CPFormViewCheckBox>(page, 800), false);
    EXPECT_TRUE(Enabled(*dialog->GetDataForm(), 800));
    // Unticked, the counter sources and channels are off.
    for (int32_t id : {802, 803, 807, 821, 822, 823})
        EXPECT_FALSE(dynamic_cast<CPControl*>(page.GetItem(id))->IsEnabled()) << id;
    Press(801);
}

TEST_F(QLMUserPrefsSynchro, EditingTheSharedFileWaitsForOneToBeMadeOrChosen)
{
    // The shared file is the source but no file is given, so the page starts without a reference.
    SwitchOn(true, 1);
    auto& page = OpenPage();
    auto* edit = Item_<CPFormViewButton>(page, 806);
    EXPECT_TRUE(Item_<CPFormViewButton>(page, 804)->IsEnabled());
    EXPECT_FALSE(edit->IsEnabled());
    // Stands ready to answer the next file panel with Compteurs.txt and notes the prompt and the
    // proposed name in asked.
    QLMTestFilePanels panels({Spec("Compteurs.txt")});
    Click(Item_<CPFormViewButton>(page, 804));
    ASSERT_NE(page.GetFileRef(), 0);
    EXPECT_TRUE(group->HasSharedCounterFile(page.GetFileRef()));
    EXPECT_TRUE(edit->IsEnabled());
    EXPECT_EQ(panels.asked, (std::vector<std::string>{Mac("Fichier partagé de compteur de pièces|Compteurs.txt")}));
    // Kept in a variable because the page is closed by OK before the saved preference is compared
    // with it.
    const ResID made = page.GetFileRef();
    Press(800);
    QLMUserSynchroPrefs prefs;
    group->GetSynchroPrefs(prefs);
    EXPECT_EQ(prefs.Get(QLMUserSynchroPrefs::sharedFileNoPieceAliasID), made);
}

TEST_F(QLMUserPrefsSynchro, DefaultsThenCancelKeepTheFileReference)
{
    ResID id = 0;
    ASSERT_TRUE(group->CreateSharedCounterFile(Spec("Compteurs.txt"), 0, id));
    SwitchOn(true, 1, id);
    auto& page = OpenPage();
    EXPECT_EQ(page.GetFileRef(), id);
    // The defaults clear the reference on the page only. After Cancel the group must still know
    // the file, so neither step may delete it on the way.
    Press(804);
    EXPECT_EQ(page.GetFileRef(), 0);
    Press(801);
    EXPECT_TRUE(group->HasSharedCounterFile(id));
}

TEST_F(QLMUserPrefsSynchro, TheSwitchStartsAndStopsTheSynchronizer)
{
    // The group starts with synchronisation off, so the first save with the box ticked is what
    // creates the synchronizer, exactly once.
    OpenPage();
    Tick(Item_<CPFormViewCheckBox>(*dialog->GetDataForm()->GetPageForm<QLMUserPrefsSynchroFormView>(8), 800), true);
    Press(800);
    EXPECT_EQ(maker.starts, 1);
    EXPECT_TRUE(group->HasSynchronizer());
    auto& page = OpenPage();
    Tick(Item_<CPFormViewCheckBox>(page, 800), false);
    Press(800);
    // The count comes from the synchronizer's destructor, so it shows that the group really
    // released the object.
    EXPECT_EQ(maker.stops, 1);
    EXPECT_FALSE(group->HasSynchronizer());
}

TEST_F(QLMUserPrefsSynchro, TheSharedFileCountersAreEditedAndWrittenWhole)
{
    ResID id = 0;
    ASSERT_TRUE(group->CreateSharedCounterFile(Spec("Compteurs.txt"), 0, id));
    ASSERT_TRUE(group->WriteSharedCounters(id, 12, 3, 150));
    SwitchOn(true, 1, id);
    auto& page = OpenPage();
    Click(Item_<CPFormViewButton>(page, 806));
    QLMCompteurPiecesDialog* counters = page.GetCountersDialog();
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(Title(*counters), "Numéros de pièces (fichier partagé)");
    const int32_t shown[] = {12, 3, 150};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(counters->GetField(i)->GetValue(), shown[i]);
    bool enabled = false, marked = false;
    // A counter of 0 must disable OK. The dialog is asked for the command's status directly, and
    // putting 3 back enables it again.
    counters->GetField(1)->SetValue(0);
    counters->GetCommandStatus(kFormCommandOK, enabled, marked);
    EXPECT_FALSE(enabled);
    counters->GetField(1)->SetValue(3);
    counters->GetCommandStatus(kFormCommandOK, enabled, marked);
    EXPECT_TRUE(enabled);
    // Button 10 is the OK of the counters dialog. Closing it also makes the page forget the
    // dialog, hence the null check that follows.
    Click(Find<CPFormViewButton>(*counters, 10));
    EXPECT_EQ(page.GetCountersDialog(), nullptr);
    // Nothing was changed, so the same numbers come back, one line per counter: name, tab, number,
    // carriage return.
    EXPECT_EQ(FileText(Path("Compteurs.txt")), "Devis\t12\rBL\t3\rFacture\t150\r");

    // Another workstation takes invoice 150 while the counters are shown: the quote's counter typed is written, the
    // invoice's stays where the other took it, so 150 is not given twice.
    Click(Item_<CPFormViewButton>(page, 806));
    counters = page.GetCountersDialog();
    ASSERT_NE(counters, nullptr);
    int32_t taken = 0;
    // Counters are numbered from 1 here but fields from 0, so counter 3 is the invoice shown in
    // field 2. Taking it gives 150 and leaves 151 in the file while the dialog still shows 150.
    ASSERT_TRUE(group->TakeSharedCounter(id, 3, taken));
    EXPECT_EQ(taken, 150);
    counters->GetField(0)->SetValue(20);
    Click(Find<CPFormViewButton>(*counters, 10));
    EXPECT_EQ(FileText(Path("Compteurs.txt")), "Devis\t20\rBL\t3\rFacture\t151\r");
    Press(801);
}

TEST_F(QLMUserPrefsSynchro, TheOnlineCountersAreReadAndSentWithTheCode)
{
    SwitchOn(true, 2);
    auto& page = OpenPage();
    // Button 809 asks the service for a code and puts it in field 808. The later queries must
    // carry that code.
    Click(Item_<CPFormViewButton>(page, 809));
    EXPECT_EQ(TextOf(Item_<CPFormViewTextField>(page, 808)), "K-2026");
    Click(Item_<CPFormViewButton>(page, 810));
    QLMCompteurPiecesDialog* counters = page.GetCountersDialog();
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(Title(*counters), "Numéros de pièces (réseau)");
    EXPECT_EQ(counters->GetField(2)->GetValue(), 150);
    Click(Find<CPFormViewButton>(*counters, 10));
    ASSERT_FALSE(service.queries.empty());
    // The last query is the one compared, since the requests for the code and for the counters
    // came before it. The values go back in the form in which they were received.
    EXPECT_EQ(service.queries.back(), "synchroPiecesSET key=K-2026 values=12;3;150");
    // "Annuler" of the counters writes nothing.
    Click(Item_<CPFormViewButton>(page, 810));
    // Counted once the dialog is open, so that queries made by opening it don't count as writes.
    const size_t asked = service.queries.size();
    Click(Find<CPFormViewButton>(*page.GetCountersDialog(), 11));
    EXPECT_EQ(service.queries.size(), asked);
    Press(801);
}

TEST_F(QLMUserPrefsSynchro, AFailedSharedReadShowsTheAlertAndNoDialog)
{
    SwitchOn(true, 1);
    auto& page = OpenPage();
    QLMTestFilePanels panels({Spec("Compteurs.txt")});
    Click(Item_<CPFormViewButton>(page, 804));
    // Replaces the file the page has just made with a line that has no number. The temporary
    // stream is closed at the end of this statement, so the text is on disk before the next click.
    std::ofstream(Path("Compteurs.txt"), std::ios::binary) << "Devis\r\n";
    Click(Item_<CPFormViewButton>(page, 806));
    EXPECT_EQ(page.GetCountersDialog(), nullptr);
    // The whole list of alerts is compared, so a second alert would fail the test too.
    EXPECT_EQ(Alerts(alerts), Mac("Désolé, impossible d'obtenir les compteurs partagés !") + "|");
    Press(801);
}

// The counter file replaced whole: a taker killed at any point leaves the
// numbers before or after its take, never a file cut short (1, 1, 1).
TEST_F(QLMUserPrefsSynchro, AKilledTakerLeavesTheNumbersBeforeOrAfter)
{
    const CPFileSpec spec = Spec("Compteurs.txt");
    QLMSharedCounterFile file(spec);
    ASSERT_TRUE(file.Create());
    QLMPieceCounters start;
    start.devis = 12;
    start.bl = 3;
    start.facture = 150;
    ASSERT_TRUE(file.Write(start));
    // The fixed seed repeats the same delays at each run, though where a kill lands still depends
    // on the machine.
    std::mt19937 random(20261217);
    // Delays are in microseconds, so a kill comes up to 4 ms after the first take.
    std::uniform_int_distribution<int> delay(0, 4000);
    int32_t last = 150;
    for (int point = 0; point < 200; ++point) {
        // The child says when its first take is done, so that every kill falls
        // among takes however slowly a loaded machine starts it.
        int started[2];
        // The pipe carries one byte from child to parent. The parent closes its own writing end,
        // so if the child dies early the read returns 0 instead of waiting for ever.
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = CPForkForTest();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            // The child takes numbers until it is killed and signals only after the first take. It
            // must never return into the test framework, which is why a failed write leaves
            // through _exit.
            for (bool first = true;; first = false) {
                int32_t number = 0;
                QLMSharedCounterFile(spec).Take(3, number);
                if (first && ::write(started[1], "1", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(started[1]);
        char byte = 0;
        ASSERT_EQ(::read(started[0], &byte, 1), 1) << "point " << point;
        ::close(started[0]);
        ::usleep(useconds_t(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been killed and waited for by now, so nothing writes to the file during
        // this read.
        QLMPieceCounters now;
        ASSERT_TRUE(file.Read(now)) << "point " << point << ": " << FileText(Path("Compteurs.txt"));
        // Only counter 3 is taken, so the other two must keep their starting values; a file read
        // as 1, 1, 1 fails here.
        ASSERT_EQ(now.devis, 12) << "point " << point;
        ASSERT_EQ(now.bl, 3) << "point " << point;
        // The invoice number may only grow from one round to the next. A smaller one would mean
        // that numbers already taken could be given again.
        ASSERT_GE(now.facture, last) << "point " << point;
        last = now.facture;
    }
    // Shows that takes really reached the file. If none had, the number would stay at 150 and the
    // checks in the loop would still pass.
    EXPECT_GT(last, 150);
}

} // namespace
