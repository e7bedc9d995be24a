/*
 * Turns the operations and stored balances of a group's result accounts into one SyntheseData
 * record and keeps that record for the view. Messages come in through ListenToMessage, which
 * clears fValid. The next GetData then runs ComputeData, which calls WalkOpenCompte for the open
 * accounts that are not locked and takes stored balances for the others. StartListening must be
 * called once the application is set, because the constructor listens to nothing. The flags
 * fComputing, fListening and fClosingAll keep calls that come back in during this work from
 * starting it again.
 */
#include "mainwindow/group/summary/QLMProUserSynthese.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteMessages.h"
#include "app/QLMContainer.h"
#include "app/QLMMainWindowServices.h"
#include "core/CPDate.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "documents/CPScramblePString.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"
#include "records/CPRecordDates.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "records/OperationRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <cstring>

namespace {

class SystemClock : public QLMSyntheseClock {
public:
    CPDate Today() const override { return CPGetCurrentDate(); }
};

// Accounts of internal transfers: their committed amounts are no outstanding receipt or disbursement.
constexpr unsigned char kTransferAccount[] = "\x06" "580000";
// Accounts of this type add nothing to the outstanding receipts and disbursements.
constexpr uint8_t kNonBankType = 7;

bool Significant(double amount) { return !CPAmountIsZero(amount); }

// (year, month) as one number, for the comparisons of the fiscal-year bounds.
int32_t MonthKey(int32_t year, int32_t month) { return year * 12 + month - 1; }

// CPDate counts seconds. Given the first of a month, this yields the last day of the month before,
// so the shifts of the fiscal-year end need no table of month lengths.
CPDate DayBefore(CPDate date) { return CPDate(date - kCPSecondsPerDay); }

// The sums an account adds outside the months, in its own currency.
struct CompteSums {
    MontantSet soldes; // final, real, bank
    double internet = 0.0;
    double cartes = 0.0;
    double encaissements = 0.0;
    double decaissements = 0.0;
};

// Walks an open account: its months and outstanding third parties go to the record, the rest is answered.
CompteSums WalkOpenCompte(QLMUserPreferences& group, QLMCompte& compte, const UserCompte& record, SyntheseData& data)
{
    // The months and the client and supplier amounts are converted here as they are added. The
    // returned sums stay in the account's currency, and ComputeData converts them; converting them
    // here as well would do it twice.
    const DeviseCode devise = compte.GetDevise();
    // Amounts of another currency than the main one are converted before they are added.
    const auto main = [&](double amount) { return group.ConvertToMainDevise(devise, amount); };
    // Consecutive months have consecutive keys across a year's end: December 2024 is 24299 and
    // January 2025 is 24300. Twelve less is the same month a year earlier.
    const int32_t first = MonthKey(data.firstYear, data.firstMonth);
    const int32_t last = MonthKey(data.lastYear, data.lastMonth);
    CPResourceSet* categories = compte.GetCategoriesSet();
    CPResourceSet* tiersSet = compte.GetTiersSet();
    const auto readTiers = [&](int16_t id, UserTiers& out) {
        // An id of 0 stands for no third party. The answer is also false when the account has no
        // set or the record cannot be read, and out is then not to be used.
        return id != 0 && tiersSet && tiersSet->TryReadResource(id, &out, int32_t(sizeof out));
    };
    // The cell of (month, year), N first, then N-1; null outside both.
    const auto target = [&](int16_t month, int16_t year) -> SyntheseMonth* {
        // A month outside 1 to 12 must stop here, since MonthN and MonthN1 index their arrays with
        // month - 1 unchecked.
        if (month < 1 || month > 12)
            return nullptr;
        // For a year from July 2024 (24294) to June 2025 (24305), March 2024 is 24290. That is
        // below first but within 24282 to 24293, so it goes to March of N-1.
        const int32_t key = MonthKey(year, month);
        if (key >= first && key <= last)
            return &data.MonthN(month);
        if (key >= first - 12 && key <= last - 12)
            return &data.MonthN1(month);
        return nullptr;
    };
    // One part of an operation: its cell, outstanding third party and category.
    const auto addPart = [&](SyntheseMonth* cell, uint8_t status, double h, double t, int16_t tiers,
                             int16_t categorie) {
        // h is the amount less its montantTva, t the full amount. A part outside both fiscal
        // years, or whose h is zero, is dropped whole, its outstanding third-party amount
        // included.
        if (!cell || !Significant(h))
            return;
        UserTiers third;
        // Only planned operations count as outstanding with a third party, and they count with the
        // full amount t. Type 1 goes to the clients and type 2 to the suppliers; other types add
        // nothing.
        if (status == kOpPrevu && readTiers(tiers, third)) {
            if (third.Get(UserTiers::type) == 1)
                data.encoursClients += main(t);
            else if (third.Get(UserTiers::type) == 2)
                data.encoursFournisseurs += main(t);
        }
        // The category's type chooses the row, not the sign of the amount, so a negative amount in
        // a receipts category lowers the receipts. A part without a readable category stays out of
        // the months.
        Categorie category;
        if (categorie == 0 || !categories || !categories->TryReadResource(categorie, &category, int32_t(sizeof category)))
            return;
        if (category.Get(Categorie::type) == 2)
            cell->recettes += main(h);
        else if (category.Get(Categorie::type) == 1)
            cell->depenses += main(h);
    };

    CompteSums sums;
    compte.GetSoldesCumules(sums.soldes);
    QLMCompteInternetPrefs internet;
    compte.GetInternetPrefs(internet);
    sums.internet = internet.Get(QLMCompteInternetPrefs::solde);
    const uint8_t type = record.Get(UserCompte::type);
    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        const double montant = op.Get(Operation::montant);
        const uint8_t status = op.Get(Operation::status);
        if (compte.IsDeferredCardOperation(op))
            sums.cartes += montant;
        // Only committed operations with a non-zero mode are taken.
        if (status == kOpEngage && type != kNonBankType && op.Get(Operation::mode) != 0) {
            UserTiers third;
            Str255 number;
            // An operation counts as a transfer only when it has no category of its own and its
            // third party's account number begins with the six characters of the constant, whose
            // first byte is the Pascal string length. Longer numbers with that beginning match
            // too.
            const bool transfer = op.Get(Operation::categorie) == 0 && readTiers(op.Get(Operation::tiers), third) &&
                                  CPPStringBeginsWith(CPSetPString(number, third.TextView(UserTiers::noCompte)),
                                                      kTransferAccount, false);
            // Disbursements keep their negative sign. Amounts within 0.0001 of zero go to neither
            // side.
            if (!transfer && montant > 0.0001)
                sums.encaissements += montant;
            else if (!transfer && montant < -0.0001)
                sums.decaissements += montant;
        }
        // The month an operation counts in is a field of its own and may differ from that of its
        // date. YearOfNearestMonth supplies the year from the two.
        const CPDate date = op.Get(Operation::date);
        const int16_t mois = op.Get(Operation::mois);
        // The sub-operations are taken out of the operation and added below under their own month,
        // third party and category, so that nothing counts twice. An operation of 120 with 20 of
        // tax, holding sub-operations of 60 with 10 of tax, leaves h = 100 - 50 = 50 and t = 120 -
        // 60 = 60.
        double h = montant - op.Get(Operation::montantTva);
        double t = montant;
        const int16_t sousOps = op.Get(Operation::sousOpsNbr);
        if (sousOps > 0) {
            h -= op.Get(Operation::montantSousOp) - op.Get(Operation::montantTvaSousOp);
            t -= op.Get(Operation::montantSousOp);
        }
        addPart(target(mois, YearOfNearestMonth(mois, date)), status, h, t, op.Get(Operation::tiers),
                op.Get(Operation::categorie));
        if (sousOps <= 0)
            continue;
        // A sub-operation takes its status and its date from the operation.
        SousOperation sousOp;
        uint32_t sousPosition = 0;
        for (bool sub = compte.GetFirstSousOperation(op, sousOp, sousPosition); sub;
             sub = compte.GetNextSousOperation(op, sousOp, sousPosition)) {
            const int16_t sousMois = sousOp.Get(SousOperation::mois);
            const double sousMontant = sousOp.Get(SousOperation::montant);
            addPart(target(sousMois, YearOfNearestMonth(sousMois, date)), status,
                    sousMontant - sousOp.Get(SousOperation::montantTva), sousMontant, sousOp.Get(SousOperation::tiers),
                    sousOp.Get(SousOperation::categorie));
        }
    }
    return sums;
}

} // namespace

