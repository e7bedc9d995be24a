// The display ids of the main window and what each builds, generated from
// app/tables/QLMDisplayFactoryTable.tsv by tools/gen-display-table.py.
#pragma once

#include <cstdint>
#include <span>

enum class QLMDisplayDocument : uint8_t { application, group, account };
enum class QLMDisplayArgument : uint8_t { none, filter0, filterSheet, detail0, detail1, detail1Currency };

struct QLMDisplayRow {
    int16_t first;
    int16_t last;
    QLMDisplayDocument document;
    const char* className;
    // 0 for none.
    int16_t node;
    int16_t barFamily;
    // Empty without a bar.
    const char* barClass;
    int16_t accountsUse;
    // The web page shows its browser strip.
    bool toolbar;
    bool selectsGroup;
    QLMDisplayArgument argument;
    // help:<page>, doc:<file>, editions, sites, banks, support, shop, shoplogin; empty for none.
    const char* source;
};

std::span<const QLMDisplayRow> QLMDisplayRows();
// The row covering the id, or null: the id builds no display.
const QLMDisplayRow* QLMFindDisplayRow(int16_t displayId);
