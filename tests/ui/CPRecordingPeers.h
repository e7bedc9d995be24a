// Peers that keep in memory what a platform would show, so that geometry,
// focus, modal stack and command routing are tested without a desktop.
#pragma once

#include "core/CPException.h"
#include "core/CPUnicode.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPPane.h"
#include "ui/CPScrollerView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The tree links of every recording view, whatever its peer interface.
// A drawing environment that only answers its one question.
class CPNullGraphicEnv : public CPBlankGraphicEnv {
public:
    bool UsesThemedLook() const override { return themed; }
    bool themed = true;
};

// The links are bare pointers in both directions and own nothing. The rule to keep is that a view
// stands in its superview's children exactly once while its superview field points there, and
// AddSubview and Detach change both ends together.
class CPRecordingViewBase {
public:
    // Unlinks both ways, so views may be destroyed in any order: the parent drops its pointer to
    // this view, and the children, which live on, become views without a parent.
    virtual ~CPRecordingViewBase()
    {
        Detach();
        for (CPRecordingViewBase* child : children)
            child->superview = nullptr;
    }
    // Leads from the tree links back to the peer interface. The two are separate base classes, and
    // SetFrame needs the interface to resize the children it finds through the links.
    virtual CPViewPeer& Peer() = 0;
    void Detach()
    {
        if (!superview)
            return;
        auto& siblings = superview->children;
        // Closes the gap and keeps the order of the remaining siblings. The early return above
        // makes a second Detach do nothing.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        superview = nullptr;
    }

    CPRecordingViewBase* superview = nullptr;
    std::vector<CPRecordingViewBase*> children;
    bool firstResponder = false;
};

// Implements the part that all view peers share once, for whichever interface Base is. Base must
// be CPViewPeer or derive from it, since Peer() returns this object as one.
template <class Base>
class CPRecordingViewT : public Base, public CPRecordingViewBase {
public:
    // The first frame is written straight into the field, so making a view sends no FrameChanged.
    explicit CPRecordingViewT(const CPPeerFrame& f)
        : frame(CPMakeRect(int(f.left), int(f.top), int(f.width), int(f.height)))
    {
    }

    CPViewPeer& Peer() override { return *this; }
    void SetPane(CPPane* p) override { pane = p; }
    void AddSubview(CPViewPeer& child) override
    {
        // Crosses from the peer interface to the tree links. A child that is not a recording view
        // makes the cast throw std::bad_cast before either view is changed.
        auto& c = dynamic_cast<CPRecordingViewBase&>(child);
        // Leaves the old parent first, so a view never has two. Adding a view again to the same
        // parent moves it to the end instead of listing it twice.
        c.Detach();
        c.superview = this;
        children.push_back(&c);
    }
    void RemoveFromSuperview() override { Detach(); }
    Rect GetFrame() const override { return frame; }
    // Stores the frame, then resizes the children, then gives notice. Each child runs the same
    // method on its own children, so the whole subtree has its new frames before this view's pane
    // hears of the change.
    void SetFrame(const Rect& r) override
    {
        // Kept because the children's new frames are worked out from both the old and the new
        // size.
        const Rect old = frame;
        frame = r;
        // Only a change of size reaches the children. Moving a 100 by 50 view from (0, 0) to (10,
        // 10) leaves their frames as they are.
        if (old.Width() != r.Width() || old.Height() != r.Height())
            for (CPRecordingViewBase* child : children) {
                CPViewPeer& peer = child->Peer();
                peer.SetFrame(CPAutoresizeFrame(peer.GetAutoresizeMask(), peer.GetFrame(), old.Width(), old.Height(),
                                                r.Width(), r.Height()));
            }
        // A pure move still gives notice, but setting the same frame again does not, so tests can
        // count real changes.
        if (!(old == r))
            FrameDidChange();
    }
    // The size follows the frame and only the origin is the view's own: a 100 by 50 view with its
    // bounds origin at h 0, v 40 shows the area from 40 to 90 vertically.
    Rect GetBounds() const override { return CPMakeRect(boundsOrigin.h, boundsOrigin.v, frame.Width(), frame.Height()); }
    // Point takes the vertical part first, hence the swapped order.
    void SetBoundsOrigin(int16_t h, int16_t v) override { boundsOrigin = Point{v, h}; }
    // The full bounds are the answer, without clipping by the views above.
    Rect GetVisibleRect() const override { return GetBounds(); }
    void SetAutoresizeMask(uint32_t m) override { mask = m; }
    uint32_t GetAutoresizeMask() const override { return mask; }
    void SetHidden(bool h) override { hidden = h; }
    bool IsHidden() const override { return hidden; }
    bool IsFirstResponder() const override { return firstResponder; }
    void Invalidate() override { ++invalidations; }
    void InvalidateRect(const Rect&) override { ++invalidations; }
    void StartTimer() override { timerRunning = true; }
    void StopTimer() override { timerRunning = false; }
    void CursorChanged() override { ++cursorChanges; }
    Point GetMouseLocation() const override { return mouse; }
    bool IsDarkMode() const override { return dark; }
    void SetHandleMouseDown(bool flag) override { handleMouseDown = flag; }
    // An assignment, not a comparison: it sets the flag and returns true in one step.
    bool CacheImage() override { return cached = true; }
    void ReleaseCachedImage() override { cached = false; }
    void FocusFirstControl() override { ++focusesFirst; }
    void SetReaderTitle(std::string_view utf8) override { readerTitle = utf8; }

