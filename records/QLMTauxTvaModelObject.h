// A VAT rate of an account in the object model (class 'Ttva'): the record of
// the account's rates set, its fields as properties.
#pragma once

#include "records/QLMRecordModelObjects.h"
#include "records/QLMTiersDataStructure.h"

class QLMTauxTvaModelObject : public QLMRecordModelObject<QLMTauxTVADataStructure> {
public:
    QLMTauxTvaModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key);
};
