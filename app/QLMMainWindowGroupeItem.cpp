/*
 * Builds the group's tree in the displays list from a table of rows and keeps it in step with the
 * group. BuildOutline walks the rows in order, keeping the refs of the headers so that later rows
 * find their parent, and leaves the filter rows to InsertFilterLines, which UpdateOutline calls
 * again when the sheets change. RemoveOutline stores the expanded state in the group before it
 * takes the lines away, and the next BuildOutline reads it back. The refs held in the members mean
 * something only between those two calls. Messages make the item forget a closing group or rebuild
 * the tree when the shop changes.
 */
#include "app/QLMMainWindowGroupeItem.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowDocumentsView.h"
#include "core/CPStringLists.h"

namespace {
using Row = QLMGroupeOutlineRow;
// These must match the ids in the outline table. If no row had the id 1200, for instance,
// fActivite would stay 0 and InsertFilterLines would add nothing.
enum : int16_t {
    kComptesDisplay = 1001,
    kActiviteHeader = 1200,
    kFiltersHeader = 1300,
    kBaseSheet = 1301,
    kRudavarHeader = 1000,
    kSettingsHeader = 1900,
    kShopHeader = 3150,
};

bool Applies(const Row& row, bool shop, bool tva)
{
    switch (row.condition) {
    case Row::shop:
        return shop;
    case Row::tva:
        return tva;
    // The two sheet conditions pass here as well; InsertFilterLines decides between them once it
    // has counted the sheets.
    default:
        return true;
    }
}

bool IsFilterLine(const Row& row) { return row.condition == Row::noSheets || row.condition == Row::hasSheets; }

CPHierarchicViewItem MakeLine(const Row& row, int16_t id, ConstStringPtr name)
{
    const bool header = row.kind == Row::header;
    CPHierarchicViewItem item;
    item.Init(id, name, header ? 0 : row.icon, !header);
    return item;
}

CPHierarchicViewItem MakeLine(const Row& row)
{
    if (!row.title) {
        Str255 name;
        GetAppListString(row.listId, row.listItem, name);
        return MakeLine(row, row.id, name);
    }
    return QLMMakeOutlineEntry(row.id, row.title, row.kind == Row::header ? 0 : row.icon, row.kind != Row::header);
}
} // namespace

QLMMainWindowGroupeItem::QLMMainWindowGroupeItem(QLMMainWindow& window, QLMMainWindowDisplayView& displays,
                                                 QLMMainWindowGroup& group)
    : QLMMainWindowDocumentItem(window, displays), fGroup(&group)
{
    group.AddListener(this, true);
    window.GetApplication().AddListener(this, true);
}

QLMMainWindowGroupeItem::~QLMMainWindowGroupeItem() { StopListening(); }

// A range maps by offset: with first 10, last 12 and shown 40, display 11 becomes 41. Outside the
// ranges the display is kept only when coming from the group item itself; otherwise, or when it is
// 0, the result is 1001.
int16_t QLMMainWindowGroupeItem::FirstDisplay(int16_t previousItemId, int16_t displayId)
{
    for (const QLMGroupeDisplayChoice& choice : QLMGroupeDisplayChoices())
        if (displayId >= choice.first && displayId <= choice.last)
            return int16_t(choice.shown + (displayId - choice.first));
    if (previousItemId == kQLMGroupItem)
        return displayId ? displayId : int16_t(kComptesDisplay);
    return kComptesDisplay;
}

