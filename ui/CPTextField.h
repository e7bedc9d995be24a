// Text controls: the label, the one-line field, the password field and the
// multi-line field. Texts are length-prefixed strings of at most 255 bytes
// (the multi-line field also handles of any length). The command goes out
// when the user validates the field, or on every change when told so.
#pragma once

#include "ui/CPControl.h"

class CPStaticText : public CPControl {
public:
    // Text may be null.
    CPStaticText(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                 uint64_t autoresize, ConstStringPtr text);

    virtual CPStaticTextPeer* GetStaticText() const { return fLabel; }
    virtual void SetText(ConstStringPtr text, bool sizeToFit);
    virtual void SetWraps(bool wraps);
    virtual void SetFontSize(int16_t points, bool sizeToFit);
    virtual void SetTextColor(uint16_t red, uint16_t green, uint16_t blue);
    virtual void SetSelectable(bool selectable);
    virtual bool IsSelectable() const;

private:
    CPStaticTextPeer* fLabel;
};

// What the one-line, password and multi-line fields share.
class CPTextControl : public CPControl {
public:
    virtual CPTextPeer* GetTextField() const { return fField; }
    // A one-line field takes no more than this: the peer refuses the rest of
    // what is typed or pasted, a text set longer is cut, and one the peer
    // holds longer is cut back with a beep. A multi-line field keeps it only.
    virtual void SetMaxLength(int16_t length);
    virtual void SetRequired(bool required) { fRequired = required; }
    virtual void SetSendOnActionOnly(bool flag) { fSendOnActionOnly = flag; }
    virtual void Clear();
    // A maximum length of -1 keeps the one there is.
    virtual void SetText(ConstStringPtr text, int16_t maxLength, bool selectAll);
    // The text cut to capacity bytes.
    virtual StringPtr GetText(StringPtr out, int16_t capacity) const;
    // Replaces the selection.
    virtual void InsertText(ConstStringPtr text);
    virtual void InsertChar(unsigned char c);
    virtual bool GetSelection(int16_t& start, int16_t& end) const;
    virtual StringPtr GetSelectedText(StringPtr out) const;
    virtual void SelectText(int16_t from, int16_t to);
    virtual void SelectAll();
    virtual bool IsFocused() const;
    virtual bool IsTextControl() const { return true; }
    virtual void OnBecomeFocused() {}
    virtual void OnLoseFocus() {}
    virtual void OnAction();
    virtual void OnBeginEditing() { fEditing = true; }
    virtual void OnTextChanged(ConstStringPtr text);
    virtual void OnEndEditing(ConstStringPtr) { fEditing = false; }
    // Whether a typed character goes into the field; the base takes every one.
    virtual bool KeyFilter(uint16_t /*modifiers*/, unsigned char /*key*/) { return true; }
    // A required field of nothing but spaces fails with "Cette zone de texte est obligatoire.".
    bool Validate(StringPtr message) override;

    int16_t GetMaxLength() const { return fMaxLength; }
    bool IsRequired() const { return fRequired; }
    bool SendsOnActionOnly() const { return fSendOnActionOnly; }
    bool IsEditing() const { return fEditing; }

    // ---- Entry points of the peer; exceptions of the portable side are swallowed.
    void ActionFromPeer();
    void BeginEditingFromPeer();
    void TextChangedFromPeer(std::string_view utf8);
    void EndEditingFromPeer(std::string_view utf8);
    void FocusedFromPeer();
    void FocusLostFromPeer();
    // A typed character (Mac Roman or a key code): false keeps it out of the field.
    bool KeyFromPeer(uint16_t modifiers, unsigned char key);

protected:
    CPTextControl(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                  CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                  uint64_t autoresize, ConstStringPtr text, bool selectAll, int16_t maxLength, CPTextKind kind);

private:
    // What a one-line field keeps at most: its maximum length within 0 to 255.
    int16_t Limit() const;
    // The text cut to the maximum length of a one-line field.
    void CutToMaxLength(StringPtr text) const;
    // The peer's text cut back to the maximum length: true when it was longer.
    bool CutPeerText();

    CPTextKind fKind;
    int16_t fMaxLength = 255;
    bool fRequired = false;
    bool fSendOnActionOnly = true;
    bool fEditing = false;
    CPTextPeer* fField = nullptr;
};

class CPTextField : public CPTextControl {
public:
    // Text may be null; a negative maximum length keeps 255.
    CPTextField(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                uint64_t autoresize, ConstStringPtr text, bool selectAll, int16_t maxLength);
};

// The characters are hidden.
class CPSecureTextField : public CPTextControl {
public:
    CPSecureTextField(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                      CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                      int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr text, bool selectAll,
                      int16_t maxLength);
};

// A scrolling multi-line field. It carries no command (it sends 0) and no
// enabled state or title of its own.
class CPEditField : public CPTextControl {
public:
    CPEditField(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                uint64_t autoresize, ConstStringPtr text, bool selectAll, int16_t maxLength);

    CPTextPeer* GetEditField() const { return GetTextField(); }
    void SetCommand(CPCommandID) override {}
    CPCommandID GetCommand() const override { return 0; }
    ConstStringPtr SetTitle(ConstStringPtr title) override { return title; }
    StringPtr GetTitle(StringPtr out) const override { return out; }
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return false; }

    // The whole handle (Mac Roman bytes) becomes the text.
    virtual void SetTextHandle(Handle text, int16_t maxLength, bool selectAll);
    // A new handle owned by the caller, without a terminating zero.
    virtual Handle GetTextHandle() const;
};
