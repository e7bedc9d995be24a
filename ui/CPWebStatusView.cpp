#include "ui/CPWebStatusView.h"

#include "core/CPUnicode.h"
#include "ui/CPWebView.h"

namespace {
constexpr int16_t kStatusFontSize = 10;
} // namespace

CPWebStatusView::CPWebStatusView(CPWebView& webView, CPWindow* window, CPPaneContainer* container, int32_t id,
                                 int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPStaticText(nullptr, nullptr, 0, window, container, id, left, top, width, height, autoresize, nullptr),
      fWebView(webView)
{
    SetFontSize(kStatusFontSize, false);
    Update();
}

void CPWebStatusView::Update()
{
    Str255 text;
    SetText(CPUTF8StringToPString(fWebView.GetStatus(), text), false);
}
