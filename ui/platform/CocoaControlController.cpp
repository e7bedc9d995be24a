/*
 * Wraps Qt buttons, segment rows, labels and text fields as peers of portable controls, passing
 * settings down to the widgets and user actions back up. The shared template handles title, value,
 * font and size by asking the widget for its Qt class, and the concrete controllers add what their
 * own widget needs. Where a control reports to a portable object, it does so through a pointer
 * kept by the controller, and for text also by the widget, with the call made inside CPQtGuard.
 * SetPane with null clears those pointers, after which the widget's events no longer reach the
 * portable object.
 */
#include "ui/platform/CocoaControlController.h"

#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtCutTitle.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CPQtPlainTextEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <string>

namespace {

// A button shown by its picture alone ("+", delete, edit, sort, mail) reads to a
// screen reader by its tool tip, its only words; a titled one by its title.
void NameForReaders(QWidget* w)
{
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button)
        return;
    // With a null name Qt falls back to the button's own text. Title and tool tip can be set in
    // either order, so this has to run after a change of either.
    button->setAccessibleName(button->text().isEmpty() ? button->toolTip() : QString());
}
const char* const kTagProperty = "qlmTag";

// Undoes the doubling done by SetTextOf, so a button storing "Save && Quit" gives back "Save &
// Quit". A null widget, or one of another class, gives an empty string.
QString TextOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    return {};
}

void SetTextOf(QWidget* widget, const QString& text)
{
    // In a button's text a single ampersand marks the next letter as a shortcut and is not drawn,
    // so "A & B" is stored as "A && B".
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(text);
        // setText leaves the cursor at the end, which would scroll a long text to its tail.
        CPQtShowFromStart(*line);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        edit->setPlainText(text);
}

// A line edit that tells its peer when it takes the focus and when it loses it.
class CocoaTextField : public QLineEdit {
public:
    // Set by the controller and cleared again in its SetPane. While it is null, focus and keys get
    // only Qt's own handling.
    CPTextControl* fField = nullptr;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (CPTextControl* field = fField)
            CPQtGuard([field] { field->FocusedFromPeer(); });
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        // The base class can emit editingFinished here, so an edit still open is ended before the
        // field hears that the focus is lost.
        QLineEdit::focusOutEvent(event);
        if (CPTextControl* field = fField)
            CPQtGuard([field] { field->FocusLostFromPeer(); });
        CPQtShowFromStart(*this, event->reason());
    }
    // Each typed key is offered to the portable field, which may keep it out.
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const bool navigation = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
                                key == Qt::Key_Enter || key == Qt::Key_Escape;
        const bool command = event->modifiers() & Qt::ControlModifier;
        const int16_t code = CPQtKeyCode(*event);
        // Only codes from 1 to 255 are offered. Tab, Return, Enter, Escape and keys with the
        // control modifier go straight to Qt, so the field cannot block leaving, confirming or a
        // shortcut.
        if (CPTextControl* field = fField; field && !navigation && !command && code > 0 && code < 256) {
            bool accepted = true;
            const uint16_t modifiers = CPQtModifiers(event->modifiers());
            CPQtGuard([&] { accepted = field->KeyFromPeer(modifiers, static_cast<unsigned char>(code)); });
            if (!accepted) {
                // Qt's line edit does not see the key, so no character goes in, and the accepted
                // event does not travel on to the parent widget.
                event->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }
};

// A plain text editor that tells its peer the text before each change.
class CocoaEditField : public CPQtPlainTextEdit {
public:
    CPTextControl* fField = nullptr;

    // The editor separates lines with \n and the portable field with \r, so the text "a\nb" is
    // reported as "a\rb". It has to run before the base class handles the key, or the field would
    // get the text after the change.
    void TellBefore()
    {
        if (CPTextControl* field = fField) {
            QString text = toPlainText();
            text.replace(u'\n', u'\r');
            const std::string utf8 = CPQtToUTF8(text);
            CPQtGuard([&] { field->TextChangedFromPeer(utf8); });
        }
    }

protected:
    void WillPaste() override { TellBefore(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        // A paste tells before it changes the text, when it does.
        const bool command = event->modifiers() & Qt::ControlModifier;
        // With the control modifier only X counts, since a cut removes text. Without it a key
        // counts when it produces text, which leaves out the arrows.
        const bool edits = command ? event->key() == Qt::Key_X : !event->text().isEmpty();
        if (edits && !isReadOnly())
            TellBefore();
        CPQtPlainTextEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        CPQtPlainTextEdit::focusInEvent(event);
        if (CPTextControl* field = fField)
            CPQtGuard([field] { field->FocusedFromPeer(); });
    }
};

// Returns the widget it has placed, so that a constructor can create, place and hand it to the
// base class within its initialiser list.
template <class W>
W* Placed(W* widget, const CPPeerFrame& frame)
{
    widget->setGeometry(CPQtRect(frame));
    return widget;
}
} // namespace

