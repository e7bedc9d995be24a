/*
 * Pairs downloaded bank lines with the account's operations, held here as sorted rows, and keeps
 * the selection on both sides. Opening loads the operations, then the saved lines, then imports
 * waiting files; closing rewrites the line list and saves the sort and the divider. Changes to
 * operations arrive through the added, changed and deleted callbacks and are broadcast to the
 * views. Commands are looked up in one table that gives their enabling rule and what they perform.
 * An outstanding mode swaps both lists for those of one card, either to consult them or to point
 * them against a debit line.
 */
#include "statements/reconcile/QLMCompteTel.h"

#include "statements/reconcile/QLMReleveInternetAssistant.h"

#include "account/QLMCompteEditActions.h"
#include "account/QLMSmallNoteHandler.h"
#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPFilePanels.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "documents/QLMCompteModesSet.h"
#include "records/CategorieRecords.h"
#include "group/QLMUserPreferences.h"
#include "statements/reconcile/QLMCompteTelAction.h"
#include "statements/reconcile/QLMCompteTelCommandTable.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "statements/reconcile/QLMReleveInternetAssistant.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSplitView.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

constexpr int16_t kAlertList = 353;
enum : int16_t { kNoDebitLine = 15, kNotADebit = 16, kOnlyConsulting = 22 };
constexpr int16_t kTelTexts = 441;
enum : int16_t { kSecondTextSeparator = 2 };
// In bytes; MakeOperationFromLine and ApplyBankLabel both cut an operation's label to it.
constexpr int16_t kLabelLength = 99;
// Below this difference the pointed sum counts as equal to the debit, since sums of doubles seldom
// meet exactly: 0.1 + 0.2 already misses 0.3 by a tiny fraction.
constexpr double kSame = 0.0001;
// 365 days of 86400 seconds; the furthest back from the line's date that ApplyBankLabel accepts a
// date found in a label.
constexpr int64_t kYearSeconds = 31536000;
// The two headers' layouts among the account's list layouts.
constexpr ResType kLayoutsType = CPFourCC("HIER");
constexpr const char* kOperationsLayoutName = "Opérations internet (colonnes)";
constexpr const char* kLinesLayoutName = "Écritures internet (colonnes)";
// Colour modes of the pop-up's items 1 to 7.
constexpr int16_t kColorModes[] = {0, 1, 2, 3, 7, 8, 4};

// Not owned here. While it is null, OpenPrefsPage can only beep.
QLMCompteTelOpeners* gOpeners = nullptr;

bool SameRow(const QLMStdListData& a, const QLMStdListData& b) { return SameStdListLine(a, b); }

// Rows name their operation by its data id, which stays when the record moves.
uint32_t DataIdOf(const Operation& op) { return uint32_t(op.Get(Operation::header).Get(CompteDataHeader::dataID)); }

void CutText(std::string& text, size_t length)
{
    if (text.size() > length)
        text.resize(length);
}

} // namespace

// Hands back the former openers, so that a caller who replaces them for a while can put them back.
QLMCompteTelOpeners* QLMSetCompteTelOpeners(QLMCompteTelOpeners* openers)
{
    QLMCompteTelOpeners* previous = gOpeners;
    gOpeners = openers;
    return previous;
}

QLMCompteTel::QLMCompteTel(QLM3Compte& compte)
    : QLMCompteModule(compte, kModuleId), QLMCompteTelBase(compte)
{
    fSort.primary = 1;
    fSort.primaryAscending = 1;
    fSort.secondary = 1;
    fSort.secondaryAscending = 1;
    fDataHeader = std::make_unique<QLMInternetDataHeader>(*this);
    fOpHeader = std::make_unique<QLMInternetOpHeader>(*this);
    // The saved columns go into the headers before Refresh is called on them; a layout that could
    // not be read has been emptied by then.
    ReadHeaderLayout(*fDataHeader, kLinesLayoutId);
    ReadHeaderLayout(*fOpHeader, kOperationsLayoutId);
    fDataHeader->Refresh();
    fOpHeader->Refresh();
}

// No exception may leave a destructor, so closing runs inside a catch-all and the layout writers
// swallow their own failures. CloseModule returns at once when the module was already closed, so
// an explicit close beforehand does no harm.
QLMCompteTel::~QLMCompteTel()
{
    try {
        CloseModule();
    } catch (...) {
        // Closing keeps what it could write; the module goes anyway.
    }
    WriteHeaderLayout(*fDataHeader, kLinesLayoutId, kLinesLayoutName);
    WriteHeaderLayout(*fOpHeader, kOperationsLayoutId, kOperationsLayoutName);
}

void QLMCompteTel::ReadHeaderLayout(CPListHeader& header, ResID id)
{
    if (CPResourceSet* set = GetTelCompte().GetSetOfType(kLayoutsType)) {
        try {
            set->ReadArrayResource(id, header.GetItems());
        } catch (...) {
            header.GetItems().RemoveAllItems(); // an unreadable layout gives the table's columns
        }
    }
}

void QLMCompteTel::WriteHeaderLayout(CPListHeader& header, ResID id, const char* name)
{
    if (CPResourceSet* set = GetTelCompte().GetSetOfType(kLayoutsType)) {
        try {
            Str255 text;
            set->WriteArrayResource(id, CPUTF8StringToPString(name, text), header.GetItems());
        } catch (...) {
            // The module goes all the same.
        }
    }
}

// Null when the account has no group or its group is of another type; the methods that look for
// waiting statement, card and balance files then return without doing anything.
QLMUserPreferences* QLMCompteTel::GetGroupDocument() const
{
    return dynamic_cast<QLMUserPreferences*>(GetTelCompte().GetGroup());
}

// ---------------------------------------------------------------- life

void QLMCompteTel::OpenModule(CPWindow* window)
{
    // Read once at the start: the divider, the sort keys and the card applied further down all
    // come from this copy, so preferences written in between do not alter them.
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    QLMCompteModule::Open(window);
    if (!window)
        TitleOwnWindow(4);
    // From here on CloseModule has work to do; while this is false it returns at once.
    fOpen = true;
    LoadOperations();
    CPFileSpec list;
    GetListFileSpec(list);
    LoadList(list);
    BuildShownLines();
    ImportFiles();
    if (const int16_t divider = prefs.Get(QLMCompteInternetPrefs::dividerPos); fSplit && divider > 0)
        fSplit->SetDividerPosition(1, divider);
    SortLines(prefs.Get(QLMCompteInternetPrefs::classement1), prefs.Get(QLMCompteInternetPrefs::ascendant1),
              prefs.Get(QLMCompteInternetPrefs::classement2), prefs.Get(QLMCompteInternetPrefs::ascendant2));
    ResID card = prefs.Get(QLMCompteInternetPrefs::encoursMode);
    // A saved card that no longer exists falls back to the first one, or to 0 when there is none:
    // with cards 5 and 8 and a saved 7, card 5 is taken.
    if (card == 0 || !GetCartes().HasResource(card))
        card = GetCartes().CountResources() > 0 ? GetCartes().GetIdAtIndex(1) : 0;
    FillCardPopUp();
    // False: the card's files are not imported on opening, but when a card is chosen or an
    // outstanding mode is entered.
    SetOutstandingCard(card, false);
    // Undone in CloseModule. In between, ListenToMessage refills the card pop-up when the modes
    // change.
    if (CPResourceSet* modes = GetTelCompte().GetModesSet())
        modes->AddListener(this);
    NotifyLinesChanged();
    FindFirstMatch(false);
    RefreshColorPopUp();
}

void QLMCompteTel::CloseModule()
{
    if (!fOpen)
        return;
    // Pointing is left before the list is written, because leaving it marks the debit line done or
    // reduces its amount, and the file has to hold that result.
    if (IsPointingOutstanding())
        LeaveOutstanding();
    CPFileSpec list;
    GetListFileSpec(list);
    RewriteListFile(list);
    QLMCompteInternetPrefs prefs;
    // Read afresh and written back whole, so that only the sort and divider fields change and the
    // other settings keep their present values.
    ReadInternetPrefs(prefs);
    prefs.Set(QLMCompteInternetPrefs::classement1, fSort.primary);
    prefs.Set(QLMCompteInternetPrefs::ascendant1, fSort.primaryAscending);
    prefs.Set(QLMCompteInternetPrefs::classement2, fSort.secondary);
    prefs.Set(QLMCompteInternetPrefs::ascendant2, fSort.secondaryAscending);
    if (fSplit)
        prefs.Set(QLMCompteInternetPrefs::dividerPos, int16_t(fSplit->GetDividerPosition(1)));
    WriteInternetPrefs(prefs);
    if (CPResourceSet* modes = GetTelCompte().GetModesSet())
        modes->RemoveListener(this);
    fOpen = false;
}

