#include "ui/platform/CPQtEvents.h"

#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPEventError.h"
#include "ui/CPPlatformValues.h"
#include "ui/platform/CPQtAccessible.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTimer>

namespace {
int gCallDepth = 0;
int gModalLoops = 0;
int gModalLoopsEntered = 0;
} // namespace

uint16_t CPQtModifiers(Qt::KeyboardModifiers modifiers)
{
    uint16_t result = 0;
    if (modifiers & Qt::ControlModifier)
        result |= kCPCommandKey;
    if (modifiers & Qt::ShiftModifier)
        result |= kCPShiftKey;
    if (modifiers & Qt::AltModifier)
        result |= kCPOptionKey;
    if (modifiers & Qt::MetaModifier)
        result |= kCPControlKey;
    return result;
}

int16_t CPQtMenuKeyCode(const QContextMenuEvent& event)
{
    return event.reason() == QContextMenuEvent::Keyboard ? int16_t(kCPKeyContextMenu) : int16_t(0);
}

int16_t CPQtKeyCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up:
        return kCPKeyUp;
    case Qt::Key_Down:
        return kCPKeyDown;
    case Qt::Key_Left:
        return kCPKeyLeft;
    case Qt::Key_Right:
        return kCPKeyRight;
    case Qt::Key_Home:
        return kCPKeyHome;
    case Qt::Key_End:
        return kCPKeyEnd;
    case Qt::Key_PageUp:
        return kCPKeyPageUp;
    case Qt::Key_PageDown:
        return kCPKeyPageDown;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return kCPKeyDelete;
    // The menu key itself comes as a request for a menu (CPQtMenuKeyCode).
    case Qt::Key_F10:
        return event.modifiers() & Qt::ShiftModifier ? int16_t(kCPKeyContextMenu) : int16_t(0);
    // Return stays a carriage return whatever modifiers are held.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        break;
    }
    QString text = event.text();
    // With Ctrl or Meta Qt types a control character: the letter is wanted.
    const int key = event.key();
    if ((event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(u'a' + (key - Qt::Key_A));
        text = event.modifiers() & Qt::ShiftModifier ? letter.toUpper() : letter;
    }
    if (text.isEmpty())
        return 0;
    Str255 bytes;
    CPPlatformToPString(CPQtToUTF8(text), bytes);
    return bytes[0] ? int16_t(bytes[1]) : int16_t(0);
}

void CPQtReportLater(std::exception_ptr error)
{
    QTimer::singleShot(0, qApp, [error] { CPReportEventError(error); });
}

CPQtCallScope::CPQtCallScope() { ++gCallDepth; }
CPQtCallScope::~CPQtCallScope() { --gCallDepth; }
bool CPQtCallScope::Active() { return gCallDepth > 0; }

QIcon CPQtImageNamed(std::string_view name)
{
    const QString full = CPQtFromUTF8(name);
    QString base = full;
    if (const qsizetype dot = base.lastIndexOf(u'.'); dot > 0)
        base.truncate(dot);
    if (base.isEmpty())
        return {};
    const QString own = QStringLiteral(":/images/toolbar/") + base + QStringLiteral(".png");
    if (QFile::exists(own))
        return QIcon(own);
    // The program's other pictures keep their own names (".tiff" ones hold PNG data).
    if (const QString picture = QStringLiteral(":/images/") + full; QFile::exists(picture))
        return QIcon(QPixmap(picture));
    return QIcon::fromTheme(base);
}

void CPQtShowFromStart(QLineEdit& field, Qt::FocusReason left)
{
    if (left != Qt::ActiveWindowFocusReason && left != Qt::PopupFocusReason && !field.hasFocus())
        field.setCursorPosition(0);
}

void CPQtDisposeWidget(QWidget* widget)
{
    if (!widget)
        return;
    // Its signals reach no portable object any more. They are blocked rather than disconnected: its
    // destroyed() still reaches the toolkit's accessibility cache, which must drop the widget's interface.
    widget->blockSignals(true);
    // Whatever the portable objects' texts came from may be gone before the widget is.
    CPQtForgetAccessibleMarks(*widget);
    widget->hide();
    // Out of the readers' tree at once, even while its deletion waits for the call under way to end.
    const bool later = CPQtCallScope::Active();
    CPQtLeaveAccessibleTree(*widget, later);
    if (later)
        widget->deleteLater();
    else
        delete widget;
}

bool CPQtIdlePaused() { return gModalLoops > 0 || QApplication::activePopupWidget() != nullptr; }
void CPQtEnterModalLoop()
{
    ++gModalLoops;
    ++gModalLoopsEntered;
}
int CPQtModalLoopsEntered() { return gModalLoopsEntered; }
void CPQtLeaveModalLoop() { --gModalLoops; }
