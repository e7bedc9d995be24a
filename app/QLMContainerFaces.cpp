/*
 * Adapts the group and account documents to the interfaces the main windows use: most calls go
 * straight to the wrapped document, while the outline and splitter records are read and written
 * here. Each face listens to its document from construction on and rebroadcasts that document's
 * messages as its own. The group face gets account faces only through the finder given to
 * SetFaceFinder; without one, its calls that open or find an account return null. Detach has to
 * run while the group still exists. The account face has no such step, so its document must
 * outlive it.
 */
#include "app/QLMContainerFaces.h"

#include "account/QLMCompte.h"
#include "core/CPUnicode.h"
#include "documents/QLMSharedDocumentSets.h"
#include "group/QLMUserPreferences.h"

#include <cstring>
#include <vector>

namespace {
constexpr ResID kLeftSplitterRecord = 128;
constexpr ResID kOutlineStateRecord = 10039;
// Both records are stored without a name.
constexpr unsigned char kNoName[1] = {0};

// The outline's expanded headers: their 16-byte records back to back, in the
// set's data format, with no count before them.
bool ReadOutlineRecord(CPResourceSet* set, CPHierViewItemStates& out)
{
    // Emptied before the checks, so a false return from here never leaves entries of an earlier
    // read in the list.
    out.RemoveAllItems();
    // False means there is no record to apply, which differs from true with an empty list: a
    // record of size zero gives the latter.
    if (!set || !set->HasResource(kOutlineStateRecord))
        return false;
    const uint32_t size = set->GetResourceSize(kOutlineStateRecord);
    // The record carries no count, so its size is the only check on its shape: 48 bytes make three
    // items, while 40 leave a remainder of 8 and are refused.
    if (size % sizeof(CPHierViewItemState) != 0)
        return false;
    std::vector<unsigned char> bytes(size);
    CPDataFormat format = CPNativeDataFormat();
    // An empty record is not read at all, since the vector then has no buffer to offer; read stays
    // 0 and the loop below does not run.
    const uint32_t read =
        size ? set->ReadResourceRaw(kOutlineStateRecord, format, bytes.data(), int32_t(size)) : 0;
    // Bounded by the bytes actually read, not by the size announced. If 40 of 48 bytes arrived,
    // items at 0 and 16 are taken, and the one at 32 is dropped because it would end at 48.
    for (uint32_t at = 0; at + sizeof(CPHierViewItemState) <= read; at += sizeof(CPHierViewItemState)) {
        CPHierViewItemState state;
        // Copied into a real object rather than cast in place, because a byte buffer gives no
        // right to access it as a CPHierViewItemState.
        std::memcpy(&state, bytes.data() + at, sizeof state);
        CPItemFromFormat(state, &format);
        out.AddItem(state);
    }
    return true;
}

void WriteOutlineRecord(CPResourceSet* set, CPHierViewItemStates& states)
{
    if (!set)
        return;
    // Items are stored in the set's own format, which may differ from the native one;
    // ReadOutlineRecord converts them back.
    const CPDataFormat format = set->GetDataFormat();
    std::vector<unsigned char> bytes;
    // List positions start at 1, so the loop includes GetCount() itself.
    for (uint32_t i = 1; i <= states.GetCount(); ++i) {
        CPHierViewItemState state;
        states.GetItem(i, state);
        // Converts the local copy in place, so the caller's list keeps its native values.
        CPItemToFormat(state, &format);
        const auto* raw = reinterpret_cast<const unsigned char*>(&state);
        bytes.insert(bytes.end(), raw, raw + sizeof state);
    }
    set->SetResource(kOutlineStateRecord, kNoName, bytes.data(), int32_t(bytes.size()));
}
} // namespace

QLMContainerGroupFace::QLMContainerGroupFace(QLMUserPreferences& group) : fGroup(group)
{
    fGroup.AddListener(this, true);
}

QLMContainerGroupFace::~QLMContainerGroupFace() { Detach(); }

void QLMContainerGroupFace::Detach()
{
    // The flag makes a second call harmless. The destructor calls Detach again, perhaps after the
    // group has been destroyed, and must not touch fGroup then.
    if (!fDetached)
        fGroup.RemoveListener(this);
    fDetached = true;
}