// ---------------------------------------------------------------- candidate rows

bool QLMCompteTel::IsCandidateOperation(const Operation& op)
{
    // Status 2 is what MakeOperationFromLine gives an operation entered as cleared, which has
    // nothing left to match. Status 0 is let in only when the showPrevu preference asks for it.
    const uint8_t status = op.Get(Operation::status);
    if (status == 2)
        return false;
    if (status == 0) {
        QLMCompteInternetPrefs prefs;
        ReadInternetPrefs(prefs);
        if (!prefs.Get(QLMCompteInternetPrefs::showPrevu))
            return false;
    }
    const ResID mode = op.Get(Operation::mode);
    // While a card's outstanding is shown, only operations paid with that card are candidates. The
    // test for 0 keeps operations without a mode out when no card is chosen, where 0 would
    // otherwise equal 0.
    if (IsInOutstandingMode()) {
        QLMCompteInternetPrefs prefs;
        ReadInternetPrefs(prefs);
        return mode != 0 && mode == prefs.Get(QLMCompteInternetPrefs::encoursMode);
    }
    // In the normal mode, operations of separately kept cards are left out, since they are matched
    // against the card's own lines instead.
    return mode == 0 || !GetCartesSeparees().HasResource(mode);
}

// While fLoading is set, OperationAdded only appends and NotifyRowsChanged stays silent, so a full
// load costs one sort and one broadcast instead of one of each per operation.
void QLMCompteTel::LoadOperations()
{
    fLoading = true;
    try {
        QLMCompteModule::LoadOperations();
    } catch (...) {
        // The flag has to be cleared on failure too: left set, every later insertion would go
        // unsorted and unannounced. The rows that did arrive are sorted before the exception goes
        // on.
        fLoading = false;
        SortRows();
        throw;
    }
    fLoading = false;
    SortRows();
    NotifyRowsChanged();
}

// The remembered positions and the row selection go with the rows. The selected bank lines are
// kept, as they do not depend on the operations.
void QLMCompteTel::ClearOperations()
{
    fRows.clear();
    fRowPositions.clear();
    fSelectedRows.clear();
    QLMCompteModule::ClearOperations();
    NotifyRowsChanged();
}

// Needed whenever the outstanding mode or its card changes, because IsCandidateOperation depends
// on both and the rows keep the answer it gave when they were loaded.
void QLMCompteTel::ReloadCandidates()
{
    ClearOperations();
    LoadOperations();
}

void QLMCompteTel::OperationAdded(uint32_t id, const Operation& op)
{
    QLMCompteModule::OperationAdded(id, op);
    if (!IsCandidateOperation(op))
        return;
    QLMStdListData row;
    row.kind = 1;
    row.account = &GetTelCompte();
    row.operationId = DataIdOf(op);
    // A row names its operation by data id alone. The position is remembered beside it as a hint,
    // which PositionOfRow checks before relying on it.
    fRowPositions[row.operationId] = id;
    if (fLoading)
        fRows.push_back(row);
    else
        InsertRow(row);
}

// The old row goes whatever has changed, and a new one comes only if the operation is still a
// candidate: one that has just been cleared to status 2 drops out of the list. RemoveRow also
// takes the operation out of the selection, so a row that comes back is not selected.
void QLMCompteTel::OperationChanged(uint32_t id, const Operation& previous, const Operation& op)
{
    QLMCompteModule::OperationChanged(id, previous, op);
    RemoveRow(DataIdOf(previous));
    if (IsCandidateOperation(op)) {
        QLMStdListData row;
        row.kind = 1;
        row.account = &GetTelCompte();
        row.operationId = DataIdOf(op);
        fRowPositions[row.operationId] = id;
        InsertRow(row);
    }
}

void QLMCompteTel::OperationDeleted(uint32_t id, const Operation& op)
{
    QLMCompteModule::OperationDeleted(id, op);
    RemoveRow(DataIdOf(op));
}

void QLMCompteTel::InsertRow(const QLMStdListData& row)
{
    // After the rows it equals, as a search of its place would put it; the
    // sort reads the account once where each comparison of a search walks it.
    fRows.push_back(row);
    SortRows();
    NotifyRowsChanged();
}

void QLMCompteTel::RemoveRow(uint32_t dataId)
{
    // The remembered position goes even when the operation had no row. Nothing is broadcast in
    // that case.
    fRowPositions.erase(dataId);
    const auto gone = std::erase_if(fRows, [&](const QLMStdListData& r) {
        return r.kind == 1 && r.account == &GetTelCompte() && r.operationId == dataId;
    });
    if (gone == 0)
        return;
    // The selection holds copies of rows, so it has to be purged separately. Removing entries
    // keeps the others in order, hence no new sort.
    std::erase_if(fSelectedRows, [&](const QLMStdListData& r) { return r.kind == 1 && r.operationId == dataId; });
    NotifyRowsChanged();
}

void QLMCompteTel::SortRows() { SortStdListLines(fRows, fSort); }

// Gives the caller an operation in every case: a row out of range, or one whose operation is gone,
// yields the blank one made by InitOperation.
void QLMCompteTel::ReadRowOperation(int32_t row, Operation& out)
{
    if (!GetOperationOfRow(row, out))
        InitOperation(out);
}

// Rows count from 1 here, while fRows and the selection indexes count from 0: row 3 is fRows[2].
// False also when the row's operation can no longer be found.
bool QLMCompteTel::GetOperationOfRow(int32_t row, Operation& out)
{
    if (row < 1 || row > CountRows())
        return false;
    return PositionOfRow(fRows[size_t(row - 1)], &out) != 0;
}

// The operation's present position, or 0 when the account no longer has it. The remembered
// position is used only if the record read there still bears the row's data id; otherwise the
// account is searched and the new position remembered. The out parameter may be null and is
// written only on success.
uint32_t QLMCompteTel::PositionOfRow(const QLMStdListData& row, Operation* out)
{
    Operation op;
    // The position the row's operation was last seen at, checked, before a search of the account.
    if (const auto known = fRowPositions.find(row.operationId); known != fRowPositions.end()) {
        try {
            GetTelCompte().ReadOperation(known->second, op);
            if (uint32_t(DataIdOf(op)) == row.operationId) {
                if (out)
                    *out = op;
                return known->second;
            }
        } catch (...) {
            // Not an operation there any more: searched below.
        }
    }
    uint32_t position = 0;
    if (!GetTelCompte().FindOperation(int32_t(row.operationId), op, position))
        return 0;
    fRowPositions[row.operationId] = position;
    if (out)
        *out = op;
    return position;
}

bool QLMCompteTel::GetRowNote(int32_t row, std::string& text)
{
    // Emptied first, so that false goes with an empty text whichever way the lookup ends.
    text.clear();
    if (row < 1 || row > CountRows())
        return false;
    const QLMStdListData& data = fRows[size_t(row - 1)];
    const uint32_t position = PositionOfRow(data);
    if (position == 0)
        return false;
    QLMSmallNoteText note;
    QLMSmallNoteInfos infos;
    // A row of kind 2 stands for a sub-operation: its note is asked for by the parent operation's
    // position together with its own id, where a whole operation passes 0.
    const bool sub = data.kind == 2;
    if (!GetTelCompte().GetNote(sub ? kQLMNoteSousOperation : kQLMNoteOperation, position,
                                sub ? data.subOperationId : 0, note, infos))
        return false;
    text = note.text;
    return !text.empty();
}

void QLMCompteTel::NotifyRowsChanged()
{
    if (!fLoading)
        QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetRowsChanged, nullptr);
}

void QLMCompteTel::NotifyLinesChanged()
{
    const std::vector<int32_t> ids = fSelectedLineIds;
    fSelectedLineIds.clear();
    for (int32_t id : ids)
        for (const QLMInternetDataItem& line : GetShownLines())
            if (line.id == id)
                fSelectedLineIds.push_back(id);
    QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetLinesChanged, nullptr);
}

