/*
 * Keeps the open main windows, session preferences and help folder of a program without documents.
 * OpenMainWindow creates a window and leaves its lifetime to the window itself; AddMainWindow and
 * RemoveMainWindow maintain the list that the destructor empties. Listeners hear of the closing
 * after those windows are gone.
 */
#include "app/QLMStartApplication.h"

#include "app/QLMMainWindow.h"

#include <algorithm>

bool QLMSessionPreferences::GetValue(std::string_view key, int32_t& out) const
{
    auto found = fValues.find(key);
    // An unknown key leaves out untouched, so a caller's default survives.
    if (found == fValues.end())
        return false;
    out = found->second;
    return true;
}

void QLMSessionPreferences::SetValue(std::string_view key, int32_t value) { fValues[std::string(key)] = value; }

QLMStartApplication::QLMStartApplication(std::string helpFolder) : fHelpFolder(std::move(helpFolder)) {}

QLMStartApplication::~QLMStartApplication()
{
    while (!fWindows.empty()) {
        QLMMainWindow* window = fWindows.front();
        // The window leaves the list before it is deleted, so the loop moves on and the list holds
        // no dangling pointer.
        RemoveMainWindow(window);
        window->SetOwnsWindow(true);
        delete window;
    }
    BroadcastMessage(kQLMContainerMessage, kQLMMainWindowsClosing, this);
}

QLMMainWindow* QLMStartApplication::OpenMainWindow()
{
    // The unique_ptr frees the window if showing the group throws.
    auto window = std::make_unique<QLMMainWindow>(*this);
    window->ShowCurrentGroup();
    // The window deletes itself when it closes.
    return window.release();
}

void QLMStartApplication::AddMainWindow(QLMMainWindow* window)
{
    if (std::find(fWindows.begin(), fWindows.end(), window) == fWindows.end())
        fWindows.push_back(window);
}

void QLMStartApplication::RemoveMainWindow(QLMMainWindow* window) { std::erase(fWindows, window); }

std::string QLMStartApplication::GetHelpURLForPath(std::string_view path) const
{
    if (fHelpFolder.empty())
        return {};
    return "file://" + fHelpFolder + "/" + std::string(path);
}

bool QLMStartApplication::GetDocumentationFolder(CPFileSpec& out) const
{
    return !fHelpFolder.empty() && CPUTF8PathToFileSpec(fHelpFolder + "/documentation", out);
}

bool QLMStartApplication::GetCommandStatus(CPCommandID, bool& enabled, bool& marked)
{
    enabled = false;
    marked = false;
    return false;
}
