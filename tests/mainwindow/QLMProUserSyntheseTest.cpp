// The summary of the business year: the fiscal year around today, the months
// of the result accounts (VAT left out, splits in their own months, the
// nearest year of a month), the balances and outstanding amounts of open and
// closed accounts, the lock of another password, the cache and the shifts of
// the fiscal-year end.
#include "account/QLMCompteMessages.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "mainwindow/group/summary/QLMProUserSynthese.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace file_qlm_pro_user_synthese_test {

namespace {

// Keeps the tests independent of the real date. With the end set to 30 June 2025 by the fixture,
// 15 March 2025 falls in the year from July 2024 to June 2025, and the year before it runs from
// July 2023 to June 2024.
struct FixedClock : QLMSyntheseClock {
    CPDate Today() const override { return today; }
    CPDate today = CPMakeDate(15, 3, 2025);
};

// Counts the walks of its operations.
class CountingCompte : public QLMTestCompte {
public:
    using QLMTestCompte::QLMTestCompte;
    // A walk starts with its first operation, so counting these calls counts the walks. A test
    // that calls this method itself adds to the count too.
    bool GetFirstOperation(Operation& out, uint32_t& position) override
    {
        ++walks;
        return QLMTestCompte::GetFirstOperation(out, position);
    }
    int walks = 0;
};

class Synthese : public ::testing::Test {
protected:
    // The group is built from the temporary folder's path and from Services(), which hands out the
    // container's address, so temp and container must stay declared before group.
    Synthese() : group(Services(), (temp.Path() / "Société.soc").string())
    {
        group.OpenFile();
        // Currency 1, at a rate of 1, is added just when the opened group lacks it.
        if (!group.GetDevisesSet()->HasResource(1))
            AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
        SetEnd(CPMakeDate(30, 6, 2025));
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        return services;
    }
    void SetEnd(CPDate end)
    {
        // The whole preferences are read, one field is changed and all are written back, so the
        // other fields, such as the currency, keep their values.
        QLMUserImmosPrefs immos;
        group.GetImmosPrefs(immos);
        immos.Set(QLMUserImmosPrefs::finExercice, end);
        group.SetImmosPrefs(immos);
    }
    CPDate End() const
    {
        QLMUserImmosPrefs immos;
        group.GetImmosPrefs(immos);
        return immos.Get(QLMUserImmosPrefs::finExercice);
    }
    // A result account of the group of that type, its record's stored cleared amount; opened when asked.
    CountingCompte& AddCompte(const char* name, uint8_t type, bool open, double storedPointe = 0)
    {
        // The accounts are held by pointer, so the reference returned stays valid when a later
        // call makes the vector grow.
        comptes.push_back(std::make_unique<CountingCompte>(&container, &group, name));
        CountingCompte& compte = *comptes.back();
        compte.fFolder = temp.Path().string() + "/";
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        // A one-byte file, so that the account's path exists on disk.
        std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
        // The container finds the account object by this path, so the entry must be there before
        // OpenCompte below.
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        const ResID id = group.AddCompte(spec, 0);
        int16_t position = 0;
        // AddCompte gives an id, while records are read and written by position, hence the
        // conversion.
        EXPECT_TRUE(group.GetCompteIndexById(id, position));
        UserCompte record;
        EXPECT_TRUE(group.ReadCompteRecord(position, record));
        record.Set(UserCompte::type, type);
        record.Set(UserCompte::bilan, 1);
        MontantSet sums;
        // The stored cleared amount. The summary takes it for an account whose operations it does
        // not walk, such as one that is closed or locked.
        sums.Set(0, 0, storedPointe);
        record.Set(UserCompte::sums, sums);
        group.WriteCompteRecord(position, record);
        // Kept in step with comptes: positions[i] is the record of comptes[i], which is what
        // SetRecordPassword relies on.
        positions.push_back(position);
        if (open)
            container.OpenCompte(spec, false, false);
        return compte;
    }
    // The index is the order in which AddCompte was called, not the record's position in the
    // group. The password is stored scrambled and flagged as such by crypt. A failed ASSERT leaves
    // this helper but not the test that called it.
    void SetRecordPassword(size_t index, const char* password)
    {
        UserCompte record;
        ASSERT_TRUE(group.ReadCompteRecord(positions[index], record));
        Str255 plain, scrambled;
        CPScramblePString(CPUTF8StringToPString(password, plain), 1, scrambled);
        record.Set(UserCompte::hasPassword, 1);
        record.Set(UserCompte::crypt, 1);
        record.SetText(UserCompte::password, CPPStringView(scrambled));
        group.WriteCompteRecord(positions[index], record);
    }
    // The tests use type 2 for income and type 1 for expenses; the type decides in which column of
    // a month an amount is counted.
    static ResID AddCategorie(QLMCompte& compte, const char* name, uint8_t type)
    {
        Categorie categorie;
        InitCategorie(categorie);
        categorie.Set(Categorie::type, type);
        return AddGroupRecord(*compte.GetCategoriesSet(), name, categorie);
    }
    static ResID AddTiers(QLMCompte& compte, const char* name, uint8_t type, const char* number = "")
    {
        UserTiers tiers;
        InitUserTiers(tiers);
        tiers.Set(UserTiers::type, type);
        tiers.SetText(UserTiers::noCompte, std::string_view(number));
        return AddGroupRecord(*compte.GetTiersSet(), name, tiers);
    }
    static ResID AddMode(QLMCompte& compte, const char* name, uint8_t type, bool deferred)
    {
        Mode mode;
        InitMode(mode);
        mode.Set(Mode::type, type);
        // This is a local copy, so it has to be set back into the mode after the changes, or they
        // are lost.
        ModeTypeInfo debit = mode.Get(Mode::debitModeType);
        debit.Set(ModeTypeInfo::Enabled, deferred ? 1 : 0);
        debit.Set(ModeTypeInfo::ModeType, deferred ? 2 : 0);
        mode.Set(Mode::debitModeType, debit);
        return AddGroupRecord(*compte.GetModesSet(), name, mode);
    }
    // The tests fill this by position, so the order of the fields matters. What is left out gives
    // a cleared operation without VAT, category, payment mode or third party.
    struct Op {
        CPDate date;
        // The month the operation counts in, which may differ from that of its date. Its year is
        // the one that brings it nearest to the date: month 12 on 2 January 2025 means December
        // 2024.
        int16_t mois;
        double montant;
        double tva = 0;
        ResID categorie = 0;
        uint8_t status = kOpPointe;
        ResID mode = 0;
        ResID tiers = 0;
    };
    static uint32_t AddOp(QLMCompte& compte, const Op& o)
    {
        Operation op;
        InitOperation(op);
        op.Set(Operation::date, o.date);
        op.Set(Operation::mois, o.mois);
        op.Set(Operation::montant, o.montant);
        op.Set(Operation::montantTva, o.tva);
        op.Set(Operation::categorie, int16_t(o.categorie));
        op.Set(Operation::status, o.status);
        op.Set(Operation::mode, int16_t(o.mode));
        op.Set(Operation::tiers, int16_t(o.tiers));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        // The position identifies the operation afterwards, for instance to add a split to it.
        return position;
    }
    // The company of the example: "Banque" open, "Caisse" closed with 179.40 stored.
    void BuildCompany()
    {
        CountingCompte& banque = AddCompte("Banque", 1, true);
        MontantSet report;
        // The opening balance, which is part of the bank's cleared and committed balances.
        report.Set(0, 0, 1000.0);
        banque.SetReport(report);
        const ResID ventes = AddCategorie(banque, "Ventes", 2), achats = AddCategorie(banque, "Achats", 1);
        const ResID cheque = AddMode(banque, "Chèque", 1, false), carte = AddMode(banque, "Carte", 2, true);
        const ResID dupont = AddTiers(banque, "Dupont SA", 1), interne = AddTiers(banque, "Virement", 4, "580000");
        // 1200 with 200 of VAT gives January a receipt of 1000, while the balance takes the full
        // 1200.
        AddOp(banque, {CPMakeDate(10, 1, 2025), 1, 1200.0, 200.0, ventes});
        // Dated January but counted in December 2024, as -250 once the VAT is out. The committed
        // balance takes the full -300.
        AddOp(banque, {CPMakeDate(2, 1, 2025), 12, -300.0, -50.0, achats, kOpEngage, cheque});
        AddOp(banque, {CPMakeDate(20, 3, 2025), 3, 500.0, 0, ventes, kOpPrevu, 0, dupont});
        // September 2025 lies after the year's end in June, so these 700 appear neither in the
        // months nor in the customers' outstanding amount.
        AddOp(banque, {CPMakeDate(5, 9, 2025), 9, 700.0, 0, ventes, kOpPrevu, 0, dupont});
        // April 2024 belongs to the previous fiscal year, yet the amount is cleared and so is part
        // of today's balance.
        AddOp(banque, {CPMakeDate(15, 4, 2024), 4, 800.0, 0, ventes});
        // A transfer without a category: it lowers the committed balance by 100 but enters neither
        // February's result nor the outstanding payments.
        AddOp(banque, {CPMakeDate(1, 2, 2025), 2, -100.0, 0, 0, kOpEngage, cheque, interne});
        AddOp(banque, {CPMakeDate(20, 2, 2025), 2, -45.5, 0, achats, kOpEngage, carte});
        // Being closed, it has no operations to walk, and its stored amount serves as both its
        // cleared and its committed balance.
        AddCompte("Caisse", 5, false, 150.0 + 29.4);
    }
    SyntheseData Data(QLMProUserSynthese& model)
    {
        SyntheseData data;
        EXPECT_TRUE(model.GetData(data));
        return data;
    }

