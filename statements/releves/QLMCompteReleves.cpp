/*
 * Groups an account's cleared operations into bank statements with running balances, and keeps a
 * PDF for each under its number. Operation messages maintain a sorted list of entries and mark the
 * results stale; the statements and their totals by mode are rebuilt from that list only when
 * someone next asks for them. Statements are addressed by position, counted from 1, and a position
 * can change with any rebuild. Commands act on the selected statement, and renumbering goes
 * through an undoable action that changes both the operations and the PDF's name.
 */
#include "statements/releves/QLMCompteReleves.h"

#include "account/QLMCompteMessages.h"
#include "account/QLMCompteServices.h"
#include "account/QLMDocTemplateChooser.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "statements/releves/QLMCompteRelevesTable.h"
#include "ui/tables/CPTableHeader.h"

#include <algorithm>

namespace {
enum : CPCommandID {
    kRelevesRenameCommand = 3801, kRelevesModesCommand = 3802, kRelevesPDFPopUpCommand = 3803, kRelevesAttachCommand = 3804,
    kRelevesRevealCommand = 3805, kRelevesOpenCommand = 3806, kRelevesDeleteCommand = 3807, kRelevesFolderCommand = 3808,
    kRelevesCurrencyCommand = 9200, kRelevesViewCommand = 1103,
};
constexpr int16_t kRelevesList = 440;
constexpr int16_t kRelevesUnknown = 1;
constexpr int16_t kRelevesWindowList = 360;
constexpr int16_t kRelevesWindowItem = 15;
constexpr int16_t kRelevesPromptList = 353;
constexpr int16_t kRelevesRenamePrompt = 84;
constexpr int16_t kRelevesModesTab = 7;
// The operation status that puts an operation on a statement.
constexpr uint8_t kRelevesCleared = 2;

// Adding, changing and deleting all use this one test, so an entry is looked for on removal
// exactly when the operation would have been given one.
bool IsReleveCounted(const Operation& op) { return op.Get(Operation::status) == kRelevesCleared && op.Get(Operation::fictive) == 0; }

// Day, then number, then amount.
int CompareReleveEntries(const QLMReleveOpItem& a, const QLMReleveOpItem& b)
{
    // The day has to come first: the rebuild walks the entries in this order to carry the balance
    // forward and to take each statement's first and last dates.
    if (const int32_t day = CPCompareDays(a.datePointe, b.datePointe))
        return day < 0 ? -1 : 1;
    if (const int number = CPComparePStrings(a.releve, b.releve))
        return number < 0 ? -1 : 1;
    if (a.montant != b.montant)
        return a.montant < b.montant ? -1 : 1;
    return 0;
}

// The cut keeps a number within the bytes allowed for it. PDFName cuts at the same length, so a
// statement and its file agree on the name.
void CopyReleveNumber(StringPtr out, std::string_view number)
{
    CPSetPString(out, number.substr(0, kQLMReleveNumberBytes));
}
} // namespace

QLMCompteReleves::QLMCompteReleves(QLMCompte& compte, bool main)
    : QLMCompteModule(compte, kModuleId),
      fModes(std::make_unique<QLMCompteRelevesSeparesModes>(compte.GetModesSet())), fMain(main)
{
    // The table comes first because the three header parts below are built on it.
    fTable = std::make_unique<QLMCompteRelevesTable>(compte, *this);
    fTopLeft = std::make_unique<QLMCompteRelevesTopLeft>(fTable.get());
    fColumns = std::make_unique<QLMCompteRelevesColumns>(*fTable, *this);
    fRows = std::make_unique<QLMCompteRelevesRows>(*fTable, *this);
    // Only the main module takes the account's slot; the destructor frees it under the same
    // condition.
    if (fMain)
        compte.SetModuleSlot(QLMCompteModuleSlot::kReleves, this);
    QLMCompteRelevesPrefs prefs;
    // Defaults go in first, so the fields hold a value even where the account's record fills none.
    InitQLMCompteRelevesPrefs(prefs);
    compte.GetRelevesPrefs(prefs);
    fKept.Take(prefs);
    // The base version is called by name because this class's own SetCurrency also refreshes the
    // pop-up.
    QLMModule::SetCurrency(prefs.Get(QLMCompteRelevesPrefs::devise));
    fModes->AddListener(this);
}

