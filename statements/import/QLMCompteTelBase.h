// The window-free part of an account's downloaded statements: the list file
// beside the account and its image in memory (all lines, the shown lines,
// the ids to mark done at the next reading), the card sub-sets of the
// account's modes, the settings kept through the account, the import of a
// statement file, and the matching of lines with operations. The
// reconciliation module derives from it and adds its window.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPFilePath.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "statements/import/QLMInternetDataItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPStream;
struct CPComptaReleveItem;
class QLM3Compte;
class QLMCartesResourceSet;
class QLMCartesSepareesResourceSet;
struct Mode;

// 'INTE' messages of the module.
inline constexpr OSType kQLMInternetMessage = 0x494E5445;
inline constexpr int32_t kQLMInternetBalanceStored = 2;

class QLMCompteTelBase : public CPBroadcaster {
public:
    enum class Outstanding : uint8_t { kNone, kConsulting, kPointing };

    explicit QLMCompteTelBase(QLM3Compte& compte);
    ~QLMCompteTelBase() override;
    QLMCompteTelBase(const QLMCompteTelBase&) = delete;
    QLMCompteTelBase& operator=(const QLMCompteTelBase&) = delete;

    QLM3Compte& GetCompte() const { return fCompte; }
    void GetListFileSpec(CPFileSpec& out) const;

    // --- Settings through the account
    void ReadInternetPrefs(QLMCompteInternetPrefs& out) const;
    void WriteInternetPrefs(const QLMCompteInternetPrefs& prefs);
    void SetInternetBalance(CPDate date, double amount);
    // Asks for the balance read on the bank's site until a number is typed
    // or the question is cancelled; a number is stored dated today.
    void AskInternetBalance();
    int16_t GetDecimals() const;

    // --- Outstanding card mode
    Outstanding GetOutstanding() const { return fOutstanding; }
    void SetOutstanding(Outstanding mode) { fOutstanding = mode; }
    bool IsInOutstandingMode() const { return fOutstanding != Outstanding::kNone; }
    // The card whose outstanding payments are consulted: the settings' card
    // when it is a card mode, else the first card mode; 0 when none.
    virtual ResID GetOutstandingCard();
    bool GetOutstandingCardNumber(StringPtr out);
    QLMCartesResourceSet& GetCartes() const { return *fCartes; }
    QLMCartesSepareesResourceSet& GetCartesSeparees() const { return *fCartesSeparees; }
    bool FindCardModeByNumber(ConstStringPtr number, Mode& out, ResID& id);

    // --- The list
    void LoadList(const CPFileSpec& listFile);
    void ReadList(CPStream& stream);
    void RewriteListFile(const CPFileSpec& listFile);
    // The new content of the list file from its present one; false, with
    // out unchanged, when a line is broken (the file is then left as it is).
    bool RewriteList(CPStream& stream, std::string& out);
    void BuildShownLines();
    // The order of the shown lines: two keys (1 date, 2 reference, 3 label, 4
    // to 6 amount; any other compares as equal) with their directions, then
    // the line id. Setting them sorts the shown lines again.
    struct LineSort {
        int16_t key1 = 0;
        uint8_t ascending1 = 1;
        int16_t key2 = 0;
        uint8_t ascending2 = 1;
    };
    const LineSort& GetLineSort() const { return fLineSort; }
    void SetLineSort(const LineSort& sort);
    // Negative when a goes before b in the shown lines.
    int CompareShownLines(const QLMInternetDataItem& a, const QLMInternetDataItem& b) const;
    const std::vector<QLMInternetDataItem>& GetLines() const { return fLines; }
    QLMShownLines GetShownLines() const { return QLMShownLines(fLines, fShown); }
    const std::vector<int32_t>& GetPendingIds() const { return fPending; }
    int32_t CountShownLines() const { return int32_t(fShown.size()); }
    bool GetShownLine(int32_t index, QLMInternetDataItem& out) const;
    // Position in all lines (1-based; 0 when absent).
    int32_t RemoveLine(const QLMInternetDataItem& item);
    int32_t RestoreLine(int32_t position);
    int32_t SetNoMatchById(const QLMInternetDataItem& item, bool value);
    int32_t SetMarkedAddedById(const QLMInternetDataItem& item, bool value);
    // The given shown lines (1-based), or all of them when none is given.
    void SwapDebitsAndCredits(const std::vector<int32_t>& shownIndexes);
    // Into all lines; the shown lines follow only at the next BuildShownLines.
    void InsertLine(QLMInternetDataItem item);
    // While a file's lines are read in bulk, InsertLine appends them and they are put in
    // order once at the end: one insertion in place each moves the whole tail every time.
    class LineBatch {
    public:
        explicit LineBatch(QLMCompteTelBase& module);
        ~LineBatch();
        LineBatch(const LineBatch&) = delete;
        LineBatch& operator=(const LineBatch&) = delete;

