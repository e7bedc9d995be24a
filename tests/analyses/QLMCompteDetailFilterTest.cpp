// The detail filter base and the account filters on a recording detail list:
// the rows of VAT and sub-operations, the tests of months, cheque books,
// statements, dates and allocations, the balance rows and the closing.
#include "analyses/QLMCompteDetailFilter.h"
#include "group/QLMUserServices.h"
#include "records/Categorie.h"
#include "records/OperationRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailRecorder.h"

namespace QLMCompteDetailFilterTest {

namespace {

// Stores operations in the account `courant`, opens a filter over it in a recorder and compares
// the rows that come out, by kind and amount; add-ons and some filters are asked directly through
// AcceptsOperation. Rows can come from the load at Open or from a later change to the account, so
// several tests open the detail first and write afterwards. The same broadcaster is given to the
// filters and, in the closing test, carries the message that makes one of them close its detail.
class CompteDetailFilterTest : public QLMTwoAccountsInOneGroup {
protected:
    // An operation added to the account, read back as stored.
    uint32_t Add(Operation op, QLMTestCompte* compte = nullptr)
    {
        uint32_t position = 0;
        (compte ? *compte : courant).AddOperation(op, position, false);
        return position;
    }
    // Looks in `courant` whatever account Add wrote to, so a position obtained for `carte` must
    // not be passed here.
    Operation Read(uint32_t position)
    {
        Operation op;
        courant.ReadOperation(position, op);
        return op;
    }
    // The parent is read again on each call, so a second sub-operation starts from the parent as
    // stored after the first. The allocation is set explicitly, 0 meaning none.
    void AddSous(uint32_t position, double montant, ResID affectation = 0)
    {
        SousOperation s = MakeSousOp(Read(position), montant);
        s.Set(SousOperation::affectation, affectation);
        uint32_t sPosition = 0;
        courant.AddSousOperation(position, s, sPosition);
    }
    // The `mois` field is set apart from the date and stays 3 unless given, so an operation dated
    // in April needs a 4 for the two to agree. Status 0 is planned and 2 cleared; a `pointe` of 0
    // means no cleared date.
    static Operation Op(double montant, CPDate date, int16_t mois = 3, uint8_t status = 1, CPDate pointe = 0)
    {
        Operation op = MakeOp("x", montant, status, date, pointe);
        op.Set(Operation::mois, mois);
        return op;
    }
    std::string Description(QLMDetailFilter& filter, bool longOne = false)
    {
        Str255 text;
        longOne ? filter.GetLongDescription(text) : filter.GetDescription(text);
        return std::string(CPPStringView(text));
    }

    CPBroadcaster application;
};

// The operation is 120 with 20 of VAT in it. The first flag splits the VAT off, and the basis
// picks the parts: 2 gives both 100 and 20, 0 the 100 without tax, 1 the 20 alone.
TEST_F(CompteDetailFilterTest, VatAndSubOperationRows)
{
    Operation vat = Op(120, Day(10, 3, 24));
    vat.Set(Operation::montantTva, 20.0);
    Add(vat);
    struct Case {
        uint8_t basis;
        std::vector<double> amounts, tva;
    };
    for (const Case& c : {Case{2, {100}, {20}}, Case{0, {100}, {}}, Case{1, {}, {20}}}) {
        QLMDetailRecorder detail;
        detail.Open(std::make_unique<QLMCompteDetailFilter>(courant, true, false, 7, 2, c.basis, &application));
        EXPECT_EQ(detail.Amounts(kDetailOperation), c.amounts) << int(c.basis);
        EXPECT_EQ(detail.Amounts(kDetailOperationTva), c.tva) << int(c.basis);
        EXPECT_EQ(detail.loudAdds, 0); // a load adds quietly
    }
    // Without split VAT, basis 1 has nothing to show.
    QLMDetailRecorder none;
    none.Open(std::make_unique<QLMCompteDetailFilter>(courant, false, false, 7, 2, 1, &application));
    EXPECT_TRUE(none.rows.empty());
}

// An operation with sub-operations keeps a row only for what they leave over: 100 - 60 - 40 = 0
// gives none, 100 - 60 = 40 gives a row of 40.
TEST_F(CompteDetailFilterTest, SplitOperationsGiveTheirSubOperationsRows)
{
    const uint32_t whole = Add(Op(100, Day(10, 3, 24)));
    AddSous(whole, 60);
    AddSous(whole, 40);
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMCompteDetailFilter>(courant, false, true, 7, 2, 2, &application));
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{});
    EXPECT_EQ(detail.Amounts(kDetailSousOperation), (std::vector<double>{60, 40}));

