/*
 * Puts a print preview either in a window it is given or in one it creates. Open builds the
 * scroller and the page view inside it, registers both with the base class, then lets the base
 * open the preview. The destructor takes these panes down again. Commands that would open or
 * create accounts and groups are held disabled meanwhile.
 */
#include "app/QLMPrintPreview.h"

#include "app/QLMContainer.h"
#include "app/QLMWindow.h"

#include "core/CPStringLists.h"

namespace {
constexpr int16_t kPreviewTitlesList = 360;
constexpr int16_t kPreviewTitle = 72;
constexpr uint32_t kPreviewOwnWindowAttributes = 14;
constexpr CPCommandID kPreviewWindowCommand = 100;
// New and open account, new and open group, quick account creation.
constexpr CPCommandID kPreviewDisabledCommands[] = {2, 3, 1024, 1025, 1030};

// Accepts null, since a preview that was never opened, or opened without a container view, lacks
// some panes.
void DeletePreviewPane(CPPane* pane)
{
    if (!pane)
        return;
    pane->RemoveFromContainer();
    delete pane;
}
} // namespace

void QLMPrintPreview::MakeTitle(ConstStringPtr title, StringPtr out)
{
    CPGetIndString(kPreviewTitlesList, kPreviewTitle, out);
    Str255 empty = {0};
    // A null title is replaced by an empty Pascal string, so the parameter is still substituted.
    CPReplaceParam(out, '1', title ? title : empty);
}

namespace {
// Returns the title by value so that it can be built in the constructor's initializer list, before
// the base class exists.
CPPString PreviewTitle(ConstStringPtr title)
{
    Str255 text = {0};
    QLMPrintPreview::MakeTitle(title, text);
    return CPPString(text);
}
} // namespace

QLMPrintPreview::QLMPrintPreview(QLMContainer& application, void* context, CPLifeControler* controler,
                                 CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title,
                                 QLMWindowPosSet* positions)
    : CPPrintPreview(context, printable, format, PreviewTitle(title)),
      CPLifeDependant(controler),
      fApplication(application),
      fPositions(positions)
{
}

QLMPrintPreview::~QLMPrintPreview()
{
    // The base's pointer is cleared before the view dies, because the base destructor runs later.
    // Panes go from the inside out: the view, its scroller, then the container.
    CPPane* view = GetPreviewView();
    SetPreviewView(nullptr);
    DeletePreviewPane(view);
    DeletePreviewPane(fScrollerView);
    fScrollerView = nullptr;
    DeletePreviewPane(fContainer);
    fContainer = nullptr;
}

bool QLMPrintPreview::Open(CPPaneContainer* container, CPPane* containerView, bool render)
{
    // The preview takes over containerView: its destructor deletes it, so the caller must not.
    fContainer = containerView;
    CPWindow* window = GetWindow();
    if (!window) {
        auto* own = new QLMWindow(fApplication, fPositions, kQLMPrintPreviewWindowPosition, this, kCPDocumentWindow,
                                  nullptr, kPreviewOwnWindowAttributes, nullptr);
        own->SetMinSize(1000, 500);
        SetWindow(own);
        SetOwnsWindow(true);
        window = own;
    }
    // The scroller goes into containerView when there is one, otherwise straight into container.
    CPPaneContainer* parent = containerView ? static_cast<CPPaneContainer*>(containerView) : container;
    fScrollerView = new CPPrintPreviewScrollerView(this, window, parent, 1, 0, 0, -1, -1, 48);
    auto* view = new CPPrintPreviewView(this, window, fScrollerView, 2, 0, 0, -1, -1, 48);
    fScrollerView->SetScrollingView(view);
    SetScrollerView(fScrollerView);
    SetPreviewView(view);
    return CPPrintPreview::Open(container, containerView, render);
}

bool QLMPrintPreview::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Returning true with enabled false settles the answer here, so the base class cannot enable
    // these commands.
    for (CPCommandID document : kPreviewDisabledCommands)
        if (command == document) {
            enabled = false;
            return true;
        }
    if (command == kPreviewWindowCommand) {
        enabled = fApplication.GetWindowCommandStatus(kQLMPrintPreviewWindowPosition, command);
        return true;
    }
    return CPPrintPreview::GetCommandStatus(command, enabled, marked);
}

bool QLMPrintPreview::DoCommand(CPCommandID command)
{
    if (command == kPreviewWindowCommand) {
        // The application handles this command under the same window position that Open gives to
        // the preview's own window.
        fApplication.DoWindowCommand(kQLMPrintPreviewWindowPosition, command);
        return true;
    }
    return CPPrintPreview::DoCommand(command);
}