std::string QLMContainerGroupFace::GetShopAddress() const
{
    QLMUserSiteMarchandPrefs prefs;
    fGroup.GetSiteMarchandPrefs(prefs);
    return CPPStringToUTF8String(prefs.Text(QLMUserSiteMarchandPrefs::nelvoWebSite));
}

void QLMContainerGroupFace::GetFileName(StringPtr out) const { fGroup.GetFileName(out); }
int16_t QLMContainerGroupFace::GetCompteCount() const { return fGroup.GetCompteCount(); }
bool QLMContainerGroupFace::GetCompteIdAt(int16_t position, ResID& out) const
{
    return fGroup.GetCompteIdAt(position, out);
}
bool QLMContainerGroupFace::GetCompteFileSpec(int16_t position, CPFileSpec& out, bool ask)
{
    return fGroup.GetCompteFileSpec(position, out, ask);
}
bool QLMContainerGroupFace::GetCompteIdOfCompte(const QLMMainWindowCompte& compte, ResID& out) const
{
    // Only a QLMContainerCompteFace has a document behind it to look up; another implementation of
    // the interface gives a null cast and the answer false.
    const auto* face = dynamic_cast<const QLMContainerCompteFace*>(&compte);
    return face && fGroup.GetCompteIdOfCompte(face->GetCompte(), out);
}
QLMMainWindowCompte* QLMContainerGroupFace::OpenCompteAt(int16_t position)
{
    QLMCompte* compte = fGroup.OpenCompteAt(position, true, false);
    // The finder turns the document into the face the windows know. With no finder set the result
    // is null even though the account has been opened.
    return compte && fFinder ? fFinder(fContext, *compte) : nullptr;
}
bool QLMContainerGroupFace::GetCompteIndexById(ResID id, int16_t& position) const
{
    return fGroup.GetCompteIndexById(id, position);
}

QLMMainWindowCompte* QLMContainerGroupFace::FindOpenCompte(int16_t position)
{
    QLMCompte* compte = nullptr;
    return fGroup.FindOpenCompte(position, compte, false) && compte && fFinder ? fFinder(fContext, *compte)
                                                                                : nullptr;
}

bool QLMContainerGroupFace::GetLeftSplitterPosition(int32_t& out) const
{
    CPResourceSet* set = fGroup.GetModuleDisplayPrefsSet();
    QLMModuleDisplayPrefs record;
    // On failure out is left untouched, so the caller can preset its default position.
    if (!set || !set->TryReadResource(kLeftSplitterRecord, &record, int32_t(sizeof(record))))
        return false;
    out = record.Get(QLMModuleDisplayPrefs::displayID);
    return true;
}

void QLMContainerGroupFace::SetLeftSplitterPosition(int32_t position)
{
    CPResourceSet* set = fGroup.GetModuleDisplayPrefsSet();
    if (!set)
        return;
    QLMModuleDisplayPrefs record;
    // The record is built afresh, not read and altered: fields other than the two set below take
    // their initial values, whatever an earlier record held.
    InitQLMModuleDisplayPrefs(record);
    record.Set(QLMModuleDisplayPrefs::visible, uint8_t(1));
    record.Set(QLMModuleDisplayPrefs::displayID, position);
    set->SetResource(kLeftSplitterRecord, kNoName, &record, int32_t(sizeof(record)));
}

bool QLMContainerGroupFace::HasShop() const
{
    QLMUserSiteMarchandPrefs prefs;
    fGroup.GetSiteMarchandPrefs(prefs);
    return prefs.Get(QLMUserSiteMarchandPrefs::nelvo) != 0;
}

int16_t QLMContainerGroupFace::CountFilterSheets() const
{
    CPResourceSet* set = fGroup.GetFiltersSetsSet();
    return set ? set->CountResources() : 0;
}

bool QLMContainerGroupFace::GetFilterSheetAt(int16_t index, ResID& id, StringPtr name) const
{
    CPResourceSet* set = fGroup.GetFiltersSetsSet();
    // Sheets are numbered from 1: with three of them, 0 and 4 are both refused, and id and name
    // stay as they were.
    if (!set || index < 1 || index > set->CountResources())
        return false;
    id = set->GetIdAtIndex(index);
    set->GetNameAtIndex(index, name);
    return true;
}

bool QLMContainerGroupFace::ReadOutlineState(CPHierViewItemStates& out) const
{
    try {
        return ReadOutlineRecord(fGroup.GetPreferencesSet(), out);
    } catch (...) {
        // A damaged record leaves the outline's own expansion.
        return false;
    }
}

