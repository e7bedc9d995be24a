// What the account assistants share: their texts, from the string lists or
// written here where the lists have none, and the step headings.
#pragma once

#include "core/CPPString.h"
#include "core/CPTypes.h"

#include <string_view>

// A text of the program written in UTF-8, as a Pascal string (256 bytes).
StringPtr QLMAssistantText(std::string_view utf8, StringPtr out);
CPPString QLMAssistantString(std::string_view utf8);
// The first "^1" replaced by the step, then the first "^2" by the count.
StringPtr QLMAssistantStepHeading(ConstStringPtr pattern, int16_t step, int16_t count, StringPtr out);
// The text with "^1" replaced by value.
StringPtr QLMAssistantReplace(ConstStringPtr pattern, ConstStringPtr value, StringPtr out);
