/*
 * Turns the operations and sub-operations of accounts into rows of the attached detail list, and
 * takes rows away as records change. Loads go through LoadOperation and live changes through
 * ApplyCompteMessage; after a state test both end in OperationRows and SousOperationRows, which
 * part net from VAT and apply the sign, basis and add-on tests. A removal runs the same tests on
 * the old record, so the filter's settings have to stay as they are while its rows are shown,
 * unless the list is reloaded. Balance rows take their own path through BalanceRows, with the
 * amounts last shown kept in fShownBalances.
 */
#include "analyses/QLMDetailFilter.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <cmath>
#include <string>

namespace {

constexpr int16_t kDetailTexts = 375, kKindNames = 376, kTitleTexts = 360;

std::string ListText(int16_t list, int16_t index)
{
    Str255 text;
    CPGetIndString(list, index, text);
    return std::string(CPPStringView(text));
}

// A comma between the parts, while the text has room.
void AppendPart(std::string& text, int16_t index)
{
    if (!text.empty() && text.size() < 255)
        text += ',';
    text += ListText(kDetailTexts, index);
}

void SetText(StringPtr out, const std::string& text) { CPSetPString(out, text); }

// The amounts of an operation's rows: net and VAT part.
void OperationAmounts(const Operation& op, bool splitTva, bool splitSousOps, double& net, double& tva)
{
    // With an amount of -120 holding VAT of -20, and sub-operations of -60 holding VAT of -10,
    // both splits give net -100 + 50 = -50 and VAT -20 + 10 = -10; the sub-operations' own rows
    // bring the other -60. With the VAT split alone it is -100 and -20, with the sub-operation
    // split alone -60 and 0.
    net = op.Get(Operation::montant);
    tva = 0.0;
    if (splitTva) {
        tva = op.Get(Operation::montantTva);
        net -= tva;
        if (splitSousOps) {
            net -= op.Get(Operation::montantSousOp) - op.Get(Operation::montantTvaSousOp);
            tva -= op.Get(Operation::montantTvaSousOp);
        }
    } else if (splitSousOps) {
        net -= op.Get(Operation::montantSousOp);
    }
}

} // namespace

QLMDetailFilter::QLMDetailFilter(bool splitTva, bool splitSousOps, int16_t states, uint8_t sign, uint8_t basis)
    : fSplitTva(splitTva), fSplitSousOps(splitSousOps), fStates(states), fSign(sign), fBasis(basis)
{
}

QLMDetailFilter::~QLMDetailFilter() { StopListening(); }

// Messages are ignored at this level; ApplyCompteMessage does the work for account messages and
// has to be called explicitly.
void QLMDetailFilter::ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) {}

// The filter keeps a plain pointer and does not own the list. An earlier list is not unregistered
// here, so DetachDetail comes first when the list changes.
void QLMDetailFilter::AttachDetail(QLMDetailTarget& detail)
{
    fDetail = &detail;
    detail.AddListener(this, true);
}

// Has to run while the list still exists, since it calls it. Afterwards AddRow, RemoveRow and
// CloseDetail do nothing.
void QLMDetailFilter::DetachDetail()
{
    if (fDetail)
        fDetail->RemoveListener(this);
    fDetail = nullptr;
}

void QLMDetailFilter::CloseDetail()
{
    // Nothing may follow this call: CloseList deletes the list, which may own this filter.
    if (fDetail)
        fDetail->CloseList();
}

// Kinds 0 to 39 name strings 21 to 60, so kind 5 reads string 26; a kind outside the range gives
// an empty text.
void QLMDetailFilter::GetKindName(StringPtr out)
{
    out[0] = 0;
    if (fKind >= 0 && fKind <= 39)
        CPGetIndString(kKindNames, int16_t(fKind + 21), out);
}

void QLMDetailFilter::GetDescription(StringPtr out)
{
    std::string text;
    // States are named only when the filter narrows them: a mask with bits 0 and 2 appends strings
    // 29 and 31, with a comma between.
    if (fStates != kDetailAllStates) {
        const int16_t names[] = {29, 30, 31};
        for (int i = 0; i < 3; ++i)
            if (fStates & (1 << i))
                AppendPart(text, names[i]);
    }
    if (fSign == kDetailExpenses)
        AppendPart(text, 8);
    else if (fSign == kDetailReceipts)
        AppendPart(text, 9);
    if (fBasis <= kDetailTTC)
        AppendPart(text, int16_t(48 + fBasis));
    SetText(out, text);
    // The add-on extends the finished text in place, so it comes after SetText, which would
    // overwrite its part.
    if (fAddOn)
        fAddOn->AppendDescription(out);
}

