#include "definitions/menus/QLMMenuDefinitions.h"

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
