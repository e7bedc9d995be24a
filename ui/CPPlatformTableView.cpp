/*
 * Wraps a platform table as a pane, which stays unattached when the factory makes none.
 */
#include "ui/CPPlatformTableView.h"

CPPlatformTableView::CPPlatformTableView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                                         int16_t top, int16_t width, int16_t height, uint64_t autoresize)
{
    auto peer = CPGetPeerFactory().MakeTableView(*this, CPFrameOf(left, top, width, height));
    // Taken before the move below empties the local pointer.
    fPeer = peer.get();
    if (peer) {
        SetPeer(std::move(peer));
        AttachTo(window, parent, id, left, top, width, height, autoresize);
    }
}

// Leaves the container before the base destructors run.
CPPlatformTableView::~CPPlatformTableView() { RemoveFromContainer(); }