void QLMDetailFilter::GetLongDescription(StringPtr out)
{
    Str255 title, kind, description;
    GetTitle(title);
    GetKindName(kind);
    GetDescription(description);
    std::string text = ListText(kTitleTexts, 70);
    // Puts a value in place of the first occurrence of the key; a template without the key stays
    // as it is.
    const auto replace = [&text](std::string_view key, std::string_view by) {
        const size_t at = text.find(key);
        if (at == std::string::npos)
            return;
        // Keeps the whole within the 255 characters of a Pascal string by cutting the value. A
        // text of 250 with a key of 2 leaves 248, so 7 characters of the value go in.
        const size_t room = text.size() - key.size() < 255 ? 255 - (text.size() - key.size()) : 0;
        text.replace(at, key.size(), by.substr(0, room));
    };
    replace("^1", CPPStringView(title));
    replace("^2", CPPStringView(kind));
    std::string detail;
    // The description gets its own wrapping text only when there is one; otherwise "^3" is
    // replaced by nothing.
    if (description[0] != 0) {
        detail = ListText(kTitleTexts, 71);
        const size_t at = detail.find("^1");
        if (at != std::string::npos)
            detail.replace(at, 2, CPPStringView(description));
    }
    replace("^3", detail);
    SetText(out, text);
}

// Rows are added quietly, the operation's before those of its sub-operations. The position serves
// both as the cursor of the walk and as the sub-operation's id in the row.
void QLMDetailFilter::LoadOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    OperationAdded(compte, id, op, true);
    if (op.Get(Operation::sousOpsNbr) <= 0)
        return;
    SousOperation sousOp;
    uint32_t position = 0;
    for (bool more = compte.GetFirstSousOperation(op, sousOp, position); more;
         more = compte.GetNextSousOperation(op, sousOp, position))
        SousOperationAdded(compte, id, op, position, sousOp, true);
}

namespace {
// The add-on told of the account read, until the reading ends.
class CompteReading {
public:
    CompteReading(QLMDetailFilterAddOn* addOn, QLMCompte& compte) : fAddOn(addOn)
    {
        if (fAddOn)
            fAddOn->BeginCompte(compte);
    }
    // Runs on an exception too, so an add-on that was told of an account is also told of its end.
    ~CompteReading()
    {
        if (fAddOn)
            fAddOn->EndCompte();
    }
    // A copy would call EndCompte a second time for the same account.
    CompteReading(const CompteReading&) = delete;
    CompteReading& operator=(const CompteReading&) = delete;

private:
    QLMDetailFilterAddOn* fAddOn;
};
} // namespace

void QLMDetailFilter::LoadCompte(QLMCompte& compte)
{
    CPBroadcastArray* items = GetItems();
    if (!items)
        return;
    CPStackArrayLoad batch(*items);
    // Declared after the batch and so destroyed before it: the add-on's EndCompte comes while the
    // array is still in its load.
    const CompteReading reading(fAddOn, compte);
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
        LoadOperation(compte, position, op);
}

// Reads only the operations the list shows. Here row is the cursor in that list, while id is the
// operation's own and goes into the detail row.
void QLMDetailFilter::LoadFromList(QLMShownOperations& list)
{
    CPBroadcastArray* items = GetItems();
    if (!items)
        return;
    CPStackArrayLoad batch(*items);
    QLMCompte& compte = list.GetCompte();
    const CompteReading reading(fAddOn, compte);
    Operation op;
    uint32_t id = 0, row = 0;
    for (bool more = list.FirstShownOperation(op, id, row); more; more = list.NextShownOperation(op, id, row))
        LoadOperation(compte, id, op);
}

// Without an add-on this and the three tests below accept everything; state, sign and basis are
// tested by the callers.
bool QLMDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return !fAddOn || fAddOn->AcceptsOperation(compte, id, op);
}

bool QLMDetailFilter::AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return !fAddOn || fAddOn->AcceptsOperationTva(compte, id, op);
}

bool QLMDetailFilter::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                           const SousOperation& sousOp)
{
    return !fAddOn || fAddOn->AcceptsSousOperation(compte, id, op, sousOpId, sousOp);
}

bool QLMDetailFilter::AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op,
                                              uint32_t sousOpId, const SousOperation& sousOp)
{
    return !fAddOn || fAddOn->AcceptsSousOperationTva(compte, id, op, sousOpId, sousOp);
}

