#include "tests/app/QLMNoteTestFactory.h"

#include "ui/CPTextView.h"

namespace {

class RecordingTextView : public CPRecordingViewT<CPTextViewPeer> {
public:
    using CPRecordingViewT::CPRecordingViewT;
    void SetBackgroundColor(double, double, double) override {}
    bool HasSelectedText() const override { return false; }
    void SetText(std::string_view utf8) override { text = utf8; }
    std::string GetText() const override { return text; }
    void InsertText(std::string_view utf8) override { text += utf8; }
    void Cut() override {}
    void Copy() override {}
    void Delete() override {}
    void Paste() override {}
    void SelectAll() override {}
    std::string text;
};

} // namespace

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
