/*
 * Answers object model requests about the application: the group and the open accounts as
 * elements, application folders and files as path text. CountElements and Document must keep the
 * same numbering, because GetElementByName walks from 1 to the count and asks Document for each
 * number. Document returns objects owned by the documents, and the element getters wrap them in a
 * QLMSharedModelObject that the caller can own and delete. GetApplicationModelObject makes the
 * object on first use, and the container keeps it.
 */
#include "app/QLMContainerModelObject.h"

#include "app/QLMContainer.h"
#include "core/CPFilePath.h"
#include "account/QLMCompte.h"
#include "core/CPPString.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMModelValue.h"
#include "storage/CPDocVariableObject.h"

#include <array>

namespace {

// Pairs a property code with the folder number that GetPropertyValue passes to GetAppFolder.
struct FolderProperty {
    OSType property;
    int16_t type; // of GetAppFolder
};
// The order of the rows is free, as the table is searched from end to end. A property should
// appear once: the search does not stop at a match, so a later row would replace the result of an
// earlier one.
constexpr std::array<FolderProperty, 10> kAppFolderProperties = {{
    {kQLMPropDevisesFolder, 1},
    {kQLMPropCategoriesFolder, 2},
    {kQLMPropModesFolder, 5},
    {kQLMPropOpAutosFolder, 6},
    {kQLMPropOpPredsFolder, 7},
    {kQLMPropRemisesFolder, 8},
    {kQLMPropRudavarFolder, 9},
    {kQLMPropCourriersFolder, 12},
    {kQLMPropDocumentsFolder, 13},
    {kQLMPropRIBsFolder, 14},
}};

} // namespace

QLMContainerModelObject::QLMContainerModelObject(QLMContainer& container)
    : CPDefinedModelObject(nullptr), fContainer(container)
{
}

CPModelObject* QLMContainerModelObject::Document(OSType classCode, int32_t n)
{
    QLMUserPreferences* group = fContainer.GetGroup();
    switch (classCode) {
    case kQLMClassGroupe:
    case kQLMClassGroupeModel: return n == 1 && group ? &group->GetModelObject() : nullptr;
    case kQLMClassDocument:
        // The group, when there is one, is document 1 and pushes the accounts up by one. With a
        // group and two accounts, document 3 becomes account 2; without a group, document 2 is
        // account 2.
        if (group) {
            if (n == 1)
                return &group->GetModelObject();
            --n;
        }
        // From here n is an account number, so the open account case finishes the lookup.
        [[fallthrough]];
    case kQLMClassOpenCompte:
        if (QLMCompte* compte = fContainer.GetOpenCompteDocumentAt(n))
            return &compte->GetModelObject();
        return nullptr;
    default: return nullptr;
    }
}

bool QLMContainerModelObject::CountElements(OSType classCode, int32_t& out)
{
    const int32_t groups = fContainer.GetGroup() ? 1 : 0;
    const int32_t comptes = fContainer.CountOpenRudavar();
    switch (classCode) {
    case kQLMClassOpenCompte: out = comptes; return true;
    case kQLMClassGroupe:
    case kQLMClassGroupeModel: out = groups; return true;
    // Has to match the numbering in Document: a group and two open accounts give 3.
    case kQLMClassDocument: out = groups + comptes; return true;
    default: return CPDefinedModelObject::CountElements(classCode, out);
    }
}

bool QLMContainerModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    switch (classCode) {
    case kQLMClassOpenCompte:
    case kQLMClassGroupe:
    case kQLMClassGroupeModel:
    case kQLMClassDocument:
        if (CPModelObject* document = Document(classCode, n)) {
            out = std::make_unique<QLMSharedModelObject>(*document);
            return true;
        }
        return false;
    default: return CPDefinedModelObject::GetElementByIndex(classCode, n, out);
    }
}

bool QLMContainerModelObject::GetElementByName(OSType classCode, ConstStringPtr name,
                                               std::unique_ptr<CPModelObject>& out)
{
    // Tested before the search because a variable is made for whatever name is asked; no check is
    // made here that it exists.
    if (classCode == CPDocVariableObject::kClass) {
        out = std::make_unique<CPDocVariableObject>(this, name);
        return true;
    }
    int32_t count = 0;
    if (!CountElements(classCode, count))
        return false;
    for (int32_t n = 1; n <= count; ++n) {
        CPModelObject* document = Document(classCode, n);
        // A class counted only by the base has no document here, so each number is skipped and the
        // search ends with false.
        if (!document)
            continue;
        Str255 documentName;
        // The first match wins. When the group and an account share a name, a search among all
        // documents gives the group.
        if (CPPStringView(document->GetName(documentName)) == CPPStringView(name)) {
            out = std::make_unique<QLMSharedModelObject>(*document);
            return true;
        }
    }
    return false;
}

bool QLMContainerModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    CPFileSpec spec;
    bool found = false;
    // Two separate answers: an unknown property is passed to the base, while a known one whose
    // place is missing returns false at once and leaves value alone.
    bool known = true;
    switch (property) {
    case kQLMPropApplicationFile: found = fContainer.GetApplicationFile(spec); break;
    case kQLMPropExamplesFolder: found = fContainer.GetExamplesFolder(spec); break;
    case kQLMPropModelsFolder: found = fContainer.GetModelsFolder(spec); break;
    case kQLMPropDocumentationFolder: found = fContainer.GetDocumentationFolder(spec); break;
    case kQLMPropHtmlDocFolder: found = fContainer.GetHtmlDocFolder(spec); break;
    case kQLMPropGroupFile:
        if (QLMUserPreferences* group = fContainer.GetGroup()) {
            group->GetFileSpec(spec);
            // The group's call gives no result to test, so an empty spec is what tells that there
            // is no file.
            found = !CPFileSpecIsEmpty(spec);
        }
        break;
    default:
        known = false;
        for (const FolderProperty& folder : kAppFolderProperties)
            if (folder.property == property) {
                known = true;
                found = fContainer.GetAppFolder(folder.type, spec);
            }
        break;
    }
    if (!known)
        return CPModelObject::GetPropertyValue(property, value);
    if (!found)
        return false;
    value = QLMModelText(CPFileSpecToUTF8Path(spec));
    return true;
}

CPModelObject& QLMContainer::GetApplicationModelObject()
{
    // Made on the first call only, so later calls return the same object.
    if (!fModelObject)
        fModelObject = std::make_unique<QLMContainerModelObject>(*this);
    return *fModelObject;
}

// The application stands for its data folder here.
bool QLMMacContainer::GetApplicationFile(CPFileSpec& out) const
{
    out = fAppFolder;
    return !CPFileSpecIsEmpty(out);
}
