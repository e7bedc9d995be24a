#include "ui/platform/CPQtFocus.h"

#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtAccessibleGrid.h"
#include "ui/platform/CPQtAccessiblePopUp.h"
#include "ui/platform/CocoaSplitViewController.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const char* const kKeepsFocus = "qlmKeepsFocus";
const char* const kPaneTitle = "qlmPaneTitle";
const char* const kNamedByPane = "qlmNamedByPane";
const char* const kNamedByPlace = "qlmNamedByPlace";
const char* const kNamedByLabel = "qlmNamedByLabel";
// Between two boxes of one number, at most that many points.
constexpr int kPartsGap = 12;
// A choice whose text names the field after it: the field is named again when it changes.
const char* const kNamesNext = "qlmNamesNext";
const char* const kTakesNoFocus = "qlmTakesNoFocus";
// A view that draws a list of its own (a computed table) and counts as one.
const char* const kDrawsList = "qlmDrawsList";
// A bar whose controls the arrows walk (CPQtWalkWithArrows).
const char* const kArrowsBar = "qlmArrowsBar";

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

// A list's titles are part of it, no list of their own.
bool IsList(const QWidget& widget)
{
    return (qobject_cast<const QAbstractItemView*>(&widget) && !qobject_cast<const QHeaderView*>(&widget)) ||
           widget.property(kDrawsList).toBool();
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

// The column a list's current row is read in: its first shown column that has a title, not a margin without one
// (a register's column of groups); the first column in a list without titles.
QModelIndex ReadIn(const QAbstractItemView& view, const QModelIndex& index)
{
    const auto* table = qobject_cast<const QTableView*>(&view);
    const QAbstractItemModel* model = view.model();
    if (!table || !model || !index.isValid())
        return index;
    const QHeaderView* header = table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        for (const int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)})
            if (!model->headerData(column, Qt::Horizontal, role).toString().trimmed().isEmpty())
                return model->index(index.row(), column, index.parent());
    }
    return index;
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
            const QModelIndex start = selection->currentIndex().isValid() ? QModelIndex() : ReadIn(*view, StartIndex(*view));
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

// Return on the button that has the focus presses it, before the window's default button or a shortcut takes it.
class ReturnPresser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier) ||
            !button || !button->isEnabled() || !button->hasFocus())
            return false;
        event->accept();
        if (event->type() == QEvent::ShortcutOverride)
            return false;
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu())
            tool->showMenu();
        else
            button->click();
        return true;
    }
};

// ---- Panes

// The controls of a bar the arrows walk, as they are drawn: its buttons that can be pressed, and its fields.
std::vector<QWidget*> BarControls(const QWidget& bar)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : bar.findChildren<QWidget*>()) {
        const bool button = qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w->parentWidget());
        if ((button || qobject_cast<QLineEdit*>(w)) && w->isVisibleTo(bar.window()) && w->isEnabled())
            controls.push_back(w);
    }
    std::sort(controls.begin(), controls.end(), [&bar](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->mapTo(&bar, QPoint(0, 0)), pb = b->mapTo(&bar, QPoint(0, 0));
        return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    return controls;
}

// The arrows on a bar's control: to the one beside it; Return presses it.
class BarArrows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = qobject_cast<QWidget*>(watched);
        QWidget* bar = control ? control->parentWidget() : nullptr;
        while (bar && !bar->property(kArrowsBar).toBool())
            bar = bar->parentWidget();
        if (!bar || event->type() != QEvent::KeyPress || qobject_cast<QLineEdit*>(control))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->animateClick();
            return true;
        }
        const std::vector<QWidget*> controls = BarControls(*bar);
        const auto at = std::find(controls.begin(), controls.end(), control);
        if (at == controls.end())
            return false;
        QWidget* next = nullptr;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: next = at == controls.begin() ? nullptr : *(at - 1); break;
        case Qt::Key_Right:
        case Qt::Key_Down: next = at + 1 == controls.end() ? nullptr : *(at + 1); break;
        case Qt::Key_Home: next = controls.front(); break;
        case Qt::Key_End: next = controls.back(); break;
        default: return false;
        }
        if (next)
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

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
        // A label may reach under its field: its middle stands left of it.
        if (l.center().x() >= f.left() || !SameLine(l, f))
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
        if (gap < -3 || gap > 20 || l.left() < f.left() - 6 || l.left() > f.right())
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

