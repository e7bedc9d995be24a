// A user's hands on the keyboard and a screen reader's ears, for the scenarios that go by keys alone: keys
// and texts typed through the X server (xdotool), to whatever has the focus as the desktop does; the road of
// steps walked from a timer, each waited for until the focus is where the user would see it, then read as
// the readers are told it; and where the focus is, as the steps ask it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QMainWindow;
class QLMUserPreferences;
class QWidget;

namespace program_test {

// ---- Keys through the X server

// The keys pressed one after the other (xdotool's names: "Tab", "shift+Tab", "ctrl+n").
void Keys(const QStringList& keys);
// The text typed.
void Typed(const QString& text);

// ---- What readers are told has the focus

// The control that has the focus as readers are told it: the objects of the window in front that say they are
// focused are that control and at most its current item (a web page's focused link inside it), and the control is
// named. Empty when so; else what is wrong. seen: what they say; names: the focused objects' names.
QString FocusFault(QWidget* expected, QString& seen, QStringList& names);

// The last object the screen reader beside the program heard gain the focus, as "role<tab>name" (a web page's
// link, not the page's document the engine passes the focus through after it); empty without a reader
// (QLM_READER_FOCUS, ../reader_session.sh).
QString HeardLast();

// The focus widget when it is the web page's (its view holds it), null otherwise.
QWidget* FocusInPage();

// The web page's link that reads as focused in the window in front (in that window, when given), by its name;
// empty for none.
QString FocusedLink(QWidget* top = nullptr);
// The names of the links a reader reads on the web page of the window in front, in order.
QStringList LinksRead();

// ---- The road

// The steps of the road, walked from a timer: a modal window's loop runs its ticks as the window's own.
// A step waits until it is ready (the focus where the user would see it), says who has the focus, then acts.
class Road {
public:
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
        // The control that should have the focus once ready; none: any named one.
        std::function<QWidget*()> focus;
    };

    void Add(QString what, std::function<bool()> ready, std::function<void()> act = {},
             std::function<QWidget*()> focus = {});

    // A key pressed every half second until the condition holds, at most that many times.
    static std::function<bool()> PressUntil(QString key, std::function<bool()> done, int most);

    // Walks every step; false when one was not reached in time.
    bool Walk();

private:
    std::vector<Step> fSteps;
};

// ---- Where the focus is

QWidget* Focus();
// The name readers hear of the control a view draws that the keys are on, read as a focused button; empty when
// the keys are on none.
QString DrawnButtonHeard();
// Whether that name is the label given, then its amount.
std::function<bool()> HeardStarting(const QString& label);
// The focus widget when it is a visible list of that name.
QWidget* ListNamed(const QString& name);
// The text of the list's current row.
QString CurrentText(QAbstractItemView* view);
// The front modal dialog whose title starts so, with the focus in it.
QWidget* ModalTitled(const QString& start);
// The focused field of the front dialog, when readers name it so.
QWidget* FieldNamed(const QString& name);
// The focused segment of a bar, when it reads so.
QWidget* SegmentNamed(const QString& name);

// End in the tree, Up row by row to the group, Right to open it, then Down to its row: ready once that row is
// current (the arrows choose none of the rows passed).
std::function<bool()> RowOfTree(std::function<QWidget*()> tree, QString group, QString row);

// Ready once no modal window has shown for that long.
std::function<bool()> ClosedFor(int ms);

// What readers name the fields of the dialog in front, in their order on it (top to bottom, left to right):
// each text field by its name, each choice by the label it is labelled by, else by a name of its own ("" for
// none: it reads only its choice).
QStringList FieldNames();
// Every field of the dialog in front named as a reader should hear it.
void CheckFieldNames(const QString& dialog, const QStringList& expected);

// The front window's group, null without one.
QLMUserPreferences* GroupOf(QMainWindow* window);

} // namespace program_test
