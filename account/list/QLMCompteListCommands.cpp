// The register's commands: their state read from the command table and the
// selection, their execution by the action factory or the list's own
// operations, the keys that stand for commands, the edit loop, the copy to
// the clipboard, following a transfer and documents made from a template.
#include "account/list/QLMCompteList.h"

#include "account/QLMCompteEditActions.h"
#include "account/QLMDocTemplateChooser.h"
#include "account/QLMCompteTextExport.h"
#include "account/list/QLMCompteListApplyAction.h"
#include "account/list/QLMCompteListEntryActions.h"
#include "account/list/QLMCompteListFactory.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPDocVariablesProvider.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/QLMOpDataStructure.h"
#include "records/QLMTiersDataStructure.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr int16_t kTextsList = 437;
constexpr int16_t kNoTransferOperation = 31;
constexpr int16_t kNoTransferCompte = 32;
constexpr int16_t kNoDynamicLink = 33;
constexpr int16_t kEditTextList = 406;
constexpr int16_t kApplyTextList = 409;
constexpr int16_t kQuestionsList = 353;
constexpr int16_t kEventsDateQuestion = 51;
constexpr int16_t kLibList = 258;
constexpr int16_t kBadDate = 9;
constexpr int16_t kDocumentTemplateKind = 13;
constexpr size_t kDocumentNameLength = 30;
// These ids must match the command table's, since HandleKey passes them on as they are.
// kEditCommand is also the one whose menu title follows the selection.
constexpr CPCommandID kEditCommand = 3000;
constexpr CPCommandID kReglerCommand = 3016;
constexpr CPCommandID kPointerCommand = 3015;
constexpr CPCommandID kEffacerCommand = 15;
constexpr CPCommandID kNewOperationsCommand = 3100;
constexpr CPCommandID kNewSousOperationsCommand = 3101;
constexpr CPCommandID kNewTitresCommand = 3102;
// "Format de copie" and its button "Copier"; the operation schema's count of sub-operations.
constexpr int16_t kCopyTextsList = 375, kCopyFormatTitle = 44, kCopyButton = 45;
constexpr int16_t kSousOpsCountField = 23;

// The spelling of a name in the table decides how it runs: "QLMCompteListApplyDialogAction" goes
// to the action factory, "Find" to kPerformers. An action class named otherwise would be looked up
// as a list operation and not found.
bool IsActionName(std::string_view name) { return name.starts_with("QLMCompte") && name.ends_with("Action"); }

// Reads the keyboard as it is at the call, not as it was when the command was issued. A command's
// status and its execution each take their own reading.
bool OptionHeld() { return (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0; }

// The list's own operations by the names the command table gives them; a
// null operation is not written yet and leaves its command disabled.
using Performer = void (QLMCompteList::*)();
struct NamedPerformer {
    std::string_view name;
    Performer perform;
};
// The names must equal the table's texts letter for letter. A name missing here makes CanPerform
// answer false, which disables the command.
const NamedPerformer kPerformers[] = {
    {"Copy", &QLMCompteList::CopySelection},
    {"SelectAll", &QLMCompteList::SelectAllRows},
    {"EditSelection", &QLMCompteList::EditSelection},
    {"Find", &QLMCompteList::Find},
    {"FindAgain", &QLMCompteList::FindAgain},
    {"FollowTransfer", &QLMCompteList::FollowSelectedTransfer},
    {"GenerateDocuments", &QLMCompteList::GenerateDocuments},
    {"AddOperations", &QLMCompteList::AddNewOperations},
    {"AddSousOperations", &QLMCompteList::AddNewSousOperations},
    {"AddTitresOperation", &QLMCompteList::AddTitresOperation},
    {"NewOperationPopUp", &QLMCompteList::AddChosenOperation},
    {"NewSousOperationPopUp", &QLMCompteList::AddChosenSousOperation},
    {"ShowAll", &QLMCompteList::ShowAll},
    {"EditMask", &QLMCompteList::EditMask},
    {"ToggleSoldesView", &QLMCompteList::ToggleSoldesView},
    {"ToggleTotauxView", &QLMCompteList::ToggleTotauxView},
    {"TogglePointageMode", &QLMCompteList::TogglePointageMode},
    {"ToggleReglementMode", &QLMCompteList::ToggleReglementMode},
    {"ToggleGroups", &QLMCompteList::ToggleGroups},
    {"ProcessEvents", &QLMCompteList::ProcessEvents},
    // Importing and exporting (QLMCompteListExchange.cpp); the account import
    // assistant and the accounting export are installed by the application.
    {"ChooseAndImportFile", &QLMCompteList::ChooseAndImportFile},
    {"Export", &QLMCompteList::Export},
    {"ImportComptable", &QLMCompteList::ImportComptable},
    {"ExportComptable", &QLMCompteList::ExportComptable},
    // The toolbar's pull-downs and the search field (QLMCompteListPopUps.cpp).
    {"RunEnclosuresPopUp", &QLMCompteList::RunEnclosuresPopUp},
    {"RunNotesPopUp", &QLMCompteList::RunNotesPopUp},
    {"SelectionsPopUp", &QLMCompteList::RunSelectionsPopUp},
    {"ColorPopUp", &QLMCompteList::RunColorPopUp},
    {"ActionsPopUp", &QLMCompteList::RunActionsPopUp},
    {"SetCurrency", &QLMCompteList::SetCurrencyFromPopUp},
    {"SetSearchText", &QLMCompteList::SearchWindowText},
};

Performer FindPerformer(std::string_view name)
{
    const auto* found = std::find_if(std::begin(kPerformers), std::end(kPerformers),
                                     [name](const NamedPerformer& p) { return p.name == name; });
    return found == std::end(kPerformers) ? nullptr : found->perform;
}

// What the command runs now: its option action while the option key is held.
const char* Performed(const QLMListCommandRow& row)
{
    // A row without an option action runs its usual one, whether or not the key is held.
    return row.option && OptionHeld() ? row.option : row.performs;
}

} // namespace

