/*
 * Builds a Qt chart view from a graph model and keeps the two in step. Rebuild throws the platform
 * view away and creates a new one for the current type, adding its records in model order;
 * selection depends on that order to turn a record index into an item number. Messages from the
 * model queue a single rebuild, while a change of type rebuilds at once. Clicks travel the other
 * way, from the chart notification through the controller to HandleChangeDate, which reads the
 * flags left in the records and broadcasts the selection.
 */
#include "ui/platform/CocoaGraphView.h"

#include "core/CPUnicode.h"
#include "ui/CPGraphicEnv.h"
#include "ui/platform/CocoaViewController.h"
#include "ui/platform/camembert.h"
#include "ui/platform/graphicChartsView.h"
#include "ui/platform/graphicClassicalView.h"

#include <QTimer>

#include <cmath>

namespace {

QString Text(ConstStringPtr p)
{
    return QString::fromStdString(CPPStringToUTF8String(p));
}

// A model colour: each component over 65536, alpha 0.8.
QColor PlatformColor(const RGBColor& c)
{
    // A component of 32768 gives 0.5, and the largest, 65535, stays just under 1, so the result
    // keeps within the range fromRgbF accepts.
    return QColor::fromRgbF(float(c.red / 65536.0), float(c.green / 65536.0), float(c.blue / 65536.0), 0.8f);
}

} // namespace

CocoaGraphViewController::CocoaGraphViewController(CocoaGraphView* view) : _graphView(view)
{
    CPChartNotificationCenter().AddListener(this);
}

CocoaGraphViewController::~CocoaGraphViewController()
{
    StopListening();
}

void CocoaGraphViewController::ListenToMessage(CPBroadcaster*, OSType code, int32_t, void* data)
{
    if (code != kCPChartNotificationMessage || !data)
        return;
    // The message code alone says what data points to, so the cast must stay behind the check
    // above.
    const auto* note = static_cast<const CPChartNotification*>(data);
    // Only the clicks in this bridge's own platform view select here.
    if (std::string_view(note->name) == kVOZDateChange && note->sender &&
        note->sender == _graphView->GetPlatformView())
        _graphView->HandleChangeDate();
}

CocoaGraphView::CocoaGraphView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent, int32_t id,
                               int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPAbstractGraphView(graph, window, parent, id, left, top, width, height, autoresize),
      controller(std::make_unique<CocoaGraphViewController>(this))
{
    graph->AddListener(this);
}

CocoaGraphView::~CocoaGraphView()
{
    // The listeners go before the platform view, so that no notification or model message reaches
    // a bridge that is half taken down.
    controller.reset();
    StopListening();
    fPlatformView.reset();
}

