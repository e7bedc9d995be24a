// The register's "Importer…" of a bank statement: read into the account's
// downloaded statements by its open reconciliation module, else by a
// window-free one over the same list file.
#pragma once

#include "account/list/QLMCompteListImportActions.h"

class QLMStatementFileReading : public QLMCompteStatementReading {
public:
    bool IsStatementFile(const CPFileSpec& file) override;
    bool ReadStatementFile(QLMCompte& compte, const CPFileSpec& file) override;
};
