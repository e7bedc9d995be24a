/*
 * Runs a chart window from opening to closing: a split view with the chart on the left and its
 * value list on the right, set up from options read from the open group. OpenWindow builds the
 * panes and calls ApplyOptions; the destructor calls SaveOptions before it deletes them. Calls
 * into the rest of the application go through the host, whose default versions are here too.
 * Commands pass from the window's own cases to the chart view and then to the base class.
 */
#include "app/QLMGraph.h"

#include "ui/CPGraphView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPeerFactory.h"
#include "ui/CPScrollerView.h"

#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"

namespace {
// The chart menu "Graphique", placed before menu 3.
constexpr int16_t kChartMenu = 133;
constexpr int16_t kChartMenuBefore = 3;
constexpr uint32_t kChartWindowAttributes = 14;
constexpr int16_t kValueListWidth = 219;
// String list 367: "^1 - ^2", "Page ^1/^2".
constexpr int16_t kPrintBandList = 367;
constexpr int16_t kPrintHeaderFont = 3;
constexpr int16_t kPrintHeaderSize = 9;

void Delete(CPPane*& pane)
{
    if (!pane)
        return;
    pane->RemoveFromContainer();
    delete pane;
    pane = nullptr;
}

// A CPPane*& cannot bind to a pointer of a derived type, so a base copy goes to the plain
// overload. That nulls the copy alone, hence the second assignment here.
template <class T>
void Delete(T*& pane)
{
    CPPane* base = pane;
    Delete(base);
    pane = nullptr;
}
} // namespace

bool QLMGraphHost::ReadOptions(QLMGraphViewPrefs& out) const
{
    QLMUserPreferences* group = GetOpenGroup();
    if (!group)
        return false;
    group->GetGraphViewPrefs(out);
    return true;
}

bool QLMGraphHost::WriteOptions(const QLMGraphViewPrefs& record)
{
    QLMUserPreferences* group = GetOpenGroup();
    if (!group)
        return false;
    group->SetGraphViewPrefs(record);
    return true;
}

CPWindow* QLMGraphHost::MakeWindow(CPWindowOwner& owner, void*)
{
    auto* window = new CPWindow(&owner, kCPDocumentWindow, nullptr, kChartWindowAttributes, nullptr);
    window->SetMinSize(1000, 500);
    return window;
}

void QLMGraphHost::PlaceWindow(CPWindow& window, void*) { window.Center(); }

CPAbstractGraphView* QLMGraphHost::MakeChartView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent,
                                                 int32_t id, int16_t left, int16_t top, int16_t width,
                                                 int16_t height, uint64_t autoresize)
{
    // A view from the platform's factory is preferred, with the drawn view as fallback. Either way
    // the caller gets a raw pointer it owns; QLMGraph deletes it in its destructor.
    if (CPPeerFactory* peers = CPFindPeerFactory())
        if (std::unique_ptr<CPAbstractGraphView> own =
                peers->MakeChartView(graph, window, parent, id, left, top, width, height, autoresize))
            return own.release();
    return new CPGraphView(graph, window, parent, id, left, top, width, height, autoresize);
}

void QLMGraphHost::DrawPrintHeader(CPGraphicEnv& env, CPPrintPage*, const Rect& band, ConstStringPtr title)
{
    env.SetStandardColors();
    env.SetFont(kPrintHeaderFont, kPrintHeaderSize, 0, 1);
    Str255 text, date;
    CPGetIndString(kPrintBandList, 1, text);
    CPReplaceCaretParams(text, title, CPDateToLocalePString(CPGetCurrentDate(), date));
    env.DrawStringCentered(band.left, band.right, int16_t(band.bottom - 8), text);
}

void QLMGraphHost::DrawPrintFooter(CPGraphicEnv& env, CPPrintPage* page, const Rect& band)
{
    env.SetStandardColors();
    env.SetFont(kPrintHeaderFont, kPrintHeaderSize, 0, 1);
    Str255 text, number, count;
    CPGetIndString(kPrintBandList, 3, text);
    CPNumToPString(page ? page->number : 1, number);
    CPNumToPString(page && page->doc ? page->doc->GetPageCount() : 1, count);
    CPReplaceCaretParams(text, number, count);
    env.DrawStringCentered(band.left, band.right, int16_t(band.bottom - 3), text);
}

// Rect is filled in the order top, left, bottom, right. For a page from 0 to 800 the header band
// runs from 0 to 21, the footer band from 780 to 800, and DrawPage gives the chart 21 to 780.
Rect QLMGetPrintHeaderBand(const Rect& page) { return Rect{page.top, page.left, int16_t(page.top + 21), page.right}; }

Rect QLMGetPrintFooterBand(const Rect& page)
{
    return Rect{int16_t(page.bottom - 20), page.left, page.bottom, page.right};
}

QLMGraphSplitView::QLMGraphSplitView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                                     int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPSplitView(window, parent, id, left, top, width, height, autoresize, 0), fWidth(GetWidth())
{
}

