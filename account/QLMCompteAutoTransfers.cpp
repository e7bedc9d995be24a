// Automatic operations that are transfers: their counterpart automatic
// operation in the destination account, and the amounts of the operations
// that the destination already generated from it.
#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

#include <vector>

namespace {

using Kind = QLMCompteResourceKind;

// In these texts ^1 takes the name of the automatic operation and ^2 that of the destination
// account. They are UTF-8 here and must go through CPUTF8ToMacPString before being shown.
constexpr const char* kAskCreate = "Créer l'opération automatique “^1” dans le compte ^2\u00a0?";
constexpr const char* kAskUpdate = "Mettre à jour l'opération automatique “^1” dans le compte ^2\u00a0?";
constexpr const char* kAskDelete = "Supprimer l'opération automatique “^1” dans le compte ^2\u00a0?";
constexpr const char* kAskAmounts =
    "Mettre à jour le montant des opérations générées dans le compte de destination\u00a0?";

bool Ask(bool ask, const char* utf8, ConstStringPtr name, QLMCompte* destination)
{
    // Without ask the answer is yes and nothing is shown, so callers can test the result alone.
    if (!ask)
        return true;
    Str255 text, destName = {0};
    CPSetPString(text, utf8);
    // The conversion comes before the names are put in, so it works on the template only and
    // leaves the names as they were given.
    CPUTF8ToMacPString(text);
    if (destination)
        destination->GetName(destName);
    CPReplaceCaretParams(text, name, destName);
    return QLMAskYesNo(text);
}

// The open destination of a destination id, opened when open is set; null when it cannot be reached.
QLMCompte* ReachOpen(QLMCompte& source, ResID id, bool open)
{
    // Id 0, a target record that cannot be read, no container and an unresolved file all give
    // null. With open false the account is returned only if it is open already.
    CPResourceSet* set = source.GetTargetsSet();
    CompteTarget record;
    if (id == 0 || !set || !set->TryReadResource(id, &record, sizeof(record)))
        return nullptr;
    Str255 name;
    set->GetResourceName(id, name);
    CPFileSpec spec;
    QLMCompteContainer* container = source.GetContainer();
    if (!container || !source.ResolveDestination(record, name, spec, open))
        return nullptr;
    QLMCompte* destination = container->FindOpenCompte(spec);
    if (!destination && open)
        destination = container->OpenCompte(spec);
    return destination;
}

// Only 1 becomes 0; any other value becomes 1. MakeOperationFromAuto negates the amount when
// debCred is 0, so a formula giving 50 makes -50 on one side and +50 on the other.
uint8_t Flipped(uint8_t debCred) { return debCred == 1 ? 0 : 1; }

template <class F>
void CopyField(OperationAuto& to, const OperationAuto& from, F field)
{
    to.Set(field, from.Get(field));
}

// Copies what the counterpart takes from the source unconditionally. The next date, the label and
// the classifications are left to the callers, because a merge must not always overwrite them. The
// amount formula is copied as text, unchanged; only its direction is reversed.
void CopySchedule(OperationAuto& to, const OperationAuto& from)
{
    CopyField(to, from, OperationAuto::periode);
    CopyField(to, from, OperationAuto::periodeUnit);
    CopyField(to, from, OperationAuto::monthFilter);
    CopyField(to, from, OperationAuto::hasDateLimit);
    CopyField(to, from, OperationAuto::dateLimit);
    CopyField(to, from, OperationAuto::hasNbrLimit);
    CopyField(to, from, OperationAuto::numberLimit);
    CopyField(to, from, OperationAuto::number);
    CopyField(to, from, OperationAuto::createBefore);
    CopyField(to, from, OperationAuto::before);
    CopyField(to, from, OperationAuto::beforeUnit);
    CopyField(to, from, OperationAuto::mois);
    CopyField(to, from, OperationAuto::fictive);
    to.SetText(OperationAuto::montant, from.TextView(OperationAuto::montant));
    to.Set(OperationAuto::debCred, Flipped(from.Get(OperationAuto::debCred)));
}

// Pairs a record field with the kind of resource its id refers to. Such ids belong to one account,
// so they have to be translated by CopyResourceToCompte and not simply copied.
struct Classification {
    Kind kind;
    CPField<int16_t> field;
};

const Classification kClassifications[] = {
    {Kind::kMode, OperationAuto::mode},   {Kind::kCategorie, OperationAuto::categorie},
    {Kind::kAffectation, OperationAuto::affectation}, {Kind::kTauxTVA, OperationAuto::tva},
    {Kind::kTiers, OperationAuto::tiers}, {Kind::kAffaire, OperationAuto::affaire},
};

} // namespace

// Called on the destination, with the account that holds the original passed as source. The
// virement and virementDestID fields are not copied, so the counterpart keeps the values its
// caller initialised them with.
void QLMCompte::MakeVirementOpAuto(QLMCompte& source, const OperationAuto& sourceRecord, OperationAuto& out)
{
    CopyField(out, sourceRecord, OperationAuto::next);
    CopyField(out, sourceRecord, OperationAuto::nextDay);
    CopySchedule(out, sourceRecord);
    out.SetText(OperationAuto::libelle, sourceRecord.TextView(OperationAuto::libelle));
    for (const Classification& c : kClassifications)
        out.Set(c.field, int16_t(source.CopyResourceToCompte(c.kind, sourceRecord.Get(c.field), *this, true)));
}

