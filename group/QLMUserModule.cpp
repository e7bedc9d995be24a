/*
 * Ties a module to one group of accounts and keeps it in step with that group. Open registers the
 * module with the application, the group, its currencies and its accounts, then clears and loads;
 * from then on ListenToMessage turns group messages into calls to the virtual hooks, and the
 * module's own changes go out as 'UMOD' messages. The pointers to the group, its account list and
 * its currencies must change together, which MoveToGroup does. The rest finds or opens modules by
 * element code or by slot.
 */
#include "group/QLMUserModule.h"

#include "account/QLMCompte.h"
#include "group/QLMUserBilanHost.h"
#include "group/QLMUserBudgetHost.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserModuleTable.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/CPWindow.h"

namespace {

// Goes straight to the group in both command methods, so the module base never sees it.
constexpr CPCommandID kSaveCommand = 18;

} // namespace

// Joins the group's list of modules but listens to nothing yet; Open or StartListening does that.
QLMUserModule::QLMUserModule(QLMUserPreferences& group, uint8_t kind, int16_t moduleId)
    : QLMModule(&group, &group.GetModelObject(), moduleId, &group, nullptr, nullptr), CPLifeDependant(&group),
      fUser(&group), fAccounts(group.GetRudavarSet()), fKind(kind), fContainer(group.GetServices().container),
      fDevises(group.GetDevisesBroadcaster())
{
    group.AddModule(this);
}

QLMUserModule::~QLMUserModule()
{
    fUser->RemoveModule(this);
    StopListening();
}

// Works from the kept pointers and makes no call on the group. The registration with the group
// itself stays; StopListeningToGroup removes that one.
void QLMUserModule::StopListening()
{
    if (fContainer)
        fContainer->RemoveListener(this);
    if (fDevises)
        fDevises->RemoveListener(this);
    if (fAccounts)
        fAccounts->RemoveListener(this);
}

// The application stays listened to, so that the next group it opens is still heard.
void QLMUserModule::StopListeningToGroup()
{
    fUser->RemoveListener(this);
    if (fDevises)
        fDevises->RemoveListener(this);
    if (fAccounts)
        fAccounts->RemoveListener(this);
}

void QLMUserModule::MoveToGroup(QLMUserPreferences& group)
{
    // Out of the former group first, so that it neither lists nor deletes the module later.
    StopListeningToGroup();
    // fUser, fAccounts and fDevises must still point to the former group up to here; replaced
    // earlier, they would leave its registrations behind.
    fUser->RemoveModule(this);
    SetLifeControler(&group);
    fUser = &group;
    fAccounts = group.GetRudavarSet();
    fDevises = group.GetDevisesBroadcaster();
    SetModuleGroup(&group);
    group.AddModule(this);
    group.AddListener(this, true);
}

void QLMUserModule::Open(CPWindow* window)
{
    OpenWindow(window);
    // Registered without duplicates: a module opened again hears each message once.
    if (fContainer)
        fContainer->AddListener(this, true);
    fUser->AddListener(this, true);
    if (fDevises)
        fDevises->AddListener(this, true);
    if (fAccounts)
        fAccounts->AddListener(this, true);
    // Clearing first makes a module that is opened again start from zero before its accounts are
    // taken.
    ClearAccounts();
    LoadAccounts();
}

void QLMUserModule::ClearAccounts()
{
    // Reset before the message, so a listener that reads the count on hearing it gets 0.
    fDocuments = 0;
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleAccountsCleared, nullptr);
}

void QLMUserModule::LoadAccounts()
{
    const int16_t count = CountAccounts();
    // n counts within the kind and position within the group: if the kind's accounts stand at 2
    // and 5, n = 1 and 2 give those positions. Closed accounts are skipped, not opened, and the
    // loaded message goes out even when no account was taken.
    for (int16_t n = 1; n <= count; ++n) {
        int16_t position = 0;
        QLMCompte* compte = nullptr;
        if (GetAccountAt(n, position) && fUser->FindOpenCompte(position, compte, false) && compte &&
            !compte->IsClosed())
            AddAccount(*compte);
    }
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleAccountsLoaded, nullptr);
}

