// The simulation items of the treasury module: built from the account's
// automatic operations, category targets and simulation records, their flows
// added to and removed from the simulated cumulation, and the list's texts.
#include "account/tresor/QLMCompteTresor.h"

#include "account/QLMCompteFormulas.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "core/CPAlerts.h"
#include "core/CPFormula.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/Categorie.h"
#include "records/CPRecordDates.h"
#include "records/OperationAuto.h"
#include "storage/CPResourceSet.h"
#include "ui/lists/CPListView.h"

#include <algorithm>

namespace {

// The string list behind the list's cells and the delete prompt; the numbers below are item
// positions in it.
constexpr int16_t kSimuTexts = 438;
// kKindTexts and kUnitTexts start runs: the item's kind is added to the first, the unit's distance
// from days to the second. Kinds 0 to 2 take texts 11 to 13, so a fourth kind would land on
// kTodayText at 14.
enum : int16_t {
    kOnMark = 10, kKindTexts = 11, kTodayText = 14, kUnitTexts = 15, kDeleteItemsPrompt = 20,
};
constexpr int16_t kFormulaErrorList = 258;
constexpr int16_t kFormulaErrorItem = 10;
constexpr int16_t kProgressList = 353;
constexpr int16_t kProgressItem = 87;
// Turns a monthly target into a weekly flow: 520 a month is 520 * 12 / 52 = 120 a week.
// GetCellText works out the same ratio for the amount column, so the two must change together.
constexpr double kWeeksOfMonth = 0.23076923076923078; // 12 / 52

// The unit's name, empty for an unknown unit.
StringPtr UnitName(uint8_t unit, StringPtr out)
{
    out[0] = 0;
    // Relies on the unit constants running without a gap from days to years, in the order of the
    // texts in the list.
    if (unit >= kTimeUnitDays && unit <= kTimeUnitYears)
        GetAppListString(kSimuTexts, int16_t(kUnitTexts + unit - kTimeUnitDays), out);
    return out;
}

// The text is joined in a std::string first, then cut to 255 characters, the most a Pascal
// string's length byte can count. What goes beyond that is dropped silently.
void Append(StringPtr text, std::string_view more)
{
    std::string s(CPPStringView(text));
    s += more;
    CPSetPString(text, std::string_view(s).substr(0, 255));
}

// Reduces a difference of doubles to an order. A plain cast to int32_t would turn 0.4 into 0 and
// make two different amounts look equal.
int32_t Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

} // namespace

// ---------------------------------------------------------------------------
// Flows

TresorSimuDataItem QLMCompteTresor::Item(uint32_t position) const
{
    // The result is detached from the list: a change to it reaches the list when the caller hands
    // it back with fItems.SetItem.
    TresorSimuDataItem item;
    fItems.GetItem(position, item);
    return item;
}

// Adding and removing must be given the same operation, since the cumulation keeps totals and a
// removal is what undoes an earlier addition.
void QLMCompteTresor::AddFlow(const Operation& op, bool add)
{
    if (add)
        fSimulated.AddOperation(op, false);
    else
        fSimulated.RemoveOperation(op);
}

// The variant for category targets, which have a date and an amount but no operation behind them.
void QLMCompteTresor::AddFlow(CPDate date, double amount, bool add)
{
    if (add)
        fSimulated.AddAmount(date, false, amount);
    else
        fSimulated.RemoveAmount(date, amount);
}

// Builds the operation at the simulation's next date, used both as its date and its cleared date,
// with the state the caller wants. The amount comes from evaluating the simulation's formula text
// against the account and the simulation. On failure the operation is still filled in, with a zero
// amount, so a caller that ignores the result adds nothing to the balance.
bool QLMCompteTresor::ComputeSimulationOperation(const Simulation& simulation, Operation& out, uint8_t state)
{
    InitOperation(out);
    const CPDate next = simulation.Get(Simulation::next);
    out.Set(Operation::date, next);
    out.Set(Operation::datePointe, next);
    out.Set(Operation::status, state);
    QLMSimulationFunctions functions(GetCompte(), simulation);
    Str255 formula;
    CPSetPString(formula, simulation.TextView(Simulation::montant));
    double value = 0.0;
    int16_t error = 0, position = 0, length = 0;
    if (!CPEvaluateFormula(formula, &functions, value, error, position, length)) {
        Str255 text;
        CPGetIndString(kFormulaErrorList, kFormulaErrorItem, text);
        CPReplaceParam(text, '1', formula);
        CPShowAlert(text);
        out.Set(Operation::montant, 0.0);
        return false;
    }
    // The formula gives the size and debCred the direction: a result of 50 becomes -50 when
    // debCred is 0, and stays 50 otherwise.
    out.Set(Operation::montant, simulation.Get(Simulation::debCred) == 0 ? -value : value);
    return true;
}

