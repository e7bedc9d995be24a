// The chart-of-accounts files: each layout's bytes, the accounts read back,
// and what an imported account becomes in the group.
#include "account/CPComptaEcriture.h"
#include "business/accounting/CPComptaPlan.h"
#include "business/accounting/QLMComptaPlanExchange.h"
#include "records/CategorieRecords.h"
#include "records/UserTiers.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace file_cp_compta_plan_test {

// Checks the chart of accounts first as text, then inside a group. The text tests write accounts
// in each layout and read them back, using Compte to build them and Pairs to compare them. The
// group tests apply imported accounts to a real group and look at the categories, third parties
// and VAT rates that result. The import test builds on its own earlier steps: the update, the
// counts and the final export all depend on the records already created.
CPComptaCompte Compte(std::string_view number, std::string_view label)
{
    CPComptaCompte c;
    CPComptaCompteSet(c, number, label);
    return c;
}

// Reduces accounts to number and label as plain strings, which EXPECT_EQ can compare and print.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<CPComptaCompte>& comptes)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const CPComptaCompte& c : comptes)
        out.emplace_back(c.TextView(CPComptaCompte::numero), c.TextView(CPComptaCompte::nom));
    return out;
}

TEST(CPComptaPlan, EachLayoutWritesItsLine)
{
    // The line has fixed places: "P ", eight bytes of number filled with zeros, a space, 24 bytes
    // of label and CR LF, so 2 + 8 + 1 + 24 + 2 = 37. Longer numbers and labels are cut, as the
    // next case shows.
    EXPECT_EQ(CPComptaPlanWriteCompte(Compte("411", "Clients"), kCPPlanCEGI, nullptr),
              "P 41100000 Clients                 \r\n");
    const std::string cut =
        CPComptaPlanWriteCompte(Compte("6060000000", "Achats de fournitures diverses"), kCPPlanCEGI, nullptr);
    EXPECT_EQ(cut.size(), 37u);
    EXPECT_EQ(cut, "P 60600000 Achats de fournitures di\r\n");
    // "é": 0x8E in Mac Roman, 0xE9 in the Windows code page, 0x82 for DOS.
    EXPECT_EQ(CPComptaPlanWriteCompte(Compte("606", "Caf\x8E"), kCPPlanEBP, nullptr), "606,Caf\xE9,,,,,,,,\r\n");
    // The label starts at byte 11, after "P ", the eight bytes of number and a space.
    EXPECT_EQ(CPComptaPlanWriteCompte(Compte("606", "Caf\x8E"), kCPPlanCEGI, nullptr).substr(11, 4), "Caf\x82");
    // TAB separates the fields here, so one inside the label has to become a space.
    EXPECT_EQ(CPComptaPlanWriteCompte(Compte("606", "Caf\x8E\tb"), kCPPlanCielMac, nullptr), "\t606\tCaf\x8E b\r");
    EXPECT_EQ(CPComptaPlanWriteCompte(Compte("606", "Caf\x8E"), kCPPlanCoala, nullptr), "606\tCaf\x8E\r\n");
    // A code that has no layout for accounts gives an empty text.
    EXPECT_EQ(CPComptaPlanWriteCompte(Compte("606", "x"), 2, nullptr), "");
    // The empty name in the middle keeps an empty column, hence two TABs in a row in both the
    // header and the line.
    const CPComptaColumns columns{{CPComptaPlanLabelField(), "", CPComptaPlanNumberField()}, true};
    EXPECT_EQ(CPComptaPlanWriteHeader(kCPPlanTextePC, &columns), "Intitul\x8E\t\tNo\r");
    EXPECT_EQ(CPComptaPlanWriteCompte(Compte("606", "Achats"), kCPPlanTextePC, &columns), "Achats\t\t606\r");
}

