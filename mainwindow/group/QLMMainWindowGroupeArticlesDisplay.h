// The group's articles (3013 under the sales documents' bar, 3200 alone): the
// article list under its toolbar, "Édition" from 9201 without "Mettre à jour
// les comptes…" and "Détail", and the list menu (9200) titled with the
// article set's label. An article's "Détail" (the line's contextual menu)
// hands its sales documents to the invoices display, shown at the next idle tick.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"

class QLMMainWindowGroupeArticlesDisplay
    : public QLMMainWindowGroupeListeDisplay_T<QLMUserListeArticles, CPDataViewerListView> {
public:
    QLMMainWindowGroupeArticlesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                       QLMMainWindowGroup& face, QLMUserPreferences& group);

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    // "Détail" (9050) is never enabled nor run from the menus.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    void ShowDocumentsOfArticle(ResID article) override;
};
