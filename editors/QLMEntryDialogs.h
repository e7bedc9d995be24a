// The entry dialogs as the account and its typed sets ask for them: the
// operation and sub-operation dialogs, the due events, the cheque-book
// chooser and the cheque-book editor, and the account's assistants. The
// program's entry makes one for its whole life; it installs itself and keeps
// the application-wide positions.
#pragma once

#include "account/QLMCompteServices.h"
#include "documents/QLMCompteSetDialogs.h"
#include "editors/QLMEntryGroup.h"
#include "group/QLMUserRecordDialogs.h"

#include <memory>

class QLMTVAMultipleEditor;

class QLMEntryDialogs : public QLMCompteDialogs, public QLMCompteSetDialogs, public QLMUserRecordDialogs {
public:
    QLMEntryDialogs();
    ~QLMEntryDialogs() override;
    QLMEntryDialogs(const QLMEntryDialogs&) = delete;
    QLMEntryDialogs& operator=(const QLMEntryDialogs&) = delete;

    // The multiple-VAT dialog of the business records, once it exists (not owned).
    void SetTVAMultipleEditor(QLMTVAMultipleEditor* editor) { fTvaEditor = editor; }

    // What no entry dialog here answers stays as with none installed.
    bool AskPassword(ConstStringPtr, StringPtr) override { return false; }
    // One of the choices in a list titled so; outIndex from 1.
    bool ChooseItem(ConstStringPtr title, std::span<const CPPString> choices, int16_t& outIndex) override;
    // Until the preferences window is installed it says where their lists are.
    void RunPrefsDialog(QLMCompte&, int16_t&) override;

    bool ChooseChequier(QLMCompte& compte, ConstStringPtr title, ResID& outId) override;
    bool ChooseResource(QLMCompte& compte, ConstStringPtr prompt, CPResourceSet& set, ResID& outId) override;
    // The destination is added to the account when it was none yet; spec and name stay empty.
    bool RunChooseDestination(QLMCompte& compte, ConstStringPtr title, ResID& outId, CPFileSpec& spec,
                              StringPtr name) override;
    bool RunOpenEventsList(QLMCompte& compte, QLMOpenEvents& events) override;
    bool RunOperationDialog(QLMCompte& compte, QLMOperationDialogRun& run) override;
    bool RunAppliquerDialog(QLMCompte& compte, ApplyInfos& infos) override;
    bool RunSousOperationDialog(QLMCompte& compte, const QLMSousOperationDialogMode& mode, const Operation& op,
                                SousOperation& sousOp) override;
    bool RunChequierDialog(StringPtr name, Chequier& book) override;
    bool RunCategorieDialog(QLMCompte& compte, StringPtr name, Categorie& record,
                            const QLMAmountDisplay& display) override;
    bool RunAffectationDialog(QLMCompte& compte, StringPtr name, Affectation& record,
                              const QLMAmountDisplay& display) override;
    bool RunModeDialog(QLMCompte& compte, StringPtr name, Mode& record, const QLMAmountDisplay& display) override;
    void GetColorEntry(QLMCompte& compte, int16_t colorId, CPRGBColor& out) override;
    bool RunOpAutoDialog(QLMCompte& compte, StringPtr name, OperationAuto& record, CPArray_T<int16_t>& splits,
                         bool& loan, PlacementEmprunt& pe) override;
    bool RunOpPredefinieDialog(QLMCompte& compte, StringPtr name, OpPredefinie& record,
                               CPArray_T<int16_t>& splits) override;
    bool RunSousOpPredefinieDialog(QLMCompte& compte, StringPtr name, SousOpPredefinie& record) override;
    bool RunSimulationDialog(QLMCompte& compte, StringPtr name, Simulation& record) override;
    bool RunLibelleTelematiqueDialog(QLMCompte& compte, StringPtr name, LibelleTelematique& record) override;
    bool RunTitreDialog(QLMCompte& compte, StringPtr name, Titre& record, int16_t fromPortfolio) override;

    // The group's record dialogs (the group's sets run them).
    bool RunCategorieDialog(QLMUserCategorieDialogRun& run) override;
    bool RunAffectationDialog(StringPtr name, Affectation& record, int16_t decimals, bool thousands,
                              CPPoint* position) override;
    bool RunDeviseDialog(QLMUserPreferences& group, StringPtr code, Devise& record, bool thousands) override;
    bool ChooseCompteFiles(QLMUserPreferences& group, std::vector<CPFileSpec>& files) override;
    bool RunCompteRefDialog(QLMUserPreferences& group, StringPtr name, UserCompte& record,
                            const CPFileSpec& groupFile) override;
    bool RunColorDialog(StringPtr name, CPRGBColor& color) override;
    bool RunPosteDialog(StringPtr name, Poste& record, CPResourceSet& colors) override;
    void RunSetupAssistant(QLMCompte& compte) override;
    void RunHistoriqueAssistant(QLMCompte& compte) override;
    void RunConvertDeviseAssistant(QLMCompte& compte) override;
    void RunRepairAssistant(QLMCompte& compte) override;
    void RunImportAssistant(QLMCompte& compte) override;

    // The register's settling, reconciling, deposit, grouping, transfer and instalment dialogs.
    bool RunReglementDialog(QLMCompteList& list, QLMReglementChecks& checks, QLMReglementRun& run) override;
    bool RunPointageDialog(QLMCompteList& list, CPDate firstDate, int32_t count, double& amount,
                           double total) override;
    bool RunRemiseDialog(QLMCompte& compte, int32_t count, double total, QLMRemiseRun& run) override;
    bool RunGrouperDialog(QLMCompte& compte, StringPtr libelle, CPDate& date, ResID& mode) override;
    bool RunVirementOptionsDialog(bool& keepAmount, bool& keepLink) override;
    bool RunEchelonnementDialog(CPDate& date, int16_t& interval, uint8_t& unit, int16_t& count) override;

protected:
    // The colours of the account's group, or null.
    static CPResourceSet* ColorsOf(QLMCompte& compte);
    // The colour chooser's place, shared by every dialog here.
    int32_t* ChooserPosition() { return &fPositions.chooser; }

private:
    // The group of the account as the dialogs read it.
    std::unique_ptr<QLMEntryGroup> GroupOf(QLMCompte& compte);

    QLMEntryPositions fPositions;
    QLMTVAMultipleEditor* fTvaEditor = nullptr;
    QLMCompteDialogs* fPreviousDialogs;
    QLMCompteSetDialogs* fPreviousSetDialogs;
};
