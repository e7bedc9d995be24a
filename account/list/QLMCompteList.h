// The operation list of one open account: the module that owns the ordered
// rows of the account's register (operations, their sub-operations, their
// uncovered remainders, group heads), the list settings, the counters and
// totals of what it lists, its masks, quick search and find.
//
// Invariants: the rows are in the order of the row comparator (sort keys
// of the settings, then date, then the header's data id); when grouped, a
// group row heads each run of operations of one group, and a collapsed
// group's rows wait in the hidden rows behind a copy of its group row. The
// records of listed operations are kept decoded, so that sorting reads
// nothing from the account. The module's count and amounts are those of
// the listed operations.
#pragma once

#include "account/QLMCompteModule.h"
#include "account/list/QLMListRow.h"
#include "account/list/QLMCompteListViewLink.h"
#include "core/CPArray_T.h"
#include "core/CPBroadcastArray.h"
#include "records/QLMSelectionMask.h"
#include "ui/CPPrintPreviewMaker_T.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CPAction;
class CPMenuButton;
struct ApplyInfos;
class CPFormattedStream;
class CPStream;
class CPImExStructure;
struct CPFileSpec;
class CPPane;
struct CPKeyEvent;
class QLMCompteListBottomView;
class QLMCompteListDisplayView;
class QLMCompteListHeader;
class QLMCompteListSoldesView;
class QLMCompteListTotauxView;
struct QLMMailEnclosure;
struct QLMMailRecipient;
struct QLMSMTPSettings;

inline void CPItemToFormat(QLMCompteListGroupPref& item, const CPDataFormat* format)
{
    QLMCompteListGroupPrefToFormat(item, format);
}
inline void CPItemFromFormat(QLMCompteListGroupPref& item, const CPDataFormat* format)
{
    QLMCompteListGroupPrefFromFormat(item, format);
}

constexpr OSType kQLMListMessage = CPFourCC("LIST");
enum : int32_t {
    kListSortChanged = 1,   // data: QLMCompteListPrefs*
    kListSoldesMode = 2,
    kListDisplayChanged = 3,
    kListTotauxView = 4,
    kListPrintSettings = 5,
    kListClickMode = 6,     // data: uint8_t* mode
    kListChanged = 7,
    kListPointage = 8,
    kListVATTotals = 9,     // data: TvaMontant*
};

// Bottom modes (clickMode).
enum : uint8_t {
    kListModeSaisie = 0, kListModePointage = 1, kListModeAddition = 2, kListModeComptage = 3, kListModeReglement = 4,
};

// Mask kinds.
enum : int16_t { kListMaskAll = 1, kListMaskNarrow = 2, kListMaskAdd = 3, kListMaskRemove = 4 };

// The register's print previews, made above the account; the entry installs
// the maker. Without one the register has no preview.
using QLMCompteListPreviewMaker = CPPrintPreviewMaker_T<QLMCompteList>;

class QLMCompteList : public QLMCompteModule {
public:
    static constexpr int16_t kModuleId = 1000;

    explicit QLMCompteList(QLMCompte& compte);
    ~QLMCompteList() override;

