// A key as command handlers receive it: the portable character code (a Mac
// Roman byte or one of the special codes) and the portable modifier bits.
#pragma once

#include <cstdint>

// Special codes of the keys that type no character.
enum : int16_t {
    kCPKeyHome = 1,
    kCPKeyEnd = 4,
    kCPKeyDelete = 8,
    kCPKeyPageUp = 11,
    kCPKeyPageDown = 12,
    kCPKeyLeft = 28,
    kCPKeyRight = 29,
    kCPKeyUp = 30,
    kCPKeyDown = 31,
    // The key that opens the menu of what has the focus, as a right click on it (the menu key, Shift+F10).
    kCPKeyContextMenu = 16,
};

struct CPKeyEvent {
    int16_t charCode = 0;
    uint16_t modifiers = 0;
};
