// What the host keeps of the platform's resource forks: only the extended
// attribute that copies from that platform carry.
#pragma once

#include <filesystem>

// Whether the file carries the "com.apple.ResourceFork" attribute (links followed).
bool MacFileHasResourceForkAttribute(const std::filesystem::path& path);
