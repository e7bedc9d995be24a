/*
 * Keeps a running count and running amounts for the operations an account module shows, and passes
 * changes on to the module's own listeners. Open subscribes to the account, and LoadOperations
 * feeds the existing operations through the same OperationAdded that later account messages use,
 * so both routes give the same totals. The handlers for operations update the totals first and
 * broadcast second, which lets a listener read current figures. Commands are tried here, then in
 * the base module, the account and the group, until one accepts.
 */
#include "account/QLMCompteModule.h"

#include "core/CPStringLists.h"

namespace {

constexpr CPCommandID kPlannedCommand = 1900;
constexpr CPCommandID kCommittedCommand = 1901;
constexpr CPCommandID kClearedCommand = 1902;
constexpr CPCommandID kAllStatesCommand = 1903;
constexpr CPCommandID kSaveCommand = 18;

} // namespace

QLMCompteModule::QLMCompteModule(QLMCompte& compte, int16_t moduleId)
    : QLMModule(&compte, &compte.GetModelObject(), moduleId, compte.GetGroup(), compte.GetContainer(), nullptr),
      QLMCompteModuleLink(compte)
{
}

QLMCompteModule::~QLMCompteModule() = default;

void QLMCompteModule::Open(CPWindow* window)
{
    OpenWindow(window);
    QLMCompte& compte = GetCompte();
    // The application, the group and their broadcasters may each be absent, so each is tested
    // before the module subscribes. The account is present by construction and needs no test.
    if (QLMCompteContainer* application = GetApplication())
        if (CPBroadcaster* b = application->GetContainerBroadcaster())
            b->AddListener(this);
    if (QLMCompteGroup* group = GetModuleGroup()) {
        if (CPBroadcaster* b = group->GetUserBroadcaster())
            b->AddListener(this);
        if (CPBroadcaster* b = group->GetDevisesBroadcaster())
            b->AddListener(this);
    }
    compte.AddListener(this);
}

void QLMCompteModule::TitleOwnWindow(int16_t item)
{
    Str255 title, name;
    // The title is a pattern from string list 360, picked by item; the account's name then
    // replaces its parameter 1.
    CPGetIndString(360, item, title);
    GetCompte().GetName(name);
    CPReplaceParam(title, '1', name);
    SetOwnWindowTitle(title);
}

void QLMCompteModule::AddToAmounts(ExtMontantSet& amounts, const Operation& op, double sign)
{
    const double montant = op.Get(Operation::montant);
    // The side is chosen from the operation's own amount, before sign is applied, so that a
    // removal reaches the side the addition went to. Adding 50 sends (true, 50) and removing it
    // sends (true, -50); testing the signed product would send the -50 to the other side. An
    // amount of 0 goes with the negative ones.
    amounts.Add(op.Get(Operation::status), montant > 0.0, sign * montant);
}

void QLMCompteModule::LoadOperations()
{
    QLMCompte& compte = GetCompte();
    Operation op;
    SousOperation sousOp;
    uint32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        // The totals are added to, not restarted: loading 10 operations twice without
        // ClearOperations between gives a count of 20.
        OperationAdded(id, op);
        // The operation is announced before its sub-operations, so a listener knows the parent by
        // the time they arrive. A count of 0 spares the walk.
        if (op.Get(Operation::sousOpsNbr) > 0) {
            uint32_t number = 0;
            for (bool sub = compte.GetFirstSousOperation(op, sousOp, number); sub;
                 sub = compte.GetNextSousOperation(op, sousOp, number))
                SousOperationAdded(id, op, number, sousOp);
        }
    }
    // Sent once, after the last operation, so a listener can put off work that needs the complete
    // list. An empty account sends it too.
    BroadcastMessage(kQLMCompteModuleMessage, kCmodLoaded, nullptr);
}

void QLMCompteModule::ClearOperations()
{
    // Both totals are reset before the message goes out, so a listener that reads them back finds
    // them empty.
    fCount = 0;
    fAmounts.Clear();
    BroadcastMessage(kQLMCompteModuleMessage, kCmodCleared, nullptr);
}

