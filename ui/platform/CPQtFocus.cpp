#include "ui/platform/CPQtFocus.h"

#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CocoaSplitViewController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const char* const kKeepsFocus = "qlmKeepsFocus";
const char* const kPaneTitle = "qlmPaneTitle";
const char* const kNamedByPane = "qlmNamedByPane";
const char* const kNamedByPlace = "qlmNamedByPlace";
const char* const kTakesNoFocus = "qlmTakesNoFocus";
// A view that draws a list of its own (a computed table) and counts as one.
const char* const kDrawsList = "qlmDrawsList";

// Inside a compound control (a combo box's line edit, a spin box's): the control takes the keys, not its part.
bool PartOfControl(const QWidget& widget)
{
    for (const QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

// Shown, or to be shown with its window.
bool TakesTab(const QWidget& widget)
{
    return widget.isVisibleTo(widget.window()) && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) &&
           !widget.focusProxy() && !PartOfControl(widget);
}

bool IsList(const QWidget& widget)
{
    return qobject_cast<const QAbstractItemView*>(&widget) || widget.property(kDrawsList).toBool();
}

// The item a list starts from: its first selected row, else its first row.
QModelIndex StartIndex(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    QItemSelectionModel* selection = view.selectionModel();
    if (!model || !selection)
        return {};
    QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        rows = selection->selectedIndexes();
    if (!rows.isEmpty())
        return *std::min_element(rows.begin(), rows.end(), [&](const QModelIndex& a, const QModelIndex& b) {
            const QRect ra = view.visualRect(a), rb = view.visualRect(b);
            return ra.top() != rb.top() ? ra.top() < rb.top() : a.row() < b.row();
        });
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view.rootIndex());
        if (model->flags(index) & Qt::ItemIsSelectable)
            return index;
    }
    return {};
}

class CurrentRowKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
        if (!selection)
            return false;
        if (event->type() == QEvent::FocusIn) {
            // Before the view's own handling, which makes the first row current when none is. A row made
            // current while the window waited to be active stays; coming back to the window moves nothing.
            const QModelIndex start = selection->currentIndex().isValid() ? QModelIndex() : StartIndex(*view);
            if (start.isValid()) {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                const bool back = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
                const int across = view->horizontalScrollBar()->value(), down = view->verticalScrollBar()->value();
                selection->setCurrentIndex(start, QItemSelectionModel::NoUpdate);
                if (back) {
                    view->horizontalScrollBar()->setValue(across);
                    view->verticalScrollBar()->setValue(down);
                }
            }
        } else if (event->type() == QEvent::FocusOut && selection->currentIndex().isValid()) {
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        } else if (event->type() == QEvent::Show) {
            CPQtNameFromPane(*view);
        }
        return false;
    }
};

// Only while the press that may give the focus away is handled: the button's focus goes to the widget that
// has it, so the toolkit gives it to no view the button stands in; from the next turn it is the button's own.
class FocusKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) ||
            !watched->isWindowType())
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* w = QApplication::widgetAt(at); w && !w->isWindow(); w = w->parentWidget()) {
            if (!w->property(kKeepsFocus).toBool())
                continue;
            if (focus && focus != w && focus->window() == w->window() && !w->focusProxy()) {
                QPointer<QWidget> button(w);
                w->setFocusProxy(focus);
                QTimer::singleShot(0, w, [button] {
                    if (button)
                        button->setFocusProxy(nullptr);
                });
            }
            break;
        }
        return false;
    }
};

// ---- Panes

CocoaSplitView* AsSplit(QObject* object) { return dynamic_cast<CocoaSplitView*>(object); }

bool ScreenOrder(const QWidget* a, const QWidget* b)
{
    const QPoint pa = a->mapToGlobal(QPoint(0, 0)), pb = b->mapToGlobal(QPoint(0, 0));
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
}

// The visible split views under the widget with no split view between.
void NearestSplits(QWidget& widget, std::vector<QWidget*>& out)
{
    for (QObject* child : widget.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        if (AsSplit(w))
            out.push_back(w);
        else
            NearestSplits(*w, out);
    }
}

void CollectPanes(QWidget& widget, std::vector<QWidget*>& out)
{
    std::vector<QWidget*> parts;
    if (AsSplit(&widget)) {
        for (QObject* child : widget.children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w->isVisible())
                parts.push_back(w);
    } else {
        NearestSplits(widget, parts);
        if (parts.empty()) {
            out.push_back(&widget);
            return;
        }
    }
    std::sort(parts.begin(), parts.end(), ScreenOrder);
    for (QWidget* part : parts)
        CollectPanes(*part, out);
}

