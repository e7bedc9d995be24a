// The status band of the bank web-site display: the status band of the
// module's web view, recorded in the module while it lives.
#pragma once

#include "ui/CPWebStatusView.h"

class QLMCompteWeb;

class QLMCompteWebBottomView : public CPWebStatusView {
public:
    QLMCompteWebBottomView(QLMCompteWeb& module, CPWebView& webView, CPWindow* window, CPPaneContainer* container,
                           int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~QLMCompteWebBottomView() override;

    QLMCompteWeb& GetModule() const { return fModule; }

private:
    QLMCompteWeb& fModule;
};
