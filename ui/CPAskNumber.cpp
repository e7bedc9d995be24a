/*
 * Asks for a whole number in a dialog. The public functions, with or without limits, all end in
 * Ask, which changes the caller's value only when OK closes the dialog.
 */
#include "ui/CPAskNumber.h"

#include "core/CPStringLists.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogTextItem.h"

#include <memory>

namespace {

constexpr int32_t kAskDialogID = 901;
constexpr int16_t kOKItem = 1;
constexpr int16_t kCancelItem = 2;
constexpr int16_t kPromptItem = 3;
constexpr int16_t kNumberItem = 4;

bool Ask(ConstStringPtr prompt, int32_t& value, const int32_t* minimum, const int32_t* maximum)
{
    CPDialog dialog(kAskDialogID, 0, nullptr, kOKItem, kCancelItem);
    // Declared after the dialog, so it is destroyed first, while the dialog it was built on still
    // exists.
    std::unique_ptr<CPDialogLongTextItem> number;
    // Only minimum is tested: pass both limits or neither, since maximum is then dereferenced
    // unchecked.
    if (minimum)
        number = std::make_unique<CPDialogMinMaxLongTextItem>(dialog, kNumberItem, value, *minimum, *maximum, true);
    else
        number = std::make_unique<CPDialogLongTextItem>(dialog, kNumberItem, value, true);
    dialog.SetStaticText(kPromptItem, prompt);
    dialog.Show();
    int16_t hit;
    // A hit of -1 goes round again without reaching DoItemHit; any other ends the loop once
    // DoItemHit returns true.
    do
        hit = dialog.WaitForAction();
    while (hit == -1 || !dialog.DoItemHit(hit));
    if (hit != kOKItem)
        return false;
    value = number->GetValue();
    return true;
}

} // namespace

bool CPAskNumber(ConstStringPtr prompt, int32_t& value) { return Ask(prompt, value, nullptr, nullptr); }

bool CPAskNumberFromList(int16_t list, int16_t index, int32_t& value)
{
    Str255 prompt;
    return CPAskNumber(CPGetIndString(list, index, prompt), value);
}

bool CPAskNumberInRange(ConstStringPtr prompt, int32_t& value, int32_t minimum, int32_t maximum)
{
    return Ask(prompt, value, &minimum, &maximum);
}

bool CPAskNumberInRangeFromList(int16_t list, int16_t index, int32_t& value, int32_t minimum, int32_t maximum)
{
    Str255 prompt;
    return CPAskNumberInRange(CPGetIndString(list, index, prompt), value, minimum, maximum);
}
