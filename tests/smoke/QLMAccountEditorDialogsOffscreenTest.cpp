// The dialogs of the account's record editors built by the engine on the Qt
// peers, offscreen: tab pages with their shifted items, the selection's box
// and labelled pop-ups, the index that two entries carry, the joins, and the
// buttons that stand in each window's button row.
#include "core/CPException.h"
#include "definitions/QLMCocoaDialogs.h"
#include "tests/smoke/QLMBuiltDialogs.h"
#include "ui/CPDialogItem.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The indexes whose controls stand directly in container.
std::set<int> IndexesIn(CPDialog& dialog, QWidget* container)
{
    std::set<int> found;
    for (int16_t index = int16_t(-dialog.CountItems()); index <= dialog.CountItems(); ++index)
        if (QWidget* view = WidgetAt(dialog, index); view && view->parentWidget() == container)
            found.insert(index);
    return found;
}

std::set<int> Range(int first, int last, std::initializer_list<int> more = {})
{
    std::set<int> indexes(more);
    for (int i = first; i <= last; ++i)
        indexes.insert(i);
    return indexes;
}

class QLMAccountEditorDialogs : public ::testing::Test {
protected:
    QLMCocoaDialogs dialogs;
};

} // namespace

TEST_F(QLMAccountEditorDialogs, TabPagesHoldTheirItemsShiftedBeforeScaling)
{
    struct Page {
        const char* label;
        int16_t end;
        // The controls of the page, and one of them with its place as built.
        std::set<int> controls;
        int16_t sample;
        int left, top;
    };
    struct Case {
        int32_t id;
        std::vector<Page> pages;
        std::set<int> outside;
    };
    // Joined arrows make nothing; the pop-up's label stands under its negated index.
    const Case cases[] = {
        {1204,
         {{"Génération", 35, Range(6, 34), 7, 159, 24},
          {"Opération", 60, Range(36, 59), 37, 82, 24},
          {"Pro", 71, {62, 63, 65, 66, 68, 69}, 62, 22, 27},
          {"Sous-opérations", 73, {72}, 72, 22, 24}},
         {1, 2, 3, 4, 5, 61, 74}},
        {1206,
         {{"Opération", 38, Range(6, 37), 6, 22, 28},
          {"Pro", 48, {39, 40, 42, 43, 45, 46}, 39, 22, 37},
          {"Sous-opérations", 50, {49}, 49, 0, 0}},
         {1, 2, 3, 4, 5, 51}},
        {1207, {{"Opération", 28, Range(6, 27), 7, 82, 9}, {"Pro", 41, Range(29, 40), 29, 22, 8}}, {1, 2, 3, 4, 5}},
        {1211,
         {{"Général", 27, Range(6, 26, {-6}), 7, 20, 60}, {"Carte", 37, Range(28, 36), 28, 22, 25}},
         {1, 2, 3, 4, 5, 38, 39}},
    };
    for (const Case& c : cases) {
        CPDialog dialog(c.id, 0, nullptr, 1, 2);
        dialog.Show();
        const std::string where = "dialog " + std::to_string(c.id);
        auto* tabs = qobject_cast<QTabWidget*>(WidgetAt(dialog, 5));
        ASSERT_NE(tabs, nullptr) << where;
        ASSERT_EQ(tabs->count(), int(c.pages.size())) << where;
        for (size_t k = 0; k < c.pages.size(); ++k) {
            const Page& page = c.pages[k];
            const std::string at = where + " page " + page.label;
            EXPECT_EQ(tabs->tabText(int(k)).toStdString(), page.label) << at;
            EXPECT_EQ(dialog.GetItemType(page.end), kItemTypeTabItemEnd) << at;
            std::set<int> wanted = page.controls;
            // Arrows that conversion joined into their field make no control.
            for (int index : page.controls)
                if (dialog.GetItemType(int16_t(index - 1)) == kItemTypeComboItem)
                    wanted.erase(index);
            // A page takes the size of the tab view's pages once it is in front.
            tabs->setCurrentIndex(int(k));
            QWidget* pageView = tabs->widget(int(k));
            EXPECT_EQ(IndexesIn(dialog, pageView), wanted) << at;
            for (int index : wanted) {
                const QRect r = GeometryAt(dialog, int16_t(index));
                EXPECT_TRUE(pageView->rect().contains(r)) << at << " item " << index << " at " << r.x() << "," << r.y()
                                                          << " " << r.width() << "x" << r.height() << " in "
                                                          << pageView->width() << "x" << pageView->height();
            }
            const QRect sample = GeometryAt(dialog, page.sample);
            EXPECT_EQ(sample.left(), page.left) << at << " item " << page.sample;
            EXPECT_EQ(sample.top(), page.top) << at << " item " << page.sample;
        }
        EXPECT_EQ(IndexesIn(dialog, Panel(dialog)), c.outside) << where;
    }
}

