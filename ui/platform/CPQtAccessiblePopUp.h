// A pop-up button's list as a screen reader reads it: its items with their texts and states, each at its
// place on the screen, open or closed: where the open list shows it, and while the list is closed where it
// will show when the list opens, off the screen until then.
#pragma once

class QAccessibleInterface;
class QComboBox;
class QObject;

// The interface of that object when it is a combo box's list, else null.
QAccessibleInterface* CPQtMakePopUpListAccessible(QObject* object);

// The interface of that object when it is a combo box given a name of its own (no label stands beside it), else
// null: it reads as that name, its choice as its value (the toolkit's reads its choice as its name, a label
// beside it naming it to readers).
QAccessibleInterface* CPQtMakeNamedBoxAccessible(QObject* object);
// The box's name set (empty: none, it reads its choice), its interface made anew when it gains or loses one.
void CPQtSetBoxName(QComboBox& box, const QString& name);

// While the box's list is open, the item under its highlight (which the keys and the pointer move) reads as
// focused and selected, and readers are told the focus is on it each time it moves, as the toolkit's own
// lists tell it; the list closed, its chosen item reads as selected.
void CPQtTellPopUpHighlight(QComboBox& combo);
