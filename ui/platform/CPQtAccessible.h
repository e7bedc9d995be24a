// What screen readers read of the program's own widgets: a view the program
// draws (the company's home summary, a dialog's totals box) by the texts it
// draws, in order, as its name (one that draws no text stays a plain pane);
// a button that is one choice among several (the segments of a bar, a period
// selector, a radio button whose group the program keeps) as a radio button,
// not a check box.
//
// The tree a reader walks stays sound while windows change: an interface
// reads its widget anew at each question and answers nothing once the widget
// is gone; a widget joins the tree and leaves it with the toolkit told, and a
// widget that is disposed leaves it at once, even when its deletion waits for
// the end of the call under way.
#pragma once

#include <QAccessibleInterface>
#include <QRect>
#include <QString>

#include <vector>

class CPQtGridTexts;
class QAbstractButton;
class QObject;
class QWidget;

// The program's interfaces offered to the toolkit, before any widget is asked for: once, as the peers start.
void CPQtInstallAccessibility();

// A text a view draws, with where it goes across the view.
struct CPQtPlacedText {
    int left = 0, right = 0;
    QString text;
};

// A control the view draws itself, as readers read it: where it is in the widget, its name, and whether it is one
// of a page's tabs (chosen when its page shows) or a button.
struct CPQtDrawnControl {
    QRect rect;
    QString name;
    bool tab = false;
    bool chosen = false;
};

// Mixed into the widget that draws the texts, after QWidget: it reads so for as long as it lives.
class CPQtDrawnTexts {
public:
    explicit CPQtDrawnTexts(QWidget& self);
    virtual ~CPQtDrawnTexts();
    CPQtDrawnTexts(const CPQtDrawnTexts&) = delete;
    CPQtDrawnTexts& operator=(const CPQtDrawnTexts&) = delete;
    // The texts the view would draw now, joined by blanks.
    virtual QString DrawnTexts() const = 0;
    // The same, each with where it goes; none when the view does not say.
    virtual std::vector<CPQtPlacedText> PlacedTexts() const { return {}; }
    // The view draws a pop-up (a title over a menu): it reads as a menu button, whose press opens the menu.
    virtual bool OpensMenu() const { return false; }
    virtual void OpenMenu() {}
    // The controls it draws, which the keys reach (its children to readers, from 0), the one the keys are on
    // (-1 for none) and the press of one; none here.
    virtual int DrawnControlCount() const { return 0; }
    virtual CPQtDrawnControl DrawnControlAt(int /*index*/) const { return {}; }
    virtual int KeysControl() const { return -1; }
    virtual void PressDrawnControl(int /*index*/) {}

private:
    QWidget& fSelf;
};

// The part of the focused widget its reader gives as its focus child (a cell, a drawn control) moved, or the
// widget took the keys: readers are told that part has the focus, once for the changes of one move and after the
// toolkit has told them of the widget.
void CPQtTellFocusChild(QWidget& widget);

// The drawn control the keys are on moved, or the widget took the keys: readers are told that control has the
// focus (after the toolkit has told them of the widget).
void CPQtTellKeysControl(QWidget& widget);

// The texts mixed into that widget, null when it draws none (or none any more).
const CPQtDrawnTexts* CPQtDrawnTextsOf(const QObject* object);

// The widget's drawn texts are read elsewhere (a table's titles, at its cells): it reads as a plain pane.
void CPQtReadNoDrawnTexts(QWidget& widget);

// A title as readers say it: its keyboard marks ("&") gone, a doubled "&&" one "&".
QString CPQtWithoutMarks(QString title);

// The button reads as one choice among several (role, checked state, its text or tool tip).
void CPQtMarkAsChoice(QAbstractButton& button);

// The widget reads as a table of that grid's cells (CPQtAccessibleGrid.h), none: as before; until the widget
// is disposed.
void CPQtMarkAsGrid(QWidget& widget, const CPQtGridTexts* grid);
// The grid the object is marked as, null for none (or none any more).
const CPQtGridTexts* CPQtGridOf(const QObject* object);

// The widget has just been given its parent: the readers are told of the new child.
void CPQtJoinAccessibleTree(QWidget& widget);

// The readers are told that the widget leaves its parent's children, while it is still one; with
// detach, it leaves them at once (it becomes a hidden window of its own).
void CPQtLeaveAccessibleTree(QWidget& widget, bool detach);

// The widget's children changed where its toolkit interface keeps them by position (a tab bar's tabs): the
// interface is made anew when next asked, and the readers are told to read the children again.
void CPQtChildrenRenewed(QWidget& widget);

// The widget and what it holds read as plain widgets from now on: the portable objects their texts
// and choices come from may go before the widgets do.
void CPQtForgetAccessibleMarks(QWidget& widget);

// While one lives, the event loop that a computation runs to show its progress answers no screen reader:
// the windows the computation builds are not whole. A reader's request meanwhile is refused as one for an
// object that is gone, and the reader asks again.
class CPQtReadersHeldOff {
public:
    CPQtReadersHeldOff();
    ~CPQtReadersHeldOff();
    CPQtReadersHeldOff(const CPQtReadersHeldOff&) = delete;
    CPQtReadersHeldOff& operator=(const CPQtReadersHeldOff&) = delete;
};

// The part of the widget that shows on the screen, its parents' and its window's edges cutting it, in screen
// coordinates; empty while it is hidden.
QRect CPQtRectInView(const QWidget& widget);

// An item a reader reads that is no object of its own (a table's cell, a pop-up's item): no children and
// no text to set; the item says the rest.
class CPQtAccessibleLeaf : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // An item out of view (scrolled away, in a list that is closed) is neither showing nor visible.
    static void SetInView(QAccessible::State& state, bool inView) { state.invisible = state.offscreen = !inView; }
};