TEST_F(QLMAccountEditorDialogs, TheCardAreaGivesItsIndexToThePageEnd)
{
    CPDialog dialog(1211, 0, nullptr, 1, 2);
    EXPECT_EQ(dialog.GetItemType(37), kItemTypeTabItemEnd);
    // Nothing of the user item is left over the card fields to take their clicks.
    auto* tabs = qobject_cast<QTabWidget*>(WidgetAt(dialog, 5));
    ASSERT_NE(tabs, nullptr);
    QWidget* card = tabs->widget(1);
    EXPECT_EQ(card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), IndexesIn(dialog, card).size());
    // The colour row stands on the dialog, below the tab view.
    for (int16_t colour : {38, 39})
        EXPECT_GE(GeometryAt(dialog, colour).top(), GeometryAt(dialog, 5).bottom() + 1) << colour;
}

TEST_F(QLMAccountEditorDialogs, ButtonsTheOpenersShowStandInTheButtonRow)
{
    struct Case {
        int32_t id;
        std::vector<int16_t> buttons;
    };
    for (const Case& c : {Case{1204, {61, 74}}, Case{1206, {51}}}) {
        CPDialog dialog(c.id, 0, nullptr, 1, 2);
        QWidget* panel = Panel(dialog);
        const QRect cancel = GeometryAt(dialog, 2);
        for (int16_t button : c.buttons) {
            const std::string at = std::to_string(c.id) + " item " + std::to_string(button);
            ASSERT_NE(qobject_cast<QAbstractButton*>(WidgetAt(dialog, button)), nullptr) << at;
            EXPECT_EQ(WidgetAt(dialog, button)->parentWidget(), panel) << at;
            const QRect r = GeometryAt(dialog, button);
            EXPECT_TRUE(panel->rect().contains(r)) << at << " at " << r.y() << " in " << panel->height();
            EXPECT_EQ(r.top(), cancel.top()) << at;
            EXPECT_LT(r.right(), cancel.left()) << at;
            EXPECT_FALSE(r.intersects(GeometryAt(dialog, 5))) << at;
        }
    }
}

TEST_F(QLMAccountEditorDialogs, EditFieldsJoinTheirArrowsAndNothingElse)
{
    struct Case {
        int32_t id;
        std::vector<int16_t> combos;
        // Pairs of an edit field and the user item after it that stay apart.
        std::vector<int16_t> apart;
    };
    const Case cases[] = {
        {1000, {}, {}},
        {1001, {14, 24, 26, 34}, {16, 19}},
        {1002, {}, {}},
        {1003, {}, {}},
        {1204, {39, 45, 48, 51, 54, 57, 63, 66, 69}, {}},
        {1205, {27}, {}},
        {1206, {12, 15, 23, 26, 29, 32, 35, 40, 43, 46}, {10}},
        {1207, {10, 14, 22, 26, 31, 35, 39}, {17}},
        {1208, {}, {}},
        {1209, {}, {}},
        {1210, {}, {}},
        {1211, {22, 25}, {}},
    };
    for (const Case& c : cases) {
        CPDialog dialog(c.id, 0, nullptr, 1, 2);
        std::vector<int16_t> combos;
        for (int16_t i = 1; i <= dialog.CountItems(); ++i)
            if (dialog.GetItemType(i) == kItemTypeComboItem)
                combos.push_back(i);
        EXPECT_EQ(combos, c.combos) << c.id;
        for (int16_t edit : c.apart) {
            EXPECT_EQ(dialog.GetItemType(edit), kItemTypeEditText) << c.id << " item " << edit;
            EXPECT_EQ(dialog.GetItemType(int16_t(edit + 1)), kItemTypeUserItem) << c.id << " item " << edit + 1;
        }
    }
    // A join inside a shifted page: the field of the "Pro" page reaches its
    // arrow's right edge (691 + 18 - 469) and stands 2 points above its top.
    CPDialog automatic(1204, 0, nullptr, 1, 2);
    EXPECT_EQ(automatic.GetPlatformItem(64), nullptr);
    const QRect vat = GeometryAt(automatic, 63);
    EXPECT_EQ(vat.left(), 83);
    EXPECT_EQ(vat.right() + 1, 264);
    EXPECT_EQ(vat.top(), 24);
    EXPECT_EQ(vat.height(), 28);
}

