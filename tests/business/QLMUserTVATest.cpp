// The group's VAT return over a professional account: the boxes of a
// quarter to the cent, the date each line counts at, the credit carried
// and the declared and running figures against stored declarations.
#include "business/reports/QLMTVAReport.h"
#include "business/accounting/QLMComptaBuilder.h"
#include "records/QLMExportComptableInfos.h"
#include "tests/business/QLMReportPageTexts.h"
#include "business/reports/QLMReportAssistantForm.h"
#include "business/vat/QLMUserTVA.h"
#include "business/vat/QLMUserTVADetailFilter.h"
#include "business/vat/QLMUserTauxTVADetailFilter.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserReportMakers.h"

#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPPrintPreview.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiers.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPAssistantFormItem.h"
#include "tests/business/QLMUserTVAFixture.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace file_qlm_user_tva_test {

using namespace qlm_user_tva_fixture;

// The view points into the local buffer, so the text is copied into a std::string before the
// buffer goes.
std::string Title(const QLMCalculTVAItem& item)
{
    Str255 text;
    return std::string(CPPStringView(item.GetTitle(text)));
}

// Expected labels are read from the application's own string lists, so the tests compare list
// numbers and indexes and not wording.
std::string ListText(int16_t list, int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(GetAppListString(list, index, text)));
}

// The module stays open while the book changes under it. The later checks therefore test that a
// change or a deletion made through the account reaches the figures without opening the module
// again.
TEST_P(UserTVA, QuarterBoxesToTheCentAndTheServicesSaleAtItsClearingDate)
{
    const uint32_t services = AddQuarterBook();
    Open();
    const DeclarationTVA& c = Period(2024, 2).constatee;
    // Sales are 200 + 5000, without the uncleared services sale. The EU acquisition of 1000
    // assesses 200 of VAT on itself: it joins the base and VAT at the normal rate (5000 + 1000,
    // 1000 + 200) and the deductible VAT (100 + 200). What is due is 1200 + 11 - 300 - 200 = 711,
    // and the 300 already paid does not lower it.
    const std::pair<CPField<double>, double> boxes[] = {
        {D::ventes, 5200},      {D::acquisitionCEE, 1000},  {D::exportHorsCEE, 500}, {D::baseN, 6000},
        {D::tvaN, 1200},        {D::baseR, 200},            {D::tvaR, 11},           {D::tvaDed, 300},
        {D::tvaDedImmo, 200},   {D::tvaAcquisitionCEE, 200}, {D::tvaDue, 711},       {D::tvaAReverser, 711},
        {D::tvaReversee, 300},  {D::tvaCreditAReporter, 0}, {D::livraisonCEE, 0}};
    // The offset in the message tells which box failed, since a field has no name at run time.
    for (const auto& [field, value] : boxes)
        EXPECT_NEAR(c.Get(field), value, 0.005) << "offset " << field.offset;
    EXPECT_TRUE(Period(2024, 2).hasAcquisitionCEE);
    // No declaration: all of it is still to declare.
    EXPECT_NEAR(Period(2024, 2).encoursTVA.Get(D::tvaN), 1200, 0.005);
    // The payment of July counts for June's quarter; nothing falls in the third.
    EXPECT_EQ(tva->CountPeriods(), 1);

    // Cleared on 2 July, the services sale counts in the third quarter.
    Operation op;
    // The operation is read back before it is changed, so that its amount, rate and VAT go back
    // unaltered with the new status and clearing date.
    courant.ReadOperation(services, op);
    op.Set(Operation::status, kOpPointe);
    op.Set(Operation::datePointe, Day(2, 7, 2024));
    courant.ChangeOperation(services, op);
    ASSERT_EQ(tva->CountPeriods(), 2);
    // 600 including 100 of VAT gives a sale of 500 before tax.
    EXPECT_NEAR(Period(2024, 3).constatee.Get(D::ventes), 500, 0.005);
    EXPECT_NEAR(Period(2024, 3).constatee.Get(D::tvaN), 100, 0.005);
    // The second quarter never held this sale, so its figure has to stay at 5200 when the sale
    // appears elsewhere.
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::ventes), 5200, 0.005);
    // Deleted, it leaves the third quarter empty again.
    courant.DeleteOperation(services);
    // Period records a failure when the item is missing, so this also requires the emptied quarter
    // to stay in the list, at zero.
    EXPECT_NEAR(Period(2024, 3).constatee.Get(D::tvaN), 0, 0.005);
}

// GetEffectDate is static and takes the rate, settings and dates as arguments, so the rule is
// tested without opening a module. Its result is the date that decides the period of a line, and 0
// means that the line counts in no period.
TEST_P(UserTVA, EffectDateOfALine)
{
    TauxTVA goods, services, payment;
    // The two numbers are the affectation and the type of VAT. The payment rate has the services
    // type on purpose: it must still count at its own date, which shows that the payment case
    // comes before the rule on receipts.
    for (auto [rate, affectation, kind] : {std::tuple{&goods, 1, 1}, {&services, 1, 2}, {&payment, 7, 2}}) {
        InitTauxTVA(*rate);
        rate->Set(TauxTVA::affectation, uint8_t(affectation));
        rate->Set(TauxTVA::typeOfTVA, uint8_t(kind));
    }
    // The two settings differ in tvaSurDebits alone, so a different result for the same services
    // line comes from that option.
    P onReceipts, onDebits;
    InitQLMUserCalculTVAPrefs(onReceipts);
    onDebits = onReceipts;
    onDebits.Set(P::tvaSurDebits, uint8_t(1));
    const CPDate date = Day(3, 5, 2024), pointe = Day(20, 6, 2024), today = Day(10, 6, 2024);
    // The rows refer to the rates and settings above and copy neither. The clearing date, 20 June,
    // lies after today, 10 June, so the projected rows expect it as it is; the uncleared row
    // without projection expects 0.
    const struct {
        const TauxTVA& rate;
        const P& settings;
        uint8_t status;
        bool projected;
        CPDate expected;
    } cases[] = {
        {goods, onReceipts, kOpEngage, false, date},    {payment, onReceipts, kOpEngage, false, date},
        {services, onDebits, kOpEngage, false, date},   {services, onReceipts, kOpPointe, false, pointe},
        {services, onReceipts, kOpEngage, false, 0},    {services, onReceipts, kOpEngage, true, pointe},
        {services, onReceipts, kOpPrevu, true, pointe},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLMUserTVA::GetEffectDate(c.rate, c.settings, c.status, date, pointe, c.projected, today),
                  c.expected);
    // A projection does not count a payment in the past.
    EXPECT_EQ(QLMUserTVA::GetEffectDate(services, onReceipts, kOpEngage, date, Day(1, 6, 2024), true, today), today);
}

// An amount due below zero is a credit. These checks follow it through two quarters: the opening
// credit, the refund asked for, what is carried, and what the next quarter then has to pay.
TEST_P(UserTVA, CreditCarriedAndARefundAboveTheCredit)
{
    // First quarter: 150 more deducted than collected; the second sells 1000 of VAT.
    Add(Day(10, 2, 2024), -900, achats20, -150);
    Add(Day(15, 5, 2024), 6000, ventes20, 1000);
    // The opening credit is a setting of the group, stored before Open so that the first
    // computation already has it.
    SetSettings([](P& p) { p.Set(P::encours, 20.0); });
    // The stored declaration sets no VAT box, just the refund asked for. Its id is kept to rewrite
    // the same record further down.
    const ResID first = Declare(2024, 1, [](DeclarationTVA& d) { d.Set(D::tvaDemandeRemboursement, 100.0); });
    Open();
    // The opening credit feeds the first quarter.
    EXPECT_NEAR(Period(2024, 1).constatee.Get(D::tvaCredit), 20, 0.005);
    // -150 from the purchase less the opening credit of 20 gives -170. The refund of 100 is taken
    // from that credit, so 70 is carried, and the second quarter owes 1000 - 70 = 930.
    EXPECT_NEAR(Period(2024, 1).constatee.Get(D::tvaDue), -170, 0.005);
    EXPECT_NEAR(Period(2024, 1).constatee.Get(D::tvaCreditAReporter), 70, 0.005);
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaCredit), 70, 0.005);
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaAReverser), 930, 0.005);

    // A refund asked above the credit found: the credit carried is what the
    // rule gives now, not the one of the former computation.
    DeclarationTVA stored;
    CPResourceSet& set = *tva->GetDeclarationsSet();
    // The record is rewritten through the module's set while the module is open; the figures read
    // next must already follow it.
    set.TryReadResource(first, &stored, int32_t(sizeof(stored)));
    stored.Set(D::tvaDemandeRemboursement, 200.0);
    set.WriteResource(first, &stored, int32_t(sizeof(stored)));
    // 170 of credit less a refund of 200 gives -30, and it is not cut off at zero. Carried on, it
    // adds to the next quarter: 1000 + 30 = 1030.
    EXPECT_NEAR(Period(2024, 1).constatee.Get(D::tvaCreditAReporter), -30, 0.005);
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaCredit), -30, 0.005);
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaDue), 1030, 0.005);
}

// Three sets of figures are compared for a month: what the book gives, what the stored
// declarations say, and the running difference, which starts from the difference of the period
// before.
TEST_P(UserTVA, DeclaredAndRunningFiguresAgainstStoredDeclarations)
{
    SetSettings([](P& p) { p.Set(P::frequence, uint8_t(kTVAMonthly)); });
    Add(Day(5, 1, 2024), 1200, ventes20, 200);
    Add(Day(5, 2, 2024), 2400, ventes20, 400);
    Add(Day(5, 3, 2024), 600, ventes20, 100);
    // A payment of March for December counts in December of the year before.
    Add(Day(20, 3, 2024), -300, versements, 0, kOpPointe, 12);
    // February declared in two parts, the second asking that its differences stop there.
    Declare(2024, 2, [](DeclarationTVA& d) {
        d.Set(D::tvaN, 150.0);
        d.Set(D::doNotReportEcart, uint8_t(1));
    });
    Declare(2024, 2, [](DeclarationTVA& d) {
        d.Set(D::tvaN, 100.0);
        d.Set(D::doNotReportEcart, uint8_t(1));
    });
    // A declaration of a month without any operation makes its period.
    Declare(2024, 5, [](DeclarationTVA& d) { d.Set(D::tvaN, 10.0); });
    Open();
    // December 2023 and January, February, March and May 2024. April has neither lines nor a
    // declaration, and the list has no empty item for it.
    ASSERT_EQ(tva->CountPeriods(), 5);
    EXPECT_NEAR(Period(2023, 12).constatee.Get(D::tvaReversee), 300, 0.005);
    // The two declarations of February add up: 150 + 100. The total to pay is 250 as well although
    // neither record set it, so it is worked out from the sum.
    EXPECT_NEAR(Period(2024, 2).declaree.Get(D::tvaN), 250, 0.005);
    EXPECT_NEAR(Period(2024, 2).declaree.Get(D::tvaAReverser), 250, 0.005);
    EXPECT_NE(Period(2024, 2).declarationId, 0);
    EXPECT_EQ(Period(2024, 1).declarationId, 0);
    // Running: January 200, February 200 + 400 - 250, then restarting in March.
    EXPECT_NEAR(Period(2024, 1).encoursTVA.Get(D::tvaN), 200, 0.005);
    // The 350 is still shown in February itself; the option acts on the next period. Without it
    // March would show 350 + 100 = 450.
    EXPECT_NEAR(Period(2024, 2).encoursTVA.Get(D::tvaN), 350, 0.005);
    EXPECT_NEAR(Period(2024, 3).encoursTVA.Get(D::tvaN), 100, 0.005);
    // May found nothing and declared 10, so the 100 carried from March across the missing April
    // becomes 90.
    EXPECT_NEAR(Period(2024, 5).encoursTVA.Get(D::tvaN), 90, 0.005);
    EXPECT_NEAR(Period(2024, 5).declaree.Get(D::tvaN), 10, 0.005);
}

