// What the page tokenizer and the cell reader share: the splitting of a
// tag's attribute text into names and values, the lookup of one attribute,
// and the search of an item by kind and level around a marker.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"

#include <functional>
#include <string_view>

// Splits the attribute text from the left: names end at '=' or a space
// (" =" reads as "="), a value runs to a space outside double quotes and
// keeps its quotes; an unclosed quote gives an empty value and the rest is
// read again as names. Only the space separates.
void CPHtmlSplitAttributes(std::string_view text,
                           const std::function<void(std::string_view name, std::string_view value)>& each);

// The value of the first attribute of that name (ignoring case and
// diacritics), cut at 255; a value quoted by one kind of quote loses them
// when unquote is set. Empty when absent.
StringPtr CPHtmlAttributeValue(std::string_view text, const char* name, bool unquote, StringPtr out);
// An attribute of that name exists, with or without a value.
bool CPHtmlHasAttribute(std::string_view text, const char* name);

// The search of an item after the marker item (a marker below 1 counts as
// 1): scope 0 every following item, 1 those of the marker's level (up to a
// lower one), 2 the children (level + 1, up to a level not above), 3 every
// descendant. The n-th item of the kind that passes accept moves the marker.
template <class Item>
bool CPHtmlFindItem(const CPArray_T<Item>& items, int16_t& marker, uint8_t kind, int32_t n, int16_t scope,
                    const std::function<bool(int16_t index, const Item& item)>& accept = {})
{
    const int32_t count = int32_t(items.GetCount());
    if (count == 0 || scope < 0 || scope > 3 || n < 1)
        return false;
    const int32_t start = marker < 1 ? 1 : marker;
    if (start > count)
        return false;
    Item current;
    items.GetItem(uint32_t(start), current);
    const int32_t level = current.level;
    int32_t found = 0;
    for (int32_t i = start + 1; i <= count; ++i) {
        Item item;
        items.GetItem(uint32_t(i), item);
        if ((scope == 1 && item.level < level) || (scope >= 2 && item.level <= level))
            return false;
        if (item.type != kind || (scope == 1 && item.level != level) || (scope == 2 && item.level != level + 1))
            continue;
        if (accept && !accept(int16_t(i), item))
            continue;
        if (++found == n) {
            marker = int16_t(i);
            return true;
        }
    }
    return false;
}
