// The computations defined on the records: amounts, dates, schedules,
// securities, VAT, bank texts, sales documents, depreciation, defaults.
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPeriod.h"
#include "records/CPRecordDates.h"
#include "records/Categorie.h"
#include "records/FactureHeader.h"
#include "records/Immobilisation.h"
#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/OperationOrdering.h"
#include "records/QLMExportComptableInfos.h"
#include "records/QLMRecordServices.h"
#include "records/QLMUserFacturesPrefs.h"
#include "records/UserCompte.h"
#include "records/UserTiers.h"
#include "tests/core/CPMoneyCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks the calculations on accounting records against fixed figures. Most tests follow one path:
// an Init function gives a record its defaults, Set and SetText place the fields that matter, and
// a free function computes from them. Small fakes provide the names, default values, identifiers
// and decimals that those functions ask for through interfaces. Functions whose name ends in At
// take today's date as an argument, so their results don't follow the clock. Many texts are Pascal
// strings, with the length in the first byte, which this helper turns into std::string.
std::string Str(ConstStringPtr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Noon unless an hour is given, so a test can put the same day at another hour and see whether the
// time counts.
CPDate D(int y, int m, int d, int h = 12) { return RecordMakeDate(y, m, d, h); }

TEST(MontantSet, AddsDividesAndComparesAsStated)
{
    MontantSet s;
    s.Set(1, 2, 3);
    // State 3 is none of the three amounts: the value comes back as given and nothing is added, so
    // the total stays 6. State 1 then adds to engage and returns its new amount, 2 + 1 = 3.
    EXPECT_EQ(s.AddToState(3, 7.5), 7.5);
    EXPECT_EQ(s.Total(), 6.0);
    EXPECT_EQ(s.AddToState(1, 1.0), 3.0);

    MontantSet tiny;
    // Each part is tested on its own. Together the three make 0.00015, above the 0.0001 that
    // already counts as an amount below, and the set is still zero.
    tiny.Set(0.00005, 0.00005, 0.00005);
    EXPECT_TRUE(tiny.IsZero());
    tiny.Set(0.0001, 0, 0);
    EXPECT_FALSE(tiny.IsZero());

    // Division goes part by part: 10 / 2 = 5 and 30 / -5 = -6. A divisor as small as 0.00001
    // counts as zero and gives 0 instead of 2000000.
    const MontantSet q = MontantSet{10, 20, 30} / MontantSet{2, 0.00001, -5};
    EXPECT_EQ(q.prevu, 5.0);
    EXPECT_EQ(q.engage, 0.0);
    EXPECT_EQ(q.pointe, -6.0);

    s.KeepStates(true, false, true);
    EXPECT_EQ(s.engage, 0.0);
    EXPECT_EQ((-s).prevu, -1.0);

    ExtMontant e = ExtMontant::FromSigned(-12.5);
    EXPECT_EQ(e.recette, 0.0);
    EXPECT_EQ(e.depense, 12.5);
    e.AddSigned(-2.5);
    EXPECT_EQ(e.depense, 15.0);
    // Taking away -5 reduces the expense from 15 to 10; it doesn't appear as a receipt of 5. The
    // balance is then 0 - 10.
    e.SubtractSigned(-5);
    EXPECT_EQ(e.depense, 10.0);
    EXPECT_EQ(e.Balance(), -10.0);

    ExtMontantSet x;
    // The flag true puts the amount on the receipt side, which is why 4 is found under depense
    // after one mirroring. State 5 returns its 9 but adds nothing, so the total is 4 + 1.5 = 5.5.
    x.Add(0, true, 4);
    x.Add(2, false, 1.5);
    EXPECT_EQ(x.Add(5, true, 9), 9.0);
    const ExtMontantSet back = x.Mirrored().Mirrored();
    EXPECT_EQ(std::memcmp(&back, &x, sizeof x), 0);
    EXPECT_EQ(x.Mirrored().depense.prevu, 4.0);
    EXPECT_EQ(x.Total(), 5.5);
    EXPECT_EQ(x.StateTotals().pointe, 1.5);

    std::vector<double> v{5, -1, 0, -10, 3};
    // Negative amounts come first, ordered by growing size, so -1 stands before -10; zero and the
    // positive amounts follow in the usual order.
    std::sort(v.begin(), v.end(), [](double a, double b) { return CompareMontants(a, b) < 0; });
    EXPECT_EQ(v, (std::vector<double>{-1, -10, 0, 3, 5}));
}

TEST(RecordDates, AddsUnitsAndFindsTheNearestYear)
{
    EXPECT_EQ(CPDateAdd(D(2024, 1, 31), 1, kTimeUnitMonths), D(2024, 2, 29));
    // A step in months gives noon whatever the starting hour, here 8:00. Steps in days keep the
    // time, as the 9:00 date below shows.
    EXPECT_EQ(CPDateAdd(D(2024, 3, 15, 8), -3, kTimeUnitMonths), D(2023, 12, 15));
    // A quarter is three months: 30 November leads to February 2025, which ends on the 28th.
    EXPECT_EQ(CPDateAdd(D(2024, 11, 30), 1, kTimeUnitQuarters), D(2025, 2, 28));
    EXPECT_EQ(CPDateAdd(D(2024, 2, 29), 1, kTimeUnitYears), D(2025, 2, 28));
    // Several years are stepped one at a time: a 29 February that meets a
    // common year on the way stays the 28th.
    const struct {
        // Whole years are taken before the remaining months. From 31 January 2024, 49 months are
        // four years to 31 January 2028, then one month to 29 February. The month first would
        // reach 29 February 2024 and end on the 28th. A result past the calendar is 0.
        CPDate from;
        int16_t n;
        uint8_t unit;
        CPDate to;
    } years[] = {
        {D(2024, 2, 29), 48, kTimeUnitMonths, D(2028, 2, 28)},
        {D(2024, 2, 29), -48, kTimeUnitMonths, D(2020, 2, 28)},
        {D(2024, 2, 29), 16, kTimeUnitQuarters, D(2028, 2, 28)},
        {D(2024, 2, 29), -16, kTimeUnitQuarters, D(2020, 2, 28)},
        {D(2024, 1, 31), 49, kTimeUnitMonths, D(2028, 2, 29)},
        {D(2024, 3, 31), -25, kTimeUnitMonths, D(2022, 2, 28)},
        {D(2024, 6, 15), 32767, kTimeUnitMonths, 0}, // past the calendar
    };
    for (const auto& c : years)
        EXPECT_EQ(CPDateAdd(c.from, c.n, c.unit), c.to) << c.n << " unit " << int(c.unit);
    const CPDate t = D(2024, 5, 10, 9);
    // Unit 8 moves nothing: the date comes back unchanged.
    EXPECT_EQ(CPDateAdd(t, 5, 8), t);
    EXPECT_EQ(CPDateAdd(t, -1, kTimeUnitDays), t - 86400);
    EXPECT_EQ(CPDateAdd(t, 2, kTimeUnitWeeks), t + 2 * 604800);

    // Picks the year that puts the month closest to the date. Seen from November 2023, January is
    // two months ahead in 2024 but ten behind in 2023. Seen from January 2024, August is five
    // months behind in 2023 and seven ahead in 2024.
    EXPECT_EQ(YearOfNearestMonth(1, D(2023, 11, 20)), 2024);
    EXPECT_EQ(YearOfNearestMonth(6, D(2023, 11, 20)), 2023);
    EXPECT_EQ(YearOfNearestMonth(5, D(2024, 1, 10)), 2024);
    EXPECT_EQ(YearOfNearestMonth(8, D(2024, 1, 10)), 2023);
    EXPECT_EQ(YearOfNearestMonth(12, D(2023, 5, 10)), 2022);

    const CPDate today = D(2024, 3, 15);
    struct Case { CPDate date; int cls; };
    // Apart from 0 for no date, the classes rise with the date: 7, 8 and 9 are yesterday, today
    // and tomorrow. The time of day plays no part, so 20:00 on 15 March is still class 8.
    for (const Case& c : {Case{0, 0}, {D(2024, 3, 14), 7}, {D(2024, 2, 3), 5}, {D(2023, 7, 1), 2},
                          {D(2025, 1, 2), 13}, {D(2024, 3, 15, 20), 8}, {D(2024, 3, 16), 9}, {D(2024, 3, 2), 6},
                          {D(2024, 1, 2), 4}, {D(2024, 4, 30), 11}, {D(2024, 9, 1), 12}, {D(2020, 1, 1), 1},
                          {D(2030, 1, 1), 14}, {D(2024, 3, 29), 10}})
        EXPECT_EQ(GetRelativeDateClassAt(c.date, today), c.cls) << c.cls;
    // Kind 3 is kept, while 4 falls back to 0.
    EXPECT_EQ(NormalizeSubsetKind(3), 3);
    EXPECT_EQ(NormalizeSubsetKind(4), 0);
}

TEST(RecordDates, StepsMonthPeriods)
{
    CPMonthPeriod p(4, 2024, 6, 2024);
    // Without a modifier key the period moves by its own length: April to June becomes July to
    // September.
    StepMonthPeriod(p, true, 0);
    uint16_t m = 0, y = 0;
    p.GetStartMonth(m, y);
    EXPECT_EQ(m, 7);
    p.GetEndMonth(m, y);
    EXPECT_EQ(m, 9);
    EXPECT_EQ(p.GetMonthCount(), 3);
    // With the option key it moves by one month and keeps its length, so July to September becomes
    // June to August.
    StepMonthPeriod(p, false, kRecordOptionKey);
    p.GetStartMonth(m, y);
    EXPECT_EQ(m, 6);
    EXPECT_EQ(p.GetMonthCount(), 3);
    // The shift key changes the length instead of moving the period, from three months to four.
    StepMonthPeriod(p, true, kRecordShiftKey);
    EXPECT_EQ(p.GetMonthCount(), 4);

    CPMonthPeriod one(1, 2024, 1, 2024);
    // Shortening stops at one month, so the period is never left empty here. The plain step after
    // it goes back from January 2024 into December 2023.
    StepMonthPeriod(one, false, kRecordShiftKey);
    EXPECT_EQ(one.GetMonthCount(), 1);
    StepMonthPeriod(one, false, 0);
    one.GetStartMonth(m, y);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 2023);
}