// Replays the item's occurrences up to the end of the simulation period and adds or removes the
// flow of each. Nothing remembers which flows were added: a removal recomputes them, so it must
// get the item as it was when added, before its record is read again. The enabled flag is not
// looked at here; callers test it and keep it in step.
void QLMCompteTresor::ApplyItem(const TresorSimuDataItem& item, bool add)
{
    const CPDate start = fSimulationPeriod.GetStart();
    const CPDate end = fSimulationPeriod.GetEnd();
    switch (item.kind) {
    case TresorSimuDataItem::kCategorie: {
        double amount = 0.0;
        // A target is spread evenly over its steps: 300 a month gives 10 a day. A unit other than
        // these three adds no flow and leaves before the redraw.
        switch (item.unit) {
        case kTimeUnitMonths: amount = item.monthly; break;
        case kTimeUnitWeeks: amount = item.monthly * kWeeksOfMonth; break;
        case kTimeUnitDays: amount = item.monthly / 30.0; break;
        default: return;
        }
        // Both ends of the period count. With weekly steps over 1825 days, flows fall on days 0,
        // 7, up to 1820, which makes 261 of them.
        for (CPDate d = start; d <= end;) {
            AddFlow(d, amount, add);
            const CPDate next = CPDateAdd(d, 1, item.unit);
            // A date that fails to move on would keep the loop running forever.
            if (next <= d)
                break;
            d = next;
        }
        break;
    }
    case TresorSimuDataItem::kAuto: {
        // The loop moves the next date and the number forward on a copy, so the item keeps its
        // starting point and a later removal can replay the same series.
        OperationAuto copy = item.autoRecord;
        // The start of the period is not tested: an automatic operation whose next date is already
        // past still yields its overdue occurrences. CanGenerateAuto is asked again at each turn,
        // with the number and date reached so far.
        while (CanGenerateAuto(copy) && copy.Get(OperationAuto::next) <= end) {
            const CPDate d = copy.Get(OperationAuto::next);
            Operation op;
            InitOperation(op);
            GetCompte().MakeOperationFromAuto(copy, item.recordId, op, kOpPrevu, false);
            // An occurrence in an excluded month gives no flow and does not raise the number, so
            // it does not count as one generated.
            if (IsAutoMonthAllowed(copy, CPGetMonth(d))) {
                AddFlow(op, add);
                copy.Set(OperationAuto::number, int16_t(copy.Get(OperationAuto::number) + 1));
            }
            // Stays outside the month test: if an excluded month did not advance the date, the
            // check below would end the series there.
            AdvanceAuto(copy);
            // A step that does not move the date on gives no further occurrence.
            if (copy.Get(OperationAuto::next) <= d)
                break;
        }
        break;
    }
    default: {
        Simulation copy = item.simulation;
        // A simulation without a next date starts with the period. The date is set in the copy
        // alone, so the stored item keeps its 0 and its start cell stays blank.
        if (copy.Get(Simulation::next) == 0)
            copy.Set(Simulation::next, start);
        while (CanGenerateAuto(copy) && copy.Get(Simulation::next) <= end) {
            const CPDate d = copy.Get(Simulation::next);
            Operation op;
            // Evaluated again for each occurrence, because the formula's functions are given the
            // copy with its current date and number, and the amount may differ from one to the
            // next.
            ComputeSimulationOperation(copy, op, kOpPrevu);
            if (IsAutoMonthAllowed(copy, CPGetMonth(d))) {
                AddFlow(op, add);
                copy.Set(Simulation::number, int16_t(copy.Get(Simulation::number) + 1));
            }
            AdvanceAuto(copy);
            if (copy.Get(Simulation::next) <= d)
                break;
        }
        break;
    }
    }
    // The curve's view may not exist, for instance while the items are built before the display is
    // open.
    if (GetCurveView())
        GetCurveView()->Invalidate();
}

// ---------------------------------------------------------------------------
// Building the items

