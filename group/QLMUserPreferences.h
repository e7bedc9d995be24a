// The group-of-accounts document: one group file that gathers account files
// and holds what they share (identity, settings, currencies, shared lists,
// budget items, sales documents, module settings).
//
// The class is abstract: the group file class derives from it and supplies
// the file, the storage, the resource sets and the stored sales documents
// (the pure operations below). At most one group is open: gUserPreferences.
//
// Invariants:
// - The currency with resource id 1 is the main currency; code 0 stands for it.
// - Shared lists are matched between the group and its accounts by name.
// - 'USER' 1 is sent once, when the group closes, after its modules went.
#pragma once

#include "account/QLMCompteServices.h"
#include "account/QLMSmallNoteHandler.h"
#include "account/QLMUserMessages.h"
#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPDocVariablesProvider.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPLifeControler.h"
#include "core/CPPString.h"
#include "core/CPVariablesProvider.h"
#include "group/QLMCompteSharedLists.h"
#include "group/QLMProSynchroChannelInfos.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserServices.h"
#include "records/ImmobilisationRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPChangedRecords.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CPSetProgressDialog;
class CPResourceSet;
class CPResourceStorage;
class CPStream;
class CPXMLWriterNode;
class QLMCompte;
class QLMUserPreferences;
class QLMUserColorsSet;
class QLMUserModelObject;
class QLMUserSets;
class QLMUserTitresSet;
class QLMUserTotaux;

// The current group; written by the container, cleared by the group's destructor.
extern QLMUserPreferences* gUserPreferences;

// 'USER': the group's messages, read by their code (account/QLMUserMessages.h).

// What a copy of the group carries: a copy, a currency conversion or an
// archive leave out the notes, fixed assets, dictionary, module display
// settings and a few preference records; a backup carries the whole group.
enum class QLMUserCopyKind : uint8_t { kCopy, kBackup };

constexpr OSType kQLMNoteFacture = CPFourCC("fact");
constexpr OSType kQLMNoteBudget = CPFourCC("budg");
// The sub-id of a budget item's note: the month in the low 7 bits, the year
// above them counted from 1904 so that every year of a date fits 16 bits.
constexpr int16_t QLMBudgetNoteSubId(int16_t month, int16_t year)
{
    return int16_t(uint16_t(((year - 1904) << 7) | (month & 0x7F)));
}
constexpr int16_t QLMBudgetNoteMonth(int16_t subId) { return int16_t(subId & 0x7F); }
constexpr int16_t QLMBudgetNoteYear(int16_t subId) { return int16_t((uint16_t(subId) >> 7) + 1904); }

// The preference records of the group: id, resource name (UTF-8), type,
// accessor stem, and whether the record has an initialiser of its defaults.
#define QLM_USER_PREF_RECORDS(X) \
    X(1014, "Identité", QLMUserAddressPrefs, Address, false) \
    X(1042, "Rudavar", QLMUserRudavarPrefs, RudavarPrefs, false) \
    X(1003, "Soldes globaux", QLMUserSoldesPrefs, SoldesPrefs, false) \
    X(1008, "Bilan global", QLMCompteBilanPrefs, BilanPrefs, true) \
    X(1036, "Affectations globales", QLMCompteAffectationsPrefs, AffectationsPrefs, true) \
    X(1037, "BilanCroise global", QLMCompteBilanCroisePrefs, BilanCroisePrefs, true) \
    X(1013, "Filtres globaux", QLMCompteFiltresPrefs, FiltresPrefs, true) \
    X(1016, "Trésorerie globale", QLMCompteTresorPrefs, TresorPrefs, true) \
    X(1017, "Portefeuille global", QLMCompteTitresPrefs, TitresPrefs, true) \
    X(1010, "Budget", QLMUserBudgetPrefs, BudgetPrefs, true) \
    X(1025, "Convertisseur Euro", QLMEuroConverterPrefs, EuroConverterPrefs, true) \
    X(1035, "Envoi des soldes", QLMUserSendSoldesPrefs, SendSoldesPrefs, false) \
    X(1040, "Backup", QLMUserBackupPrefs, BackupPrefs, false) \
    X(1045, "Echéancier", QLMUserEcheancierPrefs, EcheancierPrefs, false) \
    X(1041, "GrophView", QLMGraphViewPrefs, GraphViewPrefs, false) \
    X(1021, "Calcul de TVA", QLMUserCalculTVAPrefs, CalculTVAPrefs, false) \
    X(1022, "Tiers", QLMUserTiersPrefs, TiersPrefs, true) \
    X(1023, "Affaires", QLMUserAffairesPrefs, AffairesPrefs, true) \
    X(1026, "Tableau de bord", QLMUserTdBPrefs, TdBPrefs, true) \
    X(1059, "Achats", QLMUserAchatsPrefs, AchatsPrefs, true) \
    X(1027, "Factures", QLMUserFacturesPrefs, FacturesPrefs, true) \
    X(1028, "Ventes par articles", QLMUserVentesParArticlesPrefs, VentesParArticlesPrefs, true) \
    X(1086, "Ventes par clients", QLMUserVentesParClientsPrefs, VentesParClientsPrefs, true) \
    X(1029, "Dossier comptable", QLMDossierComptableInfos, DossierComptableInfos, false) \
    X(1032, "Totaux par Catégories", QLMCategoriesReportInfos, CategoriesReportInfos, true) \
    X(1033, "Totaux par Tiers", QLMTiersReportInfos, TiersReportInfos, true) \
    X(1034, "Totaux par TVA", QLMTVAReportInfos, TVAReportInfos, true) \
    X(1030, "Honoraires", QLMHonorairesReportInfos, HonorairesReportInfos, true) \
    X(1031, "Immobilisations", QLMUserImmosPrefs, ImmosPrefs, true) \
    X(1092, "Synchronisation", QLMUserSynchroPrefs, SynchroPrefs, false) \
    X(1093, "Site marchand", QLMUserSiteMarchandPrefs, SiteMarchandPrefs, true)

// An entry of the statement chooser: an account, or one of its card modes.
struct QLMReleveInternetCompte {
    CPFileSpec compte;
    bool isCard = false;
    Str255 modeName = {0};
};

