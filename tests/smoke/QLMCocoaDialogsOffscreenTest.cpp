// Every dialog of the table built by the engine on the Qt peers, offscreen:
// the places, kinds and joins as built, and every control inside its window.
#include "core/CPException.h"
#include "definitions/QLMCocoaDialogs.h"
#include "tests/definitions/QLMDialogTables.h"
#include "tests/smoke/QLMBuiltDialogs.h"
#include "tests/smoke/QLMDrawnTexts.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogItem.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaDialogItem.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

// Items their openers move into place after building.
bool MovedInLater(int32_t id, int64_t index)
{
    switch (id) {
    case 1000:
        return (index >= 5 && index <= 40) || (index >= 44 && index <= 47);
    case 1201:
        return index >= 59 && index <= 64;
    default:
        return false;
    }
}

int64_t Integer(const CPPropertyValue& dictionary, const char* key)
{
    const CPPropertyValue* value = dictionary.Find(key);
    return value ? value->GetInteger() : 0;
}

// The controls of a built dialog that its definition's entries made, by
// index (the later entry of an index wins), with their definition type.
struct Built {
    int64_t index;
    int64_t type;
    QWidget* widget;
};

std::vector<Built> Controls(CPDialog& dialog, const CPPropertyValue& definition)
{
    std::map<int64_t, int64_t> types;
    for (const CPPropertyValue::Owned& item : definition.Find("items")->GetItems())
        types[Integer(*item, "index")] = Integer(*item, "type");
    std::vector<Built> controls;
    for (const auto& [index, type] : types) {
        if (index <= 0)
            continue;
        if (QWidget* widget = WidgetAt(dialog, int16_t(index)))
            controls.push_back({index, type, widget});
        // A labelled pop-up's label.
        if (QWidget* label = type == kItemTypePopUpItem ? WidgetAt(dialog, int16_t(-index)) : nullptr)
            controls.push_back({index, type, label});
    }
    return controls;
}

class QLMCocoaDialogsBuild : public ::testing::Test {
protected:
    QLMCocoaDialogs dialogs;
    QLMDialogTables tables;
};

} // namespace

TEST_F(QLMCocoaDialogsBuild, EveryDefinitionBuildsWithEachControlInsideItsWindow)
{
    // The pairs that conversion joins into one combo box, by dialog.
    const std::map<int32_t, int> joins = {{1201, 9}, {1202, 7}, {1204, 9}, {1205, 1}, {1206, 10}, {1207, 7},
                                          {1211, 2}, {1212, 7}, {1304, 10}, {1305, 1}, {1307, 1}};
    int joined = 0;
    for (const QLMDialogTableEntry& entry : tables.Entries()) {
        const std::string where = "dialog " + std::to_string(entry.id);
        const CPPropertyValue& definition = *CPDialogDefinition(entry.id);
        CPDialog dialog(entry.id, 0, nullptr, 1, 2);
        dialog.Show();
        QWidget* panel = Panel(dialog);
        EXPECT_EQ(panel->width(), Integer(definition, "width")) << where;
        EXPECT_EQ(panel->height(), Integer(definition, "height")) << where;
        int joinedHere = 0;
        int right = 0, bottom = 0;
        for (const Built& control : Controls(dialog, definition)) {
            const std::string at = where + " item " + std::to_string(control.index);
            if (control.type == kItemTypeEditText && dialog.GetItemType(int16_t(control.index)) == kItemTypeComboItem)
                ++joinedHere;
            if (MovedInLater(entry.id, control.index))
                continue;
            // Items of a tab page or a box are measured from their page or box.
            const QRect r(control.widget->mapTo(panel, QPoint(0, 0)), control.widget->size());
            if (control.widget->parentWidget() == panel) {
                right = std::max(right, r.right() + 1);
                bottom = std::max(bottom, r.bottom() + 1);
            }
            EXPECT_TRUE(panel->rect().contains(r) || r.isEmpty())
                << at << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " in "
                << panel->width() << "x" << panel->height();
        }
        const auto expected = joins.find(entry.id);
        EXPECT_EQ(joinedHere, expected == joins.end() ? 0 : expected->second) << where;
        joined += joinedHere;
        // A grown frame is the controls' right edge + 10 and bottom + 29 where
        // they passed the frame as designed, and the design's elsewhere.
        if (entry.frameMended) {
            EXPECT_TRUE(right > entry.designWidth || bottom > entry.designHeight) << where;
            EXPECT_EQ(panel->width(), right > entry.designWidth ? right + 10 : entry.designWidth) << where;
            EXPECT_EQ(panel->height(), bottom > entry.designHeight ? bottom + 29 : entry.designHeight) << where;
        }
    }
    EXPECT_EQ(joined, 64);
    for (auto [id, width, height] : {std::tuple{962, 549, 326}, std::tuple{1509, 589, 353}}) {
        CPDialog dialog(id, 0, nullptr, 1, 2);
        EXPECT_EQ(Panel(dialog)->width(), width) << id;
        EXPECT_EQ(Panel(dialog)->height(), height) << id;
    }
}

