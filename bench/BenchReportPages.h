// A printed report laid out on a page, and every page drawn on a blank environment; its page count.
#pragma once

#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPPrintPreview.h"

inline int16_t BenchCountPages(CPPrintable& report, const Rect& page)
{
    int16_t across = 0, pages = 0;
    bool acrossFirst = false;
    report.GetPageCount(page, across, pages, acrossFirst);
    return pages;
}

inline int16_t BenchDrawAllPages(CPPrintable& report, const Rect& page)
{
    const int16_t pages = BenchCountPages(report, page);
    CPBlankGraphicEnv env;
    for (int16_t n = 1; n <= pages; ++n) {
        CPPrintPage printed(&env);
        printed.number = n;
        report.DrawPage(nullptr, &printed, &env, page);
    }
    return pages;
}
