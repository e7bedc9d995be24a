// The accounts of the group: positions, file specs, open accounts, module
// kinds, currencies as the group knows them, records and list merging.
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteNames.h"
#include "core/CPException.h"
#include "core/CPFilePath.h"
#include "core/CPStringLists.h"
#include "documents/CMacFileStream.h"
#include "platform/CPMemoryMap.h"
#include "storage/CPResourceSet.h"
#include "storage/CPStoredFileRef.h"

#include <cstring>
#include <utility>

namespace {

constexpr OSType kCompteFileType = CPFourCC("CPT3");

// T is filled byte for byte from the resource, so it must have exactly the stored layout. False
// covers a missing set as well as a failed read.
template <class T>
bool ReadRecord(CPResourceSet* set, ResID id, T& out)
{
    return set && set->TryReadResource(id, &out, int32_t(sizeof(T)));
}

// The byte of a record that includes the account in a kind of module; -1
// for kind 0 and the kinds with no byte.
int FlagOffsetOfKind(uint8_t kind)
{
    // Several kinds share a byte and so change together: switching on kind 5 also switches on 14
    // to 17, 21, 23 and 24, since all eight read byte 8.
    switch (kind) {
    case 3: return 7;
    case 4: return 11;
    case 5: case 14: case 15: case 16: case 17: case 21: case 23: case 24: return 8;
    case 6: return 9;
    case 7: return 12;
    case 8: return 10;
    case 9: return 354;
    case 11: return 6;
    case 12: case 13: case 25: return 13;
    default: return -1;
    }
}

} // namespace

int16_t QLMUserPreferences::GetCompteCount() const
{
    CPResourceSet* set = GetRudavarSet();
    return set ? set->CountResources() : 0;
}

// Positions count from 1. A position that passes the test also proves that the set exists, since
// the count is 0 without one; callers such as WriteCompteRecord rely on this and use GetRudavarSet
// unchecked.
bool QLMUserPreferences::GetCompteIdAt(int16_t position, ResID& outId) const
{
    if (position < 1 || position > GetCompteCount())
        return false;
    outId = GetRudavarSet()->GetIdAtIndex(position);
    return true;
}

bool QLMUserPreferences::GetCompteIndexById(ResID id, int16_t& outPosition) const
{
    CPResourceSet* set = GetRudavarSet();
    if (!set || !set->HasResource(id))
        return false;
    outPosition = set->GetIndexOfId(id);
    return outPosition > 0;
}

// Returns the spec kept in fFileSpecs if there is one, without looking at the disk; otherwise
// resolves the reference in the record, relative to the group's own file, and keeps the result.
// The key is the id, as positions move when an account is removed. A failure is not kept, so the
// next call tries again.
bool QLMUserPreferences::GetCompteFileSpec(int16_t position, CPFileSpec& out, bool ask)
{
    ResID id = 0;
    if (!GetCompteIdAt(position, id))
        return false;
    if (const auto found = fFileSpecs.find(id); found != fFileSpecs.end()) {
        out = found->second;
        return true;
    }
    CPResourceSet* set = GetRudavarSet();
    UserCompte record;
    if (!ReadRecord(set, id, record))
        return false;
    Str255 name, prompt;
    set->GetResourceName(id, name);
    CPGetIndString(270, 15, prompt);
    CPReplaceParam(prompt, '1', name);
    CPFileSpec group, spec;
    CopyFileSpec(group);
    if (!ResolveFileRef(record.Get(UserCompte::alias), ask, prompt, &kCompteFileType, 1, group, spec))
        return false;
    Str255 fileName;
    // The account takes the name of its file, unless another account already bears it, so this
    // renaming adds no duplicate.
    if (CPGetFileName(spec, fileName, true) && !CPEqualPStrings(fileName, name, true) &&
        !set->HasNamedResource(fileName))
        set->SetResourceName(id, fileName);
    fFileSpecs.insert_or_assign(id, spec);
    out = spec;
    return true;
}

