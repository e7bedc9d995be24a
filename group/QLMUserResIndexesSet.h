// 'HIER': the saved orders of the group's sortable and hierarchic sets, one
// record a set under its order id, named by the set's title. Names repeat.
#pragma once

#include "group/QLMUserResourceSet.h"

class QLMUserResIndexesSet : public CPResourceSet, public QLMUserSetLink {
public:
    QLMUserResIndexesSet(QLMUserPreferences* group, CPResourceStorage* storage);
    bool WantsUniqueNames() override { return false; }
};
