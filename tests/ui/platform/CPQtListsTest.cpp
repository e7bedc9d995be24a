#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPPeerFactory.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/CPTextView.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaHierarchicViewController.h"
#include "ui/platform/CPQtDragPeer.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CocoaListViewController.h"
#include "ui/platform/CocoaTextViewController.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>
#include <QTest>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QScrollBar>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// A list of three-column rows that records what the peer asks of it.
class ProbeList : public CPListWithHeaderView {
public:
    ProbeList(CPWindow* window, CPListHeader& header)
        : CPListWithHeaderView(window, nullptr, 1, 0, 0, 300, 200, 0, header), fHeader(header)
    {
    }
    CPListHeader& GetHeader() const override { return fHeader; }
    ~ProbeList() override { RemoveFromContainer(); }
    bool CanDragLines() const override { return true; }
    void MoveLines(const std::vector<int64_t>& rows, int32_t drop) override
    {
        moved = rows;
        dropRow = drop;
    }
    bool HandleKey(int16_t code, uint16_t) override
    {
        keys.push_back(code);
        return true;
    }
    void ContextClickLine(int32_t row, Point where) override
    {
        contextRows.push_back(row);
        contextPoints.push_back(where);
    }
    // Dragged out: a text and a private flavour; taken in: text from elsewhere and files.
    void AddDragItems(CPDragRef drag, CPDragItemRef item) override
    {
        AddDragData(drag, item, CPFourCC("TEXT"), 8, "Caf\x8E\t12\r", 0);
        AddDragData(drag, item, CPFourCC("ssOp"), 3, "abc", 0);
    }
    bool IsDragFromSelf(CPDragRef drag, CPDragItemRef item) override
    {
        CPFileSpec file;
        return (!IsDragFromSamePane(drag) && HasFlavor(drag, item, CPFourCC("TEXT"))) ||
               GetDroppedFile(drag, item, file) || CPListWithHeaderView::IsDragFromSelf(drag, item);
    }
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override
    {
        CPFileSpec file;
        if (GetDroppedFile(drag, item, file)) {
            dropped.push_back(CPFileSpecToUTF8Path(file));
            return true;
        }
        uint32_t size = 0;
        if (!GetFlavorDataSize(drag, item, CPFourCC("TEXT"), size))
            return false;
        std::string text(size, '\0');
        GetFlavorData(drag, item, CPFourCC("TEXT"), size, text.data());
        dropped.push_back(text);
        return true;
    }
    std::vector<std::string> dropped;
    // The cursor it chooses wherever the mouse is, and where it was asked.
    void AdjustCursor(Point where, Rect&) override
    {
        cursorAsked.push_back(where);
        CPSetCursor(cursor);
    }
    int16_t cursor = 1;
    std::vector<Point> cursorAsked;
    void DrawLineBackground(CPGraphicEnv&, int32_t line, const Rect&, bool) override { backgrounds.push_back(line); }
    void DrawCell(CPGraphicEnv&, int32_t line, CPListHeaderColumnID column, const Rect&, CPListHeaderStyle,
                  bool) override
    {
        cells.push_back({line, column});
    }
    // Row 2 of "Libellé" has a Mac Roman é; the others name their place.
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override
    {
        const std::string cell = line == 2 && column == 7 ? "Caf\x8E" : std::to_string(line) + "/" + std::to_string(column);
        CPSetPString(text, cell);
    }
    std::vector<int64_t> moved;
    int32_t dropRow = -1;
    std::vector<int16_t> keys;
    std::vector<int32_t> contextRows;
    std::vector<Point> contextPoints;
    std::vector<int32_t> backgrounds;
    std::vector<std::pair<int32_t, int16_t>> cells;

private:
    CPListHeader& fHeader;
};

class ShortHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
    bool HasCompactTitles() const override { return true; }
    void SortBy(CPListHeaderColumnID column, bool ascending) override { sorts.push_back({column, ascending}); }
    std::vector<std::pair<int16_t, bool>> sorts;
};

CPListHeaderItem Column(int16_t id, const char* title, int16_t width)
{
    CPListHeaderItem item;
    item.columnId = id;
    item.visible = true;
    item.width = item.wantedWidth = uint16_t(width);
    item.max = 1000;
    // Fixed: fitting keeps the width (the last column takes the rest).
    item.style = 0x0800;
    Str255 text;
    CPUTF8StringToPString(title, text);
    std::memcpy(item.title, text, size_t(std::min<uint8_t>(text[0], 31)) + 1);
    return item;
}

struct QtLists : ::testing::Test {
    CPWindowOwner owner;
    std::unique_ptr<CPWindow> window;
    ShortHeader header;
    std::unique_ptr<ProbeList> list;
    CocoaListViewController* peer = nullptr;

