// The standard list of 100,000 operations in a real window on an X display
// (xvfb-run, xcb): its columns in the header's order, End reaching the last
// line, and a click then Shift-Down selecting two lines; what a screen reader
// reads of each row is the row drawn there.
#include "app/QLMStdList.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaListViewController.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kLines = 100000;

class Owner : public QLMStdListOwner {
public:
    void GetSortKeys(uint8_t& p, uint8_t& pa, uint8_t& s, uint8_t& sa) const override
    {
        p = 0;
        pa = 1;
        s = 15;
        sa = 1;
    }
    CPResourceSet* GetGroupColumnsSet() override { return nullptr; }
    CPResourceSet* GetCompteColumnsSet() override { return nullptr; }
    StringPtr GetCurrencyName(StringPtr out) override { return CPSetPString(out, "EUR"); }
};

// Every line an operation made up from its number.
class Register : public QLMStdListView {
public:
    Register(Owner& owner, CPWindow* window) : QLMStdListView(owner, window, nullptr, 1, 0, 0, 900, 500, 0) {}
    bool GetLineData(int32_t line, QLMStdListData& out) const override
    {
        out.kind = 1;
        out.operationId = uint32_t(line);
        return line >= 1 && line <= CountLines();
    }
    bool FindLine(const QLMStdListData& data, int32_t& line) const override
    {
        line = int32_t(data.operationId);
        return true;
    }
    bool LoadLine(int32_t line, uint8_t& kind, QLMCompte*&, Operation& op, uint32_t& id, SousOperation&, uint32_t&,
                  bool&) override
    {
        InitOperation(op);
        kind = 1;
        id = uint32_t(line);
        op.Set(Operation::montant, -line * 1.25);
        op.SetText(Operation::libelle, "Opération " + std::to_string(line));
        op.Set(Operation::status, line % 3);
        return true;
    }
};

// The register of that many lines shown in a window of its own, and its table.
class ListsOnX : public ::testing::Test {
protected:
    ~ListsOnX() override
    {
        list.reset();
        header.reset();
        if (window)
            window->SetOwner(nullptr);
        windowOwner.SetWindow(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Show(int32_t lines)
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        Rect frame = CPMakeRect(40, 60, 920, 520);
        window = std::make_unique<CPWindow>(&windowOwner, kCPDocumentWindow, nullptr, 14, &frame);
        windowOwner.SetWindow(window.get());
        header = std::make_unique<QLMStdListHeader>(owner);
        list = std::make_unique<Register>(owner, window.get());
        header->Refresh();
        list->SetLineCount(lines);
        window->Show();
        auto* peer = dynamic_cast<CocoaListViewController*>(list->GetListPeer());
        ASSERT_NE(peer, nullptr);
        table = peer->tableView();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table->window()));
        EXPECT_EQ(table->model()->rowCount(), lines);
    }

    CPWindowOwner windowOwner;
    std::unique_ptr<CPWindow> window;
    Owner owner;
    std::unique_ptr<QLMStdListHeader> header;
    std::unique_ptr<Register> list;
    QTableView* table = nullptr;
};

TEST_F(ListsOnX, ALongRegisterShowsItsColumnsScrollsToItsEndAndExtendsTheSelection)
{
    Show(kLines);
    ASSERT_NE(table, nullptr);
    // The columns in the header's order, with their compact titles; a
    // picture title shows its picture instead.
    std::vector<QString> expected;
    std::vector<bool> pictures;
    for (uint32_t p = 1; p <= header->CountColumns(); ++p)
        if (header->IsColumnShown(p)) {
            Str255 title;
            header->GetColumnTitle(p, title);
            CPListHeaderItem item;
            header->GetColumn(p, item);
            pictures.push_back(CPListHasImageTitle(item.style));
            expected.push_back(pictures.back() ? QString()
                                               : QString::fromStdString(CPMacRomanBytesToUTF8(
                                                     CPListColumnName(CPPStringView(title), true))));
        }
    QHeaderView* columns = table->horizontalHeader();
    ASSERT_EQ(size_t(columns->count()), expected.size());
    for (int visual = 0; visual < columns->count(); ++visual) {
        const int logical = columns->logicalIndex(visual);
        EXPECT_EQ(table->model()->headerData(logical, Qt::Horizontal).toString(), expected[size_t(visual)])
            << visual;
        EXPECT_EQ(table->model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole).isValid(),
                  bool(pictures[size_t(visual)]))
            << visual;
    }
    EXPECT_EQ(expected[1], QStringLiteral("Date"));

    // End reaches the last line.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->rowAt(table->viewport()->height() - 2), kLines - 1);
    EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());

    // A click on line 3, then Shift-Down: lines 3 and 4 are selected.
    QTest::keyClick(table, Qt::Key_Home);
    QCoreApplication::processEvents();
    const QRect third = table->visualRect(table->model()->index(2, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    CPLineIndexArray selected;
    list->CPListView::GetSelectedLines(selected);
    ASSERT_EQ(selected.GetCount(), 2u);
    int64_t first = 0, second = 0;
    selected.GetItem(1, first);
    selected.GetItem(2, second);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
}

// Drawn first, then read cell by cell as a screen reader asks: every row reads
// its own operation, never the one drawn last.
TEST_F(ListsOnX, EachRowReadsAsItIsDrawn)
{
    Show(4);
    ASSERT_NE(table, nullptr);
    table->viewport()->repaint();
    QCoreApplication::processEvents();
    int label = -1;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal).toString().startsWith(QStringLiteral("Libell")))
            label = c;
    ASSERT_GE(label, 0);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(access, nullptr);
    ASSERT_NE(access->tableInterface(), nullptr);
    for (int row = 0; row < 4; ++row) {
        // The label's number is the row's line.
        const QString ending = QStringLiteral("ration %1").arg(row + 1);
        QAccessibleInterface* cell = access->tableInterface()->cellAt(row, label);
        ASSERT_NE(cell, nullptr) << row;
        const QString read = cell->text(QAccessible::Name);
        EXPECT_TRUE(read.endsWith(ending)) << row << " " << read.toStdString();
        const QVariant text = table->model()->data(table->model()->index(row, label), Qt::AccessibleTextRole);
        EXPECT_TRUE(text.toString().endsWith(ending)) << row;
    }
}

} // namespace
