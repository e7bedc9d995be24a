// Undoable account edits: the record operations and their Undo and Redo.
#include "account/QLMCompteAction.h"

#include "core/CPMoney.h"
#include "account/QLMCompteStrings.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/OperationAutoRecords.h"
#include "storage/CPResourceSet.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Both label helpers below cut at this many characters, so a label that SplitOperation builds
// never comes out longer.
constexpr size_t kLabelLength = 99;

bool IsDeleted(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::deleted) != 0; }
// The dataID in the header is not the number that the account's read and write calls take: those
// use the position given by the iteration. Sales document bookings and the links of sub-operations
// go by the dataID, the items of the action by the position.
int32_t DataIdOf(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }

std::string ListText(int16_t list, int16_t index)
{
    Str255 text;
    // The text is copied into a std::string because the Str255 buffer ends with this call.
    return std::string(CPPStringView(GetAppListString(list, index, text)));
}

// text + " (index/count)", cut to the label's length.
std::string NumberedLabel(ConstStringPtr text, int16_t index, int16_t count)
{
    std::string label(CPPStringView(text));
    label += " (" + std::to_string(index) + "/" + std::to_string(count) + ")";
    return label.substr(0, kLabelLength);
}

// label + suffix as far as the label's length allows.
std::string AppendSuffix(std::string label, const std::string& suffix)
{
    // The label is cut first so that the unsigned subtraction on the next line cannot wrap. A
    // label of 95 characters with a suffix of 8 keeps the first 4 of the suffix; one of 99 or more
    // gets none of it.
    label = label.substr(0, kLabelLength);
    label += suffix.substr(0, kLabelLength - label.size());
    return label;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because text.size() - suffix.size() is unsigned and would wrap for
    // a text shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether a running amount has gone past the part, in the operation's direction.
bool Passes(double running, double part, bool positive)
{
    // Reaching the part is not passing it: with a part of 50, a running 50 stays inside and 60 is
    // past. For a negative operation the test is mirrored, so -60 is past -50.
    return positive ? running > part + kCPAmountTolerance : running < part - kCPAmountTolerance;
}

// The booking of a sales document that followed the planned rest of its operation once the part was paid. An undo
// gives it back to the part; a redo makes the rest again under a new id, and finds it again.
class FactureBookingChange : public QLMCompteActionExtra {
public:
    FactureBookingChange(QLMCompte& compte, uint32_t facture, int32_t from, int32_t to)
        : QLMCompteActionExtra(compte), fFacture(facture), fFrom(from), fTo(to)
    {
    }
    void Undo() override
    {
        // An account without a group has no sales documents to book, so there is nothing to move.
        // The booking goes from the rest back to the part; as Undo runs the items backwards, this
        // happens while a rest added earlier in the action still exists.
        if (QLMCompteGroup* group = fCompte.GetGroup())
            group->MoveFactureBooking(int32_t(fFacture), fCompte, fTo, fFrom);
    }
    void Redo() override
    {
        QLMCompteGroup* group = fCompte.GetGroup();
        Operation rest;
        uint32_t position = 0;
        // The rest is looked up again because re-adding it gave it another id than the one in fTo.
        // The part itself may still be planned at this moment, which is why the search leaves out
        // fFrom.
        if (!group || !QLMFindFactureRest(fCompte, fFacture, fFrom, rest, position))
            return;
        // The new id is kept so that the next Undo moves the booking away from the operation that
        // exists now.
        fTo = DataIdOf(rest);
        group->MoveFactureBooking(int32_t(fFacture), fCompte, fFrom, fTo);
    }

private:
    uint32_t fFacture;
    int32_t fFrom;
    int32_t fTo;
};

// A sales document's balance once a payment of it is made or taken back, to the group's decimals, the balance as
// read too: a hair left beside 0 would read as a credit or as unpaid.
void StorePaid(QLMCompteGroup& group, uint32_t facture, double solde, double payment)
{
    const int16_t decimals = group.GetDecimals();
    // Rounding both before and after the subtraction makes a full payment end at zero: 100.00 less
    // 100.00 stores exactly 0.0 and sets the settled mark, while 100.00 less 40.00 stores 60.00
    // unsettled. A negative payment takes one back by the same path.
    solde = CPRoundToDecimals(decimals, CPRoundToDecimals(decimals, solde) - payment);
    const bool soldee = CPAmountIsZero(solde);
    group.StoreFactureSolde(int32_t(facture), soldee ? 0.0 : solde, soldee, payment);
}

// The balance and settled mark a payment left on its sales document. An undo gives the document back what it held,
// a redo what the payment left, without asking again; a document whose balance changed since takes the payment back,
// or again, from the balance it holds.
class FactureSoldeChange : public QLMCompteActionExtra {
public:
    struct Solde {
        double solde;
        bool soldee;
    };
    FactureSoldeChange(QLMCompte& compte, uint32_t facture, double payment, Solde before, Solde after)
        : QLMCompteActionExtra(compte), fFacture(facture), fPayment(payment), fBefore(before), fAfter(after)
    {
    }
    // Undo and Redo are one operation with the two states swapped and the payment's sign turned.
    void Undo() override { Apply(fAfter, fBefore, -fPayment); }
    void Redo() override { Apply(fBefore, fAfter, fPayment); }

private:
    void Apply(const Solde& from, const Solde& to, double payment)
    {
        QLMCompteGroup* group = fCompte.GetGroup();
        Str255 name;
        double solde = 0.0;
        bool soldee = false;
        if (!group || !group->FindFacture(int32_t(fFacture), name, solde, soldee))
            return;
        const int16_t decimals = group->GetDecimals();
        // With 100 before and 60 after a payment of 40, an undo that finds 60 stores the kept 100
        // and its mark. If the balance has meanwhile become 50, the undo computes 50 + 40 = 90
        // instead, so the other change is not lost.
        if (CPRoundToDecimals(decimals, solde) == CPRoundToDecimals(decimals, from.solde))
            group->StoreFactureSolde(int32_t(fFacture), to.solde, to.soldee, payment);
        else
            StorePaid(*group, fFacture, solde, payment);
    }

    uint32_t fFacture;
    double fPayment;
    Solde fBefore;
    Solde fAfter;
};

} // namespace

