#include "ui/platform/CPQtApplication.h"

#include "core/CPPlatformUtils.h"
#include "ui/CPCursorStack.h"
#include "ui/platform/CPQtPeerFactory.h"

#include <QApplication>
#include <QEvent>
#include <QFileOpenEvent>
#include <QStringList>

namespace {
// The desktop's sound for beeps; the rest as the portable services.
class CPQtPlatformServices : public CPPlatformServices {
public:
    void Beep() override { QApplication::beep(); }
    void PushCursor(int16_t kind) override { CPPushCursor(kind); }
    void PopCursor() override { CPPopCursor(); }
};

// Activation and file-open requests of the platform reach the delegate.
class CPQtApplicationEvents : public QObject {
public:
    explicit CPQtApplicationEvents(CPApplicationDelegate& delegate) : fDelegate(delegate) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp) {
            if (event->type() == QEvent::ApplicationActivate)
                fDelegate.ApplicationDidBecomeActive();
            else if (event->type() == QEvent::FileOpen)
                fDelegate.OpenFile(static_cast<QFileOpenEvent*>(event)->file().toStdString());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CPApplicationDelegate& fDelegate;
};
} // namespace

int CPRunApplication(int& argc, char** argv, CPApplicationDelegate& delegate)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmont"));
    QApplication::setApplicationName(QStringLiteral("Quillmont"));
    CPSetPlatformServices(std::make_unique<CPQtPlatformServices>());
    CPQtPeerFactory factory;
    CPQtApplicationEvents events(delegate);
    application.installEventFilter(&events);

    delegate.AwakeFromNib();
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(QLatin1Char('-')))
            delegate.OpenFile(arguments[i].toStdString());

    bool terminated = false;
    QObject::connect(&application, &QApplication::aboutToQuit, [&] {
        if (!terminated)
            terminated = delegate.ApplicationShouldTerminate();
    });
    const int code = QApplication::exec();
    if (!terminated)
        delegate.ApplicationShouldTerminate();
    application.removeEventFilter(&events);
    return code;
}
