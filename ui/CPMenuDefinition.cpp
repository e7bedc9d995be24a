/*
 * Keeps one program-wide pointer to the definition source and passes each lookup to it, answering
 * null while none is installed.
 */
#include "ui/CPMenuDefinition.h"

namespace {
CPMenuDefinitionSource* gSource = nullptr;
}

CPMenuDefinitionSource* CPSetMenuDefinitionSource(CPMenuDefinitionSource* source)
{
    CPMenuDefinitionSource* previous = gSource;
    gSource = source;
    return previous;
}

const CPMenuDefinitionRecord* CPMenuDefinition(int16_t id) { return gSource ? gSource->Find(id) : nullptr; }
