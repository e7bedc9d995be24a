// The item objects of a dialog's combo boxes. Entries come from a menu
// definition; the value is the 1-based position of the chosen entry. No
// typed character enters the combo's text: arrows, backspace and the keys
// that ChooseByKey takes move the choice, Tab moves the focus on. The
// resource-set combo lists a set's records and opens the record chooser on
// a typed key; the months combo chooses months 2 to 9 by their digit.
#pragma once

#include "ui/CPDialogItem.h"
#include "ui/CPResourceSetEntries.h"

class CPMenuPeer;

class CPDialogComboItem : public CPDialogItem {
public:
    // neighbour: the user item the combo absorbed (not used). position: the
    // owner's saved place of the record chooser, -1 centred, or null.
    CPDialogComboItem(CPDialog& dialog, int16_t index, int16_t neighbour, int16_t menuId, int32_t value,
                      int32_t* position);
    ~CPDialogComboItem() override;

    // Always false: the key never reaches the text.
    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
    bool HandleMouseDown() override;
    bool IsDirty() const override { return fClicked; }
    void SetDirty(bool dirty) override;

    virtual int16_t GetFirstEntry() const { return 1; }
    virtual int16_t GetLastEntry() const { return CountItems(); }
    virtual int16_t GetDefaultEntry() const { return GetFirstEntry(); }
    virtual int16_t CountItems() const;
    virtual void RemoveAddedItems();
    // No text: an empty entry (a combo box holds no separators).
    virtual void AppendItem(ConstStringPtr text);
    virtual void InsertItem(int16_t position, ConstStringPtr text);
    virtual void RemoveItem(int16_t position);
    virtual void SetItemText(int16_t position, ConstStringPtr text);
    virtual void GetItemText(int16_t position, StringPtr out) const;
    virtual void EnableItem(int16_t, bool) {}
    // A typed key that chooses an entry: true with the new value.
    virtual bool ChooseByKey(int32_t& value, uint16_t& modifiers, unsigned char& key);
    // Tab (shift: backwards) moves the focus to the next focus item.
    virtual bool HandleTab(uint16_t modifiers, unsigned char key);
    virtual void SelectText();
    virtual void SetValue(int32_t value);
    virtual int32_t GetValue() const { return fCurrent; }
    virtual bool IsNone() const { return GetValue() == 0; }
    virtual void SetNone(bool none);

    void SetClickedValue(int32_t value);
    int32_t GetClickedValue() const { return fClickedValue; }
    CPDialogItemPeer* GetComboBox() const { return fPlatformItem; }
    // The entry the platform shows, from 1.
    int32_t GetShownEntry() const;

protected:
    void ShowEntry(int32_t position);

    int16_t fMenuId;
    int32_t* fPosition;
    int16_t fFixedCount = 0;
    CPMenuPeer* fEntries = nullptr;
    int32_t fCurrent = 0;
    int32_t fClickedValue = 0;
    bool fClicked = false;
};

class CPMonthsComboItem : public CPDialogComboItem {
public:
    using CPDialogComboItem::CPDialogComboItem;
    bool HandleKey(uint16_t modifiers, unsigned char& key) override;
};

class CPResourceSetComboItem : public CPDialogComboItem, public CPListener {
public:
    CPResourceSetComboItem(CPDialog& dialog, int16_t index, int16_t neighbour, int16_t menuId,
                           CPMenuResourceSet& set, int16_t initialId, bool addWanted, bool modifyWanted,
                           bool chooseWanted, bool sortWanted, int32_t* position);
    ~CPResourceSetComboItem() override;

    bool HandleMouseDown() override;
    int16_t GetFirstEntry() const override { return fLeading.nonePosition; }
    int16_t GetLastEntry() const override;
    int16_t GetDefaultEntry() const override { return GetFirstEntry(); }
    void RemoveAddedItems() override;
    void InsertItem(int16_t position, ConstStringPtr text) override;
    // Opens the record chooser with the key typed.
    bool ChooseByKey(int32_t& value, uint16_t& modifiers, unsigned char& key) override;
    // Record ids; 0 or an id the set lacks chooses the none entry.
    void SetValue(int32_t id) override;
    int32_t GetValue() const override;
    bool IsNone() const override { return GetValue() == 0; }
    // false puts the first record in when none is chosen.
    void SetNone(bool none) override;

    virtual void Rebuild();
    virtual void ResourceSetChanged(OSType code, int32_t subCode);
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        ResourceSetChanged(code, subCode);
    }

    const CPResourceSetEntries& GetEntries() const { return fLeading; }
    void Restore(int32_t position);

private:
    CPMenuResourceSet& fSet;
    CPResourceSetEntries fLeading;
};
