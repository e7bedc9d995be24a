// The group's and the business records' dialogs built by the engine on the
// Qt peers, offscreen: their tab pages, the slots their counts give, the
// colour well, and the controls the corrections bring into view.
#include "core/CPException.h"
#include "definitions/QLMCocoaDialogs.h"
#include "tests/smoke/QLMBuiltDialogs.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogItem.h"
#include "ui/CPDialogLineItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPGraphicEnv.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaDialogItem.h"

#include <QAbstractButton>
#include <QImage>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The built controls among first to last that overlap the control of index.
std::vector<int16_t> Overlapping(CPDialog& dialog, int16_t index, int16_t first, int16_t last)
{
    std::vector<int16_t> found;
    QWidget* widget = WidgetAt(dialog, index);
    for (int16_t other = first; other <= last; ++other) {
        QWidget* under = WidgetAt(dialog, other);
        if (other != index && under && under->parentWidget() == widget->parentWidget() &&
            under->geometry().intersects(widget->geometry()))
            found.push_back(other);
    }
    return found;
}

// A length-prefixed Mac Roman text of a UTF-8 one.
struct PText {
    explicit PText(const char* utf8) { CPDialogTextFromPlatform(utf8, text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};

// Whether the control shows a pixel clearly darker than its background.
bool ShowsInk(QWidget* widget)
{
    const int ground = qGray(widget->palette().color(QPalette::Window).rgb());
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < ground - 16)
                return true;
    return false;
}

bool SameRow(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

// The error code of an action on an index, 0 when it passes.
int ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CPException& error) {
        return error.GetCode();
    }
    return 0;
}

// A display drawn by its item object, as the contact choice's details are.
class ContactDetails : public CPDialogCustomItem {
public:
    using CPDialogCustomItem::CPDialogCustomItem;
    void Draw(CPGraphicEnv& env, const Rect& area) override
    {
        env.SetForeColor(0, 0, 0);
        env.FillRect(Rect{0, 0, int16_t(area.bottom / 2), int16_t(area.right / 2)});
    }
};

class QLMGroupRecordDialogsBuild : public ::testing::Test {
protected:
    QLMCocoaDialogs dialogs;
};

// A title as Qt shows it: "&&" is one ampersand, a single "&" marks a mnemonic and is not shown.
std::string Shown(const QString& title)
{
    QString shown;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == u'&' && ++i == title.size())
            break;
        shown += title[i];
    }
    return shown.toStdString();
}

// The tab view of a dialog, its pages' labels in order as shown.
struct Tabs {
    QTabWidget* view;
    std::vector<std::string> labels;
};

Tabs TabsAt(CPDialog& dialog, int16_t index)
{
    Tabs tabs{qobject_cast<QTabWidget*>(WidgetAt(dialog, index)), {}};
    if (tabs.view)
        for (int i = 0; i < tabs.view->count(); ++i)
            tabs.labels.push_back(Shown(tabs.view->tabText(i)));
    return tabs;
}

// The pages' item ranges and their ends, in page order.
struct PageRange {
    int16_t first, last, end;
};

void ExpectPages(CPDialog& dialog, const Tabs& tabs, const std::vector<PageRange>& pages)
{
    ASSERT_NE(tabs.view, nullptr);
    ASSERT_EQ(size_t(tabs.view->count()), pages.size());
    for (size_t page = 0; page < pages.size(); ++page) {
        const PageRange& range = pages[page];
        EXPECT_EQ(dialog.GetItemType(range.end), kItemTypeTabItemEnd) << range.end;
        for (int16_t i = range.first; i <= range.last; ++i)
            if (QWidget* widget = WidgetAt(dialog, i)) {
                EXPECT_EQ(widget->parentWidget(), tabs.view->widget(int(page))) << "item " << i << " page " << page;
            }
    }
}

} // namespace

