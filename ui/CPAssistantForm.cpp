/*
 * Runs a window of successive pages: a page is built, shown and thrown away as the user moves,
 * while the background and step title last as long as the assistant. Control goes from a button or
 * command through the page to Next, Back or Finish, and from there to ShowPage or Close. ShowPage
 * resets the layout state before CreatePage, because the page's items draw their ids and places
 * from it while they are built.
 */
#include "ui/CPAssistantForm.h"

#include "ui/CPAssistantFormItem.h"
#include "ui/CPImageView.h"
#include "ui/CPTextField.h"

namespace {

constexpr Rect kInitialArea{11, 17, 305, 414};
// In the order of CPAssistantIdKind, each the first id of its kind. The distance to the next
// number is the room a page has: static texts run from 5 to 30, so a 27th would take 31, the first
// text field's id.
constexpr int32_t kFirstIds[7] = {5, 31, 43, 50, 65, 80, 85};

constexpr int16_t kWindowKind = kCPModalPanel;
constexpr uint32_t kWindowAttributes = 14;
constexpr int16_t kWindowWidth = 600;
constexpr int16_t kWindowHeight = 445;
constexpr int32_t kBackgroundId = 10;
constexpr int32_t kStepTitleId = 11;
// As wide as the page's items, inside the window.
constexpr int16_t kStepTitleLeft = 150;
constexpr int16_t kStepTitleWidth = 414;
constexpr uint64_t kPinned = 12;
constexpr uint64_t kStepTitleResize = 20;
constexpr uint64_t kButtonResize = 2;
constexpr int16_t kButtonTop = 345;
constexpr int16_t kButtonWidth = 100;
constexpr int16_t kButtonHeight = 24;

// Pascal strings, the length in the first byte. Where the text begins with a hex digit, as in
// "assistant" or "Fin", the literal is split, or the escape would swallow that letter.
const unsigned char kBackgroundImage[] = "\x18" "assistant_background.png";
const unsigned char kNextTitle[] = "\x05Suite";
const unsigned char kLastTitle[] = "\x03" "Fin";
const unsigned char kBackTitle[] = "\x06Retour";
const unsigned char kQuitTitle[] = "\x07Quitter";

} // namespace

void CPAssistantFormInitializer::ResetLayout()
{
    fPageArea = fFlowArea = fPreviousItem = kInitialArea;
    for (int i = 0; i < 7; ++i)
        fCounters[i] = kFirstIds[i];
}

// ---------------------------------------------------------------------------
// The assistant

CPAssistantForm::CPAssistantForm(void* context, ConstStringPtr title) : CPWindowOwner(context)
{
    auto* window = new CPWindow(this, kWindowKind, title, kWindowAttributes, nullptr);
    SetWindow(window);
    SetOwnsWindow(true);
    Rect frame;
    window->GetGlobalFrame(frame);
    window->SetGlobalFrame(CPMakeRect(frame.left, frame.top, kWindowWidth, kWindowHeight));
    fBackground = new CPImageView(window, nullptr, kBackgroundId, 0, 0, 600, 420, kPinned, kBackgroundImage);
    fStepTitle = new CPStaticText(this, this, 0, window, nullptr, kStepTitleId, kStepTitleLeft, 20, kStepTitleWidth, 24, kStepTitleResize,
                                  nullptr);
    fStepTitle->SetFont(true, 14, false);
}

CPAssistantForm::~CPAssistantForm()
{
    if (fAlive)
        *fAlive = false;
    DeletePage();
    fStepTitle->RemoveFromContainer();
    delete fStepTitle;
    fBackground->RemoveFromContainer();
    delete fBackground;
}

void CPAssistantForm::SetStepTitle(ConstStringPtr text) { fStepTitle->SetText(text, false); }

void CPAssistantForm::Open(bool modal)
{
    // A first page that cannot be made finishes, and so deletes, the assistant.
    bool alive = true;
    // The flag is a local because after a failed first page no member can be read. It is unhooked
    // once the page stands, or the destructor would later write to a dead variable.
    fAlive = &alive;
    ShowCurrentPage();
    if (!alive)
        return;
    fAlive = nullptr;
    CPWindow* window = GetWindow();
    if (!window)
        return;
    // Centred on the window that opens it.
    window->Center();
    // No member may be used after this: Close ends the modal state and then deletes the assistant.
    if (modal)
        window->BeginModal();
    else
        window->Show();
}

void CPAssistantForm::DeletePage()
{
    if (!fPage)
        return;
    CPAssistantFormPanel* page = fPage;
    // The pointers are cleared before the page is taken down, so anything asking for the page or
    // its buttons meanwhile gets null, which RefreshButtons tests for.
    fPage = nullptr;
    fNextButton = fBackButton = fQuitButton = nullptr;
    page->RemoveFromContainer();
    delete page;
}