void CocoaGraphView::Rebuild()
{
    // Cleared first: a timer still queued from a model message then finds nothing pending and does
    // not rebuild a second time.
    fRebuildPending = false;
    ++fRebuildCount;
    // Without a peer there is no host: the chart is then built without a parent, sized from the
    // pane's bounds, and not shown.
    auto* peer = dynamic_cast<CocoaViewController*>(GetNSView());
    QWidget* host = peer ? peer->ContentWidget() : nullptr;
    Rect bounds;
    GetBounds(bounds);
    const int width = host ? host->width() : bounds.Width();
    const int height = host ? host->height() : bounds.Height();
    CPGraph& graph = *GetGraph();
    const int16_t n = graph.GetSeriesCount(), m = graph.GetItemCount();

    // The old records go with the old view, so pointers or references into elements() do not
    // survive a rebuild.
    fPlatformView.reset();
    chartMarginLeft = chartMarginRight = chartMarginTop = chartMarginBottom = 100;
    // A type above 5 has no chart. The platform view stays null, which is why the other methods
    // test it before use.
    if (fGraphicType > 5)
        return;
    // Types 0 to 3 share one class and differ in the switches set below; 4 and 5 have classes of
    // their own.
    if (fGraphicType <= 3) {
        auto view = std::make_unique<graphicClassicalView>(host);
        view->resetGraph();
        view->setFont(QStringLiteral("Lucida Grande"));
        switch (fGraphicType) {
        case 0:
            view->setGraphic3D(false), view->setLine(true), view->setGraphic2D(true);
            view->setGraphic2D_Pointe(false), view->setShadow(true);
            break;
        case 1:
            view->setGraphic2D_Pointe(false), view->setGraphic3D(true), view->setLine(false), view->setShadow(true);
            break;
        case 2:
            view->setGraphic3D(false), view->setLine(true), view->setGraphic2D(false);
            view->setGraphic2D_Pointe(true), view->setShadow(false), view->setShadow(true);
            break;
        default:
            view->setGraphic3D(false), view->setLine(false), view->setGraphic2D(false);
            view->setGraphic2D_Pointe(true), view->setShadow(true), view->setShadow(true);
            break;
        }
        view->setProfondeur(50);
        view->setDecrochage(20);
        fPlatformView = std::move(view);
    } else if (fGraphicType == 4) {
        auto view = std::make_unique<graphicChartsView>(host);
        view->resetGraph();
        view->setFont(QStringLiteral("Lucida Grande"));
        view->setProfondeur(50);
        view->setDecrochage(20);
        fPlatformView = std::move(view);
    } else {
        fPlatformView = std::make_unique<camembert>(host);
        fPlatformView->resetGraph();
    }
    graphicBaseView& view = *fPlatformView;
    view.setGeometry(0, 0, width, height);
    if (host)
        view.show();

    // Series are numbered from 1 as in the model, so slot 0 of these arrays stays unused and three
    // series fill slots 1 to 3.
    double total[4] = {0, 0, 0, 0};
    if (n >= 1 && n <= 3)
        for (int16_t k = n; k >= 1; --k) {
            unsigned char name[256] = {0};
            graph.GetSerieName(k, name);
            RGBColor color;
            graph.GetSerieColor(k, color);
            if (k == 3)
                view.setTitle3(Text(name)), view.setColor3(PlatformColor(color));
            else if (k == 2)
                view.setTitle2(Text(name)), view.setColor2(PlatformColor(color));
            else
                view.setTitle(Text(name)), view.setColor(PlatformColor(color));
            total[k] = graph.GetSerieTotal(k, true);
        }
    // With no series, or more than three, the view stays in place but empty, since the arrays and
    // the record factories go no further than three.
    if (n < 1 || n > 3)
        return;
    // Sum of the absolute values already laid out in the pie, per series; it gives the angle where
    // the next slice starts.
    double running[4] = {0, 0, 0, 0};
    for (int16_t i = 1; i <= m; ++i) {
        unsigned char label[256] = {0};
        graph.GetLabel(i, label);
        const QString name = Text(label);
        double value[4] = {0, 0, 0, 0};
        QColor color[4];
        for (int16_t k = 1; k <= n; ++k) {
            RGBColor c;
            graph.GetItem(k, i, value[k], c);
            color[k] = PlatformColor(c);
        }
        std::unique_ptr<graphicElementsCharts> record;
        if (fGraphicType <= 4) {
            if (n == 1)
                record = graphicElementsCharts::createOneBar(name, float(value[1]), color[1]);
            else {
                // With several series each bar gets its own name: label "North" and subtitle
                // "Plan" give "North (Plan)", cut to 255 characters. An empty subtitle leaves the
                // plain label.
                QString names[4];
                for (int16_t k = 1; k <= n; ++k) {
                    unsigned char subtitle[256] = {0};
                    graph.GetSerieSubtitle(k, subtitle);
                    names[k] = name;
                    if (subtitle[0])
                        names[k] = (name + QStringLiteral(" (") + Text(subtitle) + QStringLiteral(")")).left(255);
                }
                record = n == 2 ? graphicElementsCharts::createTwoBars(names[1], names[2], float(value[1]), color[1],
                                                                       float(value[2]), color[2])
                                : graphicElementsCharts::createThreeBars(names[1], names[2], names[3],
                                                                         float(value[1]), color[1], float(value[2]),
                                                                         color[2], float(value[3]), color[3]);
            }
            // The sign is dropped: a value of -30 against a total of 120 shows as 25 percent. A
            // zero total gives 0 instead of a division by zero.
            for (int16_t k = 1; k <= n; ++k)
                record->pourcentage[k] = total[k] == 0 ? 0 : float(std::fabs(value[k]) * 100 / total[k]);
        } else {
            // The angles divide by the totals, so each series needs a positive one. The totals do
            // not change during the loop: either all items get a slice or none does, and record
            // positions still match item numbers.
            bool positive = true;
            for (int16_t k = 1; k <= n; ++k)
                positive = positive && total[k] > 0;
            if (!positive)
                continue;
            // A slice takes its colour from the item's place in the chart palette, not from the
            // model, because one slice colour serves all the series. It is opaque, unlike
            // PlatformColor.
            RGBColor palette;
            CPGetChartColor(i, palette);
            const QColor colour = QColor::fromRgbF(float(palette.red / 65536.0), float(palette.green / 65536.0),
                                                   float(palette.blue / 65536.0));
            // Angles are in radians, from the sum before the item to the sum after it. For values
            // 1 and 3 with a total of 4, the first slice runs from 0 to pi/2 and the second from
            // pi/2 to 2 pi.
            float a[4], b[4], v[4];
            for (int16_t k = 1; k <= n; ++k) {
                v[k] = float(std::fabs(value[k]));
                a[k] = float(running[k] * 2 * M_PI / total[k]);
                b[k] = float((running[k] + v[k]) * 2 * M_PI / total[k]);
                running[k] += v[k];
            }
            std::unique_ptr<graphicElementsCamemberts> slice;
            if (n == 1)
                slice = graphicElementsCamemberts::createOnePortion(name, v[1], colour, a[1], b[1], 0, 0, 0);
            else if (n == 2)
                slice = graphicElementsCamemberts::createTwoPortion(name, name, v[1], v[2], a[1], b[1], a[2], b[2],
                                                                    colour);
            else
                slice = graphicElementsCamemberts::createThreePortion(name, name, name, v[1], v[2], v[3], a[1], b[1],
                                                                      a[2], b[2], a[3], b[3], colour);
            for (int16_t k = 1; k <= n; ++k)
                slice->pourcentage[k] = float(v[k] * 100 / total[k]);
            record = std::move(slice);
        }
        record->precision = 0;
        // Item i lands at index i - 1 of elements(); SelectItem and HandleChangeDate convert on
        // that basis.
        view.addElement(std::move(record));
    }
}

