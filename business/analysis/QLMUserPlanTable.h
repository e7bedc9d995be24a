// The chart of accounts as a table: a row per item of the module, the
// group's column then one per account of kind 18. A cell shows the number
// of the row's record in that column ("?" when empty, "-" when the record
// is missing there or the account is not open), red when the record differs
// from the group's in anything but the number, italic for a category kept
// out of the exports.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/QLMTableBuffer.h"

class QLMUserPreferences;
class QLMUserPlan;

class QLMUserPlanTable : public CPTable, public CPListener {
public:
    QLMUserPlanTable(QLMUserPreferences& group, QLMUserPlan& module);
    ~QLMUserPlanTable() override;

    void GetDefaultFormat(int16_t& decimals, bool& grouping) const override;
    void PrepareLine(int16_t line) override;
    void PrepareTotalLine(int16_t line) override { PrepareLine(line); }
    void GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                     uint8_t* align) override;
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    // Opening a cell edits it; there is no detail list.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool flag) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    QLMUserPreferences& fGroup;
    QLMUserPlan& fModule;
    int16_t fLine = 0; // the row being filled
    QLMTableBuffer fBuffer;
};

class QLMUserPlanTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// The group's name, then the file name of each account of kind 18.
class QLMUserPlanColumns : public CPTableHeader {
public:
    QLMUserPlanColumns(CPTable* table, QLMUserPreferences& group, QLMUserPlan& module);
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    bool HasSeparator(int16_t index) override { return index == 2; }

private:
    QLMUserPreferences& fGroup;
    QLMUserPlan& fModule;
};

// The items' names, title rows bold and under a separator.
class QLMUserPlanRows : public CPTableHeader {
public:
    QLMUserPlanRows(CPTable* table, QLMUserPreferences& group, QLMUserPlan& module);
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    bool HasSeparator(int16_t index) override;
    bool IsBold(int16_t index) const;

private:
    QLMUserPreferences& fGroup;
    QLMUserPlan& fModule;
};
