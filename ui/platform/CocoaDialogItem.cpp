/*
 * Builds the Qt widget behind a dialog item and turns the user's actions on it into calls of the
 * controller, many of which end the modal wait. CocoaMakeDialogItem chooses the class by the
 * load's type; a constructor with a widget gives it to SetView, which stores the item's address on
 * the widget so that painting can find its way back. fSettingValue is up while the program changes
 * a value, which keeps the change from being reported as the user's. Static texts, user items and
 * lists look up the dialog's item object by index at each use, since it supplies their drawing,
 * texts or keys and may be absent.
 */
#include "ui/platform/CocoaDialogItem.h"

#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPPlatformValues.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtAccessiblePopUp.h"
#include "ui/platform/CPQtCutTitle.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CPQtTextCollectingEnv.h"
#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaPopUpButtonController.h"
#include "ui/platform/CocoaTabViewController.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Right and bottom are exclusive edges: top 10, left 20, bottom 42, right 120 becomes x 20, y 10,
// width 100, height 32.
QRect FrameOf(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The inverse of FrameOf. It adds the height to y because QRect::bottom() is one less than the
// edge; coordinates are narrowed to 16 bits.
Rect RectOf(const QRect& frame)
{
    return Rect{int16_t(frame.y()), int16_t(frame.x()), int16_t(frame.y() + frame.height()),
                int16_t(frame.x() + frame.width())};
}

QColor ColorOf(const RGBColor& c)
{
    return QColor::fromRgbF(float(CPColorComponentToPlatform(c.red)), float(CPColorComponentToPlatform(c.green)),
                            float(CPColorComponentToPlatform(c.blue)));
}

// The alpha of the colour is not carried over.
RGBColor RGBOf(const QColor& c)
{
    return RGBColor{CPColorComponentFromPlatform(c.redF()), CPColorComponentFromPlatform(c.greenF()),
                    CPColorComponentFromPlatform(c.blueF())};
}

// Only the user's focus moves report a hit; the focus the window gives on
// activation does not.
bool UserFocus(Qt::FocusReason reason)
{
    // OtherFocusReason, which SelectText and Focus use, is left out as well, so a focus the
    // program sets does not end the wait.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Tabbed texts: one line laid out from a margin of the item's left edge, each
// tab going to its stop (given from that edge), the text after a right stop
// ending there.
constexpr int kTabbedMargin = 3;

// The stops are counted from itemLeft, while band limits and clips the drawing; the two differ for
// list rows.
void DrawTabbedText(QPainter& painter, const QPoint& itemLeft, const QRect& band, const QString& text,
                    const QFont& font, const QColor& colour, const std::vector<CPDialogTabStop>& stops)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    QList<QTextOption::Tab> tabs;
    // The layout starts 3 to the right of the item's edge, so 3 comes off each stop: a stop at 100
    // is set at 97 and falls at 100 from the edge.
    for (const CPDialogTabStop& stop : stops)
        tabs.append(QTextOption::Tab(qreal(stop.position - kTabbedMargin),
                                     stop.right ? QTextOption::RightTab : QTextOption::LeftTab));
    option.setTabs(tabs);
    QString line = text;
    // Only one line is laid out, so a line break is shown as a space.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(line, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    // At least 1 wide, for a band narrower than the margin.
    if (laid.isValid())
        laid.setLineWidth(qreal(std::max(band.right() - itemLeft.x() - kTabbedMargin, 1)));
    layout.endLayout();
    // Tested again here because endLayout has to follow beginLayout even when no line came of it.
    if (!laid.isValid())
        return;
    // Centres the line: 14 high in a band of 20 it starts 3 below the top. A line taller than the
    // band starts at the band's top instead of above it.
    const qreal top = band.top() + std::max<qreal>(0, (band.height() - laid.height()) / 2);
    // The painter may be a list's, which goes on to other rows: pen and clip must not stay behind.
    painter.save();
    painter.setPen(colour);
    painter.setClipRect(band);
    layout.draw(&painter, QPointF(itemLeft.x() + kTabbedMargin, top));
    painter.restore();
}

} // namespace

// ---------------------------------------------------------------------------
// Common part

// Defined with the field editor, below.
static void DropFieldEditors(QWidget& view);

namespace {
// The key under which SetView stores the item's address, Of reads it and the destructor removes
// it.
const char* const kItemProperty = "qlmDialogItem";
} // namespace

CocoaDialogItem::~CocoaDialogItem()
{
    if (fView) {
        // A paint that still comes to the widget then finds no item through Of and draws nothing
        // of it.
        fView->setProperty(kItemProperty, QVariant());
        // The view may outlive the item until the event loop deletes it; the
        // field editors that point at the item must not.
        DropFieldEditors(*fView);
        CPQtDisposeWidget(fView);
    }
}

// Called once by the constructor of an item that has a widget, after the frame has been adjusted
// for its kind. From here on the item disposes of the widget, though the container is its Qt
// parent.
void CocoaDialogItem::SetView(QWidget* view, QWidget* container, const Rect& frame)
{
    fView = view;
    view->setProperty(kItemProperty, QVariant::fromValue(quintptr(this)));
    view->setParent(container);
    view->setGeometry(FrameOf(frame));
    // setParent hides a widget, so it has to be shown again; inside a hidden page it stays unseen
    // until the page shows.
    view->show();
    // Items may come after the dialog shows: its tree is whole from then on.
    CPQtJoinAccessibleTree(*view);
}

// Null for a widget that was never an item's view and for one whose item has been destroyed. The
// cast relies on SetView having stored a pointer to this base class.
CocoaDialogItem* CocoaDialogItem::Of(const QWidget& view)
{
    const QVariant item = view.property(kItemProperty);
    return item.isValid() ? reinterpret_cast<CocoaDialogItem*>(item.value<quintptr>()) : nullptr;
}

// An item without a view, such as a tab item, answers an empty rectangle.
Rect CocoaDialogItem::GetRect() const { return fView ? RectOf(fView->geometry()) : Rect{}; }

void CocoaDialogItem::SetRect(const Rect& rect)
{
    if (fView)
        fView->setGeometry(FrameOf(rect));
    fController.ItemsMoved();
}

void CocoaDialogItem::Show()
{
    if (fView)
        fView->setVisible(true);
    fController.ItemsMoved();
}

void CocoaDialogItem::Hide()
{
    if (fView)
        fView->setVisible(false);
    fController.ItemsMoved();
}

// Asks for the item's own state: one on a tab page that is not in front still counts as shown.
bool CocoaDialogItem::IsShown() const { return fView && !fView->isHidden(); }

void CocoaDialogItem::Refresh()
{
    if (fView)
        fView->update();
}

void CocoaDialogItem::SetEnabled(bool enabled)
{
    if (fView)
        fView->setEnabled(enabled);
}

// Qt counts the parents too, so an item inside a disabled container answers false.
bool CocoaDialogItem::IsEnabled() const { return fView && fView->isEnabled(); }

