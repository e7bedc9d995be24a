// A drag as the portable side sees it, over the MIME data of a Qt drag. Item
// 1 holds the data ('TEXT' as text/plain, 'Self' the list's own rows, 'ssOp'
// dragged sub-operations); each local file of the data is one more item, with
// a 'hfs ' flavour. Data added through it go into the MIME data being made.
#pragma once

#include "ui/CPFocusHandler.h"

#include <memory>

class CPView;
class QMimeData;

class CPQtDragPeer : public CPDragPeer {
public:
    // A drag that arrives: read only.
    CPQtDragPeer(const QMimeData& data, bool fromSamePane);
    // A drag being made.
    explicit CPQtDragPeer(QMimeData& data);

    bool IsFromSamePane() const override { return fFromSamePane; }
    uint16_t CountItems() const override;
    uint16_t CountFlavors(CPDragItemRef item) const override;
    bool GetFlavorType(CPDragItemRef item, uint16_t index, OSType& type) const override;
    bool GetFlavorDataSize(CPDragItemRef item, OSType type, uint32_t& size) const override;
    bool GetFlavorData(CPDragItemRef item, OSType type, uint32_t size, void* buffer) const override;
    void AddFlavor(CPDragItemRef item, OSType type, uint32_t size, const void* data) override;
    bool GetFile(CPDragItemRef item, CPFileSpec& out) const override;

private:
    // The flavour's bytes as the portable side has them; false when absent.
    bool Bytes(CPDragItemRef item, OSType type, std::string& out) const;
    uint16_t CountFiles() const;

    const QMimeData& fData;
    QMimeData* fWritable = nullptr;
    bool fFromSamePane = false;
};

// The MIME type of a flavour; empty for one no drag carries here.
const char* CPQtDragMimeType(OSType flavor);

// What a view adds to item 1 of a drag starting at start, as MIME data; null when it adds nothing.
std::unique_ptr<QMimeData> CPQtViewDragData(CPView& view, Point start, uint16_t modifiers);
