// The window peer: kinds 0 and 1 are QMainWindows, 2 and 3 QDialogs (3 kept
// above), 4 a Qt::Tool window. The controller hands closing, main-window
// changes and keys to the portable window, and runs its modal loop.
#pragma once

#include "ui/platform/CocoaViewController.h"

#include <QEventLoop>

class CPWindow;
class CocoaWindowController_;

// Moves a dialog or an assistant about to show so that it is centred on the
// window that opens it (the innermost modal window, else the active one, else
// the main window; the screen's free area without any), kept on that screen.
void CPQtCentreOnOpener(QWidget& window);

// What the three window classes share.
class CocoaWindowEvents {
public:
    explicit CocoaWindowEvents(bool forwardsKeys) : fForwardsKeys(forwardsKeys) {}
    CocoaWindowController_* controller() const { return fController; }
    void setController(CocoaWindowController_* controller) { fController = controller; }

protected:
    // Whether the close goes on.
    bool Closing(QWidget& window);
    void ActivationChanged(QWidget& window);
    bool KeyPressed(QWidget& window, QKeyEvent& event);
    void Resized(QWidget& window, QSize size);

private:
    CocoaWindowController_* fController = nullptr;
    bool fForwardsKeys;
};

class CocoaWindowController_ : public CPWindowPeer {
public:
    CocoaWindowController_(CPWindow& window, int16_t kind, uint32_t attributes);
    ~CocoaWindowController_() override;

    void SetWindow(CPWindow* window) override { fWindow = window; }
    CPViewPeer& GetMainView() override { return *fMainView; }
    void Show() override;
    bool IsVisible() const override;
    void Center() override;
    bool IsZoomed() const override;
    void Zoom() override;
    void SetTitle(std::string_view utf8) override;
    std::string GetTitle() const override;
    Rect GetGlobalFrame() const override;
    void SetGlobalFrame(const Rect& frame) override;
    void SetMinSize(int16_t width, int16_t height) override;
    void EnableFullScreen(bool flag) override { fFullScreen = flag; }
    bool IsFullScreenEnabled() const override { return fFullScreen; }
    void SetParentWindow(CPWindowPeer* parent) override;
    void MakeWindowModal() override;
    void BeginSheet(CPWindowPeer& parent) override;
    void EndSheet() override;
    void Close() override;

    CPWindow* cp_window() const { return fWindow; }
    QWidget* window() const { return fWidget; }
    int16_t kind() const { return fKind; }
    // Runs the modal loop until the portable window stops it.
    void startModal();

    // Stops the innermost modal window's loop, or its start while that waits.
    static void StopModal();

private:
    void Reparent(QWidget* parent, Qt::WindowFlags flags);

    CPWindow* fWindow;
    int16_t fKind;
    QPointer<QWidget> fWidget;
    Qt::WindowFlags fFlags;
    std::unique_ptr<CocoaCustomViewController> fMainView;
    bool fFullScreen = false;
    bool fResizable = true;
};
