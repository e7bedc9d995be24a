/*
 * Shows the entry tree of a CPHierarchicView in a Qt tree view and carries actions both ways. The
 * model copies no entries: its indexes hold pointers into the view's own tree, so each insertion
 * or removal there must be bracketed by the matching pair of controller calls. Clicks, keys and
 * expansions by the user go from the outline to the view's FromPeer methods, while changes by the
 * program are applied under fQuiet and not reported back. The outline may outlive the controller;
 * Forget then cuts the links and leaves an empty list.
 */
#include "ui/platform/CocoaHierarchicViewController.h"

#include "core/CPUnicode.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CPQuartzGraphicEnv.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace {
QString FromMacRoman(const std::string& bytes) { return CPQtFromUTF8(CPMacRomanBytesToUTF8(bytes)); }
} // namespace

// ---- Model

void CocoaHierarchicModel::Forget()
{
    // The reset makes the attached tree view drop its indexes, whose pointers lead into entries
    // that may soon be deleted. From then on View() is null and the model reports no rows.
    beginResetModel();
    fController = nullptr;
    endResetModel();
}

CPHierarchicView* CocoaHierarchicModel::View() const { return fController ? fController->cp_view() : nullptr; }

const CPHierEntry* CocoaHierarchicModel::EntryOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<const CPHierEntry*>(index.internalPointer()) : nullptr;
}

QModelIndex CocoaHierarchicModel::IndexOf(const CPHierEntry* entry) const
{
    // The root of the tree has no parent and is not a row; it maps to the invalid index, which is
    // Qt's way of naming the top level.
    if (!entry || !entry->parent)
        return {};
    // Position counts from 1 and Qt's rows from 0, so the first child of a group gets row 0.
    return createIndex(entry->Position() - 1, 0, const_cast<CPHierEntry*>(entry));
}

QModelIndex CocoaHierarchicModel::index(int row, int column, const QModelIndex& parent) const
{
    CPHierarchicView* view = View();
    if (!view || column != 0 || row < 0)
        return {};
    const CPHierEntry* group = EntryOf(parent);
    const auto& children = group ? group->children : view->GetTopLevel();
    // Qt may ask for rows past the end; they get the invalid index.
    if (size_t(row) >= children.size())
        return {};
    return createIndex(row, 0, children[size_t(row)].get());
}

QModelIndex CocoaHierarchicModel::parent(const QModelIndex& child) const
{
    const CPHierEntry* entry = EntryOf(child);
    // A top-level entry has the root as its parent, and the root has none, so it answers the
    // invalid index. An entry inside a top-level group has a grandparent and gets the group's
    // index.
    if (!entry || !entry->parent || !entry->parent->parent)
        return {};
    return IndexOf(entry->parent);
}

int CocoaHierarchicModel::rowCount(const QModelIndex& parent) const
{
    CPHierarchicView* view = View();
    if (!view)
        return 0;
    const CPHierEntry* group = EntryOf(parent);
    if (!group)
        return int(view->GetTopLevel().size());
    return group->kind == CPHierEntry::group ? int(group->children.size()) : 0;
}

bool CocoaHierarchicModel::hasChildren(const QModelIndex& parent) const
{
    // The answer must not depend on the number of children, or an empty group would lose its
    // expander.
    const CPHierEntry* group = EntryOf(parent);
    // Only groups are expandable, even when empty.
    return group ? group->kind == CPHierEntry::group : rowCount(parent) > 0;
}

QVariant CocoaHierarchicModel::data(const QModelIndex& index, int role) const
{
    // The view is tested before the index is turned into an entry: once the view is gone, the
    // pointer inside the index may lead nowhere.
    const CPHierEntry* entry = View() ? EntryOf(index) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CocoaHierarchicViewController::DisplayedName(*entry);
    // Readers get the stored name, not the capitals that DisplayRole gives for a group.
    case Qt::AccessibleTextRole:
        return FromMacRoman(entry->name);
    case kCocoaHierarchicChoosableRole:
        return entry->selectable && entry->kind != CPHierEntry::space;
    case Qt::ToolTipRole: {
        CPHierarchicView* view = View();
        Str255 text = {0};
        // Starts as false, so the tip stays empty unless the view gives an answer.
        bool answered = false;
        if (view)
            CPQtGuard([&] { answered = view->GetToolTip(entry->ref, text); });
        return answered ? QVariant(CPQtFromUTF8(CPPStringToUTF8String(text))) : QVariant();
    }
    case Qt::DecorationRole: {
        CPHierarchicView* view = View();
        const CPHierViewIconListItem* icons = view ? view->GetIconList() : nullptr;
        // Groups, spaces and the rows of a view without an icon list have no decoration; the blank
        // picture below is for leaves.
        if (!icons || entry->kind != CPHierEntry::leaf)
            return {};
        // The list ends with value 0; an entry names its picture by value, not by position.
        QIcon picture;
        for (const CPHierViewIconListItem* item = icons; entry->icon != 0 && item->value != 0; ++item)
            if (item->value == uint32_t(entry->icon)) {
                picture = CPQtImageNamed(static_cast<const char*>(item->name));
                break;
            }
        // Every entry keeps the picture's room, drawn or not, so that siblings' texts line up.
        if (picture.isNull()) {
            // A null icon would take no room in the cell, hence a transparent one. The size it is
            // shown at comes from decorationSize in initStyleOption.
            QPixmap blank(32, 32);
            blank.fill(Qt::transparent);
            picture = QIcon(blank);
        }
        return picture;
    }
    default:
        return {};
    }
}

