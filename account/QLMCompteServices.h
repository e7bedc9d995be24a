// What an account asks of the objects around it, each through a narrow
// interface: its group, its totals engine, the application that keeps the
// open accounts, and the dialogs it runs. The group, the totals engine and
// the application implement these; tests install doubles.
#pragma once

#include "core/CPCellViewer.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

#include <memory>
#include <span>
#include <vector>

class CPModelObject;
class CPResourceSet;
class QLMCompte;
class QLMCompteModuleLink;
class QLMSmallNoteHandler;
struct QLMUserAddress;
struct QLMSmallNoteText;
struct QLMSmallNoteInfos;
class CPPString;
struct QLMSelectionMask;
class CPStream;
struct CPDataFormat;
struct QLMOpenEvent;
struct QLMOperationDialogRun;
struct Operation;
struct SousOperation;

// How the sub-operation dialog opens.
struct QLMSousOperationDialogMode {
    bool isNew = true;
    bool isDuplicate = false;
    // The predefined sub-operation a new one starts from; 0 for none.
    ResID predefinie = 0;
};
struct Operation;
struct SousOperation;
struct ApplyInfos;
class QLMCompteList;
class QLMReglementChecks;
struct QLMReglementRun;
struct QLMRemiseRun;
template <class T>
class CPArray_T;
using QLMOpenEvents = CPArray_T<QLMOpenEvent>;
class CPFunctionsProvider;
class CPVariablesProvider;
class CPBroadcaster;
class QLMCompteReader;

// The group of accounts as an account sees it.
class QLMCompteGroup {
public:
    virtual ~QLMCompteGroup() = default;

    virtual DeviseCode GetMainDeviseCode() const = 0;
    // Amount x rate (or / rate), rounded to the group's decimals; 0 below
    // 0.0001; unchanged when the rate is 0 or 1.
    virtual double ConvertToMainDevise(DeviseCode code, double amount) const = 0;
    virtual double ConvertFromMainDevise(DeviseCode code, double amount) const = 0;
    // The rate of the currency in main-currency units (1 for none and for the main one).
    virtual double GetDeviseRate(DeviseCode) const { return 1.0; }
    virtual void SetCompteDevise(QLMCompte& compte, DeviseCode code) = 0;
    // The last account password entered, kept in memory only (256 bytes).
    virtual bool GetLastPassword(StringPtr out) const = 0;
    virtual void SetLastPassword(ConstStringPtr password) = 0;
    // Decimals of amounts, 0..4.
    virtual int16_t GetDecimals() const = 0;
    virtual bool UsesThousandsSeparator() const { return false; }
    // Decimals of securities quantities.
    virtual int16_t GetTitreQuantityDecimals() const { return 4; }
    // The group's colour of that id; false when it has none.
    virtual bool GetColorInfo(int16_t /*id*/, CPRGBColor& /*out*/) const { return false; }
    // How the group's lists are drawn.
    virtual bool ShowsColumnSeparators() const { return false; }
    virtual bool ShowsLineSeparators() const { return false; }
    virtual bool ShowsListingEffect() const { return true; }
    // The group's saved list layouts ('LCOL'); null when it keeps none.
    virtual CPResourceSet* GetListColumnsSet() const { return nullptr; }
    // The sales document of that data id: its number (256 bytes; its label while it has none), its
    // balance due and whether it is settled; false when there is none.
    virtual bool FindFacture(int32_t dataId, StringPtr outName, double& outSolde, bool& outSoldee) = 0;
    // Stores the document's balance and settled flag, and updates its
    // address-book event with the payment (negative when one is taken back).
    virtual void StoreFactureSolde(int32_t dataId, double solde, bool soldee, double payment) = 0;
    // The document of that data id, booked in this account at the operation of data id `from`, is booked at `to`
    // now; false, and nothing changed, when it is booked elsewhere.
    virtual bool MoveFactureBooking(int32_t /*dataId*/, const QLMCompte& /*compte*/, int32_t /*from*/, int32_t /*to*/)
    {
        return false;
    }
    // The open account of the group on that file, or null.
    virtual QLMCompte* FindOpenCompteBySpec(const CPFileSpec& spec) const = 0;