QLMCompteReleves::~QLMCompteReleves()
{
    QLMCompte& compte = GetCompte();
    // A module that is not the main one leaves the stored settings and the slot alone. The
    // currency is the only setting updated here; the others go back as fKept gives them.
    if (fMain) {
        QLMCompteRelevesPrefs prefs = fKept.Read();
        prefs.Set(QLMCompteRelevesPrefs::devise, GetDisplayCurrency());
        fKept.WriteBack(compte, &QLMCompte::GetRelevesPrefs, &QLMCompte::SetRelevesPrefs, prefs);
        compte.SetModuleSlot(QLMCompteModuleSlot::kReleves, nullptr);
    }
    // Listening stops before the parts go, since ListenToMessage uses the table, the columns and
    // the rows. The table is released last, as the others were built on it.
    fModes->RemoveListener(this);
    fRows.reset();
    fColumns.reset();
    fTopLeft.reset();
    fTable.reset();
}

void QLMCompteReleves::OpenModule(CPWindow* window)
{
    Open(window);
    LoadOperations();
    // Without a window from the caller the module has one of its own, and only that one gets this
    // title.
    if (!window)
        TitleOwnWindow(kRelevesWindowItem);
}

// Used for adding and removing alike, so the number is cut the same way both times and the entry
// can be found again.
QLMReleveOpItem QLMCompteReleves::EntryOf(const Operation& op)
{
    QLMReleveOpItem entry;
    entry.datePointe = op.Get(Operation::datePointe);
    CopyReleveNumber(entry.releve, op.TextView(Operation::releve));
    entry.montant = op.Get(Operation::montant);
    entry.mode = op.Get(Operation::mode);
    return entry;
}

void QLMCompteReleves::AddClearedOperation(const Operation& op)
{
    const QLMReleveOpItem entry = EntryOf(op);
    // Inserting after any equal entries keeps the list sorted without a new sort.
    const auto at = std::upper_bound(fEntries.begin(), fEntries.end(), entry,
                                     [](const QLMReleveOpItem& a, const QLMReleveOpItem& b) { return CompareReleveEntries(a, b) < 0; });
    fEntries.insert(at, entry);
    fDirty = true;
}

void QLMCompteReleves::RemoveClearedOperation(const Operation& op)
{
    const QLMReleveOpItem entry = EntryOf(op);
    const auto at = std::lower_bound(fEntries.begin(), fEntries.end(), entry,
                                     [](const QLMReleveOpItem& a, const QLMReleveOpItem& b) { return CompareReleveEntries(a, b) < 0; });
    // lower_bound gives the first entry that is not smaller, which may be a different one, hence
    // the second comparison. When nothing equal is there, the list and the built statements stay
    // as they are.
    if (at == fEntries.end() || CompareReleveEntries(*at, entry) != 0)
        return;
    fEntries.erase(at);
    fDirty = true;
}

// Each statement opens at the closing balance of the one before, and the first at the report's
// pointe amount. From 100, entries of -30 and +50 give a closing of 120, debits of 30, credits of
// 50 and a count of 2; the next statement opens at 120. Debits are kept as positive amounts.
void QLMCompteReleves::RebuildReleves()
{
    if (!fDirty)
        return;
    fReleves.clear();
    fModeTotals.clear();
    MontantSet report;
    GetCompte().GetReport(report);
    const double initial = report.pointe;
    // With no entry there is still one statement, with a name from the string list and equal
    // opening and closing balances, so the count is never 0 after a rebuild.
    if (fEntries.empty()) {
        QLMReleveItem none;
        GetAppListString(kRelevesList, kRelevesUnknown, none.releve);
        none.opening = none.closing = initial;
        fReleves.push_back(none);
    }
    // Only the last statement is compared, so a number that returns after another one starts a new
    // statement: 5, 6, 5 in day order makes three.
    for (const QLMReleveOpItem& entry : fEntries) {
        const double debit = entry.montant < 0 ? -entry.montant : 0.0;
        const double credit = entry.montant > 0 ? entry.montant : 0.0;
        // Case counts: "a" and "A" are two statements.
        if (fReleves.empty() || CPPStringView(fReleves.back().releve) != CPPStringView(entry.releve)) {
            QLMReleveItem releve;
            CPCopyPString(entry.releve, releve.releve);
            releve.firstDate = releve.lastDate = entry.datePointe;
            releve.opening = fReleves.empty() ? initial : fReleves.back().closing;
            releve.closing = releve.opening + entry.montant;
            releve.debits = debit;
            releve.credits = credit;
            releve.count = 1;
            fReleves.push_back(releve);
        } else {
            QLMReleveItem& releve = fReleves.back();
            // Entries come in day order, so the latest one read always carries the last date.
            releve.lastDate = entry.datePointe;
            releve.closing += entry.montant;
            releve.debits += debit;
            releve.credits += credit;
            ++releve.count;
        }
        // The amount is already in the statement's own totals; only the separate total is left
        // out, for an entry without a mode or with one outside the set.
        if (entry.mode == 0 || !fModes->HasResource(entry.mode))
            continue;
        // The current statement is the last one, so the size of the list is its position counted
        // from 1.
        const int32_t position = int32_t(fReleves.size());
        const auto at = std::find_if(fModeTotals.begin(), fModeTotals.end(), [&](const QLMReleveSepareItem& item) {
            return item.releve == position && item.mode == entry.mode;
        });
        if (at != fModeTotals.end()) {
            at->total += entry.montant;
            continue;
        }
        // Totals stay ordered by statement, then by mode.
        const auto place = std::find_if(fModeTotals.begin(), fModeTotals.end(), [&](const QLMReleveSepareItem& item) {
            return item.releve > position || (item.releve == position && item.mode > entry.mode);
        });
        fModeTotals.insert(place, QLMReleveSepareItem{position, entry.mode, entry.montant});
    }
    // Cleared only once everything is built. fBuild counts the rebuilds really done; a call that
    // returns early leaves it alone.
    fDirty = false;
    ++fBuild;
}

