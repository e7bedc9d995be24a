/*
 * Answers a screen reader's questions about a combo box and its list from the live widgets,
 * keeping no copy of texts or states. PopUpList gives out PopUpItem objects by row, and these find
 * their combo box again through the view at each question; while the list is closed, their places
 * come from ViewportWhenOpen(). News goes the other way: a moved highlight or a FocusIn on the
 * view ends in TellHighlight(), which fetches the item through the list's child() and sends the
 * events. NamedBox stands for the combo box itself, and only when it has a name.
 */
#include "ui/platform/CPQtAccessiblePopUp.h"

#include "ui/platform/CPQtAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <algorithm>

namespace {

// The combo box whose list the view is, null for another view.
QComboBox* ComboOf(const QAbstractItemView* view)
{
    // The climb ends at the nearest combo box above: a view that merely sits inside one, without
    // being its list, gives null too.
    for (QWidget* up = view ? view->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(up))
            return combo->view() == view ? combo : nullptr;
    return nullptr;
}

// Where the closed list's viewport will stand when the list opens, in screen coordinates: placed as the toolkit
// places it (QComboBox::showPopup). A style that opens lists over the button sets the chosen item over the
// button; another opens the list below the button, or above it when there is no room below; both keep it
// within the screen.
QRect ViewportWhenOpen(QComboBox& combo, QAbstractItemView& view)
{
    QWidget* container = view.parentWidget();
    if (!container || combo.count() == 0)
        return {};
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    QStyle* style = combo.style();
    const bool overButton = style->styleHint(QStyle::SH_ComboBox_Popup, &option, &combo);
    QRect list = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, &combo);
    const QScreen* shown = combo.screen();
    const QRect screen = shown ? shown->availableGeometry() : QRect(QPoint(), combo.window()->size());
    QPoint below = combo.mapToGlobal(list.bottomLeft()), above = combo.mapToGlobal(list.topLeft());
    // The viewport's margins in the list: the list's own, its layout's and the view's frame (the widgets have
    // their places only once the list shows).
    QLayout* layout = container->layout();
    if (layout)
        layout->activate();
    const int frame = view.frameWidth();
    const QMargins margins = container->contentsMargins() + (layout ? layout->contentsMargins() : QMargins()) +
                             QMargins(frame, frame, frame, frame);
    // Over the button all rows count, otherwise no more than maxVisibleItems(): 30 items with a
    // maximum of 10 are measured as 30 rows or as 10.
    const int rows = overButton ? combo.count() : std::min(combo.count(), combo.maxVisibleItems());
    int height = margins.top() + margins.bottom() +
                 (overButton ? 2 * style->pixelMetric(QStyle::PM_MenuVMargin, &option, &combo) : 0);
    for (int row = 0; row < rows; ++row)
        height += view.sizeHintForRow(row);
    list.setHeight(height);
    if (overButton) {
        int widest = 0;
        for (int row = 0; row < combo.count(); ++row)
            widest = std::max(widest, combo.fontMetrics().horizontalAdvance(combo.itemText(row)) +
                                          (combo.itemIcon(row).isNull() ? 0 : combo.iconSize().width() + 4));
        list.setWidth(std::max(list.width(),
                               style->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, 0), &combo).width()));
    }
    list.setSize(list.size().expandedTo(container->minimumSize()).boundedTo(container->maximumSize()));
    // Cut to the screen's width first, so that at most one of the two shifts below can apply.
    list.setWidth(std::min(list.width(), screen.width()));
    // right() is the last pixel inside, hence the + 1: with screen.right() at 1919 and a width of
    // 300, the list runs from 1620 to 1919.
    if (combo.mapToGlobal(list.bottomRight()).x() > screen.right())
        below.setX(screen.right() + 1 - list.width());
    if (combo.mapToGlobal(list.topLeft()).x() < screen.x())
        below.setX(screen.x());
    above.setX(below.x());
    if (overButton) {
        // The height of the rows before the chosen one: with row 3 chosen and rows 20 high, the
        // list starts 60 above the button's top, which brings row 3 over the button. No choice
        // (-1) counts as row 0.
        int current = 0;
        for (int row = 0; row < std::max(combo.currentIndex(), 0); ++row)
            current += view.sizeHintForRow(row);
        list.moveTopLeft(QPoint(above.x(), above.y() - current));
        // The height is cut before the moves: a list no taller than the screen can have its bottom
        // edge lifted onto it without its top edge leaving it.
        list.setHeight(std::min(list.height(), screen.height()));
        if (list.top() < screen.top())
            list.moveTop(screen.top());
        if (list.bottom() > screen.bottom())
            list.moveBottom(screen.bottom());
    } else if (list.height() <= screen.bottom() - below.y()) {
        // Below wins whenever the list fits there. With the button from 870 to 900 on a screen
        // from 0 to 1079, a list 200 high finds only 179 below and goes above.
        list.moveTopLeft(below);
    } else if (list.height() <= above.y() - screen.y()) {
        list.moveBottomLeft(above);
    } else if (screen.bottom() - below.y() >= above.y() - screen.y()) {
        // It fits on neither side, so the roomier one takes it, cut to the room there; equal room
        // goes below.
        list.setHeight(screen.bottom() - below.y());
        list.moveTopLeft(below);
    } else {
        // Height before place, because moveBottomLeft() works out the top edge from the height.
        list.setHeight(above.y() - screen.y());
        list.moveBottomLeft(above);
    }
    return list.marginsRemoved(margins);
}

