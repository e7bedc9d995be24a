/*
 * Makes the text, web and tab peers the display tests read back: each call builds a new recording
 * peer from the frame alone, ignoring the view, and passes its ownership to the caller.
 */
#include "tests/mainwindow/QLMDisplayTestFactory.h"

#include "tests/ui/CPRecordingTextView.h"
#include "tests/mainwindow/QLMRecordingTabs.h"
#include "tests/ui/CPRecordingWebPeer.h"

std::unique_ptr<CPTextViewPeer> QLMDisplayTestFactory::MakeTextView(CPTextView&, const CPPeerFrame& frame)
{
    return std::make_unique<CPRecordingTextView>(frame);
}

std::unique_ptr<CPWebViewPeer> QLMDisplayTestFactory::MakeWebView(CPWebView&, const CPPeerFrame& frame)
{
    return std::make_unique<CPRecordingWebPeer>(frame);
}

std::unique_ptr<CPTabPeer> QLMDisplayTestFactory::MakeTabView(CPTabView&, const CPPeerFrame& frame)
{
    return std::make_unique<QLMRecordingTabs>(frame);
}
