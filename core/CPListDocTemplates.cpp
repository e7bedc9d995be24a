/*
 * Walks a folder item by item, keeps the visible files and the packages, and returns them sorted
 * by name.
 */
#include "core/CPListDocTemplates.h"

#include "core/CPFilePath.h"
#include "core/CPFileUtils.h"

#include <algorithm>

std::vector<std::pair<std::string, CPFileSpec>> CPListDocTemplates(const CPFileSpec& folder)
{
    std::vector<std::pair<std::string, CPFileSpec>> found;
    CPFileSpec item;
    bool isFolder = false;
    for (int32_t n = 1; CPGetFolderItem(folder, n, item, isFolder); ++n) {
        const std::string name = CPGetUTF8FileName(item, true);
        if (isFolder) {
            // The name must be longer than the suffix: "a.pages" passes, ".pages" alone does not.
            const bool pages = name.size() > 6 && name.compare(name.size() - 6, 6, ".pages") == 0;
            if (CPIsPackage(item) || pages)
                found.emplace_back(name, item);
            continue;
        }
        if (name.empty() || !CPIsFileVisible(item) || name[0] == '.' || name[0] == '_' ||
            CPGetFileType(item) == CPFourCC("aplt"))
            continue;
        found.emplace_back(name, item);
    }
    // Names compare byte by byte, so "Z" comes before "a" and accented initials after both.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return found;
}
