// Every user-visible text, addressed by string list id and 1-based index.
#pragma once

#include "core/CPTypes.h"

// Writes text number index of list into out (256 bytes) and returns out;
// an unknown list, an index out of range or a hole gives the empty text.
StringPtr CPGetIndString(int16_t list, int16_t index, StringPtr out);

// The application's table (350..447, 500, 502..504, 600..665); other ids go
// to the class library's table.
StringPtr GetAppListString(int16_t list, int16_t index, StringPtr out);
// The class library's table (257..285).
StringPtr CPGetLibListString(int16_t list, int16_t index, StringPtr out);

// Run-time item texts of pop-up menus; false leaves out unchanged.
bool GetPopupItemText(int16_t popup, int16_t item, StringPtr out);

// Replaces the first "^digit" of text in place by value; a result above 255
// characters cuts the inserted value, never the text that followed it.
void CPReplaceParam(StringPtr text, char digit, ConstStringPtr value);
// "^1" by value1, then "^2" by value2.
void CPReplaceCaretParams(StringPtr text, ConstStringPtr value1, ConstStringPtr value2);