void QLMCompteModule::SetOperationCount(int64_t count)
{
    // Replaces the count without touching the amounts. The message points at the parameter, so a
    // listener must copy the value if it needs it later.
    fCount = count;
    BroadcastMessage(kQLMCompteModuleMessage, kCmodCount, &count);
}

void QLMCompteModule::SetAmounts(const ExtMontantSet& amounts)
{
    fAmounts = amounts;
    // The message carries a pointer that listeners could write through, so they get a copy and
    // fAmounts keeps the values given.
    ExtMontantSet given = amounts;
    BroadcastMessage(kQLMCompteModuleMessage, kCmodAmounts, &given);
}

void QLMCompteModule::OperationAdded(uint32_t id, const Operation& op)
{
    AddToAmounts(fAmounts, op, 1.0);
    ++fCount;
    QLMCpteOperationMsg message{id, &op};
    BroadcastMessage(kQLMCompteModuleMessage, kCmodOperationAdded, &message);
}

void QLMCompteModule::OperationChanged(uint32_t id, const Operation& previous, const Operation& op)
{
    // The old record is taken out under its own status and side before the new one goes in, so a
    // change of either moves the amount. Going from 80 to -20 takes 80 off the positive side and
    // adds -20 to the other. The count stays the same.
    AddToAmounts(fAmounts, previous, -1.0);
    AddToAmounts(fAmounts, op, 1.0);
    QLMCpteOperationChangeMsg message{id, &previous, &op};
    BroadcastMessage(kQLMCompteModuleMessage, kCmodOperationChanged, &message);
}

void QLMCompteModule::OperationDeleted(uint32_t id, const Operation& op)
{
    AddToAmounts(fAmounts, op, -1.0);
    --fCount;
    QLMCpteOperationMsg message{id, &op};
    BroadcastMessage(kQLMCompteModuleMessage, kCmodOperationDeleted, &message);
}

void QLMCompteModule::SousOperationAdded(uint32_t opId, const Operation& op, uint32_t number,
                                         const SousOperation& sousOp)
{
    // Sub-operations leave the count and the amounts alone, because the totals are built from the
    // amount of the parent operation. The same holds for the change and the deletion below.
    QLMCpteSousOperationMsg message{opId, &op, number, &sousOp};
    BroadcastMessage(kQLMCompteModuleMessage, kCmodSousOperationAdded, &message);
}

void QLMCompteModule::SousOperationChanged(uint32_t opId, const Operation& op, uint32_t number,
                                           const SousOperation& previous, const SousOperation& sousOp)
{
    QLMCpteSousOperationChangeMsg message{opId, &op, number, &previous, &sousOp};
    BroadcastMessage(kQLMCompteModuleMessage, kCmodSousOperationChanged, &message);
}

void QLMCompteModule::SousOperationDeleted(uint32_t opId, const Operation& op, uint32_t number,
                                           const SousOperation& sousOp)
{
    QLMCpteSousOperationMsg message{opId, &op, number, &sousOp};
    BroadcastMessage(kQLMCompteModuleMessage, kCmodSousOperationDeleted, &message);
}

bool QLMCompteModule::GetModuleIndex(uint32_t& out) const { return GetCompte().FindModule(this, out); }

DeviseCode QLMCompteModule::GetReferenceCurrency() const { return GetCompte().GetDevise(); }

bool QLMCompteModule::CountElements(OSType classCode, int32_t& count)
{
    if (classCode == kQLMClassOperation) {
        // Gives the module's running count, which can differ from the account's own number of
        // operations, for instance before LoadOperations.
        count = int32_t(fCount);
        return true;
    }
    count = 0;
    return false;
}

