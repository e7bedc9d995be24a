// One more criterion that a detail filter applies after its own tests, and
// its part of the filter's description. Composite filters inherit from an
// add-on first and a filter second and point the filter at their add-on part.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <string_view>

class CPResourceSet;
class QLMCompte;
struct Operation;
struct SousOperation;

class QLMDetailFilterAddOn {
public:
    QLMDetailFilterAddOn() = default;
    virtual ~QLMDetailFilterAddOn() = default;
    QLMDetailFilterAddOn(const QLMDetailFilterAddOn&) = delete;
    QLMDetailFilterAddOn& operator=(const QLMDetailFilterAddOn&) = delete;

    // text: a 256-byte buffer, kept within 255 characters.
    virtual void AppendDescription(StringPtr text) = 0;
    virtual bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) = 0;
    virtual bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                      const SousOperation& sousOp) = 0;
    virtual bool AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op)
    {
        return AcceptsOperation(compte, id, op);
    }
    virtual bool AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                         const SousOperation& sousOp)
    {
        return AcceptsSousOperation(compte, id, op, sousOpId, sousOp);
    }
    // Around the reading of one account's operations, which change nothing
    // meanwhile: what the add-on learns of that account's records may be kept
    // until EndCompte.
    virtual void BeginCompte(QLMCompte&) {}
    virtual void EndCompte() {}
};

// ", " before a part when the description already holds text; the result
// is cut at 255 characters.
void QLMAppendDescriptionPart(StringPtr text, std::string_view part);

// The part naming a record of a set: its name, or nothing after ", " when
// the id is not in the set.
void QLMAppendNameOf(StringPtr text, CPResourceSet* set, ResID id);
