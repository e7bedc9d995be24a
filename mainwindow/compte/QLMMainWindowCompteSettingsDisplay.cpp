/*
 * Gives the account's settings lists one common display, driven by a QLMCompteSettingsKind that
 * fixes the buttons, menu title, stored record and detail filter of each. The derived displays
 * supply the viewer and its provider, then call for Build, which makes the panes around the list
 * view they create. In the split kinds a selection change stores the shown record in fShownRecord,
 * and CreateSubDisplay turns that record into a detail list or the help text. Commands go through
 * the display, then the kind's own command, then the viewer. The tables of kinds and the
 * registration of the displays close the code.
 */
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"

#include "account/QLMCompte.h"
#include "analyses/QLMCompteAffaireDetailFilter.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetailFilter.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPException.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/QLMCompteSetDialogs.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "records/CategorieRecords.h"
#include "records/OperationAutoRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPButton.h"
#include "ui/CPMenuBar.h"
#include "ui/CPViewToolbarView.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

#include <algorithm>
#include <array>

namespace {
constexpr uint64_t kSettingsFollowsWidth = kCPWidthFollows;
constexpr uint64_t kSettingsFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint64_t kSettingsStaysTopLeft = kCPBottomFlexible | kCPRightFlexible;
constexpr uint64_t kSettingsStaysTopRight = kCPBottomFlexible | kCPLeftFlexible;
constexpr uint8_t kSettingsTopOverBottom = 1;
// The data viewer's display view and the split view's lower pane both use 4, so this number alone
// does not identify a pane.
enum : int32_t {
    kSettingsSplitPane = 1,
    kSettingsUpperPane = 2,
    kSettingsDisplayPane = 4,
    kSettingsLowerPane = 4,
    kSettingsBottomPane = 6
};
constexpr int16_t kSettingsBottomHeight = 16;
constexpr int16_t kSettingsButtonTop = 3, kSettingsButtonWidth = 50, kSettingsButtonHeight = 26;
constexpr unsigned char kSettingsNoName[1] = {0};
// Kept apart from the kinds' buttons because it goes to the list view instead of the viewer, and
// to the right end of the strip.
constexpr QLMCompteSettingsButton kSettingsDefaultColumns{"vtb_list_default_columns.tiff", "Présentation d'origine",
                                                          600};

// Picture and tool tip are UTF-8 in the tables, while the button takes Pascal strings, hence the
// two conversions. Each button is made at left 0, and the strip receives it through AddButton.
std::unique_ptr<CPImageButton> SettingsMakeButton(const QLMCompteSettingsButton& item, CPCommandHandler* handler,
                                                  CPWindow* window, CPViewToolbarView& strip, int32_t id,
                                                  uint64_t resize)
{
    Str255 picture, toolTip;
    CPUTF8StringToPString(item.picture, picture);
    CPUTF8StringToPString(item.toolTip, toolTip);
    return std::make_unique<CPImageButton>(picture, toolTip, handler, nullptr, item.command, window, &strip, id, 0,
                                           kSettingsButtonTop, kSettingsButtonWidth, kSettingsButtonHeight, resize,
                                           false, nullptr);
}
} // namespace