QVariant CocoaHierarchicModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section != 0 || orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return fTitle;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(fAlignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CocoaHierarchicModel::flags(const QModelIndex& index) const
{
    const CPHierEntry* entry = View() ? EntryOf(index) : nullptr;
    // A blank row between the sections takes neither the keys nor a click.
    if (!entry || entry->kind == CPHierEntry::space)
        return Qt::NoItemFlags;
    // Every other row takes the keys, and readers hear it so; the view chooses only the entries that may be.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void CocoaHierarchicModel::BeginInsert(const CPHierEntry& group, int32_t position)
{
    // Must run before the entry joins the group, with EndInsert after it, since Qt compares the
    // rows before and after. Position counts from 1: position 3 announces row 2. For the root,
    // IndexOf gives the invalid index, meaning the top level.
    beginInsertRows(IndexOf(&group), position - 1, position - 1);
}

void CocoaHierarchicModel::BeginRemove(const CPHierEntry& entry)
{
    // The row is worked out while the entry is still among its parent's children; after the
    // removal it would have no position.
    const int row = entry.Position() - 1;
    beginRemoveRows(IndexOf(entry.parent), row, row);
}

void CocoaHierarchicModel::Changed(const CPHierEntry& entry)
{
    const QModelIndex index = IndexOf(&entry);
    // The model has a single column, so one index covers the whole row.
    emit dataChanged(index, index);
}

// ---- Cells

QSize CocoaHierarchicViewCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    CPHierarchicView* view = fController ? fController->cp_view() : nullptr;
    const CPHierEntry* entry = view ? fController->model()->EntryOf(index) : nullptr;
    // Spaces carry a height of their own, which is why the outline does not use uniform row
    // heights.
    if (entry && entry->kind == CPHierEntry::space)
        size.setHeight(entry->height);
    else if (view)
        // The desktop's font may be taller than the rows were planned for.
        size.setHeight(std::max<int>(view->GetLineHeight(), option.fontMetrics.height() + 4));
    return size;
}

void CocoaHierarchicViewCell::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    CPHierarchicView* view = fController ? fController->cp_view() : nullptr;
    if (!view)
        return;
    // Without an icon height of its own, the view's line height sets the side of the square.
    const int iconHeight = view->GetIconHeight() > 0 ? view->GetIconHeight() : view->GetLineHeight();
    option->decorationSize = QSize(iconHeight, iconHeight);
}

QString CocoaHierarchicViewController::DisplayedName(const CPHierEntry& entry)
{
    // Upper case can change the length of a text as well as its look, so NeededWidth measures this
    // displayed form and not the stored name.
    QString name = FromMacRoman(entry.name);
    // The stored name keeps its case.
    return entry.kind == CPHierEntry::group ? name.toUpper() : name;
}

// ---- Outline

