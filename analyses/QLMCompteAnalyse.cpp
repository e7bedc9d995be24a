/*
 * Gives an account's analysis tables their common behaviour: settings changes, titles, cell
 * details, printing, and the deletion, renaming and merging of the records behind rows or columns.
 * A command goes first to the frame, then to this class, then to the account module, and last to
 * the table view. Derived classes supply the table, the title item and a Target naming the set,
 * the kind of record and the text list. fSettings is the shared state: setters change it first,
 * then report the change and refresh what depends on it. Changes that touch the account's use of a
 * record go through the account rather than the set alone.
 */
#include "analyses/QLMCompteAnalyse.h"

#include "account/QLMModulePeriod.h"
#include "account/QLMModuleTablePrint.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFormula.h"
#include "core/CPFunctionsProvider.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/CPRecordDates.h"
#include "storage/CPResourceSet.h"
#include "ui/CPPopUpButton.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <algorithm>

namespace {

} // namespace

// ---------------------------------------------------------------------------
// Module

QLMCompteAnalyse::QLMCompteAnalyse(QLMCompte& compte, int16_t moduleId, bool registered)
    : QLMCompteModule(compte, moduleId), QLMAnalyseFrame(static_cast<QLMModule&>(*this)), fRegistered(registered)
{
}

QLMCompteAnalyse::~QLMCompteAnalyse() { SetTableView(nullptr); }

void QLMCompteAnalyse::Open(CPWindow* window)
{
    QLMCompteModule::Open(window);
    // The view is looked up only after the base class has opened, and may still be null.
    if (GetTableView())
        GetTableView()->SetValueLineCount(QLMAnalyseLineCount(fSettings.mode));
    // Brings whatever depends on the VAT choice in line with the current settings before the title
    // is shown.
    VatChoiceChanged();
    UpdateTitle();
    // Only a window obtained without the caller's help is shown here; one passed in is left for
    // the caller to show.
    if (!window && GetWindow())
        GetWindow()->Show();
}

void QLMCompteAnalyse::SetOperationStates(bool planned, bool committed, bool cleared)
{
    // The settings are changed and reported before the module's own states, and the table is told
    // last, so that it reloads with the new states.
    fSettings.prevu = planned;
    fSettings.engage = committed;
    fSettings.pointe = cleared;
    SettingsChanged();
    QLMModule::SetOperationStates(planned, committed, cleared);
    GetAnalyseTable().ContentsChanged();
}

void QLMCompteAnalyse::SetCurrency(DeviseCode code)
{
    fSettings.devise = code;
    SettingsChanged();
    QLMModule::SetCurrency(code);
    QLMSetPopUpCurrency(GetModuleGroup(), GetCurrencyPopUp(), code);
}

DeviseCode QLMCompteAnalyse::GetCurrency() const
{
    // A setting without a currency falls back to the module's.
    return fSettings.devise.IsNone() ? QLMModule::GetCurrency() : fSettings.devise;
}

const QLMCompteGroup* QLMCompteAnalyse::GetAnalyseGroup() const { return GetCompte().GetGroup(); }

void QLMCompteAnalyse::GetTitle(StringPtr out) const
{
    Str255 name;
    GetCompte().GetName(name);
    QLMAnalyseTitle(GetTitleItem(), name, HasVatChoice(), fSettings.ttc, out);
}

void QLMCompteAnalyse::UpdateTitle()
{
    Str255 title;
    GetTitle(title);
    ShowWindowTitle(title);
}

void QLMCompteAnalyse::OpenResourceSettings()
{
    GetCompte().SetPrefsTab(GetSettingsPage());
    GetCompte().ShowPreferences();
}

bool QLMCompteAnalyse::OpenCellDetail(int16_t line, int16_t column, int16_t k)
{
    // The viewer is owned here until it proves to be a detail filter; any other kind, or none, is
    // destroyed on return and the cell has no detail.
    std::unique_ptr<CPCellViewer> viewer(GetAnalyseTable().GetCellViewer(line, column, k, true));
    auto* filter = dynamic_cast<QLMDetailFilter*>(viewer.get());
    if (!filter)
        return false;
    // Ownership is given up only once the cast has succeeded: filter points to the same object,
    // which would otherwise be deleted while the detail window uses it.
    viewer.release();
    OpenDetailWindow(filter);
    return true;
}

void QLMCompteAnalyse::OpenDetailWindow(QLMDetailFilter* filter)
{
    NewDetail(nullptr, nullptr, filter, DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, GetCompte().GetGroup(),
              nullptr, true);
}

bool QLMCompteAnalyse::GetSelectedResource(const Target& target, ResID& out) const
{
    return GetSelectedRecord(target.set, target.rows, out);
}

std::vector<ResID> QLMCompteAnalyse::GetSelectedResources(const Target& target) const
{
    return GetSelectedRecords(target.set, target.rows);
}

void QLMCompteAnalyse::DeleteResource(const Target& target)
{
    ResID id = 0;
    if (!GetSelectedResource(target, id))
        return;
    // The name starts empty so that an empty one after the check can be told from one filled in;
    // in that case the alert names the account itself.
    Str255 text, name{};
    if (GetCompte().IsResourceUsed(target.kind, id, name)) {
        if (!name[0])
            GetCompte().GetName(name);
        QLMAnalyseRecordText(target.texts, kAnalyseInUse, name, text);
        ShowAlert(text);
        return;
    }
    // The buffer is reused: from here it holds the record's own name for the question.
    target.set->GetResourceName(id, name);
    QLMAnalyseRecordText(target.texts, kAnalyseDeleteQuestion, name, text);
    if (CPAskYesNo(text))
        target.set->DeleteResource(id);
}

