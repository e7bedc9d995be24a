/*
 * Turns messages from the group, its sets and its open accounts into event records, and links or
 * unlinks the two operations of a transfer between accounts. The constructor registers as
 * listener; ListenToMessage sorts what arrives, ResourceChanged finds which set a resource message
 * came from, and GroupEvent or CompteEvent pass place, event name and subject to RecordEvent.
 * Accounts are hooked when they open and unhooked when they close, and CompteOfSet relies on that
 * to trace a set back to its account. The recording flag gates all messages, and
 * QLMStackSynchronizeState changes it for the length of a scope.
 */
#include "sync/QLMUserSynchronizer.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/OperationRecords.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTabCrStream.h"
#include "sync/QLMSyncText.h"

#include <array>
#include <cstring>

namespace {

// The marks ^1 to ^3 take the place, the event name and the subject. Filled by FillEventLine, an
// operation "Loyer" added to the account "Courant" gives the fields Event, Compte Courant,
// AddOperation and Loyer, separated by tabs.
constexpr const char* kEventFormat = "Event\t^1\t^2\t^3";

StringPtr TextOf(std::string_view text, StringPtr out) { return CPSetPString(out, text); }

// The group's sets in the order a set change is matched.
CPResourceSet* GroupSet(QLMUserPreferences& group, int index)
{
    // A further set needs a case here, a higher bound in the constructor's loop and a branch in
    // ResourceChanged; without that branch its messages would be dropped.
    switch (index) {
    case 0: return group.GetDevisesSet();
    case 1: return group.GetColorsSet();
    case 2: return group.GetCategoriesSet();
    case 3: return group.GetAffectationsSet();
    case 4: return group.GetModesSet();
    default: return nullptr;
    }
}

// The account's sets the recorder listens to, in the order it registers.
std::array<CPResourceSet*, 5> FollowedSets(QLMCompte& compte)
{
    // AttachCompte and DetachCompte both walk this list, which keeps them matched; both also test
    // each entry for null.
    return {compte.GetCategoriesSet(), compte.GetAffectationsSet(), compte.GetModesSet(), compte.GetChequiersSet(),
            compte.GetOpAutosSet()};
}

} // namespace

QLMUserSynchronizer::QLMUserSynchronizer(QLMUserPreferences& group) : fGroup(group)
{
    if (!fGroup.HasListener(this))
        fGroup.AddListener(this, true);
    for (int i = 0; i < 5; ++i)
        if (CPResourceSet* set = GroupSet(fGroup, i))
            set->AddListener(this, true);
    for (int16_t position = 1, n = fGroup.GetCompteCount(); position <= n; ++position) {
        QLMCompte* compte = nullptr;
        if (fGroup.FindOpenCompte(position, compte, false) && compte)
            AttachCompte(*compte);
    }
}

QLMUserSynchronizer::~QLMUserSynchronizer() = default;

