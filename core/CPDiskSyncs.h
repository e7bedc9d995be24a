// The syncs this process asks of the disk, files and folders apart: the
// benchmarks read them to show what a task waits for, and the crash tests
// stop a process at one of them.
#pragma once

#include <cstdint>

struct CPDiskSyncs {
    static void NoteFile();
    static void NoteFolder();
    static uint64_t Files();
    static uint64_t Folders();
    // Called before each sync is asked (the crash tests stop there); the previous one.
    using Observer = void (*)();
    static Observer SetObserver(Observer observer);
    // Before each write, rename, copy or removal of a file is asked: what a
    // stopped process may have left between two syncs (the crash tests stop
    // there too).
    static void NoteChange();
    static Observer SetChangeObserver(Observer observer);
};
