// The control peers: push buttons, check boxes, radio buttons, segmented
// controls, labels and the one-line, password and multi-line fields. Each
// owns its Qt control, keeps the command number and calls the portable
// control when the user acts.
#pragma once

#include "ui/platform/CocoaViewController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

class CPButton;
class CPCheckBox;
class CPRadioButton;
class CPSegmentedControl;
class CPStaticText;
class CPTextControl;

// What every control peer shares: the command and the text, state and font
// of the Qt control.
template <class Interface>
class CocoaControlControllerT : public CocoaViewControllerT<Interface> {
public:
    explicit CocoaControlControllerT(QWidget* control) : CocoaViewControllerT<Interface>(control) {}

    void SetCommand(CPCommandID command) override { fCommand = command; }
    CPCommandID GetCommand() const override { return fCommand; }
    // A frame from the layout (a container's AddPane, a resize) keeps the
    // title whole, as SetTitle and SetFont do: a title given by the
    // constructor is not measured before.
    void SetFrame(const Rect& frame) override
    {
        CocoaViewController::SetFrame(frame);
        WidenToTitle();
    }
    void SetTitle(std::string_view utf8) override;
    std::string GetTitle() const override;
    void SetEnabled(bool enabled) override
    {
        if (QWidget* w = this->view())
            w->setEnabled(enabled);
    }
    bool IsEnabled() const override { return this->view() && this->view()->isEnabled(); }
    void SetIntValue(int32_t value) override;
    int32_t GetIntValue() const override;
    void SetFont(bool bold, int size) override;
    void SizeToFit() override;
    void SetToolTip(std::string_view utf8) override;

protected:
    // A check box, radio button, push button or one-line text whose title is a little
    // wider than the frame it was given (the desktop's font is wider than the
    // one the layout was made for) widens to show it whole.
    void WidenToTitle();

private:
    CPCommandID fCommand = 0;
};

class CocoaButtonController : public CocoaControlControllerT<CPButtonPeer> {
public:
    CocoaButtonController(CPButton& button, const CPPeerFrame& frame, std::string_view title);
    void SetPane(CPPane* pane) override;
    void SetButtonType(int type) override;
    int GetButtonType() const override { return fType; }
    void SetState(int state) override;
    int GetState() const override;
    void SetImageName(std::string_view name) override;
    void SetBordered(bool bordered) override;
    void SetKeyEquivalent(std::string_view key) override;
    void SetBezelStyle(int) override {}

    QPushButton* button() const { return static_cast<QPushButton*>(view()); }

private:
    CPButton* fButton;
    int fType = kCPMomentaryButton;
    // A push button shows no mixed state: the peer remembers it.
    bool fMixed = false;
};

class CocoaCheckBoxController : public CocoaControlControllerT<CPControlPeer> {
public:
    CocoaCheckBoxController(CPCheckBox& box, const CPPeerFrame& frame, std::string_view title, bool value);
    void SetPane(CPPane* pane) override;

private:
    CPCheckBox* fCheckBox;
};

// Joins the exclusive set of its parent and group once it has a parent.
class CocoaRadioButtonController : public CocoaControlControllerT<CPControlPeer> {
public:
    CocoaRadioButtonController(CPRadioButton& button, const CPPeerFrame& frame, int32_t group, std::string_view title,
                               bool value);
    void SetPane(CPPane* pane) override;
    void ParentChanged() override;

private:
    CPRadioButton* fRadioButton;
    int32_t fGroup;
};

// One segment of the top-of-view style: drawn from the application's pictures, the pushed
// ones for the selected segment, its title in white bold Helvetica of 13 points.
class CocoaTopOfViewSegmentedControlCell : public QToolButton {
public:
    explicit CocoaTopOfViewSegmentedControlCell(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Segments are tool buttons in a row; the commands are their tags.
class CocoaSegmentedControlController : public CocoaControlControllerT<CPSegmentedPeer> {
public:
    CocoaSegmentedControlController(CPSegmentedControl& control, uint8_t selectionMode, uint8_t style,
                                    const CPPeerFrame& frame);
    void SetPane(CPPane* pane) override;
    int GetSegmentCount() const override;
    void SetSegmentCount(int count) override;
    void SetLabel(int segment, std::string_view utf8, CPCommandID command) override;
    void SetImage(int segment, std::string_view name, CPCommandID command) override;
    void SetSegmentToolTip(int segment, std::string_view utf8) override;
    void SetSegmentTag(int segment, CPCommandID command) override;
    CPCommandID GetSegmentTag(int segment) const override;
    void SelectSegment(int segment) override;
    int GetSelectedSegment() const override;
    bool ChoosesByMove() const override { return fMoving; }
    void SizeToFit() override;

private:
    QAbstractButton* Segment(int segment) const;
    void Clicked(int segment);
    // A bar of segments above displays: one segment chosen, the arrows moving the choice.
    bool IsBar() const;
    void KeepOneTabStop();

    CPSegmentedControl* fSegmentedControl;
    uint8_t fMode;
    uint8_t fStyle;
    QButtonGroup* fGroup;
    QObject* fArrows = nullptr;
    bool fMoving = false;
    int fSelected = -1;
};

// A wrapping label keeps its width and grows to the height its text takes in
// the desktop's font; the portable frame follows.
class CocoaStaticTextController : public CocoaControlControllerT<CPStaticTextPeer> {
public:
    explicit CocoaStaticTextController(const CPPeerFrame& frame);
    void SetTitle(std::string_view utf8) override;
    void SetFont(bool bold, int size) override;
    void SetWraps(bool wraps) override;
    void SetFontSize(int size) override;
    void SetTextColor(double red, double green, double blue) override;
    void SetSelectable(bool selectable) override;
    bool IsSelectable() const override;

    QLabel* staticText() const { return static_cast<QLabel*>(view()); }

private:
    void FitWrappedText();
};

// The one-line and password fields.
class CocoaTextFieldController : public CocoaControlControllerT<CPTextPeer> {
public:
    CocoaTextFieldController(CPTextControl& field, bool secure, const CPPeerFrame& frame);
    void SetPane(CPPane* pane) override;
    void SetText(std::string_view utf8) override;
    std::string GetText() const override;
    void InsertText(std::string_view utf8) override;
    void GetSelection(int& start, int& end) const override;
    void SelectText(int from, int length) override;
    void SelectAll() override;
    void SetMaxLength(int length) override;

    QLineEdit* textField() const { return static_cast<QLineEdit*>(view()); }
    CPTextControl* cp_textField() const { return fField; }

private:
    CPTextControl* fField;
};

// The multi-line field: it tells the portable field the text as it was
// before each change. Its line ends are CR on the portable side.
class CocoaEditFieldController : public CocoaControlControllerT<CPTextPeer> {
public:
    CocoaEditFieldController(CPTextControl& field, const CPPeerFrame& frame);
    void SetPane(CPPane* pane) override;
    void SetText(std::string_view utf8) override;
    std::string GetText() const override;
    void InsertText(std::string_view utf8) override;
    void GetSelection(int& start, int& end) const override;
    void SelectText(int from, int length) override;
    void SelectAll() override;

    QPlainTextEdit* editField() const { return static_cast<QPlainTextEdit*>(view()); }
    CPTextControl* cp_editField() const { return fField; }

private:
    CPTextControl* fField;
};
