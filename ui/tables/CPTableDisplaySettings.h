// What a table view shows and how: header and cell sizes with the limits
// the user may drag them to, the value lines shown per cell, the font and
// three options. Documents keep the same fields as a stored record; the
// application's table view copies between the two.
#pragma once

#include <cstdint>

struct CPTableDisplaySettings {
    int16_t columnHeaderHeight = 20;
    int16_t lineHeaderWidth = 120;
    int16_t columnWidth = 100;
    int16_t lineHeight = 20;
    int16_t columnHeaderMin = 10;
    int16_t lineHeaderMin = 20;
    int16_t columnWidthMin = 20;
    int16_t lineHeightMin = 10;
    int16_t columnHeaderMax = 80;
    int16_t lineHeaderMax = 300;
    int16_t columnWidthMax = 150;
    int16_t lineHeightMax = 60;
    int16_t valueLines = 1;
    uint16_t fontNumber = 0;
    uint16_t fontSize = 12;
    bool separators = false;
    bool lineSymbols = true;
    bool swapped = false;

    bool operator==(const CPTableDisplaySettings&) const = default;
};