// ---- Shared control work

template <class Interface>
void CocoaControlControllerT<Interface>::SetTitle(std::string_view utf8)
{
    if (QWidget* w = this->view()) {
        SetTextOf(w, CPQtFromUTF8(utf8));
        NameForReaders(w);
    }
    WidenToTitle();
}

// Widens the widget to its size hint when the title narrowly misses fitting. It does not shrink it
// or touch the height, and it must run after a change of text or font, as both alter the hint.
template <class Interface>
void CocoaControlControllerT<Interface>::WidenToTitle()
{
    QWidget* w = this->view();
    auto* label = qobject_cast<QLabel*>(w);
    // Line edits and editors scroll their text, and a label that wraps grows in height through
    // FitWrappedText, so none of these is widened.
    if (!w || !(qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QPushButton*>(w) ||
                qobject_cast<QComboBox*>(w) ||
                (label && !label->wordWrap())))
        return;
    // A text much longer than its frame was meant to wrap; a button's title never
    // wraps, and a picture button's title beside its picture may take twice its frame.
    const int needed = w->sizeHint().width();
    // At a width of 100 a label may grow to 150 and a button to 200. A hint of 160 therefore
    // leaves the label at 100 but widens the button to 160.
    const int most = label ? w->width() * 3 / 2 : w->width() * 2;
    if (needed <= w->width() || w->width() == 0 || needed > most)
        return;
    w->resize(needed, w->height());
    this->SizeChanged(w->size());
}

template <class Interface>
std::string CocoaControlControllerT<Interface>::GetTitle() const
{
    return CPQtToUTF8(TextOf(this->view()));
}

template <class Interface>
void CocoaControlControllerT<Interface>::SetIntValue(int32_t value)
{
    QWidget* w = this->view();
    // Any value but 0 checks the button. Qt ignores setChecked on a button that is not checkable,
    // such as a momentary push button.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setChecked(value != 0);
    else if (w)
        SetTextOf(w, QString::number(value));
}

template <class Interface>
int32_t CocoaControlControllerT<Interface>::GetIntValue() const
{
    const QWidget* w = this->view();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isChecked() ? 1 : 0;
    // Text that is not a whole number reads as 0: " 42 " gives 42, while "4a" and an empty field
    // give 0.
    return TextOf(w).trimmed().toInt();
}

template <class Interface>
void CocoaControlControllerT<Interface>::SetFont(bool bold, int size)
{
    QWidget* w = this->view();
    if (!w)
        return;
    // Starting from the application's font, not the widget's own, keeps an earlier size or weight
    // from carrying over. A size of 0 or less leaves the application's size.
    QFont font = QApplication::font();
    // A pixel a point, as the views draw their text: the layouts were made for it.
    if (size > 0)
        font.setPixelSize(size);
    font.setBold(bold);
    w->setFont(font);
    WidenToTitle();
}

template <class Interface>
void CocoaControlControllerT<Interface>::SizeToFit()
{
    if (QWidget* w = this->view()) {
        w->adjustSize();
        this->SizeChanged(w->size());
    }
}

template <class Interface>
void CocoaControlControllerT<Interface>::SetToolTip(std::string_view utf8)
{
    if (QWidget* w = this->view()) {
        w->setToolTip(CPQtFromUTF8(utf8));
        NameForReaders(w);
    }
}

// The template's methods are defined in this source file, so each interface has to be instantiated
// here for other sources to link against it. A new peer interface needs its own line.
template class CocoaControlControllerT<CPControlPeer>;
template class CocoaControlControllerT<CPButtonPeer>;
template class CocoaControlControllerT<CPSegmentedPeer>;
template class CocoaControlControllerT<CPStaticTextPeer>;
template class CocoaControlControllerT<CPTextPeer>;
template class CocoaControlControllerT<CPPopUpPeer>;

// ---- Buttons