int32_t QLMCompteReleves::CountReleves()
{
    RebuildReleves();
    return int32_t(fReleves.size());
}

// out is a copy, so it stays valid when a later change rebuilds the list.
bool QLMCompteReleves::GetReleve(int32_t position, QLMReleveItem& out)
{
    RebuildReleves();
    if (position < 1 || size_t(position) > fReleves.size())
        return false;
    out = fReleves[size_t(position - 1)];
    return true;
}

int16_t QLMCompteReleves::CountSeparateModes() { return fModes->CountResources(); }

StringPtr QLMCompteReleves::GetSeparateModeName(int16_t position, StringPtr out)
{
    return fModes->GetNameAtIndex(position, out);
}

ResID QLMCompteReleves::GetSeparateModeId(int16_t position) { return fModes->GetIdAtIndex(position); }

// mode is a position in the set, turned into the id under which totals are kept. False means that
// no operation of the mode is on the statement, which differs from a total of 0: +20 and -20 give
// true with 0.
bool QLMCompteReleves::GetSeparateModeTotal(int32_t releve, int16_t mode, QLMReleveSepareItem& out)
{
    RebuildReleves();
    const ResID id = GetSeparateModeId(mode);
    for (const QLMReleveSepareItem& item : fModeTotals) {
        if (item.releve == releve && item.mode == id) {
            out = item;
            return true;
        }
    }
    return false;
}

// ---- PDF statements

std::string QLMCompteReleves::PDFName(std::string_view number)
{
    // An empty result means that the number can't serve as a file name, and the callers then do
    // nothing. Number 12 gives 12.pdf.
    number = number.substr(0, kQLMReleveNumberBytes);
    if (number.empty() || number == "." || number == "..")
        return {};
    for (const char c : number) {
        // char may be signed, which would make accented Mac Roman bytes negative and so smaller
        // than 0x20; as unsigned values they pass.
        const auto byte = static_cast<unsigned char>(c);
        // A separator would turn the name into a path, so slash, colon and backslash are refused
        // along with control characters.
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == ':' || c == '\\')
            return {};
    }
    return CPMacRomanBytesToUTF8(number) + ".pdf";
}

// Looking for a file passes false, so merely showing statements creates no folder; attaching a PDF
// or opening the folder passes true.
bool QLMCompteReleves::PDFFolder(CPFileSpec& out, bool create) { return GetCompte().GetRelevesFolder(out, create); }

// True only when the file exists, so callers can use out without a check of their own.
bool QLMCompteReleves::GetPDFFile(const QLMReleveItem& releve, CPFileSpec& out)
{
    const std::string name = PDFName(CPPStringView(releve.releve));
    CPFileSpec folder;
    if (name.empty() || !PDFFolder(folder, false))
        return false;
    return CPMakeFileSpecInFolderUTF8(folder, name, out) && CPFileExists(out);
}

bool QLMCompteReleves::HasPDF(const QLMReleveItem& releve)
{
    CPFileSpec file;
    return GetPDFFile(releve, file);
}