// ---- Labels

bool IsField(const QWidget& widget)
{
    return (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
            qobject_cast<const QPlainTextEdit*>(&widget) || qobject_cast<const QTextEdit*>(&widget) ||
            qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget)) &&
           !PartOfControl(widget);
}

bool SameLine(const QRect& a, const QRect& b)
{
    return std::abs(a.center().y() - b.center().y()) <= std::max(a.height(), b.height()) / 2 + 2;
}

// The label naming the field among its siblings: the nearest on its left on its line, else the nearest just
// above it, with nothing between.
QLabel* LabelOf(const QWidget& field, const std::vector<QLabel*>& labels, const std::vector<QWidget*>& others)
{
    const QRect f = field.geometry();
    const auto between = [&](const QRect& room) {
        // A box or a page that holds them both stands between nothing.
        return std::any_of(others.begin(), others.end(), [&](const QWidget* other) {
            const QRect o = other->geometry();
            return other != &field && room.intersects(o) && !o.contains(f);
        });
    };
    QLabel* best = nullptr;
    int bestGap = 0;
    for (QLabel* label : labels) {
        const QRect l = label->geometry();
        if (l.right() > f.left() + 3 || !SameLine(l, f))
            continue;
        const int gap = f.left() - l.right();
        const QRect room(QPoint(l.right() + 1, f.top()), QPoint(f.left() - 1, f.bottom()));
        if ((!best || gap < bestGap) && (room.width() <= 0 || !between(room))) {
            best = label;
            bestGap = gap;
        }
    }
    if (best)
        return best;
    for (QLabel* label : labels) {
        const QRect l = label->geometry();
        const int gap = f.top() - l.bottom();
        if (gap < -3 || gap > 14 || l.left() < f.left() - 6 || l.left() > f.right())
            continue;
        const QRect room(QPoint(f.left(), l.bottom() + 1), QPoint(f.right(), f.top() - 1));
        if ((!best || gap < bestGap) && (room.height() <= 0 || !between(room))) {
            best = label;
            bestGap = gap;
        }
    }
    if (best)
        return best;
    // A label set just above the field, starting left of it and reaching it, as an assistant's page sets a
    // title over its field.
    for (QLabel* label : labels) {
        const QRect l = label->geometry();
        const int gap = f.top() - l.bottom();
        if (gap < -3 || gap > 14 || l.right() < f.left() - 20)
            continue;
        const QRect room(QPoint(l.left(), l.bottom() + 1), QPoint(f.right(), f.top() - 1));
        if ((!best || gap < bestGap) && (room.height() <= 0 || !between(room))) {
            best = label;
            bestGap = gap;
        }
    }
    return best;
}

// The title of the tab whose page holds the widget, empty when it stands in none.
QString TabTitleOf(const QWidget& widget)
{
    for (const QWidget* page = &widget; page && !page->isWindow(); page = page->parentWidget())
        if (const QWidget* stack = page->parentWidget())
            if (auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget()))
                if (const int tab = tabs->indexOf(const_cast<QWidget*>(page)); tab >= 0)
                    return CPQtWithoutMarks(tabs->tabText(tab));
    return {};
}

// A list without a label is named after the tab it stands in, else after its one column's title.
QString ListTitleOf(const QAbstractItemView& list)
{
    QString title = TabTitleOf(list);
    if (const QAbstractItemModel* model = list.model(); title.isEmpty() && model && model->columnCount() == 1)
        title = CPQtWithoutMarks(model->headerData(0, Qt::Horizontal).toString()).trimmed();
    return title;
}

bool IsTextField(const QWidget& widget)
{
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget);
}

