// Files read ahead of their use: each file of the list comes into memory
// without the caller reading it, and a file that cannot be opened is passed by.
#include "platform/CPMemoryMap.h"
#include "tests/core/CPFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(CPReadFilesAheadTest, EveryFileListedComesIntoMemoryWithoutBeingRead)
{
    CPTemporaryFolder folder;
    std::vector<std::string> paths;
    std::vector<std::filesystem::path> written;
    for (int k = 1; k <= 3; ++k) {
        const auto path = folder.Path() / ("Compte " + std::to_string(k) + ".cpt");
        CPWriteTextFile(path, std::string(size_t(k) << 20, char('a' + k)));
        CPDropFileFromMemory(path);
        paths.push_back(path.string());
        written.push_back(path);
        if (k == 2)
            paths.push_back((folder.Path() / "absent.cpt").string()); // passed by
    }
    CPReadFilesAhead(paths);
    // Read apart, not waited for: each file is whole in memory once the disk has read it.
    EXPECT_TRUE(CPWaitForFilesInMemory(written));
}

} // namespace
