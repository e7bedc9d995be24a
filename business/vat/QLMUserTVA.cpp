/*
 * Keeps the VAT of the loaded accounts by period and compares it with what was declared. Lines of
 * an account pass through OperationRule or SousOperationRule to LineRule, which reads their rate
 * and books them by AddAmount or AddPayment into the period's constatee. Recompute then derives
 * totals, declaree and encoursTVA over the sorted fPeriods, so it must follow any change in the
 * bookings. An edited line is booked out with a negative sign and in again; a closed account or a
 * changed declaration or currency clears the periods and loads the accounts again.
 */
#include "business/vat/QLMUserTVA.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/CPRecordDates.h"
#include "records/Operation.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "ui/tables/CPTableView.h"

#include <algorithm>
#include <initializer_list>

namespace {

using D = DeclarationTVA;

// The summed fields of a return, as the running differences carry them.
constexpr CPField<double> kSummed[] = {D::ventes,    D::acquisitionCEE, D::livraisonCEE, D::exportHorsCEE,
                                       D::baseN,     D::tvaN,           D::baseR,        D::tvaR,
                                       D::baseN_dom, D::tvaN_dom,       D::baseR_dom,    D::tvaR_dom,
                                       D::tvaDedImmo, D::tvaDed,        D::achatPrestationCEE,
                                       D::autreOpNonImposable};
// Of them, those a projection rounds to the group's decimals.
constexpr CPField<double> kRounded[] = {D::baseN,     D::tvaN,     D::baseR,     D::tvaR,      D::baseN_dom,
                                        D::tvaN_dom,  D::baseR_dom, D::tvaR_dom, D::tvaDedImmo, D::tvaDed};
// The stored fields a declaration adds into the declared VAT.
constexpr CPField<double> kDeclared[] = {D::ventes,     D::acquisitionCEE, D::livraisonCEE, D::exportHorsCEE,
                                         D::baseN,      D::tvaN,           D::baseR,        D::tvaR,
                                         D::tvaDedImmo, D::tvaDed,         D::tvaCredit,    D::tvaDemandeRemboursement,
                                         D::baseN_dom,  D::tvaN_dom,       D::baseR_dom,    D::tvaR_dom,
                                         D::achatPrestationCEE, D::autreOpNonImposable};

void Add(DeclarationTVA& d, CPField<double> f, double amount) { d.Set(f, d.Get(f) + amount); }

bool IsRounded(CPField<double> f)
{
    for (CPField<double> r : kRounded)
        if (r.offset == f.offset)
            return true;
    return false;
}

constexpr int16_t kTVATitleStrings = 360;
constexpr int16_t kTitle = 68;
constexpr int16_t kPlannedTitle = 69;

} // namespace

// The account messages of the lines, each followed by one recomputation.
class QLMUserTVA::Sink : public QLMOperationMessageSink {
public:
    explicit Sink(QLMUserTVA& module) : fModule(module) {}
    void OperationAdded(const Operation& op) override { fModule.OperationRule(op, false, true); }
    void OperationChanged(const Operation& oldOp, const Operation& newOp) override
    {
        // The old values are booked out with the sign turned, then the new ones in; both pass
        // noRefresh, as ListenToMessage redraws once at the end.
        fModule.OperationRule(oldOp, true, true);
        fModule.OperationRule(newOp, false, true);
    }
    void OperationDeleted(const Operation& op) override { fModule.OperationRule(op, true, true); }
    void SousOperationAdded(const Operation& op, const SousOperation& s) override
    {
        fModule.SousOperationRule(op, s, false, true);
    }
    void SousOperationChanged(const Operation& op, const SousOperation& oldS, const SousOperation& newS) override
    {
        fModule.SousOperationRule(op, oldS, true, true);
        fModule.SousOperationRule(op, newS, false, true);
    }
    void SousOperationDeleted(const Operation& op, const SousOperation& s) override
    {
        fModule.SousOperationRule(op, s, true, true);
    }

private:
    QLMUserTVA& fModule;
};

