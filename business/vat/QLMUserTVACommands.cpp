// The commands of the VAT return: display options, planning, a new
// declaration with its VAT payment, the declaration of a period, the flag
// that stops its differences, and the planned payments of projected periods.
#include "business/vat/QLMUserTVA.h"

#include "account/QLMCompte.h"
#include "account/QLMModuleTablePrint.h"
#include "business/reports/QLMTVAReport.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "records/CPRecordDates.h"
#include "records/Operation.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "ui/CPPrintPreview.h"
#include "ui/tables/CPTableView.h"

namespace {

using D = DeclarationTVA;
using P = QLMUserCalculTVAPrefs;

// Positions in the kTVACommandStrings list. The text at kDatesNotAdjusted receives the account's
// name, the one at kNotClearedAt the name and then the period's end, the one at kPaymentLabel the
// period number and then the year: a changed text must keep its parameters in that order.
constexpr int16_t kChooseAccount = 13;
constexpr int16_t kCreatePayment = 14;
constexpr int16_t kChangePayment = 15;
constexpr int16_t kGenerate = 16;
constexpr int16_t kPaymentRateName = 18;
constexpr int16_t kPaymentLabel = 19;
constexpr int16_t kDatesNotAdjusted = 20;
constexpr int16_t kNotClearedAt = 21;

// Not owned, so whoever installs a dialog must take it out before destroying it. Null sends
// editing to the group's record dialogs.
QLMTVADeclarationDialog* gDeclarationDialog = nullptr;

// The installed dialog, else the group's own declaration dialog, that of its declarations set.
bool EditDeclaration(QLMUserPreferences& group, DeclarationTVA& declaration, StringPtr name)
{
    // An installed dialog wins even when the user cancels in it: its false is returned as is and
    // the group's dialog is not tried.
    if (gDeclarationDialog)
        return gDeclarationDialog->Edit(group, declaration, name);
    // With no dialogs at all the result is false, which the callers treat like a cancel: nothing
    // is stored.
    QLMUserRecordDialogs* dialogs = group.GetServices().dialogs;
    return dialogs && dialogs->RunDeclarationTVADialog(group, declaration, name);
}

// A justification shown: its page format and its report.
struct Justification : CPLifeDependant {
    // Starts without a controller: until PrintVATReport hands it to the group, its unique_ptr
    // frees it on each early return. The report is built with a pointer to format, so format stays
    // declared first; members are destroyed in reverse order and the report goes before it.
    Justification() : CPLifeDependant(nullptr) {}
    CPPrintFormat format;
    std::unique_ptr<QLMTVAReport> report;
};

// Days counted on dates made at noon.
CPDate AddDays(CPDate date, int32_t days) { return CPDate(int64_t(date) + int64_t(days) * kCPSecondsPerDay); }

// Returns the new state, which the callers use to keep dependent options in step. A stored value
// other than 0 counts as on and becomes 0; 0 becomes 1.
bool Toggle(P& settings, CPField<uint8_t> f)
{
    const bool on = settings.Get(f) == 0;
    settings.Set(f, uint8_t(on));
    return on;
}

} // namespace

// The previous dialog is returned so that a caller can put it back when its own goes.
QLMTVADeclarationDialog* QLMSetTVADeclarationDialog(QLMTVADeclarationDialog* dialog)
{
    QLMTVADeclarationDialog* previous = gDeclarationDialog;
    gDeclarationDialog = dialog;
    return previous;
}

// With a table view, only a selection of columns counts, and only its first item; otherwise the
// index set by SelectPeriod is used, where the initial 0 means none. outIndex may be written even
// when the result is false, since a column beyond the periods is refused only by the last test.
bool QLMUserTVA::GetSelectedPeriod(int32_t& outIndex) const
{
    if (fTableView) {
        CPTableSelection* selection = fTableView->GetSelection();
        if (!selection || selection->GetKind() != kCPTableSelectColumns || selection->CountItems() < 1)
            return false;
        CPTableSelectionItem first;
        selection->GetItem(1, first);
        outIndex = first.column;
    } else {
        outIndex = fSelectedPeriod;
    }
    return outIndex >= 1 && outIndex <= CountPeriods();
}

