/*
 * Presents the securities of the group's open accounts as one list, in which an entry's id is its
 * position counted from 1. Each entry holds only an account and a security id, and names and
 * records are fetched from the account's own set when asked. Rebuild walks the group's accounts
 * and announces each entry, and it runs again when an account's set reports changes. A closing
 * account is dropped first, because the entries point at accounts they do not own.
 */
#include "group/QLMUserTitresSet.h"

#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"

QLMUserTitresSet::QLMUserTitresSet(QLMUserPreferences* group)
    : CPResourceSet_T<Titre>(this, CPFourCC("TITR")), QLMUserSetLink(group)
{
    // A set made without a group listens to nothing and stays empty.
    if (group) {
        group->AddListener(this, true);
        if (QLMUserContainer* container = group->GetServices().container)
            container->AddListener(this, true);
    }
}

QLMUserTitresSet::~QLMUserTitresSet() { StopListening(); }

// Entry 3 is fEntries[2]. An id of 0, a negative one or one past the end gives null, which the
// methods below treat as not found.
const UserTitre* QLMUserTitresSet::Entry(int16_t entry) const
{
    return entry >= 1 && size_t(entry) <= fEntries.size() ? &fEntries[size_t(entry - 1)] : nullptr;
}

// The entry alone is not enough: the security must still exist in its account.
bool QLMUserTitresSet::HasResource(ResID id)
{
    const UserTitre* e = Entry(id);
    CPResourceSet* set = e ? e->compte->GetTitresSet() : nullptr;
    return set && set->HasResource(e->id);
}

bool QLMUserTitresSet::HasNamedResource(ConstStringPtr name)
{
    for (const UserTitre& e : fEntries)
        if (CPResourceSet* set = e.compte->GetTitresSet(); set && set->HasNamedResource(name))
            return true;
    return false;
}

// For an unknown entry the caller's buffer comes back unchanged.
StringPtr QLMUserTitresSet::GetResourceName(ResID id, StringPtr outName)
{
    if (const UserTitre* e = Entry(id))
        if (CPResourceSet* set = e->compte->GetTitresSet())
            set->GetResourceName(e->id, outName);
    return outName;
}

// Returns what the account's set returns for the read, or 0 when there is no entry or no set.
uint32_t QLMUserTitresSet::ReadRecord(ResID id, Titre& out)
{
    if (const UserTitre* e = Entry(id))
        if (CPResourceSet* set = e->compte->GetTitresSet())
            return set->ReadResource(e->id, &out, int32_t(sizeof(Titre)));
    return 0;
}

// The two closing messages are handled before the resource messages, so the account leaves the
// list at once.
void QLMUserTitresSet::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // The container's 7 carries the account document as the group's 8 does.
    if (code == kQLMContainerMessage && subCode == kContCompteClosing) {
        Forget(static_cast<QLMCompte*>(data));
        return;
    }
    if (code == kQLMUserMessage && subCode == kUserCompteClosing) {
        Forget(QLMUserMessageData(subCode, data).Compte());
        return;
    }
    // Every account's securities are listed again: once for a run of changes.
    if (code == kCPResourceMessage && broadcaster != static_cast<CPBroadcaster*>(this) && fRuns.ActsOn(subCode))
        Rebuild();
}

void QLMUserTitresSet::Forget(QLMCompte* compte)
{
    if (!compte)
        return;
    if (CPResourceSet* set = compte->GetTitresSet())
        set->RemoveListener(this);
    // A run it was in will not tell its end: the list is made again below.
    fRuns = CPResourceRunHold();
    // The list is built again only if the account had entries in it.
    const size_t before = fEntries.size();
    std::erase_if(fEntries, [&](const UserTitre& e) { return e.compte == compte; });
    if (fEntries.size() != before)
        Rebuild();
}

void QLMUserTitresSet::Rebuild()
{
    QLMUserPreferences* group = GetGroup();
    const int16_t n = group ? group->GetCompteCount() : 0;
    fEntries.clear();
    // Sent while the list is empty, so listeners drop their old rows before the additions below
    // arrive one by one.
    BroadcastMessage(kCPResourceMessage, kRsrcMsgRebuilt, nullptr);
    for (int16_t i = 1; i <= n; ++i) {
        QLMCompte* compte = nullptr;
        UserCompte record;
        // The record first: finding an open account compares files, and most accounts hold no securities.
        if (!group->ReadCompteRecord(i, record) || record.Get(UserCompte::titres) == 0)
            continue;
        if (!group->FindOpenCompte(i, compte, false) || !compte)
            continue;
        // An account whose close has started takes no part.
        if (compte->IsClosed())
            continue;
        CPResourceSet* set = compte->GetTitresSet();
        if (!set)
            continue;
        set->AddListener(this, true);
        for (int16_t j = 1, count = set->CountResources(); j <= count; ++j) {
            ResID id = set->GetIdAtIndex(j);
            // Added before its message goes out, so a listener that reads the set at once finds
            // the entry.
            fEntries.push_back({compte, id});
            BroadcastMessage(kCPResourceMessage, kRsrcMsgAdded, &id);
        }
    }
}

bool QLMUserTitresSet::GetCompteAt(int16_t entry, QLMCompte*& out) const
{
    const UserTitre* e = Entry(entry);
    if (e)
        out = e->compte;
    return e != nullptr;
}

bool QLMUserTitresSet::GetTitreIdAt(int16_t entry, ResID& out) const
{
    const UserTitre* e = Entry(entry);
    if (e)
        out = e->id;
    return e != nullptr;
}

bool QLMUserTitresSet::GetTitreAt(int16_t entry, QLMCompte*& outCompte, ResID& outId) const
{
    const UserTitre* e = Entry(entry);
    if (e) {
        outCompte = e->compte;
        outId = e->id;
    }
    return e != nullptr;
}

// The way back from an account and its own id to the entry, by a search through the whole list.
// outEntry is left alone when nothing matches.
bool QLMUserTitresSet::FindTitre(const QLMCompte* compte, ResID id, int16_t& outEntry) const
{
    for (size_t i = 0; i < fEntries.size(); ++i)
        if (fEntries[i].compte == compte && fEntries[i].id == id) {
            outEntry = int16_t(i + 1);
            return true;
        }
    return false;
}
