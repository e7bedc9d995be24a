/*
 * Wraps one text view that fills a note's window and carries its text in and out as raw bytes.
 */
#include "app/QLMSmallNoteTextView.h"

#include "core/CPHandle.h"
#include "core/CPTextBuffer.h"
#include "ui/CPTextView.h"

namespace {

constexpr int32_t kTextPane = 1;
// A sticky note's yellow.
constexpr uint16_t kNoteRed = 0xFC00, kNoteGreen = 0xF37D, kNoteBlue = 0x052F;

} // namespace

QLMSmallNoteTextView::QLMSmallNoteTextView(CPCommandHandler* handler, CPWindow& window, int16_t width,
                                           int16_t height)
    : fView(std::make_unique<CPTextView>(handler, &window, nullptr, kTextPane, 0, 0, width, height,
                                         kCPWidthFollows | kCPHeightFollows))
{
    fView->SetBackgroundColor(kNoteRed, kNoteGreen, kNoteBlue);
}

// The view leaves its container before the unique_ptr destroys it.
QLMSmallNoteTextView::~QLMSmallNoteTextView() { fView->RemoveFromContainer(); }

void QLMSmallNoteTextView::SetText(std::string_view macRoman)
{
    fView->SetTextBytes(macRoman.data(), int32_t(macRoman.size()));
}

std::string QLMSmallNoteTextView::GetText() const
{
    CPText text;
    fView->GetText(text);
    // The length comes from the handle's size, so no terminator is needed and zero bytes survive.
    // A null handle gives an empty string.
    return text.fText ? std::string(*text.fText, CPGetHandleSizeRaw(text.fText)) : std::string();
}
