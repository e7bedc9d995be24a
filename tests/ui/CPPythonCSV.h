// Delimited files read back by Python's csv module, the reader other
// programs are checked against.
#pragma once

#include "tests/core/CPRunCommand.h"

#include <string>

// The rows of a delimited file as Python's csv reads them (Mac Roman), one
// line a row, cells joined by '|'; dialect holds csv.reader's keywords.
inline std::string CPPythonCSVRows(const std::string& path, const std::string& dialect)
{
    const std::string command = "python3 -c 'import csv, sys\n"
                                "with open(sys.argv[1], newline=\"\", encoding=\"mac_roman\") as f:\n"
                                "    for row in csv.reader(f, " +
                                dialect + "): print(\"|\".join(row))' '" + path + "'";
    return CPRunCommand(command);
}
