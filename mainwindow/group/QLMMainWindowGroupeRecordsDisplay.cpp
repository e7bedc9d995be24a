/*
 * Runs every settings list of the group (categories, allocations, deals, third parties and so on)
 * through one display class driven by a table of kinds. KindOf finds the row for a display id, and
 * Build then lays out the strip and list above a lower pane. Selecting a line resolves it to a
 * record id, and the lower pane is reopened as that record's operations or as the help text. The
 * pane's visibility and divider go into the group's display records under the kind's prefsId,
 * while the list's own state travels in the display state. Methods that touch the list view need a
 * completed Build.
 */
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"

#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "analyses/lists/QLMCompteSettingsListView.h"
#include "app/QLMMainWindow.h"
#include "business/vat/QLMUserTauxTVADetailFilter.h"
#include "business/vat/QLMUserTauxTVAListView.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "business/analysis/QLMUserAffaireDetailFilter.h"
#include "business/records/QLMUserTiersDetailFilters.h"
#include "core/CPException.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPViewToolbarView.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

#include <algorithm>

namespace {
constexpr uint64_t kRecordsFollowsWidth = kCPWidthFollows;
constexpr uint64_t kRecordsFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint8_t kRecordsTopOverBottom = 1;
enum : int32_t { kRecordsSplitPane = 1, kRecordsUpperPane = 2, kRecordsDisplayPane = 4, kRecordsLowerPane = 4 };
constexpr unsigned char kRecordsNoName[1] = {0};
// Passed as accountsKind by the two deals rows of the table, so their operations are looked up
// over that kind of accounts.
constexpr uint8_t kAffairesKind = 17;
// Used in three places that must agree: the client and supplier buttons, the command's status and
// its execution.
constexpr CPCommandID kAccountStatement = 2163;
// The tables of third parties' module kind, over which their filters list.
constexpr uint8_t kTiersModule = 16;
} // namespace

// Only keeps references and creates no pane. The kind must outlive the display, which holds for
// the rows KindOf returns, as they are static constants.
QLMMainWindowGroupeRecordsDisplay::QLMMainWindowGroupeRecordsDisplay(QLMUserListe& list,
                                                                     const QLMGroupeRecordsKind& kind,
                                                                     QLMMainWindow& window, int16_t itemId,
                                                                     int16_t displayId, CPPane& container,
                                                                     QLMMainWindowGroup& face,
                                                                     QLMUserPreferences& group)
    : QLMMainWindowGroupeDisplay_T<QLMUserDataViewer>(&list, window, itemId, displayId, container, face, group, &list),
      fList(list), fKind(kind)
{
}

// A separate step from construction, to be completed before any display state is applied or saved,
// since both dereference fListView. The order inside matters: parents before children, and the
// list view before the strip that is given a pointer to it.
void QLMMainWindowGroupeRecordsDisplay::Build()
{
    QLMMainWindow& window = GetMainWindow();
    CPWindow* cpWindow = window.GetWindow();
    try {
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &GetContainer(), kRecordsSplitPane, 0,
                                                              0, -1, -1, kRecordsFollowsBoth, kRecordsTopOverBottom);
        // Taken before the move, which leaves split empty; the panes below still need the view as
        // their parent.
        QLMMainWindowSplitView& splitView = *split;
        SetSplitView(std::move(split));
        fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kRecordsUpperPane, 0, 0, -1, -1,
                                                   kRecordsFollowsWidth);
        // The strip takes the kind's pane number and the list the next one: 21 gives 21 and 22,
        // and the budget items' 1 gives 1 and 2. A kind's number therefore uses up two.
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), fKind.toolbarPane, 0, 0, -1,
                                                       CPViewToolbarView::kHeight, kRecordsFollowsWidth, false);
        // The list view of the set's records: their colour column as a swatch.
        const ResType type = fList.GetSet() ? fList.GetSet()->GetType() : ResType(0);
        // A kind may bring its own list view, as the VAT rates do; the others share the settings
        // list view, told the record type of the set, or 0 when the list has no set.
        if (fKind.view)
            fListView.reset(fKind.view(GetGroup(), fList, cpWindow, fUpper.get(), fKind.toolbarPane + 1,
                                       CPViewToolbarView::kHeight, kRecordsFollowsBoth));
        else
            fListView = std::make_unique<QLMCompteSettingsListView>(type, &GetGroup(), fList, cpWindow, fUpper.get(),
                                                                    fKind.toolbarPane + 1, 0,
                                                                    CPViewToolbarView::kHeight, -1, -1,
                                                                    kRecordsFollowsBoth);
        fDisplayView = std::make_unique<CPDataViewerDisplayView>(fList, kRecordsDisplayPane);
        SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kRecordsLowerPane, 0, 0, -1, -1,
                                                       kRecordsFollowsBoth));
        // Multiplying before dividing keeps the fraction in integer arithmetic: a height of 600
        // with listThirds 2 gives 1200 / 3 = 400, and with 1 gives 200.
        splitView.SetDividerPosition(1, splitView.GetHeight() * fKind.listThirds / 3);
        BuildToolbar(*fToolbar);
        fList.SetDataProvider();
        // The list lives in the main window's window, which it never closes.
        fList.SetWindow(cpWindow);
        // Opening may already report a selection. fBuilt is still false here, so SelectionChanged
        // ignores it and does not open a sub display in a half-made display.
        fList.Open(cpWindow);
    } catch (...) {
        // The child panes are dropped in their proper order before the exception goes on. The
        // destructor may run DeletePanes again afterwards, so it has to cope with panes that are
        // already gone.
        DeletePanes();
        throw;
    }
    // Set only now that all panes exist. From here selection and record changes act on the lower
    // pane, which starts with the help because nothing has been chosen yet.
    fBuilt = true;
    OpenSubDisplay(kHelpSubDisplay, true);
}

