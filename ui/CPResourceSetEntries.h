// The entries that dialog pop-ups and combo boxes of a resource set put
// before their records: add, modify, choose and sort, a separator, then the
// fixed entries of the menu definition, then the records in index order.
// Positions count from 1; every insertion moves the positions at or after it.
#pragma once

#include "core/CPAlerts.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogItem.h"
#include "ui/CPMenuResourceSet.h"

struct CPResourceSetEntries {
    enum Which { kAdd, kModify, kChoose, kSort, kNone = -1 };
    struct Entry {
        bool wanted = false;
        bool present = false;
        int16_t position = 0;
    };

    Entry entries[4];
    int16_t nonePosition = 0;
    int16_t firstResource = 1;

    CPResourceSetEntries(bool add, bool modify, bool choose, bool sort)
    {
        entries[kAdd].wanted = add;
        entries[kModify].wanted = modify;
        entries[kChoose].wanted = choose;
        entries[kSort].wanted = sort;
    }

    // count items inserted at at.
    void Shift(int16_t at, int16_t count = 1)
    {
        for (Entry& e : entries)
            if (e.position > 0 && e.position >= at)
                e.position = int16_t(e.position + count);
        if (nonePosition > 0 && nonePosition >= at)
            nonePosition = int16_t(nonePosition + count);
        if (firstResource > 0 && firstResource >= at)
            firstResource = int16_t(firstResource + count);
    }

    bool AnyPresent() const
    {
        for (const Entry& e : entries)
            if (e.present)
                return true;
        return false;
    }

    // The leading entry at a position, or kNone.
    Which At(int32_t position) const
    {
        for (int i = 0; i < 4; ++i)
            if (entries[i].present && entries[i].position == position)
                return Which(i);
        return kNone;
    }

    // The texts of string list 273, "^1" replaced by value when given.
    static StringPtr Text(int16_t item, ConstStringPtr value, StringPtr out)
    {
        CPGetIndString(273, item, out);
        if (value)
            CPReplaceParam(out, '1', value);
        return out;
    }

    // Takes the leading entries out of host (always at position 1), then the separator.
    template <class Host>
    void RemoveLeading(Host& host)
    {
        const bool any = AnyPresent();
        for (Entry& e : entries)
            if (e.present) {
                host.RemoveItem(1);
                e.present = false;
                e.position = 0;
            }
        if (any)
            host.RemoveItem(1);
    }

    // host: RemoveAddedItems, InsertItem(position, text or null), AppendItem,
    // RemoveItem, CountItems. noneWanted false leaves no none entry (pop-ups only).
    template <class Host>
    void Rebuild(Host& host, CPMenuResourceSet& set, bool noneWanted)
    {
        const int32_t count = set.CountResources();
        host.RemoveAddedItems();
        InsertLeading(host, set);
        const int16_t none = noneWanted ? host.CountItems() : int16_t(0);
        const auto first = int16_t(host.CountItems() + 1);
        // Appending at the end moves nothing that was counted above.
        for (int32_t i = 1; i <= count; ++i) {
            Str255 name;
            host.AppendItem(set.GetNameAtIndex(i, name));
        }
        nonePosition = none;
        firstResource = first;
    }

    // The wanted entries that the set allows, each inserted at 1 with
    // InsertItem(position, text), after a separator (null text) at 1.
    template <class Host>
    void InsertLeading(Host& host, CPMenuResourceSet& set)
    {
        bool separator = false;
        Str255 text, label;
        auto lead = [&](Which which, ConstStringPtr entry) {
            if (!separator)
                host.InsertItem(1, nullptr);
            separator = true;
            host.InsertItem(1, entry);
            entries[which].present = true;
            entries[which].position = 1;
        };
        if (entries[kSort].wanted && set.CanSort())
            lead(kSort, Text(5, nullptr, text));
        if (entries[kChoose].wanted)
            lead(kChoose, Text(4, set.GetLabel3(label), text));
        if (entries[kModify].wanted && set.CanModify())
            lead(kModify, Text(2, nullptr, text));
        if (entries[kAdd].wanted && set.CanAdd())
            lead(kAdd, Text(1, set.GetTypeLabel(label), text));
    }

    // The modify entry names the record id, enabled; with id 0 it reads as
    // the plain entry, disabled. host: SetItemText, EnableItem.
    template <class Host>
    void NameModify(Host& host, CPMenuResourceSet& set, int16_t id)
    {
        const Entry& modify = entries[kModify];
        if (!modify.present)
            return;
        Str255 text, name;
        if (id != 0)
            host.SetItemText(modify.position, Text(3, set.GetResourceName(id, name), text));
        else
            host.SetItemText(modify.position, Text(2, nullptr, text));
        host.EnableItem(modify.position, id != 0);
    }

    // A pick in host: the modify entry names old first; a leading entry then
    // runs its dialog and chooses a record again. False when pick is no
    // leading entry. host: SetValue(id), Restore(previous entry), SetItemText,
    // EnableItem. position: the chooser's saved place, or null.
    template <class Host>
    bool Act(Host& host, CPMenuResourceSet& set, int16_t old, int32_t pick, int32_t previous, int32_t* position,
             bool combo)
    {
        Str255 text, name, label;
        NameModify(host, set, old);
        switch (At(pick)) {
        case kAdd: {
            const bool sorted = set.IsSorted();
            try {
                int16_t created = 0;
                if (set.AddResourceWithDialog(set.GetTypeLabel(label), old, created)) {
                    if (sorted)
                        set.SortIndex();
                    host.SetValue(created);
                } else
                    host.Restore(previous);
            } catch (...) {
                host.Restore(previous);
                CPBeep();
            }
            return true;
        }
        case kModify:
            if (old != 0)
                set.EditResourceWithDialog(old, set.GetResourceName(old, name));
            else
                CPBeep();
            host.SetValue(old);
            return true;
        case kChoose: {
            int16_t chosen = old;
            int32_t place = -1;
            if (CPChooseResourceSetDialog::ChooseResourceWithEditing(set.GetLabel3(label), set, chosen,
                                                                     nonePosition > 0, position ? position : &place))
                host.SetValue(chosen);
            else
                host.SetValue(old);
            return true;
        }
        case kSort: {
            const bool sort = combo ? CPAskOkCancelFromList(273, 6)
                                    : CPAskOkCancel(CPDialogTextFromPlatform(
                                          "Attention, le tri précédent sera perdu, continuer ?", text));
            if (sort)
                set.SortIndex();
            host.SetValue(old);
            return true;
        }
        default:
            return false;
        }
    }

    // The id at an entry position, 0 when the entry is no record.
    int16_t IdAt(const CPMenuResourceSet& set, int32_t position) const
    {
        if (firstResource <= 0 || position < firstResource || position >= firstResource + set.CountResources())
            return 0;
        return set.GetIdAtIndex(position - firstResource + 1);
    }

    // The entry of a record, 0 when the set lacks it.
    int32_t PositionOf(const CPMenuResourceSet& set, int16_t id) const
    {
        if (id == 0 || !set.HasResource(id))
            return 0;
        return firstResource + set.GetIndexOfId(id) - 1;
    }
};

// The sub-codes of the set's messages after which the list is rebuilt.
inline bool CPResourceSetNeedsRebuild(int32_t subCode)
{
    switch (subCode) {
    case 3:
    case 4:
    case 6:
    case 8:
    case 10:
    case 12:
        return true;
    default:
        return false;
    }
}
