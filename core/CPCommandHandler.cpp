/*
 * Holds the one menu bar pointer shared by every handler and runs a command only after the
 * handler's own status query reports it enabled. With no bar installed, setting a title does
 * nothing and getting one yields an empty string.
 */
#include "core/CPCommandHandler.h"

namespace {
CPMenuCommandTexts* gMenus = nullptr;
}

CPMenuCommandTexts* CPSetMenuCommandTexts(CPMenuCommandTexts* menus)
{
    CPMenuCommandTexts* previous = gMenus;
    gMenus = menus;
    return previous;
}

void CPCommandHandler::SetCommandText(CPCommandID command, ConstStringPtr text)
{
    if (gMenus)
        gMenus->SetCommandText(command, text);
}

void CPCommandHandler::GetCommandText(CPCommandID command, StringPtr out)
{
    out[0] = 0;
    // Emptied again on failure, because the menu bar's implementation could have written to out
    // before returning false.
    if (gMenus && !gMenus->GetCommandText(command, out))
        out[0] = 0;
}

bool CPCommandHandler::ProcessCommand(CPCommandID command)
{
    // Starting from false means that a handler which answers the command without setting enabled
    // runs nothing.
    bool enabled = false;
    bool marked = false;
    if (GetCommandStatus(command, enabled, marked) && enabled)
        return DoCommand(command);
    return false;
}

bool CPCommandHandler::HandleKey(const CPKeyEvent&) { return false; }

// fSaved takes the old value in the initialiser list, before the body overwrites it. The variable
// must outlive this object, which keeps a reference to it.
CPStackCurrentCommand::CPStackCurrentCommand(CPCommandID& variable, CPCommandID command)
    : fVariable(variable), fSaved(variable)
{
    fVariable = command;
}

CPStackCurrentCommand::~CPStackCurrentCommand() { fVariable = fSaved; }
