// The program's dialog definitions, by dialog id, generated from
// tables/QLMCocoaDialogs.tsv (the definitions as designed) and
// tables/QLMCocoaDialogsMends.tsv (the project's own and its corrections).
// Built once into the dictionaries the dialog engine reads, answered const,
// and installed as the engine's source for the life of the object.
#pragma once

#include "ui/CPDialogDefinition.h"

#include <map>
#include <memory>
#include <span>

// One item: the keys it carries, in order and comma-separated; a key it does
// not carry reads 0 here. macRoman is the title as the engine keeps it.
struct QLMCocoaDialogItemRow {
    const char* keys;
    int16_t index, type, left, width, top, height, tab, hOffset, vOffset, box, offset;
    bool marks;
    const char* title;
    const char* macRoman;
};

struct QLMCocoaDialogRow {
    int32_t id;
    const char* title;
    const char* macRoman;
    int16_t count, left, width, top, height;
    float hScale, vScale;
    bool convert;
    int first;
    int items;
};

// The generated rows, dialogs in the order of the tables.
std::span<const QLMCocoaDialogRow> QLMCocoaDialogRows();
std::span<const QLMCocoaDialogItemRow> QLMCocoaDialogItemRows();

class QLMCocoaDialogs : public CPDialogDefinitionSource {
public:
    QLMCocoaDialogs();
    ~QLMCocoaDialogs() override;
    QLMCocoaDialogs(const QLMCocoaDialogs&) = delete;
    QLMCocoaDialogs& operator=(const QLMCocoaDialogs&) = delete;

    const CPPropertyValue* Find(int32_t id) const override;

private:
    std::map<int32_t, std::unique_ptr<const CPPropertyValue>> fDefinitions;
    CPDialogDefinitionSource* fPrevious;
};
