/*
 * Finds which account operations a downloaded statement line stands for, and reads cheque numbers
 * and dates out of label text. The two basic searches each copy the candidate rows through
 * LoadRows, then look for one operation or for a group whose amounts add up to the line; the
 * combined searches try the group only when no single operation fits. Where both an exact and a
 * loose pass are made, the exact one comes first. A deadline is handed down to the group searches,
 * whose work grows fast with the number of rows. Rows are numbered from 1 inside the searches, but
 * the lists of found rows count from 0.
 */
#include "statements/reconcile/QLMStatementMatching.h"

#include "core/CPPString.h"
#include "records/Operation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Amounts are doubles and their sums carry rounding errors: 0.1 + 0.2 differs from 0.3 in the last
// bits. Two amounts are therefore the same when they are closer than this, not when they are
// equal.
constexpr double kSame = 0.0001;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool SameAmount(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

bool SameNumber(ConstStringPtr a, ConstStringPtr b)
{
    // Two missing numbers count as the same; a missing one never equals a present one.
    if (a[0] == 0 || b[0] == 0)
        return a[0] == b[0];
    return CPEqualPStrings(a, b, false);
}

} // namespace

// The text is a Pascal string: byte 0 holds the length and the characters run from 1 to n. out is
// emptied first, so it is empty whenever the result is false.
bool QLMFindChequeNumber(ConstStringPtr text, StringPtr out)
{
    out[0] = 0;
    const int n = text[0];
    if (n < 7)
        return false;
    // Seven digits that start at pos end at pos + 6, so the last possible start is n - 6: with n =
    // 10 that is 4.
    for (int pos = 1; pos <= n - 6; ++pos) {
        if (!IsDigit(text[pos]))
            continue;
        for (int k = 1; k <= 6; ++k)
            if (!IsDigit(text[pos + k]))
                return false;
        // An eighth digit moves the start on by one, so a longer run yields its last seven digits:
        // 12345678 gives 2345678.
        if (pos + 7 <= n && IsDigit(text[pos + 7]))
            continue;
        CPSetPString(out, std::string_view(reinterpret_cast<const char*>(text + pos), 7));
        return true;
    }
    return false;
}

// Works on a mask with one character for each byte of the label, so a position in the mask is also
// one in the text. "CB 12.03.2024" becomes three blanks and XX/XX/XXXX, found at 3 and ending at
// 13. out is written only on success.
bool QLMFindDateInLabel(ConstStringPtr text, CPDate& out)
{
    std::string mask;
    for (unsigned char c : CPPStringView(text))
        mask += IsDigit(c) ? 'X' : (c == '-' || c == '.' || c == '/') ? '/' : ' ';
    // The longest pattern goes first, since the shorter ones also occur inside it: XX/XX/XX is
    // found at the start of 12/03/2024, and only the check of the character after it turns it
    // down.
    for (const char* pattern : {"XX/XX/XXXX", "XX/XX/XX", "XX/XX"}) {
        const size_t at = mask.find(pattern);
        if (at == std::string::npos)
            continue;
        const size_t end = at + std::strlen(pattern);
        const bool startsWell = at == 0 || mask[at - 1] == ' ';
        const bool endsWell = end == mask.size() || mask[end] == ' ';
        if (!startsWell || !endsWell)
            continue;
        Str255 part;
        CPSetPString(part, CPPStringView(text).substr(at, end - at));
        CPDate date = 0;
        if (CPPStringToDate(part, date, false)) {
            if (date == 0)
                return false;
            out = date;
            return true;
        }
    }
    // Reached when no pattern gave a date; the loose search also takes dates written with blanks,
    // such as 12 03 24.
    return QLMFindLooseDateInLabel(text, out);
}

