// The model objects of an account's operations ('Oper') and sub-operations
// ('SsOp'): a position in the account, the record read again at every
// request, its fields as properties through the record's schema.
#pragma once

#include "records/QLMOpDataStructure.h"
#include "records/QLMRecordModelObjects.h"
#include "storage/CPModelObject.h"

class QLMCompte;

constexpr OSType kQLMClassOperation = CPFourCC("Oper");
constexpr OSType kQLMClassSousOperation = CPFourCC("SsOp");

class QLMOperationModelObject : private QLMSchemaHolder<QLMOpDataStructure>, public CPDataStructureModelObject {
public:
    // sets: the account's sets that the fields name, for the schema.
    QLMOperationModelObject(CPModelObject* container, QLMCompte& compte, QLMCompteSets* sets, uint32_t position);

    uint32_t GetPosition() const { return fPosition; }

    StringPtr GetName(StringPtr out) override;
    bool GetUniqueID(int32_t& out) override;
    bool GetIndex(int32_t& out) override;
    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    // The count of sub-operations is the account's to keep: 'ssop' cannot be written.
    bool SetPropertyValue(OSType property, const CPModelValue& value) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    bool CreateElement(OSType classCode, std::unique_ptr<CPModelObject>& out) override;
    bool Delete() override;

private:
    QLMCompte& fCompte;
    QLMCompteSets* fSets; // not owned
    uint32_t fPosition;
};

class QLMSousOpModelObject : private QLMSchemaHolder<QLMSousOpDataStructure>, public CPDataStructureModelObject {
public:
    QLMSousOpModelObject(CPModelObject* container, QLMCompte& compte, QLMCompteSets* sets, uint32_t opPosition,
                         uint32_t position);

    StringPtr GetName(StringPtr out) override;
    bool GetUniqueID(int32_t& out) override;
    bool GetIndex(int32_t& out) override;
    bool SetPropertyValue(OSType property, const CPModelValue& value) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    bool Delete() override;

private:
    QLMCompte& fCompte;
    uint32_t fOpPosition;
    uint32_t fPosition;
};
