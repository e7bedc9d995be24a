/*
 * Formats and tests amounts by the rules of an entry group, and forwards the user group's version
 * of those rules to QLMUserPreferences. The base methods rely on the virtual decimals and
 * separator, so each kind of group gets its own format.
 */
#include "editors/QLMEntryGroup.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserPreferences.h"

StringPtr QLMEntryGroup::FormatAmount(double amount, StringPtr out) const
{
    return CPNumberToPString(out, GetDecimals(), UsesThousandsSeparator(), amount);
}

// Compares text, not numbers: empty, "0" and the group's own formatted zero count. With 2
// decimals, a zero written with three does not match.
bool QLMEntryGroup::IsZeroText(ConstStringPtr text) const
{
    if (text[0] == 0 || CPPStringView(text) == "0")
        return true;
    Str255 zero;
    FormatAmount(0.0, zero);
    return CPPStringView(text) == CPPStringView(zero);
}

int16_t QLMUserEntryGroup::GetDecimals() const { return fGroup.GetDecimals(); }

bool QLMUserEntryGroup::UsesThousandsSeparator() const { return fGroup.UsesThousandsSeparator(); }

int16_t QLMUserEntryGroup::GetTitreQuantityDecimals() const { return fGroup.GetTitreQuantityDecimals(); }

bool QLMUserEntryGroup::ParseAmountWithDevise(ConstStringPtr text, double& amount, DeviseCode& code) const
{
    return fGroup.ParseAmountAndDevise(text, amount, code);
}

bool QLMUserEntryGroup::FormatAmountWithDevise(DeviseCode code, StringPtr out, double amount) const
{
    return fGroup.FormatAmountAndDevise(code, out, GetDecimals(), UsesThousandsSeparator(), amount);
}

bool QLMUserEntryGroup::GetColor(int16_t colorId, RGBColor& out) const
{
    CPRGBColor color;
    // On failure out keeps its previous value.
    if (!fGroup.GetColor(colorId, color))
        return false;
    out = {color.red, color.green, color.blue};
    return true;
}
