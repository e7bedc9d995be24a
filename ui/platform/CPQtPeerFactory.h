// The peer factory of the program: every pane of the toolkit is shown by a
// Qt 6 Widgets peer. The program's entry installs one after creating the
// QApplication.
#pragma once

#include "ui/CPMenuBar.h"
#include "ui/CPPeerFactory.h"
#include "ui/platform/CocoaViewAnimator.h"

#include <memory>

class CPPane;
class QWidget;
struct Point;
struct Rect;

// The pane under the mouse chooses the cursor of its widget: CPSetCursor
// during the call sets that widget's cursor (1 the widget's own arrow).
void CPQtAdjustCursor(QWidget& widget, CPPane& pane, Point where, Rect& validArea);

// The Make methods give the caller ownership of the new peer. The menu bar and the view animator
// stay with the factory and are handed out as plain pointers, so nobody else may delete them or
// use them after the factory is gone. It must be created after the QApplication, since its methods
// rely on Qt's screens, widgets and events.
class CPQtPeerFactory : public CPPeerFactory {
public:
    // Installs itself for its lifetime.
    CPQtPeerFactory();
    // Puts back the factory that was current when this one was created.
    ~CPQtPeerFactory() override;

    std::unique_ptr<CPViewPeer> MakeCustomView(CPView& view, const CPPeerFrame& frame) override;
    std::unique_ptr<CPViewPeer> MakeContainerView(CPContainerView& view, const CPPeerFrame& frame) override;
    std::unique_ptr<CPScrollerPeer> MakeScrollerView(CPScrollerView& view, const CPPeerFrame& frame) override;
    std::unique_ptr<CPSplitPeer> MakeSplitView(CPSplitView& view, const CPPeerFrame& frame,
                                               uint8_t direction) override;
    // Creating a main window also hooks it to the shared menu bar, which comes into being here if
    // nothing asked for it earlier.
    std::unique_ptr<CPWindowPeer> MakeWindow(CPWindow& window, int16_t kind, uint32_t attributes) override;
    std::unique_ptr<CPButtonPeer> MakeButton(CPButton& button, const CPPeerFrame& frame,
                                             std::string_view title) override;
    std::unique_ptr<CPControlPeer> MakeCheckBox(CPCheckBox& box, const CPPeerFrame& frame, std::string_view title,
                                                bool value) override;
    std::unique_ptr<CPControlPeer> MakeRadioButton(CPRadioButton& button, const CPPeerFrame& frame, int32_t group,
                                                   std::string_view title, bool value) override;
    std::unique_ptr<CPSegmentedPeer> MakeSegmentedControl(CPSegmentedControl& control, uint8_t selectionMode,
                                                          uint8_t style, const CPPeerFrame& frame) override;
    // The peer is built from the frame alone and is given neither the pane nor its text;
    // MakeContainerView works the same way.
    std::unique_ptr<CPStaticTextPeer> MakeStaticText(CPStaticText& text, const CPPeerFrame& frame) override;
    std::unique_ptr<CPTextPeer> MakeTextField(CPTextControl& field, CPTextKind kind,
                                              const CPPeerFrame& frame) override;

    // Covers the primary screen only, whichever screen a window is on.
    Rect GetScreenVisibleRect() override;
    void StopModalLoop() override;
    // A number without a shape of its own, say 12, shows the pointing hand.
    void SetCursor(int16_t cursor) override;
    std::vector<std::string> GetFontFamilies() override;

    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu& menu) override;
    // Gives the same bar on each call and does not return null.
    CPMenuBarPeer* GetMenuBar() override;
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl& control, bool pullsDown,
                                                 const CPPeerFrame& frame) override;
    std::unique_ptr<CPListPeer> MakeListView(CPListView& list, CPListHeader* header,
                                             const CPPeerFrame& frame) override;
    std::unique_ptr<CPHierarchicPeer> MakeHierarchicView(CPHierarchicView& view, const CPPeerFrame& frame) override;
    std::unique_ptr<CPTextViewPeer> MakeTextView(CPTextView& view, const CPPeerFrame& frame) override;
    std::unique_ptr<CPTablePeer> MakeTableView(CPPlatformTableView& table, const CPPeerFrame& frame) override;
    // Runs a nested event loop, so other handlers may run before it returns. Callers must be ready
    // for panes to change meanwhile.
    bool StillDown() override;
    // A QDrag of the MIME data the view adds, run until it is dropped or given up.
    bool DragFromView(CPView& view, Point start, uint16_t modifiers) override;
    std::unique_ptr<CPBoxPeer> MakeBoxView(CPBoxView& box, const CPPeerFrame& frame, int16_t boxType) override;
    std::unique_ptr<CPTabPeer> MakeTabView(CPTabView& tabs, const CPPeerFrame& frame) override;
    Rect GetMainScreenFrame() override;
    // Read at the moment of the call, not taken from the event being handled. Each coordinate must
    // fit in 16 bits.
    Point GetGlobalMouseLocation() override;
    std::unique_ptr<CPGraphicContextPeer> MakeGraphicContext(CPViewPeer& view, const Rect& bounds) override;
    std::unique_ptr<CPToolbarPeer> MakeToolbar(CPWindow& window, CPToolbar& toolbar) override;
    std::unique_ptr<CPDialogPeer> MakeDialog(CPDialog& dialog) override;
    // The animator is a member, so the pointer stays the same for the factory's whole life.
    CPViewAnimator* GetViewAnimator() override { return &fAnimator; }
    // The bridge to the platform's chart views (CocoaGraphView).
    std::unique_ptr<CPAbstractGraphView> MakeChartView(CPGraph* graph, CPWindow* window, CPPaneContainer* parent,
                                                       int32_t id, int16_t left, int16_t top, int16_t width,
                                                       int16_t height, uint64_t autoresize) override;

private:
    // Not owned, so it must still exist when this factory is destroyed and installs it again.
    CPPeerFactory* fPrevious;
    CocoaViewAnimator fAnimator;
    // Empty until GetMenuBar is first called. It is held as the general peer type, which is why
    // MakeWindow casts it to CocoaMenuBar before attaching a window.
    std::unique_ptr<CPMenuBarPeer> fMenuBar;
};
