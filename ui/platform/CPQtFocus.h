// The keyboard's way through the windows, as the desktop's own widgets give it: the control a user starts
// from in a view (a list on its first selected row), the panes of a window taken in turn (F6), the one
// control that has the focus drawn and read as focused (a list's current row only while the list has the
// focus), the picture buttons reached by Tab that leave the focus where it is when clicked, and the
// fields of a dialog named by their labels.
#pragma once

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QLabel;
class QModelIndex;
class QPainter;
class QWidget;

// The keys given to the control where a user goes on with them, its focus drawn as after a Tab (the desktop's style
// draws a button's only once the keys have moved it).
void CPQtGiveKeys(QWidget& control);

// The first control inside the area that takes the keys, in their order: its first list when it has one
// (on its first selected row), else its first control; null when it holds none.
QWidget* CPQtFirstControl(QWidget& area);

// The focus on that control of the area; false when it holds none.
bool CPQtFocusFirstControl(QWidget& area);

// A dialog with no control given the focus: the focus on its first field (a text, a choice, a list), else on
// its first control.
void CPQtFocusFirstField(QWidget& dialog);
// An area of a window with no control inside it given the focus (a form's page): the focus on the first
// control a user answers in it (a field, a radio button, a check box), else on its first control; in a window
// not shown yet, as it shows.
void CPQtFocusFirstAnswer(QWidget& area);

// The focus on the first control of the window's next pane (the previous one backwards): the panes of its
// split views that hold no split view of their own, in their order on the screen, those without a control
// passed over. False when the window has no pane to go to.
bool CPQtFocusNextPane(QWidget& window, bool forward);

// The list's current row, which readers read as focused, is its first selected row while the list has the
// focus, and none while it has not; the row moves with the selection meanwhile.
void CPQtCurrentRowWhileFocused(QAbstractItemView& view);
// Where the program selects a row: it becomes the current one while the list has the focus.
void CPQtFollowSelection(QAbstractItemView& view, const QModelIndex& index);

// Drawn over the list by its paint: the frame of its current row (of the list, without one) while it has
// the focus, whatever drew its rows.
void CPQtPaintFocusFrame(QAbstractItemView& view);
// The same frame around a view that draws itself, while it has the focus (a grid's: around its current cell).
void CPQtPaintFocusFrame(QWidget& view, QPainter& painter);

// The view draws a list of its own (a computed table's cells): it counts as a list where a user starts.
void CPQtMarkAsList(QWidget& view);

// The view never takes the focus, whatever its pane says (a list's corner, as the toolkit's own).
void CPQtTakeNoFocus(QWidget& view);
bool CPQtTakesNoFocus(const QWidget& view);

// A picture button, as a toolbar's, is reached by Tab and leaves the focus where it is when clicked: the
// click gives it to no view the button stands in.
void CPQtKeepFocusOnClick(QAbstractButton& button);

// The button that has the focus is the one Return presses, as Space does, whichever is its window's default; a
// button that opens a menu opens it.
void CPQtPressedByReturn(QAbstractButton& button);

// A window's bar of buttons (its toolbar) is a pane F6 reaches, on its first control, as a menu bar is reached:
// its buttons are no stops of Tab, the arrows go from one to the next as they are drawn (Home and End to the
// ends) pressing none, and Return or Space presses the one the keys are on.
void CPQtWalkWithArrows(QWidget& bar);

// Tab goes through the dialog's controls as they are drawn: line after line from the top, along each line from
// the left (a control whose top is within a few points of a line's first is on that line), a box's or a page's
// controls at the box's place.
void CPQtTabInDrawnOrder(QWidget& dialog);

// Each field of the dialog's containers takes the label beside it (on its left, else just above it) as its
// name and relation to readers, as the label's buddy; a list without one takes the title of its tab.
void CPQtNameFieldsByLabels(QWidget& dialog);
// A label's text set and read as it shows it: the "&" of a label that names a field stays a character.
void CPQtSetLabelText(QLabel& label, const QString& text);
QString CPQtLabelText(const QLabel& label);

// The readers' name of a view and of the lists inside it that have none of their own.
void CPQtSetPaneTitle(QWidget& view, const QString& title);
// A list shown, or given the focus, without a name takes the title of the pane it stands in; so does a view
// that draws a list of its own (CPQtMarkAsList).
void CPQtNameFromPane(QWidget& view);
