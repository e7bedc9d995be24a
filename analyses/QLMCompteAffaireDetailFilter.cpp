/*
 * Selects operations and sub-operations by comparing one of their fields with a record id, the
 * deal, third-party and VAT-rate variants differing only in the set and the two fields they hand
 * to the shared base. The base caches the record's name for descriptions and listens to the set to
 * keep it current. Selection uses the id alone, so it doesn't depend on that name.
 */
#include "analyses/QLMCompteAffaireDetailFilter.h"

#include "account/QLMCompte.h"
#include "core/CPStringLists.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"

namespace {
// "Taux de TVA", "Tiers", "Affaire" of list 626; "Mois" of list 444.
constexpr int16_t kRecordKindNames = 626, kTauxTVAName = 10, kTiersName = 11, kAffaireName = 12;
constexpr int16_t kMonthKindNames = 444, kMonthName = 1;
} // namespace

QLMCompteRecordFilterAddOn::QLMCompteRecordFilterAddOn(CPResourceSet* set, ResID id, CPField<int16_t> opField,
                                                       CPField<int16_t> sousOpField)
    : fSet(set), fId(id), fOpField(opField), fSousOpField(sousOpField)
{
    ReadName();
    // A null set is tolerated: the name stays empty, nothing is listened to, and selection still
    // works.
    if (fSet)
        fSet->AddListener(this);
}

QLMCompteRecordFilterAddOn::~QLMCompteRecordFilterAddOn() { StopListening(); }

void QLMCompteRecordFilterAddOn::ReadName()
{
    // Clearing first matters when the record has gone: the lookup is then skipped and the old name
    // must not remain.
    fName.Clear();
    if (fId != 0 && fSet && fSet->HasResource(fId)) {
        Str255 name;
        fSet->GetResourceName(fId, name);
        fName = name;
    }
}

void QLMCompteRecordFilterAddOn::AppendDescription(StringPtr text)
{
    if (fId != 0)
        QLMAppendDescriptionPart(text, fName.View());
}

bool QLMCompteRecordFilterAddOn::AcceptsOperation(QLMCompte&, uint32_t, const Operation& op)
{
    // With id 0 this keeps the operations whose field is 0.
    return op.Get(fOpField) == fId;
}

bool QLMCompteRecordFilterAddOn::AcceptsSousOperation(QLMCompte&, uint32_t, const Operation&, uint32_t,
                                                      const SousOperation& sousOp)
{
    return sousOp.Get(fSousOpField) == fId;
}

void QLMCompteRecordFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    // The message's details are ignored; another record's change merely rereads the same name.
    if (code == kCPResourceMessage && broadcaster == fSet && fId != 0)
        ReadName();
}

QLMCompteAffaireFilterAddOn::QLMCompteAffaireFilterAddOn(QLMCompte& compte, ResID affaire)
    : QLMCompteRecordFilterAddOn(compte.GetAffairesSet(), affaire, Operation::affaire, SousOperation::affaire)
{
}

QLMCompteTiersFilterAddOn::QLMCompteTiersFilterAddOn(QLMCompte& compte, ResID tiers)
    : QLMCompteRecordFilterAddOn(compte.GetTiersSet(), tiers, Operation::tiers, SousOperation::tiers)
{
}

QLMCompteTauxTVAFilterAddOn::QLMCompteTauxTVAFilterAddOn(QLMCompte& compte, ResID tva)
    : QLMCompteRecordFilterAddOn(compte.GetTauxTVASet(), tva, Operation::tva, SousOperation::tva)
{
}

void QLMGetRecordFilterKindName(int16_t kind, StringPtr out)
{
    // An unknown kind leaves an empty string.
    out[0] = 0;
    switch (kind) {
    case 40: CPGetIndString(kRecordKindNames, kAffaireName, out); break;
    case 41: CPGetIndString(kRecordKindNames, kTauxTVAName, out); break;
    case 42: CPGetIndString(kRecordKindNames, kTiersName, out); break;
    case 10: CPGetIndString(kMonthKindNames, kMonthName, out); break;
    default: break;
    }
}
