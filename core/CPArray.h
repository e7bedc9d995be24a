// Dynamic arrays of fixed-size elements kept in one relocatable handle,
// indexed from 1, with their flattened and stream forms.
#pragma once

#include "core/CPHandle.h"
#include "core/CPPersistent.h"

// Callbacks of searches, iterations and sorts: plain functions with a
// caller-supplied context.
using CPArrayMatchProc = bool (*)(const void* key, const void* item, uint32_t index, void* context);
using CPArrayForEachProc = void (*)(void* item, uint32_t index, void* context, bool& stop);
// Negative, zero or positive; a > b means a sorts after b.
using CPArrayCompareProc = int32_t (*)(const void* a, const void* b, uint32_t index, void* context);

// Kinds of flattened count header.
enum : int16_t {
    kCPFlatCount4 = 0, // 4-byte count
    kCPFlatCount2 = 1, // 2-byte count
};

// A counted collection; its own stored form is the count alone (4 bytes).
class CPCollection : public CPPersistent {
public:
    CPCollection() = default;
    CPCollection(const CPCollection&) = default;
    CPCollection& operator=(const CPCollection&) = default;
    ~CPCollection() override = default;

    // Read and Write are the persistent slots under the names collections use.
    virtual void Read(CPStream& stream, const CPDataFormat* format);
    virtual void Write(CPStream& stream, const CPDataFormat* format);
    virtual uint32_t GetCount() const { return fCount; }

    void ReadFromStream(CPStream& stream, const CPDataFormat* format) final { Read(stream, format); }
    void WriteToStream(CPStream& stream, const CPDataFormat* format) final { Write(stream, format); }

protected:
    uint32_t fCount = 0;
};

// The untyped array. Indexes run from 1 to the count; 0 or above the count
// raises CPException 7. Operations call each other through the virtual slots,
// so overrides (broadcasting, the element hooks) act inside the others.
class CPArray : public CPCollection {
public:
    CPArray(uint32_t elementSize, uint32_t growStep);
    CPArray(const CPArray& other);
    CPArray& operator=(const CPArray& other);
    ~CPArray() override;

    // Stream form: count and element size as 32-bit words, then the elements.
    // A stored element size other than ours leaves the array empty, no error.
    // A count that the stream cannot hold raises kCPErrShortRead.
    void Read(CPStream& stream, const CPDataFormat* format) override;
    void Write(CPStream& stream, const CPDataFormat* format) override;
    uint32_t GetCount() const override { return fCount; }

    virtual void RemoveAllItems();
    // Returns the old count; grows the handle, never shrinks it.
    virtual uint32_t SetCount(uint32_t count);
    virtual void AppendItems(uint32_t count, const void* source);
    virtual void AppendItemsFlipped(uint32_t count, const void* source, const CPDataFormat* format);
    // False (and nothing changes) when the element sizes differ or the other is empty.
    virtual bool AppendArray(const CPArray& other);
    // Flattened form: a 2- or 4-byte count (told by size modulo element size),
    // then the elements. A header of another size raises bare code 8, and so
    // does a count that claims more elements than the buffer holds.
    virtual void AppendFromBuffer(const void* buffer, uint32_t size);
    virtual void AppendFromBufferFlipped(const void* buffer, uint32_t size, const CPDataFormat* format);
    // The handle's whole contents; null does nothing.
    virtual void AppendFromHandle(Handle h);
    virtual void AppendFromHandleFlipped(Handle h, const CPDataFormat* format);
    // count x element size bytes, no header.
    virtual void CopyItemsTo(void* buffer) const;
    // The header whose size follows from size, then the elements; a size that
    // cannot hold them raises bare code 8 and writes nothing.
    virtual void CopyToBuffer(void* buffer, uint32_t size) const;
    virtual void CopyToBufferFlipped(void* buffer, uint32_t size, const CPDataFormat* format);
    // Resizes (or creates) h to GetFlatSize(kind) and fills it; kinds 0 and 1 only.
    virtual void CopyToHandle(Handle& h, int16_t kind) const;
    virtual void CopyToHandleFlipped(Handle& h, int16_t kind, const CPDataFormat* format);
    virtual void SetItem(uint32_t index, const void* item);
    virtual void GetItem(uint32_t index, void* item) const;
    // outIndex, when given, receives the new count.
    virtual void AddItem(const void* item, uint32_t* outIndex = nullptr);
    // Index 0 raises code 7; above the count appends.
    virtual void InsertItemAt(uint32_t index, const void* item);
    virtual void RemoveItemAt(uint32_t index);
    // Element conversions to and from a data format; empty here.
    virtual void FlipItemForWrite(void* item, const CPDataFormat* format);
    virtual void FlipItemAfterRead(void* item, const CPDataFormat* format);
    virtual void MoveItem(uint32_t from, uint32_t to);
    virtual void SwapItems(uint32_t a, uint32_t b);
    virtual bool FindItem(const void* key, void* context, CPArrayMatchProc match, uint32_t* outIndex = nullptr) const;
    // True when every element was visited.
    virtual bool ForEach(void* context, CPArrayForEachProc function);
    // Both bounds clipped to the count; first must be at least 1.
    virtual bool ForEachInRange(void* context, uint32_t first, uint32_t last, CPArrayForEachProc function);
    // Quicksort, ascending; false when empty or when the comparison or a swap
    // raised (swallowed, order then partly sorted).
    virtual bool Sort(void* context, CPArrayCompareProc compare);
    // Returns the index the item was placed at.
    virtual uint32_t InsertSorted(const void* item, void* context, CPArrayCompareProc compare);
    // The first position whose element does not sort before key; false (outputs
    // untouched) when empty or when key sorts after every element.
    virtual bool SearchSorted(const void* key, void* context, CPArrayCompareProc compare, uint32_t* outIndex,
                              bool* outFound) const;

