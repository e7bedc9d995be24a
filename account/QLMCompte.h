// The account document: one open account of the current group.
//
// Invariants the rest of the system builds on:
// - Every operation and sub-operation enters, changes and leaves through the
//   operation family below; the file class stores the record, then calls the
//   base part, which keeps the account's total (the movement balances by
//   state), the movement totals and the outstanding deferred-card amount, and
//   broadcasts 'CPTE' 6 to 11 (QLMCompteMessages.h).
// - An operation is refused when it is dated on or before the lock date; a
//   refused change stores nothing, moves no total and sends no message.
// - Sub-operations split their operation's amount: they change no total.
// - Positions identify stored records while the account is open; data ids
//   identify them for their life (a sub-operation names its operation by the
//   low 16 bits of the operation's data id).
#pragma once

#include "account/QLMCompteMessages.h"
#include "account/QLMCompteModelObject.h"
#include "account/QLMCompteServices.h"
#include "account/QLMSmallNoteHandler.h"
#include "account/QLMCompteFormulas.h"
#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPLifeControler.h"
#include "core/CPPString.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/OperationOrdering.h"
#include "records/QLMCompteListPrefs.h"
#include "records/QLMRecordServices.h"
#include "records/UserCompte.h"
#include "storage/CPChangedRecords.h"
#include "storage/CPStoredFileRef.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class CPResourceSet;
class CPDataStructure;
class CPResourceStorage;
class CPStream;
class CPWebView;
class CPXMLWriterNode;
class QLMCompte;
struct CPComptaEcriture;
struct CPComptaDepenseRecette;
struct CPComptaCompte;
struct QLMCompteCopyOptions;
class QLMCompteAction;

// The kinds of resources that operations and settings refer to by id.
enum class QLMCompteResourceKind : uint8_t {
    kCategorie, kAffectation, kMode, kTitre, kChequier, kDestination, kTauxTVA, kTiers, kAffaire
};

// A module or detail window of an account: registered with it while it lives
// and deleted by it when the account closes.
class QLMCompteModuleLink : public CPLifeDependant {
public:
    explicit QLMCompteModuleLink(QLMCompte& compte);
    ~QLMCompteModuleLink() override;

    QLMCompte& GetCompte() const { return fCompte; }

private:
    QLMCompte& fCompte;
};

// The module kinds the account keeps a pointer to.
enum class QLMCompteModuleSlot : uint8_t {
    kBilan0, kBilan1, kBilan2, kBilan3, kAffectations, kBilanCroise, kTresor, kFiltres, kTitres, kTel,
    kNotes, kReleves, kList, kWeb, kCount
};

// Broadcasts 'CPTE' 20 now and 'CPTE' 21 when it ends, also when an exception leaves.
class QLMCompteChangesBracket {
public:
    explicit QLMCompteChangesBracket(QLMCompte& compte);
    ~QLMCompteChangesBracket();
    QLMCompteChangesBracket(const QLMCompteChangesBracket&) = delete;
    QLMCompteChangesBracket& operator=(const QLMCompteChangesBracket&) = delete;

private:
    QLMCompte& fCompte;
};

// Holds the account file's header writes while it lives: Commit writes
// them once; ended without it, the header is as before and nothing written.
// Operations are not added inside it.
class QLMCompteHeaderHold {
public:
    explicit QLMCompteHeaderHold(QLMCompte& compte);
    ~QLMCompteHeaderHold();
    QLMCompteHeaderHold(const QLMCompteHeaderHold&) = delete;
    QLMCompteHeaderHold& operator=(const QLMCompteHeaderHold&) = delete;
    void Commit();

private:
    QLMCompte* fCompte;
};

// The account's settings records in its preference set ('PREF'), by id.
struct QLMComptePrefs {
    enum : ResID {
        kBanque = 900, kDefaultValues = 901, kExportComptable = 902, kImportComptable = 903, kPointage = 904,
        kPalm = 905, kListe = 1000, kBilan = 1001, kNotes = 1002, kTresor = 1005, kInternet = 1006, kFiltres = 1009,
        kTitres = 1011, kAddress = 1014, kReleves = 1019, kAffectations = 1038, kBilanCroise = 1039,
        kEcheancier = 1044, kSeparateurs = 1083,
    };
};

// Holds the account's settings writes while it lives (CPChangedRecords).
class QLMCompteSettingsHold : public CPChangedRecordsHold {
public:
    explicit QLMCompteSettingsHold(QLMCompte& compte);
};

// One VAT line of an operation: rate id, amount without VAT and VAT, both non-negative.
struct QLMTVAMultipleItem {
    int16_t tva = 0;
    double montantHT = 0.0;
    double montantTva = 0.0;
};
using QLMTVALines = CPArray_T<QLMTVAMultipleItem>;

// Builds the account's totals engine for the account being constructed.
using QLMCompteTotauxFactory = std::function<std::unique_ptr<QLMCompteTotauxHooks>(QLMCompte&)>;

