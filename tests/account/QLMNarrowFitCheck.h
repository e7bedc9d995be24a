#pragma once
// What a list fitted to a width must show: the label at least thirty characters wide, every
// other shown column at its wanted width, the columns' sum the fitted width, the kept ones shown.
#include "ui/lists/CPListHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace qlm_test {

// Answers the shown columns, in their order.
inline std::vector<int16_t> CheckNarrowFit(const CPListHeader& header, CPListHeaderColumnID label, int16_t charWidth,
                                           std::initializer_list<int16_t> kept, int16_t width)
{
    int total = 0;
    uint16_t labelWidth = 0;
    std::vector<int16_t> shown;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderItem item;
        header.GetColumn(p, item);
        if (item.columnId == kCPListFontItemId || !header.IsColumnShown(p))
            continue;
        shown.push_back(item.columnId);
        total += item.width;
        if (item.columnId == label)
            labelWidth = item.width;
        else
            EXPECT_EQ(item.width, item.wantedWidth) << width << " column " << item.columnId;
    }
    EXPECT_GE(labelWidth, 30 * charWidth) << width;
    EXPECT_EQ(total, header.GetFittedWidth()) << width;
    for (int16_t id : kept)
        EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << width << " " << id;
    return shown;
}

} // namespace qlm_test
