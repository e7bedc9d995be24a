/*
 * Assembles the six preference pages of an account in two ways: as tabs, with a dialog around
 * them, and as a flat form with one titled box per page. Pages, page codes and titles come in
 * parallel sequences matched by position, so a change of order has to be made in each of them. The
 * dialog opens on the page whose code it is given and, when accepted, reports the code of the
 * current page through a pointer or a callback.
 */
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


namespace {

// The width of the flat form's boxes; the pages inside take the tab form's page width.
constexpr int16_t kFlatWidth = 750;

// Wraps a page form as a sub-form bound to the account, so that the tabs and the flat form can
// hold the same page classes.
template <class F>
using Page = CPFormViewSubForm_T<QLMCompte, F>;

} // namespace

QLMComptePrefsTabFormView::QLMComptePrefsTabFormView(QLMCompte& compte, bool fitsPages, CPWindow* window,
                                                     CPPaneContainer* container, int32_t id, int16_t left,
                                                     int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                                     CPFormView* ownerForm)
    : QLMPrefsTabFormView(QLMComptePrefsPageCodes(), QLMComptePrefsPageCodes()[0], fitsPages, window, container, id, left, top, width, height,
                          autoresize, ownerForm),
      fCompte(compte)
{
    // The order of these calls gives the tab order and has to match QLMComptePrefsPageCodes and
    // QLMComptePrefsPageTitles.
    AddPage<Page<QLMComptePrefsCompteFormView>>(compte, 1);
    AddPage<Page<QLMComptePrefsBanqueWithTabsFormView>>(compte, 2);
    AddPage<Page<QLMComptePrefsIdentityFormView>>(compte, 3);
    AddPage<Page<QLMComptePrefsListeFormView>>(compte, 4);
    AddPage<Page<QLMComptePrefsInternetFormView>>(compte, 5);
    AddPage<Page<QLMComptePrefsEcheancierFormView>>(compte, 6);
    const std::span<const char* const> names = QLMComptePrefsPageTitles();
    // texts holds pointers into these strings, so they have to stay alive until FinishTabs
    // returns; temporaries inside the loop would leave the pointers dangling.
    QLMPrefsText titles[kPageCount] = {
        QLMPrefsText(names[0]), QLMPrefsText(names[1]), QLMPrefsText(names[2]),
        QLMPrefsText(names[3]), QLMPrefsText(names[4]), QLMPrefsText(names[5]),
    };
    ConstStringPtr texts[kPageCount];
    for (int i = 0; i < kPageCount; ++i)
        texts[i] = titles[i];
    FinishTabs(texts);
}

int16_t QLMComptePrefsTabFormView::PageCodeOfTab(int16_t tab)
{
    const std::span<const int16_t> codes = QLMComptePrefsPageCodes();
    // The first page's code is passed as the fallback for a tab that has no code of its own.
    return CodeOfTab(codes, tab, codes[0]);
}

int16_t QLMComptePrefsTabFormView::TabOfPageCode(int16_t code) { return TabOfCode(QLMComptePrefsPageCodes(), code); }

namespace {

// Returns the string by value. In the dialog constructors this temporary lives until the base
// constructor returns, so its pointer is good for that call only.
CPPString DialogTitle(const QLMCompte& compte)
{
    Str255 name;
    compte.GetName(name);
    return QLMPreferencesTitle(name);
}

} // namespace

QLMComptePrefsTabFormDialog::QLMComptePrefsTabFormDialog(QLMCompte& compte, int16_t* pageCode)
    : CPFormViewDialogWithDataOwner_T(compte, DialogTitle(compte).GetPtr()), fPageCode(pageCode)
{
    // A null pointer asks for code 0. The page is selected before Show, so the dialog appears with
    // the right one in front.
    GetDataForm()->SelectPageByCode(pageCode ? *pageCode : 0);
    Show();
}

QLMComptePrefsTabFormDialog::QLMComptePrefsTabFormDialog(QLMCompte& compte, int16_t pageCode,
                                                         std::function<void(int16_t)> remember)
    : CPFormViewDialogWithDataOwner_T(compte, DialogTitle(compte).GetPtr()), fRemember(std::move(remember))
{
    GetDataForm()->SelectPageByCode(pageCode);
    Show();
}

void QLMComptePrefsTabFormDialog::Accept()
{
    // The code is read and delivered before the base class accepts, while the form is still there
    // to ask. The int16_t behind fPageCode has to live until then.
    const int16_t code = GetDataForm()->GetPageCode();
    if (fPageCode)
        *fPageCode = code;
    if (fRemember)
        fRemember(code);
    CPFormViewDialogWithDataOwner_T::Accept();
}

QLMComptePrefsTabFormDialog* QLMOpenComptePrefsDialog(QLMCompte& compte, int16_t pageCode)
{
    // The callback holds the account by reference, so the account has to outlive the dialog. The
    // page is remembered in the account on acceptance.
    return new QLMComptePrefsTabFormDialog(compte, pageCode, [&compte](int16_t code) { compte.SetPrefsTab(code); });
}

// ---------------------------------------------------------------------------
// The flat form

namespace {

// Each instance creates another page class behind the same signature, which lets the flat form
// keep them in one table of function pointers.
template <class F>
void InBox(QLMCompte& compte, CPFormView* form, CPFormViewBox* box, int16_t id)
{
    new Page<F>(compte, form, box, id, kFormPosMargin, kFormTopFirstLine, QLMPrefsTabFormView::kPageWidth, 100, 12);
}

} // namespace

QLMComptePrefsFlatFormView::QLMComptePrefsFlatFormView(QLMCompte& compte, CPWindow* window,
                                                       CPPaneContainer* container, int32_t id, int16_t left,
                                                       int16_t top, int16_t width, int16_t height,
                                                       uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm)
{
    using MakeBoxPage = void (*)(QLMCompte&, CPFormView*, CPFormViewBox*, int16_t);
    // In the order of the titles, since one index picks both. The bank page comes in its flat
    // variant here, where the tab form takes the one with tabs.
    const MakeBoxPage makers[QLMComptePrefsTabFormView::kPageCount] = {
        &InBox<QLMComptePrefsCompteFormView>,   &InBox<QLMComptePrefsBanqueFlatFormView>,
        &InBox<QLMComptePrefsIdentityFormView>, &InBox<QLMComptePrefsListeFormView>,
        &InBox<QLMComptePrefsInternetFormView>, &InBox<QLMComptePrefsEcheancierFormView>,
    };
    for (int16_t i = 0; i < QLMComptePrefsTabFormView::kPageCount; ++i) {
        // The first box is centred at the top; each later one takes the same left edge and goes
        // below the box before it.
        auto* box = new CPFormViewBox(this, this, QLMPrefsText(QLMComptePrefsPageTitles()[size_t(i)]), i + 1,
                                      i == 0 ? kFormPosCentred : kFormPosSame,
                                      i == 0 ? kFormTopFirstLine : kFormTopBelow, kFlatWidth, 100, 14);
        makers[i](compte, this, box, int16_t(i + 1));
        // The page has to be in the box before this fits the height, and the height has to be
        // final before the next box is placed below.
        box->SizeHeightToItems(true);
    }
    SizeToItems(true);
}
