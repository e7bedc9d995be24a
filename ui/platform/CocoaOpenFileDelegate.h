// The open panel's filter of the file choosers: a file is offered when no
// types are asked, when it has no classic type code (or it cannot be read),
// or when its type is one of the types asked. Folders opened in the panel
// are not logged.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

class CocoaOpenFileDelegate {
public:
    // Reads a file's type code; 0 when it has none or cannot be read.
    using TypeReader = std::function<OSType(const CPFileSpec&)>;

    CocoaOpenFileDelegate() = default;
    explicit CocoaOpenFileDelegate(std::span<const OSType> types);

    // Four-character texts in reading order.
    void SetTypes(std::vector<std::string> types) { fTypes = std::move(types); }
    const std::vector<std::string>& GetTypes() const { return fTypes; }
    // Tests read types of their own.
    void SetTypeReader(TypeReader reader) { fReader = std::move(reader); }

    bool ShouldEnable(const CPFileSpec& file) const;

private:
    std::vector<std::string> fTypes;
    TypeReader fReader;
};

// The four-character text of a classic type code, in reading order.
std::string CocoaFourCharText(OSType code);
