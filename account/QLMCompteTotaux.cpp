/*
 * Keeps the totals of one account in step with its operations, and saves and restores them through
 * a stream. Once attached, it receives the account's messages and applies each addition, change or
 * deletion to the sums; a rebuild instead clears everything and recomputes it. fComputed tells
 * whether the totals can be used, and EnsureComputed rebuilds on demand. It also holds the
 * register's list rows for one later pick-up, with flags for whether they are filled, come from a
 * file or are outdated. The stream closes each part with a tag, so writing and reading must keep
 * the same order.
 */
#include "account/QLMCompteTotaux.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "storage/CPResourceSet.h"

namespace {

// The tags that close each part of the stream, in order.
constexpr uint32_t kTagAmounts = 0xA5C25F2B;
constexpr uint32_t kTagRows = 0x5C9B8D2A;
constexpr uint32_t kTagCategories = 0x1F596A2F;
constexpr uint32_t kTagFiltres = 0x6A8FA5A3;
constexpr uint32_t kTagBank = 0x5E76D3A6;
constexpr uint32_t kTagReal = 0x4E194F33;
constexpr uint32_t kTagFinal = 0x61E8B28C;
constexpr uint32_t kTagTitres = 0xA3AB671F;

constexpr int16_t kReadErrorList = 351;
constexpr int16_t kReadErrorItem = 8; // "Problèmes de lecture du compte !"

// Called after each part is read: a different value means the reading position or the content no
// longer matches the expected layout, and the exception stops the read there.
void ExpectTag(CPStream& stream, const CPDataFormat* format, uint32_t tag)
{
    uint32_t stored = 0;
    stream.ReadLongInFormat(stored, format);
    if (stored != tag)
        throw CPException(kReadErrorList, kReadErrorItem);
}

} // namespace

QLMCompteTotaux::QLMCompteTotaux(QLMCompte& compte) : fCompte(compte)
{
    fEnabled[kTotauxCategories] = fEnabled[kTotauxFiltres] = fEnabled[kTotauxTresor] = fEnabled[kTotauxTitres] = true;
}

QLMCompteTotaux::~QLMCompteTotaux() = default;

void QLMCompteTotaux::Attach()
{
    // The set pointers are kept for later calls such as AddTitreOperation, so the account must
    // have its sets before this runs.
    fModesSet = fCompte.GetModesSet();
    fCategoriesSet = fCompte.GetCategoriesSet();
    fTauxTVASet = fCompte.GetTauxTVASet();
    fAffectationsSet = fCompte.GetAffectationsSet();
    fFiltersSet = fCompte.GetFiltersSet();
    fFiltersSetsSet = fCompte.GetFiltersSetsSet();
    fTitresSet = fCompte.GetTitresSet();
    fTiersSet = fCompte.GetTiersSet();
    fAffairesSet = fCompte.GetAffairesSet();
    fCompte.AddListener(this);
    // A set may be null and is then skipped. fModesSet, fTauxTVASet and fFiltersSetsSet are kept
    // but get no listener here.
    for (CPResourceSet* set : {fCategoriesSet, fAffectationsSet, fTitresSet, fFiltersSet, fTiersSet, fAffairesSet})
        if (set)
            set->AddListener(this);
}

// The argument is ignored: the account bound is the one given to the constructor.
void QLMCompteTotaux::BindToCompte(QLMCompte&) { Attach(); }

void QLMCompteTotaux::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // Only messages from this very account are forwarded to the handlers below. One that the
    // forwarder handles stops here; the others go on to the base class.
    if (code == kQLMCompteMessage && broadcaster == static_cast<CPBroadcaster*>(&fCompte) &&
        QLMForwardOperationMessage(subCode, data, *this))
        return;
    QLMTotaux::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMCompteTotaux::OperationAdded(const Operation& op)
{
    // The stored list rows predate this change, so they are marked before the sums move. The five
    // handlers that follow keep the same order.
    RowsOutdated();
    AddOperation(fCompte, op, QLMTotauxKinds::All(), false, false);
}

void QLMCompteTotaux::OperationChanged(const Operation& oldOp, const Operation& newOp)
{
    RowsOutdated();
    ReplaceOperation(fCompte, oldOp, newOp, QLMTotauxKinds::All());
}

void QLMCompteTotaux::OperationDeleted(const Operation& op)
{
    RowsOutdated();
    RemoveOperation(fCompte, op, QLMTotauxKinds::All());
}

