// The events due when an account opens or generates up to a date: the
// occurrences of its automatic operations, the generated planned operations
// whose date has come, the transfers other accounts left pending for it
// (older versions wrote them; nothing writes them any more) and the update
// of its security quotes.
#include "account/QLMCompte.h"
#include "account/QLMOpenEvent.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/CPRecordHeader.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPImExStructure.h"
#include "storage/CPPtrStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int16_t kEventTextsList = 375;
// Advancing an automatic operation past the months its filter excludes
// never takes more than this many steps.
constexpr int kMaxSteps = 1000;

// A filter that excludes all twelve months would make the search for the next permitted date
// pointless, so callers test this first.
bool AdmitsSomeMonth(const OperationAuto& record)
{
    for (int month = 1; month <= 12; ++month)
        if (IsAutoMonthAllowed(record, month))
            return true;
    return false;
}

// The date limit is inclusive: an occurrence falling on the limit itself is due.
bool OnOrBefore(CPDate a, CPDate b) { return CPCompareDates(a, b, false) <= 0; }

// Skips the occurrences in excluded months; false when none is left.
bool SkipExcludedMonths(OperationAuto& record)
{
    // Avoids walking through kMaxSteps advances for a record that can never match.
    if (!AdmitsSomeMonth(record))
        return false;
    // Moves `next` in the caller's record. With a monthly period, next on 15 March and only June
    // permitted, three advances lead to 15 June. A yearly operation in an excluded month would not
    // get out of it, which is why the steps are limited.
    for (int step = 0; step < kMaxSteps; ++step) {
        if (IsAutoMonthAllowed(record, CPGetMonth(record.Get(OperationAuto::next))))
            return true;
        AdvanceAuto(record);
    }
    return false;
}

// Occurrences of one automatic operation share kind and source id; `repeat` then tells the first
// one (0) from those that follow (1).
bool SameSource(const QLMOpenEvent& a, const QLMOpenEvent& b)
{
    return a.kind == b.kind && a.sourceId == b.sourceId;
}

// An occurrence can be reached only through those before it, because the stored record holds a
// single next date. When a later one is to be handled, the earlier ones can no longer be left
// waiting. If January, February and March are all left and March is cleared, February and January
// lose their mark too.
void ClearEarlierLeaves(QLMOpenEvents& events, uint32_t index)
{
    QLMOpenEvent event;
    events.GetItem(index, event);
    if (event.repeat == 0)
        return;
    // Indexes start at 1, so for the first event the loop does not run at all.
    for (uint32_t i = index - 1; i >= 1; --i) {
        QLMOpenEvent earlier;
        events.GetItem(i, earlier);
        if (!SameSource(earlier, event))
            continue;
        // A skipped occurrence already moves the record forward, so its marks stay as they are.
        if (!earlier.skip) {
            earlier.leave = 0;
            events.SetItem(i, earlier);
        }
        // The first occurrence of the series has been reached; nothing earlier belongs to it.
        if (earlier.repeat == 0)
            break;
    }
}

// GetItem fills a copy, so the marks take effect only through SetItem.
void SetMarks(QLMOpenEvents& events, uint32_t index, uint8_t skip, uint8_t leave)
{
    QLMOpenEvent event;
    events.GetItem(index, event);
    event.skip = skip;
    event.leave = leave;
    events.SetItem(index, event);
}

// A pending transfer's record name: one action letter, then the key in decimal.
bool ParsePendingName(ConstStringPtr name, uint8_t& action, uint32_t& key)
{
    if (name[0] == 0)
        return false;
    switch (name[1]) {
    case 'A': action = kQLMEventAdd; break;
    case 'M': action = kQLMEventModify; break;
    case 'C': action = kQLMEventCommit; break;
    case 'D': action = kQLMEventDelete; break;
    default: return false;
    }
    uint64_t value = 0;
    // Computed in 64 bits and held at the largest 32-bit value, so a long run of digits cannot
    // wrap round to the key of another transfer.
    for (int i = 2; i <= name[0] && name[i] >= '0' && name[i] <= '9'; ++i)
        value = std::min<uint64_t>(value * 10 + uint64_t(name[i] - '0'), 0xFFFFFFFFu);
    key = uint32_t(value);
    return true;
}

