/*
 * Shows the preference values in a form and runs that form as a modal dialog. The form view builds
 * the items and copies values between them and its QLMPreferencesForm, which alone talks to the
 * settings. The dialog is the target of the three buttons: it passes OK and the defaults command
 * to the form, and deletes itself on OK or cancel.
 */
#include "app/QLMPrefsDialog.h"

#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"
#include "ui/CPPlatformValues.h"

#include <array>
#include <string_view>

namespace {

constexpr int32_t kFormId = 1;
constexpr int16_t kFormWidth = 600;
constexpr int16_t kFormHeight = 400;
constexpr int16_t kTextSize = 12;
constexpr int16_t kAuto = kFormSizeDefault;

// Turns UTF-8 into a Pascal string for the length of one call. The pointer it converts to dies
// with the temporary, at the end of the full expression.
struct Title {
    explicit Title(std::string_view utf8) { CPPlatformToPString(utf8, text); }
    operator ConstStringPtr() const { return text; }
    Str255 text;
};

// Sets the common text size and returns the control with its own type, so that creation, styling
// and storing fit in one statement.
template <class Control>
Control* Sized(Control* control)
{
    control->SetFont(false, kTextSize, false);
    return control;
}

CPFormViewButton* MakeButton(QLMPreferencesFormView* form, CPCommandHandler* target, CPCommandID command,
                             std::string_view title, int32_t id, int16_t left, int16_t top)
{
    return Sized(new CPFormViewButton(form, form, target, command, false, Title(title), id, left, top, 120, kAuto, 0));
}

} // namespace

QLMPreferencesFormView::QLMPreferencesFormView(CPWindow* window, CPCommandHandler* target,
                                               QLMGlobalPreferences& preferences)
    : CPFormView(window, nullptr, kFormId, 0, 0, kFormWidth, kFormHeight, 0), fValues(preferences)
{
    using F = QLMPreferencesForm;
    fCheck = Sized(new CPFormViewCheckBox(this, this, Title("Vérifier la présence de nouvelles versions tous les"),
                                          1, F::kCheckItem, kFormPosMargin, kFormTopFirstLineToo, 315, kAuto, 0));
    fDelay = Sized(new CPFormViewLongField(this, this, 7, F::kDelayItem, kFormPosAfter, kFormTopSameLine, 30,
                                           kAuto, 0));
    Sized(new CPFormViewStaticText(this, this, Title("jours"), F::kDaysItem, kFormPosAfter, kFormTopSameLine, 100,
                                   kAuto, 0));
    fSound = Sized(new CPFormViewCheckBox(this, this, Title("Accueil musical à l'ouverture du logiciel"), 1,
                                          F::kSoundItem, kFormPosMargin, kFormTopNextLine, 500, kAuto, 0));
    fAgent = Sized(new CPFormViewCheckBox(this, this,
                                          Title("Simuler un navigateur pour l'accès aux sites web des banques"), 0,
                                          F::kAgentItem, kFormPosMargin, kFormTopNextLine, 390, kAuto, 0));
    // The order of the names is part of the stored setting: 1 is Safari and 4 is Chrome. Inserting
    // a name before the end would change what saved numbers mean.
    fBrowser = Sized(new CPFormViewPopUpButton(this, this, 0, 1, F::kBrowserItem, kFormPosAfter, kFormTopSameLine,
                                               kAuto, kAuto, 0));
    // Entry n is browser n of the settings.
    for (std::string_view browser : std::array<std::string_view, 4>{"Safari", "Firefox", "Opera", "Chrome"})
        fBrowser->AppendItem(Title(browser), true, false, true);
    // The buttons are made from right to left, each placed before the one made just earlier.
    CPFormViewButton* ok = MakeButton(this, target, F::kOKCommand, "OK", 1, kFormPosSameRight, kFormTopBelow);
    ok->SetDefault(true);
    CPFormViewButton* cancel =
        MakeButton(this, target, F::kCancelCommand, "Annuler", 2, kFormPosBefore, kFormTopSame);
    cancel->SetCancel(true);
    MakeButton(this, target, F::kDefaultsCommand, "Par défaut", 3, kFormPosBefore, kFormTopSame);
}

