// A PDF document read by QtPdf, its pages rendered at 300 dpi and cached.
#pragma once

#include "ui/CPContextGraphicEnv.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <map>
#include <memory>
#include <string>

class QPdfDocument;

class CPQtPDFDocument : public CPPDFDocument {
public:
    // Null when the file or the bytes are no readable PDF.
    static std::unique_ptr<CPQtPDFDocument> Open(const std::string& utf8Path);
    static std::unique_ptr<CPQtPDFDocument> FromData(const QByteArray& data);
    ~CPQtPDFDocument() override;

    int16_t GetPageCount() const override;
    bool GetMediaBox(int16_t page, CPContextRect& box) const override;
    // The page at 300 dpi (at least the target size), null for a page out of range.
    QImage Render(int page, QSizeF target) const;

private:
    CPQtPDFDocument();

    std::unique_ptr<QPdfDocument> fDocument;
    QByteArray fData;
    QBuffer fBuffer;
    mutable std::map<int, QImage> fRendered;
};
