// The module behind the group's list of quotes, delivery notes and invoices.
//
// It keeps one row a shown document (FacturesDataItem kind 1, with the
// reference under which the group stores it), always sorted on the two keys
// of the display preferences, then on the document date, then on the data id,
// so that two documents never compare equal. Which documents are shown is
// decided at each rebuild by the first of: the display's quick filter, the
// search text, "all", the current selection mask. A document added or changed
// in the group always enters the list, whatever the filter; a deleted one
// leaves it. The totals always equal the sums over the document rows.
//
// Rows compare by their headers, read from the group once and kept in a cache
// that the group's document messages ('USER' 17 to 19) reset.
//
// When the display is left its rows replace the group's kept rows, which the
// module writes to preference record 1060 when it ends and reads back when it
// opens; the display then restores them or starts from its quick filter.
#pragma once

#include "core/CPBroadcastArray.h"
#include "core/CPHandle.h"
#include "group/QLMFacturesSelMask.h"
#include "group/QLMUserModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/MontantSet.h"
#include "records/QLMUserFacturesPrefsRecords.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CPFormattedStream;
class CPImExStructure;
class CPListView;
class CPMenuButton;
class CPStream;
class CPVariablesProvider;
struct QLMMailEnclosure;
struct QLMMailRecipient;
struct QLMSMTPSettings;
class QLMCompte;
class QLMFactureEditor;
class QLMUserFacturesHeader;
struct QLMFactureEditOptions;

// 'FACS': the list's display messages; data: the display preferences, none for 5.
constexpr OSType kQLMFacturesMessage = CPFourCC("FACS");
enum : int32_t {
    kFacturesSortChanged = 1,
    kFacturesLookChanged = 2,
    kFacturesPrintChanged = 3,
    kFacturesSelectionChanged = 5,
};

enum : uint8_t { kFacturesDocumentRow = 1, kFacturesGroupRow = 2 };

// The kept rows of the list, in the group's preference set.
inline constexpr ResID kQLMFacturesListStateId = 1060;

// The state of the display's filter bar; a field at 0 does not filter.
struct QLMFacturesQuickFilter {
    // 1 quoted documents, 2 delivered ones, 3 invoices.
    uint8_t kind = 0;
    bool quotedOnly = false;
    bool unpaid = false;
    bool overdue = false;
    int16_t article = 0;
    int16_t client = 0;
    // The period is tested on the header's month rather than on its date.
    bool useMonth = false;
    uint16_t fromYear = 0;
    int16_t fromMonth = 0;
    uint16_t toYear = 0;
    int16_t toMonth = 0;
};

struct QLMFacturesTotals {
    uint32_t count = 0;
    double ht = 0, tva = 0, ttc = 0;
    // Invoices not settled, and the sum of their balances.
    uint32_t unsettled = 0;
    double due = 0;
};

class QLMUserFactures : public QLMUserModule {
public:
    static constexpr uint8_t kModuleKind = 19;
    static constexpr int16_t kModuleId = 1027;

    // Registered, the group keeps the module as its sales-document list until it ends.
    QLMUserFactures(QLMUserPreferences& group, bool registered);
    ~QLMUserFactures() override;

    OSType GetElementCode() const override { return CPFourCC("eFac"); }
    DeviseCode GetCurrency() const override;
    void SetCurrency(DeviseCode code) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    bool CountElements(OSType classCode, int32_t& count) override;
    // Class 'Fact': the document of the index-th document row.
    bool GetElementByIndex(OSType classCode, int32_t index, std::unique_ptr<CPModelObject>& out) override;

    // The module base's clear and load.
    void ClearAccounts() override { Clear(); }
    void LoadAccounts() override { Rebuild(); }
    void OnSalesDocumentAdded(uint32_t reference, const QLMUserFacture& facture) override;
    void OnSalesDocumentChanged(uint32_t reference, const QLMUserFacture& before,
                                const QLMUserFacture& after) override;
    void OnSalesDocumentDeleted(uint32_t reference, const QLMUserFacture& facture) override;

    void Open(CPWindow* window) override { Open(window, false); }
    // Loads the kept rows, builds every document's row and titles the window
    // "^1 (Factures)" unless keepTitle.
    void Open(CPWindow* window, bool keepTitle);

