/*
 * Restores a record list's columns, sort and page settings from resource sets, then answers its
 * commands, contextual menu and printing. Columns and page settings are read at construction, but
 * the sort order waits until a provider is attached, because applying it consults the provider.
 * The contextual menu works in two steps: a plan of command ids is drawn up from the command
 * statuses, then a menu is built item for item from it, so that the chosen position leads back to
 * a command. Columns and sort order are written back at destruction.
 */
#include "account/QLMDataViewer.h"

#include "account/QLMModule.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuResourceSet.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/dataviewer/CPDataViewerListView.h"
#include "ui/lists/CPListHeader.h"

#include <memory>

namespace {

// Negative markers cannot be taken for a real command or for the separator's 0, and the command >
// 0 test in ContextClickLine keeps them away from DoCommand.
constexpr CPCommandID kFirstSubMenu = -1;
constexpr CPCommandID kSecondSubMenu = -2;
constexpr int16_t kFirstSubMenuId = 16;
constexpr int16_t kSecondSubMenuId = 13;

// A sub-menu of records: the definition without its first item, then the set's names.
struct RecordsSubMenu {
    RecordsSubMenu(int16_t menuId, CPMenuResourceSet& records) : menu(menuId), set(records)
    {
        if (menu.CountItems() > 0)
            menu.RemoveItem(1);
        // Counted after the removal and before the records are appended, since IdOfItem subtracts
        // it to find a record.
        fixed = menu.CountItems();
        menu.AppendItemsOf(set, false);
    }
    // The record of a chosen item, 0 for a fixed one.
    ResID IdOfItem(int16_t item) const
    {
        // Menu items and set indexes both count from 1. With two fixed items, item 3 gives index
        // 1, the first record; item 2 gives 0 and no choice at all gives -2, and both answer 0.
        const int32_t index = item - fixed;
        return index >= 1 && index <= set.CountResources() ? set.GetIdAtIndex(index) : 0;
    }

    CPSubMenu menu;
    // Not owned: the set must outlive the sub-menu, as IdOfItem reads it after the menu has been
    // tracked.
    CPMenuResourceSet& set;
    int16_t fixed = 0;
};

} // namespace

QLMDataViewer::QLMDataViewer(void* context, bool offers9051, CPResourceSet* pageSetupSet, ResID pageSetupId,
                             CPResourceSet* indexSet, ResID sortId, ResID layoutId)
    : fContext(context), fPageSetupId(pageSetupId), fPageSetupSet(pageSetupSet), fIndexSet(indexSet),
      fSortId(sortId), fLayoutId(layoutId), fOffers9051(offers9051)
{
    // Without a record the header keeps its own columns.
    if (fIndexSet && fLayoutId != 0 && fIndexSet->HasResource(fLayoutId))
        CPReadListLayout(*fIndexSet, fLayoutId, GetHeader().GetItems());
    // Inside a constructor this runs this class's version, even if a subclass overrides it. The
    // same holds for the two save calls in the destructor.
    LoadDisplayPrefs();
}

QLMDataViewer::~QLMDataViewer()
{
    // Whatever the sets raise here must not leave the destructor.
    try {
        // The previews read the list's pages: they go while it is whole.
        DeleteDependants();
        // A throw from one step skips those after it, so a failed layout write also leaves the
        // sort order unsaved.
        if (fIndexSet && fLayoutId != 0) {
            const unsigned char none[1] = {0};
            CPWriteListLayout(*fIndexSet, fLayoutId, none, GetHeader().GetItems());
        }
        SaveSortOrder();
        SaveDisplayPrefs();
    } catch (...) {
    }
}

void QLMDataViewer::GetName(StringPtr out) const { CPCopyPString(fName, out); }

// ---- Stored layout

void QLMDataViewer::AttachProvider(CPDataViewerDataProvider* provider, bool owns)
{
    // The base goes first, because LoadSortOrder ends in SetSortOrder, which asks for the attached
    // provider. Detaching with null keeps the last name, which SaveSortOrder and GetPrintTitle
    // still use.
    CPDataViewer::AttachProvider(provider, owns);
    if (provider) {
        provider->GetName(fName);
        LoadSortOrder();
    }
}