    CPTemporaryFolder temp;
    QLMTestUserContainer container;
    QLMTestUserFile group;
    std::vector<std::unique_ptr<CountingCompte>> comptes;
    std::vector<int16_t> positions;
    FixedClock clock;
};

TEST(SyntheseExercice, TheFiscalYearIsTheOneThatHoldsToday)
{
    const CPDate today = CPMakeDate(15, 3, 2025);
    const struct {
        int16_t endMonth;
        uint16_t firstMonth, firstYear, lastMonth, lastYear;
    } cases[] = {
        {12, 1, 2025, 12, 2025}, {2, 3, 2025, 2, 2026}, {3, 4, 2024, 3, 2025}, {6, 7, 2024, 6, 2025},
    };
    for (const auto& c : cases) {
        SyntheseData data;
        // Only the month of the end date matters here, not its year 2019; day 28 exists in each
        // month. With today in March 2025, an end in February has passed, giving March 2025 to
        // February 2026, while an end in March is still running, giving April 2024 to March 2025.
        QLMProUserSynthese::ComputeExercice(CPMakeDate(28, c.endMonth, 2019), today, data);
        EXPECT_EQ(data.firstMonth, c.firstMonth) << c.endMonth;
        EXPECT_EQ(data.firstYear, c.firstYear) << c.endMonth;
        EXPECT_EQ(data.lastMonth, c.lastMonth) << c.endMonth;
        EXPECT_EQ(data.lastYear, c.lastYear) << c.endMonth;
    }
}

TEST_F(Synthese, TheCompanyOfTheExample)
{
    BuildCompany();
    QLMProUserSynthese model(group, clock);
    const SyntheseData d = Data(model);
    EXPECT_EQ(d.firstMonth, 7);
    EXPECT_EQ(d.firstYear, 2024);
    // MonthN takes the calendar month, not the place in the fiscal year, so the rows run from 7
    // over 12 to 6. The running total goes -250, then +1000 = 750, -45.5 = 704.5 and +500 =
    // 1204.5, and stays there in months without operations.
    const struct {
        int16_t month;
        double result, cumul;
    } months[] = {{7, 0, 0},          {11, 0, 0},           {12, -250, -250},      {1, 1000, 750},
                  {2, -45.5, 704.5},  {3, 500, 1204.5},     {6, 0, 1204.5}};
    for (const auto& m : months) {
        EXPECT_DOUBLE_EQ(d.MonthN(m.month).resultat, m.result) << m.month;
        EXPECT_DOUBLE_EQ(d.MonthN(m.month).cumul, m.cumul) << m.month;
    }
    EXPECT_DOUBLE_EQ(d.MonthN(1).recettes, 1000.0);
    EXPECT_DOUBLE_EQ(d.MonthN(12).depenses, -250.0);
    EXPECT_DOUBLE_EQ(d.totalN.recettes, 1500.0);
    EXPECT_DOUBLE_EQ(d.totalN.depenses, -295.5);
    EXPECT_DOUBLE_EQ(d.totalN.resultat, 1204.5);
    EXPECT_DOUBLE_EQ(d.totalN.cumul, 1204.5);
    EXPECT_DOUBLE_EQ(d.MonthN1(4).recettes, 800.0);
    EXPECT_DOUBLE_EQ(d.MonthN1(4).resultat, 800.0);
    EXPECT_DOUBLE_EQ(d.totalN1.resultat, 800.0);
    // The opening 1000 plus the cleared 1200 and 800. The committed balance below also takes -300,
    // -100 and -45.5, which makes 2554.5; planned operations are in neither.
    EXPECT_DOUBLE_EQ(d.liquidites.pointe, 3000.0);
    EXPECT_DOUBLE_EQ(d.liquidites.engage, 2554.5);
    EXPECT_DOUBLE_EQ(d.especes.pointe, 179.4);
    EXPECT_DOUBLE_EQ(d.especes.engage, 179.4);
    // Just the planned 500 of March.
    EXPECT_DOUBLE_EQ(d.encoursClients, 500.0);
    EXPECT_DOUBLE_EQ(d.encoursFournisseurs, 0.0);
    EXPECT_DOUBLE_EQ(d.encoursEncaissements, 0.0);
    // The cheque of -300 and the card payment of -45.5, VAT included. The card payment is counted
    // again in the cards' figure below.
    EXPECT_DOUBLE_EQ(d.encoursDecaissements, -345.5);
    EXPECT_DOUBLE_EQ(d.encoursCartes, -45.5);
    EXPECT_EQ(d.locked, 0);
}

TEST_F(Synthese, SplitsCountInTheirOwnMonthsAndTheNonBankTypeAddsNoBalanceButItsCards)
{
    CountingCompte& compte = AddCompte("Hors banque", 7, true);
    const ResID ventes = AddCategorie(compte, "Ventes", 2), loyer = AddCategorie(compte, "Loyer", 1);
    const ResID carte = AddMode(compte, "Carte", 2, true);
    const uint32_t position = AddOp(compte, {CPMakeDate(10, 1, 2025), 1, 1000.0, 0, ventes, kOpEngage, carte});
    SousOperation split;
    InitSousOperation(split);
    split.Set(SousOperation::montant, 300.0);
    split.Set(SousOperation::categorie, int16_t(loyer));
    split.Set(SousOperation::mois, 2);
    uint32_t splitPosition = 0;
    compte.AddSousOperation(position, split, splitPosition);
    QLMProUserSynthese model(group, clock);
    const SyntheseData d = Data(model);
    // The operation's own part is what the split leaves; the split counts in February, as an expense.
    EXPECT_DOUBLE_EQ(d.MonthN(1).recettes, 700.0);
    // The category's type puts the split among the expenses whatever its sign, so a positive 300
    // stays +300 there.
    EXPECT_DOUBLE_EQ(d.MonthN(2).depenses, 300.0);
    EXPECT_DOUBLE_EQ(d.liquidites.pointe + d.especes.pointe, 0.0);
    // The operation is committed and not cleared, yet an account of this type adds nothing here.
    EXPECT_DOUBLE_EQ(d.encoursEncaissements, 0.0);
    // Its card payments still count.
    EXPECT_DOUBLE_EQ(d.encoursCartes, 1000.0);
}

TEST_F(Synthese, AnotherPasswordLocksExactlyAndAnotherCurrencyIsConverted)
{
    group.password = "Secret";
    CountingCompte& locked = AddCompte("Privé", 1, true, 40.0);
    // Differs from the group's "Secret" in the case of one letter alone, which is enough to lock
    // the account.
    SetRecordPassword(0, "secret");
    const ResID ventes = AddCategorie(locked, "Ventes", 2);
    AddOp(locked, {CPMakeDate(10, 1, 2025), 1, 500.0, 0, ventes});
    AddDevise(group, "USD", 0.9, 1.0);
    CountingCompte& dollars = AddCompte("Dollars", 1, true);
    dollars.SetDevise(DeviseCode::FromText("USD"));
    const ResID ventesUsd = AddCategorie(dollars, "Ventes", 2);
    AddOp(dollars, {CPMakeDate(12, 1, 2025), 1, 100.0, 0, ventesUsd});
    QLMProUserSynthese model(group, clock);
    SyntheseData d = Data(model);
    EXPECT_EQ(d.locked, 1);
    // The account is open, but being locked its operations are not read: its 500 is missing from
    // January and its stored 40 stands in the balance.
    EXPECT_EQ(locked.walks, 0);
    // The locked account's stored 40.00, the dollars' 100.00 at 0.9; January has only the dollars.
    EXPECT_DOUBLE_EQ(d.liquidites.pointe, 130.0);
    EXPECT_DOUBLE_EQ(d.MonthN(1).recettes, 90.0);

    SetRecordPassword(0, "Secret");
    // This model was never told to listen, so the message is handed to it directly; it makes the
    // model drop its kept figures and compute again.
    model.ListenToMessage(&group, kQLMUserMessage, kUserImmosChanged, nullptr);
    d = Data(model);
    EXPECT_EQ(d.locked, 0);
    // The 500 of the account now unlocked plus the 90 from the dollars.
    EXPECT_DOUBLE_EQ(d.MonthN(1).recettes, 590.0);
}

TEST_F(Synthese, ListeningOpensTheClosedResultAccountsAndClosingAllOpensNothing)
{
    BuildCompany();
    CountingCompte& banque = *comptes[0];
    CountingCompte& caisse = *comptes[1];
    QLMProUserSynthese model(group, clock);
    // BuildCompany has already opened "Banque", so the one opening expected from StartListening is
    // that of "Caisse".
    const int before = container.openings;
    model.StartListening();
    // The first showing counts the operations of every result account, the closed one opened for it.
    EXPECT_TRUE(caisse.IsOpen());
    EXPECT_EQ(container.openings, before + 1);
    EXPECT_TRUE(banque.HasListener(&model));
    EXPECT_TRUE(caisse.HasListener(&model));
    Data(model);
    // Taken once the figures are there, so that the next call to Data shows whether they come from
    // the cache.
    const int walks = banque.walks;
    Data(model);
    EXPECT_EQ(banque.walks, walks);
    Operation op;
    uint32_t position = 0;
    // This call is itself counted as a walk. Together with the one that computes the figures again
    // it makes the two expected below.
    ASSERT_TRUE(banque.GetFirstOperation(op, position));
    op.Set(Operation::montant, 1300.0);
    // The model listens to the account, so the change alone makes its figures invalid. The VAT of
    // 200 is unchanged, hence 1300 - 200 = 1100 for January.
    banque.ChangeOperation(position, op);
    EXPECT_FALSE(model.IsValid());
    const SyntheseData d = Data(model);
    EXPECT_EQ(banque.walks, walks + 2);
    EXPECT_DOUBLE_EQ(d.MonthN(1).recettes, 1100.0);

    // While the application closes every account, a message opens none again; after, it does.
    caisse.Close();
    // Read after "Caisse" is closed, so there is an account that could be opened again.
    const int openings = container.openings;
    // Container message 4 holds back the opening of accounts until message 5 releases it. The
    // group's message in between must leave the count as it is, and the one after message 5 opens
    // "Caisse" again.
    model.ListenToMessage(nullptr, kQLMContainerMessage, 4, nullptr);
    model.ListenToMessage(&group, kQLMUserMessage, kUserCompteClosing, nullptr);
    EXPECT_EQ(container.openings, openings);
    model.ListenToMessage(nullptr, kQLMContainerMessage, 5, nullptr);
    model.ListenToMessage(&group, kQLMUserMessage, kUserCompteAdded, nullptr);
    EXPECT_EQ(container.openings, openings + 1);
}

TEST_F(Synthese, TheEndMovesAMonthWithinTheYearOfToday)
{
    QLMProUserSynthese model(group, clock);
    struct Recorder : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
        {
            // Both codes are compared, so the group's other messages are not counted.
            if (code == kQLMUserMessage && subCode == kUserImmosChanged)
                ++changes;
        }
        int changes = 0;
    } recorder;
    group.AddListener(&recorder);
    QLMUserImmosPrefs immos;
    group.GetImmosPrefs(immos);
    // A value unlike the default, to show that moving the end leaves the other preferences alone.
    immos.Set(QLMUserImmosPrefs::devise, DeviseCode::FromText("CHF"));
    group.SetImmosPrefs(immos);
    // The new end is the last day of the neighbouring month, in the calendar year of today
    // whatever year it had. January 2025 moved back gives 31 December 2025, and June 2026 moved
    // forward gives 31 July 2025.
    const struct {
        bool back;
        CPDate from, to;
    } cases[] = {
        {true, CPMakeDate(30, 6, 2025), CPMakeDate(31, 5, 2025)},
        {true, CPMakeDate(31, 1, 2025), CPMakeDate(31, 12, 2025)},
        {false, CPMakeDate(30, 11, 2025), CPMakeDate(31, 12, 2025)},
        {false, CPMakeDate(31, 12, 2024), CPMakeDate(31, 1, 2025)},
        {false, CPMakeDate(30, 6, 2026), CPMakeDate(31, 7, 2025)},
    };
    for (const auto& c : cases) {
        SetEnd(c.from);
        // Read after SetEnd, which changes the preferences too, so that just the shift's own
        // single message is counted.
        const int before = recorder.changes;
        c.back ? model.ShiftExerciceEndBack() : model.ShiftExerciceEndForward();
        EXPECT_EQ(CPCompareDays(End(), c.to), 0) << c.back << " " << CPGetDay(c.from) << "/" << CPGetMonth(c.from);
        EXPECT_EQ(recorder.changes, before + 1);
        group.GetImmosPrefs(immos);
        EXPECT_EQ(immos.Get(QLMUserImmosPrefs::devise), DeviseCode::FromText("CHF"));
    }
}

TEST_F(Synthese, CommandsNobodyAnswersAreNotHandled)
{
    QLMProUserSynthese model(group, clock);
    bool enabled = false, marked = false;
    // A command that neither the model nor what it passes commands to knows must come back as
    // false from both calls.
    EXPECT_FALSE(model.GetCommandStatus(31999, enabled, marked));
    EXPECT_FALSE(model.DoCommand(31999));
}

} // namespace

} // namespace file_qlm_pro_user_synthese_test