QLMUserTVA::QLMUserTVA(QLMUserPreferences& group) : QLMUserModule(group, kKind, kModuleId)
{
    fTable = std::make_unique<QLMUserTVATable>(group, *this);
    fTopLeft = std::make_unique<QLMUserTVATopLeft>(fTable.get());
    fColumns = std::make_unique<QLMUserTVAColumns>(fTable.get(), *this);
    fRows = std::make_unique<QLMUserTVARows>(fTable.get(), *this);
    // Defaults go in before the group's own settings are read over them; fKept then takes the
    // state read, against which the destructor writes back.
    InitQLMUserCalculTVAPrefs(fSettings);
    fSettings.Set(QLMUserCalculTVAPrefs::showDeclarations, uint8_t(1));
    fSettings.Set(QLMUserCalculTVAPrefs::showEncours, uint8_t(1));
    group.SetModuleSlot(QLMUserPreferences::kTVAModuleSlot, this);
    group.GetCalculTVAPrefs(fSettings);
    fKept.Take(fSettings);
}

QLMUserTVA::~QLMUserTVA()
{
    QLMUserPreferences& group = GetGroup();
    // The slot may by now hold another module, which must stay registered.
    if (group.GetTVAModule() == this)
        group.SetModuleSlot(QLMUserPreferences::kTVAModuleSlot, nullptr);
    // The display options are the module's; the rest (the DOM, the frequency, the outstanding VAT) belongs to the
    // settings page, which may have changed it meanwhile: only the options the module changed go back.
    using P = QLMUserCalculTVAPrefs;
    P mine = fKept.Read();
    for (CPField<uint8_t> f : {P::showDeclarations, P::showEncours, P::previsionnel})
        mine.Set(f, fSettings.Get(f));
    fKept.WriteBack(group, &QLMUserPreferences::GetCalculTVAPrefs, &QLMUserPreferences::SetCalculTVAPrefs, mine);
    // The parts were built on the table's pointer, so they go before it.
    fRows.reset();
    fColumns.reset();
    fTopLeft.reset();
    fTable.reset();
}

void QLMUserTVA::SetCurrency(DeviseCode code)
{
    fSettings.Set(QLMUserCalculTVAPrefs::devise, code);
    QLMUserModule::SetCurrency(code);
    SelectPopUpCurrency(code);
}

DeviseCode QLMUserTVA::GetCurrency() const { return fSettings.Get(QLMUserCalculTVAPrefs::devise); }

// A non-zero fToday replaces the clock, for the effect dates and for the first projected period
// alike.
CPDate QLMUserTVA::Today() const { return fToday != 0 ? fToday : CPGetCurrentDate(); }

CPResourceSet* QLMUserTVA::GetDeclarationsSet() const { return GetGroup().FindGroupSet(CPFourCC("DTVA")); }

void QLMUserTVA::GetTitle(StringPtr out) const
{
    Str255 name;
    GetAppListString(kTVATitleStrings, fSettings.Get(QLMUserCalculTVAPrefs::previsionnel) ? kPlannedTitle : kTitle,
                     out);
    GetGroup().GetFileName(name);
    CPReplaceParam(out, '1', name);
}

void QLMUserTVA::OpenModule(CPWindow* window)
{
    Open(window);
    if (!window) {
        Str255 title;
        GetTitle(title);
        if (CPWindow* own = GetWindow())
            own->SetTitle(title);
    }
    Recompute();
    fDeclarations = GetDeclarationsSet();
    if (fDeclarations)
        fDeclarations->AddListener(this, true);
}

void QLMUserTVA::TableChanged() { BroadcastMessage(kQLMModuleMessage, kQLMModuleStatesChanged, nullptr); }

void QLMUserTVA::SetTableView(CPTableView* view)
{
    fTableView = view;
    if (!view)
        return;
    view->AddListener(this, true);
    // A view given once the module computed shows the values its settings ask for.
    UpdateSubColumns();
}

void QLMUserTVA::UpdateSubColumns()
{
    if (fTableView)
        fTableView->SetValueLineCount(QLMCountTVAValues(fSettings));
    TableChanged();
}

