/*
 * Narrows a detail listing to the lines that carry one group VAT rate. The add-on caches the
 * rate's name from the group's set, rereads it on resource messages, and compares it with the name
 * that an account's own set gives to the line's rate id. The filter holds the add-on as a member,
 * hooks it into its base while it lives, and is made on the heap by the function at the end.
 */
#include "business/vat/QLMUserTauxTVADetailFilter.h"

#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"
#include "records/Operation.h"
#include "storage/CPResourceSet.h"

#include <memory>

QLMUserTauxTVAFilterAddOn::QLMUserTauxTVAFilterAddOn(QLMUserPreferences& group, ResID rate)
    : fSet(group.GetTauxTVASet()), fRate(rate)
{
    ReadName();
    if (fSet)
        fSet->AddListener(this);
}

QLMUserTauxTVAFilterAddOn::~QLMUserTauxTVAFilterAddOn() { StopListening(); }

void QLMUserTauxTVAFilterAddOn::ReadName()
{
    // Cleared first, so a rate that has left the group's set does not keep its old name.
    fName.Clear();
    if (fRate != 0 && fSet && fSet->HasResource(fRate)) {
        Str255 name;
        fName = fSet->GetResourceName(fRate, name);
    }
}

void QLMUserTauxTVAFilterAddOn::AppendDescription(StringPtr text)
{
    if (fRate != 0)
        QLMAppendDescriptionPart(text, fName.View());
}

void QLMUserTauxTVAFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    if (code == kCPResourceMessage && broadcaster == fSet && fRate != 0)
        ReadName();
}

bool QLMUserTauxTVAFilterAddOn::Accepts(QLMCompte& compte, ResID rate) const
{
    if (rate == 0)
        return fRate == 0;
    CPResourceSet* rates = compte.GetTauxTVASet();
    // An id that the account's own set does not hold matches nothing, not even the filter for
    // lines without a rate.
    if (fRate == 0 || !rates || !rates->HasResource(rate))
        return false;
    Str255 name;
    return CPEqualPStrings(rates->GetResourceName(rate, name), fName, false);
}

bool QLMUserTauxTVAFilterAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    return Accepts(compte, op.Get(Operation::tva));
}

bool QLMUserTauxTVAFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                                     const SousOperation& sousOp)
{
    return Accepts(compte, sousOp.Get(SousOperation::tva));
}

QLMUserTauxTVADetailFilter::QLMUserTauxTVADetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states,
                                                       uint8_t sign, uint8_t amountKind, ResID rate,
                                                       CPBroadcaster* application)
    : QLMUserModuleDetailFilter(group, kModuleKind, splitTva, true, states, sign, amountKind, application),
      fRateAddOn(group, rate)
{
    SetKind(kFilterKind);
    SetAddOn(&fRateAddOn);
}

// The add-on member is destroyed before the base part, so the base has to let go of its pointer
// here.
QLMUserTauxTVADetailFilter::~QLMUserTauxTVADetailFilter() { SetAddOn(nullptr); }

CPCellViewer* QLMNewUserTauxTVADetail(QLMUserPreferences& group, ResID rate)
{
    auto filter = std::make_unique<QLMUserTauxTVADetailFilter>(group, false, 7, 2, kDetailTTC, rate);
    // The unique_ptr frees the filter if this call throws; after release the caller owns it.
    filter->SetShowsSolde(true);
    return filter.release();
}