    CPPane* pane = nullptr;
    Rect frame;
    Point boundsOrigin;
    uint32_t mask = 0;
    bool hidden = false;
    int invalidations = 0;
    bool timerRunning = false;
    int cursorChanges = 0;
    Point mouse;
    bool dark = false;
    bool handleMouseDown = false;
    bool cached = false;
    int focusesFirst = 0;
    std::string readerTitle;

protected:
    // Called by SetFrame once the frame is stored and the children are resized. Until SetPane has
    // been called there is no pane, and a frame change passes unreported. An override should call
    // this version to keep the pane informed.
    virtual void FrameDidChange()
    {
        if (pane)
            pane->FrameChanged(int16_t(frame.Width()), int16_t(frame.Height()));
    }
};

using CPRecordingView = CPRecordingViewT<CPViewPeer>;

// The clip view is the scroller's own area; the document view a plain view.
class CPRecordingScroller : public CPRecordingViewT<CPScrollerPeer> {
public:
    // The document starts at 3000 by 3000 and is not linked in as a subview. Resizing the scroller
    // therefore leaves its size alone; SetDocumentSize changes it.
    CPRecordingScroller(CPScrollerView& s, const CPPeerFrame& f)
        : CPRecordingViewT(f), scroller(&s), document(CPPeerFrame{0, 0, 3000, 3000})
    {
    }
    // The clip area fills the whole frame, with no room taken off for scroll bars.
    Rect GetClipFrame() const override { return CPMakeRect(0, 0, frame.Width(), frame.Height()); }
    Point GetClipOrigin() const override { return clipOrigin; }
    void ScrollClipTo(int32_t h, int32_t v) override
    {
        clipOrigin = Point{int16_t(v), int16_t(h)};
        // The origin is stored first, so a GetClipOrigin call made during this notice gets the new
        // value. Before a pane is set, scrolling only stores the origin.
        if (scroller && pane)
            scroller->ClipBoundsChanged();
    }
    // The child hangs from the document, not from the scroller, so it is resized along with the
    // document.
    void AddToDocument(CPViewPeer& child) override { document.AddSubview(child); }
    void SetDocumentSize(int32_t width, int32_t height) override
    {
        // Goes through SetFrame so that the views in the document follow its new size by their
        // autoresize masks.
        document.SetFrame(CPMakeRect(0, 0, width, height));
    }
    Rect GetDocumentFrame() const override { return document.GetFrame(); }
    void SetBackgroundColor(double r, double g, double b) override { background = {r, g, b}; }
    void SetLineSteps(int32_t h, int32_t v) override { lineSteps = {h, v}; }

    CPScrollerView* scroller;
    CPRecordingView document;
    Point clipOrigin;
    std::vector<double> background;
    std::pair<int32_t, int32_t> lineSteps{0, 0};

protected:
    void FrameDidChange() override
    {
        // The base version runs first, so the pane knows its new size before the scroller is told
        // that its clip area changed.
        CPRecordingViewT::FrameDidChange();
        if (scroller && pane)
            scroller->ClipFrameChanged();
    }
};