// A VAT payment split off an operation pays or is refunded by its own amount,
// whatever the sign of the whole operation; on the operation's own rate the
// part not split off is a payment or a refund by its own sign.
TEST_P(UserTVA, APaymentSubOperationPaysOrIsRefundedByItsOwnAmount)
{
    // Monthly periods are needed here because the payments carry the months 1, 2 and 4, and a
    // quarter would add January to February.
    SetSettings([](P& p) { p.Set(P::frequence, uint8_t(kTVAMonthly)); });
    // +442.52: a sale of +943.44 and the February VAT paid, -500.92.
    const uint32_t at = Add(Day(10, 3, 2024), 442.52, 0, 0);
    Operation op;
    courant.ReadOperation(at, op);
    SousOperation sale;
    // A part starts from the operation as read back and then gets its own amount, rate, VAT and
    // month. The month is what sends the payment to February while the sale stays in March.
    InitSousOperationFromOperation(sale, op);
    sale.Set(SousOperation::montant, 943.44);
    sale.Set(SousOperation::tva, ventes20);
    sale.Set(SousOperation::montantTva, 157.24);
    sale.Set(SousOperation::mois, int16_t(3));
    SousOperation payment;
    InitSousOperationFromOperation(payment, op);
    payment.Set(SousOperation::montant, -500.92);
    payment.Set(SousOperation::tva, versements);
    payment.Set(SousOperation::mois, int16_t(2));
    uint32_t saleAt = 0, paymentAt = 0;
    // These parts are in the book before the module opens, so loading computes them. The deletions
    // at the end reach a module already open, which makes the two paths undo each other.
    courant.AddSousOperation(at, sale, saleAt);
    courant.AddSousOperation(at, payment, paymentAt);
    // A refund of 80 for January split off a payment of -120 whose own part, -200, is the payment.
    const uint32_t paid = Add(Day(20, 4, 2024), -120, versements, 0, kOpEngage, 4);
    courant.ReadOperation(paid, op);
    SousOperation refund;
    InitSousOperationFromOperation(refund, op);
    refund.Set(SousOperation::montant, 80.0);
    refund.Set(SousOperation::tva, versements);
    refund.Set(SousOperation::mois, int16_t(1));
    uint32_t refundAt = 0;
    courant.AddSousOperation(paid, refund, refundAt);
    Open();
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaReversee), 500.92, 0.005);
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaRemboursee), 0, 0.005);
    EXPECT_NEAR(Period(2024, 3).constatee.Get(D::tvaN), 157.24, 0.005);
    // The refund has its own box and is not taken off the payments, so January shows 80 refunded
    // and 0 paid.
    EXPECT_NEAR(Period(2024, 1).constatee.Get(D::tvaRemboursee), 80, 0.005);
    EXPECT_NEAR(Period(2024, 1).constatee.Get(D::tvaReversee), 0, 0.005);
    EXPECT_NEAR(Period(2024, 4).constatee.Get(D::tvaReversee), 200, 0.005);
    // Removed, each takes back what it gave, on the side it gave it.
    courant.DeleteSousOperation(paid, refundAt);
    // Taking the payment out has to lower the same box it had raised. Both boxes of February are
    // checked for zero, since a wrong sign would leave 500.92 in one of them or move it to the
    // other.
    courant.DeleteSousOperation(at, paymentAt);
    EXPECT_NEAR(Period(2024, 1).constatee.Get(D::tvaRemboursee), 0, 0.005);
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaReversee), 0, 0.005);
    EXPECT_NEAR(Period(2024, 2).constatee.Get(D::tvaRemboursee), 0, 0.005);
}

// The payment rule and the sales rule worked out apart from the module: each
// line books its part in its period; a payment line pays when the amount it
// books is not positive, else it is refunded.
struct PaymentOracle {
    // The cells start at zero because the map creates them on first use. Booking a line of any
    // amount therefore makes its period, which the comparison of the number of periods counts on.
    struct Cells {
        double ventes = 0, baseN = 0, tvaN = 0, reversee = 0, remboursee = 0;
    };
    // Keyed by year, then month.
    std::map<std::pair<int, int>, Cells> periods;

    // Places a month without a year in the year that brings it closest to the date, by counting
    // months from year 0. For March 2024 and the month 12, 2024 is nine months away and 2023
    // three, so 2023 wins. The comparison is strict: at equal distance, as June and December, the
    // year of the date stays.
    static int NearestYear(int month, CPDate date)
    {
        const int year = CPGetYear(date), at = year * 12 + CPGetMonth(date);
        int best = year;
        for (int y : {year - 1, year + 1})
            if (std::abs(y * 12 + month - at) < std::abs(best * 12 + month - at))
                best = y;
        return best;
    }
    // amount and VAT: what the line books; payment: the rate is a VAT payment.
    void Book(bool payment, bool sale, CPDate date, int month, double amount, double vat)
    {
        // A payment goes by the month it is for, in the nearest year, whereas a sale goes by its
        // own date and ignores the month given. Both payment boxes hold positive figures: the sign
        // of the amount picks the box, and an amount of zero falls on the paid side.
        if (payment) {
            Cells& c = periods[{NearestYear(month, date), month}];
            if (amount <= 0)
                c.reversee -= amount;
            else
                c.remboursee += amount;
        } else if (sale) {
            // The amount includes the VAT, so the sale and its base both grow by the amount less
            // the VAT.
            Cells& c = periods[{CPGetYear(date), CPGetMonth(date)}];
            c.ventes += amount - vat;
            c.baseN += amount - vat;
            c.tvaN += vat;
        }
    }
};

// Seeded operations at the payment rate, at a sales rate or at none, each with
// sales and payments split off of either sign; the operation first.
TEST_P(UserTVA, PaymentsAndSalesSplitOffOperationsOfEitherSignAgainstTheirRule)
{
    // With monthly periods the module's items match the oracle's year and month keys one to one.
    SetSettings([](P& p) { p.Set(P::frequence, uint8_t(kTVAMonthly)); });
    PaymentOracle oracle;
    // A fixed seed gives the generator the same sequence of numbers on each run.
    std::mt19937 random(136);
    // Gives between 0.01 and most / 100, so never zero: cents(200000) goes up to 2000.00. The sign
    // is drawn apart from it.
    auto cents = [&](int most) { return double(int(random() % uint32_t(most)) + 1) / 100; };
    for (int n = 0; n < 48; ++n) {
        const bool first = n == 0;
        // Days stop at 28 so that each one exists in February too. The first operation is dated
        // 2025, away from the random ones of 2024, so its period holds nothing else and can be
        // checked by itself at the end.
        const CPDate date = first ? Day(20, 2, 2025) : Day(int16_t(1 + random() % 28), int16_t(1 + random() % 12), 2024);
        // The month of the date or one of the two before it, wrapped within 1 to 12. For January,
        // a draw of 1 gives (1 + 11 - 1) % 12 + 1 = 12, and NearestYear then has to find the year
        // before.
        const int16_t month = int16_t((CPGetMonth(date) + 11 - int(random() % 3)) % 12 + 1);
        const int kind = first ? 0 : int(random() % 3); // payment, sale, no rate
        const double montant = first ? 442.52 : (random() % 2 ? -1 : 1) * cents(200000);
        // At 20 percent the VAT is a sixth of the amount that includes it, rounded to the cent:
        // 600 gives 100.
        const double opVat = kind == 1 ? std::round(montant * 100 / 6) / 100 : 0;
        const uint32_t at = Add(date, montant, kind == 0 ? versements : kind == 1 ? ventes20 : 0, opVat, kOpEngage,
                                first ? int16_t(2) : month);
        Operation op;
        courant.ReadOperation(at, op);
        double split = 0, splitVat = 0;
        // An operation at the payment rate gets one to three parts, the other kinds none to two.
        const int subs = first ? 1 : int(random() % 3) + (kind == 0 ? 1 : 0);
        for (int i = 0; i < subs; ++i) {
            const bool sale = first || random() % 2;
            // The parts are drawn without regard to the operation's amount, so what is left on the
            // operation can have either sign, or the opposite sign of the whole.
            const double amount = first ? 943.44 : (random() % 2 ? -1 : 1) * cents(150000);
            const double vat = first ? 157.24 : sale ? std::round(amount * 100 / 6) / 100 : 0;
            // Drawn afresh for each part, so the parts of one operation can pay for different
            // months. It changes the expected result for payments alone, as the oracle books sales
            // by date.
            const int16_t subMonth = int16_t((CPGetMonth(date) + 11 - int(random() % 3)) % 12 + 1);
            SousOperation sous;
            InitSousOperationFromOperation(sous, op);
            sous.Set(SousOperation::montant, amount);
            sous.Set(SousOperation::tva, sale ? ventes20 : versements);
            sous.Set(SousOperation::montantTva, vat);
            sous.Set(SousOperation::mois, subMonth);
            uint32_t subAt = 0;
            courant.AddSousOperation(at, sous, subAt);
            oracle.Book(!sale, sale, date, subMonth, amount, vat);
            split += amount;
            splitVat += vat;
        }
        // The operation books what its parts leave, both in amount and in VAT, at its own rate.
        // For the first one that is 442.52 - 943.44 = -500.92, a payment although the operation is
        // positive. Without a rate the rest is booked nowhere.
        if (kind != 2)
            oracle.Book(kind == 0, kind == 1, date, first ? 2 : month, montant - split, opVat - splitVat);
    }
    // The book is complete by now, so this tests the computation at loading over all the
    // operations together.
    Open();
    int differences = 0;
    for (const auto& [key, cells] : oracle.periods) {
        const DeclarationTVA& c = Period(uint16_t(key.first), int16_t(key.second)).constatee;
        const std::pair<CPField<double>, double> boxes[] = {{D::ventes, cells.ventes},
                                                            {D::baseN, cells.baseN},
                                                            {D::tvaN, cells.tvaN},
                                                            {D::tvaReversee, cells.reversee},
                                                            {D::tvaRemboursee, cells.remboursee}};
        // The count goes up for each box more than half a cent off, and the message is written for
        // the first eight alone, which keeps a general failure readable while the total below
        // stays exact.
        for (const auto& [field, value] : boxes)
            if (std::fabs(c.Get(field) - value) > 0.005 && ++differences <= 8)
                ADD_FAILURE() << key.second << "/" << key.first << " offset " << field.offset << ": "
                              << c.Get(field) << ", expected " << value;
    }
    EXPECT_EQ(differences, 0);
    // The loop above goes through the oracle's periods and would not see one that the module made
    // for nothing; the equal number rules that out.
    EXPECT_EQ(size_t(tva->CountPeriods()), oracle.periods.size());
    // +442.52 of which +943.44 is a sale: the 500.92 left at the payment rate is paid.
    EXPECT_NEAR(Period(2025, 2).constatee.Get(D::tvaReversee), 500.92, 0.005);
    EXPECT_NEAR(Period(2025, 2).constatee.Get(D::tvaRemboursee), 0, 0.005);
}