    OSType GetElementCode() const override { return CPFourCC("eLis"); }
    // Class 'Oper': the n-th operation row in display order.
    bool GetElementByIndex(OSType classCode, int32_t index, std::unique_ptr<CPModelObject>& out) override;
    // Opens the module, titles its own window, refreshes the header and builds the rows.
    virtual void OpenList(CPWindow* window);
    virtual void CloseAccount();
    void SetListView(QLMCompteListViewLink* view) { fView = view; }
    QLMCompteListViewLink* GetListView() const { return fView; }
    QLMCompteListHeader& GetHeader() { return *fHeader; }
    // The views of the list's display, each set by its view while it lives.
    void SetSoldesView(QLMCompteListSoldesView* view) { fSoldesView = view; }
    QLMCompteListSoldesView* GetSoldesView() const { return fSoldesView; }
    void SetDisplayView(QLMCompteListDisplayView* view) { fDisplayView = view; }
    QLMCompteListDisplayView* GetDisplayView() const { return fDisplayView; }
    void SetTotauxStrip(QLMCompteListTotauxView* view) { fTotauxStrip = view; }
    QLMCompteListTotauxView* GetTotauxStrip() const { return fTotauxStrip; }
    void SetBottomView(QLMCompteListBottomView* view) { fBottomView = view; }
    QLMCompteListBottomView* GetBottomView() const { return fBottomView; }
    // Hide or show a strip, the list view taking or giving back its height.
    void ToggleSoldesView();
    void ToggleTotauxView();
    // The strips shown as the settings say.
    void ApplyStripsVisibility();
    // Today for the date groups; 0: the current date.
    void SetToday(CPDate today) { fToday = today; }
    CPDate GetToday() const;

    // --- Settings: each change goes to the account, which writes it at once;
    // the group separators' open or shut states at the list's closing.
    const QLMCompteListPrefs& GetListPrefs() const { return fPrefs; }
    void SetListPrefs(const QLMCompteListPrefs& prefs);
    void SetSortKeys(uint8_t key1, bool ascending1, uint8_t key2, bool ascending2);
    void GetSortKeys(uint8_t& key1, bool& ascending1, uint8_t& key2, bool& ascending2) const;
    void SetSoldesMode(int16_t mode);
    void SetColorMode(uint8_t mode);
    void SetDisplayFont(int16_t font);
    void SetDisplaySize(int16_t size);
    int16_t GetDisplayFont() const { return fDisplayFont; }
    int16_t GetDisplaySize() const { return fDisplaySize; }
    void SetTotauxView(bool show, uint8_t mode);
    void SetPrintSettings(bool rupture1, bool rupture2, int16_t font, int16_t size, bool totaux);
    void SetClickMode(uint8_t mode);
    void SetPointageDate(bool keep, CPDate date);
    void SetPointageInfos(bool remove, bool keep, CPDate date, ConstStringPtr releve);
    const TvaMontant& GetVATTotals() const { return fVAT; }
    void SetVATTotals(const TvaMontant& totals);
    void BroadcastListChanged();
    // Also chosen in the currency pop-up.
    void SetCurrency(DeviseCode code) override;
    // The user's choice: the settings go to the account (a refresh of the currency stays the list's).
    void ChooseCurrency(DeviseCode code);
    // The display's currency pop-up; null for none.
    virtual CPMenuButton* GetCurrencyPopUpControl() { return nullptr; }
    // The group's currency at the pop-up's chosen position; none without one.
    DeviseCode GetPopUpCurrency();
    // The currency's name as the pop-up's title, its position chosen.
    void SetPopUpCurrency(DeviseCode code);
    // Command 9200: the currency chosen in the pop-up.
    void SetCurrencyFromPopUp();

    // --- Bottom strip: (incomes, expenses) of the current mode.
    ExtMontant GetBottomValue() const;
    void ResetBottomValue();
    // The shown value as text on the clipboard: the count of selected
    // operations in mode 3, else the net amount.
    void CopyBottomValue();
    virtual void ToggleReglementMode();
    virtual void TogglePointageMode();
    virtual const ExtMontant& GetReglementCounter() const { return fReglement; }
    virtual void ResetReglementCounter() { fReglement.Clear(); }
    virtual void AddToReglementCounter(double amount) { fReglement.AddSigned(amount); }

