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
// The title (UTF-8) of the first menu item that sends the command, the name a control sending it without a text
// of its own reads as; null when no menu sends it.
const char* QLMMenuTitleOfCommand(int32_t command);

class CPSegmentedControl;
// Each segment whose command a menu item sends says that item's title in its help tag, which readers read as its
// name: a picture says what it does.
void QLMNameSegmentsByTheirItems(CPSegmentedControl& control);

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
