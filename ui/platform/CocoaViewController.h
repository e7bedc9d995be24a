// The controller base of every pane peer on Qt, the custom view that turns
// Qt's events into portable calls, and the container view.
#pragma once

#include "ui/CPPeerFactory.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtAccessibleGrid.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CPDrawnControls;
class CPDrawnGrid;
class CPPane;
class CPView;

// The widget work shared by all peers. The widget is owned: it goes when
// the peer goes (or with its parent widget, which the peer then notices).
class CocoaViewController {
public:
    explicit CocoaViewController(QWidget* widget);
    virtual ~CocoaViewController();
    CocoaViewController(const CocoaViewController&) = delete;
    CocoaViewController& operator=(const CocoaViewController&) = delete;

    // The peer of a widget of the toolkit, or null.
    static CocoaViewController* Of(const QWidget* widget);

    QWidget* view() const { return fWidget; }
    CPPane* cp_pane() const { return fPane; }
    virtual void SetPane(CPPane* pane);
    // Where the widgets of child panes go.
    virtual QWidget* ContentWidget() const { return fWidget; }
    // The widget was given a parent.
    virtual void ParentChanged() {}

    void AddSubview(CPViewPeer& child);
    void RemoveFromSuperview();
    Rect GetFrame() const;
    void SetFrame(const Rect& frame);
    Rect GetBounds() const;
    void SetBoundsOrigin(int16_t h, int16_t v);
    Point GetBoundsOrigin() const { return fBoundsOrigin; }
    Rect GetVisibleRect() const;
    void SetAutoresizeMask(uint32_t mask);
    uint32_t GetAutoresizeMask() const { return fMask; }
    void SetHidden(bool hidden);
    bool IsHidden() const { return fHidden; }
    bool IsFirstResponder() const;
    // The application's focus widget is the view or one inside it.
    bool HoldsFocus() const;
    void Invalidate();
    void InvalidateRect(const Rect& r);
    void StartTimer();
    void StopTimer();
    void CursorChanged();
    Point GetMouseLocation() const;
    bool IsDarkMode() const;
    void SetHandleMouseDown(bool flag) { fHandleMouseDown = flag; }
    bool HandlesMouseDown() const { return fHandleMouseDown; }
    bool CacheImage();
    void ReleaseCachedImage() { fCachedImage = QPixmap(); }
    const QPixmap& CachedImage() const { return fCachedImage; }
    void FocusFirstControl();
    void TakeFocus();
    void FocusFirstAnswer();
    void NameFieldsByLabels();
    void TabInDrawnOrder();
    void SetReaderTitle(std::string_view utf8);
    // What bursts outside the paint event drew, shown over the view's own
    // drawing until the view is invalidated or resized.
    const QImage& DrawnImage() const { return fDrawnImage; }
    void SetDrawnImage(const QImage& image);

    // The widget's size changed (from the peer or from Qt): the children that
    // follow it move, and the pane hears of it.
    void SizeChanged(QSize newSize);

private:
    QPointer<QWidget> fWidget;
    CPPane* fPane = nullptr;
    Point fBoundsOrigin;
    uint32_t fMask = 0;
    bool fHidden = false;
    bool fHandleMouseDown = false;
    QSize fLastSize;
    QTimer* fTimer = nullptr;
    QPixmap fCachedImage;
    QImage fDrawnImage;
};

// Gives a peer interface its widget work.
template <class Interface>
class CocoaViewControllerT : public Interface, public CocoaViewController {
public:
    using CocoaViewController::CocoaViewController;

