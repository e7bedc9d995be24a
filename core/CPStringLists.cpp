/*
 * Finds texts by list id and index and fills placeholders in them. A lookup first turns the id
 * into a list or null, then WriteText checks the index and copies the text out. Application ids
 * are tried first, and ids which that table does not hold go to the library.
 */
#include "core/CPStringLists.h"

#include "core/CPStringListTable.h"

#include <cstring>

namespace {
StringPtr WriteText(const CPStringList* list, int16_t index, StringPtr out)
{
    // Emptying out first makes a null list or a bad index give the empty text.
    out[0] = 0;
    if (list != nullptr && index >= 1 && index <= list->count) {
        const CPStringListText& text = list->texts[index - 1];
        std::memcpy(out + 1, text.bytes, text.length);
        out[0] = text.length;
    }
    return out;
}
}

const CPStringList* CPFindLibStringList(int16_t list)
{
    if (list < kCPLibFirstList || list >= kCPLibFirstList + kCPLibListCount)
        return nullptr;
    return &kCPLibStringLists[list - kCPLibFirstList];
}

const CPStringList* CPFindAppStringList(int16_t list)
{
    if (list >= 350 && list <= 399)
        return &kQLMAppStringLists350[list - 350];
    if (list >= 400 && list <= 447)
        return &kQLMAppStringLists400[list - 400];
    // The gaps between ids are closed up in the array: 447 sits in slot 47, 500 in 48 and 503 in
    // 50.
    if (list == 500)
        return &kQLMAppStringLists400[48];
    if (list >= 502 && list <= 504)
        return &kQLMAppStringLists400[49 + (list - 502)];
    if (list >= 600 && list <= 665)
        return &kQLMAppStringLists600[list - 600];
    return nullptr;
}

const CPStringList* CPFindPopupTexts(int16_t popup)
{
    if (popup < 0 || popup > kCPPopupLastId || kCPPopupSlots[popup] == 0)
        return nullptr;
    // Slots are stored plus 1 so that 0 can mean no texts; the id's range is checked before it
    // indexes the slots.
    return &kCPPopupTexts[kCPPopupSlots[popup] - 1];
}

StringPtr CPGetIndString(int16_t list, int16_t index, StringPtr out)
{
    return GetAppListString(list, index, out);
}

StringPtr GetAppListString(int16_t list, int16_t index, StringPtr out)
{
    // An index outside an application list never falls back to the library.
    if (const CPStringList* found = CPFindAppStringList(list))
        return WriteText(found, index, out);
    return CPGetLibListString(list, index, out);
}

StringPtr CPGetLibListString(int16_t list, int16_t index, StringPtr out)
{
    return WriteText(CPFindLibStringList(list), index, out);
}

bool GetPopupItemText(int16_t popup, int16_t item, StringPtr out)
{
    const CPStringList* found = CPFindPopupTexts(popup);
    // The index is checked here as well because WriteText would clear out, which must stay
    // unchanged on false.
    if (found == nullptr || item < 1 || item > found->count)
        return false;
    WriteText(found, item, out);
    return true;
}

void CPReplaceParam(StringPtr text, char digit, ConstStringPtr value)
{
    const int n = text[0];
    if (n < 2)
        return;
    int at = 0;
    for (int i = 1; i < n; ++i) {
        if (text[i] == '^' && text[i + 1] == static_cast<unsigned char>(digit)) {
            at = i;
            break;
        }
    }
    if (at == 0)
        return;
    // The value may live inside text: take a copy before moving anything.
    Str255 inserted;
    std::memcpy(inserted, value, size_t(value[0]) + 1);
    const int rest = n - 2;
    int k = inserted[0];
    // With 250 characters and a value of 20, rest is 248 and k is cut to 7, giving exactly 255.
    if (rest + k >= 256)
        k = 255 - rest;  // cut the value, keep the tail whole
    const int tail = n - (at + 1);  // characters after the placeholder
    // The tail moves before the value is copied in, which could otherwise overwrite it. The two
    // ranges may overlap, hence memmove.
    std::memmove(text + at + k, text + at + 2, size_t(tail));
    std::memcpy(text + at, inserted + 1, size_t(k));
    text[0] = uint8_t(rest + k);
}

void CPReplaceCaretParams(StringPtr text, ConstStringPtr value1, ConstStringPtr value2)
{
    CPReplaceParam(text, '1', value1);
    // This searches the result of the first replacement, including the characters that value1
    // brought in.
    CPReplaceParam(text, '2', value2);
}
