// The one menu bar of the process: the records of its top-level menus and
// their sub-menus, under refs it hands out, and the interface's own menus (an
// application menu, then menus 1 to 4). Every main window's QMenuBar shows the
// same QMenus. Qt fires shortcuts without asking, so each item is validated
// when its menu opens and again when it fires: a command that is not enabled
// does not run. Qt fires neither of two actions with one shortcut, so a key
// is active only on the first item that carries it in bar order (application
// menu, then the menus in order, sub-menus where they stand); a later item
// shows the key in its text without it.
#pragma once

#include "ui/CPMenuBar.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <vector>

class CocoaMenuBar : public CPMenuBarPeer {
public:
    CocoaMenuBar();
    ~CocoaMenuBar() override;
    CocoaMenuBar(const CocoaMenuBar&) = delete;
    CocoaMenuBar& operator=(const CocoaMenuBar&) = delete;

    int32_t AddMenu(std::string_view title, int16_t id) override;
    int32_t InsertMenu(std::string_view title, int16_t id, int16_t beforeId) override;
    bool RemoveMenu(int32_t ref) override;
    int16_t GetMenuID(int32_t ref) const override;
    int32_t GetMenuRef(int16_t id) const override;
    int GetMenuIndex(int16_t id) const override;
    int NumberOfMenus() const override { return int(fRecords.size()); }
    int32_t MenuAtIndex(int index) const override;
    bool ClearMenu(int32_t ref) override;
    bool SetMenuTitle(std::string_view title, int32_t ref) override;
    void SetMenuEnabled(int32_t ref, bool enabled) override;
    int32_t AddSubMenu(int32_t ref, std::string_view name) override;
    int AddMenuItem(std::string_view title, int32_t ref, CPCommandID command, std::string_view shortcut,
                    uint16_t modifier) override;
    void SetMenuItem(int32_t ref, int index, CPCommandID command, std::string_view shortcut,
                     uint16_t modifier) override;
    void RemoveMenuItem(int32_t ref, int index) override;
    int NumberOfMenuItems(int32_t ref) const override;
    int FindMenuItem(int32_t ref, CPCommandID command) const override;
    CPCommandID GetMenuCommand(int32_t ref, int index) const override;
    std::string GetMenuName(int32_t ref, int index) const override;
    void SetMenuName(int32_t ref, int index, std::string_view name) override;
    std::string GetMenuShortCut(int32_t ref, int index) const override;
    uint32_t GetMenuModifier(int32_t ref, int index) const override;
    void SetMenuItemEnabled(int32_t ref, int index, bool enabled) override;
    void SetMenuItemState(int32_t ref, int index, bool marked) override;
    void SetMenuItemCheckable(int32_t ref, int index) override;
    void SetApplicationHandler(CPCommandHandler* handler) override { fApplication = handler; }

    // The bar shows the application menu and the recorded menus from now on.
    void Attach(QMenuBar* bar);
    // The key sequence of a shortcut and a portable modifier mask; none for an empty shortcut.
    static QKeySequence KeySequence(std::string_view shortcut, uint16_t modifier);
    // The item's command when a responder of the chain enables it; false otherwise.
    bool Dispatch(CPCommandID command);
    // Whether a responder of the chain answers the command, with its state.
    bool Status(CPCommandID command, bool& enabled, bool& marked);
    QMenu* ApplicationMenu() const { return fApplicationMenu.get(); }
    // The platform menu of a ref, sub-menus included; null when none.
    QMenu* MenuOf(int32_t ref) const;
    // Gives each key to its first item in bar order; run after every change of items or menus.
    void AssignShortcuts();

private:
    // A menu taken out of the bar may still be handling the click that took
    // it out: it goes once the command has ended (a dialog's own loop inside
    // it included) and the event loop that delivered the click has it back.
    // It leaves the readers' tree at once, as a menu's cleared items do.
    struct LaterDelete {
        void operator()(QMenu* menu) const;
    };
    using MenuPtr = std::unique_ptr<QMenu, LaterDelete>;
    struct Record {
        int16_t id = 0;
        int32_t ref = 0;
        MenuPtr menu;
        std::vector<Record> subs;
    };
    Record* Find(int32_t ref);
    const Record* Find(int32_t ref) const;
    static const Record* FindIn(const std::vector<Record>& records, int32_t ref);
    const Record* Recorded(int32_t ref) const;
    MenuPtr NewMenu(std::string_view title);
    // Deletes at once what is left, the menus waiting for the loop too.
    void DeleteNow(std::vector<Record>& records);
    QAction* ItemAt(int32_t ref, int index) const;
    void Rebuild();
    void AssignShortcutsIn(QMenu* menu, std::vector<QKeySequence>& taken);

    int32_t fCounter = 0;
    std::vector<Record> fRecords;
    MenuPtr fApplicationMenu;
    std::vector<QPointer<QMenuBar>> fBars;
    CPCommandHandler* fApplication = nullptr;
};

// Commands of the application menu, answered along the chain like any other;
// "Quitter" ends the event loop itself.
enum : int32_t {
    kCPAboutCommand = 1,
    kCPCheckUpdatesCommand = 9901,
    kCPSupportCommand = 9903,
    kCPPreferencesCommand = 99999,
};
