// Usage, replacement, renaming and mapping by name of the records that
// operations and settings of an account refer to by id.
#include "account/QLMCompte.h"
#include "core/CPFilePath.h"
#include "records/OperationAuto.h"
#include "storage/CPResourceSet.h"

#include <set>
#include <string>
#include <vector>

namespace {

using Kind = QLMCompteResourceKind;

// Writes newId into the field of record when it holds oldId.
template <class R, class F>
bool Swap(R& record, F field, ResID oldId, ResID newId)
{
    // A match returns true even when oldId and newId are equal, so calling with the same id twice
    // turns the swap into a test for a reference. IsResourceUsed relies on this.
    if (record.Get(field) != oldId)
        return false;
    // The reference fields hold 16 bits, hence the narrowing of the id before it is stored.
    record.Set(field, int16_t(newId));
    return true;
}

// The field of an operation for a kind; false for the kinds that have none.
bool SwapOperation(Kind kind, Operation& op, ResID oldId, ResID newId)
{
    switch (kind) {
    case Kind::kCategorie: return Swap(op, Operation::categorie, oldId, newId);
    case Kind::kAffectation: return Swap(op, Operation::affectation, oldId, newId);
    case Kind::kMode: return Swap(op, Operation::mode, oldId, newId);
    // The titre field counts as a reference only while isATitre is set; on other operations its
    // content is left alone, even if it happens to equal oldId.
    case Kind::kTitre: return op.Get(Operation::isATitre) && Swap(op, Operation::titre, oldId, newId);
    case Kind::kDestination: return Swap(op, Operation::virementId, oldId, newId);
    case Kind::kTauxTVA: return Swap(op, Operation::tva, oldId, newId);
    case Kind::kTiers: return Swap(op, Operation::tiers, oldId, newId);
    case Kind::kAffaire: return Swap(op, Operation::affaire, oldId, newId);
    // Operations have no field mapped for this kind: IsResourceUsed and ReplaceResource look for
    // it in the payment modes instead.
    case Kind::kChequier: return false;
    }
    // Reached only by a value outside the enumeration. With no default label above, a compiler can
    // warn when a new kind is not handled.
    return false;
}

// Covers fewer kinds than SwapOperation: modes, titres, destinations and chequiers have no field
// here and give false.
bool SwapSousOperation(Kind kind, SousOperation& s, ResID oldId, ResID newId)
{
    switch (kind) {
    case Kind::kCategorie: return Swap(s, SousOperation::categorie, oldId, newId);
    case Kind::kAffectation: return Swap(s, SousOperation::affectation, oldId, newId);
    case Kind::kTauxTVA: return Swap(s, SousOperation::tva, oldId, newId);
    case Kind::kTiers: return Swap(s, SousOperation::tiers, oldId, newId);
    case Kind::kAffaire: return Swap(s, SousOperation::affaire, oldId, newId);
    default: return false;
    }
}

// Must list exactly the kinds that SwapSousOperation handles. The callers test it before walking
// sub-operations, so a kind added there but not here would never be looked for in them.
bool HasSousOperationField(Kind kind)
{
    return kind == Kind::kCategorie || kind == Kind::kAffectation || kind == Kind::kTauxTVA || kind == Kind::kTiers ||
           kind == Kind::kAffaire;
}

// Walks the records of a set from index 1; each one that change() alters is written back.
template <class R, class Change>
void ChangeEach(CPResourceSet* set, Change change)
{
    if (!set)
        return;
    for (int16_t i = 1; i <= set->CountResources(); ++i) {
        const ResID id = set->GetIdAtIndex(i);
        R record;
        // A record that cannot be read into R is skipped and left as stored, and the walk goes on
        // with the next index.
        if (!set->TryReadResource(id, &record, sizeof(record)))
            continue;
        if (change(record))
            set->WriteResource(id, &record, sizeof(record));
    }
}

// Same contract as Swap, for the account's default values: true means the structure was altered
// and has to be stored again by the caller.
bool SwapDefaults(Kind kind, QLMCompteDefaultValues& d, ResID oldId, ResID newId)
{
    switch (kind) {
    case Kind::kCategorie: return Swap(d, QLMCompteDefaultValues::categorie, oldId, newId);
    case Kind::kAffectation: return Swap(d, QLMCompteDefaultValues::affectation, oldId, newId);
    case Kind::kMode: return Swap(d, QLMCompteDefaultValues::mode, oldId, newId);
    case Kind::kTauxTVA: {
        // The two VAT defaults are independent and both may hold oldId. The first result is kept
        // aside and tested last, because writing the calls as one "or" would skip the second swap
        // whenever the first succeeds.
        const bool dep = Swap(d, QLMCompteDefaultValues::tvaDep, oldId, newId);
        return Swap(d, QLMCompteDefaultValues::tvaRec, oldId, newId) || dep;
    }
    default: return false;
    }
}

// R can be any record type that declares these five fields under these names; ReplaceResource uses
// it for predefined sub-operations and, through SwapWithMode, for three other record types.
template <class R>
bool SwapClassifications(Kind kind, R& r, ResID oldId, ResID newId)
{
    switch (kind) {
    case Kind::kCategorie: return Swap(r, R::categorie, oldId, newId);
    case Kind::kAffectation: return Swap(r, R::affectation, oldId, newId);
    case Kind::kTauxTVA: return Swap(r, R::tva, oldId, newId);
    case Kind::kTiers: return Swap(r, R::tiers, oldId, newId);
    case Kind::kAffaire: return Swap(r, R::affaire, oldId, newId);
    default: return false;
    }
}

// For records that hold a mode besides the classifications. It is kept apart from
// SwapClassifications because that template is also instantiated for SousOpPredefinie, and the
// mode branch would require R::mode there too.
template <class R>
bool SwapWithMode(Kind kind, R& r, ResID oldId, ResID newId)
{
    return kind == Kind::kMode ? Swap(r, R::mode, oldId, newId) : SwapClassifications(kind, r, oldId, newId);
}

} // namespace

