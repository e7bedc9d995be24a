// The application container in the object model: its documents as elements
// (the open accounts, the current group, both as documents), the group's own
// model object, the document variables a template's script asks for by name,
// and the folder properties, each a four-character code ending with the Mac
// Roman 0xC4, answering the path of an application folder or file as text.
#pragma once

#include "storage/CPModelObject.h"

class QLMContainer;

constexpr OSType kQLMClassOpenCompte = CPFourCC("Cpte");
constexpr OSType kQLMClassGroupe = CPFourCC("Grpe");
constexpr OSType kQLMClassDocument = CPFourCC("docu");
constexpr OSType kQLMClassGroupeModel = CPFourCC("Cpts");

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
    // Elements are 1-based; the documents handed out stand in for objects
    // their documents keep, and go with the caller.
    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    // 'DocV' makes the variable of that name; documents match their name.
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;
    // A folder property whose folder or file does not exist answers false.
    bool GetPropertyValue(OSType property, CPModelValue& value) override;

private:
    // The n-th document of the class, not owned; null when there is none.
    CPModelObject* Document(OSType classCode, int32_t n);

    QLMContainer& fContainer;
};