    // kind 0: count x size + 4; kind 1: count x size + 2; other kinds 0.
    uint32_t GetFlatSize(int16_t kind) const;
    // Room reserved for the array in a stream storage: count x size + 16.
    uint32_t GetStreamSize() const;

    uint32_t GetElementSize() const { return fElementSize; }
    uint32_t GetGrowStep() const { return fGrowStep; }
    uint32_t GetAllocatedCount() const { return fAllocated; }
    // The element handle, owned by the array; null until first used.
    Handle GetHandle() const { return fHandle; }

protected:
    // Creates the handle (grow-step zeroed elements) when it is null.
    void EnsureHandle();
    // Resizes the handle to exactly slots elements.
    void ResizeSlots(uint32_t slots);
    // One more slot, by the grow step, when every slot is taken.
    void MakeRoomForOne();
    void CheckIndex(uint32_t index) const;
    // Address of element index (1-based) while the handle is locked.
    char* ItemPtr(char* base, uint32_t index) const { return base + size_t(index - 1) * fElementSize; }

private:
    // 2 or 4 for a flattened size; bare code 8 otherwise.
    uint16_t HeaderSizeFor(uint32_t size) const;
    // The header size, after checking that size can hold the flattened form.
    uint16_t CheckFlattenable(uint32_t size) const;
    // The flattened size for CopyToHandle, with its checks.
    uint32_t CheckedFlatSize(int16_t kind) const;
    void AppendFlattened(const void* buffer, uint32_t size, const CPDataFormat* format, bool flipped);
    void WriteFlattened(void* buffer, uint32_t size, const CPDataFormat* format, bool flipped);
    void QuickSort(uint32_t lo, uint32_t hi, void* context, CPArrayCompareProc compare, char* pivot);

    uint32_t fElementSize;
    uint32_t fGrowStep;
    uint32_t fAllocated = 0;
    Handle fHandle = nullptr;
};

// One object pointer per element; the objects are never owned by the array.
class CPObjectArray : public CPArray {
public:
    explicit CPObjectArray(uint32_t growStep = 5);

    // New slots are null.
    uint32_t SetCount(uint32_t count) override;

    void SetObject(uint32_t index, void* object);
    void* GetObject(uint32_t index) const;
    // Null is ignored.
    void AddObject(void* object);
    bool AddObjectUnique(void* object);
    // Pointer equality; searching for null finds the first null slot.
    bool FindObject(const void* object, uint32_t* outIndex = nullptr) const;
    bool RemoveObject(const void* object);
    void RemoveObjectAt(uint32_t index) { RemoveItemAt(index); }
    using ObjectMatchProc = bool (*)(const void* key, void* object, uint32_t index, void* context);
    bool FindObjectBy(const void* key, void* context, ObjectMatchProc match, uint32_t* outIndex = nullptr) const;
    using ObjectForEachProc = void (*)(void* object, uint32_t index, void* context, bool& stop);
    bool ForEachObject(void* context, ObjectForEachProc function) const;
};

#include "core/CPArray_T.h"
