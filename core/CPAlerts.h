// Alerts and prompts, behind a presenter that the user interface installs.
// With no presenter, alerts go to stderr and prompts answer no/cancel.
#pragma once

#include "core/CPTypes.h"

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

bool CPAskYesNoFromList(int16_t list, int16_t index);
bool CPAskOkCancel(ConstStringPtr message);
bool CPAskText(ConstStringPtr question, StringPtr answer);
bool CPAskTextFromList(int16_t list, int16_t index, StringPtr answer);
