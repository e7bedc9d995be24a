// The window of a small note: a small panel with a text view over the note's
// text, kept in the application container's list of notes. Closed by the
// user, it tells the container whether the note was edited, and the
// container tells the note's document.
#pragma once

#include "account/QLMSmallNoteHandler.h"
#include "ui/CPWindow.h"

#include <memory>

class QLMContainer;
class QLMSmallNoteTextView;
class QLMWindow;

class QLMSmallNote : public CPWindowOwner {
public:
    // "Enregistrer".
    static constexpr CPCommandID kSaveCommand = 5;
    // The frame of a note that has none stored yet, centred.
    static constexpr int16_t kNewNoteWidth = 400;
    static constexpr int16_t kNewNoteHeight = 250;

    // The window shows at the position of infos, titled title (may be null).
    QLMSmallNote(QLMContainer& application, ConstStringPtr title, const QLMSmallNoteText& text,
                       const QLMSmallNoteInfos& infos);
    ~QLMSmallNote() override;

    // Lists and detail lists ask it to enable their note command.
    static bool IsAvailable() { return true; }

    // False when the platform could not make the window.
    bool HasWindow() const { return GetWindow() != nullptr; }
    void BringToFront();
    // Ends the window without telling the container.
    void CloseWindow();

    // What the window shows now: the text (its style only while the text is
    // the one opened), and the window's frame with the note's colour.
    QLMSmallNoteText GetText() const;
    QLMSmallNoteInfos GetInfos() const;
    bool IsEdited() const;

    // Command 5 saves the note and leaves it open.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // The text and the frame go to the container for the note's document.
    void Save();

    // The user's close: the container hears of the edit or of the closing.
    bool Close() override;
    // Killed by someone else (the container closing its windows): the same,
    // then the note goes.
    void WindowKilled(CPWindow* window) override;

private:
    void Report();
    void DropTextView();

    QLMContainer& fApplication;
    QLMSmallNoteText fOpened;
    QLMSmallNoteInfos fInfos;
    std::unique_ptr<QLMSmallNoteTextView> fTextView;
};
