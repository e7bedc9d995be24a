// Selection masks turned into stored selections and back, and the matching of
// operations and sub-operations against a stored selection. Stored
// selections name resources, so one built with any account's or the group's
// sets matches the same-named resources of every account.
#pragma once

#include "account/QLMSelectionMatcher.h"
#include "core/CPSelection.h"
#include "records/QLMSelectionMask.h"

class QLMSelectionMaskEngine {
public:
    // A new stored selection in out (owned by the caller); false, with out
    // null, when it cannot be built.
    static bool BuildSelection(const QLMSelectionMask& mask, Handle& out, const CPDataFormat& format,
                               const QLMSelectionSets& sets);
    static bool BuildRudavaRelection(const QLMSelectionMask& mask, Handle& out, const CPDataFormat& format,
                                     QLMCompte& compte);
    // Fills a mask that holds no lists; false, the mask untouched, for a
    // block that fails CPSelection::Check.
    static bool ReadSelection(QLMSelectionMask& mask, Handle selection, const CPDataFormat& format,
                              const QLMSelectionSets& sets);
    static bool ReadRudavaRelection(QLMSelectionMask& mask, Handle selection, const CPDataFormat& format,
                                    QLMCompte& compte);

    // A block that fails CPSelection::Check matches nothing.
    static bool MatchOperation(QLMCompte& compte, const Operation& op, Handle selection, const CPDataFormat& format);
    static bool MatchSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                   Handle selection, const CPDataFormat& format);
    // For a holder that checked its block once and has not changed it since:
    // the check then costs nothing per record.
    static bool MatchCheckedOperation(QLMCompte& compte, const Operation& op, Handle selection,
                                      const CPDataFormat& format);
    static bool MatchCheckedSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                          Handle selection, const CPDataFormat& format);
    // Removes the first sub-operations criterion of a valid selection; false
    // when there is none.
    static bool RemoveSousOpsCriteria(Handle selection, const CPDataFormat& format);

    static QLMSelectionSets CompteSets(QLMCompte& compte);
};

// The totals' matcher on the real masks: a filter record is its stored
// selection, taken into the native data format.
class QLMSelectionMaskMatcher : public QLMSelectionMatcher {
public:
    bool BuildSelection(CPResourceSet& filters, ResID id, const QLMSelectionSets& sets, Handle& outSelection) override;
    // Takes the sub-operations criterion out, as the totals count
    // sub-operations on their own lines.
    bool HasSousOperationCriteria(Handle selection) override;
    bool MatchOperation(QLMCompte& compte, const Operation& op, Handle selection) override;
    bool MatchSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                            Handle selection) override;
};

// The stored criteria block of a resource, in the native data format; null
// when it cannot be read or fails CPSelection::Check.
Handle QLMReadStoredSelection(CPResourceSet& set, ResID id);