void QLMDetailFilter::AddRow(int16_t kind, QLMCompte* compte, uint32_t id, uint32_t sousOpId, CPDate date,
                             double amount, uint8_t state, bool tva, bool quiet)
{
    if (fDetail)
        fDetail->AddItem(DetailItem{kind, compte, id, sousOpId, date, amount, state, tva}, quiet);
}

// The item is rebuilt from the values passed in, so callers give the record as it was when the row
// was added, not as it is now.
void QLMDetailFilter::RemoveRow(int16_t kind, QLMCompte* compte, uint32_t id, uint32_t sousOpId, CPDate date,
                                double amount, uint8_t state, bool tva)
{
    if (fDetail)
        fDetail->RemoveItem(DetailItem{kind, compte, id, sousOpId, date, amount, state, tva});
}

// Adding and removing share this one path, so the same record yields the same rows both ways. An
// operation gives up to two: a net row, left out under kDetailTVA, and a VAT row, which needs the
// VAT split and is left out under kDetailHT.
void QLMDetailFilter::OperationRows(QLMCompte& compte, uint32_t id, const Operation& op, bool add, bool quiet)
{
    double net = 0.0, tva = 0.0;
    OperationAmounts(op, fSplitTva, fSplitSousOps, net, tva);
    const CPDate date = op.Get(Operation::date);
    const uint8_t state = op.Get(Operation::status);
    // The sign test looks at what the split left, not at the operation's amount: -50 with
    // sub-operations of -80 leaves +30, which counts as a receipt.
    if (IsNonZero(net) && fBasis != kDetailTVA && AcceptsSign(net) && AcceptsOperation(compte, id, op)) {
        if (add)
            AddRow(kDetailOperation, &compte, id, 0, date, net, state, false, quiet);
        else
            RemoveRow(kDetailOperation, &compte, id, 0, date, net, state, false);
    }
    if (fSplitTva && IsNonZero(tva) && fBasis != kDetailHT && AcceptsSign(tva) &&
        AcceptsOperationTva(compte, id, op)) {
        if (add)
            AddRow(kDetailOperationTva, &compte, id, 0, date, tva, state, true, quiet);
        else
            RemoveRow(kDetailOperationTva, &compte, id, 0, date, tva, state, true);
    }
}

void QLMDetailFilter::SousOperationRows(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                        const SousOperation& sousOp, bool add, bool quiet)
{
    double net = sousOp.Get(SousOperation::montant);
    const double tva = sousOp.Get(SousOperation::montantTva);
    if (fSplitTva)
        net -= tva;
    // Date and state come from the parent operation, so a sub-operation's row is sorted and
    // totalled with its parent's.
    const CPDate date = op.Get(Operation::date);
    const uint8_t state = op.Get(Operation::status);
    if (net != 0.0 && AcceptsSign(net) && AcceptsSousOperation(compte, id, op, sousOpId, sousOp) &&
        fBasis != kDetailTVA) {
        if (add)
            AddRow(kDetailSousOperation, &compte, id, sousOpId, date, net, state, false, quiet);
        else
            RemoveRow(kDetailSousOperation, &compte, id, sousOpId, date, net, state, false);
    }
    if (fSplitTva && tva != 0.0 && AcceptsSign(tva) && AcceptsSousOperationTva(compte, id, op, sousOpId, sousOp) &&
        fBasis != kDetailHT) {
        if (add)
            AddRow(kDetailSousOperationTva, &compte, id, sousOpId, date, tva, state, true, quiet);
        else
            RemoveRow(kDetailSousOperationTva, &compte, id, sousOpId, date, tva, state, true);
    }
}

void QLMDetailFilter::OperationAdded(QLMCompte& compte, uint32_t id, const Operation& op, bool quiet)
{
    if (AcceptsState(op.Get(Operation::status)))
        OperationRows(compte, id, op, true, quiet);
}

// Each version is tested by its own state. With a filter on state 2 only, an operation passing
// from 0 to 2 removes nothing and adds its rows; one passing from 2 to 0 only loses them.
void QLMDetailFilter::OperationChanged(QLMCompte& compte, uint32_t id, const Operation& oldOp, const Operation& newOp)
{
    if (AcceptsState(oldOp.Get(Operation::status)))
        OperationRows(compte, id, oldOp, false, false);
    if (AcceptsState(newOp.Get(Operation::status)))
        OperationRows(compte, id, newOp, true, false);
}

void QLMDetailFilter::OperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op)
{
    if (AcceptsState(op.Get(Operation::status)))
        OperationRows(compte, id, op, false, false);
}

