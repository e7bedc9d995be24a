/*
 * Implements a tree of tagged values in which a kind tag and a variant together say what a node
 * holds. The factories set both, and the tag is needed because strings and data share one variant
 * type, as do integers and dates. Containers hold their children through unique pointers, so the
 * raw pointers handed out by lookups and insertions are borrowed and last until that child is
 * replaced, removed or destroyed with its parent. Operations on a node of the wrong kind answer
 * null, false, zero or an empty value instead of throwing.
 */
#include "core/CPPropertyValue.h"

#include <cmath>

namespace {
// Accessors that return references need an object that outlives the call, so a node of another
// kind answers one of these shared empties.
const std::string kNoString;
const CPPropertyValue::Entries kNoEntries;
const CPPropertyValue::Items kNoItems;
}

CPPropertyValue::Owned CPPropertyValue::NewString(std::string_view utf8)
{
    Owned v(new CPPropertyValue(Kind::String));
    v->fValue = std::string(utf8);
    return v;
}

CPPropertyValue::Owned CPPropertyValue::NewInteger(int64_t value)
{
    Owned v(new CPPropertyValue(Kind::Integer));
    v->fValue = value;
    return v;
}

CPPropertyValue::Owned CPPropertyValue::NewReal(double value)
{
    Owned v(new CPPropertyValue(Kind::Real));
    v->fValue = value;
    return v;
}

CPPropertyValue::Owned CPPropertyValue::NewBoolean(bool value)
{
    Owned v(new CPPropertyValue(Kind::Boolean));
    v->fValue = value;
    return v;
}

CPPropertyValue::Owned CPPropertyValue::NewDate(int64_t unixSeconds)
{
    Owned v(new CPPropertyValue(Kind::Date));
    v->fValue = unixSeconds;
    return v;
}

CPPropertyValue::Owned CPPropertyValue::NewData(std::string_view bytes)
{
    Owned v(new CPPropertyValue(Kind::Data));
    v->fValue = std::string(bytes);
    return v;
}

CPPropertyValue::Owned CPPropertyValue::NewArray(size_t capacity)
{
    Owned v(new CPPropertyValue(Kind::Array));
    // Capacity only reserves room; the new array still counts 0 items.
    Items items;
    items.reserve(capacity);
    v->fValue = std::move(items);
    return v;
}

CPPropertyValue::Owned CPPropertyValue::NewDictionary(size_t capacity)
{
    Owned v(new CPPropertyValue(Kind::Dictionary));
    Entries entries;
    entries.reserve(capacity);
    v->fValue = std::move(entries);
    return v;
}

// Deep copy: children are cloned recursively, so the result shares no node with the source and
// either can be changed or destroyed alone. Entry order is kept, which equality depends on.
CPPropertyValue::Owned CPPropertyValue::Clone() const
{
    Owned v(new CPPropertyValue(fKind));
    if (const auto* entries = std::get_if<Entries>(&fValue)) {
        Entries copy;
        for (const auto& [key, value] : *entries)
            copy.emplace_back(key, value->Clone());
        v->fValue = std::move(copy);
    } else if (const auto* items = std::get_if<Items>(&fValue)) {
        Items copy;
        for (const auto& item : *items)
            copy.push_back(item->Clone());
        v->fValue = std::move(copy);
    } else if (const auto* s = std::get_if<std::string>(&fValue)) {
        v->fValue = *s;
    } else if (const auto* i = std::get_if<int64_t>(&fValue)) {
        v->fValue = *i;
    } else if (const auto* d = std::get_if<double>(&fValue)) {
        v->fValue = *d;
    } else if (const auto* b = std::get_if<bool>(&fValue)) {
        v->fValue = *b;
    }
    return v;
}

const std::string& CPPropertyValue::GetString() const
{
    const auto* s = std::get_if<std::string>(&fValue);
    return s != nullptr ? *s : kNoString;
}

int64_t CPPropertyValue::GetInteger() const
{
    switch (fKind) {
    case Kind::Integer: return std::get<int64_t>(fValue);
    case Kind::Boolean: return std::get<bool>(fValue) ? 1 : 0;
    case Kind::Real: {
        // Truncation drops the fraction towards zero, so 2.7 gives 2 and -2.7 gives -2.
        const double d = std::trunc(std::get<double>(fValue));
        // The limits lie just inside the int64_t range, since converting a double outside it is
        // undefined. The test is negated so that NaN, which fails both comparisons, also answers
        // 0.
        if (!(d > -9.2e18 && d < 9.2e18))
            return 0;
        return int64_t(d);
    }
    default: return 0;
    }
}