// Returns the first planned operation of the document in iteration order, leaving out the one
// whose dataID is except. The out parameters are written only on a match, and outPosition is the
// number by which the account reads and writes that operation.
bool QLMFindFactureRest(QLMCompte& compte, uint32_t facture, int32_t except, Operation& out, uint32_t& outPosition)
{
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        if (op.Get(Operation::facture) == facture && op.Get(Operation::status) == kOpPrevu && DataIdOf(op) != except) {
            out = op;
            outPosition = position;
            return true;
        }
    return false;
}

// The re-created operations of one Undo or Redo pass.
struct QLMCompteAction::Pass {
    // Kept apart from the id so that no value of recreated has to stand for "none yet".
    bool hasRecreated = false;
    uint32_t recreated = 0;             // the last one, for sub-operation items
    std::map<uint32_t, uint32_t> moved; // former id -> new id, for change items
    uint32_t Target(const QLMCompteActionItem& item) const
    {
        // An item marked as following the new operation goes to the one most recently re-created
        // in this pass; before any is re-created, or without the mark, the item's own id holds.
        // The order of the items therefore matters: the operation has to come back before the
        // sub-operations that follow it.
        return item.followsNewOperation && hasRecreated ? recreated : item.operationId;
    }
    void Recreated(uint32_t former, uint32_t now)
    {
        hasRecreated = true;
        recreated = now;
        moved[former] = now;
    }
};

// ---------------------------------------------------------------------------
// Extras

QLMCompteRemiseChange::QLMCompteRemiseChange(QLMCompte& compte, const RemiseInfos& newInfos)
    : QLMCompteActionExtra(compte), fNew(newInfos)
{
    // Making the object is what carries out the change: the old values must be read before the new
    // ones are set, or Undo would have nothing to go back to. The report change below works in the
    // same way.
    fCompte.GetRemiseInfos(fOld);
    fCompte.SetRemiseInfos(fNew);
}

void QLMCompteRemiseChange::Undo() { fCompte.SetRemiseInfos(fOld); }
void QLMCompteRemiseChange::Redo() { fCompte.SetRemiseInfos(fNew); }

QLMCompteReportChange::QLMCompteReportChange(QLMCompte& compte, const MontantSet& newReport)
    : QLMCompteActionExtra(compte), fNew(newReport)
{
    fCompte.GetReport(fOld);
    fCompte.SetReport(fNew);
}

void QLMCompteReportChange::Undo() { fCompte.SetReport(fOld); }
void QLMCompteReportChange::Redo() { fCompte.SetReport(fNew); }

// ---------------------------------------------------------------------------
// Life cycle, Do, Undo, Redo

QLMCompteAction::QLMCompteAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex,
                                 QLMCompte& compte)
    : CPAction(undoList, undoIndex, redoList, redoIndex), fCompte(compte), fItems(5)
{
}

// The item list holds plain pointers to the extras and does not free them, so they are deleted
// here.
QLMCompteAction::~QLMCompteAction() { ForgetItems(); }

// DoChanges does the work through the record operations below, each of which adds an item once its
// change is made. If it returns false or throws, those items are taken back, and an exception
// still reaches the caller.
bool QLMCompteAction::Do()
{
    bool done = false;
    try {
        done = DoChanges();
    } catch (...) {
        RollBack();
        throw;
    }
    if (!done)
        RollBack();
    return done;
}

// Like Undo, but for an action that will not be kept: each item is tried on its own so that one
// failure does not stop the rest, its extra is freed at once, and the list is emptied. Nothing is
// written back to the items since no Redo follows. No exception leaves it, so the one Do is
// handling survives.
void QLMCompteAction::RollBack() noexcept
{
    if (fItems.GetCount() == 0)
        return;
    try {
        QLMCompteChangesBracket bracket(fCompte);
        Pass pass;
        // Items are numbered from 1, so the unsigned counter ends the loop at 0 without wrapping.
        for (uint32_t i = fItems.GetCount(); i >= 1; --i) {
            QLMCompteActionItem item;
            fItems.GetItem(i, item);
            try {
                UndoItem(item, pass);
            } catch (...) {
                // The other items are still taken back.
            }
            delete item.extra;
        }
    } catch (...) {
    }
    fItems.RemoveAllItems();
}

