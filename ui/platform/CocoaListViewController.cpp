/*
 * Shows a portable list as a Qt table and carries the user's clicks, keys and drags back to it.
 * The table asks the model for counts, titles and texts and the delegate for drawing; both pass
 * the question to the controller, which asks the list or its header. Columns travel the other way:
 * FitColumns takes them from the header, sets the sections and writes the widened widths back,
 * while fDontResize keeps its own changes from returning as the user's. Table rows count from 0,
 * but the list's drawing and text calls count from 1. The table, its titles, model and cells can
 * outlive the controller, so Forget must clear their pointer to it before it goes.
 */
#include "ui/platform/CocoaListViewController.h"

#include "core/CPFilePath.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/platform/CPQtDragPeer.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CPQtTextCollectingEnv.h"
#include "ui/platform/CPQuartzGraphicEnv.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {
// Bits looked for in what CPQtModifiers returns. The control bit turns a left press into a context
// click; the command bit sends a press to the table first, even on a selected row.
constexpr uint16_t kControlKey = 0x1000;
constexpr uint16_t kCommandKey = 0x0100;

// Passes the width and height, not the far edges: QRect::right() is left + width - 1, one pixel
// short of the portable right edge.
Rect ToRect(const QRect& r) { return CPMakeRect(r.left(), r.top(), r.width(), r.height()); }

// Around a title in its section, and the sort mark's room.
constexpr int kTitlePadding = 12;
// Added for the sorted column alone, so a change of sort column can change which titles need
// widening.
constexpr int kSortMarkRoom = 14;
// An elastic column keeps room for this many characters when others widen.
constexpr int kElasticCharacters = 30;
// A column cut at its start (numbers: cheques, pieces) widens to its texts in these first rows,
// and no column gives the room these texts take.
constexpr int kMeasuredRows = 200;
// Added to each measured text: one 40 pixels wide counts as 48, and an empty one still counts as
// 8.
constexpr int kCellPadding = 8;

// Every column at least its title's width in the header's font (and its texts'
// where it would cut their first characters): what the narrow ones need is taken
// from the room the others have beyond their own titles and cells, the elastic
// column's first (down to its thirty characters); a list too narrow for all scrolls.
void WidenToTitles(std::vector<CPListHeaderItem>& shown, const std::vector<QString>& names, const QFontMetrics& metrics,
                   const std::vector<int>& contents, int16_t sortedId, int charWidth)
{
    // The least width each column may have, and the sum of the pixels handed out above the present
    // widths, which the last loop tries to take back.
    std::vector<int> floor(shown.size());
    int wanted = 0;
    for (size_t c = 0; c < shown.size(); ++c) {
        // Only a resize style that is neither 0 nor elastic counts as fixed; a column with style 0
        // can both widen and give room.
        CPListHeaderItem& item = shown[c];
        const int resize = item.style & kCPListResizeMask;
        const bool fixed = resize != 0 && resize != kCPListElastic;
        // A column skipped just below keeps its present width as its floor, so it neither widens
        // here nor gives any room later.
        floor[c] = item.width;
        if (fixed || CPListHasImageTitle(item.style) || names[c].isEmpty())
            continue;
        // A title 50 pixels wide asks for 62, or 76 when it carries the sort mark.
        const int title = metrics.horizontalAdvance(names[c]) + kTitlePadding +
                          (item.columnId == sortedId ? kSortMarkRoom : 0);
        // Texts count here only for the columns whose truncation is 1; the others are content with
        // the width of their title.
        const int content = CPListTruncation(item.style) == 1 ? contents[c] : 0;
        // The texts are capped by the column's maximum, the title is not. With a title of 62,
        // texts of 90, a maximum of 80 and a minimum of 40 the floor is 80; a title of 95 would
        // make it 95.
        floor[c] = std::max<int>({title, std::min<int>(content, item.max), item.min});
        // With characters 7 pixels wide the elastic column's reserve is 210: a column of 300 may
        // shrink to 210, while one of 150 keeps its 150 and is not widened by this rule.
        if (resize == kCPListElastic)
            floor[c] = std::max(floor[c], std::min<int>(item.width, kElasticCharacters * charWidth));
        // A column of 60 with a floor of 80 becomes 80 and adds 20 to what the others must give
        // up.
        if (item.width < floor[c]) {
            wanted += floor[c] - item.width;
            item.width = uint16_t(floor[c]);
        }
    }
    // Beside the elastic one, a column gives no room its shown cells use: taken, it would cut them.
    std::vector<int> kept(shown.size());
    // A column of 120 with a floor of 60 and texts of 90 keeps 90, so it can give 30. Texts wider
    // than the column count only up to its present width.
    for (size_t c = 0; c < shown.size(); ++c)
        kept[c] = (shown[c].style & kCPListResizeMask) == kCPListElastic
                      ? floor[c]
                      : std::max(floor[c], std::min<int>(contents[c], shown[c].width));
    // Two passes, the elastic column and then the rest, ending as soon as nothing is wanted. Of 50
    // wanted pixels the elastic one may give 30 and the next columns 20; what nobody can give
    // stays as extra width.
    for (const bool elastic : {true, false})
        for (size_t c = 0; c < shown.size() && wanted > 0; ++c) {
            CPListHeaderItem& item = shown[c];
            if (((item.style & kCPListResizeMask) == kCPListElastic) != elastic || item.width <= kept[c])
                continue;
            // Never more than the column has above what it keeps, so the subtraction below cannot
            // take it under that width.
            const int taken = std::min(wanted, item.width - kept[c]);
            item.width = uint16_t(item.width - taken);
            wanted -= taken;
        }
}
} // namespace

// ---- Model

void CocoaListModel::Forget()
{
    // The pointer changes between the two reset calls, so attached views drop their indexes and
    // next read a model with no rows and no columns.
    beginResetModel();
    fController = nullptr;
    endResetModel();
}

// A table has no nested rows: only the invalid root index has any, and a cell asked as a parent
// answers 0.
int CocoaListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !fController ? 0 : fController->NumberOfLines();
}

int CocoaListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !fController ? 0 : fController->ColumnCount();
}