// Today is 10 June 2025, from Open. April has a declaration and shows it, while June is the
// current month and shows projected figures in the place of declared ones.
TEST_P(UserTVA, ProjectionOfTheCurrentPeriods)
{
    SetSettings([](P& p) {
        p.Set(P::frequence, uint8_t(kTVAMonthly));
        p.Set(P::previsionnel, uint8_t(1));
    });
    Add(Day(5, 4, 2025), 1200, ventes20, 200);
    Add(Day(5, 6, 2025), -2400, achats20, -400.4);
    // Not cleared, a services sale counts at today under a projection.
    Add(Day(2, 5, 2025), 600, services20, 100);
    Declare(2025, 4, [](DeclarationTVA& d) { d.Set(D::tvaN, 200.0); });
    Open();
    EXPECT_FALSE(Period(2025, 4).projected);
    EXPECT_NEAR(Period(2025, 4).declaree.Get(D::tvaN), 200, 0.005);
    // The reference stays good for the checks below because nothing changes the book after it is
    // taken.
    const QLMCalculTVAItem& june = Period(2025, 6);
    EXPECT_TRUE(june.projected);
    EXPECT_NEAR(june.constatee.Get(D::tvaN), 100, 0.005);
    // The projection rounds to the group's decimals and the totals to units.
    EXPECT_NEAR(june.declaree.Get(D::tvaDed), 400, 0.005);
    EXPECT_NEAR(june.declaree.Get(D::tvaDue), -300, 0.005);
    EXPECT_NEAR(june.declaree.Get(D::tvaCreditAReporter), 300, 0.005);
    // Never negative: a month that deducts more projects no negative base.
    EXPECT_NEAR(june.declaree.Get(D::tvaN), 100, 0.005);
    EXPECT_GE(june.declaree.Get(D::ventes), 0);
}

// The module registers itself with the group on opening and writes its options back when it is
// destroyed, so the group has to outlive it.
TEST_P(UserTVA, TheModuleKeepsItsDisplayOptionsInTheGroup)
{
    Open();
    EXPECT_EQ(group.GetTVAModule(), tva.get());
    tva->Settings().Set(P::showEncours, uint8_t(0));
    tva->Settings().Set(P::previsionnel, uint8_t(1));
    tva->Settings().Set(P::showTaux, uint8_t(1));
    // Destroying the module is the step that stores the options; the settings are read from the
    // group after it.
    tva.reset();
    EXPECT_EQ(group.GetTVAModule(), nullptr);
    P stored;
    group.GetCalculTVAPrefs(stored);
    EXPECT_EQ(stored.Get(P::showEncours), 0);
    EXPECT_EQ(stored.Get(P::previsionnel), 1);
    // This one was set to 1 above and yet the group keeps 0: the display of the rates lasts as
    // long as the module and is not stored.
    EXPECT_EQ(stored.Get(P::showTaux), 0);
}



// Replaces the marks in place inside a Pascal string. The rows cover marks in reverse order, none
// at all, a mark repeated and a text shorter than a mark.
TEST(ReportFrame, NumberedParamsReplaced)
{
    const struct {
        std::string text, first, second, expected;
    } cases[] = {
        {"du ^1 au ^2", "01/04/24", "30/06/24", "du 01/04/24 au 30/06/24"},
        {"^2 puis ^1", "A", "B", "B puis A"},
        {"sans rien", "A", "B", "sans rien"},
        {"^1 et ^1", "A", "B", "A et ^1"}, // the first occurrence only
        {"^", "A", "B", "^"},                // too short to hold one
    };
    for (const auto& c : cases) {
        Str255 text, first, second;
        CPSetPString(text, c.text);
        CPSetPString(first, c.first);
        CPSetPString(second, c.second);
        ReplaceNumberedParams(text, '1', first, '2', second);
        EXPECT_EQ(std::string(CPPStringView(text)), c.expected) << c.text;
    }
    // Clipped at 255 bytes.
    Str255 text, value;
    CPSetPString(text, "^1 ^2");
    // Two values of 200 with a space between them would take 401 bytes, more than a Str255 can
    // hold. Its first byte is the length, so 255 there means that the text was cut and the length
    // did not wrap around.
    CPSetPString(value, std::string(200, 'x'));
    ReplaceNumberedParams(text, '1', value, '2', value);
    EXPECT_EQ(text[0], 255);
}

// Builds an item from a kind and a date, and checks the period number, the bounds and the title it
// derives. The dates sit on edges: the last day of the year, 29 February in a leap year, and days
// inside a quarter and a year.
TEST(CalculTVAItem, PeriodsOfEachKind)
{
    const struct {
        uint8_t kind;
        CPDate date;
        int16_t period;
        std::string title;
        CPDate start, end;
    } cases[] = {
        {kTVAQuarterly, Day(15, 5, 2024), 2, ListText(630, 36), Day(1, 4, 2024), Day(30, 6, 2024)},
        {kTVAQuarterly, Day(31, 12, 2024), 4, ListText(630, 38), Day(1, 10, 2024), Day(31, 12, 2024)},
        {kTVAMonthly, Day(29, 2, 2024), 2, "", Day(1, 2, 2024), Day(29, 2, 2024)},
        {kTVAYearly, Day(3, 8, 2023), 1, ListText(630, 33), Day(1, 1, 2023), Day(31, 12, 2023)},
    };
    for (const auto& c : cases) {
        // The item keeps the period and not the date given: 15 May 2024 becomes the second
        // quarter, from 1 April to 30 June.
        const QLMCalculTVAItem item(c.kind, c.date);
        EXPECT_EQ(item.period, c.period);
        EXPECT_TRUE(item.ContainsDate(c.date));
        // One day past the end has to fall outside, while the date itself, which is the last day
        // in two of the rows, is inside.
        EXPECT_FALSE(item.ContainsDate(c.end + kCPSecondsPerDay));
        EXPECT_TRUE(CPDatesEqual(item.GetStartDate(), c.start, false));
        EXPECT_TRUE(CPDatesEqual(item.GetEndDate(), c.end, false));
        // An empty title in the table means that the title is not checked for that row.
        if (!c.title.empty()) {
            std::string expected = c.title;
            // The list entry holds ^1 where the year goes, so the year is put in here before
            // comparing.
            expected.replace(expected.find("^1"), 2, std::to_string(CPGetYear(c.date)));
            EXPECT_EQ(Title(item), expected);
        }
    }
    // A kind that is none of the three gives the period 0, whatever the month.
    EXPECT_EQ(QLMCalculTVAItem::GetPeriodIndex(7, 5), 0);
    // The year comes before the period; the kind plays no part.
    EXPECT_LT(QLMCalculTVAItem::Compare(QLMCalculTVAItem(kTVAMonthly, 2023, 12), QLMCalculTVAItem(kTVAMonthly, 2024, 1)),
              0);
    // A month and a year with the same year and number compare equal, so items of different kinds
    // should not be mixed in one sorted list.
    EXPECT_EQ(QLMCalculTVAItem::Compare(QLMCalculTVAItem(kTVAMonthly, 2024, 2), QLMCalculTVAItem(kTVAYearly, 2024, 2)),
              0);
}

} // namespace file_qlm_user_tva_test

namespace file_qlm_user_tva_test {

// A box has a fixed number from 1 to 29, whereas its row depends on the settings. With both
// options off, the boxes 9 and 12 to 18 are hidden and 21 rows remain, so row 9 is box 10 and row
// 11 is box 19.
TEST(TVARows, BoxesShownBySettings)
{
    // The rates alone add the boxes 9 and 12, giving 23 rows. The overseas option alone adds 13,
    // 14, 16 and 17, giving 25. The boxes 15 and 18 need both options, which makes 29.
    const struct {
        bool taux, dom;
        int16_t count;
        std::vector<std::pair<int16_t, int16_t>> rowBox;
    } cases[] = {
        {false, false, 21, {{8, 8}, {9, 10}, {10, 11}, {11, 19}, {21, 29}}},
        {true, false, 23, {{9, 9}, {12, 12}, {13, 19}, {23, 29}}},
        {false, true, 25, {{11, 13}, {12, 14}, {13, 16}, {14, 17}, {15, 19}, {25, 29}}},
        {true, true, 29, {{9, 9}, {15, 15}, {18, 18}, {29, 29}}},
    };
    for (const auto& c : cases) {
        P settings;
        InitQLMUserCalculTVAPrefs(settings);
        settings.Set(P::showTaux, uint8_t(c.taux));
        settings.Set(P::dom, uint8_t(c.dom));
        ASSERT_EQ(QLMCountTVARows(settings, false), c.count);
        // The two functions are checked as inverses of each other on the same pairs, because the
        // table goes from row to box and its callers from box to row.
        for (auto [row, box] : c.rowBox) {
            EXPECT_EQ(QLMTVABoxOfRow(settings, false, row), box) << c.count << " rows, row " << row;
            EXPECT_EQ(QLMTVARowOfBox(settings, false, box), row);
        }
        // Every row a box, each once, in order.
        for (int16_t r = 2; r <= c.count; ++r)
            EXPECT_LT(QLMTVABoxOfRow(settings, false, int16_t(r - 1)), QLMTVABoxOfRow(settings, false, r));
    }
    P settings;
    InitQLMUserCalculTVAPrefs(settings);
    // An overseas amount shows the overseas rows without the setting.
    EXPECT_EQ(QLMCountTVARows(settings, true), 25);
    // Row 0 means that the box is not shown. Callers have to test for it before using the row.
    EXPECT_EQ(QLMTVARowOfBox(settings, false, kTVABoxTauxNormal), 0);
}

// A period has one to three values side by side, and this maps their position, from 1, to their
// kind. The value found is always the first.
TEST(TVARows, ValuesPerPeriod)
{
    const struct {
        bool declarations, encours;
        int16_t count;
        std::vector<int16_t> kinds;
    } cases[] = {
        {true, true, 3, {kTVAFound, kTVADeclared, kTVARunning}},
        {true, false, 2, {kTVAFound, kTVADeclared}},
        {false, false, 1, {kTVAFound}},
    };
    for (const auto& c : cases) {
        P settings;
        InitQLMUserCalculTVAPrefs(settings);
        settings.Set(P::showDeclarations, uint8_t(c.declarations));
        settings.Set(P::showEncours, uint8_t(c.encours));
        ASSERT_EQ(QLMCountTVAValues(settings), c.count);
        for (int16_t k = 1; k <= c.count; ++k)
            EXPECT_EQ(QLMTVAValueKind(settings, k), c.kinds[size_t(k - 1)]);
    }
}

// Goes through the table's rows and cells instead of the declaration record, so it tests the way
// from a box to its row and its value on the book used for the boxes above.
TEST_P(UserTVA, TheQuarterAsTheTableShowsIt)
{
    AddQuarterBook();
    Open();
    QLMUserTVATable& table = tva->GetTable();
    ASSERT_EQ(tva->GetColumns().CountItems(), 1);
    Str255 text;
    EXPECT_EQ(std::string(CPPStringView(tva->GetColumns().GetItemTitle(1, text, nullptr, nullptr))),
              Title(Period(2024, 2)));
    // The row is looked up again at each call, since it moves when the settings change further
    // down. The third argument is the position of the value in the period, 1 being the figure
    // found.
    const auto value = [&](int16_t box, int16_t k = 1) {
        const int16_t row = QLMTVARowOfBox(tva->GetSettings(), tva->HasDomAmounts(), box);
        EXPECT_NE(row, 0) << "box " << box;
        return table.ComputeCellValue(row, 1, k, nullptr, nullptr, nullptr);
    };
    ASSERT_EQ(tva->GetRows().CountItems(), 21);
    // Box 19 is the total collected, 1200 + 11, and box 23 the total deductible, 300 + 200. Their
    // difference is the 711 of boxes 25 and 26.
    const std::pair<int16_t, double> boxes[] = {{1, 5200}, {2, 1000}, {4, 500},  {7, 6000},  {8, 1200},
                                                {10, 200}, {11, 11},  {19, 1211}, {20, 300}, {21, 200},
                                                {23, 500}, {24, 200}, {25, 711}, {26, 711},  {27, 300}};
    for (auto [box, expected] : boxes)
        EXPECT_NEAR(value(box), expected, 0.005) << "box " << box;
    // Without the rates, box 19 stands at row 11. The title must come from the box number and not
    // from the row, so the entry expected is 19.
    EXPECT_EQ(std::string(CPPStringView(tva->GetRows().GetItemTitle(11, text, nullptr, nullptr))),
              ListText(630, 19));
    EXPECT_TRUE(tva->GetRows().IsBold(11));
    // The running difference equals the found VAT while nothing is declared; no rate there.
    EXPECT_NEAR(value(8, 3), 1200, 0.005);

    // The option is set directly and not by a command, so the accounts are cleared and loaded
    // again before the rows are counted. The two rates shown take the rows from 21 to 23.
    tva->Settings().Set(P::showTaux, uint8_t(1));
    tva->ClearAccounts();
    tva->LoadAccounts();
    ASSERT_EQ(tva->GetRows().CountItems(), 23);
    EXPECT_NEAR(value(kTVABoxTauxNormal), 20, 0.005);
    EXPECT_NEAR(value(kTVABoxTauxReduit), 5.5, 0.005);
    // A rate has no running difference, so the third value of its row is 0 and not 20.
    EXPECT_NEAR(value(kTVABoxTauxNormal, 3), 0, 0.005);
    EXPECT_EQ(table.GetCellMarkChar(1, nullptr), 'C');
    EXPECT_EQ(table.GetCellMarkChar(3, nullptr), 'E');
}

// The difference of 1000 - 900 = 100 is still shown, with a mark after it saying that it is not
// carried on. The mark belongs to the running value alone, so the value found in the same row must
// not have it.
TEST_P(UserTVA, ARunningDifferenceNotCarriedIsMarked)
{
    Add(Day(15, 5, 2024), 6000, ventes20, 1000);
    Declare(2024, 2, [](DeclarationTVA& d) {
        d.Set(D::tvaN, 900.0);
        d.Set(D::doNotReportEcart, uint8_t(1));
    });
    Open();
    const int16_t row = QLMTVARowOfBox(tva->GetSettings(), false, 8);
    Str255 text;
    tva->GetTable().GetCellText(row, 1, kTVARunning, text, nullptr, nullptr, nullptr);
    const std::string shown(CPPStringView(text));
    // Has to stop the test when it fails: with a shorter text, size() - 5 would wrap around and
    // substr would throw.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown.substr(shown.size() - 5), " -> 0");
    tva->GetTable().GetCellText(row, 1, kTVAFound, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(CPPStringView(text)).find("->"), std::string::npos);
    EXPECT_EQ(tva->GetColumns().GetItemStyle(1), 1);
}

} // namespace file_qlm_user_tva_test