class QLMUserPreferences : public CPLifeControler,
                           public CPListener,
                           public CPBroadcaster,
                           public CPFunctionsProvider,
                           public CPVariablesProvider,
                           public QLMCompteGroup,
                           public QLMSmallNoteHandler,
                           public CPCommandHandler {
public:
    // The providers head the chains of the group's functions and variables
    // (the global preferences' providers); none may be null.
    QLMUserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                       const QLMUserServices& services);
    ~QLMUserPreferences() override;
    QLMUserPreferences(const QLMUserPreferences&) = delete;
    QLMUserPreferences& operator=(const QLMUserPreferences&) = delete;

    // --- Document
    // The base part, once the file class has read the file: acts on repair only.
    virtual void Open(bool created, bool flag2, bool repair, bool remember, bool flag5);
    // Deletes every module, sends 'USER' 1; once.
    virtual void Close();
    bool IsClosed() const { return fClosed; }
    virtual void GetFileName(StringPtr out) const = 0;
    virtual void GetFileSpec(CPFileSpec& out) const = 0;
    virtual CPResourceStorage* GetStorage() const = 0;
    // The spec stored file references are resolved against.
    virtual void CopyFileSpec(CPFileSpec& out) const { GetFileSpec(out); }
    QLMUserPreferences* AsUserPreferences() { return this; }
    virtual void NotifyReopened();
    virtual void AfterOpen() {}
    // The dated copy of the group and its accounts marked for backup.
    virtual void AutoBackup();
    // The name of the day's folder and copy: "2024-03-07 SociÃ©tÃ©.soc", at most 31 characters.
    static StringPtr MakeBackupDayName(CPDate day, ConstStringPtr fileName, StringPtr out);
    // Writes a copy of the group into a new company file (replacing a file
    // there): amounts into currency when set, documents dated before
    // archiveDate archived when set. Nothing here; the file class does it.
    virtual void SaveCopy(const CPFileSpec& target, CPSetProgressDialog* progress, DeviseCode currency, CPDate archiveDate,
                          QLMUserCopyKind kind = QLMUserCopyKind::kCopy);
    // Copies this group into another open group document.
    void CopyTo(QLMUserPreferences& destination, CPSetProgressDialog* progress, DeviseCode currency);
    const QLMUserServices& GetServices() const { return fServices; }
    // The group's totals, opened on the group's sets the first time they are asked for.
    QLMUserTotaux* GetTotaux() const;

    // --- Set getters (file class); the sets stay owned by the file.
    virtual CPResourceSet* GetPreferencesSet() const = 0;
    virtual CPResourceSet* GetRudavarSet() const = 0;
    virtual CPResourceSet* GetRudavarEventsSet() const = 0;
    virtual CPResourceSet* GetDevisesSet() const = 0;
    virtual CPResourceSet* GetCategoriesSet() const = 0;
    virtual CPResourceSet* GetAffectationsSet() const = 0;
    virtual CPResourceSet* GetModesSet() const = 0;
    virtual CPResourceSet* GetPostesSet() const = 0;
    virtual CPResourceSet* GetPostesExtraSet() const = 0;
    virtual CPResourceSet* GetOpSelectionsSet() const = 0;
    // The filters ('FLTR') and the filter sheets ('FLTS') over them.
    virtual CPResourceSet* GetFiltersSet() const { return FindGroupSet(CPFourCC("FLTR")); }
    virtual CPResourceSet* GetFiltersSetsSet() const { return FindGroupSet(CPFourCC("FLTS")); }
    virtual CPResourceSet* GetDialogPosSet() const = 0;
    virtual CPResourceSet* GetSmallNotesTextSet() const = 0;
    virtual CPResourceSet* GetSmallNotesStyleSet() const = 0;
    virtual CPResourceSet* GetSmallNotesInfosSet() const = 0;
    virtual CPResourceSet* GetTauxTVASet() const = 0;
    virtual CPResourceSet* GetTiersSet() const = 0;
    virtual CPResourceSet* GetAffairesSet() const = 0;
    virtual CPResourceSet* GetArticlesSet() const = 0;
    virtual CPResourceSet* GetExternIDSet() const = 0;
    // The group's set of a shared list kind.
    CPResourceSet* GetSharedSet(QLMSharedList kind) const;
    // The group file makes its sets through this, in its order of creation,
    // storing each one before the next is made; the sets made before are
    // found by FindGroupSet (the links between sets). Plain typed sets here.
    virtual std::unique_ptr<CPResourceSet> NewGroupSet(ResType type, CPResourceStorage* storage);
    virtual CPResourceSet* FindGroupSet(ResType) const { return nullptr; }

    // False for an index of 32 or more; else the colour (and name, 256 bytes).
    bool GetColorEntry(int16_t index, CPRGBColor& outColor, StringPtr outName) const;
    // The group's sets that the file class builds (QLMUserSets, over its
    // storage); the file class answers those it holds.
    std::unique_ptr<QLMUserSets> CreateSets(CPResourceStorage* storage);
    virtual CPResourceSet* GetResIndexesSet() const { return nullptr; }
    virtual CPResourceSet* GetDicoSet() const { return nullptr; }
    virtual CPResourceSet* GetFamiliesSet() const { return nullptr; }
    virtual CPResourceSet* GetColumnsSet() const { return nullptr; }
    virtual CPResourceSet* GetListColumnsSet() const { return nullptr; }
    // The module display preferences ('MODD'); record 128 keeps the main window's left split.
    CPResourceSet* GetModuleDisplayPrefsSet() const { return FindGroupSet(CPFourCC("MODD")); }
    // The 32 named colours over the main record's table, and the securities
    // of the open accounts: parts of the group itself.
    QLMUserColorsSet* GetColorsSet() const { return fColorsSet.get(); }
    QLMUserTitresSet* GetTitresSet() const { return fTitresSet.get(); }
    // False when the colours set has no such id; the name (256 bytes) when asked.
    bool GetColor(int16_t colorId, CPRGBColor& outColor, StringPtr outName = nullptr) const;
    bool GetColorInfo(int16_t colorId, CPRGBColor& outColor) const override { return GetColor(colorId, outColor); }

    // --- File references (group file's reference storage)
    virtual CPResourceStorage* GetFileRefStorage() const { return GetStorage(); }
    virtual int32_t GetFileRefKind() const { return 2; }
    virtual bool AddFileRef(const CPFileSpec& file, const CPFileSpec& relativeTo, ResID& outId);
    virtual bool HasFileRef(ResID id);
    virtual bool UpdateFileRef(ResID id, const CPFileSpec& relativeTo, const CPFileSpec& file);
    virtual bool DeleteFileRef(ResID id);
    virtual bool ResolveFileRef(ResID id, bool ask, ConstStringPtr prompt, const OSType* types, int16_t typeCount,
                                const CPFileSpec& relativeTo, CPFileSpec& out);

    // --- Password
    // The stored password of the group file; false when it has none.
    virtual bool GetPassword(StringPtr out) const = 0;
    virtual void SetPassword(ConstStringPtr password) = 0;
    // True when the group may be opened.
    virtual bool CheckPassword();
    void GetEnteredPassword(StringPtr out) const { CPCopyPString(fEnteredPassword.GetPtr(), out); }
    void SetEnteredPassword(ConstStringPtr text) { fEnteredPassword = CPPString(text); }
    void SetPrefsDialogTab(int32_t tab) { fPrefsDialogTab = tab; }
    int32_t GetPrefsDialogTab() const { return fPrefsDialogTab; }
    bool HasPrefsDialog() const { return true; }

    // --- Display settings (inside the general preference record)
    const QLMProUserPrefs& GetProUserPrefs() const { return fPrefs; }
    // The VAT regime a sales document without one takes.
    static constexpr int16_t GetDefaultRegimeTVA() { return 1; }
    // The kept position (packed, -1 centred) that the sales-document editor, the sales documents'
    // selection-mask dialog and the VAT declaration dialog share.
    int32_t* GetFactureDialogPos() { return &fFactureDialogPos; }
    QLMProUserPrefs& ProUserPrefs() { return fPrefs; }
    int16_t GetDecimals() const override { return fPrefs.Get(QLMProUserPrefs::decimales); }
    void SetDecimals(int16_t decimals);
    bool UsesThousandsSeparator() const override { return fPrefs.Get(QLMProUserPrefs::milliers) != 0; }
    void SetUsesThousandsSeparator(bool flag);
    bool ShowsColumnSeparators() const override { return fPrefs.Get(QLMProUserPrefs::columnsSep) != 0; }
    void SetShowsColumnSeparators(bool flag);
    bool ShowsLineSeparators() const override { return fPrefs.Get(QLMProUserPrefs::linesSep) != 0; }
    void SetShowsLineSeparators(bool flag);
    int16_t GetTitreQuantityDecimals() const override { return fPrefs.Get(QLMProUserPrefs::titresQtyDecimals); }
    void SetTitreQuantityDecimals(int16_t decimals);
    int16_t GetAnalysisDecimals() const { return fPrefs.Get(QLMProUserPrefs::resultDecimals); }
    void SetAnalysisDecimals(int16_t decimals);
    bool ShowsListingEffect() const override { return fPrefs.Get(QLMProUserPrefs::linesListing) != 0; }
    void SetShowsListingEffect(bool flag);
    int16_t GetPriceDecimals() const { return 4; }
    void SetPriceDecimals(int16_t) {}

    // --- Preference records: copies in memory, each written to the group's
    // file when its setter returns (the closing writes them all again).
