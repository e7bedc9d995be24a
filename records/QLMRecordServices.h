// What the records ask of the documents that hold them: the account and the
// group implement these narrow interfaces.
#pragma once

#include "core/CPTypes.h"

struct QLMCompteDefaultValues;

// The resource sets an operation's ids point into, for comparisons by name.
enum class QLMRecordSetKind : uint8_t {
    kCategories, kModes, kTauxTVA, kVirements, kTiers, kAffaires, kAffectations, kTitres,
    kClients, kRudavar, kDevises,
};

class QLMRecordNames {
public:
    virtual ~QLMRecordNames() = default;
    // False when id is 0 or absent from the set; otherwise fills out (256 bytes).
    virtual bool GetRecordName(QLMRecordSetKind set, ResID id, StringPtr out) const = 0;
};

// An account as the operation records see it.
class QLMOperationAccount : public QLMRecordNames {
public:
    // Fills the preset record with the defaults for new operations.
    virtual void GetDefaultValues(QLMCompteDefaultValues& values) const = 0;
    virtual void GetName(StringPtr out) const = 0;
};

// A group as the fixed assets and sales documents see it.
class QLMRecordGroup : public QLMRecordNames {
public:
    // Decimals of amounts, 0..4.
    virtual int16_t GetDecimals() const = 0;
};
