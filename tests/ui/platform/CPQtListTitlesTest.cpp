// The Qt list's column titles: a picture title shows its picture, found among
// the program's own, each title takes its column's alignment, and no column is
// narrower than its title. The lists'
// and sliding panels' pictures all load under the names they are drawn by.
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPWindow.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CocoaListViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace file_cp_qt_list_titles_test {

namespace {

class TitlesHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
    bool HasCompactTitles() const override { return true; }
};

class TitlesList : public CPListWithHeaderView {
public:
    TitlesList(CPWindow* window, CPListHeader& header)
        : CPListWithHeaderView(window, nullptr, 1, 0, 0, 400, 200, 0, header), fHeader(header)
    {
    }
    ~TitlesList() override { RemoveFromContainer(); }
    CPListHeader& GetHeader() const override { return fHeader; }

private:
    CPListHeader& fHeader;
};

CPListHeaderItem Column(int16_t id, const char* title, uint16_t style)
{
    CPListHeaderItem item;
    item.columnId = id;
    item.visible = true;
    item.width = item.wantedWidth = 80;
    item.max = 1000;
    item.style = CPListHeaderStyle(0x0800 | style); // fixed widths
    Str255 text;
    CPUTF8StringToPString(title, text);
    std::memcpy(item.title, text, size_t(std::min<uint8_t>(text[0], 31)) + 1);
    return item;
}

TEST(QtListTitles, PictureTitlesShowTheirPictureAndTitlesTakeTheirColumnsAlignment)
{
    CPWindowOwner owner;
    Rect frame = CPMakeRect(40, 60, 500, 300);
    auto window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
    owner.SetWindow(window.get());
    TitlesHeader header;
    header.GetItems().AddItem(Column(4, "Note [header_note.tiff]", kCPListImageTitle));
    header.GetItems().AddItem(Column(5, "header_pj.tiff", kCPListImageTitle | 2));
    header.GetItems().AddItem(Column(6, "Montant", 1));
    header.GetItems().AddItem(Column(7, "Libell\xC3\xA9", 0));
    header.GetItems().AddItem(Column(8, "Etat", 3));
    {
        TitlesList list(window.get(), header);
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        ASSERT_NE(peer, nullptr);
        peer->ResetAllColumns();
        QAbstractItemModel* model = peer->model();
        ASSERT_EQ(model->columnCount(), 5);
        for (int column : {0, 1}) {
            EXPECT_TRUE(model->headerData(column, Qt::Horizontal).toString().isEmpty()) << column;
            const QPixmap picture = model->headerData(column, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>();
            EXPECT_FALSE(picture.isNull()) << column;
        }
        // A picture names its column to readers and in its help tag by the name before it, when it has one.
        EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("Note"));
        EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Note"));
        EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).isValid());
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Montant"));
        EXPECT_FALSE(model->headerData(2, Qt::Horizontal, Qt::DecorationRole).isValid());
        const auto alignment = [&](int column) {
            return model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                   Qt::AlignHorizontal_Mask;
        };
        EXPECT_EQ(alignment(1), Qt::AlignHCenter);
        EXPECT_EQ(alignment(2), Qt::AlignRight);
        EXPECT_EQ(alignment(3), Qt::AlignLeft);
        // No alignment of its own: the table's default.
        EXPECT_FALSE(model->headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).isValid());
    }
    window->SetOwner(nullptr);
    owner.SetWindow(nullptr);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window for the lists, let go of with its peers.