const QLMSyntheseClock& QLMSystemSyntheseClock()
{
    // Built at the first call and kept until the program ends, so the reference a model stores
    // from the default argument stays valid. Another clock passed to the constructor must outlive
    // the model.
    static const SystemClock clock;
    return clock;
}

void InitSyntheseData(SyntheseData& data) { data = SyntheseData(); }

QLMProUserSynthese::QLMProUserSynthese(QLMUserPreferences& group, const QLMSyntheseClock& clock)
    : fGroup(group), fClock(clock)
{
    InitSyntheseData(fData);
}

QLMProUserSynthese::~QLMProUserSynthese()
{
    // The group is held by reference and used here, so it must outlive the model.
    fGroup.RemoveListener(this);
    if (CPResourceSet* set = fGroup.GetRudavarSet())
        set->RemoveListener(this);
    StopListening();
}

void QLMProUserSynthese::StartListening()
{
    // The accounts are opened before the model first listens to the group, so what the group sends
    // during the first opening does not reach it yet. The application is heard only if
    // SetApplication came before this call.
    ListenToRudavar();
    fGroup.AddListener(this, true);
    if (CPResourceSet* set = fGroup.GetRudavarSet())
        set->AddListener(this, true);
    if (fApplication)
        fApplication->AddListener(this, true);
}