std::vector<unsigned char> ReadPendingBody(CPResourceSet& set, ResID id)
{
    std::vector<unsigned char> body(set.GetResourceSize(id));
    if (!body.empty())
        set.ReadResource(id, body.data(), int32_t(body.size()));
    return body;
}

} // namespace

// Orders by day, then kind, then label. Day order matters beyond display: leaving, clearing and
// applying all rely on the occurrences of one operation standing in date order.
int32_t QLMCompareOpenEvents(const QLMOpenEvent& a, const QLMOpenEvent& b, uint32_t, void*)
{
    if (const int32_t byDay = CPCompareDays(a.date, b.date))
        return byDay < 0 ? -1 : 1;
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    return CPComparePStrings(a.label, b.label);
}

void QLMInsertOpenEvent(QLMOpenEvents& events, const QLMOpenEvent& event)
{
    events.InsertSorted(event, nullptr, &QLMCompareOpenEvents);
}

// Leaving an occurrence also leaves the later ones of the same source, since the record cannot
// move past a date that is still waiting. With January, February and March listed, leaving
// February leaves March as well, while January is still applied.
void QLMLeaveOpenEvent(QLMOpenEvents& events, uint32_t index)
{
    QLMOpenEvent event;
    events.GetItem(index, event);
    SetMarks(events, index, event.skip, 1);
    for (uint32_t i = index + 1; i <= events.GetCount(); ++i) {
        QLMOpenEvent later;
        events.GetItem(i, later);
        if (!SameSource(later, event))
            continue;
        // A repeat of 0 starts another series, so the marks stop there.
        if (later.repeat == 0)
            break;
        later.leave = 1;
        events.SetItem(i, later);
    }
}

// Skipping gives up this occurrence but moves the operation on to its next date, so earlier ones
// may not remain left.
void QLMSkipOpenEvent(QLMOpenEvents& events, uint32_t index)
{
    SetMarks(events, index, 1, 0);
    ClearEarlierLeaves(events, index);
}

// Restores the event to being carried out, which demands the same of the earlier occurrences as
// skipping does.
void QLMClearOpenEvent(QLMOpenEvents& events, uint32_t index)
{
    SetMarks(events, index, 0, 0);
    ClearEarlierLeaves(events, index);
}

StringPtr QLMGetOpenEventText(const QLMOpenEvent& event, StringPtr out)
{
    // By action, whatever the kind says: actions 5 and 6 take items 57 and 56.
    static constexpr int16_t kActionItems[] = {51, 52, 53, 54, 55, 57, 56};
    // An action outside the table returns this empty string.
    out[0] = 0;
    if (event.kind == kQLMEventTitres)
        return CPGetIndString(kEventTextsList, 75, out);
    // The action is used directly as index into the table, so the order of its items must follow
    // the action values.
    if (event.action >= std::size(kActionItems))
        return out;
    CPGetIndString(kEventTextsList, kActionItems[event.action], out);
    CPReplaceParam(out, '1', event.label);
    return out;
}

