#include "prefs/QLMUserPrefsTabFormView.h"

#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserPrefsAchatFormView.h"
#include "prefs/QLMUserPrefsBackupFormView.h"
#include "prefs/QLMUserPrefsFacturesFormView.h"
#include "prefs/QLMUserPrefsGroupeFormView.h"
#include "prefs/QLMUserPrefsIdentityFormView.h"
#include "prefs/QLMUserPrefsListsFormView.h"
#include "prefs/QLMUserPrefsSynchroFormView.h"
#include "prefs/QLMUserPrefsTVAFormView.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewSubForm_T.h"

#include <algorithm>

namespace {

constexpr int32_t kTabId = 1;
constexpr int16_t kTabWidth = 750;
constexpr int16_t kPageWidth = 730;
constexpr int16_t kButtonWidth = 120;
constexpr int16_t kButtonGap = 12;

struct PageName {
    int16_t list;
    int16_t code;
};
// Tab order; a page's code is the index of its name in list 604, though two names come from list 373.
constexpr PageName kPageNames[QLMUserPrefsTabFormView::kPageCount] = {
    {kPrefsPageNames, 2},   {kPrefsPageNames, 1},   {kPrefsPageNames, 20}, {kPrefsPageNames, 19},
    {kPrefsGroupNames, 12}, {kPrefsPageNames, 13},  {kPrefsGroupNames, 11}, {kPrefsPageNames, 25},
};

template <class F>
CPFormViewSubForm* MakePage(QLMUserPreferences& group, CPFormView* form, CPFormViewTab* tab, int16_t id)
{
    return new CPFormViewSubForm_T<QLMUserPreferences, F>(group, form, tab, id, 0, 0, kPageWidth, 100, 12);
}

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

QLMUserPrefsTabFormView::QLMUserPrefsTabFormView(QLMUserPreferences& group, bool fitsPages, CPWindow* window,
                                                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize,
                                                 CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fGroup(group),
      fFitsPages(fitsPages)
{
    fTab = new CPFormViewTab(this, this, kTabId, kFormPosMargin, kFormTopFirstLine, kTabWidth, 100, 12);
    fPages[0] = MakePage<QLMUserPrefsGroupeFormView>(group, this, fTab, 1);
    fPages[1] = MakePage<QLMUserPrefsIdentityFormView>(group, this, fTab, 2);
    fPages[2] = MakePage<QLMUserPrefsFacturesFormView>(group, this, fTab, 3);
    fPages[3] = MakePage<QLMUserPrefsAchatFormView>(group, this, fTab, 4);
    fPages[4] = MakePage<QLMUserPrefsListsFormView>(group, this, fTab, 5);
    fPages[5] = MakePage<QLMUserPrefsTVAFormView>(group, this, fTab, 6);
    fPages[6] = MakePage<QLMUserPrefsBackupFormView>(group, this, fTab, 7);
    fPages[7] = MakePage<QLMUserPrefsSynchroFormView>(group, this, fTab, 8);
    for (int16_t tab = 1; tab <= kPageCount; ++tab)
        fTab->SetTabTitle(tab, QLMPrefsText(kPageNames[tab - 1].list, kPageNames[tab - 1].code));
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

void QLMUserPrefsTabFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    if (item == fTab && fFitsPages)
        if (CPFormViewSubForm* page = GetPage(fTab->GetSelectedTab()))
            FitTabToPage(page);
    CPFormView::HandleItemChanged(form, item, flag);
}

int16_t QLMUserPrefsTabFormView::FitTabToPage(CPFormViewSubForm* page)
{
    Rect frame = FrameOf(*fTab);
    const int16_t height = int16_t(FrameOf(*page).Height() + TabOverhead(*fTab));
    const int16_t change = int16_t(height - frame.Height());
    frame.bottom = int16_t(frame.top + height);
    fTab->SetFrame(frame, true);
    return change;
}

int16_t QLMUserPrefsTabFormView::PageCodeOfTab(int16_t tab)
{
    return tab >= 1 && tab <= kPageCount ? kPageNames[tab - 1].code : 1;
}

int16_t QLMUserPrefsTabFormView::TabOfPageCode(int16_t code)
{
    for (int16_t tab = 1; tab <= kPageCount; ++tab)
        if (kPageNames[tab - 1].code == code)
            return tab;
    return 0;
}

int16_t QLMUserPrefsTabFormView::GetPageCode() const { return PageCodeOfTab(fTab->GetSelectedTab()); }

void QLMUserPrefsTabFormView::SelectPageByCode(int16_t code)
{
    if (const int16_t tab = TabOfPageCode(code)) {
        fTab->SelectTab(tab);
        if (fFitsPages)
            FitTabToPage(GetPage(tab));
    }
}

CPFormViewSubForm* QLMUserPrefsTabFormView::GetPage(int16_t tab) const
{
    return tab >= 1 && tab <= kPageCount ? fPages[tab - 1] : nullptr;
}

CPFormViewButton* QLMUserPrefsTabFormView::AddButton(CPCommandHandler* target, CPCommandID command,
                                                     ConstStringPtr title, int32_t id, bool first)
{
    const Rect tab = FrameOf(*fTab);
    const int16_t left = first ? int16_t(tab.right - kButtonWidth) : int16_t(GetPreviousFrame().left - kButtonGap - kButtonWidth);
    const int16_t top = first ? int16_t(tab.bottom + kButtonGap) : GetPreviousFrame().top;
    return new CPFormViewButton(this, this, target, command, false, title, id, left, top, kButtonWidth,
                                kFormSizeDefault, 12);
}

// ---------------------------------------------------------------------------
// The hosts

QLMUserPrefsTabForWindowFormView::QLMUserPrefsTabForWindowFormView(QLMUserPreferences& group, CPWindow* window,
                                                                   CPPaneContainer* container, int32_t id,
                                                                   int16_t left, int16_t top, int16_t width,
                                                                   int16_t height, uint64_t autoresize,
                                                                   CPFormView* ownerForm)
    : QLMUserPrefsTabFormView(group, true, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    fSave = AddButton(this, kFormCommandApply, QLMPrefsText("Enregistrer"), 101, true);
    fSave->SetDefault(true);
    fDefaults = AddButton(this, kFormCommandDefaults, QLMPrefsText("Par défaut"), 102, false);
    FitTabToPage(GetPage(1));
    SizeToItems(true);
}

int16_t QLMUserPrefsTabForWindowFormView::FitTabToPage(CPFormViewSubForm* page)
{
    const int16_t change = QLMUserPrefsTabFormView::FitTabToPage(page);
    MoveItemsAnimated(0, change, false, {fSave, fDefaults});
    return change;
}

QLMUserPrefsTabForDialogFormView::QLMUserPrefsTabForDialogFormView(QLMUserPreferences& group,
                                                                   CPCommandHandler* dialog, CPWindow* window,
                                                                   CPPaneContainer* container, int32_t id,
                                                                   int16_t left, int16_t top, int16_t width,
                                                                   int16_t height, uint64_t autoresize,
                                                                   CPFormView* ownerForm)
    : QLMUserPrefsTabFormView(group, false, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    CPFormViewButton* ok = AddButton(dialog, kFormCommandOK, QLMPrefsText("OK"), 101, true);
    ok->SetDefault(true);
    CPFormViewButton* cancel = AddButton(dialog, kFormCommandCancel, QLMPrefsText("Annuler"), 102, false);
    cancel->SetCancel(true);
    AddButton(dialog, kFormCommandDefaults, QLMPrefsText("Par défaut"), 103, false);
    SizeToItems(true);
}

namespace {

CPPString DialogTitle(QLMUserPreferences& group)
{
    Str255 title;
    Str255 name;
    CPUTF8StringToPString("Préférences de ^1", title);
    group.GetFileName(name);
    CPReplaceParam(title, '1', name);
    return CPPString(title);
}

} // namespace

QLMUserPrefsTabFormDialog::QLMUserPrefsTabFormDialog(QLMUserPreferences& group, int16_t pageCode,
                                                     std::function<void(int16_t)> remember)
    : CPFormViewDialogWithDataOwner_T(group, DialogTitle(group).GetPtr()), fRemember(std::move(remember))
{
    GetDataForm()->SelectPageByCode(pageCode);
    Show();
}

void QLMUserPrefsTabFormDialog::Accept()
{
    if (fRemember)
        fRemember(GetDataForm()->GetPageCode());
    CPFormViewDialogWithDataOwner_T::Accept();
}

QLMUserPrefsTabFormDialog* QLMOpenUserPrefsDialog(QLMUserPreferences& group)
{
    return new QLMUserPrefsTabFormDialog(group, int16_t(group.GetPrefsDialogTab()),
                                         [&group](int16_t code) { group.SetPrefsDialogTab(code); });
}