bool QLMUserTVA::GetSelectedDeclaredPeriod(int32_t& outIndex) const
{
    // The order matters: the index is known to lie within fPeriods before it is used to read the
    // array.
    return GetSelectedPeriod(outIndex) && fPeriods[size_t(outIndex - 1)].declarationId != 0;
}

bool QLMUserTVA::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    int32_t index = 0;
    enabled = true;
    marked = false;
    switch (command) {
    case kTVAShowDeclarationsCommand: marked = fSettings.Get(P::showDeclarations) != 0; return true;
    case kTVAShowEncoursCommand: marked = fSettings.Get(P::showEncours) != 0; return true;
    case kTVAShowTauxCommand: marked = fSettings.Get(P::showTaux) != 0; return true;
    case kTVADeclarationsCommand:
    case kTVANewDeclarationCommand:
    case kTVACurrencyCommand: return true;
    case kTVAPrevisionnelCommand: marked = fSettings.Get(P::previsionnel) != 0; return true;
    case kTVAGenerateCommand: enabled = fSettings.Get(P::previsionnel) != 0; return true;
    case kTVAEditDeclarationCommand: enabled = GetSelectedDeclaredPeriod(index); return true;
    case kTVAJustificationCommand: enabled = GetSelectedPeriod(index); return true;
    case kTVADoNotReportCommand:
        enabled = GetSelectedDeclaredPeriod(index);
        // enabled is tested first because a failed selection can leave index at 0, which would
        // read before the first period.
        marked = enabled && fPeriods[size_t(index - 1)].declaree.Get(D::doNotReportEcart) != 0;
        return true;
    default: break;
    }
    // Commands that are not the module's own go to the table view, then to the base. Both start
    // from enabled true and marked false as set above, unless the view changed them while
    // declining.
    if (fTableView && fTableView->GetCommandStatus(command, enabled, marked))
        return true;
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserTVA::DoCommand(CPCommandID command)
{
    switch (command) {
    case kTVAShowDeclarationsCommand:
        // The running figures are shown only along with the declarations. Turning the declarations
        // off therefore turns the running figures off, while turning them on leaves the running
        // figures as they were.
        if (!Toggle(fSettings, P::showDeclarations))
            fSettings.Set(P::showEncours, uint8_t(0));
        UpdateSubColumns();
        return true;
    case kTVAShowEncoursCommand:
        // The other half of the same rule: from both off, this command ends with both on; used
        // again, it hides the running figures and keeps the declarations.
        if (Toggle(fSettings, P::showEncours))
            fSettings.Set(P::showDeclarations, uint8_t(1));
        UpdateSubColumns();
        return true;
    case kTVAShowTauxCommand:
    case kTVAPrevisionnelCommand:
        // Both change which rows or which lines count: everything again.
        Toggle(fSettings, command == kTVAShowTauxCommand ? P::showTaux : P::previsionnel);
        ClearAccounts();
        LoadAccounts();
        return true;
    case kTVADeclarationsCommand: ShowDeclarations(); return true;
    case kTVANewDeclarationCommand: NewDeclaration(); return true;
    case kTVAGenerateCommand: GeneratePlannedPayments(); return true;
    case kTVAEditDeclarationCommand: EditSelectedDeclaration(); return true;
    case kTVAJustificationCommand: ShowJustification(); return true;
    case kTVADoNotReportCommand: ToggleDoNotReportEcart(); return true;
    case kTVACurrencyCommand: SetCurrency(GetPopUpCurrency()); return true;
    default: break;
    }
    if (fTableView && fTableView->DoCommand(command))
        return true;
    return QLMUserModule::DoCommand(command);
}

