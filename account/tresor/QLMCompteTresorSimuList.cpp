/*
 * Shows the treasury module's simulations as a list, with the means to switch, sort and open them.
 * The module is the meeting point: it gives the items, holds the sort keys and keeps the pointer
 * to the current list, while the classes here hold references and read the items again at each
 * draw or click. A change in the items' array comes back as a message that resets the line count
 * and redraws. The header loads its layout when built and saves it when destroyed, so the account
 * and the module must outlive these objects.
 */
#include "account/tresor/QLMCompteTresorSimuList.h"

#include "account/QLMCompteMessages.h"
#include "account/tresor/QLMCompteTresor.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"
#include "ui/lists/CPListLayouts.h"

#include <iterator>
#include <vector>

namespace {

constexpr ResType kIndexesType = CPFourCC("HIER");
constexpr const char* kResourceName = "Simulations (colonnes)";
constexpr int16_t kSimuTitles = 438;

struct SimuColumn {
    CPListHeaderColumnID id;
    int16_t title;
    uint16_t width, min, max;
    bool shown;
    CPListHeaderStyle style;
};
// The rows are defined in this order, which is not that of the ids: 3, the label, comes before 2,
// the type. The ids must run from 1 without a gap, because GetColumnHelpTag uses id - 1 as an
// index. The first column has 17 as width, minimum and maximum, which leaves it no room to be
// resized.
constexpr SimuColumn kColumns[] = {
    {1, 3, 17, 17, 17, true, 0x1002},  {3, 4, 150, 20, 400, true, 0x100}, {2, 5, 100, 70, 200, true, 0},
    {4, 6, 70, 20, 200, false, 1},     {5, 7, 70, 20, 200, false, 1},     {6, 8, 70, 20, 200, true, 1},
    {7, 9, 90, 20, 400, true, 1},
};

// The help texts of the columns, by column id; the list of the statements'
// reconciliation, which the simulations once borrowed, says nothing of these.
constexpr const char* kHelpTags[] = {
    "Cochez pour que la simulation entre dans la courbe",
    "Type : simulation, opération automatique ou objectif de catégorie",
    "Libellé de la simulation",
    "Date de la première échéance",
    "Date de la dernière échéance",
    "Intervalle entre deux échéances",
    "Montant de chaque échéance",
};

} // namespace

// With no index set, or no layout stored in it, fItems stays as the base class made it, and
// Refresh then supplies the columns from kColumns.
QLMCompteTresorSimuHeader::QLMCompteTresorSimuHeader(QLMCompte& compte, QLMCompteTresor& tresor)
    : fCompte(compte), fTresor(tresor)
{
    if (CPResourceSet* set = compte.GetSetOfType(kIndexesType)) {
        try {
            if (set->HasResource(kResourceId))
                set->ReadArrayResource(kResourceId, fItems);
        } catch (...) {
            fItems.RemoveAllItems(); // an unreadable layout gives the default columns
        }
    }
}

// The layout goes back under the id the constructor reads, so that the user's widths and order
// return with the next header. An exception leaving a destructor would end the program, hence the
// catch around the whole write.
QLMCompteTresorSimuHeader::~QLMCompteTresorSimuHeader()
{
    if (CPResourceSet* set = fCompte.GetSetOfType(kIndexesType)) {
        try {
            Str255 name;
            CPUTF8StringToPString(kResourceName, name);
            set->WriteArrayResource(kResourceId, name, fItems);
        } catch (...) {
            // The module closes all the same.
        }
    }
}

// Ids start at 1 and the array at 0: id 3 gives kHelpTags[2], the label's text. Ids outside 1 to 7
// return false and leave the text untouched.
bool QLMCompteTresorSimuHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text)
{
    if (id < 1 || id > CPListHeaderColumnID(std::size(kHelpTags)))
        return false;
    CPUTF8StringToPString(kHelpTags[id - 1], text);
    return true;
}

// Asked of the module at each call rather than kept, since the list view records itself there when
// built and clears the record when destroyed. The result is null while there is no list.
CPListView* QLMCompteTresorSimuHeader::GetListView() const { return fTresor.GetSimuList(); }