#define QLM_USER_PREF_ACCESSORS(id, name, Type, Stem, defaults) \
    void Get##Stem(Type& out) const { out = f##Stem; } \
    virtual void Set##Stem(const Type& record);
    QLM_USER_PREF_RECORDS(QLM_USER_PREF_ACCESSORS)
#undef QLM_USER_PREF_ACCESSORS
    // The group's company address, as the accounts' payment files and notices read it.
    void GetUserAddress(QLMUserAddress& out) const override { out = fAddress.Get(QLMUserAddressPrefs::address); }
    void GetPlanComptablePrefs(uint8_t&) const {}
    void SetPlanComptablePrefs(uint8_t) {}
    bool AnswersTrue() const { return true; }
    virtual CPDate GetHistoryDate() const { return 0; }
    virtual void LoadPrefsRecords();
    virtual void SavePrefsRecords();
    // The records changed and not yet on the file (a write that failed),
    // raising its error: a sales document stored after its number was taken
    // is on the file after the counter that passed it, never before.
    void WriteChangedPrefs() { fChangedPrefs.Write(); }
    // Records 902 and 903, read and written directly; a read of a missing
    // record leaves the buffer and answers false.
    bool ReadExportComptableInfos(QLMExportComptableInfos& out);
    void WriteExportComptableInfos(const QLMExportComptableInfos& infos);
    bool ReadImportComptableInfos(QLMImportComptableInfos& out);
    void WriteImportComptableInfos(const QLMImportComptableInfos& infos);
    // Application-wide dialog positions, shared by every group.
    static CPPoint* GetEnumDialogPos();
    static CPPoint* GetPrefsDialogPos();
    static CPPoint* GetOperationDialogPos();
    static CPPoint* GetSousOperationDialogPos();
    // Purchase numbers: out holds 256 bytes; value is the document date.
    bool FormatPurchaseNumber(ConstStringPtr prefix, CPDate value, StringPtr out);
    bool ConsumePurchaseNumber(ConstStringPtr number, CPDate value);

    // --- Accounts of the group
    // Choose-item dialogs: an account of the group by id; the account of a PDF statement.
    bool ChooseCompteId(ConstStringPtr title, ResID& outId);
    bool ChoosePdfStatementCompte(const CPFileSpec& current, CPFileSpec& out);
    // "Indiquez le(s) compte(s)": several accounts of the group, current
    // preselected; with cards, each mode with separate statements of an open
    // account is a further entry "file name (mode)".
    bool ChooseStatementComptes(const CPFileSpec& current, bool withCards, std::vector<QLMReleveInternetCompte>& out);
    // The several-choice list under title; rows are 0-based, in: those
    // selected at first, out: those chosen.
    virtual bool ChooseRows(ConstStringPtr title, const std::vector<CPPString>& lines, std::vector<int16_t>& rows);
    int16_t GetCompteCount() const;
    bool GetCompteIdAt(int16_t position, ResID& outId) const;
    bool GetCompteIndexById(ResID id, int16_t& outPosition) const;
    bool GetCompteFileSpec(int16_t position, CPFileSpec& out, bool ask);
    void SetCompteFileSpec(int16_t position, const CPFileSpec& spec);
    int32_t GetCompteFileSpecs(std::vector<CPFileSpec>& out, bool ask);
    bool FindCompteIndex(const QLMCompte& compte, int16_t& outPosition);
    bool FindCompteIndexBySpec(const CPFileSpec& spec, int16_t& outPosition);
    bool GetCompteIdOfCompte(const QLMCompte& compte, ResID& outId);
    bool FindOpenCompte(int16_t position, QLMCompte*& out, bool ask);
    bool FindOpenCompteById(ResID id, QLMCompte*& out, bool ask);
    bool FindOpenCompteBySpec(const CPFileSpec& spec, QLMCompte*& out);
    QLMCompte* FindOpenCompteBySpec(const CPFileSpec& spec) const override;
    void GetOpenRudavar(std::vector<QLMCompte*>& out);
    virtual QLMCompte* OpenCompteFile(const CPFileSpec& spec, bool flag1, bool flag2);
    QLMCompte* OpenCompteAt(int16_t position, bool flag1, bool flag2);
    // While held (holds nest), an account whose opening failed is not tried again: the steps of one
    // showing that each open the accounts they sum tell a refused account once.
    void HoldOpeningTries() { ++fOpeningTriesDepth; }
    void ReleaseOpeningTries();
    bool AreRudavarOfKindOpen(uint8_t kind);
    // Opens every account of the kind not open yet, their files read ahead
    // from before the first is opened (ReadRudavarOfKindAhead).
    int16_t OpenRudavarOfKind(uint8_t kind, bool flag);
    // Has the files (resources and data) of the accounts of the kind that
    // are not open and resolve without asking read into memory in group
    // order, but the first's, and returns: opened one after the other, each
    // then finds its pages read while the ones before it were checked.
    void ReadRudavarOfKindAhead(uint8_t kind);
    ResID AddCompte(const CPFileSpec& spec, ResID id);
    void RemoveCompte(int16_t position, bool unlinkFactures);
    bool IsCompteFreeOfFactures(ResID id);
    static bool IsRecordOfKind(const UserCompte& record, uint8_t kind);
    bool IsCompteOfKind(int16_t position, uint8_t kind) const;
    bool IsOpenCompteOfKind(const QLMCompte& compte, uint8_t kind);
    int16_t CountRudavarOfKind(uint8_t kind) const;
    bool GetCompteOfKind(int16_t n, uint8_t kind, int16_t& outPosition) const;
    void SetCompteOfKind(int16_t position, uint8_t kind, bool value);
    void SetOpenCompteOfKind(const QLMCompte& compte, uint8_t kind, bool value);
    ResID GetCompteDeviseIdAt(int16_t position) const;
    ResID GetOpenCompteDeviseId(const QLMCompte& compte);
    void SetOpenCompteDeviseId(const QLMCompte& compte, ResID id);
    DeviseCode GetCompteDeviseCodeAt(int16_t position) const;
    DeviseCode GetCompteDevise(const QLMCompte& compte) const;
    void SetOpenCompteDeviseCode(const QLMCompte& compte, DeviseCode code);
    void SyncCompteDevise(const QLMCompte& compte);
    bool ReadCompteRecord(int16_t position, UserCompte& out) const;
    bool WriteCompteRecord(int16_t position, const UserCompte& record);
    virtual void OnCompteOpened(QLMCompte& compte);
    virtual void OnCompteClosing(QLMCompte& compte);
    void UpdateCompteRecord(QLMCompte& compte, int16_t position);
    void MergeCompteLists(QLMCompte& compte);
    void MergeOpenRudavarLists();
    // The hook every merged record passes through; unchanged here.
    virtual void ConvertMergedRecord(OSType kind, void* record, uint32_t size);

    // --- Currencies
    static StringPtr DeviseCodeToText(DeviseCode code, StringPtr out);
    static DeviseCode DeviseTextToCode(ConstStringPtr text);
    DeviseCode GetMainDeviseCode() const override { return GetDeviseCodeById(1); }
    DeviseCode GetDeviseCodeById(ResID id) const;
    ResID GetDeviseIdByCode(DeviseCode code) const;
    int16_t GetDeviseIndexByCode(DeviseCode code) const;
    DeviseCode GetDeviseCodeAtIndex(int16_t position) const;
    StringPtr GetDeviseNameById(ResID id, StringPtr out) const;
    StringPtr GetDeviseNameByCode(DeviseCode code, StringPtr out) const;
    StringPtr GetDeviseNameAtIndex(int16_t position, StringPtr out) const;
    StringPtr GetDeviseSymbolByCode(DeviseCode code, StringPtr out) const;
    StringPtr GetDeviseSymbolById(ResID id, StringPtr out) const;
    bool FindDeviseIdBySymbol(ConstStringPtr symbol, ResID& outId) const;
    bool FindDeviseCodeBySymbol(ConstStringPtr symbol, DeviseCode& outCode) const;
    double GetDeviseRate(DeviseCode code) const;
    double ConvertToMainDevise(DeviseCode code, double amount) const override;
    double ConvertFromMainDevise(DeviseCode code, double amount) const override;
    bool FindRoundConvertedAmount(double amount, DeviseCode target, DeviseCode source, double& outBest) const;
    bool FormatAmountAndDevise(DeviseCode code, StringPtr out, int16_t decimals, bool grouping, double amount) const;
    bool ParseAmountAndDevise(ConstStringPtr text, double& outAmount, DeviseCode& outCode) const;
    // Rounds a converted amount: half away from zero, judged on the first
    // digit dropped from its decimal expansion (d + 36 digits).
    static double RoundConverted(double value, int16_t decimals);

    // --- The account's group interface
    void SetCompteDevise(QLMCompte& compte, DeviseCode code) override { SetOpenCompteDeviseCode(compte, code); }
    bool GetLastPassword(StringPtr out) const override;
    void SetLastPassword(ConstStringPtr password) override { fLastComptePassword = CPPString(password); }
    bool FindFacture(int32_t dataId, StringPtr outName, double& outSolde, bool& outSoldee) override;
    // What the accounts' modules listen to: the group itself and its
    // currencies set. Their commands end at GetCommandStatus and DoCommand
    // below, which answer the account's hooks as well.
    CPBroadcaster* GetUserBroadcaster() override { return this; }
    CPBroadcaster* GetDevisesBroadcaster() override;
    // The currencies in the set's order: the code, the name in the set (the
    // code's text), the name and the symbol.
    int16_t CountDevises() const override;
    bool GetDeviseAt(int16_t index, DeviseCode& code, StringPtr name, StringPtr fullName,
                     StringPtr symbol) const override;
    void StoreFactureSolde(int32_t dataId, double solde, bool soldee, double payment) override;
    bool MoveFactureBooking(int32_t dataId, const QLMCompte& compte, int32_t from, int32_t to) override;
    // The accounts' formulas end in the group's currency functions and
    // identity variables, then in the chains the group was given.
    CPFunctionsProvider* GetFunctionsProvider() override { return this; }
    CPVariablesProvider* GetVariablesProvider() override { return this; }
    // The account files of the group, as an account's commands change them.
    void BroadcastUser(int32_t code, QLMCompte* compte) override { Broadcast(code, compte); }
    bool HoldsCompteFile(const CPFileSpec& spec) const override;
    void AddCompteFile(const CPFileSpec& spec) override { AddCompte(spec, 0); }
    bool SetCompteFile(QLMCompte& compte, const CPFileSpec& spec) override;
    // The template folder of that kind (22: the payment notices').
    bool GetFolderSpec(int16_t kind, CPFileSpec& out) override { return GetTemplateFolder(kind, out); }

    // --- Shared lists, one family a kind (group ids)
    bool IsSharedUsed(QLMSharedList kind, ResID id, StringPtr outName);
    void ReplaceShared(QLMSharedList kind, ResID id, ResID newId);
    void RenameShared(QLMSharedList kind, ResID id, ConstStringPtr name);
    void DeleteShared(QLMSharedList kind, ResID id);
