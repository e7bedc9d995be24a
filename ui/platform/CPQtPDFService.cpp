/*
 * Writes PDFs by painting through a QPainter onto a QPdfWriter whose device is a save file or a
 * memory buffer, and opens PDFs from bytes or a path. An output is built in a fixed order: device
 * opened, output constructed, painter started, then the drawing environment set up on that
 * painter. Finish ends the painter before a file is committed.
 */
#include "ui/platform/CPQtPDFService.h"

#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtPDFDocument.h"
#include "ui/platform/CPQuartzPrintGraphicEnv.h"

#include "core/CPFilePath.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
class QtPDFOutput : public CPPDFOutput {
public:
    // device is the file or the buffer, owned here.
    QtPDFOutput(std::unique_ptr<QIODevice> device, const CPContextRect& mediaBox)
        : fDevice(std::move(device)), fWriter(fDevice.get())
    {
        // At 72 dots per inch one device unit is one point, so a media box 612 points wide is 612
        // units across.
        fWriter.setResolution(72);
        fWriter.setPageLayout(QPageLayout(
            QPageSize(QSizeF(mediaBox.width, mediaBox.height), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        fWriter.setCreator(QStringLiteral("Quillmont"));
    }
    ~QtPDFOutput() override
    {
        // The environment was built on fPainter, so it goes before the painter ends.
        fEnv.reset();
        if (fPainter.isActive())
            fPainter.end();
        // An output dropped without Finish leaves the target file as it was. After a commit the
        // file is already closed and cancelling does nothing.
        if (auto* file = dynamic_cast<QSaveFile*>(fDevice.get()))
            file->cancelWriting();
    }

    bool Start() { return fPainter.begin(&fWriter); }
    QPainter& Painter() { return fPainter; }
    void SetEnv(std::unique_ptr<CPGraphicEnv> env) { fEnv = std::move(env); }

    // Usable from SetEnv until Finish, which resets the environment.
    CPGraphicEnv& GetEnv() override { return *fEnv; }
    void BeginPage() override
    {
        // The writer's first page exists once painting has begun, so three BeginPage calls make
        // only two newPage calls.
        if (fPageBegun)
            fWriter.newPage();
        fPageBegun = true;
    }
    void EndPage() override {}
    bool Finish() override
    {
        fEnv.reset();
        // Ending the painter writes the rest of the PDF, so it must succeed before the commit. A
        // second Finish finds the painter inactive and returns false.
        if (!fPainter.isActive() || !fPainter.end())
            return false;
        if (auto* file = dynamic_cast<QSaveFile*>(fDevice.get()))
            return file->commit();
        return true;
    }
    std::string TakeData() override
    {
        // A file output holds no QBuffer, so the cast gives null and the result is empty.
        auto* buffer = dynamic_cast<QBuffer*>(fDevice.get());
        return buffer ? buffer->data().toStdString() : std::string();
    }

private:
    // Members are destroyed in reverse order, so the painter goes before the writer and the writer
    // before the device it writes to.
    std::unique_ptr<QIODevice> fDevice;
    QPdfWriter fWriter;
    QPainter fPainter;
    std::unique_ptr<CPGraphicEnv> fEnv;
    bool fPageBegun = false;
};
} // namespace

std::unique_ptr<CPPDFOutput> CPQtPDFService::CreateFile(const CPFileSpec& file, const CPContextRect& mediaBox,
                                                        const Rect& bounds)
{
    const std::string path = CPFileSpecToUTF8Path(file);
    if (path.empty())
        return nullptr;
    auto device = std::make_unique<QSaveFile>(CPQtFromUTF8(path));
    if (!device->open(QIODevice::WriteOnly))
        return nullptr;
    auto output = std::make_unique<QtPDFOutput>(std::move(device), mediaBox);
    if (!output->Start())
        return nullptr;
    output->SetEnv(std::make_unique<CPQuartzPDFGraphicEnv>(output->Painter(), bounds, mediaBox.height));
    return output;
}

std::unique_ptr<CPPDFOutput> CPQtPDFService::CreateInMemory(const CPContextRect& mediaBox, const Rect& bounds)
{
    auto device = std::make_unique<QBuffer>();
    device->open(QIODevice::WriteOnly);
    auto output = std::make_unique<QtPDFOutput>(std::move(device), mediaBox);
    if (!output->Start())
        return nullptr;
    output->SetEnv(std::make_unique<CPQuartzPrintGraphicEnv>(output->Painter(), bounds));
    return output;
}

std::unique_ptr<CPPDFDocument> CPQtPDFService::OpenData(const std::string& bytes)
{
    // The bytes are copied, so the caller's string need not outlive the document.
    return CPQtPDFDocument::FromData(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

std::unique_ptr<CPPDFDocument> CPQtPDFService::OpenFile(const CPFileSpec& file)
{
    const std::string path = CPFileSpecToUTF8Path(file);
    return path.empty() ? nullptr : CPQtPDFDocument::Open(path);
}

CPQtPDFService& CPQtSharedPDFService()
{
    static CPQtPDFService service;
    CPSetPDFService(&service);
    return service;
}