void QLMContainerGroupFace::WriteOutlineState(CPHierViewItemStates& states)
{
    // Exceptions pass to the caller here, unlike in ReadOutlineState.
    WriteOutlineRecord(fGroup.GetPreferencesSet(), states);
}

bool QLMContainerGroupFace::GetFileSpec(CPFileSpec& out) const
{
    fGroup.GetFileSpec(out);
    return true;
}

bool QLMContainerGroupFace::HasLinkedFactures(int16_t position) const
{
    ResID id = 0;
    // Invoice headers are compared by account id, not by position, so the position is translated
    // first; one without an account has no linked invoices.
    if (!fGroup.GetCompteIdAt(position, id))
        return false;
    FactureHeader header;
    uint32_t identifier = 0;
    // Here identifier is the cursor that carries the walk from one header to the next. The first
    // match ends it, but an account without invoices costs a pass over all headers.
    for (bool more = fGroup.GetFirstFactureHeader(header, identifier); more;
         more = fGroup.GetNextFactureHeader(header, identifier))
        if (header.Get(FactureHeader::compte) == id)
            return true;
    return false;
}

void QLMContainerGroupFace::RemoveCompte(int16_t position, bool unlinkFactures)
{
    fGroup.RemoveCompte(position, unlinkFactures);
}

// Opened without being shown: the display asked for stays the window's.
void QLMContainerGroupFace::OpenAllRudavarFor(int16_t use) { fGroup.OpenRudavarOfKind(uint8_t(use), false); }

void QLMContainerGroupFace::HoldOpeningTries()
{
    // After Detach the group may be gone while windows still hold this face, so the call is
    // dropped.
    if (!fDetached)
        fGroup.HoldOpeningTries();
}

void QLMContainerGroupFace::ReleaseOpeningTries()
{
    if (!fDetached)
        fGroup.ReleaseOpeningTries();
}

void QLMContainerGroupFace::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data)
{
    // When the message's data is the group itself, the face takes its place, since the windows
    // know only the face. It travels as a void pointer made from a QLMContainerGroupFace, so a
    // receiver must cast it back to that type before using one of its bases.
    if (!fDetached && sender == &fGroup && code == kQLMGroupMessage)
        BroadcastMessage(code, number, data == &fGroup ? this : data);
}

QLMContainerCompteFace::QLMContainerCompteFace(QLMCompte& compte) : fCompte(compte)
{
    fCompte.AddListener(this, true);
}

// Unregisters unconditionally, so the account document must still exist at this point.
QLMContainerCompteFace::~QLMContainerCompteFace() { fCompte.RemoveListener(this); }

void QLMContainerCompteFace::GetName(StringPtr out) const { fCompte.GetName(out); }
void QLMContainerCompteFace::GetFileSpec(CPFileSpec& out) const { fCompte.GetFileSpec(out); }

bool QLMContainerCompteFace::HasTitres() const { return fCompte.IsCompteTitres(); }
uint8_t QLMContainerCompteFace::GetKind() const { return fCompte.GetType(); }

bool QLMContainerCompteFace::GetFilterSheetNames(std::vector<std::string>& out) const
{
    // Cleared before the set is looked up, so a false answer comes with an empty list; true with
    // an empty list means a set without sheets.
    out.clear();
    CPResourceSet* set = fCompte.GetFiltersSetsSet();
    if (!set)
        return false;
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        Str255 name;
        set->GetNameAtIndex(i, name);
        out.push_back(CPPStringToUTF8String(name));
    }
    return true;
}

bool QLMContainerCompteFace::ReadOutlineState(CPHierViewItemStates& out) const
{
    try {
        return ReadOutlineRecord(fCompte.GetPrefsSet(), out);
    } catch (...) {
        // A record that cannot be read is answered like a missing one, so it does not stop a
        // window from opening.
        return false;
    }
}

void QLMContainerCompteFace::WriteOutlineState(CPHierViewItemStates& states)
{
    WriteOutlineRecord(fCompte.GetPrefsSet(), states);
}

void QLMContainerCompteFace::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void* data)
{
    // Data goes on unchanged: unlike the group face, this one does not replace a pointer to its
    // document with itself.
    if (sender == &fCompte && code == kQLMCompteMessage)
        BroadcastMessage(code, number, data);
}
