// A main window over the recording peers with one open account and the
// account displays registered: the account is listed under the other
// accounts (entry 2001), the menu bar is a recording double holding menus
// 1, 2 and 3 with the real menu definitions behind it.
#pragma once

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"
#include "tests/mainwindow/QLMOneCompteApplication.h"

// Compte: the account class, a QLMListTestCompte or one derived from it.
template <class Compte>
class QLMCompteDisplayTest_T : public QLMCompteListTest_T<Compte> {
protected:
    QLMCompteDisplayTest_T() : face(this->compte), application(face)
    {
        factory.menuBar.AddMenu("Fichier", 1);
        factory.menuBar.AddMenu("Édition", 2);
        factory.menuBar.AddMenu("Fenêtres", 3);
    }
    ~QLMCompteDisplayTest_T() override { delete window; }

    // The window on the account's entry, showing the display asked.
    QLMMainWindowDisplay* Show(int16_t displayId)
    {
        if (!window) {
            window = new QLMMainWindow(application);
            window->SetGroup(&application.group, true);
            window->ShowDocumentItem(2001, false, true);
        }
        window->ShowDisplay(displayId, false);
        return window->GetDisplay();
    }
    std::vector<int16_t> MenuIds() const { return factory.menuBar.Ids(); }

    QLMDisplayTestFactory factory;
    QLMMenuDefinitions definitions;
    QLMContainerCompteFace face;
    QLMOneCompteApplication application;
    QLMMainWindow* window = nullptr;
};

using QLMCompteDisplayTest = QLMCompteDisplayTest_T<QLMListTestCompte>;
