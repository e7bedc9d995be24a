#include "mainwindow/group/QLMMainWindowGroupeRecettesParAffectationsDisplay.h"

#include "app/QLMMainWindow.h"

QLMMainWindowGroupeRecettesParAffectationsDisplay::QLMMainWindowGroupeRecettesParAffectationsDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeSuiviCroiseDisplay_T(window, itemId, displayId, container, face, group, kLeads,
                                              kQLMRecettesDepensesCrossLayoutKey)
{
}

QLMMainWindowGroupeRecettesParAffairesDisplay::QLMMainWindowGroupeRecettesParAffairesDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeSuiviCroiseDisplay_T(window, itemId, displayId, container, face, group, kLeads,
                                              kQLMRecettesDepensesCrossLayoutKey)
{
}

QLMMainWindowGroupeRecettesParClientsDisplay::QLMMainWindowGroupeRecettesParClientsDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeSuiviCroiseDisplay_T(window, itemId, displayId, container, face, group, kLeads,
                                              kQLMRecettesDepensesCrossLayoutKey)
{
}

QLMMainWindowGroupeDepensesParAffectationsDisplay::QLMMainWindowGroupeDepensesParAffectationsDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeSuiviCroiseDisplay_T(window, itemId, displayId, container, face, group, kLeads,
                                              kQLMRecettesDepensesCrossLayoutKey)
{
}

QLMMainWindowGroupeDepensesParAffairesDisplay::QLMMainWindowGroupeDepensesParAffairesDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeSuiviCroiseDisplay_T(window, itemId, displayId, container, face, group, kLeads,
                                              kQLMRecettesDepensesCrossLayoutKey)
{
}

QLMMainWindowGroupeDepensesParFournisseursDisplay::QLMMainWindowGroupeDepensesParFournisseursDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeSuiviCroiseDisplay_T(window, itemId, displayId, container, face, group, kLeads,
                                              kQLMRecettesDepensesCrossLayoutKey)
{
}

QLMMainWindowGroupeRecettesParAffectationsDisplay::~QLMMainWindowGroupeRecettesParAffectationsDisplay()
{
    LeaveMainWindow();
}

QLMMainWindowGroupeRecettesParAffairesDisplay::~QLMMainWindowGroupeRecettesParAffairesDisplay() { LeaveMainWindow(); }

QLMMainWindowGroupeRecettesParClientsDisplay::~QLMMainWindowGroupeRecettesParClientsDisplay() { LeaveMainWindow(); }

QLMMainWindowGroupeDepensesParAffectationsDisplay::~QLMMainWindowGroupeDepensesParAffectationsDisplay()
{
    LeaveMainWindow();
}

QLMMainWindowGroupeDepensesParAffairesDisplay::~QLMMainWindowGroupeDepensesParAffairesDisplay() { LeaveMainWindow(); }

QLMMainWindowGroupeDepensesParFournisseursDisplay::~QLMMainWindowGroupeDepensesParFournisseursDisplay()
{
    LeaveMainWindow();
}

void QLMRegisterGroupeCrossTableDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesParAffectationsDisplay>(
        makers, "QLMMainWindowGroupeRecettesParAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesParAffairesDisplay>(
        makers, "QLMMainWindowGroupeRecettesParAffairesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeRecettesParClientsDisplay>(
        makers, "QLMMainWindowGroupeRecettesParClientsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesParAffectationsDisplay>(
        makers, "QLMMainWindowGroupeDepensesParAffectationsDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesParAffairesDisplay>(
        makers, "QLMMainWindowGroupeDepensesParAffairesDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDepensesParFournisseursDisplay>(
        makers, "QLMMainWindowGroupeDepensesParFournisseursDisplay");
}