// Gives the set that owns the records of a kind, which is not where the references to them are. A
// null result is possible, and the callers here test for it before using the set.
CPResourceSet* QLMCompte::GetResourceSet(QLMCompteResourceKind kind)
{
    switch (kind) {
    case Kind::kCategorie: return GetCategoriesSet();
    case Kind::kAffectation: return GetAffectationsSet();
    case Kind::kMode: return GetModesSet();
    case Kind::kTitre: return GetTitresSet();
    case Kind::kChequier: return GetChequiersSet();
    case Kind::kDestination: return GetTargetsSet();
    case Kind::kTauxTVA: return GetTauxTVASet();
    case Kind::kTiers: return GetTiersSet();
    case Kind::kAffaire: return GetAffairesSet();
    }
    return nullptr;
}

// Searches the places that may refer to the id and stops at the first hit. The account's name is
// written to outCompteName before the search, so it is filled whatever the answer. For chequiers
// and destinations the modes come first, being far cheaper to walk than the operations.
bool QLMCompte::IsResourceUsed(QLMCompteResourceKind kind, ResID id, StringPtr outCompteName)
{
    GetName(outCompteName);
    if (kind == Kind::kChequier || kind == Kind::kDestination) {
        CPResourceSet* modes = GetModesSet();
        for (int16_t i = 1; modes && i <= modes->CountResources(); ++i) {
            Mode mode;
            if (!modes->TryReadResource(modes->GetIdAtIndex(i), &mode, sizeof(mode)))
                continue;
            // A mode that asks for the chequier at entry does not count as a user of the id stored
            // in it; the same holds for destinations below.
            if (kind == Kind::kChequier && !mode.Get(Mode::askForChequier) && mode.Get(Mode::chequierID) == id)
                return true;
            if (kind == Kind::kDestination && !mode.Get(Mode::askForVirement) && mode.Get(Mode::virementID) == id)
                return true;
        }
        if (kind == Kind::kChequier)
            return false;
        bool used = false;
        // The comma expression records the match in used, then yields false, so ChangeEach serves
        // as a plain read and writes nothing back.
        ChangeEach<OperationAuto>(GetOpAutosSet(), [&](OperationAuto& r) { return used = used || r.Get(OperationAuto::virement) == id, false; });
        ChangeEach<OpPredefinie>(GetOpPredsSet(), [&](OpPredefinie& r) { return used = used || r.Get(OpPredefinie::virement) == id, false; });
        if (used)
            return true;
    }
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position)) {
        // The test works on a copy, leaving op as it was read for the calls that continue from it:
        // the sub-operation walk and GetNextOperation.
        Operation probe = op;
        if (SwapOperation(kind, probe, id, id))
            return true;
        if (!HasSousOperationField(kind) || op.Get(Operation::sousOpsNbr) <= 0)
            continue;
        SousOperation s;
        uint32_t sp = 0;
        for (bool m = GetFirstSousOperation(op, s, sp); m; m = GetNextSousOperation(op, s, sp))
            if (SwapSousOperation(kind, s, id, id))
                return true;
    }
    return false;
}

