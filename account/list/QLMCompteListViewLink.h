// What the operation list asks of the view that shows its rows: the
// selection, scrolling and refreshing. The list view implements it; without
// one the list keeps no selection.
#pragma once

#include "core/CPTypes.h"

#include <vector>

class CPListView;

class QLMCompteListViewLink {
public:
    virtual ~QLMCompteListViewLink() = default;
    // 1-based row indexes, ascending.
    virtual void GetSelectedRows(std::vector<uint32_t>& out) const = 0;
    // Selects exactly these rows.
    virtual void SelectRows(const std::vector<uint32_t>& rows) = 0;
    virtual void ScrollToRow(uint32_t row) = 0;
    virtual uint64_t SavePosition() const { return 0; }
    virtual void RestorePosition(uint64_t) {}
    virtual void SetLineHeight(int16_t) {}
    virtual void SetClickMode(uint8_t) {}
    virtual void Refresh() {}
    // The toolkit's list behind the link, when there is one.
    virtual CPListView* GetToolkitList() { return nullptr; }
};
