// The detail of a group VAT rate: the lines of every open account whose
// own rate bears the group rate's name (case and accents aside), or the
// lines without a rate for the id 0. Accounts keep their own rates, so a
// rate is the same rate by its name.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPBroadcaster.h"
#include "core/CPPString.h"

class CPCellViewer;
class CPResourceSet;
class QLMUserPreferences;

class QLMUserTauxTVAFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    QLMUserTauxTVAFilterAddOn(QLMUserPreferences& group, ResID rate);
    ~QLMUserTauxTVAFilterAddOn() override;

    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    // The name is read again when the group's rates change.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    bool Accepts(QLMCompte& compte, ResID rate) const;
    void ReadName();

    CPResourceSet* fSet;
    ResID fRate;
    CPPString fName;
};

class QLMUserTauxTVADetailFilter : public QLMUserModuleDetailFilter {
public:
    static constexpr int16_t kFilterKind = 43;
    static constexpr uint8_t kModuleKind = 25;

    QLMUserTauxTVADetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                               uint8_t amountKind, ResID rate, CPBroadcaster* application = QLMDetailApplication());
    ~QLMUserTauxTVADetailFilter() override;

private:
    QLMUserTauxTVAFilterAddOn fRateAddOn;
};

// What a line of the group's rates opens: every state, both signs, with VAT,
// with the running balance. The entry hands it to QLMUserTauxTVAListe.
CPCellViewer* QLMNewUserTauxTVADetail(QLMUserPreferences& group, ResID rate);
