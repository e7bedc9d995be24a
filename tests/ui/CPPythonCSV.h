// Delimited files read back by Python's csv module, the reader other
// programs are checked against.
#pragma once

#include <cstdio>
#include <string>

// The rows of a delimited file as Python's csv reads them (Mac Roman), one
// line a row, cells joined by '|'; dialect holds csv.reader's keywords.
inline std::string CPPythonCSVRows(const std::string& path, const std::string& dialect)
{
    const std::string command = "python3 -c 'import csv, sys\n"
                                "with open(sys.argv[1], newline=\"\", encoding=\"mac_roman\") as f:\n"
                                "    for row in csv.reader(f, " +
                                dialect + "): print(\"|\".join(row))' '" + path + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}
