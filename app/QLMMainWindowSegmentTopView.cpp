/*
 * Builds a strip of segments from the table rows of one class and keeps it centred over a content
 * pane. Each segment added also adds its display id to a list, and that shared order links the
 * two: a click turns a segment number into a display id for the main window, and a selection goes
 * the other way. The width the segments take with whole titles is remembered, so that the strip
 * can be narrowed with the view and widened again later.
 */
#include "app/QLMMainWindowSegmentTopView.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMSegmentBarsTable.h"
#include "core/CPUnicode.h"
#include "ui/CPImageView.h"

#include <algorithm>

namespace {
constexpr int16_t kSegmentsWidth = 500;
constexpr int16_t kEdgeWidth = 2;
const unsigned char kBack[] = "\x22" "topOfViewSegmentedControl_back.png";
const unsigned char kEdge[] = "\x22" "topOfViewSegmentedControl_left.png";
} // namespace

// Returns the first unbroken run of rows with that class, so the rows of one class must stand
// together in the table. If rows 2 to 4 carry the class, first stops at 2, end at 5, and the span
// has 3 rows. An unknown class gives an empty span.
std::span<const QLMSegmentBarRow> QLMSegmentBar(std::string_view barClass)
{
    const std::span<const QLMSegmentBarRow> rows = QLMSegmentBarRows();
    size_t first = 0;
    while (first < rows.size() && rows[first].barClass != barClass)
        ++first;
    size_t end = first;
    while (end < rows.size() && rows[end].barClass == barClass)
        ++end;
    return rows.subspan(first, end - first);
}

void QLMMainWindowSegmentTopViewBackGround::Draw(CPGraphicEnv& env, const Rect&)
{
    CPDrawImageOverView(env, *this, kBack);
    const int16_t width = GetWidth();
    const int16_t height = GetHeight();
    // The edges are drawn after the background so that they lie over it; the same image serves
    // both sides.
    env.DrawImageNamed(kEdge, CPMakeRect(0, 0, kEdgeWidth, height));
    env.DrawImageNamed(kEdge, CPMakeRect(width - kEdgeWidth, 0, kEdgeWidth, height));
}

QLMMainWindowTopOfViewSegmentedControl::QLMMainWindowTopOfViewSegmentedControl(
    QLMMainWindowSegmentTopView& owner, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
    int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPSegmentedControl(nullptr, nullptr, window, parent, id, left, top, width, height, autoresize,
                         kCPSegmentsSelectOne, kCPTopOfViewSegments),
      fOwner(owner)
{
}

void QLMMainWindowTopOfViewSegmentedControl::HandleAction(int16_t segment) { fOwner.SegmentClicked(segment); }

QLMMainWindowSegmentTopView::QLMMainWindowSegmentTopView(QLMMainWindow& window, std::string className,
                                                         int16_t familyId, int16_t displayId, CPWindow* cpWindow,
                                                         CPPaneContainer* parent, int32_t id, int16_t left,
                                                         int16_t top, int16_t width, int16_t height,
                                                         uint64_t autoresize)
    : CPContainerView(cpWindow, parent, id, left, top, width, height, autoresize),
      fMainWindow(window),
      fClassName(std::move(className)),
      fFamilyId(familyId),
      fValue(displayId)
{
    fBackground = std::make_unique<QLMMainWindowSegmentTopViewBackGround>(cpWindow, this, 1, 0, 0, -1, kBarHeight,
                                                                          kCPWidthFollows);
    // The segments are placed inside the background pane, which is why the destructor deletes them
    // before it.
    fSegments = std::make_unique<QLMMainWindowTopOfViewSegmentedControl>(
        *this, cpWindow, fBackground.get(), 1, 0, 0, kSegmentsWidth, kBarHeight, 0);
    fContent = std::make_unique<CPContainerView>(cpWindow, this, 2, 0, kBarHeight, -1, -1,
                                                 kCPWidthFollows | kCPHeightFollows);
    // The family's segments from its class's rows; the family id itself shows the default display.
    for (const QLMSegmentBarRow& row : QLMSegmentBar(fClassName)) {
        // Each row sets the default again, so the last row of the class decides; with no rows it
        // stays 0.
        fDefault = row.defaultDisplay;
        AddSegment(row.title, row.display);
    }
    if (fValue == fFamilyId && fDefault)
        fValue = fDefault;
    SelectSegmentOf(fValue);
}

QLMMainWindowSegmentTopView::~QLMMainWindowSegmentTopView()
{
    QLMDeletePane(fContent);
    QLMDeletePane(fSegments);
    QLMDeletePane(fBackground);
}

// Segment i is entry i - 1 of fDisplayIds, so both must be added together.
void QLMMainWindowSegmentTopView::AddSegment(std::string_view title, int16_t displayId)
{
    Str255 label;
    CPUTF8StringToPString(" " + std::string(title) + "  ", label);
    fSegments->AppendSegment(label, 0, true);
    // Read before PlaceSegments can narrow the control: the constructor adds all its segments
    // first and places them afterwards.
    fWholeWidth = fSegments->GetWidth();
    fDisplayIds.push_back(displayId);
}

void QLMMainWindowSegmentTopView::SelectSegmentOf(int16_t displayId)
{
    if (displayId == fFamilyId && fDefault)
        displayId = fDefault;
    for (size_t i = 0; i < fDisplayIds.size(); ++i)
        if (fDisplayIds[i] == displayId) {
            fSegments->SelectSegment(int16_t(i + 1));
            break;
        }
    // Done even when no segment matches, since the strip needs its place in any case.
    PlaceSegments();
}

void QLMMainWindowSegmentTopView::HookFrameChanged(int16_t width, int16_t height)
{
    CPContainerView::HookFrameChanged(width, height);
    // PlaceSegments uses fSegments without a test, and it is null until the constructor has made
    // it.
    if (fSegments)
        PlaceSegments();
}

// With a whole width of 420, a view of 600 gives a strip of 420 at left 90, and a view of 300 a
// strip of 300 at left 0. Starting from fWholeWidth rather than the current width lets the strip
// grow back.
void QLMMainWindowSegmentTopView::PlaceSegments()
{
    const int16_t width = std::min(fWholeWidth, GetWidth());
    if (width != fSegments->GetWidth())
        fSegments->SizeBy(int16_t(width - fSegments->GetWidth()), 0, true);
    fSegments->MoveTo(int16_t(std::max(0, (GetWidth() - width) / 2)), 0, true);
}

int16_t QLMMainWindowSegmentTopView::GetSelectedDisplay() const
{
    const int16_t segment = fSegments->GetSelectedSegment();
    return segment >= 1 && size_t(segment) <= fDisplayIds.size() ? fDisplayIds[size_t(segment - 1)] : 0;
}

// Numbers outside the list are ignored.
void QLMMainWindowSegmentTopView::SegmentClicked(int16_t segment)
{
    if (segment < 1 || size_t(segment) > fDisplayIds.size())
        return;
    const int16_t displayId = fDisplayIds[size_t(segment - 1)];
    // Tested before the comparison with the display shown, so that a move by keys onto that
    // display does not call AskHeld.
    if (fSegments->ChosenByMove()) {
        fMainWindow.ShowDisplayMovedTo(displayId);
        return;
    }
    // Pressed again, the segment asks what its display held back.
    if (displayId == fMainWindow.GetDisplayId())
        fMainWindow.AskHeld();
    else
        fMainWindow.ShowDisplay(displayId, false);
}