// ---- The selection as the command table reads it

StringPtr QLMCompteList::MakeDocumentName(std::string_view label, StringPtr out)
{
    // A name that no path can climb out of and no listing hides.
    std::string name(label.substr(0, std::min(label.size(), kDocumentNameLength)));
    // Slashes go first, then the leading dots: "../notes" becomes "..-notes" and then "-notes". A
    // label made of dots alone gives an empty name.
    std::replace(name.begin(), name.end(), '/', '-');
    while (!name.empty() && name.front() == '.')
        name.erase(name.begin());
    return CPSetPString(out, name);
}

bool QLMCompteList::IsCommandRuleMet(CPCommandID command)
{
    const QLMListCommandRow* row = QLMFindListCommand(command);
    // Tests the selection rule alone. Unlike GetCommandStatus, it does not ask whether the command
    // has something to run.
    return row && IsCommandEnabled(row->enabled, GetCommandSelection());
}

QLMCompteList::CommandSelection QLMCompteList::GetCommandSelection() const
{
    CommandSelection selection;
    if (fView)
        fView->GetSelectedRows(selection.rows);
    // Rows are numbered from 1. The view may still report rows that the list no longer has, and
    // these are dropped before one of them is read.
    std::erase_if(selection.rows, [this](uint32_t row) { return row < 1 || row > CountRows(); });
    // Must come after the clean-up above, so that first is the row of a number still in range.
    // With no rows left it keeps its default value and must not be relied on.
    if (!selection.rows.empty())
        selection.first = GetRow(selection.rows.front());
    return selection;
}

