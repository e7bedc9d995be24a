#include "ui/platform/CPQtApplication.h"

#include "core/CPPlatformUtils.h"
#include "ui/CPCursorStack.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFrenchFileModel.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CPQtOpenURL.h"
#include "ui/platform/CocoaMenuBar.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QEvent>
#include <QFileOpenEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QTranslator>

Q_LOGGING_CATEGORY(CPQtTrace, "quillmont.trace", QtWarningMsg)

namespace {
// The desktop's sound for beeps, the log as the program's tracing; the rest as the portable services.
class CPQtPlatformServices : public CPPlatformServices {
public:
    void Log(std::string_view utf8Line) override
    {
        qCInfo(CPQtTrace).noquote() << QString::fromUtf8(utf8Line.data(), qsizetype(utf8Line.size()));
    }
    void Beep() override { QApplication::beep(); }
    void PushCursor(int16_t kind) override { CPPushCursor(kind); }
    void PopCursor() override { CPPopCursor(); }
    bool OpenURL(std::string_view utf8) override { return CPQtOpenURL(utf8); }
    std::string BundleVersion() override { return QCoreApplication::applicationVersion().toStdString(); }
    // Text goes through the desktop's clipboard (text/plain), so that other
    // programs' lines can be pasted and copied lines reach them.
    void ClearClipboard() override
    {
        CPPlatformServices::ClearClipboard();
        QGuiApplication::clipboard()->clear();
    }
    void SetClipboardText(std::string_view utf8) override
    {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    std::optional<std::string> GetClipboardText() override
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasText())
            return std::nullopt;
        return data->text().toStdString();
    }
    void RunEventLoop(int32_t seconds) override
    {
        QDeadlineTimer deadline(std::chrono::seconds(seconds > 0 ? seconds : 0));
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        while (!deadline.hasExpired());
    }
    // Paints and the accessibility bus's queries are events; the user's clicks and keys, the
    // timers and the views' idle ticks wait, so that no command starts inside the wait.
    bool WaitForAnswer(const std::function<bool()>& answered, int32_t milliseconds) override
    {
        constexpr QEventLoop::ProcessEventsFlags kAnswering =
            QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
        QDeadlineTimer deadline(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
        struct Paused {
            Paused() { CPQtEnterModalLoop(); }
            ~Paused() { CPQtLeaveModalLoop(); }
        } paused;
        bool done = answered();
        while (!done && !deadline.hasExpired()) {
            QCoreApplication::processEvents(kAnswering);
            QThread::msleep(10);
            done = answered();
        }
        return done;
    }
};

// Activation and file-open requests of the platform reach the delegate, and
// so does the end of every main window (closed by any means): once the event
// that closed it is over, the delegate says whether the application quits.
class CPQtApplicationEvents : public QObject {
public:
    explicit CPQtApplicationEvents(CPApplicationDelegate& delegate) : fDelegate(delegate) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            if (auto* window = qobject_cast<QMainWindow*>(watched); window && window->isWindow())
                QTimer::singleShot(0, this, [this] {
                    if (fDelegate.ApplicationShouldTerminateAfterLastWindowClosed())
                        QCoreApplication::quit();
                });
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

// The end of the menu bar's chain: the delegate validates every item and
// answers the standard items of the application menu.
class CPQtApplicationCommands : public CPCommandHandler {
public:
    explicit CPQtApplicationCommands(CPApplicationDelegate& delegate) : fDelegate(delegate) {}

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        enabled = fDelegate.ValidateMenuCommand(command);
        marked = false;
        return true;
    }
    bool DoCommand(CPCommandID command) override
    {
        if (command == kCPAboutCommand)
            fDelegate.OrderFrontStandardAboutPanel();
        else if (command == kCPPreferencesCommand)
            fDelegate.Preferences();
        else
            fDelegate.HandleMenuCommand(command);
        return true;
    }

private:
    CPApplicationDelegate& fDelegate;
};

// The toolkit's texts that the French translations installed with Qt lack (they were written for an earlier
// naming of the toolkit's contexts): the kinds of the file panels' items.
class CPQtMissingFrenchTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(source, "Folder") == 0)
            return QStringLiteral("Dossier");
        if (qstrcmp(source, "Drive") == 0)
            return QStringLiteral("Lecteur");
        return {};
    }
};

} // namespace

int CPRunApplication(int& argc, char** argv, CPApplicationDelegate& delegate)
{
    return CPRunApplication(argc, argv, delegate, [] { return std::make_unique<CPQtPeerFactory>(); });
}

int CPRunApplication(int& argc, char** argv, CPApplicationDelegate& delegate,
                     const std::function<std::unique_ptr<CPQtPeerFactory>()>& makeFactory)
{
    QApplication application(argc, argv);
    // The interface is French, whatever the system's locale: the toolkit's numbers, dates and kinds of file.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication::setOrganizationName(QStringLiteral("Quillmont"));
    QApplication::setApplicationName(QStringLiteral("Quillmont"));
    // Qt's own dialogs (files, printing, page setup) in French: the texts
    // installed with the program, else Qt's.
    QTranslator qtFrench;
    if (qtFrench.load(QStringLiteral("qtbase_fr"),
                      QApplication::applicationDirPath() + QStringLiteral("/../share/quillmont/translations")) ||
        qtFrench.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);
    CPQtMissingFrenchTexts missingFrench;
    QApplication::installTranslator(&missingFrench);
    CPSetPlatformServices(std::make_unique<CPQtPlatformServices>());
    const std::unique_ptr<CPQtPeerFactory> factory = makeFactory();
    CPQtApplicationCommands commands(delegate);
    auto* menuBar = dynamic_cast<CocoaMenuBar*>(factory->GetMenuBar());
    if (menuBar)
        menuBar->SetApplicationHandler(&commands);
    CPQtApplicationEvents events(delegate);
    application.installEventFilter(&events);
    // Every file panel the toolkit draws itself writes its items' sizes and dates in French.
    CPQtWriteFilePanelsInFrench();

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
    if (menuBar)
        menuBar->SetApplicationHandler(nullptr);
    return code;
}
