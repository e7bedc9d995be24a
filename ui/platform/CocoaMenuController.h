// The menu peer: one QMenu, each QAction carrying its tag. Choosing an item
// tells the portable menu its position; tracking is QMenu::exec at the mouse.
#pragma once

#include "ui/CPMenu.h"

#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>

class CocoaMenuController : public CPMenuPeer {
public:
    // A new empty menu; autoEnabling: the portable menu validates every item when it opens.
    explicit CocoaMenuController(bool autoEnabling);
    ~CocoaMenuController() override;

    void SetMenu(CPMenu* menu) override { fCPMenu = menu; }
    int CountItems() const override;
    int AddItem(std::string_view utf8, bool enabled, bool checked, int32_t tag) override;
    int AddSubMenu(CPMenuPeer& sub, std::string_view utf8, bool enabled, int32_t tag) override;
    int AddSeparator() override;
    int InsertItem(int position, std::string_view utf8, bool enabled, bool checked, int32_t tag) override;
    int InsertSubMenu(CPMenuPeer& sub, int position, std::string_view utf8, bool enabled, int32_t tag) override;
    int InsertSeparator(int position) override;
    int32_t TagAt(int position) const override;
    void RemoveItemAt(int position) override;
    void RemoveItemsFrom(int index) override;
    void RemoveAllItems() override;
    void EnableItem(int position, bool enabled) override;
    void CheckItem(int position, bool checked) override;
    bool IsItemEnabled(int position) const override;
    bool IsItemChecked(int position) const override;
    void UncheckAllItems() override;
    void SetItemText(int position, std::string_view utf8) override;
    bool GetItemText(int position, std::string& utf8) const override;
    CPMenuChoice Display(CPPane* pane) override;

    QMenu* menu() const { return fMenu.get(); }
    CPMenu* cp_menu() const { return fCPMenu; }
    // The item the user chose last, in any menu peer; cleared when a tracking starts.
    static QAction* LastChosen();
    // Told the chosen position before the portable menu is, so that a control
    // that owns the menu answers that choice when the portable menu asks.
    void SetChoiceHook(std::function<void(int position)> hook) { fChoiceHook = std::move(hook); }

private:
    QAction* NewItem(std::string_view utf8, bool enabled, bool checked, int32_t tag);
    QAction* At(int position) const;
    void Insert(int position, QAction* action);
    void Validate();

    std::unique_ptr<QMenu> fMenu;
    CPMenu* fCPMenu = nullptr;
    bool fAutoEnabling;
    std::function<void(int)> fChoiceHook;
};
