// Typing keys on a window of the tests: an application handler that enables
// every command (but one, when told) and records those that ran, and the Qt
// warnings a test saw.
#pragma once

#include "core/CPCommandHandler.h"

#include <QMainWindow>
#include <QString>
#include <QTest>

#include <string>
#include <vector>

class CPRecordingCommands : public CPCommandHandler {
public:
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        enabled = command != disabled;
        marked = false;
        return true;
    }
    bool DoCommand(CPCommandID command) override
    {
        ran.push_back(command);
        return true;
    }
    // The one command not enabled, none at 0.
    CPCommandID disabled = 0;
    std::vector<CPCommandID> ran;
};

// Qt's messages while the object lives; a key that two actions carry is
// reported as an "Ambiguous shortcut overload".
class CPQtWarnings {
public:
    CPQtWarnings() : fPrevious(qInstallMessageHandler(Collect)) { Messages().clear(); }
    ~CPQtWarnings() { qInstallMessageHandler(fPrevious); }
    CPQtWarnings(const CPQtWarnings&) = delete;
    CPQtWarnings& operator=(const CPQtWarnings&) = delete;
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static std::vector<std::string> Ambiguous()
    {
        std::vector<std::string> found;
        for (const std::string& message : Messages())
            if (message.find("Ambiguous shortcut") != std::string::npos)
                found.push_back(message);
        return found;
    }

private:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        Messages().push_back(message.toStdString());
    }
    QtMessageHandler fPrevious;
};

// The commands a key sent on the window.
inline std::vector<CPCommandID> CPPressKey(QWidget& window, CPRecordingCommands& commands, Qt::Key key,
                                           Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    commands.ran.clear();
    QTest::keyClick(&window, key, modifiers);
    return commands.ran;
}

// Shows the window and waits until it is the active one, where window shortcuts fire.
inline bool CPShowActive(QMainWindow& window)
{
    window.resize(500, 300);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
