// The process's print information for a test: it counts its panels and
// answers them as told, and puts the previous one back at its end.
#pragma once

#include "ui/CPPrintHandler.h"

class CPCountingPrintInfo : public CPPrintInfo {
public:
    CPCountingPrintInfo() : fPrevious(CPSetSharedPrintInfo(this)) {}
    ~CPCountingPrintInfo() override { CPSetSharedPrintInfo(fPrevious); }
    CPCountingPrintInfo(const CPCountingPrintInfo&) = delete;
    CPCountingPrintInfo& operator=(const CPCountingPrintInfo&) = delete;

    bool RunPageLayout() override { return ++layouts, confirmLayout; }
    bool RunPrintPanel() override { return ++panels, confirm; }
    bool GetAdjustedPaperRect(Rect&) const override { return false; }
    bool GetAdjustedPageRect(Rect&) const override { return false; }
    void SetPageRange(int16_t, int16_t) override {}
    bool GetPageRange(int16_t&, int16_t&) const override { return false; }
    void SetCopies(int16_t) override {}
    bool GetCopies(int16_t&) const override { return false; }
    int16_t BeginDocument() override { return 0; }
    void EndDocument() override {}
    int16_t BeginPage(const Rect&, std::unique_ptr<CPGraphicEnv>&) override { return 0; }
    int16_t EndPage() override { return 0; }

    int layouts = 0;
    int panels = 0;
    // The answers of the page-layout panel and of the print panel.
    bool confirmLayout = true;
    bool confirm = true;

private:
    CPPrintInfo* fPrevious;
};