// An account whose name, categories and default values are set by the test. A category ID absent
// from the map fails like a deleted record, and other kinds of record have no names.
class FakeAccount : public QLMOperationAccount {
public:
    std::string name;
    std::map<int, std::string> categories;
    QLMCompteDefaultValues defaults{};
    // While false, GetDefaultValues leaves the caller's values as they were.
    bool setDefaults = false;

    bool GetRecordName(QLMRecordSetKind set, ResID id, StringPtr out) const override
    {
        if (set != QLMRecordSetKind::kCategories || !categories.count(id))
            return false;
        CPSetPString(out, categories.at(id));
        return true;
    }
    void GetDefaultValues(QLMCompteDefaultValues& values) const override
    {
        if (setDefaults)
            values = defaults;
    }
    void GetName(StringPtr out) const override { CPSetPString(out, name); }
};

TEST(OperationRecords, StatusIsTheStateIndexOfAmounts)
{
    Operation op;
    InitOperation(op);
    EXPECT_EQ(op.Get(Operation::status), kOpEngage) << "a new operation is committed";
    QLMCompteDefaultValues defaults;
    InitQLMCompteDefaultValues(defaults);
    EXPECT_EQ(defaults.Get(QLMCompteDefaultValues::status), kOpEngage);

    MontantSet s;
    // The status constants serve directly as state indexes. The amounts 1, 2 and 4 give a
    // different sum for each combination, so a total of 7 proves that all three were counted once.
    s.AddToState(kOpPrevu, 1.0);
    s.AddToState(kOpEngage, 2.0);
    s.AddToState(kOpPointe, 4.0);
    EXPECT_EQ(s.prevu, 1.0);
    EXPECT_EQ(s.engage, 2.0);
    EXPECT_EQ(s.pointe, 4.0);
    EXPECT_EQ(s.AddToState(kOpPointe + 1, 8.0), 8.0);
    EXPECT_EQ(s.Total(), 7.0) << "a status past cleared counts in no amount";
}

TEST(OperationRecords, BuildsOperationsAndSubOperations)
{
    // Negative codes are relative to the date: -1 is the next month, December giving 1, and -3 the
    // previous one, January giving 12. Code 7 is the month itself, and -9 falls back to the month
    // of the date.
    EXPECT_EQ(MonthOfDefaultCode(-1, D(2024, 12, 15)), 1);
    EXPECT_EQ(MonthOfDefaultCode(-3, D(2024, 1, 10)), 12);
    EXPECT_EQ(MonthOfDefaultCode(7, D(2024, 1, 10)), 7);
    EXPECT_EQ(MonthOfDefaultCode(-9, D(2024, 4, 10)), 4);

    FakeAccount account;
    InitQLMCompteDefaultValues(account.defaults);
    // With this flag at 1 the new operation takes the receipt VAT code, 4, and not the expense
    // code, 3.
    account.defaults.Set(QLMCompteDefaultValues::debCred, 1);
    account.defaults.Set(QLMCompteDefaultValues::tvaRec, 4);
    account.defaults.Set(QLMCompteDefaultValues::tvaDep, 3);
    account.defaults.Set(QLMCompteDefaultValues::categorie, 9);
    account.defaults.Set(QLMCompteDefaultValues::mois, 5);
    account.defaults.Set(QLMCompteDefaultValues::status, 2);
    // Without this the fake keeps its values to itself and the operation wouldn't receive them.
    account.setDefaults = true;
    Operation op;
    InitOperationForCompte(op, account, true);
    EXPECT_EQ(op.Get(Operation::tva), 4);
    EXPECT_EQ(op.Get(Operation::categorie), 9);
    EXPECT_EQ(op.Get(Operation::mois), 5);
    EXPECT_EQ(op.Get(Operation::status), 2);
    EXPECT_EQ(op.Get(Operation::isATitre), 1);
    EXPECT_EQ(op.Get(Operation::quantity), 1.0);
    EXPECT_EQ(GetOperationPointeDate(op), op.Get(Operation::date));

    // The header is a nested record held here as a copy, so the new number counts once Set has put
    // it back.
    CompteDataHeader h = op.Get(Operation::header);
    h.Set(CompteDataHeader::dataID, 0x12345);
    op.Set(Operation::header, h);
    op.Set(Operation::sousOpsNbr, 3);
    SousOperation s;
    InitSousOperationFromOperation(s, op);
    // The new sub-operation is numbered after the three that the operation already counts.
    EXPECT_EQ(s.Get(SousOperation::header).Get(CompteDataHeader::dataID), 4);
    EXPECT_EQ(s.Get(SousOperation::header).Get(CompteDataHeader::type), 3);
    EXPECT_EQ(s.Get(SousOperation::operation), 0x2345) << "the low 16 bits of the parent's number";
    EXPECT_EQ(s.Get(SousOperation::categorie), 9);

    SousOperation t = s;
    // A tiny amount and a different note don't make two sub-operations differ; a different label
    // does.
    t.Set(SousOperation::montant, 0.00005);
    t.Set(SousOperation::note, 8);
    EXPECT_TRUE(SousOperationsEqual(s, t));
    t.SetText(SousOperation::libelle, std::string_view("a"));
    EXPECT_FALSE(SousOperationsEqual(s, t));

    unsigned char out[256];
    unsigned char text[256];
    // Padded on the left with spaces to seven characters; a number that already has seven is
    // returned as it is. Statement numbers are padded to five.
    GetPaddedNoCheque(CPSetPString(text, "42"), out);
    EXPECT_EQ(Str(out), "     42");
    GetPaddedNoCheque(CPSetPString(text, "1234567"), out);
    EXPECT_EQ(Str(out), "1234567");
    GetPaddedReleve(CPSetPString(text, "7"), out);
    EXPECT_EQ(Str(out), "    7");
}