void QLMProUserSynthese::ComputeExercice(CPDate exerciceEnd, CPDate today, SyntheseData& data)
{
    // Only the month of the end counts; its year is replaced by the one that puts today inside the
    // twelve months. With an end in June and today in October 2024, 6 < 10 gives July 2024 to June
    // 2025. With today in March 2024 it gives July 2023 to June 2024. An end in December gives
    // January to December of the same year.
    const int16_t last = CPGetMonth(exerciceEnd);
    const int16_t current = CPGetMonth(today);
    int16_t lastYear = CPGetYear(today);
    if (last < current)
        ++lastYear;
    data.lastMonth = uint16_t(last);
    data.lastYear = uint16_t(lastYear);
    data.firstMonth = uint16_t(last == 12 ? 1 : last + 1);
    data.firstYear = uint16_t(last == 12 ? lastYear : lastYear - 1);
}

bool QLMProUserSynthese::GetData(SyntheseData& out)
{
    QLMUserImmosPrefs immos;
    fGroup.GetImmosPrefs(immos);
    // A call that comes back in while the record is being computed would read a half-filled fData,
    // so it is refused.
    if (fComputing)
        return false;
    fComputing = true;
    const CPDate end = immos.Get(QLMUserImmosPrefs::finExercice);
    // Comparing the end itself makes a changed fiscal year count even if no message has cleared
    // fValid.
    if (fData.exerciceEnd != end) {
        fData.exerciceEnd = end;
        fValid = false;
    }
    try {
        if (!fValid) {
            ComputeData(fData);
            // Set only once ComputeData has returned. If that throws, the record stays invalid and
            // the next call starts over, which also needs fComputing cleared in the handler.
            fValid = true;
        }
    } catch (...) {
        fComputing = false;
        throw;
    }
    out = fData;
    fComputing = false;
    return true;
}

