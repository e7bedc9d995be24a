/*
 * Shows a note's text in a panel and works out at the end whether the user changed it. The
 * constructor makes the window, settles its frame and puts a text view in it. fOpened and fInfos
 * are the state that edits are measured against; a successful Save moves them forward. Close and
 * WindowKilled report to the application, while CloseWindow ends the window silently. Reporting
 * has to come before the text view is dropped, since GetText then falls back to fOpened.
 */
#include "app/QLMSmallNote.h"

#include "app/QLMContainer.h"
#include "app/QLMSmallNoteTextView.h"
#include "app/QLMWindow.h"

QLMSmallNote::QLMSmallNote(QLMContainer& application, ConstStringPtr title,
                                       const QLMSmallNoteText& text, const QLMSmallNoteInfos& infos)
    : fApplication(application), fOpened(text), fInfos(infos)
{
    const CPRect position = infos.Get(QLMSmallNoteInfos::position);
    // An all-zero record: no frame was stored yet, the note opens centred.
    const bool stored = !(position == CPRect{});
    Rect frame = stored ? Rect{position.top, position.left, position.bottom, position.right}
                        : Rect{0, 0, kNewNoteHeight, kNewNoteWidth};
    auto window = std::make_unique<QLMWindow>(application, this, kCPUtilityPanel, title,
                                              kCPWindowResizable | kCPWindowClosable, &frame);
    // Without a platform window the note stays without window and text view, and the caller learns
    // it from HasWindow.
    if (!window->GetNSWindow())
        return;
    if (stored) {
        // A stored position may lie off the screens of this session.
        window->ConstrainToScreen(frame);
        window->SetGlobalFrame(frame);
    } else {
        window->SetGlobalFrame(frame);
        window->Center();
        window->GetGlobalFrame(frame);
    }
    // The frame really obtained becomes the reference, so centring a new note or bringing one back
    // on screen doesn't count as an edit.
    fInfos.Set(QLMSmallNoteInfos::position, CPRect{frame.top, frame.left, frame.bottom, frame.right});
    fTextView = std::make_unique<QLMSmallNoteTextView>(this, *window, int16_t(frame.Width()), int16_t(frame.Height()));
    fTextView->SetText(text.text);
    // The unique_ptr lets go here because the note takes the window over with SetOwnsWindow.
    SetWindow(window.release());
    SetOwnsWindow(true);
    GetWindow()->Show();
}

QLMSmallNote::~QLMSmallNote()
{
    // The pane leaves the window before the base kills it.
    DropTextView();
}

void QLMSmallNote::DropTextView()
{
    fTextView.reset();
}

void QLMSmallNote::BringToFront()
{
    if (CPWindow* window = GetWindow())
        window->Show();
}

void QLMSmallNote::CloseWindow()
{
    CPWindow* window = GetWindow();
    if (!window)
        return;
    // The text view takes its pane out of the window, so it must go while the window still exists.
    DropTextView();
    // Told nothing: the window goes as if it had no owner.
    window->SetOwner(nullptr);
    SetWindow(nullptr);
    window->Kill();
}

QLMSmallNoteText QLMSmallNote::GetText() const
{
    if (!fTextView)
        return fOpened;
    QLMSmallNoteText out;
    out.text = fTextView->GetText();
    // The view edits plain text: style runs fit only the text they came with.
    if (out.text == fOpened.text)
        out.style = fOpened.style;
    return out;
}

QLMSmallNoteInfos QLMSmallNote::GetInfos() const
{
    QLMSmallNoteInfos infos = fInfos;
    if (CPWindow* window = GetWindow()) {
        Rect frame;
        window->GetGlobalFrame(frame);
        infos.Set(QLMSmallNoteInfos::position, CPRect{frame.top, frame.left, frame.bottom, frame.right});
    }
    return infos;
}

bool QLMSmallNote::IsEdited() const
{
    // Of the infos, the position alone is compared; moving or resizing the window is therefore an
    // edit.
    return GetText().text != fOpened.text ||
           !(GetInfos().Get(QLMSmallNoteInfos::position) == fInfos.Get(QLMSmallNoteInfos::position));
}

void QLMSmallNote::Report()
{
    if (IsEdited())
        fApplication.SmallNoteChanged(this, GetText(), GetInfos());
    else
        fApplication.SmallNoteClosed(this);
}

bool QLMSmallNote::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command != kSaveCommand)
        return CPWindowOwner::GetCommandStatus(command, enabled, marked);
    enabled = true;
    return true;
}

bool QLMSmallNote::DoCommand(CPCommandID command)
{
    if (command != kSaveCommand)
        return CPWindowOwner::DoCommand(command);
    Save();
    return true;
}

void QLMSmallNote::Save()
{
    if (!IsEdited())
        return;
    const QLMSmallNoteText text = GetText();
    // Text and infos are read before the call, so the new reference is exactly what was handed
    // over. If saving fails, the note remains edited.
    const QLMSmallNoteInfos infos = GetInfos();
    // What was saved is what the note opened with from now on.
    if (fApplication.SmallNoteSaved(this, text, infos)) {
        fOpened = text;
        fInfos = infos;
    }
}

bool QLMSmallNote::Close()
{
    Report();
    return CPWindowOwner::Close();
}

void QLMSmallNote::WindowKilled(CPWindow* window)
{
    Report();
    DropTextView();
    CPWindowOwner::WindowKilled(window);
    // The note must have been made with new, and nothing may touch its members after this.
    delete this;
}