// Collects runs of digits, blanks, dots and slashes and tries each as a date. As so many label
// numbers could pass for one, only a date from last year or this year, and no later than today, is
// accepted.
bool QLMFindLooseDateInLabel(ConstStringPtr text, CPDate& out)
{
    const std::string_view s = CPPStringView(text);
    if (s.size() <= 3)
        return false;
    const CPDate now = CPGetCurrentDate();
    const int16_t minimumYear = int16_t(CPGetCurrentYear() - 1);
    size_t i = 0;
    while (i < s.size()) {
        if (!IsDigit(uint8_t(s[i]))) {
            ++i;
            continue;
        }
        size_t run = i;
        while (run < s.size() && IsDigit(uint8_t(s[run])))
            ++run;
        if (run - i == 7) { // a cheque number
            i = run;
            continue;
        }
        std::string candidate;
        int digits = 0;
        size_t j = i;
        bool dropped = false;
        size_t lastSeparator = std::string::npos;
        while (j < s.size()) {
            const char c = s[j];
            if (IsDigit(uint8_t(c))) {
                ++digits;
            } else if (c == ' ' || c == '.' || c == '/') {
                lastSeparator = j;
            } else {
                break;
            }
            candidate += c;
            ++j;
            if (digits >= 9 || candidate.size() > 10) {
                dropped = true;
                break;
            }
        }
        // Nine digits, or more than ten characters, are too much for a date. The scan resumes past
        // the digits that follow the last separator, so the tail of a long number is not taken for
        // the start of a new candidate.
        if (dropped) {
            size_t k = lastSeparator == std::string::npos ? i : lastSeparator + 1;
            while (k < s.size() && IsDigit(uint8_t(s[k])))
                ++k;
            i = k + 1;
            continue;
        }
        while (!candidate.empty() && candidate.back() == ' ')
            candidate.pop_back();
        Str255 part;
        CPSetPString(part, candidate);
        CPDate date = 0;
        if (digits >= 4 && CPPStringToDate(part, date, false)) {
            if (date != 0 && CPGetYear(date) >= minimumYear && CPCompareDates(date, now, false) <= 0) {
                out = date;
                return true;
            }
        }
        // j stands on a character that is neither digit nor separator, or at the end, so stepping
        // over it loses nothing.
        i = j + 1;
    }
    return false;
}

// An empty std::function throws when called, so it is replaced here, before StartSearch or Past
// can use it.
QLMStatementMatcher::QLMStatementMatcher(QLMStatementRows& rows, Clock clock)
    : fSource(rows), fClock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

// Takes a fresh copy of the rows, so a search sees their current order. Row r of the source is
// fRows[r - 1]. A negative count is raised to 0 before the conversion to an unsigned size, which
// would make it huge.
void QLMStatementMatcher::LoadRows()
{
    fRows.assign(size_t(std::max(fSource.CountRows(), 0)), Row());
    for (size_t i = 0; i < fRows.size(); ++i) {
        Operation op;
        fSource.ReadRowOperation(int32_t(i + 1), op);
        Row& r = fRows[i];
        r.amount = op.Get(Operation::montant);
        r.date = op.Get(Operation::date);
        const std::string_view number = op.TextView(Operation::noCheque);
        CPSetPString(r.noCheque, number);
        r.status = op.Get(Operation::status);
        r.tiers = op.Get(Operation::tiers);
    }
}

// On entry row is the first row to consider, with anything below 1 taken as 1; on success it is
// the match, and on failure it is unchanged.
bool QLMStatementMatcher::FindMatchingOperation(const QLMInternetDataItem& line, bool exact, int32_t& row)
{
    LoadRows();
    const int32_t count = int32_t(fRows.size());
    std::vector<int32_t> candidates;
    // The tolerance widens only while nothing is found, and an exact search stops after the first.
    // For a line of -50.00 with rows of -50.40 and -49.95, the second pass finds -49.95 alone and
    // the third is never run.
    for (double tolerance : {kSame, 0.1, 1.0}) {
        for (int32_t r = std::max(row, 1); r <= count; ++r)
            if (SameAmount(fRows[size_t(r - 1)].amount, line.amount, tolerance))
                candidates.push_back(r);
        if (!candidates.empty() || exact)
            break;
    }
    if (candidates.empty())
        return false;
    if (candidates.size() > 1) {
        bool planned = false, committed = false;
        for (int32_t r : candidates)
            (fRows[size_t(r - 1)].status == 0 ? planned : committed) = true;
        // Rows with status 0 give way as soon as a candidate with another status exists; since
        // both kinds are present, the list can't become empty.
        if (planned && committed)
            std::erase_if(candidates, [&](int32_t r) { return fRows[size_t(r - 1)].status == 0; });
    }
    if (candidates.size() == 1) {
        row = candidates[0];
        return true;
    }
    // The first row with the line's number wins. A line without a reference takes the first
    // candidate without a number, before dates are compared.
    for (int32_t r : candidates)
        if (SameNumber(fRows[size_t(r - 1)].noCheque, line.reference)) {
            row = r;
            return true;
        }
    int64_t nearest = -1;
    for (int32_t r : candidates) {
        const int64_t distance = std::llabs(int64_t(fRows[size_t(r - 1)].date) - int64_t(line.date));
        // The comparison includes equality, so the later row wins a tie: distances 3, 1, 1 select
        // the third candidate.
        if (nearest < 0 || distance <= nearest) {
            nearest = distance;
            row = r;
        }
    }
    return true;
}

