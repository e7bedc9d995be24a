// The payment files of a register: the check before a file (each refusal
// alone, in a fresh account), the SEPA transfer and debit files read back and
// validated against their schemas and by aqbanking,
// the CFONB files read with a layout table of their positions, and the file
// written in one step.
#include "account/payments/QLMCFONBWriter.h"
#include "account/payments/QLMPaymentFiles.h"
#include "account/payments/QLMSEPAWriter.h"
#include "core/CPFileUtils.h"
#include "tests/account/QLMPaymentFixture.h"

#include <cstdlib>
#include <fstream>
#include <set>

namespace file_qlm_payment_files_test {

namespace {

// The text of every element of that name, in document order (elements of text only).
std::vector<std::string> Texts(const std::string& xml, const std::string& name)
{
    std::vector<std::string> out;
    const std::string close = "</" + name + ">";
    // The search moves on by one character after each hit, so an element nested in another of the
    // same name is found too, as with an Id inside an Id.
    for (size_t p = xml.find("<" + name); p != std::string::npos; p = xml.find("<" + name, p + 1)) {
        const size_t after = p + 1 + name.size();
        // A longer tag may begin with the same letters. The character after the name must close
        // the tag or introduce an attribute, as in InstdAmt with its Ccy.
        if (after >= xml.size() || (xml[after] != '>' && xml[after] != ' '))
            continue;
        // The text runs to the next tag. When that tag is not the element's own closing one, the
        // element has children and is skipped, so asking for Id gives the innermost values and not
        // their wrappers.
        const size_t start = xml.find('>', after) + 1, end = xml.find('<', start);
        if (end != std::string::npos && xml.compare(end, close.size(), close) == 0)
            out.push_back(xml.substr(start, end - start));
    }
    return out;
}
size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // Advancing by one character lets matches overlap, so two tab-delimited fields that share a
    // tab are both counted.
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

// Adds a helper for the third party's BIC. It is public because the lambdas of CheckCases call it
// from outside the class.
class QLMPaymentFilesTest : public QLMPaymentFixture {
public:
    // The operation's third party becomes a new one of that BIC.
    void UseTiersBIC(uint32_t op, const char* bic)
    {
        // The rest of the record comes from MakeTiers, so the BIC is the one detail that differs
        // from a third party the check accepts.
        UserTiers record = MakeTiers();
        record.SetText(UserTiers::banqueBIC, std::string_view(bic));
        const ResID id = AddTiers("Autre BIC", record);
        Change(op, [&](Operation& o) { o.Set(Operation::tiers, id); });
    }
};

// ---- The check: one fixture a refusal of its table and of the added ones.

struct CheckCase {
    // Names the case when it fails. The text "no operation row" is also compared in the test body
    // to choose the kind of row, so renaming that case changes what it tests.
    const char* why;
    // 1 for transfers, 2 for direct debits, 3 for bills of exchange.
    int16_t kind;
    // The sign matters: transfers need an expense, debits and bills a receipt.
    double montant;
    // Called after the operation exists, with its record number. Null where the amount or the row
    // alone brings the refusal.
    std::function<void(QLMPaymentFilesTest&, uint32_t op)> setUp;
    std::string message;
};

// As many letters as ß, each of which the bank's set spells with two.
std::string LongSpelling(int count)
{
    // The count is of pairs: 35 pairs are 70 typed characters that become 105 once each ß is
    // written ss, and 49 pairs plus one letter go from 99 to 148.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Nß";
    return text;
}

// The fixture's setUp runs on an account holding one operation of the case's amount.
class QLMPaymentCheckRefusal : public QLMPaymentFilesTest, public ::testing::WithParamInterface<int> {};

// The table is a local static, built on the first call, whether that comes from the suite's
// instantiation asking for the size or from a test asking for its case. Tests are numbered by
// position, so a case inserted in the middle renumbers those after it.
const std::vector<CheckCase>& CheckCases()
{
    using T = QLMPaymentFilesTest;
    static const std::vector<CheckCase> cases = {
        {"emitter of 7", 1, -10.0, [](T& t, uint32_t) { t.SetEmetteur("1234567"); },
         "Votre numéro d'émetteur ne contient pas 6 ou 13 caractères ! Voir Préférences du compte, onglet Compte."},
        {"no company", 1, -10.0, [](T& t, uint32_t) { t.compte.SetAddress(QLMUserAddress{}); },
         "Vous devez indiquer votre raison sociale. Voir Préférences du compte, onglet Identité."},
        {"no branch", 2, 10.0,
         [](T& t, uint32_t) {
             t.SetBanque([](QLMCompteBanqueInfos& b) { b.SetText(QLMCompteBanqueInfos::guichet, std::string_view("")); });
         },
         "Vous devez indiquer votre RIB complet. Voir Préférences du compte, onglet Compte."},
        {"no bank name", 3, 10.0,
         [](T& t, uint32_t) {
             t.SetBanque([](QLMCompteBanqueInfos& b) { b.SetText(QLMCompteBanqueInfos::banque, std::string_view("")); });
         },
         "Vous devez indiquer le nom de votre banque. Voir Préférences du compte, onglet Banque."},
        {"account IBAN with a wrong key", 1, -10.0,
         [](T& t, uint32_t) {
             // The account's valid IBAN ends with the key 89. One wrong RIB key is enough to make
             // the whole IBAN fail.
             t.SetBanque([](QLMCompteBanqueInfos& b) { b.SetText(QLMCompteBanqueInfos::cleRIB, std::string_view("88")); });
         },
         "Votre IBAN n'est pas valide. Voir Préférences du compte, onglet Compte."},
        {"currency of two letters", 2, 10.0, [](T& t, uint32_t) { t.group.mainDevise = DeviseCode::FromText("FF  "); },
         "La devise principale du groupe doit avoir un code ISO de trois lettres (EUR) !"},
        {"no operation row", 1, -10.0, nullptr, "Aucune opération à télétransmettre !"},
        {"+0.00011 transferred", 1, 0.00011, nullptr, "L'opération 'Facture 12' n'a pas une dépense !"},
        {"-0.004 transferred", 1, -0.004, nullptr, "L'opération 'Facture 12' a un montant nul !"},
        {"an expense debited", 2, -10.0, nullptr, "L'opération 'Facture 12' n'a pas une recette !"},
        {"an expense drawn", 3, -10.0, nullptr, "L'opération 'Facture 12' n'a pas une recette !"},
        {"cleared", 1, -10.0,
         [](T& t, uint32_t op) { t.Change(op, [](Operation& o) { o.Set(Operation::status, kOpPointe); }); },
         "L'opération 'Facture 12' est déjà pointée !"},
        {"no third party", 1, -10.0,
         [](T& t, uint32_t op) { t.Change(op, [](Operation& o) { o.Set(Operation::tiers, 0); }); },
         "L'opération 'Facture 12' n'a pas de tiers !"},
        {"missing third party", 1, -10.0,
         [](T& t, uint32_t op) { t.Change(op, [](Operation& o) { o.Set(Operation::tiers, 999); }); },
         "Le tiers de l'opération 'Facture 12' n'existe pas !"},
        {"no RIB", 1, -10.0,
         [](T& t, uint32_t op) {
             // An empty record exists in the file, so this reaches the bank details test and not
             // the one for a missing third party.
             const ResID bare = t.AddTiers("Sans banque", UserTiers{});
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, bare); });
         },
         "Le tiers 'Sans banque' n'a pas de RIB !"},
        {"IBAN failing mod 97", 1, -10.0,
         [](T& t, uint32_t op) {
             // FR15 replaces the valid FR14 before the same account digits, so the length and the
             // characters are right and the mod 97 test alone can refuse it.
             const ResID bad = t.AddTiers("Mauvais IBAN", T::MakeTiers("FR15 2004 1010 0505 0001 3M02 606"));
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, bad); });
         },
         "Le tiers 'Mauvais IBAN' n'a pas d'IBAN valide !"},
        {"no account code", 3, 10.0,
         [](T& t, uint32_t op) {
             UserTiers r = T::MakeTiers();
             // The account code is asked for bills of exchange, hence kind 3; the record is
             // otherwise complete.
             r.SetText(UserTiers::noCompte, std::string_view(""));
             const ResID id = t.AddTiers("Sans compte", r);
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, id); });
         },
         "Le tiers 'Sans compte' n'a pas de no de compte !"},
        {"no mandate", 2, 10.0,
         [](T& t, uint32_t op) {
             UserTiers r = T::MakeTiers();
             r.SetText(UserTiers::numeroMandat, std::string_view(""));
             const ResID id = t.AddTiers("Sans mandat", r);
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, id); });
         },
         "Le tiers 'Sans mandat' n'a pas de numéro de mandat !"},
        {"mandate of 36", 2, 10.0,
         [](T& t, uint32_t op) {
             UserTiers r = T::MakeTiers();
             // Thirty-six digits, one more than the longest mandate number accepted.
             r.SetText(UserTiers::numeroMandat, std::string_view("123456789012345678901234567890123456"));
             const ResID id = t.AddTiers("Long mandat", r);
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, id); });
         },
         "Le numéro de mandat du tiers 'Long mandat' dépasse 35 caractères !"},
        {"no signature date", 2, 10.0,
         [](T& t, uint32_t op) {
             UserTiers r = T::MakeTiers();
             // A zero date stands for no date.
             r.Set(UserTiers::dateMandat, CPDate(0));
             const ResID id = t.AddTiers("Sans date", r);
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, id); });
         },
         "Le tiers 'Sans date' n'a pas de date de signature de mandat !"},
        // What a bank following the EPC rules refuses in a SEPA file.
        {"account BIC of 7", 1, -10.0,
         [](T& t, uint32_t) {
             // Seven characters of an otherwise plausible BIC. The account's own BIC and the third
             // party's have separate messages, so each has its cases.
             t.SetBanque([](QLMCompteBanqueInfos& b) { b.SetText(QLMCompteBanqueInfos::bic, std::string_view("AGRIFRP")); });
         },
         "Votre BIC n'est pas valide (8 ou 11 caractères). Voir Préférences du compte, onglet Compte."},
        {"third party's BIC of 7", 1, -10.0, [](T& t, uint32_t op) { t.UseTiersBIC(op, "BNPAFRP"); },
         "L'opération 'Facture 12' : le BIC du tiers n'est pas valide (8 ou 11 caractères) !"},
        {"third party's BIC of 9", 2, 10.0, [](T& t, uint32_t op) { t.UseTiersBIC(op, "BNPAFRPPX"); },
         "L'opération 'Facture 12' : le BIC du tiers n'est pas valide (8 ou 11 caractères) !"},
        {"BIC with a digit for a country letter", 2, 10.0, [](T& t, uint32_t op) { t.UseTiersBIC(op, "BNPAF1PP"); },
         "L'opération 'Facture 12' : le BIC du tiers n'est pas valide (8 ou 11 caractères) !"},
        {"creditor identifier failing mod 97", 2, 10.0, [](T& t, uint32_t) { t.SetEmetteur("FR35ZZZ398456"); },
         "Votre identifiant créancier SEPA n'a pas une clé valide. Voir Préférences du compte, onglet Compte."},
        {"name of 200", 1, -10.0,
         [](T& t, uint32_t op) {
             // Too long as typed, whereas the next case is too long only after spelling.
             const ResID id = t.AddTiers(std::string(200, 'N').c_str(), T::MakeTiers());
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, id); });
         },
         "L'opération 'Facture 12' : le nom du tiers dépasse 70 caractères, la banque le couperait !"},
        {"name of 70 that ß makes 105", 2, 10.0,
         [](T& t, uint32_t op) {
             // Seventy typed characters would pass a test on the text as stored; the limit applies
             // to the 105 that would be written in the file.
             const ResID id = t.AddTiers(LongSpelling(35).c_str(), T::MakeTiers());
             t.Change(op, [&](Operation& o) { o.Set(Operation::tiers, id); });
         },
         "L'opération 'Facture 12' : le nom du tiers dépasse 70 caractères, la banque le couperait !"},
        {"label of 99 that ß makes 148", 1, -10.0,
         [](T& t, uint32_t op) {
             // Operation texts are stored in Mac Roman, so the label is converted here, while the
             // expected message below repeats it in UTF-8. Its 99 characters become 148, over the
             // 140 allowed.
             const std::string label = CPUTF8ToMacRomanBytes(LongSpelling(49) + "x");
             t.Change(op, [&](Operation& o) { o.SetText(Operation::libelle, std::string_view(label)); });
         },
         "L'opération '" + LongSpelling(49) + "x' : son libellé dépasse 140 caractères, la banque le couperait !"},
    };
    return cases;
}

