#include "ui/CPResourceSetPopUpButton.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"

namespace {
constexpr int16_t kTexts = 273;

StringPtr Text(int16_t index, ConstStringPtr value, StringPtr out)
{
    CPGetIndString(kTexts, index, out);
    if (value)
        CPReplaceParam(out, '1', value);
    return out;
}
} // namespace

CPResourceSetPopUpButton::CPResourceSetPopUpButton(CPMenuResourceSet& set, int16_t menuId, uint8_t options,
                                                   CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                                                   CPCommandID command, CPWindow* window, CPPaneContainer* container,
                                                   int32_t id, int16_t left, int16_t top, int16_t width,
                                                   int16_t height, uint64_t autoresize, int16_t initialId)
    : CPPopUpButton(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
                    menuId),
      fSet(set)
{
    fExtras[kNew].requested = options & kCPSetPopUpNew;
    fExtras[kModify].requested = options & kCPSetPopUpModify;
    fExtras[kChoose].requested = options & kCPSetPopUpChoose;
    fExtras[kSort].requested = options & kCPSetPopUpSort;
    Fill();
    fSet.AddListener(this);
    SetIntValue(initialId);
}

CPResourceSetPopUpButton::~CPResourceSetPopUpButton() { fSet.RemoveListener(this); }

void CPResourceSetPopUpButton::Shift(int16_t from, int16_t count)
{
    for (Extra& extra : fExtras)
        if (extra.position > 0 && extra.position >= from)
            extra.position = int16_t(extra.position + count);
    if (fFirstRecord > 0 && fFirstRecord >= from)
        fFirstRecord = int16_t(fFirstRecord + count);
    if (fFixedItems > 0 && fFixedItems >= from)
        fFixedItems = int16_t(fFixedItems + count);
}

int16_t CPResourceSetPopUpButton::InsertItem(int16_t position, ConstStringPtr text, bool enabled, bool marked)
{
    Shift(position, 1);
    return CPMenu::InsertItem(position, text, enabled, marked, false, false, false);
}

int16_t CPResourceSetPopUpButton::InsertItemsOf(int16_t position, const CPMenuResourceSet& set)
{
    Shift(position, int16_t(set.CountResources()));
    return CPMenu::InsertItemsOf(position, set);
}

int16_t CPResourceSetPopUpButton::InsertSeparator(int16_t position)
{
    Shift(position, 1);
    return CPMenu::InsertSeparator(position);
}

void CPResourceSetPopUpButton::RemoveAllItems()
{
    bool any = false;
    for (Extra& extra : fExtras)
        if (extra.present) {
            CPMenu::RemoveItem(1);
            extra.present = false;
            extra.position = 0;
            any = true;
        }
    if (any)
        CPMenu::RemoveItem(1);
    CPMenu::RemoveAllItems();
}

void CPResourceSetPopUpButton::InsertExtra(int which, ConstStringPtr text, bool& inserted)
{
    if (!inserted)
        InsertSeparator(1);
    InsertItem(1, text, true, false);
    fExtras[which].present = true;
    fExtras[which].position = 1;
    inserted = true;
}

void CPResourceSetPopUpButton::Fill()
{
    RemoveAllItems();
    // The fixed items start the menu again: the remembered positions follow the inserts.
    fFixedItems = CountItems();
    fFirstRecord = int16_t(fFixedItems + 1);
    bool inserted = false;
    Str255 text, label;
    if (fExtras[kSort].requested && fSet.CanSort())
        InsertExtra(kSort, Text(5, nullptr, text), inserted);
    if (fExtras[kChoose].requested)
        InsertExtra(kChoose, Text(4, fSet.GetLabel3(label), text), inserted);
    if (fExtras[kModify].requested && fSet.CanModify())
        InsertExtra(kModify, Text(2, nullptr, text), inserted);
    if (fExtras[kNew].requested && fSet.CanAdd())
        InsertExtra(kNew, Text(1, fSet.GetTypeLabel(label), text), inserted);
    fFixedItems = CountItems();
    fFirstRecord = int16_t(fFixedItems + 1);
    AppendItemsOf(fSet, false);
}

void CPResourceSetPopUpButton::SetIntValue(int32_t resourceId)
{
    const int16_t id = int16_t(resourceId);
    if (id != 0 && fSet.HasResource(id)) {
        CPPopUpButton::SetIntValue(fFirstRecord + fSet.GetIndexOfId(id) - 1);
        fCurrent = id;
    } else {
        CPPopUpButton::SetIntValue(fFixedItems);
        fCurrent = 0;
    }
    const Extra& modify = fExtras[kModify];
    if (!modify.present)
        return;
    Str255 text, name;
    if (fCurrent != 0)
        Text(3, fSet.GetResourceName(fCurrent, name), text);
    else
        Text(2, nullptr, text);
    SetItemText(modify.position, text);
    EnableItem(modify.position, fCurrent != 0);
}

int32_t CPResourceSetPopUpButton::GetIntValue() const
{
    const int32_t item = CPPopUpButton::GetIntValue();
    if (item < fFirstRecord)
        return 0;
    return fSet.GetIdAtIndex(item - fFirstRecord + 1);
}

bool CPResourceSetPopUpButton::ItemChosen(int16_t item)
{
    Str255 label;
    if (fExtras[kNew].present && item == fExtras[kNew].position) {
        const bool sorted = fSet.IsSorted();
        try {
            int16_t created = 0;
            if (fSet.AddResourceWithDialog(fSet.GetTypeLabel(label), fCurrent, created)) {
                if (sorted)
                    fSet.SortIndex();
                SetIntValue(created);
            } else {
                SetIntValue(fCurrent);
            }
        } catch (...) {
            SetIntValue(fCurrent);
            CPBeep();
        }
    } else if (fExtras[kModify].present && item == fExtras[kModify].position) {
        if (fCurrent != 0) {
            Str255 name;
            fSet.EditResourceWithDialog(fCurrent, fSet.GetResourceName(fCurrent, name));
        } else {
            CPBeep();
        }
        SetIntValue(fCurrent);
    } else if (fExtras[kChoose].present && item == fExtras[kChoose].position) {
        int16_t chosen = fCurrent;
        const bool itemsBefore = fFirstRecord > 1;
        SetIntValue(fSet.ChooseResources(fSet.GetLabel3(label), fCurrent, itemsBefore, chosen) ? chosen : fCurrent);
    } else if (fExtras[kSort].present && item == fExtras[kSort].position) {
        Str255 question;
        if (CPAskOkCancel(CPGetIndString(kTexts, 6, question)))
            fSet.SortIndex();
        SetIntValue(fCurrent);
    } else {
        fCurrent = int16_t(GetIntValue());
    }
    SendCommand();
    return true;
}

void CPResourceSetPopUpButton::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kCPResourceSetMessage && broadcaster == &fSet) {
        if (subCode == 3 || subCode == 4 || subCode == 6 || subCode == 8 || subCode == 10 || subCode == 12)
            Fill();
        return;
    }
    CPPopUpButton::ListenToMessage(broadcaster, code, subCode, data);
}
