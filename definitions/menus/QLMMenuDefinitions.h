// The program's menu definitions, every one of them: the menu bar's menus, the
// displays' menus and their Édition variants, the group menu's sub-menus, the
// text menus and the fixed entries of pop-ups, combo boxes, selection masks and
// list menus, generated from tables/QLMMenuDefinitions.tsv. Installed for the
// life of the object.
#pragma once

#include "ui/CPMenuDefinition.h"

#include <map>
#include <span>

struct QLMMenuItemRow {
    const char* type;
    const char* title;
    int32_t command;
    const char* shortcut;
    uint16_t modifier;
    int16_t menu;
    // Shown with a check mark when its command says so.
    bool mark;
};

// A definition's items are count rows from first; a copy shares the rows of
// the definition it repeats.
struct QLMMenuRow {
    int16_t id;
    const char* title;
    int first;
    int count;
};

// The generated rows.
std::span<const QLMMenuRow> QLMMenuRows();
std::span<const QLMMenuItemRow> QLMMenuItemRows();

class QLMMenuDefinitions : public CPMenuDefinitionSource {
public:
    QLMMenuDefinitions();
    ~QLMMenuDefinitions() override;
    QLMMenuDefinitions(const QLMMenuDefinitions&) = delete;
    QLMMenuDefinitions& operator=(const QLMMenuDefinitions&) = delete;

    const CPMenuDefinitionRecord* Find(int16_t id) const override;

private:
    std::map<int16_t, CPMenuDefinitionRecord> fRecords;
    CPMenuDefinitionSource* fPrevious;
};
