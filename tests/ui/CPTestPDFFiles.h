// The platform's PDF reading for a test: a file reads as a PDF of the pages
// and size set (a name the filter refuses as no PDF), the files opened kept;
// the previous service is back at the end. Nothing is written.
#pragma once

#include "core/CPFilePath.h"
#include "ui/CPPDFOutput.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPTestPDFFiles : public CPPDFService {
public:
    CPTestPDFFiles() : fPrevious(CPSetPDFService(this)) {}
    ~CPTestPDFFiles() override { CPSetPDFService(fPrevious); }
    CPTestPDFFiles(const CPTestPDFFiles&) = delete;
    CPTestPDFFiles& operator=(const CPTestPDFFiles&) = delete;

    std::unique_ptr<CPPDFOutput> CreateFile(const CPFileSpec&, const CPContextRect&, const Rect&) override
    {
        return nullptr;
    }
    std::unique_ptr<CPPDFOutput> CreateInMemory(const CPContextRect&, const Rect&) override { return nullptr; }
    std::unique_ptr<CPPDFDocument> OpenData(const std::string&) override { return nullptr; }
    std::unique_ptr<CPPDFDocument> OpenFile(const CPFileSpec& file) override
    {
        const std::string path = CPFileSpecToUTF8Path(file);
        opened.push_back(path);
        if (reads && !reads(path))
            return nullptr;
        return std::make_unique<Document>(pages, box);
    }

    int16_t pages = 1;
    CPContextRect box{0, 0, 100, 50};
    // Which paths read as PDFs; none: every one.
    std::function<bool(const std::string&)> reads;
    std::vector<std::string> opened;

private:
    class Document : public CPPDFDocument {
    public:
        Document(int16_t pages, const CPContextRect& box) : fPages(pages), fBox(box) {}
        int16_t GetPageCount() const override { return fPages; }
        bool GetMediaBox(int16_t, CPContextRect& box) const override
        {
            box = fBox;
            return true;
        }

    private:
        int16_t fPages;
        CPContextRect fBox;
    };

    CPPDFService* fPrevious;
};
