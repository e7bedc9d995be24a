/*
 * Keeps running totals of operations by category, poste, third party, deal, filter, security and
 * treasury date. An operation is first added whole under its own key, then each sub-operation's
 * share is moved from there to the sub-operation's key. During a silent load, new keys wait in the
 * hash tables of fPending and treasury amounts can wait in fTresorLoad; EndLoadCompte merges both
 * in one pass and broadcasts. Changes that are not silent merge what waits first, go straight into
 * the sorted arrays and send a message each. Code that reads a keyed array has to merge its
 * pending table before.
 */
#include "account/QLMTotaux.h"

#include "account/QLMCompte.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

QLMTotauxKinds QLMTotauxKinds::All()
{
    QLMTotauxKinds k;
    for (bool& b : k.kind)
        b = true;
    return k;
}

// The public codes do not follow the order of the members: code 1 selects member 2, code 2 member
// 0, code 3 member 1, and codes 4 to 9 select the member one below, so 9 gives 8. A code outside 1
// to 9 selects nothing more than the default-constructed object does.
QLMTotauxKinds QLMTotauxKinds::FromCode(int16_t code)
{
    static constexpr int kMembers[] = {2, 0, 1, 3, 4, 5, 6, 7, 8};
    QLMTotauxKinds k;
    if (code >= 1 && code <= 9)
        k.kind[kMembers[code - 1]] = true;
    return k;
}

QLMTotaux::QLMTotaux() = default;

QLMTotaux::~QLMTotaux() { fFiltres.DisposeAll(); }

// ---- Kinds

void QLMTotaux::ClearAll() { Clear(QLMTotauxKinds::All()); }
void QLMTotaux::ClearKind(int16_t code) { Clear(QLMTotauxKinds::FromCode(code)); }
// Recomputing does not empty the keyed arrays or the securities first: a caller that wants fresh
// totals clears the same kinds before, as the TVA setters below do.
void QLMTotaux::RecomputeAll() { RecomputeKinds(QLMTotauxKinds::All()); }
void QLMTotaux::RecomputeKind(int16_t code) { RecomputeKinds(QLMTotauxKinds::FromCode(code)); }

void QLMTotaux::LoadCompteAll(QLMCompte& compte, bool newFiltersOnly)
{
    LoadCompte(compte, QLMTotauxKinds::All(), true, newFiltersOnly);
}

void QLMTotaux::LoadCompteKind(QLMCompte& compte, int16_t code, bool newFiltersOnly)
{
    LoadCompte(compte, QLMTotauxKinds::FromCode(code), true, newFiltersOnly);
}

// A kind's array, its waiting keys and its grand total have to be emptied together: keys left in
// the pending table would bring their old amounts back at the next merge. Postes have no grand
// total.
void QLMTotaux::Clear(const QLMTotauxKinds& kinds)
{
    fLoadDate = {};
    if (kinds[kTotauxCategories]) {
        fCategories.RemoveAllItems();
        PendingOf(&fCategories).Release();
        fCatTotal.Clear();
    }
    if (kinds[kTotauxPostes]) {
        fPostes.RemoveAllItems();
        PendingOf(&fPostes).Release();
    }
    if (kinds[kTotauxFiltres])
        fFiltres.DisposeAll();
    if (kinds[kTotauxTresor]) {
        // The amounts set aside go along with the three cumulations, or the next MergeTresorLoad
        // would pour them into the emptied ones.
        fTresorLoad.Clear();
        for (TresorCumul& cumul : fTresor)
            cumul.RemoveAllItems();
    }
    if (kinds[kTotauxTitres]) {
        fTitres.RemoveAllItems();
        fTitresPeriod = CPPeriod(0, 0);
        fTitresTotal = TitreTotalItem(0);
    }
    if (kinds[kTotauxTiers]) {
        fTiers.RemoveAllItems();
        PendingOf(&fTiers).Release();
        fTiersTotal.Clear();
    }
    if (kinds[kTotauxAffaires]) {
        fAffaires.RemoveAllItems();
        PendingOf(&fAffaires).Release();
        fAffairesTotal.Clear();
    }
    // Sent once whatever the selection, even an empty one, and after the last array is emptied, so
    // that a listener does not see a half-cleared state.
    BroadcastMessage(kQLMTotauxMessage, kTotoCleared, nullptr);
}

void QLMTotaux::RecomputeKinds(const QLMTotauxKinds& kinds)
{
    BeginRecompute(kinds);
    EndRecompute(kinds);
}

// First half of a recomputation: prepares what must exist before operations are added, that is the
// treasury start, the filter items and one item per security. Security items are added to those
// already in fTitres, so that array should be empty on entry.
void QLMTotaux::BeginRecompute(const QLMTotauxKinds& kinds)
{
    fLoadDate = {};
    if (kinds[kTotauxTresor])
        InitTresorStart();
    if (kinds[kTotauxFiltres])
        BuildFilterItems();
    if (kinds[kTotauxTitres]) {
        CPResourceSet* set = GetTitresSet();
        const int16_t count = set ? set->CountResources() : 0;
        // Resource indexes run from 1 to count. A missing set counts as 0, and a security that
        // cannot be read, or that InitTitreTotalItem turns down, gets no item.
        for (int16_t i = 1; i <= count; ++i) {
            const ResID id = set->GetIdAtIndex(i);
            TitreTotalItem item(id);
            Titre titre;
            if (!ReadTitre(id, titre))
                continue;
            if (InitTitreTotalItem(id, titre, item))
                fTitres.AddItem(item);
        }
    }
}

