// The group's totals: opening, messages, the accounts' records converted and
// keyed by the group's ids, the kinds and the accounts' events.
#include "group/QLMUserTotaux.h"

#include "account/QLMCompte.h"
#include "account/QLMOperationMessageSink.h"
#include "core/CPAlerts.h"
#include "core/CPMoney.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTitresSet.h"
#include "storage/CPResourceSet.h"

#include <algorithm>

namespace {

// One account's operation messages handed to the totals with its kinds.
class UserTotauxSink : public QLMOperationMessageSink {
public:
    // Made for a single message: the totals and the account are only referred to, while the kinds
    // are copied.
    UserTotauxSink(QLMUserTotaux& totaux, QLMCompte& compte, const QLMTotauxKinds& kinds)
        : fTotaux(totaux), fCompte(compte), fKinds(kinds)
    {
    }
    void OperationAdded(const Operation& op) override { fTotaux.AddOperation(fCompte, op, fKinds, false, false); }
    // A change needs both records, as the old amounts are taken out under the old one before the
    // new ones are added.
    void OperationChanged(const Operation& oldOp, const Operation& newOp) override
    {
        fTotaux.ReplaceOperation(fCompte, oldOp, newOp, fKinds);
    }
    void OperationDeleted(const Operation& op) override { fTotaux.RemoveOperation(fCompte, op, fKinds); }
    void SousOperationAdded(const Operation& op, const SousOperation& sousOp) override
    {
        fTotaux.AddSousOperation(fCompte, op, sousOp, fKinds, false, false);
    }
    void SousOperationChanged(const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override
    {
        fTotaux.ReplaceSousOperation(fCompte, op, oldSousOp, newSousOp, fKinds);
    }
    void SousOperationDeleted(const Operation& op, const SousOperation& sousOp) override
    {
        fTotaux.RemoveSousOperation(fCompte, op, sousOp, fKinds);
    }

private:
    QLMUserTotaux& fTotaux;
    QLMCompte& fCompte;
    QLMTotauxKinds fKinds;
};

// The set is brought to its broadcaster base before the comparison, so that both sides are the
// same kind of pointer. A null set matches nothing.
bool IsSet(CPResourceSet* set, CPBroadcaster* broadcaster)
{
    return set && static_cast<CPBroadcaster*>(set) == broadcaster;
}

// The name of an id of a set (256 bytes); false when it has none.
bool NameOfId(CPResourceSet& set, ResID id, StringPtr out)
{
    // Emptied first, so that on failure the caller finds an empty name and not the previous one.
    out[0] = 0;
    return set.HasResource(id) && set.GetResourceName(id, out) && out[0] > 0;
}

// Reads the sub-operations into a list of their own, which lets ReplaceOperation go through them
// twice. An operation that counts none is not looked up.
std::vector<SousOperation> SousOperationsOf(QLMCompte& compte, const Operation& op)
{
    std::vector<SousOperation> out;
    if (op.Get(Operation::sousOpsNbr) <= 0)
        return out;
    SousOperation s;
    uint32_t position = 0;
    for (bool more = compte.GetFirstSousOperation(op, s, position); more;
         more = compte.GetNextSousOperation(op, s, position))
        out.push_back(s);
    return out;
}

} // namespace

// Only the group is kept here; the sets and the listening wait for Open.
QLMUserTotaux::QLMUserTotaux(QLMUserPreferences& group) : fGroup(group) {}

// The broadcasters unhook themselves when they go first.
QLMUserTotaux::~QLMUserTotaux() = default;

// Compares addresses only and never follows the pointer given, so it can be asked about a set that
// may already be gone. The array counts from 1.
bool QLMUserTotaux::ListensTo(const CPBroadcaster* broadcaster) const
{
    const CPObjectArray_T<CPBroadcaster>& all = GetBroadcasters();
    for (uint32_t i = 1, n = all.GetCount(); i <= n; ++i)
        if (all.GetObject(i) == broadcaster)
            return true;
    return false;
}

void QLMUserTotaux::Open()
{
    // A second call changes nothing until the group's closing message resets the flag.
    if (fOpened)
        return;
    fOpened = true;
    fRudavarSet = fGroup.GetRudavarSet();
    fDevisesSet = fGroup.GetDevisesSet();
    fCategoriesSet = fGroup.GetCategoriesSet();
    fAffectationsSet = fGroup.GetAffectationsSet();
    fModesSet = fGroup.GetModesSet();
    fFiltersSet = fGroup.GetFiltersSet();
    fFilterSetsSet = fGroup.GetFiltersSetsSet();
    fTitresSet = fGroup.GetTitresSet();
    fPostesSet = fGroup.GetPostesSet();
    fTiersSet = fGroup.GetTiersSet();
    fAffairesSet = fGroup.GetAffairesSet();
    fArticlesSet = fGroup.GetArticlesSet();
    fTauxTVASet = fGroup.GetTauxTVASet();
    // Rebuilt before the totals listen to it below, so these additions do not come back as
    // messages.
    if (QLMUserTitresSet* titres = fGroup.GetTitresSet())
        titres->Rebuild();
    fGroup.AddListener(this, true);
    // A group may lack some of these lists; the missing ones are skipped here and tested again
    // where they are used.
    for (CPResourceSet* set : {fDevisesSet, fCategoriesSet, fAffectationsSet, fPostesSet, fTitresSet, fFiltersSet,
                               fTiersSet, fAffairesSet, fArticlesSet})
        if (set)
            set->AddListener(this, true);
}

// ---------------------------------------------------------------------------
// The accounts' ids

QLMUserTotaux::CompteIds& QLMUserTotaux::IdsOf(QLMCompte& compte)
{
    // Keyed by the account's address. An account seen for the first time gets an empty slot here,
    // filled just below.
    std::unique_ptr<CompteIds>& slot = fIds[&compte];
    if (!slot)
        slot = std::make_unique<CompteIds>();
    // Entries of an account gone without closing are those of another now.
    for (CPResourceSet* set : slot->sets)
        if (!ListensTo(set)) {
            // Starting afresh drops the old set pointers, which must not be used again, together
            // with the ids mapped from them.
            slot = std::make_unique<CompteIds>();
            break;
        }
    // Mapped only when needed, so several invalidations in a row cost a single new mapping.
    if (!slot->built)
        BuildIds(compte, *slot);
    return *slot;
}

// Accounts and group number their lists separately, and only the names link them. An account's id
// 12 whose name has id 3 in the group gives 12 to 3; a name the group lacks gives 12 to 0.
void QLMUserTotaux::BuildIds(QLMCompte& compte, CompteIds& ids)
{
    ids.categories.clear();
    ids.tiers.clear();
    ids.affaires.clear();
    // Marked before the work below, as each list is gone through once and needs no second pass.
    ids.built = true;
    struct Side {
        CPResourceSet* own;
        CPResourceSet* group;
        std::unordered_map<ResID, ResID>& map;
    };
    const Side sides[] = {{compte.GetCategoriesSet(), fCategoriesSet, ids.categories},
                          {compte.GetTiersSet(), fTiersSet, ids.tiers},
                          {compte.GetAffairesSet(), fAffairesSet, ids.affaires}};
    Str255 name;
    for (const Side& side : sides) {
        if (!side.own)
            continue;
        // The map is built anew several times over an account's life, but its list is listened to
        // and remembered only once.
        if (std::find(ids.sets.begin(), ids.sets.end(), side.own) == ids.sets.end()) {
            side.own->AddListener(this, true);
            ids.sets.push_back(side.own);
        }
        for (int16_t i = 1, n = side.own->CountResources(); i <= n; ++i) {
            const ResID id = side.own->GetIdAtIndex(i);
            // A record without a name can't be matched and gets no place in the map; MapId then
            // answers 0 for it as well.
            if (!NameOfId(*side.own, id, name))
                continue;
            const ResID groupId = side.group && side.group->HasNamedResource(name) ? side.group->GetIdOfName(name) : 0;
            side.map[id] = groupId;
        }
    }
}

// Undoes what IdsOf and BuildIds set up for an account that leaves.
void QLMUserTotaux::ForgetIds(QLMCompte& compte)
{
    auto found = fIds.find(&compte);
    if (found == fIds.end())
        return;
    // A list that has gone first has already unhooked itself, and must not be touched through the
    // kept pointer.
    for (CPResourceSet* set : found->second->sets)
        if (ListensTo(set))
            set->RemoveListener(this);
    // fCurrentIds points into the slot erased below, so it is cleared before the slot is
    // destroyed.
    if (fCurrentIds == found->second.get()) {
        fCurrentIds = nullptr;
        fCurrentCompte = nullptr;
    }
    fIds.erase(found);
}

// The slots and their listening remain; only the mappings are marked as out of date. Clearing the
// current account makes the next operation go through IdsOf, which maps again.
void QLMUserTotaux::InvalidateIds()
{
    for (auto& [compte, ids] : fIds)
        ids->built = false;
    fCategoryKinds.clear();
    fTiersKinds.clear();
    fCurrentCompte = nullptr;
    fCurrentIds = nullptr;
}

// An id that was not mapped and one without a counterpart in the group both give 0.
ResID QLMUserTotaux::MapId(const std::unordered_map<ResID, ResID>& map, ResID id)
{
    auto found = map.find(id);
    return found == map.end() ? 0 : found->second;
}

// Prepares the currency and the ids that Convert and the Add...Amount methods rely on, and so has
// to succeed before any amount is converted. It returns false for an account that has no position
// in the group.
bool QLMUserTotaux::SetCurrentCompte(QLMCompte& compte)
{
    // Operations mostly come in runs from the same account, so the work is skipped while its ids
    // are still valid.
    if (fCurrentCompte == &compte && fCurrentIds && fCurrentIds->built)
        return true;
    int16_t position = 0;
    if (!PositionOf(compte, position)) {
        fCurrentCompte = nullptr;
        fCurrentIds = nullptr;
        return false;
    }
    // Both are kept: the code serves the conversion, and the id tells Convert whether there is
    // anything to convert.
    fCurrentDeviseCode = fGroup.GetCompteDevise(compte);
    fCurrentDeviseId = fGroup.GetCompteDeviseIdAt(position);
    fCurrentIds = &IdsOf(compte);
    // Set last, once the currency and the ids are those of this account.
    fCurrentCompte = &compte;
    return true;
}

// Brings an amount of the current account to the main currency. An account without a currency, or
// whose currency id is 1, needs no conversion.
double QLMUserTotaux::Convert(double amount) const
{
    if (fCurrentDeviseCode.IsNone() || fCurrentDeviseId == 1)
        return amount;
    // Outside a whole load the rate is not held, and the group is asked each time, so a rate
    // changed meanwhile is followed.
    if (!fRateKept)
        return fGroup.ConvertToMainDevise(fCurrentDeviseCode, amount);
    // As the group converts, without finding the currency again for every amount.
    if (CPAmountIsZero(amount))
        return 0.0;
    // A rate of 0 is taken as no rate: the amount is kept instead of becoming 0.
    if (fCurrentRate == 0.0 || fCurrentRate == 1.0)
        return amount;
    // For example 100 at a kept rate of 0.5 gives 50, rounded to the group's decimals.
    return QLMUserPreferences::RoundConverted(amount * fCurrentRate, fCurrentDecimals);
}

// The result is indexed by position, so it has one slot more than there are accounts and slot 0
// stays null: 3 accounts give 4 slots. A position whose account is not open is null as well.
std::vector<QLMCompte*> QLMUserTotaux::OpenComptesByPosition()
{
    // Each open account's kept position, rather than every position's file
    // compared with every open account's.
    std::vector<QLMCompte*> out(size_t(std::max<int16_t>(fGroup.GetCompteCount(), 0)) + 1, nullptr);
    QLMUserContainer* container = fGroup.GetServices().container;
    // Without a container no account can be found open, and the list of nulls is still the right
    // size for the callers.
    if (!container)
        return out;
    for (int32_t i = 1, n = container->CountOpenRudavar(); i <= n; ++i) {
        QLMCompte* compte = container->GetOpenCompteAt(i);
        int16_t position = 0;
        // The first open account of a position, as the group finds it.
        if (compte && !compte->IsClosed() && PositionOf(*compte, position) && position >= 1 &&
            size_t(position) < out.size() && !out[size_t(position)])
            out[size_t(position)] = compte;
    }
    return out;
}

// Works on a copy, so the account's record is never changed. All four amounts are converted, since
// those of the sub-operations have to stay consistent with the operation's own.
Operation QLMUserTotaux::Converted(const Operation& op) const
{
    Operation copy = op;
    for (const auto& field : {Operation::montant, Operation::montantTva, Operation::montantSousOp,
                              Operation::montantTvaSousOp})
        copy.Set(field, Convert(op.Get(field)));
    return copy;
}

SousOperation QLMUserTotaux::Converted(const SousOperation& sousOp) const
{
    SousOperation copy = sousOp;
    copy.Set(SousOperation::montant, Convert(sousOp.Get(SousOperation::montant)));
    copy.Set(SousOperation::montantTva, Convert(sousOp.Get(SousOperation::montantTva)));
    return copy;
}

// Only positions that were found are kept. An account not in the group is searched for each time,
// so it is found as soon as it joins.
bool QLMUserTotaux::PositionOf(QLMCompte& compte, int16_t& outPosition)
{
    // Finding it compares the files of every account of the group: once.
    if (auto found = fPositions.find(&compte); found != fPositions.end()) {
        outPosition = found->second;
        return true;
    }
    if (!fGroup.FindCompteIndex(compte, outPosition))
        return false;
    fPositions[&compte] = outPosition;
    return true;
}

// The record says which totals the account feeds. False means that the account is not in the group
// or that its record can't be read, and the position is then not given.
bool QLMUserTotaux::ReadParticipation(QLMCompte& compte, UserCompte& record, int16_t* outPosition)
{
    int16_t position = 0;
    if (!PositionOf(compte, position) || !fGroup.ReadCompteRecord(position, record))
        return false;
    if (outPosition)
        *outPosition = position;
    return true;
}

// Turns the participation flags of an account into kinds. The third parties, deals, sales and
// dashboard share the single flag for professional accounts.
QLMTotauxKinds QLMUserTotaux::KindsOf(const UserCompte& record)
{
    const bool pro = record.Get(UserCompte::pro) != 0;
    QLMTotauxKinds k;
    k.kind[kTotauxCategories] = record.Get(UserCompte::bilan) != 0;
    k.kind[kTotauxFiltres] = record.Get(UserCompte::filters) != 0;
    k.kind[kTotauxTresor] = record.Get(UserCompte::tresor) != 0;
    k.kind[kTotauxTitres] = record.Get(UserCompte::titres) != 0;
    k.kind[kTotauxPostes] = record.Get(UserCompte::budget) != 0;
    k.kind[kTotauxTiers] = k.kind[kTotauxAffaires] = k.kind[kTotauxVentes] = k.kind[kTotauxTableauDeBord] = pro;
    return k;
}

// Module 5 gives the categories alone, while 12 gives the third parties, the deals and the
// dashboard. An unlisted number gives no kind at all.
QLMTotauxKinds QLMUserTotaux::KindsOfModule(uint8_t moduleKind)
{
    struct Entry {
        uint8_t module;
        int member;
    };
    static constexpr Entry kEntries[] = {{5, kTotauxCategories}, {6, kTotauxFiltres},   {4, kTotauxTresor},
                                         {7, kTotauxTitres},     {8, kTotauxPostes},    {16, kTotauxTiers},
                                         {17, kTotauxAffaires},  {20, kTotauxVentes},   {21, kTotauxTableauDeBord},
                                         // The professional accounts' kinds (the accounts list's "Pro" sets 12)
                                         // write the flag the third parties, deals and dashboard follow.
                                         {12, kTotauxTiers},     {12, kTotauxAffaires}, {12, kTotauxTableauDeBord},
                                         {13, kTotauxTiers},     {13, kTotauxAffaires}, {13, kTotauxTableauDeBord},
                                         {25, kTotauxTiers},     {25, kTotauxAffaires}, {25, kTotauxTableauDeBord}};
    QLMTotauxKinds k;
    // The loop goes on after a match because a module can have several entries.
    for (const Entry& e : kEntries)
        if (e.module == moduleKind)
            k.kind[e.member] = true;
    return k;
}

// A kind has to be both asked for and enabled. Sales and dashboard have switches of their own
// here; the base answers for the others.
bool QLMUserTotaux::Wants(const QLMTotauxKinds& kinds, int member) const
{
    if (!kinds[member])
        return false;
    if (member == kTotauxVentes)
        return fSalesEnabled;
    if (member == kTotauxTableauDeBord)
        return fDashboardEnabled;
    return IsKindEnabled(member);
}

// Tells whether the accounts have to be read at all. Sales are left out, since they come from the
// group's documents and not from operations.
bool QLMUserTotaux::IsComptesKind(const QLMTotauxKinds& kinds) const
{
    for (int member = 0; member <= kTotauxAffaires; ++member)
        if (Wants(kinds, member))
            return true;
    return Wants(kinds, kTotauxTableauDeBord);
}

// ---------------------------------------------------------------------------
// Feeding

void QLMUserTotaux::AddOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds, bool silent,
                                 bool newFiltersOnly)
{
    // Comes first because the conversion below uses the currency of the current account. An
    // account outside the group adds nothing.
    if (!SetCurrentCompte(compte))
        return;
    const Operation converted = Converted(op);
    // The base gets converted amounts but still the account's own ids; the overridden Add...Amount
    // methods replace those by the group's.
    QLMTotaux::AddOperation(compte, converted, kinds, silent, newFiltersOnly);
    // The dashboard is kept by this class, so it is fed apart from the base, with the same
    // converted record.
    if (Wants(kinds, kTotauxTableauDeBord))
        AddDashboardOperation(converted, 1.0, silent);
}

