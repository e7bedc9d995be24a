// The object model: objects reached by four-character class and property
// codes, with elements counted, reached by position or name and created, and
// the bases that expose records through their field schemas.
#pragma once

#include "core/CPTypes.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

class CPDataStructure;
class CPResourceSet;

// Common property codes.
constexpr OSType kCPPropUniqueID = CPFourCC("ID  ");
constexpr OSType kCPPropIndex = CPFourCC("pidx");
constexpr OSType kCPPropName = CPFourCC("pnam");

// A 1-based position among a set's members (or a parent's sub-items).
struct CPModelPosition {
    int32_t position;
};

// A property value: a text (Mac Roman bytes) or the bytes of a number or date.
using CPModelValue = std::variant<std::string, std::vector<unsigned char>>;

// The entry of a table whose rows start with their class code, or null.
template <class Entry, size_t N>
const Entry* CPFindClassEntry(const Entry (&table)[N], OSType classCode)
{
    for (const Entry& entry : table)
        if (entry.classCode == classCode)
            return &entry;
    return nullptr;
}

class CPModelObject {
public:
    virtual ~CPModelObject() = default;

    virtual CPModelObject* GetModelObject() { return nullptr; }
    virtual CPModelObject* GetContainer() { return nullptr; }
    // out: 256 bytes.
    virtual StringPtr GetName(StringPtr out);
    virtual bool GetUniqueID(int32_t&) { return false; }
    virtual bool GetIndex(int32_t&) { return false; }
    virtual bool CountElements(OSType, int32_t&) { return false; }
    // New objects handed out are owned by the caller.
    virtual bool GetElementByIndex(OSType, int32_t, std::unique_ptr<CPModelObject>&) { return false; }
    virtual bool GetElementByName(OSType, ConstStringPtr, std::unique_ptr<CPModelObject>&) { return false; }
    virtual bool SetPropertyValue(OSType, const CPModelValue&) { return false; }
    // 'ID  ', 'pidx' and 'pnam' through the getters above.
    virtual bool GetPropertyValue(OSType property, CPModelValue& value);
    virtual bool GetPropertyObject(OSType, std::unique_ptr<CPModelObject>&) { return false; }
    virtual bool CreateElement(OSType, std::unique_ptr<CPModelObject>&) { return false; }
    virtual bool Delete() { return false; }
};

// Empty base of the custom objects.
class CPNullObject {};

// Answers come from the derived class; the object is its own model object.
class CPCustomModelObject : public CPModelObject, public CPNullObject {
public:
    explicit CPCustomModelObject(CPModelObject* /*container*/) {}
    CPModelObject* GetModelObject() override { return this; }
};

// Answers fixed by the derived class (windows, the container, documents).
class CPDefinedModelObject : public CPModelObject {
public:
    explicit CPDefinedModelObject(CPModelObject* /*container*/) {}
};

// A short-lived object made for one value.
class CPTempModelObject : public CPCustomModelObject {
public:
    using CPCustomModelObject::CPCustomModelObject;
};

// The fields of a record as properties, by field code.
class CPDataStructureModelObject : public CPTempModelObject {
public:
    CPDataStructureModelObject(CPModelObject* container, CPDataStructure* schema);

    // 'bool' and 'pstr' fields travel as text, 'date', 'long', 'num ' and
    // 'shrt' as bytes; other types answer false.
    virtual bool GetFieldProperty(const void* record, OSType code, CPModelValue& value);
    virtual bool SetFieldProperty(void* record, OSType code, const CPModelValue& value);

protected:
    CPDataStructure* fSchema; // not owned
};

// One member of a resource set; id 0 stands for no member.
class CPResourceModelObject : public CPDataStructureModelObject {
public:
    CPResourceModelObject(CPModelObject* container, CPResourceSet* set, ResID id, CPDataStructure* schema);
    // The member at a 1-based position; id 0 when there is none.
    CPResourceModelObject(CPModelObject* container, CPResourceSet* set, CPModelPosition position, CPDataStructure* schema);
    CPResourceModelObject(CPModelObject* container, CPResourceSet* set, ConstStringPtr name, CPDataStructure* schema);
    // Creates a new member named after the set's default name.
    CPResourceModelObject(CPModelObject* container, CPResourceSet* set, CPDataStructure* schema);

    ResID GetId() const { return fId; }

    StringPtr GetName(StringPtr out) override;
    bool GetUniqueID(int32_t& out) override;
    bool GetIndex(int32_t& out) override;
    bool SetPropertyValue(OSType property, const CPModelValue& value) override;
    bool GetPropertyValue(OSType property, CPModelValue& value) override;
    bool Delete() override;

protected:
    bool Exists();

    CPResourceSet* fSet; // not owned
    ResID fId;
};

// One sub-item of a member of a set with a linked set.
class CPSubResourceModelObject : public CPResourceModelObject {
public:
    CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set, ResID id, CPDataStructure* schema,
                             CPResourceSet* parentSet, ResID parentId);
    // The sub-item at a 1-based position among the parent's; id 0 when none.
    CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set, CPModelPosition position,
                             CPDataStructure* schema, CPResourceSet* parentSet, ResID parentId);
    CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set, ConstStringPtr name,
                             CPDataStructure* schema, CPResourceSet* parentSet, ResID parentId);
    CPSubResourceModelObject(CPModelObject* container, CPResourceSet* set, CPDataStructure* schema,
                             CPResourceSet* parentSet, ResID parentId);

    virtual bool GetParentPosition(int32_t& outPosition);

protected:
    CPResourceSet* fParentSet; // not owned
    ResID fParentId;
};
