// Value dates of payment modes and reconciliation dates.
#include "tests/account/QLMTwoAccountsFixture.h"

#include <functional>

namespace {

class DatesTest : public QLMTwoAccountsInOneGroup {};

// Builds an enabled rule on top of the initialised record, so that the fields not set here keep
// their defaults. What first means depends on the kind: a day of the month for kind 2, a number of
// days for kind 1.
ModeTypeInfo Rule(uint8_t kind, int16_t first, int16_t stopDay = 0)
{
    ModeTypeInfo rule;
    InitModeTypeInfo(rule);
    rule.Set(ModeTypeInfo::Enabled, 1);
    rule.Set(ModeTypeInfo::ModeType, kind);
    rule.Set(ModeTypeInfo::MonthDay, first);
    rule.Set(ModeTypeInfo::StopDay, stopDay);
    return rule;
}

TEST_F(DatesTest, ValueDatesOfTheRules)
{
    // For kind 2 the stop day picks the month. With day 5 and stop 25, 20 March gives 5 April, and
    // 26 March, past the stop, 5 May. With day 30 and stop 10 the payment day comes after the
    // stop, so 5 February stays in its month, cut to the 28th or 29th, and 12 December goes to 30
    // January. Kind 1 adds its days, 3 - 2 = 1 March, and kind 0 leaves the date alone whatever
    // its number.
    struct Case {
        ModeTypeInfo rule;
        CPDate date, expected;
    } cases[] = {
        {Rule(2, 5, 25), Day(20, 3, 2025), Day(5, 4, 2025)},
        {Rule(2, 5, 25), Day(26, 3, 2025), Day(5, 5, 2025)},
        {Rule(2, 30, 10), Day(5, 2, 2025), Day(28, 2, 2025)},
        {Rule(2, 30, 10), Day(5, 2, 2024), Day(29, 2, 2024)},
        {Rule(2, 30, 10), Day(12, 12, 2025), Day(30, 1, 2026)},
        // August 2025 ends on a Sunday: the Friday before.
        {Rule(2, -1, 25), Day(20, 8, 2025), Day(29, 8, 2025)},
        {Rule(1, -2), Day(3, 3, 2025), Day(1, 3, 2025)},
        {Rule(0, 12), Day(3, 3, 2025), Day(3, 3, 2025)},
    };
    // The kind is cast to int for the message, because a uint8_t would be streamed as a character.
    for (const Case& c : cases)
        EXPECT_TRUE(CPDatesEqual(courant.ComputeModeDate(c.date, c.rule), c.expected, false))
            << "kind " << int(c.rule.Get(ModeTypeInfo::ModeType)) << " date " << c.date;
}

TEST_F(DatesTest, ModeDateNeedsAKnownModeAndAnEnabledSide)
{
    CPDate out = 0;
    EXPECT_FALSE(courant.GetModeDate(Day(20, 3, 2025), 0, 0, out));
    EXPECT_FALSE(courant.GetModeDate(Day(20, 3, 2025), 999, 0, out));
    // The output started at 0, so the call wrote the given date even though it returned false: a
    // caller that ignores the result still gets a usable date.
    EXPECT_EQ(out, Day(20, 3, 2025));
    // Stop day 25 and payment day 5, set for the debit side only. This is the first rule of the
    // table above, hence 5 April for 20 March.
    const ResID deferred = AddMode(courant, 2, true, 25, 5);
    EXPECT_TRUE(courant.GetModeDate(Day(20, 3, 2025), deferred, 0, out));
    EXPECT_TRUE(CPDatesEqual(out, Day(5, 4, 2025), false));
    // A known mode returns true even when the side asked for has no rule; the date then comes back
    // unchanged.
    EXPECT_TRUE(courant.GetModeDate(Day(20, 3, 2025), deferred, 1, out)); // credit side not enabled
    EXPECT_EQ(out, Day(20, 3, 2025));
}

TEST_F(DatesTest, ReconciliationDates)
{
    uint32_t position = 0;
    Operation pending = MakeOp("Chèque", -30, kOpEngage, Day(10, 3, 2025));
    courant.AddOperation(pending, position, false);
    CPDate last = 0;
    EXPECT_FALSE(courant.GetLastPointageDate(last));
    // Nothing is cleared yet, so there is no date that the pending cheque could precede, and the
    // dates count as adjusted.
    EXPECT_TRUE(courant.ArePointageDatesAdjusted());
    // The day asked for is included: the cheque of the 10th stands in the way of the 10th but not
    // of the 9th.
    EXPECT_FALSE(courant.IsPointageUpToDate(Day(10, 3, 2025)));
    EXPECT_TRUE(courant.IsPointageUpToDate(Day(9, 3, 2025)));

    // The last argument is the clearing date. It is the 12th that must come back as the last one,
    // not the operation's own 1st.
    Operation cleared = MakeOp("Virement", 100, kOpPointe, Day(1, 3, 2025), Day(12, 3, 2025));
    courant.AddOperation(cleared, position, false);
    ASSERT_TRUE(courant.GetLastPointageDate(last));
    EXPECT_EQ(last, Day(12, 3, 2025));
    EXPECT_FALSE(courant.ArePointageDatesAdjusted()); // the cheque of the 10th is not cleared
    // The cheque of the 10th is still pending, yet the 11th is now up to date: a clearing on the
    // 12th reaches beyond it.
    EXPECT_TRUE(courant.IsPointageUpToDate(Day(11, 3, 2025)));
}

// The days decide, not the hours: an uncleared operation later on the day of
// the last cleared one is on or before it.
TEST_F(DatesTest, ReconciliationDatesCompareDays)
{
    struct Case {
        const char* what;
        CPDate cleared;
        CPDate open;
        bool adjusted;
    } cases[] = {
        {"later the same day", CPMakeDateTime(2025, 3, 12, 9, 0, 0), CPMakeDateTime(2025, 3, 12, 18, 0, 0), false},
        {"earlier the same day", CPMakeDateTime(2025, 3, 12, 18, 0, 0), CPMakeDateTime(2025, 3, 12, 9, 0, 0), false},
        {"the next day", CPMakeDateTime(2025, 3, 12, 23, 0, 0), CPMakeDateTime(2025, 3, 13, 1, 0, 0), true},
        {"the day before", Day(12, 3, 2025), Day(11, 3, 2025), false},
    };
    for (const Case& c : cases) {
        // The third operation is cleared but given no clearing date, so it must not disturb the
        // comparison between the other two. The open one is added first, before anything is
        // cleared.
        Operation ops[] = {MakeOp("Ouvert", -30, kOpEngage, c.open),
                           MakeOp("Pointé", 100, kOpPointe, Day(1, 3, 2025), c.cleared),
                           MakeOp("Ancien", 10, kOpPointe, Day(1, 1, 2025))};
        uint32_t positions[3] = {};
        for (int i = 0; i < 3; ++i)
            courant.AddOperation(ops[i], positions[i], false);
        EXPECT_EQ(courant.ArePointageDatesAdjusted(), c.adjusted) << c.what;
        // The account is emptied so that the next case sees its own three operations only.
        // Positions have to survive the deletion of their neighbours for this loop to work.
        for (const uint32_t position : positions)
            courant.DeleteOperation(position);
    }
}

// The answer is kept between questions: after each change it is the one the
// operations give, whichever operation held the latest cleared or the
// earliest uncleared date.
TEST_F(DatesTest, ReconciliationDatesFollowEveryChange)
{
    uint32_t early = 0, late = 0, cheque = 0, other = 0;
    Operation op = MakeOp("Ancien", 10, kOpPointe, Day(1, 3, 2025), Day(5, 3, 2025));
    courant.AddOperation(op, early, false);
    op = MakeOp("Chèque", -30, kOpEngage, Day(10, 3, 2025));
    courant.AddOperation(op, cheque, false);
    // The 5th comes before the cheque of the 10th. Asking now, before the steps, means that they
    // start from an answer already worked out.
    EXPECT_TRUE(courant.ArePointageDatesAdjusted());
    auto add = [this](uint32_t& position, Operation o) { courant.AddOperation(o, position, false); };
    // Rewrites a stored operation with another status and clearing date. A date of 0 leaves the
    // operation's own date as it was, whereas a clearing date of 0 is written and removes the old
    // one.
    auto edit = [this](uint32_t position, uint8_t status, CPDate datePointe, CPDate date = 0) {
        Operation o;
        courant.ReadOperation(position, o);
        o.Set(Operation::status, status);
        o.Set(Operation::datePointe, datePointe);
        if (date)
            o.Set(Operation::date, date);
        courant.ChangeOperation(position, o);
    };
    // The steps build on each other and cannot be reordered. The latest clearing goes 12, 5, 11,
    // 11, 7, 7, 5, then none, while the earliest open date is 10, 10, none, 8, 8, none, 2, 2. The
    // answer is false when the open date is on or before the clearing, as with 10 against 12, and
    // true as soon as one of the two is missing.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool adjusted;
    } steps[] = {
        {"a cleared operation after the cheque",
         [&] { add(late, MakeOp("Virement", 100, kOpPointe, Day(1, 3, 2025), Day(12, 3, 2025))); }, false},
        {"its amount changed", [&] {
             Operation o;
             courant.ReadOperation(late, o);
             o.Set(Operation::montant, 120.0);
             courant.ChangeOperation(late, o);
         }, false},
        {"the latest cleared one deleted", [&] { courant.DeleteOperation(late); }, true},
        {"the cheque cleared on the 11th", [&] { edit(cheque, kOpPointe, Day(11, 3, 2025)); }, true},
        {"an uncleared one before the 11th", [&] { add(other, MakeOp("Carte", -8, kOpPrevu, Day(8, 3, 2025))); },
         false},
        {"the cheque's clearing moved to the 7th", [&] { edit(cheque, kOpPointe, Day(7, 3, 2025)); }, true},
        {"the only uncleared one deleted", [&] { courant.DeleteOperation(other); }, true},
        {"the cheque uncleared again, before the first cleared",
         [&] { edit(cheque, kOpEngage, 0, Day(2, 3, 2025)); }, false},
        {"the first cleared one deleted", [&] { courant.DeleteOperation(early); }, true},
    };
    // Asking after each step, and not just at the end, shows which change left a stale answer. The
    // lambdas capture the positions by reference, so a step can delete what an earlier one added.
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(courant.ArePointageDatesAdjusted(), step.adjusted) << step.what;
    }
}