// Second half, to run once the operations are in. The amounts set aside must reach the cumulations
// before Cumulate, which would otherwise run without them; the keys are merged before the last
// message, so that its listeners find complete arrays.
void QLMTotaux::EndRecompute(const QLMTotauxKinds& kinds)
{
    MergeTresorLoad();
    if (kinds[kTotauxTresor])
        for (TresorCumul& cumul : fTresor)
            cumul.Cumulate();
    if (kinds[kTotauxFiltres])
        ResetFilterNewFlags();
    if (kinds[kTotauxTitres])
        BroadcastMessage(kQLMTotauxMessage, kTotoTitresChanged, nullptr);
    MergePendingKeys();
    BroadcastMessage(kQLMTotauxMessage, kTotoRecomputed, nullptr);
}

// Reads the account from its first operation to its last and hands each one over with its
// sub-operations. newFiltersOnly is obeyed by the filters alone: the other kinds selected are
// added in full, so loading the same account twice without a clear counts it twice there.
void QLMTotaux::LoadCompte(QLMCompte& compte, const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly)
{
    Operation op;
    SousOperation sousOp;
    std::vector<SousOperation> sousOps;
    uint32_t position = 0, sousPosition = 0;
    fLoadDate = {};
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        sousOps.clear();
        if (op.Get(Operation::sousOpsNbr) > 0)
            for (bool sub = compte.GetFirstSousOperation(op, sousOp, sousPosition); sub;
                 sub = compte.GetNextSousOperation(op, sousOp, sousPosition))
                sousOps.push_back(sousOp);
        LoadOperation(compte, op, sousOps, kinds, silent, newFiltersOnly);
    }
    EndLoadCompte(compte);
}

// One step of a load, also usable by a caller that reads the operations itself, who must then
// finish with EndLoadCompte. The date is split into year and month once for a run of operations of
// the same date; YearOfMonth reuses the result.
void QLMTotaux::LoadOperation(QLMCompte& compte, const Operation& op, std::span<const SousOperation> sousOps,
                              const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly)
{
    const CPDate date = op.Get(Operation::date);
    if (!fLoadDate.set || fLoadDate.date != date) {
        fLoadDate.date = date;
        CPGetYearAndMonth(date, fLoadDate.year, fLoadDate.month);
        fLoadDate.set = true;
    }
    AddOperation(compte, op, kinds, silent, newFiltersOnly);
    if (sousOps.empty())
        return;
    // The treasury and the securities count an operation whole, so its sub-operations bring them
    // nothing.
    QLMTotauxKinds sousKinds = kinds;
    sousKinds.kind[kTotauxTresor] = sousKinds.kind[kTotauxTitres] = false;
    for (const SousOperation& sousOp : sousOps)
        AddSousOperation(compte, op, sousOp, sousKinds, silent, newFiltersOnly);
}

// Ends a load: drops the cached date and merges what was set aside before telling the listeners.
// It does not call Cumulate on the treasury; EndRecompute does.
void QLMTotaux::EndLoadCompte(QLMCompte& compte)
{
    fLoadDate = {};
    MergePendingKeys();
    MergeTresorLoad();
    BroadcastMessage(kQLMTotauxMessage, kTotoCompteLoaded, &compte);
}

// ---- Hooks

bool QLMTotaux::WithTva(int member) const
{
    // Third parties and deals each have their own switch; the other kinds answer false, so their
    // amounts are asked for without TVA.
    if (member == kTotauxTiers)
        return fTiersWithTva;
    if (member == kTotauxAffaires)
        return fAffairesWithTva;
    return false;
}

// Routes an amount to the method of its kind. A negative amount takes back an earlier one,
// provided status, id, date, month and credit are those it was added with. For postes the id is
// still the category's.
void QLMTotaux::AddByKind(int member, uint8_t status, ResID id, CPDate date, int16_t month, double amount, bool credit,
                          bool silent)
{
    switch (member) {
    case kTotauxCategories: AddCategorieAmount(status, id, date, month, amount, credit, silent); break;
    case kTotauxPostes: AddPosteAmount(status, id, date, month, amount, credit, silent); break;
    case kTotauxTiers: AddTiersAmount(status, id, date, month, amount, credit, silent); break;
    case kTotauxAffaires: AddAffaireAmount(status, id, date, month, amount, credit, silent); break;
    default: break;
    }
}

namespace {

// The kinds totalled by id, year and month, which share AddKeyedAmount. Filters, treasury and
// securities have their own paths and are left out of the loops over this table.
constexpr int kKeyedKinds[] = {kTotauxCategories, kTotauxPostes, kTotauxTiers, kTotauxAffaires};

// Works on operations and sub-operations alike. Postes fall through to the category, from which
// AddPosteAmount finds the poste.
template <class R>
ResID KeyOf(int member, const R& r)
{
    if (member == kTotauxTiers)
        return r.Get(R::tiers);
    if (member == kTotauxAffaires)
        return r.Get(R::affaire);
    return r.Get(R::categorie);
}

} // namespace

