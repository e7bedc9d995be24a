// The rows of an operation list (ListDataItem, 10 bytes): an operation, one
// of its sub-operations, the part its sub-operations leave uncovered, or the
// head of a group.
#pragma once

#include "records/OperationOrderingRecords.h"

#include <cstring>

enum : uint8_t {
    kListRowNone = 0,
    kListRowOperation = 1,
    kListRowSousOperation = 2,
    kListRowRemainder = 3,
    kListRowGroup = 4,
};

inline ListDataItem MakeListRow(uint8_t type, uint32_t first, uint32_t second)
{
    ListDataItem row;
    std::memset(row.Bytes(), 0, sizeof(row));
    row.Bytes()[0] = type;
    std::memcpy(row.Bytes() + 2, &first, 4);
    std::memcpy(row.Bytes() + 6, &second, 4);
    return row;
}
inline uint8_t ListRowType(const ListDataItem& row) { return row.Bytes()[0]; }
inline uint32_t ListRowFirst(const ListDataItem& row)
{
    uint32_t v;
    std::memcpy(&v, row.Bytes() + 2, 4);
    return v;
}
inline uint32_t ListRowSecond(const ListDataItem& row)
{
    uint32_t v;
    std::memcpy(&v, row.Bytes() + 6, 4);
    return v;
}
// Operation and group rows: whether the sub-operations, resp. the group, are shown.
inline bool ListRowFlag(const ListDataItem& row) { return row.Bytes()[6] != 0; }
inline void SetListRowFlag(ListDataItem& row, bool on) { row.Bytes()[6] = on ? 1 : 0; }
// The operation a row belongs to.
inline uint32_t ListRowOperation(const ListDataItem& row)
{
    const uint8_t type = ListRowType(row);
    return type == kListRowSousOperation || type == kListRowRemainder ? ListRowSecond(row) : ListRowFirst(row);
}