TEST(OperationOrdering, SortsByNameAccountAndGroups)
{
    FakeAccount a, b;
    a.name = "Banque B";
    b.name = "Banque A";
    a.categories = {{1, "Loyer"}, {2, "Alimentation"}};
    b.categories = a.categories;
    Operation x, y;
    InitOperation(x);
    InitOperation(y);
    x.Set(Operation::categorie, 1);
    y.Set(Operation::categorie, 7); // deleted category
    // The name of category 7 can't be found, and such an operation sorts before a named one.
    EXPECT_GT(CompareOperations(a, x, b, y, kClassementCategorie), 0);
    y.Set(Operation::categorie, 2);
    // Loyer against Alimentation: the names decide. By ID, 1 against 2, the order would be the
    // opposite.
    EXPECT_GT(CompareOperations(a, x, b, y, kClassementCategorie), 0);
    EXPECT_GT(CompareOperations(a, x, b, y, kClassementCompte), 0);
    x.Set(Operation::montant, -5.0);
    y.Set(Operation::montant, 3.0);
    EXPECT_LT(CompareOperations(a, x, b, y, kClassementMontant), 0);
    // Sort key 40 orders nothing, so any two operations compare as equal there.
    EXPECT_EQ(CompareOperations(a, x, b, y, 40), 0);
    x.SetText(Operation::noCheque, std::string_view("98"));
    y.SetText(Operation::noCheque, std::string_view("123"));
    // Cheque numbers compare as numbers: 98 comes before 123, whereas as text "123" would come
    // first.
    EXPECT_LT(CompareOperations(a, x, b, y, kClassementNoCheque), 0);

    const CPDate today = D(2024, 3, 15);
    QLMCompteListGroupPref g1, g2;
    x.Set(Operation::date, D(2024, 3, 14));
    MakeOperationGroupValueAt(g1, kClassementDate, true, x, today);
    // Byte 2 holds the relative date class, with the same numbers as in the date test: 7 for
    // yesterday, 13 for next year. Two dates fall into one group when their classes match.
    EXPECT_EQ(g1.Bytes()[2], 7);
    y.Set(Operation::date, D(2025, 1, 2));
    MakeOperationGroupValueAt(g2, kClassementDate, true, y, today);
    EXPECT_EQ(g2.Bytes()[2], 13);
    EXPECT_FALSE(OperationGroupValuesEqual(g1, g2));
    MakeOperationGroupValueAt(g1, kClassementLibelle, true, x, today);
    EXPECT_FALSE(OperationGroupValuesEqual(g1, g1)) << "labels never group";
    MakeOperationGroupValueAt(g1, kClassementCategorie, true, x, today);
    // The third argument differs between the two values and doesn't count when they are compared.
    MakeOperationGroupValueAt(g2, kClassementCategorie, false, x, today);
    EXPECT_TRUE(OperationGroupValuesEqual(g1, g2));

    EXPECT_EQ(ListHeaderColumnForSortIndex(4), 7);
    EXPECT_EQ(ListHeaderColumnForSortIndex(12), 2);
    EXPECT_EQ(StatementCodeForMenuItem(7), 4);
    EXPECT_EQ(StatementCodeForMenuItem(0), 1);
}

TEST(ReferenceRecords, IconsAndModeKinds)
{
    struct Case { const char* name; int icon; };
    // Words are found anywhere in the name and without regard to case, so "Grand-parents" and
    // "loyer maison" both match. The escapes are Mac Roman accented letters; each is followed by a
    // letter that isn't a hexadecimal digit, so it ends where it should.
    for (const Case& c : {Case{"Salaires de mars", 5}, {"loyer maison", 26}, {"Taxe fonci\x8Fre", 31},
                          {"Grand-parents", 2}, {"Restaurants et h\x99tels", 16}, {"ecole de musique", 55},
                          {"\x83lectricit\x8E", 56}, {"Z", 0}, {"GDF et EDF", 56}}) {
        Categorie cat;
        InitCategorie(cat);
        unsigned char name[256];
        // The result tells whether an icon was found: "Z" matches no word, returns false and keeps
        // icon 0.
        EXPECT_EQ(SuggestCategorieIcon(cat, CPSetPString(name, c.name)), c.icon != 0) << c.name;
        EXPECT_EQ(cat.Get(Categorie::icon), c.icon) << c.name;
    }

    Mode m;
    InitMode(m);
    ModeTypeInfo debit = m.Get(Mode::debitModeType);
    debit.Set(ModeTypeInfo::Enabled, 1);
    debit.Set(ModeTypeInfo::ModeType, 2);
    m.Set(Mode::debitModeType, debit);
    // The type comes from the debit side, the one enabled here. The second call returns false
    // because the type is already 2: the result reports a change, not success.
    EXPECT_TRUE(DeriveModeType(m));
    EXPECT_EQ(m.Get(Mode::type), 2);
    EXPECT_FALSE(DeriveModeType(m));

    Chequier c;
    InitChequier(c);
    EXPECT_EQ(c.Get(Chequier::first), 1000000);
    EXPECT_EQ(c.Get(Chequier::number), 50);
}