bool QLMCompteList::IsCommandEnabled(uint8_t rule, const CommandSelection& selection)
{
    const size_t count = selection.rows.size();
    // An empty selection gets the type kListRowNone, so the rules about a single type fail without
    // first being looked at.
    const uint8_t type = count ? ListRowType(selection.first) : uint8_t(kListRowNone);
    const bool several = count >= 2;
    // Looks at the first selected row only. The type is tested before the operation is fetched,
    // because a row of another type does not give an operation's id in the same way.
    auto hasSousOperations = [&] {
        return type == kListRowOperation && GetOperation(ListRowFirst(selection.first)).Get(Operation::sousOpsNbr) > 0;
    };
    // Whether an operation row of the selection holds an operation that passes: what the reconciliation and
    // the sum of the splits change, the selection's other rows left alone as their actions leave them.
    auto anyOperation = [&](const std::function<bool(const Operation&)>& passes) {
        // Stops at the first operation that passes, so a long selection is read to its end only
        // when none does.
        return std::any_of(selection.rows.begin(), selection.rows.end(), [&](uint32_t r) {
            const ListDataItem row = GetRow(r);
            return ListRowType(row) == kListRowOperation && passes(GetOperation(ListRowFirst(row)));
        });
    };
    switch (rule) {
    case kQLMEnabledAlways: return true;
    case kQLMEnabledRow: return count > 0;
    case kQLMEnabledSeveral: return several;
    case kQLMEnabledOne: return count == 1;
    case kQLMEnabledOperation: return type == kListRowOperation;
    case kQLMEnabledOneOperation: return count == 1 && type == kListRowOperation;
    // Two rows or more enable the command without a look at their state. A single row must have
    // sub-operations and a clear flag here, a set flag for collapsing; the group rules read the
    // same flag.
    case kQLMEnabledExpandable: return several || (hasSousOperations() && !ListRowFlag(selection.first));
    case kQLMEnabledCollapsible: return several || (hasSousOperations() && ListRowFlag(selection.first));
    case kQLMEnabledCollapsedGroup: return several || (type == kListRowGroup && !ListRowFlag(selection.first));
    case kQLMEnabledExpandedGroup: return several || (type == kListRowGroup && ListRowFlag(selection.first));
    case kQLMEnabledFound: return IsFindActive();
    case kQLMEnabledClipboard: return CPHasClipboardData(CPFourCC("TEXT"));
    case kQLMEnabledTitres: return GetCompte().IsCompteTitres();
    case kQLMEnabledNotAllShown: return !IsAllShown();
    case kQLMEnabledUncleared:
        return anyOperation([](const Operation& op) { return op.Get(Operation::status) != kOpPointe; });
    case kQLMEnabledSplit: return anyOperation([](const Operation& op) { return op.Get(Operation::sousOpsNbr) > 0; });
    default: return false;
    }
}

bool QLMCompteList::IsCommandMarked(uint8_t mark) const
{
    switch (mark) {
    case kQLMMarkedSoldes: return fPrefs.Get(QLMCompteListPrefs::showSoldes) != 0;
    case kQLMMarkedTotaux: return fPrefs.Get(QLMCompteListPrefs::showTotaux) != 0;
    case kQLMMarkedPointage: return fPrefs.Get(QLMCompteListPrefs::clickMode) == kListModePointage;
    case kQLMMarkedReglement: return fPrefs.Get(QLMCompteListPrefs::clickMode) == kListModeReglement;
    case kQLMMarkedGroups: return fPrefs.Get(QLMCompteListPrefs::displayGroups) != 0;
    default: return false;
    }
}

StringPtr QLMCompteList::GetEditCommandText(StringPtr out) const
{
    // One row is edited and several are given common values, the same division that EditSelection
    // makes; the two tests must agree or the title would announce the wrong command.
    const bool several = GetCommandSelection().rows.size() >= 2;
    return CPGetIndString(several ? kApplyTextList : kEditTextList, 1, out);
}

bool QLMCompteList::CanPerform(const char* name)
{
    if (!name)
        return false;
    // An action name is put to the factory, another name to kPerformers. A null name, meaning the
    // table gives nothing to run, answers false.
    return IsActionName(name) ? QLMCanMakeListAction(name) : FindPerformer(name) != nullptr;
}

bool QLMCompteList::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    const QLMListCommandRow* row = QLMFindListCommand(command);
    // Commands absent from the table, or left to the module by their rule, are answered entirely
    // by the base class.
    if (!row || row->enabled == kQLMEnabledBase)
        return QLMCompteModule::GetCommandStatus(command, enabled, marked);
    marked = IsCommandMarked(row->marked);
    // A row that performs "base" is mixed: the table's rule decides whether it is enabled, while
    // the base class runs it. It has no entry in kPerformers, so CanPerform is not asked.
    const bool base = row->performs && std::string_view(row->performs) == "base";
    // Performed() is asked again here because holding the option key can swap in an action with a
    // different availability.
    enabled = IsCommandEnabled(row->enabled, GetCommandSelection()) && (base || CanPerform(Performed(*row)));
    if (command == kEditCommand) {
        Str255 text;
        SetCommandText(command, GetEditCommandText(text));
    }
    return true;
}

