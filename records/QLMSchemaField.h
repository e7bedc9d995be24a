// Field table rows of the record schemas, taken from the records' field
// handles: the handle gives the offset and the size, the row adds the field
// code and the schema type. 'date' and 'long' values are declared with 8
// bytes, names shown for a 16-bit id with 256, as every schema declares them.
#pragma once

#include "records/CPRecordLayout.h"
#include "storage/CPDataStructure.h"

constexpr int32_t QLMDeclaredSize(OSType type, int32_t bytes)
{
    if (type == kCPFieldDate || type == kCPFieldLong)
        return 8;
    if (type == kCPFieldPStr)
        return 256;
    return bytes;
}

template <class T>
constexpr CPSchemaField QLMSchemaField(const char (&code)[5], OSType type, CPField<T> f)
{
    return {CPFourCC(code), type, f.offset, QLMDeclaredSize(type, int32_t(sizeof(T))), int32_t(sizeof(T))};
}

template <uint16_t N>
constexpr CPSchemaField QLMSchemaField(const char (&code)[5], OSType type, CPText<N> f)
{
    return {CPFourCC(code), type, f.offset, N, N};
}

template <class T, uint16_t C>
constexpr CPSchemaField QLMSchemaField(const char (&code)[5], OSType type, CPFieldArray<T, C> f)
{
    return {CPFourCC(code), type, f.offset, QLMDeclaredSize(type, int32_t(sizeof(T) * C)), int32_t(sizeof(T) * C)};
}

// A field declared with fewer bytes than its handle holds (only they are touched).
template <class Handle>
constexpr CPSchemaField QLMSchemaField(const char (&code)[5], OSType type, Handle f, int32_t size)
{
    return {CPFourCC(code), type, f.offset, size, size};
}

// The handle of a field of a nested record.
template <class O, class I>
constexpr CPField<I> QLMNested(CPField<O> outer, CPField<I> inner)
{
    return {uint16_t(outer.offset + inner.offset)};
}

// A field the record does not hold (kept by another document, or computed).
constexpr CPSchemaField QLMOutsideField(const char (&code)[5], OSType type, int32_t offset, int32_t size)
{
    return CPOutsideField(CPFourCC(code), type, offset, size);
}