TEST(CPComptaPlan, WrittenAccountsReadBackInEveryReadLayout)
{
    // The numbers already have eight characters, since CEGI would bring "411" back as "41100000".
    // The comma in the second label tests the quoting in the layout separated by commas.
    const std::vector<CPComptaCompte> comptes = {Compte("41100000", "Clients"), Compte("60600000", "Caf\x8E, th\x8E"),
                                                 Compte("40100000", "Fournisseurs")};
    const CPComptaColumns columns{{CPComptaPlanNumberField(), CPComptaPlanLabelField()}, false};
    for (uint8_t code : {kCPPlanCielMac, kCPPlanEBP, kCPPlanCEGI, kCPPlanTextePC}) {
        SCOPED_TRACE(int(code));
        std::vector<CPComptaCompte> read;
        ASSERT_TRUE(QLMComptaPlanExchange::Read(code, QLMComptaPlanExchange::Write(comptes, code, &columns), &columns, read));
        EXPECT_EQ(Pairs(read), Pairs(comptes));
    }
}

TEST(CPComptaPlan, ALineOutOfTheLayoutEndsTheReading)
{
    std::vector<CPComptaCompte> read;
    // The first line has no comma, so no account is read and the result is false.
    EXPECT_FALSE(QLMComptaPlanExchange::Read(kCPPlanEBP, "411000\r\n401000\r\n", nullptr, read));
    // CR and LF both end a line. The third line has one field too many and stops the reading, so
    // the valid fourth is not reached; the two accounts before it are kept.
    ASSERT_TRUE(QLMComptaPlanExchange::Read(kCPPlanCielMac, "\t1\ta\r\t2\tb\n\t3\tc\td\r\t4\te", nullptr, read));
    EXPECT_EQ(read.size(), 2u);
    read.clear();
    // Lines of another kind are passed over, the label loses its trailing spaces, and the short
    // last line adds nothing.
    ASSERT_TRUE(QLMComptaPlanExchange::Read(kCPPlanCEGI, "Ent\xEAte\r\nP 41100000 Clients    \r\nfin\r\nP 401", nullptr, read));
    EXPECT_EQ(Pairs(read), (std::vector<std::pair<std::string, std::string>>{{"41100000", "Clients"}}));
    read.clear();
    // Inside quotes a comma belongs to the field, and a doubled quote stands for one.
    ASSERT_TRUE(QLMComptaPlanExchange::Read(kCPPlanEBP, "\"6,1\",\"Frais \"\"x\"\"\",,\r\n", nullptr, read));
    EXPECT_EQ(Pairs(read), (std::vector<std::pair<std::string, std::string>>{{"6,1", "Frais \"x\""}}));
}

class ComptaPlanImport : public QLMTwoAccountsInRealGroup {
protected:
    // Reads each resource of a set as a record of type R, paired with its name. Indexes run from 1
    // to the count. The result is a copy, so it has to be fetched again after each change to the
    // group.
    template <class R>
    std::vector<std::pair<std::string, R>> Records(CPResourceSet* set)
    {
        std::vector<std::pair<std::string, R>> out;
        for (int16_t i = 1; i <= set->CountResources(); ++i) {
            R r;
            const ResID id = set->GetIdAtIndex(i);
            set->TryReadResource(id, &r, int32_t(sizeof r));
            Str255 name;
            set->GetResourceName(id, name);
            out.emplace_back(std::string(CPPStringView(name)), r);
        }
        return out;
    }
};

