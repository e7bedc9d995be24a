// The engine shared by every stored record kind: typed field handles over a
// record's byte image, and one field table a kind that drives the
// initial clearing, the byte flip and the conversions to and from a data format.
//
// A record in memory is its stored image in host byte order: the resource sets
// convert it in place, so the host form keeps the stored offsets (eight-byte
// values only two-byte aligned). Fields are therefore read and written through
// memcpy-based accessors, never through references into the bytes.
#pragma once

#include "core/CPDataFormat.h"
#include "core/CPRGBColor.h"
#include "core/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

using Montant = double;

// A currency code in reading order ("EUR "); four zero bytes mean none.
struct DeviseCode {
    unsigned char code[4] = {0, 0, 0, 0};

    static constexpr DeviseCode FromText(std::string_view text)
    {
        DeviseCode d;
        for (size_t i = 0; i < 4; ++i)
            d.code[i] = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        return d;
    }
    bool IsNone() const { return !code[0] && !code[1] && !code[2] && !code[3]; }
    friend bool operator==(const DeviseCode&, const DeviseCode&) = default;
};
using CPDeviseCode = DeviseCode;

struct CPPoint {
    int16_t v = 0;
    int16_t h = 0;
    friend bool operator==(const CPPoint&, const CPPoint&) = default;
};
struct CPRect {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const CPRect&, const CPRect&) = default;
};
struct PeriodRec {
    CPDate begin = 0;
    CPDate end = 0;
    friend bool operator==(const PeriodRec&, const PeriodRec&) = default;
};

// ---------------------------------------------------------------------------
// Field tables

enum class CPFieldType : uint8_t {
    kByte,   // one byte, never converted
    kShort,  // 16-bit, swapped
    kLong,   // 32-bit, swapped
    kDouble, // IEEE double, swapped as one 64-bit unit
    kDate,   // CPDate: date base, then 32-bit swap; 0 is never converted
    kText,   // length-prefixed text of `size` bytes: character set
    kDevise, // four code characters, never converted
    kRecord, // a nested record converted by its own layout
    kRaw,    // bytes converted by the record's hooks only (unions)
};

struct CPRecordLayout;

struct CPFieldDesc {
    const char* name;
    uint16_t offset;
    uint16_t size;  // size of one element
    uint16_t count; // elements laid one after the other
    CPFieldType type;
    bool isUnsigned; // a number read without a sign (taken from the handle's type)
    bool converted;  // false: the field deliberately stays as in memory
    const CPRecordLayout* nested = nullptr;
    // Passwords, keys, card numbers: kept as stored, never shown, logged or exported.
    bool secret = false;
};

// Exceptions that no table row can express: unions chosen by a code byte,
// partly converted arrays. Any hook may be null.
struct CPRecordHooks {
    void (*texts)(unsigned char* record, const CPDataFormat* format, bool toFormat) = nullptr;
    void (*flip)(unsigned char* record) = nullptr;
};

struct CPRecordLayout {
    const char* name;
    uint16_t size;
    std::span<const CPFieldDesc> fields;
    const CPRecordHooks* hooks = nullptr;
};

// Checks of a table that the compiler runs: fields in order, inside the
// record, without overlap, the two-byte alignment of every wider field.
constexpr bool CPCheckFieldTable(std::span<const CPFieldDesc> fields, size_t recordSize)
{
    size_t end = 0;
    for (const CPFieldDesc& f : fields) {
        if (f.offset < end || f.count == 0 || f.size == 0)
            return false;
        if ((f.size >= 2 && f.type != CPFieldType::kText && f.type != CPFieldType::kRaw &&
             f.type != CPFieldType::kRecord) && (f.offset & 1))
            return false;
        end = size_t(f.offset) + size_t(f.size) * f.count;
        if (end > recordSize)
            return false;
        switch (f.type) {
        case CPFieldType::kByte: if (f.size != 1) return false; break;
        case CPFieldType::kShort: if (f.size != 2) return false; break;
        case CPFieldType::kLong:
        case CPFieldType::kDate:
        case CPFieldType::kDevise: if (f.size != 4) return false; break;
        case CPFieldType::kDouble: if (f.size != 8) return false; break;
        default: break;
        }
    }
    return true;
}

// True when the bytes at offset belong to a secret field (nested records included):
// whatever describes or dumps a record prints no value there.
bool CPIsSecretOffset(const CPRecordLayout& layout, size_t offset);