void QLMMainWindowGroupeItem::BuildOutline(bool select, int16_t previousItemId, int16_t displayId)
{
    const bool shop = fGroup && fGroup->HasShop();
    // Without a group the TVA lines are listed, while the shop lines are not.
    const bool tva = !fGroup || fGroup->SupportsTVA();
    QLMMainWindowDisplayView& view = GetDisplays();
    std::vector<std::pair<int16_t, int64_t>> headers;
    // An unknown parent gives 0, the top level, so the table must list a header before its
    // children. Children of a conditional header need the same condition: left without it, they
    // would land at the top level yet be missing from fTopLines, and RemoveOutline would leave
    // them behind.
    auto parentRef = [&headers](int16_t parent) {
        for (const auto& [id, ref] : headers)
            if (id == parent)
                return ref;
        return int64_t(0);
    };
    bool filtersDone = false;
    for (const Row& row : QLMGroupeOutlineRows()) {
        if (!Applies(row, shop, tva))
            continue;
        if (IsFilterLine(row)) {
            // The filters line depends on the sheets: one home for it, shared with UpdateOutline.
            if (!filtersDone)
                InsertFilterLines(0);
            // InsertFilterLines goes through all the filter rows itself, so only the first one met
            // here calls it. The 1200 header must come earlier in the table, since the lines go
            // under fActivite.
            filtersDone = true;
            continue;
        }
        const int64_t parent = parentRef(row.parent);
        int64_t ref = 0;
        switch (row.kind) {
        case Row::spacer:
            view.AppendSpace(parent, int16_t(row.icon), ref);
            break;
        case Row::header:
            view.AppendGroup(parent, MakeLine(row), ref);
            headers.emplace_back(row.id, ref);
            break;
        default:
            view.AppendItem(parent, MakeLine(row), ref);
            break;
        }
        if (!row.parent)
            fTopLines.push_back(ref);
        if (row.id == kComptesDisplay)
            fComptes = ref;
        else if (row.id == kActiviteHeader)
            fActivite = ref;
        else if (row.id == kSettingsHeader)
            fSettings = ref;
    }

    // From the general to the particular: everything closed, then the defaults, then the state
    // saved in the group, which must come last to prevail over them.
    view.SetAllExpanded(0, false);
    view.SetAllExpanded(parentRef(kRudavarHeader), true);
    view.SetAllExpanded(fSettings, GetMainWindow().IsGroupSettingsExpanded());
    CPHierViewItemStates states;
    if (fGroup && fGroup->ReadOutlineState(states))
        view.RestoreExpandedState(states);

    // Forced, because the new item may ask for the display id already shown, which ShowDisplay
    // would otherwise ignore.
    if (select)
        GetMainWindow().ShowDisplay(FirstDisplay(previousItemId, displayId), true);
}

void QLMMainWindowGroupeItem::InsertFilterLines(int32_t position)
{
    QLMMainWindowDisplayView& view = GetDisplays();
    // Without a group the count is 0, which selects the rows for no sheets and keeps the loop
    // below from using a null fGroup.
    const int16_t count = fGroup ? fGroup->CountFilterSheets() : 0;
    fFilters = 0;
    if (!fActivite)
        return;
    for (const Row& row : QLMGroupeOutlineRows()) {
        // Keeps the rows that suit the count: with 3 sheets a hasSheets row gives true != true and
        // stays, while a noSheets row gives false != true and is skipped.
        if (!IsFilterLine(row) || (row.condition == Row::hasSheets) != (count > 0))
            continue;
        int64_t ref = 0;
        if (row.kind == Row::header) {
            // The ref goes into fFilters because the rows that follow are appended under it; the
            // header must therefore precede them in the table.
            view.InsertGroup(fActivite, position, MakeLine(row), fFilters);
        } else if (row.parent == kActiviteHeader) {
            view.InsertItem(fActivite, position, MakeLine(row), fFilters);
        } else if (row.kind == Row::sheets) {
            // Ids follow the sheet's number: with a first id of 1310, sheet 3 gets 1312. A sheet
            // that cannot be read leaves its id unused, so the others keep theirs.
            for (int16_t n = 1; n <= count; ++n) {
                ResID id = 0;
                Str255 name = {0};
                if (fGroup->GetFilterSheetAt(n, id, name))
                    view.AppendItem(fFilters, MakeLine(row, int16_t(row.id + n - 1), name), ref);
            }
        } else {
            view.AppendItem(fFilters, MakeLine(row), ref);
        }
    }
}

