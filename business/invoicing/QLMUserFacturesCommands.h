// The commands of the sales-document list and when each is enabled; the
// rows come from tables/QLMUserFacturesCommands.tsv.
#pragma once

#include "core/CPTypes.h"

#include <span>

enum class QLMFacturesEnabled : uint8_t { kNever, kAlways, kSelection, kOneSelected, kClipboard, kFound, kLimited };

struct QLMFacturesCommandRow {
    int32_t first;
    int32_t last;
    QLMFacturesEnabled enabled;
};

// In command order, ranges apart.
std::span<const QLMFacturesCommandRow> QLMFacturesCommandRows();