struct TitlesWindow {
    TitlesWindow()
    {
        Rect frame = CPMakeRect(40, 60, 500, 300);
        window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
        owner.SetWindow(window.get());
    }
    ~TitlesWindow()
    {
        window->SetOwner(nullptr);
        owner.SetWindow(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CPWindowOwner owner;
    std::unique_ptr<CPWindow> window;
};

// A column of that resize style and width, at least 10 wide.
CPListHeaderItem SizedColumn(int16_t id, const char* title, uint16_t style, uint16_t width)
{
    CPListHeaderItem item = Column(id, title, style);
    item.style = CPListHeaderStyle(style);
    item.width = item.wantedWidth = width;
    item.min = 10;
    return item;
}

// A list of two cheques whose number column cuts its texts at their start.
class ChequesList : public TitlesList {
public:
    using TitlesList::TitlesList;
    void GetCellText(int32_t, CPListHeaderColumnID column, StringPtr text) override
    {
        CPUTF8StringToPString(column == 9 ? "0001234" : "Loyer", text);
    }
};

// Every column at least its title's width and a number column cut at its start
// at its numbers' width, the room taken from the elastic label; the header's own
// widths follow the sections.
TEST(QtListTitles, ColumnsTakeTheirTitlesAndNumbersWidthFromTheLabel)
{
    TitlesWindow at;
    CPWindow* window = at.window.get();
    TitlesHeader header;
    header.GetItems().AddItem(SizedColumn(7, "Nom", kCPListElastic, 300));
    header.GetItems().AddItem(SizedColumn(8, "Nombre g\xC3\xA9n\xC3\xA9r\xC3\xA9" "es", 1, 40));
    header.GetItems().AddItem(SizedColumn(9, "No", 1 | (1 << 2), 30));
    {
        ChequesList list(window, header);
        list.SetLineCount(2);
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        ASSERT_NE(peer, nullptr);
        QTableView* table = peer->tableView();
        ASSERT_NE(table, nullptr);
        peer->ResetAllColumns();
        const QFontMetrics titles(table->horizontalHeader()->fontMetrics());
        const int label = table->columnWidth(0);
        EXPECT_GE(table->columnWidth(1), titles.horizontalAdvance(QStringLiteral("Nombre générées")));
        const QVariant font = peer->model()->index(0, 2).data(Qt::FontRole);
        const QFontMetrics cells(font.isValid() ? font.value<QFont>() : table->font());
        EXPECT_EQ(peer->model()->index(0, 2).data().toString(), QStringLiteral("0001234"));
        EXPECT_GE(table->columnWidth(2), cells.horizontalAdvance(QStringLiteral("0001234")));
        // The label gave room, down to thirty characters at most.
        EXPECT_LT(label, 300);
        EXPECT_GE(label, 30 * header.GetCharWidth());
        for (int c = 0; c < 3; ++c) {
            CPListHeaderItem item;
            header.GetColumn(uint32_t(c + 1), item);
            EXPECT_EQ(item.width, table->columnWidth(c)) << c;
        }
    }
}

// A list's current row, which readers hear, is read in its first column that has a title, not in a margin
// without one (a register's column of groups), and moves in the column it is in; its lines have no titles of
// their own to read (not their numbers).
TEST(QtListTitles, TheCurrentRowReadsInTheFirstTitledColumnAndItsLinesHaveNoNumbers)
{
    TitlesWindow at;
    TitlesHeader header;
    header.GetItems().AddItem(SizedColumn(3, "", 1, 20));
    header.GetItems().AddItem(SizedColumn(7, "Nom", kCPListElastic, 200));
    header.GetItems().AddItem(SizedColumn(9, "No", 1, 60));
    {
        ChequesList list(at.window.get(), header);
        list.SetLineCount(3);
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        ASSERT_NE(peer, nullptr);
        QTableView* table = peer->tableView();
        peer->ResetAllColumns();
        QWidget* top = table->window();
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        list.SelectOneLine(1);
        table->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(table->currentIndex(), peer->model()->index(1, 1)) << "\"Nom\", not the margin";
        list.SelectOneLine(2);
        CPQtFollowSelection(*table, peer->model()->index(2, 0));
        EXPECT_EQ(table->currentIndex(), peer->model()->index(2, 1));
        QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(table);
        ASSERT_NE(cells->tableInterface(), nullptr);
        EXPECT_EQ(cells->tableInterface()->rowDescription(2), QString());
        QAccessibleInterface* cell = cells->tableInterface()->cellAt(2, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Loyer"));
        EXPECT_EQ(cells->tableInterface()->columnDescription(1), QStringLiteral("Nom"));
        top->hide();
        QCoreApplication::processEvents();
    }
}

// A list fitted while empty fits its columns again to the first lines it takes: the cheque
// number column widens to its numbers, as it does when the list opens with them.
TEST(QtListTitles, AnEmptyListsFirstLinesFitItsColumns)
{
    TitlesWindow at;
    TitlesHeader header;
    header.GetItems().AddItem(SizedColumn(7, "Nom", kCPListElastic, 300));
    header.GetItems().AddItem(SizedColumn(9, "No", 1 | (1 << 2), 30));
    {
        ChequesList list(at.window.get(), header);
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        ASSERT_NE(peer, nullptr);
        QTableView* table = peer->tableView();
        ASSERT_NE(table, nullptr);
        peer->ResetAllColumns();
        const QVariant font = peer->model()->index(0, 1).data(Qt::FontRole);
        const QFontMetrics cells(font.isValid() ? font.value<QFont>() : table->font());
        const int number = cells.horizontalAdvance(QStringLiteral("0001234"));
        ASSERT_LT(table->columnWidth(1), number);
        list.SetLineCount(2);
        EXPECT_GE(table->columnWidth(1), number);
        CPListHeaderItem item;
        header.GetColumn(2, item);
        EXPECT_EQ(item.width, table->columnWidth(1));
    }
}

// In a narrow list, a title widened takes no room a column's shown cells use ("10/02/26" stays
// whole in its date column), and a mark column narrower than the style's least section keeps its
// width, so that the last column ends within the list instead of under its edge.
TEST(QtListTitles, AWidenedTitleCutsNoCellAndMarksKeepTheirWidth)
{
    TitlesWindow at;
    CPWindow* window = at.window.get();
    TitlesHeader header;
    header.GetItems().AddItem(SizedColumn(1, "Date", 1, 70));
    header.GetItems().AddItem(SizedColumn(7, "Nom", kCPListElastic, 200));
    header.GetItems().AddItem(SizedColumn(8, "Nombre g\xC3\xA9n\xC3\xA9r\xC3\xA9" "es", 1, 40));
    CPListHeaderItem mark = SizedColumn(9, "", 0, 15);
    mark.min = mark.max = 15;
    header.GetItems().AddItem(mark);
    {
        // Every cell reads "Loyer" but the date's.
        class DatesList : public TitlesList {
        public:
            using TitlesList::TitlesList;
            void GetCellText(int32_t, CPListHeaderColumnID column, StringPtr text) override
            {
                CPUTF8StringToPString(column == 1 ? "10/02/26" : column == 9 ? "" : "Loyer", text);
            }
        } list(window, header);
        list.SetLineCount(2);
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        ASSERT_NE(peer, nullptr);
        QTableView* table = peer->tableView();
        ASSERT_NE(table, nullptr);
        peer->ResetAllColumns();
        const QVariant font = peer->model()->index(0, 0).data(Qt::FontRole);
        const QFontMetrics cells(font.isValid() ? font.value<QFont>() : table->font());
        EXPECT_GE(table->columnWidth(0), cells.horizontalAdvance(QStringLiteral("10/02/26")));
        EXPECT_EQ(table->columnWidth(3), 15);
        EXPECT_GE(table->columnWidth(2),
                  table->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Nombre générées")));
    }
}

TEST(QtListTitles, TheListsAndPanelsPicturesLoadUnderTheirNames)
{
    for (const char* name :
         {"header_note.tiff", "header_pj.tiff", "smallpicture_note.tiff", "smallpicture_pj.tiff",
          "smallpicture_prevu.tiff", "smallpicture_engage.tiff", "smallpicture_pointe.tiff", "list_display.tiff",
          "slidingPanel_back.png", "slidingPanel_tl.png", "slidingPanel_t.png", "slidingPanel_tr.png",
          "slidingPanel_r.png", "slidingPanel_br.png", "slidingPanel_b.png", "slidingPanel_bl.png",
          "slidingPanel_l.png", "slidingPanel_c.png"})
        EXPECT_FALSE(QImage(QStringLiteral(":/images/") + QString::fromLatin1(name)).isNull()) << name;
}

} // namespace

}  // namespace file_cp_qt_list_titles_test