namespace file_qlm_user_tva_test {

// Each box with a detail has a filter that picks the lines making up its figure. The amounts are
// those of the book with their sign, so purchases and payments come out negative although their
// boxes are positive.
TEST_P(UserTVA, TheDetailOfABox)
{
    AddQuarterBook();
    Open();
    CPBroadcaster application;
    const QLMCalculTVAItem& quarter = Period(2024, 2);
    // The recorder is passed in because it takes over the filter and is asked for its amounts
    // afterwards. A failed ASSERT leaves this lambda and not the test.
    const auto detail = [&](int16_t box, QLMDetailRecorder& recorder) {
        std::unique_ptr<QLMUserTVADetailFilter> filter = QLMNewTVADetailFilter(group, quarter, box, &application);
        ASSERT_TRUE(filter) << "box " << box;
        recorder.Open(std::move(filter));
    };
    // The VAT at the normal rate: the sale's VAT and the acquisition's self-assessed VAT (none recorded).
    QLMDetailRecorder normal;
    detail(8, normal);
    // The box shows 1200 but the detail 1000: the 200 assessed on the acquisition is no amount of
    // VAT recorded in the book.
    EXPECT_EQ(normal.Amounts(kDetailOperationTva), std::vector<double>{1000});
    EXPECT_TRUE(normal.Amounts(kDetailOperation).empty());
    EXPECT_EQ(normal.Filter().GetKind(), QLMUserTVADetailFilter::kFilterKind);
    // The sales excluding VAT, without the uncleared services sale.
    QLMDetailRecorder sales;
    detail(1, sales);
    // Amounts before tax in order of date, 211 - 11 on 10 April and then 6000 - 1000 on 15 May.
    EXPECT_EQ(sales.Amounts(kDetailOperation), (std::vector<double>{200, 5000}));
    // Fixed assets apart from the other deductible VAT.
    QLMDetailRecorder immo;
    detail(21, immo);
    EXPECT_EQ(immo.Amounts(kDetailOperationTva), std::vector<double>{-200});
    // The payment of 15 July for June.
    QLMDetailRecorder paid;
    detail(27, paid);
    EXPECT_EQ(paid.Amounts(kDetailOperation), std::vector<double>{-300});

    // With EU acquisitions the total collected warns first; the boxes without detail give none.
    CPRecordingPresenter presenter;
    QLMDetailRecorder total;
    detail(19, total);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], ListText(630, 39));
    // The lines add up to 1011 against 1211 in the box, the difference being the self-assessed 200
    // that the message is about.
    EXPECT_EQ(total.Amounts(kDetailOperationTva), (std::vector<double>{11, 1000}));
    // For these boxes the result is a null pointer, which callers have to expect.
    for (int16_t box : {9, 22, 26, 28, 29})
        EXPECT_FALSE(QLMNewTVADetailFilter(group, quarter, box, &application)) << "box " << box;
    // A cell of the table hands its filter over.
    std::unique_ptr<CPCellViewer> viewer(tva->GetTable().GetCellViewer(
        QLMTVARowOfBox(tva->GetSettings(), false, 27), 1, 1, true));
    EXPECT_NE(dynamic_cast<QLMUserTVAReverseeDetailFilter*>(viewer.get()), nullptr);
}

// The declaration dialog accepting what it is given, its totals to units.
class AcceptingDialog : public QLMTVADeclarationDialog {
public:
    // Installs itself as the dialog in use and keeps the former one, which the destructor puts
    // back. Two such objects must therefore end in the reverse order of their making.
    AcceptingDialog() : fPrevious(QLMSetTVADeclarationDialog(this)) {}
    ~AcceptingDialog() override { QLMSetTVADeclarationDialog(fPrevious); }
    bool Edit(QLMUserPreferences&, DeclarationTVA& d, StringPtr) override
    {
        // Recorded before the answer is looked at, so proposals also holds those that are then
        // cancelled.
        proposals.push_back(d);
        if (!accept)
            return false;
        // The totals are computed after these boxes are cleared, so that they agree with the
        // record handed back.
        d.Set(D::tvaAcquisitionCEE, 0.0);
        d.Set(D::tvaAchatPrestationCEE, 0.0);
        ComputeTVATotals(d, true);
        return true;
    }
    std::vector<DeclarationTVA> proposals;
    bool accept = true;

private:
    QLMTVADeclarationDialog* fPrevious;
};

// Adds what the commands need to the open module: an answering dialog and ways to read the planned
// operations. The dialog is a member, so it is in place before the body of a test runs and removed
// after it.
class UserTVACommands : public UserTVA {
protected:
    // Walks the whole book and copies the operations whose status is kOpPrevu, so the result does
    // not change with the book: call it again after a command.
    std::vector<Operation> Planned()
    {
        std::vector<Operation> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position))
            if (op.Get(Operation::status) == kOpPrevu)
                out.push_back(op);
        return out;
    }
    // The account is looked up rather than given by a number, as its place in the group is the
    // group's own matter.
    int16_t CourantPosition()
    {
        int16_t position = 0;
        EXPECT_TRUE(group.FindCompteIndex(courant, position));
        return position;
    }
    std::string Label(const Operation& op) { return std::string(op.TextView(Operation::libelle)); }
    // Also checks that the module knows the command, so a false result means unmarked and not
    // unknown.
    bool Marked(CPCommandID command)
    {
        bool enabled = false, marked = false;
        EXPECT_TRUE(tva->GetCommandStatus(command, enabled, marked));
        return marked;
    }
    AcceptingDialog dialog;
};

// The running difference compares with the declared values, so it is not shown without them. The
// steps form a sequence: each one starts from the state left by the one before, and the first from
// both options on.
TEST_P(UserTVACommands, DisplayOptionsGoTogether)
{
    Open();
    const struct {
        CPCommandID command;
        bool declarations, encours;
    } steps[] = {
        {kTVAShowDeclarationsCommand, false, false}, // off takes the running difference with it
        {kTVAShowEncoursCommand, true, true},        // on brings the declared values back
        {kTVAShowEncoursCommand, true, false},
        {kTVAShowDeclarationsCommand, false, false},
        {kTVAShowDeclarationsCommand, true, false},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(tva->DoCommand(step.command));
        EXPECT_EQ(Marked(kTVAShowDeclarationsCommand), step.declarations);
        EXPECT_EQ(Marked(kTVAShowEncoursCommand), step.encours);
        // Gives 3 with both on, 2 with the declared values alone and 1 with neither. With the
        // first step, 2 + 0 - 1 = 1.
        EXPECT_EQ(QLMCountTVAValues(tva->GetSettings()), 2 + int(step.encours) - int(!step.declarations));
    }
    bool enabled = true, marked = false;
    // This group has no projection switched on, and the command that plans payments is off.
    tva->GetCommandStatus(kTVAGenerateCommand, enabled, marked);
    EXPECT_FALSE(enabled);
    // Without a selected period the period commands are off.
    tva->GetCommandStatus(kTVAJustificationCommand, enabled, marked);
    EXPECT_FALSE(enabled);
}

// Follows one command from the proposal through the stored declaration to the planned payment, and
// then repeats it to see that the next quarter is taken.
TEST_P(UserTVACommands, ANewDeclarationAndItsPayment)
{
    AddQuarterBook();
    Open();
    // Answers in advance the choice of the account that receives the payment.
    dialogs.chosen = CourantPosition();
    tva->DoCommand(kTVANewDeclarationCommand);
    ASSERT_EQ(dialog.proposals.size(), 1u);
    EXPECT_EQ(dialog.proposals[0].Get(D::periode), 2);
    // The proposal is filled from the figures found: the dialog sees the 1200 and enters nothing
    // itself.
    EXPECT_NEAR(dialog.proposals[0].Get(D::tvaN), 1200, 0.005);
    // Stored under its name, the quarter declared, nothing left to declare.
    CPResourceSet& set = *tva->GetDeclarationsSet();
    ASSERT_EQ(set.CountResources(), 1);
    Str255 name;
    set.GetResourceName(set.GetIdAtIndex(1), name);
    // The name is the year and the period on two digits.
    EXPECT_EQ(CPPStringView(name), "2024 - 02");
    const QLMCalculTVAItem& quarter = Period(2024, 2);
    EXPECT_NEAR(quarter.declaree.Get(D::tvaAReverser), 711, 0.005);
    // What was declared equals what was found in these boxes, so no difference remains to carry.
    for (CPField<double> f : {D::ventes, D::tvaN, D::tvaR, D::tvaDed, D::tvaDedImmo, D::tvaCredit})
        EXPECT_NEAR(quarter.encoursTVA.Get(f), 0, 0.005) << f.offset;
    // The payment planned for it.
    std::vector<Operation> planned = Planned();
    // The payment is negative, being money that leaves the account, and takes the 711 to pay and
    // not the VAT collected.
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_NEAR(planned[0].Get(Operation::montant), -711, 0.005);
    EXPECT_TRUE(CPDatesEqual(planned[0].Get(Operation::date), Day(16, 7, 2024), false));
    EXPECT_TRUE(CPDatesEqual(planned[0].Get(Operation::datePointe), Day(11, 7, 2024), false));
    // The month is the last of the quarter. With it, the payment dated 16 July counts back in the
    // second quarter and not in the third.
    EXPECT_EQ(planned[0].Get(Operation::mois), 6);
    // The account already has a rate for payments, so it is used and no other is made.
    EXPECT_EQ(planned[0].Get(Operation::tva), versements);
    EXPECT_EQ(Label(planned[0]), "TVA 2/2024");
    EXPECT_GE(container.shown, 1);

    // The next declaration is for the quarter after.
    Add(Day(5, 7, 2024), 120, ventes20, 20);
    tva->DoCommand(kTVANewDeclarationCommand);
    ASSERT_EQ(dialog.proposals.size(), 2u);
    EXPECT_EQ(dialog.proposals[1].Get(D::periode), 3);
    EXPECT_EQ(Planned().size(), 2u);
    // Cancelled, the dialog stores nothing.
    dialog.accept = false;
    tva->DoCommand(kTVANewDeclarationCommand);
    // The count stays at 2, the dialog having been shown and refused.
    EXPECT_EQ(set.CountResources(), 2);
}