#define QLM_USER_SHARED_FAMILY(Name, kind) \
    bool Is##Name##Used(ResID id, StringPtr outName) { return IsSharedUsed(kind, id, outName); } \
    void Replace##Name(ResID id, ResID newId) { ReplaceShared(kind, id, newId); } \
    void Rename##Name(ResID id, ConstStringPtr name) { RenameShared(kind, id, name); } \
    void Delete##Name(ResID id) { DeleteShared(kind, id); }
    QLM_USER_SHARED_FAMILY(Categorie, QLMSharedList::kCategories)
    QLM_USER_SHARED_FAMILY(Affectation, QLMSharedList::kAffectations)
    QLM_USER_SHARED_FAMILY(Mode, QLMSharedList::kModes)
    QLM_USER_SHARED_FAMILY(TauxTVA, QLMSharedList::kTauxTVA)
    QLM_USER_SHARED_FAMILY(Tiers, QLMSharedList::kTiers)
    QLM_USER_SHARED_FAMILY(Affaire, QLMSharedList::kAffaires)
    QLM_USER_SHARED_FAMILY(Article, QLMSharedList::kArticles)
#undef QLM_USER_SHARED_FAMILY
    bool AddCategorieToRudavar(ResID id, const Categorie& record);
    bool AddTiersToRudavar(ResID id, const UserTiers& record);
    bool DeleteCategorieFromRudavar(ResID id);
    bool DeleteTiersFromRudavar(ResID id);
    bool IsGroupCommandEnabled() const { return true; }
    ResID GetDefaultId() const { return 1; }
    bool IsTiersLinkUsed(ResID key);
    void ClearTiersLink(ResID key);
    bool GetBudgetItem(ResID posteId, int16_t month, int16_t year, PosteExtraItem& out);
    void SetBudgetItem(ResID posteId, int16_t month, int16_t year, const PosteExtraItem& item);
    // The account's lists as the group uses them.
    virtual QLMCompteSharedLists GetCompteLists(QLMCompte& compte) { return QLMCompteSharedLists(compte); }

    // --- Sales documents (stored by the file class)
    virtual uint32_t CountFactures() { return 0; }
    // Leave out unchanged when the identifier names no document.
    virtual bool ReadFactureHeader(uint32_t identifier, FactureHeader& out) = 0;
    virtual bool ReadFacture(uint32_t identifier, QLMUserFacture& out) = 0;
    virtual bool GetFirstFactureHeader(FactureHeader& out, uint32_t& outIdentifier) = 0;
    virtual bool GetNextFactureHeader(FactureHeader& header, uint32_t& identifier) = 0;
    // Stores a new document (under its own id when keepId); the file class
    // does, the base refuses.
    virtual void StoreNewFacture(QLMUserFacture& facture, uint32_t& outIdentifier, bool keepId);
    // The file class stores, then calls these base parts, which broadcast.
    virtual void AddFacture(uint32_t identifier, const QLMUserFacture& facture);
    virtual void ChangeFacture(uint32_t identifier, const QLMUserFacture& stored, const QLMUserFacture& changed);
    // The base part broadcasts 'USER' 19, then the file class deletes.
    virtual void DeleteFacture(uint32_t identifier);
    // The file class says so of a change of its documents that none of these tells.
    void FacturesChanged() { fStageNumbersBuilt = false; }
    void SaveFacture(uint32_t identifier, const QLMUserFacture& changed);
    bool FindFactureById(int32_t documentId, uint32_t& outIdentifier);
    bool AttachFileToFacture(uint32_t identifier, const CPFileSpec& file);
    bool ResolveFactureFile(uint32_t identifier, CPFileSpec& out);
    bool HasFactureFile(uint32_t identifier);
    static bool FactureHasFile(const QLMUserFacture& facture) { return facture.header.Get(FactureHeader::pj) != 0; }
    void DetachFactureFile(uint32_t identifier);
    bool HasFactureNote(uint32_t identifier);
    static bool FactureHasNote(const QLMUserFacture& facture) { return facture.header.Get(FactureHeader::note) != 0; }
    void DeleteFactureNote(uint32_t identifier);
    // The document's note window, named after its label; beeps when it cannot be shown.
    void ShowFactureNote(uint32_t identifier);
    bool CreatePaymentOperation(const QLMUserFacture& facture, QLMCompte& compte, uint32_t& outPosition,
                                uint8_t state, bool takeMode, double downPayment, bool isDownPayment);
    bool CreatePaymentOperationInFile(const QLMUserFacture& facture, uint32_t& outPosition, uint8_t state,
                                      bool takeMode, double amount, const CPFileSpec& compteSpec);
    std::unique_ptr<QLMUserReport> NewReport(QLMUserReportKind kind, const void* options, const void* printFormat);
