// A company's first year from the models the build ships: the business
// categories and "Taux français" imported as the new-group assistant imports
// them, a client numbered as its dialog numbers it, a three-rate invoice's
// payment booked and reconciled: the year's FEC is written with no account
// missing and passes the FEC checker, the refusal rule standing.
#include "tests/account/QLMTwoAccountsFixture.h"

#include "business/accounting/QLMComptaBuilder.h"
#include "business/accounting/QLMComptaExport.h"
#include "business/records/QLMTiersNumbering.h"
#include "core/CPAtomicFile.h"
#include "core/CPFileUtils.h"
#include "records/QLMExportComptableInfos.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMTiersDataStructure.h"
#include "records/UserTiers.h"
#include "storage/CPFileStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace file_qlm_shipped_models_fec_test {

namespace fs = std::filesystem;

// Works on the base fixture's "courant" account, whose sets of categories, VAT rates and clients
// receive the imported models and the new client.
class ShippedModels : public QLMTwoAccountsInOneGroup {
protected:
    // Reads one tab-separated model file into the set, its columns described by the schema. A
    // failed ASSERT leaves only this function: the test goes on, and its checks on the ids then
    // catch the records that did not come.
    static void Import(CPResourceSet& set, CPDataStructure& schema, const fs::path& file)
    {
        CPFileSpec spec;
        ASSERT_TRUE(CPUTF8PathToFileSpec(file.string(), spec)) << file;
        CPFileStream stream(spec);
        stream.Open(kCPReadPermission);
        CPTabCrStream text(stream, true);
        CPImExStructure columns(&schema, true);
        CPImportSetFromStream(set, text, schema, columns, true, false);
        stream.Close();
    }
    // The set looks names up as Pascal strings, hence the conversion from UTF-8. The test takes an
    // id of 0 as a name not found.
    static ResID Named(CPResourceSet& set, const char* utf8)
    {
        Str255 name;
        CPUTF8StringToPString(utf8, name);
        return set.GetIdOfName(name);
    }
};

TEST_F(ShippedModels, AFirstYearsFecHasNoAccountMissing)
{
    const fs::path models = fs::path(QLM_DATA_DIR) / "Mod\xC3\xA8les";
    CPResourceSet& categories = *courant.GetCategoriesSet();
    CPResourceSet& rates = *courant.GetTauxTVASet();
    QLMCategorieDataStructure categorySchema(&categories, nullptr);
    Import(categories, categorySchema, models / "Cat\xC3\xA9gories" / "Cat\xC3\xA9gories d'entreprise.txt");
    QLMTauxTVADataStructure rateSchema(&rates);
    // The literal is cut after the escape because "a" is a hexadecimal digit and would be read as
    // part of it. The "d" of two rate names below asks for the same cut.
    Import(rates, rateSchema, models / "Taux de TVA" / "Taux fran\xC3\xA7" "ais.txt");
    CPResourceSet& tiers = *courant.GetTiersSet();
    UserTiers dupont;
    InitUserTiers(dupont);
    // The number is drawn before the client joins the set. It must lead to the account 411001
    // looked for in the FEC.
    dupont.SetText(UserTiers::noCompte, std::string_view(QLMNextTiersNumber(tiers, 1)));
    const ResID client = AddRecord(*static_cast<CPResourceSet_T<UserTiers>*>(&tiers), "Dupont SA", dupont);

    // 3 x 100,00 at 15 % off (20 %), 2 x 50,00 (10 %), 7 x 30,00 (5,5 %): 565,00 + 72,55 = 637,55, paid
    // on 30 December and reconciled.
    const ResID services = Named(categories, "Prestations de services");
    const ResID normal = Named(rates, "Taux normal"), intermediate = Named(rates, "Taux interm\xC3\xA9" "diaire"),
                reduced = Named(rates, "Taux r\xC3\xA9" "duit");
    ASSERT_NE(services, 0);
    // One missing rate makes the product 0, so a single check covers the three.
    ASSERT_NE(normal * intermediate * reduced, 0);
    // The operation carries the whole payment and the normal rate. Its two sub-operations take
    // 110,00 and 221,55, which leaves 306,00 at 20 %: 255,00 and 51,00 of VAT.
    Operation op = MakeOp("Facture 2026-001", 637.55, kOpPointe, Day(30, 12, 2026), Day(30, 12, 2026));
    op.Set(Operation::categorie, services);
    op.Set(Operation::tiers, client);
    op.Set(Operation::tva, int16_t(normal));
    op.Set(Operation::montantTva, 72.55);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    // The operation is read back at the position it was given, so the sub-operations are made from
    // the stored record.
    courant.ReadOperation(position, op);
    for (const auto& [amount, vat, rate] : {std::tuple{110.0, 10.0, intermediate}, {221.55, 11.55, reduced}}) {
        SousOperation s = MakeSousOp(op, amount, vat, int16_t(rate));
        s.Set(SousOperation::categorie, services);
        s.Set(SousOperation::tiers, client);
        uint32_t sub = 0;
        courant.AddSousOperation(position, s, sub);
    }

    QLMExportComptableInfos settings;
    InitQLMExportComptableInfos(settings, false);
    // The period covers the whole of 2026, so the payment of 30 December falls inside it.
    settings.Set(QLMExportComptableInfos::exportFrom, Day(1, 1, 2026));
    settings.Set(QLMExportComptableInfos::exportUpto, Day(31, 12, 2026));
    settings.Set(QLMExportComptableInfos::formatEcritures, 18);
    const std::string path = testing::TempDir() + "/shipped-models-fec.txt";
    QLMCompte* comptes[] = {&courant};
    QLMComptaReport report;
    // The checks below read the file this call writes, so any other result stops the test here.
    ASSERT_EQ(QLMRunComptaExport(comptes, true, settings, nullptr, ',', path, report), QLMComptaExportResult::kWritten)
        << report.GetUserText();
    EXPECT_TRUE(report.IsEmpty()) << report.GetUserText();
    // A file that cannot be read gives an empty text, and the searches below then fail one by one.
    const std::string fec = CPReadWholeFile(path).value_or("");
    // The tabs on both sides make the account a whole column: 706000 inside a longer number would
    // not match. The accounts are one of VAT for each of the three rates, the sales and the
    // client.
    for (const char* account : {"\t445711\t", "\t445712\t", "\t445713\t", "\t706000\t", "\t411001\t"})
        EXPECT_NE(fec.find(account), std::string::npos) << account;
    // The checker's own output is dropped and its exit status alone decides, 0 being a pass. This
    // needs python3 on the path. On failure the start of the FEC is shown instead.
    const std::string command =
        "python3 " + std::string(QLM_TEST_SOURCE_DIR) + "/../../tools/check-fec.py '" + path + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << fec.substr(0, 2000);
}

} // namespace file_qlm_shipped_models_fec_test