CocoaButtonController::CocoaButtonController(CPButton& button, const CPPeerFrame& frame, std::string_view title)
    : CocoaControlControllerT(Placed(new CPQtPushButton, frame)), fButton(&button)
{
    QPushButton* push = this->button();
    push->setText(CPQtTitle(title));
    // In a dialog Qt makes push buttons auto-default, so one with the focus would become the
    // default button. SetKeyEquivalent decides that instead.
    push->setAutoDefault(false);
    CPQtPressedByReturn(*push);
    // Qt emits clicked for the user's press or a call of click(), not for setChecked, so SetState
    // does not send an action back to the portable button.
    QObject::connect(push, &QPushButton::clicked, push, [this] {
        // Qt has already toggled the checked flag by now, and GetState reads that flag only once
        // the mixed state is gone.
        fMixed = false;
        if (CPButton* portable = fButton)
            CPQtGuard([portable] { portable->ActionFromPeer(); });
    });
}

void CocoaButtonController::SetPane(CPPane* pane)
{
    CocoaControlControllerT::SetPane(pane);
    if (!pane)
        fButton = nullptr;
}

void CocoaButtonController::SetButtonType(int type)
{
    fType = type;
    // A checkable momentary button would stay down after a click. The type has to be set before an
    // on state, because setChecked has no effect until the button is checkable, and switching that
    // off clears the check.
    if (QPushButton* push = button())
        push->setCheckable(type != kCPMomentaryButton);
}

void CocoaButtonController::SetState(int state)
{
    QPushButton* push = button();
    if (!push)
        return;
    // A push button knows only on and off, so the mixed state is kept beside it while the widget
    // itself is unchecked.
    fMixed = state == kCPPlatformMixedState;
    push->setChecked(state == kCPPlatformOnState);
}

int CocoaButtonController::GetState() const
{
    // Asked first, because the widget alone would read as off while the state is mixed.
    if (fMixed)
        return kCPPlatformMixedState;
    return button() && button()->isChecked() ? kCPPlatformOnState : kCPPlatformOffState;
}

void CocoaButtonController::SetImageName(std::string_view name)
{
    QPushButton* push = button();
    if (!push)
        return;
    push->setIcon(CPQtImageNamed(name));
    // As a toolbar's, so that a field's commands stay the field's.
    CPQtKeepFocusOnClick(*push);
}

void CocoaButtonController::SetBordered(bool bordered)
{
    if (QPushButton* push = button())
        push->setFlat(!bordered);
}

void CocoaButtonController::SetKeyEquivalent(std::string_view key)
{
    QPushButton* push = button();
    if (!push)
        return;
    push->setProperty("qlmKey", CPQtFromUTF8(key));
    // Return makes this the default button of its window. Any other key, an empty one included,
    // takes that role away and is only kept in the property.
    push->setDefault(key == "\r");
}

CocoaCheckBoxController::CocoaCheckBoxController(CPCheckBox& box, const CPPeerFrame& frame, std::string_view title,
                                                 bool value)
    : CocoaControlControllerT(Placed(new CPQtCheckBox, frame)), fCheckBox(&box)
{
    auto* check = static_cast<QCheckBox*>(view());
    check->setText(CPQtTitle(title));
    check->setChecked(value);
    // The frame gives only the position. The size comes from the title and the indicator, so it is
    // reported again after the change.
    check->adjustSize();
    SizeChanged(check->size());
    QObject::connect(check, &QCheckBox::clicked, check, [this] {
        if (CPCheckBox* portable = fCheckBox)
            CPQtGuard([portable] { portable->ActionFromPeer(); });
    });
}

void CocoaCheckBoxController::SetPane(CPPane* pane)
{
    CocoaControlControllerT::SetPane(pane);
    if (!pane)
        fCheckBox = nullptr;
}

CocoaRadioButtonController::CocoaRadioButtonController(CPRadioButton& button, const CPPeerFrame& frame,
                                                       int32_t group, std::string_view title, bool value)
    : CocoaControlControllerT(Placed(new CPQtRadioButton, frame)), fRadioButton(&button), fGroup(group)
{
    auto* radio = static_cast<QRadioButton*>(view());
    // Left on, Qt would treat all radio buttons of one parent as a single group, and two groups in
    // the same pane would clear each other. ParentChanged adds the grouping back by set.
    radio->setAutoExclusive(false);
    // The program keeps the groups, so Qt would read it as a check box.
    CPQtMarkAsChoice(*radio);
    radio->setText(CPQtTitle(title));
    radio->setChecked(value);
    radio->adjustSize();
    SizeChanged(radio->size());
    QObject::connect(radio, &QRadioButton::clicked, radio, [this] {
        if (CPRadioButton* portable = fRadioButton)
            CPQtGuard([portable] { portable->ActionFromPeer(); });
    });
}

