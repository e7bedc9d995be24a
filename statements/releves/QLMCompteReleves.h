// The statements module of an account: its bank statements rebuilt from the
// cleared operations, and one PDF file per statement number.
//
// Every cleared, real operation gives one entry (reconciliation date,
// statement number, amount, mode), kept sorted by day, then number, then
// amount. A statement is a run of consecutive entries that carry the same
// number: a number that comes back after another one starts a second
// statement of that number, opening on the closing balance of the one
// before. Operations of a payment mode marked for separate statements count
// in their statement and, besides, in their mode's total. The statements
// are derived data, rebuilt lazily after any change marks them dirty;
// nothing is stored but the display currency.
//
// A PDF statement is "<number>.pdf" in the account's "Relevés PDF" folder.
// A number that is no plain file name (empty, ".", "..", "/", a control
// character) has no file; a file is never written over by an attach or a
// renaming.
#pragma once

#include "account/QLMCompteAction.h"
#include "account/QLMCompteModule.h"
#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "records/CPKeptRecord_T.h"
#include "records/CategorieRecords.h"
#include "storage/CPSubResourceSet.h"

#include <memory>
#include <vector>

class CPMenuButton;
class QLMCompteRelevesTable;
class QLMCompteRelevesColumns;
class QLMCompteRelevesRows;
class QLMCompteRelevesTopLeft;
class QLMDetailFilter;

// A statement number holds at most 5 bytes, as the operation's field.
constexpr size_t kQLMReleveNumberBytes = 5;

struct QLMReleveOpItem {
    CPDate datePointe = 0;
    Str255 releve = {0};
    double montant = 0.0;
    ResID mode = 0;
};

struct QLMReleveItem {
    Str255 releve = {0};
    CPDate firstDate = 0;
    CPDate lastDate = 0;
    double opening = 0.0;
    double closing = 0.0;
    double debits = 0.0;
    double credits = 0.0;
    int32_t count = 0;
};

struct QLMReleveSepareItem {
    int32_t releve = 0; // 1-based position of the statement
    ResID mode = 0;
    double total = 0.0;
};

// The payment modes of the account whose operations get statements of their own.
class QLMCompteRelevesSeparesModes : public CPSubResourceSet_T<Mode> {
public:
    explicit QLMCompteRelevesSeparesModes(CPResourceSet* modes) : CPSubResourceSet_T<Mode>(modes) {}
    bool IsMemberRecord(ConstStringPtr, const Mode& mode) override { return mode.Get(Mode::releveSepare) != 0; }
};

class QLMCompteReleves : public QLMCompteModule {
public:
    static constexpr int16_t kModuleId = 1019;

    // main: the module is the account's statements module.
    QLMCompteReleves(QLMCompte& compte, bool main);
    ~QLMCompteReleves() override;

    virtual void OpenModule(CPWindow* window);
    virtual int32_t CountReleves();
    virtual bool GetReleve(int32_t position, QLMReleveItem& out);
    virtual int16_t CountSeparateModes();
    virtual StringPtr GetSeparateModeName(int16_t position, StringPtr out);
    virtual ResID GetSeparateModeId(int16_t position);
    virtual bool GetSeparateModeTotal(int32_t releve, int16_t mode, QLMReleveSepareItem& out);
    virtual void AddClearedOperation(const Operation& op);
    virtual void RemoveClearedOperation(const Operation& op);
    virtual bool AttachPDF(const QLMReleveItem& releve, const CPFileSpec& source);
    virtual bool GetPDFFile(const QLMReleveItem& releve, CPFileSpec& out);
    virtual bool HasPDF(const QLMReleveItem& releve);
    virtual void OpenPDF(const QLMReleveItem& releve);
    virtual void RevealPDF(const QLMReleveItem& releve);
    virtual bool RenamePDF(const QLMReleveItem& releve, ConstStringPtr number);
    virtual bool DeletePDF(const QLMReleveItem& releve);
    // The display's pop-ups; none here.
    virtual CPMenuButton* GetCurrencyPopUp() { return nullptr; }
    virtual DeviseCode ReadCurrencyPopUp();
    virtual void RefreshCurrencyPopUp();
    virtual CPMenuButton* GetPDFPopUp() { return nullptr; }
    virtual int16_t ReadPDFPopUp();
    virtual void SelectionChanged() {}
    virtual void OpenPDFFolder();
    virtual void ChoosePDFAction(int16_t item);
    virtual void AskAttachPDF();
    virtual void RevealSelectedPDF();
    virtual void OpenSelectedPDF();
    virtual void DeleteSelectedPDF();
    virtual void ShowModesSettings();
    // The 1-based statement that the table view's selection names; the display
    // reads its view's orientation and selection. None here.
    virtual bool GetSelectedReleve(int32_t& out);
    virtual bool CanRenameReleve();

    void RebuildReleves();
    bool IsDirty() const { return fDirty; }
    // The statements rebuilt when needed, and how many times they were: a
    // reader that kept one knows it from this count, whoever rebuilt them.
    uint32_t GetRelevesBuild()
    {
        RebuildReleves();
        return fBuild;
    }
    void SetDirty() { fDirty = true; }
    // Prompts for the selected statement's new number and posts the renumbering.
    void RenameSelectedReleve();
    // The file name of a statement number, "" when the number is no plain file name.
    static std::string PDFName(std::string_view number);

    QLMCompteRelevesTable& GetTable() { return *fTable; }
    QLMCompteRelevesColumns& GetColumnHeader() { return *fColumns; }
    QLMCompteRelevesRows& GetRowHeader() { return *fRows; }
    QLMCompteRelevesTopLeft& GetTopLeft() { return *fTopLeft; }
    QLMCompteRelevesSeparesModes& GetSeparateModes() { return *fModes; }

    void SetCurrency(DeviseCode code) override;
    OSType GetElementCode() const override { return CPFourCC("eRel"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void LoadOperations() override;
    void ClearOperations() override;
    void OperationAdded(uint32_t id, const Operation& op) override;
    void OperationChanged(uint32_t id, const Operation& previous, const Operation& op) override;
    void OperationDeleted(uint32_t id, const Operation& op) override;

private:
    static QLMReleveOpItem EntryOf(const Operation& op);
    bool PDFFolder(CPFileSpec& out, bool create);

    std::unique_ptr<QLMCompteRelevesSeparesModes> fModes;
    CPKeptRecord_T<QLMCompteRelevesPrefs> fKept; // the account's record as the statements read it
    bool fMain;
    std::vector<QLMReleveOpItem> fEntries;
    std::vector<QLMReleveItem> fReleves;
    std::vector<QLMReleveSepareItem> fModeTotals;
    bool fDirty = true;
    uint32_t fBuild = 0;
    std::unique_ptr<QLMCompteRelevesTable> fTable;
    std::unique_ptr<QLMCompteRelevesTopLeft> fTopLeft;
    std::unique_ptr<QLMCompteRelevesColumns> fColumns;
    std::unique_ptr<QLMCompteRelevesRows> fRows;
};

// Renumbers one statement: its operations and its PDF file. Undo gives both
// back their former number; Redo replays the operation changes.
class QLMCompteRelevesSetAction : public QLMCompteAction {
public:
    QLMCompteRelevesSetAction(QLMCompteReleves& module, const QLMReleveItem& releve, ConstStringPtr number);
    bool Undo() override;

protected:
    bool DoChanges() override;

private:
    QLMCompteReleves& fModule;
    QLMReleveItem fReleve;
    Str255 fOther = {0};
};
