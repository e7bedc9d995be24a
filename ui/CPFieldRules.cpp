/*
 * Decides which typed characters a field takes, works out the date a key leads to, and builds
 * validation messages. The refusing functions write the message and return false, so a validator
 * can return their result directly. Composed messages are gathered in a CPPString by the appending
 * functions, then copied out by CPRefuseWithText.
 */
#include "ui/CPFieldRules.h"

#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"

namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDeleteChar = 127;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsEditingKey(unsigned char c)
{
    return c == kBackspace || c == kDeleteChar || c == kCPKeyLeft || c == kCPKeyRight;
}

} // namespace

bool CPIsIntegerFieldKey(unsigned char key) { return IsDigit(key) || IsEditingKey(key) || key == '-'; }

bool CPIsNumberFieldKey(unsigned char key) { return CPIsIntegerFieldKey(key) || key == '.' || key == ','; }

bool CPIsDateFieldKey(unsigned char key)
{
    // The cast keeps a separator above 127 comparable with the unsigned key where char is signed.
    return IsDigit(key) || IsEditingKey(key) || key == uint8_t(CPGetDateSeparator());
}

bool CPDateForKey(CPDate d, uint16_t modifiers, unsigned char key, CPDate& out)
{
    // Month steps pass month 13 after December and month 0 before January, leaving it to
    // CPMakeDate to carry into the next or previous year.
    const CPDateParts p = CPGetDateParts(d);
    const bool option = modifiers & kCPOptionKey;
    switch (key) {
    case kCPKeyHome:
        out = option ? CPMakeDate(1, 1, p.year) : CPMakeDate(1, p.month, p.year);
        return true;
    case kCPKeyEnd:
        // The first of the next month less one day is the last of this month, whatever its length:
        // in February 2024, 1 March less a day gives 29 February.
        out = option ? CPMakeDate(31, 12, p.year) : CPMakeDate(1, int16_t(p.month + 1), p.year) - kCPSecondsPerDay;
        return true;
    case kCPKeyPageUp:
        out = option ? CPMakeDate(p.day, p.month, int16_t(p.year + 1)) : CPMakeDate(p.day, int16_t(p.month + 1), p.year);
        return true;
    case kCPKeyPageDown:
        out = option ? CPMakeDate(p.day, p.month, int16_t(p.year - 1)) : CPMakeDate(p.day, int16_t(p.month - 1), p.year);
        return true;
    case kCPKeyUp:
    case '+':
        // Dates count in seconds, so a step is one day's worth of them, or seven with Option.
        out = d + (option ? 7 : 1) * kCPSecondsPerDay;
        return true;
    case kCPKeyDown:
    case '-':
        out = d - (option ? 7 : 1) * kCPSecondsPerDay;
        return true;
    case ' ':
    case 'J':
    case 'j':
        out = CPGetCurrentDate();
        return true;
    case 'A':
    case 'a':
        // Keeps day and month and changes only the year; M below keeps only the day.
        out = CPMakeDate(p.day, p.month, CPGetCurrentYear());
        return true;
    case 'M':
    case 'm':
        out = CPMakeDate(p.day, CPGetCurrentMonth(), CPGetCurrentYear());
        return true;
    default:
        return false;
    }
}

bool CPRefuseWithListText(StringPtr message, int16_t item)
{
    CPGetIndString(kCPValidationList, item, message);
    return false;
}

bool CPRefuseWithText(StringPtr message, const CPPString& text)
{
    CPCopyPString(text, message);
    return false;
}

void CPAppendValidationText(CPPString& text, int16_t item)
{
    Str255 part;
    text.Append(CPGetIndString(kCPValidationList, item, part));
}

void CPAppendIntegerText(CPPString& text, int32_t value)
{
    Str255 part;
    text.Append(CPNumToPString(value, part));
}

void CPAppendDateText(CPPString& text, CPDate date)
{
    Str255 part;
    text.Append(CPDateToPString(date, part));
}

void CPAppendNumberText(CPPString& text, int16_t decimals, bool grouping, double value)
{
    Str255 part;
    text.Append(CPNumberToPString(part, decimals, grouping, value));
}

// The three fixed pieces must be consecutive items starting at first: kCPMessageRangeFirst uses 8,
// 9 and 10, kCPMessageNumRangeFirst 14, 15 and 16.
bool CPRefuseRange(StringPtr message, int16_t first, const CPPString& minimum, const CPPString& maximum)
{
    CPPString composed;
    CPAppendValidationText(composed, first);
    composed.Append(minimum);
    CPAppendValidationText(composed, int16_t(first + 1));
    composed.Append(maximum);
    CPAppendValidationText(composed, int16_t(first + 2));
    return CPRefuseWithText(message, composed);
}