TEST_P(QLMPaymentCheckRefusal, ShowsOnlyItsMessage)
{
    // The parameter is a position in the table rather than the case itself.
    const CheckCase& c = CheckCases()[size_t(GetParam())];
    // The operation comes first because setUp needs its record number to alter it.
    const uint32_t op = AddPayment("Facture 12", c.montant);
    if (c.setUp)
        c.setUp(*this, op);
    QLMPaymentRows rows;
    // A group row alone holds no operation to send.
    rows.AddItem(MakeListRow(std::string(c.why) == "no operation row" ? kListRowGroup : kListRowOperation, op, 0));
    // The whole text is compared, so a case that trips another test of the check fails here even
    // though something was refused.
    EXPECT_EQ(Check(rows, c.kind), c.message) << c.why;
}

// Range excludes its upper end, so the size of the table covers each case once, and a new entry is
// run without touching this statement.
INSTANTIATE_TEST_SUITE_P(QLMPaymentCheck, QLMPaymentCheckRefusal, ::testing::Range(0, int(CheckCases().size())));

TEST_F(QLMPaymentFilesTest, CheckPassesAtTheBordersAndWithTheGroupsNamesake)
{
    // A cent each way is an amount of the right sign.
    EXPECT_EQ(Check(Rows({AddPayment("Loyer", -0.01)}), kQLMTeleVirements), "");
    // The smallest cent passes, while the refusal table has 0.00011 and -0.004, which round to no
    // cent or have the wrong sign.
    EXPECT_EQ(Check(Rows({AddPayment("Cotisation", 0.01)}), kQLMTelePrelevements), "");
    // Bills of exchange do not look at the emitter number; a CFONB emitter has 6 characters.
    SetEmetteur("1234567");
    EXPECT_EQ(Check(Rows({AddPayment("Traite", 10.0)}), kQLMTeleLCR), "");
    // The length of the emitter number chooses the format: 6 characters give CFONB, 13 give SEPA.
    SetEmetteur("123456");
    // No IBAN test for a CFONB file.
    const ResID odd = AddTiers("RIB seul", MakeTiers("FR15 2004 1010 0505 0001 3M02 606"));
    EXPECT_EQ(Check(Rows({AddPayment("Achat", -10.0, odd)}), kQLMTeleVirements), "");

    // Bank details only in the group's record of that name.
    SetEmetteur("FR72ZZZ123456");
    // The two records share nothing but their name: the account's own Martin is empty, and the one
    // added to groupTiers holds the bank details.
    const ResID local = AddTiers("Martin", UserTiers{});
    AddTiers("Martin", MakeTiers(), &groupTiers);
    const uint32_t op = AddPayment("Fournitures", -25.0, local);
    EXPECT_EQ(Check(Rows({op}), kQLMTeleVirements), "");
    // The file then carries the group's IBAN, not an empty one.
    EXPECT_EQ(Texts(Virements(Rows({op})), "IBAN").back(), "FR1420041010050500013M02606");
    // Rows that are not operation rows are skipped, not refused.
    EXPECT_EQ(Check(Rows({op}, true), kQLMTeleVirements), "");
}