// Several operations may hold the latest cleared or the earliest uncleared
// date: the answer changes only when the last of them goes.
TEST_F(DatesTest, ASharedExtremeDateHoldsUntilItsLastOperationGoes)
{
    uint32_t cheque = 0, first = 0, second = 0, card = 0, card2 = 0;
    Operation op = MakeOp("Chèque", -30, kOpEngage, Day(10, 3, 2025));
    courant.AddOperation(op, cheque, false);
    op = MakeOp("Ancien", 10, kOpPointe, Day(1, 3, 2025), Day(5, 3, 2025));
    uint32_t early = 0;
    courant.AddOperation(op, early, false);
    EXPECT_TRUE(courant.ArePointageDatesAdjusted());
    auto add = [this](uint32_t& position, Operation o) { courant.AddOperation(o, position, false); };
    // Both extremes are shared in turn. Two clearings on the 12th hide the one of the 5th:
    // deleting the first changes nothing, and only the second brings the answer back to 5 against
    // 10. Then two open operations on the 8th come before the clearing of the 11th, and the answer
    // holds until both are out of the way.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool adjusted;
    } steps[] = {
        {"two cleared on the 12th, after the cheque", [&] {
             add(first, MakeOp("A", 1, kOpPointe, Day(1, 3, 2025), Day(12, 3, 2025)));
             add(second, MakeOp("B", 2, kOpPointe, Day(2, 3, 2025), Day(12, 3, 2025)));
         }, false},
        {"one of them deleted", [&] { courant.DeleteOperation(first); }, false},
        {"the other one deleted", [&] { courant.DeleteOperation(second); }, true},
        {"the cheque cleared on the 11th", [&] {
             Operation o;
             courant.ReadOperation(cheque, o);
             o.Set(Operation::status, kOpPointe);
             o.Set(Operation::datePointe, Day(11, 3, 2025));
             courant.ChangeOperation(cheque, o);
         }, true},
        {"two uncleared on the 8th", [&] {
             add(card, MakeOp("Carte", -8, kOpPrevu, Day(8, 3, 2025)));
             add(card2, MakeOp("Carte 2", -9, kOpPrevu, Day(8, 3, 2025)));
         }, false},
        {"one of them deleted", [&] { courant.DeleteOperation(card); }, false},
        {"the other moved to the 20th", [&] {
             // The last holder leaves by a change of date, not by a deletion, so an edit too must
             // look for the next earliest date: the 20th, after the 11th.
             Operation o;
             courant.ReadOperation(card2, o);
             o.Set(Operation::date, Day(20, 3, 2025));
             courant.ChangeOperation(card2, o);
         }, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(courant.ArePointageDatesAdjusted(), step.adjusted) << step.what;
    }
}