void QLMGraphSplitView::HookFrameChanged(int16_t width, int16_t height)
{
    // The divider moves before the base class handles the new frame. From 1000 to 1200 wide, a
    // divider at 780 goes to 980 and the pane on its right stays 220 wide. A negative position is
    // not touched, but the new width is still recorded.
    if (width != fWidth) {
        const int32_t position = GetDividerPosition(1);
        if (position >= 0)
            SetDividerPosition(1, position + (width - fWidth));
        fWidth = width;
    }
    CPSplitView::HookFrameChanged(width, height);
}

QLMGraph::QLMGraph(void* ownerContext, CPTableView& view, int16_t, CPGraphicType, ConstStringPtr title,
                   void* framesStore, QLMGraphHost& host)
    : CPPrintableWindowOwner(ownerContext), CPTableGraph(&view), fHost(host),
      fTitle(title ? title : reinterpret_cast<ConstStringPtr>("")), fFramesStore(framesStore), fLegendHeader(this)
{
}

QLMGraph::~QLMGraph()
{
    // The options are read from the chart view, so they are saved while it still exists. In a
    // destructor the call reaches this class's SaveOptions, not an override.
    SaveOptions();
    if (fInsertedMenu) {
        CPMenuBar().RemoveMenu(fInsertedMenu);
        fInsertedMenu = 0;
    }
    // From the innermost pane outwards: the corner lies in the list, the list in its container,
    // and the container and the chart in the split view.
    Delete(fLegendCorner);
    Delete(fLegendList);
    Delete(fLegendContainer);
    Delete(fChartView);
    Delete(fSplitView);
    // The owner part kills the window only when it made it.
    DeleteDependants();
}

void QLMGraph::OpenWindow(CPWindow* window, CPPaneContainer* container)
{
    const bool own = window == nullptr;
    if (own)
        window = fHost.MakeWindow(*this, fFramesStore);
    SetWindow(window);
    SetOwnsWindow(own);
    fSplitView = new QLMGraphSplitView(window, container, 1, 0, 0, -1, -1, 48);
    // The chart ends 220 short of the right edge and the list takes 219, which leaves one point
    // between them: at a width of 1000 the chart covers 0 to 780 and the list starts at 781.
    const int16_t width = fSplitView->GetWidth();
    fChartView = fHost.MakeChartView(this, window, fSplitView, 2, 0, 0, int16_t(width - 220), -1, 48);
    fLegendContainer = new CPContainerView(window, fSplitView, 3, int16_t(width - kValueListWidth), 0,
                                           kValueListWidth, -1, 48);
    fLegendList = new CPGraphLegendListView(this, fChartView, fLegendHeader, window, fLegendContainer, 4, 0, 0, -1,
                                            -1, 48);
    fLegendCorner = new CPGraphLegendListDisplayView(this, fChartView, fLegendHeader, fLegendList, window,
                                                     fLegendList, 5, 0, 0, 16, 16, 12);
    // Needs the panes made above and comes before Show, so the window appears with the stored
    // options already applied. A window passed in by the caller gets no title, place or Show here.
    ApplyOptions();
    if (!own)
        return;
    window->SetTitle(fTitle);
    fHost.PlaceWindow(*window, fFramesStore);
    window->Show();
}

void QLMGraph::ApplyOptions()
{
    QLMGraphViewPrefs options;
    // Defaults first: with no open group ReadOptions leaves the record untouched, and the chart
    // then starts from these.
    InitQLMGraphViewPrefs(options);
    fHost.ReadOptions(options);
    fKept.Take(options);
    if (!fChartView)
        return;
    fChartView->SetGraphicType(options.Get(QLMGraphViewPrefs::type));
    fChartView->SetGraphicColor(options.Get(QLMGraphViewPrefs::color));
    fChartView->SetShowGrid(options.Get(QLMGraphViewPrefs::showGrid) != 0);
    fChartView->SetShowLegend(options.Get(QLMGraphViewPrefs::showLegend) != 0);
    fChartView->SetShowValue(options.Get(QLMGraphViewPrefs::showValue) != 0);
    fChartView->SetShowPerCent(options.Get(QLMGraphViewPrefs::showPerCent) != 0);
    fChartView->Rebuild();
    SetShowValueTable(options.Get(QLMGraphViewPrefs::showValues) != 0);
}

