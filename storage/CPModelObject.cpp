/*
 * Exposes the members of a resource set as scriptable objects whose properties are read and
 * written by code. A constructor resolves an id, a position or a name to a member id, or creates a
 * member, and later calls go through that id. Property access goes from the resource object to the
 * schema's field, converted according to its type, and reading falls back to the common properties
 * of the base. Set and schema are borrowed pointers that must outlive the object. An id can go
 * stale when its member is deleted, so existence is checked again at each use that needs it.
 */
#include "storage/CPModelObject.h"

#include "core/CPPString.h"
#include "storage/CPDataStructure.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstring>

// A length byte of 0 is the empty Pascal string, so an object without a name still gives a valid
// result.
StringPtr CPModelObject::GetName(StringPtr out)
{
    out[0] = 0;
    return out;
}

bool CPModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    if (property == kCPPropUniqueID || property == kCPPropIndex) {
        int32_t v = 0;
        if (!(property == kCPPropUniqueID ? GetUniqueID(v) : GetIndex(v)))
            return false;
        // The number travels as its four bytes in the machine's own order, so a reader has to copy
        // them back into an int32_t.
        std::vector<unsigned char> bytes(4);
        std::memcpy(bytes.data(), &v, 4);
        value = std::move(bytes);
        return true;
    }
    if (property == kCPPropName) {
        Str255 name;
        GetName(name);
        value = std::string(CPPStringView(name));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

CPDataStructureModelObject::CPDataStructureModelObject(CPModelObject* container, CPDataStructure* schema)
    : CPTempModelObject(container), fSchema(schema)
{
}

namespace {

// These two tests decide which alternative of CPModelValue a field uses. Reading and writing share
// them, so a value that was read can be handed back unchanged in kind.
bool IsTextType(OSType type) { return type == kCPFieldBool || type == kCPFieldPStr; }
bool IsBytesType(OSType type)
{
    return type == kCPFieldDate || type == kCPFieldLong || type == kCPFieldNum || type == kCPFieldShrt;
}

// The field of the schema with this code, with its type and size.
bool FindField(CPDataStructure* schema, OSType code, int16_t& field, OSType& type, int32_t& size)
{
    // A null schema counts as one without fields, so objects may be built without a schema.
    if (!schema || !schema->FindFieldByCode(code, field))
        return false;
    OSType fieldCode = kCPFieldUndefined;
    int32_t offset = 0;
    schema->GetFieldInfo(field, fieldCode, type, offset, size);
    return true;
}

} // namespace

bool CPDataStructureModelObject::GetFieldProperty(const void* record, OSType code, CPModelValue& value)
{
    int16_t field = 0;
    OSType type = kCPFieldUndefined;
    int32_t size = 0;
    if (!FindField(fSchema, code, field, type, size))
        return false;
    if (IsTextType(type)) {
        Str255 text;
        fSchema->GetFieldText(record, field, text, false);
        value = std::string(CPPStringView(text));
        return true;
    }
    if (IsBytesType(type)) {
        // A negative size would turn into a huge size_t, hence the floor of 0. The buffer is then
        // cut to the count GetFieldBytes reports.
        std::vector<unsigned char> bytes(size_t(std::max<int32_t>(size, 0)));
        uint32_t n = fSchema->GetFieldBytes(record, field, bytes, false);
        bytes.resize(n);
        value = std::move(bytes);
        return true;
    }
    return false;
}

bool CPDataStructureModelObject::SetFieldProperty(void* record, OSType code, const CPModelValue& value)
{
    int16_t field = 0;
    OSType type = kCPFieldUndefined;
    int32_t size = 0;
    if (!FindField(fSchema, code, field, type, size))
        return false;
    if (IsTextType(type)) {
        // A value of the wrong alternative is refused here before the record is touched; the bytes
        // branch does the same.
        const std::string* text = std::get_if<std::string>(&value);
        if (!text)
            return false;
        Str255 p;
        fSchema->SetFieldFromText(record, field, CPSetPString(p, *text));
        return true;
    }
    if (IsBytesType(type)) {
        const auto* bytes = std::get_if<std::vector<unsigned char>>(&value);
        return bytes && fSchema->SetFieldBytes(record, field, *bytes);
    }
    return false;
}

// ---------------------------------------------------------------------------

CPResourceModelObject::CPResourceModelObject(CPModelObject* container, CPResourceSet* set, ResID id,
                                             CPDataStructure* schema)
    : CPDataStructureModelObject(container, schema), fSet(set), fId(id)
{
}

// CPModelPosition keeps this overload apart from the one taking an id. The range is checked on the
// 32-bit value before it is narrowed to int16_t, so a large position cannot wrap round to a valid
// one.
CPResourceModelObject::CPResourceModelObject(CPModelObject* container, CPResourceSet* set, CPModelPosition at,
                                             CPDataStructure* schema)
    : CPDataStructureModelObject(container, schema), fSet(set), fId(0)
{
    if (at.position >= 1 && at.position <= set->CountResources())
        fId = set->GetIdAtIndex(int16_t(at.position), true);
}

CPResourceModelObject::CPResourceModelObject(CPModelObject* container, CPResourceSet* set, ConstStringPtr name,
                                             CPDataStructure* schema)
    : CPDataStructureModelObject(container, schema), fSet(set), fId(0)
{
    // An empty or unknown name leaves the id at 0, which the other methods treat as no member.
    if (name[0] && set->HasNamedResource(name))
        fId = set->GetIdOfName(name);
}

CPResourceModelObject::CPResourceModelObject(CPModelObject* container, CPResourceSet* set, CPDataStructure* schema)
    : CPDataStructureModelObject(container, schema), fSet(set), fId(0)
{
    // Construction adds the member to the set at once, and destroying the object does not remove
    // it. The default name is made unique before the member is added.
    ResID id = set->NewUniqueId();
    std::vector<unsigned char> record(set->GetRecordSizeOrZero());
    set->InitRecord(id, record.data());
    Str255 name;
    set->GetDefaultName(name);
    set->MakeUniqueName(name);
    set->AddResource(id, name, record.data(), int32_t(record.size()));
    fId = id;
}

// The set is asked each time, because fId keeps its value after Delete.
bool CPResourceModelObject::Exists() { return fId != 0 && fSet->HasResource(fId); }

StringPtr CPResourceModelObject::GetName(StringPtr out)
{
    out[0] = 0;
    // Id 0 shows the set's label for undefined, while a stale id gives an empty name.
    if (fId == 0)
        return fSet->GetUndefinedLabel(out);
    if (fSet->HasResource(fId))
        fSet->GetResourceName(fId, out);
    return out;
}

bool CPResourceModelObject::GetUniqueID(int32_t& out)
{
    out = fId;
    return true;
}

bool CPResourceModelObject::GetIndex(int32_t& out)
{
    // No member is reported as the position just past the end: 6 in a set of 5. A stale id has no
    // position and fails.
    if (fId == 0) {
        out = fSet->CountResources() + 1;
        return true;
    }
    if (!fSet->HasResource(fId))
        return false;
    out = fSet->GetIndexOfId(fId);
    return true;
}

bool CPResourceModelObject::SetPropertyValue(OSType property, const CPModelValue& value)
{
    if (!Exists())
        return false;
    if (property == kCPPropName) {
        const std::string* text = std::get_if<std::string>(&value);
        if (!text)
            return false;
        // The requested name may be altered to keep names unique, so a caller that needs the final
        // one should read it back.
        Str255 name;
        CPSetPString(name, *text);
        fSet->MakeUniqueName(name);
        fSet->SetResourceName(fId, name);
        return true;
    }
    // The address of the id is passed as the record, so the schema given to this class must be one
    // that finds its data from an id.
    return SetFieldProperty(&fId, property, value);
}

bool CPResourceModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    // Schema fields come first on reading, then the common codes. Without a member the fields are
    // skipped, yet the id, index and name can still be answered.
    if (Exists() && GetFieldProperty(&fId, property, value))
        return true;
    return CPModelObject::GetPropertyValue(property, value);
}

