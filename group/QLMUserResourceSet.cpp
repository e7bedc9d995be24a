/*
 * Finds a set's dialogs and colours through its group, or none without one, and writes a sortable
 * set's order to its store.
 */
#include "group/QLMUserResourceSet.h"

#include "group/QLMUserPreferences.h"

QLMUserRecordDialogs* QLMUserSetLink::GetDialogs() const { return fGroup ? fGroup->GetServices().dialogs : nullptr; }

bool QLMUserSetLink::GetColorOfId(int16_t colorID, CPRGBColor& outColor) const
{
    return colorID > 0 && fGroup && fGroup->GetColor(colorID, outColor, nullptr);
}

void QLMUserSaveOrder(CPSortableResourceIndex& index, CPResourceSet& set, bool hierarchic)
{
    CPResourceSet* store = index.GetIndexStore();
    if (!store)
        return;
    CPHierResourceItemArray entries;
    entries.Assign(index.Entries());
    // Trims the copy from its end, so the live index keeps its entries: with noParent 7 of 9,
    // entries 9, 8 and 7 go.
    if (hierarchic)
        if (const int16_t noParent = entries.FindEntry(0, 0); noParent != 0)
            while (entries.GetCount() >= uint32_t(noParent))
                entries.RemoveItemAt(entries.GetCount());
    Str255 title;
    set.GetItemsLabel(title);
    store->WriteArrayResource(index.GetIndexKey(), title, entries);
}
