// The program-side object attached to one item index of a running dialog.
// Attaching remembers the object that held the index before and puts it back
// when this one goes, so attachments to one index nest like a stack and must
// go in the reverse order of their arrival. The dirty flag is set by the
// user's changes only and cleared by every value the program writes.
#pragma once

#include "core/CPTickCount.h"
#include "core/CPTypes.h"
#include "ui/CPGeometry.h"

#include <string>

class CPDialog;
class CPDialogPeer;
class CPDialogItemPeer;
class CPGraphicEnv;

class CPDialogItem {
public:
    // Outside 1..the item count the dialog refuses the index with a CPException (7).
    CPDialogItem(CPDialog& dialog, int16_t index);
    virtual ~CPDialogItem();
    CPDialogItem(const CPDialogItem&) = delete;
    CPDialogItem& operator=(const CPDialogItem&) = delete;

    virtual int16_t GetIndex() const { return fIndex; }
    virtual void GetRect(Rect& out) const;
    virtual void SetRect(const Rect& rect);
    virtual void MoveBy(int16_t dh, int16_t dv);
    virtual void AfterMove(int16_t, int16_t) {}
    virtual void SetSize(int16_t width, int16_t height);
    virtual void GrowBy(int16_t dw, int16_t dh);
    virtual void Hide();
    virtual void AfterHide() {}
    virtual void Show();
    virtual void AfterShow() {}
    virtual void SetVisible(bool visible);
    virtual void Activate(bool) {}
    virtual void SetEnabled(bool) {}
    virtual bool IsEnabled() const { return false; }
    virtual void Draw(CPGraphicEnv&, const Rect&) {}
    virtual void Refresh();
    virtual bool HasNoIndex() const { return fIndex == -1; }
    virtual bool AcceptsFocus() const { return fAcceptsFocus; }
    // A key for the item's field: false drops it. Typed characters come with modifiers 0.
    virtual bool HandleKey(uint16_t, unsigned char&) { return true; }
    // A key typed in a list that is no quit key.
    virtual void HandleKeyDown(unsigned char, uint16_t) {}
    // On every hit of the index; true makes the dialog validate and close.
    virtual bool HandleMouseDown() { return false; }
    virtual bool IsDirty() const { return fDirty; }
    virtual void SetDirty(bool dirty) { fDirty = dirty; }
    // message: empty on entry (256 bytes); a refusal writes the text to show.
    virtual bool Validate(StringPtr) { return true; }

    CPDialog& GetDialog() const { return fDialog; }
    CPDialogItemPeer* GetPlatformItem() const { return fPlatformItem; }

protected:
    CPDialog& fDialog;
    CPDialogItem* fPrevious = nullptr;
    int16_t fIndex;
    bool fDirty = false;
    bool fAcceptsFocus = false;
    CPDialogPeer* fController = nullptr;
    CPDialogItemPeer* fPlatformItem = nullptr;
};

// The UTF-8 text of a length-prefixed Mac Roman text, and back (cut at 255 bytes).
std::string CPDialogTextToPlatform(ConstStringPtr text);
StringPtr CPDialogTextFromPlatform(const std::string& utf8, StringPtr out);
