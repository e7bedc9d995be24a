// The sub-operation entry dialog (definition 1202): one line of a split,
// with its label, sign, amount formula and VAT, classifications, month and
// the predefined sub-operations. The caller runs it in a loop on one object
// and stores each confirmed record; the parent operation is only read.
#pragma once

#include "editors/QLMLibelleTextItems.h"
#include "ui/CPDialog.h"

#include <memory>
#include <vector>

class CPDialogCheckBox;
class CPDialogStaticTextItem;
class CPDialogTextItem;
class CPMonthsComboItem;
class CPMenuResourceSet;
class CPResourceSetComboItem;
class CPResourceSetPopUpItem;
class CPFunctionsProvider;
class CPVariablesProvider;
class QLMCompte;
class QLMDepRecComboItem;
class QLMEntryGroup;
struct SousOpPredefinie;

class QLMRudavaRsOperationDialog : public CPDialog, public QLMSousOperationLoader {
public:
    QLMRudavaRsOperationDialog(QLMEntryGroup& group, QLMCompte& compte);
    ~QLMRudavaRsOperationDialog() override;

    // op: the parent as stored; sousOp: the caller's new record (amount and
    // VAT proposed) or the one edited. True when confirmed and written.
    bool Run(bool isNew, bool isDuplicate, const Operation& op, ResID predefinie, SousOperation& sousOp);

    void LoadSousOperation(const Operation& op, const SousOperation& sousOp, bool fromCompletion) override;
    bool ApplySousOpPredefined(const Operation& op, const SousOpPredefinie& pred);

    QLMSsOpLibelleTextItem& GetLibelleItem() const { return *fLibelle; }

private:
    template <class T, class... A>
    T* Make(A&&... args);

    void RecalcVAT(bool forced);
    ResID ChooseSsOpPred();
    bool Evaluate(int16_t item, double& value, int16_t list, int16_t index);
    void RefreshVAT();
    void Write(SousOperation& sousOp);
    void ApplyChosen(const Operation& op, SousOperation& sousOp, ResID id);

    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
    std::unique_ptr<CPMenuResourceSet> fCategories, fAffectations, fAffaires, fTauxTVA, fTiers, fSsOpPreds;
    std::vector<std::unique_ptr<CPDialogItem>> fItems;

    QLMSsOpLibelleTextItem* fLibelle = nullptr;
    QLMDepRecComboItem* fDepRec = nullptr;
    CPDialogTextItem* fAmount = nullptr;
    CPMonthsComboItem* fMonth = nullptr;
    CPResourceSetComboItem* fCategorie = nullptr;
    CPDialogCheckBox* fSaisieHT = nullptr;
    CPResourceSetComboItem* fTva = nullptr;
    CPDialogTextItem* fTvaAmount = nullptr;
    CPDialogStaticTextItem* fTvaZero = nullptr;
    CPResourceSetComboItem* fAffectation = nullptr;
    CPResourceSetComboItem* fTiersItem = nullptr;
    CPResourceSetComboItem* fAffaire = nullptr;
    CPResourceSetPopUpItem* fPredefined = nullptr;

    ResID fLastTva = 0;
    double fLastVATBase = 0.0;
    // For the current run.
    CPFunctionsProvider* fFunctions = nullptr;
    CPVariablesProvider* fVariables = nullptr;
    bool fVATShown = true;
    bool fTitre = false;
};