void QLMUserTVA::ShowDeclarationSettings()
{
    // Unlike editing a declaration, the settings have no fallback in the group's dialogs: without
    // an installed dialog the command does nothing.
    if (gDeclarationDialog)
        gDeclarationDialog->ShowSettings(GetGroup());
}

// outId and out are overwritten by each record tried, so they mean something only when the result
// is true. A record that cannot be read is passed over, and a missing set counts as empty.
bool QLMUserTVA::FindStoredDeclaration(const QLMCalculTVAItem& item, ResID& outId, DeclarationTVA& out) const
{
    CPResourceSet* set = GetDeclarationsSet();
    for (int16_t i = 1, n = set ? set->CountResources() : 0; i <= n; ++i) {
        outId = set->GetIdAtIndex(i);
        if (set->TryReadResource(outId, &out, int32_t(sizeof(out))) &&
            item.SamePeriod(out.Get(D::annee), out.Get(D::periode)))
            return true;
    }
    return false;
}

void QLMUserTVA::ToggleDoNotReportEcart()
{
    int32_t index = 0;
    ResID id = 0;
    DeclarationTVA stored;
    // The record is read again from the set and not taken from the period's declaree, whose
    // figures are computed: writing those back would replace what was declared.
    if (!GetSelectedDeclaredPeriod(index) || !FindStoredDeclaration(fPeriods[size_t(index - 1)], id, stored))
        return;
    stored.Set(D::doNotReportEcart, uint8_t(stored.Get(D::doNotReportEcart) == 0));
    // The write reloads the module through the set's message.
    GetDeclarationsSet()->WriteResource(id, &stored, int32_t(sizeof(stored)));
    // Must follow the write, since Recompute takes the flag from the stored declarations. The
    // index found above is not used again, as the reload may have rebuilt the periods.
    Recompute();
    TableChanged();
}

void QLMUserTVA::EditSelectedDeclaration()
{
    int32_t index = 0;
    ResID id = 0;
    DeclarationTVA stored;
    // The dialog works on this local copy, so a cancel leaves the stored declaration untouched.
    if (!GetSelectedDeclaredPeriod(index) || !FindStoredDeclaration(fPeriods[size_t(index - 1)], id, stored))
        return;
    Str255 name = {0};
    if (!EditDeclaration(GetGroup(), stored, name))
        return;
    CPResourceSet* set = GetDeclarationsSet();
    set->WriteResource(id, &stored, int32_t(sizeof(stored)));
    // An empty name keeps the present one; only a new declaration gets a name made by the module.
    if (name[0] != 0)
        set->SetResourceName(id, name);
}

bool QLMUserTVA::FindNewDeclarationPeriod(QLMCalculTVAItem& out) const
{
    // The period after the last one declared.
    const QLMCalculTVAItem* lastDeclared = nullptr;
    // Walks back to the latest declared period. The one after it in the array is undeclared, or
    // the walk would have stopped there. It is the next period held, not always the next on the
    // calendar: with January, February and April held and February declared, April is proposed.
    for (size_t i = fPeriods.size(); i-- > 0;) {
        if (fPeriods[i].declarationId == 0)
            continue;
        if (i + 1 < fPeriods.size()) {
            out = fPeriods[i + 1];
            return true;
        }
        lastDeclared = &fPeriods[i];
        break;
    }
    // Else the last month's, or the last one; a period declared is never proposed again.
    int16_t month = 0, year = 0;
    const CPDate today = Today();
    // Goes through the month helper so that the year follows: in January 2025 this gives December
    // 2024.
    CPAddMonths(CPGetMonth(today), CPGetYear(today), -1, month, year);
    const CPDate lastMonth = CPMakeDate(1, month, year);
    for (const QLMCalculTVAItem& item : fPeriods)
        if (item.ContainsDate(lastMonth) && item.declarationId == 0) {
            out = item;
            return true;
        }
    // Reached with an undeclared last period only when no period is declared, as the loop above
    // would otherwise have returned the one after the declared one.
    if (!fPeriods.empty() && fPeriods.back().declarationId == 0) {
        out = fPeriods.back();
        return true;
    }
    // Everything held is declared: the period after, which has no line yet.
    out = QLMCalculTVAItem(fSettings.Get(P::frequence), lastDeclared ? lastDeclared->GetNextStartDate() : lastMonth);
    // Every path fills out and returns true, even with no period held, where the item is built
    // from last month. NewDeclaration relies on this and does not test the result.
    return true;
}