    void SetUp() override
    {
        Rect frame = CPMakeRect(40, 60, 400, 300);
        window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
        owner.SetWindow(window.get());
        header.GetItems().AddItem(Column(5, "Montant [Mt]", 80));
        header.GetItems().AddItem(Column(7, "Libellé (banque)", 120));
        header.GetItems().AddItem(Column(9, "Date", 70));
        list = std::make_unique<ProbeList>(window.get(), header);
        peer = dynamic_cast<CocoaListViewController*>(list->GetListPeer());
        window->Show();
    }
    void TearDown() override
    {
        list.reset();
        window->SetOwner(nullptr);
        owner.SetWindow(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QPoint RowPoint(int row) const
    {
        return QPoint(10, peer->tableView()->rowViewportPosition(row) + peer->LineHeight() / 2);
    }
};

TEST_F(QtLists, LineCountsNeverGoBelowZero)
{
    ASSERT_NE(peer, nullptr);
    peer->SetNbOfLines(3);
    peer->RemoveLines(5);
    EXPECT_EQ(peer->NumberOfLines(), 0);
    peer->SetNbOfLines(-4);
    EXPECT_EQ(list->CountLines(), 0);
    peer->AddLines(2);
    EXPECT_EQ(peer->model()->rowCount(), 2);
}

TEST_F(QtLists, ColumnsShowShortTitlesAndTalkBackToTheHeader)
{
    QHeaderView* columns = peer->tableView()->horizontalHeader();
    ASSERT_EQ(peer->ColumnCount(), 3);
    EXPECT_EQ(peer->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Mt"));
    EXPECT_EQ(peer->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Libellé"));
    EXPECT_EQ(columns->sectionSize(1), 120);
    emit columns->sectionClicked(2);
    EXPECT_EQ(header.sorts, (std::vector<std::pair<int16_t, bool>>{{9, true}}));
    columns->resizeSection(0, 95);
    CPListHeaderItem item;
    header.GetItems().GetItem(1, item);
    EXPECT_EQ(item.width, 95);
    // Dragging "Date" before "Montant": the header moves item 3 to item 1.
    columns->moveSection(2, 0);
    header.GetItems().GetItem(1, item);
    EXPECT_EQ(item.columnId, 9);
}

// A resize fits the columns to the new width without resetting the model: a reset from inside the resize (which a
// screen reader's question about a cell may start, the cell's rectangle laying the table out) would delete that
// cell's accessible interface under the question. The selection, the scroll position and the cells stay; only a
// change of the shown columns resets the model, once the resize has returned.
TEST_F(QtLists, AResizeFitsTheColumnsAndResetsTheListOnlyForOtherColumnsAfterIt)
{
    // Proportional columns of 100 points at least: a list too narrow for the three leaves the last one out.
    for (uint32_t i = 1; i <= 3; ++i) {
        CPListHeaderItem item;
        header.GetItems().GetItem(i, item);
        item.style = 0;
        item.min = 100;
        header.GetItems().SetItem(i, item);
    }
    peer->SetNbOfLines(40);
    peer->ResetAllColumns();
    QTableView* table = peer->tableView();
    table->resize(320, table->height());
    QCoreApplication::processEvents();
    peer->SelectLine(2, true);
    peer->ScrollTo(5);
    const int scrolled = table->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    QSignalSpy resets(peer->model(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy retitled(peer->model(), &QAbstractItemModel::headerDataChanged);
    const auto widths = [table] {
        int total = 0;
        for (int c = 0; c < table->horizontalHeader()->count(); ++c)
            total += table->horizontalHeader()->sectionSize(c);
        return total;
    };
    const int before = widths();
    table->resize(table->width() + 60, table->height());
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(retitled.count(), 0);
    EXPECT_GT(widths(), before);
    EXPECT_EQ(peer->FirstSelectedLine(), 2);
    EXPECT_EQ(table->verticalScrollBar()->value(), scrolled);

    table->resize(250, table->height());
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(peer->ColumnCount(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(peer->ColumnCount(), 2);
    EXPECT_EQ(peer->FirstSelectedLine(), 2);
    table->resize(400, table->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(peer->ColumnCount(), 3);
}

TEST_F(QtLists, RowsDragWithinTheListOnly)
{
    peer->SetNbOfLines(10);
    std::unique_ptr<QMimeData> data(peer->MimeDataForRows({4, 1, 7}));
    EXPECT_TRUE(peer->AcceptDrop(data.get(), peer->tableView(), 2));
    EXPECT_EQ(list->moved, (std::vector<int64_t>{1, 4, 7}));
    EXPECT_EQ(list->dropRow, 2);
    // From another list, or naming a row the list lacks: refused, nothing moves.
    list->moved.clear();
    ShortHeader otherHeader;
    ProbeList other(window.get(), otherHeader);
    auto* otherPeer = dynamic_cast<CocoaListViewController*>(other.GetListPeer());
    EXPECT_FALSE(peer->AcceptDrop(data.get(), otherPeer->tableView(), 2));
    std::unique_ptr<QMimeData> beyond(peer->MimeDataForRows({3, 10}));
    EXPECT_FALSE(peer->AcceptDrop(beyond.get(), peer->tableView(), 2));
    QMimeData forged;
    forged.setData(QString::fromLatin1(kCPListRowsMimeType), "1\n-3\n");
    EXPECT_FALSE(peer->AcceptDrop(&forged, peer->tableView(), 0));
    EXPECT_TRUE(list->moved.empty());
}

// The corner view sits at the right end of the titles, with few rows as with many; it leaves the table before
// its widget goes, whichever of the two is deleted first and whether the deletion happens at once or after the
// call that made it: the table never keeps a corner that is gone (its layout would reach it).
TEST_F(QtLists, TheCornerViewSitsBesideTheTitlesAndLeavesTheTableBeforeItGoes)
{
    QTableView* table = peer->tableView();
    for (bool deferred : {false, true}) {
        auto corner = std::make_unique<CPListWithHeaderDisplayView>(*list, 2);
        QWidget* widget = peer->CornerWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), table);
        EXPECT_TRUE(widget->isVisibleTo(table));
        const QRect titles = table->horizontalHeader()->geometry();
        EXPECT_EQ(widget->geometry().top(), titles.top());
        EXPECT_EQ(widget->geometry().right(), table->width() - table->frameWidth() - 1);
        {
            std::optional<CPQtCallScope> scope;
            if (deferred)
                scope.emplace();
            corner->RemoveFromContainer();
            corner.reset();
            EXPECT_EQ(peer->CornerWidget(), nullptr);
            EXPECT_EQ(table->cornerWidget(), nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(peer->CornerWidget(), nullptr);
        table->resize(table->width() + 10, table->height());
    }
    // The list going first leaves the corner without a list to take itself out of.
    ShortHeader otherHeader;
    auto other = std::make_unique<ProbeList>(window.get(), otherHeader);
    auto corner = std::make_unique<CPListWithHeaderDisplayView>(*other, 2);
    other.reset();
    corner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A corner that opens a menu (the columns shown, the font, the layouts) is a stop of Tab before the rows, read as a
// menu button named "Présentation de la liste", and Space or Return opens its menu as a click does; a corner that
// opens none takes no keys.
TEST_F(QtLists, ACornerThatOpensAMenuIsAStopOfTabBeforeTheRowsAndItsKeysOpenIt)
{
    struct MenuCorner : CPListWithHeaderDisplayView {
        using CPListWithHeaderDisplayView::CPListWithHeaderDisplayView;
        bool OpensMenu() const override { return true; }
        void OpenMenu() override { ++opened; }
        int opened = 0;
    };
    peer->SetNbOfLines(3);
    QTableView* table = peer->tableView();
    {
        CPListWithHeaderDisplayView plain(*list, 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(peer->CornerWidget()->focusPolicy(), Qt::NoFocus);
        plain.RemoveFromContainer();
    }
    MenuCorner corner(*list, 2);
    QWidget* widget = peer->CornerWidget();
    ASSERT_NE(widget, nullptr);
    table->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table->window()));
    QCoreApplication::processEvents();
    CPQtTabInDrawnOrder(*table->parentWidget());
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), widget) << "Shift+Tab from the rows: the corner";
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    EXPECT_EQ(reader->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(reader->text(QAccessible::Name), QString::fromUtf8("Présentation de la liste"));
    EXPECT_TRUE(reader->state().focused);
    QTest::keyClick(widget, Qt::Key_Space);
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(corner.opened, 3);
    QTest::keyClick(widget, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table) << "Tab from the corner: the rows";
    corner.RemoveFromContainer();
}

// A title cut by the corner view over the titles' last points (or by the list's edge) is drawn in what is shown of
// its column, ending with "…" there, "…" alone where not even its first letter fits: under the corner, the articles'
// "Catégorie" read "C", no mark; a title its column holds is drawn whole.
TEST_F(QtLists, ATitleCutByTheCornerViewIsDrawnInWhatIsShownOfIt)
{
    // The style's drawing of each title, in the titles' own coordinates.
    struct Drawn : QProxyStyle {
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override
        {
            if (element == CE_HeaderLabel)
                if (const auto* title = qstyleoption_cast<const QStyleOptionHeader*>(option))
                    labels.emplace_back(title->text, title->rect);
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        mutable std::vector<std::pair<QString, QRect>> labels;
    };
    const QString ellipsis(QChar(0x2026));
    struct Case {
        int16_t dateWidth;
        bool corner;
        int shownAtLeast; // of "Catégorie", before the corner or the edge
    } cases[] = {{70, true, 1}, {40, true, 30}, {70, false, 1}, {40, false, 30}};
    for (const Case& c : cases) {
        ShortHeader wide;
        wide.GetItems().AddItem(Column(5, "Montant [Mt]", 80));
        wide.GetItems().AddItem(Column(7, "Libellé (banque)", 120));
        wide.GetItems().AddItem(Column(9, "Date", c.dateWidth));
        // Wider than the list: the titles scroll, "Catégorie" runs on under the corner and past the edge.
        wide.GetItems().AddItem(Column(11, "Catégorie", 90));
        wide.GetItems().AddItem(Column(13, "Taux", 60));
        auto articles = std::make_unique<ProbeList>(window.get(), wide);
        auto* shown = dynamic_cast<CocoaListViewController*>(articles->GetListPeer());
        ASSERT_NE(shown, nullptr);
        std::unique_ptr<CPListWithHeaderDisplayView> corner;
        if (c.corner)
            corner = std::make_unique<CPListWithHeaderDisplayView>(*articles, 2);
        QWidget* cornerWidget = shown->CornerWidget();
        ASSERT_EQ(cornerWidget && cornerWidget->isVisibleTo(shown->tableView()), c.corner);
        auto* drawn = new Drawn;
        QHeaderView* titles = shown->tableView()->horizontalHeader();
        titles->setStyle(drawn);
        const QImage picture = titles->grab().toImage();
        const int edge = c.corner ? titles->viewport()->mapFrom(shown->tableView(), cornerWidget->geometry().topLeft()).x()
                                  : titles->viewport()->width();
        const QString what = QStringLiteral("date %1, %2").arg(c.dateWidth).arg(c.corner ? "corner" : "edge");
        ASSERT_GE(edge - titles->sectionViewportPosition(3), c.shownAtLeast) << what.toStdString();
        ASSERT_LT(edge, titles->sectionViewportPosition(3) + titles->sectionSize(3)) << what.toStdString();
        const int category = titles->sectionViewportPosition(3);
        bool cut = false, whole = false;
        for (const auto& [text, rect] : drawn->labels) {
            EXPECT_LT(rect.right(), edge) << text.toStdString() << " " << what.toStdString();
            whole = whole || text == QStringLiteral("Libellé");
            if (rect.left() < category)
                continue;
            cut = true;
            if (text.isEmpty()) {
                // Only the mark, over what shows: dots on the baseline, no letter's height of ink.
                int top = picture.height(), bottom = -1;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = category + 1; x < edge; ++x)
                        if (qGray(picture.pixel(x, y)) < 110)
                            top = std::min(top, y), bottom = std::max(bottom, y);
                EXPECT_TRUE(bottom >= 0 && bottom - top <= 3)
                    << "ink from " << top << " to " << bottom << ", " << what.toStdString();
                continue;
            }
            EXPECT_TRUE(text.endsWith(ellipsis)) << text.toStdString() << " " << what.toStdString();
            EXPECT_TRUE(QStringLiteral("Catégorie").startsWith(text.chopped(1)))
                << text.toStdString() << " " << what.toStdString();
            EXPECT_TRUE(titles->fontMetrics().horizontalAdvance(text) <= rect.width())
                << text.toStdString() << " in " << rect.width() << " " << what.toStdString();
        }
        EXPECT_TRUE(cut) << "the cut title ends with \"…\", " << what.toStdString();
        EXPECT_TRUE(whole) << "a title its column holds is whole, " << what.toStdString();
        titles->setStyle(nullptr);
        delete drawn;
        corner.reset();
        articles.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A move over the rows asks the list, in its own coordinates, and its choice
// is the viewport's cursor; outside such a choice nothing changes.
TEST_F(QtLists, AMoveOverTheRowsShowsTheCursorTheListChooses)
{
    peer->SetNbOfLines(4);
    QTableView* table = peer->tableView();
    QWidget* viewport = table->viewport();
    auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        return viewport->cursor().shape();
    };
    list->cursor = 2;
    EXPECT_EQ(move(RowPoint(1)), Qt::PointingHandCursor);
    ASSERT_EQ(list->cursorAsked.size(), 1u);
    const QPoint inTable = viewport->mapTo(table, RowPoint(1));
    EXPECT_EQ(list->cursorAsked.back().h, inTable.x());
    EXPECT_EQ(list->cursorAsked.back().v, inTable.y()) << "the header is part of the list's pane";
    list->cursor = 1;
    EXPECT_EQ(move(RowPoint(2)), Qt::ArrowCursor);
    EXPECT_EQ(list->cursorAsked.size(), 2u) << "asked at every move";
    CPSetCursor(2);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor) << "no pane is choosing";
}

TEST_F(QtLists, DraggedRowsCarryWhatTheListAddsAndDropsFromElsewhereReachIt)
{
    peer->SetNbOfLines(4);
    std::unique_ptr<QMimeData> out(peer->MimeDataForRows({1}));
    EXPECT_EQ(out->text(), QStringLiteral("Café\t12\r"));
    EXPECT_EQ(out->data(QStringLiteral("application/x-quillmont-ssop")), QByteArray("abc"));
    EXPECT_TRUE(out->hasFormat(QString::fromLatin1(kCPListRowsMimeType)));
    // The portable side reads it back as it wrote it, the list's rows as 'Self'.
    CPQtDragPeer back(*out, true);
    EXPECT_EQ(back.CountItems(), 1);
    EXPECT_EQ(back.CountFlavors(1), 3);
    uint32_t size = 0;
    ASSERT_TRUE(back.GetFlavorDataSize(1, CPFourCC("TEXT"), size));
    std::string text(size, '\0');
    ASSERT_TRUE(back.GetFlavorData(1, CPFourCC("TEXT"), size, text.data()));
    EXPECT_EQ(text, "Caf\x8E\t12\r");
    EXPECT_TRUE(list->IsDragFromSelf(&back, 1));
    // From another program: its text, and each local file as an item of its own.
    QMimeData other;
    other.setText(QStringLiteral("Thé\t-2"));
    other.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/relevé.qif")), QUrl(QStringLiteral("https://example.org/a")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))});
    EXPECT_TRUE(peer->TakeDrop(other));
    EXPECT_EQ(list->dropped, (std::vector<std::string>{"Th\x8E\t-2", "/tmp/relevé.qif", "/tmp/b.txt"}));
    // Nothing the list takes: refused.
    list->dropped.clear();
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), "\x89PNG");
    EXPECT_FALSE(peer->TakeDrop(picture));
    EXPECT_TRUE(list->dropped.empty());
}

// Files dropped from another program on a list that takes them come in one call, however many; the list may go
// while it takes them (a company makes its lists again when an account joins it).
TEST_F(QtLists, DroppedFilesComeInOneCallThatMayEndTheList)
{
    struct FilesList : ProbeList {
        using ProbeList::ProbeList;
        bool AcceptsDroppedFile(OSType) const override { return true; }
        bool IsDragFromSelf(CPDragRef, CPDragItemRef) override { return false; }
        bool DropFiles(const std::vector<std::pair<CPFileSpec, OSType>>& files) override
        {
            for (const auto& file : files)
                (*taken).push_back(CPFileSpecToUTF8Path(file.first));
            holder->reset();
            return true;
        }
        std::vector<std::string>* taken = nullptr;
        std::unique_ptr<FilesList>* holder = nullptr;
    };
    ShortHeader filesHeader;
    std::vector<std::string> taken;
    auto files = std::make_unique<FilesList>(window.get(), filesHeader);
    files->taken = &taken;
    files->holder = &files;
    auto* filesPeer = dynamic_cast<CocoaListViewController*>(files->GetListPeer());
    QPointer<QWidget> viewport = filesPeer->tableView()->viewport();
    QTemporaryDir folder;
    for (const char* name : {"a.cpt", "b.cpt"})
        QFile(folder.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.cpt"))),
                     QUrl::fromLocalFile(folder.filePath(QStringLiteral("b.cpt")))});
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(files, nullptr);
    EXPECT_EQ(taken.size(), 2u);
}

TEST_F(QtLists, KeysReachTheListAsPortableCodes)
{
    QTest::keyClick(peer->tableView(), Qt::Key_Delete);
    QTest::keyClick(peer->tableView(), Qt::Key_Backspace);
    QTest::keyClick(peer->tableView(), Qt::Key_PageDown);
    QTest::keyClick(peer->tableView(), Qt::Key_Up);
    EXPECT_EQ(list->keys, (std::vector<int16_t>{8, 8, 12, 30}));
}

TEST_F(QtLists, ARightClickOnAnUnselectedRowSelectsItAlone)
{
    peer->SetNbOfLines(6);
    peer->SelectLine(0, true);
    peer->SelectLine(1, true);
    QWidget* viewport = peer->tableView()->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, RowPoint(3));
    EXPECT_EQ(list->contextRows, std::vector<int32_t>{3});
    EXPECT_TRUE(peer->IsLineSelected(3));
    EXPECT_FALSE(peer->IsLineSelected(0));
    EXPECT_FALSE(peer->IsLineSelected(1));
    // On a selected row the selection stays.
    peer->SelectLine(4, true);
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, RowPoint(4));
    EXPECT_TRUE(peer->IsLineSelected(3));
    EXPECT_TRUE(peer->IsLineSelected(4));
}

// The menu key (the toolkit's request for a menu from the keyboard) and Shift+F10 open the menu of the row the keys
// are on, as a right click in the cell they are in: the row the arrows moved to, in the column they moved to. A right
// click's request is the click's own.
TEST_F(QtLists, TheMenuKeyOpensTheMenuOfTheRowTheKeysAreOnInTheirColumn)
{
    peer->SetNbOfLines(4);
    QTableView* table = peer->tableView();
    table->resize(300, 200);
    table->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(table->window()));
    table->setFocus(Qt::TabFocusReason);
    // Where the arrows would leave them (this list takes the arrows itself).
    table->selectionModel()->setCurrentIndex(table->model()->index(2, 1), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(table->currentIndex().row(), 2);
    ASSERT_EQ(table->currentIndex().column(), 1);
    const QPoint cell = table->visualRect(table->currentIndex()).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, cell, table->mapToGlobal(cell));
    QCoreApplication::sendEvent(table, &menuKey);
    QTest::keyClick(table, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(list->contextRows, (std::vector<int32_t>{2, 2}));
    for (const Point& where : list->contextPoints)
        EXPECT_EQ(header.GetColumnId(header.ColumnAtX(where.h)), 7) << "in \"Libellé (banque)\", where the keys are";
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, cell, table->mapToGlobal(cell));
    QCoreApplication::sendEvent(table, &rightClick);
    EXPECT_EQ(list->contextRows.size(), 2u);
}

TEST_F(QtLists, EachRowBackgroundIsDrawnOnceBeforeItsCells)
{
    peer->SetNbOfLines(2);
    list->backgrounds.clear();
    list->cells.clear();
    peer->tableView()->viewport()->grab();
    EXPECT_EQ(list->backgrounds, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(list->cells.size(), 6u);
    EXPECT_EQ(list->cells.front(), (std::pair<int32_t, int16_t>{1, 5}));
    EXPECT_EQ(list->cells.back(), (std::pair<int32_t, int16_t>{2, 9}));
}

// ---- The source list

class Tree : public CPHierarchicView {
public:
    explicit Tree(CPWindow* window) : CPHierarchicView(window, nullptr, 1, 0, 0, 200, 300, 0) {}
    int64_t Add(int64_t group, int64_t id, const char* name, bool isGroup)
    {
        CPHierarchicViewItem item;
        Str255 text;
        item.Init(id, CPUTF8StringToPString(name, text), 0, true);
        int64_t ref = 0;
        isGroup ? AppendGroup(group, item, ref) : AppendItem(group, item, ref);
        return ref;
    }
    void ItemClicked(int64_t ref, bool, uint16_t) override { clicked.push_back(ref); }
    void ContextClick(int64_t ref, Point, uint16_t) override { menus.push_back(ref); }
    std::vector<int64_t> clicked;
    std::vector<int64_t> menus;
};

TEST_F(QtLists, TheTreeShowsGroupsInCapitalsAndInsertsRowByRow)
{
    Tree tree(window.get());
    auto* treePeer = dynamic_cast<CocoaHierarchicViewController*>(tree.GetController());
    ASSERT_NE(treePeer, nullptr);
    QSignalSpy inserted(treePeer->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(treePeer->model(), &QAbstractItemModel::modelReset);
    const int64_t group = tree.Add(0, 1, "Rudavar", true);
    tree.Add(group, 2, "Compte courant", false);
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(reset.count(), 0);
    const QModelIndex top = treePeer->model()->index(0, 0);
    EXPECT_EQ(top.data(Qt::DisplayRole).toString(), QStringLiteral("RUDAVAR"));
    EXPECT_EQ(top.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Rudavar"));
    CPHierarchicViewItem item;
    int16_t level = 0;
    bool expanded = false;
    int64_t ref = 0;
    ASSERT_TRUE(tree.GetLine(1, item, level, expanded, ref));
    EXPECT_EQ(CPPStringView(item.name), "Rudavar");
    // Expanding from the portable side opens the outline; selecting tells the owner once.
    tree.SetExpanded(group, true);
    EXPECT_TRUE(treePeer->outlineView()->isExpanded(top));
    EXPECT_TRUE(tree.SelectLine(2));
    EXPECT_EQ(tree.clicked, std::vector<int64_t>{2});
    tree.RemoveItem(group);
    EXPECT_EQ(treePeer->model()->rowCount(), 0);
    EXPECT_FALSE(tree.GetSelectedRef(ref, nullptr));
}

// Each entry draws the picture of its number from the program's own pictures; one without a
// picture keeps its room, so that siblings' texts start at the same place.
TEST_F(QtLists, TheTreesEntriesDrawTheirPicturesAndLineUpTheirTexts)
{
    static const CPHierViewIconListItem kPictures[] = {{3, "displayView_web.png", 0}, {5, "none.png", 0}, {0, "", 0}};
    Tree tree(window.get());
    tree.SetIconList(kPictures);
    tree.SetIconHeight(18);
    auto* treePeer = dynamic_cast<CocoaHierarchicViewController*>(tree.GetController());
    ASSERT_NE(treePeer, nullptr);
    const int64_t group = tree.Add(0, 1, "Suivi de trésorerie", true);
    Str255 text;
    int64_t ref = 0;
    for (const auto& [id, icon, name] : {std::tuple{2, 3u, "Site web de la banque"}, std::tuple{3, 5u, "Caisse"},
                                         std::tuple{4, 0u, "Notes"}}) {
        CPHierarchicViewItem item;
        item.Init(id, CPUTF8StringToPString(name, text), int16_t(icon), true);
        ASSERT_TRUE(tree.AppendItem(group, item, ref));
    }
    tree.SetExpanded(group, true);
    QTreeView* outline = treePeer->outlineView();
    outline->resize(200, 300);
    const QModelIndex top = treePeer->model()->index(0, 0);
    EXPECT_TRUE(top.data(Qt::DecorationRole).isNull()) << "a header draws no picture";
    std::vector<int> textLefts;
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = treePeer->model()->index(row, 0, top);
        const QIcon picture = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
        ASSERT_FALSE(picture.isNull()) << row;
        const QImage drawn = picture.pixmap(18, 18).toImage();
        bool inked = false;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                inked = inked || qAlpha(drawn.pixel(x, y)) != 0;
        EXPECT_EQ(inked, row == 0) << "only the web row has a picture shipped, row " << row;
        QStyleOptionViewItem option;
        option.initFrom(outline);
        option.rect = outline->visualRect(index);
        auto* cell = dynamic_cast<CocoaHierarchicViewCell*>(outline->itemDelegate());
        ASSERT_NE(cell, nullptr);
        cell->initStyleOption(&option, index);
        textLefts.push_back(outline->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, outline).left());
    }
    EXPECT_EQ(textLefts[0], textLefts[1]);
    EXPECT_EQ(textLefts[0], textLefts[2]);
}

// The menu key and Shift+F10 open the menu of the row the keys are on, which they leave chosen as it was.
TEST_F(QtLists, AClickInTheTreeActsOnTheRowUnderItAndTheMenuKeyOnTheRowTheKeysAreOn)
{
    Tree tree(window.get());
    auto* treePeer = dynamic_cast<CocoaHierarchicViewController*>(tree.GetController());
    ASSERT_NE(treePeer, nullptr);
    const int64_t group = tree.Add(0, 1, "Pelvarion", true);
    const int64_t courant = tree.Add(group, 2, "Compte courant", false);
    const int64_t caisse = tree.Add(group, 3, "Caisse", false);
    tree.SetExpanded(group, true);
    QTreeView* outline = treePeer->outlineView();
    outline->resize(200, 300);
    auto click = [&](int row) {
        const QModelIndex index = treePeer->model()->index(row, 0, treePeer->model()->index(0, 0));
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(index).center());
    };
    // Each click tells the owner of its own row at once, not of the one selected before.
    click(0);
    EXPECT_EQ(tree.clicked, std::vector<int64_t>{courant});
    click(1);
    EXPECT_EQ(tree.clicked, (std::vector<int64_t>{courant, caisse}));
    click(1);
    EXPECT_EQ(tree.clicked, (std::vector<int64_t>{courant, caisse}));
    outline->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(outline->window()));
    outline->setFocus(Qt::TabFocusReason);
    outline->setCurrentIndex(treePeer->model()->index(0, 0, treePeer->model()->index(0, 0)));
    const QPoint row = outline->visualRect(outline->currentIndex()).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, row, outline->mapToGlobal(row));
    QCoreApplication::sendEvent(outline, &menuKey);
    QTest::keyClick(outline, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(tree.menus, (std::vector<int64_t>{courant, courant}));
    int64_t chosen = 0;
    EXPECT_TRUE(tree.GetSelectedRef(chosen, nullptr));
    EXPECT_EQ(chosen, caisse);
    tree.RemoveItem(group);
}

// The arrows move the keys from row to row and open nothing: Return, or a click, chooses the row; the blank rows
// between the sections are passed over and never take the keys; a section's title reads as a row that takes
// them, and a click on it opens or closes the section, the chosen row kept.
TEST_F(QtLists, TheTreesArrowsMoveTheKeysAndReturnChoosesTheRow)
{
    Tree tree(window.get());
    auto* treePeer = dynamic_cast<CocoaHierarchicViewController*>(tree.GetController());
    ASSERT_NE(treePeer, nullptr);
    const auto section = [&tree](int64_t id, const char* name) {
        int64_t ref = 0, space = 0;
        CPHierarchicViewItem item;
        Str255 text;
        item.Init(id, CPUTF8StringToPString(name, text), 0, false);
        tree.AppendSpace(0, 10, space);
        tree.AppendGroup(0, item, ref);
        tree.SetExpanded(ref, true);
        return ref;
    };
    const int64_t rudavar = section(1, "Rudavar");
    const int64_t liste = tree.Add(rudavar, 2, "Liste des comptes", false);
    tree.Add(rudavar, 3, "Recherche d'opérations", false);
    const int64_t tiers = section(4, "Tiers");
    const int64_t clients = tree.Add(tiers, 5, "Clients", false);
    QTreeView* outline = treePeer->outlineView();
    outline->resize(200, 300);
    outline->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(outline->window()));
    outline->setFocus(Qt::TabFocusReason);
    const auto current = [outline] { return outline->currentIndex().data(Qt::AccessibleTextRole).toString().toStdString(); };
    EXPECT_EQ(current(), "Rudavar") << "the keys come on the first section, not on the blank row above it";
    ASSERT_TRUE(tree.SelectRef(liste));
    tree.clicked.clear();
    const auto selected = [&tree] {
        int64_t ref = 0;
        return tree.GetSelectedRef(ref, nullptr) ? ref : 0;
    };
    // From the row chosen, past the blank row.
    for (const char* row : {"Recherche d'opérations", "Tiers", "Clients"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(current(), row);
    }
    EXPECT_TRUE(tree.clicked.empty()) << "the arrows opened " << testing::PrintToString(tree.clicked);
    EXPECT_EQ(selected(), liste);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(outline)->focusChild();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(QAccessible::Name).toStdString(), "Tiers");
    EXPECT_TRUE(title->state().focused && title->state().focusable) << "a section's title takes the keys";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tree.clicked, std::vector<int64_t>{clients});
    EXPECT_EQ(selected(), clients);
    // A click on another section's title closes it and keeps the row chosen.
    const QModelIndex rudavarRow = treePeer->model()->index(1, 0);
    ASSERT_EQ(rudavarRow.data(Qt::AccessibleTextRole).toString().toStdString(), "Rudavar");
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(rudavarRow).center());
    EXPECT_FALSE(tree.IsExpanded(rudavar));
    EXPECT_EQ(selected(), clients);
    EXPECT_EQ(tree.clicked, std::vector<int64_t>{clients});
    tree.RemoveItem(tiers);
    tree.RemoveItem(rudavar);
}

