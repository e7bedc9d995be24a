// The text view peer: a plain text editor that wraps at its width, in its own
// scroll area, with a vertical scroller only when needed.
#pragma once

#include "ui/CPTextView.h"
#include "ui/platform/CocoaViewController.h"

#include "ui/platform/CPQtPlainTextEdit.h"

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
    // With nothing copied the X clipboard gives no data: nothing changes.
    void Paste() override { textView()->PasteFrom(QClipboard::Clipboard); }
    void SelectAll() override { textView()->selectAll(); }

    CPQtPlainTextEdit* textView() const { return static_cast<CPQtPlainTextEdit*>(view()); }
};
