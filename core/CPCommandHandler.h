// Objects that answer numeric commands of menus, toolbars and keys.
#pragma once

#include "core/CPTypes.h"

using CPCommandID = int64_t;

struct CPKeyEvent;

// The menu bar as seen by command handlers: the user interface installs it.
class CPMenuCommandTexts {
public:
    virtual ~CPMenuCommandTexts() = default;
    // Sets the title of the first menu item carrying the command; false when none does.
    virtual bool SetCommandText(CPCommandID command, ConstStringPtr text) = 0;
    // The title of that item into out (256 bytes); false when none carries it.
    virtual bool GetCommandText(CPCommandID command, StringPtr out) = 0;
};

// Installs the menu bar (not owned; null removes it); returns the previous one.
CPMenuCommandTexts* CPSetMenuCommandTexts(CPMenuCommandTexts* menus);

class CPCommandHandler {
public:
    virtual ~CPCommandHandler() = default;

    // Nothing happens when no menu item carries the command.
    virtual void SetCommandText(CPCommandID command, ConstStringPtr text);
    // An empty text when no menu item carries the command.
    virtual void GetCommandText(CPCommandID command, StringPtr out);
    // Whether this handler answers the command; when it does, sets enabled and,
    // for commands shown with a check mark, marked.
    virtual bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) = 0;
    // Whether the command was handled.
    virtual bool DoCommand(CPCommandID command) = 0;
    // Executes only when the handler answers the command as enabled.
    virtual bool ProcessCommand(CPCommandID command);
    virtual bool HandleKey(const CPKeyEvent& event);
};

// Stores a command in a variable for its lifetime, then restores the old value.
class CPStackCurrentCommand {
public:
    CPStackCurrentCommand(CPCommandID& variable, CPCommandID command);
    virtual ~CPStackCurrentCommand();
    CPStackCurrentCommand(const CPStackCurrentCommand&) = delete;
    CPStackCurrentCommand& operator=(const CPStackCurrentCommand&) = delete;

private:
    CPCommandID& fVariable;
    CPCommandID fSaved;
};
