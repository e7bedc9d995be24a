// The account's "Internet" settings record: 2310 bytes, stored big-endian and
// read back whole after the file is closed and opened again.
#include "tests/documents/QLM3CompteFixture.h"

#include <cstring>

TEST_F(QLM3CompteTest, InternetSettingsRecordComesBackWhole)
{
    QLMComptePointagePrefs written;
    std::memset(written.Bytes(), 0, sizeof written);
    written.Set(QLMComptePointagePrefs::type, 3);
    written.SetText(QLMComptePointagePrefs::url, std::string_view("https://banque.example/releves"));
    written.SetText(QLMComptePointagePrefs::script, std::string_view("Banque du Port"));
    written.Set(QLMComptePointagePrefs::paramsNbr, int16_t(0x0102));
    written.SetText(QLMComptePointagePrefs::login, std::string_view("client42"));
    written.Set(QLMComptePointagePrefs::crypt, 1);
    // The record's last byte too: nothing is cut at its end.
    written.Bytes()[sizeof written - 1] = 0x5A;
    {
        auto compte = Open(true);
        compte->SetPointagePrefs(written);
        unsigned char raw[sizeof written] = {};
        CPDataFormat format;
        ASSERT_EQ(compte->GetPrefsSet()->GetResourceSize(904), sizeof written);
        compte->GetPrefsSet()->ReadResourceRaw(904, format, raw, int32_t(sizeof raw));
        EXPECT_EQ(raw[514], 0x01); // paramsNbr big-endian
        EXPECT_EQ(raw[515], 0x02);
    }
    auto compte = Open(false);
    QLMComptePointagePrefs read;
    compte->GetPointagePrefs(read);
    EXPECT_EQ(std::memcmp(read.Bytes(), written.Bytes(), sizeof written), 0);
}
