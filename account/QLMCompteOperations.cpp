// The operation family of the account: lock-date rules, the bookkeeping that
// follows every stored change, walks and finds.
#include "account/QLMCompte.h"

#include "core/CPMoney.h"
#include "account/QLMCompteStrings.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"

namespace {

// Adds x to the amount of the state; a status that names no state adds nothing.
void AddAtStatus(MontantSet& set, uint8_t status, double x)
{
    // The amount keeps its sign, so a caller takes an operation out by passing the negated amount:
    // 50 and then -50 under kOpPointe leaves pointe as it was.
    switch (status) {
    case kOpPrevu: set.prevu += x; break;
    case kOpEngage: set.engage += x; break;
    case kOpPointe: set.pointe += x; break;
    default: break;
    }
}

// The comparison is strict, so the lock day itself counts as locked: with a lock on 31 March, 31
// March gives false and 1 April gives true.
bool IsAfterLock(CPDate date, CPDate lock) { return CPCompareDates(date, lock, false) > 0; }

// An operation without a clearing date is judged by its date.
bool IsOperationAfterLock(const Operation& op, CPDate lock)
{
    // Both dates have to lie after the lock. An operation dated 2 April but cleared on 30 March is
    // still held by a lock on 31 March.
    return IsAfterLock(op.Get(Operation::date), lock) && IsAfterLock(GetOperationPointeDate(op), lock);
}

bool IsDeleted(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::deleted) != 0; }

int32_t DataIdOf(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }

} // namespace

StringPtr QLMCompte::GetLockRefusalText(int16_t item, ConstStringPtr libelle, StringPtr out)
{
    GetAppListString(kQLMLockList, item, out);
    CPReplaceParam(out, '1', libelle);
    return out;
}

void QLMCompte::ThrowLockRefusal(int16_t item, ConstStringPtr libelle)
{
    Str255 message;
    throw CPException(1, GetLockRefusalText(item, libelle, message));
}

// The new date travels with the message. The pointer refers to this call's own parameter, so a
// listener that needs the date later has to copy it.
void QLMCompte::SetLockDate(CPDate date) { BroadcastMessage(kQLMCompteMessage, kCpteLockDateChanged, &date); }

bool QLMCompte::CanAddOperation(const Operation& op) const
{
    const CPDate lock = GetLockDate();
    // A lock date of 0 means that the account has no lock, and any operation is accepted.
    return lock == 0 || IsOperationAfterLock(op, lock);
}

void QLMCompte::CheckRoomForOperations(int32_t, const Operation&) const {}
void QLMCompte::CheckRoomForSousOperations(int32_t, const Operation&) const {}

// Tests a moved date, then a moved clearing date, then the amounts. With a lock on 31 March,
// moving an operation from 5 April to 30 March is refused, and so is the reverse, since both the
// old and the new date must lie after the lock.
bool QLMCompte::CanChangeOperation(const Operation& oldOp, const Operation& newOp) const
{
    const CPDate lock = GetLockDate();
    if (lock == 0)
        return true;
    if (oldOp.Get(Operation::date) != newOp.Get(Operation::date) &&
        !(IsAfterLock(oldOp.Get(Operation::date), lock) && IsAfterLock(newOp.Get(Operation::date), lock)))
        return false;
    // The clearing dates are compared as stored, but the lock is tested on the effective dates:
    // for an operation that had no clearing date, its own date stands as the old one.
    if (oldOp.Get(Operation::datePointe) != newOp.Get(Operation::datePointe) &&
        !(IsAfterLock(GetOperationPointeDate(oldOp), lock) && IsAfterLock(GetOperationPointeDate(newOp), lock)))
        return false;
    if (IsOperationAfterLock(oldOp, lock))
        return true;
    // Locked: anything but the amounts and the VAT rate may change.
    return oldOp.Get(Operation::montant) == newOp.Get(Operation::montant) &&
           oldOp.Get(Operation::montantTva) == newOp.Get(Operation::montantTva) &&
           oldOp.Get(Operation::montantSousOp) == newOp.Get(Operation::montantSousOp) &&
           oldOp.Get(Operation::montantTvaSousOp) == newOp.Get(Operation::montantTvaSousOp) &&
           oldOp.Get(Operation::tva) == newOp.Get(Operation::tva);
}