TEST(OperationAuto, StepsTheScheduleAndFiltersMonths)
{
    OperationAuto a;
    InitOperationAuto(a, 17);
    EXPECT_EQ(a.Get(OperationAuto::sousOpsID), 17);
    EXPECT_EQ(a.Get(OperationAuto::periodeUnit), kTimeUnitMonths);
    for (int m = 1; m <= 12; ++m)
        EXPECT_TRUE(IsAutoMonthAllowed(a, m));
    // Month m uses bit m - 1, so August clears bit 7, 0x80, and 0xFFFFFFFF becomes 0xFFFFFF7F. A
    // set bit allows the month.
    SetAutoMonthAllowed(a, 8, false);
    EXPECT_FALSE(IsAutoMonthAllowed(a, 8));
    EXPECT_EQ(uint32_t(a.Get(OperationAuto::monthFilter)), 0xFFFFFF7Fu);

    a.Set(OperationAuto::next, D(2024, 1, 31));
    // Counted in one step from 31 January, so the short February between doesn't reduce the day.
    EXPECT_EQ(GetAutoDateAfter(a, 2, kTimeUnitMonths), D(2024, 3, 31));
    // The wanted day, 31, is kept in nextDay when February forces the date down to the 29th. The
    // next advance therefore returns to 31 March; stepping from the shortened date would give the
    // 29th.
    AdvanceAuto(a);
    EXPECT_EQ(a.Get(OperationAuto::next), D(2024, 2, 29));
    EXPECT_EQ(a.Get(OperationAuto::nextDay), 31);
    AdvanceAuto(a);
    EXPECT_EQ(a.Get(OperationAuto::next), D(2024, 3, 31));

    EXPECT_TRUE(CanGenerateAuto(a));
    a.Set(OperationAuto::hasNbrLimit, 1);
    a.Set(OperationAuto::numberLimit, 12);
    // The limit is reached when the count equals it: 12 generated out of 12 leaves nothing to
    // generate.
    a.Set(OperationAuto::number, 12);
    EXPECT_FALSE(CanGenerateAuto(a));
    a.Set(OperationAuto::hasNbrLimit, 0);
    a.Set(OperationAuto::hasDateLimit, 1);
    // The next date is 31 March, one day past this limit. Each limit plays a part when its own
    // flag is set, and the number limit has just been switched off.
    a.Set(OperationAuto::dateLimit, D(2024, 3, 30));
    EXPECT_FALSE(CanGenerateAuto(a));

    // A sign, a decimal comma or point and spaces between thousands still make a plain number.
    // Anything else in the text, such as the x of "12x", makes it a formula.
    for (auto [text, formula] : {std::pair{"-12,5", false}, {"+ 1 000.25", false}, {"=A*2", true}, {"12x", true}}) {
        a.SetText(OperationAuto::montant, std::string_view(text));
        EXPECT_EQ(IsAutoMontantFormula(a), formula) << text;
    }
}

TEST(OperationAuto, SumsTheSplitsOfASecurity)
{
    Titre t;
    InitTitre(t);
    TitreSplit s;
    InitTitreSplit(s);
    s.Set(TitreSplit::date, D(2024, 3, 1));
    s.Set(TitreSplit::from, 1);
    s.Set(TitreSplit::to, 2);
    t.Set(Titre::splits[0], s);
    s.Set(TitreSplit::date, D(2024, 6, 1));
    s.Set(TitreSplit::from, 3);
    s.Set(TitreSplit::to, 10);
    t.Set(Titre::splits[1], s);
    // This entry still carries 3 and 10 and has the earliest date, so counting it would change the
    // April sums and make the February question succeed.
    s.Set(TitreSplit::date, D(2024, 1, 1));
    t.Set(Titre::splits[2], s); // beyond nbOfSplits: ignored
    t.Set(Titre::nbOfSplits, 2);
    int32_t from = -1, to = -1;
    EXPECT_TRUE(SumTitreSplitsUpTo(t, D(2024, 4, 15), from, to));
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 2);
    // Asked at 8:00 for a split dated noon the same day: days are compared, not times. Both
    // columns are added up, 1 + 3 = 4 and 2 + 10 = 12.
    EXPECT_TRUE(SumTitreSplitsUpTo(t, D(2024, 6, 1, 8), from, to));
    EXPECT_EQ(from, 4);
    EXPECT_EQ(to, 12);
    // With no split up to the date the result is false, and the sums are reset to 0 instead of
    // keeping the previous answer.
    EXPECT_FALSE(SumTitreSplitsUpTo(t, D(2024, 2, 1), from, to));
    EXPECT_EQ(from, 0);
    // A split on the first day is left out: the one of 1 March isn't counted, so from is 3 and not
    // 4.
    EXPECT_TRUE(SumTitreSplitsBetween(t, D(2024, 3, 1), D(2024, 12, 31), from, to));
    EXPECT_EQ(from, 3);
    // A count of 40 is far beyond the array. The third entry is now counted as well, giving 1 + 3
    // + 3 = 7.
    t.Set(Titre::nbOfSplits, 40);
    EXPECT_TRUE(SumTitreSplitsUpTo(t, D(2024, 12, 31), from, to));
    EXPECT_EQ(from, 7) << "never beyond the eighth split";
}

TEST(BusinessRecords, VatReturnTotals)
{
    DeclarationTVA d;
    InitDeclarationTVA(d);
    d.Set(DeclarationTVA::tvaN, 1000.4);
    d.Set(DeclarationTVA::tvaDed, 300.6);
    Montant due = 0, credit = -1;
    // With rounding asked, each amount is rounded before the subtraction: 1000 - 301 = 699.
    // Rounding the difference, 699.8, would give 700.
    ASSERT_TRUE(ComputeDeclarationTVA(d, true, &due, &credit));
    EXPECT_EQ(due, 699.0);
    EXPECT_EQ(credit, 0.0);
    EXPECT_EQ(d.Get(DeclarationTVA::tvaAReverser), 699.0);

    InitDeclarationTVA(d);
    d.Set(DeclarationTVA::tvaN, 100.0);
    d.Set(DeclarationTVA::tvaDed, 250.0);
    d.Set(DeclarationTVA::tvaDemandeRemboursement, 100.0);
    d.Set(DeclarationTVA::tvaAcquisitionCEE, 999.0);
    // 100 - 250 leaves a credit of 150, reported as a negative amount due. The refund of 100 is
    // taken from it and 50 is carried forward. The 999 entered for tvaAcquisitionCEE changes
    // nothing.
    ASSERT_TRUE(ComputeDeclarationTVA(d, false, &due, &credit));
    EXPECT_EQ(due, -150.0);
    EXPECT_EQ(d.Get(DeclarationTVA::tvaCreditAReporter), 50.0);
    EXPECT_EQ(d.Get(DeclarationTVA::tvaAReverser), 0.0);

    // A refund beyond the credit is refused and the return left untouched.
    d.Set(DeclarationTVA::tvaDemandeRemboursement, 200.0);
    // The cents are there to catch a partial change: had the amounts been rounded before the
    // refund was refused, 100.4 would have become 100 and the byte comparison would fail.
    d.Set(DeclarationTVA::tvaN, 100.4);
    const DeclarationTVA before = d;
    EXPECT_FALSE(ComputeDeclarationTVA(d, true));
    EXPECT_EQ(std::memcmp(before.Bytes(), d.Bytes(), sizeof d), 0);

    // With VAT due, the refund asked plays no part.
    for (double refund : {10.0, 1000.0}) {
        InitDeclarationTVA(d);
        d.Set(DeclarationTVA::tvaN, 100.0);
        d.Set(DeclarationTVA::tvaDemandeRemboursement, refund);
        credit = -1;
        ASSERT_TRUE(ComputeDeclarationTVA(d, false, &due, &credit)) << refund;
        EXPECT_EQ(due, 100.0);
        EXPECT_EQ(credit, 0.0);
        EXPECT_EQ(d.Get(DeclarationTVA::tvaCreditAReporter), 0.0);
        EXPECT_EQ(d.Get(DeclarationTVA::tvaAReverser), 100.0);
    }
    // The whole credit may be asked back.
    InitDeclarationTVA(d);
    d.Set(DeclarationTVA::tvaDed, 150.0);
    d.Set(DeclarationTVA::tvaDemandeRemboursement, 150.0);
    // The limit itself is allowed: 150 asked back out of a credit of 150 leaves nothing to carry
    // forward.
    ASSERT_TRUE(ComputeDeclarationTVA(d, false, &due, &credit));
    EXPECT_EQ(due, -150.0);
    EXPECT_EQ(credit, 0.0);
}

