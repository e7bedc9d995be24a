#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"

#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPException.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPButton.h"
#include "ui/CPMenuBar.h"
#include "ui/CPViewToolbarView.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

#include <algorithm>

namespace {
constexpr uint64_t kRecordsFollowsWidth = kCPWidthFollows;
constexpr uint64_t kRecordsFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint64_t kRecordsStaysTopLeft = kCPBottomFlexible | kCPRightFlexible;
constexpr uint64_t kRecordsStaysTopRight = kCPBottomFlexible | kCPLeftFlexible;
constexpr uint8_t kRecordsTopOverBottom = 1;
enum : int32_t { kRecordsSplitPane = 1, kRecordsUpperPane = 2, kRecordsDisplayPane = 4, kRecordsLowerPane = 4 };
constexpr int16_t kRecordsButtonTop = 4, kRecordsButtonWidth = 32, kRecordsButtonHeight = 26;
constexpr unsigned char kRecordsNoName[1] = {0};
constexpr uint8_t kEveryCompte = 1;
constexpr QLMSettingsButton kRecordsDefaultColumns{"vtb_list_default_columns.tiff", "Présentation d'origine", 600};

std::unique_ptr<CPImageButton> RecordsMakeButton(const QLMSettingsButton& item, CPCommandHandler* handler,
                                                 CPWindow* window, CPViewToolbarView& strip, int32_t id,
                                                 uint64_t resize)
{
    Str255 picture, toolTip;
    CPUTF8StringToPString(item.picture, picture);
    CPUTF8StringToPString(item.toolTip, toolTip);
    return std::make_unique<CPImageButton>(picture, toolTip, handler, nullptr, item.command, window, &strip, id, 0,
                                           kRecordsButtonTop, kRecordsButtonWidth, kRecordsButtonHeight, resize,
                                           false, nullptr);
}
} // namespace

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

void QLMMainWindowGroupeRecordsDisplay::Build()
{
    QLMMainWindow& window = GetMainWindow();
    CPWindow* cpWindow = window.GetWindow();
    try {
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &GetContainer(), kRecordsSplitPane, 0,
                                                              0, -1, -1, kRecordsFollowsBoth, kRecordsTopOverBottom);
        QLMMainWindowSplitView& splitView = *split;
        SetSplitView(std::move(split));
        fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kRecordsUpperPane, 0, 0, -1, -1,
                                                   kRecordsFollowsWidth);
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), fKind.toolbarPane, 0, 0, -1,
                                                       CPViewToolbarView::kHeight, kRecordsFollowsWidth, false);
        fListView = std::make_unique<CPDataViewerListView>(fList, cpWindow, fUpper.get(), fKind.toolbarPane + 1, 0,
                                                           CPViewToolbarView::kHeight, -1, -1, kRecordsFollowsBoth);
        fDisplayView = std::make_unique<CPDataViewerDisplayView>(fList, kRecordsDisplayPane);
        SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kRecordsLowerPane, 0, 0, -1, -1,
                                                       kRecordsFollowsBoth));
        splitView.SetDividerPosition(1, splitView.GetHeight() / 3);
        BuildToolbar(*fToolbar);
        fList.SetDataProvider();
        // The list lives in the main window's window, which it never closes.
        fList.SetWindow(cpWindow);
        fList.Open(cpWindow);
    } catch (...) {
        DeletePanes();
        throw;
    }
    fBuilt = true;
    OpenSubDisplay(kHelpSubDisplay, true);
}

QLMMainWindowGroupeRecordsDisplay::~QLMMainWindowGroupeRecordsDisplay() { DeletePanes(); }

void QLMMainWindowGroupeRecordsDisplay::DeletePanes()
{
    fBuilt = false;
    QLMDeletePane(fDisplayView);
    QLMDeletePane(fListView);
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowGroupeRecordsDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    CPWindow* window = GetMainWindow().GetWindow();
    int32_t id = 1;
    for (const QLMSettingsButton& item : fKind.buttons)
        strip.AddButton(RecordsMakeButton(item, &fList, window, strip, id++, kRecordsStaysTopLeft),
                        kCPToolbarItemLeft);
    strip.AddButton(RecordsMakeButton(kRecordsDefaultColumns, fListView.get(), window, strip, id, kRecordsStaysTopRight),
                    kCPToolbarItemRight);
}

