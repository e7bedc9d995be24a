/*
 * Gives a group's analysis tables their common behaviour: settings, title, printing, cell detail
 * and commands on records. A change of setting is stored in fSettings first, then passed to the
 * module, the table or the title, which read it from there. Commands are offered in turn to the
 * frame, the choices handled here, the table view and the group module, until one takes them.
 * Record commands go through a separate pair of methods that derived classes call with a Target
 * describing the set to work on.
 */
#include "analyses/QLMUserAnalyse.h"

#include "account/QLMCompteServices.h"
#include "account/QLMModulePeriod.h"
#include "account/QLMModuleTablePrint.h"
#include "analyses/QLMDetailFilter.h"
#include "core/CPAlerts.h"
#include "core/CPStringLists.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRecordDialogs.h"
#include "group/QLMUserServices.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/lists/CPListLayouts.h"
#include "ui/tables/CPTableView.h"

#include <memory>

namespace {

} // namespace

QLMUserAnalyse::QLMUserAnalyse(QLMUserPreferences& group, uint8_t kind, int16_t moduleId, bool registered,
                               QLMUserModuleSlot slot)
    : QLMUserModule(group, kind, moduleId), QLMAnalyseFrame(static_cast<QLMModule&>(*this)), fRegistered(registered),
      fSlot(slot)
{
    if (fRegistered)
        QLMSetUserModule(group, fSlot, this);
}

QLMUserAnalyse::~QLMUserAnalyse()
{
    SetTableView(nullptr);
    // The slot is cleared only if it still holds this table, so another table registered there
    // since then keeps its place.
    if (fRegistered && QLMGetUserModule(GetGroup(), fSlot) == this)
        QLMSetUserModule(GetGroup(), fSlot, nullptr);
}

void QLMUserAnalyse::OpenAnalyseWindow(CPWindow* window)
{
    QLMUserModule::Open(window);
    SetDisplayMode(fSettings.mode);
    // Brings the flag to plain true or false, since GetCommandStatus compares it with a bool: a
    // value of 2 would mark neither the HT nor the TTC command.
    fSettings.ttc = fSettings.ttc ? true : false;
    VatChoiceChanged();
    UpdateTitle();
    // A window supplied by the caller is neither moved nor shown here; only the module's own one
    // is.
    if (!window)
        if (CPWindow* own = GetWindow()) {
            own->RestorePosition();
            own->Show();
        }
}

const QLMCompteGroup* QLMUserAnalyse::GetAnalyseGroup() const { return &GetGroup(); }

void QLMUserAnalyse::SetOperationStates(bool planned, bool committed, bool cleared)
{
    // The settings are filled in before anything is notified, because IsPlannedShown,
    // IsCommittedShown and IsClearedShown answer from them.
    fSettings.prevu = planned;
    fSettings.engage = committed;
    fSettings.pointe = cleared;
    SettingsChanged();
    QLMUserModule::SetOperationStates(planned, committed, cleared);
    GetAnalyseTable().ContentsChanged();
}

void QLMUserAnalyse::SetCurrency(DeviseCode code)
{
    fSettings.devise = code;
    SettingsChanged();
    QLMUserModule::SetCurrency(code);
    UpdateCurrencyMenu(code);
}

DeviseCode QLMUserAnalyse::GetCurrency() const
{
    // With no currency in the settings, the module's own is used, so callers get that one rather
    // than an empty code.
    return fSettings.devise.IsNone() ? QLMUserModule::GetCurrency() : fSettings.devise;
}

void QLMUserAnalyse::SetDisplayMode(int16_t mode) { SetLineMode(mode); }

void QLMUserAnalyse::SetDisplayTTC(bool ttc)
{
    // Must come before VatChoiceChanged and UpdateTitle, which both work from fSettings.ttc;
    // otherwise totals and title would follow the previous choice.
    fSettings.ttc = ttc;
    SettingsChanged();
    VatChoiceChanged();
    UpdateTitle();
}

void QLMUserAnalyse::SetShowObjectifs(bool shown)
{
    if (fSettings.summary == shown)
        return;
    fSettings.summary = shown;
    SettingsChanged();
    // The column header and the contents are both told, since the objective column changes the two
    // of them.
    GetAnalyseTable().HeaderChanged(&GetAnalyseColumns());
    GetAnalyseTable().ContentsChanged();
}