// No stop of Tab of any dialog reads as a text or an unnamed filler: its labels, pictures and boxes are read where
// they stand.
TEST_F(QLMCocoaDialogsBuild, NoDialogHasATextAmongItsStopsOfTab)
{
    int walked = 0;
    for (const QLMDialogTableEntry& entry : tables.Entries()) {
        CPDialog dialog(entry.id, 0, nullptr, 1, 2);
        dialog.Show();
        QWidget* panel = Panel(dialog);
        QStringList texts;
        for (QWidget* w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain()) {
            if (w->window() != panel || !w->isVisibleTo(panel) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
                w->focusProxy() || qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
            const QAccessible::Role role = node ? node->role() : QAccessible::NoRole;
            if (role == QAccessible::StaticText || role == QAccessible::Client || role == QAccessible::Pane ||
                role == QAccessible::Grouping || role == QAccessible::Graphic || role == QAccessible::NoRole)
                texts << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                       node ? node->text(QAccessible::Name) : QString());
        }
        EXPECT_TRUE(texts.isEmpty()) << "dialog " << entry.id << ": " << texts.join(QStringLiteral(", ")).toStdString();
        ++walked;
    }
    EXPECT_EQ(walked, int(tables.Entries().size()));
}

TEST_F(QLMCocoaDialogsBuild, TheAlertsButtonAndTextStandWhereTheScalesPutThem)
{
    CPDialog dialog(900, 0, nullptr, 1, 2);
    const QRect ok = GeometryAt(dialog, 1);
    EXPECT_EQ(ok.left(), 315);
    EXPECT_EQ(ok.right() + 1, 425);
    EXPECT_EQ(ok.top(), 98);
    EXPECT_EQ(ok.height(), 32);
    EXPECT_EQ(GeometryAt(dialog, 2).top(), 16);
    EXPECT_EQ(WidgetAt(dialog, 3), nullptr);
}

TEST_F(QLMCocoaDialogsBuild, TheOperationFormJoinsItsNineComboBoxes)
{
    CPDialog dialog(1201, 0, nullptr, 1, 2);
    for (int16_t combo : {13, 21, 28, 35, 38, 41, 44, 47, 50})
        EXPECT_EQ(dialog.GetItemType(combo), kItemTypeComboItem) << combo;
    for (int16_t arrow : {14, 22, 29, 36, 39, 42, 45, 48, 51})
        EXPECT_EQ(dialog.GetPlatformItem(arrow), nullptr) << arrow;
    for (int16_t user : {33, 52, 59, 60, 61, 62, 63, 64})
        EXPECT_EQ(dialog.GetItemType(user), kItemTypeUserItem) << user;
    const QRect direction = GeometryAt(dialog, 13);
    EXPECT_EQ(direction.left(), 162);
    EXPECT_EQ(direction.right() + 1, 253);
    EXPECT_EQ(direction.top(), 52);
    EXPECT_EQ(direction.height(), 28);
    // The opener narrows the window by 59 and 60 as built, onto 60's left edge.
    int16_t width, height;
    dialog.GetSize(width, height);
    const int narrowed = width - GeometryAt(dialog, 59).width() - GeometryAt(dialog, 60).width() + 4;
    EXPECT_EQ(GeometryAt(dialog, 59).width(), 320);
    EXPECT_EQ(GeometryAt(dialog, 60).width(), 24);
    EXPECT_EQ(narrowed, 543);
    EXPECT_EQ(narrowed, GeometryAt(dialog, 60).left());
    // Without VAT the opener moves the rows up by this much.
    EXPECT_EQ(dialog.GetItemVOffset(20, 27), 36);

    CPDialog sub(1202, 0, nullptr, 1, 2);
    std::vector<int16_t> combos;
    for (int16_t i = 1; i <= sub.CountItems(); ++i)
        if (sub.GetItemType(i) == kItemTypeComboItem)
            combos.push_back(i);
    EXPECT_EQ(combos, (std::vector<int16_t>{8, 14, 22, 25, 28, 31, 34}));
}

TEST_F(QLMCocoaDialogsBuild, ItemsThatConversionLeavesAlone)
{
    CPDialog settle(1300, 0, nullptr, 1, 2);
    EXPECT_EQ(settle.GetItemType(7), kItemTypeComboItem);
    EXPECT_EQ(settle.GetItemType(8), kItemTypeStaticText);
    // Its own right edge, not the empty text's beside it.
    EXPECT_EQ(GeometryAt(settle, 7).right() + 1, 209);
    CPDialog chooser(908, 0, nullptr, 1, 2);
    EXPECT_EQ(chooser.GetItemType(8), kItemTypeUserItem);
}

TEST_F(QLMCocoaDialogsBuild, TheImportDialogHasASlotBeyondItsItemsAndNoMore)
{
    CPDialog dialog(961, 0, nullptr, 1, 2);
    EXPECT_NO_THROW(CPDialogItem(dialog, 15));
    try {
        CPDialogItem beyond(dialog, 16);
        ADD_FAILURE() << "index 16 was accepted";
    } catch (const CPException& error) {
        EXPECT_EQ(error.GetCode(), kCPErrIndexOutOfRange);
    }
}