// First compares the sum of the rows that share a cheque number, then, in a loose search only,
// sums of any two to five rows. row and rows are written only on success.
bool QLMStatementMatcher::FindMatchingOperationSet(const QLMInternetDataItem& line, bool exact, int32_t& row,
                                                   std::vector<int32_t>& rows, Deadline deadline)
{
    LoadRows();
    const int32_t count = int32_t(fRows.size());
    const bool debit = line.amount < -kSame;
    auto at = [&](int32_t r) -> const Row& { return fRows[size_t(r - 1)]; };
    for (int32_t b = std::max(row, 1); b <= count; ++b) {
        const Row& first = at(b);
        const bool qualifies = first.noCheque[0] != 0 &&
                               (!exact || line.reference[0] == 0 || CPEqualPStrings(line.reference, first.noCheque, false));
        if (qualifies) {
            // The group gathers from b onwards all rows with its number, and for a debit also the
            // same tiers. Only the whole sum counts: -20 and -30 under one number fit a line of
            // -50, but not one of -20 when b is the first of them.
            std::vector<int32_t> group = {b - 1};
            double sum = first.amount;
            for (int32_t r = b + 1; r <= count; ++r)
                if (at(r).noCheque[0] != 0 && CPEqualPStrings(at(r).noCheque, first.noCheque, false) &&
                    (!debit || at(r).tiers == first.tiers)) {
                    group.push_back(r - 1);
                    sum += at(r).amount;
                }
            if (SameAmount(sum, line.amount, kSame)) {
                row = b;
                rows = group;
                return true;
            }
        }
        if (Past(deadline))
            return false;
    }
    if (exact)
        return false;
    // Up to five rows, depth first in row order.
    std::vector<int32_t> members;
    bool timedOut = false;
    // members is shared by all levels of the recursion: each adds a row and takes it off again
    // unless the sum fits, which leaves the answer in place. For a line of 60 and rows of 10, 20
    // and 50, rows 1 and 2 give 30, adding row 3 gives 80, then rows 1 and 3 give 60, returned as
    // {0, 2}.
    std::function<bool(int32_t, double)> extend = [&](int32_t after, double sum) {
        const int16_t tiers = at(members[0]).tiers;
        for (int32_t next = after + 1; next <= count; ++next) {
            // For a debit the scan ends at the first row with another tiers, so the members come
            // from one unbroken run of rows.
            if (debit && at(next).tiers != tiers)
                break;
            members.push_back(next);
            const double total = sum + at(next).amount;
            if (SameAmount(total, line.amount, kSame))
                return true;
            if (members.size() < 5) {
                if (extend(next, total))
                    return true;
                if (timedOut)
                    return false;
            } else if (Past(deadline)) {
                // Returning without taking the row off is harmless: timedOut ends every level and
                // the outer loop, which would otherwise reset members.
                timedOut = true;
                return false;
            }
            members.pop_back();
        }
        if (Past(deadline))
            timedOut = true;
        return false;
    };
    for (int32_t c = std::max(row, 1); c <= count && !timedOut; ++c) {
        members = {c};
        if (extend(c, at(c).amount)) {
            row = c;
            rows.clear();
            for (int32_t m : members)
                rows.push_back(m - 1);
            return true;
        }
    }
    return false;
}

bool QLMStatementMatcher::FindMatch(const QLMInternetDataItem& line, bool exact, int32_t& row,
                                    std::vector<int32_t>& rows, Deadline deadline)
{
    rows.clear();
    int32_t start = 1;
    if (FindMatchingOperation(line, exact, start)) {
        row = start;
        rows = {start - 1};
        return true;
    }
    start = 1;
    if (FindMatchingOperationSet(line, exact, start, rows, deadline)) {
        row = start;
        return true;
    }
    return false;
}