bool QLMProUserSynthese::IsLocked(const UserCompte& record) const
{
    if (record.Get(UserCompte::hasPassword) == 0)
        return false;
    Str255 stored, plain, groupPassword;
    CPSetPString(stored, record.TextView(UserCompte::password));
    CPUnscramblePString(stored, record.Get(UserCompte::crypt), plain);
    // Without a group password the buffer is given length zero, so that the comparison does not
    // read uninitialised bytes.
    if (!fGroup.GetPassword(groupPassword))
        groupPassword[0] = 0;
    // Exactly: "secret" does not unlock "Secret".
    const bool same = CPEqualPStrings(plain, groupPassword, true);
    std::memset(plain, 0, sizeof plain);
    std::memset(groupPassword, 0, sizeof groupPassword);
    return !same;
}


void QLMProUserSynthese::ComputeData(SyntheseData& data)
{
    // The reset below clears the end along with everything else. It is kept aside and put back
    // because GetData compares it at the next call.
    const CPDate end = data.exerciceEnd;
    InitSyntheseData(data);
    data.exerciceEnd = end;
    // The bounds must be in the record before any account is walked, since WalkOpenCompte finds
    // the cells from them.
    ComputeExercice(end, fClock.Today(), data);
    const int16_t decimals = fGroup.GetDecimals();
    const auto rounded = [decimals](double amount) { return CPRoundToDecimals(decimals, amount); };
    for (int16_t n = 1; n <= fGroup.CountRudavarOfKind(kResultModule); ++n) {
        int16_t position = 0;
        UserCompte record;
        // n numbers the accounts of this kind from 1, while position is the account's place among
        // all the group's accounts. An account that cannot be found or read is left out.
        if (!fGroup.GetCompteOfKind(n, kResultModule, position) || !fGroup.ReadCompteRecord(position, record))
            continue;
        QLMCompte* compte = nullptr;
        const bool locked = IsLocked(record);
        // One locked account marks the whole record, and the view then hides all the balances.
        if (locked)
            data.locked = 1;
        CompteSums sums;
        DeviseCode devise;
        // A locked account takes the other branch even when it is open. That branch fills no
        // month, client or supplier figure and leaves receipts and disbursements at zero.
        if (!locked && fGroup.FindOpenCompte(position, compte, false) && compte && !compte->IsClosed()) {
            devise = compte->GetDevise();
            sums = WalkOpenCompte(fGroup, *compte, record, data);
        } else {
            devise = fGroup.GetDeviseCodeById(record.Get(UserCompte::devise));
            const MontantSet stored =
                record.Get(UserCompte::reports) + record.Get(UserCompte::sums) + record.Get(UserCompte::plusValues);
            // The stored amounts are separate by status, whereas the balances include one another.
            // With 100 pointe, 20 engage and -30 prevu, the bank balance is 100, the real one 120
            // and the final one 90.
            sums.soldes.Set(stored.prevu + stored.engage + stored.pointe, stored.engage + stored.pointe, stored.pointe);
            sums.cartes = record.Get(UserCompte::encours);
            sums.internet = record.Get(UserCompte::soldeInternet);
        }
        const auto main = [&](double amount) { return rounded(fGroup.ConvertToMainDevise(devise, amount)); };
        MontantSet soldes;
        soldes.Set(main(sums.soldes.prevu), main(sums.soldes.engage), main(sums.soldes.pointe));
        const double internet = fGroup.ConvertToMainDevise(devise, sums.internet);
        // Accounts of other types enter no balance, but their outstanding amounts are still added
        // after the switch.
        switch (record.Get(UserCompte::type)) {
        case 1:
            data.liquidites = data.liquidites + soldes;
            data.liquiditesInternet += internet;
            break;
        case 2:
            data.epargne = data.epargne + soldes;
            data.epargneInternet += internet;
            break;
        case 3:
            data.placements = data.placements + soldes;
            data.placementsInternet += internet;
            break;
        case 5:
            data.especes = data.especes + soldes;
            break;
        default:
            break;
        }
        data.encoursEncaissements += main(sums.encaissements);
        data.encoursDecaissements += main(sums.decaissements);
        data.encoursCartes += main(sums.cartes);
    }
    data.totalN = SyntheseMonth();
    data.totalN1 = SyntheseMonth();
    const int16_t firstMonth = int16_t(data.firstMonth);
    int16_t previous = 0;
    // The walk starts at the fiscal year's first month, not at January, because each cumulative
    // result builds on the month before. With firstMonth 7, k = 0 is July, k = 5 December and k =
    // 6 January.
    for (int16_t k = 0; k < 12; ++k) {
        const int16_t month = int16_t((firstMonth - 1 + k) % 12 + 1);
        SyntheseMonth& n = data.MonthN(month);
        SyntheseMonth& n1 = data.MonthN1(month);
        n.recettes = rounded(n.recettes);
        n.depenses = rounded(n.depenses);
        n.resultat = rounded(n.recettes + n.depenses);
        n1.resultat = rounded(n1.recettes + n1.depenses);
        // Results of 100, -30 and 50 give cumulative results of 100, 70 and 120.
        n.cumul = k == 0 ? n.resultat : rounded(data.MonthN(previous).cumul + n.resultat);
        n1.cumul = k == 0 ? n1.resultat : rounded(data.MonthN1(previous).cumul + n1.resultat);
        data.totalN.recettes += n.recettes;
        data.totalN.depenses += n.depenses;
        data.totalN1.recettes += n1.recettes;
        data.totalN1.depenses += n1.depenses;
        previous = month;
    }
    data.totalN.resultat = rounded(data.totalN.recettes + data.totalN.depenses);
    data.totalN1.resultat = rounded(data.totalN1.recettes + data.totalN1.depenses);
    // After the loop previous is the last month of the fiscal year, whose cumulative result is the
    // year's.
    data.totalN.cumul = data.MonthN(previous).cumul;
    data.totalN1.cumul = data.MonthN1(previous).cumul;
}