// The titles a view draws over the text fields just above or below it (a grid's titles under the fields of
// its line) name them in their order across: each field the nearest title after the one before it took.
void NameByDrawnTitles(const std::vector<QWidget*>& fields, const std::vector<QWidget*>& others)
{
    for (const QWidget* other : others) {
        const CPQtDrawnTexts* drawn = CPQtDrawnTextsOf(other);
        if (!drawn)
            continue;
        const QRect o = other->geometry();
        std::vector<QWidget*> line;
        for (QWidget* field : fields) {
            const QRect f = field->geometry();
            const int gap = o.top() > f.bottom() ? o.top() - f.bottom() : f.top() - o.bottom();
            if (gap >= 0 && gap <= 30 && f.center().x() >= o.left() && f.center().x() <= o.right())
                line.push_back(field);
        }
        std::vector<CPQtPlacedText> titles = drawn->PlacedTexts();
        std::sort(line.begin(), line.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        std::sort(titles.begin(), titles.end(), [](const CPQtPlacedText& a, const CPQtPlacedText& b) {
            return a.left + a.right < b.left + b.right;
        });
        size_t next = 0;
        for (QWidget* field : line) {
            const int middle = field->geometry().center().x() - o.left();
            size_t best = titles.size();
            for (size_t t = next; t < titles.size(); ++t)
                if (best == titles.size() ||
                    std::abs((titles[t].left + titles[t].right) / 2 - middle) <
                        std::abs((titles[best].left + titles[best].right) / 2 - middle))
                    best = t;
            if (best == titles.size())
                break;
            field->setAccessibleName(titles[best].text);
            field->setProperty(kNamedByPlace, true);
            next = best + 1;
        }
    }
}

void NameChildren(QWidget& container)
{
    std::vector<QLabel*> labels;
    std::vector<QWidget*> fields, others;
    for (QObject* child : container.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        others.push_back(w);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!CPQtLabelText(*label).trimmed().isEmpty() && (!label->buddy() || IsField(*label->buddy())))
                labels.push_back(label);
        } else if (IsField(*w))
            fields.push_back(w);
    }
    std::sort(fields.begin(), fields.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    std::vector<QWidget*> untitled;
    for (QWidget* field : fields) {
        QLabel* label = LabelOf(*field, labels, others);
        if (label) {
            labels.erase(std::find(labels.begin(), labels.end(), label));
            if (label->buddy() != field) {
                const QString text = CPQtLabelText(*label);
                label->setBuddy(field);
                CPQtSetLabelText(*label, text);
            }
        } else if (field->accessibleName().isEmpty() || field->property(kNamedByPlace).toBool()) {
            if (auto* list = qobject_cast<QAbstractItemView*>(field)) {
                field->setAccessibleName(ListTitleOf(*list));
                field->setProperty(kNamedByPlace, true);
            } else if (IsTextField(*field))
                untitled.push_back(field);
        }
    }
    NameByDrawnTitles(untitled, others);
}

// In the text's colour, seen on a row drawn selected as on one that is not.
void DrawFocusFrame(QPainter& painter, const QRect& frame, const QPalette& palette)
{
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    QPen pen(palette.color(QPalette::Active, QPalette::Text), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(frame).adjusted(1, 1, -1, -1));
    painter.restore();
}

// The first control of the area, in the window's chain of the focus, that is one the test prefers; else
// the first control.
QWidget* FirstControlPreferring(QWidget& area, bool (*preferred)(const QWidget&))
{
    QWidget* first = nullptr;
    QWidget* window = area.window();
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        if (w != window && (w == &area || area.isAncestorOf(w)) && TakesTab(*w)) {
            if (preferred(*w))
                return w;
            if (!first)
                first = w;
        }
    } while (w && w != window);
    return first;
}

} // namespace

QWidget* CPQtFirstControl(QWidget& area) { return FirstControlPreferring(area, IsList); }