// Updates the stored reference in place if the record has one that exists, else makes one and
// writes its id into the record. The spec is kept in fFileSpecs in both cases, even when no
// reference could be stored.
void QLMUserPreferences::SetCompteFileSpec(int16_t position, const CPFileSpec& spec)
{
    UserCompte record;
    ResID id = 0;
    if (!GetCompteIdAt(position, id) || !ReadCompteRecord(position, record))
        return;
    CPFileSpec group;
    CopyFileSpec(group);
    const ResID alias = record.Get(UserCompte::alias);
    if (alias != 0 && HasFileRef(alias)) {
        UpdateFileRef(alias, group, spec);
    } else {
        ResID newAlias = 0;
        if (AddFileRef(spec, group, newAlias)) {
            record.Set(UserCompte::alias, newAlias);
            WriteCompteRecord(position, record);
        }
    }
    fFileSpecs.insert_or_assign(id, spec);
}

// Accounts whose file is not found are left out, so an index here is not a position: with the
// second of three missing, the second entry is the account at position 3.
int32_t QLMUserPreferences::GetCompteFileSpecs(std::vector<CPFileSpec>& out, bool ask)
{
    out.clear();
    CPFileSpec spec;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (GetCompteFileSpec(p, spec, ask))
            out.push_back(spec);
    return int32_t(out.size());
}

bool QLMUserPreferences::FindCompteIndex(const QLMCompte& compte, int16_t& outPosition)
{
    // The same path first, which needs no look at the disk; then a file reached by another path.
    CPFileSpec own;
    compte.GetFileSpec(own);
    if (FindCompteIndexBySpec(own, outPosition))
        return true;
    CPFileSpec spec;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (GetCompteFileSpec(p, spec, false) && compte.IsSameFile(spec)) {
            outPosition = p;
            return true;
        }
    return false;
}

bool QLMUserPreferences::FindCompteIndexBySpec(const CPFileSpec& target, int16_t& outPosition)
{
    CPFileSpec spec;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (GetCompteFileSpec(p, spec, false) && CPFileSpecsEqual(spec, target)) {
            outPosition = p;
            return true;
        }
    return false;
}

// The search is not const because it may fill fFileSpecs and rename accounts on the way, hence the
// cast; calling this can change the group.
bool QLMUserPreferences::HoldsCompteFile(const CPFileSpec& spec) const
{
    int16_t position = 0;
    return const_cast<QLMUserPreferences*>(this)->FindCompteIndexBySpec(spec, position);
}

bool QLMUserPreferences::SetCompteFile(QLMCompte& compte, const CPFileSpec& spec)
{
    int16_t position = 0;
    if (!FindCompteIndex(compte, position))
        return false;
    SetCompteFileSpec(position, spec);
    return true;
}

bool QLMUserPreferences::GetCompteIdOfCompte(const QLMCompte& compte, ResID& outId)
{
    int16_t position = 0;
    return FindCompteIndex(compte, position) && GetCompteIdAt(position, outId);
}

// The whole container is walked by path, then walked again by IsSameFile, so a plain path match on
// a later account wins over a slower match on an earlier one. Accounts already closed are passed
// over, and out is untouched when the result is false.
bool QLMUserPreferences::FindOpenCompte(int16_t position, QLMCompte*& out, bool ask)
{
    CPFileSpec spec;
    if (!fServices.container || !GetCompteFileSpec(position, spec, ask))
        return false;
    // The same path first, which needs no look at the disk; then a file reached by another path.
    const int32_t n = fServices.container->CountOpenRudavar();
    for (bool samePath : {true, false})
        for (int32_t i = 1; i <= n; ++i) {
            QLMCompte* compte = fServices.container->GetOpenCompteAt(i);
            if (!compte || compte->IsClosed())
                continue;
            CPFileSpec own;
            if (samePath)
                compte->GetFileSpec(own);
            if (samePath ? CPFileSpecsEqual(own, spec) : compte->IsSameFile(spec)) {
                out = compte;
                return true;
            }
        }
    return false;
}