// Mirrors AddOperation step by step. Both convert in the same way, so what was added is taken back
// as long as rate and record are the same.
void QLMUserTotaux::RemoveOperation(QLMCompte& compte, const Operation& op, const QLMTotauxKinds& kinds)
{
    if (!SetCurrentCompte(compte))
        return;
    const Operation converted = Converted(op);
    QLMTotaux::RemoveOperation(compte, converted, kinds);
    // The factor of -1 takes the amounts out of the dashboard through the method that adds them.
    if (Wants(kinds, kTotauxTableauDeBord))
        AddDashboardOperation(converted, -1.0, false);
}

// The operation is converted along with its sub-operation, because the totals read both together.
void QLMUserTotaux::AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                     const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly)
{
    if (!SetCurrentCompte(compte))
        return;
    const Operation convertedOp = Converted(op);
    const SousOperation converted = Converted(sousOp);
    QLMTotaux::AddSousOperation(compte, convertedOp, converted, kinds, silent, newFiltersOnly);
    if (Wants(kinds, kTotauxTableauDeBord))
        MoveDashboardSousOperation(convertedOp, converted, 1.0, silent);
}

// The reverse of AddSousOperation, with the same conversions and a factor of -1 for the dashboard.
void QLMUserTotaux::RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                                        const QLMTotauxKinds& kinds)
{
    if (!SetCurrentCompte(compte))
        return;
    const Operation convertedOp = Converted(op);
    const SousOperation converted = Converted(sousOp);
    QLMTotaux::RemoveSousOperation(compte, convertedOp, converted, kinds);
    if (Wants(kinds, kTotauxTableauDeBord))
        MoveDashboardSousOperation(convertedOp, converted, -1.0, false);
}

