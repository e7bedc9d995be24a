// PDF documents written and read through the platform: a file or in-memory
// output with a media box, its pages drawn through one environment, and
// documents read back by page. The platform installs its service once.
#pragma once

#include "ui/CPContextGraphicEnv.h"

#include <memory>
#include <string>

struct CPFileSpec;

class CPPDFOutput {
public:
    virtual ~CPPDFOutput() = default;
    // The environment of every page of the output.
    virtual CPGraphicEnv& GetEnv() = 0;
    // Pages: the first begin opens page 1, each later one a new page.
    virtual void BeginPage() = 0;
    virtual void EndPage() = 0;
    // Finishes the document; false when it could not be completed.
    virtual bool Finish() = 0;
    // The bytes of an in-memory output once finished.
    virtual std::string TakeData() = 0;
};

class CPPDFService {
public:
    virtual ~CPPDFService() = default;
    // Pages in the PDF form of the environment, the bounds spanning the page
    // from its top to its bottom edge; null when the file cannot be created.
    virtual std::unique_ptr<CPPDFOutput> CreateFile(const CPFileSpec& file, const CPContextRect& mediaBox,
                                                    const Rect& bounds) = 0;
    // Pages in the printer form, for the print preview.
    virtual std::unique_ptr<CPPDFOutput> CreateInMemory(const CPContextRect& mediaBox, const Rect& bounds) = 0;
    // Null for bytes or a file that are no readable PDF.
    virtual std::unique_ptr<CPPDFDocument> OpenData(const std::string& bytes) = 0;
    virtual std::unique_ptr<CPPDFDocument> OpenFile(const CPFileSpec& file) = 0;
};

// Installs the service (not owned; null removes it) and answers the previous one.
CPPDFService* CPSetPDFService(CPPDFService* service);
CPPDFService* CPGetPDFService();
