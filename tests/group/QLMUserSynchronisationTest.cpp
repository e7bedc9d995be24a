// The synchronisation settings file beside the group file, and the
// synchroniser the group keeps.
#include "core/CPUnicode.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Turns a Pascal error text into UTF-8 so that it compares directly with the literals of this
// source.
std::string Error(ConstStringPtr error)
{
    Str255 copy;
    CPCopyPString(error, copy);
    return CPPStringToUTF8String(copy);
}

// Builds one channel from UTF-8 text. The folder may be left out for a channel that has none.
QLMProSynchroChannelInfos Channel(const char* nom, int32_t numero, uint8_t lecture, int32_t methode,
                                  const char* dossier = "")
{
    QLMProSynchroChannelInfos c;
    CPUTF8StringToPString(nom, c.nom);
    c.numero = numero;
    c.lecture = lecture;
    c.methode = methode;
    CPUTF8StringToPString(dossier, c.dossier);
    return c;
}

// Fixture that writes and reads the settings file of a group opened in the test's own folder.
class QLMUserSynchroTest : public QLM3UserTest {
protected:
    fs::path File() const { return fDir / "Synchronisation" / "Synchronisation.xml"; }
    // The folder is made first since a stream can't create it. Opening the stream empties an
    // existing file, so each call replaces the whole content.
    void WriteFile(const std::string& xml)
    {
        fs::create_directories(fDir / "Synchronisation");
        std::ofstream(File(), std::ios::binary) << xml;
    }
    // Reads the file and flattens each channel to "nom/numero/lecture/methode/dossier", so that a
    // whole list compares at once. The names are added to those already there: callers empty the
    // vector between two readings. The result is the error text, empty when there was none.
    std::string Read(QLM3UserPreferences& group, bool create, std::vector<std::string>& names, int32_t& numero,
                     int32_t& index, bool& ok)
    {
        CPArray_T<QLMProSynchroChannelInfos> channels;
        Str255 error = {0};
        ok = group.ReadSynchronisationFile(create, numero, index, channels, error);
        // The array counts its items from 1.
        for (uint32_t i = 1; i <= channels.GetCount(); ++i) {
            QLMProSynchroChannelInfos c;
            channels.GetItem(i, c);
            names.push_back(CPPStringToUTF8String(c.nom) + "/" + std::to_string(c.numero) + "/" +
                            std::to_string(c.lecture) + "/" + std::to_string(c.methode) + "/" +
                            CPPStringToUTF8String(c.dossier));
        }
        return Error(error);
    }
};