bool QLMCompteList::DoCommand(CPCommandID command)
{
    const QLMListCommandRow* row = QLMFindListCommand(command);
    // Hands over the same commands as GetCommandStatus, plus those that perform "base". A change
    // to either test must be matched in the other.
    if (!row || row->enabled == kQLMEnabledBase || (row->performs && std::string_view(row->performs) == "base"))
        return QLMCompteModule::DoCommand(command);
    const char* name = Performed(*row);
    // A known command with nothing to run still counts as handled, so it is not offered elsewhere.
    if (!name)
        return true;
    if (IsActionName(name)) {
        // The factory may return null for a name it cannot make; PostListAction accepts that and
        // posts nothing.
        PostListAction(QLMMakeListAction(name, *this));
    } else if (const Performer perform = FindPerformer(name)) {
        (this->*perform)();
    }
    return true;
}

bool QLMCompteList::PostListAction(std::unique_ptr<CPAction> action)
{
    if (!action)
        return false;
    return GetUndoHandler().PostAction(action);
}

// ---- Keys

bool QLMCompteList::HandleKey(const CPKeyEvent& event)
{
    const int16_t key = event.charCode;
    const uint16_t modifiers = event.modifiers;
    const bool option = (modifiers & kCPOptionKey) != 0;
    CPCommandID command = 0;
    // 13 is Return and 3 is Enter on the keypad; both do the same.
    if (key == 13 || key == 3) {
        if (modifiers & kCPCommandKey) {
            // With Command held, plain adds an operation, Option a sub-operation and Shift a
            // securities operation. Shift and Option together have no meaning and leave the key
            // unhandled.
            const bool shift = (modifiers & kCPShiftKey) != 0;
            if (shift && option)
                return false;
            command = shift ? kNewTitresCommand : option ? kNewSousOperationsCommand : kNewOperationsCommand;
        } else {
            // Return does what the current click mode is about: settle, clear or edit. Option
            // gives the other choice: editing in the settling and clearing modes, clearing in the
            // remaining ones.
            switch (fPrefs.Get(QLMCompteListPrefs::clickMode)) {
            case kListModeReglement: command = option ? kEditCommand : kReglerCommand; break;
            case kListModePointage: command = option ? kEditCommand : kPointerCommand; break;
            default: command = option ? kPointerCommand : kEditCommand; break;
            }
        }
    } else if (key == kCPKeyDelete) {
        command = kEffacerCommand;
    } else {
        return false;
    }
    // The key is reported as handled whatever becomes of the command, so a disabled command does
    // not let the key through to another handler.
    ProcessCommand(command);
    return true;
}

// ---- Editing

void QLMCompteList::EditSelection()
{
    const CommandSelection selection = GetCommandSelection();
    if (selection.rows.empty())
        return;
    if (selection.rows.size() >= 2) {
        PostListAction(QLMMakeListAction("QLMCompteListApplyDialogAction", *this));
        return;
    }
    ListDataItem row = selection.first;
    uint32_t line = selection.rows.front();
    switch (ListRowType(row)) {
    case kListRowSousOperation:
        PostListAction(std::make_unique<QLMCompteEditSsOperationAction>(GetCompte(), ListRowSecond(row),
                                                                        ListRowFirst(row)));
        return;
    case kListRowOperation: break;
    default: CPBeep(); return;
    }
    // Each turn edits one operation, then moves on if the edit set navigation to 1 (next) or -1
    // (previous). Another value, including the initial 0, ends the loop.
    for (;;) {
        const uint32_t opId = ListRowFirst(row);
        int16_t navigation = 0;
        PostListAction(std::make_unique<QLMCompteEditOperationAction>(GetCompte(), opId, navigation));
        if (navigation != 1 && navigation != -1)
            return;
        // The edit may have moved the row: start from where it is now.
        uint32_t at = line;
        // If the operation is no longer listed, the old line is kept and the search goes on from
        // there.
        if (FindOperationRow(opId, at))
            line = at;
        bool found = false;
        for (uint32_t next = line; !found;) {
            // The bound is tested before the step, so going back from row 1 stops instead of
            // wrapping the unsigned number round.
            if (navigation == 1 ? next >= CountRows() : next <= 1)
                break;
            next = navigation == 1 ? next + 1 : next - 1;
            // Group and sub-operation rows are stepped over. With operations on rows 1 and 4 and
            // sub-operations on 2 and 3, next goes from 1 to 4 and previous from 4 to 1.
            if (GetRowType(next) == kListRowOperation) {
                line = next;
                found = true;
            }
        }
        if (!found)
            return;
        // The row is read again for the new line, and the selection moves with it so that the list
        // shows the operation about to be edited.
        row = GetRow(line);
        if (fView)
            fView->SelectRows({line});
    }
}

