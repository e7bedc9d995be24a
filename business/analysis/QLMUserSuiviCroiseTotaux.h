// The totals of a cross table: the operations of the group's accounts that
// take part in its analyses (module kind 5), converted into the main
// currency, by the group's row resource and column resource of the names
// the operation's own records bear (0 when none or no namesake), within a
// range of months.
//
// QLMUserSuiviCroiseGroupTotalizer is the group's side of it: the walk of
// the group's open accounts of the kind, the accounts followed as they open,
// close and change kind, the amounts converted. It is the one place to swap
// for the group's shared module totalizer once that exists.
#pragma once

#include "account/QLMOperationMessageSink.h"
#include "account/QLMOperationTotalizer.h"

#include <set>

class QLMUserPreferences;
class QLMUserResourceHandler;

class QLMUserSuiviCroiseGroupTotalizer : public QLMOperation2ResTotalizer {
public:
    QLMUserSuiviCroiseGroupTotalizer(QLMUserPreferences& group, uint8_t moduleKind);
    ~QLMUserSuiviCroiseGroupTotalizer() override;

    QLMUserPreferences& GetGroup() const { return fGroup; }
    uint8_t GetModuleKind() const { return fModuleKind; }

    // The range of months; the first one given walks the accounts.
    void SetMonths(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
    // Every open account of the kind, quietly; one 'TOTO' 2 at the end.
    // Before a range is given nothing is walked (nothing would count).
    void Recompute() override;
    bool AcceptsCompte(QLMCompte& compte) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void AddOperation(QLMCompte& compte, const Operation& op, bool silent) override;
    void ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp) override;
    void RemoveOperation(QLMCompte& compte, const Operation& op, bool silent) override;
    void AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, bool silent) override;
    void ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override;
    void RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                             bool silent) override;

private:
    void TakeCompte(QLMCompte& compte);
    void DropCompte(QLMCompte& compte);
    void SetCurrentCompte(QLMCompte& compte);
    Operation Converted(const Operation& op) const;
    SousOperation Converted(const SousOperation& sousOp) const;

    QLMUserPreferences& fGroup;
    uint8_t fModuleKind;
    std::set<QLMCompte*> fComptes; // listened to
    DeviseCode fDevise;            // of the account being added
    bool fConvert = false;
    bool fHasMonths = false;
};

class QLMUserSuiviCroiseTotaux : public QLMUserSuiviCroiseGroupTotalizer {
public:
    static constexpr uint8_t kAccountsKind = 5;

    // Not computed: the owner gives the range of months, which walks the accounts.
    QLMUserSuiviCroiseTotaux(QLMUserPreferences& group, QLMUserResourceHandler& rows,
                             QLMUserResourceHandler& columns);

    ResID GetOperationResource1(QLMCompte& compte, const Operation& op) override;
    ResID GetOperationResource2(QLMCompte& compte, const Operation& op) override;
    ResID GetSousOperationResource1(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;
    ResID GetSousOperationResource2(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;

private:
    QLMUserResourceHandler& fRows;
    QLMUserResourceHandler& fColumns;
};
