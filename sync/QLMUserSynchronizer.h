// The change recorder of a group: each change the group and its open
// accounts broadcast becomes one line "Event\t^1\t^2\t^3" (place, event,
// subject) handed to RecordEvent. This class records nowhere and names no
// log file: a derived recorder overrides RecordEvent (LogEvent, say) and
// GetEventLogFile. Nothing in the program starts one; the workstations are
// kept in step by QLMProUserFolderSynchronizer, which shares nothing with it.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"

class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;
struct Operation;
struct SousOperation;

enum class QLMSyncVerb : uint8_t { kAdd, kModify, kRename, kDelete };

// The four event operations of one record kind; each names its event.
#define QLM_SYNC_GROUP_EVENTS(Kind)                                                                           \
    virtual void Add##Kind(CPResourceSet& set, ResID id) { GroupEvent("Add" #Kind, set, id); }                  \
    virtual void Modify##Kind(CPResourceSet& set, ResID id) { GroupEvent("Modify" #Kind, set, id); }            \
    virtual void Rename##Kind(CPResourceSet& set, ResID id) { GroupEvent("Rename" #Kind, set, id); }            \
    virtual void Delete##Kind(CPResourceSet& set, ResID id) { GroupEvent("Delete" #Kind, set, id); }
#define QLM_SYNC_COMPTE_EVENTS(Kind)                                                                          \
    virtual void Add##Kind(QLMCompte& compte, CPResourceSet& set, ResID id)                                   \
    {                                                                                                         \
        CompteSetEvent(compte, "Add" #Kind, set, id);                                                         \
    }                                                                                                         \
    virtual void Modify##Kind(QLMCompte& compte, CPResourceSet& set, ResID id)                                \
    {                                                                                                         \
        CompteSetEvent(compte, "Modify" #Kind, set, id);                                                      \
    }                                                                                                         \
    virtual void Rename##Kind(QLMCompte& compte, CPResourceSet& set, ResID id)                                \
    {                                                                                                         \
        CompteSetEvent(compte, "Rename" #Kind, set, id);                                                      \
    }                                                                                                         \
    virtual void Delete##Kind(QLMCompte& compte, CPResourceSet& set, ResID id)                                \
    {                                                                                                         \
        CompteSetEvent(compte, "Delete" #Kind, set, id);                                                      \
    }

class QLMUserSynchronizer : public CPListener {
public:
    // Listens to the group and its currencies, colours, categories,
    // allocations and payment modes, then attaches the open accounts.
    explicit QLMUserSynchronizer(QLMUserPreferences& group);
    ~QLMUserSynchronizer() override;
    QLMUserSynchronizer(const QLMUserSynchronizer&) = delete;
    QLMUserSynchronizer& operator=(const QLMUserSynchronizer&) = delete;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    bool IsRecording() const { return fRecording; }
    void SetRecording(bool on) { fRecording = on; }
    QLMUserPreferences& GetGroup() const { return fGroup; }

    virtual void EmptyHook() {}
    virtual int32_t ZeroHook() { return 0; }

    // --- The group's records
    QLM_SYNC_GROUP_EVENTS(Color)
    QLM_SYNC_GROUP_EVENTS(Devise)
    QLM_SYNC_GROUP_EVENTS(Categorie)
    QLM_SYNC_GROUP_EVENTS(Affectation)
    QLM_SYNC_GROUP_EVENTS(Mode)

    // --- The accounts followed
    virtual bool AcceptsCompte(QLMCompte&) { return true; }
    virtual bool GetCompteId(QLMCompte& compte, ResID& outId);
    virtual void AttachCompte(QLMCompte& compte);
    virtual void DetachCompte(QLMCompte& compte);
    virtual void CompteDeviseChanged(QLMCompte& compte) { CompteEvent(compte, "CompteDeviseChanged", nullptr); }
    virtual void CompteTypeChanged(QLMCompte& compte) { CompteEvent(compte, "CompteTypeChanged", nullptr); }
    virtual void CompteBanqueInfosChanged(QLMCompte& compte)
    {
        CompteEvent(compte, "CompteBanqueInfosChanged", nullptr);
    }
    virtual void AddOperation(QLMCompte& compte, uint32_t position, const Operation& op);
    virtual void ModifyOperation(QLMCompte& compte, uint32_t position, const Operation& oldOp, const Operation& newOp);
    virtual void DeleteOperation(QLMCompte& compte, uint32_t position, const Operation& op);
    virtual void AddSousOperation(QLMCompte& compte, uint32_t opPosition, const Operation& op, uint32_t position,
                                  const SousOperation& sousOp);
    virtual void ModifySousOperation(QLMCompte& compte, uint32_t opPosition, const Operation& op, uint32_t position,
                                     const SousOperation& oldSousOp, const SousOperation& newSousOp);
    virtual void DeleteSousOperation(QLMCompte& compte, uint32_t opPosition, const Operation& op, uint32_t position,
                                     const SousOperation& sousOp);

    // --- The accounts' own records (deals and predefined operations have
    // no set followed: only a derived recorder reaches them)
    QLM_SYNC_COMPTE_EVENTS(Categorie)
    QLM_SYNC_COMPTE_EVENTS(Affectation)
    QLM_SYNC_COMPTE_EVENTS(Affaire)
    QLM_SYNC_COMPTE_EVENTS(Mode)
    QLM_SYNC_COMPTE_EVENTS(Chequier)
    QLM_SYNC_COMPTE_EVENTS(OperationPredefinie)
    QLM_SYNC_COMPTE_EVENTS(OperationAutomatique)

    // The set's kind chooses the event; a set of another kind is passed over.
    virtual void ResourceAdded(CPBroadcaster* broadcaster, ResID id) { ResourceChanged(QLMSyncVerb::kAdd, broadcaster, id); }
    virtual void ResourceModified(CPBroadcaster* broadcaster, ResID id)
    {
        ResourceChanged(QLMSyncVerb::kModify, broadcaster, id);
    }
    virtual void ResourceRenamed(CPBroadcaster* broadcaster, ResID id)
    {
        ResourceChanged(QLMSyncVerb::kRename, broadcaster, id);
    }
    virtual void ResourceDeleted(CPBroadcaster* broadcaster, ResID id)
    {
        ResourceChanged(QLMSyncVerb::kDelete, broadcaster, id);
    }

    // --- The two halves of a transfer between open accounts of the group
    // The account's target for the group's account id, added when missing.
    virtual bool GetVirementTarget(QLMCompte& compte, ResID compteId, ResID& outTarget);
    virtual void LinkVirement(QLMCompte& compte, uint32_t position, Operation& op, ResID destination,
                              int32_t destinationDataId);
    // Links again unless op already points at that operation of that account.
    virtual void CheckVirementLink(QLMCompte& compte, uint32_t position, Operation& op, ResID destination,
                                   int32_t destinationDataId);
    virtual void UnlinkVirement(QLMCompte& compte, uint32_t position, Operation& op);

    // --- The sink and the log
    virtual bool GetEventLogFile(CPFileSpec&) { return false; }
    // Appends "date\ttime\tline\r" to the log file; the file's errors are raised.
    virtual void WriteEventLine(ConstStringPtr format, ConstStringPtr text1, ConstStringPtr text2,
                                ConstStringPtr text3);
    virtual void LogEvent(ConstStringPtr format, ConstStringPtr text1, ConstStringPtr text2, ConstStringPtr text3)
    {
        WriteEventLine(format, text1, text2, text3);
    }
    // An absent text (null) leaves its placeholder.
    virtual void RecordEvent(ConstStringPtr, ConstStringPtr, ConstStringPtr, ConstStringPtr) {}

    // The format with its first "^1", "^2", "^3" replaced by the texts given, clipped at 255 bytes.
    static void FillEventLine(ConstStringPtr format, ConstStringPtr text1, ConstStringPtr text2, ConstStringPtr text3,
                              StringPtr out);

protected:
    void GroupEvent(const char* event, CPResourceSet& set, ResID id);
    void CompteSetEvent(QLMCompte& compte, const char* event, CPResourceSet& set, ResID id);
    void CompteEvent(QLMCompte& compte, const char* event, ConstStringPtr subject);
    void ResourceChanged(QLMSyncVerb verb, CPBroadcaster* broadcaster, ResID id);

private:
    // The followed account that owns the set, null when none does.
    QLMCompte* CompteOfSet(const CPBroadcaster* set) const;
    // The open account of the group a target of compte designates.
    QLMCompte* OpenCompteOfTarget(QLMCompte& compte, ResID target);

    QLMUserPreferences& fGroup;
    bool fRecording = true;
};

// Sets the recorder's flag for the life of the guard, then puts the previous one back.
class QLMStackSynchronizeState {
public:
    QLMStackSynchronizeState(QLMUserSynchronizer& synchronizer, bool value);
    virtual ~QLMStackSynchronizeState();
    QLMStackSynchronizeState(const QLMStackSynchronizeState&) = delete;
    QLMStackSynchronizeState& operator=(const QLMStackSynchronizeState&) = delete;

private:
    QLMUserSynchronizer& fSynchronizer;
    bool fSaved;
};

#undef QLM_SYNC_GROUP_EVENTS
#undef QLM_SYNC_COMPTE_EVENTS