void QLMUserTotaux::ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp,
                                     const QLMTotauxKinds& kinds)
{
    // The sub-operations are totalled under their operation's status and date:
    // they are given back under the old record and moved out again under the
    // new one, converted like it (the engine would read them unconverted).
    if (!SetCurrentCompte(compte))
        return;
    // Read once, before anything is taken out, and used for both the old and the new record.
    const std::vector<SousOperation> sousOps = SousOperationsOf(compte, newOp);
    for (const SousOperation& s : sousOps)
        RemoveSousOperation(compte, oldOp, s, kinds);
    // The old operation leaves only after its sub-operations, and the new one enters before them,
    // so the second half runs in the opposite order to the first.
    RemoveOperation(compte, oldOp, kinds);
    AddOperation(compte, newOp, kinds, false, false);
    for (const SousOperation& s : sousOps)
        AddSousOperation(compte, newOp, s, kinds, false, false);
}

// The operation itself has not changed, so the same record serves for taking out the old part and
// adding the new one.
void QLMUserTotaux::ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                                         const SousOperation& newSousOp, const QLMTotauxKinds& kinds)
{
    RemoveSousOperation(compte, op, oldSousOp, kinds);
    AddSousOperation(compte, op, newSousOp, kinds, false, false);
}

// Takes the account's category id and passes on the group's. A category the group does not know is
// counted under 0, so its amount is not lost from the totals.
void QLMUserTotaux::AddCategorieAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount,
                                       bool credit, bool silent)
{
    // Without current ids nothing can be mapped, and a zero amount would change nothing.
    if (amount == 0.0 || !fCurrentIds)
        return;
    QLMTotaux::AddCategorieAmount(status, MapId(fCurrentIds->categories, categorie), date, month, amount, credit,
                                  silent);
}

