// The text items of forms: one-line, secure and multi-line fields, and the
// fields of dates, integers and decimal numbers with their variants that
// refuse zero, negative or out-of-range values. Each tells its form of focus
// (flag 5), editing begun (6), text changed (7) and editing ended with a
// valid value (8); a value refused at the end of editing is shown in an
// alert with its message and the whole text is selected. The value fields
// filter typed keys (a refused key beeps) with the same rules as the dialog
// text items.
#pragma once

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPSecretText.h"
#include "ui/CPFormViewItem.h"

// The end of editing as the form fields share it: valid, flag 8; refused,
// the alert ("Cette valeur est incorrecte." when the check wrote nothing)
// and the whole text selected.
void CPFormViewEndEditing(CPFormViewItem& item, CPTextControl& field);

// What the form's text fields share over their control (Control) and their
// item (CPFormViewItem or CPFormViewControlItem): dirty while the value
// differs from the remembered one, and the editing events told to the form.
template <class Control, class Item>
class CPFormViewTextItem_T : public Control, public Item {
public:
    virtual void RememberValue() = 0;
    virtual bool IsValueChanged() = 0;

    void ClearDirty() override;
    bool IsDirty() override;
    // The nested items decide: a plain field is always valid.
    bool Validate(StringPtr message) override;
    void OnBecomeFocused() override;
    void OnBeginEditing() override;
    void OnTextChanged(ConstStringPtr text) override;
    void OnEndEditing(ConstStringPtr text) override;

protected:
    // text: the control's own text.
    CPFormViewTextItem_T(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                         const CPFormViewPlacement& at, uint64_t autoresize);
};

// A field whose value is its text, remembered as Mac Roman; case and
// diacritics count.
template <class Control, class Item>
class CPFormViewPlainTextItem_T : public CPFormViewTextItem_T<Control, Item> {
public:
    void RememberValue() override;
    bool IsValueChanged() override;

protected:
    // remembered: the text first remembered (null: none).
    CPFormViewPlainTextItem_T(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                              ConstStringPtr remembered, int32_t id, const CPFormViewPlacement& at,
                              uint64_t autoresize);

private:
    CPPString fRememberedText;
};

extern template class CPFormViewTextItem_T<CPTextField, CPFormViewControlItem>;
extern template class CPFormViewTextItem_T<CPSecureTextField, CPFormViewControlItem>;
extern template class CPFormViewTextItem_T<CPEditField, CPFormViewItem>;
extern template class CPFormViewPlainTextItem_T<CPTextField, CPFormViewControlItem>;
extern template class CPFormViewPlainTextItem_T<CPEditField, CPFormViewItem>;

class CPFormViewTextField : public CPFormViewPlainTextItem_T<CPTextField, CPFormViewControlItem> {
public:
    CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                        int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    // The item's own state counts too.
    void ClearDirty() override;
    bool IsDirty() override;

protected:
    CPFormViewTextField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                        const CPFormViewPlacement& at, uint64_t autoresize);
};

// The text stays UTF-8 in a buffer that is wiped; it is never logged and is
// made Mac Roman only where a record asks for it. Never the first focus.
class CPFormViewSecureTextField : public CPFormViewTextItem_T<CPSecureTextField, CPFormViewControlItem> {
public:
    CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                              int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    // The whole text as typed.
    void GetPassword(CPSecretText& out) const;
    // The Mac Roman form for a record; a CPException when the text has none.
    StringPtr GetMacRomanText(StringPtr out) const;

    void RememberValue() override;
    bool IsValueChanged() override;

private:
    CPFormViewSecureTextField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                              const CPFormViewPlacement& at, uint64_t autoresize);

    CPSecretText fRemembered;
};

// The system never builds one; it is a text field that starts empty.
class CPFormViewPasswordField : public CPFormViewTextField {
public:
    CPFormViewPasswordField(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t unused1, int32_t unused2,
                            int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                            uint64_t autoresize);
};

// Not a control item; the given text only becomes the remembered text.
class CPFormViewEditField : public CPFormViewPlainTextItem_T<CPEditField, CPFormViewItem> {
public:
    CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                        int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

private:
    CPFormViewEditField(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                        const CPFormViewPlacement& at, uint64_t autoresize);
};