    // --- Rows
    void LoadOperations() override;
    void ClearOperations() override;
    void SetOperationCount(int64_t count) override;
    void OperationAdded(uint32_t id, const Operation& op) override;
    void OperationChanged(uint32_t id, const Operation& previous, const Operation& op) override;
    void OperationDeleted(uint32_t id, const Operation& op) override;
    void SousOperationAdded(uint32_t opId, const Operation& op, uint32_t number, const SousOperation& sousOp) override;
    void SousOperationChanged(uint32_t opId, const Operation& op, uint32_t number, const SousOperation& previous,
                              const SousOperation& sousOp) override;
    void SousOperationDeleted(uint32_t opId, const Operation& op, uint32_t number,
                              const SousOperation& sousOp) override;
    // Returns the state the owning operation row had.
    bool SetOperationExpanded(uint32_t index, bool expand);
    void SetAllExpanded(bool expand);
    // Parks the rows and their operations in the account; the token takes
    // the operations back with the rows, for whoever replays every change
    // made since. Without it the operations are read again.
    virtual uint64_t SaveRows();
    virtual bool RestoreRows(uint64_t token = 0);

    uint32_t CountRows() const { return fRows.GetCount(); }
    ListDataItem GetRow(uint32_t index) const;
    void SetRow(uint32_t index, const ListDataItem& row) { fRows.SetItem(index, row); }
    uint8_t GetRowType(uint32_t index) const;
    CPBroadcastArray_T<ListDataItem>& GetRows() { return fRows; }
    const CPArray_T<ListDataItem>& GetHiddenRows() const { return fHidden; }
    // The operation of a row (types 1 to 4), and its sub-operation for type 2.
    bool GetRowInfo(uint32_t index, ListDataItem& row, Operation& op, uint32_t& opId, SousOperation* sousOp,
                    uint32_t* sousOpId);
    bool FindOperationRow(uint32_t opId, uint32_t& out) const;
    bool FindGroupRow(uint32_t opId, uint32_t& out) const;
    bool FindOwnerRow(uint32_t index, uint32_t& out) const;
    bool FirstOperationRow(Operation& op, uint32_t& opId, uint32_t& line);
    bool NextOperationRow(Operation& op, uint32_t& opId, uint32_t& line);
    double GetRowAmount(uint32_t index);
    ExtMontant GetSelectionSum();
    int32_t CountSelectedOperations() const;
    // The selected rows as copies, and the rows equal to such copies selected again.
    void SaveSelection(std::vector<ListDataItem>& out) const;
    void RestoreSelection(const std::vector<ListDataItem>& rows);
    // The decoded record of an operation, read from the account the first time.
    const Operation& GetOperation(uint32_t opId);
    // The row comparator: negative when a sorts before b.
    int CompareRows(const ListDataItem& a, const ListDataItem& b);
    // Two different operations: sort keys, then date, then data id.
    int CompareRecords(const Operation& a, const Operation& b);

    // --- Grouping
    bool IsGrouped() const { return fGrouped; }
    void GroupRows();
    void UngroupRows();
    bool SetDisplayGroups(bool on);
    void ToggleGroups() { SetDisplayGroups(!fPrefs.Get(QLMCompteListPrefs::displayGroups)); }
    void ExpandGroup(uint32_t index, bool record);
    void CollapseGroup(uint32_t index, bool record);
    // 256 bytes; empty for a row that is no group row.
    StringPtr GetGroupTitle(const ListDataItem& row, StringPtr out);
    void GetGroupTotals(uint32_t index, double& expenses, double& incomes);
    void ExpandAllGroupsQuietly();
    void ApplyKeptGroupStates();
    const CPArray_T<QLMCompteListGroupPref>& GetGroupPrefs() const { return fGroupPrefs; }
    // Whether the primary key cuts the rows into groups.
    static bool KeyGroups(uint8_t key);
    // The keys that order by a date's day, and the date each reads.
    static bool IsDateKey(uint8_t key);
    static CPDate KeyDate(const Operation& op, uint8_t key);