bool QLMUserTVA::CheckAccountsCleared(const QLMCalculTVAItem& item)
{
    Str255 end, name, text;
    CPDateToPString(item.GetEndDate(), end);
    // Accounts that are closed or not open are passed over. Each of the others can raise two
    // questions, and a single No stops the whole declaration; with no account to check the result
    // is true.
    for (int16_t n = 1, count = CountAccounts(); n <= count; ++n) {
        int16_t position = 0;
        QLMCompte* compte = nullptr;
        if (!GetAccountAt(n, position) || !GetGroup().FindOpenCompte(position, compte, false) || !compte ||
            compte->IsClosed())
            continue;
        compte->GetName(name);
        if (!compte->ArePointageDatesAdjusted()) {
            GetAppListString(kTVACommandStrings, kDatesNotAdjusted, text);
            CPReplaceParam(text, '1', name);
            if (!CPAskYesNo(text))
                return false;
        }
        if (!compte->IsPointageUpToDate(item.GetEndDate())) {
            GetAppListString(kTVACommandStrings, kNotClearedAt, text);
            CPReplaceCaretParams(text, name, end);
            if (!CPAskYesNo(text))
                return false;
        }
    }
    return true;
}

void QLMUserTVA::NewDeclaration()
{
    // A copy, not a reference into fPeriods: storing the declaration reloads the module, and the
    // item is still needed afterwards for the payment.
    QLMCalculTVAItem item;
    FindNewDeclarationPeriod(item);
    if (!CheckAccountsCleared(item))
        return;
    DeclarationTVA proposal = item.encoursTVA;
    // Year and period are what tie the stored record to its period: FindStoredDeclaration matches
    // on these two fields alone.
    proposal.Set(D::annee, int16_t(item.year));
    proposal.Set(D::periode, item.period);
    const int16_t decimals = GetGroup().GetDecimals();
    // Rounded before the dialog opens, so that the user accepts the very figures that are stored:
    // with 2 decimals, 1234.5678 is proposed as 1234.57.
    for (CPField<double> f : {D::baseN, D::tvaN, D::baseR, D::tvaR, D::baseN_dom, D::tvaN_dom, D::baseR_dom,
                              D::tvaR_dom, D::tvaAcquisitionCEE, D::tvaAchatPrestationCEE, D::tvaDedImmo, D::tvaDed})
        proposal.Set(f, CPRoundToDecimals(decimals, proposal.Get(f)));
    // A credit cannot be negative in a declaration: -35.20 is proposed as 0.
    if (proposal.Get(D::tvaCredit) < 0)
        proposal.Set(D::tvaCredit, 0.0);
    Str255 name = {0};
    CPResourceSet* set = GetDeclarationsSet();
    // The set is tested first, so that the user is not asked to fill in a declaration that could
    // not be stored.
    if (!set || !EditDeclaration(GetGroup(), proposal, name))
        return;
    // Year 2024 and period 3 give "2024 - 03", period 12 gives "2024 - 12"; the leading zero keeps
    // the names in period order when sorted as text.
    if (name[0] == 0) {
        // The year, " - " and the period on two digits.
        const std::string text = std::to_string(item.year) + " - " + (item.period < 10 ? "0" : "") +
                                 std::to_string(item.period);
        CPSetPString(name, text);
    }
    // Stored at once: the set's message reloads the module.
    set->AddResource(set->NewUniqueId(), name, &proposal, int32_t(sizeof(proposal)));
    const double toPay = proposal.Get(D::tvaAReverser);
    // The declaration is already stored here: refusing the payment, or choosing no account below,
    // leaves it in place. The question depends on the VAT due, but the payment is made for the
    // amount to pay, which can be 0 while VAT is due.
    if (proposal.Get(D::tvaDue) <= 0 || !CPAskYesNoFromList(kTVACommandStrings, kCreatePayment))
        return;
    QLMCompte* compte = nullptr;
    ResID rate = 0;
    if (!ChoosePaymentAccount(compte, rate))
        return;
    bool handled = false, changed = false;
    Operation op;
    uint32_t position = 0;
    std::vector<uint32_t> existing;
    // The matching positions are gathered first and changed afterwards, so that the walk through
    // the account is not disturbed by its own changes.
    for (bool more = compte->GetFirstOperation(op, position); more; more = compte->GetNextOperation(op, position))
        if (IsPlannedPaymentOf(*compte, op, item))
            existing.push_back(position);
    // Each matching payment is offered in turn until one is accepted, and only that one is
    // changed. If all are refused, handled stays false and a new payment is added beside them.
    for (uint32_t at : existing) {
        if (!CPAskYesNoFromList(kTVACommandStrings, kChangePayment))
            continue;
        handled = changed = true;
        // Read again because op still holds whatever the walk read last, not the payment at this
        // position.
        compte->ReadOperation(at, op);
        // A payment leaves the account, hence the minus sign: 1200 to pay is stored as -1200. With
        // nothing to pay, the accepted payment is deleted instead of being kept at zero.
        if (toPay > 0) {
            op.Set(Operation::montant, -toPay);
            compte->ChangeOperation(at, op);
        } else {
            compte->DeleteOperation(at);
        }
        break;
    }
    if (!handled && toPay > 0) {
        AddPlannedPayment(*compte, rate, item, toPay, 15);
        changed = true;
    }
    if (changed)
        compte->Show();
}

