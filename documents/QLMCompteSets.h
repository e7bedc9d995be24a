// The typed resource sets of an account file, in the pattern every account
// set shares: the set keeps its account (not owned) and converts its records
// by their kind. Sets whose own rules come later are plain typed sets here.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPPString.h"
#include "documents/QLMSharedDocumentSets.h"
#include "documents/QLMStoredRecord.h"
#include "records/Categorie.h"
#include "records/OperationAuto.h"
#include "records/UserTiers.h"
#include "storage/CPHierarchicResourceIndex.h"
#include "storage/CPSortableResourceIndex.h"
#include "storage/CPSortedResourceIndex.h"

class QLMCompte;

// The string list of the sets' labels.
constexpr int16_t kQLMCompteSetLabels = 359;

QLM_STORED_RECORD(Categorie)
QLM_STORED_RECORD(Affectation)
QLM_STORED_RECORD(CompteTarget)
QLM_STORED_RECORD(TauxTVA)
QLM_STORED_RECORD(Mode)
QLM_STORED_RECORD(Chequier)
QLM_STORED_RECORD(OperationAuto)
QLM_STORED_RECORD(GenerateAuto)
QLM_STORED_RECORD(OpPredefinie)
QLM_STORED_RECORD(SousOpPredefinie)
QLM_STORED_RECORD(Titre)
QLM_STORED_RECORD(LibelleTelematique)
QLM_STORED_RECORD(Simulation)
QLM_STORED_RECORD(UserTiers)
QLM_STORED_RECORD(UserAffaire)

// The dictionary's records carry nothing but their names.
struct CPNullStruct {
    unsigned char unused;
};

// The account part of every account set.
class QLMCompteSetLink {
public:
    explicit QLMCompteSetLink(QLMCompte* compte) : fCompte(compte) {}
    QLMCompte* GetCompte() const { return fCompte; }

private:
    QLMCompte* fCompte; // not owned
};

// A set in the user's order, kept in 'HIER' under its order id.
template <class T>
class QLMCompteSortableSet_T : public QLMStoredSet_T<T, CPSortableResourceSet_T<T>>, public QLMCompteSetLink {
public:
    QLMCompteSortableSet_T(QLMCompte* compte, CPResourceStorage* storage, ResType type, CPResourceSet* indexes,
                           ResID orderId)
        : QLMStoredSet_T<T, CPSortableResourceSet_T<T>>(storage, type, indexes, orderId), QLMCompteSetLink(compte)
    {
    }
};

// A set kept in the order of its names.
template <class T>
class QLMCompteSortedSet_T : public QLMStoredSet_T<T, CPSortedResourceSet_T<T>>, public QLMCompteSetLink {
public:
    QLMCompteSortedSet_T(QLMCompte* compte, CPResourceStorage* storage, ResType type)
        : QLMStoredSet_T<T, CPSortedResourceSet_T<T>>(storage, type), QLMCompteSetLink(compte)
    {
    }
};

// Records of any length, stored as they are.
class QLMCompteRawSet : public CPResourceSet, public QLMCompteSetLink {
public:
    QLMCompteRawSet(QLMCompte* compte, CPResourceStorage* storage, ResType type, bool uniqueNames = false)
        : CPResourceSet(storage, type, -1), QLMCompteSetLink(compte), fUniqueNames(uniqueNames)
    {
    }
    bool WantsUniqueNames() override { return fUniqueNames; }

private:
    bool fUniqueNames;
};

// A record that arrives whole names a list of sub-operation ids: the list is
// copied under the record's id and name. The id to store, 0 without a list.
inline ResID QLMCopySsOpsList(CPResourceSet& lists, ResID list, ResID id, StringPtr name)
{
    if (list == 0 || !lists.HasResource(list))
        return 0;
    CPArray_T<int16_t> ids;
    lists.ReadArrayResource(list, ids);
    lists.WriteArrayResource(id, name, ids);
    return id;
}

// A set in the user's order whose records each carry a list of sub-operation
// ids, kept in ssOps under the record's own id and name: the list follows its
// record through renames and deletions. Init: the record kind's initialiser.
template <class T, void (*Init)(T&, ResID)>
class QLMCompteSsOpsListSet_T : public QLMCompteSortableSet_T<T> {
    using Base = QLMCompteSortableSet_T<T>;

public:
    // ssOps: built first (not owned).
    QLMCompteSsOpsListSet_T(QLMCompte* compte, CPResourceStorage* storage, ResType type, CPResourceSet* indexes,
                            ResID orderId, CPResourceSet* ssOps)
        : Base(compte, storage, type, indexes, orderId), fSsOps(ssOps)
    {
        this->SetLinkedSet(ssOps);
    }

    void InitRecord(ResID id, T& record) override { Init(record, id); }
    // sousOpsID always reads as the record's own id.
    uint32_t ReadRecord(ResID id, T& record) override
    {
        const uint32_t read = Base::ReadRecord(id, record);
        record.Set(T::sousOpsID, int16_t(id));
        return read;
    }
    // Deletes the list too; the sub-operations stay.
    void DeleteResourceAt(ResID id, int16_t position) override
    {
        T record;
        ReadRecord(id, record);
        Base::DeleteResourceAt(id, position);
        const ResID list = record.Get(T::sousOpsID);
        if (list != 0 && fSsOps->HasResource(list))
            fSsOps->DeleteResource(list);
    }
    void SetResourceName(ResID id, StringPtr name) override
    {
        T record;
        ReadRecord(id, record);
        Base::SetResourceName(id, name);
        const ResID list = record.Get(T::sousOpsID);
        Str255 same;
        if (list != 0 && fSsOps->HasResource(list))
            fSsOps->SetResourceName(list, CPCopyPString(name, same));
    }

protected:
    CPResourceSet* fSsOps; // not owned

private:
    using Base::InitRecord;
};

// Records of any length in the order of their names, or in the user's order.
class QLMCompteRawSortedSet : public CPSortedResourceSet, public QLMCompteSetLink {
public:
    QLMCompteRawSortedSet(QLMCompte* compte, CPResourceStorage* storage, ResType type)
        : CPSortedResourceSet(storage, type, -1), QLMCompteSetLink(compte)
    {
    }
};

class QLMCompteRawSortableSet : public CPSortableResourceSet, public QLMCompteSetLink {
public:
    QLMCompteRawSortableSet(QLMCompte* compte, CPResourceStorage* storage, ResType type, CPResourceSet* indexes,
                            ResID orderId)
        : CPSortableResourceSet(storage, type, indexes, orderId, -1), QLMCompteSetLink(compte)
    {
    }
};

class QLMCompteHierarchicSet : public CPHierarchicResourceSet, public QLMCompteSetLink {
public:
    QLMCompteHierarchicSet(QLMCompte* compte, CPResourceStorage* storage, ResType type, CPResourceSet* indexes,
                           ResID orderId)
        : CPHierarchicResourceSet(storage, type, indexes, orderId, -1), QLMCompteSetLink(compte)
    {
    }
};