void QLMUserSynchronizer::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // With recording off each message stops here, account openings and closings included, so no
    // account is hooked or unhooked either.
    if (!fRecording)
        return;
    if (code == kQLMUserMessage) {
        QLMCompte* compte = QLMUserMessageData(subCode, data).Compte();
        if (broadcaster != static_cast<CPBroadcaster*>(&fGroup) || !compte)
            return;
        if (subCode == kUserCompteOpened)
            AttachCompte(*compte);
        else if (subCode == kUserCompteClosing)
            DetachCompte(*compte);
        return;
    }
    if (code == kCPResourceMessage) {
        if (!data || subCode < kRsrcMsgAdded || subCode > kRsrcMsgWillDelete)
            return;
        ResID id = 0;
        // data is untyped and may not be aligned for a ResID, so the id is copied out as bytes.
        std::memcpy(&id, data, sizeof id);
        // The verb is the distance from kRsrcMsgAdded, so QLMSyncVerb has to list its values in
        // the order of the kRsrcMsg codes: kRsrcMsgAdded itself gives 0. The range check above
        // keeps other codes from becoming a verb that does not exist.
        ResourceChanged(QLMSyncVerb(subCode - kRsrcMsgAdded), broadcaster, id);
        return;
    }
    if (code != kQLMCompteMessage)
        return;
    QLMCompte* compte = dynamic_cast<QLMCompte*>(broadcaster);
    if (!compte)
        return;
    const QLMCompteMessageData message(subCode, data);
    switch (subCode) {
    case kCpteDeviseChanged: CompteDeviseChanged(*compte); break;
    case kCpteTypeChanged: CompteTypeChanged(*compte); break;
    case kCpteBanqueChanged: CompteBanqueInfosChanged(*compte); break;
    case kCpteOperationAdded:
    case kCpteOperationDeleted: {
        const QLMCpteOperationMsg* msg = message.Operation();
        if (!msg || !msg->operation)
            return;
        if (subCode == kCpteOperationAdded)
            AddOperation(*compte, msg->position, *msg->operation);
        else
            DeleteOperation(*compte, msg->position, *msg->operation);
        break;
    }
    case kCpteOperationChanged: {
        const QLMCpteOperationChangeMsg* msg = message.OperationChange();
        if (msg && msg->oldOperation && msg->newOperation)
            ModifyOperation(*compte, msg->position, *msg->oldOperation, *msg->newOperation);
        break;
    }
    case kCpteSousOperationAdded:
    case kCpteSousOperationDeleted: {
        const QLMCpteSousOperationMsg* msg = message.SousOperation();
        if (!msg || !msg->operation || !msg->sousOperation)
            return;
        if (subCode == kCpteSousOperationAdded)
            AddSousOperation(*compte, msg->operationPosition, *msg->operation, msg->position, *msg->sousOperation);
        else
            DeleteSousOperation(*compte, msg->operationPosition, *msg->operation, msg->position,
                                *msg->sousOperation);
        break;
    }
    case kCpteSousOperationChanging: {
        const QLMCpteSousOperationChangeMsg* msg = message.SousOperationChange();
        if (msg && msg->operation && msg->oldSousOperation && msg->newSousOperation)
            ModifySousOperation(*compte, msg->operationPosition, *msg->operation, msg->position,
                                *msg->oldSousOperation, *msg->newSousOperation);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Accounts

bool QLMUserSynchronizer::GetCompteId(QLMCompte& compte, ResID& outId)
{
    return fGroup.GetCompteIdOfCompte(compte, outId);
}

void QLMUserSynchronizer::AttachCompte(QLMCompte& compte)
{
    if (!AcceptsCompte(compte))
        return;
    // The account itself has to be hooked, not just its sets: CompteOfSet searches the registered
    // broadcasters for accounts, and without this a change in a set would find no owner and be
    // dropped.
    compte.AddListener(this, true);
    for (CPResourceSet* set : FollowedSets(compte))
        if (set)
            set->AddListener(this, true);
}

void QLMUserSynchronizer::DetachCompte(QLMCompte& compte)
{
    // The sets are unhooked before the account, so no set in the list is still heard once its
    // account can no longer be found.
    for (CPResourceSet* set : FollowedSets(compte))
        if (set)
            set->RemoveListener(this);
    compte.RemoveListener(this);
}

QLMCompte* QLMUserSynchronizer::CompteOfSet(const CPBroadcaster* set) const
{
    // Only the broadcasters still registered: an account gone unhooked itself.
    const CPObjectArray_T<CPBroadcaster>& broadcasters = GetBroadcasters();
    for (uint32_t i = 1, n = broadcasters.GetCount(); i <= n; ++i) {
        QLMCompte* compte = dynamic_cast<QLMCompte*>(broadcasters.GetObject(i));
        if (!compte)
            continue;
        // Sets are matched by address, so two accounts with equal contents are not confused. A
        // null set is skipped, or a null argument would match it.
        for (CPResourceSet* own : {compte->GetCategoriesSet(), compte->GetAffectationsSet(), compte->GetModesSet(),
                                   compte->GetChequiersSet(), compte->GetOpPredsSet(), compte->GetOpAutosSet()})
            if (own && static_cast<const CPBroadcaster*>(own) == set)
                return compte;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Events

void QLMUserSynchronizer::GroupEvent(const char* event, CPResourceSet& set, ResID id)
{
    Str255 format, place, name, subject;
    // The subject is the resource's name at this moment, so a deletion has to be announced while
    // the resource is still in the set. Each text needs its own buffer because all four are in use
    // during the call.
    RecordEvent(TextOf(kEventFormat, format), TextOf("Groupe", place), TextOf(event, name),
                set.GetResourceName(id, subject));
}

void QLMUserSynchronizer::CompteEvent(QLMCompte& compte, const char* event, ConstStringPtr subject)
{
    Str255 format, place, name, compteName;
    TextOf("Compte ^1", place);
    compte.GetName(compteName);
    // The account name goes in first, so the place reaches RecordEvent as finished text: "Courant"
    // gives "Compte Courant".
    CPReplaceParam(place, '1', compteName);
    RecordEvent(TextOf(kEventFormat, format), place, TextOf(event, name), subject);
}

void QLMUserSynchronizer::CompteSetEvent(QLMCompte& compte, const char* event, CPResourceSet& set, ResID id)
{
    Str255 subject;
    CompteEvent(compte, event, set.GetResourceName(id, subject));
}

void QLMUserSynchronizer::AddOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    Str255 subject;
    CompteEvent(compte, "AddOperation", TextOf(op.TextView(Operation::libelle), subject));
}

void QLMUserSynchronizer::ModifyOperation(QLMCompte& compte, uint32_t, const Operation&, const Operation& newOp)
{
    Str255 subject;
    // The new label is the subject: changing "Loyer" to "Loyer mai" records "Loyer mai", and the
    // old label does not appear in the event.
    CompteEvent(compte, "ModifyOperation", TextOf(newOp.TextView(Operation::libelle), subject));
}

void QLMUserSynchronizer::DeleteOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    Str255 subject;
    CompteEvent(compte, "DeleteOperation", TextOf(op.TextView(Operation::libelle), subject));
}

void QLMUserSynchronizer::AddSousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                           const SousOperation& sousOp)
{
    Str255 subject;
    CompteEvent(compte, "AddSousOperation", TextOf(sousOp.TextView(SousOperation::libelle), subject));
}

void QLMUserSynchronizer::ModifySousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                              const SousOperation&, const SousOperation& newSousOp)
{
    Str255 subject;
    CompteEvent(compte, "ModifySousOperation", TextOf(newSousOp.TextView(SousOperation::libelle), subject));
}