// The book already holds a planned payment of 500 for June. The module asks whether to change it,
// and on a refusal it must leave it alone and add its own.
TEST_P(UserTVACommands, AnExistingPlannedPaymentRefusedGetsASecond)
{
    AddQuarterBook();
    Add(Day(16, 7, 2024), -500, versements, 0, kOpPrevu, 6);
    Open();
    dialogs.chosen = CourantPosition();
    // "Oui" to every question but the change of the existing payment.
    struct Refusing : CPRecordingPresenter {
        // Compares the question with its list entry, so that the one about the existing payment
        // gets a no and the others a yes. A plain no to everything would also refuse the payment.
        bool AskYesNo(ConstStringPtr message) override
        {
            asked.emplace_back(CPPStringView(message));
            return asked.back() != ListText(629, 15);
        }
    } refusing;
    tva->DoCommand(kTVANewDeclarationCommand);
    std::vector<Operation> planned = Planned();
    ASSERT_EQ(planned.size(), 2u);
    // The sum, -500 - 711 = -1211, is compared so that the order of the two operations in the book
    // does not matter.
    EXPECT_NEAR(planned[0].Get(Operation::montant) + planned[1].Get(Operation::montant), -1211, 0.005);
}

// The book has lines in February, March, May and September. The gaps are what the rule is tested
// on, since a period without lines has no item to propose.
TEST_P(UserTVACommands, TheProposedPeriod)
{
    SetSettings([](P& p) { p.Set(P::frequence, uint8_t(kTVAMonthly)); });
    Add(Day(5, 2, 2024), 120, ventes20, 20);
    Add(Day(5, 3, 2024), 120, ventes20, 20);
    Add(Day(5, 5, 2024), 120, ventes20, 20);
    Add(Day(5, 9, 2024), 120, ventes20, 20);
    Open();
    tva->SetToday(Day(10, 6, 2024));
    QLMCalculTVAItem item;
    // Nothing declared: the month before today when it has lines, else the last.
    ASSERT_TRUE(tva->FindNewDeclarationPeriod(item));
    EXPECT_EQ(item.period, 5);
    // The month before August has no line, so the last period is taken, even though September is
    // after today.
    tva->SetToday(Day(10, 8, 2024));
    tva->FindNewDeclarationPeriod(item);
    EXPECT_EQ(item.period, 9);
    // March declared: the period after, whatever today.
    Declare(2024, 3, [](DeclarationTVA& d) { d.Set(D::tvaN, 20.0); });
    // After March comes May, as April has no item. February has no declaration either but lies
    // before the declared one, and it is not gone back to.
    tva->FindNewDeclarationPeriod(item);
    EXPECT_EQ(item.period, 5);
}

// Projected months have no declaration, yet their payment can be planned from the projected
// amount. Running the command again has to find that payment and update it.
TEST_P(UserTVACommands, PlannedPaymentsOfTheProjectedMonths)
{
    SetSettings([](P& p) {
        p.Set(P::frequence, uint8_t(kTVAMonthly));
        p.Set(P::previsionnel, uint8_t(1));
    });
    Add(Day(15, 4, 2024), 6000, ventes20, 1000);
    // Built by hand because Open sets today in 2025, and April 2024 must be the current month to
    // be projected.
    tva = std::make_unique<QLMUserTVA>(group);
    tva->SetToday(Day(10, 4, 2024));
    tva->OpenModule(nullptr);
    dialogs.chosen = CourantPosition();
    ASSERT_TRUE(Period(2024, 4).projected);
    tva->DoCommand(kTVAGenerateCommand);
    std::vector<Operation> planned = Planned();
    ASSERT_EQ(planned.size(), 1u);
    // The sale of 6000 contains 1000 of VAT and nothing is deducted. The payment falls in May but
    // carries the month 4, which ties it to the period it pays.
    EXPECT_NEAR(planned[0].Get(Operation::montant), -1000, 0.005);
    EXPECT_TRUE(CPDatesEqual(planned[0].Get(Operation::date), Day(19, 5, 2024), false));
    EXPECT_EQ(planned[0].Get(Operation::mois), 4);
    EXPECT_EQ(Label(planned[0]), "TVA 4/2024");
    // A second run, after more sales, changes the payment and adds none.
    Add(Day(20, 4, 2024), 1200, ventes20, 200);
    // The VAT is now 1000 + 200, and the single payment goes from 1000 to 1200.
    tva->DoCommand(kTVAGenerateCommand);
    planned = Planned();
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_NEAR(planned[0].Get(Operation::montant), -1200, 0.005);
    // Cancelled, nothing.
    presenter.answer = false;
    Add(Day(21, 4, 2024), 1200, ventes20, 200);
    tva->DoCommand(kTVAGenerateCommand);
    EXPECT_NEAR(Planned()[0].Get(Operation::montant), -1200, 0.005);
}

// The first declaration in an account without a VAT-payment rate makes the rate, named "TVA", and the payment with
// it in the same run; a second run proposes the period after, and never stores the declared one again.
TEST_P(UserTVACommands, AnAccountWithoutPaymentRateGetsOneAndThePaymentAtOnce)
{
    Add(Day(15, 5, 2024), 6000, ventes20, 1000);
    // Deleted before the module opens, so the account has no rate with the affectation 7 left.
    courant.GetTauxTVASet()->DeleteResource(versements);
    Open();
    dialogs.chosen = CourantPosition();
    tva->DoCommand(kTVANewDeclarationCommand);
    CPResourceSet& declarations = *tva->GetDeclarationsSet();
    EXPECT_EQ(declarations.CountResources(), 1);
    Str255 name;
    CPSetPString(name, ListText(629, 18));
    // Looked up by name because the id is given when the rate is made. An id of 0 would mean that
    // no rate has this name.
    const ResID made = courant.GetTauxTVASet()->GetIdOfName(name);
    ASSERT_NE(made, 0);
    TauxTVA rate;
    courant.GetTauxTVASet()->TryReadResource(made, &rate, int32_t(sizeof(rate)));
    EXPECT_EQ(rate.Get(TauxTVA::affectation), 7);
    std::vector<Operation> planned = Planned();
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_NEAR(planned[0].Get(Operation::montant), -1000, 0.005);
    // The payment must point to the rate just made, or it would not count as a VAT payment when
    // the figures are computed.
    EXPECT_EQ(planned[0].Get(Operation::tva), made);
    EXPECT_EQ(Label(planned[0]), "TVA 2/2024");
    EXPECT_GE(container.shown, 1) << "the account with its payment is shown";
    EXPECT_NEAR(Period(2024, 2).declaree.Get(D::tvaAReverser), 1000, 0.005);

    // Every period declared, the last month's not held: the quarter after, nothing to pay, the payment as it was.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        tva->DoCommand(kTVANewDeclarationCommand);
        // The run number is also the number of declarations expected: run 2 proposes the quarter 3
        // and run 3 the quarter 4, one more each time, whereas the planned payments stay at one
        // since those quarters have nothing to pay.
        ASSERT_EQ(dialog.proposals.size(), size_t(run));
        EXPECT_EQ(dialog.proposals.back().Get(D::annee), 2024);
        EXPECT_EQ(dialog.proposals.back().Get(D::periode), run + 1);
        EXPECT_EQ(declarations.CountResources(), run);
        EXPECT_NEAR(Period(2024, 2).declaree.Get(D::tvaAReverser), 1000, 0.005) << "declared once";
        EXPECT_EQ(Planned().size(), 1u);
    }
    // Reads back the year and period of each stored record. The pairs are sorted before comparing,
    // so the order inside the set has no part in the result.
    std::vector<std::pair<int16_t, int16_t>> stored;
    for (int16_t i = 1; i <= declarations.CountResources(); ++i) {
        DeclarationTVA d;
        declarations.TryReadResource(declarations.GetIdAtIndex(i), &d, int32_t(sizeof(d)));
        stored.emplace_back(d.Get(D::annee), d.Get(D::periode));
    }
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::pair<int16_t, int16_t>>{{2024, 2}, {2024, 3}, {2024, 4}}));
}

