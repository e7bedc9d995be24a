// What the platform's application tells the program: launch, activation,
// reopening, opening files, quitting and the standard items of the application
// menu. The program entry hands one delegate to the platform's run function.
#pragma once

#include "core/CPCommandHandler.h"

#include <string_view>

class CPApplicationDelegate {
public:
    virtual ~CPApplicationDelegate() = default;

    // Once, after the platform and its peer factory exist.
    virtual void AwakeFromNib() = 0;
    virtual void ApplicationDidBecomeActive() = 0;
    // Answers whether the platform does its usual reopening too.
    virtual bool ApplicationShouldHandleReopen(bool hasVisibleWindows) = 0;
    // Answers whether the application quits now.
    virtual bool ApplicationShouldTerminate() = 0;
    // Asked after a main window went; true: the application quits.
    virtual bool ApplicationShouldTerminateAfterLastWindowClosed() { return false; }
    virtual bool OpenFile(std::string_view utf8Path) = 0;
    // The standard items of the application menu.
    virtual void Preferences() = 0;
    virtual void OrderFrontStandardAboutPanel() = 0;
    // Menu items by command: validation and action.
    virtual bool ValidateMenuCommand(CPCommandID command) = 0;
    virtual void HandleMenuCommand(CPCommandID command) = 0;
};
