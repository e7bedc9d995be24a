/*
 * Joins text controls to form items, so that a field can tell whether its value changed and can
 * refuse a bad one. The shared template turns focus and editing events into form notifications;
 * the end of editing goes through CPFormViewEndEditing, whose virtual Validate call reaches the
 * date and number checks. The control's text is the sole store of the current value: getters parse
 * it and setters rewrite it. Beside it each field keeps a remembered value of its own kind, and
 * counts as dirty while the two differ.
 */
#include "ui/CPFormViewTextField.h"

#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "ui/CPFieldRules.h"
#include "ui/CPFormView.h"

#include <string>

namespace {

constexpr CPCommandID kNoCommand = 0;
constexpr int16_t kNoLimit = -1;

const unsigned char kEmpty[1] = {0};

// Lets a null text be remembered as a Pascal string of length 0.
ConstStringPtr OrEmpty(ConstStringPtr text) { return text ? text : kEmpty; }

// Reads at most 255 characters, which is what a Str255 holds beside its length byte.
CPPString TextOf(const CPTextControl& field)
{
    Str255 text;
    field.GetText(text, 255);
    return CPPString(text);
}

// The first field built on a form keeps the focus: later ones find it taken and change nothing. A
// null form is accepted.
void MakeFirstFocus(CPFormView* form, CPTextControl* field)
{
    if (form && !form->GetFirstFocusField())
        form->SetFirstFocusField(field);
}

} // namespace

// item and field are two faces of one object, passed separately because neither type leads to the
// other. Validate is virtual, so the check that runs is the one of the most derived field. A
// refused value is not reported to the form as an end of editing.
void CPFormViewEndEditing(CPFormViewItem& item, CPTextControl& field)
{
    // It starts empty so that a check which refuses without writing a reason can be recognised
    // below and given the general message.
    Str255 message = {0};
    if (item.Validate(message)) {
        if (CPFormView* form = item.GetForm())
            form->HandleItemChanged(form, &item, kFormChangeEndEditing);
        return;
    }
    if (message[0] == 0)
        CPGetIndString(kCPValidationList, kCPMessageIncorrectValue, message);
    CPShowAlert(message);
    // With the whole text selected, the next typing replaces the refused value.
    field.SelectAll();
}

// ---------------------------------------------------------------------------
// What the text fields share

template <class Control, class Item>
CPFormViewTextItem_T<Control, Item>::CPFormViewTextItem_T(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                          ConstStringPtr text, int32_t id,
                                                          const CPFormViewPlacement& at, uint64_t autoresize)
    : Control(CPFormViewTarget(form), CPFormViewBroadcaster(form), kNoCommand, CPFormViewWindow(form), at.pane, id,
              at.left, at.top, at.width, at.height, autoresize, text, false, kNoLimit),
      Item(form, arranger, id, kFormItemTextField)
{
}

// RememberValue is virtual, so each kind of field stores its own type here. Dirtiness is not a
// flag: it is worked out by comparison whenever IsDirty is called, and typing the old value back
// makes the field unchanged again.
template <class Control, class Item>
void CPFormViewTextItem_T<Control, Item>::ClearDirty()
{
    RememberValue();
}

template <class Control, class Item>
bool CPFormViewTextItem_T<Control, Item>::IsDirty()
{
    return IsValueChanged();
}

// Names the CPFormViewItem check directly, whichever Item the template is built on. Fields with
// rules of their own override this and end in, or pass through, the same check.
template <class Control, class Item>
bool CPFormViewTextItem_T<Control, Item>::Validate(StringPtr message)
{
    return this->CPFormViewItem::Validate(message);
}

template <class Control, class Item>
void CPFormViewTextItem_T<Control, Item>::OnBecomeFocused()
{
    this->NotifyChanged(kFormChangeFocus);
}

// The control handles the event before the form hears of it, so the form's handler runs after the
// control's own work.
template <class Control, class Item>
void CPFormViewTextItem_T<Control, Item>::OnBeginEditing()
{
    Control::OnBeginEditing();
    this->NotifyChanged(kFormChangeBeginEditing);
}

// The new text is not passed on; a form that wants it reads the field.
template <class Control, class Item>
void CPFormViewTextItem_T<Control, Item>::OnTextChanged(ConstStringPtr)
{
    this->NotifyChanged(kFormChangeText);
}

