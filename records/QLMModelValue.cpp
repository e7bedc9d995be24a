/*
 * Packs typed values into CPModelValue, as a string for text and a byte vector for the rest, and
 * unpacks them after checking form and size.
 */
#include "records/QLMModelValue.h"

#include <cstring>
#include <vector>

namespace {

template <class T>
CPModelValue Bytes(T value)
{
    // Exactly sizeof(T) bytes, since FromBytes refuses any other length.
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Among byte values the size is the only check: a 4-byte date also reads as a long, while a 2-byte
// short is refused as either. On false, out is not touched.
template <class T>
bool FromBytes(const CPModelValue& value, T& out)
{
    const auto* bytes = std::get_if<std::vector<unsigned char>>(&value);
    if (!bytes || bytes->size() != sizeof(T))
        return false;
    std::memcpy(&out, bytes->data(), sizeof(T));
    return true;
}

} // namespace

CPModelValue QLMModelText(std::string_view text) { return std::string(text); }
CPModelValue QLMModelDouble(double value) { return Bytes(value); }
CPModelValue QLMModelDate(CPDate value) { return Bytes(value); }
CPModelValue QLMModelLong(int32_t value) { return Bytes(value); }
CPModelValue QLMModelShort(int16_t value) { return Bytes(value); }

bool QLMModelGetText(const CPModelValue& value, std::string& out)
{
    const auto* text = std::get_if<std::string>(&value);
    if (!text)
        return false;
    out = *text;
    return true;
}

bool QLMModelGetDouble(const CPModelValue& value, double& out) { return FromBytes(value, out); }
bool QLMModelGetDate(const CPModelValue& value, CPDate& out) { return FromBytes(value, out); }
bool QLMModelGetLong(const CPModelValue& value, int32_t& out) { return FromBytes(value, out); }
bool QLMModelGetShort(const CPModelValue& value, int16_t& out) { return FromBytes(value, out); }
