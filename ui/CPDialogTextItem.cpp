/*
 * Keeps no copy of a field's text: each read fetches it from the platform item, converts it to a
 * Pascal string and cuts it to fMaxLength, and each write goes the other way through SetText. The
 * typed values (date, integer, decimal) are formatted and parsed on top of that pair. HandleKey
 * runs before a key reaches the field: true lets the field apply it, false means the key was
 * dropped or the item has already rewritten the text. Validate reads the text again and either
 * accepts it or writes a refusal into the message. The completing field also keeps the typed part
 * in fTyped, which must agree with the field's selection.
 */
#include "ui/CPDialogTextItem.h"

#include "core/CPDate.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "core/CPSecretText.h"
#include "core/CPStringLists.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPFieldRules.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kTab = 9;
constexpr unsigned char kBackspace = 8;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool Refuse(StringPtr message, const CPPString& text) { return CPRefuseWithText(message, text); }

// The item picks the refusal text, and the result is what the Validate methods hand back.
bool RefuseWith(StringPtr message, int16_t item) { return CPRefuseWithListText(message, item); }

void AppendListText(CPPString& text, int16_t item) { CPAppendValidationText(text, item); }

void AppendDate(CPPString& text, CPDate date) { CPAppendDateText(text, date); }

// Blanks around a sign and digits, nothing else.
bool IsWholeNumberText(ConstStringPtr text)
{
    // Accepts " -12 " and "+7"; refuses "12a", "1 2" and a sign alone, since at least one digit
    // must remain after the trimming.
    std::string_view s = CPPStringView(text);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(uint8_t(c)); });
}

} // namespace

// ---------------------------------------------------------------------------
// Plain text

CPDialogTextItem::CPDialogTextItem(CPDialog& dialog, int16_t index) : CPDialogItem(dialog, index)
{
    fAcceptsFocus = true;
    SetMaxLength(fMaxLength);
}

CPDialogTextItem::CPDialogTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                   int16_t maxLength)
    : CPDialogTextItem(dialog, index, text, selectAll, false, maxLength)
{
}

CPDialogTextItem::CPDialogTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                   bool required, int16_t maxLength)
    : CPDialogItem(dialog, index), fRequired(required)
{
    fAcceptsFocus = true;
    // The maximum is set first because SetText cuts to it. SetText also clears fDirty, so a new
    // item starts unchanged, and the selection comes last because it must cover the new text.
    SetMaxLength(maxLength);
    SetText(text);
    if (selectAll)
        SelectText();
}

bool CPDialogTextItem::HandleKey(uint16_t, unsigned char&)
{
    // The key is not in the text yet at this point; returning true lets it through.
    fDirty = true;
    return true;
}

std::string CPDialogTextItem::GetPlatformText() const { return fPlatformItem ? fPlatformItem->GetText() : ""; }

bool CPDialogTextItem::HandleMouseDown()
{
    Str255 text;
    CPDialogTextFromPlatform(GetPlatformText(), text);
    // A negative maximum means no limit here, as in SetText and GetText. With a maximum of 10, a
    // text of 12 characters is written back as its first 10.
    if (fMaxLength >= 0 && text[0] > fMaxLength) {
        CPBeep();
        text[0] = uint8_t(fMaxLength);
        SetText(text);
    }
    return false;
}

bool CPDialogTextItem::ValidateRequired(StringPtr message) const
{
    if (!fRequired)
        return true;
    Str255 text;
    GetText(text);
    const std::string_view view = CPPStringView(text);
    // Spaces alone count as blank, so "   " is refused just like an empty text.
    if (view.find_first_not_of(' ') != std::string_view::npos)
        return true;
    return RefuseWith(message, 1);
}

bool CPDialogTextItem::Validate(StringPtr message) { return ValidateRequired(message); }

void CPDialogTextItem::SetMaxLength(int16_t maxLength)
{
    fMaxLength = maxLength;
    if (fPlatformItem)
        fPlatformItem->SetMaxLength(maxLength);
}

void CPDialogTextItem::SetText(ConstStringPtr text)
{
    // The cut is made on a copy, so the caller's string stays whole. The copy takes the length
    // byte and the characters: 4 bytes for "abc".
    Str255 shown;
    std::memcpy(shown, text, size_t(text[0]) + 1);
    if (fMaxLength >= 0 && shown[0] > fMaxLength)
        shown[0] = uint8_t(fMaxLength);
    if (fPlatformItem)
        fPlatformItem->SetText(CPDialogTextToPlatform(shown));
    // Text set by code counts as unchanged; the flag comes back with the next key that HandleKey
    // accepts.
    fDirty = false;
}