void CocoaRadioButtonController::SetPane(CPPane* pane)
{
    CocoaControlControllerT::SetPane(pane);
    if (!pane)
        fRadioButton = nullptr;
}

// Radio buttons with the same parent and the same set share one QButtonGroup, which makes them
// exclusive. The first to arrive creates it and later ones find it by name, so this must run
// whenever the button gets a new parent. Without a parent nothing changes, and the former group
// stays.
void CocoaRadioButtonController::ParentChanged()
{
    auto* radio = static_cast<QRadioButton*>(view());
    QWidget* parent = radio ? radio->parentWidget() : nullptr;
    if (!parent)
        return;
    // Otherwise this button and those left under a former parent could still clear each other.
    if (QButtonGroup* old = radio->group())
        old->removeButton(radio);
    const QString name = QStringLiteral("qlmRadioSet%1").arg(CPRadioGroupSet(fGroup));
    // A search limited to direct children keeps a group of the same name in a nested pane from
    // being picked up.
    auto* set = parent->findChild<QButtonGroup*>(name, Qt::FindDirectChildrenOnly);
    if (!set) {
        // Owned by the parent, so it stays for later buttons even when its last one has left.
        set = new QButtonGroup(parent);
        set->setObjectName(name);
        set->setExclusive(true);
    }
    set->addButton(radio);
}

// ---- Segmented controls

namespace {
// A picture of the application by its name, kept once read.
const QPixmap& SegmentPicture(const char* name)
{
    // Adding to a std::map does not move its other entries, so a returned reference stays valid
    // through later calls. A name without a picture is kept too, as a null pixmap, and is not
    // looked up again.
    static std::map<std::string, QPixmap> pictures;
    auto found = pictures.find(name);
    if (found == pictures.end())
        found = pictures.emplace(name, QPixmap(QStringLiteral(":/images/") + QString::fromLatin1(name))).first;
    return found->second;
}
// Widths in pixels of a segment's side edges and of the arrow strip on a pushed one. The minimum
// width, the painting and the room for the title are all worked out from these two.
constexpr int kSegmentEdge = 2;
constexpr int kSegmentArrow = 14;

// The arrows on a segment of one chosen choose the segment beside it, the keys going with them, as among the tabs of
// a bar.
class SegmentArrows : public QObject {
public:
    // The group owns this filter. The flag belongs to the controller and is held by reference, so
    // it must exist for as long as keys can arrive.
    SegmentArrows(QButtonGroup& group, bool& moving) : QObject(&group), fGroup(group), fMoving(moving) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up;
        // The keypad flag is ignored because some platforms set it on ordinary arrow keys. With
        // Shift, Control or another modifier the key goes on to Qt.
        if ((!back && key->key() != Qt::Key_Right && key->key() != Qt::Key_Down) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        const int at = fGroup.id(qobject_cast<QAbstractButton*>(watched));
        // Skips disabled and hidden segments and stops at the ends without wrapping round. In a
        // row of 0 to 3 with 2 disabled, Right on 1 lands on 3. This relies on the ids running
        // without gaps, and a button outside the group has id -1, which ends the loop at once.
        for (int next = at + (back ? -1 : 1); at >= 0 && fGroup.button(next); next += back ? -1 : 1) {
            QAbstractButton* segment = fGroup.button(next);
            if (!segment->isEnabled() || segment->isHidden())
                continue;
            // The keys first: the segment's display, shown at once, leaves them on the bar.
            segment->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            if (!segment->isChecked()) {
                // click() runs Clicked and the portable action before it returns, so the flag is
                // set for just that time and a press by mouse finds it false.
                fMoving = true;
                segment->click();
                fMoving = false;
            }
            break;
        }
        // Taken even when there was no segment to go to, so that Qt's own arrow handling for
        // buttons does not move the focus.
        return true;
    }

private:
    QButtonGroup& fGroup;
    bool& fMoving;
};
} // namespace

CocoaTopOfViewSegmentedControlCell::CocoaTopOfViewSegmentedControlCell(QWidget* parent) : QToolButton(parent)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);
    // Tells Qt not to clear the background first, so paintEvent has to cover the whole rectangle
    // in both states.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A row narrower than its titles gives up width from each; the titles are then shortened with an ellipsis.
    setMinimumWidth(kSegmentArrow + 2 * kSegmentEdge + QFontMetrics(font).horizontalAdvance(QStringLiteral("M…")));
}

void CocoaTopOfViewSegmentedControlCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    if (isChecked()) {
        painter.drawPixmap(r, SegmentPicture("topOfViewSegmentedControl_pushed.png"));
        // QRect::right() is the last pixel inside, hence the + 1. In a segment 100 wide starting
        // at 0, the arrow begins at 99 + 1 - 14 = 86 and ends flush with the edge.
        painter.drawPixmap(QRect(r.right() + 1 - kSegmentArrow, r.top(), kSegmentArrow, r.height()),
                           SegmentPicture("topOfViewSegmentedControl_pushedarrow.png"));
    } else {
        // The stretched background goes first, as the two edge strips are painted over it.
        painter.drawPixmap(r, SegmentPicture("topOfViewSegmentedControl_back.png"));
        painter.drawPixmap(QRect(r.left(), r.top(), kSegmentEdge, r.height()),
                           SegmentPicture("topOfViewSegmentedControl_left.png"));
        painter.drawPixmap(QRect(r.right() + 1 - kSegmentEdge, r.top(), kSegmentEdge, r.height()),
                           SegmentPicture("topOfViewSegmentedControl_right.png"));
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    // A title wider than its segment ends in an ellipsis, its start kept; a reader reads it whole.
    const QRect room = r.adjusted(kSegmentEdge, 0, -(isChecked() ? kSegmentArrow : kSegmentEdge), 0);
    // A title that fits the full width is centred over all of it. Only a longer one is trimmed and
    // cut to the narrower room, which is 100 - 2 - 14 = 84 pixels in a checked segment 100 wide.
    const QString title = fontMetrics().horizontalAdvance(text()) <= r.width()
                              ? text()
                              : fontMetrics().elidedText(text().trimmed(), Qt::ElideRight, room.width());
    painter.drawText((title == text() ? r : room).translated(0, 1), Qt::AlignCenter, title);
}

CocoaSegmentedControlController::CocoaSegmentedControlController(CPSegmentedControl& control, uint8_t selectionMode,
                                                                 uint8_t style, const CPPeerFrame& frame)
    : CocoaControlControllerT(Placed(new QWidget, frame)), fSegmentedControl(&control), fMode(selectionMode),
      fStyle(style)
{
    QWidget* row = view();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fGroup = new QButtonGroup(row);
    // In the momentary and select-any modes the group must not uncheck other segments.
    // GetSelectedSegment also looks at this setting to choose where its answer comes from.
    fGroup->setExclusive(fMode != kCPSegmentsMomentary && fMode != kCPSegmentsSelectAny);
    // Sent for a press or click() but not for setChecked, so SelectSegment does not cause an
    // action.
    QObject::connect(fGroup, &QButtonGroup::idClicked, row, [this](int id) { Clicked(id); });
    // One segment chosen: the arrows move the choice, told as a move.
    if (fMode == kCPSegmentsSelectOne)
        fArrows = new SegmentArrows(*fGroup, fMoving);
}

bool CocoaSegmentedControlController::IsBar() const
{
    return fStyle == kCPTopOfViewSegments && fMode == kCPSegmentsSelectOne;
}

void CocoaSegmentedControlController::KeepOneTabStop()
{
    // A bar is one stop of Tab, on its chosen segment (on its first while none is).
    if (!IsBar() || !view())
        return;
    // The checked segment decides, so this runs again after a change of selection or of the
    // segment count. With no segments the stop is null and the loop has nothing to do.
    QAbstractButton* stop = fGroup->checkedButton() ? fGroup->checkedButton() : Segment(0);
    // NoFocus keeps Tab off the other segments, but a direct setFocus still works, which the arrow
    // keys depend on.
    for (QAbstractButton* segment : fGroup->buttons())
        segment->setFocusPolicy(segment == stop ? Qt::TabFocus : Qt::NoFocus);
}

void CocoaSegmentedControlController::SetPane(CPPane* pane)
{
    CocoaControlControllerT::SetPane(pane);
    if (!pane)
        fSegmentedControl = nullptr;
}

// Null for an index without a segment and also once the view is gone. The group is a child of the
// row widget, so it must not be used without the view, and the methods here check that first.
QAbstractButton* CocoaSegmentedControlController::Segment(int segment) const
{
    return view() ? fGroup->button(segment) : nullptr;
}

int CocoaSegmentedControlController::GetSegmentCount() const
{
    return view() ? int(fGroup->buttons().size()) : 0;
}

