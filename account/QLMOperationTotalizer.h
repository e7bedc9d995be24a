// The totalizers that sum operations by one or two resources, and the
// binding that feeds one of them an account's operations.
//
// An operation is always added before its sub-operations and removed after
// them: a sub-operation's hook moves its amount from the operation's
// resource to its own.
#pragma once

#include "account/QLMCompte.h"
#include "account/QLMOperationMessageSink.h"
#include "account/QLMTotauxItems.h"
#include "core/CPBroadcaster.h"

class CPResourceSet;

class QLMOperationTotalizer : public CPListener, public CPBroadcaster {
public:
    QLMOperationTotalizer() = default;
    ~QLMOperationTotalizer() override = default;

    void ListenToMessage(CPBroadcaster*, OSType, int32_t, void*) override {}
    virtual void Clear();
    virtual void Recompute();
    // A changed flag clears and recomputes the totals.
    virtual void SetAmountsIncludeTVA(bool flag);
    virtual bool AmountsIncludeTVA() const { return fWithTva; }
    virtual bool AcceptsOperation(QLMCompte&, const Operation&) { return true; }
    virtual void AddOperation(QLMCompte&, const Operation&, bool /*silent*/) {}
    virtual void ReplaceOperation(QLMCompte&, const Operation&, const Operation&) {}
    virtual void RemoveOperation(QLMCompte&, const Operation&, bool /*silent*/) {}
    virtual bool AcceptsSousOperation(QLMCompte&, const Operation&, const SousOperation&) { return true; }
    virtual void AddSousOperation(QLMCompte&, const Operation&, const SousOperation&, bool /*silent*/) {}
    virtual void ReplaceSousOperation(QLMCompte&, const Operation&, const SousOperation&, const SousOperation&) {}
    virtual void RemoveSousOperation(QLMCompte&, const Operation&, const SousOperation&, bool /*silent*/) {}
    virtual bool AcceptsCompte(QLMCompte&) { return true; }

    void ClearAndRecompute();
    // Walks the account into the hooks, silently; 'TOTO' 20 at the end unless silent.
    void AddCompte(QLMCompte& compte, bool silent);
    void RemoveCompte(QLMCompte& compte, bool silent);

protected:
    // The two legs of every hook of the resource totalizers: an amount under
    // the operation's resource, or under the sub-operation's.
    virtual void AddOperationLeg(QLMCompte&, const Operation&, double /*amount*/, bool /*silent*/) {}
    virtual void AddSousOperationLeg(QLMCompte&, const Operation&, const SousOperation&, double /*amount*/,
                                     bool /*silent*/)
    {
    }
    // The hooks of the resource totalizers, written once over the legs.
    void LegsAddOperation(QLMCompte& compte, const Operation& op, double sign, bool silent);
    void LegsReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp);
    void LegsAddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, double sign,
                              bool silent);
    void LegsReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                                  const SousOperation& newSousOp);

private:
    bool fWithTva = true;
};

// Sums by (resource, month, year).
class QLMOperationResTimeTotalizer : public QLMOperationTotalizer {
public:
    ~QLMOperationResTimeTotalizer() override;

    virtual ResID GetOperationResource(QLMCompte& compte, const Operation& op) = 0;
    virtual ResID GetSousOperationResource(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) = 0;
    // Drops the items whose six amounts are all near zero and those whose record is gone.
    virtual void Purge();

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void Clear() override;
    void AddOperation(QLMCompte& compte, const Operation& op, bool silent) override;
    void ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp) override;
    void RemoveOperation(QLMCompte& compte, const Operation& op, bool silent) override;
    void AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, bool silent) override;
    void ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override;
    void RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                             bool silent) override;

    void SetResourceSet(CPResourceSet* set);
    CPResourceSet* GetResourceSet() const { return fSet; }
    void GetTotal(ResID resource, uint16_t month, uint16_t year, ExtMontantSet& out) const;
    void GetTotalsByMonth(ResID resource, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                          uint16_t lastYear, CPArray_T<QLMResTimeTotalItem>& out, ExtMontantSet& total) const;
    const CPArray_T<QLMResTimeTotalItem>& GetItems() const { return fItems; }
    void AddAmount(uint8_t status, ResID resource, CPDate date, int16_t month, double amount, bool credit,
                   bool silent);

protected:
    void AddOperationLeg(QLMCompte& compte, const Operation& op, double amount, bool silent) override;
    void AddSousOperationLeg(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, double amount,
                             bool silent) override;