class CPRecordingSplit : public CPRecordingViewT<CPSplitPeer> {
public:
    // Direction 0 makes the split vertical, and any other value makes it not vertical.
    CPRecordingSplit(const CPPeerFrame& f, uint8_t direction) : CPRecordingViewT(f), vertical(direction == 0) {}
    // Only the first subview has a wanted size. The answer is -1 for any other index, and for
    // index 0 until a size has been set.
    int32_t GetWantedSize(int index) const override { return index == 0 ? wanted : -1; }
    void SetWantedSize(int index, int32_t size) override
    {
        if (index == 0)
            wanted = size;
    }
    bool IsSubviewCollapsed(int index) const override { return index >= 0 && index <= 1 && collapsed[index]; }
    void SetSubviewCollapsed(int index, bool flag) override
    {
        if (index < 0 || index > 1)
            return;
        collapsed[index] = flag;
        // At most one side is collapsed through this method: collapsing side 1 opens side 1 - 1 =
        // 0. Opening a side leaves the other as it was.
        if (flag)
            collapsed[1 - index] = false;
    }
    bool DisplaysCollapsedDivider() const override { return displayCollapsedDivider; }
    void SetDisplayCollapsedDivider(bool flag) override { displayCollapsedDivider = flag; }
    bool IsCollapsing() const override { return collapsing; }
    void SetCollapsing(bool flag) override { collapsing = flag; }
    bool IsVertical() const override { return vertical; }
    int DividerThickness() const override { return 1; }

    bool vertical;
    int32_t wanted = -1;
    bool collapsed[2] = {false, false};
    bool displayCollapsedDivider = false;
    bool collapsing = false;
};

class CPRecordingWindow : public CPWindowPeer {
public:
    // The main view gets a fixed 800 by 500 frame. It is separate from the window's own frame, so
    // SetGlobalFrame does not resize it; a test that needs another size sets it on main.
    explicit CPRecordingWindow(CPWindow& w) : window(&w), main(CPPeerFrame{0, 0, 800, 500}) {}

    void SetWindow(CPWindow* w) override { window = w; }
    CPViewPeer& GetMainView() override { return main; }
    void Show() override { visible = true; }
    bool IsVisible() const override { return visible; }
    void Center() override { ++centred; }
    bool IsZoomed() const override { return zoomed; }
    void Zoom() override { zoomed = !zoomed; }
    void SetTitle(std::string_view utf8) override { title = utf8; }
    std::string GetTitle() const override { return title; }
    Rect GetGlobalFrame() const override { return frame; }
    void SetGlobalFrame(const Rect& r) override { frame = r; }
    void SetMinSize(int16_t, int16_t) override {}
    void EnableFullScreen(bool flag) override { fullScreen = flag; }
    bool IsFullScreenEnabled() const override { return fullScreen; }
    void SetParentWindow(CPWindowPeer* p) override { parent = p; }
    void MakeWindowModal() override { ++modalRequests; }
    // Keeps the parent's address without owning it, and EndSheet sets it back to null. So
    // sheetParent tells whether a sheet is open and on which window.
    void BeginSheet(CPWindowPeer& p) override { sheetParent = &p; }
    void EndSheet() override { sheetParent = nullptr; }
    // Only sets the flag. The peer lives on and visible keeps its value, so a test can still
    // inspect a closed window.
    void Close() override { closed = true; }

    CPWindow* window;
    CPRecordingView main;
    bool visible = false;
    int centred = 0;
    bool zoomed = false;
    std::string title;
    Rect frame;
    bool fullScreen = false;
    CPWindowPeer* parent = nullptr;
    int modalRequests = 0;
    CPWindowPeer* sheetParent = nullptr;
    bool closed = false;
};

// Adds the fields that all controls share to the view part. Base must be CPControlPeer or an
// interface built on it, which lets buttons, labels and text fields reuse these methods.
template <class Base>
class CPRecordingControlT : public CPRecordingViewT<Base> {
public:
    using CPRecordingViewT<Base>::CPRecordingViewT;
    void SetCommand(CPCommandID c) override { command = c; }
    CPCommandID GetCommand() const override { return command; }
    void SetTitle(std::string_view utf8) override { title = utf8; }
    std::string GetTitle() const override { return title; }
    void SetEnabled(bool e) override { enabled = e; }
    bool IsEnabled() const override { return enabled; }
    void SetIntValue(int32_t v) override { value = v; }
    int32_t GetIntValue() const override { return value; }
    void SetFont(bool b, int size) override
    {
        bold = b;
        fontSize = size;
    }
    // Counts the request without measuring the title, so the frame stays as it was.
    void SizeToFit() override { ++sizedToFit; }
    void SetToolTip(std::string_view utf8) override { toolTip = utf8; }