namespace {

// ---------------------------------------------------------------------------
// Buttons

class CocoaDialogButton : public CocoaDialogItem {
public:
    CocoaDialogButton(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type), fButtonType(load.buttonType)
    {
        auto* button = new CPQtPushButton(CPQtTitle(load.title));
        // A button in a QDialog is otherwise a candidate for Qt's default button; here the panel
        // picks the button for Return by the property set below.
        button->setAutoDefault(false);
        CPQtPressedByReturn(*button);
        button->setProperty("qlmButtonType", int(fButtonType));
        Rect frame = load.rect;
        // The height is fixed whatever the definition says: a top of 100 gives a bottom of 132.
        frame.bottom = int16_t(frame.top + 32);
        SetView(button, container, frame);
        // The panel's click for Return or Escape comes through here too, so key and mouse end the
        // wait alike, with this item's index.
        QObject::connect(button, &QPushButton::clicked, button, [this] { CPQtGuard([this] { fController.ItemHit(*this); }); });
        fButton = button;
    }
    void SetTitle(std::string_view title) override { fButton->setText(CPQtTitle(title)); }
    std::string GetTitle() const override { return CPQtFromTitle(fButton->text()); }
    // A button retitled as a static text takes the text as its title.
    void SetText(std::string_view text) override { SetTitle(text); }
    std::string GetText() const override { return GetTitle(); }

private:
    int16_t fButtonType;
    QPointer<QPushButton> fButton;
};

// Check boxes and radio buttons differ in one respect: a click cannot turn a radio button off.
// Turning off the others of a group is left to the program, through SetValue.
template <class Widget>
class CocoaDialogToggle : public CocoaDialogItem {
public:
    CocoaDialogToggle(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container, bool radio)
        : CocoaDialogItem(c, load.index, load.type)
    {
        // Titled once its kind is whole: the title asks for the readers' interface, which the kind chooses.
        auto* button = new Widget;
        // Qt would make one exclusive group of the radio buttons under the same parent, though a
        // dialog may hold several sets there.
        if constexpr (std::is_same_v<Widget, CPQtRadioButton>)
            button->setAutoExclusive(false);
        button->setText(CPQtTitle(load.title));
        SetView(button, container, load.rect);
        fButton = button;
        QObject::connect(button, &Widget::clicked, button, [this, radio](bool checked) {
            if (fSettingValue)
                return;
            // A click always turns a radio button on.
            if (radio && !checked) {
                // Without Qt's exclusion a click on a chosen radio button has just switched it
                // off; it is switched on again and reported as 1.
                SetValue(1);
                checked = true;
            }
            CPQtGuard([this, checked] { fController.ItemClicked(*this, checked ? 1 : 0); });
        });
    }
    void SetValue(double value) override
    {
        fSettingValue = true;
        // Any value but 0 checks the button, and GetValue then answers 1: a 2 set here reads back
        // as 1.
        fButton->setChecked(value != 0);
        fSettingValue = false;
    }
    double GetValue() const override { return fButton->isChecked() ? 1 : 0; }
    void SetTitle(std::string_view title) override { fButton->setText(CPQtTitle(title)); }
    std::string GetTitle() const override { return CPQtFromTitle(fButton->text()); }

private:
    QPointer<Widget> fButton;
};

// ---------------------------------------------------------------------------
// Texts

// The item object attached to the item's index draws over the view: the
// contents of a user item, a separator line made of an empty static text.
void DrawItemObject(CocoaDialogItem& item, QWidget& view)
{
    // Runs inside the view's paint event, which is where Qt allows a painter on a widget. Without
    // a valid dialog or an object at this index nothing is drawn.
    CPDialog* dialog = item.controller().GetDialog();
    CPDialogItem* object = dialog ? dialog->GetItem(item.GetIndex()) : nullptr;
    if (!object)
        return;
    QPainter painter(&view);
    // The object draws in coordinates of its own view, from 0, 0, not in those of the dialog.
    const Rect area{0, 0, int16_t(view.height()), int16_t(view.width())};
    CPQtGuard([&] {
        CPQuartzGraphicEnv env(painter, area, true);
        object->Draw(env, area);
    });
}

// Without tab stops the label draws as Qt does, wrapped; with them it draws one line at the stops.
// In both cases the item object then draws on top.
class CocoaDialogLabel : public QLabel {
public:
    explicit CocoaDialogLabel(const QString& text) : QLabel(text) {}
    void SetTabStops(std::vector<CPDialogTabStop> stops)
    {
        fStops = std::move(stops);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (fStops.empty()) {
            QLabel::paintEvent(event);
        } else {
            QPainter painter(this);
            // The band covers one line at the top of the label: a font 16 high gives a band of 18.
            const QRect band(0, 0, width(), fontMetrics().height() + 2);
            DrawTabbedText(painter, QPoint(0, 0), band, text(), font(), palette().color(foregroundRole()), fStops);
        }
        if (CocoaDialogItem* item = CocoaDialogItem::Of(*this))
            DrawItemObject(*item, *this);
    }

private:
    std::vector<CPDialogTabStop> fStops;
};

class CocoaDialogStaticText : public CocoaDialogItem {
public:
    CocoaDialogStaticText(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* label = new CocoaDialogLabel(CPQtFromUTF8(load.title));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Rect frame = load.rect;
        // The text sits one lower while the bottom stays, so 40 to 60 becomes 41 to 60.
        frame.top = int16_t(frame.top + 1);
        SetView(label, container, frame);
        fLabel = label;
    }
    // A label given its text (after the dialog shows) names its field anew.
    void SetText(std::string_view text) override
    {
        CPQtSetLabelText(*fLabel, CPQtFromUTF8(text));
        fController.ItemsMoved();
    }
    std::string GetText() const override { return CPQtToUTF8(CPQtLabelText(*fLabel)); }
    void SetTitle(std::string_view title) override { SetText(title); }
    std::string GetTitle() const override { return GetText(); }
    void SetTextColor(const RGBColor& color) override
    {
        // A copy with one role changed, so the other colours stay. Tabbed text follows too, as the
        // label's paint takes its colour from the palette by foregroundRole.
        QPalette palette = fLabel->palette();
        palette.setColor(QPalette::WindowText, ColorOf(color));
        fLabel->setPalette(palette);
    }
    void SetTabStops(std::vector<CPDialogTabStop> stops) override
    {
        if (auto* label = dynamic_cast<CocoaDialogLabel*>(fLabel.data()))
            label->SetTabStops(std::move(stops));
    }

private:
    QPointer<QLabel> fLabel;
};

// The field editor of edit fields and combo boxes: typed characters and
// editing keys go through the item object's filter; Return, Enter and Escape
// end the wait; the command keys A, C, V, X edit, the others do nothing.
class CocoaDialogFieldEditor : public QObject {
public:
    // The editor is a child of the field, so the field reference holds for its whole life. The
    // item reference does not hold by itself, which is why the item's destructor deletes the
    // editors.
    CocoaDialogFieldEditor(CocoaDialogItem& item, QLineEdit& field, bool combo)
        : QObject(&field), fItem(item), fField(field), fCombo(combo)
    {
        field.installEventFilter(this);
    }

