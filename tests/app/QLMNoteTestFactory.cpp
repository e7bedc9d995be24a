#include "tests/app/QLMNoteTestFactory.h"

#include "tests/ui/CPRecordingTextView.h"

using RecordingTextView = CPRecordingTextView;

std::unique_ptr<CPTextViewPeer> QLMNoteTestFactory::MakeTextView(CPTextView&, const CPPeerFrame& frame)
{
    auto peer = std::make_unique<RecordingTextView>(frame);
    fLastTextView = peer.get();
    return peer;
}

std::string QLMNoteTestFactory::GetLastText() const { return fLastTextView ? fLastTextView->GetText() : ""; }

void QLMNoteTestFactory::SetLastText(std::string_view utf8)
{
    if (fLastTextView)
        fLastTextView->SetText(utf8);
}