// A list that goes inside a call leaves its table to be deleted after the call: meanwhile the table's model,
// header, cells and a reader's view of it answer nothing (the peer they read is gone), and the table is out
// of its parent's accessible children at once.
TEST_F(QtLists, ATableWaitingForItsDeletionAnswersNothing)
{
    peer->SetNbOfLines(3);
    QPointer<QTableView> table = peer->tableView();
    QAbstractItemModel* model = table->model();
    QWidget* parent = table->parentWidget();
    ASSERT_NE(parent, nullptr);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(reader->tableInterface(), nullptr);
    EXPECT_EQ(reader->tableInterface()->rowCount(), 3);
    const QAccessible::Id id = QAccessible::uniqueId(reader);
    {
        CPQtCallScope scope;
        list.reset();
        ASSERT_FALSE(table.isNull());
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_EQ(model->columnCount(), 0);
        EXPECT_EQ(reader->tableInterface()->rowCount(), 0);
        EXPECT_EQ(reader->tableInterface()->cellAt(0, 0), nullptr);
        QAccessibleInterface* around = QAccessible::queryAccessibleInterface(parent);
        for (int i = 0; i < around->childCount(); ++i)
            EXPECT_NE(around->child(i)->object(), table.data());
        table->resize(table->width() + 5, table->height());
        table->repaint();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull());
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

// ---- The text view

// A list without header: what a line draws is its text.
class DrawnList : public CPListView {
public:
    explicit DrawnList(CPWindow* window) : CPListView(window, nullptr, 2, 0, 0, 300, 200, 0) {}
    ~DrawnList() override { RemoveFromContainer(); }
    void DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool) override
    {
        env.DrawStringAt(area.left, area.bottom, CPPString(line == 1 ? "Banque" : "Caisse"));
        env.DrawStringRight(area.right, area.bottom, CPPString("12,50"));
    }
};

