/*
 * Turns clicks, tool tip requests and context clicks in a window's two side lists into calls on
 * that window. The shared base sets the look and holds the quiet flag: while it is up, both
 * ItemClicked overrides return at once. The handlers receive a ref, which IdOfRef turns into the
 * entry's id, 0 meaning there is nothing to act on. The documents list also picks its context menu
 * from the id and sends the chosen command to the window with that id.
 */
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

// The picture of each row's icon number, in both panes: the documents (group, account, web, help,
// editions) and the displays of a group or an account; the build makes the pictures.
const CPHierViewIconListItem kIcons[] = {
    {3, "displayView_web.png", 0},          {4, "docView_groupe.png", 0},
    {5, "docView_compte.png", 0},           {6, "displayView_liste_op.png", 0},
    {7, "displayView_tresorerie.png", 0},   {8, "displayView_releveInternet.png", 0},
    {9, "displayView_releves.png", 0},      {16, "displayView_filtres.png", 0},
    {18, "displayView_notes.png", 0},       {19, "displayView_detail.png", 0},
    {20, "displayView_portefeuille.png", 0}, {21, "displayView_echeancier.png", 0},
    {25, "displayView_resources.png", 0},   {26, "docView_aide.png", 0},
    {27, "displayView_detail.png", 0},      {28, "displayView_nelvo.png", 0},
    {29, "docView_edition.png", 0},         {30, "docView_edition.png", 0},
    {31, "docView_edition.png", 0},         {32, "docView_edition.png", 0},
    {33, "docView_edition.png", 0},         {34, "docView_edition.png", 0},
    {35, "docView_edition.png", 0},         {36, "docView_edition.png", 0},
    {0, "", 0},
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
    // Raised before the call, so that an ItemClicked arriving from inside SelectId returns without
    // asking the window for anything. It is a plain bool and not a count, so quiet calls must not
    // be nested.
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
    // A failed lookup and an entry whose id is 0 look the same to the callers, so an entry that
    // must react needs a non-zero id.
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
    // The list's ids are 64 bits wide but the window takes 16, so the ids given to this list must
    // fit an int16_t.
    if (const int64_t id = IdOfRef(ref))
        GetMainWindow().ShowDocumentItem(int16_t(id), false, true);
}

bool QLMMainWindowDocumentsView::GetToolTip(int64_t ref, StringPtr text)
{
    const int64_t id = IdOfRef(ref);
    return id && GetMainWindow().GetItemToolTip(int16_t(id), text);
}

// The id alone decides the menu, and the bounds are exclusive: 950 gives show file and forget,
// 1500 gives show file and the account's own remove command, 2500 gives show file alone. Both
// removing lines share text 23 but carry different commands.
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
    // A disabled line and not an empty list: the menu still has something to show, and
    // ContextClick sends no command for it.
    return {{kRemove, kQLMForgetCommand, false}};
}

void QLMMainWindowDocumentsView::ContextClick(int64_t ref, Point, uint16_t)
{
    const int16_t itemId = int16_t(IdOfRef(ref));
    if (!itemId)
        return;
    const std::vector<QLMDocumentsMenuItem> items = QLMDocumentsMenuItems(itemId);
    CPMenu menu(int16_t(0));
    // Appended in the order of the vector, because the position chosen is used below as an index
    // into it.
    for (const QLMDocumentsMenuItem& item : items) {
        Str255 text;
        menu.AppendItem(CPGetIndString(271, item.text, text), item.enabled, false, false);
    }
    const int16_t chosen = menu.TrackPopUp(this, nullptr, nullptr);
    // Positions count from 1: choosing the second line of an account's menu gives 2, hence
    // items[1], the remove command. A result outside 1 to the number of items sends nothing.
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
    // With false the display is not forced: a click on the entry of the display already shown ends
    // early in ShowDisplay and builds nothing.
    if (const int64_t id = IdOfRef(ref))
        GetMainWindow().ShowDisplay(int16_t(id), false);
}