TEST_F(QLMPaymentFilesTest, CheckTakesEveryBICFormAndTheLimitsThemselves)
{
    // Eleven characters, lower case, inner spaces and no BIC are all accepted. Spaces and case are
    // therefore put aside before the length of 8 or 11 is tested.
    for (const char* bic : {"CAIXESBBXXX", "abnanl2a", "DEUT DE FF", ""}) {
        UserTiers record = MakeTiers();
        record.SetText(UserTiers::banqueBIC, std::string_view(bic));
        const ResID id = AddTiers(bic, record);
        EXPECT_EQ(Check(Rows({AddPayment("Cotisation", 10.0, id)}), kQLMTelePrelevements), "") << bic;
    }
    // 70 letters of a name, 140 of a label once ß is spelled out.
    const ResID seventy = AddTiers(std::string(70, 'N').c_str(), MakeTiers());
    // 46 pairs spell out to 138 letters and the two x bring the label to exactly 140; the name
    // above is exactly 70.
    const std::string label = CPUTF8ToMacRomanBytes(LongSpelling(46) + "xx");
    EXPECT_EQ(Check(Rows({AddPayment(label.c_str(), -10.0, seventy)}), kQLMTeleVirements), "");
    // A CFONB file carries neither a BIC nor a creditor identifier.
    SetEmetteur("123456");
    SetBanque([](QLMCompteBanqueInfos& b) { b.SetText(QLMCompteBanqueInfos::bic, std::string_view("AGRIFRP")); });
    EXPECT_EQ(Check(Rows({AddPayment("Cotisation", 10.0)}), kQLMTelePrelevements), "");
}

TEST(QLMPaymentFormats, IBANAndFieldFormats)
{
    // Spaces and lower case are tolerated, and countries other than France are accepted.
    EXPECT_TRUE(QLMIsValidIBAN("FR76 3000 6000 0112 3456 7890 189"));
    EXPECT_TRUE(QLMIsValidIBAN("fr1420041010050500013m02606"));
    EXPECT_TRUE(QLMIsValidIBAN("DE89370400440532013000"));
    // Same number as the first with its last digit changed, so the mod 97 remainder is wrong.
    EXPECT_FALSE(QLMIsValidIBAN("FR7630006000011234567890188"));
    // The country code must be two letters; here the second is a digit.
    EXPECT_FALSE(QLMIsValidIBAN("F176300060000112345678901"));
    EXPECT_FALSE(QLMIsValidIBAN("FR76-3000"));
    EXPECT_FALSE(QLMIsValidIBAN(""));
    EXPECT_EQ(QLMSEPAAmount(1234.5), "1234.50");
    EXPECT_EQ(QLMSEPAAmount(0.25), "0.25");
    // CFONB amounts are whole cents filled with zeros to the width asked: 1234.5 gives 123450
    // after ten zeros. The sign is dropped, so -80 gives 8000.
    EXPECT_EQ(QLMCFONBAmount(1234.5, 16), "0000000000123450");
    EXPECT_EQ(QLMCFONBAmount(-80, 16), "0000000000008000");
    EXPECT_EQ(QLMCFONBAmount(1234.5, 12), "000000123450");
    // The short form keeps one digit of the year: 5 March 2024 is 05, 03, 4. The long form has
    // two.
    EXPECT_EQ(QLMCFONBDate(CPMakeDate(5, 3, 2024), false), "05034");
    EXPECT_EQ(QLMCFONBDate(CPMakeDate(5, 3, 2024), true), "050324");
    // With true the time is appended, always noon for a bare date.
    EXPECT_EQ(QLMSEPADate(CPMakeDate(5, 3, 2024), true), "2024-03-05T12:00:00");
    EXPECT_EQ(QLMSEPAWriter::CreditorId("FR12 ZZZ 123456"), "FR12ZZZ123456");
}

