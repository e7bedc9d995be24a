/*
 * Holds the installed definition source as a bare pointer, so a source must outlive the lookups
 * made through it.
 */
#include "ui/CPDialogDefinition.h"

namespace {
CPDialogDefinitionSource* gSource = nullptr;
}

CPDialogDefinitionSource* CPSetDialogDefinitionSource(CPDialogDefinitionSource* source)
{
    CPDialogDefinitionSource* previous = gSource;
    gSource = source;
    return previous;
}

const CPPropertyValue* CPDialogDefinition(int32_t id) { return gSource ? gSource->Find(id) : nullptr; }
