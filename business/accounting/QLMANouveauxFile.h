// The opening-balances file of the accounting printouts: one per period
// start, TAB-separated fields, records ended by CR (an LF, or CR LF, ends a
// record too), Mac Roman; a title record, then one account a record: number,
// label, debit, credit.
#pragma once

#include "core/CPFilePath.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <vector>

struct QLMANouveauxRecord {
    CPComptaCompte compte;
    double debit = 0.0;
    double credit = 0.0;
};

class QLMANouveauxFile {
public:
    // Makes the file with its title record when there is none: true when
    // the file is there after. A file already there keeps its bytes.
    static bool Create(const CPFileSpec& spec);
    // The accounts of the file, none when it is missing. Fields are taken four
    // by four whatever the record ends, then the rest of the record is
    // skipped; an amount that does not read counts as 0. The file is only read.
    static std::vector<QLMANouveauxRecord> Read(const CPFileSpec& spec);
};