// ---- SEPA

TEST_F(QLMPaymentFilesTest, TransferFileHoldsTheSumsDatesAndIdsAndPassesItsSchema)
{
    const ResID longName = AddTiers("Établissements Lefèvre et fils", MakeTiers());
    const QLMPaymentRows rows =
        Rows({AddPayment("Loyer & charges", -10.0), AddPayment("Fournitures", -20.5, longName), AddPayment("Frais", -0.25)});
    const std::string xml = Virements(rows);
    // The sum and the count appear twice, for the whole message and for its payment block: 10.00 +
    // 20.50 + 0.25 = 30.75. Expenses are negative in the account and written without their sign.
    EXPECT_EQ(Texts(xml, "CtrlSum"), (std::vector<std::string>{"30.75", "30.75"}));
    EXPECT_EQ(Texts(xml, "NbOfTxs"), (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(Texts(xml, "InstdAmt"), (std::vector<std::string>{"10.00", "20.50", "0.25"}));
    EXPECT_EQ(Count(xml, "Ccy=\"EUR\""), 3u);
    EXPECT_EQ(Texts(xml, "ReqdExctnDt"), std::vector<std::string>{"2024-03-05"});
    ASSERT_EQ(Texts(xml, "MsgId").size(), 1u);
    // The id is the holder's name, the reference and a part that changes with each file, so the
    // comparison stops after the second hyphen.
    EXPECT_EQ(Texts(xml, "MsgId")[0].substr(0, 21), "Quillmont SARL-REM-1-");
    // The holder's name fills the first two Nm, as sender and as payer, so index 3 is the payee of
    // the second operation.
    EXPECT_EQ(Texts(xml, "Nm").at(3), "Etablissements Lefevre et fils");
    // The SEPA set has no ampersand; it is written as a plus sign.
    EXPECT_EQ(Texts(xml, "Ustrd").front(), "Loyer + charges");
    EXPECT_EQ(Texts(xml, "IBAN").front(), "FR7630006000011234567890189");
    std::string output;
    EXPECT_TRUE(Validates(xml, "pain.001.001.03.xsd", output)) << output << xml;
}

TEST_F(QLMPaymentFilesTest, SEPATextsKeepToTheSEPASetInTheCaseTyped)
{
    QLMUserAddress holder{};
    holder.SetText(QLMUserAddress::company, CPUTF8ToMacRomanBytes("Société Générale & Cie"));
    compte.SetAddress(holder);
    UserTiers record = MakeTiers();
    record.SetText(UserTiers::numeroMandat, CPUTF8ToMacRomanBytes("MANDAT n°1;2"));
    const ResID muller = AddTiers("Müller & Weiß SAS", record);
    const ResID oeuvres = AddTiers("Œuvres de D'Artagnan", record);
    const std::string label = CPUTF8ToMacRomanBytes("Garçon — « ß » \"x\"; #1 5€ ?:(/).,'+-");
    const uint32_t expense = AddPayment(label.c_str(), -10.0, muller), other = AddPayment(CPUTF8ToMacRomanBytes("æ").c_str(), -1.0, oeuvres);
    const uint32_t receipt = AddPayment(label.c_str(), 10.0, oeuvres);
    // The accent and the semicolon of the reference test that identifiers go through the same
    // conversion as names.
    const std::string transfers = Virements(Rows({expense, other}), CPUTF8ToMacRomanBytes("Réf;1").c_str());
    const std::string debits = Prelevements(Rows({receipt}));
    EXPECT_EQ(Texts(transfers, "Nm"),
              (std::vector<std::string>{"Societe Generale + Cie", "Societe Generale + Cie", "Muller + Weiss SAS",
                                        "OEuvres de D'Artagnan"}));
    // Each character outside the set becomes one space and runs are not merged: after Garcon come
    // the space, the dash, the space, the opening quote and the space, five in all. The marks at
    // the end belong to the set and stay.
    const std::string ustrd = "Garcon     ss    x    1 5  ?:(/).,'+-";
    EXPECT_EQ(Texts(transfers, "Ustrd"), (std::vector<std::string>{ustrd, "ae"}));
    ASSERT_EQ(Texts(transfers, "MsgId").size(), 1u);
    // The name is cut to 20 characters, "Societe Generale + C", which leaves room for the
    // reference and the changing part within the id.
    EXPECT_EQ(Texts(transfers, "MsgId")[0].substr(0, 27), "Societe Generale + C-Ref 1-");
    EXPECT_EQ(Texts(transfers, "PmtInfId"), std::vector<std::string>{"Ref 1"});
    EXPECT_EQ(Texts(debits, "Nm").back(), "OEuvres de D'Artagnan");
    EXPECT_EQ(Texts(debits, "Ustrd"), std::vector<std::string>{ustrd});
    EXPECT_EQ(Texts(debits, "MndtId"), std::vector<std::string>{"MANDAT n 1 2"});
    std::string output;
    EXPECT_TRUE(Validates(transfers, "pain.001.001.03.xsd", output)) << output << transfers;
    EXPECT_TRUE(Validates(debits, "pain.008.001.02.xsd", output)) << output << debits;
}

// A message id is the bank's key of a file: never the same twice, though the
// reference typed be; no identifier begins or ends with "/" or holds "//".
TEST_F(QLMPaymentFilesTest, MessageIdsAreUniqueAcrossFilesAndIdentifiersKeepTheSlashRule)
{
    const QLMPaymentRows expenses = Rows({AddPayment("Loyer", -10.0)});
    const QLMPaymentRows receipts = Rows({AddPayment("Cotisation", 10.0)});
    // One set for both kinds of file: a debit may not reuse the id of a transfer either.
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i)
        for (const std::string& xml : {Virements(expenses), Prelevements(receipts)}) {
            const std::vector<std::string> msg = Texts(xml, "MsgId");
            ASSERT_EQ(msg.size(), 1u);
            // The reference is the same on each pass, so uniqueness has to come from what follows
            // it.
            EXPECT_EQ(msg[0].substr(0, 19), "Quillmont SARL-REM-") << msg[0];
            // 35 characters is the schema's limit for this identifier.
            EXPECT_LE(msg[0].size(), 35u);
            // insert reports false in second when the id is already there.
            EXPECT_TRUE(ids.insert(msg[0]).second) << msg[0] << " twice";
        }
    QLMUserAddress holder{};
    // The name begins and ends with a slash and holds a double one, as do the mandate and the
    // reference below, so each place of the rule is tried.
    holder.SetText(QLMUserAddress::company, std::string_view("/ACME//SA/"));
    compte.SetAddress(holder);
    UserTiers record = MakeTiers();
    record.SetText(UserTiers::numeroMandat, std::string_view("/MANDAT//2024/1/"));
    const ResID tiers = AddTiers("Slash", record);
    const std::string transfers = Virements(Rows({AddPayment("Loyer", -10.0, tiers)}), "//REM//1/");
    const std::string debits = Prelevements(Rows({AddPayment("Cotisation", 10.0, tiers)}));
    EXPECT_EQ(Texts(transfers, "PmtInfId"), std::vector<std::string>{"REM/1"});
    // The leading slash goes and the double one becomes single. The slash after SA may stay, since
    // a hyphen follows it and it does not end the identifier.
    EXPECT_EQ(Texts(transfers, "MsgId")[0].substr(0, 15), "ACME/SA/-REM/1-");
    EXPECT_EQ(Texts(debits, "MndtId"), std::vector<std::string>{"MANDAT/2024/1"});
    // The two files do not carry the same tags; a tag missing from one gives an empty list and is
    // passed over.
    for (const std::string& xml : {transfers, debits})
        for (const char* tag : {"MsgId", "PmtInfId", "InstrId", "EndToEndId", "MndtId"})
            for (const std::string& id : Texts(xml, tag)) {
                EXPECT_FALSE(id.empty() || id.front() == '/' || id.back() == '/') << tag << " " << id;
                EXPECT_EQ(id.find("//"), std::string::npos) << tag << " " << id;
            }
    std::string output;
    EXPECT_TRUE(Validates(transfers, "pain.001.001.03.xsd", output)) << output << transfers;
    EXPECT_TRUE(Validates(debits, "pain.008.001.02.xsd", output)) << output << debits;
}

TEST_F(QLMPaymentFilesTest, InstructionIdsAreUniqueInTheirFileAndCreationIsWhenWritten)
{
    // Two operations with the same label and amount: an id drawn from the content would repeat
    // itself.
    const QLMPaymentRows expenses = Rows({AddPayment("Loyer", -10.0), AddPayment("Loyer", -10.0), AddPayment("Frais", -1.0)});
    const QLMPaymentRows receipts = Rows({AddPayment("Cotisation", 10.0), AddPayment("Cotisation", 10.0)});
    const std::string today = QLMSEPADate(CPGetCurrentDate());
    for (const std::string& xml : {Virements(expenses), Prelevements(receipts)}) {
        const std::vector<std::string> ids = Texts(xml, "InstrId");
        std::vector<std::string> expected;
        // The ids are the requested date and a rank that starts at 1 in each file, so they are
        // unique within a file and not between files.
        for (size_t i = 1; i <= ids.size(); ++i)
            expected.push_back("2024-03-05-" + std::to_string(i));
        EXPECT_EQ(ids, expected) << xml;
        // No end-to-end reference is known, and the element still has to carry this word for each
        // transaction.
        EXPECT_EQ(Texts(xml, "EndToEndId"), std::vector<std::string>(ids.size(), "NOTPROVIDED"));
        // The clock's time of writing, not the requested date.
        const std::vector<std::string> creation = Texts(xml, "CreDtTm");
        ASSERT_EQ(creation.size(), 1u);
        EXPECT_EQ(creation[0].substr(0, 11), today + "T") << xml;
        // Date, T and time to the second, with no zone or fraction: 10 + 1 + 8 characters.
        EXPECT_EQ(creation[0].size(), 19u);
    }
}

TEST_F(QLMPaymentFilesTest, TransferAndDebitFilesWithoutBICAndWithLongTextsPassTheirSchemas)
{
    SetBanque([](QLMCompteBanqueInfos& b) { b.SetText(QLMCompteBanqueInfos::bic, std::string_view("")); });
    UserTiers noBIC = MakeTiers();
    noBIC.SetText(UserTiers::banqueBIC, std::string_view(""));
    const ResID tiers = AddTiers("Sans BIC", noBIC);
    // Five characters over the 35 allowed, so the writer has to cut it.
    const std::string reference(40, 'R');
    // The carriage return and line feed must not reach the file as they are; at 97 characters the
    // label stays within its limit.
    const std::string label = std::string("Ligne\r\n") + std::string(90, 'x');
    const uint32_t expense = AddPayment(label.c_str(), -12.0, tiers), receipt = AddPayment("", 12.0, tiers);

    const std::string transfers = Virements(Rows({expense}), reference.c_str());
    // The payee's agent may be left out of a transfer when its BIC is unknown, but the payer's may
    // not, so that one is written with NOTPROVIDED.
    EXPECT_EQ(Count(transfers, "<CdtrAgt>"), 0u);
    EXPECT_EQ(Texts(transfers, "Id").front(), "NOTPROVIDED");
    // The payment id is cut to 35, and the message id, which also has to fit the name and its
    // changing part, ends at exactly 35 as well.
    EXPECT_EQ(Texts(transfers, "PmtInfId").front().size(), 35u);
    EXPECT_EQ(Texts(transfers, "MsgId").front().size(), 35u);
    std::string output;
    EXPECT_TRUE(Validates(transfers, "pain.001.001.03.xsd", output)) << output << transfers;

    // The writer is called directly to pass it the long reference, so the list it reads from has
    // to be opened first.
    OpenList();
    CPPString ref(reference.c_str());
    const std::string debits =
        QLMSEPAWriter(QLMPaymentSource(*list)).MakePrelevements(Rows({receipt}), ref, Day(5, 3, 2024), 2);
    // The schema asks the creditor's and every debtor's agent.
    EXPECT_EQ(Count(debits, "<Id>NOTPROVIDED</Id>"), 2u);
    // The receipt has an empty label: the remittance element is left out rather than written
    // empty.
    EXPECT_EQ(Count(debits, "<RmtInf>"), 0u);
    EXPECT_TRUE(Validates(debits, "pain.008.001.02.xsd", output)) << output << debits;
}

TEST_F(QLMPaymentFilesTest, DebitFileHoldsItsSequenceMandateAndCreditorIdentifier)
{
    const QLMPaymentRows rows = Rows({AddPayment("Cotisation", 100.0), AddPayment("Adhesion", 25.5)});
    // Sequence 1 is the first debit of a mandate, written FRST.
    const std::string xml = Prelevements(rows, 1);
    EXPECT_EQ(Texts(xml, "CtrlSum"), (std::vector<std::string>{"125.50", "125.50"}));
    EXPECT_EQ(Texts(xml, "InstdAmt"), (std::vector<std::string>{"100.00", "25.50"}));
    // The signature date comes from the third party's record, so both operations show the same
    // one.
    EXPECT_EQ(Texts(xml, "DtOfSgntr"), (std::vector<std::string>{"2023-02-01", "2023-02-01"}));
    EXPECT_EQ(Texts(xml, "MndtId").front(), "MANDAT-001");
    EXPECT_EQ(Texts(xml, "SeqTp"), std::vector<std::string>{"FRST"});
    EXPECT_NE(xml.find("<Id>FR72ZZZ123456</Id>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
    EXPECT_NE(xml.find("xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02 pain.008.001.02.xsd\""),
              std::string::npos);
    std::string output;
    EXPECT_TRUE(Validates(xml, "pain.008.001.02.xsd", output)) << output << xml;
    // 4 is the one-off debit, and values outside the list, such as 0 and 9, are written as one-off
    // too.
    for (int16_t sequence : {4, 0, 9})
        EXPECT_EQ(Texts(Prelevements(rows, sequence), "SeqTp"), std::vector<std::string>{"OOFF"}) << sequence;
    EXPECT_EQ(Texts(Prelevements(rows, 3), "SeqTp"), std::vector<std::string>{"FNAL"});
    // The account keeps 13 characters: a stored space reaches the file removed.
    SetEmetteur("FR12ZZZ 12345");
    EXPECT_NE(Prelevements(rows).find("<Id>FR12ZZZ12345</Id>"), std::string::npos);
}

TEST_F(QLMPaymentFilesTest, AqbankingReadsBackTheCountsAmountsAndIBANs)
{
    std::string output;
    // A missing tool is a failure and not a skip, so the test cannot pass without having read the
    // files back.
    if (!QLMRunTestCommand("command -v aqbanking-cli", folder.Path() / "which.log", output))
        FAIL() << "aqbanking-cli is missing (Debian's aqbanking-tools, see tools/install-deps.sh)";
    struct Case {
        std::string xml;
        const char* profile;
    };
    const QLMPaymentRows expenses = Rows({AddPayment("Loyer", -10.0), AddPayment("Frais", -20.5)});
    const QLMPaymentRows receipts = Rows({AddPayment("Cotisation", 100.0), AddPayment("Adhesion", 25.5)});
    for (const Case& c : {Case{Virements(expenses), "pain_001_001_03"}, Case{Prelevements(receipts), "pain_008_001_02"}}) {
        const std::filesystem::path file = folder.Path() / (std::string(c.profile) + ".xml");
        // The stream is a temporary that ends with this statement, so the file is closed and
        // complete before the command reads it.
        std::ofstream(file, std::ios::binary) << c.xml;
        // The -D option keeps the tool's settings in the test's own folder, away from those of the
        // user running the test.
        const std::string config = "aqbanking-cli -D '" + (folder.Path() / "aq").string() + "' ";
        const std::string context = (folder.Path() / (std::string(c.profile) + ".ctx")).string();
        // The import stores what it read in a context file, and listtrans then prints from that
        // file; the second command depends on the first.
        ASSERT_TRUE(QLMRunTestCommand(config + "import --importer=xml --profile=" + c.profile + " -f '" + file.string() +
                                          "' -c '" + context + "'",
                                      folder.Path() / "aq.log", output))
            << output;
        ASSERT_TRUE(QLMRunTestCommand(config + "listtrans -c '" + context + "'", folder.Path() / "aq.log", output))
            << output;
        // One line a transaction: date, amount, ..., the account's IBAN, the third party's name and IBAN.
        EXPECT_EQ(Count(output, "\tFR7630006000011234567890189\tDupont\tFR1420041010050500013M02606\t"), 2u)
            << c.profile << "\n" << output;
        const bool transfers = std::string(c.profile) == "pain_001_001_03";
        // The tabs on both sides make the match cover a whole field, so 10.00 is not found inside
        // a longer amount.
        for (const char* amount : transfers ? std::vector<const char*>{"\t10.00\t", "\t20.50\t"}
                                            : std::vector<const char*>{"\t100.00\t", "\t25.50\t"})
            EXPECT_EQ(Count(output, amount), 1u) << amount << "\n" << output;
    }
}

// ---- CFONB

TEST_F(QLMPaymentFilesTest, CFONBRecordsAreOf160CharactersAtTheirPositions)
{
    // Six characters switch the writer to the CFONB format for transfers and debits.
    SetEmetteur("123456");
    SetBanque([](QLMCompteBanqueInfos& b) {
        // The bytes 8E are é in Mac Roman, the encoding of the stored texts; the file must show a
        // plain E.
        b.SetText(QLMCompteBanqueInfos::banque, std::string_view("Soci\x8Et\x8E G\x8En\x8Erale"));
    });
    QLMUserAddress holder{};
    holder.SetText(QLMUserAddress::company, std::string_view("S.A.R.L. Dupont (Paris)"));
    compte.SetAddress(holder);
    QLMUserAddress company{};
    // The company number comes from the group's address, while the name in the records comes from
    // the account's holder.
    company.SetText(QLMUserAddress::siren, std::string_view("123456789"));
    company.SetText(QLMUserAddress::etablissement, std::string_view("00012"));
    group.userAddress = company;
    UserTiers noCode = MakeTiers();
    noCode.SetText(UserTiers::siren, std::string_view("987654321"));
    const ResID tiers = AddTiers("Boulangerie du coin de la rue", noCode);
    const uint32_t expense = Add("Livraison\nfarine", -1234.5, Day(1, 3, 2024), kOpPrevu, [&](Operation& op) {
        op.Set(Operation::tiers, tiers);
        op.SetText(Operation::noPiece, std::string_view("F-42"));
    });
    const uint32_t small = AddPayment("Frais", -80.0);

    // The true argument adds rows that are not operations; four records, a header, two details and
    // a total, show that they are left out.
    const std::vector<std::string> transfers = CFONB(kQLMTeleVirements, Rows({expense, small}, true));
    ASSERT_EQ(transfers.size(), 4u);
    for (const std::string& r : transfers)
        EXPECT_EQ(r.size(), 160u) << r;
    const std::string& header = transfers[0];
    EXPECT_EQ(At(header, 1, 4), "0302");
    EXPECT_EQ(At(header, 13, 18), "123456");
    EXPECT_EQ(At(header, 26, 30), "05034");
    // Full stops and parentheses disappear without leaving a space, and the name is filled to 24
    // characters.
    EXPECT_EQ(At(header, 31, 54), "SARL DUPONT PARIS       ");
    // The reference is set to the right of its seven positions.
    EXPECT_EQ(At(header, 55, 61), "    123");
    EXPECT_EQ(At(header, 81, 81), "E");
    // Branch 00001 followed by account 12345678901, the same digits as in the account's IBAN after
    // bank 30006.
    EXPECT_EQ(At(header, 87, 102), "0000112345678901");
    EXPECT_EQ(At(header, 150, 154), "30006");
    const std::string& detail = transfers[1];
    EXPECT_EQ(At(detail, 1, 4), "0602");
    EXPECT_EQ(At(detail, 19, 30), "F-42        ");
    // Cut at 24 characters in the middle of a word.
    EXPECT_EQ(At(detail, 31, 54), "BOULANGERIE DU COIN DE L");
    EXPECT_EQ(At(detail, 55, 78), "BNP PARIBAS             ");
    EXPECT_EQ(At(detail, 103, 118), "0000000000123450");
    // The line feed of the label is a space of the bank's set.
    EXPECT_EQ(At(detail, 119, 149), "LIVRAISON FARINE               ");
    EXPECT_EQ(At(transfers[2], 103, 118), "0000000000008000");
    EXPECT_EQ(At(transfers[3], 1, 4), "0802");
    // The total is in cents like the details: 123450 + 8000 = 131450.
    EXPECT_EQ(At(transfers[3], 103, 118), "0000000000131450");

    // An eight-character reference loses its end, not its beginning, to fit in the seven
    // positions.
    EXPECT_EQ(At(CFONB(kQLMTeleVirements, Rows({small}), "12345678")[0], 55, 61), "1234567");
    // Debits share the record layout of transfers; the operation code 08 in place of 02 tells them
    // apart.
    EXPECT_EQ(At(CFONB(kQLMTelePrelevements, Rows({small}))[1], 1, 4), "0608");

    // Bills of exchange have their own layout: records are numbered from 1 through the total, the
    // header date has a two-digit year, and amounts take 12 positions instead of 16.
    const std::vector<std::string> lcr = CFONB(kQLMTeleLCR, Rows({expense}));
    ASSERT_EQ(lcr.size(), 3u);
    EXPECT_EQ(At(lcr[0], 1, 12), "036000000001");
    EXPECT_EQ(At(lcr[0], 25, 30), "050324");
    EXPECT_EQ(At(lcr[0], 55, 78), "SOCIETE GENERALE        ");
    EXPECT_EQ(At(lcr[0], 79, 81), "30E");
    // The 9 digits of the company and the 5 of the establishment form one number, followed by a
    // space and the reference, which is set to the left here.
    EXPECT_EQ(At(lcr[0], 135, 160), "12345678900012 123        ");
    EXPECT_EQ(At(lcr[1], 5, 12), "00000002");
    // A code shorter than ten characters is filled with zeros on its left.
    EXPECT_EQ(At(lcr[1], 21, 30), "0000411DUP");
    EXPECT_EQ(At(lcr[1], 103, 114), "000000123450");
    // Two dates of six digits side by side: 31 March 2024, then 15 March 2025.
    EXPECT_EQ(At(lcr[1], 119, 130), "310324150325");
    EXPECT_EQ(At(lcr[1], 142, 150), "987654321");
    // This third party has no code of its own, so the first ten letters of its name take the
    // place; a record with a code shows that code instead.
    EXPECT_EQ(At(lcr[1], 151, 160), "BOULANGERI");
    EXPECT_EQ(At(lcr[2], 5, 12), "00000003");
    for (const std::string& r : lcr)
        EXPECT_EQ(r.size(), 160u);
}

TEST(QLMPaymentFormats, BankTextsKeepToTheBanksCharacterSet)
{
    // Mac Roman: é 0x8E, ß 0xA7, œ 0xCF, € 0xDB.
    EXPECT_EQ(QLMCFONBWriter::BankText("Soci\x8Et\x8E G\x8En\x8Erale", 24), "SOCIETE GENERALE        ");
    EXPECT_EQ(QLMCFONBWriter::BankText("S.A.R.L. Dupont (Paris)", 24), "SARL DUPONT PARIS       ");
    // The cut comes after the spelling: STRASSE has seven letters and loses its last. The literal
    // is split because the e would otherwise be read as part of the hexadecimal escape.
    EXPECT_EQ(QLMCFONBWriter::BankText("Stra\xA7" "e", 6), "STRASS");
    // The ligature becomes two letters, while the space, the euro sign and the tab each count for
    // one space.
    EXPECT_EQ(QLMCFONBWriter::BankText("C\xCFur \xDB\t1", 9), "COEUR   1");
    // The same bytes under both sets: CFONB puts them in capitals and SEPA keeps the case. A
    // control character becomes a space in each.
    EXPECT_EQ(QLMBankText("\x8E" "a\x01", QLMBankCharset::kCFONB), "EA ");
    EXPECT_EQ(QLMBankText("\x8E" "a\x01&", QLMBankCharset::kSEPA), "ea +");
    // Mac Roman ﬁ 0xDE, ﬂ 0xDF.
    EXPECT_EQ(QLMBankText("\xDEn \xDF" "eur", QLMBankCharset::kSEPA), "fin fleur");
    EXPECT_EQ(QLMBankText("\xDEn \xDF" "eur", QLMBankCharset::kCFONB), "FIN FLEUR");
}

TEST_F(QLMPaymentFilesTest, CFONBTextsHoldOnlyTheLayoutsSet)
{
    SetEmetteur("123456");
    UserTiers record = MakeTiers();
    record.SetText(UserTiers::banqueName, CPUTF8ToMacRomanBytes("Crédit d'Île-de-France & Co"));
    record.SetText(UserTiers::code, CPUTF8ToMacRomanBytes("Weiß;\"2\""));
    const ResID tiers = AddTiers("Müller & Weiß SAS", record);
    const std::string label = CPUTF8ToMacRomanBytes("Œuvre — « l'été » \"x\"; #1 *().,/+-:");
    // The label, the document number, the code, the name and the bank's name each carry characters
    // outside the set, since they are written to separate fields.
    const uint32_t op = Add(label.c_str(), -12.0, Day(1, 3, 2024), kOpPrevu, [&](Operation& o) {
        o.Set(Operation::tiers, tiers);
        o.SetText(Operation::noPiece, CPUTF8ToMacRomanBytes("n°4;b'c"));
    });
    const std::vector<std::string> transfers = CFONB(kQLMTeleVirements, Rows({op}));
    ASSERT_EQ(transfers.size(), 3u);
    EXPECT_EQ(At(transfers[1], 19, 30), "N 4 B C     ");
    EXPECT_EQ(At(transfers[1], 31, 54), "MULLER   WEISS SAS      ");
    // The hyphens stay but the apostrophe and the ampersand become spaces, and the 24 positions
    // end just before Co.
    EXPECT_EQ(At(transfers[1], 55, 78), "CREDIT D ILE-DE-FRANCE  ");
    EXPECT_EQ(At(transfers[1], 119, 149), "OEUVRE     L ETE    X    1     ");
    const std::vector<std::string> lcr = CFONB(kQLMTeleLCR, Rows({op}));
    ASSERT_EQ(lcr.size(), 3u);
    // The semicolon and the opening quote give two spaces before the 2, and the closing quote
    // gives one after it.
    EXPECT_EQ(At(lcr[1], 151, 160), "WEISS  2  ");
    // These four marks each leave a space, unlike the full stop and parentheses, which vanish.
    EXPECT_EQ(QLMCFONBWriter::BankText("A&B\"C'D;E", 9), "A B C D E");
}

// ---- The file

TEST_F(QLMPaymentFilesTest, AFileIsWrittenWholeOrNotAtAll)
{
    const QLMPaymentRows rows = Rows({AddPayment("Loyer", -10.0)});
    OpenList();
    CPPString ref("REM-1");
    const CPFileSpec file = folder.Spec("Virements.xml");
    EXPECT_TRUE(list->WriteVirementsFile(file, rows, ref, Day(5, 3, 2024)));
    // The account starts with a 13-character emitter, so the file is SEPA whatever its name; the
    // extension does not decide.
    EXPECT_NE(CPReadTextFile(folder.Path() / "Virements.xml").find("<CstmrCdtTrfInitn>"), std::string::npos);

    SetEmetteur("123456");
    const CPFileSpec text = folder.Spec("Virements.txt");
    // The list was opened before the emitter changed, and it still follows the new one.
    list->WriteVirementsFile(text, rows, ref, Day(5, 3, 2024));
    // A header, one detail and a total, each 160 characters and a two-character line end.
    EXPECT_EQ(CPReadTextFile(folder.Path() / "Virements.txt").size(), 3u * 162u);

    // A whole file that cannot take the place of the target (a folder of that
    // name): the error leaves, and no temporary stays beside it.
    const std::filesystem::path blocked = folder.Path() / "blocked";
    // A folder that bears the target's name makes the last step fail, after the records have been
    // prepared.
    std::filesystem::create_directories(blocked / "LCR.txt");
    EXPECT_THROW(list->WriteLCRFile(folder.Spec("blocked/LCR.txt"), rows, ref, Day(5, 3, 2024), Day(6, 3, 2024)),
                 CPException);
    // The single entry left is the LCR.txt folder itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(blocked), std::filesystem::directory_iterator()), 1);
    // Nor is anything written where the folder is missing; the user reads why.
    presenter.shown.clear();
    EXPECT_THROW(list->WriteVirementsFile(folder.Spec("missing/V.xml"), rows, ref, Day(5, 3, 2024)), CPException);
    // The writer does not create the folder it was asked to write in.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
    EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                   "Le dossier de destination de V.xml n'existe pas.")});
}

