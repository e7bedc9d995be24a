// The summary of a group's business year: month by month receipts, expenses,
// result and cumulative result of fiscal year N (the twelve months ending in
// the group's fiscal-year end that contain today) and of the year before,
// the balances of the cash, cheque, savings and investment accounts, and the
// outstanding amounts (clients, suppliers, receipts, disbursements, cards).
//
// The figures come from the group's result accounts (module kind 5): an open
// account is walked operation by operation, a closed one or one locked by
// another password than the group's gives its stored balances. Listening
// opens the closed result accounts (not while the application closes them
// all), so the first showing already counts their operations. Every amount
// is converted to the group's main currency before it is added.
//
// The record is computed lazily: the messages of the group, of the listened
// accounts and their sets only mark it invalid and invalidate the view; the
// next GetData computes it again. Today comes from a clock, so that the
// fiscal year and the shifts of its end can be tried on any date.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPTypes.h"
#include "records/MontantSet.h"
#include "ui/CPWindow.h"

#include <cstdint>

class QLMCompte;
class QLMMainWindowApplication;
class QLMProUserSyntheseView;
class QLMUserPreferences;
struct UserCompte;

// Today as the summary sees it.
class QLMSyntheseClock {
public:
    virtual ~QLMSyntheseClock() = default;
    virtual CPDate Today() const = 0;
};
// The system's clock.
const QLMSyntheseClock& QLMSystemSyntheseClock();

// One month: receipts (positive), expenses (negative as stored), result, cumulative result.
struct SyntheseMonth {
    double recettes = 0.0;
    double depenses = 0.0;
    double resultat = 0.0;
    double cumul = 0.0;
};

struct SyntheseData {
    CPDate exerciceEnd = 0; // the fiscal-year end the record was computed for
    uint16_t firstMonth = 0;
    uint16_t firstYear = 0;
    uint16_t lastMonth = 0;
    uint16_t lastYear = 0;
    // By calendar month: [0] is January, whatever month the fiscal year starts with.
    SyntheseMonth monthsN[12];
    SyntheseMonth monthsN1[12];
    SyntheseMonth totalN;
    SyntheseMonth totalN1;
    // prevu the final balance, engage the real one, pointe the bank balance.
    MontantSet especes;
    MontantSet liquidites;
    double liquiditesInternet = 0.0;
    MontantSet epargne;
    double epargneInternet = 0.0;
    MontantSet placements;
    double placementsInternet = 0.0;
    double encoursClients = 0.0;
    double encoursFournisseurs = 0.0;
    double encoursEncaissements = 0.0;
    double encoursDecaissements = 0.0;
    double encoursCartes = 0.0;
    uint8_t locked = 0; // some result account has another password than the group's

    SyntheseMonth& MonthN(int16_t month) { return monthsN[month - 1]; }
    SyntheseMonth& MonthN1(int16_t month) { return monthsN1[month - 1]; }
    const SyntheseMonth& MonthN(int16_t month) const { return monthsN[month - 1]; }
    const SyntheseMonth& MonthN1(int16_t month) const { return monthsN1[month - 1]; }
};
void InitSyntheseData(SyntheseData& data);

class QLMProUserSynthese : public CPWindowOwner, public CPListener {
public:
    static constexpr uint8_t kResultModule = 5;

    explicit QLMProUserSynthese(QLMUserPreferences& group, const QLMSyntheseClock& clock = QLMSystemSyntheseClock());
    ~QLMProUserSynthese() override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    const QLMSyntheseClock& GetClock() const { return fClock; }
    QLMProUserSyntheseView* GetView() const { return fView; }
    void SetView(QLMProUserSyntheseView* view) { fView = view; }
    // The application object: its 'CONT' messages and the commands nothing else answers.
    void SetApplication(QLMMainWindowApplication* application) { fApplication = application; }

    // Opens and listens to the result accounts, then listens to the group, its accounts set and the application.
    void StartListening();
    // A copy of the record, computed again when invalid; false, out untouched, while computing.
    bool GetData(SyntheseData& out);
    bool IsValid() const { return fValid; }

    // The window-owner part, then the group, then the application.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // The fiscal-year end one month back or forward, kept within a year that holds today.
    virtual void ShiftExerciceEndBack();
    virtual void ShiftExerciceEndForward();

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // The bounds of N for a fiscal-year end and today.
    static void ComputeExercice(CPDate exerciceEnd, CPDate today, SyntheseData& data);

protected:
    void ComputeData(SyntheseData& data);
    void ListenToRudavar();

private:
    // Whether the account's record asks for another password than the group's (compared exactly).
    bool IsLocked(const UserCompte& record) const;
    void StoreExerciceEnd(CPDate end);
    void InvalidateView();

    QLMUserPreferences& fGroup;
    QLMProUserSyntheseView* fView = nullptr;
    SyntheseData fData;
    bool fValid = false;
    bool fComputing = false;
    bool fListening = false;
    bool fClosingAll = false;
    const QLMSyntheseClock& fClock;
    QLMMainWindowApplication* fApplication = nullptr;
    // While 'USER' 8 is handled: the account that closes.
    QLMCompte* fClosingCompte = nullptr;
};
