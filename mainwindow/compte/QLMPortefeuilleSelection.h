#pragma once
// The portfolio table's selection, whatever the view's orientation: its first
// item in the portfolio's rows and columns, and the cells whose lower pane is
// the help text or the quote page. The account's and the group's portfolios.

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
};
