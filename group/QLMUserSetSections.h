// The group's shared sets as the exchange files carry them: each block's
// four-character tag, the group's set and the field schema bound to it
// (and to the sets it consults).
#pragma once

#include "core/CPTypes.h"
#include "storage/CPDataStructure.h"
#include "storage/CPDataStructureRecordSchema.h"

#include <memory>

class CPResourceSet;
class QLMUserPreferences;

struct QLMUserSetSection {
    ResType type = 0;
    CPResourceSet* set = nullptr;
    std::unique_ptr<CPDataStructure> schema; // null: a set or schema the group does not keep
    std::unique_ptr<CPDataStructureRecordSchema> form;
};

// The eighteen blocks of the transfer file, in their written order.
extern const ResType kQLMUserSetSectionTypes[18];

// False when the tag names no set block; 'CPTE' is the accounts set.
bool QLMMakeUserSetSection(QLMUserPreferences& group, ResType type, QLMUserSetSection& out);