void QLMUserSynchronizer::DeleteSousOperation(QLMCompte& compte, uint32_t, const Operation&, uint32_t,
                                              const SousOperation& sousOp)
{
    Str255 subject;
    // The subject is the part's own label, taken from the value passed in; the operation it
    // belongs to is not named.
    CompteEvent(compte, "DeleteSousOperation", TextOf(sousOp.TextView(SousOperation::libelle), subject));
}

// The event operation of one kind for the verb.
#define QLM_SYNC_CALL(Kind, ...)                                                                              \
    switch (verb) {                                                                                           \
    case QLMSyncVerb::kAdd: return Add##Kind(__VA_ARGS__);                                                    \
    case QLMSyncVerb::kModify: return Modify##Kind(__VA_ARGS__);                                              \
    case QLMSyncVerb::kRename: return Rename##Kind(__VA_ARGS__);                                              \
    case QLMSyncVerb::kDelete: return Delete##Kind(__VA_ARGS__);                                              \
    }                                                                                                         \
    return

void QLMUserSynchronizer::ResourceChanged(QLMSyncVerb verb, CPBroadcaster* broadcaster, ResID id)
{
    if (!broadcaster)
        return;
    // Sets are matched by address, the group's before the accounts'. A match ends the function:
    // QLM_SYNC_CALL returns from every case and again after the switch, so nothing below a
    // matching branch runs. A null set does not match.
    auto is = [broadcaster](CPResourceSet* set) { return set && static_cast<CPBroadcaster*>(set) == broadcaster; };
    if (CPResourceSet* s = fGroup.GetDevisesSet(); is(s)) {
        QLM_SYNC_CALL(Devise, *s, id);
    }
    if (CPResourceSet* s = fGroup.GetColorsSet(); is(s)) {
        QLM_SYNC_CALL(Color, *s, id);
    }
    if (CPResourceSet* s = fGroup.GetCategoriesSet(); is(s)) {
        QLM_SYNC_CALL(Categorie, *s, id);
    }
    if (CPResourceSet* s = fGroup.GetAffectationsSet(); is(s)) {
        QLM_SYNC_CALL(Affectation, *s, id);
    }
    if (CPResourceSet* s = fGroup.GetModesSet(); is(s)) {
        QLM_SYNC_CALL(Mode, *s, id);
    }
    // From here the set belongs to a hooked account or to nobody. The calls below pass the account
    // as well, which picks the overloads that take one.
    QLMCompte* compte = CompteOfSet(broadcaster);
    if (!compte)
        return;
    if (CPResourceSet* s = compte->GetCategoriesSet(); is(s)) {
        QLM_SYNC_CALL(Categorie, *compte, *s, id);
    }
    if (CPResourceSet* s = compte->GetAffectationsSet(); is(s)) {
        QLM_SYNC_CALL(Affectation, *compte, *s, id);
    }
    if (CPResourceSet* s = compte->GetModesSet(); is(s)) {
        QLM_SYNC_CALL(Mode, *compte, *s, id);
    }
    if (CPResourceSet* s = compte->GetChequiersSet(); is(s)) {
        QLM_SYNC_CALL(Chequier, *compte, *s, id);
    }
    if (CPResourceSet* s = compte->GetOpPredsSet(); is(s)) {
        QLM_SYNC_CALL(OperationPredefinie, *compte, *s, id);
    }
    if (CPResourceSet* s = compte->GetOpAutosSet(); is(s)) {
        QLM_SYNC_CALL(OperationAutomatique, *compte, *s, id);
    }
}