QVariant CocoaListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The lines have no titles: a reader hears none (the toolkit's own are their numbers).
    if (orientation != Qt::Horizontal)
        return {};
    // The base class answers for a model that has lost its controller, so no column question
    // reaches a missing peer.
    if (!fController)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString picture = fController->ColumnPicture(section);
    switch (role) {
    case Qt::DisplayRole:
        // A pictured column answers an empty text here and does not fall through to the base
        // class, which would give the section's number as its title.
        return picture.isEmpty() ? fController->ColumnName(section) : QString();
    // A column titled by a picture reads, and tells in its help tag, the name before its picture.
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        if (!picture.isEmpty() && !fController->ColumnName(section).isEmpty())
            return fController->ColumnName(section);
        break;
    case Qt::DecorationRole:
        if (!picture.isEmpty()) {
            // A picture name with no image behind it gives a null pixmap; the section then falls
            // through to the base answer and has no decoration.
            const QPixmap pixmap(QStringLiteral(":/images/") + picture);
            if (!pixmap.isNull())
                return pixmap.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        break;
    case Qt::TextAlignmentRole:
        // The column's alignment is horizontal only, so vertical centring is added. A column
        // without one falls through and takes the header's default.
        if (const auto alignment = fController->ColumnAlignment(section))
            return QVariant::fromValue(*alignment | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant CocoaListModel::data(const QModelIndex& index, int role) const
{
    // The cells draw themselves; their text is for screen readers.
    if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid() || !fController ||
        index.row() >= fController->NumberOfLines())
        return {};
    // FitColumns reads this same text through the model to measure its columns, so a change here
    // also changes their widths.
    return fController->CellText(index.row(), index.column());
}

// A row can be dragged only while the list allows it, and only from a real cell. The drop flag is
// given for an invalid index too, the place outside all rows.
Qt::ItemFlags CocoaListModel::flags(const QModelIndex& index) const
{
    if (!fController)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (index.isValid() && fController->cp_listView() && fController->cp_listView()->CanDragLines())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList CocoaListModel::mimeTypes() const { return {QString::fromLatin1(kCPListRowsMimeType)}; }

// Returns a new object that passes to the caller, or null when the controller is gone, in which
// case Qt starts no drag.
QMimeData* CocoaListModel::mimeData(const QModelIndexList& indexes) const
{
    if (!fController)
        return nullptr;
    // Qt passes one index for each selected cell: two rows of three columns come as six indexes
    // and must leave as two rows, in the order first met.
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (std::find(rows.begin(), rows.end(), index.row()) == rows.end())
            rows.push_back(index.row());
    return fController->MimeDataForRows(rows);
}

// ---- Cells

void CocoaListViewCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (fController)
        fController->DrawCell(*painter, option.rect, index.row(), index.column(),
                              option.state & QStyle::State_Selected);
}

QSize CocoaListViewCell::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Only the height matters to the layout wanted here: it follows the list's line height, while
    // the columns get their widths from FitColumns.
    return QSize(40, fController ? fController->LineHeight() : 0);
}

// Draws one cell through the portable list. With a list that has titles each column is drawn by
// itself; without them the list draws its whole line in the cell. Once SetPane has cleared the
// list, nothing is drawn.
void CocoaListViewController::DrawCell(QPainter& painter, const QRect& cell, int row, int column, bool hilited)
{
    CPListView* list = fList;
    if (!fDrawingEnabled || !list)
        return;
    CPQtGuard([&] {
        CPQuartzGraphicEnv env(painter, ToRect(cell), true);
        const int32_t line = row + 1;
        // The first cell painted of a row prepares the line and draws its background; the row's
        // other cells skip this. Repeating it for each cell would paint over the texts already
        // drawn to the left.
        if (fCurrentDrawingLine != row) {
            list->PrepareLine(line);
            // The background runs from this first cell to the right edge of the viewport, and so
            // also covers the room after the last column.
            const QRect rowRect(cell.left(), cell.top(), fTable->viewport()->width() - cell.left(), cell.height());
            list->DrawLineBackground(env, line, ToRect(rowRect), hilited);
            fCurrentDrawingLine = row;
        }
        if (fListWithHeader && fHeader) {
            const int16_t id = ColumnIdAt(column);
            CPListHeaderColumnID itemId = 0;
            uint16_t width = 0;
            CPListHeaderStyle flags = 0;
            bool shown = false;
            // Called for the style alone, which DrawCell needs; the id, the width and the
            // visibility it also fills in are not used.
            fHeader->GetColumnSummary(fHeader->FindColumn(id), itemId, shown, width, flags);
            // Must come before the cell is drawn, as it sets the font the cell's text is drawn
            // with.
            fListWithHeader->PrepareCellText(env, line);
            fListWithHeader->DrawCell(env, line, id, ToRect(cell), flags, hilited);
        } else {
            list->DrawLine(env, line, ToRect(cell), hilited);
        }
    });
}

// Gives a cell's text in one of two ways. A list with titles is asked for the column's text; any
// other list draws its line into an environment that collects the text, and the column plays no
// part. With neither, the text is empty.
QString CocoaListViewController::CellText(int row, int column) const
{
    QString text;
    const int32_t line = row + 1;
    CPQtGuard([&] {
        if (fListWithHeader && fHeader) {
            Str255 cell = {0};
            fListWithHeader->GetCellText(line, ColumnIdAt(column), cell);
            text = CPQtFromUTF8(CPPStringToUTF8String(cell));
        } else if (fList) {
            // Nothing reaches the screen: the line is laid out over the viewport's width from the
            // origin, not highlighted, and only its words are kept.
            CPQtTextCollectingEnv env;
            fList->DrawLine(env, line, CPMakeRect(0, 0, int16_t(fTable->viewport()->width()), fLineHeight), false);
            text = env.Text();
        }
    });
    return text;
}

// ---- Table

CocoaNSTableView::CocoaNSTableView(CocoaListViewController& controller) : fController(&controller)
{
    // The rest of the code counts on whole rows: isRowSelected and selectedRows report only rows
    // selected in every column.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Moves without a button reach the list's cursor choice.
    viewport()->setMouseTracking(true);
    // A double click or a typed key therefore never opens an editor in a cell; both go to the
    // list.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows move within the list, Tab leaves it for the next control.
    setTabKeyNavigation(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setWordWrap(false);
    setShowGrid(false);
    // Replaced before the calls on horizontalHeader() further down, which would otherwise set up
    // the default header and be lost with it. The table takes ownership of it.
    setHorizontalHeader(new CocoaNSTableHeaderView(controller));
    verticalHeader()->hide();
    // Though hidden, this header rules the height of the rows: with fixed sections each takes the
    // default size that SetLineHeight sets.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
}

// The table's own pointer goes first. The model's reset comes last and makes the table lay itself
// out again, and updateGeometries then finds no controller to call.
void CocoaNSTableView::Forget()
{
    fController = nullptr;
    if (auto* header = dynamic_cast<CocoaNSTableHeaderView*>(horizontalHeader()))
        header->Forget();
    if (auto* cell = dynamic_cast<CocoaListViewCell*>(itemDelegate()))
        cell->Forget();
    if (auto* listModel = dynamic_cast<CocoaListModel*>(model()))
        listModel->Forget();
}

CPListView* CocoaNSTableView::List() const { return fController ? fController->cp_listView() : nullptr; }

// Turns a point of the viewport into the list's own coordinates. The scroll bars are read as
// pixels, so their values are simply added to the point.
Point CocoaNSTableView::PortablePoint(QPoint at) const
{
    // Measured from the bottom of the table, as the portable lists expect.
    const int contentY = at.y() + verticalScrollBar()->value();
    // Ten lines of 20 make a height of 200. With the table scrolled by 40, a click at y 15 lies at
    // 55 in the contents and is given as 145 from the bottom.
    const int height = fController ? fController->NumberOfLines() * fController->LineHeight() : 0;
    return Point{int16_t(height - contentY), int16_t(at.x() + horizontalScrollBar()->value())};
}

// Shares a press between the table, which handles selection, and the list, which handles clicks.
// Which of them hears it first depends on the button, on the modifiers and on whether the row is
// already selected.
void CocoaNSTableView::mousePressEvent(QMouseEvent* event)
{
    CPListView* list = List();
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    const uint16_t modifiers = CPQtModifiers(event->modifiers());
    const Point where = PortablePoint(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // A right click on a row outside the selection selects that row alone first; on a selected
        // row the whole selection stays, and the menu applies to all of it.
        if (row >= 0 && list && !selectionModel()->isRowSelected(row, QModelIndex()))
            fController->SelectOneLine(row, true);
        if (row >= 0 && list)
            CPQtGuard([&] { list->ContextClickLine(row, where); });
        // A right press never reaches QTableView, not even one under the last row, so it leaves
        // the selection as set above.
        return;
    }
    // An unselected row, or a press with the command key, goes to the table first so that the list
    // already sees the new selection. A press on a selected row waits for the list's answer, since
    // the table could reduce a selection of several rows to one.
    bool handled = false;
    if (row < 0 || !selectionModel()->isRowSelected(row, QModelIndex()) || (modifiers & kCommandKey)) {
        QTableView::mousePressEvent(event);
        handled = true;
    }
    if (row < 0 || index.column() < 0 || !list)
        return;
    // Comes after the table's own handling, so control-clicking an unselected row selects it
    // before its menu opens.
    if (modifiers & kControlKey) {
        CPQtGuard([&] { list->ContextClickLine(row, where); });
        return;
    }
    bool letTable = false;
    // The answer counts only for a press the table has not had yet: true passes it on, false keeps
    // it from the table. The flag above prevents a second delivery.
    CPQtGuard([&] { letTable = list->ClickLine(row, where, false, modifiers); });
    if (!handled && letTable)
        QTableView::mousePressEvent(event);
}

void CocoaNSTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The list is fetched after the table's own handling, so one let go in the meantime is not
    // called.
    if (CPListView* list = List(); list && index.isValid()) {
        const Point where = PortablePoint(event->position().toPoint());
        const uint16_t modifiers = CPQtModifiers(event->modifiers());
        CPQtGuard([&] { list->ClickLine(index.row(), where, true, modifiers); });
    }
}

// Typed letters are the list's own: the table never searches the cells' texts.
void CocoaNSTableView::keyboardSearch(const QString&) {}

// Opens the list's menu from the keyboard. False means there was no list or no row, and lets the
// callers treat the key as unanswered.
bool CocoaNSTableView::OpenMenuOfCurrentRow()
{
    CPListView* list = List();
    // The row with the keys comes first; without one, the first of the selected rows stands in for
    // it.
    QModelIndex current = currentIndex();
    if (!current.isValid())
        if (const QModelIndexList rows = selectionModel()->selectedRows(); !rows.isEmpty())
            current = rows.first();
    if (!list || !current.isValid())
        return false;
    // As a right click in the middle of the cell the keys are on, the row shown first.
    scrollTo(current);
    // Computed after the scroll, because both the cell's rectangle and PortablePoint depend on
    // where the scroll bars stand.
    const Point where = PortablePoint(visualRect(current).center());
    CPQtGuard([&] { list->MenuKeyOnLine(current.row(), where); });
    return true;
}

// Accepted only for a request from the keyboard that found a row. Requests from the mouse are left
// alone, as mousePressEvent has already answered the right button.
void CocoaNSTableView::contextMenuEvent(QContextMenuEvent* event)
{
    event->setAccepted(CPQtMenuKeyCode(*event) != 0 && OpenMenuOfCurrentRow());
}

// Offers a key to the list first and gives the table only what the list leaves: the menu key, then
// HandleKey, then Qt's own handling such as the arrows.
void CocoaNSTableView::keyPressEvent(QKeyEvent* event)
{
    CPListView* list = List();
    // A code of 0 stands for a key the list has no code for; it goes straight to the table.
    const int16_t code = CPQtKeyCode(*event);
    if (code == kCPKeyContextMenu && OpenMenuOfCurrentRow())
        return;
    bool handled = false;
    if (list && code != 0) {
        const uint16_t modifiers = CPQtModifiers(event->modifiers());
        // Compared again after the call: a higher count means that a modal loop ran while the key
        // was handled, whatever HandleKey returned.
        const int modalsBefore = CPQtModalLoopsEntered();
        CPQtGuard([&] { handled = list->HandleKey(code, modifiers); });
        // A key that opened a modal window (Return's edit dialog) was answered by it: the window's own
        // handling of the key would open it a second time.
        handled = handled || CPQtModalLoopsEntered() != modalsBefore;
    }
    if (!handled)
        QTableView::keyPressEvent(event);
}

namespace {

// The local files of a drag from outside with their types; empty when it holds anything else.
std::vector<std::pair<CPFileSpec, OSType>> DraggedFiles(const QMimeData* data)
{
    std::vector<std::pair<CPFileSpec, OSType>> out;
    if (!data || !data->hasUrls())
        return out;
    for (const QUrl& url : data->urls()) {
        CPFileSpec spec;
        // A single address that is not local, or cannot be turned into a file spec, empties the
        // whole answer: a mixed drag is refused, not taken in part.
        if (!url.isLocalFile() || !CPUTF8PathToFileSpec(url.toLocalFile().toStdString(), spec))
            return {};
        const OSType type = CPGetFileType(spec);
        out.emplace_back(spec, type ? type : CPFourCC("????"));
    }
    return out;
}

// All files must be acceptable: with three files of which the list refuses one, the drag is
// refused. No files at all is a refusal too.
bool ListTakesFiles(CPListView* list, const QMimeData* data)
{
    const auto files = DraggedFiles(data);
    return list && !files.empty() &&
           std::all_of(files.begin(), files.end(), [list](const auto& f) { return list->AcceptsDroppedFile(f.second); });
}

} // namespace

// Asks the list whether it recognises a drag, without taking anything from it. The drag peer is
// also told whether the drag began in this table.
bool CocoaNSTableView::TakesDrag(const QDropEvent* event) const
{
    CPListView* list = List();
    if (!list || !event->mimeData())
        return false;
    CPQtDragPeer peer(*event->mimeData(), event->source() == this);
    bool takes = false;
    CPQtGuard([&] {
        // Items count from 1, and the loop ends at the first one recognised; TakeDrop later looks
        // at every item by itself.
        for (uint16_t item = 1; item <= peer.CountItems() && !takes; ++item)
            takes = list->IsDragFromSelf(&peer, item);
    });
    return takes;
}

// Qt gives a null source for a drag from another program, and only such a drag may be taken as
// plain files.
void CocoaNSTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (TakesDrag(event) || (!event->source() && ListTakesFiles(List(), event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The same question again for every move, since each event carries its own answer. It concerns the
// table as a whole: the row under the pointer is not looked at until the drop.
void CocoaNSTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (TakesDrag(event) || (!event->source() && ListTakesFiles(List(), event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Tries three kinds of drop in turn. Rows of this same table are moved at once, a drag the list
// recognises is copied and taken later, and outside files are handed over at once. Own rows must
// come first, or the general check could claim them.
void CocoaNSTableView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (event->source() == this && data && data->hasFormat(QString::fromLatin1(kCPListRowsMimeType))) {
        // Below the last row rowAt gives -1, which becomes the number of lines: in a list of ten,
        // such a drop goes to row 10, after row 9.
        const int row = rowAt(event->position().toPoint().y());
        if (List() && fController->AcceptDrop(data, event->source(), row < 0 ? fController->NumberOfLines() : row))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    if (!TakesDrag(event)) {
        // Files from outside for a list that takes them one by one.
        CPListView* list = List();
        if (!event->source() && ListTakesFiles(list, data)) {
            // In one call: taking a file may end the list, which is not reached afterwards.
            const auto files = DraggedFiles(data);
            // Accepted before the list is called, as neither the event nor the table is touched
            // once the files have been handed over.
            event->acceptProposedAction();
            CPQtGuard([&] { list->DropFiles(files); });
            return;
        }
        event->ignore();
        return;
    }
    // The drag's source is told yes before the list has tried to take anything; what TakeDrop
    // returns later does not change this answer.
    event->acceptProposedAction();
    // Taken once the drag is over, from a copy: an import may ask questions.
    auto copy = std::make_shared<QMimeData>();
    // The drag's data does not outlive this event, so each format is copied. The lambda shares
    // ownership of the copy and keeps it until it has run.
    for (const QString& format : data->formats())
        copy->setData(format, data->data(format));
    if (data->hasUrls())
        copy->setUrls(data->urls());
    // The table may be deleted, or its list let go, before the timer fires; the guarded pointer
    // and List() cover the two cases.
    QPointer<CocoaNSTableView> self(this);
    QTimer::singleShot(0, this, [self, copy] {
        if (self && self->List())
            self->fController->TakeDrop(*copy);
    });
}

void CocoaNSTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (fController) {
        // Comes after the base class has handled the resize, so the viewport's width is the new
        // one. The true forbids a model reset from inside the resize.
        fController->FitColumns(true);
        fController->PlaceCorner();
    }
}

// Puts a full refit off until control is back in the event loop, for a resize that found other
// columns than the table shows. It does nothing if the table or its controller has gone by then.
void CocoaNSTableView::ResetColumnsLater()
{
    QPointer<CocoaNSTableView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->fController)
            self->fController->ResetAllColumns();
    });
}

// The base call may show or hide the vertical scroll bar, whose width decides the corner's, so the
// corner is placed again afterwards.
void CocoaNSTableView::updateGeometries()
{
    QTableView::updateGeometries();
    if (fController)
        fController->PlaceCorner();
}

void CocoaNSTableView::paintEvent(QPaintEvent* event)
{
    // A row's background is drawn again on every repaint.
    if (fController)
        fController->ForgetDrawnLine();
    QTableView::paintEvent(event);
    CPQtPaintFocusFrame(*this);
}

// Catches the select-all key while Qt is still asking who wants it. For any other key, or when the
// list has command 16 disabled, the event takes its usual way.
bool CocoaNSTableView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride)
        if (auto* key = static_cast<QKeyEvent*>(event); key->modifiers() & Qt::ControlModifier)
            if (CPListView* list = List()) {
                bool enabled = false, marked = false;
                bool answered = false;
                // Select all of the list goes before the menu bar's shortcut.
                if (key->key() == Qt::Key_A)
                    CPQtGuard([&] { answered = list->GetCommandStatus(16, enabled, marked); });
                if (answered && enabled) {
                    // An accepted override keeps the shortcut from firing; Qt then delivers the
                    // key as an ordinary press.
                    event->accept();
                    CPQtGuard([&] { list->DoCommand(16); });
                    return true;
                }
            }
    return QTableView::event(event);
}

// Handles two events of the rows' area by itself, moves for the cursor and help tags, and leaves
// the rest to the table.
bool CocoaNSTableView::viewportEvent(QEvent* event)
{
    // Asked from the start, before the controller is whole: only tooltips and moves reach it.
    if (event->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(event);
        CPListView* list = List();
        // With a button down a drag or a selection is under way, and the cursor is left to it.
        if (list && move->buttons() == Qt::NoButton) {
            // The list chooses at every move: its choice follows the option key too.
            const QPoint at = move->position().toPoint() + viewport()->mapTo(this, QPoint(0, 0));
            Rect area{};
            CPQtAdjustCursor(*viewport(), *list, Point{int16_t(at.y()), int16_t(at.x())}, area);
        }
        return QTableView::viewportEvent(event);
    }
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    CPListView* list = List();
    if (!list)
        return QTableView::viewportEvent(event);
    // The pane's coordinates are those of the whole view, header included.
    auto* help = static_cast<QHelpEvent*>(event);
    // The list measures from the top of the view, Qt from the top of the rows. Under titles 24
    // high, a pointer at y 10 is asked for as 34.
    const QPoint offset = viewport()->mapTo(this, QPoint(0, 0));
    const QPoint at = help->pos() + offset;
    Str255 text = {0};
    Rect area;
    bool has = false;
    CPQtGuard([&] { has = list->GetToolTip(Point{int16_t(at.y()), int16_t(at.x())}, text, area); });
    // The first byte of a Pascal string is its length, so a 0 there means an empty tag, which is
    // not shown.
    if (has && text[0]) {
        // Moved back by the same offset, because QToolTip takes the area in the viewport's
        // coordinates: a top of 24 becomes 0. The tag goes away once the pointer leaves this area.
        const QRect rect = QRect(area.left, area.top, area.Width(), area.Height()).translated(-offset);
        QToolTip::showText(help->globalPos(), CPQtFromUTF8(CPPStringToUTF8String(text)), viewport(), rect);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    // Handled even without a tag, so the base class does not look for one in the model.
    return true;
}

CocoaNSTableHeaderView::CocoaNSTableHeaderView(CocoaListViewController& controller)
    : QHeaderView(Qt::Horizontal), fController(&controller)
{
    // Under this policy Qt delivers right presses to mousePressEvent, where the header's menu is
    // opened.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CPListHeader* CocoaNSTableHeaderView::Header() const { return fController ? fController->listHeader() : nullptr; }

// Only a menu click is taken here: the right button, or the left one with control. Everything else
// stays with QHeaderView, whose clicks, moves and resizes come back to the controller as signals.
void CocoaNSTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    CPListHeader* header = Header();
    const bool context = event->button() == Qt::RightButton ||
                         (event->button() == Qt::LeftButton && (CPQtModifiers(event->modifiers()) & kControlKey));
    if (!context || !header) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // The header measures from its first column, so the scrolled-off part is added: a click at 50
    // with an offset of 120 is looked up at 170.
    const uint32_t index = header->ColumnAtX(int16_t(at.x() + offset()));
    // A drawing environment of the header for the menu the header may show.
    QImage canvas(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    // The painter only gives the portable header a drawing environment; the image is thrown away.
    // Its sides are at least 1, as a QImage of no size is null and cannot be painted on.
    QPainter painter(&canvas);
    CPQuartzGraphicEnv env(painter, Rect{0, 0, int16_t(canvas.height()), int16_t(canvas.width())}, true);
    // The menu's point is wanted in the whole view's coordinates, unlike the x used just above for
    // the column.
    const QPoint inTable = mapTo(fController->view(), at);
    CPPane* pane = fController->cp_listView();
    CPQtGuard([&] { header->ColumnContextMenu(pane, env, index, Point{int16_t(inTable.y()), int16_t(inTable.x())}); });
}

// Adjusts the title QHeaderView is about to measure or draw. It works with paintSection through
// two fields: fPainted, valid only during painting, says how much of the section shows, and
// fMarkOnly tells it that the mark is left for it to draw.
void CocoaNSTableHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The style leaves a few pixels at each side: a figure's title ran into the next column's
    // ("MontantMode"), or into the edge. An en space moves it off, whatever the font.
    const QString gap = (option->textAlignment & Qt::AlignRight) && !option->text.isEmpty() ? QString(QChar(0x2002))
                                                                                           : QString();
    // While a section is painted, a title wider than what is shown of it ends with "…" there (the style
    // draws it whole and the edge cuts it); "…" alone where not even its first letter fits. Its size and
    // what readers read stay the whole title's.
    if (fPainted.isValid() && !option->text.isEmpty()) {
        // A copy takes the visible rectangle, so the style can work out the label's room while the
        // option itself keeps its own.
        QStyleOptionHeader shown = *option;
        shown.rect = fPainted;
        QFont font = this->font();
        // A section in State_On is drawn bold by the style; measured in the plain font, its title
        // could seem to fit and still be cut off.
        font.setBold(font.bold() || (option->state & QStyle::State_On));
        const QFontMetrics metrics(font);
        const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &shown, this).width() -
                         metrics.horizontalAdvance(gap);
        if (metrics.horizontalAdvance(option->text) > room) {
            // With a room of 60 a title of 80 is shortened to end with the mark. A negative room,
            // possible once the gap is taken off, is passed as 0.
            const QString cut = metrics.elidedText(option->text, Qt::ElideRight, std::max(room, 0));
            // Narrower than the mark within the style's margins: the mark is drawn over what shows, centred.
            fMarkOnly = cut.isEmpty() || cut == option->text;
            option->text = fMarkOnly ? QString() : cut;
        }
    }
    // Added after the shortening, so that a cut figure title keeps its distance from the edge as
    // well; the room was reduced by this gap beforehand.
    if (!option->text.isEmpty())
        option->text += gap;
}

// Paints a section only as far as it can be seen, so that a title is shortened at the visible edge
// and not cut through a letter.
void CocoaNSTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The visible edge is the viewport's, or the corner's left side when the corner covers the end
    // of the titles. The corner's place is known in the table's coordinates and must be mapped to
    // the header's.
    int edge = viewport()->width();
    if (QWidget* corner = fController ? fController->CornerWidget() : nullptr;
        corner && corner->isVisible() && corner->parentWidget() == fController->view())
        edge = std::min(edge, viewport()->mapFrom(corner->parentWidget(), corner->geometry().topLeft()).x());
    // A section from 250 to 349 with the edge at 320 is painted 70 wide. One that lies wholly
    // before or wholly past the edge is painted with its own rectangle.
    fPainted = rect.left() < edge && rect.right() >= edge
                   ? QRect(rect.left(), rect.top(), edge - rect.left(), rect.height())
                   : rect;
    fMarkOnly = false;
    QHeaderView::paintSection(painter, fPainted, logicalIndex);
    // Set by initStyleOptionForIndex during the call above, which is why it is cleared before it.
    // Drawn last, the mark lies over the section's background.
    if (fMarkOnly) {
        painter->save();
        painter->setClipRect(fPainted.adjusted(1, 0, 0, 0));
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(fPainted.adjusted(1, 0, 0, 0), Qt::AlignCenter, QString(QChar(0x2026)));
        painter->restore();
    }
    // Made invalid again, or later questions about a title's size would be answered with a
    // shortened one.
    fPainted = QRect();
}

bool CocoaNSTableHeaderView::viewportEvent(QEvent* event)
{
    // The controller is asked only for a help tag: the view's own events come also while it goes.
    if (event->type() != QEvent::ToolTip)
        return QHeaderView::viewportEvent(event);
    CPListHeader* header = Header();
    if (!header)
        return QHeaderView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Looked up in the header's own coordinates, scrolled part included, whereas the section for
    // the tag's area comes from the viewport's position further down.
    const uint32_t position = header->ColumnAtX(int16_t(help->pos().x() + offset()));
    Str255 text = {0};
    bool has = false;
    CPQtGuard([&] {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        uint16_t width = 0;
        CPListHeaderStyle style = 0;
        // The help tag is asked for only when the summary finds a column at this position; over
        // the empty end of the header there is none.
        has = header->GetColumnSummary(position, id, visible, width, style) &&
              header->GetColumnHelpTag(position, id, text);
    });
    const int section = logicalIndexAt(help->pos());
    if (has && text[0] && section >= 0) {
        // The tag belongs to the whole section: it stays while the pointer moves within the title
        // and goes when it crosses into the next one.
        const QRect area(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
        QToolTip::showText(help->globalPos(), CPQtFromUTF8(CPPStringToUTF8String(text)), viewport(), area);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

// ---- Controller

CocoaListViewController::CocoaListViewController(CPListView& list, CPListHeader* header, const CPPeerFrame& frame)
    : CocoaViewControllerT<CPListPeer>(new CocoaNSTableView(*this)), fList(&list), fHeader(header)
{
    fTable = static_cast<CocoaNSTableView*>(view());
    fTable->setGeometry(CPQtRect(frame));
    fModel = new CocoaListModel(*this);
    // The model, and the delegate below, belong to the table and not to this controller: they go
    // with the table, which may be later than the controller.
    fModel->setParent(fTable);
    // Must come before the connections: setting the model gives the table a new selection model,
    // and the one connected below has to be that one.
    fTable->setModel(fModel);
    auto* cell = new CocoaListViewCell(*this);
    cell->setParent(fTable);
    fTable->setItemDelegate(cell);
    CPQtCurrentRowWhileFocused(*fTable);
    fTable->verticalHeader()->setDefaultSectionSize(fLineHeight);
    if (!header)
        fTable->horizontalHeader()->hide();
    QHeaderView* columns = fTable->horizontalHeader();
    // The lambdas hold a bare pointer to the controller and have no context object to end them, so
    // the connections are kept for the destructor to cut.
    fConnections = {
        QObject::connect(columns, &QHeaderView::sectionClicked, [this](int column) { ColumnClicked(column); }),
        QObject::connect(columns, &QHeaderView::sectionMoved,
                         [this](int logical, int from, int to) { ColumnMoved(logical, from, to); }),
        QObject::connect(columns, &QHeaderView::sectionResized,
                         [this](int logical, int, int size) { ColumnResized(logical, size); }),
        QObject::connect(fTable->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [this] { SelectionChanged(); })};
}

CocoaListViewController::~CocoaListViewController()
{
    // Cut before anything else, as the header and the selection model may live on and signal an
    // object that no longer exists.
    for (const QMetaObject::Connection& connection : fConnections)
        QObject::disconnect(connection);
    // The table may stay a moment (CPQtDisposeWidget), or be gone with its parent already.
    if (auto* table = static_cast<CocoaNSTableView*>(view()))
        table->Forget();
}

void CocoaListViewController::SetPane(CPPane* pane)
{
    CocoaViewControllerT<CPListPeer>::SetPane(pane);
    // Without a pane all three pointers go together, since the table stays: DrawCell then returns
    // at once, CellText gives an empty text, and clicks find no list.
    if (!pane) {
        fList = nullptr;
        fListWithHeader = nullptr;
        fHeader = nullptr;
    }
}

// From here on drawing and texts go column by column through this list. The columns are fitted at
// once, as there may be none in the table yet.
void CocoaListViewController::UseWithHeaderView(CPListWithHeaderView* list)
{
    fListWithHeader = list;
    ResetAllColumns();
}

void CocoaListViewController::SetLineSeparator(bool on) { fTable->setShowGrid(on); }

void CocoaListViewController::SetColumnSeparator(bool on) { fTable->setShowGrid(on); }

void CocoaListViewController::Refresh()
{
    // No row is -1, so the next cell drawn prepares its line and background anew, even in the row
    // drawn last.
    fCurrentDrawingLine = -1;
    fTable->viewport()->update();
}

// Brings the table to a new number of lines by adding or removing rows at its end, so the rows
// that remain keep their selection. An unchanged count does nothing, not even a repaint.
void CocoaListViewController::SetNbOfLines(int32_t count)
{
    const int32_t lines = std::max(count, 0);
    if (lines == fLines)
        return;
    const bool wasEmpty = fLines == 0;
    if (lines > fLines) {
        // The model is told before fLines changes and the range includes both ends: going from 10
        // to 13 inserts rows 10 to 12.
        fModel->beginInsertRows(QModelIndex(), fLines, lines - 1);
        fLines = lines;
        fModel->endInsertRows();
    } else {
        // The same in reverse: going from 13 to 10 removes rows 10 to 12.
        fModel->beginRemoveRows(QModelIndex(), lines, fLines - 1);
        fLines = lines;
        fModel->endRemoveRows();
    }
    // The columns were fitted to no line: the first lines an empty list takes fit them, as
    // opening the list with them does (a cheque number would be drawn "###" till then).
    if (wasEmpty)
        FitColumns(false);
    Refresh();
}

void CocoaListViewController::SetLineHeight(int16_t height)
{
    fLineHeight = height;
    fTable->verticalHeader()->setDefaultSectionSize(height);
}

int32_t CocoaListViewController::FirstVisibleLine() const
{
    // The scroll bar counts pixels: at 50 with lines of 20 the first visible row is 2, half
    // scrolled off. A height of 0 answers 0 and avoids the division.
    return fLineHeight > 0 ? fTable->verticalScrollBar()->value() / fLineHeight : 0;
}

int32_t CocoaListViewController::LastVisibleLine() const
{
    // Scrolled to 50 in a viewport 100 high, lines of 20 give row 7. The number of lines is not
    // looked at, so a short list in a tall table answers a row past its end.
    return fLineHeight > 0 ? (fTable->verticalScrollBar()->value() + fTable->viewport()->height()) / fLineHeight : 0;
}

void CocoaListViewController::ScrollTo(int32_t row)
{
    fTable->verticalScrollBar()->setValue(row * fLineHeight);
}

void CocoaListViewController::ScrollToBottom()
{
    fTable->verticalScrollBar()->setValue(fTable->verticalScrollBar()->maximum());
}

void CocoaListViewController::ScrollBy(int32_t lines)
{
    QScrollBar* bar = fTable->verticalScrollBar();
    bar->setValue(bar->value() + lines * fLineHeight);
}

void CocoaListViewController::SetSingleSelection(bool on)
{
    fTable->setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

void CocoaListViewController::SetFocusRing(bool on) { fTable->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame); }

// Makes another peer's widget the table's corner, or leaves it without one when given null or a
// peer of another kind. The widget is borrowed; its place follows the titles and the scroll bar.
void CocoaListViewController::SetCornerView(CPViewPeer* view)
{
    auto* controller = dynamic_cast<CocoaViewController*>(view);
    QWidget* widget = controller ? controller->view() : nullptr;
    // The corner left is its view's: it no longer goes with the table.
    if (fCorner && fCorner != widget && fCorner->parentWidget() == fTable) {
        fCorner->hide();
        CPQtLeaveAccessibleTree(*fCorner, true);
    }
    fCorner = widget;
    if (widget) {
        // A stop of Tab before the rows when it opens a menu, as its view says; else none.
        widget->setParent(fTable);
        CPQtJoinAccessibleTree(*widget);
        PlaceCorner();
    }
}

// Called whenever the table's size or layout changes. A corner that has since been given another
// parent is left alone.
void CocoaListViewController::PlaceCorner()
{
    if (!fCorner || fCorner->parentWidget() != fTable)
        return;
    const QHeaderView* titles = fTable->horizontalHeader();
    if (titles->isHidden()) {
        fCorner->hide();
        return;
    }
    // Above the scroll bar, or over the titles' last points when there is none.
    const QScrollBar* bar = fTable->verticalScrollBar();
    // A hidden bar counts as 0, so the corner never gets narrower than kCPScrollBarWidth + 1.
    const int width = std::max(bar->isVisible() ? bar->width() : 0, int(kCPScrollBarWidth + 1));
    // Measured inside the frame: a table 400 wide with a frame of 1 ends at 399, and a corner of
    // 16 starts at 383.
    const int right = fTable->width() - fTable->frameWidth();
    const QRect titlesArea = titles->geometry();
    fCorner->setGeometry(right - width, titlesArea.top(), width, titlesArea.height());
    fCorner->show();
    // The titles are a sibling widget in the same place, so the corner must be raised to lie over
    // them.
    fCorner->raise();
}

int32_t CocoaListViewController::RowAtPoint(Point where) const
{
    // The pane's coordinates are those of the whole view, header included.
    const QPoint inViewport = fTable->viewport()->mapFrom(fTable, QPoint(where.h, where.v));
    // A point on the titles or on a scroll bar belongs to no row. Without this test, one beside
    // the rows would still find a row by its height alone.
    if (!fTable->viewport()->rect().contains(inViewport))
        return -1;
    return fTable->rowAt(inViewport.y());
}

// Gives a row's place in the whole view's coordinates, across the full visible width and not just
// its first cell. The rectangle is empty for a row that does not exist, or while there are no
// columns to measure by.
Rect CocoaListViewController::RowRect(int32_t row) const
{
    if (row < 0 || row >= fLines || fModel->columnCount() == 0)
        return Rect{};
    QRect area = fTable->visualRect(fModel->index(row, 0));
    area.setLeft(0);
    // QRect counts its right edge as inside, so width - 1 gives exactly the viewport's width.
    area.setRight(fTable->viewport()->width() - 1);
    area.translate(fTable->viewport()->mapTo(fTable, QPoint(0, 0)));
    return CPMakeRect(int16_t(area.left()), int16_t(area.top()), int16_t(area.width()), int16_t(area.height()));
}

// Holds a single position, in pixels. FitColumns stores its own here around a model reset, which
// replaces one saved earlier.
void CocoaListViewController::SaveScrollPosition()
{
    fSavedScroll = QPoint(fTable->horizontalScrollBar()->value(), fTable->verticalScrollBar()->value());
}

void CocoaListViewController::RestoreScrollPosition()
{
    fTable->horizontalScrollBar()->setValue(fSavedScroll.x());
    fTable->verticalScrollBar()->setValue(fSavedScroll.y());
}

void CocoaListViewController::ShowSelection()
{
    const int32_t row = FirstSelectedLine();
    if (row >= 0)
        fTable->scrollTo(fModel->index(row, 0));
}

// Adds or removes one row and leaves the rest of the selection as it is; a row out of range is
// ignored.
void CocoaListViewController::SelectLine(int32_t row, bool on)
{
    if (row < 0 || row >= fLines)
        return;
    fTable->selectionModel()->select(fModel->index(row, 0), (on ? QItemSelectionModel::Select
                                                                : QItemSelectionModel::Deselect) |
                                                                QItemSelectionModel::Rows);
}

void CocoaListViewController::SelectOneLine(int32_t row, bool on)
{
    if (row < 0 || row >= fLines)
        return;
    // Switching off concerns this row alone. Only switching on clears the other rows.
    if (!on) {
        SelectLine(row, false);
        return;
    }
    fTable->selectionModel()->select(fModel->index(row, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    CPQtFollowSelection(*fTable, fModel->index(row, 0));
}

void CocoaListViewController::SelectAllLines(bool on)
{
    if (on)
        fTable->selectAll();
    else
        fTable->clearSelection();
}

bool CocoaListViewController::IsLineSelected(int32_t row) const
{
    return fTable->selectionModel()->isRowSelected(row, QModelIndex());
}

// The selected rows come in no promised order, so the lowest is searched for; -1 means nothing is
// selected.
int32_t CocoaListViewController::FirstSelectedLine() const
{
    int32_t first = -1;
    for (const QModelIndex& index : fTable->selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

// Shows the sort mark on a column but sorts nothing. The place of the id in fColumnIds is the
// section's number; a column that is not shown has none and is ignored.
void CocoaListViewController::SortColumn(int16_t id, bool ascending)
{
    const auto it = std::find(fColumnIds.begin(), fColumnIds.end(), id);
    if (it == fColumnIds.end())
        return;
    QHeaderView* columns = fTable->horizontalHeader();
    columns->setSortIndicatorShown(true);
    // Holds back the signal that the mark changed. When FitColumns calls, the signals are held
    // already, and this blocker leaves them so when it ends.
    const QSignalBlocker block(columns);
    columns->setSortIndicator(int(it - fColumnIds.begin()), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CocoaListViewController::ResetAllColumns() { FitColumns(false); }

// Brings the sections in line with the header in order: fonts and the header's own fit, the list
// of shown columns, the model if the columns differ, the widening to titles, then the widths and
// places. The argument is true inside a resize, when the model must not be reset.
void CocoaListViewController::FitColumns(bool resizing)
{
    if (fDontResize || !fHeader)
        return;
    // Stops a resize caused by this work from starting it again, and makes ColumnMoved and
    // ColumnResized ignore changes that are not the user's.
    fDontResize = true;
    QHeaderView* columns = fTable->horizontalHeader();
    const QSignalBlocker block(columns);
    // The style's least section (some 20 pixels) would widen the picture and mark columns
    // past the fit, the last one under the edge: the header's own least widths stand.
    columns->setMinimumSectionSize(1);
    bool laidOut = false;
    CPQtGuard([&] {
        // The cells' font, as PrepareCellText sets it.
        const QFont cellFont = CPQtFontWithID(uint16_t(fHeader->GetFontId(kCPSystemFontID)), fHeader->GetFontSize(12));
        // Given before the header fits its columns. The elastic column's thirty characters are
        // later reckoned with this same width.
        fHeader->SetCharWidth(int16_t(QFontMetrics(cellFont).averageCharWidth()));
        int16_t titleFont = 0;
        uint16_t titleSize = 0;
        if (fHeader->GetTitleFont(titleFont, titleSize))
            columns->setFont(CPQtFontWithID(uint16_t(titleFont), titleSize));
        fHeader->FitColumns(int16_t(fTable->viewport()->width()));
        CPListHeaderColumnID sortId = 0, secondary = 0;
        bool ascending = true, secondaryAscending = true;
        const bool sorted = fHeader->GetSortInfo(sortId, ascending, secondary, secondaryAscending);
        std::vector<int16_t> ids;
        std::vector<QString> names, pictures;
        std::vector<std::optional<Qt::Alignment>> alignments;
        std::vector<CPListHeaderItem> shown;
        CPArray_T<CPListHeaderItem>& items = fHeader->GetItems();
        // Header positions count from 1 and include hidden columns; the vectors hold only the
        // shown ones, from 0. From here on an index c means the same column in all of them.
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPListHeaderItem item;
            items.GetItem(i, item);
            if (fHeader->IsColumnShown(i)) {
                ids.push_back(item.columnId);
                shown.push_back(item);
            }
        }
        const bool shortTitles = fHeader->HasCompactTitles();
        for (const CPListHeaderItem& item : shown) {
            const std::string title = CPPStringToUTF8String(item.title);
            // A picture title names its picture alone or in brackets after the column's name, the column's name
            // then its readers'.
            const bool pictured = CPListHasImageTitle(item.style);
            // A picture title "Paid [x]" gives the name "Paid"; one without a bracket gives an
            // empty name, and WidenToTitles then leaves its column alone.
            names.push_back(pictured ? (title.find('[') == std::string::npos ? QString()
                                                                            : CPQtFromUTF8(title.substr(0, title.find('['))).trimmed())
                                     : CPQtFromUTF8(CPListColumnName(title, shortTitles)));
            pictures.push_back(pictured ? CPQtFromUTF8(CPListColumnName(title, true)) : QString());
            static const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
            // Only the first three alignments have an entry in the table above; any other value
            // leaves the choice to the header.
            const int alignment = CPListAlignment(item.style);
            alignments.push_back(alignment < 3 ? std::optional<Qt::Alignment>(kAlignments[alignment]) : std::nullopt);
        }
        // The model is reset only for other columns, and never from inside a resize, which a screen reader's
        // question may have started: a reset deletes the accessible cells, the one asked among them. Widths
        // alone are the header's.
        if (ids != fColumnIds) {
            if (resizing) {
                fTable->ResetColumnsLater();
                // Leaves only the lambda: the flag set at the top is still cleared at the end. The
                // widths wait for the later call as well.
                return;
            }
            // A reset drops the selection and the scroll position, so both are noted before it and
            // put back after it. The rows themselves do not change here, so their numbers stay
            // good.
            std::vector<int> selected;
            for (const QModelIndex& index : fTable->selectionModel()->selectedRows())
                selected.push_back(index.row());
            SaveScrollPosition();
            fModel->beginResetModel();
            // All four vectors change inside the reset, so no view can read the new ids with the
            // old names.
            fColumnIds = std::move(ids);
            fColumnNames = std::move(names);
            fColumnPictures = std::move(pictures);
            fColumnAlignments = std::move(alignments);
            fModel->endResetModel();
            for (int row : selected)
                SelectLine(row, true);
            RestoreScrollPosition();
        } else if (names != fColumnNames || pictures != fColumnPictures || alignments != fColumnAlignments) {
            fColumnNames = std::move(names);
            fColumnPictures = std::move(pictures);
            fColumnAlignments = std::move(alignments);
            // With no columns the last section would be -1, hence the test. The titles are drawn
            // again while the selection and the scroll position stay untouched.
            if (!fColumnIds.empty())
                emit fModel->headerDataChanged(Qt::Horizontal, 0, int(fColumnIds.size()) - 1);
        }
        // Can only be measured now: the texts are read through the model, whose columns must
        // already be those in shown. Pictured columns stay at 0.
        std::vector<int> contents(shown.size(), 0);
        const QFontMetrics cellMetrics(cellFont);
        const int measured = std::min(fModel->rowCount(), kMeasuredRows);
        for (size_t c = 0; c < shown.size(); ++c)
            if (fColumnPictures[c].isEmpty())
                for (int r = 0; r < measured; ++r)
                    contents[c] = std::max(contents[c], cellMetrics.horizontalAdvance(
                                                            fModel->index(r, int(c)).data().toString()) + kCellPadding);
        WidenToTitles(shown, fColumnNames, columns->fontMetrics(), contents, sorted ? sortId : int16_t(0),
                      fHeader->GetCharWidth());
        // The list's own widths follow the sections, which its clicks and drawing read.
        for (const CPListHeaderItem& widened : shown)
            if (const uint32_t position = fHeader->FindColumn(widened.columnId)) {
                // Found by id because shown has no hidden columns and its positions differ. The
                // item is read again and only its width changed.
                CPListHeaderItem item;
                items.GetItem(position, item);
                item.width = widened.width;
                items.SetItem(position, item);
            }
        for (size_t c = 0; c < shown.size(); ++c) {
            const int logical = int(c);
            // Every column back at its own place, in the header's order.
            const int visual = columns->visualIndex(logical);
            // Working from the left, a move never disturbs the places already set. If the table
            // shows B, A, C, then A moves from 1 to 0, and B and C are in place.
            if (visual >= 0 && visual != logical) {
                columns->moveSection(visual, logical);
                laidOut = true;
            }
            // Sections that already have their width are left alone, so a fit that changes nothing
            // asks for no new layout.
            if (columns->sectionSize(logical) != shown[c].width) {
                columns->resizeSection(logical, shown[c].width);
                laidOut = true;
            }
        }
        columns->setSortIndicatorShown(sorted);
        if (sorted)
            SortColumn(sortId, ascending);
    });
    // The header's signals were held: the table lays its cells out again afterwards, as a reset had it do.
    if (laidOut)
        fTable->LayOutLater();
    fDontResize = false;
}

// The title only reports the click and the direction shown; the portable header decides what to
// sort by and in which order.
void CocoaListViewController::ColumnClicked(int column)
{
    if (!fHeader)
        return;
    const int16_t id = ColumnIdAt(column);
    QHeaderView* columns = fTable->horizontalHeader();
    // The direction the table shows now, ascending when none.
    const bool ascending = !columns->isSortIndicatorShown() || columns->sortIndicatorOrder() == Qt::AscendingOrder;
    CPListHeader* header = fHeader;
    CPQtGuard([&] { header->SortBy(id, ascending); });
}

// Passes a column the user has dragged on to the header, which still has the old order at this
// point. The header is given positions in its own list, hidden columns included, and not the
// table's places.
void CocoaListViewController::ColumnMoved(int logical, int oldVisual, int newVisual)
{
    if (!fHeader || fDontResize)
        return;
    QHeaderView* columns = fTable->horizontalHeader();
    // Finds the column whose place was taken. Moved from 1 to 3, a column has the one that was at
    // 3 now at 2; moved from 3 to 1, it has the one that was at 1 now at 2.
    const int neighbourVisual = newVisual < oldVisual ? newVisual + 1 : newVisual - 1;
    const int neighbour = columns->logicalIndex(neighbourVisual);
    const uint32_t from = fHeader->FindColumn(ColumnIdAt(logical));
    const uint32_t to = fHeader->FindColumn(ColumnIdAt(neighbour));
    CPListHeader* header = fHeader;
    CPQtGuard([&] { header->MoveColumn(from, to); });
}

void CocoaListViewController::ColumnResized(int logical, int newSize)
{
    if (!fHeader || fDontResize)
        return;
    const uint32_t index = fHeader->FindColumn(ColumnIdAt(logical));
    // Position 0 means that the header does not know the column; positions count from 1.
    if (index == 0)
        return;
    CPListHeader* header = fHeader;
    CPQtGuard([&] { header->SetColumnWidth(index, uint16_t(std::max(newSize, 0))); });
}

// Runs for every change, whether by the user or by a call such as SelectLine, so that commands
// depending on the selection are looked at again.
void CocoaListViewController::SelectionChanged()
{
    if (CPListView* list = fList)
        CPQtGuard([list] { list->BroadcastCommandsChanged(); });
}

// Writes the rows as decimal numbers, each ending with a line break: rows 2 and 5 become "2\n5\n".
// AcceptDrop reads the same form. The new object belongs to the caller.
QMimeData* CocoaListViewController::MimeDataForRows(const std::vector<int>& rows) const
{
    QByteArray text;
    for (int row : rows)
        text += QByteArray::number(row) + '\n';
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kCPListRowsMimeType), text);
    // The list adds what it gives other programs and its own drops.
    if (CPListView* list = fList) {
        // This peer writes into the data made just above, so the list's items travel beside the
        // rows in the same drag.
        CPQtDragPeer peer(*data);
        CPQtGuard([&] { list->AddDragItems(&peer, 1); });
    }
    return data;
}

bool CocoaListViewController::TakeDrop(const QMimeData& data)
{
    CPListView* list = fList;
    if (!list)
        return false;
    // This works on the copy made by dropEvent, so the peer is told that the drag did not begin in
    // this table.
    CPQtDragPeer peer(data, false);
    bool taken = false;
    CPQtGuard([&] {
        // Every item is tried, not only up to the first success, and one item taken is enough for
        // true. An item the list does not recognise is never offered to it.
        for (uint16_t item = 1; item <= peer.CountItems(); ++item)
            if (list->IsDragFromSelf(&peer, item) && list->AcceptsDrop(&peer, item))
                taken = true;
    });
    return taken;
}

// Moves rows within the list after reading back the text of MimeDataForRows. Everything is checked
// before the list is called, so a refused drop has changed nothing. The drop row may equal the
// number of lines, which means after the last one.
bool CocoaListViewController::AcceptDrop(const QMimeData* data, const QObject* source, int dropRow)
{
    CPListView* list = fList;
    // Only rows of this very list, each one a row it has.
    if (!list || source != fTable || !data || !data->hasFormat(QString::fromLatin1(kCPListRowsMimeType)))
        return false;
    std::vector<int64_t> rows;
    for (const QByteArray& part : data->data(QString::fromLatin1(kCPListRowsMimeType)).split('\n')) {
        // Each number ends with a line break, so splitting "2\n5\n" leaves an empty last part to
        // pass over.
        if (part.isEmpty())
            continue;
        bool ok = false;
        const qlonglong row = part.toLongLong(&ok);
        // One bad number refuses the whole drop; the good rows are not moved without it.
        if (!ok || row < 0 || row >= fLines)
            return false;
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    if (rows.empty())
        return false;
    // The list gets each row once and in ascending order, however the selection was made: 5, 2, 5
    // arrives as 2, 5.
    std::sort(rows.begin(), rows.end());
    CPQtGuard([&] { list->MoveLines(rows, dropRow); });
    return true;
}