bool QLMUserPreferences::FindOpenCompteById(ResID id, QLMCompte*& out, bool ask)
{
    int16_t position = 0;
    return GetCompteIndexById(id, position) && FindOpenCompte(position, out, ask);
}

// Goes through the group's accounts and not the container's, so an open account that is not in the
// group is not found.
bool QLMUserPreferences::FindOpenCompteBySpec(const CPFileSpec& spec, QLMCompte*& out)
{
    QLMCompte* compte = nullptr;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (FindOpenCompte(p, compte, false) && compte->IsSameFile(spec)) {
            out = compte;
            return true;
        }
    return false;
}

QLMCompte* QLMUserPreferences::FindOpenCompteBySpec(const CPFileSpec& spec) const
{
    QLMCompte* out = nullptr;
    return const_cast<QLMUserPreferences*>(this)->FindOpenCompteBySpec(spec, out) ? out : nullptr;
}

void QLMUserPreferences::GetOpenRudavar(std::vector<QLMCompte*>& out)
{
    out.clear();
    QLMCompte* compte = nullptr;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (FindOpenCompte(p, compte, false))
            out.push_back(compte);
}

QLMCompte* QLMUserPreferences::OpenCompteFile(const CPFileSpec& spec, bool flag1, bool flag2)
{
    return fServices.container ? fServices.container->OpenCompte(spec, flag1, flag2) : nullptr;
}

// An account already open is brought forward and returned. Otherwise its reference is resolved,
// with asking allowed, and the file is opened through the container; null means that the record,
// the file or the opening failed, or that it was tried before.
QLMCompte* QLMUserPreferences::OpenCompteAt(int16_t position, bool flag1, bool flag2)
{
    UserCompte record;
    ResID id = 0;
    if (!GetCompteIdAt(position, id) || !ReadCompteRecord(position, record))
        return nullptr;
    QLMCompte* compte = nullptr;
    if (FindOpenCompte(position, compte, true)) {
        QLMCompteCalls::BringToFront(*compte);
        return compte;
    }
    // While a showing is under way (depth above 0), an id that failed gets no second try: insert
    // reports false for an id already there, and the method returns before the user can be asked
    // again for the same file.
    if (fOpeningTriesDepth > 0 && !fOpeningsTried.insert(id).second)
        return nullptr;
    Str255 name, prompt;
    GetRudavarSet()->GetResourceName(id, name);
    CPGetIndString(270, 15, prompt);
    CPReplaceParam(prompt, '1', name);
    CPFileSpec group, spec;
    CopyFileSpec(group);
    const ResID alias = record.Get(UserCompte::alias);
    if (!ResolveFileRef(alias, true, prompt, &kCompteFileType, 1, group, spec))
        return nullptr;
    compte = OpenCompteFile(spec, flag1, flag2);
    // A success is taken out again, so what stays in the set are the tries that failed, and an
    // account closed meanwhile can be reopened.
    if (compte)
        fOpeningsTried.erase(id);
    // The reference is rewritten from the place where the opened compte says its file is, which
    // keeps a moved file findable the next time.
    if (compte && HasFileRef(alias)) {
        CPFileSpec present;
        compte->GetFileSpec(present);
        UpdateFileRef(alias, group, present);
    }
    return compte;
}

// Showings may be nested: the set is emptied when the outermost one ends, and an extra call at
// depth 0 does nothing.
void QLMUserPreferences::ReleaseOpeningTries()
{
    if (fOpeningTriesDepth > 0 && --fOpeningTriesDepth == 0)
        fOpeningsTried.clear();
}

