/*
 * Collects the labels that begin with the typed text, merges equal ones into candidates and loads
 * the record behind the shown candidate into the dialog. FindMatches rebuilds the list, GetMatch
 * and ShowMatch read the account again through the ids kept in it, and ShowTypedText loads the
 * template back. The operation and sub-operation fields follow the same path, with their own
 * collection, sort order and loader.
 */
#include "editors/QLMLibelleTextItems.h"

#include "account/QLMCompte.h"
#include "core/CPDate.h"
#include "core/CPPString.h"

#include <algorithm>

namespace {

// Candidates are compared on this many characters, so labels that differ only further on share
// one.
constexpr size_t kLabelLength = 99;

// Dates count local seconds: two dates of one day fall in the same day.
int32_t LocalDay(CPDate date) { return int32_t(date / 86400u); }

} // namespace

// The binary search needs the list in label order. Once a sort for display has run, call Clear
// before adding more.
void QLMLibelleCandidates::Consider(ConstStringPtr typed, ConstStringPtr label, CPDate date, uint32_t operationId,
                                    uint32_t sousOperationId)
{
    // The first byte is the length: an empty typed text matches nothing, and a shorter label
    // cannot begin with it.
    if (typed[0] == 0 || label[0] < typed[0])
        return;
    Str255 head;
    CPSetPString(head, CPPStringView(label).substr(0, typed[0]));
    if (!CPEqualPStringsEx(head, typed, false, true))
        return;
    QLMOpLibItem item;
    CPSetPString(item.label, CPPStringView(label).substr(0, kLabelLength));
    const auto at = std::lower_bound(fItems.begin(), fItems.end(), item, [](const QLMOpLibItem& a, const QLMOpLibItem& b) {
        return CPComparePStrings(a.label, b.label) < 0;
    });
    if (at != fItems.end() && CPComparePStrings(at->label, item.label) == 0) {
        // An equal date replaces too, so of two records whose dates compare equal the one visited
        // last is kept.
        if (CPCompareDates(date, at->date, false) >= 0) {
            at->date = date;
            at->operationId = operationId;
            at->sousOperationId = sousOperationId;
        }
        // The first record leaves the count at 0, so three records with one label give 2.
        ++at->count;
        return;
    }
    item.date = date;
    item.operationId = operationId;
    item.sousOperationId = sousOperationId;
    fItems.insert(at, item);
}

void QLMLibelleCandidates::SortByDate()
{
    // Times within a day do not count: 86399 falls in day 0 and 86400 in day 1. On the same day a
    // count of 5 comes before 2, and the stable sort leaves full ties in label order.
    std::stable_sort(fItems.begin(), fItems.end(), [](const QLMOpLibItem& a, const QLMOpLibItem& b) {
        const int32_t da = LocalDay(a.date), db = LocalDay(b.date);
        return da != db ? da > db : a.count > b.count;
    });
}

void QLMLibelleCandidates::SortByCount()
{
    std::stable_sort(fItems.begin(), fItems.end(), [](const QLMOpLibItem& a, const QLMOpLibItem& b) {
        return a.count != b.count ? a.count > b.count : LocalDay(a.date) > LocalDay(b.date);
    });
}

int16_t QLMLibelleCandidates::CollectOperations(QLMCompte& compte, ConstStringPtr typed)
{
    Clear();
    if (typed[0] < kMinimumTyped)
        return 0;
    Operation op;
    uint32_t position = 0;
    // The position reached is stored as the candidate's operation id, which ReadOperation takes
    // later.
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        Consider(typed, op.Text(Operation::libelle), op.Get(Operation::date), position, 0);
    SortByDate();
    return Count();
}

int16_t QLMLibelleCandidates::CollectSousOperations(QLMCompte& compte, ConstStringPtr typed)
{
    Clear();
    if (typed[0] < kMinimumTyped)
        return 0;
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        if (op.Get(Operation::sousOpsNbr) <= 0)
            continue;
        SousOperation s;
        uint32_t sp = 0;
        // A sub-operation is dated by its operation, and both positions are kept because ShowMatch
        // reads both records.
        for (bool m = compte.GetFirstSousOperation(op, s, sp); m; m = compte.GetNextSousOperation(op, s, sp))
            Consider(typed, s.Text(SousOperation::libelle), op.Get(Operation::date), position, sp);
    }
    SortByCount();
    return Count();
}

// ---- Operations

QLMOpLibelleTextItem::QLMOpLibelleTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                           int16_t maxLength, QLMCompte& compte, QLMOperationLoader& loader)
    : CPDialogAutoTextItem(dialog, index, text, selectAll, maxLength), fCompte(compte), fLoader(loader)
{
    // Until a template is set, withdrawing a candidate loads this initial operation.
    InitOperation(fTemplate);
}

