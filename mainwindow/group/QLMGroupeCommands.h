// The commands of the "Groupe" menu and its submenus that every group display
// answers, generated from mainwindow/group/tables/QLMGroupeCommands.tsv by
// tools/gen-groupe-commands.py.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <span>

struct QLMGroupeCommand {
    // group: enabled with a group; tva: with a group that reports VAT support; none: not answered.
    enum Status : uint8_t { group, always, tva, disabled, none };
    // pass: the execution is not answered here.
    enum Execution : uint8_t { show, nothing, pass };
    CPCommandID command;
    // The display shown; 0 for none.
    int16_t displayId;
    // The displays while which the command is marked; all 0: the mark is left as it is.
    int16_t marks[3];
    Status status;
    Execution execution;
};

std::span<const QLMGroupeCommand> QLMGroupeCommands();
// The row of the command, or null.
const QLMGroupeCommand* QLMFindGroupeCommand(CPCommandID command);

class QLMMainWindow;
// The row's status in that window (enabled with a group, or as the row says; marked while one of its
// displays shows); false for a row that answers none.
bool QLMGroupeCommandStatus(const QLMMainWindow& window, const QLMGroupeCommand& row, bool& enabled, bool& marked);
// Whether the row's execution shows a display the factory builds.
bool QLMShowsGroupeDisplay(const QLMGroupeCommand& row);