// ---------------------------------------------------------------- selections

std::vector<int32_t> QLMCompteTel::GetSelectedLineIndexes() const
{
    // Indexes from 0, in the order shown and not in the order of selection, so the front one is
    // the topmost selected line. Callers add 1 where a method counts lines from 1.
    std::vector<int32_t> out;
    const auto& shown = GetShownLines();
    for (size_t i = 0; i < shown.size(); ++i)
        if (std::find(fSelectedLineIds.begin(), fSelectedLineIds.end(), shown[i].id) != fSelectedLineIds.end())
            out.push_back(int32_t(i));
    return out;
}

// Also from 0 and in the order shown. The break lists a row once even if the selection holds it
// twice.
std::vector<int32_t> QLMCompteTel::GetSelectedRowIndexes() const
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < fRows.size(); ++i)
        for (const QLMStdListData& s : fSelectedRows)
            if (SameRow(s, fRows[i])) {
                out.push_back(int32_t(i));
                break;
            }
    return out;
}

// Ids are stored rather than indexes, so the selection follows a line when its place changes.
// Indexes out of range are passed over, and an empty vector clears the selection.
void QLMCompteTel::SelectLineIndexes(const std::vector<int32_t>& indexes)
{
    fSelectedLineIds.clear();
    for (int32_t i : indexes)
        if (i >= 0 && i < CountShownLines())
            fSelectedLineIds.push_back(GetShownLines()[size_t(i)].id);
    BroadcastCommandsChanged();
}

// Copies of the rows are stored, to be found again by SameRow after a sort or a reload has moved
// them.
void QLMCompteTel::SelectRowIndexes(const std::vector<int32_t>& indexes)
{
    fSelectedRows.clear();
    for (int32_t i : indexes)
        if (i >= 0 && i < CountRows())
            fSelectedRows.push_back(fRows[size_t(i)]);
    BroadcastCommandsChanged();
}

// Lines are recognised by id alone, so an item whose other fields have changed since is still
// found; one that is not shown is left out.
void QLMCompteTel::SelectLines(const std::vector<QLMInternetDataItem>& lines)
{
    fSelectedLineIds.clear();
    for (const QLMInternetDataItem& line : GetShownLines())
        for (const QLMInternetDataItem& wanted : lines)
            if (wanted.id == line.id)
                fSelectedLineIds.push_back(line.id);
    BroadcastCommandsChanged();
}

void QLMCompteTel::SelectRows(const std::vector<QLMStdListData>& rows)
{
    fSelectedRows.clear();
    for (const QLMStdListData& row : fRows)
        for (const QLMStdListData& wanted : rows)
            if (SameRow(row, wanted)) {
                fSelectedRows.push_back(row);
                break;
            }
    BroadcastCommandsChanged();
}

void QLMCompteTel::BroadcastCommandsChanged()
{
    QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetSelectionChanged, nullptr);
    QLMCompteTelBase::BroadcastMessage(kQLMCommandsChangedMessage, 1, nullptr);
}

// ---------------------------------------------------------------- matching

void QLMCompteTel::SelectMatch(int32_t shownLine, const std::vector<int32_t>& rows)
{
    fSelectedLineIds.clear();
    if (shownLine >= 1 && shownLine <= CountShownLines())
        fSelectedLineIds.push_back(GetShownLines()[size_t(shownLine - 1)].id);
    fSelectedRows.clear();
    for (int32_t r : rows)
        if (r >= 0 && r < CountRows())
            fSelectedRows.push_back(fRows[size_t(r)]);
    BroadcastCommandsChanged();
}

void QLMCompteTel::Beep() { CPBeep(); }

bool QLMCompteTel::FindFirstMatch(bool beep)
{
    QLMStatementMatcher matcher(*this);
    return matcher.FindFirstMatch(GetShownLines(), *this, beep);
}

bool QLMCompteTel::SelectFirstMatchingLine()
{
    QLMStatementMatcher matcher(*this);
    const QLMStatementMatcher::Deadline deadline = matcher.StartSearch();
    // The looser comparison is tried only once the exact one has found nothing in any line, so a
    // sure match further down goes before a doubtful one near the top. Both passes share one
    // deadline.
    for (bool exact : {true, false}) {
        int32_t line = 0, row = 1;
        std::vector<int32_t> rows;
        if (matcher.FindNextMatchingLine(GetShownLines(), line, exact, row, rows, deadline)) {
            SelectMatch(line, rows);
            return true;
        }
    }
    return false;
}

// One deadline is started here and handed to each search, so going from one search to the next
// does not start the time again. With no line selected, this is the same as searching from the
// top.
bool QLMCompteTel::FindNextMatchFromSelection(bool beep)
{
    const std::vector<int32_t> lines = GetSelectedLineIndexes();
    QLMStatementMatcher matcher(*this);
    const QLMStatementMatcher::Deadline deadline = matcher.StartSearch();
    if (lines.empty())
        return matcher.FindFirstMatch(GetShownLines(), *this, beep, deadline);
    // The matcher counts lines from 1, the selection from 0.
    const int32_t line = lines.front() + 1;
    const QLMInternetDataItem& item = GetShownLines()[size_t(lines.front())];
    // The selected line's next operations first, then the lines after it, then from the top.
    const std::vector<int32_t> rows = GetSelectedRowIndexes();
    // Other operations are looked for only when the line is neither set aside nor marked as added
    // and a row is selected; otherwise the search goes straight to the lines that follow.
    if (!item.noMatch && !item.markedAdded && !rows.empty() &&
        matcher.SelectNextMatchForRow(GetShownLines(), line, rows.front() + 1, *this, deadline))
        return true;
    if (matcher.SelectMatchAfterLine(GetShownLines(), line, *this, deadline))
        return true;
    return matcher.FindFirstMatch(GetShownLines(), *this, beep, deadline);
}

// A match found is selected and nothing is posted. Without one, the line becomes the selection
// before the add action is made; the false is the flag that DoCommand turns to true for a table
// argument of direct=true.
void QLMCompteTel::AddLineUnlessMatched(int32_t shownLine)
{
    QLMStatementMatcher matcher(*this);
    if (matcher.SelectMatchForLine(GetShownLines(), shownLine, *this))
        return;
    SelectLineIndexes({shownLine - 1});
    PostTelAction(std::make_unique<QLMInternetAddDataAction>(*this, false));
}

// ---------------------------------------------------------------- commands

void QLMCompteTel::PostTelAction(std::unique_ptr<CPAction> action)
{
    GetUndoHandler().PostAction(action);
    BroadcastCommandsChanged();
}

// Refused with an alert while a card is only being consulted; pointing a card and the normal mode
// both allow it.
void QLMCompteTel::PostDaterAction()
{
    if (IsConsultingOutstanding()) {
        CPShowAlertFromList(kAlertList, kOnlyConsulting);
        return;
    }
    PostTelAction(std::make_unique<QLMInternetDaterAction>(*this));
}

bool QLMCompteTel::HasCardModes() const { return GetCartes().CountResources() > 0; }

// Null for a command that is not in the table; GetCommandStatus and DoCommand then pass it to the
// base class.
const QLMTelCommandRow* QLMFindTelCommand(int64_t command)
{
    const auto* end = kQLMTelCommands + kQLMTelCommandCount;
    const auto* row =
        std::find_if(kQLMTelCommands, end, [command](const QLMTelCommandRow& r) { return r.command == command; });
    return row == end ? nullptr : row;
}

bool QLMCompteTel::IsTelCommandEnabled(uint8_t rule) const
{
    const bool line = HasSelectedLine();
    const bool row = HasSelectedRow();
    const bool outstanding = IsInOutstandingMode();
    const bool pointing = IsPointingOutstanding();
    // Outside the outstanding modes a line and a row are enough. Inside them the card has to be in
    // the course of pointing, so consulting enables none of the rules built on this.
    const bool pointable = line && row && (!outstanding || pointing);
    switch (rule) {
    case kQLMTelEnabledAlways: return true;
    case kQLMTelEnabledLine: return line;
    case kQLMTelEnabledRow: return row;
    case kQLMTelEnabledLineRowNormal: return line && row && !outstanding;
    case kQLMTelEnabledPointable: return pointable;
    case kQLMTelEnabledPointableOneRow: return pointable && fSelectedRows.size() < 2;
    case kQLMTelEnabledCardsNotPointing: return HasCardModes() && !pointing;
    // A selected line is needed to start from the normal mode. Once pointing is under way the rule
    // holds without one, while in consultation it does not hold at all.
    case kQLMTelEnabledCardsLineOrPointing: return HasCardModes() && ((line && !outstanding) || pointing);
    case kQLMTelEnabledFilterDate: {
        QLMCompteInternetPrefs prefs;
        ReadInternetPrefs(prefs);
        return !outstanding && prefs.Get(QLMCompteInternetPrefs::importDate) != 0;
    }
    case kQLMTelEnabledConsultingLine: return outstanding && line && !pointing;
    default: return false;
    }
}