// Generic routines over a layout; `record` is the record's byte image.
void CPClearRecord(const CPRecordLayout& layout, void* record);
// What the holder of a copy changed, over the record as it is held now: each field (a row of the table, whole)
// whose bytes in `mine` differ from those in `read`, the copy as it was taken, goes into `current`; the others stay
// as `current` holds them, as another window or command left them.
void CPMergeChangedFields(const CPRecordLayout& layout, const void* read, const void* mine, void* current);
void CPFlipRecord(const CPRecordLayout& layout, void* record);
void CPRecordToFormat(const CPRecordLayout& layout, void* record, const CPDataFormat* format);
void CPRecordFromFormat(const CPRecordLayout& layout, void* record, const CPDataFormat* format);
// The same over a copy of the layout's bytes at `source` (not overlapping `record`), read where
// they lie: converting a copy just written would wait on its stores.
void CPRecordFromFormatOf(const CPRecordLayout& layout, void* record, const void* source, const CPDataFormat* format);

// One text field converted in place, never running past its `size` bytes.
void CPConvertTextFieldToFormat(unsigned char* text, size_t size, const CPDataFormat* format);
void CPConvertTextFieldFromFormat(unsigned char* text, size_t size, const CPDataFormat* format);
// Swap helpers over unaligned bytes.
void CPSwapBytes16(unsigned char* p);
void CPSwapBytes32(unsigned char* p);
void CPSwapBytes64(unsigned char* p);

// ---------------------------------------------------------------------------
// Typed handles

// Bytes that only a record's hooks interpret (unions).
template <uint16_t N>
struct CPRawBytes {
    unsigned char bytes[N];
};

template <class T>
struct CPField {
    uint16_t offset;
};

template <uint16_t N>
struct CPText {
    uint16_t offset;
    static constexpr uint16_t kSize = N;
    // The most characters it keeps, after its length byte: what a field of it takes.
    static constexpr int16_t kLength = int16_t(N - 1);
};

template <class T, uint16_t Count>
struct CPFieldArray {
    uint16_t offset;
    static constexpr uint16_t kCount = Count;
    constexpr CPField<T> operator[](size_t i) const { return {uint16_t(offset + i * sizeof(T))}; }
};

template <uint16_t N, uint16_t Count>
struct CPTextArray {
    uint16_t offset;
    static constexpr uint16_t kCount = Count;
    constexpr CPText<N> operator[](size_t i) const { return {uint16_t(offset + i * N)}; }
};

// The byte image of a record of N bytes with its accessors.
template <uint16_t N>
struct CPRecordBytes {
    static constexpr uint16_t kSize = N;
    unsigned char fBytes[N];

    unsigned char* Bytes() { return fBytes; }
    const unsigned char* Bytes() const { return fBytes; }
    void Clear() { std::memset(fBytes, 0, N); }

    template <class T>
    T Get(CPField<T> f) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, fBytes + f.offset, sizeof(T));
        return v;
    }
    template <class T, class V>
    void Set(CPField<T> f, const V& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const T v = static_cast<T>(value);
        std::memcpy(fBytes + f.offset, &v, sizeof(T));
    }

    template <uint16_t S>
    StringPtr Text(CPText<S> f) { return fBytes + f.offset; }
    template <uint16_t S>
    ConstStringPtr Text(CPText<S> f) const { return fBytes + f.offset; }
    template <uint16_t S>
    std::string_view TextView(CPText<S> f) const
    {
        const unsigned char* p = fBytes + f.offset;
        return {reinterpret_cast<const char*>(p + 1), p[0] < S ? p[0] : size_t(S - 1)};
    }
    // Writes a text clipped to the field's S − 1 characters.
    template <uint16_t S>
    void SetText(CPText<S> f, std::string_view bytes)
    {
        const size_t n = bytes.size() < size_t(S - 1) ? bytes.size() : size_t(S - 1);
        fBytes[f.offset] = static_cast<unsigned char>(n);
        std::memcpy(fBytes + f.offset + 1, bytes.data(), n);
    }
    template <uint16_t S>
    void SetText(CPText<S> f, ConstStringPtr pstr)
    {
        SetText(f, std::string_view(reinterpret_cast<const char*>(pstr + 1), pstr[0]));
    }
};