// The payment rate the first declaration makes is the group's, so that the group's rates and the chart of accounts
// show it, with the number of the group's payment rate, else 44551 "TVA à décaisser"; the payment reconciled, the
// FEC of its year is written, its bank line on that number.
TEST_P(UserTVACommands, TheFirstPaymentsRateIsNumberedAndTheYearsFecWritten)
{
    // The three rows differ in the group's own payment rate: none, one with an account number, one
    // without. They decide the name and the number that the account's new rate takes.
    const struct {
        const char* what;
        const char* groupRate; // the group's payment rate, none when null
        const char* groupNumber;
        const char* name;
        const char* number;
    } cases[] = {
        {"a group without a payment rate", nullptr, "", "TVA", "44551"},
        {"the group's numbered payment rate", "TVA à décaisser", "445510", "TVA à décaisser", "445510"},
        {"the group's payment rate without a number", "TVA à payer", "", "TVA à payer", "44551"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPResourceSet& groupRates = *group.GetTauxTVASet();
        // The set closes up after each deletion, so the first index is taken until nothing is
        // left.
        while (groupRates.CountResources() > 0)
            groupRates.DeleteResource(groupRates.GetIdAtIndex(1));
        CPResourceSet& rates = *courant.GetTauxTVASet();
        // Goes from the last index down, so that a deletion does not move the records still to be
        // looked at. The sales and purchase rates stay.
        for (int16_t i = rates.CountResources(); i >= 1; --i) {
            TauxTVA rate;
            const ResID id = rates.GetIdAtIndex(i);
            if (rates.TryReadResource(id, &rate, int32_t(sizeof(rate))) && rate.Get(TauxTVA::affectation) == 7)
                rates.DeleteResource(id);
        }
        if (c.groupRate) {
            TauxTVA rate;
            InitTauxTVA(rate);
            rate.Set(TauxTVA::affectation, uint8_t(7));
            rate.SetText(TauxTVA::noCompte, std::string_view(c.groupNumber));
            AddGroupRecord(groupRates, c.groupRate, rate);
        }
        Add(Day(15, 5, 2024), 6000, ventes20, 1000);
        // The sale's VAT gets an account number too, so that the payment's number is the one in
        // question when the entries are built.
        TauxTVA sales;
        rates.TryReadResource(ventes20, &sales, int32_t(sizeof(sales)));
        sales.SetText(TauxTVA::noCompte, std::string_view("445710"));
        rates.WriteResource(ventes20, &sales, int32_t(sizeof(sales)));
        Open();
        dialogs.chosen = CourantPosition();
        tva->DoCommand(kTVANewDeclarationCommand);
        Str255 name;
        // The names in the table are UTF-8 and two of them have an accent, so they are converted
        // before the lookup.
        CPUTF8StringToPString(c.name, name);
        const ResID made = rates.GetIdOfName(name);
        ASSERT_NE(made, 0);
        TauxTVA rate;
        rates.TryReadResource(made, &rate, int32_t(sizeof(rate)));
        EXPECT_EQ(rate.Get(TauxTVA::affectation), 7);
        // The account's rate takes the group's number when there is one, else 44551.
        EXPECT_EQ(rate.TextView(TauxTVA::noCompte), c.number);
        const ResID shown = groupRates.GetIdOfName(name);
        ASSERT_NE(shown, 0) << "the group's rates show it";
        EXPECT_EQ(groupRates.CountResources(), 1);
        TauxTVA groups;
        groupRates.TryReadResource(shown, &groups, int32_t(sizeof(groups)));
        EXPECT_EQ(groups.Get(TauxTVA::affectation), 7);
        // A rate the group already had is not altered: in the third row it stays without a number
        // while the account's rate gets 44551. With no group rate, the one made in the group
        // carries the number as well.
        EXPECT_EQ(groups.TextView(TauxTVA::noCompte), c.groupRate ? c.groupNumber : c.number);

        // The payment reconciled as the bank paid it; the sale too.
        std::vector<uint32_t> positions;
        // The positions are gathered first and the operations changed afterwards, so the walk does
        // not run over a book that is being modified.
        Operation op;
        uint32_t position = 0;
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position))
            positions.push_back(position);
        for (uint32_t at : positions) {
            courant.ReadOperation(at, op);
            op.Set(Operation::status, uint8_t(kOpPointe));
            // The planned payment already has a clearing date and keeps it; the sale has none and
            // takes its own date.
            if (op.Get(Operation::datePointe) == 0)
                op.Set(Operation::datePointe, op.Get(Operation::date));
            courant.ChangeOperation(at, op);
        }
        QLMExportComptableInfos settings;
        InitQLMExportComptableInfos(settings, false);
        // The whole year is needed: the sale is in May and its payment in July.
        settings.Set(QLMExportComptableInfos::exportFrom, Day(1, 1, 2024));
        settings.Set(QLMExportComptableInfos::exportUpto, Day(31, 12, 2024));
        std::vector<CPComptaEcriture> lines;
        QLMComptaReport report;
        EXPECT_TRUE(QLMBuildEcrituresComptables(courant, nullptr, settings, lines, report)) << report.GetText();
        // Looks for one line on the number and not for a position, as the order of the entries is
        // not what is tested.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const CPComptaEcriture& l) {
            return l.compte.TextView(CPComptaCompte::numero) == c.number;
        })) << "the payment's line on its rate's number";

        // Each case from a book as it was.
        tva.reset();
        // Starts again from the first operation after each deletion, because the position just
        // deleted is no longer one to go on from.
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetFirstOperation(op, position))
            courant.DeleteOperation(position);
        CPResourceSet& declarations = *group.FindGroupSet(CPFourCC("DTVA"));
        while (declarations.CountResources() > 0)
            declarations.DeleteResource(declarations.GetIdAtIndex(1));
    }
}

// The command acts as a switch on the declaration of the selected period. Its effect shows in the
// period after, where the difference arrives.
TEST_P(UserTVACommands, NotCarryingTheDifferencesTwiceRestoresThem)
{
    SetSettings([](P& p) { p.Set(P::frequence, uint8_t(kTVAMonthly)); });
    Add(Day(5, 1, 2024), 1200, ventes20, 200);
    Add(Day(5, 2, 2024), 1200, ventes20, 200);
    Declare(2024, 1, [](DeclarationTVA& d) { d.Set(D::tvaN, 150.0); });
    Open();
    // January found 200 and declared 150, so 50 is carried and February shows 50 + 200 = 250. With
    // the option on, the 50 stops in January and February shows 200.
    const double before = Period(2024, 2).encoursTVA.Get(D::tvaN);
    EXPECT_NEAR(before, 250, 0.005);
    // Periods are numbered from 1, so this is January.
    tva->SelectPeriod(1);
    EXPECT_FALSE(Marked(kTVADoNotReportCommand));
    tva->DoCommand(kTVADoNotReportCommand);
    EXPECT_TRUE(Marked(kTVADoNotReportCommand));
    EXPECT_NEAR(Period(2024, 2).encoursTVA.Get(D::tvaN), 200, 0.005);
    tva->DoCommand(kTVADoNotReportCommand);
    EXPECT_FALSE(Marked(kTVADoNotReportCommand));
    EXPECT_NEAR(Period(2024, 2).encoursTVA.Get(D::tvaN), before, 0.005);
    // The second month has no declaration: not its command.
    tva->SelectPeriod(2);
    bool enabled = true, marked = false;
    tva->GetCommandStatus(kTVADoNotReportCommand, enabled, marked);
    EXPECT_FALSE(enabled);
}

// The derived fixture is a suite of its own for GoogleTest, so it needs an instantiation besides
// the one for UserTVA.
INSTANTIATE_TEST_SUITE_P(OnDisk, UserTVACommands, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);
// A rate of the group has its own id, different from those of the accounts. The detail therefore
// has to find the matching rate in each account by name, and the ids 0, for no rate, by the
// absence of one.
TEST_P(UserTVA, TheDetailOfAGroupRateInEveryAccount)
{
    UserCompte record;
    CPResourceSet& comptes = *group.GetRudavarSet();
    // The card account is made professional as the current account was in the fixture, by the same
    // read, change and write.
    comptes.TryReadResource(carteId, &record, int32_t(sizeof(record)));
    record.Set(UserCompte::pro, uint8_t(1));
    comptes.WriteResource(carteId, &record, int32_t(sizeof(record)));
    TauxTVA rate;
    // Left at its initial values: the name is what links it to the accounts' rates.
    InitTauxTVA(rate);
    const ResID groupRate = AddGroupRecord(*group.GetTauxTVASet(), "Ventes 20", rate);
    // The card account names it in lower case with an accent.
    const ResID carteRate = AddGroupRecord(*carte.GetTauxTVASet(), "v\xC3\xA9ntes 20", rate);
    Add(Day(15, 5, 2024), 1200, ventes20, 200);
    Add(Day(16, 5, 2024), 600, ventes55, 31);
    Add(Day(17, 5, 2024), 50, 0, 0);
    // Add writes to the current account alone, so the card's operation is put together here, with
    // the card's own rate id.
    Operation op = MakeOp("x", 2400, kOpEngage);
    op.Set(Operation::tva, carteRate);
    op.Set(Operation::montantTva, 400.0);
    uint32_t position = 0;
    carte.AddOperation(op, position, false);

    CPBroadcaster application;
    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMUserTauxTVADetailFilter>(group, false, 7, 2, kDetailTTC, groupRate, &application));
    EXPECT_EQ(detail.Filter().GetKind(), QLMUserTauxTVADetailFilter::kFilterKind);
    // One line from each account. The 600 at another rate and the 50 without a rate are left out,
    // although all four fall in May or have their default date.
    EXPECT_EQ(detail.Amounts(kDetailOperation), (std::vector<double>{1200, 2400}));
    Str255 text;
    CPSetPString(text, "TTC");
    // The description is added to the text already there, after a comma, so the buffer has to hold
    // a valid string first.
    QLMUserTauxTVAFilterAddOn(group, groupRate).AppendDescription(text);
    EXPECT_EQ(CPPStringView(text), "TTC, Ventes 20");
    // The id 0: the lines without a rate.
    QLMDetailRecorder none;
    none.Open(std::make_unique<QLMUserTauxTVADetailFilter>(group, false, 7, 2, kDetailTTC, 0, &application));
    EXPECT_EQ(none.Amounts(kDetailOperation), std::vector<double>{50});

    // The rate's line in the group's list opens that detail, with its running balance.
    struct Details : QLMUserDetails {
        // The first three methods refuse, as this test opens no stored selection; NewUserDetail is
        // the one that the list is expected to call.
        bool BuildSelection(QLMUserPreferences&, const QLMSelectionMask&, std::vector<unsigned char>&) override
        {
            return false;
        }
        bool ReadSelection(QLMUserPreferences&, const std::vector<unsigned char>&, QLMSelectionMask&) override
        {
            return false;
        }
        bool OpenUserDetail(QLMUserPreferences&, bool, int16_t, const std::vector<unsigned char>&,
                            ConstStringPtr) override
        {
            return false;
        }
        bool NewUserDetail(QLMUserPreferences&, CPCellViewer* filter, CPModelObject*,
                           const QLMAmountDetailRequest&) override
        {
            // Takes ownership of the filter it is handed and keeps it for the checks below.
            opened.emplace_back(filter);
            return true;
        }
        std::vector<std::unique_ptr<CPCellViewer>> opened;
    } details;
    QLMUserTauxTVAListe rates(group);
    rates.SetDataProvider();
    // Lines count from 1, so 0 stands for not found. The line is searched by id because the order
    // of the list is not assumed.
    uint32_t line = 0;
    for (int32_t index = 1; index <= rates.GetProvider()->CountItems(); ++index)
        if (ResID(rates.GetProvider()->GetIdAt(index)) == groupRate)
            line = uint32_t(index);
    ASSERT_NE(line, 0u);
    // The local object is installed for the whole program. It is taken out again before the ASSERT
    // lines that follow the calls, since one that fails would leave the test with a pointer to an
    // object that is gone.
    QLMUserDetails* formerDetails = QLMSetUserDetails(&details);
    // Without the entry's filter nothing opens.
    const auto formerMaker = QLMUserTauxTVAListe::SetFilterMaker(nullptr);
    EXPECT_FALSE(rates.OpenDetailAt(line));
    QLMUserTauxTVAListe::SetFilterMaker(QLMNewUserTauxTVADetail);
    // A line past the last is refused, and the count of one further down shows that neither
    // refused call opened anything.
    EXPECT_FALSE(rates.OpenDetailAt(uint32_t(rates.GetProvider()->CountItems() + 1)));
    rates.OpenItemAt(line);
    QLMUserTauxTVAListe::SetFilterMaker(formerMaker);
    QLMSetUserDetails(formerDetails);
    ASSERT_EQ(details.opened.size(), 1u);
    // Ownership passes from the recorded viewer to a pointer of the filter's type, and from there
    // to the recorder that opens it.
    std::unique_ptr<QLMDetailFilter> opened(dynamic_cast<QLMDetailFilter*>(details.opened[0].release()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetKind(), QLMUserTauxTVADetailFilter::kFilterKind);
    EXPECT_TRUE(opened->ShowsSolde());
    QLMDetailRecorder fromList;
    fromList.Open(std::move(opened));
    EXPECT_EQ(fromList.Amounts(kDetailOperation), (std::vector<double>{1200, 2400}));
}

// Both lists are read through their common base. A width of 0 in the table means that the width is
// not checked for that column.
TEST_P(UserTVA, TheListsShowTheirFirstColumns)
{
    QLMUserTauxTVAListe rates(group);
    QLMUserDeclarationsTVAListe declarations(group);
    rates.SetDataProvider();
    declarations.SetDataProvider();
    const struct {
        QLMUserListe& list;
        CPListHeaderColumnID column;
        bool shown;
        uint16_t width;
    } cases[] = {
        {rates, 1, true, 250},        {rates, 2, true, 0},         {rates, 3, false, 0},
        {declarations, 1, true, 250}, {declarations, 2, true, 0}, {declarations, 3, true, 0},
        {declarations, 4, false, 0},
    };
    for (const auto& c : cases) {
        CPDataColumnInfo info;
        ASSERT_TRUE(c.list.GetColumnInfo(c.column, info)) << c.column;
        EXPECT_EQ(info.visibleByDefault, c.shown) << c.column;
        if (c.width != 0) {
            EXPECT_EQ(info.width, c.width);
        }
    }
}

