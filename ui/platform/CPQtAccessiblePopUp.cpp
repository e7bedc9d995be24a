#include "ui/platform/CPQtAccessiblePopUp.h"

#include "ui/platform/CPQtAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QPointer>

namespace {

// The combo box whose list the view is, null for another view.
QComboBox* ComboOf(const QAbstractItemView* view)
{
    for (QWidget* up = view ? view->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(up))
            return combo->view() == view ? combo : nullptr;
    return nullptr;
}

// An item of the list by its row, asked of the combo box at each question.
class PopUpItem : public CPQtAccessibleLeaf, public QAccessibleActionInterface {
public:
    PopUpItem(QAbstractItemView* view, int row) : fView(view), fRow(row) {}
    bool isValid() const override
    {
        const QComboBox* combo = Combo();
        return combo && fRow < combo->count();
    }
    QWindow* window() const override
    {
        const QComboBox* combo = Combo();
        return combo ? combo->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return fView ? QAccessible::queryAccessibleInterface(fView) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        const QComboBox* combo = Combo();
        return kind == QAccessible::Name && combo && isValid() ? combo->itemText(fRow) : QString();
    }
    // Open, where the list shows it; closed, where it will show: the list opens with the chosen item over
    // the button, one row's height between items.
    QRect rect() const override
    {
        const QComboBox* combo = Combo();
        if (!combo || !isValid())
            return {};
        if (fView->isVisible()) {
            const QRect item = fView->visualRect(fView->model()->index(fRow, combo->modelColumn(), fView->rootIndex()));
            return item.isEmpty() ? QRect() : item.translated(fView->viewport()->mapToGlobal(QPoint(0, 0)));
        }
        const int height = std::max(fView->sizeHintForRow(fRow), 1);
        const int width = std::max(combo->width(), fView->sizeHintForColumn(combo->modelColumn()));
        const QPoint button = combo->mapToGlobal(QPoint(0, 0));
        return QRect(button.x(), button.y() + (fRow - std::max(combo->currentIndex(), 0)) * height, width, height);
    }
    QAccessible::Role role() const override { return Separator() ? QAccessible::Separator : QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QComboBox* combo = Combo();
        if (!combo || !isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = combo->currentIndex() == fRow;
        state.disabled = !(fView->model()->flags(Index()) & Qt::ItemIsEnabled);
        state.invisible = !fView->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // Pressed, the item is chosen as by a click in the open list.
    QStringList actionNames() const override
    {
        return isValid() && !state().disabled && !Separator() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& action) override
    {
        QComboBox* combo = Combo();
        if (action != pressAction() || !actionNames().contains(action))
            return;
        combo->hidePopup();
        combo->setCurrentIndex(fRow);
        emit combo->activated(fRow);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Row() const { return fRow; }

private:
    QComboBox* Combo() const { return fView ? ComboOf(fView) : nullptr; }
    QModelIndex Index() const
    {
        const QComboBox* combo = Combo();
        return fView->model()->index(fRow, combo->modelColumn(), fView->rootIndex());
    }
    bool Separator() const
    {
        return isValid() && Index().data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
    }

    QPointer<QAbstractItemView> fView;
    int fRow;
};

// The list: its items in order, made when first asked for and kept while their count stays.
class PopUpList : public QAccessibleWidget {
public:
    explicit PopUpList(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~PopUpList() override { Forget(); }

    int childCount() const override
    {
        const QComboBox* combo = ComboOf(View());
        return combo ? combo->count() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        const int count = childCount();
        if (count != fCount) {
            Forget();
            fCount = count;
        }
        if (index < 0 || index >= count)
            return nullptr;
        if (const QAccessible::Id id = fItems.value(index))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        auto* item = new PopUpItem(View(), index);
        fItems.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const PopUpItem*>(child);
        return item && item->isValid() && child == this->child(item->Row()) ? item->Row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* item = child(index); item && item->rect().contains(x, y))
                return item;
        return nullptr;
    }

private:
    QAbstractItemView* View() const { return qobject_cast<QAbstractItemView*>(object()); }
    void Forget() const
    {
        for (const QAccessible::Id id : std::as_const(fItems))
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        fItems.clear();
    }

    mutable QHash<int, QAccessible::Id> fItems;
    mutable int fCount = -1;
};

} // namespace

QAccessibleInterface* CPQtMakePopUpListAccessible(QObject* object)
{
    auto* view = qobject_cast<QAbstractItemView*>(object);
    return ComboOf(view) ? new PopUpList(view) : nullptr;
}