void CPDialogTextItem::GetText(StringPtr out) const
{
    CPDialogTextFromPlatform(GetPlatformText(), out);
    if (fMaxLength >= 0 && out[0] > fMaxLength)
        out[0] = uint8_t(fMaxLength);
}

void CPDialogTextItem::SelectText()
{
    if (fPlatformItem)
        fPlatformItem->SelectText();
}

void CPDialogTextItem::SetSelection(int16_t start, int16_t end)
{
    if (fPlatformItem)
        fPlatformItem->SetSelection(start, end);
}

void CPDialogTextItem::GetSelection(int16_t& start, int16_t& end) const
{
    // Without a platform item the selection reads as 0 to 0.
    int s = 0, e = 0;
    if (fPlatformItem)
        fPlatformItem->GetSelection(s, e);
    start = int16_t(s);
    end = int16_t(e);
}

void CPDialogTextItem::GetSelectedText(StringPtr out) const
{
    Str255 text;
    CPDialogTextFromPlatform(GetPlatformText(), text);
    int16_t start, end;
    GetSelection(start, end);
    // The platform's positions may lie beyond the converted text. Clamping the start first and
    // then the end against it keeps the length from going negative: for 5 characters, a selection
    // of 3 to 9 becomes 3 to 5 and gives 2 characters.
    start = std::clamp<int16_t>(start, 0, text[0]);
    end = std::clamp<int16_t>(end, start, text[0]);
    out[0] = uint8_t(end - start);
    std::memcpy(out + 1, text + 1 + start, size_t(end - start));
}

void CPDialogTextItem::InsertText(ConstStringPtr text)
{
    if (fPlatformItem)
        fPlatformItem->InsertText(CPDialogTextToPlatform(text));
}

void CPDialogTextItem::InsertChar(unsigned char c)
{
    // A Pascal string of length 1.
    const unsigned char text[2] = {1, c};
    InsertText(text);
}

void CPDialogTextItem::SetTextColor(const RGBColor& color)
{
    if (fPlatformItem)
        fPlatformItem->SetTextColor(color);
}

void CPDialogTextItem::SetDate(CPDate date)
{
    Str255 text;
    SetText(CPDateToPString(date, text));
}

CPDate CPDialogTextItem::GetDate(bool previousMonth) const
{
    Str255 text;
    GetText(text);
    CPDate date = 0;
    return CPPStringToDate(text, date, previousMonth) ? date : 0;
}

// ---------------------------------------------------------------------------
// Dates

CPDialogDateTextItem::CPDialogDateTextItem(CPDialog& dialog, int16_t index) : CPDialogTextItem(dialog, index) {}

CPDialogDateTextItem::CPDialogDateTextItem(CPDialog& dialog, int16_t index, CPDate date, bool selectAll)
    : CPDialogTextItem(dialog, index)
{
    SetDate(date);
    if (selectAll)
        SelectText();
}

// Computes the new date from the one now shown, with 0 standing for an unreadable text. False
// means that the key is no date command, and the field is then untouched.
bool CPDialogDateTextItem::DateCommand(uint16_t modifiers, unsigned char key)
{
    CPDate result = 0;
    if (!CPDateForKey(GetDate(false), modifiers, key, result))
        return false;
    SetDate(result);
    SelectText();
    return true;
}

bool CPDialogDateTextItem::HandleKey(uint16_t modifiers, unsigned char& key)
{
    // Typing keys are tested first, so a key that is both a typing key and a date command is
    // typed.
    if (key == kTab || CPIsDateFieldKey(key)) {
        fDirty = true;
        return true;
    }
    if (!DateCommand(modifiers, key))
        CPBeep();
    // The key itself must not reach the field: either it was wrong or the command has already
    // replaced the text.
    return false;
}

