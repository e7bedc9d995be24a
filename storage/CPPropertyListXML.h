// The XML form of property lists ("plist" 1.0), as the platform's own tools
// and Python's plistlib read and write it. Reading never fetches a DTD or an
// external entity, and refuses entity references it would have to expand.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPPropertyValue.h"

#include <optional>
#include <string>
#include <string_view>

// Nothing when a string holds a character XML cannot carry (a control
// character, or bytes that are not UTF-8).
std::optional<std::string> CPPropertyListToXML(const CPPropertyValue& root);
// Null when the text is no well-formed property list.
CPPropertyValue::Owned CPPropertyListFromXML(std::string_view xml);

// Writes a temporary file beside the target, flushes it to disk, then renames
// it over the target: the old file stays whole until the new one is complete.
bool CPWritePropertyListFile(const CPFileSpec& file, const CPPropertyValue& root);
// Null when the file is missing, unreadable or malformed.
CPPropertyValue::Owned CPReadPropertyListFile(const CPFileSpec& file);
