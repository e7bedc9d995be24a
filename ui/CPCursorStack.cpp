/*
 * Keeps the cursor kinds in one vector shared by all callers, so each push needs a pop of its own.
 */
#include "ui/CPCursorStack.h"

#include "ui/CPPeerFactory.h"

#include <vector>

namespace {
std::vector<int16_t>& Stack()
{
    static std::vector<int16_t> stack;
    return stack;
}
} // namespace

void CPPushCursor(int16_t kind)
{
    Stack().push_back(kind);
    CPSetCursor(kind);
}

void CPPopCursor()
{
    if (!Stack().empty())
        Stack().pop_back();
    CPSetCursor(Stack().empty() ? int16_t(1) : Stack().back());
}