    void SetPane(CPPane* pane) override { CocoaViewController::SetPane(pane); }
    void AddSubview(CPViewPeer& child) override { CocoaViewController::AddSubview(child); }
    void RemoveFromSuperview() override { CocoaViewController::RemoveFromSuperview(); }
    Rect GetFrame() const override { return CocoaViewController::GetFrame(); }
    void SetFrame(const Rect& frame) override { CocoaViewController::SetFrame(frame); }
    Rect GetBounds() const override { return CocoaViewController::GetBounds(); }
    void SetBoundsOrigin(int16_t h, int16_t v) override { CocoaViewController::SetBoundsOrigin(h, v); }
    Rect GetVisibleRect() const override { return CocoaViewController::GetVisibleRect(); }
    void SetAutoresizeMask(uint32_t mask) override { CocoaViewController::SetAutoresizeMask(mask); }
    uint32_t GetAutoresizeMask() const override { return CocoaViewController::GetAutoresizeMask(); }
    void SetHidden(bool hidden) override { CocoaViewController::SetHidden(hidden); }
    bool IsHidden() const override { return CocoaViewController::IsHidden(); }
    bool IsFirstResponder() const override { return CocoaViewController::IsFirstResponder(); }
    bool HoldsFocus() const override { return CocoaViewController::HoldsFocus(); }
    void Invalidate() override { CocoaViewController::Invalidate(); }
    void InvalidateRect(const Rect& r) override { CocoaViewController::InvalidateRect(r); }
    void StartTimer() override { CocoaViewController::StartTimer(); }
    void StopTimer() override { CocoaViewController::StopTimer(); }
    void CursorChanged() override { CocoaViewController::CursorChanged(); }
    Point GetMouseLocation() const override { return CocoaViewController::GetMouseLocation(); }
    bool IsDarkMode() const override { return CocoaViewController::IsDarkMode(); }
    void SetHandleMouseDown(bool flag) override { CocoaViewController::SetHandleMouseDown(flag); }
    bool CacheImage() override { return CocoaViewController::CacheImage(); }
    void ReleaseCachedImage() override { CocoaViewController::ReleaseCachedImage(); }
    void FocusFirstControl() override { CocoaViewController::FocusFirstControl(); }
    void TakeFocus() override { CocoaViewController::TakeFocus(); }
    void FocusFirstAnswer() override { CocoaViewController::FocusFirstAnswer(); }
    void NameFieldsByLabels() override { CocoaViewController::NameFieldsByLabels(); }
    void TabInDrawnOrder() override { CocoaViewController::TabInDrawnOrder(); }
    void SetReaderTitle(std::string_view utf8) override { CocoaViewController::SetReaderTitle(utf8); }
};

class CocoaCustomViewController;

// A flipped widget that draws through its portable view and hands it clicks
// and keys. Without a portable view it draws nothing, ignores clicks and
// passes keys on (windows use one as their main view). The controls a portable
// view draws itself (CPDrawnControls) are stops of Tab inside it, and a grid it
// draws (CPDrawnGrid) reads as a table whose cell the keys are on is focused.
class CocoaCustomView : public QWidget, public CPQtDrawnTexts, public CPQtGridTexts {
public:
    explicit CocoaCustomView(CocoaCustomViewController* controller);
    CocoaCustomViewController* controller() const { return fController; }
    void setController(CocoaCustomViewController* controller) { fController = controller; }
    // What its portable view draws, for screen readers.
    QString DrawnTexts() const override;
    bool OpensMenu() const override;
    void OpenMenu() override;
    int DrawnControlCount() const override;
    CPQtDrawnControl DrawnControlAt(int index) const override;
    int KeysControl() const override;
    void PressDrawnControl(int index) override;
    // The portable view's grid, from 0.
    int GridRows() const override;
    int GridColumns() const override;
    QString CellText(int row, int column) const override;
    QString RowTitle(int row) const override;
    QString ColumnTitle(int column) const override;
    QRect CellRect(int row, int column) const override;
    bool CurrentCell(int& row, int& column) const override;
    bool CellSelected(int row, int column) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The menu key goes to the portable view as Shift+F10 does.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab goes through the controls the portable view draws before it leaves the view.
    bool focusNextPrevChild(bool next) override;

private:
    void Press(QMouseEvent* event, int16_t clickCount);
    void UpdateFocusPolicy();
    Point ViewPoint(const QMouseEvent* event) const;
    CPView* PortableView() const;
    // The portable view's mix-ins, null for a view without them (or one being destroyed).
    CPDrawnControls* Controls() const;
    const CPDrawnGrid* Grid() const;
    // The keys moved to another of the controls or cells drawn: drawn and told.
    void KeysMoved();

    CocoaCustomViewController* fController;
};

class CocoaCustomViewController : public CocoaViewControllerT<CPViewPeer> {
public:
    // view may be null: such a view draws nothing of its own.
    CocoaCustomViewController(CPView* view, const CPPeerFrame& frame);
    ~CocoaCustomViewController() override;
    void SetPane(CPPane* pane) override;
    CPView* cp_view() const { return fView; }

protected:
    CocoaCustomViewController(CPView* view, CocoaCustomView* widget, const CPPeerFrame& frame);

private:
    CPView* fView;
};

// Only holds children; draws the pane's snapshot while there is one.
class CocoaContainerView : public CocoaCustomView {
public:
    using CocoaCustomView::CocoaCustomView;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CocoaContainerViewController : public CocoaCustomViewController {
public:
    explicit CocoaContainerViewController(const CPPeerFrame& frame);
};

// The geometry of a peer frame; -1 sizes stay for the container to resolve.
QRect CPQtRect(const CPPeerFrame& frame);