    CPCommandID command = 0;
    std::string title;
    bool enabled = true;
    int32_t value = 0;
    bool bold = false;
    int fontSize = 0;
    int sizedToFit = 0;
    std::string toolTip;
};

using CPRecordingControl = CPRecordingControlT<CPControlPeer>;

class CPRecordingButton : public CPRecordingControlT<CPButtonPeer> {
public:
    using CPRecordingControlT::CPRecordingControlT;
    void SetButtonType(int t) override { type = t; }
    int GetButtonType() const override { return type; }
    void SetState(int s) override { state = s; }
    int GetState() const override { return state; }
    void SetImageName(std::string_view name) override { image = name; }
    void SetBordered(bool b) override { bordered = b; }
    void SetKeyEquivalent(std::string_view key) override { keyEquivalent = key; }
    void SetBezelStyle(int style) override { bezel = style; }

    int type = kCPMomentaryButton;
    int state = kCPPlatformOffState;
    std::string image;
    bool bordered = true;
    std::string keyEquivalent;
    int bezel = 1;
};

class CPRecordingSegments : public CPRecordingControlT<CPSegmentedPeer> {
public:
    CPRecordingSegments(const CPPeerFrame& f, uint8_t m) : CPRecordingControlT(f), mode(m) {}
    int GetSegmentCount() const override { return int(segments.size()); }
    // Call this before filling segments, because the setters below use at(), which throws
    // std::out_of_range for a segment that does not exist. Growing adds empty segments with tag 0,
    // and shrinking drops the last ones.
    void SetSegmentCount(int count) override { segments.resize(size_t(count)); }
    // Replaces the whole segment, so an earlier image and tool tip are lost. Set the tool tip
    // after the label.
    void SetLabel(int s, std::string_view utf8, CPCommandID c) override { segments.at(size_t(s)) = {std::string(utf8), "", c}; }
    // The counterpart of SetLabel: the label becomes empty and the tool tip is reset too.
    void SetImage(int s, std::string_view name, CPCommandID c) override { segments.at(size_t(s)) = {"", std::string(name), c}; }
    void SetSegmentTag(int s, CPCommandID c) override { segments.at(size_t(s)).tag = c; }
    void SetSegmentToolTip(int s, std::string_view utf8) override { segments.at(size_t(s)).tip = std::string(utf8); }
    CPCommandID GetSegmentTag(int s) const override
    {
        // Unlike the setters, a query outside the range answers 0 instead of throwing.
        return s >= 0 && s < int(segments.size()) ? segments[size_t(s)].tag : 0;
    }
    void SelectSegment(int s) override { selected = s; }
    bool ChoosesByMove() const override { return moving; }
    int GetSelectedSegment() const override { return selected; }

    struct Segment {
        std::string label;
        std::string image;
        CPCommandID tag = 0;
        std::string tip = {};
    };
    uint8_t mode;
    std::vector<Segment> segments;
    int selected = -1;
    bool moving = false;
};

class CPRecordingLabel : public CPRecordingControlT<CPStaticTextPeer> {
public:
    using CPRecordingControlT::CPRecordingControlT;
    void SetWraps(bool w) override { wraps = w; }
    // Writes the same field as SetFont but leaves bold alone.
    void SetFontSize(int size) override { fontSize = size; }
    void SetTextColor(double r, double g, double b) override { color = {r, g, b}; }
    void SetSelectable(bool s) override { selectable = s; }
    bool IsSelectable() const override { return selectable; }

    bool wraps = false;
    std::vector<double> color;
    bool selectable = false;
};