TEST_F(QLMUserSynchroTest, WrittenSettingsReadBackAndFollowTheSchema)
{
    auto group = Open(true);
    CPArray_T<QLMProSynchroChannelInfos> channels;
    // Method 1 keeps its folder. The second channel uses method 2, and its folder is given only to
    // check that it is dropped.
    channels.AddItem(Channel("Bureau Sète", 2000, 1, 1, "/partage/synchro"));
    channels.AddItem(Channel("Portable", 3000, 0, 2, "/ignoré"));
    Str255 error = {0};
    ASSERT_TRUE(group->WriteSynchronisationSettings(true, 1000, 17, channels, error));

    std::stringstream text;
    text << std::ifstream(File(), std::ios::binary).rdbuf();
    // A channel without a folder writes no "dossier".
    EXPECT_EQ(text.str().find("ignor"), std::string::npos);
    const std::string xsd = std::string(QLM_TEST_SOURCE_DIR) + "/data/Synchronisation.xsd";
    // xmllint's exit status is the verdict, 0 meaning that the file follows the schema. Its
    // messages are discarded, so run the command by hand to see why a file is refused.
    EXPECT_EQ(std::system(("xmllint --noout --schema '" + xsd + "' '" + File().string() + "' 2>/dev/null").c_str()), 0);

    std::vector<std::string> names;
    int32_t numero = 0, index = 0;
    bool ok = false;
    EXPECT_EQ(Read(*group, false, names, numero, index, ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(numero, 1000);
    EXPECT_EQ(index, 17);
    // The double slash is the separator followed by the folder's own first slash. "Portable" ends
    // with a slash because its folder is empty.
    EXPECT_EQ(names, (std::vector<std::string>{"Bureau Sète/2000/1/1//partage/synchro", "Portable/3000/0/2/"}));

    // Rewriting with fewer channels leaves nothing of the longer file.
    channels.RemoveAllItems();
    ASSERT_TRUE(group->WriteSynchronisationSettings(false, 5, 6, channels, error));
    // Read only adds names, so those of the first reading must go or the check for an empty list
    // would fail.
    names.clear();
    Read(*group, false, names, numero, index, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(numero, 5);
}

TEST_F(QLMUserSynchroTest, AMissingFileIsCreatedEmptyOnlyWhenAsked)
{
    auto group = Open(true);
    std::vector<std::string> names;
    // Values a real reading would replace; numero must still be -1 after the file is created.
    int32_t numero = -1, index = -1;
    bool ok = true;
    Read(*group, false, names, numero, index, ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(fs::exists(File()));

    EXPECT_EQ(Read(*group, true, names, numero, index, ok), "");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(fs::exists(File()));
    // The file created has no XML in it at all, yet the call succeeds and leaves numero as it was.
    EXPECT_EQ(fs::file_size(File()), 0u);
    EXPECT_EQ(numero, -1);
    EXPECT_TRUE(names.empty());
}

TEST_F(QLMUserSynchroTest, TheFirstFaultStopsTheReadingWithItsMessage)
{
    // A valid start, with version 1, base number 1 and index 2, so that the cases using it can
    // fail only in their channels.
    const std::string head = "<?xml version=\"1.0\"?><synchronisation><version>1</version><numero>1</numero>"
                             "<index>2</index>";
    struct Case {
        std::string xml;
        bool ok;
        std::string error;
        std::vector<std::string> channels;
    };
    // Channels read before the fault are kept: A stays when B's method 3 is refused. A missing
    // "lecture" is no error, but C then has 0 for it and for its method, although the file says 1.
    // Method 1 needs a folder, which D lacks, while A does without one under method 2. The last
    // three cases stop at the version or the index, before any channel.
    const Case cases[] = {
        {head + "<synchro><nom>A</nom><numero>7</numero><lecture>1</lecture><methode>2</methode></synchro>"
                "<synchro><nom>B</nom><numero>8</numero><lecture>0</lecture><methode>3</methode></synchro>"
                "</synchronisation>",
         false, "Méthode de synchro du canal B non définie !", {"A/7/1/2/"}},
        {head + "<synchro><nom>C</nom><numero>9</numero><methode>1</methode></synchro></synchronisation>", true, "",
         {"C/9/0/0/"}},
        {head + "<synchro><nom>D</nom><numero>9</numero><lecture>1</lecture><methode>1</methode></synchro>"
                "</synchronisation>",
         false, "Impossible de lire le chemin du dossier de synchronisation du canal D !", {}},
        {head + "<synchro><nom>E</nom></synchro></synchronisation>", false,
         "Impossible de lire le numéro de base du canal E !", {}},
        {"<synchronisation><version>2</version><numero>1</numero><index>2</index></synchronisation>", false,
         "Version de fichier incorrecte !", {}},
        {"<synchronisation><numero>1</numero></synchronisation>", false, "Impossible de lire la version du fichier !",
         {}},
        {"<synchronisation><version>1</version><numero>1</numero></synchronisation>", false,
         "Impossible de lire l'index de fichiers d'update !", {}},
    };
    auto group = Open(true);
    // One group serves all the cases, which works only because the file is read afresh at each
    // call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        WriteFile(c.xml);
        std::vector<std::string> names;
        int32_t numero = 0, index = 0;
        // Starts as the opposite of the expected answer.
        bool ok = !c.ok;
        EXPECT_EQ(Read(*group, false, names, numero, index, ok), c.error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(names, c.channels);
    }
}

// Maker of synchronisers that do nothing but count. The counts are kept here because the group
// owns the synchronisers and deletes them before the test can look.
class CountingSynchronizers : public QLMProUserSynchronizerMaker {
public:
    struct Synchronizer : QLMProUserSynchronizer {
        // Keeps a reference to its maker and writes to it when deleted, so a maker must be
        // declared before the group that uses it.
        explicit Synchronizer(CountingSynchronizers& maker) : fMaker(maker) {}
        ~Synchronizer() override
        {
            ++fMaker.deleted;
            // Notes how many closing messages had been sent at this moment. 0 means that the
            // synchroniser went before the group announced its closing.
            if (fMaker.closings)
                fMaker.closingsAtDeletion = fMaker.closings->Count(kUserClosing);
        }
        void RunCycle() override { ++fMaker.runs; }
        CountingSynchronizers& fMaker;
    };
    std::unique_ptr<QLMProUserSynchronizer> NewSynchronizer(QLMUserPreferences&, bool first, bool second) override
    {
        ++made;
        // Keeps the two switches of each request in order, to tell how the group asked for it.
        flags.push_back({first, second});
        return std::make_unique<Synchronizer>(*this);
    }
    int made = 0;
    int runs = 0;
    int deleted = 0;
    std::vector<std::pair<bool, bool>> flags;
    // The group's messages, to tell whether it was closing when its synchroniser went.
    QLMUserRecorder* closings = nullptr;
    // -1 as long as no synchroniser was deleted with a recorder set, so it can't be taken for a
    // real count of 0.
    int closingsAtDeletion = -1;
};

TEST_F(QLMUserSynchroTest, TheGroupKeepsOneSynchronizer)
{
    CountingSynchronizers maker;
    QLMUserServices services = Services();
    services.synchronizers = &maker;
    QLM3UserPreferences group(services, Spec());
    group.Open(true, false, true, false, true);
    // Nothing has been started yet, so this must do nothing: runs is 1 at the end, from the later
    // call alone.
    group.RunSynchronization();
    EXPECT_TRUE(group.StartSynchronizer(true, false));
    // A second start answers true but keeps the first synchroniser, whatever its switches: made
    // stays at 1.
    EXPECT_TRUE(group.StartSynchronizer(false, true));
    EXPECT_EQ(maker.made, 1);
    group.RunSynchronization();
    EXPECT_EQ(maker.runs, 1);
    EXPECT_TRUE(group.StopSynchronizer());
    EXPECT_FALSE(group.HasSynchronizer());
}

// The settings' first byte decides at every opening; the synchroniser goes
// with the group, before the group closes.
TEST_F(QLMUserSynchroTest, OpeningStartsTheSynchronizerWhenTheSettingsAskIt)
{
    // Each turn stores the switch in a new group, then opens the same file again to see what the
    // stored value does.
    for (const uint8_t on : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(on));
        // Storing the switch on makes one at once, receiving; the group's end deletes it.
        CountingSynchronizers storing;
        QLMUserServices services = Services();
        services.synchronizers = &storing;
        {
            QLM3UserPreferences group(services, Spec());
            group.Open(true, false, true, false, true);
            EXPECT_FALSE(group.HasSynchronizer()); // a new group has it off
            QLMUserSynchroPrefs prefs;
            group.GetSynchroPrefs(prefs);
            prefs.Set(QLMUserSynchroPrefs::on, on);
            group.SetSynchroPrefs(prefs);
            EXPECT_EQ(group.HasSynchronizer(), on != 0);
            using Flags = std::vector<std::pair<bool, bool>>;
            EXPECT_EQ(storing.flags, (on ? Flags{{true, false}} : Flags{}));
        }
        // The inner block has ended the group, so a synchroniser it had is deleted by now. With
        // the switch off both sides are 0.
        EXPECT_EQ(storing.deleted, on);
        CountingSynchronizers maker;
        // A new maker for the second opening, so that its counts owe nothing to the storing above.
        services.synchronizers = &maker;
        QLMUserRecorder closings;
        maker.closings = &closings;
        {
            QLM3UserPreferences group(services, Spec());
            // Listening starts before the opening, and the recorder is declared outside the block
            // so that it still exists when the group closes.
            group.AddListener(&closings);
            // The first argument is false here: the file written above is opened instead of a new
            // group being made.
            group.Open(false, false, true, false, true);
            EXPECT_EQ(group.HasSynchronizer(), on != 0);
            EXPECT_EQ(maker.made, on);
            if (on) {
                EXPECT_EQ(maker.flags, (std::vector<std::pair<bool, bool>>{{true, false}}));
            }
            EXPECT_EQ(maker.deleted, 0);
        }
        EXPECT_EQ(maker.made, on);
        EXPECT_EQ(maker.deleted, on);
        if (on) {
            // No closing message had been sent when the synchroniser was deleted, and the check
            // below finds exactly one: the deletion came first.
            EXPECT_EQ(maker.closingsAtDeletion, 0);
        }
        EXPECT_EQ(closings.Count(kUserClosing), 1);
        // The group file and the ".rsrc" file beside it both go, so that the next turn starts
        // again from a new group.
        std::filesystem::remove(Path());
        std::filesystem::remove(Path().string() + ".rsrc");
    }
}

// A backup takes every setting of the group, the switch too: the copy being
// written makes no synchroniser of its own.
TEST_F(QLMUserSynchroTest, ACopyBeingWrittenNeverSynchronizes)
{
    CountingSynchronizers maker;
    QLMUserServices services = Services();
    services.synchronizers = &maker;
    QLM3UserPreferences group(services, Spec());
    group.Open(true, false, true, false, true);
    QLMUserSynchroPrefs prefs;
    group.GetSynchroPrefs(prefs);
    prefs.Set(QLMUserSynchroPrefs::on, 1);
    group.SetSynchroPrefs(prefs);
    // Storing the switch makes the group's own synchroniser, the one that the count after the copy
    // must still show alone.
    EXPECT_EQ(maker.made, 1);
    group.SaveCopy(Spec("Copie.soc"), nullptr, DeviseCode(), 0, QLMUserCopyKind::kBackup);
    EXPECT_EQ(maker.made, 1);
    // Makes sure that a copy was really written; otherwise an unchanged count would prove nothing.
    EXPECT_TRUE(std::filesystem::exists(Path("Copie.soc")));
}

} // namespace