    // A key pressed in the box that holds the field, which the box would hand
    // to its field past the filter: true when the item kept it.
    bool Offer(QKeyEvent& key)
    {
        bool swallowed = false;
        CPQtGuard([&] { swallowed = Filter(key); });
        return swallowed;
    }

protected:
    // Sees a key before the field does; true keeps it from the field. Events other than key
    // presses pass untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        return Offer(static_cast<QKeyEvent&>(*event));
    }

private:
    // The keys a box keeps for itself: the desktop's to open its list, and
    // the moves within its text, which choose nothing.
    static bool BoxOwn(const QKeyEvent& key)
    {
        switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Alt with an arrow is left to the box, while a plain arrow goes on to the item
            // object's filter, which may change the choice.
            return key.modifiers() & Qt::AltModifier;
        case Qt::Key_F4:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }

    // The order of the tests matters: keys that end the wait, then Tab, then the command keys of a
    // plain field, then the box's own keys, and last the item object's filter. True means that the
    // key is kept from the field.
    bool Filter(QKeyEvent& key)
    {
        CocoaDialogController& controller = fItem.controller();
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Swallowed after the stop; passed on, the key could climb to the panel, whose
            // keyPressEvent would answer it a second time by clicking a button.
            controller.DidReceiveReturn();
            return true;
        case Qt::Key_Escape:
            controller.DidReceiveEscape();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Left to Qt, which moves the focus.
            return false;
        default:
            break;
        }
        const uint16_t modifiers = CPQtModifiers(key.modifiers());
        // A combo box skips this part, so its command keys go on to the filter with their
        // modifiers.
        if (!fCombo && (modifiers & kCPCommandKey)) {
            switch (key.key()) {
            case Qt::Key_A:
                fField.selectAll();
                break;
            case Qt::Key_C:
                fField.copy();
                break;
            // Pastes are not offered to the filter.
            case Qt::Key_V:
                fField.paste();
                break;
            case Qt::Key_X:
                fField.cut();
                break;
            default:
                break;
            }
            // Every command key ends here, used or not, so none is taken as typing.
            return true;
        }
        if (fCombo && BoxOwn(key))
            return false;
        const int16_t code = CPQtKeyCode(key);
        const QString text = key.text();
        // One printing character counts as typed and is offered without modifiers, as they are
        // already part of the character: Shift with a arrives as a capital A with 0. An arrow key
        // keeps its modifiers.
        const bool typed = !text.isEmpty() && text.size() == 1 && text[0].isPrint();
        // A key that has no code on the portable side goes to the field unfiltered.
        if (code == 0)
            return false;
        const bool passes = controller.FieldKey(fItem, typed ? 0 : modifiers, (unsigned char)code);
        // A key a choice box keeps reports the box, as a pick in its list does, so that the dialog follows the
        // choice; a key that moved on (a chooser left with Tab) reported the item it moved to, which takes the keys.
        if (CPDialog* dialog = controller.GetDialog(); !passes && fCombo && dialog) {
            // With -1 no hit is pending, so the box itself is reported. With the index of another
            // item that has a view, the focus goes there as if by Tab, so an edit field or a combo
            // box reports it.
            const int16_t posted = dialog->GetPendingHit();
            if (posted == -1)
                controller.ItemHit(fItem);
            else if (auto* next = dynamic_cast<CocoaDialogItem*>(dialog->GetPlatformItem(posted));
                     next && next != &fItem && next->view())
                next->view()->setFocus(Qt::TabFocusReason);
        }
        // FieldKey and this method answer in opposite senses: a key that passes the filter must
        // not be swallowed.
        return !passes;
    }

    CocoaDialogItem& fItem;
    QLineEdit& fField;
    bool fCombo;
};

} // namespace

static void DropFieldEditors(QWidget& view)
{
    // Goes through the whole tree, as a combo box's editor hangs on the line edit inside the box.
    // The list is a copy, so deleting while walking it is sound. The class has no Q_OBJECT, hence
    // the dynamic_cast instead of a typed findChildren.
    for (QObject* child : view.findChildren<QObject*>())
        if (dynamic_cast<CocoaDialogFieldEditor*>(child))
            delete child;
}

namespace {

class CocoaDialogLineEdit : public QLineEdit {
public:
    explicit CocoaDialogLineEdit(CocoaDialogItem& item) : fItem(item) {}

    // Shown from its start once left, the field keeps where its insertion point
    // or selection was: a button that inserts into it (a separator, a variable)
    // inserts there, and reads the text that was selected.
    void KeepSelection()
    {
        // Start and end in characters; both are the cursor's position when nothing is selected.
        fKept = hasSelectedText() ? std::pair(selectionStart(), selectionEnd())
                                  : std::pair(cursorPosition(), cursorPosition());
    }
    void ForgetSelection() { fKept.reset(); }
    bool GetKeptSelection(int& start, int& end) const
    {
        // While the field has the focus its live selection counts, not the kept one.
        if (!fKept || hasFocus())
            return false;
        start = fKept->first;
        end = fKept->second;
        return true;
    }
    void RestoreSelection()
    {
        int start = 0, end = 0;
        // Equal ends give a length of 0: an insertion point with nothing selected.
        if (GetKeptSelection(start, end))
            setSelection(start, end - start);
        fKept.reset();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // The user is back in the field, so the place kept from the last visit no longer applies.
        fKept.reset();
        QLineEdit::focusInEvent(event);
        // The item becomes the active one in any case; whether the wait ends depends on the
        // reason.
        const bool report = UserFocus(event->reason());
        CPQtGuard([this, report] { fItem.controller().FocusIn(fItem, report); });
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        // Must come first: CPQtShowFromStart below brings the start of the text into view, and the
        // place the user left would be lost.
        KeepSelection();
        QLineEdit::focusOutEvent(event);
        CPQtGuard([this] { fItem.controller().FocusOut(fItem); });
        CPQtShowFromStart(*this, event->reason());
    }

private:
    CocoaDialogItem& fItem;
    std::optional<std::pair<int, int>> fKept;
};

// The one-line field and the password field. Outside the focus its selection is the one
// CocoaDialogLineEdit kept, so the methods below consult or drop that before they touch the
// widget.
class CocoaDialogEditField : public CocoaDialogItem {
public:
    CocoaDialogEditField(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container, bool secure)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* field = new CocoaDialogLineEdit(*this);
        Rect frame = load.rect;
        // A fixed height again: a top of 100 gives a bottom of 122.
        frame.bottom = int16_t(frame.top + 22);
        SetView(field, container, frame);
        fField = field;
        // A password field gets no editor: what is typed there is not offered to the item object's
        // filter, and Return and Escape are left to the panel.
        if (secure)
            field->setEchoMode(QLineEdit::Password);
        else
            new CocoaDialogFieldEditor(*this, *field, false);
        // textEdited is not emitted by setText, so SetText needs no fSettingValue.
        QObject::connect(field, &QLineEdit::textEdited, field,
                         [this] { CPQtGuard([this] { fController.ItemHit(*this); }); });
    }
    ~CocoaDialogEditField() override
    {
        // A password leaves no copy in the widget.
        if (fField)
            fField->clear();
    }
    void SetText(std::string_view text) override
    {
        // The kept positions belong to the old text.
        fField->ForgetSelection();
        fField->setText(CPQtFromUTF8(text));
        CPQtShowFromStart(*fField);
    }
    std::string GetText() const override { return CPQtToUTF8(fField->text()); }
    // As on the desktop the field whose text is selected takes the focus, but from a list a user walks
    // with the keys: the dialog's answer to the row they came to leaves the keys in the list.
    void SelectText() override
    {
        if (!fController.WalkedList())
            fField->setFocus(Qt::OtherFocusReason);
        fField->selectAll();
    }
    void SetSelection(int start, int end) override
    {
        fField->ForgetSelection();
        // Qt wants a length: 2 to 5 selects three characters.
        fField->setSelection(start, end - start);
    }
    void GetSelection(int& start, int& end) const override
    {
        if (fField->GetKeptSelection(start, end))
            return;
        if (fField->hasSelectedText()) {
            start = fField->selectionStart();
            end = fField->selectionEnd();
        } else
            start = end = fField->cursorPosition();
    }
    void InsertText(std::string_view text) override
    {
        // Brings back the selection the user left, which the insertion then replaces: with abcdef
        // and 2 to 4 kept, inserting X gives abXef.
        fField->RestoreSelection();
        fField->insert(CPQtFromUTF8(text));
    }
    void SetTextColor(const RGBColor& color) override
    {
        // Changes one role in a copy of the palette, so the field's background and selection
        // colours stay.
        QPalette palette = fField->palette();
        palette.setColor(QPalette::Text, ColorOf(color));
        fField->setPalette(palette);
    }
    // Qt's own bound stands for no limit.
    void SetMaxLength(int length) override { fField->setMaxLength(length >= 0 ? length : 32767); }
    // This reason is not among the user's, so the field becomes active without ending the wait.
    void Focus() override { fField->setFocus(Qt::OtherFocusReason); }

private:
    QPointer<CocoaDialogLineEdit> fField;
};