TEST_F(QtLists, ScreenReadersReadEveryCellsText)
{
    peer->SetNbOfLines(3);
    CocoaListModel* model = peer->model();
    const auto cell = [&](int row, int column, int role) { return model->data(model->index(row, column), role); };
    // Columns "Montant" (5), "Libellé" (7), "Date" (9); row 1 is the list's line 2.
    EXPECT_EQ(cell(0, 0, Qt::DisplayRole).toString(), QStringLiteral("1/5"));
    EXPECT_EQ(cell(1, 1, Qt::DisplayRole).toString(), QString::fromUtf8("Café"));
    EXPECT_EQ(cell(1, 1, Qt::AccessibleTextRole).toString(), QString::fromUtf8("Café"));
    EXPECT_EQ(cell(2, 2, Qt::AccessibleTextRole).toString(), QStringLiteral("3/9"));
    EXPECT_FALSE(cell(5, 0, Qt::DisplayRole).isValid());
    // What a screen reader asks: the table's accessible cells.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(peer->tableView());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* libelle = table->tableInterface()->cellAt(1, 1);
    ASSERT_NE(libelle, nullptr);
    EXPECT_EQ(libelle->text(QAccessible::Name), QString::fromUtf8("Café"));
    // Typed letters stay the list's: the table does not search its texts.
    peer->SelectOneLine(0, true);
    peer->tableView()->keyboardSearch(QStringLiteral("3"));
    EXPECT_EQ(peer->FirstSelectedLine(), 0);

    DrawnList plain(window.get());
    auto* plainPeer = dynamic_cast<CocoaListViewController*>(plain.GetListPeer());
    ASSERT_NE(plainPeer, nullptr);
    plainPeer->SetNbOfLines(2);
    const QModelIndex second = plainPeer->model()->index(1, 0);
    EXPECT_EQ(plainPeer->model()->data(second, Qt::AccessibleTextRole).toString(), QStringLiteral("Caisse 12,50"));
    EXPECT_EQ(plainPeer->model()->data(plainPeer->model()->index(0, 0), Qt::DisplayRole).toString(),
              QStringLiteral("Banque 12,50"));
}

