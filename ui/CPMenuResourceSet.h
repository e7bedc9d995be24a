// The face of a resource set that menus and pop-up buttons use: names in
// index order, ids, and the set's own dialogs. The sets of the storage layer
// are adapted to it; its broadcaster part sends the set's 'RSRC' messages.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPStringLists.h"
#include "core/CPTypes.h"
#include "ui/CPGeometry.h"

class CPMenuResourceSet : public CPBroadcaster {
public:
    virtual int32_t CountResources() const = 0;
    // 1-based index position; out holds 256 bytes.
    virtual StringPtr GetNameAtIndex(int32_t index, StringPtr out) const = 0;
    virtual bool HasResource(int16_t id) const = 0;
    // 0 when the set lacks the id.
    virtual int32_t GetIndexOfId(int16_t id) const = 0;
    virtual int16_t GetIdAtIndex(int32_t index) const = 0;
    virtual StringPtr GetResourceName(int16_t id, StringPtr out) const = 0;
    virtual bool CanAdd() const { return true; }
    virtual bool CanModify() const { return true; }
    virtual bool CanSort() const { return true; }
    virtual bool IsSorted() const { return false; }
    virtual void SortIndex() {}
    // The record kind's name and the plural name of the records.
    virtual StringPtr GetTypeLabel(StringPtr out) const = 0;
    virtual StringPtr GetLabel3(StringPtr out) const = 0;
    // True with the new record's id when one was made.
    virtual bool AddResourceWithDialog(ConstStringPtr title, int16_t startId, int16_t& newId) = 0;
    virtual void EditResourceWithDialog(int16_t id, ConstStringPtr name) = 0;
    virtual bool ChooseResources(ConstStringPtr title, int16_t startId, bool itemsBefore, int16_t& chosen) = 0;

    // What dialog lists and choosers add.
    // The name of "no record".
    virtual StringPtr GetLabel2(StringPtr out) const { return CPGetIndString(272, 2, out); }
    // False when the record has no colour of its own.
    virtual bool GetColorOfResource(int16_t, RGBColor&) const { return false; }
    virtual bool CanDelete(int16_t) const { return false; }
    // position: the record's 1-based index position.
    virtual void DeleteResourceAt(int16_t, int32_t) {}
    // True when a copy was made and edited.
    virtual bool DuplicateResourceWithDialog(int16_t, ConstStringPtr) { return false; }
};

// Messages of class 'RSRC' that change a set's names or order.
constexpr OSType kCPResourceSetMessage = CPFourCC("RSRC");