bool QLMCompteModule::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kPlannedCommand: enabled = true; marked = IsPlannedShown(); return true;
    case kCommittedCommand: enabled = true; marked = IsCommittedShown(); return true;
    case kClearedCommand: enabled = true; marked = IsClearedShown(); return true;
    // Enabled while at least one of the three states is hidden. This case leaves marked as the
    // caller set it.
    case kAllStatesCommand: enabled = !(IsPlannedShown() && IsCommittedShown() && IsClearedShown()); return true;
    case kSaveCommand: enabled = true; return true;
    default: break;
    }
    // The first to recognise the command decides, from the module outwards to the group. DoCommand
    // follows the same order, so status and action come from the same place for commands passed
    // on.
    if (QLMModule::GetCommandStatus(command, enabled, marked))
        return true;
    if (GetCompte().GetCommandStatus(command, enabled, marked))
        return true;
    QLMCompteGroup* group = GetModuleGroup();
    return group && group->GetCommandStatus(command, enabled, marked);
}

CPPrintPreview* QLMCompteModule::CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format)
{
    Str255 title;
    GetWindowTitle(title);
    return QLMCompteModulePreviewMaker::Make(*this, printable, format, title);
}

bool QLMCompteModule::DoCommand(CPCommandID command)
{
    // The three states are read up front because SetOperationStates takes them together: a toggle
    // flips its own and repeats the other two. With planned and committed shown and cleared
    // hidden, 1902 asks for all three; 1901 asks for planned alone.
    const bool p = IsPlannedShown(), e = IsCommittedShown(), c = IsClearedShown();
    switch (command) {
    case kPlannedCommand: SetOperationStates(!p, e, c); return true;
    case kCommittedCommand: SetOperationStates(p, !e, c); return true;
    case kClearedCommand: SetOperationStates(p, e, !c); return true;
    case kAllStatesCommand: SetOperationStates(true, true, true); return true;
    default: break;
    }
    if (QLMModule::DoCommand(command))
        return true;
    if (GetCompte().DoCommand(command))
        return true;
    QLMCompteGroup* group = GetModuleGroup();
    return group && group->DoCommand(command);
}

void QLMCompteModule::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    QLMCompte& compte = GetCompte();
    // The sender is compared as well as the code, so another account's messages do not reach these
    // totals.
    if (code == kQLMCompteMessage && broadcaster == static_cast<CPBroadcaster*>(&compte)) {
        const QLMCompteMessageData message(subCode, data);
        switch (subCode) {
        case kCpteDeviseChanged: RefreshCurrency(); break;
        case kCpteOperationAdded:
            if (auto* m = message.Operation())
                OperationAdded(m->position, *m->operation);
            break;
        case kCpteOperationChanged:
            if (auto* m = message.OperationChange())
                OperationChanged(m->position, *m->oldOperation, *m->newOperation);
            break;
        case kCpteOperationDeleted:
            if (auto* m = message.Operation())
                OperationDeleted(m->position, *m->operation);
            break;
        case kCpteSousOperationAdded:
            if (auto* m = message.SousOperation())
                SousOperationAdded(m->operationPosition, *m->operation, m->position, *m->sousOperation);
            break;
        // This message comes before the account is written, so during the handler the account
        // still holds the old sub-operation. The new values must be taken from the message.
        case kCpteSousOperationChanging:
            if (auto* m = message.SousOperationChange())
                SousOperationChanged(m->operationPosition, *m->operation, m->position, *m->oldSousOperation,
                                     *m->newSousOperation);
            break;
        case kCpteSousOperationDeleted:
            if (auto* m = message.SousOperation())
                SousOperationDeleted(m->operationPosition, *m->operation, m->position, *m->sousOperation);
            break;
        default: break;
        }
    }
    // The base class also gets the messages handled above, along with those from the application,
    // the group and other senders.
    QLMModule::ListenToMessage(broadcaster, code, subCode, data);
}

CPModelObject* QLMCompteModuleCreatorObject::GetModelObject()
{
    // Only the operation list opens on request in this edition.
    if (fElementCode != CPFourCC("eLis"))
        return nullptr;
    // The cast gives null both when there is no list module and when it is not a QLMModule, and
    // the caller then gets null.
    auto* module = dynamic_cast<QLMModule*>(fCompte.GetListModule());
    return module ? module->GetModelObject() : nullptr;
}
