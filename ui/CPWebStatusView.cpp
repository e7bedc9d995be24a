/*
 * Shows a web view's status text on a placard. It keeps no copy of the text: a change message only
 * invalidates the band, and the next Draw reads the status afresh. It holds the web view by
 * reference, so that view must still exist whenever the band draws.
 */
#include "ui/CPWebStatusView.h"

#include "core/CPUnicode.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPWebView.h"

namespace {
constexpr int16_t kStatusFontSize = 10;
constexpr int16_t kStatusLeft = 6;
constexpr int16_t kStatusBaseline = 14;
} // namespace

CPWebStatusView::CPWebStatusView(CPWebView& webView, CPWindow* window, CPPaneContainer* container, int32_t id,
                                 int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPPlacardView(window, container, id, left, top, width, height, autoresize), fWebView(webView)
{
    webView.AddListener(this, true);
}

void CPWebStatusView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPPlacardView::Draw(env, area);
    env.SetStandardColors();
    Rect r;
    GetBounds(r);
    env.SetFont(0, kStatusFontSize, 0, 1);
    env.SetForeColor(0, 0, 0);
    Str255 text;
    env.DrawStringAt(int16_t(r.left + kStatusLeft), int16_t(r.top + kStatusBaseline),
                     CPUTF8StringToPString(fWebView.GetStatus(), text));
}

// The web view sends the same message when a title arrives, so that redraws the band too. The cast
// gives the address of the view's broadcaster part, the one to compare with the sender.
void CPWebStatusView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster == static_cast<CPBroadcaster*>(&fWebView) && code == CPWebView::kChangedMessage && subCode == 1)
        Invalidate();
}