// The title a list shows over its one column; empty when it shows none (a model's own are the columns'
// numbers) or has several columns.
QString ShownTitleOf(const QAbstractItemView& list)
{
    const QHeaderView* header = nullptr;
    if (const auto* tree = qobject_cast<const QTreeView*>(&list))
        header = tree->isHeaderHidden() ? nullptr : tree->header();
    else if (const auto* table = qobject_cast<const QTableView*>(&list))
        header = table->horizontalHeader()->isHidden() ? nullptr : table->horizontalHeader();
    const QAbstractItemModel* model = list.model();
    return header && model && model->columnCount() == 1
               ? CPQtWithoutMarks(model->headerData(0, Qt::Horizontal).toString()).trimmed()
               : QString();
}

// A list without a label is named after the tab it stands in, else after the title it shows over its column.
QString ListTitleOf(const QAbstractItemView& list)
{
    const QString tab = TabTitleOf(list);
    return tab.isEmpty() ? ShownTitleOf(list) : tab;
}

bool IsTextField(const QWidget& widget)
{
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget);
}

void SetPlaceName(QWidget& field, const QString& name)
{
    if (auto* box = qobject_cast<QComboBox*>(&field))
        CPQtSetBoxName(*box, name);
    else
        field.setAccessibleName(name);
    field.setProperty(kNamedByPlace, true);
}

// A choice whose title ends with a colon introduces the field just under it ("Compte basé sur le modèle
// suivant :" over its pop-up): null when none stands there.
QAbstractButton* ChoiceOver(const QWidget& field, const std::vector<QWidget*>& others)
{
    const QRect f = field.geometry();
    QAbstractButton* best = nullptr;
    for (QWidget* other : others) {
        auto* choice = qobject_cast<QAbstractButton*>(other);
        const QRect c = other->geometry();
        const int gap = f.top() - c.bottom();
        if (!choice || !choice->isCheckable() || !CPQtWithoutMarks(choice->text()).trimmed().endsWith(u':') ||
            gap < -3 || gap > 14 || c.left() > f.left() || c.right() < f.left())
            continue;
        if (!best || c.bottom() > best->geometry().bottom())
            best = choice;
    }
    return best;
}

// The label names that field (none for null), its text kept: a buddy's label doubles its '&'.
void SetBuddyKeepingText(QLabel& label, QWidget* field)
{
    const QString text = CPQtLabelText(label);
    label.setBuddy(field);
    CPQtSetLabelText(label, text);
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
        // A choice box right against the field on its left is that field's choice (an article picked for its
        // designation): it reads the field's title and takes none of its own.
        std::vector<std::pair<QWidget*, QWidget*>> choices;
        for (size_t i = 1; i < line.size(); ++i)
            if (qobject_cast<QComboBox*>(line[i]) && IsTextField(*line[i - 1]) &&
                line[i]->x() - line[i - 1]->geometry().right() <= kPartsGap)
                choices.emplace_back(line[i], line[i - 1]);
        for (const auto& [choice, field] : choices)
            line.erase(std::find(line.begin(), line.end(), choice));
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
            SetPlaceName(*field, titles[best].text);
            next = best + 1;
        }
        for (const auto& [choice, field] : choices)
            SetPlaceName(*choice, field->accessibleName());
    }
}

// A label that only joins its field to what stands before it on the line ("Dépense de", "Facture du"): one
// short word in lower case.
bool Joins(const QString& text)
{
    const QString word = text.trimmed();
    return !word.isEmpty() && word.size() <= 3 && word.at(0).isLetter() && word == word.toLower() &&
           !word.contains(u' ');
}