bool QLMCompteList::ApplyRecord(const ApplyInfos& infos)
{
    return PostListAction(std::make_unique<QLMCompteListApplyRecordAction>(*this, infos));
}

// ---- Entries

void QLMCompteList::AddOperations(ResID predefinie)
{
    // The second argument tells an ordinary operation (false) from a securities one (true). The
    // selection moves only if the action was posted; otherwise the last action would be an older
    // one.
    if (PostListAction(std::make_unique<QLMCompteListAddOperationsAction>(*this, false, predefinie)))
        SelectLastAdded();
}

void QLMCompteList::AddTitresOperation()
{
    if (PostListAction(std::make_unique<QLMCompteListAddOperationsAction>(*this, true, 0)))
        SelectLastAdded();
}

void QLMCompteList::SelectLastAdded()
{
    auto* action = dynamic_cast<QLMCompteAction*>(GetUndoHandler().GetLastAction());
    if (!action || !fView)
        return;
    // Items are numbered from 1 and read backwards, so the latest added operation that has a row
    // is selected. One without a row in the list is passed over for an earlier one. An action with
    // no items skips the loop.
    for (uint32_t i = action->CountItems(); i >= 1; --i) {
        QLMCompteActionItem item;
        action->GetItem(i, item);
        uint32_t row = 0;
        if (item.kind == kQLMItemAddOperation && FindOperationRow(item.operationId, row)) {
            fView->SelectRows({row});
            fView->ScrollToRow(row);
            return;
        }
    }
}

void QLMCompteList::AddSousOperations(ResID predefinie)
{
    PostListAction(std::make_unique<QLMCompteListAddSsOperationAction>(*this, predefinie));
}

void QLMCompteList::AddChosenOperation()
{
    const ResID chosen = GetChosenPredefinedOperation();
    // A chosen predefined operation takes the ordinary path in any account. Without one, a
    // securities account gets a securities operation and other accounts a blank ordinary one.
    if (chosen != 0 || !GetCompte().IsCompteTitres())
        AddOperations(chosen);
    else
        AddTitresOperation();
}

void QLMCompteList::SelectAllRows()
{
    std::vector<uint32_t> rows(CountRows());
    // Index 0 holds row 1, as the view counts rows from 1.
    for (uint32_t i = 0; i < rows.size(); ++i)
        rows[i] = i + 1;
    if (fView)
        fView->SelectRows(rows);
}

// ---- Copy

void QLMCompteList::WriteOperationRows(const std::vector<uint32_t>& rows, CPImExStructure& columns,
                                       CPFormattedStream& text, bool withSousOperations)
{
    QLMCompte& compte = GetCompte();
    for (uint32_t line : rows) {
        if (line < 1 || line > CountRows())
            continue;
        const ListDataItem row = GetRow(line);
        // Only operation rows are written. A selected sub-operation row is skipped, since its text
        // comes out below its operation when sub-operations are asked for; writing it here as well
        // would repeat it.
        if (ListRowType(row) != kListRowOperation)
            continue;
        Operation op;
        compte.ReadOperation(ListRowFirst(row), op);
        // The order of the test matters: the operation's own line is written first, and its
        // sub-operations are left out if that fails or if they were not asked for.
        if (!QLMWriteOperationFields(compte, op, columns, text) || !withSousOperations)
            continue;
        SousOperation s;
        // The position is the cursor that GetFirstSousOperation sets and GetNextSousOperation
        // advances; it must not be touched between the calls.
        uint32_t position = 0;
        for (bool more = compte.GetFirstSousOperation(op, s, position); more;
             more = compte.GetNextSousOperation(op, s, position))
            QLMWriteSousOperationFields(compte, s, columns, text);
    }
}