using PageRecorder = QLMReportPageTexts;

// Uses the application's own conversion, so the text expected on a page follows the same date
// format as the report.
std::string DateText(CPDate date)
{
    Str255 text;
    return std::string(CPPStringView(CPDateToPString(date, text)));
}

// The caller passes the group's decimals and separator, or fixed ones for a rate, and gets the
// text as the application writes it.
std::string Amount(double value, int16_t decimals, bool grouping)
{
    Str255 text;
    return std::string(CPPStringView(CPNumberToPString(text, decimals, grouping, value)));
}

// Every page of a report drawn in order, each on its own recorder.
std::vector<PageRecorder> DrawAll(QLMTVAReport& report, const Rect& rect)
{
    // Asks for the page count first, with the same rectangle as the drawing, because the number of
    // pages depends on the height. Only the count down is used.
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    report.GetPageCount(rect, across, down, acrossFirst);
    // Sized once before drawing, so the addresses given to the pages stay valid while the others
    // are drawn.
    std::vector<PageRecorder> pages(static_cast<size_t>(down));
    for (int16_t n = 1; n <= down; ++n) {
        CPPrintPage page(&pages[size_t(n - 1)]);
        page.number = n;
        report.DrawPage(nullptr, &page, &pages[size_t(n - 1)], rect);
    }
    return pages;
}

// Draws a single page without those before it, to compare with the same page from DrawAll. A
// difference would mean that the drawing leans on state left by an earlier page. The calls here
// come after DrawAll with the same rectangle.
PageRecorder DrawAlone(QLMTVAReport& report, const Rect& rect, int16_t number)
{
    PageRecorder env;
    CPPrintPage page(&env);
    page.number = number;
    report.DrawPage(nullptr, &page, &env, rect);
    return env;
}

// Starts from the initial record so that the fields not set here have known values. The two
// options choose the professional accounts and the order by VAT date.
QLMTVAReportInfos Quarter(CPDate from, CPDate to)
{
    QLMTVAReportInfos infos;
    InitQLMTVAReportInfos(infos);
    infos.Set(QLMTVAReportInfos::debut, from);
    infos.Set(QLMTVAReportInfos::fin, to);
    infos.Set(QLMTVAReportInfos::whichRudavar, uint8_t(1));
    infos.Set(QLMTVAReportInfos::sortByDateTva, uint8_t(1));
    return infos;
}

// The order is top, left, bottom, right: 800 high and 560 wide.
constexpr Rect kA4 = {0, 0, 800, 560};

// The book has eight operations, and six reach the report: the uncleared services sale belongs to
// no period yet and the payment is not a line to justify. Each of the six has a kind of its own,
// hence six pages.
TEST_P(UserTVA, TheJustificationOfAQuarter)
{
    const uint32_t services = AddQuarterBook();
    QLMTVAReport report(group, Quarter(Day(1, 4, 2024), Day(30, 6, 2024)), nullptr);
    std::vector<PageRecorder> pages = DrawAll(report, kA4);
    // A page per kind, from the sales at the normal rate to the EU acquisitions.
    ASSERT_EQ(pages.size(), 6u);
    Str255 label;
    const std::string first(CPPStringView(QLMTVAReport::GetKindLabel(report.GetItems()[0], label)));
    EXPECT_EQ(first, ListText(630, 1) + " - " + ListText(630, 8) + " " + ListText(630, 31));
    EXPECT_TRUE(pages[5].Has(ListText(630, 2)));
    // The heading is rebuilt from its list entry with both dates put in, the way the report has to
    // show it.
    std::string title = ListText(655, 14);
    title.replace(title.find("^1"), 2, DateText(Day(1, 4, 2024)));
    title.replace(title.find("^2"), 2, DateText(Day(30, 6, 2024)));
    const int16_t decimals = group.GetDecimals();
    const bool grouping = group.UsesThousandsSeparator();
    // One amount per page, in the order of the kinds: normal and reduced sales, export, purchases,
    // fixed asset, EU acquisition. Deductible VAT keeps its negative sign.
    const double vat[] = {1000, 11, 0, -100, -200, 0};
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].Has(title)) << p;
        EXPECT_TRUE(pages[p].Has("- " + std::to_string(p + 1) + " -")) << p;
        // The kind's VAT in its line, its month, its kind total (and the grand total on the last page).
        EXPECT_GE(pages[p].Count(Amount(vat[p], decimals, grouping)), 3u) << p;
        // The label of a line counted on receipts must be absent here; it appears below once the
        // services sale is cleared.
        EXPECT_FALSE(pages[p].Has(ListText(655, 27))) << p;
    }
    // The rate is written with two decimals, whatever the group's setting for amounts.
    EXPECT_TRUE(pages[0].Has(Amount(20, 2, false)));
    EXPECT_TRUE(pages[0].Has(ListText(655, 26)));
    EXPECT_TRUE(pages[5].Has(ListText(655, 29)));
    for (const QLMTVAReportItem& item : report.GetItems())
        EXPECT_NE(item.assignment, 7);

    // Pages 3 and 4 drawn alone read as in the whole.
    for (int16_t n : {3, 4})
        EXPECT_EQ(DrawAlone(report, kA4, n).texts, pages[size_t(n - 1)].texts) << n;

    // Cleared on 2 July, the services sale is in the third quarter, on receipts.
    Operation op;
    courant.ReadOperation(services, op);
    op.Set(Operation::status, kOpPointe);
    op.Set(Operation::datePointe, Day(2, 7, 2024));
    courant.ChangeOperation(services, op);
    QLMTVAReport third(group, Quarter(Day(1, 7, 2024), Day(30, 9, 2024)), nullptr);
    pages = DrawAll(third, kA4);
    // The cleared sale is the one line of the third quarter. The page shows both its own date, in
    // June, and the clearing date in July that puts it there.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].Has(ListText(655, 27)));
    EXPECT_TRUE(pages[0].Has(DateText(Day(28, 6, 2024))));
    EXPECT_TRUE(pages[0].Has(DateText(Day(2, 7, 2024))));
}

// The group makes reports through makers installed by kind, and returns null for a kind without
// one. The maker here is a local object, so it is removed before the test ends.
TEST_P(UserTVA, TheGroupMakesTheJustificationThroughTheInstalledMaker)
{
    AddQuarterBook();
    QLMTVAReportMaker maker;
    QLMUserReportMaker* former = QLMSetUserReportMaker(QLMUserReportKind::kTVA, &maker);
    const QLMTVAReportInfos quarter = Quarter(Day(1, 4, 2024), Day(30, 6, 2024));
    std::unique_ptr<QLMUserReport> made = group.NewTVAReport(&quarter, nullptr);
    // Without a record of its own the report starts from the initial one, which the comparison at
    // the end checks.
    std::unique_ptr<QLMUserReport> defaults = group.NewTVAReport(nullptr, nullptr);
    // The maker of one kind makes no other.
    std::unique_ptr<QLMUserReport> fees = group.NewHonorairesReport(nullptr, nullptr);
    // Put back before the first ASSERT, so that a failure cannot leave the local maker installed.
    QLMSetUserReportMaker(QLMUserReportKind::kTVA, former);
    EXPECT_EQ(fees, nullptr);
    EXPECT_EQ(group.NewTVAReport(&quarter, nullptr), nullptr);
    auto* report = dynamic_cast<QLMTVAReport*>(made.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(DrawAll(*report, kA4).size(), 6u);
    auto* byDefault = dynamic_cast<QLMTVAReport*>(defaults.get());
    ASSERT_NE(byDefault, nullptr);
    QLMTVAReportInfos initial;
    InitQLMTVAReportInfos(initial);
    // Compares all the bytes of the record, so a field changed on the way would show whichever it
    // is.
    EXPECT_EQ(std::memcmp(&byDefault->GetInfos(), &initial, sizeof(initial)), 0);
}

TEST_P(UserTVA, AKindTallerThanAPageBreaksAtTheBottom)
{
    // 28 sales in each of two months make 56 lines of one kind, far more than a page of 300 holds,
    // and the purchase adds a second kind after them.
    for (int16_t d = 1; d <= 28; ++d) {
        Add(Day(d, 4, 2024), 120, ventes20, 20);
        Add(Day(d, 5, 2024), 120, ventes20, 20);
    }
    Add(Day(3, 5, 2024), -120, achats20, -20);
    QLMTVAReport report(group, Quarter(Day(1, 4, 2024), Day(30, 6, 2024)), nullptr);
    const Rect small = {0, 0, 300, 560};
    std::vector<PageRecorder> pages = DrawAll(report, small);
    // Every line drawn once, on as many pages as the drawing took.
    const std::string receipt = ListText(655, 26);
    size_t lines = 0;
    for (const PageRecorder& page : pages)
        lines += page.Count(receipt);
    // 56 sales and one purchase, so a line lost or repeated at a page break would change the
    // count.
    EXPECT_EQ(lines, 57u);
    EXPECT_GT(pages.size(), 3u);
    EXPECT_EQ(report.CountPages(), int16_t(pages.size()));
    // The deductible VAT opens the last page; the month totals carry on across pages.
    EXPECT_TRUE(pages.back().Has(ListText(630, 20)));
    const int16_t decimals = group.GetDecimals();
    const bool grouping = group.UsesThousandsSeparator();
    // 56 times 20 is 1120, less the 20 deducted on the purchase.
    EXPECT_TRUE(pages.back().Has(Amount(1100, decimals, grouping))) << "grand total of the VAT";
    for (int16_t n = 1; n <= report.CountPages(); ++n)
        EXPECT_EQ(DrawAlone(report, small, n).texts, pages[size_t(n - 1)].texts) << n;
    // A period without lines: its page of header and footer.
    QLMTVAReport empty(group, Quarter(Day(1, 1, 2023), Day(31, 3, 2023)), nullptr);
    // An empty period still gives one page, but no grand total on it.
    pages = DrawAll(empty, small);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].Has(ListText(655, 29)));
}

// Pages shorter than the headings, down to no room at all: the layout ends
// and every line of the quarter is drawn once.
TEST_P(UserTVA, APageTooShortForALineStillTakesEveryLine)
{
    // The same report object is laid out again for each height, so a layout must not keep anything
    // from the one before.
    AddQuarterBook();
    QLMTVAReport report(group, Quarter(Day(1, 4, 2024), Day(30, 6, 2024)), nullptr);
    const std::string debits = ListText(655, 26);
    // The heights go down to 0, where not even a heading fits. The layout has to place at least
    // something on each page, or it would never reach the end.
    for (int16_t height : {80, 45, 40, 0}) {
        const Rect page = {0, 0, height, 560};
        std::vector<PageRecorder> pages = DrawAll(report, page);
        size_t lines = 0;
        for (const PageRecorder& drawn : pages)
            lines += drawn.Count(debits);
        // The six operations that the quarter justifies, as on the full-size pages.
        EXPECT_EQ(lines, 6u) << height;
        EXPECT_EQ(report.CountPages(), int16_t(pages.size())) << height;
        EXPECT_EQ(DrawAlone(report, page, report.CountPages()).texts, pages.back().texts) << height;
    }
}