TEST_F(QLMCocoaDialogsBuild, ThePrintDialogsMoveButtonsStandBetweenItsLists)
{
    CPDialog dialog(962, 0, nullptr, 1, 2);
    QWidget* panel = Panel(dialog);
    EXPECT_EQ(panel->width(), 549);
    EXPECT_EQ(panel->height(), 326);
    const char* titles[] = {">", ">>", "<", "<<"};
    for (int16_t button = 5; button <= 8; ++button) {
        auto* push = qobject_cast<QAbstractButton*>(WidgetAt(dialog, button));
        ASSERT_NE(push, nullptr) << button;
        EXPECT_EQ(push->text().toStdString(), titles[button - 5]);
        const QRect r = push->geometry();
        EXPECT_GE(r.left(), GeometryAt(dialog, 4).right() + 1) << button;
        EXPECT_LE(r.right() + 1, GeometryAt(dialog, 10).left()) << button;
        for (int16_t other = 1; other <= dialog.CountItems(); ++other) {
            if (other == button || !WidgetAt(dialog, other))
                continue;
            EXPECT_FALSE(r.intersects(GeometryAt(dialog, other))) << button << " over " << other;
        }
    }
    // Each label over its own list.
    EXPECT_EQ(GeometryAt(dialog, 3).left(), GeometryAt(dialog, 4).left() + 2);
    EXPECT_GE(GeometryAt(dialog, 9).left(), GeometryAt(dialog, 10).left());
    EXPECT_TRUE(GeometryAt(dialog, 13).isEmpty());
    EXPECT_TRUE(GeometryAt(dialog, 14).isEmpty());
}

// Every button of every dialog, a check box or a radio button as a push button, draws its title whole inside itself at
// the size the dialog draws it, in its font; given a title longer than its room (a caller retitling it), it draws the
// title's start ending with "…", where the edges cut it before, and a reader reads it whole.
TEST_F(QLMCocoaDialogsBuild, EveryButtonDrawsItsTitleWholeOrEndingWithAnEllipsis)
{
    int walked = 0;
    for (const QLMDialogTableEntry& entry : tables.Entries()) {
        CPDialog dialog(entry.id, 0, nullptr, 1, 2);
        dialog.Show();
        for (int16_t index = 1; index <= dialog.CountItems(); ++index) {
            auto* button = qobject_cast<QAbstractButton*>(WidgetAt(dialog, index));
            if (!button || button->text().isEmpty())
                continue;
            const std::string at = "dialog " + std::to_string(entry.id) + " item " + std::to_string(index) + " \"" +
                                   button->text().toStdString() + "\"";
            EXPECT_EQ(QLMCutTitleFault(*button, false).toStdString(), "") << at;
            std::string longer = CPQtFromTitle(button->text());
            while (button->fontMetrics().horizontalAdvance(CPQtFromUTF8(longer)) <= button->width())
                longer += " de la banque, de l'exercice et du groupe";
            dialog.GetPlatformItem(index)->SetTitle(longer);
            EXPECT_EQ(QLMCutTitleFault(*button, true).toStdString(), "") << at;
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
            EXPECT_EQ(reader ? CPQtToUTF8(reader->text(QAccessible::Name)) : "", longer) << at;
            ++walked;
        }
    }
    EXPECT_GT(walked, 290);
}

// The titles the program gives dialog buttons once built, each drawn whole in its button: the export and import
// dialogs' default button named after the action ("Copier", "Coller", "Exporter"), the choosers' cancel button
// ("À la saisie"), the entry's "Gratuit", the invoice's "Opération générée sur le compte bancaire", the page setup's
// subtotal by the longest column name, the selection's "et" and "ou".
TEST_F(QLMCocoaDialogsBuild, TheTitlesGivenToButtonsWhileRunningAreDrawnWhole)
{
    const std::tuple<int32_t, int16_t, const char*> titles[] = {
        {960, 1, "Exporter"}, {960, 1, "Copier"}, {961, 1, "Coller"}, {907, 2, "À la saisie"}, {908, 2, "À la saisie"},
        {1201, 18, "Gratuit"}, {1504, 70, "Opération générée sur le compte bancaire"},
        {1306, 4, "Sous-total par Date de modification"}, {1306, 5, "Sous-total par Quantité de titres"},
        {1001, 11, "et"}, {1001, 11, "ou"}};
    for (const auto& [id, index, title] : titles) {
        CPDialog dialog(id, 0, nullptr, 1, 2);
        dialog.Show();
        auto* button = qobject_cast<QAbstractButton*>(WidgetAt(dialog, index));
        ASSERT_NE(button, nullptr) << id << " item " << index;
        dialog.GetPlatformItem(index)->SetTitle(title);
        EXPECT_EQ(QLMCutTitleFault(*button, false).toStdString(), "") << id << " item " << index << " " << title;
    }
}