void QLMUserTVA::ClearAccounts()
{
    UpdateSubColumns();
    fPeriods.clear();
    fLoaded.clear();
    QLMUserModule::ClearAccounts();
    TableChanged();
}

// AddAccount books without computing, so one Recompute here serves the whole load.
void QLMUserTVA::LoadAccounts()
{
    QLMUserModule::LoadAccounts();
    Recompute();
    TableChanged();
}

// The rules below read the currency and the rates from these members and take no account as
// argument: this must be called before lines of another account are booked.
void QLMUserTVA::SetCurrentAccount(QLMCompte& compte)
{
    fAccountCurrency = compte.GetDevise();
    fAccountCurrencyId = GetGroup().GetDeviseIdByCode(fAccountCurrency);
    fAccountRates = compte.GetTauxTVASet();
}

void QLMUserTVA::AddAccount(QLMCompte& compte)
{
    if (&compte == fLeaving)
        return;
    fLoaded.insert(&compte);
    SetCurrentAccount(compte);
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        // The operation's own part and its split parts are booked apart; OperationRule takes off
        // what the split parts cover, so nothing counts twice.
        OperationRule(op, false, true);
        if (op.Get(Operation::sousOpsNbr) <= 0)
            continue;
        SousOperation sous;
        uint32_t at = 0;
        for (bool s = compte.GetFirstSousOperation(op, sous, at); s; s = compte.GetNextSousOperation(op, sous, at))
            SousOperationRule(op, sous, false, true);
    }
    compte.AddListener(this, true);
    if (fAccountRates)
        fAccountRates->AddListener(this, true);
}

void QLMUserTVA::OnAccountOpened(QLMCompte& compte)
{
    AddAccount(compte);
    Recompute();
    TableChanged();
}

void QLMUserTVA::OnAccountClosed(QLMCompte& compte) { RemoveAccount(compte); }

// Nothing is subtracted line by line: the periods are emptied and booked again from the accounts
// that remain. AddAccount tests fLeaving to skip this one, and it must be cleared afterwards so
// that the account can be added if it is opened again.
void QLMUserTVA::RemoveAccount(QLMCompte& compte)
{
    compte.RemoveListener(this);
    ClearAccounts();
    // The closing account is still open: the load leaves it out.
    fLeaving = &compte;
    LoadAccounts();
    fLeaving = nullptr;
}

bool QLMUserTVA::GetPeriod(int32_t index, QLMCalculTVAItem& out) const
{
    const QLMCalculTVAItem* item = FindPeriod(index);
    if (item)
        out = *item;
    return item != nullptr;
}

// False for id 0, for an account without rates and for an id its set does not hold; LineRule then
// books nothing.
bool QLMUserTVA::ReadRate(ResID id, TauxTVA& out) const
{
    InitTauxTVA(out);
    return id != 0 && fAccountRates && fAccountRates->HasResource(id) &&
           fAccountRates->TryReadResource(id, &out, int32_t(sizeof(TauxTVA)));
}

CPDate QLMUserTVA::GetEffectDate(const TauxTVA& rate, const QLMUserCalculTVAPrefs& settings, uint8_t status,
                                 CPDate date, CPDate pointeDate, bool projected, CPDate today)
{
    // Goods, and everything under VAT on debits, at the operation's date;
    // services when paid: cleared, or for a projection not before today.
    if (rate.Get(TauxTVA::affectation) == 7 || settings.Get(QLMUserCalculTVAPrefs::tvaSurDebits) != 0 ||
        rate.Get(TauxTVA::typeOfTVA) == 1)
        return date;
    if (status == 2)
        return pointeDate;
    // Outside a projection, a service not yet paid has no effect date, and 0 tells LineRule to
    // leave it out.
    if (!projected)
        return 0;
    // An unpaid service is not projected into the past: with today at 10 March, a pointeDate of 25
    // March stays and one of 3 March becomes 10 March.
    return std::max(today, pointeDate);
}

