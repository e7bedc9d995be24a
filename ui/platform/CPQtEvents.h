// What every Qt peer shares: portable modifiers and key codes of Qt events,
// the guard that keeps exceptions out of Qt's event handling, a field's text
// shown from its start once left, and the disposal of widgets that may be
// inside their own event handler.
#pragma once

#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <exception>
#include <string>
#include <utility>

// Ctrl is the command key, Alt the option key and Meta the control key.
uint16_t CPQtModifiers(Qt::KeyboardModifiers modifiers);
// The portable code of a key: special keys as their codes, Backspace and
// Delete as 8, else the first Mac Roman byte of the characters typed
// without modifiers, Shift+F10 as the menu key; 0 when the key types nothing.
int16_t CPQtKeyCode(const QKeyEvent& event);
// A request for the menu of what has the focus: the menu key's (the toolkit sends it as one, before the key
// itself) as the code of Shift+F10; 0 for a right click's, which the clicks answer.
int16_t CPQtMenuKeyCode(const QContextMenuEvent& event);

inline std::string CPQtToUTF8(const QString& text) { return text.toUtf8().toStdString(); }
inline QString CPQtFromUTF8(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
// Menu, toolbar and button titles: Qt reads "&" as a mnemonic mark, so it is doubled.
inline QString CPQtTitle(std::string_view utf8) { return CPQtFromUTF8(utf8).replace(u'&', QStringLiteral("&&")); }
inline std::string CPQtFromTitle(const QString& title)
{
    return CPQtToUTF8(QString(title).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

// The picture of that name ("cut.tiff"): the program's own (":/images/toolbar/cut.png"),
// else the desktop theme's icon of its base name; null when neither exists.
QIcon CPQtImageNamed(std::string_view name);

// The exception is reported on the next pass of the event loop.
void CPQtReportLater(std::exception_ptr error);

// Counts the portable calls under way, so that a widget whose portable
// object goes away inside one is deleted only once the event is over.
class CPQtCallScope {
public:
    CPQtCallScope();
    ~CPQtCallScope();
    CPQtCallScope(const CPQtCallScope&) = delete;
    CPQtCallScope& operator=(const CPQtCallScope&) = delete;
    static bool Active();
};

// Runs a call into portable code; an exception is reported later instead of
// ending the process.
template <class F>
void CPQtGuard(F&& call)
{
    CPQtCallScope scope;
    try {
        std::forward<F>(call)();
    } catch (...) {
        CPQtReportLater(std::current_exception());
    }
}

// What a question into portable code answers; a default value when it fails.
template <class T, class F>
T CPQtAsked(F&& question)
{
    T answer{};
    CPQtGuard([&] { answer = std::forward<F>(question)(); });
    return answer;
}

// The one-line field shows its text from its start, as the desktop's fields do once left: when the focus has gone
// to another field (not to another window or to a menu, which give the focus back as it was) and when it is
// given a text while the focus is elsewhere. The toolkit leaves a field scrolled to where its cursor was, the
// start of a long number out of view.
void CPQtShowFromStart(QLineEdit& field, Qt::FocusReason left = Qt::OtherFocusReason);

// Silences, hides and deletes the widget (later when inside a portable call); it leaves the
// readers' accessible tree at once.
void CPQtDisposeWidget(QWidget* widget);

// Idle ticks wait while a modal loop or a pop-up runs.
bool CPQtIdlePaused();
void CPQtEnterModalLoop();
void CPQtLeaveModalLoop();
// The modal loops entered since the program started.
int CPQtModalLoopsEntered();