void QLMUserAnalyse::GetTitle(StringPtr out) const
{
    Str255 name;
    QLMAnalyseTitle(GetTitleItem(), GetGroup().GetModelObject().GetName(name), TitleShowsVat(), fSettings.ttc, out);
}

void QLMUserAnalyse::UpdateTitle()
{
    Str255 title;
    GetTitle(title);
    ShowWindowTitle(title);
}

DeviseCode QLMUserAnalyse::RunCurrencyMenu() { return QLMGetPopUpCurrency(&GetGroup(), GetCurrencyMenu()); }

void QLMUserAnalyse::UpdateCurrencyMenu(DeviseCode code) { QLMSetPopUpCurrency(&GetGroup(), GetCurrencyMenu(), code); }

void QLMUserAnalyse::ShowSettingsPage(int16_t page)
{
    // The tab is chosen before the dialog opens. Without a dialogs service, the choice of tab is
    // all that happens.
    GetGroup().SetPrefsDialogTab(page);
    if (QLMUserRecordDialogs* dialogs = GetGroup().GetServices().dialogs)
        dialogs->OpenPreferencesDialog(GetGroup());
}

bool QLMUserAnalyse::OpenCellDetail(int16_t line, int16_t column, int16_t k)
{
    std::unique_ptr<CPCellViewer> viewer(GetAnalyseTable().GetCellViewer(line, column, k, true));
    // The cast also fails on a null viewer, so a cell with nothing behind it and one with another
    // kind of viewer both end here, and the unique_ptr frees the viewer.
    if (!dynamic_cast<QLMDetailFilter*>(viewer.get()))
        return false;
    QLMUserDetails* details = QLMGetUserDetails(GetGroup());
    if (!details)
        return false;
    QLMAmountDetailRequest request;
    // The detail is shown in the display currency, while request.devise carries the group's main
    // currency.
    request.displayDevise = GetCurrency();
    request.devise = GetGroup().GetMainDeviseCode();
    // Ownership leaves the unique_ptr only at this call, so the early returns above leak nothing.
    return details->NewUserDetail(GetGroup(), viewer.release(), GetModelObject(), request);
}

// ---------------------------------------------------------------------------
// The records of the rows or columns

bool QLMUserAnalyse::GetSelectedResource(const Target& target, ResID& out) const
{
    return GetSelectedRecord(target.set, target.rows, out);
}

std::vector<ResID> QLMUserAnalyse::GetSelectedResources(const Target& target) const
{
    return GetSelectedRecords(target.set, target.rows);
}

void QLMUserAnalyse::EditResource(const Target& target)
{
    ResID id = 0;
    if (GetSelectedResource(target, id)) {
        Str255 name;
        target.set->EditResourceWithDialog(id, name);
    }
}

void QLMUserAnalyse::DeleteResource(const Target& target)
{
    ResID id = 0;
    if (!GetSelectedResource(target, id))
        return;
    Str255 text, name{};
    // A record still used by the group is not deleted: the alert replaces the question, and name
    // is the one filled in by this check.
    if (GetGroup().IsSharedUsed(target.kind, id, name)) {
        QLMAnalyseRecordText(target.texts, kAnalyseInUse, name, text);
        CPShowAlert(text);
        return;
    }
    CPResourceSet* records = target.Records();
    records->GetResourceName(id, name);
    QLMAnalyseRecordText(target.texts, kAnalyseDeleteQuestion, name, text);
    // The record is deleted only after the user confirms; cancelling changes nothing.
    if (CPAskOkCancel(text))
        records->DeleteResource(id);
}

void QLMUserAnalyse::RenameResource(const Target& target)
{
    ResID id = 0;
    if (!GetSelectedResource(target, id))
        return;
    CPResourceSet* records = target.Records();
    Str255 name;
    if (!QLMAnalyseAskNewName(target.texts, *records, id, name))
        return;
    // Any record of the group of that name, the renamed one too.
    if (records->HasNamedResource(name) && !CPAskOkCancelFromList(target.texts, kAnalyseMergeQuestion))
        return;
    // The rename goes through the group with the record's kind, rather than directly to the set.
    GetGroup().RenameShared(target.kind, id, name);
}