// Counts an operation in the bank, real and final cumulations that its status allows: a kOpEngage
// one goes into real and final, not bank. The date is the one GetOperationPointeDate gives, not
// the operation date used for the keyed totals.
void QLMTotaux::AddTresor(const Operation& op, bool remove, bool silent)
{
    const uint8_t status = op.Get(Operation::status);
    // Each cumulation's AddOperation and RemoveOperation, the date and amount read once.
    const CPDate date = GetOperationPointeDate(op);
    const double amount = op.Get(Operation::montant);
    // bank: cleared only; real: committed and cleared; final: every status.
    const bool counts[3] = {status == kOpPointe, status == kOpEngage || status == kOpPointe, true};
    // A silent addition is set aside when amounts already wait there or when the three cumulations
    // are still empty, the case of a first load. Removals never are: they need the amount in
    // place.
    if (!remove && silent &&
        (!fTresorLoad.IsEmpty() || (fTresor[0].GetCount() == 0 && fTresor[1].GetCount() == 0 &&
                                    fTresor[2].GetCount() == 0))) {
        fTresorLoad.Add(date, counts, amount);
        return;
    }
    // What waits has to be in the cumulations before one of them is changed directly, or a removal
    // could look for an amount that is not there yet.
    MergeTresorLoad();
    for (int k = 0; k < 3; ++k) {
        if (!counts[k])
            continue;
        if (remove)
            fTresor[k].RemoveAmount(date, amount);
        else
            fTresor[k].AddAmount(date, silent, amount);
    }
}

void QLMTotaux::MergeTresorLoad()
{
    if (!fTresorLoad.IsEmpty())
        fTresorLoad.MoveInto(fTresor);
}

// Adds the operation's whole amount to each kind selected, under its own key, as if it had no
// sub-operations; AddSousOperation moves their shares out afterwards. The amount is worked out per
// kind because the TVA switch differs.
void QLMTotaux::AddOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds, bool silent,
                             bool newFiltersOnly)
{
    const uint8_t status = op.Get(Operation::status);
    const CPDate date = op.Get(Operation::date);
    const int16_t month = op.Get(Operation::mois);
    const bool credit = IsOperationIncome(op);
    for (int member : kKeyedKinds)
        if (Updates(kinds, member))
            AddByKind(member, status, KeyOf(member, op), date, month, TotalOperationAmount(op, WithTva(member)),
                      credit, silent);
    if (Updates(kinds, kTotauxFiltres))
        AddOperationToFilters(compte, op, silent, newFiltersOnly);
    if (Updates(kinds, kTotauxTresor)) {
        AddTresor(op, false, silent);
        if (!silent)
            BroadcastMessage(kQLMTotauxMessage, kTotoTresorChanged, nullptr);
    }
    if (Updates(kinds, kTotauxTitres) && op.Get(Operation::isATitre))
        AddTitreOperation(compte, op.Get(Operation::titre), GetOperationPointeDate(op), status, credit,
                          op.Get(Operation::quantity), op.Get(Operation::montant), silent);
}

// Mirrors AddOperation with the amounts negated but the credit flag kept, so that a receipt leaves
// the receipts and does not turn into an expense. Sub-operations are not handled here: their
// shares are given back by RemoveSousOperation.
void QLMTotaux::RemoveOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds)
{
    const uint8_t status = op.Get(Operation::status);
    const CPDate date = op.Get(Operation::date);
    const int16_t month = op.Get(Operation::mois);
    const bool credit = IsOperationIncome(op);
    for (int member : kKeyedKinds)
        if (Updates(kinds, member))
            AddByKind(member, status, KeyOf(member, op), date, month, -TotalOperationAmount(op, WithTva(member)),
                      credit, false);
    if (Updates(kinds, kTotauxFiltres))
        RemoveOperationFromFilters(compte, op);
    if (Updates(kinds, kTotauxTresor)) {
        AddTresor(op, true, false);
        BroadcastMessage(kQLMTotauxMessage, kTotoTresorChanged, nullptr);
    }
    if (Updates(kinds, kTotauxTitres) && op.Get(Operation::isATitre))
        AddTitreOperation(compte, op.Get(Operation::titre), GetOperationPointeDate(op), status, credit,
                          -op.Get(Operation::quantity), -op.Get(Operation::montant), false);
}

