// What a sticky-note window calls back on the document that owns its note:
// the note of an object named by (kind, position, sub-position).
#pragma once

#include "core/CPTypes.h"
#include "records/QLMCompteListPrefsRecords.h"

#include <string>

// The note kinds of an account: an operation's note (sub-position 0) and a
// sub-operation's.
constexpr OSType kQLMNoteOperation = CPFourCC("oper");
constexpr OSType kQLMNoteSousOperation = CPFourCC("ssop");

// A note's text and its style runs, as raw bytes.
struct QLMSmallNoteText {
    std::string text;
    std::string style;
};

class QLMSmallNoteHandler {
public:
    virtual ~QLMSmallNoteHandler() = default;

    // An empty text removes the note.
    virtual void SetNote(OSType kind, uint32_t position, uint32_t subPosition, const QLMSmallNoteText& text,
                         const QLMSmallNoteInfos& infos) = 0;
    // False when the object has no note.
    virtual bool GetNote(OSType kind, uint32_t position, uint32_t subPosition, QLMSmallNoteText& out,
                         QLMSmallNoteInfos& outInfos) = 0;
    virtual void DeleteNote(uint32_t position, uint32_t subPosition) = 0;

    // The note window of (kind, position, sub-position) was closed after an
    // edit: the document stores what it shows.
    virtual void SmallNoteChanged(OSType kind, uint32_t position, uint32_t subPosition, const QLMSmallNoteText& text,
                                  const QLMSmallNoteInfos& infos)
    {
        SetNote(kind, position, subPosition, text, infos);
    }
    // The note window was closed unchanged.
    virtual void SmallNoteClosed(OSType /*kind*/, uint32_t /*position*/, uint32_t /*subPosition*/) {}
};
