// The item objects of edit fields: plain text, dates, integers and decimal
// numbers with their checks, the password field and the field that completes
// typed text from suggestions. Each filters the keys typed into its field
// (false drops a key, with a beep where the key is wrong), keeps the field
// within its maximum length and checks its value when the dialog is
// confirmed, writing the message of string list 260 that the dialog shows.
#pragma once

#include "core/CPPString.h"
#include "ui/CPDialogItem.h"

class CPSecretText;

class CPDialogTextItem : public CPDialogItem {
public:
    // The field keeps the text of its definition.
    CPDialogTextItem(CPDialog& dialog, int16_t index);
    CPDialogTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll = false,
                     int16_t maxLength = 255);
    CPDialogTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll, bool required,
                     int16_t maxLength);

    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
    // A text longer than the maximum is cut, with a beep; never closes the dialog.
    bool HandleMouseDown() override;
    bool Validate(StringPtr message) override;

    // The field takes no more: its platform item refuses the rest of what is
    // typed or pasted, and a text set longer is cut.
    virtual void SetMaxLength(int16_t maxLength);
    virtual void SetRequired(bool required) { fRequired = required; }
    int16_t GetMaxLength() const { return fMaxLength; }

    void SetText(ConstStringPtr text);
    // Cut to the maximum length.
    void GetText(StringPtr out) const;
    void SelectText();
    void SetSelection(int16_t start, int16_t end);
    void GetSelection(int16_t& start, int16_t& end) const;
    void GetSelectedText(StringPtr out) const;
    void InsertText(ConstStringPtr text);
    void InsertChar(unsigned char c);
    void SetTextColor(const RGBColor& color);
    // CPDateToPString's form; 0 empties the field.
    void SetDate(CPDate date);
    // 0 when the text reads as no date.
    CPDate GetDate(bool previousMonth) const;

protected:
    // Rule 1: a required text needs a character other than a space.
    bool ValidateRequired(StringPtr message) const;
    // The field's text as the user sees it, not cut.
    std::string GetPlatformText() const;

    int16_t fMaxLength = 255;
    bool fRequired = false;
};

class CPDialogDateTextItem : public CPDialogTextItem {
public:
    CPDialogDateTextItem(CPDialog& dialog, int16_t index);
    CPDialogDateTextItem(CPDialog& dialog, int16_t index, CPDate date, bool selectAll);

    // Digits, the separator, Tab and the editing keys; Home, End, Page Up,
    // Page Down, the arrows up and down, +, -, space and J, A, M move the date.
    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
    bool Validate(StringPtr message) override;

    void SetMinDate(CPDate date) { fMinDate = date; }
    void SetMaxDate(CPDate date) { fMaxDate = date; }

private:
    bool DateCommand(uint16_t modifiers, unsigned char key);

    CPDate fMinDate = 0;
    CPDate fMaxDate = 0;
};

class CPDialogLongTextItem : public CPDialogTextItem {
public:
    CPDialogLongTextItem(CPDialog& dialog, int16_t index);
    CPDialogLongTextItem(CPDialog& dialog, int16_t index, int32_t value, bool selectAll);

    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
    bool Validate(StringPtr message) override;

    void SetValue(int32_t value);
    // 0 when the text does not begin with a number.
    int32_t GetValue() const;

protected:
    // A text that is not a whole number is refused with "Cette valeur est incorrecte.".
    bool ValidateReadable(StringPtr message) const;
};

class CPDialogNotNullLongTextItem : public CPDialogLongTextItem {
public:
    CPDialogNotNullLongTextItem(CPDialog& dialog, int16_t index, int32_t value, bool selectAll)
        : CPDialogLongTextItem(dialog, index, value, selectAll)
    {
    }
    bool Validate(StringPtr message) override;
};

class CPDialogMinMaxLongTextItem : public CPDialogLongTextItem {
public:
    CPDialogMinMaxLongTextItem(CPDialog& dialog, int16_t index, int32_t value, int64_t minimum, int64_t maximum,
                               bool selectAll)
        : CPDialogLongTextItem(dialog, index, value, selectAll), fMinimum(minimum), fMaximum(maximum)
    {
    }
    bool Validate(StringPtr message) override;
    void SetBounds(int64_t minimum, int64_t maximum)
    {
        fMinimum = minimum;
        fMaximum = maximum;
    }

private:
    int64_t fMinimum;
    int64_t fMaximum;
};

