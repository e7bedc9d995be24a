// The detail filter: which operations and sub-operations lie behind a figure
// and with which amounts, the rows it gives its detail list when loading,
// and the rows it adds and removes as the documents change. Derived filters
// narrow the test, name their document and say what they listen to.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "analyses/QLMDetailTarget.h"
#include "core/CPBroadcaster.h"
#include "core/CPCellViewer.h"
#include "records/MontantSet.h"
#include "records/Operation.h"

#include <map>

// The operations an operation list shows, in its order.
class QLMShownOperations {
public:
    virtual ~QLMShownOperations() = default;
    virtual QLMCompte& GetCompte() = 0;
    // row: in and out; false at the end.
    virtual bool FirstShownOperation(Operation& out, uint32_t& id, uint32_t& row) = 0;
    virtual bool NextShownOperation(Operation& out, uint32_t& id, uint32_t& row) = 0;
};

// Operation states as a mask, sign and amount basis.
enum : int16_t { kDetailStatePrevu = 1, kDetailStateEngage = 2, kDetailStatePointe = 4, kDetailAllStates = 7 };
enum : uint8_t { kDetailExpenses = 0, kDetailReceipts = 1, kDetailBothSides = 2 };
enum : uint8_t { kDetailHT = 0, kDetailTVA = 1, kDetailTTC = 2 };

// The application object, whose 'CONT' 7 tells that an account closes
// (null while there is none).
CPBroadcaster* QLMDetailApplication();

// What lies behind a table cell: a table hands the filter over as a cell viewer.
class QLMDetailFilter : public CPCellViewer, public CPListener {
public:
    QLMDetailFilter(bool splitTva, bool splitSousOps, int16_t states, uint8_t sign, uint8_t basis);
    ~QLMDetailFilter() override;
    QLMDetailFilter(const QLMDetailFilter&) = delete;
    QLMDetailFilter& operator=(const QLMDetailFilter&) = delete;

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    virtual void AttachDetail(QLMDetailTarget& detail);
    // The list leaves the filter, which from then on feeds no list.
    virtual void DetachDetail();
    // The detail list deletes itself, and this filter with it when it owns
    // it: nothing may be touched afterwards.
    virtual void CloseDetail();
    virtual void SetAddOn(QLMDetailFilterAddOn* addOn) { fAddOn = addOn; }
    // Texts: 256-byte buffers.
    virtual void GetTitle(StringPtr out) { out[0] = 0; }
    virtual void GetKindName(StringPtr out);
    virtual void GetDescription(StringPtr out);
    virtual void GetLongDescription(StringPtr out);
    virtual CPBroadcastArray* GetItems() { return fDetail ? &fDetail->GetItems() : nullptr; }
    virtual void Load() {}
    virtual void LoadCompte(QLMCompte& compte);
    virtual void LoadFromList(QLMShownOperations& list);
    virtual DeviseCode GetCompteDevise(QLMCompte&) { return DeviseCode{}; }
    virtual bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op);
    virtual bool AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op);
    virtual bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                      const SousOperation& sousOp);
    virtual bool AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                         const SousOperation& sousOp);
    virtual void OperationAdded(QLMCompte& compte, uint32_t id, const Operation& op, bool quiet);
    virtual void OperationChanged(QLMCompte& compte, uint32_t id, const Operation& oldOp, const Operation& newOp);
    virtual void OperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op);
    virtual void SousOperationAdded(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                    const SousOperation& sousOp, bool quiet);
    virtual void SousOperationChanged(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                      const SousOperation& oldSousOp, const SousOperation& newSousOp);
    virtual void SousOperationDeleted(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                      const SousOperation& sousOp);
    virtual bool AcceptsState(uint8_t state);
    virtual bool AcceptsSign(double amount);
    virtual bool IsNonZero(double amount);

    void SetShowsSolde(bool flag) { fShowsSolde = flag; }
    void SetShowsCompte(bool flag) { fShowsCompte = flag; }
    void SetExtraColumn(int16_t column) { fExtraColumn = column; }
    void SetHiddenColumn(int16_t column) { fHiddenColumn = column; }
    void SetSortColumn(int16_t column) { fSortColumn = column; }

    int16_t GetKind() const { return fKind; }
    bool SplitsTva() const { return fSplitTva; }
    bool SplitsSousOps() const { return fSplitSousOps; }
    bool ShowsCompte() const { return fShowsCompte; }
    bool ShowsSolde() const { return fShowsSolde; }
    int16_t GetExtraColumn() const { return fExtraColumn; }
    int16_t GetHiddenColumn() const { return fHiddenColumn; }
    int16_t GetSortColumn() const { return fSortColumn; }
    int16_t GetStates() const { return fStates; }
    uint8_t GetSign() const { return fSign; }
    uint8_t GetBasis() const { return fBasis; }
    QLMDetailFilterAddOn* GetAddOn() const { return fAddOn; }
    QLMDetailTarget* GetDetail() const { return fDetail; }

    // Month texts of the month filters' descriptions ("Mars 24", "Janvier 24..Juin 24").
    static void AppendMonth(StringPtr text, int16_t month, int16_t year);
    static void AppendMonthRange(StringPtr text, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                 int16_t lastYear);
    static void AppendMonthName(StringPtr text, int16_t month);

