// The securities of every open account of the group that takes part in the
// portfolio, seen as one read-only set: entry n (id n) is one security of
// one account. It stores nothing and is rebuilt whenever an account's
// securities change (once for a run of changes). An account's entries are dropped as soon as its close
// starts, so that no entry outlives the account it points at.
#pragma once

#include "group/QLMUserResourceSet.h"
#include "storage/CPResourceRunHold.h"

#include <vector>

class QLMCompte;

struct UserTitre {
    QLMCompte* compte = nullptr; // not owned
    ResID id = 0;                // in the account's securities set
};

class QLMUserTitresSet : public QLMEmptyResourceStorage, public CPResourceSet_T<Titre>, public CPListener, public QLMUserSetLink {
public:
    explicit QLMUserTitresSet(QLMUserPreferences* group);
    ~QLMUserTitresSet() override;

    // --- Set side.
    using CPResourceSet_T<Titre>::HasResource;
    using CPResourceSet_T<Titre>::HasNamedResource;
    using CPResourceSet_T<Titre>::CountResources;
    using CPResourceSet_T<Titre>::GetResourceSize;
    using CPResourceSet_T<Titre>::GetResourceName;
    using CPResourceSet_T<Titre>::GetIdOfName;
    using CPResourceSet_T<Titre>::GetIdAtIndex;
    using CPResourceSet_T<Titre>::SetResourceName;
    using CPResourceSet_T<Titre>::AddResource;
    using CPResourceSet_T<Titre>::DeleteResource;
    using CPResourceSet_T<Titre>::ReadResource;
    using CPResourceSet_T<Titre>::NewUniqueId;

    int16_t CountResources() override { return int16_t(fEntries.size()); }
    ResID NewUniqueId() override { return 0; }
    bool HasResource(ResID id) override;
    bool HasNamedResource(ConstStringPtr name) override;
    StringPtr GetResourceName(ResID id, StringPtr outName) override;
    ResID GetIdOfName(ConstStringPtr) override { return 0; }
    ResID GetIdAtIndex(int16_t position, bool useIndex = true) override { (void)useIndex; return ResID(position); }
    uint32_t ReadRecord(ResID id, Titre& out) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    void Rebuild();
    bool GetCompteAt(int16_t entry, QLMCompte*& out) const;
    bool GetTitreIdAt(int16_t entry, ResID& out) const;
    bool GetTitreAt(int16_t entry, QLMCompte*& outCompte, ResID& outId) const;
    bool FindTitre(const QLMCompte* compte, ResID id, int16_t& outEntry) const;

private:
    const UserTitre* Entry(int16_t entry) const;
    // The close of that account has started: its entries go now.
    void Forget(QLMCompte* compte);

    std::vector<UserTitre> fEntries;
    CPResourceRunHold fRuns;
};