namespace {

// 44551 "TVA à décaisser".
constexpr std::string_view kVATToPayAccount = "44551";

// The first rate of the set (in its order) that pays the VAT; 0 when none does.
ResID FirstPaymentRate(CPResourceSet& rates)
{
    for (int16_t i = 1, n = rates.CountResources(); i <= n; ++i) {
        const ResID id = rates.GetIdAtIndex(i);
        TauxTVA rate;
        // Allocation 7 marks a rate that pays the VAT. IsPlannedPaymentOf tests the same value,
        // and a payment made on any other rate would not be found again.
        if (rates.TryReadResource(id, &rate, int32_t(sizeof(rate))) && rate.Get(TauxTVA::affectation) == 7)
            return id;
    }
    return 0;
}

} // namespace

// The outputs are set only when the result is true. The account's own payment rate is preferred;
// failing that, one is copied into the account, so a successful call may have changed the rates of
// the account and of the group.
bool QLMUserTVA::ChoosePaymentAccount(QLMCompte*& outCompte, ResID& outRate)
{
    Str255 title;
    GetAppListString(kTVACommandStrings, kChooseAccount, title);
    ResID id = 0;
    QLMCompte* compte = nullptr;
    if (!GetGroup().ChooseCompteId(title, id) || !GetGroup().FindOpenCompteById(id, compte, false) || !compte ||
        compte->IsClosed())
        return false;
    CPResourceSet* rates = compte->GetTauxTVASet();
    if (!rates)
        return false;
    if (const ResID own = FirstPaymentRate(*rates); own != 0) {
        outCompte = compte;
        outRate = own;
        return true;
    }
    // No payment rate yet: the group's, made there when it has none, so that it shows where every rate's number is
    // given (the group's rates, the chart of accounts); the account takes it by its name, and the payment at once.
    // Its number is the group's, else that of the VAT to pay of the French chart of accounts.
    TauxTVA rate;
    // These defaults stand only when the group has no payment rate; otherwise both the record and
    // the name are replaced by the group's just below.
    InitTauxTVA(rate);
    rate.Set(TauxTVA::affectation, uint8_t(7));
    Str255 name;
    GetAppListString(kTVACommandStrings, kPaymentRateName, name);
    CPResourceSet* groupRates = GetGroup().GetTauxTVASet();
    if (const ResID shared = groupRates ? FirstPaymentRate(*groupRates) : 0; shared != 0) {
        groupRates->TryReadResource(shared, &rate, int32_t(sizeof(rate)));
        groupRates->GetResourceName(shared, name);
    }
    // Only an empty account number is filled in; one already given in the group's rate is kept.
    if (rate.TextView(TauxTVA::noCompte).empty())
        rate.SetText(TauxTVA::noCompte, kVATToPayAccount);
    // A rate found in the group is there under this very name, so nothing is added twice. The
    // group gets a new rate only when the name is free; the account gets its own in either case.
    if (groupRates && !groupRates->HasNamedResource(name))
        groupRates->AddResource(groupRates->NewUniqueId(), name, &rate, int32_t(sizeof(rate)));
    // The id comes from the account's set, not the group's: an operation's rate id is looked up in
    // the rates of its own account.
    const ResID made = rates->NewUniqueId();
    rates->AddResource(made, name, &rate, int32_t(sizeof(rate)));
    // Checked before the id is handed out, so that no operation is created on a rate the set did
    // not take.
    if (!rates->HasResource(made))
        return false;
    outCompte = compte;
    outRate = made;
    return true;
}