TEST_F(QLMAccountEditorDialogs, LabelledPopUpsSplitAtTheirOffset)
{
    struct Case {
        int32_t id;
        int16_t index;
        const char* label;
        int left, split, right;
    };
    for (const Case& c : {Case{1001, 6, "Sélections", 22, 110, 297}, Case{1211, 6, "Type", 20, 99, 429}}) {
        CPDialog dialog(c.id, 0, nullptr, 1, 2);
        const std::string at = std::to_string(c.id) + " item " + std::to_string(c.index);
        auto* label = qobject_cast<QLabel*>(WidgetAt(dialog, int16_t(-c.index)));
        ASSERT_NE(label, nullptr) << at;
        EXPECT_EQ(label->text().toStdString(), c.label) << at;
        EXPECT_EQ(label->geometry().left(), c.left) << at;
        EXPECT_EQ(label->geometry().right() + 1, c.split) << at;
        EXPECT_EQ(dialog.GetItemType(c.index), kItemTypePopUpItem) << at;
        EXPECT_EQ(GeometryAt(dialog, c.index).left(), c.split) << at;
        EXPECT_EQ(GeometryAt(dialog, c.index).right() + 1, c.right) << at;
        EXPECT_EQ(label->parentWidget(), WidgetAt(dialog, c.index)->parentWidget()) << at;
    }
    // Without an offset a pop-up keeps its whole frame and no label, titled or not.
    CPDialog selection(1001, 0, nullptr, 1, 2);
    EXPECT_EQ(WidgetAt(selection, -10), nullptr);
    EXPECT_EQ(GeometryAt(selection, 10).left(), 379);
    CPDialog mode(1211, 0, nullptr, 1, 2);
    EXPECT_EQ(WidgetAt(mode, -8), nullptr);
    EXPECT_EQ(WidgetAt(mode, -15), nullptr);
}

TEST_F(QLMAccountEditorDialogs, TheSelectionBoxHoldsItsRowsFromItsCorner)
{
    CPDialog dialog(1001, 0, nullptr, 1, 2);
    auto* box = qobject_cast<QGroupBox*>(WidgetAt(dialog, 7));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QString());
    EXPECT_EQ(box->geometry(), QRect(19, 324, 629 - 19, 384 - 324));
    // The 27 entries between the markers, 15, 25, 27, 29 and 35 having none.
    std::set<int> inside;
    for (int16_t index = 1; index <= dialog.CountItems(); ++index)
        if (QWidget* view = WidgetAt(dialog, index); view && view != box && box->isAncestorOf(view))
            inside.insert(index);
    std::set<int> rows = Range(8, 39);
    for (int none : {15, 25, 27, 29, 35})
        rows.erase(none);
    EXPECT_EQ(inside, rows);
    EXPECT_EQ(rows.size(), 27u);
    // The markers made nothing: 8 and 39 name the row items.
    EXPECT_EQ(dialog.GetItemType(8), kItemTypeStaticText);
    EXPECT_EQ(qobject_cast<QLabel*>(WidgetAt(dialog, 8))->text().toStdString(), "Libellé");
    EXPECT_EQ(dialog.GetItemType(39), kItemTypeCheckBox);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(WidgetAt(dialog, 39))->text().toStdString(), "Pointé");
    // Measured from the box's corner: (10, 13) and (410, 0), scaled.
    EXPECT_EQ(WidgetAt(dialog, 8)->mapTo(box, QPoint(0, 0)), QPoint(11, 16));
    EXPECT_EQ(WidgetAt(dialog, 39)->mapTo(box, QPoint(0, 0)), QPoint(451, 0));
    EXPECT_EQ(WidgetAt(dialog, 40)->parentWidget(), Panel(dialog));
}