void QLMTotaux::ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp,
                                 const QLMTotauxKinds& kinds)
{
    // The sub-operations' amounts are totalled under their operation's status
    // and year, and filters match them against their operation: when the
    // operation has sub-operations they are given back under the old record
    // and moved out again under the new one, so that nothing stays behind.
    std::vector<SousOperation> sousOps;
    // Either record may be the one that counts sub-operations, so both are tested. They are read
    // through newOp and used for both sides, which supposes that they did not change themselves;
    // for that case there is ReplaceSousOperation.
    if (oldOp.Get(Operation::sousOpsNbr) > 0 || newOp.Get(Operation::sousOpsNbr) > 0) {
        SousOperation s;
        uint32_t position = 0;
        for (bool more = compte.GetFirstSousOperation(newOp, s, position); more;
             more = compte.GetNextSousOperation(newOp, s, position))
            sousOps.push_back(s);
    }
    // The steps undo and redo in mirror order: shares back to the old key, old amount out, new
    // amount in, shares out of the new key. Each step sends its messages, so a listener can see
    // totals in between.
    for (int member : kKeyedKinds) {
        if (!Updates(kinds, member))
            continue;
        const bool tva = WithTva(member);
        for (const SousOperation& s : sousOps)
            MoveSousOperation(member, oldOp, s, -1.0, false);
        AddByKind(member, oldOp.Get(Operation::status), KeyOf(member, oldOp), oldOp.Get(Operation::date),
                  oldOp.Get(Operation::mois), -TotalOperationAmount(oldOp, tva), IsOperationIncome(oldOp), false);
        AddByKind(member, newOp.Get(Operation::status), KeyOf(member, newOp), newOp.Get(Operation::date),
                  newOp.Get(Operation::mois), TotalOperationAmount(newOp, tva), IsOperationIncome(newOp), false);
        for (const SousOperation& s : sousOps)
            MoveSousOperation(member, newOp, s, 1.0, false);
    }
    // Sub-operations leave the filters before their operation and come back after it, each time
    // matched against the record they belong to.
    if (Updates(kinds, kTotauxFiltres)) {
        for (const SousOperation& s : sousOps)
            RemoveSousOperationFromFilters(compte, oldOp, s);
        RemoveOperationFromFilters(compte, oldOp);
        AddOperationToFilters(compte, newOp, false, false);
        for (const SousOperation& s : sousOps)
            AddSousOperationToFilters(compte, newOp, s, false, false);
    }
    // The old amount is taken out and the new one put in before a single message is sent for the
    // two.
    if (Updates(kinds, kTotauxTresor)) {
        AddTresor(oldOp, true, false);
        AddTresor(newOp, false, false);
        BroadcastMessage(kQLMTotauxMessage, kTotoTresorChanged, nullptr);
    }
    // Each record is tested on its own, since the edit may have turned an ordinary operation into
    // a securities one or the reverse.
    if (Updates(kinds, kTotauxTitres)) {
        if (oldOp.Get(Operation::isATitre))
            AddTitreOperation(compte, oldOp.Get(Operation::titre), GetOperationPointeDate(oldOp),
                              oldOp.Get(Operation::status), IsOperationIncome(oldOp), -oldOp.Get(Operation::quantity),
                              -oldOp.Get(Operation::montant), false);
        if (newOp.Get(Operation::isATitre))
            AddTitreOperation(compte, newOp.Get(Operation::titre), GetOperationPointeDate(newOp),
                              newOp.Get(Operation::status), IsOperationIncome(newOp), newOp.Get(Operation::quantity),
                              newOp.Get(Operation::montant), false);
    }
}

// Moves a sub-operation's share between the operation's key and its own; sign 1.0 moves it out,
// -1.0 gives it back. With an operation of 100 on category A and a share of 30 on category B,
// AddOperation puts 100 on A, then this adds -30 to A and 30 to B, leaving 70 and 30. Status and
// date come from the operation on both sides, while the month and the credit flag are each side's
// own.
void QLMTotaux::MoveSousOperation(int member, const Operation& op, const SousOperation& sousOp, double sign,
                                  bool silent)
{
    const double amount = sign * TotalSousOperationAmount(sousOp, WithTva(member));
    const uint8_t status = op.Get(Operation::status);
    const CPDate date = op.Get(Operation::date);
    AddByKind(member, status, KeyOf(member, op), date, op.Get(Operation::mois), -amount, IsOperationIncome(op), silent);
    AddByKind(member, status, KeyOf(member, sousOp), date, sousOp.Get(SousOperation::mois), amount,
              IsSousOperationIncome(sousOp), silent);
}

// The operation must have been added already, since its key gives up the share. The treasury and
// securities flags of kinds are not looked at.
void QLMTotaux::AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                 const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly)
{
    for (int member : kKeyedKinds)
        if (Updates(kinds, member))
            MoveSousOperation(member, op, sousOp, 1.0, silent);
    if (Updates(kinds, kTotauxFiltres))
        AddSousOperationToFilters(compte, op, sousOp, silent, newFiltersOnly);
}

// Here op has to be the record as it was when the share was moved out: with another status, date
// or key the amounts would be taken from the wrong totals.
void QLMTotaux::RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                    const QLMTotauxKinds& kinds)
{
    for (int member : kKeyedKinds)
        if (Updates(kinds, member))
            MoveSousOperation(member, op, sousOp, -1.0, false);
    if (Updates(kinds, kTotauxFiltres))
        RemoveSousOperationFromFilters(compte, op, sousOp);
}

void QLMTotaux::ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                                     const SousOperation& newSousOp, const QLMTotauxKinds& kinds)
{
    for (int member : kKeyedKinds) {
        if (!Updates(kinds, member))
            continue;
        MoveSousOperation(member, op, oldSousOp, -1.0, false);
        MoveSousOperation(member, op, newSousOp, 1.0, false);
    }
    if (Updates(kinds, kTotauxFiltres)) {
        RemoveSousOperationFromFilters(compte, op, oldSousOp);
        AddSousOperationToFilters(compte, op, newSousOp, false, false);
    }
}

// ---- Categories, postes, third parties, deals

namespace {

// In the order of CompareIdTimeTotalItems: the signed id, the year, the month.
uint64_t PackedKey(uint16_t month, uint16_t year, ResID id)
{
    // Flipping the top bit of the id makes the unsigned order of the keys match the signed order
    // of the ids: -1 becomes 0x7FFF and 0 becomes 0x8000, so -1 sorts first. The month takes bits
    // 0 to 15, the year 16 to 31 and the id 32 to 47.
    return (uint64_t(uint16_t(id) ^ 0x8000u) << 32) | (uint64_t(year) << 16) | month;
}

// Undoes PackedKey; the casts to 16 bits cut each part out. The key must come without the kTaken
// mark. The waiting amounts are already laid out as in the record, hence the plain copy.
template <class Item>
Item UnpackedItem(uint64_t key, const unsigned char* amounts)
{
    Item item(uint16_t(key), uint16_t(key >> 16), ResID(uint16_t(key >> 32) ^ 0x8000u));
    std::memcpy(item.Bytes() + Item::montant.offset, amounts, sizeof(ExtMontantSet));
    return item;
}

bool KeyedItemBefore(const QLMIdTimeTotalItem& a, const QLMIdTimeTotalItem& b)
{
    return CompareIdTimeTotalItems(a, b) < 0;
}

// The low bits of a product depend only on the low bits of the key, here the month, so the slot is
// taken from bits 32 and up, where year and id count too. The mask is the table size minus one,
// which works because sizes are powers of two.
size_t SlotOf(uint64_t key, size_t mask)
{
    const uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return size_t(h >> 32) & mask;
}

} // namespace

