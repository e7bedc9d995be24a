#include "ui/CPTextView.h"

#include "core/CPHandle.h"
#include "core/CPUnicode.h"
#include "ui/CPPlatformValues.h"

#include <cstring>

CPTextView::CPTextView(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent, int32_t id,
                       int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : fHandler(handler)
{
    auto peer = CPGetPeerFactory().MakeTextView(*this, CPFrameOf(left, top, width, height));
    fPeer = peer.get();
    if (peer) {
        SetPeer(std::move(peer));
        AttachTo(window, parent, id, left, top, width, height, autoresize);
    }
}

int16_t CPTextView::GetPrintPageCount(int16_t& across, int16_t& down, bool& flag)
{
    across = 1;
    down = 1;
    flag = false;
    return 1;
}

void CPTextView::SetBackgroundColor(uint16_t red, uint16_t green, uint16_t blue)
{
    if (fPeer)
        fPeer->SetBackgroundColor(CPColorComponentToPlatform(red), CPColorComponentToPlatform(green),
                                  CPColorComponentToPlatform(blue));
}

bool CPTextView::HasSelectedText() const { return fPeer && fPeer->HasSelectedText(); }

void CPTextView::SetText(const CPText& text)
{
    if (!text.fText)
        return;
    SetTextBytes(*text.fText, int32_t(CPGetHandleSizeRaw(text.fText)));
}

void CPTextView::SetTextBytes(const void* bytes, int32_t length)
{
    if (!fPeer)
        return;
    const std::string_view macRoman(static_cast<const char*>(bytes), size_t(length > 0 ? length : 0));
    // The text stops at a zero byte, as the platform string made from it would.
    fPeer->SetText(CPMacRomanBytesToUTF8(macRoman.substr(0, macRoman.find('\0'))));
}

void CPTextView::GetText(CPText& text) const
{
    text.Clear();
    if (!fPeer)
        return;
    const std::string utf8 = fPeer->GetText();
    if (!utf8.empty())
        text.fText = CPUTF8StringToHandle(utf8);
}

void CPTextView::InsertText(ConstStringPtr text)
{
    if (fPeer)
        fPeer->InsertText(CPPStringToUTF8String(text));
}

void CPTextView::Cut()
{
    if (fPeer)
        fPeer->Cut();
}

void CPTextView::Copy()
{
    if (fPeer)
        fPeer->Copy();
}

void CPTextView::Delete()
{
    if (fPeer)
        fPeer->Delete();
}

void CPTextView::Paste()
{
    if (fPeer)
        fPeer->Paste();
}

void CPTextView::SelectAll()
{
    if (fPeer)
        fPeer->SelectAll();
}