bool QLMCompte::CanDeleteOperation(const Operation& op) const { return CanAddOperation(op); }

// sign +1 counts the operation in, -1 takes it out.
void QLMCompte::ApplyMovement(const Operation& op, double sign)
{
    // The sums only test sign > 0 while the card total is multiplied by it, so sign has to be
    // exactly +1 or -1; 2 would count once in fMontants and twice in fEncoursCarte.
    const double montant = op.Get(Operation::montant);
    if (sign > 0)
        fMontants.AddSigned(montant);
    else
        fMontants.SubtractSigned(montant);
    if (op.Get(Operation::status) == kOpPointe) {
        if (sign > 0)
            fMontantsPointes.AddSigned(montant);
        else
            fMontantsPointes.SubtractSigned(montant);
    }
    // GetEncours sets this total to zero before its first walk, so anything added earlier is
    // dropped there. After that walk, this step keeps the total current.
    if (IsDeferredCardOperation(op))
        fEncoursCarte += sign * montant;
}

// The totals, the movements and the clearing notes are updated before the message goes out, so a
// listener that asks the account for its sums finds the operation counted.
void QLMCompte::AddOperation(Operation& op, uint32_t& position, bool)
{
    MontantSet total;
    GetSoldes(total);
    AddAtStatus(total, op.Get(Operation::status), op.Get(Operation::montant));
    SetSoldes(total);
    ApplyMovement(op, 1.0);
    NotePointageAdded(op);
    QLMCpteOperationMsg message{position, &op};
    BroadcastMessage(kQLMCompteMessage, kCpteOperationAdded, &message);
}

void QLMCompte::ChangeOperation(uint32_t position, const Operation& newOp)
{
    // The old record comes from storage, so this has to run before newOp is written at position;
    // otherwise old and new would be equal and the differences would cancel out.
    Operation oldOp;
    ReadOperation(position, oldOp);
    DidChangeOperation(position, oldOp, newOp);
}

void QLMCompte::DidChangeOperation(uint32_t position, const Operation& oldOp, const Operation& newOp)
{
    MontantSet total;
    GetSoldes(total);
    // The old amount leaves its state and the new one enters its own. Going from 100 under
    // kOpPrevu to 120 under kOpPointe, prevu loses 100 and pointe gains 120. A record marked
    // deleted has no share in these totals, so its side is passed over.
    if (!IsDeleted(oldOp))
        AddAtStatus(total, oldOp.Get(Operation::status), -oldOp.Get(Operation::montant));
    if (!IsDeleted(newOp))
        AddAtStatus(total, newOp.Get(Operation::status), newOp.Get(Operation::montant));
    SetSoldes(total);
    ApplyMovement(newOp, 1.0);
    ApplyMovement(oldOp, -1.0);
    NotePointageRemoved(oldOp);
    NotePointageAdded(newOp);
    QLMCpteOperationChangeMsg message{position, &oldOp, &newOp};
    BroadcastMessage(kQLMCompteMessage, kCpteOperationChanged, &message);
}

void QLMCompte::DeleteOperation(uint32_t position)
{
    // The record has to be still readable at position here. A caller that already holds the
    // removed operation can go straight to DidDeleteOperation.
    Operation op;
    ReadOperation(position, op);
    DidDeleteOperation(position, op);
}

void QLMCompte::DidDeleteOperation(uint32_t position, const Operation& op)
{
    MontantSet total;
    GetSoldes(total);
    AddAtStatus(total, op.Get(Operation::status), -op.Get(Operation::montant));
    SetSoldes(total);
    ApplyMovement(op, -1.0);
    NotePointageRemoved(op);
    QLMCpteOperationMsg message{position, &op};
    BroadcastMessage(kQLMCompteMessage, kCpteOperationDeleted, &message);
}

