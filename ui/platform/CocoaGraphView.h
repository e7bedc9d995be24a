// The chart view of the application's chart windows: it keeps one platform
// chart view (curves, bars or the three-dimensional pie) inside its own view
// and refills it from the model; a click in that platform view comes back as
// the notification "VOZDateChange" and becomes a selection of the interface.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPAbstractGraphView.h"

#include <QObject>

#include <memory>

class CocoaGraphView;
class graphicBaseView;

// Observes the chart notifications for one bridge.
class CocoaGraphViewController : public CPListener {
public:
    explicit CocoaGraphViewController(CocoaGraphView* view);
    ~CocoaGraphViewController() override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t number, void* data) override;

private:
    CocoaGraphView* _graphView;
};

class CocoaGraphView : public CPAbstractGraphView, public CPCommandHandler, public CPListener {
public:
    CocoaGraphView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                   int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CocoaGraphView() override;

    void Rebuild() override;
    void SetGraphicType(CPGraphicType type) override;
    CPGraphicType GetGraphicType() const override { return fGraphicType; }
    void SetGraphicColor(CPGraphicColor) override {}
    CPGraphicColor GetGraphicColor() const override { return fGraphicType != 5; }
    void SetShowGrid(bool) override {}
    bool GetShowGrid() const override { return false; }
    void SetShowLegend(bool) override {}
    bool GetShowLegend() const override { return true; }
    void SetShowValues(bool) override {}
    bool GetShowValues() const override { return true; }
    void SetShowValue(bool show) override;
    bool GetShowValue() const override;
    void SetShowPerCent(bool show) override;
    bool GetShowPerCent() const override;
    void SelectItem(int16_t serie, int16_t item) override;
    void ClearSelection() override;
    void OpenItem(int16_t serie, int16_t item) override;
    void SetSerieForeColor(CPGraphicEnv&, int16_t) override {}
    void SetItemForeColor(CPGraphicEnv&, int16_t, int16_t) override {}

    // The selection step: the first record with a set flag becomes the selection.
    virtual void HandleChangeDate();
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t number, void* data) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void FrameChanged(int16_t width, int16_t height) override;
    // The platform view draws on the screen only; a printed page shows it as a picture.
    void Draw(CPGraphicEnv& env, const Rect& area) override;

    // The platform view, or null.
    graphicBaseView* GetPlatformView() const { return fPlatformView.get(); }
    // How many times the platform view was rebuilt.
    int GetRebuildCount() const { return fRebuildCount; }

private:
    std::unique_ptr<CocoaGraphViewController> controller;
    std::unique_ptr<graphicBaseView> fPlatformView;
    CPGraphicType fGraphicType = 4;
    int fRebuildCount = 0;
    bool fRebuildPending = false;
    // Timers of the coalesced rebuild go with the bridge.
    QObject fContext;
};
