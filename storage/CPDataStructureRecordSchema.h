// A field schema seen through what the exchange formats ask of it: the XMD
// and XML writers and readers take any field schema this way.
#pragma once

#include "storage/CPDataStructure.h"
#include "storage/CPRecordSchema.h"

class CPDataStructureRecordSchema : public CPRecordSchema {
public:
    explicit CPDataStructureRecordSchema(CPDataStructure& schema) : fSchema(schema) {}

    int16_t GetFieldCount() override { return fSchema.GetFieldCount(); }
    StringPtr GetFieldName(int16_t field, StringPtr out) override { return fSchema.GetFieldName(field, out); }
    void GetFieldInfo(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size) override
    {
        code = type = kCPFieldUndefined;
        offset = size = 0;
        fSchema.GetFieldInfo(field, code, type, offset, size);
    }
    StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) override
    {
        return fSchema.GetFieldText(record, field, out, raw);
    }
    void SetFieldFromText(void* record, int16_t field, StringPtr text) override
    {
        fSchema.SetFieldFromText(record, field, text);
    }
    bool FindFieldByName(ConstStringPtr name, int16_t& outField) override
    {
        return fSchema.FindFieldByName(name, outField);
    }
    CPResourceSet* GetResourceSet() override
    {
        auto* resources = dynamic_cast<CPResourceStructure*>(&fSchema);
        return resources ? resources->GetResourceSet() : nullptr;
    }

private:
    CPDataStructure& fSchema; // not owned
};
