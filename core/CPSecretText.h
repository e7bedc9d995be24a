// A password as the user typed it: UTF-8 in a buffer that is wiped when it is
// replaced or goes. It is never logged; the Mac Roman form is made only where a
// record needs it.
#pragma once

#include "core/CPTypes.h"

#include <string>
#include <string_view>

class CPSecretText {
public:
    CPSecretText() = default;
    ~CPSecretText();
    CPSecretText(const CPSecretText&) = delete;
    CPSecretText& operator=(const CPSecretText&) = delete;

    void Assign(std::string_view utf8);
    void Clear();
    bool IsEmpty() const { return fText.empty(); }
    std::string_view View() const { return fText; }

    // The Mac Roman form into out (256 bytes); a CPException when a character
    // has no Mac Roman form or the text passes 255 bytes, out then empty.
    StringPtr ToMacRoman(StringPtr out) const;

private:
    std::string fText;
};

// Overwrites the bytes of a string the compiler may not skip.
void CPWipeString(std::string& text);