protected:
    // For filters whose constructor takes no basis.
    void SetBasis(uint8_t basis) { fBasis = basis; }
    // 'CPTE' 6 to 11 of an account (or 'CMOD' 5 to 10 of a module, with the
    // same data) turned into the six change operations, not quiet.
    void ApplyCompteMessage(QLMCompte& compte, int32_t subCode, void* data);
    void SetKind(int16_t kind) { fKind = kind; }
    void SetSplitSousOps(bool flag) { fSplitSousOps = flag; }
    // Adds or removes a row of the detail list.
    void AddRow(int16_t kind, QLMCompte* compte, uint32_t id, uint32_t sousOpId, CPDate date, double amount,
                uint8_t state, bool tva, bool quiet);
    void RemoveRow(int16_t kind, QLMCompte* compte, uint32_t id, uint32_t sousOpId, CPDate date, double amount,
                   uint8_t state, bool tva);
    // The carried-forward rows (0 to 2) or unrealised-gain rows (7 to 9) of
    // the accepted states, cleared first; the previous ones removed first
    // when given.
    void BalanceRows(QLMCompte& compte, const MontantSet& amounts, const MontantSet* previous, bool gains,
                     bool quiet, int16_t onlyStates = kDetailAllStates);
    // The account's carried-forward (or gains) amounts as this filter shows them.
    virtual MontantSet BalancesOf(QLMCompte& compte, bool gains);
    // The account's balance rows, kept so that a later replacement removes
    // exactly the rows shown.
    void ShowBalanceRows(QLMCompte& compte, bool gains, int16_t onlyStates = kDetailAllStates);
    void ReplaceBalanceRows(QLMCompte& compte, bool gains);
    // After 'CPTE' 12 (and 14 with gains) of the account the balance rows are
    // replaced: true when the message was that.
    bool ReplacesBalanceRowsOn(QLMCompte& compte, int32_t subCode, bool gains);
    void ForgetBalanceRows(QLMCompte& compte);

private:
    bool ShowsBalance(double amount);
    void OperationRows(QLMCompte& compte, uint32_t id, const Operation& op, bool add, bool quiet);
    void SousOperationRows(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                           const SousOperation& sousOp, bool add, bool quiet);
    void LoadOperation(QLMCompte& compte, uint32_t id, const Operation& op);

    QLMDetailTarget* fDetail = nullptr;
    int16_t fKind = 0;
    QLMDetailFilterAddOn* fAddOn = nullptr;
    bool fSplitTva;
    bool fSplitSousOps;
    bool fShowsCompte = false;
    bool fShowsSolde = false;
    int16_t fExtraColumn = 0;
    int16_t fHiddenColumn = 0;
    int16_t fSortColumn = 0;
    int16_t fStates;
    uint8_t fSign;
    uint8_t fBasis;
    std::map<QLMCompte*, MontantSet> fShownBalances[2];
};
