// The entry dialogs as the account and its typed sets ask for them: the
// operation and sub-operation dialogs, the due events, the cheque-book
// chooser and the cheque-book editor, and the account's assistants. The
// program's entry makes one for its whole life; it installs itself and keeps
// the application-wide positions.
#pragma once

#include "account/QLMCompteServices.h"
#include "documents/QLMCompteSetDialogs.h"
#include "editors/QLMEntryGroup.h"

#include <memory>

class QLMTVAMultipleEditor;

class QLMEntryDialogs : public QLMCompteDialogs, public QLMCompteSetDialogs {
public:
    QLMEntryDialogs();
    ~QLMEntryDialogs() override;
    QLMEntryDialogs(const QLMEntryDialogs&) = delete;
    QLMEntryDialogs& operator=(const QLMEntryDialogs&) = delete;

    // The multiple-VAT dialog of the business records, once it exists (not owned).
    void SetTVAMultipleEditor(QLMTVAMultipleEditor* editor) { fTvaEditor = editor; }

    // What no entry dialog here answers stays as with none installed.
    bool AskPassword(ConstStringPtr, StringPtr) override { return false; }
    bool ChooseItem(ConstStringPtr, std::span<const CPPString>, int16_t&) override { return false; }
    void RunPrefsDialog(QLMCompte&, int16_t&) override {}

    bool ChooseChequier(QLMCompte& compte, ConstStringPtr title, ResID& outId) override;
    bool RunOpenEventsList(QLMCompte& compte, QLMOpenEvents& events) override;
    bool RunOperationDialog(QLMCompte& compte, QLMOperationDialogRun& run) override;
    bool RunSousOperationDialog(QLMCompte& compte, bool isNew, const Operation& op, SousOperation& sousOp) override;
    bool RunChequierDialog(StringPtr name, Chequier& book) override;
    void RunSetupAssistant(QLMCompte& compte) override;
    void RunHistoriqueAssistant(QLMCompte& compte) override;
    void RunConvertDeviseAssistant(QLMCompte& compte) override;

private:
    // The group of the account as the dialogs read it.
    std::unique_ptr<QLMEntryGroup> GroupOf(QLMCompte& compte);

    QLMEntryPositions fPositions;
    QLMTVAMultipleEditor* fTvaEditor = nullptr;
    QLMCompteDialogs* fPreviousDialogs;
    QLMCompteSetDialogs* fPreviousSetDialogs;
};