// An item of the list by its row, asked of the combo box at each question.
class PopUpItem : public CPQtAccessibleLeaf, public QAccessibleActionInterface {
public:
    // The row is a position, not an identity: after a reordering the same object reads the item
    // now standing there. PopUpList::child() passes rows from 0 up, so isValid() checks only the
    // upper end.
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
    // Open, where the list shows it; closed, where it will show when the list opens.
    QRect rect() const override
    {
        QComboBox* combo = Combo();
        if (!combo || !isValid())
            return {};
        if (fView->isVisible()) {
            // Across the list's width; a row scrolled out of a long list where it is, above or below.
            QRect item = fView->visualRect(Index());
            item.setLeft(std::max(item.left(), 0));
            item.setRight(std::min(item.right(), fView->viewport()->width() - 1));
            // A row the view gives no area stays an empty rectangle, rather than being moved to
            // the viewport's corner.
            return item.isEmpty() ? QRect() : item.translated(fView->viewport()->mapToGlobal(QPoint(0, 0)));
        }
        const QRect viewport = ViewportWhenOpen(*combo, *fView);
        // Closed, nothing is scrolled and the rows stack from the viewport's top: with rows 20
        // high, row 3 starts 60 below it. A row beyond the visible ones can so get a place under
        // the viewport's lower edge.
        int top = viewport.top();
        for (int row = 0; row < fRow; ++row)
            top += fView->sizeHintForRow(row);
        return QRect(viewport.left(), top, viewport.width(), std::max(fView->sizeHintForRow(fRow), 1));
    }
    QAccessible::Role role() const override { return Separator() ? QAccessible::Separator : QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QComboBox* combo = Combo();
        // Settled first, since Index() and the lines below read through the view and its combo
        // box.
        if (!combo || !isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = state.focusable = true;
        // Open, the highlight is what the keys move and Return chooses.
        const bool open = fView->isVisible();
        // The two can differ: with row 2 chosen and the highlight moved to row 4, row 4 is
        // selected while the list is open, and row 2 again if it closes without a choice.
        state.selected = open ? fView->currentIndex().isValid() && fView->currentIndex().row() == fRow
                              : combo->currentIndex() == fRow;
        state.focused = open && state.selected;
        state.disabled = !(fView->model()->flags(Index()) & Qt::ItemIsEnabled);
        // Shown while the list is open, where its view shows it (a long list scrolls).
        SetInView(state, fView->isVisible() && rect().intersects(CPQtRectInView(*fView->viewport())));
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the second base has its own address within the object, and the caller
        // reads the void pointer back as that base.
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
        // Asking actionNames() repeats its checks at the moment of pressing, so a removed or
        // disabled row or a separator does nothing. It also ensures that combo is not null, since
        // a valid item has its combo box.
        if (action != pressAction() || !actionNames().contains(action))
            return;
        combo->hidePopup();
        combo->setCurrentIndex(fRow);
        // setCurrentIndex() does not send activated(), which the toolkit keeps for the user's
        // choices, so it is sent here, even when the row was already the current one.
        emit combo->activated(fRow);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Row() const { return fRow; }

private:
    QComboBox* Combo() const { return fView ? ComboOf(fView) : nullptr; }
    QModelIndex Index() const
    {
        // Needs a living combo box: callers check isValid() first.
        const QComboBox* combo = Combo();
        return fView->model()->index(fRow, combo->modelColumn(), fView->rootIndex());
    }
    bool Separator() const
    {
        // The toolkit's insertSeparator() marks its rows by this accessible description.
        return isValid() && Index().data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
    }

    // A reader can hold an item longer than the view lives; the pointer then turns null and
    // isValid() false.
    QPointer<QAbstractItemView> fView;
    int fRow;
};

// The list: its items in order, made when first asked for and kept while their count stays.
class PopUpList : public QAccessibleWidget {
public:
    explicit PopUpList(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // The items are registered on their own and would otherwise stay with the toolkit after their
    // list has gone.
    ~PopUpList() override { Forget(); }

    int childCount() const override
    {
        const QComboBox* combo = ComboOf(View());
        return combo ? combo->count() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        const int count = childCount();
        // A new count drops all items: going from 5 to 6, the five are deleted and made again when
        // asked for, and pointers taken from child() before are dead. Texts changed under the same
        // count need nothing, as the items read them at each question.
        if (count != fCount) {
            Forget();
            fCount = count;
        }
        if (index < 0 || index >= count)
            return nullptr;
        // An id can outlive its interface, so a remembered one counts only while it still leads to
        // an interface; otherwise the item is made again.
        if (const QAccessible::Id id = fItems.value(index))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        auto* item = new PopUpItem(View(), index);
        // Registering hands the item to the toolkit, which keeps it until it is deleted by its id,
        // as in Forget().
        fItems.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The row alone would not do, as another list's item can carry the same one: it must be
        // the very object this list gives for that row.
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
    // -1 equals no real count, so the first call of child() always records one.
    mutable int fCount = -1;
};

// Readers told that the item of that row gained or lost the highlight, and the focus is on it when it gained it.
void TellHighlight(QAbstractItemView& view, int row, bool gained)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    // child() makes and registers the item if no reader has asked for it yet; row -1 gives none.
    QAccessibleInterface* item = list && row >= 0 ? list->child(row) : nullptr;
    if (!item)
        return;
    // The flags say which states changed, not their new values, so gain and loss send the same
    // event and the value is read from PopUpItem::state().
    QAccessible::State changed;
    changed.selected = changed.focused = true;
    QAccessibleStateChangeEvent state(item, changed);
    QAccessible::updateAccessibility(&state);
    if (gained) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

// The list's focus told as its highlighted item's once the toolkit has told the list's own.
class HighlightTeller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive())
            QTimer::singleShot(0, watched, [view = QPointer(qobject_cast<QAbstractItemView*>(watched))] {
                // The list may have closed since the timer was set, so everything is checked
                // again.
                if (view && view->isVisible() && view->currentIndex().isValid())
                    TellHighlight(*view, view->currentIndex().row(), true);
            });
        return false;
    }
};

// A combo box that reads the name it was given: its list and its text field as the toolkit's box gives them.
class NamedBox : public QAccessibleWidget {
public:
    explicit NamedBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    // Index 0 is the list and 1 the text field; child() and indexOfChild() must keep to the same
    // numbers.
    int childCount() const override { return Box() ? (Box()->isEditable() ? 2 : 1) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        QComboBox* box = Box();
        if (!box)
            return nullptr;
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box->view());
        return index == 1 && box->isEditable() ? QAccessible::queryAccessibleInterface(box->lineEdit()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QComboBox* box = Box();
        if (!box || !child)
            return -1;
        if (child->object() == box->view())
            return 0;
        return box->isEditable() && child->object() == box->lineEdit() ? 1 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QComboBox* box = Box();
        return box && box->isEditable() && QRect(box->lineEdit()->mapToGlobal(QPoint(0, 0)), box->lineEdit()->size()).contains(x, y)
                   ? child(1)
                   : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        const QComboBox* box = Box();
        if (!box)
            return {};
        const QString choice = box->isEditable() ? box->lineEdit()->text() : box->currentText();
        // The name falls back on the choice for a box whose name was emptied after this interface
        // was made.
        if (kind == QAccessible::Value || (kind == QAccessible::Name && box->accessibleName().isEmpty()))
            return choice;
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const QComboBox* box = Box()) {
            state.expandable = true;
            state.expanded = box->view()->isVisible();
            state.editable = box->isEditable();
        }
        return state;
    }
    QStringList actionNames() const override { return Box() ? QStringList{showMenuAction(), pressAction()} : QStringList(); }
    void doAction(const QString& action) override
    {
        QComboBox* box = Box();
        if (!box || (action != showMenuAction() && action != pressAction()))
            return;
        // Both actions toggle: what they do depends on whether the list is showing.
        if (box->view()->isVisible())
            box->hidePopup();
        else
            box->showPopup();
    }

private:
    QComboBox* Box() const { return qobject_cast<QComboBox*>(object()); }
};

} // namespace

