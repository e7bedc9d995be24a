// The peer of a box pane: a QGroupBox whose content widget receives the
// views of the box's children and follows the group box's contents area.
#pragma once

#include "ui/CPBoxView.h"
#include "ui/platform/CocoaViewController.h"

#include <QGroupBox>

#include <memory>

class CocoaBoxViewController;

class CocoaBoxView : public QGroupBox {
public:
    explicit CocoaBoxView(CocoaBoxViewController* controller) : fController(controller) {}
    void forget() { fController = nullptr; }
    // The area inside the frame and under the title.
    QRect contentArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CocoaBoxViewController* fController;
};

class CocoaBoxViewController : public CocoaViewControllerT<CPBoxPeer> {
public:
    CocoaBoxViewController(CPBoxView& box, const CPPeerFrame& frame, int16_t boxType);
    ~CocoaBoxViewController() override;

    QWidget* ContentWidget() const override;
    void SetTitle(std::string_view utf8) override;
    std::string GetTitle() const override;
    void SetTitleFontSize(int size) override;
    Rect GetContentFrame() const override;

    // The group box's contents area changed.
    void LayoutContent();

private:
    CocoaBoxView* Box() const { return static_cast<CocoaBoxView*>(view()); }

    std::unique_ptr<CocoaCustomViewController> fContentView;
};