#undef QLM_SYNC_CALL

// ---------------------------------------------------------------------------
// The log

void QLMUserSynchronizer::FillEventLine(ConstStringPtr format, ConstStringPtr text1, ConstStringPtr text2,
                                        ConstStringPtr text3, StringPtr out)
{
    // The format is copied first so that the caller's text stays as it is. A null text leaves its
    // mark standing: with text3 null, "^3" remains in the line.
    CPCopyPString(format, out);
    const ConstStringPtr texts[3] = {text1, text2, text3};
    for (int i = 0; i < 3; ++i)
        if (texts[i])
            CPReplaceParam(out, char('1' + i), texts[i]);
}

void QLMUserSynchronizer::WriteEventLine(ConstStringPtr format, ConstStringPtr text1, ConstStringPtr text2,
                                         ConstStringPtr text3)
{
    CPFileSpec spec;
    if (!GetEventLogFile(spec))
        return;
    CPFileStream file(spec);
    if (!file.Exists())
        file.Create(kQLMSyncCreator, kQLMSyncTextType, false);
    file.Open(kCPReadWritePermission);
    file.SetMarker(0, kCPFromEnd);
    CPTabCrStream text(file, true);
    // The clock is read once for both fields; two readings around midnight could pair one day's
    // date with the other's time.
    const CPDate now = CPGetCurrentDate();
    Str255 date, time, line;
    text.WriteField(CPDateToPString(now, date), false);
    text.WriteField(CPTimeToPString(now, time), false);
    FillEventLine(format, text1, text2, text3, line);
    text.WriteField(line, true);
    file.Close();
}

// ---------------------------------------------------------------------------
// Transfers

bool QLMUserSynchronizer::GetVirementTarget(QLMCompte& compte, ResID compteId, ResID& outTarget)
{
    // Gives the id, within compte's own targets, that stands for the group's account compteId. An
    // existing target is reused when it resolves to the same position in the group; a new one is
    // added only after the whole list failed, so repeated links do not pile up targets.
    int16_t wanted = 0;
    if (!fGroup.GetCompteIndexById(compteId, wanted))
        return false;
    if (CPResourceSet* targets = compte.GetTargetsSet()) {
        for (int16_t i = 1, n = targets->CountResources(); i <= n; ++i) {
            const ResID id = targets->GetIdAtIndex(i);
            CompteTarget record;
            Str255 name;
            CPFileSpec spec;
            int16_t position = 0;
            // Each test fills what the next one needs: the record gives the file, the file the
            // position. A target that fails a step is passed over.
            if (targets->TryReadResource(id, &record, sizeof record) &&
                compte.ResolveDestination(record, targets->GetResourceName(id, name), spec, false) &&
                fGroup.FindCompteIndexBySpec(spec, position) && position == wanted) {
                outTarget = id;
                return true;
            }
        }
    }
    CPFileSpec spec;
    Str255 name;
    CompteTarget record;
    return fGroup.GetCompteFileSpec(wanted, spec, false) && CPGetFileName(spec, name, true) &&
           compte.AddDestination(spec, name, outTarget, record);
}

