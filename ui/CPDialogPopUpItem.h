// The item objects of a dialog's pop-up menus. The fixed entries come from a
// menu definition; the value is the 1-based position of the chosen entry.
// The user's pick waits in the clicked value until the dialog passes the hit
// to HandleMouseDown. The resource-set pop-up lists a set's records after the
// fixed entries, follows the set's changes and answers record ids.
#pragma once

#include "ui/CPDialogItem.h"
#include "ui/CPResourceSetEntries.h"

class CPMenuPeer;

class CPDialogPopUpItem : public CPDialogItem {
public:
    // value 1 or more is chosen; a menu id without a definition gives no entries.
    CPDialogPopUpItem(CPDialog& dialog, int16_t index, int16_t menuId, int32_t value);
    ~CPDialogPopUpItem() override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    bool HandleKey(uint16_t, unsigned char&) override { return true; }
    bool HandleMouseDown() override;
    bool IsDirty() const override { return fClicked; }
    void SetDirty(bool dirty) override;

    // Every entry after the fixed ones.
    virtual void RemoveAddedItems();
    virtual int16_t CountItems() const;
    // No text: a separator.
    virtual void AppendItem(ConstStringPtr text);
    virtual void InsertItem(int16_t position, ConstStringPtr text);
    virtual void RemoveItem(int16_t position);
    // Positions past the last entry are ignored.
    virtual void SetItemText(int16_t position, ConstStringPtr text);
    virtual void GetItemText(int16_t position, StringPtr out) const;
    virtual void EnableItem(int16_t position, bool enabled);
    virtual void SetValue(int32_t value);
    virtual int32_t GetValue() const { return fCurrent; }
    // Empty when nothing is chosen.
    virtual void GetChosenText(StringPtr out) const;
    virtual int16_t GetFirstEntry() const { return 1; }
    virtual int16_t GetLastEntry() const { return CountItems(); }
    virtual int16_t GetDefaultEntry() const { return GetFirstEntry(); }

    // The entry the user picked, from 1; called before the hit is reported.
    void SetClickedValue(int32_t value);
    int32_t GetClickedValue() const { return fClickedValue; }
    int16_t GetFixedCount() const { return fFixedCount; }
    CPDialogItemPeer* GetPopUpButton() const { return fPlatformItem; }

protected:
    // Shows an entry without touching the values.
    void ShowEntry(int32_t position);

    int16_t fMenuId;
    int16_t fFixedCount = 0;
    CPMenuPeer* fEntries = nullptr;
    int32_t fCurrent = 0;
    int32_t fClickedValue = 0;
    bool fClicked = false;
};

// Entries are font names; GetFont answers the chosen one's font number.
class CPDialogFontsPopUpItem : public CPDialogPopUpItem {
public:
    CPDialogFontsPopUpItem(CPDialog& dialog, int16_t index, int16_t menuId, int16_t font);
    // Computes the font's name and chooses nothing.
    void SetFont(int16_t font);
    int16_t GetFont() const;
};

// Entries are sizes in decimal.
class CPDialogSizesPopUpItem : public CPDialogPopUpItem {
public:
    CPDialogSizesPopUpItem(CPDialog& dialog, int16_t index, int16_t menuId, int16_t size);
    // Computes the size's text and chooses nothing.
    void SetSize(int16_t size);
    int16_t GetSize() const;
};

class CPResourceSetPopUpItem : public CPDialogPopUpItem, public CPListener {
public:
    CPResourceSetPopUpItem(CPDialog& dialog, int16_t index, CPMenuResourceSet& set, int16_t menuId,
                           int16_t initialId, bool addWanted, bool modifyWanted, bool chooseWanted, bool sortWanted,
                           bool noneWanted);
    ~CPResourceSetPopUpItem() override;

    bool HandleMouseDown() override;
    void RemoveAddedItems() override;
    void InsertItem(int16_t position, ConstStringPtr text) override;
    // Record ids; 0 or an id the set lacks chooses the none entry.
    void SetValue(int32_t id) override;
    int32_t GetValue() const override;
    int16_t GetFirstEntry() const override;
    int16_t GetLastEntry() const override;
    int16_t GetDefaultEntry() const override { return GetFirstEntry(); }

    virtual void Rebuild();
    virtual void ResourceSetChanged(OSType code, int32_t subCode);
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        ResourceSetChanged(code, subCode);
    }

    const CPResourceSetEntries& GetEntries() const { return fLeading; }
    // Back to the entry shown before a pick that chose nothing.
    void Restore(int32_t position);

private:
    CPMenuResourceSet& fSet;
    CPResourceSetEntries fLeading;
    bool fNoneWanted;
};
