// Dialog definitions: the dictionaries dialogs are built from, by dialog id.
// The program installs the source of its definitions; without one every id
// answers none.
#pragma once

#include "core/CPPropertyValue.h"

#include <cstdint>

class CPDialogDefinitionSource {
public:
    virtual ~CPDialogDefinitionSource() = default;
    // Null for an id without a definition.
    virtual const CPPropertyValue* Find(int32_t id) const = 0;
};

// Installs the source (not owned; null removes it); returns the previous one.
CPDialogDefinitionSource* CPSetDialogDefinitionSource(CPDialogDefinitionSource* source);
// The definition of a dialog id, or null.
const CPPropertyValue* CPDialogDefinition(int32_t id);
