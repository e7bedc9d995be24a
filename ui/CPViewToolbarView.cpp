#include "ui/CPViewToolbarView.h"

#include "ui/CPButton.h"
#include "ui/CPImageView.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTextField.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {
constexpr int16_t kStripMargin = 5;
// The platform's textured rounded bezel.
constexpr int kStripTexturedRoundedBezel = 11;
constexpr int16_t kStripTextSize = 14;
// Narrower, a pop-up would show too little of its item to be read.
constexpr int kLeastPopUpWidth = 60;
const unsigned char kStripBackground[] = "\x1A" "viewtoolbar_background.png";
} // namespace

CPViewToolbarView::CPViewToolbarView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                                     int16_t top, int16_t width, int16_t height, uint64_t autoresize, bool compact)
    : CPView(window, parent, id, left, top, width, height, autoresize), fCompact(compact)
{
    // A command's state changes with the selection, the focus, the clipboard: whatever its
    // handler looks at, as for the menus' items.
    StartIdleTimer();
}

CPViewToolbarView::~CPViewToolbarView() { RemoveAllItems(true); }

void CPViewToolbarView::Add(std::unique_ptr<CPPane> pane, uint8_t placement, bool narrows, int16_t leastWidth)
{
    if (fCompact)
        pane->MoveBy(0, -2, false);
    const int16_t made = narrows ? pane->GetWidth() : int16_t(0);
    const int16_t placed = pane->GetWidth();
    fItems.push_back({std::move(pane), placement, made, leastWidth, placed});
    Layout();
}

CPButton& CPViewToolbarView::AddButton(std::unique_ptr<CPButton> button, uint8_t placement)
{
    CPButton& added = *button;
    if (CPButtonPeer* peer = added.GetButton())
        peer->SetBezelStyle(kStripTexturedRoundedBezel);
    Add(std::move(button), placement);
    return added;
}

CPControl& CPViewToolbarView::AddControl(std::unique_ptr<CPControl> control, uint8_t placement)
{
    CPControl& added = *control;
    if (CPControlPeer* peer = added.GetControl())
        peer->SizeToFit();
    Add(std::move(control), placement);
    return added;
}

CPPopUpButton& CPViewToolbarView::AddPopUp(std::unique_ptr<CPPopUpButton> popUp, uint8_t placement)
{
    CPPopUpButton& added = *popUp;
    Add(std::move(popUp), placement, true);
    return added;
}

CPPullDownButton& CPViewToolbarView::AddPullDown(std::unique_ptr<CPPullDownButton> pullDown, uint8_t placement)
{
    CPPullDownButton& added = *pullDown;
    Add(std::move(pullDown), placement);
    return added;
}

CPStaticText& CPViewToolbarView::AddStaticText(std::unique_ptr<CPStaticText> text, uint8_t placement,
                                               int16_t leastWidth)
{
    CPStaticText& added = *text;
    added.SetEnabled(true);
    added.SetSelectable(false);
    added.SetFontSize(kStripTextSize, false);
    const bool right = placement == kCPToolbarItemRight;
    Add(std::move(text), placement, right, leastWidth);
    fItems.back().rightText = right;
    if (right)
        Layout();
    return added;
}

CPTextControl& CPViewToolbarView::AddTextField(std::unique_ptr<CPTextControl> field, uint8_t placement)
{
    CPTextControl& added = *field;
    added.SetEnabled(true);
    Add(std::move(field), placement);
    return added;
}

std::unique_ptr<CPPane> CPViewToolbarView::RemoveItem(CPPane& pane, bool deleteIt)
{
    for (auto item = fItems.begin(); item != fItems.end(); ++item) {
        if (item->pane.get() != &pane)
            continue;
        std::unique_ptr<CPPane> removed = std::move(item->pane);
        fItems.erase(item);
        removed->RemoveFromContainer();
        Layout();
        if (deleteIt)
            removed.reset();
        return removed;
    }
    return nullptr;
}

void CPViewToolbarView::RemoveAllItems(bool deleteThem)
{
    std::vector<Item> items = std::move(fItems);
    fItems.clear();
    for (Item& item : items) {
        item.pane->RemoveFromContainer();
        if (!deleteThem)
            static_cast<void>(item.pane.release());
    }
}

