// What the journal has told of this workstation's records and documents
// ("Émission/État.txt"), so that a change made on disk just before a stop,
// whose event never reached the journal, is found and written at the next start.
//
// The file is the state at the last quiet point (written whole), followed by
// the lines of each change since. A local change's lines are appended with the
// journal's length once its event is in, before the event is written: a
// change whose length the journal does not reach was never written and is
// dropped at reading, the last one and any before it (a stop while the next
// start told it again). A received document is marked before its header
// reaches the disk, a received record before the company file holds its
// change: whatever either then is counts as told, so that a stop never makes
// a received change be told again as this workstation's own.
#pragma once

#include "core/CPTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CPResourceSet;
class QLMUserPreferences;
enum class QLMSyncKind : uint8_t;
struct QLMUserFacture;

// The group's set of a kind.
CPResourceSet* QLMSyncSetOf(QLMUserPreferences& group, QLMSyncKind kind);
// Appends the bytes to the file in one write, synced when sync; a missing
// file is made when make, else false.
bool QLMSyncAppendToFile(const std::string& path, std::string_view bytes, bool sync, bool make);

class QLMProUserSyncState {
public:
    struct Record {
        uint64_t digest = 0;
        std::string name; // Mac Roman
        bool received = false; // counts as told whatever it is
    };
    struct Document {
        uint64_t digest = 0;
        uint32_t position = 0; // where the group keeps it now (not stored)
        uint8_t etat = 0;
        std::string devis, bl, numero;
        bool received = false; // counts as told whatever it is
    };

    // The records and documents as the group holds them now.
    static QLMProUserSyncState Capture(QLMUserPreferences& group);
    static Record RecordOf(QLMUserPreferences& group, QLMSyncKind kind, ResID id, bool& exists);
    static Document DocumentOf(const QLMUserFacture& document);

    // False when there is no file or it holds no state written whole;
    // journalLength is the journal's length now. A line that does not read
    // is left, its number (from 1) added to unread; the others are applied.
    bool Load(const std::string& path, uint64_t journalLength, std::vector<size_t>* unread = nullptr);
    bool Save(const std::string& path) const;

    // The lines of one change, kept here and appended to the file (synced);
    // journalLength: what the journal's length will be once its event is in, 0 for none.
    void PutRecord(QLMSyncKind kind, ResID id, const Record* record);
    void PutDocument(uint32_t dataId, const Document* document);
    void MarkReceived(uint32_t dataId);
    void MarkReceived(QLMSyncKind kind, ResID id);
    // Every record and document, as lines of one change.
    void PutAll();
    // sync false: a line whose loss only makes a record be told again.
    bool Append(const std::string& path, uint64_t journalLength, bool sync = true);

    std::map<ResID, Record>& Records(QLMSyncKind kind) { return fRecords[size_t(kind)]; }
    std::map<uint32_t, Document>& Documents() { return fDocuments; }

private:
    std::string Lines() const;

    std::array<std::map<ResID, Record>, 4> fRecords;
    std::map<uint32_t, Document> fDocuments;
    std::string fPending; // lines not yet appended
};
