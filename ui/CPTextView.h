// The multi-line text pane: the platform's text editor inside a scroll view
// that wraps at the visible width. Text crosses as Mac Roman bytes.
#pragma once

#include "core/CPTextBuffer.h"
#include "ui/CPPane.h"

class CPTextViewPeer : public CPViewPeer {
public:
    virtual void SetBackgroundColor(double red, double green, double blue) = 0;
    virtual bool HasSelectedText() const = 0;
    // Selects everything and puts the text in its place.
    virtual void SetText(std::string_view utf8) = 0;
    virtual std::string GetText() const = 0;
    virtual void InsertText(std::string_view utf8) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Delete() = 0;
    virtual void Paste() = 0;
    virtual void SelectAll() = 0;
};

class CPTextView : public CPPane {
public:
    CPTextView(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
               int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    int16_t GetPrintPageCount(int16_t& across, int16_t& down, bool& flag) override;
    virtual void SetBackgroundColor(uint16_t red, uint16_t green, uint16_t blue);
    virtual bool HasSelectedText() const;
    // A text without a handle leaves the view as it is.
    virtual void SetText(const CPText& text);
    virtual void SetTextBytes(const void* bytes, int32_t length);
    // Empty when the view is; a character Mac Roman lacks comes back as "?".
    virtual void GetText(CPText& text) const;
    virtual void InsertText(ConstStringPtr text);
    virtual void Cut();
    virtual void Copy();
    virtual void Delete();
    virtual void Paste();
    virtual void SelectAll();

    CPCommandHandler* GetCommandHandler() const { return fHandler; }

private:
    CPCommandHandler* fHandler;
    CPTextViewPeer* fPeer = nullptr;
};