void QLMUserTVA::LineRule(ResID rateId, const Operation& op, int16_t month, double amount, double vat,
                          bool payment, bool noRefresh)
{
    TauxTVA rate;
    if (!ReadRate(rateId, rate))
        return;
    const CPDate date = op.Get(Operation::date);
    // Affectation 7 marks payments and refunds of the VAT itself: they have no base and no VAT
    // part, so vat is not passed on.
    if (rate.Get(TauxTVA::affectation) == 7) {
        AddPayment(rate, date, month, payment, noRefresh, amount);
        return;
    }
    const CPDate effect = GetEffectDate(rate, fSettings, op.Get(Operation::status), date,
                                        GetOperationPointeDate(op),
                                        fSettings.Get(QLMUserCalculTVAPrefs::previsionnel) != 0, Today());
    if (effect != 0)
        AddAmount(rate, effect, noRefresh, amount, vat);
}

void QLMUserTVA::OperationRule(const Operation& op, bool remove, bool noRefresh)
{
    const double sign = remove ? -1.0 : 1.0;
    // The operation's own rate books the part not split off, a payment or a
    // refund by the sign of that part: the whole operation may have the other.
    const double booked = op.Get(Operation::montant) - op.Get(Operation::montantSousOp);
    // The payment flag is taken from booked before the sign is applied, so a removal meets the
    // same field as the booking it undoes. A payment of -300 adds 300 to tvaReversee; removed, it
    // arrives as +300 with the flag still true and takes 300 off.
    LineRule(op.Get(Operation::tva), op, op.Get(Operation::mois), sign * booked,
             sign * (op.Get(Operation::montantTva) - op.Get(Operation::montantTvaSousOp)), booked <= 0, noRefresh);
}

// Rate, month and amounts come from the sub-operation, while date, status and pointeDate come from
// its operation through LineRule.
void QLMUserTVA::SousOperationRule(const Operation& op, const SousOperation& sous, bool remove, bool noRefresh)
{
    const double sign = remove ? -1.0 : 1.0;
    // A sub-operation is a payment or a refund by its own amount.
    LineRule(sous.Get(SousOperation::tva), op, sous.Get(SousOperation::mois),
             sign * sous.Get(SousOperation::montant), sign * sous.Get(SousOperation::montantTva),
             sous.Get(SousOperation::montant) <= 0, noRefresh);
}

// The binary search needs fPeriods sorted by Compare. The result is null when the period does not
// exist; FindOrInsert creates it instead.
QLMCalculTVAItem* QLMUserTVA::Find(int32_t year, int16_t period)
{
    const QLMCalculTVAItem key(fSettings.Get(QLMUserCalculTVAPrefs::frequence), uint16_t(year), period);
    auto at = std::lower_bound(fPeriods.begin(), fPeriods.end(), key, [](const auto& a, const auto& b) {
        return QLMCalculTVAItem::Compare(a, b) < 0;
    });
    return at != fPeriods.end() && QLMCalculTVAItem::Compare(*at, key) == 0 ? &*at : nullptr;
}

QLMCalculTVAItem& QLMUserTVA::FindOrInsert(uint16_t year, int16_t period)
{
    const QLMCalculTVAItem key(fSettings.Get(QLMUserCalculTVAPrefs::frequence), year, period);
    auto at = std::lower_bound(fPeriods.begin(), fPeriods.end(), key, [](const auto& a, const auto& b) {
        return QLMCalculTVAItem::Compare(a, b) < 0;
    });
    // The search ends at the place where the key belongs, so inserting there keeps the order.
    if (at == fPeriods.end() || QLMCalculTVAItem::Compare(*at, key) != 0)
        at = fPeriods.insert(at, key);
    return *at;
}

void QLMUserTVA::Refresh(bool noRefresh)
{
    if (!noRefresh)
        TableChanged();
}