TEST_F(DatesTest, OperationAlertsAboveTheThresholds)
{
    QLMCompteEcheancierPrefs prefs;
    prefs.Clear();
    // The threshold counts only with its flag set. It is a positive figure, compared with the size
    // of an expense.
    prefs.Set(QLMCompteEcheancierPrefs::hasSeuilOpNegatif, 1);
    prefs.Set(QLMCompteEcheancierPrefs::seuilOpNegatif, 100.0);
    courant.SetEcheancierPrefs(prefs);
    // Changing the preferences must notify the listeners, so that what is built from them can be
    // refreshed.
    EXPECT_EQ(recorder.codes.back(), kCpteEcheancierChanged);
    uint32_t big = 0;
    uint32_t p = 0;
    Operation op = MakeOp("Assurance habitation annuelle du logement", -150, kOpPrevu, Day(10, 6, 2025));
    courant.AddOperation(op, big, false);
    // Exactly at the threshold, so no alert: the amount has to go beyond 100, as -150 does.
    Operation exact = MakeOp("Impôt", -100, kOpPrevu, Day(11, 6, 2025));
    courant.AddOperation(exact, p, false);
    CPArray_T<QLMUserEcheancierItem> items;
    courant.BuildEcheancierItems(items);
    ASSERT_EQ(items.GetCount(), 1u);
    QLMUserEcheancierItem item;
    items.GetItem(1, item);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::type), 1);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::date), Day(10, 6, 2025));
    // The label is cut to 31 characters, in the middle of a word if need be.
    EXPECT_EQ(item.TextView(QLMUserEcheancierItem::libelle), "Assurance habitation annuelle d");

    op.Set(Operation::status, kOpPointe);
    courant.ChangeOperation(big, op);
    // The same array is passed again and comes back empty: the call replaces its contents instead
    // of adding to them. Once cleared, the operation raises no alert.
    courant.BuildEcheancierItems(items);
    EXPECT_EQ(items.GetCount(), 0u);
}

