// The start application of the display tests and benchmarks: one open
// account, listed under the other accounts (entry 2001), in a group of no
// accounts, with the register's and the notes' display makers.
#pragma once

#include "app/QLMContainerFaces.h"
#include "app/QLMStartApplication.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteNotesDisplay.h"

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
    // The commands that reached the application, as the container would take them.
    bool DoCommand(CPCommandID command) override
    {
        commands.push_back(command);
        return false;
    }
    QLMEmptyTestGroup group;
    std::vector<CPCommandID> commands;

private:
    QLMMainWindowCompte& fFace;
};