void QLMDataViewer::LoadSortOrder()
{
    QLMDataViewerPrefs prefs;
    InitQLMDataViewerPrefs(prefs);
    // The defaults are set before the read, so they stand when there is no set or the id is 0:
    // column 0, ascending.
    prefs.Set(QLMDataViewerPrefs::sortColumn, 0);
    prefs.Set(QLMDataViewerPrefs::sortAscendant, 1);
    if (fIndexSet && fSortId != 0)
        fIndexSet->TryReadResource(fSortId, &prefs, int32_t(sizeof prefs));
    SetSortOrder(prefs.Get(QLMDataViewerPrefs::sortColumn), prefs.Get(QLMDataViewerPrefs::sortAscendant) != 0, 0,
                 true);
}

void QLMDataViewer::SaveSortOrder()
{
    if (!fIndexSet || fSortId == 0)
        return;
    // The second column is fetched only because GetSortOrder fills all four values. The record
    // keeps the first one alone, and LoadSortOrder passes 0 and true for the second.
    CPListHeaderColumnID column = 0, column2 = 0;
    bool ascending = true, ascending2 = true;
    GetSortOrder(column, ascending, column2, ascending2);
    QLMDataViewerPrefs prefs;
    InitQLMDataViewerPrefs(prefs);
    prefs.Set(QLMDataViewerPrefs::sortColumn, int16_t(column));
    prefs.Set(QLMDataViewerPrefs::sortAscendant, ascending ? 1 : 0);
    fIndexSet->SetResource(fSortId, fName, &prefs, int32_t(sizeof prefs));
}

void QLMDataViewer::LoadDisplayPrefs()
{
    if (!fPageSetupSet || fPageSetupId == 0 || !fPageSetupSet->HasResource(fPageSetupId))
        return;
    Handle data = nullptr;
    if (fPageSetupSet->TryReadResourceToHandle(fPageSetupId, data) && data) {
        // Destruction runs backwards, so the lock is released before the handle. The pointer given
        // to SetSettingsData is only good within this block.
        CPStackHandle held(data);
        CPHandleLock lock(data);
        SetSettingsData(lock.GetPtr());
    }
}

void QLMDataViewer::SaveDisplayPrefs()
{
    // The platform's page format gives no flattened data: nothing is kept then.
    if (!fPageSetupSet || fPageSetupId == 0 || !GetSettingsData())
        return;
}

void QLMDataViewer::SetSortOrder(CPListHeaderColumnID column, bool ascending, CPListHeaderColumnID column2,
                                 bool ascending2)
{
    CPDataViewerDataProvider* provider = GetDataProvider();
    // Lines can be dragged only while the list is sorted on kCPDataSortColumn; any other column
    // turns dragging off. Without a provider, or with one that has no such column, the setting is
    // left alone.
    if (provider && provider->HasSortColumn() && GetListView())
        GetListView()->SetCanDragLines(column == kCPDataSortColumn);
    CPDataViewer::SetSortOrder(column, ascending, column2, ascending2);
}

// ---- Commands

void QLMDataViewer::GetSearchText(StringPtr out) const
{
    const std::string text = GetWindow() ? CPUTF8ToMacRomanBytes(GetWindow()->GetSearchString()) : std::string();
    CPSetPString(out, text);
}

// The result tells whether the command is known, and enabled whether it can be used now. The
// viewer's own cases leave marked untouched, so callers set it to false beforehand.
bool QLMDataViewer::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (!GetDataProvider())
        return CPDataViewer::GetCommandStatus(command, enabled, marked);
    switch (command) {
    case kQLMDataViewerOpen: {
        CPDataItemArray selected;
        GetSelectedIndexes(selected);
        // OpensItems answers false in this class, so the command stays disabled until a subclass
        // overrides it.
        enabled = selected.GetCount() > 0 && OpensItems();
        return true;
    }
    // Known but disabled: PlanContextMenu still lists it, and it shows as an unavailable item.
    case kQLMDataViewerOffer9051: enabled = false; return true;
    case kQLMDataViewerFind:
    case kQLMDataViewerFindNext: enabled = true; return true;
    default: return CPDataViewer::GetCommandStatus(command, enabled, marked);
    }
}