#define QLM_USER_REPORT_CREATOR(Name, kind) \
    std::unique_ptr<QLMUserReport> Name(const void* options, const void* printFormat) \
    { \
        return NewReport(kind, options, printFormat); \
    }
    QLM_USER_REPORT_CREATOR(NewDossierComptable, QLMUserReportKind::kDossierComptable)
    QLM_USER_REPORT_CREATOR(NewUserJournaux, QLMUserReportKind::kJournaux)
    QLM_USER_REPORT_CREATOR(NewUserGrandLivre, QLMUserReportKind::kGrandLivre)
    QLM_USER_REPORT_CREATOR(NewUserBalance, QLMUserReportKind::kBalance)
    QLM_USER_REPORT_CREATOR(NewCategoriesReport, QLMUserReportKind::kCategories)
    QLM_USER_REPORT_CREATOR(NewTiersReport, QLMUserReportKind::kTiers)
    QLM_USER_REPORT_CREATOR(NewTVAReport, QLMUserReportKind::kTVA)
    QLM_USER_REPORT_CREATOR(NewHonorairesReport, QLMUserReportKind::kHonoraires)
#undef QLM_USER_REPORT_CREATOR
    // The VAT module's report: the page layout on the application's print
    // format, then, when confirmed, the report on the VAT parameters printed
    // with it; false when nothing was printed.
    bool PrintVATReport(const void* parameters);

    // --- Document folders and files
    bool GetDocumentsFolder(CPFileSpec& out);
    bool GetTemplatesFolder(CPFileSpec& out);
    bool GetQuotesFolder(CPFileSpec& out) { return GetSalesFolder(0, out); }
    bool GetDeliveryNotesFolder(CPFileSpec& out) { return GetSalesFolder(1, out); }
    bool GetInvoicesFolder(CPFileSpec& out) { return GetSalesFolder(2, out); }
    bool GetRemindersFolder(CPFileSpec& out) { return GetSalesFolder(3, out); }
    // The folder of a stage's files (1 quote, 2 delivery note, 3 invoice, as the states).
    bool GetSalesDocumentsFolder(uint8_t stage, CPFileSpec& out)
    {
        return stage >= 1 && stage <= 3 && GetSalesFolder(int(stage) - 1, out);
    }
    bool GetOpeningEntriesFolder(CPFileSpec& out) { return GetSalesFolder(4, out); }
    bool MakeOpeningEntriesFileSpec(CPDate date, CPFileSpec& out);
    bool FindDocumentFile(const CPFileSpec& folder, ConstStringPtr base, CPFileSpec& out);
    bool RenameDocumentFile(const CPFileSpec& folder, ConstStringPtr oldBase, ConstStringPtr newBase,
                            CPFileSpec& out);
    bool DeleteDocumentFile(const CPFileSpec& folder, ConstStringPtr base);
    // The files of the stages, by their names without extension (SalesDocumentBase).
    bool FindQuoteDocument(ConstStringPtr base, CPFileSpec* out) { return FindSalesDocument(0, base, out); }
    bool FindDeliveryNoteDocument(ConstStringPtr base, CPFileSpec* out) { return FindSalesDocument(1, base, out); }
    bool FindInvoiceDocument(ConstStringPtr base, CPFileSpec* out) { return FindSalesDocument(2, base, out); }
    // The name of a sales document's file at a stage (1 quote, 2 delivery
    // note, 3 invoice, as the states), without its extension: its number of
    // that stage. At the document's own stage, when another document of that
    // state holds the number too (as files written before may have it), the
    // number followed by " (" its id ")": each its own file, none another's.
    // False without a number, and for a document not stored yet whose number
    // another holds.
    bool SalesDocumentBase(uint8_t stage, const FactureHeader& h, StringPtr out);
    // The header's number field of a stage (1 quote, 2 delivery note, 3 invoice).
    static CPText<13> StageNumberField(uint8_t stage);
    // Whether a document other than the one of id (0: none stored yet) holds the number in the stage's field, as
    // its own or as the history of its earlier stages: a number typed is then one given already.
    bool IsSalesNumberGiven(uint8_t stage, std::string_view number, uint32_t id);
    // The document's own file at that stage.
    bool FindDocumentOfStage(uint8_t stage, const FactureHeader& h, CPFileSpec* out);
    // The document of a sales document by its name: opened when it exists, else made
    // from a template of the kind when create is set. The filler gives the
    // template's values; printFormat asks for a PDF made from an XML template.
    bool MakeQuoteDocument(ConstStringPtr number, bool open, bool create, const void* printFormat,
                           CPDocVariablesProvider* filler)
    {
        return MakeSalesDocument(0, number, open, create, printFormat, filler);
    }
    bool MakeDeliveryNoteDocument(ConstStringPtr number, bool open, bool create, const void* printFormat,
                                  CPDocVariablesProvider* filler)
    {
        return MakeSalesDocument(1, number, open, create, printFormat, filler);
    }
    // creditNote: the invoice is a credit note, whose template the chooser opens on.
    bool MakeInvoiceDocument(ConstStringPtr number, bool open, bool create, const void* printFormat,
                             CPDocVariablesProvider* filler, bool creditNote = false)
    {
        return MakeSalesDocument(2, number, open, create, printFormat, filler, creditNote);
    }
    // Whether the document of that number exists or a template of its kind
    // can make it; when neither, says "Aucun modèle…" with the folder where
    // one is to be put (0 quote, 1 delivery note, 2 invoice).
    bool CanMakeSalesDocument(int index, ConstStringPtr number);
    bool GetTemplateFolder(int16_t kind, CPFileSpec& out);
    bool ChooseTemplate(int16_t kind, CPFileSpec& out, bool flag, bool takeSingle);
    bool GetStatementsFolder(const CPFileSpec& compte, CPFileSpec& out, bool create);
    bool GetPdfStatementsFolder(const CPFileSpec& compte, CPFileSpec& out, bool create);
    // What an account asks of its statements folder.
    bool GetRelevesFolder(const CPFileSpec& compte, CPFileSpec& out, bool create) override
    {
        return GetPdfStatementsFolder(compte, out, create);
    }
    bool GetRelevePDFFile(const CPFileSpec& compte, ConstStringPtr name, CPFileSpec& out) override;
    bool MakeStatementFileSpec(const CPFileSpec& compte, StringPtr inOutName, CPFileSpec& out);
    bool MakeCardStatementFileSpec(const CPFileSpec& compte, ConstStringPtr card, StringPtr inOutName,
                                   CPFileSpec& out);
    void ListStatementFiles(const CPFileSpec& compte, std::vector<CPFileSpec>& out);
    void ListCardStatementFiles(const CPFileSpec& compte, ConstStringPtr card, std::vector<CPFileSpec>& out);
    void DeleteFiles(const std::vector<CPFileSpec>& files);
    bool WriteStatementBalance(const CPFileSpec& compte, CPDate date, double amount);
    bool ReadStatementBalance(const CPFileSpec& compte, CPDate& outDate, double& outAmount, bool remove);
    bool MakePdfStatementFileSpec(const CPFileSpec& compte, ConstStringPtr name, CPFileSpec& out);

    // --- Transfer file of the whole group (QLMUserPreferencesXMD.cpp)
    // Asks for the file; false when the user cancels.
    virtual bool ExportXMD(bool withComptes, bool pcCompatible);
    virtual void WriteXMD(CPStream& stream, int16_t& depth, uint8_t charset, bool withComptes, bool pcCompatible,
                          bool textFlag);
    // All or nothing: a file refused, malformed or cut short, or a failure
    // while applying, leaves the group as it was, answers false and shows
    // "Problème rencontré lors de l'import du groupe de comptes.".
    virtual bool ImportXMD(const CPFileSpec& spec);
    virtual bool ReadXMD(CPStream& stream, uint8_t charset);
    virtual void WriteFactureXMD(CPStream& stream, int16_t& depth, uint8_t charset, uint32_t position, bool textFlag);
    virtual void WriteFactureXMDBlock(CPStream& stream, int16_t& depth, uint8_t charset, uint32_t position,
                                      const QLMUserFacture& facture, bool textFlag);
    // Without apply, names of records the company lacks are read as none
    // and nothing is created.
    virtual bool ReadFactureXMDBlock(CPStream& stream, uint8_t charset, QLMUserFacture& out, bool& outHasNote,
                                     std::string& outNote, bool apply = true);
    // Stores a document under a new id; false when the file class keeps none.
    virtual bool AddNewFacture(QLMUserFacture&, uint32_t&) { return false; }
    // Runs store, whose documents the file class may write without waiting
    // for the disk until it ends; raises the file's failure then.
    virtual void StoreFacturesTogether(const std::function<void()>& store) { store(); }
    // The same across calls (QLMFacturesTogether): what is stored from
    // Begin waits for End; End(false) drops it, disk and memory as before.
    virtual void BeginFacturesTogether() {}
    virtual void EndFacturesTogether(bool keep) { (void)keep; }
    // While held (holds nest), the messages of added and changed documents
    // are kept; the last release tells them in their order, or drops them.
    void HoldFactureMessages() { ++fFactureHoldDepth; }
    void ReleaseFactureMessages(bool tell);

    // --- XML export for other programs (QLMUserPreferencesXML.cpp); there is no import.
    // Asks for the file; false when the user cancels.
    virtual bool ExportXML();
    // GROUPE and RUDAVAR under the node.
    virtual void WriteXML(CPXMLWriterNode& parent);

    // --- Synchronisation settings beside the group file (QLMUserPreferencesSynchro.cpp)
    // The workstation's synchroniser exists while the switch of its settings
    // is on: storing the switch on makes it (receiving at once), storing it
    // off deletes it (sending what its journal holds). A copy of the group
    // being written never has one.
    virtual bool StartSynchronizer(bool first, bool second);
    virtual bool StopSynchronizer();
    virtual bool HasSynchronizer() const { return fSynchronizer != nullptr; }
    QLMProUserSynchronizer* GetSynchronizer() const { return fSynchronizer.get(); }
    void NeverSynchronize() { fNeverSynchronized = true; }
    virtual void RunSynchronization();
    virtual bool GetSynchronisationFolder(bool create, CPFileSpec& out);
    virtual bool GetSynchronisationFile(bool create, CPFileSpec& out);
    // Failures are told in error (256 bytes), never by an alert.
    virtual bool ReadSynchronisationFile(bool create, int32_t& outNumero, int32_t& outIndex,
                                         CPArray_T<QLMProSynchroChannelInfos>& channels, StringPtr error);
    virtual bool WriteSynchronisationSettings(bool create, int32_t numero, int32_t index,
                                              const CPArray_T<QLMProSynchroChannelInfos>& channels, StringPtr error);
    virtual bool WriteSynchronisationFile(const CPFileSpec& file, int32_t numero, int32_t index,
                                          const CPArray_T<QLMProSynchroChannelInfos>& channels, StringPtr error);

    // --- Small notes ('fact': sales document, sub-id 0; 'budg': budget line, month and year)
    bool SetSmallNote(OSType kind, int32_t id, int16_t subId, const QLMSmallNoteText& note, const QLMSmallNoteInfos& infos);
    bool GetSmallNote(OSType kind, int32_t id, int16_t subId, QLMSmallNoteText& out, QLMSmallNoteInfos& outInfos);
    void DeleteSmallNote(OSType kind, int32_t id, int16_t subId);
    // The note window of (kind, id, sub-id) over the stored note, an empty one
    // when there is none; false when the application cannot show it.
    bool ShowSmallNote(OSType kind, int32_t id, int16_t subId, ResID note, ConstStringPtr title);
    // The same for the note windows, which name a note by (kind, id, sub-id).
    void SetNote(OSType kind, uint32_t id, uint32_t subId, const QLMSmallNoteText& text,
                 const QLMSmallNoteInfos& infos) override
    {
        SetSmallNote(kind, int32_t(id), int16_t(subId), text, infos);
    }
    bool GetNote(OSType kind, uint32_t id, uint32_t subId, QLMSmallNoteText& out, QLMSmallNoteInfos& outInfos) override
    {
        return GetSmallNote(kind, int32_t(id), int16_t(subId), out, outInfos);
    }
    // A sales document's note has sub-id 0, a budget item's never.
    void DeleteNote(uint32_t id, uint32_t subId) override
    {
        DeleteSmallNote(subId == 0 ? kQLMNoteFacture : kQLMNoteBudget, int32_t(id), int16_t(subId));
    }

    // --- Commands (QLMUserPreferencesCommands.cpp): those that reach the
    // group from its modules, the accounts and the menu bar. Any other
    // command is not handled and its status left as it was.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // The display commands, whose work here only prepares the display a
    // main window shows (the accounts of its use opened, or nothing).
    static bool PreparesDisplay(CPCommandID command);
    // Asks the question (list, index) when an account of the use is closed
    // and opens them on yes; whether they are all open then.
    bool EnsureRudavarOpenFor(uint8_t use, int16_t list, int16_t question, bool okCancel);
    void SearchOperations();
    void ShowGlobalDetail();
    void OpenAccountingExport();
    void SynchronizeNow();
    // A copy of the group file and of its accounts of the backup use into a
    // folder the user names; the accounts are closed first, and reopened
    // before the copy with withRudavar.
    void MakeBackupCopy(bool withRudavar);
    // "2025-3-7 Ma société.soc", at most 31 characters.
    static StringPtr MakeBackupFolderName(CPDate day, ConstStringPtr fileName, StringPtr out);
    // The file name of a copy in another currency: "Société [FRF]" gives "Société [EUR]".
    static StringPtr MakeDeviseCopyName(ConstStringPtr fileName, DeviseCode code, StringPtr out);
    // The copy in euros, in a file the user names, opened as the current group.
    void ConvertGroupToEuro();
    // The copy in that currency beside the group file, without a question;
    // the copy's failure reaches the caller, the current group unchanged.
    void CopyGroupInCurrency(DeviseCode code, bool openAfterwards);

    // --- Search and formula functions
    bool FindOperations(const QLMSelectionMask& mask, ConstStringPtr title, bool detail);
    void FindOperationsWithSelection(ResID id, bool detail);
    int16_t GetFunctionCount() override;
    // One function a currency: "Dev" and its code, the argument times its rate.
    void GetFunctionInfo(int16_t n, CPFunctionInfo& info) override;
    bool CallFunction(ConstStringPtr name, const CPFormulaArgs& args, double& value, bool& accepted) override;
    // The identity variables (Société, Prénom, Nom...) from the identity record.
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

    // --- Modules
    void AddModule(CPLifeDependant* module);
    void RemoveModule(CPLifeDependant* module);
    bool IndexOfModule(const CPLifeDependant* module, uint32_t& outIndex) const;
    int32_t CountModules() const { return int32_t(fModules.GetCount()); }

    // --- Object model
    QLMUserModelObject& GetModelObject();
    // The modules that exist at most once a group store themselves in their
    // entry when built and clear it when destroyed.
    static constexpr int kModuleSlotCount = 55;
    static constexpr int kTVAModuleSlot = 27;
    void SetModuleSlot(int slot, CPLifeDependant* module);
    CPLifeDependant* GetModuleSlot(int slot) const;
    CPLifeDependant* GetTVAModule() const { return GetModuleSlot(kTVAModuleSlot); }

    // --- Piece counters (kinds 1 quote, 2 delivery note, 3 invoice): online
    // under a key, or in a shared counter file known by a file reference.
    virtual bool RequestOnlineCounterKey(StringPtr outKey);
    virtual bool SetOnlineCounters(ConstStringPtr key, int32_t devis, int32_t bl, int32_t facture);
    virtual bool GetOnlineCounters(ConstStringPtr key, int32_t& outDevis, int32_t& outBL, int32_t& outFacture);
    virtual bool GetOnlineCounter(ConstStringPtr key, int16_t kind, int32_t& outNumber);
    virtual bool TakeOnlineCounter(ConstStringPtr key, int16_t kind, int32_t& outNumber);
    virtual bool CreateSharedCounterFile(const CPFileSpec& file, ResID id, ResID& outId);
    virtual bool SetSharedCounterFile(const CPFileSpec& file, ResID id, ResID& outId);
    virtual bool HasSharedCounterFile(ResID id);
    virtual bool DeleteSharedCounterFileRef(ResID id, bool flag);
    virtual bool WriteSharedCounters(ResID id, int32_t devis, int32_t bl, int32_t facture);
    virtual bool ReadSharedCounters(ResID id, int32_t& outDevis, int32_t& outBL, int32_t& outFacture);
    virtual bool GetSharedCounter(ResID id, int16_t kind, int32_t& outNumber);
    virtual bool TakeSharedCounter(ResID id, int16_t kind, int32_t& outNumber);

    // --- Sales document numbers: the counter of the kind and its text (out:
    // at most 12 characters), the counter advanced and stored with increment.
    StringPtr GetNextDevisNumber(int64_t& outNumber, CPDate date, StringPtr outText, bool increment);
    StringPtr GetNextBLNumber(int64_t& outNumber, CPDate date, StringPtr outText, bool increment);
    StringPtr GetNextFactureNumber(int64_t& outNumber, CPDate date, StringPtr outText, bool increment);

    // --- Balances sent by e-mail, to a calendar task or to the phone
    // application; the record keeps the task and the phone key.
    bool SendSoldes(QLMUserSendSoldesPrefs& prefs);
    // The sending the settings ask for when the accounts close: their
    // method's automatic flag set (for e-mail, its next date come, then
    // moved on). A failure beeps and is logged, and never stops the closing.
    void SendSoldesIfEnabled();
    // The text form of the balances (CR line ends), as e-mail and calendar send it.
    std::string MakeSoldesText();
    // Where the last sending to a calendar went, as the user reads it (UTF-8; empty before one).
    const std::string& GetSoldesCalendarPlace() const { return fSoldesCalendarPlace; }

    // --- History events of a sales document in an outside address book.
    virtual CPResourceSet* GetExternLinksSet() const { return nullptr; }
    bool AddFactureEvents(const QLMUserFacture& facture, bool documentEvent, bool paymentEvent, bool settled,
                          double payment);

    // --- New accounts from QIF and text files, beside the group file.
    virtual bool CreateRudavarFromQIFFiles(const std::vector<CPFileSpec>& files);
    virtual bool CreateCompteFromQIF(const CPFileSpec& file, const CPFileSpec* companion);
    virtual bool CreateCompteFromText(const CPFileSpec& file);

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

