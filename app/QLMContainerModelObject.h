// The application container in the object model: the folder properties,
// each a four-character code ending with the Mac Roman 0xC4, answering the
// path of an application folder or file as text.
#pragma once

#include "storage/CPModelObject.h"

class QLMContainer;

constexpr OSType kQLMPropApplicationFile = CPFourCC("App\xC4");
constexpr OSType kQLMPropDevisesFolder = CPFourCC("Dev\xC4");
constexpr OSType kQLMPropCategoriesFolder = CPFourCC("Cat\xC4");
constexpr OSType kQLMPropModesFolder = CPFourCC("Mde\xC4");
constexpr OSType kQLMPropOpAutosFolder = CPFourCC("OpA\xC4");
constexpr OSType kQLMPropOpPredsFolder = CPFourCC("OpP\xC4");
constexpr OSType kQLMPropRemisesFolder = CPFourCC("Rem\xC4");
constexpr OSType kQLMPropRudavarFolder = CPFourCC("Cpt\xC4");
constexpr OSType kQLMPropCourriersFolder = CPFourCC("Cou\xC4");
constexpr OSType kQLMPropDocumentsFolder = CPFourCC("Doc\xC4");
constexpr OSType kQLMPropRIBsFolder = CPFourCC("RIB\xC4");
constexpr OSType kQLMPropExamplesFolder = CPFourCC("Exp\xC4");
constexpr OSType kQLMPropGroupFile = CPFourCC("Grp\xC4");
constexpr OSType kQLMPropModelsFolder = CPFourCC("Mod\xC4");
constexpr OSType kQLMPropDocumentationFolder = CPFourCC("Hlp\xC4");
constexpr OSType kQLMPropHtmlDocFolder = CPFourCC("Htm\xC4");

class QLMContainerModelObject : public CPDefinedModelObject {
public:
    explicit QLMContainerModelObject(QLMContainer& container);

    CPModelObject* GetModelObject() override { return this; }
    // A folder property whose folder or file does not exist answers false.
    bool GetPropertyValue(OSType property, CPModelValue& value) override;

private:
    QLMContainer& fContainer;
};