// True when the group has no account of that kind. An account whose file cannot be found counts as
// not open.
bool QLMUserPreferences::AreRudavarOfKindOpen(uint8_t kind)
{
    QLMCompte* compte = nullptr;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (IsCompteOfKind(p, kind) && !FindOpenCompte(p, compte, false))
            return false;
    return true;
}

void QLMUserPreferences::ReadRudavarOfKindAhead(uint8_t kind)
{
    std::vector<std::string> paths;
    QLMCompte* compte = nullptr;
    CPFileSpec spec;
    // The first is opened at once and reads its own files: read apart too, it would only race its opening,
    // and a company of one account would start threads for nothing.
    bool first = true;
    // With three unopened accounts the first is passed over and four paths are handed on, two for
    // each of the others; with one, the list is empty. The flag is cleared last in the test, so it
    // is not spent on an account that is already open or has no file.
    for (int16_t n = 1, count = CountRudavarOfKind(kind); n <= count; ++n) {
        int16_t position = 0;
        ResID id = 0;
        // One this showing tried already is not opened again (OpenCompteAt): its files are left.
        if (GetCompteOfKind(n, kind, position) && GetCompteIdAt(position, id) &&
            !(fOpeningTriesDepth > 0 && fOpeningsTried.count(id) != 0) && !FindOpenCompte(position, compte, false) &&
            GetCompteFileSpec(position, spec, false) && !std::exchange(first, false)) {
            // In the order its opening reads them: its resources first, then its slots.
            paths.push_back(CMacFileStream::SideFilePath(spec));
            paths.push_back(CPFileSpecToUTF8Path(spec));
        }
    }
    CPReadFilesAhead(std::move(paths));
}

// Returns how many accounts are of that kind, not how many were opened. The count is taken again
// after each turn, so the loop follows a change that an opening makes to the records.
int16_t QLMUserPreferences::OpenRudavarOfKind(uint8_t kind, bool flag)
{
    ReadRudavarOfKindAhead(kind);
    int16_t count = CountRudavarOfKind(kind);
    QLMCompte* compte = nullptr;
    for (int16_t n = 1; n <= count; ++n) {
        int16_t position = 0;
        if (GetCompteOfKind(n, kind, position) && !FindOpenCompte(position, compte, false))
            OpenCompteAt(position, flag, false);
        count = CountRudavarOfKind(kind);
    }
    return count;
}

// An id of 0 asks for a new one; any other is used as given. The file reference comes first, since
// the record holds its id, and if it cannot be stored no account is added. Listeners are told once
// the record has been handed to the set.
ResID QLMUserPreferences::AddCompte(const CPFileSpec& spec, ResID id)
{
    CPResourceSet* set = GetRudavarSet();
    if (!set)
        return 0;
    if (id == 0)
        id = set->NewUniqueId();
    CPFileSpec group;
    CopyFileSpec(group);
    ResID alias = 0;
    if (!AddFileRef(spec, group, alias))
        return 0;
    UserCompte record;
    InitUserCompte(record);
    record.Set(UserCompte::alias, alias);
    Str255 name;
    CPGetFileName(spec, name, true);
    set->AddResource(id, name, &record, sizeof(record));
    CPFileSpec copy = spec;
    Broadcast(kUserCompteAdded, &copy);
    return set->HasResource(id) ? id : 0;
}

void QLMUserPreferences::RemoveCompte(int16_t position, bool unlinkFactures)
{
    UserCompte record;
    ResID id = 0;
    if (!GetCompteIdAt(position, id) || !ReadCompteRecord(position, record))
        return;
    if (unlinkFactures) {
        // The factures are gathered first and changed afterwards, so that no save happens while
        // the headers are being walked.
        std::vector<uint32_t> linked;
        FactureHeader header;
        uint32_t identifier = 0;
        for (bool more = GetFirstFactureHeader(header, identifier); more;
             more = GetNextFactureHeader(header, identifier))
            if (header.Get(FactureHeader::compte) == id)
                linked.push_back(identifier);
        for (uint32_t d : linked) {
            QLMUserFacture facture;
            if (!ReadFacture(d, facture))
                continue;
            facture.header.Set(FactureHeader::compte, 0);
            facture.header.Set(FactureHeader::operation, 0);
            SaveFacture(d, facture);
        }
    }
    // The record read at the top still gives the reference to delete. The kept spec must go too:
    // an account later given the same id would otherwise be handed the old file.
    GetRudavarSet()->DeleteResource(id);
    fFileSpecs.erase(id);
    DeleteFileRef(record.Get(UserCompte::alias));
    // The id is sent, not the position, which by now belongs to the next account or to none.
    int16_t removed = id;
    Broadcast(kUserCompteRemoved, &removed);
}

