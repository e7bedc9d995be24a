// The operation entry dialog (definition 1201): label, date, amount formula
// and VAT, payment mode with the cheque number it proposes, transfer, state
// with its clearing date and statement, month and the four classifications.
// The caller gives the record and stores what comes back; the dialog only
// reads the account. One dialog object serves a caller's whole loop of
// additions: each Run has its own formula providers and variables button,
// while the layout changes (no piece column, no VAT row) happen once.
#pragma once

#include "account/QLMCompteEditActions.h"
#include "core/CPPString.h"
#include "editors/QLMLibelleTextItems.h"
#include "ui/CPDialog.h"

#include <memory>
#include <vector>

class CPDialogCheckBox;
class CPDialogStaticTextItem;
class CPDialogTextItem;
class CPDialogDateTextItem;
class CPDialogComboItem;
class CPMonthsComboItem;
class CPMenuResourceSet;
class CPResourceSetComboItem;
class CPResourceSetPopUpItem;
class QLMDepRecComboItem;
class QLMEntryGroup;
class QLMOpStatusComboItem;
class QLMOpTVASetComboItem;
class QLMOpLibelleTextItem;
class CPFunctionsProvider;
class CPVariablesProvider;

// The multiple-VAT dialog of the business records, when one is installed:
// lines, total VAT and amount in and out; true when the user confirmed.
class QLMTVAMultipleEditor {
public:
    virtual ~QLMTVAMultipleEditor() = default;
    virtual bool Run(QLMCompte& compte, QLMTVALines& lines, double& tvaTotal, double& amount, double tva,
                     double montant) = 0;
};

// What a caller may add to the run.
struct QLMOperationDialogOptions {
    bool isDuplicate = false;
    bool isImport = false;
    ResID predefinie = 0;            // applied before the user acts
    CPPString* amountText = nullptr; // in: replaces the amount text; out: the text typed for predefined splits
};

class QLMCompteOperationDialog : public CPDialog, public QLMOperationLoader {
public:
    QLMCompteOperationDialog(QLMEntryGroup& group, QLMCompte& compte, QLMTVAMultipleEditor* tvaEditor = nullptr);
    ~QLMCompteOperationDialog() override;

    // True when the user confirmed and the record was written.
    bool Run(QLMOperationDialogRun& run, const QLMOperationDialogOptions& options = {});

    void LoadOperation(const Operation& op, bool fromCompletion) override;
    void LoadOperation(const Operation& op, bool fromCompletion, bool focusOnPiece, ConstStringPtr amountText,
                       bool multipleTva);

    QLMOpLibelleTextItem& GetLibelleItem() const { return *fLibelle; }

private:
    template <class T, class... A>
    T* Make(A&&... args);

    void UpdateTitle(ConstStringPtr text = nullptr);
    void ApplyMode(ResID mode, bool forced);
    void ApplyStatus(int16_t index);
    void ApplyDepRec(int16_t index);
    void ProposeChequeNumber();
    void UpdateClearingDate(CPDate date);
    void UpdateMonth(CPDate date);
    void RecalcVAT(bool forced);
    bool EditMultipleVAT();
    bool AskQuantity();
    void SetQuantity(double q);
    bool ApplyPredefined(const OpPredefinie& pred, bool askAmount);
    ResID ChooseTitre();
    ResID ChoosePredefined();

    bool Evaluate(int16_t item, CPFunctionsProvider* provider, double& value, int16_t list, int16_t index);
    void RefreshDependents();
    bool LeaveAndEnter(int16_t& hit, int16_t previous);
    bool ClosingPath(int16_t& hit, QLMOperationDialogRun& run);
    bool Confirm(int16_t hit, QLMOperationDialogRun& run, Operation& record);
    int16_t CurrentStatus() const;
    bool IsExpense() const;
    bool AmountIsZero() const;
    CPDate ItemDate(int16_t item) const;

    QLMEntryGroup& fGroup;
    QLMCompte& fCompte;
    QLMTVAMultipleEditor* fTvaEditor;

    // The faces of the account's sets, made before the items that show them.
    std::unique_ptr<CPMenuResourceSet> fModes, fCategories, fAffectations, fAffaires, fTauxTVA, fTiers, fOpPreds;
    std::vector<std::unique_ptr<CPDialogItem>> fItems;

    CPDialogTextItem* fPiece = nullptr;
    QLMOpLibelleTextItem* fLibelle = nullptr;
    CPDialogDateTextItem* fDate = nullptr;
    QLMDepRecComboItem* fDepRec = nullptr;
    CPDialogStaticTextItem* fAmountShown = nullptr;
    CPDialogTextItem* fAmount = nullptr;
    CPDialogCheckBox* fSaisieHT = nullptr;
    CPDialogCheckBox* fNulle = nullptr;
    CPDialogCheckBox* fVirement = nullptr;
    CPResourceSetComboItem* fMode = nullptr;
    CPDialogTextItem* fCheque = nullptr;
    CPMonthsComboItem* fMonth = nullptr;
    QLMOpStatusComboItem* fStatus = nullptr;
    CPDialogDateTextItem* fClearing = nullptr;
    CPDialogTextItem* fReleve = nullptr;
    CPResourceSetComboItem* fCategorie = nullptr;
    CPResourceSetComboItem* fAffectation = nullptr;
    CPResourceSetComboItem* fAffaire = nullptr;
    QLMOpTVASetComboItem* fTva = nullptr;
    CPDialogTextItem* fTvaAmount = nullptr;
    CPDialogStaticTextItem* fTvaZero = nullptr;
    CPResourceSetComboItem* fTiersItem = nullptr;
    CPResourceSetPopUpItem* fPredefined = nullptr;

    bool fIsNew = true;
    bool fIsDuplicate = false;
    bool fIsImport = false;
    ResID fLastMode = 0;
    uint8_t fLastDepRec = 2;
    uint8_t fLastStatus = 255;
    ResID fLastTva = 0;
    double fLastVATBase = 0.0;
    int16_t fLastMonth = 0;
    ResID fChequier = 0;
    ResID fDestination = 0;
    bool fIsTitre = false;
    ResID fTitre = 0;
    double fQuantity = 0.0;
    bool fMonthByHand = false;
    bool fModePending = false;
    bool fPieceRemoved = false;
    bool fVATRemoved = false;
    Str255 fTitle = {0};

    // For the current run.
    Operation* fRecord = nullptr;
    CPVariablesProvider* fVariables = nullptr;
    CPPString* fAmountText = nullptr;
    ResID fPendingPredefined = 0;
    Str255 fReleveAtEntry = {0};
    uint32_t fOperationId = 0;
    CPFunctionsProvider* fFunctions = nullptr;
    bool fVATShown = true;
    bool fPieceNumbers = false;
    bool fContinueOnEntry = false;
    QLMTVALines fLines;
    QLMCompteListPrefs fListPrefs;
};