// The nearest widget on the widget's left on its line, among the others; null when there is none.
QWidget* LeftOf(const QWidget& widget, const std::vector<QWidget*>& others)
{
    const QRect w = widget.geometry();
    QWidget* best = nullptr;
    for (QWidget* other : others) {
        const QRect o = other->geometry();
        if (other == &widget || o.right() > w.left() + 3 || !SameLine(o, w))
            continue;
        if (!best || o.right() > best->geometry().right())
            best = other;
    }
    return best;
}

// The text of the label that names the control, empty for none.
QString LabelTextOf(const QWidget& control, const std::vector<QLabel*>& labels)
{
    for (const QLabel* label : labels)
        if (label->buddy() == &control)
            return CPQtLabelText(*label).trimmed();
    return {};
}

// What a reader says a control before a joining label is: the label that names it, else what it shows.
QString SaidOf(const QWidget& control, const std::vector<QLabel*>& labels)
{
    if (const QString label = LabelTextOf(control, labels); !label.isEmpty())
        return label;
    if (auto* box = qobject_cast<const QComboBox*>(&control))
        return box->currentText();
    if (auto* button = qobject_cast<const QAbstractButton*>(&control))
        return CPQtWithoutMarks(button->text());
    return control.accessibleName();
}

void NameChildren(QWidget& container)
{
    std::vector<QLabel*> labels, shown;
    std::vector<QWidget*> fields, others;
    for (QObject* child : container.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        if (w->isHidden()) {
            // A hidden label names nothing: its place's other label does.
            if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
                SetBuddyKeepingText(*label, nullptr);
            continue;
        }
        others.push_back(w);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!CPQtLabelText(*label).trimmed().isEmpty() && (!label->buddy() || IsField(*label->buddy())))
                labels.push_back(label);
        } else if (IsField(*w))
            fields.push_back(w);
    }
    shown = labels;
    std::sort(fields.begin(), fields.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    std::vector<QWidget*> untitled;
    for (QWidget* field : fields) {
        const bool placed = field->property(kNamedByPlace).toBool();
        // A field the dialog titled itself reads as its title and takes no label from the fields beside it.
        if (!field->accessibleName().isEmpty() && !placed && !field->property(kNamedByLabel).toBool())
            continue;
        QLabel* label = LabelOf(*field, labels, others);
        // A list that shows a title over its column reads as it, not as a text over it (a step's sentence); a
        // label on its left still names it.
        if (auto* list = qobject_cast<QAbstractItemView*>(field); list && (!label || !SameLine(label->geometry(), field->geometry())))
            if (const QString own = ShownTitleOf(*list); !own.isEmpty() && TabTitleOf(*list).isEmpty()) {
                if (field->accessibleName().isEmpty() || placed || field->property(kNamedByLabel).toBool()) {
                    SetPlaceName(*field, own);
                    field->setProperty(kNamedByLabel, false);
                }
                continue;
            }
        if (label) {
            labels.erase(std::find(labels.begin(), labels.end(), label));
            if (label->buddy() != field)
                SetBuddyKeepingText(*label, field);
            // A list reads no buddy: it is named after its label itself, unless it has a name of its own.
            if (qobject_cast<QAbstractItemView*>(field)) {
                if (field->accessibleName().isEmpty() || field->property(kNamedByLabel).toBool() || placed) {
                    field->setAccessibleName(CPQtLabelText(*label));
                    field->setProperty(kNamedByLabel, true);
                    field->setProperty(kNamedByPlace, false);
                }
                continue;
            }
            const QString text = CPQtLabelText(*label).trimmed();
            QWidget* before = Joins(text) ? LeftOf(*label, others) : nullptr;
            const QString said = before && IsTextField(*field) ? SaidOf(*before, shown).trimmed() : QString();
            if (!said.isEmpty()) {
                SetPlaceName(*field, said + u' ' + text);
                // A choice the name says is followed.
                if (auto* box = qobject_cast<QComboBox*>(before); box && !box->property(kNamesNext).toBool()) {
                    box->setProperty(kNamesNext, true);
                    QObject::connect(box, &QComboBox::currentTextChanged, &container,
                                     [&container] { NameChildren(container); });
                }
            } else if (placed)
                SetPlaceName(*field, QString());
            continue;
        }
        if (!field->accessibleName().isEmpty() && !placed)
            continue;
        if (auto* list = qobject_cast<QAbstractItemView*>(field)) {
            SetPlaceName(*field, ListTitleOf(*list));
            continue;
        }
        // A choice box without a label is named as a text field is: it would read its choice as its name.
        if (!IsTextField(*field) && !qobject_cast<QComboBox*>(field))
            continue;
        // Right of a choice, the field is what the choice says ("de" and its amount); right of a field of the
        // same label, it is its second part (a number in two boxes); under a choice that ends with a colon, what
        // it introduces.
        QWidget* before = LeftOf(*field, others);
        // Parts of one number stand on one line right against each other.
        const bool parts = before && IsTextField(*before) && IsTextField(*field) && std::abs(before->y() - field->y()) <= 3 &&
                           field->x() - before->geometry().right() <= kPartsGap;
        const QString part = parts ? LabelTextOf(*before, shown) : QString();
        QAbstractButton* over = ChoiceOver(*field, others);
        if (auto* choice = qobject_cast<QAbstractButton*>(before);
            choice && choice->isCheckable() && !choice->text().trimmed().isEmpty())
            SetPlaceName(*field, CPQtWithoutMarks(choice->text()).trimmed());
        else if (!part.isEmpty())
            SetPlaceName(*field, part);
        else if (over)
            SetPlaceName(*field, CPQtWithoutMarks(over->text()).trimmed());
        else
            untitled.push_back(field);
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

// ---- The order of Tab

// Within that many points of the top of a line's first control, a control is on the line: the controls of a
// line stand a few points apart, its lines some twenty.
constexpr int kLineSlack = 10;

// The widget's children in their drawn order: by lines, then from the left.
std::vector<QWidget*> InDrawnOrder(const QWidget& container)
{
    std::vector<QWidget*> children;
    for (QObject* child : container.children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            children.push_back(w);
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    std::vector<QWidget*> ordered;
    for (size_t first = 0; first < children.size();) {
        size_t end = first + 1;
        while (end < children.size() && children[end]->y() - children[first]->y() <= kLineSlack)
            ++end;
        std::stable_sort(children.begin() + long(first), children.begin() + long(end),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        ordered.insert(ordered.end(), children.begin() + long(first), children.begin() + long(end));
        first = end;
    }
    return ordered;
}

// The stops of Tab inside the container, in their drawn order; a control's own parts (a box's field, a list's
// viewport) are not looked into.
void CollectStops(const QWidget& container, std::vector<QWidget*>& out)
{
    for (QWidget* w : InDrawnOrder(container)) {
        // A list's own controls over its titles (its corner's menu) come before its rows.
        if (auto* list = qobject_cast<QAbstractItemView*>(w))
            for (QObject* child : list->children())
                if (auto* part = qobject_cast<QWidget*>(child);
                    part && part != list->viewport() && !part->isWindow() && (part->focusPolicy() & Qt::TabFocus))
                    out.push_back(part);
        // One whose keys go to a control inside it (a tab view's to its bar) at that control's place, before it: in
        // the chain after the last stop it would take the first's place.
        if (w->focusPolicy() & Qt::TabFocus)
            out.push_back(w);
        // A scroller's views are among the others, at its place.
        if (auto* scroller = qobject_cast<QScrollArea*>(w)) {
            if (scroller->widget())
                CollectStops(*scroller->widget(), out);
            continue;
        }
        const bool compound = qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) ||
                              qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w);
        if (!compound)
            CollectStops(*w, out);
    }
}

// The window's focus drawn as after a Tab; a control whose window is not whole yet (a form built before it is
// placed in its window) has it drawn in the window it shows in.
void DrawKeysOf(QWidget& control)
{
    control.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    QTimer::singleShot(0, &control, [shown = QPointer<QWidget>(&control)] {
        if (!shown)
            return;
        shown->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focus = shown->window()->focusWidget())
            focus->update();
    });
}

} // namespace