// ---------------------------------------------------------------------------
// Pop-ups and combo boxes: choices count from 0 here.

// An editable box takes the keys itself and hands them to its line edit
// directly: Return and Escape end the wait here, after the entry its text
// names has been chosen, as when the user leaves it.
class CocoaDialogComboWidget : public CocoaPopUpBox {
public:
    explicit CocoaDialogComboWidget(CocoaDialogItem& item) : fItem(item) {}
    // Set for an editable box alone; a plain pop-up leaves it empty, and the calls test for that.
    std::function<void()> takeText;
    // The filter of its field: the keys the box receives (it has the focus for its field) pass it first, where
    // the box would hand them to its field directly.
    QPointer<CocoaDialogFieldEditor> editor;

protected:
    // A key takes one of three ways. In an editable box with its list closed, ordinary keys are
    // offered to the filter, and Return, Enter and Escape end the wait; the remaining keys, and
    // those the filter lets through, go to the box itself.
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const bool ends = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (isEditable() && !ends && !tab && editor && !view()->isVisible() && editor->Offer(*event)) {
            event->accept();
            return;
        }
        // While the list is open Return and Escape belong to it: they pick an entry or close the
        // list and leave the wait running.
        if (!isEditable() || !ends || view()->isVisible()) {
            CocoaPopUpBox::keyPressEvent(event);
            return;
        }
        CPQtGuard([&] {
            if (key == Qt::Key_Escape) {
                fItem.controller().DidReceiveEscape();
                return;
            }
            // The text is taken before the stop for Return. If it names a new choice in item 6,
            // the wait ends with 6 and the next one with 1. Escape skips this step.
            if (takeText)
                takeText();
            fItem.controller().DidReceiveReturn();
        });
    }
    void focusInEvent(QFocusEvent* event) override
    {
        CocoaPopUpBox::focusInEvent(event);
        // A plain pop-up becomes the active item but does not report that it was reached.
        const bool report = isEditable() && UserFocus(event->reason());
        CPQtGuard([this, report] { fItem.controller().FocusIn(fItem, report); });
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        CocoaPopUpBox::focusOutEvent(event);
        // Leaving by Tab or the mouse takes the text; losing the focus because another window
        // comes up leaves a half-typed text alone.
        if (takeText && UserFocus(event->reason()))
            CPQtGuard([this] { takeText(); });
        CPQtGuard([this] { fItem.controller().FocusOut(fItem); });
        if (QLineEdit* line = lineEdit())
            CPQtShowFromStart(*line, event->reason());
    }

private:
    CocoaDialogItem& fItem;
};

class CocoaDialogPopUp : public CocoaDialogItem {
public:
    // The box is made here and passed on because fEntries is built on it in the initialisers of
    // the next constructor.
    CocoaDialogPopUp(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container, bool combo)
        : CocoaDialogPopUp(c, load, container, combo, new CocoaDialogComboWidget(*this))
    {
    }
    CocoaDialogPopUp(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container, bool combo,
                     CocoaDialogComboWidget* box)
        : CocoaDialogItem(c, load.index, load.type), fEntries(*box)
    {
        Rect frame = load.rect;
        if (combo) {
            // Comes first: the box has no line edit until it is editable, and the field editor
            // below needs one.
            box->MakeEditable();
            box->setMaxVisibleItems(20);
            // Otherwise Qt would add a typed text to the entries on Return.
            box->setInsertPolicy(QComboBox::NoInsert);
            // A combo box starts 2 above the definition's top and is 28 high, a pop-up starts at
            // the top and is 26 high: for a top of 50 they cover 48 to 76 and 50 to 76.
            frame.top = int16_t(load.rect.top - 2);
            frame.bottom = int16_t(load.rect.top + 26);
            box->editor = new CocoaDialogFieldEditor(*this, *box->lineEdit(), true);
        } else
            frame.bottom = int16_t(frame.top + 26);
        SetView(box, container, frame);
        fBox = box;
        // Choices count from 0 in the box but are reported from 1: the first entry arrives as 1.
        QObject::connect(box, &QComboBox::activated, box, [this](int choice) {
            if (!fSettingValue)
                CPQtGuard([this, choice] { fController.ItemClicked(*this, choice + 1); });
        });
        if (combo)
            box->takeText = [this] { TakeText(); };
    }
    void SetValue(double value) override
    {
        fSettingValue = true;
        // A negative value chooses the first entry rather than none.
        fBox->setCurrentIndex(std::max(0, int(value)));
        fSettingValue = false;
    }
    // An editable box answers the entry its text names, typed or completed.
    double GetValue() const override
    {
        // Text that names no entry falls back on the last choice, which is -1 when there is none.
        const int named = Named();
        return named >= 0 ? named : fBox->currentIndex();
    }
    void SetText(std::string_view text) override
    {
        // A plain pop-up ignores the text; its choice is set with SetValue.
        if (fBox->isEditable()) {
            fBox->setEditText(CPQtFromUTF8(text));
            CPQtShowFromStart(*fBox->lineEdit());
        }
    }
    std::string GetText() const override { return CPQtToUTF8(fBox->currentText()); }
    // What the box chooses: readers say it while the box shows no choice.
    void SetTitle(std::string_view title) override { CPQtSetBoxName(*fBox, CPQtFromUTF8(title)); }
    std::string GetTitle() const override { return CPQtToUTF8(fBox->accessibleName()); }
    void SelectText() override
    {
        if (fBox->lineEdit())
            fBox->lineEdit()->selectAll();
    }
    CPMenuPeer* GetEntries() override { return &fEntries; }

private:
    int Named() const
    {
        // The comparison covers the whole text but not its case: red finds an entry Red. Among
        // equal entries the first is taken. A plain pop-up answers -1.
        return fBox->isEditable() ? fBox->findText(fBox->currentText(), Qt::MatchFixedString) : -1;
    }
    // The entry the text names becomes the choice, reported as a pick from
    // the list; a text that names none gives way to the choice's.
    void TakeText()
    {
        const int named = Named();
        if (named < 0) {
            // Nothing is reported, as the choice has not changed; without a choice the field is
            // emptied.
            fBox->setEditText(fBox->currentIndex() >= 0 ? fBox->itemText(fBox->currentIndex()) : QString());
            return;
        }
        // The choice stands and its text is exact, so leaving the box ends no wait. A text that
        // differs in case goes on and is reported.
        if (named == fBox->currentIndex() && fBox->currentText() == fBox->itemText(named))
            return;
        // The flag mutes the signals of the program's change; the report below replaces them.
        fSettingValue = true;
        fBox->setCurrentIndex(named);
        fSettingValue = false;
        fController.ItemClicked(*this, named + 1);
    }