    // Added only after the checks on the first recorder, which is still open on the account; the
    // second recorder starts from a fresh load of both operations.
    const uint32_t part = Add(Op(100, Day(11, 3, 24)));
    AddSous(part, 60);
    QLMDetailRecorder second;
    second.Open(std::make_unique<QLMCompteDetailFilter>(courant, false, true, 7, 2, 2, &application));
    EXPECT_EQ(second.Amounts(kDetailOperation), std::vector<double>{40});
    // Without split sub-operations, the operations alone, whole.
    QLMDetailRecorder whole2;
    whole2.Open(std::make_unique<QLMCompteDetailFilter>(courant, false, false, 7, 2, 2, &application));
    EXPECT_EQ(whole2.Amounts(kDetailOperation), (std::vector<double>{100, 100}));
    EXPECT_TRUE(whole2.Amounts(kDetailSousOperation).empty());
}

// States are passed as a mask with one bit per status: 4 takes status 2 alone, 1 takes status 0,
// and 7 takes 0 to 2.
TEST_F(CompteDetailFilterTest, TinyAmountsGiveNoRowAndStatesFollowChanges)
{
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMCompteDetailFilter>(courant, false, false, 4, 2, 2, &application));
    const uint32_t tiny = Add(Op(0.00005, Day(10, 3, 24), 3, 2));
    Operation changed = Read(tiny);
    changed.SetText(Operation::libelle, std::string_view("autre"));
    // Changing or deleting an operation that has no row must not ask the detail to remove one,
    // hence the zero removals below.
    courant.ChangeOperation(tiny, changed);
    courant.DeleteOperation(tiny);
    EXPECT_TRUE(detail.rows.empty());
    EXPECT_EQ(detail.removals, 0);

    // Planned, then cleared: the cleared-only filter gains the row, and loses it back.
    const uint32_t p = Add(Op(-30, Day(10, 3, 24), 3, 0));
    EXPECT_TRUE(detail.rows.empty());
    Operation cleared = Read(p);
    cleared.Set(Operation::status, uint8_t(2));
    courant.ChangeOperation(p, cleared);
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{-30});
    Operation planned = Read(p);
    planned.Set(Operation::status, uint8_t(0));
    courant.ChangeOperation(p, planned);
    EXPECT_TRUE(detail.rows.empty());

    // A state byte of 3 is never accepted.
    QLMCompteDetailFilter all(courant, false, false, 7, 2, 2, &application);
    EXPECT_FALSE(all.AcceptsState(3));
}

// Besides the tax basis, only what narrows the list is named: mask 3 names two states and sign 0
// the expenses, while mask 7 and sign 2 let everything through and leave TTC alone. The octal
// escapes are Mac Roman bytes, \216 being é.
TEST_F(CompteDetailFilterTest, Descriptions)
{
    EXPECT_EQ(Description(*std::make_unique<QLMCompteDetailFilter>(courant, false, false, 3, 0, 2, &application)),
              "Pr\216vu,Engag\216,D\216pense,TTC");
    EXPECT_EQ(Description(*std::make_unique<QLMCompteDetailFilter>(courant, false, false, 7, 2, 2, &application)),
              "TTC");
    QLMTestCompte a(&container, &group, "A");
    QLMCompteBilanMonthDetailFilter month(a, false, 7, 2, 3, 2024, 2, &application);
    EXPECT_EQ(Description(month, true), "A () {D\216tail : TTC, Mars 24}");
    QLMRudavaRoldeDetailFilter reel(courant, false, false, 6, 2, &application);
    // Mask 6, status 1 and 2 together, has a word of its own. An octal escape stops after three
    // digits; a hexadecimal one would take the following e as a digit too.
    EXPECT_EQ(Description(reel), "R\216el");
    QLMCompteMonthsDetailFilter range(courant, false, false, 7, 2, 2, 1, 2024, 6, 2024, &application);
    EXPECT_EQ(Description(range), "TTC, Janvier 24..Juin 24");
    // A category's name comes after the months.
    Categorie categorie;
    InitCategorie(categorie);
    CPPString loyer("Loyer");
    a.GetCategoriesSet()->AddResource(4, loyer.GetPtr(), &categorie, int32_t(sizeof(categorie)));
    // Category 4 comes before month and year here, but after both ends of the range in the filter
    // below. All are plain integers, so a swap would compile.
    QLMCompteBilanCatMonthDetailFilter cell(a, true, 7, 2, 4, 1, 2026, 0, &application);
    EXPECT_EQ(Description(cell, true), "A () {D\216tail : HT, Janvier 26, Loyer}");
    QLMCompteBilanCatMonthsDetailFilter total(a, true, 7, 2, 1, 2024, 6, 2024, 4, 0, &application);
    EXPECT_EQ(Description(total), "HT, Janvier 24..Juin 24, Loyer");
}

