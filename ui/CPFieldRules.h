// The rules that dialog text items and form fields share: which typed keys
// an integer, number or date field lets through, the date a date key moves
// to, and the validation messages of string list 260, composed so that they
// never pass 255 bytes.
#pragma once

#include "core/CPDate.h"
#include "core/CPPString.h"

constexpr int16_t kCPValidationList = 260;

// Items of list 260 used by more than one kind of field.
enum : int16_t {
    kCPMessageRequired = 1,
    kCPMessageDateRequired = 2,
    kCPMessageDateIncorrect = 3,
    kCPMessageDateNull = 4,
    kCPMessageDateMin = 5,
    kCPMessageDateMax = 6,
    kCPMessageValueNull = 7,
    kCPMessageRangeFirst = 8,
    kCPMessageRangeAnd = 9,
    kCPMessageRangeEnd = 10,
    kCPMessageStrictlyPositive = 11,
    kCPMessagePositiveOrNull = 12,
    kCPMessageAbove = 13,
    kCPMessageNumRangeFirst = 14,
    kCPMessageNumRangeAnd = 15,
    kCPMessageNumRangeEnd = 16,
    kCPMessageIncorrectValue = 18,
};

// Digits, "-", backspace, delete and the left and right arrows.
bool CPIsIntegerFieldKey(unsigned char key);
// The integer keys, "." and ",".
bool CPIsNumberFieldKey(unsigned char key);
// Digits, the date separator, backspace, delete and the left and right arrows.
bool CPIsDateFieldKey(unsigned char key);
// The date a date key gives from d (0 when the text reads as no date); false
// for a key that moves no date. Option makes the steps larger.
bool CPDateForKey(CPDate d, uint16_t modifiers, unsigned char key, CPDate& out);

// Writes item of list 260 into message (256 bytes) and answers false.
bool CPRefuseWithListText(StringPtr message, int16_t item);
// Copies the composed text into message and answers false.
bool CPRefuseWithText(StringPtr message, const CPPString& text);
void CPAppendValidationText(CPPString& text, int16_t item);
void CPAppendIntegerText(CPPString& text, int32_t value);
void CPAppendDateText(CPPString& text, CPDate date);
void CPAppendNumberText(CPPString& text, int16_t decimals, bool grouping, double value);
// "first", minimum, "and", maximum, "end" from list 260.
bool CPRefuseRange(StringPtr message, int16_t first, const CPPString& minimum, const CPPString& maximum);
