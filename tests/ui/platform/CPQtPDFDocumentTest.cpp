// Files read back as PDFs: a PDF the service wrote has its page; a file that
// is none (a word processor's document, an empty file) is answered as none,
// and leaves nothing behind in the PDF library (the leak checker's end).
#include "ui/platform/CPQtPDFDocument.h"

#include "core/CPFilePath.h"
#include "ui/platform/CPQtPDFService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

TEST(CPQtPDFDocumentFiles, OnlyAPDFIsReadAsOne)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qlm-pdf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "F1.fodt") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document/>";
    std::ofstream(dir / "vide.pdf") << "";
    CPFileSpec written;
    ASSERT_TRUE(CPUTF8PathToFileSpec((dir / "F2.pdf").string(), written));
    {
        CPQtPDFService service;
        const std::unique_ptr<CPPDFOutput> output = service.CreateFile(written, CPContextRect{0, 0, 200, 300}, Rect{0, 0, 300, 200});
        ASSERT_NE(output, nullptr);
        output->BeginPage();
        output->EndPage();
        ASSERT_TRUE(output->Finish());
    }
    for (const char* name : {"F1.fodt", "vide.pdf", "absent.pdf"})
        EXPECT_EQ(CPQtPDFDocument::Open((dir / name).string()), nullptr) << name;
    const std::unique_ptr<CPQtPDFDocument> pdf = CPQtPDFDocument::Open((dir / "F2.pdf").string());
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->GetPageCount(), 1);
    std::filesystem::remove_all(dir);
}

} // namespace