bool QLMCompteReleves::AttachPDF(const QLMReleveItem& releve, const CPFileSpec& source)
{
    const std::string name = PDFName(CPPStringView(releve.releve));
    CPFileSpec folder;
    // The name is tested first: a number that can't be a file name doesn't cause the folder to be
    // created.
    if (name.empty() || !PDFFolder(folder, true))
        return false;
    fTable->ContentsChanged();
    Str255 fileName;
    CPUTF8StringToPString(name, fileName);
    return CPCopyFileToFolder(source, folder, fileName);
}

void QLMCompteReleves::OpenPDF(const QLMReleveItem& releve)
{
    CPFileSpec file;
    if (GetPDFFile(releve, file))
        QLMOpenDocumentOrSayWhere(file);
}

void QLMCompteReleves::RevealPDF(const QLMReleveItem& releve)
{
    CPFileSpec file;
    if (GetPDFFile(releve, file))
        QLMRevealOrSayWhere({&file, 1});
}

// Finds the file by the statement's present number and gives it the name made from the new one.
// False also covers a statement without a PDF.
bool QLMCompteReleves::RenamePDF(const QLMReleveItem& releve, ConstStringPtr number)
{
    CPFileSpec file;
    const std::string name = PDFName(CPPStringView(number));
    if (name.empty() || !GetPDFFile(releve, file))
        return false;
    Str255 fileName;
    CPUTF8StringToPString(name, fileName);
    // CPRenameFile never replaces a file of the new name.
    return CPRenameFile(file, fileName);
}

bool QLMCompteReleves::DeletePDF(const QLMReleveItem& releve)
{
    CPFileSpec file;
    if (!GetPDFFile(releve, file))
        return false;
    fTable->ContentsChanged();
    return CPDeleteFile(file);
}

void QLMCompteReleves::OpenPDFFolder()
{
    CPFileSpec folder;
    if (PDFFolder(folder, true))
        QLMOpenFolderOrSayWhere(folder);
}

void QLMCompteReleves::AskAttachPDF()
{
    int32_t position = 0;
    QLMReleveItem releve;
    // The order matters: the first call sets the position that the second one reads. The other
    // commands on the selected statement follow the same pattern.
    if (!GetSelectedReleve(position) || !GetReleve(position, releve))
        return;
    Str255 prompt;
    CPSetPString(prompt, "Choisir");
    const OSType types[] = {CPFourCC("PDF ")};
    CPFileSpec source;
    if (CPAskFileToSelect(prompt, nullptr, types, 1, source))
        AttachPDF(releve, source);
}

void QLMCompteReleves::RevealSelectedPDF()
{
    int32_t position = 0;
    QLMReleveItem releve;
    if (GetSelectedReleve(position) && GetReleve(position, releve))
        RevealPDF(releve);
}

void QLMCompteReleves::OpenSelectedPDF()
{
    int32_t position = 0;
    QLMReleveItem releve;
    if (GetSelectedReleve(position) && GetReleve(position, releve))
        OpenPDF(releve);
}

void QLMCompteReleves::DeleteSelectedPDF()
{
    int32_t position = 0;
    QLMReleveItem releve;
    if (GetSelectedReleve(position) && GetReleve(position, releve))
        DeletePDF(releve);
}

// Items count from 1 in the order attach, reveal, open, delete; any other value, such as the 0
// from ReadPDFPopUp, does nothing.
void QLMCompteReleves::ChoosePDFAction(int16_t item)
{
    switch (item) {
    case 1:
        AskAttachPDF();
        break;
    case 2:
        RevealSelectedPDF();
        break;
    case 3:
        OpenSelectedPDF();
        break;
    case 4:
        DeleteSelectedPDF();
        break;
    default:
        break;
    }
}

void QLMCompteReleves::ShowModesSettings()
{
    if (QLMCompteDialogs* dialogs = QLMGetCompteDialogs()) {
        int16_t tab = kRelevesModesTab;
        dialogs->RunPrefsDialog(GetCompte(), tab);
    }
}

DeviseCode QLMCompteReleves::ReadCurrencyPopUp() { return GetCurrencyOfPopUp(GetCurrencyPopUp()); }

void QLMCompteReleves::RefreshCurrencyPopUp()
{
    if (CPMenuButton* popUp = GetCurrencyPopUp())
        SelectCurrencyInPopUp(popUp, GetCurrency());
}

int16_t QLMCompteReleves::ReadPDFPopUp() { return 0; }

// With no selection to report, the commands that need a statement are disabled and do nothing when
// called.
bool QLMCompteReleves::GetSelectedReleve(int32_t&) { return false; }

