// The security dialog (definition 1209): the security's name and codes, its
// initial position, its last quotes and up to eight splits, one empty split
// row always offered below the filled ones.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPDialog.h"

class QLMEntryGroup;
struct Titre;

class QLMTitreDialog : public CPDialog {
public:
    explicit QLMTitreDialog(QLMEntryGroup& group);
    ~QLMTitreDialog() override;
    // name: 256 bytes; fromPortfolio selects the sale quote instead of the
    // name. Written back on OK only, the splits sorted by date.
    bool Run(StringPtr name, Titre& record, bool fromPortfolio);

private:
    QLMEntryGroup& fGroup;
};

bool QLMRunTitreDialog(QLMEntryGroup& group, StringPtr name, Titre& record, bool fromPortfolio);
