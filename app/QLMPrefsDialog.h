// The application preferences dialog "Préférences Quillmont Vuvudoreve": a
// form of three lines (the update check and its delay in days, the
// introduction sound, the browser the web view presents itself as) over the
// buttons "Par défaut", "Annuler" and "OK". The form shows the values of
// QLMPreferencesForm; nothing reaches the settings before "OK".
#pragma once

#include "app/QLMPreferencesForm.h"
#include "ui/CPFormView.h"

class CPFormViewCheckBox;
class CPFormViewLongField;
class CPFormViewPopUpButton;
class QLMGlobalPreferences;

class QLMPreferencesFormView : public CPFormView {
public:
    // The three buttons send their commands to the target (the dialog).
    QLMPreferencesFormView(CPWindow* window, CPCommandHandler* target, QLMGlobalPreferences& preferences);

    void LoadValues() override;
    void SaveValues() override;
    // The browser keeps its choice.
    void ResetDefaults() override;

    // The values as the items show them.
    const QLMPreferencesForm& ReadValues();

private:
    void ShowValues();

    QLMPreferencesForm fValues;
    CPFormViewCheckBox* fCheck;
    CPFormViewLongField* fDelay;
    CPFormViewCheckBox* fSound;
    CPFormViewCheckBox* fAgent;
    CPFormViewPopUpButton* fBrowser;
};

// Modal from Run until it is deleted: "OK" saves then deletes it, "Annuler"
// deletes it, "Par défaut" puts the defaults on screen and keeps it open.
class QLMPrefsDialog : public CPFormViewDialog {
public:
    QLMPrefsDialog(void* context, ConstStringPtr title, const Rect* frame, QLMGlobalPreferences& preferences);
    ~QLMPrefsDialog() override;

    // Loads the values, then the window becomes modal.
    void Run();
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    QLMPreferencesFormView* GetPreferencesForm() const { return fPreferencesForm; }

private:
    QLMPreferencesFormView* fPreferencesForm = nullptr;
    bool fLoaded = false;
};