void CocoaSegmentedControlController::SetSegmentCount(int count)
{
    if (!view())
        return;
    // Segments leave and join at the end only, so the ids stay 0 to count - 1 and can serve as
    // positions in the row. Segments that remain keep their label, tag and state.
    while (GetSegmentCount() > count) {
        QAbstractButton* last = Segment(GetSegmentCount() - 1);
        fGroup->removeButton(last);
        delete last;
    }
    while (GetSegmentCount() < count) {
        auto* segment = fStyle == kCPTopOfViewSegments ? new CocoaTopOfViewSegmentedControlCell(view())
                                                       : new QToolButton(view());
        segment->setCheckable(fMode != kCPSegmentsMomentary);
        // One segment of several chosen: a radio button to screen readers.
        if (fMode == kCPSegmentsSelectOne)
            CPQtMarkAsChoice(*segment);
        segment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        CPQtPressedByReturn(*segment);
        // The id is the count before the addition: 0 for the first segment, 1 for the next.
        fGroup->addButton(segment, GetSegmentCount());
        if (fArrows)
            segment->installEventFilter(fArrows);
        view()->layout()->addWidget(segment);
        // Not hidden from the row's layout: sizing the row to fit counts it before the row is first shown.
        segment->show();
    }
    KeepOneTabStop();
}

void CocoaSegmentedControlController::SetLabel(int segment, std::string_view utf8, CPCommandID command)
{
    if (QAbstractButton* button = Segment(segment)) {
        button->setText(CPQtTitle(utf8));
        SetSegmentTag(segment, command);
    }
}

void CocoaSegmentedControlController::SetImage(int segment, std::string_view name, CPCommandID command)
{
    if (QAbstractButton* button = Segment(segment)) {
        button->setIcon(CPQtImageNamed(name));
        // Without a picture the segment would be blank, so the name is shown as its text.
        if (button->icon().isNull())
            button->setText(CPQtFromUTF8(name));
        SetSegmentTag(segment, command);
    }
}

void CocoaSegmentedControlController::SetSegmentToolTip(int segment, std::string_view utf8)
{
    // A picture segment's help tag is its only words: readers hear it as its name, pressed at once or chosen.
    if (QAbstractButton* button = Segment(segment)) {
        button->setToolTip(CPQtFromUTF8(utf8));
        NameForReaders(button);
    }
}

void CocoaSegmentedControlController::SetSegmentTag(int segment, CPCommandID command)
{
    if (QAbstractButton* button = Segment(segment))
        button->setProperty(kTagProperty, qlonglong(command));
}

CPCommandID CocoaSegmentedControlController::GetSegmentTag(int segment) const
{
    QAbstractButton* button = Segment(segment);
    // A segment that was never given a tag has no such property and reads as 0, the same answer as
    // for a missing segment.
    return button ? CPCommandID(button->property(kTagProperty).toLongLong()) : 0;
}

void CocoaSegmentedControlController::SelectSegment(int segment)
{
    if (QAbstractButton* button = Segment(segment)) {
        // Momentary segments cannot be checked, so for them only fSelected records the choice. An
        // index outside the row leaves the selection as it was.
        if (button->isCheckable())
            button->setChecked(true);
        fSelected = segment;
    }
    KeepOneTabStop();
}

int CocoaSegmentedControlController::GetSelectedSegment() const
{
    if (!view())
        return -1;
    // An exclusive group knows its checked segment and gives -1 for none. In the other modes
    // fSelected stands for the latest choice, as several segments or none may be checked.
    if (fGroup->exclusive())
        return fGroup->checkedId();
    return fSelected;
}

void CocoaSegmentedControlController::SizeToFit()
{
    if (QWidget* row = view()) {
        row->adjustSize();
        SizeChanged(row->size());
    }
}

void CocoaSegmentedControlController::Clicked(int segment)
{
    // Switching a segment off cannot leave it as the selected one, so the last segment still on
    // takes its place. With 0 and 2 on, a click on 2 makes fSelected 0; with only 2 on, it becomes
    // -1.
    if (fMode == kCPSegmentsSelectAny && !Segment(segment)->isChecked()) {
        fSelected = -1;
        for (int i = 0; i < GetSegmentCount(); ++i)
            if (Segment(i)->isChecked())
                fSelected = i;
    } else
        fSelected = segment;
    const int selected = GetSelectedSegment();
    KeepOneTabStop();
    // The portable control counts segments from 1, so the first is sent as 1 and no selection as
    // 0. A momentary choice is cleared only after this call, so the action can still ask for it.
    if (CPSegmentedControl* portable = fSegmentedControl)
        CPQtGuard([&] { portable->ActionFromPeer(int16_t(selected + 1)); });
    // Momentary segments do not stay selected.
    if (fMode == kCPSegmentsMomentary)
        fSelected = -1;
}

// ---- Labels

