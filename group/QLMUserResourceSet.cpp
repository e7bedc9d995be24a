#include "group/QLMUserResourceSet.h"

#include "group/QLMUserPreferences.h"

QLMUserRecordDialogs* QLMUserSetLink::GetDialogs() const { return fGroup ? fGroup->GetServices().dialogs : nullptr; }

bool QLMUserSetLink::GetColorOfId(int16_t colorID, CPRGBColor& outColor) const
{
    return colorID > 0 && fGroup && fGroup->GetColor(colorID, outColor, nullptr);
}
