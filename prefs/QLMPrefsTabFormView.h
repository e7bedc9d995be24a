// What the group's and an account's preference tab forms share: a tab view
// (id 1, 750 wide) whose pages are sub-forms remembered by a page code, the
// tab sized to the tallest page, and the two hosts' push buttons under it.
// The window variant fits the tab to the page shown and moves its buttons
// with it; the form holds no values of its own.
#pragma once

#include "ui/CPFormView.h"
#include "ui/CPFormViewContainerItem.h"

#include <span>
#include <vector>

class CPFormViewButton;

class QLMPrefsTabFormView : public CPFormView {
public:
    static constexpr int16_t kPageWidth = 730;

    // codes: the page code of each tab, in tab order (kept, not copied);
    // noTab: the code answered while no tab is selected.
    QLMPrefsTabFormView(std::span<const int16_t> codes, int16_t noTab, bool fitsPages, CPWindow* window, CPPaneContainer* container,
                        int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                        CPFormView* ownerForm);

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    // The tab's new height follows the page's; the change of height. The
    // window variant's buttons follow the tab's bottom.
    virtual int16_t FitTabToPage(CPFormViewSubForm* page);

    // The window variant's buttons within the width of the form its view shows: their right edge under the tab's,
    // or at the view's edge where the view is narrower than the tab, never left of the tab.
    void KeepButtonsWithin(int16_t shownWidth);

    // Of the selected tab.
    int16_t GetPageCode() const;
    // A code of no page changes nothing.
    void SelectPageByCode(int16_t code);

    CPFormViewTab* GetTab() const { return fTab; }
    // Tab 1 to the count.
    CPFormViewSubForm* GetPage(int16_t tab) const;
    template <class F>
    F* GetPageForm(int16_t tab) const
    {
        CPFormViewSubForm* page = GetPage(tab);
        return page ? dynamic_cast<F*>(page->GetForm()) : nullptr;
    }

protected:
    // noTab for a tab of none; 0 for a code of no tab.
    static int16_t CodeOfTab(std::span<const int16_t> codes, int16_t tab, int16_t noTab);
    static int16_t TabOfCode(std::span<const int16_t> codes, int16_t code);
    // A page made in the tab for tab (sub-form) id.
    template <class Page, class Owner>
    void AddPage(Owner& owner, int16_t id)
    {
        fPages.push_back(new Page(owner, this, fTab, id, 0, 0, kPageWidth, 100, 12));
    }
    // Once the pages are made: their titles, the tab as tall as the tallest, tab 1 selected.
    void FinishTabs(std::span<const ConstStringPtr> titles);
    // "Enregistrer" (802, Return) and "Par défaut" (804) to the form itself.
    void AddWindowButtons();
    // "OK" (800, Return), "Annuler" (801, Escape) and "Par défaut" (804) to the dialog.
    void AddDialogButtons(CPCommandHandler* dialog);

private:
    // A push button 120 wide under the tab: the first at its right edge, the others to the left.
    CPFormViewButton* AddButton(CPCommandHandler* target, CPCommandID command, const char* title, int32_t id,
                                bool first);

    std::span<const int16_t> fCodes;
    int16_t fNoTab;
    bool fFitsPages;
    CPFormViewTab* fTab = nullptr;
    std::vector<CPFormViewSubForm*> fPages;
    std::vector<CPFormViewItem*> fWindowButtons;
};

// A tab form's two hosts over its owner: the window's, whose tab fits the
// page shown, with "Enregistrer" and "Par défaut"; the dialog's, whose
// buttons go to the dialog.
template <class Tabs, class Owner>
class QLMPrefsTabForWindow_T : public Tabs {
public:
    QLMPrefsTabForWindow_T(Owner& owner, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                           int16_t top, int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm)
        : Tabs(owner, true, window, container, id, left, top, width, height, autoresize, ownerForm)
    {
        this->AddWindowButtons();
    }
};

template <class Tabs, class Owner>
class QLMPrefsTabForDialog_T : public Tabs {
public:
    QLMPrefsTabForDialog_T(Owner& owner, CPCommandHandler* dialog, CPWindow* window, CPPaneContainer* container,
                           int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                           CPFormView* ownerForm)
        : Tabs(owner, false, window, container, id, left, top, width, height, autoresize, ownerForm)
    {
        this->AddDialogButtons(dialog);
    }
};