bool QLMCompteTel::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    const QLMTelCommandRow* row = QLMFindTelCommand(command);
    if (!row)
        return QLMCompteModule::GetCommandStatus(command, enabled, marked);
    marked = false;
    // The base class supplies the mark here; the enabled value it writes as well is replaced just
    // below by the table's rule.
    if (row->marked == kQLMTelMarkedOwner)
        QLMCompteModule::GetCommandStatus(command, enabled, marked);
    enabled = IsTelCommandEnabled(row->enabled);
    // Without a downloaded line shown there is nothing to search or swap.
    if (command == kQLMTelFindCommand || command == kQLMTelSwapCommand)
        enabled = enabled && CountShownLines() > 0;
    // With several lines selected, the topmost one decides the mark, as it also decides in
    // ToggleLineFlag which way the flag goes.
    const auto lines = GetSelectedLineIndexes();
    switch (row->marked) {
    case kQLMTelMarkedConsulting: marked = IsConsultingOutstanding(); break;
    case kQLMTelMarkedPointing: marked = IsPointingOutstanding(); break;
    case kQLMTelMarkedNoMatch: marked = !lines.empty() && GetShownLines()[size_t(lines.front())].noMatch; break;
    case kQLMTelMarkedMarkedAdded:
        marked = !lines.empty() && GetShownLines()[size_t(lines.front())].markedAdded;
        break;
    default: break;
    }
    // This command's title shows the filter date, so it is brought up to date whenever its status
    // is asked for. A command without a text is left alone.
    if (command == kQLMTelResetDateCommand) {
        Str255 current, text;
        GetCommandText(command, current);
        if (current[0] != 0) {
            GetResetDateText(current, text);
            SetCommandText(command, text);
        }
    }
    return true;
}

// An earlier date in brackets is cut off, with the blank before it, and the present one added. A
// title of "Reset (old date)" thus becomes "Reset (new date)", and repeated calls do not pile
// dates up. Without a filter date the bare title stays.
void QLMCompteTel::GetResetDateText(ConstStringPtr menuText, StringPtr out)
{
    std::string text(CPPStringView(menuText));
    const size_t open = text.find('(');
    if (open != std::string::npos) {
        text.resize(open);
        if (!text.empty() && text.back() == ' ')
            text.pop_back();
    }
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    if (const CPDate date = prefs.Get(QLMCompteInternetPrefs::importDate); date != 0) {
        Str255 dateText;
        CPDateToPString(date, dateText);
        text += " (" + std::string(CPPStringView(dateText)) + ")";
    }
    CPSetPString(out, text);
}

// The table names what a command performs, and that name is compared in turn with those known
// here. A row without a name, or with one found in no branch, goes to the base class, so a new
// table entry also needs its branch below.
bool QLMCompteTel::DoCommand(CPCommandID command)
{
    const QLMTelCommandRow* row = QLMFindTelCommand(command);
    if (!row || !row->performs)
        return QLMCompteModule::DoCommand(command);
    const std::string_view what = row->performs;
    // A string_view must not be built from a null pointer, so a missing argument becomes an empty
    // one that equals none of the texts tested.
    const std::string_view argument = row->argument ? row->argument : "";
    if (what == "QLMInternetDeleteDataAction")
        PostTelAction(std::make_unique<QLMInternetDeleteDataAction>(*this));
    else if (what == "QLMInternetAddDataAction")
        PostTelAction(std::make_unique<QLMInternetAddDataAction>(*this, argument == "direct=true"));
    else if (what == "PostDaterAction")
        PostDaterAction();
    else if (what == "QLMInternetPointerAction")
        PostTelAction(std::make_unique<QLMInternetPointerAction>(*this));
    else if (what == "QLMInternetPointerWithFraisAction")
        PostTelAction(std::make_unique<QLMInternetPointerWithFraisAction>(*this));
    else if (what == "QLMInternetPointerWithAcompteAction")
        PostTelAction(std::make_unique<QLMInternetPointerWithAcompteAction>(*this));
    else if (what == "QLMInternetPointerWithErreurAction")
        PostTelAction(std::make_unique<QLMInternetPointerWithErreurAction>(*this));
    else if (what == "QLMInternetShowEnclosureAction")
        PostTelAction(std::make_unique<QLMInternetShowEnclosureAction>(*this));
    else if (what == "QLMInternetOpenEnclosureAction")
        PostTelAction(std::make_unique<QLMInternetOpenEnclosureAction>(*this));
    else if (what == "QLMInternetShowNoteAction")
        PostTelAction(std::make_unique<QLMInternetShowNoteAction>(*this));
    else if (what == "MemorizeSelectedLabel") {
        if (const auto lines = GetSelectedLineIndexes(); !lines.empty())
            MemorizeLabel(lines.front() + 1);
    } else if (what == "FindFirstMatch")
        FindFirstMatch(argument == "beep");
    else if (what == "FindNextMatchFromSelection")
        FindNextMatchFromSelection(argument == "beep");
    else if (what == "EditSelectedOperation")
        EditSelectedOperation();
    else if (what == "LoadStatement")
        LoadStatement((CPGetCurrentKeyModifiers() & kCPOptionKey) != 0);
    else if (what == "ReadStatementFile")
        ReadStatementFile();
    else if (what == "ToggleConsultation")
        ToggleConsultation();
    else if (what == "TogglePointing")
        TogglePointing();
    else if (what == "ShowBankLabels")
        ShowBankLabels();
    else if (what == "ShowInternetSettings")
        OpenPrefsPage(kSettingsPage);
    else if (what == "ChooseColorMode") {
        if (CPMenuButton* popup = GetColorPopUp())
            ChooseColorMode(int16_t(popup->GetValue()));
    } else if (what == "ShowSelectedOperationInList")
        ShowSelectedOperationInList();
    else if (what == "ResetFilterDate")
        ResetFilterDate();
    else if (what == "MoveFilterDateBack")
        MoveFilterDateBack();
    else if (what == "ToggleNoMatch")
        ToggleLineFlag(false);
    else if (what == "ToggleMarkedAdded")
        ToggleLineFlag(true);
    else if (what == "SwapDebitsAndCredits") {
        // SwapDebitsAndCredits is given places from 1, the selection counts from 0. It is followed
        // by both broadcasts, as the amounts shown and the commands may have changed.
        std::vector<int32_t> indexes;
        for (int32_t i : GetSelectedLineIndexes())
            indexes.push_back(i + 1);
        SwapDebitsAndCredits(indexes);
        NotifyLinesChanged();
        BroadcastCommandsChanged();
    } else if (what == "ChooseOutstandingCard") {
        if (CPMenuButton* popup = GetCardPopUp())
            ChooseOutstandingCard(int16_t(popup->GetValue()));
    } else
        return QLMCompteModule::DoCommand(command);
    return true;
}

void QLMCompteTel::SetListFont(uint16_t font)
{
    fListFont = font;
    QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetFontChanged, nullptr);
}

void QLMCompteTel::SetListFontSize(uint16_t size)
{
    fListFontSize = size;
    QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetFontChanged, nullptr);
}