// Only stores its arguments; no pane exists until Build has run. Viewer, provider and kind are
// kept by reference and have to outlive the display.
QLMMainWindowCompteSettingsDisplay::QLMMainWindowCompteSettingsDisplay(QLMCompteDataViewer& viewer,
                                                                       CPDataViewerResourceProvider& provider,
                                                                       const QLMCompteSettingsKind& kind,
                                                                       QLMMainWindow& window, int16_t itemId,
                                                                       int16_t displayId, CPPane& container,
                                                                       QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMMainWindowCompteDisplay_T<QLMCompteDataViewer>(&viewer, window, itemId, displayId, container, face, compte),
      fViewer(viewer), fProvider(provider), fKind(kind)
{
}

// Makes the panes from the outside in. makeView creates the list view of the derived display, and
// attach ties the viewer to the window once that list view and the strip exist.
void QLMMainWindowCompteSettingsDisplay::Build(const ViewMaker& makeView, const std::function<void(CPWindow*)>& attach)
{
    QLMMainWindow& window = GetMainWindow();
    CPWindow* cpWindow = window.GetWindow();
    try {
        // Without a split the strip and the list sit directly in the display's container; with one
        // they move into the upper pane.
        CPPaneContainer* parent = &GetContainer();
        if (fKind.split) {
            auto split =
                std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &GetContainer(), kSettingsSplitPane, 0, 0, -1,
                                                         -1, kSettingsFollowsBoth, kSettingsTopOverBottom);
            QLMMainWindowSplitView& splitView = *split;
            SetSplitView(std::move(split));
            fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kSettingsUpperPane, 0, 0, -1, -1,
                                                       kSettingsFollowsWidth);
            parent = fUpper.get();
        }
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, fKind.toolbarPane, 0, 0, -1,
                                                       CPViewToolbarView::kHeight, kSettingsFollowsWidth, false);
        // The list takes the number after the strip's: 22 where the kind says 21, and 2 where it
        // says 1. Its top is the strip's height, so it starts right under it.
        fListView = makeView(cpWindow, parent, fKind.toolbarPane + 1, CPViewToolbarView::kHeight);
        fDisplayView = std::make_unique<CPDataViewerDisplayView>(fViewer, kSettingsDisplayPane);
        // A split kind gets a lower pane and gives the upper one two thirds of the height, so 600
        // puts the divider at 400. The other kinds get a bottom view, placed in the main window's
        // bottom strip rather than in this display's container.
        if (QLMMainWindowSplitView* split = GetSplitView()) {
            SetLowerPane(std::make_unique<CPContainerView>(cpWindow, split, kSettingsLowerPane, 0, 0, -1, -1,
                                                           kSettingsFollowsBoth));
            split->SetDividerPosition(1, split->GetHeight() * 2 / 3);
        } else {
            fBottom = std::make_unique<CPDataViewerBottomView>(fViewer, cpWindow, &window.GetBottomView(),
                                                               kSettingsBottomPane, 0, 0, -1, kSettingsBottomHeight,
                                                               kSettingsFollowsWidth);
        }
        // The default columns button takes the list view as its handler, so this has to come after
        // makeView.
        BuildToolbar(*fToolbar);
        attach(cpWindow);
    } catch (...) {
        // The destructor of this class does not run if a derived constructor lets the exception
        // through before this base is complete, and the panes have an order of their own, so they
        // are taken down here and the exception goes on.
        DeletePanes();
        throw;
    }
    // SelectionChanged does nothing before this point, so a selection made while attaching cannot
    // open a sub-display among unfinished panes.
    fBuilt = true;
    if (fKind.split)
        OpenSubDisplay(kHelpSubDisplay, true);
}

QLMMainWindowCompteSettingsDisplay::~QLMMainWindowCompteSettingsDisplay()
{
    DeletePanes();
}

// Serves both the destructor and a failed Build, so some of the panes may not have been made.
// Children go before the upper pane that holds them, and fBuilt falls first to keep selection
// changes out.
void QLMMainWindowCompteSettingsDisplay::DeletePanes()
{
    fBuilt = false;
    QLMDeletePane(fBottom);
    QLMDeletePane(fDisplayView);
    QLMDeletePane(fListView);
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowCompteSettingsDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    CPWindow* window = GetMainWindow().GetWindow();
    // Button numbers run from 1 in the order of the kind's list; the default columns button takes
    // the next one, 5 after four buttons and 6 after five.
    int32_t id = 1;
    for (const QLMCompteSettingsButton& item : fKind.buttons)
        strip.AddButton(SettingsMakeButton(item, &fViewer, window, strip, id++, kSettingsStaysTopLeft),
                        kCPToolbarItemLeft);
    strip.AddButton(
        SettingsMakeButton(kSettingsDefaultColumns, fListView.get(), window, strip, id, kSettingsStaysTopRight),
        kCPToolbarItemRight);
}