// The control finishes first, then the value is checked. The same object is given twice, once as
// the item to validate and once as the control whose text is selected on refusal.
template <class Control, class Item>
void CPFormViewTextItem_T<Control, Item>::OnEndEditing(ConstStringPtr text)
{
    Control::OnEndEditing(text);
    CPFormViewEndEditing(*this, *this);
}

// The shown text and the remembered text are separate parameters because the multi-line field
// starts with them different. The remembered one is stored directly, without reading the control.
template <class Control, class Item>
CPFormViewPlainTextItem_T<Control, Item>::CPFormViewPlainTextItem_T(CPFormView* form,
                                                                    CPFormViewItemsArranger* arranger,
                                                                    ConstStringPtr text, ConstStringPtr remembered,
                                                                    int32_t id, const CPFormViewPlacement& at,
                                                                    uint64_t autoresize)
    : CPFormViewTextItem_T<Control, Item>(form, arranger, text, id, at, autoresize),
      fRememberedText(OrEmpty(remembered))
{
}

template <class Control, class Item>
void CPFormViewPlainTextItem_T<Control, Item>::RememberValue()
{
    fRememberedText = TextOf(*this);
}

// Both flags are set so that a change of case or of an accent alone counts as a change.
template <class Control, class Item>
bool CPFormViewPlainTextItem_T<Control, Item>::IsValueChanged()
{
    return !CPEqualPStringsEx(TextOf(*this), fRememberedText, true, true);
}

// The template bodies live in this file and the header declares these same instantiations extern.
// A new pair of Control and Item needs a line in both places, or it will not link. The secure
// field has no plain-text instantiation because it remembers its value in its own way.
template class CPFormViewTextItem_T<CPTextField, CPFormViewControlItem>;
template class CPFormViewTextItem_T<CPSecureTextField, CPFormViewControlItem>;
template class CPFormViewTextItem_T<CPEditField, CPFormViewItem>;
template class CPFormViewPlainTextItem_T<CPTextField, CPFormViewControlItem>;
template class CPFormViewPlainTextItem_T<CPEditField, CPFormViewItem>;

// ---------------------------------------------------------------------------
// One-line field

CPFormViewTextField::CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                         int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPFormViewTextField(form, arranger, text, id, arranger->Place(kFormItemTextField, left, top, width, height),
                          autoresize)
{
}

// The text is given twice, as what is shown and as what is remembered, so the field starts
// unchanged.
CPFormViewTextField::CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                         int32_t id, const CPFormViewPlacement& at, uint64_t autoresize)
    : CPFormViewPlainTextItem_T(form, arranger, text, text, id, at, autoresize)
{
    Placed(this, this);
    MakeFirstFocus(form, this);
}

// Two states have to be cleared: the remembered value and the item's own dirty state. IsDirty
// tests both, so leaving out either would keep the field dirty.
void CPFormViewTextField::ClearDirty()
{
    RememberValue();
    CPFormViewItem::ClearDirty();
}

bool CPFormViewTextField::IsDirty() { return IsValueChanged() || CPFormViewItem::IsDirty(); }

// ---------------------------------------------------------------------------
// Secure field

CPFormViewSecureTextField::CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                     ConstStringPtr text, int32_t id, int16_t left, int16_t top,
                                                     int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewSecureTextField(form, arranger, text, id,
                                arranger->Place(kFormItemTextField, left, top, width, height), autoresize)
{
}

CPFormViewSecureTextField::CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                     ConstStringPtr text, int32_t id, const CPFormViewPlacement& at,
                                                     uint64_t autoresize)
    : CPFormViewTextItem_T(form, arranger, text, id, at, autoresize)
{
    Placed(this, this);
    // The value is read back from the control rather than taken from the argument, so later
    // comparisons set like against like. It has to happen here and not in the shared constructor,
    // where RememberValue is still pure virtual.
    RememberValue();
}

// The wipe comes last because Assign reads from the string; without it a plain copy of the
// password would stay behind in freed memory.
void CPFormViewSecureTextField::GetPassword(CPSecretText& out) const
{
    std::string text = GetTextField()->GetText();
    out.Assign(text);
    CPWipeString(text);
}

// The intermediate text is a CPSecretText, but the Mac Roman result lies in the caller's buffer,
// and clearing that is up to the caller.
StringPtr CPFormViewSecureTextField::GetMacRomanText(StringPtr out) const
{
    CPSecretText text;
    GetPassword(text);
    return text.ToMacRoman(out);
}