    // --- Rows
    void Clear();
    void Rebuild();
    uint32_t CountRows() const { return fRows.GetCount(); }
    CPBroadcastArray_T<FacturesDataItem>& GetRows() { return fRows; }
    // The first document row (1-based) of the reference.
    bool FindRow(uint32_t reference, uint32_t& outRow) const;
    // Document rows from row 1, or after the row given.
    bool GetFirstDocumentRow(FactureHeader& outHeader, uint32_t& outReference, uint32_t& outRow);
    bool GetNextDocumentRow(FactureHeader& outHeader, uint32_t& outReference, uint32_t& ioRow);
    bool SelectDocument(uint32_t reference);
    void ShowDocument(uint32_t reference);
    // The stored document is untouched.
    void HideDocument(uint32_t reference);

    // --- Filters and search
    bool IsAllShown() const { return fAllShown; }
    void ShowAll();
    void ApplySelectionMask(const QLMFacturesSelMask& mask);
    // Nothing when the group's selection set does not hold the id.
    void ApplyStoredMask(ResID id);
    bool GetCurrentMask(QLMFacturesSelMask& out) const;
    void SetQuickFilter(const QLMFacturesQuickFilter& filter);
    const QLMFacturesQuickFilter& GetQuickFilter() const { return fQuickFilter; }
    // At most 32 characters kept; an empty text shows all.
    void SetSearchText(ConstStringPtr text);
    // "Montrer…" and "Atteindre…": the selection dialog on a copy of the list's
    // mask or of the find mask, applied or searched when confirmed.
    void ShowWithMask();
    void Find();
    void FindFirst(const QLMFacturesSelMask& mask);
    bool HasFindMask() const { return fHasFindMask; }
    // From the document row after the line (0-based, negative: from the start).
    void FindNext(int32_t line);

    // --- Sort and preferences
    void GetSort(int16_t& key1, bool& ascending1, int16_t& key2, bool& ascending2) const;
    void SetSort(int16_t key1, bool ascending1, int16_t key2, bool ascending2);
    const QLMUserFacturesPrefs& GetDisplayPrefs() const { return fPrefs; }
    void SetDisplayPrefs(const QLMUserFacturesPrefs& prefs);
    void SetColorMode(uint8_t mode);
    void SetPrintSettings(uint8_t breaks1, uint8_t breaks2, int16_t font, int16_t size);
    bool ShowsGroups() const { return fPrefs.Bytes()[260] != 0; }

    // --- Totals and notifications; each output may be null.
    uint32_t GetDisplayedTotals(double* outHT, double* outTTC, uint32_t* outUnsettled, double* outDue) const;
    const QLMFacturesTotals& GetTotals() const { return fTotals; }
    void SelectionChanged();
    void CommandsChanged();

    // --- Kept rows
    void LoadListState();
    void SaveListState();
    // The rows replace the group's kept rows.
    void StoreRows();
    // False, rows untouched, when no kept rows are given back.
    bool RestoreRows();

    // --- Linked records of a stored document: its account operation and
    // payments, document files and history; the header's compte, operation,
    // solde and soldee may change, the document is not stored.
    void UpdateLinkedRecords(QLMFactureEditOptions& options, QLMUserFacture& document, bool isNew);
    // The open account of the group's id; opened when not open and open is set.
    bool FindCompte(int16_t compteId, bool open, bool flag, QLMCompte*& out);
    // Whether the document's booked operation is planned; true when it cannot be found.
    bool IsBookedOperationPlanned(const FactureHeader& header);

