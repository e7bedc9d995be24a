#include "prefs/QLMPrefsItems.h"

#include "core/CPAlerts.h"
#include "core/CPSecretText.h"
#include "prefs/QLMPrefsText.h"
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
    // Labels of 150: with 210 the row passed the 710 of its box.
    new CPFormViewStaticText(form, arranger, numberLabel, firstId, kFormPosMargin,
                             firstRow ? kFormTopFirstLine : kFormTopNextLine, kQLMCounterLabelWidth, kFormSizeDefault,
                             12);
    QLMCounterRow row{};
    row.number = new CPFormViewPosLongField(form, arranger, 1, firstId + 1, kFormPosAfter, kFormTopSameLine, 100,
                                            kFormSizeDefault, 12);
    new CPFormViewStaticText(form, arranger, formatLabel, firstId + 2, kFormPosAfter, kFormTopSameLine,
                             kQLMCounterLabelWidth, kFormSizeDefault, 12);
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

void QLMShowFieldText(CPFormViewTextField* field, ConstStringPtr stored, int16_t maxLength)
{
    Str255 text;
    text[0] = uint8_t(std::min<int>(stored[0], maxLength));
    std::memcpy(text + 1, stored + 1, text[0]);
    field->SetText(text, maxLength, false);
}

void QLMReadFieldText(CPFormViewTextField* field, StringPtr out, int16_t maxLength)
{
    field->GetText(out, 255);
    out[0] = uint8_t(std::min<int>(out[0], maxLength));
}

void QLMAppendPiece(std::string& text, ConstStringPtr piece, char separator)
{
    text.append(reinterpret_cast<const char*>(piece + 1), piece[0]);
    if (separator && piece[0] < 255)
        text += separator;
}

bool QLMAskPrefsPassword(int16_t index, StringPtr out)
{
    out[0] = 0;
    CPSecretText secret;
    if (!CPAskPasswordFromList(kPrefsPasswordTexts, index, secret))
        return false;
    try {
        secret.ToMacRoman(out);
    } catch (...) {
        out[0] = 0;
    }
    return true;
}

QLMPrefsPassword::~QLMPrefsPassword() { std::memset(text, 0, sizeof text); }

CPFormViewStaticText* QLMMakeLabel(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text, int32_t id,
                                   int16_t left, int16_t top)
{
    auto* label = new CPFormViewStaticText(form, arranger, text, id, left, top, kFormSizeDefault, kFormSizeDefault, 12);
    label->SetText(text, true);
    arranger->SetPreviousItem(kFormItemStaticText, label);
    return label;
}

CPFormViewCheckBox* QLMMakeCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                    int32_t id, int16_t left, int16_t top)
{
    auto* box = new CPFormViewCheckBox(form, arranger, text, 0, id, left, top, kFormSizeDefault, kFormSizeDefault, 12);
    if (CPControlPeer* peer = box->CPCheckBox::GetControl())
        peer->SizeToFit();
    arranger->SetPreviousItem(kFormItemCheckBox, box);
    return box;
}