TEST_F(QLMGroupRecordDialogsBuild, TheThirdPartysFivePagesHoldTheirItemsShifted)
{
    CPDialog dialog(1502, 0, nullptr, 1, 2);
    dialog.Show();
    const Tabs tabs = TabsAt(dialog, 5);
    EXPECT_EQ(tabs.labels, (std::vector<std::string>{"Tiers", "Contact", "Facturation", "Livraison", "Banque"}));
    ExpectPages(dialog, tabs, {{6, 23, 24}, {25, 40, 41}, {42, 62, 63}, {64, 80, 81}, {82, 101, 102}});
    // Page 2's -445 brings the telephone onto the band of page 1's conditions.
    for (int16_t index : {32, 21}) {
        EXPECT_EQ(GeometryAt(dialog, index).left(), 126) << index;
        EXPECT_EQ(GeometryAt(dialog, index).right() + 1, 473) << index;
    }
    // Every item of a page within the page, as the user turns to it.
    for (int page = 0; page < tabs.view->count(); ++page) {
        tabs.view->setCurrentIndex(page);
        const QRect shown = tabs.view->widget(page)->rect();
        for (QWidget* widget : tabs.view->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(shown.contains(widget->geometry())) << "page " << page << " " << widget->x() << ","
                                                            << widget->y() << " " << widget->width() << "x"
                                                            << widget->height();
        }
    }
    // The directory pop-up and the buttons below the tab view, on the dialog.
    const QRect view = GeometryAt(dialog, 5);
    for (int16_t index : {1, 2, 103}) {
        EXPECT_EQ(WidgetAt(dialog, index)->parentWidget(), Panel(dialog)) << index;
        EXPECT_GT(GeometryAt(dialog, index).top(), view.bottom()) << index;
    }
    for (int16_t i = 1; i <= dialog.CountItems(); ++i)
        EXPECT_NE(dialog.GetItemType(i), kItemTypeComboItem) << i;
}

TEST_F(QLMGroupRecordDialogsBuild, TheSalesDocumentsButtonsStayOutOfItsPages)
{
    CPDialog dialog(1504, 0, nullptr, 1, 2);
    dialog.Show();
    const Tabs tabs = TabsAt(dialog, 15);
    EXPECT_EQ(tabs.labels, (std::vector<std::string>{"Client", "Articles", "Extras", "Opération & Règlement"}));
    ExpectPages(dialog, tabs, {{16, 33, 34}, {35, 45, 46}, {50, 59, 60}, {61, 87, 88}});
    // The page's ampersand read back as the opener gave it.
    CPDialogTabItem view(dialog, 15);
    Str255 label;
    view.GetTabLabel(4, label);
    EXPECT_EQ(CPDialogTextToPlatform(label), "Opération & Règlement");
    for (int16_t none : {10, 74, 77, 80, 84})
        EXPECT_EQ(dialog.GetPlatformItem(none), nullptr) << none;
    for (int16_t button : {47, 48, 49}) {
        EXPECT_EQ(WidgetAt(dialog, button)->parentWidget(), Panel(dialog)) << button;
        EXPECT_TRUE(SameRow(GeometryAt(dialog, button), GeometryAt(dialog, 1))) << button;
    }
    // Another page shown, the buttons stay.
    tabs.view->setCurrentIndex(2);
    for (int16_t button : {47, 48, 49})
        EXPECT_TRUE(WidgetAt(dialog, button)->isVisible()) << button;
    // The VAT-exemption mention shown within page 3, under the extra fields.
    QWidget* extras = tabs.view->widget(2);
    for (int16_t index : {58, 59}) {
        EXPECT_TRUE(extras->rect().contains(GeometryAt(dialog, index))) << index;
        EXPECT_TRUE(WidgetAt(dialog, index)->isVisible()) << index;
        for (int16_t field : {51, 53, 55, 57})
            EXPECT_GT(GeometryAt(dialog, index).top(), GeometryAt(dialog, field).bottom()) << index << " " << field;
    }
    EXPECT_TRUE(SameRow(GeometryAt(dialog, 58), GeometryAt(dialog, 59)));
    EXPECT_TRUE(Overlapping(dialog, 58, 50, 59).empty());
    EXPECT_TRUE(Overlapping(dialog, 59, 50, 59).empty());
    // The opener fills the mention and reads it back.
    CPDialogTextItem mention(dialog, 59, PText("Exonération art. 262 ter"));
    Str255 text;
    mention.GetText(text);
    EXPECT_EQ(CPDialogTextToPlatform(text), "Exonération art. 262 ter");
}