void QLMMainWindowGroupeRecordsDisplay::InstallMenus()
{
    RemoveMenus();
    QLMMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t ref = 0;
    if (bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, fKind.editMenu);
    // After "Groupe", before menu 3.
    fSettingsMenuRef = bar.InsertMenu(kSettingsMenu, kSettingsMenu, kMenusBefore);
    Str255 label;
    if (CPDataViewerResourceProvider* provider = fList.GetProvider(); provider && provider->GetName(label)[0])
        bar.SetMenuTitle(fSettingsMenuRef, label);
}

void QLMMainWindowGroupeRecordsDisplay::RemoveMenus()
{
    CPMenuBar bar;
    int32_t ref = 0;
    if (GetGroupMenu() && bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kStandardEditMenu);
    if (fSettingsMenuRef)
        bar.RemoveMenu(fSettingsMenuRef);
    fSettingsMenuRef = 0;
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

bool QLMMainWindowGroupeRecordsDisplay::IsHelpShown() const
{
    return dynamic_cast<QLMMainWindowMessageSubDisplay*>(GetSubDisplay()) != nullptr;
}

void QLMMainWindowGroupeRecordsDisplay::SelectionChanged()
{
    if (!fBuilt)
        return;
    CPDataViewerResourceProvider* provider = fList.GetProvider();
    CPDataItemArray selected;
    fList.GetSelectedIndexes(selected);
    ResID id = 0;
    if (provider && selected.GetCount() >= 1) {
        uint32_t position = 0;
        selected.GetItem(1, position);
        if (position >= 1 && int32_t(position) <= provider->CountItems())
            id = ResID(provider->GetIdAt(int32_t(position)));
    }
    if (id != 0) {
        if (id != fShownRecord || IsHelpShown()) {
            fShownRecord = id;
            OpenSubDisplay(kDetailSubDisplay, true);
        }
        return;
    }
    fShownRecord = 0;
    if (!IsHelpShown())
        OpenSubDisplay(kHelpSubDisplay, true);
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupeRecordsDisplay::CreateSubDisplay(int16_t kind,
                                                                                          CPContainerView& container)
{
    if (kind == kDetailSubDisplay && fShownRecord != 0 && fKind.detail) {
        QLMUserPreferences& group = GetGroup();
        // Every account of the group: the operations of the record in all of them.
        group.OpenRudavarOfKind(kEveryCompte, false);
        if (QLMDetailFilter* filter = fKind.detail(group, fShownRecord)) {
            filter->SetShowsSolde(true);
            const DeviseCode main = group.GetMainDeviseCode();
            return std::make_unique<QLMMainWindowDetailSubDisplay>(GetMainWindow(), GetItemId(), container, filter,
                                                                   main, main, kDetailTotalsBySign, &group,
                                                                   group.FindGroupSet(CPFourCC("FMTX")), true);
        }
    }
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, fKind.help);
}

void QLMMainWindowGroupeRecordsDisplay::ApplyLowerPaneRecord()
{
    QLMMainWindowSplitView* split = GetSplitView();
    CPResourceSet* set = GetGroup().GetModuleDisplayPrefsSet();
    QLMModuleDisplayPrefs record;
    if (!split || !set || !set->TryReadResource(fKind.prefsId, &record, int32_t(sizeof(record))))
        return;
    split->SetDividerPosition(1, std::max(kLeastDivider, record.Get(QLMModuleDisplayPrefs::displayID)));
    if (record.Get(QLMModuleDisplayPrefs::visible) == 0 && IsLowerPaneVisible())
        split->CollapsePane(2, false);
}

void QLMMainWindowGroupeRecordsDisplay::Refresh() { ApplyLowerPaneRecord(); }

void QLMMainWindowGroupeRecordsDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    ApplyLowerPaneRecord();
    fListView->ScrollTo(state.main.firstVisibleLine);
    CPDataIdArray ids;
    for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
        long id = 0;
        state.main.selectedIds.GetItem(i, id);
        ids.AddItem((unsigned long long)id);
    }
    CPDataItemArray indexes;
    fList.IndexesOfIds(ids, indexes);
    fList.SelectIndexes(indexes);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeRecordsDisplay::NewDisplayState()
{
    if (CPResourceSet* set = GetGroup().GetModuleDisplayPrefsSet()) {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        const QLMMainWindowSplitView* split = GetSplitView();
        record.Set(QLMModuleDisplayPrefs::visible, uint8_t(!split || IsLowerPaneVisible() ? 1 : 0));
        record.Set(QLMModuleDisplayPrefs::displayID, split ? split->GetSplitPosition() : int32_t(-1));
        set->SetResource(fKind.prefsId, kRecordsNoName, &record, int32_t(sizeof(record)));
    }
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = fListView->FirstVisibleLine();
    CPDataItemArray indexes;
    fList.GetSelectedIndexes(indexes);
    CPDataIdArray ids;
    fList.IdsOfIndexes(indexes, ids);
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        unsigned long long id = 0;
        ids.GetItem(i, id);
        state->main.selectedIds.AddItem(long(id));
    }
    return state;
}

bool QLMMainWindowGroupeRecordsDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (QLMMainWindowGroupeDisplay::GetCommandStatus(command, enabled, marked))
        return true;
    return fList.QLMUserDataViewer::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeRecordsDisplay::ExecuteCommand(CPCommandID command)
{
    if (QLMMainWindowGroupeDisplay::ExecuteCommand(command))
        return true;
    return fList.QLMUserDataViewer::DoCommand(command);
}

// ---- The members

namespace {
QLMDetailFilter* RecordsCategorieDetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserCategorieDetailFilter(group, id);
}
QLMDetailFilter* RecordsAffectationDetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserAffectationDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
}
QLMDetailFilter* RecordsPosteDetail(QLMUserPreferences& group, ResID id)
{
    return new QLMUserPosteDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, id);
}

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
constexpr QLMSettingsButton kRecordsPostesButtons[] = {
    {"vtb_add.tiff", "Ajouter un nouveau poste budgétaire", 950},
    {"vtb_delete.tiff", "Supprimer un poste budgétaire", 952},
    {"vtb_edit.tiff", "Modifier un poste budgétaire", 951},
};

constexpr const char* kRecordsHelp = "Cliquez sur une ligne pour voir les opérations associées.";
constexpr const char* kRecordsPostesHelp =
    "Cliquez sur une ligne pour voir les opérations associées.\rDouble cliquez dans la colonne Catégories pour "
    "modifier\rla liste des catégories associées à un poste.";

constexpr QLMGroupeRecordsKind kRecordsKinds[] = {
    {1903, 21, 1036, 9201, kRecordsCategoriesButtons, &RecordsCategorieDetail, kRecordsHelp},
    {1904, 21, 1038, 9201, kRecordsAffectationsButtons, &RecordsAffectationDetail, kRecordsHelp},
    {1905, 1, 1055, 9202, kRecordsPostesButtons, &RecordsPosteDetail, kRecordsPostesHelp},
};
} // namespace

const QLMGroupeRecordsKind& QLMMainWindowGroupeRecordsDisplay::KindOf(int16_t displayId)
{
    for (const QLMGroupeRecordsKind& kind : kRecordsKinds)
        if (kind.displayId == displayId)
            return kind;
    throw CPException(kCPErrNotFound);
}

void QLMRegisterGroupeRecordsDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeCategoriesDisplay>(makers, "QLMMainWindowGroupeCategoriesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeAffectationsDisplay>(makers,
                                                                     "QLMMainWindowGroupeAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupePostesDisplay>(makers, "QLMMainWindowGroupePostesDisplay");
}
