// Displays of an account's settings lists (2902 to 2912, 2401, 2920 to
// 2922): each is its list (the first base: schema, provider and the
// account's data viewer) and an account display over the list's viewer. A
// toolbar strip stands above the list; in the split layout a lower pane
// follows the selection, showing the operations of the one selected record
// or a help line, and its divider and visibility are kept in the account's
// lower-pane record under the list's page-setup id; the plain layout puts
// the line count in the window's bottom bar. While shown, "Édition" comes
// from 9201 and the settings menu (9200) is titled with the set's label.
#pragma once

#include "analyses/QLMCompteResourceListe.h"
#include "analyses/lists/QLMCompteSettingsListView.h"
#include "analyses/lists/QLMCompteSettingsListe.h"
#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"

#include <functional>
#include <memory>
#include <span>

class CPContainerView;
class CPImageButton;
class CPViewToolbarView;
class QLMUserPreferences;

// One button of a settings display's strip.
struct QLMCompteSettingsButton {
    const char* picture;
    const char* toolTip;
    CPCommandID command;
};

// What a member gives the family.
struct QLMCompteSettingsKind {
    int16_t displayId;
    bool split;
    int32_t toolbarPane; // the list's pane follows it
    ResID prefsId;
    std::span<const QLMCompteSettingsButton> buttons; // left of the strip, before "Présentation d'origine"
    // The lower pane's filter of one record (split layout).
    QLMDetailFilter* (*detail)(QLMCompte& compte, ResID id);
    CPCommandID ownCommand; // 959 "Réparer", 3203 the quotes, 0 none
    bool categoryColors;    // lines in the colour of their record's category
    int16_t titleList;      // the settings menu's title: the set's label in the string lists
    int16_t titleItem;
};

class QLMMainWindowCompteSettingsDisplay : public QLMMainWindowCompteDisplay_T<QLMCompteDataViewer> {
public:
    static constexpr int16_t kSettingsMenu = 9200;
    static constexpr int16_t kSettingsEditMenu = 9201;
    enum : int16_t { kHelpSubDisplay = 0, kDetailSubDisplay = 1 };
    static constexpr int32_t kLeastDivider = 50;
    static constexpr CPCommandID kRepairCommand = 959;

    ~QLMMainWindowCompteSettingsDisplay() override;

    static const char* HelpText() { return "Cliquez sur une ligne pour voir les opérations associées."; }
    // The member of a display id; throws for an id outside the family.
    static const QLMCompteSettingsKind& KindOf(int16_t displayId);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    // The lower pane's record: divider (at least 50) and visibility.
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;

    // After every selection change: the one selected record below, or the help line.
    void SelectionChanged();
    // The colour of the line's category, when the member colours its lines so; false otherwise.
    bool PrepareLineColor(CPGraphicEnv& env, int32_t index);

    CPDataViewerListView& GetListPane() const { return *fListView; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    ResID GetShownRecord() const { return fShownRecord; }
    int32_t GetSettingsMenuRef() const { return fSettingsMenuRef; }
    // The settings menu's title.
    StringPtr GetMenuTitle(StringPtr out) const;
    const QLMCompteSettingsKind& GetKind() const { return fKind; }

protected:
    using ViewMaker =
        std::function<std::unique_ptr<CPDataViewerListView>(CPWindow*, CPPaneContainer*, int32_t, int16_t)>;

    QLMMainWindowCompteSettingsDisplay(QLMCompteDataViewer& viewer, CPDataViewerResourceProvider& provider,
                                       const QLMCompteSettingsKind& kind, QLMMainWindow& window, int16_t itemId,
                                       int16_t displayId, CPPane& container, QLMMainWindowCompte& face,
                                       QLMCompte& compte);
    // Called by the member's constructor once its list is whole.
    void Build(const ViewMaker& makeView, const std::function<void(CPWindow*)>& attach);

private:
    // The lower pane's filter of the record at a 1-based position, its balance shown; null without one.
    QLMDetailFilter* MakeRecordDetail(int32_t position);
    void DeletePanes();
    void ApplyLowerPaneRecord();
    bool IsHelpShown() const;

    QLMCompteDataViewer& fViewer;
    CPDataViewerResourceProvider& fProvider;
    QLMCompteSettingsKind fKind;
    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPDataViewerListView> fListView;
    // The list's corner: columns, fonts and sizes.
    std::unique_ptr<CPDataViewerDisplayView> fDisplayView;
    std::unique_ptr<CPDataViewerBottomView> fBottom;
    ResID fShownRecord = 0;
    int32_t fSettingsMenuRef = 0;
    bool fBuilt = false;
};

// The list's viewer tells its display when the selection changes.
template <class List>
class QLMCompteSettingsContent : public List {
public:
    using List::List;
    void Refresh() override
    {
        if (fFollower)
            fFollower->SelectionChanged();
        List::Refresh();
    }
    void PrepareItemDrawing(CPGraphicEnv& env, int32_t index) override
    {
        if (!fFollower || !fFollower->PrepareLineColor(env, index))
            List::PrepareItemDrawing(env, index);
    }

protected:
    QLMMainWindowCompteSettingsDisplay* fFollower = nullptr;
};

// A member over a list of the settings family.
template <class List, class View>
class QLMMainWindowCompteSettingsDisplay_T : public QLMCompteSettingsContent<List>,
                                             public QLMMainWindowCompteSettingsDisplay {
public:
    QLMMainWindowCompteSettingsDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                         QLMMainWindowCompte& face, QLMCompte& compte)
        : QLMCompteSettingsContent<List>(compte),
          QLMMainWindowCompteSettingsDisplay(*this, *this, KindOf(displayId), window, itemId, displayId, container,
                                             face, compte)
    {
        QLMUserPreferences* group = GroupOf(compte);
        Build(
            [&](CPWindow* w, CPPaneContainer* parent, int32_t id, int16_t top) {
                return std::make_unique<View>(group, *this, w, parent, id, 0, top, -1, -1,
                                              kCPWidthFollows | kCPHeightFollows);
            },
            [this](CPWindow* w) { this->AttachWindow(w); });
        this->fFollower = this;
        SelectionChanged();
    }
    ~QLMMainWindowCompteSettingsDisplay_T() override
    {
        this->fFollower = nullptr;
        LeaveMainWindow();
    }

