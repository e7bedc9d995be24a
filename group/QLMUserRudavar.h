// The group's accounts list ("Liste des comptes"): the references of the
// group's accounts gathered in sections by the sort mode, each with its
// balances, card outstanding, internet balance and flags, then the line
// "Solde global". It carries the group's file commands: import, export,
// adding an account file, removing references, opening, closing and
// revealing the files, sending the balances.
//
// Invariants: the lines are section lines (id 0, a title) each followed by
// its account lines (id > 0), and one final line (id 0, empty title). The
// amounts of every line are computed once per rebuild or change of an
// account (PrepareLines), converted into the display currency and rounded
// to the group's decimals; a section and the final line add the rounded
// amounts of their account lines. A locked line (a closed account whose
// password the group cannot match) gives no amount, and a section or the
// final line over a locked line is locked too: no total leaks its amounts.
#pragma once

#include "group/QLMUserModule.h"
#include "records/CPKeptRecord_T.h"
#include "records/MontantSet.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserCompteRecords.h"

#include "core/CPBroadcastArray.h"
#include "core/CPFilePath.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CPMenuButton;
class QLMUserRudavarHeader;
class QLMUserRudavarHeaderView;
class QLMUserRudavarDisplayView;
class QLMUserRudavarListView;
class QLMUserRudavarTopView;

// One line: a section's title or an account's id (258 bytes).
struct QLMUserRudavarItem {
    Str255 title = {0};
    int16_t compteId = 0;
};
static_assert(sizeof(QLMUserRudavarItem) == 258);

// The values of one line, as the list draws them.
struct QLMUserRudavarLine {
    MontantSet balances; // cumulative: pointe in-bank, engage real, prevu final
    double encours = 0;
    double internet = 0;
    DeviseCode devise;
    CPDate historique = 0;
    CPDate lockDate = 0;
    bool locked = false;
    bool open = false;
    UserCompte record{};
};

// 'CPTS' 1: the list's font or size changed.
constexpr OSType kQLMRudavarListMessage = CPFourCC("CPTS");
constexpr int32_t kQLMRudavarListFontChanged = 1;

enum : CPCommandID {
    kRudavarImportCommand = 500,
    kRudavarExportCommand = 501,
    kRudavarAddExistingCommand = 2000,
    kRudavarInfosCommand = 2001,
    kRudavarRevealCommand = 2003,
    kRudavarOpenCommand = 2005,
    kRudavarCloseCommand = 2006,
    kRudavarRemoveCommand = 2007,
    kRudavarSendSoldesCommand = 2025,
    kRudavarListCommand = 2028,
    kRudavarShopOrdersCommand = 2031,
    kRudavarFirstSortCommand = 2200,
    kRudavarLastSortCommand = 2204,
    kRudavarSortMenuCommand = 3022,
    kRudavarActionsMenuCommand = 3023,
    kRudavarRepairCommand = 3032,
    kRudavarWindowsCommand = 9310,
};

class QLMUserRudavar : public QLMUserModule {
public:
    static constexpr int16_t kModuleId = 1014;
    static constexpr uint8_t kKind = 2;
    static constexpr uint8_t kDefaultSortMode = 1;
    static constexpr ResID kColumnsId = 10000;

    explicit QLMUserRudavar(QLMUserPreferences& group);
    ~QLMUserRudavar() override;

    // The module in the window (its own when none); the columns defined, the lines built.
    virtual void OpenRudavarWindow(CPWindow* window);
    virtual void SetSortMode(uint8_t mode);
    uint8_t GetSortMode() const;
    // The host's pop-ups; none here.
    virtual CPMenuButton* GetCurrencyMenu() { return nullptr; }
    virtual CPMenuButton* GetSortMenu() { return nullptr; }
    virtual CPMenuButton* GetActionsMenu() { return nullptr; }
    DeviseCode RunCurrencyMenu();
    void UpdateCurrencyMenu(DeviseCode code);
    // The sort and actions pop-ups' items, filled again with their marks.
    void FillSortMenu();
    void FillActionsMenu();

