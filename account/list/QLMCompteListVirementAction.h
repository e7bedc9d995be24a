// The register's transfer of the kept operations into a destination: each
// gets its counterpart there, linked back to it or not.
#pragma once

#include "account/list/QLMCompteListAction.h"

class QLMCompteListVirementAction : public QLMCompteListAction {
public:
    explicit QLMCompteListVirementAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};