void QLMGraph::SaveOptions()
{
    if (!fChartView)
        return;
    // The options this chart changed, over the record as the group holds it: another chart may be open.
    QLMGraphViewPrefs options = fKept.Read();
    options.Set(QLMGraphViewPrefs::type, fChartView->GetGraphicType());
    options.Set(QLMGraphViewPrefs::color, fChartView->GetGraphicColor());
    options.Set(QLMGraphViewPrefs::showGrid, fChartView->GetShowGrid() ? 1 : 0);
    options.Set(QLMGraphViewPrefs::showLegend, fChartView->GetShowLegend() ? 1 : 0);
    options.Set(QLMGraphViewPrefs::showValues, fValueTableShown ? 1 : 0);
    options.Set(QLMGraphViewPrefs::showValue, fChartView->GetShowValue() ? 1 : 0);
    options.Set(QLMGraphViewPrefs::showPerCent, fChartView->GetShowPerCent() ? 1 : 0);
    // The group's record is read again at saving time and merged with this chart's changes. If
    // this chart changed the type and another one has stored a new colour meanwhile, the record
    // written has both. With no group open nothing is written.
    QLMGraphViewPrefs current = options;
    if (fHost.ReadOptions(current))
        fHost.WriteOptions(fKept.Over(options, current));
}

// Acts on a change of state alone, so a repeated call touches no pane. The member starts out true,
// as OpenWindow builds the list visible: applying a stored 0 collapses pane 2, a stored 1 does
// nothing.
void QLMGraph::SetShowValueTable(bool show)
{
    // The chart takes the list's place while it is hidden.
    if (fValueTableShown && !show) {
        if (fLegendCorner)
            fLegendCorner->Hide();
        if (fLegendList)
            fLegendList->Hide();
        if (fSplitView)
            fSplitView->CollapsePane(2, false);
    } else if (!fValueTableShown && show) {
        if (fSplitView)
            fSplitView->UncollapsePane(2, false);
        if (fLegendList)
            fLegendList->Show();
        if (fLegendCorner)
            fLegendCorner->Show();
    }
    fValueTableShown = show;
}

void QLMGraph::OnActivate()
{
    CPPrintableWindowOwner::OnActivate();
    // Zero stands for no menu in the bar; the test keeps a second activation from inserting it
    // again.
    if (!fInsertedMenu)
        fInsertedMenu = CPMenuBar().InsertMenu(kChartMenu, kChartMenu, kChartMenuBefore);
}

void QLMGraph::OnDeactivate()
{
    if (fInsertedMenu) {
        CPMenuBar().RemoveMenu(fInsertedMenu);
        fInsertedMenu = 0;
    }
    CPPrintableWindowOwner::OnDeactivate();
}

CPPrintPreview* QLMGraph::CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format)
{
    Str255 title = {0};
    if (CPWindow* window = GetWindow())
        window->GetTitle(title);
    return fHost.MakePrintPreview(*this, printable, format, title);
}

bool QLMGraph::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // DoCommand below tests in the same order. The two have to stay in step, or a command could be
    // enabled by one object and carried out by another.
    if (command == kQLMApplicationWindowCommand) {
        fHost.GetWindowCommandStatus(command, kQLMGraphWindowKind, enabled, marked);
        return true;
    }
    // The value list beside the chart is the window's.
    if (command == kCPCommandGraphValueTable) {
        enabled = fChartView != nullptr;
        marked = fValueTableShown;
        return true;
    }
    if (auto* handler = dynamic_cast<CPCommandHandler*>(fChartView))
        if (handler->GetCommandStatus(command, enabled, marked))
            return true;
    return CPPrintableWindowOwner::GetCommandStatus(command, enabled, marked);
}

bool QLMGraph::DoCommand(CPCommandID command)
{
    if (command == kQLMApplicationWindowCommand) {
        fHost.DoWindowCommand(command, kQLMGraphWindowKind);
        return true;
    }
    if (command == kCPCommandGraphValueTable) {
        SetShowValueTable(!fValueTableShown);
        return true;
    }
    if (auto* handler = dynamic_cast<CPCommandHandler*>(fChartView))
        if (handler->DoCommand(command))
            return true;
    return CPPrintableWindowOwner::DoCommand(command);
}

void QLMGraph::GetPageCount(const Rect&, int16_t& across, int16_t& down, bool&)
{
    across = 1;
    down = 1;
}

void QLMGraph::BeginPrint(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    CPPrintableWindowOwner::BeginPrint(doc, page, env, pageRect);
    if (fChartView)
        fChartView->BeginPrinting(page);
}

void QLMGraph::EndPrint(CPPrintDoc* doc)
{
    CPPrintableWindowOwner::EndPrint(doc);
    if (fChartView)
        fChartView->EndPrinting();
}

void QLMGraph::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env)
        return;
    const Rect header = QLMGetPrintHeaderBand(pageRect);
    const Rect footer = QLMGetPrintFooterBand(pageRect);
    const Rect body{header.bottom, pageRect.left, footer.top, pageRect.right};
    fHost.DrawPrintHeader(*env, page, header, fTitle);
    if (auto* view = dynamic_cast<CPView*>(fChartView)) {
        // The header has set colours and a font in the environment; the reset keeps them from
        // carrying over into the chart. DrawPrintFooter sets its own again.
        env->Reset();
        view->DrawSafely(*env, body);
    }
    fHost.DrawPrintFooter(*env, page, footer);
}
