// The peers: one interface a kind of pane, realised by the platform. A peer
// keeps no data of its own beyond its flags and calls back into its portable
// object. Every constructor of the toolkit gets its peer from the installed
// factory; texts cross this boundary as UTF-8.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPGeometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPPane;
class CPView;
class CPContainerView;
class CPScrollerView;
class CPSplitView;
class CPWindow;
class CPButton;
class CPCheckBox;
class CPRadioButton;
class CPSegmentedControl;
class CPStaticText;
class CPTextControl;
class CPMenu;
class CPMenuPeer;
class CPMenuBarPeer;
class CPControl;
class CPPopUpPeer;
class CPListView;
class CPListHeader;
class CPListPeer;
class CPHierarchicView;
class CPHierarchicPeer;
class CPTextView;
class CPTextViewPeer;
class CPWebView;
class CPWebViewPeer;
class CPPlatformTableView;
class CPTablePeer;
class CPBoxView;
class CPBoxPeer;
class CPTabView;
class CPTabPeer;
class CPGraphicContextPeer;
class CPToolbar;
class CPToolbarPeer;
class CPDialog;
class CPDialogPeer;
class CPAbstractGraphView;
class CPGraph;
class CPPaneContainer;

// A frame as the initialisers take it; -1 sizes pass through for the container to resolve.
struct CPPeerFrame {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The controller and platform view of a pane.
class CPViewPeer {
public:
    virtual ~CPViewPeer() = default;

    // Null detaches: no tick, frame change, click, key or drawing reaches portable code afterwards.
    virtual void SetPane(CPPane* pane) = 0;
    virtual void AddSubview(CPViewPeer& child) = 0;
    virtual void RemoveFromSuperview() = 0;
    // In the parent's coordinates.
    virtual Rect GetFrame() const = 0;
    virtual void SetFrame(const Rect& frame) = 0;
    // The bounds: their origin and the frame's size.
    virtual Rect GetBounds() const = 0;
    virtual void SetBoundsOrigin(int16_t h, int16_t v) = 0;
    // The part of the view that its window shows.
    virtual Rect GetVisibleRect() const = 0;
    virtual void SetAutoresizeMask(uint32_t mask) = 0;
    virtual uint32_t GetAutoresizeMask() const = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual bool IsHidden() const = 0;
    virtual bool IsFirstResponder() const = 0;
    // Whether the keyboard focus is in the view or in a platform view inside it.
    virtual bool HoldsFocus() const { return IsFirstResponder(); }
    virtual void Invalidate() = 0;
    virtual void InvalidateRect(const Rect& r) = 0;
    // The repeating 0.1 s idle timer; starting twice keeps one timer.
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    // Forgets the cached cursor rectangle.
    virtual void CursorChanged() = 0;
    virtual Point GetMouseLocation() const = 0;
    virtual bool IsDarkMode() const = 0;
    // Left clicks go to the platform's default handling instead of the pane.
    virtual void SetHandleMouseDown(bool flag) = 0;
    // A snapshot of the view; false when none could be taken.
    virtual bool CacheImage() = 0;
    virtual void ReleaseCachedImage() = 0;
    // The keyboard focus, once the view shows, on the first control inside it where a user starts (a list on
    // its first selected line); nothing when it holds none.
    virtual void FocusFirstControl() {}
    // The keyboard focus on the view itself, at once or as its window shows; nothing while it is hidden.
    virtual void TakeFocus() {}
    // The keyboard focus on the first control a user answers inside the view (a field, a radio button, a check
    // box), else on its first control, unless the focus is already inside it; at once or as its window shows.
    virtual void FocusFirstAnswer() {}
    // Each field inside the view takes the label beside it as its name to screen readers.
    virtual void NameFieldsByLabels() {}
    // Tab goes through the controls inside the view as they are drawn, once the view shows: line after line from
    // the top, along each line from the left.
    virtual void TabInDrawnOrder() {}
    // What screen readers name the view, and the lists inside it that have no name of their own.
    virtual void SetReaderTitle(std::string_view /*utf8*/) {}
};

class CPScrollerPeer : public CPViewPeer {
public:
    // The clip view: its frame size and its bounds origin (the scroll position).
    virtual Rect GetClipFrame() const = 0;
    virtual Point GetClipOrigin() const = 0;
    // Scrolls the document; the peer then reports the change (CPScrollerView::ClipBoundsChanged).
    virtual void ScrollClipTo(int32_t h, int32_t v) = 0;
    // Child views go into the document view.
    virtual void AddToDocument(CPViewPeer& child) = 0;
    virtual void SetDocumentSize(int32_t width, int32_t height) = 0;
    virtual Rect GetDocumentFrame() const = 0;
    virtual void SetBackgroundColor(double red, double green, double blue) = 0;
    // What the scroll bars' arrows and the wheel's lines move by, in pixels.
    virtual void SetLineSteps(int32_t /*h*/, int32_t /*v*/) {}
};

class CPSplitPeer : public CPViewPeer {
public:
    // Only subview 0 keeps a wanted size; other indexes answer -1 and ignore a set.
    virtual int32_t GetWantedSize(int index) const = 0;
    virtual void SetWantedSize(int index, int32_t size) = 0;
    // Flags for subviews 0 and 1; collapsing one clears the other's.
    virtual bool IsSubviewCollapsed(int index) const = 0;
    virtual void SetSubviewCollapsed(int index, bool collapsed) = 0;
    virtual bool DisplaysCollapsedDivider() const = 0;
    virtual void SetDisplayCollapsedDivider(bool flag) = 0;
    virtual bool IsCollapsing() const = 0;
    virtual void SetCollapsing(bool flag) = 0;
    virtual bool IsVertical() const = 0;
    virtual int DividerThickness() const = 0;
    // Slides the two subviews from their frames to the end frames over the duration, the
    // user's input held meanwhile, and returns when the slide ends or is stopped. False,
    // sliding nothing, when the desktop asks for reduced motion or the peer has no animations.
    virtual bool AnimateSubviews(CPViewPeer& /*first*/, const Rect& /*firstEnd*/, CPViewPeer& /*second*/,
                                 const Rect& /*secondEnd*/, int32_t /*milliseconds*/)
    {
        return false;
    }
    virtual bool IsAnimating() const { return false; }
    virtual void StopAnimation() {}
};

class CPWindowPeer {
public:
    virtual ~CPWindowPeer() = default;