    // The group's account files, as the account's commands use them.
    // 'USER' with that sub-code (20 and 21 around a copy, 24 and 25 around
    // a history change) and the account or null as data.
    virtual void BroadcastUser(int32_t /*code*/, QLMCompte* /*compte*/) {}
    virtual bool HoldsCompteFile(const CPFileSpec&) const { return false; }
    virtual void AddCompteFile(const CPFileSpec&) {}
    // The group's entry of the account designates another file; false when
    // the group does not hold the account.
    virtual bool SetCompteFile(QLMCompte&, const CPFileSpec&) { return false; }
    virtual void OpenCompteFile(const CPFileSpec&) {}
    // The group's own address, for template variables (out left as it is
    // when the group keeps none).
    virtual void GetUserAddress(QLMUserAddress&) const {}
    // The statements folder kept beside an account file and its PDF files.
    virtual bool GetRelevesFolder(const CPFileSpec& /*compte*/, CPFileSpec& /*out*/, bool /*create*/) { return false; }
    virtual bool GetRelevePDFFile(const CPFileSpec& /*compte*/, ConstStringPtr /*name*/, CPFileSpec& /*out*/)
    {
        return false;
    }
    // The group's formula providers, ending the accounts' chains; null for none.
    virtual CPFunctionsProvider* GetFunctionsProvider() { return nullptr; }
    virtual CPVariablesProvider* GetVariablesProvider() { return nullptr; }
    // The currencies of the group's set, 1-based in index order: code, name
    // in the set, full name and symbol (each 256 bytes).
    virtual int16_t CountDevises() const { return 0; }
    virtual bool GetDeviseAt(int16_t, DeviseCode&, StringPtr, StringPtr, StringPtr) const { return false; }
    // What the modules listen to: the group document ('USER') and its
    // currencies set ('RSRC'); null when there is none.
    virtual CPBroadcaster* GetUserBroadcaster() { return nullptr; }
    virtual CPBroadcaster* GetDevisesBroadcaster() { return nullptr; }
    // The last handler of a module's commands (int64_t: a CPCommandID).
    virtual bool GetCommandStatus(int64_t /*command*/, bool& /*enabled*/, bool& /*marked*/) { return false; }
    virtual bool DoCommand(int64_t /*command*/) { return false; }

    // The payment files and notices: the group's set of third parties (the
    // namesake of an account's third party without bank details), and a
    // folder of the group's documents by kind (22: "Emails de règlement").
    virtual CPResourceSet* GetTiersSet() const { return nullptr; }
    virtual bool GetFolderSpec(int16_t /*kind*/, CPFileSpec& /*out*/) { return false; }
};

// One entry of a treasury cumulation: the balance after the operations of a day.
struct QLMTresorEntry {
    CPDate date = 0;
    double balance = 0.0;
};

enum class QLMTresorKind : uint8_t { kPointe, kEngage, kPrevu }; // cleared; + committed; all

// The account's totals engine: the hooks the account calls.
class QLMCompteTotauxHooks {
public:
    virtual ~QLMCompteTotauxHooks() = default;

    // Called by the account's opening: fetches the sets and starts listening.
    virtual void BindToCompte(QLMCompte& compte) = 0;
    // The opening balances in cumulative form (cleared; committed + cleared; all).
    virtual void ReportChanged(const MontantSet& cumulative) = 0;
    // Computes the totals first when needed.
    virtual void GetTitresValuation(MontantSet& out) = 0;
    // A cumulation, computed on first use: its initial balance and its
    // entries in date order, keyed by effective clearing date.
    virtual void GetTresorCumulation(QLMTresorKind kind, double& initial, std::vector<QLMTresorEntry>& entries) = 0;
    // The cache that a closed account file keeps after its operations, as an
    // opaque stream in the given data format; a read that fails raises.
    virtual void WriteToStream(CPStream&, const CPDataFormat&) {}
    virtual void ReadFromStream(CPStream&, const CPDataFormat&) {}
    // Forgets every cached total; computes them all again from the operations.
    virtual void ClearAll() {}
    virtual void RecomputeAll() {}
    // After ClearAll, a recomputation from the operations an opening walks
    // already, so that each is decoded once: true when the totals take them
    // (each live operation once, with its live sub-operations, then
    // EndFedRecompute); false when they walk the account themselves (RecomputeAll).
    virtual bool BeginFedRecompute() { return false; }
    virtual void FeedOperation(const Operation&, std::span<const SousOperation>) {}
    virtual void EndFedRecompute() {}
};