void QLMDetailFilter::SousOperationAdded(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                         const SousOperation& sousOp, bool quiet)
{
    // Without the sub-operation split the amount is already inside the operation's row, and a row
    // here would count it twice.
    if (fSplitSousOps && AcceptsState(op.Get(Operation::status)))
        SousOperationRows(compte, id, op, sousOpId, sousOp, true, quiet);
}

void QLMDetailFilter::SousOperationChanged(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                           const SousOperation& oldSousOp, const SousOperation& newSousOp)
{
    // One state test covers both versions, since the state belongs to the operation.
    if (!fSplitSousOps || !AcceptsState(op.Get(Operation::status)))
        return;
    SousOperationRows(compte, id, op, sousOpId, oldSousOp, false, false);
    SousOperationRows(compte, id, op, sousOpId, newSousOp, true, false);
}

void QLMDetailFilter::SousOperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                           const SousOperation& sousOp)
{
    if (fSplitSousOps && AcceptsState(op.Get(Operation::status)))
        SousOperationRows(compte, id, op, sousOpId, sousOp, false, false);
}

// State n is bit n of the mask, so state 2 tests the value 4. Values above 2 are refused before
// the shift.
bool QLMDetailFilter::AcceptsState(uint8_t state) { return state <= 2 && (fStates & (1 << state)) != 0; }

// An amount of exactly 0 is neither expense nor receipt and passes only when both are asked for.
bool QLMDetailFilter::AcceptsSign(double amount)
{
    if (fSign == kDetailExpenses)
        return amount < 0.0;
    if (fSign == kDetailReceipts)
        return amount > 0.0;
    return true;
}

// A balance of 0 is on no side: only a request of both sides shows it.
bool QLMDetailFilter::ShowsBalance(double amount)
{
    return (fSign != kDetailExpenses && fSign != kDetailReceipts) || QLMDetailFilter::IsNonZero(amount);
}

// The splits subtract doubles, which can leave a trace instead of 0: 0.3 - 0.1 - 0.2 gives about
// -2.8e-17.
bool QLMDetailFilter::IsNonZero(double amount) { return std::fabs(amount) >= kCPAmountTolerance; }

void QLMDetailFilter::AppendMonth(StringPtr text, int16_t month, int16_t year)
{
    std::string out(CPPStringView(text));
    if (!out.empty())
        out += ", ";
    Str255 name, digits;
    out += CPPStringView(CPGetMonthName(month, name));
    if (!out.empty() && out.size() < 255)
        out += ' ';
    out += CPPStringView(CPYearToPString2(year, digits));
    CPSetPString(text, out);
}

void QLMDetailFilter::AppendMonthRange(StringPtr text, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                       int16_t lastYear)
{
    std::string out(CPPStringView(text));
    if (!out.empty())
        out += ", ";
    Str255 name, digits;
    out += CPPStringView(CPGetMonthName(firstMonth, name));
    out += ' ';
    out += CPPStringView(CPYearToPString2(firstYear, digits));
    // A range within one month is written once. March of one year to March of the next differs by
    // its year, so both ends are written, joined by "..".
    if (lastMonth != firstMonth || lastYear != firstYear) {
        out += "..";
        out += CPPStringView(CPGetMonthName(lastMonth, name));
        out += ' ';
        out += CPPStringView(CPYearToPString2(lastYear, digits));
    }
    CPSetPString(text, out);
}

void QLMDetailFilter::AppendMonthName(StringPtr text, int16_t month)
{
    Str255 name;
    QLMAppendDescriptionPart(text, CPPStringView(CPGetMonthName(month, name)));
}

// Changes made here are not quiet, unlike those of a load. Message data is read according to its
// sub-code, and a message without data or with another code changes nothing; the balance codes
// belong to ReplacesBalanceRowsOn.
void QLMDetailFilter::ApplyCompteMessage(QLMCompte& compte, int32_t subCode, void* data)
{
    if (!data)
        return;
    const QLMCompteMessageData message(subCode, data);
    switch (subCode) {
    case kCpteOperationAdded: {
        const auto& m = *message.Operation();
        OperationAdded(compte, m.position, *m.operation, false);
        break;
    }
    case kCpteOperationChanged: {
        const auto& m = *message.OperationChange();
        OperationChanged(compte, m.position, *m.oldOperation, *m.newOperation);
        break;
    }
    case kCpteOperationDeleted: {
        const auto& m = *message.Operation();
        OperationDeleted(compte, m.position, *m.operation);
        break;
    }
    case kCpteSousOperationAdded: {
        const auto& m = *message.SousOperation();
        SousOperationAdded(compte, m.operationPosition, *m.operation, m.position, *m.sousOperation, false);
        break;
    }
    // Old and new versions both come with the message, so the account itself is not read.
    case kCpteSousOperationChanging: {
        const auto& m = *message.SousOperationChange();
        SousOperationChanged(compte, m.operationPosition, *m.operation, m.position, *m.oldSousOperation,
                             *m.newSousOperation);
        break;
    }
    case kCpteSousOperationDeleted: {
        const auto& m = *message.SousOperation();
        SousOperationDeleted(compte, m.operationPosition, *m.operation, m.position, *m.sousOperation);
        break;
    }
    default:
        break;
    }
}