// The checks run from the most basic to the most specific, so the first message fits the real
// trouble: empty, unreadable, no date, too early, too late.
bool CPDialogDateTextItem::Validate(StringPtr message)
{
    Str255 text;
    GetText(text);
    if (fRequired && text[0] == 0) {
        // Today goes in, for the user to confirm on the next try.
        SetDate(CPGetCurrentDate());
        return RefuseWith(message, 2);
    }
    CPDate date = 0;
    if (!CPPStringToDate(text, date, false))
        return RefuseWith(message, 3);
    // A text can parse and still give 0, the value for no date; only a required field refuses
    // that.
    if (fRequired && date == 0)
        return RefuseWith(message, 4);
    // A bound of 0 is no bound. Both bounds are inclusive: a date equal to the minimum or maximum
    // passes.
    if (fMinDate != 0 && CPCompareDates(date, fMinDate, false) < 0) {
        CPPString composed;
        AppendListText(composed, 5);
        AppendDate(composed, fMinDate);
        return Refuse(message, composed);
    }
    if (fMaxDate != 0 && CPCompareDates(date, fMaxDate, false) > 0) {
        CPPString composed;
        AppendListText(composed, 6);
        AppendDate(composed, fMaxDate);
        return Refuse(message, composed);
    }
    return ValidateRequired(message);
}

// ---------------------------------------------------------------------------
// Integers

CPDialogLongTextItem::CPDialogLongTextItem(CPDialog& dialog, int16_t index) : CPDialogTextItem(dialog, index) {}

CPDialogLongTextItem::CPDialogLongTextItem(CPDialog& dialog, int16_t index, int32_t value, bool selectAll)
    : CPDialogTextItem(dialog, index)
{
    SetValue(value);
    if (selectAll)
        SelectText();
}

bool CPDialogLongTextItem::HandleKey(uint16_t, unsigned char& key)
{
    if (key == kTab || CPIsIntegerFieldKey(key)) {
        fDirty = true;
        return true;
    }
    CPBeep();
    return false;
}

void CPDialogLongTextItem::SetValue(int32_t value)
{
    Str255 text;
    SetText(CPNumToPString(value, text));
}

int32_t CPDialogLongTextItem::GetValue() const
{
    Str255 text;
    GetText(text);
    return CPPStringToInt(text);
}

bool CPDialogLongTextItem::ValidateReadable(StringPtr message) const
{
    Str255 text;
    GetText(text);
    // A blank text passes here, because whether a blank is allowed is left to ValidateRequired.
    if (CPPStringView(text).find_first_not_of(' ') == std::string_view::npos || IsWholeNumberText(text))
        return true;
    return RefuseWith(message, 18);
}

bool CPDialogLongTextItem::Validate(StringPtr message)
{
    return ValidateReadable(message) && ValidateRequired(message);
}

bool CPDialogNotNullLongTextItem::Validate(StringPtr message)
{
    if (!ValidateReadable(message))
        return false;
    // A blank text reads as 0 and is refused here even when the field is not required.
    if (GetValue() == 0)
        return RefuseWith(message, 7);
    return ValidateRequired(message);
}

bool CPDialogMinMaxLongTextItem::Validate(StringPtr message)
{
    if (!ValidateReadable(message))
        return false;
    // A blank text counts as 0. With bounds 1 to 10 it is refused as out of range; with 0 to 10 it
    // passes this test and only fRequired can refuse it.
    const int64_t value = GetValue();
    if (value < fMinimum || value > fMaximum) {
        CPPString minimum, maximum;
        CPAppendIntegerText(minimum, int32_t(fMinimum));
        CPAppendIntegerText(maximum, int32_t(fMaximum));
        return CPRefuseRange(message, kCPMessageRangeFirst, minimum, maximum);
    }
    return ValidateRequired(message);
}

// ---------------------------------------------------------------------------
// Decimal numbers

CPDialogNumTextItem::CPDialogNumTextItem(CPDialog& dialog, int16_t index, int16_t decimals, bool grouping,
                                         bool selectAll, double value)
    : CPDialogTextItem(dialog, index), fDecimals(decimals), fGrouping(grouping)
{
    SetValue(value);
    if (selectAll)
        SelectText();
}

bool CPDialogNumTextItem::HandleKey(uint16_t, unsigned char& key)
{
    if (key == kTab || CPIsNumberFieldKey(key)) {
        fDirty = true;
        return true;
    }
    CPBeep();
    return false;
}

void CPDialogNumTextItem::SetValue(double value)
{
    // A residue of earlier arithmetic such as -0.00000003 is shown as a plain zero, without a
    // sign.
    if (value > -1e-7 && value < 1e-7)
        value = 0;
    Str255 text;
    SetText(CPNumberToPString(text, fDecimals, fGrouping, value));
}

double CPDialogNumTextItem::GetValue() const
{
    Str255 text;
    GetText(text);
    double value = 0;
    return CPPStringToNumber(text, value) ? value : 0.0;
}