bool QLMUserTVA::IsPlannedPaymentOf(QLMCompte& compte, const Operation& op, const QLMCalculTVAItem& item) const
{
    const ResID rateId = op.Get(Operation::tva);
    CPResourceSet* rates = compte.GetTauxTVASet();
    TauxTVA rate;
    // Only planned operations qualify: a payment in any other status is left alone by both
    // commands that change or delete payments.
    if (op.Get(Operation::status) != kOpPrevu || rateId == 0 || !rates || !rates->HasResource(rateId) ||
        !rates->TryReadResource(rateId, &rate, int32_t(sizeof(rate))) || rate.Get(TauxTVA::affectation) != 7)
        return false;
    const int16_t month = op.Get(Operation::mois);
    // The payment's date falls after the period it pays, so the date's own year will not do. The
    // payment for December 2024 is dated January 2025 with month 12, and has to match 2024.
    return item.SamePeriod(YearOfNearestMonth(month, op.Get(Operation::date)),
                           QLMCalculTVAItem::GetPeriodIndex(item.kind, month));
}

void QLMUserTVA::AddPlannedPayment(QLMCompte& compte, ResID rate, const QLMCalculTVAItem& item, double amount,
                                   int32_t dateOffset)
{
    // Both dates count from the first day of the next period. For March 2024 that is 1 April: an
    // offset of 15 dates the payment 16 April, and its datePointe is 11 April.
    const CPDate next = item.GetNextStartDate();
    Operation op;
    InitOperation(op);
    op.Set(Operation::status, uint8_t(kOpPrevu));
    op.Set(Operation::tva, rate);
    op.Set(Operation::montant, -amount);
    op.Set(Operation::date, AddDays(next, dateOffset));
    // The last month of the period, not that of the payment's date: IsPlannedPaymentOf recognises
    // the payment by it, and without it the next run would add a second one.
    op.Set(Operation::mois, CPGetMonth(item.GetEndDate()));
    // Paid ten days after the period ends.
    op.Set(Operation::datePointe, AddDays(next, 10));
    Str255 label, number, year;
    GetAppListString(kTVACommandStrings, kPaymentLabel, label);
    CPNumToPString(item.period, number);
    CPNumToPString(item.year, year);
    CPReplaceCaretParams(label, number, year);
    op.SetText(Operation::libelle, CPPStringView(label));
    uint32_t position = 0;
    compte.AddOperation(op, position, false);
}