class QLMCompte : public CPLifeControler, public CPCommandHandler, public CPBroadcaster, public QLMOperationAccount,
                  public QLMSmallNoteHandler {
public:
    QLMCompte(QLMCompteContainer* container, QLMCompteGroup* group, const QLMCompteTotauxFactory& makeTotaux);
    ~QLMCompte() override;
    QLMCompte(const QLMCompte&) = delete;
    QLMCompte& operator=(const QLMCompte&) = delete;

    // --- Document
    virtual void Open(bool flag, bool noHook);
    virtual void DidOpen(bool flag);
    bool IsOpen() const { return fIsOpen; }
    bool IsClosed() const { return fIsClosed; }
    // Deletes the modules and detail windows and leaves the application; once.
    virtual void Close();
    void GetName(StringPtr out) const override = 0;
    QLMCompte& GetCompte() { return *this; }
    virtual void GetFileSpec(CPFileSpec& out) const = 0;
    virtual bool IsSameFile(const CPFileSpec& spec) const = 0;
    // Throws the copies' error ("Problème rencontré lors de la copie du
    // compte !") when spec is the account's own file: a copy or an import
    // from it would read what it writes.
    void RefuseOwnFile(const CPFileSpec& spec) const;
    virtual void Show();
    virtual CPResourceStorage* GetStorage() = 0;
    // Where the account keeps its file references (a side file when present).
    virtual CPResourceStorage* GetAliasStorage() { return GetStorage(); }
    QLMCompteGroup* GetGroup() const { return fGroup; }
    QLMCompteContainer* GetContainer() const { return fContainer; }
    QLMCompteTotauxHooks* GetTotaux() const { return fTotaux.get(); }

    // Commands of the account are answered by its command handlers elsewhere.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // --- Modules
    void RegisterModule(QLMCompteModuleLink* module);
    void UnregisterModule(QLMCompteModuleLink* module);
    bool FindModule(const QLMCompteModuleLink* module, uint32_t& outIndex) const;
    int32_t CountModules() const { return int32_t(fModules.GetCount()); }
    // A module class stores itself in its slot when built and null when destroyed.
    void SetModuleSlot(QLMCompteModuleSlot slot, QLMCompteModuleLink* module);
    QLMCompteModuleLink* GetModuleSlot(QLMCompteModuleSlot slot) const;
    QLMCompteModuleLink* GetListModule() const { return GetModuleSlot(QLMCompteModuleSlot::kList); }
    // Null for a kind above 3.
    QLMCompteModuleLink* GetBilanModule(int16_t kind) const;
    bool TestAndSetListShown(bool set);

    // --- Set getters (file class)
    virtual CPResourceSet* GetCategoriesSet() = 0;
    virtual CPResourceSet* GetChequiersSet() = 0;
    virtual CPResourceSet* GetModesSet() = 0;
    virtual CPResourceSet* GetOpAutosSet() = 0;
    // The preference records 902 to 905, read and written on demand.
    virtual CPResourceSet* GetPrefsSet() = 0;
    virtual CPResourceSet* GetTauxTVASet() = 0;

    // --- Identity and settings
    bool HasPreferences() const { return true; }
    void SetPrefsTab(int16_t tab) { fPrefsTab = tab; }
    int16_t GetPrefsTab() const { return fPrefsTab; }
    void RunPrefsDialog();
    virtual uint8_t GetType() const;
    virtual void SetType(uint8_t type);
    virtual DeviseCode GetDevise() const;
    virtual void SetDevise(DeviseCode code);
    bool IsEuro() const;
    void GetAddress(QLMUserAddress& out) const { out = fAddress; }
    void SetAddress(const QLMUserAddress& address);
    // The password in clear (file class); true when one is set.
    virtual bool GetPassword(StringPtr out) const = 0;
    virtual void SetPassword(bool set, ConstStringPtr text) = 0;
    // The password prompt of the opening; true when the account may be opened.
    bool CheckPassword();
    void GetBanque(QLMCompteBanqueInfos& out) const { out = fBanque; }
    void SetBanque(const QLMCompteBanqueInfos& banque);
    bool ChooseBanqueContact();
    int16_t GetBanqueContact() const { return fBanqueContact; }
    virtual void GetRemiseInfos(RemiseInfos& out) const;
    virtual void SetRemiseInfos(const RemiseInfos& infos);
    virtual bool IsCompteTitres() const = 0;
    virtual void SetTitres(bool titres, bool notify);
    bool HasNoTitreOperation();
    // The reference text file name + ".txt" of the application's folder of
    // that kind, imported into the set (names not yet there are added);
    // false, nothing changed, when the folder or the file is missing.
    bool ImportSetFromText(int16_t folderKind, ConstStringPtr name, CPResourceSet& set, CPDataStructure& schema);
    void GetRIBText(StringPtr out) const;
    void GetIBANText(StringPtr out) const;
    double AmountToEuro(double amount) const;
    double AmountFromEuro(double amount) const;

    // Preference records 902 to 905: a get leaves the caller's record as it
    // was when none is stored; a set writes it at once under its name.
    void GetExportComptableInfos(QLMExportComptableInfos& out);
    void SetExportComptableInfos(const QLMExportComptableInfos& infos);
    void GetImportComptableInfos(QLMImportComptableInfos& out);
    void SetImportComptableInfos(const QLMImportComptableInfos& infos);
    void GetPointagePrefs(QLMComptePointagePrefs& out);
    void SetPointagePrefs(const QLMComptePointagePrefs& prefs);
    void GetPalmPrefs(QLMComptePalmPrefs& out);
    void SetPalmPrefs(const QLMComptePalmPrefs& prefs);

    void GetListPrefs(QLMCompteListPrefs& out) const { out = fListPrefs; }
    void SetListPrefs(const QLMCompteListPrefs& prefs);
    const ExtMontant& GetMontants() const { return fMontants; }
    void ClearMontants() { fMontants.Clear(); }
    const ExtMontant& GetMontantsPointes() const { return fMontantsPointes; }
    void ClearMontantsPointes() { fMontantsPointes.Clear(); }
    // The settings records below, and the bank details, default values and
    // address above, are on the file when their setter returns (a hold
    // around the change: when it ends); a displays' own settings reach their
    // setter when the display closes.
    void GetListGroupPrefs(CPArray_T<QLMCompteListGroupPref>& out) const { out = fListGroupPrefs; }
    void SetListGroupPrefs(const CPArray_T<QLMCompteListGroupPref>& prefs)
    {
        Keep(fListGroupPrefs, prefs, QLMComptePrefs::kSeparateurs);
    }
    void GetBilanPrefs(QLMCompteBilanPrefs& out) const { out = fBilanPrefs; }
    void SetBilanPrefs(const QLMCompteBilanPrefs& prefs) { Keep(fBilanPrefs, prefs, QLMComptePrefs::kBilan); }
    void GetAffectationsPrefs(QLMCompteAffectationsPrefs& out) const { out = fAffectationsPrefs; }
    void SetAffectationsPrefs(const QLMCompteAffectationsPrefs& prefs)
    {
        Keep(fAffectationsPrefs, prefs, QLMComptePrefs::kAffectations);
    }
    void GetBilanCroisePrefs(QLMCompteBilanCroisePrefs& out) const { out = fBilanCroisePrefs; }
    void SetBilanCroisePrefs(const QLMCompteBilanCroisePrefs& prefs)
    {
        Keep(fBilanCroisePrefs, prefs, QLMComptePrefs::kBilanCroise);
    }
    void GetFiltresPrefs(QLMCompteFiltresPrefs& out) const { out = fFiltresPrefs; }
    void SetFiltresPrefs(const QLMCompteFiltresPrefs& prefs) { Keep(fFiltresPrefs, prefs, QLMComptePrefs::kFiltres); }
    void GetTresorPrefs(QLMCompteTresorPrefs& out) const { out = fTresorPrefs; }
    void SetTresorPrefs(const QLMCompteTresorPrefs& prefs) { Keep(fTresorPrefs, prefs, QLMComptePrefs::kTresor); }
    void GetTitresPrefs(QLMCompteTitresPrefs& out) const { out = fTitresPrefs; }
    void SetTitresPrefs(const QLMCompteTitresPrefs& prefs) { Keep(fTitresPrefs, prefs, QLMComptePrefs::kTitres); }
    void GetInternetPrefs(QLMCompteInternetPrefs& out) const { out = fInternetPrefs; }
    void SetInternetPrefs(const QLMCompteInternetPrefs& prefs)
    {
        Keep(fInternetPrefs, prefs, QLMComptePrefs::kInternet);
    }
    void GetNotesPrefs(QLMCompteNotesPrefs& out) const { out = fNotesPrefs; }
    void SetNotesPrefs(const QLMCompteNotesPrefs& prefs) { Keep(fNotesPrefs, prefs, QLMComptePrefs::kNotes); }
    void GetRelevesPrefs(QLMCompteRelevesPrefs& out) const { out = fRelevesPrefs; }
    void SetRelevesPrefs(const QLMCompteRelevesPrefs& prefs)
    {
        Keep(fRelevesPrefs, prefs, QLMComptePrefs::kReleves);
    }
    // The group's "Relevés PDF" folder of this account file, and a statement
    // file name + ".pdf" in it (folders created as needed); false without.
    bool GetRelevesFolder(CPFileSpec& out, bool create);
    bool GetRelevePDFFile(ConstStringPtr name, CPFileSpec& out);
    // Cleared by the first securities quote update after opening.
    bool IsFirstQuoteUpdate() const { return fFirstQuoteUpdate; }
    void ClearFirstQuoteUpdate() { fFirstQuoteUpdate = false; }

    // --- Default values and balances
    void GetDefaultValues(QLMCompteDefaultValues& out) const override { out = fDefaultValues; }
    void SetDefaultValues(const QLMCompteDefaultValues& values);
    // Opening balances (file class).
    virtual void GetReport(MontantSet& out) const = 0;
    // The file class stores the new values first, then calls this base part.
    virtual void SetReport(const MontantSet& report);
    virtual void ReportChanged(const MontantSet& oldReport, const MontantSet& newReport);
    void EditReport();
    // Movement balances: the total of the live operations by state (file class).
    virtual void GetSoldes(MontantSet& out) const = 0;
    virtual void SetSoldes(const MontantSet& soldes) = 0;
    void GetTitresValuation(MontantSet& out);
    void TitresValuationChanged(void* callerData);
    void GetSoldesParEtat(MontantSet& out);
    // Final, real and bank balances in prevu, engage and pointe.
    void GetSoldesCumules(MontantSet& out);
    bool GetLinkedFile() const { return false; }
    // Balances by state of an account file of the group; never raises.
    bool GetFileSoldes(const CPFileSpec& spec, MontantSet& out);

    // --- Detail windows (null when nothing opened)
    // The saved selections ("SEL "), each read as a selection mask (file class).
    virtual CPResourceSet* GetSelectionsSet() { return nullptr; }
    QLMCompteModuleLink* ShowSelectionDetail(const QLMSelectionMask& mask, ConstStringPtr name);
    QLMCompteModuleLink* ShowSavedSelectionDetail(ResID id);
    QLMCompteModuleLink* ShowReleveDetail(ConstStringPtr releve);
    // The searches' mask dialog "Détail" (options 0, 1, 1, 0) on mask; true when confirmed.
    bool RunSearchMaskDialog(QLMSelectionMask& mask);
    // A detail on the mask as the user edits it ("personnalisé") or, with
    // the option key, on the saved selection chosen; cancel opens none.
    virtual void ChooseSelectionDetail(const QLMSelectionMask& mask);
    // Command 1106: ChooseSelectionDetail from a mask of defaults.
    virtual void DoDetailCommand();

    // --- Operations
    virtual CPDate GetHistoriqueDate() const { return 0; }
    // The file class stores the date first, then calls this base part.
    virtual void SetLockDate(CPDate date);
    virtual CPDate GetLockDate() const { return 0; }
    virtual bool CanAddOperation(const Operation& op) const;
    // Raises, naming first, when count more operations do not fit in the
    // account; every path that adds operations asks before it writes.
    virtual void CheckRoomForOperations(int32_t count, const Operation& first) const;
    // The same for count sub-operations of a new operation.
    virtual void CheckRoomForSousOperations(int32_t count, const Operation& op) const;
    // The file's header writes kept in memory (QLMCompteHeaderHold); ended
    // with write, what was held goes out once, else the header is put back.
    virtual void HoldHeaderWrites() {}
    virtual void ReleaseHeaderWrites(bool /*write*/) {}
    // Runs write, whose writes of the file the file class may leave to the
    // disk until it ends, synced once then; raises the sync's failure.
    virtual void WriteTogether(const std::function<void()>& write) { write(); }
    virtual bool CanChangeOperation(const Operation& oldOp, const Operation& newOp) const;
    virtual bool CanDeleteOperation(const Operation& op) const;
    virtual int32_t GetOperationCount() const = 0;
    // Base parts: the file class stores the record, then calls them.
    virtual void AddOperation(Operation& op, uint32_t& position, bool keepDataId);
    virtual void ChangeOperation(uint32_t position, const Operation& newOp);
    virtual void DeleteOperation(uint32_t position);
    virtual void ReadOperation(uint32_t position, Operation& out) = 0;
    virtual bool GetFirstOperation(Operation& out, uint32_t& position) = 0;
    virtual bool GetNextOperation(Operation& op, uint32_t& position) = 0;
    virtual bool GetOperationAt(int32_t index, Operation& out, uint32_t& position) = 0;
    bool ShowOperation(uint32_t position, bool flag);
    virtual bool FindOperation(int32_t dataId, Operation& out, uint32_t& position);
    // The record given receives its header and its operation link.
    virtual void AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position);
    // The base part runs first: 'CPTE' 10 with both versions, before the write.
    virtual void ChangeSousOperation(uint32_t opPosition, const SousOperation& newSousOp, uint32_t position);
    virtual void DeleteSousOperation(uint32_t opPosition, uint32_t position);
    virtual void ReadSousOperation(uint32_t position, SousOperation& out) = 0;
    virtual bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) = 0;
    virtual bool GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position) = 0;
    bool GetFirstSousOperation(const Operation& op, SousOperation& out, uint32_t& position);
    bool GetNextSousOperation(const Operation& op, SousOperation& sousOp, uint32_t& position);
    virtual bool FindSousOperation(uint32_t opPosition, int32_t dataId, SousOperation& out, uint32_t& position);
    virtual void DidChangeOperation(uint32_t position, const Operation& oldOp, const Operation& newOp);
    virtual void DidDeleteOperation(uint32_t position, const Operation& op);
    bool IsDeferredCardOperation(const Operation& op);
    // The outstanding deferred-card amount as a positive number, 0 when none.
    double GetEncours();

    // --- Dates
    virtual CPDate ComputeModeDate(CPDate date, const ModeTypeInfo& rule) const;
    // side 0 the debit rule, 1 the credit rule.
    virtual bool GetModeDate(CPDate date, ResID mode, int16_t side, CPDate& out);
    void GetEcheancierPrefs(QLMCompteEcheancierPrefs& out) const { out = fEcheancierPrefs; }
    void SetEcheancierPrefs(const QLMCompteEcheancierPrefs& prefs);
    bool GetLastPointageDate(CPDate& out);
    // Kept between calls: the register asks at each showing.
    bool ArePointageDatesAdjusted();
    bool IsPointageUpToDate(CPDate date);
    // The schedule alerts of the account, computed again on every call.
    void BuildEcheancierItems(CPArray_T<QLMUserEcheancierItem>& items);
    static bool SameEcheancierItem(const QLMUserEcheancierItem& a, const QLMUserEcheancierItem& b);
    static bool SameEcheancierItemAndStatus(const QLMUserEcheancierItem& a, const QLMUserEcheancierItem& b);

    // --- VAT and cheque numbers
    virtual double ComputeTva(ResID tva, bool amountExcludesTva, double amount);
    virtual bool GetTVALines(uint32_t position, QLMTVALines& out);
    virtual bool GetModeChequeNumber(ResID mode, ResID& outChequier, StringPtr outNumber);
    virtual bool GetNextChequeNumber(ResID chequier, StringPtr outNumber);
    virtual bool UseChequeNumber(ResID chequier, ConstStringPtr number, bool keep);
    virtual bool GetChequeIndex(ResID chequier, ConstStringPtr number, int32_t* outIndex);
    virtual bool RestartChequier(ResID chequier, ConstStringPtr number);
    // skip: a position left out of the search, 0 for none.
    virtual bool FindOperationByCheque(ConstStringPtr number, uint32_t* outPosition, uint32_t skip);
    bool IsChequeInChequier(ResID chequier, ConstStringPtr number) { return GetChequeIndex(chequier, number, nullptr); }

    // --- Object model
    // The account's own model object, kept while the account lives.
    QLMCompteModelObject& GetModelObject() { return fModelObject; }
    // The set of that kind, null when the file class keeps none.
    virtual CPResourceSet* GetModelSet(QLMCompteModelSet kind);

    // --- Names of the records the operations point at
    bool GetRecordName(QLMRecordSetKind set, ResID id, StringPtr out) const override;

    // --- The other sets of the account (file class; null when it keeps none)
    virtual CPResourceSet* GetDicoSet() { return nullptr; }
    virtual CPResourceSet* GetAffectationsSet() { return nullptr; }
    virtual CPResourceSet* GetTargetsSet() { return nullptr; }
    virtual CPResourceSet* GetTiersSet() { return nullptr; }
    virtual CPResourceSet* GetAffairesSet() { return nullptr; }
    virtual CPResourceSet* GetSsOpPredsSet() { return nullptr; }
    virtual CPResourceSet* GetOpPredsSet() { return nullptr; }
    // The sub-operation lists of the automatic and of the predefined operations.
    virtual CPResourceSet* GetAutosSsOpsSet() { return nullptr; }
    virtual CPResourceSet* GetPredSsOpsSet() { return nullptr; }
    virtual CPResourceSet* GetTitresSet() { return nullptr; }
    virtual CPResourceSet* GetLibellesSet() { return nullptr; }
    virtual CPResourceSet* GetSimulationsSet() { return nullptr; }
    virtual CPResourceSet* GetFiltersSetsSet() { return nullptr; }
    virtual CPResourceSet* GetFiltersSet() { return nullptr; }
    // The sticky notes: texts, style runs and window settings, one id each.
    virtual CPResourceSet* GetNotesTextSet() { return nullptr; }
    virtual CPResourceSet* GetNotesStyleSet() { return nullptr; }
    virtual CPResourceSet* GetNotesInfoSet() { return nullptr; }
    // The records of generated automatic operations.
    virtual CPResourceSet* GetGenerateAutosSet() { return nullptr; }
    // Changes left by other accounts, named by action letter and key.
    virtual CPResourceSet* GetEventsSet() { return nullptr; }
    // Loans and savings of the automatic operations and simulations.
    virtual CPResourceSet* GetPlacementEmpruntSet() { return nullptr; }
    // The set of that kind among the above, for the operation schemas.
    CPResourceSet* GetKindSet(QLMRecordSetKind kind);
    // The set of that resource type, null when the file class keeps none.
    virtual CPResourceSet* GetSetOfType(ResType) { return nullptr; }

    // --- Flags of the account information (file class)
    virtual bool IsCompteTVA() const { return false; }
    virtual void SetCompteTVA(bool) {}
    virtual bool IsAutoGenerate() const { return false; }
    virtual void SetAutoGenerate(bool) {}
    virtual bool IsCompteNoPiece() const { return false; }
    virtual void SetCompteNoPiece(bool) {}

    // --- Settings copied from another account (QLMCompteCopy.cpp)
    virtual void CopySettingsFromFile(const QLMCompteCopyOptions& options);
    virtual void CopySettingsFrom(QLMCompte& source, const QLMCompteCopyOptions& options);

    // --- Accounting lines (QLMCompteCompta.cpp); false when the operation gives no line
    bool MakeEcritureCategorie(const Operation& op, bool pointeDate, CPComptaEcriture& out, ConstStringPtr journal,
                               const CPComptaCompte& defaut, const CPComptaCompte* analytique, bool excludeSousOps);
    bool MakeEcritureSousOpCategorie(const Operation& op, const SousOperation& sousOp, CPComptaEcriture& out,
                                     ConstStringPtr journal, const CPComptaCompte& defaut,
                                     const CPComptaCompte* analytique);
    bool MakeEcritureTva(const Operation& op, bool pointeDate, CPComptaEcriture& out, ConstStringPtr journal,
                         const CPComptaCompte& defaut, bool excludeSousOps);
    bool MakeEcritureSousOpTva(const Operation& op, const SousOperation& sousOp, CPComptaEcriture& out,
                               ConstStringPtr journal, const CPComptaCompte& defaut);
    bool MakeEcritureTvaCalculee(const Operation& op, bool pointeDate, CPComptaEcriture& out, ConstStringPtr journal,
                                 bool excludeSousOps);
    bool MakeEcritureSousOpTvaCalculee(const Operation& op, const SousOperation& sousOp, CPComptaEcriture& out,
                                       ConstStringPtr journal);
    bool MakeEcritureTiers(const Operation& op, int16_t side, CPComptaEcriture& out, ConstStringPtr journal,
                           const CPComptaCompte& defaut, bool excludeSousOps);
    bool MakeEcritureSousOpTiers(const Operation& op, const SousOperation& sousOp, int16_t side,
                                 CPComptaEcriture& out, ConstStringPtr journal, const CPComptaCompte& defaut);
    bool MakeEcritureBanque(const Operation& op, CPComptaEcriture& out, ConstStringPtr journal,
                            const CPComptaCompte& banque);
    bool MakeDepenseRecette(const Operation& op, CPComptaDepenseRecette& out, ConstStringPtr journal,
                            const CPComptaCompte& defaut, const CPComptaCompte& defautTiers,
                            const CPComptaCompte& autre, bool excludeSousOps);
    bool MakeSousOpDepenseRecette(const Operation& op, const SousOperation& sousOp, CPComptaDepenseRecette& out,
                                  ConstStringPtr journal, const CPComptaCompte& defaut,
                                  const CPComptaCompte& defautTiers, const CPComptaCompte& autre);

    // --- The account's own notes (QLMCompteNotes.cpp): one 'TEXT' resource a
    // note (its name the note's, its bytes Mac Roman without terminator) and
    // its style runs under the same id in 'styl'. Null without such a set.
    CPResourceSet* GetCompteNotesSet() { return GetSetOfType(CPFourCC("TEXT")); }
    CPResourceSet* GetCompteNotesStyleSet() { return GetSetOfType(CPFourCC("styl")); }
    // Empties text, then fills it from both resources that exist; name (256 bytes).
    void ReadCompteNote(ResID id, StringPtr outName, QLMSmallNoteText& text);
    // A text without bytes removes the 'TEXT' resource, one without style runs the 'styl' one.
    void WriteCompteNote(ResID id, ConstStringPtr name, const QLMSmallNoteText& text);
    void DeleteCompteNote(ResID id);

    // --- Notes of operations (QLMCompteNotes.cpp); kinds kQLMNoteOperation and
    // kQLMNoteSousOperation, a sub-position 0 for an operation's note.
    void SetNote(OSType kind, uint32_t position, uint32_t subPosition, const QLMSmallNoteText& text,
                 const QLMSmallNoteInfos& infos) override;
    bool GetNote(OSType kind, uint32_t position, uint32_t subPosition, QLMSmallNoteText& out,
                 QLMSmallNoteInfos& outInfos) override;
    void DeleteNote(uint32_t position, uint32_t subPosition) override;
    virtual bool HasOperationNote(uint32_t position);
    static bool HasOperationRecordNote(const Operation& op) { return op.Get(Operation::note) != 0; }
    virtual void ShowOperationNote(uint32_t position);
    virtual bool HasSousOperationNote(uint32_t position, uint32_t subPosition);
    static bool HasSousOperationRecordNote(const SousOperation& s) { return s.Get(SousOperation::note) != 0; }
    virtual void ShowSousOperationNote(uint32_t position, uint32_t subPosition);
    virtual void DeleteNoteResources(ResID note, OSType kind, uint32_t position, uint32_t subPosition);

    // --- Enclosures: a stored reference to any file, relative to the account's
    // own file, under the record's `pj`; the file itself is never touched.
    virtual void SetOperationEnclosure(uint32_t position, const CPFileSpec& file);
    virtual bool ResolveOperationEnclosure(uint32_t position, CPFileSpec& out, bool ask, ConstStringPtr prompt,
                                           const OSType* types, int16_t typeCount);
    virtual bool HasOperationEnclosure(uint32_t position);
    static bool HasOperationRecordEnclosure(const Operation& op) { return op.Get(Operation::pj) != 0; }
    virtual void DeleteOperationEnclosure(uint32_t position);
    virtual void SetSousOperationEnclosure(uint32_t position, uint32_t subPosition, const CPFileSpec& file);
    virtual bool ResolveSousOperationEnclosure(uint32_t position, uint32_t subPosition, CPFileSpec& out, bool ask,
                                               ConstStringPtr prompt, const OSType* types, int16_t typeCount);
    virtual bool HasSousOperationEnclosure(uint32_t position, uint32_t subPosition);
    static bool HasSousOperationRecordEnclosure(const SousOperation& s) { return s.Get(SousOperation::pj) != 0; }
    virtual void DeleteSousOperationEnclosure(uint32_t position, uint32_t subPosition);
    virtual void DeleteEnclosureReference(ResID reference);
    CPStoredFileRef MakeStoredFileRef() { return CPStoredFileRef(GetAliasStorage(), kFileRefKind); }
    static constexpr int32_t kFileRefKind = 0;

    // --- Commands (QLMCompteCommands.cpp)
    virtual void BackupCompte();
    virtual void ConvertToEuro();
    // Rebuilds the account with a new working history date: the account is
    // closed on the way, so the caller keeps no reference to it.
    virtual void SetHistoriqueDate(CPDate date);
    virtual void AddToGroup();
    virtual void ShowPreferences() { RunPrefsDialog(); }
    virtual void AskReleveDetail();
    // The account-level variables of document templates (string list 400
    // items 1 to 26); false for any other name.
    bool GetTemplateVariable(ConstStringPtr name, StringPtr out);
    // The file class's copy of the account into a new account file, amounts
    // converted into the currency (none: kept) and the history kept from the
    // date. The base has no file and raises.
    virtual void CopyToFile(const CPFileSpec& spec, DeviseCode devise, CPDate historique);
    // The copy converted into that currency, beside the account's file and
    // named after it with the code in brackets before the extension; the
    // group's entry then designates it (replace) and opens it (open).
    virtual void ConvertToDevise(DeviseCode devise, bool replace, bool open);
    // What replaces the account's file by a copy of it once the account is
    // gone; the file class's moves its companion files too.
    virtual std::function<bool(const CPFileSpec& target, const CPFileSpec& copy)> GetFileReplacer() const;
    // The file beside the account's own in which a new history builds its
    // copy; false when the name cannot be made.
    static bool GetReplacementSpec(const CPFileSpec& file, CPFileSpec& out);

    // --- Exchange files (QLMCompteXMD.cpp, QLMCompteSQL.cpp, QLMCompteXML.cpp)
    // Asks for the file; false when the user cancelled.
    virtual bool ExportXMD(bool version2);
    virtual void WriteXMD(CPStream& stream, int16_t depth, uint8_t charset, bool version2);
    // All or nothing: false, with the account as it was, for a file refused,
    // malformed or cut short, a value that does not parse, an operation the
    // lock date refuses or a failure while applying.
    virtual bool ImportXMD(const CPFileSpec& spec);
    virtual bool ReadXMD(CPStream& stream, uint8_t charset, bool version2);
    // The block's content without its COMPTE tags, as the group's transfer
    // file carries it; the body reader stops after the closing COMPTE tag.
    virtual void WriteXMDBody(CPStream& stream, int16_t depth, uint8_t charset, bool version2);
    virtual bool ReadXMDBody(CPStream& stream, uint8_t charset);
    virtual bool ExportSQLScript();
    virtual bool WriteSQLScript(CPStream& stream, bool flag);
    virtual void WriteXML(CPXMLWriterNode& parent);

    // Stored file references of the account, relative to its own file.
    virtual bool ResolveFileRef(ResID id, ConstStringPtr prompt, OSType type, bool ask, CPFileSpec& out);
    virtual bool AddFileRef(const CPFileSpec& target, ResID& outId);

    // --- Usage and replacement of resources (QLMCompteResources.cpp)
    bool IsResourceUsed(QLMCompteResourceKind kind, ResID id, StringPtr outCompteName);
    // Every use of oldId becomes newId (0 unassigns).
    virtual void ReplaceResource(QLMCompteResourceKind kind, ResID oldId, ResID newId);
    virtual void RenameResource(QLMCompteResourceKind kind, ResID id, ConstStringPtr name);
    void UnassignResource(QLMCompteResourceKind kind, ResID id) { ReplaceResource(kind, id, 0); }
    // The record of the same name in other's set; created there when missing and create is set. 0 when none.
    virtual ResID CopyResourceToCompte(QLMCompteResourceKind kind, ResID id, QLMCompte& other, bool create);
    // The account's mode for the group's mode id: the mode of the old name renamed to the group
    // mode's name, else the mode of that name as it is, else (create) a copy of the group's. 0 when none.
    ResID CopyGroupMode(CPResourceSet& groupModes, ResID id, ConstStringPtr oldName, bool create);
    // A mode's cheque book, transfer and card belong to the account it was in: cleared in a copy.
    static void ClearModeLinks(Mode& mode);
    // Every later destination that designates the account of an earlier one merged into that one.
    void MergeDuplicateDestinations();
    // Whether two destinations designate one account: what MergeDuplicateDestinations merges.
    bool HasDuplicateDestinations();
    CPResourceSet* GetResourceSet(QLMCompteResourceKind kind);

    // --- Transfers (QLMCompteTransfers.cpp)
    // True when op's virementKey was given a new value: the caller stores op again.
    virtual bool UpdateVirement(uint32_t position, Operation& op, bool negate, bool convert, bool ask, bool open);
    virtual bool DeleteVirement(uint32_t position, const Operation& op, bool ask, bool open);
    virtual void ForwardVirementDeletion(const Operation& op, bool ask);
    virtual bool GetModeDestination(ResID mode, ResID& outId, bool ask);
    virtual bool ChooseDestination(ResID& outId, bool ask);
    virtual bool AddDestination(const CPFileSpec& file, ConstStringPtr name, ResID& outId, CompteTarget& record);
    virtual bool ResolveDestination(const CompteTarget& record, ConstStringPtr name, CPFileSpec& out, bool ask);
    virtual uint32_t NewVirementKey();
    virtual bool MakeVirementOperation(QLMCompte& source, const Operation& sourceOp, Operation& out, bool negate);
    virtual bool UpdateVirementOperation(QLMCompte& source, const Operation& sourceOp, Operation& counterpart,
                                         bool negate);
    virtual bool MakeVirementSousOperation(QLMCompte& source, const SousOperation& sourceSousOp,
                                           SousOperation& counterpart, bool negate);
    virtual void ConvertOperation(const Operation& sourceOp, Operation& op, DeviseCode sourceDevise);
    virtual void ConvertOperationToSousOperation(const Operation& sourceOp, SousOperation& out,
                                                 DeviseCode sourceDevise);
    virtual void ConvertSousOperation(const SousOperation& sourceSousOp, SousOperation& out, DeviseCode sourceDevise);
    virtual bool FindVirementCounterpart(uint32_t key, uint32_t& outPosition, Operation& out);
    // The first line of a transfer event's body (tab/CR text, every column of
    // the operation schema, amounts in the group's main currency) as an
    // operation of this account; false when the body has no line.
    virtual bool ReadVirementEvent(CPStream& stream, Operation& out);
    // Whether a key is held by an operation of this account as virementTargetKey.
    bool HoldsVirementTargetKey(uint32_t key);

    // --- Automatic operations carried into destinations (QLMCompteAutoTransfers.cpp)
    virtual bool UpdateVirementOpAuto(ConstStringPtr name, const OperationAuto* oldRecord, OperationAuto& newRecord,
                                      bool ask, bool open);
    virtual bool DeleteVirementOpAuto(ConstStringPtr name, ResID destination, ResID counterpart, bool ask, bool open);
    virtual void MakeVirementOpAuto(QLMCompte& source, const OperationAuto& sourceRecord, OperationAuto& out);
    virtual void MergeVirementOpAuto(QLMCompte& source, const OperationAuto& oldSource, const OperationAuto& newSource,
                                     OperationAuto& counterpart);

    // --- Operations from automatic and predefined records (QLMCompteAutomatics.cpp)
    virtual bool MakeOperationFromAuto(const OperationAuto& record, ResID id, Operation& op, uint8_t status,
                                       bool interactive);
    virtual void GetAutoSousOps(ResID sousOpsID, CPArray_T<int16_t>& out);
    virtual void SetAutoSousOps(ResID sousOpsID, ConstStringPtr name, CPArray_T<int16_t>& ids);
    virtual void GetPredSousOps(ResID sousOpsID, CPArray_T<int16_t>& out);
    virtual void SetPredSousOps(ResID sousOpsID, ConstStringPtr name, CPArray_T<int16_t>& ids);
    virtual bool MakeSousOperationFromPredefinie(ResID id, const Operation& op, SousOperation& out);
    bool AddSousOperationsFromPredefinies(uint32_t opPosition, const CPArray_T<int16_t>& ids);
    bool MakeSousOperationsFromPredefinies(QLMCompteAction& receiver, uint32_t opPosition,
                                           const CPArray_T<int16_t>& ids, bool follows);

    // --- Opening events (QLMCompteOpenEvents.cpp)
    virtual void CollectOpenEvents(bool atOpening, CPDate date, QLMOpenEvents& events);
    virtual bool RunOpenEventsDialog(QLMOpenEvents& events);
    virtual void ApplyOpenEvents(QLMOpenEvents& events);
    virtual void RunOpenEvents(bool atOpening, CPDate date);

    // --- Security quotes (QLMCompteQuotes.cpp)
    bool UpdateTitresFromLinkedFile(const QLMCompteTitresPrefs& prefs);
    bool ReadTitresQuotesFile(const CPFileSpec& spec);
    bool UpdateTitreByCode(ConstStringPtr code, double achat, double vente, CPDate date);
    bool WriteTitresQuotesFile(const CPFileSpec& spec);
    void UpdateAllTitresQuotes();
    bool UpdateTitreQuote(ResID id, StringPtr outError);
    // With a web view: the security's quote page is shown in it by the
    // securities script; the stored quote stays as it is.
    bool UpdateTitreQuote(ResID id, CPWebView* view, StringPtr outError);
    // The security's page of the securities information script, in the web view when one is
    // given; false with the error text (256 bytes), empty for a security without a code.
    bool GetTitreInfos(ResID id, CPWebView* view, StringPtr outError);

    // --- Formula providers of the account (QLMCompteFormulas.cpp)
    CPFunctionsProvider& GetFunctionsProvider() { return fFunctions; }
    CPVariablesProvider& GetVariablesProvider() { return fVariables; }

    // The lock-date refusal of list 351 (35 add, 36 change, 37 delete) with
    // the label in place of "^1", into out (256 bytes); and raised as code 1.
    static StringPtr GetLockRefusalText(int16_t item, ConstStringPtr libelle, StringPtr out);
    [[noreturn]] static void ThrowLockRefusal(int16_t item, ConstStringPtr libelle);