bool QLMDataViewer::DoCommand(CPCommandID command)
{
    if (!GetDataProvider())
        return CPDataViewer::DoCommand(command);
    switch (command) {
    case kQLMDataViewerOpen: {
        CPDataItemArray selected;
        GetSelectedIndexes(selected);
        // Only the first selected line is opened, item 1 of the array. An empty selection still
        // counts as handled.
        if (selected.GetCount() > 0) {
            uint32_t index = 0;
            selected.GetItem(1, index);
            OpenItemAt(index);
        }
        return true;
    }
    case kQLMDataViewerFind:
    case kQLMDataViewerFindNext: {
        Str255 text = {0};
        GetSearchText(text);
        FindText(text);
        return true;
    }
    default: return CPDataViewer::DoCommand(command);
    }
}

void QLMDataViewer::OpenSelectedItems()
{
    CPDataItemArray selected;
    GetSelectedIndexes(selected);
    CPDataIdArray ids;
    IdsOfIndexes(selected, ids);
    // By record: opening one item may move the others.
    const uint32_t n = ids.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        unsigned long long id = 0;
        ids.GetItem(i, id);
        OpenItemAt(GetIndexOfId(id));
    }
}

// ---- Contextual menu

QLMDataViewerMenuPlan QLMDataViewer::PlanContextMenu()
{
    QLMDataViewerMenuPlan plan;
    // Adds a command only if GetCommandStatus knows it, enabled or not. The result tells callers
    // whether an item went in, which decides if the next group needs its own separator.
    const auto add = [&](CPCommandID command) {
        bool enabled = false, marked = false;
        if (!GetCommandStatus(command, enabled, marked))
            return false;
        plan.push_back(command);
        return true;
    };
    add(kCPDataCopy);
    plan.push_back(0);
    for (CPCommandID command : {kCPDataEdit, kCPDataRename, kCPDataDuplicate, kCPDataDelete})
        add(command);
    bool grouped = false; // one of 603 to 607 was added
    if (fOffers603) {
        plan.push_back(0);
        // The |= operator does not short-circuit, so add runs even when grouped is already true.
        grouped |= add(603);
        plan.push_back(0);
        grouped |= add(604);
    }
    const std::pair<bool, CPCommandID> singles[] = {{fOffers605, 605}, {fOffers606, 606}, {fOffers607, 607}};
    for (const auto& [offered, command] : singles) {
        if (!offered)
            continue;
        // These commands share one group with 603 and 604. If only 605 and 606 are offered and
        // known, the plan gets 0, 605, 606; if 604 was added before them, no further separator
        // comes in.
        if (!grouped)
            plan.push_back(0);
        grouped |= add(command);
    }
    bool added9051 = false;
    if (fOffers9051) {
        plan.push_back(0);
        added9051 = add(kQLMDataViewerOffer9051);
    }
    if (fOffers9052) {
        if (!added9051)
            plan.push_back(0);
        add(kQLMDataViewerOffer9052);
    }
    bool enabled = false, marked = false;
    // Unlike the commands passed to add, this one is left out altogether when disabled.
    if (GetCommandStatus(kQLMDataViewerOpen, enabled, marked) && enabled)
        plan.push_back(kQLMDataViewerOpen);
    const bool first = GetFirstMenuSet() != nullptr;
    if (first) {
        plan.push_back(0);
        plan.push_back(kFirstSubMenu);
    }
    if (GetSecondMenuSet()) {
        // With both sub-menus present, they share the separator pushed for the first.
        if (!first)
            plan.push_back(0);
        plan.push_back(kSecondSubMenu);
    }
    plan.push_back(0);
    plan.push_back(kCPDataDeselectAll);
    return plan;
}