protected:
    // The 'USER' broadcast of the group.
    void Broadcast(int32_t subCode, void* data) { BroadcastMessage(kQLMUserMessage, subCode, data); }
    // A field of the header record changed: the group file writes its header block.
    virtual void HeaderChanged() {}
    // Whether the changed records may go to the preference set now; the group
    // file says no until its opening has read them (they then wait).
    virtual bool ArePrefsWritable() const { return true; }
    CPChangedRecords& ChangedPrefs() { return fChangedPrefs; }

private:
    // Writes the records of these ids into the preference set, together.
    bool WritePrefsRecords(const std::set<ResID>& ids);
    // A record the set lacks is added only once it differs from its defaults, or when asked.
    void SavePrefsRecord(CPResourceSet& set, ResID id, bool always = false);
    void SynchroPrefsStored();
    void RepairDevises();
    void PurgeNamelessRecords();
    void MergeSetIntoGroup(CPResourceSet& compteSet, CPResourceSet& groupSet, OSType kind);
    bool ReadDevise(DeviseCode code, Devise& out, ResID& outId) const;
    // The function of the n-th currency, its code and symbol (256 bytes); false beyond them.
    bool GetDeviseFunctionInfo(int16_t n, CPFunctionInfo& info, DeviseCode& outCode, StringPtr outSymbol) const;
    bool DoGroupCommand(CPCommandID command);
    void ChooseThenShowDetail(CPCommandID command);
    void FindOperationsFromCommand(int16_t list, int16_t titleIndex, bool global);
    void BackupRudavarInto(const CPFileSpec& folder, int16_t count, const std::function<void(int16_t)>& step);
    void WriteDeviseCopy(const CPFileSpec& target, DeviseCode code, bool openAfterwards);
    bool AddToEveryAccount(QLMSharedList kind, ResID id, const void* record, int32_t size);
    bool DeleteFromEveryAccount(QLMSharedList kind, ResID id);
    bool WalkOpenAccounts(const std::function<bool(QLMCompte&)>& visit, bool openClosed);
    bool GetSalesFolder(int index, CPFileSpec& out);
    bool FindSalesDocument(int index, ConstStringPtr number, CPFileSpec* out);
    // Opened by the desktop, or its place said.
    void OpenSalesDocument(const CPFileSpec& document, bool open);
    // index: 0 quote, 1 delivery note, 2 invoice (a credit note is an invoice of its own template).
    bool MakeSalesDocument(int index, ConstStringPtr number, bool open, bool create, const void* printFormat,
                           CPDocVariablesProvider* filler, bool creditNote = false);
    // The kind's template: the list opens on the last one chosen for the kind, else on the kind's own.
    bool ChooseSalesTemplate(int index, bool creditNote, CPFileSpec& out);
    bool IsInsideDocumentsFolder(const CPFileSpec& spec);
    bool StatementFileName(const CPFileSpec& compte, ConstStringPtr card, bool create, StringPtr inOutName,
                           CPFileSpec& out);
    void ListStatements(const CPFileSpec& compte, ConstStringPtr prefix, std::vector<CPFileSpec>& out);
    bool ReadNoteOwner(OSType kind, int32_t id, int16_t subId, int16_t& outNote, StringPtr outName,
                       QLMUserFacture* facture, PosteExtraItem* item);
    void WriteNoteOwner(OSType kind, int32_t id, int16_t subId, int16_t note, QLMUserFacture* facture,
                        PosteExtraItem* item);

    QLMUserServices fServices;
    QLMProUserPrefs fPrefs;
    int32_t fFactureDialogPos = -1;
    // Each account record's file once resolved, by record id: looked up for every account at each rebuild.
    std::unordered_map<ResID, CPFileSpec> fFileSpecs;
    CPPString fEnteredPassword;
    CPPString fLastComptePassword;
    std::string fSoldesCalendarPlace;
    int32_t fPrefsDialogTab = 0;