void QLMCompteAction::ForgetItems()
{
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        QLMCompteActionItem item;
        fItems.GetItem(i, item);
        delete item.extra;
    }
    fItems.RemoveAllItems();
}

bool QLMCompteAction::Undo()
{
    // The bracket spans the whole pass, so it closes only after the last item has been handled.
    QLMCompteChangesBracket bracket(fCompte);
    Pass pass;
    // Last change first: a sub-operation added to a new operation has to go before the operation
    // itself is deleted.
    for (uint32_t i = fItems.GetCount(); i >= 1; --i) {
        QLMCompteActionItem item;
        fItems.GetItem(i, item);
        UndoItem(item, pass);
        // UndoItem updates its copy of the item with new ids and with the record it replaced.
        // Without storing it back, Redo would work on outdated ids and records.
        fItems.SetItem(i, item);
    }
    return true;
}

bool QLMCompteAction::Redo()
{
    QLMCompteChangesBracket bracket(fCompte);
    Pass pass;
    // Forward, in the order the changes were first made, so that an operation exists again before
    // later items refer to it.
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        QLMCompteActionItem item;
        fItems.GetItem(i, item);
        RedoItem(item, pass);
        fItems.SetItem(i, item);
    }
    return true;
}

// Finds the operation a sub-operation belongs to from the link stored in the sub-operation, not
// from the id in the item, which may be outdated once an operation has been re-created. outId is
// left as it was when no operation matches.
bool QLMCompteAction::FindParent(const SousOperation& sousOp, uint32_t& outId)
{
    const uint16_t link = sousOp.Get(SousOperation::operation);
    Operation op;
    uint32_t position = 0;
    for (bool more = fCompte.GetFirstOperation(op, position); more; more = fCompte.GetNextOperation(op, position)) {
        // The link has 16 bits, so only the low half of the dataID is compared: a dataID of 70000
        // is matched by the link 70000 - 65536 = 4464.
        if (uint16_t(DataIdOf(op) & 0xFFFF) == link) {
            outId = position;
            return true;
        }
    }
    return false;
}

// Kind 2, both ways: puts the kept record back and keeps the current one.
void QLMCompteAction::ChangeBack(QLMCompteActionItem& item, Pass& pass)
{
    bool followed = false;
    // If this pass has re-created the operation, the item moves on to its new id, and keeps it for
    // later passes.
    if (auto moved = pass.moved.find(item.operationId); moved != pass.moved.end()) {
        item.operationId = moved->second;
        followed = true;
    }
    Operation current;
    fCompte.ReadOperation(item.operationId, current);
    // A deleted record is left alone, and so is one whose dataID differs, since that number now
    // holds another operation. The dataID test is waived for an operation followed through the
    // map, because a re-created one may rightly have a new dataID.
    if (IsDeleted(current) || (!followed && DataIdOf(current) != DataIdOf(item.operationRecord)))
        return;
    Operation record = item.operationRecord;
    // The current header stays in place, so the record gets its old contents back without losing
    // the identity it has now.
    record.Set(Operation::header, current.Get(Operation::header));
    fCompte.ChangeOperation(item.operationId, record);
    // Swapping the two records is what lets the same code serve Undo and Redo: each call leaves in
    // the item what the next one has to put back.
    item.operationRecord = current;
}

// The operation of the item comes back under a new id, the pass's re-created one.
void QLMCompteAction::AddOperationAgain(QLMCompteActionItem& item, Pass& pass)
{
    uint32_t id = 0;
    fCompte.AddOperation(item.operationRecord, id, false);
    // The old id must be noted before the item takes the new one, as the map is how earlier
    // changes of the same operation find it in this pass.
    pass.Recreated(item.operationId, id);
    item.operationId = id;
}

void QLMCompteAction::AddSousOperationAgain(QLMCompteActionItem& item, Pass& pass)
{
    const uint32_t target = pass.Target(item);
    uint32_t id = 0;
    fCompte.AddSousOperation(target, item.sousOperationRecord, id);
    // Both ids are renewed, because the next pass in the other direction deletes the sub-operation
    // by them.
    item.operationId = target;
    item.sousOperationId = id;
}