    QPointer<CocoaDialogComboWidget> fBox;
    CocoaComboMenu fEntries;
};

// ---------------------------------------------------------------------------
// Colour, progress, tabs, boxes, user items, lists

class CocoaDialogColorSelector : public CocoaDialogItem {
public:
    CocoaDialogColorSelector(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* well = new QPushButton;
        well->setAutoDefault(false);
        CPQtPressedByReturn(*well);
        SetView(well, container, load.rect);
        fWell = well;
        QObject::connect(well, &QPushButton::clicked, well, [this] {
            // Runs Qt's own dialog and returns after it closes; a cancelled one gives an invalid
            // colour and the old one stays. The new colour ends no wait: the program reads it with
            // GetColor.
            const QColor chosen = QColorDialog::getColor(fColor, fWell);
            if (chosen.isValid())
                Paint(chosen);
        });
        // Gives the well a colour until the program sets one, so GetColor has an answer from the
        // start.
        Paint(Qt::black);
    }
    void SetColor(const RGBColor& color) override { Paint(ColorOf(color)); }
    RGBColor GetColor() const override { return RGBOf(fColor); }

private:
    void Paint(const QColor& color)
    {
        // This copy is what GetColor answers; the style sheet is for show, with the name as a
        // hexadecimal value, #000000 for black.
        fColor = color;
        fWell->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
    }
    QPointer<QPushButton> fWell;
    QColor fColor;
};

class CocoaDialogProgressBar : public CocoaDialogItem {
public:
    CocoaDialogProgressBar(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* bar = new QProgressBar;
        // A maximum of 0 makes Qt show a busy bar instead of a proportion.
        bar->setRange(0, load.maximum);
        bar->setTextVisible(false);
        SetView(bar, container, load.rect);
        fBar = bar;
    }
    // Fractions are cut, so 3.9 shows as 3. Qt ignores a value outside the range.
    void SetValue(double value) override { fBar->setValue(int(std::trunc(value))); }
    double GetValue() const override { return fBar->value(); }

private:
    QPointer<QProgressBar> fBar;
};

// Keys pressed on a control make it the one the user walks with them.
class CocoaWalkedBar : public QObject {
public:
    // A child of the bar it watches, so it is deleted with it.
    CocoaWalkedBar(CocoaDialogController& controller, QWidget& bar) : QObject(&bar), fController(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            fController.SetWalkedList(static_cast<QWidget*>(watched));
        // It notes the key without consuming it, so the bar still acts on it.
        return false;
    }

private:
    CocoaDialogController& fController;
};

// Pages are added later, each by its CocoaDialogTabItem, so the view starts empty.
class CocoaDialogTabView : public CocoaDialogItem {
public:
    CocoaDialogTabView(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* tabs = new CocoaTabView(nullptr);
        SetView(tabs, container, load.rect);
        fTabs = tabs;
        // The tabs a user walks with the arrows on the bar show, and the keys stay on the bar.
        tabs->tabBar()->installEventFilter(new CocoaWalkedBar(c, *tabs->tabBar()));
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int) {
            // Qt signals the program's changes of tab as well, hence the flag in AddTab and
            // SetValue.
            if (!fSettingValue)
                CPQtGuard([this] { fController.TabChanged(*this); });
        });
    }
    void AddTab(QWidget* page, const QString& title)
    {
        // The first page added becomes the current one, which Qt signals like a change by the
        // user.
        fSettingValue = true;
        fTabs->addTab(page, title);
        fSettingValue = false;
    }
    void SetValue(double value) override
    {
        fSettingValue = true;
        fTabs->setCurrentIndex(int(value));
        fSettingValue = false;
    }
    // Tabs count from 0; -1 stands for a view without tabs.
    double GetValue() const override { return fTabs->currentIndex(); }
    int CountTabs() const override { return fTabs->count(); }
    // Qt takes the page out of the view without deleting its widget.
    void RemoveTab(int tab) override { fTabs->removeTab(tab); }
    void SetTabLabel(int tab, std::string_view text) override { fTabs->setTabText(tab, CPQtTitle(text)); }
    std::string GetTabLabel(int tab) const override { return CPQtFromTitle(fTabs->tabText(tab)); }

private:
    QPointer<QTabWidget> fTabs;
};

// Its page belongs to the tab view; geometry and visibility do nothing.
class CocoaDialogTabItem : public CocoaDialogItem {
public:
    CocoaDialogTabItem(CocoaDialogController& c, const CPDialogItemLoad& load) : CocoaDialogItem(c, load.index, load.type)
    {
        // The tab view has to be loaded before its tabs: if the index holds no item, or one of
        // another kind, the page is not added and stays hidden.
        auto* tabs = dynamic_cast<CocoaDialogTabView*>(c.item(load.tabIndex));
        auto* page = load.tabPage ? static_cast<CocoaDialogView*>(load.tabPage)->widget() : nullptr;
        if (tabs && page) {
            // The page now counts as part of the dialog; the mark had kept it out of the content's
            // extent.
            page->setProperty("qlmAuxiliary", false);
            tabs->AddTab(page, CPQtTitle(load.title));
        }
    }
};

class CocoaDialogBox : public CocoaDialogItem {
public:
    CocoaDialogBox(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        auto* box = new QGroupBox;
        SetView(box, container, load.rect);
        if (load.boxContent)
            if (QWidget* content = static_cast<CocoaDialogView*>(load.boxContent)->widget()) {
                // As for a tab page, the mark goes once the content has found its place.
                content->setProperty("qlmAuxiliary", false);
                // Moves the content from the panel into the box, which hides it until the show
                // below. The box already has its size from SetView, and the content then takes all
                // of it.
                content->setParent(box);
                // The box's items are measured from its corner, not from inside its frame.
                content->setGeometry(box->rect());
                content->show();
                CPQtJoinAccessibleTree(*content);
            }
    }
};

