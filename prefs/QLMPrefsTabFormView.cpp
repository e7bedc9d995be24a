#include "prefs/QLMPrefsTabFormView.h"

#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"

#include <algorithm>

namespace {

constexpr int32_t kTabId = 1;
constexpr int16_t kTabWidth = 750;
constexpr int16_t kButtonWidth = 120;
constexpr int16_t kButtonGap = 12;

Rect FrameOf(const CPPane& pane)
{
    Rect r;
    pane.GetFrame(r);
    return r;
}

// The tab's frame beyond its pages' area.
int16_t TabOverhead(CPFormViewTab& tab)
{
    Rect content;
    tab.GetFrameRect(content);
    return int16_t(FrameOf(tab).Height() - content.Height());
}

} // namespace

QLMPrefsTabFormView::QLMPrefsTabFormView(std::span<const int16_t> codes, int16_t noTab, bool fitsPages, CPWindow* window,
                                         CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                         int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fCodes(codes), fNoTab(noTab),
      fFitsPages(fitsPages)
{
    fTab = new CPFormViewTab(this, this, kTabId, kFormPosMargin, kFormTopFirstLine, kTabWidth, 100, 12);
}

void QLMPrefsTabFormView::FinishTabs(std::span<const ConstStringPtr> titles)
{
    for (size_t tab = 0; tab < titles.size(); ++tab)
        fTab->SetTabTitle(int16_t(tab + 1), titles[tab]);
    // Tall enough for the tallest page; the window variant then follows the page shown.
    int16_t tallest = 0;
    for (CPFormViewSubForm* page : fPages)
        tallest = std::max<int16_t>(tallest, FrameOf(*page).Height());
    Rect frame = FrameOf(*fTab);
    frame.bottom = int16_t(frame.top + tallest + TabOverhead(*fTab));
    fTab->SetFrame(frame, true);
    SetPreviousItem(kFormItemTab, frame);
    SetLineY(frame.bottom);
    fTab->SelectTab(1);
}

void QLMPrefsTabFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    if (item == fTab && fFitsPages)
        if (CPFormViewSubForm* page = GetPage(fTab->GetSelectedTab()))
            FitTabToPage(page);
    CPFormView::HandleItemChanged(form, item, flag);
}

int16_t QLMPrefsTabFormView::FitTabToPage(CPFormViewSubForm* page)
{
    Rect frame = FrameOf(*fTab);
    const int16_t height = int16_t(FrameOf(*page).Height() + TabOverhead(*fTab));
    const int16_t change = int16_t(height - frame.Height());
    frame.bottom = int16_t(frame.top + height);
    fTab->SetFrame(frame, true);
    if (!fWindowButtons.empty())
        MoveItemsAnimated(0, change, false, fWindowButtons);
    return change;
}

void QLMPrefsTabFormView::KeepButtonsWithin(int16_t shownWidth)
{
    if (fWindowButtons.empty())
        return;
    const Rect tab = FrameOf(*fTab);
    const Rect first = FrameOf(*fWindowButtons.front()->GetPane());
    const int16_t count = int16_t(fWindowButtons.size());
    const int16_t leftmost = int16_t(tab.left + count * (kButtonWidth + kButtonGap) - kButtonGap);
    const int16_t right = std::max(leftmost, std::min(tab.right, int16_t(shownWidth - kButtonGap)));
    if (right != first.right)
        MoveItemsAnimated(int16_t(right - first.right), 0, false, fWindowButtons);
}

int16_t QLMPrefsTabFormView::CodeOfTab(std::span<const int16_t> codes, int16_t tab, int16_t noTab)
{
    return tab >= 1 && size_t(tab) <= codes.size() ? codes[size_t(tab - 1)] : noTab;
}

int16_t QLMPrefsTabFormView::TabOfCode(std::span<const int16_t> codes, int16_t code)
{
    for (size_t tab = 0; tab < codes.size(); ++tab)
        if (codes[tab] == code)
            return int16_t(tab + 1);
    return 0;
}

int16_t QLMPrefsTabFormView::GetPageCode() const { return CodeOfTab(fCodes, fTab->GetSelectedTab(), fNoTab); }

void QLMPrefsTabFormView::SelectPageByCode(int16_t code)
{
    if (const int16_t tab = TabOfCode(fCodes, code)) {
        fTab->SelectTab(tab);
        if (fFitsPages)
            FitTabToPage(GetPage(tab));
    }
}

CPFormViewSubForm* QLMPrefsTabFormView::GetPage(int16_t tab) const
{
    return tab >= 1 && size_t(tab) <= fPages.size() ? fPages[size_t(tab - 1)] : nullptr;
}

CPFormViewButton* QLMPrefsTabFormView::AddButton(CPCommandHandler* target, CPCommandID command, const char* title,
                                                 int32_t id, bool first)
{
    const Rect tab = FrameOf(*fTab);
    const int16_t left =
        first ? int16_t(tab.right - kButtonWidth) : int16_t(GetPreviousFrame().left - kButtonGap - kButtonWidth);
    const int16_t top = first ? int16_t(tab.bottom + kButtonGap) : GetPreviousFrame().top;
    return new CPFormViewButton(this, this, target, command, false, QLMPrefsText(title), id, left, top, kButtonWidth,
                                kFormSizeDefault, 12);
}

void QLMPrefsTabFormView::AddWindowButtons()
{
    CPFormViewButton* save = AddButton(this, kFormCommandApply, "Enregistrer", 101, true);
    save->SetDefault(true);
    CPFormViewButton* defaults = AddButton(this, kFormCommandDefaults, "Par défaut", 102, false);
    fWindowButtons = {save, defaults};
    FitTabToPage(GetPage(1));
    SizeToItems(true);
}

void QLMPrefsTabFormView::AddDialogButtons(CPCommandHandler* dialog)
{
    CPFormViewButton* ok = AddButton(dialog, kFormCommandOK, "OK", 101, true);
    ok->SetDefault(true);
    CPFormViewButton* cancel = AddButton(dialog, kFormCommandCancel, "Annuler", 102, false);
    cancel->SetCancel(true);
    AddButton(dialog, kFormCommandDefaults, "Par défaut", 103, false);
    SizeToItems(true);
}