void QLMCompteList::CopySelection()
{
    QLMCompte& compte = GetCompte();
    QLMOpDataStructure schema(&compte.GetModelObject());
    CPHandleStream memory;
    // The text goes through this stream into memory, so nothing reaches the clipboard before the
    // last line of the method.
    CPTabCrStream text(memory, false);
    if (OptionHeld()) {
        CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
        std::vector<int16_t> fields;
        bool titleLine = false;
        Str255 title, button;
        CPGetIndString(kCopyTextsList, kCopyFormatTitle, title);
        CPGetIndString(kCopyTextsList, kCopyButton, button);
        // With no presenter installed, or the dialog cancelled, the method leaves before the
        // clipboard is touched, and its former content stays.
        if (!presenter || !presenter->RunExport(title, button, CPFieldNames(&schema), titleLine, true, fields))
            return;
        // Choosing the column that counts sub-operations is what asks for their lines too. It has
        // to be looked up before fields is moved into the structure below, which leaves the vector
        // without its content.
        const bool withSousOperations = std::find(fields.begin(), fields.end(), kSousOpsCountField) != fields.end();
        CPImExDlgStructure chosen(&schema, std::move(fields), false);
        WriteOperationRows(GetCommandSelection().rows, chosen, text, withSousOperations);
    } else {
        // Without the option key no columns are asked for, and sub-operations are included.
        CPImExStructure columns(&schema, false);
        WriteOperationRows(GetCommandSelection().rows, columns, text, true);
    }
    Handle bytes = memory.GetHandle();
    CPSetClipboard(CPFourCC("TEXT"), bytes ? *bytes : nullptr, memory.GetLength());
}

// ---- Following a transfer

void QLMCompteList::FollowSelectedTransfer()
{
    const CommandSelection selection = GetCommandSelection();
    if (selection.rows.size() == 1 && ListRowType(selection.first) == kListRowOperation)
        FollowTransfer(ListRowFirst(selection.first));
}

bool QLMCompteList::FollowTransfer(uint32_t opId)
{
    QLMCompte& compte = GetCompte();
    Operation op;
    compte.ReadOperation(opId, op);
    const ResID target = op.Get(Operation::virementId);
    CPResourceSet* targets = compte.GetTargetsSet();
    // A transfer is linked by two values: virementId names the target account and virementKey is
    // the key its counterpart is found by. If either is 0, or the target is gone from the set,
    // there is nothing to follow and the alert says so.
    const uint32_t key = op.Get(Operation::virementKey);
    if (target == 0 || !targets || !targets->HasResource(target) || key == 0) {
        CPShowAlertFromList(kTextsList, kNoDynamicLink);
        return false;
    }
    CompteTarget record;
    Str255 name;
    CPFileSpec spec;
    if (!targets->TryReadResource(target, &record, sizeof(record)) ||
        !compte.ResolveDestination(record, targets->GetResourceName(target, name), spec, true))
        return false;
    QLMCompteContainer* application = compte.GetContainer();
    // An account already open is looked for first, so that opening is tried only when it is not.
    QLMCompte* destination = application ? application->FindOpenCompte(spec) : nullptr;
    if (!destination && application)
        destination = application->OpenCompte(spec);
    if (!destination) {
        CPShowAlertFromList(kTextsList, kNoTransferCompte);
        return false;
    }
    // Filled in by the search and then used as the operation's id in the other account; the id in
    // this account would mean nothing there.
    uint32_t position = 0;
    Operation counterpart;
    if (!destination->FindVirementCounterpart(key, position, counterpart)) {
        CPShowAlertFromList(kTextsList, kNoTransferOperation);
        return false;
    }
    return ShowOperationInAccount(*destination, position);
}

bool QLMCompteList::ShowOperationInAccount(QLMCompte& compte, uint32_t opId)
{
    // The account's list module may be absent or of another class; the cast then gives null and
    // nothing is shown.
    auto* list = dynamic_cast<QLMCompteList*>(compte.GetListModule());
    if (!list)
        return false;
    // The account is shown first and the operation second, so the row is selected in a list
    // already on display.
    if (QLMCompteContainer* application = compte.GetContainer())
        application->ShowCompte(compte);
    return list->ShowOperation(opId);
}

// ---- Documents from a template

