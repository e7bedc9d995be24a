// Matching a statement line with the candidate rows: one operation by
// amount with its tie rules, groups sharing a cheque number, combinations
// in loose mode, and the search command's single deadline; and the label
// helpers.
#include "core/CPPString.h"
#include "records/Operation.h"
#include "statements/reconcile/QLMStatementMatching.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace file_qlm_statement_matching_test {

namespace {

// One row offered to the matcher. The day falls in March 2024, and the defaults let a case write
// only the members it depends on: {-50.0} is a row of day 1 with no cheque number, status 1 and
// third party 0.
struct Candidate {
    double amount;
    int day = 1;
    const char* number = "";
    uint8_t status = 1;
    int16_t tiers = 0;
};

// Serves the candidates as the rows the matcher reads, each rebuilt as an Operation on demand from
// the copied vector.
class Rows : public QLMStatementRows {
public:
    explicit Rows(std::vector<Candidate> c) : fCandidates(std::move(c)) {}
    int32_t CountRows() override { return int32_t(fCandidates.size()); }
    // Rows count from 1 here, so row must lie between 1 and CountRows(); row 1 reads
    // fCandidates[0].
    void ReadRowOperation(int32_t row, Operation& out) override
    {
        const Candidate& c = fCandidates[size_t(row - 1)];
        // Has to come before the Set calls: it clears whatever an earlier row left in a record
        // that is used again.
        std::memset(out.Bytes(), 0, sizeof out);
        out.Set(Operation::montant, c.amount);
        out.Set(Operation::date, CPMakeDate(int16_t(c.day), 3, 2024));
        out.SetText(Operation::noCheque, std::string_view(c.number));
        out.Set(Operation::status, c.status);
        out.Set(Operation::tiers, c.tiers);
        ++reads;
    }
    int reads = 0;

private:
    std::vector<Candidate> fCandidates;
};

// Keeps what the search command reports. SelectMatch overwrites the previous call, so the members
// show the last selection, and selectedLine stays 0 if none was made.
class Selection : public QLMStatementMatchSelection {
public:
    void SelectMatch(int32_t line, const std::vector<int32_t>& rows) override
    {
        selectedLine = line;
        selectedRows = rows;
    }
    void Beep() override { ++beeps; }
    int32_t selectedLine = 0;
    std::vector<int32_t> selectedRows;
    int beeps = 0;
};

// Dates fall in the same month as the candidates', so the distance between a line and a row is the
// difference of their days.
QLMInternetDataItem Line(double amount, int day = 1, const char* reference = "")
{
    QLMInternetDataItem item;
    item.kind = kQLMOperationLine;
    item.amount = amount;
    item.date = CPMakeDate(int16_t(day), 3, 2024);
    CPSetPString(item.reference, reference);
    return item;
}

TEST(QLMStatementMatcher, Cases)
{
    // Worked figures: with the 0.1 tolerance -49.95 is 0.05 away and taken, -49.50 is 0.50 away
    // and not. Days 5 and 13 are both 4 from day 9, so the later row wins. An empty reference
    // takes the first row without a number, day 8, even though day 20 is the line's own date.
    // Status 1 on day 1 beats status 0 on the exact day. Depth first finds 10+25+5 before 25+15;
    // 10+30 makes 40 too, but for a debit the row of third party 2 between them ends the
    // combination.
    const struct {
        const char* name;
        std::vector<Candidate> rows;
        QLMInternetDataItem line;
        bool exact;
        std::vector<int32_t> expected; // rows from 0; empty: no match
    } cases[] = {
        {"one candidate", {{-50.0}}, Line(-50.0), true, {0}},
        {"none exact", {{-49.95}, {-49.50}}, Line(-50.0), true, {}},
        {"loose takes the 0.1 tolerance", {{-49.50}, {-49.95}}, Line(-50.0), false, {1}},
        {"cheque number", {{-50.0, 1, "111"}, {-50.0, 9, "222"}}, Line(-50.0, 9, "111"), true, {0}},
        {"nearer date", {{-50.0, 1, "111"}, {-50.0, 8}, {-50.0, 20}}, Line(-50.0, 9, "999"), true, {1}},
        {"empty number and reference", {{-50.0, 1, "111"}, {-50.0, 8}, {-50.0, 20}}, Line(-50.0, 20), true, {1}},
        {"same distance: the later row", {{-50.0, 5}, {-50.0, 13}}, Line(-50.0, 9, "999"), true, {1}},
        {"committed over planned", {{-50.0, 9, "", 0}, {-50.0, 1, "", 1}}, Line(-50.0, 9), true, {1}},
        {"deposit group in mixed case", {{100.0, 1, "rem12"}, {5.0}, {100.0, 2, "REM12"}, {100.0, 3, "Rem12"}},
         Line(300.0, 3, "REM12"), true, {0, 2, 3}},
        {"deposit group, empty reference", {{100.0, 1, "rem12"}, {100.0, 2, "REM12"}, {100.0, 3, "Rem12"}},
         Line(300.0), true, {0, 1, 2}},
        {"loose combination, depth first", {{-10.0, 1, "", 1, 1}, {-25.0, 1, "", 1, 1}, {-5.0, 1, "", 1, 1}, {-15.0, 1, "", 1, 1}},
         Line(-40.0), false, {0, 1, 2}},
        {"debit combination stops at another third party", {{-10.0, 1, "", 1, 1}, {-7.0, 1, "", 1, 2}, {-30.0, 1, "", 1, 1}},
         Line(-40.0), false, {}},
        {"credit combination has no such limit", {{10.0, 1, "", 1, 1}, {7.0, 1, "", 1, 2}, {30.0, 1, "", 1, 1}},
         Line(40.0), false, {0, 2}},
    };
    for (const auto& c : cases) {
        Rows rows(c.rows);
        QLMStatementMatcher matcher(rows);
        int32_t row = 0;
        std::vector<int32_t> found;
        const bool matched = matcher.FindMatch(c.line, c.exact, row, found, matcher.StartSearch());
        EXPECT_EQ(matched, !c.expected.empty()) << c.name;
        if (matched) {
            EXPECT_EQ(found, c.expected) << c.name;
            // found counts rows from 0 while row counts from 1 and names the first of them: {0, 2,
            // 3} goes with row 1.
            EXPECT_EQ(row, c.expected[0] + 1) << c.name;
        }
    }
}

TEST(QLMStatementMatcher, OneDeadlineForAWholeSearchCommand)
{
    // 100 unmatched lines over rows whose combinations never give their
    // amounts: the clock moves one millisecond a look.
    std::vector<Candidate> candidates;
    // Amounts run from 1000 to 1117 and the lines from 0.5 to 99.5, so neither a single row nor a
    // sum of rows can reach a line.
    for (int i = 0; i < 40; ++i)
        candidates.push_back({double(1000 + i * 3), 1, "", 1, 0});
    Rows rows(candidates);
    auto now = std::chrono::steady_clock::time_point();
    int looks = 0;
    // The clock is injected and captures now by reference: the test waits for no real time, and
    // the time spent equals the number of looks in milliseconds.
    QLMStatementMatcher matcher(rows, [&] {
        ++looks;
        now += std::chrono::milliseconds(1);
        return now;
    });
    std::vector<QLMInternetDataItem> lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back(Line(0.5 + i));
    Selection selection;
    const auto start = now;
    EXPECT_FALSE(matcher.FindFirstMatch(lines, selection, true));
    // One beep for the whole command, not one for each of the 100 unmatched lines.
    EXPECT_EQ(selection.beeps, 1);
    const auto spent = now - start;
    // A deadline restarted for each line would let the total grow far beyond this; with a shared
    // one, the 100 lines add at most about 100 ms after the 6 seconds.
    EXPECT_GE(spent, std::chrono::seconds(6));
    // Past the deadline every further line gives up at its first look.
    EXPECT_LT(spent, std::chrono::seconds(7));
}

TEST(QLMStatementMatcher, FirstMatchSkipsFlaggedLines)
{
    Rows rows({{-50.0}, {-20.0}});
    QLMStatementMatcher matcher(rows);
    std::vector<QLMInternetDataItem> lines = {Line(-50.0), Line(-20.0), Line(-50.0)};
    // The flagged line would otherwise match row 0 and be selected first.
    lines[0].noMatch = 1;
    Selection selection;
    ASSERT_TRUE(matcher.FindFirstMatch(lines, selection, true));
    // Lines are reported from 1 and rows from 0. The third line also has a matching row, but the
    // search stops at the second; going on would have overwritten the selection with 3.
    EXPECT_EQ(selection.selectedLine, 2);
    EXPECT_EQ(selection.selectedRows, std::vector<int32_t>{1});
}

TEST(QLMStatementLabels, ChequeNumbers)
{
    // Seven digits are needed and no keyword is: six give nothing even after CHQ, eight keep their
    // last seven, and a shorter number standing earlier in the label leaves it without a cheque
    // number.
    const struct {
        const char* label;
        const char* number; // empty: none
    } cases[] = {
        {"CHEQUE 1234567", "1234567"},
        {"CHQ 12345678 X", "2345678"},
        {"REF 12 CHEQUE 1234567", ""},
        {"123456", ""},
        {"CHQ 123456", ""},
        {"ABCDEF1234567", "1234567"},
    };
    for (const auto& c : cases) {
        Str255 number;
        EXPECT_EQ(QLMFindChequeNumber(CPPString(c.label), number), c.number[0] != 0) << c.label;
        // Compared on failure too, so the function must leave an empty string when it finds no
        // number; number is not initialised here.
        EXPECT_EQ(std::string(CPPStringView(number)), c.number) << c.label;
    }
}

TEST(QLMStatementLabels, DatesInLabels)
{
    const int16_t year = CPGetCurrentYear();
    const CPDate today = CPGetCurrentDate();
    // Today as a card payment's label gives it, two digits each (a label's short date is "XX/XX").
    const auto twoDigits = [](int16_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    // A short date carries no year and is expected in the current one; building it from today
    // keeps the case valid whatever day the test runs.
    const std::string dayMonth = twoDigits(CPGetDay(today)) + "/" + twoDigits(CPGetMonth(today));
    // One-digit day and month separated by points, after a cheque number whose digits must not be
    // taken for the date.
    const std::string loose = "CHQ 1234567 LE 1.1." + std::to_string(year);
    const struct {
        std::string label;
        int day, month, year;
    } cases[] = {
        {"CB CARREFOUR " + dayMonth + " PARIS", CPGetDay(today), CPGetMonth(today), year},
        {"PRLV 12/03/2021 EDF", 12, 3, 2021},
        {loose, 1, 1, year},
    };
    for (const auto& c : cases) {
        CPDate date = 0;
        const bool found = QLMFindDateInLabel(CPPString(c.label.c_str()), date);
        EXPECT_TRUE(found) << c.label;
        // The parts are compared only when a date was found; otherwise date would still be the 0
        // set above and add three misleading failures.
        if (found) {
            EXPECT_EQ(CPGetDay(date), c.day) << c.label;
            EXPECT_EQ(CPGetMonth(date), c.month) << c.label;
            EXPECT_EQ(CPGetYear(date), c.year) << c.label;
        }
    }
}

} // namespace

}  // namespace file_qlm_statement_matching_test