void CocoaGraphView::SetGraphicType(CPGraphicType type)
{
    // The type is stored before Rebuild reads it, and the broadcast comes last, so listeners find
    // the new chart already in place.
    fGraphicType = type;
    Rebuild();
    BroadcastMessage(kCPGraphViewMessage, 1, &fGraphicType);
}

void CocoaGraphView::SetShowValue(bool show)
{
    // The flag is held by the platform view and not by the bridge; Rebuild does not copy it to the
    // new view.
    if (fPlatformView)
        fPlatformView->setDisplayValues(show);
}

bool CocoaGraphView::GetShowValue() const
{
    return fPlatformView && fPlatformView->displayValues();
}

void CocoaGraphView::SetShowPerCent(bool show)
{
    if (fPlatformView)
        fPlatformView->setPourcentages(show);
}

bool CocoaGraphView::GetShowPerCent() const
{
    return fPlatformView && fPlatformView->pourcentages();
}

void CocoaGraphView::SelectItem(int16_t serie, int16_t item)
{
    // Items count from 1, so item 3 is elements()[2]. A number outside the records is ignored
    // without a broadcast.
    if (!fPlatformView || item <= 0 || size_t(item) > fPlatformView->elements().size())
        return;
    fPlatformView->selectElement(fPlatformView->elements()[size_t(item - 1)].get(), serie);
    // The message carries a pointer to this local array, so a listener must copy the numbers if it
    // needs them later.
    int16_t data[2] = {serie, item};
    BroadcastMessage(kCPGraphViewMessage, 3, data);
}