TEST_F(QLMPaymentFilesTest, ProposedFilesFollowTheFormatWritten)
{
    // The prompt and name are held in UTF-8 here and the choice is converted before comparing,
    // since it holds Mac Roman Pascal strings.
    struct Case {
        int16_t kind;
        bool sepa;
        const char* prompt;
        const char* name;
        OSType type;
    };
    const Case cases[] = {
        {1, true, "Fichier de télétransmission de virements SEPA :", "Virements 15-03-25.xml", CPFourCC("XML ")},
        {1, false, "Fichier de télétransmission de virements au format AFB-CFONB :", "Virements 15-03-25.txt", CPFourCC("TEXT")},
        {2, true, "Fichier de télétransmission de prélèvements SEPA :", "Prélèvements 15-03-25.xml", CPFourCC("XML ")},
        {2, false, "Fichier de télétransmission de prélèvements au format AFB-CFONB :", "Prélèvements 15-03-25.txt",
         CPFourCC("TEXT")},
        {3, true, "Fichier de télétransmission de LCR au format AFB-CFONB :", "LCR 15-03-25.txt", CPFourCC("TEXT")},
    };
    for (const Case& c : cases) {
        QLMPaymentFileChoice choice;
        // For bills of exchange the sepa argument has no effect: the last case passes true and
        // still expects the CFONB prompt and a text file.
        QLMGetPaymentFileChoice(c.kind, c.sepa, Day(15, 3, 2025), choice);
        EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(choice.prompt)), c.prompt);
        EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(choice.name)), c.name);
        // The file type has to agree with the extension: XML for the SEPA files, TEXT for the
        // others.
        EXPECT_EQ(choice.type, c.type) << c.name;
    }
}

} // namespace

}  // namespace file_qlm_payment_files_test
