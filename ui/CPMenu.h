// Portable menus: an ordered list of text items, separators and sub-menu
// holders, each with an enabled state and a check mark, shown by a platform
// peer that calls back when an item is validated or chosen. Item numbers are
// 1-based and skip the hidden leading items (the first-item offset); the
// positional operations take platform positions, hidden items counted.
#pragma once

#include "core/CPTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPMenu;
class CPMenuResourceSet;
class CPPane;
struct CPMenuDefinitionRecord;

// What a tracked menu answers: 0 everywhere when nothing was chosen.
struct CPMenuChoice {
    // The chosen item, or the holder of the sub-menu it lies in.
    int16_t position = 0;
    int32_t holderTag = 0;
    int16_t subPosition = 0;
};

// The platform menu. Positions are 1-based; texts UTF-8. Items made here have
// an empty key equivalent and the given tag.
class CPMenuPeer {
public:
    virtual ~CPMenuPeer() = default;
    // Null: no validation or choice reaches portable code.
    virtual void SetMenu(CPMenu* menu) = 0;
    virtual int CountItems() const = 0;
    // The add and insert forms answer the new count.
    virtual int AddItem(std::string_view utf8, bool enabled, bool checked, int32_t tag) = 0;
    virtual int AddSubMenu(CPMenuPeer& sub, std::string_view utf8, bool enabled, int32_t tag) = 0;
    virtual int AddSeparator() = 0;
    virtual int InsertItem(int position, std::string_view utf8, bool enabled, bool checked, int32_t tag) = 0;
    virtual int InsertSubMenu(CPMenuPeer& sub, int position, std::string_view utf8, bool enabled, int32_t tag) = 0;
    virtual int InsertSeparator(int position) = 0;
    // 0 past the last item.
    virtual int32_t TagAt(int position) const = 0;
    virtual void RemoveItemAt(int position) = 0;
    // Every item from the 0-based index on; nothing when it is negative or past the end.
    virtual void RemoveItemsFrom(int index) = 0;
    virtual void RemoveAllItems() = 0;
    // Ignored past the last item.
    virtual void EnableItem(int position, bool enabled) = 0;
    virtual void CheckItem(int position, bool checked) = 0;
    virtual bool IsItemEnabled(int position) const = 0;
    virtual bool IsItemChecked(int position) const = 0;
    virtual void UncheckAllItems() = 0;
    virtual void SetItemText(int position, std::string_view utf8) = 0;
    // False past the last item.
    virtual bool GetItemText(int position, std::string& utf8) const = 0;
    // Shows the menu as a context menu over the pane's view until it closes.
    virtual CPMenuChoice Display(CPPane* pane) = 0;
};

// Chooses the constructor of a menu that waits for its platform menu.
struct CPMenuWithoutPeer {};

class CPMenu {
public:
    // An empty menu with its own peer, items enabled as the portable side sets them.
    explicit CPMenu(int16_t menuId);
    // From the pop-up form of a definition (an id without one gives an empty menu).
    CPMenu(int16_t menuId, uint8_t offset);
    // Without a peer until SetNSMenu: the menu part of pop-up and pull-down buttons.
    CPMenu(uint8_t offset, CPMenuWithoutPeer);
    virtual ~CPMenu();
    CPMenu(const CPMenu&) = delete;
    CPMenu& operator=(const CPMenu&) = delete;