TEST_F(QLMAccountEditorDialogs, TheCalculatorsPagesAreBuiltWhereTheOpenerFindsThem)
{
    CPDialog dialog(1000, 0, nullptr, 1, 2);
    QWidget* panel = Panel(dialog);
    // 489 and 484 by 1.1, 295 by 1.2 and a static text's one point.
    EXPECT_EQ(GeometryAt(dialog, 22).left(), 537);
    EXPECT_EQ(GeometryAt(dialog, 45).left(), 532);
    EXPECT_EQ(GeometryAt(dialog, 45).top(), 355);
    EXPECT_FALSE(panel->rect().intersects(GeometryAt(dialog, 22)));
    EXPECT_FALSE(panel->rect().intersects(GeometryAt(dialog, 45)));
    EXPECT_EQ(GeometryAt(dialog, 41), GeometryAt(dialog, 43));
    for (int16_t rate : {12, 24})
        EXPECT_EQ(qobject_cast<QLabel*>(WidgetAt(dialog, rate))->text().toStdString(), "Taux d'intérêt en %") << rate;
    EXPECT_EQ(qobject_cast<QAbstractButton*>(WidgetAt(dialog, 36))->text().toStdString(), "%");
}

TEST_F(QLMAccountEditorDialogs, TheSecuritysSplitLinesStandOneLineApart)
{
    CPDialog dialog(1209, 0, nullptr, 1, 2);
    // The height its opener takes away when no split is stored.
    EXPECT_EQ(dialog.GetItemVOffset(23, 65), 252);
    // Line k's date is item 6k + 17; every line is the height of the first.
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(dialog.GetItemVOffset(int16_t(6 * k + 17), int16_t(6 * k + 23)), 36) << k;
}

TEST_F(QLMAccountEditorDialogs, OnlyTheSubOperationListsHaveMarks)
{
    struct Case {
        int32_t id;
        int16_t list;
        bool marks;
    };
    for (const Case& c : {Case{1204, 72, true}, Case{1206, 49, true}, Case{1000, 47, false}, Case{1001, 5, false}}) {
        CPDialog dialog(c.id, 0, nullptr, 1, 2);
        auto* view = qobject_cast<QAbstractItemView*>(WidgetAt(dialog, c.list));
        ASSERT_NE(view, nullptr) << c.id;
        dialog.GetPlatformItem(c.list)->InsertRow(0, CPDialogListRow{true, "Frais"});
        const Qt::ItemFlags flags = view->model()->flags(view->model()->index(0, 0));
        EXPECT_EQ(flags.testFlag(Qt::ItemIsUserCheckable), c.marks) << c.id;
    }
}

TEST_F(QLMAccountEditorDialogs, EveryIndexTheOpenersAddressTakesAnItemAndNoMore)
{
    // In each of these dialogs the highest index an opener addresses is the count.
    for (int32_t id : {1000, 1001, 1002, 1003, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211}) {
        CPDialog dialog(id, 0, nullptr, 1, 2);
        std::vector<std::unique_ptr<CPDialogItem>> attached;
        for (int16_t index = 1; index <= dialog.CountItems(); ++index)
            EXPECT_NO_THROW(attached.push_back(std::make_unique<CPDialogItem>(dialog, index))) << id << ":" << index;
        try {
            CPDialogItem beyond(dialog, int16_t(dialog.CountItems() + 1));
            ADD_FAILURE() << id << ": index " << dialog.CountItems() + 1 << " was accepted";
        } catch (const CPException& error) {
            EXPECT_EQ(error.GetCode(), kCPErrIndexOutOfRange) << id;
        }
        while (!attached.empty())
            attached.pop_back();
    }
    // The selection's substitute of field 28 has a slot and no control; the
    // payment mode's page end hides nothing of its page.
    CPDialog selection(1001, 0, nullptr, 1, 2);
    CPDialogItem substitute(selection, 29);
    EXPECT_EQ(substitute.GetPlatformItem(), nullptr);
    substitute.Hide();
    CPDialog mode(1211, 0, nullptr, 1, 2);
    mode.Show();
    CPDialogItem cardEnd(mode, 37);
    cardEnd.Hide();
    auto* tabs = qobject_cast<QTabWidget*>(WidgetAt(mode, 5));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(tabs->widget(1)->isVisible());
    EXPECT_TRUE(WidgetAt(mode, 29)->isVisible());
}
