/*
 * Builds the outline entries of the displays list and fills it with the start page's tree.
 * Constant tables give the leaves, and AddSection turns each table into a spacer and a titled
 * group. It records the refs of these two top entries, which is all RemoveOutline needs to take
 * the whole tree out again.
 */
#include "app/QLMMainWindowDocumentItem.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "core/CPUnicode.h"

namespace {
// Entries appear in table order, not by id: 108 comes before 107 in the first table.
struct Leaf {
    int16_t id;
    const char* name;
    uint32_t icon;
};

// Display ids and names of the start page's tree (UTF-8).
constexpr Leaf kHelp[] = {
    {102, "Guide de prise en main", 26}, {103, "Manuel d'utilisation", 26}, {104, "Questions-Réponses", 26},
    {105, "Comment faire ?", 26},        {106, "Modèles de documents", 26}, {108, "Opérations spéciales", 26},
    {107, "Synchronisation", 26},
};
constexpr Leaf kEditions[] = {
    {201, "Édition Famille", 29},    {202, "Édition Entreprise", 30}, {204, "Édition Association", 31},
    {205, "Édition Libéral", 32},    {206, "Édition Agricole", 33},   {207, "Édition Artisan", 34},
    {208, "Édition Commerçant", 35}, {209, "Édition Mobile", 36},
};
constexpr Leaf kSites[] = {
    {301, "Pelvarion", 3},         {302, "Vos impôts", 3},
    {303, "Union européenne", 3},  {304, "Ministère (Bercy)", 3},
    {305, "Bourse de Paris (Euronext)", 3}, {306, "Yahoo Finances", 3},
    {307, "Cours des devises", 3},
};
constexpr Leaf kBanks[] = {
    {401, "AXA Banque", 3},        {402, "Banque AGF", 3},         {403, "Banque Populaire", 3},
    {404, "Banque Privée Européenne", 3}, {405, "Barclays Banque", 3}, {406, "Boursorama", 3},
    {407, "BNP-Paribas", 3},       {408, "Caisse d'épargne", 3},   {409, "CIC", 3},
    {410, "Crédit Agricole", 3},   {411, "Crédit du Nord", 3},     {412, "Crédit mutuel", 3},
    {413, "Fortis Banque", 3},     {414, "HSBC", 3},               {415, "La Banque Postale", 3},
    {416, "LCL", 3},               {417, "Société générale", 3},
};

// A spacer and a group with its leaves; the two refs go to refs.
int64_t AddSection(CPHierarchicView& view, std::vector<int64_t>& refs, int16_t spacer, int16_t groupId,
                   std::string_view title, std::span<const Leaf> leaves)
{
    // Reused for each leaf below: leaf refs are dropped, because leaves go away with their group.
    int64_t ref = 0;
    view.AppendSpace(0, spacer, ref);
    refs.push_back(ref);
    int64_t group = 0;
    // The group title has no icon and cannot be selected, unlike its leaves.
    view.AppendGroup(0, QLMMakeOutlineEntry(groupId, title, 0, false), group);
    refs.push_back(group);
    for (const Leaf& leaf : leaves)
        view.AppendItem(group, QLMMakeOutlineEntry(leaf.id, leaf.name, leaf.icon, true), ref);
    return group;
}
} // namespace

CPHierarchicViewItem QLMMakeOutlineEntry(int64_t id, std::string_view utf8, uint32_t icon, bool selectable)
{
    // The name passes through a Pascal string, whose length byte limits it to 255 bytes.
    Str255 name;
    CPUTF8StringToPString(utf8, name);
    CPHierarchicViewItem item;
    item.Init(id, name, icon, selectable);
    return item;
}

QLMMainWindowDocumentItem::QLMMainWindowDocumentItem(QLMMainWindow& window, QLMMainWindowDisplayView& displays)
    : fWindow(window), fDisplays(displays)
{
}

void QLMMainWindowDocumentItem::RemoveOutline()
{
    for (int64_t ref : fTopRefs)
        fDisplays.RemoveItem(ref);
    // Emptied so that a second call removes nothing and a rebuild starts from a clean list.
    fTopRefs.clear();
}

void QLMMainWindowWelcomeItem::BuildOutline(bool select, int16_t previousItemId, int16_t displayId)
{
    QLMMainWindowDisplayView& view = GetDisplays();
    std::vector<int64_t>& refs = GetTopRefs();
    AddSection(view, refs, 2, 100, "Aide", kHelp);
    AddSection(view, refs, 10, 200, "Éditions", kEditions);
    AddSection(view, refs, 10, 300, "Sites Web", kSites);
    // Must stay before the banks section: it expands the groups present so far, so the long list
    // of banks is not opened by it.
    view.SetAllExpanded(0, true);
    AddSection(view, refs, 10, 400, "Sites de banques", kBanks);
    // The display id is kept only when the previous item id is 1: (1, 203) shows 203, while (4,
    // 203) and (1, 0) both show display 1. Without select the entries are built and no display is
    // shown.
    if (select)
        GetMainWindow().ShowDisplay(previousItemId == 1 && displayId != 0 ? displayId : 1, true);
}