QLMMainWindowGroupeRecordsDisplay::~QLMMainWindowGroupeRecordsDisplay() { DeletePanes(); }

// Children go before their parent: the list view and the strip both sit in fUpper, so it comes
// last.
void QLMMainWindowGroupeRecordsDisplay::DeletePanes()
{
    // Cleared first so that a selection or record notice arriving during the teardown returns at
    // once instead of reaching for panes being deleted.
    fBuilt = false;
    QLMDeletePane(fDisplayView);
    QLMDeletePane(fListView);
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowGroupeRecordsDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMBuildSettingsToolbar(strip, fKind.buttons, &fList, fListView.get(), GetMainWindow().GetWindow());
}

void QLMMainWindowGroupeRecordsDisplay::InstallMenus()
{
    // Makes a repeated installation harmless: the previous menus and their reference are dropped
    // before new ones are made.
    RemoveMenus();
    QLMMainWindowGroupeDisplay::InstallMenus();
    Str255 label;
    // An empty Pascal string, kept when the kind has no title and the list has no provider. A
    // kind's title takes precedence over the provider's name, as for "Clients" and "Employés".
    label[0] = 0;
    if (fKind.menuTitle)
        CPUTF8StringToPString(fKind.menuTitle, label);
    else if (CPDataViewerResourceProvider* provider = fList.GetProvider())
        provider->GetName(label);
    fSettingsMenuRef = QLMInstallSettingsMenus(fKind.editMenu, true, label);
}

