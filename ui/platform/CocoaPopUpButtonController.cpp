#include "ui/platform/CocoaPopUpButtonController.h"

#include "ui/platform/CPQtEvents.h"

#include <QIcon>
#include <QStandardItemModel>

namespace {
constexpr int kTagRole = Qt::UserRole + 1;

QStandardItem* ItemOf(QComboBox& combo, int position)
{
    auto* model = qobject_cast<QStandardItemModel*>(combo.model());
    return model ? model->item(position - 1) : nullptr;
}
} // namespace

CocoaComboMenu::CocoaComboMenu(QComboBox& combo) : fCombo(combo)
{
    QObject::connect(&fCombo, &QComboBox::activated, [this](int index) {
        if (CPMenu* menu = fCPMenu)
            CPQtGuard([&] { menu->ItemChosen(int16_t(index + 1)); });
    });
}

int CocoaComboMenu::AddItem(std::string_view utf8, bool enabled, bool checked, int32_t tag)
{
    return InsertItem(fCombo.count() + 1, utf8, enabled, checked, tag);
}

int CocoaComboMenu::AddSubMenu(CPMenuPeer& sub, std::string_view utf8, bool enabled, int32_t tag)
{
    return InsertSubMenu(sub, fCombo.count() + 1, utf8, enabled, tag);
}

int CocoaComboMenu::AddSeparator() { return InsertSeparator(fCombo.count() + 1); }

int CocoaComboMenu::InsertItem(int position, std::string_view utf8, bool enabled, bool checked, int32_t tag)
{
    const QSignalBlocker block(&fCombo);
    fCombo.insertItem(position - 1, CPQtFromUTF8(utf8), tag);
    EnableItem(position, enabled);
    CheckItem(position, checked);
    ItemsChanged();
    return fCombo.count();
}

int CocoaComboMenu::InsertSubMenu(CPMenuPeer&, int position, std::string_view utf8, bool enabled, int32_t tag)
{
    // A pop-up list has no sub-menus: the holder shows as an item.
    return InsertItem(position, utf8, enabled, false, tag);
}

int CocoaComboMenu::InsertSeparator(int position)
{
    const QSignalBlocker block(&fCombo);
    fCombo.insertSeparator(position - 1);
    return fCombo.count();
}

int32_t CocoaComboMenu::TagAt(int position) const
{
    return Has(position) ? fCombo.itemData(position - 1).toInt() : 0;
}

void CocoaComboMenu::RemoveItemAt(int position)
{
    if (Has(position)) {
        const QSignalBlocker block(&fCombo);
        fCombo.removeItem(position - 1);
    }
}

void CocoaComboMenu::RemoveItemsFrom(int index)
{
    if (index < 0)
        return;
    while (fCombo.count() > index)
        RemoveItemAt(fCombo.count());
}

void CocoaComboMenu::EnableItem(int position, bool enabled)
{
    if (QStandardItem* item = Has(position) ? ItemOf(fCombo, position) : nullptr)
        item->setEnabled(enabled);
}

void CocoaComboMenu::CheckItem(int position, bool checked)
{
    if (Has(position))
        fCombo.setItemData(position - 1, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool CocoaComboMenu::IsItemEnabled(int position) const
{
    QStandardItem* item = Has(position) ? ItemOf(fCombo, position) : nullptr;
    return item && item->isEnabled();
}

bool CocoaComboMenu::IsItemChecked(int position) const
{
    return Has(position) && fCombo.itemData(position - 1, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CocoaComboMenu::UncheckAllItems()
{
    for (int position = 1; position <= fCombo.count(); ++position)
        CheckItem(position, false);
}

void CocoaComboMenu::SetItemText(int position, std::string_view utf8)
{
    if (Has(position)) {
        fCombo.setItemText(position - 1, CPQtFromUTF8(utf8));
        ItemsChanged();
    }
}

bool CocoaComboMenu::GetItemText(int position, std::string& utf8) const
{
    if (!Has(position))
        return false;
    utf8 = CPQtToUTF8(fCombo.itemText(position - 1));
    return true;
}

CocoaPopUpButtonController::CocoaPopUpButtonController(CPControl&, const CPPeerFrame& frame)
    : CocoaControlControllerT<CPPopUpPeer>(new QComboBox), fMenu(*popupButton())
{
    popupButton()->setGeometry(CPQtRect(frame));
    fMenu.SetItemsChangedHook([this] {
        // The hint is made again from the items, so that the widest of them shows whole; the policy
        // is left as it was, since the toolkit would shrink a pop-up made wider than its items.
        QComboBox* combo = popupButton();
        const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy();
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setSizeAdjustPolicy(policy);
        WidenToTitle();
    });
}

CocoaPullDownButtonController::CocoaPullDownButtonController(CPControl& control, const CPPeerFrame& frame)
    : CocoaControlControllerT<CPPopUpPeer>(new QToolButton), fMenu(false)
{
    QToolButton* button = pullDownButton();
    button->setGeometry(CPQtRect(frame));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(fMenu.menu());
    // The title item: never shown in the menu, it names the button.
    fMenu.AddItem("", true, false, 0);
    fMenu.menu()->actions().front()->setVisible(false);
    // The choice is known before the item's command asks for it.
    fMenu.SetChoiceHook([this](int position) { fSelected = position - 1; });
    QObject::connect(fMenu.menu()->actions().front(), &QAction::triggered, [&control] {
        CPQtGuard([&] { control.Click(); });
    });
}

void CocoaPullDownButtonController::SelectPlatformIndex(int index)
{
    if (index >= 0 && index < fMenu.CountItems())
        fSelected = index;
}

void CocoaPullDownButtonController::SetImageName(std::string_view name)
{
    pullDownButton()->setIcon(CPQtImageNamed(name));
}

void CocoaPullDownButtonController::SetTitle(std::string_view utf8)
{
    fMenu.SetItemText(1, utf8);
    pullDownButton()->setText(CPQtFromUTF8(utf8));
}