// Kept from one load to the next: each account opened would otherwise take its
// keys' tables from memory never touched, a page fault every 4 KB.
struct QLMTotaux::PendingKeys::Spare {
    // One slot index serves both keys and amounts, so the two are swapped together. sorted is
    // scratch space for MergeInto, kept for its capacity.
    std::vector<uint64_t> keys;
    std::unique_ptr<Amounts[]> amounts;
    std::vector<std::pair<uint64_t, uint32_t>> sorted;
};

QLMTotaux::PendingKeys::Spare& QLMTotaux::PendingKeys::SpareStorage()
{
    // One spare per thread, shared by the objects used on that thread, so no lock is needed. What
    // is in it has no meaning between two uses.
    thread_local Spare spare;
    return spare;
}

// Returns the amounts waiting under the key, or null. The pointer holds until the next Add, which
// may move the table, or until Release.
unsigned char* QLMTotaux::PendingKeys::Find(uint64_t key)
{
    // Has to come first: an empty table may have no slots at all, and the mask of size 0 would
    // wrap around.
    if (count == 0)
        return nullptr;
    const size_t mask = keys.size() - 1;
    key |= kTaken;
    // Linear probing from the key's slot, wrapping at the end. A zero key marks a free slot, and
    // Add keeps at least half of them free, so the search ends.
    for (size_t s = SlotOf(key, mask);; s = (s + 1) & mask) {
        if (keys[s] == key)
            return amounts[s].bytes;
        if (keys[s] == 0)
            return nullptr;
    }
}

// Takes a slot for a key that must not be in the table yet: there is no check, and a second Add
// would leave two entries for one key. The returned amounts are zero.
unsigned char* QLMTotaux::PendingKeys::Add(uint64_t key)
{
    // Marks the stored key as taken, since a packed key can itself be 0: id -32768 with year 0 and
    // month 0. Find and Add hash the marked form, so both start from the same slot.
    key |= kTaken;
    // Keeps the table at most half full: 64 slots take 32 keys, and the 33rd, as 33 * 2 > 64, asks
    // for 128.
    if ((count + 1) * 2 > keys.size()) {
        const size_t wanted = std::max<size_t>(64, keys.size() * 2);
        std::vector<uint64_t> oldKeys;
        std::unique_ptr<Amounts[]> oldAmounts;
        oldKeys.swap(keys);
        oldAmounts.swap(amounts);
        Spare& spare = SpareStorage();
        if (spare.amounts && spare.keys.capacity() >= wanted) {
            // The spare's whole capacity: a power of two, as every size here.
            keys.swap(spare.keys);
            amounts.swap(spare.amounts);
            // Writes zeros over the keys left from the spare's last use, which would otherwise
            // pass for taken slots.
            keys.assign(keys.capacity(), 0);
        } else {
            keys.assign(wanted, 0);
            // The amounts are left uninitialised: a slot's bytes are set when a key takes it, by
            // the copy just below or by the memset at the end.
            amounts = std::make_unique_for_overwrite<Amounts[]>(wanted);
        }
        const size_t mask = keys.size() - 1;
        // A slot depends on the mask, so each key has to be placed anew; copying the table as it
        // stood would make keys impossible to find.
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] == 0)
                continue;
            size_t s = SlotOf(oldKeys[i], mask);
            while (keys[s] != 0)
                s = (s + 1) & mask;
            keys[s] = oldKeys[i];
            amounts[s] = oldAmounts[i];
        }
    }
    const size_t mask = keys.size() - 1;
    size_t s = SlotOf(key, mask);
    while (keys[s] != 0)
        s = (s + 1) & mask;
    keys[s] = key;
    ++count;
    std::memset(amounts[s].bytes, 0, sizeof amounts[s].bytes);
    return amounts[s].bytes;
}

