// What a picture of the screen shows, for the tests that read what is drawn:
// the strong colours and the dark ink of a part of it, and its columns of ink.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <utility>
#include <vector>

// How many pixels are of a strong green, red or yellow, and how many dark.
struct QLMDrawnInk {
    int green = 0, red = 0, yellow = 0, dark = 0;
};

inline QLMDrawnInk QLMInkIn(const QImage& image, const QRect& area)
{
    QLMDrawnInk ink;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.value() < 110) {
                ++ink.dark;
                continue;
            }
            if (c.hsvSaturation() < 110)
                continue;
            const int hue = c.hsvHue();
            if (hue >= 100 && hue <= 170)
                ++ink.green;
            else if (hue <= 15 || hue >= 345)
                ++ink.red;
            else if (hue >= 30 && hue <= 55)
                ++ink.yellow;
        }
    return ink;
}

// The columns of ink of a band of an image, left to right, x0 added: runs of
// dark pixels that gaps of fewer than 7 pixels (a blank between words, a
// thousands separator) do not break.
inline std::vector<std::pair<int, int>> QLMInkColumns(const QImage& image, const QRect& band, int x0)
{
    std::vector<std::pair<int, int>> columns;
    const QRect inside = band.intersected(image.rect());
    int gap = 1000;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        bool ink = false;
        for (int y = inside.top(); y <= inside.bottom() && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 128;
        if (!ink) {
            ++gap;
            continue;
        }
        if (gap >= 7 || columns.empty())
            columns.push_back({x0 + x, x0 + x});
        columns.back().second = x0 + x;
        gap = 0;
    }
    return columns;
}
