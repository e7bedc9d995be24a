/*
 * Drives the real period, comparison, caption and currency controls over recording peers, then
 * reads back what each control gave its peer and which commands reached the handler. A factory
 * remembers the last peer made of a kind, so a test takes its reference just after building the
 * control it belongs to. Input goes in two ways: through the control's own methods, and through
 * ActionFromPeer, which stands for the user's press. Segments count from 1 in the control but from
 * 0 in the peer's list and its selected field, so segment 5 is index 4.
 */
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPeriod.h"
#include "core/CPUnicode.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "tests/ui/CPMeasuringFactory_T.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPPlatformValues.h"

#include <gtest/gtest.h>

namespace {

// The controls are not handed this factory, yet their peers come from it, so it has to exist
// before a control is built.
struct DisplayControls : ::testing::Test {
    CPRecordingFactory factory;
    CPRecordingSupervisor handler;
};

TEST_F(DisplayControls, PeriodLengthsSelectTheirSegmentAndTheArrowsKeepIt)
{
    QLMPeriodSegmentedControl control(&handler, nullptr, nullptr, 1, 0, 0, 100, 24, 0);
    CPRecordingSegments& peer = *factory.lastSegments;
    // The control sets its own width: 100 was passed in above.
    EXPECT_EQ(control.GetWidth(), 260);
    ASSERT_EQ(peer.segments.size(), 8u);
    EXPECT_EQ(peer.segments[0].image, "vtb_nav_previous.png");
    EXPECT_EQ(peer.segments[7].image, "vtb_nav_next.png");
    const std::vector<std::pair<std::string, CPCommandID>> labels = {
        {"3", 9110}, {"6", 9111}, {"9", 9112}, {"12", 9113}, {"24", 9114}, {"...", 9106}};
    // The labels leave out the previous arrow at index 0, hence i + 1: "3" is index 1, which is
    // segment 2.
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(peer.segments[i + 1].label, labels[i].first);
        EXPECT_EQ(peer.segments[i + 1].tag, labels[i].second);
    }
    EXPECT_EQ(peer.segments[0].tag, 9108);
    EXPECT_EQ(peer.segments[7].tag, 9109);
    EXPECT_EQ(peer.segments[0].tip, "Période précédente");
    EXPECT_EQ(peer.segments[7].tip, "Période suivante");

    // 18 and 1 match no segment and fall on "...", segment 7. 12 comes last on purpose: it leaves
    // segment 5 remembered, which the steps after the loop start from.
    const std::pair<int32_t, int16_t> months[] = {{3, 2}, {6, 3}, {9, 4}, {24, 6}, {18, 7}, {1, 7}, {12, 5}};
    for (auto [length, segment] : months) {
        control.SelectMonths(length);
        EXPECT_EQ(control.GetSelectedSegment(), segment) << length;
        EXPECT_EQ(control.GetRememberedSegment(), segment) << length;
    }
    // Moved onto by the arrows, "..." asks no length in a window and leaves the length chosen; pressed, it asks.
    const size_t sent = handler.done.size();
    // With moving set, the same call that otherwise sends 9106 sends nothing and puts segment 5
    // back.
    peer.moving = true;
    control.ActionFromPeer(7);
    peer.moving = false;
    EXPECT_EQ(handler.done.size(), sent);
    EXPECT_EQ(control.GetSelectedSegment(), 5);
    control.ActionFromPeer(7);
    EXPECT_EQ(handler.done.back(), 9106);
    control.SelectMonths(12);
    control.ActionFromPeer(8);
    EXPECT_EQ(handler.done.back(), 9109);
    EXPECT_EQ(control.GetSelectedSegment(), 5) << "the next arrow leaves 12 months selected";
    // Set by hand, as a real press would have moved the peer's selection before reporting it;
    // otherwise segment 5 would still be selected and the check would prove nothing.
    peer.selected = 0;
    control.ActionFromPeer(1);
    EXPECT_EQ(handler.done.back(), 9108);
    EXPECT_EQ(control.GetSelectedSegment(), 5);
    // A length pressed whose display does not take it (the count asked, not given): the length shown comes back.
    for (int16_t segment : {2, 7}) {
        // The recording handler notes the command but never calls SelectMonths, so the control
        // must go back to segment 5 by itself.
        peer.selected = segment - 1;
        control.ActionFromPeer(segment);
        EXPECT_EQ(control.GetSelectedSegment(), 5) << segment;
    }
    // Selected again while another segment is pressed, the length shows.
    peer.selected = 6;
    // 12 is already the remembered length, so the control may not skip the call as unchanged: the
    // peer is showing index 6 and has to be moved back.
    control.SelectMonths(12);
    EXPECT_EQ(control.GetSelectedSegment(), 5);
}

