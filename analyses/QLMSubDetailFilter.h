// The filter of a list opened on one total of another detail list: the
// parent's rows of one state, one sign or one VAT basis, copied once.
#pragma once

#include "analyses/QLMDetailFilter.h"

class QLMDetail;

class QLMSubDetailFilter : public QLMDetailFilter {
public:
    // The parent outlives this filter: it closes its sub-details as it goes.
    QLMSubDetailFilter(QLMDetail& parent, int16_t states, uint8_t sign, uint8_t basis);

    void ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) override {}
    void GetTitle(StringPtr out) override;
    void GetKindName(StringPtr out) override;
    // What the sub-detail adds to its parent's choice only.
    void GetDescription(StringPtr out) override;
    void GetLongDescription(StringPtr out) override;
    void Load() override;
    DeviseCode GetCompteDevise(QLMCompte& compte) override;
    bool AcceptsLine(int16_t kind, uint8_t state, double amount);

private:
    // text, followed by " {Détail : description}" when there is one.
    void AppendDetail(StringPtr text);

    QLMDetail& fParent;
};
