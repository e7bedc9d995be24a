/*
 * Probes the attribute's size without reading it; zero bytes still count as present.
 */
#include "platform/MacResourceForks.h"

#include <sys/xattr.h>

bool MacFileHasResourceForkAttribute(const std::filesystem::path& path)
{
    return ::getxattr(path.c_str(), "com.apple.ResourceFork", nullptr, 0) >= 0;
}
