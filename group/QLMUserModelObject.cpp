/*
 * Lets the object model count, fetch and create the elements of a group from a class code. Most
 * classes go through one table that leads from the code to the group's record set, and MakeElement
 * wraps a record of that set, picked by position, by name or as new, in a model object. Modules
 * have no set and are handled apart, ahead of the table. Classes not served here go to
 * CPDefinedModelObject. The same object also answers the account references it creates, which come
 * back to it for their open account or file.
 */
#include "group/QLMUserModelObject.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteModelObject.h"
#include "core/CPFilePath.h"
#include "group/QLMUserModule.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

namespace {

struct SetClass {
    OSType classCode;
    CPResourceSet* (QLMUserPreferences::*set)() const;
    bool countsNoRecord; // one more element than records: the one of id 0
    // False keeps CreateElement from asking for a new record: account references can be counted
    // and fetched, but not created here.
    bool creatable;
};

// A class added here is counted at once, but it can be fetched or created only when MakeElement
// has a case for it too.
constexpr SetClass kSetClasses[] = {
    {kQLMClassCategorie, &QLMUserPreferences::GetCategoriesSet, true, true},
    {kQLMClassCompteRef, &QLMUserPreferences::GetRudavarSet, false, false},
    {kQLMClassDevise, &QLMUserPreferences::GetDevisesSet, false, true},
    {kQLMClassMode, &QLMUserPreferences::GetModesSet, true, true},
    {kQLMClassPoste, &QLMUserPreferences::GetPostesSet, false, true},
    // The filter sheets, with the base sheet of id 0.
    {kQLMClassFiltresSet, &QLMUserPreferences::GetFiltersSetsSet, true, true},
};

const SetClass* FindSetClass(OSType classCode) { return CPFindClassEntry(kSetClasses, classCode); }

} // namespace

QLMUserModelObject::QLMUserModelObject(QLMUserPreferences& group) : CPDefinedModelObject(nullptr), fGroup(group) {}

StringPtr QLMUserModelObject::GetName(StringPtr out)
{
    CPFileSpec spec;
    fGroup.GetFileSpec(spec);
    // The test for an empty spec comes first, so a group without a file gives an empty Pascal
    // string and no name is asked for.
    if (CPFileSpecIsEmpty(spec) || !CPGetFileName(spec, out, false))
        out[0] = 0;
    return out;
}

bool QLMUserModelObject::CountElements(OSType classCode, int32_t& out)
{
    out = 0;
    if (classCode == kQLMClassModule) {
        out = fGroup.CountModules();
        return true;
    }
    const SetClass* c = FindSetClass(classCode);
    // Null for a class outside the table and for a set the group does not have; both go to the
    // base.
    CPResourceSet* set = c ? (fGroup.*c->set)() : nullptr;
    if (!set)
        return CPDefinedModelObject::CountElements(classCode, out);
    // With 5 records, categories count 6 because of the element of id 0, while currencies count 5.
    out = int32_t(set->CountResources()) + (c->countsNoRecord ? 1 : 0);
    return true;
}

// On true, out holds a new object that the caller owns; on false it is left as it was, so callers
// can still pass it to the base.
bool QLMUserModelObject::MakeElement(OSType classCode, const QLMRecordKey& key, std::unique_ptr<CPModelObject>& out)
{
    const SetClass* c = FindSetClass(classCode);
    CPResourceSet* set = c ? (fGroup.*c->set)() : nullptr;
    if (!set)
        return false;
    // The group keeps no totals of its own yet: categories and budget items
    // give their fields, their years count nothing.
    switch (classCode) {
    case kQLMClassCategorie: out = std::make_unique<QLMCategorieModelObject>(this, set, key, nullptr); return true;
    // The group is passed twice: as the container, and as the QLMCompteRefGroup that finds the
    // account behind the reference.
    case kQLMClassCompteRef: out = std::make_unique<QLMCompteRefModelObject>(this, set, key, this); return true;
    case kQLMClassDevise: out = std::make_unique<QLMDeviseModelObject>(this, set, key); return true;
    case kQLMClassMode: out = std::make_unique<QLMUserModeModelObject>(this, set, key); return true;
    case kQLMClassPoste: out = std::make_unique<QLMPosteModelObject>(this, set, key, nullptr); return true;
    case kQLMClassFiltresSet:
        out = std::make_unique<QLMFiltresSetModelObject>(this, set, key, nullptr, fGroup.GetFiltersSet());
        return true;
    default: return false;
    }
}

bool QLMUserModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    // Modules have no model object of their own yet.
    if (classCode == kQLMClassModule)
        return false;
    if (MakeElement(classCode, QLMRecordKey::AtPosition(n), out))
        return true;
    return CPDefinedModelObject::GetElementByIndex(classCode, n, out);
}

bool QLMUserModelObject::GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out)
{
    if (classCode == kQLMClassModule)
        return false;
    if (MakeElement(classCode, QLMRecordKey::Named(name), out))
        return true;
    return CPDefinedModelObject::GetElementByName(classCode, name, out);
}

bool QLMUserModelObject::CreateElement(OSType classCode, std::unique_ptr<CPModelObject>& out)
{
    // A module stands as the group's module creator, which finds the module of a code.
    if (classCode == kQLMClassModule) {
        // Its element code starts at 0, which matches no module, so it gives null until
        // SetElementCode is called.
        out = std::make_unique<QLMUserModuleCreatorObject>(fGroup);
        return true;
    }
    const SetClass* c = FindSetClass(classCode);
    if (c && c->creatable && MakeElement(classCode, QLMRecordKey::New(), out))
        return true;
    return CPDefinedModelObject::CreateElement(classCode, out);
}

CPModelObject* QLMUserModelObject::FindOpenCompte(int16_t position)
{
    QLMCompte* compte = nullptr;
    // The last argument keeps a closed account closed; the reference then gets null.
    if (!fGroup.FindOpenCompte(position, compte, false) || !compte)
        return nullptr;
    return &compte->GetModelObject();
}

bool QLMUserModelObject::GetCompteFileSpec(int16_t position, CPFileSpec& out)
{
    return fGroup.GetCompteFileSpec(position, out, false);
}
