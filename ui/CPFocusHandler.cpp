/*
 * Supplies the default behaviour of the focus and drag mix-ins. Data added by a source and
 * questions asked by a target both go to the peer behind the CPDragRef; with a null reference,
 * data is dropped and questions answer zero or false. HasFlavor, ReadFlavorToStream and
 * GetDroppedFileTypes go through the virtual accessors, so overriding those changes their results
 * too.
 */
#include "ui/CPFocusHandler.h"

#include "core/CPStream.h"

#include <cstring>

bool CPFocusHandler::HandleKey(const CPKeyEvent&) { return false; }

void CPDraggable::BeginDrag(const CPEventRecord&, CPDragRef, Point start, uint16_t modifiers, bool& started)
{
    fStart = start;
    fModifiers = modifiers;
    // An override that does start a drag has to set this after calling the base, which would
    // otherwise reset it.
    started = false;
}

void CPDraggable::AddDragDataFromHandle(CPDragRef drag, CPDragItemRef item, OSType flavor, Handle data,
                                        uint32_t flags)
{
    const uint32_t size = CPGetHandleSize(data);
    // The lock has to last through AddDragData, since an unlocked block may move and leave the
    // pointer stale.
    CPHandleLock lock(data);
    // Only the low eight bits of the flags go on: 0x1FF arrives as 0xFF.
    AddDragData(drag, item, flavor, size, lock.GetPtr(), flags & 0xFF);
}

void CPDraggable::AddDragData(CPDragRef drag, CPDragItemRef item, OSType flavor, uint32_t size, const void* data,
                              uint32_t)
{
    if (CPDragPeer* peer = CPDragPeerOf(drag))
        peer->AddFlavor(item, flavor, size, data);
}

uint16_t CPDroppable::CountFlavors(CPDragRef drag, CPDragItemRef item)
{
    const CPDragPeer* peer = CPDragPeerOf(drag);
    return peer ? peer->CountFlavors(item) : 0;
}

bool CPDroppable::GetFlavorType(CPDragRef drag, CPDragItemRef item, uint16_t index, OSType& type)
{
    const CPDragPeer* peer = CPDragPeerOf(drag);
    return peer && peer->GetFlavorType(item, index, type);
}

bool CPDroppable::GetFlavorDataSize(CPDragRef drag, CPDragItemRef item, OSType type, uint32_t& size)
{
    const CPDragPeer* peer = CPDragPeerOf(drag);
    return peer && peer->GetFlavorDataSize(item, type, size);
}

bool CPDroppable::GetFlavorData(CPDragRef drag, CPDragItemRef item, OSType type, uint32_t size, void* buffer)
{
    const CPDragPeer* peer = CPDragPeerOf(drag);
    return peer && peer->GetFlavorData(item, type, size, buffer);
}

bool CPDroppable::HasFlavor(CPDragRef drag, CPDragItemRef item, OSType type)
{
    const uint16_t count = CountFlavors(drag, item);
    // Flavours are numbered from 1, so the count itself is a valid index.
    for (uint16_t i = 1; i <= count; ++i) {
        OSType flavor = 0;
        if (GetFlavorType(drag, item, i, flavor) && flavor == type)
            return true;
    }
    return false;
}

bool CPDroppable::GetDroppedFile(CPDragRef drag, CPDragItemRef item, CPFileSpec& out)
{
    const CPDragPeer* peer = CPDragPeerOf(drag);
    return peer && peer->GetFile(item, out);
}

bool CPDroppable::IsDragFromSamePane(CPDragRef drag)
{
    const CPDragPeer* peer = CPDragPeerOf(drag);
    return peer && peer->IsFromSamePane();
}

bool CPDroppable::ReadFlavorToStream(CPDragRef drag, CPDragItemRef item, OSType type, CPStream& stream)
{
    uint32_t size = 0;
    if (!GetFlavorDataSize(drag, item, type, size))
        return false;
    // Size and bytes are both obtained before the stream is touched, so a failure at either step
    // writes nothing.
    CPStackPtr buffer(size);
    if (!GetFlavorData(drag, item, type, size, buffer.GetPtr()))
        return false;
    stream.WriteBytes(buffer.GetPtr(), size);
    return true;
}

bool CPDroppable::GetDroppedFileTypes(CPDragRef drag, CPDragItemRef item, OSType& creator, OSType& type)
{
    const uint16_t count = CountFlavors(drag, item);
    for (uint16_t i = 1; i <= count; ++i) {
        OSType flavor = 0;
        // Other flavours are passed over, and a file flavour whose data cannot be read does not
        // end the search either.
        if (!GetFlavorType(drag, item, i, flavor) || flavor != CPFourCC("hfs "))
            continue;
        unsigned char file[kCPFileFlavorSize] = {0};
        if (!GetFlavorData(drag, item, flavor, kCPFileFlavorSize, file))
            continue;
        // The description keeps its codes most significant byte first.
        auto code = [&](int at) {
            // Shifting the bytes together gives the same code on any host byte order: 0x54, 0x45,
            // 0x58, 0x54 become 0x54455854.
            return OSType(file[at]) << 24 | OSType(file[at + 1]) << 16 | OSType(file[at + 2]) << 8 |
                   OSType(file[at + 3]);
        };
        // The type comes first in the data although creator is the first parameter; both are set
        // only on success.
        type = code(0);
        creator = code(4);
        return true;
    }
    return false;
}
