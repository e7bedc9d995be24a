/*
 * Hands out recording text views and remembers the last one, so that tests can read and set its
 * text or read its background; before a view is made, reads are empty and writes do nothing.
 */
#include "tests/app/QLMNoteTestFactory.h"

#include "tests/ui/CPRecordingTextView.h"

using RecordingTextView = CPRecordingTextView;

std::unique_ptr<CPTextViewPeer> QLMNoteTestFactory::MakeTextView(CPTextView&, const CPPeerFrame& frame)
{
    auto peer = std::make_unique<RecordingTextView>(frame);
    // Not owned here: the caller gets the peer, and this pointer is usable only while that peer
    // lives.
    fLastTextView = peer.get();
    return peer;
}

std::string QLMNoteTestFactory::GetLastText() const { return fLastTextView ? fLastTextView->GetText() : ""; }

std::vector<double> QLMNoteTestFactory::GetLastBackground() const
{
    // The cast holds because MakeTextView alone sets the pointer, to this type.
    return fLastTextView ? static_cast<RecordingTextView*>(fLastTextView)->background : std::vector<double>{};
}

void QLMNoteTestFactory::SetLastText(std::string_view utf8)
{
    if (fLastTextView)
        fLastTextView->SetText(utf8);
}