    // --- Actions
    // The editor the add, edit, duplicate and divide actions run (not owned;
    // null: those actions do nothing).
    void SetEditor(QLMFactureEditor* editor) { fEditor = editor; }
    QLMFactureEditor* GetEditor() const { return fEditor; }
    // Return or Enter edits, with Command adds, Delete deletes.
    bool HandleListKey(int16_t key, uint16_t modifiers);
    // Opens (or prints, through the list's page format) the files of the
    // selected documents: kind 0 the document's own stage, 1 to 3 quote,
    // delivery note, invoice; one alert when any fails.
    void OpenDocumentFiles(int16_t kind, bool print);
    // "Dossier des documents" (kind 0) and the folders of the quotes, delivery
    // notes, invoices and reminders (1 to 4): made beside the group and handed
    // to the desktop; said when it cannot be made or nothing shows it.
    void ShowDocumentsFolder(int16_t kind);
    // Whether a selected document has a file of that kind's stage to open or print: its number for that stage.
    bool SelectionHasStage(int16_t kind) const;
    // The actions' selection: the 0-based lines selected (or not selected).
    void GetSelectedLineNumbers(bool unselected, std::vector<long>& out) const;
    // The row of a 0-based line; false past the rows.
    bool GetLineRow(long line, FacturesDataItem& out) const;
    // The drag items of the selected documents: one document row (kind 1,
    // the document's reference) a selected document, appended to the
    // collection in line order; group rows give none.
    virtual void AddDragItems(CPArray_T<FacturesDataItem>& collection) const;
    // The lines of these documents selected, the others not.
    void SelectDocuments(const CPArray_T<FacturesDataItem>& documents);

    static uint32_t GetRowReference(const FacturesDataItem& row);
    static FacturesDataItem MakeDocumentRow(uint32_t reference);

    // The list view showing the rows (not owned; null: none).
    void SetListView(CPListView* view) { fListView = view; }
    CPListView* GetListView() const { return fListView; }

    // --- Tab/CR text (CR alone, Mac Roman)
    // "Copier": the selected documents' records on the clipboard, every field
    // in schema order or, with the Option key held, the fields chosen.
    void CopySelection();
    // One record a selected document, in list order; no title, no lines.
    void WriteSelectedDocuments(CPImExStructure& columns, CPFormattedStream& text);
    // The title record when the columns ask for it, then every shown
    // document, followed by its lines when "Nombre lignes" is a column.
    void ExportDocuments(CPImExStructure& columns, CPFormattedStream& text);
    // Into a new 'TEXT' file that replaces the one there once whole.
    void ExportToTextFile(CPImExStructure& columns, const CPFileSpec& file);
    // "Exporter…" (501): the fields chosen, then the file asked.
    void ExportWithDialog();
    // "Importer…" (500): a 'TEXT' file asked, then imported in one undoable action.
    void AskImportFile();
    // The file's documents, imported when it is a text file (asked or dropped on the list).
    bool PostImportFileAction(const CPFileSpec& file);
    // Text dropped on the list, imported in one undoable action.
    bool PostDropAction(CPStream& dropped);
    // Kept in the module's undo handler when its Do answers true.
    bool PostAction(std::unique_ptr<CPAction> action);

    // --- The display's toolbar pull-downs (null: the display has none).
    virtual CPMenuButton* GetSearchControl() { return nullptr; }
    virtual CPMenuButton* GetClientControl() { return nullptr; }
    virtual CPMenuButton* GetColorsControl() { return nullptr; }
    virtual CPMenuButton* GetNoteControl() { return nullptr; }
    virtual CPMenuButton* GetEnclosureControl() { return nullptr; }
    // The saved selections after the search menu's entries, the clients
    // after "Tous clients", the colour mode checked.
    void FillToolbarMenus();
    // The entry chosen in a pull-down (commands 6150, 6155, 6158 to 6160), run.
    void RunSearchChoice(int32_t entry);
    void RunColorsChoice(int32_t entry);
    void RunClientChoice(int32_t entry);
    // Commands 6150, 6155 and 6158 to 6160; false for any other.
    bool DoPopUpCommand(CPCommandID command);

    // --- Reminders and e-mails of the selected documents
    // "Générer les relances…" (6125): one letter a document from a reminder
    // template, "<number> - Relance <count>" in the group's "Relances", the
    // count and its date stored; an existing letter is left and not counted.
    void GenerateReminders();
    // "Envoyer par email…" (6126): one recipient a document, its client, with
    // the document's file; a document without client, address or file is
    // named in a note and no dialog opens. False when none opened.
    bool SendDocumentsByMail();
    // The dialog's sending: one message a prepared document (none when the
    // counts differ), its variables filled, with an uncounted copy to the
    // sender when the dialog hands that choice back; then the count in an alert.
    int SendPreparedMails(ConstStringPtr sender, ConstStringPtr subject,
                          const std::vector<QLMMailRecipient>& recipients, Handle body,
                          const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                          bool copyToSender = false);

