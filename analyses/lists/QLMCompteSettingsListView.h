// The list views of the account's settings lists: no focus ring, the
// group's "Effet listing" as alternating rows, and the words some cells
// stand for (a mode's type and date kinds, a template's period unit, type
// and month, a bank label's month, which counts one step higher). The views
// of the modes, the deals and the third parties draw their colour column as
// a swatch of the group colour and its name; an id the group has no colour
// for stays a bare number. The group's categories, allocations and budget
// items and families lists draw theirs alike.
#pragma once

#include "ui/dataviewer/CPDataViewerListView.h"

class QLMUserPreferences;

class QLMCompteSettingsListView : public CPDataViewerListView {
public:
    // type: the type of the list's set; the group (may be null: no colours) is not owned.
    QLMCompteSettingsListView(ResType type, QLMUserPreferences* group, CPDataViewer& viewer, CPWindow* window,
                              CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                              int16_t height, uint64_t autoresize);

    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;

    // The word of a cell's base text, false when the column keeps it.
    static bool RewriteCell(ResType type, CPListHeaderColumnID column, StringPtr text);

private:
    bool GetColor(int32_t id, RGBColor& color, StringPtr name) const;

    ResType fType;
    QLMUserPreferences* fGroup;
    CPListHeaderColumnID fColorColumn;
};

template <ResType Type>
class QLMCompteSettingsListView_T : public QLMCompteSettingsListView {
public:
    QLMCompteSettingsListView_T(QLMUserPreferences* group, CPDataViewer& viewer, CPWindow* window,
                                CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                                int16_t height, uint64_t autoresize)
        : QLMCompteSettingsListView(Type, group, viewer, window, parent, id, left, top, width, height, autoresize)
    {
    }
};

using QLMCompteModesListView = QLMCompteSettingsListView_T<CPFourCC("MODE")>;
using QLMCompteChequiersListView = QLMCompteSettingsListView_T<CPFourCC("CHQS")>;
using QLMCompteOpAutosListView = QLMCompteSettingsListView_T<CPFourCC("AUTO")>;
using QLMCompteOpPredsListView = QLMCompteSettingsListView_T<CPFourCC("PDEF")>;
using QLMRudavaRousOpPredsListView = QLMCompteSettingsListView_T<CPFourCC("SPDF")>;
using QLMCompteDestinationsListView = QLMCompteSettingsListView_T<CPFourCC("DEST")>;
using QLMCompteLibellesBancairesListView = QLMCompteSettingsListView_T<CPFourCC("LIBM")>;
using QLMRudavaRelectionsListView = QLMCompteSettingsListView_T<CPFourCC("SEL ")>;
using QLMCompteDicoListView = QLMCompteSettingsListView_T<CPFourCC("TIER")>;
using QLMCompteTitresListView = QLMCompteSettingsListView_T<CPFourCC("TITR")>;
using QLMCompteAffairesListView = QLMCompteSettingsListView_T<CPFourCC("AFFA")>;
using QLMCompteTiersListView = QLMCompteSettingsListView_T<CPFourCC("CLFO")>;
using QLMCompteTauxTVAListView = QLMCompteSettingsListView_T<CPFourCC("TVA ")>;
using QLMUserCategoriesListView = QLMCompteSettingsListView_T<CPFourCC("CATE")>;
using QLMUserAffectationsListView = QLMCompteSettingsListView_T<CPFourCC("AFFE")>;
using QLMUserPostesListView = QLMCompteSettingsListView_T<CPFourCC("PBDG")>;
using QLMUserFamillesListView = QLMCompteSettingsListView_T<CPFourCC("FCAT")>;