// Redirects references from oldId to newId but leaves both records in the set. oldId must still
// exist there, so callers delete it afterwards. An oldId of 0 is refused because 0 stands for no
// record: replacing it would fill every unset field. newId is not checked.
void QLMCompte::ReplaceResource(QLMCompteResourceKind kind, ResID oldId, ResID newId)
{
    CPResourceSet* own = GetResourceSet(kind);
    if (!own || oldId == 0 || !own->HasResource(oldId))
        return;
    if (kind == Kind::kChequier) {
        ChangeEach<Mode>(GetModesSet(), [&](Mode& m) { return Swap(m, Mode::chequierID, oldId, newId); });
        return;
    }
    // The operations first: positions stay valid while records are rewritten.
    std::vector<uint32_t> positions;
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
        positions.push_back(position);
    for (uint32_t p : positions) {
        // Each operation is read afresh at its saved position, since op still holds whatever the
        // previous pass left in it.
        ReadOperation(p, op);
        if (SwapOperation(kind, op, oldId, newId))
            ChangeOperation(p, op);
        if (!HasSousOperationField(kind) || op.Get(Operation::sousOpsNbr) <= 0)
            continue;
        // Altered sub-operations are collected with their positions and written after the walk, so
        // that no record is rewritten while GetNextSousOperation is still stepping through them.
        std::vector<std::pair<uint32_t, SousOperation>> changed;
        SousOperation s;
        uint32_t sp = 0;
        for (bool m = GetFirstSousOperation(op, s, sp); m; m = GetNextSousOperation(op, s, sp))
            if (SwapSousOperation(kind, s, oldId, newId))
                changed.emplace_back(sp, s);
        for (auto& [at, record] : changed)
            ChangeSousOperation(p, record, at);
    }
    if (kind == Kind::kDestination) {
        ChangeEach<Mode>(GetModesSet(), [&](Mode& m) {
            return !m.Get(Mode::askForVirement) && Swap(m, Mode::virementID, oldId, newId);
        });
        ChangeEach<OperationAuto>(GetOpAutosSet(), [&](OperationAuto& r) {
            if (!Swap(r, OperationAuto::virement, oldId, newId))
                return false;
            // virementDestID goes with the old destination, so it is reset together with the
            // change; entries whose virement did not match keep theirs.
            r.Set(OperationAuto::virementDestID, int16_t(0));
            return true;
        });
        ChangeEach<OpPredefinie>(GetOpPredsSet(),
                                 [&](OpPredefinie& r) { return Swap(r, OpPredefinie::virement, oldId, newId); });
        return;
    }
    // Titres are referred to by operations alone in this method, so the defaults and the
    // predefined records below need no pass.
    if (kind == Kind::kTitre)
        return;
    QLMCompteDefaultValues defaults;
    GetDefaultValues(defaults);
    if (SwapDefaults(kind, defaults, oldId, newId))
        SetDefaultValues(defaults);
    ChangeEach<OpPredefinie>(GetOpPredsSet(), [&](OpPredefinie& r) { return SwapWithMode(kind, r, oldId, newId); });
    // Predefined sub-operations hold no mode, so their set is not walked for that kind.
    if (kind != Kind::kMode)
        ChangeEach<SousOpPredefinie>(GetSsOpPredsSet(),
                                     [&](SousOpPredefinie& r) { return SwapClassifications(kind, r, oldId, newId); });
    ChangeEach<OperationAuto>(GetOpAutosSet(), [&](OperationAuto& r) { return SwapWithMode(kind, r, oldId, newId); });
    ChangeEach<LibelleTelematique>(GetLibellesSet(),
                                   [&](LibelleTelematique& r) { return SwapWithMode(kind, r, oldId, newId); });
}

