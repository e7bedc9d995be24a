// A stored sales document of the company in the object model (class
// 'Fact'): its columns as properties by field code, its lines counted as
// 'LFac'. It keeps only the document's reference: every question reads the
// stored document afresh, every change stores it back.
#pragma once

#include "group/QLMFactureDataStructure.h"
#include "storage/CPModelObject.h"

class QLMUserPreferences;

class QLMFactureModelObject : public QLMFactureDataStructure, public CPDataStructureModelObject {
public:
    QLMFactureModelObject(CPModelObject* container, QLMUserPreferences* group, uint32_t reference);
    ~QLMFactureModelObject() override;

    StringPtr GetName(StringPtr out) override;
    bool GetUniqueID(int32_t& out) override;
    // Its position among the stored documents, in store order.
    bool GetIndex(int32_t& out) override;
    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType, int32_t, std::unique_ptr<CPModelObject>&) override { return false; }
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    bool SetPropertyValue(OSType property, const CPModelValue& value) override;
    bool Delete() override;

private:
    QLMUserPreferences* fDocument; // not owned
    uint32_t fReference;
};
