#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"

QLMMainWindowPrintPreviewDisplay::QLMMainWindowPrintPreviewDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMContainer& application,
    void* document, CPLifeControler* controler, CPPrintable* printable, const CPPrintFormat& format,
    ConstStringPtr title, QLMWindowPosSet* positions)
    : QLMMainWindowPrintPreviewDisplay(window, itemId, displayId, container, application, document, controler,
                                       printable, format, title, positions, OpenLater{})
{
    Open(&container, nullptr, true);
}

QLMMainWindowPrintPreviewDisplay::QLMMainWindowPrintPreviewDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMContainer& application,
    void* document, CPLifeControler* controler, CPPrintable* printable, const CPPrintFormat& format,
    ConstStringPtr title, QLMWindowPosSet* positions, OpenLater)
    : QLMPrintPreview(application, document, controler, printable, format, title, positions),
      QLMMainWindowDisplay_T<QLMPrintPreview>(this, window, itemId, displayId, container, document)
{
    // The main window's window, which the preview never closes, and the
    // display's container, which the main window keeps: the preview owns
    // only its own views in it.
    SetWindow(window.GetWindow());
    SetOwnsWindow(false);
}

QLMMainWindowPrintPreviewDisplay::~QLMMainWindowPrintPreviewDisplay()
{
    LeaveMainWindow();
    SetWindow(nullptr);
}

void QLMMainWindowPrintPreviewDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    GoToPage(int16_t(state.page));
    SetZoom(int16_t(state.zoom));
    // The zoom keeps the scrolled place in proportion; a last page that could
    // not be scrolled to its top would not stay the one shown.
    GoToPage(int16_t(state.page));
}

std::unique_ptr<QLMDisplayState> QLMMainWindowPrintPreviewDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    state->page = GetCurrentPage();
    state->zoom = GetZoom();
    return state;
}

bool QLMMainWindowPrintPreviewDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowDisplay_T<QLMPrintPreview>::GetCommandStatus(command, enabled, marked);
}
