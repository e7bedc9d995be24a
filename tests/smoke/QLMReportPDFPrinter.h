// A group report printed on the Qt print service to a PDF file, whole or a
// range of its pages, then read back: qpdf --check and each page's text.
#pragma once

#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPPrintHandler.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

class QLMReportPDFPrinter {
public:
    QLMReportPDFPrinter()
    {
        CPQtSharedPDFService();
        CPQtSharedPrintInfo().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    ~QLMReportPDFPrinter() { CPQtSharedPrintInfo().printPanelAnswer = nullptr; }

    // The pages' texts of the report printed from first to last (0: every page).
    std::vector<std::string> Print(CPPrintHandler& report, const char* name, int first = 0, int last = 0)
    {
        CPQtSharedPrintInfo().printPanelAnswer = [first, last](QPrinter& p) {
            if (first == 0) {
                p.setPrintRange(QPrinter::AllPages);
            } else {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(first, last);
            }
            return true;
        };
        const std::string out = folder.filePath(name).toStdString();
        CPQtSharedPrintInfo().GetPrinter().setOutputFileName(QString::fromStdString(out));
        report.Print(true);
        EXPECT_TRUE(CPProbeQpdfCheck(out)) << out;
        const int pages = CPProbePageCount(out);
        std::vector<std::string> texts;
        for (int p = 1; p <= pages; ++p)
            texts.push_back(CPRunProbe("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " +
                                       CPQuoted(out) + " -"));
        return texts;
    }
    static bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

    QTemporaryDir folder;
    CPPrintFormat format{&CPQtSharedPrintInfo()};
};