QAccessibleInterface* CPQtMakeNamedBoxAccessible(QObject* object)
{
    auto* box = qobject_cast<QComboBox*>(object);
    return box && !box->accessibleName().isEmpty() ? new NamedBox(box) : nullptr;
}

void CPQtSetBoxName(QComboBox& box, const QString& name)
{
    // Compared before the name is set: from none to "Style" renews the interface, from "Style" to
    // "Size" does not, since NamedBox reads the name at each question.
    const bool renew = box.accessibleName().isEmpty() != name.isEmpty();
    box.setAccessibleName(name);
    if (renew)
        CPQtChildrenRenewed(box);
}

QAccessibleInterface* CPQtMakePopUpListAccessible(QObject* object)
{
    auto* view = qobject_cast<QAbstractItemView*>(object);
    // ComboOf() accepts null, so an object that is no item view gives null as well.
    return ComboOf(view) ? new PopUpList(view) : nullptr;
}

void CPQtTellPopUpHighlight(QComboBox& combo)
{
    QAbstractItemView* view = combo.view();
    // The view owns the filter. Each call adds a filter and a connection, so call it once per
    // list, or moves are told twice. The connection is to the present selection model, so the
    // combo box's model has to be set before.
    view->installEventFilter(new HighlightTeller(view));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [view = QPointer(view)](const QModelIndex& current, const QModelIndex& previous) {
                         if (!view || !view->isVisible() || !QAccessible::isActive())
                             return;
                         // The loss is told before the gain, so that the new focus is the last
                         // thing readers hear.
                         if (previous.isValid())
                             TellHighlight(*view, previous.row(), false);
                         if (current.isValid())
                             TellHighlight(*view, current.row(), true);
                     });
}
