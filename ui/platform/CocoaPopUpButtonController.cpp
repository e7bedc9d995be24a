#include "ui/platform/CocoaPopUpButtonController.h"

#include "ui/platform/CPQtAccessiblePopUp.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>
#include <QStylePainter>

#include <algorithm>

namespace {
constexpr int kTagRole = Qt::UserRole + 1;

// The field of a box that takes a text. While it shows the box's choice (the choice's text, the whole of it
// chosen when it has the focus, so that a key typed replaces it) the choice reads from its first character and
// ends with "…" when the field cuts it; a text being typed shows as a field's does.
class CocoaChoiceField : public QLineEdit {
public:
    explicit CocoaChoiceField(QComboBox& box) : fBox(box) {}

    // The choice from its first character: chosen whole from its end back, so that the start shows, while the
    // focus is here; else the insertion point at the start.
    void ShowChoice()
    {
        if (!ShowsChoice(false))
            return;
        if (hasFocus()) {
            const int length = int(text().size());
            setSelection(length, -length);
        } else
            setCursorPosition(0);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // The toolkit chooses the text from its start to its end, which shows the end; a click keeps its place.
        if (event->reason() != Qt::MouseFocusReason && (!hasSelectedText() || selectedText() == text()))
            ShowChoice();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        const QRect contents =
            style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
        const QFontMetrics metrics = fontMetrics();
        // The text's line as the toolkit lays it, within its margin.
        constexpr int kMargin = 2;
        const QRect line(contents.x() + kMargin, contents.y() + (contents.height() - metrics.height() + 1) / 2,
                         contents.width() - 2 * kMargin, metrics.height());
        if (!ShowsChoice(true) || metrics.horizontalAdvance(text()) <= line.width()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, line.width());
        painter.setClipRect(contents);
        if (hasFocus()) {
            painter.fillRect(QRect(line.topLeft(), QSize(metrics.horizontalAdvance(shown), line.height())),
                             palette().brush(QPalette::Highlight));
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else
            painter.setPen(palette().color(QPalette::Text));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

private:
    // The field shows the box's choice; drawn, while it has the focus, chosen whole.
    bool ShowsChoice(bool drawn) const
    {
        const int choice = fBox.currentIndex();
        if (choice < 0 || text() != fBox.itemText(choice))
            return false;
        return !drawn || !hasFocus() || selectedText() == text();
    }

    QComboBox& fBox;
};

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

int CocoaComboMenu::ItemWidth(const QComboBox& combo, int row)
{
    const QAbstractItemView* view = combo.view();
    const QModelIndex index = view->model()->index(row, combo.modelColumn(), view->rootIndex());
    QStyleOptionComboBox box;
    box.initFrom(&combo);
    box.editable = combo.isEditable();
    QStyle* style = combo.style();
    if (!style->styleHint(QStyle::SH_ComboBox_Popup, &box, &combo))
        // A plain list: its items' own hints hold their texts.
        return view->sizeHintForIndex(index).width();
    // A list drawn as a menu (its items' hints ignore their texts): the menu item that holds the text, with
    // room for the mark and the picture of a checkable item, as the list draws it.
    QStyleOptionMenuItem item;
    item.initFrom(view);
    item.font = combo.font();
    item.fontMetrics = QFontMetrics(item.font);
    item.text = combo.itemText(row).replace(u'&', QStringLiteral("&&"));
    item.menuItemType = index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                            ? QStyleOptionMenuItem::Separator
                            : QStyleOptionMenuItem::Normal;
    item.checkType = QStyleOptionMenuItem::NonExclusive;
    item.icon = combo.itemIcon(row);
    const QSize icon = view->iconSize().isValid() ? view->iconSize()
                                                  : QSize(style->pixelMetric(QStyle::PM_SmallIconSize, &box, &combo),
                                                          style->pixelMetric(QStyle::PM_SmallIconSize, &box, &combo));
    item.maxIconWidth = icon.width() + 4;
    const QSize text(item.fontMetrics.horizontalAdvance(item.text) + (item.icon.isNull() ? 0 : icon.width() + 4),
                     item.fontMetrics.height());
    return style->sizeFromContents(QStyle::CT_MenuItem, &item, text, &combo).width();
}

void CocoaComboMenu::ItemsChanged(int position)
{
    if (Has(position)) {
        fWidest = std::max(fWidest, ItemWidth(fCombo, position - 1));
        // The list's own frame and scroll bar beside the items, within the screen.
        QAbstractItemView* view = fCombo.view();
        const bool scrolls = view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                             fCombo.count() > fCombo.maxVisibleItems();
        const int needed = fWidest + 2 * view->frameWidth() +
                           (scrolls ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0);
        const QWidget* list = view->parentWidget();
        const int room = (fCombo.screen() ? fCombo.screen()->availableGeometry().width() : needed) -
                         (list ? list->contentsMargins().left() + list->contentsMargins().right() : 0);
        view->setMinimumWidth(std::min(needed, room));
    }
    if (fItemsChanged)
        fItemsChanged();
}

void CocoaComboMenu::RemoveAllItems()
{
    fCombo.clear();
    fWidest = 0;
    fCombo.view()->setMinimumWidth(0);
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
    ItemsChanged(position);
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
        ItemsChanged(position);
    }
}

bool CocoaComboMenu::GetItemText(int position, std::string& utf8) const
{
    if (!Has(position))
        return false;
    utf8 = CPQtToUTF8(fCombo.itemText(position - 1));
    return true;
}

void CocoaPopUpBox::MakeEditable()
{
    auto* field = new CocoaChoiceField(*this);
    setLineEdit(field);
    QObject::connect(this, &QComboBox::currentIndexChanged, field, [field] { field->ShowChoice(); });
}

void CocoaPopUpBox::showPopup()
{
    // Its list is made by then, as the toolkit makes it.
    if (!fTellsHighlight) {
        fTellsHighlight = true;
        CPQtTellPopUpHighlight(*this);
        // After the toolkit's own filter, so that this one sees the keys first.
        view()->installEventFilter(this);
    }
    QComboBox::showPopup();
}

// The toolkit's list closes and chooses on Return offered as a shortcut; the desktop offers it again, and presses
// it, on the list closed: a closed list chooses nothing.
bool CocoaPopUpBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        !view()->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

bool CocoaPopUpButtonController::ChoosesByMove() const
{
    const auto* box = dynamic_cast<const CocoaPopUpBox*>(view());
    return box && box->IsMoving();
}

void CocoaPopUpBox::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab is the tab view's around it (the toolkit's box would search its entries for a tab character).
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A key on the closed box moves its choice; the open list's Return chooses.
    fMoving = !view()->isVisible();
    QComboBox::keyPressEvent(event);
    fMoving = false;
}

void CocoaPopUpBox::hidePopup()
{
    QComboBox::hidePopup();
    // The focus may come back to the field only now, after the choice was shown.
    if (auto* field = dynamic_cast<CocoaChoiceField*>(lineEdit()))
        field->ShowChoice();
}

void CocoaPopUpBox::paintEvent(QPaintEvent*)
{
    // As the toolkit draws the box, the choice cut to the room its label has.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    if (!isEditable()) {
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        const int room = field.width() - 2 - (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4);
        option.currentText = option.fontMetrics.elidedText(option.currentText, Qt::ElideRight, std::max(room, 0));
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

CocoaPopUpButtonController::CocoaPopUpButtonController(CPControl&, const CPPeerFrame& frame)
    : CocoaControlControllerT<CPPopUpPeer>(new CocoaPopUpBox), fMenu(*popupButton())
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
    CPQtPressedByReturn(*button);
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
