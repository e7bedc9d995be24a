#include "ui/CPTabView.h"

#include "core/CPUnicode.h"

CPTabView::CPTabView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                     int16_t width, int16_t height, uint64_t autoresize)
{
    std::unique_ptr<CPTabPeer> peer = CPGetPeerFactory().MakeTabView(*this, CPFrameOf(left, top, width, height));
    fPeer = peer.get();
    SetPeer(std::move(peer));
    AttachTo(window, parent, id, left, top, width, height, autoresize);
}

CPTabView::~CPTabView() { RemoveFromContainer(); }

void CPTabView::GetFrameRect(Rect& out) { out = fPeer ? fPeer->GetContentFrame() : Rect{}; }

CPViewPeer* CPTabView::GetContentNSView(int32_t id) { return fPeer ? fPeer->GetTabContent(int16_t(id)) : nullptr; }

void CPTabView::AddPane(CPPane* pane, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                        uint64_t autoresize)
{
    if (fPeer)
        fPeer->AddTab(int16_t(id), "");
    CPPane::AddPane(pane, id, left, top, width, height, autoresize);
}

void CPTabView::AddTab(int16_t id, ConstStringPtr title)
{
    if (fPeer)
        fPeer->AddTab(id, CPPStringToUTF8String(title));
}

bool CPTabView::InsertTab(int16_t id, int16_t beforeId, ConstStringPtr title)
{
    return fPeer && fPeer->InsertTab(id, beforeId, CPPStringToUTF8String(title));
}

bool CPTabView::RemoveTab(int16_t id) { return fPeer && fPeer->RemoveTab(id); }

void CPTabView::SetTabTitle(int16_t id, ConstStringPtr title)
{
    if (fPeer)
        fPeer->SetTabTitle(id, CPPStringToUTF8String(title));
}

int16_t CPTabView::CountTabs() const { return fPeer ? fPeer->CountTabs() : 0; }

int16_t CPTabView::GetTabIdAt(int16_t index) const
{
    return fPeer && index >= 1 && index <= fPeer->CountTabs() ? fPeer->GetTabIdAt(index) : 0;
}

int16_t CPTabView::IndexOfTab(int16_t id) const { return fPeer ? fPeer->IndexOfTab(id) : 0; }

void CPTabView::SelectTab(int16_t id)
{
    if (fPeer)
        fPeer->SelectTab(id);
}

int16_t CPTabView::GetSelectedTab() const { return fPeer ? fPeer->GetSelectedTab() : 0; }

std::unique_ptr<CPTabPeer> CPPeerFactory::MakeTabView(CPTabView&, const CPPeerFrame&) { return nullptr; }