void QLMMainWindowGroupeRecordsDisplay::RemoveMenus()
{
    // The reverse order of InstallMenus. The settings menus go while the group's menu is still in
    // place, because its presence is passed along.
    QLMRemoveSettingsMenus(GetGroupMenu() != 0, fSettingsMenuRef);
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

bool QLMMainWindowGroupeRecordsDisplay::IsHelpShown() const { return QLMIsHelpShown(*this); }

void QLMMainWindowGroupeRecordsDisplay::SelectionChanged()
{
    // Notices also come during Build and the teardown, when there is no complete display to
    // update.
    if (!fBuilt)
        return;
    CPDataViewerResourceProvider* provider = fList.GetProvider();
    CPDataItemArray selected;
    fList.GetSelectedIndexes(selected);
    ResID id = 0;
    // With three lines selected, a kind such as the categories shows the operations of the first,
    // while the clients, having singleSelection, go back to the help.
    const bool counted = fKind.singleSelection ? selected.GetCount() == 1 : selected.GetCount() >= 1;
    if (provider && counted) {
        uint32_t position = 0;
        selected.GetItem(1, position);
        // Positions count from 1, and the provider is asked only for one inside its current range.
        // Anything else leaves id at 0, which means no record.
        if (position >= 1 && int32_t(position) <= provider->CountItems())
            id = ResID(provider->GetIdAt(int32_t(position)));
    }
    // One call covers both outcomes: an id of 0 leads to the help, any other to the detail.
    // fShownRecord is what CreateSubDisplay reads to know which record to list.
    QLMShowRecordOrHelp(*this, id, fShownRecord, kDetailSubDisplay, kHelpSubDisplay);
}

void QLMMainWindowGroupeRecordsDisplay::RecordChanged(ResID id)
{
    // Reopens the operations only when the edited record is the one on show. The test against 0
    // matters because fShownRecord is 0 when there is none, and two zeros would otherwise match.
    if (fBuilt && id != 0 && id == fShownRecord && !IsHelpShown())
        OpenSubDisplay(kDetailSubDisplay, true);
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupeRecordsDisplay::CreateSubDisplay(int16_t kind,
                                                                                          CPContainerView& container)
{
    // A detail needs all three: the request, a record and a filter maker. If one is missing, or
    // the maker returns null, control falls through to the kind's help text, so the lower pane
    // always gets a sub display.
    if (kind == kDetailSubDisplay && fShownRecord != 0 && fKind.detail) {
        QLMUserPreferences& group = GetGroup();
        // The accounts of the member's kind (every account unless told): the operations of the record in all of them.
        group.OpenRudavarOfKind(fKind.accountsKind, false);
        // Made after the accounts of the kind have been opened above, since the filter lists
        // operations across them.
        if (QLMDetailFilter* filter = fKind.detail(group, fShownRecord)) {
            filter->SetShowsSolde(true);
            const DeviseCode main = group.GetMainDeviseCode();
            // The group's main currency is given twice, once as the currency of the amounts and
            // once as the one shown, unlike the portfolio, where an account's currency can differ
            // from the strip's.
            return std::make_unique<QLMMainWindowDetailSubDisplay>(GetMainWindow(), GetItemId(), container, filter,
                                                                   main, main, kDetailTotalsBySign, &group,
                                                                   group.FindGroupSet(CPFourCC("FMTX")), true);
        }
    }
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, fKind.help);
}

void QLMMainWindowGroupeRecordsDisplay::ApplyLowerPaneRecord()
{
    // The record is found by prefsId and not by display id, so displays with the same prefsId
    // share the pane's visibility and divider. Moving the divider under 3030 also moves it under
    // 3031, both being 1040.
    QLMApplyLowerPaneRecord(*this, GetGroup().GetModuleDisplayPrefsSet(), fKind.prefsId, kLeastDivider);
}

void QLMMainWindowGroupeRecordsDisplay::Refresh() { ApplyLowerPaneRecord(); }

void QLMMainWindowGroupeRecordsDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // The lower pane comes from the group's stored record, not from state, which carries only the
    // list's part. Going back in the history thus restores the list but keeps the latest pane
    // layout.
    ApplyLowerPaneRecord();
    QLMApplyListDisplayState(state, fList, *fListView);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeRecordsDisplay::NewDisplayState()
{
    // Taking the state also saves the pane layout as a side effect. Without a preferences set that
    // part is skipped and the list's state is still returned.
    if (CPResourceSet* set = GetGroup().GetModuleDisplayPrefsSet()) {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        const QLMMainWindowSplitView* split = GetSplitView();
        // The condition groups as (no split or pane visible) ? 1 : 0. Without a split view the
        // record says visible, with -1 as its divider position.
        record.Set(QLMModuleDisplayPrefs::visible, uint8_t(!split || IsLowerPaneVisible() ? 1 : 0));
        record.Set(QLMModuleDisplayPrefs::displayID, split ? split->GetSplitPosition() : int32_t(-1));
        set->SetResource(fKind.prefsId, kRecordsNoName, &record, int32_t(sizeof(record)));
    }
    return QLMNewListDisplayState(fList, *fListView);
}

void QLMMainWindowGroupeRecordsDisplay::ShowAccountStatement()
{
    CPDataViewerResourceProvider* provider = fList.GetProvider();
    CPDataItemArray selected;
    fList.GetSelectedIndexes(selected);
    uint32_t position = 0;
    // Only the first selected line counts. With nothing selected, position keeps its 0 and the
    // range test below ends the call.
    if (selected.GetCount() >= 1)
        selected.GetItem(1, position);
    // Checks again what GetCommandStatus has already filtered, and adds the provider and the
    // range, because the status looks only at the number of selected lines.
    if (!provider || !fKind.statement || position < 1 || int32_t(position) > provider->CountItems())
        return;
    QLMMainWindow& window = GetMainWindow();
    // The id must be handed over before the request is posted: the statement display opens later,
    // when this selection is no longer at hand.
    window.SetHandOverId(int16_t(provider->GetIdAt(int32_t(position))));
    window.PostShowRequest(0, fKind.statement, false);
}

bool QLMMainWindowGroupeRecordsDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The group display has first say, then the account statement, and the list model gets what is
    // left. ExecuteCommand follows the same order, and the two must stay alike so that a command
    // is run by whoever reported its state.
    if (QLMMainWindowGroupeDisplay::GetCommandStatus(command, enabled, marked))
        return true;
    // For a kind without a statement display the command is not claimed here and goes on to the
    // list model.
    if (command == kAccountStatement && fKind.statement) {
        CPDataItemArray selected;
        fList.GetSelectedIndexes(selected);
        // Enabled from one line up, even for the clients, whose lower pane wants exactly one; the
        // statement then uses the first.
        enabled = selected.GetCount() >= 1;
        marked = false;
        return true;
    }
    return ModelCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeRecordsDisplay::ExecuteCommand(CPCommandID command)
{
    if (QLMMainWindowGroupeDisplay::ExecuteCommand(command))
        return true;
    if (command == kAccountStatement && fKind.statement) {
        ShowAccountStatement();
        return true;
    }
    return ModelDoCommand(command);
}

// ---- The members

namespace {
// The functions from here on adapt each filter class to the one signature the table stores, so
// CreateSubDisplay can make any of them from a group and a record id.
QLMDetailFilter* RecordsCategorieDetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserCategorieDetailFilter(group, id);
}
QLMDetailFilter* RecordsAffectationDetail(QLMUserPreferences& group, ResID id)
{
    // The budget item, VAT rate and family filters below take the same options, so these lists
    // cover operations of all states and both sides alike.
    return new QLMUserAffectationDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
}
QLMDetailFilter* RecordsPosteDetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserPosteDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
}
// The one list view maker in the table. It fixes the left edge at 0 and the size at -1, -1, as
// Build does for the shared view, and takes the pane number and top edge from Build.
CPDataViewerListView* RecordsTauxTVAView(QLMUserPreferences& group, CPDataViewer& viewer, CPWindow* window,
                                         CPPaneContainer* parent, int32_t id, int16_t top, uint64_t autoresize)
{
    return new QLMUserTauxTVAListView(group, viewer, window, parent, id, 0, top, -1, -1, autoresize);
}
QLMDetailFilter* RecordsTauxTVADetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserTauxTVADetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
}

