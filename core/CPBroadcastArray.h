// Arrays that announce every change to their listeners with message 'ARAY'.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"

constexpr OSType kCPArrayMessage = CPFourCC("ARAY");

// Sub-codes of 'ARAY'.
enum : int32_t {
    kCPArrayWillRemoveAll = 1,
    kCPArrayDidRemoveAll = 2,
    kCPArrayLoadBegins = 3,
    kCPArrayLoadEnds = 4,
    kCPArraySetItem = 5,    // data: int32_t index
    kCPArrayAddItem = 6,    // data: int32_t index
    kCPArrayInsertItem = 7, // data: int32_t index
    kCPArrayRemoveItem = 8, // data: int32_t index
    kCPArrayMoveItem = 9,   // data: int16_t[2] from, to
    kCPArraySwapItems = 10, // data: int16_t[2] the two indexes
};

class CPBroadcastArray : public CPArray, public CPBroadcaster {
public:
    explicit CPBroadcastArray(uint32_t elementSize);

    void Read(CPStream& stream, const CPDataFormat* format) override;
    void RemoveAllItems() override;
    void AppendItems(uint32_t count, const void* source) override;
    void SetItem(uint32_t index, const void* item) override;
    void AddItem(const void* item, uint32_t* outIndex = nullptr) override;
    void InsertItemAt(uint32_t index, const void* item) override;
    void RemoveItemAt(uint32_t index) override;
    void MoveItem(uint32_t from, uint32_t to) override;
    void SwapItems(uint32_t a, uint32_t b) override;

    // True (and nothing sent) when a batch is already running.
    bool BeginLoad();
    // False when no batch is running.
    bool EndLoad();
    bool IsLoading() const { return fLoading; }

private:
    bool fLoading = false;
};

// Runs a load batch for its lifetime, unless one was running already.
class CPStackArrayLoad {
public:
    explicit CPStackArrayLoad(CPBroadcastArray& array);
    ~CPStackArrayLoad();
    CPStackArrayLoad(const CPStackArrayLoad&) = delete;
    CPStackArrayLoad& operator=(const CPStackArrayLoad&) = delete;

private:
    CPBroadcastArray& fArray;
    bool fWasLoading;
};

template <class T>
class CPBroadcastArray_T : public CPTypedArray<T, CPBroadcastArray> {
public:
    CPBroadcastArray_T() : CPTypedArray<T, CPBroadcastArray>(uint32_t(sizeof(T))) {}
};
