// The settings records of an open document that its commands change: each is
// written when its change returns, so that a stop after the command finds it
// on the file. While a hold lives the changes wait, and the last hold's end
// writes them together (a command that writes another file first holds them
// until that file is written). A write that fails is told to the user and the
// records wait for the next write, or for the document's closing.
#pragma once

#include "core/CPTypes.h"

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CPChangedRecords {
public:
    // Writes the records of these ids; false while there is nowhere to write
    // them (nothing done, they wait).
    using Writer = std::function<bool(const std::set<ResID>&)>;

    explicit CPChangedRecords(Writer writer) : fWriter(std::move(writer)) {}
    CPChangedRecords(const CPChangedRecords&) = delete;
    CPChangedRecords& operator=(const CPChangedRecords&) = delete;

    void Changed(ResID id);
    // The changed records now, whatever holds: raises the write's error,
    // the records kept (a command whose own write needs them on disk first).
    void Write();
    // Never throws: a failure is told and the records kept.
    void WriteNow() noexcept;
    bool IsHeld() const { return fHolds > 0; }
    // A record as the opening read it. One the file does not hold reads as
    // its defaults: while it is still as opened the writer adds nothing (the
    // storage itself leaves out the same bytes over a record it holds).
    void NoteAsOpened(ResID id, const void* bytes, size_t size);
    bool IsAsOpened(ResID id, const void* bytes, size_t size) const;

private:
    friend class CPChangedRecordsHold;
    Writer fWriter;
    std::set<ResID> fChanged;
    std::map<ResID, std::vector<unsigned char>> fOpened;
    int fHolds = 0;
};

class CPChangedRecordsHold {
public:
    explicit CPChangedRecordsHold(CPChangedRecords& records) : fRecords(&records) { ++records.fHolds; }
    ~CPChangedRecordsHold() { Release(); }
    CPChangedRecordsHold(const CPChangedRecordsHold&) = delete;
    CPChangedRecordsHold& operator=(const CPChangedRecordsHold&) = delete;
    // Ends the hold now.
    void Release() noexcept;

private:
    CPChangedRecords* fRecords;
};