TEST_F(DatesTest, BalanceAlertAtTheFirstCrossingOnly)
{
    QLMCompteEcheancierPrefs prefs;
    prefs.Clear();
    prefs.Set(QLMCompteEcheancierPrefs::hasSeuilSoldePositif, 1);
    // The balance runs 600, 1200, 1250. It passes 1000 on 2 June, and the third receipt, already
    // above, must add no second alert.
    prefs.Set(QLMCompteEcheancierPrefs::seuilSoldePositif, 1000.0);
    courant.SetEcheancierPrefs(prefs);
    uint32_t p = 0;
    for (auto [amount, day] : {std::pair{600.0, 1}, std::pair{600.0, 2}, std::pair{50.0, 3}}) {
        Operation op = MakeOp("Salaire", amount, kOpEngage, Day(int16_t(day), 6, 2025));
        courant.AddOperation(op, p, false);
    }
    CPArray_T<QLMUserEcheancierItem> items;
    courant.BuildEcheancierItems(items);
    ASSERT_EQ(items.GetCount(), 1u); // the same crossing among all operations adds nothing
    QLMUserEcheancierItem item;
    items.GetItem(1, item);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::type), 2);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::extra), 1);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::date), Day(2, 6, 2025));
    // The alert carries the balance reached, 600 + 600, not the amount of the operation; its label
    // is the name of the account.
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::montant), 1200.0);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::status), kOpEngage);
    EXPECT_EQ(item.TextView(QLMUserEcheancierItem::libelle), "Courant");

    // A planned receipt makes the balance of all operations cross on another day.
    Operation later = MakeOp("Prime", 2000, kOpPrevu, Day(1, 5, 2025));
    courant.AddOperation(later, p, false);
    courant.BuildEcheancierItems(items);
    ASSERT_EQ(items.GetCount(), 2u);
    // The alert without planned operations stays first, on 2 June. This second one counts the
    // planned 2000, which alone passes 1000 on 1 May.
    items.GetItem(2, item);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::status), kOpPrevu);
    EXPECT_EQ(item.Get(QLMUserEcheancierItem::date), Day(1, 5, 2025));
}

} // namespace
