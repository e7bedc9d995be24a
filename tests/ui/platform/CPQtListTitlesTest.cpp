// The Qt list's column titles: a picture title shows its picture, found among
// the program's own, and each title takes its column's alignment. The lists'
// and sliding panels' pictures all load under the names they are drawn by.
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPWindow.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/platform/CocoaListViewController.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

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
