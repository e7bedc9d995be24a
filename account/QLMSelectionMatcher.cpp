/*
 * Holds one program-wide matcher pointer, null until set, which a caller can swap and later
 * restore.
 */
#include "account/QLMSelectionMatcher.h"

namespace {
QLMSelectionMatcher* gMatcher = nullptr;
}

QLMSelectionMatcher* QLMSetSelectionMatcher(QLMSelectionMatcher* matcher)
{
    QLMSelectionMatcher* previous = gMatcher;
    gMatcher = matcher;
    return previous;
}

QLMSelectionMatcher* QLMGetSelectionMatcher() { return gMatcher; }