// Starts one row further on, so the match already shown is not found again: after row 4 the search
// begins at 5.
bool QLMStatementMatcher::FindNextMatch(const QLMInternetDataItem& line, bool exact, int32_t& row,
                                        std::vector<int32_t>& rows, Deadline deadline)
{
    rows.clear();
    int32_t start = row + 1;
    if (FindMatchingOperation(line, exact, start)) {
        row = start;
        rows = {start - 1};
        return true;
    }
    start = row + 1;
    if (FindMatchingOperationSet(line, exact, start, rows, deadline)) {
        row = start;
        return true;
    }
    return false;
}

// lineIndex counts from 1 on return but indexes from 0 on entry, so passing it back continues with
// the next line: 2 starts at shown[2], the third line. The rows are searched from row itself, not
// from the one after it.
bool QLMStatementMatcher::FindNextMatchingLine(const QLMShownLines& shown, int32_t& lineIndex, bool exact,
                                               int32_t& row, std::vector<int32_t>& rows, Deadline deadline)
{
    for (size_t i = size_t(std::max(lineIndex, 0)); i < shown.size(); ++i) {
        int32_t start = row;
        if (FindMatchingOperation(shown[i], exact, start)) {
            lineIndex = int32_t(i + 1);
            row = start;
            rows = {start - 1};
            return true;
        }
        start = row;
        std::vector<int32_t> group;
        if (FindMatchingOperationSet(shown[i], exact, start, group, deadline)) {
            lineIndex = int32_t(i + 1);
            row = start;
            rows = group;
            return true;
        }
    }
    return false;
}

bool QLMStatementMatcher::FindFirstMatch(const QLMShownLines& shown, QLMStatementMatchSelection& selection, bool beep)
{
    return FindFirstMatch(shown, selection, beep, StartSearch());
}

bool QLMStatementMatcher::FindFirstMatch(const QLMShownLines& shown, QLMStatementMatchSelection& selection, bool beep,
                                         Deadline deadline)
{
    if (SelectMatchAfterLine(shown, 0, selection, deadline))
        return true;
    if (beep)
        selection.Beep();
    return false;
}

bool QLMStatementMatcher::SelectMatchAfterLine(const QLMShownLines& shown, int32_t lineIndex,
                                               QLMStatementMatchSelection& selection, Deadline deadline)
{
    // All lines are tried exactly before any is tried loosely: an exact match on the third line is
    // preferred to a loose one on the first.
    for (bool exact : {true, false})
        for (size_t i = size_t(std::max(lineIndex, 0)); i < shown.size(); ++i) {
            if (shown[i].noMatch || shown[i].markedAdded)
                continue;
            int32_t row = 0;
            std::vector<int32_t> rows;
            if (FindMatch(shown[i], exact, row, rows, deadline)) {
                selection.SelectMatch(int32_t(i + 1), rows);
                return true;
            }
        }
    return false;
}

bool QLMStatementMatcher::SelectNextMatchForRow(const QLMShownLines& shown, int32_t lineIndex, int32_t row,
                                                QLMStatementMatchSelection& selection, Deadline deadline)
{
    if (lineIndex < 1 || lineIndex > int32_t(shown.size()))
        return false;
    for (bool exact : {true, false}) {
        int32_t found = row;
        std::vector<int32_t> rows;
        if (FindNextMatch(shown[size_t(lineIndex - 1)], exact, found, rows, deadline)) {
            selection.SelectMatch(lineIndex, rows);
            return true;
        }
    }
    return false;
}

bool QLMStatementMatcher::SelectMatchForLine(const QLMShownLines& shown, int32_t lineIndex,
                                             QLMStatementMatchSelection& selection)
{
    if (lineIndex < 1 || lineIndex > int32_t(shown.size()))
        return false;
    // Both passes share this deadline, so the loose one gets only the time the exact one left. The
    // line's flags are not looked at, unlike in SelectMatchAfterLine, because the caller names the
    // line.
    const Deadline deadline = StartSearch();
    for (bool exact : {true, false}) {
        int32_t row = 0;
        std::vector<int32_t> rows;
        if (FindMatch(shown[size_t(lineIndex - 1)], exact, row, rows, deadline)) {
            selection.SelectMatch(lineIndex, rows);
            return true;
        }
    }
    return false;
}
