#include "app/QLMContainerModelObject.h"

#include "app/QLMContainer.h"
#include "core/CPFilePath.h"
#include "group/QLMUserPreferences.h"
#include "records/QLMModelValue.h"

#include <array>

namespace {

struct FolderProperty {
    OSType property;
    int16_t type; // of GetAppFolder
};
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

bool QLMContainerModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    CPFileSpec spec;
    bool found = false;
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
