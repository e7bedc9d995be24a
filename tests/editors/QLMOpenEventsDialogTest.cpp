// The due events dialog: the three buttons on linked occurrences, their
// states as the rows show them, and "Plus-tard" keeping the marks.
#include "editors/QLMOpenEventsDialog.h"

#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogListItem.h"

#include <QApplication>
#include <QImage>
#include <QListView>

namespace file_qlm_open_events_dialog_test {

namespace {

using EventsDialog = QLMScripted<QLMOpenEventsDialog>;

class QLMOpenEventsDialogTest : public QLMEntryDialogTest {
protected:
    // Three occurrences of one automatic operation, then another one.
    static QLMOpenEvents ThreeLinked()
    {
        QLMOpenEvents events;
        for (int i = 0; i < 4; ++i) {
            QLMOpenEvent event;
            event.kind = kQLMEventAuto;
            event.action = kQLMEventCreateEngage;
            event.sourceId = i < 3 ? 7 : 8;
            event.repeat = i > 0 && i < 3;
            event.date = CPMakeDate(int16_t(5 + i), 1, 2026);
            CPSetPString(event.label, i < 3 ? "Loyer" : "Assurance");
            events.AddItem(event);
        }
        return events;
    }

    static std::vector<std::string> States(const QLMOpenEvents& events)
    {
        std::vector<std::string> states;
        for (uint32_t i = 1; i <= events.GetCount(); ++i) {
            QLMOpenEvent event;
            events.GetItem(i, event);
            Str255 text;
            states.emplace_back(CPPStringView(QLMOpenEventsListItem::GetStateText(event, text)));
        }
        return states;
    }

    static int16_t Select(CPDialog& d, int16_t row, int16_t button)
    {
        auto* list = static_cast<CPDialogListItem*>(d.GetItem(3));
        list->SelectOnlyRow(row);
        return button;
    }
};

} // namespace

TEST_F(QLMOpenEventsDialogTest, ButtonsMarkTheLinkedOccurrencesAndPlusTardKeepsTheMarks)
{
    const std::string activated = QLMMac("Activé"), postponed = QLMMac("Reporté"), deleted = QLMMac("Supprimé");
    QLMOpenEvents events = ThreeLinked();
    EventsDialog dialog;
    std::vector<std::string> afterPostpone;
    bool enabledWithout = true, enabledWith = false;
    dialog.steps = {[&](EventsDialog& d) {
                        enabledWithout = QLMEnabled(d, 4) || QLMEnabled(d, 5) || QLMEnabled(d, 6);
                        return Select(d, 0, 4);
                    },
                    [&](EventsDialog& d) {
                        enabledWith = QLMEnabled(d, 4) && QLMEnabled(d, 5) && QLMEnabled(d, 6);
                        afterPostpone = States(events);
                        return Select(d, 2, 5);
                    },
                    [](EventsDialog&) { return int16_t(2); }};
    EXPECT_FALSE(dialog.Run(*compte, events, &entryGroup));
    EXPECT_FALSE(enabledWithout);
    EXPECT_TRUE(enabledWith);
    EXPECT_EQ(afterPostpone, (std::vector<std::string>{postponed, postponed, postponed, activated}));
    EXPECT_EQ(States(events), (std::vector<std::string>{activated, activated, deleted, activated}));

    EventsDialog confirm;
    confirm.steps = {[](EventsDialog&) { return int16_t(1); }};
    EXPECT_TRUE(confirm.Run(*compte, events, &entryGroup));
}

// A row draws its texts inside it, the accents of a capital included: the list's first row showed "Électricité" with
// the tops of its accents cut by the list's edge.
TEST_F(QLMOpenEventsDialogTest, TheRowsDrawTheirAccentsWhole)
{
    QLMOpenEvents events;
    QLMOpenEvent event;
    event.kind = kQLMEventAuto;
    event.action = kQLMEventCreateEngage;
    event.sourceId = 7;
    event.date = CPMakeDate(5, 1, 2026);
    CPSetPString(event.label, QLMMac("ÉÉÉÉÉÉÉÉ Électricité").c_str());
    events.AddItem(event);
    EventsDialog dialog;
    int top = -1, height = 0, inkAtTop = 0;
    dialog.steps = {[&](EventsDialog&) {
        for (QWidget* shown : QApplication::topLevelWidgets())
            for (QListView* list : shown->findChildren<QListView*>())
                if (list->isVisible() && list->model() && list->model()->rowCount() == 1) {
                    const QRect row = list->visualRect(list->model()->index(0, 0));
                    top = row.top();
                    height = row.height();
                    const QImage drawn = list->viewport()->grab().toImage();
                    for (int x = 0; x < drawn.width(); ++x)
                        if (qGray(drawn.pixel(x, row.top())) < 128)
                            ++inkAtTop;
                }
        return int16_t(2);
    }};
    dialog.Run(*compte, events, &entryGroup);
    ASSERT_EQ(top, 0) << "the first row at the list's top edge";
    EXPECT_GT(height, 0);
    EXPECT_EQ(inkAtTop, 0) << "ink on the row's top edge: a glyph runs past it";
}

}  // namespace file_qlm_open_events_dialog_test