    // --- Printing: the rows cut into pages of the lines a page holds, a page
    // also starting where the group of a sort key whose break is set changes
    // (key 4 client, 20 mode, 22 month, 23 deal; no other key breaks); each
    // page carries the totals of the documents before it and its own.
    struct PageInfos {
        uint32_t firstLine = 0, lastLine = 0;
        int16_t lineHeight = 0;
        // 0 none, 1 the page ended before a change of the first key's group, 2 of the second's.
        uint8_t breakKind = 0;
        int16_t client = 0, affaire = 0, affectation = 0, mode = 0, mois = 0;
        TvaMontant carriedIn, totals;
    };
    std::vector<PageInfos> BuildPageInfos(int16_t linesPerPage, int16_t lineHeight = 0);
    int16_t GetPrintLinesPerPage(const Rect& pageRect) const;
    const std::vector<PageInfos>& GetPageInfos() const { return fPages; }
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- The list's look: its column header (owned) and the font of its lines.
    QLMUserFacturesHeader& GetHeader() const { return *fHeader; }
    int16_t GetFont() const { return fFont; }
    int16_t GetFontSize() const { return fFontSize; }
    // Each kept, written into the header's font item, then 'FACS' 2; the
    // size also makes the list's lines size + 5 high.
    void SetFont(int16_t font);
    void SetFontByName(ConstStringPtr name);
    void SetFontSize(int16_t size);
    // The selected lines: their count, and the totals of the document lines among them.
    uint32_t GetSelectedTotals(double* outHT, double* outTTC) const;

private:
    struct Filter;
    void BookDocument(QLMFactureEditOptions& options, QLMUserFacture& document);

    void DeleteSelection();
    // The document rows of these lines (0-based) with their headers, in line order.
    std::vector<std::pair<FacturesDataItem, FactureHeader>> SelectedDocuments(const std::vector<long>& lines);
    void ApplyPresetMask(CPCommandID command);
    bool ReadHeader(uint32_t reference, FactureHeader& out);
    int CompareRows(const FacturesDataItem& a, const FacturesDataItem& b);
    void SortInto(std::vector<FacturesDataItem>& rows);
    void ReplaceRows(const std::vector<FacturesDataItem>& rows);
    // The row's position.
    uint32_t InsertDocumentRow(uint32_t reference);
    bool RemoveDocumentRow(uint32_t reference, uint32_t from = 1);
    bool FindRow(uint32_t reference, uint32_t& outRow, uint32_t from) const;
    void AddToTotals(const FactureHeader& header, double sign);
    void RecomputeTotals();
    void FinishRebuild();
    void KeepQuickFiltered(std::vector<FacturesDataItem>& out);
    void KeepSearched(std::vector<FacturesDataItem>& out);
    bool KeepMasked(std::vector<FacturesDataItem>& out);
    void AddDocument(uint32_t reference, const FactureHeader& header);
    void RemoveDocument(uint32_t reference, const FactureHeader& header);
    void SelectRow(uint32_t row);
    bool HasSelection() const;
    bool HasOneSelectedLine() const;

    CPBroadcastArray_T<FacturesDataItem> fRows;
    CPArray_T<FacturesDataItem> fHiddenRows{5};
    bool fAllShown = true;
    QLMFacturesSelMask fMask;
    int16_t fLastMaskMode = 1;
    int16_t fFont = 0;
    int16_t fFontSize = 12;
    QLMFacturesTotals fTotals;
    QLMFacturesSelMask fFindMask;
    bool fHasFindMask = false;
    bool fSearchPending = false;
    Str255 fSearchText = {0};
    bool fQuickFilterPending = false;
    QLMFacturesQuickFilter fQuickFilter;
    CPListView* fListView = nullptr; // not owned
    QLMFactureEditor* fEditor = nullptr; // not owned
    QLMUserFacturesPrefs fPrefs;
    CPKeptRecord_T<QLMUserFacturesPrefs> fKept; // the group's record as the list last read or wrote it
    bool fRegistered;
    std::unordered_map<uint32_t, FactureHeader> fHeaders;
    std::unique_ptr<QLMUserFacturesHeader> fHeader;
    std::vector<PageInfos> fPages;
    // The documents the recipients of the compose dialog were made from, in order.
    std::vector<FacturesDataItem> fMailRows;
    std::unique_ptr<CPVariablesProvider> fMailVariables;
};
