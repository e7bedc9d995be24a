/*
 * Rectangle arithmetic for panes: building rectangles, hit testing, translating autoresize flags
 * to the platform mask and back, and resizing a child's frame along with its parent. Horizontal
 * and vertical resizing run through the same one-axis helper, and the sizes are clamped before
 * they become a 16-bit rectangle.
 */
#include "ui/CPGeometry.h"

Rect CPMakeRect(int left, int top, int width, int height)
{
    return Rect{int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)};
}

bool CPPointInRect(Point p, const Rect& r)
{
    return p.h >= r.left && p.h <= r.right && p.v >= r.top && p.v <= r.bottom;
}

namespace {
struct FlagBit {
    uint32_t flag;
    uint32_t mask;
};
// Both converters walk this table, so they stay inverse on these bits and drop others;
// kCPTopFlexible | kCPWidthFollows (0x11) becomes 8 | 2 = 10.
constexpr FlagBit kFlagBits[] = {
    {kCPTopFlexible, kCPMaskMinYMargin},    {kCPLeftFlexible, kCPMaskMinXMargin},
    {kCPBottomFlexible, kCPMaskMaxYMargin}, {kCPRightFlexible, kCPMaskMaxXMargin},
    {kCPWidthFollows, kCPMaskWidthSizable}, {kCPHeightFollows, kCPMaskHeightSizable},
};

// One axis: the leading margin, the size and the trailing margin share the
// parent's growth when flexible.
void ResizeAxis(bool leadFlexible, bool sizeFlexible, bool trailFlexible, int& origin, int& size, int delta)
{
    const int parts = int(leadFlexible) + int(sizeFlexible) + int(trailFlexible);
    if (parts == 0 || delta == 0)
        return;
    // With delta 10 and three flexible parts, share is 3 and rest 1: origin moves by 4, size grows
    // by 3, and the trailing margin takes the last 3 without being stored.
    const int share = delta / parts;
    int rest = delta - share * parts;
    // The leftover of an uneven share goes to the first flexible part.
    if (leadFlexible) {
        origin += share + rest;
        rest = 0;
    }
    if (sizeFlexible)
        size += share + rest;
}
} // namespace

uint32_t CPAutoresizeToMask(uint32_t flags)
{
    uint32_t mask = 0;
    for (const FlagBit& b : kFlagBits)
        if (flags & b.flag)
            mask |= b.mask;
    return mask;
}

uint32_t CPMaskToAutoresize(uint32_t mask)
{
    uint32_t flags = 0;
    for (const FlagBit& b : kFlagBits)
        if (mask & b.mask)
            flags |= b.flag;
    return flags;
}

Rect CPAutoresizeFrame(uint32_t mask, const Rect& frame, int oldWidth, int oldHeight, int newWidth, int newHeight)
{
    int x = frame.left;
    int w = frame.Width();
    int y = frame.top;
    int h = frame.Height();
    ResizeAxis(mask & kCPMaskMinXMargin, mask & kCPMaskWidthSizable, mask & kCPMaskMaxXMargin, x, w,
               newWidth - oldWidth);
    ResizeAxis(mask & kCPMaskMinYMargin, mask & kCPMaskHeightSizable, mask & kCPMaskMaxYMargin, y, h,
               newHeight - oldHeight);
    // A shrinking parent can push the size below zero, which would put the right edge before the
    // left one.
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    return CPMakeRect(x, y, w, h);
}