TEST_P(ComptaPlanImport, ImportedAccountsBecomeCategoriesThirdPartiesAndRates)
{
    // The first flag lets an existing record be updated, the second lets VAT accounts create
    // rates. The "/" of the label becomes "-" in the category's name.
    QLMComptaPlanExchange::Apply(group, Compte("6061", "Frais/divers"), false, false);
    auto categories = Records<Categorie>(group.GetCategoriesSet());
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].first, "Frais-divers");
    EXPECT_EQ(categories[0].second.Get(Categorie::type), 1);
    EXPECT_EQ(categories[0].second.TextView(Categorie::noCompte), "6061");
    // Again with the update: renamed, its other settings kept.
    Categorie kept = categories[0].second;
    // A value the import does not supply, so finding 7 again shows that the update kept the rest
    // of the record.
    kept.Set(Categorie::colorID, int16_t(7));
    group.GetCategoriesSet()->WriteResource(group.GetCategoriesSet()->GetIdAtIndex(1), &kept, int32_t(sizeof kept));
    QLMComptaPlanExchange::Apply(group, Compte("6061", "Frais"), true, false);
    categories = Records<Categorie>(group.GetCategoriesSet());
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].first, "Frais");
    EXPECT_EQ(categories[0].second.Get(Categorie::colorID), 7);

    QLMComptaPlanExchange::Apply(group, Compte("445660", "TVA"), false, false);
    EXPECT_TRUE(Records<TauxTVA>(group.GetTauxTVASet()).empty());
    // The same account gave nothing without the rates flag; with it, a rate of 20 is created.
    QLMComptaPlanExchange::Apply(group, Compte("445660", "TVA"), false, true);
    const auto rates = Records<TauxTVA>(group.GetTauxTVASet());
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_DOUBLE_EQ(rates[0].second.Get(TauxTVA::taux), 20.0);

    // Numbers are matched without regard to case; short ones have no class.
    QLMComptaPlanExchange::Apply(group, Compte("411ab12", "Martin"), false, false);
    // Finds the third party stored as "411ab12" and renames it; the stored number keeps its lower
    // case, as the export below shows.
    QLMComptaPlanExchange::Apply(group, Compte("411AB12", "Autre"), true, false);
    // None of these four creates a record, even with rates allowed, so the counts below stay at
    // one each.
    for (const char* number : {"41", "445", "6", "512000"})
        QLMComptaPlanExchange::Apply(group, Compte(number, "x"), false, true);
    const auto tiers = Records<UserTiers>(group.GetTiersSet());
    ASSERT_EQ(tiers.size(), 1u);
    EXPECT_EQ(tiers[0].first, "Autre");
    EXPECT_EQ(tiers[0].second.Get(UserTiers::type), 1);
    EXPECT_EQ(Records<Categorie>(group.GetCategoriesSet()).size(), 1u);
    EXPECT_EQ(Records<TauxTVA>(group.GetTauxTVASet()).size(), 1u);

    // The export gathers third parties, rates, open accounts and categories, in that order.
    OpenBoth();
    const auto gathered = Pairs(QLMComptaPlanExchange::Gather(group));
    // One third party, one rate, two open accounts and one category make five; the category is
    // therefore at index 4.
    ASSERT_EQ(gathered.size(), 5u);
    EXPECT_EQ(gathered[0], (std::pair<std::string, std::string>{"411ab12", "Autre"}));
    EXPECT_EQ(gathered[1].first, "445660");
    EXPECT_EQ(gathered[4], (std::pair<std::string, std::string>{"6061", "Frais"}));
}

TEST_P(ComptaPlanImport, AFileNotOfItsLayoutIsRefusedWithTheFormatAlert)
{
    EXPECT_FALSE(QLMComptaPlanExchange::Import(group, kCPPlanEBP, "411000\r\n401000\r\n", nullptr, false, false));
    ASSERT_EQ(presenter.shown.size(), 1u);
    // The literal is split because the "e" after \x8E would otherwise be read as another hex
    // digit.
    EXPECT_EQ(presenter.shown[0], "Erreur de format ou de contenu rencontr\x8E" "e lors de l'importation !");
    // A refused file must leave the group as it was.
    EXPECT_EQ(group.GetTiersSet()->CountResources(), 0);
    EXPECT_TRUE(QLMComptaPlanExchange::Import(group, kCPPlanEBP, "411000,Clients\r\n401000,Fournisseurs", nullptr,
                                              false, false));
    // Numbers in 411 and in 401 both become third parties.
    EXPECT_EQ(group.GetTiersSet()->CountResources(), 2) << "the last line without its end included";
}

INSTANTIATE_TEST_SUITE_P(OnDisk, ComptaPlanImport, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_cp_compta_plan_test
