// The due events dialog: the three buttons on linked occurrences, their
// states as the rows show them, and "Plus-tard" keeping the marks.
#include "editors/QLMOpenEventsDialog.h"

#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogListItem.h"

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
            // Occurrences are linked by their source: the first three share 7, the last stands
            // alone under 8.
            event.sourceId = i < 3 ? 7 : 8;
            // True for the second and third only, the ones that follow another occurrence of the
            // same operation.
            event.repeat = i > 0 && i < 3;
            event.date = CPMakeDate(int16_t(5 + i), 1, 2026);
            CPSetPString(event.label, i < 3 ? "Loyer" : "Assurance");
            events.AddItem(event);
        }
        return events;
    }

    // Reads the states through the text function of the list's rows, so the test compares what the
    // user sees. The array counts from 1.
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

    // Rows count from 0, unlike the events array. The button is returned as the item hit, so it
    // acts on the row just selected.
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
    // Both start at the value the test rejects, so a step that never ran would fail it.
    bool enabledWithout = true, enabledWith = false;
    dialog.steps = {[&](EventsDialog& d) {
                        enabledWithout = QLMEnabled(d, 4) || QLMEnabled(d, 5) || QLMEnabled(d, 6);
                        // Only the first row is selected, but the postponement must spread to the
                        // three linked occurrences and spare the fourth.
                        return Select(d, 0, 4);
                    },
                    [&](EventsDialog& d) {
                        enabledWith = QLMEnabled(d, 4) && QLMEnabled(d, 5) && QLMEnabled(d, 6);
                        // Read while the dialog is still open: the marks go straight into the
                        // caller's events.
                        afterPostpone = States(events);
                        // Deleting the third occurrence marks that one alone; the two before it go
                        // from postponed back to activated.
                        return Select(d, 2, 5);
                    },
                    [](EventsDialog&) { return int16_t(2); }};
    // Item 2 makes Run answer false, yet the marks made before it stay in events.
    EXPECT_FALSE(dialog.Run(*compte, events, &entryGroup));
    EXPECT_FALSE(enabledWithout);
    EXPECT_TRUE(enabledWith);
    EXPECT_EQ(afterPostpone, (std::vector<std::string>{postponed, postponed, postponed, activated}));
    EXPECT_EQ(States(events), (std::vector<std::string>{activated, activated, deleted, activated}));

    EventsDialog confirm;
    // The same events, marks included, confirmed with item 1: Run answers true.
    confirm.steps = {[](EventsDialog&) { return int16_t(1); }};
    EXPECT_TRUE(confirm.Run(*compte, events, &entryGroup));
}

}  // namespace file_qlm_open_events_dialog_test
