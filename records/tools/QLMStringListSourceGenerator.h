// The string-list source generator: moves the string literals of a source
// file into one string list, writing the new source (each literal replaced
// by a reference to its entry), the list's resource description and a
// header of constants; the source as it was is kept as "<name> (old)".
#pragma once

#include <string>
#include <string_view>

// The source files it converts end in this extension; the resource
// description takes the resource compiler's, the header that name + ".h".
constexpr std::string_view kQLMSourceExtension = ".cp";
constexpr std::string_view kQLMResourceExtension = ".r";
constexpr std::string_view kQLMHeaderExtension = ".h";

struct QLMStringListSources {
    std::string source;   // the new source
    std::string resource; // the 'STR#' description, CR line ends
    std::string header;   // the constants, CR line ends
};

// baseName: the source's name without its extension.
QLMStringListSources QLMConvertStringLiterals(std::string_view source, std::string_view baseName);

// The name of the old version: name + " (old)", cut to 31 characters.
std::string QLMOldSourceName(std::string_view name);

// Asks for source files until the panel is cancelled and converts each.
void WriteStringListsSource();
