/*
 * Links the column header, its views and the column menu to one CPDataViewer, which holds the sort
 * and font they read and set. Refresh takes the column descriptions through the viewer and hands
 * the header's font back to it; sort requests go to the viewer, whose messages make the header
 * view redraw. The views register themselves when built and use the viewer again when destroyed,
 * so it must outlive them. A list view must be registered before the display view is built, since
 * that constructor dereferences it.
 */
#include "ui/dataviewer/CPDataViewerHeader.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/dataviewer/CPDataViewerListView.h"
#include "ui/lists/CPListLayouts.h"

// ---- Header

void CPDataViewerHeader::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    CPListHeader::ReadFromStream(stream, format);
    Refresh();
}

CPListView* CPDataViewerHeader::GetListView() const { return fViewer.GetListView(); }

void CPDataViewerHeader::Refresh()
{
    // Without a provider no column is defined here, yet the viewer's font and size are still
    // overwritten with the header's.
    if (CPDataViewerDataProvider* provider = fViewer.GetDataProvider()) {
        const int16_t n = provider->CountColumns();
        for (int16_t position = 1; position <= n; ++position) {
            const CPListHeaderColumnID id = provider->GetColumnId(position);
            // Positions count from 1; one whose id is 0 defines no column.
            if (id == 0)
                continue;
            CPDataColumnInfo info;
            // Replaces the default limit of 255 before the viewer fills info, so a description
            // that leaves max alone gets 2048.
            info.max = 2048;
            if (fViewer.GetColumnInfo(id, info))
                DefineColumn(id, info.forceVisible, info.visibleByDefault, info.width, info.min, info.max,
                             info.title, info.style, info.beforeId);
        }
    }
    const int16_t lucida = int16_t(CPGetFontIdByName(CPPString("Lucida Grande")));
    fViewer.SetFontId(uint16_t(GetFontId(lucida)));
    fViewer.SetFontSize(GetFontSize(11));
    CPListHeader::Refresh();
}

bool CPDataViewerHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                     CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    fViewer.GetSortOrder(primary, primaryAscending, secondary, secondaryAscending);
    return true;
}

bool CPDataViewerHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                      CPListHeaderColumnID secondary, bool secondaryAscending)
{
    // Only the low 16 bits of each id are passed on, in line with the unsigned 16-bit column that
    // the viewer's sort message carries.
    fViewer.SetSortOrder(CPListHeaderColumnID(uint16_t(primary)), primaryAscending,
                         CPListHeaderColumnID(uint16_t(secondary)), secondaryAscending);
    return true;
}

// ---- Top view

CPDataViewerTopView::CPDataViewerTopView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                         int16_t left, int16_t top, int16_t width, int16_t height,
                                         uint64_t autoresize)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, autoresize), fViewer(viewer)
{
    fViewer.SetTopView(this);
}

CPDataViewerTopView::~CPDataViewerTopView()
{
    // Withdraws only its own registration: if another top view has registered since, the viewer
    // keeps that one.
    if (fViewer.GetTopView() == this)
        fViewer.SetTopView(nullptr);
}

// ---- Header view

CPDataViewerHeaderView::CPDataViewerHeaderView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent,
                                               int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                               uint64_t autoresize)
    : CPListHeaderView(viewer.GetHeader(), window, parent, id, left, top, width, height, autoresize),
      fViewer(viewer)
{
    fViewer.SetHeaderView(this);
    fViewer.AddListener(this, true);
}

CPDataViewerHeaderView::~CPDataViewerHeaderView()
{
    if (fViewer.GetHeaderView() == this)
        fViewer.SetHeaderView(nullptr);
}

void CPDataViewerHeaderView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // The viewer's messages end here, including the one for loaded lines, which needs no redraw of
    // the titles; all others go to the base class.
    if (code == kCPDataViewerMessage && broadcaster == static_cast<CPBroadcaster*>(&fViewer)) {
        if (subCode == kCPDataViewerFontChanged || subCode == kCPDataViewerSortChanged)
            Invalidate();
        return;
    }
    CPListHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

CPListView* CPDataViewerHeaderView::GetListView() const { return fViewer.GetListView(); }

