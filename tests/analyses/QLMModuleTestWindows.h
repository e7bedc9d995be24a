// The window maker of the tests that open modules in windows of their own:
// a document window on whatever peers the test installed, put back on
// leaving.
#pragma once

#include "account/QLMModule.h"
#include "ui/CPGeometry.h"
#include "ui/CPWindow.h"

class QLMModuleTestWindows : public QLMModuleWindowMaker {
public:
    QLMModuleTestWindows() : fPrevious(QLMSetModuleWindowMaker(this)) {}
    ~QLMModuleTestWindows() override { QLMSetModuleWindowMaker(fPrevious); }
    QLMModuleTestWindows(const QLMModuleTestWindows&) = delete;
    QLMModuleTestWindows& operator=(const QLMModuleTestWindows&) = delete;
    CPWindow* MakeModuleWindow(QLMModule& module) override
    {
        const Rect frame = CPMakeRect(40, 60, 1000, 500);
        return new CPWindow(&module, kCPDocumentWindow, nullptr, 14, &frame);
    }

private:
    QLMModuleWindowMaker* fPrevious;
};
