// A recording text view peer that keeps its text. It includes the toolkit's
// text view, whose text class shares its name with the record fields: only
// files that include no record header may include it.
#pragma once

#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPTextView.h"

#include <string>
#include <string_view>
#include <vector>

class CPRecordingTextView : public CPRecordingViewT<CPTextViewPeer> {
public:
    using CPRecordingViewT::CPRecordingViewT;
    void SetBackgroundColor(double r, double g, double b) override { background = {r, g, b}; }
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
    std::vector<double> background;
};
