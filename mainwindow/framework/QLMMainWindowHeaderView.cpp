/*
 * Builds two static texts inside an image view and lays them out side by side, the second placed
 * from the measured width of the first. The constructor ends in SetTitles, which also serves later
 * changes, so both paths give the same layout. The texts are owned here but also sit in this view
 * as their container, so the destructor detaches them before the members are freed.
 */
#include "mainwindow/framework/QLMMainWindowHeaderView.h"

#include "core/CPPString.h"
#include "ui/CPTextField.h"

namespace {
constexpr int16_t kTitleLeft = 10, kTitleTop = 6, kSubtitleTop = 13, kTextHeight = 28, kGap = 20;
constexpr int16_t kTitleSize = 22, kSubtitleSize = 14;
constexpr uint64_t kStaysTopLeft = kCPRightFlexible | kCPBottomFlexible;
} // namespace

QLMMainWindowHeaderView::QLMMainWindowHeaderView(CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                 int16_t left, int16_t top, int16_t width, int16_t height,
                                                 uint64_t autoresize, ConstStringPtr title, ConstStringPtr subtitle)
    : CPImageView(window, parent, id, left, top, width, height, autoresize, CPPString("formView_header.png"))
{
    fTitle = std::make_unique<CPStaticText>(nullptr, nullptr, 0, window, this, 0, kTitleLeft, kTitleTop, 10,
                                            kTextHeight, kStaysTopLeft, nullptr);
    fTitle->SetFontSize(kTitleSize, false);
    fTitle->SetTextColor(0x5A00, 0x6900, 0x7800);
    fSubtitle = std::make_unique<CPStaticText>(nullptr, nullptr, 0, window, this, 0, kTitleLeft, kSubtitleTop, 10,
                                               kTextHeight, kStaysTopLeft, nullptr);
    fSubtitle->SetFontSize(kSubtitleSize, false);
    fSubtitle->SetTextColor(0x9999, 0x9999, 0x9999);
    SetTitles(title, subtitle);
}

QLMMainWindowHeaderView::~QLMMainWindowHeaderView()
{
    fSubtitle->RemoveFromContainer();
    fTitle->RemoveFromContainer();
}

void QLMMainWindowHeaderView::SetTitles(ConstStringPtr title, ConstStringPtr subtitle)
{
    const unsigned char empty[1] = {0};
    // The title is set first because its fitted width places the subtitle below; a null text
    // becomes an empty Pascal string.
    fTitle->SetText(title ? title : empty, true);
    fSubtitle->SetText(subtitle ? subtitle : empty, true);
    // A title 100 wide puts the subtitle at 120; as the title starts at 10, the space seen between
    // them is 10.
    fSubtitle->MoveTo(int16_t(fTitle->GetWidth() + kGap), kSubtitleTop, true);
}
