// PDF documents on Qt: QPdfWriter on a file (written whole or not at all) or
// on memory, and QtPdf reading them back.
#pragma once

#include "ui/CPPDFOutput.h"

class CPQtPDFService : public CPPDFService {
public:
    std::unique_ptr<CPPDFOutput> CreateFile(const CPFileSpec& file, const CPContextRect& mediaBox,
                                            const Rect& bounds) override;
    std::unique_ptr<CPPDFOutput> CreateInMemory(const CPContextRect& mediaBox, const Rect& bounds) override;
    std::unique_ptr<CPPDFDocument> OpenData(const std::string& bytes) override;
    std::unique_ptr<CPPDFDocument> OpenFile(const CPFileSpec& file) override;
};

// The service, made on first use and installed.
CPQtPDFService& CPQtSharedPDFService();