// Fills the list without creating any operation. The automatic operations advance in local copies;
// their stored records move on only in ApplyAuto. The records of generated operations, however,
// may be corrected here and written back, even if the dialog is then refused.
void QLMCompte::CollectOpenEvents(bool, CPDate date, QLMOpenEvents& events)
{
    events.RemoveAllItems();
    if (CPResourceSet* autos = GetOpAutosSet()) {
        for (int16_t i = 1; i <= autos->CountResources(); ++i) {
            const ResID id = autos->GetIdAtIndex(i);
            OperationAuto record;
            if (!autos->TryReadResource(id, &record, sizeof(record)) || record.Get(OperationAuto::periode) <= 0 ||
                !AdmitsSomeMonth(record))
                continue;
            bool first = true;
            // Lists the occurrences up to the date. A monthly operation with next on 5 January and
            // a date of 20 March gives 5 January, 5 February and 5 March, with repeat 0, 1 and 1.
            // Excluded months count as steps but give no event.
            for (int step = 0; step < kMaxSteps && CanGenerateAuto(record); ++step) {
                const CPDate next = record.Get(OperationAuto::next);
                uint8_t action;
                // A date already reached gives an engaged operation, or a planned one when
                // doNotConvert is set. A later date is accepted only with createBefore, if the
                // date brought forward by `before` units is reached, and then as planned. The
                // first occurrence meeting neither test ends the series.
                if (OnOrBefore(next, date))
                    action = record.Get(OperationAuto::doNotConvert) ? kQLMEventCreatePrevu : kQLMEventCreateEngage;
                else if (record.Get(OperationAuto::createBefore) &&
                         OnOrBefore(GetAutoDateAfter(record, int16_t(-record.Get(OperationAuto::before)),
                                                     record.Get(OperationAuto::beforeUnit)),
                                    date))
                    action = kQLMEventCreatePrevu;
                else
                    break;
                const uint8_t status = action == kQLMEventCreatePrevu ? kOpPrevu : kOpEngage;
                // This operation is built to obtain its label and to check that it can be made; it
                // is not added to the account.
                Operation op;
                InitOperationForCompte(op, *this, false);
                if (!MakeOperationFromAuto(record, id, op, status, false))
                    break;
                if (IsAutoMonthAllowed(record, CPGetMonth(next))) {
                    QLMOpenEvent event;
                    event.kind = kQLMEventAuto;
                    event.action = action;
                    event.repeat = first ? 0 : 1;
                    event.date = next;
                    CPCopyPString(op.Text(Operation::libelle), event.label);
                    event.status = status;
                    event.sourceId = id;
                    QLMInsertOpenEvent(events, event);
                    // Counts the occurrence in the copy, as ApplyAuto will do in the stored
                    // record, so that the next pass starts from the state it would really find.
                    // Excluded months are not counted.
                    record.Set(OperationAuto::number, int16_t(record.Get(OperationAuto::number) + 1));
                    // Cleared only once an event is listed, so that the series still begins with
                    // repeat 0 when its first dates fall in excluded months.
                    first = false;
                }
                AdvanceAuto(record);
            }
        }
    }
    if (CPResourceSet* generated = GetGenerateAutosSet()) {
        for (int16_t i = 1; i <= generated->CountResources(); ++i) {
            const ResID id = generated->GetIdAtIndex(i);
            GenerateAuto record;
            if (!generated->TryReadResource(id, &record, sizeof(record)) || record.Get(GenerateAuto::toBeDeleted))
                continue;
            Operation op;
            uint32_t position = 0;
            // The planned operation may have been deleted or given another status since it was
            // generated. Its record then has nothing left to convert; it is marked, and the test
            // above passes over it in later collections.
            if (!FindOperation(record.Get(GenerateAuto::dataID), op, position) ||
                op.Get(Operation::header).Get(CompteDataHeader::deleted) || op.Get(Operation::status) != kOpPrevu) {
                record.Set(GenerateAuto::toBeDeleted, uint8_t(1));
                generated->WriteResource(id, &record, sizeof(record));
                continue;
            }
            // The operation's own date prevails: if the planned operation was moved, its
            // conversion moves with it.
            if (record.Get(GenerateAuto::dateEngage) != op.Get(Operation::date)) {
                record.Set(GenerateAuto::dateEngage, op.Get(Operation::date));
                generated->WriteResource(id, &record, sizeof(record));
            }
            if (record.Get(GenerateAuto::dateEngage) <= date) {
                QLMOpenEvent event;
                event.kind = kQLMEventAuto;
                event.action = kQLMEventCommitGenerated;
                event.status = kOpEngage;
                event.date = record.Get(GenerateAuto::dateEngage);
                CPCopyPString(record.Text(GenerateAuto::libelle), event.label);
                event.sourceId = id;
                QLMInsertOpenEvent(events, event);
            }
        }
    }
    if (CPResourceSet* pending = GetEventsSet()) {
        for (int16_t i = 1; i <= pending->CountResources(); ++i) {
            const ResID id = pending->GetIdAtIndex(i);
            Str255 name = {0};
            pending->GetResourceName(id, name);
            QLMOpenEvent event;
            // A record with an unknown name gives no event and stays in the set.
            if (!ParsePendingName(name, event.action, event.transferKey))
                continue;
            std::vector<unsigned char> body = ReadPendingBody(*pending, id);
            CPPtrStream stream(body.data(), uint32_t(body.size()));
            Operation op;
            // A body that cannot be read still gives an event, without date, status or label taken
            // from it, so the record can at least be skipped and so removed.
            if (ReadVirementEvent(stream, op)) {
                event.date = op.Get(Operation::date);
                event.status = op.Get(Operation::status);
                CPCopyPString(op.Text(Operation::libelle), event.label);
            }
            event.kind = kQLMEventVirement;
            event.sourceId = id;
            QLMInsertOpenEvent(events, event);
        }
    }
    QLMCompteTitresPrefs titres;
    GetTitresPrefs(titres);
    if (titres.Get(QLMCompteTitresPrefs::autoUpdate)) {
        QLMOpenEvent event;
        event.kind = kQLMEventTitres;
        event.date = CPGetCurrentDate();
        QLMInsertOpenEvent(events, event);
    }
}