    bool HandleKey(const CPKeyEvent& event) override { return QLMMainWindowCompteSettingsDisplay::HandleKey(event); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowCompteSettingsDisplay::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    void OnActivate() override { InstallMenus(); }

private:
    static QLMUserPreferences* GroupOf(QLMCompte& compte)
    {
        return dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    }
};

// The categories and allocations lists under the account's viewer.
template <class Liste>
class QLMCompteResourceViewer : public Liste, public QLMCompteDataViewer {
public:
    template <class... Args>
    explicit QLMCompteResourceViewer(QLMCompte& compte, Args&&... args)
        : Liste(compte, std::forward<Args>(args)...),
          QLMCompteDataViewer(compte, Liste::kViewerIds[0], Liste::kViewerIds[1], Liste::kViewerIds[2])
    {
    }
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override
    {
        return Liste::GetColumnInfo(id, info);
    }
    void OpenItemAt(uint32_t index) override { Liste::OpenLine(int32_t(index)); }
    bool OpensItems() const override { return true; }
    void AttachWindow(CPWindow* window);
};

class QLMCompteCategoriesViewer : public QLMCompteResourceViewer<QLMCompteCategoriesListe> {
public:
    explicit QLMCompteCategoriesViewer(QLMCompte& compte);
};

class QLMCompteAffectationsViewer : public QLMCompteResourceViewer<QLMCompteAffectationsListe> {
public:
    explicit QLMCompteAffectationsViewer(QLMCompte& compte);
};

using QLMMainWindowCompteCategoriesDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteCategoriesViewer, QLMCompteSettingsListView_T<CPFourCC("CATE")>>;
using QLMMainWindowCompteAffectationsDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteAffectationsViewer, QLMCompteSettingsListView_T<CPFourCC("AFFE")>>;
using QLMMainWindowCompteChequiersDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteChequiersListe, QLMCompteChequiersListView>;
using QLMMainWindowCompteModesDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteModesListe, QLMCompteModesListView>;
using QLMMainWindowCompteOpAutomatiquesDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteOpAutosListe, QLMCompteOpAutosListView>;
using QLMMainWindowCompteOpPredefiniesDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteOpPredsListe, QLMCompteOpPredsListView>;
using QLMMainWindowRudavaRousOpPredefiniesDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMRudavaRousOpPredsListe, QLMRudavaRousOpPredsListView>;
using QLMMainWindowCompteDestinationsDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteDestinationsListe, QLMCompteDestinationsListView>;
using QLMMainWindowCompteLibellesBancairesDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteLibelleBancaireListe, QLMCompteLibellesBancairesListView>;
using QLMMainWindowRudavaRelectionsDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMRudavaRelectionsListe, QLMRudavaRelectionsListView>;
using QLMMainWindowCompteDicoDisplay = QLMMainWindowCompteSettingsDisplay_T<QLMCompteDicoListe, QLMCompteDicoListView>;
using QLMMainWindowCompteTitresDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteTitresListe, QLMCompteTitresListView>;
using QLMMainWindowCompteAffairesDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteAffairesListe, QLMCompteAffairesListView>;
using QLMMainWindowCompteTauxTVADisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteTauxTVAListe, QLMCompteTauxTVAListView>;
using QLMMainWindowCompteTiersDisplay =
    QLMMainWindowCompteSettingsDisplay_T<QLMCompteTiersListe, QLMCompteTiersListView>;

// Registers every member's maker.
void QLMRegisterCompteSettingsDisplays(QLMDisplayMakers& makers);