// The button sets use the same numbers throughout: 950 adds, 951 edits, 952 deletes, 955 sorts by
// name and 603 sends an email. They differ in wording and in which buttons are there.
constexpr QLMSettingsButton kRecordsCategoriesButtons[] = {
    {"vtb_add.tiff", "Ajouter une nouvelle catégorie", 950},
    {"vtb_delete.tiff", "Supprimer une catégorie", 952},
    {"vtb_edit.tiff", "Modifier une catégorie", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};
constexpr QLMSettingsButton kRecordsAffectationsButtons[] = {
    {"vtb_add.tiff", "Ajouter une nouvelle affectation", 950},
    {"vtb_delete.tiff", "Supprimer une affectation", 952},
    {"vtb_edit.tiff", "Modifier une affectation", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};
// No sort button here, unlike the categories and allocations.
constexpr QLMSettingsButton kRecordsPostesButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau poste budgétaire", 950},
    {"vtb_delete.tiff", "Supprimer un poste budgétaire", 952},
    {"vtb_edit.tiff", "Modifier un poste budgétaire", 951},
};

constexpr QLMSettingsButton kRecordsTauxTVAButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau taux de TVA", 950},
    {"vtb_delete.tiff", "Supprimer un taux de TVA", 952},
    {"vtb_edit.tiff", "Modifier un taux de TVA", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};

// The families: no sort button.
QLMDetailFilter* RecordsFamilleDetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserFamilleDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
}
constexpr QLMSettingsButton kRecordsFamillesButtons[] = {
    {"vtb_add.tiff", "Ajouter une nouvelle famille comptable", 950},
    {"vtb_delete.tiff", "Supprimer une famille comptable", 952},
    {"vtb_edit.tiff", "Modifier une famille comptable", 951},
};