QWidget* CPQtFirstControl(QWidget& area) { return FirstControlPreferring(area, IsList); }

void CPQtGiveKeys(QWidget& control)
{
    DrawKeysOf(control);
    control.setFocus(Qt::OtherFocusReason);
}

namespace {

bool IsAnswer(const QWidget& widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    return IsField(widget) || (button && button->isCheckable());
}

void FocusFirstPreferring(QWidget& area, bool (*preferred)(const QWidget&))
{
    // A control given the keys before stays where they are, its focus drawn.
    if (const QWidget* focus = area.window()->focusWidget();
        focus && (focus == &area || area.isAncestorOf(focus)) && !focus->isHidden() && focus->isEnabled()) {
        DrawKeysOf(area);
        return;
    }
    QWidget* control = FirstControlPreferring(area, preferred);
    // A choice among radio buttons starts on the one chosen.
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->group())
        if (QAbstractButton* chosen = button->group()->checkedButton(); chosen && TakesTab(*chosen))
            control = chosen;
    if (control)
        CPQtGiveKeys(*control);
}

} // namespace

void CPQtFocusFirstField(QWidget& dialog) { FocusFirstPreferring(dialog, IsField); }

void CPQtFocusFirstAnswer(QWidget& area) { FocusFirstPreferring(area, IsAnswer); }