bool QLMCompteReleves::CanRenameReleve()
{
    int32_t position = 0;
    return GetSelectedReleve(position);
}

void QLMCompteReleves::SetCurrency(DeviseCode code)
{
    // The currency is stored before the refresh, which reads it back through GetCurrency.
    QLMModule::SetCurrency(code);
    RefreshCurrencyPopUp();
}

// ---- Renumbering

void QLMCompteReleves::RenameSelectedReleve()
{
    int32_t position = 0;
    QLMReleveItem releve;
    if (!GetSelectedReleve(position) || !GetReleve(position, releve))
        return;
    Str255 answer;
    // The present number is offered as the answer; cancelling leaves before any action is made.
    CPCopyPString(releve.releve, answer);
    Str255 prompt;
    if (!CPAskText(GetAppListString(kRelevesPromptList, kRelevesRenamePrompt, prompt), answer))
        return;
    Str255 number;
    CopyReleveNumber(number, CPPStringView(answer));
    std::unique_ptr<CPAction> action = std::make_unique<QLMCompteRelevesSetAction>(*this, releve, number);
    GetUndoHandler().PostAction(action);
}

// fReleve describes the statement under its present number and fOther holds the number to change
// to. Each run of DoChanges or Undo exchanges the two, so both methods can rename from fReleve to
// fOther.
QLMCompteRelevesSetAction::QLMCompteRelevesSetAction(QLMCompteReleves& module, const QLMReleveItem& releve,
                                                     ConstStringPtr number)
    : QLMCompteAction(411, 2, 411, 1, module.GetCompte()), fModule(module), fReleve(releve)
{
    CopyReleveNumber(fOther, CPPStringView(number));
}

bool QLMCompteRelevesSetAction::DoChanges()
{
    QLMCompte& compte = GetCompte();
    QLMCompteChangesBracket bracket(compte);
    // The file comes first, while fReleve still has the number under which it is stored. Going
    // from 12 to 13 renames 12.pdf to 13.pdf.
    if (fModule.HasPDF(fReleve))
        fModule.RenamePDF(fReleve, fOther);
    // This is a view of fReleve's own bytes, so the exchange of numbers below has to wait until
    // the walk is over.
    const std::string_view number = CPPStringView(fReleve.releve);
    bool changed = false;
    Operation op;
    uint32_t position = 0;
    std::vector<std::pair<uint32_t, Operation>> targets;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        const CPDate cleared = op.Get(Operation::datePointe);
        // The number alone is not enough, as it may head several statements. If this one runs from
        // 3 to 20 January, an operation with the same number cleared on 5 March keeps it.
        if (op.TextView(Operation::releve) == number && op.Get(Operation::status) == kRelevesCleared &&
            fReleve.firstDate <= cleared && cleared <= fReleve.lastDate)
            targets.emplace_back(position, op);
    }
    // Changed after the walk: a change may move the operation in the account's order.
    for (auto& [id, target] : targets) {
        target.SetText(Operation::releve, CPPStringView(fOther));
        ChangeOperation(id, target, false);
        changed = true;
    }
    // After a change from 12 to 13, fReleve holds 13 and fOther 12, which is what Undo needs to
    // find 13.pdf and name it 12.pdf again.
    Str255 swap;
    CPCopyPString(fReleve.releve, swap);
    CPCopyPString(fOther, fReleve.releve);
    CPCopyPString(swap, fOther);
    return changed;
}

bool QLMCompteRelevesSetAction::Undo()
{
    // Only the file and the two numbers are put back here; the operations are left to the base
    // class. The second exchange makes the action ready for another DoChanges.
    if (fModule.HasPDF(fReleve))
        fModule.RenamePDF(fReleve, fOther);
    Str255 swap;
    CPCopyPString(fReleve.releve, swap);
    CPCopyPString(fOther, fReleve.releve);
    CPCopyPString(swap, fOther);
    return QLMCompteAction::Undo();
}

// ---- Operations, commands and messages

void QLMCompteReleves::LoadOperations()
{
    QLMCompteModule::LoadOperations();
    fTable->ContentsChanged();
}

void QLMCompteReleves::ClearOperations()
{
    fEntries.clear();
    fReleves.clear();
    fModeTotals.clear();
    // The emptied lists count as stale, so the next request builds the single statement that
    // stands for an account without entries.
    fDirty = true;
    QLMCompteModule::ClearOperations();
}

