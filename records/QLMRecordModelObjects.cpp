/*
 * Gives reference records their model objects and links them to the years beneath them. A record
 * key is resolved to an id while the object is being constructed, and later requests work from
 * that id. Categories, sub-list categories, posts and filters delegate element requests to a
 * QLMRecordYears member, which makes year objects carrying the id and the totals engine. Filter
 * sets instead make filter objects, passing the engine down so that each filter can give its own
 * years. Account references combine their record with live answers from the group.
 */
#include "records/QLMRecordModelObjects.h"

#include "core/CPPString.h"
#include "records/QLMModelValue.h"
#include "storage/CPResourceSet.h"

// Except for a plain id, the key is resolved by building a temporary CPResourceModelObject without
// container or schema, reading its id and dropping it. Resolving a kNew key adds a record, so it
// must be done once per intended record; the constructors here do it once and keep the id.
ResID QLMResolveRecordKey(CPResourceSet* set, const QLMRecordKey& key)
{
    // The resource base knows how each key finds (or makes) its record.
    CPDataStructure* const noSchema = nullptr;
    switch (key.kind) {
    case QLMRecordKey::Kind::kNew: return CPResourceModelObject(nullptr, set, noSchema).GetId();
    // The id is returned as given, without checking that the set holds such a record.
    case QLMRecordKey::Kind::kId: return key.id;
    case QLMRecordKey::Kind::kPosition:
        return CPResourceModelObject(nullptr, set, CPModelPosition{key.position}, noSchema).GetId();
    case QLMRecordKey::Kind::kName: return CPResourceModelObject(nullptr, set, key.name, noSchema).GetId();
    }
    // Reached only when kind holds none of the four enumerators; the answer is then 0, the same as
    // for a record not found.
    return 0;
}

// The parent matters only for a position, which counts within its sub-list: position 2 means the
// parent's second member, not the second record of the set. New, id and name keys are resolved
// against the whole set.
ResID QLMResolveSubRecordKey(CPResourceSet* set, CPResourceSet* parentSet, ResID parentId, const QLMRecordKey& key)
{
    if (key.kind != QLMRecordKey::Kind::kPosition)
        return QLMResolveRecordKey(set, key);
    CPDataStructure* const noSchema = nullptr;
    return CPSubResourceModelObject(nullptr, set, CPModelPosition{key.position}, noSchema, parentSet, parentId)
        .GetId();
}

// ---------------------------------------------------------------------------

bool QLMRecordYears::Count(OSType classCode, int32_t& out) const
{
    if (classCode != fYearClass)
        return false;
    // The count is a fixed 65535, whatever years hold data, because each year is its own index.
    out = kQLMYearCount;
    return true;
}

// Makes the year object that suits fYearClass and gives it the record's id, which the year later
// hands to the engine when a month is requested. No totals are asked for at this stage.
bool QLMRecordYears::ByIndex(CPModelObject* container, ResID id, OSType classCode, int32_t year,
                             std::unique_ptr<CPModelObject>& out) const
{
    if (classCode != fYearClass)
        return false;
    // Years are kept in 16 unsigned bits. Values from 0 to 65535 pass unchanged and others are
    // reduced modulo 65536, so 67560 would become 2024.
    const auto y = uint16_t(year);
    switch (fYearClass) {
    case kQLMClassBilanYear: out = std::make_unique<QLMBilanYearModelObject>(container, y, fTotaux, id); break;
    case kQLMClassBudgetYear: out = std::make_unique<QLMBudgetYearModelObject>(container, y, fTotaux, id); break;
    // The record classes here build QLMRecordYears with one of three year classes, so the default
    // branch serves the filter years. A fourth year class would need its own case, or it would
    // produce filter years.
    default: out = std::make_unique<QLMFiltresYearModelObject>(container, y, fTotaux, id); break;
    }
    return true;
}

// The name is read as a number and used as the index, so "2024" gives the same object as index
// 2024. The class is checked in ByIndex.
bool QLMRecordYears::ByName(CPModelObject* container, ResID id, OSType classCode, ConstStringPtr name,
                            std::unique_ptr<CPModelObject>& out) const
{
    return ByIndex(container, id, classCode, CPPStringToInt(name), out);
}

// ---------------------------------------------------------------------------

