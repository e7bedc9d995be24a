// The print information of the process on one QPrinter: its page layout,
// range and copies, the print and page-setup dialogs, and the pages of a
// printed document drawn through the printer environment. Tests answer the
// dialogs in their place.
#pragma once

#include "ui/CPPrintHandler.h"

#include <QPainter>
#include <QPrinter>

#include <functional>

class CPQtPrintInfo : public CPPrintInfo {
public:
    CPQtPrintInfo();
    ~CPQtPrintInfo() override;

    bool RunPageLayout() override;
    bool RunPrintPanel() override;
    bool GetAdjustedPaperRect(Rect& out) const override;
    bool GetAdjustedPageRect(Rect& out) const override;
    void SetPageRange(int16_t first, int16_t last) override;
    bool GetPageRange(int16_t& first, int16_t& last) const override;
    void SetCopies(int16_t count) override;
    bool GetCopies(int16_t& count) const override;
    int16_t BeginDocument() override;
    void EndDocument() override;
    int16_t BeginPage(const Rect& paperBounds, std::unique_ptr<CPGraphicEnv>& env) override;
    int16_t EndPage() override;

    QPrinter& GetPrinter() { return fPrinter; }
    // When set, they answer in place of QPrintDialog and QPageSetupDialog.
    std::function<bool(QPrinter&)> printPanelAnswer;
    std::function<bool(QPrinter&)> pageLayoutAnswer;

private:
    QPrinter fPrinter;
    QPainter fPainter;
    bool fFirstPage = true;
};

// The one print information, made on first use and installed as the shared one.
CPQtPrintInfo& CPQtSharedPrintInfo();