void QLMUserTotaux::AddPosteAmount(uint8_t status, ResID categorie, CPDate date, int16_t month, double amount,
                                   bool credit, bool silent)
{
    // Unlike the categories, an amount without a category is dropped here, as no budget item can
    // follow from it.
    if (categorie == 0 || amount == 0.0 || !fCurrentIds)
        return;
    QLMTotaux::AddPosteAmount(status, MapId(fCurrentIds->categories, categorie), date, month, amount, credit, silent);
}

void QLMUserTotaux::AddTiersAmount(uint8_t status, ResID tiers, CPDate date, int16_t month, double amount,
                                   bool credit, bool silent)
{
    // An operation without a third party has no total to go to.
    if (tiers == 0 || amount == 0.0 || !fCurrentIds)
        return;
    QLMTotaux::AddTiersAmount(status, MapId(fCurrentIds->tiers, tiers), date, month, amount, credit, silent);
}

void QLMUserTotaux::AddAffaireAmount(uint8_t status, ResID affaire, CPDate date, int16_t month, double amount,
                                     bool credit, bool silent)
{
    // The same holds for an operation that belongs to no deal.
    if (affaire == 0 || amount == 0.0 || !fCurrentIds)
        return;
    QLMTotaux::AddAffaireAmount(status, MapId(fCurrentIds->affaires, affaire), date, month, amount, credit, silent);
}

