// The model half of every list: it follows one collection, a broadcasting
// array or a resource set, and turns its change messages into line
// operations on itself. It keeps no lines; the list view realises them.
// Lines count from 0, the collection's elements from 1: the conversion
// (line = index - 1) is made here and nowhere else.
#pragma once

#include "core/CPBroadcaster.h"

class CPBroadcastArray;
class CPResourceSet;

class CPList : public CPListener {
public:
    CPList();
    explicit CPList(CPBroadcastArray* array);
    explicit CPList(CPResourceSet* set);
    ~CPList() override;

    // Only messages of the collection followed now are handled.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Setting one collection clears the other; the former one is not left
    // (its messages are ignored), and one already followed is not joined twice.
    virtual void SetArray(CPBroadcastArray* array);
    virtual bool GetArray(CPBroadcastArray*& out) const;
    virtual void SetResourceSet(CPResourceSet* set);
    virtual bool GetResourceSet(CPResourceSet*& out) const;
    virtual int32_t CountLines() const { return 0; }
    virtual int32_t SetLineCount(int32_t count);
    virtual void RemoveAllLines();
    // True when a batch was running already.
    virtual bool BeginUpdate();
    // False without a running batch; with an array, resynchronises the count.
    virtual bool EndUpdate();
    virtual int32_t InsertLines(int32_t count, int32_t first);
    virtual int32_t RemoveLines(int32_t count, int32_t first);
    virtual bool CanMoveLines() const { return fMovableLines; }
    virtual void SetCanMoveLines(bool on);
    virtual void BeginMoves() {}
    virtual void EndMoves() {}
    virtual void MoveLine(int32_t from, int32_t to);
    virtual bool GetOptionA() const { return fOptionA; }
    virtual void SetOptionA(bool on) { fOptionA = on; }
    virtual bool GetOptionB() const { return fOptionB; }
    virtual void SetOptionB(bool on) { fOptionB = on; }
    // index is the element's 1-based index.
    virtual void LineChanged(int32_t index) = 0;
    virtual void RefreshAll() = 0;

    bool IsInUpdate() const { return fInUpdate; }

private:
    void Follow(CPBroadcaster* broadcaster);
    void HandleSetMessage(int32_t subCode, void* data);
    void HandleArrayMessage(int32_t subCode, void* data);

    bool fInUpdate = false;
    bool fMovableLines = false;
    bool fOptionA = false;
    bool fOptionB = false;
    CPBroadcastArray* fArray = nullptr;
    CPResourceSet* fSet = nullptr;
};
