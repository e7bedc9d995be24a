// The copy makers of the account file: QLMMacCompteCopyMaker carries the raw
// style and file reference resources and the notes of the operations;
// QLMCarbonCompteCopyMaker reads them from the source's resource storages;
// QLM3CompteCopyMaker reads the source's slots from its data fork (history
// area included) and cuts the copy's history at a date.
#pragma once

#include "account/QLMCompteCopyMaker.h"
#include "documents/QLM3SlotWalker.h"
#include "records/MontantSet.h"

class CPResourceStorage;
class QLMMacCompte;
class QLM3Compte;

class QLMMacCompteCopyMaker : public QLMCompteCopyMaker {
public:
    QLMMacCompteCopyMaker(QLMMacCompte& source, CPSetProgressDialog* progress);

    // The raw resources go into the destination's own storage.
    virtual void CopyToCompteFile(QLMCompte& destination, DeviseCode target, CPDate historique);
    // The raw resources go into a storage dropped after the copy.
    virtual void CopyToCompte(QLMCompte& destination, DeviseCode target, CPDate historique);

    void CopySets() override;
    void AddOperation(Operation& op, uint32_t& position) override;
    void AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position) override;

protected:
    // Where the source keeps its style runs, and its file references.
    virtual CPResourceStorage* GetSourceStorage() = 0;
    virtual CPResourceStorage* GetSourceAliasStorage() = 0;

private:
    void CopyNote(ResID note);

    CPResourceStorage* fTargetStorage = nullptr; // not owned
};

class QLMCarbonCompteCopyMaker : public QLMMacCompteCopyMaker {
public:
    QLMCarbonCompteCopyMaker(QLM3Compte& source, CPSetProgressDialog* progress);

protected:
    CPResourceStorage* GetSourceStorage() override;
    CPResourceStorage* GetSourceAliasStorage() override;

private:
    QLM3Compte& fCarbonSource;
};

class QLM3CompteCopyMaker : public QLMCarbonCompteCopyMaker {
public:
    QLM3CompteCopyMaker(QLM3Compte& source, CPSetProgressDialog* progress);

    // The copy into a new account file, its history cut at historique (0: none).
    void CopyWithHistory(QLM3Compte& destination, DeviseCode target, CPDate historique);
    void CopyToCompte(QLMCompte& destination, DeviseCode target, CPDate historique) override;

    bool GetFirstOperation(Operation& out, uint32_t& position) override;
    bool GetNextOperation(Operation& op, uint32_t& position) override;
    bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) override;
    bool GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position) override;
    void ReadOperation(uint32_t position, Operation& out) override;
    void ReadSousOperation(uint32_t position, SousOperation& out) override;
    void AddOperation(Operation& op, uint32_t& position) override;
    void AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position) override;

private:
    void ReadSourceData();
    void ResetCounters(CPDate historique);
    // The destination's report so that its balances are the source's, converted.
    void MatchBalances(QLMCompte& destination, const MontantSet& sourceBalances);

    QLM3Compte& fSource3;
    QLM3SlotWalker fSlots; // the source's data fork from the end of its header
    CPDate fHistorique = 0;
    uint32_t fFirstAfter = 0;         // 0: no operation on or after the history date
    MontantSet fAfter;
    uint32_t fCountAfter = 0;
    uint32_t fEnd = 0;                // the end of the last slot copied
    MontantSet fAll;
    uint32_t fCountAll = 0;
};