void CPAssistantForm::ShowPage(int16_t number)
{
    DeletePage();
    ResetLayout();
    // While this runs, GetCurrentPageNumber still gives the page just left and GetCurrentPage
    // gives null; both change only once there is a new page.
    CPAssistantFormPanel* page = CreatePage(number);
    if (!page) {
        Finish(false);
        return;
    }
    fPage = page;
    fCurrentPageNumber = number;
    // The queries may overwrite their argument, so they get copies. Only the result counts here: a
    // next page of -1 returned with true still shows "Suite", and Next then finishes.
    int16_t previous = number;
    fHasPrevious = GetPreviousPage(previous);
    int16_t next = number;
    fHasNext = GetNextPage(next);
    fNextButton = new CPFormViewButton(page, page, false, fHasNext ? kNextTitle : kLastTitle, kAssistantNextId, 331,
                                       kButtonTop, kButtonWidth, kButtonHeight, kButtonResize);
    fBackButton = new CPFormViewButton(page, page, false, kBackTitle, kAssistantBackId, 231, kButtonTop,
                                       kButtonWidth, kButtonHeight, kButtonResize);
    fQuitButton = new CPFormViewButton(page, page, false, kQuitTitle, kAssistantQuitId, 131, kButtonTop,
                                       kButtonWidth, kButtonHeight, kButtonResize);
    fNextButton->SetDefault(true);
    fQuitButton->SetCancel(true);
    page->Open();
}

void CPAssistantForm::Next()
{
    int16_t n = fCurrentPageNumber;
    if (GetNextPage(n) && n != -1)
        ShowPage(n);
    else
        Finish(true);
}

void CPAssistantForm::Back()
{
    int16_t n = fCurrentPageNumber;
    if (GetPreviousPage(n))
        ShowPage(n);
    else
        Finish(false);
}

void CPAssistantForm::Finish(bool) { Close(); }

bool CPAssistantForm::Close()
{
    DeletePage();
    if (CPWindow* window = GetWindow(); window && window->IsModal())
        window->EndModal();
    delete this;
    return false;
}

// ---------------------------------------------------------------------------
// A page

CPAssistantFormPanel::CPAssistantFormPanel(CPAssistantForm* assistant, int16_t titleHeight)
    : CPFormView(assistant->GetWindow(), assistant->GetPageContainer(), assistant->GetPageFormId(), 150, 45, 450, 375,
                 kPinned, assistant->GetOwnerForm()),
      fAssistant(assistant)
{
    // Width 0 is unused, since code 2 takes the page area's width. Code 10 stacks the title at the
    // flow's top: from 11, with offset 10 and height 20, it fills 21 to 41 and the flow then
    // starts at 41.
    fPageTitle = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, titleHeight);
}

// Set the title before stacking other items: a title that grows pushes the flow down only while
// its bottom is still the flow's top.
void CPAssistantFormPanel::SetPageTitle(ConstStringPtr text)
{
    if (fPageTitle)
        fPageTitle->SetText(text, false);
}

void CPAssistantFormPanel::SetButtonEnabled(int32_t buttonId, bool enabled)
{
    switch (buttonId) {
    case kAssistantNextId: fNextEnabled = enabled; break;
    case kAssistantQuitId: fQuitEnabled = enabled; break;
    case kAssistantBackId: fBackEnabled = enabled; break;
    default: break;
    }
}

void CPAssistantFormPanel::RefreshButtons()
{
    // SetButtonEnabled can only narrow what the page order allows: on a last page fNextEnabled has
    // no effect unless FinishesOnLastPage is true.
    if (CPFormViewButton* next = fAssistant->GetNextButton())
        next->SetEnabled(fAssistant->CanGoForward() && fNextEnabled);
    if (CPFormViewButton* back = fAssistant->GetBackButton())
        back->SetEnabled(fAssistant->HasPrevious() && fBackEnabled);
    if (CPFormViewButton* quit = fAssistant->GetQuitButton())
        quit->SetEnabled(fQuitEnabled);
}

void CPAssistantFormPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // Each of the three may delete this page, and the assistant with it.
    switch (item ? item->GetId() : 0) {
    case kAssistantNextId: fAssistant->Next(); return;
    case kAssistantBackId: fAssistant->Back(); return;
    case kAssistantQuitId: fAssistant->Finish(false); return;
    default: break;
    }
    CPFormView::HandleItemChanged(form, item, flag);
    RefreshButtons();
}

bool CPAssistantFormPanel::GetCommandStatus(CPCommandID command, bool& enabled, bool&)
{
    switch (command) {
    // These conditions mirror RefreshButtons; change both together, or a command and its button
    // disagree.
    case kAssistantNextId: enabled = fAssistant->CanGoForward() && fNextEnabled; return true;
    case kAssistantBackId: enabled = fAssistant->HasPrevious() && fBackEnabled; return true;
    case kAssistantQuitId: enabled = fQuitEnabled; return true;
    default: return false;
    }
}

bool CPAssistantFormPanel::DoCommand(CPCommandID command)
{
    // A page inside an owner form leaves the commands unhandled; its buttons still navigate
    // through HandleItemChanged.
    if (GetOwnerForm())
        return false;
    switch (command) {
    case kAssistantNextId: fAssistant->Next(); return true;
    case kAssistantQuitId: fAssistant->Finish(false); return true;
    case kAssistantBackId: fAssistant->Back(); return true;
    default: return false;
    }
}