QLMCategorieModelObject::QLMCategorieModelObject(CPModelObject* container, CPResourceSet* set,
                                                 const QLMRecordKey& key, QLMPeriodTotals* totaux,
                                                 QLMCategoryGroup* group)
    : QLMRecordModelObject(container, set, key, group), fYears(kQLMClassBilanYear, totaux)
{
}

bool QLMCategorieModelObject::CountElements(OSType classCode, int32_t& out) { return fYears.Count(classCode, out); }

// fId was settled by the base class constructor, so the years belong to the record that the key
// named at construction, even if its position in the set changes later.
bool QLMCategorieModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByIndex(this, fId, classCode, n, out);
}

bool QLMCategorieModelObject::GetElementByName(OSType classCode, ConstStringPtr name,
                                               std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByName(this, fId, classCode, name, out);
}

// QLMSchemaHolder is the first base class, so the schema is already constructed when its address
// goes to CPSubResourceModelObject. Reversing the bases would hand over the address of an object
// not yet built. The years are category years, as for a top-level category.
QLMSubPosteModelObject::QLMSubPosteModelObject(CPModelObject* container, CPResourceSet* set, CPResourceSet* parentSet,
                                               ResID parentId, const QLMRecordKey& key, QLMPeriodTotals* totaux,
                                               QLMCategoryGroup* group)
    : QLMSchemaHolder(set, group),
      CPSubResourceModelObject(container, set, QLMResolveSubRecordKey(set, parentSet, parentId, key), &fRecordSchema,
                               parentSet, parentId),
      fYears(kQLMClassBilanYear, totaux)
{
}

bool QLMSubPosteModelObject::CountElements(OSType classCode, int32_t& out) { return fYears.Count(classCode, out); }

bool QLMSubPosteModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByIndex(this, fId, classCode, n, out);
}

bool QLMSubPosteModelObject::GetElementByName(OSType classCode, ConstStringPtr name,
                                              std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByName(this, fId, classCode, name, out);
}

// ---------------------------------------------------------------------------

QLMFiltresSetModelObject::QLMFiltresSetModelObject(CPModelObject* container, CPResourceSet* set,
                                                   const QLMRecordKey& key, QLMPeriodTotals* totaux,
                                                   CPResourceSet* filtres)
    : QLMRecordModelObject(container, set, key, int16_t(1)), fTotaux(totaux), fFiltres(filtres)
{
}

// Counts the members of this record's sub-list, not all the filters in fFiltres.
bool QLMFiltresSetModelObject::CountElements(OSType classCode, int32_t& out)
{
    if (classCode != kQLMClassFiltre)
        return false;
    // The id is tested before the set is asked, and the sub-list is counted only for a record that
    // is present. A missing record therefore gives a count of 0 with a true result, whereas a
    // wrong class gives false.
    out = fId != 0 && fSet->HasResource(fId) ? fSet->CountSubItems(fId) : 0;
    return true;
}

// The filter comes from fFiltres, while fSet and fId identify the parent whose sub-list gives the
// position. A true result means that the class is served and an object was made; a position that
// names no member still yields an object, with id 0.
bool QLMFiltresSetModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassFiltre || !fFiltres)
        return false;
    out = std::make_unique<QLMFiltreModelObject>(this, fFiltres, fSet, fId, QLMRecordKey::AtPosition(n), fTotaux);
    return true;
}

// The name is looked up in the whole set of filters, since QLMResolveSubRecordKey applies the
// parent to positions only. The parent is still passed on to the new object.
bool QLMFiltresSetModelObject::GetElementByName(OSType classCode, ConstStringPtr name,
                                                std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassFiltre || !fFiltres)
        return false;
    out = std::make_unique<QLMFiltreModelObject>(this, fFiltres, fSet, fId, QLMRecordKey::Named(name), fTotaux);
    return true;
}

// As in QLMSubPosteModelObject, the schema must be built before the sub-resource base. Here
// filtres holds the record itself and parentSet holds the filter set that lists it.
QLMFiltreModelObject::QLMFiltreModelObject(CPModelObject* container, CPResourceSet* filtres, CPResourceSet* parentSet,
                                           ResID parentId, const QLMRecordKey& key, QLMPeriodTotals* totaux)
    : QLMSchemaHolder(filtres, int16_t(1)),
      CPSubResourceModelObject(container, filtres, QLMResolveSubRecordKey(filtres, parentSet, parentId, key),
                               &fRecordSchema, parentSet, parentId),
      fYears(kQLMClassFiltresYear, totaux)
{
}

