// The account-level base of undoable edits: each elementary change goes
// through the account and leaves an item, so that the whole action can be
// undone (items last to first) and redone (first to last).
//
// Re-created records: an Undo or Redo that adds an operation again gets it a
// new id. Sub-operation items marked "follows" then apply to the operation
// re-created earlier in the same pass; change items (kind 2) follow the
// operation re-created from their own id. An item never writes over a
// deleted operation or one of another identity.
#pragma once

#include "account/QLMCompte.h"
#include "core/CPAction.h"

#include <memory>

class QLMCompteActionExtra {
public:
    explicit QLMCompteActionExtra(QLMCompte& compte) : fCompte(compte) {}
    virtual ~QLMCompteActionExtra() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;

protected:
    QLMCompte& fCompte;
};

// The deposit-slip settings: building it applies the new ones.
class QLMCompteRemiseChange : public QLMCompteActionExtra {
public:
    QLMCompteRemiseChange(QLMCompte& compte, const RemiseInfos& newInfos);
    void Undo() override;
    void Redo() override;

private:
    RemiseInfos fNew;
    RemiseInfos fOld;
};

// The carried-forward amounts: building it applies the new ones.
class QLMCompteReportChange : public QLMCompteActionExtra {
public:
    QLMCompteReportChange(QLMCompte& compte, const MontantSet& newReport);
    void Undo() override;
    void Redo() override;

private:
    MontantSet fNew;
    MontantSet fOld;
};

enum : int16_t {
    kQLMItemAddOperation = 1,
    kQLMItemChangeOperation = 2,
    kQLMItemDeleteOperation = 3,
    kQLMItemAddSousOperation = 4,
    kQLMItemChangeSousOperation = 5,
    kQLMItemDeleteSousOperation = 6,
    kQLMItemExtra = 1000,
};

struct QLMCompteActionItem {
    int16_t kind = 0;
    uint32_t operationId = 0;
    Operation operationRecord;
    bool followsNewOperation = false;
    uint32_t sousOperationId = 0;
    SousOperation sousOperationRecord;
    QLMCompteActionExtra* extra = nullptr; // owned by the action
};

// The planned operation of the account that names the sales document of that data id, other than the operation of
// data id `except`: what is still due of a document a part of which was paid. False when there is none.
bool QLMFindFactureRest(QLMCompte& compte, uint32_t facture, int32_t except, Operation& out, uint32_t& outPosition);

class QLMCompteAction : public CPAction {
public:
    QLMCompteAction(int16_t undoList, int16_t undoIndex, int16_t redoList, int16_t redoIndex, QLMCompte& compte);
    ~QLMCompteAction() override;
    QLMCompteAction(const QLMCompteAction&) = delete;
    QLMCompteAction& operator=(const QLMCompteAction&) = delete;

    // Runs DoChanges; when it fails or raises, the items it applied are
    // undone and forgotten before the failure leaves.
    bool Do() final;
    bool Undo() override;
    bool Redo() override;

    // The lock-date tests; with alert, a refusal is shown (list 351).
    virtual bool CanAddOperation(const Operation& op, bool alert);
    virtual bool CanChangeOperation(const Operation& before, const Operation& after, bool alert);
    virtual bool CanDeleteOperation(const Operation& op, bool alert);
    virtual void AddOperation(Operation& op, uint32_t& outId);
    virtual void ChangeOperation(uint32_t id, Operation& op, bool interactive);
    virtual void DeleteOperation(uint32_t id);
    virtual bool SplitOperation(uint32_t id, CPDate date, ConstStringPtr text, int16_t index, int16_t count,
                                double amount, uint32_t& outNewId);
    virtual void AddSousOperation(uint32_t opId, SousOperation& sousOp, uint32_t& outId, bool follows);
    virtual void ChangeSousOperation(uint32_t opId, const SousOperation& sousOp, uint32_t sousOpId, bool follows);
    virtual void DeleteSousOperation(uint32_t opId, uint32_t sousOpId, bool follows);
    // Takes ownership of the extra.
    virtual void AddExtra(std::unique_ptr<QLMCompteActionExtra> extra);
    virtual void ChangeRemiseInfos(const RemiseInfos& infos);
    virtual void ChangeReport(const MontantSet& report);
    virtual void ApplyTVALines(uint32_t opId, const QLMTVALines& lines);

    QLMCompte& GetCompte() const { return fCompte; }
    uint32_t CountItems() const { return fItems.GetCount(); }
    void GetItem(uint32_t index, QLMCompteActionItem& out) const { fItems.GetItem(index, out); }

protected:
    // What the derived action does; the base does nothing and fails.
    virtual bool DoChanges() { return false; }
    // Forgets the items without undoing them: a Redo that makes its changes
    // again once they were undone starts from none.
    void ForgetItems();

private:
    struct Pass;
    void Record(QLMCompteActionItem& item);
    void RecordOperation(int16_t kind, uint32_t id, const Operation& record);
    void RecordSousOperation(int16_t kind, uint32_t opId, bool follows, uint32_t sousOpId, const SousOperation& record);
    QLMCompteActionItem NewItem() const;
    void UndoItem(QLMCompteActionItem& item, Pass& pass);
    void RedoItem(QLMCompteActionItem& item, Pass& pass);
    void ChangeBack(QLMCompteActionItem& item, Pass& pass);
    void AddOperationAgain(QLMCompteActionItem& item, Pass& pass);
    void AddSousOperationAgain(QLMCompteActionItem& item, Pass& pass);
    bool FindParent(const SousOperation& sousOp, uint32_t& outId);
    // An operation whose amount is all in its sub-operations takes their rate, or none when they carry several.
    void TakeSousOperationsRate(uint32_t id);
    void RollBack() noexcept;
    void FollowOpAuto(Operation& op);
    void FollowFacture(const Operation& before, const Operation& op);
    int16_t Decimals() const;

    QLMCompte& fCompte;
    CPArray_T<QLMCompteActionItem> fItems;
};
