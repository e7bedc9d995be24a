// A sortable account set whose records operations and settings refer to by
// id: a record in use may not be deleted, and deleting one first has the
// account clear every reference to it.
#pragma once

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "documents/QLMCompteSetDialogs.h"
#include "documents/QLMCompteSets.h"

template <class T, QLMCompteResourceKind Kind>
class QLMCompteReferencedSet_T : public QLMCompteSortableSet_T<T> {
public:
    using QLMCompteSortableSet_T<T>::QLMCompteSortableSet_T;

    bool CanDelete(ResID id) override
    {
        Str255 compteName;
        return !this->GetCompte()->IsResourceUsed(Kind, id, compteName);
    }
    // Does not check use: callers ask CanDelete first.
    void DeleteResourceAt(ResID id, int16_t position) override
    {
        this->GetCompte()->UnassignResource(Kind, id);
        QLMCompteSortableSet_T<T>::DeleteResourceAt(id, position);
    }

protected:
    // The record's colour from its colorID; a missing record has none.
    bool RecordColor(ResID id, CPRGBColor& outColor)
    {
        T record;
        this->InitRecord(id, record);
        if (this->HasResource(id))
            this->ReadRecord(id, record);
        return QLMGetRecordColor(*this->GetCompte(), record.Get(T::colorID), outColor);
    }
    // The account tells its listeners that a record was added to its list.
    void TellCompte(int32_t code) { this->GetCompte()->BroadcastMessage(kQLMCompteMessage, code, this->GetCompte()); }
};
