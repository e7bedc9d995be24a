// The desktop's list of recently used files (recently-used.xbel in
// XDG_DATA_HOME, the freedesktop desktop bookmark format), which file
// managers, file dialogs and docks show. The program's own recent list is
// apart (CPPreferences.h); this one only learns of the files it opens.
#pragma once

#include "core/CPFilePath.h"

#include <string>
#include <string_view>

// Who notes the files: its desktop id and how the desktop starts it on a file.
struct CPDesktopApplication {
    std::string name;
    std::string exec;
};

// The list's file: XDG_DATA_HOME (when absolute), else ~/.local/share.
std::string CPDesktopRecentFilesPath();

// The file's "file://" address, each byte outside RFC 3986's unreserved set
// and "/" percent-encoded.
std::string CPFileURL(std::string_view utf8Path);

// Adds the file to the list under its application, or counts one more use
// of it there; the other entries stay as they were. The list is replaced in
// one step; a list that cannot be read as XML is left alone and the answer
// is false.
bool CPNoteDesktopRecentFile(const std::string& listPath, std::string_view utf8Path, std::string_view mimeType,
                             const CPDesktopApplication& application);

// A document of the program in the desktop's list of the user: its kind
// (by its type) and the program's desktop id. Failures are silent.
void CPNoteDesktopRecentDocument(const CPFileSpec& file);