// The application that keeps the open accounts ('CONT' 6, 7 and 8).
class QLMCompteContainer {
public:
    virtual ~QLMCompteContainer() = default;
    virtual void AddOpenCompte(QLMCompte& compte) = 0;
    virtual void RemoveOpenCompte(QLMCompte& compte) = 0;
    virtual void ShowCompte(QLMCompte& compte) = 0;
    // The sticky-note window of a note; false when it cannot be shown.
    virtual bool ShowSmallNote(QLMSmallNoteHandler&, OSType /*kind*/, uint32_t /*position*/, uint32_t /*subPosition*/,
                               ResID /*note*/, ConstStringPtr /*title*/, const QLMSmallNoteText&,
                               const QLMSmallNoteInfos&)
    {
        return false;
    }
    virtual void CloseSmallNote(QLMSmallNoteHandler&, OSType /*kind*/, uint32_t /*position*/, uint32_t /*subPosition*/)
    {
    }
    // The open account on that file, or null.
    virtual QLMCompte* FindOpenCompte(const CPFileSpec&) { return nullptr; }
    // The application's reference-data folder of a kind; false when none.
    virtual bool GetApplicationFolder(int16_t /*kind*/, CPFileSpec& /*out*/) { return false; }
    // Opens the file as an account of the current group; null when it cannot.
    virtual QLMCompte* OpenCompte(const CPFileSpec&) { return nullptr; }
    // Opens the account of that file for the caller alone (settings copied
    // from it), who closes it by deleting it; null when it cannot be opened.
    virtual std::unique_ptr<QLMCompte> OpenCompteForCopy(const CPFileSpec& spec);
    // Closes and deletes an open account document.
    virtual void CloseCompte(QLMCompte&) {}
    // The URL of the securities quote script, and of the securities information script (256
    // bytes each); false when there is none.
    virtual bool GetTitresScriptURL(StringPtr) { return false; }
    virtual bool GetTitresInfosScriptURL(StringPtr) { return false; }
    // The application's 'CONT' messages, which the modules listen to; null when none.
    virtual CPBroadcaster* GetContainerBroadcaster() { return nullptr; }
};

// The four options of a selection-mask dialog, in the dialog's order: the
// renaming form of a saved selection, the list scopes offered, the
// sub-operations switch offered, the sub-operations forced on.
struct QLMMaskDialogOptions {
    bool renameMode = false;
    bool listScopes = false;
    bool sousOps = false;
    bool forceSousOps = false;
    bool operator==(const QLMMaskDialogOptions&) const = default;
};
// A search of the registers and the details: 0, 1, 1, 0.
inline constexpr QLMMaskDialogOptions kQLMSearchMaskOptions{false, true, true, false};

// The dialogs of the account that the alerts presenter of the class library
// has no form for. With none installed each answers cancel.
class QLMCompteDialogs {
public:
    virtual ~QLMCompteDialogs() = default;

