// The account module of the internet reconciliation: the downloaded lines
// (the window-free base), the account's operations that can still be
// reconciled with them (the candidate rows, sorted as the standard list
// sorts), the selections of both lists, the commands that match, add,
// point, date and remove lines, the card outstanding mode and the imports
// of the statement files waiting in the account's folder. The display that
// shows it derives from it and gives the two pop-ups and the views.
#pragma once

#include "account/QLMCompteModule.h"
#include "app/QLMStdList.h"
#include "statements/import/QLMCompteTelBase.h"
#include "statements/reconcile/QLMStatementMatching.h"

#include <memory>
#include <string>
#include <vector>

class CPListHeader;
class CPListWithHeaderView;
class CPMenuButton;
class CPSplitView;
class QLMInternetDataHeader;
class QLMInternetOpHeader;
class QLMInternetSoldesView;
class QLMUserPreferences;

constexpr OSType kQLMCommandsChangedMessage = CPFourCC("CMDN");
enum : int32_t {
    kQLMInternetOutstandingChanged = 1, // data: int16_t* page (1 left, 2 entered)
    kQLMInternetFontChanged = 3,
    kQLMInternetCardChanged = 5,        // data: ResID*
    kQLMInternetColorModeChanged = 6,   // data: QLMCompteInternetPrefs*
    // The lists' contents or selections changed (no data); the views follow.
    kQLMInternetLinesChanged = 100,
    kQLMInternetRowsChanged = 101,
    kQLMInternetSelectionChanged = 102,
};

// The module's commands.
enum : CPCommandID {
    kQLMTelDeleteCommand = 15,
    kQLMTelAddCommand = 3400,
    kQLMTelDaterCommand = 3401,
    kQLMTelPointerCommand = 3402,
    kQLMTelMemorizeCommand = 3403,
    kQLMTelFindCommand = 3404,
    kQLMTelFindNextCommand = 3405,
    kQLMTelEditCommand = 3406,
    kQLMTelAddDirectCommand = 3407,
    kQLMTelLoadCommand = 3410,
    kQLMTelConsultCommand = 3411,
    kQLMTelPointOutstandingCommand = 3412,
    kQLMTelBankLabelsCommand = 3413,
    kQLMTelSettingsCommand = 3414,
    kQLMTelShowEnclosureCommand = 3415,
    kQLMTelOpenEnclosureCommand = 3416,
    kQLMTelShowNoteCommand = 3417,
    kQLMTelReadCommand = 3418,
    kQLMTelColorCommand = 3419,
    kQLMTelShowInListCommand = 3420,
    kQLMTelResetDateCommand = 3421,
    kQLMTelNoMatchCommand = 3422,
    kQLMTelDateBackCommand = 3423,
    kQLMTelSwapCommand = 3424,
    kQLMTelMarkedAddedCommand = 3425,
    kQLMTelFraisCommand = 3426,
    kQLMTelAcompteCommand = 3427,
    kQLMTelErreurCommand = 3428,
    kQLMTelCardCommand = 9202,
};

// What opens the account preferences on a page; the subsystem that owns
// them installs it. Without one the command beeps.
class QLMCompteTelOpeners {
public:
    virtual ~QLMCompteTelOpeners() = default;
    virtual bool OpenPrefsPage(QLM3Compte& compte, int16_t page) = 0;
};
// Not owned; returns the previous one.
QLMCompteTelOpeners* QLMSetCompteTelOpeners(QLMCompteTelOpeners* openers);