void QLMProUserSynthese::ListenToRudavar()
{
    // Opening an account below may send a message that leads back here; the loop already running
    // goes on and only the record is marked. While the application closes everything, no account
    // may be opened again.
    if (fListening || fClosingAll) {
        fValid = false;
        return;
    }
    fListening = true;
    int16_t closing = 0;
    try {
        for (int16_t n = 1; n <= fGroup.CountRudavarOfKind(kResultModule); ++n) {
            int16_t position = 0;
            UserCompte record;
            if (!fGroup.GetCompteOfKind(n, kResultModule, position) || !fGroup.ReadCompteRecord(position, record) ||
                IsLocked(record))
                continue;
            QLMCompte* compte = nullptr;
            // The account being closed is not opened again.
            if (fClosingCompte && fGroup.FindCompteIndex(*fClosingCompte, closing) && closing == position)
                continue;
            // An account already open is used as it is; only a closed one is opened. Locked
            // accounts were passed over above, so they are neither opened nor listened to.
            if (!fGroup.FindOpenCompte(position, compte, false) || !compte)
                compte = fGroup.OpenCompteAt(position, false, false);
            if (!compte || compte->IsClosed())
                continue;
            compte->AddListener(this, true);
            if (CPResourceSet* set = compte->GetCategoriesSet())
                set->AddListener(this, true);
            if (CPResourceSet* set = compte->GetTiersSet())
                set->AddListener(this, true);
        }
    } catch (...) {
        // Left set, this flag would make each later call return at the top, and no account would
        // be listened to again.
        fListening = false;
        fValid = false;
        throw;
    }
    fListening = false;
    fValid = false;
}

void QLMProUserSynthese::StoreExerciceEnd(CPDate end)
{
    // The preferences are read, changed and written back whole, so their other fields are kept.
    // The record needs no mark here, as GetData notices the different end.
    QLMUserImmosPrefs immos;
    fGroup.GetImmosPrefs(immos);
    immos.Set(QLMUserImmosPrefs::finExercice, end);
    fGroup.SetImmosPrefs(immos);
}