// Lists the keys in the order of the sorted arrays, without the mark, each with the slot where its
// amounts lie. The table itself is unchanged.
void QLMTotaux::PendingKeys::Sort(std::vector<std::pair<uint64_t, uint32_t>>& out) const
{
    out.clear();
    for (size_t s = 0; s < keys.size(); ++s)
        if (keys[s] != 0)
            out.emplace_back(keys[s] & ~kTaken, uint32_t(s));
    // The keys are unique: the order of the keys alone.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Empties the table and leaves the larger of its storage and the spare's for the next load; the
// other set of amounts is freed. Pointers from Find and Add end here.
void QLMTotaux::PendingKeys::Release()
{
    Spare& spare = SpareStorage();
    if (amounts && (!spare.amounts || spare.keys.capacity() < keys.capacity())) {
        spare.keys.swap(keys);
        spare.amounts.swap(amounts);
    }
    keys.clear();
    amounts.reset();
    count = 0;
}

// Finds the table by the address of the array it belongs to. An address other than the first three
// gets the last table, that of fAffaires.
QLMTotaux::PendingKeys& QLMTotaux::PendingOf(const void* array) const
{
    if (array == &fCategories)
        return fPending[0];
    if (array == &fPostes)
        return fPending[1];
    if (array == &fTiers)
        return fPending[2];
    return fPending[3];
}

// Brings the waiting keys into their array, which must be sorted. With A, C, E in the array and B,
// D waiting, the count goes to 5; D moves E to the last place and settles before it, then B moves
// C up and settles, and A never moves. Going from the back, no item is overwritten before it has
// been moved.
template <class Item>
void QLMTotaux::MergeInto(CPEncodableArray_T<Item>& array, PendingKeys& pending)
{
    if (pending.count == 0)
        return;
    // The pending keys are none of the array's: one sort of them, one merge
    // from the back, in the array's own storage.
    std::vector<std::pair<uint64_t, uint32_t>>& sorted = PendingKeys::SpareStorage().sorted;
    pending.Sort(sorted);
    const size_t kept = array.GetCount();
    array.SetCount(uint32_t(kept + sorted.size()));
    // The merge steps through raw bytes and compares through the base type, so an item type must
    // add no field of its own.
    static_assert(sizeof(Item) == sizeof(QLMIdTimeTotalItem));
    // Taken after SetCount, since resizing may move the array's memory.
    unsigned char* base = reinterpret_cast<unsigned char*>(*array.GetHandle());
    const auto at = [base](size_t index) { return base + index * sizeof(Item); };
    size_t old = kept, out = kept + sorted.size();
    Item item, fresh;
    for (size_t next = sorted.size(); next-- > 0;) {
        const auto [key, slot] = sorted[next];
        fresh = UnpackedItem<Item>(key, pending.amounts[slot].bytes);
        for (; old > 0; --old) {
            std::memcpy(item.Bytes(), at(old - 1), sizeof(Item));
            if (!KeyedItemBefore(fresh, item))
                break;
            std::memcpy(at(--out), item.Bytes(), sizeof(Item));
        }
        std::memcpy(at(--out), fresh.Bytes(), sizeof(Item));
    }
    // Only now: the loop reads the amounts from the table's slots until its last turn.
    pending.Release();
}

template <class Item>
void QLMTotaux::MergeKind(CPEncodableArray_T<Item>& array) const
{
    MergeInto(array, PendingOf(&array));
}

// Can be const because merging changes where amounts are held, not what the totals are.
void QLMTotaux::MergePendingKeys() const
{
    MergeKind(fCategories);
    MergeKind(fPostes);
    MergeKind(fTiers);
    MergeKind(fAffaires);
}

// The reference shows the array as merged now; keys set aside by later silent additions enter it
// at the next merge.
const CatTotalArray& QLMTotaux::GetCategorieItems() const
{
    MergeKind(fCategories);
    return fCategories;
}

const TiersTotalArray& QLMTotaux::GetTiersItems() const
{
    MergeKind(fTiers);
    return fTiers;
}

const AffaireTotalArray& QLMTotaux::GetAffaireItems() const
{
    MergeKind(fAffaires);
    return fAffaires;
}

// An operation stores its month without a year, which is deduced from the date. During a load the
// year and month already split from that date are reused; any other date takes the full path.
int16_t QLMTotaux::YearOfMonth(int16_t month, CPDate date) const
{
    if (fLoadDate.set && fLoadDate.date == date)
        return YearOfNearestMonthOf(month, fLoadDate.year, fLoadDate.month);
    return YearOfNearestMonth(month, date);
}

// Adds an amount to one key, creating it if need be. The rule kept throughout is that a key is
// either in the sorted array or in the pending table, not in both. grandTotal may be null, as for
// postes.
template <class Item>
void QLMTotaux::AddKeyedAmount(CPEncodableArray_T<Item>& array, ExtMontantSet* grandTotal, int32_t message,
                               uint8_t status, ResID id, CPDate date, int16_t month, double amount, bool credit,
                               bool silent)
{
    const uint16_t year = uint16_t(YearOfMonth(month, date));
    // A zero amount creates no key and sends no message.
    if (amount == 0.0)
        return;
    const uint64_t packed = PackedKey(uint16_t(month), year, id);
    PendingKeys& pending = PendingOf(&array);
    // A key waiting aside takes its amounts there, in the order they come, as it would in the array.
    if (silent) {
        if (unsigned char* waiting = pending.Find(packed)) {
            AddToItemAmounts(waiting, status, credit, amount);
            if (grandTotal)
                AddToExtMontantSet(*grandTotal, status, credit, amount);
            return;
        }
    }
    // A change that is not silent merges first: if its key were waiting aside, the search below
    // would miss it and insert it a second time.
    if (!silent)
        MergeInto(array, pending);
    const Item key(uint16_t(month), year, id);
    uint32_t index = 0;
    bool found = false;
    if (array.SearchSorted(key, nullptr, &CompareKeyedTotalItems<Item>, &index, &found) && found) {
        Item item;
        array.GetItem(index, item);
        ExtMontantSet amounts = item.Get(Item::montant);
        AddToExtMontantSet(amounts, status, credit, amount);
        item.Set(Item::montant, amounts);
        array.SetItem(index, item);
    } else {
        // InsertSorted would shift the end of the array for each new key of a load; set aside, the
        // keys cost one merge at the end.
        if (silent) {
            AddToItemAmounts(pending.Add(packed), status, credit, amount);
        } else {
            Item item = key;
            ExtMontantSet amounts;
            AddToExtMontantSet(amounts, status, credit, amount);
            item.Set(Item::montant, amounts);
            array.InsertSorted(item, nullptr, &CompareKeyedTotalItems<Item>);
        }
    }
    if (grandTotal)
        AddToExtMontantSet(*grandTotal, status, credit, amount);
    // Sent after the item and the grand total are up to date. The message points to a local key,
    // so a listener that needs it later has to copy it.
    if (!silent) {
        QLMTotalKey k = key.Key();
        BroadcastMessage(kQLMTotauxMessage, message, &k);
    }
}

void QLMTotaux::AddCategorieAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount,
                                   bool credit, bool silent)
{
    AddKeyedAmount(fCategories, &fCatTotal, kTotoCategorieChanged, status, categorie, date, month, amount, credit,
                   silent);
}

