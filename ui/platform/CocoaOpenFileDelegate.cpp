/*
 * Matches a file's type code, as four-character text, against the list asked.
 */
#include "ui/platform/CocoaOpenFileDelegate.h"

#include "core/CPFileUtils.h"

#include <algorithm>

std::string CocoaFourCharText(OSType code)
{
    std::string text(4, ' ');
    // The highest byte comes first: 0x54455854 shifted by 24, 16, 8 and 0 gives "TEXT".
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

CocoaOpenFileDelegate::CocoaOpenFileDelegate(std::span<const OSType> types)
{
    for (OSType type : types)
        fTypes.push_back(CocoaFourCharText(type));
}

bool CocoaOpenFileDelegate::ShouldEnable(const CPFileSpec& file) const
{
    if (fTypes.empty())
        return true;
    const OSType type = fReader ? fReader(file) : CPGetFileType(file);
    // Read as signed, so codes from 0x80000000 up pass like 0.
    if (int32_t(type) <= 0)
        return true;
    return std::find(fTypes.begin(), fTypes.end(), CocoaFourCharText(type)) != fTypes.end();
}