void QLMUserAnalyse::MergeResources(const Target& target)
{
    const std::vector<ResID> ids = GetSelectedResources(target);
    if (ids.empty())
        return;
    Str255 prompt;
    GetAppListString(target.texts, kAnalyseMergePrompt, prompt);
    int16_t chosen = 0;
    // Cancelling and choosing no record both stop here, before any record is replaced.
    if (!ChooseResource(target, prompt, chosen) || chosen == 0)
        return;
    // The lambda makes the group replace a regrouped id with the chosen one. With 3 and 5 selected
    // and 8 chosen, replacing 3 means ReplaceShared(kind, 3, 8).
    QLMAnalyseMergeRecords(*target.Records(), ids, chosen,
                           [&](ResID id) { GetGroup().ReplaceShared(target.kind, id, chosen); });
}

bool QLMUserAnalyse::ChooseResource(const Target& target, ConstStringPtr title, int16_t& id)
{
    // The choice is offered from target.set, the set the header shows, even when Records() is a
    // larger list. The set must not be null here.
    CPMenuResourceSetOf face(*target.set);
    return CPChooseResourceSetDialog::ChooseResource(title, face, id, false, nullptr);
}

bool QLMUserAnalyse::GetRecordsCommandStatus(const Target& target, CPCommandID command, bool& enabled) const
{
    switch (command) {
    case kAnalyseDeleteCommand:
    case kAnalyseEditCommand:
    case kAnalyseRenameCommand:
    case kAnalyseMergeCommand: {
        ResID id = 0;
        // The result says whether the command is known, and enabled whether it can run: Rename
        // without a selection returns true with enabled false.
        enabled = GetSelectedResource(target, id);
        return true;
    }
    case kAnalyseSettingsCommand:
    case kAnalyseSortCommand: enabled = true; return true;
    default: return false;
    }
}

bool QLMUserAnalyse::DoRecordsCommand(const Target& target, CPCommandID command)
{
    // True means the command was recognised, not that something changed: a cancelled deletion or a
    // missing selection also returns true, which stops the caller from passing the command on.
    switch (command) {
    case kAnalyseDeleteCommand: DeleteResource(target); return true;
    case kAnalyseEditCommand: EditResource(target); return true;
    case kAnalyseRenameCommand: RenameResource(target); return true;
    case kAnalyseMergeCommand: MergeResources(target); return true;
    case kAnalyseSettingsCommand: ShowRecordsSettings(); return true;
    case kAnalyseSortCommand:
        if (target.set)
            target.set->SortIndex();
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Commands and messages

bool QLMUserAnalyse::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (GetFrameCommandStatus(command, enabled, marked))
        return true;
    switch (command) {
    case kAnalyseHTCommand:
    case kAnalyseTTCCommand:
        // A table without a VAT choice does not claim these commands; they go on to the table view
        // and then to the group module.
        if (!HasVatChoice())
            break;
        enabled = true;
        // With ttc true, the TTC command is marked and the HT one is not; with ttc false, the
        // reverse.
        marked = fSettings.ttc == (command == kAnalyseTTCCommand);
        return true;
    case kQLMCurrencyPopupCommand: enabled = true; return true;
    default: break;
    }
    if (GetTableView() && GetTableView()->GetCommandStatus(command, enabled, marked))
        return true;
    return QLMUserModule::GetCommandStatus(command, enabled, marked);
}

bool QLMUserAnalyse::DoCommand(CPCommandID command)
{
    // Handled ahead of the frame, so DoFrameCommand never receives this command from here.
    if (command == kQLMAskMonthCountCommand) {
        AskMonthCount();
        return true;
    }
    if (DoFrameCommand(command))
        return true;
    switch (command) {
    case kAnalyseHTCommand:
    case kAnalyseTTCCommand:
        if (!HasVatChoice())
            break;
        SetDisplayTTC(command == kAnalyseTTCCommand);
        return true;
    case kQLMCurrencyPopupCommand: SetCurrency(RunCurrencyMenu()); return true;
    default: break;
    }
    if (GetTableView() && GetTableView()->DoCommand(command))
        return true;
    return QLMUserModule::DoCommand(command);
}

void QLMUserAnalyse::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // A change in the table view ends here as a call to the SelectionChanged hook; other messages
    // go on to the module.
    if (IsTableViewChange(broadcaster, code, subCode)) {
        SelectionChanged();
        return;
    }
    QLMUserModule::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMUserAnalyse::GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst)
{
    QLMGetModuleTablePageCount(GetTableView(), pageRect, across, down, acrossFirst);
}

void QLMUserAnalyse::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    Str255 title;
    // Printed pages carry the same title as the window, VAT choice included, rebuilt from the
    // current settings for each page.
    GetTitle(title);
    QLMDrawModuleTablePage(GetTableView(), title, doc, page, env, pageRect);
}