CocoaHierarchicOutlineView::CocoaHierarchicOutlineView(CocoaHierarchicViewController& controller)
    : fController(&controller)
{
    setUniformRowHeights(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A double click goes to the view as a click count of 2; Qt must not open or close the group
    // on its own as well.
    setExpandsOnDoubleClick(false);
    header()->setStretchLastSection(true);
}

void CocoaHierarchicOutlineView::Forget()
{
    // The outline, its cell and its model each hold their own pointer to the controller, so all
    // three have to be cleared.
    fController = nullptr;
    if (auto* cell = dynamic_cast<CocoaHierarchicViewCell*>(itemDelegate()))
        cell->Forget();
    if (auto* entries = dynamic_cast<CocoaHierarchicModel*>(model()))
        entries->Forget();
}

CPHierarchicView* CocoaHierarchicOutlineView::View() const { return fController ? fController->cp_view() : nullptr; }

int32_t CocoaHierarchicOutlineView::LineAt(QPoint at) const
{
    const QModelIndex hit = indexAt(at);
    CPHierarchicView* view = View();
    // Lines count from 1 and 0 stands for no line, as for a click below the last row.
    if (!hit.isValid() || !view)
        return 0;
    const CPHierEntry* entry = fController->model()->EntryOf(hit);
    int32_t line = 0;
    if (entry)
        view->FindLineOfRef(entry->ref, line);
    return line;
}

void CocoaHierarchicOutlineView::mousePressEvent(QMouseEvent* event)
{
    CPHierarchicView* view = View();
    if (!view) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int32_t line = LineAt(at);
    const uint16_t modifiers = CPQtModifiers(event->modifiers());
    // A Point takes the vertical coordinate first, so y comes before x.
    const Point where{int16_t(at.y()), int16_t(at.x())};
    // Qt's own handling is passed along as a callback, so that the view can run it in the middle
    // of its own work. It refers to the event and must therefore be called before this method
    // returns.
    auto outline = [this, event] { QTreeView::mousePressEvent(event); };
    if (event->button() == Qt::RightButton)
        CPQtGuard([&] { view->RightMouseDownFromPeer(line, where, modifiers, outline); });
    else
        CPQtGuard([&] { view->MouseDownFromPeer(line, where, modifiers, 1, outline); });
}

void CocoaHierarchicOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    CPHierarchicView* view = View();
    if (!view || event->button() != Qt::LeftButton) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int32_t line = LineAt(at);
    const uint16_t modifiers = CPQtModifiers(event->modifiers());
    const Point where{int16_t(at.y()), int16_t(at.x())};
    auto outline = [this, event] { QTreeView::mouseDoubleClickEvent(event); };
    // Qt sends a double click in place of the second press, so the view first hears a count of 1
    // from mousePressEvent and then 2 from here.
    CPQtGuard([&] { view->MouseDownFromPeer(line, where, modifiers, 2, outline); });
}

void CocoaHierarchicOutlineView::keyboardSearch(const QString& search)
{
    // The toolkit's search selects the row it finds in a list of one choice.
    setSelectionMode(QAbstractItemView::NoSelection);
    // With selection switched off, the search moves the current row and leaves the chosen one
    // alone. The mode has to be put back at once, or later clicks could not select.
    QTreeView::keyboardSearch(search);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool CocoaHierarchicOutlineView::OpenMenuOfCurrentRow()
{
    CPHierarchicView* view = View();
    const QModelIndex current = currentIndex();
    if (!view || !current.isValid())
        return false;
    // Scrolling comes first: the row's rectangle is in viewport coordinates, and LineAt finds a
    // row only where it is visible.
    scrollTo(current);
    const QPoint at = visualRect(current).center();
    const int32_t line = LineAt(at);
    // The row stays as the keys left it: nothing is chosen on the way.
    CPQtGuard([&] { view->RightMouseDownFromPeer(line, Point{int16_t(at.y()), int16_t(at.x())}, 0, [] {}); });
    return true;
}

void CocoaHierarchicOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click has already reached the view through mousePressEvent, so the menu is opened
    // here only for an event that has a menu key code. The order of the test matters, because
    // OpenMenuOfCurrentRow opens the menu as it answers.
    event->setAccepted(CPQtMenuKeyCode(*event) != 0 && OpenMenuOfCurrentRow());
}

void CocoaHierarchicOutlineView::keyPressEvent(QKeyEvent* event)
{
    if (CPQtKeyCode(*event) == kCPKeyContextMenu && OpenMenuOfCurrentRow())
        return;
    const QModelIndex current = currentIndex();
    const CPHierEntry* entry = View() ? fController->model()->EntryOf(current) : nullptr;
    // The keypad's Enter carries the keypad modifier, which is masked out so that both keys work.
    // With Shift, Control or another modifier the key goes to Qt.
    const bool choose = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                        !(event->modifiers() & ~Qt::KeypadModifier);
    if (!entry || !choose) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // Return chooses an entry that can be selected, or opens and closes a group that cannot.
    // fQuiet is not set, so the signals report either change to the view like a click. On other
    // rows the key is taken without effect.
    if (entry->selectable)
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else if (entry->kind == CPHierEntry::group)
        setExpanded(current, !isExpanded(current));
    event->accept();
}