constexpr QLMSettingsButton kRecordsAffairesButtons[] = {
    {"vtb_add.tiff", "Ajouter une nouvelle affaire", 950},
    {"vtb_delete.tiff", "Supprimer une affaire", 952},
    {"vtb_edit.tiff", "Modifier une affaire", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};

// The third parties: every one of a name in the group's accounts, the partners' current accounts by date.
QLMDetailFilter* RecordsTiersDetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserTiersTiersDetailFilter(group, kTiersModule, false, true, kDetailAllStates, kDetailBothSides,
                                             kDetailTTC, id);
}
QLMDetailFilter* RecordsAssocieDetail(QLMUserPreferences& group, ResID id)
{
    // The partners alone use this filter; the other third-party kinds go through
    // RecordsTiersDetail.
    return new QLMUserCompteCourantDetailFilter(group, kTiersModule, id);
}

constexpr QLMSettingsButton kRecordsTiersButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau tiers", 950},
    {"vtb_delete.tiff", "Supprimer un tiers", 952},
    {"vtb_edit.tiff", "Modifier un tiers", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
    {"vtb_mail.tiff", "Envoyer un email", 603},
};
// The last button has no image, only its text. A kind using this set needs a statement display in
// its row, otherwise the click finds no taker in this display's own code.
constexpr QLMSettingsButton kRecordsClientsButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau client", 950},
    {"vtb_delete.tiff", "Supprimer un client", 952},
    {"vtb_edit.tiff", "Modifier un client", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
    {"vtb_mail.tiff", "Envoyer un email", 603},
    {nullptr, "Extrait de compte", kAccountStatement},
};
constexpr QLMSettingsButton kRecordsFournisseursButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau fournisseur", 950},
    {"vtb_delete.tiff", "Supprimer un fournisseur", 952},
    {"vtb_edit.tiff", "Modifier un fournisseur", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
    {"vtb_mail.tiff", "Envoyer un email", 603},
    {nullptr, "Extrait de compte", kAccountStatement},
};
constexpr QLMSettingsButton kRecordsEmployesButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouvel employé", 950},
    {"vtb_delete.tiff", "Supprimer un employé", 952},
    {"vtb_edit.tiff", "Modifier un employé", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
    {"vtb_mail.tiff", "Envoyer un email", 603},
};
constexpr QLMSettingsButton kRecordsAssociesButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouvel associé", 950},
    {"vtb_delete.tiff", "Supprimer un associé", 952},
    {"vtb_edit.tiff", "Modifier un associé", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};
// Neither email nor account statement, in contrast to the general third-party set above.
constexpr QLMSettingsButton kRecordsAutresTiersButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau tiers", 950},
    {"vtb_delete.tiff", "Supprimer un tiers", 952},
    {"vtb_edit.tiff", "Modifier un tiers", 951},
    {"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955},
};

constexpr const char* kRecordsHelp = "Cliquez sur une ligne pour voir les opérations associées.";
constexpr const char* kRecordsPostesHelp =
    "Cliquez sur une ligne pour voir les opérations associées.\rDouble cliquez dans la colonne Catégories pour "
    "modifier\rla liste des catégories associées à un poste.";

