// Menu and pop-up definitions: the records menus and the menu bar are built
// from. The program installs the source of its definitions; without one every
// id answers none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CPMenuItemDefinition {
    int16_t index = 0;
    // "line" command item, "sep" separator, "sub" sub-menu; empty in the pop-up form.
    std::string type;
    // UTF-8; "-" is a separator in the pop-up form.
    std::string title;
    int32_t command = 0;
    // One character or empty.
    std::string shortcut;
    // 0x0100 command, 0x0200 shift, 0x0800 option, 0x1000 control.
    uint16_t modifier = 0;
    // The sub-menu's definition id.
    int16_t menu = 0;
    // A command item shown with a check mark when its command says it is marked.
    bool checkable = false;
};

struct CPMenuDefinitionRecord {
    std::string title;
    int16_t id = 0;
    int16_t count = 0;
    std::vector<CPMenuItemDefinition> items;
};

class CPMenuDefinitionSource {
public:
    virtual ~CPMenuDefinitionSource() = default;
    // Null for an id without a definition.
    virtual const CPMenuDefinitionRecord* Find(int16_t id) const = 0;
};

// Installs the source (not owned; null removes it); returns the previous one.
CPMenuDefinitionSource* CPSetMenuDefinitionSource(CPMenuDefinitionSource* source);
// The definition of a menu or pop-up id, or null.
const CPMenuDefinitionRecord* CPMenuDefinition(int16_t id);
