// The text an analysis table shows in a cell of a category row, of its Total
// row (rows + 1) or of its Cumul row (rows + 2), as the table view asks it.
#pragma once

#include "core/CPPString.h"
#include "ui/tables/CPTable.h"

#include <string>

inline std::string QLMAnalyseCellText(CPTable& table, int16_t rows, int16_t line, int16_t column)
{
    Str255 out;
    if (line == rows + 1)
        table.GetCellSecondText(column, 1, out, nullptr, nullptr, nullptr);
    else if (line == rows + 2)
        table.GetCellThirdText(column, 1, out, nullptr, nullptr, nullptr);
    else
        table.GetCellText(line, column, 1, out, nullptr, nullptr, nullptr);
    return std::string(CPPStringView(out));
}
