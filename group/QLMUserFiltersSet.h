// The group's selection masks: its filters ('FLTR', in name order), its
// saved operation selections ('SEL ', in the user's order, 'HIER' 1012) and
// the filter sheets that group the filters ('FLTS', a tree kept in 'HIER'
// 1015 under the built-in sheet 0, "Feuille de base").
//
// A mask in memory owns handles, so the mask sets store only its portable
// form, the flattened criteria whose lists name the group's resources, of
// whatever length they take, and rebuild the mask on every read. A mask
// whose criteria cannot be built is not stored, and the store says so
// (QLMMaskNotStored) rather than leave the user believing it saved.
#pragma once

#include "documents/QLMCompteFiltersSet.h"
#include "group/QLMUserResourceSet.h"
#include "records/QLMSelectionMask.h"

template <class Base>
class QLMUserMaskSet_T : public QLMMaskSet_T<Base>, public QLMUserSetLink {
public:
    // mode: 0 for filters, 1 for saved selections (their dialog's form).
    template <class... BaseArgs>
    QLMUserMaskSet_T(QLMUserPreferences* group, int16_t mode, QLMUserSetLabels labels, BaseArgs... args)
        : QLMMaskSet_T<Base>(args...), QLMUserSetLink(group), fMode(mode), fLabels(labels)
    {
    }
    ~QLMUserMaskSet_T() override;

    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // The user's order under the set's title, as the group's sets keep theirs.
    void SaveIndexOrder() override;
    bool RunRecordEditDialog(StringPtr name, QLMSelectionMask& mask) override;

protected:
    bool BuildCriteria(const QLMSelectionMask& mask, const CPDataFormat& format,
                       std::vector<unsigned char>& out) override;
    // Stored bytes that are no criteria leave the mask unchanged.
    void RebuildMask(QLMSelectionMask& mask, std::span<const unsigned char> criteria,
                     const CPDataFormat& format) override;

private:
    int16_t fMode;
    QLMUserSetLabels fLabels;
};

class QLMUserFiltersSet : public QLMUserMaskSet_T<CPSortedResourceSet_T<QLMSelectionMask>> {
public:
    QLMUserFiltersSet(QLMUserPreferences* group, CPResourceStorage* storage);
};

class QLMUserOpSelectionsSet : public QLMUserMaskSet_T<CPSortableResourceSet_T<QLMSelectionMask>> {
public:
    QLMUserOpSelectionsSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    // The user's sort compares names: no mask is rebuilt for it.
    int16_t CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b) override;
};

// The group's tree sets' base: a hierarchic set linked to the group.
class QLMUserHierarchicSet : public CPHierarchicResourceSet, public QLMUserSetLink {
public:
    QLMUserHierarchicSet(QLMUserPreferences* group, CPResourceStorage* storage, ResType type, CPResourceSet* indexes,
                         ResID orderId)
        : CPHierarchicResourceSet(storage, type, indexes, orderId, -1), QLMUserSetLink(group)
    {
    }
};

class QLMUserFiltersSetsSet : public QLMFiltersSetsSet_T<QLMUserHierarchicSet> {
public:
    // filters: the group's 'FLTR' set, built first (not owned).
    QLMUserFiltersSetsSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes,
                          CPResourceSet* filters);
    ~QLMUserFiltersSetsSet() override;
    void SaveIndexOrder() override;
};