    // A secure text field with "OK" and "Annuler"; the typed text into
    // answer (256 bytes); true for "OK".
    virtual bool AskPassword(ConstStringPtr prompt, StringPtr answer) = 0;
    // The choose-item dialog; outIndex is 1-based.
    virtual bool ChooseItem(ConstStringPtr title, std::span<const CPPString> choices, int16_t& outIndex) = 0;
    // The cheque book chooser of the account, titled "Choisissez un chéquier :".
    virtual bool ChooseChequier(QLMCompte& compte, ConstStringPtr title, ResID& outId) = 0;
    // The account preferences dialog opened on tab; writes the tab shown back.
    virtual void RunPrefsDialog(QLMCompte& compte, int16_t& tab) = 0;
    // The destination chooser titled "Choisissez une destination :": an
    // existing destination's id, or (id 0) an account file and its name to
    // add as a destination, or neither to create one with the set's dialog.
    virtual bool RunChooseDestination(QLMCompte&, ConstStringPtr, ResID&, CPFileSpec&, StringPtr) { return false; }
    // Dialog 1200 over the events due: the user marks them (QLMOpenEvent.h); true on OK.
    virtual bool RunOpenEventsList(QLMCompte&, QLMOpenEvents&) { return false; }
    // The operation entry dialog over run (QLMCompteEditActions.h); true when validated.
    virtual bool RunOperationDialog(QLMCompte&, QLMOperationDialogRun&) { return false; }
    // The sub-operation entry dialog, new, edited or a copy, new ones maybe
    // from a predefined sub-operation; the proposed remaining amount and VAT
    // are in the record's montant and montantTva; true when validated.
    virtual bool RunSousOperationDialog(QLMCompte&, const QLMSousOperationDialogMode&, const Operation&,
                                        SousOperation&)
    {
        return false;
    }
    // The selection-mask dialog over mask, with that title and options; true on OK.
    virtual bool RunSelectionMaskDialog(QLMCompte&, ConstStringPtr /*title*/, QLMSelectionMask&,
                                        const QLMMaskDialogOptions&)
    {
        return false;
    }
    // The apply dialog over the values and their flags; true on validation.
    virtual bool RunAppliquerDialog(QLMCompte&, ApplyInfos&) { return false; }
    // The chooser of one record of a set (here payment modes), with that prompt.
    virtual bool ChooseResource(QLMCompte&, ConstStringPtr /*prompt*/, CPResourceSet&, ResID& /*outId*/)
    {
        return false;
    }
    // The account's assistants: setup, working-history date, currency conversion, repair, and the
    // import of the account files of other years into the account.
    virtual void RunSetupAssistant(QLMCompte&) {}
    virtual void RunHistoriqueAssistant(QLMCompte&) {}
    virtual void RunConvertDeviseAssistant(QLMCompte&) {}
    virtual void RunRepairAssistant(QLMCompte&) {}
    virtual void RunImportAssistant(QLMCompte&) {}

    // The register's settling, reconciling, deposit, grouping, transfer and
    // instalment dialogs; each writes its results back on OK only.
    // The settle dialog over the selection's count and total (QLMCompteListReglerAction.h).
    virtual bool RunReglementDialog(QLMCompteList&, QLMReglementChecks&, QLMReglementRun&) { return false; }
    // The reconcile dialog: leaves its choices in the list's settings; the
    // amount typed with the total's sign.
    virtual bool RunPointageDialog(QLMCompteList&, CPDate /*firstDate*/, int32_t /*count*/, double& /*amount*/,
                                   double /*total*/)
    {
        return false;
    }
    // The deposit dialog (QLMCompteListRemiserAction.h).
    virtual bool RunRemiseDialog(QLMCompte&, int32_t /*count*/, double /*total*/, QLMRemiseRun&) { return false; }
    // The grouping's label (256 bytes), date and mode.
    virtual bool RunGrouperDialog(QLMCompte&, StringPtr /*libelle*/, CPDate&, ResID& /*mode*/) { return false; }
    // The transfer's two options: amounts kept as they are, a link kept to the origin.
    virtual bool RunVirementOptionsDialog(bool& /*keepAmount*/, bool& /*keepLink*/) { return false; }
    // The instalments' first date, period length, period unit and count.
    virtual bool RunEchelonnementDialog(CPDate&, int16_t& /*interval*/, uint8_t& /*unit*/, int16_t& /*count*/)
    {
        return false;
    }
    // The register's export dialog titled "Exportation d'opérations...":
    // the operation fields chosen as columns (field numbers in column order),
    // the title-line box and the format pop-up ("Text / Tabulation" 1, "CSV"
    // 2); true on confirmation. The default runs the column presenter's
    // export dialog with its format pop-up.
    virtual bool RunOperationsExport(QLMCompte& compte, std::vector<int16_t>& columns, bool& titleLine,
                                     int16_t& format);
};