// The previews the module makes, recorded and opened without a window.
class RecordingPreviews : public QLMUserPrintPreviewMaker {
public:
    // The preview is tied to the life of the group as well as made for the module, so the code
    // that makes it with new has no one here to delete it.
    struct Preview : CPPrintPreview, CPLifeDependant {
        Preview(QLMUserModule& module, CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title)
            : CPPrintPreview(&module, printable, format, title), CPLifeDependant(&module.GetGroup())
        {
        }
        bool Open(CPPaneContainer*, CPPane*, bool) override { return true; }
    };
    // Takes the place of the maker in use and hands it back in the destructor, as the dialog above
    // does.
    RecordingPreviews() : fPrevious(QLMUserPrintPreviewMaker::Install(this)) {}
    ~RecordingPreviews() override { QLMUserPrintPreviewMaker::Install(fPrevious); }
    CPPrintPreview* MakePrintPreview(QLMUserModule& module, CPPrintable* printable, const CPPrintFormat& format,
                                     ConstStringPtr title) override
    {
        // Noted for the test to look at, but not owned: the pointer is good as long as the
        // preview's report is.
        printables.push_back(printable);
        return new Preview(module, printable, format, title);
    }
    std::vector<CPPrintable*> printables;

private:
    QLMUserPrintPreviewMaker* fPrevious;
};

// A display's module: the period's record and "Déclarations…" go to its hooks, and no window is made.
TEST_P(UserTVA, ADisplayTakesTheJustificationAndTheDeclarationsThroughItsHooks)
{
    // Overriding the two methods is how a display shows these things in its own way. The records
    // received are kept so that the test can compare them.
    struct Module : QLMUserTVA {
        using QLMUserTVA::QLMUserTVA;
        void ShowJustification(const QLMTVAReportInfos& infos) override { shown.push_back(infos); }
        void ShowDeclarations() override { ++declarations; }
        std::vector<QLMTVAReportInfos> shown;
        int declarations = 0;
    };
    RecordingPreviews previews;
    AddQuarterBook();
    auto module = std::make_unique<Module>(group);
    // Taken before the pointer is moved into tva, whose type no longer shows the members of
    // Module. The object itself stays where it is, so the reference remains good.
    Module& hooks = *module;
    tva = std::move(module);
    tva->OpenModule(nullptr);
    tva->SelectPeriod(1);
    tva->DoCommand(kTVAJustificationCommand);
    ASSERT_EQ(hooks.shown.size(), 1u);
    // The period selected is turned into the first and last day of the quarter.
    EXPECT_TRUE(CPDatesEqual(hooks.shown[0].Get(QLMTVAReportInfos::debut), Day(1, 4, 2024), false));
    EXPECT_TRUE(CPDatesEqual(hooks.shown[0].Get(QLMTVAReportInfos::fin), Day(30, 6, 2024), false));
    EXPECT_EQ(hooks.shown[0].Get(QLMTVAReportInfos::whichRudavar), 1);
    EXPECT_EQ(hooks.shown[0].Get(QLMTVAReportInfos::sortByDateTva), 1);
    // The hook replaces the preview, so none may have been made as well.
    EXPECT_TRUE(previews.printables.empty());
    tva->DoCommand(kTVADeclarationsCommand);
    EXPECT_EQ(hooks.declarations, 1);
    // Past the periods: nothing.
    tva->SelectPeriod(tva->CountPeriods() + 1);
    tva->DoCommand(kTVAJustificationCommand);
    EXPECT_EQ(hooks.shown.size(), 1u);
}

TEST_P(UserTVA, JustificationOfASelectedPeriodIsPreviewed)
{
    struct Module : QLMUserTVA {
        using QLMUserTVA::QLMUserTVA;
        // Accepts the page format as it stands, so that the command goes on to the preview without
        // a dialog.
        bool AskPageLayout(CPPrintFormat&) override { return true; }
    };
    RecordingPreviews previews;
    AddQuarterBook();
    tva = std::make_unique<Module>(group);
    tva->OpenModule(nullptr);
    tva->SelectPeriod(1);
    bool enabled = false, marked = false;
    tva->GetCommandStatus(kTVAJustificationCommand, enabled, marked);
    EXPECT_TRUE(enabled);
    tva->DoCommand(kTVAJustificationCommand);
    ASSERT_EQ(previews.printables.size(), 1u);
    // The preview was handed a general printable; the cast checks that it is the VAT report before
    // its settings are read.
    auto* report = dynamic_cast<QLMTVAReport*>(previews.printables[0]);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(CPDatesEqual(report->GetInfos().Get(QLMTVAReportInfos::debut), Day(1, 4, 2024), false));
    EXPECT_TRUE(CPDatesEqual(report->GetInfos().Get(QLMTVAReportInfos::fin), Day(30, 6, 2024), false));
    EXPECT_EQ(report->GetInfos().Get(QLMTVAReportInfos::whichRudavar), 1);
    EXPECT_EQ(report->GetInfos().Get(QLMTVAReportInfos::sortByDateTva), 1);
    // The report goes with the group, after its preview (the sanitizer sees a leak otherwise).
}

// The stored record has the accounts option at 2 and the order at 0. The first must come back as
// 1, while the order, which the user did not touch, must come back unchanged.
TEST_P(UserTVA, TheReportAssistantStoresTheProAccountsAndWaitsForBothDates)
{
    struct Owner : CPDialogOwner_T<QLMTVAReportInfos> {
        void DialogClosed(int16_t kind, const QLMTVAReportInfos& params, bool ok) override
        {
            kinds.push_back(kind);
            results.push_back(ok);
            last = params;
        }
        std::vector<int16_t> kinds;
        std::vector<bool> results;
        QLMTVAReportInfos last;
    } owner;
    CPRecordingFactory peers;
    QLMTVAReportInfos stored = Quarter(Day(1, 1, 2024), Day(31, 3, 2024));
    stored.Set(QLMTVAReportInfos::whichRudavar, uint8_t(2));
    stored.Set(QLMTVAReportInfos::sortByDateTva, uint8_t(0));
    group.SetTVAReportInfos(stored);
    auto* assistant = new QLMTVAReportAssistantForm(group, &owner, 1);
    assistant->Open(false);
    const auto dates = CPAssistantItemsOf<CPAssistantFormDateEditText>(*assistant);
    // Has to stop the test, since the two items are indexed right after it.
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_TRUE(CPDatesEqual(dates[0]->GetDate(), Day(1, 1, 2024), false));
    EXPECT_TRUE(CPDatesEqual(dates[1]->GetDate(), Day(31, 3, 2024), false));
    EXPECT_TRUE(assistant->GetNextButton()->IsEnabled());
    // Without an end date, "Suite" waits.
    Str255 empty = {0};
    // Setting the text does not stand for typing, so the change is announced by hand. The button's
    // state is worked out from that.
    dates[1]->SetText(empty, 255, false);
    dates[1]->OnTextChanged(empty);
    EXPECT_FALSE(assistant->GetNextButton()->IsEnabled());
    Str255 text;
    dates[1]->SetText(CPDateToPString(Day(30, 6, 2024), text), 255, false);
    dates[1]->OnTextChanged(text);
    ASSERT_TRUE(assistant->GetNextButton()->IsEnabled());
    // Acts as a click on the button: the assistant closes and the owner gets the record with its
    // answer.
    assistant->GetNextButton()->ActionFromPeer();
    ASSERT_EQ(owner.results, std::vector<bool>{true});
    // The kind is the number given to the assistant when it was made, which lets one owner tell
    // several dialogs apart.
    EXPECT_EQ(owner.kinds, std::vector<int16_t>{1});
    EXPECT_EQ(owner.last.Get(QLMTVAReportInfos::whichRudavar), 1);
    EXPECT_EQ(owner.last.Get(QLMTVAReportInfos::sortByDateTva), 0);
    EXPECT_TRUE(CPDatesEqual(owner.last.Get(QLMTVAReportInfos::fin), Day(30, 6, 2024), false));
}

// An assistant over a stored record whose option byte is 1: the radio
// buttons it shows (none, or whether the first is on), and the record "Suite" hands back.
template <class Form, class Infos>
void RunReportAssistant(QLMUserPreferences& group, void (QLMUserPreferences::*store)(const Infos&),
                        const std::string& question, size_t radios, bool firstOn)
{
    struct Owner : CPDialogOwner_T<Infos> {
        void DialogClosed(int16_t, const Infos& params, bool ok) override
        {
            results.push_back(ok);
            last = params;
        }
        std::vector<bool> results;
        Infos last;
    } owner;
    CPRecordingFactory peers;
    Infos stored;
    stored.Set(Infos::debut, Day(1, 1, 2024));
    stored.Set(Infos::fin, Day(31, 3, 2024));
    stored.Set(Infos::whichRudavar, uint8_t(2));
    // The option is set by its place in the record, as the four report records do not share a name
    // for it. Their two dates and the accounts option do have common names, which the template
    // relies on.
    stored.Bytes()[9] = 1;
    (group.*store)(stored);
    auto* assistant = new Form(group, &owner, 1);
    assistant->Open(false);
    Str255 text;
    CPSetPString(text, question.c_str());
    // The question is found by its text, converted from the Pascal string to the UTF-8 that the
    // items are searched by.
    EXPECT_NE(CPAssistantItemTitled<CPAssistantFormStaticText>(*assistant, CPPStringToUTF8String(text)), nullptr)
        << question;
    const auto dates = CPAssistantItemsOf<CPAssistantFormDateEditText>(*assistant);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_TRUE(CPDatesEqual(dates[1]->GetDate(), Day(31, 3, 2024), false));
    const auto buttons = CPAssistantItemsOf<CPAssistantFormRadioBtn>(*assistant);
    ASSERT_EQ(buttons.size(), radios) << question;
    // Of the two buttons exactly one is on. With no buttons there is nothing to look at, and
    // firstOn plays no part.
    if (radios == 2) {
        EXPECT_EQ(buttons[0]->GetIntValue() != 0, firstOn) << question;
        EXPECT_EQ(buttons[1]->GetIntValue() != 0, !firstOn) << question;
    }
    assistant->GetNextButton()->ActionFromPeer();
    ASSERT_EQ(owner.results, std::vector<bool>{true});
    EXPECT_EQ(owner.last.Get(Infos::whichRudavar), 1);
    // Nothing was clicked, so the option has to come back as stored. This holds for the assistant
    // without buttons too, which must not drop a value it does not show.
    EXPECT_EQ(owner.last.Bytes()[9], 1) << question;
    EXPECT_TRUE(CPDatesEqual(owner.last.Get(Infos::debut), Day(1, 1, 2024), false));
}

TEST_P(UserTVA, EachReportsAssistantReadsAndGivesBackItsOption)
{
    // Categories and third parties: the second button is the clearing date; VAT: the first is the VAT date.
    RunReportAssistant<QLMCategoriesReportAssistantForm>(group, &QLMUserPreferences::SetCategoriesReportInfos,
                                                         ListText(652, 4), 2, false);
    RunReportAssistant<QLMTiersReportAssistantForm>(group, &QLMUserPreferences::SetTiersReportInfos,
                                                    ListText(653, 4), 2, false);
    RunReportAssistant<QLMTVAReportAssistantForm>(group, &QLMUserPreferences::SetTVAReportInfos, ListText(655, 4),
                                                  2, true);
    // No button is expected here, so the last argument has no effect.
    RunReportAssistant<QLMHonorairesReportAssistantForm>(group, &QLMUserPreferences::SetHonorairesReportInfos,
                                                         ListText(656, 4), 0, false);
}

// One instantiation covers the UserTVA tests of the whole file, including those that stand between
// the tests of the commands.
INSTANTIATE_TEST_SUITE_P(OnDisk, UserTVA, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);
} // namespace file_qlm_user_tva_test
