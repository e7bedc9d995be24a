// The internet reconciliation's command table, generated from
// statements/tables/QLMCompteTelCommands.tsv: when each command is enabled,
// what its mark shows, what it performs.
#pragma once

#include <cstddef>
#include <cstdint>

enum QLMTelEnabled : uint8_t {
    kQLMTelEnabledAlways, kQLMTelEnabledLine, kQLMTelEnabledRow, kQLMTelEnabledLineRowNormal,
    kQLMTelEnabledPointable, kQLMTelEnabledPointableOneRow, kQLMTelEnabledCardsNotPointing,
    kQLMTelEnabledCardsLineOrPointing, kQLMTelEnabledFilterDate, kQLMTelEnabledConsultingLine,
};
enum QLMTelMarked : uint8_t {
    kQLMTelMarkedNone, kQLMTelMarkedConsulting, kQLMTelMarkedPointing, kQLMTelMarkedNoMatch,
    kQLMTelMarkedMarkedAdded, kQLMTelMarkedOwner,
};

struct QLMTelCommandRow {
    int32_t command;
    // UTF-8; null for a command no menu names.
    const char* title;
    QLMTelEnabled enabled;
    QLMTelMarked marked;
    // The action class posted or the module's operation run; null: nothing here.
    const char* performs;
    // kind=N, direct=true/false, beep, page=N; null: none.
    const char* argument;
};

extern const QLMTelCommandRow kQLMTelCommands[];
extern const size_t kQLMTelCommandCount;

// The row of a command; null when the module does not answer it.
const QLMTelCommandRow* QLMFindTelCommand(int64_t command);