TEST_F(QtLists, TextComesBackAsItWentIn)
{
    CPTextView view(nullptr, window.get(), nullptr, 3, 0, 0, 200, 100, 0);
    const std::string bytes = "Relev\x8E du mois\rLigne deux";
    CPText text;
    text.fText = CPUTF8StringToHandle(CPMacRomanBytesToUTF8(bytes));
    view.SetText(text);
    CPText back;
    view.GetText(back);
    ASSERT_NE(back.fText, nullptr);
    EXPECT_EQ(std::string(*back.fText, CPGetHandleSizeRaw(back.fText)), bytes);
    // A character without a Mac Roman form reads as "?", the rest is kept.
    auto* peer = dynamic_cast<CocoaTextViewController*>(view.GetController());
    peer->textView()->setPlainText(QString::fromUtf8("a\u2192b"));
    view.GetText(back);
    ASSERT_NE(back.fText, nullptr);
    EXPECT_EQ(std::string(*back.fText, CPGetHandleSizeRaw(back.fText)), "a?b");
    view.SetTextBytes("", 0);
    view.GetText(back);
    EXPECT_EQ(back.fText, nullptr);
    EXPECT_FALSE(view.HasSelectedText());
    view.RemoveFromContainer();
}

} // namespace

namespace {
// A header that records its context clicks.
class ContextHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
    bool ColumnContextMenu(CPPane* pane, CPGraphicEnv&, uint32_t index, Point) override
    {
        clicks.push_back({pane, index});
        return true;
    }
    // The label's title has a help tag.
    bool GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text) override
    {
        tagsAsked.push_back(id);
        if (id != 7)
            return false;
        CPUTF8StringToPString("Libellé de l'opération", text);
        return true;
    }
    std::vector<std::pair<CPPane*, uint32_t>> clicks;
    std::vector<CPListHeaderColumnID> tagsAsked;
};