// Expects the group's category id, as the tree searched is the group's own. The result is false,
// with an item of 0, when the category is placed nowhere.
bool QLMUserTotaux::FindPosteOfCategorie(ResID categorie, ResID& outPoste)
{
    outPoste = 0;
    if (categorie == 0 || !fPostesSet || !fPostesSet->HasLinkedSet())
        return false;
    // The tree is walked item by item: during a whole load each category's item is asked once.
    if (fRateKept)
        if (auto found = fPosteOfCategorie.find(categorie); found != fPosteOfCategorie.end()) {
            // A stored 0 is an answer too: it means that the category was searched for and has no
            // item.
            outPoste = found->second;
            return outPoste != 0;
        }
    ResID poste = 0;
    const bool placed = fPostesSet->FindParentOfSubItem(categorie, poste) && poste != 0;
    // Kept only during a whole load. LoadCompte empties the map at its start, so a tree changed
    // between two loads is read again.
    if (fRateKept)
        fPosteOfCategorie[categorie] = placed ? poste : ResID(0);
    outPoste = placed ? poste : ResID(0);
    return placed;
}

// The totals of securities are keyed by the entry in the group's set, so the account's id is
// translated first. A security that is not in that set is left out.
void QLMUserTotaux::AddTitreOperation(QLMCompte& compte, ResID id, CPDate date, uint8_t status, bool purchase,
                                      double quantity, double amount, bool silent)
{
    QLMUserTitresSet* titres = fGroup.GetTitresSet();
    int16_t entry = 0;
    Titre titre;
    if (!titres || !titres->FindTitre(&compte, id, entry) || !titres->TryReadResource(entry, &titre, int32_t(sizeof titre)))
        return;
    AddTitreOperationRecord(compte, entry, titre, date, status, quantity, amount, purchase, silent);
}

// ---------------------------------------------------------------------------
// Kinds

void QLMUserTotaux::Clear(const QLMTotauxKinds& kinds)
{
    // Sales and dashboard are stored in this class and are emptied here; the base then clears the
    // kinds it holds itself.
    if (kinds[kTotauxVentes]) {
        fSalesByArticle.clear();
        fSalesByClient.clear();
    }
    if (kinds[kTotauxTableauDeBord])
        fDashboard.clear();
    QLMTotaux::Clear(kinds);
}

// Builds the given kinds from the records again, first from the accounts and then from the sales
// documents. The methods below that call it clear the same kinds first, so nothing is counted
// twice.
void QLMUserTotaux::RecomputeKinds(const QLMTotauxKinds& kinds)
{
    // While this is set, changes in the lists only mark the ids as out of date and do not start
    // another recompute inside this one.
    fRecomputing = true;
    // The day the dashboard's months are judged on, known before the first
    // account tells its load: a table refreshed then takes these months.
    if (Wants(kinds, kTotauxTableauDeBord))
        fDashboardDay = Today();
    BeginRecompute(kinds);
    if (IsComptesKind(kinds)) {
        // "Traitement en cours..."
        const auto progress = CPMakeProgressFromList(270, 11, 0, 3);
        const int16_t count = fGroup.GetCompteCount();
        // Found once for the whole loop, indexed by position.
        const std::vector<QLMCompte*> open = OpenComptesByPosition();
        for (int16_t position = 1; position <= count; ++position) {
            QLMCompte* compte = open[size_t(position)];
            UserCompte record;
            if (compte && compte->IsOpen() &&
                fGroup.ReadCompteRecord(position, record) &&
                std::find(fClosing.begin(), fClosing.end(), compte) == fClosing.end()) {
                // What is loaded is what was asked for and what this account takes part in, both
                // at once.
                const QLMTotauxKinds own = KindsOf(record);
                QLMTotauxKinds both;
                for (int member = 0; member < 9; ++member)
                    both.kind[member] = kinds[member] && own[member];
                // Loaded silently, since EndRecompute closes the whole run.
                LoadCompte(*compte, both, true, false);
                // Followed only after its load, so that its later changes come on top of the
                // amounts just counted.
                RegisterOn(*compte);
            }
            // Position 2 of 4 shows 50. The loop does not run for a group without accounts, so the
            // count is never 0 here.
            progress->SetValue(int16_t(position * 100 / count));
        }
    }
    // The documents belong to the group and not to an account, so they are read once, outside the
    // loop above. One that can't be read is skipped.
    if (Wants(kinds, kTotauxVentes) || Wants(kinds, kTotauxTableauDeBord)) {
        FactureHeader header;
        uint32_t identifier = 0;
        QLMUserFacture document;
        for (bool more = fGroup.GetFirstFactureHeader(header, identifier); more;
             more = fGroup.GetNextFactureHeader(header, identifier))
            if (fGroup.ReadFacture(identifier, document))
                AddSalesDocumentKinds(document, 1.0, true, Wants(kinds, kTotauxVentes),
                                      Wants(kinds, kTotauxTableauDeBord));
    }
    EndRecompute(kinds);
    fRecomputing = false;
}

void QLMUserTotaux::LoadCompte(QLMCompte& compte, const QLMTotauxKinds& kinds, bool silent, bool newFiltersOnly)
{
    // Cleared to force SetCurrentCompte to fetch the currency again, even if the same account was
    // the last one used.
    fCurrentCompte = nullptr;
    if (!SetCurrentCompte(compte))
        return;
    // Drops the kept rate on every way out of the method, an exception included. A rate left
    // behind would be applied to operations that arrive later, perhaps from an account in another
    // currency.
    struct KeptRate {
        bool& kept;
        ~KeptRate() { kept = false; }
    } keep{fRateKept};
    // Valid because the whole load concerns one account, and so a single currency.
    fCurrentRate = fGroup.GetDeviseRate(fCurrentDeviseCode);
    fCurrentDecimals = fGroup.GetDecimals();
    // Emptied before the flag below makes FindPosteOfCategorie use it.
    fPosteOfCategorie.clear();
    fRateKept = true;
    QLMTotaux::LoadCompte(compte, kinds, silent, newFiltersOnly);
}