void QLMCompteAnalyse::RenameResource(const Target& target)
{
    ResID id = 0;
    if (!GetSelectedResource(target, id))
        return;
    Str255 name;
    if (!QLMAnalyseAskNewName(target.texts, *target.set, id, name))
        return;
    // The merge question is asked only when another record has the name. If record 5 is given a
    // name held by record 8, it asks; if the name is already record 5's, it doesn't. A refusal
    // leaves everything unchanged.
    if (target.set->HasNamedResource(name) && target.set->GetIdOfName(name) != id &&
        !CPAskYesNoFromList(target.texts, kAnalyseMergeQuestion))
        return;
    GetCompte().RenameResource(target.kind, id, name);
}

void QLMCompteAnalyse::MergeResources(const Target& target)
{
    const std::vector<ResID> ids = GetSelectedResources(target);
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (ids.empty() || !dialogs)
        return;
    std::vector<CPPString> names;
    // Names are gathered in index order without skipping any, so the position chosen in the dialog
    // is also the record's index in the set. Both count from 1.
    for (int16_t i = 1; i <= target.set->CountResources(); ++i) {
        Str255 name;
        target.set->GetNameAtIndex(i, name);
        names.emplace_back(name);
    }
    Str255 prompt;
    GetAppListString(target.texts, kAnalyseMergePrompt, prompt);
    int16_t chosenIndex = 0;
    // A cancelled dialog and a position outside the set both end here, before anything is changed.
    if (!dialogs->ChooseItem(prompt, names, chosenIndex) || chosenIndex < 1 ||
        chosenIndex > target.set->CountResources())
        return;
    // The position is turned into an id before the merge, because indexes can shift once records
    // go; choosing the third name takes the id at index 3.
    const ResID chosen = target.set->GetIdAtIndex(chosenIndex, true);
    // The callback points the account's uses of a given record to the chosen one.
    QLMAnalyseMergeRecords(*target.set, ids, chosen,
                           [&](ResID id) { GetCompte().ReplaceResource(target.kind, id, chosen); });
}

bool QLMCompteAnalyse::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (GetFrameCommandStatus(command, enabled, marked))
        return true;
    Target target;
    switch (command) {
    case kAnalyseHTCommand:
    case kAnalyseTTCCommand:
        // A table without a VAT choice doesn't claim these commands; they go on to the module and
        // the table view.
        if (!HasVatChoice())
            break;
        // With ttc set, the TTC command compares true with true and is marked, while HT compares
        // true with false and is not.
        marked = fSettings.ttc == (command == kAnalyseTTCCommand);
        return true;
    case kAnalyseDeleteCommand:
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand: {
        ResID id = 0;
        // Both a target and a selected record are needed. The command counts as handled even when
        // disabled, so no later handler can enable it.
        enabled = GetTarget(target) && GetSelectedResource(target, id);
        return true;
    }
    case kAnalyseSettingsCommand:
    // Handled without touching enabled or marked, which keep the values the caller passed in.
    case kAnalyseSortCommand: return true;
    default: break;
    }
    if (QLMCompteModule::GetCommandStatus(command, enabled, marked))
        return true;
    // The table's own commands: copy, cell detail, charts, layout.
    return GetTableView() && GetTableView()->GetCommandStatus(command, enabled, marked);
}

bool QLMCompteAnalyse::DoCommand(CPCommandID command)
{
    if (DoFrameCommand(command))
        return true;
    Target target;
    switch (command) {
    case kAnalyseHTCommand:
    case kAnalyseTTCCommand:
        if (!HasVatChoice())
            break;
        // The setting changes first because both the VAT update and the title read it.
        fSettings.ttc = command == kAnalyseTTCCommand;
        SettingsChanged();
        VatChoiceChanged();
        UpdateTitle();
        return true;
    case kAnalyseDeleteCommand:
        // Without a target nothing happens, yet the command is still consumed; the other record
        // commands behave likewise.
        if (GetTarget(target))
            DeleteResource(target);
        return true;
    case kAnalyseEditCommand: {
        ResID id = 0;
        if (GetTarget(target) && GetSelectedResource(target, id)) {
            Str255 name;
            target.set->EditResourceWithDialog(id, name);
        }
        return true;
    }
    case kAnalyseRenameCommand:
        if (GetTarget(target))
            RenameResource(target);
        return true;
    case kAnalyseMergeCommand:
        if (GetTarget(target))
            MergeResources(target);
        return true;
    case kAnalyseSettingsCommand: OpenResourceSettings(); return true;
    case kAnalyseSortCommand:
        if (GetTarget(target) && target.set)
            target.set->SortIndex();
        return true;
    // Going through SetCurrency stores the choice in the settings as well as in the module.
    case kQLMCurrencyPopupCommand: SetCurrency(QLMGetPopUpCurrency(GetModuleGroup(), GetCurrencyPopUp())); return true;
    default: break;
    }
    if (QLMCompteModule::DoCommand(command))
        return true;
    return GetTableView() && GetTableView()->DoCommand(command);
}

void QLMCompteAnalyse::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMGetModuleTablePageCount(GetTableView(), pageRect, across, down, acrossFirst);
}

void QLMCompteAnalyse::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 title;
    GetPrintTitle(title);
    QLMDrawModuleTablePage(GetTableView(), title, doc, page, env, pageRect);
}

void QLMCompteAnalyse::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // A change of the table view is handled here alone and isn't passed on to the module.
    if (IsTableViewChange(broadcaster, code, subCode)) {
        TableViewMessage();
        return;
    }
    QLMCompteModule::ListenToMessage(broadcaster, code, subCode, data);
}

