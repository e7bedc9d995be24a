// The class library's own print dialogs on the dialog engine. The platform's
// print and page-layout panels (CPPrintInfo) do the real work; these dialogs
// keep the caller's data and the mapping of their local item numbers, and
// their Run answers without showing anything: false for the print and page
// setup dialogs, so nothing is applied, true for the print job dialog.
// CPPrinter keeps one printer name and talks to no printer.
#pragma once

#include "ui/CPDialog.h"

#include "core/CPPString.h"

class CPPrintDialog : public CPDialog {
public:
    // No title, default or cancel item of its own: the definition's.
    CPPrintDialog(void* data, int16_t dialogID, int32_t reserved);

    virtual bool Run() { return false; }
    // Derived dialogs copy their items into their data here as well.
    virtual bool HandleItemHit(int16_t item) { return DoItemHit(item); }

    // Local item numbers count from the first item (0 in every dialog here), 16-bit.
    int16_t GetItemIndex(int16_t local) const { return int16_t(local + fFirstItem - 1); }
    int16_t GetLocalIndex(int16_t index) const { return int16_t(index - fFirstItem + 1); }
    void* GetData() const { return fData; }
    int16_t GetDialogID() const { return fDialogID; }

private:
    void* fData;
    int16_t fDialogID;
    bool fFlag = false;
    int16_t fFirstItem = 0;
};

class CPPageSetupDialog : public CPPrintDialog {
public:
    using CPPrintDialog::CPPrintDialog;
    bool Run() override { return false; }
};

class CPPrintJobDialog : public CPPrintDialog {
public:
    using CPPrintDialog::CPPrintDialog;
    bool Run() override { return true; }
};

class CPPrinter {
public:
    CPPrinter() = default;
    CPPrinter(ConstStringPtr name, bool keep) { SetName(name, keep); }
    virtual ~CPPrinter() = default;

    // Stores a copy unless keep is set; answers the name given.
    virtual ConstStringPtr SetName(ConstStringPtr name, bool keep);
    ConstStringPtr GetName() const { return fName; }

private:
    CPPString fName;
};