TEST_F(DisplayControls, ComparisonSegmentsAndThePeriodCaption)
{
    QLMBilanLinesSegmentedControl lines(&handler, nullptr, nullptr, 1, 0, 0, 100, 24, 0, 0);
    CPRecordingSegments& peer = *factory.lastSegments;
    EXPECT_EQ(lines.GetWidth(), 260);
    const char* labels[] = {"N", "+/-", "?/•/√", "N/N-1", "N/N-2"};
    ASSERT_EQ(peer.segments.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(peer.segments[i].label, labels[i]);
        EXPECT_EQ(peer.segments[i].tag, CPCommandID(9100 + i));
    }

    CPPeriod period(CPMakeDate(1, 1, 2026), CPMakeDate(31, 12, 2026));
    Str255 none = {0};
    CPMainWindowPeriodStaticText caption(period, &handler, nullptr, 0, nullptr, nullptr, 2, 0, 0, 300, 18, 0, none);
    CPRecordingLabel& label = *factory.lastLabel;
    // The expected grey goes through the same conversion as the control's, so the doubles can be
    // compared exactly. The colour is already set before the first UpdateText.
    const double grey = CPColorComponentToPlatform(0x5555);
    EXPECT_EQ(label.color, (std::vector<double>{grey, grey, grey}));
    caption.UpdateText();
    Str255 start;
    Str255 end;
    EXPECT_EQ(label.title, "Période du " + CPPStringToUTF8String(CPDateToPString(period.GetStart(), start)) + " au " +
                               CPPStringToUTF8String(CPDateToPString(period.GetEnd(), end)));
    // The caption keeps hold of the caller's period: the new end is not passed again, yet
    // UpdateText shows it. The period must therefore outlive the caption.
    period.SetEnd(CPMakeDate(30, 6, 2026));
    caption.UpdateText();
    EXPECT_NE(label.title.find(CPPStringToUTF8String(CPDateToPString(period.GetEnd(), end))), std::string::npos)
        << "the caption follows the period";
}

// A caption shows its period whole where it can, its two dates alone where only they fit, and a date its room cannot
// hold at its smallest size cut at its end with "…", never "#", which says a figure. The room its dates need whole
// is what it asks of its strip.
TEST(PeriodCaption, ADateIsShownWholeOrCutWithAnEllipsis)
{
    CPMeasuringFactory_T<CPRecordingFactory> factory;
    const CPPeriod period(CPMakeDate(1, 1, 2026), CPMakeDate(31, 12, 2026));
    Str255 none = {0};
    struct Case {
        int16_t width;
        std::string shown;
    };
    // 60 is exactly the least width checked below (8 * 7 + 4), the narrowest room that holds both
    // dates whole; at 59 both are cut, and at 11 only the ellipses remain.
    for (const Case& c : {Case{300, "Période du 01/01/26 au 31/12/26"}, Case{60, "01/01/26 31/12/26"},
                          Case{59, "01/01/… 31/12/…"}, Case{30, "01… 31…"}, Case{11, "… …"}}) {
        CPMainWindowPeriodStaticText caption(period, nullptr, nullptr, 0, nullptr, nullptr, 2, 0, 0, c.width, 30, 0,
                                             none);
        // The same for every case, since it depends on the dates and not on the width given.
        EXPECT_EQ(caption.GetLeastWidth(), 8 * 7 + 4);
        caption.UpdateText();
        EXPECT_EQ(factory.lastLabel->title, c.shown) << c.width;
    }
}

TEST_F(DisplayControls, WithoutAGroupTheCurrencyPopUpIsEmpty)
{
    // The first argument is the group: with null the control must still build, and simply adds no
    // item.
    QLMDevisesPopUpButton popUp(nullptr, &handler, nullptr, kQLMCurrencyCommand, nullptr, nullptr, 9, 0, 0,
                                QLMDevisesPopUpButton::kWidth, 22, 0);
    EXPECT_EQ(popUp.CountItems(), 0);
}

} // namespace