CocoaStaticTextController::CocoaStaticTextController(const CPPeerFrame& frame)
    : CocoaControlControllerT(Placed(new CPQtCutLabel, frame))
{
    staticText()->setTextInteractionFlags(Qt::NoTextInteraction);
}

// Word wrap decides which step acts: the base class may widen a label that does not wrap, and
// FitWrappedText may heighten one that does.
void CocoaStaticTextController::SetTitle(std::string_view utf8)
{
    CocoaControlControllerT::SetTitle(utf8);
    FitWrappedText();
}

void CocoaStaticTextController::SetFont(bool bold, int size)
{
    CocoaControlControllerT::SetFont(bold, size);
    FitWrappedText();
}

void CocoaStaticTextController::SetWraps(bool wraps)
{
    if (QLabel* label = staticText())
        label->setWordWrap(wraps);
    FitWrappedText();
}

void CocoaStaticTextController::SetFontSize(int size)
{
    if (QLabel* label = staticText()) {
        // Starts from the label's own font, so its weight and family are kept, whereas SetFont
        // begins again from the application's font.
        QFont font = label->font();
        font.setPixelSize(size);
        label->setFont(font);
    }
    WidenToTitle();
    FitWrappedText();
}

// Makes a wrapped label taller when its text needs more lines than the frame shows. The width
// stays and the height does not shrink: a label of 200 by 16 whose text needs 32 becomes 200 by
// 32, and keeps that after a shorter text.
void CocoaStaticTextController::FitWrappedText()
{
    QLabel* label = staticText();
    if (!label || !label->wordWrap() || label->width() <= 0 || label->text().isEmpty())
        return;
    const int needed = label->heightForWidth(label->width());
    if (needed <= label->height())
        return;
    label->resize(label->width(), needed);
    SizeChanged(label->size());
}

void CocoaStaticTextController::SetTextColor(double red, double green, double blue)
{
    if (QLabel* label = staticText()) {
        QPalette palette = label->palette();
        // Components run from 0 to 1. WindowText is the palette role a label draws its text with.
        palette.setColor(QPalette::WindowText, QColor::fromRgbF(float(red), float(green), float(blue)));
        label->setPalette(palette);
    }
}

