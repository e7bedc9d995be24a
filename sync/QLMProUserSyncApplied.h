// What the reading of a received file applied, event by event: "Réception/Appliqués.txt", this
// workstation's own (no event file carries it, no other workstation reads it). A file read again after a
// stop applies each event once by it, whatever the read position and the journal then say: a document
// the event added is told from one of its number the company held before, a document changed since is
// found by its id, and a journal a stop cut short makes no event look unapplied.
//
// Its first line names the received file; it is written whole when that file's reading begins. Then come
// groups: the events applied together (a batch, or one event alone), a line each, where the event begins
// in the file and what it did (the records it wrote, with what each held once its group was applied; the
// document it added, changed or deleted). A group's lines reach the disk in one synced write before any
// of its changes does; "K" and the number of its lines follow once all of them are in the company file,
// unsynced: the next group's sync takes it along, so a group that another follows keeps its "K". An event
// of a kept group was applied; one of a group left unkept may be anywhere between and is applied again
// over what it did, as its line says. A line without its line feed is the end of a write a stop cut
// short, and none of its group's changes followed it: it is dropped. An event the file names nowhere was
// never applied.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class QLMSyncKind : uint8_t;

class QLMProUserSyncApplied {
public:
    // What an event did to one record or document.
    struct Item {
        bool document = false;
        QLMSyncKind kind{};  // a record's kind
        uint32_t id = 0;     // the record's id, or the document's
        uint64_t digest = 0; // what the record held once its group was applied (0 for an event alone)
    };
    struct Event {
        std::vector<Item> items;
        bool kept = false; // its group's changes are all in the company file
        // The documents its earlier lines named: a reading taken up again, cut
        // short in turn, named the one it added again under another id.
        std::vector<uint32_t> earlier;
    };

    // The file's text, read as it is written: false when its first line names no received file. The
    // lines that do not read are left, their numbers (from 1) added to unread.
    bool Read(std::string_view text, std::vector<size_t>* unread = nullptr);
    // The received file it tells of; empty when it names none.
    const std::string& File() const { return fFile; }
    // The received file a text of the file names on its first line; empty for none.
    static std::string_view FileOf(std::string_view text);
    // The event that begins at offset, as the file last tells it; null when it tells none.
    const Event* Find(uint32_t offset) const;

    // The received file's reading begins: the file holds its name alone.
    bool Begin(const std::string& path, std::string_view file);
    // An event of the group under way.
    void Put(uint32_t offset, const std::vector<Item>& items);
    // Appends the lines Put since the last append, synced when sync.
    bool Append(const std::string& path, bool sync = true);
    // The group's changes are all made: "K" after its lines, when it has any.
    void Keep(const std::string& path);

private:
    std::string fFile;
    std::map<uint32_t, Event> fEvents;
    std::string fPending;
    size_t fPendingLines = 0; // in fPending
    size_t fOpenLines = 0;    // appended since the last "K"
};