void CPDialogNumTextItem::AppendNumber(CPPString& text, double value) const
{
    CPAppendNumberText(text, fDecimals, fGrouping, value);
}

// The whole decision rests on whether CPPStringToNumber can read the text. The derived checks add
// their own test before or after this one, and that order decides which message an unreadable text
// gets.
bool CPDialogNumTextItem::Validate(StringPtr message)
{
    Str255 text;
    GetText(text);
    double value = 0;
    if (CPPStringToNumber(text, value))
        return true;
    return RefuseWith(message, 18);
}

bool CPDialogNotNullNumTextItem::Validate(StringPtr message)
{
    // Readability comes first, since GetValue gives 0 for an unreadable text and the zero message
    // would hide the real reason.
    if (!CPDialogNumTextItem::Validate(message))
        return false;
    return GetValue() != 0 ? true : RefuseWith(message, 7);
}

bool CPDialogPosNumTextItem::Validate(StringPtr message)
{
    // An unreadable text reads as 0 and so gets this message, not the one for an incorrect value.
    if (GetValue() <= 0)
        return RefuseWith(message, 11);
    return CPDialogNumTextItem::Validate(message);
}

bool CPDialogPosOrNullNumTextItem::Validate(StringPtr message)
{
    // An unreadable text reads as 0, passes this test and is refused by the base check below.
    if (GetValue() < 0)
        return RefuseWith(message, 12);
    return CPDialogNumTextItem::Validate(message);
}

void CPDialogMinNumTextItem::SetMinimum(double minimum)
{
    fMinimum = minimum;
    // An unreadable text counts as 0, so a minimum of 10 puts 10 in the field. A value at or above
    // the minimum is left as it is written.
    if (GetValue() < minimum)
        SetValue(minimum);
}

bool CPDialogMinNumTextItem::Validate(StringPtr message)
{
    // An unreadable text counts as 0: with a minimum of 5 it gets the minimum message, with -3 it
    // goes on to the base check.
    if (GetValue() < fMinimum) {
        CPPString composed;
        AppendListText(composed, 13);
        AppendNumber(composed, fMinimum);
        return Refuse(message, composed);
    }
    return CPDialogNumTextItem::Validate(message);
}

bool CPDialogMinMaxNumTextItem::Validate(StringPtr message)
{
    const double value = GetValue();
    if (value < fMinimum || value > fMaximum) {
        CPPString minimum, maximum;
        // The bounds are written with the field's own decimals and grouping, so the message
        // matches what the user sees.
        AppendNumber(minimum, fMinimum);
        AppendNumber(maximum, fMaximum);
        return CPRefuseRange(message, kCPMessageNumRangeFirst, minimum, maximum);
    }
    return CPDialogNumTextItem::Validate(message);
}

// ---------------------------------------------------------------------------
// Password

CPDialogPasswordItem::CPDialogPasswordItem(CPDialog& dialog, int16_t index, bool selectAll, int16_t maxLength)
    : CPDialogTextItem(dialog, index, reinterpret_cast<ConstStringPtr>(""), selectAll, maxLength)
{
}

void CPDialogPasswordItem::GetPassword(CPSecretText& out) const
{
    // Reads the platform text directly, as a Pascal string could not hold more than 255 bytes. The
    // local copy is wiped once handed over, so that the password does not linger in freed memory.
    std::string text = GetPlatformText();
    out.Assign(text);
    CPWipeString(text);
}

// ---------------------------------------------------------------------------
// Completion

CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog& dialog, int16_t index) : CPDialogTextItem(dialog, index)
{
    fAutoComplete = true;
}

CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                           int16_t maxLength)
    : CPDialogAutoTextItem(dialog, index, text, selectAll, false, maxLength)
{
}

CPDialogAutoTextItem::CPDialogAutoTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                           bool required, int16_t maxLength)
    : CPDialogTextItem(dialog, index, text, selectAll, required, maxLength)
{
    // A field that starts with text does not complete until SetAutoComplete turns it on.
    fAutoComplete = !text || text[0] == 0;
}

