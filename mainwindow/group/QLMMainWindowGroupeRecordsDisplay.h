// The group's lists with a lower pane: categories, allocations, budget items,
// families and VAT rates (1903, 1904, 1905, 1906, 3001), the deals (3000 alone, 3061 under
// the deals' bar) and the third parties (all of them, 3051; the clients,
// suppliers, employees, partners and others under their bars), each its list
// (the first base) and a group display over the list's viewer. The list with its toolbar strip stands in the upper pane of
// a split view; the lower pane shows the operations of the one selected
// record in every account of the group, or a help line. The divider and the
// lower pane's visibility are kept in the group's lower-pane record of the
// display. While shown, "Édition" comes from the member's definition and the
// list menu (9200) is titled with the member's name or the set's label.
#pragma once

#include "group/QLMUserListes.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"

#include <functional>
#include <memory>
#include <span>

class CPContainerView;
class CPDataViewerDisplayView;
class QLMDetailFilter;

// What a member gives the family.
struct QLMGroupeRecordsKind {
    int16_t displayId;
    int32_t toolbarPane; // the list's pane follows it
    ResID prefsId;       // the lower pane's record
    int16_t editMenu;
    std::span<const QLMSettingsButton> buttons; // left of the strip, before "Présentation d'origine"
    QLMDetailFilter* (*detail)(QLMUserPreferences& group, ResID id);
    const char* help;
    int16_t listThirds = 1; // the list's share of the split view's height at first, in thirds
    // The list's view (null: the settings lists' view, its colour column as a swatch).
    CPDataViewerListView* (*view)(QLMUserPreferences& group, CPDataViewer& viewer, CPWindow* window,
                                  CPPaneContainer* parent, int32_t id, int16_t top, uint64_t autoresize) = nullptr;
    // The record below only while exactly one line is selected (else the first selected one's).
    bool singleSelection = false;
    // The kind whose accounts the group opens before listing a record's operations.
    uint8_t accountsKind = 1;
    // The list menu's title (UTF-8); null: the set's label.
    const char* menuTitle = nullptr;
    // The display of a third party's account statement (command 2163); 0: none.
    int16_t statement = 0;
};

class QLMMainWindowGroupeRecordsDisplay : public QLMMainWindowGroupeDisplay_T<QLMUserDataViewer> {
public:
    enum : int16_t { kHelpSubDisplay = 0, kDetailSubDisplay = 1 };
    static constexpr int32_t kLeastDivider = 50;

    ~QLMMainWindowGroupeRecordsDisplay() override;

    // The member of a display id; throws for an id outside the family.
    static const QLMGroupeRecordsKind& KindOf(int16_t displayId);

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
    // The record below changed (its categories): its operations are listed again.
    void RecordChanged(ResID id);
    // Command 2163: the first selected line's record handed over to the statement shown at the next idle tick.
    void ShowAccountStatement();

    QLMUserListe& GetList() const { return fList; }
    CPDataViewerListView& GetListPane() const { return *fListView; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    ResID GetShownRecord() const { return fShownRecord; }
    int32_t GetSettingsMenuRef() const { return fSettingsMenuRef; }
    const QLMGroupeRecordsKind& GetKind() const { return fKind; }

protected:
    QLMMainWindowGroupeRecordsDisplay(QLMUserListe& list, const QLMGroupeRecordsKind& kind, QLMMainWindow& window,
                                      int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
                                      QLMUserPreferences& group);
    // Called by the member's constructor once its list is whole.
    void Build();
    // The list model's own answers (a third parties' list answers its contact and e-mail commands).
    virtual bool ModelCommandStatus(CPCommandID command, bool& enabled, bool& marked) = 0;
    virtual bool ModelDoCommand(CPCommandID command) = 0;

private:
    void DeletePanes();
    void ApplyLowerPaneRecord();
    bool IsHelpShown() const;

    QLMUserListe& fList;
    QLMGroupeRecordsKind fKind;
    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPDataViewerListView> fListView;
    std::unique_ptr<CPDataViewerDisplayView> fDisplayView;
    ResID fShownRecord = 0;
    int32_t fSettingsMenuRef = 0;
    bool fBuilt = false;
};

// The list's viewer tells its display when the selection or a record changes.
template <class List>
class QLMGroupeRecordsContent : public List {
public:
    using List::List;
    void Refresh() override
    {
        if (fFollower)
            fFollower->SelectionChanged();
        List::Refresh();
    }
    void RecordChanged(ResID id) override
    {
        List::RecordChanged(id);
        if (fFollower)
            fFollower->RecordChanged(id);
    }

protected:
    QLMMainWindowGroupeRecordsDisplay* fFollower = nullptr;
};

template <class List>
class QLMMainWindowGroupeRecordsDisplay_T : public QLMGroupeRecordsContent<List>,
                                            public QLMMainWindowGroupeRecordsDisplay {
public:
    QLMMainWindowGroupeRecordsDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                        QLMMainWindowGroup& face, QLMUserPreferences& group)
        : QLMGroupeRecordsContent<List>(group),
          QLMMainWindowGroupeRecordsDisplay(*this, KindOf(displayId), window, itemId, displayId, container, face,
                                            group)
    {
        Build();
        this->fFollower = this;
        SelectionChanged();
    }
    ~QLMMainWindowGroupeRecordsDisplay_T() override
    {
        this->fFollower = nullptr;
        LeaveMainWindow();
    }

    bool HandleKey(const CPKeyEvent& event) override { return QLMMainWindowGroupeRecordsDisplay::HandleKey(event); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowGroupeRecordsDisplay::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    void OnActivate() override { InstallMenus(); }

protected:
    bool ModelCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return List::GetCommandStatus(command, enabled, marked);
    }
    bool ModelDoCommand(CPCommandID command) override { return List::DoCommand(command); }
};

using QLMMainWindowGroupeCategoriesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeAllCategories>;
using QLMMainWindowGroupeAffectationsDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserAffectationsListe>;
using QLMMainWindowGroupePostesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserPostesListe>;
// Display 1906: the families of categories, the operations of the selected one's categories below.
using QLMMainWindowGroupeFamillesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserFamillesListe>;
// Display 3001: the group's VAT rates, the list over two thirds.
using QLMMainWindowGroupeTauxTVADisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserTauxTVAListe>;
using QLMMainWindowGroupeAffairesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserAffairesListe>;
// Displays 3081 and 3091: the receipt and the expense categories.
using QLMMainWindowGroupeRecettesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeRecettes>;
using QLMMainWindowGroupeDepensesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeDepenses>;
// The third parties: all (3051), clients (3030, 3031), suppliers (3040, 3041),
// employees (3053, 3054), partners (3056) and others (3057, 3058).
using QLMMainWindowGroupeTiersDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeAllTiers>;
using QLMMainWindowGroupeClientsDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeClients>;
using QLMMainWindowGroupeFournisseursDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeFournisseurs>;
using QLMMainWindowGroupeEmployesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeEmployes>;
using QLMMainWindowGroupeAssociesDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeAssocies>;
using QLMMainWindowGroupeAutresTiersDisplay = QLMMainWindowGroupeRecordsDisplay_T<QLMUserListeAutresTiers>;

void QLMRegisterGroupeRecordsDisplays(QLMDisplayMakers& makers);
