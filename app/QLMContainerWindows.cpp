// The container's application windows and small-note windows.
#include "app/QLMContainer.h"

#include "account/QLMSmallNoteHandler.h"
#include "app/QLMSmallNote.h"
#include "app/QLMWindow.h"
#include "core/CPException.h"

#include <algorithm>

// ---------------------------------------------------------------- application windows

QLMWindow* QLMContainer::GetWindowAt(int32_t index) const
{
    // Positions count from 1, so index 1 reads fWindows[0] and an index equal to the size reads
    // the last window. Zero, negative and larger indexes give null, and so does a first position
    // that has been emptied.
    return index >= 1 && size_t(index) <= fWindows.size() ? fWindows[size_t(index - 1)] : nullptr;
}

void QLMContainer::AddWindow(QLMWindow* window)
{
    // A window already listed is not added again, so each window holds one position at most.
    if (!window || std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end())
        return;
    // With an empty list the accounts list window takes the ordinary path below, which also puts
    // it in position 1.
    if (window->IsAccountsListKind() && !fWindows.empty()) {
        // Position 1 is kept for it; a window already there stays in the list.
        if (fWindows.front() == nullptr)
            fWindows.front() = window;
        else
            fWindows.insert(fWindows.begin(), window);
        return;
    }
    fWindows.push_back(window);
}

void QLMContainer::RemoveWindow(QLMWindow* window)
{
    if (!window)
        return;
    // The accounts list window leaves a null in its place, so the others keep their numbers: after
    // A goes, [A, B, C] becomes [null, B, C] and GetWindowAt(2) is still B. Any code that walks
    // fWindows must therefore expect a null.
    if (window->IsAccountsListKind() && !fWindows.empty() && fWindows.front() == window) {
        fWindows.front() = nullptr;
        return;
    }
    // Later windows move down one position here. A window that is not in the list changes nothing.
    std::erase(fWindows, window);
}

void QLMContainer::CloseAllWindows()
{
    // The front is read afresh on each pass because Kill may change the list, which would
    // invalidate an iterator. For [A, B] with A the accounts list window, a RemoveWindow during
    // Kill leaves [null, B]; the next pass erases the null and the one after reaches B.
    while (!fWindows.empty()) {
        // After Kill this pointer is only compared, never followed, as the window may be gone by
        // then.
        QLMWindow* window = fWindows.front();
        if (window)
            window->Kill();
        // An emptied first position goes, and so does a window that did not take itself out.
        if (!fWindows.empty() && fWindows.front() == window)
            fWindows.erase(fWindows.begin());
    }
}

void QLMContainer::ClearFrontWindow(QLMWindow* window)
{
    // A call for a window that is no longer the front one leaves the current front window in
    // place.
    if (fFrontWindow == window)
        fFrontWindow = nullptr;
}

int32_t QLMContainer::CountVisibleWindows() const
{
    // The null test comes first because the first position may be empty.
    return int32_t(std::count_if(fWindows.begin(), fWindows.end(),
                                 [](const QLMWindow* window) { return window && window->IsVisible(); }));
}

void QLMContainer::GatherWindows()
{
    // The loop runs over a copy, so a change to fWindows while a frame is being set does not upset
    // the iteration.
    for (QLMWindow* window : std::vector<QLMWindow*>(fWindows)) {
        if (!window)
            continue;
        Rect frame;
        Rect screen;
        window->GetGlobalFrame(frame);
        window->GetScreenRect(screen);
        const Rect gathered = QLMGatheredFrame(frame, screen);
        // A window whose gathered frame equals its present one is not touched.
        if (!(gathered == frame))
            window->SetGlobalFrame(gathered);
    }
}

// ---------------------------------------------------------------- small notes

bool QLMContainer::FindSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value,
                                 QLMSmallNote** out) const
{
    // The owner is compared by address, and all four parts must match. The entry's value16 is not
    // part of the key.
    for (const SmallNoteEntry& entry : fSmallNotes)
        if (entry.owner == &owner && entry.type == type && entry.id == id && entry.value == value) {
            // The result pointer is optional; when nothing matches it keeps its earlier value.
            if (out)
                *out = entry.note;
            return true;
        }
    return false;
}

bool QLMContainer::OpenSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value,
                                 int16_t value16, ConstStringPtr title, const QLMSmallNoteText& text,
                                 const QLMSmallNoteInfos& infos, QLMSmallNote*& out)
{
    // One key has one open note. When it exists it is brought forward as it stands, and the title,
    // text and infos passed here are not used.
    if (FindSmallNote(owner, type, id, value, &out)) {
        out->BringToFront();
        return true;
    }
    // Until the note is known to have a window it is held here, so the early return below deletes
    // it.
    std::unique_ptr<QLMSmallNote> note;
    try {
        note = std::make_unique<QLMSmallNote>(*this, title, text, infos);
    } catch (const CPException&) {
        return false;
    }
    if (!note->HasWindow())
        return false;
    out = note.release();
    // From here the list entry stands for the note's ownership: EndSmallNotes deletes through this
    // pointer.
    fSmallNotes.push_back(SmallNoteEntry{&owner, type, id, value, value16, out});
    return true;
}

