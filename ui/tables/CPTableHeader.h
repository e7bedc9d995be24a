// The lines or the columns of a table: n regular items, then an optional
// Total item and an optional Cumul item. A header titles its items, gives
// them stable ids, and is what the views drive the table through: before
// the cells of a line it prepares the line of the right kind (regular,
// Total, Cumul), gives the cells' texts, then finishes the line. The
// resource headers take their items from a resource set, or from one group
// of a grouped set, and tell the table when the sets change.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPPString.h"
#include "ui/CPGeometry.h"

class CPResourceSet;
class CPTable;

// The texts of the tables: Total, Cumul and the table menus.
constexpr int16_t kCPTableTextsList = 276;

class CPTableHeader : public CPBroadcaster {
public:
    // Registers with the table as its row or column header.
    CPTableHeader(CPTable* table, bool isRowHeader);
    ~CPTableHeader() override;
    CPTableHeader(const CPTableHeader&) = delete;
    CPTableHeader& operator=(const CPTableHeader&) = delete;

    virtual int16_t CountItems() { return 0; }
    virtual int16_t GetItemInfo();
    // Total and Cumul here (is-extra set); any other index leaves text and flag.
    virtual StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour);
    // The title followed by " (name)" when the table names value line k.
    virtual StringPtr GetItemLabel(int16_t index, int16_t k, StringPtr text, bool* isExtra, RGBColor* colour);
    virtual bool HasSeparator(int16_t /*index*/) { return false; }
    virtual int16_t GetItemId(int16_t index) { return index; }
    virtual int16_t GetItemIndex(int16_t id) { return id; }
    virtual bool HasTotal() { return false; }
    virtual bool HasCumul() { return false; }
    // Must come before the cells of a line are asked for.
    virtual void SetCurrentItem(int16_t index);
    virtual void FinishItem(int16_t index);
    virtual void GetItemCellText(int16_t index, int16_t other, int16_t k, StringPtr text, RGBColor* colour,
                                 uint8_t* style, uint8_t* align);
    virtual bool HasItemCellNote(int16_t index, int16_t other);

    CPTable* GetTable() const { return fTable; }

private:
    bool IsCumulItem(int16_t index) const { return fHasCumul && index == fAllItems; }
    bool IsTotalItem(int16_t index) const { return fHasTotal && index == fTotalItem; }

    CPTable* fTable;
    bool fHasCumul = false;
    int16_t fAllItems = 0;
    bool fHasTotal = false;
    int16_t fTotalItem = 0;
};

// The records of a resource set in its index order, then the none item
// (records that refer to no record of the set) when HasNoneItem.
class CPResourceTableHeader : public CPTableHeader, public CPListener {
public:
    CPResourceTableHeader(CPTable* table, CPResourceSet* set, bool isRowHeader);
    ~CPResourceTableHeader() override;

    virtual bool HasNoneItem() { return false; }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    int16_t GetItemId(int16_t index) override;
    int16_t GetItemIndex(int16_t id) override;

    CPResourceSet* GetResourceSet() const { return fSet; }

private:
    CPResourceSet* fSet;
};

// The members of one group (0: the top level) of a grouping set, named by
// the member set.
class CPSubResourceTableHeader : public CPTableHeader, public CPListener {
public:
    CPSubResourceTableHeader(CPTable* table, CPResourceSet* groupingSet, CPResourceSet* memberSet,
                             bool isRowHeader);
    ~CPSubResourceTableHeader() override;

    virtual void SetGroup(int16_t id) { fGroup = id; }
    virtual int16_t GetGroup() const { return fGroup; }
    virtual bool HasNoneItem() { return false; }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    int16_t GetItemId(int16_t index) override;
    int16_t GetItemIndex(int16_t id) override;

private:
    // The members of the group, 0 when the group names no record.
    int16_t CountMembers();

    CPResourceSet* fGroupingSet;
    CPResourceSet* fMemberSet;
    int16_t fGroup = 0;
};
