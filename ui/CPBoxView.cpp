/*
 * Wraps a platform box peer as a pane: ownership of the peer goes to the base class, while fPeer
 * stays as a borrowed pointer for title and frame calls.
 */
#include "ui/CPBoxView.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"

CPBoxView::CPBoxView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                     int16_t width, int16_t height, uint64_t autoresize, int16_t boxType, ConstStringPtr title)
{
    std::unique_ptr<CPBoxPeer> peer = CPGetPeerFactory().MakeBoxView(*this, CPFrameOf(left, top, width, height), boxType);
    fPeer = peer.get();
    SetPeer(std::move(peer));
    if (title)
        SetTitle(title);
    AttachTo(window, parent, id, left, top, width, height, autoresize);
}

CPBoxView::~CPBoxView() { RemoveFromContainer(); }

void CPBoxView::GetFrameRect(Rect& out) { out = fPeer ? fPeer->GetContentFrame() : Rect{}; }

void CPBoxView::SetTitle(ConstStringPtr title)
{
    if (fPeer)
        fPeer->SetTitle(CPPStringToUTF8String(title));
}

void CPBoxView::SetTitleFontSize(int16_t size)
{
    if (fPeer)
        fPeer->SetTitleFontSize(size);
}

// The base factory supplies no box. The null checks above then skip the title calls and report an
// empty Rect as the content frame.
std::unique_ptr<CPBoxPeer> CPPeerFactory::MakeBoxView(CPBoxView&, const CPPeerFrame&, int16_t) { return nullptr; }