// Books one taxed line. Both amounts are converted to the main currency first, and the base is
// what is left once the VAT is taken off: 120 with VAT 20 gives base 100. The period is created
// before the switch, even for an affectation that adds nothing.
void QLMUserTVA::AddAmount(const TauxTVA& rate, CPDate date, bool noRefresh, double amount, double vatAmount)
{
    const QLMUserPreferences& group = GetGroup();
    const double vat = group.ConvertToMainDevise(fAccountCurrency, vatAmount);
    const double base = group.ConvertToMainDevise(fAccountCurrency, amount) - vat;
    const uint8_t kind = fSettings.Get(QLMUserCalculTVAPrefs::frequence);
    QLMCalculTVAItem& item =
        FindOrInsert(uint16_t(CPGetYear(date)), QLMCalculTVAItem::GetPeriodIndex(kind, CPGetMonth(date)));
    DeclarationTVA& c = item.constatee;
    const uint8_t typeOfTaux = rate.Get(TauxTVA::typeOfTaux);
    const bool immo = rate.Get(TauxTVA::immobilisation) != 0;
    // EU acquisitions and services bought in the EU: VAT due and deducted at once.
    const auto selfAssessed = [&](CPField<double> tvaField) {
        // The VAT due is computed from the rate rather than read from the line. A purchase with
        // base -100 at 20 gives 20 × -100 / -100 = 20, and the same 20 goes into the VAT due and
        // the deductible VAT.
        const double m = rate.Get(TauxTVA::taux) * base / -100.0;
        Add(c, tvaField, m);
        Add(c, typeOfTaux == 2 ? D::baseR : D::baseN, -base);
        Add(c, typeOfTaux == 2 ? D::tvaR : D::tvaN, m);
        Add(c, immo ? D::tvaDedImmo : D::tvaDed, m);
    };
    switch (rate.Get(TauxTVA::affectation)) {
    case 1:
        Add(c, D::ventes, base);
        switch (typeOfTaux) {
        case 1: Add(c, D::baseN, base); Add(c, D::tvaN, vat); break;
        case 2: Add(c, D::baseR, base); Add(c, D::tvaR, vat); break;
        case 3: Add(c, D::baseN_dom, base); Add(c, D::tvaN_dom, vat); break;
        case 4: Add(c, D::baseR_dom, base); Add(c, D::tvaR_dom, vat); break;
        default: break;
        }
        break;
    case 2: Add(c, D::livraisonCEE, base); break;
    case 3: Add(c, D::exportHorsCEE, base); break;
    // Purchases carry negative amounts, so the sign is turned: VAT of -20 adds 20 to the
    // deductible VAT.
    case 4: Add(c, immo ? D::tvaDedImmo : D::tvaDed, -vat); break;
    case 5:
        Add(c, D::acquisitionCEE, -base);
        selfAssessed(D::tvaAcquisitionCEE);
        item.hasAcquisitionCEE = true;
        break;
    case 8:
        Add(c, D::achatPrestationCEE, -base);
        selfAssessed(D::tvaAchatPrestationCEE);
        item.hasAchatPrestationCEE = true;
        break;
    case 9: Add(c, D::autreOpNonImposable, base); break;
    default: break;
    }
    Refresh(noRefresh);
}

void QLMUserTVA::AddPayment(const TauxTVA&, CPDate date, int16_t month, bool isPayment, bool noRefresh,
                            double amount)
{
    // The whole amount is booked, without a VAT part. When booked in, a payment is negative and is
    // stored positive; a refund is positive and stays so.
    const double value = GetGroup().ConvertToMainDevise(fAccountCurrency, amount);
    const uint8_t kind = fSettings.Get(QLMUserCalculTVAPrefs::frequence);
    // The month the payment is for, not its date, names the period.
    QLMCalculTVAItem& item =
        FindOrInsert(uint16_t(YearOfNearestMonth(month, date)), QLMCalculTVAItem::GetPeriodIndex(kind, month));
    if (isPayment)
        Add(item.constatee, D::tvaReversee, -value);
    else
        Add(item.constatee, D::tvaRemboursee, value);
    Refresh(noRefresh);
}