std::vector<CPCommandID> QLMCompteTel::GetContextMenuCommands(bool lines)
{
    // A 0 stands for a separator in these lists.
    static constexpr CPCommandID kLines[] = {kQLMTelAddCommand,     kQLMTelMemorizeCommand, 0,
                                             kQLMTelFindCommand,    kQLMTelFindNextCommand, 0,
                                             kQLMTelPointerCommand, kQLMTelFraisCommand,    kQLMTelAcompteCommand,
                                             kQLMTelErreurCommand};
    static constexpr CPCommandID kRows[] = {kQLMTelPointerCommand, kQLMTelFraisCommand, kQLMTelAcompteCommand,
                                            kQLMTelErreurCommand,  0,                   kQLMTelEditCommand,
                                            kQLMTelShowInListCommand};
    std::vector<CPCommandID> wanted(lines ? std::begin(kLines) : std::begin(kRows),
                                    lines ? std::end(kLines) : std::end(kRows));
    // Offered only in the menu of the bank lines, and not while pointing is already under way.
    if (lines && !IsPointingOutstanding()) {
        wanted.push_back(0);
        wanted.push_back(kQLMTelPointOutstandingCommand);
    }
    // Only the enabled ones; a separator only between two of them.
    std::vector<CPCommandID> out;
    // A separator is held back until another enabled command follows, so none comes first, last or
    // twice in a row. With A, 0, a disabled B, 0 and C, the menu is A, 0, C.
    bool separator = false;
    for (CPCommandID command : wanted) {
        bool enabled = false, marked = false;
        if (command == 0) {
            separator = !out.empty();
        } else if (GetCommandStatus(command, enabled, marked) && enabled) {
            if (separator)
                out.push_back(0);
            separator = false;
            out.push_back(command);
        }
    }
    return out;
}

// The title is left empty when the command is not in the table or has none there.
StringPtr QLMCompteTel::GetCommandTitle(CPCommandID command, StringPtr out)
{
    out[0] = 0;
    if (const QLMTelCommandRow* row = QLMFindTelCommand(command); row && row->title)
        CPUTF8StringToPString(row->title, out);
    return out;
}

// Enter (3) and Return (13) stand for the pointing command, Backspace (8) for the deleting one.
// With Command, Control or Option held, false leaves the key to others; Shift makes no difference.
bool QLMCompteTel::HandleKey(const CPKeyEvent& event)
{
    const int16_t character = event.charCode;
    if (event.modifiers & (kCPCommandKey | kCPControlKey | kCPOptionKey))
        return false;
    // Through the command processing, so that a disabled command does nothing.
    if (character == 3 || character == 13)
        ProcessCommand(kQLMTelPointerCommand);
    else if (character == 8)
        ProcessCommand(kQLMTelDeleteCommand);
    else
        return false;
    return true;
}

void QLMCompteTel::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // Messages from other broadcasters do not touch the pop-up, but the base class gets every
    // message either way. Refilling also rebuilds the shown lines.
    if (code == CPFourCC("RSRC") && broadcaster == GetTelCompte().GetModesSet()) {
        switch (subCode) {
        case 1: case 3: case 4: case 5: case 6: case 8: case 10: case 11: case 12:
            FillCardPopUp();
            break;
        default:
            break;
        }
    }
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMCompteTel::ToggleLineFlag(bool markedAdded)
{
    const auto lines = GetSelectedLineIndexes();
    if (lines.empty())
        return;
    // All the selected lines take the opposite of the first one's flag instead of each turning its
    // own: if the first is set and two others are not, all three end up not set.
    const QLMInternetDataItem first = GetShownLines()[size_t(lines.front())];
    const bool value = !(markedAdded ? first.markedAdded : first.noMatch);
    for (int32_t i : lines) {
        // A copy, not a reference, so that the item stays valid whatever the setter does to the
        // list it came from.
        const QLMInternetDataItem item = GetShownLines()[size_t(i)];
        if (markedAdded)
            SetMarkedAddedById(item, value);
        else
            SetNoMatchById(item, value);
    }
    NotifyLinesChanged();
    BroadcastCommandsChanged();
    // One line set aside: the next match; one taken back: its match, else its entry.
    if (!markedAdded && lines.size() == 1) {
        if (value)
            FindNextMatchFromSelection(true);
        else
            AddLineUnlessMatched(lines.front() + 1);
    }
}

// Only the topmost selected row is edited. Nothing happens when its operation has left the account
// since, which PositionOfRow reports as 0.
void QLMCompteTel::EditSelectedOperation()
{
    const auto rows = GetSelectedRowIndexes();
    if (rows.empty())
        return;
    const uint32_t position = PositionOfRow(fRows[size_t(rows.front())]);
    if (position == 0)
        return;
    fNavigation = 0;
    PostTelAction(std::make_unique<QLMCompteEditOperationAction>(GetTelCompte(), position, fNavigation));
}

void QLMCompteTel::ShowSelectedOperationInList()
{
    const auto rows = GetSelectedRowIndexes();
    if (!rows.empty())
        if (const uint32_t position = PositionOfRow(fRows[size_t(rows.front())]))
            ShowOperationInList(position);
}

void QLMCompteTel::ShowOperationInList(uint32_t position) { GetTelCompte().ShowOperation(position, true); }

void QLMCompteTel::OpenPrefsPage(int16_t page)
{
    // The beep covers both having no openers set and the openers declining the page.
    if (!(gOpeners && gOpeners->OpenPrefsPage(GetTelCompte(), page)))
        CPBeep();
}

// ---------------------------------------------------------------- settings

int16_t QLMCompteTel::GetColorMode() const
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    return prefs.Get(QLMCompteInternetPrefs::colorMode);
}

// Saved first, then told to the pop-up, which reads the mode back from the preferences, and last
// to the views, which get the whole preferences as data.
void QLMCompteTel::SetColorMode(int16_t mode)
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    prefs.Set(QLMCompteInternetPrefs::colorMode, uint8_t(mode));
    WriteInternetPrefs(prefs);
    RefreshColorPopUp();
    QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetColorModeChanged, &prefs);
}

// Items count from 1: item 5 gives mode 7. An item outside the table gives mode 1.
int16_t QLMCompteTel::ColorModeOfItem(int16_t item)
{
    return item >= 1 && item <= int16_t(std::size(kColorModes)) ? kColorModes[item - 1] : 1;
}

// The inverse of ColorModeOfItem: mode 7 gives item 5. A mode that the table lacks, such as 5,
// gives item 2, which is mode 1, the same fallback as the other way round.
int16_t QLMCompteTel::ItemOfColorMode(int16_t mode)
{
    for (size_t i = 0; i < std::size(kColorModes); ++i)
        if (kColorModes[i] == mode)
            return int16_t(i + 1);
    return 2;
}

void QLMCompteTel::ChooseColorMode(int16_t item)
{
    if (item > 0)
        SetColorMode(ColorModeOfItem(item));
}

void QLMCompteTel::RefreshColorPopUp()
{
    if (CPMenuButton* popup = GetColorPopUp())
        popup->SetValue(ItemOfColorMode(GetColorMode()));
}

void QLMCompteTel::ResetFilterDate()
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    prefs.Set(QLMCompteInternetPrefs::importDate, CPDate(0));
    WriteInternetPrefs(prefs);
    BroadcastCommandsChanged();
}

void QLMCompteTel::MoveFilterDateBack()
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    const CPDate date = prefs.Get(QLMCompteInternetPrefs::importDate);
    // 0 stands for no filter date, so there is nothing to move back.
    if (date == 0)
        return;
    // Dates count seconds; one day is 86400 of them.
    prefs.Set(QLMCompteInternetPrefs::importDate, CPDate(date - 86400));
    WriteInternetPrefs(prefs);
    BroadcastCommandsChanged();
}

// ---------------------------------------------------------------- standard list owner

void QLMCompteTel::GetSortKeys(uint8_t& primary, uint8_t& primaryAscending, uint8_t& secondary,
                               uint8_t& secondaryAscending) const
{
    primary = fSort.primary;
    primaryAscending = fSort.primaryAscending;
    secondary = fSort.secondary;
    secondaryAscending = fSort.secondaryAscending;
}

// The keys are stored before SortRows, which sorts by fSort. CloseModule later saves the same
// fields to the preferences, and OpenModule hands them back through here.
void QLMCompteTel::SortLines(uint8_t primary, uint8_t primaryAscending, uint8_t secondary, uint8_t secondaryAscending)
{
    fSort.primary = primary;
    fSort.primaryAscending = primaryAscending;
    fSort.secondary = secondary;
    fSort.secondaryAscending = secondaryAscending;
    SortRows();
    NotifyRowsChanged();
    QLMStdListOwner::SortLines(primary, primaryAscending, secondary, secondaryAscending);
}

CPResourceSet* QLMCompteTel::GetGroupColumnsSet()
{
    QLMCompteGroup* group = GetTelCompte().GetGroup();
    return group ? group->GetListColumnsSet() : nullptr;
}

