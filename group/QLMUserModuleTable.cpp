/*
 * Searches the group modules' table from the start, by class and variant or by element code, and
 * gives null when nothing matches.
 */
#include "group/QLMUserModuleTable.h"

const QLMUserModuleEntry* QLMFindUserModule(std::string_view className, uint8_t variant)
{
    for (size_t i = 0; i < kQLMUserModuleCount; ++i)
        if (kQLMUserModules[i].className == className && kQLMUserModules[i].variant == variant)
            return &kQLMUserModules[i];
    return nullptr;
}

const QLMUserModuleEntry* QLMFindUserModuleByCode(OSType elementCode)
{
    // Otherwise 0 would match the first variant without a code.
    if (elementCode == 0)
        return nullptr;
    // Several modules share a code ('eBud', 'eBiA'): the first is the group's.
    for (size_t i = 0; i < kQLMUserModuleCount; ++i)
        if (kQLMUserModules[i].elementCode == elementCode)
            return &kQLMUserModules[i];
    return nullptr;
}
