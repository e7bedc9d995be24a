// What several preference pages build the same way: a row of a piece
// counter and its number format, and the texts of record fields.
#pragma once

#include "ui/CPFormView.h"

// The frame of the group boxes the pages stack.
constexpr int16_t kQLMPrefsBoxLeft = 20;
constexpr int16_t kQLMPrefsBoxWidth = 710;

class CPFormViewItemsArranger;
class CPFormViewPosLongField;
class CPFormViewTextField;

struct QLMCounterRow {
    CPFormViewPosLongField* number;
    CPFormViewTextField* format;
};

// Label (210 wide), number (100), label (210), format (200), ids from firstId
// on; a first row starts the arranger's first line, the others a new line.
QLMCounterRow QLMMakeCounterRow(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr numberLabel,
                                ConstStringPtr formatLabel, int32_t firstId, bool firstRow);

// A text of at most 31 characters from a 32-byte record field and back;
// storing writes the length and the characters only, the bytes after them
// stay as they were.
void QLMShowRecordText(CPFormViewTextField* field, ConstStringPtr stored);
void QLMStoreRecordText(CPFormViewTextField* field, unsigned char* stored);
