/*
 * Routes the page setup, print and preview commands of a window that prints itself to the print
 * handler, and hands other commands on to the window owner. The object is its own printable and
 * its own page format.
 */
#include "ui/CPPrintableWindowOwner.h"

namespace {
constexpr CPCommandID kPageSetupCommand = 8;
constexpr CPCommandID kPrintCommand = 9;
constexpr CPCommandID kPreviewCommand = 930;
} // namespace

CPPrintableWindowOwner::CPPrintableWindowOwner(void* context)
    : CPPrintHandler(this, this), CPWindowOwner(context)
{
}

bool CPPrintableWindowOwner::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kPageSetupCommand || command == kPrintCommand || command == kPreviewCommand) {
        enabled = CanPrint() && HasPageFormat();
        return true;
    }
    return CPWindowOwner::GetCommandStatus(command, enabled, marked);
}

bool CPPrintableWindowOwner::DoCommand(CPCommandID command)
{
    switch (command) {
    case kPageSetupCommand: PageSetup(); return true;
    case kPrintCommand: Print(); return true;
    case kPreviewCommand: PrintPreview(); return true;
    default: return CPWindowOwner::DoCommand(command);
    }
}

bool CPPrintableWindowOwner::PageSetup() { return RunPageLayout(GetWindow()); }

// The handler's Print(bool) is hidden by this one, hence the qualified call; true asks for the
// dialog.
void CPPrintableWindowOwner::Print() { CPPrintHandler::Print(true); }

bool CPPrintableWindowOwner::PrintPreview() { return ShowPrintPreview(); }