class CPFormViewDateField : public CPFormViewTextField {
public:
    CPFormViewDateField(CPFormView* form, CPFormViewItemsArranger* arranger, CPDate date, int32_t id, int16_t left,
                        int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void RememberValue() override;
    bool IsValueChanged() override;
    // Digits, "/" and the editing keys go in; the date keys move the date.
    bool KeyFilter(uint16_t modifiers, unsigned char key) override;
    bool Validate(StringPtr message) override { return ValidateDate(message); }

    virtual void SetMinDate(CPDate date) { fMinDate = date; }
    virtual void SetMaxDate(CPDate date) { fMaxDate = date; }
    virtual bool ValidateDate(StringPtr message);

    // 0 when the text reads as no date.
    CPDate GetDate() const;
    // 0 empties the field.
    void SetDate(CPDate date);

private:
    CPDate fRememberedDate = 0;
    CPDate fMinDate = 0;
    CPDate fMaxDate = 0;
};

class CPFormViewLongField : public CPFormViewTextField {
public:
    CPFormViewLongField(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t value, int32_t id,
                        int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    void RememberValue() override { fRememberedValue = GetValue(); }
    bool IsValueChanged() override { return GetValue() != fRememberedValue; }
    bool KeyFilter(uint16_t modifiers, unsigned char key) override;

    virtual void SetValue(int32_t value);
    // 0 when the text is not a number.
    virtual int32_t GetValue() const;

private:
    int32_t fRememberedValue;
};

class CPFormViewNotNullLongField : public CPFormViewLongField {
public:
    using CPFormViewLongField::CPFormViewLongField;
    bool Validate(StringPtr message) override { return ValidateValue(message); }
    virtual bool ValidateValue(StringPtr message);
};

class CPFormViewPosLongField : public CPFormViewLongField {
public:
    using CPFormViewLongField::CPFormViewLongField;
    bool Validate(StringPtr message) override { return ValidateValue(message); }
    virtual bool ValidateValue(StringPtr message);
};

class CPFormViewMinMaxLongField : public CPFormViewLongField {
public:
    CPFormViewMinMaxLongField(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t value, int32_t minimum,
                              int32_t maximum, int32_t id, int16_t left, int16_t top, int16_t width,
                              int16_t height, uint64_t autoresize);

    bool Validate(StringPtr message) override { return ValidateValue(message); }
    virtual void SetBounds(int32_t minimum, int32_t maximum);
    virtual bool ValidateValue(StringPtr message);

private:
    int32_t fMinimum;
    int32_t fMaximum;
};

class CPFormViewNumField : public CPFormViewTextField {
public:
    // decimals < 0: the fewest (0 to 5) that give the value back.
    CPFormViewNumField(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t decimals, bool grouping,
                       double value, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                       uint64_t autoresize);

    void RememberValue() override { fRememberedValue = GetValue(); }
    bool IsValueChanged() override { return !(GetValue() == fRememberedValue); }
    bool KeyFilter(uint16_t modifiers, unsigned char key) override;
    bool Validate(StringPtr message) override { return ValidateValue(message); }

    virtual void SetValue(double value);
    // 0 when the text does not read as a number.
    virtual double GetValue() const;
    virtual void SetDecimals(int16_t decimals) { fDecimals = decimals; }
    virtual int16_t GetDecimals() const { return fDecimals; }
    // The text must read as a number: one that does not (a lone "-", pasted
    // letters) is refused with "Cette valeur est incorrecte.".
    virtual bool ValidateValue(StringPtr message);

protected:
    // The value as the field shows it, for messages.
    CPPString NumberText(double value) const;

private:
    int16_t fDecimals;
    bool fGrouping;
    double fRememberedValue;
};

// The variants judge the value once the text reads as a number.
class CPFormViewNotNullNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool ValidateValue(StringPtr message) override;
};

class CPFormViewPosNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool ValidateValue(StringPtr message) override;
};

class CPFormViewPosOrNullNumField : public CPFormViewNumField {
public:
    using CPFormViewNumField::CPFormViewNumField;
    bool ValidateValue(StringPtr message) override;
};

class CPFormViewMinNumField : public CPFormViewNumField {
public:
    CPFormViewMinNumField(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t decimals, bool grouping,
                          double value, double minimum, int32_t id, int16_t left, int16_t top, int16_t width,
                          int16_t height, uint64_t autoresize);

    bool ValidateValue(StringPtr message) override;
    // A value shown below the minimum becomes the minimum.
    virtual void SetMinimum(double minimum);

private:
    double fMinimum;
};

class CPFormViewMinMaxNumField : public CPFormViewNumField {
public:
    CPFormViewMinMaxNumField(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t decimals, bool grouping,
                             double value, double minimum, double maximum, int32_t id, int16_t left, int16_t top,
                             int16_t width, int16_t height, uint64_t autoresize);

    bool ValidateValue(StringPtr message) override;
    virtual void SetBounds(double minimum, double maximum);

private:
    double fMinimum;
    double fMaximum;
};
