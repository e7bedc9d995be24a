// The register's changes that rewrite the kept rows in place: values common
// to all of them (from the apply dialog or given ready), and an operation's
// amount set to the total of its sub-operations.
#pragma once

#include "account/list/QLMCompteListAction.h"

// The values an apply writes, each with the flag that says whether to write it.
struct ApplyInfos {
    bool applyLibelle = false;
    Str255 libelle = {0};
    bool applySign = false;
    uint8_t sign = 1; // 1 income, 0 expense
    bool applyStatus = false;
    uint8_t status = 0;
    bool applyMode = false;
    ResID mode = 0;
    bool applyTva = false;
    ResID tva = 0;
    bool applyDate = false;
    CPDate date = 0;
    bool applyDatePointe = false;
    CPDate datePointe = 0;
    bool applyReleve = false;
    Str255 releve = {0}; // at most 5 characters
    bool applyCategorie = false;
    ResID categorie = 0;
    bool applyAffectation = false;
    ResID affectation = 0;
    bool applyMois = false;
    int16_t mois = 0;
    bool applyVirement = false;
    ResID virementId = 0;
    bool applyTiers = false;
    ResID tiers = 0;
    bool applyAffaire = false;
    ResID affaire = 0;
};

// The values of the first row, each flag kept only where the other rows
// agree (labels compared without regard to case and accents); false when
// no row is an operation or sub-operation row.
bool QLMGatherApplyInfos(QLMCompteList& list, const CPArray_T<ListDataItem>& rows, ApplyInfos& out);

class QLMCompteListApplyAction : public QLMCompteListAction {
public:
    using QLMCompteListAction::QLMCompteListAction;

    // Writes the values into the kept rows, inside one bracket of changes;
    // whether a row changed. Operations the lock date protects are passed
    // over after its alert.
    virtual bool ApplyChanges(const ApplyInfos& infos);
};

// The values are chosen in the apply dialog, preset from the kept rows.
class QLMCompteListApplyDialogAction : public QLMCompteListApplyAction {
public:
    explicit QLMCompteListApplyDialogAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};

class QLMCompteListApplyRecordAction : public QLMCompteListApplyAction {
public:
    QLMCompteListApplyRecordAction(QLMCompteList& list, const ApplyInfos& infos);

protected:
    bool DoChanges() override;

private:
    ApplyInfos fInfos;
};

// Each kept operation with sub-operations takes their amount and VAT.
class QLMCompteListAjustTotalAction : public QLMCompteListAction {
public:
    explicit QLMCompteListAjustTotalAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};
