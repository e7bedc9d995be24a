// A main window over the recording peers with one open account and the
// account displays registered: the account is listed under the other
// accounts (entry 2001), the menu bar is a recording double holding menus
// 1, 2 and 3 with the real menu definitions behind it.
#pragma once

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMStartApplication.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteNotesDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/mainwindow/QLMDisplayTestFactory.h"

// A group of no accounts.
class QLMEmptyTestGroup : public QLMMainWindowGroup {
public:
    void GetFileName(StringPtr out) const override { CPUTF8StringToPString("Famille.grp", out); }
    int16_t GetCompteCount() const override { return 0; }
    bool GetCompteIdAt(int16_t, ResID&) const override { return false; }
    bool GetCompteFileSpec(int16_t, CPFileSpec&, bool) override { return false; }
    bool GetCompteIdOfCompte(const QLMMainWindowCompte&, ResID&) const override { return false; }
    QLMMainWindowCompte* OpenCompteAt(int16_t) override { return nullptr; }
    bool GetCompteIndexById(ResID, int16_t&) const override { return false; }
    bool GetLeftSplitterPosition(int32_t&) const override { return false; }
    void SetLeftSplitterPosition(int32_t) override {}
};

// The start application with one open account and the account displays' makers.
class QLMOneCompteApplication : public QLMStartApplication {
public:
    explicit QLMOneCompteApplication(QLMMainWindowCompte& face) : QLMStartApplication(""), fFace(face)
    {
        Start();
        QLMMainWindowCompteListDisplay::Register(GetDisplayMakers());
        QLMMainWindowCompteNotesDisplay::Register(GetDisplayMakers());
    }
    QLMMainWindowGroup* GetCurrentGroup() const override { return const_cast<QLMEmptyTestGroup*>(&group); }
    int32_t CountOpenRudavar() const override { return 1; }
    QLMMainWindowCompte* GetOpenCompteAt(int32_t) const override { return &fFace; }
    QLMEmptyTestGroup group;

private:
    QLMMainWindowCompte& fFace;
};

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