std::vector<QLMContainer::SmallNoteEntry>::iterator QLMContainer::FindSmallNoteEntry(const QLMSmallNote* note)
{
    // The note is compared by address and never followed, so a pointer to a note already deleted
    // may be looked up.
    return std::find_if(fSmallNotes.begin(), fSmallNotes.end(),
                        [note](const SmallNoteEntry& entry) { return entry.note == note; });
}

bool QLMContainer::SmallNoteChanged(QLMSmallNote* note, const QLMSmallNoteText& text,
                                    const QLMSmallNoteInfos& infos)
{
    auto found = FindSmallNoteEntry(note);
    if (found == fSmallNotes.end())
        return false;
    // The entry is copied and erased before the owner is called, since the owner may open or close
    // notes and invalidate the iterator. A later report from the same note finds no entry and
    // returns false.
    const SmallNoteEntry entry = *found;
    fSmallNotes.erase(found);
    entry.owner->SmallNoteChanged(entry.type, entry.id, entry.value, text, infos);
    return true;
}

bool QLMContainer::SmallNoteSaved(QLMSmallNote* note, const QLMSmallNoteText& text,
                                  const QLMSmallNoteInfos& infos)
{
    auto found = FindSmallNoteEntry(note);
    if (found == fSmallNotes.end())
        return false;
    // Unlike SmallNoteChanged, the entry stays, so the same note can report again. The copy keeps
    // the values valid if the owner changes the list during the call.
    const SmallNoteEntry entry = *found;
    entry.owner->SmallNoteChanged(entry.type, entry.id, entry.value, text, infos);
    return true;
}

bool QLMContainer::SmallNoteClosed(QLMSmallNote* note)
{
    auto found = FindSmallNoteEntry(note);
    if (found == fSmallNotes.end())
        return false;
    // The owner learns only the key, with no text. The entry goes first for the same reason as in
    // SmallNoteChanged.
    const SmallNoteEntry entry = *found;
    fSmallNotes.erase(found);
    entry.owner->SmallNoteClosed(entry.type, entry.id, entry.value);
    return true;
}

void QLMContainer::EndSmallNotes(const std::function<bool(const SmallNoteEntry&)>& match)
{
    std::vector<QLMSmallNote*> ended;
    // Matching entries are collected while they are being erased; deletion waits until the list is
    // consistent again.
    std::erase_if(fSmallNotes, [&](const SmallNoteEntry& entry) {
        if (!match(entry))
            return false;
        ended.push_back(entry.note);
        return true;
    });
    // The entries are gone first, so a note that goes finds none of its own.
    for (QLMSmallNote* note : ended)
        delete note;
}

void QLMContainer::CloseSmallNotesOf(QLMSmallNoteHandler& owner)
{
    // Entries keep the owner's bare address and later reports call through it, so an owner with
    // open notes must outlive them or call this first.
    EndSmallNotes([&owner](const SmallNoteEntry& entry) { return entry.owner == &owner; });
}

void QLMContainer::CloseSmallNotesOfType(QLMSmallNoteHandler& owner, OSType type)
{
    // Nothing is saved here. A caller that wants the texts kept has to run SaveSmallNotesOfType
    // beforehand.
    EndSmallNotes([&](const SmallNoteEntry& entry) { return entry.owner == &owner && entry.type == type; });
}

void QLMContainer::SaveSmallNotesOfType(QLMSmallNoteHandler& owner, OSType type)
{
    // Saving tells the owner, who may change the list: the notes are taken first.
    std::vector<QLMSmallNote*> notes;
    for (const SmallNoteEntry& entry : fSmallNotes)
        if (entry.owner == &owner && entry.type == type)
            notes.push_back(entry.note);
    // Saving one note may lead its owner to close another in this list, so each is looked up again
    // before it is used.
    for (QLMSmallNote* note : notes)
        if (FindSmallNoteEntry(note) != fSmallNotes.end())
            note->Save();
}

bool QLMContainer::CloseSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value)
{
    QLMSmallNote* note = nullptr;
    if (!FindSmallNote(owner, type, id, value, &note))
        return false;
    // Closing the window may already report back and remove the entry. The step below then matches
    // nothing, so the note is not deleted a second time.
    note->CloseWindow();
    EndSmallNotes([note](const SmallNoteEntry& entry) { return entry.note == note; });
    return true;
}

bool QLMContainer::DeleteSmallNote(QLMSmallNoteHandler& owner, OSType type, uint32_t id, uint32_t value)
{
    QLMSmallNote* note = nullptr;
    if (!FindSmallNote(owner, type, id, value, &note))
        return false;
    // The window is not asked to close first, unlike in CloseSmallNote; the entry is dropped and
    // the note deleted directly.
    EndSmallNotes([note](const SmallNoteEntry& entry) { return entry.note == note; });
    return true;
}
