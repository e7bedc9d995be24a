// The spreading dialog (definition 1301) of the operation list: from which
// date, how often and in how many instalments one operation is spread.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMEchelonnementDialog : public CPDialog {
public:
    QLMEchelonnementDialog();
    ~QLMEchelonnementDialog() override;
    // unit: 3 days to 7 years. All four are written back on OK only.
    bool Run(CPDate& date, int16_t& interval, uint8_t& unit, int16_t& count);
};

bool QLMRunEchelonnementDialog(CPDate& date, int16_t& interval, uint8_t& unit, int16_t& count);