void QLMMainWindowCompteSettingsDisplay::InstallMenus()
{
    // Removing first lets a repeated call replace the settings menu instead of inserting a second
    // one.
    RemoveMenus();
    QLMMainWindowCompteDisplay::InstallMenus();
    RefillEditMenu(kSettingsEditMenu);
    CPMenuBar bar;
    fSettingsMenuRef = bar.InsertMenu(kSettingsMenu, kSettingsMenu, kMenusBefore);
    Str255 label;
    // The first byte of a Pascal string is its length: an empty title leaves the menu with the one
    // it was inserted with.
    if (GetMenuTitle(label)[0])
        bar.SetMenuTitle(fSettingsMenuRef, label);
}

// The title is looked up by list and item number in the kind, and out serves as both the buffer
// and the result.
StringPtr QLMMainWindowCompteSettingsDisplay::GetMenuTitle(StringPtr out) const
{
    return CPGetIndString(fKind.titleList, fKind.titleItem, out);
}

void QLMMainWindowCompteSettingsDisplay::RemoveMenus()
{
    // The Edit menu is given back its usual content only if InstallMenus had changed it, which a
    // nonzero reference tells. This makes the method harmless when no menu is installed.
    if (fSettingsMenuRef) {
        RefillEditMenu(kEditMenuDefinition);
        CPMenuBar().RemoveMenu(fSettingsMenuRef);
    }
    fSettingsMenuRef = 0;
    QLMMainWindowCompteDisplay::RemoveMenus();
}

bool QLMMainWindowCompteSettingsDisplay::IsHelpShown() const { return QLMIsHelpShown(*this); }

// Reduces the viewer's selection to one record id, 0 standing for none, and lets the lower pane
// follow it. Kinds without a split have no lower pane to update.
void QLMMainWindowCompteSettingsDisplay::SelectionChanged()
{
    if (!fBuilt || !fKind.split)
        return;
    CPDataItemArray selected;
    fViewer.GetSelectedIndexes(selected);
    ResID id = 0;
    // Only a single selected line designates a record; with none or several, id stays 0 and the
    // help text is wanted.
    if (selected.GetCount() == 1) {
        uint32_t position = 0;
        selected.GetItem(1, position);
        // Positions count from 1. The check against the provider's count covers a selection that
        // still names a line the list no longer has.
        if (position >= 1 && int32_t(position) <= fProvider.CountItems())
            id = ResID(fProvider.GetIdAt(int32_t(position)));
    }
    // fShownRecord is handed over along with the new id, and CreateSubDisplay reads it to know
    // which record to open.
    QLMShowRecordOrHelp(*this, id, fShownRecord, kDetailSubDisplay, kHelpSubDisplay);
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowCompteSettingsDisplay::CreateSubDisplay(int16_t kind,
                                                                                           CPContainerView& container)
{
    if (kind == kDetailSubDisplay && fShownRecord != 0) {
        // The id is kept rather than the position, because a line can move when the list is sorted
        // or changed; the position is looked up again here.
        const int32_t position = fProvider.GetIndexOfId(uint32_t(fShownRecord));
        // Null stands for a kind without detail or a position outside the list, and both end with
        // the help text below.
        if (QLMDetailFilter* filter = MakeRecordDetail(position)) {
            QLMCompte& compte = GetDisplayCompte();
            const DeviseCode devise = compte.GetDevise();
            // The account's own currency is passed for both currency arguments, so the detail is
            // not asked for in another one.
            return std::make_unique<QLMMainWindowDetailSubDisplay>(
                GetMainWindow(), GetItemId(), container, filter, devise, devise, kDetailTotalsBySign, compte.GetGroup(),
                compte.GetSetOfType(CPFourCC("FMTX")), true);
        }
    }
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, HelpText());
}

void QLMMainWindowCompteSettingsDisplay::ApplyLowerPaneRecord()
{
    // The record's number comes from the kind, so each settings list remembers its own divider and
    // visibility.
    QLMApplyLowerPaneRecord(*this, GetDisplayCompte().GetSetOfType(CPFourCC("MODD")), fKind.prefsId, kLeastDivider);
}

void QLMMainWindowCompteSettingsDisplay::Refresh()
{
    ApplyLowerPaneRecord();
}