bool QLMUserPreferences::IsCompteFreeOfFactures(ResID id)
{
    FactureHeader header;
    uint32_t identifier = 0;
    for (bool more = GetFirstFactureHeader(header, identifier); more; more = GetNextFactureHeader(header, identifier))
        if (header.Get(FactureHeader::compte) == id)
            return false;
    return true;
}

// Kind 0 asks for all the bytes from 7 to 13 at once and leaves out byte 6, that of backup. The
// kinds that return true take any account. The remaining ones need a byte that is not 0, and a
// kind unknown to FlagOffsetOfKind is refused.
bool QLMUserPreferences::IsRecordOfKind(const UserCompte& record, uint8_t kind)
{
    const unsigned char* bytes = record.Bytes();
    switch (kind) {
    case 0:
        for (int offset : {7, 8, 9, 10, 11, 12, 13})
            if (!bytes[offset])
                return false;
        return true;
    case 1: case 2: case 10: case 18: case 19: case 20: return true;
    default: {
        const int offset = FlagOffsetOfKind(kind);
        return offset >= 0 && bytes[offset] != 0;
    }
    }
}

bool QLMUserPreferences::IsCompteOfKind(int16_t position, uint8_t kind) const
{
    UserCompte record;
    return ReadCompteRecord(position, record) && IsRecordOfKind(record, kind);
}

bool QLMUserPreferences::IsOpenCompteOfKind(const QLMCompte& compte, uint8_t kind)
{
    int16_t position = 0;
    return FindCompteIndex(compte, position) && IsCompteOfKind(position, kind);
}

int16_t QLMUserPreferences::CountRudavarOfKind(uint8_t kind) const
{
    int16_t count = 0;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (IsCompteOfKind(p, kind))
            ++count;
    return count;
}

// n is a rank from 1 and goes down only on a match: with the kind set at positions 2 and 4, n = 2
// gives 4. A rank past the last match, or 0, returns false.
bool QLMUserPreferences::GetCompteOfKind(int16_t n, uint8_t kind, int16_t& outPosition) const
{
    for (int16_t p = 1, count = GetCompteCount(); p <= count; ++p)
        if (IsCompteOfKind(p, kind) && --n == 0) {
            outPosition = p;
            return true;
        }
    return false;
}

// Does nothing for kinds without a byte, and neither writes nor broadcasts if the byte already has
// the value. The test is on exactly 0 or 1: a stored 5 counts as on in IsRecordOfKind, yet is
// rewritten as 1 here. The message names only the kind asked for, though others may share its
// byte.
void QLMUserPreferences::SetCompteOfKind(int16_t position, uint8_t kind, bool value)
{
    const int offset = FlagOffsetOfKind(kind);
    UserCompte record;
    if (offset < 0 || !ReadCompteRecord(position, record))
        return;
    const uint8_t byte = value ? 1 : 0;
    if (record.Bytes()[offset] == byte)
        return;
    record.Bytes()[offset] = byte;
    WriteCompteRecord(position, record);
    QLMUserKindMsg message{position, kind, byte};
    Broadcast(kUserCompteKindChanged, &message);
}

