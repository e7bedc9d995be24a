// The schemas of the records of operations to come: scheduled and predefined
// operations, predefined sub-operations, treasury simulations and the rules
// of downloaded labels. Month filters read as twelve letters, sub-operation
// lists as names separated by commas.
#pragma once

#include "records/QLMResourceSchema.h"

// The account's sets the schemas of operations to come link to.
struct QLMOpAutoSets {
    CPResourceSet* idLists = nullptr;      // index records: flattened lists of ids
    CPResourceSet* sousOpPreds = nullptr;  // predefined sub-operations
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    CPResourceSet* modes = nullptr;
    CPResourceSet* destinations = nullptr;
    CPResourceSet* tauxTVA = nullptr;
    CPResourceSet* tiers = nullptr;
    CPResourceSet* affaires = nullptr;
};

class QLMOpAutoSchema : public QLMResourceSchema {
protected:
    QLMOpAutoSchema(CPResourceSet* set, std::span<const CPSchemaField> fields, int16_t nameList, int32_t readSize,
                    InitProc init, const QLMOpAutoSets& sets, int16_t monthFilterField, int16_t subOpsField);

    uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                 bool raw) override;
    bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value) override;

    QLMOpAutoSets fSets;
    int16_t fMonthFilterField; // 0: none
    int16_t fSubOpsField;      // 0: none
};

class QLMOpAutoDataStructure : public QLMOpAutoSchema {
public:
    QLMOpAutoDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets);
};

class QLMOpPredDataStructure : public QLMOpAutoSchema {
public:
    QLMOpPredDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets);
};

class QLMSousOpPredDataStructure : public QLMOpAutoSchema {
public:
    QLMSousOpPredDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets);
};

class QLMSimulationDataStructure : public QLMOpAutoSchema {
public:
    explicit QLMSimulationDataStructure(CPResourceSet* set);
};

class QLMLibelleTelDataStructure : public QLMOpAutoSchema {
public:
    QLMLibelleTelDataStructure(CPResourceSet* set, const QLMOpAutoSets& sets);
};
