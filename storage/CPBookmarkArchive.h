// The data of an 'FSPC' file reference: a keyed archive, in binary property
// list form, of a dictionary of string entries "relativeTo", "baseURL" (only
// with "relativeTo" = "baseURL") and "URL". Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CPBookmarkFields {
    std::string relativeTo;
    std::string baseURL; // empty: no "baseURL" entry
    std::string url;

    bool operator==(const CPBookmarkFields&) const = default;
};

// The archive as NSKeyedArchiver lays it out ("$version" 100000,
// "$archiver", "$top" root, "$objects").
std::vector<unsigned char> CPEncodeBookmarkArchive(const CPBookmarkFields& fields);
// A strict reader: anything but a well-formed archive of that one dictionary
// of strings (known keys, each once) gives nothing.
std::optional<CPBookmarkFields> CPDecodeBookmarkArchive(const unsigned char* bytes, size_t size);
