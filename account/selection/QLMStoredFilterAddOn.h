// Detail filter add-ons on a stored selection: the selection's own add-on
// and a stored filter of a set, whose selection is read once as it names its
// resources. The account's and the group's stored-filter add-ons are made on it.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "core/CPDataFormat.h"
#include "core/CPHandle.h"

class CPResourceSet;

// The operations a stored selection matches; none without a selection. It
// owns the selection and takes its sub-operations criterion out: the flag
// says whether sub-operations are searched, and its filters show them as rows.
class QLMStoredSelectionAddOn : public QLMDetailFilterAddOn {
public:
    QLMStoredSelectionAddOn(Handle selection, const CPDataFormat& format);
    ~QLMStoredSelectionAddOn() override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;

    bool SearchesSousOps() const { return fSousOps; }

private:
    Handle fSelection;
    CPDataFormat fFormat;
    bool fSousOps = false;
    // Checked once: the block does not change after construction.
    bool fValid = false;
};

// A stored filter of a set; its description part is the filter's name.
class QLMStoredFilterAddOn : public QLMStoredSelectionAddOn {
public:
    QLMStoredFilterAddOn(CPResourceSet* filters, ResID filter);
    void AppendDescription(StringPtr text) override;

private:
    CPResourceSet* fFilters;
    ResID fFilter;
};
