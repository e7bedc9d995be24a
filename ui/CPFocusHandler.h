// Keyboard focus and the two sides of drag and drop, mix-ins of panes,
// views and lists. Drags are made of items carrying data under four-character
// flavours ('TEXT' text, 'hfs ' a file).
#pragma once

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
    virtual void AddDragData(CPDragRef, CPDragItemRef, OSType /*flavor*/, uint32_t /*size*/, const void* /*data*/,
                             uint32_t /*flags*/)
    {
    }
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

    virtual bool IsDragFromSelf(CPDragRef, CPDragItemRef) { return false; }
    // Data access, supplied by the platform side of a derived class.
    virtual uint16_t CountFlavors(CPDragRef, CPDragItemRef) { return 0; }
    virtual bool GetFlavorType(CPDragRef, CPDragItemRef, uint16_t /*index*/, OSType& /*type*/) { return false; }
    virtual bool GetFlavorDataSize(CPDragRef, CPDragItemRef, OSType /*type*/, uint32_t& /*size*/) { return false; }
    virtual bool GetFlavorData(CPDragRef, CPDragItemRef, OSType /*type*/, uint32_t /*size*/, void* /*buffer*/)
    {
        return false;
    }
    // Writes the flavour's bytes to the stream; false, nothing written, when they cannot be had.
    virtual bool ReadFlavorToStream(CPDragRef drag, CPDragItemRef item, OSType type, CPStream& stream);
    // The codes of the first file flavour of the item.
    virtual bool GetDroppedFileTypes(CPDragRef drag, CPDragItemRef item, OSType& creator, OSType& type);
};