void QLMCompte::MergeVirementOpAuto(QLMCompte& source, const OperationAuto& oldSource, const OperationAuto& newSource,
                                    OperationAuto& counterpart)
{
    // The next date is taken over only when it changed in the source. A date that has moved
    // separately in the destination therefore survives an edit of, say, the amount alone.
    if (oldSource.Get(OperationAuto::nextDay) != newSource.Get(OperationAuto::nextDay) ||
        !CPDatesEqual(oldSource.Get(OperationAuto::next), newSource.Get(OperationAuto::next), false)) {
        CopyField(counterpart, newSource, OperationAuto::next);
        CopyField(counterpart, newSource, OperationAuto::nextDay);
    }
    CopySchedule(counterpart, newSource);
    // A classification the user changed in the destination stays.
    for (const Classification& c : kClassifications) {
        // The former source id is translated to the id it has in this account, then compared. If
        // source category 5 is 12 here, a counterpart still on 12 follows the new category, while
        // one set to 20 keeps 20.
        const ResID formerly = source.CopyResourceToCompte(c.kind, oldSource.Get(c.field), *this, true);
        if (counterpart.Get(c.field) == formerly)
            counterpart.Set(c.field, int16_t(source.CopyResourceToCompte(c.kind, newSource.Get(c.field), *this, true)));
    }
    // The label follows the source while the destination kept the former one.
    if (counterpart.TextView(OperationAuto::libelle) == oldSource.TextView(OperationAuto::libelle))
        counterpart.SetText(OperationAuto::libelle, newSource.TextView(OperationAuto::libelle));
}

// Returns true once the counterpart was created or updated, and false when the destination is out
// of reach, the user declines, or a counterpart exists but no old record was given to merge
// against.
bool QLMCompte::UpdateVirementOpAuto(ConstStringPtr name, const OperationAuto* oldRecord, OperationAuto& newRecord,
                                     bool ask, bool open)
{
    QLMCompte* destination = ReachOpen(*this, newRecord.Get(OperationAuto::virement), open);
    CPResourceSet* autos = destination ? destination->GetOpAutosSet() : nullptr;
    if (!autos)
        return false;
    const ResID counterpartId = newRecord.Get(OperationAuto::virementDestID);
    if (counterpartId == 0) {
        if (!Ask(ask, kAskCreate, name, destination))
            return false;
        OperationAuto counterpart;
        InitOperationAuto(counterpart, 0);
        destination->MakeVirementOpAuto(*this, newRecord, counterpart);
        const ResID id = autos->NewUniqueId();
        // The link is set only in the caller's record. The caller has to store newRecord
        // afterwards, or the next update would find 0 and create a second counterpart.
        newRecord.Set(OperationAuto::virementDestID, int16_t(id));
        Str255 copy;
        autos->AddResource(id, CPCopyPString(name, copy), &counterpart, sizeof(counterpart));
        return true;
    }
    // The old record is needed to tell what the user changed in the destination from what merely
    // came from the source.
    if (!oldRecord || !Ask(ask, kAskUpdate, name, destination))
        return false;
    OperationAuto counterpart;
    autos->ReadResource(counterpartId, &counterpart, sizeof(counterpart));
    destination->MergeVirementOpAuto(*this, *oldRecord, newRecord, counterpart);
    autos->WriteResource(counterpartId, &counterpart, sizeof(counterpart));
    // The amounts already generated depend on the formula and its direction, so when neither
    // changed there is nothing more to do.
    if (oldRecord->Get(OperationAuto::debCred) == newRecord.Get(OperationAuto::debCred) &&
        oldRecord->TextView(OperationAuto::montant) == newRecord.TextView(OperationAuto::montant))
        return true;
    // Positions are gathered first and changed later, so the account is not modified while it is
    // being walked through.
    std::vector<uint32_t> positions;
    Operation op;
    uint32_t position = 0;
    for (bool more = destination->GetFirstOperation(op, position); more;
         more = destination->GetNextOperation(op, position))
        if (op.Get(Operation::automatique) == counterpartId && op.Get(Operation::status) != kOpPointe &&
            CPCompareDates(op.Get(Operation::date), newRecord.Get(OperationAuto::next), false) >= 0)
            positions.push_back(position);
    Str255 question;
    CPSetPString(question, kAskAmounts);
    CPUTF8ToMacPString(question);
    // This question does not depend on ask. A refusal still returns true, since the counterpart
    // has been written by then.
    if (positions.empty() || !QLMAskYesNo(question))
        return true;
    for (uint32_t p : positions) {
        destination->ReadOperation(p, op);
        // A scratch operation, made only to get the new amount; the date, label and
        // classifications of the existing one are kept. If the formula fails, that operation is
        // skipped and the others go on.
        Operation generated;
        InitOperationForCompte(generated, *destination, false);
        if (!destination->MakeOperationFromAuto(counterpart, counterpartId, generated, op.Get(Operation::status), false))
            continue;
        const double amount = generated.Get(Operation::montant);
        op.Set(Operation::montant, amount);
        // Uses the rate the operation carries now, which may differ from the counterpart's. An
        // operation without a rate keeps its VAT amount.
        if (op.Get(Operation::tva) != 0)
            op.Set(Operation::montantTva, destination->ComputeTva(op.Get(Operation::tva), false, amount));
        destination->ChangeOperation(p, op);
    }
    return true;
}

// Takes ids instead of a record. The existence test comes before the question, so the user is not
// asked about a counterpart that is already gone. Operations it generated are left alone here.
bool QLMCompte::DeleteVirementOpAuto(ConstStringPtr name, ResID destinationId, ResID counterpart, bool ask, bool open)
{
    if (destinationId == 0 || counterpart == 0)
        return false;
    QLMCompte* destination = ReachOpen(*this, destinationId, open);
    CPResourceSet* autos = destination ? destination->GetOpAutosSet() : nullptr;
    if (!autos || !autos->HasResource(counterpart) || !Ask(ask, kAskDelete, name, destination))
        return false;
    autos->DeleteResource(counterpart);
    return true;
}