QLMCompte* QLMUserSynchronizer::OpenCompteOfTarget(QLMCompte& compte, ResID target)
{
    CPResourceSet* targets = compte.GetTargetsSet();
    CompteTarget record;
    Str255 name;
    CPFileSpec spec;
    QLMCompte* other = nullptr;
    // An id of 0 means no transfer. Null is also the answer when the target cannot be resolved or
    // its account is not open, so callers take null as nothing to reach.
    if (target == 0 || !targets || !targets->TryReadResource(target, &record, sizeof record) ||
        !compte.ResolveDestination(record, targets->GetResourceName(target, name), spec, false) ||
        !fGroup.FindOpenCompteBySpec(spec, other))
        return nullptr;
    return other;
}

void QLMUserSynchronizer::LinkVirement(QLMCompte& compte, uint32_t position, Operation& op, ResID destination,
                                       int32_t destinationDataId)
{
    ResID target = 0;
    if (!GetVirementTarget(compte, destination, target))
        return;
    // Set in op only, not yet in the account. When the other account is not open or lacks the
    // operation, the function returns with op carrying the target and no operation in either
    // account changed.
    op.Set(Operation::virementId, int16_t(target));
    QLMCompte* other = nullptr;
    Operation counterpart;
    uint32_t at = 0;
    if (!fGroup.FindOpenCompteById(destination, other, false) || !other ||
        !other->FindOperation(destinationDataId, counterpart, at))
        return;
    // One new key ties the two sides: with 57, op gets 57 as virementKey and the counterpart 57 as
    // virementTargetKey. UnlinkVirement later searches the other account with op's key, so both
    // have to be the same.
    const uint32_t key = compte.NewVirementKey();
    op.Set(Operation::virementKey, key);
    counterpart.Set(Operation::virementTargetKey, key);
    other->ChangeOperation(at, counterpart);
    compte.ChangeOperation(position, op);
}

void QLMUserSynchronizer::CheckVirementLink(QLMCompte& compte, uint32_t position, Operation& op, ResID destination,
                                            int32_t destinationDataId)
{
    // The link stands when op's target opens the account wanted and that account holds the wanted
    // operation; then nothing is written. Otherwise, an account not open included, LinkVirement
    // runs.
    if (QLMCompte* other = OpenCompteOfTarget(compte, op.Get(Operation::virementId))) {
        ResID id = 0;
        Operation counterpart;
        uint32_t at = 0;
        if (fGroup.GetCompteIdOfCompte(*other, id) && id == destination &&
            other->FindOperation(destinationDataId, counterpart, at))
            return;
    }
    LinkVirement(compte, position, op, destination, destinationDataId);
}

void QLMUserSynchronizer::UnlinkVirement(QLMCompte& compte, uint32_t position, Operation& op)
{
    // The other side is freed first, while op still carries the target and key needed to find it;
    // clearing op before would leave the counterpart's virementTargetKey behind.
    const uint32_t key = op.Get(Operation::virementKey);
    if (op.Get(Operation::virementId) != 0 && key != 0)
        if (QLMCompte* other = OpenCompteOfTarget(compte, op.Get(Operation::virementId))) {
            Operation counterpart;
            uint32_t at = 0;
            if (other->FindVirementCounterpart(key, at, counterpart)) {
                counterpart.Set(Operation::virementTargetKey, uint32_t(0));
                other->ChangeOperation(at, counterpart);
            }
        }
    // This side is cleared even when the other account is not open or holds no counterpart.
    op.Set(Operation::virementId, int16_t(0));
    op.Set(Operation::virementKey, uint32_t(0));
    compte.ChangeOperation(position, op);
}

// ---------------------------------------------------------------------------

QLMStackSynchronizeState::QLMStackSynchronizeState(QLMUserSynchronizer& synchronizer, bool value)
    : fSynchronizer(synchronizer), fSaved(synchronizer.IsRecording())
{
    // The initialisers have already saved the old flag by now; setting it earlier would save the
    // new value instead.
    fSynchronizer.SetRecording(value);
}

// Puts back the saved value, not a fixed one, so scopes nest: with recording on, an outer scope
// setting false and an inner one setting true give false after the inner and true after the outer.
// The synchronizer has to outlive this object.
QLMStackSynchronizeState::~QLMStackSynchronizeState() { fSynchronizer.SetRecording(fSaved); }