// The month field has no year, so the year is the one that brings it closest to the date: month 12
// on 3 January 2024 is one month away in 2023 and eleven in 2024, which makes it December 2023.
TEST_F(CompteDetailFilterTest, MonthsByTheYearNearestTheDate)
{
    Add(Op(-1, Day(3, 1, 24), 12));
    Add(Op(-2, Day(3, 1, 24), 1));
    Add(Op(-3, Day(5, 10, 23), 10));
    Add(Op(-4, Day(5, 11, 23), 11));
    Add(Op(-5, Day(5, 2, 24), 2));
    Add(Op(-6, Day(5, 3, 24), 3));
    QLMDetailRecorder december;
    december.Open(std::make_unique<QLMCompteMonthDetailFilter>(courant, false, false, 7, 2, 2, 12, 2023, &application));
    EXPECT_EQ(december.Amounts(kDetailOperation), std::vector<double>{-1});
    QLMDetailRecorder winter;
    winter.Open(
        std::make_unique<QLMCompteMonthsDetailFilter>(courant, false, false, 7, 2, 2, 11, 2023, 2, 2024, &application));
    // November 2023 to February 2024 leaves out -3 (October) and -6 (March). Rows come in the
    // order the operations were added, not by month: December's -1 stands before November's -4.
    EXPECT_EQ(winter.Amounts(kDetailOperation), (std::vector<double>{-1, -2, -4, -5}));
}

TEST_F(CompteDetailFilterTest, ChequeBooksAndStatements)
{
    // First number 100 and 25 cheques: 100 to 124 belong to the book and 125 is the first outside.
    const ResID book = AddChequier(courant, "AB", 100, 25, 100);
    QLMCompteChequierDetailFilter cheques(courant, book, &application);
    // The prefix matches without regard to case and the rest counts by value, so ab0110 is 110 and
    // belongs; AB99 lies below the range and A1 lacks the full prefix.
    for (auto [number, expected] :
         {std::pair{"ab0110", true}, {"AB124", true}, {"AB125", false}, {"AB99", false}, {"A1", false}, {"", false}}) {
        Operation op = Op(-10, Day(1, 3, 24));
        op.SetText(Operation::noCheque, std::string_view(number));
        EXPECT_EQ(cheques.AcceptsOperation(courant, 1, op), expected) << number;
    }
    const ResID plain = AddChequier(courant, "", 100, 25, 100);
    Operation op = Op(-10, Day(1, 3, 24));
    op.SetText(Operation::noCheque, std::string_view("0105"));
    EXPECT_TRUE(QLMCompteChequierDetailFilter(courant, plain, &application).AcceptsOperation(courant, 1, op));

    Str255 releve;
    CPSetPString(releve, "R12");
    QLMCompteReleveDetailFilter statement(courant, 0, releve, &application);
    struct Case {
        const char* releve;
        uint8_t status, fictive;
        bool expected;
    };
    // Each refused case differs from the accepted one in a single field, so each refusal has one
    // cause. Unlike the cheque prefix, the statement's name must match in case.
    for (const Case& c : {Case{"R12", 2, 0, true}, Case{"r12", 2, 0, false}, Case{"R12", 1, 0, false},
                          Case{"R12", 2, 1, false}}) {
        Operation s = Op(-10, Day(1, 3, 24), 3, c.status);
        s.SetText(Operation::releve, std::string_view(c.releve));
        s.Set(Operation::fictive, c.fictive);
        EXPECT_EQ(statement.AcceptsOperation(courant, 1, s), c.expected) << c.releve << int(c.status);
        EXPECT_FALSE(statement.AcceptsOperation(carte, 1, s)); // another account's operation
    }
}