CPResourceSet* QLMCompteTel::GetCompteColumnsSet() { return GetTelCompte().GetSetOfType(CPFourCC("LCOL")); }

StringPtr QLMCompteTel::GetCurrencyName(StringPtr out)
{
    QLMModule::GetCurrencyName(out);
    return out;
}

bool QLMCompteTel::UsesThousandsSeparator() const
{
    QLMCompteGroup* group = GetTelCompte().GetGroup();
    return group && group->UsesThousandsSeparator();
}

// The out parameter is left untouched when the answer is false: the account has no group, or the
// group does not know the colour.
bool QLMCompteTel::GetColor(int16_t colorId, RGBColor& out) const
{
    QLMCompteGroup* group = GetTelCompte().GetGroup();
    CPRGBColor color;
    if (!group || !group->GetColorInfo(colorId, color))
        return false;
    out = RGBColor{color.red, color.green, color.blue};
    return true;
}

// ---------------------------------------------------------------- lines

int32_t QLMCompteTel::RemoveTelLine(const QLMInternetDataItem& item)
{
    const int32_t position = RemoveLine(item);
    NotifyLinesChanged();
    return position;
}

int32_t QLMCompteTel::RestoreTelLine(int32_t position)
{
    const int32_t index = RestoreLine(position);
    NotifyLinesChanged();
    return index;
}

int32_t QLMCompteTel::RemoveShownLine(int32_t shownIndex)
{
    QLMInternetDataItem item;
    if (!GetShownLine(shownIndex, item))
        return 0;
    return RemoveTelLine(item);
}

// The position counts from 1 in the whole list of lines, not among the shown ones; one that is out
// of range gives 0. The item is copied before the flag is set.
int32_t QLMCompteTel::SetMarkedAdded(int32_t position, bool value)
{
    if (position < 1 || position > int32_t(GetLines().size()))
        return 0;
    const QLMInternetDataItem item = GetLines()[size_t(position - 1)];
    const int32_t at = SetMarkedAddedById(item, value);
    NotifyLinesChanged();
    return at;
}

// ---------------------------------------------------------------- operation from a line

bool QLMCompteTel::FindChequeMode(int32_t number, ResID& outMode)
{
    // Modes tied to a cheque book of their own are tried first. If none holds the number, the
    // modes that ask for a cheque book are tried against the account's first book. The outMode
    // parameter is written only when the answer is true.
    QLM3Compte& compte = GetTelCompte();
    CPResourceSet* modes = compte.GetModesSet();
    CPResourceSet* books = compte.GetChequiersSet();
    if (!modes || !books)
        return false;
    // The book holds the number: true; when it is the next cheque, the book moves past it.
    auto inBook = [&](ResID bookId) {
        Chequier book;
        if (!books->TryReadResource(bookId, &book, sizeof book))
            return false;
        const int32_t first = book.Get(Chequier::first);
        // A book with first 1001 and a count of 25 holds 1001 to 1025; 1026 is already refused.
        if (number < first || number >= first + book.Get(Chequier::number))
            return false;
        // The next field counts from 1 within the book: with first 1001 and next 4, cheque 1004 is
        // the one due, so next becomes 5 and the book is written back. Another number of the book
        // still finds its mode but leaves next alone.
        if (number == first + book.Get(Chequier::next) - 1) {
            book.Set(Chequier::next, int16_t(book.Get(Chequier::next) + 1));
            books->WriteResource(bookId, &book, sizeof book);
        }
        return true;
    };
    for (int16_t i = 1; i <= modes->CountResources(); ++i) {
        const ResID id = modes->GetIdAtIndex(i);
        Mode mode;
        modes->ReadResource(id, &mode, sizeof mode);
        const ResID book = mode.Get(Mode::chequierID);
        if (book != 0 && books->HasResource(book) && inBook(book)) {
            outMode = id;
            return true;
        }
    }
    if (books->CountResources() == 0)
        return false;
    const ResID firstBook = books->GetIdAtIndex(1);
    for (int16_t i = 1; i <= modes->CountResources(); ++i) {
        const ResID id = modes->GetIdAtIndex(i);
        Mode mode;
        modes->ReadResource(id, &mode, sizeof mode);
        if (mode.Get(Mode::askForChequier) && inBook(firstBook)) {
            outMode = id;
            return true;
        }
    }
    return false;
}

void QLMCompteTel::MakeOperationFromLine(const QLMInternetDataItem& line, Operation& op)
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    const bool outstanding = IsInOutstandingMode();
    std::string label(CPPStringView(line.label));
    CutText(label, kLabelLength);
    // The label is cut before and again after the second text is added, so the first text has
    // priority: a label of 60 bytes and a separator of 3 leave 36 for the second text, and a full
    // label of 99 leaves none.
    if (line.text2[0] != 0) {
        Str255 separator;
        GetAppListString(kTelTexts, kSecondTextSeparator, separator);
        label += std::string(CPPStringView(separator)) + std::string(CPPStringView(line.text2));
        CutText(label, kLabelLength);
    }
    op.SetText(Operation::libelle, label);
    op.Set(Operation::montant, line.amount);
    // Pointing a card's outstanding clears in every case. Consulting it does not, and the
    // defaultActionPointer preference counts only outside the outstanding modes.
    const bool cleared = (!outstanding && prefs.Get(QLMCompteInternetPrefs::defaultActionPointer)) ||
                         IsPointingOutstanding();
    op.Set(Operation::status, uint8_t(cleared ? 2 : 1));
    // A date written in the bank's label goes before the line's own, the first text being tried
    // before the second. The line's date remains the basis for the pointed date below.
    CPDate date = 0;
    if (!QLMFindDateInLabel(line.label, date) && !QLMFindDateInLabel(line.text2, date))
        date = line.date;
    op.Set(Operation::date, date);
    op.Set(Operation::mois, CPGetMonth(date));
    std::string cheque(CPPStringView(line.reference));
    // At most seven bytes are kept, the last ones for a card's outstanding and the first ones
    // otherwise: 123456789 gives 3456789 in the first case and 1234567 in the second.
    if (outstanding && cheque.size() > 7)
        cheque = cheque.substr(cheque.size() - 7);
    CutText(cheque, 7);
    op.SetText(Operation::noCheque, cheque);
    const ResID card = prefs.Get(QLMCompteInternetPrefs::encoursMode);
    if (outstanding) {
        op.Set(Operation::mode, card);
    } else {
        op.Set(Operation::mode, ResID(0));
        // The lookup is not a mere reading: FindChequeMode moves the book on when the number is
        // the next cheque, so building an operation from such a line already changes the account.
        // Without a matching book the mode stays 0.
        if (!cheque.empty()) {
            Str255 text;
            ResID mode = 0;
            if (FindChequeMode(CPPStringToInt(CPSetPString(text, cheque)), mode))
                op.Set(Operation::mode, mode);
        }
    }
    if (const ResID tva = op.Get(Operation::tva); tva != 0)
        op.Set(Operation::montantTva, GetTelCompte().ComputeTva(tva, false, line.amount));
    if (cleared)
        op.SetText(Operation::releve, std::string_view("@"));
    // The line's own date, unless a card is involved. Pointing takes the date of the debit line
    // being pointed; consulting takes the deferred date that GetModeDate works out for the card,
    // if it gives one.
    CPDate pointe = line.date;
    if (IsPointingOutstanding()) {
        pointe = fDebitDate;
    } else if (IsConsultingOutstanding()) {
        CPDate deferred = 0;
        if (GetTelCompte().GetModeDate(line.date, card, 0, deferred))
            pointe = deferred;
    }
    op.Set(Operation::datePointe, pointe);
    // Last, because a matching label rule overrides what was set above: the mode, VAT, date and
    // month, and the label too when the rule has a text. The status and the pointed date are not
    // touched by it.
    ApplyBankLabel(line, op);
}