    // --- Masks, quick search and find
    void SetMask(const QLMSelectionMask& mask);
    bool ApplySelection(ResID id);
    // A copy of the mask (the caller disposes it); true when a mask is in force.
    bool GetMask(QLMSelectionMask& out) const;
    void ShowAll();
    bool IsAllShown() const { return fAllShown; }
    int16_t GetMaskKind() const { return fMaskKind; }
    void SetSearchText(ConstStringPtr text);
    void HideOperation(uint32_t opId);
    void UnhideOperation(uint32_t opId, bool expand);
    bool ShowOperation(uint32_t opId);
    void SetFindMask(const QLMSelectionMask& mask);
    void FindAgain();
    bool IsFindActive() const { return fFindActive; }
    // The mask and find dialogs (selection-mask dialog over a copy).
    void EditMask();
    void Find();

    // --- Commands (QLMCompteListCommands.cpp): their state by the command
    // table and the selection, their execution by the action factory or the
    // operations below.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // Return, Enter and Delete as the commands they stand for, run as if chosen
    // in a menu; false for any other key.
    bool HandleKey(const CPKeyEvent& event) override;
    // Whether the selection meets the command's rule of the table, whether or not its action exists yet.
    bool IsCommandRuleMet(CPCommandID command);
    // The proposed name of a row's document: the label cut to 30, '/' as '-', no leading '.'.
    static StringPtr MakeDocumentName(std::string_view label, StringPtr out);
    // The text of command 3000 by the selection (256 bytes).
    StringPtr GetEditCommandText(StringPtr out) const;
    // Posts to the list's action handler; false for no action or one that did nothing.
    bool PostListAction(std::unique_ptr<CPAction> action);
    void EditSelection();
    // The values given applied to the selected rows, one undoable action.
    bool ApplyRecord(const ApplyInfos& infos);
    void AddOperations(ResID predefinie);
    void AddNewOperations() { AddOperations(0); }
    void AddTitresOperation();
    void AddSousOperations(ResID predefinie);
    void AddNewSousOperations() { AddSousOperations(0); }
    // The choices of the new-operation and new-sub-operation pop-ups.
    void AddChosenOperation();
    void AddChosenSousOperation() { AddSousOperations(GetChosenPredefinedSousOperation()); }
    // The pop-ups of the display; null for none.
    virtual CPMenuButton* GetNewOperationPopUp() { return nullptr; }
    virtual CPMenuButton* GetNewSousOperationPopUp() { return nullptr; }
    // After the pop-up's fixed first item, a separator and the names of the
    // account's predefined operations, resp. sub-operations, when there are any.
    void FillNewOperationPopUp();
    void FillNewSousOperationPopUp();
    // The id of the predefined record at the chosen item minus 2, 0 for the
    // first item; the pop-up's choice is cleared.
    virtual ResID GetChosenPredefinedOperation();
    virtual ResID GetChosenPredefinedSousOperation();
    // The display's selections, colour, notes, enclosures and actions
    // pull-downs; null for none. (QLMCompteListPopUps.cpp)
    virtual CPMenuButton* GetSelectionsPopUp() { return nullptr; }
    virtual CPMenuButton* GetColorPopUp() { return nullptr; }
    virtual CPMenuButton* GetNotesPopUp() { return nullptr; }
    virtual CPMenuButton* GetEnclosuresPopUp() { return nullptr; }
    virtual CPMenuButton* GetActionsPopUp() { return nullptr; }
    // Every pull-down the list fills, filled or marked.
    void FillToolbarPopUps();
    // After "Tout montrer", "Montrer..." and "Détail...", the saved
    // selections between two separators, then "Supprimer"; only the three
    // without saved selections.
    void FillSelectionsPopUp();
    // The colour mode's item alone marked.
    void SelectColorModeInPopUp();
    // Between colour modes and the colour pop-up's items, both ways.
    static int16_t ColorModeToPopUpItem(uint8_t mode);
    static uint8_t PopUpItemToColorMode(int16_t item);
    // The chosen item, 0 for none; the pop-up's choice is cleared.
    int32_t GetNotesPopUpChoice() { return TakePopUpChoice(GetNotesPopUp()); }
    int32_t GetEnclosuresPopUpChoice() { return TakePopUpChoice(GetEnclosuresPopUp()); }
    static int32_t TakePopUpChoice(CPMenuButton* popUp);
    // The pull-downs' choices run as their commands.
    void RunNotesPopUp();
    void RunEnclosuresPopUp();
    void RunSelectionsPopUp();
    void RunColorPopUp();
    void RunActionsPopUp();
    // Commands 9201 and 9203: the window's search field as the quick search.
    void SearchWindowText();
    void SelectAllRows();
    // The selected operations, each followed by its sub-operations, as tab
    // text ended by CR LF on the clipboard; with the option key, the fields
    // chosen in "Format de copie", the sub-operations only with their count.
    void CopySelection();
    // The operation rows among the rows (1-based, in that order) as tab text
    // of the columns, each followed by its sub-operations when asked.
    void WriteOperationRows(const std::vector<uint32_t>& rows, CPImExStructure& columns, CPFormattedStream& text,
                            bool withSousOperations);
    void FollowSelectedTransfer();
    // Opens the destination of the operation's transfer and shows its counterpart there.
    bool FollowTransfer(uint32_t opId);
    virtual bool ShowOperationInAccount(QLMCompte& compte, uint32_t opId);
    // One document filled from a template for each selected row, opened once all are made.
    void GenerateDocuments();
    // The group's template of that kind the user chooses; false for none, which the display says.
    virtual bool ChooseDocumentTemplate(int16_t, CPFileSpec&) { return false; }
    void ProcessEvents();
    // The events due today, the first time a list of the account is shown
    // after it was opened (and only when the account generates them then).
    void ProcessEventsAtOpening();