// The sums kept here come from the amount of the operation itself, so a sub-operation changes none
// of them and only the listeners are told.
void QLMCompte::AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position)
{
    Operation op;
    ReadOperation(opPosition, op);
    QLMCpteSousOperationMsg message{opPosition, &op, position, &sousOp};
    BroadcastMessage(kQLMCompteMessage, kCpteSousOperationAdded, &message);
}

void QLMCompte::ChangeSousOperation(uint32_t opPosition, const SousOperation& newSousOp, uint32_t position)
{
    Operation op;
    SousOperation oldSousOp;
    ReadOperation(opPosition, op);
    ReadSousOperation(position, oldSousOp);
    QLMCpteSousOperationChangeMsg message{opPosition, &op, position, &oldSousOp, &newSousOp};
    BroadcastMessage(kQLMCompteMessage, kCpteSousOperationChanging, &message);
}

void QLMCompte::DeleteSousOperation(uint32_t opPosition, uint32_t position)
{
    Operation op;
    SousOperation sousOp;
    ReadOperation(opPosition, op);
    ReadSousOperation(position, sousOp);
    QLMCpteSousOperationMsg message{opPosition, &op, position, &sousOp};
    BroadcastMessage(kQLMCompteMessage, kCpteSousOperationDeleted, &message);
}

bool QLMCompte::ShowOperation(uint32_t, bool)
{
    // The operation list shows operations itself; without one nothing is shown.
    return false;
}

// Walks from the first operation, so the cost grows with the account. When nothing matches, out
// and position are left as the walk left them, and only the return value tells.
bool QLMCompte::FindOperation(int32_t dataId, Operation& out, uint32_t& position)
{
    for (bool more = GetFirstOperation(out, position); more; more = GetNextOperation(out, position))
        if (DataIdOf(out) == dataId)
            return true;
    return false;
}

bool QLMCompte::GetFirstSousOperation(const Operation& op, SousOperation& out, uint32_t& position)
{
    return GetFirstSousOperationOf(DataIdOf(op), out, position);
}

bool QLMCompte::GetNextSousOperation(const Operation& op, SousOperation& sousOp, uint32_t& position)
{
    return GetNextSousOperationOf(DataIdOf(op), sousOp, position);
}

bool QLMCompte::FindSousOperation(uint32_t opPosition, int32_t dataId, SousOperation& out, uint32_t& position)
{
    Operation op;
    ReadOperation(opPosition, op);
    for (bool more = GetFirstSousOperation(op, out, position); more; more = GetNextSousOperation(op, out, position))
        if (out.Get(SousOperation::header).Get(CompteDataHeader::dataID) == uint32_t(dataId))
            return true;
    return false;
}

bool QLMCompte::IsDeferredCardOperation(const Operation& op)
{
    // The tests on the operation itself come first, so the payment mode is read only for engaged
    // operations that have a mode and a nonzero amount. A mode that cannot be read counts as not
    // deferred.
    if (op.Get(Operation::status) != kOpEngage)
        return false;
    const ResID modeId = op.Get(Operation::mode);
    if (modeId == 0 || CPAmountIsZero(op.Get(Operation::montant)))
        return false;
    Mode mode;
    if (!ReadSet(GetModesSet(), modeId, &mode, int32_t(sizeof(mode))))
        return false;
    const uint8_t type = mode.Get(Mode::type);
    if (type != 2 && type != 3)
        return false;
    const ModeTypeInfo debit = mode.Get(Mode::debitModeType);
    return debit.Get(ModeTypeInfo::Enabled) && debit.Get(ModeTypeInfo::ModeType) == 2;
}

double QLMCompte::GetEncours()
{
    if (!fEncoursCalcule) {
        fEncoursCarte = 0.0;
        Operation op;
        uint32_t position = 0;
        for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
            if (IsDeferredCardOperation(op))
                fEncoursCarte += op.Get(Operation::montant);
        fEncoursCalcule = true;
    }
    // Only a net debit is reported, as a positive number: -30 and -20 give 50, while -30 and +40
    // give 0.
    return fEncoursCarte < 0 ? -fEncoursCarte : 0.0;
}