// The criteria a selection mask gives for one account, owned by the detail
// filter that is built on them.
class QLMDetailCriteria {
public:
    virtual ~QLMDetailCriteria() = default;
};

// The detail windows of an account (operation detail lists), registered by
// the analyses and the displays built above the account. A window is a
// module of its account: it registers itself when built, and closing the
// account deletes it.
// The operations behind one amount of the balances or totals strips.
struct QLMAmountDetailRequest {
    enum Kind : uint8_t { kSums, kTotals, kBalances, kListed };
    enum : uint8_t { kPlanned = 1, kCommitted = 2, kCleared = 4, kAllStatuses = 7 };
    enum : uint8_t { kExpenses = 1, kIncomes = 2, kBothSigns = 3 };
    enum : uint8_t { kAllVat = 0, kAmountExcludingVat = 1, kVatOnly = 2 };
    Kind kind = kSums;
    uint8_t statusMask = kAllStatuses;
    uint8_t signs = kBothSigns;
    uint8_t vatPart = kAllVat;
    DeviseCode devise;
    DeviseCode displayDevise;
    // The list whose operations a listed detail shows; null otherwise.
    QLMCompteModuleLink* list = nullptr;
};

class QLMCompteDetailWindows {
public:
    virtual ~QLMCompteDetailWindows() = default;
    // An account detail window on the operations behind a strip's amount;
    // null when none was opened.
    virtual QLMCompteModuleLink* OpenAmountDetail(QLMCompte&, const QLMAmountDetailRequest&) { return nullptr; }

    // Null when the mask gives no criteria for this account.
    virtual std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte& compte, const QLMSelectionMask& mask) = 0;
    // The selection filter (each operation whole, all three states, both
    // signs) on the criteria, with that name, in a new detail window.
    virtual QLMCompteModuleLink* OpenSelectionDetail(QLMCompte& compte, std::unique_ptr<QLMDetailCriteria> criteria,
                                                     const QLMSelectionMask& mask, ConstStringPtr name) = 0;
    // The cleared operations of one bank statement in a new detail window.
    virtual QLMCompteModuleLink* OpenReleveDetail(QLMCompte& compte, ConstStringPtr releve) = 0;
    // The filter of the account's sums, totals or balances of the request's
    // states (each operation whole), handed to the caller; null for none.
    virtual CPCellViewer* MakeAmountFilter(QLMCompte&, const QLMAmountDetailRequest&) { return nullptr; }
    // An account detail in a window of its own on the filter, which it takes
    // over: among the account's modules, in the request's currencies (none:
    // the account's), under the container (null: the account's); null when
    // none opened (the filter deleted).
    virtual QLMCompteModuleLink* NewCompteDetail(QLMCompte&, CPCellViewer* filter, CPModelObject*,
                                                 const QLMAmountDetailRequest&)
    {
        delete filter;
        return nullptr;
    }
};

// Installs the detail windows (not owned; null removes them); returns the previous ones.
QLMCompteDetailWindows* QLMSetCompteDetailWindows(QLMCompteDetailWindows* windows);
QLMCompteDetailWindows* QLMGetCompteDetailWindows();

// The yes/no question of the alerts presenter; no when none is installed.
bool QLMAskYesNo(ConstStringPtr question);

// Installs the dialogs (not owned; null removes them); returns the previous ones.
QLMCompteDialogs* QLMSetCompteDialogs(QLMCompteDialogs* dialogs);
QLMCompteDialogs* QLMGetCompteDialogs();

// A reader over an account file that is not open, for taking its operations
// over; installed by the program's entry. Raises for a file it cannot read;
// with none installed no reader is made.
using QLMCompteReaderOpener = std::unique_ptr<QLMCompteReader> (*)(const CPFileSpec& spec);
QLMCompteReaderOpener QLMSetCompteReaderOpener(QLMCompteReaderOpener opener);
std::unique_ptr<QLMCompteReader> QLMOpenCompteReader(const CPFileSpec& spec);