void CocoaStaticTextController::SetSelectable(bool selectable)
{
    if (QLabel* label = staticText())
        label->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

bool CocoaStaticTextController::IsSelectable() const
{
    return staticText() && (staticText()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

// ---- One-line fields

CocoaTextFieldController::CocoaTextFieldController(CPTextControl& field, bool secure, const CPPeerFrame& frame)
    : CocoaControlControllerT(Placed(new CocoaTextField, frame)), fField(&field)
{
    auto* line = static_cast<CocoaTextField*>(textField());
    // The widget needs the field for focus and keys, the controller for text and actions, so both
    // hold the pointer and SetPane has to clear both.
    line->fField = &field;
    if (secure)
        line->setEchoMode(QLineEdit::Password);
    // Qt does not emit textEdited for setText, so a text set through SetText is not reported back
    // as typing.
    QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString& text) {
        CPTextControl* portable = fField;
        if (!portable)
            return;
        // Converted before the edit is opened, so the field is told the text as it was typed,
        // whatever it does on beginning to edit.
        const std::string utf8 = CPQtToUTF8(text);
        // The first change opens the edit, so the field hears of the beginning before it hears of
        // the new text.
        if (!portable->IsEditing())
            CPQtGuard([portable] { portable->BeginEditingFromPeer(); });
        CPQtGuard([&] { portable->TextChangedFromPeer(utf8); });
    });
    // On Return Qt emits this before editingFinished, so the action runs while the edit is still
    // open.
    QObject::connect(line, &QLineEdit::returnPressed, line, [this] {
        if (CPTextControl* portable = fField)
            CPQtGuard([portable] { portable->ActionFromPeer(); });
    });
    QObject::connect(line, &QLineEdit::editingFinished, line, [this, line] {
        CPTextControl* portable = fField;
        // The signal can come on Return and again when the focus leaves. Only an edit still open
        // is ended, so the second one passes without a call.
        if (portable && portable->IsEditing()) {
            const std::string utf8 = CPQtToUTF8(line->text());
            CPQtGuard([&] { portable->EndEditingFromPeer(utf8); });
        }
    });
}

void CocoaTextFieldController::SetPane(CPPane* pane)
{
    CocoaControlControllerT::SetPane(pane);
    if (!pane) {
        fField = nullptr;
        // Otherwise focus and key events would still reach the field through the widget's own
        // pointer.
        if (auto* line = static_cast<CocoaTextField*>(textField()))
            line->fField = nullptr;
    }
}

void CocoaTextFieldController::SetText(std::string_view utf8)
{
    if (QLineEdit* line = textField()) {
        line->setText(CPQtFromUTF8(utf8));
        CPQtShowFromStart(*line);
    }
}

std::string CocoaTextFieldController::GetText() const
{
    return textField() ? CPQtToUTF8(textField()->text()) : std::string();
}

void CocoaTextFieldController::InsertText(std::string_view utf8)
{
    if (QLineEdit* line = textField())
        line->insert(CPQtFromUTF8(utf8));
}

void CocoaTextFieldController::GetSelection(int& start, int& end) const
{
    start = end = 0;
    QLineEdit* line = textField();
    if (!line)
        return;
    // With two characters selected from position 3 the result is 3 and 5. Without a selection both
    // are the cursor position, and without a widget both stay 0.
    if (line->hasSelectedText()) {
        start = int(line->selectionStart());
        end = start + int(line->selectionLength());
    } else
        start = end = int(line->cursorPosition());
}

void CocoaTextFieldController::SelectText(int from, int length)
{
    if (QLineEdit* line = textField())
        line->setSelection(from, length);
}

void CocoaTextFieldController::SelectAll()
{
    if (QLineEdit* line = textField())
        line->selectAll();
}

void CocoaTextFieldController::SetMaxLength(int length)
{
    // A negative length counts as 0, which lets no text in. Qt also cuts a text already longer
    // than the new limit.
    if (QLineEdit* line = textField())
        line->setMaxLength(std::max(length, 0));
}

// ---- Multi-line field

CocoaEditFieldController::CocoaEditFieldController(CPTextControl& field, const CPPeerFrame& frame)
    : CocoaControlControllerT(Placed(new CocoaEditField, frame)), fField(&field)
{
    auto* edit = static_cast<CocoaEditField*>(editField());
    // No signal is connected for this field. The widget itself reports typing, cuts and pastes,
    // each before the text changes.
    edit->fField = &field;
    // A bar that is always there keeps the text width steady, so lines do not wrap anew when the
    // text outgrows the view.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = QApplication::font();
    font.setPointSize(14);
    edit->setFont(font);
}

void CocoaEditFieldController::SetPane(CPPane* pane)
{
    CocoaControlControllerT::SetPane(pane);
    if (!pane) {
        fField = nullptr;
        if (auto* edit = static_cast<CocoaEditField*>(editField()))
            edit->fField = nullptr;
    }
}

void CocoaEditFieldController::SetText(std::string_view utf8)
{
    if (QPlainTextEdit* edit = editField()) {
        QString text = CPQtFromUTF8(utf8);
        // One character replaces one, here and in GetText, so line ends do not shift positions
        // between the two forms: "a\rb" is shown on two lines and read back as "a\rb".
        text.replace(u'\r', u'\n');
        edit->setPlainText(text);
    }
}

std::string CocoaEditFieldController::GetText() const
{
    if (!editField())
        return {};
    QString text = editField()->toPlainText();
    text.replace(u'\n', u'\r');
    return CPQtToUTF8(text);
}

void CocoaEditFieldController::InsertText(std::string_view utf8)
{
    if (QPlainTextEdit* edit = editField()) {
        QString text = CPQtFromUTF8(utf8);
        text.replace(u'\r', u'\n');
        // The text replaces a selection or goes in at the cursor. textCursor() returns a copy, but
        // inserting through it changes the document itself. This does not pass through
        // keyPressEvent, so TellBefore is not called.
        edit->textCursor().insertText(text);
    }
}

void CocoaEditFieldController::GetSelection(int& start, int& end) const
{
    start = end = 0;
    if (QPlainTextEdit* edit = editField()) {
        // The start is the smaller position whichever way the user dragged, and with no selection
        // both ends are the cursor position.
        const QTextCursor cursor = edit->textCursor();
        start = int(cursor.selectionStart());
        end = int(cursor.selectionEnd());
    }
}

void CocoaEditFieldController::SelectText(int from, int length)
{
    if (QPlainTextEdit* edit = editField()) {
        QTextCursor cursor = edit->textCursor();
        // The first move sets the anchor and the second stretches the selection from it, so from 2
        // with length 3 selects 2 to 5. The cursor is a copy, so the editor shows nothing of this
        // until setTextCursor.
        cursor.setPosition(from);
        cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
}

void CocoaEditFieldController::SelectAll()
{
    if (QPlainTextEdit* edit = editField())
        edit->selectAll();
}