// Renaming to a name already borne by another record merges the two. If id 5 takes the name of id
// 8, references to 5 become 8 and record 5 is deleted; 8 keeps its content. A free name just
// changes the label, and the id and its references stay.
void QLMCompte::RenameResource(QLMCompteResourceKind kind, ResID id, ConstStringPtr name)
{
    CPResourceSet* own = GetResourceSet(kind);
    if (!own || !own->HasResource(id))
        return;
    const ResID bearer = own->HasNamedResource(name) ? own->GetIdOfName(name) : 0;
    if (bearer == 0) {
        Str255 copy;
        own->SetResourceName(id, CPCopyPString(name, copy));
        return;
    }
    if (bearer == id)
        return;
    // The order matters: ReplaceResource does nothing once the old id has left the set, so
    // deleting first would leave references to a missing record.
    ReplaceResource(kind, id, bearer);
    own->DeleteResource(id);
}

// Returns the id to use in the other account, since ids are local to each account's sets. A record
// of the same name there is taken as it is, without comparing contents. 0 means no counterpart:
// the id is 0 or unknown, a set is missing, or the name is absent and create is false.
ResID QLMCompte::CopyResourceToCompte(QLMCompteResourceKind kind, ResID id, QLMCompte& other, bool create)
{
    CPResourceSet* own = GetResourceSet(kind);
    CPResourceSet* target = other.GetResourceSet(kind);
    if (id == 0 || !own || !target || !own->HasResource(id))
        return 0;
    Str255 name;
    own->GetResourceName(id, name);
    if (target->HasNamedResource(name))
        return target->GetIdOfName(name);
    if (!create)
        return 0;
    // The record is copied as raw bytes of its stored size, so one path serves every kind without
    // knowing its type.
    std::vector<unsigned char> bytes(own->GetResourceSize(id));
    own->ReadResource(id, bytes.data(), int32_t(bytes.size()));
    // A mode holds ids of this account's chequiers and destinations, which could designate
    // unrelated records in the other account. They are cleared in the copy; bytes beyond
    // sizeof(Mode) are carried over unchanged.
    if (kind == Kind::kMode && bytes.size() >= sizeof(Mode)) {
        Mode mode;
        std::memcpy(&mode, bytes.data(), sizeof(mode));
        ClearModeLinks(mode);
        std::memcpy(bytes.data(), &mode, sizeof(mode));
    }
    const ResID newId = target->NewUniqueId();
    target->AddResource(newId, name, bytes.data(), int32_t(bytes.size()));
    return newId;
}

// Removes what ties a mode to one account: its chequier and destination ids, the two flags that go
// with them, and the card details. Both ways of copying a mode into an account pass through here.
void QLMCompte::ClearModeLinks(Mode& mode)
{
    mode.Set(Mode::chequierID, int16_t(0));
    mode.Set(Mode::askForChequier, uint8_t(0));
    mode.Set(Mode::virementID, int16_t(0));
    mode.Set(Mode::askForVirement, uint8_t(0));
    mode.SetText(Mode::noCarte, std::string_view(""));
    mode.Set(Mode::expirationCarte, CPDate(0));
    mode.SetText(Mode::titulaireCarte, std::string_view(""));
    mode.SetText(Mode::noAppelCarte, std::string_view(""));
}