// Takes up what NewDisplayState left: the divider from the account, then the scroll position and
// the selection from the state.
void QLMMainWindowCompteSettingsDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    ApplyLowerPaneRecord();
    fListView->ScrollTo(state.main.firstVisibleLine);
    CPDataIdArray ids;
    // The saved ids are longs while the viewer wants unsigned long long, so they are copied one by
    // one. Both arrays count from 1, hence the "<=".
    for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
        long id = 0;
        state.main.selectedIds.GetItem(i, id);
        ids.AddItem((unsigned long long)id);
    }
    CPDataItemArray indexes;
    // Ids become positions only now, so the same records are selected again even if the order of
    // the lines has changed since.
    fViewer.IndexesOfIds(ids, indexes);
    fViewer.SelectIndexes(indexes);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteSettingsDisplay::NewDisplayState()
{
    // Without this set the layout is simply not stored; the state below is made all the same.
    if (CPResourceSet* set = GetDisplayCompte().GetSetOfType(CPFourCC("MODD"))) {
        QLMModuleDisplayPrefs record;
        // The whole record is written, so the fields not set below keep what this call puts in
        // them.
        InitQLMModuleDisplayPrefs(record);
        const QLMMainWindowSplitView* split = GetSplitView();
        // A kind without a split is recorded as visible, and its divider as -1 because it has
        // none.
        record.Set(QLMModuleDisplayPrefs::visible, uint8_t(!split || IsLowerPaneVisible() ? 1 : 0));
        record.Set(QLMModuleDisplayPrefs::displayID, split ? split->GetSplitPosition() : int32_t(-1));
        set->SetResource(fKind.prefsId, kSettingsNoName, &record, int32_t(sizeof(record)));
    }
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = fListView->FirstVisibleLine();
    CPDataItemArray indexes;
    fViewer.GetSelectedIndexes(indexes);
    CPDataIdArray ids;
    // Ids are saved rather than positions, since positions would point at other records after a
    // sort or a deletion.
    fViewer.IdsOfIndexes(indexes, ids);
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        unsigned long long id = 0;
        ids.GetItem(i, id);
        state->main.selectedIds.AddItem(long(id));
    }
    return state;
}

namespace {
// Reads the category of one record, whatever its type R, provided R has a field named categorie.
// An unreadable record gives 0, which the caller takes as "no category".
template <class R>
ResID SettingsCategorieOf(CPResourceSet& set, ResID id)
{
    R record;
    return set.TryReadResource(id, &record, int32_t(sizeof(record))) ? record.Get(R::categorie) : ResID(0);
}
} // namespace

// Tells whether this display decides line colours. False leaves the decision to the caller; true
// means it is settled, even when no colour was set.
bool QLMMainWindowCompteSettingsDisplay::PrepareLineColor(CPGraphicEnv& env, int32_t index)
{
    if (!fKind.categoryColors)
        return false;
    if (index >= 1 && index <= fProvider.CountItems()) {
        CPResourceSet& set = fProvider.GetResourceSet();
        const ResID id = ResID(fProvider.GetIdAt(index));
        ResID categorie = 0;
        // The set's type tells which record layout applies, and reading with another one would
        // take the category from the wrong place. A set of any other type leaves categorie at 0.
        switch (set.GetType()) {
        case CPFourCC("AUTO"): categorie = SettingsCategorieOf<OperationAuto>(set, id); break;
        case CPFourCC("PDEF"): categorie = SettingsCategorieOf<OpPredefinie>(set, id); break;
        case CPFourCC("SPDF"): categorie = SettingsCategorieOf<SousOpPredefinie>(set, id); break;
        default: break;
        }
        Categorie record;
        CPResourceSet* categories = GetDisplayCompte().GetCategoriesSet();
        // Any group of the account answers its colours, not only the group document.
        QLMCompteGroup* group = GetDisplayCompte().GetGroup();
        CPRGBColor colour;
        // Each condition guards the next. A category with colour 5 sets the group's colour 5; one
        // with colour 32 or -1, or one that cannot be read, leaves the line in the default colour.
        if (categorie != 0 && categories && group &&
            categories->TryReadResource(categorie, &record, int32_t(sizeof(record))) &&
            record.Get(Categorie::colorID) >= 0 && record.Get(Categorie::colorID) < 32 &&
            group->GetColorInfo(record.Get(Categorie::colorID), colour))
            env.SetForeColor(colour);
    }
    // The other lines keep the default colour, not the set's.
    return true;
}