void QLMCompteReleves::OperationAdded(uint32_t id, const Operation& op)
{
    // The entries are brought up to date before the base class is told; changing and deleting keep
    // the same order.
    if (IsReleveCounted(op))
        AddClearedOperation(op);
    QLMCompteModule::OperationAdded(id, op);
}

void QLMCompteReleves::OperationChanged(uint32_t id, const Operation& previous, const Operation& op)
{
    // The two tests are independent, which covers every case: an operation just cleared is only
    // added, one no longer cleared is only removed, and one that stays cleared moves to the place
    // its new day, number or amount gives it.
    if (IsReleveCounted(previous))
        RemoveClearedOperation(previous);
    if (IsReleveCounted(op))
        AddClearedOperation(op);
    QLMCompteModule::OperationChanged(id, previous, op);
}

void QLMCompteReleves::OperationDeleted(uint32_t id, const Operation& op)
{
    // A fictive one has no entry: an equal entry of another operation stays.
    if (IsReleveCounted(op))
        RemoveClearedOperation(op);
    QLMCompteModule::OperationDeleted(id, op);
}

bool QLMCompteReleves::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    int32_t position = 0;
    QLMReleveItem releve;
    // Besides answering, this fills releve, which the PDF commands pass to HasPDF; the && there
    // guarantees it was filled first.
    const auto selected = [&] { return GetSelectedReleve(position) && GetReleve(position, releve); };
    marked = false;
    switch (command) {
    case kRelevesRenameCommand:
        enabled = CanRenameReleve();
        return true;
    case kRelevesModesCommand:
    case kRelevesFolderCommand:
    case kRelevesCurrencyCommand:
    case kRelevesViewCommand:
        enabled = true;
        return true;
    // A selection is enough here, because a PDF can be attached where none exists yet; the three
    // commands that follow need the file itself.
    case kRelevesPDFPopUpCommand:
    case kRelevesAttachCommand:
        enabled = selected();
        return true;
    case kRelevesRevealCommand:
    case kRelevesOpenCommand:
    case kRelevesDeleteCommand:
        enabled = selected() && HasPDF(releve);
        return true;
    default:
        return QLMCompteModule::GetCommandStatus(command, enabled, marked);
    }
}

// True means the command was handled, even if the user cancelled or nothing was selected; only
// commands unknown here go on to the base class.
bool QLMCompteReleves::DoCommand(CPCommandID command)
{
    switch (command) {
    case kRelevesRenameCommand:
        RenameSelectedReleve();
        return true;
    case kRelevesModesCommand:
        ShowModesSettings();
        return true;
    case kRelevesPDFPopUpCommand:
        ChoosePDFAction(ReadPDFPopUp());
        return true;
    case kRelevesAttachCommand:
        AskAttachPDF();
        return true;
    case kRelevesRevealCommand:
        RevealSelectedPDF();
        return true;
    case kRelevesOpenCommand:
        OpenSelectedPDF();
        return true;
    case kRelevesDeleteCommand:
        DeleteSelectedPDF();
        return true;
    case kRelevesFolderCommand:
        OpenPDFFolder();
        return true;
    case kRelevesCurrencyCommand:
        SetCurrency(ReadCurrencyPopUp());
        return true;
    case kRelevesViewCommand:
        return true;
    default:
        return QLMCompteModule::DoCommand(command);
    }
}

void QLMCompteReleves::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
    if (broadcaster == fModes.get() && code == kCPResourceMessage) {
        switch (subCode) {
        case kRsrcMsgRebuilt:
        case kRsrcMsgEndChanges:
        case kRsrcMsgAdded:
        case kRsrcMsgDeleted:
            // A mode that enters or leaves the set decides which entries get a separate total, so
            // the totals are stale too and not just the column headers.
            fDirty = true;
            fTable->HeaderChanged(fColumns.get());
            break;
        case kRsrcMsgWritten:
        case kRsrcMsgRenamed:
        case 11:
        case 12:
            // The set of modes is the same, so the totals still hold and only the headers are
            // redone.
            fTable->HeaderChanged(fColumns.get());
            break;
        default:
            break;
        }
        return;
    }
    if (broadcaster == &GetCompte() && code == kQLMCompteMessage) {
        // A single operation can create a statement or remove the last entry of one, so the row
        // headers are redone.
        if (subCode == kCpteOperationAdded || subCode == kCpteOperationChanged || subCode == kCpteOperationDeleted)
            fTable->HeaderChanged(fRows.get());
        else if (subCode == kCpteReportChanged)
            fTable->ContentsChanged();
    }
}
