// Alerts and prompts, behind a presenter that the user interface installs.
// With no presenter, alerts go to stderr and prompts answer no/cancel.
#pragma once

#include <memory>

#include "core/CPTypes.h"

class CPSecretText;

// The progress window of a long task; it closes when destroyed.
class CPProgress {
public:
    virtual ~CPProgress() = default;
    // 0..100.
    virtual void SetValue(int16_t percent) = 0;
};

class CPAlertPresenter {
public:
    virtual ~CPAlertPresenter() = default;

    // Modal warning alert with the single button "OK".
    virtual void ShowAlert(ConstStringPtr message) = 0;
    // Buttons "Oui" (Return) and "Non" (Escape); true for "Oui".
    virtual bool AskYesNo(ConstStringPtr message) = 0;
    // Buttons "OK" (Return) and "Annuler" (Escape); true for "OK".
    virtual bool AskOkCancel(ConstStringPtr message) = 0;
    // An editable 400 x 22 field holding answer (256 bytes), buttons "OK" and
    // "Annuler"; true for "OK". The presenter writes the field's final text
    // back into answer (at most 255 bytes).
    virtual bool AskText(ConstStringPtr question, StringPtr answer) = 0;
    // Informational alert with the single button "OK".
    virtual void ShowNote(ConstStringPtr message) { ShowAlert(message); }
    // A 200 x 24 secure field, "OK" (default) and "Annuler"; only "OK" writes
    // the typed text into password. The text is never logged.
    virtual bool AskPassword(ConstStringPtr /*prompt*/, CPSecretText& /*password*/) { return false; }
    // A progress window showing message, shown only once delay ticks have passed;
    // none where the presenter shows no progress.
    virtual std::unique_ptr<CPProgress> MakeProgress(ConstStringPtr /*message*/, int16_t /*percent*/,
                                                     int16_t /*delay*/)
    {
        return nullptr;
    }
};

// Installs the presenter (not owned; null removes it); returns the previous one.
CPAlertPresenter* CPSetAlertPresenter(CPAlertPresenter* presenter);
CPAlertPresenter* CPGetAlertPresenter();

void CPShowAlert(ConstStringPtr message);
void CPShowAlertFromList(int16_t list, int16_t index);
// "Erreur : ", the code in decimal, ", ", the message, clipped at 255 bytes.
void CPShowErrorAlert(int16_t code, ConstStringPtr message);
void CPShowErrorAlertFromList(int16_t code, int16_t list, int16_t index);
// Builds the error alert's message into out (256 bytes) and returns out.
StringPtr CPMakeErrorAlertText(int16_t code, ConstStringPtr message, StringPtr out);

void CPShowNote(ConstStringPtr message);
void CPShowNoteFromList(int16_t list, int16_t index);
bool CPAskYesNo(ConstStringPtr message);
bool CPAskYesNoFromList(int16_t list, int16_t index);
bool CPAskOkCancelFromList(int16_t list, int16_t index);
// Cancelled, password keeps what it held.
bool CPAskPassword(ConstStringPtr prompt, CPSecretText& password);
bool CPAskPasswordFromList(int16_t list, int16_t index, CPSecretText& password);
// Never null: without a presenter's window the task runs without one.
std::unique_ptr<CPProgress> CPMakeProgressFromList(int16_t list, int16_t index, int16_t percent, int16_t delay);
bool CPAskOkCancel(ConstStringPtr message);
bool CPAskText(ConstStringPtr question, StringPtr answer);
bool CPAskTextFromList(int16_t list, int16_t index, StringPtr answer);