void QLMMainWindowGroupeItem::StoreExpandedState()
{
    if (!fGroup)
        return;
    CPHierViewItemStates states;
    GetDisplays().SaveExpandedState(states);
    fGroup->WriteOutlineState(states);
}

void QLMMainWindowGroupeItem::RemoveOutline()
{
    QLMMainWindowDisplayView& view = GetDisplays();
    if (fSettings)
        GetMainWindow().SetGroupSettingsExpanded(view.IsExpanded(fSettings));
    // Must run while the lines still exist. With no lines of this item in the list, storing would
    // overwrite the group's saved state with one that does not describe its tree.
    if (!fTopLines.empty())
        StoreExpandedState();
    // Removing a header removes its children.
    for (int64_t ref : fTopLines)
        view.RemoveItem(ref);
    fTopLines.clear();
    // Zero tells UpdateOutline and InsertFilterLines that there is no tree to change.
    fComptes = fActivite = fFilters = fSettings = 0;
}

void QLMMainWindowGroupeItem::UpdateOutline(int16_t itemId, int16_t selectId)
{
    QLMMainWindowDisplayView& view = GetDisplays();
    if (itemId == kBaseSheet && fActivite) {
        int32_t position = 0;
        bool expanded = false;
        int64_t ref = 0;
        // The old line is either the header 1300 or the single entry 1301, depending on whether
        // there were sheets before the change. Its position and expanded state are read before it
        // is removed, so that the new line takes the same place.
        if (view.FindChildById(fActivite, kFiltersHeader, position, nullptr, &expanded, &ref) ||
            view.FindChildById(fActivite, kBaseSheet, position, nullptr, &expanded, &ref)) {
            view.RemoveItem(ref);
            InsertFilterLines(position);
            // Opened when an entry is to be selected, otherwise left as it was before the change.
            if (fGroup && fGroup->CountFilterSheets() > 0)
                view.SetExpanded(fFilters, selectId != 0 || expanded);
        }
    }
    if (selectId != 0)
        view.SelectQuietly(selectId);
}

void QLMMainWindowGroupeItem::ForgetGroup()
{
    // Comes before the pointer is cleared, since StoreExpandedState does nothing without a group.
    StoreExpandedState();
    fGroup = nullptr;
}

void QLMMainWindowGroupeItem::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data)
{
    // Once one closing message has cleared the group, a second one stops here.
    if (!fGroup)
        return;
    // The group closing; the application says so for the group's face before the group goes.
    const bool groupClosing = code == kQLMGroupMessage && number == kUserClosing && sender == fGroup;
    const bool faceClosing = code == kQLMContainerMessage && number == kQLMDocumentClosing && data == fGroup;
    if (groupClosing || faceClosing) {
        ForgetGroup();
        return;
    }
    if (code == kQLMGroupMessage && number == kQLMGroupShopChanged && sender == fGroup && !fTopLines.empty()) {
        // The shop's lines come and go with its link; the display shown stays unless it was one of them.
        const int16_t shown = GetMainWindow().GetDisplayId();
        // The state stored by the removal is read back by the rebuild, so open headers stay open;
        // passing false leaves the display itself alone.
        RemoveOutline();
        BuildOutline(false, kQLMGroupItem, shown);
        // Covers 3150 to 3152. With 3151 shown and the shop gone, the window moves to 1001; if the
        // shop is still there, the line is only selected again, the rebuild having replaced it.
        const bool shopLine = shown >= kShopHeader && shown <= kShopHeader + 2;
        if (shopLine && !fGroup->HasShop())
            GetMainWindow().ShowDisplay(kComptesDisplay, true);
        else if (shown != 0)
            GetDisplays().SelectQuietly(shown);
    }
}