class QLMCompteTel : public QLMCompteModule,
                     public QLMCompteTelBase,
                     public QLMStdListOwner,
                     public QLMStatementRows,
                     public QLMStatementMatchSelection {
public:
    static constexpr int16_t kModuleId = 1006;
    static constexpr int16_t kBankLabelsPage = 15;
    static constexpr int16_t kSettingsPage = 14;
    // The saved layouts of the operations' and the lines' headers.
    static constexpr ResID kOperationsLayoutId = 10002;
    static constexpr ResID kLinesLayoutId = 10003;

    explicit QLMCompteTel(QLM3Compte& compte);
    ~QLMCompteTel() override;

    QLM3Compte& GetTelCompte() const { return QLMCompteTelBase::GetCompte(); }
    // The broadcaster the views listen to ('INTE', 'CMDN').
    CPBroadcaster& GetTelBroadcaster() { return static_cast<QLMCompteTelBase&>(*this); }

    // --- Life
    virtual void OpenModule(CPWindow* window);
    virtual void CloseModule();
    bool IsModuleOpen() const { return fOpen; }

    // --- Candidate rows
    void LoadOperations() override;
    void ClearOperations() override;
    void OperationAdded(uint32_t id, const Operation& op) override;
    void OperationChanged(uint32_t id, const Operation& previous, const Operation& op) override;
    void OperationDeleted(uint32_t id, const Operation& op) override;
    bool IsCandidateOperation(const Operation& op);
    const std::vector<QLMStdListData>& GetRows() const { return fRows; }
    int32_t CountRows() override { return int32_t(fRows.size()); }
    void ReadRowOperation(int32_t row, Operation& out) override;
    // 1-based; false outside the rows.
    bool GetOperationOfRow(int32_t row, Operation& out);
    // The account's position of a row's operation (rows hold its data id); 0 when gone.
    uint32_t PositionOfRow(const QLMStdListData& row, Operation* out = nullptr);
    // The note of a row's operation or sub-operation (1-based row); false without one.
    bool GetRowNote(int32_t row, std::string& text);

    // --- Selections, 0-based in list order
    std::vector<int32_t> GetSelectedLineIndexes() const;
    std::vector<int32_t> GetSelectedRowIndexes() const;
    void SelectLineIndexes(const std::vector<int32_t>& indexes);
    void SelectRowIndexes(const std::vector<int32_t>& indexes);
    // The shown lines equal (by id) to those given, the rows equal to those given.
    void SelectLines(const std::vector<QLMInternetDataItem>& lines);
    void SelectRows(const std::vector<QLMStdListData>& rows);
    bool HasSelectedLine() const { return !fSelectedLineIds.empty(); }
    bool HasSelectedRow() const { return !fSelectedRows.empty(); }
    // 'CMDN' 1 and the selection message.
    virtual void BroadcastCommandsChanged();

    // --- Matching
    void SelectMatch(int32_t shownLine, const std::vector<int32_t>& rows) override;
    void Beep() override;
    bool FindFirstMatch(bool beep);
    bool FindNextMatchFromSelection(bool beep);
    // After an import or a card chosen: the first line that matches, set-aside lines included.
    bool SelectFirstMatchingLine();
    // Double click on a line: its match selected, else the add action with the dialog.
    void AddLineUnlessMatched(int32_t shownLine);

    // --- Commands
    // Both follow the command table (statements/tables/QLMCompteTelCommands.tsv).
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // A rule of the command table's "enabled" column (QLMTelEnabled).
    bool IsTelCommandEnabled(uint8_t rule) const;
    // The menu text of 3421 from its definition's.
    void GetResetDateText(ConstStringPtr menuText, StringPtr out);
    OSType GetElementCode() const override { return CPFourCC("eTel"); }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Enter or Return point, Backspace removes; other keys are not handled.
    bool HandleKey(const CPKeyEvent& event) override;

    // --- Settings
    int16_t GetColorMode() const override;
    virtual void SetColorMode(int16_t mode);
    // Items 1 to 7 of the colour pop-up.
    static int16_t ColorModeOfItem(int16_t item);
    static int16_t ItemOfColorMode(int16_t mode);
    void ChooseColorMode(int16_t item);
    virtual void RefreshColorPopUp();
    void ResetFilterDate();
    void MoveFilterDateBack();

    // --- Operation from a line and bank labels
    void MakeOperationFromLine(const QLMInternetDataItem& line, Operation& op);
    // The first bank label whose rule matches the line, applied; false when none.
    bool ApplyBankLabel(const QLMInternetDataItem& line, Operation& op);
    static bool BankLabelMatches(ConstStringPtr name, const QLMInternetDataItem& line);
    // The month moved as a bank label's month asks.
    static int16_t BankLabelMonth(int16_t month, int16_t rule);
    void MemorizeLabel(int32_t shownLine);
    // Command 3413: the host shows the account's bank labels; without one, the
    // preferences page that holds them.
    virtual void ShowBankLabels() { OpenPrefsPage(kBankLabelsPage); }
    // Command 3420 on the operation at a position: the host shows it in the account's register.
    virtual void ShowOperationInList(uint32_t position);

    // --- Card outstanding mode
    bool IsConsultingOutstanding() const { return GetOutstanding() == Outstanding::kConsulting; }
    bool IsPointingOutstanding() const { return GetOutstanding() == Outstanding::kPointing; }
    double GetOutstandingTotal() const { return fOutstandingTotal; }
    double GetPointedSum() const { return fPointedSum; }
    void AddToPointedSum(double amount) { fPointedSum += amount; }
    CPDate GetDebitLineDate() const { return fDebitDate; }
    bool HasCardModes() const;
    // Stores the card, fills the pop-up and, when asked, imports its files.
    virtual void SetOutstandingCard(ResID mode, bool importFiles);
    virtual void FillCardPopUp();
    void ChooseOutstandingCard(int16_t item);
    // The host's hooks around a card mode: it shows the card pop-up for the mode.
    virtual bool EnterOutstandingConsultation();
    virtual bool EnterOutstandingPointing(int32_t shownLine);
    virtual bool LeaveOutstanding();
    void ToggleConsultation();
    void TogglePointing();
    void StartConsultation();
    void StartPointing(int32_t shownLine);
    void LeaveOutstandingAndSelect();

    // --- Imports
    void ImportFiles();
    void ImportCardFiles();
    // The file dialog; the chosen file read with day-first dates, interactively.
    void ReadStatementFile();
    void LoadStatement(bool option);
    // The statement settings assistant, modal: the module outlives it.
    void OpenStatementAssistant();
    // A file dropped on the line list.
    void ImportDroppedFile(const CPFileSpec& file);
    bool ImportOne(const CPFileSpec& file, bool monthFirst, bool interactive);

    // --- The lists' headers (owned) and the lines' font
    QLMInternetDataHeader* GetDataHeader() const { return fDataHeader.get(); }
    QLMInternetOpHeader* GetOpHeader() const { return fOpHeader.get(); }
    uint16_t GetListFont() const { return fListFont; }
    uint16_t GetListFontSize() const { return fListFontSize; }
    // Both stored, then 'INTE' 3: the line list takes them.
    void SetListFont(uint16_t font);
    void SetListFontSize(uint16_t size);

    // --- The lists' context menus: the enabled commands in their order, 0 for a separator.
    std::vector<CPCommandID> GetContextMenuCommands(bool lines);
    // The menu text of a command of the table; empty for none.
    static StringPtr GetCommandTitle(CPCommandID command, StringPtr out);

    // --- Printing (QLMCompteTelPrinting.cpp): inside the module's header and
    // footer bands, the balances band on the first page only, then the lines.
    struct PrintLayout {
        Rect body;                  // between the bands
        int16_t balancesHeight = 0; // on the first page
        int16_t headerHeight = 0;   // the lines' column titles
        int16_t lineHeight = 0;
        int16_t firstLines = 0;     // lines the first page holds
        int16_t lines = 1;          // lines each later page holds
    };
    // The views printed (not owned; null: not printed).
    void SetPrintViews(QLMInternetSoldesView* balances, CPListWithHeaderView* lines)
    {
        fPrintBalances = balances;
        fPrintLines = lines;
    }
    virtual PrintLayout LayOutPrintPage(const Rect& pageRect) const;
    virtual int16_t CountPrintPages(const Rect& pageRect) const;
    virtual void DrawPrintPage(CPGraphicEnv& env, CPPrintPage* page, const Rect& pageRect);
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // --- What the display gives
    // The split between the two lists (not owned; null when none): opening
    // places its divider as the settings keep it, closing stores it.
    void SetListsSplit(CPSplitView* split) { fSplit = split; }
    virtual CPMenuButton* GetCardPopUp() = 0;
    virtual CPMenuButton* GetColorPopUp() = 0;

    // --- The standard list's owner
    void GetSortKeys(uint8_t& primary, uint8_t& primaryAscending, uint8_t& secondary,
                     uint8_t& secondaryAscending) const override;
    void SortLines(uint8_t primary, uint8_t primaryAscending, uint8_t secondary, uint8_t secondaryAscending) override;
    CPResourceSet* GetGroupColumnsSet() override;
    CPResourceSet* GetCompteColumnsSet() override;
    StringPtr GetCurrencyName(StringPtr out) override;
    int16_t GetDecimals() const override { return QLMCompteTelBase::GetDecimals(); }
    bool UsesThousandsSeparator() const override;
    bool GetColor(int16_t colorId, RGBColor& out) const override;

    // The line list's own edits, through the base, with the views told.
    int32_t RemoveTelLine(const QLMInternetDataItem& item);
    int32_t RestoreTelLine(int32_t position);
    // The shown line at a 1-based index removed; its all-lines index.
    int32_t RemoveShownLine(int32_t shownIndex);
    int32_t SetMarkedAdded(int32_t position, bool value);
    void NotifyLinesChanged();

    // The group document that keeps the statements folders; null without one.
    virtual QLMUserPreferences* GetGroupDocument() const;

private:
    void ReadHeaderLayout(CPListHeader& header, ResID id);
    void WriteHeaderLayout(CPListHeader& header, ResID id, const char* name);
    void PostTelAction(std::unique_ptr<CPAction> action);
    void PostDaterAction();
    void InsertRow(const QLMStdListData& row);
    void RemoveRow(uint32_t dataId);
    void SortRows();
    void ReloadCandidates();
    void NotifyRowsChanged();
    bool ReadDebitLine(QLMInternetDataItem& out, int32_t& position) const;
    void ToggleLineFlag(bool markedAdded);
    void ShowSelectedOperationInList();
    void EditSelectedOperation();
    void ImportBalanceFile();
    void OpenPrefsPage(int16_t page);
    bool FindChequeMode(int32_t number, ResID& outMode);

    CPSplitView* fSplit = nullptr;
    QLMInternetSoldesView* fPrintBalances = nullptr;
    CPListWithHeaderView* fPrintLines = nullptr;
    std::unique_ptr<QLMInternetDataHeader> fDataHeader;
    std::unique_ptr<QLMInternetOpHeader> fOpHeader;
    uint16_t fListFont = 0;
    uint16_t fListFontSize = 12;
    std::vector<QLMStdListData> fRows;
    QLMStdListSort fSort;
    std::vector<int32_t> fSelectedLineIds;
    std::vector<QLMStdListData> fSelectedRows;
    double fOutstandingTotal = 0;
    double fPointedSum = 0;
    CPDate fDebitDate = 0;
    int32_t fDebitId = 0;
    int32_t fLineBeforeOutstanding = 0; // line id, 0 for none
    // The edit action's navigation answer, which it keeps a reference to.
    int16_t fNavigation = 0;
    bool fOpen = false;
    bool fLoading = false;
};