class CPDialogNumTextItem : public CPDialogTextItem {
public:
    // decimals < 0: the fewest (0 to 5) that give the value back.
    CPDialogNumTextItem(CPDialog& dialog, int16_t index, int16_t decimals, bool grouping, bool selectAll,
                        double value);

    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
    // The text must read as a number; one that does not is refused with
    // "Cette valeur est incorrecte.".
    bool Validate(StringPtr message) override;

    void SetValue(double value);
    // 0 when the text reads as no number.
    double GetValue() const;
    void SetDecimals(int16_t decimals) { fDecimals = decimals; }
    int16_t GetDecimals() const { return fDecimals; }

protected:
    // The value as the item shows it, for messages.
    void AppendNumber(CPPString& text, double value) const;

    int16_t fDecimals;
    bool fGrouping;
};

class CPDialogNotNullNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool Validate(StringPtr message) override;
};

class CPDialogPosNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool Validate(StringPtr message) override;
};

class CPDialogPosOrNullNumTextItem : public CPDialogNumTextItem {
public:
    using CPDialogNumTextItem::CPDialogNumTextItem;
    bool Validate(StringPtr message) override;
};

class CPDialogMinNumTextItem : public CPDialogNumTextItem {
public:
    CPDialogMinNumTextItem(CPDialog& dialog, int16_t index, int16_t decimals, bool grouping, bool selectAll,
                           double value, double minimum)
        : CPDialogNumTextItem(dialog, index, decimals, grouping, selectAll, value), fMinimum(minimum)
    {
    }
    bool Validate(StringPtr message) override;
    // A value shown below the minimum becomes the minimum.
    void SetMinimum(double minimum);

private:
    double fMinimum;
};

class CPDialogMinMaxNumTextItem : public CPDialogNumTextItem {
public:
    CPDialogMinMaxNumTextItem(CPDialog& dialog, int16_t index, int16_t decimals, bool grouping, bool selectAll,
                              double value, double minimum, double maximum)
        : CPDialogNumTextItem(dialog, index, decimals, grouping, selectAll, value), fMinimum(minimum),
          fMaximum(maximum)
    {
    }
    bool Validate(StringPtr message) override;

private:
    double fMinimum;
    double fMaximum;
};

// Typed characters are not filtered: the secure field has its own editor.
class CPDialogPasswordItem : public CPDialogTextItem {
public:
    // Empties the field.
    CPDialogPasswordItem(CPDialog& dialog, int16_t index, bool selectAll, int16_t maxLength);
    // The whole text, not cut, in UTF-8.
    void GetPassword(CPSecretText& out) const;
};

// Completes typed text with the first suggestion found, the completed part
// selected so that the next character replaces it; down and up arrows walk
// the suggestions. A derived class supplies them.
class CPDialogAutoTextItem : public CPDialogTextItem {
public:
    CPDialogAutoTextItem(CPDialog& dialog, int16_t index);
    CPDialogAutoTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll = false,
                         int16_t maxLength = 255);
    CPDialogAutoTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll, bool required,
                         int16_t maxLength);

    bool HandleKey(uint16_t modifiers, unsigned char& key) override;

    void SetAutoComplete(bool on, bool clear);
    bool IsAutoComplete() const { return fAutoComplete; }
    // The number of suggestions for typed; the base offers none.
    virtual int16_t FindMatches(ConstStringPtr typed);
    virtual int16_t CountMatches() { return 0; }
    virtual void GetMatch(int16_t, StringPtr out) { out[0] = 0; }
    virtual void ShowTypedText();
    virtual void ShowMatch(int16_t match);
    bool GetSelectedText(StringPtr out) const
    {
        CPDialogTextItem::GetSelectedText(out);
        return true;
    }
    ConstStringPtr GetTypedText() const { return fTyped; }
    int16_t GetCurrentMatch() const { return fCurrentMatch; }

protected:
    bool fAutoComplete = false;
    CPPString fTyped;
    int16_t fCurrentMatch = 0;
};
