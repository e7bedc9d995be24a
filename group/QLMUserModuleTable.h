// The group modules as the group knows them: which of the group's accounts
// each takes (its kind), the id its page setup is kept under and the
// element code of the group's object model, by variant. Generated from
// group/tables/UserModules.tsv.
#pragma once

#include "core/CPTypes.h"

#include <cstddef>
#include <string_view>

struct QLMUserModuleEntry {
    const char* className;
    uint8_t variant;
    uint8_t kind;
    int16_t moduleId;
    OSType elementCode; // 0: the variant has none
};

extern const QLMUserModuleEntry kQLMUserModules[];
extern const size_t kQLMUserModuleCount;

// The entry of a class's variant, or of an element code; null when the table has none.
const QLMUserModuleEntry* QLMFindUserModule(std::string_view className, uint8_t variant = 0);
const QLMUserModuleEntry* QLMFindUserModuleByCode(OSType elementCode);