    // --- Import, export and printing (QLMCompteListExchange.cpp, QLMCompteListPrinting.cpp)
    // Asks for a text, XMD, QIF or account file and imports it.
    void ChooseAndImportFile();
    bool ImportFile(const CPFileSpec& file) { return ImportFileWithOptions(file, false); }
    // Dropped tab/CR text taken in as operations (the stream lives while the action runs).
    bool Drop(CPStream& dropped);
    bool ImportFileWithOptions(const CPFileSpec& file, bool updateQuotes, bool keepBalances = false);
    // Command 501: the export dialog's columns and format into a file
    // (option: the XMD export, option and shift: the account's text export).
    void Export();
    // The accounting export assistant the application installs (QLMCompteListExportComptable.h).
    void ExportComptable();
    // Command 1028: the account's import assistant, which brings the account
    // files of other years into this account.
    void ImportComptable();
    // Format 1 tab/CR, 2 CSV separated by ';'.
    void ExportToFile(CPImExStructure& columns, int16_t format, const CPFileSpec& file);
    // The listed operations in display order, each with its sub-operations
    // when the count column is there.
    void ExportToStream(CPImExStructure& columns, CPFormattedStream& stream);
    void ExportAllToFile(int16_t format, const CPFileSpec& file);
    void ExportAllToStream(CPFormattedStream& stream);
    void ExportAllToTextFile(const CPFileSpec& file);
    virtual void WriteRows(CPFormattedStream&) {}
    // Each page's first and last row, why it starts, the keys it began with
    // and the totals carried in and at its end.
    struct PageInfos {
        uint32_t firstRow = 0;
        uint32_t lastRow = 0;
        int16_t lines = 0;
        uint8_t pageBreak = 0;
        int16_t keys[7] = {};
        MontantSet carriedIn{};
        ExtMontantSet totals{};
        TvaMontant vat{};
    };
    // The pages of the rows at linesPerPage lines a page (at least one row a page).
    std::vector<PageInfos> BuildPageInfos(int16_t linesPerPage);
    const std::vector<PageInfos>& GetPageInfos() const { return fPages; }
    // Lines a page of the printed layout.
    int16_t GetPrintLinesPerPage(const Rect& pageRect);
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // Through the installed maker, titled as the window.
    CPPrintPreview* CreatePrintPreview(CPPrintable* printable, const CPPrintFormat& format) override;
    // --- Payment files and notices (account/payments/). The check before a
    // file of a kind (1 transfers, 2 debits, 3 bills of exchange), with the
    // first failure shown when asked; the writers, which choose SEPA or CFONB
    // by the emitter number and raise CPException when the file cannot be
    // written; the payment notices by e-mail.
    bool CheckTeletransmission(const CPArray_T<ListDataItem>& rows, int16_t kind, bool showAlerts);
    bool WriteVirementsFile(const CPFileSpec& file, const CPArray_T<ListDataItem>& rows, ConstStringPtr reference,
                            CPDate date);
    // sequence: 1 FRST, 2 RCUR, 3 FNAL, any other OOFF.
    bool WritePrelevementsFile(const CPFileSpec& file, const CPArray_T<ListDataItem>& rows, ConstStringPtr reference,
                               CPDate date, int16_t sequence);
    bool WriteLCRFile(const CPFileSpec& file, const CPArray_T<ListDataItem>& rows, ConstStringPtr reference,
                      CPDate presentation, CPDate echeance);
    bool CheckReglementEmails(const CPArray_T<ListDataItem>& rows, bool showAlerts);
    // True when the compose dialog was opened.
    bool SendReglementEmails(const CPArray_T<ListDataItem>& rows);
    // The compose dialog's confirmation: one message a recipient, the count reported.
    static void SendReglementEmailsCallback(void* list, ConstStringPtr sender, ConstStringPtr subject,
                                            const std::vector<QLMMailRecipient>& recipients, Handle body,
                                            const std::vector<QLMMailEnclosure>& enclosures,
                                            const QLMSMTPSettings& smtp, bool copyToSender);
    // The count of messages sent.
    int DoSendReglementEmails(ConstStringPtr sender, ConstStringPtr subject,
                              const std::vector<QLMMailRecipient>& recipients, Handle body,
                              const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                              bool copyToSender = false);
    const CPArray_T<ListDataItem>& GetReglementRows() const { return fReglementRows; }
    // Many changes in a row: the rows are ungrouped once, kept sorted, and grouped again at the end.
    void BeginBulk();
    void EndBulk();
    // Inside a batch the rows of deleted operations leave together, in one
    // pass, before any other change of the rows and at its end: one by one,
    // each look-up and removal would cost a pass over the list.
    void DeleteRowsLater(uint32_t id, const Operation& op);
    void RemoveDeletedRows();
    const std::unordered_set<uint32_t>& BulkListed() const;

private:
    // The settings as the list holds them now, to the account.
    void KeepPrefs();
    std::vector<PageInfos> fPages;

