// The property-list value tree: strings, integers, reals, booleans, dates,
// data, arrays and dictionaries. A container owns its children; a
// dictionary keeps its keys in the order they were first set, and setting
// an existing key replaces its value in place. Strings and keys are UTF-8.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class CPPropertyValue {
public:
    enum class Kind { String, Integer, Real, Boolean, Date, Data, Array, Dictionary };
    using Owned = std::unique_ptr<CPPropertyValue>;
    using Entries = std::vector<std::pair<std::string, Owned>>;
    using Items = std::vector<Owned>;

    static Owned NewString(std::string_view utf8);
    static Owned NewInteger(int64_t value);
    static Owned NewReal(double value);
    static Owned NewBoolean(bool value);
    // Seconds since 1970-01-01 00:00:00 UTC.
    static Owned NewDate(int64_t unixSeconds);
    static Owned NewData(std::string_view bytes);
    static Owned NewArray(size_t capacity = 0);
    static Owned NewDictionary(size_t capacity = 0);
    Owned Clone() const;

    Kind GetKind() const { return fKind; }
    bool IsNumber() const { return fKind == Kind::Integer || fKind == Kind::Real || fKind == Kind::Boolean; }
    bool IsContainer() const { return fKind == Kind::Array || fKind == Kind::Dictionary; }

    // Scalars; each answers the empty or zero value for another kind, except
    // that the numeric kinds read as one another.
    const std::string& GetString() const;   // String and Data bytes
    int64_t GetInteger() const;             // a Real truncated towards zero
    double GetReal() const;
    bool GetBoolean() const;                // a number other than 0
    int64_t GetDate() const;

    // Containers: the number of entries (0 for a scalar).
    size_t Count() const;

    // Dictionaries.
    CPPropertyValue* Find(std::string_view key) const;
    // Stores value under key and answers it.
    CPPropertyValue* Set(std::string_view key, Owned value);
    bool Remove(std::string_view key);
    const Entries& GetEntries() const;

    // Arrays, 0-based.
    CPPropertyValue* At(size_t index) const;
    CPPropertyValue* Append(Owned value);
    bool RemoveAt(size_t index);
    const Items& GetItems() const;

    bool operator==(const CPPropertyValue& other) const;

private:
    explicit CPPropertyValue(Kind kind) : fKind(kind) {}

    Kind fKind;
    std::variant<std::monostate, std::string, int64_t, double, bool, Entries, Items> fValue;
};
