#include "account/tresor/QLMCompteTresorSimuList.h"

#include "account/tresor/QLMCompteTresor.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicEnv.h"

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
constexpr SimuColumn kColumns[] = {
    {1, 3, 17, 17, 17, true, 0x1002},  {3, 4, 150, 20, 400, true, 0x100}, {2, 5, 100, 70, 200, true, 0},
    {4, 6, 70, 20, 200, false, 1},     {5, 7, 70, 20, 200, false, 1},     {6, 8, 70, 20, 200, true, 1},
    {7, 9, 90, 20, 400, true, 1},
};

} // namespace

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

CPListView* QLMCompteTresorSimuHeader::GetListView() const { return fTresor.GetSimuList(); }

void QLMCompteTresorSimuHeader::Refresh()
{
    Str255 title;
    for (const SimuColumn& c : kColumns)
        DefineColumn(c.id, c.id == 1, c.shown, c.width, c.min, c.max, GetAppListString(kSimuTitles, c.title, title),
                     c.style, 0);
    const int16_t font = GetFontId(-1);
    if (font == -1) {
        Str255 name;
        CPSetPString(name, "Lucida Grande");
        fTresor.SetListFontByName(name);
    } else {
        fTresor.SetListFont(font);
    }
    fTresor.SetListFontSize(int16_t(GetFontSize(11)));
    CPListHeader::Refresh();
}

bool QLMCompteTresorSimuHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                            CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    fTresor.GetSortKeys(primary, primaryAscending, secondary, secondaryAscending);
    return true;
}

bool QLMCompteTresorSimuHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                             CPListHeaderColumnID secondary, bool secondaryAscending)
{
    fTresor.SetSortKeys(primary, primaryAscending, secondary, secondaryAscending);
    std::vector<uint32_t> selection;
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

QLMCompteTresorSimuListView::~QLMCompteTresorSimuListView()
{
    if (fTresor.GetSimuList() == this)
        fTresor.SetSimuList(nullptr);
}

CPListHeader& QLMCompteTresorSimuListView::GetHeader() const { return fTresor.GetSimuHeader(); }

void QLMCompteTresorSimuListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    text[0] = 0;
    if (line >= 1 && uint32_t(line) <= fTresor.GetItems().GetCount())
        fTresor.GetCellText(fTresor.Item(uint32_t(line)), column, text);
}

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
    env.DrawIcon(picture, int16_t(cell.left + (cell.right - cell.left - size) / 2),
                 int16_t(cell.top + (cell.bottom - cell.top - size) / 2), size);
}

bool QLMCompteTresorSimuListView::ClickCell(int32_t line, CPListHeaderColumnID column, Point, bool, uint16_t)
{
    if (line < 1 || uint32_t(line) > fTresor.GetItems().GetCount())
        return true;
    const TresorSimuDataItem item = fTresor.Item(uint32_t(line));
    if (column == 1) {
        fTresor.SetItemEnabled(uint32_t(line), !item.enabled);
        LineChanged(line);
        return true;
    }
    CPResourceSet* set = item.kind == TresorSimuDataItem::kCategorie ? fCompte.GetCategoriesSet()
                         : item.kind == TresorSimuDataItem::kAuto    ? fCompte.GetOpAutosSet()
                                                                     : fCompte.GetSimulationsSet();
    const ResID id = item.kind == TresorSimuDataItem::kSimulation ? item.simulationId : item.recordId;
    Str255 name;
    if (set && set->HasResource(id))
        set->EditResourceWithDialog(id, name);
    return true;
}

void QLMCompteTresorSimuListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                  void* data)
{
    if (broadcaster != &fTresor.GetItems() || code != kCPArrayMessage) {
        CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
        return;
    }
    SetLineCount(int32_t(fTresor.GetItems().GetCount()));
    RefreshAll();
}