void QLMCompteTresorSimuHeader::Refresh()
{
    Str255 title;
    for (const SimuColumn& c : kColumns)
        DefineColumn(c.id, c.id == 1, c.shown, c.width, c.min, c.max, GetAppListString(kSimuTitles, c.title, title),
                     c.style, 0);
    // -1 is the default handed to GetFontId, so getting it back means that no font was chosen, and
    // the font is then set by name. The size falls back to 11 in the same way.
    const int16_t font = GetFontId(-1);
    if (font == -1) {
        Str255 name;
        CPSetPString(name, "Lucida Grande");
        fTresor.SetListFontByName(name);
    } else {
        fTresor.SetListFont(font);
    }
    fTresor.SetListFontSize(int16_t(GetFontSize(11)));
    // The base refresh comes last, once the columns are defined and the list has its font.
    CPListHeader::Refresh();
}

bool QLMCompteTresorSimuHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                            CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    fTresor.GetSortKeys(primary, primaryAscending, secondary, secondaryAscending);
    return true;
}

// The keys go to the module first because SortItems takes none and works from those the module
// holds. The base class is told last, when the items already stand in their new order.
bool QLMCompteTresorSimuHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                             CPListHeaderColumnID secondary, bool secondaryAscending)
{
    fTresor.SetSortKeys(primary, primaryAscending, secondary, secondaryAscending);
    std::vector<uint32_t> selection;
    // Sorting moves the items to other lines, so the selection is read before it and put back
    // after it.
    fTresor.GetSelectedItems(selection);
    fTresor.SortItems();
    fTresor.SetSelectedItems(selection);
    return CPListHeader::SortByColumn(primary, primaryAscending, secondary, secondaryAscending);
}

// ---------------------------------------------------------------------------

QLMCompteTresorSimuListView::QLMCompteTresorSimuListView(QLMCompte& compte, QLMCompteTresor& tresor,
                                                         CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                         int16_t left, int16_t top, int16_t width, int16_t height,
                                                         uint64_t autoresize)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, autoresize, tresor.GetSimuHeader()),
      fCompte(compte), fTresor(tresor)
{
    tresor.SetSimuList(this);
    tresor.GetItems().AddListener(this);
    SetLineCount(int32_t(tresor.GetItems().GetCount()));
}

// Clears the module's pointer only if it still designates this view: a second list built before
// this one is destroyed has already taken the place and must keep it.
QLMCompteTresorSimuListView::~QLMCompteTresorSimuListView()
{
    if (fTresor.GetSimuList() == this)
        fTresor.SetSimuList(nullptr);
}

CPListHeader& QLMCompteTresorSimuListView::GetHeader() const { return fTresor.GetSimuHeader(); }

// The text is emptied first, by a zero length byte, so a line outside 1 to the item count shows as
// blank instead of showing what the buffer held.
void QLMCompteTresorSimuListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    text[0] = 0;
    if (line >= 1 && uint32_t(line) <= fTresor.GetItems().GetCount())
        fTresor.GetCellText(fTresor.Item(uint32_t(line)), column, text);
}

// Column 1 holds a tick instead of text; the other columns go to the base class. An item that is
// switched off, or a line with no item, leaves the cell without a tick.
void QLMCompteTresorSimuListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column,
                                           const Rect& cell, CPListHeaderStyle style, bool hilited)
{
    if (column != 1) {
        CPListWithHeaderView::DrawCell(env, line, column, cell, style, hilited);
        return;
    }
    if (line < 1 || uint32_t(line) > fTresor.GetItems().GetCount() || !fTresor.Item(uint32_t(line)).enabled)
        return;
    Str255 picture;
    CPSetPString(picture, "smallpicture_coche.tiff");
    const int16_t size = 16;
    // Centres the 16-pixel picture in the cell: in a cell 20 high, it starts (20 - 16) / 2 = 2
    // below the top. In the 17-wide column the half pixel is dropped and it starts at the left
    // edge.
    env.DrawIcon(picture, int16_t(cell.left + (cell.right - cell.left - size) / 2),
                 int16_t(cell.top + (cell.bottom - cell.top - size) / 2), size);
}