void CPDataViewerHeaderView::SetTitleFont(CPGraphicEnv& env, uint32_t, CPListHeaderColumnID, ConstStringPtr,
                                          CPListHeaderStyle, int16_t, bool)
{
    env.SetForeColor(0, 0, 0);
    uint16_t size = fViewer.GetFontSize();
    // Titles on screen stop at 12, so a list set at 18 still gets titles at 12, while printing
    // uses the full 18.
    if (!IsPrinting() && size > 12)
        size = 12;
    env.SetFont(int16_t(fViewer.GetFontId()), int16_t(size), 0, 1);
}

// ---- Display view

CPDataViewerDisplayView::CPDataViewerDisplayView(CPDataViewer& viewer, int32_t id)
    : CPListWithHeaderDisplayView(*viewer.GetListView(), id), fViewer(viewer)
{
    fViewer.SetDisplayView(this);
}

CPDataViewerDisplayView::~CPDataViewerDisplayView()
{
    if (fViewer.GetDisplayView() == this)
        fViewer.SetDisplayView(nullptr);
}

void CPDataViewerDisplayView::OpenMenu()
{
    CPDataViewerHeader& header = fViewer.GetHeader();
    CPMenu menu(int16_t(0));
    // Maps menu items to header positions. If header column 2 has no title, this holds 1 and 3,
    // and menu item 2 stands for header column 3.
    std::vector<uint32_t> columns;
    const uint32_t n = header.CountColumns();
    for (uint32_t position = 1; position <= n; ++position) {
        CPListHeaderColumnID id = 0;
        bool shown = false;
        Str255 title = {0};
        if (!header.GetColumnName(position, id, shown, title) || id <= 0 || title[0] == 0)
            continue;
        menu.AppendItem(title, true, shown, false);
        columns.push_back(position);
    }
    fFonts.CheckFont(int16_t(fViewer.GetFontId()));
    fSizes.CheckSize(int16_t(fViewer.GetFontSize()));
    // The separator and the two submenus are the three items HandleChoice skips with its c + 3;
    // adding or removing one here needs the same change there.
    menu.AppendSeparator(false);
    Str255 text;
    menu.AppendSubMenu(CPGetIndString(276, 4, text), true, &fFonts);
    menu.AppendSubMenu(CPGetIndString(276, 5, text), true, &fSizes);
    CPAppendResourceSetsToMenu(menu, nullptr, nullptr);
    int32_t holder = 0;
    int16_t subItem = 0;
    const int16_t position = menu.TrackPopUp(this, &holder, &subItem);
    HandleChoice(columns, position, holder, subItem);
}

void CPDataViewerDisplayView::HandleChoice(const std::vector<uint32_t>& columns, int16_t position, int32_t subMenuId,
                                           int16_t subItem)
{
    CPDataViewerHeader& header = fViewer.GetHeader();
    const int16_t c = int16_t(columns.size());
    // Ends before subMenuId is looked at, so a submenu choice counts only with a positive
    // position.
    if (position <= 0)
        return;
    if (position <= c) {
        // The header's position: untitled columns have no menu item.
        const uint32_t at = columns[size_t(position - 1)];
        header.SetColumnVisible(at, !header.IsColumnVisible(at));
        return;
    }
    // With four columns listed, items 5 to 7 are the separator and the submenus, and item 8 is
    // passed on as item 1 of the appended sets.
    if (position > c + 3) {
        bool reset = false;
        if (CPHandleListMenuChoice(header, nullptr, nullptr, int16_t(position - c - 3), nullptr, reset, nullptr)) {
            if (reset)
                header.Reset();
            else
                header.Refresh();
        }
        return;
    }
    // What is left are the three items after the columns, told apart by submenu id; an id that
    // matches neither menu changes nothing.
    if (subMenuId == kCPSizesMenuId)
        fViewer.SetFontSize(uint16_t(fSizes.GetItemSize(subItem)));
    else if (subMenuId == kCPFontsMenuId) {
        Str255 name = {0};
        fFonts.GetItemFontName(subItem, name);
        fViewer.SetFontName(name);
    }
}
