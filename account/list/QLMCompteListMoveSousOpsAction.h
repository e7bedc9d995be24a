// The register's move of sub-operations to another operation (dragged rows).
#pragma once

#include "account/list/QLMCompteListAction.h"

#include <vector>

class QLMCompteListMoveSousOpsAction : public QLMCompteListAction {
public:
    // rows: the rows to move, copied; only sub-operation rows of another
    // operation than target move.
    QLMCompteListMoveSousOpsAction(QLMCompteList& list, const std::vector<ListDataItem>& rows, uint32_t target);

protected:
    bool DoChanges() override;

private:
    std::vector<ListDataItem> fRows;
    uint32_t fTarget;
};
