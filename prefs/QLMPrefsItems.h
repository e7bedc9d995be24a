// What several preference pages build the same way: a row of a piece
// counter and its number format, and the texts of record fields.
#pragma once

#include "ui/CPFormView.h"

#include <string>

// The frame of the group boxes the pages stack.
constexpr int16_t kQLMPrefsBoxLeft = 20;
constexpr int16_t kQLMPrefsBoxWidth = 710;
// The labels of a counter row.
constexpr int16_t kQLMCounterLabelWidth = 150;

class CPFormViewItemsArranger;
class CPFormViewPosLongField;
class CPFormViewStaticText;
class CPFormViewTextField;

struct QLMCounterRow {
    CPFormViewPosLongField* number;
    CPFormViewTextField* format;
};

// Label (150 wide), number (100), label (150), format (200), ids from firstId
// on; a first row starts the arranger's first line, the others a new line.
QLMCounterRow QLMMakeCounterRow(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr numberLabel,
                                ConstStringPtr formatLabel, int32_t firstId, bool firstRow);

// A text of at most 31 characters from a 32-byte record field and back;
// storing writes the length and the characters only, the bytes after them
// stay as they were.
void QLMShowRecordText(CPFormViewTextField* field, ConstStringPtr stored);
void QLMStoreRecordText(CPFormViewTextField* field, unsigned char* stored);

// A record text shown in a field that takes at most maxLength characters,
// and the field's text read back cut to that length.
void QLMShowFieldText(CPFormViewTextField* field, ConstStringPtr stored, int16_t maxLength);
void QLMReadFieldText(CPFormViewTextField* field, StringPtr out, int16_t maxLength);
// The piece (at most 255 characters), then the separator when the piece is
// shorter than 255: the clipboard texts of the account's pages. 0: none.
void QLMAppendPiece(std::string& text, ConstStringPtr piece, char separator);

// The secure prompt of list 378 at that index into out (Mac Roman; empty
// when the answer has none); false on cancel.
bool QLMAskPrefsPassword(int16_t index, StringPtr out);
// A password buffer wiped when it goes.
struct QLMPrefsPassword {
    Str255 text = {0};
    QLMPrefsPassword() = default;
    QLMPrefsPassword(const QLMPrefsPassword&) = delete;
    QLMPrefsPassword& operator=(const QLMPrefsPassword&) = delete;
    ~QLMPrefsPassword();
};

// A label sized to its text, which the next item of its row follows.
CPFormViewStaticText* QLMMakeLabel(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                                   int16_t left, int16_t top);
class CPFormViewCheckBox;
// A check box as wide as its box and its text, which the next item of its row follows: a narrow pane shows it whole
// and what comes after it.
CPFormViewCheckBox* QLMMakeCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                    int32_t id, int16_t left, int16_t top);
