// A company file filled to its format's limit (about 5,400 records): the
// third party past it, added from the third parties' list or received in a
// synchronisation batch, is refused with "Une erreur de ressource est
// intervenue !" and the file stays as it was.
#include "group/QLMUserListes.h"
#include "group/QLMUserRecordDialogs.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/sync/QLMSyncFixture.h"

#include <gtest/gtest.h>

namespace file_qlm_full_company_file_test {

namespace fs = std::filesystem;
using Sync = QLMProUserFolderSynchronizer;

const char* const kResourceError = "Une erreur de ressource est intervenue\u00A0!";

// The third party's dialog, answered with its name unchanged.
class AcceptingDialogs : public QLMUserRecordDialogs {
public:
    bool RunTiersDialog(QLMUserPreferences&, StringPtr, UserTiers&, StringPtr, StringPtr, bool) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

class QLMFullCompanyFile : public QLMSyncTest {
protected:
    QLMFullCompanyFile() { recordDialogs = &acceptingDialogs; }

    // Third parties "T1", "T2"... added until one more does not fit: runs of
    // fewer and fewer, each refused run leaving the file as it was.
    static int FillWithThirdParties(QLMUserPreferences& group)
    {
        CPResourceSet& tiers = *group.GetTiersSet();
        int added = 0;
        for (int run : {1000, 100, 10, 1}) {
            for (;;) {
                try {
                    tiers.RunChanges([&] {
                        for (int i = 1; i <= run; ++i)
                            AddTiers(group, "T" + std::to_string(added + i));
                    });
                } catch (const CPException&) {
                    break;
                }
                added += run;
            }
        }
        return added;
    }
    // The files of a folder (its own, not those of its subfolders) whose
    // bytes differ from the ones given, by name.
    static std::map<std::string, std::string> FilesOf(const fs::path& folder)
    {
        std::map<std::string, std::string> out;
        for (const std::string& name : Files(folder))
            out[name] = Read(folder / name);
        return out;
    }
    static std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                            const std::map<std::string, std::string>& after)
    {
        std::vector<std::string> out;
        for (const auto& [name, bytes] : after)
            if (!before.count(name) || before.at(name) != bytes)
                out.push_back(name);
        for (const auto& [name, bytes] : before)
            if (!after.count(name))
                out.push_back(name);
        return out;
    }

    AcceptingDialogs acceptingDialogs;
};

TEST_F(QLMFullCompanyFile, ANewThirdPartyOfTheListIsRefusedAndTheFileStaysAsItWas)
{
    auto group = Open(true);
    const int held = FillWithThirdParties(*group);
    EXPECT_GT(held, 5000);
    const auto before = FilesOf(fDir);
    {
        CPRecordingPresenter alerts;
        QLMUserListeAllTiers list(*group);
        list.SetDataProvider();
        EXPECT_EQ(list.NewItem(), 0);
        EXPECT_EQ(acceptingDialogs.runs, 1);
        ASSERT_EQ(alerts.shown.size(), 1u);
        const std::string shown = CPMacRomanBytesToUTF8(alerts.shown[0]);
        EXPECT_NE(shown.find(kResourceError), std::string::npos) << shown;
    }
    EXPECT_EQ(group->GetTiersSet()->CountResources(), held);
    EXPECT_EQ(Changed(before, FilesOf(fDir)), std::vector<std::string>{});
    group.reset();
    group = Open(false);
    EXPECT_EQ(group->GetTiersSet()->CountResources(), held);
}

TEST_F(QLMFullCompanyFile, AReceivedBatchThatDoesNotFitIsRefusedAndTheFileStaysAsItWas)
{
    auto b = OpenStation(7, {3});
    const int held = FillWithThirdParties(*b);
    EXPECT_GT(held, 5000);
    const std::vector<std::string> names = Names(b->GetTiersSet());
    b->DoCommand(2400);
    const auto before = FilesOf(Station(7));
    std::string events;
    for (int id = 1; id <= 3; ++id)
        events += "\t<ADD_TIERS>\r\t\t<ORIGIN_BASE_ID>3</ORIGIN_BASE_ID>\r\t\t<SENDER_BASE_ID>3</SENDER_BASE_ID>\r"
                  "\t\t<ID>" + std::to_string(id) + "</ID>\r\t\t<NAME>Nouveau " + std::to_string(id) +
                  "</NAME>\r\t\t<DATA>\r\t\t</DATA>\r\t</ADD_TIERS>\r";
    const std::string received =
        "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>QLM5</CREATOR>\r"
        "\t\t<CONTENT_TYPE>SYNCHRO</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t\t<DATE>15/03/24</DATE>\r"
        "\t</HEADER>\r\t<FROM>\r\t\t<BASE_ID>3</BASE_ID>\r\t\t<SERIAL_NUMBER></SERIAL_NUMBER>\r\t</FROM>\r" +
        events + "</XMD>\r";
    const std::string name = Sync::MakeSyncFileName(3, 7, 1);
    std::ofstream(SyncDir(7) / "Réception" / "À traiter" / name, std::ios::binary) << received;
    CPRecordingPresenter presenter;
    presenter.answer = false;
    b->DoCommand(2400);
    // Kept to be read again once there is room, the log saying why.
    EXPECT_TRUE(fs::exists(SyncDir(7) / "Réception" / "À traiter" / name));
    EXPECT_EQ(presenter.asked.size(), 1u);
    const std::string log = Joined(LogMessages(7));
    EXPECT_NE(log.find(kResourceError), std::string::npos) << log;
    EXPECT_EQ(Names(b->GetTiersSet()), names);
    EXPECT_EQ(Changed(before, FilesOf(Station(7))), std::vector<std::string>{});
    b.reset();
    b = OpenStation(7, {3});
    EXPECT_EQ(Names(b->GetTiersSet()), names);
}

} // namespace file_qlm_full_company_file_test