bool QLMCompteTresorSimuListView::ClickCell(int32_t line, CPListHeaderColumnID column, Point, bool, uint16_t)
{
    // A click under the last item is reported as handled, so nothing further is done with it.
    if (line < 1 || uint32_t(line) > fTresor.GetItems().GetCount())
        return true;
    // A copy and not a reference: switching the item or editing its record can change the module's
    // array while this method is still running.
    const TresorSimuDataItem item = fTresor.Item(uint32_t(line));
    if (column == 1) {
        fTresor.SetItemEnabled(uint32_t(line), !item.enabled);
        LineChanged(line);
        return true;
    }
    // The set and the id are chosen by the same kind and must agree: categories and automatic
    // operations are found by recordId in their own sets, a simulation by simulationId in the
    // simulations set. A new kind needs a case in both expressions.
    CPResourceSet* set = item.kind == TresorSimuDataItem::kCategorie ? fCompte.GetCategoriesSet()
                         : item.kind == TresorSimuDataItem::kAuto    ? fCompte.GetOpAutosSet()
                                                                     : fCompte.GetSimulationsSet();
    const ResID id = item.kind == TresorSimuDataItem::kSimulation ? item.simulationId : item.recordId;
    Str255 name;
    // The record may have been deleted since the list was filled, in which case no dialog opens
    // and the click still counts as handled.
    if (set && set->HasResource(id))
        set->EditResourceWithDialog(id, name);
    return true;
}

void QLMCompteTresorSimuListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                  void* data)
{
    // Only the array message of the module's items is treated here. The rest goes to the base
    // class, which has messages of its own to follow.
    if (broadcaster != &fTresor.GetItems() || code != kCPArrayMessage) {
        CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
        return;
    }
    // The count is set before the redraw, so that no line is drawn for an item that has gone.
    SetLineCount(int32_t(fTresor.GetItems().GetCount()));
    RefreshAll();
}

// ---------------------------------------------------------------------------
// The corner view

namespace {
constexpr ResType kLayoutsType = CPFourCC("LCOL");
} // namespace

QLMCompteTresorSimuDisplayView::QLMCompteTresorSimuDisplayView(QLMCompte& compte, QLMCompteTresorSimuListView& list,
                                                               int32_t id)
    : CPListWithHeaderDisplayView(list, id), fCompte(compte), fSimuList(list)
{
}

int16_t QLMCompteTresorSimuDisplayView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

// The menu holds the titled columns first and the layouts after them, and a choice is told apart
// by its number alone. A column toggles its visibility, while a layout choice is passed on to the
// shared list-layout handler.
void QLMCompteTresorSimuDisplayView::OpenMenu()
{
    CPListHeader& header = fSimuList.GetHeader();
    QLMCompteGroup* group = fCompte.GetGroup();
    CPResourceSet* groupLayouts = group ? group->GetListColumnsSet() : nullptr;
    CPResourceSet* compteLayouts = fCompte.GetSetOfType(kLayoutsType);
    CPMenu menu(0);
    std::vector<CPListHeaderColumnID> columns;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        Str255 name;
        // Columns without a title get no menu line, so a menu number is not a column position. The
        // ids are kept in a vector beside the menu to find the column again.
        if (header.GetColumnName(p, id, visible, name) && id > 0 && name[0]) {
            menu.AppendItem(name, true, visible, false);
            columns.push_back(id);
        }
    }
    const int16_t count = int16_t(columns.size());
    CPAppendResourceSetsToMenu(menu, groupLayouts, compteLayouts);
    const int16_t choice = TrackMenu(menu);
    if (choice <= 0)
        return;
    if (choice <= count) {
        // FindColumn gives a position from 1, or 0 when the header has no such column, and then
        // nothing changes.
        if (const uint32_t position = header.FindColumn(columns[size_t(choice - 1)])) {
            header.SetColumnVisible(position, !header.IsColumnVisible(position));
            header.Refresh();
        }
        return;
    }
    bool rebuild = false;
    // The layouts are numbered from 1 after the columns: with 6 titled columns, choice 8 is layout
    // entry 2.
    if (CPHandleListMenuChoice(header, groupLayouts, compteLayouts, int16_t(choice - count), nullptr, rebuild,
                               &fLayoutsDialogPosition)) {
        if (rebuild)
            header.Reset();
        else
            header.Refresh();
    }
}