private:
    CPResourceSet* fSet = nullptr;
    CPArray_T<QLMResTimeTotalItem> fItems{5};
};

// Sums by a pair of resources within a range of months.
class QLMOperation2ResTotalizer : public QLMOperationTotalizer {
public:
    ~QLMOperation2ResTotalizer() override;

    virtual ResID GetOperationResource1(QLMCompte& compte, const Operation& op) = 0;
    virtual ResID GetOperationResource2(QLMCompte& compte, const Operation& op) = 0;
    virtual ResID GetSousOperationResource1(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) = 0;
    virtual ResID GetSousOperationResource2(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) = 0;

    void Clear() override;
    // The operation's (year, month), both ends of the period included.
    bool AcceptsOperation(QLMCompte& compte, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) override;
    void AddOperation(QLMCompte& compte, const Operation& op, bool silent) override;
    void ReplaceOperation(QLMCompte& compte, const Operation& oldOp, const Operation& newOp) override;
    void RemoveOperation(QLMCompte& compte, const Operation& op, bool silent) override;
    void AddSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, bool silent) override;
    void ReplaceSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override;
    void RemoveSousOperation(QLMCompte& compte, const Operation& op, const SousOperation& sousOp,
                             bool silent) override;

    void SetResourceSets(CPResourceSet* first, CPResourceSet* second);
    void SetPeriod(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
    void GetTotal(ResID resource1, ResID resource2, ExtMontantSet& out) const;
    // One item for each second id, in order, with the amounts of the pair.
    void GetRowTotals(ResID resource1, const CPArray_T<ResID>& ids, CPArray_T<QLM2ResTotalItem>& out,
                      ExtMontantSet& total) const;
    const CPArray_T<QLM2ResTotalItem>& GetItems() const { return fItems; }
    void AddAmount(uint8_t status, ResID resource1, ResID resource2, bool credit, double amount, bool silent);

protected:
    void AddOperationLeg(QLMCompte& compte, const Operation& op, double amount, bool silent) override;
    void AddSousOperationLeg(QLMCompte& compte, const Operation& op, const SousOperation& sousOp, double amount,
                             bool silent) override;

private:
    bool InPeriod(int16_t month, CPDate date) const;

    CPResourceSet* fFirst = nullptr;
    CPResourceSet* fSecond = nullptr;
    CPArray_T<QLM2ResTotalItem> fItems{5};
    uint16_t fFirstMonth = 0, fFirstYear = 0, fLastMonth = 0, fLastYear = 0;
};

// Binds a totalizer to one account: its Recompute walks the account, and
// the account's 'CPTE' 6 to 11 reach the hooks.
template <class Totalizer>
class QLMCompteOperationTotalizer_T : public Totalizer, private QLMOperationMessageSink {
public:
    template <class... Args>
    explicit QLMCompteOperationTotalizer_T(QLMCompte& compte, Args&&... args)
        : Totalizer(std::forward<Args>(args)...), fCompte(compte)
    {
    }

    void Recompute() override
    {
        if (this->AcceptsCompte(fCompte)) {
            this->AddCompte(fCompte, true);
            fCompte.AddListener(this, true);
        }
        QLMOperationTotalizer::Recompute();
    }

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        if (code == kQLMCompteMessage && broadcaster == static_cast<CPBroadcaster*>(&fCompte) &&
            QLMForwardOperationMessage(subCode, data, *this))
            return;
        Totalizer::ListenToMessage(broadcaster, code, subCode, data);
    }

    QLMCompte& GetCompte() const { return fCompte; }

private:
    void OperationAdded(const Operation& op) override { this->AddOperation(fCompte, op, false); }
    void OperationChanged(const Operation& oldOp, const Operation& newOp) override
    {
        this->ReplaceOperation(fCompte, oldOp, newOp);
    }
    void OperationDeleted(const Operation& op) override { this->RemoveOperation(fCompte, op, false); }
    void SousOperationAdded(const Operation& op, const SousOperation& sousOp) override
    {
        this->AddSousOperation(fCompte, op, sousOp, false);
    }
    void SousOperationChanged(const Operation& op, const SousOperation& oldSousOp,
                              const SousOperation& newSousOp) override
    {
        this->ReplaceSousOperation(fCompte, op, oldSousOp, newSousOp);
    }
    void SousOperationDeleted(const Operation& op, const SousOperation& sousOp) override
    {
        this->RemoveSousOperation(fCompte, op, sousOp, false);
    }

    QLMCompte& fCompte;
};
