// The recording peers of the display tests: lists, a recording menu bar and
// text views that keep their text. The text view's peer is made in a file of
// its own, away from the record headers whose text type shares its name.
#pragma once

#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/CPRecordingMenuBar.h"

class QLMDisplayTestFactory : public CPRecordingListFactory {
public:
    CPMenuBarPeer* GetMenuBar() override { return &menuBar; }
    std::unique_ptr<CPTextViewPeer> MakeTextView(CPTextView& view, const CPPeerFrame& frame) override;
    // Web views that keep the address they were asked to load.
    std::unique_ptr<CPWebViewPeer> MakeWebView(CPWebView& view, const CPPeerFrame& frame) override;
    // Tabs that work (QLMRecordingTabs).
    std::unique_ptr<CPTabPeer> MakeTabView(CPTabView& view, const CPPeerFrame& frame) override;
    CPRecordingMenuBar menuBar;
};
