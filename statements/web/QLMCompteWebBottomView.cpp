/*
 * Keeps the module's pointer to its status band in step with the band's life: construction records
 * it, destruction withdraws it.
 */
#include "statements/web/QLMCompteWebBottomView.h"

#include "statements/web/QLMCompteWeb.h"

QLMCompteWebBottomView::QLMCompteWebBottomView(QLMCompteWeb& module, CPWebView& webView, CPWindow* window,
                                               CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                               int16_t width, int16_t height, uint64_t autoresize)
    : CPWebStatusView(webView, window, container, id, left, top, width, height, autoresize), fModule(module)
{
    module.SetStatusBand(this);
}

QLMCompteWebBottomView::~QLMCompteWebBottomView()
{
    // A newer band may already hold the slot, and this one's end must not erase it.
    if (fModule.GetStatusBand() == this)
        fModule.SetStatusBand(nullptr);
}