void QLMUserPreferences::SetOpenCompteOfKind(const QLMCompte& compte, uint8_t kind, bool value)
{
    int16_t position = 0;
    if (FindCompteIndex(compte, position))
        SetCompteOfKind(position, kind, value);
}

ResID QLMUserPreferences::GetCompteDeviseIdAt(int16_t position) const
{
    UserCompte record;
    return ReadCompteRecord(position, record) ? record.Get(UserCompte::devise) : 0;
}

ResID QLMUserPreferences::GetOpenCompteDeviseId(const QLMCompte& compte)
{
    int16_t position = 0;
    return FindCompteIndex(compte, position) ? GetCompteDeviseIdAt(position) : 0;
}

void QLMUserPreferences::SetOpenCompteDeviseId(const QLMCompte& compte, ResID id)
{
    int16_t position = 0;
    UserCompte record;
    if (FindCompteIndex(compte, position) && ReadCompteRecord(position, record) &&
        record.Get(UserCompte::devise) != id) {
        record.Set(UserCompte::devise, id);
        WriteCompteRecord(position, record);
    }
}

DeviseCode QLMUserPreferences::GetCompteDeviseCodeAt(int16_t position) const
{
    UserCompte record;
    return ReadCompteRecord(position, record) ? GetDeviseCodeById(record.Get(UserCompte::devise)) : DeviseCode{};
}

DeviseCode QLMUserPreferences::GetCompteDevise(const QLMCompte& compte) const { return compte.GetDevise(); }

// No code gives id 1. A code the group does not know gets a new currency named by its text, with
// the values InitDevise sets; without a currency set the id stays 0.
void QLMUserPreferences::SetOpenCompteDeviseCode(const QLMCompte& compte, DeviseCode code)
{
    ResID id = 1;
    if (!code.IsNone()) {
        id = GetDeviseIdByCode(code);
        CPResourceSet* set = GetDevisesSet();
        if (id == 0 && set) {
            Devise devise;
            InitDevise(devise);
            Str255 name;
            DeviseCodeToText(code, name);
            id = set->NewUniqueId();
            set->AddResource(id, name, &devise, sizeof(devise));
        }
    }
    SetOpenCompteDeviseId(compte, id);
}

void QLMUserPreferences::SyncCompteDevise(const QLMCompte& compte) { SetOpenCompteDeviseCode(compte, compte.GetDevise()); }

bool QLMUserPreferences::ReadCompteRecord(int16_t position, UserCompte& out) const
{
    ResID id = 0;
    return GetCompteIdAt(position, id) && ReadRecord(GetRudavarSet(), id, out);
}

bool QLMUserPreferences::WriteCompteRecord(int16_t position, const UserCompte& record)
{
    ResID id = 0;
    if (!GetCompteIdAt(position, id))
        return false;
    GetRudavarSet()->WriteResource(id, &record, sizeof(record));
    return true;
}

// The lists are merged before the opening is told, so listeners find the account's records already
// in the group. An account that is not in the group is ignored.
void QLMUserPreferences::OnCompteOpened(QLMCompte& compte)
{
    int16_t position = 0;
    if (!FindCompteIndex(compte, position))
        return;
    MergeCompteLists(compte);
    Broadcast(kUserCompteOpened, &compte);
    compte.AddListener(this, true);
}

// The order matters: the record is refreshed while the compte can still answer, then the group
// stops listening, and the others are told last, after the refresh.
void QLMUserPreferences::OnCompteClosing(QLMCompte& compte)
{
    int16_t position = 0;
    if (!FindCompteIndex(compte, position))
        return;
    UpdateCompteRecord(compte, position);
    compte.RemoveListener(this);
    Broadcast(kUserCompteClosing, &compte);
}