    // Null: the window is killed and the peer reaches no portable code.
    virtual void SetWindow(CPWindow* window) = 0;
    // The window's content view, which receives the views of its panes.
    virtual CPViewPeer& GetMainView() = 0;
    virtual void Show() = 0;
    virtual bool IsVisible() const = 0;
    virtual void Center() = 0;
    virtual bool IsZoomed() const = 0;
    virtual void Zoom() = 0;
    virtual void SetTitle(std::string_view utf8) = 0;
    virtual std::string GetTitle() const = 0;
    // Main-screen coordinates, origin at its top left.
    virtual Rect GetGlobalFrame() const = 0;
    virtual void SetGlobalFrame(const Rect& frame) = 0;
    virtual void SetMinSize(int16_t width, int16_t height) = 0;
    virtual void EnableFullScreen(bool flag) = 0;
    virtual bool IsFullScreenEnabled() const = 0;
    // Ordered above the parent as its child window; null ends that.
    virtual void SetParentWindow(CPWindowPeer* parent) = 0;
    // Starts the window's modal loop on a later pass of the event loop.
    virtual void MakeWindowModal() = 0;
    virtual void BeginSheet(CPWindowPeer& parent) = 0;
    virtual void EndSheet() = 0;
    // The platform window goes away.
    virtual void Close() = 0;
};

class CPControlPeer : public CPViewPeer {
public:
    virtual void SetCommand(CPCommandID command) = 0;
    virtual CPCommandID GetCommand() const = 0;
    virtual void SetTitle(std::string_view utf8) = 0;
    virtual std::string GetTitle() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetIntValue(int32_t value) = 0;
    virtual int32_t GetIntValue() const = 0;
    // The system font of that size, bold or not.
    virtual void SetFont(bool bold, int size) = 0;
    virtual void SizeToFit() = 0;
    virtual void SetToolTip(std::string_view utf8) = 0;
};

// Button types and platform states of the button peer.
enum : int {
    kCPMomentaryButton = 0,
    kCPPushOnPushOffButton = 1,
    kCPToggleButton = 2,
};
enum : int {
    kCPPlatformMixedState = -1,
    kCPPlatformOffState = 0,
    kCPPlatformOnState = 1,
};

class CPButtonPeer : public CPControlPeer {
public:
    virtual void SetButtonType(int type) = 0;
    virtual int GetButtonType() const = 0;
    virtual void SetState(int platformState) = 0;
    virtual int GetState() const = 0;
    virtual void SetImageName(std::string_view name) = 0;
    virtual void SetBordered(bool bordered) = 0;
    // "\r" makes the default button, "\x1b" the cancel button, empty neither.
    virtual void SetKeyEquivalent(std::string_view key) = 0;
    // 1 rounded, 12 rounded rectangle.
    virtual void SetBezelStyle(int style) = 0;
};

class CPSegmentedPeer : public CPControlPeer {
public:
    virtual int GetSegmentCount() const = 0;
    // Segments are numbered from 0 here.
    virtual void SetSegmentCount(int count) = 0;
    virtual void SetLabel(int segment, std::string_view utf8, CPCommandID command) = 0;
    virtual void SetImage(int segment, std::string_view name, CPCommandID command) = 0;
    // What a segment that shows a picture does, in its help tag and for readers.
    virtual void SetSegmentToolTip(int segment, std::string_view utf8) = 0;
    virtual void SetSegmentTag(int segment, CPCommandID command) = 0;
    virtual CPCommandID GetSegmentTag(int segment) const = 0;
    virtual void SelectSegment(int segment) = 0;
    // -1 when none.
    virtual int GetSelectedSegment() const = 0;
    // While the arrows move the choice onto a segment: not a click, nor Return or Space on it.
    virtual bool ChoosesByMove() const { return false; }
};

class CPStaticTextPeer : public CPControlPeer {
public:
    virtual void SetWraps(bool wraps) = 0;
    virtual void SetFontSize(int size) = 0;
    virtual void SetTextColor(double red, double green, double blue) = 0;
    virtual void SetSelectable(bool selectable) = 0;
    virtual bool IsSelectable() const = 0;
};

// One-line, password and multi-line fields; positions count characters.
class CPTextPeer : public CPControlPeer {
public:
    virtual void SetText(std::string_view utf8) = 0;
    virtual std::string GetText() const = 0;
    // Replaces the selection.
    virtual void InsertText(std::string_view utf8) = 0;
    virtual void GetSelection(int& start, int& end) const = 0;
    virtual void SelectText(int from, int length) = 0;
    virtual void SelectAll() = 0;
    // The most characters the field takes, typed, pasted or set; a text set
    // longer is cut. A multi-line field takes any length.
    virtual void SetMaxLength(int) {}
};

enum class CPTextKind { line, secure, multiLine };

// One change of a view animation: frames in the parent's coordinates; effect
// 1 fades the view in (it ends shown), 2 fades it out (it ends hidden).
struct CPViewAnimationStep {
    CPViewPeer* view = nullptr;
    bool hasStart = true;
    Rect start;
    Rect end;
    uint8_t effect = 0;
};

// The platform's view animation, with its default duration and curve.
class CPViewAnimator {
public:
    virtual ~CPViewAnimator() = default;
    // Starts one animation of all the steps.
    virtual void Animate(const std::vector<CPViewAnimationStep>& steps) = 0;
};

// Creates the peers, and gives the few process-wide services of the platform.
class CPPeerFactory {
public:
    virtual ~CPPeerFactory() = default;

