// The caption of a display's period ("Période du 01/01/26 au 31/12/26"),
// in grey; the display updates it after each change of its period. Where its
// room holds the caption in no two lines, it shows the two dates alone, one a
// line, smaller where they need it; a date is drawn whole or, where even its
// smallest size does not fit, cut at its end with "…".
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
    // The room its dates take alone at their smallest size.
    int16_t GetLeastWidth();
    void SetFontSize(int16_t points, bool sizeToFit) override;
    // The room changed: the caption is chosen again for it.
    void HookFrameChanged(int16_t width, int16_t height) override;

private:
    const CPPeriod& fPeriod;
    const int16_t fHeight;
    int16_t fFontSize = 12;
    bool fUpdating = false;
};
