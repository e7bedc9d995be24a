// The segments of the group's display families' bars, generated from
// app/tables/QLMSegmentBars.tsv by tools/gen-segment-bars.py: one row a
// segment, a bar's rows together in segment order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct QLMSegmentBarRow {
    const char* barClass;
    int16_t family;
    // The display of the family id itself.
    int16_t defaultDisplay;
    // UTF-8.
    const char* title;
    int16_t display;
};

std::span<const QLMSegmentBarRow> QLMSegmentBarRows();
// The rows of one bar class, in segment order; empty for a bar of no row.
std::span<const QLMSegmentBarRow> QLMSegmentBar(std::string_view barClass);
