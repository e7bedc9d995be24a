/*
 * Assembles the group's preference pages into one tab form and opens it in a dialog on the page
 * last remembered. Tabs are known by position and pages by code, and the code table at the top
 * translates between the two. The dialog gets its start code and a callback from
 * QLMOpenUserPrefsDialog, selects the page before showing itself, and passes the current code to
 * the callback when accepted.
 */
#include "prefs/QLMUserPrefsTabFormView.h"

#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "prefs/QLMUserPrefsAchatFormView.h"
#include "prefs/QLMUserPrefsBackupFormView.h"
#include "prefs/QLMUserPrefsFacturesFormView.h"
#include "prefs/QLMUserPrefsGroupeFormView.h"
#include "prefs/QLMUserPrefsIdentityFormView.h"
#include "prefs/QLMUserPrefsListsFormView.h"
#include "prefs/QLMUserPrefsSiteMarchandFormView.h"
#include "prefs/QLMUserPrefsSynchroFormView.h"
#include "prefs/QLMUserPrefsTVAFormView.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewSubForm_T.h"

namespace {

// Tab order; a page's code is the index of its name in list 604, though two names come from list 373.
constexpr int16_t kPageCodes[QLMUserPrefsTabFormView::kPageCount] = {2, 1, 20, 19, 12, 13, 11, 25, 26};
// Runs parallel to kPageCodes: entry i names the list in which code i is looked up. The fifth
// tab's title is thus text 12 of kPrefsGroupNames.
constexpr int16_t kPageNameLists[QLMUserPrefsTabFormView::kPageCount] = {
    kPrefsPageNames, kPrefsPageNames, kPrefsPageNames, kPrefsPageNames,
    kPrefsGroupNames, kPrefsPageNames, kPrefsGroupNames, kPrefsPageNames, kPrefsPageNames,
};

template <class F>
using Page = CPFormViewSubForm_T<QLMUserPreferences, F>;

} // namespace

QLMUserPrefsTabFormView::QLMUserPrefsTabFormView(QLMUserPreferences& group, bool fitsPages, CPWindow* window,
                                                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize,
                                                 CPFormView* ownerForm)
    : QLMPrefsTabFormView(kPageCodes, 1, fitsPages, window, container, id, left, top, width, height, autoresize,
                          ownerForm),
      fGroup(group)
{
    // The numbers are tab positions, so this order must match kPageCodes and kPageNameLists; a
    // page moved here alone would get another page's title and code.
    AddPage<Page<QLMUserPrefsGroupeFormView>>(group, 1);
    AddPage<Page<QLMUserPrefsIdentityFormView>>(group, 2);
    AddPage<Page<QLMUserPrefsFacturesFormView>>(group, 3);
    AddPage<Page<QLMUserPrefsAchatFormView>>(group, 4);
    AddPage<Page<QLMUserPrefsListsFormView>>(group, 5);
    AddPage<Page<QLMUserPrefsTVAFormView>>(group, 6);
    AddPage<Page<QLMUserPrefsBackupFormView>>(group, 7);
    AddPage<Page<QLMUserPrefsSynchroFormView>>(group, 8);
    AddPage<Page<QLMUserPrefsSiteMarchandFormView>>(group, 9);
    QLMPrefsText titles[kPageCount] = {
        {kPageNameLists[0], kPageCodes[0]}, {kPageNameLists[1], kPageCodes[1]}, {kPageNameLists[2], kPageCodes[2]},
        {kPageNameLists[3], kPageCodes[3]}, {kPageNameLists[4], kPageCodes[4]}, {kPageNameLists[5], kPageCodes[5]},
        {kPageNameLists[6], kPageCodes[6]}, {kPageNameLists[7], kPageCodes[7]}, {kPageNameLists[8], kPageCodes[8]},
    };
    // These are pointers obtained from titles, which therefore has to stay in scope until
    // FinishTabs returns.
    ConstStringPtr texts[kPageCount];
    for (int i = 0; i < kPageCount; ++i)
        texts[i] = titles[i];
    FinishTabs(texts);
}

// Tab 3 gives code 20. The fallback 1 is itself a page code, that of the second tab, not the
// first.
int16_t QLMUserPrefsTabFormView::PageCodeOfTab(int16_t tab) { return CodeOfTab(kPageCodes, tab, 1); }

int16_t QLMUserPrefsTabFormView::TabOfPageCode(int16_t code) { return TabOfCode(kPageCodes, code); }

namespace {

// Returned by value because name is local; the temporary string lives until the dialog's base
// constructor has returned.
CPPString DialogTitle(QLMUserPreferences& group)
{
    Str255 name;
    group.GetFileName(name);
    return QLMPreferencesTitle(name);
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
    // An empty callback is skipped, since calling an empty std::function throws.
    if (fRemember)
        fRemember(GetDataForm()->GetPageCode());
    CPFormViewDialogWithDataOwner_T::Accept();
}

QLMUserPrefsTabFormDialog* QLMOpenUserPrefsDialog(QLMUserPreferences& group)
{
    // The callback holds the group by reference, so the group must outlive the dialog. The dialog
    // returned has already been shown by its constructor.
    return new QLMUserPrefsTabFormDialog(group, int16_t(group.GetPrefsDialogTab()),
                                         [&group](int16_t code) { group.SetPrefsDialogTab(code); });
}
