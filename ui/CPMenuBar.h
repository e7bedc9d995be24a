// The application's menu bar: built at run time from menu definitions and
// changed with the display in front. The platform object keeps the records
// and hands out menu refs, which are never reused; this face holds no data.
// Items carry their command as tag and are answered by the focused pane, the
// window's owner and last the application's handler.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPTypes.h"

#include <string>
#include <string_view>

class CPMenuBarPeer {
public:
    virtual ~CPMenuBarPeer() = default;
    // Refs answer 0 and indexes -1 when nothing matches; item indexes are 0-based.
    virtual int32_t AddMenu(std::string_view title, int16_t id) = 0;
    virtual int32_t InsertMenu(std::string_view title, int16_t id, int16_t beforeId) = 0;
    virtual bool RemoveMenu(int32_t ref) = 0;
    virtual int16_t GetMenuID(int32_t ref) const = 0;
    virtual int32_t GetMenuRef(int16_t id) const = 0;
    virtual int GetMenuIndex(int16_t id) const = 0;
    virtual int NumberOfMenus() const = 0;
    virtual int32_t MenuAtIndex(int index) const = 0;
    virtual bool ClearMenu(int32_t ref) = 0;
    virtual bool SetMenuTitle(std::string_view title, int32_t ref) = 0;
    virtual void SetMenuEnabled(int32_t ref, bool enabled) = 0;
    // The sub-menu's ref; sub-menus are found by the depth-first search only.
    virtual int32_t AddSubMenu(int32_t ref, std::string_view name) = 0;
    // An empty title appends a separator.
    virtual int AddMenuItem(std::string_view title, int32_t ref, CPCommandID command, std::string_view shortcut,
                            uint16_t modifier) = 0;
    virtual void SetMenuItem(int32_t ref, int index, CPCommandID command, std::string_view shortcut,
                             uint16_t modifier) = 0;
    virtual void RemoveMenuItem(int32_t ref, int index) = 0;
    virtual int NumberOfMenuItems(int32_t ref) const = 0;
    virtual int FindMenuItem(int32_t ref, CPCommandID command) const = 0;
    virtual CPCommandID GetMenuCommand(int32_t ref, int index) const = 0;
    virtual std::string GetMenuName(int32_t ref, int index) const = 0;
    virtual void SetMenuName(int32_t ref, int index, std::string_view name) = 0;
    virtual std::string GetMenuShortCut(int32_t ref, int index) const = 0;
    // The platform's modifier flags, unconverted.
    virtual uint32_t GetMenuModifier(int32_t ref, int index) const = 0;
    virtual void SetMenuItemEnabled(int32_t ref, int index, bool enabled) = 0;
    virtual void SetMenuItemState(int32_t ref, int index, bool marked) = 0;
    // The item shows a check mark when its command says it is marked: it reads as one that may be checked.
    virtual void SetMenuItemCheckable(int32_t /*ref*/, int /*index*/) {}
    // The last handler of the chain (not owned; null removes it).
    virtual void SetApplicationHandler(CPCommandHandler* handler) = 0;
};

class CPMenuBar : public CPMenuCommandTexts {
public:
    // Over the factory's menu bar; without one every operation does nothing.
    CPMenuBar();
    explicit CPMenuBar(CPMenuBarPeer* peer) : fPeer(peer) {}

    bool GetMenuRef(int16_t id, int32_t& ref) const;
    // Empties the menu and fills it from the definition; the title stays.
    void ClearMenu(int32_t ref, int16_t definitionId);
    int32_t InsertMenu(int16_t definitionId, int16_t id, int16_t beforeId);
    void RemoveMenu(int32_t ref);
    // Every menu whose id is 128 or more.
    void RemoveAllMenus();
    void SetMenuTitle(int32_t ref, ConstStringPtr title);
    void RemoveMenuItem(int32_t ref, int16_t position);
    // Top-level items only, in menu-bar order.
    bool FindCommand(CPCommandID command, int32_t& ref, int16_t& position) const;
    bool GetMenuItemText(int32_t ref, int16_t position, StringPtr out) const;
    void SetMenuItemText(int32_t ref, int16_t position, ConstStringPtr text);
    StringPtr GetMenuTitle(int16_t definitionId, StringPtr out) const;
    void FillMenu(int16_t definitionId, int32_t ref);
    int32_t AddSubMenuFromDefinition(int32_t ref, ConstStringPtr title, int16_t definitionId);
    void AddMenuItem(int32_t ref, ConstStringPtr title, CPCommandID command, char shortcut, uint16_t modifier);
    int CountMenus() const;
    bool GetMenuAtIndex(int index, int32_t& ref) const;
    int16_t GetMenuId(int32_t ref) const;
    int32_t AddMenu(ConstStringPtr title, int16_t id);
    int32_t InsertEmptyMenu(ConstStringPtr title, int16_t id, int16_t beforeId);
    void SetMenuEnabled(int32_t ref, bool enabled);
    int32_t AddSubMenu(int32_t ref, ConstStringPtr title);
    void EmptyMenu(int32_t ref);
    bool FindMenuItem(int32_t ref, CPCommandID command, int16_t& position) const;
    int CountMenuItems(int32_t ref) const;
    void SetMenuItem(int32_t ref, int index, CPCommandID command, char shortcut, uint16_t modifier);
    void GetMenuItemInfo(int32_t ref, int index, CPCommandID& command, char& shortcut, uint32_t& modifier) const;
    void SetMenuItemState(int32_t ref, int index, bool enabled, bool marked);

    bool SetCommandText(CPCommandID command, ConstStringPtr text) override;
    bool GetCommandText(CPCommandID command, StringPtr out) override;

    CPMenuBarPeer* GetPeer() const { return fPeer; }

private:
    CPMenuBarPeer* fPeer;
};

// Menu ids of the interface's own menus.
constexpr int16_t kCPFirstDefinedMenuId = 128;