uint32_t QLMCompteTresor::AddAutoItem(ResID id, const OperationAuto& record, bool on)
{
    // The item holds its own copy of the record. Its flows can then be taken out again even after
    // the record in the set has changed or gone. simulationId stays 0 until a simulation record is
    // attached.
    TresorSimuDataItem item;
    item.kind = TresorSimuDataItem::kAuto;
    item.enabled = on;
    item.recordId = id;
    item.autoRecord = record;
    uint32_t position = 0;
    fItems.AddItem(item, &position);
    if (on)
        ApplyItem(item, true);
    return position;
}

// Just the target amount is kept from the category, and it is spread by the week whatever unit the
// item had by default.
uint32_t QLMCompteTresor::AddCategoryItem(ResID id, const Categorie& record, bool on)
{
    TresorSimuDataItem item;
    item.kind = TresorSimuDataItem::kCategorie;
    item.enabled = on;
    item.recordId = id;
    item.monthly = record.Get(Categorie::objectif);
    item.unit = kTimeUnitWeeks;
    uint32_t position = 0;
    fItems.AddItem(item, &position);
    if (on)
        ApplyItem(item, true);
    return position;
}

// The record's type decides its role. For an automatic operation or a category it is a marker
// holding the on/off choice of an item that must already be in the list; for the rest it is a
// simulation with a line of its own. Returns the line's position, or 0 when the marker's item is
// not found.
uint32_t QLMCompteTresor::RecordInserted(ResID id, const Simulation& record)
{
    const uint8_t kind = record.Get(Simulation::type);
    if (kind == TresorSimuDataItem::kAuto || kind == TresorSimuDataItem::kCategorie) {
        uint32_t position = 0;
        if (!FindItem(kind, record.Get(Simulation::resID), position))
            return 0;
        TresorSimuDataItem item = Item(position);
        // The flows leave under the old flag and come back under the new one. Without this, a
        // marker that is on, arriving for an item already on, would count its flows twice.
        if (item.enabled)
            ApplyItem(item, false);
        item.simulationId = id;
        item.enabled = record.Get(Simulation::enabled) != 0;
        fItems.SetItem(position, item);
        if (item.enabled)
            ApplyItem(item, true);
        return position;
    }
    TresorSimuDataItem item;
    item.kind = TresorSimuDataItem::kSimulation;
    item.simulationId = id;
    item.enabled = record.Get(Simulation::enabled) != 0;
    item.simulation = record;
    uint32_t position = 0;
    fItems.AddItem(item, &position);
    if (item.enabled)
        ApplyItem(item, true);
    return position;
}

// The order matters: automatic operations and categories go in first, switched off, so that the
// markers among the simulation records can find them and switch them on. An item without a marker
// therefore stays off. Neither the list nor the cumulation is emptied here, so this is for one
// call per module; fItemsLoaded tells when it is done.
void QLMCompteTresor::LoadSimulationItems()
{
    QLMCompte& compte = GetCompte();
    CPResourceSet* autos = compte.GetOpAutosSet();
    CPResourceSet* categories = compte.GetCategoriesSet();
    CPResourceSet* simulations = compte.GetSimulationsSet();
    std::unique_ptr<CPProgress> progress = CPMakeProgressFromList(kProgressList, kProgressItem, 0, 2);
    const CPDate today = GetToday();
    fSimulationPeriod = CPPeriod(today, today + CPDate(kSimulationSeconds));
    // Runs one set and moves the progress through its share of the bar. With the range 34 to 66
    // and 4 records, the second gives 34 + 32 * 2 / 4 = 50. A null or empty set skips the loop,
    // and with it the division by count.
    const auto phase = [&](CPResourceSet* set, int16_t from, int16_t to, auto each) {
        const int16_t count = set ? set->CountResources() : 0;
        for (int16_t i = 1; i <= count; ++i) {
            each(set->GetIdAtIndex(i));
            progress->SetValue(int16_t(from + (to - from) * i / count));
        }
    };
    CPStackArrayLoad batch(fItems);
    phase(autos, 0, 33, [&](ResID id) {
        OperationAuto record;
        if (autos->TryReadResource(id, &record, int32_t(sizeof(record))))
            AddAutoItem(id, record, false);
    });
    phase(categories, 34, 66, [&](ResID id) {
        Categorie record;
        if (categories->TryReadResource(id, &record, int32_t(sizeof(record))))
            AddCategoryItem(id, record, false);
    });
    // Collected first and deleted after the pass: deleting inside it would shift the indexes the
    // loop reads by, and records would be skipped.
    std::vector<ResID> orphans;
    phase(simulations, 67, 100, [&](ResID id) {
        Simulation record;
        if (!simulations->TryReadResource(id, &record, int32_t(sizeof(record))))
            return;
        if (RecordInserted(id, record) == 0)
            orphans.push_back(id);
    });
    // Markers whose automatic operation or category is gone.
    for (ResID id : orphans)
        simulations->DeleteResource(id);
    fItemsLoaded = true;
}

