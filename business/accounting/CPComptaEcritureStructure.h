// The 14 fields of an entry line as the free text layouts name them (string
// list 281): their 4-character code, type and capacity, and each field's text
// of a line (dates short, amounts with two decimals, the movement whole).
// Fields 2, 3 and 5 share the code 'libl': the layouts find fields by name.
#pragma once

#include "core/CPTypes.h"

#include <string>
#include <string_view>

struct CPComptaEcriture;

class CPComptaEcritureStructure {
public:
    static constexpr int16_t kFieldCount = 14;

    // Empty outside 1..14.
    std::string GetFieldName(int16_t n) const;
    // n outside 1..14 leaves the outputs unchanged and answers false.
    bool GetFieldInfo(int16_t n, OSType& code, OSType& type, int16_t& capacity) const;
    // 0 when no field has that name (Mac Roman, exact).
    int16_t FindFieldByName(std::string_view name) const;
    std::string GetFieldText(const CPComptaEcriture& line, int16_t n, unsigned char decimal) const;
};
