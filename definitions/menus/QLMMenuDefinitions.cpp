/*
 * Copies the generated menu rows into records keyed by menu id, serves them as the current menu
 * definition source while the object lives, and finds item titles by command. The records are
 * complete before the constructor installs the object, and the destructor puts the earlier source
 * back. The title lookup reads the generated rows directly and needs no object.
 */
#include "definitions/menus/QLMMenuDefinitions.h"

#include "core/CPUnicode.h"
#include "ui/CPSegmentedControl.h"

#include <string_view>

QLMMenuDefinitions::QLMMenuDefinitions()
{
    const std::span<const QLMMenuItemRow> items = QLMMenuItemRows();
    for (const QLMMenuRow& row : QLMMenuRows()) {
        CPMenuDefinitionRecord& record = fRecords[row.id];
        record.title = row.title;
        record.id = row.id;
        record.count = int16_t(row.count);
        for (int i = 0; i < row.count; ++i) {
            const QLMMenuItemRow& item = items[size_t(row.first + i)];
            // Items are numbered from 1 within their menu: first 20 and count 3 turn rows 20 to 22
            // into items 1 to 3.
            record.items.push_back(
                {int16_t(i + 1), item.type, item.title, item.command, item.shortcut, item.modifier, item.menu, item.mark});
        }
    }
    fPrevious = CPSetMenuDefinitionSource(this);
}

QLMMenuDefinitions::~QLMMenuDefinitions() { CPSetMenuDefinitionSource(fPrevious); }

const CPMenuDefinitionRecord* QLMMenuDefinitions::Find(int16_t id) const
{
    const auto it = fRecords.find(id);
    return it == fRecords.end() ? nullptr : &it->second;
}

const char* QLMMenuTitleOfCommand(int32_t command)
{
    for (const QLMMenuItemRow& item : QLMMenuItemRows())
        if (item.command == command && command != 0 && std::string_view(item.type) == "line")
            return item.title;
    return nullptr;
}

void QLMNameSegmentsByTheirItems(CPSegmentedControl& control)
{
    Str255 name;
    // Segments count from 1; one whose command no "line" item sends, or whose command is 0, keeps
    // its help tag.
    for (int16_t segment = 1; segment <= control.CountSegments(); ++segment)
        if (const char* title = QLMMenuTitleOfCommand(control.GetSegmentCommand(segment)))
            control.SetSegmentToolTip(segment, CPUTF8StringToPString(title, name));
}
