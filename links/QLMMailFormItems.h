// What the mail dialogs' items share: the text size 12 of every item, and
// texts written in UTF-8 in the code handed to the items as Mac Roman.
#pragma once

#include "ui/CPFormViewItemsArranger.h"
#include "ui/CPPlatformValues.h"

#include <string_view>

constexpr int16_t kQLMMailTextSize = 12;

struct QLMMailLabel {
    explicit QLMMailLabel(std::string_view utf8) { CPPlatformToPString(utf8, text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};

template <class Control>
Control* QLMMailSized(Control* control)
{
    control->SetFont(false, kQLMMailTextSize, false);
    return control;
}