void QLMCompteAction::UndoItem(QLMCompteActionItem& item, Pass& pass)
{
    // Adding and deleting mirror each other between here and RedoItem: what one does for an add,
    // the other does for a delete. A change swaps the kept record with the current one in both.
    switch (item.kind) {
    case kQLMItemAddOperation:
        fCompte.DeleteOperation(item.operationId);
        break;
    case kQLMItemChangeOperation:
        ChangeBack(item, pass);
        break;
    case kQLMItemDeleteOperation:
        AddOperationAgain(item, pass);
        break;
    case kQLMItemAddSousOperation:
        // The parent is looked up first, and when it is no longer found the item is skipped.
        if (FindParent(item.sousOperationRecord, item.operationId))
            fCompte.DeleteSousOperation(item.operationId, item.sousOperationId);
        break;
    case kQLMItemChangeSousOperation:
        if (FindParent(item.sousOperationRecord, item.operationId)) {
            SousOperation current;
            fCompte.ReadSousOperation(item.sousOperationId, current);
            fCompte.ChangeSousOperation(item.operationId, item.sousOperationRecord, item.sousOperationId);
            item.sousOperationRecord = current;
        }
        break;
    case kQLMItemDeleteSousOperation:
        AddSousOperationAgain(item, pass);
        break;
    case kQLMItemExtra:
        if (item.extra)
            item.extra->Undo();
        break;
    default:
        break;
    }
}

