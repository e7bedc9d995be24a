// Assistants lead the user through numbered pages in one window of 600 x 445:
// the background picture on the left, a step title at the top, the page on
// the right with "Quitter" (3), "Retour" (4) and "Suite" or "Fin" (2) at its
// bottom. Exactly one page exists at a time: each ShowPage deletes the page
// on screen before creating the next. A derived assistant gives the pages
// (CreatePage), their order (GetNextPage, GetPreviousPage; a next page of -1
// finishes from the page) and the final work (Finish). Finish and Close
// delete the assistant: nothing may use it afterwards.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPFormView.h"
#include "ui/CPWindow.h"

class CPAssistantFormPanel;
class CPAssistantFormStaticText;
class CPFormViewButton;
class CPImageView;
class CPStaticText;

// Which counter gives a page item its id.
enum class CPAssistantIdKind : int { staticText, textField, button, radioButton, checkBox, list, popUp };

// The placement state of the page items, reset before every page.
class CPAssistantFormInitializer {
public:
    CPAssistantFormInitializer() { ResetLayout(); }

    void ResetLayout();
    // The counter's value, which then grows by 1.
    int32_t TakeId(CPAssistantIdKind kind) { return fCounters[int(kind)]++; }
    void GiveBackId(CPAssistantIdKind kind) { --fCounters[int(kind)]; }

protected:
    Rect fPageArea;
    Rect fFlowArea;
    Rect fPreviousItem;
    int32_t fCounters[7] = {};
};

// Ids of the navigation buttons.
enum : int32_t { kAssistantNextId = 2, kAssistantQuitId = 3, kAssistantBackId = 4 };

class CPAssistantForm : public CPWindowOwner, public CPAssistantFormInitializer, public CPBroadcaster {
public:
    CPAssistantForm(void* context, ConstStringPtr title);
    ~CPAssistantForm() override;

    virtual CPPaneContainer* GetPageContainer() { return nullptr; }
    virtual int32_t GetPageFormId() { return 1; }
    virtual CPFormView* GetOwnerForm() { return nullptr; }
    virtual void SetStepTitle(ConstStringPtr text);
    virtual void Open(bool modal);
    // Deletes the page and the assistant; false: the window was the assistant's.
    bool Close() override;
    virtual void ShowCurrentPage() { ShowPage(fFirstPage); }
    virtual void Next();
    virtual void Back();
    // The base closes.
    virtual void Finish(bool ok);
    virtual void GetPageArea(Rect& out) const { out = fPageArea; }
    virtual void SetPageArea(const Rect& r) { fPageArea = r; }
    virtual void GetFlowArea(Rect& out) const { out = fFlowArea; }
    virtual void SetFlowArea(const Rect& r) { fFlowArea = r; }
    virtual void GetPreviousItemRect(Rect& out) const { out = fPreviousItem; }
    virtual void SetPreviousItemRect(const Rect& r) { fPreviousItem = r; }
    // None ends the assistant as cancelled.
    virtual CPAssistantFormPanel* CreatePage(int16_t page) = 0;
    virtual bool GetNextPage(int16_t& /*page*/) { return false; }
    virtual bool GetPreviousPage(int16_t& /*page*/) { return false; }
    // Whether the last page's "Fin" finishes the assistant (enabled as "Suite" is); the base keeps it
    // disabled, for pages that stay for further work.
    virtual bool FinishesOnLastPage() const { return false; }
    virtual void ShowPage(int16_t page);

    void SetFirstPage(int16_t page) { fFirstPage = page; }
    int16_t GetCurrentPageNumber() const { return fCurrentPageNumber; }
    CPAssistantFormPanel* GetCurrentPage() const { return fPage; }
    bool HasPrevious() const { return fHasPrevious; }
    bool HasNext() const { return fHasNext; }
    // Whether the forward button may be enabled on the page shown.
    bool CanGoForward() const { return fHasNext || FinishesOnLastPage(); }
    CPFormViewButton* GetNextButton() const { return fNextButton; }
    CPFormViewButton* GetBackButton() const { return fBackButton; }
    CPFormViewButton* GetQuitButton() const { return fQuitButton; }
    CPStaticText* GetStepTitle() const { return fStepTitle; }

private:
    void DeletePage();

    int16_t fFirstPage = 1;
    CPImageView* fBackground = nullptr;
    CPStaticText* fStepTitle = nullptr;
    CPAssistantFormPanel* fPage = nullptr;
    int16_t fCurrentPageNumber = 0;
    bool fHasPrevious = false;
    bool fHasNext = false;
    CPFormViewButton* fNextButton = nullptr;
    CPFormViewButton* fBackButton = nullptr;
    CPFormViewButton* fQuitButton = nullptr;
    // Set while Open runs, told when the assistant goes.
    bool* fAlive = nullptr;
};

// One page: a form at 150, 45, 450 x 375 of the assistant's window, with its
// title (a static text of the given height) at the top.
class CPAssistantFormPanel : public CPFormView {
public:
    CPAssistantFormPanel(CPAssistantForm* assistant, int16_t titleHeight);

    virtual CPAssistantForm* GetAssistant() const { return fAssistant; }
    virtual void SetAssistantTitle(ConstStringPtr text) { fAssistant->SetStepTitle(text); }
    virtual void SetPageTitle(ConstStringPtr text);
    // 2 next, 3 quit, 4 back; acts at the next refresh of the buttons.
    virtual void SetButtonEnabled(int32_t buttonId, bool enabled);

    // The navigation buttons move, go back or quit; any other item refreshes them.
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    CPAssistantFormStaticText* GetPageTitle() const { return fPageTitle; }

private:
    void RefreshButtons();

    CPAssistantForm* fAssistant;
    bool fBackEnabled = true;
    bool fNextEnabled = true;
    bool fQuitEnabled = true;
    CPAssistantFormStaticText* fPageTitle = nullptr;
};