    void SetCurrency(DeviseCode code) override;
    DeviseCode GetCurrency() const override;
    OSType GetElementCode() const override { return CPFourCC("eGrp"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void ClearAccounts() override;
    void LoadAccounts() override;
    void AddAccount(QLMCompte& compte) override;
    void OnAccountOpened(QLMCompte& compte) override;
    void OnAccountClosed(QLMCompte& compte) override;
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // ---- The lines
    CPBroadcastArray_T<QLMUserRudavarItem>& GetLines() { return fLines; }
    const CPBroadcastArray_T<QLMUserRudavarItem>& GetLines() const { return fLines; }
    QLMUserRudavarItem Line(uint32_t line) const;
    // The section title of an account's record by the sort mode (256 bytes).
    StringPtr GetSectionTitle(const UserCompte& record, ResID devise, StringPtr out) const;
    // The values of every line computed again, and those of one line (1-based);
    // a line out of range gives empty values.
    void PrepareLines();
    const QLMUserRudavarLine& GetLineValues(uint32_t line);
    // 256 bytes: the text of a cell (column ids of the list's header).
    StringPtr GetCellText(uint32_t line, int16_t column, StringPtr out);

    // ---- The selection (1-based lines), the list view's when it exists.
    void GetSelectedLines(std::vector<uint32_t>& out) const;
    void SelectLines(const std::vector<uint32_t>& lines);
    bool HasSelectedAccount() const;

    // ---- Commands
    void ImportFile();
    void ImportFileSpec(const CPFileSpec& spec);
    void ExportGroup(uint16_t modifiers);
    void AddExistingAccount();
    void RemoveSelectedAccounts(bool ask);
    void OpenSelectedAccounts(bool repair);
    void CloseSelectedAccounts();
    void RevealSelectedFiles();
    void MergeSelectedAccountLists();
    void SendBalances();
    void CopyLines();
    // The flag of a column (7 to 15) inverted on every selected account line.
    void ToggleFlag(int16_t column);
    // The kind of a flag column for the group, 0 for another column.
    static uint8_t FlagKindOfColumn(int16_t column);

    // ---- Moving lines, dragging them out, dropping files (lines 1-based).
    // By the default order only, an account onto another account of its
    // section: the account takes that one's place in the group. False for any
    // other move, which changes nothing.
    bool MoveAccountLine(uint32_t line, uint32_t onto);
    // The lines as text, one a line: a section's title, an account's file name
    // without its extension; false when an account's file cannot be found (its
    // line is left out).
    bool GetDragText(const std::vector<uint32_t>& lines, std::string& out);
    // The account files join the group, another file or one the group already holds refused with a beep;
    // the number that joined. The group's lists are made again at each one, this module with them: nothing
    // of it is reached once the first joined.
    int AddDroppedFiles(const std::vector<CPFileSpec>& files);
    // The group's preferences on a page (the index of its name in list 604);
    // here the group's dialog on that page.
    virtual void OpenPreferencesPage(int16_t page);

    // ---- The list's appearance, kept with its columns; 'CPTS' 1 told.
    void SetListFont(int16_t font);
    void SetListFontSize(int16_t size);
    int16_t GetListFont() const { return fFont; }
    int16_t GetListFontSize() const { return fFontSize; }

    QLMUserRudavarHeader& GetHeader() const { return *fHeader; }
    void SetTopView(QLMUserRudavarTopView* view) { fTopView = view; }
    void SetHeaderView(QLMUserRudavarHeaderView* view) { fHeaderView = view; }
    void SetDisplayView(QLMUserRudavarDisplayView* view) { fDisplayView = view; }
    void SetListView(QLMUserRudavarListView* view) { fListView = view; }
    QLMUserRudavarListView* GetListView() const { return fListView; }
    QLMUserRudavarHeaderView* GetHeaderView() const { return fHeaderView; }

protected:
    bool FollowsOtherGroups() const override { return false; }

private:
    // The section line above a line (the line itself for a section), 0 for none.
    uint32_t SectionOf(uint32_t line) const;
    void Rebuild();
    // The preferences given to the group.
    void KeepPrefs();
    void ListenToCompte(QLMCompte& compte);
    void LoadOpenAccounts();
    // The values of one account line from the open account or the record.
    void ComputeAccountLine(ResID id, QLMUserRudavarLine& out);
    bool IsRecordLocked(const UserCompte& record) const;
    double Shown(DeviseCode devise, double amount) const;
    // The account ids of the selection, sections and the final line expanded.
    void SelectedAccountIds(std::vector<ResID>& out, bool expandSections) const;

    QLMUserRudavarTopView* fTopView = nullptr;
    std::unique_ptr<QLMUserRudavarHeader> fHeader;
    QLMUserRudavarHeaderView* fHeaderView = nullptr;
    QLMUserRudavarDisplayView* fDisplayView = nullptr;
    QLMUserRudavarListView* fListView = nullptr;
    CPBroadcastArray_T<QLMUserRudavarItem> fLines;
    QLMUserRudavarPrefs fPrefs;
    CPKeptRecord_T<QLMUserRudavarPrefs> fKept; // the group's record as the list last read or wrote it
    int16_t fFont = 0;
    int16_t fFontSize = 12;
    std::vector<QLMUserRudavarLine> fValues; // by line, 0-based
    bool fValuesValid = false;
    std::vector<uint32_t> fSelection; // without a list view
    std::vector<QLMCompte*> fListened;
    // Read once a rebuild: the records, until the set changes, and the open accounts by id.
    std::unordered_map<ResID, UserCompte> fRecords;
    bool fRecordsValid = false;
    std::unordered_map<ResID, QLMCompte*> fOpen;
    // Each open account's id in the group (0: not the group's), kept while it stays open.
    std::unordered_map<QLMCompte*, ResID> fIdOfOpen;
};

// The group's accounts list module while it exists, null otherwise.
QLMUserRudavar* QLMGetUserRudavar(const QLMUserPreferences& group);
