// The least application object the program starts with: no group, no open
// account, the installed help folder, global preferences kept for the session
// and every command that reaches it unhandled. The application container that
// opens documents replaces it.
#pragma once

#include "app/MainController.h"

#include <map>
#include <string>
#include <vector>

class QLMSessionPreferences : public QLMMainWindowPreferences {
public:
    bool GetValue(std::string_view key, int32_t& out) const override;
    void SetValue(std::string_view key, int32_t value) override;
    bool GetLastGroupFile(CPFileSpec&) const override { return false; }

private:
    std::map<std::string, int32_t, std::less<>> fValues;
};

class QLMStartApplication : public QLMControllerApplication {
public:
    // helpFolder: the folder of the installed help pages (UTF-8 path; empty for none).
    explicit QLMStartApplication(std::string helpFolder);
    // Deletes the main windows first, then tells its listeners that it closes ('CONT' 4).
    ~QLMStartApplication() override;

    void Start() override { fReady = true; }
    QLMMainWindow* OpenMainWindow() override;
    // No document opens yet.
    bool OpenFile(const CPFileSpec&) override { return false; }

    bool IsReady() const override { return fReady; }
    void SetReady(bool ready) { fReady = ready; }
    QLMMainWindowGroup* GetCurrentGroup() const override { return nullptr; }
    void AddMainWindow(QLMMainWindow* window) override;
    void RemoveMainWindow(QLMMainWindow* window) override;
    const std::vector<QLMMainWindow*>& GetMainWindows() const { return fWindows; }
    void CloseAllRudavar() override {}
    void OpenLastGroup() override {}
    void OpenExampleGroup(int16_t) override {}
    bool OpenGroup(const CPFileSpec&, bool, bool) override { return false; }
    void FillRecentGroups(std::vector<CPFileSpec>& out) override { out.clear(); }
    int32_t CountOpenRudavar() const override { return 0; }
    QLMMainWindowCompte* GetOpenCompteAt(int32_t) const override { return nullptr; }
    std::string GetHelpURLForPath(std::string_view path) const override;
    bool GetDocumentationFolder(CPFileSpec& out) const override;
    QLMMainWindowPreferences& GetGlobalPreferences() override { return fPreferences; }
    const QLMDisplayMakers& GetDisplayMakers() const override { return fMakers; }
    QLMDisplayMakers& GetDisplayMakers() { return fMakers; }
    bool GetCommandStatus(CPCommandID, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID) override { return false; }

private:
    std::string fHelpFolder;
    bool fReady = false;
    std::vector<QLMMainWindow*> fWindows;
    QLMSessionPreferences fPreferences;
    QLMDisplayMakers fMakers;
};
