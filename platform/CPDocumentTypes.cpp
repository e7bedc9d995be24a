/*
 * Maps a document file to a four-character type and a type back to its extension, both by scanning
 * one table.
 */
#include "platform/CPDocumentTypes.h"

#include "core/CPFileUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>

namespace {
struct Kind {
    OSType type;
    const char* extension;
};
constexpr std::array<Kind, 3> kKinds = {{
    {CPFourCC("SOC3"), ".soc"},
    {CPFourCC("USR3"), ".grp"},
    {CPFourCC("CPT3"), ".cpt"},
}};
} // namespace

OSType CPGetDocumentType(const CPFileSpec& spec)
{
    // Tested first, so a folder named "x.soc" gives 0, not 'SOC3'.
    if (CPFolderExists(spec))
        return 0;
    if (const OSType kept = CPGetFileType(spec); kept != 0)
        return kept;
    std::string extension = std::filesystem::path(CPFileSpecToUTF8Path(spec)).extension().string();
    // ".SOC" matches ".soc"; the unsigned char parameter matters because tolower is undefined for
    // negative values, which accented bytes can give.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const Kind& kind : kKinds)
        if (extension == kind.extension)
            return kind.type;
    return 0;
}

const char* CPGetDocumentTypeExtension(OSType type)
{
    for (const Kind& kind : kKinds)
        if (kind.type == type)
            return kind.extension;
    return "";
}
