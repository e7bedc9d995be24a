// Geometry and colour values of the view toolkit: 16-bit rectangles and points
// with the origin at the top left, 16-bit colours, and the autoresize flags.
#pragma once

#include "core/CPRGBColor.h"

#include <cstdint>

struct Rect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    int16_t v = 0;
    int16_t h = 0;

    bool operator==(const Point&) const = default;
};

using RGBColor = CPRGBColor;

// A rectangle from an origin and a size, each value cut to 16 bits.
Rect CPMakeRect(int left, int top, int width, int height);
// Edges count as inside.
bool CPPointInRect(Point p, const Rect& r);

// Portable autoresize flags of panes.
enum : uint32_t {
    kCPTopFlexible = 0x01,
    kCPLeftFlexible = 0x02,
    kCPBottomFlexible = 0x04,
    kCPRightFlexible = 0x08,
    kCPWidthFollows = 0x10,
    kCPHeightFollows = 0x20,
};

// The platform's resizing mask, bit for bit as the toolkits of the system know it.
enum : uint32_t {
    kCPMaskMinXMargin = 1,
    kCPMaskWidthSizable = 2,
    kCPMaskMaxXMargin = 4,
    kCPMaskMinYMargin = 8,
    kCPMaskHeightSizable = 16,
    kCPMaskMaxYMargin = 32,
};

uint32_t CPAutoresizeToMask(uint32_t flags);
uint32_t CPMaskToAutoresize(uint32_t mask);

// Springs and struts: the new frame of a child with the given mask when its
// parent goes from oldWidth x oldHeight to newWidth x newHeight. The growth of
// each axis is shared evenly between the flexible parts of the child.
Rect CPAutoresizeFrame(uint32_t mask, const Rect& frame, int oldWidth, int oldHeight, int newWidth, int newHeight);