QItemSelectionModel::SelectionFlags CocoaHierarchicOutlineView::selectionCommand(const QModelIndex& index,
                                                                                  const QEvent* event) const
{
    const QEvent::Type type = event ? event->type() : QEvent::None;
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    const CPHierEntry* entry = View() ? fController->model()->EntryOf(index) : nullptr;
    // Arrow keys and calls without an event move the current row and leave the selection alone;
    // choosing by key is left to keyPressEvent. A click on an entry that is not selectable also
    // keeps the former selection.
    if (!click || !entry || !entry->selectable)
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

bool CocoaHierarchicOutlineView::viewportEvent(QEvent* event)
{
    return QTreeView::viewportEvent(event);
}

void CocoaHierarchicOutlineView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, so that the focus frame lies on top of them.
    QTreeView::paintEvent(event);
    CPQtPaintFocusFrame(*this);
}

// ---- Controller

CocoaHierarchicViewController::CocoaHierarchicViewController(CPHierarchicView& view, const CPPeerFrame& frame)
    : CocoaViewControllerT<CPHierarchicPeer>(new CocoaHierarchicOutlineView(*this)), fView(&view)
{
    fOutline = static_cast<CocoaHierarchicOutlineView*>(this->view());
    fOutline->setGeometry(CPQtRect(frame));
    fModel = new CocoaHierarchicModel(*this);
    // The model and the cell belong to the outline and live as long as it does, which may be
    // longer than this controller.
    fModel->setParent(fOutline);
    // Setting the model gives the outline a new selection model, so the connection to
    // selectionChanged has to be made after this.
    fOutline->setModel(fModel);
    auto* cell = new CocoaHierarchicViewCell(*this);
    cell->setParent(fOutline);
    fOutline->setItemDelegate(cell);
    CPQtCurrentRowWhileFocused(*fOutline);
    SetFontSize(12);
    // A click makes its row current before it selects it: the selection, not
    // the current row, says which row the user chose.
    fConnections.push_back(QObject::connect(fOutline->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
        // Set while the program itself changes the selection; reporting that back would make the
        // view answer its own change.
        if (fQuiet)
            return;
        const QModelIndexList rows = fOutline->selectionModel()->selectedRows();
        int32_t line = 0;
        if (!rows.isEmpty())
            if (const CPHierEntry* entry = fModel->EntryOf(rows.first()); entry && fView)
                fView->FindLineOfRef(entry->ref, line);
        if (CPHierarchicView* v = fView)
            CPQtGuard([&] { v->SelectionChangedFromPeer(line); });
    }));
    fConnections.push_back(QObject::connect(fOutline, &QTreeView::expanded, [this](const QModelIndex& index) {
        // Both expansion handlers pass on the user's changes only; those from ExpansionChanged
        // arrive with fQuiet set.
        if (const CPHierEntry* entry = fModel->EntryOf(index); entry && fView && !fQuiet)
            fView->ExpandedFromPeer(entry->ref, true);
    }));
    fConnections.push_back(QObject::connect(fOutline, &QTreeView::collapsed, [this](const QModelIndex& index) {
        if (const CPHierEntry* entry = fModel->EntryOf(index); entry && fView && !fQuiet)
            fView->ExpandedFromPeer(entry->ref, false);
    }));
}

CocoaHierarchicViewController::~CocoaHierarchicViewController()
{
    // The handlers capture this controller but are tied to the outline's signals. Since the
    // outline can stay alive longer, they must be cut here or they would run on a deleted object.
    for (const QMetaObject::Connection& connection : fConnections)
        QObject::disconnect(connection);
    // The outline may stay a moment (CPQtDisposeWidget), or be gone with its parent already.
    if (auto* outline = static_cast<CocoaHierarchicOutlineView*>(view()))
        outline->Forget();
}

void CocoaHierarchicViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT<CPHierarchicPeer>::SetPane(pane);
    if (!pane) {
        // The entries belong to the view that is leaving. Clearing fView inside a reset makes the
        // outline give up its indexes together with the link, and the signal handlers find fView
        // null afterwards.
        fModel->beginResetModel();
        fView = nullptr;
        fModel->endResetModel();
    }
}

void CocoaHierarchicViewController::EntryWillBeInserted(const CPHierEntry& group, int32_t position)
{
    // EntryWillBeInserted and EntryInserted form a pair around the change in the tree, as do
    // EntryWillBeRemoved and EntryRemoved. Leaving out the second call would leave Qt's model in
    // the middle of an update.
    fModel->BeginInsert(group, position);
}

