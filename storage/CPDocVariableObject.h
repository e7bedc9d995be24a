// How a template's script reaches a document variable: the application's
// container makes one of class 'DocV' for the name the script asks, and each
// of its properties is the variable's value from the provider being edited.
#pragma once

#include "storage/CPModelObject.h"

class CPDocVariableObject : public CPTempModelObject {
public:
    static constexpr OSType kClass = CPFourCC("DocV");
    // name: at most 255 characters, longer ones are cut.
    CPDocVariableObject(CPModelObject* container, ConstStringPtr name);

    CPModelObject* GetContainer() override { return fContainer; }
    StringPtr GetName(StringPtr out) override;
    // The value (empty without a provider being edited); the property always exists.
    bool GetValue(StringPtr value) const;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;

private:
    CPModelObject* fContainer; // not owned
    Str255 fName;
};