void QLMUserTVA::GeneratePlannedPayments()
{
    if (!CPAskOkCancelFromList(kTVACommandStrings, kGenerate))
        return;
    QLMCompte* compte = nullptr;
    ResID rate = 0;
    if (!ChoosePaymentAccount(compte, rate) || fPeriods.empty())
        return;
    // The periods are copied: every change of the account recomputes the module.
    const std::vector<QLMCalculTVAItem> periods = fPeriods;
    bool changed = false;
    for (const QLMCalculTVAItem& item : periods) {
        // Only projected periods get payments here; the others get theirs through NewDeclaration.
        if (!item.projected)
            continue;
        // Read from the copied item, so the amount stays the one computed before this loop began
        // to change the account.
        const double toPay = item.declaree.Get(D::tvaAReverser);
        std::vector<uint32_t> existing;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte->GetFirstOperation(op, position); more;
             more = compte->GetNextOperation(op, position))
            if (IsPlannedPaymentOf(*compte, op, item))
                existing.push_back(position);
        // Deleted from the last, so that the positions before stay good.
        for (auto at = existing.rbegin(); at != existing.rend(); ++at) {
            // A tolerance test instead of a comparison with 0, so that the tiny remainder of a sum
            // of doubles does not keep a payment alive.
            if (CPAmountIsZero(toPay)) {
                compte->DeleteOperation(*at);
            } else {
                compte->ReadOperation(*at, op);
                op.Set(Operation::montant, -toPay);
                compte->ChangeOperation(*at, op);
            }
            changed = true;
        }
        // existing still holds the positions found before the changes, so a period whose payment
        // was just deleted or updated gets no new one.
        if (existing.empty() && !CPAmountIsZero(toPay)) {
            AddPlannedPayment(*compte, rate, item, toPay, 18);
            changed = true;
        }
    }
    // Shown once at the end, and only when something changed in the account.
    if (changed)
        compte->Show();
}

void QLMUserTVA::ShowJustification()
{
    int32_t index = 0;
    if (!GetSelectedPeriod(index))
        return;
    // A reference into fPeriods, used only to fill infos. The dates are in infos before the report
    // is shown, so the display does not depend on the period staying in place.
    const QLMCalculTVAItem& item = fPeriods[size_t(index - 1)];
    QLMTVAReportInfos infos;
    InitQLMTVAReportInfos(infos);
    infos.Set(QLMTVAReportInfos::debut, item.GetStartDate());
    infos.Set(QLMTVAReportInfos::fin, item.GetEndDate());
    infos.Set(QLMTVAReportInfos::whichRudavar, uint8_t(1));
    infos.Set(QLMTVAReportInfos::sortByDateTva, uint8_t(1));
    ShowJustification(infos);
}

void QLMUserTVA::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    // Counts pages on the same view and rectangle that DrawPage draws from; the two must stay in
    // step or pages would be missing or empty.
    QLMGetModuleTablePageCount(GetTableView(), pageRect, across, down, acrossFirst);
}

void QLMUserTVA::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 title;
    GetTitle(title);
    QLMDrawModuleTablePage(GetTableView(), title, doc, page, env, pageRect);
}

bool QLMUserTVA::AskPageLayout(CPPrintFormat& format) { return format.RunPageLayout(nullptr); }

bool QLMUserTVA::PrintVATReport(const QLMTVAReportInfos& infos)
{
    // Held on the heap because the report is given the address of format, which must not move once
    // the report is built.
    auto justification = std::make_unique<Justification>();
    // The layout comes before the report, which is built on the chosen format; a cancel ends here
    // with nothing created but the format.
    if (!AskPageLayout(justification->format))
        return false;
    justification->report = std::make_unique<QLMTVAReport>(GetGroup(), infos, &justification->format);
    CPPrintPreview* preview = NewPrintPreview(justification->report.get(), justification->format);
    if (!preview)
        return false;
    // The report goes with the group, after the preview that shows it.
    justification.release()->SetLifeControler(&GetGroup());
    // By now the justification belongs to the group, so it is not freed here even when the preview
    // fails to open.
    return preview->Open(nullptr, nullptr, true);
}