// Rows are filled by position, so a later field forces the earlier ones to be written out, hence
// the nullptr for the view. In the clients' row, 3030 is the display, 21 the strip's pane, 1040
// the prefsId, 9204 the edit menu, and 3034 the statement display. Each display id may appear
// once, as the lookup stops at the first match. A repeated prefsId is deliberate sharing: 1903,
// 3101 and 3112 all keep their layout under 1036.
constexpr QLMGroupeRecordsKind kRecordsKinds[] = {
    {1903, 21, 1036, 9201, kRecordsCategoriesButtons, &RecordsCategorieDetail, kRecordsHelp},
    {1904, 21, 1038, 9201, kRecordsAffectationsButtons, &RecordsAffectationDetail, kRecordsHelp},
    // The same two lists under the result's and the allocations' bars, where the analyses' row commands lead.
    {3101, 21, 1036, 9201, kRecordsCategoriesButtons, &RecordsCategorieDetail, kRecordsHelp},
    {3071, 21, 1038, 9201, kRecordsAffectationsButtons, &RecordsAffectationDetail, kRecordsHelp},
    // The categories and the budget items under the budget's bar.
    {3112, 21, 1036, 9201, kRecordsCategoriesButtons, &RecordsCategorieDetail, kRecordsHelp},
    {3113, 1, 1055, 9202, kRecordsPostesButtons, &RecordsPosteDetail, kRecordsPostesHelp},
    {1905, 1, 1055, 9202, kRecordsPostesButtons, &RecordsPosteDetail, kRecordsPostesHelp},
    // The families' categories' operations while one family is selected; the list menu under the set's label.
    {1906, 21, 1076, 9203, kRecordsFamillesButtons, &RecordsFamilleDetail, kRecordsHelp, 1, nullptr, true},
    {3001, 21, 1070, 9201, kRecordsTauxTVAButtons, &RecordsTauxTVADetail, kRecordsHelp, 2, &RecordsTauxTVAView},
    // The deals alone and under their bar share one record; the deals module's accounts.
    {3000, 21, 1037, 9201, kRecordsAffairesButtons, &QLMNewUserAffaireDetail, kRecordsHelp, 1, nullptr, true, kAffairesKind},
    {3061, 21, 1037, 9201, kRecordsAffairesButtons, &QLMNewUserAffaireDetail, kRecordsHelp, 1, nullptr, true, kAffairesKind},
    // The receipt and the expense categories under their families' bars, each its own record.
    {3081, 21, 1046, 9201, kRecordsCategoriesButtons, &RecordsCategorieDetail, kRecordsHelp},
    {3091, 21, 1047, 9201, kRecordsCategoriesButtons, &RecordsCategorieDetail, kRecordsHelp},
    // The third parties: the detail only while one line is selected; each family's two ids share one record.
    {3051, 21, 1039, 9204, kRecordsTiersButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true},
    {3030, 21, 1040, 9204, kRecordsClientsButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1, "Clients", 3034},
    {3031, 21, 1040, 9204, kRecordsClientsButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1, "Clients", 3034},
    {3040, 21, 1041, 9204, kRecordsFournisseursButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1,
     "Fournisseurs", 3044},
    {3041, 21, 1041, 9204, kRecordsFournisseursButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1,
     "Fournisseurs", 3044},
    {3053, 21, 1042, 9204, kRecordsEmployesButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1, "Employés"},
    {3054, 21, 1042, 9204, kRecordsEmployesButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1, "Employés"},
    {3056, 21, 1043, 9201, kRecordsAssociesButtons, &RecordsAssocieDetail, kRecordsHelp, 1, nullptr, true, 1, "Associés"},
    {3057, 21, 1044, 9201, kRecordsAutresTiersButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1,
     "Autres tiers"},
    {3058, 21, 1044, 9201, kRecordsAutresTiersButtons, &RecordsTiersDetail, kRecordsHelp, 1, nullptr, true, 1,
     "Autres tiers"},
};
} // namespace

// The reference points into the constant table, so it can be stored for the life of a display.
const QLMGroupeRecordsKind& QLMMainWindowGroupeRecordsDisplay::KindOf(int16_t displayId)
{
    for (const QLMGroupeRecordsKind& kind : kRecordsKinds)
        if (kind.displayId == displayId)
            return kind;
    // An id without a row is refused rather than given a default kind. A new records display
    // therefore needs its row in the table before it can be created.
    throw CPException(kCPErrNotFound);
}

// Registration names the classes only; which list, buttons and help a display gets still depends
// on its id's row in kRecordsKinds, so both places change together.
void QLMRegisterGroupeRecordsDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeCategoriesDisplay>(makers, "QLMMainWindowGroupeCategoriesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffectationsDisplay>(makers,
                                                                     "QLMMainWindowGroupeAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupePostesDisplay>(makers, "QLMMainWindowGroupePostesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeTauxTVADisplay>(makers, "QLMMainWindowGroupeTauxTVADisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFamillesDisplay>(makers, "QLMMainWindowGroupeFamillesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffairesDisplay>(makers, "QLMMainWindowGroupeAffairesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesDisplay>(makers, "QLMMainWindowGroupeRecettesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesDisplay>(makers, "QLMMainWindowGroupeDepensesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeTiersDisplay>(makers, "QLMMainWindowGroupeTiersDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeClientsDisplay>(makers, "QLMMainWindowGroupeClientsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFournisseursDisplay>(makers,
                                                                     "QLMMainWindowGroupeFournisseursDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeEmployesDisplay>(makers, "QLMMainWindowGroupeEmployesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAssociesDisplay>(makers, "QLMMainWindowGroupeAssociesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAutresTiersDisplay>(makers, "QLMMainWindowGroupeAutresTiersDisplay");
}
