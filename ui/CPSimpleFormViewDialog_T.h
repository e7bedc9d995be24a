// A dialog that is itself the form over one data record D, copied from the
// caller: the form (id 1) fills the dialog's window. Loading shows the
// data, saving writes the items into it, the defaults show a D made by its
// default constructor. 800 accepts (the base saves, then deletes the
// dialog), 801 deletes it, 804 shows the defaults. Made on the heap by its
// opener; ShowDialog opens the form and makes the window modal. A derived
// Accept that hands a result out copies it before deleting the dialog and
// calls out after, when the dialog is gone.
#pragma once

#include "ui/CPFormView.h"

template <class D>
class CPSimpleFormViewDialog_T : public CPFormViewDialog, public CPFormView {
public:
    CPSimpleFormViewDialog_T(const D& data, ConstStringPtr title, void* context = nullptr)
        : CPFormViewDialog(context, title, nullptr),
          CPFormView(CPFormViewDialog::GetWindow(), nullptr, 1, 0, 0, 400, 300, 12), fData(data)
    {
    }
    ~CPSimpleFormViewDialog_T() override
    {
        if (fShown)
            if (CPWindow* window = CPFormViewDialog::GetWindow())
                window->EndModal();
        Hide();
        RemoveFromContainer();
    }

    virtual void LoadFromData(const D& data) = 0;
    virtual void SaveToData(D& data) = 0;
    void LoadValues() override { LoadFromData(fData); }
    void SaveValues() override { SaveToData(fData); }
    void ResetDefaults() override { LoadFromData(D{}); }

    // After the items are made: the window takes the form's size.
    void FitDialogToItems()
    {
        SizeToItems(true);
        FitWindowToContainer(CPFormViewDialog::GetWindow());
    }
    virtual void ShowDialog()
    {
        Open();
        fShown = true;
        CPWindow* window = CPFormViewDialog::GetWindow();
        window->Center();
        window->BeginModal();
    }
    virtual void Accept()
    {
        SaveValues();
        delete this;
    }
    virtual void Cancel() { delete this; }

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return CPFormView::GetCommandStatus(command, enabled, marked) ||
               CPFormViewDialog::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override
    {
        switch (command) {
        case kFormCommandOK: Accept(); return true;
        case kFormCommandCancel: Cancel(); return true;
        case kFormCommandDefaults: OnDefaults(); return true;
        default: return CPFormView::DoCommand(command) || CPFormViewDialog::DoCommand(command);
        }
    }

    const D& GetData() const { return fData; }

protected:
    D fData;

private:
    bool fShown = false;
};