// The load is silent, and the flag limits it to the new filters when it is true.
void QLMUserTotaux::LoadCompteForKind(QLMCompte& compte, uint8_t moduleKind, bool flag)
{
    LoadCompte(compte, KindsOfModule(moduleKind), true, flag);
}

// Loads only the new filters, so the totals of the others are not built again. Closing accounts
// and those that take no part in the filters are passed over.
void QLMUserTotaux::RecomputeFilters()
{
    // "Traitement en cours..."
    const auto progress = CPMakeProgressFromList(270, 11, 0, 3);
    const int16_t count = fGroup.GetCompteCount();
    for (int16_t position = 1; position <= count; ++position) {
        QLMCompte* compte = nullptr;
        UserCompte record;
        if (fGroup.FindOpenCompte(position, compte, false) && compte && fGroup.ReadCompteRecord(position, record) &&
            record.Get(UserCompte::filters) != 0 &&
            std::find(fClosing.begin(), fClosing.end(), compte) == fClosing.end())
            LoadCompteForKind(*compte, 6, true);
        progress->SetValue(int16_t(position * 100 / count));
    }
    progress->SetValue(100);
    // The base comes last, when the accounts have already been gone through.
    QLMTotaux::RecomputeFilters();
}

// The base enables the kind first, because Wants asks whether it is enabled and the recompute
// would otherwise skip it. The other Enable methods follow the same order.
void QLMUserTotaux::EnableCategories()
{
    QLMTotaux::EnableCategories();
    RecomputeKind(kKindCategories);
}

void QLMUserTotaux::EnablePostes()
{
    QLMTotaux::EnablePostes();
    RecomputeKind(kKindPostes);
}

void QLMUserTotaux::EnableTiers()
{
    QLMTotaux::EnableTiers();
    RecomputeKind(kKindTiers);
}

void QLMUserTotaux::EnableAffaires()
{
    QLMTotaux::EnableAffaires();
    RecomputeKind(kKindAffaires);
}

void QLMUserTotaux::EnableFilters()
{
    QLMTotaux::EnableFilters();
    RecomputeKind(kKindFiltres);
}

void QLMUserTotaux::EnableTreasury()
{
    QLMTotaux::EnableTreasury();
    RecomputeKind(kKindTresor);
}

// The totals of securities depend on the period, so the new one is stored before they are computed
// again.
void QLMUserTotaux::SetTitresPeriod(const CPPeriod& period)
{
    QLMTotaux::SetTitresPeriod(period);
    RecomputeKind(kKindTitres);
}

// Adds up the opening balances of the accounts that take part in the treasury, in the main
// currency. The sum is made anew each time, so one account's change needs no difference to be
// worked out.
void QLMUserTotaux::ComputeTreasuryStart()
{
    MontantSet sum;
    const int16_t count = fGroup.GetCompteCount();
    const std::vector<QLMCompte*> open = OpenComptesByPosition();
    for (int16_t position = 1; position <= count; ++position) {
        QLMCompte* compte = open[size_t(position)];
        UserCompte record;
        // A closing account is still open at this point and would be counted without the last
        // test.
        if (!compte || !fGroup.ReadCompteRecord(position, record) ||
            record.Get(UserCompte::tresor) == 0 ||
            std::find(fClosing.begin(), fClosing.end(), compte) != fClosing.end())
            continue;
        MontantSet report;
        compte->GetReport(report);
        const DeviseCode code = fGroup.GetCompteDevise(*compte);
        // The three balances, planned, committed and cleared, are converted separately. The
        // currency id of 1 marks the main currency, as in Convert.
        if (!code.IsNone() && fGroup.GetCompteDeviseIdAt(position) != 1)
            report.Set(fGroup.ConvertToMainDevise(code, report.prevu), fGroup.ConvertToMainDevise(code, report.engage),
                       fGroup.ConvertToMainDevise(code, report.pointe));
        sum = sum + report;
    }
    SetInitialBalances(sum);
    // Sent after the balances are in place, so that a listener reads the new ones.
    BroadcastMessage(kQLMTotauxMessage, kTotoTresorChanged, nullptr);
}

void QLMUserTotaux::RegisterOn(QLMCompte& compte)
{
    compte.AddListener(this, true);
}

// An account that was never followed, or was already left, is not touched.
void QLMUserTotaux::UnregisterFrom(QLMCompte& compte)
{
    if (ListensTo(&compte))
        compte.RemoveListener(this);
}

// ---------------------------------------------------------------------------
// Account events

void QLMUserTotaux::OnCompteOpened(QLMCompte& compte)
{
    // Comes before the load, because AddTitreOperation looks for the account's securities in this
    // set.
    if (QLMUserTitresSet* titres = fGroup.GetTitresSet())
        titres->Rebuild();
    UserCompte record;
    // Already followed: a recompute since it opened (the group's lists merged
    // from it, say) has counted it.
    if (ListensTo(&compte) || !ReadParticipation(compte, record))
        return;
    // Every kind but the sales is tried here, to see whether any enabled total reads the accounts.
    // If none does, the account is neither loaded nor followed.
    QLMTotauxKinds all = QLMTotauxKinds::All();
    all.kind[kTotauxVentes] = false;
    if (!IsComptesKind(all))
        return;
    QLMTotauxKinds kinds = KindsOf(record);
    // Opening an account changes nothing in the group's sales documents.
    kinds.kind[kTotauxVentes] = false;
    // Not silent, unlike the loads of a recompute: here one account is added to totals already on
    // display.
    LoadCompte(compte, kinds, false, false);
    RegisterOn(compte);
}

