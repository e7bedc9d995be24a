/*
 * Counts file and folder syncs in process-wide atomics and calls the observer set for them before
 * each count; changes have an observer of their own and no count.
 */
#include "core/CPDiskSyncs.h"

#include <atomic>

namespace {

std::atomic<uint64_t> gFileSyncs{0};
std::atomic<uint64_t> gFolderSyncs{0};
std::atomic<CPDiskSyncs::Observer> gSyncObserver{nullptr};
std::atomic<CPDiskSyncs::Observer> gChangeObserver{nullptr};

} // namespace

void CPDiskSyncs::NoteFile()
{
    // Loaded once, so that an observer replaced by null meanwhile is not called through null. It
    // runs before the count: a process stopped there has not counted this sync.
    if (Observer observer = gSyncObserver.load())
        observer();
    gFileSyncs.fetch_add(1, std::memory_order_relaxed);
}

void CPDiskSyncs::NoteFolder()
{
    if (Observer observer = gSyncObserver.load())
        observer();
    gFolderSyncs.fetch_add(1, std::memory_order_relaxed);
}

CPDiskSyncs::Observer CPDiskSyncs::SetObserver(Observer observer) { return gSyncObserver.exchange(observer); }

void CPDiskSyncs::NoteChange()
{
    if (Observer observer = gChangeObserver.load())
        observer();
}

CPDiskSyncs::Observer CPDiskSyncs::SetChangeObserver(Observer observer) { return gChangeObserver.exchange(observer); }
uint64_t CPDiskSyncs::Files() { return gFileSyncs.load(std::memory_order_relaxed); }
uint64_t CPDiskSyncs::Folders() { return gFolderSyncs.load(std::memory_order_relaxed); }