// Mask 1 keeps the planned -10 and drops the cleared -20. With sign 2 the balance rows are present
// even at zero and stand before the operations.
TEST_F(CompteDetailFilterTest, APlannedTotalShowsAndFollowsItsBalanceRows)
{
    Add(Op(-10, Day(1, 3, 24), 3, 0));
    Add(Op(-20, Day(1, 3, 24), 3, 2));
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMCompteTotalDetailFilter>(courant, false, false, 1, 2, &application));
    EXPECT_EQ(detail.Kinds(), (std::vector<int16_t>{kDetailReportPrevu, kDetailPlusValuePrevu, kDetailOperation}));
    EXPECT_EQ(detail.Amounts(kDetailReportPrevu), std::vector<double>{0});
    EXPECT_EQ(detail.Amounts(kDetailPlusValuePrevu), std::vector<double>{0});

    MontantSet report{};
    report.prevu = 55;
    // A different amount under `pointe` shows that the planned row reads `prevu`: 55 appears, 99
    // does not.
    report.pointe = 99;
    courant.SetReport(report);
    EXPECT_EQ(detail.Amounts(kDetailReportPrevu), std::vector<double>{55});
    auto* totaux = dynamic_cast<QLMTestTotaux*>(courant.GetTotaux());
    ASSERT_NE(totaux, nullptr);
    // Setting the field tells nobody; the call after it is what makes the open detail fetch the 7.
    totaux->valuation.prevu = 7;
    courant.TitresValuationChanged(nullptr);
    EXPECT_EQ(detail.Amounts(kDetailPlusValuePrevu), std::vector<double>{7});
    EXPECT_EQ(detail.rows.size(), 3u);
}

// One receipt and one expense, so that each sign leaves exactly one operation. A zero balance
// gives no row under either sign, whereas 55 shows under both.
TEST_F(CompteDetailFilterTest, ZeroBalanceRowsCountOnNoSide)
{
    Add(Op(30, Day(1, 3, 24), 3, 0));
    Add(Op(-20, Day(1, 3, 24), 3, 0));
    for (const uint8_t sign : {kDetailReceipts, kDetailExpenses}) {
        QLMDetailRecorder detail;
        detail.Open(std::make_unique<QLMCompteTotalDetailFilter>(courant, false, false, 1, sign, &application));
        EXPECT_EQ(detail.Kinds(), std::vector<int16_t>{kDetailOperation}) << int(sign);

        // A balance that becomes non-zero shows, and goes again at zero.
        MontantSet report{};
        report.prevu = 55;
        courant.SetReport(report);
        EXPECT_EQ(detail.Amounts(kDetailReportPrevu), std::vector<double>{55}) << int(sign);
        // Back to zero for the next pass of the loop too, which expects no balance row when it
        // opens its detail.
        courant.SetReport(MontantSet{});
        EXPECT_TRUE(detail.Amounts(kDetailReportPrevu).empty()) << int(sign);
        auto* totaux = dynamic_cast<QLMTestTotaux*>(courant.GetTotaux());
        ASSERT_NE(totaux, nullptr);
        totaux->valuation.prevu = 0;
        courant.TitresValuationChanged(nullptr);
        EXPECT_EQ(detail.Kinds(), std::vector<int16_t>{kDetailOperation}) << int(sign);
    }
}