// The rounding of invoice lines, depreciation and VAT returns is the one of
// the class library, case for case.
TEST(RecordAmounts, EveryCallerRoundsByTheOneRule)
{
    for (const CPMoneyCase& c : kCPMoneyCases) {
        LigneFacture l;
        InitLigneFacture(l);
        // With a quantity of 1 the line total is the unit price after rounding, which isolates the
        // rounding rule.
        l.Set(LigneFacture::quantity, 1.0);
        l.Set(LigneFacture::pu, c.value);
        EXPECT_EQ(GetLigneFactureTotal(l, c.decimals), c.rounded) << "invoice line " << c.value;

        Immobilisation a;
        InitImmobilisation(a);
        a.Set(Immobilisation::type, kImmoNone);
        // With no duration the whole price is depreciated at once, so the result is the purchase
        // amount after rounding.
        a.Set(Immobilisation::duree, 0);
        a.Set(Immobilisation::montantAchat, c.value);
        double dotation = -1, before = -1, remaining = -1;
        ASSERT_TRUE(ComputeImmoDepreciation(a, D(2024, 6, 1), D(2024, 12, 31), c.decimals, dotation, before, remaining));
        EXPECT_EQ(dotation, c.rounded) << "fixed asset " << c.value;

        if (c.decimals != 0)
            continue; // a VAT return rounds to units only
        DeclarationTVA d;
        InitDeclarationTVA(d);
        d.Set(DeclarationTVA::tvaN, c.value);
        Montant due = -1;
        ASSERT_TRUE(ComputeDeclarationTVA(d, true, &due));
        EXPECT_EQ(due, c.rounded) << "VAT return " << c.value;
    }
}

TEST(BusinessRecords, BankTextsAddressLinesAndVatKinds)
{
    UserTiers t;
    InitUserTiers(t);
    t.SetText(UserTiers::banquePrefixIBAN, std::string_view("FR76"));
    t.SetText(UserTiers::banqueEtablissement, std::string_view("30006"));
    t.SetText(UserTiers::banqueGuichet, std::string_view("00001"));
    t.SetText(UserTiers::banqueNoCompte, std::string_view("12345678901"));
    t.SetText(UserTiers::banqueCleRIB, std::string_view("89"));
    unsigned char out[256];
    GetUserTiersIBAN(t, out);
    // The fields are joined and cut again into groups of four, so the groups don't follow the
    // field limits. The RIB below keeps its fields apart.
    EXPECT_EQ(Str(out), "FR76 3000 6000 0112 3456 7890 189");
    GetUserTiersRIB(t, out);
    EXPECT_EQ(Str(out), "30006 00001 12345678901 89");
    // The joined text now has 34 characters, which in groups of four would need eight spaces; the
    // text stops getting them after the sixth.
    t.SetText(UserTiers::banqueNoCompte, std::string_view("123456789012345678"));
    GetUserTiersIBAN(t, out);
    EXPECT_EQ(std::count(out + 1, out + 1 + out[0], ' '), 6) << "at most six spaces";
    t.SetText(UserTiers::siren, std::string_view("123456789"));
    t.SetText(UserTiers::etablissement, std::string_view("00012"));
    GetUserTiersSiret(t, out);
    EXPECT_EQ(Str(out), "123456789 00012");

    FactureAddress a;
    InitFactureAddress(a);
    a.SetText(FactureAddress::nom, std::string_view("Durand"));
    a.SetText(FactureAddress::ville, std::string_view("Lyon"));
    a.SetText(FactureAddress::pays, std::string_view("France"));
    const char* lines[] = {"Durand", "Lyon", "France", ""};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(GetFactureAddressLine(a, n, out));
        EXPECT_EQ(Str(out), lines[n - 1]);
    }
    // The first name shares the line of the surname, so the lines below keep their numbers.
    a.SetText(FactureAddress::prenom, std::string_view("Jean"));
    GetFactureAddressLine(a, 1, out);
    EXPECT_EQ(Str(out), "Jean Durand");

    TauxTVA rate;
    InitTauxTVA(rate);
    for (int kind = 1; kind <= 23; ++kind) {
        SetTauxTVAKind(rate, kind);
        EXPECT_EQ(GetTauxTVAKind(rate), kind);
    }
    // One kind number stands for several fields together: 13 sets both affectation and
    // immobilisation. The kind also decides the effective rate, which is 20 here and 0 for kind 9
    // with no rate entered in between.
    SetTauxTVAKind(rate, 13);
    EXPECT_EQ(rate.Get(TauxTVA::affectation), 4);
    EXPECT_EQ(rate.Get(TauxTVA::immobilisation), 1);
    EXPECT_EQ(GetTauxTVAEffectiveRate(rate), 20.0);
    SetTauxTVAKind(rate, 9);
    EXPECT_EQ(GetTauxTVAEffectiveRate(rate), 0.0);
}

class FakeExternIDs : public QLMExternIDStore {
public:
    std::map<int, std::string> ids;
    bool HasID(ResID id) const override { return ids.count(id) != 0; }
    // A missing ID throws in the map's at, so HasID has to be asked first.
    void Get(ResID id, QLMExternID& out) const override { InitQLMExternID(out); out.SetText(QLMExternID::id, std::string_view(ids.at(id))); }
    void Put(ResID id, const QLMExternID& r) override { ids[id] = std::string(r.TextView(QLMExternID::id)); }
    void Remove(ResID id) override { ids.erase(id); }
    ResID Add(ConstStringPtr, const QLMExternID& r) override
    {
        // IDs start at 128, which keeps them apart from 0, the value a record holds when it has no
        // external identifier.
        const ResID id = ResID(128 + ids.size());
        Put(id, r);
        return id;
    }
};

TEST(BusinessRecords, ExternIdentifiers)
{
    UserTiers t;
    InitUserTiers(t);
    FakeExternIDs set;
    unsigned char text[256], out[256];
    // An empty text where no identifier exists changes nothing: the result is false and no empty
    // entry is stored.
    EXPECT_FALSE(SetUserTiersPersonExternId(t, set, CPSetPString(text, "")));
    EXPECT_TRUE(set.ids.empty());
    EXPECT_TRUE(SetUserTiersPersonExternId(t, set, CPSetPString(text, "abc")));
    EXPECT_NE(t.Get(UserTiers::personExternID), 0);
    EXPECT_TRUE(GetUserTiersPersonExternId(t, set, out));
    EXPECT_EQ(Str(out), "abc");
    // An empty text over an existing identifier removes its entry from the store, so no orphan is
    // left there.
    EXPECT_TRUE(SetUserTiersPersonExternId(t, set, CPSetPString(text, "")));
    EXPECT_TRUE(set.ids.empty());
    // The company identifier is separate from the person's, and none was set.
    EXPECT_FALSE(GetUserTiersCompanyExternId(t, set, out));
}

