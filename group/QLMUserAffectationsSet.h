// 'AFFE' and 'MODE': the group's allocations (kept in 'HIER' 1023) and
// payment modes (kept in 'HIER' 1002). A record in use is not deleted;
// deleting one first lets the group remove its unused namesakes from the
// open accounts. A payment mode of the group is edited by its name only.
// The account reader's allocations are a plain set without group rules.
#pragma once

#include "group/QLMUserResourceSet.h"

class QLMUserAffectationsSet : public QLMUserSortableSet_T<Affectation> {
public:
    QLMUserAffectationsSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanAdd() override { return true; }
    bool CanDelete(ResID id) override;
    void DeleteResourceAt(ResID id, int16_t position) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    bool RunRecordEditDialog(StringPtr name, Affectation& record) override;
};

class QLMUserModesSet : public QLMUserSortableSet_T<Mode> {
public:
    QLMUserModesSet(QLMUserPreferences* group, CPResourceStorage* storage, CPResourceSet* indexes);
    bool CanDelete(ResID id) override;
    void DeleteResourceAt(ResID id, int16_t position) override;
    bool GetResourceColor(ResID id, CPRGBColor& outColor) override;
    // Asks the name alone, with the set's title as the prompt; the record is kept.
    bool RunRecordEditDialog(StringPtr name, Mode& record) override;
};

class QLMCompteReaderAffectationsSet : public QLMStoredSet_T<Affectation, CPResourceSet_T<Affectation>> {
public:
    explicit QLMCompteReaderAffectationsSet(CPResourceStorage* storage)
        : QLMStoredSet_T<Affectation, CPResourceSet_T<Affectation>>(storage, CPFourCC("AFFE"))
    {
    }
};