void QLMCompteTotaux::SousOperationAdded(const Operation& op, const SousOperation& sousOp)
{
    RowsOutdated();
    AddSousOperation(fCompte, op, sousOp, QLMTotauxKinds::All(), false, false);
}

void QLMCompteTotaux::SousOperationChanged(const Operation& op, const SousOperation& oldSousOp,
                                           const SousOperation& newSousOp)
{
    RowsOutdated();
    ReplaceSousOperation(fCompte, op, oldSousOp, newSousOp, QLMTotauxKinds::All());
}

void QLMCompteTotaux::SousOperationDeleted(const Operation& op, const SousOperation& sousOp)
{
    RowsOutdated();
    RemoveSousOperation(fCompte, op, sousOp, QLMTotauxKinds::All());
}

void QLMCompteTotaux::ClearAll()
{
    // Drops the list rows together with the sums, so a rebuild also loses rows that nobody has
    // taken yet.
    fRows.RemoveAllItems();
    fRowsFilled = fRowsFromFile = fRowsOutdated = false;
    QLMTotaux::ClearAll();
    fComputed = false;
}

void QLMCompteTotaux::RecomputeAll()
{
    QLMTotaux::RecomputeAll();
    // Set only once the base class has returned: after ClearAll, an exception on the way leaves it
    // false and EnsureComputed tries again.
    fComputed = true;
}

// Recompute in which the caller walks the operations: call this once, then FeedOperation for each
// operation with its sub-operations, then EndFedRecompute. fComputed is set only by that last
// call.
bool QLMCompteTotaux::BeginFedRecompute()
{
    BeginRecompute(QLMTotauxKinds::All());
    return true;
}

void QLMCompteTotaux::FeedOperation(const Operation& op, std::span<const SousOperation> sousOps)
{
    LoadOperation(fCompte, op, sousOps, QLMTotauxKinds::All(), true, false);
}

void QLMCompteTotaux::EndFedRecompute()
{
    // The load is closed before the recompute, the reverse of the order in which they are nested.
    EndLoadCompte(fCompte);
    EndRecompute(QLMTotauxKinds::All());
    fComputed = true;
}

void QLMCompteTotaux::Rebuild()
{
    ClearAll();
    RecomputeAll();
}

void QLMCompteTotaux::EnsureComputed()
{
    if (!fComputed)
        Rebuild();
}

void QLMCompteTotaux::RecomputeKinds(const QLMTotauxKinds& kinds)
{
    // Same begin, load and end sequence as the fed recompute, but for the given kinds alone;
    // fComputed is left as it is, since the other kinds may still be missing.
    BeginRecompute(kinds);
    LoadCompte(fCompte, kinds, true, false);
    EndRecompute(kinds);
}

void QLMCompteTotaux::BeginRecompute(const QLMTotauxKinds& kinds) { QLMTotaux::BeginRecompute(kinds); }

void QLMCompteTotaux::InitTresorStart()
{
    MontantSet report;
    fCompte.GetReport(report);
    SetInitialBalances(report);
}

void QLMCompteTotaux::RecomputeFilters()
{
    // "Traitement en cours...": a walk of every operation can be long on large books.
    const auto progress = CPMakeProgressFromList(270, 11, 0, 3);
    // The account's operations are loaded for this one kind before the base class does its own
    // part.
    LoadCompteKind(fCompte, kKindFiltres, true);
    progress->SetValue(100);
    QLMTotaux::RecomputeFilters();
}

void QLMCompteTotaux::SetTitresPeriod(const CPPeriod& period)
{
    // The period is stored first because the recompute that follows has to work with the new one.
    QLMTotaux::SetTitresPeriod(period);
    RecomputeKind(kKindTitres);
}

void QLMCompteTotaux::AddTitreOperation(QLMCompte& compte, ResID id, CPDate date, uint8_t status, bool purchase,
                                        double quantity, double amount, bool silent)
{
    Titre titre;
    // Without the set or the record, the operation is left out of the totals without an error.
    if (!fTitresSet || !fTitresSet->TryReadResource(id, &titre, int32_t(sizeof(titre))))
        return;
    AddTitreOperationRecord(compte, id, titre, date, status, quantity, amount, purchase, silent);
}

void QLMCompteTotaux::GetTitrePeriodValues(const CPPeriod& period, ResID id, TitreTotalValues& out)
{
    QLMTotaux::GetTitrePeriodValues(fCompte, period, id, out);
}

