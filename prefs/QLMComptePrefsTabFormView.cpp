#include "prefs/QLMComptePrefsTabFormView.h"

#include "account/QLMCompte.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "prefs/QLMComptePrefsBanqueFormView.h"
#include "prefs/QLMComptePrefsCompteFormView.h"
#include "prefs/QLMComptePrefsEcheancierFormView.h"
#include "prefs/QLMComptePrefsIdentityFormView.h"
#include "prefs/QLMComptePrefsInternetFormView.h"
#include "prefs/QLMComptePrefsListeFormView.h"
#include "prefs/QLMPrefsText.h"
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
    const char* title;
    int16_t code;
};
// Tab order; a page's code is the index of its name in list 371.
constexpr PageName kPageNames[QLMComptePrefsTabFormView::kPageCount] = {
    {"Compte", 2}, {"Banque", 3}, {"Identité", 1}, {"Liste", 13}, {"Relevé Internet", 14}, {"Echéancier", 18},
};

template <class F>
CPFormViewSubForm* MakePage(QLMCompte& compte, CPFormView* form, CPFormViewItemsArranger* in, int16_t id,
                            int16_t top)
{
    return new CPFormViewSubForm_T<QLMCompte, F>(compte, form, in, id, 0, top, kPageWidth, 100, 12);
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

QLMComptePrefsTabFormView::QLMComptePrefsTabFormView(QLMCompte& compte, bool fitsPages, CPWindow* window,
                                                     CPPaneContainer* container, int32_t id, int16_t left,
                                                     int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                                     CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fCompte(compte),
      fFitsPages(fitsPages)
{
    fTab = new CPFormViewTab(this, this, kTabId, kFormPosMargin, kFormTopFirstLine, kTabWidth, 100, 12);
    fPages[0] = MakePage<QLMComptePrefsCompteFormView>(compte, this, fTab, 1, 0);
    fPages[1] = MakePage<QLMComptePrefsBanqueWithTabsFormView>(compte, this, fTab, 2, 0);
    fPages[2] = MakePage<QLMComptePrefsIdentityFormView>(compte, this, fTab, 3, 0);
    fPages[3] = MakePage<QLMComptePrefsListeFormView>(compte, this, fTab, 4, 0);
    fPages[4] = MakePage<QLMComptePrefsInternetFormView>(compte, this, fTab, 5, 0);
    fPages[5] = MakePage<QLMComptePrefsEcheancierFormView>(compte, this, fTab, 6, 0);
    for (int16_t tab = 1; tab <= kPageCount; ++tab)
        fTab->SetTabTitle(tab, QLMPrefsText(kPageNames[tab - 1].title));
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

void QLMComptePrefsTabFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    if (item == fTab && fFitsPages)
        if (CPFormViewSubForm* page = GetPage(fTab->GetSelectedTab()))
            FitTabToPage(page);
    CPFormView::HandleItemChanged(form, item, flag);
}

int16_t QLMComptePrefsTabFormView::FitTabToPage(CPFormViewSubForm* page)
{
    Rect frame = FrameOf(*fTab);
    const int16_t height = int16_t(FrameOf(*page).Height() + TabOverhead(*fTab));
    const int16_t change = int16_t(height - frame.Height());
    frame.bottom = int16_t(frame.top + height);
    fTab->SetFrame(frame, true);
    return change;
}

int16_t QLMComptePrefsTabFormView::PageCodeOfTab(int16_t tab)
{
    return tab >= 1 && tab <= kPageCount ? kPageNames[tab - 1].code : kPageNames[0].code;
}

int16_t QLMComptePrefsTabFormView::TabOfPageCode(int16_t code)
{
    for (int16_t tab = 1; tab <= kPageCount; ++tab)
        if (kPageNames[tab - 1].code == code)
            return tab;
    return 0;
}

int16_t QLMComptePrefsTabFormView::GetPageCode() const { return PageCodeOfTab(fTab->GetSelectedTab()); }

void QLMComptePrefsTabFormView::SelectPageByCode(int16_t code)
{
    if (const int16_t tab = TabOfPageCode(code)) {
        fTab->SelectTab(tab);
        if (fFitsPages)
            FitTabToPage(GetPage(tab));
    }
}

CPFormViewSubForm* QLMComptePrefsTabFormView::GetPage(int16_t tab) const
{
    return tab >= 1 && tab <= kPageCount ? fPages[tab - 1] : nullptr;
}

CPFormViewButton* QLMComptePrefsTabFormView::AddButton(CPCommandHandler* target, CPCommandID command,
                                                       ConstStringPtr title, int32_t id, bool first)
{
    const Rect tab = FrameOf(*fTab);
    const int16_t left =
        first ? int16_t(tab.right - kButtonWidth) : int16_t(GetPreviousFrame().left - kButtonGap - kButtonWidth);
    const int16_t top = first ? int16_t(tab.bottom + kButtonGap) : GetPreviousFrame().top;
    return new CPFormViewButton(this, this, target, command, false, title, id, left, top, kButtonWidth,
                                kFormSizeDefault, 12);
}

// ---------------------------------------------------------------------------
// The hosts

QLMComptePrefsTabForWindowFormView::QLMComptePrefsTabForWindowFormView(QLMCompte& compte, CPWindow* window,
                                                                       CPPaneContainer* container, int32_t id,
                                                                       int16_t left, int16_t top, int16_t width,
                                                                       int16_t height, uint64_t autoresize,
                                                                       CPFormView* ownerForm)
    : QLMComptePrefsTabFormView(compte, true, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    fSave = AddButton(this, kFormCommandApply, QLMPrefsText("Enregistrer"), 101, true);
    fSave->SetDefault(true);
    fDefaults = AddButton(this, kFormCommandDefaults, QLMPrefsText("Par défaut"), 102, false);
    FitTabToPage(GetPage(1));
    SizeToItems(true);
}

int16_t QLMComptePrefsTabForWindowFormView::FitTabToPage(CPFormViewSubForm* page)
{
    const int16_t change = QLMComptePrefsTabFormView::FitTabToPage(page);
    MoveItemsAnimated(0, change, false, {fSave, fDefaults});
    return change;
}

QLMComptePrefsTabForDialogFormView::QLMComptePrefsTabForDialogFormView(QLMCompte& compte, CPCommandHandler* dialog,
                                                                       CPWindow* window, CPPaneContainer* container,
                                                                       int32_t id, int16_t left, int16_t top,
                                                                       int16_t width, int16_t height,
                                                                       uint64_t autoresize, CPFormView* ownerForm)
    : QLMComptePrefsTabFormView(compte, false, window, container, id, left, top, width, height, autoresize,
                                ownerForm)
{
    CPFormViewButton* ok = AddButton(dialog, kFormCommandOK, QLMPrefsText("OK"), 101, true);
    ok->SetDefault(true);
    CPFormViewButton* cancel = AddButton(dialog, kFormCommandCancel, QLMPrefsText("Annuler"), 102, false);
    cancel->SetCancel(true);
    AddButton(dialog, kFormCommandDefaults, QLMPrefsText("Par défaut"), 103, false);
    SizeToItems(true);
}

namespace {

CPPString DialogTitle(const QLMCompte& compte)
{
    Str255 title;
    Str255 name;
    CPUTF8StringToPString("Préférences de ^1", title);
    compte.GetName(name);
    CPReplaceParam(title, '1', name);
    return CPPString(title);
}

} // namespace

QLMComptePrefsTabFormDialog::QLMComptePrefsTabFormDialog(QLMCompte& compte, int16_t* pageCode)
    : CPFormViewDialogWithDataOwner_T(compte, DialogTitle(compte).GetPtr()), fPageCode(pageCode)
{
    GetDataForm()->SelectPageByCode(pageCode ? *pageCode : 0);
    Show();
}

void QLMComptePrefsTabFormDialog::Accept()
{
    if (fPageCode)
        *fPageCode = GetDataForm()->GetPageCode();
    CPFormViewDialogWithDataOwner_T::Accept();
}

// ---------------------------------------------------------------------------
// The flat form

QLMComptePrefsFlatFormView::QLMComptePrefsFlatFormView(QLMCompte& compte, CPWindow* window,
                                                       CPPaneContainer* container, int32_t id, int16_t left,
                                                       int16_t top, int16_t width, int16_t height,
                                                       uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm)
{
    using MakeBoxPage = CPFormViewSubForm* (*)(QLMCompte&, CPFormView*, CPFormViewItemsArranger*, int16_t, int16_t);
    const MakeBoxPage makers[QLMComptePrefsTabFormView::kPageCount] = {
        &MakePage<QLMComptePrefsCompteFormView>,   &MakePage<QLMComptePrefsBanqueFlatFormView>,
        &MakePage<QLMComptePrefsIdentityFormView>, &MakePage<QLMComptePrefsListeFormView>,
        &MakePage<QLMComptePrefsInternetFormView>, &MakePage<QLMComptePrefsEcheancierFormView>,
    };
    for (int16_t i = 0; i < QLMComptePrefsTabFormView::kPageCount; ++i) {
        auto* box = new CPFormViewBox(this, this, QLMPrefsText(kPageNames[i].title), i + 1,
                                      i == 0 ? kFormPosCentred : kFormPosSame,
                                      i == 0 ? kFormTopFirstLine : kFormTopBelow, kTabWidth, 100, 14);
        makers[i](compte, this, box, int16_t(i + 1), kFormTopFirstLine);
        box->SizeHeightToItems(true);
    }
    SizeToItems(true);
}
