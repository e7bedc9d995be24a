// A table header of the tests: its regular items are the titles given,
// followed by Total and Cumul when asked.
#pragma once

#include "ui/tables/CPTableHeader.h"

#include <string>
#include <vector>

class CPTestTitledHeader : public CPTableHeader {
public:
    CPTestTitledHeader(CPTable* table, bool row, std::vector<std::string> titles, bool total = false,
                       bool cumul = false)
        : CPTableHeader(table, row), titles(std::move(titles)), total(total), cumul(cumul)
    {
    }
    int16_t CountItems() override { return int16_t(titles.size()); }
    bool HasTotal() override { return total; }
    bool HasCumul() override { return cumul; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* extra, RGBColor* colour) override
    {
        if (index >= 1 && index <= CountItems())
            return CPSetPString(text, titles[size_t(index - 1)]);
        return CPTableHeader::GetItemTitle(index, text, extra, colour);
    }

    std::vector<std::string> titles;
    bool total, cumul;
};