// Gives the filter that lists a record's operations, or null when the kind has no detail function
// or the position is not from 1 to the number of items.
QLMDetailFilter* QLMMainWindowCompteSettingsDisplay::MakeRecordDetail(int32_t position)
{
    if (!fKind.detail || position < 1 || position > fProvider.CountItems())
        return nullptr;
    // A detail function may itself return null, so the result is tested before the balance is
    // switched on.
    QLMDetailFilter* filter = fKind.detail(GetDisplayCompte(), ResID(fProvider.GetIdAt(position)));
    if (filter)
        filter->SetShowsSolde(true);
    return filter;
}

// Asks in a fixed order: the account display, the commands greyed for want of a record window, the
// kind's own command, then the viewer. The greying has to come before the viewer, which could
// otherwise enable the same commands.
bool QLMMainWindowCompteSettingsDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (QLMMainWindowCompteDisplay::GetCommandStatus(command, enabled, marked))
        return true;
    // The deals', VAT rates' and third parties' record windows come with the
    // invoicing records: until they are installed, the commands that would
    // open one are greyed rather than silent.
    const bool withoutRecordWindow = (fKind.displayId == 2920 || fKind.displayId == 2921 || fKind.displayId == 2922) &&
                                     !QLMGetCompteSetDialogs().HasInvoicingEditors();
    // Returning true with enabled false marks the command as known but unavailable, so the search
    // does not go on to the viewer.
    if (withoutRecordWindow && (command == kCPDataNew || command == kCPDataEdit || command == kCPDataDuplicate)) {
        enabled = false;
        return true;
    }
    // An ownCommand of 0 means the kind has none; without that test a command numbered 0 would
    // match.
    if (fKind.ownCommand != 0 && command == fKind.ownCommand) {
        // "Réparer" merges destinations that designate one account: with none such it would show nothing.
        enabled = command != kRepairCommand || GetDisplayCompte().HasDuplicateDestinations();
        return true;
    }
    // The class name in front turns off virtual dispatch, so an override in a class derived from
    // QLMCompteDataViewer is not entered, whatever the viewer's real type.
    return fViewer.QLMCompteDataViewer::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteSettingsDisplay::ExecuteCommand(CPCommandID command)
{
    if (QLMMainWindowCompteDisplay::ExecuteCommand(command))
        return true;
    // Only two own commands exist in the kinds, the repair of destinations and the update of
    // quotes, so "not the repair" means the quotes. A third one would need its own branch here.
    if (fKind.ownCommand != 0 && command == fKind.ownCommand) {
        // Both leave the list to follow its set's changes.
        if (command == kRepairCommand)
            GetDisplayCompte().MergeDuplicateDestinations();
        else
            GetDisplayCompte().UpdateAllTitresQuotes();
        return true;
    }
    // The viewer runs a command through DoCommand, again by its qualified name, as in
    // GetCommandStatus.
    return fViewer.QLMCompteDataViewer::DoCommand(command);
}

// ---- The categories and allocations under the account's viewer

template <class Liste>
void QLMCompteResourceViewer<Liste>::AttachWindow(CPWindow* window)
{
    // The viewer is its own provider and its own data structure. Both are in place before the
    // header is refreshed and the window opened, so that these steps find the list's data and
    // columns.
    AttachProvider(this, false);
    SetDataStructure(this, false);
    GetHeader().Refresh();
    SetWindow(window);
    Open(window);
    // Dragging is allowed only if a list view exists by now; the viewer works without one.
    if (CPDataViewerListView* view = GetListView())
        view->SetCanDragLines(true);
}

// The group is passed as null when it is not a QLMCategoryGroup, so the base has to be ready for
// an account without one.
QLMCompteCategoriesViewer::QLMCompteCategoriesViewer(QLMCompte& compte)
    : QLMCompteResourceViewer<QLMCompteCategoriesListe>(compte, dynamic_cast<QLMCategoryGroup*>(compte.GetGroup()))
{
}

