// The caption of a display's period ("Période du 01/01/26 au 31/12/26"),
// in grey; the display updates it after each change of its period.
#pragma once

#include "ui/CPTextField.h"

class CPPeriod;

class CPMainWindowPeriodStaticText : public CPStaticText {
public:
    // The period is the display's.
    CPMainWindowPeriodStaticText(const CPPeriod& period, CPCommandHandler* handler, CPBroadcaster* owner,
                                 CPCommandID command, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                 int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                 ConstStringPtr text);

    void UpdateText();

private:
    const CPPeriod& fPeriod;
};
