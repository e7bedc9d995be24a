// A window owner that prints itself: page setup (8), print (9) and print
// preview (930), enabled when it can print and has a page format.
#pragma once

#include "ui/CPPrintHandler.h"
#include "ui/CPWindow.h"

class CPPrintableWindowOwner : public CPPrintable, public CPPrintFormat, public CPPrintHandler, public CPWindowOwner {
public:
    explicit CPPrintableWindowOwner(void* context = nullptr);

    virtual bool CanPrint() const { return true; }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    virtual bool PageSetup();
    virtual void Print();
    virtual bool PrintPreview();
};