namespace {

// What one selected row offers to the template. It travels to DocumentVariable through an untyped
// pointer, so it must stay alive until the filling returns.
struct DocumentRow {
    QLMCompte* compte;
    QLMCompteList* list;
    Operation op;
    SousOperation sousOp;
    uint8_t type;
};

StringPtr Amount(QLMCompte& compte, double value, StringPtr out)
{
    QLMCompteGroup* group = compte.GetGroup();
    return CPNumberToPString(out, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(), value);
}

StringPtr NameOf(QLMCompte& compte, QLMRecordSetKind kind, ResID id, StringPtr out)
{
    out[0] = 0;
    // Id 0 stands for no record. After a failed lookup the text is emptied again, whatever the
    // call may have left in it.
    if (id != 0 && !compte.GetRecordName(kind, id, out))
        out[0] = 0;
    return out;
}

// "OP TIERS" followed by a field number, with or without a space.
bool TiersField(std::string_view name, int16_t& field)
{
    constexpr std::string_view kPrefix = "OP TIERS";
    if (!name.starts_with(kPrefix))
        return false;
    std::string_view digits = name.substr(kPrefix.size());
    if (digits.starts_with(' '))
        digits.remove_prefix(1);
    // Four digits at most keep the number to 9999, within int16_t, so neither the conversion nor
    // the cast can overflow. "OP TIERS3" and "OP TIERS 3" both give 3, while "OP TIERS" alone is
    // refused.
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    field = int16_t(std::stoi(std::string(digits)));
    return true;
}

// That field of the third party's record as text; empty for none.
void TiersFieldText(QLMCompte& compte, ResID tiers, int16_t field, StringPtr out)
{
    out[0] = 0;
    CPResourceSet* set = compte.GetKindSet(QLMRecordSetKind::kTiers);
    if (tiers == 0 || !set || !set->HasResource(tiers))
        return;
    QLMTiersDataStructure schema(set);
    // The number comes from the template's text, so it is held to the fields that the schema
    // really has; others leave the text empty.
    if (field >= 1 && field <= schema.GetFieldCount())
        schema.GetFieldText(&tiers, field, out, false);
}

bool DocumentVariable(ConstStringPtr name, StringPtr value, void* data, int16_t)
{
    auto& d = *static_cast<DocumentRow*>(data);
    QLMCompte& compte = *d.compte;
    const Operation& op = d.op;
    // Sub-operation rows take label, amount, VAT, category, allocation, month, project and third
    // party from the sub-operation. The date, mode, cheque number, statement and document number
    // still come from the operation.
    const bool sous = d.type == kListRowSousOperation;
    const std::string_view n = CPPStringView(name);
    // Emptied first, so a branch that writes nothing yields an empty text and not an earlier
    // value.
    value[0] = 0;
    if (n == "OP DATE") {
        CPDateToPString(op.Get(Operation::date), value);
    } else if (n == "OP LIB") {
        // A remainder row has no label of its own and takes a fixed text from the list.
        if (d.type == kListRowRemainder)
            CPGetIndString(kTextsList, 4, value);
        else
            CPSetPString(value, sous ? d.sousOp.TextView(SousOperation::libelle) : op.TextView(Operation::libelle));
    } else if (n == "OP MONTANT") {
        // The remainder is what the sub-operations leave unexplained: an operation of 100 whose
        // sub-operations total 70 gives 30.
        const double amount = sous ? d.sousOp.Get(SousOperation::montant)
                              : d.type == kListRowRemainder
                                  ? op.Get(Operation::montant) - op.Get(Operation::montantSousOp)
                                  : op.Get(Operation::montant);
        Amount(compte, amount, value);
    } else if (n == "OP TVA") {
        Amount(compte, sous ? d.sousOp.Get(SousOperation::montantTva) : op.Get(Operation::montantTva), value);
    } else if (n == "OP MOD") {
        NameOf(compte, QLMRecordSetKind::kModes, op.Get(Operation::mode), value);
    } else if (n == "OP CHQ") {
        CPCopyPString(op.Text(Operation::noCheque), value);
    } else if (n == "OP CAT") {
        NameOf(compte, QLMRecordSetKind::kCategories,
               sous ? d.sousOp.Get(SousOperation::categorie) : op.Get(Operation::categorie), value);
    } else if (n == "OP AFF") {
        NameOf(compte, QLMRecordSetKind::kAffectations,
               sous ? d.sousOp.Get(SousOperation::affectation) : op.Get(Operation::affectation), value);
    } else if (n == "OP MOIS") {
        CPGetMonthName(sous ? d.sousOp.Get(SousOperation::mois) : op.Get(Operation::mois), value);
    } else if (n == "OP DATEP") {
        const CPDate pointe = op.Get(Operation::datePointe);
        // An operation without a clearing date shows its own date instead.
        CPDateToPString(pointe != 0 ? pointe : op.Get(Operation::date), value);
    } else if (n == "OP REL") {
        CPCopyPString(op.Text(Operation::releve), value);
    } else if (n == "OP AFFA") {
        NameOf(compte, QLMRecordSetKind::kAffaires, sous ? d.sousOp.Get(SousOperation::affaire) : op.Get(Operation::affaire),
               value);
    } else if (n == "OP TIERS") {
        NameOf(compte, QLMRecordSetKind::kTiers, sous ? d.sousOp.Get(SousOperation::tiers) : op.Get(Operation::tiers),
               value);
    } else if (int16_t field = 0; TiersField(n, field)) {
        // Reached only when the name is not exactly "OP TIERS", which the branch above turns into
        // the third party's name. With a number, the text comes from that field of the record.
        TiersFieldText(compte, sous ? d.sousOp.Get(SousOperation::tiers) : op.Get(Operation::tiers), field, value);
    } else if (n == "OP PIECE") {
        CPCopyPString(op.Text(Operation::noPiece), value);
    } else {
        // Names that belong to no row are left to the account, whose answer also tells whether the
        // variable exists.
        return compte.GetTemplateVariable(name, value);
    }
    return true;
}

} // namespace

