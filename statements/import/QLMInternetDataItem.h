// One line of an account's downloaded statement list, as kept in memory.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// A line's label or second text: a length-prefixed string of at most 128
// characters kept in its own length, so that a list of many lines holds no
// empty room (a fixed buffer made three quarters of a large import's memory).
class QLMLineText {
public:
    static constexpr unsigned kCapacity = 128;
    QLMLineText() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): read wherever a length-prefixed string is.
    operator ConstStringPtr() const { return reinterpret_cast<ConstStringPtr>(fBytes.c_str()); }
    unsigned char operator[](size_t i) const { return i < fBytes.size() ? static_cast<unsigned char>(fBytes[i]) : 0; }
    // The first bytes of the text, cut at the capacity.
    void Assign(const unsigned char* text, size_t length)
    {
        length = std::min<size_t>(length, kCapacity);
        fBytes.clear();
        if (length == 0)
            return;
        fBytes.reserve(length + 1);
        fBytes.push_back(static_cast<char>(length));
        fBytes.append(reinterpret_cast<const char*>(text), length);
    }
    void Assign(ConstStringPtr pascal) { Assign(pascal + 1, pascal[0]); }
    void Assign(std::string_view text) { Assign(reinterpret_cast<const unsigned char*>(text.data()), text.size()); }
    // Each byte through the function, in place.
    template <typename F> void Transform(F f)
    {
        for (size_t i = 1; i < fBytes.size(); ++i)
            fBytes[i] = static_cast<char>(f(static_cast<unsigned char>(fBytes[i])));
    }
    bool operator==(const QLMLineText& other) const { return fBytes == other.fBytes; }

private:
    std::string fBytes; // empty, or the length byte and the characters
};

struct QLMInternetDataItem {
    uint8_t done = 0;        // used or discarded: dropped at the next rewrite
    uint8_t archived = 0;    // card line of an outstanding statement already pointed
    uint8_t reserved = 0;
    uint8_t noMatch = 0;     // label was in "(" … ")"
    uint8_t markedAdded = 0; // card label was in "{" … "}"
    int32_t id = 0;          // byte position of the line in the list file
    OSType kind = 0;         // 'OPER' or 'ECCB'
    CPDate date = 0;
    double amount = 0;
    unsigned char reference[21] = {0};
    QLMLineText label;
    QLMLineText text2;
};

inline constexpr OSType kQLMOperationLine = 0x4F504552; // 'OPER'
inline constexpr OSType kQLMCardLine = 0x45434342;      // 'ECCB'

// Card numbers compared with blanks removed, any character that is not a
// digit matching any character in its place; lengths must agree.
bool QLMEqualCardNumbers(ConstStringPtr a, ConstStringPtr b);

// The shown lines as a sequence of the lines they stand for, in their own
// order: a list of positions into the lines, so that showing a line costs
// no copy of it. Made from the lines alone, every line in its place.
class QLMShownLines {
public:
    QLMShownLines(const std::vector<QLMInternetDataItem>& lines, const std::vector<int32_t>& order)
        : fLines(lines), fOrder(&order)
    {
    }
    // NOLINTNEXTLINE(google-explicit-constructor): a plain list of lines is shown as it stands.
    QLMShownLines(const std::vector<QLMInternetDataItem>& lines) : fLines(lines) {}

    size_t size() const { return fOrder ? fOrder->size() : fLines.size(); }
    bool empty() const { return size() == 0; }
    const QLMInternetDataItem& operator[](size_t i) const
    {
        return fOrder ? fLines[size_t((*fOrder)[i])] : fLines[i];
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QLMInternetDataItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const QLMInternetDataItem*;
        using reference = const QLMInternetDataItem&;
        const_iterator(const QLMShownLines* lines, size_t i) : fShown(lines), fIndex(i) {}
        reference operator*() const { return (*fShown)[fIndex]; }
        pointer operator->() const { return &(*fShown)[fIndex]; }
        const_iterator& operator++()
        {
            ++fIndex;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return fIndex == other.fIndex; }

    private:
        const QLMShownLines* fShown;
        size_t fIndex;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    const std::vector<QLMInternetDataItem>& fLines;
    const std::vector<int32_t>* fOrder = nullptr;
};