int16_t QLMUserModule::CountAccounts() const { return fUser->CountRudavarOfKind(fKind); }

bool QLMUserModule::GetAccountAt(int16_t n, int16_t& outPosition) const
{
    return fUser->GetCompteOfKind(n, fKind, outPosition);
}

bool QLMUserModule::GetModuleIndex(uint32_t& outIndex) const { return fUser->IndexOfModule(this, outIndex); }

CPPrintPreview* QLMUserModule::NewPrintPreview(CPPrintable* printable, const CPPrintFormat& format)
{
    // Without an installed preview maker there is no preview, and the caller gets null.
    if (!QLMUserPrintPreviewMaker::IsInstalled())
        return nullptr;
    Str255 title;
    GetWindowTitle(title);
    return QLMUserPrintPreviewMaker::Make(*this, printable, format, title);
}

void QLMUserModule::OnSalesDocumentAdded(uint32_t, const QLMUserFacture&)
{
    ++fDocuments;
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleFactureAdded, nullptr);
}

void QLMUserModule::OnSalesDocumentChanged(uint32_t, const QLMUserFacture&, const QLMUserFacture&)
{
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleFactureChanged, nullptr);
}

// Leaves fDocuments alone, since it counts additions: three added and one deleted still give 3.
void QLMUserModule::OnSalesDocumentDeleted(uint32_t, const QLMUserFacture&)
{
    BroadcastMessage(kQLMUserModuleMessage, kUserModuleFactureDeleted, nullptr);
}

void QLMUserModule::StartListening()
{
    // Read again from the group, whose list may not be the one kept so far.
    fAccounts = fUser->GetRudavarSet();
    if (fAccounts)
        fAccounts->AddListener(this, true);
    QLMModule::StartListening();
}

bool QLMUserModule::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    switch (command) {
    case kUserModulePlannedCommand: enabled = true; marked = IsPlannedShown(); return true;
    case kUserModuleCommittedCommand: enabled = true; marked = IsCommittedShown(); return true;
    case kUserModuleClearedCommand: enabled = true; marked = IsClearedShown(); return true;
    case kUserModuleAllStatesCommand:
        // Available while at least one state is hidden: with planned and cleared shown but not
        // committed, it is enabled.
        enabled = !(IsPlannedShown() && IsCommittedShown() && IsClearedShown());
        marked = false;
        return true;
    case kSaveCommand: return fUser->GetCommandStatus(command, enabled, marked);
    default: break;
    }
    if (QLMModule::GetCommandStatus(command, enabled, marked))
        return true;
    return fUser->GetCommandStatus(command, enabled, marked);
}

bool QLMUserModule::DoCommand(CPCommandID command)
{
    // SetOperationStates takes all three states at once, so each toggle passes the other two
    // unchanged. With only committed hidden, command 1901 gives true, true, true.
    const bool planned = IsPlannedShown(), committed = IsCommittedShown(), cleared = IsClearedShown();
    switch (command) {
    case kUserModulePlannedCommand: SetOperationStates(!planned, committed, cleared); return true;
    case kUserModuleCommittedCommand: SetOperationStates(planned, !committed, cleared); return true;
    case kUserModuleClearedCommand: SetOperationStates(planned, committed, !cleared); return true;
    case kUserModuleAllStatesCommand: SetOperationStates(true, true, true); return true;
    case kSaveCommand: return fUser->DoCommand(command);
    default: break;
    }
    if (QLMModule::DoCommand(command))
        return true;
    return fUser->DoCommand(command);
}