protected:
    // The opening and movement balances of a closed account file; false when
    // it is missing or no account file. The base reads no file.
    virtual bool ReadClosedFileSoldes(const CPFileSpec& spec, MontantSet& report, MontantSet& soldes);
    void SetIsOpen(bool open) { fIsOpen = open; }
    // The file class fills these when it opens the account.
    QLMUserAddress& AddressRecord() { return fAddress; }
    QLMCompteBanqueInfos& BanqueRecord() { return fBanque; }
    QLMCompteDefaultValues& DefaultValuesRecord() { return fDefaultValues; }
    QLMCompteListPrefs& ListPrefsRecord() { return fListPrefs; }
    // The file class writes these records, together, where they are kept; false
    // while it has no file to write them to (then they wait). The base writes none.
    virtual bool WriteSettingsRecords(const std::set<ResID>&) { return false; }
    CPChangedRecords& ChangedSettings() { return fChangedSettings; }

private:
    friend class QLMCompteModuleLink;
    friend class QLMCompteSettingsHold;
    template <class Record>
    void Keep(Record& member, const Record& value, ResID id)
    {
        member = value;
        fChangedSettings.Changed(id);
    }
    void ApplyMovement(const Operation& op, double sign);
    bool ReadSet(CPResourceSet* set, ResID id, void* record, int32_t size) const;
    bool ReadChequier(ResID chequier, Chequier& book, StringPtr name);
    // The path of the account file a destination designates, found without asking; false when none.
    bool DestinationPath(ResID id, std::string& out);
    void ReadPref(ResID id, void* record, int32_t size);
    void WritePref(ResID id, int16_t nameIndex, const void* record, int32_t size);
    bool ReadXMDBlock(CPStream& stream, uint8_t charset, bool opened);
    // The latest cleared and earliest uncleared dates follow the operations'
    // changes, with how many operations hold each; only the removal of the
    // last one holding a date makes them looked for again at the next question.
    struct PointageDates {
        bool known = false;
        bool cleared = false, open = false;
        CPDate lastCleared = 0, firstOpen = 0;
        uint32_t atLastCleared = 0, atFirstOpen = 0;
        void Take(const Operation& op);
    };
    const PointageDates& KnownPointageDates();
    void NotePointageAdded(const Operation& op);
    void NotePointageRemoved(const Operation& op);

    QLMCompteContainer* fContainer; // not owned
    QLMCompteGroup* fGroup;         // not owned
    std::unique_ptr<QLMCompteTotauxHooks> fTotaux;
    ExtMontant fMontants;
    ExtMontant fMontantsPointes;
    bool fIsOpen = false;
    bool fIsClosed = false;
    QLMUserAddress fAddress;
    QLMCompteBanqueInfos fBanque;
    QLMCompteDefaultValues fDefaultValues;
    int16_t fPrefsTab = 0;
    int16_t fBanqueContact = 0;
    bool fFirstQuoteUpdate = true;
    bool fEncoursCalcule = false;
    double fEncoursCarte = 0.0;
    bool fListShownOnce = false;
    QLMCompteModuleLink* fSlots[size_t(QLMCompteModuleSlot::kCount)] = {};
    CPObjectArray_T<QLMCompteModuleLink> fModules;
    QLMCompteListPrefs fListPrefs;
    CPArray_T<QLMCompteListGroupPref> fListGroupPrefs;
    QLMCompteBilanPrefs fBilanPrefs;
    QLMCompteAffectationsPrefs fAffectationsPrefs;
    QLMCompteBilanCroisePrefs fBilanCroisePrefs;
    QLMCompteFiltresPrefs fFiltresPrefs;
    QLMCompteTresorPrefs fTresorPrefs;
    QLMCompteTitresPrefs fTitresPrefs;
    QLMCompteInternetPrefs fInternetPrefs;
    QLMCompteNotesPrefs fNotesPrefs;
    QLMCompteRelevesPrefs fRelevesPrefs;
    QLMCompteEcheancierPrefs fEcheancierPrefs;
    PointageDates fPointageDates;
    CPChangedRecords fChangedSettings{[this](const std::set<ResID>& ids) { return WriteSettingsRecords(ids); }};
    QLMCompteModelObject fModelObject{*this};
    // Declared last: they keep the account and its group's providers.
    QLMCompteFunctions fFunctions{*this, fGroup};
    QLMCompteVariables fVariables{*this, fGroup};
};
