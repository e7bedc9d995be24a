// The account view commands of the menus "Compte" and "Suivis", generated
// from mainwindow/compte/tables/QLMCompteViewCommands.tsv by
// tools/gen-compte-view-commands.py.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <span>

struct QLMCompteViewCommand {
    CPCommandID command;
    // 0 for none: the command is marked for no display.
    int16_t displayId;
    // False: the status is answered by the account display, the execution passed on.
    bool shows;
};

std::span<const QLMCompteViewCommand> QLMCompteViewCommands();
// The row of the command, or null.
const QLMCompteViewCommand* QLMFindCompteViewCommand(CPCommandID command);
