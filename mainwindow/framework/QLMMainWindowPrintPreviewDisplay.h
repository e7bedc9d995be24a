// A print preview shown as a display of the main window: the preview (its
// first base) in the display's container, on the main window's window. Its
// display state keeps the page and the zoom level; a preview shown for the
// first time starts on its own first page and zoom. The report displays
// derive from it and give their printable.
#pragma once

#include "app/QLMMainWindowDisplay.h"
#include "app/QLMPrintPreview.h"

class QLMMainWindowPrintPreviewDisplay : public QLMPrintPreview, public QLMMainWindowDisplay_T<QLMPrintPreview> {
public:
    QLMMainWindowPrintPreviewDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     QLMContainer& application, void* document, CPLifeControler* controler,
                                     CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title,
                                     QLMWindowPosSet* positions);
    ~QLMMainWindowPrintPreviewDisplay() override;

    void Refresh() override {}
    // The saved page (clamped to the pages there are), then the zoom.
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    // The display's rule first (a sub-display never gets print, page setup
    // or the preview's own commands), then the preview's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool HandleKey(const CPKeyEvent& event) override { return QLMPrintPreview::HandleKey(event); }

protected:
    // Left unopened: the derived display opens the preview in a container of its own.
    struct OpenLater {};
    QLMMainWindowPrintPreviewDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     QLMContainer& application, void* document, CPLifeControler* controler,
                                     CPPrintable* printable, const CPPrintFormat& format, ConstStringPtr title,
                                     QLMWindowPosSet* positions, OpenLater);
};
