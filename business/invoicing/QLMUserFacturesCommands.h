// The commands of the sales-document list and when each is enabled; the
// rows come from tables/QLMUserFacturesCommands.tsv.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <span>

// The toolbar's pull-downs: the enclosure and note actions, the selections, colours and clients.
enum : CPCommandID {
    kQLMFacturesEnclosureMenu = 6150,
    kQLMFacturesNoteMenu = 6155,
    kQLMFacturesSearchMenu = 6158,
    kQLMFacturesColorsMenu = 6159,
    kQLMFacturesClientsMenu = 6160,
};

enum class QLMFacturesEnabled : uint8_t { kNever, kAlways, kSelection, kOneSelected, kClipboard, kFound, kLimited, kStage };

struct QLMFacturesCommandRow {
    int32_t first;
    int32_t last;
    QLMFacturesEnabled enabled;
};

// In command order, ranges apart.
std::span<const QLMFacturesCommandRow> QLMFacturesCommandRows();