// Finds or makes the account's counterpart of a group mode and returns its id, or 0. The order is:
// rename the mode still bearing oldName, else use a namesake, else add a copy if create is true.
// The rename happens even when create is false.
ResID QLMCompte::CopyGroupMode(CPResourceSet& groupModes, ResID id, ConstStringPtr oldName, bool create)
{
    CPResourceSet* modes = GetModesSet();
    if (!modes || !groupModes.HasResource(id))
        return 0;
    Str255 name;
    groupModes.GetResourceName(id, name);
    // A namesake of the new name is used as it is: two modes of one name would not be told apart.
    if (oldName && oldName[0] && modes->HasNamedResource(oldName) && !modes->HasNamedResource(name)) {
        // Only the name changes: the mode keeps its id, so operations that refer to it follow the
        // new name without being rewritten.
        const ResID renamed = modes->GetIdOfName(oldName);
        modes->SetResourceName(renamed, name);
        return renamed;
    }
    if (modes->HasNamedResource(name))
        return modes->GetIdOfName(name);
    Mode mode;
    if (!create || !groupModes.TryReadResource(id, &mode, int32_t(sizeof(mode))))
        return 0;
    ClearModeLinks(mode);
    const ResID added = modes->NewUniqueId();
    modes->AddResource(added, name, &mode, int32_t(sizeof(mode)));
    return added;
}

// Turns a destination record into a path that can be compared. False when the set is missing, the
// record cannot be read or the file is not resolved; out is then left untouched.
bool QLMCompte::DestinationPath(ResID id, std::string& out)
{
    CPResourceSet* set = GetTargetsSet();
    CompteTarget record;
    Str255 name;
    CPFileSpec spec;
    if (!set || !set->TryReadResource(id, &record, sizeof(record)) ||
        !ResolveDestination(record, set->GetResourceName(id, name), spec, false))
        return false;
    out = CPFileSpecToUTF8Path(spec);
    return true;
}

bool QLMCompte::HasDuplicateDestinations()
{
    CPResourceSet* set = GetTargetsSet();
    std::set<std::string> paths;
    std::string path;
    // insert reports false in second when the path is already present, which reveals the
    // duplicate. Destinations without a resolved path are passed over, so two of them never count
    // as equal.
    for (int16_t i = 1; set && i <= set->CountResources(); ++i)
        if (DestinationPath(set->GetIdAtIndex(i), path) && !paths.insert(path).second)
            return true;
    return false;
}

// For each path the destination of lowest index survives and takes over the references of the
// later ones. Deletions happen only at indexes above i, so the outer walk is not disturbed.
void QLMCompte::MergeDuplicateDestinations()
{
    CPResourceSet* set = GetTargetsSet();
    if (!set)
        return;
    for (int16_t i = 1; i <= set->CountResources(); ++i) {
        const ResID first = set->GetIdAtIndex(i);
        std::string path, otherPath;
        if (!DestinationPath(first, path))
            continue;
        for (int16_t j = int16_t(i + 1); j <= set->CountResources();) {
            const ResID later = set->GetIdAtIndex(j);
            Str255 name;
            if (DestinationPath(later, otherPath) && otherPath == path) {
                ReplaceResource(Kind::kDestination, later, first);
                // The references are searched again after the replacement, and the record is
                // deleted only if none is found; otherwise it stays in the set.
                if (!IsResourceUsed(Kind::kDestination, later, set->GetResourceName(later, name))) {
                    set->DeleteResource(later);
                    // The next record moves into index j after a deletion, so j must not advance.
                    // With ids 3, 9, 7 where 9 duplicates 3, deleting 9 at index 2 brings 7 to
                    // index 2, and incrementing would skip it.
                    continue;
                }
            }
            ++j;
        }
    }
}