void QLMCompteTotaux::ComputeTitreTaxData(const CPPeriod& period, ResID id, double& outGain, float& outPercentage,
                                          double& outOpeningCost, double& outClosingCost, bool prevu, bool engage,
                                          bool pointe)
{
    QLMTotaux::ComputeTitreTaxData(fCompte, period, id, outGain, outPercentage, outOpeningCost, outClosingCost, prevu,
                                   engage, pointe);
}

void QLMCompteTotaux::StoreListRows(const CPArray_T<ListDataItem>& rows)
{
    fRows.RemoveAllItems();
    fRows.AppendArray(rows);
    // Operations kept for the previous rows do not belong to these, so StoreListOperations has to
    // be called after this and not before.
    fListOperations = {};
    fRowsFilled = true;
    fRowsFromFile = fRowsOutdated = false;
}

uint64_t QLMCompteTotaux::StoreListOperations(ListOperations&& operations)
{
    // Operations are kept only beside rows stored in this session; with no rows, or rows read from
    // a file, an empty set replaces them.
    fListOperations = fRowsFilled && !fRowsFromFile ? std::move(operations) : ListOperations();
    // The token grows even when nothing was kept, so earlier ones expire: if a store returned 5
    // and the next returns 6, taking with 5 fails.
    return ++fListOperationsToken;
}

bool QLMCompteTotaux::TakeListOperations(uint64_t token, ListOperations& out)
{
    // Zero stands for no token and is refused, as are an outdated token and an empty set.
    const bool kept = token != 0 && token == fListOperationsToken && !fListOperations.operations.empty();
    out = kept ? std::move(fListOperations) : ListOperations();
    // Emptied whatever the outcome: a second take fails, and so does a correct one made after a
    // take with a wrong token.
    fListOperations = {};
    return kept;
}

bool QLMCompteTotaux::TakeListRows(CPArray_T<ListDataItem>& out)
{
    // Nobody replays what changed before this session's display existed.
    const bool usable = fRowsFilled && !(fRowsFromFile && fRowsOutdated);
    if (usable) {
        out.RemoveAllItems();
        out.AppendArray(fRows);
    }
    // The rows can be taken once, and refused ones are dropped too. The list operations survive a
    // successful take, so that TakeListOperations can follow.
    fRows.RemoveAllItems();
    fRowsFilled = false;
    if (!usable)
        fListOperations = {};
    return usable;
}

void QLMCompteTotaux::WriteToStream(CPStream& stream, const CPDataFormat* format)
{
    // Sums still waiting to be merged would be missing from the stream, so they are merged before
    // anything is written.
    MergePendingKeys();
    MergeTresorLoad();
    stream.WriteLongInFormat(kStreamVersion, format);
    // The conversion works in place, so it is done on a copy and fCatTotal keeps its native form.
    // The title total below is handled the same way.
    ExtMontantSet amounts = fCatTotal;
    ExtMontantSetToFormat(amounts, format);
    // Written as raw bytes, so the size and layout of the structure are part of the stream format:
    // changing them makes stored streams unreadable.
    stream.WriteBytes(&amounts, sizeof(amounts));
    stream.WriteLongInFormat(kTagAmounts, format);
    if (fRowsFilled && !fRowsOutdated) {
        fRows.Write(stream, format);
    } else {
        // Rows the changes since have passed by would show a register without them at the next opening.
        CPEncodableArray_T<ListDataItem> none{5};
        // An empty array is written and not nothing, because the reader expects an array before
        // the tag.
        none.Write(stream, format);
    }
    stream.WriteLongInFormat(kTagRows, format);
    fCategories.Write(stream, format);
    stream.WriteLongInFormat(kTagCategories, format);
    fFiltres.Write(stream, format);
    stream.WriteLongInFormat(kTagFiltres, format);
    fTresor[0].Write(stream, format);
    stream.WriteLongInFormat(kTagBank, format);
    fTresor[1].Write(stream, format);
    stream.WriteLongInFormat(kTagReal, format);
    fTresor[2].Write(stream, format);
    stream.WriteLongInFormat(kTagFinal, format);
    TitreTotalItem total = fTitresTotal;
    TitreTotalItemToFormat(total, format);
    stream.WriteBytes(total.Bytes(), sizeof(total));
    fTitresPeriod.WriteToStream(stream, format);
    fTitres.Write(stream, format);
    stream.WriteLongInFormat(kTagTitres, format);
}

