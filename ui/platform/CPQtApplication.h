// The program's run function: makes the QApplication, installs the Qt peer
// factory and drives the application delegate from Qt's events (activation,
// file arguments, quitting) until the event loop ends.
#pragma once

#include "ui/CPApplicationDelegate.h"

#include <QLoggingCategory>

#include <functional>
#include <memory>

// The program's own tracing (the pages its web views load, the log lines of
// the platform's services): in English, for the developer, so off unless
// asked, with QT_LOGGING_RULES="quillmont.trace=true".
Q_DECLARE_LOGGING_CATEGORY(CPQtTrace)

class CPQtPeerFactory;

// Answers the process's exit code. Arguments after the program name that are
// not options are files to open.
int CPRunApplication(int& argc, char** argv, CPApplicationDelegate& delegate);
// The same with a factory of the caller's (made once the QApplication exists).
int CPRunApplication(int& argc, char** argv, CPApplicationDelegate& delegate,
                     const std::function<std::unique_ptr<CPQtPeerFactory>()>& makeFactory);
