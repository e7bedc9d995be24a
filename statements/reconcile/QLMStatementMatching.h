// Matching a downloaded statement line with the account operation, or the
// group of operations, that it stands for, among the module's candidate
// rows; and the label helpers that read a cheque number or a date. The
// searches change nothing; what they find is selected through the
// interface the reconciliation window implements.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "statements/import/QLMInternetDataItem.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

struct Operation;

// The candidate rows in their current order, numbered from 1.
class QLMStatementRows {
public:
    virtual ~QLMStatementRows() = default;
    virtual int32_t CountRows() = 0;
    virtual void ReadRowOperation(int32_t row, Operation& out) = 0;
};

// What the window does with a match: the line selected and shown, then
// the rows (numbered from 0).
class QLMStatementMatchSelection {
public:
    virtual ~QLMStatementMatchSelection() = default;
    virtual void SelectMatch(int32_t shownLine, const std::vector<int32_t>& rows) = 0;
    virtual void Beep() = 0;
};

class QLMStatementMatcher {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Deadline = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::seconds kSearchTime{6};

    // The clock is the steady clock unless one is given (tests).
    explicit QLMStatementMatcher(QLMStatementRows& rows, Clock clock = {});

    // One deadline for a whole search command.
    Deadline StartSearch() const { return fClock() + kSearchTime; }

    bool FindMatchingOperation(const QLMInternetDataItem& line, bool exact, int32_t& row);
    bool FindMatchingOperationSet(const QLMInternetDataItem& line, bool exact, int32_t& row,
                                  std::vector<int32_t>& rows, Deadline deadline);
    // From row 1 (FindMatch) or after row (FindNextMatch): one operation,
    // then a group.
    bool FindMatch(const QLMInternetDataItem& line, bool exact, int32_t& row, std::vector<int32_t>& rows,
                   Deadline deadline);
    bool FindNextMatch(const QLMInternetDataItem& line, bool exact, int32_t& row, std::vector<int32_t>& rows,
                       Deadline deadline);

    // From the line after lineIndex (0: the first), the first line that
    // matches from the given row, set-aside lines included: its index, the
    // row and the rows found.
    bool FindNextMatchingLine(const QLMShownLines& shown, int32_t& lineIndex, bool exact, int32_t& row,
                              std::vector<int32_t>& rows, Deadline deadline);

    // Search commands over the shown lines (1-based line index), what they
    // find selected through the selection. The first line without a flag
    // that matches exactly, else loosely, or a beep when asked.
    bool FindFirstMatch(const QLMShownLines& shown, QLMStatementMatchSelection& selection, bool beep);
    bool FindFirstMatch(const QLMShownLines& shown, QLMStatementMatchSelection& selection, bool beep,
                        Deadline deadline);
    // The same among the lines after lineIndex.
    bool SelectMatchAfterLine(const QLMShownLines& shown, int32_t lineIndex, QLMStatementMatchSelection& selection,
                              Deadline deadline);
    bool SelectMatchForLine(const QLMShownLines& shown, int32_t lineIndex, QLMStatementMatchSelection& selection);
    // The line's next match after the row (1-based), exactly, else loosely after the same row.
    bool SelectNextMatchForRow(const QLMShownLines& shown, int32_t lineIndex, int32_t row,
                               QLMStatementMatchSelection& selection, Deadline deadline);

private:
    struct Row {
        double amount = 0;
        CPDate date = 0;
        Str255 noCheque = {0};
        uint8_t status = 0;
        int16_t tiers = 0;
    };
    void LoadRows();
    bool Past(Deadline deadline) const { return fClock() > deadline; }

    QLMStatementRows& fSource;
    Clock fClock;
    std::vector<Row> fRows; // read at the start of every search
};

bool QLMFindChequeNumber(ConstStringPtr text, StringPtr out);
bool QLMFindDateInLabel(ConstStringPtr text, CPDate& out);
bool QLMFindLooseDateInLabel(ConstStringPtr text, CPDate& out);