// A move to another group comes first, then the group's messages, then the base. Closing returns
// early and does not reach the base. Accounts of another kind do not reach the hooks.
void QLMUserModule::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // The base then listens again, to the group it now has.
    if (code == kQLMContainerMessage && subCode == kContGroupOpened && broadcaster == fContainer && data &&
        data != fUser && FollowsOtherGroups())
        MoveToGroup(*static_cast<QLMUserPreferences*>(data));
    if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(fUser)) {
        const QLMUserMessageData message(subCode, data);
        QLMCompte* compte = message.Compte();
        switch (subCode) {
        case kUserClosing: StopListening(); return;
        case kUserCompteOpened:
            if (compte && fUser->IsOpenCompteOfKind(*compte, fKind))
                OnAccountOpened(*compte);
            break;
        case kUserCompteClosing:
            if (compte && fUser->IsOpenCompteOfKind(*compte, fKind))
                OnAccountClosed(*compte);
            break;
        case kUserFactureAdded:
            if (const QLMUserFactureMsg* m = message.Facture(); m && m->facture)
                OnSalesDocumentAdded(m->identifier, *m->facture);
            break;
        case kUserFactureChanged:
            if (const QLMUserFactureChangeMsg* m = message.FactureChange(); m && m->stored && m->changed)
                OnSalesDocumentChanged(m->identifier, *m->stored, *m->changed);
            break;
        case kUserFactureDeleting:
            if (const QLMUserFactureMsg* m = message.Facture(); m && m->facture)
                OnSalesDocumentDeleted(m->identifier, *m->facture);
            break;
        default: break;
        }
    }
    QLMModule::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------------------

QLMUserModuleCreatorObject::QLMUserModuleCreatorObject(QLMUserPreferences& group, OSType elementCode)
    : CPCustomModelObject(&group.GetModelObject()), fGroup(group), fElementCode(elementCode)
{
}

CPModelObject* QLMUserModuleCreatorObject::GetModelObject()
{
    // Code 0 and codes outside the table end here, before any module is looked up or opened.
    const QLMUserModuleEntry* entry = QLMFindUserModuleByCode(fElementCode);
    if (!entry)
        return nullptr;
    // The group's openers of the other modules come with those modules;
    // the balances opener makes nothing available.
    constexpr OSType kBilanCodes[4] = {CPFourCC("eBil"), CPFourCC("eBiD"), CPFourCC("eBiR"), CPFourCC("eBiE")};
    QLMUserModule* module = nullptr;
    // Only looked up, never made: an empty slot gives null.
    if (fElementCode == CPFourCC("eSol"))
        module = QLMGetUserModule(fGroup, QLMUserModuleSlot::kSoldes);
    // The index in kBilanCodes is the kind of balance: 'eBiR' opens kind 2.
    for (uint8_t kind = 0; kind < 4; ++kind)
        if (fElementCode == kBilanCodes[kind])
            module = QLMOpenUserBilan(fGroup, kind);
    if (fElementCode == CPFourCC("eBud"))
        module = QLMOpenUserBudget(fGroup);
    return module ? module->GetModelObject() : nullptr;
}

QLMUserModule* QLMGetUserModule(const QLMUserPreferences& group, QLMUserModuleSlot slot)
{
    // An empty slot, or one holding something other than a group module, gives null.
    return dynamic_cast<QLMUserModule*>(group.GetModuleSlot(int(slot)));
}

void QLMSetUserModule(QLMUserPreferences& group, QLMUserModuleSlot slot, QLMUserModule* module)
{
    group.SetModuleSlot(int(slot), module);
}

// Nothing here fills the slot: open, or the module it makes, must do so with QLMSetUserModule, or
// the next call would make a second one.
QLMUserModule* QLMOpenUserModuleOf(QLMUserPreferences& group, QLMUserModuleSlot slot, uint8_t accountsKind,
                                   int16_t question, const std::function<QLMUserModule*()>& open)
{
    if (QLMUserModule* shown = QLMGetUserModule(group, slot)) {
        if (CPWindow* window = shown->GetWindow())
            window->Show();
        return shown;
    }
    constexpr int16_t kQuestions = 353;
    // Comes before open because LoadAccounts passes over accounts that are still closed.
    group.EnsureRudavarOpenFor(accountsKind, kQuestions, question, false);
    return open ? open() : nullptr;
}
