// A detail list in a real window on an X display (xvfb-run, xcb): the
// module's own window titled with its filter, the rows of its account in
// the shared columns, and the window closed with the list.
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailListView.h"
#include "core/CPUnicode.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "ui/CPGeometry.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaListViewController.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

class Windows : public QLMModuleWindowMaker {
public:
    CPWindow* MakeModuleWindow(QLMModule& module) override
    {
        const Rect frame = CPMakeRect(40, 60, 1000, 500);
        return new CPWindow(&module, kCPDocumentWindow, nullptr, 14, &frame);
    }
};

class DetailOnX : public QLMTwoAccountsInOneGroup {};

TEST_F(DetailOnX, ADetailListOpensInItsOwnWindowWithItsRows)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Operation op = MakeOp("Loyer janvier", -650, 1, Day(5, 1, 26));
    uint32_t id = 0;
    courant.AddOperation(op, id, false);
    Windows windows;
    QLMModuleWindowMaker* previous = QLMSetModuleWindowMaker(&windows);
    CPBroadcaster application;
    QLMDetail* detail = NewDetail(nullptr, nullptr,
                                  new QLMCompteDetailFilter(courant, false, false, kDetailAllStates, 2, 2, &application),
                                  DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, &group, nullptr, true);
    ASSERT_NE(detail->GetWindow(), nullptr);
    ASSERT_NE(detail->GetListView(), nullptr);
    auto* peer = dynamic_cast<CocoaListViewController*>(detail->GetListView()->GetListPeer());
    ASSERT_NE(peer, nullptr);
    QTableView* table = peer->tableView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table->window()));
    Str255 title;
    detail->GetFilterLongDescription(title);
    EXPECT_EQ(table->window()->windowTitle().toStdString(), CPPStringToUTF8String(title));
    ASSERT_EQ(table->model()->rowCount(), 1);

    // The label and amount columns are on screen, and their cells draw these texts.
    std::vector<std::string> titles;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        titles.push_back(table->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    for (const char* wanted : {"Libellé", "Montant", "Date"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), wanted), titles.end()) << wanted;
    const auto cell = [&](int16_t column) {
        Str255 text;
        detail->GetListView()->GetCellText(1, column, text);
        return CPPStringToUTF8String(text);
    };
    EXPECT_EQ(cell(7), "Loyer janvier");
    EXPECT_EQ(cell(20), "-650,00");
    QTest::qWait(300);
    if (const char* shot = std::getenv("QLM_DETAIL_SHOT"))
        table->window()->grab().save(QString::fromUtf8(shot));

    // Hiding the totals gives their room to the list; showing them takes it back.
    Rect before{}, hidden{}, after{};
    detail->GetListView()->GetFrame(before);
    detail->DoCommand(9004);
    detail->GetListView()->GetFrame(hidden);
    detail->DoCommand(9004);
    detail->GetListView()->GetFrame(after);
    EXPECT_EQ(hidden.top, before.top - 34);
    EXPECT_EQ(hidden.bottom, before.bottom);
    EXPECT_EQ(after.top, before.top);
    // Select all, then the status line counts the selection.
    detail->DoCommand(16);
    QCoreApplication::processEvents();
    EXPECT_EQ(detail->CountSelected(), 1u);

    // A second row arrives while the window is open.
    Operation more = MakeOp("Loyer février", -650, 1, Day(5, 2, 26));
    courant.AddOperation(more, id, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(table->model()->rowCount(), 2);

    detail->CloseList();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QLMSetModuleWindowMaker(previous);
}

} // namespace