// False means the click was not handled, for want of an active list. Once the menu has been shown
// the answer is true, even if nothing was chosen.
bool QLMDataViewer::ContextClickLine(int32_t, Point)
{
    CPDataViewerListView* list = GetListView();
    if (!list || !list->IsActive())
        return false;
    const QLMDataViewerMenuPlan plan = PlanContextMenu();
    CPMenu menu(int16_t(0));
    std::unique_ptr<RecordsSubMenu> first, second;
    // Each plan entry must append exactly one menu item, separators included, or the lookup by
    // position below would pick the wrong command. For a plan of copy, 0, edit, choosing item 3
    // reads plan[2], edit.
    for (CPCommandID command : plan) {
        Str255 text = {0};
        if (command == 0) {
            menu.AppendSeparator(false);
        } else if (command == kFirstSubMenu || command == kSecondSubMenu) {
            CPMenuResourceSet* set = command == kFirstSubMenu ? GetFirstMenuSet() : GetSecondMenuSet();
            auto& sub = command == kFirstSubMenu ? first : second;
            // The set can be dereferenced because the plan holds a marker only where the same
            // getter returned a set. The sub-menu is kept in first or second because the menu
            // holds its address through TrackPopUp and IdOfItem is needed afterwards.
            sub = std::make_unique<RecordsSubMenu>(command == kFirstSubMenu ? kFirstSubMenuId : kSecondSubMenuId,
                                                   *set);
            set->GetLabel3(text);
            menu.AppendSubMenu(text, true, &sub->menu);
        } else {
            bool enabled = false, marked = false;
            GetCommandStatus(command, enabled, marked);
            if (command == kCPDataDeselectAll)
                CPGetIndString(271, 25, text);
            else
                GetCommandText(command, text);
            menu.AppendItem(text, enabled, marked, false);
        }
    }
    int32_t holder = 0;
    int16_t subItem = 0;
    const int16_t chosen = menu.TrackPopUp(list, &holder, &subItem);
    if (chosen < 1 || size_t(chosen) > plan.size())
        return true;
    const CPCommandID command = plan[size_t(chosen - 1)];
    if (command == kFirstSubMenu && first) {
        // A fixed item gives id 0 and is ignored.
        if (const ResID id = first->IdOfItem(subItem))
            ChooseInFirstMenuSet(id);
    } else if (command == kSecondSubMenu && second) {
        if (const ResID id = second->IdOfItem(subItem))
            ChooseInSecondMenuSet(id);
    } else if (command > 0) {
        bool enabled = false, marked = false;
        // The status is asked again because DoCommand does not check it for the viewer's own
        // commands.
        if (GetCommandStatus(command, enabled, marked) && enabled)
            DoCommand(command);
    }
    return true;
}

// ---- Printing

void QLMDataViewer::LayoutPage(const Rect& pageRect, CPDataViewerPageLayout& layout)
{
    // The bands are filled in first, so the base receives a layout that already has them.
    layout.headerBand = GetPrintHeaderBand(pageRect);
    layout.footerBand = GetPrintFooterBand(pageRect);
    CPDataViewer::LayoutPage(pageRect, layout);
}

void QLMDataViewer::GetPrintTitle(StringPtr out)
{
    // Emptied first, so the caller holds a valid string even if GetTitle writes nothing.
    out[0] = 0;
    if (GetWindow())
        GetWindow()->GetTitle(out);
    else
        CPCopyPString(fName, out);
}

void QLMDataViewer::DrawPageHeader(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv& env, const Rect& band)
{
    Str255 title = {0};
    GetPrintTitle(title);
    DrawModulePrintHeader(env, page, band, title, nullptr);
}

CPPrintPreview* QLMDataViewer::CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format)
{
    Str255 title = {0};
    GetPrintTitle(title);
    return QLMDataViewerPreviewMaker::Make(*this, printable, format, title);
}

void QLMDataViewer::DrawPageFooter(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv& env, const Rect& band)
{
    DrawModulePrintFooter(env, page, band);
}