// Runs in four passes over fPeriods in date order, since each period hands its credit and its
// undeclared remainder to the next. The sums booked in constatee are kept and only its credit,
// refund and totals are written anew, which is why it can run again after each message.
void QLMUserTVA::Recompute()
{
    using P = QLMUserCalculTVAPrefs;
    // Made once: an empty return reads the date.
    const DeclarationTVA empty = MakeEmptyDeclarationTVA();
    CPResourceSet* declarations = GetDeclarationsSet();
    const auto readStored = [&](ResID id, DeclarationTVA& out) {
        return declarations && declarations->HasResource(id) &&
               declarations->TryReadResource(id, &out, int32_t(sizeof(DeclarationTVA)));
    };
    const auto forEachStored = [&](auto visit) {
        if (!declarations)
            return;
        for (int16_t i = 1, n = declarations->CountResources(); i <= n; ++i) {
            const ResID id = declarations->GetIdAtIndex(i);
            DeclarationTVA stored;
            if (readStored(id, stored))
                visit(id, stored);
        }
    };

    // 1. Each period its stored declaration (the last of its period in set order).
    for (QLMCalculTVAItem& item : fPeriods)
        item.declarationId = 0;
    forEachStored([&](ResID id, const DeclarationTVA& stored) {
        if (QLMCalculTVAItem* item = Find(stored.Get(D::annee), stored.Get(D::periode)))
            item->declarationId = id;
    });

    // 2. The found VAT, its credit carried from period to period.
    const CPDate today = Today();
    const uint16_t currentYear = uint16_t(CPGetYear(today));
    const uint8_t kind = fSettings.Get(P::frequence);
    const int16_t currentPeriod = QLMCalculTVAItem::GetPeriodIndex(kind, CPGetMonth(today));
    const bool planned = fSettings.Get(P::previsionnel) != 0;
    fHasDomAmounts = false;
    double carried = fSettings.Get(P::encours);
    for (QLMCalculTVAItem& item : fPeriods) {
        DeclarationTVA stored = empty;
        if (item.declarationId != 0 && !readStored(item.declarationId, stored))
            stored = empty;
        item.constatee.Set(D::tvaCredit, carried);
        // A refund asked for is held in the stored declaration, not in the books; the found VAT
        // takes it over so that it comes off the credit carried on.
        item.constatee.Set(D::tvaDemandeRemboursement, stored.Get(D::tvaDemandeRemboursement));
        ComputeTVATotals(item.constatee, false);
        carried = item.constatee.Get(D::tvaCreditAReporter);
        item.declaree = item.encoursTVA = empty;
        // With quarters and a current date in May 2024, the second quarter of 2024 and later
        // periods are projected, the first is not.
        item.projected =
            planned && (item.year > currentYear || (item.year == currentYear && item.period >= currentPeriod));
        for (CPField<double> f : {D::baseN_dom, D::tvaN_dom, D::baseR_dom, D::tvaR_dom})
            if (!CPAmountIsZero(item.constatee.Get(f)))
                fHasDomAmounts = true;
    }

    // 3. The declared VAT: every stored declaration of a period added up.
    forEachStored([&](ResID id, const DeclarationTVA& stored) {
        QLMCalculTVAItem* item = Find(stored.Get(D::annee), stored.Get(D::periode));
        // A declaration may concern a period without a booked line. Inserting is possible here
        // because the walk goes over the stored set, not over fPeriods.
        if (!item) {
            item = &FindOrInsert(uint16_t(stored.Get(D::annee)), stored.Get(D::periode));
            item->declarationId = id;
        }
        DeclarationTVA& d = item->declaree;
        d.Set(D::doNotReportEcart, stored.Get(D::doNotReportEcart));
        // Added, not copied, as a period may have several declarations; the totals are computed
        // again after each, so the last run covers their sum.
        for (CPField<double> f : kDeclared)
            Add(d, f, stored.Get(f));
        d.Set(D::tvaAcquisitionCEE, 0.0);
        d.Set(D::tvaAchatPrestationCEE, 0.0);
        ComputeTVATotals(d, true);
    });

    // 4. The projection of the current and future periods, and what stays undeclared.
    const int16_t decimals = GetGroup().GetDecimals();
    // This second chain of credits follows the declared figures, where pass 2 followed the found
    // ones.
    carried = fSettings.Get(P::encours);
    DeclarationTVA running = empty;
    bool reset = false;
    for (QLMCalculTVAItem& item : fPeriods) {
        const DeclarationTVA& c = item.constatee;
        if (planned && item.projected) {
            DeclarationTVA p = empty;
            p.Set(D::annee, int16_t(item.year));
            p.Set(D::periode, item.period);
            for (CPField<double> f : kSummed) {
                // A projection declares what this period found plus what earlier ones left
                // undeclared: 100 found and 30 left give 130. A negative result becomes 0, and the
                // rest stays in running: -50 found and 30 left declare 0 and hand on -20.
                double v = c.Get(f) + running.Get(f);
                if (IsRounded(f))
                    v = CPRoundToDecimals(decimals, v);
                if (f.offset != D::autreOpNonImposable.offset && v < 0)
                    v = 0;
                p.Set(f, v);
            }
            p.Set(D::tvaCredit, carried);
            ComputeTVATotals(p, true);
            // Takes the place of any stored figures added up in pass 3 for this period.
            item.declaree = p;
        }
        // The reset comes from the previous period: with doNotReportEcart set, that period still
        // shows its own difference, and the sum starts again from nothing after it.
        if (reset)
            running = empty;
        const DeclarationTVA& declared = item.declaree;
        for (CPField<double> f : kSummed) {
            running.Set(f, running.Get(f) + c.Get(f) - declared.Get(f));
            item.encoursTVA.Set(f, running.Get(f));
        }
        // Compares the credit the previous declaration passed on with the one claimed here: 80
        // passed on and 50 claimed add 30 to the difference.
        running.Set(D::tvaCredit, running.Get(D::tvaCredit) + carried - declared.Get(D::tvaCredit));
        item.encoursTVA.Set(D::tvaCredit, running.Get(D::tvaCredit));
        running.Set(D::tvaAcquisitionCEE, 0.0);
        running.Set(D::tvaAchatPrestationCEE, 0.0);
        carried = declared.Get(D::tvaCreditAReporter);
        reset = declared.Get(D::doNotReportEcart) != 0;
    }
}

