// The pattern every resource set of the group follows: the set keeps its
// group (not owned), takes its title and new-record name from the group's
// label list, converts its records by their kind and saves its order, when
// it has one, under its order id with its title as the name.
#pragma once

#include "core/CPStringLists.h"
#include "documents/QLMCompteSets.h"
#include "records/UserCompteRecords.h"
#include "storage/CPHierarchicResourceIndex.h"
#include "storage/CPSortableResourceIndex.h"

#include <cstring>
#include <type_traits>
#include <utility>

class QLMUserPreferences;
class QLMUserRecordDialogs;

QLM_STORED_RECORD(UserCompte)
QLM_STORED_RECORD(Devise)
QLM_STORED_RECORD(Poste)
QLM_STORED_RECORD(BudgetItem)
QLM_STORED_RECORD(PosteExtra)
QLM_STORED_RECORD(PosteExtraItem)
QLM_STORED_RECORD(QLMUserEcheancierHeader)
QLM_STORED_RECORD(QLMUserEcheancierItem)

// The dictionary's records carry nothing to initialise or convert.
template <>
struct QLMStoredRecord<CPNullStruct> {
    static void Init(CPNullStruct& r) { r.unused = 0; }
    static void ToFormat(CPNullStruct&, const CPDataFormat&) {}
    static void FromFormat(CPNullStruct&, const CPDataFormat&) {}
};

// The list of the sets' titles and new-record names.
constexpr int16_t kQLMUserSetLabelsList = 359;

// The ids under which the sets' orders are kept in 'HIER'.
enum : ResID {
    kQLMRudavarOrderId = 1000,
    kQLMCategoriesOrderId = 1001,
    kQLMModesOrderId = 1002,
    kQLMPostesOrderId = 1003,
    kQLMDevisesOrderId = 1005,
    kQLMDicoOrderId = 1013,
    kQLMAffectationsOrderId = 1023,
};

// Indexes of a set's title and new-record name in the label list; 0 keeps
// the library's own.
struct QLMUserSetLabels {
    int16_t title = 0;
    int16_t newName = 0;
    int16_t list = kQLMUserSetLabelsList;
};

class QLMUserSetLink {
public:
    explicit QLMUserSetLink(QLMUserPreferences* group) : fGroup(group) {}
    QLMUserPreferences* GetGroup() const { return fGroup; }
    // Null when the group has none installed.
    QLMUserRecordDialogs* GetDialogs() const;
    // The colour of a record's colorID through the group; 0 or below is no colour.
    bool GetColorOfId(int16_t colorID, CPRGBColor& outColor) const;

private:
    QLMUserPreferences* fGroup; // not owned
};

// Writes a set's order under its order id, named by the set's title; a
// hierarchic order without the entries under no parent, which the next
// rebuild finds again.
void QLMUserSaveOrder(CPSortableResourceIndex& index, CPResourceSet& set, bool hierarchic);

// A group set of records of kind T over a typed library set Base.
template <class T, class Base>
class QLMUserSet_T : public QLMStoredSet_T<T, Base>, public QLMUserSetLink {
public:
    template <class... Args>
    QLMUserSet_T(QLMUserPreferences* group, QLMUserSetLabels labels, Args&&... args)
        : QLMStoredSet_T<T, Base>(std::forward<Args>(args)...), QLMUserSetLink(group), fLabels(labels)
    {
    }
    ~QLMUserSet_T() override { SaveOrderUnderTitle(); }

    StringPtr GetItemsLabel(StringPtr outLabel) override
    {
        return fLabels.title ? GetAppListString(fLabels.list, fLabels.title, outLabel)
                             : Base::GetItemsLabel(outLabel);
    }
    StringPtr GetDefaultName(StringPtr outName) override
    {
        return fLabels.newName ? GetAppListString(fLabels.list, fLabels.newName, outName)
                               : Base::GetDefaultName(outName);
    }

    // As the closing saves it, so that the closing finds nothing to write.
    void SaveIndexOrder() override
    {
        if constexpr (std::is_base_of_v<CPSortableResourceIndex, Base>) {
            if (this->fStore)
                QLMUserSaveOrder(*this, *this, std::is_base_of_v<CPHierarchicResourceIndex, Base>);
        } else {
            Base::SaveIndexOrder();
        }
    }

    // A shorter stored record comes back with a zeroed tail, not the caller's bytes.
    uint32_t ReadRecord(ResID id, T& record) override
    {
        T whole;
        std::memset(static_cast<void*>(&whole), 0, sizeof(T));
        const uint32_t n = Base::ReadRecord(id, whole);
        record = whole;
        return n;
    }

protected:
    // The index saves itself when it is destroyed, when the set's own title
    // is no longer known: save it here, named by the title, instead.
    void SaveOrderUnderTitle()
    {
        if constexpr (std::is_base_of_v<CPSortableResourceIndex, Base>) {
            try {
                SaveIndexOrder();
            } catch (...) {
            }
            this->fStore = nullptr;
        }
    }

private:
    QLMUserSetLabels fLabels;
};

template <class T>
using QLMUserSortableSet_T = QLMUserSet_T<T, CPSortableResourceSet_T<T>>;

// The storage side of a set that stores nothing itself (its records live
// elsewhere): every storage call answers "none".
class QLMEmptyResourceStorage : public CPResourceStorage {
public:
    ResID NewUniqueId(CPResourceTypeKey) override { return 0; }
    bool HasResource(CPResourceTypeKey, ResID) override { return false; }
    bool HasNamedResource(CPResourceTypeKey, ConstStringPtr) override { return false; }
    void AddResource(CPResourceTypeKey, ResID, const CPDataFormat*, ConstStringPtr, const void*, uint32_t,
                     int16_t*) override
    {
    }
    void DeleteResource(CPResourceTypeKey, ResID) override {}
    int16_t CountResources(CPResourceTypeKey) override { return 0; }
    uint32_t GetResourceSize(CPResourceTypeKey, ResID) override { return 0; }
    uint32_t ReadResource(CPResourceTypeKey, ResID, CPDataFormat*, void*, uint32_t) override { return 0; }
    StringPtr GetResourceName(CPResourceTypeKey, ResID, StringPtr outName) override { return outName; }
    ResID GetIdOfName(CPResourceTypeKey, ConstStringPtr) override { return 0; }
    ResID GetIdAtIndex(CPResourceTypeKey, int32_t) override { return 0; }
    void WriteResourceData(CPResourceTypeKey, ResID, const CPDataFormat*, const void*, uint32_t) override {}
    void SetResourceName(CPResourceTypeKey, ResID, ConstStringPtr) override {}
};
