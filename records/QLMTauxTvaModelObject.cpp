/*
 * Forwards the container, set and key to the record base.
 */
#include "records/QLMTauxTvaModelObject.h"

QLMTauxTvaModelObject::QLMTauxTvaModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key)
    : QLMRecordModelObject(container, set, key)
{
}
