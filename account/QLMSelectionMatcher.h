// What the totals ask of selection masks: compiling a stored filter into
// criteria and matching operations against them. The analyses' mask engine
// implements it; tests install a double.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

class CPResourceSet;
class QLMCompte;
struct Operation;
struct SousOperation;

// The sets a mask's id lists resolve through; any may be null.
struct QLMSelectionSets {
    CPResourceSet* categories = nullptr;
    CPResourceSet* affectations = nullptr;
    CPResourceSet* modes = nullptr;
    CPResourceSet* tiers = nullptr;
    CPResourceSet* affaires = nullptr;
};

class QLMSelectionMatcher {
public:
    virtual ~QLMSelectionMatcher() = default;
    // Compiles the mask of filter id into a new criteria block owned by the
    // caller, in the native data format; false when it cannot be built.
    virtual bool BuildSelection(CPResourceSet& filters, ResID id, const QLMSelectionSets& sets, Handle& outSelection) = 0;
    virtual bool HasSousOperationCriteria(Handle selection) = 0;
    virtual bool MatchOperation(QLMCompte& compte, const Operation& op, Handle selection) = 0;
    virtual bool MatchSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                    Handle selection) = 0;
};