// Positions count characters, as the platform's text does; a maximum length
// cuts a text set and what is inserted past it, as the platform's field does.
class CPRecordingText : public CPRecordingControlT<CPTextPeer> {
public:
    CPRecordingText(const CPPeerFrame& f, CPTextKind k) : CPRecordingControlT(f), kind(k) {}
    void SetText(std::string_view utf8) override
    {
        // Held as UTF-32, so sizes and positions count code points: "é" as one code point fills
        // two bytes in UTF-8 but one position here.
        text = CPUTF8ToU32(utf8);
        if (maxLength >= 0 && text.size() > size_t(maxLength))
            text.resize(size_t(maxLength));
        // Leaves an empty selection after the last character, computed after the cut so that it
        // cannot lie past the end.
        start = end = int(text.size());
    }
    std::string GetText() const override { return CPU32ToUTF8(text); }
    // Replaces the selection, or inserts at the caret when start equals end, and leaves the caret
    // behind the new text.
    void InsertText(std::string_view utf8) override
    {
        std::u32string inserted = CPUTF8ToU32(utf8);
        // The characters outside the selection, which survive and use up part of the maximum
        // length.
        const size_t kept = text.size() - size_t(end - start);
        // Cuts only the new text to the room left. With a maximum of 5, "abcd" and positions 1 to
        // 3 selected, 2 characters are kept and 3 fit, so "wxyz" becomes "wxy", the text "awxyd"
        // and the caret 4. The inner max matters when nothing fits: a negative room would turn
        // into a huge size_t and lift the limit.
        if (maxLength >= 0)
            inserted.resize(std::min(inserted.size(), size_t(std::max<int>(0, maxLength - int(kept)))));
        text.replace(size_t(start), size_t(end - start), inserted);
        start = end = start + int(inserted.size());
    }
    void SetMaxLength(int length) override
    {
        maxLength = length;
        // Text already present is shortened at once. A length of -1 turns into the largest size_t
        // here, so nothing is cut and the limit is off.
        if (text.size() > size_t(length))
            text.resize(size_t(length));
        // Pulls both ends back inside the shortened text: a selection from 2 to 7 under a new
        // limit of 4 becomes 2 to 4.
        start = std::min(start, int(text.size()));
        end = std::min(end, int(text.size()));
    }
    void GetSelection(int& s, int& e) const override
    {
        s = start;
        e = end;
    }
    void SelectText(int from, int length) override
    {
        start = std::clamp(from, 0, int(text.size()));
        // The end is counted from the given start, not the clamped one: from -2 with length 5
        // selects 0 to 3 in a text of six. A negative length gives an empty selection, since the
        // end cannot fall below start.
        end = std::clamp(from + length, start, int(text.size()));
    }
    void SelectAll() override
    {
        start = 0;
        end = int(text.size());
    }

    CPTextKind kind;
    std::u32string text;
    // The methods keep 0 <= start <= end <= text.size(), and InsertText relies on it when it
    // replaces the range. A test that writes these fields directly must keep to it as well.
    int start = 0;
    int end = 0;
    int maxLength = -1;
};

// Installs itself for its lifetime and keeps the last peer of each kind.
class CPRecordingFactory : public CPPeerFactory {
public:
    // CPSetPeerFactory hands back the factory that was installed before, and the destructor puts
    // that one back. Nested factories must therefore end in reverse order, or an outer one is
    // replaced by the wrong predecessor.
    CPRecordingFactory() : fPrevious(CPSetPeerFactory(this)) {}
    ~CPRecordingFactory() override { CPSetPeerFactory(fPrevious); }

    // Custom and container views share lastView, so it points to whichever of the two was made
    // last.
    std::unique_ptr<CPViewPeer> MakeCustomView(CPView&, const CPPeerFrame& f) override { return Keep(lastView, f); }
    std::unique_ptr<CPViewPeer> MakeContainerView(CPContainerView&, const CPPeerFrame& f) override
    {
        return Keep(lastView, f);
    }
    std::unique_ptr<CPScrollerPeer> MakeScrollerView(CPScrollerView& s, const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingScroller>(s, f);
        lastScroller = peer.get();
        return peer;
    }
    std::unique_ptr<CPSplitPeer> MakeSplitView(CPSplitView&, const CPPeerFrame& f, uint8_t direction) override
    {
        auto peer = std::make_unique<CPRecordingSplit>(f, direction);
        lastSplit = peer.get();
        return peer;
    }
    std::unique_ptr<CPWindowPeer> MakeWindow(CPWindow& w, int16_t kind, uint32_t) override
    {
        auto peer = std::make_unique<CPRecordingWindow>(w);
        lastKind = kind;
        lastWindow = peer.get();
        return peer;
    }
    std::unique_ptr<CPButtonPeer> MakeButton(CPButton&, const CPPeerFrame& f, std::string_view title) override
    {
        auto peer = std::make_unique<CPRecordingButton>(f);
        peer->title = title;
        lastButton = peer.get();
        return peer;
    }
    std::unique_ptr<CPControlPeer> MakeCheckBox(CPCheckBox&, const CPPeerFrame& f, std::string_view title,
                                                bool value) override
    {
        // Check boxes and radio buttons both go through MakeToggle, so lastToggle may be either.
        return MakeToggle(f, title, value);
    }
    std::unique_ptr<CPControlPeer> MakeRadioButton(CPRadioButton&, const CPPeerFrame& f, int32_t group,
                                                   std::string_view title, bool value) override
    {
        // The group is kept on the factory because the recorded control has no field for it.
        lastGroup = group;
        return MakeToggle(f, title, value);
    }
    std::unique_ptr<CPSegmentedPeer> MakeSegmentedControl(CPSegmentedControl&, uint8_t mode, uint8_t,
                                                          const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingSegments>(f, mode);
        lastSegments = peer.get();
        return peer;
    }
    std::unique_ptr<CPStaticTextPeer> MakeStaticText(CPStaticText&, const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingLabel>(f);
        lastLabel = peer.get();
        return peer;
    }
    std::unique_ptr<CPTextPeer> MakeTextField(CPTextControl&, CPTextKind kind, const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingText>(f, kind);
        lastText = peer.get();
        return peer;
    }
    // Answers with a field that a test can change. At first it is 1440 wide and 900 - 25 = 875
    // high.
    Rect GetScreenVisibleRect() override { return screen; }
    void StopModalLoop() override { ++modalStops; }
    void SetCursor(int16_t c) override { cursor = c; }
    std::vector<std::string> GetFontFamilies() override { return families; }

