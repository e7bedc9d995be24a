// Entry lines read back from an accounting program's export, in five import
// layouts of their own: 1 TAB lines of 11, 14 or 17 fields, 2 the fixed lines
// of "Ciel PC", 3 the one-field-a-line "#ECG" records, 4 the "E" lines of
// "CEGI", 5 none. Texts come back in Mac Roman; a record that does not parse
// is refused, never guessed. Nothing in the program reads entries yet.
#pragma once

#include "account/CPComptaEcriture.h"

#include <string>
#include <string_view>
#include <vector>

class CPComptaEcrituresReader {
public:
    CPComptaEcrituresReader(uint8_t importCode, std::string_view data) : fCode(importCode), fData(data) {}

    // Moves to the start; whether the layout can be the file's.
    bool CanRead();
    // The next entry line; false at the end or on a record that does not parse.
    bool ReadEcriture(CPComptaEcriture& line);
    void ReadEnd() {}

private:
    // One field up to TAB or the line's end (CR, CR LF or LF); false at the end of the data.
    bool ReadField(std::string& out, bool& endsLine);
    bool ReadLine(std::vector<std::string>& fields);
    bool ReadTab(CPComptaEcriture& line);
    bool ReadCielPC(CPComptaEcriture& line);
    bool ReadECG(CPComptaEcriture& line);
    bool ReadCEGI(CPComptaEcriture& line);
    std::string_view Take(size_t n);

    uint8_t fCode;
    std::string_view fData;
    size_t fPos = 0;
};