    virtual std::unique_ptr<CPViewPeer> MakeCustomView(CPView& view, const CPPeerFrame& frame) = 0;
    virtual std::unique_ptr<CPViewPeer> MakeContainerView(CPContainerView& view, const CPPeerFrame& frame) = 0;
    virtual std::unique_ptr<CPScrollerPeer> MakeScrollerView(CPScrollerView& view, const CPPeerFrame& frame) = 0;
    virtual std::unique_ptr<CPSplitPeer> MakeSplitView(CPSplitView& view, const CPPeerFrame& frame,
                                                       uint8_t direction) = 0;
    // Kinds 0 and 1 document windows, 2 and 3 panels (3 kept above), 4 floating utility panel.
    virtual std::unique_ptr<CPWindowPeer> MakeWindow(CPWindow& window, int16_t kind, uint32_t attributes) = 0;
    virtual std::unique_ptr<CPButtonPeer> MakeButton(CPButton& button, const CPPeerFrame& frame,
                                                     std::string_view title) = 0;
    virtual std::unique_ptr<CPControlPeer> MakeCheckBox(CPCheckBox& box, const CPPeerFrame& frame,
                                                        std::string_view title, bool value) = 0;
    virtual std::unique_ptr<CPControlPeer> MakeRadioButton(CPRadioButton& button, const CPPeerFrame& frame,
                                                           int32_t group, std::string_view title, bool value) = 0;
    virtual std::unique_ptr<CPSegmentedPeer> MakeSegmentedControl(CPSegmentedControl& control,
                                                                  uint8_t selectionMode, uint8_t style,
                                                                  const CPPeerFrame& frame) = 0;
    virtual std::unique_ptr<CPStaticTextPeer> MakeStaticText(CPStaticText& text, const CPPeerFrame& frame) = 0;
    virtual std::unique_ptr<CPTextPeer> MakeTextField(CPTextControl& field, CPTextKind kind,
                                                      const CPPeerFrame& frame) = 0;