double CPPropertyValue::GetReal() const
{
    switch (fKind) {
    case Kind::Real: return std::get<double>(fValue);
    // A double holds integers exactly only up to 2^53, so larger ones may come back rounded.
    case Kind::Integer: return double(std::get<int64_t>(fValue));
    case Kind::Boolean: return std::get<bool>(fValue) ? 1 : 0;
    default: return 0;
    }
}

// Tests the real value rather than the truncated integer, so 0.5 is true although GetInteger
// answers 0 for it.
bool CPPropertyValue::GetBoolean() const { return IsNumber() && GetReal() != 0; }

int64_t CPPropertyValue::GetDate() const { return fKind == Kind::Date ? std::get<int64_t>(fValue) : 0; }

size_t CPPropertyValue::Count() const
{
    if (const auto* entries = std::get_if<Entries>(&fValue))
        return entries->size();
    if (const auto* items = std::get_if<Items>(&fValue))
        return items->size();
    return 0;
}

// Linear search comparing key bytes exactly, so case matters. Null means either an absent key or a
// node that is not a dictionary.
CPPropertyValue* CPPropertyValue::Find(std::string_view key) const
{
    if (const auto* entries = std::get_if<Entries>(&fValue))
        for (const auto& [k, value] : *entries)
            if (k == key)
                return value.get();
    return nullptr;
}

CPPropertyValue* CPPropertyValue::Set(std::string_view key, Owned value)
{
    auto* entries = std::get_if<Entries>(&fValue);
    // A null value is refused before anything changes, so an existing entry under the key survives
    // and no entry ever holds a null child.
    if (entries == nullptr || !value)
        return nullptr;
    // The address is taken before the move empties value; the node itself does not move, so the
    // pointer stays right on both paths below.
    CPPropertyValue* stored = value.get();
    for (auto& [k, v] : *entries) {
        if (k == key) {
            // Destroys the old child, so pointers to it or into its subtree become invalid. The
            // entry keeps its position.
            v = std::move(value);
            return stored;
        }
    }
    entries->emplace_back(std::string(key), std::move(value));
    return stored;
}

bool CPPropertyValue::Remove(std::string_view key)
{
    auto* entries = std::get_if<Entries>(&fValue);
    if (entries == nullptr)
        return false;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (it->first == key) {
            entries->erase(it);
            return true;
        }
    }
    return false;
}

const CPPropertyValue::Entries& CPPropertyValue::GetEntries() const
{
    const auto* entries = std::get_if<Entries>(&fValue);
    return entries != nullptr ? *entries : kNoEntries;
}

CPPropertyValue* CPPropertyValue::At(size_t index) const
{
    // An index equal to the size is already out of range: with 3 items, 0 to 2 are valid and 3
    // answers null.
    const auto* items = std::get_if<Items>(&fValue);
    return items != nullptr && index < items->size() ? (*items)[index].get() : nullptr;
}

CPPropertyValue* CPPropertyValue::Append(Owned value)
{
    auto* items = std::get_if<Items>(&fValue);
    if (items == nullptr || !value)
        return nullptr;
    items->push_back(std::move(value));
    // Growth of the vector moves only the owning pointers, so item addresses given out earlier
    // stay valid.
    return items->back().get();
}

bool CPPropertyValue::RemoveAt(size_t index)
{
    auto* items = std::get_if<Items>(&fValue);
    if (items == nullptr || index >= items->size())
        return false;
    // Later items shift down by one, so indexes held past this one must be adjusted.
    items->erase(items->begin() + std::ptrdiff_t(index));
    return true;
}

const CPPropertyValue::Items& CPPropertyValue::GetItems() const
{
    const auto* items = std::get_if<Items>(&fValue);
    return items != nullptr ? *items : kNoItems;
}

bool CPPropertyValue::operator==(const CPPropertyValue& other) const
{
    // Kinds must match first: the integer 1, the real 1.0 and the boolean true are all unequal,
    // and so are a date and an integer with the same number.
    if (fKind != other.fKind)
        return false;
    if (const auto* entries = std::get_if<Entries>(&fValue)) {
        const Entries& others = other.GetEntries();
        if (entries->size() != others.size())
            return false;
        // Entries are compared by position, so two dictionaries with the same pairs set in a
        // different order are unequal.
        for (size_t i = 0; i < entries->size(); ++i)
            if ((*entries)[i].first != others[i].first || !(*(*entries)[i].second == *others[i].second))
                return false;
        return true;
    }
    if (const auto* items = std::get_if<Items>(&fValue)) {
        const Items& others = other.GetItems();
        if (items->size() != others.size())
            return false;
        for (size_t i = 0; i < items->size(); ++i)
            if (!(*(*items)[i] == *others[i]))
                return false;
        return true;
    }
    return fValue == other.fValue;
}