    private:
        QLMCompteTelBase& fModule;
        bool fOuter;
    };
    // The 1-based position in all lines of the line of that id; 0 when absent.
    int32_t FindLinePosition(int32_t id) const;
    // A line's amount (shown copy included), or its done flag, written at the next rewrite.
    void SetLineAmount(int32_t position, double amount);
    void SetLineDone(int32_t position);

    // Appends the item as a line at the end of the list's stream; its id
    // becomes the line's position.
    void AppendListLine(CPStream& list, QLMInternetDataItem& item) const;
    // The items of the account's web script: balances, operations and card lines.
    void AppendScriptLines(CPStream& list, const std::vector<CPComptaReleveItem>& items);
    void ImportScriptLines(const CPFileSpec& listFile, const std::vector<CPComptaReleveItem>& items);

    // --- Card lines
    bool IsNewCardLine(const QLMInternetDataItem& item) const;
    void DiscardCardLines(ConstStringPtr cardNumber);

    // --- Import of one statement file (the list file, the file to read).
    // Interactive, a file no layout knows is said so with what the reading
    // knows, and lines the last import's date passed over are counted.
    bool ImportFile(const CPFileSpec& listFile, const CPFileSpec& statementFile, bool monthFirstDefault,
                    bool interactive);

    // The seven-digit piece number of a label.
    static bool FindChequeNumber(ConstStringPtr text, StringPtr out);
    // The order of the layout whose detector recognises the file first, as
    // the import asks them; 0: none (the file is read as QIF). The bytes
    // form reads the named file's bytes given; with readAll the layout's
    // reader then reads the header and every line, raising as the import does
    // (QIF and OFX are only detected).
    static int16_t RecognisedLayout(const CPFileSpec& statementFile);
    static int16_t RecognisedLayout(const std::string& bytes, const CPFileSpec& statementFile, bool readAll);

private:
    struct State;
    State SaveState() const;
    void RestoreState(const State& state);
    // Marks done the lines whose ids wait, so that a rewrite drops them.
    void ApplyPendingIds();
    void SortShownLines();
    // What a reading came to, beside whether a layout recognised the file.
    struct ImportOutcome {
        bool readSomething = false;
        // No layout knew the file, nor is it a QIF: nothing was read.
        bool unknown = false;
        int32_t passedOver = 0;
        CPDate filterDate = 0;
    };
    bool ImportFileUnguarded(const CPFileSpec& listFile, const CPFileSpec& statementFile, bool monthFirstDefault,
                             bool interactive, ImportOutcome& outcome);
    void SayImportOutcome(const CPFileSpec& statementFile, bool recognised, const ImportOutcome& outcome);
    int32_t SetFlagById(const QLMInternetDataItem& item, uint8_t QLMInternetDataItem::*flag, bool value);
    // Puts the lines appended from `settled` on in their place among the first ones.
    void SettleLines(size_t settled);

    QLM3Compte& fCompte;
    std::unique_ptr<QLMCartesResourceSet> fCartes;
    std::unique_ptr<QLMCartesSepareesResourceSet> fCartesSeparees;
    std::vector<QLMInternetDataItem> fLines; // by date, then id
    std::vector<int32_t> fShown; // 0-based positions in fLines, in the shown order
    std::vector<int32_t> fPending;
    // Inside a LineBatch: the lines before this count are in order, the rest as they came.
    std::optional<size_t> fBatchFrom;
    Outstanding fOutstanding = Outstanding::kNone;
    LineSort fLineSort;
};

// Texts written into the list file: TAB, CR and LF become blanks.
std::string QLMListFieldText(ConstStringPtr text);