void CocoaGraphView::ClearSelection()
{
    // Unlike SelectItem, this sends no message to the listeners.
    if (fPlatformView)
        fPlatformView->selectElement(nullptr, 0);
}

void CocoaGraphView::OpenItem(int16_t serie, int16_t item)
{
    GetGraph()->OpenItem(serie, item);
}

void CocoaGraphView::HandleChangeDate()
{
    if (!fPlatformView)
        return;
    auto& records = fPlatformView->elements();
    for (size_t i = 0; i < records.size(); ++i) {
        graphicElementsCharts& e = *records[i];
        for (int16_t serie = 1; serie <= 3; ++serie)
            if (e.select[serie]) {
                // Read into a local before the count is reset and before SelectItem runs. A
                // listener of that broadcast may cause a rebuild, which deletes the records, so
                // neither e nor records is touched afterwards.
                const bool open = e.nbOfClicks == 2;
                // The click is taken: a later notification does not open it again.
                e.nbOfClicks = 0;
                SelectItem(serie, int16_t(i + 1));
                if (open)
                    OpenItem(serie, int16_t(i + 1));
                // One notification makes one selection: for select[2] set in the first record,
                // SelectItem(2, 1) runs and further flags are not looked at.
                return;
            }
    }
}

void CocoaGraphView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t number, void*)
{
    if (broadcaster != GetGraph() || code != kCPGraphMessage || number < 1 || number > 6 || fRebuildPending)
        return;
    // A model filled value by value rebuilds once, on the next turn of the event loop.
    fRebuildPending = true;
    // With fContext as the receiver, Qt drops the timer once that object is destroyed, so the
    // captured pointer is not used after the bridge is gone.
    QTimer::singleShot(0, &fContext, [this] {
        if (fRebuildPending)
            Rebuild();
    });
}

bool CocoaGraphView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Set even for a command that is not handled here; the return value tells whether the two
    // answers count.
    enabled = true;
    if (command >= kCPCommandGraphFirstType && command <= kCPCommandGraphLastType)
        marked = fGraphicType == command - kCPCommandGraphFirstType;
    else if (command == kCPCommandGraphGrid)
        marked = false;
    else if (command == kCPCommandGraphLegend || command == kCPCommandGraphValueTable)
        marked = true;
    else if (command == kCPCommandGraphColorMode)
        marked = fGraphicType == 5;
    else if (command == kCPCommandGraphShowValue)
        marked = GetShowValue();
    else if (command == kCPCommandGraphPerCent) {
        // Percentages can be switched only while the values are shown.
        enabled = GetShowValue();
        marked = GetShowPerCent();
    } else
        return false;
    return true;
}

bool CocoaGraphView::DoCommand(CPCommandID command)
{
    // The offset from the first type command is the chart type itself, the same mapping
    // GetCommandStatus uses for the mark.
    if (command >= kCPCommandGraphFirstType && command <= kCPCommandGraphLastType)
        SetGraphicType(CPGraphicType(command - kCPCommandGraphFirstType));
    else if (command == kCPCommandGraphShowValue)
        SetShowValue(!GetShowValue());
    else if (command == kCPCommandGraphPerCent)
        SetShowPerCent(!GetShowPerCent());
    else if (command < kCPCommandGraphGrid || command > kCPCommandGraphPerCent)
        return false;
    // Commands from the grid to the percentage that have no branch above also end here: they count
    // as handled but change nothing.
    return true;
}

void CocoaGraphView::FrameChanged(int16_t width, int16_t height)
{
    CPAbstractGraphView::FrameChanged(width, height);
    if (fPlatformView)
        fPlatformView->setGeometry(0, 0, width, height);
}

void CocoaGraphView::Draw(CPGraphicEnv& env, const Rect& area)
{
    // The context is taken to be a QPainter without a check of its type. On screen the widget
    // paints itself, so drawing here is limited to printing.
    auto* painter = static_cast<QPainter*>(env.GetPlatformContext());
    if (!painter || !fPlatformView || !IsPrinting())
        return;
    fPlatformView->renderInto(*painter, QRectF(area.left, area.top, area.Width(), area.Height()));
}