// The account's part is not subtracted: the kinds it took part in are cleared and built again from
// the remaining accounts.
void QLMUserTotaux::OnCompteClosed(QLMCompte& compte)
{
    if (QLMUserTitresSet* titres = fGroup.GetTitresSet())
        titres->Rebuild();
    UserCompte record;
    // Read before the position is forgotten below, while the account can still be found.
    const bool known = ReadParticipation(compte, record);
    UnregisterFrom(compte);
    // These go even when the record was not found, since the account's address may later belong to
    // another account.
    ForgetIds(compte);
    fPositions.erase(&compte);
    if (!known)
        return;
    QLMTotauxKinds kinds = KindsOf(record);
    // Kinds that are not enabled hold nothing and need no recompute.
    for (int member = 0; member < 9; ++member)
        kinds.kind[member] = kinds[member] && Wants(QLMTotauxKinds::All(), member);
    kinds.kind[kTotauxVentes] = fSalesEnabled;
    // The account still counts as open while its closing message is handled. This list keeps it
    // out of the recompute, and it is taken off again right after.
    fClosing.push_back(&compte);
    Clear(kinds);
    RecomputeKinds(kinds);
    std::erase(fClosing, &compte);
}

void QLMUserTotaux::OnCompteAdded()
{
    // An account open before the group took it sends no open: it joins now.
    QLMUserContainer* container = fGroup.GetServices().container;
    if (!container)
        return;
    // Gathered first and opened afterwards, so the container is not being walked while the totals
    // change.
    std::vector<QLMCompte*> joined;
    for (int32_t i = 1, n = container->CountOpenRudavar(); i <= n; ++i) {
        QLMCompte* compte = container->GetOpenCompteAt(i);
        int16_t position = 0;
        if (compte && !compte->IsClosed() && !ListensTo(compte) && PositionOf(*compte, position))
            joined.push_back(compte);
    }
    for (QLMCompte* compte : joined)
        OnCompteOpened(*compte);
}

void QLMUserTotaux::OnCompteRemoved()
{
    // An account taken out of the group while open sends no close: what it
    // added is taken back, and its later changes are no longer the group's.
    std::vector<QLMCompte*> gone;
    // The accounts followed are found among the broadcasters; the cast leaves aside the sets and
    // the group. PositionOf searches the group again here, because ListenToMessage emptied the
    // kept positions first.
    const CPObjectArray_T<CPBroadcaster>& all = GetBroadcasters();
    for (uint32_t i = 1, n = all.GetCount(); i <= n; ++i) {
        auto* compte = dynamic_cast<QLMCompte*>(all.GetObject(i));
        int16_t position = 0;
        if (compte && !PositionOf(*compte, position))
            gone.push_back(compte);
    }
    if (gone.empty())
        return;
    // Done apart from the search above, since leaving an account changes the array that was being
    // walked.
    for (QLMCompte* compte : gone) {
        UnregisterFrom(*compte);
        ForgetIds(*compte);
    }
    QLMTotauxKinds kinds;
    // Every enabled kind except the sales is built again, because the records of the accounts that
    // left can no longer tell which ones they fed.
    for (int member = 0; member < 9; ++member)
        kinds.kind[member] = member != kTotauxVentes && Wants(QLMTotauxKinds::All(), member);
    Clear(kinds);
    RecomputeKinds(kinds);
}

void QLMUserTotaux::OnCompteKindChanged(int16_t position, uint8_t moduleKind, bool value)
{
    // A change of kind can bring an account's securities into the set or take them out, and the
    // totals below look them up there.
    if (QLMUserTitresSet* titres = fGroup.GetTitresSet())
        titres->Rebuild();
    QLMCompte* compte = nullptr;
    if (!fGroup.FindOpenCompte(position, compte, false) || !compte)
        return;
    // Switching a kind on only adds this account's part to the totals that stand, so there is
    // nothing to clear.
    if (value) {
        LoadCompteForKind(*compte, moduleKind, false);
        RegisterOn(*compte);
        return;
    }
    // Switching a kind off has no simple reverse, so the kind is built again from the accounts
    // that still have it.
    QLMTotauxKinds kinds = KindsOfModule(moduleKind);
    bool any = false;
    for (int member = 0; member < 9; ++member) {
        kinds.kind[member] = kinds[member] && Wants(QLMTotauxKinds::All(), member);
        any = any || kinds[member];
    }
    if (!any)
        return;
    // The recompute registers the open accounts it goes through, so the account is followed again
    // for its other kinds.
    UnregisterFrom(*compte);
    Clear(kinds);
    RecomputeKinds(kinds);
}

// ---------------------------------------------------------------------------
// Messages

void QLMUserTotaux::RecomputeKeyedBy(CPResourceSet* set)
{
    // A record added, renamed or deleted changes which names match: the ids
    // are mapped again and every kind keyed by that list is built anew.
    InvalidateIds();
    // The ids are marked above in every case, but a recompute already running is not restarted.
    if (fRecomputing)
        return;
    QLMTotauxKinds kinds;
    // A null set stands for a change in an account's own list and selects the kinds of all three
    // lists.
    if (set == fCategoriesSet || set == nullptr) {
        kinds.kind[kTotauxCategories] = kinds.kind[kTotauxPostes] = true;
        kinds.kind[kTotauxTableauDeBord] = true;
    }
    if (set == fTiersSet || set == nullptr)
        kinds.kind[kTotauxTiers] = kinds.kind[kTotauxTableauDeBord] = true;
    if (set == fAffairesSet || set == nullptr)
        kinds.kind[kTotauxAffaires] = true;
    bool any = false;
    for (int member = 0; member < 9; ++member) {
        // Reduced to what is enabled; if nothing remains, the new mapping waits for the next use.
        kinds.kind[member] = Wants(kinds, member);
        any = any || kinds[member];
    }
    if (!any)
        return;
    Clear(kinds);
    RecomputeKinds(kinds);
}

// For changes that touch every amount, such as a currency or its rate. The ids are dropped along
// with the totals.
void QLMUserTotaux::RecomputeWhole()
{
    if (fRecomputing)
        return;
    InvalidateIds();
    ClearAll();
    RecomputeAll();
}