bool CPQtFocusFirstControl(QWidget& area)
{
    const std::vector<QWidget*> bar = area.property(kArrowsBar).toBool() ? BarControls(area) : std::vector<QWidget*>();
    QWidget* control = bar.empty() ? CPQtFirstControl(area) : bar.front();
    if (!control)
        return false;
    CPQtGiveKeys(*control);
    return true;
}

bool CPQtFocusNextPane(QWidget& window, bool forward)
{
    std::vector<QWidget*> panes;
    // The window's bars stand over its panes.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->property(kArrowsBar).toBool() && w->isVisible() && w->window() == &window)
            panes.push_back(w);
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
    QItemSelectionModel* selection = view.selectionModel();
    if (!view.hasFocus() || !selection)
        return;
    // The row moves in the column the keys are in.
    const QModelIndex current = selection->currentIndex();
    const QModelIndex row = current.isValid() && index.isValid() && view.model()
                                ? view.model()->index(index.row(), current.column(), index.parent())
                                : ReadIn(view, index);
    selection->setCurrentIndex(row.isValid() ? row : index, QItemSelectionModel::NoUpdate);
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
    if (!view.hasFocus())
        return;
    // A grid's frame is around the cell the keys are on, where readers hear the focus; a view's that draws controls
    // of its own, around the control they are on.
    QRect frame = view.rect();
    int row = -1, column = -1;
    if (const CPQtGridTexts* grid = CPQtGridOf(&view); grid && grid->CurrentCell(row, column)) {
        if (const QRect cell = grid->CellRect(row, column); !cell.isEmpty())
            frame = cell;
    } else if (const CPQtDrawnTexts* texts = CPQtDrawnTextsOf(&view); texts && texts->KeysControl() >= 0) {
        if (const QRect control = texts->DrawnControlAt(texts->KeysControl()).rect; !control.isEmpty())
            frame = control.adjusted(-2, -2, 2, 2);
    }
    DrawFocusFrame(painter, frame, view.palette());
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

void CPQtPressedByReturn(QAbstractButton& button)
{
    static QPointer<ReturnPresser> presser;
    if (!presser && qApp)
        presser = new ReturnPresser(qApp);
    button.installEventFilter(presser);
}

void CPQtWalkWithArrows(QWidget& bar)
{
    static QPointer<BarArrows> arrows;
    if (!arrows && qApp)
        arrows = new BarArrows(qApp);
    bar.setProperty(kArrowsBar, true);
    for (QWidget* w : bar.findChildren<QWidget*>())
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !qobject_cast<QLineEdit*>(w->parentWidget())) {
            button->setFocusPolicy(Qt::NoFocus);
            button->removeEventFilter(arrows);
            button->installEventFilter(arrows);
        }
}

void CPQtTabInDrawnOrder(QWidget& dialog)
{
    std::vector<QWidget*> stops;
    CollectStops(dialog, stops);
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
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
    if (QWidget* named = label.buddy(); named && named->property(kNamedByLabel).toBool())
        named->setAccessibleName(text);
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
