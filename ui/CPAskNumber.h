// Questions for one whole number, in the small dialog 901: the prompt, a
// field holding the caller's value with its text selected, "OK" and
// "Annuler". A refused value keeps the dialog open with the field's message.
#pragma once

#include "core/CPTypes.h"

// True when closed with "OK"; value then holds the typed number, else it is unchanged.
bool CPAskNumber(ConstStringPtr prompt, int32_t& value);
bool CPAskNumberFromList(int16_t list, int16_t index, int32_t& value);
bool CPAskNumberInRange(ConstStringPtr prompt, int32_t& value, int32_t minimum, int32_t maximum);
bool CPAskNumberInRangeFromList(int16_t list, int16_t index, int32_t& value, int32_t minimum, int32_t maximum);