// The answer false means that the category has no poste, and AddPosteAmount then drops the amount.
bool QLMTotaux::FindPosteOfCategorie(ResID, ResID&) { return false; }

// Receives a category and totals under its poste. Without a set of postes, or without a poste for
// the category, the amount is counted nowhere among the postes.
void QLMTotaux::AddPosteAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount,
                               bool credit, bool silent)
{
    ResID poste = 0;
    if (!GetPostesSet() || !FindPosteOfCategorie(categorie, poste))
        return;
    AddKeyedAmount(fPostes, nullptr, kTotoPosteChanged, status, poste, date, month, amount, credit, silent);
}

void QLMTotaux::AddTiersAmount(uint8_t status, ResID tiers, CPDate date, int16_t month, double amount, bool credit,
                               bool silent)
{
    AddKeyedAmount(fTiers, &fTiersTotal, kTotoTiersChanged, status, tiers, date, month, amount, credit, silent);
}

void QLMTotaux::AddAffaireAmount(uint8_t status, ResID affaire, CPDate date, int16_t month, double amount,
                                 bool credit, bool silent)
{
    AddKeyedAmount(fAffaires, &fAffairesTotal, kTotoAffaireChanged, status, affaire, date, month, amount, credit,
                   silent);
}

namespace {

// An item goes when each of its six amounts is near zero (an expense and a
// receipt that add up to zero both stay), or when its record is gone.
template <class Item>
void PurgeKeyedArray(CPEncodableArray_T<Item>& array, CPResourceSet* set)
{
    Item item;
    // The index moves on only when the item stays, as a removal brings the next item to the same
    // index. Id 0 stands for no record and is not looked up in the set; without a set, each item
    // with another id goes.
    for (uint32_t i = 1; i <= array.GetCount();) {
        array.GetItem(i, item);
        const ResID id = item.Get(Item::id);
        if (IsExtMontantSetZero(item.Get(Item::montant)) || (id != 0 && (!set || !set->HasResource(id))))
            array.RemoveItemAt(i);
        else
            ++i;
    }
}

} // namespace

// Merges before purging, so that waiting keys of a deleted record go as well. If the kind was off,
// turning it on empties it and there is nothing to purge. The three purges below work the same
// way.
void QLMTotaux::PurgeCategories()
{
    if (!fEnabled[kTotauxCategories])
        EnableCategories();
    MergeKind(fCategories);
    PurgeKeyedArray(fCategories, GetCategoriesSet());
}

void QLMTotaux::PurgePostes()
{
    if (!fEnabled[kTotauxPostes])
        EnablePostes();
    MergeKind(fPostes);
    PurgeKeyedArray(fPostes, GetPostesSet());
}

void QLMTotaux::PurgeTiers()
{
    if (!fEnabled[kTotauxTiers])
        EnableTiers();
    MergeKind(fTiers);
    PurgeKeyedArray(fTiers, GetTiersSet());
}

void QLMTotaux::PurgeAffaires()
{
    if (!fEnabled[kTotauxAffaires])
        EnableAffaires();
    MergeKind(fAffaires);
    PurgeKeyedArray(fAffaires, GetAffairesSet());
}

// Starts the kind from empty and gathers nothing here. The flag is set before ClearKind sends its
// message, so a listener already finds the kind on.
void QLMTotaux::EnableCategories()
{
    fEnabled[kTotauxCategories] = true;
    ClearKind(kKindCategories);
}

void QLMTotaux::EnablePostes()
{
    fEnabled[kTotauxPostes] = true;
    ClearKind(kKindPostes);
}

void QLMTotaux::EnableTiers()
{
    fEnabled[kTotauxTiers] = true;
    ClearKind(kKindTiers);
}

void QLMTotaux::EnableAffaires()
{
    fEnabled[kTotauxAffaires] = true;
    ClearKind(kKindAffaires);
}

void QLMTotaux::EnableFilters()
{
    fEnabled[kTotauxFiltres] = true;
    ClearKind(kKindFiltres);
}

// Clearing this kind also drops the treasury amounts set aside by a load.
void QLMTotaux::EnableTreasury()
{
    fEnabled[kTotauxTresor] = true;
    ClearKind(kKindTresor);
}

// The first question about a kind turns it on. The merge is needed because GetKeyedTotal is given
// only the sorted array; asked in the middle of a load, it brings in the keys that wait so far.
void QLMTotaux::GetCategorieTotal(ResID categorie, uint16_t month, uint16_t year, ExtMontantSet& out)
{
    if (!fEnabled[kTotauxCategories])
        EnableCategories();
    MergeKind(fCategories);
    GetKeyedTotal(fCategories, categorie, month, year, out);
}

void QLMTotaux::GetPosteTotal(ResID poste, uint16_t month, uint16_t year, ExtMontantSet& out)
{
    if (!fEnabled[kTotauxPostes])
        EnablePostes();
    MergeKind(fPostes);
    GetKeyedTotal(fPostes, poste, month, year, out);
}