class FakeGroup : public QLMRecordGroup {
public:
    bool GetRecordName(QLMRecordSetKind, ResID, StringPtr) const override { return false; }
    int16_t GetDecimals() const override { return 2; }
};

TEST(SalesDocuments, LinesNumbersAndOrdering)
{
    LigneFacture l;
    InitLigneFacture(l);
    l.Set(LigneFacture::quantity, 2.0);
    l.Set(LigneFacture::pu, 110.0);
    l.Set(LigneFacture::remise, 10.0);
    l.Set(LigneFacture::ecoParticipation, 10.0);
    // The total agrees with a discount that spares the eco contribution: 110 - 10 = 100, less 10 %
    // = 90, plus 10 = 100, times 2 = 200. Discounting the full price would give 198.
    EXPECT_EQ(GetLigneFactureTotal(l, 2), 200.0);
    l.SetText(LigneFacture::reference, std::string_view("ART1"));
    EXPECT_EQ(GetLigneFactureKind(l), 0);
    EXPECT_FALSE(IsLigneFactureSpecial(l));
    // The reference decides the kind of a line. An empty one or one of these reserved words makes
    // it special, while an ordinary reference such as ART1 gives kind 0.
    for (auto [ref, kind] : {std::pair{"", 1}, {"=zero", 2}, {"=SsTot", 3}, {"=total", 4}}) {
        l.SetText(LigneFacture::reference, std::string_view(ref));
        EXPECT_EQ(GetLigneFactureKind(l), kind) << ref;
        EXPECT_TRUE(IsLigneFactureSpecial(l));
    }

    FactureHeader h;
    InitFactureHeader(h);
    EXPECT_EQ(h.Get(FactureHeader::etat), 3);
    EXPECT_EQ(h.Get(FactureHeader::modalite), 1);
    EXPECT_EQ(h.Get(FactureHeader::etatDevis), 1);
    EXPECT_EQ(h.Get(FactureHeader::mois), 1);
    EXPECT_EQ(h.Get(FactureHeader::header).Get(UserDataHeader::type), 6 - 4);
    h.Set(FactureHeader::etat, 2);
    // With the state at 2 the number comes from this field. It has thirteen characters and twelve
    // come back, so the final X is lost.
    h.SetText(FactureHeader::no_bl, std::string_view("BL2401000001X"));
    unsigned char out[256];
    GetFactureNumero(h, out);
    EXPECT_EQ(Str(out), "BL2401000001");

    // Currencies order by their four-character codes.
    FakeGroup group;
    FactureHeader a = h, b = h;
    a.Set(FactureHeader::devise, DeviseCode::FromText("EUR"));
    b.Set(FactureHeader::devise, DeviseCode::FromText("USD"));
    EXPECT_LT(CompareFactures(group, a, group, b, 26), 0);
    EXPECT_GT(CompareFactures(group, b, group, a, 26), 0);
    EXPECT_EQ(CompareFactures(group, a, group, a, 26), 0);

    // Never reminded: the group value keeps only its key.
    QLMFacturesGroupPref g;
    // Filling the record first makes it possible to tell a byte that was written from one that was
    // left alone.
    std::memset(g.Bytes(), 0x77, sizeof g);
    InitQLMFacturesGroupPref(g);
    EXPECT_EQ(GetFactureGroupKey(g), 1);
    EXPECT_EQ(g.Bytes()[2], 1);
    EXPECT_EQ(g.Bytes()[3], 0x77) << "the other bytes are left";
    MakeFactureGroupValueAt(g, 19, true, h, D(2024, 3, 15));
    EXPECT_EQ(GetFactureGroupKey(g), 19);
    EXPECT_EQ(g.Bytes()[4], 0);
    EXPECT_EQ(FactureListHeaderColumn(1), 2);
    EXPECT_EQ(FactureClassementForMenuItem(9), 5);
}

// One question about an asset bought for 12000, with the answer expected.
struct DepreciationCase {
    const char* what;
    CPDate achat;
    uint8_t type;
    // In months, so 60 is five years; 0 depreciates everything at once.
    int32_t duree;
    bool calcul360;
    CPDate asked;
    bool ok;
    // While the asset is being depreciated the three add up to the price: 1920 + 0 + 10080 =
    // 12000. A year after the end gives zeros in all three. They are not compared when ok is
    // false.
    double dotation, before, remaining;
};

