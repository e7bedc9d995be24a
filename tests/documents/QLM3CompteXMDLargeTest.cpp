// An account exchange file of many securities read into an account file
// whose totals are kept: every security comes with its values, and the
// securities' totals are gathered once, at the end of the reading.
#include "account/QLMCompteTotaux.h"
#include "core/CPPString.h"
#include "storage/CPFileStream.h"
#include "storage/CPXMD.h"
#include "tests/documents/QLM3CompteFixture.h"

namespace {

// Counts the totals' messages by kind.
class TotauxMessages : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMTotauxMessage)
            ++counts[subCode];
    }
    std::map<int32_t, int> counts;
};

class QLM3CompteXMDLargeTest : public QLM3CompteTest {
protected:
    // count securities "Titre i" of 1 + i % 50 shares at 10 + i % 90 written
    // into an exchange file; answers its path.
    std::filesystem::path WriteSecurities(int count)
    {
        auto source = Open(true, "Source.cpt");
        source->SetTitres(true, false);
        CPResourceSet& titres = *source->GetTitresSet();
        titres.RunChanges([&] {
            for (int i = 1; i <= count; ++i) {
                Titre titre;
                InitTitre(titre);
                titre.SetText(Titre::codeISIN, std::string_view("FR" + std::to_string(1000000000 + i)));
                titre.Set(Titre::initialQuantity, double(1 + i % 50));
                titre.Set(Titre::initialPAMP, double(10 + i % 90));
                titre.Set(Titre::coursAchat, 12.5 + i % 80);
                CPPString name(("Titre " + std::to_string(i)).c_str());
                titres.AddResource(ResID(i), name.GetPtr(), &titre, int32_t(sizeof titre));
            }
        });
        const std::filesystem::path path = Path("Titres.xmd");
        std::ofstream(path).close();
        CPFileStream file(Spec("Titres.xmd"));
        file.Open(kCPReadWritePermission);
        CPXMD_ExportHeader(file, CPPString("QLM3"), CPPString("COMPTE"), CPPString("3"), 1);
        source->WriteXMD(file, 1, 1, false);
        CPXMD_ExportFooter(file, 1);
        return path;
    }
};

TEST_F(QLM3CompteXMDLargeTest, FiveThousandSecuritiesAreReadAndTheirTotalsGatheredOnce)
{
    constexpr int kCount = 5000;
    WriteSecurities(kCount);
    auto compte = std::make_unique<QLM3Compte>(&container, &group,
                                               [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                                               Spec(), QLM3CompteOptions{});
    compte->OpenFile(true, true);
    auto& totaux = dynamic_cast<QLMCompteTotaux&>(*compte->GetTotaux());
    totaux.Rebuild();
    TotauxMessages messages;
    totaux.AddListener(&messages);

    ASSERT_TRUE(compte->ImportXMD(Spec("Titres.xmd")));

    CPResourceSet& titres = *compte->GetTitresSet();
    ASSERT_EQ(titres.CountResources(), kCount);
    double shares = 0;
    for (int i : {1, kCount / 2 - 1, kCount}) {
        SCOPED_TRACE(i);
        Titre titre;
        ASSERT_TRUE(titres.TryReadResource(ResID(i), &titre, int32_t(sizeof titre)));
        Str255 name;
        EXPECT_EQ(CPPStringView(titres.GetResourceName(ResID(i), name)), "Titre " + std::to_string(i));
        EXPECT_EQ(titre.TextView(Titre::codeISIN), "FR" + std::to_string(1000000000 + i));
        EXPECT_DOUBLE_EQ(titre.Get(Titre::initialQuantity), double(1 + i % 50));
        EXPECT_DOUBLE_EQ(titre.Get(Titre::coursAchat), 12.5 + i % 80);
    }
    for (int i = 1; i <= kCount; ++i)
        shares += double(1 + i % 50);
    // Every security is in the totals, with its opening holding.
    EXPECT_EQ(totaux.GetTitreItems().GetCount(), uint32_t(kCount));
    EXPECT_DOUBLE_EQ(totaux.GetTitresGrandTotal().Get(TitreTotalItem::total).quantite.pointe, shares);
    EXPECT_EQ(messages.counts[kTotoTitresChanged], 1);
    totaux.RemoveListener(&messages);
}

} // namespace