#define QLM_USER_PREF_MEMBER(id, name, Type, Stem, defaults) Type f##Stem;
    QLM_USER_PREF_RECORDS(QLM_USER_PREF_MEMBER)
#undef QLM_USER_PREF_MEMBER
    bool fFileGone = false;
    CPChangedRecords fChangedPrefs{[this](const std::set<ResID>& ids) { return WritePrefsRecords(ids); }};
    CPObjectArray_T<CPLifeDependant> fModules{5};
    CPLifeDependant* fModuleSlots[kModuleSlotCount] = {};
    std::unique_ptr<QLMUserModelObject> fModelObject;
    struct SalesFolder {
        bool known = false;
        CPFileSpec spec;
    };
    SalesFolder fSalesFolders[5];
    std::string fLastSalesTemplates[4]; // by kind: quote, delivery note, invoice, credit note
    bool fClosed = false;
    // The documents by state and number of that state (the ids of those that hold it), built when first asked.
    std::unordered_map<std::string, std::vector<uint32_t>> fStageNumbers;
    bool fStageNumbersBuilt = false;
    bool fNeverSynchronized = false; // a copy being written
    int fFactureHoldDepth = 0;
    int fOpeningTriesDepth = 0;
    std::unordered_set<ResID> fOpeningsTried; // the accounts tried while the tries are held
    struct HeldFactureMessage {
        int32_t subCode;
        uint32_t identifier;
        std::unique_ptr<QLMUserFacture> stored, changed;
    };
    std::vector<HeldFactureMessage> fHeldFactureMessages;
    std::unique_ptr<QLMUserColorsSet> fColorsSet;
    std::unique_ptr<QLMUserTitresSet> fTitresSet;
    std::unique_ptr<QLMUserTotaux> fTotaux;
    std::unique_ptr<QLMProUserSynchronizer> fSynchronizer;
};

// The group's documents stored together while it lives; Keep writes them,
// its end without Keep drops them.
class QLMFacturesTogether {
public:
    explicit QLMFacturesTogether(QLMUserPreferences& group) : fGroup(&group)
    {
        group.BeginFacturesTogether();
        group.HoldFactureMessages();
    }
    ~QLMFacturesTogether()
    {
        if (!fGroup)
            return;
        try {
            fGroup->EndFacturesTogether(false);
        } catch (...) {
            // What was dropped is as the disk holds it.
        }
        fGroup->ReleaseFactureMessages(false);
    }
    QLMFacturesTogether(const QLMFacturesTogether&) = delete;
    QLMFacturesTogether& operator=(const QLMFacturesTogether&) = delete;
    // The documents' additions and changes are told once they are kept, and
    // only then: a dropped batch was told to no one.
    void Keep()
    {
        QLMUserPreferences* group = fGroup;
        fGroup = nullptr;
        try {
            group->EndFacturesTogether(true);
        } catch (...) {
            group->ReleaseFactureMessages(false);
            throw;
        }
        group->ReleaseFactureMessages(true);
    }

private:
    QLMUserPreferences* fGroup;
};