void QLMPreferencesFormView::ShowValues()
{
    fCheck->SetIntValue(fValues.checkNewVersion ? 1 : 0);
    fDelay->SetValue(fValues.delay);
    fSound->SetIntValue(fValues.welcomeSound ? 1 : 0);
    fAgent->SetIntValue(fValues.hasUserAgent ? 1 : 0);
    fBrowser->SetIntValue(fValues.browser);
}

// The inverse of ShowValues. The delay is taken as typed; its limits are applied when the values
// are saved.
const QLMPreferencesForm& QLMPreferencesFormView::ReadValues()
{
    fValues.checkNewVersion = fCheck->GetIntValue() != 0;
    fValues.delay = fDelay->GetValue();
    fValues.welcomeSound = fSound->GetIntValue() != 0;
    fValues.hasUserAgent = fAgent->GetIntValue() != 0;
    // A pop-up showing no entry keeps the browser it was given.
    if (const int32_t browser = fBrowser->GetIntValue(); browser >= 1)
        fValues.browser = int16_t(browser);
    return fValues;
}

void QLMPreferencesFormView::LoadValues()
{
    fValues.Load();
    ShowValues();
}

// The items hold the user's edits, so they are read first; otherwise Save would write the values
// of the last load or reset.
void QLMPreferencesFormView::SaveValues()
{
    ReadValues();
    fValues.Save();
}

// Reading first keeps a browser picked but not yet saved, because ShowValues rewrites all the
// items. With 30 days and Chrome (4) on screen, the result is 7 days and still Chrome; without the
// read, the earlier browser would come back.
void QLMPreferencesFormView::ResetDefaults()
{
    ReadValues();
    fValues.Defaults();
    ShowValues();
}

// ---------------------------------------------------------------------------
// The dialog

QLMPrefsDialog::QLMPrefsDialog(void* context, ConstStringPtr title, const Rect* frame,
                               QLMGlobalPreferences& preferences)
    : CPFormViewDialog(context, title, frame)
{
    // The dialog gives itself as the buttons' target while fPreferencesForm is still null, hence
    // the null test in GetCommandStatus.
    fPreferencesForm = new QLMPreferencesFormView(GetWindow(), this, preferences);
    SetForm(fPreferencesForm);
    // The form shrinks or grows from its initial 600 by 400 to its items first, so that the window
    // is fitted to the final size.
    fPreferencesForm->SizeToItems(true);
    fPreferencesForm->FitWindowToContainer(GetWindow());
}

QLMPrefsDialog::~QLMPrefsDialog()
{
    // A dialog that was never run has not begun a modal state and must not end one.
    if (fLoaded)
        if (CPWindow* window = GetWindow())
            window->EndModal();
    fPreferencesForm->Hide();
}

void QLMPrefsDialog::Run()
{
    fPreferencesForm->Open();
    // Set before BeginModal, so that a deletion from then on ends the modal state. BeginModal
    // comes last: no member is used after it, as a command may have deleted the dialog.
    fLoaded = true;
    CPWindow* window = GetWindow();
    window->Center();
    window->BeginModal();
}

bool QLMPrefsDialog::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Asked by the buttons, which may be before the form is in place.
    return (fPreferencesForm && fPreferencesForm->GetCommandStatus(command, enabled, marked)) ||
           CPFormViewDialog::GetCommandStatus(command, enabled, marked);
}

// OK and cancel end in "delete this", so the dialog must be allocated with new, and neither the
// code after the delete nor a caller may use it again. Cancel bypasses the form, which drops the
// edits.
bool QLMPrefsDialog::DoCommand(CPCommandID command)
{
    switch (command) {
    case QLMPreferencesForm::kOKCommand:
        // The form must handle OK before the deletion, while its items still exist.
        fPreferencesForm->DoCommand(command);
        delete this;
        return true;
    case QLMPreferencesForm::kCancelCommand: delete this; return true;
    case QLMPreferencesForm::kDefaultsCommand: fPreferencesForm->DoCommand(command); return true;
    default: return CPFormViewDialog::DoCommand(command);
    }
}
