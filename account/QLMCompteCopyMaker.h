// Copies one open account into another, new and empty one: its settings,
// display settings, sets and operations, amounts optionally converted into
// another currency. The file classes derive from it to read the source's
// records where they lie and to copy what lives only in their files.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPTypes.h"
#include "records/Operation.h"

#include <functional>

class CPSetProgressDialog;
class CPResourceSet;
class QLMCompte;

// Runs the steps of a copy. A failure is told once ("Problème rencontré lors
// de la copie du compte !", with its code when it has one; a bare code 0
// tells nothing) and leaves as a CPException of code 0.
void QLMRunCopySteps(const std::function<void()>& steps);
// The objectives of the reference lists (categories, allocations, third
// parties, deals; any may be null) through the conversion.
void QLMConvertObjectifs(CPResourceSet* categories, CPResourceSet* affectations, CPResourceSet* tiers,
                         CPResourceSet* affaires, const std::function<double(double)>& convert);

// One operation or sub-operation to copy (a sub-operation position 0 is the
// operation itself).
struct CompteCopyDataItem {
    uint32_t date = 0;
    uint32_t operationPosition = 0;
    uint32_t sousOperationPosition = 0;
};

class QLMCompteCopyMaker {
public:
    QLMCompteCopyMaker(QLMCompte& source, CPSetProgressDialog* progress);
    virtual ~QLMCompteCopyMaker();
    QLMCompteCopyMaker(const QLMCompteCopyMaker&) = delete;
    QLMCompteCopyMaker& operator=(const QLMCompteCopyMaker&) = delete;

    // The whole copy. A failure is told once ("Problème rencontré lors de
    // la copie du compte !") and leaves as a CPException of code 0; what was
    // written into the destination stays there. flag is the file classes'.
    virtual void Copy(QLMCompte& destination, DeviseCode target, bool flag);

    virtual void CopySettings();
    virtual void CopyDisplayPrefs();
    virtual void CopySets();
    virtual void CopyOperations();
    virtual void AdjustReport();
    virtual void CollectOperations();
    virtual bool GetFirstOperation(Operation& out, uint32_t& position);
    virtual bool GetNextOperation(Operation& op, uint32_t& position);
    virtual void AddOperationItem(CPDate date, uint32_t operationPosition);
    virtual bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position);
    virtual bool GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position);
    bool GetFirstSousOperation(const Operation& op, SousOperation& out, uint32_t& position);
    bool GetNextSousOperation(const Operation& op, SousOperation& sousOp, uint32_t& position);
    virtual void AddSousOperationItem(CPDate date, uint32_t operationPosition, uint32_t sousOperationPosition);
    virtual void ReplayItems();
    virtual void ReadOperation(uint32_t position, Operation& out);
    virtual void AddOperation(Operation& op, uint32_t& position);
    virtual void ReadSousOperation(uint32_t position, SousOperation& out);
    virtual void AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position);
    virtual double ConvertAmount(double amount) const;

    // Whether amounts change currency: a target set and not the source's.
    bool Converts() const;
    DeviseCode GetSourceDevise() const { return fSourceDevise; }
    DeviseCode GetTargetDevise() const { return fTargetDevise; }
    const CPArray_T<CompteCopyDataItem>& GetItems() const { return fItems; }

protected:
    QLMCompte& Source() const { return fSource; }
    QLMCompte& Destination() const { return *fDestination; }
    void SetProgress(int16_t percent);

private:
    void ConvertFormulas();

    QLMCompte& fSource;
    QLMCompte* fDestination = nullptr;
    DeviseCode fSourceDevise;
    DeviseCode fTargetDevise;
    CPArray_T<CompteCopyDataItem> fItems{5};
    CPSetProgressDialog* fProgress; // not owned, may be null
};