QLMCompteAffectationsViewer::QLMCompteAffectationsViewer(QLMCompte& compte)
    : QLMCompteResourceViewer<QLMCompteAffectationsListe>(compte)
{
}

// ---- The members

namespace {
// Serves the filters that need only the account and the record's id. Written as a template so that
// each instance has the plain function type the kinds store.
template <class Filter>
QLMDetailFilter* SettingsOneRecord(QLMCompte& compte, ResID id)
{
    return new Filter(compte, id);
}
// Categories, allocations and securities have functions of their own because their filters take
// more arguments than the account and the id.
QLMDetailFilter* SettingsCategorieDetail(QLMCompte& compte, ResID id)
{
    return new QLMCompteCategorieDetailFilter(compte, false, true, kDetailAllStates, 2, 2, id);
}
QLMDetailFilter* SettingsAffectationDetail(QLMCompte& compte, ResID id)
{
    return new QLMCompteAffectationDetailFilter(compte, false, true, kDetailAllStates, 2, 2, id);
}
QLMDetailFilter* SettingsTitreDetail(QLMCompte& compte, ResID id)
{
    return new QLMCompteTitresDetailFilter(compte, false, 0, kDetailAllStates, 2, id);
}

// Shared by all the lists, since its tool tip, unlike the other three, does not name the kind of
// record.
constexpr QLMCompteSettingsButton kSettingsSort{"vtb_sort_alpha.tiff", "Trier par ordre alphabétique", 955};
// The family's four buttons, then an extra one when given.
template <size_t N = 4>
constexpr std::array<QLMCompteSettingsButton, N> SettingsButtons(const char* add, const char* remove,
                                                                 const char* modify, QLMCompteSettingsButton extra = {})
{
    // The command numbers do not follow the order on the strip: add is 950, remove 952 and modify
    // 951.
    std::array<QLMCompteSettingsButton, N> out{};
    out[0] = {"vtb_add.tiff", add, 950};
    out[1] = {"vtb_delete.tiff", remove, 952};
    out[2] = {"vtb_edit.tiff", modify, 951};
    out[3] = kSettingsSort;
    // Decided at compile time, so the four-button version contains no access to out[4], which
    // would lie beyond its array.
    if constexpr (N > 4)
        out[4] = extra;
    return out;
}

constexpr auto kSettingsCategoriesButtons =
    SettingsButtons("Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie");
constexpr auto kSettingsAffectationsButtons =
    SettingsButtons("Ajouter une nouvelle affectation", "Supprimer une affectation", "Modifier une affectation");
constexpr auto kSettingsChequiersButtons =
    SettingsButtons("Ajouter un nouveau chéquier", "Supprimer un chéquier", "Modifier un chéquier");
constexpr auto kSettingsModesButtons =
    SettingsButtons("Ajouter un mode de paiement", "Supprimer un mode de paiement", "Modifier un mode de paiement");
constexpr auto kSettingsOpAutosButtons = SettingsButtons(
    "Ajouter une opération automatique", "Supprimer une opération automatique", "Modifier une opération automatique");
constexpr auto kSettingsOpPredsButtons =
    SettingsButtons("Ajouter une nouvelle opération prédéfinie", "Supprimer une opération prédéfinie",
                    "Modifier une opération prédéfinie");
constexpr auto kSettingsSousOpPredsButtons =
    SettingsButtons("Ajouter une sous-opération prédéfinie", "Supprimer une sous-opération prédéfinie",
                    "Modifier une sous-opération prédéfinie");
// Five buttons: the repair command appears here and again as the ownCommand of the destinations'
// kind. The button sends it, and the kind makes the display answer it, so the two have to agree.
constexpr auto kSettingsDestinationsButtons = SettingsButtons<5>(
    "Ajouter un nouveau compte de destination de virement", "Supprimer un compte de destination de virement",
    "Modifier un compte de destination de virement",
    QLMCompteSettingsButton{"vtb_repair.tiff", "Réparer", QLMMainWindowCompteSettingsDisplay::kRepairCommand});
constexpr auto kSettingsLibellesButtons = SettingsButtons(
    "Ajouter un nouveau libellé bancaire", "Supprimer un libellé bancaire", "Modifier un libellé bancaire");
constexpr auto kSettingsSelectionsButtons =
    SettingsButtons("Ajouter une nouvelle sélection", "Supprimer une sélection", "Modifier une sélection");
constexpr auto kSettingsDicoButtons =
    SettingsButtons("Ajouter un nouvel élément du dictionnaire", "Supprimer un élément du dictionnaire",
                    "Modifier un élément du dictionnaire");
// The fifth button updates the quotes, with the same pairing between button and ownCommand as for
// the destinations.
constexpr auto kSettingsTitresButtons =
    SettingsButtons<5>("Ajouter un nouveau titre", "Supprimer un titre", "Modifier un titre",
                       QLMCompteSettingsButton{"vtb_update_devises.tiff", "Mettre à jour les cours des titres",
                                               QLMCompteSettingsListe::kUpdateQuotes});
constexpr auto kSettingsAffairesButtons =
    SettingsButtons("Ajouter une nouvelle affaire", "Supprimer une affaire", "Modifier une affaire");
constexpr auto kSettingsTauxTVAButtons =
    SettingsButtons("Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA", "Modifier un taux de TVA");
constexpr auto kSettingsTiersButtons =
    SettingsButtons("Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers");

// The values are, in order: display number, split or not, strip's pane number, number of the
// stored layout, buttons, detail function, own command (0 for none), category colours, then list
// and item of the menu title. So 2902 is split, has its strip in pane 21, stores its layout under
// 1057 and takes item 2 of list 359 as title.
constexpr QLMCompteSettingsKind kSettingsCategoriesKind{
    2902, true, 21, 1057, kSettingsCategoriesButtons, &SettingsCategorieDetail, 0, false, 359, 2};
constexpr QLMCompteSettingsKind kSettingsAffectationsKind{
    2903, true, 21, 1058, kSettingsAffectationsButtons, &SettingsAffectationDetail, 0, false, 359, 60};
constexpr QLMCompteSettingsKind kSettingsChequiersKind{
    2904, true,  21,  1064, kSettingsChequiersButtons, &SettingsOneRecord<QLMCompteChequierDetailFilter>,
    0,    false, 359, 7};
constexpr QLMCompteSettingsKind kSettingsModesKind{
    2905, true, 21, 1066, kSettingsModesButtons, &SettingsOneRecord<QLMCompteModeDetailFilter>, 0, false, 359, 5};
// Coloured by category: the flag is true for this kind and the two after it, whose sets are those
// PrepareLineColor knows how to read.
constexpr QLMCompteSettingsKind kSettingsOpAutosKind{
    2906, true, 1,   1059, kSettingsOpAutosButtons, &SettingsOneRecord<QLMCompteAutomatiqueDetailFilter>,
    0,    true, 359, 9};
// Not split and without a detail function: such a list fills the display, and its selection opens
// nothing below.
constexpr QLMCompteSettingsKind kSettingsOpPredsKind{2907,    false, 1,    1060, kSettingsOpPredsButtons,
                                                     nullptr, 0,     true, 359,  11};
constexpr QLMCompteSettingsKind kSettingsSousOpPredsKind{2908,    false, 1,    1061, kSettingsSousOpPredsButtons,
                                                         nullptr, 0,     true, 359,  13};
constexpr QLMCompteSettingsKind kSettingsDestinationsKind{2909,
                                                          true,
                                                          21,
                                                          1062,
                                                          kSettingsDestinationsButtons,
                                                          &SettingsOneRecord<QLMCompteDestinationDetailFilter>,
                                                          QLMMainWindowCompteSettingsDisplay::kRepairCommand,
                                                          false,
                                                          359,
                                                          46};
constexpr QLMCompteSettingsKind kSettingsLibellesKind{2910,    false, 1,     1063, kSettingsLibellesButtons,
                                                      nullptr, 0,     false, 359,  24};
constexpr QLMCompteSettingsKind kSettingsSelectionsKind{2911,    false, 1,     1072, kSettingsSelectionsButtons,
                                                        nullptr, 0,     false, 359,  36};
constexpr QLMCompteSettingsKind kSettingsDicoKind{2912,    false, 1,     1073, kSettingsDicoButtons,
                                                  nullptr, 0,     false, 359,  57};
// Its number, 2401, is outside the 2900 series of the other kinds; it is the one the portfolio
// display opens with its own list command.
constexpr QLMCompteSettingsKind kSettingsTitresKind{
    2401,  true, 1, 1065, kSettingsTitresButtons, &SettingsTitreDetail, QLMCompteSettingsListe::kUpdateQuotes,
    false, 359,  20};
// This kind and the two after it take their titles from list 633. Their numbers, 2920 to 2922, are
// also written out in GetCommandStatus, which greys their editing commands, so a change of number
// has to be made in both places.
constexpr QLMCompteSettingsKind kSettingsAffairesKind{
    2920, true,  21,  1067, kSettingsAffairesButtons, &SettingsOneRecord<QLMCompteAffaireDetailFilter>,
    0,    false, 633, 13};
constexpr QLMCompteSettingsKind kSettingsTauxTVAKind{
    2921, true, 21, 1068, kSettingsTauxTVAButtons, &SettingsOneRecord<QLMCompteTauxTVADetailFilter>, 0, false, 633, 9};
constexpr QLMCompteSettingsKind kSettingsTiersKind{
    2922, true, 21, 1069, kSettingsTiersButtons, &SettingsOneRecord<QLMCompteTiersDetailFilter>, 0, false, 633, 1};

// KindOf searches only this list: a new kind has to be added here as well as registered below.
constexpr const QLMCompteSettingsKind* kSettingsKinds[] = {
    &kSettingsCategoriesKind, &kSettingsAffectationsKind, &kSettingsChequiersKind,   &kSettingsModesKind,
    &kSettingsOpAutosKind,    &kSettingsOpPredsKind,      &kSettingsSousOpPredsKind, &kSettingsDestinationsKind,
    &kSettingsLibellesKind,   &kSettingsSelectionsKind,   &kSettingsDicoKind,        &kSettingsTitresKind,
    &kSettingsAffairesKind,   &kSettingsTauxTVAKind,      &kSettingsTiersKind};
} // namespace

