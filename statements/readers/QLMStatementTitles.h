// The layouts' header titles, each with the comparison its reader makes
// (generated from statements/tables/), and the tests of a field against them.
#pragma once

#include "statements/readers/QLMStatementReader.h"
#include "statements/tables/QLMStatementTitleLists.h"

#include <span>

// kWindowsOrRaw: the field passes converted or as it stands (a file saved
// in Mac Roman matches too).
enum class QLMTitleConversion : uint8_t { kRaw, kTrim, kWindows, kWindowsTrim, kWindowsOrRaw, kUTF8Trim, kUTF16 };
enum class QLMTitleMatch : uint8_t { kExact, kLoose, kPrefix, kLoosePrefix };

struct QLMStatementTitle {
    const char* bytes;
    uint8_t length;
    QLMTitleConversion conversion;
    QLMTitleMatch match;
};

std::span<const QLMStatementTitle> QLMStatementTitles(QLMTitleList list);

// Whether the field's text passes one title's test; the field is left as read.
bool QLMTitleMatches(ConstStringPtr text, const QLMStatementTitle& title);
// The 1-based place of the first title of the list the text passes, 0: none.
int QLMTitleFound(ConstStringPtr text, QLMTitleList list);
// Inner fields (neither report), one a title of the list, in its order.
bool QLMInnerTitles(CPFormattedStream& stream, QLMTitleList list);
// The list's titles, the last ending the record (atEnd refused when
// lastNotAtEnd).
bool QLMTitleRecord(CPFormattedStream& stream, QLMTitleList list, bool lastNotAtEnd);