bool CPResourceModelObject::Delete()
{
    if (!Exists() || !fSet->CanDelete(fId))
        return false;
    fSet->DeleteResourceAt(fId, fSet->GetIndexOfId(fId));
    return true;
}

// ---------------------------------------------------------------------------

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set, ResID id,
                                                   CPDataStructure* schema, CPResourceSet* parentSet, ResID parentId)
    : CPResourceModelObject(container, set, id, schema), fParentSet(parentSet), fParentId(parentId)
{
}

// The base is given id 0 instead of the position, since it would count through the whole set; the
// position here counts among the parent's sub-items.
CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set, CPModelPosition at,
                                                   CPDataStructure* schema, CPResourceSet* parentSet, ResID parentId)
    : CPResourceModelObject(container, set, ResID(0), schema), fParentSet(parentSet), fParentId(parentId)
{
    if (at.position >= 1 && at.position <= parentSet->CountSubItems(parentId))
        fId = parentSet->GetSubItemAt(parentId, int16_t(at.position));
}

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set, ConstStringPtr name,
                                                   CPDataStructure* schema, CPResourceSet* parentSet, ResID parentId)
    : CPResourceModelObject(container, set, name, schema), fParentSet(parentSet), fParentId(parentId)
{
}

CPSubResourceModelObject::CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set,
                                                   CPDataStructure* schema, CPResourceSet* parentSet, ResID parentId)
    : CPResourceModelObject(container, set, schema), fParentSet(parentSet), fParentId(parentId)
{
}

// outPosition is written only on success, through a 16-bit local because the set reports positions
// in that width.
bool CPSubResourceModelObject::GetParentPosition(int32_t& outPosition)
{
    int16_t position = 0;
    if (!fParentSet->GetSubItemPosition(fParentId, fId, position))
        return false;
    outPosition = position;
    return true;
}
