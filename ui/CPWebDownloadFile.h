// Where a downloaded file ends up: one plain file name in the chosen folder,
// never replacing a file that is there, and a move that says when it failed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class CPWebDownloadFile {
public:
    // The last part of the suggested name without control characters and
    // leading dots or spaces, at most 255 bytes; "telechargement" when nothing is left.
    static std::string SafeName(std::string_view suggested);
    // folder/name, or "name 2.ext", "name 3.ext"... when that file exists.
    static std::filesystem::path UniquePath(const std::filesystem::path& folder, std::string_view name);
    // Moves the created file to the destination, or beside it under a unique
    // name when something took the destination meanwhile. Answers where the
    // file is, empty when the move failed (the created file then stays).
    static std::filesystem::path Move(const std::filesystem::path& created, const std::filesystem::path& destination);
};
