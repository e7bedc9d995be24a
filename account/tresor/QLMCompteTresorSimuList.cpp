#include "account/tresor/QLMCompteTresorSimuList.h"

#include "account/tresor/QLMCompteTresor.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPResourceSet.h"
#include "ui/lists/CPListView.h"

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
