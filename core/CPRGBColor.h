// A colour of three 16-bit components, as records store it and views draw it.
#pragma once

#include <cstdint>

struct CPRGBColor {
    uint16_t red = 0, green = 0, blue = 0;
    friend bool operator==(const CPRGBColor&, const CPRGBColor&) = default;
};