// Without installed dialogs this answers false, and RunOpenEvents then applies nothing. The list
// is passed by reference because the user's skip and leave marks travel in it to ApplyOpenEvents.
bool QLMCompte::RunOpenEventsDialog(QLMOpenEvents& events)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    return dialogs && dialogs->RunOpenEventsList(*this, events);
}

namespace {

// Takes the occurrence from the stored record's next date, not from the event, so the events of
// one operation must arrive in date order. Each one carried out or skipped moves the record on for
// the following one.
void ApplyAuto(QLMCompte& compte, const QLMOpenEvent& event)
{
    CPResourceSet* autos = compte.GetOpAutosSet();
    OperationAuto record;
    if (!autos || !autos->TryReadResource(event.sourceId, &record, sizeof(record)))
        return;
    const OperationAuto before = record;
    const bool any = SkipExcludedMonths(record);
    // Passing over excluded months is saved even when the event is then left, but the record is
    // written only if it really changed.
    if (std::memcmp(&before, &record, sizeof(record)) != 0)
        autos->WriteResource(event.sourceId, &record, sizeof(record));
    // Leave is tested before skip: a left occurrence does not advance and will be proposed again.
    if (!any || event.leave)
        return;
    // The date advances but the number does not, so a skipped occurrence is not counted among
    // those generated.
    if (event.skip) {
        AdvanceAuto(record);
        autos->WriteResource(event.sourceId, &record, sizeof(record));
        return;
    }
    const uint8_t status = event.action == kQLMEventCreatePrevu ? kOpPrevu : kOpEngage;
    Operation op;
    InitOperationForCompte(op, compte, false);
    if (!compte.MakeOperationFromAuto(record, event.sourceId, op, status, true))
        return;
    uint32_t position = 0;
    compte.AddOperation(op, position, false);
    CPArray_T<int16_t> ids;
    compte.GetAutoSousOps(record.Get(OperationAuto::sousOpsID), ids);
    compte.AddSousOperationsFromPredefinies(position, ids);
    // Adding the sub-operations alters the count and sums kept in the stored operation, so the
    // local copy has to be read again before it is tested and written.
    compte.ReadOperation(position, op);
    const double sousTva = op.Get(Operation::montantTvaSousOp);
    // With no VAT rate of its own, the operation takes the VAT amount of its sub-operations: a sum
    // of 12.50 becomes its montantTva. A zero sum leaves the amount as it is.
    if (op.Get(Operation::tva) == 0 && op.Get(Operation::sousOpsNbr) > 0 && !CPAmountIsZero(sousTva)) {
        op.Set(Operation::montantTva, sousTva);
        compte.ChangeOperation(position, op);
    }
    // Records that this planned operation is to be engaged when its date comes; CollectOpenEvents
    // finds it through the data id. With doNotConvert set no record is made and the operation
    // stays planned.
    if (event.action == kQLMEventCreatePrevu && !record.Get(OperationAuto::doNotConvert)) {
        if (CPResourceSet* generated = compte.GetGenerateAutosSet()) {
            GenerateAuto g;
            InitGenerateAuto(g);
            g.Set(GenerateAuto::dateEngage, event.date);
            g.Set(GenerateAuto::confirmation, uint8_t(1));
            g.Set(GenerateAuto::dataID, int16_t(op.Get(Operation::header).Get(CompteDataHeader::dataID)));
            g.SetText(GenerateAuto::libelle, op.TextView(Operation::libelle));
            Str255 name;
            CPCopyPString(op.Text(Operation::libelle), name);
            generated->AddResource(generated->NewUniqueId(), name, &g, sizeof(g));
        }
    }
    // Done only after the operation was added; the return above, when it could not be made, leaves
    // the date and number untouched.
    AdvanceAuto(record);
    record.Set(OperationAuto::number, int16_t(record.Get(OperationAuto::number) + 1));
    autos->WriteResource(event.sourceId, &record, sizeof(record));
    if (compte.UpdateVirement(position, op, true, false, true, true))
        compte.ChangeOperation(position, op);
}

// Left: the record stays for another time. Skipped: the record goes and the operation remains
// planned, no longer proposed for conversion.
void ApplyGenerated(QLMCompte& compte, const QLMOpenEvent& event)
{
    CPResourceSet* generated = compte.GetGenerateAutosSet();
    GenerateAuto record;
    if (!generated || !generated->TryReadResource(event.sourceId, &record, sizeof(record)) || event.leave)
        return;
    Operation op;
    uint32_t position = 0;
    // Searched and checked again, because events applied earlier in the same run may have changed
    // the operation since the list was made.
    if (!event.skip && compte.FindOperation(record.Get(GenerateAuto::dataID), op, position) &&
        !op.Get(Operation::header).Get(CompteDataHeader::deleted) && op.Get(Operation::status) == kOpPrevu) {
        op.Set(Operation::status, uint8_t(kOpEngage));
        compte.ChangeOperation(position, op);
        if (compte.UpdateVirement(position, op, true, true, true, true))
            compte.ChangeOperation(position, op);
    }
    generated->DeleteResource(event.sourceId);
}

// The sub-operation lines after the first: each cell into the operation
// record by the schema's columns, then made a sub-operation of the new one.
void AddPendingSousOperations(QLMCompte& compte, CPStream& stream, uint32_t position)
{
    QLMOpDataStructure schema(&compte.GetModelObject());
    CPImExStructure columns(&schema, false);
    const DeviseCode main = compte.GetGroup() ? compte.GetGroup()->GetMainDeviseCode() : DeviseCode();
    CPTabCrStream lines(stream, true);
    // A stream already at its end has no sub-operation lines, and the loop is not entered.
    for (bool endOfStream = stream.GetMarker() >= stream.GetLength(); !endOfStream;) {
        Operation record;
        InitOperationForCompte(record, compte, false);
        bool any = false;
        for (int16_t column = 1;; ++column) {
            Str255 cell = {0};
            bool endOfLine = false;
            endOfStream = lines.ReadField(cell, endOfLine);
            // Tells a real line from the empty remainder after the last line break: one empty cell
            // that also ends the stream leaves this false, and no sub-operation is added for it.
            any = any || cell[0] != 0 || !endOfStream;
            Str255 field = {0};
            bool used = false;
            // Cells beyond the known columns are still read, which keeps the reading in step with
            // the lines, but their contents are dropped.
            if (column <= columns.GetColumnCount())
                columns.GetColumn(column, field, used);
            if (used) {
                // A cell that cannot be converted is reported with its field, and the remaining
                // cells of the line are still taken.
                try {
                    schema.SetFieldFromText(&record, column, cell);
                } catch (...) {
                    Str255 text;
                    CPGetIndString(258, 7, text);
                    CPReplaceParam(text, '1', cell);
                    CPReplaceParam(text, '2', field);
                    CPShowAlert(text);
                }
            }
            if (endOfLine || endOfStream)
                break;
        }
        if (!any)
            break;
        // Read again for each line, since the previous AddSousOperation may have changed the
        // parent from which the new sub-operation gets its starting values.
        Operation op;
        compte.ReadOperation(position, op);
        SousOperation sousOp;
        InitSousOperationFromOperation(sousOp, op);
        compte.ConvertOperationToSousOperation(record, sousOp, main);
        uint32_t sousPosition = 0;
        compte.AddSousOperation(position, sousOp, sousPosition);
    }
}

// Left transfers stay in the set. A skipped one, or one whose body or counterpart is not found, is
// removed without effect on the account.
void ApplyPending(QLMCompte& compte, const QLMOpenEvent& event)
{
    CPResourceSet* pending = compte.GetEventsSet();
    if (!pending || !pending->HasResource(event.sourceId) || event.leave)
        return;
    Str255 name = {0};
    pending->GetResourceName(event.sourceId, name);
    if (!event.skip && name[0] != 0) {
        std::vector<unsigned char> body = ReadPendingBody(*pending, event.sourceId);
        CPPtrStream stream(body.data(), uint32_t(body.size()));
        const uint32_t key = event.transferKey;
        Operation op, found;
        uint32_t position = 0;
        switch (event.action) {
        case kQLMEventAdd:
            if (compte.ReadVirementEvent(stream, op)) {
                // The key from the record name links the new operation to its counterpart; the
                // modify, commit and delete actions search by that key.
                op.Set(Operation::virementTargetKey, int32_t(key));
                compte.AddOperation(op, position, false);
                AddPendingSousOperations(compte, stream, position);
            }
            break;
        case kQLMEventModify:
            if (compte.FindVirementCounterpart(key, position, found) && compte.ReadVirementEvent(stream, op)) {
                // Its sub-operations stay; so do their count and sums.
                op.Set(Operation::virementTargetKey, int32_t(key));
                op.Set(Operation::sousOpsNbr, found.Get(Operation::sousOpsNbr));
                op.Set(Operation::montantSousOp, found.Get(Operation::montantSousOp));
                op.Set(Operation::montantTvaSousOp, found.Get(Operation::montantTvaSousOp));
                compte.ChangeOperation(position, op);
                compte.ReadOperation(position, op);
                if (compte.UpdateVirement(position, op, true, false, true, true))
                    compte.ChangeOperation(position, op);
            }
            break;
        case kQLMEventCommit:
            // Only a counterpart still planned is engaged; one engaged already is not touched.
            if (compte.FindVirementCounterpart(key, position, found) && found.Get(Operation::status) == kOpPrevu) {
                found.Set(Operation::status, uint8_t(kOpEngage));
                compte.ChangeOperation(position, found);
                if (compte.UpdateVirement(position, found, true, true, true, true))
                    compte.ChangeOperation(position, found);
            }
            break;
        case kQLMEventDelete:
            // The copy in `found` is taken before the deletion, because ForwardVirementDeletion
            // still needs the operation's contents afterwards.
            if (compte.FindVirementCounterpart(key, position, found)) {
                compte.DeleteOperation(position);
                compte.ForwardVirementDeletion(found, true);
            }
            break;
        default:
            break;
        }
    }
    // Carried out or dropped: it never comes back.
    pending->DeleteResource(event.sourceId);
}

} // namespace

