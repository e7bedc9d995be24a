#include "ui/CPSubWebViewWindowOwner.h"

#include "ui/CPWebView.h"

namespace {
constexpr uint32_t kSubWindowAttributes = 14;
} // namespace

CPSubWebViewWindowOwner::CPSubWebViewWindowOwner(CPWebView* opener, void* context)
    : CPWindowOwner(context), fOpener(opener)
{
    SetWindow(new CPWindow(this, kCPDocumentWindow, nullptr, kSubWindowAttributes, nullptr));
    SetOwnsWindow(true);
}

CPSubWebViewWindowOwner::~CPSubWebViewWindowOwner()
{
    if (fWebView) {
        fWebView->RemoveFromContainer();
        fWebView.reset();
    }
}

void CPSubWebViewWindowOwner::SetWebView(std::unique_ptr<CPWebView> view) { fWebView = std::move(view); }

Rect CPSubWebViewWindowOwner::GetContentBounds() const
{
    Rect frame{};
    if (CPWindow* window = GetWindow())
        window->GetFrameRect(frame);
    return CPMakeRect(0, 0, int16_t(frame.right - frame.left), int16_t(frame.bottom - frame.top));
}