// A control beyond the count is built and reports its index, but no item
// object can stand there, not even for the time of an operation.
TEST_F(QLMGroupRecordDialogsBuild, OnlyTheCountsSlotsTakeItemObjects)
{
    struct Case {
        int32_t id;
        int16_t index;
        int error;
    };
    for (const Case& c : {Case{1505, 26, 7}, Case{1505, 25, 0}, Case{1500, 12, 7}, Case{1500, 11, 0},
                          Case{1042, 27, 7}, Case{1507, 27, 0}, Case{1041, 2, 7}, Case{1506, 2, 0}}) {
        const std::string at = std::to_string(c.id) + ":" + std::to_string(c.index);
        CPDialog dialog(c.id, 0, nullptr, 1, 2);
        EXPECT_NE(WidgetAt(dialog, c.index), nullptr) << at;
        EXPECT_EQ(ErrorOf([&] { CPDialogItem item(dialog, c.index); }), c.error) << at;
        EXPECT_EQ(ErrorOf([&] { dialog.HideItem(c.index); }), c.error) << at;
        EXPECT_EQ(ErrorOf([&] { dialog.MoveItem(c.index, 0, 10); }), c.error) << at;
        EXPECT_EQ(dialog.GetItem(c.index), nullptr) << at;
    }
    // The fixed-asset editor's items at their indexes, the separator line included.
    CPDialog assets(1507, 0, nullptr, 1, 2);
    CPDialogTextItem designation(assets, 4, PText("Camion"));
    CPDialogPopUpItem method(assets, 10, 66, 1);
    CPDialogRadioButton day360(assets, 19, 19, 20, true);
    CPDialogCheckBox colour(assets, 25, false);
    CPDialogLineItem line(assets, 27, true);
    EXPECT_EQ(assets.GetItem(27), &line);
    EXPECT_EQ(GeometryAt(assets, 27).height(), 3);
    EXPECT_TRUE(ShowsInk(WidgetAt(assets, 27)));
    // The page setup's second check box, retitled.
    CPDialog setup(1506, 0, nullptr, 0, 0);
    CPDialogCheckBox second(setup, 2, true);
    second.SetTitle(PText("Nouvelle page à chaque changement de Client"));
    EXPECT_TRUE(second.GetValue());
    EXPECT_EQ(second.GetPlatformItem()->GetTitle(), "Nouvelle page à chaque changement de Client");
    // A column's name with an ampersand shows it.
    second.SetTitle(PText("Nouvelle page à chaque changement de Nom & Prénom"));
    EXPECT_EQ(Shown(qobject_cast<QAbstractButton*>(WidgetAt(setup, 2))->text()),
              "Nouvelle page à chaque changement de Nom & Prénom");
    EXPECT_EQ(second.GetPlatformItem()->GetTitle(), "Nouvelle page à chaque changement de Nom & Prénom");
}

