#pragma once
// The portfolio table's selection, whatever the view's orientation: its first
// item in the portfolio's rows and columns, and the cells whose lower pane is
// the help text or the quote page, what the lower pane shows of it and the
// display state's selected cell. The account's and the group's portfolios.

#include <cstdint>

class CPGraphTableView;

class QLMPortefeuilleSelection {
public:
    // The first selected item; swapped, the view's lines are the portfolio's columns.
    static bool GetFirst(const CPGraphTableView* view, int16_t& row, int16_t& column, uint8_t& kind);
    // The first selected security's row; 0 without one, or for a whole column of the portfolio.
    static int16_t GetSecurityRow(const CPGraphTableView* view);
    static bool IsHelpColumn(int16_t column);
    static bool IsQuoteColumn(int16_t column);
    // The lower pane's kinds: the help text, a cell, a column, a row.
    enum : int16_t { kHelpKind = 0, kCellKind = 1, kColumnKind = 2, kRowKind = 3 };
    // What the selection asks the lower pane to show while it is visible:
    // the help text without a selection, else the selection's kind.
    static int16_t GetLowerPaneKind(const CPGraphTableView* view, bool paneVisible);
    // What a selection of cells shows: a single cell of a help or a quote
    // column the help text or the quote page; else the operations, of the
    // first cell's column (0 without one).
    enum class CellPane : uint8_t { kHelp, kQuote, kOperations };
    static CellPane GetCellPane(const CPGraphTableView* view, int16_t& column);
    // A display state's selected cell, its column in the high half and its
    // line in the low; 0 unless a single cell is selected.
    static int64_t GetCellState(const CPGraphTableView* view);
    static void ApplyCellState(CPGraphTableView* view, int64_t state);
};