void CPViewToolbarView::PaneResized(CPPane& pane, int16_t, int16_t)
{
    const auto found = std::find_if(fItems.begin(), fItems.end(), [&pane](const Item& i) { return i.pane.get() == &pane; });
    if (found == fItems.end())
        return;
    // The platform may tell of a size the item had before the strip placed it (a widget's first
    // size, given when it is shown): a right item moved by that would go past the strip's end.
    const int16_t delta = int16_t(pane.GetWidth() - found->placedWidth);
    found->placedWidth = pane.GetWidth();
    if (delta == 0 || found->placement == kCPToolbarItemStretch)
        return;
    int16_t left = 0, top = 0;
    pane.GetPosition(left, top);
    const int16_t bottom = int16_t(top + pane.GetHeight());
    // Left items push the later ones rightwards, right items the later ones leftwards.
    const int16_t shift = found->placement == kCPToolbarItemLeft ? delta : int16_t(-delta);
    if (found->placement == kCPToolbarItemRight)
        pane.MoveBy(int16_t(-delta), 0, true);
    for (auto item = std::next(found); item != fItems.end(); ++item) {
        CPPane& other = *item->pane;
        int16_t h = 0, v = 0;
        other.GetPosition(h, v);
        if (item->placement == found->placement && v < bottom && v + other.GetHeight() > top)
            other.MoveBy(shift, 0, true);
    }
}

void CPViewToolbarView::HookFrameChanged(int16_t, int16_t)
{
    // Only what the width decides moves: a display may have set its left items on a row of their own. The right
    // group's texts give up or take back width, the group keeps to the strip's end.
    FitRightTexts();
    const int16_t width = GetWidth();
    int16_t right = kStripMargin;
    for (Item& item : fItems) {
        if (item.placement != kCPToolbarItemRight)
            continue;
        int16_t h = 0, v = 0;
        item.pane->GetPosition(h, v);
        item.pane->MoveTo(int16_t(width - right - item.pane->GetWidth()), v, true);
        right = int16_t(right + item.pane->GetWidth() + kStripMargin);
    }
    // The stretched item ends before the right group's first item of its row: the items' own resizing keeps no
    // width below 0, and a strip narrowed past its items and widened again would leave it over that item.
    for (Item& item : fItems) {
        if (item.placement != kCPToolbarItemStretch)
            continue;
        int16_t x = 0, top = 0;
        item.pane->GetPosition(x, top);
        const int16_t bottom = int16_t(top + item.pane->GetHeight());
        int end = -1;
        for (const Item& other : fItems) {
            int16_t h = 0, v = 0;
            other.pane->GetPosition(h, v);
            if (other.placement == kCPToolbarItemRight && v < bottom && v + other.pane->GetHeight() > top)
                end = end < 0 ? h - kStripMargin : std::min(end, h - kStripMargin);
        }
        if (end >= 0 && item.pane->GetWidth() != std::max(0, end - x))
            item.pane->SetSize(int16_t(std::max(0, end - x)), item.pane->GetHeight(), true);
    }
    for (Item& item : fItems)
        item.placedWidth = item.pane->GetWidth();
}

int16_t CPViewToolbarView::GetLeastWidth() const
{
    // A display may have set some items on a row of their own: each row holds its items side by side.
    std::vector<std::pair<int, int>> rows; // (row, width)
    for (const Item& item : fItems) {
        int16_t h = 0, v = 0;
        item.pane->GetPosition(h, v);
        const int row = (v + item.pane->GetHeight() / 2) / kHeight;
        // A new width narrows no pop-up (only a change of the items does) and a text of the right group only as
        // a last resort.
        int least = item.pane->GetWidth();
        if (item.placement == kCPToolbarItemStretch)
            least = item.leastWidth;
        else if (item.rightText)
            least = item.madeWidth;
        auto found = std::find_if(rows.begin(), rows.end(), [row](const auto& r) { return r.first == row; });
        if (found == rows.end())
            found = rows.insert(rows.end(), {row, kStripMargin});
        found->second += least + kStripMargin;
    }
    int widest = 0;
    for (const auto& [row, width] : rows)
        widest = std::max(widest, width);
    return int16_t(std::min<int>(widest, INT16_MAX));
}

