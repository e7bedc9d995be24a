/*
 * Turns the generated rows into one dictionary per dialog and answers the dialog engine's lookups
 * by id. The constructor fills the whole map first, joining each dialog row to its slice of the
 * shared item rows, and only then installs the object as the engine's source. After that the map
 * is only read, so a pointer from Find stays good until the object is destroyed. The destructor
 * puts back the earlier source, so overlapping objects must go in the reverse order of their
 * construction.
 */
#include "definitions/QLMCocoaDialogs.h"

#include <string_view>

namespace {

// Sets only the keys the row lists, so an absent key stays distinct from one whose value is 0.
CPPropertyValue::Owned ItemOf(const QLMCocoaDialogItemRow& row)
{
    const std::pair<std::string_view, int16_t> numbers[] = {
        {"index", row.index}, {"type", row.type},       {"left", row.left},       {"width", row.width},
        {"top", row.top},     {"height", row.height},   {"tab", row.tab},         {"hOffset", row.hOffset},
        {"vOffset", row.vOffset}, {"box", row.box},     {"offset", row.offset}};
    auto item = CPPropertyValue::NewDictionary(8);
    std::string_view keys = row.keys;
    // Each pass cuts one key off the front: "title,left" yields "title" and leaves "left", whose
    // pass leaves nothing and ends the loop. A key matching no name adds nothing.
    while (!keys.empty()) {
        const size_t comma = keys.find(',');
        const std::string_view key = keys.substr(0, comma);
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        if (key == "title")
            item->Set(key, CPPropertyValue::NewString(row.title));
        else if (key == "marks")
            item->Set(key, CPPropertyValue::NewBoolean(row.marks));
        else
            for (const auto& [name, value] : numbers)
                if (name == key)
                    item->Set(key, CPPropertyValue::NewInteger(value));
    }
    return item;
}

CPPropertyValue::Owned DialogOf(const QLMCocoaDialogRow& row, std::span<const QLMCocoaDialogItemRow> items)
{
    auto dialog = CPPropertyValue::NewDictionary(10);
    dialog->Set("title", CPPropertyValue::NewString(row.title));
    dialog->Set("count", CPPropertyValue::NewInteger(row.count));
    dialog->Set("left", CPPropertyValue::NewInteger(row.left));
    dialog->Set("width", CPPropertyValue::NewInteger(row.width));
    dialog->Set("top", CPPropertyValue::NewInteger(row.top));
    dialog->Set("height", CPPropertyValue::NewInteger(row.height));
    dialog->Set("hScale", CPPropertyValue::NewReal(double(row.hScale)));
    dialog->Set("vScale", CPPropertyValue::NewReal(double(row.vScale)));
    dialog->Set("convert", CPPropertyValue::NewBoolean(row.convert));
    CPPropertyValue* list = dialog->Set("items", CPPropertyValue::NewArray(size_t(row.items)));
    // The slice must lie within the item rows, as subspan does not check it; first 40 with items 3
    // takes rows 40 to 42.
    for (const QLMCocoaDialogItemRow& item : items.subspan(size_t(row.first), size_t(row.items)))
        list->Append(ItemOf(item));
    return dialog;
}

} // namespace

QLMCocoaDialogs::QLMCocoaDialogs()
{
    for (const QLMCocoaDialogRow& row : QLMCocoaDialogRows())
        fDefinitions.emplace(row.id, DialogOf(row, QLMCocoaDialogItemRows()));
    fPrevious = CPSetDialogDefinitionSource(this);
}

QLMCocoaDialogs::~QLMCocoaDialogs() { CPSetDialogDefinitionSource(fPrevious); }

const CPPropertyValue* QLMCocoaDialogs::Find(int32_t id) const
{
    const auto it = fDefinitions.find(id);
    return it == fDefinitions.end() ? nullptr : it->second.get();
}
