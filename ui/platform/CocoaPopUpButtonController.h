// Pop-up buttons are QComboBoxes whose items the menu part edits; pull-downs
// are QToolButtons with a QMenu whose first item, the title, is hidden.
#pragma once

#include "ui/CPPopUpButton.h"
#include "ui/platform/CocoaControlController.h"
#include "ui/platform/CocoaMenuController.h"

#include <QComboBox>
#include <QToolButton>

#include <functional>

// A pop-up button's box: closed, it shows its choice from its first character, and a choice its width cuts ends
// with "…", whether the box is a pop-up or takes a text (a dialog's choice box), with the focus or without.
class CocoaPopUpBox : public QComboBox {
public:
    explicit CocoaPopUpBox(QWidget* parent = nullptr) : QComboBox(parent) {}
    // The box takes a text, in a field that shows the choice as the box does.
    void MakeEditable();
    void showPopup() override;
    void hidePopup() override;
    // While the keys move the choice of the closed box.
    bool IsMoving() const { return fMoving; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fTellsHighlight = false;
    bool fMoving = false;
};

// The combo box's list as a platform menu.
class CocoaComboMenu : public CPMenuPeer {
public:
    explicit CocoaComboMenu(QComboBox& combo);
    void SetMenu(CPMenu* menu) override { fCPMenu = menu; }
    int CountItems() const override { return fCombo.count(); }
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
    CPMenuChoice Display(CPPane*) override { return {}; }
    CPMenu* cp_menu() const { return fCPMenu; }
    // Called after an item is added or renamed.
    void SetItemsChangedHook(std::function<void()> hook) { fItemsChanged = std::move(hook); }

    // The width the open list needs to show that item whole: its text, and what the list draws beside it.
    static int ItemWidth(const QComboBox& combo, int row);

private:
    bool Has(int position) const { return position >= 1 && position <= fCombo.count(); }
    // The item at that position was added or renamed: the open list widens to show it whole.
    void ItemsChanged(int position);
    QComboBox& fCombo;
    CPMenu* fCPMenu = nullptr;
    std::function<void()> fItemsChanged;
    // The widest item's width so far; the list keeps it until it is emptied.
    int fWidest = 0;
};

class CocoaPopUpButtonController : public CocoaControlControllerT<CPPopUpPeer> {
public:
    CocoaPopUpButtonController(CPControl& control, const CPPeerFrame& frame);
    CPMenuPeer& GetMenuPeer() override { return fMenu; }
    int CountPlatformItems() const override { return popupButton()->count(); }
    void SelectPlatformIndex(int index) override { popupButton()->setCurrentIndex(index); }
    int SelectedPlatformIndex() const override { return popupButton()->currentIndex(); }
    void SetImageName(std::string_view) override {}
    bool ChoosesByMove() const override;
    QComboBox* popupButton() const { return static_cast<QComboBox*>(view()); }

private:
    CocoaComboMenu fMenu;
};

class CocoaPullDownButtonController : public CocoaControlControllerT<CPPopUpPeer> {
public:
    CocoaPullDownButtonController(CPControl& control, const CPPeerFrame& frame);
    CPMenuPeer& GetMenuPeer() override { return fMenu; }
    int CountPlatformItems() const override { return fMenu.CountItems(); }
    void SelectPlatformIndex(int index) override;
    int SelectedPlatformIndex() const override { return fSelected; }
    void SetImageName(std::string_view name) override;
    void SetTitle(std::string_view utf8) override;
    QToolButton* pullDownButton() const { return static_cast<QToolButton*>(view()); }
    CocoaMenuController& menuController() { return fMenu; }

private:
    CocoaMenuController fMenu;
    int fSelected = -1;
};