void CPFormViewSecureTextField::RememberValue() { GetPassword(fRemembered); }

// Compares the texts as typed, not their Mac Roman forms, so a password with no Mac Roman form can
// still be compared.
bool CPFormViewSecureTextField::IsValueChanged()
{
    CPSecretText now;
    GetPassword(now);
    return now.View() != fRemembered.View();
}

// The two unnamed numbers are ignored.
CPFormViewPasswordField::CPFormViewPasswordField(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t,
                                                 int32_t, int32_t id, int16_t left, int16_t top, int16_t width,
                                                 int16_t height, uint64_t autoresize)
    : CPFormViewTextField(form, arranger, nullptr, id, left, top, width, height, autoresize)
{
}

// ---------------------------------------------------------------------------
// Multi-line field

CPFormViewEditField::CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                         int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPFormViewEditField(form, arranger, text, id, arranger->Place(kFormItemTextField, left, top, width, height),
                          autoresize)
{
}

// The control gets a null text while the given one is only remembered. A field built with "abc"
// therefore counts as changed until its text is "abc", and the caller has to fill the control
// itself. Unlike the one-line field, it does not ask for the first focus.
CPFormViewEditField::CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                         int32_t id, const CPFormViewPlacement& at, uint64_t autoresize)
    : CPFormViewPlainTextItem_T(form, arranger, nullptr, text, id, at, autoresize)
{
    Placed(this, nullptr);
}

// ---------------------------------------------------------------------------
// Dates