namespace {

// Mac Roman: é è ç à â ê î ô § € £.
bool IsCompletionChar(unsigned char c)
{
    if (IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    static const unsigned char kOthers[] = {' ', '.', ';', ':', '/', '=', '-', '+', '*', '&',
                                            0x8E, '"', '\'', '(', 0xA4, 0x8F, '!', 0x8D, 0x88, 0x89,
                                            0x90, 0x94, 0x99, ')', '@', '#', 0xDB, '$', 0xA3};
    return std::find(std::begin(kOthers), std::end(kOthers), c) != std::end(kOthers);
}

} // namespace

// Completion goes on only while the field looks as ShowMatch or ShowTypedText left it: the typed
// part first, then a selection running to the end. Handled keys rewrite the field and return
// false; the others return true and are left to the field.
bool CPDialogAutoTextItem::HandleKey(uint16_t, unsigned char& key)
{
    if (!fAutoComplete) {
        fDirty = true;
        return true;
    }
    if (key == kCPKeyDown || key == kCPKeyUp) {
        // The arrows walk the suggestions only once one has been shown; otherwise they are
        // dropped.
        if (fCurrentMatch == 0)
            return false;
        const int16_t count = CountMatches();
        // The walk wraps around: with 3 suggestions, down from 3 shows 1 and up from 1 shows 3.
        if (key == kCPKeyDown)
            ShowMatch(fCurrentMatch >= count ? int16_t(1) : int16_t(fCurrentMatch + 1));
        else
            ShowMatch(fCurrentMatch <= 1 ? count : int16_t(fCurrentMatch - 1));
        return false;
    }
    fDirty = true;
    Str255 text;
    GetText(text);
    // The field may have been shortened since the last key. If what is left is a beginning of
    // fTyped, fTyped is brought back to it.
    if (text[0] < fTyped.GetLength() && CPPStringBeginsWith(fTyped, text, true))
        fTyped = text;
    int16_t start, end;
    GetSelection(start, end);
    // With "Du" typed and "Dupont" shown, the selection must be 2 to 6. Anything else means the
    // user has moved the caret or edited elsewhere, so completion stays off until SetAutoComplete
    // turns it on again.
    if (start != fTyped.GetLength() || end != text[0]) {
        fAutoComplete = false;
        return true;
    }
    if (IsCompletionChar(key)) {
        // The kept part comes from the text shown, not from fTyped, so it takes the suggestion's
        // capitals: "du" completed to "Dupont", then "p", gives "Dup".
        const int16_t keep = std::min<int16_t>(start, text[0]);
        if (fTyped.GetLength() < 255) {
            CPPString typed;
            typed.Append(std::string_view(reinterpret_cast<const char*>(text + 1), size_t(keep)));
            typed.Append(std::string_view(reinterpret_cast<const char*>(&key), 1));
            fTyped = typed;
        }
        if (FindMatches(fTyped) > 0)
            ShowMatch(1);
        else
            ShowTypedText();
        // The field already holds the new character; passing the key on would enter it twice.
        return false;
    }
    if (key == kBackspace) {
        if (fTyped.GetLength() == 0)
            return true;
        // fTyped is shortened in both cases. With a suggestion shown, the selected part goes as
        // well: "Dup" completed to "Dupont" leaves "Du". Without one, the field deletes the
        // character itself and the two stay in step.
        fTyped.SetLength(uint8_t(fTyped.GetLength() - 1));
        if (fCurrentMatch > 0) {
            ShowTypedText();
            return false;
        }
        return true;
    }
    return true;
}

void CPDialogAutoTextItem::SetAutoComplete(bool on, bool clear)
{
    // Turning completion on forgets the typed part. If text is left in the field, it must be
    // wholly selected at the next key, or HandleKey turns completion off again.
    if (on) {
        if (clear)
            SetText(reinterpret_cast<ConstStringPtr>(""));
        fTyped.Clear();
        fCurrentMatch = 0;
    }
    fAutoComplete = on;
}

int16_t CPDialogAutoTextItem::FindMatches(ConstStringPtr)
{
    // An override must also leave 0 here when it finds nothing, because HandleKey takes a value
    // above 0 to mean that a suggestion is shown.
    fCurrentMatch = 0;
    return 0;
}

void CPDialogAutoTextItem::ShowTypedText()
{
    SetText(fTyped);
    // The caret goes right after the typed part with nothing selected, which is the state
    // HandleKey expects at the next key.
    SetSelection(fTyped.GetLength(), fTyped.GetLength());
}

void CPDialogAutoTextItem::ShowMatch(int16_t match)
{
    fCurrentMatch = match;
    Str255 text;
    GetMatch(match, text);
    SetText(text);
    // Only the completed part is selected, 2 to 6 for "Du" in "Dupont"; the selection's start is
    // how HandleKey recognises its own completion. It must follow SetText, which replaces the
    // text.
    SetSelection(fTyped.GetLength(), text[0]);
}
