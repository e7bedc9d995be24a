// One export: every account's lines written as they are built (the FEC's
// kept compactly until the last account is done) to a temporary file renamed
// into place, so a failed build or write, or one that found no entry to
// export, leaves an earlier file of that name as it was.
#pragma once

#include "business/accounting/CPComptaEcrituresWriter.h"
#include "business/accounting/QLMComptaBuilder.h"

#include <span>
#include <string>

class QLMCompte;

enum class QLMComptaExportResult { kWritten, kBuildFailed, kNothingExported, kWriteFailed };

// ownBank: each account exports on its own bank journal and, in double
// entry, its own bank account, both read from its own settings.
QLMComptaExportResult QLMRunComptaExport(std::span<QLMCompte* const> comptes, bool ownBank,
                                         const QLMExportComptableInfos& settings, const CPComptaColumns* columns,
                                         unsigned char decimal, const std::string& utf8Path, QLMComptaReport& report);
// The file's bytes, or none when a build reported a problem.
bool QLMBuildComptaFile(std::span<QLMCompte* const> comptes, bool ownBank, const QLMExportComptableInfos& settings,
                        const CPComptaColumns* columns, unsigned char decimal, std::string& out,
                        QLMComptaReport& report);