// Starts from the stored record and overwrites chosen fields, so the kind bytes and the file
// reference are kept. The one write of the record is at the end.
void QLMUserPreferences::UpdateCompteRecord(QLMCompte& compte, int16_t position)
{
    try {
        UserCompte record;
        ResID id = 0;
        if (!GetCompteIdAt(position, id) || !ReadCompteRecord(position, record))
            return;
        record.Set(UserCompte::historique, compte.GetHistoriqueDate());
        // One buffer serves the three sets of amounts; each must be stored in the record before
        // the next call fills it again.
        MontantSet amounts;
        compte.GetReport(amounts);
        record.Set(UserCompte::reports, amounts);
        QLMCompteCalls::GetTotal(compte, amounts);
        record.Set(UserCompte::sums, amounts);
        compte.GetTitresValuation(amounts);
        record.Set(UserCompte::plusValues, amounts);
        QLMCompteInternetPrefs internet;
        compte.GetInternetPrefs(internet);
        record.Set(UserCompte::soldeInternet, internet.Get(QLMCompteInternetPrefs::solde));
        record.Set(UserCompte::devise, GetDeviseIdByCode(compte.GetDevise()));
        // The password itself is not copied: it would sit in the group file
        // unscrambled; the flag tells the group that one is asked.
        Str255 password;
        record.Set(UserCompte::hasPassword, compte.GetPassword(password) ? 1 : 0);
        record.Set(UserCompte::crypt, 0);
        record.SetText(UserCompte::password, std::string_view(""));
        std::memset(password, 0, sizeof(password));
        record.Set(UserCompte::type, QLMCompteCalls::GetTypeOfCompte(compte));
        QLMUserAddress address;
        compte.GetAddress(address);
        std::string owner(address.TextView(QLMUserAddress::firstName));
        if (!address.TextView(QLMUserAddress::lastName).empty()) {
            owner += ' ';
            owner += address.TextView(QLMUserAddress::lastName);
        }
        record.SetText(UserCompte::ownerName, owner);
        QLMCompteBanqueInfos banque;
        compte.GetBanque(banque);
        record.SetText(UserCompte::bankName, banque.TextView(QLMCompteBanqueInfos::banque));
        record.Set(UserCompte::encours, QLMCompteCalls::GetEncoursCartes(compte));
        record.Set(UserCompte::lockDate, compte.GetLockDate());
        // The events of an account are held under its own id. They are replaced when the record
        // asks for them and deleted when it no longer does, so old ones do not stay behind.
        if (CPResourceSet* events = GetRudavarEventsSet()) {
            if (record.Get(UserCompte::echeancier)) {
                CPArray_T<QLMUserEcheancierItem> items;
                compte.BuildEcheancierItems(items);
                Str255 name;
                GetRudavarSet()->GetResourceName(id, name);
                events->WriteArrayResource(id, name, items);
            } else if (events->HasResource(id)) {
                events->DeleteResource(id);
            }
        }
        WriteCompteRecord(position, record);
    } catch (...) {
        // A refresh that fails leaves the record as it was.
    }
}

// Names decide: a record whose name the group already has is skipped, and the group's version
// stays even if the contents differ. A new one is copied, converted and given a fresh id in the
// group, so ids need not match between the two sets.
void QLMUserPreferences::MergeSetIntoGroup(CPResourceSet& compteSet, CPResourceSet& groupSet, OSType kind)
{
    std::vector<ResID> nameless;
    Str255 name;
    for (int16_t i = 1, n = compteSet.CountResources(); i <= n; ++i) {
        const ResID id = compteSet.GetIdAtIndex(i);
        compteSet.GetResourceName(id, name);
        if (name[0] == 0) {
            // Deleted only after the loop: removing a record here would shift the indexes still to
            // be read.
            nameless.push_back(id);
            continue;
        }
        if (groupSet.HasNamedResource(name))
            continue;
        std::vector<unsigned char> record(compteSet.GetResourceSize(id), 0);
        // An empty record has no data pointer to rely on, hence the tests here and at AddResource,
        // which gets null with size 0.
        if (!record.empty())
            compteSet.ReadResource(id, record.data(), int32_t(record.size()));
        ConvertMergedRecord(kind, record.data(), uint32_t(record.size()));
        groupSet.AddResource(groupSet.NewUniqueId(), name, record.empty() ? nullptr : record.data(),
                             int32_t(record.size()));
    }
    for (ResID id : nameless)
        compteSet.DeleteResource(id);
}