class TipList : public ProbeList {
public:
    using ProbeList::ProbeList;
    // Rows of the second line (the header is above them) have a tip.
    bool GetToolTip(Point where, StringPtr text, Rect& area) override
    {
        asked.push_back(where);
        if (where.v < tipArea.top || where.v >= tipArea.bottom)
            return false;
        area = tipArea;
        CPUTF8StringToPString("Relevé de mars", text);
        return true;
    }
    Rect tipArea{};
    std::vector<Point> asked;
};
} // namespace

TEST(QtListHeader, ARightOrControlClickOrAHelpTagOnTheHeaderGoesToTheColumnUnderIt)
{
    CPWindowOwner owner;
    Rect frame = CPMakeRect(40, 60, 400, 300);
    CPWindow window(&owner, kCPDocumentWindow, nullptr, 14, &frame);
    ContextHeader header;
    header.GetItems().AddItem(Column(5, "Montant", 80));
    header.GetItems().AddItem(Column(7, "Libellé", 120));
    {
        ProbeList list(&window, header);
        window.Show();
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        QHeaderView* columns = peer->tableView()->horizontalHeader();
        const int middle = columns->height() / 2;
        QTest::mouseClick(columns->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, middle));
        QTest::mouseClick(columns->viewport(), Qt::LeftButton, Qt::MetaModifier, QPoint(20, middle));
        ASSERT_EQ(header.clicks.size(), 2u);
        EXPECT_EQ(header.clicks[0].first, &list);
        EXPECT_EQ(header.clicks[0].second, header.ColumnAtX(100));
        EXPECT_EQ(header.clicks[1].second, header.ColumnAtX(20));
        EXPECT_NE(header.clicks[0].second, header.clicks[1].second);
        // A plain click sorts, it is no context click.
        QTest::mouseClick(columns->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, middle));
        EXPECT_EQ(header.clicks.size(), 2u);

        // Resting over a title shows its column's help tag; the amount has none.
        const QPoint onLabel(header.GetColumnLeft(2) + 10, middle);
        QHelpEvent help(QEvent::ToolTip, onLabel, columns->viewport()->mapToGlobal(onLabel));
        QCoreApplication::sendEvent(columns->viewport(), &help);
        ASSERT_EQ(header.tagsAsked, std::vector<CPListHeaderColumnID>{7});
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Libellé de l'opération"));
        const QPoint onAmount(10, middle);
        QHelpEvent none(QEvent::ToolTip, onAmount, columns->viewport()->mapToGlobal(onAmount));
        QCoreApplication::sendEvent(columns->viewport(), &none);
        EXPECT_EQ(header.tagsAsked.size(), 2u);
    }
    window.SetOwner(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QtListTips, TheListGivesTheTipOfThePointInItsOwnCoordinates)
{
    CPWindowOwner owner;
    Rect frame = CPMakeRect(40, 60, 400, 300);
    CPWindow window(&owner, kCPDocumentWindow, nullptr, 14, &frame);
    ShortHeader header;
    header.GetItems().AddItem(Column(5, "Montant", 80));
    {
        TipList list(&window, header);
        window.Show();
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        peer->SetNbOfLines(4);
        QTableView* table = peer->tableView();
        const int headerHeight = table->viewport()->mapTo(table, QPoint(0, 0)).y();
        const int rowTop = headerHeight + table->rowViewportPosition(1);
        list.tipArea = CPMakeRect(0, rowTop, 300, peer->LineHeight());
        const QPoint inRow(15, table->rowViewportPosition(1) + 2);
        QHelpEvent help(QEvent::ToolTip, inRow, table->viewport()->mapToGlobal(inRow));
        QCoreApplication::sendEvent(table->viewport(), &help);
        ASSERT_EQ(list.asked.size(), 1u);
        EXPECT_EQ(list.asked[0].v, rowTop + 2);
        EXPECT_EQ(list.asked[0].h, 15 + table->viewport()->mapTo(table, QPoint(0, 0)).x());
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Relevé de mars"));
        // Outside any area there is no tip.
        const QPoint elsewhere(15, table->rowViewportPosition(3) + 2);
        QHelpEvent none(QEvent::ToolTip, elsewhere, table->viewport()->mapToGlobal(elsewhere));
        QCoreApplication::sendEvent(table->viewport(), &none);
        EXPECT_EQ(list.asked.size(), 2u);
    }
    window.SetOwner(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
