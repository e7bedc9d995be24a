// The operation list's command table, action texts and context menu order,
// generated from the data files of account/list/tables/.
#pragma once

#include <cstddef>
#include <cstdint>

// When a command is enabled; the selection words read the list view's selection.
enum QLMListEnabled : uint8_t {
    kQLMEnabledNever, kQLMEnabledAlways, kQLMEnabledRow, kQLMEnabledSeveral, kQLMEnabledOne,
    kQLMEnabledOperation, kQLMEnabledOneOperation, kQLMEnabledExpandable, kQLMEnabledCollapsible,
    kQLMEnabledCollapsedGroup, kQLMEnabledExpandedGroup, kQLMEnabledFound, kQLMEnabledClipboard,
    kQLMEnabledTitres, kQLMEnabledNotAllShown, kQLMEnabledUncleared, kQLMEnabledSplit, kQLMEnabledBase,
};
// What the check mark of a command shows.
enum QLMListMarked : uint8_t {
    kQLMMarkedNone, kQLMMarkedNever, kQLMMarkedSoldes, kQLMMarkedTotaux, kQLMMarkedPointage,
    kQLMMarkedReglement, kQLMMarkedGroups,
};

struct QLMListCommandRow {
    int32_t command;
    // UTF-8; null for a command no menu shows.
    const char* title;
    QLMListEnabled enabled;
    QLMListMarked marked;
    // An action class name, or the name of the list operation it runs; null: nothing.
    const char* performs;
    // The action made instead while the option key is held; null: none.
    const char* option;
};

// -1: the action gives its own texts.
struct QLMListActionTexts {
    const char* name;
    int16_t undoList;
    int16_t undoItem;
    int16_t redoList;
    int16_t redoItem;
};

enum QLMListMenuKind : uint8_t { kQLMListMenuCommand, kQLMListMenuSeparator, kQLMListMenuField };
struct QLMListMenuEntry {
    QLMListMenuKind kind;
    // The command, or the menu id of the field's sub-menu.
    int16_t value;
};

extern const QLMListCommandRow kQLMListCommands[];
extern const size_t kQLMListCommandCount;
extern const QLMListActionTexts kQLMListActionTexts[];
extern const size_t kQLMListActionTextsCount;
extern const QLMListMenuEntry kQLMListContextMenu[];
extern const size_t kQLMListContextMenuCount;