void QLMUserPreferences::MergeCompteLists(QLMCompte& compte)
{
    // The currency is settled apart from the lists: it is a field of the account's record in the
    // group, not a set to be merged.
    SetOpenCompteDeviseCode(compte, compte.GetDevise());
    QLMCompteSharedLists lists = GetCompteLists(compte);
    static constexpr struct {
        QLMSharedList kind;
        OSType type;
    } kMerged[] = {
        {QLMSharedList::kCategories, CPFourCC("CATE")}, {QLMSharedList::kAffectations, CPFourCC("AFFE")},
        {QLMSharedList::kModes, CPFourCC("MODE")},      {QLMSharedList::kTauxTVA, CPFourCC("TVA ")},
        {QLMSharedList::kTiers, CPFourCC("CLFO")},      {QLMSharedList::kAffaires, CPFourCC("AFFA")},
    };
    for (const auto& m : kMerged) {
        CPResourceSet* compteSet = lists.GetSet(m.kind);
        CPResourceSet* groupSet = GetSharedSet(m.kind);
        if (compteSet && groupSet)
            MergeSetIntoGroup(*compteSet, *groupSet, m.type);
    }
}

// Closed accounts are not opened for this: their lists come in when OnCompteOpened runs.
void QLMUserPreferences::MergeOpenRudavarLists()
{
    QLMCompte* compte = nullptr;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p)
        if (FindOpenCompte(p, compte, false))
            MergeCompteLists(*compte);
}

// Records pass unchanged here. A conversion gets a pointer to the bytes and their size by value,
// so it can rewrite a record in place but cannot lengthen it.
void QLMUserPreferences::ConvertMergedRecord(OSType, void*, uint32_t) {}

// ---------------------------------------------------------------------------
// File references

bool QLMUserPreferences::AddFileRef(const CPFileSpec& file, const CPFileSpec& relativeTo, ResID& outId)
{
    // A failure thrown by the storage becomes false, here and in the methods below that catch;
    // AddCompte tests the result and needs no handler of its own.
    try {
        CPStoredFileRef ref(GetFileRefStorage(), GetFileRefKind());
        ref.Store(&relativeTo, file);
        outId = ref.GetId();
        return outId != 0;
    } catch (...) {
        return false;
    }
}

bool QLMUserPreferences::HasFileRef(ResID id)
{
    return id != 0 && CPStoredFileRef(GetFileRefStorage(), id, GetFileRefKind()).Exists();
}

bool QLMUserPreferences::UpdateFileRef(ResID id, const CPFileSpec& relativeTo, const CPFileSpec& file)
{
    try {
        return CPStoredFileRef(GetFileRefStorage(), id, GetFileRefKind()).Update(&relativeTo, file);
    } catch (...) {
        return false;
    }
}

bool QLMUserPreferences::DeleteFileRef(ResID id)
{
    try {
        return id != 0 && CPStoredFileRef(GetFileRefStorage(), id, GetFileRefKind()).Delete();
    } catch (...) {
        return false;
    }
}

bool QLMUserPreferences::ResolveFileRef(ResID id, bool ask, ConstStringPtr prompt, const OSType* types,
                                        int16_t typeCount, const CPFileSpec& relativeTo, CPFileSpec& out)
{
    try {
        // An id of 0, that of an account without a reference, ends it before the storage is
        // touched or the user asked.
        return id != 0 &&
               CPStoredFileRef(GetFileRefStorage(), id, GetFileRefKind()).Resolve(ask, prompt, types, typeCount,
                                                                                   &relativeTo, out);
    } catch (...) {
        return false;
    }
}
