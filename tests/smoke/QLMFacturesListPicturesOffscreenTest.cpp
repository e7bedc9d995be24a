// The sales-document list on the Qt list, offscreen: the settlement column
// draws a settled invoice green, an unpaid one red and a partly paid one
// yellow, a quote nothing; the document column draws its page on every
// numbered document, and its title draws the page too.
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "core/CPDate.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/smoke/QLMDrawnInk.h"
#include "ui/CPWindow.h"
#include "ui/platform/CocoaListViewController.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <gtest/gtest.h>

namespace file_qlm_factures_list_pictures_test {

using H = FactureHeader;

// Feeds invoices and a quote to the sales-document list and judges its two picture columns by the
// colours of the pixels they paint. The fixture owns the group and a window that hosts the view,
// and Add stores one document with a chosen state, total and balance. The test opens the list,
// shows the window, grabs the table as an image, then measures the ink inside each cell's
// rectangle.
class FacturesPicturesTest : public QLM3UserTest {
protected:
    FacturesPicturesTest() : group(Open(true))
    {
        Rect frame = CPMakeRect(40, 60, 900, 400);
        window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
        owner.SetWindow(window.get());
    }
    ~FacturesPicturesTest() override
    {
        // Owner and window are unlinked in both directions before the window goes, so neither
        // keeps a pointer to the other. Qt objects left to deleteLater would otherwise wait for an
        // event loop, so they are flushed here while the group still exists.
        window->SetOwner(nullptr);
        owner.SetWindow(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Add(const char* numero, uint8_t etat, double ttc, double solde)
    {
        QLMUserFacture f = MakeFacture(numero, "Dupont SA", {ttc}, etat);
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        f.header.Set(H::date_devis, CPMakeDate(15, 3, 2026));
        // Only a quote carries a quote number; for other states the field is left empty.
        f.header.SetText(H::no_devis, std::string_view(etat == kEtatDevis ? numero : ""));
        f.header.Set(H::total_ttc, ttc);
        f.header.Set(H::solde, solde);
        uint32_t position = 0;
        group->AddFacture(f, position, false);
    }

    std::unique_ptr<QLM3UserPreferences> group;
    CPWindowOwner owner;
    std::unique_ptr<CPWindow> window;
};

TEST_F(FacturesPicturesTest, TheSettlementAndDocumentColumnsDrawTheirPictures)
{
    // Balance against total gives the expected mark: 0 of 120 is settled, 120 of 120 unpaid, 50 of
    // 120 partly paid. D4 owes its full 60 yet expects no mark, because it is a quote.
    Add("F1", kEtatFacture, 120, 0);
    Add("F2", kEtatFacture, 120, 120);
    Add("F3", kEtatFacture, 120, 50);
    Add("D4", kEtatDevis, 60, 60);
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, window.get(), nullptr, 1, 0, 0, 900, 400, 0);
    list.Open(nullptr);
    window->Show();
    auto* peer = dynamic_cast<CocoaListViewController*>(view.GetListPeer());
    ASSERT_NE(peer, nullptr);
    QTableView* table = peer->tableView();
    table->resize(900, 300);
    // Columns are looked up by id, since an id need not equal its position in the model; -1 left
    // in place stops the test below.
    int settled = -1, document = -1;
    for (int column = 0; column < peer->model()->columnCount(); ++column) {
        if (peer->ColumnIdAt(column) == 17)
            settled = column;
        if (peer->ColumnIdAt(column) == 31)
            document = column;
    }
    ASSERT_GE(settled, 0);
    ASSERT_GE(document, 0);
    const QImage cells = table->viewport()->grab().toImage();
    // Rectangles are in viewport coordinates, the same as the grabbed image.
    const auto cell = [&](int row, int column) {
        return QRect(table->columnViewportPosition(column), table->rowViewportPosition(row),
                     table->columnWidth(column), table->rowHeight(row));
    };

    struct Case {
        const char* numero;
        char colour; // g, r, y, or 0 for none
    } cases[] = {{"F1", 'g'}, {"F2", 'r'}, {"F3", 'y'}, {"D4", 0}};
    for (const Case& c : cases) {
        int row = -1;
        // Rows are found by the number shown, so the test does not depend on the sort order.
        for (int r = 0; r < peer->model()->rowCount(); ++r)
            if (peer->model()->index(r, 1).data().toString() == QString::fromLatin1(c.numero))
                row = r;
        ASSERT_GE(row, 0) << c.numero;
        const QLMDrawnInk mark = QLMInkIn(cells, cell(row, settled));
        const int colourArea = cell(row, settled).width() * cell(row, settled).height();
        // The mark fills a good part of its cell in its own colour, and in no other.
        const int want = colourArea / 6;
        EXPECT_EQ(mark.green >= want, c.colour == 'g') << c.numero << " green " << mark.green;
        EXPECT_EQ(mark.red >= want, c.colour == 'r') << c.numero << " red " << mark.red;
        EXPECT_EQ(mark.yellow >= want, c.colour == 'y') << c.numero << " yellow " << mark.yellow;
        // Every document here is numbered: its page is drawn.
        EXPECT_GE(QLMInkIn(cells, cell(row, document)).dark, 20) << c.numero;
    }

    QHeaderView* titles = table->horizontalHeader();
    const QImage header = titles->grab().toImage();
    // One pixel is trimmed from each side so that the section's border does not count as ink.
    const QRect title(titles->sectionViewportPosition(document), 0, titles->sectionSize(document), titles->height());
    EXPECT_GE(QLMInkIn(header, title.adjusted(1, 1, -1, -1)).dark, 20) << "the document column's title";
}

} // namespace file_qlm_factures_list_pictures_test