    // The main screen's visible area (without menu bar and dock), top-left coordinates.
    virtual Rect GetScreenVisibleRect() = 0;
    // Stops the running modal loop, when one runs.
    virtual void StopModalLoop() = 0;
    // 1 is the arrow.
    virtual void SetCursor(int16_t cursor) = 0;
    // The families of the installed fonts, in the font manager's order.
    virtual std::vector<std::string> GetFontFamilies() = 0;

    // Menus, the menu bar, pop-up buttons, lists, outlines and text views; a
    // factory that does not make them answers none (a menu without a peer does nothing).
    virtual std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu& menu);
    // The one menu bar of the process (not owned).
    virtual CPMenuBarPeer* GetMenuBar();
    // A pop-up button, or a pull-down whose first platform item is its hidden title.
    virtual std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl& control, bool pullsDown,
                                                         const CPPeerFrame& frame);
    virtual std::unique_ptr<CPListPeer> MakeListView(CPListView& list, CPListHeader* header,
                                                     const CPPeerFrame& frame);
    virtual std::unique_ptr<CPHierarchicPeer> MakeHierarchicView(CPHierarchicView& view, const CPPeerFrame& frame);
    virtual std::unique_ptr<CPTextViewPeer> MakeTextView(CPTextView& view, const CPPeerFrame& frame);
    virtual std::unique_ptr<CPTablePeer> MakeTableView(CPPlatformTableView& table, const CPPeerFrame& frame);
    // The toolbar of a window; none when the factory does not make toolbars.
    virtual std::unique_ptr<CPToolbarPeer> MakeToolbar(CPWindow& window, CPToolbar& toolbar);
    // The panel of a definition-built dialog, centred and not yet shown.
    virtual std::unique_ptr<CPDialogPeer> MakeDialog(CPDialog& dialog);
    // Waits for the next mouse move or release; true while the button is still down.
    virtual bool StillDown() { return false; }
    // Drags out of the view, from start, what it adds to item 1 (CPDraggable::AddDragItems);
    // false when the platform makes no drags or the view added nothing.
    virtual bool DragFromView(CPView&, Point, uint16_t) { return false; }
    // Boxes and tab views; a factory that does not make them answers none.
    virtual std::unique_ptr<CPBoxPeer> MakeBoxView(CPBoxView& box, const CPPeerFrame& frame, int16_t boxType);
    virtual std::unique_ptr<CPTabPeer> MakeTabView(CPTabView& tabs, const CPPeerFrame& frame);
    // The main screen's whole frame, all zero without a screen.
    virtual Rect GetMainScreenFrame();
    // The mouse in screen coordinates.
    virtual Point GetGlobalMouseLocation();
    // Drawing into a view outside its draw callback, bounds in the view's
    // coordinates; none when the platform cannot draw there at all.
    virtual std::unique_ptr<CPGraphicContextPeer> MakeGraphicContext(CPViewPeer& view, const Rect& bounds);
    // The view animation of the process (not owned); none where views do not animate.
    virtual CPViewAnimator* GetViewAnimator() { return nullptr; }
    // The embedded web view; none when the factory has no web engine.
    virtual std::unique_ptr<CPWebViewPeer> MakeWebView(CPWebView& view, const CPPeerFrame& frame);
    // The chart view of a chart window drawn by the platform's own chart views (curves and ribbons, bars, the
    // pie), placed as a view is; none where the platform has none, the chart then drawing itself (CPGraphView).
    virtual std::unique_ptr<CPAbstractGraphView> MakeChartView(CPGraph* graph, CPWindow* window,
                                                               CPPaneContainer* parent, int32_t id, int16_t left,
                                                               int16_t top, int16_t width, int16_t height,
                                                               uint64_t autoresize);
};

// Installs the factory (not owned; null removes it); returns the previous one.
CPPeerFactory* CPSetPeerFactory(CPPeerFactory* factory);
// The installed factory; raises a CPException when there is none.
CPPeerFactory& CPGetPeerFactory();
// The installed factory or null, for callers that must not raise.
CPPeerFactory* CPFindPeerFactory();

void CPSetCursor(int16_t cursor);
// False without a factory.
bool CPStillDown();
// False without a factory.
bool CPDragFromView(CPView& view, Point start, uint16_t modifiers);