CPFormViewDateField::CPFormViewDateField(CPFormView* form, CPFormViewItemsArranger* arranger, CPDate date,
                                         int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPFormViewTextField(form, arranger, nullptr, id, left, top, width, height, autoresize)
{
    // The base constructor was given no text, so the date is written now. The text remembered by
    // the base stays empty and plays no part, because RememberValue and IsValueChanged are
    // overridden to work on dates.
    SetDate(date);
    fRememberedDate = date;
}

// The result of a failed parse is dropped in favour of 0, so 0 alone does not tell an empty field
// from an unreadable one; ValidateDate parses the text itself to know the difference.
CPDate CPFormViewDateField::GetDate() const
{
    Str255 text;
    GetText(text, 255);
    CPDate date = 0;
    return CPPStringToDate(text, date, false) ? date : 0;
}

void CPFormViewDateField::SetDate(CPDate date)
{
    Str255 text;
    SetText(CPDateToPString(date, text), -1, false);
}

void CPFormViewDateField::RememberValue() { fRememberedDate = GetDate(); }

// Dates are compared, not texts, so writing the same date in another accepted form is no change.
bool CPFormViewDateField::IsValueChanged() { return CPCompareDates(fRememberedDate, GetDate(), false) != 0; }

// True lets the key reach the text and false swallows it. Typing keys are tested first, so a key
// that could do both is typed. A date key rewrites the field with the moved date and selects it,
// ready to be moved again or typed over; other keys beep.
bool CPFormViewDateField::KeyFilter(uint16_t modifiers, unsigned char key)
{
    if (CPIsDateFieldKey(key))
        return true;
    CPDate moved = 0;
    if (CPDateForKey(GetDate(), modifiers, key, moved)) {
        SetDate(moved);
        SelectAll();
    } else {
        CPBeep();
    }
    return false;
}

// The checks run from the text to the value: empty, unreadable, null, then the bounds, and last
// the item's own check. Each step relies on the earlier ones having passed.
bool CPFormViewDateField::ValidateDate(StringPtr message)
{
    const CPPString text = TextOf(*this);
    if (IsRequired() && text.GetLength() == 0) {
        // A required field left empty is filled with today's date but still refused, so the user
        // sees the proposed date and has to confirm it by ending the editing again.
        SetDate(CPGetCurrentDate());
        SelectAll();
        return CPRefuseWithListText(message, kCPMessageDateRequired);
    }
    CPDate date = 0;
    if (!CPPStringToDate(text, date, false))
        return CPRefuseWithListText(message, kCPMessageDateIncorrect);
    if (IsRequired() && date == 0)
        return CPRefuseWithListText(message, kCPMessageDateNull);
    // A bound of 0 means no bound. Both bounds are inclusive: with a minimum of 1 March, 28
    // February is refused and 1 March accepted.
    if (fMinDate != 0 && CPCompareDates(date, fMinDate, false) < 0) {
        CPPString composed;
        CPAppendValidationText(composed, kCPMessageDateMin);
        CPAppendDateText(composed, fMinDate);
        return CPRefuseWithText(message, composed);
    }
    if (fMaxDate != 0 && CPCompareDates(date, fMaxDate, false) > 0) {
        CPPString composed;
        CPAppendValidationText(composed, kCPMessageDateMax);
        CPAppendDateText(composed, fMaxDate);
        return CPRefuseWithText(message, composed);
    }
    return CPFormViewItem::Validate(message);
}

// ---------------------------------------------------------------------------
// Integers

CPFormViewLongField::CPFormViewLongField(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t value,
                                         int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPFormViewTextField(form, arranger, nullptr, id, left, top, width, height, autoresize), fRememberedValue(value)
{
    // The base constructor was given no text, so the number is written here. During construction
    // this call runs CPFormViewLongField's own SetValue, even for a derived class that overrides
    // it.
    SetValue(value);
}

bool CPFormViewLongField::KeyFilter(uint16_t, unsigned char key)
{
    if (CPIsIntegerFieldKey(key))
        return true;
    CPBeep();
    return false;
}

void CPFormViewLongField::SetValue(int32_t value)
{
    Str255 text;
    SetText(CPNumToPString(value, text), -1, false);
}

int32_t CPFormViewLongField::GetValue() const { return CPPStringToInt(TextOf(*this)); }

bool CPFormViewNotNullLongField::ValidateValue(StringPtr message)
{
    // Text that is not a number reads as 0, so it is refused here too, with the message for a null
    // value.
    if (GetValue() == 0)
        return CPRefuseWithListText(message, kCPMessageValueNull);
    return CPFormViewItem::Validate(message);
}

bool CPFormViewPosLongField::ValidateValue(StringPtr message)
{
    // Text that is not a number reads as 0 and is refused like a zero.
    if (GetValue() <= 0)
        return CPRefuseWithListText(message, kCPMessageStrictlyPositive);
    return CPFormViewItem::Validate(message);
}

CPFormViewMinMaxLongField::CPFormViewMinMaxLongField(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                     int32_t value, int32_t minimum, int32_t maximum, int32_t id,
                                                     int16_t left, int16_t top, int16_t width, int16_t height,
                                                     uint64_t autoresize)
    : CPFormViewLongField(form, arranger, value, id, left, top, width, height, autoresize), fMinimum(minimum),
      fMaximum(maximum)
{
}

// Neither the shown value nor the remembered one is touched; the new bounds count from the next
// validation.
void CPFormViewMinMaxLongField::SetBounds(int32_t minimum, int32_t maximum)
{
    fMinimum = minimum;
    fMaximum = maximum;
}

bool CPFormViewMinMaxLongField::ValidateValue(StringPtr message)
{
    const int32_t value = GetValue();
    // Both bounds are allowed values: with 1 and 10, the values 1 and 10 pass while 0 and 11 are
    // refused with both bounds in the message.
    if (value < fMinimum || value > fMaximum) {
        CPPString minimum, maximum;
        CPAppendIntegerText(minimum, fMinimum);
        CPAppendIntegerText(maximum, fMaximum);
        return CPRefuseRange(message, kCPMessageRangeFirst, minimum, maximum);
    }
    return CPFormViewItem::Validate(message);
}

// ---------------------------------------------------------------------------
// Decimal numbers

CPFormViewNumField::CPFormViewNumField(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t decimals,
                                       bool grouping, double value, int32_t id, int16_t left, int16_t top,
                                       int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewTextField(form, arranger, nullptr, id, left, top, width, height, autoresize), fDecimals(decimals),
      fGrouping(grouping), fRememberedValue(value)
{
    // SetValue formats with fDecimals and fGrouping, so it can only run once the initialiser list
    // has set them.
    SetValue(value);
}

bool CPFormViewNumField::KeyFilter(uint16_t, unsigned char key)
{
    if (CPIsNumberFieldKey(key))
        return true;
    CPBeep();
    return false;
}

// The number survives only as text: with fDecimals at 2, GetValue can give back no more than the
// two decimals shown.
void CPFormViewNumField::SetValue(double value)
{
    Str255 text;
    SetText(CPNumberToPString(text, fDecimals, fGrouping, value), -1, false);
}

// A failed parse gives 0, the same as a typed zero, so code that must tell them apart has to go
// through ValidateValue first.
double CPFormViewNumField::GetValue() const
{
    double value = 0;
    return CPPStringToNumber(TextOf(*this), value) ? value : 0.0;
}

// Uses the field's own decimals and grouping, so a bound quoted in a message looks like what the
// user types.
CPPString CPFormViewNumField::NumberText(double value) const
{
    CPPString text;
    CPAppendNumberText(text, fDecimals, fGrouping, value);
    return text;
}

// This is where unreadable text is told from a real zero. The variants call it before judging the
// value, which also means that the item's own check runs before theirs; in the integer fields it
// runs after.
bool CPFormViewNumField::ValidateValue(StringPtr message)
{
    double value = 0;
    if (!CPPStringToNumber(TextOf(*this), value))
        return CPRefuseWithListText(message, kCPMessageIncorrectValue);
    return CPFormViewItem::Validate(message);
}

bool CPFormViewNotNullNumField::ValidateValue(StringPtr message)
{
    // Without this step a lone "-" would read as 0 and be refused as null instead of as incorrect.
    if (!CPFormViewNumField::ValidateValue(message))
        return false;
    return GetValue() != 0 ? true : CPRefuseWithListText(message, kCPMessageValueNull);
}

bool CPFormViewPosNumField::ValidateValue(StringPtr message)
{
    if (!CPFormViewNumField::ValidateValue(message))
        return false;
    return GetValue() > 0 ? true : CPRefuseWithListText(message, kCPMessageStrictlyPositive);
}

bool CPFormViewPosOrNullNumField::ValidateValue(StringPtr message)
{
    // This step matters most here: unreadable text reads as 0, and 0 is allowed, so without it
    // such text would pass.
    if (!CPFormViewNumField::ValidateValue(message))
        return false;
    return GetValue() >= 0 ? true : CPRefuseWithListText(message, kCPMessagePositiveOrNull);
}

CPFormViewMinNumField::CPFormViewMinNumField(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t decimals,
                                             bool grouping, double value, double minimum, int32_t id, int16_t left,
                                             int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewNumField(form, arranger, decimals, grouping, value, id, left, top, width, height, autoresize),
      fMinimum(minimum)
{
}

// With 5 as the new minimum, a shown 3 becomes 5 and a shown 7 stays; text that does not parse
// reads as 0 and becomes 5 too. The remembered value is left alone, so a field raised this way
// counts as changed.
void CPFormViewMinNumField::SetMinimum(double minimum)
{
    fMinimum = minimum;
    if (GetValue() < minimum)
        SetValue(minimum);
}

bool CPFormViewMinNumField::ValidateValue(StringPtr message)
{
    if (!CPFormViewNumField::ValidateValue(message))
        return false;
    // The minimum itself is accepted. The refusal below joins the fixed wording and the minimum,
    // formatted as the field shows it.
    if (GetValue() >= fMinimum)
        return true;
    CPPString composed;
    CPAppendValidationText(composed, kCPMessageAbove);
    composed.Append(NumberText(fMinimum));
    return CPRefuseWithText(message, composed);
}

CPFormViewMinMaxNumField::CPFormViewMinMaxNumField(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                   int16_t decimals, bool grouping, double value, double minimum,
                                                   double maximum, int32_t id, int16_t left, int16_t top,
                                                   int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewNumField(form, arranger, decimals, grouping, value, id, left, top, width, height, autoresize),
      fMinimum(minimum), fMaximum(maximum)
{
}

// Unlike SetMinimum, this does not bring the shown value into range; a value now outside is
// refused at the next validation.
void CPFormViewMinMaxNumField::SetBounds(double minimum, double maximum)
{
    fMinimum = minimum;
    fMaximum = maximum;
}

bool CPFormViewMinMaxNumField::ValidateValue(StringPtr message)
{
    if (!CPFormViewNumField::ValidateValue(message))
        return false;
    const double value = GetValue();
    // Both ends are allowed: with 0.5 and 2.5, a value of 2.5 passes and 2.6 is refused with both
    // bounds quoted.
    if (value >= fMinimum && value <= fMaximum)
        return true;
    return CPRefuseRange(message, kCPMessageNumRangeFirst, NumberText(fMinimum), NumberText(fMaximum));
}