// A rule's name is a prefix, optionally followed by a backslash and a text to be found anywhere in
// the line. The prefix is compared loosely, the inner text byte for byte. CB\PARKING fits "CB 12
// PARKING NORD", or "CB 12" with PARKING in the second text, but not "CB 12 Parking". With nothing
// after the backslash the prefix alone decides.
bool QLMCompteTel::BankLabelMatches(ConstStringPtr name, const QLMInternetDataItem& line)
{
    const std::string_view rule = CPPStringView(name);
    const size_t slash = rule.find('\\');
    const std::string_view prefix = rule.substr(0, slash);
    const std::string_view bank = CPPStringView(line.label);
    // A bank label shorter than the prefix cannot begin with it; past this test, cutting the label
    // to the prefix's length gives two texts of equal length.
    if (bank.size() < prefix.size())
        return false;
    Str255 start, wanted;
    CPSetPString(start, bank.substr(0, prefix.size()));
    CPSetPString(wanted, prefix);
    if (!CPEqualPStrings(start, wanted, false))
        return false;
    if (slash == std::string_view::npos)
        return true;
    const std::string_view inner = rule.substr(slash + 1);
    if (inner.empty())
        return true;
    return bank.find(inner) != std::string_view::npos ||
           CPPStringView(line.text2).find(inner) != std::string_view::npos;
}

// Rule 0 is the month after the date's, -1 the same month and -2 the one before, wrapping round
// the year: December under 0 gives 1, January under -2 gives 12. Another value is itself the
// month, so 5 gives May whatever the date.
int16_t QLMCompteTel::BankLabelMonth(int16_t month, int16_t rule)
{
    switch (rule) {
    case 0:
        return month == 12 ? 1 : int16_t(month + 1);
    case -1:
        return month;
    case -2:
        return month == 1 ? 12 : int16_t(month - 1);
    default:
        return rule;
    }
}

// The first rule that fits, in the order of the set, is applied and the others are not looked at,
// so a broad prefix placed early hides a narrower one after it. False when no rule fits, the
// operation then being left as it was.
bool QLMCompteTel::ApplyBankLabel(const QLMInternetDataItem& line, Operation& op)
{
    QLM3Compte& compte = GetTelCompte();
    CPResourceSet* labels = compte.GetLibellesSet();
    if (!labels)
        return false;
    for (int16_t i = 1; i <= labels->CountResources(); ++i) {
        const ResID id = labels->GetIdAtIndex(i);
        Str255 name;
        labels->GetResourceName(id, name);
        if (!BankLabelMatches(name, line))
            continue;
        LibelleTelematique record;
        // Set to its initial values before the read.
        InitLibelleTelematique(record);
        labels->ReadResource(id, &record, sizeof record);
        if (!record.TextView(LibelleTelematique::libelle).empty()) {
            std::string text(record.TextView(LibelleTelematique::libelle));
            CutText(text, kLabelLength);
            op.SetText(Operation::libelle, text);
        }
        const double amount = line.amount;
        op.Set(Operation::montant, amount);
        // Copied without a test, unlike the label: a rule that leaves one of these at 0 clears
        // what the operation had, a mode found from the cheque number among them.
        op.Set(Operation::mode, record.Get(LibelleTelematique::mode));
        op.Set(Operation::categorie, record.Get(LibelleTelematique::categorie));
        op.Set(Operation::affectation, record.Get(LibelleTelematique::affectation));
        op.Set(Operation::tiers, record.Get(LibelleTelematique::tiers));
        op.Set(Operation::affaire, record.Get(LibelleTelematique::affaire));
        const ResID tva = record.Get(LibelleTelematique::tva);
        op.Set(Operation::tva, tva);
        if (CPResourceSet* rates = compte.GetTauxTVASet(); tva != 0 && rates && rates->HasResource(tva)) {
            const int16_t decimals = QLMCompteTelBase::GetDecimals();
            // The amount without tax is rounded and the VAT is what remains, so the two add up to
            // the line's amount. With two decimals, if ComputeTva gives 1.6667 on 10.00, the net
            // is 8.33 and the VAT 1.67.
            const double excluding = CPRoundToDecimals(decimals, amount - compte.ComputeTva(tva, false, amount));
            op.Set(Operation::montantTva, amount - excluding);
        }
        CPDate date = 0;
        const bool found = QLMFindDateInLabel(line.label, date) || QLMFindDateInLabel(line.text2, date);
        // A date from the label is kept only if it is not after the line's and at most 365 days
        // before it. For a line of 25 March 2012, 20 March 2012 is kept, while 27 March 2012 gives
        // way to the line's date. The 64-bit subtraction keeps the difference from wrapping.
        if (!found || date > line.date || int64_t(line.date) - int64_t(date) > kYearSeconds)
            date = line.date;
        op.Set(Operation::date, date);
        op.Set(Operation::mois, BankLabelMonth(CPGetMonth(date), record.Get(LibelleTelematique::mois)));
        return true;
    }
    return false;
}

// The resource's name starts as the bank's label and is the pattern that BankLabelMatches later
// reads, so a shorter name fits more lines. Nothing is added when the dialog answers false.
void QLMCompteTel::MemorizeLabel(int32_t shownLine)
{
    QLMInternetDataItem line;
    CPResourceSet* labels = GetTelCompte().GetLibellesSet();
    if (!labels || !GetShownLine(shownLine, line))
        return;
    LibelleTelematique record;
    InitLibelleTelematique(record);
    record.SetText(LibelleTelematique::libelle, CPPStringView(line.label));
    record.Set(LibelleTelematique::pointe, uint8_t(1));
    Str255 name;
    CPCopyPString(line.label, name);
    if (!labels->RunEditDialog(name, &record, sizeof record))
        return;
    labels->MakeUniqueName(name);
    labels->AddResource(labels->NewUniqueId(), name, &record, sizeof record);
}

// ---------------------------------------------------------------- card outstanding

void QLMCompteTel::SetOutstandingCard(ResID mode, bool importFiles)
{
    // The card is saved first because FillCardPopUp and ImportCardFiles read it back from the
    // preferences. The candidate rows are not reloaded here; ChooseOutstandingCard does that
    // afterwards.
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    prefs.Set(QLMCompteInternetPrefs::encoursMode, mode);
    WriteInternetPrefs(prefs);
    FillCardPopUp();
    if (importFiles)
        ImportCardFiles();
    ResID given = mode;
    QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetCardChanged, &given);
}

void QLMCompteTel::FillCardPopUp()
{
    if (CPMenuButton* popup = GetCardPopUp()) {
        popup->RemoveAllItems();
        QLMCompteInternetPrefs prefs;
        ReadInternetPrefs(prefs);
        const ResID chosen = prefs.Get(QLMCompteInternetPrefs::encoursMode);
        // The first item is chosen when the saved card is not among those listed.
        int16_t selected = 1;
        for (int16_t i = 1; i <= GetCartes().CountResources(); ++i) {
            Str255 name;
            const ResID id = GetCartes().GetIdAtIndex(i);
            GetCartes().GetResourceName(id, name);
            popup->AppendItem(name, true, false, false);
            if (id == chosen)
                selected = i;
        }
        if (GetCartes().CountResources() > 0)
            popup->SetValue(selected);
    }
    // Done even when there is no pop-up: callers rely on this method to bring the shown lines in
    // step with the card and the mode.
    BuildShownLines();
    NotifyLinesChanged();
}

void QLMCompteTel::ChooseOutstandingCard(int16_t item)
{
    if (item < 1 || item > GetCartes().CountResources())
        return;
    SetOutstandingCard(GetCartes().GetIdAtIndex(item), true);
    // The rows still belong to the former card until this reload, so it has to come before the
    // search for a match.
    ReloadCandidates();
    SelectFirstMatchingLine();
}

bool QLMCompteTel::EnterOutstandingConsultation()
{
    if (IsInOutstandingMode())
        return false;
    // The mode is set before the reload, because IsCandidateOperation reads it to choose between
    // the account's and the card's operations. The last undoable action is dropped with the change
    // of mode.
    SetOutstanding(Outstanding::kConsulting);
    GetUndoHandler().ClearLastAction();
    ReloadCandidates();
    FillCardPopUp();
    double total = 0;
    for (const QLMInternetDataItem& line : GetShownLines())
        total += line.amount;
    // Spending is negative on the lines, so the sign is turned: lines of -30.00 and -12.50 give an
    // outstanding of 42.50.
    fOutstandingTotal = -total;
    fPointedSum = 0;
    ImportCardFiles();
    BuildShownLines();
    NotifyLinesChanged();
    return true;
}