// An account message changes the bookings line by line; a message from the declarations or the
// currencies set has everything loaded again. A message handled in one of these ways returns
// before the base class sees it; others, the table's selection included, are passed on.
void QLMUserTVA::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kCPTableViewMessage && subCode == kCPTableViewSelectionChanged && fTableView &&
        broadcaster == static_cast<CPBroadcaster*>(fTableView))
        SelectionChanged();
    if (code == kQLMCompteMessage && broadcaster) {
        auto* compte = dynamic_cast<QLMCompte*>(broadcaster);
        // The accounts loaded are those of the module's kind: no walk of the group's files.
        if (compte && !compte->IsClosed() && fLoaded.count(compte) != 0 &&
            subCode >= kCpteOperationAdded && subCode <= kCpteSousOperationDeleted) {
            // The current account may be another one, left there by the last load or message.
            SetCurrentAccount(*compte);
            Sink sink(*this);
            if (QLMForwardOperationMessage(subCode, data, sink)) {
                Recompute();
                TableChanged();
                return;
            }
        }
    } else if (code == kCPResourceMessage && broadcaster) {
        CPResourceSet* set = dynamic_cast<CPResourceSet*>(broadcaster);
        const bool declarations = set && set == GetDeclarationsSet() &&
                                  (subCode == kRsrcMsgAdded || subCode == kRsrcMsgWritten ||
                                   subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted);
        // AddAmount converted the amounts when it booked them, so a changed currency means booking
        // them again; a newly added one is not acted on.
        const bool devises = set && set == GetGroup().GetDevisesSet() &&
                             (subCode == kRsrcMsgWritten || subCode == kRsrcMsgRenamed || subCode == kRsrcMsgDeleted);
        if (declarations || devises) {
            // Clearing also drops periods that existed only for a declaration now deleted.
            ClearAccounts();
            LoadAccounts();
            return;
        }
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}
