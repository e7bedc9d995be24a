// The register's deposit of the kept receipts: a deposit number, the
// operations committed, optionally numbered, labelled with their cheque
// numbers or gathered into one deposit operation, and a deposit document
// filled from a template.
#pragma once

#include "account/list/QLMCompteListAction.h"

// What the deposit dialog edits.
struct QLMRemiseRun {
    Str255 number = {0}; // at most 7 characters
    bool group = false;
    Str255 libelle = {0};
    CPDate date = 0;
    ResID mode = 0;
    bool copyNoRemise = false;
    bool copyNoPiece = false;
    bool edit = false;
};

// The number after a deposit number: its trailing digits increased by one
// with carry ("0099" "0100", "999" "000"); without trailing digits, the same.
StringPtr QLMNextRemiseNumber(ConstStringPtr last, StringPtr out);

class QLMCompteListRemiserAction : public QLMCompteListAction {
public:
    explicit QLMCompteListRemiserAction(QLMCompteList& list);

protected:
    bool DoChanges() override;
};
