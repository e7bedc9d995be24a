#include "tests/mainwindow/QLMDisplayTestFactory.h"

#include "tests/ui/CPRecordingTextView.h"

std::unique_ptr<CPTextViewPeer> QLMDisplayTestFactory::MakeTextView(CPTextView&, const CPPeerFrame& frame)
{
    return std::make_unique<CPRecordingTextView>(frame);
}
