// The due events dialog (definition 1200): the events the account gathered
// when it opened, each drawn with its date, what it does and the user's
// decision; "Reporter", "Supprimer" and "Activer" mark the selected rows and
// the linked occurrences of their source. The account carries out the
// decisions after OK and keeps them after "Plus-tard".
#pragma once

#include "account/QLMOpenEvent.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogListItem.h"

class QLMCompte;
class QLMEntryGroup;

class QLMOpenEventsListItem : public CPDialogListItem {
public:
    QLMOpenEventsListItem(CPDialog& dialog, int16_t index, QLMOpenEvents& events, QLMEntryGroup* group);
    void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool selected) override;

    // "Supprimé", "Reporté" or "Activé" (256 bytes).
    static StringPtr GetStateText(const QLMOpenEvent& event, StringPtr out);

private:
    QLMOpenEvents& fEvents;
    QLMEntryGroup* fGroup;
};

class QLMOpenEventsDialog : public CPDialog {
public:
    QLMOpenEventsDialog();
    ~QLMOpenEventsDialog() override;
    // True on OK, false after "Plus-tard"; the marks stay in events either way.
    bool Run(QLMCompte& compte, QLMOpenEvents& events, QLMEntryGroup* group);
};
