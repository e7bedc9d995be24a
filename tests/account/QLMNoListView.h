// A register's view that shows and selects nothing, for the tests that open the register without a window.
#pragma once

#include "account/list/QLMCompteListViewLink.h"

#include <vector>

class QLMNoListView : public QLMCompteListViewLink {
public:
    void GetSelectedRows(std::vector<uint32_t>& out) const override { out.clear(); }
    void SelectRows(const std::vector<uint32_t>&) override {}
    void ScrollToRow(uint32_t) override {}
};