bool QLMCompteTel::EnterOutstandingPointing(int32_t shownLine)
{
    QLMInternetDataItem line;
    // Refused in either outstanding mode, for a line that is not shown, and for one that is
    // missing from the whole list, where the debit has to be found again on leaving.
    if (IsInOutstandingMode() || !GetShownLine(shownLine, line) || FindLinePosition(line.id) == 0)
        return false;
    // Taken from the line while the normal lines are still in place. The debit is remembered by
    // id, and its amount with the sign turned: a debit of -250.00 leaves 250.00 to point.
    fDebitDate = line.date;
    fOutstandingTotal = -line.amount;
    fPointedSum = 0;
    fDebitId = line.id;
    SetOutstanding(Outstanding::kPointing);
    GetUndoHandler().ClearLastAction();
    ReloadCandidates();
    FillCardPopUp();
    ImportCardFiles();
    BuildShownLines();
    NotifyLinesChanged();
    return true;
}

// Looked up by id each time, since its position in the list may have changed while the card was
// being pointed. False when the line is gone.
bool QLMCompteTel::ReadDebitLine(QLMInternetDataItem& out, int32_t& position) const
{
    position = FindLinePosition(fDebitId);
    if (position == 0)
        return false;
    out = GetLines()[size_t(position - 1)];
    return true;
}

bool QLMCompteTel::LeaveOutstanding()
{
    if (!IsInOutstandingMode())
        return false;
    if (IsPointingOutstanding()) {
        QLMInternetDataItem debit;
        int32_t position = 0;
        if (ReadDebitLine(debit, position)) {
            // A debit pointed in full is marked done; otherwise it keeps what is left. For a debit
            // of -250.00, a pointed sum of 250.00 closes the line, while 180.00 leaves it at
            // -70.00, to be pointed another time.
            if (std::fabs(fOutstandingTotal - fPointedSum) < kSame)
                SetLineDone(position);
            else
                SetLineAmount(position, CPRoundToDecimals(QLMCompteTelBase::GetDecimals(), debit.amount + fPointedSum));
        }
        GetUndoHandler().ClearLastAction();
    }
    // The mode goes back before the reload, for the rows are chosen by it, and after the debit has
    // been settled, since that depends on still being in pointing mode.
    SetOutstanding(Outstanding::kNone);
    GetUndoHandler().ClearLastAction();
    ReloadCandidates();
    BuildShownLines();
    NotifyLinesChanged();
    return true;
}

void QLMCompteTel::StartConsultation()
{
    const auto lines = GetSelectedLineIndexes();
    // Noted before the lines are swapped for the card's, so that LeaveOutstandingAndSelect can
    // come back to it; 0 when no line was selected.
    fLineBeforeOutstanding = lines.empty() ? 0 : GetShownLines()[size_t(lines.front())].id;
    if (EnterOutstandingConsultation()) {
        int16_t page = 2;
        QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetOutstandingChanged, &page);
        FindFirstMatch(false);
    }
    BroadcastCommandsChanged();
}

void QLMCompteTel::StartPointing(int32_t shownLine)
{
    const auto lines = GetSelectedLineIndexes();
    fLineBeforeOutstanding = lines.empty() ? 0 : GetShownLines()[size_t(lines.front())].id;
    // The views are moved to the second page only if the mode was really entered; the commands are
    // refreshed either way.
    if (EnterOutstandingPointing(shownLine)) {
        int16_t page = 2;
        QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetOutstandingChanged, &page);
        FindFirstMatch(false);
    }
    BroadcastCommandsChanged();
}

void QLMCompteTel::LeaveOutstandingAndSelect()
{
    int16_t page = 1;
    QLMCompteTelBase::BroadcastMessage(kQLMInternetMessage, kQLMInternetOutstandingChanged, &page);
    if (LeaveOutstanding()) {
        // The selection made among the card's lines means nothing in the normal list. The line
        // selected before entering is looked for instead: its match is selected if it has one,
        // else the line alone. If it is no longer shown, nothing is selected.
        fSelectedLineIds.clear();
        fSelectedRows.clear();
        for (int32_t i = 1; i <= CountShownLines(); ++i)
            if (GetShownLines()[size_t(i - 1)].id == fLineBeforeOutstanding) {
                QLMStatementMatcher matcher(*this);
                if (!matcher.SelectMatchForLine(GetShownLines(), i, *this))
                    fSelectedLineIds.push_back(fLineBeforeOutstanding);
            }
    }
    BroadcastCommandsChanged();
}

void QLMCompteTel::ToggleConsultation()
{
    if (IsConsultingOutstanding())
        LeaveOutstandingAndSelect();
    else
        StartConsultation();
}

// Leaving needs no selection. Starting needs a line, and the topmost selected one must be a debit:
// an amount of 0 is refused like a credit.
void QLMCompteTel::TogglePointing()
{
    if (IsPointingOutstanding()) {
        LeaveOutstandingAndSelect();
        return;
    }
    const auto lines = GetSelectedLineIndexes();
    if (lines.empty())
        CPShowAlertFromList(kAlertList, kNoDebitLine);
    else if (GetShownLines()[size_t(lines.front())].amount >= 0)
        CPShowAlertFromList(kAlertList, kNotADebit);
    else
        StartPointing(lines.front() + 1);
    BroadcastCommandsChanged();
}

// ---------------------------------------------------------------- imports

bool QLMCompteTel::ImportOne(const CPFileSpec& file, bool monthFirst, bool interactive)
{
    CPFileSpec list;
    GetListFileSpec(list);
    const bool imported = ImportFile(list, file, monthFirst, interactive);
    // The shown lines are rebuilt whether or not the import succeeded, then announced;
    // NotifyLinesChanged needs them up to date to filter the selection.
    BuildShownLines();
    NotifyLinesChanged();
    return imported;
}

void QLMCompteTel::ImportFiles()
{
    QLMUserPreferences* group = GetGroupDocument();
    if (!group)
        return;
    CPFileSpec compte;
    GetTelCompte().GetFileSpec(compte);
    std::vector<CPFileSpec> files;
    // These files come from the group document and are deleted once imported, so the next opening
    // does not take them again.
    group->ListStatementFiles(compte, files);
    // A file the import refused stays for another try.
    for (const CPFileSpec& file : files)
        if (ImportOne(file, false, false))
            CPDeleteFile(file);
    ImportBalanceFile();
}

void QLMCompteTel::ImportBalanceFile()
{
    QLMUserPreferences* group = GetGroupDocument();
    if (!group)
        return;
    CPFileSpec compte;
    GetTelCompte().GetFileSpec(compte);
    CPDate date = 0;
    double amount = 0;
    // The balance is replaced only when one was read; otherwise the account keeps the one it has.
    if (group->ReadStatementBalance(compte, date, amount, true))
        SetInternetBalance(date, amount);
}

void QLMCompteTel::ImportCardFiles()
{
    QLMUserPreferences* group = GetGroupDocument();
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    const ResID card = prefs.Get(QLMCompteInternetPrefs::encoursMode);
    // The files are found by the card's name, so without an existing card there is nothing to look
    // for.
    if (!group || card == 0 || !GetCartes().HasResource(card))
        return;
    Str255 name;
    GetCartes().GetResourceName(card, name);
    CPFileSpec compte;
    GetTelCompte().GetFileSpec(compte);
    std::vector<CPFileSpec> files;
    group->ListCardStatementFiles(compte, name, files);
    for (const CPFileSpec& file : files)
        if (ImportOne(file, false, false))
            CPDeleteFile(file);
}

void QLMCompteTel::ReadStatementFile()
{
    CPFileSpec file;
    // Titled as the assistant's page that reads the same file: "Lecture du fichier téléchargé".
    Str255 prompt = {0};
    GetAppListString(434, 9, prompt);
    if (!CPAskFileToOpen(prompt, nullptr, nullptr, -1, file))
        return;
    // The user's own file: interactive, and not deleted afterwards, unlike the waiting files that
    // ImportFiles takes.
    ImportOne(file, false, true);
    SelectFirstMatchingLine();
}

void QLMCompteTel::LoadStatement(bool option)
{
    if (option)
        ReadStatementFile();
    else
        OpenStatementAssistant();
}

void QLMCompteTel::OpenStatementAssistant()
{
    // The assistant deletes itself when it finishes.
    auto* assistant = new QLMReleveInternetAssistantForm(GetTelCompte(), *this);
    assistant->Open(true);
}

void QLMCompteTel::ImportDroppedFile(const CPFileSpec& file)
{
    // Treated like a file chosen in the panel: interactive, and left where it is.
    ImportOne(file, false, true);
    SelectFirstMatchingLine();
}