// ---------------------------------------------------------------------------
// Field lists
//
// Each record kind writes its fields once, as a list macro QLM_FIELDS_<kind>(X)
// of rows
//     X(name, handle, offset, type, converted[, nested layout | CP_SECRET])
// expanded with CP_FIELD_HANDLE into the kind's handles and with CP_FIELD_ROW
// into its field table. The table's element size and count follow from the
// handle and the type: CPField<MontantSet> of kDouble is 3 doubles.
// Whatever else describes a field (display names, codes) attaches to it
// through its handle, `Kind::name`, so the list stays the one place a field is declared.

// A handle type whose template arguments hold a comma, kept as one column.
#define CP_TYPE(...) __VA_ARGS__
// The last column of a secret field: no nested layout, secret.
#define CP_SECRET nullptr, true
#define CP_FIELD_HANDLE(name, handle, offset, ...) static constexpr handle name{offset};
#define CP_FIELD_ROW(name, handle, offset, type, ...) \
    {#name, offset, CPRowSize<handle>(CPFieldType::type), CPRowCount<handle>(CPFieldType::type), \
     CPFieldType::type, CPHandleShape<handle>::kUnsigned, __VA_ARGS__},

// What every record kind offers beside its handles: its layout, its defaults, its conversion
// to and from a data format and its byte flip. The layout, the table and the defaults are the
// kind's own (its .inc file); the three conversions are the layout's, written once here.
#define CP_RECORD_FUNCTIONS(Kind) \
    extern const CPRecordLayout k##Kind##Layout; \
    inline const CPRecordLayout& CPLayoutOf(const Kind&) { return k##Kind##Layout; } \
    void Init##Kind(Kind& record); \
    void Kind##ToFormat(Kind& record, const CPDataFormat* format); \
    void Kind##FromFormat(Kind& record, const CPDataFormat* format); \
    void Flip##Kind(Kind& record);
#define CP_RECORD_FORMAT_FUNCTIONS(Kind) \
    void Kind##ToFormat(Kind& r, const CPDataFormat* format) { CPRecordToFormat(k##Kind##Layout, r.Bytes(), format); } \
    void Kind##FromFormat(Kind& r, const CPDataFormat* format) { CPRecordFromFormat(k##Kind##Layout, r.Bytes(), format); } \
    void Flip##Kind(Kind& r) { CPFlipRecord(k##Kind##Layout, r.Bytes()); }

// The bytes of one element a handle addresses, and how many elements.
template <class H>
struct CPHandleShape;
template <class T>
struct CPHandleShape<CPField<T>> {
    static constexpr size_t kElement = sizeof(T), kCount = 1;
    static constexpr bool kUnsigned = std::is_integral_v<T> && std::is_unsigned_v<T>;
};
template <uint16_t N>
struct CPHandleShape<CPText<N>> {
    static constexpr size_t kElement = N, kCount = 1;
    static constexpr bool kUnsigned = false;
};
template <class T, uint16_t Count>
struct CPHandleShape<CPFieldArray<T, Count>> {
    static constexpr size_t kElement = sizeof(T), kCount = Count;
    static constexpr bool kUnsigned = std::is_integral_v<T> && std::is_unsigned_v<T>;
};
template <uint16_t N, uint16_t Count>
struct CPHandleShape<CPTextArray<N, Count>> {
    static constexpr size_t kElement = N, kCount = Count;
    static constexpr bool kUnsigned = false;
};

// A table row's element size: the type's own width, or the handle's element.
template <class H>
consteval uint16_t CPRowSize(CPFieldType type)
{
    switch (type) {
    case CPFieldType::kByte: return 1;
    case CPFieldType::kShort: return 2;
    case CPFieldType::kLong:
    case CPFieldType::kDate:
    case CPFieldType::kDevise: return 4;
    case CPFieldType::kDouble: return 8;
    default: return uint16_t(CPHandleShape<H>::kElement);
    }
}

template <class H>
consteval uint16_t CPRowCount(CPFieldType type)
{
    const size_t bytes = CPHandleShape<H>::kElement * CPHandleShape<H>::kCount;
    if (bytes % CPRowSize<H>(type) != 0)
        throw "the field's bytes are not a whole number of elements of its type";
    return uint16_t(bytes / CPRowSize<H>(type));
}

// The four routines of a record kind R, generated for every kind:
//   void InitR(R&); void RToFormat(R&, const CPDataFormat*);
//   void RFromFormat(R&, const CPDataFormat*); void FlipR(R&);