namespace {

bool IsAnswer(const QWidget& widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    return IsField(widget) || (button && button->isCheckable());
}

void FocusFirstPreferring(QWidget& area, bool (*preferred)(const QWidget&))
{
    if (const QWidget* focus = area.window()->focusWidget();
        focus && (focus == &area || area.isAncestorOf(focus)) && !focus->isHidden() && focus->isEnabled())
        return;
    if (QWidget* control = FirstControlPreferring(area, preferred))
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace

void CPQtFocusFirstField(QWidget& dialog) { FocusFirstPreferring(dialog, IsField); }

void CPQtFocusFirstAnswer(QWidget& area) { FocusFirstPreferring(area, IsAnswer); }

bool CPQtFocusFirstControl(QWidget& area)
{
    QWidget* control = CPQtFirstControl(area);
    if (!control)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CPQtFocusNextPane(QWidget& window, bool forward)
{
    std::vector<QWidget*> panes;
    CollectPanes(window, panes);
    const int count = int(panes.size());
    if (count == 0)
        return false;
    const QWidget* focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < count && focus; ++i)
        if (panes[size_t(i)] == focus || panes[size_t(i)]->isAncestorOf(focus))
            at = i;
    for (int step = 1; step <= count; ++step) {
        const int next = at < 0 ? (forward ? step - 1 : count - step) : ((at + (forward ? step : -step)) % count + count) % count;
        if (next == at)
            break;
        if (CPQtFocusFirstControl(*panes[size_t(next)]))
            return true;
    }
    return false;
}

void CPQtCurrentRowWhileFocused(QAbstractItemView& view)
{
    view.installEventFilter(new CurrentRowKeeper(&view));
    QItemSelectionModel* selection = view.selectionModel();
    if (!selection)
        return;
    if (!view.hasFocus())
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // The toolkit makes a row current of itself (rows removed, the model reset): not while the list has not
    // the focus. The frame spans the row, where the toolkit would repaint the current cell alone.
    QObject::connect(selection, &QItemSelectionModel::currentChanged, &view,
                     [list = QPointer(&view)](const QModelIndex& current) {
                         if (!list)
                             return;
                         list->viewport()->update();
                         if (current.isValid() && !list->hasFocus())
                             QTimer::singleShot(0, list, [list] {
                                 if (list && !list->hasFocus() && list->selectionModel())
                                     list->selectionModel()->setCurrentIndex(QModelIndex(),
                                                                             QItemSelectionModel::NoUpdate);
                             });
                     });
}

void CPQtFollowSelection(QAbstractItemView& view, const QModelIndex& index)
{
    if (view.hasFocus() && view.selectionModel())
        view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void CPQtPaintFocusFrame(QAbstractItemView& view)
{
    if (!view.hasFocus())
        return;
    QWidget* port = view.viewport();
    QRect frame = port->rect();
    if (const QModelIndex current = view.currentIndex(); current.isValid()) {
        const QRect row = view.visualRect(current);
        if (!row.isEmpty())
            frame = QRect(0, row.top(), port->width(), row.height());
    }
    QPainter painter(port);
    DrawFocusFrame(painter, frame, view.palette());
}

void CPQtPaintFocusFrame(QWidget& view, QPainter& painter)
{
    if (view.hasFocus())
        DrawFocusFrame(painter, view.rect(), view.palette());
}

void CPQtMarkAsList(QWidget& view) { view.setProperty(kDrawsList, true); }

void CPQtTakeNoFocus(QWidget& view)
{
    view.setProperty(kTakesNoFocus, true);
    view.setFocusPolicy(Qt::NoFocus);
}

bool CPQtTakesNoFocus(const QWidget& view) { return view.property(kTakesNoFocus).toBool(); }

void CPQtKeepFocusOnClick(QAbstractButton& button)
{
    static QPointer<FocusKeeper> keeper;
    if (!keeper && qApp) {
        keeper = new FocusKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
    button.setProperty(kKeepsFocus, true);
    button.setFocusPolicy(Qt::TabFocus);
}

void CPQtNameFieldsByLabels(QWidget& dialog)
{
    NameChildren(dialog);
    for (QWidget* container : dialog.findChildren<QWidget*>())
        if (!container->isWindow() && !PartOfControl(*container) && !IsField(*container))
            NameChildren(*container);
}

void CPQtSetLabelText(QLabel& label, const QString& text)
{
    label.setText(label.buddy() ? QString(text).replace(u'&', QStringLiteral("&&")) : text);
}

QString CPQtLabelText(const QLabel& label)
{
    return label.buddy() ? QString(label.text()).replace(QStringLiteral("&&"), QStringLiteral("&")) : label.text();
}

void CPQtSetPaneTitle(QWidget& view, const QString& title)
{
    view.setProperty(kPaneTitle, title);
    view.setAccessibleName(title);
    for (QWidget* list : view.findChildren<QWidget*>())
        if (IsList(*list))
            CPQtNameFromPane(*list);
}

void CPQtNameFromPane(QWidget& view)
{
    if (!view.accessibleName().isEmpty() && !view.property(kNamedByPane).toBool())
        return;
    for (const QWidget* up = view.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (const QVariant title = up->property(kPaneTitle); title.isValid()) {
            view.setAccessibleName(title.toString());
            view.setProperty(kNamedByPane, true);
            return;
        }
}
