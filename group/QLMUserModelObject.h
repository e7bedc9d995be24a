// The group in the object model: its categories, accounts, currencies,
// filter sets, payment modes, budget items and modules as elements. The
// group keeps one for its life; the objects it hands out are new and belong
// to the caller.
#pragma once

#include "records/QLMRecordModelObjects.h"
#include "storage/CPModelObject.h"

class QLMUserPreferences;

class QLMUserModelObject : public CPDefinedModelObject, public QLMCompteRefGroup {
public:
    explicit QLMUserModelObject(QLMUserPreferences& group);

    CPModelObject* GetModelObject() override { return this; }
    // The company file's name without its extension.
    StringPtr GetName(StringPtr out) override;
    bool CountElements(OSType classCode, int32_t& out) override;
    bool GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out) override;
    bool GetElementByName(OSType classCode, ConstStringPtr name, std::unique_ptr<CPModelObject>& out) override;
    bool CreateElement(OSType classCode, std::unique_ptr<CPModelObject>& out) override;

    // What the account references ask; a closed account is not opened for it.
    CPModelObject* FindOpenCompte(int16_t position) override;
    bool GetCompteFileSpec(int16_t position, CPFileSpec& out) override;

private:
    bool MakeElement(OSType classCode, const QLMRecordKey& key, std::unique_ptr<CPModelObject>& out);

    QLMUserPreferences& fGroup;
};