void QLMProUserSynthese::ShiftExerciceEndBack()
{
    QLMUserImmosPrefs immos;
    fGroup.GetImmosPrefs(immos);
    const CPDate end = immos.Get(QLMUserImmosPrefs::finExercice);
    const int16_t m = CPGetMonth(end), y = CPGetYear(end);
    // With an end of 30 June 2025, before is 31 May 2025. If today is 15 June 2025 that end is
    // past, and 31 May 2026 is stored instead.
    const CPDate before = DayBefore(CPMakeDate(1, m, y));
    // Past ends move to the same month a year on, so that the year still holds today.
    StoreExerciceEnd(CPCompareDays(fClock.Today(), before) > 0 ? DayBefore(CPMakeDate(1, m, int16_t(y + 1))) : before);
}

void QLMProUserSynthese::ShiftExerciceEndForward()
{
    QLMUserImmosPrefs immos;
    fGroup.GetImmosPrefs(immos);
    const CPDate end = immos.Get(QLMUserImmosPrefs::finExercice);
    const int16_t m = CPGetMonth(end), y = CPGetYear(end);
    // CPMakeDate carries month 13 and 14 into the next year.
    const CPDate next = CPMakeDate(1, int16_t(m + 2), y);
    // For an end of 30 June 2025, next is 1 August 2025 and 31 July 2025 is stored. If today is 15
    // July 2024, a year ending then would begin after today, so yearBefore, 1 August 2024, gives
    // 31 July 2024.
    const CPDate yearBefore = CPMakeDate(1, int16_t(m + 2), int16_t(y - 1));
    StoreExerciceEnd(DayBefore(CPCompareDays(fClock.Today(), yearBefore) < 0 ? yearBefore : next));
}

bool QLMProUserSynthese::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (CPWindowOwner::GetCommandStatus(command, enabled, marked))
        return true;
    if (fGroup.GetCommandStatus(command, enabled, marked))
        return true;
    return fApplication && fApplication->GetCommandStatus(command, enabled, marked);
}

// The order is that of GetCommandStatus and must stay so: the object that answers for a command's
// state is then the first one asked to run it.
bool QLMProUserSynthese::DoCommand(CPCommandID command)
{
    if (CPWindowOwner::DoCommand(command))
        return true;
    if (fGroup.DoCommand(command))
        return true;
    return fApplication && fApplication->DoCommand(command);
}

void QLMProUserSynthese::InvalidateView()
{
    // The model may have no view. This asks only for a redraw; the figures are computed when the
    // view's Draw calls GetData.
    if (fView)
        fView->Invalidate();
}

void QLMProUserSynthese::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMContainerMessage) {
        if (subCode == kQLMMainWindowsClosing)
            fClosingAll = true;
        else if (subCode == kQLMAllRudavarClosed)
            fClosingAll = false;
        return;
    }
    if (code == kQLMUserMessage) {
        // The range test relies on the account messages having consecutive codes from
        // kUserCompteAdded to kUserCompteKindChanged.
        if (broadcaster != &fGroup || !((subCode >= kUserCompteAdded && subCode <= kUserCompteKindChanged) ||
                                        subCode == kUserImmosChanged))
            return;
        // The account is set only for the length of the call below, so that ListenToRudavar does
        // not reopen it. The message data is read as an account only for the closing message.
        fClosingCompte = subCode == kUserCompteClosing ? QLMUserMessageData(subCode, data).Compte() : nullptr;
        ListenToRudavar();
        fClosingCompte = nullptr;
        InvalidateView();
        return;
    }
    const bool operation = code == kQLMCompteMessage && subCode >= kCpteOperationAdded &&
                           subCode <= kCpteSousOperationDeleted;
    // Any record written in a set the model listens to counts, since a changed category or
    // third-party type moves amounts to another row.
    const bool record = code == kCPResourceMessage && subCode == kRsrcMsgWritten;
    if (!operation && !record)
        return;
    fValid = false;
    InvalidateView();
}