void QLMUserTotaux::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMCompteMessage && broadcaster) {
        if (auto* compte = dynamic_cast<QLMCompte*>(broadcaster)) {
            if (subCode == kCpteDeviseChanged) {
                // The amounts already added were converted from the old currency and can't be
                // taken back one by one.
                RecomputeWhole();
            } else if (subCode == kCpteReportChanged) {
                // Only the opening balance has moved; the operations keep their totals.
                ComputeTreasuryStart();
            } else if (subCode >= kCpteOperationAdded && subCode <= kCpteSousOperationDeleted) {
                // The participation is read for each message, so the operation is given to the
                // kinds the account has now.
                UserCompte record;
                if (ReadParticipation(*compte, record)) {
                    UserTotauxSink sink(*this, *compte, KindsOf(record));
                    // A message that was handed on is finished here and does not reach the base;
                    // any other goes on to it below.
                    if (QLMForwardOperationMessage(subCode, data, sink))
                        return;
                }
            }
        }
    } else if (code == kCPResourceMessage && broadcaster) {
        // The messages that can change which names exist in a list. A plain write is not among
        // them and is handled apart.
        const bool membership = subCode == kRsrcMsgAdded || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted ||
                                subCode == kRsrcMsgRebuilt;
        if (IsSet(fDevisesSet, broadcaster)) {
            // A written currency may carry a new rate, so all converted amounts are made again. An
            // added one causes nothing here.
            if (subCode == kRsrcMsgWritten || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted)
                RecomputeWhole();
        } else if (IsSet(fArticlesSet, broadcaster) && subCode == kRsrcMsgDeleted) {
            PurgeSalesTotals();
        } else if (IsSet(fCategoriesSet, broadcaster) || IsSet(fTiersSet, broadcaster) ||
                   IsSet(fAffairesSet, broadcaster)) {
            if (IsSet(fTiersSet, broadcaster) && subCode == kRsrcMsgDeleted)
                PurgeSalesTotals();
            // Each of the three lists has its own run: 0 for the categories, 1 for the third
            // parties, 2 for the deals. Changes made to two lists at once are then not mixed up.
            const size_t which = IsSet(fCategoriesSet, broadcaster) ? 0 : IsSet(fTiersSet, broadcaster) ? 1 : 2;
            // The start and end of a run pass through the same holder, which decides when to act.
            const bool run = subCode == kRsrcMsgBeginChanges || subCode == kRsrcMsgEndChanges;
            // The kinds keyed by the list are built anew once for a run of changes.
            if ((membership || run) && fKeyedRuns[which].ActsOn(subCode))
                RecomputeKeyedBy(which == 0 ? fCategoriesSet : which == 1 ? fTiersSet : fAffairesSet);
            else if (membership || subCode == kRsrcMsgWritten)
                InvalidateIds(); // a name or a kind may have changed
        } else if (membership) {
            // One of an account's own lists: its names are matched again.
            for (auto& [compte, ids] : fIds)
                for (CPResourceSet* set : ids->sets)
                    if (IsSet(set, broadcaster)) {
                        RecomputeKeyedBy(nullptr);
                        // Leaves both loops at once, because the recompute may add slots to fIds
                        // or replace the lists being walked.
                        return QLMTotaux::ListenToMessage(broadcaster, code, subCode, data);
                    }
        }
    } else if (code == kQLMUserMessage && broadcaster == static_cast<CPBroadcaster*>(&fGroup)) {
        // The accounts' positions hold until an account comes, goes, opens or closes.
        if (subCode >= kUserCompteAdded && subCode <= kUserCompteClosing) {
            // Emptied before the handlers below run, so that they ask the group for the positions
            // as they are now. The current account goes too, as its check would otherwise skip the
            // search.
            fPositions.clear();
            fCurrentCompte = nullptr;
        }
        const QLMUserMessageData message(subCode, data);
        switch (subCode) {
        case kUserClosing:
            // The group's sets and accounts go next: nothing of them is kept.
            StopListening();
            // The slots are destroyed first and the pointer into them is cleared by the next call,
            // before anything can use it.
            fIds.clear();
            InvalidateIds();
            // Lets Open fetch the sets and listen again.
            fOpened = false;
            return;
        case kUserCompteAdded:
            OnCompteAdded();
            break;
        case kUserCompteRemoved:
            OnCompteRemoved();
            break;
        case kUserCompteOpened:
            if (QLMCompte* compte = message.Compte())
                OnCompteOpened(*compte);
            break;
        case kUserCompteClosing:
            if (QLMCompte* compte = message.Compte())
                OnCompteClosed(*compte);
            break;
        case kUserCompteKindChanged:
            if (const QLMUserKindMsg* m = message.KindChange())
                OnCompteKindChanged(m->position, m->kind, m->value != 0);
            break;
        case kUserFactureAdded:
            if (const QLMUserFactureMsg* m = message.Facture(); m && m->facture)
                AddSalesDocument(*m->facture, false);
            // The three document messages end here and are not passed to the base, which leaves
            // the sales to this class.
            return;
        case kUserFactureChanged:
            // A change needs the stored document as well as the new one, so that the old amounts
            // can be taken out.
            if (const QLMUserFactureChangeMsg* m = message.FactureChange(); m && m->stored && m->changed)
                ReplaceSalesDocument(*m->stored, *m->changed);
            return;
        case kUserFactureDeleting:
            if (const QLMUserFactureMsg* m = message.Facture(); m && m->facture)
                RemoveSalesDocument(*m->facture);
            return;
        default: break;
        }
    }
    // Account and list messages not finished above, and the group's account events, still reach
    // the base after this class has dealt with them.
    QLMTotaux::ListenToMessage(broadcaster, code, subCode, data);
}
