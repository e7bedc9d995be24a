#include "app/QLMMainWindowDocumentsView.h"

#include "app/QLMMainWindow.h"
#include "core/CPStringLists.h"
#include "ui/CPMenu.h"
#include "ui/CPSplitView.h"

namespace {
// The sidebar's colour where the platform has no translucent background.
const RGBColor kSidebarColour = {0xD600, 0xDD00, 0xE500};
// One font for both lists.
constexpr int16_t kSourceListFontSize = 12;

// The icon numbers the document items use; the pictures are the peer's.
const CPHierViewIconListItem kIcons[] = {
    {3, "web", 0}, {4, "group", 0}, {5, "account", 0}, {26, "help", 0}, {29, "edition", 0}, {30, "edition", 0},
    {31, "edition", 0}, {32, "edition", 0}, {33, "edition", 0}, {34, "edition", 0}, {35, "edition", 0},
    {36, "edition", 0}, {0, "", 0},
};
} // namespace

QLMMainWindowSourceList::QLMMainWindowSourceList(QLMMainWindow& window, CPWindow* cpWindow, CPSplitView* parent,
                                                 int32_t id, int16_t left, int16_t top, int16_t width,
                                                 int16_t height, uint64_t autoresize, int16_t fontSize)
    : CPHierarchicView(cpWindow, parent, id, left, top, width, height, autoresize), fMainWindow(window)
{
    SetIconList(kIcons);
    SetFontSize(fontSize);
    SetLineHeight(20);
    SetIconHeight(18);
    if (SupportsVibrancy())
        SetTransparentBackground();
    else
        SetBackgroundColor(kSidebarColour);
}

bool QLMMainWindowSourceList::SelectQuietly(int64_t id)
{
    fQuiet = true;
    const bool found = SelectId(id);
    fQuiet = false;
    return found;
}

void QLMMainWindowSourceList::ClearSelectionQuietly()
{
    fQuiet = true;
    ClearSelection();
    fQuiet = false;
}

int64_t QLMMainWindowSourceList::IdOfRef(int64_t ref) const
{
    CPHierarchicViewItem item;
    return GetItem(ref, item) ? item.id : 0;
}

QLMMainWindowDocumentsView::QLMMainWindowDocumentsView(QLMMainWindow& window, CPWindow* cpWindow,
                                                       CPSplitView* parent, int32_t id, int16_t left, int16_t top,
                                                       int16_t width, int16_t height, uint64_t autoresize)
    : QLMMainWindowSourceList(window, cpWindow, parent, id, left, top, width, height, autoresize,
                              kSourceListFontSize)
{
}

void QLMMainWindowDocumentsView::ItemClicked(int64_t ref, bool, uint16_t)
{
    if (IsSelectingQuietly())
        return;
    if (const int64_t id = IdOfRef(ref))
        GetMainWindow().ShowDocumentItem(int16_t(id), false, true);
}

bool QLMMainWindowDocumentsView::GetToolTip(int64_t ref, StringPtr text)
{
    const int64_t id = IdOfRef(ref);
    return id && GetMainWindow().GetItemToolTip(int16_t(id), text);
}

std::vector<QLMDocumentsMenuItem> QLMDocumentsMenuItems(int16_t itemId)
{
    enum : int16_t { kShowFile = 19, kPurge = 21, kRemove = 23 };
    if (itemId == kQLMRecentSection)
        return {{kPurge, kQLMForgetCommand, true}};
    if (itemId > 900 && itemId < 1000)
        return {{kShowFile, kQLMShowFileCommand, true}, {kRemove, kQLMForgetCommand, true}};
    if (itemId > 1000 && itemId < 2000)
        return {{kShowFile, kQLMShowFileCommand, true}, {kRemove, kQLMRemoveCompteCommand, true}};
    if (itemId == kQLMGroupItem || (itemId > 2000 && itemId < 3000))
        return {{kShowFile, kQLMShowFileCommand, true}};
    return {{kRemove, kQLMForgetCommand, false}};
}

void QLMMainWindowDocumentsView::ContextClick(int64_t ref, Point, uint16_t)
{
    const int16_t itemId = int16_t(IdOfRef(ref));
    if (!itemId)
        return;
    const std::vector<QLMDocumentsMenuItem> items = QLMDocumentsMenuItems(itemId);
    CPMenu menu(int16_t(0));
    for (const QLMDocumentsMenuItem& item : items) {
        Str255 text;
        menu.AppendItem(CPGetIndString(271, item.text, text), item.enabled, false, false);
    }
    const int16_t chosen = menu.TrackPopUp(this, nullptr, nullptr);
    if (chosen >= 1 && size_t(chosen) <= items.size() && items[size_t(chosen - 1)].enabled)
        GetMainWindow().DoDocumentCommand(itemId, items[size_t(chosen - 1)].command);
}

QLMMainWindowDisplayView::QLMMainWindowDisplayView(QLMMainWindow& window, CPWindow* cpWindow, CPSplitView* parent,
                                                   int32_t id, int16_t left, int16_t top, int16_t width,
                                                   int16_t height, uint64_t autoresize)
    : QLMMainWindowSourceList(window, cpWindow, parent, id, left, top, width, height, autoresize,
                              kSourceListFontSize)
{
}

void QLMMainWindowDisplayView::ItemClicked(int64_t ref, bool, uint16_t)
{
    if (IsSelectingQuietly())
        return;
    if (const int64_t id = IdOfRef(ref))
        GetMainWindow().ShowDisplay(int16_t(id), false);
}
