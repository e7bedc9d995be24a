// The register's deletion of the kept rows: operations with their
// sub-operations and transfer counterparts, and single sub-operations.
#pragma once

#include "account/list/QLMCompteListAction.h"

class QLMCompteListDeleteAction : public QLMCompteListAction {
public:
    explicit QLMCompteListDeleteAction(QLMCompteList& list);

protected:
    // Nothing when a kept operation is cleared; operations the lock date
    // protects stay after its alert, as do their rows.
    bool DoChanges() override;
};
