// What the totals ask of selection masks: compiling a stored filter into
// criteria and matching operations against them. The analyses' mask engine
// implements it; tests install a double.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"
#include "records/QLMSelectionDataStructure.h" // QLMSelectionSets, shared with the masks' schemas

class CPResourceSet;
class QLMCompte;
struct Operation;
struct SousOperation;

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

// The matcher of every totals engine not given its own (not owned; null
// removes it); returns the previous one. The program's entry installs it.
QLMSelectionMatcher* QLMSetSelectionMatcher(QLMSelectionMatcher* matcher);
QLMSelectionMatcher* QLMGetSelectionMatcher();
