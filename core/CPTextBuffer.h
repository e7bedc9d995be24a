// A text of any length in a relocatable handle, and the line-end
// conversions over handles.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <string_view>

class CPText {
public:
    CPText() = default;
    // Copies the characters of pstr; raises the memory error on failure.
    explicit CPText(ConstStringPtr pstr);
    virtual ~CPText();
    CPText(const CPText&) = delete;
    CPText& operator=(const CPText&) = delete;

    // Disposes both handles; the code that fills the text calls it first.
    virtual void Clear();
    // The first 255 characters; empty without text.
    virtual StringPtr GetPString(StringPtr out) const;

    // Mac Roman characters, no length byte, no terminator; null = no text.
    Handle fText = nullptr;
    // Owned beside the text and left empty.
    Handle fExtra = nullptr;
};

// New handles of the exact size, owned by the caller; the source is unchanged.
Handle CPHandleToCRLF(Handle source);
Handle CPHandleRemoveLF(Handle source);

// A new handle holding a platform string's Mac Roman bytes ("?" for a
// character Mac Roman lacks); the caller owns it.
Handle CPUTF8StringToHandle(std::string_view utf8);
