// Recording peers with a text view whose text the tests read and type,
// apart from the tests so that the view toolkit's text class and the record
// fields never meet in one file.
#pragma once

#include "tests/ui/CPRecordingPeers.h"

#include <string>
#include <string_view>
#include <vector>

class QLMNoteTestFactory : public CPRecordingFactory {
public:
    std::unique_ptr<CPTextViewPeer> MakeTextView(CPTextView& view, const CPPeerFrame& frame) override;
    // The text of the last text view made, UTF-8.
    std::string GetLastText() const;
    void SetLastText(std::string_view utf8);
    // The background of the last text view made, in the platform's components.
    std::vector<double> GetLastBackground() const;

private:
    CPTextViewPeer* fLastTextView = nullptr;
};