TEST(FixedAssets, DepreciationTablesInBothMethods)
{
    const CPDate fin = D(2024, 12, 31);
    // Linear rows: 12000 over five years is 2400 a year. From 15 March to 31 December there are
    // 292 days, and 2400 x 292 / 365 = 1920; the last year takes the 480 left over. Counted in
    // months of 30 days the share is 287 / 360, which gives 1913.33.
    const DepreciationCase cases[] = {
        {"linear first year", D(2024, 3, 15), kImmoLineaire, 60, false, D(2024, 12, 31), true, 1920, 0, 10080},
        {"linear second year", D(2024, 3, 15), kImmoLineaire, 60, false, D(2025, 12, 31), true, 2400, 1920, 7680},
        {"linear 360 days", D(2024, 3, 15), kImmoLineaire, 60, true, D(2024, 12, 31), true, 1913.33, 0, 10086.67},
        {"linear last year", D(2024, 3, 15), kImmoLineaire, 60, false, D(2029, 12, 31), true, 480, 11520, 0},
        {"linear after the end", D(2024, 3, 15), kImmoLineaire, 60, false, D(2030, 12, 31), true, 0, 0, 0},
        {"before the start", D(2024, 3, 15), kImmoLineaire, 60, false, D(2024, 3, 1), false, 0, 0, 0},
        {"expensed at once", D(2024, 3, 15), kImmoLineaire, 0, false, D(2024, 6, 1), true, 12000, 0, 0},
        {"declining first year", D(2005, 6, 10), kImmoDegressif, 60, false, D(2005, 12, 31), true, 2450, 0, 9550},
        {"declining second year", D(2005, 6, 10), kImmoDegressif, 60, false, D(2006, 12, 31), true, 3342.5, 2450, 6207.5},
        {"declining third year", D(2005, 6, 10), kImmoDegressif, 60, false, D(2007, 12, 31), true, 2172.63, 5792.5, 4034.87},
        {"linear share takes over", D(2005, 6, 10), kImmoDegressif, 60, false, D(2008, 12, 31), true, 2017.44, 7965.13, 2017.43},
        {"declining last year", D(2005, 6, 10), kImmoDegressif, 60, false, D(2009, 12, 31), true, 2017.43, 9982.57, 0},
        {"declining before its fiscal year", D(2005, 6, 10), kImmoDegressif, 60, false, D(2004, 12, 30), false, 0, 0, 0},
    };
    // Declining rows: 35 % of 12000 is 4200, and seven months from June give 2450. Later years
    // take 35 % of what remains, 9550 and then 6207.50. In 2008 that would be 1412.20 of 4034.87,
    // less than an equal share over the two years left, so the share of 2017.44 is used.
    for (const DepreciationCase& c : cases) {
        Immobilisation a;
        InitImmobilisation(a);
        a.Set(Immobilisation::dateAchat, c.achat);
        a.Set(Immobilisation::montantAchat, 12000.0);
        a.Set(Immobilisation::type, c.type);
        a.Set(Immobilisation::duree, c.duree);
        a.Set(Immobilisation::calcul360, c.calcul360 ? 1 : 0);
        double dot = -1, before = -1, remaining = -1;
        EXPECT_EQ(ComputeImmoDepreciation(a, c.asked, fin, 2, dot, before, remaining), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_NEAR(dot, c.dotation, 0.001) << c.what;
        EXPECT_NEAR(before, c.before, 0.001) << c.what;
        EXPECT_NEAR(remaining, c.remaining, 0.001) << c.what;
    }

    Immobilisation a;
    InitImmobilisation(a);
    EXPECT_EQ(a.Get(Immobilisation::duree), 60);
    EXPECT_EQ(a.Get(Immobilisation::pourcentagePro), 100.0);
    a.Set(Immobilisation::dateAchat, D(2005, 6, 10));
    a.Set(Immobilisation::type, kImmoDegressif);
    // Five years make 20 % a year, and 20 x 1.75 is the rate of 35.
    EXPECT_EQ(GetImmoCoefficient(a), 1.75);
    EXPECT_EQ(GetImmoRate(a), 35.0);
    // The hour matters at this boundary: on the same day 9:00 gives coefficient 2 and 14:00 gives
    // 3. Cutting purchase dates to whole days would lose the difference.
    a.Set(Immobilisation::dateAchat, D(1996, 2, 1, 9));
    EXPECT_EQ(GetImmoCoefficient(a), 2.0);
    a.Set(Immobilisation::dateAchat, D(1996, 2, 1, 14));
    EXPECT_EQ(GetImmoCoefficient(a), 3.0);

    // A sold asset asked about a year after its sale gives zeros.
    InitImmobilisation(a);
    a.Set(Immobilisation::dateAchat, D(2020, 1, 1));
    a.Set(Immobilisation::montantAchat, 6000.0);
    a.Set(Immobilisation::type, kImmoLineaire);
    a.Set(Immobilisation::sortie, 1);
    // The default of 60 months would run to the end of 2024, so the zeros for 2023 come from the
    // sale and not from the end of the period.
    a.Set(Immobilisation::dateSortie, D(2022, 7, 1));
    double dot, before, remaining;
    ASSERT_TRUE(ComputeImmoDepreciation(a, D(2023, 7, 1), fin, 2, dot, before, remaining));
    EXPECT_EQ(dot + before + remaining, 0.0);
}

// Every fiscal year of an asset asked at its end, from the first to the one
// after its period: the dotations add up to the base to the cent, each year's
// earlier depreciations are the years shown before it, the remaining value
// the rest, and the year after the period gives zeros. Linear over broken
// and whole years with 365 and 360 days, declining over broken and whole
// years, fiscal years to 31 December and to 30 June.
TEST(FixedAssets, EveryAssetDepreciatesToItsBaseYearByYear)
{
    const struct Case {
        const char* what;
        CPDate achat;
        uint8_t type;
        int32_t duree;
        bool calcul360;
        double amount;
        CPDate fin;
        // In the first case 1200 over 30 months is 480 a year, and 363 days of 365 give 477.37.
        // The last year takes the rest, 1200 - 477.37 - 480 = 242.63, so rounding differences end
        // up there. An empty list leaves the year-by-year checks of the loop.
        std::vector<double> years; // the dotations expected, when given
    } cases[] = {
        {"linear 2 years 6 months from 3 January", D(2026, 1, 3), kImmoLineaire, 30, false, 1200, D(2026, 12, 31),
         {477.37, 480, 242.63}},
        {"linear 2 years 6 months from 1 July", D(2026, 7, 1), kImmoLineaire, 30, false, 1200, D(2026, 12, 31),
         {241.97, 480, 478.03}},
        {"linear 360 days from 3 January", D(2026, 1, 3), kImmoLineaire, 30, true, 1200, D(2026, 12, 31),
         {478.67, 480, 241.33}},
        {"linear 360 days from 1 July", D(2026, 7, 1), kImmoLineaire, 30, true, 1200, D(2026, 12, 31),
         {241.33, 480, 478.67}},
        {"linear broken years", D(2024, 3, 15), kImmoLineaire, 60, false, 12000, D(2024, 12, 31),
         {1920, 2400, 2400, 2400, 2400, 480}},
        {"linear whole years", D(2024, 1, 1), kImmoLineaire, 36, false, 1000, D(2024, 12, 31),
         {333.33, 333.33, 333.34}},
        {"linear over a leap day to 30 June", D(2024, 2, 29), kImmoLineaire, 13, false, 999.99, D(2024, 6, 30), {}},
        {"linear 360 days to 30 June", D(2023, 11, 17), kImmoLineaire, 42, true, 7777.77, D(2024, 6, 30), {}},
        {"declining broken years", D(2005, 6, 10), kImmoDegressif, 60, false, 12000, D(2005, 12, 31),
         {2450, 3342.5, 2172.63, 2017.44, 2017.43}},
        {"declining 2 years 6 months from 1 July", D(2026, 7, 1), kImmoDegressif, 30, false, 1200, D(2026, 12, 31), {}},
        {"declining whole years", D(2024, 1, 1), kImmoDegressif, 48, false, 1000, D(2024, 12, 31), {}},
        {"declining to 30 June", D(2026, 10, 15), kImmoDegressif, 36, false, 1000, D(2026, 6, 30), {}},
        {"declining under a year", D(2026, 3, 1), kImmoDegressif, 6, false, 1200, D(2026, 12, 31), {1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Immobilisation a;
        InitImmobilisation(a);
        a.Set(Immobilisation::dateAchat, c.achat);
        a.Set(Immobilisation::montantAchat, c.amount);
        a.Set(Immobilisation::type, c.type);
        a.Set(Immobilisation::duree, c.duree);
        a.Set(Immobilisation::calcul360, c.calcul360 ? 1 : 0);
        CPDate begin = 0, end = 0;
        GetImmoPeriod(a, c.fin, begin, end);
        // Finds the first fiscal year end not before the period begins. With a beginning on 17
        // November 2023 and years closing on 30 June, June 2023 is already past, so the first is
        // 30 June 2024.
        CPDate yearEnd = RecordSetYear(c.fin, RecordGetYear(begin));
        if (yearEnd < begin)
            yearEnd = RecordSetYear(c.fin, RecordGetYear(begin) + 1);
        std::vector<double> years;
        double sum = 0;
        const auto next = [](CPDate d) { return RecordSetYear(d, RecordGetYear(d) + 1); };
        // The fiscal years that hold a day of the period.
        for (CPDate previous = RecordSetYear(yearEnd, RecordGetYear(yearEnd) - 1); RecordCompareDays(previous, end) < 0;
             previous = yearEnd, yearEnd = next(yearEnd)) {
            double dot = -1, before = -1, remaining = -1;
            ASSERT_TRUE(ComputeImmoDepreciation(a, yearEnd, c.fin, 2, dot, before, remaining));
            // All three at zero means that nothing is left to depreciate. Going on would add an
            // empty year to the list and upset the count compared below.
            if (dot == 0 && before == 0 && remaining == 0)
                break; // fully depreciated in an earlier year
            EXPECT_NEAR(before, sum, 0.001) << "the years before " << RecordGetYear(yearEnd);
            EXPECT_NEAR(remaining, c.amount - sum - dot, 0.001) << RecordGetYear(yearEnd);
            EXPECT_GE(dot, 0) << RecordGetYear(yearEnd);
            years.push_back(dot);
            // Rounded after each addition so that binary fractions don't build up and blur a
            // comparison made to a tenth of a cent.
            sum = CPRoundToDecimals(2, sum + dot);
        }
        EXPECT_NEAR(sum, c.amount, 0.001) << "depreciated in all";
        if (!c.years.empty()) {
            ASSERT_EQ(years.size(), c.years.size());
            for (size_t n = 0; n < years.size(); ++n)
                EXPECT_NEAR(years[n], c.years[n], 0.001) << "year " << n + 1;
        }
        double dot = -1, before = -1, remaining = -1;
        // On leaving the loop yearEnd is the first year with nothing to depreciate. The call must
        // still succeed there and give zeros, not fail as it does for a date before the start.
        ASSERT_TRUE(ComputeImmoDepreciation(a, yearEnd, c.fin, 2, dot, before, remaining));
        EXPECT_EQ(dot + before + remaining, 0.0) << "the year after, " << RecordGetYear(yearEnd);
    }
}

TEST(Defaults, GroupAndAccountPreferences)
{
    QLMUserFacturesPrefs p;
    InitQLMUserFacturesPrefs(p);
    // The bytes C7 and C8 are the Mac Roman guillemets. The literal is split after the first one
    // because the A that follows is a hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(p.TextView(QLMUserFacturesPrefs::formatNoFacture), "F\xC7" "AA\xC8\xC7" "MM\xC8\xC7" "NNNN\xC8");
    EXPECT_EQ(p.Get(QLMUserFacturesPrefs::nextNoFacture), 1);
    EXPECT_EQ(p.Get(QLMUserFacturesPrefs::printSize), 12);

    QLMCompteListPrefs l;
    InitQLMCompteListPrefs(l);
    EXPECT_EQ(l.Get(QLMCompteListPrefs::classement1), 1);
    EXPECT_EQ(l.Get(QLMCompteListPrefs::ascendant1), 1);
    EXPECT_EQ(l.Get(QLMCompteListPrefs::soldesMode), 5);
    EXPECT_EQ(l.Get(QLMCompteListPrefs::printFont), 3);
    EXPECT_EQ(l.Get(QLMCompteListPrefs::printSize), 9);
    EXPECT_EQ(l.Get(QLMCompteListPrefs::remiseInfos).Get(RemiseInfos::group), 1);

    QLMProUserPrefs u;
    InitQLMProUserPrefs(u);
    // The array counts from 0 and the names from 1, so index 11 is "Couleur 12".
    const UserColorItem c12 = u.Get(QLMProUserPrefs::colors[11]);
    EXPECT_EQ(c12.TextView(UserColorItem::name), "Couleur 12");
    EXPECT_EQ(c12.Get(UserColorItem::color), (CPRGBColor{0, 0, 0}));
    EXPECT_EQ(u.Get(QLMProUserPrefs::colors[1]).Get(UserColorItem::color), (CPRGBColor{0x9999, 0, 0}));
    EXPECT_EQ(u.Get(QLMProUserPrefs::creatorAppVersion), 9);
    EXPECT_EQ(u.Get(QLMProUserPrefs::crypt), 1);
    EXPECT_EQ(u.Get(QLMProUserPrefs::toolBarPos), (CPPoint{30, 10}));
    const CPDataFormat resource = CPMacResourceDataFormat();
    // Converts the record in place, so the fields are read before this call and the raw bytes
    // after it.
    QLMProUserPrefsToFormat(u, &resource);
    EXPECT_EQ(std::memcmp(u.Bytes(), "\xA5\xB1\xC9\x1D\x01\x00", 6), 0);

    QLMHonorairesReportInfos r;
    InitQLMHonorairesReportInfos(r);
    // The default report covers the last complete calendar year, so the expected year is worked
    // out from the current date.
    const int last = RecordGetYear(RecordCurrentDate()) - 1;
    EXPECT_EQ(r.Get(QLMHonorairesReportInfos::debut), D(last, 1, 1));
    EXPECT_EQ(r.Get(QLMHonorairesReportInfos::fin), D(last, 12, 31));

    QLMExportComptableInfos e;
    InitQLMExportComptableInfos(e, true);
    EXPECT_EQ(e.TextView(QLMExportComptableInfos::journalANBanque), "AN");
    // The flag chooses the default journal. Initialising again replaces the earlier text, so one
    // record can serve for both cases.
    InitQLMExportComptableInfos(e, false);
    EXPECT_EQ(e.TextView(QLMExportComptableInfos::journalANBanque), "BQ");
    CPComptaCompte client = e.Get(QLMExportComptableInfos::compteClient);
    EXPECT_EQ(client.TextView(CPComptaCompte::numero), "4110000");
    client.SetText(CPComptaCompte::numero, std::string_view("411DUP"));
    client.SetText(CPComptaCompte::nom, std::string_view("Mes clients"));
    e.Set(QLMExportComptableInfos::compteClient, client);
    e.Set(QLMExportComptableInfos::exportFrom, D(2020, 1, 1));
    // A reset isn't a new start: the account number entered and the export's first date are kept,
    // while the account's name goes back to its default and the selection flag to 0.
    ResetExportComptableInfos(e);
    client = e.Get(QLMExportComptableInfos::compteClient);
    EXPECT_EQ(client.TextView(CPComptaCompte::numero), "411DUP");
    EXPECT_EQ(client.TextView(CPComptaCompte::nom), "Clients");
    EXPECT_EQ(e.Get(QLMExportComptableInfos::exportFrom), D(2020, 1, 1));
    EXPECT_EQ(e.Get(QLMExportComptableInfos::exportSelection), 0);

    // Type 2 is menu item 3, so types and items are not the same numbers. The loop checks that
    // each type from 1 to 7 comes back from its own item.
    EXPECT_EQ(CompteTypeMenuItem(2), 3);
    for (uint8_t t = 1; t <= 7; ++t)
        EXPECT_EQ(CompteTypeFromMenuItem(CompteTypeMenuItem(t)), t);
}

} // namespace

#include "core/CPFilePath.h"

#include <cstdio>
#include <filesystem>

namespace {

TEST(Defaults, SyncFileDescriptorNamesAFile)
{
    SyncFileInfo info;
    InitSyncFileInfo(info);
    CPFileSpec spec;
    // Without a path there is no file to name, and the call fails.
    EXPECT_FALSE(GetSyncFileSpec(info, spec));
    const std::string path = (std::filesystem::temp_directory_path() / "qlm_records_sync.txt").string();
    info.SetText(SyncFileInfo::path, std::string_view(path));
    // A file left by an earlier run would make the next check fail, so it is removed first. A path
    // whose file doesn't exist must give no file.
    std::remove(path.c_str());
    EXPECT_FALSE(GetSyncFileSpec(info, spec));
    // Opening for writing and closing at once leaves an empty file: it has to exist, not to hold
    // anything.
    if (FILE* f = std::fopen(path.c_str(), "w"))
        std::fclose(f);
    EXPECT_TRUE(GetSyncFileSpec(info, spec));
    std::remove(path.c_str());
}

} // namespace
