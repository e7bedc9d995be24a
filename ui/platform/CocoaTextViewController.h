// The text view peer: a QPlainTextEdit that wraps at its width, in its own
// scroll area, with a vertical scroller only when needed.
#pragma once

#include "ui/CPTextView.h"
#include "ui/platform/CocoaViewController.h"

#include <QPlainTextEdit>

class CocoaTextViewController : public CocoaViewControllerT<CPTextViewPeer> {
public:
    CocoaTextViewController(CPTextView& view, const CPPeerFrame& frame);

    void SetBackgroundColor(double red, double green, double blue) override;
    bool HasSelectedText() const override;
    void SetText(std::string_view utf8) override;
    std::string GetText() const override;
    void InsertText(std::string_view utf8) override;
    void Cut() override { textView()->cut(); }
    void Copy() override { textView()->copy(); }
    void Delete() override { textView()->textCursor().removeSelectedText(); }
    // With nothing copied the X clipboard gives no data, which Qt's paste does not check.
    void Paste() override
    {
        if (textView()->canPaste())
            textView()->paste();
    }
    void SelectAll() override { textView()->selectAll(); }

    QPlainTextEdit* textView() const { return static_cast<QPlainTextEdit*>(view()); }
};
