// The text view of the notes module as the module drives it, and the maker
// of the view. The view stands on the toolkit's text view, whose text buffer
// shares its name with the record text fields: the two meet only through
// this header, which names neither.
#pragma once

#include "core/CPTypes.h"

#include <memory>
#include <string>
#include <string_view>

class CPPane;
class CPPaneContainer;
class CPWindow;
class QLMCompte;
class QLMCompteNotes;

class QLMNotesTextView {
public:
    virtual ~QLMNotesTextView() = default;
    virtual bool HasSelectedNoteText() const = 0;
    // Mac Roman bytes, up to the first zero byte.
    virtual void SetNoteText(std::string_view macRoman) = 0;
    // Mac Roman bytes; a character Mac Roman lacks comes back as "?".
    virtual std::string GetNoteText() const = 0;
    virtual void InsertNoteText(ConstStringPtr text) = 0;
    virtual void CutNoteText() = 0;
    virtual void CopyNoteText() = 0;
    virtual void ClearNoteText() = 0;
    virtual void PasteNoteText() = 0;
    virtual void SelectAllNoteText() = 0;
};

// The view of the notes (QLMNotesView) in the pane, registered as the
// module's view until it is destroyed.
std::unique_ptr<CPPane> QLMMakeNotesView(QLMCompte& compte, QLMCompteNotes& notes, CPWindow* window, CPPaneContainer* parent,
                         int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
// What the view asks of the module.
void QLMSetNotesTextView(QLMCompteNotes& notes, QLMNotesTextView* view);
QLMNotesTextView* QLMGetNotesTextView(QLMCompteNotes& notes);
class CPCommandHandler;
CPCommandHandler* QLMGetNotesCommandHandler(QLMCompteNotes& notes);