// ---------------------------------------------------------------------------
// Following the three sets

bool QLMCompteTresor::FindItem(uint8_t kind, ResID id, uint32_t& outPosition) const
{
    // For kSimulation the search is by simulation record and accepts an item of any kind, so the
    // id of a marker leads to its automatic operation or category. The other kinds match on kind
    // and recordId together, as ids from two sets can be equal. The id must not be 0 for
    // kSimulation, since items without a record hold 0 there.
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        const TresorSimuDataItem item = Item(i);
        if (kind == TresorSimuDataItem::kSimulation ? item.simulationId == id
                                                    : item.kind == kind && item.recordId == id) {
            outPosition = i;
            return true;
        }
    }
    outPosition = 0;
    return false;
}

// Refreshes the data that shapes the flows, not the enabled flag. Call it after the old flows are
// removed, because they can no longer be recomputed from the item once it has run.
void QLMCompteTresor::ReadItemRecord(TresorSimuDataItem& item)
{
    QLMCompte& compte = GetCompte();
    switch (item.kind) {
    case TresorSimuDataItem::kCategorie: {
        Categorie record;
        if (CPResourceSet* set = compte.GetCategoriesSet();
            set && set->TryReadResource(item.recordId, &record, int32_t(sizeof(record))))
            item.monthly = record.Get(Categorie::objectif);
        break;
    }
    case TresorSimuDataItem::kAuto:
        if (CPResourceSet* set = compte.GetOpAutosSet())
            set->TryReadResource(item.recordId, &item.autoRecord, int32_t(sizeof(item.autoRecord)));
        break;
    default:
        if (CPResourceSet* set = compte.GetSimulationsSet())
            set->TryReadResource(item.simulationId, &item.simulation, int32_t(sizeof(item.simulation)));
        break;
    }
}

// The on argument serves automatic operations and categories; a simulation follows the flag in its
// own record. A record that cannot be read adds no line.
void QLMCompteTresor::RecordAdded(uint8_t kind, ResID id, bool on)
{
    QLMCompte& compte = GetCompte();
    if (kind == TresorSimuDataItem::kCategorie) {
        Categorie record;
        if (CPResourceSet* set = compte.GetCategoriesSet();
            set && set->TryReadResource(id, &record, int32_t(sizeof(record))))
            AddCategoryItem(id, record, on);
    } else if (kind == TresorSimuDataItem::kAuto) {
        OperationAuto record;
        if (CPResourceSet* set = compte.GetOpAutosSet(); set && set->TryReadResource(id, &record, int32_t(sizeof(record))))
            AddAutoItem(id, record, on);
    } else {
        Simulation record;
        if (CPResourceSet* set = compte.GetSimulationsSet();
            set && set->TryReadResource(id, &record, int32_t(sizeof(record))))
            RecordInserted(id, record);
    }
}

// Takes the old flows out, reads the record again and puts the new flows in. For a marker, kind is
// kSimulation and id is the marker's own.
void QLMCompteTresor::RecordChanged(uint8_t kind, ResID id)
{
    uint32_t position = 0;
    if (!FindItem(kind, id, position)) {
        // A category may have no line because its target was 0, which removes the line further
        // down. When it changes it gets one again, switched off.
        if (kind == TresorSimuDataItem::kCategorie) {
            Categorie record;
            if (CPResourceSet* set = GetCompte().GetCategoriesSet();
                set && set->TryReadResource(id, &record, int32_t(sizeof(record))))
                AddCategoryItem(id, record, false);
        }
        return;
    }
    TresorSimuDataItem item = Item(position);
    // Must come before ReadItemRecord: if a target goes from 400 to 500, the flows to remove are
    // those of 400.
    if (item.enabled)
        ApplyItem(item, false);
    ReadItemRecord(item);
    // A category without a target has nothing to simulate and loses its line. Its flows have
    // already been removed above.
    if (item.kind == TresorSimuDataItem::kCategorie && item.monthly == 0.0) {
        fItems.RemoveItemAt(position);
        return;
    }
    // The flag lives in the simulation set for all three kinds: in the simulation's own record, or
    // in the marker of the other two. With no such record the item keeps the flag it had.
    if (item.simulationId != 0) {
        Simulation marker;
        if (CPResourceSet* set = GetCompte().GetSimulationsSet();
            set && set->TryReadResource(item.simulationId, &marker, int32_t(sizeof(marker))))
            item.enabled = marker.Get(Simulation::enabled) != 0;
    }
    fItems.SetItem(position, item);
    if (item.enabled)
        ApplyItem(item, true);
}