// Keeps no contents of its own: what it shows and what readers hear both come from the item
// object's Draw, once with a real environment and once with one that collects texts.
class CocoaDialogUserItemView : public QWidget, public CPQtDrawnTexts {
public:
    CocoaDialogUserItemView() : CPQtDrawnTexts(static_cast<QWidget&>(*this)) {}
    // What its item object draws (a totals box), for screen readers.
    QString DrawnTexts() const override
    {
        // Nothing is painted here, so the item object's Draw can run outside a paint event and at
        // any time a reader asks.
        CPQtTextCollectingEnv env;
        Collect(env);
        return env.Text();
    }
    // A grid's titles say what the fields above them hold.
    std::vector<CPQtPlacedText> PlacedTexts() const override
    {
        CPQtTextCollectingEnv env;
        Collect(env);
        return env.Placed();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (CocoaDialogItem* item = CocoaDialogItem::Of(*this))
            DrawItemObject(*item, *this);
    }

private:
    void Collect(CPQtTextCollectingEnv& env) const
    {
        const CocoaDialogItem* item = CocoaDialogItem::Of(*this);
        CPDialog* dialog = item ? item->controller().GetDialog() : nullptr;
        CPDialogItem* object = dialog ? dialog->GetItem(item->GetIndex()) : nullptr;
        // Without an object the environment stays empty, and so do the texts.
        if (!object)
            return;
        // The same area as DrawItemObject uses, so the places collected match what is on the
        // screen.
        const Rect area{0, 0, int16_t(height()), int16_t(width())};
        CPQtGuard([&] { object->Draw(env, area); });
    }
};

class CocoaDialogUserItem : public CocoaDialogItem {
public:
    CocoaDialogUserItem(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type)
    {
        // No signal is connected: this view draws and reports no clicks.
        SetView(new CocoaDialogUserItemView, container, load.rect);
    }
};

// The list: rows kept here, shown by a list view; the attached list item
// gives texts, colours and marks, draws the rows of the lists it draws itself
// and takes the keys, drops and mark clicks.
class CocoaDialogList;

// Holds no rows: it answers from the list and its list item at each call. The two reset calls,
// protected in Qt, are made public so that CocoaDialogList can bracket its changes with them.
class CocoaDialogListModel : public QAbstractListModel {
public:
    explicit CocoaDialogListModel(CocoaDialogList& list) : fList(list) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    using QAbstractListModel::beginResetModel;
    using QAbstractListModel::endResetModel;

private:
    CocoaDialogList& fList;
};

// Paints a row in one of three ways: by Qt for plain text, with DrawTabbedText when the list has
// tab stops, and by the list item's DrawRow when it is not a text list item.
class CocoaDialogListCell : public QStyledItemDelegate {
public:
    CocoaDialogListCell(CocoaDialogList& list, QObject* parent) : QStyledItemDelegate(parent), fList(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A row the program draws holds a line of its 12-point text, the accents of its capitals inside.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CocoaDialogList& fList;
};

// Offers keys, double clicks and drops to the list before or instead of Qt's own handling, and
// lets a drag move a row within this one list.
class CocoaDialogListTableView : public QListView {
public:
    explicit CocoaDialogListTableView(CocoaDialogList& list) : fList(list) {}

protected:
    // Tab reaches the list before the focus moves on.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        CPQtPaintFocusFrame(*this);
    }
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool FromHere(const QDropEvent* event) const;
    CocoaDialogList& fList;
    // The row under way, or -1 outside a drag that started here.
    int fDragged = -1;
};

// Owns the rows; a row's number is its index in fRows and in the model. Changes by the program run
// inside Quietly, so a selection they alter is not taken for the user's.
class CocoaDialogList : public CocoaDialogItem {
public:
    CocoaDialogList(CocoaDialogController& c, const CPDialogItemLoad& load, QWidget* container)
        : CocoaDialogItem(c, load.index, load.type), fMarks(load.marks)
    {
        auto* table = new CocoaDialogListTableView(*this);
        fModel = new CocoaDialogListModel(*this);
        // The table deletes the model with itself.
        fModel->setParent(table);
        table->setModel(fModel);
        table->setItemDelegate(new CocoaDialogListCell(*this, table));
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // The view measures one row and uses its height for the others, so the rows must be
        // equally high.
        table->setUniformItemSizes(true);
        table->setDragEnabled(true);
        table->setAcceptDrops(true);
        table->setDropIndicatorShown(true);
        table->setDragDropMode(QAbstractItemView::DragDrop);
        table->setDefaultDropAction(Qt::MoveAction);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        CPQtCurrentRowWhileFocused(*table);
        SetView(table, container, load.rect);
        fTable = table;
        // The selection model comes with setModel, so this must follow it.
        QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, table, [this] {
            if (!fSettingValue)
                CPQtGuard([this] { fController.ItemHit(*this); });
        });
    }
    // The view goes with its window, after the dialog's items: a pending scroll of its selection must not
    // reach this item through the model.
    ~CocoaDialogList() override
    {
        if (fTable)
            fTable->setModel(nullptr);
    }

    // Looked up at each call and not kept, so a dialog or item object that has gone is noticed.
    // Null also when the object at this index is not a list item.
    CPDialogListItem* ListItem() const
    {
        CPDialog* dialog = fController.GetDialog();
        return dialog ? dynamic_cast<CPDialogListItem*>(dialog->GetItem(fIndex)) : nullptr;
    }
    bool HasMarks() const { return fMarks; }
    // A list shows no title: it is the name the list reads as, where no label names it.
    void SetTitle(std::string_view utf8) override
    {
        if (fTable)
            fTable->setAccessibleName(CPQtFromUTF8(utf8));
    }
    std::string GetTitle() const override { return fTable ? fTable->accessibleName().toStdString() : std::string(); }
    const std::vector<CPDialogListRow>& Rows() const { return fRows; }
    const std::vector<CPDialogTabStop>& TabStops() const { return fStops; }
    void SetTabStops(std::vector<CPDialogTabStop> stops) override
    {
        fStops = std::move(stops);
        fTable->viewport()->update();
    }

    // What a row shows: a text list's text, else the row's own text.
    QString StringAt(int row) const
    {
        // The text comes from the list item and is converted from the portable encoding; the rows
        // in fRows then need hold no text.
        if (auto* text = dynamic_cast<CPDialogTextListItem*>(ListItem())) {
            Str255 line;
            text->GetRowText(int16_t(row), line);
            return CPQtFromUTF8(CPDialogTextToPlatform(line));
        }
        // A row out of range, or one that is not text, reads as empty.
        if (row < 0 || row >= int(fRows.size()) || !fRows[size_t(row)].isText)
            return {};
        return CPQtFromUTF8(fRows[size_t(row)].content);
    }

    // A row dropped at drop row to (0 before the first, the count after the last).
    void DropRow(int from, int to) override
    {
        CPDialogListItem* item = ListItem();
        if (!item || !item->AllowsDrag() || from == to)
            return;
        // The target is counted after the row has been taken out: of five rows, row 1 dropped at 4
        // moves to 3, while row 3 dropped at 1 moves to 1.
        item->MoveRow(int16_t(from), int16_t(from < to ? to - 1 : to));
    }

    // Escape and Return end the wait; a quit key of the dialog ends it with
    // its code; any other key goes to the list item. True: the key was taken.
    bool HandleKeyDown(QKeyEvent& event)
    {
        // Tab backwards gets the same code as Tab.
        const int16_t key = event.key() == Qt::Key_Backtab ? int16_t(9) : CPQtKeyCode(event);
        const uint16_t modifiers = CPQtModifiers(event.modifiers());
        if (key == 27) {
            // The answer is false although the wait has been stopped, so the view still handles
            // the key in its own way.
            fController.DidReceiveEscape();
            return false;
        }
        if (key == 13 || key == 3) {
            fController.DidReceiveReturn();
            return false;
        }
        CPDialog* dialog = fController.GetDialog();
        int16_t code = -1;
        // IsQuitKey fills in the code that the wait returns.
        if (dialog && dialog->IsQuitKey(CPKeyEvent{key, modifiers}, code)) {
            fController.DidReceiveQuit(code);
            return false;
        }
        if (key == 0)
            return false;
        if (CPDialogListItem* item = ListItem())
            item->HandleKeyDown((unsigned char)key, modifiers);
        // Any other key with a code counts as taken even when no list item is attached, so
        // QListView does not move the selection on its own.
        return true;
    }

    void DoubleClicked() { fController.ListDoubleClick(*this); }

    int CountRows() const override { return int(fRows.size()); }
    void InsertRow(int index, CPDialogListRow row) override
    {
        // An index out of range appends: with three rows both -1 and 7 insert at 3.
        if (index < 0 || index > int(fRows.size()))
            index = int(fRows.size());
        Change([&] { fRows.insert(fRows.begin() + index, std::move(row)); });
    }
    void DeleteRow(int index) override
    {
        if (index >= 0 && index < int(fRows.size()))
            Change([&] { fRows.erase(fRows.begin() + index); });
    }
    void DeleteAllRows() override
    {
        Change([&] { fRows.clear(); });
    }
    const CPDialogListRow* GetRow(int index) const override
    {
        // Points into fRows, so the answer holds only until the rows next change.
        return index >= 0 && index < int(fRows.size()) ? &fRows[size_t(index)] : nullptr;
    }
    void SetRow(int index, CPDialogListRow row) override
    {
        if (index >= 0 && index < int(fRows.size())) {
            // Replaced in place without a reset, so the selection stays.
            fRows[size_t(index)] = std::move(row);
            ReloadRow(index);
        }
    }
    void SortRows() override
    {
        Change([&] {
            // Text rows come before the others, in the order of the user's language; rows that
            // compare equal keep their order. A row b, a row without text and a row a become a, b
            // and the one without text.
            std::stable_sort(fRows.begin(), fRows.end(), [](const CPDialogListRow& a, const CPDialogListRow& b) {
                if (a.isText != b.isText)
                    return a.isText;
                return QString::localeAwareCompare(CPQtFromUTF8(a.content), CPQtFromUTF8(b.content)) < 0;
            });
        });
    }
    void ReloadRow(int index) override
    {
        // Tells the view to read the row again; unlike a reset this keeps selection and scroll
        // position.
        const QModelIndex at = fModel->index(index, 0);
        emit fModel->dataChanged(at, at);
    }
    void Refresh() override
    {
        // An empty list has no first and last row to name.
        if (fModel->rowCount() > 0)
            emit fModel->dataChanged(fModel->index(0, 0), fModel->index(fModel->rowCount() - 1, 0));
        fTable->viewport()->update();
    }
    void SetMultipleSelection(bool multiple) override
    {
        fTable->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
    }
    bool IsRowSelected(int row) const override
    {
        return fTable->selectionModel()->isRowSelected(row, QModelIndex());
    }
    void SetRowSelected(int row, bool selected) override
    {
        if (row < 0 || row >= int(fRows.size()))
            return;
        // Touches this row alone: other selected rows stay as they are.
        Quietly([&] {
            const QModelIndex at = fModel->index(row, 0);
            fTable->selectionModel()->select(at, selected ? QItemSelectionModel::Select
                                                          : QItemSelectionModel::Deselect);
            if (selected)
                CPQtFollowSelection(*fTable, at);
        });
    }
    void SelectAllRows(bool selected) override
    {
        Quietly([&] {
            if (selected)
                fTable->selectAll();
            else
                fTable->clearSelection();
        });
    }
    void ScrollToRow(int row) override { fTable->scrollTo(fModel->index(row, 0)); }