TEST_F(QLMGroupRecordDialogsBuild, TheVATReturnsSeparatorsBecomeLinesTheOverseasRows84PointsHigh)
{
    CPDialog dialog(1501, 0, nullptr, 1, 2);
    dialog.Show();
    EXPECT_EQ(dialog.GetItemVOffset(30, 39), 84);
    for (int16_t separator : {8, 21, 30, 39, 44}) {
        EXPECT_EQ(dialog.GetItemType(separator), kItemTypeStaticText) << separator;
        EXPECT_FALSE(ShowsInk(WidgetAt(dialog, separator))) << separator;
        CPDialogLineItem line(dialog, separator, true);
        EXPECT_EQ(GeometryAt(dialog, separator).width(), 499) << separator;
        EXPECT_TRUE(ShowsInk(WidgetAt(dialog, separator))) << separator;
    }
}

TEST_F(QLMGroupRecordDialogsBuild, TheColourWellHoldsTheColourItIsGiven)
{
    CPDialog dialog(1105, 0, nullptr, 1, 2);
    EXPECT_EQ(dialog.GetItemType(6), kItemTypeColorSelector);
    const RGBColor orange{0xFFFF, 0x8080, 0x0000};
    CPDialogColorSelectorItem well(dialog, 6, orange);
    RGBColor read;
    well.GetColor(read);
    EXPECT_EQ(read.red, orange.red);
    EXPECT_EQ(read.green, orange.green);
    EXPECT_EQ(read.blue, orange.blue);
    // The family dialog converts and joins nothing.
    CPDialog family(1103, 0, nullptr, 1, 2);
    for (int16_t field : {4, 8})
        EXPECT_EQ(family.GetItemType(field), kItemTypeEditText) << field;
}

TEST_F(QLMGroupRecordDialogsBuild, TheCorrectedDialogsShowEveryControlApart)
{
    // The contact choice: the search row above the list, nothing stacked.
    CPDialog choice(1509, 0, nullptr, 1, 2);
    for (int16_t i = 1; i <= 7; ++i)
        EXPECT_TRUE(Overlapping(choice, i, 1, 7).empty()) << i;
    for (int16_t i : {3, 5})
        EXPECT_TRUE(SameRow(GeometryAt(choice, i), GeometryAt(choice, 4))) << i;
    EXPECT_EQ(GeometryAt(choice, 6).bottom() + 1, 189);
    // The opener's list of contacts on 6 and its drawn details on the static text 7.
    choice.Show();
    CPDialogTextListItem contacts(choice, 6);
    contacts.AddTextRow(PText("Dupont SARL"), false);
    EXPECT_EQ(choice.GetPlatformItem(6)->CountRows(), 1);
    ContactDetails details(choice, 7);
    EXPECT_TRUE(ShowsInk(WidgetAt(choice, 7)));

    // The multiple VAT: each row's pop-up beside its fields, one pitch apart.
    CPDialog vat(1510, 0, nullptr, 1, 2);
    EXPECT_EQ(vat.GetItemVOffset(6, 10), 36);
    EXPECT_EQ(vat.GetItemVOffset(7, 11), 36);
    for (int16_t row = 1; row <= 10; ++row) {
        const auto popUp = int16_t(4 * row + 2);
        EXPECT_TRUE(SameRow(GeometryAt(vat, popUp), GeometryAt(vat, int16_t(popUp + 1)))) << row;
        for (int16_t other = 6; other <= 42; other = int16_t(other + 4))
            if (other != popUp) {
                EXPECT_FALSE(GeometryAt(vat, popUp).intersects(GeometryAt(vat, other))) << popUp << " " << other;
            }
    }

    // The fixed-asset editor's depreciation pop-up on its label's row, over
    // nothing; the layout it was drawn from keeps it over the date.
    CPDialog assets(1507, 0, nullptr, 1, 2);
    EXPECT_TRUE(Overlapping(assets, 10, 1, 27).empty());
    EXPECT_TRUE(SameRow(GeometryAt(assets, 10), GeometryAt(assets, 9)));
    CPDialog layout(1042, 0, nullptr, 1, 2);
    EXPECT_EQ(Overlapping(layout, 10, 1, 27), (std::vector<int16_t>{5, 6}));
}
