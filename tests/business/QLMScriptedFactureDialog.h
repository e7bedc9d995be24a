// The sales-document editor (dialog 1504) worked by a script of item hits, as the user's clicks would give them.
#pragma once

#include "business/invoicing/QLMFactureDialogClass.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPDialogTextItem.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

class QLMScriptedFactureDialog : public QLMFactureDialogClass {
public:
    using QLMFactureDialogClass::QLMFactureDialogClass;
    using Step = std::function<int16_t(QLMScriptedFactureDialog&)>;
    int16_t WaitForAction() override
    {
        // Out of steps: a dialog that would not close.
        if (steps.empty())
            throw std::runtime_error("the editor stays open");
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(*this);
    }
    std::string Title() const
    {
        Str255 title;
        GetTitle(title);
        return CPMacRomanBytesToUTF8(std::string(CPPStringView(title)));
    }
    std::string Text(int16_t item) const
    {
        Str255 text;
        static_cast<CPDialogTextItem*>(GetItem(item))->GetText(text);
        return CPMacRomanBytesToUTF8(std::string(CPPStringView(text)));
    }
    std::deque<Step> steps;
};