void CPViewToolbarView::FitRightPopUps()
{
    // The margins at both ends, and one after each item.
    int least = 0, taken = 2 * kStripMargin;
    for (const Item& item : fItems) {
        if (item.placement == kCPToolbarItemStretch)
            least = std::max<int>(least, item.leastWidth);
        else
            taken += (item.madeWidth > 0 ? item.madeWidth : item.pane->GetWidth()) + kStripMargin;
    }
    int missing = least - (GetWidth() - taken);
    for (Item& item : fItems) {
        if (item.placement != kCPToolbarItemRight || item.madeWidth <= 0 || item.rightText)
            continue;
        const int given = std::clamp(missing, 0, std::max(0, item.madeWidth - kLeastPopUpWidth));
        if (item.pane->GetWidth() != item.madeWidth - given)
            item.pane->SetSize(int16_t(item.madeWidth - given), item.pane->GetHeight(), true);
        missing -= given;
    }
}

void CPViewToolbarView::FitRightTexts()
{
    // Where the left group ends and the room the right one takes, its texts as made, each with its margin.
    int left = kStripMargin, right = kStripMargin;
    for (const Item& item : fItems) {
        const int w = item.rightText ? item.madeWidth : item.pane->GetWidth();
        if (item.placement == kCPToolbarItemLeft)
            left += w + kStripMargin;
        else if (item.placement == kCPToolbarItemRight)
            right += w + kStripMargin;
    }
    int missing = left + right - GetWidth();
    for (Item& item : fItems) {
        if (!item.rightText)
            continue;
        const int given = std::clamp(missing, 0, int(item.madeWidth));
        if (item.pane->GetWidth() != item.madeWidth - given)
            item.pane->SetSize(int16_t(item.madeWidth - given), item.pane->GetHeight(), true);
        missing -= given;
    }
}

void CPViewToolbarView::Layout()
{
    FitRightPopUps();
    FitRightTexts();
    const int16_t width = GetWidth();
    // The right group's room, known first: a pop-up of the left group that would run into it gives up
    // what it needs, down to what is left, and takes its width back when there is room again.
    int16_t rightRoom = kStripMargin;
    for (const Item& item : fItems)
        if (item.placement == kCPToolbarItemRight)
            rightRoom = int16_t(rightRoom + item.pane->GetWidth() + kStripMargin);
    int16_t x = kStripMargin;
    int16_t right = kStripMargin;
    CPPane* stretch = nullptr;
    for (Item& item : fItems) {
        CPPane& pane = *item.pane;
        int16_t h = 0;
        int16_t v = 0;
        pane.GetPosition(h, v);
        switch (item.placement) {
        case kCPToolbarItemLeft:
            pane.MoveTo(x, v, true);
            if (item.madeWidth > 0) {
                const int room = width - rightRoom - x;
                const int16_t fitted = int16_t(std::clamp(room, std::min<int>(kLeastPopUpWidth, item.madeWidth),
                                                          int(item.madeWidth)));
                if (fitted != pane.GetWidth())
                    pane.SetSize(fitted, pane.GetHeight(), true);
            }
            pane.SetAutoresize(kCPRightFlexible | kCPBottomFlexible);
            x = int16_t(x + pane.GetWidth() + kStripMargin);
            break;
        case kCPToolbarItemRight:
            pane.MoveTo(int16_t(width - right - pane.GetWidth()), v, true);
            pane.SetAutoresize(kCPLeftFlexible);
            right = int16_t(right + pane.GetWidth() + kStripMargin);
            break;
        default:
            stretch = &pane;
            break;
        }
    }
    if (stretch) {
        // Where the two groups leave no room, the stretched item takes none rather than lying under them.
        int16_t h = 0;
        int16_t v = 0;
        stretch->GetPosition(h, v);
        stretch->MoveTo(x, v, true);
        stretch->SetSize(int16_t(std::max(0, width - right - x)), stretch->GetHeight(), true);
        stretch->SetAutoresize(kCPWidthFollows);
    }
    for (Item& item : fItems)
        item.placedWidth = item.pane->GetWidth();
}

void CPViewToolbarView::UpdateButtons()
{
    // The strip's panes, also buttons a display placed on it without adding them.
    for (uint32_t i = 1; i <= CountPanes(); ++i) {
        CPPane* pane = nullptr;
        if (GetPaneAt(i, pane))
            if (auto* button = dynamic_cast<CPButton*>(pane))
                button->UpdateStatus();
    }
}

void CPViewToolbarView::Draw(CPGraphicEnv& env, const Rect&)
{
    if (!SupportsVibrancy())
        CPDrawImageOverView(env, *this, kStripBackground);
}
