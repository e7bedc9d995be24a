// The account's selection masks: the filters of its filter analyses
// ('FLTR', in name order), its saved selections ("SEL ", in the user's
// order, 'HIER' 1012) and the filter sheets that group the filters ('FLTS',
// a tree kept in 'HIER' 1015 under the built-in sheet 0).
//
// A mask in memory holds handles of its own, so the mask sets store only
// its portable form, the flattened criteria built through the account's
// sets, of whatever length they take, and rebuild the mask on every read.
// A mask that cannot be turned into criteria is not stored, and the store
// says so (QLMMaskNotStored) rather than leave the user believing it saved.
#pragma once

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPStringLists.h"
#include "documents/QLMCompteSets.h"
#include "records/QLMSelectionMask.h"

#include <span>
#include <vector>

// Raised by the mask sets when the criteria of a mask cannot be built:
// nothing was stored and the resource keeps its previous content.
class QLMMaskNotStored : public CPException {
public:
    QLMMaskNotStored();
};

// A set of masks stored as their criteria, over a typed library set Base;
// the owner of the sets (an account, a group) turns masks into criteria,
// criteria into masks, and runs the mask dialog.
template <class Base>
class QLMMaskSet_T : public Base {
public:
    static constexpr uint32_t kMaskSize = uint32_t(sizeof(QLMSelectionMask));

    template <class... BaseArgs>
    explicit QLMMaskSet_T(BaseArgs... args) : Base(args...)
    {
    }

    // Room for a whole mask in memory, whatever the stored length.
    uint32_t GetResourceSize(ResID) override { return kMaskSize; }
    using Base::InitRecord;
    void InitRecord(ResID, QLMSelectionMask& mask) override { QLMSelectionMask::Init(mask); }
    void AddRecord(ResID id, StringPtr name, const QLMSelectionMask& mask, int16_t* outPosition = nullptr) override;
    // As AddRecord: the reference id is not used.
    void InsertRecord(ResID afterId, ResID id, StringPtr name, const QLMSelectionMask& mask,
                      int16_t* outPosition = nullptr) override;
    void WriteRecord(ResID id, const QLMSelectionMask& mask) override;
    // mask must have been set up with QLMSelectionMask::Init; the caller disposes it.
    uint32_t ReadRecord(ResID id, QLMSelectionMask& mask) override;

    // The working mask is disposed on every path. A mask whose criteria
    // cannot be built is reported to the user and answers false.
    bool AddResourceWithDialog(ResID& outId, StringPtr name, int16_t* outPosition = nullptr) override;
    bool EditResourceWithDialog(ResID id, StringPtr outName, int16_t* outPosition = nullptr) override;
    bool DuplicateResource(ResID id, StringPtr name, bool dialog, ResID& outNewId,
                           int16_t* outPosition = nullptr) override;

protected:
    // The criteria of the mask in that format; false when they cannot be built.
    virtual bool BuildCriteria(const QLMSelectionMask& mask, const CPDataFormat& format,
                               std::vector<unsigned char>& out) = 0;
    // The mask from stored criteria (of the storage's format).
    virtual void RebuildMask(QLMSelectionMask& mask, std::span<const unsigned char> criteria,
                             const CPDataFormat& format) = 0;

private:
    // The criteria of the mask in the storage's data format; raises QLMMaskNotStored.
    std::vector<unsigned char> Flatten(const QLMSelectionMask& mask, CPDataFormat& outFormat);
};

template <class Base>
class QLMCompteMaskSet_T : public QLMMaskSet_T<Base>, public QLMCompteSetLink {
public:
    // variant: 0 for filters, 1 for saved selections (their dialog's form).
    template <class... BaseArgs>
    QLMCompteMaskSet_T(QLMCompte* compte, int16_t variant, BaseArgs... args)
        : QLMMaskSet_T<Base>(args...), QLMCompteSetLink(compte), fVariant(variant)
    {
    }
    bool RunRecordEditDialog(StringPtr name, QLMSelectionMask& mask) override;

protected:
    bool BuildCriteria(const QLMSelectionMask& mask, const CPDataFormat& format,
                       std::vector<unsigned char>& out) override;
    // Raises when the bytes are no criteria.
    void RebuildMask(QLMSelectionMask& mask, std::span<const unsigned char> criteria,
                     const CPDataFormat& format) override;

private:
    int16_t fVariant;
};

class QLMCompteFiltersSet : public QLMCompteMaskSet_T<CPSortedResourceSet_T<QLMSelectionMask>> {
public:
    QLMCompteFiltersSet(QLMCompte* compte, CPResourceStorage* storage);
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
};

class QLMRudavaRelectionsSet : public QLMCompteMaskSet_T<CPSortableResourceSet_T<QLMSelectionMask>> {
public:
    QLMRudavaRelectionsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes);
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
    // The user's sort compares names: no mask is rebuilt for it.
    int16_t CompareItems(const CPHierResourceItem& a, const CPHierResourceItem& b) override;
};

// The user's sort of saved selections: by name, without rebuilding a mask (-1, 0, 1).
int16_t QLMCompareSelectionNames(CPResourceSet& set, const CPHierResourceItem& a, const CPHierResourceItem& b);

// The filter sheets, an account's or the group's, over their owner's tree set
// Base: the filters under sheet 0, "Feuille de base", which is no stored
// resource and can never be deleted.
template <class Base>
class QLMFiltersSetsSet_T : public Base {
public:
    // filters: the owner's 'FLTR' set, built first (not owned).
    template <class... BaseArgs>
    explicit QLMFiltersSetsSet_T(CPResourceSet* filters, BaseArgs... args) : Base(args...)
    {
        this->SetLinkedSet(filters);
    }
    StringPtr GetItemsLabel(StringPtr outLabel) override { return GetAppListString(kQLMCompteSetLabels, 48, outLabel); }
    // The name of sheet 0, "Feuille de base".
    StringPtr GetUndefinedLabel(StringPtr outLabel) override
    {
        return GetAppListString(kQLMCompteSetLabels, 50, outLabel);
    }
    StringPtr GetDefaultName(StringPtr outName) override { return GetAppListString(kQLMCompteSetLabels, 49, outName); }
    bool CanDelete(ResID id) override { return id != 0; }
    StringPtr GetResourceName(ResID id, StringPtr outName) override
    {
        return id == 0 ? GetUndefinedLabel(outName) : Base::GetResourceName(id, outName);
    }
    // Asks only for the sheet's name.
    bool RunEditDialog(StringPtr name, void*, uint32_t) override
    {
        Str255 prompt;
        GetItemsLabel(prompt);
        return CPAskText(prompt, name);
    }
};

class QLMCompteFiltersSetsSet : public QLMFiltersSetsSet_T<QLMCompteHierarchicSet> {
public:
    // filters: the account's 'FLTR' set, built first (not owned).
    QLMCompteFiltersSetsSet(QLMCompte* compte, CPResourceStorage* storage, CPResourceSet* indexes,
                            CPResourceSet* filters);
};
