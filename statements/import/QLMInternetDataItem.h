// One line of an account's downloaded statement list, as kept in memory.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"

#include <cstdint>

struct QLMInternetDataItem {
    uint8_t done = 0;        // used or discarded: dropped at the next rewrite
    uint8_t archived = 0;    // card line of an outstanding statement already pointed
    uint8_t reserved = 0;
    uint8_t noMatch = 0;     // label was in "(" … ")"
    uint8_t markedAdded = 0; // card label was in "{" … "}"
    int32_t id = 0;          // byte position of the line in the list file
    OSType kind = 0;         // 'OPER' or 'ECCB'
    CPDate date = 0;
    double amount = 0;
    unsigned char reference[21] = {0};
    unsigned char label[129] = {0};
    unsigned char text2[129] = {0};
};

inline constexpr OSType kQLMOperationLine = 0x4F504552; // 'OPER'
inline constexpr OSType kQLMCardLine = 0x45434342;      // 'ECCB'

// Card numbers compared with blanks removed, any character that is not a
// digit matching any character in its place; lengths must agree.
bool QLMEqualCardNumbers(ConstStringPtr a, ConstStringPtr b);