void CocoaHierarchicViewController::EntryInserted(const CPHierEntry&) { fModel->EndInsert(); }

void CocoaHierarchicViewController::EntryWillBeRemoved(const CPHierEntry& entry) { fModel->BeginRemove(entry); }

void CocoaHierarchicViewController::EntryRemoved() { fModel->EndRemove(); }

void CocoaHierarchicViewController::EntryChanged(const CPHierEntry& entry) { fModel->Changed(entry); }

void CocoaHierarchicViewController::ExpansionChanged(const CPHierEntry& entry)
{
    fQuiet = true;
    // The new state is read from the entry, so it has to be stored there before this call.
    fOutline->setExpanded(fModel->IndexOf(&entry), entry.expanded);
    fQuiet = false;
}

void CocoaHierarchicViewController::SelectionChanged(const CPHierEntry* entry)
{
    fQuiet = true;
    if (entry) {
        const QModelIndex index = fModel->IndexOf(entry);
        // The quiet flag also covers what CPQtFollowSelection does below, so a change of selection
        // there is not reported either.
        fOutline->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        CPQtFollowSelection(*fOutline, index);
    } else
        fOutline->selectionModel()->clear();
    fQuiet = false;
}

void CocoaHierarchicViewController::ShowSelection()
{
    const QModelIndexList rows = fOutline->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        fOutline->scrollTo(rows.first());
}

void CocoaHierarchicViewController::SetTitle(std::string_view utf8, int alignment)
{
    fModel->fTitle = CPQtFromUTF8(utf8);
    // Readers name the list after its title.
    fOutline->setAccessibleName(fModel->fTitle);
    // Codes 0 and 1 both align left. A code outside 0 to 4 keeps the alignment set before.
    switch (alignment) {
    case 0:
    case 1:
        fModel->fAlignment = Qt::AlignLeft;
        break;
    case 2:
        fModel->fAlignment = Qt::AlignRight;
        break;
    case 3:
        fModel->fAlignment = Qt::AlignHCenter;
        break;
    case 4:
        fModel->fAlignment = Qt::AlignJustify;
        break;
    default:
        break;
    }
    // Qt asks for the title and alignment again only when told that the header changed.
    emit fModel->headerDataChanged(Qt::Horizontal, 0, 0);
}

void CocoaHierarchicViewController::SetBackgroundColor(double red, double green, double blue)
{
    QPalette palette = fOutline->palette();
    // The components are expected between 0 and 1, the range fromRgbF takes.
    palette.setColor(QPalette::Base, QColor::fromRgbF(float(red), float(green), float(blue)));
    fOutline->setPalette(palette);
}

void CocoaHierarchicViewController::SetTransparentBackground()
{
    QPalette palette = fOutline->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    fOutline->setPalette(palette);
    // The clear colour alone is not enough: the viewport would still fill its own background
    // before painting.
    fOutline->viewport()->setAutoFillBackground(false);
}

int CocoaHierarchicViewController::NeededWidth() const
{
    const QFontMetrics metrics(fOutline->font());
    // The icon's width is added for all rows, groups included, so the result may be wider than
    // needed but not too narrow on that account.
    const int icon = fView && fView->GetIconHeight() > 0 ? fView->GetIconHeight() : fOutline->iconSize().width();
    int widest = 0;
    // Visits the whole tree, collapsed groups included, so the width does not depend on what is
    // open. With an indentation of 20, an icon of 16 and a text of 80 at depth 1, the row needs 20
    // * 2 + 16 + 80 = 136. Leaves report no rows, which ends the recursion.
    const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < fModel->rowCount(parent); ++row) {
            const QModelIndex index = fModel->index(row, 0, parent);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!text.isEmpty())
                widest = std::max(widest, fOutline->indentation() * (depth + 1) + icon + metrics.horizontalAdvance(text));
            walk(index, depth + 1);
        }
    };
    walk({}, 0);
    // A list without any text needs no width, so margins and scroll bar are not added.
    if (widest == 0)
        return 0;
    // The cell's margins and the scroll bar the list may show.
    return widest + 3 * metrics.averageCharWidth() + fOutline->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void CocoaHierarchicViewController::SetFontSize(int size)
{
    QFont font = fOutline->font();
    font.setPointSize(size);
    // Row heights in sizeHint and the result of NeededWidth both follow this font, so a width
    // worked out earlier no longer holds after a change.
    fOutline->setFont(font);
}
