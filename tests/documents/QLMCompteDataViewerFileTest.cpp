// A record list over a real account file: the sort order it leaves behind
// reaches the file as its four stored bytes, big-endian, named like the list,
// and the list opened again on the reopened file sorts the same way.
#include "account/QLMCompteDataViewer.h"
#include "tests/documents/QLM3CompteFixture.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <array>

namespace file_qlm_compte_data_viewer_file_test {

namespace {

// The payment modes list's page setup, sort order and column layout.
constexpr ResID kPageSetupId = 1066, kSortId = 1076, kLayoutId = 10032;

class ModesProvider : public CPTableProvider {
public:
    ModesProvider()
        : CPTableProvider({"Nom", "Type", "Code"}, {{"Chèque", "1", "b"}, {"Carte", "2", "c"}, {"Virement", "3", "a"}})
    {
    }
    StringPtr GetName(StringPtr out) override { return CPSetPString(out, "Modes"); }
};

struct ModesList {
    explicit ModesList(QLMCompte& compte, ModesProvider& modes) : viewer(compte, kPageSetupId, kSortId, kLayoutId)
    {
        viewer.AttachProvider(&modes, false);
        viewer.LoadLines();
    }
    CPRecordingListFactory factory;
    QLMCompteDataViewer viewer;
};

class CompteDataViewerFileTest : public QLM3CompteTest {};

TEST_F(CompteDataViewerFileTest, TheSortOrderIsStoredBigEndianInTheAccountsPreferencesAndComesBack)
{
    ModesProvider modes;
    {
        auto compte = Open(true);
        ModesList list(*compte, modes);
        list.viewer.SetSortOrder(3, false, 0, true);
    }
    auto compte = Open(false);
    CPResourceStorage& storage = *compte->GetStorage();
    const CPResourceTypeKey prefs = storage.OpenTypeKey(CPFourCC("PREF"));
    std::array<unsigned char, 8> bytes;
    bytes.fill(0xEE);
    ASSERT_EQ(storage.ReadResource(prefs, kSortId, nullptr, bytes.data(), uint32_t(bytes.size())), 4u);
    // Column 3, descending, a padding byte.
    EXPECT_EQ((std::array<unsigned char, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<unsigned char, 4>{0x00, 0x03, 0x00, 0x00}));
    Str255 name;
    storage.GetResourceName(prefs, kSortId, name);
    EXPECT_EQ(std::string(CPPStringView(name)), "Modes");
    storage.CloseTypeKey(prefs);
    // No page setup is kept on this platform.
    EXPECT_FALSE(compte->GetPrefsSet()->HasResource(kPageSetupId));

    ModesList again(*compte, modes);
    CPListHeaderColumnID column = 0, column2 = 0;
    bool ascending = true, ascending2 = true;
    again.viewer.GetSortOrder(column, ascending, column2, ascending2);
    EXPECT_EQ(column, 3);
    EXPECT_FALSE(ascending);
}

} // namespace

}  // namespace file_qlm_compte_data_viewer_file_test
