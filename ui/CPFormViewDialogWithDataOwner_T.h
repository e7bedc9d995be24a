// A form dialog over a document: the window owner builds form F for the
// document in its window, fits the window to it and answers the form's
// commands: 800 "OK" (F saves its dirty pages, then the dialog deletes
// itself), 801 "Annuler" (F's cancel hook, then the dialog goes), 804
// "Par défaut" (F's defaults). F answers the status of commands first. F's
// constructor takes the document, the command target (the dialog), the
// window, its container, an id, a frame, resizing flags and the owner form.
// Made on the heap; Show makes it modal.
#pragma once

#include "ui/CPFormView.h"

template <class Owner, class F>
class CPFormViewDialogWithDataOwner_T : public CPFormViewDialog {
public:
    CPFormViewDialogWithDataOwner_T(Owner& owner, ConstStringPtr title, void* context = nullptr)
        : CPFormViewDialog(context, title, nullptr), fOwner(owner)
    {
        fDataForm = new F(owner, this, GetWindow(), nullptr, 1, 0, 0, 800, 600, 12, nullptr);
        SetForm(fDataForm);
        fDataForm->SizeToItems(true);
        fDataForm->FitWindowToContainer(GetWindow());
    }
    ~CPFormViewDialogWithDataOwner_T() override
    {
        if (fShown)
            if (CPWindow* window = GetWindow())
                window->EndModal();
        fDataForm->Hide();
    }

    // Loads every value, clears the dirty marks, sets the focus and runs
    // the enabling pass, then the window becomes modal.
    virtual void Show()
    {
        fDataForm->Open();
        fShown = true;
        CPWindow* window = GetWindow();
        window->Center();
        window->BeginModal();
    }
    virtual void Accept()
    {
        fDataForm->SaveValues();
        delete this;
    }
    virtual void Cancel()
    {
        fDataForm->OnCancel();
        delete this;
    }
    virtual void ResetDefaults() { fDataForm->OnDefaults(); }

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        // Asked by the buttons while the form is still being built.
        return (fDataForm && fDataForm->GetCommandStatus(command, enabled, marked)) ||
               CPFormViewDialog::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override
    {
        switch (command) {
        case kFormCommandOK: Accept(); return true;
        case kFormCommandCancel: Cancel(); return true;
        case kFormCommandDefaults: ResetDefaults(); return true;
        default: return CPFormViewDialog::DoCommand(command);
        }
    }

    F* GetDataForm() const { return fDataForm; }
    Owner& GetOwner() const { return fOwner; }

private:
    Owner& fOwner;
    F* fDataForm = nullptr;
    bool fShown = false;
};
