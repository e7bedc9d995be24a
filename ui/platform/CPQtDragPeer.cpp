/*
 * Translates between numbered drag items with their flavours and Qt's MIME data. Size and data
 * requests both go through Bytes, which checks that the item has the flavour and converts it. The
 * files are listed afresh from the URLs at each call, so item numbers hold only while the MIME
 * data stays unchanged. In the other direction, a view writes through AddFlavor into data that
 * CPQtViewDragData hands to its caller.
 */
#include "ui/platform/CPQtDragPeer.h"

#include "core/CPUnicode.h"
#include "ui/CPView.h"
#include "ui/platform/CocoaListViewController.h"

#include <QMimeData>
#include <QUrl>

#include <cstring>
#include <vector>

namespace {

struct FlavorType {
    OSType flavor;
    const char* mime;
};
// The order here is also the order of the flavour indexes in item 1.
const FlavorType kFlavorTypes[] = {
    {CPFourCC("TEXT"), "text/plain"},
    {kCPListSelfFlavor, kCPListRowsMimeType},
    {CPFourCC("ssOp"), "application/x-quillmont-ssop"},
};
constexpr OSType kTextFlavor = CPFourCC("TEXT");
constexpr OSType kFileFlavor = CPFourCC("hfs ");

// Remote links are left out and so take no item number; the others keep the data's order.
std::vector<QUrl> LocalFiles(const QMimeData& data)
{
    std::vector<QUrl> out;
    if (data.hasUrls())
        for (const QUrl& url : data.urls())
            if (url.isLocalFile())
                out.push_back(url);
    return out;
}

} // namespace

const char* CPQtDragMimeType(OSType flavor)
{
    for (const FlavorType& t : kFlavorTypes)
        if (t.flavor == flavor)
            return t.mime;
    return "";
}

CPQtDragPeer::CPQtDragPeer(const QMimeData& data, bool fromSamePane) : fData(data), fFromSamePane(fromSamePane) {}

// Both members point at the same data, so flavours already added can be read back through the
// peer.
CPQtDragPeer::CPQtDragPeer(QMimeData& data) : fData(data), fWritable(&data), fFromSamePane(true) {}

uint16_t CPQtDragPeer::CountFiles() const { return uint16_t(LocalFiles(fData).size()); }

// Item 1 counts even when it holds no flavour: two local files make 3 items.
uint16_t CPQtDragPeer::CountItems() const { return uint16_t(1 + CountFiles()); }

uint16_t CPQtDragPeer::CountFlavors(CPDragItemRef item) const
{
    if (item == 1) {
        uint16_t count = 0;
        for (const FlavorType& t : kFlavorTypes)
            if (fData.hasFormat(QString::fromLatin1(t.mime)))
                ++count;
        return count;
    }
    return item >= 2 && item <= CountItems() ? 1 : 0;
}

bool CPQtDragPeer::GetFlavorType(CPDragItemRef item, uint16_t index, OSType& type) const
{
    if (item != 1) {
        if (index != 1 || item < 2 || item > CountItems())
            return false;
        type = kFileFlavor;
        return true;
    }
    uint16_t n = 0;
    // Indexes start at 1 and skip absent flavours: with no text in the data, index 1 is the list's
    // rows.
    for (const FlavorType& t : kFlavorTypes)
        if (fData.hasFormat(QString::fromLatin1(t.mime)) && ++n == index) {
            type = t.flavor;
            return true;
        }
    return false;
}

bool CPQtDragPeer::Bytes(CPDragItemRef item, OSType type, std::string& out) const
{
    if (item != 1) {
        CPFileSpec file;
        if (type != kFileFlavor || !GetFile(item, file))
            return false;
        // The description of the file: this file system keeps neither type nor creator.
        out.assign(kCPFileFlavorSize, '\0');
        return true;
    }
    const QString mime = QString::fromLatin1(CPQtDragMimeType(type));
    if (mime.isEmpty() || !fData.hasFormat(mime))
        return false;
    const QByteArray bytes = fData.data(mime);
    out.assign(bytes.constData(), size_t(bytes.size()));
    // The portable side's text is Mac Roman.
    if (type == kTextFlavor)
        out = CPUTF8ToMacRomanBytes(out);
    return true;
}

bool CPQtDragPeer::GetFlavorDataSize(CPDragItemRef item, OSType type, uint32_t& size) const
{
    // Sized after conversion: "é" takes two bytes in UTF-8 but one in Mac Roman, so the answer is
    // 1.
    std::string bytes;
    if (!Bytes(item, type, bytes))
        return false;
    size = uint32_t(bytes.size());
    return true;
}

bool CPQtDragPeer::GetFlavorData(CPDragItemRef item, OSType type, uint32_t size, void* buffer) const
{
    std::string bytes;
    // A smaller size copies just the start; a larger one fails before the buffer is touched.
    if (!Bytes(item, type, bytes) || size > bytes.size())
        return false;
    std::memcpy(buffer, bytes.data(), size);
    return true;
}

void CPQtDragPeer::AddFlavor(CPDragItemRef item, OSType type, uint32_t size, const void* data)
{
    const QString mime = QString::fromLatin1(CPQtDragMimeType(type));
    if (!fWritable || item != 1 || mime.isEmpty())
        return;
    // Null data counts as empty, whatever the size says.
    const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
    if (type == kTextFlavor) {
        fWritable->setText(QString::fromStdString(CPMacRomanBytesToUTF8(bytes)));
        return;
    }
    fWritable->setData(mime, QByteArray(bytes.data(), qsizetype(bytes.size())));
}

bool CPQtDragPeer::GetFile(CPDragItemRef item, CPFileSpec& out) const
{
    const std::vector<QUrl> files = LocalFiles(fData);
    // Item 2 is files[0]; testing for less than 2 first keeps the subtraction from going below
    // zero.
    if (item < 2 || item - 2 >= files.size())
        return false;
    return CPUTF8PathToFileSpec(files[item - 2].toLocalFile().toStdString(), out);
}

std::unique_ptr<QMimeData> CPQtViewDragData(CPView& view, Point start, uint16_t modifiers)
{
    auto data = std::make_unique<QMimeData>();
    CPQtDragPeer peer(*data);
    CPEventRecord event;
    event.where = start;
    event.modifiers = modifiers;
    bool started = false;
    view.BeginViewDrag(event, &peer, start, modifiers, started);
    view.AddDragItems(&peer, 1);
    // Judged by what was written, not by the started flag, which is not looked at.
    if (data->formats().isEmpty())
        return nullptr;
    return data;
}
