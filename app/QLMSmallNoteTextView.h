// The text pane of a small-note window, filling the window and following
// its size. Kept apart from the note so that the text class of the view
// toolkit and the record fields never meet in one file.
#pragma once

#include "ui/CPWindow.h"

#include <memory>
#include <string>
#include <string_view>

class CPTextView;

class QLMSmallNoteTextView {
public:
    QLMSmallNoteTextView(CPCommandHandler* handler, CPWindow& window, int16_t width, int16_t height);
    // Leaves the window first.
    ~QLMSmallNoteTextView();
    QLMSmallNoteTextView(const QLMSmallNoteTextView&) = delete;
    QLMSmallNoteTextView& operator=(const QLMSmallNoteTextView&) = delete;

    // Mac Roman bytes both ways.
    void SetText(std::string_view macRoman);
    std::string GetText() const;

private:
    std::unique_ptr<CPTextView> fView;
};