void QLMCompteList::GenerateDocuments()
{
    QLMCompte& compte = GetCompte();
    CPFileSpec templateFile;
    // The template is chosen once for the whole selection; cancelling here makes no document.
    if (!ChooseDocumentTemplate(kDocumentTemplateKind, templateFile))
        return;
    std::vector<CPFileSpec> made;
    // Kept outside the loop on purpose of its use: a group or remainder row does not set it, so it
    // is offered under the name of the row before, or an empty one at the start.
    Str255 proposed = {0};
    for (uint32_t line : GetCommandSelection().rows) {
        DocumentRow data{&compte, this, {}, {}, kListRowNone};
        ListDataItem row;
        uint32_t opId = 0;
        uint32_t sousOpId = 0;
        if (!GetRowInfo(line, row, data.op, opId, &data.sousOp, &sousOpId))
            continue;
        data.type = ListRowType(row);
        // A group row stands for no single operation, so the operation is blanked and its
        // variables do not show values that GetRowInfo may have filled in.
        if (data.type == kListRowGroup)
            data.op = Operation{};
        if (data.type == kListRowOperation)
            MakeDocumentName(data.op.TextView(Operation::libelle), proposed);
        else if (data.type == kListRowSousOperation)
            MakeDocumentName(data.sousOp.TextView(SousOperation::libelle), proposed);
        CPFileSpec output;
        // Cancelling one save panel ends the whole run, but the documents made up to then are
        // still opened below.
        if (!CPAskFileToSave(proposed, proposed, nullptr, CPGetFileType(templateFile), output))
            break;
        // The filled document takes an existing one's place only once made: a
        // filling that fails keeps it, and says so.
        if (CPFillDocTemplate(templateFile, output, &DocumentVariable, &data))
            made.push_back(output);
    }
    // Through the desktop's opener: a filled file that could run is not run.
    QLMOpenDocumentsOrSay(made);
}

// ---- Due events

void QLMCompteList::ProcessEvents()
{
    Str255 text;
    // Today's date is proposed as text, and the user's answer comes back in the same buffer.
    CPDateToPString(CPGetCurrentDate(), text);
    if (!CPAskTextFromList(kQuestionsList, kEventsDateQuestion, text))
        return;
    CPDate date = 0;
    // A text that is not a date gives the alert and leaves before the undo state or the account is
    // touched.
    if (!CPPStringToDate(text, date, false)) {
        CPShowAlertFromList(kLibList, kBadDate);
        return;
    }
    // The last action is dropped before the events run, so Undo does not offer to reverse an edit
    // made before them.
    GetUndoHandler().ClearLastAction();
    GetCompte().RunOpenEvents(false, date);
}

void QLMCompteList::ProcessEventsAtOpening()
{
    QLMCompte& compte = GetCompte();
    // Reads the account's flag and sets it in one call: the first showing of the list goes on to
    // run the events, and later ones return here.
    if (compte.TestAndSetListShown(true))
        return;
    GetUndoHandler().ClearLastAction();
    // The first argument is true at opening and false when the user asked for the events with a
    // date.
    compte.RunOpenEvents(true, GetToday());
}