// A cleared operation is placed by its cleared date: dated 2 April but cleared 15 March it falls
// inside, and the reverse case falls outside. Without a cleared date, the operation's own date
// decides.
TEST_F(CompteDetailFilterTest, TheDatesAddOnTakesTheClearedDate)
{
    QLMDatesFilterAddOn dates(0, Day(31, 3, 24));
    EXPECT_TRUE(dates.AcceptsOperation(courant, 1, Op(-1, Day(2, 4, 24), 4, 2, Day(15, 3, 24))));
    EXPECT_FALSE(dates.AcceptsOperation(courant, 1, Op(-1, Day(15, 3, 24), 3, 2, Day(2, 4, 24))));
    EXPECT_TRUE(dates.AcceptsOperation(courant, 1, Op(-1, Day(31, 3, 24) + 3600, 3)));
    QLMDatesFilterAddOn day(Day(15, 3, 24), Day(15, 3, 24));
    // Bounds work on days, not seconds: one hour after the value of 31 March and eleven hours
    // before that of 15 March both stay inside.
    EXPECT_TRUE(day.AcceptsOperation(courant, 1, Op(-1, Day(15, 3, 24) - 11 * 3600, 3)));
    EXPECT_FALSE(day.AcceptsOperation(courant, 1, Op(-1, Day(16, 3, 24), 3)));

    // A treasury up to a day shows the carried-forward rows; one of a single day does not.
    QLMDetailRecorder upTo, single;
    upTo.Open(std::make_unique<QLMCompteTresorDetailFilter>(courant, false, false, 7, 2, Day(31, 3, 24), false,
                                                            &application));
    single.Open(std::make_unique<QLMCompteTresorDetailFilter>(courant, false, false, 7, 2, Day(31, 3, 24), true,
                                                              &application));
    // No operation has been stored in this test, so the three rows can only be balance rows.
    EXPECT_EQ(upTo.rows.size(), 3u);
    EXPECT_TRUE(single.rows.empty());
    MontantSet report{};
    report.pointe = 12;
    courant.SetReport(report);
    EXPECT_EQ(upTo.Amounts(kDetailReportPointe), std::vector<double>{12});
    EXPECT_TRUE(single.rows.empty());
}

// An allocation of 0 asks for operations without one; leaving the argument out lets in an
// operation allocated to 3.
TEST_F(CompteDetailFilterTest, AllocationsOfOperationsAndOfTheirSubOperations)
{
    QLMCompteAffectationFilterAddOn without(courant, 0);
    Operation op = Op(-10, Day(1, 3, 24));
    EXPECT_TRUE(without.AcceptsOperation(courant, 1, op));
    op.Set(Operation::affectation, int16_t(3));
    EXPECT_FALSE(without.AcceptsOperation(courant, 1, op));
    QLMCompteAffectationFilterAddOn any(courant);
    EXPECT_TRUE(any.AcceptsOperation(courant, 1, op));

    const uint32_t position = Add(Op(-100, Day(1, 3, 24)));
    // Only the -60 carries allocation 5. The parent has none, so its remaining -40 gives no row.
    AddSous(position, -60, 5);
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMCompteAffectationDetailFilter>(courant, false, true, 7, 2, 2, 5, &application));
    EXPECT_EQ(detail.Kinds(), std::vector<int16_t>{kDetailSousOperation});
    EXPECT_EQ(detail.Amounts(kDetailSousOperation), std::vector<double>{-60});
    EXPECT_EQ(detail.Filter().GetSortColumn(), 2);
}

// The message carries the account's address, and the filter reacts only when it is its own.
TEST_F(CompteDetailFilterTest, AClosingAccountClosesItsDetailAndOthersStillHearIt)
{
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMCompteDetailFilter>(courant, false, false, 7, 2, 2, &application));
    struct Later : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) override { ++heard; }
        int heard = 0;
    } later;
    // Registered after the filter, which goes away while the second message is being sent; a count
    // of 2 shows that the listener behind it was still reached.
    application.AddListener(&later);
    application.BroadcastMessage(kQLMContainerMessage, kContCompteClosing, &carte);
    EXPECT_EQ(detail.closes, 0); // another account
    application.BroadcastMessage(kQLMContainerMessage, kContCompteClosing, &courant);
    EXPECT_EQ(detail.closes, 1);
    EXPECT_EQ(later.heard, 2);
    Add(Op(-5, Day(1, 3, 24))); // the filter is gone: nothing reaches the detail
    EXPECT_TRUE(detail.rows.empty());
}

// Sign 0 keeps expenses. Each operation after the first fails one condition: a positive amount,
// month 4, another account.
TEST_F(CompteDetailFilterTest, NewOperationsReachTheOpenDetail)
{
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMCompteMonthDetailFilter>(courant, false, false, 7, 0, 2, 3, 2024, &application));
    Add(Op(-5, Day(1, 3, 24)));
    Add(Op(5, Day(1, 3, 24)));  // a receipt
    Add(Op(-5, Day(1, 4, 24), 4));
    Add(Op(-5, Day(1, 3, 24)), &carte);
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{-5});
    EXPECT_EQ(detail.loudAdds, 1);
}

} // namespace

} // namespace QLMCompteDetailFilterTest
