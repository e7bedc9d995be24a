// Keyboard focus and the two sides of drag and drop, mix-ins of panes,
// views and lists. Drags are made of items carrying data under four-character
// flavours ('TEXT' text, 'hfs ' a file); the platform's peer of a drag stands
// behind its CPDragRef, and the two sides reach it through their defaults.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPKeyEvent.h"
#include "ui/CPGeometry.h"

class CPStream;

class CPFocusHandler {
public:
    virtual ~CPFocusHandler() = default;

    virtual void FocusIn() { fHasFocus = true; }
    virtual void FocusOut() { fHasFocus = false; }
    virtual bool HasFocus() const { return fHasFocus; }
    // Whether the key was consumed; the base lets every key through.
    virtual bool HandleKey(const CPKeyEvent& event);

private:
    bool fHasFocus = false;
};

// Opaque references to a drag in progress and one of its items.
using CPDragRef = void*;
using CPDragItemRef = uintptr_t;

// A drag as the platform gives it: items numbered from 1, each with data
// under flavours. A drag being made takes what its source adds; one that
// arrives answers what it carries.
class CPDragPeer {
public:
    virtual ~CPDragPeer() = default;
    // Whether the drag began in the pane it is over now.
    virtual bool IsFromSamePane() const = 0;
    virtual uint16_t CountItems() const = 0;
    virtual uint16_t CountFlavors(CPDragItemRef item) const = 0;
    virtual bool GetFlavorType(CPDragItemRef item, uint16_t index, OSType& type) const = 0;
    virtual bool GetFlavorDataSize(CPDragItemRef item, OSType type, uint32_t& size) const = 0;
    virtual bool GetFlavorData(CPDragItemRef item, OSType type, uint32_t size, void* buffer) const = 0;
    virtual void AddFlavor(CPDragItemRef item, OSType type, uint32_t size, const void* data) = 0;
    // The file of an item carrying 'hfs '.
    virtual bool GetFile(CPDragItemRef item, CPFileSpec& out) const = 0;
};

// Null for a drag without a peer.
inline CPDragPeer* CPDragPeerOf(CPDragRef drag) { return static_cast<CPDragPeer*>(drag); }

// The classic event record derived sources fill when they start a drag.
struct CPEventRecord {
    uint16_t what = 0;
    uint32_t message = 0;
    uint32_t when = 0;
    Point where;
    uint16_t modifiers = 0;
};

class CPDraggable {
public:
    virtual ~CPDraggable() = default;

    // Remembers where the drag began; the base starts nothing.
    virtual void BeginDrag(const CPEventRecord& event, CPDragRef drag, Point start, uint16_t modifiers,
                           bool& started);
    virtual void AddDragItems(CPDragRef, CPDragItemRef) {}
    // To the drag's peer.
    virtual void AddDragData(CPDragRef drag, CPDragItemRef item, OSType flavor, uint32_t size, const void* data,
                             uint32_t flags);
    // The whole handle of a stream, the handle's state restored afterwards.
    void AddDragDataFromHandle(CPDragRef drag, CPDragItemRef item, OSType flavor, Handle data, uint32_t flags);
    virtual void StartDrag() {}

    Point GetDragStart() const { return fStart; }
    uint16_t GetDragModifiers() const { return fModifiers; }

protected:
    CPEventRecord fEvent;

private:
    Point fStart;
    uint16_t fModifiers = 0;
};

// A file description in a 'hfs ' flavour: type, creator, flags, then the file's reference.
constexpr uint32_t kCPFileFlavorSize = 80;

class CPDroppable {
public:
    virtual ~CPDroppable() = default;

    // Whether the item is one to take (asked as the drag comes over).
    virtual bool IsDragFromSelf(CPDragRef, CPDragItemRef) { return false; }
    // Takes the dropped item; false refuses it.
    virtual bool AcceptsDrop(CPDragRef, CPDragItemRef) { return false; }
    // Data access, from the drag's peer.
    virtual uint16_t CountFlavors(CPDragRef drag, CPDragItemRef item);
    virtual bool GetFlavorType(CPDragRef drag, CPDragItemRef item, uint16_t index, OSType& type);
    virtual bool GetFlavorDataSize(CPDragRef drag, CPDragItemRef item, OSType type, uint32_t& size);
    virtual bool GetFlavorData(CPDragRef drag, CPDragItemRef item, OSType type, uint32_t size, void* buffer);
    bool HasFlavor(CPDragRef drag, CPDragItemRef item, OSType type);
    // The dropped file of an item carrying one.
    bool GetDroppedFile(CPDragRef drag, CPDragItemRef item, CPFileSpec& out);
    bool IsDragFromSamePane(CPDragRef drag);
    // Writes the flavour's bytes to the stream; false, nothing written, when they cannot be had.
    virtual bool ReadFlavorToStream(CPDragRef drag, CPDragItemRef item, OSType type, CPStream& stream);
    // The codes of the first file flavour of the item.
    virtual bool GetDroppedFileTypes(CPDragRef drag, CPDragItemRef item, OSType& creator, OSType& type);
};
