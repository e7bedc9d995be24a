// A pop-up button listing the records of one set by name, below its fixed
// items, chosen by resource id. Up to four entries at the top create, modify,
// choose or sort; the button refills itself when the set's names or order change.
#pragma once

#include "ui/CPMenuResourceSet.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPResourceSetEntries.h"

// Bits of the options byte.
enum : uint8_t {
    kCPSetPopUpNew = 0x02,
    kCPSetPopUpModify = 0x04,
    kCPSetPopUpChoose = 0x08,
    kCPSetPopUpSort = 0x10,
};

class CPResourceSetPopUpButton : public CPPopUpButton {
public:
    CPResourceSetPopUpButton(CPMenuResourceSet& set, int16_t menuId, uint8_t options, CPCommandHandler* supervisor,
                             CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                             CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                             int16_t height, uint64_t autoresize, int16_t initialId);
    ~CPResourceSetPopUpButton() override;

    void RemoveAllItems() override;
    virtual void Fill();
    // Inserting moves every remembered position at or after the point.
    int16_t InsertItem(int16_t position, ConstStringPtr text, bool enabled, bool marked);
    int16_t InsertItemsOf(int16_t position, const CPMenuResourceSet& set) override;
    int16_t InsertSeparator(int16_t position) override;
    int16_t GetFixedItemCount() const { return fEntries.nonePosition; }
    int16_t GetLastRecordItem() const { return int16_t(fEntries.nonePosition + fSet.CountResources()); }
    // Resource ids: 0 selects the last item before the records.
    void SetIntValue(int32_t resourceId) override;
    int32_t GetIntValue() const override;
    bool ItemChosen(int16_t item) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    CPMenuResourceSet& fSet;
    int16_t fCurrent = 0;
    // nonePosition: the last item before the records, the fixed items'.
    CPResourceSetEntries fEntries;
};
