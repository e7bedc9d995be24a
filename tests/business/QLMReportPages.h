// The pages of a group's printed report as their texts: a recorder of the
// strings drawn, every page drawn in order, and the amounts and dates as the
// reports write them.
#pragma once

#include "business/reports/QLMReportFrame.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPPrintPreview.h"

#include <algorithm>
#include <string>
#include <vector>

class QLMReportPageRecorder : public CPBlankGraphicEnv {
public:
    void DrawStringAt(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    void DrawStringRight(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    bool Has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
    size_t Count(const std::string& text) const { return size_t(std::count(texts.begin(), texts.end(), text)); }
    std::vector<std::string> texts;
};

// The page of that number drawn alone.
inline QLMReportPageRecorder QLMDrawReportPage(QLMReportFrame& report, const Rect& rect, int16_t number)
{
    QLMReportPageRecorder env;
    CPPrintPage page(&env);
    page.number = number;
    report.DrawPage(nullptr, &page, &env, rect);
    return env;
}

inline std::vector<QLMReportPageRecorder> QLMDrawReportPages(QLMReportFrame& report, const Rect& rect)
{
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    report.GetPageCount(rect, across, down, acrossFirst);
    std::vector<QLMReportPageRecorder> pages;
    for (int16_t n = 1; n <= down; ++n)
        pages.push_back(QLMDrawReportPage(report, rect, n));
    return pages;
}

inline std::string QLMReportAmount(double value, int16_t decimals, bool grouping)
{
    Str255 text;
    return std::string(CPPStringView(CPNumberToPString(text, decimals, grouping, value)));
}

inline std::string QLMReportDate(CPDate date)
{
    Str255 text;
    return std::string(CPPStringView(CPDateToPString(date, text)));
}
