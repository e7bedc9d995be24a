/*
 * Answers object-model questions about one stored sales document through the group. Property
 * access tries the document's own fields by code first and falls back to the base class for codes
 * those fields don't take. A write needs the document twice, as stored and as changed, because the
 * group is handed both.
 */
#include "business/invoicing/QLMFactureModelObject.h"

#include "core/CPPString.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"

namespace {

constexpr OSType kLignesClass = CPFourCC("LFac");

} // namespace

// The data structure is the first base in the class, so it is already built when this is passed to
// CPDataStructureModelObject.
QLMFactureModelObject::QLMFactureModelObject(CPModelObject* container, QLMUserPreferences* group,
                                             uint32_t reference)
    : QLMFactureDataStructure(group), CPDataStructureModelObject(container, this), fDocument(group),
      fReference(reference)
{
}

QLMFactureModelObject::~QLMFactureModelObject() = default;

StringPtr QLMFactureModelObject::GetName(StringPtr out)
{
    // Emptied first, so a null group or a failed read gives an empty name rather than what the
    // buffer held.
    out[0] = 0;
    QLMUserFacture f;
    if (fDocument && fDocument->ReadFacture(fReference, f))
        CPCopyPString(f.header.Text(FactureHeader::libelle), out);
    return out;
}

bool QLMFactureModelObject::GetUniqueID(int32_t& out)
{
    out = int32_t(fReference);
    return true;
}

// Walks the headers from the first, counting from 1, until the position equals this reference: the
// third stored document gives 3. The cost grows with the store, and a reference no longer found
// gives false with out untouched.
bool QLMFactureModelObject::GetIndex(int32_t& out)
{
    if (!fDocument)
        return false;
    FactureHeader header;
    uint32_t position = 0;
    int32_t index = 0;
    for (bool more = fDocument->GetFirstFactureHeader(header, position); more;
         more = fDocument->GetNextFactureHeader(header, position)) {
        ++index;
        if (position == fReference) {
            out = index;
            return true;
        }
    }
    return false;
}

bool QLMFactureModelObject::CountElements(OSType classCode, int32_t& out)
{
    QLMUserFacture f;
    // Other element classes are refused before the document is read.
    if (classCode != kLignesClass || !fDocument || !fDocument->ReadFacture(fReference, f))
        return false;
    out = int32_t(f.lignes.size());
    return true;
}

bool QLMFactureModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    QLMUserFacture f;
    if (fDocument && fDocument->ReadFacture(fReference, f) && GetFieldProperty(&f, property, value))
        return true;
    return CPDataStructureModelObject::GetPropertyValue(property, value);
}

bool QLMFactureModelObject::SetPropertyValue(OSType property, const CPModelValue& value)
{
    QLMUserFacture stored;
    if (fDocument && fDocument->ReadFacture(fReference, stored)) {
        // The edit goes to a copy, so stored still shows the state before the change when
        // ChangeFacture compares or records the two.
        QLMUserFacture changed = stored;
        if (SetFieldProperty(&changed, property, value)) {
            fDocument->ChangeFacture(fReference, stored, changed);
            return true;
        }
    }
    return CPDataStructureModelObject::SetPropertyValue(property, value);
}

bool QLMFactureModelObject::Delete()
{
    if (!fDocument)
        return false;
    fDocument->DeleteFacture(fReference);
    return true;
}
