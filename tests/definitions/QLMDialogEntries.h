// Reading the table's dialog definitions in tests: a dialog's entries, a key's
// number or title, and the keys an entry carries.
#pragma once

#include "definitions/QLMCocoaDialogs.h"

#include <set>
#include <stdexcept>
#include <string>

using KeySet = std::set<std::string>;

inline const KeySet kBaseKeys = {"index", "title", "type", "left", "width", "top", "height"};

inline const CPPropertyValue::Items& DialogEntries(int32_t id)
{
    const CPPropertyValue* definition = CPDialogDefinition(id);
    if (!definition)
        throw std::runtime_error("no dialog " + std::to_string(id));
    return definition->Find("items")->GetItems();
}

// -99999 for a key the entry lacks.
inline int64_t EntryNumber(const CPPropertyValue& dictionary, const char* key)
{
    const CPPropertyValue* value = dictionary.Find(key);
    return value ? value->GetInteger() : -99999;
}

inline std::string EntryTitle(const CPPropertyValue& dictionary)
{
    const CPPropertyValue* value = dictionary.Find("title");
    return value ? value->GetString() : "(none)";
}

inline KeySet EntryKeys(const CPPropertyValue& dictionary)
{
    KeySet keys;
    for (const auto& [key, value] : dictionary.GetEntries())
        keys.insert(key);
    return keys;
}
