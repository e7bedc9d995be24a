// A tab bar as a screen reader reads it: its tabs with their titles and places, the shown one selected,
// and read as focused only while the bar has the focus; a tab is pressed to show its page.
#pragma once

class QAccessibleInterface;
class QObject;

// The interface of that object when it is a tab bar, else null.
QAccessibleInterface* CPQtMakeTabBarAccessible(QObject* object);