bool QLMFiltreModelObject::CountElements(OSType classCode, int32_t& out) { return fYears.Count(classCode, out); }

bool QLMFiltreModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByIndex(this, fId, classCode, n, out);
}

bool QLMFiltreModelObject::GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByName(this, fId, classCode, name, out);
}

// ---------------------------------------------------------------------------

QLMPosteModelObject::QLMPosteModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                                         QLMPeriodTotals* totaux)
    : QLMRecordModelObject(container, set, key), fYears(kQLMClassBudgetYear, totaux)
{
}

// A post answers for budget years, whose months add a readable and writable budget to the amounts.
bool QLMPosteModelObject::CountElements(OSType classCode, int32_t& out) { return fYears.Count(classCode, out); }

bool QLMPosteModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByIndex(this, fId, classCode, n, out);
}

bool QLMPosteModelObject::GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out)
{
    return fYears.ByName(this, fId, classCode, name, out);
}

// ---------------------------------------------------------------------------

QLMModeModelObject::QLMModeModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                                       CPResourceSet* chequiers, CPResourceSet* destinations)
    : QLMRecordModelObject(container, set, key, chequiers, destinations)
{
}

QLMUserModeModelObject::QLMUserModeModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key)
    : QLMRecordModelObject(container, set, key)
{
}

QLMTitreModelObject::QLMTitreModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key)
    : QLMRecordModelObject(container, set, key, false)
{
}

QLMChequierModelObject::QLMChequierModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key)
    : QLMRecordModelObject(container, set, key)
{
}

QLMDeviseModelObject::QLMDeviseModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key)
    : QLMRecordModelObject(container, set, key)
{
}

// The sets are forwarded to the schema's constructor after the record set. The three classes that
// take QLMOpAutoSets are built alike and differ in their schema type.
QLMOpPredModelObject::QLMOpPredModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                                           const QLMOpAutoSets& sets)
    : QLMRecordModelObject(container, set, key, sets)
{
}

QLMOpAutoModelObject::QLMOpAutoModelObject(CPModelObject* container, CPResourceSet* set, const QLMRecordKey& key,
                                           const QLMOpAutoSets& sets)
    : QLMRecordModelObject(container, set, key, sets)
{
}

QLMSousOpPredModelObject::QLMSousOpPredModelObject(CPModelObject* container, CPResourceSet* set,
                                                   const QLMRecordKey& key, const QLMOpAutoSets& sets)
    : QLMRecordModelObject(container, set, key, sets)
{
}

// ---------------------------------------------------------------------------

QLMCompteRefModelObject::QLMCompteRefModelObject(CPModelObject* container, CPResourceSet* set,
                                                 const QLMRecordKey& key, QLMCompteRefGroup* group)
    : QLMRecordModelObject(container, set, key), fGroup(group)
{
}

// Adds two properties that depend on the group. Without a group or an existing record, both codes
// go to the base class like any other property.
bool QLMCompteRefModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    if ((property == kQLMPropOpen || property == kQLMPropFileSpec) && fGroup && Exists()) {
        // The group knows accounts by position, so the id is converted at each request instead of
        // keeping a position that could go stale when records move.
        const int16_t position = fSet->GetIndexOfId(fId);
        if (property == kQLMPropOpen) {
            // The open state is given as 1 or 0, so a closed account is a normal answer and not a
            // failure.
            value = QLMModelShort(fGroup->FindOpenCompte(position) ? 1 : 0);
            return true;
        }
        CPFileSpec spec;
        // If the group cannot give the file, control falls out of the block and the base class
        // decides the answer.
        if (fGroup->GetCompteFileSpec(position, spec)) {
            value = QLMModelText(CPFileSpecToUTF8Path(spec));
            return true;
        }
    }
    return QLMRecordModelObject::GetPropertyValue(property, value);
}

// Gives the account object only while the account is open. A closed account, a missing group or
// record, and any other property return false and leave out untouched.
bool QLMCompteRefModelObject::GetPropertyObject(OSType property, std::unique_ptr<CPModelObject>& out)
{
    if (property != kQLMPropCompte || !fGroup || !Exists())
        return false;
    CPModelObject* compte = fGroup->FindOpenCompte(fSet->GetIndexOfId(fId));
    if (!compte)
        return false;
    out = std::make_unique<QLMSharedModelObject>(*compte);
    return true;
}