// An automatic operation or category is looked up in its own set, not through its marker. A set
// that is not there counts as a missing record.
bool QLMCompteTresor::ItemRecordExists(const TresorSimuDataItem& item)
{
    QLMCompte& compte = GetCompte();
    CPResourceSet* set = item.kind == TresorSimuDataItem::kCategorie ? compte.GetCategoriesSet()
                         : item.kind == TresorSimuDataItem::kAuto    ? compte.GetOpAutosSet()
                                                                     : compte.GetSimulationsSet();
    const ResID id = item.kind == TresorSimuDataItem::kSimulation ? item.simulationId : item.recordId;
    return set && set->HasResource(id);
}

void QLMCompteTresor::RemoveOrphanItems()
{
    for (uint32_t i = fItems.GetCount(); i >= 1; --i) {
        const TresorSimuDataItem item = Item(i);
        if (ItemRecordExists(item))
            continue;
        // Its flows leave with it, so that the curve keeps no ghost flows.
        if (item.enabled)
            ApplyItem(item, false);
        fItems.RemoveItemAt(i);
    }
}

void QLMCompteTresor::SetItemEnabled(uint32_t position, bool on)
{
    if (position < 1 || position > fItems.GetCount())
        return;
    TresorSimuDataItem item = Item(position);
    // Already in the wanted state: nothing is written, so the set has no change to announce.
    if ((item.enabled != 0) == on)
        return;
    // Changed in the copy alone. If the list already said on, the code that follows the set would
    // first remove flows that were never added, and the balance would drift by their amount.
    item.enabled = on;
    // The set's message brings the change into the list and the cumulation:
    // until then the list keeps the former flag.
    StoreItemState(item);
    UpdateLayout();
}

// Writes the item's on/off choice into the simulation set, updating its record when it has one and
// otherwise creating it.
void QLMCompteTresor::StoreItemState(TresorSimuDataItem& item)
{
    CPResourceSet* set = GetCompte().GetSimulationsSet();
    if (!set)
        return;
    if (item.simulationId != 0 && set->HasResource(item.simulationId)) {
        Simulation record;
        // The record is read back first so that the flag is the one field that changes; its name
        // is passed along again for the same reason.
        if (set->TryReadResource(item.simulationId, &record, int32_t(sizeof(record)))) {
            record.Set(Simulation::enabled, item.enabled);
            Str255 name;
            set->SetResource(item.simulationId, set->GetResourceName(item.simulationId, name), &record,
                             int32_t(sizeof(record)));
        }
        return;
    }
    Simulation record;
    InitSimulation(record);
    record.Set(Simulation::type, item.kind);
    record.Set(Simulation::enabled, item.enabled);
    // Links the marker to its automatic operation or category; RecordInserted searches for the
    // item by this id and the type.
    if (item.kind != TresorSimuDataItem::kSimulation)
        record.Set(Simulation::resID, item.recordId);
    const ResID id = set->NewUniqueId();
    // This reaches the caller's copy. The line in the list gets the id from RecordInserted when
    // the new record is taken in.
    item.simulationId = id;
    Str255 empty{};
    set->AddResource(id, empty, &record, int32_t(sizeof(record)));
}