void QLMCompteAction::RedoItem(QLMCompteActionItem& item, Pass& pass)
{
    switch (item.kind) {
    case kQLMItemAddOperation:
        AddOperationAgain(item, pass);
        break;
    case kQLMItemChangeOperation:
        ChangeBack(item, pass);
        break;
    case kQLMItemDeleteOperation:
        fCompte.DeleteOperation(item.operationId);
        break;
    case kQLMItemAddSousOperation:
        AddSousOperationAgain(item, pass);
        break;
    case kQLMItemChangeSousOperation: {
        uint32_t found = 0;
        if (FindParent(item.sousOperationRecord, found)) {
            item.operationId = found;
            const uint32_t target = pass.Target(item);
            SousOperation current;
            fCompte.ReadSousOperation(item.sousOperationId, current);
            fCompte.ChangeSousOperation(target, item.sousOperationRecord, item.sousOperationId);
            item.sousOperationRecord = current;
        }
        break;
    }
    case kQLMItemDeleteSousOperation: {
        uint32_t found = 0;
        if (FindParent(item.sousOperationRecord, found)) {
            item.operationId = found;
            fCompte.DeleteSousOperation(pass.Target(item), item.sousOperationId);
        }
        break;
    }
    case kQLMItemExtra:
        if (item.extra)
            item.extra->Redo();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Record operations

QLMCompteActionItem QLMCompteAction::NewItem() const
{
    QLMCompteActionItem item;
    // Both records are initialised for this account whatever the kind, so an item never carries an
    // unset record even though most kinds fill just one of them.
    InitOperationForCompte(item.operationRecord, fCompte, false);
    InitSousOperationFromOperation(item.sousOperationRecord, item.operationRecord);
    return item;
}

void QLMCompteAction::Record(QLMCompteActionItem& item) { fItems.AddItem(item); }

void QLMCompteAction::RecordOperation(int16_t kind, uint32_t id, const Operation& record)
{
    QLMCompteActionItem item = NewItem();
    item.kind = kind;
    item.operationId = id;
    item.operationRecord = record;
    Record(item);
}

void QLMCompteAction::RecordSousOperation(int16_t kind, uint32_t opId, bool follows, uint32_t sousOpId,
                                          const SousOperation& record)
{
    QLMCompteActionItem item = NewItem();
    item.kind = kind;
    item.operationId = opId;
    item.followsNewOperation = follows;
    item.sousOperationId = sousOpId;
    item.sousOperationRecord = record;
    Record(item);
}

// An account that belongs to no group works with two decimals.
int16_t QLMCompteAction::Decimals() const { return fCompte.GetGroup() ? fCompte.GetGroup()->GetDecimals() : 2; }

namespace {

bool Refuse(int16_t item, ConstStringPtr libelle, bool alert)
{
    if (alert) {
        Str255 message;
        CPShowAlert(QLMCompte::GetLockRefusalText(item, libelle, message));
    }
    // Always false, so that the callers can write "allowed, or refuse": the message is built and
    // shown only when the account has said no and the caller wants an alert.
    return false;
}

} // namespace

bool QLMCompteAction::CanAddOperation(const Operation& op, bool alert)
{
    return fCompte.CanAddOperation(op) || Refuse(kQLMLockAdd, op.Text(Operation::libelle), alert);
}

bool QLMCompteAction::CanChangeOperation(const Operation& before, const Operation& after, bool alert)
{
    return fCompte.CanChangeOperation(before, after) || Refuse(kQLMLockChange, before.Text(Operation::libelle), alert);
}

bool QLMCompteAction::CanDeleteOperation(const Operation& op, bool alert)
{
    return fCompte.CanDeleteOperation(op) || Refuse(kQLMLockDelete, op.Text(Operation::libelle), alert);
}

// The lock is checked before anything is touched, and the item is recorded after the account call,
// when outId is known. Changing and deleting keep to the same order, so a refusal leaves neither a
// change nor an item behind.
void QLMCompteAction::AddOperation(Operation& op, uint32_t& outId)
{
    if (!CanAddOperation(op, false))
        QLMCompte::ThrowLockRefusal(kQLMLockAdd, op.Text(Operation::libelle));
    fCompte.AddOperation(op, outId, false);
    RecordOperation(kQLMItemAddOperation, outId, op);
}

void QLMCompteAction::ChangeOperation(uint32_t id, Operation& op, bool interactive)
{
    Operation before;
    // The record is read before it is overwritten: it serves the lock check, the comparisons below
    // and, in the item, the way back.
    fCompte.ReadOperation(id, before);
    if (!CanChangeOperation(before, op, false))
        QLMCompte::ThrowLockRefusal(kQLMLockChange, op.Text(Operation::libelle));
    fCompte.ChangeOperation(id, op);
    // Only a real change of amount in an operation that came from an automatic one raises the
    // questions. FollowOpAuto calls this method with interactive off, which keeps it from being
    // entered again for each operation it changes.
    if (interactive && op.Get(Operation::automatique) != 0 &&
        !CPAmountsEqual(op.Get(Operation::montant), before.Get(Operation::montant)))
        FollowOpAuto(op);
    // The payment counts when the operation leaves the planned state. The document is taken from
    // the old record, and this applies whether or not the change is interactive.
    if (before.Get(Operation::status) == kOpPrevu && op.Get(Operation::status) != kOpPrevu &&
        before.Get(Operation::facture) != 0)
        FollowFacture(before, op);
    RecordOperation(kQLMItemChangeOperation, id, before);
}

// The automatic operation that generated op may take the new amount, and so
// may the operations it generated that are not cleared.
void QLMCompteAction::FollowOpAuto(Operation& op)
{
    const ResID autoId = op.Get(Operation::automatique);
    CPResourceSet* autos = fCompte.GetOpAutosSet();
    if (!autos || !autos->HasResource(autoId)) {
        op.Set(Operation::automatique, 0);
        return;
    }
    const double amount = op.Get(Operation::montant);
    Str255 name;
    autos->GetResourceName(autoId, name);
    Str255 question;
    GetAppListString(kQLMDialogTextsList, kQLMAskOpAutoAmount, question);
    CPReplaceParam(question, '1', name);
    if (QLMAskYesNo(question)) {
        OperationAuto record;
        autos->ReadResource(autoId, &record, int32_t(sizeof(record)));
        // The automatic operation keeps the sign apart from the amount: -45.50 is stored as
        // debCred 0 with the text of 45.50, and zero counts as positive.
        record.Set(OperationAuto::debCred, amount >= 0 ? 1 : 0);
        Str255 text;
        const bool grouping = fCompte.GetGroup() && fCompte.GetGroup()->UsesThousandsSeparator();
        CPNumberToPString(text, Decimals(), grouping, std::fabs(amount));
        record.SetText(OperationAuto::montant, text);
        autos->WriteResource(autoId, &record, int32_t(sizeof(record)));
    }
    GetAppListString(kQLMDialogTextsList, kQLMAskGeneratedAmounts, question);
    CPReplaceParam(question, '1', name);
    if (!QLMAskYesNo(question))
        return;
    // The matches are gathered first and changed afterwards, so the iteration does not run over
    // records that are being rewritten.
    std::vector<std::pair<uint32_t, Operation>> generated;
    Operation other;
    uint32_t position = 0;
    for (bool more = fCompte.GetFirstOperation(other, position); more;
         more = fCompte.GetNextOperation(other, position))
        if (other.Get(Operation::automatique) == autoId && other.Get(Operation::status) != kOpPointe)
            generated.emplace_back(position, other);
    for (auto& [otherId, record] : generated) {
        record.Set(Operation::montant, amount);
        // The VAT is worked out again from the new amount for records that have a rate; the others
        // keep the VAT they had.
        if (const ResID tva = record.Get(Operation::tva))
            record.Set(Operation::montantTva, fCompte.ComputeTva(tva, false, amount));
        ChangeOperation(otherId, record, false);
    }
}

// A planned payment of a sales document that becomes real may pay it off.
void QLMCompteAction::FollowFacture(const Operation& before, const Operation& op)
{
    QLMCompteGroup* group = fCompte.GetGroup();
    const uint32_t facture = before.Get(Operation::facture);
    Str255 name;
    double solde = 0.0;
    bool soldee = false;
    if (!group || !group->FindFacture(facture, name, solde, soldee))
        return;
    // The operation paid no longer books what the document owes: a booking of the document at it follows the
    // planned rest a part paid left, so that an edit of the document replaces the rest and leaves the payment.
    // Whatever the answer below: the payment is made.
    const int32_t part = DataIdOf(before);
    Operation rest;
    uint32_t position = 0;
    // The extra is recorded only if a rest was found and the group reports the booking as moved,
    // so Undo never gives back a booking that stayed where it was.
    if (QLMFindFactureRest(fCompte, facture, part, rest, position) &&
        group->MoveFactureBooking(int32_t(facture), fCompte, part, DataIdOf(rest)))
        AddExtra(std::make_unique<FactureBookingChange>(fCompte, facture, part, DataIdOf(rest)));
    Str255 question;
    GetAppListString(kQLMFactureList, kQLMAskFactureSolde, question);
    CPReplaceParam(question, '1', name);
    if (!QLMAskYesNo(question))
        return;
    // The payment as the register shows it: taken back by an undo, the balance comes back to the cent.
    const double payment = CPRoundToDecimals(Decimals(), op.Get(Operation::montant));
    // The state is kept before StorePaid changes it, and the one after is read back from the group
    // rather than computed here, so that the later comparison is made with what the document
    // really holds.
    const FactureSoldeChange::Solde held{solde, soldee};
    StorePaid(*group, facture, solde, payment);
    FactureSoldeChange::Solde left = held;
    if (group->FindFacture(facture, name, left.solde, left.soldee))
        AddExtra(std::make_unique<FactureSoldeChange>(fCompte, facture, payment, held, left));
}

void QLMCompteAction::DeleteOperation(uint32_t id)
{
    // The full record has to be read before the deletion, as Undo re-creates the operation from
    // it.
    Operation op;
    fCompte.ReadOperation(id, op);
    if (!CanDeleteOperation(op, false))
        QLMCompte::ThrowLockRefusal(kQLMLockDelete, op.Text(Operation::libelle));
    fCompte.DeleteOperation(id);
    RecordOperation(kQLMItemDeleteOperation, id, op);
}

void QLMCompteAction::AddSousOperation(uint32_t opId, SousOperation& sousOp, uint32_t& outId, bool follows)
{
    fCompte.AddSousOperation(opId, sousOp, outId);
    RecordSousOperation(kQLMItemAddSousOperation, opId, follows, outId, sousOp);
}

// The item keeps the sub-operation as it was before the change, not the new one; Undo swaps the
// two.
void QLMCompteAction::ChangeSousOperation(uint32_t opId, const SousOperation& sousOp, uint32_t sousOpId, bool follows)
{
    SousOperation before;
    fCompte.ReadSousOperation(sousOpId, before);
    fCompte.ChangeSousOperation(opId, sousOp, sousOpId);
    RecordSousOperation(kQLMItemChangeSousOperation, opId, follows, sousOpId, before);
}

void QLMCompteAction::DeleteSousOperation(uint32_t opId, uint32_t sousOpId, bool follows)
{
    SousOperation before;
    fCompte.ReadSousOperation(sousOpId, before);
    fCompte.DeleteSousOperation(opId, sousOpId);
    RecordSousOperation(kQLMItemDeleteSousOperation, opId, follows, sousOpId, before);
}

void QLMCompteAction::AddExtra(std::unique_ptr<QLMCompteActionExtra> extra)
{
    QLMCompteActionItem item = NewItem();
    item.kind = kQLMItemExtra;
    // The list gets the bare pointer while the unique_ptr still owns the object. Ownership is let
    // go only after Record has returned, so an exception there frees the extra exactly once.
    item.extra = extra.get();
    Record(item);
    extra.release();
}

void QLMCompteAction::ChangeRemiseInfos(const RemiseInfos& infos)
{
    AddExtra(std::make_unique<QLMCompteRemiseChange>(fCompte, infos));
}

void QLMCompteAction::ChangeReport(const MontantSet& report)
{
    AddExtra(std::make_unique<QLMCompteReportChange>(fCompte, report));
}

// ---------------------------------------------------------------------------
// Splitting an operation and following VAT lines

bool QLMCompteAction::SplitOperation(uint32_t id, CPDate date, ConstStringPtr text, int16_t index, int16_t count,
                                     double amount, uint32_t& outNewId)
{
    const int16_t d = Decimals();
    Operation source;
    fCompte.ReadOperation(id, source);
    const double montant = source.Get(Operation::montant);
    const double total = CPRoundToDecimals(d, montant);
    const double totalVat = CPRoundToDecimals(d, source.Get(Operation::montantTva));
    // An operation that rounds to zero, or one marked fictive or isATitre, is not split. This is
    // decided before any change, so false leaves the account as it was.
    if (total == 0.0 || source.Get(Operation::fictive) || source.Get(Operation::isATitre))
        return false;
    const bool positive = montant > 0;
    // The part takes the operation's sign whatever the sign of the given amount: 60 on an
    // operation of -100 gives -60.
    const double part = CPRoundToDecimals(d, positive ? std::fabs(amount) : -std::fabs(amount));

    // The VAT of the part, from the sub-operations it covers.
    double partVat = 0.0;
    {
        double runAmount = 0.0;
        double runVat = 0.0;
        bool passed = false;
        SousOperation sousOp;
        uint32_t position = 0;
        for (bool more = fCompte.GetFirstSousOperation(source, sousOp, position); more;
             more = fCompte.GetNextSousOperation(source, sousOp, position)) {
            const double sousMontant = sousOp.Get(SousOperation::montant);
            if (Passes(runAmount + sousMontant, part, positive)) {
                // The sub-operation across the limit gives VAT in proportion. With a part of 60
                // and two sub-operations of 50, each with 10 of VAT, the second passes: 10 + (60 -
                // 50) / 50 * 10 = 12.
                partVat = runVat + CPRoundToDecimals(d, (part - runAmount) / sousMontant * sousOp.Get(SousOperation::montantTva));
                passed = true;
                break;
            }
            runAmount += sousMontant;
            runVat += sousOp.Get(SousOperation::montantTva);
        }
        // Reached when no sub-operation goes past the part. For an operation without any, the VAT
        // is shared by amount: 100 with 20 of VAT and a part of 60 gives 20 * 60 / 100 = 12.
        if (!passed) {
            partVat = runVat;
            if (!CPAmountIsZero(montant))
                partVat += CPRoundToDecimals(d, (source.Get(Operation::montantTva) - runVat) * (part - runAmount) / montant);
        }
        partVat = CPRoundToDecimals(d, partVat);
    }

    const std::string label(source.TextView(Operation::libelle));
    const std::string solde = ListText(kQLMSplitList, kQLMSplitSolde);
    const bool hasText = text && text[0] > 0;

    // Each side to the cent: a difference of doubles leaves a hair the register and the invoice would keep.
    Operation rest = source;
    // The rest is the whole less the part, not a share computed on its own, so the two sides add
    // up to the whole: 100 and 20 of VAT less 60 and 12 leave 40 and 8.
    rest.Set(Operation::montant, CPRoundToDecimals(d, total - part));
    rest.Set(Operation::montantTva, CPRoundToDecimals(d, totalVat - partVat));
    // A zero date means that the rest keeps the date of the source.
    if (date != 0)
        rest.Set(Operation::datePointe, date);
    rest.Set(Operation::deviseOrigine, DeviseCode());
    rest.Set(Operation::montantOrigine, 0.0);
    // The copy must start without sub-operations and without their totals; those past the part are
    // added to it further down.
    rest.Set(Operation::sousOpsNbr, 0);
    rest.Set(Operation::montantSousOp, 0.0);
    rest.Set(Operation::montantTvaSousOp, 0.0);
    // The virement fields are cleared here and on the source below, so neither side keeps the keys
    // the whole operation had.
    rest.Set(Operation::virementId, 0);
    rest.Set(Operation::virementKey, 0);
    rest.Set(Operation::virementTargetKey, 0);
    // Without a given text the suffix is added only once, so splitting a rest again does not pile
    // it up.
    if (hasText)
        rest.SetText(Operation::libelle, NumberedLabel(text, index, count));
    else if (!EndsWith(label, solde))
        rest.SetText(Operation::libelle, AppendSuffix(label, solde));
    // The rest goes in first because the sub-operations that move need its number.
    AddOperation(rest, outNewId);

    source.Set(Operation::montant, part);
    source.Set(Operation::montantTva, partVat);
    source.Set(Operation::deviseOrigine, DeviseCode());
    source.Set(Operation::montantOrigine, 0.0);
    source.Set(Operation::virementId, 0);
    source.Set(Operation::virementKey, 0);
    source.Set(Operation::virementTargetKey, 0);
    if (!hasText) {
        // A source that was itself a rest loses that suffix before it takes the one for the part
        // paid, so it does not show both.
        std::string kept = EndsWith(label, solde) ? label.substr(0, label.size() - solde.size()) : label;
        source.SetText(Operation::libelle, AppendSuffix(kept, ListText(kQLMSplitList, kQLMSplitAcompte)));
    } else if (index == 2) {
        source.SetText(Operation::libelle, NumberedLabel(text, 1, count));
    }
    ChangeOperation(id, source, true);

    // The sub-operations past the part move to the new operation; the one
    // across it is divided.
    auto rewrite = [this](uint32_t opId) {
        Operation op;
        fCompte.ReadOperation(opId, op);
        ChangeOperation(opId, op, true);
    };
    std::vector<std::pair<uint32_t, SousOperation>> moving;
    {
        // All the sub-operations are copied out before the loop adds or changes any.
        std::vector<std::pair<uint32_t, SousOperation>> all;
        SousOperation sousOp;
        uint32_t position = 0;
        for (bool more = fCompte.GetFirstSousOperation(source, sousOp, position); more;
             more = fCompte.GetNextSousOperation(source, sousOp, position))
            all.emplace_back(position, sousOp);
        double runAmount = 0.0;
        double runVat = 0.0;
        bool divided = false;
        for (auto& [position, sousOp] : all) {
            const double before = runAmount;
            const double vatBefore = runVat;
            runAmount += sousOp.Get(SousOperation::montant);
            runVat += sousOp.Get(SousOperation::montantTva);
            if (!Passes(runAmount, part, positive))
                continue;
            // Only the first one past the part is divided. With a part of 60 and two of 50, the
            // second has 100 - 60 = 40 and VAT 20 - 12 = 8 for the copy, and 60 - 50 = 10 and 12 -
            // 10 = 2 for what stays. Later ones move whole.
            if (!divided) {
                divided = true;
                SousOperation copy = sousOp;
                copy.Set(SousOperation::montant, CPRoundToDecimals(d, runAmount - part));
                copy.Set(SousOperation::montantTva, CPRoundToDecimals(d, runVat - partVat));
                rewrite(outNewId);
                uint32_t copyId = 0;
                AddSousOperation(outNewId, copy, copyId, true);
                SousOperation kept = sousOp;
                kept.Set(SousOperation::montant, CPRoundToDecimals(d, part - before));
                kept.Set(SousOperation::montantTva, CPRoundToDecimals(d, partVat - vatBefore));
                rewrite(id);
                ChangeSousOperation(id, kept, position, true);
            } else {
                SousOperation copy = sousOp;
                rewrite(outNewId);
                uint32_t copyId = 0;
                AddSousOperation(outNewId, copy, copyId, true);
                // The originals are only noted here and deleted after the loop, when their copies
                // already stand on the new operation.
                moving.emplace_back(position, sousOp);
            }
        }
    }
    for (auto& [position, sousOp] : moving)
        DeleteSousOperation(id, position, true);
    // A side left with the sub-operations of one rate shows that rate, not the one the whole had.
    TakeSousOperationsRate(id);
    TakeSousOperationsRate(outNewId);
    fCompte.ReadOperation(id, source);
    return true;
}

void QLMCompteAction::TakeSousOperationsRate(uint32_t id)
{
    Operation op;
    fCompte.ReadOperation(id, op);
    const int16_t d = Decimals();
    // Its own part, at its own rate, is none: the rate books nothing.
    if (op.Get(Operation::sousOpsNbr) == 0 ||
        CPRoundToDecimals(d, op.Get(Operation::montant) - op.Get(Operation::montantSousOp)) != 0.0 ||
        CPRoundToDecimals(d, op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp)) != 0.0)
        return;
    std::optional<int16_t> rate;
    SousOperation sousOp;
    uint32_t position = 0;
    for (bool more = fCompte.GetFirstSousOperation(op, sousOp, position); more;
         more = fCompte.GetNextSousOperation(op, sousOp, position)) {
        const int16_t own = sousOp.Get(SousOperation::tva);
        // The first rate is taken, and one that differs turns the result into 0, which then holds:
        // rates 3, 3 give 3, while 3, 5, 5 give 3, then 0, then 0.
        rate = !rate || *rate == own ? own : int16_t(0);
    }
    if (!rate || *rate == op.Get(Operation::tva))
        return;
    op.Set(Operation::tva, *rate);
    // The amount is the one just read, so this interactive change asks nothing about an automatic
    // operation, yet it is recorded and can be undone.
    ChangeOperation(id, op, true);
}

void QLMCompteAction::ApplyTVALines(uint32_t opId, const QLMTVALines& lines)
{
    Operation op;
    fCompte.ReadOperation(opId, op);
    // The sign is read once from the operation and applied to every line, whose amounts are used
    // as given.
    const bool negative = op.Get(Operation::montant) < -kCPAmountTolerance;
    CPResourceSet* rates = fCompte.GetTauxTVASet();
    auto setRate = [&](auto& record, auto tvaField, auto labelField, int16_t tva) {
        record.Set(tvaField, tva);
        Str255 name = {0};
        // A rate of 0, or one missing from the account's set, gets the label for an undefined rate
        // instead of a name.
        if (tva != 0 && rates && rates->HasResource(tva))
            rates->GetResourceName(tva, name);
        else
            GetAppListString(kQLMLibLabelsList, kQLMUndefinedLabel, name);
        record.SetText(labelField, name);
    };
    auto setAmounts = [&](SousOperation& sousOp, const QLMTVAMultipleItem& line) {
        const double sign = negative ? -1.0 : 1.0;
        // The sub-operation's amount includes the VAT: a line of 100 plus 20 on a negative
        // operation gives -120 with -20 of VAT.
        sousOp.Set(SousOperation::montant, sign * (line.montantHT + line.montantTva));
        sousOp.Set(SousOperation::montantTva, sign * line.montantTva);
    };
    uint32_t used = 0;
    if (op.Get(Operation::sousOpsNbr) > 0) {
        std::vector<std::pair<uint32_t, SousOperation>> all;
        SousOperation sousOp;
        uint32_t position = 0;
        for (bool more = fCompte.GetFirstSousOperation(op, sousOp, position); more;
             more = fCompte.GetNextSousOperation(op, sousOp, position))
            all.emplace_back(position, sousOp);
        for (auto& [position, record] : all) {
            QLMTVAMultipleItem line;
            // Existing sub-operations are reused in order. One beyond the last line is changed
            // with a default-constructed line; it is not deleted.
            if (used < lines.GetCount())
                lines.GetItem(used + 1, line);
            ++used;
            // The label is replaced only along with the rate, so a sub-operation whose rate stays
            // keeps its own text.
            if (line.tva != record.Get(SousOperation::tva))
                setRate(record, SousOperation::tva, SousOperation::libelle, line.tva);
            setAmounts(record, line);
            ChangeSousOperation(opId, record, position, false);
        }
    }
    for (uint32_t i = used + 1; i <= lines.GetCount(); ++i) {
        QLMTVAMultipleItem line;
        lines.GetItem(i, line);
        // The operation is read again for each line, so every new sub-operation is initialised
        // from the record as the previous addition left it.
        fCompte.ReadOperation(opId, op);
        SousOperation record;
        InitSousOperationFromOperation(record, op);
        setRate(record, SousOperation::tva, SousOperation::libelle, line.tva);
        setAmounts(record, line);
        uint32_t id = 0;
        AddSousOperation(opId, record, id, false);
    }
}