// Goes through the list in its sorted order, which ApplyAuto depends on. The bracket spans the
// whole run, so the changes made by the events fall within one group.
void QLMCompte::ApplyOpenEvents(QLMOpenEvents& events)
{
    QLMCompteChangesBracket bracket(*this);
    for (uint32_t i = 1; i <= events.GetCount(); ++i) {
        QLMOpenEvent event;
        events.GetItem(i, event);
        if (event.kind == kQLMEventTitres) {
            // A quote update has no stored record, so skipping and leaving come to the same thing
            // here.
            if (!event.skip && !event.leave)
                UpdateTitresFromLinkedFile(fTitresPrefs);
        } else if (event.kind == kQLMEventAuto && event.action == kQLMEventCommitGenerated) {
            ApplyGenerated(*this, event);
        } else if (event.kind == kQLMEventAuto) {
            ApplyAuto(*this, event);
        } else if (event.kind == kQLMEventVirement) {
            ApplyPending(*this, event);
        }
    }
}

void QLMCompte::RunOpenEvents(bool atOpening, CPDate date)
{
    // The account's setting holds back only the run at opening; a run asked for up to a date goes
    // ahead regardless.
    if (atOpening && !IsAutoGenerate())
        return;
    QLMOpenEvents events;
    CollectOpenEvents(atOpening, date, events);
    // An empty list opens no dialog, and a refused dialog leaves the events unapplied.
    if (events.GetCount() > 0 && RunOpenEventsDialog(events))
        ApplyOpenEvents(events);
}
