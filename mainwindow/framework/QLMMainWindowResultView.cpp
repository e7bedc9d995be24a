/*
 * Places one static text on a picture item of a form and refits it whenever a result is set. The
 * text is owned here but also has this item as its container, so the destructor takes it out
 * before the member is freed.
 */
#include "mainwindow/framework/QLMMainWindowResultView.h"

#include "core/CPPString.h"
#include "ui/CPFormView.h"
#include "ui/CPTextField.h"

namespace {
constexpr int16_t kTextLeft = 40, kTextTop = 2, kTextSize = 18;
} // namespace

QLMMainWindowResultView::QLMMainWindowResultView(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id,
                                                 int16_t left, int16_t top, int16_t width, int16_t height,
                                                 uint64_t autoresize)
    : CPFormViewImage(form, arranger, CPPString("formView_result.png"), id, left, top, width, height, autoresize)
{
    // A null form leaves the text without a window. The width of 10 is only a starting value.
    fText = std::make_unique<CPStaticText>(nullptr, nullptr, 0, form ? form->GetWindow() : nullptr, this, 0, kTextLeft,
                                           kTextTop, 10,
                                           int16_t(height - kTextTop), kCPRightFlexible | kCPBottomFlexible, nullptr);
    fText->SetFontSize(kTextSize, false);
    fText->SetTextColor(0xFFFF, 0xFFFF, 0xFFFF);
}

QLMMainWindowResultView::~QLMMainWindowResultView() { fText->RemoveFromContainer(); }

void QLMMainWindowResultView::SetResult(ConstStringPtr text) { fText->SetText(text, true); }