// For each state wanted by both the filter and the caller, takes away the row of the previous
// amount, if one is given, and adds the new one. These rows stand for no record, so their ids and
// date are 0.
void QLMDetailFilter::BalanceRows(QLMCompte& compte, const MontantSet& amounts, const MontantSet* previous, bool gains,
                                  bool quiet, int16_t onlyStates)
{
    struct State {
        int16_t offset;
        uint8_t state;
        double MontantSet::* amount;
        int16_t mask;
    };
    // Offsets run against the state numbers: pointe has offset 0 and state 2, prevu offset 2 and
    // state 0. The offset is added to the first kind of the family, so the three kinds of each
    // family must stay consecutive and in this order.
    static constexpr State kStates[] = {
        {0, 2, &MontantSet::pointe, kDetailStatePointe},
        {1, 1, &MontantSet::engage, kDetailStateEngage},
        {2, 0, &MontantSet::prevu, kDetailStatePrevu},
    };
    for (const State& s : kStates) {
        if (!(fStates & s.mask & onlyStates))
            continue;
        const int16_t kind = int16_t((gains ? kDetailPlusValuePointe : kDetailReportPointe) + s.offset);
        // The same test as for the addition, so a balance that was not shown is not removed
        // either.
        if (previous && ShowsBalance((*previous).*s.amount))
            RemoveRow(kind, &compte, 0, 0, 0, (*previous).*s.amount, s.state, false);
        if (ShowsBalance(amounts.*s.amount))
            AddRow(kind, &compte, 0, 0, 0, amounts.*s.amount, s.state, false, quiet);
    }
}

MontantSet QLMDetailFilter::BalancesOf(QLMCompte& compte, bool gains)
{
    MontantSet amounts{};
    gains ? compte.GetTitresValuation(amounts) : compte.GetReport(amounts);
    return amounts;
}

void QLMDetailFilter::ShowBalanceRows(QLMCompte& compte, bool gains, int16_t onlyStates)
{
    const MontantSet amounts = BalancesOf(compte, gains);
    BalanceRows(compte, amounts, nullptr, gains, false, onlyStates);
    // Remembered for ReplaceBalanceRows, which needs the amounts on show to take their rows away.
    // Index 0 holds the report, index 1 the gains.
    fShownBalances[gains][&compte] = amounts;
}

// The account gives only its present balances, so the old ones come from fShownBalances; without
// an entry they count as 0. A report going from 100 to 150 removes the row of 100, adds one of 150
// and stores 150 for the next change.
void QLMDetailFilter::ReplaceBalanceRows(QLMCompte& compte, bool gains)
{
    const MontantSet amounts = BalancesOf(compte, gains);
    auto shown = fShownBalances[gains].find(&compte);
    const MontantSet previous = shown != fShownBalances[gains].end() ? shown->second : MontantSet{};
    BalanceRows(compte, amounts, &previous, gains, false);
    fShownBalances[gains][&compte] = amounts;
}

// True tells the caller that the message concerned balances and has been dealt with. A report
// change is taken whatever gains says, a valuation change only with gains.
bool QLMDetailFilter::ReplacesBalanceRowsOn(QLMCompte& compte, int32_t subCode, bool gains)
{
    if (subCode != kCpteReportChanged && !(gains && subCode == kCpteTitresValuation))
        return false;
    // The sub-code, not gains, picks the family: a report change replaces the report rows even
    // when gains are shown too.
    ReplaceBalanceRows(compte, subCode == kCpteTitresValuation);
    return true;
}

// Drops the remembered amounts only; rows in the list stay. The keys are plain account pointers,
// so an entry outliving its account could be matched by a later one at the same address.
void QLMDetailFilter::ForgetBalanceRows(QLMCompte& compte)
{
    fShownBalances[0].erase(&compte);
    fShownBalances[1].erase(&compte);
}