    virtual int16_t GetMenuId() const { return fMenuId; }
    virtual int16_t CountItems() const;
    virtual int16_t AppendItem(ConstStringPtr text, bool enabled, bool marked, bool fixed);
    // Bold, italic and underline have no visible effect on the platform item.
    virtual int16_t AppendStyledItem(ConstStringPtr text, bool enabled, bool marked, bool bold, bool italic,
                                     bool underline, bool fixed);
    virtual int16_t AppendSeparator(bool fixed);
    virtual int32_t AppendItemsOf(const CPMenuResourceSet& set, bool fixed);
    virtual int16_t InsertItem(int16_t position, ConstStringPtr text, bool enabled, bool marked, bool bold,
                               bool italic, bool underline);
    // The position after the last inserted item.
    virtual int16_t InsertItemsOf(int16_t position, const CPMenuResourceSet& set);
    virtual int16_t InsertSeparator(int16_t position);
    // Keeps the fixed items and the hidden leading ones.
    virtual void RemoveAllItems();
    virtual void RemoveItem(int16_t position);
    virtual int16_t CheckItem(int16_t item);
    virtual int16_t UncheckItem(int16_t item);
    virtual void UncheckAllItems();
    virtual int16_t EnableItem(int16_t item, bool enabled);
    // At most 255 bytes; past the last item the buffer stays as it was.
    virtual StringPtr GetItemText(int16_t item, StringPtr out) const;
    virtual ConstStringPtr SetItemText(int16_t item, ConstStringPtr text);
    virtual int16_t AppendSubMenu(ConstStringPtr title, bool enabled, CPMenu* subMenu);
    virtual int16_t InsertSubMenu(int16_t position, ConstStringPtr title, bool enabled, CPMenu* subMenu);
    // The item number chosen, with the holder's tag and the item inside a sub-menu.
    virtual int16_t TrackPopUp(CPPane* pane, int32_t* holderTag, int16_t* subItem);
    // Hooks of the platform: validation and choice, both by platform position.
    virtual bool GetItemStatus(int16_t /*item*/, bool& /*enabled*/, bool& /*marked*/) { return false; }
    virtual bool ItemChosen(int16_t /*item*/) { return false; }

    // The menu edits the given platform menu from now on (not owned).
    void SetNSMenu(CPMenuPeer* platformMenu);
    CPMenuPeer* GetNSMenu() const { return fPeer; }
    // Exact comparison; false when nothing matches.
    bool FindItemByText(ConstStringPtr text, int16_t& out) const;
    int16_t GetFixedItemCount() const { return fFixedCount; }
    uint8_t GetOffset() const { return fOffset; }
    const CPMenuDefinitionRecord* GetDefinition() const { return fDefinition; }

protected:
    // Marks the first item of that text alone.
    void CheckOnly(ConstStringPtr text);

    int16_t fMenuId = 0;
    // Sub-menus added while there was no peer; never deleted here.
    std::vector<CPMenu*> fSubMenus;
    int16_t fFixedCount = 0;

private:
    std::unique_ptr<CPMenuPeer> fOwnedPeer;
    CPMenuPeer* fPeer = nullptr;
    uint8_t fOffset = 0;
    const CPMenuDefinitionRecord* fDefinition = nullptr;
};

class CPSubMenu : public CPMenu {
public:
    CPSubMenu() : CPMenu(int16_t(0)) {}
    explicit CPSubMenu(int16_t menuId) : CPMenu(menuId, 0) {}
};

// Menu 250: the installed font families.
class CPTextFontsMenu : public CPSubMenu {
public:
    CPTextFontsMenu();
    void CheckFont(int16_t font);
    StringPtr GetItemFontName(int16_t item, StringPtr out) const { return GetItemText(item, out); }
    // 0 for an empty text.
    int16_t GetItemFontNumber(int16_t item) const;
};

// Menu 251: the definition's sizes, then 9 to 18.
class CPTextSizesMenu : public CPSubMenu {
public:
    CPTextSizesMenu();
    void CheckSize(int16_t size);
    // 12 for an empty text.
    int16_t GetItemSize(int16_t item) const;
};

// Menu 252: the text styles of the definition.
class CPTextStylesMenu : public CPSubMenu {
public:
    CPTextStylesMenu() : CPSubMenu(252) {}
};

constexpr int16_t kCPFontsMenuId = 250;
constexpr int16_t kCPSizesMenuId = 251;