int16_t QLMOpLibelleTextItem::FindMatches(ConstStringPtr typed)
{
    // The list is about to change, so an earlier match number no longer applies.
    fCurrentMatch = 0;
    if (!fAutoComplete) {
        fCandidates.Clear();
        return 0;
    }
    return fCandidates.CollectOperations(fCompte, typed);
}

void QLMOpLibelleTextItem::GetMatch(int16_t match, StringPtr out)
{
    out[0] = 0;
    if (match < 1 || match > fCandidates.Count())
        return;
    Operation op;
    // The label comes from the record, because the candidate's copy may be cut at 99 characters.
    fCompte.ReadOperation(fCandidates.At(match).operationId, op);
    CPSetPString(out, op.TextView(Operation::libelle));
}

void QLMOpLibelleTextItem::ShowMatch(int16_t match)
{
    if (match < 1 || match > fCandidates.Count())
        return;
    Operation op;
    fCompte.ReadOperation(fCandidates.At(match).operationId, op);
    // What the earlier operation proposes, never its bank marks.
    op.Set(Operation::status, uint8_t(kOpEngage));
    // These resets act on a local copy, so the account's record is unchanged. Without them the
    // entry would take over the earlier operation's releve, virement keys and noCheque.
    op.Set(Operation::datePointe, CPDate(0));
    op.SetText(Operation::releve, std::string_view(""));
    op.Set(Operation::virementId, int16_t(0));
    op.Set(Operation::virementKey, int32_t(0));
    op.Set(Operation::virementTargetKey, int32_t(0));
    op.SetText(Operation::noCheque, std::string_view(""));
    fLoader.LoadOperation(op, true);
    // Tells ShowTypedText that there is a load to undo.
    fShown = true;
    CPDialogAutoTextItem::ShowMatch(match);
}

void QLMOpLibelleTextItem::ShowTypedText()
{
    // Only a candidate shown is withdrawn: typing on without one leaves the dialog alone.
    if (fShown)
        fLoader.LoadOperation(fTemplate, true);
    // Cleared so that the template is loaded once per withdrawal; a load on later calls would
    // overwrite what was entered since.
    fShown = false;
    CPDialogAutoTextItem::ShowTypedText();
}

void QLMOpLibelleTextItem::SetCompletion(bool on, const Operation& op, bool clear)
{
    // Stored before completion is switched, so that a later withdrawal returns to this operation.
    fTemplate = op;
    SetAutoComplete(on, clear);
}

// ---- Sub-operations

QLMSsOpLibelleTextItem::QLMSsOpLibelleTextItem(CPDialog& dialog, int16_t index, ConstStringPtr text, bool selectAll,
                                               int16_t maxLength, QLMCompte& compte, QLMSousOperationLoader& loader)
    : CPDialogAutoTextItem(dialog, index, text, selectAll, maxLength), fCompte(compte), fLoader(loader)
{
    InitOperation(fTemplateOp);
    InitSousOperation(fTemplate);
}

int16_t QLMSsOpLibelleTextItem::FindMatches(ConstStringPtr typed)
{
    fCurrentMatch = 0;
    if (!fAutoComplete) {
        fCandidates.Clear();
        return 0;
    }
    return fCandidates.CollectSousOperations(fCompte, typed);
}

void QLMSsOpLibelleTextItem::GetMatch(int16_t match, StringPtr out)
{
    out[0] = 0;
    if (match < 1 || match > fCandidates.Count())
        return;
    SousOperation s;
    fCompte.ReadSousOperation(fCandidates.At(match).sousOperationId, s);
    CPSetPString(out, s.TextView(SousOperation::libelle));
}

void QLMSsOpLibelleTextItem::ShowMatch(int16_t match)
{
    if (match < 1 || match > fCandidates.Count())
        return;
    Operation op;
    SousOperation s;
    // The loader needs the operation as well as the sub-operation. Both are passed on as read,
    // without the resets made for operations.
    fCompte.ReadOperation(fCandidates.At(match).operationId, op);
    fCompte.ReadSousOperation(fCandidates.At(match).sousOperationId, s);
    fLoader.LoadSousOperation(op, s, true);
    fShown = true;
    CPDialogAutoTextItem::ShowMatch(match);
}

void QLMSsOpLibelleTextItem::ShowTypedText()
{
    // The two templates go back as a pair, so they must describe the same entry.
    if (fShown)
        fLoader.LoadSousOperation(fTemplateOp, fTemplate, true);
    fShown = false;
    CPDialogAutoTextItem::ShowTypedText();
}

void QLMSsOpLibelleTextItem::SetCompletion(bool on, const Operation& op, const SousOperation& sousOp, bool clear)
{
    SetTemplates(op, sousOp);
    SetAutoComplete(on, clear);
}