void QLMTotaux::GetTiersTotal(ResID tiers, uint16_t month, uint16_t year, ExtMontantSet& out)
{
    if (!fEnabled[kTotauxTiers])
        EnableTiers();
    MergeKind(fTiers);
    GetKeyedTotal(fTiers, tiers, month, year, out);
}

void QLMTotaux::GetAffaireTotal(ResID affaire, uint16_t month, uint16_t year, ExtMontantSet& out)
{
    if (!fEnabled[kTotauxAffaires])
        EnableAffaires();
    MergeKind(fAffaires);
    GetKeyedTotal(fAffaires, affaire, month, year, out);
}

// Same preparation as for a single month: without the merge, months whose keys still wait would be
// missing from both out and total.
void QLMTotaux::GetCategorieTotalsByMonth(ResID categorie, uint16_t firstMonth, uint16_t firstYear,
                                          uint16_t lastMonth, uint16_t lastYear, CPArray_T<CatTotalItem>& out,
                                          ExtMontantSet& total)
{
    if (!fEnabled[kTotauxCategories])
        EnableCategories();
    MergeKind(fCategories);
    GetKeyedByMonth(fCategories, categorie, firstMonth, firstYear, lastMonth, lastYear, out, total);
}

void QLMTotaux::GetPosteTotalsByMonth(ResID poste, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                      uint16_t lastYear, CPArray_T<PosteTotalItem>& out, ExtMontantSet& total)
{
    if (!fEnabled[kTotauxPostes])
        EnablePostes();
    MergeKind(fPostes);
    GetKeyedByMonth(fPostes, poste, firstMonth, firstYear, lastMonth, lastYear, out, total);
}

void QLMTotaux::GetTiersTotalsByMonth(ResID tiers, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                      uint16_t lastYear, CPArray_T<TiersTotalItem>& out, ExtMontantSet& total)
{
    if (!fEnabled[kTotauxTiers])
        EnableTiers();
    MergeKind(fTiers);
    GetKeyedByMonth(fTiers, tiers, firstMonth, firstYear, lastMonth, lastYear, out, total);
}

void QLMTotaux::GetAffaireTotalsByMonth(ResID affaire, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                        uint16_t lastYear, CPArray_T<AffaireTotalItem>& out, ExtMontantSet& total)
{
    if (!fEnabled[kTotauxAffaires])
        EnableAffaires();
    MergeKind(fAffaires);
    GetKeyedByMonth(fAffaires, affaire, firstMonth, firstYear, lastMonth, lastYear, out, total);
}

// The items hold sums in which the TVA can no longer be told apart, so a change of flag means
// starting again. The clear comes first because amounts gathered again add to what is there.
void QLMTotaux::SetTiersAmountsIncludeTVA(bool flag)
{
    if (flag == fTiersWithTva)
        return;
    fTiersWithTva = flag;
    // Not gathered yet: they will be, with the flag.
    if (!fEnabled[kTotauxTiers])
        return;
    ClearKind(kKindTiers);
    RecomputeKind(kKindTiers);
}

// While deals are off, only the flag is kept, and it applies once they are gathered.
void QLMTotaux::SetAffairesAmountsIncludeTVA(bool flag)
{
    if (flag == fAffairesWithTva)
        return;
    fAffairesWithTva = flag;
    if (!fEnabled[kTotauxAffaires])
        return;
    ClearKind(kKindAffaires);
    RecomputeKind(kKindAffaires);
}

// ---- Messages of the owner's sets

void QLMTotaux::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code != kCPResourceMessage || !broadcaster)
        return;
    // Compares both pointers as CPBroadcaster, because the base part of a set may lie at another
    // address than the set itself. A set the owner does not have matches nothing.
    auto is = [broadcaster](CPResourceSet* set) { return set && static_cast<CPBroadcaster*>(set) == broadcaster; };
    // Added and rewritten filters need the id in data and are ignored without it; a deletion does
    // not, as the purge goes through them all.
    if (is(GetFiltersSet())) {
        if (subCode == kRsrcMsgAdded && data)
            AddFiltre(*static_cast<ResID*>(data));
        else if (subCode == kRsrcMsgWritten && data)
            ReplaceFiltre(*static_cast<ResID*>(data));
        else if (subCode == kRsrcMsgDeleted)
            PurgeFiltres();
    } else if (is(GetCategoriesSet())) {
        // Postes are totalled through the category of each operation, and their items do not keep
        // it. When the categories' index changes, the amounts cannot be moved to another poste, so
        // the kind is emptied, provided it was on.
        if (subCode == kRsrcMsgIndexEnd && fEnabled[kTotauxPostes])
            EnablePostes();
        else if (subCode == kRsrcMsgDeleted)
            PurgeCategories();
    } else if (is(GetPostesSet())) {
        if (subCode == kRsrcMsgDeleted)
            PurgePostes();
    } else if (is(GetTitresSet())) {
        // Gathered again from every security: once for a whole run of changes.
        if (fTitresRun.ActsOn(subCode) && fEnabled[kTotauxTitres])
            SetTitresPeriod(CPPeriod(0, 0));
    } else if (is(GetTiersSet())) {
        if (subCode == kRsrcMsgDeleted)
            PurgeTiers();
    } else if (is(GetAffairesSet())) {
        if (subCode == kRsrcMsgDeleted)
            PurgeAffaires();
    }
}