    struct CommandSelection {
        std::vector<uint32_t> rows;
        ListDataItem first{};
    };
    CommandSelection GetCommandSelection() const;
    bool IsCommandEnabled(uint8_t rule, const CommandSelection& selection);
    bool IsCommandMarked(uint8_t mark) const;
    // The row of the last operation the kept action added, alone selected.
    void SelectLastAdded();
    static bool CanPerform(const char* name);

    struct Totals {
        ExtMontantSet amounts{};
        TvaMontant vat;
        void Add(const Operation& op);
    };
    void InsertSorted(const ListDataItem& row);
    // The first row that does not sort before the given one.
    uint32_t LowerBound(const ListDataItem& row);
    // The sorted rows of the given operations (their records cached).
    void AppendSorted(std::vector<ListDataItem>& rows, uint32_t opId, const Operation& op, Totals& totals);
    void SortRows(std::vector<ListDataItem>& rows);
    void ReplaceRows(const std::vector<ListDataItem>& rows);
    std::vector<ListDataItem> CopyRows() const;
    void FinishRebuild(const Totals& totals, int64_t count);
    void RemoveSousRows(uint32_t index);
    void InsertSousRows(uint32_t index, uint32_t opId);
    // The row of a sub-operation just added to the expanded operation of the row index.
    void InsertSousRow(uint32_t index, uint32_t number, const Operation& op);
    void RemoveOperationRows(uint32_t opId);
    void AddVAT(const Operation& op, double sign);
    void SelectAlone(uint32_t index);
    bool SameGroup(uint8_t key, const Operation& a, const Operation& b);
    // The date range of a date from the grouping's today, and its year for
    // the ranges of past and next years (0 otherwise), remembered by date.
    struct DateClass {
        uint8_t range = 0;
        int16_t year = 0;
        bool operator==(const DateClass&) const = default;
    };
    DateClass DateClassOf(CPDate date);
    QLMCompteListGroupPref MakeGroupPref(const Operation& op, bool extended);
    // The state kept for the operation's group (shown when none is kept).
    bool KeptExtended(const Operation& op);
    void RefreshDateClasses();
    // One operation's rows taken out of, or put into, grouped rows without a
    // collapsed group, the group rows around them mended: the upkeep of one
    // change costs no regrouping of the whole list. CheckKeptGroups groups
    // again when a group's state is not its kept one.
    bool CanKeepGroups() const;
    bool PreviousOperationRow(uint32_t index, uint32_t& opId) const;
    static ListDataItem MakeGroupRow(uint32_t opId, bool extended);
    void RemoveGroupedOperation(uint32_t index);
    uint32_t InsertGroupedOperation(uint32_t opId);
    void CheckKeptGroups();
    void RecordGroupPref(const QLMCompteListGroupPref& pref);
    bool FindGroupCopy(uint32_t opId, uint32_t& out) const;
    // The rows a collapsed group keeps hidden: copied out, or put back after the row.
    void CopyHiddenBlock(uint32_t groupOp, std::vector<ListDataItem>& out) const;
    void TakeHiddenBlock(uint32_t groupOp, uint32_t index);
    void BuildMaskRows(std::vector<ListDataItem>& rows, Totals& totals, bool& built);
    void BuildSearchRows(std::vector<ListDataItem>& rows, Totals& totals);
    void FindNext(uint32_t start, bool fromFirst);
    // Shows or hides the strip; the list grows by the height given up, above it when above.
    void ShowStrip(CPPane* strip, bool show, bool above);
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    CPBroadcastArray_T<ListDataItem> fRows;
    uint64_t fSavedPosition = 0;
    bool fGroupedBeforeBulk = false;
    bool fBulk = false;
    // The operations with a row, kept while a batch runs so that a look-up for
    // one without a row needs no pass over the rows.
    mutable std::optional<std::unordered_set<uint32_t>> fBulkListed;
    std::unordered_set<uint32_t> fBulkDeleted; // their rows still to be removed
    CPArray_T<ListDataItem> fHidden;
    CPEncodableArray_T<QLMCompteListGroupPref> fGroupPrefs;
    bool fGrouped = false;
    bool fAllShown = true;
    QLMSelectionMaskHolder fMask;
    int16_t fMaskKind = kListMaskAll;
    bool fSearchPending = false;
    Str255 fSearchText = {0};
    QLMSelectionMaskHolder fFindMask;
    bool fFindActive = false;
    TvaMontant fVAT;
    int16_t fDisplayFont = 0;
    int16_t fDisplaySize = 12;
    uint8_t fPreviousMode = kListModeSaisie;
    ExtMontant fReglement;
    QLMCompteListViewLink* fView = nullptr; // not owned
    QLMCompteListSoldesView* fSoldesView = nullptr;
    QLMCompteListDisplayView* fDisplayView = nullptr;
    QLMCompteListTotauxView* fTotauxStrip = nullptr;
    QLMCompteListBottomView* fBottomView = nullptr;
    std::unique_ptr<QLMCompteListHeader> fHeader;
    QLMCompteListPrefs fPrefs;
    CPDate fToday = 0;
    std::unordered_map<uint32_t, Operation> fOps;
    std::unordered_map<CPDate, DateClass> fRanges;
    CPDate fRangesToday = 0;
    // The rows of the payment notices being composed, one a recipient.
    CPArray_T<ListDataItem> fReglementRows;
};