void QLMCompteTotaux::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    // The categories read replace those summed so far, the pending ones among them.
    MergePendingKeys();
    MergeTresorLoad();
    uint32_t version = 0;
    stream.ReadLongInFormat(version, format);
    // Checked before any total is replaced, since the layout that follows holds for this version
    // only.
    if (version != kStreamVersion)
        CPThrowCode(kCPErrVersion);
    ExtMontantSet amounts;
    stream.ReadBytes(&amounts, sizeof(amounts));
    ExtMontantSetFromFormat(amounts, format);
    // Assigned before its tag is checked, as the later parts are read straight into the fields. A
    // failure therefore leaves a mix of old and new values, which the caller must discard as
    // LoadFromCache does.
    fCatTotal = amounts;
    ExpectTag(stream, format, kTagAmounts);
    fRows.Read(stream, format);
    // An empty array, which is also what the writer stores for outdated rows, counts as no rows.
    fRowsFilled = fRows.GetCount() > 0;
    fRowsFromFile = true;
    fRowsOutdated = false;
    fListOperations = {};
    ExpectTag(stream, format, kTagRows);
    fCategories.Read(stream, format);
    ExpectTag(stream, format, kTagCategories);
    fFiltres.Read(stream, format);
    ExpectTag(stream, format, kTagFiltres);
    fTresor[0].Read(stream, format);
    ExpectTag(stream, format, kTagBank);
    fTresor[1].Read(stream, format);
    ExpectTag(stream, format, kTagReal);
    fTresor[2].Read(stream, format);
    ExpectTag(stream, format, kTagFinal);
    TitreTotalItem total;
    stream.ReadBytes(total.Bytes(), sizeof(total));
    TitreTotalItemFromFormat(total, format);
    fTitresTotal = total;
    fTitresPeriod.ReadFromStream(stream, format);
    fTitres.Read(stream, format);
    ExpectTag(stream, format, kTagTitres);
    // Runs after the three fTresor reads, so the opening balances come from the account as it is
    // now and not from the stream.
    InitTresorStart();
    PurgeFiltres();
    PurgeCategories();
    // Comes last, so a read that throws does not mark the totals as computed.
    fComputed = true;
}

bool QLMCompteTotaux::LoadFromCache(CPStream& stream, const CPDataFormat* format)
{
    try {
        ReadFromStream(stream, format);
        return true;
    } catch (...) {
        // A damaged cache: nothing of it is kept.
    }
    // Clears whatever the failed read left behind, then recomputes from the account. The totals
    // are usable after false as well: it only says that they did not come from the stream. An
    // exception thrown here reaches the caller.
    Rebuild();
    return false;
}

void QLMCompteTotaux::ReportChanged(const MontantSet& cumulative)
{
    // Only the starting balances change, so no operation is walked again. The indexes are fixed
    // everywhere: 0 for pointe, 1 for engage, 2 for prevu.
    fTresor[0].SetStartBalance(cumulative.pointe);
    fTresor[1].SetStartBalance(cumulative.engage);
    fTresor[2].SetStartBalance(cumulative.prevu);
    BroadcastMessage(kQLMTotauxMessage, kTotoTresorChanged, nullptr);
}

void QLMCompteTotaux::GetTitresValuation(MontantSet& out)
{
    EnsureComputed();
    // The unrealised gain alone: the positions' invested balances are already
    // in the account's opening balances and its operations' amounts.
    GetTitresPlusValue(out);
}

void QLMCompteTotaux::GetTresorCumulation(QLMTresorKind kind, double& initial, std::vector<QLMTresorEntry>& entries)
{
    EnsureComputed();
    // Entries still waiting from a load would be missing from the list without this merge.
    MergeTresorLoad();
    const TresorCumul& cumul = fTresor[kind == QLMTresorKind::kPointe ? 0 : (kind == QLMTresorKind::kEngage ? 1 : 2)];
    initial = cumul.GetStartBalance();
    entries.clear();
    // Items are numbered from 1, so the last one is GetCount itself. With none, entries ends up
    // empty and only initial carries a value.
    for (uint32_t i = 1; i <= cumul.GetCount(); ++i) {
        QLMTresorEntry entry;
        cumul.GetItemDate(i, entry.date);
        cumul.GetBalanceAt(i, entry.balance);
        entries.push_back(entry);
    }
}
