// What a printed report's page draws, for the reports' tests: its texts in order.
#pragma once

#include "core/CPPString.h"
#include "ui/CPBlankGraphicEnv.h"

#include <algorithm>
#include <string>
#include <vector>

// Keeps the strings a page draws, in drawing order, whichever of the three calls drew them, and
// drops their positions. Has and Count match whole strings, never a part of one.
class QLMReportPageTexts : public CPBlankGraphicEnv {
public:
    // Stored as a copy, so the caller may reuse its buffer for the next string.
    void DrawStringAt(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    void DrawStringCentered(int16_t, int16_t, int16_t, ConstStringPtr text) override
    {
        texts.emplace_back(CPPStringView(text));
    }
    void DrawStringRight(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    bool Has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
    size_t Count(const std::string& text) const { return size_t(std::count(texts.begin(), texts.end(), text)); }
    std::vector<std::string> texts;
};
