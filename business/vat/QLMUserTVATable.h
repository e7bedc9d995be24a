// The VAT return as a table: one row per box of the return shown, one
// column per period of the module, and in each cell up to three values
// (found, declared or projected, running difference). The boxes are fixed
// (29 of them, string list 630); the rate rows and the overseas rows show
// only when asked for or when some overseas amount exists.
#pragma once

#include "core/CPBroadcaster.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserTiersRecords.h"
#include "ui/tables/CPTable.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/QLMTableBuffer.h"

class QLMUserPreferences;
class QLMUserTVA;
struct QLMCalculTVAItem;

enum : int16_t {
    kTVABoxTauxNormal = 9,
    kTVABoxTauxReduit = 12,
    kTVABoxTotalPercue = 19,
    kTVABoxCredit = 22,
    kTVABoxAReverser = 26,
    kTVABoxCount = 29,
};

// The value kinds of a cell.
enum : int16_t { kTVAFound = 1, kTVADeclared = 2, kTVARunning = 3 };

// Rows shown and the box of a row (1-based), and back (0: the box is hidden).
int16_t QLMCountTVARows(const QLMUserCalculTVAPrefs& settings, bool hasDomAmounts);
int16_t QLMTVABoxOfRow(const QLMUserCalculTVAPrefs& settings, bool hasDomAmounts, int16_t row);
int16_t QLMTVARowOfBox(const QLMUserCalculTVAPrefs& settings, bool hasDomAmounts, int16_t box);
// A box's amount in a return; the rate boxes give VAT × 100 / base (0 for
// the running differences and for a zero base).
double QLMTVABoxValue(const DeclarationTVA& declaration, int16_t box, bool isRunning);
bool QLMIsTVABoxBold(int16_t box);
bool QLMIsTVABoxGroupStart(int16_t box);
// Values per period: found, then declared, then running, as the settings show them.
int16_t QLMCountTVAValues(const QLMUserCalculTVAPrefs& settings);
// The value kind of value line k.
int16_t QLMTVAValueKind(const QLMUserCalculTVAPrefs& settings, int16_t k);

class QLMUserTVATable : public CPTable, public CPListener {
public:
    QLMUserTVATable(QLMUserPreferences& group, QLMUserTVA& module);
    ~QLMUserTVATable() override;

    void GetDefaultFormat(int16_t& decimals, bool& grouping) const override;
    void GetCellText(int16_t line, int16_t column, int16_t k, StringPtr text, RGBColor* colour, uint8_t* style,
                     uint8_t* align) override;
    double GetCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                        uint8_t* align) override;
    void GetCellMarkText(int16_t k, StringPtr text, RGBColor* colour) override;
    unsigned char GetCellMarkChar(int16_t k, RGBColor* colour) override;
    double ComputeCellValue(int16_t line, int16_t column, int16_t k, RGBColor* colour, uint8_t* style,
                            uint8_t* align) override;
    // The detail filter of the cell's box and period, handed over; null for a box without detail.
    CPCellViewer* GetCellViewer(int16_t line, int16_t column, int16_t k, bool flag) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    QLMUserPreferences& fGroup;
    QLMUserTVA& fModule;
    QLMTableBuffer fBuffer;
};

class QLMUserTVATopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// The periods, titled by the module; the title's style says whether the
// period is declared (1), projected (2) or both (3).
class QLMUserTVAColumns : public CPTableHeader {
public:
    QLMUserTVAColumns(CPTable* table, QLMUserTVA& module);
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    uint8_t GetItemStyle(int16_t index) const;

private:
    QLMUserTVA& fModule;
};

// The boxes shown; group starts drawn as separators.
class QLMUserTVARows : public CPTableHeader {
public:
    QLMUserTVARows(CPTable* table, QLMUserTVA& module);
    int16_t CountItems() override;
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* isExtra, RGBColor* colour) override;
    bool HasSeparator(int16_t index) override;
    bool IsBold(int16_t index) const;

private:
    QLMUserTVA& fModule;
};