private:
    template <class F>
    void Quietly(F&& change)
    {
        // Restores the former value instead of false, so a change made within another quiet one
        // does not end the silence early.
        const bool was = fSettingValue;
        fSettingValue = true;
        change();
        fSettingValue = was;
    }
    // A change of the rows keeps no selection.
    template <class F>
    void Change(F&& change)
    {
        Quietly([&] {
            // fRows may change only between these two calls, or the view would work with a stale
            // count. The reset drops the selection, so the program selects again afterwards.
            fModel->beginResetModel();
            change();
            fModel->endResetModel();
        });
    }

    bool fMarks;
    std::vector<CPDialogListRow> fRows;
    std::vector<CPDialogTabStop> fStops;
    CocoaDialogListModel* fModel = nullptr;
    QPointer<CocoaDialogListTableView> fTable;
};

int CocoaDialogListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(fList.Rows().size());
}

QVariant CocoaDialogListModel::data(const QModelIndex& index, int role) const
{
    QVariant answer;
    // A role that is not handled here leaves the answer invalid, and Qt then uses its default.
    CPQtGuard([&] {
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
            answer = fList.StringAt(row);
            break;
        case Qt::AccessibleTextRole: {
            CPDialogListItem* item = fList.ListItem();
            // Text lists, and a list without its item, read the same text that they show.
            if (!item || dynamic_cast<CPDialogTextListItem*>(item)) {
                answer = fList.StringAt(row);
                break;
            }
            // A row the program draws reads what it draws.
            CPQtTextCollectingEnv env;
            // DrawRow runs on the collecting environment; the rectangle merely gives it a place,
            // and nothing reaches the screen.
            item->DrawRow(env, int16_t(row), Rect{0, 0, 17, 2000}, false);
            answer = env.Text();
            break;
        }
        case Qt::ForegroundRole: {
            RGBColor color;
            if (auto* text = dynamic_cast<CPDialogTextListItem*>(fList.ListItem()))
                if (text->GetRowColor(int16_t(row), color))
                    answer = QBrush(ColorOf(color));
            break;
        }
        case Qt::CheckStateRole:
            // A list without marks must answer nothing here, as any valid state makes Qt draw a
            // check box.
            if (fList.HasMarks()) {
                CPDialogListItem* item = fList.ListItem();
                answer = item && item->GetRowMark(int16_t(row)) ? Qt::Checked : Qt::Unchecked;
            }
            break;
        default:
            break;
        }
    });
    return answer;
}

// Accepts the user's click on a mark and nothing else. The mark is kept by the list item, not
// here.
bool CocoaDialogListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    CPDialogListItem* item = fList.ListItem();
    if (role != Qt::CheckStateRole || !item)
        return false;
    const bool marked = value.toInt() == Qt::Checked;
    CPQtGuard([&] { item->SetRowMark(int16_t(index.row()), marked); });
    // The row is read again through data(), so it shows the mark as the list item now has it.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CocoaDialogListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Stands for the space outside the rows, where a drop goes to the end of the list.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (fList.HasMarks())
        flags |= Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsDropEnabled;
}

void CocoaDialogListCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CPDialogListItem* item = fList.ListItem();
    if ((!item || dynamic_cast<CPDialogTextListItem*>(item)) && !fList.TabStops().empty() && option.widget) {
        // The row's background and selection as usual, its text at the list's stops.
        QStyleOptionViewItem row = option;
        // Fills a copy with the row's text, font, mark and colours. The text is then taken out, so
        // the style draws the row without it and DrawTabbedText adds it.
        initStyleOption(&row, index);
        const QString text = row.text;
        row.text.clear();
        const QWidget* view = row.widget;
        view->style()->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
        const auto* list = qobject_cast<const QAbstractItemView*>(view);
        // The list's left edge as seen from the viewport, where the painter works: with a frame of
        // 1 it is -1. Stops thus count from the list's edge.
        const QPoint itemLeft = list ? list->viewport()->mapFrom(list, QPoint(0, 0)) : QPoint(0, 0);
        const bool selected = (row.state & QStyle::State_Selected) != 0;
        // The row's palette already has the colour that data() gave, which a selected row gives up
        // for the highlight's.
        const QColor colour = row.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        DrawTabbedText(*painter, itemLeft, row.rect, text, row.font, colour, fList.TabStops());
        return;
    }
    if (!item || dynamic_cast<CPDialogTextListItem*>(item)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Rows the program draws.
    painter->save();
    // Puts the row's corner at 0, 0, which is where DrawRow expects its area to begin.
    painter->translate(option.rect.topLeft());
    const Rect area{0, 0, int16_t(option.rect.height()), int16_t(option.rect.width())};
    CPQtGuard([&] {
        CPQuartzGraphicEnv env(*painter, area, true);
        item->DrawRow(env, int16_t(index.row()), area, (option.state & QStyle::State_Selected) != 0);
    });
    painter->restore();
}

QSize CocoaDialogListCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    CPDialogListItem* item = fList.ListItem();
    // Text rows keep Qt's height; this one is for rows that the list item draws.
    if (item && !dynamic_cast<CPDialogTextListItem*>(item)) {
        // On a baseline 3 points above the row's bottom, as the program draws its rows.
        QFont text = CPQtFontWithID(0, 12);
        // Sets the size in pixels in place of the size the font came with.
        text.setPixelSize(12);
        // A font 15 high needs a row of 19; a taller row from Qt stays as it is.
        size.setHeight(std::max(size.height(), QFontMetrics(text).height() + 4));
    }
    return size;
}

// Qt uses Tab to move the focus before keyPressEvent is reached, so it has to be caught here. If
// the list does not take it, the focus moves on as usual.
bool CocoaDialogListTableView::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
            bool taken = false;
            CPQtGuard([&] { taken = fList.HandleKeyDown(key); });
            if (taken)
                return true;
        }
    }
    return QListView::event(event);
}

void CocoaDialogListTableView::keyPressEvent(QKeyEvent* event)
{
    // The rows a user comes to with the keys are chosen as with a click, and the keys stay here.
    fList.controller().SetWalkedList(this);
    // The walked list is set before this call because the program may answer the key by selecting
    // a field's text, and CocoaDialogEditField::SelectText then leaves the focus here.
    bool taken = false;
    CPQtGuard([&] { taken = fList.HandleKeyDown(*event); });
    if (!taken)
        QListView::keyPressEvent(event);
}

void CocoaDialogListTableView::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the click selects a row, so that a field the program selects in answer does
    // take the focus.
    fList.controller().SetWalkedList(nullptr);
    QListView::mousePressEvent(event);
}

void CocoaDialogListTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's handling comes first; a double click below the last row is not reported.
    QListView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        CPQtGuard([this] { fList.DoubleClicked(); });
}

void CocoaDialogListTableView::startDrag(Qt::DropActions actions)
{
    CPDialogListItem* item = fList.ListItem();
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Exactly one selected row can be dragged, and only if the list item allows it.
    if (!item || !item->AllowsDrag() || rows.size() != 1)
        return;
    fDragged = rows.front().row();
    // Returns when the drag is over, so dropEvent runs inside this call and finds fDragged set.
    QListView::startDrag(actions);
    fDragged = -1;
}

// A drag from another list or program is refused, as is one that did not begin in startDrag.
bool CocoaDialogListTableView::FromHere(const QDropEvent* event) const { return event->source() == this && fDragged >= 0; }

void CocoaDialogListTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (FromHere(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again while the drag moves; a drop comes only if this accepts too.
void CocoaDialogListTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (FromHere(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CocoaDialogListTableView::dropEvent(QDropEvent* event)
{
    if (!FromHere(event)) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // A drop below the rows goes after the last one.
    int dropRow = int(fList.Rows().size());
    if (index.isValid()) {
        const QRect cell = visualRect(index);
        // The upper half of row 2 means before it, 2; the lower half means after it, 3.
        dropRow = at.y() < cell.center().y() ? index.row() : index.row() + 1;
    }
    const int from = fDragged;
    // The model moves nothing itself: the list item does.
    event->setDropAction(Qt::IgnoreAction);
    // With the action set to ignore, Qt's startDrag does not remove the dragged row from the model
    // once it returns.
    event->accept();
    // The drop row still counts the dragged one; DropRow corrects for it.
    CPQtGuard([&] { fList.DropRow(from, dropRow); });
}

} // namespace

// A type without a case gives null, which LoadItem hands on to its caller. Any new item type needs
// a case here.
std::unique_ptr<CocoaDialogItem> CocoaMakeDialogItem(CocoaDialogController& controller, const CPDialogItemLoad& load,
                                                     QWidget* container)
{
    switch (load.type) {
    case kItemTypeDefaultButton:
    case kItemTypeCancelButton:
    case kItemTypeButton:
        // The three kinds share a class; which of them answers Return or Escape depends on the
        // load's buttonType, not on the type.
        return std::make_unique<CocoaDialogButton>(controller, load, container);
    case kItemTypeCheckBox:
        return std::make_unique<CocoaDialogToggle<CPQtCheckBox>>(controller, load, container, false);
    case kItemTypeRadioButton:
        return std::make_unique<CocoaDialogToggle<CPQtRadioButton>>(controller, load, container, true);
    case kItemTypeStaticText:
        return std::make_unique<CocoaDialogStaticText>(controller, load, container);
    case kItemTypeEditText:
        return std::make_unique<CocoaDialogEditField>(controller, load, container, false);
    case kItemTypePasswordText:
        return std::make_unique<CocoaDialogEditField>(controller, load, container, true);
    case kItemTypePopUpItem:
        return std::make_unique<CocoaDialogPopUp>(controller, load, container, false);
    case kItemTypeComboItem:
        return std::make_unique<CocoaDialogPopUp>(controller, load, container, true);
    case kItemTypeProgressBar:
        return std::make_unique<CocoaDialogProgressBar>(controller, load, container);
    case kItemTypeList:
        return std::make_unique<CocoaDialogList>(controller, load, container);
    case kItemTypeTabView:
        return std::make_unique<CocoaDialogTabView>(controller, load, container);
    case kItemTypeTabItemEnd:
        // Takes no container: its page goes into the tab view that the load names by index.
        return std::make_unique<CocoaDialogTabItem>(controller, load);
    case kItemTypeBoxItem:
        return std::make_unique<CocoaDialogBox>(controller, load, container);
    case kItemTypeUserItem:
        return std::make_unique<CocoaDialogUserItem>(controller, load, container);
    case kItemTypeColorSelector:
        return std::make_unique<CocoaDialogColorSelector>(controller, load, container);
    default:
        return nullptr;
    }
}
