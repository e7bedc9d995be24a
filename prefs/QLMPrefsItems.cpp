#include "prefs/QLMPrefsItems.h"

#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kRecordTextLength = 31;

} // namespace

QLMCounterRow QLMMakeCounterRow(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr numberLabel,
                                ConstStringPtr formatLabel, int32_t firstId, bool firstRow)
{
    new CPFormViewStaticText(form, arranger, numberLabel, firstId, kFormPosMargin,
                             firstRow ? kFormTopFirstLine : kFormTopNextLine, 210, kFormSizeDefault, 12);
    QLMCounterRow row{};
    row.number = new CPFormViewPosLongField(form, arranger, 1, firstId + 1, kFormPosAfter, kFormTopSameLine, 100,
                                            kFormSizeDefault, 12);
    new CPFormViewStaticText(form, arranger, formatLabel, firstId + 2, kFormPosAfter, kFormTopSameLine, 210,
                             kFormSizeDefault, 12);
    row.format = new CPFormViewTextField(form, arranger, nullptr, firstId + 3, kFormPosAfter, kFormTopSameLine, 200,
                                         kFormSizeDefault, 12);
    row.format->SetMaxLength(kRecordTextLength);
    return row;
}

void QLMShowRecordText(CPFormViewTextField* field, ConstStringPtr stored)
{
    Str255 text;
    text[0] = uint8_t(std::min<int>(stored[0], kRecordTextLength));
    std::memcpy(text + 1, stored + 1, text[0]);
    field->SetText(text, kRecordTextLength, false);
}

void QLMStoreRecordText(CPFormViewTextField* field, unsigned char* stored)
{
    Str255 text;
    field->GetText(text, kRecordTextLength);
    std::memcpy(stored, text, size_t(text[0]) + 1);
}