// Finds the kind by display number, so 2905 gives the payment modes. The reference stays valid for
// the whole run, as the kinds are constants.
const QLMCompteSettingsKind& QLMMainWindowCompteSettingsDisplay::KindOf(int16_t displayId)
{
    for (const QLMCompteSettingsKind* kind : kSettingsKinds)
        if (kind->displayId == displayId)
            return *kind;
    // A number without a kind is an error in the program rather than a case to handle, so there is
    // no default kind to fall back on.
    throw CPException(kCPErrNotFound);
}

// Registers one display class for each of the fifteen kinds above, in the same order, each with
// its class name as text.
void QLMRegisterCompteSettingsDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteCategoriesDisplay>(makers, "QLMMainWindowCompteCategoriesDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteAffectationsDisplay>(makers, "QLMMainWindowCompteAffectationsDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteChequiersDisplay>(makers, "QLMMainWindowCompteChequiersDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteModesDisplay>(makers, "QLMMainWindowCompteModesDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteOpAutomatiquesDisplay>(makers,
                                                                       "QLMMainWindowCompteOpAutomatiquesDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteOpPredefiniesDisplay>(makers,
                                                                      "QLMMainWindowCompteOpPredefiniesDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowRudavaRousOpPredefiniesDisplay>(
        makers, "QLMMainWindowRudavaRousOpPredefiniesDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteDestinationsDisplay>(makers, "QLMMainWindowCompteDestinationsDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteLibellesBancairesDisplay>(
        makers, "QLMMainWindowCompteLibellesBancairesDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowRudavaRelectionsDisplay>(makers, "QLMMainWindowRudavaRelectionsDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteDicoDisplay>(makers, "QLMMainWindowCompteDicoDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteTitresDisplay>(makers, "QLMMainWindowCompteTitresDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteAffairesDisplay>(makers, "QLMMainWindowCompteAffairesDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteTauxTVADisplay>(makers, "QLMMainWindowCompteTauxTVADisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteTiersDisplay>(makers, "QLMMainWindowCompteTiersDisplay");
}
