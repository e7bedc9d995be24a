// Reserved and file-backed memory regions, for images of large files that
// should neither be read nor copied to be used: a file's pages mapped
// copy-on-write, address room reserved to grow into, a region grown by
// moving its pages, and files read into memory ahead of their use.
// Each call answers failure instead of raising.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

size_t CPMemoryPageSize();
inline size_t CPRoundUpToPages(size_t n, size_t page) { return (n + page - 1) / page * page; }

// Zeroed room of `size` bytes whose pages cost nothing until touched; null on failure.
void* CPReserveMemory(size_t size);
void CPReleaseMemory(void* region, size_t size);
// The room grown to `grown` bytes, moved if it must be; null (the old room kept) on failure.
void* CPGrowMemory(void* region, size_t size, size_t grown);
// Turns `size` bytes at `at` (page aligned, inside a reserve) back into zeroed room.
bool CPResetMemory(void* at, size_t size);

// Maps `length` bytes of the file from `start` (a multiple of the page size)
// copy-on-write over the reserve at `at`; false when the file is shorter than
// `minimumSize` or cannot be opened or mapped.
bool CPMapFilePrivately(void* at, size_t length, const std::string& path, uint64_t start, uint64_t minimumSize);

// Each file read whole into the system's memory, in the order given, by two
// threads of their own (each takes the next file when it has read one): the
// disk reads them while the caller works through the first ones, instead of
// each page when the caller reaches it. Only a hint, and the caller waits for
// nothing: the threads read on after it returns, at the disk's idle priority
// (the caller's own reads and syncs go first), and pass by a file that
// cannot be opened.
void CPReadFilesAhead(std::vector<std::string> paths);