// Works in two passes: the lines are gone through first and the records deleted afterwards,
// because a deletion can take lines out of the list and shift the positions still to be read.
void QLMCompteTresor::DeleteSelectedItems()
{
    std::vector<uint32_t> lines;
    GetSelectedItems(lines);
    if (lines.empty() || !CPAskOkCancelFromList(kSimuTexts, kDeleteItemsPrompt))
        return;
    CPResourceSet* set = GetCompte().GetSimulationsSet();
    std::vector<ResID> doomed;
    for (uint32_t line : lines) {
        if (line < 1 || line > fItems.GetCount())
            continue;
        TresorSimuDataItem item = Item(line);
        // Automatic operations and categories belong to their own sets and cannot be deleted from
        // this list. They get a beep, and the rest of the selection goes on.
        if (item.kind != TresorSimuDataItem::kSimulation || !set || !set->HasResource(item.simulationId)) {
            CPBeep();
            continue;
        }
        // The flag is cleared in the list as well as the flows removed. When the line is later
        // dropped for want of a record, RemoveOrphanItems sees it off and does not take the flows
        // away a second time.
        if (item.enabled) {
            ApplyItem(item, false);
            item.enabled = 0;
            fItems.SetItem(line, item);
        }
        doomed.push_back(item.simulationId);
    }
    // A null set leaves doomed empty, since the test above turns down each line, so set is not
    // used here without being there.
    for (ResID id : doomed)
        set->DeleteResource(id);
    fSelectedItems.clear();
    UpdateLayout();
}

// Adds no line itself: the record goes into the set, and RecordAdded makes the line from it.
void QLMCompteTresor::NewSimulation()
{
    if (CPResourceSet* set = GetCompte().GetSimulationsSet()) {
        ResID id = 0;
        Str255 name{};
        set->AddResourceWithDialog(id, name);
    }
}

// ---------------------------------------------------------------------------
// The list's texts and order

void QLMCompteTresor::GetCellText(const TresorSimuDataItem& item, int16_t column, StringPtr out)
{
    // Cleared first, because some columns append to it and others leave it alone when there is
    // nothing to show.
    out[0] = 0;
    QLMCompte& compte = GetCompte();
    switch (column) {
    case 1:
        if (item.enabled)
            GetAppListString(kSimuTexts, kOnMark, out);
        break;
    case 2: GetAppListString(kSimuTexts, int16_t(kKindTexts + item.kind), out); break;
    case 3: {
        CPResourceSet* set = item.kind == TresorSimuDataItem::kCategorie ? compte.GetCategoriesSet()
                             : item.kind == TresorSimuDataItem::kAuto    ? compte.GetOpAutosSet()
                                                                         : compte.GetSimulationsSet();
        const ResID id = item.kind == TresorSimuDataItem::kSimulation ? item.simulationId : item.recordId;
        if (set && set->HasResource(id))
            set->GetResourceName(id, out);
        break;
    }
    case 4:
        // A target has no date of its own and shows the text for today. For the others a next date
        // of 0 leaves the cell blank.
        if (item.kind == TresorSimuDataItem::kCategorie)
            GetAppListString(kSimuTexts, kTodayText, out);
        else if (const CPDate d = item.kind == TresorSimuDataItem::kAuto ? item.autoRecord.Get(OperationAuto::next)
                                                                          : item.simulation.Get(Simulation::next))
            CPDateToPString(d, out);
        break;
    case 5: {
        // Without a date limit the end shown is that of fPeriod, not of fSimulationPeriod.
        // CompareItems falls back on the same date, so order and text agree.
        CPDate d = fPeriod.GetEnd();
        if (item.kind == TresorSimuDataItem::kAuto && item.autoRecord.Get(OperationAuto::hasDateLimit))
            d = item.autoRecord.Get(OperationAuto::dateLimit);
        else if (item.kind == TresorSimuDataItem::kSimulation && item.simulation.Get(Simulation::hasDateLimit))
            d = item.simulation.Get(Simulation::dateLimit);
        CPDateToPString(d, out);
        break;
    }
    case 6: {
        uint8_t unit = item.unit;
        int16_t interval = 1;
        if (item.kind == TresorSimuDataItem::kAuto) {
            unit = item.autoRecord.Get(OperationAuto::periodeUnit);
            interval = item.autoRecord.Get(OperationAuto::periode);
        } else if (item.kind == TresorSimuDataItem::kSimulation) {
            unit = item.simulation.Get(Simulation::periodeUnit);
            interval = item.simulation.Get(Simulation::periode);
        }
        Str255 name;
        UnitName(unit, name);
        // An interval of 1 shows the unit's name alone; 2 puts "2 " before it. A target keeps the
        // interval of 1.
        if (interval > 1) {
            CPNumToPString(interval, out);
            Append(out, " ");
        }
        Append(out, CPPStringView(name));
        break;
    }
    case 7:
        if (item.kind == TresorSimuDataItem::kCategorie) {
            // Shown by the week, like the flows: a monthly 520 reads as 120. Without a group the
            // amount gets 2 decimals and no thousands separator.
            const QLMCompteGroup* group = compte.GetGroup();
            CPNumberToPString(out, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(),
                              item.monthly * 12.0 / 52.0);
        } else if (item.kind == TresorSimuDataItem::kAuto) {
            // The formula's text is shown as typed, not its value, with a minus sign when debCred
            // is 0: "100" reads "-100".
            if (item.autoRecord.Get(OperationAuto::debCred) == 0)
                Append(out, "-");
            Append(out, item.autoRecord.TextView(OperationAuto::montant));
        } else {
            if (item.simulation.Get(Simulation::debCred) == 0)
                Append(out, "-");
            Append(out, item.simulation.TextView(Simulation::montant));
        }
        break;
    default: break;
    }
}