    // This and the other last pointers are borrowed. The caller owns the peer, so a pointer is
    // valid only until that peer is destroyed, and the next peer of the same kind overwrites it.
    CPRecordingView* lastView = nullptr;
    CPRecordingScroller* lastScroller = nullptr;
    CPRecordingSplit* lastSplit = nullptr;
    CPRecordingWindow* lastWindow = nullptr;
    int16_t lastKind = 0;
    CPRecordingButton* lastButton = nullptr;
    CPRecordingControl* lastToggle = nullptr;
    int32_t lastGroup = 0;
    CPRecordingSegments* lastSegments = nullptr;
    CPRecordingLabel* lastLabel = nullptr;
    CPRecordingText* lastText = nullptr;
    // A main screen of 1440 x 900 with a 25-high menu bar.
    Rect screen{25, 0, 900, 1440};
    int modalStops = 0;
    int16_t cursor = 0;
    std::vector<std::string> families;

protected:
    // The factory this one stands in for while it lives.
    CPPeerFactory* GetPrevious() const { return fPrevious; }

private:
    // Takes the pointer field by reference, so the new view's address is written straight into the
    // member that the caller names.
    std::unique_ptr<CPViewPeer> Keep(CPRecordingView*& last, const CPPeerFrame& f)
    {
        auto peer = std::make_unique<CPRecordingView>(f);
        last = peer.get();
        return peer;
    }
    std::unique_ptr<CPControlPeer> MakeToggle(const CPPeerFrame& f, std::string_view title, bool value)
    {
        auto peer = std::make_unique<CPRecordingControl>(f);
        peer->title = title;
        // The bool is stored as a number, so GetIntValue gives 1 for a control made switched on
        // and 0 otherwise.
        peer->value = value;
        lastToggle = peer.get();
        return peer;
    }

    CPPeerFactory* fPrevious;
};

// A command handler that records what reaches it and answers as told.
class CPRecordingSupervisor : public CPCommandHandler {
public:
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        // Noted before the test on handles, so a question that is turned down is listed too.
        asked.push_back(command);
        // On refusal enabled and marked keep whatever the caller put in them.
        if (!handles)
            return false;
        enabled = answerEnabled;
        marked = answerMarked;
        return true;
    }
    bool DoCommand(CPCommandID command) override
    {
        // Noted before a possible throw, so a command that fails still appears in done.
        done.push_back(command);
        if (throwNext) {
            // Cleared before throwing, so exactly one command fails and the next one succeeds
            // unless the test sets the flag again.
            throwNext = false;
            throw CPErrorCode(-1);
        }
        return true;
    }

    std::vector<CPCommandID> asked;
    std::vector<CPCommandID> done;
    bool handles = true;
    bool answerEnabled = true;
    bool answerMarked = false;
    bool throwNext = false;
};

// A window's owner that takes every key and keeps its character.
class CPKeyRecordingOwner : public CPWindowOwner {
public:
    bool HandleKey(const CPKeyEvent& event) override
    {
        keys.push_back(event.charCode);
        return true;
    }
    std::vector<int16_t> keys;
};