// ---------------------------------------------------------------------------
// The strip under the list

namespace {
constexpr int16_t kPrefsTexts = 375, kPrefsItem = 33;       // "Préférences"
constexpr int16_t kChoiceTexts = 371, kCategoriesItem = 4, kAutosItem = 10; // "Catégories", "Automatiques"
constexpr int16_t kTextLeft = 6, kTextLine = 14, kArrowWidth = 7, kArrowFromRight = 15, kArrowTop = 6;
constexpr int16_t kTextSize = 10;
} // namespace

QLMCompteTresorSimuBottomView::QLMCompteTresorSimuBottomView(QLMCompte& compte, bool framed, CPWindow* window,
                                                             CPPaneContainer* bottomBar, int32_t id, int16_t left,
                                                             int16_t top, int16_t width, int16_t height,
                                                             uint64_t autoresize)
    : CPPlacardView(window, bottomBar, id, left, top, width, height, autoresize), fCompte(compte), fFramed(framed)
{
    // Paired with the RemoveListener of the destructor; without it the account would go on sending
    // messages to a destroyed view.
    compte.AddListener(this);
}

QLMCompteTresorSimuBottomView::~QLMCompteTresorSimuBottomView() { fCompte.RemoveListener(this); }

void QLMCompteTresorSimuBottomView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPPlacardView::Draw(env, area);
    Rect r;
    GetBounds(r);
    // Rect takes top, left, bottom, right. The button is the strip's leftmost kButtonWidth points
    // over its full height, the same width that Click tests, so the drawing and the active area
    // must change together.
    const Rect button{r.top, r.left, r.bottom, int16_t(r.left + kButtonWidth)};
    if (fFramed)
        env.DrawBevelBox(button, true, false);
    env.SetFont(0, kTextSize, 0, 1);
    env.SetForeColor(0, 0, 0);
    Str255 text;
    env.DrawStringAt(int16_t(button.left + kTextLeft), int16_t(button.top + kTextLine),
                     CPGetIndString(kPrefsTexts, kPrefsItem, text));
    env.DrawDownTriangle(int16_t(button.right - kArrowFromRight), int16_t(button.top + kArrowTop), kArrowWidth);
}

int16_t QLMCompteTresorSimuBottomView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

bool QLMCompteTresorSimuBottomView::Click(CPGraphicEnv&, Point where, int16_t, int16_t, uint16_t)
{
    Rect r;
    GetBounds(r);
    // Returning false leaves a click to the right of the button unhandled here.
    if (where.h - r.left >= kButtonWidth)
        return false;
    OpenMenu();
    return true;
}

void QLMCompteTresorSimuBottomView::OpenMenu()
{
    CPMenu menu(0);
    Str255 text;
    menu.AppendItem(CPGetIndString(kChoiceTexts, kCategoriesItem, text), true, false, false);
    menu.AppendItem(CPGetIndString(kChoiceTexts, kAutosItem, text), true, false, false);
    const int16_t item = TrackMenu(menu);
    if (item != 1 && item != 2)
        return;
    // The tab is chosen before the preferences are shown, so that they open on it. A cancelled
    // menu gives neither 1 nor 2 and has already returned.
    fCompte.SetPrefsTab(item == 1 ? kCategoriesTab : kAutosTab);
    fCompte.ShowPreferences();
}

bool QLMCompteTresorSimuBottomView::GetHelpTag(Point, StringPtr text, Rect& area)
{
    GetBounds(area);
    CPGetIndString(kPrefsTexts, kPrefsItem, text);
    return text[0] != 0;
}

void QLMCompteTresorSimuBottomView::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    // Redraws for these five account messages only; Invalidate asks for a later Draw and paints
    // nothing at once.
    if (code == kQLMCompteMessage &&
        (subCode == 6 || subCode == 7 || subCode == 8 || subCode == 12 || subCode == 14))
        Invalidate();
}