// Negative when a comes before b, in ascending order; SortItems reverses it for a descending key.
// An unknown column makes all items equal, which leaves the order to the other key.
int32_t QLMCompteTresor::CompareItems(const TresorSimuDataItem& a, const TresorSimuDataItem& b, int16_t column)
{
    switch (column) {
    case 1: return int32_t(a.enabled) - int32_t(b.enabled);
    case 2: return int32_t(a.kind) - int32_t(b.kind);
    case 4:
    case 5: {
        // Dates by time, not by their text; a target starts today.
        const auto dateOf = [&](const TresorSimuDataItem& item) {
            if (column == 4) {
                if (item.kind == TresorSimuDataItem::kCategorie)
                    return GetToday();
                return item.kind == TresorSimuDataItem::kAuto ? item.autoRecord.Get(OperationAuto::next)
                                                              : item.simulation.Get(Simulation::next);
            }
            if (item.kind == TresorSimuDataItem::kAuto && item.autoRecord.Get(OperationAuto::hasDateLimit))
                return item.autoRecord.Get(OperationAuto::dateLimit);
            if (item.kind == TresorSimuDataItem::kSimulation && item.simulation.Get(Simulation::hasDateLimit))
                return item.simulation.Get(Simulation::dateLimit);
            return fPeriod.GetEnd();
        };
        return RecordCompareDays(dateOf(a), dateOf(b));
    }
    case 7: {
        // Amounts by value: "100" after "20".
        Str255 ta, tb;
        GetCellText(a, 7, ta);
        GetCellText(b, 7, tb);
        double va = 0.0, vb = 0.0;
        const bool na = CPPStringToNumber(ta, va), nb = CPPStringToNumber(tb, vb);
        if (na && nb)
            return Sign(va - vb);
        // Texts that read as numbers come before those that do not, such as formulas, which are
        // compared among themselves as text. Comparing a mixed pair as text could give an order
        // that contradicts itself, which the sort does not allow.
        if (na != nb)
            return na ? -1 : 1;
        return CPComparePStrings(ta, tb);
    }
    case 3:
    case 6: {
        Str255 ta, tb;
        GetCellText(a, column, ta);
        GetCellText(b, column, tb);
        return CPComparePStrings(ta, tb);
    }
    default: return 0;
    }
}

// Sorts a copy of the lines and writes it back over the list. No flow is touched, as the items
// stay the same, but positions change: one obtained from FindItem before a sort is no longer valid
// after it.
void QLMCompteTresor::SortItems()
{
    std::vector<TresorSimuDataItem> items;
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i)
        items.push_back(Item(i));
    // Stable, so lines equal on both keys keep their present order.
    std::stable_sort(items.begin(), items.end(), [&](const TresorSimuDataItem& a, const TresorSimuDataItem& b) {
        int32_t r = CompareItems(a, b, fSortPrimary);
        if (!fSortPrimaryAscending)
            r = -r;
        // The second key is asked when the first one ties, and has its own direction, independent
        // of the first.
        if (r == 0) {
            r = CompareItems(a, b, fSortSecondary);
            if (!fSortSecondaryAscending)
                r = -r;
        }
        // Equal items must give false, as std::stable_sort requires a strict order.
        return r < 0;
    });
    CPStackArrayLoad batch(fItems);
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i)
        fItems.SetItem(i, items[i - 1]);
}
