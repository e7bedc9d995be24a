// The typed forms of an object-model property value: a text travels as its
// Mac Roman bytes, a number or a date as its bytes in host order, of the
// width of its field (2 for a 16-bit integer, 4 for a 32-bit integer or a
// date, 8 for an amount).
#pragma once

#include "core/CPTypes.h"
#include "storage/CPModelObject.h"

#include <string_view>

CPModelValue QLMModelText(std::string_view text);
CPModelValue QLMModelDouble(double value);
CPModelValue QLMModelDate(CPDate value);
CPModelValue QLMModelLong(int32_t value);
CPModelValue QLMModelShort(int16_t value);

// False, with out unchanged, when the value is not of that form.
bool QLMModelGetText(const CPModelValue& value, std::string& out);
bool QLMModelGetDouble(const CPModelValue& value, double& out);
bool QLMModelGetDate(const CPModelValue& value, CPDate& out);
bool QLMModelGetLong(const CPModelValue& value, int32_t& out);
bool QLMModelGetShort(const CPModelValue& value, int16_t& out);
